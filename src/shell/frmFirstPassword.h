#pragma once

#include <QDialog>

class MenuPicture;
class QLineEdit;

// Asked at the first sign-in of the built-in administrator, whose password is not stored yet:
// the new password twice (5 to 8 characters). Its digest is stored before the sign-in goes on.
class frmFirstPassword : public QDialog
{
    Q_OBJECT
public:
    explicit frmFirstPassword(QWidget* parent = nullptr);
    ~frmFirstPassword() override;

    // Checks the two boxes, stores the digest and closes; on a fault the message has been shown.
    void lblChangePassword_Click();
    void imgCancel_Click();

    // True when the change must stop (the message has been shown).
    bool Findingerror();
    // Stores the digest for the administrator that has none; true when stored.
    bool StorePassword();

    QString newPassword() const;
    QLineEdit* txtNewPassword() const { return m_txtNewPassword; }
    QLineEdit* txtConfirmPassword() const { return m_txtConfirmPassword; }

private:
    QLineEdit* m_txtNewPassword = nullptr;
    QLineEdit* m_txtConfirmPassword = nullptr;
    MenuPicture* m_ok[2] = {};
    MenuPicture* m_cancel[2] = {};
    QString m_previousTitle;
};
