/*
 * Lets an administrator pick an Access database file and switch the program's shared connection to
 * it. The constructor lays out a framed path box with Browse and Connect picture buttons, and
 * fills the box with the path of the connection already open, if any. Connect runs a chain of
 * checks: administrator role, non-empty box, file present. It then test-opens the file through
 * DatabaseConfig, records the choice, updates the main window's database caption and unloads the
 * data windows DatabaseConfig names. Errors caught in the handlers appear in a plain message box
 * holding their number and description.
 */
#include "shell/frmConfig.h"

#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "platform/ClickableImage.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "shell/DatabaseConfig.h"
#include "shell/ShellUi.h"
#include "shell/mdiMain.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace modMainModule;

namespace {

const QString kCaption = QStringLiteral("Configuration");
// The administrative-role message names the configuration as what is managed here.
const QString kWhat = QStringLiteral("configuration");

// The text is the error number, a space, then the description, titled with whatever
// ActiveFormTitle holds at that moment.
void reportInBox(const std::exception& e)
{
    dialogs::plainMessage(
        QString::number(platform::errorNumber(e)) + QStringLiteral(" ") + platform::errorDescription(e), 64,
        ActiveFormTitle);
}

} // namespace

frmConfig::frmConfig(QWidget* parent)
    : AdminWindow(QStringLiteral("frmConfig"), kCaption, QRect(60, 250, 11805, 8895), parent)
{
    addClosePicture(11370, 135);

    auto* frame = new QGroupBox(QStringLiteral("Select MS Access database file (*.mdb)"), this);
    frame->setObjectName(QStringLiteral("fraMDB"));
    frame->setGeometry(platform::twRect(300, 900, 11200, 1800));
    shellui::makeLabel(frame, QStringLiteral("Database Path:"), 240, 480, 1500, 285);
    m_txtAccessFile = shellui::makeTextBox(frame, QStringLiteral("txtAccessFile"), 1800, 450, 8040, 315);
    // A long path can be read in full in the tooltip.
    connect(m_txtAccessFile, &QLineEdit::textChanged, m_txtAccessFile, &QLineEdit::setToolTip);

    m_lblBrowseAccess = windowkit::pictureButton(frame, QStringLiteral("lblBrowseAccess"), QStringLiteral("Browse"),
        platform::twRect(9960, 450, 1050, 315), shellui::buttonLook(QStringLiteral("imgBrowsAccess")));
    m_lblBrowseAccess->setToolTip(QStringLiteral("Browse for Database Path"));
    connect(m_lblBrowseAccess, &platform::ClickableImage::clicked, this, &frmConfig::lblBrowseAccess_Click,
        Qt::QueuedConnection);
    m_lblMDBConnect = windowkit::pictureButton(frame, QStringLiteral("lblMDBConnect"), QStringLiteral("Connect"),
        platform::twRect(1800, 1050, 1200, 330), shellui::buttonLook(QStringLiteral("imgConnect")));
    m_lblMDBConnect->setToolTip(QStringLiteral("Connect to Source Database"));
    connect(m_lblMDBConnect, &platform::ClickableImage::clicked, this, &frmConfig::lblMDBConnect_Click,
        Qt::QueuedConnection);

    guardMenu();
    // A connection that is closed or absent leaves the box empty, so Connect refuses to go on
    // until a path is typed or browsed.
    if (DBConnection && DBConnection->isOpen())
        m_txtAccessFile->setText(DBConnection->path());
    Forms::add(this);
}

frmConfig::~frmConfig() = default;

void frmConfig::Form_Activate()
{
    ActiveFormTitle = kCaption;
}

bool frmConfig::FileExists(const QString& sPathName)
{
    return !sPathName.isEmpty() && QFileInfo::exists(sPathName);
}

void frmConfig::imgClose_Click()
{
    // The mode is stored before the base close runs, because closeMode and closePictureMode both
    // return m_intMode. They answer 0 until the first click and 3 for this close and every later
    // one.
    m_intMode = 3;
    AdminWindow::imgClose_Click();
}

void frmConfig::lblBrowseAccess_Click()
{
    try {
        const QString chosen = dialogs::getOpenFileName(
            this, QString(), platform::programPath(QStringLiteral("db")), QStringLiteral("MS Access file (*.mdb)"));
        // An empty result means the dialog was cancelled; the box then keeps its previous text.
        if (!chosen.isEmpty())
            m_txtAccessFile->setText(chosen);
    } catch (const std::exception& e) {
        reportInBox(e);
    }
}

long frmConfig::OpenMDB()
{
    return DatabaseConfig::OpenMDB(m_path);
}

void frmConfig::lblMDBConnect_Click()
{
    try {
        // The role check comes first, so a non-administrator sees only the role message and never
        // the path checks.
        if (shellui::refuseUnlessAdministrator(kWhat))
            return;
        if (m_txtAccessFile->text().trimmed().isEmpty()) {
            ShowAlert(QString(), -1, GetMessageText(QStringLiteral("frmConfig"), QStringLiteral("select_mdb")), 64,
                ActiveFormTitle);
            m_txtAccessFile->setFocus();
            return;
        }
        if (!FileExists(m_txtAccessFile->text())) {
            ShowAlert(QString(), -1, GetMessageText(QStringLiteral("common"), QStringLiteral("no_file")), 64,
                ActiveFormTitle);
            m_txtAccessFile->setFocus();
            return;
        }
        // m_path is set only after both checks pass, so OpenMDB is never handed a blank path or
        // one that FileExists rejected.
        m_path = m_txtAccessFile->text();
        const long result = OpenMDB();
        // The wrong-key result gets its own message. Any other non-zero result ends with a generic
        // message. Both return before anything is recorded, so the choice, the caption and the
        // open windows stay as they were.
        if (result == db::ErrWrongKey) {
            ShowAlert(QString(), -1, GetMessageText(QStringLiteral("frmConfig"), QStringLiteral("invalid_password")),
                64, ActiveFormTitle);
            return;
        }
        if (result != 0) {
            dialogs::plainMessage(QStringLiteral("Unexptected Error occured, exiting..."), 16, ActiveFormTitle);
            return;
        }

        // On success the order is: record the choice, confirm, update the main window's caption,
        // then unload the named data windows.
        DatabaseConfig::RecordDatabaseChoice(m_path);
        ShowAlert(
            QString(), -1, GetMessageText(QStringLiteral("common"), QStringLiteral("connected")), 64, windowTitle());
        if (mdiMain* main = mdiMain::instance())
            main->ShowConnectedDatabase(ConnectedDatabaseText);
        for (const QString& name : DatabaseConfig::DataWindowsToUnload())
            Forms::unload(name);
    } catch (const std::exception& e) {
        reportInBox(e);
    }
}
