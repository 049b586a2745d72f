#pragma once

// "Import data": questions from the first table of a Word document into the chosen board, class
// and subject, optionally into a chosen chapter and topic, of one chosen type or of the type each
// row names.

#include "import/ImportWordRun.h"
#include "forms/ReviewWindow.h"

#include <QDateTime>
#include <QString>

class CourseChain;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class TwoColumnCombo;
class TwoColumnList;
namespace platform {
class ClickableImage;
}

class frmImportWord : public ReviewWindow, public WordImportView
{
    Q_OBJECT
public:
    explicit frmImportWord(QWidget* parent = nullptr);
    ~frmImportWord() override;

    QString MenuItemName() const override { return QStringLiteral("Ms Word"); }
    bool IsDirty() const override { return false; }

    // The chapter found by the last chapter-number lookup of a run; the import's picture names
    // read it.
    qint64 ChapterID = 0;

    // --- handlers (public so that tests drive them as the user would) ---------------------------
    void cboClass_Click();
    void cboSubject_Click();
    void lstChapters_Change();
    void IsQtypeforallcheck_Click();
    void lblBrowse_Click();
    // Starts a run: the type each row names when IsQtypeforallcheck is ticked, else the type chosen.
    void lblimport_Click();
    void FillTopics(const QString& chapterIds);
    // Removes one answer row; nothing in the window calls it.
    void DeleteAnswer(qint64 answerId);

    // --- what a run shows ------------------------------------------------------------------------
    void ShowStatus(const QString& text) override;
    void ShowProgress(int value, const QString& text) override;
    void InitProgress(int minimum, int maximum, const QString& text) override;
    void focusControl(Control control) override;
    void runStarting(const QString& startTime) override;
    void documentOpened() override;
    void storageStarting() override;
    void showTimeSpent(const QString& text) override;
    void showMessage(const QString& text) override;
    void setTypeListEnabled(bool enabled) override;
    void runEnded(bool summary, bool refused, bool allTypes) override;
    void setChapterID(qint64 id) override { ChapterID = id; }

    // The run of the last Import; its host name can be set before (tests of two machines).
    ImportWordRun& lastRun() { return m_run; }

    TwoColumnCombo* cboBoard() const { return m_cboBoard; }
    TwoColumnCombo* cboClass() const { return m_cboClass; }
    TwoColumnCombo* cboSubject() const { return m_cboSubject; }
    TwoColumnList* lstChapters() const { return m_lstChapters; }
    TwoColumnList* lstTopics() const { return m_lstTopics; }
    QCheckBox* IsQtypeforallcheck() const { return m_IsQtypeforallcheck; }
    QCheckBox* chkinlineimages() const { return m_chkinlineimages; }
    TwoColumnCombo* cboAnswerType() const { return m_cboAnswerType; }
    QLineEdit* txtWordFile() const { return m_txtWordFile; }
    QLabel* Label9() const { return m_Label9; }
    QProgressBar* ProgressBar1() const { return m_ProgressBar1; }
    QLabel* lblStatusofClipboard() const { return m_lblStatusofClipboard; }
    QLabel* lblmsg() const { return m_lblmsg; }
    platform::ClickableImage* lblimport() const { return m_lblimport; }

protected:
    void onUnload() override;
    // Closed while a run works: the run stops at its next question and the window goes after it.
    void unloadSelf() override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

    // The controls a run shows and hides.
    QLabel* m_Label9 = nullptr;
    QLabel* m_lblStartTime = nullptr;
    QLabel* m_Label11 = nullptr;
    QLabel* m_Label10 = nullptr;
    QLabel* m_lblTimespent = nullptr;
    QGroupBox* m_Frame3 = nullptr;
    QProgressBar* m_ProgressBar1 = nullptr;
    QLabel* m_lblStatusofClipboard = nullptr;
    QLabel* m_lblmsg = nullptr;
    QWidget* m_lblLogFile = nullptr;
    QWidget* m_imgLogFile = nullptr;

private:
    void buildControls();
    void Form_Load();
    void emptyChaptersAndTopics();
    platform::ClickableImage* labelButton(
        QWidget* parent, const QString& label, const QString& picture, const QString& caption, const QRect& place);

    CourseChain* m_chain = nullptr;
    TwoColumnCombo* m_cboBoard = nullptr;
    TwoColumnCombo* m_cboClass = nullptr;
    TwoColumnCombo* m_cboSubject = nullptr;
    TwoColumnList* m_lstChapters = nullptr;
    TwoColumnList* m_lstTopics = nullptr;
    QCheckBox* m_IsQtypeforallcheck = nullptr;
    QCheckBox* m_chkinlineimages = nullptr;
    TwoColumnCombo* m_cboAnswerType = nullptr;
    QLineEdit* m_txtWordFile = nullptr;
    platform::ClickableImage* m_lblBrowse = nullptr;
    platform::ClickableImage* m_lblimport = nullptr;
    ImportWordRun m_run { this };
    bool m_running = false;
    bool m_unloadAfterRun = false;
};
