/*
 * Runs the administrator window for backing up and restoring the database, compacting it, and
 * saving the backup reminder and the default question approval setting. The constructor builds
 * nested group boxes and connects the picture buttons queued, then Form_Load reads the current
 * values through BackupService on the shared connection. The global DBConnection is shared state.
 * Restore and compaction close it and open a fresh one through reopen, after which the displayed
 * values are read again. m_shownDatabase remembers which database file the window shows, so
 * Form_Activate reloads when another one has been chosen.
 */
#include "shell/frmBackup.h"

#include "core/Alert.h"
#include "core/Connections.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/ListIndexes.h"
#include "core/Processing.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/SystemInfo.h"
#include "core/TimeStamps.h"
#include "platform/ClickableImage.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ErrorText.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "shell/BackupService.h"
#include "shell/ShellUi.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <memory>

using namespace modMainModule;

namespace {

// Title for most messages and the window caption.
const QString kCaption = QStringLiteral("Backup and Restore");
// Title used for restore and reminder messages.
const QString kRestoreTitle = QStringLiteral("Backup/Restore");
// Shown for both browse buttons, the restore one included.
const QString kPrompt = QStringLiteral("Select folder where you want to take the backup.");

// Backup, restore, compaction and the settings are an administrator's: anybody else gets the
// administrative-role message and nothing is written.
bool refusedToNonAdministrator()
{
    return shellui::refuseUnlessAdministrator(QStringLiteral("configuration"));
}

void say(const QString& text, const QString& title)
{
    // Passes the text as the message and the title last, with 0 as the flag value.
    ShowAlert(QString(), -1, text, 0, title);
}

bool isNumeric(const QString& text, double* value = nullptr)
{
    bool ok = false;
    // Surrounding spaces are ignored: " 7 " gives true and 7.0, while "7a" gives false and leaves
    // 0.0 in value.
    const double d = text.trimmed().toDouble(&ok);
    if (value)
        *value = ok ? d : 0.0;
    return ok;
}

// The number in the days box as the statements take it; 0 when empty.
int daysIn(const QLineEdit* box)
{
    double d = 0;
    isNumeric(box->text(), &d);
    // The fraction is cut off, so "3.9" gives 3 and an empty or non-numeric box gives 0.
    return int(d);
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(platform::twRect(left, top, width, height));
    return box;
}

// Closes the busy window on every way out.
class BusyWindow
{
public:
    // The busy window opens when the object is built, and the destructor closes it when the scope
    // ends by return or by exception.
    explicit BusyWindow(const QString& message) { modUtility::ShowProcessingWindow(message); }
    ~BusyWindow() { close(); }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;
    void close()
    {
        // The flag makes closing happen once, so an explicit close followed by the destructor does
        // not close the processing window twice.
        if (m_open)
            modUtility::CloseProcessingWindow();
        m_open = false;
    }

private:
    bool m_open = true;
};

} // namespace

frmBackup::frmBackup(QWidget* parent)
    : AdminWindow(QStringLiteral("frmBackup"), kCaption, QRect(60, 250, 11805, 8895), parent)
{
    addClosePicture(11400, 120);

    // Every labelled button is 1200 by 315 at the given place. It runs its handler queued, so the
    // handler runs from the event loop after the click event has returned.
    auto button = [this](QWidget* parent, const char* label, const char* picture, const QString& caption, int left,
                      int top, void (frmBackup::*handler)()) {
        auto* b = windowkit::pictureButton(parent, QLatin1String(label), caption,
            platform::twRect(left, top, 1200, 315), shellui::buttonLook(QLatin1String(picture)));
        connect(b, &platform::ClickableImage::clicked, this, handler, Qt::QueuedConnection);
        return b;
    };

    // Frame1 holds every other frame, and each of those places its children relative to itself.
    QGroupBox* frame1 = frame(this, "Frame1", kCaption, 240, 600, 11300, 8000);

    QGroupBox* frame2 = frame(frame1, "Frame2", QStringLiteral("Last Backup"), 240, 300, 10800, 700);
    shellui::makeLabel(frame2, QStringLiteral("Last backup taken on :"), 240, 300, 2400, 285);
    m_lblLastBackupDate = shellui::makeLabel(frame2, QStringLiteral("No backup taken"), 2700, 300, 3000, 285);
    m_lblLastBackupDate->setObjectName(QStringLiteral("lblLastBackupDate"));

    QGroupBox* frame3 = frame(frame1, "Frame3", QStringLiteral("Backup"), 240, 1100, 10800, 1500);
    shellui::makeLabel(
        frame3, QStringLiteral("Select the folder where you want to take the backup:"), 240, 300, 6000, 285);
    m_txtBackupFileName = shellui::makeTextBox(frame3, QStringLiteral("txtBackupFileName"), 240, 650, 7200, 315);
    m_txtBackupFileName->setReadOnly(true);
    button(frame3, "lblBrowse", "imgBrowse", QStringLiteral("Browse"), 7600, 650, &frmBackup::lblBrowse_Click);
    button(frame3, "lblGo", "imgGo", QStringLiteral("Go"), 8950, 650, &frmBackup::lblGo_Click);
    shellui::makeLabel(frame3, QStringLiteral("DataBase size:"), 240, 1080, 1500, 285);
    m_lblsize = shellui::makeLabel(frame3, QStringLiteral("0"), 1800, 1080, 1500, 285);
    m_lblsize->setObjectName(QStringLiteral("lblsize"));

    QGroupBox* frame4 = frame(frame1, "Frame4", QStringLiteral("Restore"), 240, 2700, 10800, 1200);
    shellui::makeLabel(
        frame4, QStringLiteral("Select the folder from where you want to restore data:"), 240, 300, 6000, 285);
    m_txtRestoreFileName = shellui::makeTextBox(frame4, QStringLiteral("txtRestoreFileName"), 240, 650, 7200, 315);
    m_txtRestoreFileName->setReadOnly(true);
    button(frame4, "lblBrowseRestore", "imgBrowseRestore", QStringLiteral("Browse"), 7600, 650,
        &frmBackup::lblBrowseRestore_Click);
    button(frame4, "lblRestoreGo", "imgRestoreGo", QStringLiteral("Go"), 8950, 650, &frmBackup::lblRestoreGo_Click);

    QGroupBox* frame5 = frame(frame1, "Frame5", QStringLiteral("Backup Reminder"), 240, 4000, 10800, 1100);
    m_check1 = new QCheckBox(QStringLiteral("Remind me about backup"), frame5);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check1->setGeometry(platform::twRect(240, 450, 3000, 285));
    shellui::makeLabel(frame5, QStringLiteral("After"), 3400, 450, 600, 285);
    // The days box is typed into by the user and kept in check by txtdays_Change.
    m_txtdays = shellui::makeTextBox(frame5, QStringLiteral("txtdays"), 4000, 420, 500, 315, 2);
    shellui::makeLabel(frame5, QStringLiteral("Days backup reminder should be given."), 4600, 450, 4000, 285);
    button(frame5, "lblSave", "imgSave", QStringLiteral("Save"), 8950, 420, &frmBackup::lblSave_Click);
    // These handlers keep the days box consistent with the checkbox; see Check1_Click and
    // txtdays_Change.
    connect(m_check1, &QCheckBox::toggled, this, &frmBackup::Check1_Click);
    connect(m_txtdays, &QLineEdit::textChanged, this, &frmBackup::txtdays_Change);

    QGroupBox* frame7 = frame(frame1, "Frame7", QStringLiteral("Default Approval"), 240, 5200, 10800, 1100);
    m_chkapproveQuestion = new QCheckBox(QStringLiteral("Approved Questions"), frame7);
    m_chkapproveQuestion->setObjectName(QStringLiteral("chkapproveQuestion"));
    m_chkapproveQuestion->setGeometry(platform::twRect(240, 400, 3000, 285));
    button(frame7, "lblapprove", "imgapprove", QStringLiteral("Save"), 8950, 370, &frmBackup::lblapprove_Click);
    shellui::makeLabel(frame7, QStringLiteral("Note : Click on default Approve  for default approval of Questions"),
        240, 750, 8000, 285);

    QGroupBox* frame6 = frame(frame1, "Frame6", QStringLiteral("Compact and Repair Database"), 240, 6400, 10800, 1100);
    shellui::makeLabel(frame6, QStringLiteral("Note : Compact  and repair database  "), 240, 450, 5000, 285);
    auto* compact
        = windowkit::pictureButton(frame6, QStringLiteral("lblcompact"), QStringLiteral("Compact And Repair "),
            platform::twRect(7600, 420, 2550, 315), shellui::buttonLook(QStringLiteral("imgcompact")));
    connect(compact, &platform::ClickableImage::clicked, this, &frmBackup::lblcompact_Click, Qt::QueuedConnection);

    Forms::add(this);
    // Values are read at construction, so the window opens already filled.
    Form_Load();
}

frmBackup::~frmBackup() = default;

void frmBackup::Form_Load()
{
    try {
        ShowDatabaseSize();
        // Recorded so that Form_Activate can tell when a different database file is open.
        m_shownDatabase = DBConnection ? DBConnection->path() : QString();
        if (const auto last = BackupService::ReadLastBackup(SharedConnection())) {
            const QDateTime date = modUtility::ParseStoredDate(last->backupDate);
            // A stored date that does not parse leaves the label empty instead of showing a wrong
            // date.
            m_lblLastBackupDate->setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
            // The checkbox is set before the days text on purpose. txtdays_Change clears any text
            // while the box is unticked, so with reminding off, stored days of "5" end up as an
            // empty box.
            m_check1->setChecked(last->remind);
            // Empty stored days are shown as "0".
            m_txtdays->setText(last->backupDays.isEmpty() ? QStringLiteral("0") : last->backupDays);
        } else {
            // A database without a backup has no reminder either, whatever the last one showed.
            m_lblLastBackupDate->setText(QStringLiteral("No Backup"));
            m_check1->setChecked(false);
            m_txtdays->clear();
        }
        // When no approval value is stored, both the checkbox and the global QuestionApprovalOn
        // are left as they were.
        if (const std::optional<bool> approve = BackupService::ReadApproveStatus(SharedConnection())) {
            m_chkapproveQuestion->setChecked(*approve);
            QuestionApprovalOn = *approve;
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmBackup"), e);
    }
}

void frmBackup::ShowDatabaseSize()
{
    // A closed or missing connection gives an empty path, which does not exist, so the label shows
    // "0".
    const QFileInfo file(DBConnection && DBConnection->isOpen() ? DBConnection->path() : QString());
    const qint64 bytes = file.exists() ? file.size() : 0;
    // Sizes use two decimals and 1024-based units in the C locale, so 1572864 bytes show as "1.50
    // MB".
    m_lblsize->setText(
        bytes > 0 ? QLocale::c().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat) : QStringLiteral("0"));
}

void frmBackup::Form_Activate()
{
    try {
        // Sets the global active title as well as this window's caption label, when that label
        // exists.
        ActiveFormTitle = kCaption;
        setWindowTitle(kCaption);
        if (auto* caption = findChild<QLabel*>(QStringLiteral("lblFormCaption")))
            caption->setText(kCaption);
        // Another database chosen while the window was open: show what that one holds.
        if (DBConnection && DBConnection->path() != m_shownDatabase)
            Form_Load();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmBackup - Form_Activate"), e);
    }
}

void frmBackup::lblBrowse_Click()
{
    browseInto(m_txtBackupFileName);
}

void frmBackup::lblBrowseRestore_Click()
{
    browseInto(m_txtRestoreFileName);
}

void frmBackup::browseInto(QLineEdit* box)
{
    try {
        // Whatever the folder dialog returns goes straight into the read-only box. An error is
        // shown as a plain message and leaves the box as it was.
        box->setText(mdlAPI::BrowseForFolder(this, kPrompt));
    } catch (const std::exception& e) {
        dialogs::plainMessage(platform::errorDescription(e), 0, ApplicationTitle(), this);
    }
}

void frmBackup::lblGo_Click()
{
    if (refusedToNonAdministrator())
        return;
    // The time is taken at the click, before the confirmations, and is the one recorded for this
    // backup.
    const QDateTime stamp = QDateTime::currentDateTime();
    const QString chosen = m_txtBackupFileName->text();
    if (chosen.isEmpty()) {
        say(QStringLiteral("Please select the location."), kCaption);
        return;
    }
    QString failure;
    try {
        const BackupService::DataLocation data = BackupService::InUse();
        // A refused target ends the click before the confirmation and before any busy window
        // opens.
        if (BackupService::IsRefusedBackupTarget(chosen, data)) {
            say(QStringLiteral("Please select another location for backup."), kCaption);
            return;
        }
        // Any answer other than 6 cancels without a message.
        if (dialogs::plainMessage(
                QStringLiteral("Do you want to continue the backup procedure?"), 4 + 64, ApplicationTitle(), this)
            != 6)
            return;
        // If copying or recording throws, the busy window closes as this object is destroyed
        // during unwinding, before the catch below runs.
        BusyWindow busy(QStringLiteral("Please wait while copying files."));
        BackupService::MakeBackup(chosen, data, stamp.date());
        const qint64 written
            = BackupService::RecordBackup(SharedConnection(), stamp, m_check1->isChecked(), daysIn(m_txtdays));
        m_lblLastBackupDate->setText(GetLastBackupDate());
        // Closed here so the busy window is gone before the outcome is announced.
        busy.close();
        if (written == 1) {
            say(QStringLiteral("Data backup taken successfully."), kCaption);
            return;
        }
    } catch (const std::exception& e) {
        failure = platform::errorDescription(e);
    }
    // Reached after an exception, or when RecordBackup reported a count other than 1. failure
    // holds the description in the first case and stays empty in the second; the text goes out
    // both as an alert and as a plain message.
    say(failure, kCaption);
    dialogs::plainMessage(failure, 0, ApplicationTitle(), this);
}

void frmBackup::reopen(const QString& databaseFile)
{
    // The same file again, with the folders and texts that belong to it left as they were.
    auto conn = std::make_unique<db::Connection>();
    // The fresh connection replaces DBConnection only after opening succeeds. If opening throws,
    // the new object is destroyed and DBConnection stays as it was.
    OpenDatabaseFile(*conn, databaseFile);
    DBConnection = std::move(conn);
}

void frmBackup::lblRestoreGo_Click()
{
    if (refusedToNonAdministrator())
        return;
    const QString chosen = m_txtRestoreFileName->text();
    if (chosen.isEmpty()) {
        say(QStringLiteral("Please select location."), QStringLiteral("Backup"));
        return;
    }
    // The folder must contain "/db" or "\db" in any case, so "D:\Backup\DB20" passes and
    // "D:\Backup" is refused.
    if (!chosen.contains(QStringLiteral("/db"), Qt::CaseInsensitive)
        && !chosen.contains(QStringLiteral("\\db"), Qt::CaseInsensitive)) {
        say(QStringLiteral("Please select the db folder."), kRestoreTitle);
        return;
    }
    try {
        const BackupService::DataLocation data = BackupService::InUse();
        if (BackupService::IsRefusedRestoreSource(chosen, data)) {
            say(QStringLiteral("Please select another location for Restore."), kCaption);
            return;
        }
        // Any answer other than 6 cancels, tells the user, and empties the chosen folder.
        if (ShowAlert(QString(), -1, QStringLiteral("Are you sure to restore data?"), 36, kCaption) != 6) {
            say(QStringLiteral("Restoring cancelled"), kRestoreTitle);
            m_txtRestoreFileName->clear();
            return;
        }
        // Nothing is touched unless the backup holds a database file the key opens.
        BackupService::CheckBackupFolder(chosen, DatabaseKey());

        // The check above runs while the connection is still open, so a folder it rejects leaves
        // the database untouched and open.
        CloseDataBaseConnection();
        QString failure;
        bool inUse = false;
        {
            BusyWindow busy(QStringLiteral("Restoring DataBase"));
            try {
                // A failed restore is only recorded, so that reopening below still runs and the
                // shared connection is back in every case.
                BackupService::Restore(chosen, data, DatabaseKey());
            } catch (const std::exception& e) {
                failure = platform::errorDescription(e);
                const auto* error = dynamic_cast<const platform::Error*>(&e);
                // Only a platform::Error numbered db::ErrFileInUse counts as a file in use; that
                // choice picks the message shown below.
                inUse = error && error->number() == db::ErrFileInUse;
            }
            try {
                reopen(data.databaseFile);
            } catch (const std::exception& e) {
                // When both restore and reopen fail, the two descriptions are joined by a line
                // break.
                failure += (failure.isEmpty() ? QString() : QStringLiteral("\r\n")) + platform::errorDescription(e);
            }
        }
        // The window shows what the restored database holds.
        if (DBConnection && DBConnection->isOpen())
            Form_Load();
        // The busy window closed at the end of the block above, so every outcome message appears
        // without it.
        if (failure.isEmpty())
            say(QStringLiteral("Data Restored successfully."), kRestoreTitle);
        else if (inUse)
            say(QStringLiteral("Permission denied.Please try again."), kRestoreTitle);
        else
            say(failure, kCaption);
    } catch (const std::exception& e) {
        // Errors from the checks before closing the connection arrive here, and the processing
        // window is closed before the message is shown.
        modUtility::CloseProcessingWindow();
        say(platform::errorDescription(e), kCaption);
    }
}

void frmBackup::lblcompact_Click()
{
    if (refusedToNonAdministrator())
        return;
    platform::WaitCursor wait;
    // The data location is read while the connection is still open, because compaction and
    // reopening both need the database file path from it.
    const BackupService::DataLocation data = BackupService::InUse();
    CloseDataBaseConnection();
    // Keeps the first failure. A compaction error wins over a later reopen error, and a reopen
    // error is kept only when compaction succeeded.
    std::exception_ptr failure;
    try {
        BackupService::Compact(data.databaseFile, DatabaseKey());
    } catch (...) {
        failure = std::current_exception();
    }
    // The shared connection is open again whatever the compaction did.
    try {
        reopen(data.databaseFile);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure) {
        try {
            // Rethrowing turns the stored failure back into a std::exception so that ReportError
            // gets its text.
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            ReportError(QStringLiteral("frmBackup - lblcompact_Click"), e);
        }
        return;
    }
    // Measured after reopening, so the label shows the compacted file's size.
    ShowDatabaseSize();
    ShowAlert(QString(), -1, QStringLiteral("Data Base has been compacted."), 64, ActiveFormTitle);
}

void frmBackup::Check1_Click()
{
    // Unticking the reminder empties the days box; ticking it leaves the box as it is.
    if (!m_check1->isChecked())
        m_txtdays->clear();
}

void frmBackup::txtdays_Change()
{
    // Non-numeric text such as "7a", or any text while the reminder is unticked, is wiped. The
    // textChanged that the clearing itself raises finds an empty box and stops.
    if (!m_txtdays->text().isEmpty() && (!isNumeric(m_txtdays->text()) || !m_check1->isChecked()))
        m_txtdays->clear();
}

void frmBackup::lblSave_Click()
{
    if (refusedToNonAdministrator())
        return;
    try {
        const QDateTime stamp = QDateTime::currentDateTime();
        qint64 changed = 0;
        // Checks run in order: more than 10 days, then an empty box, then a negative value. So
        // "10" is saved, "11" and "-1" are refused, and "2.5" is saved as 2.
        if (m_check1->isChecked()) {
            double days = 0;
            const bool given = isNumeric(m_txtdays->text(), &days);
            if (given && days > 10) {
                say(QStringLiteral("Backup Reminder days can not be greater than 10 days."), kRestoreTitle);
                return;
            }
            if (m_txtdays->text().trimmed().isEmpty()) {
                say(QStringLiteral("Please set Reminder Days."), kRestoreTitle);
                return;
            }
            if (days < 0) {
                say(QStringLiteral("Please set valid days."), kRestoreTitle);
                return;
            }
            changed = BackupService::SaveReminder(SharedConnection(), true, int(days), stamp);
        } else {
            // An unticked reminder is saved as off with 0 days.
            changed = BackupService::SaveReminder(SharedConnection(), false, 0, stamp);
        }
        // Any count other than exactly 1 gives the second message instead of the success one.
        say(changed == 1 ? QStringLiteral("Reminder data saved successfully.") : QStringLiteral("Please take backup."),
            kRestoreTitle);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmBackup - lblSave_Click"), e);
    }
}

void frmBackup::lblapprove_Click()
{
    if (refusedToNonAdministrator())
        return;
    try {
        const bool approve = m_chkapproveQuestion->isChecked();
        const QString question = approve ? QStringLiteral(" Do you want to set Approve Questions setting ON? ")
                                         : QStringLiteral(" Do you want to set Approve Questions setting OFF? ");
        // Any answer other than 6 leaves both the stored setting and QuestionApprovalOn unchanged.
        if (ShowAlert(QString(), -1, question, 4, QStringLiteral("Backup Form")) != 6)
            return;
        // The setting in force is the one saved, never a box ticked and left unsaved, nor a value
        // that found no settings row to go into.
        if (BackupService::SaveApproveStatus(SharedConnection(), approve) > 0)
            QuestionApprovalOn = approve;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmBackup - lblapprove_Click"), e);
    }
}
