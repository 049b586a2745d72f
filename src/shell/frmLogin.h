#pragma once

#include <QDate>
#include <QDialog>
#include <memory>

class MD5;
class MenuPicture;
class QCheckBox;
class QLabel;
class QLineEdit;
namespace platform {
class ClickableImage;
}

// The modal sign-in: chooses the database file (the local one or a file elsewhere), opens the
// shared connection on it, checks the user id and the password's digest and fills the signed-in
// user state. While it is loaded it owns every message box.
class frmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    bool IsDirty() const { return false; }
    void setIsDirty(bool) { }
    bool CloseForm() { return true; }

    void Form_Load();
    void Form_Activate();
    void loadImages();
    void SetToolTips();
    void MakeRolloverEffect(const QString& controlName);

    void imgLogin_Click();
    void imgCancel_Click();
    void imgConnect_Click();
    void imgBrowse_Click();
    void chkConnectDB_Click();
    // A right-button press on Sign-in or Cancel: the click that follows does nothing.
    void rightButtonDown();
    // Enter in the password box.
    void txtPassword_KeyPress(int keyAscii);

    // True when the sign-in must stop (the message has been shown).
    bool Findingerror();
    // True when the id and the password's digest match a user; the signed-in state is then filled.
    bool IsUserExists();
    bool ConnectLocalDatabase();

    // The built-in administrator without a stored password asks for one.
    static const QString kBuiltInAdmin;
    // True when the typed id is the built-in administrator and no password is stored for it.
    bool NeedsFirstPassword();
    // Asks for the first password twice and stores its digest; true when stored.
    bool SetFirstPassword();

    QLineEdit* txtUserName() const { return m_txtUserName; }
    QLineEdit* txtPassword() const { return m_txtPassword; }
    QLineEdit* txtFileName() const { return m_txtFileName; }
    QCheckBox* chkConnectDB() const { return m_chkConnectDB; }
    // Index 0 of each picture button (the one enabled or disabled).
    platform::ClickableImage* imgLogin() const;
    platform::ClickableImage* imgCancel() const;
    platform::ClickableImage* imgBrowse() const;
    platform::ClickableImage* imgConnect() const;

    // The administrator's backup reminder is due: a reminder date (day/month/year text), today,
    // the days until the reminder and whether it is on.
    static bool BackupReminderDue(const QString& reminderDate, const QDate& today, int backupDays, bool reminderOn);

    // True once the dialog has unloaded itself after a sign-in or Cancel.
    bool isUnloaded() const { return m_unloaded; }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Button
    {
        MenuPicture* image[2] = {};
    };
    void makeButton(Button& b, const QString& name, int left, int top, int width, int height);
    void setButtonEnabled(Button& b, bool enabled);
    void unloadSelf(int result);
    void offerBackupReminder();
    void showHoverFor(const QString& name);

    QLabel* m_background = nullptr;
    QLineEdit* m_txtUserName = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    QCheckBox* m_chkConnectDB = nullptr;
    QLineEdit* m_txtFileName = nullptr;
    Button m_imgBrowse, m_imgConnect, m_imgLogin, m_imgCancel;
    std::unique_ptr<MD5> m_md5;
    QString m_fileName;
    bool m_ignoreNextClick = false;
    bool m_unloaded = false;
};
