/*
 * Writes an image as an uncompressed bitmap of 1, 4 or 8 bits per pixel. BitsPerPixel maps the
 * requested depth. EncodeBitmap reduces the picture to a colour table and packs in memory a
 * 14-byte file header, a 40-byte info header, the table and the rows. SaveAsBitmap writes those
 * bytes through QSaveFile, so a failed write leaves any existing file as it was. It reports the
 * failure in an alert and returns false.
 */
#include "richcontent/BMPconvert.h"

#include "core/Alert.h"
#include "core/Globals.h"

#include <QImage>
#include <QSaveFile>
#include <QtEndian>

namespace BMPconvert {

namespace {

void putU16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putU32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// The sixteen colours a 4-bit picture is reduced to, in their usual order.
QList<QRgb> standardSixteen()
{
    return { qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(0, 128, 0), qRgb(128, 128, 0), qRgb(0, 0, 128), qRgb(128, 0, 128),
        qRgb(0, 128, 128), qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(255, 0, 0), qRgb(0, 255, 0),
        qRgb(255, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255) };
}

} // namespace

// Depth may be given as bits or as a colour count: 4 or 16 gives 4, and 8 or 256 gives 8. Any
// other value, 24 included, falls to 1.
int BitsPerPixel(int depth)
{
    switch (depth) {
    case 4:
    case 16:
        return 4;
    case 8:
    case 256:
        return 8;
    default:
        return 1;
    }
}

QByteArray EncodeBitmap(const QImage& picture, int depth)
{
    const int bits = BitsPerPixel(depth);
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const int width = source.width();
    const int height = source.height();
    // Rows pad to a multiple of four bytes: width 10 at 4 bits is 40 bits, and (40+31)/32*4 gives
    // 8 bytes. The 64-bit product keeps very wide pictures from overflowing int.
    const quint32 rowSize = quint32((qint64(width) * bits + 31) / 32 * 4);
    const quint32 imageSize = rowSize * quint32(height);
    const int paletteEntries = 1 << bits;
    // Four bytes per table entry follow the 40-byte info header: 1078 bytes in all at 8 bits.
    const quint32 headerAndPalette = 40 + quint32(paletteEntries) * 4;

    // Every pixel as an index into the table.
    QImage indexed;
    QList<QRgb> table;
    if (bits == 1) {
        table = { qRgb(0, 0, 0), qRgb(255, 255, 255) };
        indexed = source.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    } else if (bits == 4) {
        table = standardSixteen();
        indexed = source.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    } else {
        // At 8 bits Qt picks the table from the picture and may return fewer than 256 colours. The
        // loop below pads it with black so the file holds exactly the declared count.
        indexed = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        table = indexed.colorTable();
    }
    while (table.size() < paletteEntries)
        table.append(qRgb(0, 0, 0));

    QByteArray out;
    out.reserve(int(14 + headerAndPalette + imageSize));
    out.append("BM", 2);
    putU32(out, 14 + headerAndPalette + imageSize);
    putU16(out, 0);
    putU16(out, 0);
    // Pixel data begins after the file header, the info header and the table.
    putU32(out, 14 + headerAndPalette);

    putU32(out, 40);
    putU32(out, quint32(width));
    // A positive height means bottom-up rows, which is why the row loop below runs from the last
    // scan line up.
    putU32(out, quint32(height));
    putU16(out, 1);
    putU16(out, quint16(bits));
    // Compression 0 is uncompressed. The four zero fields after the size are the resolutions and
    // the colour counts.
    putU32(out, 0);
    putU32(out, imageSize);
    for (int i = 0; i < 4; ++i)
        putU32(out, 0);
    for (int i = 0; i < paletteEntries; ++i) {
        const QRgb colour = table.at(i);
        // Table entries are written as blue, green, red, then a reserved zero byte.
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
        out.append(char(0));
    }

    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(int(rowSize), '\0');
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            // At 4 bits an even x fills the high nibble. At 1 bit x=0 is the 0x80 bit of the first
            // byte. Only set bits are ORed in, since each row starts zeroed.
            const uchar index = line[x];
            if (bits == 8)
                row[x] = char(index);
            else if (bits == 4)
                row[x / 2] = char(uchar(row[x / 2]) | (x % 2 == 0 ? index << 4 : index));
            else if (index)
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

bool SaveAsBitmap(const QImage& picture, const QString& path, int depth)
{
    const QByteArray bytes = EncodeBitmap(picture, depth);
    QSaveFile file(path);
    QString why;
    if (!file.open(QIODevice::WriteOnly))
        why = file.errorString();
    else if (file.write(bytes) != bytes.size())
        why = file.errorString();
    else if (!file.commit())
        why = file.errorString();
    else
        return true;
    // The alert text opens with 75, followed by the file's own reason.
    modMainModule::ShowAlert(QString(), -1, QStringLiteral("75 ") + why, 64, modMainModule::ActiveFormTitle);
    return false;
}

} // namespace BMPconvert
