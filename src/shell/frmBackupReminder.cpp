/*
 * Builds the backup reminder window: a skinned background, a label with the date of the last
 * backup, and two picture buttons. The constructor registers the window with Forms and fills the
 * date label straight away through Form_Load. Each button closes the window first. "Take Backup"
 * then brings up the backup window, preferring the main window, then an already loaded backup
 * window, then a newly created one.
 */
#include "shell/frmBackupReminder.h"

#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/WindowChrome.h"
#include "platform/ClickableImage.h"
#include "platform/ErrorText.h"
#include "platform/Twips.h"
#include "shell/ShellUi.h"
#include "shell/mdiMain.h"

#include <QLabel>

using namespace modMainModule;

frmBackupReminder::frmBackupReminder(QWidget* parent)
    : AdminWindow(
        QStringLiteral("frmBackupReminder"), QStringLiteral("Backup Reminder"), QRect(60, 345, 4980, 3765), parent)
{
    chrome::setSkinBackground(this, SkinImagePath + QStringLiteral("reminder.jpg"));
    shellui::makeLabel(this, QStringLiteral("Last backup taken on :"), 360, 900, 2200, 285);
    m_lblLastDateBackup = shellui::makeLabel(this, QString(), 2600, 900, 1800, 285);
    m_lblLastDateBackup->setObjectName(QStringLiteral("lblLastDateBackup"));

    auto* take = windowkit::pictureButton(this, QStringLiteral("lblBackup"), QStringLiteral("Take Backup"),
        platform::twRect(600, 2100, 1650, 330), shellui::buttonLook(QStringLiteral("imgBackup")));
    auto* skip = windowkit::pictureButton(this, QStringLiteral("Label2"), QStringLiteral("Skip"),
        platform::twRect(2700, 2100, 1650, 330), shellui::buttonLook(QStringLiteral("imgSkip")));
    // Queued: both unload the window that owns the clicked label.
    connect(take, &platform::ClickableImage::clicked, this, &frmBackupReminder::lblBackup_Click, Qt::QueuedConnection);
    connect(skip, &platform::ClickableImage::clicked, this, &frmBackupReminder::Label2_Click, Qt::QueuedConnection);

    Forms::add(this);
    Form_Load();
}

frmBackupReminder::~frmBackupReminder() = default;

void frmBackupReminder::Form_Load()
{
    try {
        // If reading the date fails, the label stays empty and the error is shown as an alert
        // titled with this window's caption, so construction still completes.
        m_lblLastDateBackup->setText(GetLastBackupDate());
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, platform::errorDescription(e), 0, m_caption);
    }
}

void frmBackupReminder::Label2_Click()
{
    unloadSelf();
}

void frmBackupReminder::lblBackup_Click()
{
    // Unloading comes first, so the reminder is gone even when opening the backup window fails
    // below; such a failure is reported, not rethrown.
    unloadSelf();
    try {
        // Three routes, tried in order: the main window shows its child form; with no main window,
        // a loaded backup window is brought forward; otherwise a new one is created, registered
        // and shown. If Forms::create returns null, nothing is shown.
        if (mdiMain* main = mdiMain::instance()) {
            main->ShowChildForm(QStringLiteral("frmBackup"));
        } else if (QWidget* backup = Forms::find(QStringLiteral("frmBackup"))) {
            shellui::bringForward(backup);
        } else if (QWidget* created = Forms::create(QStringLiteral("frmBackup"))) {
            Forms::add(created);
            created->show();
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmBackupReminder - lblBackup_Click"), e);
    }
}
