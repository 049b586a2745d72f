#pragma once

// "Export Access DB": a new database file made out of one board, class and subjects of the
// database in use. The blank database staged beside the program is copied into the chosen
// folder's "db" subfolder, under a name of its own beside the database it makes, and the transfer
// engine copies the chosen courses into it; only a complete copy takes that database's place. The
// database in use is never a destination.

#include "forms/ReviewWindow.h"

#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TwoColumnCombo;
class TwoColumnList;
namespace db {
class Connection;
}
namespace platform {
class ClickableImage;
}

class frmExportToDB : public ReviewWindow
{
    Q_OBJECT
public:
    explicit frmExportToDB(QWidget* parent = nullptr);
    ~frmExportToDB() override;

    QString MenuItemName() const override { return QStringLiteral("Access DB"); }
    // Refused while an export runs; otherwise the close question.
    bool CloseForm() override;

    QString SourceFilePath;
    bool ExportRunning = false;
    // The subject ids the last export ran with, as the engine received them.
    QString SelectedSubjectIDs;

    // --- handlers (public so that tests drive them as the user would) ---------------------------
    void lblConnect_Click();
    void lblBrowseDestination_Click();
    void cboBoard_Click();
    void cboClass_Click();
    void lblExport_Click();
    void ShowExportControls(bool visible);

    // --- members ----------------------------------------------------------------------------------
    int OpenMDB();
    // "ALL", then the boards of the window's own connection to the source file (none before it opens).
    void FillBoards();
    bool FileExists(const QString& path);
    bool CopyFileWindowsWay(const QString& source, const QString& destination);
    qint16 MixedRandom(qint16 a, qint16 b, qint16 m, qint16 previous);
    QString BackupLocalDatabase();
    bool ClearSourceQuestions();
    QString FieldTypeName(int code);
    void MakeRolloverEffect(const QString& name);

    QLineEdit* txtDestinationPath() const { return m_txtDestinationPath; }
    QLineEdit* txtAccessFile() const { return m_txtAccessFile; }
    TwoColumnCombo* cboBoard() const { return m_cboBoard; }
    TwoColumnCombo* cboClass() const { return m_cboClass; }
    TwoColumnList* lstSubjects() const { return m_lstSubjects; }
    platform::ClickableImage* lblExport() const { return m_lblExport; }

protected:
    void onUnload() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    // "ALL", then every board of the connection (the classes and subjects hold the user's limit).
    void fillBoardsFrom(db::Connection* connection);
    // 0 go on, 1 nothing to export into, 2 the user keeps the existing database. On 0 the blank
    // copy waits in `prepared` until the user confirms; `made` lists the folders made for it.
    int PrepareDestination(const QString& folder, QString& prepared, QStringList& made);

    std::unique_ptr<db::Connection> m_source;
    QGroupBox* m_fraPath = nullptr;
    QGroupBox* m_fraBCSSelection = nullptr;
    QGroupBox* m_fraOptionsMDBType = nullptr;
    QGroupBox* m_Frame2 = nullptr;
    QLineEdit* m_txtDestinationPath = nullptr;
    QLineEdit* m_txtAccessFile = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    TwoColumnCombo* m_cboBoard = nullptr;
    TwoColumnCombo* m_cboClass = nullptr;
    TwoColumnList* m_lstSubjects = nullptr;
    QCheckBox* m_chkDemoProfile = nullptr;
    QRadioButton* m_optDBType[3] = {};
    platform::ClickableImage* m_lblExport = nullptr;
    QLabel* m_imgExport[2] = {};
    struct Button
    {
        platform::ClickableImage* label = nullptr;
        QLabel* picture[2] = {};
    };
    Button m_buttons[4];
};
