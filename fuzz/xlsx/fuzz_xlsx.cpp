// The .xlsx reader: any file opens or is refused without a crash and in bounded time.
//
// Input: a first byte that chooses how the rest is taken. Odd: the rest is the file itself (the
// package layer). Even: the rest is the package's XML members separated by NUL bytes, in the order
// of kMembers, packed here into a valid package so that the XML reading is what gets exercised.

#include "FuzzSupport.h"

#include "platform/XlsxReader.h"

#include <QList>

namespace {

const QList<const char*> kMembers = { "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
    "xl/styles.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml" };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::packageInput(data, size, kMembers, QStringLiteral("xlsx"));
    if (path.isEmpty())
        return 0;

    platform::XlsxReader book;
    if (!book.open(path))
        return 0;
    for (const QString& name : book.sheetNames())
        (void)book.sheetIndex(name);
    for (int s = 0; s < book.sheetCount(); ++s) {
        platform::XlsxSheet sheet;
        if (!book.readSheet(s, sheet))
            continue;
        // The cells near the top left, as an importer reads a header and its first rows.
        for (int r = 1; r <= qMin(sheet.rowCount(), 20); ++r)
            for (int c = 1; c <= qMin(sheet.columnCount(), 20); ++c) {
                (void)sheet.text(r, c);
                (void)sheet.isBold(r, c);
                (void)sheet.value(r, c);
            }
    }
    return 0;
}
