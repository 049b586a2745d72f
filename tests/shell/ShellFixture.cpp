/*
 * Builds and tears down the shell tests' shared state: a fresh program folder and scripted message
 * boxes, the process-wide sign-in globals put back to what a fresh start leaves, and a modal
 * driver that hands every modal window to otherModal or rejects it so no test waits on a window.
 * The helpers load the main window (optionally signed in), run SQL on the test database through
 * connections of their own, seed users and script the user's part in the sign-in. TearDown undoes
 * SetUp in roughly reverse order: drivers and openers cleared, the main window and registered
 * forms deleted, deferred deletes flushed, and the program folder released last, after the global
 * connection.
 */
#include "ShellFixture.h"

#include "core/Connections.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/MD5.h"
#include "core/Modal.h"
#include "core/Programs.h"
#include "core/Startup.h"
#include "core/UserRights.h"
#include "platform/Database.h"
#include "platform/DisplayInfo.h"
#include "platform/ProgramFolder.h"
#include "shell/RegisterForms.h"
#include "shell/ShellServices.h"
#include "shell/frmFirstPassword.h"
#include "shell/frmLogin.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>

using namespace modMainModule;

void ShellTest::SetUp()
{
    folder = std::make_unique<TestProgramFolder>(false);
    dialogs = std::make_unique<ScriptedDialogs>();
    RegisterForms();

    // The state a fresh start leaves behind.
    CurrentUserId.clear();
    CurrentUserIdValue.clear();
    CurrentUserName.clear();
    CurrentUserIsAdmin = 0;
    UserCanDelete = 0;
    UserCanEdit = 0;
    UserCanApprove = false;
    AllowedSubjectIds.clear();
    IsBusy = false;
    ChildFormOpen = false;
    ApprovalFormOpen = false;
    ConnectedDatabaseText.clear();
    NetworkDatabasePath.clear();
    ShowToolTips = 1;
    SetCommonImages();
    SetCommonToolTips();
    ManualPath = platform::programPath(QStringLiteral("Quizloom_5.0_UserDoc.doc"));
    AppTitle = QStringLiteral("Quizloom");
    QGuiApplication::setApplicationDisplayName(ProjectTitle);
    // A fixed screen size keeps whatever the windows derive from it the same on every machine;
    // TearDown clears it again.
    platform::DisplayInfo::setScreenSize(QSize(1280, 1024));
    shell::resetProgramEndRequest();

    // Each modal window the program shows comes here instead of running its own loop; with no
    // otherModal it is rejected at once, so an unexpected modal window never blocks a test.
    core::setModalDriver([this](QDialog& d) {
        if (otherModal)
            otherModal(d);
        else
            d.reject();
    });
}

void ShellTest::TearDown()
{
    // The driver captures this fixture, so it is cleared before anything else is torn down.
    core::clearModalDriver();
    shell::setDocumentOpener(nullptr);
    core::setProgramStarter(nullptr);
    if (mdiMain* m = mdiMain::instance()) {
        // Child forms are unloaded through the main window before it is deleted.
        m->UnloadChildForms();
        delete m;
    }
    main = nullptr;
    // Only top-level widgets that Forms knows under their own object name are deleted; other
    // top-level widgets are left alone.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->objectName().isEmpty() && Forms::find(w->objectName()) == w)
            delete w;
    // Windows closed with deferred deletion are really destroyed here, before the database and the
    // folder go away beneath them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    IsBusy = false;
    ChildFormOpen = false;
    ApprovalFormOpen = false;
    platform::DisplayInfo::setScreenSize(QSize());
    dialogs.reset();
    // The global connection is dropped before the folder it opened is released.
    DBConnection.reset();
    folder.reset();
}

mdiMain* ShellTest::loadMain()
{
    main = mdiMain::Load();
    return main;
}

mdiMain* ShellTest::loadMainSignedIn()
{
    if (!loadMain())
        return nullptr;
    // Stopping the timer keeps the timed sign-in from running; the sign-in below takes its place.
    main->Timer1()->stop();
    // Opens the global connection that UserRights::signIn works against.
    ConnectMDBDataBase();
    UserRights::Row row;
    row.userId = QStringLiteral("anita");
    row.userName = QStringLiteral("Anita Rao");
    // Role 1 is what the sign-in tests treat as an administrator (isAdmin 1).
    row.role = 1;
    UserRights::signIn(row, QStringLiteral("1"));
    main->ShowSignedInUser();
    return main;
}

void ShellTest::exec(const QString& sql, const QVariantList& params)
{
    // A connection of its own, opened with the folder's key, so seeding works before and apart
    // from the program's DBConnection.
    db::Connection conn;
    conn.open(folder->databasePath(), TestProgramFolder::key().toUtf8());
    conn.execute(sql, params);
}

QVariant ShellTest::scalar(const QString& sql, const QVariantList& params)
{
    db::Connection conn;
    conn.open(folder->databasePath(), TestProgramFolder::key().toUtf8());
    return conn.scalar(sql, params);
}

void ShellTest::addUser(const NewUser& user)
{
    QVariant digest;
    // A null password leaves digest a null QVariant, so the row stores no digest at all.
    if (!user.password.isNull())
        digest = MD5().DigestString(user.password);
    exec(QStringLiteral("INSERT INTO ADMIN_USER (UserID, UserName, UserPassword, Role, Reserve_Col3, Reserve_Col4, "
                        "ApprovedStatus) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        { user.id, user.name, digest, user.role, user.reserveCol3, user.reserveCol4, user.approvedStatus });
    // One CC_UserSubject row per subject; an empty list adds none.
    for (qint64 subject : user.subjects)
        exec(QStringLiteral("INSERT INTO CC_UserSubject (UserID, SubjectID) VALUES (?, ?)"), { user.id, subject });
}

void ShellTest::setAdminPassword(const QString& password)
{
    exec(QStringLiteral("UPDATE ADMIN_USER SET UserPassword = ? WHERE UserID = 'admin'"),
        { MD5().DigestString(password) });
}

void ShellTest::answerSignIn(const QString& id, const QString& password, const QStringList& firstPasswords)
{
    // The pairs live behind a shared pointer because the lambda's captures are const and
    // std::function may copy it; each showing of the first-password window goes on with the pairs
    // the last one left.
    auto pending = std::make_shared<QStringList>(firstPasswords);
    otherModal = [this, id, password, pending](QDialog& d) {
        if (auto* login = qobject_cast<frmLogin*>(&d)) {
            ++signInRuns;
            // A null id stands for the user choosing Cancel.
            if (id.isNull()) {
                login->imgCancel_Click();
                return;
            }
            login->txtUserName()->setText(id);
            login->txtPassword()->setText(password);
            login->imgLogin_Click();
        } else if (auto* first = qobject_cast<frmFirstPassword*>(&d)) {
            ++firstPasswordRuns;
            // Each pair is one attempt; the user gives up when no pair is left.
            while (pending->size() >= 2 && first->result() != QDialog::Accepted) {
                first->txtNewPassword()->setText(pending->takeFirst());
                first->txtConfirmPassword()->setText(pending->takeFirst());
                first->lblChangePassword_Click();
            }
        } else {
            // Any other modal window is refused as a user closing it would.
            d.reject();
        }
    };
}
