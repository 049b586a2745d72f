/*
 * Runs the modal sign-in dialog: user ID and password boxes, a "Connect to Network" check with a
 * file box, and four picture buttons, each a normal and a hover picture stacked together. With the
 * check off, Login opens the local database file itself. With it on, Browse and Connect choose and
 * open a network database, and Login stays disabled until Connect succeeds. Login then checks the
 * name, offers the first-password dialog to the built-in administrator whose stored password is
 * blank, and looks the user up by name and MD5 digest. On success it signs the user in, closes the
 * dialog, shows the main window and may open the backup reminder.
 */
#include "shell/frmLogin.h"

#include "controls/ctlVeritcalMenu.h"
#include "core/Alert.h"
#include "core/Connections.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/MD5.h"
#include "core/Modal.h"
#include "core/Settings.h"
#include "core/SystemInfo.h"
#include "core/Texts.h"
#include "core/TimeStamps.h"
#include "core/UserRights.h"
#include "core/WindowChrome.h"
#include "core/clsGetRec.h"
#include "core/modFileUtils.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "shell/ShellServices.h"
#include "shell/ShellUi.h"
#include "shell/frmFirstPassword.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace modMainModule;
using platform::ClickableImage;

// NeedsFirstPassword compares this name without regard to case, so "Admin" also triggers the
// first-password check; its lookup then uses this exact spelling.
const QString frmLogin::kBuiltInAdmin = QStringLiteral("admin");

namespace {

const QString kLogin = QStringLiteral("Login");

} // namespace

frmLogin::frmLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmLogin"));
    setModal(true);
    setFixedSize(400, 260);
    setWindowTitle(kLogin);
    setFont(shellui::formFont());

    // The background gets mouse tracking and this filter so that moving over bare background, with
    // no button held, resets every button to its normal picture in eventFilter.
    m_background = chrome::makeBackground(this);
    m_background->setMouseTracking(true);
    m_background->installEventFilter(this);
    // The caption on the background's title band.
    chrome::makeCaption(this, kLogin, QRect(10, 3, 300, 20));

    auto label = [this](const QString& text, int x, int y, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, 85, 22);
        l->setStyleSheet(QStringLiteral("background: transparent;"));
        l->setBuddy(buddy);
        return l;
    };
    m_txtUserName = new QLineEdit(this);
    m_txtUserName->setObjectName(QStringLiteral("txtUserName"));
    // User IDs are cut at 20 characters; the password box is cut at 8, the same limit the
    // first-password dialog uses.
    m_txtUserName->setMaxLength(20);
    m_txtUserName->setGeometry(150, 78, 190, 22);
    label(QStringLiteral("&User ID:"), 60, 78, m_txtUserName)->setObjectName(QStringLiteral("lblUserName"));

    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setMaxLength(8);
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    m_txtPassword->setGeometry(150, 108, 190, 22);
    label(QStringLiteral("&Password:"), 60, 108, m_txtPassword)->setObjectName(QStringLiteral("lblPassword"));

    // Filtering both boxes sends their right-button presses and releases through eventFilter as
    // well.
    for (QLineEdit* box : { m_txtUserName, m_txtPassword }) {
        box->installEventFilter(this);
        shellui::setBoxColour(box, shellui::kNormalColour);
        shellui::paintFocus(box);
    }
    // Enter in the password box is passed on as key code 13, the only code txtPassword_KeyPress
    // acts on.
    connect(m_txtPassword, &QLineEdit::returnPressed, this, [this] { txtPassword_KeyPress(13); });

    m_chkConnectDB = new QCheckBox(QStringLiteral("Connect to Network "), this);
    m_chkConnectDB->setObjectName(QStringLiteral("chkConnectDB"));
    m_chkConnectDB->setGeometry(60, 140, 280, 22);
    connect(m_chkConnectDB, &QCheckBox::toggled, this, &frmLogin::chkConnectDB_Click);

    m_txtFileName = new QLineEdit(this);
    m_txtFileName->setObjectName(QStringLiteral("txtFileName"));
    m_txtFileName->setGeometry(60, 168, 200, 22);

    makeButton(m_imgBrowse, QStringLiteral("imgBrowse"), 266, 168, 60, 22);
    makeButton(m_imgConnect, QStringLiteral("imgConnect"), 330, 168, 62, 22);
    makeButton(m_imgLogin, QStringLiteral("imgLogin"), 120, 214, 70, 22);
    makeButton(m_imgCancel, QStringLiteral("imgCancel"), 210, 214, 70, 22);
    // Index 1 gets the highlighted rendering of the dialog's own picture, matching makeButton's
    // layout of normal at 0 and hover at 1.
    for (int i = 0; i < 2; ++i) {
        // Browse and Connect carry pictures of the dialog itself rather than skin pictures.
        m_imgBrowse.image[i]->setPixmap(chrome::ownButtonPicture(QStringLiteral("Browse"), QSize(60, 22), i == 1));
        m_imgConnect.image[i]->setPixmap(chrome::ownButtonPicture(QStringLiteral("Connect"), QSize(62, 22), i == 1));
        connect(m_imgBrowse.image[i], &MenuPicture::clicked, this, &frmLogin::imgBrowse_Click);
        connect(m_imgConnect.image[i], &MenuPicture::clicked, this, &frmLogin::imgConnect_Click);
        connect(m_imgLogin.image[i], &MenuPicture::clicked, this, &frmLogin::imgLogin_Click);
        connect(m_imgCancel.image[i], &MenuPicture::clicked, this, &frmLogin::imgCancel_Click);
        // Only the Login and Cancel pictures are filtered, so only they react to a right-button
        // release.
        for (MenuPicture* img : { m_imgLogin.image[i], m_imgCancel.image[i] })
            img->installEventFilter(this);
    }
    // The starting state matches an unchecked network box: Browse and Connect are disabled, Login
    // and Cancel are enabled.
    setButtonEnabled(m_imgBrowse, false);
    setButtonEnabled(m_imgConnect, false);

    Forms::add(this);
}

frmLogin::~frmLogin() = default;

// Both pictures share one rectangle and picture 1 starts hidden. Only picture 0's moved signal is
// connected, and it passes the button's name, which must match a name in MakeRolloverEffect's
// table for hovering to work.
void frmLogin::makeButton(Button& b, const QString& name, int left, int top, int width, int height)
{
    for (int i = 0; i < 2; ++i) {
        b.image[i] = new MenuPicture(this);
        b.image[i]->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        b.image[i]->setScaledContents(true);
        b.image[i]->setGeometry(left, top, width, height);
        b.image[i]->setCursor(Qt::PointingHandCursor);
    }
    b.image[1]->hide();
    connect(b.image[0], &MenuPicture::moved, this, [this, name] { MakeRolloverEffect(name); });
}

void frmLogin::setButtonEnabled(Button& b, bool enabled)
{
    // Only picture 0 carries the enabled state, and MakeRolloverEffect checks it before showing
    // picture 1. Disabling also forces picture 0 back into view, so a disabled button never stays
    // highlighted; enabling changes nothing visible.
    b.image[0]->setEnabled(enabled);
    if (!enabled) {
        b.image[1]->hide();
        b.image[0]->show();
    }
}

ClickableImage* frmLogin::imgLogin() const
{
    return m_imgLogin.image[0];
}

ClickableImage* frmLogin::imgCancel() const
{
    return m_imgCancel.image[0];
}

ClickableImage* frmLogin::imgBrowse() const
{
    return m_imgBrowse.image[0];
}

ClickableImage* frmLogin::imgConnect() const
{
    return m_imgConnect.image[0];
}

void frmLogin::Form_Load()
{
    try {
        // The network path file is read only when it exists. Empty contents uncheck the box and
        // clear the file box. A path checks the box, which through toggled enables Browse and
        // Connect and disables Login, and the path also becomes NetworkDatabasePath.
        if (modFileUtils::FileExists(platform::programPath(kNetworkPathFileName))) {
            const QString path = ReadNetworkPathFile();
            if (path.isEmpty()) {
                m_chkConnectDB->setChecked(false);
                m_txtFileName->clear();
            } else {
                m_chkConnectDB->setChecked(true);
                m_txtFileName->setText(path);
                NetworkDatabasePath = path;
            }
        }
        loadImages();
        SetToolTips();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmLogin - Form_Load"), e);
    }
}

void frmLogin::Form_Activate()
{
    ActiveFormTitle = kLogin;
    setWindowTitle(kLogin);
}

void frmLogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Form_Activate runs on every show and, through changeEvent, on every later activation, so
    // ActiveFormTitle is "Login" whenever this dialog is in front.
    Form_Activate();
}

void frmLogin::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmLogin::loadImages()
{
    try {
        m_background->setPixmap(QPixmap(SkinImagePath + QStringLiteral("Login.jpg")));
        const QString files[2][2] = { { QStringLiteral("b_login.gif"), QStringLiteral("b_login_over.gif") },
            { QStringLiteral("b_log_cancel.gif"), QStringLiteral("b_log_cancel_over.gif") } };
        Button* buttons[2] = { &m_imgLogin, &m_imgCancel };
        for (int b = 0; b < 2; ++b) {
            for (int i = 0; i < 2; ++i) {
                // The four files are checked in the order Login normal, Login hover, Cancel
                // normal, Cancel hover. The first missing file throws error 53, which is caught
                // below, so the pictures after it are left unset.
                const QString path = SkinImagePath + files[b][i];
                if (!modFileUtils::FileExists(path))
                    throw platform::Error(53, QStringLiteral("File not found: %1").arg(path));
                buttons[b]->image[i]->setPicture(path);
            }
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmLogin - loadImages"), e);
    }
}

void frmLogin::SetToolTips()
{
    try {
        // Tooltips are set only when ShowToolTips equals 1; any other value leaves every control
        // without one.
        if (ShowToolTips != 1)
            return;
        const QString name = QStringLiteral("frmLogin");
        for (int i = 0; i < 2; ++i) {
            m_imgLogin.image[i]->setToolTip(GetToolTipText(name, QStringLiteral("b_img_Login")));
            m_imgCancel.image[i]->setToolTip(CancelToolTip);
        }
        m_txtUserName->setToolTip(GetToolTipText(name, QStringLiteral("username")));
        m_txtPassword->setToolTip(GetToolTipText(name, QStringLiteral("password")));
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmLogin - SetToolTips"), e);
    }
}

void frmLogin::MakeRolloverEffect(const QString& controlName)
{
    try {
        const std::pair<const char*, Button*> buttons[] = { { "imgLogin", &m_imgLogin }, { "imgCancel", &m_imgCancel },
            { "imgConnect", &m_imgConnect }, { "imgBrowse", &m_imgBrowse } };
        for (const auto& [name, b] : buttons) {
            // An empty name resets all four buttons to their normal picture. A given name switches
            // only the matching button to its hover picture, and only while that button's picture
            // 0 is enabled; the others stay as they are. For example, "imgConnect" while Connect
            // is disabled changes nothing.
            if (controlName.isEmpty()) {
                b->image[0]->show();
                b->image[1]->hide();
            } else if (controlName == QLatin1String(name) && b->image[0]->isEnabled()) {
                b->image[0]->hide();
                b->image[1]->show();
            }
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmLogin - MakeRolloverEffect"), e);
    }
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == m_background)
            MakeRolloverEffect(QString());
        break;
    case QEvent::MouseButtonPress:
        // A right-button press on any filtered object (background, either text box, or a Login or
        // Cancel picture) sets m_ignoreNextClick.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            rightButtonDown();
        break;
    case QEvent::MouseButtonRelease:
        // The right button "clicks" too; the press before it has made that click void.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // For a right-button press and release on Login or Cancel, the handler consumes the
            // flag the press just set and returns without acting. The release is swallowed on
            // every filtered object, so a right-button click never signs in or cancels.
            if (watched == m_imgLogin.image[0] || watched == m_imgLogin.image[1])
                imgLogin_Click();
            else if (watched == m_imgCancel.image[0] || watched == m_imgCancel.image[1])
                imgCancel_Click();
            return true;
        }
        break;
    case QEvent::KeyPress:
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogin::rightButtonDown()
{
    m_ignoreNextClick = true;
}

void frmLogin::reject()
{
    // The window's close button: nobody signs in. Esc is not a key of this dialog.
    unloadSelf(QDialog::Rejected);
}

void frmLogin::keyPressEvent(QKeyEvent* e)
{
    // Esc is no key of this dialog; Enter belongs to the password box.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmLogin::unloadSelf(int result)
{
    m_unloaded = true;
    // Known by no name any more: message boxes are owned by the main window from now on.
    setObjectName(QString());
    // done ends the modal loop, so the caller of exec receives this result.
    done(result);
}

void frmLogin::chkConnectDB_Click()
{
    // Checked: Browse, Connect and Cancel are enabled, and Login is disabled until Connect
    // succeeds. Unchecked: the file box is cleared and Login and Cancel are enabled.
    if (m_chkConnectDB->isChecked()) {
        setButtonEnabled(m_imgBrowse, true);
        setButtonEnabled(m_imgConnect, true);
        setButtonEnabled(m_imgCancel, true);
        setButtonEnabled(m_imgLogin, false);
    } else {
        m_txtFileName->clear();
        setButtonEnabled(m_imgLogin, true);
        setButtonEnabled(m_imgCancel, true);
        setButtonEnabled(m_imgBrowse, false);
        setButtonEnabled(m_imgConnect, false);
    }
}

void frmLogin::imgBrowse_Click()
{
    try {
        const QString path = dialogs::getOpenFileName(this, QStringLiteral("Open"),
            platform::programPath(QStringLiteral("db")), QStringLiteral("MS Access file (*.mdb)"));
        if (!path.isEmpty())
            m_txtFileName->setText(path);
    } catch (const std::exception& e) {
        shellui::showErrorBox(e, this);
    }
}

void frmLogin::imgConnect_Click()
{
    try {
        // The text is cleared first so that a failed attempt leaves no earlier connection's text
        // behind; Login then shows "Local DataBase" for an empty text.
        ConnectedDatabaseText.clear();
        const QString path = m_txtFileName->text();
        if (path.trimmed().isEmpty()) {
            ShowAlert(QString(), -1, QStringLiteral("Please select database"), 64, ActiveFormTitle);
            m_txtFileName->setFocus();
            return;
        }
        if (!PathExists(path)) {
            ShowAlert(QString(), -1, QStringLiteral("File not exist.Please try again."), 64, ActiveFormTitle);
            m_txtFileName->setFocus();
            return;
        }
        // Both the member and NetworkDatabasePath take the path before the connection is tried, so
        // they keep it even when the attempt fails.
        m_fileName = path;
        NetworkDatabasePath = path;
        // A file that does not open as our database leaves the dialog as it was, saying why.
        std::exception_ptr failure;
        // A false result carrying an exception is rethrown into the error box below. A false
        // result without one returns with the buttons unchanged.
        if (!ConnectNetworkDatabase(&failure)) {
            if (failure)
                std::rethrow_exception(failure);
            return;
        }
        platform::pause(500);
        ShowInfoMessage(GetMessageText(QStringLiteral("common"), QStringLiteral("connected")), windowTitle());
        // Login becomes enabled only here, after a successful connect and the confirmation
        // message.
        setButtonEnabled(m_imgLogin, true);
        setButtonEnabled(m_imgCancel, true);
    } catch (const std::exception& e) {
        shellui::showErrorBox(e, this);
    }
}

void frmLogin::txtPassword_KeyPress(int keyAscii)
{
    if (keyAscii != 13)
        return;
    // Enter signs in only when Login is enabled. Otherwise, for example with the network box
    // checked before any successful Connect, a message asks for the connection first.
    if (m_imgLogin.image[0]->isEnabled())
        imgLogin_Click();
    else
        dialogs::plainMessage(QStringLiteral("Please connect network database."), 64, kLogin, this);
}

void frmLogin::imgCancel_Click()
{
    if (m_ignoreNextClick) {
        m_ignoreNextClick = false;
        return;
    }
    unloadSelf(QDialog::Rejected);
}

void frmLogin::imgLogin_Click()
{
    if (m_ignoreNextClick) {
        m_ignoreNextClick = false;
        return;
    }
    try {
        // With the box unchecked, the local database must open first. With it checked, Connect has
        // already opened the network database, because Login stayed disabled until then.
        if (!m_chkConnectDB->isChecked() && !ConnectLocalDatabase())
            return;
        if (Findingerror())
            return;
        // The dialog closes before the main window appears, and processEvents lets pending events
        // run first.
        unloadSelf(QDialog::Accepted);
        QCoreApplication::processEvents();

        if (ConnectedDatabaseText.isEmpty())
            ConnectedDatabaseText = QStringLiteral("Local DataBase");
        if (mdiMain* main = mdiMain::instance()) {
            main->ShowConnectedDatabase(ConnectedDatabaseText);
            main->show();
        }
        // The reminder is offered only when CurrentUserIsAdmin equals 1.
        if (CurrentUserIsAdmin == 1)
            offerBackupReminder();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmLogin - imgLogin_Click"), e);
    }
}

bool frmLogin::ConnectLocalDatabase()
{
    try {
        const QString path = LocalDatabasePath();
        // On a missing file both boxes are cleared and focus returns to the user ID, so the
        // sign-in starts over.
        if (!modFileUtils::FileExists(path)) {
            dialogs::plainMessage(QStringLiteral("Database file '") + QStringLiteral("Brenlow.mdb")
                    + QStringLiteral("' is missing.") + QStringLiteral("\r\n")
                    + QStringLiteral("Make sure the file is present as ") + QStringLiteral("\r\n") + path,
                16, ApplicationTitle(), this);
            m_txtUserName->clear();
            m_txtPassword->clear();
            m_txtUserName->setFocus();
            return false;
        }
        // A read-only file (copied from a CD, say): make the db folder writable again.
        if (!QFileInfo(path).isWritable()
            && !modFileUtils::SetFolderAttributes(platform::programPath(QStringLiteral("db")), modFileUtils::Normal)) {
            dialogs::plainMessage(QStringLiteral("Database file '") + path + QStringLiteral("' is READ-ONLY.")
                    + QStringLiteral("\r\n")
                    + QStringLiteral("Please change the file attribute. You may need the help of "
                                     "System Administrator."),
                16, ApplicationTitle(), this);
            return false;
        }
        // The title is set before the database is connected.
        AppTitle = QStringLiteral("Quizloom");
        QGuiApplication::setApplicationDisplayName(AppTitle);
        ConnectMDBDataBase();
        platform::pause(1000);
        QCoreApplication::processEvents();
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmLogin - ConnectLocalDatabase"), e);
        return false;
    }
}

bool frmLogin::Findingerror()
{
    try {
        // The order of checks is blank name, then first password, then the credential lookup. An
        // exception also returns true, so the dialog stays open.
        if (m_txtUserName->text().trimmed().isEmpty()) {
            shellui::noticeAndSelect(
                GetMessageText(QStringLiteral("frmLogin"), QStringLiteral("blank_user")), m_txtUserName);
            return true;
        }
        // Only a refused or failed first-password dialog stops the sign-in here. When it is
        // accepted, its password is now in the box and IsUserExists checks it like a typed one.
        if (NeedsFirstPassword() && !SetFirstPassword()) {
            m_txtPassword->clear();
            m_txtPassword->setFocus();
            return true;
        }
        if (!IsUserExists()) {
            shellui::noticeAndRetype(
                GetMessageText(QStringLiteral("frmLogin"), QStringLiteral("invalid_user")), { m_txtPassword });
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmLogin - Findingerror"), e);
        return true;
    }
}

bool frmLogin::IsUserExists()
{
    try {
        // No stored password holds a character the digest cannot read: such a password is refused
        // like any other wrong one.
        if (!MD5::CanDigest(m_txtPassword->text()))
            return false;
        // The MD5 object is created on first use and reused for later attempts in the same dialog.
        if (!m_md5)
            m_md5 = std::make_unique<MD5>();
        const QString digest = m_md5->DigestString(m_txtPassword->text());
        clsGetRec getRec;
        db::Recordset rs;
        getRec.ADMIN_USER(rs,
            QStringLiteral("UserName, UserPassword, UserId, Role,Reserve_Col3,Reserve_Col4,ApprovedStatus "),
            m_txtUserName->text(), QStringLiteral(" "), digest, QStringLiteral(" "), QString());
        // A closed or empty recordset means no user matched the name and digest.
        if (!rs.isOpen() || rs.eof())
            return false;
        UserRights::Row row;
        row.userId = rs.text(QStringLiteral("UserId"));
        row.userName = rs.text(QStringLiteral("UserName"));
        row.role = rs.field(QStringLiteral("Role"));
        row.canDelete = rs.field(QStringLiteral("Reserve_Col3"));
        row.canEdit = rs.field(QStringLiteral("Reserve_Col4"));
        row.approvedStatus = rs.field(QStringLiteral("ApprovedStatus"));
        QString subjects;
        // The subject list is loaded only when the role is not 1; a role of 1 signs in with an
        // empty list.
        if (UserRights::toInteger(row.role) != 1)
            subjects = modUtility::GetUserSubjects(m_txtUserName->text());
        UserRights::signIn(row, subjects);
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmLogin - IsUserExists"), e);
        return false;
    }
}

bool frmLogin::NeedsFirstPassword()
{
    // Any name other than the built-in administrator's, in any case, never needs a first password.
    if (m_txtUserName->text().compare(kBuiltInAdmin, Qt::CaseInsensitive) != 0)
        return false;
    clsGetRec getRec;
    db::Recordset rs;
    getRec.ADMIN_USER(rs, QStringLiteral("UserPassword"), kBuiltInAdmin, QStringLiteral(" "), QStringLiteral(" "),
        QStringLiteral(" "), QString());
    if (!rs.isOpen() || rs.eof())
        return false;
    // A stored password made only of spaces counts as missing.
    return rs.text(QStringLiteral("UserPassword")).trimmed().isEmpty();
}

bool frmLogin::SetFirstPassword()
{
    frmFirstPassword dialog(this);
    if (core::runModal(dialog) != QDialog::Accepted)
        return false;
    // The sign-in goes on with the password just chosen.
    m_txtPassword->setText(dialog.newPassword());
    return true;
}

void frmLogin::offerBackupReminder()
{
    const QString reminderDate = GetBackupReminderDate();
    // LoadApproveStatus runs before the empty-date check, so the approval setting is loaded even
    // when no reminder date is stored.
    LoadApproveStatus();
    if (reminderDate.isEmpty())
        return;
    if (BackupReminderDue(reminderDate, QDate::currentDate(), BackupReminderDays, BackupReminderOn))
        if (mdiMain* main = mdiMain::instance())
            main->ShowChildForm(QStringLiteral("frmBackupReminder"));
}

bool frmLogin::BackupReminderDue(const QString& reminderDate, const QDate& today, int backupDays, bool reminderOn)
{
    // A date that cannot be parsed, or an invalid today, means no reminder.
    const QDate reminder = modUtility::ParseStoredDate(reminderDate).date();
    if (!reminder.isValid() || !today.isValid())
        return false;
    const QString from = reminder.toString(QStringLiteral("dd/MM/yyyy"));
    const QString to = modUtility::GetTimeStamp(1, QDateTime(today, QTime(0, 0)), QStringLiteral("/"));
    // later is true when any of the three DateDiff results, from the stored date to today, is
    // positive.
    const bool later = modUtility::DateDiff(QStringLiteral("d"), from, to) > 0
        || modUtility::DateDiff(QStringLiteral("m"), from, to) > 0
        || modUtility::DateDiff(QStringLiteral("yyyy"), from, to) > 0;
    const QDate due = reminder.addDays(backupDays);
    // All four conditions must hold. With reminder day D and backupDays 7, due is D+7: today at
    // D+6 is not due, while D+7 or later is, provided the reminder is on. A backupDays of 0 or
    // less is never due.
    return backupDays > 0 && reminderOn && later && today >= due;
}
