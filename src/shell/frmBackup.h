#pragma once

#include "core/ChildForm.h"

#include <QWidget>

class MenuPicture;
class QCheckBox;
class QLabel;
class QLineEdit;
namespace platform {
class ClickableImage;
}

// Backup, restore and compaction of the database in use, the backup reminder settings and the
// default approval of new questions (administrators only).
class frmBackup : public QWidget, public IChildForm
{
    Q_OBJECT
public:
    explicit frmBackup(QWidget* parent = nullptr);
    ~frmBackup() override;

    QString MenuName() const override { return QStringLiteral("Backup"); }
    QString MenuItemName() const override { return QStringLiteral("Configuration"); }
    bool CloseForm() override;
    int ExecuteAction(int, long = 0) override { return 0; }
    void ZOrder(int position = 0) override;

    void Form_Load();
    void Form_Activate();
    void lblBrowse_Click();
    void lblBrowseRestore_Click();
    void lblGo_Click();
    void lblRestoreGo_Click();
    void lblcompact_Click();
    void lblSave_Click();
    void lblapprove_Click();
    void imgClose_Click();

    QLabel* lblLastBackupDate() const { return m_lblLastBackupDate; }
    QLineEdit* txtBackupFileName() const { return m_txtBackupFileName; }
    QLineEdit* txtRestoreFileName() const { return m_txtRestoreFileName; }
    QLineEdit* txtdays() const { return m_txtdays; }
    QCheckBox* Check1() const { return m_check1; }
    QCheckBox* chkapproveQuestion() const { return m_chkapproveQuestion; }

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Check1_Click();
    void txtdays_Change();
    // Opens the shared connection again on the file that was in use.
    void reopen(const QString& databaseFile);
    void unloadSelf();

    QLabel* m_lblLastBackupDate = nullptr;
    QLabel* m_lblsize = nullptr;
    QLineEdit* m_txtBackupFileName = nullptr;
    QLineEdit* m_txtRestoreFileName = nullptr;
    QLineEdit* m_txtdays = nullptr;
    QCheckBox* m_check1 = nullptr;
    QCheckBox* m_chkapproveQuestion = nullptr;
    MenuPicture* m_imgClose[2] = {};
};
