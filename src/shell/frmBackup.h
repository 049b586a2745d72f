#pragma once

#include "shell/AdminWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
namespace platform {
class ClickableImage;
}

// Backup, restore and compaction of the database in use, the backup reminder settings and the
// default approval of new questions (administrators only).
class frmBackup : public AdminWindow
{
    Q_OBJECT
public:
    explicit frmBackup(QWidget* parent = nullptr);
    ~frmBackup() override;

    QString MenuName() const override { return QStringLiteral("Backup"); }
    QString MenuItemName() const override { return QStringLiteral("Configuration"); }

    void Form_Load();
    void Form_Activate() override;
    void lblBrowse_Click();
    void lblBrowseRestore_Click();
    void lblGo_Click();
    void lblRestoreGo_Click();
    void lblcompact_Click();
    void lblSave_Click();
    void lblapprove_Click();

    QLabel* lblLastBackupDate() const { return m_lblLastBackupDate; }
    QLabel* lblsize() const { return m_lblsize; }
    QLineEdit* txtBackupFileName() const { return m_txtBackupFileName; }
    QLineEdit* txtRestoreFileName() const { return m_txtRestoreFileName; }
    QLineEdit* txtdays() const { return m_txtdays; }
    QCheckBox* Check1() const { return m_check1; }
    QCheckBox* chkapproveQuestion() const { return m_chkapproveQuestion; }

protected:
    // CloseForm asks the close question for screen mode 3 (the close picture for 0).
    int closeMode() const override { return 3; }

private:
    void Check1_Click();
    void txtdays_Change();
    // Opens the shared connection again on the file that was in use.
    void reopen(const QString& databaseFile);
    // The size of the database file in use into "DataBase size".
    void ShowDatabaseSize();
    // The folder chosen in the folder dialog into the box.
    void browseInto(QLineEdit* box);

    QLabel* m_lblLastBackupDate = nullptr;
    QLabel* m_lblsize = nullptr;
    QLineEdit* m_txtBackupFileName = nullptr;
    QLineEdit* m_txtRestoreFileName = nullptr;
    QLineEdit* m_txtdays = nullptr;
    QCheckBox* m_check1 = nullptr;
    QCheckBox* m_chkapproveQuestion = nullptr;
    QString m_shownDatabase; // the file whose settings the window shows
};
