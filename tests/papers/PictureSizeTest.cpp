/*
 * Tests the picture measuring used when laying out papers. naturalSizeCm turns an image's pixel
 * size into centimetres. GetMaxImageSize scans HTML for IMG sources, resolves each one to a file
 * and returns the widest width in centimetres. The fixture writes PNGs of known widths at 100
 * pixels per centimetre, one PNG without a resolution, and a text file named as a picture. Cases
 * cover paths from other machines, missing and invalid files, a named pipe, a database on a share
 * and a given source folder. Reports are counted through the scripted dialogs.
 */
#include "FifoFeeder.h"
#include "PaperTestSupport.h"

#include "core/QuestionImages.h"
#include "papers/PictureSize.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using papers::GetMaxImageSize;

namespace {

// A PNG of the given width; at 100 pixels per centimetre unless it is to carry no resolution.
QByteArray png(int width, bool withResolution = true)
{
    QImage picture(width, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // 10000 dots per metre is 100 pixels per centimetre, so a width of 700 pixels measures 7 cm.
    picture.setDotsPerMeterX(10000);
    picture.setDotsPerMeterY(10000);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    if (withResolution)
        return bytes;
    // Drop the pHYs chunk: length, type, data and CRC.
    const qsizetype type = bytes.indexOf("pHYs");
    // The big-endian length sits in the 4 bytes before the type, so the cut starts at type - 4. It
    // spans 12 bytes of length, type and CRC plus the data.
    const quint32 length = qFromBigEndian<quint32>(bytes.constData() + type - 4);
    bytes.remove(type - 4, qsizetype(12 + length));
    return bytes;
}

QString img(const QString& src)
{
    // The src is quoted and followed by align, as the editor writes it. The CRLF lets several tags
    // be joined into one text.
    return QStringLiteral("<P>Look <IMG src=\"%1\" align=absMiddle> here</P>\r\n").arg(src);
}

class PictureSizeTest : public PaperTest
{
protected:
    void SetUp() override
    {
        PaperTest::SetUp();
        // Both globals steer where pictures are looked for. They are cleared before and after each
        // test so that a share path or a source folder set by one test does not leak into the
        // next.
        modMainModule::ConnectedDatabaseText.clear();
        modUtility::ImageTargetFolder.clear();
        images = folder->file(QStringLiteral("db/images"));
        writeBytes(images + QStringLiteral("/p700.png"), png(700));
        writeBytes(images + QStringLiteral("/p1000.png"), png(1000));
        writeBytes(images + QStringLiteral("/p1300.png"), png(1300));
        writeBytes(images + QStringLiteral("/plain480.png"), png(480, false));
        // This file carries a picture's name but holds text, so opening it must give the invalid
        // picture report.
        writeBytes(images + QStringLiteral("/notes.png"), "no picture at all\n");
    }
    void TearDown() override
    {
        modMainModule::ConnectedDatabaseText.clear();
        modUtility::ImageTargetFolder.clear();
        PaperTest::TearDown();
    }

    QString ours(const QString& name) const { return images + QLatin1Char('/') + name; }

    QString images;
};

TEST(PictureSize, NaturalSizeUsesTheFilesResolutionElse96Dpi)
{
    QImage dense;
    ASSERT_TRUE(dense.loadFromData(png(1300)));
    // 1300 pixels at 100 per centimetre gives 13 cm. The 4-pixel height gives 0.04 cm.
    EXPECT_NEAR(papers::naturalSizeCm(dense).width(), 13.0, 0.01);
    EXPECT_NEAR(papers::naturalSizeCm(dense).height(), 0.04, 0.001);
    QImage plain;
    ASSERT_TRUE(plain.loadFromData(png(480, false)));
    // Without a stored resolution, 96 dpi is assumed: 480 / 96 = 5 inches, which is 12.7 cm.
    EXPECT_NEAR(papers::naturalSizeCm(plain).width(), 12.7, 0.01);
    // 96 pixels at 96 dpi is one inch, 2.54 cm.
    EXPECT_NEAR(papers::naturalSizeCm(QImage(96, 96, QImage::Format_RGB32)).width(), 2.54, 0.001);
    // A null image gives an empty size rather than zero dimensions of some image.
    EXPECT_TRUE(papers::naturalSizeCm(QImage()).isEmpty());
}

TEST_F(PictureSizeTest, WidestPictureInCentimetres)
{
    // Paths from other machines and old folders are expected to resolve by file name into the
    // local images folder. The last case shows that foreign paths with no local file are skipped
    // silently, because the dialog count below must stay zero.
    const struct
    {
        const char* name;
        QString html;
        double width;
    } cases[] = {
        { "no picture", QStringLiteral("<P>src= but no picture</P>"), 0 },
        { "two pictures", img(ours("p700.png")) + img(ours("p1300.png")), 13.0 },
        { "wider first", img(ours("p1300.png")) + img(ours("p700.png")), 13.0 },
        { "exactly ten", img(ours("p1000.png")), 10.0 },
        { "no resolution", img(ours("plain480.png")), 12.7 },
        { "upper-case SRC", QStringLiteral("<IMG SRC=\"%1\">").arg(ours("p700.png")), 7.0 },
        { "another machine", img(QStringLiteral("C:\\Program Files\\Quizloom\\db\\images\\p1300.png")), 13.0 },
        { "old root images folder", img(QStringLiteral("D:\\images\\p700.png")), 7.0 },
        { "backslashes of ours", img(QString(ours("p1000.png")).replace(QLatin1Char('/'), QLatin1Char('\\'))), 10.0 },
        { "foreign path first",
            img(QStringLiteral("C:\\Users\\me\\Desktop\\big.png")) + img(QStringLiteral("/home/me/pic.png"))
                + img(ours("p1300.png")),
            13.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty source folder means the program's own images folder is searched.
        const double width = GetMaxImageSize(c.html, QString());
        EXPECT_NEAR(width, c.width, 0.01);
        // "Exactly ten" expects 10 cm not to exceed kMaxTwoColumnPictureCm, while 13 cm does. This
        // pins the comparison at the boundary.
        EXPECT_EQ(width > papers::kMaxTwoColumnPictureCm, c.width > 10.0);
    }
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PictureSizeTest, AMissingPictureIsReportedForEachReferenceAndCountsAsZero)
{
    const QString missing = ours(QStringLiteral("gone.png"));
    // gone.png is referenced twice and reported twice. A missing picture counts as 0 cm, so the
    // widest is p700's 7 cm.
    const double width = GetMaxImageSize(img(missing) + img(ours("p700.png")) + img(missing), QString());
    EXPECT_NEAR(width, 7.0, 0.01);
    const QString text = QStringLiteral("Image File ") + missing + QStringLiteral(" is missing.");
    EXPECT_EQ(dialogs->texts(), QStringList({ text, text }));
    // Every report uses message box style 0.
    for (const auto& asked : dialogs->asked())
        EXPECT_EQ(asked.style, 0);
}

TEST_F(PictureSizeTest, AFileThatIsNoPictureIsReportedAndCountsAsZero)
{
    EXPECT_EQ(GetMaxImageSize(img(ours("notes.png")), QString()), 0.0);
    // Exactly one report is expected, and the width 0 shows that the invalid file does not stop
    // the scan.
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_TRUE(dialogs->last().text.startsWith(QStringLiteral("Invalid picture")))
        << dialogs->last().text.toStdString();
}

TEST_F(PictureSizeTest, APipeIsNeverOpened)
{
    const QString pipe = ours(QStringLiteral("pipe.png"));
    // A named pipe is fed with a real 1300-pixel PNG. If it were opened, the result would be 13 cm
    // instead of 7.
    FifoFeeder feeder(pipe, png(1300));
    ASSERT_TRUE(feeder.made());
    EXPECT_EQ(GetMaxImageSize(img(pipe) + img(ours("p700.png")), QString()), 7.0);
    EXPECT_FALSE(feeder.wasRead());
    // The pipe is reported as missing, in the same words as a file that is not there.
    EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("Image File ") + pipe + QStringLiteral(" is missing.") });
}

TEST_F(PictureSizeTest, PicturesBesideANetworkDatabaseAreMeasuredWhereTheyLie)
{
    const QString share = folder->file(QStringLiteral("share"));
    writeBytes(share + QStringLiteral("/images/wide.png"), png(1300));
    // Pointing the connected database into the share makes the share's images folder the place to
    // look. Both the direct path and the path from another drive then resolve to wide.png there.
    modMainModule::ConnectedDatabaseText = share + QStringLiteral("/Brenlow.mdb");
    const QString oldImagePath = modMainModule::QuestionImagePath;
    modMainModule::QuestionImagePath = share + QStringLiteral("/images");
    EXPECT_NEAR(GetMaxImageSize(img(share + QStringLiteral("/images/wide.png")), QString()), 13.0, 0.01);
    EXPECT_NEAR(GetMaxImageSize(img(QStringLiteral("X:\\old\\db\\images\\wide.png")), QString()), 13.0, 0.01);
    // QuestionImagePath is a program-wide setting, so its earlier value is put back for the tests
    // that follow.
    modMainModule::QuestionImagePath = oldImagePath;
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(PictureSizeTest, AGivenSourceFolderIsWhereThePicturesAreLookedFor)
{
    QTemporaryDir source;
    writeBytes(source.filePath(QStringLiteral("wide.png")), png(1300));
    EXPECT_NEAR(GetMaxImageSize(img(QStringLiteral("C:\\Quizloom\\db\\images\\wide.png")), source.path()), 13.0, 0.01);
    // After the call, ImageTargetFolder is left holding the given folder with a trailing slash.
    // TearDown clears it again.
    EXPECT_EQ(modUtility::ImageTargetFolder, source.path() + QLatin1Char('/'));
    EXPECT_EQ(dialogs->count(), 0);
}

} // namespace
