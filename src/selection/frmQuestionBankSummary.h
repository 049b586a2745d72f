/*
 * Declares the summary window: five cascading lists (board, class, subject, chapters, topic), the
 * user and date filters, a grid and one checkbox per group column. Each Fill*List method fills its
 * list from the ids picked in the list above it, and emptyFrom clears a level and every level
 * under it. The handlers are public so that code outside the window can run the same steps a click
 * would. m_counted keeps the filters of the count on show, so the sheet's rows match the grid even
 * after the filters change.
 */
#pragma once

#include "selection/QuestionBankSummaryWorkbook.h"
#include "forms/ReviewWindow.h"
#include "selection/clsQuestionBankSummary.h"

class FlexGrid;
class QCheckBox;
class QDateEdit;
class QPushButton;
class TwoColumnCombo;
class TwoColumnList;

// "Question Bank Summary": counts of the questions grouped by the columns ticked, with course,
// user and date filters, shown in a grid and written to a spreadsheet.
class frmQuestionBankSummary : public ReviewWindow
{
    Q_OBJECT
public:
    explicit frmQuestionBankSummary(QWidget* parent = nullptr);
    ~frmQuestionBankSummary() override;

    // A fixed text, whatever state the window is in.
    QString MenuItemName() const override { return QStringLiteral("Ms Excel"); }
    // Only reports the flag that setIsDirty stores; nothing in the header derives it from the
    // controls.
    bool IsDirty() const override { return m_isDirty; }
    void setIsDirty(bool dirty) override { m_isDirty = dirty; }

    // --- handlers (public so that tests drive them as the user would) ---------------------------
    void lstBoard_Change();
    void lstClass_Change();
    void lstSubject_Change();
    void lstChapters_Change();
    void chkShowTopic_Click();
    void chkSelectAllChapters_Click();
    void chkSelectAllTopics_Click();
    void chkAll_Click();
    void chkDatewiseFilter_Click();
    void cmdShowData_Click();
    void Command1_Click();

    // Index 0 to 4 of m_lst runs from board down to topic, the same order as the levels that
    // emptyFrom clears.
    TwoColumnList* lstBoard() const { return m_lst[0]; }
    TwoColumnList* lstClass() const { return m_lst[1]; }
    TwoColumnList* lstSubject() const { return m_lst[2]; }
    TwoColumnList* lstChapters() const { return m_lst[3]; }
    TwoColumnList* lstTopic() const { return m_lst[4]; }
    QCheckBox* chkSelectAllChapters() const { return m_chkSelectAllChapters; }
    QCheckBox* chkShowTopic() const { return m_chkShowTopic; }
    QCheckBox* chkSelectAllTopics() const { return m_chkSelectAllTopics; }
    TwoColumnCombo* CboUserName() const { return m_cboUser; }
    QCheckBox* chkAll() const { return m_chkAll; }
    QCheckBox* chkDatewiseFilter() const { return m_chkDatewise; }
    QCheckBox* chkInsertedDate() const { return m_chkInserted; }
    QCheckBox* chkModifiedDate() const { return m_chkModified; }
    QDateEdit* dtpFromDate() const { return m_dtpFrom; }
    QDateEdit* dtpToDate() const { return m_dtpTo; }
    // index must lie in 0..kGroupCount-1 and is not checked; one box per group column of
    // clsQuestionBankSummary.
    QCheckBox* Check1(int index) const { return m_group[index]; }
    FlexGrid* msfgQuestions() const { return m_grid; }
    QPushButton* cmdShowData() const { return m_cmdShowData; }
    QPushButton* Command1() const { return m_command1; }

private:
    void buildControls();
    void Form_Load();
    void FillBoardList();
    void FillClassList(const QString& boardIds);
    void FillSubjectList(const QString& classIds);
    void FillChapterList(const QString& subjectIds);
    void FillTopicList(const QString& chapterIds);
    bool DeleteExistingExport(const QString& path);
    // level uses the same 0 to 4 numbering as the m_lst accessors, so a change at one level clears
    // only the lists under it.
    void emptyFrom(int level); // empties that list and those below, unticks the three boxes
    void showCounts(const SummaryResult& result);
    void setDateBoxes(bool all);

    bool SummaryListsLoading = false;
    bool SummaryChapterGuard = false;
    bool m_isDirty = false;
    // What the count on show was filtered by, for the sheet's user and date rows.
    QuestionBankSummarySheet m_counted;

    // The five cascading lists, reached through the lstBoard to lstTopic accessors.
    TwoColumnList* m_lst[5] = {};
    QCheckBox* m_chkSelectAllChapters = nullptr;
    QCheckBox* m_chkShowTopic = nullptr;
    QCheckBox* m_chkSelectAllTopics = nullptr;
    QCheckBox* m_chkClearAllChapters = nullptr;
    TwoColumnCombo* m_cboUser = nullptr;
    QPushButton* m_cmdShowData = nullptr;
    QCheckBox* m_chkAll = nullptr;
    QCheckBox* m_chkDatewise = nullptr;
    QCheckBox* m_chkInserted = nullptr;
    QCheckBox* m_chkModified = nullptr;
    QDateEdit* m_dtpFrom = nullptr;
    QDateEdit* m_dtpTo = nullptr;
    // Sized by clsQuestionBankSummary::kGroupCount, so the boxes and the summary's group columns
    // always have the same count.
    QCheckBox* m_group[clsQuestionBankSummary::kGroupCount] = {};
    FlexGrid* m_grid = nullptr;
    QPushButton* m_command1 = nullptr;
};
