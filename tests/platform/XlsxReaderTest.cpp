#include "platform/XlsxReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

using platform::XlsxReader;

const char* const kWorkbook
    = R"(<workbook xmlns:r="r"><sheets><sheet name="One" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char* const kRels = R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";

// A workbook of one sheet with the given sheet and shared-string members.
QString writeWorkbook(const QTemporaryDir& dir, const QByteArray& sheet, const QByteArray& sharedStrings = {})
{
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    int err = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(archive, nullptr);
    const QList<QPair<const char*, QByteArray>> members
        = { { "xl/workbook.xml", kWorkbook }, { "xl/_rels/workbook.xml.rels", kRels },
              { "xl/worksheets/sheet1.xml", sheet }, { "xl/sharedStrings.xml", sharedStrings } };
    for (const auto& [name, data] : members) {
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        EXPECT_GE(zip_file_add(archive, name, source, ZIP_FL_OVERWRITE), 0);
    }
    EXPECT_EQ(zip_close(archive), 0);
    return path;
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
        AddressCase { "XFE1", false }, AddressCase { "A1048577", false }, AddressCase { "A0", false },
        AddressCase { "12", false }, AddressCase { "A", false }, AddressCase { "", false },
        // Letters enough to overflow the column number if it were summed unchecked.
        AddressCase { "ZZZZZZZZZZZZZZZZZZZZ1", false },
        // Letters of other scripts are no column letters.
        AddressCase { "\xC3\x89"
                      "1",
            false },
        AddressCase { "\xCE\xA9"
                      "3",
            false }));

TEST(XlsxReader, SkipsCellsWithAddressesOutsideTheSheet)
{
    QTemporaryDir dir;
    const QString path = writeWorkbook(dir,
        sheetWithCells(R"(<c r="B2" t="inlineStr"><is><t>kept</t></is></c>)"
                       R"(<c r="ZZZZZZZZZZZZZZZZ9" t="inlineStr"><is><t>x</t></is></c>)"
                       R"(<c r="A99999999" t="inlineStr"><is><t>y</t></is></c>)"));
    XlsxReader book;
    ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
    EXPECT_EQ(book.text(0, 2, 2), QStringLiteral("kept"));
    EXPECT_EQ(book.rowCount(0), 2);
    EXPECT_EQ(book.columnCount(0), 2);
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
    EXPECT_EQ(book.text(0, 1, 1), QStringLiteral("Answer "));
    EXPECT_EQ(book.text(0, 1, 2), QStringLiteral("tail"));
}

TEST(XlsxReader, RefusesAPackageThatStatesGigabytesForAFewBytes)
{
    // Only the stated sizes are changed (in the member's header and in the directory): the reader
    // must read what is there and refuse the file, not ask for the gigabytes stated.
    QTemporaryDir dir;
    const QString path = writeWorkbook(dir, sheetWithCells(R"(<c r="A1"><v>1</v></c>)"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const quint32 stated = 0xFFFFFFF0u;
    for (qsizetype at = bytes.indexOf("PK\x03\x04"); at >= 0; at = bytes.indexOf("PK\x03\x04", at + 4))
        qToLittleEndian(stated, bytes.data() + at + 22);
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4))
        qToLittleEndian(stated, bytes.data() + at + 24);
    file.seek(0);
    file.write(bytes);
    file.close();

    XlsxReader book;
    EXPECT_FALSE(book.open(path));
    EXPECT_FALSE(book.errorString().isEmpty());
}

} // namespace
