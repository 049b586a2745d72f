#pragma once

// The chapter-, topic- and subject-wise selection dialogs: one frameless modal window, configured by
// its kind, in which the user says how many approved questions of each chapter (topic, subject),
// question type and mark value to take. The builder and the template editor preset it through its
// public members, run it through core::runModal and read the answer back.

#include "selection/SelectionQueries.h"
#include "selection/SelectionStrings.h"

#include <QDialog>
#include <QList>
#include <QString>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class ClickableImage;
}

using selection::SelectionKind;

class SelectionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SelectionDialog(SelectionKind kind, QWidget* parent = nullptr);
    ~SelectionDialog() override;

    // The window's name: "frmBrowseChapterwiseQue", "frmBrowseTopicwiseQue", "frmBrowseSubjectwiseQuestion".
    static QString formName(SelectionKind kind);
    // The loaded dialog of that kind, or a new one (owned by the main window when it is loaded).
    static SelectionDialog* load(SelectionKind kind);
    // The loaded dialog of that kind, nullptr when none.
    static SelectionDialog* loaded(SelectionKind kind);
    static void unload(SelectionKind kind);

    SelectionKind kind() const { return m_kind; }

    // --- in ------------------------------------------------------------------------------------------
    QString subjectID = QStringLiteral("0");
    QString ChapterID; // written by the openers of the topic-wise dialog; not used
    void setFormName(const QString& caption);
    QString FormName() const;
    // The offered chapters, topics or subjects (a comma list of ids), by the dialog's kind.
    void setChapterIDList(const QString& ids) { m_offered = ids; }
    void setTopicIDList(const QString& ids) { m_offered = ids; }
    void setSubjectIDList(const QString& ids) { m_offered = ids; }
    // The confirm button's caption: "Generate Test" or "Save".
    void setConfirmCaption(const QString& caption);

    // --- operations ----------------------------------------------------------------------------------
    void DefineGrid();
    void FetchFirstTimeRecords();
    void msfgQuestions_LeaveCell();
    void ResetLevelAndExcludeQuestion();

    // --- out -----------------------------------------------------------------------------------------
    bool Cancelled = false;
    QString prepareDifficultyCondition() const;
    QString prepareTestsExcludeCondition() const;
    // Reading a total also writes its value label.
    int TotalSelectedQuestions();
    double TotalMarks();
    int TestDuration() const;
    // The distinct ids of the rows with a count (the offered list read back).
    QString ChapterIDList() const;
    QString TopicIDList() const;
    QString SubjectIDList() const;
    QString ChapterNumberList() const;
    // The selection strings of the dialog's kind (the topic-wise dialog answers its topic forms).
    QString QueTypeWiseQueSelection() const;
    QString MarkWiseQueSelection() const;
    QString TopicQueTypeWiseQueSelection() const;
    QString TopicMarkWiseQueSelection() const;
    // The grid's data rows as the string functions read them.
    QList<selection::SelectionRow> gridRows() const;

    // --- handlers (public so that tests drive them as the user would) --------------------------------
    void lblGenerateTest_Click();
    void imgClose_Click();
    void chkDifficulty_Click(int index);
    void optExcludeTests_Click(int index);
    void txtNumberOfTests_Change();
    void txtnoofsections_Change();
    // A character typed on the grid (digits open the count editor with that digit).
    void msfgQuestions_KeyPress(int keyAscii);
    void msfgQuestions_DblClick();
    void msfgQuestions_Click();
    void msfgQuestions_GotFocus();
    void Text1_LostFocus();
    void cbosection_LostFocus();
    void txtDuration_Change(int index);
    void ChkSetTimeDuration_Click();
    bool CheckSelection();

    // --- controls ------------------------------------------------------------------------------------
    FlexGrid* msfgQuestions() const { return m_grid; }
    QLineEdit* Text1() const { return m_editor; }
    QComboBox* cbosection() const { return m_sections; }
    QLineEdit* txtDuration(int index) const { return m_duration[index]; }
    QCheckBox* ChkSetTimeDuration() const { return m_chkSetTimeDuration; }
    QCheckBox* chkDifficulty(int index) const { return m_levels[index]; }
    QRadioButton* optExcludeTests(int index) const { return m_exclude[index]; }
    QLineEdit* txtNumberOfTests() const { return m_txtNumberOfTests; }
    QLineEdit* txtnoofsections() const { return m_txtSections; }
    QFrame* fraExcludeTests() const { return m_fraExcludeTests; }
    QLabel* lblTotals() const { return m_lblTotals; }
    QLabel* lblFormCaption() const { return m_lblFormCaption; }
    platform::ClickableImage* lblGenerateTest() const { return m_lblGenerateTest; }
    QLabel* totalQuestionsValue() const { return m_lblQuestionsValue; }
    QLabel* totalMarksValue() const { return m_lblMarksValue; }

    int countColumn() const;
    int availableColumn() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using AvailabilityRow = selection::AvailabilityRow;

    void buildWindow();
    void BuildAvailabilityRows();
    void fillAvailablelGrid(const QList<AvailabilityRow>& rows);
    // The subjects whose earlier tests are left out: the offered ones and the opener's subject.
    QString exclusionSubjects() const;
    void ColorGridRow(int row);
    void ShowCellEditor(int keyAscii);
    // Copies the editor into its cell and hides it; with the check a count above the available one
    // becomes "0" and is reported.
    void commitEditor(bool check);
    void showSectionList();
    void fillSectionList();
    void setRowCells(int row, const AvailabilityRow& r);
    void setCountCell(int row, const QString& text);
    int sectionCount() const;
    void refreshTotals();
    QString location(const char* procedure) const;

    SelectionKind m_kind;
    QString m_offered;
    bool FillingLists = false;
    bool LoadingQuestions = false;
    bool SkipNextClick = false;
    bool m_committing = false;
    int m_editRow = -1;
    int m_sectionRow = -1;

    QLabel* m_lblFormCaption = nullptr;
    platform::ClickableImage* m_imgClose = nullptr;
    QFrame* m_fraExcludeTests = nullptr;
    QRadioButton* m_exclude[3] = {};
    QLineEdit* m_txtNumberOfTests = nullptr;
    QCheckBox* m_levels[3] = {};
    QLineEdit* m_txtSections = nullptr;
    QLabel* m_lblAvailable = nullptr;
    FlexGrid* m_grid = nullptr;
    QLabel* m_lblWait = nullptr;
    QLineEdit* m_editor = nullptr;
    QComboBox* m_sections = nullptr;
    QLabel* m_lblTotals = nullptr;
    QLabel* m_lblQuestionsValue = nullptr;
    QLabel* m_lblMarksValue = nullptr;
    QCheckBox* m_chkSetTimeDuration = nullptr;
    QLineEdit* m_duration[2] = {};
    platform::ClickableImage* m_lblGenerateTest = nullptr;
};

// Registers the three dialogs under their names.
void RegisterSelectionForms();
