/*
 * Tests the GIF writer by writing frames into a temporary folder and reading them back through
 * Qt's image reader, which checks the size, frame count, delay, looping, colours and transparency.
 * Failing calls must report an error, leave no new file behind and keep any earlier file. The
 * helpers make flat or many-coloured ARGB32 images and compare pixels per channel within a
 * tolerance. A last test walks the skin generator's tab-separated table and checks that each
 * listed picture is staged, loads and has its listed size.
 */
#include "platform/GifWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QImage filled(int w, int h, const QColor& colour)
{
    // ARGB32 keeps an alpha channel, so filling with Qt::transparent really gives transparent
    // pixels.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Far more than 256 colours, so the writer has to build a palette.
QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(10, 40, 200));
    g.setColorAt(0.5, QColor(240, 180, 20));
    g.setColorAt(1, QColor(30, 200, 90));
    p.fillRect(image.rect(), g);
    return image;
}

// Each channel within the tolerance.
::testing::AssertionResult near(QRgb actual, QRgb expected, int tolerance)
{
    // Only red, green and blue are compared, and alpha is ignored. With a tolerance of 16, a
    // channel of 200 passes anywhere from 184 to 216.
    if (std::abs(qRed(actual) - qRed(expected)) <= tolerance && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << qPrintable(QColor(actual).name()) << ", expected "
                                         << qPrintable(QColor(expected).name()) << " within " << tolerance;
}

// The caller's reader is reused so it can query format, size and counts first. Reading then uses
// up the frames, stopping at the first read that fails.
QList<QImage> readAll(const QString& path, QImageReader& reader)
{
    reader.setFileName(path);
    QList<QImage> frames;
    QImage frame;
    while (reader.read(&frame))
        frames.append(frame);
    return frames;
}

} // namespace

TEST(GifWriter, TwoFramesReadBackWithSizeCountDelayLoopAndColours)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anim.gif"));
    QImage second = filled(40, 30, QColor(20, 160, 60));
    second.setPixelColor(5, 5, QColor(250, 250, 250));
    QString error;
    ASSERT_TRUE(platform::writeGif(path, { filled(40, 30, QColor(200, 30, 40)), second }, 7, &error))
        << qPrintable(error);

    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("gif"));
    EXPECT_EQ(reader.size(), QSize(40, 30));
    EXPECT_EQ(reader.imageCount(), 2);
    // In Qt's image reader, -1 means the animation repeats without end.
    EXPECT_EQ(reader.loopCount(), -1); // endless
    const QList<QImage> frames = readAll(path, reader);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_TRUE(near(frames[0].pixel(20, 15), qRgb(200, 30, 40), 0));
    EXPECT_TRUE(near(frames[1].pixel(20, 15), qRgb(20, 160, 60), 0));
    EXPECT_TRUE(near(frames[1].pixel(5, 5), qRgb(250, 250, 250), 0));

    // A fresh reader is needed because the first one has already read every frame. After frame
    // one, nextImageDelay gives the wait before the next frame. The 7 passed to writeGif reads
    // back as 70 ms, so the delay counts hundredths of a second.
    QImageReader delays(path);
    delays.read();
    EXPECT_EQ(delays.nextImageDelay(), 70);
}

TEST(GifWriter, ManyColoursAreReducedToANearPalette)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gradient.gif"));
    const QImage source = gradient(300, 200);
    QString error;
    ASSERT_TRUE(platform::writeGif(path, { source }, 0, &error)) << qPrintable(error);

    const QImage back(path);
    ASSERT_EQ(back.size(), source.size());
    EXPECT_EQ(QImageReader(path).imageCount(), 1);
    // Corners, centre and two off-axis points cover all three gradient stops. The tolerance of 16
    // allows for colours moved onto the nearest palette entry.
    for (const QPoint at : { QPoint(0, 0), QPoint(150, 100), QPoint(299, 199), QPoint(60, 170), QPoint(250, 20) })
        EXPECT_TRUE(near(back.pixel(at), source.pixel(at), 16)) << at.x() << "," << at.y();
}

TEST(GifWriter, TransparentPixelsStayTransparent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("badge.gif"));
    // A fully transparent flat image and a gradient that needs a built palette must both keep a
    // transparent index beside the opaque colours.
    for (const QImage& source : { filled(16, 16, Qt::transparent), gradient(64, 64) }) {
        QImage image = source;
        for (int x = 0; x < 8; ++x)
            image.setPixelColor(x, 0, Qt::transparent);
        image.setPixelColor(10, 10, QColor(0, 90, 255));
        QString error;
        ASSERT_TRUE(platform::writeGif(path, { image }, 0, &error)) << qPrintable(error);

        // GIF frames come back indexed, so converting to ARGB32 makes qAlpha read a real alpha
        // value.
        const QImage back = QImage(path).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(back.pixel(3, 0)), 0);
        EXPECT_EQ(qAlpha(back.pixel(10, 10)), 255);
        EXPECT_TRUE(near(back.pixel(10, 10), qRgb(0, 90, 255), 16));
    }
}

// Every case must return false, fill in the error text and leave no file at its path.
TEST(GifWriter, RefusesBadInputAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/x.gif"));
    const struct
    {
        const char* what;
        QString path;
        QList<QImage> frames;
        int delay;
    } cases[] = {
        { "no frames", dir.filePath(QStringLiteral("a.gif")), {}, 0 },
        { "a null frame", dir.filePath(QStringLiteral("b.gif")), { filled(4, 4, Qt::red), QImage() }, 5 },
        { "a negative delay", dir.filePath(QStringLiteral("c.gif")), { filled(4, 4, Qt::red) }, -1 },
        { "an unwritable place", missingFolder, { filled(4, 4, Qt::red) }, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(platform::writeGif(c.path, c.frames, c.delay, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(c.path));
    }
}

// The second call fails on its null frame, and the first file's blue pixels must still be there
// afterwards.
TEST(GifWriter, AFailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.gif"));
    ASSERT_TRUE(platform::writeGif(path, { filled(8, 8, Qt::blue) }));
    EXPECT_FALSE(platform::writeGif(path, { filled(8, 8, Qt::red), QImage() }));
    const QImage back(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_TRUE(near(back.pixel(4, 4), qRgb(0, 0, 255), 0));
}

// Every picture listed for the skin generator is staged, loads, and has its listed size.
TEST(SkinPictures, EveryListedPictureIsStagedAtItsSize)
{
    // QL_SOURCE_DIR and QL_STAGE_DIR are string macros pasted onto the literals at compile time.
    QFile table(QStringLiteral(QL_SOURCE_DIR "/tools/skingen/skins.tsv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&table);
    in.setEncoding(QStringConverter::Utf8);
    const QDir skins(QStringLiteral(QL_STAGE_DIR "/images/skins/default"));
    const QDir images(QStringLiteral(QL_STAGE_DIR "/images"));
    int checked = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        // The columns are name, width, height and kind. A line with fewer than four stops the
        // test.
        ASSERT_GE(cols.size(), 4) << qPrintable(line);
        SCOPED_TRACE(qPrintable(cols[0]));
        const bool animation = cols[3] == QLatin1String("animation");
        // Rows of kind "animation" are looked up under images, and every other row under
        // images/skins/default.
        const QString path = (animation ? images : skins).filePath(cols[0]);
        QImageReader reader(path);
        const QString suffix = QFileInfo(path).suffix().toLower();
        // Any suffix other than gif is expected to hold JPEG data.
        EXPECT_EQ(reader.format(), suffix == QLatin1String("gif") ? QByteArray("gif") : QByteArray("jpeg"));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << qPrintable(reader.errorString());
        EXPECT_EQ(image.size(), QSize(cols[1].toInt(), cols[2].toInt()));
        if (animation) {
            EXPECT_GT(QImageReader(path).imageCount(), 1);
        }
        ++checked;
    }
    // This keeps an empty or all-comment table from passing without checking anything.
    EXPECT_GT(checked, 0);
}
