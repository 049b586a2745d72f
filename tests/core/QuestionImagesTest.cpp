/*
 * Tests how pictures named by IMG tags in question text are copied into the images folder in use,
 * and how stored texts are pointed back at that folder. The fixture builds a temporary folder
 * outside the program holding a real picture, a text file and a folder named like pictures, a PNG
 * whose header claims too many pixels, and a BMP larger than the size cap. Each test passes IMG
 * markup through modUtility::CopyQuestionImages or modUtility::RebaseImagePaths and compares the
 * whole returned text, the files in the images folders and the dialogs shown.
 * ConnectedDatabaseText and QuestionImagePath are globals shared by every test, so TearDown clears
 * both and no case inherits another's database or images folder.
 */
#include "core/QuestionImages.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/Globals.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>

namespace {

class QuestionImagesTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Cleared so every test starts on the program's own database file, where the images folder
        // in use is the program folder's db/images.
        modMainModule::ConnectedDatabaseText.clear();
        // desk stands for a place outside the program folder; the QTemporaryDir member removes it
        // when the fixture is destroyed.
        desk = outside.path();
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // A fatal failure in SetUp stops the test body from running, so no case runs without its
        // source files.
        ASSERT_TRUE(picture.save(desk + QStringLiteral("/pic.png")));
        // notes.png has a picture's extension but holds text, so the program can read it as a file
        // but not as a picture.
        QFile fake(desk + QStringLiteral("/notes.png"));
        ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
        fake.write("just some notes, no picture\n");
        fake.close();
        // A directory with a picture's name, which the copy routine must not treat as a file.
        QDir().mkpath(desk + QStringLiteral("/folder.png"));
        // A picture whose header claims more pixels than any window shows, in a file of 69 bytes.
        writeBytes(desk + QStringLiteral("/huge.png"), pngClaiming(20000, 20000));
        // A picture file past the size cap (its bytes beyond the header are a hole in the file).
        writeBytes(desk + QStringLiteral("/large.bmp"), bmpHeader(20000, 20000, 1), 50 * 1000 * 1000);
    }

    // A PNG of the given size whose pixel data is a few zero bytes.
    static QByteArray pngClaiming(quint32 width, quint32 height)
    {
        // Writes v most significant byte first, as PNG requires; for example 20000 = 0x4E20 gives
        // the bytes 00 00 4E 20.
        auto be = [](quint32 v) {
            QByteArray b(4, '\0');
            for (int k = 0; k < 4; ++k)
                b[k] = char((v >> (24 - 8 * k)) & 0xFF);
            return b;
        };
        // Builds a PNG chunk as the data length, then type and data, then the CRC-32 of type plus
        // data, inverted at the end.
        auto chunk = [&be](const QByteArray& type, const QByteArray& data) {
            const QByteArray body = type + data;
            quint32 crc = 0xFFFFFFFFu;
            for (const char c : body) {
                crc ^= quint8(c);
                for (int k = 0; k < 8; ++k)
                    crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            }
            return be(quint32(data.size())) + body + be(~crc);
        };
        QByteArray header = be(width) + be(height);
        header.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
        // A hundred zero bytes cannot fill 20000 x 20000 rows, so the case depends on the size in
        // the header, not on decoded pixels.
        QByteArray pixels = qCompress(QByteArray(100, '\0')).mid(4); // the zlib stream, without Qt's length
        return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", pixels)
            + chunk("IEND", QByteArray());
    }
    // A BMP file header followed by a 40-byte info header, with every field written little-endian
    // by put.
    static QByteArray bmpHeader(int width, int height, int bits)
    {
        QByteArray h;
        auto put = [&h](quint32 value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                h.append(char((value >> (8 * i)) & 0xFF));
        };
        // Each row is padded to a multiple of 4 bytes; for width 20000 at 1 bit, (20000 + 31) / 32
        // = 625 and 625 * 4 = 2500 bytes.
        const quint32 row = quint32((width * bits + 31) / 32 * 4);
        h.append("BM");
        // The total file size field: 54 header bytes plus row * height, which is 2500 * 20000 =
        // 50,000,000 for large.bmp.
        put(54 + row * quint32(height), 4);
        put(0, 4);
        put(54, 4);
        put(40, 4);
        put(quint32(width), 4);
        put(quint32(height), 4);
        put(1, 2);
        put(quint32(bits), 2);
        put(0, 4);
        put(row * quint32(height), 4);
        put(2835, 4);
        put(2835, 4);
        put(0, 4);
        put(0, 4);
        return h;
    }
    // An ASSERT here returns only from this helper, but the fatal failure it records still fails
    // the test.
    static void writeBytes(const QString& path, const QByteArray& bytes, qint64 size = -1)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // resize extends the file with zeros, so the file reaches the size cap without 50 MB being
        // written.
        if (size > 0) {
            ASSERT_TRUE(f.resize(size));
        }
    }
    void TearDown() override
    {
        // Both globals are set by the rebase and other-folder tests, so they are reset here and
        // later tests keep their defaults.
        modMainModule::ConnectedDatabaseText.clear();
        modMainModule::QuestionImagePath.clear();
        ProgramTest::TearDown();
    }

    // Only files are listed, so a folder inside db/images does not count as a copy.
    QStringList imagesFolder() const { return QDir(folder->file(QStringLiteral("db/images"))).entryList(QDir::Files); }
    // The path form a saved text is expected to use, always built from the program folder, even
    // when the pictures lie in another images folder.
    QString stored(const QString& name) const
    {
        return platform::programFolder() + QStringLiteral("/db/images/") + name;
    }
    static QString img(const QString& src)
    {
        // The markup the question editor writes; tests compare whole texts, so the surrounding P
        // and align must come back untouched.
        return QStringLiteral("<P><IMG src=\"%1\" align=absMiddle></P>").arg(src);
    }

    QTemporaryDir outside;
    QString desk;
};

TEST_F(QuestionImagesTest, PictureOutsideIsCopiedOnceAndPointedAt)
{
    ScriptedDialogs dialogs;
    const QString original = img(desk + QStringLiteral("/pic.png"));
    const QString first = modUtility::CopyQuestionImages(original);
    EXPECT_EQ(first, img(stored(QStringLiteral("pic.png"))));
    EXPECT_EQ(imagesFolder(), QStringList { QStringLiteral("pic.png") });

    // Storing the stored text, or the original again, makes no second copy.
    EXPECT_EQ(modUtility::CopyQuestionImages(first), first);
    // The original is stored again with the same picture already in the folder, so it is expected
    // to be named rather than copied a second time.
    EXPECT_EQ(modUtility::CopyQuestionImages(original), first);
    EXPECT_EQ(imagesFolder(), QStringList { QStringLiteral("pic.png") });
    // No dialog at all, so a successful copy raises no message.
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(QuestionImagesTest, FileUrlAndUpperCaseSrcAreFound)
{
    const QString text = QStringLiteral("<IMG SRC=\"file://%1/pic.png\">").arg(desk);
    EXPECT_EQ(modUtility::CopyQuestionImages(text), QStringLiteral("<IMG SRC=\"%1\">").arg(stored("pic.png")));
}

TEST_F(QuestionImagesTest, ADifferentPictureOfTheSameNameGetsANewName)
{
    QImage other(2, 2, QImage::Format_RGB32);
    other.fill(Qt::blue);
    // A blue picture already has the name, so copying the red one must not overwrite it and gets
    // the name pic_1.png.
    ASSERT_TRUE(other.save(folder->file(QStringLiteral("db/images/pic.png"))));
    EXPECT_EQ(modUtility::CopyQuestionImages(img(desk + QStringLiteral("/pic.png"))), img(stored("pic_1.png")));
}

// Only files the program shows as pictures are copied. Without a list to report to, every other src
// keeps its reference; with one (the question save), the IMG of a file that exists is taken out and
// the file listed with the reason, while a src naming no file keeps its reference.
struct KeptCase
{
    // Also the test's name suffix, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    QString src; // "{D}" stands for the folder outside
    bool saysMissing; // the copy routine's "is missing." message
    QString reason = {}; // why the picture is left out of a saved question; empty: it is kept
};

class QuestionImagesKept : public QuestionImagesTest, public ::testing::WithParamInterface<KeptCase>
{
};

TEST_P(QuestionImagesKept, NothingIsCopied)
{
    const KeptCase& c = GetParam();
    ScriptedDialogs dialogs;
    const QString src = QString(c.src).replace(QStringLiteral("{D}"), desk);
    const QString text = img(src);
    // Without a list to report to, the text comes back unchanged even for files that are refused.
    EXPECT_EQ(modUtility::CopyQuestionImages(text), text);
    EXPECT_TRUE(imagesFolder().isEmpty());
    EXPECT_EQ(dialogs.saw(QStringLiteral("is missing.")), c.saysMissing);

    QList<modUtility::LeftOutPicture> leftOut;
    // The same source appears twice, so the list is expected to hold one entry while both IMG tags
    // are removed.
    const QString twice = text + QStringLiteral("<P>between</P>") + text;
    const QString saved = modUtility::CopyQuestionImages(twice, &leftOut);
    EXPECT_TRUE(imagesFolder().isEmpty());
    if (c.reason.isEmpty()) {
        EXPECT_EQ(saved, twice);
        EXPECT_TRUE(leftOut.isEmpty());
    } else {
        // Removing an IMG leaves the P that img wrapped around it.
        EXPECT_EQ(saved, QStringLiteral("<P></P><P>between</P><P></P>"));
        ASSERT_EQ(leftOut.size(), 1);
        EXPECT_EQ(leftOut.first().path, src);
        EXPECT_EQ(leftOut.first().reason, c.reason);
    }
}

// Cases with no reason keep their IMG even when a list is given; Missing and
// OldWindowsPathMissingHere differ from FolderWithoutName only by the missing-file message.
INSTANTIATE_TEST_SUITE_P(Sources, QuestionImagesKept,
    ::testing::Values(
        KeptCase { "NotAPictureDespiteItsName", "{D}/notes.png", false, "it is not a picture the program can read" },
        KeptCase { "DeviceFile", "/dev/zero", false, "it is not a picture file" },
        KeptCase { "Folder", "{D}/folder.png", false, "it is not a picture file" },
        KeptCase { "MorePixelsThanShown", "{D}/huge.png", false,
            "its 20000 x 20000 pixels are more than the program can show" },
        KeptCase { "LargerThanTheCap", "{D}/large.bmp", false, "the file is larger than 16 MB" },
        KeptCase { "FolderWithoutName", "{D}/", false }, KeptCase { "Missing", "{D}/gone.png", true },
        KeptCase { "OldWindowsPathMissingHere", "C:\\Documents\\pic.png", true }),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// A text with pictures of both kinds: the good one is copied, the other listed once.
TEST_F(QuestionImagesTest, APictureLeftOutLeavesTheOthersCopied)
{
    QList<modUtility::LeftOutPicture> leftOut;
    // The third tag puts align before src, and its alt holds a '>', yet the whole tag is expected
    // to go, so the tag's end is not simply the first '>'.
    const QString text = img(desk + QStringLiteral("/large.bmp")) + img(desk + QStringLiteral("/pic.png"))
        + QStringLiteral("<P><IMG align=left src=\"%1/large.bmp\" alt=\"x>y\"></P>").arg(desk);
    EXPECT_EQ(modUtility::CopyQuestionImages(text, &leftOut),
        QStringLiteral("<P></P>") + img(stored("pic.png")) + QStringLiteral("<P></P>"));
    EXPECT_EQ(imagesFolder(), QStringList { QStringLiteral("pic.png") });
    ASSERT_EQ(leftOut.size(), 1);
    // large.bmp is named twice but listed once.
    EXPECT_EQ(leftOut.first().path, desk + QStringLiteral("/large.bmp"));
}

// Every src is still found after an earlier copy of the same path changed the text's length.
TEST_F(QuestionImagesTest, EverySrcIsFoundAfterAnEarlierMentionWasReplaced)
{
    // Longer than the images folder path, so replacing it shortens the text and moves every later
    // position.
    const QString deep = desk + QStringLiteral("/a/very/long/folder/name/that/is/longer/than/the/images/folder");
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QFile::copy(desk + QStringLiteral("/pic.png"), deep + QStringLiteral("/deep.png")));
    QImage other(3, 3, QImage::Format_RGB32);
    other.fill(Qt::green);
    ASSERT_TRUE(other.save(desk + QStringLiteral("/next.png")));
    const QString deepPath = deep + QStringLiteral("/deep.png");
    const QString nextPath = desk + QStringLiteral("/next.png");

    // The expected texts show that every occurrence of a copied path is replaced, including a path
    // written as plain text before its IMG.
    const struct
    {
        const char* name;
        QString input;
        QString expected;
    } cases[] = {
        { "PathShownBeforeItsPicture", QStringLiteral("<P>%1</P>").arg(deepPath) + img(deepPath) + img(nextPath),
            QStringLiteral("<P>%1</P>").arg(stored("deep.png")) + img(stored("deep.png")) + img(stored("next.png")) },
        { "SamePictureTwiceThenAnother", img(deepPath) + img(deepPath) + img(nextPath),
            img(stored("deep.png")) + img(stored("deep.png")) + img(stored("next.png")) },
        { "ShortPathShownBeforeItsPicture",
            QStringLiteral("<P>%1 %1 %1</P>").arg(nextPath) + img(nextPath) + img(deepPath),
            QStringLiteral("<P>%1 %1 %1</P>").arg(stored("next.png")) + img(stored("next.png"))
                + img(stored("deep.png")) },
    };
    // The case name labels a failing comparison, since all three cases run in one test.
    for (const auto& c : cases)
        EXPECT_EQ(modUtility::CopyQuestionImages(c.input), c.expected) << c.name;
}

// On the database file of another program folder, the pictures of this program folder's own
// "db/images" lie outside the images folder in use: they are copied beside that file like any other,
// while a picture already there is only named in the stored form. The saved text then shows its
// pictures in this program and in the program whose own file it is.
TEST_F(QuestionImagesTest, OnADatabaseFileOfAnotherFolderEveryPictureEndsBesideThatFile)
{
    QTemporaryDir other;
    const QString shared = other.path() + QStringLiteral("/db/images");
    ASSERT_TRUE(QDir().mkpath(shared));
    // Pointing at a database file in another folder makes that folder's db/images the images
    // folder in use, together with QuestionImagePath.
    modMainModule::ConnectedDatabaseText = other.path() + QStringLiteral("/db/Brenlow.mdb");
    modMainModule::QuestionImagePath = shared;
    const QString own = folder->file(QStringLiteral("db/images"));
    auto picture = [](const QString& path, Qt::GlobalColor colour) {
        QImage image(3, 3, QImage::Format_RGB32);
        image.fill(colour);
        return image.save(path);
    };
    ASSERT_TRUE(picture(own + QStringLiteral("/own.png"), Qt::red));
    // The two clash.png files differ in colour, so copying the own one must take the name
    // clash_1.png; reading pixel (0,0) shows which file a name points to.
    ASSERT_TRUE(picture(own + QStringLiteral("/clash.png"), Qt::red));
    ASSERT_TRUE(picture(shared + QStringLiteral("/clash.png"), Qt::blue));
    ASSERT_TRUE(picture(shared + QStringLiteral("/there.png"), Qt::green));

    const struct
    {
        const char* name;
        QString src;
        QString copy; // the file the text names, in the shared images folder
        Qt::GlobalColor colour;
    } cases[] = {
        { "FromTheProgramFoldersOwnImages", own + QStringLiteral("/own.png"), QStringLiteral("own.png"), Qt::red },
        { "SameNameAsAnotherPictureThere", own + QStringLiteral("/clash.png"), QStringLiteral("clash_1.png"), Qt::red },
        { "FromTheDesktop", desk + QStringLiteral("/pic.png"), QStringLiteral("pic.png"), Qt::red },
        { "AlreadyBesideTheFile", shared + QStringLiteral("/there.png"), QStringLiteral("there.png"), Qt::green },
        { "AlreadyThereSpeltOtherwise", other.path() + QStringLiteral("/db/./images//there.png"),
            QStringLiteral("there.png"), Qt::green },
    };
    ScriptedDialogs dialogs;
    // Collects copies that run only when carryOut is called; each case runs once copying at once
    // and once deferred, and the second pass must name the copy made by the first.
    modUtility::PictureCopies promised;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At once, and promised until the record is stored (as the question window saves).
        for (modUtility::PictureCopies* later : { static_cast<modUtility::PictureCopies*>(nullptr), &promised }) {
            const QString saved = modUtility::CopyQuestionImages(img(c.src), nullptr, later);
            if (later)
                later->carryOut();
            // Saved texts use the stored() form under this program folder, not the shared folder;
            // RebaseImagePaths below maps them to the shared folder.
            EXPECT_EQ(saved, img(stored(c.copy)));
            EXPECT_EQ(QImage(shared + QLatin1Char('/') + c.copy).pixelColor(0, 0), QColor(c.colour));

            // Shown here, and in the program whose own file it is.
            EXPECT_EQ(modUtility::RebaseImagePaths(saved), img(shared + QLatin1Char('/') + c.copy));
            // Switching to the other program folder and clearing the connected file makes shared
            // that program's own images folder; both are restored before the next case, because
            // stored() reads the program folder.
            const QString here = platform::programFolder();
            platform::setProgramFolder(other.path());
            const QString connected = std::exchange(modMainModule::ConnectedDatabaseText, QString());
            EXPECT_EQ(modUtility::RebaseImagePaths(saved), img(shared + QLatin1Char('/') + c.copy));
            modMainModule::ConnectedDatabaseText = connected;
            platform::setProgramFolder(here);
        }
    }
    // Saved twice each way, every picture is there once.
    EXPECT_EQ(QDir(shared).entryList(QDir::Files),
        (QStringList { QStringLiteral("clash.png"), QStringLiteral("clash_1.png"), QStringLiteral("own.png"),
            QStringLiteral("pic.png"), QStringLiteral("there.png") }));
    // The own folder still holds its pictures, so they were copied, not moved.
    EXPECT_EQ(
        QDir(own).entryList(QDir::Files), (QStringList { QStringLiteral("clash.png"), QStringLiteral("own.png") }));
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(QuestionImagesTest, TextWithoutPicturesComesBackUnchanged)
{
    const QString text = QStringLiteral("<P>No <B>picture</B> here, file:// stays out</P>");
    EXPECT_EQ(modUtility::CopyQuestionImages(text), QStringLiteral("<P>No <B>picture</B> here,  stays out</P>"));
    EXPECT_EQ(modUtility::RebaseImagePaths(text, QString()), text);
}

// One rebase case: the globals to set, and the text before and after.
struct RebaseCase
{
    const char* name;
    QString connected; // ConnectedDatabaseText
    QString imagesPath; // QuestionImagePath ("{P}" = program folder)
    // May hold "{P}", which is replaced by the program folder, like expected.
    QString input;
    QString expected;
};

class RebaseImagePaths : public QuestionImagesTest, public ::testing::WithParamInterface<RebaseCase>
{
};

TEST_P(RebaseImagePaths, PointsTheTextAtTheImagesInUse)
{
    const RebaseCase& c = GetParam();
    const QString p = platform::programFolder();
    // Replaces "{P}" so the cases do not depend on where the program folder lies.
    auto fill = [&](QString s) { return s.replace(QStringLiteral("{P}"), p); };
    modMainModule::ConnectedDatabaseText = fill(c.connected);
    modMainModule::QuestionImagePath = fill(c.imagesPath);
    ScriptedDialogs dialogs;
    // By these cases, images folders at a drive or root, or under a db folder, are moved to
    // QuestionImagePath; web links and other images folders stay as written, and a line break
    // before src becomes one space.
    EXPECT_EQ(modUtility::RebaseImagePaths(fill(c.input), QString()), fill(c.expected));
    EXPECT_EQ(dialogs.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, RebaseImagePaths,
    ::testing::Values(RebaseCase { "LocalTextStaysAsItIs", "", "{P}/db/images", "<IMG src=\"{P}/db/images/a.png\">",
                          "<IMG src=\"{P}/db/images/a.png\">" },
        RebaseCase { "OldWindowsPath", "", "{P}/db/images",
            "<IMG src=\"C:\\Program Files\\Quiz\\db\\images\\a.png\"><IMG src=\"C:\\Program "
            "Files\\Quiz\\db\\images\\b.png\">",
            "<IMG src=\"{P}/db/images/a.png\"><IMG src=\"{P}/db/images/b.png\">" },
        RebaseCase { "OtherMachineOnNetworkDatabase", "/srv/share/db/Brenlow.mdb", "/srv/share/db/images",
            "<IMG src=\"/home/other/quiz/db/images/a.png\">", "<IMG src=\"/srv/share/db/images/a.png\">" },
        RebaseCase { "BareDriveImagesFolder", "", "{P}/db/images", "<IMG src=\"D:\\images\\a.png\">",
            "<IMG src=\"{P}/db/images/a.png\">" },
        RebaseCase { "SrcOnTheNextLine", "", "{P}/db/images", "<P><IMG\r\nsrc=\"C:\\Quiz\\db\\images\\a.png\"></P>",
            "<P><IMG src=\"{P}/db/images/a.png\"></P>" },
        RebaseCase { "WebPictureBeforeALocalOne", "", "{P}/db/images",
            "<IMG src=\"http://example.org/logo.png\"><IMG src=\"C:\\Quiz\\db\\images\\b.png\">",
            "<IMG src=\"http://example.org/logo.png\"><IMG src=\"{P}/db/images/b.png\">" },
        RebaseCase { "UsersOwnImagesFolderIsKept", "", "{P}/db/images",
            "<IMG src=\"/home/other/pictures/images/a.png\"><IMG src=\"C:\\Users\\x\\images\\b.png\">",
            "<IMG src=\"/home/other/pictures/images/a.png\"><IMG src=\"C:\\Users\\x\\images\\b.png\">" },
        RebaseCase { "RootImagesFolderWithoutDrive", "", "{P}/db/images", "<IMG src=\"\\images\\a.png\">",
            "<IMG src=\"{P}/db/images/a.png\">" },
        RebaseCase { "DriveRootDbImages", "", "{P}/db/images", "<IMG src=\"E:\\db\\images\\a.png\">",
            "<IMG src=\"{P}/db/images/a.png\">" },
        RebaseCase { "EmptyPrefixLeavesOtherPicturesAlone", "", "{P}/db/images",
            "<IMG src=\"/images/a.png\"><IMG src=\"{P}/db/images/b.png\">",
            "<IMG src=\"{P}/db/images/a.png\"><IMG src=\"{P}/db/images/b.png\">" }),
    [](const ::testing::TestParamInfo<RebaseCase>& info) { return std::string(info.param.name); });

} // namespace
