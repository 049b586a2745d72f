/*
 * Tests the sign-in window: how a user's row becomes the signed-in globals and rights, how ids and
 * passwords are matched, the administrator's first password, choosing a local or network database
 * file, and when the backup reminder is due. Most tests build frmLogin directly through SignInTest
 * and drive its handlers, reading the outcome from globals such as CurrentUserId and from the
 * messages ScriptedDialogs records. A few load the main window and let the fixture's modal driver
 * answer the sign-in. The parameterised suites run one case per row, each named in failures by its
 * PrintTo.
 */
#include "PauseRecorder.h"
#include "ShellFixture.h"
#include "TestProgramFolder.h"
#include "platform/Database.h"

#include "core/Connections.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/MD5.h"
#include "core/UserRights.h"
#include "platform/ClickableImage.h"
#include "platform/ProgramFolder.h"
#include "shell/frmFirstPassword.h"
#include "shell/frmLogin.h"
#include "shell/mdiMain.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include <ostream>

using namespace modMainModule;

namespace {

// Expected message texts, compared exactly against what the scripted dialogs record.
const QString kBlankUser = QStringLiteral("Please enter the user ID.");
const QString kInvalidUser = QStringLiteral("The user ID or the password is not correct.");
const QString kBlankPass = QStringLiteral("Please enter the password.");

class SignInTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Form_Load then Form_Activate, as when the window is shown; tests that make a new window
        // only call Form_Load.
        login = std::make_unique<frmLogin>();
        login->Form_Load();
        login->Form_Activate();
    }

    void TearDown() override
    {
        login.reset();
        ShellTest::TearDown();
    }

    // Types the id and the password and chooses Sign-in.
    bool signIn(const QString& id, const QString& password)
    {
        login->txtUserName()->setText(id);
        login->txtPassword()->setText(password);
        login->imgLogin_Click();
        // Success is judged by CurrentUserId being set, so a caller making several attempts clears
        // it first or an earlier sign-in would read as success.
        return !CurrentUserId.isEmpty();
    }

    std::unique_ptr<frmLogin> login;
};

// --- the signed-in user's state --------------------------------------------------------------------------

struct StateCase
{
    const char* id;
    int role;
    const char* col3;
    const char* col4;
    int approved;
    QList<qint64> subjects;
    // expected
    int isAdmin;
    // Comma-separated subject ids as AllowedSubjectIds holds them: empty for an administrator, "0"
    // for a user with no subjects.
    const char* allowed;
    bool canApprove;
    int userCanDelete;
    int userCanEdit;
    // What UserRights answers, next to the raw globals above.
    bool mayDelete;
    bool mayEdit;
};

// Names each case in failure output by its user id.
void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.id;
}

class SignedInState : public SignInTest, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P(SignedInState, FollowsTheUsersRow)
{
    // Fields follow NewUser's order, with every user's password "pass5".
    const StateCase c = GetParam();
    addUser({ QLatin1String(c.id), QStringLiteral("Name of %1").arg(QLatin1String(c.id)), QStringLiteral("pass5"),
        c.role, QLatin1String(c.col3), QLatin1String(c.col4), c.approved, c.subjects });
    // What an earlier sign-in left: an administrator does not change these two.
    UserCanDelete = 5;
    UserCanEdit = 5;
    // On failure, shows every message the sign-in produced.
    ASSERT_TRUE(signIn(QLatin1String(c.id), QStringLiteral("pass5")))
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(CurrentUserId, QLatin1String(c.id));
    EXPECT_EQ(CurrentUserIdValue, QLatin1String(c.id));
    EXPECT_EQ(CurrentUserName, QStringLiteral("Name of %1").arg(QLatin1String(c.id)));
    EXPECT_EQ(CurrentUserIsAdmin, c.isAdmin);
    EXPECT_EQ(AllowedSubjectIds, QLatin1String(c.allowed));
    EXPECT_EQ(UserCanApprove, c.canApprove);
    EXPECT_EQ(UserCanDelete, c.userCanDelete);
    EXPECT_EQ(UserCanEdit, c.userCanEdit);
    EXPECT_EQ(UserRights::isAdmin(), c.isAdmin == 1);
    EXPECT_EQ(UserRights::canDelete(), c.mayDelete);
    EXPECT_EQ(UserRights::canEdit(), c.mayEdit);
    EXPECT_EQ(UserRights::canApprove(), c.canApprove);
    // A successful sign-in unloads the login window and shows no message.
    EXPECT_TRUE(login->isUnloaded());
    EXPECT_EQ(dialogs->count(), 0);
}

// Traced: ravi's "1","1" give UserCanDelete 1, UserCanEdit 1 and both rights; tara's col3 "2"
// lands as UserCanDelete 2 yet canDelete is false, so among these rows only "1" grants the right,
// while approval follows ApprovedStatus.
INSTANTIATE_TEST_SUITE_P(Users, SignedInState,
    ::testing::Values(
        // administrator: every subject, approval whatever the row says, rights left as they were
        StateCase { "boss", 1, "0", "0", 0, {}, 1, "", true, 5, 5, true, true },
        // normal users: the row's rights and subjects, "0" for none
        StateCase { "ravi", 0, "1", "1", 1, { 3, 7 }, 0, "3,7", true, 1, 1, true, true },
        StateCase { "mina", 0, "0", "1", 0, {}, 0, "0", false, 0, 1, false, true },
        StateCase { "tara", 0, "2", "0", 0, { 5 }, 0, "5", false, 2, 0, false, false }));

// --- ids and passwords -------------------------------------------------------------------------------------

TEST_F(SignInTest, UserIdsIgnoreLetterCasePasswordsDoNot)
{
    setAdminPassword(QStringLiteral("Secret1"));
    // All three spellings sign in as the stored id "admin".
    for (const QString& typed : { QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("Admin") }) {
        CurrentUserId.clear();
        // A new window for each attempt, so each starts from a fresh load.
        login = std::make_unique<frmLogin>();
        login->Form_Load();
        EXPECT_TRUE(signIn(typed, QStringLiteral("Secret1"))) << typed.toStdString();
        EXPECT_EQ(CurrentUserId, QStringLiteral("admin"));
    }
    // A character the digest's code page lacks is one more wrong password, not an error.
    for (const QString& password : { QStringLiteral("secret1"), QStringLiteral("SECRET1"), QString(),
             QStringLiteral("Secret\u4ed8"), QStringLiteral("\u0394") }) {
        CurrentUserId.clear();
        dialogs->clear();
        login = std::make_unique<frmLogin>();
        login->Form_Load();
        // Case changes, a null password and characters outside the code page all get the same
        // single message.
        EXPECT_FALSE(signIn(QStringLiteral("admin"), password)) << password.toStdString();
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_EQ(dialogs->last().text, kInvalidUser);
        EXPECT_EQ(dialogs->last().style, 64);
        // After a refusal the password box is emptied and the window stays loaded.
        EXPECT_TRUE(login->txtPassword()->text().isEmpty());
        EXPECT_FALSE(login->isUnloaded());
    }
}

TEST_F(SignInTest, AUserIdCannotChangeTheQuery)
{
    setAdminPassword(QStringLiteral("Secret1"));
    addUser(user(QStringLiteral("ravi"), QStringLiteral("Ravi"), QStringLiteral("ravi123")));
    // Quotes, OR clauses and comment markers in the id are refused exactly as an unknown id is,
    // with one message each.
    for (const QString& typed : { QStringLiteral("ADMIN\" OR \"1\"=\"1"), QStringLiteral("admin' OR '1'='1"),
             QStringLiteral("' OR 1=1 --"), QStringLiteral("admin\" --") }) {
        dialogs->clear();
        EXPECT_FALSE(signIn(typed, QStringLiteral("wrong"))) << typed.toStdString();
        EXPECT_EQ(dialogs->texts(), QStringList { kInvalidUser }) << typed.toStdString();
    }
}

TEST_F(SignInTest, ABlankUserIdIsRefused)
{
    // An id of only spaces counts as blank, so the blank-id message shows rather than the invalid
    // one.
    EXPECT_FALSE(signIn(QStringLiteral("   "), QStringLiteral("x")));
    EXPECT_EQ(dialogs->texts(), QStringList { kBlankUser });
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Login"));
}

TEST_F(SignInTest, NobodySignsInWithoutAStoredDigest)
{
    addUser(user(QStringLiteral("nopass"), QStringLiteral("No Password"), QString()));
    // A row with no digest refuses even an empty password, and the first-password window is not
    // offered for this user.
    EXPECT_FALSE(signIn(QStringLiteral("nopass"), QString()));
    EXPECT_EQ(dialogs->texts(), QStringList { kInvalidUser });
    EXPECT_EQ(firstPasswordRuns, 0);
}

TEST_F(SignInTest, RightClickOnSignInDoesNotSignIn)
{
    setAdminPassword(QStringLiteral("Secret1"));
    login->txtUserName()->setText(QStringLiteral("admin"));
    login->txtPassword()->setText(QStringLiteral("Secret1"));
    // A right button press makes the next click not sign in; the click after it does, so the
    // effect lasts one click.
    login->rightButtonDown();
    login->imgLogin_Click();
    EXPECT_TRUE(CurrentUserId.isEmpty());
    login->imgLogin_Click();
    EXPECT_EQ(CurrentUserId, QStringLiteral("admin"));
}

// --- the administrator's first password ------------------------------------------------------------------------

struct FirstPasswordCase
{
    QStringList pairs; // what the user types, attempt after attempt
    QStringList messages; // what the user is told
    QString stored; // the password whose digest is stored ("" = none)
};

void PrintTo(const FirstPasswordCase& c, std::ostream* os)
{
    *os << c.pairs.join(QLatin1Char('|')).toStdString() << " -> " << c.stored.toStdString();
}

class FirstPassword : public SignInTest, public ::testing::WithParamInterface<FirstPasswordCase>
{
};

TEST_P(FirstPassword, IsAskedTwiceCheckedAndStored)
{
    const FirstPasswordCase c = GetParam();
    // A null id because no sign-in window comes through the driver here; only the first-password
    // pairs are used.
    answerSignIn(QString(), QString(), c.pairs);
    // The administrator has no stored digest, so this sign-in opens the first-password window
    // exactly once.
    const bool signedIn = signIn(QStringLiteral("Admin"), QString());
    EXPECT_EQ(firstPasswordRuns, 1);
    EXPECT_EQ(dialogs->texts(), c.messages);
    const QVariant digest = scalar(QStringLiteral("SELECT UserPassword FROM ADMIN_USER WHERE UserID = 'admin'"));
    // An empty stored password means no attempt was accepted: no digest and no sign-in.
    if (c.stored.isEmpty()) {
        EXPECT_FALSE(signedIn);
        EXPECT_TRUE(digest.isNull());
        return;
    }
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(CurrentUserIsAdmin, 1);
    EXPECT_EQ(digest.toString(), MD5().DigestString(c.stored));

    // From now on the stored password is asked like any other.
    for (const auto& [typed, ok] : { std::pair { c.stored, true }, std::pair { c.stored.toUpper(), false } }) {
        CurrentUserId.clear();
        login = std::make_unique<frmLogin>();
        login->Form_Load();
        EXPECT_EQ(signIn(QStringLiteral("admin"), typed), ok) << typed.toStdString();
    }
    EXPECT_EQ(firstPasswordRuns, 1);
}

const QString kChanged = QStringLiteral("Password changed successfully.");
const QString kShort = QStringLiteral("Password length should be minimum 5 characters.");
const QString kMismatch = QStringLiteral("New password and confirm password do not match.");

// Traced: "abcd" has four characters and "  ab  " six with its spaces, yet both get the short
// message, then "Abcde" is accepted; in the fourth case an empty confirm gets the blank message,
// "abcde"/"abcdf" the mismatch, and with the pairs used up nothing is stored.
INSTANTIATE_TEST_SUITE_P(Attempts, FirstPassword,
    ::testing::Values(FirstPasswordCase { { QStringLiteral("abcde"), QStringLiteral("abcde") }, { kChanged },
                          QStringLiteral("abcde") },
        FirstPasswordCase { { QString(), QString(), QStringLiteral("abcd1234"), QStringLiteral("abcd1234") },
            { kBlankPass, kChanged }, QStringLiteral("abcd1234") },
        FirstPasswordCase { { QStringLiteral("abcd"), QStringLiteral("abcd"), QStringLiteral("  ab  "),
                                QStringLiteral("  ab  "), QStringLiteral("Abcde"), QStringLiteral("Abcde") },
            { kShort, kShort, kChanged }, QStringLiteral("Abcde") },
        FirstPasswordCase { { QStringLiteral("abcde"), QString(), QStringLiteral("abcde"), QStringLiteral("abcdf") },
            { kBlankPass, kMismatch }, QString() },
        // The user gives up: nothing is stored and nobody signs in.
        FirstPasswordCase { {}, {}, QString() }));

TEST_F(SignInTest, TheFirstPasswordTakesAtMostEightCharacters)
{
    frmFirstPassword dialog;
    dialog.txtNewPassword()->setText(QStringLiteral("123456789"));
    // Nine characters typed, the first eight kept; the user name box keeps twenty of twenty-one.
    EXPECT_EQ(dialog.newPassword(), QStringLiteral("12345678"));
    login->txtPassword()->setText(QStringLiteral("123456789"));
    EXPECT_EQ(login->txtPassword()->text(), QStringLiteral("12345678"));
    login->txtUserName()->setText(QString(21, QLatin1Char('x')));
    EXPECT_EQ(login->txtUserName()->text().size(), 20);
}

// --- choosing the database file ------------------------------------------------------------------------------

struct NetworkFileCase
{
    // Whether the path file is written before the window loads.
    bool present;
    QByteArray content;
    bool ticked;
    // The path the window should offer, and NetworkDatabasePath when ticked.
    const char* path;
};

void PrintTo(const NetworkFileCase& c, std::ostream* os)
{
    QByteArray shown = c.content;
    // Line breaks are escaped so each case's name prints on one line.
    shown.replace("\r", "\\r").replace("\n", "\\n");
    *os << (c.present ? "file '" + shown.toStdString() + "'" : std::string("no file"));
}

class NetworkPathAtLoad : public ShellTest, public ::testing::WithParamInterface<NetworkFileCase>
{
};

TEST_P(NetworkPathAtLoad, OffersTheRecordedFile)
{
    const NetworkFileCase c = GetParam();
    if (c.present) {
        QFile f(platform::programPath(kNetworkPathFileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
    }
    frmLogin login;
    login.Form_Load();
    EXPECT_EQ(login.chkConnectDB()->isChecked(), c.ticked);
    EXPECT_EQ(login.txtFileName()->text(), QLatin1String(c.path));
    // While the box is ticked Sign-in waits for a connection and only Connect and Browse are
    // enabled; Cancel always is.
    EXPECT_EQ(login.imgLogin()->isEnabled(), !c.ticked);
    EXPECT_EQ(login.imgConnect()->isEnabled(), c.ticked);
    EXPECT_EQ(login.imgBrowse()->isEnabled(), c.ticked);
    EXPECT_TRUE(login.imgCancel()->isEnabled());
    if (c.ticked) {
        EXPECT_EQ(NetworkDatabasePath, QLatin1String(c.path));
    }
}

// Line breaks are dropped wherever they fall: "/srv/quiz/\r\nBrenlow.mdb\r\n" reads as
// "/srv/quiz/Brenlow.mdb"; an empty file is the same as none.
INSTANTIATE_TEST_SUITE_P(Files, NetworkPathAtLoad,
    ::testing::Values(NetworkFileCase { true, "/srv/quiz/Brenlow.mdb\r\n", true, "/srv/quiz/Brenlow.mdb" },
        NetworkFileCase { true, "/srv/quiz/\r\nBrenlow.mdb\r\n", true, "/srv/quiz/Brenlow.mdb" },
        NetworkFileCase { true, "", false, "" }, NetworkFileCase { false, "", false, "" }));

TEST_F(SignInTest, UntickingReturnsToTheLocalFile)
{
    // Unticking empties the path and gives Sign-in back.
    login->chkConnectDB()->setChecked(true);
    login->txtFileName()->setText(QStringLiteral("/srv/x.mdb"));
    EXPECT_FALSE(login->imgLogin()->isEnabled());
    login->chkConnectDB()->setChecked(false);
    EXPECT_TRUE(login->txtFileName()->text().isEmpty());
    EXPECT_TRUE(login->imgLogin()->isEnabled());
    EXPECT_FALSE(login->imgConnect()->isEnabled());
}

TEST_F(SignInTest, ALocalSignInDeletesTheNetworkPathFile)
{
    setAdminPassword(QStringLiteral("Secret1"));
    QFile f(platform::programPath(kNetworkPathFileName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("/srv/quiz/Brenlow.mdb\r\n");
    f.close();
    login = std::make_unique<frmLogin>();
    login->Form_Load();
    login->chkConnectDB()->setChecked(false);
    PauseRecorder clock;
    EXPECT_TRUE(signIn(QStringLiteral("admin"), QStringLiteral("Secret1")));
    // The short waits after the path file is deleted and after the local file is opened, taken on
    // the clock rather than waited for.
    EXPECT_EQ(clock.pauses(), (QList<int> { 500, 1000 }));
    // A local sign-in removes the path file, so the next start does not offer the network file.
    EXPECT_FALSE(QFile::exists(platform::programPath(kNetworkPathFileName)));
    EXPECT_EQ(ConnectedDatabaseText, QStringLiteral("Local DataBase"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Quizloom"));
}

TEST_F(SignInTest, AMissingLocalFileIsReported)
{
    // With the database file gone the sign-in stops at a message naming the expected path and
    // clears both boxes.
    ASSERT_TRUE(QFile::remove(folder->databasePath()));
    EXPECT_FALSE(signIn(QStringLiteral("admin"), QStringLiteral("x")));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().kind, dialogs::Kind::Plain);
    EXPECT_EQ(dialogs->last().style, 16);
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("Database file 'Brenlow.mdb' is missing.\r\nMake sure the file is "
                       "present as \r\n")
            + folder->databasePath());
    EXPECT_TRUE(login->txtUserName()->text().isEmpty());
    EXPECT_TRUE(login->txtPassword()->text().isEmpty());
}

// Marks the cases whose message is built from the file's path below.
const QString kNoDatabase = QStringLiteral("<no database>");

struct ConnectCase
{
    const char* file; // "" blank, "missing", "copy" (a database of ours), "junk" (no database)
    QString message;
    bool connected;
};

void PrintTo(const ConnectCase& c, std::ostream* os)
{
    *os << (*c.file ? c.file : "blank");
}

class Connect : public SignInTest, public ::testing::WithParamInterface<ConnectCase>
{
};

TEST_P(Connect, OpensTheChosenFile)
{
    const ConnectCase c = GetParam();
    const QString kind = QLatin1String(c.file);
    QString path;
    // Makes the file each case names; a blank case leaves path empty.
    if (kind == QLatin1String("missing")) {
        path = folder->file(QStringLiteral("elsewhere/none.mdb"));
    } else if (kind == QLatin1String("copy")) {
        // The administrator's password differs between the shared file and the local one.
        setAdminPassword(QStringLiteral("Shared1"));
        path = folder->file(QStringLiteral("shared.mdb"));
        // The copy holds "Shared1" while the local file is then given "Local11", so signing in
        // with "Shared1" proves the copy is the one in use.
        ASSERT_TRUE(QFile::copy(folder->databasePath(), path));
        setAdminPassword(QStringLiteral("Local11"));
    } else if (kind == QLatin1String("junk")) {
        path = folder->file(QStringLiteral("junk.mdb"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'j'));
    } else if (kind == QLatin1String("empty") || kind == QLatin1String("zeros")) {
        path = folder->file(kind + QStringLiteral(".mdb"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "zeros" is 8192 zero bytes, "empty" a zero-length file.
        f.write(QByteArray(kind == QLatin1String("zeros") ? 8192 : 0, '\0'));
    } else if (kind == QLatin1String("foreign")) {
        path = folder->file(QStringLiteral("foreign.mdb"));
        db::Connection other;
        // A database the test key opens but holding only an unrelated table.
        other.open(path, TestProgramFolder::key().toUtf8(), true);
        other.execute(QStringLiteral("CREATE TABLE Recipes (Id INTEGER PRIMARY KEY)"));
    }
    // The file's bytes before Connect, empty when it cannot be read, so failures can show the file
    // was left untouched.
    const QByteArray before = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    login->chkConnectDB()->setChecked(true);
    login->txtFileName()->setText(path);
    login->imgConnect_Click();
    // A file that is no database says so, naming it, rather than leaving the dialog silent.
    const QString expected = c.message == kNoDatabase
        ? QStringLiteral("Unrecognized database format '%1'. %2").arg(path).arg(db::ErrNotADatabase)
        : c.message;
    // An empty expected message means no message at all.
    EXPECT_EQ(dialogs->texts(), expected.isEmpty() ? QStringList() : QStringList { expected });
    EXPECT_EQ(login->imgLogin()->isEnabled(), c.connected);
    if (c.connected) {
        EXPECT_EQ(dialogs->last().caption, QStringLiteral("Login"));
        EXPECT_EQ(ConnectedDatabaseText, path);
        EXPECT_EQ(NetworkDatabasePath, path);
        // Sign-in uses the connection Connect opened.
        EXPECT_TRUE(signIn(QStringLiteral("admin"), QStringLiteral("Shared1")));
        EXPECT_EQ(ConnectedDatabaseText, path);
    } else {
        EXPECT_TRUE(ConnectedDatabaseText.isEmpty());
        // A failed connect leaves no open global connection.
        EXPECT_FALSE(DBConnection && DBConnection->isOpen());
        QFile f(path);
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), before) << "the file is left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Connect,
    ::testing::Values(ConnectCase { "", QStringLiteral("Please select database"), false },
        ConnectCase { "missing", QStringLiteral("File not exist.Please try again."), false },
        ConnectCase { "copy", QStringLiteral("Connected to the database successfully."), true },
        ConnectCase { "junk", kNoDatabase, false }, ConnectCase { "empty", kNoDatabase, false },
        ConnectCase { "zeros", kNoDatabase, false }, ConnectCase { "foreign", kNoDatabase, false }));

TEST_F(SignInTest, BrowseFillsThePathAndCancelKeepsIt)
{
    login->chkConnectDB()->setChecked(true);
    login->txtFileName()->setText(QStringLiteral("/before.mdb"));
    // An empty chosen path stands for Cancel in the file dialog, and the old path stays.
    dialogs->choosePath(QString());
    login->imgBrowse_Click();
    EXPECT_EQ(login->txtFileName()->text(), QStringLiteral("/before.mdb"));
    dialogs->choosePath(QStringLiteral("/srv/chosen.mdb"));
    login->imgBrowse_Click();
    EXPECT_EQ(login->txtFileName()->text(), QStringLiteral("/srv/chosen.mdb"));
    EXPECT_EQ(dialogs->last().kind, dialogs::Kind::OpenFile);
    // The open-file dialog starts in the program folder's db folder.
    EXPECT_EQ(dialogs->last().initial, platform::programPath(QStringLiteral("db")));
}

TEST_F(SignInTest, EnterWithSignInDisabledAsksForTheNetworkDatabase)
{
    login->chkConnectDB()->setChecked(true);
    // Enter (13) in the password box while Sign-in is disabled only asks for the network database.
    login->txtPassword_KeyPress(13);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().kind, dialogs::Kind::Plain);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Login"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please connect network database."));
    EXPECT_TRUE(CurrentUserId.isEmpty());
}

// --- the backup reminder ------------------------------------------------------------------------------------

struct ReminderCase
{
    QDate reminder;
    QDate today;
    // Days after the reminder date until the backup is due.
    int days;
    // Whether the reminder is switched on.
    bool on;
    bool due;
};

void PrintTo(const ReminderCase& c, std::ostream* os)
{
    *os << c.reminder.toString(Qt::ISODate).toStdString() << " to " << c.today.toString(Qt::ISODate).toStdString()
        << " after " << c.days << (c.on ? " on" : " off");
}

class BackupReminder : public ::testing::TestWithParam<ReminderCase>
{
};

TEST_P(BackupReminder, IsDueFromTheReminderDatePlusTheDays)
{
    const ReminderCase c = GetParam();
    // The reminder date goes in as dd/MM/yyyy text, as stored.
    EXPECT_EQ(
        frmLogin::BackupReminderDue(c.reminder.toString(QStringLiteral("dd/MM/yyyy")), c.today, c.days, c.on), c.due);
}

const QDate kToday(2025, 6, 15);

// Traced: a reminder 8 or exactly 7 days back with 7 days is due, 3 days back is not; January 24
// plus 7 is January 31, so February 1 is due and January 30 is not; switched off, or 0 days, is
// never due, even on the same day.
INSTANTIATE_TEST_SUITE_P(Dates, BackupReminder,
    ::testing::Values(ReminderCase { kToday.addDays(-8), kToday, 7, true, true },
        ReminderCase { kToday.addDays(-3), kToday, 7, true, false },
        ReminderCase { kToday.addDays(-7), kToday, 7, true, true },
        ReminderCase { QDate(2025, 1, 24), QDate(2025, 2, 1), 7, true, true },
        ReminderCase { QDate(2025, 1, 24), QDate(2025, 1, 30), 7, true, false },
        ReminderCase { kToday.addDays(-8), kToday, 7, false, false },
        ReminderCase { kToday.addDays(-8), kToday, 0, true, false }, ReminderCase { kToday, kToday, 0, true, false }));

class ReminderAfterSignIn : public ShellTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ReminderAfterSignIn, OpensForAnAdministratorOnly)
{
    const bool admin = GetParam();
    // Dates are relative to the real current date so the row is overdue whenever the test runs.
    exec(QStringLiteral("INSERT INTO T_Backup (ID, BackupDate, ReminderDate, DaysReminder, BackupDays) "
                        "VALUES (1, ?, ?, 1, 7)"),
        { QDate::currentDate().addDays(-20).toString(Qt::ISODate),
            QDate::currentDate().addDays(-8).toString(Qt::ISODate) + QStringLiteral(" 10:00:00") });
    addUser(user(QStringLiteral("chief"), QStringLiteral("Chief"), QStringLiteral("chief1"), admin ? 1 : 0));
    ASSERT_NE(loadMain(), nullptr);
    answerSignIn(QStringLiteral("chief"), QStringLiteral("chief1"));
    // The timed sign-in shows the login window, which answerSignIn fills in as "chief".
    main->Timer1_Timer();
    EXPECT_EQ(CurrentUserId, QStringLiteral("chief"));
    // The same overdue row opens the reminder for an administrator only.
    EXPECT_EQ(Forms::isLoaded(QStringLiteral("frmBackupReminder")), admin);
}

INSTANTIATE_TEST_SUITE_P(Roles, ReminderAfterSignIn, ::testing::Values(true, false));

} // namespace
