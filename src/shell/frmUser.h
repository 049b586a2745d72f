#pragma once

#include "shell/AdminWindow.h"

class QLineEdit;
namespace platform {
class ClickableImage;
}

// The window in which a normal user changes the own password.
class frmUser : public AdminWindow
{
    Q_OBJECT
public:
    explicit frmUser(QWidget* parent = nullptr);
    ~frmUser() override;

    QString MenuName() const override { return QStringLiteral("User Management"); }
    QString MenuItemName() const override { return QStringLiteral("Users"); }

    void lblChangePassword_Click();
    // True when the change must stop (its message has been shown).
    bool Findingerror();
    // True when the id and the current password's digest match a user.
    bool IsUserExists();
    // The rows the new password's digest was written to.
    qint64 UpdateUser();

    QLineEdit* txtUserID() const { return m_txtUserID; }
    QLineEdit* txtUserName() const { return m_txtUserName; }
    QLineEdit* txtPassword() const { return m_txtPassword; }
    QLineEdit* txtNewPassword() const { return m_txtNewPassword; }
    QLineEdit* txtConfirmPassword() const { return m_txtConfirmPassword; }

private:
    QLineEdit* m_txtUserID = nullptr;
    QLineEdit* m_txtUserName = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    QLineEdit* m_txtNewPassword = nullptr;
    QLineEdit* m_txtConfirmPassword = nullptr;
    platform::ClickableImage* m_lblChangePassword = nullptr;
};
