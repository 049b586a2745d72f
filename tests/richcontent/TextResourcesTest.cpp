// What a shown text may read: regular local picture files below the cap, and nothing else.

#include "richcontent/TextResources.h"

#include "FifoFeeder.h"
#include "TestProgramFolder.h"
#include "richcontent/ctrlEditor.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using richcontent::loadLocalPicture;
using richcontent::loadTextResource;

// Encodes an 8 by 6 red picture as PNG in memory; tests compare that size to tell a file that was
// really read from an image put in its place.
QByteArray pngBytes()
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes, qint64 size = -1)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    // With a size given, the file is grown or cut to that size after the PNG bytes; -1 keeps the
    // length as written.
    return size < 0 || f.resize(size); // the rest reads as zeros, as a picture reader ignores
}

struct PictureCase
{
    const char* name;
    // Makes the thing the text names inside the folder; returns what the text says.
    std::function<QUrl(const QString& folder)> make;
    // Whether loadLocalPicture is expected to return the picture.
    bool shown;
};

// Lets googletest print a case by its name instead of by its bytes.
void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

class PictureFiles : public ::testing::TestWithParam<PictureCase>
{
};

TEST_P(PictureFiles, OnlyRegularLocalFilesBelowTheCapAreRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QUrl name = GetParam().make(dir.path());
    const QImage picture = loadLocalPicture(name);
    // The picture counts as shown only when loadLocalPicture returns a non-null image.
    EXPECT_EQ(!picture.isNull(), GetParam().shown);
    if (GetParam().shown) {
        EXPECT_EQ(picture.size(), QSize(8, 6));
    }
    // Whatever the answer, the document gets one: an empty answer makes it read the file itself.
    const QVariant answer = loadTextResource(QTextDocument::ImageResource, name);
    ASSERT_EQ(answer.typeId(), QMetaType::QImage);
    // Even when the file is refused, the answer is a non-null QImage; only a shown file gives the
    // 8 by 6 picture.
    EXPECT_FALSE(answer.value<QImage>().isNull());
    EXPECT_EQ(answer.value<QImage>().size() == QSize(8, 6), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureFiles,
    ::testing::Values(PictureCase { "RegularFile",
                          [](const QString& folder) {
                              writeFile(folder + QStringLiteral("/a.png"), pngBytes());
                              return QUrl(folder + QStringLiteral("/a.png"));
                          },
                          true },
        PictureCase { "FileUrl",
            [](const QString& folder) {
                writeFile(folder + QStringLiteral("/b c.png"), pngBytes());
                return QUrl::fromLocalFile(folder + QStringLiteral("/b c.png"));
            },
            true },
        PictureCase {
            "Missing", [](const QString& folder) { return QUrl(folder + QStringLiteral("/none.png")); }, false },
        PictureCase { "Folder", [](const QString& folder) { return QUrl(folder); }, false },
        PictureCase { "Device", [](const QString&) { return QUrl(QStringLiteral("/dev/zero")); }, false },
        PictureCase { "LinkToDevice",
            [](const QString& folder) {
                // A link ending in .png that points at a device must still be refused, so the
                // check follows the link's target.
                QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/z.png"));
                return QUrl(folder + QStringLiteral("/z.png"));
            },
            false },
        PictureCase { "OverTheCap",
            [](const QString& folder) {
                // One byte over the cap is refused, while the case at exactly the cap is shown, so
                // the limit includes the cap.
                writeFile(folder + QStringLiteral("/big.png"), pngBytes(), richcontent::kMaxPictureBytes + 1);
                return QUrl(folder + QStringLiteral("/big.png"));
            },
            false },
        PictureCase { "AtTheCap",
            [](const QString& folder) {
                writeFile(folder + QStringLiteral("/cap.png"), pngBytes(), richcontent::kMaxPictureBytes);
                return QUrl(folder + QStringLiteral("/cap.png"));
            },
            true },
        PictureCase {
            "WebAddress", [](const QString&) { return QUrl(QStringLiteral("http://127.0.0.1:9/x.png")); }, false }),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(TextResources, APipeIsNeverOpened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe.png"));
    // Makes a named pipe that offers the PNG bytes; the test expects wasRead() to stay false after
    // both calls below.
    FifoFeeder feeder(path, pngBytes());
    ASSERT_TRUE(feeder.made());
    EXPECT_TRUE(loadLocalPicture(QUrl(path)).isNull());
    // readRegularFile with a cap of 1000 bytes returns nothing for the pipe.
    EXPECT_TRUE(richcontent::readRegularFile(path, 1000).isEmpty());
    EXPECT_FALSE(feeder.wasRead());
}

TEST(TextResources, StyleSheetsAndPagesAreNeverRead)
{
    QTemporaryDir dir;
    const QString css = dir.filePath(QStringLiteral("x.css"));
    ASSERT_TRUE(writeFile(css, QByteArrayLiteral("p { color: red }")));
    for (int type : { int(QTextDocument::StyleSheetResource), int(QTextDocument::HtmlResource) }) {
        const QVariant answer = loadTextResource(type, QUrl::fromLocalFile(css));
        // The answer is a non-null, empty string, so the document gets an answer and does not read
        // the file itself.
        EXPECT_FALSE(answer.isNull());
        EXPECT_TRUE(answer.toString().isEmpty());
    }
}

TEST(TextResources, StyleSheetSelectorsMatchQtsElementNames)
{
    // Comments are removed and element and class names are lowercased, while property names and
    // values such as Verdana are kept as written.
    EXPECT_EQ(richcontent::importableStyleSheet(
                  QStringLiteral("/* Card */ BODY, TD.Big { font-family: Verdana; } P {margin: 0}")),
        QStringLiteral(" body, td.big { font-family: Verdana; } p {margin: 0}"));
}

class EditorPictures : public ProgramTest
{
};

// The design view and the preview both lay the document out, which loads its pictures.
TEST_F(EditorPictures, APipeNamedByATextIsNeverOpened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe.png"));
    FifoFeeder feeder(path, pngBytes());
    ASSERT_TRUE(feeder.made());
    ctrlEditor editor;
    editor.resize(600, 300);
    editor.show();
    editor.setText(QStringLiteral("<P>x <IMG src=\"%1\"></P>").arg(path));
    // grab() paints the widget, which makes the document lay itself out and ask for its pictures.
    editor.designEditor()->grab();
    editor.imgActionOver_Click(ctrlEditor::BtnPreview);
    editor.previewBrowser()->grab();
    EXPECT_FALSE(feeder.wasRead());
    // The saved text still names the pipe, with align=absMiddle added to the IMG tag.
    EXPECT_TRUE(editor.Text().contains(QStringLiteral("<IMG src=\"%1\" align=absMiddle>").arg(path)));
}

} // namespace
