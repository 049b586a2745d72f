#pragma once

#include "shell/AdminWindow.h"

class QLabel;
namespace platform {
class ClickableImage;
}

// The backup reminder the sign-in offers an administrator: "Take Backup" opens the backup window,
// "Skip" closes it. Nothing else closes it, so the menu does nothing while it is active.
class frmBackupReminder : public AdminWindow
{
    Q_OBJECT
public:
    explicit frmBackupReminder(QWidget* parent = nullptr);
    ~frmBackupReminder() override;

    QString MenuName() const override { return QStringLiteral("Backup and Reminder"); }
    QString MenuItemName() const override { return QStringLiteral("Configuration"); }
    bool CloseForm() override { return false; }

    void Form_Load();
    void lblBackup_Click();
    void Label2_Click();

    QLabel* lblLastDateBackup() const { return m_lblLastDateBackup; }

private:
    QLabel* m_lblLastDateBackup = nullptr;
};
