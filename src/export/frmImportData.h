#pragma once

// "Import Data": one subject's chapters, with everything under them, brought from another
// database file of this program into a chosen subject of the program's local database file. The
// window also runs the hidden generator of test questions on the source file.
//
// Though an import window, it lives with the transfer engine it runs: the import library comes
// before this one and cannot reach the engine.

#include "forms/ReviewWindow.h"

#include <QString>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class TwoColumnCombo;
struct SubjectLimit;
namespace db {
class Connection;
}
namespace platform {
class ClickableImage;
}

class frmImportData : public ReviewWindow
{
    Q_OBJECT
public:
    explicit frmImportData(QWidget* parent = nullptr);
    ~frmImportData() override;

    QString MenuName() const override { return QStringLiteral("Import From"); }
    QString MenuItemName() const override { return QStringLiteral("Access DB"); }
    // Refused while an import runs; otherwise the close question.
    bool CloseForm() override;

    QString SourceFilePath;
    bool ImportRunning = false;

    // --- handlers (public so that tests drive them as the user would) ---------------------------
    void lblBrowseAccess_Click();
    // Takes the chosen file as the source unless it is the program's own database.
    void chooseSource(const QString& path);
    void lblConnect_Click();
    void cboBoard_Click();
    void cboClass_Click();
    void cboDestBoard_Click();
    void cboDestClass_Click();
    void lblImport_Click();
    void lblDummyQuestions_Click();
    void ShowImportControls(bool visible);
    bool ValidateSelection();

    // --- members ----------------------------------------------------------------------------------
    int OpenMDB();
    int OpenDestMDB();
    bool FileExists(const QString& path);
    bool CopyFileWindowsWay(const QString& source, const QString& destination);
    qint16 MixedRandom(qint16 a, qint16 b, qint16 m, qint16 previous);
    QString BackupLocalDatabase();
    bool ClearSourceQuestions();
    QString FieldTypeName(int code);
    // Nothing changes in this window.
    void MakeRolloverEffect(const QString&) { }
    void FillBoards();
    void FillDestBoards();

    QLineEdit* txtAccessFile() const { return m_txtAccessFile; }
    QLineEdit* txtNumberofChapter() const { return m_txtNumberofChapter; }
    QLineEdit* txtNumberofQuestion() const { return m_txtNumberofQuestion; }
    TwoColumnCombo* cboBoard() const { return m_cbo[0]; }
    TwoColumnCombo* cboClass() const { return m_cbo[1]; }
    TwoColumnCombo* cboSubject() const { return m_cbo[2]; }
    TwoColumnCombo* cboDestBoard() const { return m_cbo[3]; }
    TwoColumnCombo* cboDestClass() const { return m_cbo[4]; }
    TwoColumnCombo* cboDestSubject() const { return m_cbo[5]; }
    QGroupBox* Frame4() const { return m_Frame4; }
    db::Connection* SourceConnection() const { return m_source.get(); }

protected:
    void onUnload() override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    // The subjects a list of the window may offer: every one of the source file, the user's own of
    // the destination.
    SubjectLimit limitOf(const TwoColumnCombo* list) const;
    void fillBoards(TwoColumnCombo* list, db::Connection* connection);
    void fillClasses(TwoColumnCombo* board, TwoColumnCombo* classes, TwoColumnCombo* subjects, db::Connection* c);
    void fillSubjects(TwoColumnCombo* classes, TwoColumnCombo* subjects, db::Connection* c);

    std::unique_ptr<db::Connection> m_source;
    std::unique_ptr<db::Connection> m_destination;
    QLineEdit* m_txtAccessFile = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    QLineEdit* m_txtNumberofChapter = nullptr;
    QLineEdit* m_txtNumberofQuestion = nullptr;
    TwoColumnCombo* m_cbo[6] = {};
    QGroupBox* m_Frame4 = nullptr;
    QGroupBox* m_fraDestination = nullptr;
    QGroupBox* m_Frame3 = nullptr;
    QLabel* m_Label1 = nullptr;
    QProgressBar* m_ProgressBar1 = nullptr;
    QLabel* m_imgArrow = nullptr;
    QLabel* m_imgImport[2] = {};
    platform::ClickableImage* m_lblImport = nullptr;
};
