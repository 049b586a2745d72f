/*
 * Lets the signed-in user change their own password. The constructor builds five boxes, fills the
 * disabled id and name boxes from the session globals, and wires the Change Password picture. The
 * click runs Findingerror, which does its local checks on the typed text first and only then calls
 * IsUserExists, the one check that reads the database. IsUserExists compares the MD5 digest of the
 * current password with the stored one. When every check passes, UpdateUser writes the digest of
 * the new password through UserStore on the shared connection, and a result of one row closes the
 * window.
 */
#include "shell/frmUser.h"

#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/MD5.h"
#include "core/SharedConnection.h"
#include "core/Texts.h"
#include "core/UserRights.h"
#include "core/clsGetRec.h"
#include "platform/ClickableImage.h"
#include "platform/Twips.h"
#include "shell/ShellUi.h"
#include "shell/UserStore.h"

#include <QLineEdit>

using namespace modMainModule;

namespace {

const QString kCaption = QStringLiteral("Change User Password");

} // namespace

frmUser::frmUser(QWidget* parent)
    : AdminWindow(QStringLiteral("frmUser"), kCaption, QRect(60, 250, 11805, 8895), parent)
{
    addClosePicture(11370, 135);
    setClosesOnEscape(true);

    const shellui::BoxRow rows[] = {
        { "User ID:", "txtUserID", &m_txtUserID, false },
        { "User Name:", "txtUserName", &m_txtUserName, false },
        { "Current Password:", "txtPassword", &m_txtPassword, true },
        { "New Password:", "txtNewPassword", &m_txtNewPassword, true },
        { "Confirm New Password:", "txtConfirmPassword", &m_txtConfirmPassword, true },
    };
    // The returned position is used just below, to place the Change Password picture 200 units
    // under the last box.
    const int top = shellui::makeBoxColumn(this, rows, 2400, 2400, 4900, 1200, 500, 20);
    for (QLineEdit* box : { m_txtPassword, m_txtNewPassword, m_txtConfirmPassword })
        shellui::paintFocus(box);
    // The id and name are shown only. IsUserExists reads the id from this box, while UpdateUser
    // uses CurrentUserId directly; both start from the same global.
    m_txtUserID->setEnabled(false);
    m_txtUserName->setEnabled(false);

    m_lblChangePassword
        = windowkit::pictureButton(this, QStringLiteral("lblChangePassword"), QStringLiteral("Change Password"),
            platform::twRect(4900, top + 200, 1800, 330), shellui::buttonLook(QStringLiteral("imgChangePassword")));
    m_lblChangePassword->setToolTip(QStringLiteral("Change User Password"));
    // Because the connection is queued, the handler runs from the event loop after the click
    // signal has returned. The unloadSelf() it may call therefore does not happen while the
    // picture is still emitting.
    connect(m_lblChangePassword, &platform::ClickableImage::clicked, this, &frmUser::lblChangePassword_Click,
        Qt::QueuedConnection);

    m_txtUserID->setText(CurrentUserId);
    m_txtUserName->setText(CurrentUserName);
    Forms::add(this);
}

frmUser::~frmUser() = default;

void frmUser::lblChangePassword_Click()
{
    try {
        if (Findingerror())
            return;
        // Only a count of exactly one updated row counts as success. Any other count, zero for
        // instance, keeps the window open and clears the three password boxes for retyping.
        if (UpdateUser() == 1) {
            shellui::notice(QStringLiteral("Password changed successfully."));
            unloadSelf();
            return;
        }
        m_txtPassword->clear();
        m_txtNewPassword->clear();
        m_txtConfirmPassword->clear();
        m_txtPassword->setFocus();
    } catch (const std::exception& e) {
        // UpdateUser has no catch of its own, so a database failure during the write ends up here.
        shellui::showErrorBox(e, this);
    }
}

bool frmUser::Findingerror()
{
    try {
        // The text is trimmed, so a current password made only of spaces counts as blank.
        if (m_txtPassword->text().trimmed().isEmpty()) {
            shellui::noticeAndSelect(
                GetMessageText(QStringLiteral("frmLogin"), QStringLiteral("blank_pass")), m_txtPassword);
            return true;
        }
        if (shellui::refuseBlankOrShortPassword(m_txtNewPassword, m_txtConfirmPassword))
            return true;
        // The new password is tested before the current one is checked against the database.
        if (m_txtNewPassword->text() == m_txtPassword->text()) {
            shellui::noticeAndRetype(QStringLiteral("New password and old password cannot be same."),
                { m_txtNewPassword, m_txtConfirmPassword });
            return true;
        }
        if (shellui::refusePasswordMismatch(m_txtNewPassword, m_txtConfirmPassword))
            return true;
        // This is reached only after every local check passes. On failure all three password boxes
        // are cleared, because the fault may lie in the current password.
        if (!IsUserExists()) {
            shellui::noticeAndRetype(GetMessageText(QStringLiteral("frmLogin"), QStringLiteral("invalid_user")),
                { m_txtPassword, m_txtNewPassword, m_txtConfirmPassword });
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmUser - Findingerror"), e);
        // An exception counts as an error, so the change stops instead of going on unchecked.
        return true;
    }
}

bool frmUser::IsUserExists()
{
    try {
        // Only the digest of the typed password is sent, so it is matched against stored digests.
        // UpdateUser stores the new password the same way.
        const QString digest = MD5().DigestString(m_txtPassword->text());
        db::Recordset rs;
        clsGetRec().ADMIN_USER(rs, QStringLiteral("UserName, userPassword, UserId, Role "), m_txtUserID->text(),
            QString(), digest, QString(), QString());
        // A closed or empty recordset means no user has this id together with this password
        // digest.
        if (!rs.isOpen() || rs.eof())
            return false;
        // On a match, the session's user name and id value are refreshed from the stored row.
        CurrentUserName = rs.text(QStringLiteral("UserName"));
        CurrentUserIdValue = rs.text(QStringLiteral("UserID"));
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmUser - IsUserExists"), e);
        return false;
    }
}

qint64 frmUser::UpdateUser()
{
    db::Connection& conn = SharedConnection();
    const QString digest = MD5().DigestString(m_txtNewPassword->text());
    // Returns the row count reported by the store, which lblChangePassword_Click compares with 1.
    return UserStore(conn).setPasswordDigest(CurrentUserId, digest);
}
