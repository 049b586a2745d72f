// The own-password window: the order of its checks and a change after which only the new
// password signs in.

#include "ScriptedDialogs.h"
#include "SignedInUser.h"
#include "TestProgramFolder.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/MD5.h"
#include "core/Texts.h"
#include "core/UserRights.h"
#include "core/clsGetRec.h"
#include "platform/Database.h"
#include "shell/frmUser.h"

#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

class PasswordTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The stored password is the digest of "old12", and the id is spelled "Bob" in the row.
        DBConnection->execute(
            QStringLiteral("INSERT INTO Admin_User (UserID, UserName, UserPassword, Role) VALUES ('Bob', 'Bob', ?, 0)"),
            { MD5().DigestString(QStringLiteral("old12")) });
        // A normal user, signed in as typed; the row keeps its own spelling of the id.
        signInAs(QStringLiteral("bob"), false);
        // The name box of the window shows this value (see ShowsTheSignedInUser).
        CurrentUserName = QStringLiteral("Bob");
        ActiveFormTitle = QStringLiteral("Change User Password");
        // Built last, after the user and globals are in place; form is a QPointer, so it becomes
        // null when the window unloads itself.
        form = new frmUser();
    }
    void TearDown() override
    {
        // data() is null when the window has already unloaded itself, and deleting null does
        // nothing.
        delete form.data();
        UserRights::signOut();
        ProgramTest::TearDown();
    }

    // The sign-in's own test: the id without regard to case, the password's digest exactly.
    bool signsIn(const QString& id, const QString& password)
    {
        db::Recordset rs;
        // The lookup is given the digest of the typed password; a sign-in succeeds when the
        // recordset opens with at least one row.
        clsGetRec().ADMIN_USER(rs, QStringLiteral("UserName, UserPassword, UserId, Role"), id, QString(),
            MD5().DigestString(password), QString(), QString());
        return rs.isOpen() && !rs.eof();
    }
    // Fills the current, new and confirm boxes in that order before a click.
    void type(const QString& current, const QString& fresh, const QString& confirm)
    {
        form->txtPassword()->setText(current);
        form->txtNewPassword()->setText(fresh);
        form->txtConfirmPassword()->setText(confirm);
    }

    // Constructed with the fixture, so every test starts recording dialogs and scripting answers
    // from empty.
    ScriptedDialogs dialogs;
    QPointer<frmUser> form;
};

} // namespace

TEST_F(PasswordTest, ShowsTheSignedInUser)
{
    // The id box shows the id as typed at sign-in, "bob", and cannot be edited. All three password
    // boxes are masked and limited to 8 characters.
    EXPECT_EQ(form->txtUserID()->text(), QStringLiteral("bob"));
    EXPECT_FALSE(form->txtUserID()->isEnabled());
    EXPECT_EQ(form->txtUserName()->text(), QStringLiteral("Bob"));
    for (QLineEdit* box : { form->txtPassword(), form->txtNewPassword(), form->txtConfirmPassword() }) {
        EXPECT_EQ(box->maxLength(), 8);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    }
}

TEST_F(PasswordTest, AfterAChangeOnlyTheNewPasswordSignsIn)
{
    // After the change, "BOB" still signs in because the id ignores case, while "NEW123" fails
    // because the digest must match exactly. CurrentUserIdValue then holds the row's spelling
    // "Bob".
    type(QStringLiteral("old12"), QStringLiteral("new123"), QStringLiteral("new123"));
    form->lblChangePassword_Click();

    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("Password changed successfully.") });
    EXPECT_TRUE(form.isNull()); // the window unloads itself
    EXPECT_FALSE(signsIn(QStringLiteral("bob"), QStringLiteral("old12")));
    EXPECT_TRUE(signsIn(QStringLiteral("BOB"), QStringLiteral("new123")));
    EXPECT_FALSE(signsIn(QStringLiteral("bob"), QStringLiteral("NEW123")));
    EXPECT_EQ(CurrentUserIdValue, QStringLiteral("Bob"));
}

TEST_F(PasswordTest, ChecksInOrderAndChangesNothingOnRefusal)
{
    // The expected messages are read through GetMessageText, so the cases do not depend on that
    // text.
    const QString blankPass = GetMessageText(QStringLiteral("frmLogin"), QStringLiteral("blank_pass"));
    const QString invalidUser = GetMessageText(QStringLiteral("frmLogin"), QStringLiteral("invalid_user"));
    struct Case
    {
        const char* current;
        const char* fresh;
        const char* confirm;
        QString message;
        bool currentEmptied; // the current password box is emptied too
        bool newEmptied;
    };
    // Each row is stopped by a different check. Whitespace-only passwords count as blank, and
    // "abcd" has 4 characters, below the minimum of 5. Only the last row reaches the check of the
    // current password.
    const Case cases[] = {
        { " ", "new123", "new123", blankPass, false, false },
        { "old12", "  ", "new123", blankPass, false, false },
        { "old12", "abcd", "abcd", QStringLiteral("Password length should be minimum 5 characters."), false, false },
        { "old12", "new123", "", blankPass, false, false },
        // The new password equal to the current one is refused first, even when the current one is wrong.
        { "wrong1", "wrong1", "wrong1", QStringLiteral("New password and old password cannot be same."), false, true },
        { "old12", "old12", "other1", QStringLiteral("New password and old password cannot be same."), false, true },
        { "old12", "new123", "new124", QStringLiteral("New password and confirm password do not match."), false, true },
        { "wrong1", "new123", "new123", invalidUser, true, true },
    };
    // All rows run on the same window, which must stay loaded after every refusal, and the old
    // password must still sign in each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " / " + c.current);
        dialogs.clear();
        type(QLatin1String(c.current), QLatin1String(c.fresh), QLatin1String(c.confirm));
        form->lblChangePassword_Click();
        ASSERT_FALSE(form.isNull());
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(dialogs.last().style, 64);
        // The current box is emptied only after a wrong current password, or when it was typed
        // empty.
        EXPECT_EQ(form->txtPassword()->text().isEmpty(), c.currentEmptied || QLatin1String(c.current).isEmpty());
        if (c.newEmptied) {
            EXPECT_TRUE(form->txtNewPassword()->text().isEmpty());
            EXPECT_TRUE(form->txtConfirmPassword()->text().isEmpty());
        }
        EXPECT_TRUE(signsIn(QStringLiteral("bob"), QStringLiteral("old12")));
    }
}

TEST_F(PasswordTest, CloseAsksAndUnloads)
{
    // The close question goes unscripted and is answered No, so the window stays. With answer 6
    // scripted, CloseForm unloads it.
    form->imgClose_Click();
    EXPECT_FALSE(form.isNull()); // the unscripted question answers No
    dialogs.answer(6);
    EXPECT_TRUE(form->CloseForm());
    EXPECT_TRUE(form.isNull());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmUser")));
}
