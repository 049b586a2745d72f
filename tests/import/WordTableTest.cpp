// The question table as the import reads it from documents a word processor wrote: which table,
// which cells, what the layout makes of their texts, and what a file that is no such document gives.

#include "FifoFeeder.h"
#include "GeneratedPackage.h"
#include "ImportFixtureList.h"
#include "ImportFixtures.h"

#include "import/ImportCells.h"
#include "import/TabularQuestionLayout.h"
#include "import/WordQuestionTable.h"
#include "platform/DocxReader.h"
#include "platform/Error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

using namespace TabularQuestionLayout;
using platform::DocxReader;
using platform::DocxRun;

namespace {

WordQuestionTable openTable(const QString& fixture)
{
    WordQuestionTable table;
    const QString path = fixtures::docx(fixture);
    EXPECT_TRUE(table.open(path)) << table.errorString().toStdString();
    return table;
}

// The row of the cell fixture whose first column names the case.
int caseRow(const WordQuestionTable& table, const QString& name)
{
    for (int row = 1; row <= table.rowCount(); ++row)
        if (table.text(row, 1) == name)
            return row;
    ADD_FAILURE() << "no case " << name.toStdString();
    return 0;
}

QList<DocxRun> runsOf(const platform::DocxCell* cell)
{
    QList<DocxRun> runs;
    if (cell)
        for (const auto& block : cell->blocks)
            runs << block.paragraph.runs;
    return runs;
}

} // namespace

TEST(WordTableTest, OnlyTheBodysFirstTableIsRead)
{
    const WordQuestionTable table = openTable(QStringLiteral("first-table"));
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.columnCount(), 4);
    EXPECT_EQ(table.text(1, 2), QStringLiteral("Qtext"));
    EXPECT_EQ(table.text(2, 2), QStringLiteral("first question"));
    // The table nested in the cell belongs to it, its cells' text after the cell's paragraph; the
    // second table and the paragraphs are not read.
    EXPECT_TRUE(table.text(2, 3).startsWith(QStringLiteral("opt\rnested\r"))) << table.text(2, 3).toStdString();
    ASSERT_GE(table.cell(2, 3)->blocks.size(), 2);
    ASSERT_TRUE(table.cell(2, 3)->blocks.at(1).table);
    EXPECT_EQ(table.cell(2, 3)->blocks.at(1).table->rows.size(), 1);
    EXPECT_EQ(table.text(2, 4), QStringLiteral("b"));
    for (int row = 1; row <= table.rowCount(); ++row)
        for (int column = 1; column <= 5; ++column)
            for (const char* absent : { "second", "Before", "Between" })
                EXPECT_FALSE(table.text(row, column).contains(QLatin1String(absent))) << row << "," << column;
    EXPECT_EQ(table.cell(2, 5), nullptr);
    EXPECT_EQ(table.cell(3, 1), nullptr);
}

// The grid gives the column count, and the header row reads back as the layout writes it.
TEST(WordTableTest, ColumnCountComesFromTheGrid)
{
    const struct
    {
        const char* fixture;
        int columns;
        Variant variant;
    } cases[] = {
        { "shape-15", 15, Variant::OneType },
        { "shape-16", 16, Variant::OneType },
        { "shape-17", 17, Variant::OneType },
        { "shape-all-types-17", 17, Variant::AllTypes },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const WordQuestionTable table = openTable(QLatin1String(c.fixture));
        EXPECT_EQ(table.columnCount(), c.columns);
        const QList<ColumnSpec> specs = columns(c.variant, true);
        for (int column = 1; column <= c.columns; ++column)
            EXPECT_EQ(table.text(1, column), specs.at(column - 1).header) << column;
    }
}

TEST(WordTableTest, RunsCarryTheirFormatsBreaksAndTabs)
{
    const WordQuestionTable table = openTable(QStringLiteral("cells"));
    const QList<DocxRun> runs = runsOf(table.cell(caseRow(table, QStringLiteral("formats")), 2));
    auto find = [&](const QString& text) {
        for (const DocxRun& r : runs)
            if (r.kind == DocxRun::Kind::Text && r.text == text)
                return r;
        ADD_FAILURE() << "no run " << text.toStdString();
        return DocxRun();
    };
    EXPECT_TRUE(find(QStringLiteral("bold")).bold);
    EXPECT_TRUE(find(QStringLiteral("it")).italic);
    EXPECT_TRUE(find(QStringLiteral("un")).underline);
    EXPECT_TRUE(find(QStringLiteral("st")).strike);
    EXPECT_EQ(find(QStringLiteral("red")).color, QStringLiteral("FF0000"));
    int scripts = 0;
    for (const DocxRun& r : runs)
        if (r.text == QLatin1String("2"))
            scripts |= r.script == DocxRun::Script::Super ? 1 : r.script == DocxRun::Script::Sub ? 2 : 4;
    EXPECT_EQ(scripts, 3);
    EXPECT_EQ(table.text(caseRow(table, QStringLiteral("breaks")), 2), QStringLiteral("t1\tt2\vt3"));
    EXPECT_EQ(table.text(caseRow(table, QStringLiteral("empty")), 2), QString());
}

// A tab stays a tab in the text the checks read and in the content stored, whether the cell holds it
// as a run of its own or inside a text.
TEST(WordTableTest, ATabStaysATab)
{
    const auto run = [](DocxRun::Kind kind, const QString& text = {}) {
        DocxRun r;
        r.kind = kind;
        r.text = text;
        return r;
    };
    using Kind = DocxRun::Kind;
    const struct
    {
        const char* name;
        QList<DocxRun> runs;
        const char* text;
    } cases[] = {
        { "in a text", { run(Kind::Text, QStringLiteral("a\tb")) }, "a\tb" },
        { "a run between texts",
            { run(Kind::Text, QStringLiteral("a")), run(Kind::Tab), run(Kind::Text, QStringLiteral("b")) }, "a\tb" },
        { "runs alone", { run(Kind::Tab), run(Kind::Tab) }, "\t\t" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DocxCell cell;
        cell.blocks << platform::DocxBlock();
        cell.blocks[0].paragraph.runs = c.runs;
        EXPECT_EQ(WordQuestionTable::textOf(cell).toStdString(), c.text);
        QTextDocument converted;
        ImportCells::toTextDocument(cell, platform::DocxDocument(), converted, [](int) { return QString(); });
        EXPECT_EQ(converted.toPlainText().toStdString(), c.text);
    }
}

// What a document too large is told: the questions of it the program takes, and splitting it.
#define QL_DOCUMENT_SPLIT(questions)                                                                                   \
    " The program takes about " questions " questions like its first ones from one document: split the table into "    \
    "several documents of no more questions than that, each table with its row of column names at its top, and "       \
    "import them one after another."

// Cells are counted: one question (a row of the table) holds at most 5,000 cells, those of the tables
// inside them counted, the tables inside cells 250,000 together, and all the tables of the document
// 2,097,152. Past any of them the document is refused with its reason and nothing of it is kept; a bank
// of 5,000 questions, one holding a table as large as a question takes, and a bank of 20,000 plain
// questions are read. The cells are counted in what the part says, whatever encoding it is written in.
TEST(WordTableTest, CellsAreCountedForEachQuestionAndForTheDocument)
{
    const struct
    {
        const char* name;
        testpkg::Member document;
        const char* refusal; // after the path; "" when it is read
        int rows;
    } cases[] = {
        { "5,000 questions, the third holding a table of 70 by 70 cells", testpkg::questionDocument(5000, 3, 70), "",
            5001 },
        { "the third question holding a table of 71 by 71 cells", testpkg::questionDocument(20, 3, 71),
            " is too large to be a question document: row 4 of its table holds more than 5,000 cells, those of tables "
            "inside its cells counted, more than one question holds.",
            0 },
        { "20,000 questions of plain cells", testpkg::questionDocument(20000), "", 20001 },
        { "a table of 30 by 30 tables of 30 by 30 cells", testpkg::questionDocument(1, 1, 30, 30),
            " is too large to be a question document: the tables inside its cells hold more than 250,000 cells.", 0 },
        { "100 questions each holding a table of 70 by 70 cells", testpkg::questionDocumentWithTables(100, 70),
            " is too large to be a question document: the tables inside its cells hold more than 250,000 "
            "cells." QL_DOCUMENT_SPLIT("51"),
            0 },
        { "the same in UTF-16", testpkg::inUtf16(testpkg::questionDocumentWithTables(100, 70)),
            " is too large to be a question document: the tables inside its cells hold more than 250,000 "
            "cells." QL_DOCUMENT_SPLIT("51"),
            0 },
        { "200,000 rows of sixteen empty cells", testpkg::emptyCellRows(200000),
            " is too large to be a question document: its tables hold more than 2,097,152 cells." QL_DOCUMENT_SPLIT(
                "131,071"),
            0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("questions.docx"));
        ASSERT_TRUE(testpkg::write(path, { c.document }));
        platform::DocxDocument document;
        platform::DocxTable table;
        DocxReader reader;
        const bool read = reader.readFirstTable(path, document, table);
        if (*c.refusal == 0) {
            EXPECT_TRUE(read) << reader.errorString().toStdString();
            EXPECT_EQ(table.rows.size(), c.rows);
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(reader.failure(), DocxReader::Failure::TooLarge);
        EXPECT_EQ(reader.errorString().toStdString(), QStringLiteral("'%1'").arg(path).toStdString() + c.refusal);
        EXPECT_TRUE(table.rows.isEmpty());
        WordQuestionTable wrapped;
        EXPECT_FALSE(wrapped.open(path));
        EXPECT_EQ(wrapped.errorString(), reader.errorString());
    }
}

namespace {

// A document part whose table has a row of column names, then a row for each question cell given
// (whole <w:tc> elements), each after a cell of its number.
testpkg::Member questionCells(const QList<QByteArray>& cells)
{
    QByteArray xml = R"(<w:document xmlns:w="w"><w:body><w:tbl><w:tr><w:tc><w:p><w:r><w:t>No</w:t></w:r></w:p></w:tc>)"
                     "<w:tc><w:p><w:r><w:t>Question</w:t></w:r></w:p></w:tc></w:tr>";
    for (qsizetype i = 0; i < cells.size(); ++i)
        xml += "<w:tr><w:tc><w:p><w:r><w:t>" + QByteArray::number(i + 1) + "</w:t></w:r></w:p></w:tc>" + cells.at(i)
            + "</w:tr>";
    return testpkg::fixed(QStringLiteral("word/document.xml"), xml + "</w:tbl></w:body></w:document>");
}

QByteArray textRun(const QByteArray& text)
{
    return "<w:r><w:t>" + text + "</w:t></w:r>";
}

QByteArray textCell(const QByteArray& text)
{
    return "<w:tc><w:p>" + textRun(text) + "</w:p></w:tc>";
}

} // namespace

// A cell of the question table holds at most 100,000 characters as the import reads its text, those of
// the tables inside it counted: a cell past them is refused naming it, nothing of the document kept.
TEST(WordTableTest, ACellHoldsAtMostAHundredThousandCharacters)
{
    const QByteArray outsideTheFirstPlane = "\xF0\x9D\x90\x80"; // U+1D400, two UTF-16 units
    const QByteArray innerRow = "<w:tr>" + textCell(QByteArray(25000, 'i')).repeated(4) + "</w:tr>";
    const struct
    {
        const char* name;
        testpkg::Member document;
        const char* refusal; // after the path; "" when it is read
    } cases[] = {
        { "at the length, in three runs",
            questionCells({ "<w:tc><w:p>" + textRun(QByteArray(40000, 'a')) + textRun(QByteArray(40000, 'b'))
                + textRun(QByteArray(20000, 'c')) + "</w:p></w:tc>" }),
            "" },
        { "past it in the second question", questionCells({ textCell("short"), textCell(QByteArray(100001, 'q')) }),
            " is too large to be a question document: cell 2 of row 3 of its table holds more than 100,000 "
            "characters, far more than a question holds." },
        { "past it with the break between two paragraphs",
            questionCells({ "<w:tc><w:p>" + textRun(QByteArray(50000, 'p')) + "</w:p><w:p>"
                + textRun(QByteArray(50000, 'p')) + "</w:p></w:tc>" }),
            " is too large to be a question document: cell 2 of row 2 of its table holds more than 100,000 "
            "characters, far more than a question holds." },
        { "characters beyond the first plane at the length",
            questionCells({ textCell(outsideTheFirstPlane.repeated(50000)) }), "" },
        { "characters beyond the first plane past it",
            questionCells({ textCell(outsideTheFirstPlane.repeated(50000) + "x") }),
            " is too large to be a question document: cell 2 of row 2 of its table holds more than 100,000 "
            "characters, far more than a question holds." },
        { "past it in a table inside the cell",
            questionCells({ "<w:tc><w:p/><w:tbl>" + innerRow + "</w:tbl><w:p/></w:tc>" }),
            " is too large to be a question document: cell 2 of row 2 of its table holds more than 100,000 "
            "characters, far more than a question holds." },
        { "past it in line breaks",
            questionCells({ "<w:tc><w:p><w:r>" + QByteArray("<w:br/>").repeated(100001) + "</w:r></w:p></w:tc>" }),
            " is too large to be a question document: cell 2 of row 2 of its table holds more than 100,000 "
            "characters, far more than a question holds." },
        { "40 MiB of words", testpkg::questionDocumentWithLongCell(5, 40 * 1024 * 1024),
            " is too large to be a question document: cell 2 of row 2 of its table holds more than 100,000 "
            "characters, far more than a question holds." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("questions.docx"));
        ASSERT_TRUE(testpkg::write(path, { c.document }));
        WordQuestionTable table;
        const bool read = table.open(path);
        if (*c.refusal == 0) {
            ASSERT_TRUE(read) << table.errorString().toStdString();
            EXPECT_EQ(table.text(2, 2).size(), DocxReader::kMaxCellLength);
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(table.errorString().toStdString(), QStringLiteral("'%1'").arg(path).toStdString() + c.refusal);
        EXPECT_EQ(table.rowCount(), 0);
    }
}

// The questions a refusal for size says the program takes: a document of that many questions like the
// first ones is read, and one of a hundredth more (one at least) is refused. The figure is read back
// from the message.
TEST(WordTableTest, TheQuestionsARefusalForSizeNamesAreRead)
{
    const struct
    {
        const char* name;
        std::function<testpkg::Member(qint64 questions)> make;
        qint64 questions; // the document refused
        const char* refusal; // what the message starts with, after the path
    } cases[] = {
        { "ordinary questions in UTF-16 past the part's size",
            [](qint64 questions) { return testpkg::inUtf16(testpkg::questionDocument(questions)); }, 30000,
            " is too large to be a question document." },
        { "questions each holding a table of 70 by 70 cells",
            [](qint64 questions) { return testpkg::questionDocumentWithTables(questions, 70); }, 100,
            " is too large to be a question document: the tables inside its cells hold more than 250,000 cells." },
        { "the same in UTF-16",
            [](qint64 questions) { return testpkg::inUtf16(testpkg::questionDocumentWithTables(questions, 70)); }, 100,
            " is too large to be a question document: the tables inside its cells hold more than 250,000 cells." },
    };
    static const QRegularExpression figure(QStringLiteral(
        " The program takes about ([0-9,]+) questions like its first ones from one document: split the table into "
        "several documents of no more questions than that, each table with its row of column names at its top, and "
        "import them one after another.$"));
    // Reads the document; "" when it is read, else the reader's message after the path.
    const auto readBack = [](const QString& path) {
        platform::DocxDocument document;
        platform::DocxTable table;
        DocxReader reader;
        return reader.readFirstTable(path, document, table) ? QString() : reader.errorString().mid(path.size() + 2);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.docx"));
        ASSERT_TRUE(testpkg::write(path, { c.make(c.questions) }));
        const QString refusal = readBack(path);
        ASSERT_TRUE(refusal.startsWith(QLatin1String(c.refusal))) << refusal.toStdString();
        const QRegularExpressionMatch m = figure.match(refusal);
        ASSERT_TRUE(m.hasMatch()) << refusal.toStdString();
        const qint64 fit = m.captured(1).remove(QLatin1Char(',')).toLongLong();
        ASSERT_GT(fit, 1);
        ASSERT_LT(fit, c.questions);

        const QString smaller = dir.filePath(QStringLiteral("fits.docx"));
        ASSERT_TRUE(testpkg::write(smaller, { c.make(fit) }));
        EXPECT_EQ(readBack(smaller).toStdString(), "") << fit << " questions";
        const QString larger = dir.filePath(QStringLiteral("more.docx"));
        const qint64 more = fit + std::max<qint64>(1, fit / 100);
        ASSERT_TRUE(testpkg::write(larger, { c.make(more) }));
        EXPECT_NE(readBack(larger).toStdString(), "") << more << " questions";
    }
}
#undef QL_DOCUMENT_SPLIT

// Inline and anchored pictures are read from the package, one part once however often it is shown.
TEST(WordTableTest, PicturesComeFromThePackageOncePerPart)
{
    const WordQuestionTable table = openTable(QStringLiteral("cells"));
    const auto pictureRuns = [&](const char* name) {
        QList<int> indexes;
        for (const DocxRun& r : runsOf(table.cell(caseRow(table, QLatin1String(name)), 2)))
            if (r.kind == DocxRun::Kind::Picture)
                indexes << r.picture;
        return indexes;
    };
    const QList<int> both = pictureRuns("pictures");
    ASSERT_EQ(both.size(), 2);
    const QList<int> shared = pictureRuns("shared");
    ASSERT_EQ(shared.size(), 1);
    EXPECT_EQ(shared.first(), both.first());
    EXPECT_EQ(table.document().pictures.size(), 3); // inline, anchored, and the text cell's own

    const struct
    {
        int index;
        QRgb colour;
        QSize size;
    } expected[] = { { both.at(0), kInlineColour, QSize(8, 6) }, { both.at(1), kAnchoredColour, QSize(6, 4) } };
    for (const auto& e : expected) {
        const platform::DocxPicture& picture = table.document().pictures.at(e.index);
        EXPECT_EQ(picture.extension, QStringLiteral("png"));
        EXPECT_GT(picture.widthEmu, 0);
        const QImage image = QImage::fromData(picture.data);
        EXPECT_EQ(image.size(), e.size);
        EXPECT_EQ(image.pixel(1, 1), e.colour);
    }
    // A picture reads as content: a cell holding one is not empty.
    EXPECT_TRUE(table.text(caseRow(table, QStringLiteral("shared")), 2).contains(QChar::ObjectReplacementCharacter));
}

namespace {

// A copy of a fixture with one part replaced (or removed, for an empty content).
QString withPart(const QString& fixture, const QString& folder, const char* part, const QByteArray& content)
{
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(part).section(QLatin1Char('/'), -1) + ".docx";
    QFile::copy(fixtures::docx(fixture), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    int err = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), 0, &err);
    if (!archive)
        return {};
    const zip_int64_t index = zip_name_locate(archive, part, 0);
    if (content.isEmpty()) {
        zip_delete(archive, zip_uint64_t(index));
    } else {
        zip_source_t* source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        zip_file_add(archive, part, source, ZIP_FL_OVERWRITE);
    }
    zip_close(archive);
    return path;
}

} // namespace

// A file that is no readable Word document is refused with one message, nothing read.
TEST(WordTableTest, FilesThatAreNoWordDocumentAreRefused)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.docx"));
    {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write("These are my notes, not a document.\n");
    }
    // A Word 97-2003 file starts with the compound file signature.
    const QString legacy = dir.filePath(QStringLiteral("old.doc"));
    {
        QFile f(legacy);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
    }
    const QByteArray broken = "<w:document><w:body><w:tbl>";
    // Unpacked, far beyond any question document; packed, a few hundred kilobytes.
    const QByteArray huge = QByteArray("<?xml version=\"1.0\"?><w:document><w:body>")
        + QByteArray(DocxReader::kMaxBodyPartSize + 1024, ' ') + QByteArray("</w:body></w:document>");

    const struct
    {
        const char* name;
        QString path;
        DocxReader::Failure failure;
        const char* mentions;
    } cases[] = {
        { "text file", text, DocxReader::Failure::NotAPackage, ".docx" },
        { "Word 97-2003", legacy, DocxReader::Failure::LegacyDocument, ".docx" },
        { "no document part", withPart(QStringLiteral("first-table"), dir.path(), "word/document.xml", QByteArray()),
            DocxReader::Failure::NoDocument, ".docx" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DocxDocument document;
        platform::DocxTable table;
        DocxReader reader;
        EXPECT_FALSE(reader.readFirstTable(c.path, document, table));
        EXPECT_EQ(reader.failure(), c.failure);
        EXPECT_TRUE(reader.errorString().contains(QLatin1String(c.mentions))) << reader.errorString().toStdString();
        EXPECT_TRUE(table.rows.isEmpty());
        WordQuestionTable wrapped;
        EXPECT_FALSE(wrapped.open(c.path));
        EXPECT_EQ(wrapped.errorString(), reader.errorString());
    }

    const struct
    {
        const char* name;
        QByteArray documentPart;
        DocxReader::Failure failure;
    } damaged[] = {
        { "not well-formed", broken, DocxReader::Failure::Damaged },
        { "too large", huge, DocxReader::Failure::TooLarge },
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        QTemporaryDir own;
        const QString path = withPart(QStringLiteral("cells"), own.path(), "word/document.xml", c.documentPart);
        platform::DocxDocument document;
        platform::DocxTable table;
        DocxReader reader;
        EXPECT_FALSE(reader.readFirstTable(path, document, table));
        EXPECT_EQ(reader.failure(), c.failure);
        EXPECT_FALSE(reader.errorString().isEmpty());
        EXPECT_TRUE(document.pictures.isEmpty());
    }
}

// A part that declares a document type, which no part may, or an encoding that is not read is refused
// as damaged before a cell of it is counted or parsed, whatever stands behind the declaration. So is a
// part not in the encoding it is read in: a declaration anywhere but at its very start declares
// nothing, and a part read as UTF-8 whose bytes are not UTF-8 is damaged, however far into it they
// stand. Latin-1 and US-ASCII under their usual names, and UTF-16, are read as they say.
TEST(WordTableTest, APartDeclaringWhatNoPartMayOrNotInItsEncodingIsDamaged)
{
    testpkg::Member secondBody = testpkg::questionDocument(2);
    secondBody.tail += R"(<!DOCTYPE w:document [ <!ENTITY hide "<!--"> ]>)" + testpkg::questionDocument(0).head
        + "</w:tbl></w:body></w:document>";
    const QByteArray windows = R"(<?xml version="1.0" encoding="windows-1252"?>)";
    const QByteArray ascii = R"(<?xml version="1.0" encoding="US-ASCII"?>)";
    const auto after = [](const QByteArray& prologue, testpkg::Member m) {
        m.head.prepend(prologue);
        return m;
    };
    testpkg::Member declaredAgainAfterTheBody = testpkg::questionDocument(5);
    declaredAgainAfterTheBody.tail += R"(<?xml version="1.0" encoding="UTF-8"?>)";
    testpkg::Member endingWithinACharacter = testpkg::questionDocument(5);
    endingWithinACharacter.tail += "\n\xE2\x98";
    // Characters of two, three and four bytes throughout a part of many pieces: some stand across
    // the seams between the pieces it is read in.
    testpkg::Member manyPieces = testpkg::questionDocument(1000);
    manyPieces.piece = [piece = manyPieces.piece](qint64 i) {
        return piece(i).replace("Question ", "caf\xC3\xA9 \xE2\x98\x83 \xF0\x9D\x84\x9E ");
    };
    const char* const cafe = "café naïve ½ 1:";
    const struct
    {
        const char* name;
        testpkg::Member document;
        const char* firstQuestion; // how its first question starts; none when it is refused as damaged
        qint64 rows = 6;
    } cases[] = {
        { "100 questions each holding a table of 70 by 70 cells, behind a declaration hiding them",
            testpkg::tablesInsideCellsBehindADocumentType().members.first(), nullptr },
        { "200,000 rows of sixteen empty cells, behind it", testpkg::emptyCellRowsBehindADocumentType().members.first(),
            nullptr },
        { "two questions behind a declaration of entities only",
            testpkg::behindDocumentType(
                testpkg::questionDocument(2), R"(<!DOCTYPE w:document [ <!ENTITY q "Question"> ]>)"),
            nullptr },
        { "a declaration of an outside file",
            testpkg::behindDocumentType(
                testpkg::questionDocument(2), R"(<!DOCTYPE w:document SYSTEM "file:///etc/passwd">)"),
            nullptr },
        { "a declaration after the body, before a second one", secondBody, nullptr },
        { "the same table written in windows-1252", testpkg::questionDocumentDeclaring("windows-1252", 5), nullptr },
        { "in windows-1252 declared after 1,100 spaces",
            testpkg::questionDocumentInSingleBytes(QByteArray(1100, ' ') + windows, 5), nullptr },
        { "in windows-1252 declared after a comment", testpkg::questionDocumentInSingleBytes("<!-- x -->" + windows, 5),
            nullptr },
        { "in windows-1252 declared nowhere", testpkg::questionDocumentInSingleBytes({}, 5), nullptr },
        { "in windows-1252 declared US-ASCII", testpkg::questionDocumentInSingleBytes(ascii, 5), nullptr },
        { "in single bytes that say they are UTF-16", testpkg::questionDocumentDeclaring("UTF-16", 5), nullptr },
        { "in UTF-8 declared after a comment", after("<!-- x --><?xml version=\"1.0\"?>", testpkg::questionDocument(5)),
            nullptr },
        { "declared again after its body", declaredAgainAfterTheBody, nullptr },
        { "ending within a character", endingWithinACharacter, nullptr },
        { "in Latin-1", testpkg::questionDocumentDeclaring("ISO-8859-1", 5), cafe },
        { "in Latin-1 declared latin-1", testpkg::questionDocumentDeclaring("latin-1", 5), cafe },
        { "in Latin-1 declared ISO8859-1", testpkg::questionDocumentDeclaring("ISO8859-1", 5), cafe },
        { "in US-ASCII holding only ASCII", after(ascii, testpkg::questionDocument(5)), "Question 1:" },
        { "in UTF-16, after its mark", testpkg::inUtf16(testpkg::questionDocument(5)), "Question 1:" },
        { "in UTF-8 across the seams of its pieces", manyPieces, "café ☃ 𝄞 1:", 1001 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("questions.docx"));
        ASSERT_TRUE(testpkg::write(path, { c.document }));
        WordQuestionTable table;
        const bool read = table.open(path);
        if (!c.firstQuestion) {
            EXPECT_FALSE(read);
            EXPECT_EQ(table.errorString(), QStringLiteral("'%1' is a damaged Word document.").arg(path));
            EXPECT_EQ(table.rowCount(), 0);
            continue;
        }
        ASSERT_TRUE(read) << table.errorString().toStdString();
        EXPECT_EQ(table.rowCount(), c.rows);
        const QString first = QString::fromUtf8(c.firstQuestion);
        EXPECT_TRUE(table.text(2, 2).startsWith(first)) << table.text(2, 2).toStdString();
        // The last question as well: its text starts as the first's does, up to its number.
        EXPECT_TRUE(table.text(int(c.rows), 2).startsWith(first.chopped(2)))
            << table.text(int(c.rows), 2).toStdString();
    }
}

// The count that guards the parser passes over comments, character data, instructions and the values
// of attributes as the parser does, and stops at a declaration: the parser never sees a cell it did not
// count. Texts the parser refuses are refused whatever the count says.
TEST(WordTableTest, TheParserNeverSeesACellTheCountDidNotCount)
{
    const QByteArray table
        = "<w:tbl><w:tr><w:tc><w:p/></w:tc><w:tc><w:tbl><w:tr><w:tc/></w:tr></w:tbl></w:tc></w:tr></w:tbl>";
    const struct
    {
        const char* name;
        QByteArray text;
        bool declaration;
        qint64 parsedCells; // -1 when the parser refuses the text
    } cases[] = {
        { "plain", "<w:document><w:body>" + table + "</w:body></w:document>", false, 3 },
        { "a \">\" in an attribute's value",
            "<w:document><w:body a=\"<w:tc>\" b='>'>" + table + "</w:body></w:document>", false, 3 },
        { "a comment holding a cell", "<w:document><!-- <w:tc> -->" + table + "</w:document>", false, 3 },
        { "character data holding a cell", "<w:document><w:t><![CDATA[<w:tc>]]></w:t>" + table + "</w:document>", false,
            3 },
        { "an instruction holding \">\"", "<?x a>b?><w:document>" + table + "</w:document>", false, 3 },
        { "a document type whose entity hides the rest",
            testpkg::kHidingDocumentType + ("<w:document>" + table) + "</w:document>", true, -1 },
        { "a document type after the root, before a second root",
            "<w:document/><!DOCTYPE x [ <!ENTITY a \"<!--\"> ]><w:document>" + table + "</w:document>", true, -1 },
        { "another declaration", "<w:document><!ELEMENT w:tc ANY>" + table + "</w:document>", true, -1 },
        { "a comment that never ends", "<w:document><!-- " + table + "</w:document>", false, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DocxReader::TableCount counted = DocxReader::countTables(c.text);
        EXPECT_EQ(counted.declaration, c.declaration);
        const std::optional<DocxReader::TableCount> parsed = DocxReader::parsedTables(c.text);
        EXPECT_EQ(parsed ? parsed->cells : -1, c.parsedCells);
        if (parsed && !counted.declaration) {
            EXPECT_LE(parsed->cells, counted.cells);
            EXPECT_LE(parsed->innerCells, counted.innerCells);
        }
    }
}

// A picture linked to a file outside the package is never opened, even where that file exists: the
// target here is a pipe that would hand over a picture to whoever opened it.
TEST(WordTableTest, LinkedPictureIsNeverOpened)
{
    QDir().mkpath(QFileInfo(linkedPictureTarget()).path());
    QFile::remove(linkedPictureTarget());
    const QImage green = fixtures::solidPicture(4, 4, 0xff00ff00);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        green.save(&buffer, "PNG");
    }
    const QString path = fixtures::docx(QStringLiteral("linked-picture"));
    FifoFeeder pipe(linkedPictureTarget(), png);
    ASSERT_TRUE(pipe.made());

    WordQuestionTable table;
    ASSERT_TRUE(table.open(path)) << table.errorString().toStdString();
    const QString text = table.text(2, 2);
    EXPECT_TRUE(text.contains(QLatin1String("see"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter));
    EXPECT_TRUE(table.document().pictures.isEmpty());
    EXPECT_FALSE(pipe.wasRead());
}

// The layout's cell rules over the texts a word processor wrote.
TEST(WordTableTest, LayoutReadsEachCellByItsRule)
{
    const WordQuestionTable table = openTable(QStringLiteral("layout-values"));
    auto at = [&](int row, int column) { return table.text(row, column); };
    const QStringList headers = { at(1, 3), at(1, 4), at(1, 5), at(1, 6), at(1, 7) };
    for (const QString& h : headers)
        EXPECT_TRUE(isOptionHeader(h)) << h.toStdString();
    auto correctLetters = [&](int row, int baseType) {
        QString letters;
        for (const QString& h : headers)
            if (isCorrectOption(at(row, ColCorrect), h, baseType))
                letters += h;
        return letters;
    };

    EXPECT_EQ(correctText(at(2, ColCorrect)), QStringLiteral("b"));
    EXPECT_EQ(correctLetters(2, 1), QStringLiteral("B")); // " b" marks B
    EXPECT_EQ(correctLetters(3, 2), QStringLiteral("AC")); // "a, C" marks A and C
    EXPECT_EQ(correctLetters(4, 2), QString()); // "AC" marks nothing
    EXPECT_EQ(correctLetters(4, 1), QString());

    EXPECT_TRUE(isBlankOption(at(2, 4))); // "--"
    EXPECT_FALSE(isBlankOption(at(2, 3)));
    EXPECT_TRUE(isBlankOption(at(2, 6)));

    const struct
    {
        int row;
        double mark;
        int level;
        int minutes;
        double chapter;
        double topic;
    } rows[] = {
        { 2, 2, 1, 1, 3, 0 }, // "2 marks", level "4", empty duration
        { 4, 1.5, 3, 60, 0, 0 },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(mark(at(r.row, ColMark)), r.mark);
        EXPECT_EQ(level(at(r.row, ColLevel)), r.level);
        EXPECT_EQ(durationOfRow(at(r.row, ColDuration), r.row - 1), r.minutes);
        EXPECT_EQ(courseNumber(at(r.row, ColChapterNo)), r.chapter);
        EXPECT_EQ(courseNumber(at(r.row, ColTopicNo)), r.topic);
    }
    EXPECT_EQ(mark(at(3, ColMark)), 1); // empty
    EXPECT_EQ(level(at(3, ColLevel)), 2);

    // A duration that is no number stops the run with an error naming the row.
    try {
        durationOfRow(at(3, ColDuration), 2);
        ADD_FAILURE() << "no error for \"abc\"";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_TRUE(e.description().contains(QLatin1String("\"abc\""))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QLatin1String("row 2"))) << e.description().toStdString();
    }

    // Row 5 is empty: it is passed over, and the question of row 6 after it is read.
    const QList<int> read = questionRows(
        table.rowCount(), [&](int row) { return at(row, ColQuestionText); },
        [&](int row) { return !cellText(at(row, ColLastOption)).isEmpty(); });
    EXPECT_EQ(table.rowCount(), 6);
    EXPECT_EQ(read, (QList<int> { 2, 3, 4, 6 }));
}

TEST(WordTableTest, AllTypesRowsNameTheirType)
{
    const WordQuestionTable table = openTable(QStringLiteral("all-types-values"));
    const struct
    {
        int row;
        int type;
        int subType;
    } cases[] = { { 2, 11, 7 }, { 3, 2, 0 }, { 4, 13, 0 }, { 5, 4, 0 } };
    for (const auto& c : cases) {
        const std::optional<TypeCell> type = questionType(table.text(c.row, ColQuestionType));
        ASSERT_TRUE(type) << c.row;
        EXPECT_EQ(type->typeId, c.type);
        EXPECT_EQ(type->subType, c.subType);
    }
    EXPECT_FALSE(questionType(QStringLiteral("x")));
    // Every row is read, the one of type 13 too.
    EXPECT_EQ(
        questionRows(
            table.rowCount(), [&](int row) { return table.text(row, ColQuestionText); }, [](int) { return false; }),
        (QList<int> { 2, 3, 4, 5 }));
}

TEST(WordTableTest, EachRunAcceptsItsTableShapes)
{
    const struct
    {
        const char* fixture;
        Variant variant;
        int type;
        bool chaptersListed;
        bool topicsChosen;
        bool accepted;
    } cases[] = {
        { "shape-16", Variant::OneType, 1, true, false, true },
        { "shape-15", Variant::OneType, 1, true, false, true },
        { "shape-17", Variant::OneType, 11, true, false, true }, // comprehension
        { "shape-16", Variant::OneType, 11, true, false, true },
        { "shape-15", Variant::OneType, 11, true, false, false },
        { "shape-17", Variant::OneType, 1, true, false, false },
        { "shape-15", Variant::OneType, 1, true, true, false }, // topics chosen: 16 only
        { "shape-17", Variant::OneType, 11, true, true, false },
        { "shape-16", Variant::OneType, 1, true, true, true },
        { "shape-15", Variant::OneType, 1, false, false, true }, // a subject without chapters
        { "shape-all-types-17", Variant::AllTypes, 0, true, false, true },
        { "shape-all-types-17", Variant::AllTypes, 0, true, true, true },
        { "shape-16", Variant::AllTypes, 0, true, true, false },
        { "shape-16", Variant::AllTypes, 0, true, false, true },
    };
    for (const auto& c : cases) {
        const WordQuestionTable table = openTable(QLatin1String(c.fixture));
        EXPECT_EQ(acceptsShape(c.variant, c.type, c.chaptersListed, c.topicsChosen, table.columnCount()), c.accepted)
            << c.fixture << " type " << c.type << " topics " << c.topicsChosen;
    }
}

// The layout's rules for the types the first import did not know: which types are taken, the steps
// of a multistep "Correct", and a one-digit answer named in "Correct".
TEST(WordTableTest, StepsTypesAndOneDigitAnswersReadBack)
{
    for (int type : { 1, 3, 5, 12, 13, 14, 15, 17 })
        EXPECT_TRUE(isImportedType(type)) << type;
    for (int type : { 0, 16, 18, 99, -1 })
        EXPECT_FALSE(isImportedType(type)) << type;

    const struct
    {
        const char* correct;
        const char* letter;
        int step;
    } steps[] = {
        { "A-2,B-3,C-1", "A", 2 },
        { "A-2,B-3,C-1", "c", 1 },
        { " a - 4 , b-1", "A", 4 },
        { "A-2,B-3", "D", 0 },
        { "A,B", "A", 0 }, // no place given
        { "A-0", "A", 0 },
        { "A-x", "A", 0 },
        { "", "A", 0 },
    };
    for (const auto& c : steps)
        EXPECT_EQ(stepOf(QLatin1String(c.correct), QLatin1String(c.letter)), c.step) << c.correct << " " << c.letter;

    const struct
    {
        QStringList options; // A to E
        const char* correct;
        bool named;
    } cells[] = {
        { { "7", "", "", "", "" }, "A", true }, { { "7", "", "", "", "" }, " a ", true },
        { { "7", "", "", "", "" }, "B", false }, // names an empty option
        { { "7", "8", "", "", "" }, "A", false }, // two answers
        { { "", "", "7", "", "" }, "C", true }, { { "", "", "", "", "" }, "A", false },
        { { "7", "", "", "", "" }, "7", false }, // the answer itself again
    };
    const QStringList letters { "A", "B", "C", "D", "E" };
    for (const auto& c : cells)
        EXPECT_EQ(correctNamesOnlyOption(
                      QLatin1String(c.correct), [&](int column) { return c.options.at(column - ColFirstOption); },
                      [&](int column) { return letters.at(column - ColFirstOption); }, 12),
            c.named)
            << c.options.join(',').toStdString() << " / " << c.correct;
}
