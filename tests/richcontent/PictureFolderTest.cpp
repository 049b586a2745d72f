// The images folder as the picture names see it: a name is fresh when no file starts with its stem
// and a separator, whether the folder is listed for the one name or listed once and kept up to date
// by the writer that adds to it; and that writer creates files, never replaces one.

#include "richcontent/NewPictureFiles.h"
#include "richcontent/PictureNames.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString stemOf(int step)
{
    return QStringLiteral("1_2_2_5_") + QString::number(step) + QStringLiteral("_admin");
}

void touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct FolderCase
{
    const char* what;
    QStringList files; // in the folder before the name is chosen
    QStringList folders; // folders inside it
    int step; // the step the fresh name takes
};

class FreshNameTest : public ::testing::TestWithParam<FolderCase>
{
};

// Both ways of testing the names give the name the listing gives.
TEST_P(FreshNameTest, TheNameSkipsEveryStemAFileStartsWith)
{
    const FolderCase& c = GetParam();
    QTemporaryDir dir;
    for (const QString& name : c.files)
        touch(dir.filePath(name));
    for (const QString& name : c.folders)
        ASSERT_TRUE(QDir(dir.path()).mkdir(name));
    const QString expected = stemOf(c.step) + QStringLiteral("_1700000000");
    EXPECT_EQ(richcontent::freshBaseName(dir.path(), stemOf, 1700000000), expected) << c.what;
    richcontent::PictureFolderIndex names(dir.path());
    EXPECT_EQ(richcontent::freshBaseName(names, stemOf, 1700000000), expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Folders, FreshNameTest,
    ::testing::Values(FolderCase { "an empty folder", {}, {}, 0 },
        FolderCase { "a picture of the stem", { QStringLiteral("1_2_2_5_0_admin_1600000000_0.bmp") }, {}, 1 },
        FolderCase { "the stem in other case, then a dot", { QStringLiteral("1_2_2_5_0_ADMIN.BMP") }, {}, 1 },
        FolderCase { "the first two steps taken",
            { QStringLiteral("1_2_2_5_0_admin_1_0.bmp"), QStringLiteral("1_2_2_5_1_admin_1_3.bmp") }, {}, 2 },
        FolderCase { "a longer stem that only starts alike",
            { QStringLiteral("1_2_2_5_0_adminx_1_0.bmp"), QStringLiteral("1_2_2_5_0_admin") }, {}, 0 },
        FolderCase { "another count that starts alike", { QStringLiteral("1_2_2_5_10_admin_1_0.bmp") }, {}, 0 },
        FolderCase {
            "a hidden file of the stem", { QStringLiteral(".x"), QStringLiteral("1_2_2_5_0_admin_.bmp") }, {}, 1 },
        FolderCase { "a folder is no picture", {}, { QStringLiteral("1_2_2_5_0_admin_1") }, 0 }));

// A folder full of pictures: the name after the last one, the same by the index.
TEST(PictureFolderTest, AFolderFullOfNamesGivesTheNextFreeOne)
{
    QTemporaryDir dir;
    for (int step = 0; step < 2000; ++step)
        touch(dir.filePath(stemOf(step) + QStringLiteral("_1600000000_0.bmp")));
    EXPECT_EQ(richcontent::freshBaseName(dir.path(), stemOf, 7), stemOf(2000) + QStringLiteral("_7"));
    richcontent::PictureFolderIndex names(dir.path());
    EXPECT_EQ(richcontent::freshBaseName(names, stemOf, 7), stemOf(2000) + QStringLiteral("_7"));
    // The index learns each picture written and each one taken away again.
    names.add(stemOf(2000) + QStringLiteral("_7_0.bmp"));
    EXPECT_EQ(richcontent::freshBaseName(names, stemOf, 7), stemOf(2001) + QStringLiteral("_7"));
    names.add(stemOf(2000) + QStringLiteral("_7_1.bmp"));
    names.remove(stemOf(2000) + QStringLiteral("_7_0.bmp"));
    EXPECT_TRUE(names.taken(stemOf(2000)));
    names.remove(stemOf(2000) + QStringLiteral("_7_1.bmp"));
    EXPECT_FALSE(names.taken(stemOf(2000)));
    EXPECT_TRUE(names.taken(stemOf(1999)));
}

// The index is listed once: what another program writes meanwhile is seen when it is listed again.
TEST(PictureFolderTest, AnIndexSeesOtherWritersOnlyWhenListedAgain)
{
    QTemporaryDir dir;
    richcontent::PictureFolderIndex names(dir.path());
    EXPECT_FALSE(names.taken(stemOf(0)));
    touch(dir.filePath(stemOf(0) + QStringLiteral("_5_0.bmp")));
    EXPECT_FALSE(names.taken(stemOf(0)));
    names.relist();
    EXPECT_TRUE(names.taken(stemOf(0)));
    // A name added before the first listing is not counted twice: removing it frees the stem.
    richcontent::PictureFolderIndex fresh(dir.path());
    fresh.add(stemOf(0) + QStringLiteral("_5_0.bmp"));
    ASSERT_TRUE(QFile::remove(dir.filePath(stemOf(0) + QStringLiteral("_5_0.bmp"))));
    EXPECT_FALSE(fresh.taken(stemOf(0)));
}

// The writer creates each file: a name that exists is reported and its file left as it was.
TEST(PictureFolderTest, TheWriterNeverReplacesAFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("images")); // made by the first picture
    richcontent::NewPictureFiles pictures(folder);
    QImage picture(6, 4, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(1, 1, qRgb(200, 10, 10));
    const QString first = folder + QStringLiteral("/a_1_0.bmp");
    ASSERT_EQ(pictures.write(picture, first), richcontent::NewPictureFiles::Outcome::Written);
    QFile bmp(first);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    EXPECT_EQ(bmp.read(2), QByteArray("BM"));
    const QImage back(first);
    EXPECT_EQ(back.size(), QSize(6, 4));
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255)); // transparent parts on white
    EXPECT_EQ(back.pixel(1, 1), qRgb(200, 10, 10));
    EXPECT_TRUE(pictures.names().taken(QStringLiteral("a_1")));

    // Another program's file of the name the index did not know of.
    const QString theirs = folder + QStringLiteral("/b_1_0.bmp");
    touch(theirs, "their picture");
    QString error;
    EXPECT_EQ(pictures.write(picture, theirs, &error), richcontent::NewPictureFiles::Outcome::NameTaken);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(theirs), QByteArray("their picture"));
    EXPECT_EQ(pictures.write(picture, first), richcontent::NewPictureFiles::Outcome::NameTaken);

    // Syncing passes over a picture removed again, and a folder that cannot be made fails the write.
    pictures.remove(first);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(pictures.names().taken(QStringLiteral("a_1")));
    EXPECT_NO_THROW(pictures.sync());
    touch(dir.filePath(QStringLiteral("blocked")));
    richcontent::NewPictureFiles blocked(dir.filePath(QStringLiteral("blocked")));
    EXPECT_EQ(blocked.write(picture, dir.filePath(QStringLiteral("blocked/c_0.bmp")), &error),
        richcontent::NewPictureFiles::Outcome::Failed);
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
