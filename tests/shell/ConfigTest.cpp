// Database configuration: connecting to a chosen file, the record in "networkpath.txt", the
// refusals, and the data windows that are unloaded afterwards.

#include "FileBytes.h"
#include "ScriptedDialogs.h"
#include "SignedInUser.h"
#include "TestProgramFolder.h"

#include "core/Connections.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "platform/Database.h"
#include "shell/DatabaseConfig.h"
#include "shell/frmConfig.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace modMainModule;

namespace {

// Each test starts with the admin signed in and a fresh frmConfig. SetUp clears ChildFormOpen, so
// the form's own load must set it again, as LoadShowsTheFileInUseAndGuardsTheMenu checks.
class ConfigTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs before anything else here, because the test program folder it
        // provides is used by the other steps.
        ProgramTest::SetUp();
        ActiveFormTitle = QStringLiteral("Configuration");
        ChildFormOpen = false;
        signInAs(QStringLiteral("admin"), true);
        form = new frmConfig();
    }
    // The form is deleted before sign-out and the base teardown. If the form closed itself, the
    // QPointer's data() is null, and deleting null does nothing.
    void TearDown() override
    {
        delete form.data();
        UserRights::signOut();
        ProgramTest::TearDown();
    }
    // This is the record file inside the test program folder. The tests write it and compare it
    // byte for byte.
    QString networkPathFile() const { return folder->file(QStringLiteral("networkpath.txt")); }
    // A database of ours elsewhere, holding a user that tells it apart.
    QString makeOtherDatabase(const QString& path)
    {
        // mkpath creates the missing parent folders, such as "net" in the share or "db" beside the
        // program's file.
        QDir().mkpath(QFileInfo(path).path());
        TestProgramFolder::makeDatabase(path);
        db::Connection c;
        // It is opened with the program folder's key, so the connect under test accepts it, unlike
        // the wrong-key file in RefusedChoicesChangeNothing.
        c.open(path, TestProgramFolder::key().toUtf8());
        c.execute(QStringLiteral("INSERT INTO Admin_User (UserID, UserName, Role) VALUES ('elsewhere', 'E', 0)"));
        return path;
    }
    // This acts like typing a path and clicking connect. The messages, the connection, the global
    // paths and the record are all checked afterwards.
    void connectTo(const QString& path)
    {
        form->txtAccessFile()->setText(path);
        form->lblMDBConnect_Click();
    }

    // Holds the queued answers and records each message that is shown.
    ScriptedDialogs dialogs;
    // Held in a QPointer, so it becomes null once the form deletes itself.
    QPointer<frmConfig> form;
    // A temporary folder outside the program folder, removed when the fixture ends.
    QTemporaryDir share;
};

} // namespace

TEST_F(ConfigTest, LoadShowsTheFileInUseAndGuardsTheMenu)
{
    EXPECT_EQ(form->txtAccessFile()->text(), folder->databasePath());
    EXPECT_TRUE(ChildFormOpen);
    // Queues 6 for the question the close picture asks. The exit tests use the same code for Yes.
    dialogs.answer(6);
    form->imgClose_Click();
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(ChildFormOpen);
}

TEST_F(ConfigTest, BrowseFillsThePathAndCancelKeepsIt)
{
    dialogs.choosePath(QStringLiteral("/data/Other.mdb"));
    form->lblBrowseAccess_Click();
    EXPECT_EQ(form->txtAccessFile()->text(), QStringLiteral("/data/Other.mdb"));
    ASSERT_FALSE(dialogs.asked().isEmpty());
    EXPECT_EQ(dialogs.last().initial, folder->file(QStringLiteral("db")));
    // An empty choice is the cancel case: the path from the first browse must survive it.
    dialogs.choosePath(QString());
    form->lblBrowseAccess_Click();
    EXPECT_EQ(form->txtAccessFile()->text(), QStringLiteral("/data/Other.mdb"));
}

// Every file but the program's own is recorded, one line with CR LF; the program's own removes the record.
TEST_F(ConfigTest, EveryFileButTheLocalOneIsRecorded)
{
    struct Case
    {
        // Labels the SCOPED_TRACE output.
        const char* name;
        QString file;
        // Tells whether networkpath.txt should hold the path afterwards.
        bool recorded;
    };
    // Both other databases are built once, before the loop. The only case that is not recorded is
    // the program's own path.
    const Case cases[] = {
        { "file on a share", makeOtherDatabase(share.filePath(QStringLiteral("net/Shared.mdb"))), true },
        { "other file beside the program's own", makeOtherDatabase(folder->file(QStringLiteral("db/Second.mdb"))),
            true },
        { "the program's own file", folder->databasePath(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a stale record. This shows that the connect rewrites the record,
        // or removes it, rather than leaving it alone.
        writeBytes(networkPathFile(), "stale\r\n");
        // Clearing the dialogs makes texts() hold only this case's messages.
        dialogs.clear();
        connectTo(c.file);

        // Exactly one message, the "connected" notice, is shown in each case.
        EXPECT_EQ(
            dialogs.texts(), QStringList { GetMessageText(QStringLiteral("common"), QStringLiteral("connected")) });
        // This is an ASSERT so the checks below never dereference a null connection.
        ASSERT_TRUE(DBConnection && DBConnection->isOpen());
        EXPECT_EQ(DBConnection->path(), c.file);
        // The images and media folders follow the chosen file's folder. For example,
        // <share>/net/Shared.mdb gives <share>/net/images and <share>/net/media.
        EXPECT_EQ(QuestionImagePath, QFileInfo(c.file).path() + QStringLiteral("/images"));
        EXPECT_EQ(MediaPath, QFileInfo(c.file).path() + QStringLiteral("/media"));
        // The header names the program's own file as the sign-in does, "Connected to:Local DataBase".
        EXPECT_EQ(ConnectedDatabaseText, c.recorded ? c.file : QStringLiteral("Local DataBase"));
        if (c.recorded) {
            // The record is the UTF-8 path plus CR LF, and ReadNetworkPathFile gives back the path
            // without the line ending.
            EXPECT_EQ(readBytes(networkPathFile()), c.file.toUtf8() + "\r\n");
            EXPECT_EQ(ReadNetworkPathFile(), c.file);
        } else {
            // For the program's own file, the stale record is deleted, not rewritten.
            EXPECT_FALSE(QFile::exists(networkPathFile()));
        }
    }
}

// Each refused choice must show one message of the expected kind. The connection, the images and
// media paths, the header text and the record must all keep their earlier values.
TEST_F(ConfigTest, RefusedChoicesChangeNothing)
{
    QTemporaryDir other;
    const QString wrongKey = other.filePath(QStringLiteral("Locked.mdb"));
    {
        db::Connection c;
        // Made under a different key, so opening it with the program's key must be refused as a
        // wrong password.
        c.open(wrongKey, "another key", true);
        c.execute(QStringLiteral("CREATE TABLE t (x)"));
    }
    const QString notADatabase = other.filePath(QStringLiteral("Notes.mdb"));
    // 100 copies of a 37-byte line give 3,700 bytes of plain text under an .mdb name.
    writeBytes(notADatabase, QByteArray("This is a text file, not a database.\n").repeated(100));
    const QString empty = other.filePath(QStringLiteral("Empty.mdb"));
    writeBytes(empty, QByteArray());
    const QString oneByte = other.filePath(QStringLiteral("One.mdb"));
    writeBytes(oneByte, QByteArray(1, 'x'));
    const QString zeros = other.filePath(QStringLiteral("Zeros.mdb"));
    // The empty, one-byte and 8192-zero-byte files cover the smallest and blank contents. All
    // three expect the fixed error text.
    writeBytes(zeros, QByteArray(8192, '\0'));
    const QString foreign = other.filePath(QStringLiteral("Foreign.mdb"));
    {
        db::Connection c;
        // The right key, but it holds only a table of its own. The key passes, and the missing
        // program tables are what refuse it.
        c.open(foreign, TestProgramFolder::key().toUtf8(), true);
        c.execute(QStringLiteral("CREATE TABLE Recipes (Id INTEGER PRIMARY KEY)"));
    }

    struct Case
    {
        const char* name;
        QString path;
        QString message;
        // Alert for the checks with their own table texts, and Plain for the fixed error text.
        dialogs::Kind kind;
    };
    // A path of only spaces counts as blank. The first three cases use table texts; the last five
    // share one fixed text.
    const Case cases[] = {
        { "blank path", QStringLiteral("   "),
            GetMessageText(QStringLiteral("frmConfig"), QStringLiteral("select_mdb")), dialogs::Kind::Alert },
        { "missing file", other.filePath(QStringLiteral("None.mdb")),
            GetMessageText(QStringLiteral("common"), QStringLiteral("no_file")), dialogs::Kind::Alert },
        { "wrong key", wrongKey, GetMessageText(QStringLiteral("frmConfig"), QStringLiteral("invalid_password")),
            dialogs::Kind::Alert },
        { "no database", notADatabase, QStringLiteral("Unexptected Error occured, exiting..."), dialogs::Kind::Plain },
        { "empty file", empty, QStringLiteral("Unexptected Error occured, exiting..."), dialogs::Kind::Plain },
        { "one byte", oneByte, QStringLiteral("Unexptected Error occured, exiting..."), dialogs::Kind::Plain },
        { "8 KB of zeros", zeros, QStringLiteral("Unexptected Error occured, exiting..."), dialogs::Kind::Plain },
        { "none of our tables", foreign, QStringLiteral("Unexptected Error occured, exiting..."),
            dialogs::Kind::Plain },
    };
    // Kept so the end of the test can show that a refused connect leaves these files' bytes as
    // they were.
    const QByteArray emptyBefore = readBytes(empty);
    const QByteArray foreignBefore = readBytes(foreign);
    writeBytes(networkPathFile(), "/kept/Before.mdb\r\n");
    const QString imagesBefore = QuestionImagePath;
    const QString mediaBefore = MediaPath;
    // The header is set to the local value first, so any change made by a refusal would show.
    ConnectedDatabaseText = QStringLiteral("Local DataBase");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        connectTo(c.path);
        // A second message, such as a "connected" notice, fails the case at once.
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(dialogs.last().kind, c.kind);
        ASSERT_TRUE(DBConnection && DBConnection->isOpen());
        // After every refusal, the open connection is still the program's own file.
        EXPECT_EQ(DBConnection->path(), folder->databasePath());
        EXPECT_EQ(QuestionImagePath, imagesBefore);
        EXPECT_EQ(MediaPath, mediaBefore);
        EXPECT_EQ(ConnectedDatabaseText, QStringLiteral("Local DataBase"));
        EXPECT_EQ(readBytes(networkPathFile()), QByteArray("/kept/Before.mdb\r\n"));
    }
    EXPECT_EQ(readBytes(empty), emptyBefore);
    EXPECT_EQ(readBytes(foreign), foreignBefore);
}

// Four top-level widgets are registered under form names. A connect to the program's own file
// unloads frmBoard, frmQuestionEntry and frmExportData, while frmQuizloom stays.
TEST_F(ConfigTest, ConnectUnloadsTheDataWindowsOnly)
{
    QList<QPointer<QWidget>> windows;
    for (const char* name : { "frmBoard", "frmQuestionEntry", "frmExportData", "frmQuizloom" }) {
        auto* w = new QWidget();
        w->setObjectName(QLatin1String(name));
        Forms::add(w);
        // The QPointers become null once a window is deleted, which is what the checks read.
        windows << w;
    }
    connectTo(folder->databasePath());
    EXPECT_TRUE(windows[0].isNull());
    EXPECT_TRUE(windows[1].isNull());
    EXPECT_TRUE(windows[2].isNull());
    ASSERT_FALSE(windows[3].isNull()); // the test builder stays
    // The window that stays is deleted here, so it does not outlive the test.
    delete windows[3].data();
}

TEST(DatabaseConfigRoots, LocalFileIsTheProgramsOwnOnly)
{
    TestProgramFolder program(false);
    EXPECT_TRUE(DatabaseConfig::IsLocalDatabaseFile(program.databasePath()));
    // A path with a ".." step that resolves to the program's own file still counts as local.
    // Another file in the same folder does not.
    EXPECT_TRUE(DatabaseConfig::IsLocalDatabaseFile(program.file(QStringLiteral("db/../db/Brenlow.mdb"))));
    EXPECT_FALSE(DatabaseConfig::IsLocalDatabaseFile(program.file(QStringLiteral("db/Second.mdb"))));
    EXPECT_FALSE(DatabaseConfig::IsOnOtherRoot(program.databasePath()));
}
