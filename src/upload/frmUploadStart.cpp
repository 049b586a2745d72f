/*
 * The connection dialog of the upload. It builds two framed groups of labelled boxes, one for the
 * FTP site and one for the site database, and fills them from "upload.ini" in the program folder
 * when that file exists. Connect checks the boxes, copies the trimmed entries into the global
 * upload settings, writes the file, logs an FTP session on and opens the site database. Only when
 * both succeed does it show the upload data screen. UploadScreenOpening is set for that span, so a
 * close request arriving then is deferred. FtpSession is replaced by every Connect and every
 * LogOnTest, and FTP_FolderExists reuses it.
 */
#include "upload/frmUploadStart.h"

#include "controls/WindowKit.h"
#include "core/Alert.h"
#include "core/Connections.h"
#include "core/DatabaseFileRoutines.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/SystemInfo.h"
#include "core/WindowChrome.h"
#include "core/modFileUtils.h"
#include "platform/ClickableImage.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "upload/CaptionButton.h"
#include "upload/FtpSettings.h"
#include "upload/UploadFiles.h"
#include "upload/frmUploadData.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

using namespace modMainModule;
using platform::twRect;

namespace {

const QString kTitle = QStringLiteral("Upload Data");
const QString kErrorTitle = QStringLiteral("Upload Errors");
// Every box is limited to this many characters through setMaxLength in addBox.
constexpr int kBoxLimit = 150;
// The vertical step between rows in the units twRect takes; addBox places row n at 360 + n × 450.
constexpr int kRowHeight = 450;

// A plain notice as the dialog's own message boxes show it: OK, the application's title.
void notice(const QString& text)
{
    dialogs::plainMessage(text, 0, ApplicationTitle());
}

} // namespace

frmUploadStart::frmUploadStart(QWidget* parent)
    : ReviewWindow(QStringLiteral("frmUploadStart"), kTitle, QStringLiteral("Export"), parent)
{
    // The window's caption differs from its title line.
    setWindowTitle(QStringLiteral("Import Data"));
    setFont(windowkit::verdana(8.25, false));
    setGeometry(twRect(60, 250, 11805, 8895));
    chrome::setSkinBackground(this, SkinImagePath + QStringLiteral("workingBK.jpg"));
    buildControls();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { CloseForm(); });
    LoadUploadSettings();
}

frmUploadStart::~frmUploadStart() = default;

// ---------------------------------------------------------------------------------------------------
// Controls

QLineEdit* frmUploadStart::addBox(QGroupBox* frame, const QString& name, const QString& caption, int row)
{
    // For example, row 2 (the password) gets top = 360 + 2 × 450 = 1260. The label and the box
    // share that top, so they line up.
    const int top = 360 + row * kRowHeight;
    auto* label = new QLabel(caption, frame);
    // The label's name is "lbl" plus the box name without its first three characters: "txtFtpUrl"
    // gives "lblFtpUrl". buildControls finds the URL label by that derived name, so box names must
    // keep a three-letter prefix.
    label->setObjectName(QStringLiteral("lbl") + name.mid(3));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(twRect(120, top, 2400, 315));
    auto* box = new QLineEdit(frame);
    box->setObjectName(name);
    box->setMaxLength(kBoxLimit);
    box->setGeometry(twRect(2640, top, 5400, 315));
    return box;
}

void frmUploadStart::buildControls()
{
    m_frFTP = new QGroupBox(QStringLiteral("FTP site details"), this);
    m_frFTP->setObjectName(QStringLiteral("frFTP"));
    m_frFTP->setFont(windowkit::verdana(8.25, true));
    m_frFTP->setGeometry(twRect(1680, 840, 8400, 2760));
    m_txtFtpUrl = addBox(m_frFTP, QStringLiteral("txtFtpUrl"), QStringLiteral("URL :"), 0);
    m_txtFTPUserName = addBox(m_frFTP, QStringLiteral("txtFTPUserName"), QStringLiteral("User Name :"), 1);
    m_txtFtpPassword = addBox(m_frFTP, QStringLiteral("txtFtpPassword"), QStringLiteral("Password :"), 2);
    m_txtFtpPassword->setEchoMode(QLineEdit::Password);
    m_txtFtpImagePath = addBox(m_frFTP, QStringLiteral("txtFtpImagePath"), QStringLiteral("Remote Image Path :"), 3);
    m_txtFtpMediaPath = addBox(m_frFTP, QStringLiteral("txtFtpMediaPath"), QStringLiteral("Remote Media Path :"), 4);
    // This runs after all five rows exist, so every label and box gets the regular font while the
    // frame keeps its bold caption.
    for (QWidget* w : m_frFTP->findChildren<QWidget*>())
        w->setFont(windowkit::verdana(8.25, false));
    const QString browseTip = QStringLiteral("Use Browse button to select Source Database");
    // This depends on the name addBox derived for the URL label.
    m_frFTP->findChild<QLabel*>(QStringLiteral("lblFtpUrl"))->setToolTip(browseTip);
    m_txtFtpImagePath->setToolTip(browseTip);
    m_txtFtpMediaPath->setToolTip(browseTip);

    m_frMysql = new QGroupBox(QStringLiteral("MySQL database details"), this);
    m_frMysql->setObjectName(QStringLiteral("frMysql"));
    m_frMysql->setFont(windowkit::verdana(8.25, true));
    m_frMysql->setGeometry(twRect(1680, 3720, 8400, 1320));
    m_txtMysqlUserID = addBox(m_frMysql, QStringLiteral("txtMysqlUserID"), QStringLiteral("User ID :"), 0);
    m_txtDSN = addBox(m_frMysql, QStringLiteral("txtDSN"), QStringLiteral("DSN :"), 1);
    for (QWidget* w : m_frMysql->findChildren<QWidget*>())
        w->setFont(windowkit::verdana(8.25, false));

    m_lblStartUpload = windowkit::pictureButton(this, QStringLiteral("lblStartUpload"), QStringLiteral("Connect"),
        twRect(6600, 5220, 1560, 330), upload::captionButtonLook());
    m_lblFTPClose = windowkit::pictureButton(this, QStringLiteral("lblFTPClose"), QStringLiteral("Disconnect"),
        twRect(8400, 5220, 1560, 330), upload::captionButtonLook());
    connect(m_lblStartUpload, &platform::ClickableImage::clicked, this, &frmUploadStart::lblStartUpload_Click);
    connect(m_lblFTPClose, &platform::ClickableImage::clicked, this, &frmUploadStart::lblFTPClose_Click);
    // Pressing Enter in the password box runs Connect, just as clicking it does.
    connect(m_txtFtpPassword, &QLineEdit::returnPressed, this, &frmUploadStart::lblStartUpload_Click);

    m_lblMsg = new QLabel(this);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    m_lblMsg->setTextFormat(Qt::PlainText);
    m_lblMsg->setFont(windowkit::verdana(8.25, true));
    m_lblMsg->setGeometry(twRect(1680, 5760, 8400, 315));

    m_lblNote = new QLabel(this);
    m_lblNote->setObjectName(QStringLiteral("lblNote"));
    m_lblNote->setTextFormat(Qt::PlainText);
    m_lblNote->setWordWrap(true);
    m_lblNote->setGeometry(twRect(1680, 6240, 8400, 1080));
}

// ---------------------------------------------------------------------------------------------------
// Settings

QString frmUploadStart::UploadIniPath()
{
    return platform::programPath(QStringLiteral("upload.ini"));
}

QString frmUploadStart::UploadIniText()
{
    // The password is never written.
    const QString crlf = QStringLiteral("\r\n");
    // The section and key names here must match the ones LoadUploadSettings reads back. For
    // example, the first lines are "[FTP]", then "URL=" followed by the address.
    return QStringLiteral("[FTP]") + crlf + QStringLiteral("URL=") + FtpServerURL + crlf + QStringLiteral("USER_NAME=")
        + FtpUserName + crlf + QStringLiteral("IMAGEPATH=") + FtpImagePath + crlf + QStringLiteral("MEDIAPATH=")
        + FtpMediaPath + crlf + crlf + QStringLiteral("[MYSQL]") + crlf + QStringLiteral("USERID=") + MySqlUserID + crlf
        + QStringLiteral("DSN=") + MySqlDSN + crlf;
}

void frmUploadStart::LoadUploadSettings()
{
    const QString path = UploadIniPath();
    // The password box is cleared even when there is no file, so it is never prefilled.
    m_txtFtpPassword->clear();
    // With no file, the other boxes keep whatever they already hold.
    if (!modFileUtils::FileExists(path))
        return;
    const QString ftp = QStringLiteral("FTP");
    const QString mysql = QStringLiteral("MYSQL");
    m_txtFtpUrl->setText(platform::readIniValue(path, ftp, QStringLiteral("URL")));
    m_txtFTPUserName->setText(platform::readIniValue(path, ftp, QStringLiteral("USER_NAME")));
    m_txtFtpImagePath->setText(platform::readIniValue(path, ftp, QStringLiteral("IMAGEPATH")));
    m_txtFtpMediaPath->setText(platform::readIniValue(path, ftp, QStringLiteral("MEDIAPATH")));
    m_txtMysqlUserID->setText(platform::readIniValue(path, mysql, QStringLiteral("USERID")));
    m_txtDSN->setText(platform::readIniValue(path, mysql, QStringLiteral("DSN")));
}

bool frmUploadStart::ValidateUploadSettings()
{
    // refuse answers true so each check can return it directly: true means "stop" to
    // lblStartUpload_Click. Focus moves to the offending box after the alert.
    const auto refuse = [](QLineEdit* box, const QString& text) {
        ShowAlert(QString(), -1, text, 64, kErrorTitle);
        box->setFocus();
        return true;
    };
    // A box of blanks passes: its length counts.
    if (m_txtFtpUrl->text().isEmpty())
        return refuse(m_txtFtpUrl, QStringLiteral("Please enter FTP URL."));
    // The address is written to "upload.ini" and shown: a user or password in it would be kept in the clear.
    if (upload::AddressHoldsCredentials(m_txtFtpUrl->text()))
        return refuse(m_txtFtpUrl,
            QStringLiteral("The FTP URL must not hold a user name or password. Enter them in the User Name and "
                           "Password boxes."));
    if (m_txtFTPUserName->text().isEmpty())
        return refuse(m_txtFTPUserName, QStringLiteral("Please enter FTP User Name."));
    if (m_txtFtpPassword->text().isEmpty())
        return refuse(m_txtFtpPassword, QStringLiteral("Please enter FTP Password."));
    if (m_txtFtpImagePath->text().isEmpty())
        return refuse(m_txtFtpImagePath, QStringLiteral("Please enter remote image path."));
    if (m_txtFtpMediaPath->text().isEmpty())
        return refuse(m_txtFtpMediaPath, QStringLiteral("Please enter remote media path."));
    if (m_txtMysqlUserID->text().isEmpty())
        return refuse(m_txtMysqlUserID, QStringLiteral("Please enter MySQL User Name."));
    if (m_txtDSN->text().isEmpty())
        return refuse(m_txtDSN, QStringLiteral("Please enter MySQL DSN Name."));
    // Every entry passed.
    return false;
}

void frmUploadStart::ShowStatus(const QString& text)
{
    m_lblMsg->setText(text);
    // repaint paints at once, so the text shows even while the work that follows holds up the
    // event loop.
    m_lblMsg->repaint();
}

// ---------------------------------------------------------------------------------------------------
// Connect and Disconnect

void frmUploadStart::lblStartUpload_Click()
{
    if (ValidateUploadSettings())
        return;
    // Only the URL goes through WithFtpScheme; the other entries are only trimmed.
    FtpServerURL = upload::WithFtpScheme(m_txtFtpUrl->text());
    FtpUserName = m_txtFTPUserName->text().trimmed();
    FtpPassword = m_txtFtpPassword->text().trimmed();
    FtpImagePath = m_txtFtpImagePath->text().trimmed();
    FtpMediaPath = m_txtFtpMediaPath->text().trimmed();
    MySqlUserID = m_txtMysqlUserID->text().trimmed();
    MySqlDSN = m_txtDSN->text().trimmed();

    // The settings are kept before anything is tested, so a failed test leaves the new entries.
    modFileUtils::WriteTextFile(UploadIniPath(), UploadIniText());

    // The site database is tried only after the FTP log-on succeeded. Either failure returns with
    // the settings already written.
    if (!connectFtp() || !connectSiteDatabase())
        return;
    // Both tests passed: the upload screen (loaded on first use, shown again with its lists later).
    UploadScreenOpening = true;
    // The flag set just above stays on until the end of this method, so CloseForm defers any close
    // requested while the screen loads. A result that is not an frmUploadData skips the
    // reordering.
    auto* screen = qobject_cast<frmUploadData*>(Forms::showChild(QStringLiteral("frmUploadData")));
    if (screen) {
        // A screen hidden by its close picture or a lost connection comes back with its lists.
        screen->ZOrder();
        if (screen->Cancelled)
            Forms::unload(QStringLiteral("frmUploadData"));
    }
    ShowStatus(QString());
    // The flag is cleared last, after the status is blanked.
    UploadScreenOpening = false;
}

bool frmUploadStart::connectFtp()
{
    try {
        bool connected = false;
        {
            // The cursor is scoped to this inner block so it is restored before the notice box
            // appears.
            platform::WaitCursor wait;
            // A session of an earlier Connect is dropped.
            FtpSession = std::make_unique<upload::clsFTP>();
            FtpSession->PSERVER = FtpServerURL;
            FtpSession->PUser = FtpUserName;
            FtpSession->PPassword = FtpPassword;
            FtpSession->mlConnection = 0;
            connected = FtpSession->FCONNECT();
        }
        if (!connected) {
            notice(QStringLiteral("FTP Connection fail."));
            return false;
        }
        notice(QStringLiteral("Connected to Server"));
        return true;
    } catch (const std::exception& e) {
        // An exception from the client is reported under Connect's name and counts as a failed
        // connection.
        ReportError(QStringLiteral("frmUploadStart - lblStartUpload_Click"), e);
        return false;
    }
}

bool frmUploadStart::connectSiteDatabase()
{
    qint32 result = 0;
    {
        // The cursor is scoped as in connectFtp, ending before the alert.
        platform::WaitCursor wait;
        result = ConnectRemoteDatabase();
    }
    // ConnectRemoteDatabase answers 0 on success; any other value shows the alert and fails the
    // step.
    if (result == 0)
        return true;
    ShowAlert(QString(), -1, QStringLiteral("Cannot connect to Remote database."), 64,
        QStringLiteral("RemoteDB Connection Error"));
    return false;
}

void frmUploadStart::lblFTPClose_Click()
{
    try {
        // Any answer other than 6 leaves the session untouched.
        if (dialogs::plainMessage(QStringLiteral("Do you want to abort connection?"), 36, QStringLiteral("Upload"))
            != 6)
            return;
        // The session object itself stays allocated after Disconnect; only its connection is
        // dropped.
        if (FtpSession)
            FtpSession->Disconnect();
    } catch (...) {
        // Nothing to report: the session is gone either way.
    }
}

// ---------------------------------------------------------------------------------------------------
// Activation and closing

void frmUploadStart::Form_Activate()
{
    // event runs this on every Show and every activation, so the message line is cleared each time
    // the dialog comes to the front.
    ActiveFormTitle = kTitle;
    m_lblMsg->clear();
    // The note names the program folder with "/db" appended, the folder the upload reads from.
    m_lblNote->setText(QStringLiteral("NOTE: Data will be uploaded from the database in your installation folder ")
        + platform::programFolder()
        + QStringLiteral("/db only. \r\nTo upload data from any other database, you need "
                         "to import the data into the database in your installation "
                         "folder."));
}

bool frmUploadStart::event(QEvent* e)
{
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate)
        Form_Activate();
    // The base class still handles every event after Form_Activate runs.
    return ReviewWindow::event(e);
}

bool frmUploadStart::CloseForm()
{
    // While the upload screen opens, the close is queued through unloadLater and refused for now,
    // so the dialog is not unloaded in the middle of Connect.
    if (UploadScreenOpening) {
        Forms::unloadLater(objectName());
        return false;
    }
    return ReviewWindow::CloseForm();
}

// ---------------------------------------------------------------------------------------------------
// Routines answered by name

qint16 frmUploadStart::MixedRandom(qint16 A, qint16 B, qint16 M, qint16 PreviousRandom)
{
    // This and the two routines below pass their arguments straight through to
    // DatabaseFileRoutines.
    return DatabaseFileRoutines::MixedRandom(A, B, M, PreviousRandom);
}

bool frmUploadStart::FileExists(const QString& sPathName)
{
    return DatabaseFileRoutines::FileExists(sPathName);
}

bool frmUploadStart::CopyFileWindowsWay(const QString& SourceFile, const QString& DestinationFile)
{
    return DatabaseFileRoutines::CopyFileWindowsWay(SourceFile, DestinationFile);
}

// ---------------------------------------------------------------------------------------------------
// The log-on and folder tests

bool frmUploadStart::LogOnTest()
{
    // Missing settings are refused before any network attempt, with the "LogOn Failed" title.
    if (upload::FtpSettingsMissing()) {
        ShowAlert(QString(), -1, QStringLiteral("Please enter a FTP server, user name and password."), 64,
            QStringLiteral("LogOn Failed"));
        return false;
    }
    bool connected = false;
    try {
        // The wait cursor belongs to the try block and is gone before either alert or notice.
        platform::WaitCursor wait;
        // Unlike connectFtp, the session here comes ready-made from SettingsClient rather than
        // being filled in field by field.
        FtpSession = upload::SettingsClient();
        connected = FtpSession->FCONNECT();
    } catch (const std::exception&) {
        // An exception is treated the same as a refused log-on.
        connected = false;
    }
    if (!connected) {
        // A refused log-on is a failed test as much as one the client could not attempt.
        ShowAlert(QString(), -1,
            QStringLiteral("Logon attempt to FTP URL = ") + upload::WithFtpScheme(FtpServerURL)
                + QStringLiteral(" failed."),
            64, QStringLiteral("LogOn Failed"));
        ShowStatus(QStringLiteral("Not Connected"));
        return false;
    }
    notice(QStringLiteral("Connected to Server"));
    // The status line is set only after the notice has been shown.
    ShowStatus(QStringLiteral("Connecting"));
    return true;
}

bool frmUploadStart::FTP_FolderExists(const QString& strfoldername)
{
    // A log-on happens only when there is no session or it is not connected. A failed log-on
    // answers false, the same answer as for a missing folder.
    if (!(FtpSession && FtpSession->Connected()) && !LogOnTest())
        return false;
    platform::WaitCursor wait;
    QString listing;
    // The listing text is discarded; only whether the listing succeeded is returned.
    return FtpSession->ListFolder(strfoldername, listing);
}
