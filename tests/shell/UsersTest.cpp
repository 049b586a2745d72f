// User management: adding a user with rights and subjects, the duplicate test, deleting a selection,
// the built-in administrator, validation, a user's password, and values holding quotes.

#include "ScriptedDialogs.h"
#include "SignedInUser.h"
#include "TestProgramFolder.h"

#include "core/ChildForm.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "forms/CatalogueRecord.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "shell/UserStore.h"
#include "shell/frmSubjectUser.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

// Every user that addUser stores gets this digest, the same one a form save of "secret1" writes in
// the first test.
const QString kSecret1Digest = QStringLiteral("E5E7446966619E5DF23DF17C0E146570"); // MD5 of "secret1"

// Each test gets a board, a class, subjects 4, 7 and 9, the title User Management, and "admin"
// signed in as administrator.
class UsersTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The subject ids 4, 7 and 9 are the ones the store tests write. selectAvailable finds
        // these subjects by name.
        db().executeScript(QStringLiteral(
            "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'State');"
            "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Ten');"
            "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (4, 1, 'Physics'), (7, 1, 'Chemistry'),"
            " (9, 1, 'Biology');"));
        // ValidationMessagesInOrder checks that each message's caption contains this title.
        ActiveFormTitle = QStringLiteral("User Management");
        signInAs(QStringLiteral("admin"), true);
    }
    void TearDown() override
    {
        // The QPointer is null once the form has deleted itself, as in ClosingFreesTheMenu, and
        // deleting null does nothing.
        delete form.data();
        // Signing out keeps the administrator's rights from reaching the next test.
        UserRights::signOut();
        ProgramTest::TearDown();
    }

    db::Connection& db() { return *DBConnection; }
    // Used both for COUNT(*) and for single values such as Role.
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }
    // Every added user gets the digest of "secret1". Role defaults to 0, and the rights columns
    // are left to the table's defaults.
    void addUser(const QString& id, const QString& name, int role = 0)
    {
        db().execute(
            QStringLiteral("INSERT INTO Admin_User (UserID, UserName, UserPassword, Role) VALUES (?, ?, ?, ?)"),
            { id, name, kSecret1Digest, role });
    }
    // Holding the form in the fixture's QPointer lets TearDown free it whether or not it is still
    // alive.
    frmSubjectUser* open()
    {
        form = new frmSubjectUser();
        return form;
    }
    // The grid row showing a user id, -1 when none does.
    int rowOf(const QString& id)
    {
        // Row 0 is never matched, so a found row is at least 1, which the tests check with > 0.
        FlexGrid* grid = form->msgriduserdetail();
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0) == id)
                return r;
        return -1;
    }
    void selectAvailable(const QStringList& subjects)
    {
        // Every entry is set, so entries not named become deselected. For a first column reading
        // A/B/Physics, section 2 is Physics.
        TwoColumnList* list = form->lstavailablesubject();
        for (int i = 0; i < list->ListCount(); ++i)
            list->setSelected(i, subjects.contains(list->List(i, 0).section(QLatin1Char('/'), 2)));
    }
    // Only fills the four fields; saving is left to the caller.
    void typeUser(const QString& id, const QString& name, const QString& password, const QString& confirm)
    {
        form->txtuserid()->setText(id);
        form->txtusername()->setText(name);
        form->txtuserpassword()->setText(password);
        form->txtConfirmPassword()->setText(confirm);
    }

    // Records each message the form shows and gives the answers a test scripts with answer().
    ScriptedDialogs dialogs;
    QPointer<frmSubjectUser> form;
};

// The save is told in the program's own message box, as an information, like every other notice.
bool toldSavedInTheProgramsBox(const ScriptedDialogs& dialogs)
{
    // Only the first request with the save text decides the result. It answers false when that
    // text never appeared.
    for (const dialogs::Request& r : dialogs.asked())
        if (r.text == QLatin1String("User details saved successfully."))
            return r.kind == dialogs::Kind::Alert && r.imageType == QLatin1String("INFORMATION");
    return false;
}

} // namespace

TEST_F(UsersTest, NewNormalUserIsStoredWithDigestRoleRightsAndTwoSubjects)
{
    open();
    // Starts an addition, which switches the form to its entry face.
    form->ExecuteAction(action::INT_ADD, -1);
    ASSERT_TRUE(form->entryFace()->isVisibleTo(form));
    typeUser(QStringLiteral("jane"), QStringLiteral("Jane Doe"), QStringLiteral("secret1"), QStringLiteral("secret1"));
    form->chkDelete()->setChecked(true);
    form->chkApprovedQuestion()->setChecked(true);
    selectAvailable({ QStringLiteral("Physics"), QStringLiteral("Biology") });
    // Moves the two selected subjects to the allowed list; only subjects in that list are saved.
    form->cmdinsert_Click();
    EXPECT_EQ(form->lstselectedsubject()->ListCount(), 2);

    form->ExecuteAction(action::INT_SAVE, -1);

    EXPECT_TRUE(toldSavedInTheProgramsBox(dialogs));
    db::Recordset rs;
    rs.open(db(), QStringLiteral("SELECT * FROM Admin_User WHERE UserID = 'jane'"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(QStringLiteral("UserName")), QStringLiteral("Jane Doe"));
    EXPECT_EQ(rs.text(QStringLiteral("UserPassword")), kSecret1Digest);
    EXPECT_EQ(rs.toLongLong(QStringLiteral("Role")), 0);
    // chkDelete is stored in Reserve_Col3, the column UserRights reads for deleting. The unticked
    // edit right leaves Reserve_Col4 at 0.
    EXPECT_EQ(rs.toLongLong(QStringLiteral("Reserve_Col3")), 1);
    EXPECT_EQ(rs.toLongLong(QStringLiteral("Reserve_Col4")), 0);
    EXPECT_EQ(rs.toLongLong(QStringLiteral("ApprovedStatus")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_UserSubject WHERE UserID = 'jane'")), 2);
    // Both rows are the ids of Physics (4) and Biology (9), not just any two subjects.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM CC_UserSubject WHERE UserID = 'jane' AND SubjectID IN (4, 9)")), 2);
    // Save and list: back on the list, which shows the new user.
    EXPECT_TRUE(form->listFace()->isVisibleTo(form));
    // The list is reloaded after the save, so the new id has a row.
    EXPECT_GT(rowOf(QStringLiteral("jane")), 0);
}

TEST_F(UsersTest, UserIdDifferingOnlyInCaseIsRefused)
{
    // The stored id differs from the typed "JANE" only in case.
    addUser(QStringLiteral("Jane"), QStringLiteral("Jane"));
    open();
    form->ExecuteAction(action::INT_ADD, -1);
    typeUser(QStringLiteral("JANE"), QStringLiteral("Other"), QStringLiteral("secret1"), QStringLiteral("secret1"));
    form->ExecuteAction(action::INT_SAVE, -1);

    EXPECT_TRUE(dialogs.saw(QStringLiteral("UserId already exist.")));
    EXPECT_FALSE(dialogs.saw(QStringLiteral("User details saved successfully.")));
    // UPPER counts both spellings, so 1 means nothing was added.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Admin_User WHERE UPPER(UserID) = 'JANE'")), 1);
    // The form stays on the entry face, so the typed values can be corrected.
    EXPECT_TRUE(form->entryFace()->isVisibleTo(form));
}

TEST_F(UsersTest, DeletingSelectionWithAdminInTheMiddleDeletesTheOthers)
{
    // Sorted by name: Aaron, Administrator (the built-in "admin"), Zoe.
    addUser(QStringLiteral("aaa"), QStringLiteral("Aaron"));
    addUser(QStringLiteral("zed"), QStringLiteral("Zoe"));
    db().execute(QStringLiteral("INSERT INTO CC_UserSubject (UserID, SubjectID) VALUES ('aaa', 4), ('zed', 7)"));
    open();
    // Rows follow the names, so the selection from row 1 to row 3 covers admin in its middle.
    ASSERT_EQ(rowOf(QStringLiteral("aaa")), 1);
    ASSERT_EQ(rowOf(QStringLiteral("admin")), 2);
    ASSERT_EQ(rowOf(QStringLiteral("zed")), 3);
    form->msgriduserdetail()->setRow(1);
    form->msgriduserdetail()->setRowSel(3);
    dialogs.answer(6);

    form->ExecuteAction(action::INT_DELETE, -1);

    EXPECT_TRUE(dialogs.saw(QStringLiteral("Are you sure you want to delete this user?")));
    // The refusal is shown once for admin, and the other two users in the selection are still
    // deleted.
    EXPECT_EQ(dialogs.texts().count(QStringLiteral("You cannot delete \"admin\" userid.")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Admin_User")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Admin_User WHERE UserID = 'admin'")), 1);
    // The subject rows of both deleted users go with them: one each, 2 in all.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_UserSubject")), 0);
}

TEST_F(UsersTest, DeleteStartedOnAdminIsRefusedBeforeTheQuestion)
{
    addUser(QStringLiteral("zed"), QStringLiteral("Zoe"));
    open();
    const int adminRow = rowOf(QStringLiteral("admin"));
    // The selection runs from admin's row to zed's, with admin as its first row.
    ASSERT_GT(adminRow, 0);
    form->msgriduserdetail()->setRow(adminRow);
    form->msgriduserdetail()->setRowSel(rowOf(QStringLiteral("zed")));

    form->ExecuteAction(action::INT_DELETE, -1);

    // Only the refusal is shown; no question is asked, and both users remain.
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("You cannot delete \"admin\" userid.") });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Admin_User")), 2);
}

TEST_F(UsersTest, AdminRoleCannotBeRemoved)
{
    open();
    form->msgriduserdetail()->setRow(rowOf(QStringLiteral("admin")));
    // Editing the administrator shows the all-subjects notice and hides the password field.
    form->ExecuteAction(action::INT_EDIT, -1);
    ASSERT_TRUE(form->EditMode());
    ASSERT_TRUE(form->chkRole()->isChecked());
    EXPECT_TRUE(dialogs.saw(QStringLiteral("All subjects will be allowed for \"Admin\"role")));
    EXPECT_FALSE(form->txtuserpassword()->isVisibleTo(form));

    // The untick is undone with a message rather than kept until the save.
    form->chkRole()->setChecked(false);

    EXPECT_TRUE(dialogs.saw(QStringLiteral("You cannot change role of \"admin\" userid.")));
    EXPECT_TRUE(form->chkRole()->isChecked());
    form->ExecuteAction(action::INT_SAVE, -1);
    // After saving, the stored role is still 1.
    EXPECT_EQ(count(QStringLiteral("SELECT Role FROM Admin_User WHERE UserID = 'admin'")), 1);
}

TEST_F(UsersTest, EditingReplacesSubjectsAndKeepsPassword)
{
    addUser(QStringLiteral("bob"), QStringLiteral("Bob"));
    db().execute(QStringLiteral("INSERT INTO CC_UserSubject (UserID, SubjectID) VALUES ('bob', 4), ('bob', 7)"));
    open();
    form->msgriduserdetail()->setRow(rowOf(QStringLiteral("bob")));
    form->ExecuteAction(action::INT_EDIT, -1);
    // bob has subjects 4 and 7, so only 9 is left in the available list.
    ASSERT_EQ(form->lstselectedsubject()->ListCount(), 2);
    EXPECT_EQ(form->lstavailablesubject()->ListCount(), 1);

    form->txtusername()->setText(QStringLiteral("Robert"));
    // As a click on the first entry: it becomes the current entry and is selected.
    form->lstselectedsubject()->setListIndex(0);
    form->lstselectedsubject()->setSelected(0, true);
    // Removes subject 4 or 7, the one at index 0, leaving one allowed subject.
    form->cmdRemove_Click();
    form->ExecuteAction(action::INT_SAVE, -1);
    EXPECT_TRUE(toldSavedInTheProgramsBox(dialogs));

    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UserName FROM Admin_User WHERE UserID = 'bob'")).toString(),
        QStringLiteral("Robert"));
    // The edit face has no password field in use, so the stored digest stays.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UserPassword FROM Admin_User WHERE UserID = 'bob'")).toString(),
        kSecret1Digest);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_UserSubject WHERE UserID = 'bob'")), 1);
}

TEST_F(UsersTest, ValidationMessagesInOrder)
{
    struct Case
    {
        const char* id;
        const char* name;
        const char* password;
        const char* confirm;
        const char* message;
    };
    // In each case every field before the failing one is valid, so exactly one check fails. "abcd"
    // has 4 characters, under the 5 required. A short confirmation ("abc") is reported before any
    // mismatch. "Secret1" against "secret1" shows the comparison is case-sensitive.
    const Case cases[] = {
        { "  ", "Name", "secret1", "secret1", "Please enter user id." },
        { "kim", " ", "secret1", "secret1", "Please enter user name." },
        { "kim", "Kim", "  ", "secret1", "Please enter password." },
        { "kim", "Kim", "abcd", "abcd", "Password length should be minimum 5 characters." },
        { "kim", "Kim", "secret1", "", "Please enter confirm password." },
        { "kim", "Kim", "secret1", "abc", "Password length should be minimum 5 characters." },
        { "kim", "Kim", "secret1", "Secret1", "Password and confirm password do not match." },
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared for each case, so a count of 1 means one message per failed save.
        dialogs.clear();
        // A new addition for each case starts the entry face again, whatever the last failure left
        // behind.
        form->ExecuteAction(action::INT_ADD, -1);
        typeUser(QLatin1String(c.id), QLatin1String(c.name), QLatin1String(c.password), QLatin1String(c.confirm));
        form->ExecuteAction(action::INT_SAVE, -1);
        // A stop after the first message keeps one case from reporting the next case's text.
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.last().text, QLatin1String(c.message));
        EXPECT_EQ(dialogs.last().caption.contains(QStringLiteral("User Management")), true);
        // No failed save may leave a row for kim.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Admin_User WHERE UserID = 'kim'")), 0);
    }
}

TEST_F(UsersTest, ChangePasswordTabSetsTheDigestOrAnswersInvalid)
{
    addUser(QStringLiteral("bob"), QStringLiteral("Bob"));
    open();
    form->msgriduserdetail()->setRow(rowOf(QStringLiteral("bob")));
    form->ExecuteAction(action::INT_EDIT, -1);
    // Tab 1 takes the id of the user being edited.
    form->SSTab1()->setCurrentIndex(1);
    EXPECT_EQ(form->txtUserIDchgpswd()->text(), QStringLiteral("bob"));
    form->txtNewPassword()->setText(QStringLiteral("new123"));
    form->txtConfirmNewPassword()->setText(QStringLiteral("new123"));
    // The new digest is written to bob's row only.
    form->lblTab2ChangePassword_Click();
    EXPECT_TRUE(dialogs.saw(QStringLiteral("Password changed successfully.")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UserPassword FROM Admin_User WHERE UserID = 'bob'")).toString(),
        QStringLiteral("68A0099B3F45357798639A30C5FE3154"));

    // An id typed on tab 0 that no user has.
    form->SSTab1()->setCurrentIndex(0);
    // Tab 1 now uses this id; since no row holds it, the change is refused.
    form->txtuserid()->setText(QStringLiteral("nobody"));
    form->SSTab1()->setCurrentIndex(1);
    form->txtNewPassword()->setText(QStringLiteral("new123"));
    form->txtConfirmNewPassword()->setText(QStringLiteral("new123"));
    dialogs.clear();
    // The only message is the refusal.
    form->lblTab2ChangePassword_Click();
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("Invalid password.") });
}

TEST_F(UsersTest, SearchListsNameOrIdInEitherCase)
{
    addUser(QStringLiteral("x1"), QStringLiteral("Sam"));
    addUser(QStringLiteral("ABC"), QStringLiteral("Zed"));
    addUser(QStringLiteral("q9"), QStringLiteral("Quinn"));
    open();
    struct Case
    {
        const char* search;
        QStringList ids;
        const char* counter;
    };
    // "a" finds admin, x1 through the name Sam, and ABC through its id in another case. "QUI"
    // finds Quinn by name. "%" finds nothing although every user exists, so it does not act as a
    // wildcard.
    const Case cases[] = {
        { "a", { QStringLiteral("admin"), QStringLiteral("x1"), QStringLiteral("ABC") }, "1 to 3 of 3" },
        { "QUI", { QStringLiteral("q9") }, "1 to 1 of 1" },
        { "%", {}, "Zero records" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        form->txtSearch()->setText(QLatin1String(c.search));
        form->imgGo_Click();
        QStringList shown;
        // Blank rows are skipped, since the grid can show a row with no user.
        for (int r = 1; r < form->msgriduserdetail()->Rows(); ++r)
            if (!form->msgriduserdetail()->TextMatrix(r, 0).isEmpty())
                shown << form->msgriduserdetail()->TextMatrix(r, 0);
        // Compared as sets, so the grid's order does not matter.
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()), QSet<QString>(c.ids.begin(), c.ids.end()));
        // The counter reads "Zero records" when nothing matches, otherwise the first, last and
        // total shown.
        EXPECT_EQ(RecordsLabelText, QLatin1String(c.counter));
    }
}

// Ids holding quotes are values like any other: they never reach other users' rows.
TEST_F(UsersTest, IdsWithQuotesOnlyTouchTheirOwnRows)
{
    // The ids hold a double quote, a single quote and condition-like text; "ab" is a plain
    // control.
    const QStringList ids
        = { QStringLiteral("a\"b"), QStringLiteral("a'b"), QStringLiteral("\" OR \"1\"=\"1"), QStringLiteral("ab") };
    UserStore store(db());
    for (const QString& id : ids) {
        UserStore::User u;
        u.userId = id;
        u.userName = QStringLiteral("N ") + id;
        // Each insert writes one user with subject 4.
        ASSERT_EQ(store.insertUser(u, kSecret1Digest, { 4 }), 1);
    }
    for (const QString& target : ids) {
        SCOPED_TRACE(target.toStdString());
        // Each update reports exactly one changed row.
        EXPECT_EQ(store.setPasswordDigest(target, QStringLiteral("D-") + target), 1);
        EXPECT_EQ(store.subjectIds(target), QList<qint64> { 4 });
    }
    // Each row carries its own "D-" digest, so no update reached another user.
    for (const QString& id : ids)
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT UserPassword FROM Admin_User WHERE UserID = ?"), { id }).toString(),
            QStringLiteral("D-") + id);

    EXPECT_EQ(store.deleteUser(ids[2]), 1);
    EXPECT_EQ(store.deleteUser(ids[0]), 1);
    // Two deleted users leave three users and two of the four subject rows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Admin_User")), 3); // admin, a'b, ab
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_UserSubject")), 2);
    // The store also refuses "admin" spelled in upper case.
    EXPECT_THROW(store.deleteUser(QStringLiteral("ADMIN")), platform::Error);
}

// The store itself keeps the built-in administrator an administrator, in whatever case its id is given.
TEST_F(UsersTest, StoreRefusesToTakeTheAdministratorsRole)
{
    UserStore store(db());
    // Each spelling must be refused in the same way as the stored "admin".
    for (const QString& id : { QStringLiteral("admin"), QStringLiteral("ADMIN"), QStringLiteral("Admin") }) {
        SCOPED_TRACE(id.toStdString());
        UserStore::User u;
        u.userId = id;
        u.userName = QStringLiteral("Demoted");
        u.role = 0;
        u.canEdit = 1;
        EXPECT_THROW(store.updateUser(u, { 4 }), platform::Error);
        // The refused update leaves the role, the name and the subject rows as they were.
        EXPECT_EQ(count(QStringLiteral("SELECT Role FROM Admin_User WHERE UserID = 'admin'")), 1);
        EXPECT_NE(db().scalar(QStringLiteral("SELECT UserName FROM Admin_User WHERE UserID = 'admin'")).toString(),
            QStringLiteral("Demoted"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_UserSubject")), 0);
    }
    UserStore::User keep;
    keep.userId = QStringLiteral("admin");
    keep.userName = QStringLiteral("Chief");
    keep.role = 1;
    // An update that keeps role 1 goes through with no subjects and changes one row.
    EXPECT_EQ(store.updateUser(keep, {}), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UserName FROM Admin_User WHERE UserID = 'admin'")).toString(),
        QStringLiteral("Chief"));
}

// An id made to widen the statement's condition changes no other user's row, whether a user has that id or not.
TEST_F(UsersTest, UpdateUserBindsTheId)
{
    const QString injected = QStringLiteral("\" OR \"1\"=\"1");
    addUser(QStringLiteral("bob"), QStringLiteral("Bob"));
    addUser(QStringLiteral("ann"), QStringLiteral("Ann"));
    db().execute(QStringLiteral("INSERT INTO CC_UserSubject (UserID, SubjectID) VALUES ('bob', 4), ('ann', 7)"));
    // A snapshot of the admin, bob and ann rows, and of every subject row not belonging to the
    // quoted id, compared before and after each update.
    auto others = [this, &injected] {
        QStringList rows;
        db::Recordset rs;
        rs.open(db(),
            QStringLiteral("SELECT UserID, UserName, UserPassword, Role, Reserve_Col3, Reserve_Col4, ApprovedStatus "
                           "FROM Admin_User WHERE UserID IN ('admin', 'bob', 'ann') ORDER BY UserID"));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << rs.field(i).toString();
            rows << row.join(QLatin1Char('|'));
        }
        rs.open(db(), QStringLiteral("SELECT UserID, SubjectID FROM CC_UserSubject WHERE UserID <> ? ORDER BY UserID"),
            { injected });
        for (; !rs.eof(); rs.moveNext())
            rows << rs.text(0) + QLatin1Char('|') + rs.text(1);
        return rows;
    };
    UserStore store(db());
    UserStore::User u;
    u.userId = injected;
    u.userName = QStringLiteral("Mallory");
    u.role = 1;
    u.canDelete = 1;
    struct Case
    {
        const char* name;
        bool userExists;
        qint64 changed;
    };
    // The cases run in order: first no row has the quoted id and nothing changes, then one is
    // added and exactly that row changes.
    const Case cases[] = { { "no user has the id", false, 0 }, { "a user has the id", true, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.userExists)
            addUser(injected, QStringLiteral("Quoted"));
        const QStringList before = others();
        EXPECT_EQ(store.updateUser(u, { 9 }), c.changed);
        // No other user's row or subject changed, in either case.
        EXPECT_EQ(others(), before);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Admin_User WHERE UserName = 'Mallory'")), c.changed);
        // Subject 9 was written only for the quoted id, once it exists.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_UserSubject WHERE SubjectID = 9")), c.changed);
    }
}

// A failure while writing the rights leaves neither the user nor part of its rights.
TEST_F(UsersTest, UserAndRightsAreOneTransaction)
{
    // The trigger aborts only subject 99, so in each write below subject 4 or 9 goes in before the
    // failure.
    db().execute(QStringLiteral("CREATE TRIGGER refuse_subject BEFORE INSERT ON CC_UserSubject WHEN NEW.SubjectID = 99 "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    UserStore store(db());
    UserStore::User u;
    u.userId = QStringLiteral("kim");
    u.userName = QStringLiteral("Kim");
    // The user row and subject 4 were written before the abort, and neither remains.
    EXPECT_THROW(store.insertUser(u, kSecret1Digest, { 4, 99 }), platform::Error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Admin_User WHERE UserID = 'kim'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_UserSubject")), 0);

    ASSERT_EQ(store.insertUser(u, kSecret1Digest, { 4, 7 }), 1);
    u.userName = QStringLiteral("Kimberly");
    // The failed update keeps the old name and subjects 4 and 7.
    EXPECT_THROW(store.updateUser(u, { 9, 99 }), platform::Error);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UserName FROM Admin_User WHERE UserID = 'kim'")).toString(),
        QStringLiteral("Kim"));
    EXPECT_EQ(store.subjectIds(QStringLiteral("kim")), (QList<qint64> { 4, 7 }));
    // No transaction is left open after either failure.
    EXPECT_EQ(db().transactionDepth(), 0);
}

// Saving a user whom another administrator deleted meanwhile writes nothing and says so.
TEST_F(UsersTest, SavingAUserThatIsGoneWritesNoRights)
{
    addUser(QStringLiteral("bob"), QStringLiteral("Bob"));
    open();
    form->msgriduserdetail()->setRow(rowOf(QStringLiteral("bob")));
    form->ExecuteAction(action::INT_EDIT, -1);
    // The row is deleted after the form has loaded it for editing.
    db().execute(QStringLiteral("DELETE FROM Admin_User WHERE UserID = 'bob'"));
    form->lstavailablesubject()->setSelected(0, true);
    form->cmdinsert_Click();
    form->ExecuteAction(action::INT_SAVE, -1);

    EXPECT_FALSE(dialogs.saw(QStringLiteral("User details saved successfully.")));
    EXPECT_TRUE(dialogs.saw(QStringLiteral("no longer exists")));
    // No subject row is written for the missing user.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_UserSubject")), 0);
}

TEST_F(UsersTest, TickingAdminEmptiesAllowedListAndSavingDeletesSubjectRows)
{
    addUser(QStringLiteral("bob"), QStringLiteral("Bob"));
    db().execute(QStringLiteral("INSERT INTO CC_UserSubject (UserID, SubjectID) VALUES ('bob', 4)"));
    open();
    form->msgriduserdetail()->setRow(rowOf(QStringLiteral("bob")));
    form->ExecuteAction(action::INT_EDIT, -1);
    // Ticking the role empties the allowed list and hides the subject choice, since an
    // administrator may see every subject.
    form->chkRole()->setChecked(true);
    EXPECT_EQ(form->lstselectedsubject()->ListCount(), 0);
    EXPECT_FALSE(form->frmSubjectSelection()->isVisibleTo(form));
    form->ExecuteAction(action::INT_SAVE, -1);
    EXPECT_EQ(count(QStringLiteral("SELECT Role FROM Admin_User WHERE UserID = 'bob'")), 1);
    // Saving with role 1 removes bob's subject rows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CC_UserSubject")), 0);
}

TEST_F(UsersTest, ClosingFreesTheMenu)
{
    open();
    EXPECT_TRUE(ChildFormOpen);
    dialogs.answer(6);
    // CloseForm answers true and the form deletes itself, which nulls the QPointer.
    EXPECT_TRUE(form->CloseForm());
    EXPECT_TRUE(form.isNull());
    // The child-form flag and the loaded-form entry are both cleared, which frees the menu.
    EXPECT_FALSE(ChildFormOpen);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmSubjectUser")));
}

// The first password is set only where none is stored yet; a stored one stays.
TEST_F(UsersTest, AMissingPasswordIsSetAndAStoredOneIsKept)
{
    // NULL and blank stored passwords count as missing; a stored digest does not.
    UserStore store(db());
    const struct
    {
        const char* id;
        QVariant stored;
        qint64 changed;
    } cases[] = {
        { "nul", QVariant(), 1 },
        { "blank", QStringLiteral("  "), 1 },
        { "kept", kSecret1Digest, 0 },
    };
    for (const auto& c : cases) {
        UserStore::User u;
        u.userId = QLatin1String(c.id);
        ASSERT_EQ(store.insertUser(u, kSecret1Digest, {}), 1);
        db().execute(QStringLiteral("UPDATE Admin_User SET UserPassword = ? WHERE UserID = ?"), { c.stored, u.userId });
        SCOPED_TRACE(c.id);
        // The id is given in upper case, so the lookup ignores case.
        EXPECT_EQ(store.setMissingPasswordDigest(u.userId.toUpper(), QStringLiteral("NEW")), c.changed);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT UserPassword FROM Admin_User WHERE UserID = ?"), { u.userId })
                      .toString(),
            c.changed ? QStringLiteral("NEW") : c.stored.toString());
    }
    // An id that no user has changes no row.
    EXPECT_EQ(store.setMissingPasswordDigest(QStringLiteral("nobody"), QStringLiteral("NEW")), 0);
}
