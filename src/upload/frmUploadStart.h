#pragma once

// "Upload Data": the FTP site and the web site's database to upload to. Connect checks the boxes,
// writes every setting but the password to "upload.ini" in the program folder, then tests the FTP
// log-on and the site database. The dialog works beside the other windows without touching the
// shared database connection: the upload opens connections of its own.

#include "forms/ReviewWindow.h"
#include "upload/clsFTP.h"

#include <QString>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
namespace platform {
class ClickableImage;
}

class frmUploadStart : public ReviewWindow
{
    Q_OBJECT
public:
    explicit frmUploadStart(QWidget* parent = nullptr);
    ~frmUploadStart() override;

    QString MenuItemName() const override { return QStringLiteral("Upload Data"); }
    // While the upload screen opens it only unloads; otherwise it asks the close question.
    bool CloseForm() override;

    // The boxes from "upload.ini" when there is one; the password box always empty.
    void LoadUploadSettings();
    // True when an entry is missing or not usable (after its message, titled "Upload Errors").
    bool ValidateUploadSettings();
    void ShowStatus(const QString& text);

    // The handlers, public so that tests drive them as the user does.
    void lblStartUpload_Click();
    void lblFTPClose_Click();
    void Form_Activate();

    // Routines the window answers by name; nothing calls them.
    qint16 MixedRandom(qint16 A, qint16 B, qint16 M, qint16 PreviousRandom);
    bool FileExists(const QString& sPathName);
    bool CopyFileWindowsWay(const QString& SourceFile, const QString& DestinationFile);
    // Logs the dialog's FTP session on anew with the upload settings: true when the server took the
    // log-on ("Connected to Server"); false after "LogOn Failed" for a missing setting or a log-on
    // that failed.
    bool LogOnTest();
    // Whether the folder is on the FTP server (an empty folder too), through the dialog's session,
    // which logs on first when it has no session.
    bool FTP_FolderExists(const QString& strfoldername);

    // The text of "upload.ini" for the current settings, CR LF after every line.
    static QString UploadIniText();
    static QString UploadIniPath();

    std::unique_ptr<upload::clsFTP> FtpSession;
    bool UploadScreenOpening = false;

    QLineEdit* txtFtpUrl() const { return m_txtFtpUrl; }
    QLineEdit* txtFTPUserName() const { return m_txtFTPUserName; }
    QLineEdit* txtFtpPassword() const { return m_txtFtpPassword; }
    QLineEdit* txtFtpImagePath() const { return m_txtFtpImagePath; }
    QLineEdit* txtFtpMediaPath() const { return m_txtFtpMediaPath; }
    QLineEdit* txtMysqlUserID() const { return m_txtMysqlUserID; }
    QLineEdit* txtDSN() const { return m_txtDSN; }
    QLabel* lblMsg() const { return m_lblMsg; }
    QLabel* lblNote() const { return m_lblNote; }

protected:
    bool event(QEvent* e) override;

private:
    void buildControls();
    QLineEdit* addBox(QGroupBox* frame, const QString& name, const QString& caption, int row);
    // Connect's steps after the checks; false where a step failed (its message shown).
    bool connectFtp();
    bool connectSiteDatabase();

    QGroupBox* m_frFTP = nullptr;
    QGroupBox* m_frMysql = nullptr;
    QLineEdit* m_txtFtpUrl = nullptr;
    QLineEdit* m_txtFTPUserName = nullptr;
    QLineEdit* m_txtFtpPassword = nullptr;
    QLineEdit* m_txtFtpImagePath = nullptr;
    QLineEdit* m_txtFtpMediaPath = nullptr;
    QLineEdit* m_txtMysqlUserID = nullptr;
    QLineEdit* m_txtDSN = nullptr;
    platform::ClickableImage* m_lblStartUpload = nullptr;
    platform::ClickableImage* m_lblFTPClose = nullptr;
    QLabel* m_lblMsg = nullptr;
    QLabel* m_lblNote = nullptr;
};
