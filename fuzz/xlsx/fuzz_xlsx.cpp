// The .xlsx reader: any file opens or is refused without a crash and in bounded time.
//
// Input: a first byte that chooses how the rest is taken. Odd: the rest is the file itself (the
// package layer). Even: the rest is the package's XML members separated by NUL bytes, in the order
// of kMembers, packed here into a valid package so that the XML reading is what gets exercised.

#include "FuzzSupport.h"

#include "platform/XlsxReader.h"

#include <QList>
#include <zip.h>

namespace {

const char* const kMembers[] = { "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
    "xl/styles.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml" };

QString packMembers(const QByteArray& input)
{
    const QString path = fuzz::scratchFolder() + QStringLiteral("/members.xlsx");
    QFile::remove(path);
    int err = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!archive)
        std::abort();
    const QList<QByteArray> parts = input.split('\0');
    for (int i = 0; i < int(std::size(kMembers)) && i < parts.size(); ++i) {
        // The source copies nothing: the data must outlive zip_close.
        zip_source_t* source = zip_source_buffer(archive, parts.at(i).constData(), zip_uint64_t(parts.at(i).size()), 0);
        if (!source || zip_file_add(archive, kMembers[i], source, ZIP_FL_OVERWRITE) < 0)
            std::abort();
        zip_set_file_compression(archive, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0)
        std::abort();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QString path
        = (data[0] & 1) ? fuzz::writeScratchFile(QStringLiteral("raw.xlsx"), data + 1, size - 1) : packMembers(rest);

    platform::XlsxReader book;
    if (!book.open(path))
        return 0;
    (void)book.sheetNames();
    for (int s = 0; s < book.sheetCount(); ++s) {
        // The cells near the top left, as an importer reads a header and its first rows.
        for (int r = 1; r <= qMin(book.rowCount(s), 20); ++r)
            for (int c = 1; c <= qMin(book.columnCount(s), 20); ++c) {
                (void)book.text(s, r, c);
                (void)book.isBold(s, r, c);
            }
    }
    return 0;
}
