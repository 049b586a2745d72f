#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Reads the texts of a presentation (.pptx): the slides in the presentation's own order (its
// slide list, through the package relationships; the names of the slide parts say nothing), each
// as its paragraphs of plain text. Each slide part is read once, as it is unpacked, and only its
// paragraphs are kept, within limits no deck of flash cards comes near.
class PptxReader
{
public:
    // Why the last open() refused the file.
    enum class Failure { None, NotAPresentation, Damaged, TooLarge, OutOfMemory };

    // Each part read, and all the parts of the deck together.
    static constexpr qsizetype kMaxPartSize = 16 * 1024 * 1024;
    static constexpr qsizetype kMaxTotalSize = 64 * 1024 * 1024;
    // The entries of the slide list.
    static constexpr int kMaxSlides = 1000;

    // False with errorString() and failure() set when the file is no presentation, a part it needs
    // is missing, damaged or not well-formed XML, its slide list names a slide part twice, or it is
    // past a limit.
    bool open(const QString& path);
    QString errorString() const { return m_error; }
    Failure failure() const { return m_failure; }

    int slideCount() const { return int(m_slides.size()); }
    // The paragraphs of a slide (from 0), in the order of its shapes; empty paragraphs left out.
    QStringList paragraphs(int slide) const { return m_slides.value(slide); }
    // The slide as the editor's HTML: one paragraph element per paragraph, the text escaped.
    QString html(int slide) const;

private:
    bool refuse(Failure failure, const QString& text);
    bool read(const QString& path);

    QList<QStringList> m_slides;
    QString m_error;
    Failure m_failure = Failure::None;
};

} // namespace platform
