#pragma once

// Packages (.xlsx, .pptx) whose members are made while they are deflated, piece by piece: a member
// may unpack to far more than the test holds in memory, and nothing large is kept on disk but the
// package itself.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace testpkg {

struct Member
{
    QString name;
    QByteArray head;
    // Piece i (from 0) of the body, for i below `pieces`.
    std::function<QByteArray(qint64)> piece;
    qint64 pieces = 0;
    QByteArray tail;
    // Kept as it is rather than deflated: its bytes stand in the package as the member holds them.
    bool stored = false;

    qint64 size() const; // what the member unpacks to (made once to count it when it has pieces)
};

// A member of fixed bytes.
Member fixed(const QString& name, const QByteArray& bytes);
// A member of `head`, then `piece` until the body reaches at least `bytes`, then `tail`.
Member repeated(const QString& name, const QByteArray& head, const std::function<QByteArray(qint64)>& piece,
    qint64 bytes, const QByteArray& tail);

// The member written in UTF-16 (little-endian, after a byte-order mark), as a part may be.
Member inUtf16(const Member& member);

// Writes the package; false with `error` set when it cannot.
bool write(const QString& path, const QList<Member>& members, QString* error = nullptr);
// Makes the package written at `path` state `size` bytes for the member, in its header and in the
// directory, its data left as it is.
bool restate(const QString& path, const QString& member, quint32 size);
// Changes one byte of the package written at `path`: the first of `text`, where a stored member holds
// it as it is. False when the package holds no such bytes.
bool changeByte(const QString& path, const QByteArray& text);

// The parts of a workbook around its sheets: the workbook part naming sheets "Sheet1" to
// "Sheet<n>" (members xl/worksheets/sheet<i>.xml) and its relationships.
QList<Member> workbookParts(int sheets);
// The parts of a presentation whose slide list names the given slide members (relative to ppt/), in
// that order, each entry by a relationship of its own.
QList<Member> presentationParts(const QStringList& slideTargets);

// Content far larger than a question sheet or a deck holds.
// A sheet of rows of sixteen small number cells, to at least `bytes` (all rows alike).
Member numberSheet(const QString& name, qint64 bytes);
// A sheet (xl/worksheets/sheet1.xml) of one empty cell in each of `rows` rows.
Member tallSheet(qint64 rows);
// Shared texts (xl/sharedStrings.xml) of `entries` items, each `text` and its number.
Member sharedTexts(qint64 entries, const QByteArray& text);
// A slide of text boxes, to at least `bytes`.
Member textSlide(const QString& name, qint64 bytes);
// A question sheet (xl/worksheets/sheet1.xml) of the standard sixteen columns: the row of column
// names, then `rows` single-correct questions of ordinary text in chapter 1, each its own, the texts
// written in the cells; about 900 bytes a row.
Member questionSheet(qint64 rows);
// A question workbook of the standard sixteen columns and `rows` single-correct questions whose
// question texts are written in their cells and whose options ("option <letter> of <row>") are shared
// texts; the column names are shared texts too when `namesShared`. The shared texts, its last member,
// end with fillers to at least `listBytes`.
QList<Member> sharedAnswerWorkbook(int rows, bool namesShared, qint64 listBytes = 0);
// That workbook with its list of shared texts moved to `member` (left out when empty), and the
// workbook's relationships naming `target` as its list (no such relationship when empty).
QList<Member> sharedTextsNamed(int rows, const QByteArray& target, const QString& member);
// A Word document part (word/document.xml) whose first table is a question table of fifteen columns,
// its header row then `rows` questions; the question cell of the row `nestedRow` (from 1 for the
// first question, 0 for none) holds a table of `outer` by `outer` cells, each cell a table of
// `inner` by `inner` cells (none when `inner` is 0).
Member questionDocument(qint64 rows, int nestedRow = 0, int outer = 0, int inner = 0);
// The same question table of `rows` questions, each question cell holding a table of `size` by `size`
// cells after its text.
Member questionDocumentWithTables(qint64 rows, int size);
// The same question table of `rows` questions, the question cell of the first holding `bytes` of
// words in one paragraph.
Member questionDocumentWithLongCell(qint64 rows, qint64 bytes);
// The question table's row of column names, then `rows` rows of sixteen empty cells.
Member emptyCellRows(qint64 rows);
// A document type declaration whose entity holds a ">" and the start of a comment.
inline constexpr char kHidingDocumentType[] = R"(<!DOCTYPE w:document [ <!ENTITY hide "a><!--"> ]>)";
// The part behind an XML declaration and, on the next line, the document type declaration.
Member behindDocumentType(const Member& member, const QByteArray& declaration = kHidingDocumentType);
// A question document of `questions` questions whose texts start "café naïve ½ <n>", written in single
// bytes (these letters are the same bytes in Latin-1 and windows-1252) after `prologue`.
Member questionDocumentInSingleBytes(const QByteArray& prologue, qint64 questions);
// That document after a declaration of `encoding`.
Member questionDocumentDeclaring(const QByteArray& encoding, qint64 questions);

// Files an import must refuse: their members, the worksheet the import names (empty for a
// presentation or a document), the member whose size the refusal is about, and what the file is.
struct Oversized
{
    enum class Kind { Workbook, Presentation, Document };
    QList<Member> members;
    QString sheet;
    QString part;
    Kind kind = Kind::Workbook;
};
Oversized oneHugeSheet(); // one sheet of 250 MiB
Oversized eightHugeSheets(); // eight of them, the import naming the last
Oversized millionRows(); // a sheet of 1,000,000 rows
Oversized millionLongSharedTexts(); // 1,000,000 shared texts of about 50 bytes
Oversized slideListedTwoHundredTimes(); // one slide of 64 MiB, listed 200 times
Oversized oneHugeSlide(); // one slide of 250 MiB
Oversized tenThousandSlides(); // a slide list of 10,000 small slides
Oversized thousandSlidesOf100KiB(); // 1,000 slides of 100 KiB, each its own
Oversized sharedTextOf4MiBInEveryRow(); // one shared text of 4 MiB, the question text of 5,000 rows
Oversized ordinaryBigWorkbook(); // 55,000 rows of ordinary questions, 49 MiB of sheet
Oversized tablesInsideCells(); // a question cell holding 30 x 30 tables of 30 x 30 cells (810,000 cells)
Oversized tablesInsideCellsInUtf16(); // 100 questions each holding a table of 70 x 70 cells, in UTF-16
Oversized cellOf40MiB(); // 5 questions, the first of 40 MiB of words
Oversized ordinaryBigDocument(); // 55,000 rows of ordinary questions, 67 MB of document
// 100 questions each holding a table of 70 x 70 cells, behind a document type declaration
Oversized tablesInsideCellsBehindADocumentType();
// 200,000 rows of sixteen empty cells, behind a document type declaration
Oversized emptyCellRowsBehindADocumentType();

} // namespace testpkg
