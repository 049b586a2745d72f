#include "shell/frmUser.h"

#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/MD5.h"
#include "core/Texts.h"
#include "core/UserRights.h"
#include "core/clsGetRec.h"
#include "platform/ClickableImage.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Twips.h"
#include "shell/RegisterAdminForms.h"
#include "shell/UserStore.h"
#include "shell/controls/ctlVeritcalMenu.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace modMainModule;
using platform::tw;

namespace {

const QString kCaption = QStringLiteral("Change User Password");

QString descriptionOf(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const platform::Error*>(&e))
        return error->description();
    return QString::fromUtf8(e.what());
}

long numberOf(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const platform::Error*>(&e))
        return error->number();
    return 0;
}

void notice(const QString& text)
{
    ShowAlert(QString(), -1, text, 64, ActiveFormTitle);
}

} // namespace

frmUser::frmUser(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(kCaption);
    setGeometry(platform::twRect(60, 250, 11805, 8895));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(252, 252, 252));
    setPalette(pal);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    setFont(font);

    adminui::makeCaption(this, kCaption);
    adminui::makeClosePicture(this, 11370, 135, m_imgClose);
    for (MenuPicture* picture : m_imgClose)
        connect(picture, &MenuPicture::clicked, this, &frmUser::imgClose_Click, Qt::QueuedConnection);

    struct Row
    {
        const char* label;
        const char* name;
        QLineEdit** box;
        bool password;
    };
    const Row rows[] = {
        { "User ID:", "txtUserID", &m_txtUserID, false },
        { "User Name:", "txtUserName", &m_txtUserName, false },
        { "Current Password:", "txtPassword", &m_txtPassword, true },
        { "New Password:", "txtNewPassword", &m_txtNewPassword, true },
        { "Confirm New Password:", "txtConfirmPassword", &m_txtConfirmPassword, true },
    };
    int top = 1200;
    for (const Row& r : rows) {
        adminui::makeLabel(this, QLatin1String(r.label), 2400, top + 30, 2400, 285);
        *r.box
            = adminui::makeTextBox(this, QLatin1String(r.name), 4900, top, 3000, 315, r.password ? 8 : 20, r.password);
        if (r.password)
            adminui::paintFocus(*r.box);
        top += 500;
    }
    m_txtUserID->setEnabled(false);
    m_txtUserName->setEnabled(false);

    m_lblChangePassword = adminui::makeLabelButton(this, QStringLiteral("lblChangePassword"),
        QStringLiteral("imgChangePassword"), QStringLiteral("Change Password"), 4900, top + 200, 1800, 330);
    m_lblChangePassword->setToolTip(QStringLiteral("Change User Password"));
    connect(m_lblChangePassword, &platform::ClickableImage::clicked, this, &frmUser::lblChangePassword_Click,
        Qt::QueuedConnection);

    m_txtUserID->setText(CurrentUserId);
    m_txtUserName->setText(CurrentUserName);
    Forms::add(this);
}

frmUser::~frmUser() = default;

MD5& frmUser::digester()
{
    if (!m_md5)
        m_md5 = std::make_unique<MD5>();
    return *m_md5;
}

void frmUser::unloadSelf()
{
    Forms::unload(objectName());
}

void frmUser::ZOrder(int)
{
    adminui::bringForward(this);
}

void frmUser::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        CloseForm();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool frmUser::CloseForm()
{
    if (Unload_Confirmation(this, kCaption, 0) != 0)
        return false;
    unloadSelf();
    return true;
}

void frmUser::imgClose_Click()
{
    try {
        if (Unload_Confirmation(this, kCaption, 0) == 0)
            unloadSelf();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmUser - imgClose_Click"), e);
    }
}

void frmUser::lblChangePassword_Click()
{
    try {
        if (Findingerror())
            return;
        if (UpdateUser() == 1) {
            notice(QStringLiteral("Password changed successfully."));
            unloadSelf();
            return;
        }
        m_txtPassword->clear();
        m_txtNewPassword->clear();
        m_txtConfirmPassword->clear();
        m_txtPassword->setFocus();
    } catch (const std::exception& e) {
        dialogs::plainMessage(
            descriptionOf(e) + QStringLiteral(" ") + QString::number(numberOf(e)), 64, ActiveFormTitle, this);
    }
}

bool frmUser::Findingerror()
{
    try {
        const QString blankPass = GetMessageText(QStringLiteral("frmLogin"), QStringLiteral("blank_pass"));
        auto refuse = [](const QString& text, QLineEdit* box) {
            notice(text);
            adminui::selectAllText(box);
            return true;
        };
        if (m_txtPassword->text().trimmed().isEmpty())
            return refuse(blankPass, m_txtPassword);
        if (m_txtNewPassword->text().trimmed().isEmpty())
            return refuse(blankPass, m_txtNewPassword);
        if (m_txtNewPassword->text().trimmed().size() < 5)
            return refuse(QStringLiteral("Password length should be minimum 5 characters."), m_txtNewPassword);
        if (m_txtConfirmPassword->text().trimmed().isEmpty())
            return refuse(blankPass, m_txtConfirmPassword);
        // The new password is tested before the current one is checked against the database.
        if (m_txtNewPassword->text() == m_txtPassword->text()) {
            notice(QStringLiteral("New password and old password cannot be same."));
            m_txtNewPassword->clear();
            m_txtConfirmPassword->clear();
            m_txtNewPassword->setFocus();
            return true;
        }
        if (m_txtConfirmPassword->text() != m_txtNewPassword->text()) {
            notice(QStringLiteral("New password and confirm password do not match."));
            m_txtNewPassword->clear();
            m_txtConfirmPassword->clear();
            m_txtNewPassword->setFocus();
            return true;
        }
        if (!IsUserExists()) {
            notice(GetMessageText(QStringLiteral("frmLogin"), QStringLiteral("invalid_user")));
            m_txtPassword->clear();
            m_txtNewPassword->clear();
            m_txtConfirmPassword->clear();
            m_txtPassword->setFocus();
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        ShowAlert(QStringLiteral("frmUser - Findingerror"), numberOf(e), descriptionOf(e), 16, AppTitle);
        return true;
    }
}

bool frmUser::IsUserExists()
{
    try {
        const QString digest = digester().DigestString(m_txtPassword->text());
        db::Recordset rs;
        clsGetRec().ADMIN_USER(rs, QStringLiteral("UserName, userPassword, UserId, Role "), m_txtUserID->text(),
            QString(), digest, QString(), QString());
        if (!rs.isOpen() || rs.eof())
            return false;
        CurrentUserName = rs.text(QStringLiteral("UserName"));
        CurrentUserIdValue = rs.text(QStringLiteral("UserID"));
        return true;
    } catch (const std::exception& e) {
        ShowAlert(QStringLiteral("frmUser - IsUserExists"), numberOf(e), descriptionOf(e), 16, AppTitle);
        return false;
    }
}

qint64 frmUser::UpdateUser()
{
    if (!DBConnection || !DBConnection->isOpen())
        throw platform::Error(
            db::ErrNoConnection, QStringLiteral("Operation is not allowed when the object is closed."));
    const QString digest = digester().DigestString(m_txtNewPassword->text());
    return UserStore(*DBConnection).setPasswordDigest(CurrentUserId, digest);
}
