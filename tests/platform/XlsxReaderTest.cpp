#include "platform/XlsxReader.h"

#include "GeneratedPackage.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

using platform::XlsxReader;
using platform::XlsxSheet;

const char* const kWorkbook
    = R"(<workbook xmlns:r="r"><sheets><sheet name="One" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char* const kRels = R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";

// A workbook of one sheet with the given sheet and shared-string members (and workbook part and its
// relationships).
QString writeWorkbook(const QTemporaryDir& dir, const QByteArray& sheet, const QByteArray& sharedStrings = {},
    const QByteArray& workbook = kWorkbook, const QByteArray& rels = kRels)
{
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    int err = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(archive, nullptr);
    const QList<QPair<const char*, QByteArray>> members
        = { { "xl/workbook.xml", workbook }, { "xl/_rels/workbook.xml.rels", rels },
              { "xl/worksheets/sheet1.xml", sheet }, { "xl/sharedStrings.xml", sharedStrings } };
    for (const auto& [name, data] : members) {
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        EXPECT_GE(zip_file_add(archive, name, source, ZIP_FL_OVERWRITE), 0);
    }
    EXPECT_EQ(zip_close(archive), 0);
    return path;
}

// Every member of the package made to state `stated` bytes unpacked (in its header and in the
// directory), its data left as it is.
bool stateSizes(const QString& path, quint32 stated)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    for (qsizetype at = bytes.indexOf("PK\x03\x04"); at >= 0; at = bytes.indexOf("PK\x03\x04", at + 4))
        qToLittleEndian(stated, bytes.data() + at + 22);
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4))
        qToLittleEndian(stated, bytes.data() + at + 24);
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

QByteArray sheetWithCells(const QByteArray& cells)
{
    return "<worksheet><sheetData><row>" + cells + "</row></sheetData></worksheet>";
}

struct AddressCase
{
    const char* address;
    bool valid;
    int row;
    int col;
};

class XlsxAddress : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(XlsxAddress, ReadsTheSheetsAddressesAndRefusesTheRest)
{
    const AddressCase& c = GetParam();
    int row = -1, col = -1;
    ASSERT_EQ(XlsxReader::parseAddress(QString::fromUtf8(c.address), row, col), c.valid) << c.address;
    if (c.valid) {
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(col, c.col);
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, XlsxAddress,
    ::testing::Values(AddressCase { "A1", true, 1, 1 }, AddressCase { "b12", true, 12, 2 },
        AddressCase { "AB7", true, 7, 28 }, AddressCase { "XFD1048576", true, 1048576, 16384 },
        AddressCase { "XFE1", false, 0, 0 }, AddressCase { "A1048577", false, 0, 0 }, AddressCase { "A0", false, 0, 0 },
        AddressCase { "12", false, 0, 0 }, AddressCase { "A", false, 0, 0 }, AddressCase { "", false, 0, 0 },
        // Letters enough to overflow the column number if it were summed unchecked.
        AddressCase { "ZZZZZZZZZZZZZZZZZZZZ1", false, 0, 0 },
        // Letters of other scripts are no column letters.
        AddressCase { "\xC3\x89"
                      "1",
            false, 0, 0 },
        AddressCase { "\xCE\xA9"
                      "3",
            false, 0, 0 }));

TEST(XlsxReader, SkipsCellsWithAddressesOutsideTheSheet)
{
    QTemporaryDir dir;
    const QString path = writeWorkbook(dir,
        sheetWithCells(R"(<c r="B2" t="inlineStr"><is><t>kept</t></is></c>)"
                       R"(<c r="ZZZZZZZZZZZZZZZZ9" t="inlineStr"><is><t>x</t></is></c>)"
                       R"(<c r="A99999999" t="inlineStr"><is><t>y</t></is></c>)"));
    XlsxReader book;
    ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
    XlsxSheet sheet;
    ASSERT_TRUE(book.readSheet(0, sheet)) << book.errorString().toStdString();
    EXPECT_EQ(sheet.text(2, 2), QStringLiteral("kept"));
    EXPECT_EQ(sheet.rowCount(), 2);
    EXPECT_EQ(sheet.columnCount(), 2);
}

TEST(XlsxReader, ReadsRunsOfSharedStringsAndSurvivesRunsNestedDeep)
{
    // Runs do not nest in a workbook; a file that nests them a million deep must not overflow the
    // stack and still gives the text of the runs where they belong.
    QByteArray deep;
    for (int i = 0; i < 1000000; ++i)
        deep += "<r>";
    deep += "<t>lost</t>";
    for (int i = 0; i < 1000000; ++i)
        deep += "</r>";
    const QByteArray shared = "<sst><si><r><t>Ans</t></r><r><rPr/><t xml:space=\"preserve\">wer </t></r></si><si>"
        + deep + "<r><t>tail</t></r></si></sst>";
    QTemporaryDir dir;
    const QString path
        = writeWorkbook(dir, sheetWithCells(R"(<c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"), shared);
    XlsxReader book;
    ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
    XlsxSheet sheet;
    ASSERT_TRUE(book.readSheet(0, sheet)) << book.errorString().toStdString();
    EXPECT_EQ(sheet.text(1, 1).toStdString(), "Answer ");
    EXPECT_EQ(sheet.text(1, 2).toStdString(), "tail");
}

TEST(XlsxReader, RefusesAPackageThatStatesGigabytesForAFewBytes)
{
    // Only the stated sizes are changed (in the member's header and in the directory): the reader
    // must read what is there and refuse the file, not ask for the gigabytes stated.
    QTemporaryDir dir;
    const QString path = writeWorkbook(dir, sheetWithCells(R"(<c r="A1"><v>1</v></c>)"));
    ASSERT_TRUE(stateSizes(path, 0xFFFFFFF0u));

    XlsxReader book;
    EXPECT_FALSE(book.open(path));
    EXPECT_FALSE(book.errorString().isEmpty());
}

} // namespace

namespace {

// A sheet is refused past 65,536 rows and past 1,048,576 cells counted as its rows times its
// columns; the cells that reach exactly the limits are read.
struct LimitCase
{
    const char* cells;
    const char* refusal; // "" when the sheet is read
};

class XlsxSheetLimit : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(XlsxSheetLimit, RefusesASheetPastItsRowsOrCells)
{
    const LimitCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = writeWorkbook(dir, sheetWithCells(c.cells));
    XlsxReader book;
    ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
    XlsxSheet sheet;
    const bool read = book.readSheet(0, sheet);
    if (*c.refusal == 0) {
        EXPECT_TRUE(read) << book.errorString().toStdString();
        EXPECT_EQ(book.failure(), XlsxReader::Failure::None);
        EXPECT_EQ(sheet.text(1, 1), QStringLiteral("x"));
    } else {
        EXPECT_FALSE(read);
        EXPECT_EQ(book.failure(), XlsxReader::Failure::TooLarge);
        EXPECT_EQ(book.errorString().toStdString(), std::string(c.refusal));
        EXPECT_EQ(sheet.rowCount(), 0);
        EXPECT_EQ(sheet.text(1, 1), QString());
    }
}

#define QL_CELL_X R"(<c r="A1" t="inlineStr"><is><t>x</t></is></c>)"
INSTANTIATE_TEST_SUITE_P(Limits, XlsxSheetLimit,
    ::testing::Values(LimitCase { QL_CELL_X R"(<c r="A65536"><v>1</v></c>)", "" },
        LimitCase { QL_CELL_X R"(<c r="A65537"><v>1</v></c>)",
            "The workbook is too large: the worksheet \"One\" holds more than 65,536 rows." },
        LimitCase { QL_CELL_X R"(<c r="P65536"/>)", "" },
        LimitCase { QL_CELL_X R"(<c r="Q65536"/>)",
            "The workbook is too large: the worksheet \"One\" spans more than 1,048,576 cells (its rows times its "
            "columns)." },
        LimitCase { QL_CELL_X R"(<c r="XFD64"/>)", "" },
        LimitCase { QL_CELL_X R"(<c r="XFD65"/>)",
            "The workbook is too large: the worksheet \"One\" spans more than 1,048,576 cells (its rows times its "
            "columns)." }));
#undef QL_CELL_X

// Each part a sheet needs is held to its cap before it is unpacked, and all of them together to the
// total: sizes in MiB of the formats, the sheet and the shared texts.
struct BudgetCase
{
    int styles;
    int sheet;
    int shared;
    const char* refusal;
};

class XlsxBudget : public ::testing::TestWithParam<BudgetCase>
{
};

// A part of about `mib` MiB: its root element padded with comments.
testpkg::Member padded(const QString& name, const QByteArray& open, const QByteArray& close, int mib)
{
    return testpkg::repeated(
        name, open, [](qint64) { return QByteArray("<!-- padding padding padding padding padding -->"); },
        qint64(mib) * 1024 * 1024, close);
}

TEST_P(XlsxBudget, RefusesPartsPastTheirCapAndTogetherPastTheTotal)
{
    const BudgetCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("budget.xlsx"));
    QList<testpkg::Member> members = testpkg::workbookParts(1);
    members << padded(QStringLiteral("xl/styles.xml"), "<styleSheet>", "</styleSheet>", c.styles)
            << padded(QStringLiteral("xl/worksheets/sheet1.xml"),
                   R"(<worksheet><sheetData><row><c r="A1" t="s"><v>0</v></c></row></sheetData>)", "</worksheet>",
                   c.sheet)
            << padded(QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>kept</t></si>", "</sst>", c.shared);
    ASSERT_TRUE(testpkg::write(path, members));
    XlsxReader book;
    ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
    XlsxSheet sheet;
    if (*c.refusal == 0) {
        ASSERT_TRUE(book.readSheet(0, sheet)) << book.errorString().toStdString();
        EXPECT_EQ(sheet.text(1, 1).toStdString(), "kept");
    } else {
        EXPECT_FALSE(book.readSheet(0, sheet));
        EXPECT_EQ(book.failure(), XlsxReader::Failure::TooLarge);
        EXPECT_EQ(book.errorString().toStdString(), std::string(c.refusal));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, XlsxBudget,
    ::testing::Values(BudgetCase { 1, 30, 30, "" },
        BudgetCase { 1, 33, 1, "The workbook is too large: the worksheet \"Sheet1\" takes more than 32 MB." },
        BudgetCase { 33, 1, 1, "The workbook is too large: its list of cell formats takes more than 32 MB." },
        BudgetCase { 1, 1, 33, "The workbook is too large: its list of shared texts takes more than 32 MB." },
        BudgetCase { 20, 24, 24,
            "The workbook is too large: the worksheet \"Sheet1\" and the texts and formats it uses take more than 64 "
            "MB together." }));

// Only the sheet asked for is read: a damaged sheet beside it is no fault of the one read.
TEST(XlsxReader, ReadsOnlyTheSheetAskedFor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.xlsx"));
    QList<testpkg::Member> members = testpkg::workbookParts(2);
    members << testpkg::fixed(QStringLiteral("xl/worksheets/sheet1.xml"),
        sheetWithCells(R"(<c r="A1" t="s"><v>1</v></c><c r="B1"><v>2.5</v></c>)"))
            << testpkg::fixed(QStringLiteral("xl/worksheets/sheet2.xml"), "<worksheet><sheetData><row>")
            << testpkg::fixed(
                   QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>zero</t></si><si><t>one</t></si></sst>");
    ASSERT_TRUE(testpkg::write(path, members));
    XlsxReader book;
    ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
    EXPECT_EQ(book.sheetNames(), (QStringList { QStringLiteral("Sheet1"), QStringLiteral("Sheet2") }));
    XlsxSheet sheet;
    ASSERT_TRUE(book.readSheet(0, sheet)) << book.errorString().toStdString();
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("one"));
    EXPECT_EQ(sheet.value(1, 2), QVariant(2.5));
    EXPECT_FALSE(book.readSheet(1, sheet));
    EXPECT_EQ(book.failure(), XlsxReader::Failure::Damaged);
    EXPECT_EQ(book.errorString(), QStringLiteral("The worksheet \"Sheet2\" cannot be read: it is damaged."));
    EXPECT_EQ(sheet.columnCount(), 0);
}

} // namespace

namespace {

// A package that states fewer bytes for its members than they hold: reading stops at what they
// state, and the workbook is refused as damaged rather than read on.
TEST(XlsxReader, RefusesAPackageWhoseMembersHoldMoreThanTheyState)
{
    QTemporaryDir dir;
    const QString path = writeWorkbook(dir, sheetWithCells(R"(<c r="A1"><v>1</v></c>)"));
    ASSERT_TRUE(stateSizes(path, 16));

    XlsxReader book;
    EXPECT_FALSE(book.open(path));
    EXPECT_EQ(book.failure(), XlsxReader::Failure::NotAWorkbook);
    EXPECT_EQ(book.errorString(), QStringLiteral("'%1' is no workbook.").arg(path));
}

} // namespace

namespace {

// A list of shared texts that cannot be read whole as the package states it refuses the workbook as
// damaged: the cells showing its texts would be stored empty, or with what the damage made of them.
// The texts of an intact list are read.
TEST(XlsxReader, RefusesADamagedListOfSharedTexts)
{
    const QString damaged = QStringLiteral("The workbook cannot be read: its list of shared texts is damaged.");
    const struct
    {
        const char* name;
        qint64 listBytes; // the fillers after the texts the sheet shows
        std::function<bool(const QString& path)> damage;
        QString refusal; // "" when it is read
    } cases[] = {
        { "intact", 0, [](const QString&) { return true; }, {} },
        { "a byte of a text the sheet shows changed", 0,
            [](const QString& path) { return testpkg::changeByte(path, "option C of 3"); }, damaged },
        // Its checksum tells only once the list has been read to its end, after every text the sheet shows.
        { "a byte after the last text the sheet shows changed", 100000,
            [](const QString& path) { return testpkg::changeByte(path, "filler 4000<"); }, damaged },
        { "stating 4,000 bytes and unpacking to 100 MiB", 100 * 1024 * 1024,
            [](const QString& path) { return testpkg::restate(path, QStringLiteral("xl/sharedStrings.xml"), 4000); },
            damaged },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        QList<testpkg::Member> members = testpkg::sharedAnswerWorkbook(5, true, c.listBytes);
        // Kept as it is, where one byte of it is to be changed.
        members.last().stored = c.listBytes < 1024 * 1024;
        ASSERT_TRUE(testpkg::write(path, members));
        ASSERT_TRUE(c.damage(path));
        XlsxReader book;
        ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
        XlsxSheet sheet;
        const bool read = book.readSheet(0, sheet);
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(read) << book.errorString().toStdString();
            EXPECT_EQ(sheet.text(1, 2), QStringLiteral("Question Text"));
            EXPECT_EQ(sheet.text(4, 5), QStringLiteral("option C of 3"));
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(book.failure(), XlsxReader::Failure::Damaged);
        EXPECT_EQ(book.errorString(), c.refusal);
        EXPECT_EQ(sheet.rowCount(), 0);
    }
}

// A part that declares a document type, which no part may, or an encoding that is not read is refused
// as the damaged part it is then taken for, wherever the declaration stands. Latin-1 is read as it says.
TEST(XlsxReader, RefusesAPartDeclaringADocumentTypeOrAnEncodingNotRead)
{
    const QByteArray cells = R"(<c r="A1" t="inlineStr"><is><t>caf)"
                             "\xc3\xa9"
                             R"(</t></is></c><c r="B1" t="s"><v>0</v></c>)";
    const QByteArray sheet = sheetWithCells(cells);
    const QByteArray texts = "<sst><si><t>shared</t></si></sst>";
    const QByteArray latin1Sheet = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)"
        + sheetWithCells(QByteArray(cells).replace("\xc3\xa9", "\xe9"));
    const QByteArray windowsSheet = QByteArray(latin1Sheet).replace("ISO-8859-1", "windows-1252");
    const QByteArray entities = R"(<!DOCTYPE x [ <!ENTITY e "shared"> ]>)";
    const QString sheetDamaged = QStringLiteral("The worksheet \"One\" cannot be read: it is damaged.");
    const QString textsDamaged = QStringLiteral("The workbook cannot be read: its list of shared texts is damaged.");
    const struct
    {
        const char* name;
        QByteArray sheet, texts, workbook, rels;
        QString refusal; // of open() when it names the file (%1), else of readSheet(); "" when it is read
    } cases[] = {
        { "a sheet behind a small document type", entities + sheet, texts, kWorkbook, kRels, sheetDamaged },
        { "a sheet with a document type after its root", sheet + "<!DOCTYPE worksheet>", texts, kWorkbook, kRels,
            sheetDamaged },
        { "a sheet in windows-1252", windowsSheet, texts, kWorkbook, kRels, sheetDamaged },
        { "shared texts behind a document type", sheet, entities + texts, kWorkbook, kRels, textsDamaged },
        { "shared texts in windows-1252", sheet, R"(<?xml version="1.0" encoding="windows-1252"?>)" + texts, kWorkbook,
            kRels, textsDamaged },
        { "relationships behind a document type", sheet, texts, kWorkbook, entities + kRels, sheetDamaged },
        { "the workbook behind a document type", sheet, texts, entities + kWorkbook, kRels,
            QStringLiteral("'%1' is no workbook.") },
        { "a sheet in Latin-1", latin1Sheet, texts, kWorkbook, kRels, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = writeWorkbook(dir, c.sheet, c.texts, c.workbook, c.rels);
        XlsxReader book;
        if (c.refusal.contains(QLatin1String("%1"))) {
            EXPECT_FALSE(book.open(path));
            EXPECT_EQ(book.errorString(), c.refusal.arg(path));
            continue;
        }
        ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
        XlsxSheet read;
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(book.readSheet(0, read)) << book.errorString().toStdString();
            EXPECT_EQ(read.text(1, 1), QStringLiteral("café"));
            EXPECT_EQ(read.text(1, 2), QStringLiteral("shared"));
            continue;
        }
        EXPECT_FALSE(book.readSheet(0, read));
        EXPECT_EQ(book.failure(), XlsxReader::Failure::Damaged);
        EXPECT_EQ(book.errorString(), c.refusal);
    }
}

// The shared texts are read from the part the workbook's relationship names, wherever it lies, its
// name matched whatever case its letters are written in; from xl/sharedStrings.xml when no relationship
// names a list or the one named is not there. The list is missing only when neither is there.
TEST(XlsxReader, ReadsTheSharedTextsWhereTheWorkbookNamesThem)
{
    const struct
    {
        const char* name;
        QByteArray target; // "" for no relationship
        QString member; // the list's member, "" for none
        bool read;
    } cases[] = {
        { "xl/strings.xml", "strings.xml", QStringLiteral("xl/strings.xml"), true },
        { "xl/SharedStrings.xml", "SharedStrings.xml", QStringLiteral("xl/SharedStrings.xml"), true },
        { "an absolute /xl/shared/sst1.xml", "/xl/shared/sst1.xml", QStringLiteral("xl/shared/sst1.xml"), true },
        { "named in other letters' case", "STRINGS.xml", QStringLiteral("xl/Strings.XML"), true },
        { "by a way out of the folder and back", "./../xl/strings.xml", QStringLiteral("xl/strings.xml"), true },
        { "no relationship, the usual name", "", QStringLiteral("xl/sharedStrings.xml"), true },
        { "named but not there, the usual name there", "strings.xml", QStringLiteral("xl/sharedStrings.xml"), true },
        { "named but not there, nor the usual name", "strings.xml", QStringLiteral("xl/texts.xml"), false },
        { "no relationship, nor the usual name", "", QStringLiteral("xl/strings.xml"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        ASSERT_TRUE(testpkg::write(path, testpkg::sharedTextsNamed(5, c.target, c.member)));
        XlsxReader book;
        ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
        XlsxSheet sheet;
        if (!c.read) {
            EXPECT_FALSE(book.readSheet(0, sheet));
            EXPECT_EQ(book.errorString(),
                QStringLiteral("The workbook cannot be read: its list of shared texts is missing."));
            continue;
        }
        ASSERT_TRUE(book.readSheet(0, sheet)) << book.errorString().toStdString();
        EXPECT_EQ(sheet.text(1, 2), QStringLiteral("Question Text"));
        EXPECT_EQ(sheet.text(6, 6), QStringLiteral("option D of 5"));
    }
}

// The part a workbook names as its list of shared texts must be one, and hold every text its cells
// show: else the cells that show them would be stored empty.
TEST(XlsxReader, RefusesAListOfSharedTextsThatIsNoneOrHoldsTooFew)
{
    const QByteArray showingThree
        = sheetWithCells(R"(<c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c>)");
    const struct
    {
        const char* name;
        std::function<QString(const QTemporaryDir&)> write;
    } cases[] = {
        { "the workbook part named as the list",
            [](const QTemporaryDir& dir) {
                const QString path = dir.filePath(QStringLiteral("book.xlsx"));
                EXPECT_TRUE(testpkg::write(
                    path, testpkg::sharedTextsNamed(5, "workbook.xml", QStringLiteral("xl/sharedStrings.xml"))));
                return path;
            } },
        { "a sheet named as the list",
            [](const QTemporaryDir& dir) {
                const QString path = dir.filePath(QStringLiteral("book.xlsx"));
                EXPECT_TRUE(testpkg::write(path,
                    testpkg::sharedTextsNamed(5, "worksheets/sheet1.xml", QStringLiteral("xl/sharedStrings.xml"))));
                return path;
            } },
        { "a list of one text where the cells show three",
            [&](const QTemporaryDir& dir) {
                return writeWorkbook(dir, showingThree, "<sst><si><t>one</t></si></sst>");
            } },
        { "a list of no text", [&](const QTemporaryDir& dir) { return writeWorkbook(dir, showingThree, "<sst/>"); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = c.write(dir);
        XlsxReader book;
        ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
        XlsxSheet sheet;
        EXPECT_FALSE(book.readSheet(0, sheet));
        EXPECT_EQ(book.failure(), XlsxReader::Failure::Damaged);
        EXPECT_EQ(
            book.errorString(), QStringLiteral("The workbook cannot be read: its list of shared texts is damaged."));
        EXPECT_EQ(sheet.rowCount(), 0);
    }
}

// A sheet and its list of shared texts are read only in the encoding they are written in: Latin-1 and
// US-ASCII under each of their usual names, UTF-8 only while its bytes are.
TEST(XlsxReader, ReadsPartsOnlyInTheEncodingTheyAreWrittenIn)
{
    const QByteArray cells = R"(<c r="A1" t="inlineStr"><is><t>caf)"
                             "\xE9"
                             R"(</t></is></c><c r="B1" t="s"><v>0</v></c>)";
    const QByteArray texts = "<sst><si><t>na\xEFve</t></si></sst>";
    const auto declaring = [](const char* name, const QByteArray& part) {
        return R"(<?xml version="1.0" encoding=")" + QByteArray(name) + R"("?>)" + part;
    };
    const auto utf8 = [](QByteArray part) { return part.replace("\xE9", "\xC3\xA9").replace("\xEF", "\xC3\xAF"); };
    const auto ascii = [](QByteArray part) { return part.replace("\xE9", "e").replace("\xEF", "i"); };
    const QString sheetDamaged = QStringLiteral("The worksheet \"One\" cannot be read: it is damaged.");
    const QString textsDamaged = QStringLiteral("The workbook cannot be read: its list of shared texts is damaged.");
    struct Case
    {
        std::string name;
        QByteArray sheet, texts;
        QString refusal; // "" when it is read
        const char* first = "caf\xC3\xA9"; // A1 and B1 as read
        const char* second = "na\xC3\xAFve";
    };
    std::vector<Case> cases;
    for (const char* name : { "latin-1", "ISO8859-1", "l1", "IBM819", "CP819", "csISOLatin1", "iso-ir-100" })
        cases.push_back(
            { std::string("declared ") + name, declaring(name, sheetWithCells(cells)), declaring(name, texts), {} });
    for (const char* name : { "US-ASCII", "ASCII", "ANSI_X3.4-1968", "us", "ISO646-US" })
        cases.push_back({ std::string("ASCII declared ") + name, declaring(name, sheetWithCells(ascii(cells))),
            declaring(name, ascii(texts)), {}, "cafe", "naive" });
    cases.push_back({ "a sheet declared US-ASCII holding a byte above it", declaring("US-ASCII", sheetWithCells(cells)),
        utf8(texts), sheetDamaged });
    cases.push_back(
        { "a sheet ending within a character", sheetWithCells(utf8(cells)) + "\n\xC3", utf8(texts), sheetDamaged });
    cases.push_back({ "shared texts declared US-ASCII holding a byte above it", sheetWithCells(utf8(cells)),
        declaring("US-ASCII", texts), textsDamaged });
    cases.push_back({ "shared texts ending within a character", sheetWithCells(utf8(cells)), utf8(texts) + "\n\xE2\x98",
        textsDamaged });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        XlsxReader book;
        ASSERT_TRUE(book.open(writeWorkbook(dir, c.sheet, c.texts))) << book.errorString().toStdString();
        XlsxSheet read;
        if (!c.refusal.isEmpty()) {
            EXPECT_FALSE(book.readSheet(0, read));
            EXPECT_EQ(book.failure(), XlsxReader::Failure::Damaged);
            EXPECT_EQ(book.errorString(), c.refusal);
            continue;
        }
        ASSERT_TRUE(book.readSheet(0, read)) << book.errorString().toStdString();
        EXPECT_EQ(read.text(1, 1), QString::fromUtf8(c.first));
        EXPECT_EQ(read.text(1, 2), QString::fromUtf8(c.second));
    }
}

// A sheet that shows shared texts in a workbook without a list of them is refused as well.
TEST(XlsxReader, RefusesASheetShowingSharedTextsOfAMissingList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    QList<testpkg::Member> members = testpkg::sharedAnswerWorkbook(5, false);
    members.removeLast();
    ASSERT_TRUE(testpkg::write(path, members));
    XlsxReader book;
    ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
    XlsxSheet sheet;
    EXPECT_FALSE(book.readSheet(0, sheet));
    EXPECT_EQ(book.failure(), XlsxReader::Failure::Damaged);
    EXPECT_EQ(book.errorString(), QStringLiteral("The workbook cannot be read: its list of shared texts is missing."));
}

} // namespace

namespace {

// A cell holds at most what the programs that write workbooks put in one: 32,767 characters, in a
// cell of its own or in a shared text. A longer one is refused naming the first cell (by row, then
// column) that shows it.
struct CellLengthCase
{
    const char* name;
    QByteArray cells; // of sheet row 2 onwards, after the row of column names
    QByteArray shared; // the shared texts, "" for none
    const char* refusal; // "" when the sheet is read
};

void PrintTo(const CellLengthCase& c, std::ostream* os)
{
    *os << c.name;
}

class XlsxCellLength : public ::testing::TestWithParam<CellLengthCase>
{
};

QByteArray chars(int n)
{
    return QByteArray(n, 'w');
}

QByteArray sharedList(const QList<QByteArray>& texts)
{
    QByteArray out = "<sst>";
    for (const QByteArray& t : texts)
        out += "<si><t>" + t + "</t></si>";
    return out + "</sst>";
}

TEST_P(XlsxCellLength, ReadsCellsUpToTheLengthACellHoldsAndRefusesLongerOnes)
{
    const CellLengthCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = writeWorkbook(dir,
        "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Question Text</t></is></c></row>"
            + c.cells + "</sheetData></worksheet>",
        c.shared);
    XlsxReader book;
    ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
    XlsxSheet sheet;
    const bool read = book.readSheet(0, sheet);
    if (*c.refusal == 0) {
        ASSERT_TRUE(read) << book.errorString().toStdString();
        int longest = 0;
        for (int r = 2; r <= sheet.rowCount(); ++r)
            for (int col = 1; col <= sheet.columnCount(); ++col)
                longest = std::max(longest, int(sheet.text(r, col).size()));
        EXPECT_EQ(longest, 32767);
    } else {
        EXPECT_FALSE(read);
        EXPECT_EQ(book.failure(), XlsxReader::Failure::TooLarge);
        EXPECT_EQ(book.errorString().toStdString(), std::string(c.refusal));
        EXPECT_EQ(sheet.rowCount(), 0);
    }
}

// The cells of `rows` rows from sheet row 2, each showing shared text 0 in column B.
QByteArray sharedInRows(int rows)
{
    QByteArray out;
    for (int r = 2; r < rows + 2; ++r)
        out += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"B" + QByteArray::number(r)
            + "\" t=\"s\"><v>0</v></c></row>";
    return out;
}

#define QL_TOO_LONG(cell)                                                                                              \
    "The worksheet \"One\" cannot be imported: its cell " cell " holds more than 32,767 characters, more than a "      \
    "cell of a workbook can hold."
INSTANTIATE_TEST_SUITE_P(Cells, XlsxCellLength,
    ::testing::Values(
        CellLengthCase { "InlineAtTheLength",
            R"(<row r="2"><c r="B2" t="inlineStr"><is><t>)" + chars(32767) + "</t></is></c></row>", {}, "" },
        CellLengthCase { "InlinePastIt",
            R"(<row r="2"><c r="B2" t="inlineStr"><is><r><t>)" + chars(32000) + "</t></r><r><t>" + chars(768)
                + "</t></r></is></c></row>",
            {}, QL_TOO_LONG("B2") },
        CellLengthCase { "NumberPastIt", R"(<row r="3"><c r="C3"><v>)" + QByteArray(32768, '7') + "</v></c></row>", {},
            QL_TOO_LONG("C3") },
        CellLengthCase { "FormulaTextPastIt",
            R"(<row r="4"><c r="AB4" t="str"><f>A1</f><v>)" + chars(32768) + "</v></c></row>", {}, QL_TOO_LONG("AB4") },
        CellLengthCase { "SharedAtTheLength", sharedInRows(3), sharedList({ chars(32767) }), "" },
        // The first cell that shows the text is named, whatever order the rows come in.
        CellLengthCase { "SharedPastIt",
            R"(<row r="9"><c r="A9" t="s"><v>1</v></c><c r="D9" t="s"><v>0</v></c></row>)"
            R"(<row r="7"><c r="E7" t="s"><v>1</v></c><c r="C7" t="s"><v>0</v></c></row>)",
            sharedList({ chars(32768), "short" }), QL_TOO_LONG("C7") },
        // A shared text of 4 MiB shown as the question of 5,000 rows, as a hostile file has it.
        CellLengthCase {
            "SharedOf4MiBIn5000Rows", sharedInRows(5000), sharedList({ chars(4 * 1024 * 1024) }), QL_TOO_LONG("B2") }),
    [](const ::testing::TestParamInfo<CellLengthCase>& info) { return std::string(info.param.name); });
#undef QL_TOO_LONG

// The rows a refusal for size says the reader takes: a sheet of that many rows like the first ones is
// read, and one of a hundredth more is refused. Each file's rows are alike in size; the figure is
// read back from the message.
struct FitCase
{
    const char* name;
    // The members of a workbook of `rows` rows (the row of column names counted).
    std::function<QList<testpkg::Member>(qint64 rows)> make;
    qint64 rows; // the file refused
    const char* refusal; // what the message starts with
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class XlsxRowsThatFit : public ::testing::TestWithParam<FitCase>
{
};

// Reads the sheet; "" when it is read, else the reader's message.
std::string readBack(const QString& path)
{
    XlsxReader book;
    if (!book.open(path))
        return book.errorString().toStdString();
    XlsxSheet sheet;
    return book.readSheet(0, sheet) ? std::string() : book.errorString().toStdString();
}

TEST_P(XlsxRowsThatFit, TheRowsTheRefusalNamesAreRead)
{
    const FitCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xlsx"));
    ASSERT_TRUE(testpkg::write(path, c.make(c.rows)));
    const QString refusal = QString::fromStdString(readBack(path));
    ASSERT_TRUE(refusal.startsWith(QLatin1String(c.refusal))) << refusal.toStdString();
    static const QRegularExpression figure(QStringLiteral(
        " The program takes about ([0-9,]+) rows like its first ones from one worksheet: split the rows into several "
        "worksheets or workbooks of no more rows than that, each with the row of column names at its top, and import "
        "them one after another.$"));
    const QRegularExpressionMatch m = figure.match(refusal);
    ASSERT_TRUE(m.hasMatch()) << refusal.toStdString();
    const qint64 fit = m.captured(1).remove(QLatin1Char(',')).toLongLong();
    ASSERT_GT(fit, 1);
    ASSERT_LT(fit, c.rows);

    const QString smaller = dir.filePath(QStringLiteral("fits.xlsx"));
    ASSERT_TRUE(testpkg::write(smaller, c.make(fit)));
    EXPECT_EQ(readBack(smaller), "") << fit << " rows";
    const QString larger = dir.filePath(QStringLiteral("more.xlsx"));
    ASSERT_TRUE(testpkg::write(larger, c.make(fit + fit / 100)));
    EXPECT_NE(readBack(larger), "") << fit + fit / 100 << " rows";
}

// Rows whose second cell shows a shared text of its own, of `length` characters.
QList<testpkg::Member> ownSharedTexts(qint64 rows, int length)
{
    QList<testpkg::Member> m = testpkg::workbookParts(1);
    m << testpkg::Member { QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet><sheetData>",
        [](qint64 i) {
            const QByteArray r = QByteArray::number(i + 1);
            return "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c><c r=\"B" + r + "\" t=\"s\"><v>"
                + QByteArray::number(i) + "</v></c></row>";
        },
        rows, "</sheetData></worksheet>" };
    m << testpkg::Member { QStringLiteral("xl/sharedStrings.xml"), "<sst>",
        [length](qint64 i) {
            const QByteArray number = QByteArray::number(i);
            return "<si><t>" + number + QByteArray(length - number.size(), 's') + "</t></si>";
        },
        rows, "</sst>" };
    return m;
}

// Rows whose second cell shows the one shared text, of `length` characters.
QList<testpkg::Member> oneSharedText(qint64 rows, int length)
{
    QList<testpkg::Member> m = testpkg::workbookParts(1);
    m << testpkg::Member { QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet><sheetData>",
        [](qint64 i) {
            const QByteArray r = QByteArray::number(i + 1);
            return "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c><c r=\"B" + r
                + "\" t=\"s\"><v>0</v></c></row>";
        },
        rows, "</sheetData></worksheet>" };
    m << testpkg::fixed(
        QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>" + QByteArray(length, 'o') + "</t></si></sst>");
    return m;
}

INSTANTIATE_TEST_SUITE_P(Sheets, XlsxRowsThatFit,
    ::testing::Values(FitCase { "OrdinaryQuestionsPastTheSheetsSize",
                          [](qint64 rows) {
                              QList<testpkg::Member> m = testpkg::workbookParts(1);
                              m << testpkg::questionSheet(rows - 1);
                              return m;
                          },
                          55001, "The workbook is too large: the worksheet \"Sheet1\" takes more than 32 MB." },
        // Elements named with a prefix, as some programs write them.
        FitCase { "PrefixedRowsPastTheSheetsSize",
            [](qint64 rows) {
                QList<testpkg::Member> m = testpkg::workbookParts(1);
                m << testpkg::Member { QStringLiteral("xl/worksheets/sheet1.xml"),
                    R"(<x:worksheet xmlns:x="x"><x:sheetData>)",
                    [](qint64 i) {
                        const QByteArray r = QByteArray::number(i + 1);
                        QByteArray cells;
                        for (char col = 'A'; col <= 'H'; ++col)
                            cells += "<x:c r=\"" + QByteArray(1, col) + r + "\" t=\"inlineStr\"><x:is><x:t>row " + r
                                + " column " + QByteArray(1, col) + ", some ordinary text</x:t></x:is></x:c>";
                        return "<x:row r=\"" + r + "\">" + cells + "</x:row>";
                    },
                    rows, "</x:sheetData></x:worksheet>" };
                return m;
            },
            65000, "The workbook is too large: the worksheet \"Sheet1\" takes more than 32 MB." },
        FitCase { "OwnSharedTextsPastTheListsSize", [](qint64 rows) { return ownSharedTexts(rows, 2000); }, 20000,
            "The workbook is too large: its list of shared texts takes more than 32 MB." },
        // The rows are counted in what the parts say once decoded, not in their bytes.
        FitCase { "OrdinaryQuestionsInUtf16PastTheSheetsSize",
            [](qint64 rows) {
                QList<testpkg::Member> m = testpkg::workbookParts(1);
                m << testpkg::inUtf16(testpkg::questionSheet(rows - 1));
                return m;
            },
            40001, "The workbook is too large: the worksheet \"Sheet1\" takes more than 32 MB." },
        FitCase { "OwnSharedTextsInUtf16PastTheListsSize",
            [](qint64 rows) {
                QList<testpkg::Member> m = ownSharedTexts(rows, 2000);
                m.last() = testpkg::inUtf16(m.last());
                return m;
            },
            10000, "The workbook is too large: its list of shared texts takes more than 32 MB." },
        // A text shared by every row counts once for each: the file is small, what it would store is not.
        FitCase { "OneSharedTextInEveryRowPastTheTexts", [](qint64 rows) { return oneSharedText(rows, 30000); }, 5001,
            "The workbook is too large: the texts of the worksheet \"Sheet1\" come to more than 64 MB, a text that "
            "several cells show counted once for each of them." }),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

} // namespace
