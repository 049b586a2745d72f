#pragma once

// "PPT to HTML": the slides of a presentation stored as flash cards of a chosen chapter, one per
// slide, optionally each with a sound or animation file taken by position from a chosen folder.

#include "platform/Database.h"
#include "forms/ReviewWindow.h"

#include <QString>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TwoColumnCombo;

class frmImportPPT : public ReviewWindow
{
    Q_OBJECT
public:
    explicit frmImportPPT(QWidget* parent = nullptr);
    ~frmImportPPT() override;

    QString MenuName() const override { return QStringLiteral("Import From"); }
    QString MenuItemName() const override { return QStringLiteral("Ms PPT"); }
    bool IsDirty() const override { return false; }
    // Refused while an import runs; otherwise the close question.
    bool CloseForm() override;

    bool ImportRunning = false;
    QString PresentationPath;
    QString MediaSourceFolder;
    QString MediaTargetFolder;

    // --- handlers (public so that tests drive them as the user would) ---------------------------
    void cboBoard_Click();
    void cboClass_Click();
    void cboSubject_Click();
    void lblBrowsePPT_Click();
    void chkMediaFile_Click();
    // The media folder, chosen with the folder picker.
    void lblMediaPath_Click();
    void lblImport_Click();

    // --- members ----------------------------------------------------------------------------------
    void FillBoards();
    int OpenMDB();
    qint16 MixedRandom(qint16 a, qint16 b, qint16 m, qint16 previous);
    QString GetMediaFileAt(const QString& folder, int n);
    QString NextFreeMediaName(const QString& name);
    void ClearSourceQuestions();
    QString FieldTypeName(int code);
    db::Connection* OwnConnection() const { return m_own.get(); }

    TwoColumnCombo* cboBoard() const { return m_cboBoard; }
    TwoColumnCombo* cboClass() const { return m_cboClass; }
    TwoColumnCombo* cboSubject() const { return m_cboSubject; }
    TwoColumnCombo* cboChapter() const { return m_cboChapter; }
    QLineEdit* txtPPTFile() const { return m_txtPPTFile; }
    QLineEdit* txtExtraPrefix() const { return m_txtExtraPrefix; }
    QCheckBox* chkMediaFile() const { return m_chkMediaFile; }
    QLabel* lblPath() const { return m_lblPath; }
    QGroupBox* fraSelectMediaPath() const { return m_fraSelectMediaPath; }

protected:
    void onUnload() override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildControls();
    db::Connection& connection() const;
    void alertKey(const QString& section, const QString& key) const;

    TwoColumnCombo* m_cboBoard = nullptr;
    TwoColumnCombo* m_cboClass = nullptr;
    TwoColumnCombo* m_cboSubject = nullptr;
    TwoColumnCombo* m_cboChapter = nullptr;
    QLineEdit* m_txtPPTFile = nullptr;
    QCheckBox* m_chkMediaFile = nullptr;
    QLineEdit* m_txtExtraPrefix = nullptr;
    QGroupBox* m_fraSelectMediaPath = nullptr;
    QLabel* m_lblPath = nullptr;
    std::unique_ptr<db::Connection> m_own;
};
