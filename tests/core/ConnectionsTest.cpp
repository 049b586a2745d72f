/*
 * Checks the modMainModule connection routines. These are GetPathRoot's root extraction, opening
 * the local database or one chosen on a share, the one-line network path file, and closing and
 * releasing the global connections. The fixture builds on ProgramTest, whose folder supplies the
 * database path and quizloom.ini. It resets the shared globals NetworkDatabasePath,
 * ConnectedDatabaseText, NetworkPathFile, RemoteConnection and ReleaseWordApplication around every
 * test. ScriptedDialogs records each message a routine shows, so tests count and inspect messages.
 * A failed network connect must leave DBConnection empty and keep the earlier text and files. A
 * failed local connect leaves an unopened connection and exactly one message.
 */
#include "core/Connections.h"
#include "core/Globals.h"
#include "platform/Database.h"

#include "FileBytes.h"
#include "PauseRecorder.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

class ConnectionsTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Starts each test with no network database chosen.
        NetworkDatabasePath.clear();
        // A known value lets tests see whether a connect replaced it: a local connect empties it,
        // while a failed network connect must keep it.
        ConnectedDatabaseText = QStringLiteral("Local DataBase");
    }
    void TearDown() override
    {
        // These globals are cleared before the base teardown. Clearing the hook matters because
        // the lambda in ReleaseGlobalObjectsDropsTheConnectionAndTheWordObjects captures a local
        // counter by reference, which must not outlive that test.
        NetworkPathFile.reset();
        RemoteConnection.reset();
        ReleaseWordApplication = nullptr;
        ProgramTest::TearDown();
    }
    // The network path file inside the test program folder, which a local connect deletes and a
    // failed connect must leave as it was.
    QString networkPathFile() const { return folder->file(QStringLiteral("networkpath.txt")); }
    ScriptedDialogs dialogs;
};

} // namespace

// A drive path gives "X:\" with its case kept after blanks are trimmed. A share path gives
// "\\server\share\", with the trailing backslash added even when absent. A relative path, an empty
// server or share part, a server alone and an empty string all give an empty root. POSIX paths
// give their mount point even when the file or folder does not exist, so
// "/proc/ql-no-such-folder/x.mdb" gives "/proc".
TEST(GetPathRoot, DriveShareAndMountRoots)
{
    struct Case
    {
        QString path;
        QString root;
    };
    const Case cases[] = {
        { QStringLiteral("C:\\Data\\x.mdb"), QStringLiteral("C:\\") },
        { QStringLiteral("  d:\\x.mdb  "), QStringLiteral("d:\\") },
        { QStringLiteral("\\\\srv\\share\\db\\x.mdb"), QStringLiteral("\\\\srv\\share\\") },
        { QStringLiteral("\\\\srv\\share"), QStringLiteral("\\\\srv\\share\\") },
        { QStringLiteral("db\\x.mdb"), QString() },
        { QStringLiteral("\\\\\\a"), QString() },
        { QStringLiteral("\\\\a\\\\b"), QString() },
        { QStringLiteral("\\\\srv"), QString() },
        { QString(), QString() },
        // POSIX paths: the mount point, also for a file that does not exist yet
        { QStringLiteral("/proc/self/status"), QStringLiteral("/proc") },
        { QStringLiteral("/proc/ql-no-such-folder/x.mdb"), QStringLiteral("/proc") },
        { QStringLiteral("/"), QStringLiteral("/") },
    };
    // The cast binds the const-reference overload, so the table entries are only read; the next
    // test shows the other form changing its argument.
    for (const Case& c : cases)
        EXPECT_EQ(GetPathRoot(static_cast<const QString&>(c.path)), c.root) << c.path.toStdString();
}

TEST(GetPathRoot, TrimsTheCallersVariable)
{
    QString path = QStringLiteral("  \\\\srv\\share\\x.mdb ");
    EXPECT_EQ(GetPathRoot(path), QStringLiteral("\\\\srv\\share\\"));
    // GetPathRoot given a modifiable variable trims it in place: both leading blanks and the
    // trailing blank are gone.
    EXPECT_EQ(path, QStringLiteral("\\\\srv\\share\\x.mdb"));
}

TEST_F(ConnectionsTest, LocalConnectOpensTheLocalFileAndRemovesNetworkPath)
{
    writeBytes(networkPathFile(), "/mnt/share/Brenlow.mdb\r\n");
    // Without a prior connection, an open connection afterwards proves the routine created one
    // itself.
    DBConnection.reset();

    ConnectMDBDataBase();

    ASSERT_TRUE(DBConnection && DBConnection->isOpen());
    EXPECT_EQ(DBConnection->path(), folder->databasePath());
    EXPECT_EQ(QuestionImagePath, folder->file(QStringLiteral("db/images")));
    EXPECT_TRUE(ConnectedDatabaseText.isEmpty());
    EXPECT_FALSE(QFile::exists(networkPathFile()));
    EXPECT_EQ(dialogs.count(), 0);
}

// A missing local file gives one message with style 16 naming the file, and DBConnection still
// holds an object that is not open, unlike the empty pointer a failed network connect leaves.
TEST_F(ConnectionsTest, LocalConnectFailureIsReported)
{
    QFile::remove(folder->databasePath());

    ConnectMDBDataBase();

    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.last().style, 16);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Brenlow.mdb")));
    ASSERT_TRUE(DBConnection); // an unopened connection object
    EXPECT_FALSE(DBConnection->isOpen());
}

TEST_F(ConnectionsTest, NetworkConnectOpensTheChosenFile)
{
    NetworkDatabasePath = folder->file(QStringLiteral("share/data/Other.mdb"));
    QDir().mkpath(folder->file(QStringLiteral("share/data")));
    TestProgramFolder::makeDatabase(NetworkDatabasePath);

    PauseRecorder clock;
    EXPECT_TRUE(ConnectNetworkDatabase());
    // Exactly one pause of 1000 is recorded, and no other waits happen during the connect.
    EXPECT_EQ(clock.pauses(), QList<int> { 1000 }); // the wait before a shared file is opened

    ASSERT_TRUE(DBConnection && DBConnection->isOpen());
    EXPECT_EQ(DBConnection->path(), NetworkDatabasePath);
    EXPECT_EQ(ConnectedDatabaseText, NetworkDatabasePath);
    // The images folder follows the chosen database: share/data/Other.mdb leads to
    // share/data/images.
    EXPECT_EQ(QuestionImagePath, folder->file(QStringLiteral("share/data/images")));
}

// There are four ways a chosen file fails: absent, made with another key, the right file with a
// wrong Password setting, or plain text. Each must return false, drop DBConnection entirely, keep
// the display text and show nothing. QuestionImagePath still ends up beside the chosen path.
TEST_F(ConnectionsTest, FailedNetworkConnectLeavesNoConnection)
{
    struct Case
    {
        const char* name;
        std::function<void(const QString& path)> prepare;
    };
    const Case cases[] = {
        { "missing file", [](const QString&) {} },
        { "file made with another key",
            [](const QString& path) {
                db::Connection other;
                other.open(path, "not-the-key", true);
                other.execute(QStringLiteral("CREATE TABLE t (x)"));
            } },
        { "key setting that does not open the file",
            [this](const QString& path) {
                TestProgramFolder::makeDatabase(path);
                writeBytes(folder->file(QStringLiteral("quizloom.ini")), "[Database]\r\nPassword=wrong\r\n");
            } },
        { "no database at all", [](const QString& path) { writeBytes(path, "just some text, no database"); } },
    };
    // The original ini is saved once and written back before each case and before the reconnect,
    // so the wrong Password of case three cannot reach later cases or ConnectMDBDataBase.
    const QByteArray ini = readBytes(folder->file(QStringLiteral("quizloom.ini")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(folder->file(QStringLiteral("quizloom.ini")), ini);
        // Each case gets its own folder, with blanks turned to underscores ("missing file" becomes
        // share/missing_file), so a file left by one case cannot serve another.
        const QString dir = folder->file(QStringLiteral("share/") + QString::fromLatin1(c.name).replace(' ', '_'));
        QDir().mkpath(dir);
        NetworkDatabasePath = dir + QStringLiteral("/Brenlow.mdb");
        c.prepare(NetworkDatabasePath);
        // An open connection must exist before the call. The first case gets it from the fixture
        // and later ones from the reconnect at the end of the loop.
        ASSERT_TRUE(DBConnection && DBConnection->isOpen());
        ConnectedDatabaseText = QStringLiteral("Local DataBase");

        EXPECT_FALSE(ConnectNetworkDatabase());

        EXPECT_FALSE(DBConnection);
        EXPECT_EQ(QuestionImagePath, dir + QStringLiteral("/images"));
        EXPECT_EQ(ConnectedDatabaseText, QStringLiteral("Local DataBase"));
        EXPECT_EQ(dialogs.count(), 0);
        // back to a working connection for the next case
        writeBytes(folder->file(QStringLiteral("quizloom.ini")), ini);
        // Restores a working local connection for the next case's precondition.
        ConnectMDBDataBase();
    }
}

// CreateNetworkPathFile truncates: both old lines vanish. WriteLine writes UTF-8 ending in CR LF,
// so "ä" comes back intact through ReadNetworkPathFile.
TEST_F(ConnectionsTest, NetworkPathFileIsOneLineWithCrLf)
{
    writeBytes(networkPathFile(), "an older path that must go\r\nand its second line\r\n");
    const QString path = QStringLiteral("/mnt/schule/Fächer/Brenlow.mdb");

    CreateNetworkPathFile();
    ASSERT_TRUE(NetworkPathFile);
    NetworkPathFile->WriteLine(path);
    NetworkPathFile->Close();

    EXPECT_EQ(readBytes(networkPathFile()), path.toUtf8() + "\r\n");
    EXPECT_EQ(ReadNetworkPathFile(), path);
}

// ReadNetworkPathFile joins every line with its CR LF or LF removed, so "/mnt/share/d" + CRLF +
// "b/..." gives "/mnt/share/db/...". An empty file, a bare CR LF and a missing file all give an
// empty string.
TEST_F(ConnectionsTest, NetworkPathFileLinesAreJoined)
{
    struct Case
    {
        QByteArray content;
        QString path;
    };
    const Case cases[] = {
        { "\\\\srv\\share\\db\\Brenlow.mdb\r\n", QStringLiteral("\\\\srv\\share\\db\\Brenlow.mdb") },
        { "/mnt/share/d\r\nb/Brenlow.mdb\r\n", QStringLiteral("/mnt/share/db/Brenlow.mdb") },
        { "/mnt/share/d\nb/Brenlow.mdb", QStringLiteral("/mnt/share/db/Brenlow.mdb") },
        { "", QString() },
        { "\r\n", QString() },
    };
    for (const Case& c : cases) {
        writeBytes(networkPathFile(), c.content);
        EXPECT_EQ(ReadNetworkPathFile(), c.path) << c.content.toStdString();
    }
    QFile::remove(networkPathFile());
    EXPECT_EQ(ReadNetworkPathFile(), QString());
}

// The first close resets both globals silently; a second close with nothing left shows one message
// of style 16.
TEST_F(ConnectionsTest, CloseReleasesBothConnectionsAndReportsASecondClose)
{
    RemoteConnection = std::make_unique<odbc::Connection>();

    CloseDataBaseConnection();
    EXPECT_FALSE(DBConnection);
    EXPECT_FALSE(RemoteConnection);
    EXPECT_EQ(dialogs.count(), 0);

    CloseDataBaseConnection();
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.last().style, 16);
}

// The hook is called once and its exception is swallowed without a message, while DBConnection is
// still released.
TEST_F(ConnectionsTest, ReleaseGlobalObjectsDropsTheConnectionAndTheWordObjects)
{
    int released = 0;
    ReleaseWordApplication = [&released] {
        ++released;
        throw std::runtime_error("ignored on exit");
    };

    ReleaseGlobalObjects();

    EXPECT_FALSE(DBConnection);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(dialogs.count(), 0);
}

// Runs without the fixture or a dialog recorder; CheckNetworkConnection only has to return.
TEST(NetworkChecks, AlwaysReachable)
{
    EXPECT_TRUE(IsNetworkAvailable());
    CheckNetworkConnection();
}

// Files that are no database of the program, whether SQLite could open them or not.
struct NotADatabase
{
    const char* name;
    std::function<void(const QString& path)> make;
};

// Two of these are plain byte patterns (empty, one newline, 8192 zero bytes); the last opens with
// the program's key but holds only a Recipes table.
const NotADatabase kNotADatabase[] = {
    { "empty", [](const QString& path) { writeBytes(path, QByteArray()); } },
    { "one byte", [](const QString& path) { writeBytes(path, QByteArray(1, '\n')); } },
    { "8 KB of zeros", [](const QString& path) { writeBytes(path, QByteArray(8192, '\0')); } },
    { "opens with the key but holds other tables",
        [](const QString& path) {
            // Removing any earlier file makes the open create a fresh file instead of adding a
            // table to an old one.
            QFile::remove(path);
            db::Connection other;
            other.open(path, TestProgramFolder::key().toUtf8(), true);
            other.execute(QStringLiteral("CREATE TABLE Recipes (Id INTEGER PRIMARY KEY, Name TEXT)"));
        } },
};

TEST_F(ConnectionsTest, NetworkConnectRefusesAFileThatIsNoDatabase)
{
    // Each case first reconnects locally so an open connection exists to be dropped, and rewrites
    // the path file that must survive.
    for (const NotADatabase& c : kNotADatabase) {
        SCOPED_TRACE(c.name);
        ConnectMDBDataBase();
        writeBytes(networkPathFile(), "/mnt/share/Brenlow.mdb\r\n");
        const QString dir = folder->file(QStringLiteral("share/") + QString::fromLatin1(c.name).replace(' ', '_'));
        QDir().mkpath(dir);
        NetworkDatabasePath = dir + QStringLiteral("/Brenlow.mdb");
        c.make(NetworkDatabasePath);
        const QByteArray before = readBytes(NetworkDatabasePath);
        ConnectedDatabaseText = QStringLiteral("Local DataBase");

        EXPECT_FALSE(ConnectNetworkDatabase());

        EXPECT_FALSE(DBConnection);
        EXPECT_EQ(ConnectedDatabaseText, QStringLiteral("Local DataBase"));
        EXPECT_EQ(readBytes(networkPathFile()), QByteArray("/mnt/share/Brenlow.mdb\r\n"));
        // The refused file keeps its bytes, so checking the file must not write into it.
        EXPECT_EQ(readBytes(NetworkDatabasePath), before);
        EXPECT_EQ(dialogs.count(), 0);
    }
}

TEST_F(ConnectionsTest, LocalConnectReportsALocalFileThatIsNoDatabase)
{
    for (const NotADatabase& c : kNotADatabase) {
        SCOPED_TRACE(c.name);
        // Dialogs are cleared per case because each failing local connect adds one message.
        dialogs.clear();
        writeBytes(networkPathFile(), "/mnt/share/Brenlow.mdb\r\n");
        c.make(folder->databasePath());
        const QByteArray before = readBytes(folder->databasePath());

        ConnectMDBDataBase();

        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.last().style, 16);
        EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Unrecognized database format")))
            << dialogs.last().text.toStdString();
        ASSERT_TRUE(DBConnection);
        EXPECT_FALSE(DBConnection->isOpen());
        // The network path file stays, because only a successful local connect deletes it.
        EXPECT_EQ(readBytes(networkPathFile()), QByteArray("/mnt/share/Brenlow.mdb\r\n"));
        EXPECT_EQ(readBytes(folder->databasePath()), before);
    }
}
