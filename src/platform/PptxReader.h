#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Reads the texts of a presentation (.pptx): the slides in the presentation's own order (its
// slide list, through the package relationships; the names of the slide parts say nothing), each
// as its paragraphs of plain text.
class PptxReader
{
public:
    // False with errorString() set when the file is no presentation, a part it needs is missing,
    // damaged, not well-formed XML or above the size cap.
    bool open(const QString& path);
    QString errorString() const { return m_error; }

    int slideCount() const { return int(m_slides.size()); }
    // The paragraphs of a slide (from 0), in the order of its shapes; empty paragraphs left out.
    QStringList paragraphs(int slide) const { return m_slides.value(slide); }
    // The slide as the editor's HTML: one paragraph element per paragraph, the text escaped.
    QString html(int slide) const;

private:
    QList<QStringList> m_slides;
    QString m_error;
};

} // namespace platform
