/*
 * Checks the modFileUtils file helpers and the system routines of modMainModule, modUtility and
 * mdlAPI against real files in a temporary folder. Routines report failures through
 * ScriptedDialogs, so every test also states how many messages it expects, usually none. The media
 * copy table builds a fresh folder tree per case: a source folder nested one level down, a decoy
 * file above it, and a target folder preloaded with the case's files. After each call it compares
 * the whole target listing.
 */
#include "core/SystemInfo.h"
#include "core/modFileUtils.h"

#include "FileBytes.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList filesIn(const QString& folder)
{
    // Only regular and hidden files directly inside the folder, sorted by name; subfolders do not
    // count.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class FileUtilsTest : public ::testing::Test
{
protected:
    QString path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    QTemporaryDir m_dir;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(FileUtilsTest, CopyMediaFile)
{
    struct Case
    {
        const char* name;
        QString fileName;
        QString targetName;
        QMap<QString, QByteArray> targetHolds; // files already in the target folder
        QString answer;
        QString copiedTo; // the file that now holds the source's bytes by this call ("" = nothing copied)
        QString message; // part of the plain message expected ("" = none)
    };
    // The bytes every source file holds, so a copy is recognised by content.
    const QByteArray a = "picture A";
    // If the target name is taken by identical bytes, that name is reused without copying.
    // Otherwise "_1", "_2" and so on go before the last extension ("a.b.jpg" becomes "a.b_1.jpg",
    // "clip" becomes "clip_1"). Equal length with other bytes still counts as different. A given
    // target name replaces the source name. Blank names, missing sources and names that step
    // outside a folder return empty.
    const Case cases[] = {
        { "free name", QStringLiteral("a.jpg"), QString(), {}, QStringLiteral("a.jpg"), QStringLiteral("a.jpg"), {} },
        { "identical file reused", QStringLiteral("a.jpg"), QString(), { { QStringLiteral("a.jpg"), a } },
            QStringLiteral("a.jpg"), QString(), {} },
        { "different file gets _1", QStringLiteral("a.jpg"), QString(), { { QStringLiteral("a.jpg"), "other!!!!" } },
            QStringLiteral("a_1.jpg"), QStringLiteral("a_1.jpg"), {} },
        { "identical a_1 reused", QStringLiteral("a.jpg"), QString(),
            { { QStringLiteral("a.jpg"), "other!!!!" }, { QStringLiteral("a_1.jpg"), a } }, QStringLiteral("a_1.jpg"),
            QString(), {} },
        { "same length other bytes", QStringLiteral("a.jpg"), QString(),
            { { QStringLiteral("a.jpg"), "picture B" }, { QStringLiteral("a_1.jpg"), "picture C" } },
            QStringLiteral("a_2.jpg"), QStringLiteral("a_2.jpg"), {} },
        { "no extension", QStringLiteral("clip"), QString(), { { QStringLiteral("clip"), "x" } },
            QStringLiteral("clip_1"), QStringLiteral("clip_1"), {} },
        { "several dots", QStringLiteral("a.b.jpg"), QString(), { { QStringLiteral("a.b.jpg"), "x" } },
            QStringLiteral("a.b_1.jpg"), QStringLiteral("a.b_1.jpg"), {} },
        { "target name", QStringLiteral("a.jpg"), QStringLiteral("card7.jpg"), { { QStringLiteral("a.jpg"), "x" } },
            QStringLiteral("card7.jpg"), QStringLiteral("card7.jpg"), {} },
        { "empty name", QStringLiteral("  "), QString(), {}, QString(), QString(), {} },
        { "missing source", QStringLiteral("gone.jpg"), QString(), {}, QString(), QString(),
            QStringLiteral("/to/gone.jpg is missing.\r\nPlease contact CD provider.") },
        { "parent folder in the name", QStringLiteral("../a.jpg"), QString(), {}, QString(), QString(),
            QStringLiteral("not a plain file name") },
        { "backslash in the name", QStringLiteral("..\\a.jpg"), QString(), {}, QString(), QString(),
            QStringLiteral("not a plain file name") },
        { "dot-dot as target name", QStringLiteral("a.jpg"), QStringLiteral(".."), {}, QString(), QString(),
            QStringLiteral("not a plain file name") },
        { "target name leaving the folder", QStringLiteral("a.jpg"), QStringLiteral("../../evil.jpg"), {}, QString(),
            QString(), QStringLiteral("not a plain file name") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // The source folder sits one level down and from/a.jpg holds other bytes, so "../a.jpg"
        // would reach a real file; refusing it proves the name check, not a missing file.
        const QString from = dir.path() + QStringLiteral("/from/sub");
        const QString to = dir.path() + QStringLiteral("/to");
        writeBytes(from + QStringLiteral("/a.jpg"), a);
        writeBytes(from + QStringLiteral("/clip"), a);
        writeBytes(from + QStringLiteral("/a.b.jpg"), a);
        writeBytes(dir.path() + QStringLiteral("/from/a.jpg"), "outside the source folder");
        QDir().mkpath(to);
        for (auto it = c.targetHolds.begin(); it != c.targetHolds.end(); ++it)
            writeBytes(to + QLatin1Char('/') + it.key(), it.value());
        dialogs.clear();

        // The answer is the name used in the target folder, or empty when nothing is used.
        EXPECT_EQ(modFileUtils::CopyMediaFile(from, to, c.fileName, c.targetName), c.answer);

        QStringList expectedFiles = c.targetHolds.keys();
        if (!c.copiedTo.isEmpty()) {
            expectedFiles.append(c.copiedTo);
            EXPECT_EQ(readBytes(to + QLatin1Char('/') + c.copiedTo), a);
        }
        expectedFiles.sort();
        EXPECT_EQ(filesIn(to), expectedFiles);
        EXPECT_EQ(filesIn(dir.path()), QStringList()); // nothing written beside the folders
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialogs.count(), 0);
        } else {
            ASSERT_EQ(dialogs.count(), 1);
            // Messages from CopyMediaFile are plain with style 64.
            EXPECT_EQ(dialogs.last().kind, dialogs::Kind::Plain);
            EXPECT_EQ(dialogs.last().style, 64);
            EXPECT_TRUE(dialogs.last().text.contains(c.message)) << dialogs.last().text.toStdString();
        }
    }
}

// CreateFolder succeeds for a new folder, an existing one and a relative name resolved against the
// current folder. It does not create a missing parent: it returns false with a plain message
// holding the system text for ENOENT and style 64.
TEST_F(FileUtilsTest, CreateFolder)
{
    EXPECT_TRUE(modFileUtils::CreateFolder(path(QStringLiteral("new"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("new"))).isDir());
    EXPECT_TRUE(modFileUtils::CreateFolder(path(QStringLiteral("new")))); // already there
    const QString before = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    EXPECT_TRUE(modFileUtils::CreateFolder(QStringLiteral("relative")));
    // The current folder is restored before asserting, so a failure cannot leave later tests in
    // the wrong folder.
    QDir::setCurrent(before);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("relative"))).isDir());
    EXPECT_EQ(dialogs.count(), 0);

    EXPECT_FALSE(modFileUtils::CreateFolder(path(QStringLiteral("missing/child"))));
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.last().kind, dialogs::Kind::Plain);
    EXPECT_EQ(dialogs.last().text, QString::fromLocal8Bit(strerror(ENOENT)));
    EXPECT_EQ(dialogs.last().style, 64);
}

TEST_F(FileUtilsTest, CopyFile)
{
    writeBytes(path(QStringLiteral("src.txt")), "new");
    writeBytes(path(QStringLiteral("dst.txt")), "old");
    QDir().mkpath(path(QStringLiteral("folder")));

    // A missing source fails without a message.
    EXPECT_FALSE(modFileUtils::CopyFile(path(QStringLiteral("none.txt")), path(QStringLiteral("x.txt")), true));
    EXPECT_EQ(dialogs.count(), 0);

    // An existing destination without overwrite fails with one message and keeps its old content.
    EXPECT_FALSE(modFileUtils::CopyFile(path(QStringLiteral("src.txt")), path(QStringLiteral("dst.txt")), false));
    EXPECT_EQ(dialogs.count(), 1);
    EXPECT_EQ(readBytes(path(QStringLiteral("dst.txt"))), "old");

    EXPECT_TRUE(modFileUtils::CopyFile(path(QStringLiteral("src.txt")), path(QStringLiteral("dst.txt")), true));
    EXPECT_EQ(readBytes(path(QStringLiteral("dst.txt"))), "new");

    // A destination ending in "/" copies into that folder under the source's name.
    EXPECT_TRUE(modFileUtils::CopyFile(path(QStringLiteral("src.txt")), path(QStringLiteral("folder/")), false));
    EXPECT_EQ(readBytes(path(QStringLiteral("folder/src.txt"))), "new");
}

TEST_F(FileUtilsTest, CopyFolder)
{
    writeBytes(path(QStringLiteral("src/a.txt")), "a");
    writeBytes(path(QStringLiteral("src/deep/b.txt")), "b");

    // The copy is recursive; a second copy without overwrite fails, while one with overwrite
    // succeeds; a missing source fails; none of them shows a message.
    EXPECT_TRUE(modFileUtils::CopyFolder(path(QStringLiteral("src")), path(QStringLiteral("copy")), false));
    EXPECT_EQ(readBytes(path(QStringLiteral("copy/deep/b.txt"))), "b");
    EXPECT_FALSE(modFileUtils::CopyFolder(path(QStringLiteral("src")), path(QStringLiteral("copy")), false));
    EXPECT_TRUE(modFileUtils::CopyFolder(path(QStringLiteral("src")), path(QStringLiteral("copy")), true));
    EXPECT_FALSE(modFileUtils::CopyFolder(path(QStringLiteral("none")), path(QStringLiteral("copy2")), true));
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(FileUtilsTest, DeleteFile)
{
    writeBytes(path(QStringLiteral("ro.txt")), "x");
    QFile::setPermissions(path(QStringLiteral("ro.txt")), QFile::ReadOwner);
    QDir().mkpath(path(QStringLiteral("folder")));

    // A file with only owner read permission is still deleted.
    EXPECT_TRUE(modFileUtils::DeleteFile(path(QStringLiteral("ro.txt"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ro.txt"))));
    EXPECT_FALSE(modFileUtils::DeleteFile(path(QStringLiteral("ro.txt"))));
    // A folder is not deleted and false is returned.
    EXPECT_FALSE(modFileUtils::DeleteFile(path(QStringLiteral("folder"))));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder"))).isDir());
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(FileUtilsTest, SetFolderAttributes)
{
    const QString file = path(QStringLiteral("db/images/x.png"));
    writeBytes(file, "x");
    writeBytes(path(QStringLiteral("db/Brenlow.mdb")), "x");

    // ReadOnly clears write permission from files at every depth, yet folders keep owner write, as
    // db/images shows.
    EXPECT_TRUE(modFileUtils::SetFolderAttributes(path(QStringLiteral("db")), modFileUtils::ReadOnly));
    EXPECT_FALSE(QFile::permissions(file) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    EXPECT_FALSE(QFile::permissions(path(QStringLiteral("db/Brenlow.mdb"))) & QFile::WriteOwner);
    EXPECT_TRUE(QFile::permissions(path(QStringLiteral("db/images"))) & QFile::WriteOwner);

    // Normal gives files owner write again.
    EXPECT_TRUE(modFileUtils::SetFolderAttributes(path(QStringLiteral("db")), modFileUtils::Normal));
    EXPECT_TRUE(QFile::permissions(file) & QFile::WriteOwner);
    EXPECT_TRUE(QFile::permissions(path(QStringLiteral("db/Brenlow.mdb"))) & QFile::WriteOwner);
    EXPECT_EQ(dialogs.count(), 0);

    // A missing folder returns false with one message.
    EXPECT_FALSE(modFileUtils::SetFolderAttributes(path(QStringLiteral("none")), modFileUtils::Normal));
    EXPECT_EQ(dialogs.count(), 1);
}

TEST_F(FileUtilsTest, TextFilesAndExtensions)
{
    const QString text = QStringLiteral("Zeile 1 \u00e9\r\nline 2");
    writeBytes(path(QStringLiteral("t.txt")), "an older, longer content that must go entirely");
    // The old, longer content is replaced entirely, and the text is written as UTF-8 with no line
    // end added.
    EXPECT_TRUE(modFileUtils::WriteTextFile(path(QStringLiteral("t.txt")), text));
    EXPECT_EQ(readBytes(path(QStringLiteral("t.txt"))), text.toUtf8()); // no line end added
    EXPECT_EQ(modFileUtils::ReadTextFile(path(QStringLiteral("t.txt"))), text);
    EXPECT_EQ(modFileUtils::ReadTextFile(path(QStringLiteral("none.txt"))), QString());
    EXPECT_FALSE(modFileUtils::WriteTextFile(path(QStringLiteral("no/folder/t.txt")), text));

    writeBytes(path(QStringLiteral("x.tar.gz")), "x");
    writeBytes(path(QStringLiteral("plain")), "x");
    // Only the last suffix counts ("x.tar.gz" gives "gz"). A name without a dot gives empty, and
    // so does a file that does not exist even though it has ".doc".
    EXPECT_EQ(modFileUtils::GetFileExtension(path(QStringLiteral("x.tar.gz"))), QStringLiteral("gz"));
    EXPECT_EQ(modFileUtils::GetFileExtension(path(QStringLiteral("plain"))), QString());
    EXPECT_EQ(modFileUtils::GetFileExtension(path(QStringLiteral("none.doc"))), QString());
    EXPECT_EQ(dialogs.count(), 0);
}

TEST_F(FileUtilsTest, FilesAreEqual)
{
    writeBytes(path(QStringLiteral("a")), "same bytes");
    writeBytes(path(QStringLiteral("b")), "same bytes");
    writeBytes(path(QStringLiteral("c")), "other byte");
    writeBytes(path(QStringLiteral("d")), "shorter");
    struct Case
    {
        const char* second;
        bool contents;
        bool equal;
    };
    // With contents compared, the bytes must match. Without, equal size is enough: "other byte"
    // has the same ten characters as "same bytes". A different size or a missing file is unequal.
    const Case cases[] = {
        { "b", true, true },
        { "c", true, false },
        { "c", false, true },
        { "d", false, false },
        { "none", false, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            modFileUtils::FilesAreEqual(path(QStringLiteral("a")), path(QLatin1String(c.second)), c.contents), c.equal)
            << c.second << " " << c.contents;
}

TEST_F(FileUtilsTest, FileInUse)
{
    const QString file = path(QStringLiteral("doc.xlsx"));
    // A missing file is not in use, and the check must not create it.
    EXPECT_FALSE(modMainModule::IsFileInUse(file));
    EXPECT_FALSE(QFile::exists(file)); // the test creates nothing

    writeBytes(file, "x");
    EXPECT_FALSE(modMainModule::IsFileInUse(file));
    {
        QFile held(file);
        ASSERT_TRUE(held.open(QIODevice::ReadOnly));
        // Held open for reading by this process, the file counts as in use; closing it at the end
        // of the block clears that.
        EXPECT_TRUE(modMainModule::IsFileInUse(file));
    }
    EXPECT_FALSE(modMainModule::IsFileInUse(file));

    // another process holding it open
    QProcess child;
    // The child keeps the file open as its standard input for as long as it runs.
    child.setStandardInputFile(file);
    child.start(QStringLiteral("/bin/sleep"), { QStringLiteral("30") });
    ASSERT_TRUE(child.waitForStarted());
    EXPECT_TRUE(modMainModule::IsFileInUse(file));
    child.kill();
    // Waiting for the child to end makes sure the file is closed before the last check.
    child.waitForFinished();
    EXPECT_FALSE(modMainModule::IsFileInUse(file));
}

TEST_F(FileUtilsTest, PathExists)
{
    writeBytes(path(QStringLiteral("f")), "x");
    EXPECT_TRUE(modMainModule::PathExists(path(QStringLiteral("f"))));
    EXPECT_TRUE(modMainModule::PathExists(m_dir.path()));
    EXPECT_FALSE(modMainModule::PathExists(path(QStringLiteral("none"))));
    // An empty path does not exist.
    EXPECT_FALSE(modMainModule::PathExists(QString()));
}

TEST(SystemInfo, DriveTypes)
{
    // Drive-letter forms and /proc give DriveUnknown.
    EXPECT_EQ(modMainModule::GetDriveTypeOf(QStringLiteral("C")), modMainModule::DriveUnknown);
    EXPECT_EQ(modMainModule::GetDriveTypeOf(QStringLiteral("d:\\")), modMainModule::DriveUnknown);
    EXPECT_EQ(modMainModule::GetDriveTypeOf(QStringLiteral("/proc/self")), modMainModule::DriveUnknown);
    // Checked only where /dev/shm is tmpfs; there a path that does not exist still gives
    // DriveRamDisk.
    if (QStorageInfo(QStringLiteral("/dev/shm")).fileSystemType() == "tmpfs") {
        EXPECT_EQ(
            modMainModule::GetDriveTypeOf(QStringLiteral("/dev/shm/ql-no-such-file")), modMainModule::DriveRamDisk);
    }
}

TEST(SystemInfo, Processes)
{
    const QString self = QCoreApplication::applicationFilePath();
    EXPECT_EQ(modUtility::GetProcessImagePath(QCoreApplication::applicationPid()), self);
    // Pid 0 and a pid with no process give an empty path.
    EXPECT_EQ(modUtility::GetProcessImagePath(0), QString());
    EXPECT_EQ(modUtility::GetProcessImagePath(999999999), QString());

    // The name is trimmed and compared without regard to case, so the lower-cased own path padded
    // with blanks matches.
    EXPECT_TRUE(mdlAPI::IsProcessRunning(QStringLiteral("  ") + self.toLower() + QStringLiteral(" ")));
    EXPECT_FALSE(mdlAPI::IsProcessRunning(self + QStringLiteral(".not-running")));
    // GetPlatformId returns 2 on this platform.
    EXPECT_EQ(mdlAPI::GetPlatformId(), 2);
    EXPECT_FALSE(modMainModule::GetMachineName().isEmpty());
}

TEST(SystemInfo, BrowseForFolder)
{
    ScriptedDialogs dialogs;
    // An empty choice stands for a cancelled dialog.
    dialogs.choosePath(QString());
    EXPECT_EQ(mdlAPI::BrowseForFolder(nullptr, QStringLiteral("Select the backup folder")), QString());
    // No override cursor may remain after the dialog closes.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.last().kind, dialogs::Kind::Folder);
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("Select the backup folder"));

    dialogs.choosePath(QStringLiteral("/srv/backups"));
    // A chosen folder comes back exactly as chosen.
    EXPECT_EQ(mdlAPI::BrowseForFolder(nullptr, QStringLiteral("Select")), QStringLiteral("/srv/backups"));
}
