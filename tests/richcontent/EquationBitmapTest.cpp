/*
 * Checks that BMPconvert::EncodeBitmap turns a QImage into a BMP whose header fields, row padding
 * and pixels match each requested depth, reading the bytes back field by field and through Qt's
 * own BMP loader. A parameterised suite covers several depths and widths, and one fixed case
 * checks exact pixel bytes. Two file tests check that SaveAsBitmap truncates an existing file and
 * reports an unwritable path through one dialog.
 */
#include "richcontent/BMPconvert.h"

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include <QFile>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

quint32 u32At(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

quint16 u16At(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

// White with a black diagonal, a black last column and, for the colour depths, a red and a blue
// pixel, so that both ends of each row, the row order and the colour table all show.
QImage drawn(int width, int height, bool colours)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int i = 0; i < qMin(width, height); ++i)
        picture.setPixel(i, i, qRgb(0, 0, 0));
    for (int y = 0; y < height; ++y)
        picture.setPixel(width - 1, y, qRgb(0, 0, 0));
    if (colours) {
        picture.setPixel(1, 0, qRgb(255, 0, 0));
        picture.setPixel(2, height - 1, qRgb(0, 0, 255));
    }
    return picture;
}

// One expected layout: depth is passed to EncodeBitmap, bits is the bits per pixel it should pick,
// rowSize the padded bytes per row, offset where pixels start. For {1, 33, 2, 1, 8, 62}, 33
// one-bit pixels need 5 bytes, padded to 8, and 62 is 14 + 40 header bytes plus two 4-byte palette
// entries.
struct BitmapCase
{
    int depth;
    int width;
    int height;
    int bits;
    quint32 rowSize;
    quint32 offset;
};

class BitmapLayout : public ::testing::TestWithParam<BitmapCase>
{
};

TEST_P(BitmapLayout, HeadersRowsAndPixelsReadBack)
{
    const BitmapCase c = GetParam();
    const QImage picture = drawn(c.width, c.height, c.bits > 1);
    const QByteArray bytes = BMPconvert::EncodeBitmap(picture, c.depth);

    // The file is the offset plus the padded rows: 62 + 8 × 2 = 78 in the first case.
    const quint32 imageSize = c.rowSize * quint32(c.height);
    ASSERT_EQ(quint32(bytes.size()), c.offset + imageSize);
    EXPECT_EQ(u16At(bytes, 0), 19778);
    EXPECT_EQ(u32At(bytes, 2), quint32(bytes.size()));
    EXPECT_EQ(u32At(bytes, 6), 0u);
    EXPECT_EQ(u32At(bytes, 10), c.offset);
    EXPECT_EQ(u32At(bytes, 14), 40u);
    EXPECT_EQ(u32At(bytes, 18), quint32(c.width));
    EXPECT_EQ(u32At(bytes, 22), quint32(c.height));
    EXPECT_EQ(u16At(bytes, 26), 1);
    EXPECT_EQ(u16At(bytes, 28), c.bits);
    EXPECT_EQ(u32At(bytes, 30), 0u);
    EXPECT_EQ(u32At(bytes, 34), imageSize);
    for (int field = 38; field < 54; field += 4)
        EXPECT_EQ(u32At(bytes, field), 0u) << "field at " << field;

    QImage back;
    ASSERT_TRUE(back.loadFromData(bytes, "BMP"));
    ASSERT_EQ(back.size(), picture.size());
    // Masking drops the alpha byte, so only colour is compared.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            EXPECT_EQ(back.pixel(x, y) & 0xFFFFFF, picture.pixel(x, y) & 0xFFFFFF) << x << "," << y;
}

// Depths 1, 2 and 3 give one bit per pixel, 4 and 16 give four, 8 and 256 give eight; {8, 5, 3, 8,
// 8, 1078} has 5 bytes per row padded to 8, and 1078 = 54 + 256 × 4.
INSTANTIATE_TEST_SUITE_P(Depths, BitmapLayout,
    ::testing::Values(BitmapCase { 1, 33, 2, 1, 8, 62 }, BitmapCase { 2, 33, 2, 1, 8, 62 },
        BitmapCase { 4, 8, 3, 4, 4, 118 }, BitmapCase { 16, 9, 3, 4, 8, 118 }, BitmapCase { 8, 5, 3, 8, 8, 1078 },
        BitmapCase { 256, 8, 2, 8, 8, 1078 }, BitmapCase { 3, 8, 2, 1, 4, 62 }));

TEST(BitmapLayout, ThirtyThreeByTwoAtOneBitIsSeventyEightBytes)
{
    const QByteArray bytes = BMPconvert::EncodeBitmap(drawn(33, 2, false), 1);
    EXPECT_EQ(bytes.size(), 78);
    // Bottom row first: pixel (1,1) and the last column are black (index 0), the rest white;
    // the row is padded with zero bits.
    EXPECT_EQ(uchar(bytes[62]), 0xBF);
    // Byte 66 holds only pixel 32, black, in its top bit; byte 67 is pure padding.
    EXPECT_EQ(uchar(bytes[66]), 0x00);
    EXPECT_EQ(uchar(bytes[67]), 0x00);
}

class BitmapFile : public ProgramTest
{
};

TEST_F(BitmapFile, ReplacesAnExistingFile)
{
    ScriptedDialogs boxes;
    const QString path = folder->file(QStringLiteral("formula.bmp"));
    {
        // A 5000-byte file already at the path shows whether the save truncates it: the result
        // must be exactly 78 bytes.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }
    ASSERT_TRUE(BMPconvert::SaveAsBitmap(drawn(33, 2, false), path, 1));
    EXPECT_EQ(QFile(path).size(), 78);
    QImage back(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixel(1, 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(BitmapFile, AnUnwritablePathIsReported)
{
    ScriptedDialogs boxes;
    // The folders in this path do not exist, so the save returns false and shows one dialog.
    EXPECT_FALSE(
        BMPconvert::SaveAsBitmap(drawn(4, 4, false), folder->file(QStringLiteral("no/such/folder/formula.bmp")), 1));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().style, 64);
}

} // namespace
