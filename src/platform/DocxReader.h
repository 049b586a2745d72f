#pragma once

// Reads what a .docx lends to other documents: the default header or footer of its first section,
// with the pictures it shows; and the first table of its body, as the question import reads it.

#include "platform/DocxDocument.h"

#include <QString>

namespace platform {

class DocxReader
{
public:
    enum class Story { Header, Footer };

    // The first section's default header or footer as content for `into`: its XML goes into
    // `content.copiedXml`, its pictures are appended to `into.pictures`. A document without one
    // answers true with empty content; false with errorString() set when the file is no .docx.
    bool readHeaderFooter(const QString& path, Story story, DocxDocument& into, DocxHeaderFooter& content);

    // Why the last read refused the file.
    enum class Failure { None, NotAPackage, LegacyDocument, NoDocument, Damaged, TooLarge };

    // The first table of the body (any later table is left out): one width per grid column, rows of
    // cells of paragraphs and of the tables nested in them, whose runs carry their text, tabs,
    // breaks, formats (bold, italic, underline, strike, super- and subscript, colour, font, size) and
    // pictures. Pictures embedded in the package are appended to `into.pictures` as the package holds
    // them (the extension is the part's own), each part once however often it is shown; a picture
    // linked to a file outside the package is never opened and gives no run. A document without a
    // table answers true with an empty table; a file that is not a readable .docx (no zip, a Word
    // 97-2003 file, no document part, a part that is not well-formed, a part or a total size beyond
    // what a question document comes near) answers false with errorString() and failure() set.
    bool readFirstTable(const QString& path, DocxDocument& into, DocxTable& table);

    QString errorString() const { return m_error; }
    Failure failure() const { return m_failure; }

    // Sizes beyond which a package is refused unread: one part, and all the parts read together.
    static constexpr qsizetype kMaxBodyPartSize = 64 * 1024 * 1024;
    static constexpr qsizetype kMaxBodyTotalSize = 256 * 1024 * 1024;
    // The cells of the document's tables, those of tables inside cells counted, and the cells of one
    // row of its question table (one question) with the tables inside them. A question bank of 5,000
    // rows of 17 columns holds 85,000 cells: the document's limit leaves room for three times as many
    // rows, or for a small table in most of the questions. A question of 17 cells with a table of 100
    // rows by 40 columns in one of them stays within the question's limit; a question past it is no
    // question a person reads, and its conversion and storage would take minutes. Each is counted
    // before it is read on: a document past its limit is not even parsed.
    static constexpr qint64 kMaxCells = 250000;
    static constexpr qint64 kMaxQuestionCells = 5000;

private:
    bool refuse(Failure failure, const QString& text);

    QString m_error;
    Failure m_failure = Failure::None;
};

} // namespace platform
