// The administrator windows' actions asked directly by a signed-in user who is not an administrator:
// each is refused with the administrative-role message and writes nothing.

#include "ScriptedDialogs.h"
#include "SignedInUser.h"
#include "TestProgramFolder.h"

#include "core/ChildForm.h"
#include "core/Globals.h"
#include "core/MD5.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "shell/BackupService.h"
#include "shell/frmBackup.h"
#include "shell/frmConfig.h"
#include "shell/frmSubjectUser.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace modMainModule;

namespace {

// Declared ahead so that the case's functions can take the fixture before it is defined.
class AdministratorActions;

// prepare runs while the administrator is signed in, and act runs after the switch to the normal
// user, so only act is checked for a refusal.
struct ActionCase
{
    const char* name;
    const char* managed; // what the refusal names
    std::function<void(AdministratorActions&)> prepare; // run by the administrator
    std::function<void(AdministratorActions&)> act; // run by the normal user
};

void PrintTo(const ActionCase& c, std::ostream* os)
{
    *os << c.name;
}

class AdministratorActions : public ProgramTest, public ::testing::WithParamInterface<ActionCase>
{
public:
    // Adds user bob with role 0 and an MD5 digest of his password, records one backup, and makes a
    // second database in the share for the connect case. The administrator is signed in last, so
    // the prepare steps run with full rights.
    void SetUp() override
    {
        ProgramTest::SetUp();
        db().execute(
            QStringLiteral("INSERT INTO Admin_User (UserID, UserName, UserPassword, Role) VALUES ('bob', 'Bob', ?, 0)"),
            { MD5().DigestString(QStringLiteral("secret1")) });
        BackupService::RecordBackup(db(), QDateTime(QDate(2026, 3, 9), QTime(10, 30)), true, 3);
        QuestionApprovalOn = false;
        ActiveFormTitle = QStringLiteral("Quizloom");
        other = share.filePath(QStringLiteral("Other.mdb"));
        TestProgramFolder::makeDatabase(other);
        signInAs(QStringLiteral("admin"), true);
    }
    void TearDown() override
    {
        // A QPointer reads null once its window is gone, and deleting null does nothing. The
        // windows are deleted before the sign-out.
        delete users.data();
        delete config.data();
        delete backup.data();
        UserRights::signOut();
        ProgramTest::TearDown();
    }

    db::Connection& db() { return *DBConnection; }

    frmSubjectUser* openUsers()
    {
        users = new frmSubjectUser();
        return users;
    }
    frmBackup* openBackup()
    {
        backup = new frmBackup();
        return backup;
    }
    // The users window with user "bob" chosen in the list.
    void chooseBob()
    {
        openUsers();
        FlexGrid* grid = users->msgriduserdetail();
        // Column 0 holds the user id; if bob is missing, no row is chosen.
        for (int r = 1; r < grid->Rows(); ++r) {
            if (grid->TextMatrix(r, 0) == QLatin1String("bob")) {
                grid->setRow(r);
                grid->setRowSel(r);
            }
        }
    }
    // The users window on the entry face of user "bob".
    void editBob()
    {
        // The edit action on the chosen row shows the entry face that the change cases type into.
        chooseBob();
        users->ExecuteAction(action::INT_EDIT, -1);
    }
    void newUserTyped()
    {
        // A new user typed in full with matching passwords, so only the rights check can stop the
        // save.
        openUsers();
        users->ExecuteAction(action::INT_ADD, -1);
        users->txtuserid()->setText(QStringLiteral("kim"));
        users->txtusername()->setText(QStringLiteral("Kim"));
        users->txtuserpassword()->setText(QStringLiteral("secret1"));
        users->txtConfirmPassword()->setText(QStringLiteral("secret1"));
    }

    // Everything an action could change: every row of every table, every file with its contents under
    // the program folder, the share and the backup target, and the shared state the windows write.
    QStringList state()
    {
        QStringList s;
        db::Recordset tables;
        // Tables are listed from sqlite_master by name, so both readings dump them in the same
        // order.
        tables.open(db(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        QStringList names;
        for (; !tables.eof(); tables.moveNext())
            names << tables.text(0);
        for (const QString& t : names) {
            db::Recordset rs;
            rs.open(db(), QStringLiteral("SELECT * FROM \"%1\"").arg(t));
            for (; !rs.eof(); rs.moveNext()) {
                QStringList row { t };
                for (int i = 0; i < rs.fieldCount(); ++i)
                    row << rs.field(i).toString();
                s << row.join(QLatin1Char('|'));
            }
        }
        // Each file is recorded by its path and the MD5 of its contents, so a backup written, a
        // database compacted or a file restored all show up.
        for (const QString& root : { folder->path(), share.path(), target.path() }) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                QFile f(file);
                f.open(QIODevice::ReadOnly);
                s << file + QLatin1Char(' ') + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
            }
        }
        // The connection's address and path catch a reconnect, and the entry face's visibility
        // catches an action that only switches the window's face.
        s << QString::number(quintptr(DBConnection.get())) << DBConnection->path() << QuestionImagePath << MediaPath
          << ConnectedDatabaseText << QString::number(QuestionApprovalOn)
          << QString::number(users && users->entryFace()->isVisibleTo(users));
        return s;
    }

    ScriptedDialogs dialogs;
    QPointer<frmSubjectUser> users;
    QPointer<frmConfig> config;
    QPointer<frmBackup> backup;
    QTemporaryDir share;
    QTemporaryDir target;
    QString other;
};

TEST_P(AdministratorActions, AreRefusedToANormalUser)
{
    const ActionCase& c = GetParam();
    // Preparation runs as administrator and the state is read before the switch, so signing in as
    // bob must not itself change what is compared.
    c.prepare(*this);
    const QStringList before = state();
    signInAs(QStringLiteral("bob"), false);
    dialogs.clear();

    c.act(*this);

    // Exactly one message is allowed: the refusal itself, with no confirmation shown before it.
    ASSERT_EQ(dialogs.count(), 1) << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(dialogs.last().text,
        QStringLiteral("Please login as a user with administrative role in order to manage %1.")
            .arg(QLatin1String(c.managed)));
    EXPECT_EQ(dialogs.last().style, 64);
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("Quizloom"));
    // Nothing compared may differ after the refused action.
    EXPECT_EQ(state(), before);
}

// The same actions done by the administrator do change something, so the cases above show a refusal.
TEST_P(AdministratorActions, ChangeSomethingForAnAdministrator)
{
    const ActionCase& c = GetParam();
    c.prepare(*this);
    const QStringList before = state();
    dialogs.clear();
    // Two answers of 6 are scripted for the confirmations some actions ask before they write.
    dialogs.answer(6);
    dialogs.answer(6);

    c.act(*this);

    EXPECT_FALSE(dialogs.saw(QStringLiteral("administrative role")));
    // A case whose act changed nothing even for the administrator would pass the refusal test
    // without showing anything.
    EXPECT_NE(state(), before);
}

// Each case names what the refusal must mention, users or configuration, next to its preparation
// and its action.
INSTANTIATE_TEST_SUITE_P(Windows, AdministratorActions,
    ::testing::Values(ActionCase { "add a user", "users", [](AdministratorActions& t) { t.openUsers(); },
                          [](AdministratorActions& t) { t.users->ExecuteAction(action::INT_ADD, -1); } },
        ActionCase { "save a new user", "users", [](AdministratorActions& t) { t.newUserTyped(); },
            [](AdministratorActions& t) { t.users->ExecuteAction(action::INT_SAVE, -1); } },
        ActionCase { "save a new user and continue", "users", [](AdministratorActions& t) { t.newUserTyped(); },
            [](AdministratorActions& t) { t.users->ExecuteAction(action::INT_SAVE_CONTINUE, -1); } },
        ActionCase { "save a changed user", "users",
            [](AdministratorActions& t) {
                // The entry face is open on bob with a changed name and role, so INT_SAVE_DIRTY
                // has something to write.
                t.editBob();
                t.users->txtusername()->setText(QStringLiteral("Robert"));
                t.users->chkRole()->setChecked(true);
            },
            [](AdministratorActions& t) { t.users->ExecuteAction(action::INT_SAVE_DIRTY, -1); } },
        ActionCase { "delete a user", "users", [](AdministratorActions& t) { t.chooseBob(); },
            [](AdministratorActions& t) { t.users->ExecuteAction(action::INT_DELETE, -1); } },
        ActionCase { "change a user's password", "users",
            [](AdministratorActions& t) {
                t.editBob();
                // The second tab holds the password change.
                t.users->SSTab1()->setCurrentIndex(1);
                t.users->txtNewPassword()->setText(QStringLiteral("new123"));
                t.users->txtConfirmNewPassword()->setText(QStringLiteral("new123"));
            },
            [](AdministratorActions& t) { t.users->lblTab2ChangePassword_Click(); } },
        ActionCase { "connect to another database", "configuration",
            [](AdministratorActions& t) {
                // Points the configuration window at the second database made in SetUp.
                t.config = new frmConfig();
                t.config->txtAccessFile()->setText(t.other);
            },
            [](AdministratorActions& t) { t.config->lblMDBConnect_Click(); } },
        ActionCase { "back up", "configuration",
            [](AdministratorActions& t) { t.openBackup()->txtBackupFileName()->setText(t.target.path()); },
            [](AdministratorActions& t) { t.backup->lblGo_Click(); } },
        ActionCase { "restore", "configuration",
            [](AdministratorActions& t) {
                // Restore needs a backup first, so one is taken into the target with a scripted
                // yes. Bob's name is then changed, so restoring brings the old name back and
                // alters the state. The restore file is the db inside the folder named for today.
                t.openBackup()->txtBackupFileName()->setText(t.target.path());
                t.dialogs.answer(6);
                t.backup->lblGo_Click();
                t.db().execute(QStringLiteral("UPDATE Admin_User SET UserName = 'Later' WHERE UserID = 'bob'"));
                t.backup->txtRestoreFileName()->setText(
                    QDir(t.target.path())
                        .filePath(BackupService::BackupFolderName(QDate::currentDate()) + QStringLiteral("/db")));
            },
            [](AdministratorActions& t) { t.backup->lblRestoreGo_Click(); } },
        ActionCase { "compact", "configuration", [](AdministratorActions& t) { t.openBackup(); },
            [](AdministratorActions& t) { t.backup->lblcompact_Click(); } },
        ActionCase { "save the reminder", "configuration",
            [](AdministratorActions& t) {
                // Turns the reminder on with an 8-day interval.
                t.openBackup()->Check1()->setChecked(true);
                t.backup->txtdays()->setText(QStringLiteral("8"));
            },
            [](AdministratorActions& t) { t.backup->lblSave_Click(); } },
        ActionCase { "save the default approval", "configuration",
            [](AdministratorActions& t) { t.openBackup()->chkapproveQuestion()->setChecked(true); },
            [](AdministratorActions& t) { t.backup->lblapprove_Click(); } }),
    [](const ::testing::TestParamInfo<ActionCase>& info) {
        // Test names are the case names with each character that is not a letter or digit turned
        // into '_', so "change a user's password" becomes change_a_user_s_password. The unsigned
        // char cast keeps isalnum defined for bytes above 127.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
