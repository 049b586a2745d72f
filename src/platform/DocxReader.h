#pragma once

// Reads what a .docx lends to other documents: the default header or footer of its first section,
// with the pictures it shows; and the first table of its body, as the question import reads it.

#include "platform/DocxDocument.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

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
    // 97-2003 file, no document part, a part that is not well-formed, a part, a total size, cells or
    // a cell's text beyond what a question document comes near) answers false with errorString() and
    // failure() set; a refusal for its size says how many questions of it the program takes.
    bool readFirstTable(const QString& path, DocxDocument& into, DocxTable& table);

    QString errorString() const { return m_error; }
    Failure failure() const { return m_failure; }

    // Sizes beyond which a package is refused unread: one part, and all the parts read together.
    static constexpr qsizetype kMaxBodyPartSize = 64 * 1024 * 1024;
    static constexpr qsizetype kMaxBodyTotalSize = 256 * 1024 * 1024;
    // The cells of the tables inside cells, all of them together, and the cells of one row of the
    // question table (one question) with the tables inside them. A question of 17 cells with a table
    // of 100 rows by 40 columns in one of them stays within the question's limit, and 60 such
    // questions within the document's; a question past it is no question a person reads, and its
    // conversion and storage would take minutes.
    static constexpr qint64 kMaxInnerCells = 250000;
    static constexpr qint64 kMaxQuestionCells = 5000;
    // The cells of all its tables. A bank of plain rows as large as the part may be stays below it (a
    // cell with a word in it takes more than 32 bytes), while as many empty cells cost as much to hold
    // as that bank. The document's counts are taken before it is parsed: past them it is not parsed.
    static constexpr qint64 kMaxCells = kMaxBodyPartSize / 32;
    // The characters of one cell of the question table, those of tables inside it counted: a question
    // of a few pages holds some 10,000.
    static constexpr qint64 kMaxCellLength = 100000;

    // What a document part's text (UTF-8) holds in tables: every cell, the cells of tables inside cells,
    // and the rows of its first table.
    struct TableCount
    {
        qint64 cells = 0;
        qint64 innerCells = 0;
        qint64 firstTableRows = 0; // those ended before the count stopped
        bool declaration = false; // it declares a document type (or holds another "<!" no parser takes)
        bool past() const { return cells > kMaxCells || innerCells > kMaxInnerCells; }
    };
    // The tables counted in the text before it is parsed, up to the first count past its limit or the
    // first declaration, where the count stops: a part past a limit or holding a declaration is refused
    // unparsed. Comments, character data and instructions are passed over as the parser passes over
    // them, so that the parser never sees a cell the count did not.
    static TableCount countTables(QByteArrayView text);
    // The cells and inner cells of the tree the parser makes of the same text; none when it refuses
    // the text (not well-formed, or declaring a document type, which no part may).
    static std::optional<TableCount> parsedTables(QByteArrayView text);

private:
    bool refuse(Failure failure, const QString& text);

    QString m_error;
    Failure m_failure = Failure::None;
};

} // namespace platform
