#include "shell/frmBackupReminder.h"

#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/ClickableImage.h"
#include "platform/Error.h"
#include "platform/Twips.h"
#include "shell/RegisterAdminForms.h"
#include "shell/mdiMain.h"

#include <QLabel>

using namespace modMainModule;

frmBackupReminder::frmBackupReminder(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmBackupReminder"));
    setWindowTitle(QStringLiteral("Backup Reminder"));
    setGeometry(platform::twRect(60, 345, 4980, 3765));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(252, 252, 252));
    setPalette(pal);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    setFont(font);

    adminui::makeCaption(this, QStringLiteral("Backup Reminder"));
    adminui::makeLabel(this, QStringLiteral("Last backup taken on :"), 360, 900, 2200, 285);
    m_lblLastDateBackup = adminui::makeLabel(this, QString(), 2600, 900, 1800, 285);
    m_lblLastDateBackup->setObjectName(QStringLiteral("lblLastDateBackup"));

    auto* take = adminui::makeLabelButton(this, QStringLiteral("lblBackup"), QStringLiteral("imgBackup"),
        QStringLiteral("Take Backup"), 600, 2100, 1650, 330);
    auto* skip = adminui::makeLabelButton(
        this, QStringLiteral("Label2"), QStringLiteral("imgSkip"), QStringLiteral("Skip"), 2700, 2100, 1650, 330);
    // Queued: both unload the window that owns the clicked label.
    connect(take, &platform::ClickableImage::clicked, this, &frmBackupReminder::lblBackup_Click, Qt::QueuedConnection);
    connect(skip, &platform::ClickableImage::clicked, this, &frmBackupReminder::Label2_Click, Qt::QueuedConnection);

    Forms::add(this);
    Form_Load();
}

frmBackupReminder::~frmBackupReminder() = default;

void frmBackupReminder::ZOrder(int)
{
    adminui::bringForward(this);
}

void frmBackupReminder::Form_Load()
{
    try {
        m_lblLastDateBackup->setText(GetLastBackupDate());
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const platform::Error*>(&e);
        ShowAlert(QString(), -1, error ? error->description() : QString::fromUtf8(e.what()), 0,
            QStringLiteral("Backup Reminder"));
    }
}

void frmBackupReminder::Label2_Click()
{
    Forms::unload(objectName());
}

void frmBackupReminder::lblBackup_Click()
{
    Forms::unload(objectName());
    try {
        if (mdiMain* main = mdiMain::instance()) {
            main->ShowChildForm(QStringLiteral("frmBackup"));
        } else if (QWidget* backup = Forms::find(QStringLiteral("frmBackup"))) {
            adminui::bringForward(backup);
        } else if (QWidget* created = Forms::create(QStringLiteral("frmBackup"))) {
            Forms::add(created);
            created->show();
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmBackupReminder - lblBackup_Click"), e);
    }
}
