#pragma once

#include "forms/ReviewWindow.h"
#include "selection/clsApprovedQuestions.h"

class FlexGrid;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TwoColumnCombo;
class TwoColumnList;
class ctrlNavigation;

// "Approve Questions": the questions of a course listed page by page, marked, and approved or
// unapproved in bulk. Opened by question entry's approval picture.
class frmApprovedQuestions : public ReviewWindow
{
    Q_OBJECT
public:
    explicit frmApprovedQuestions(QWidget* parent = nullptr);
    ~frmApprovedQuestions() override;

    // --- handlers (public so that tests drive them as the user would) ---------------------------
    void cboBoard_Click();
    void cboClass_Click();
    void cboSubject_Click();
    void lstChapter_Change();
    void lstTopic_Change();
    void chkShowTopic_Click();
    void chkSelectAllChapter_Click();
    void chkSelectAllTopic_Click();
    void optQuestions_Click(int index);
    void cmdSearch_Click();
    void chkSelectAllQuestions_Click();
    void msfgQuestions_Click();
    void cboPage_Click();
    void ctrlNavigation1_NavigationClick(int code);
    void btnApproved_Click();
    void btnApproveAllQuestion_Click();

    // Marks or unmarks a listed row as a click on it does.
    void ToggleQuestionMark(int row);
    bool isMarked(int row) const;

    // Fills one page of the grid by page selector; true when it ran to the end.
    bool RetriveGrid(FlexGrid* grid, qint64 boardId, qint64 classId, qint64 subjectId, const QString& chapterIds,
        const QString& topicIds, long pageSelector);
    // Changes the marked rows (or every matching question in approve-all mode); true when committed.
    bool Update();

    TwoColumnCombo* cboBoard() const { return m_cboBoard; }
    TwoColumnCombo* cboClass() const { return m_cboClass; }
    TwoColumnCombo* cboSubject() const { return m_cboSubject; }
    TwoColumnList* lstChapter() const { return m_lstChapter; }
    TwoColumnList* lstTopic() const { return m_lstTopic; }
    QCheckBox* chkSelectAllChapter() const { return m_chkSelectAllChapter; }
    QCheckBox* chkSelectAllTopic() const { return m_chkSelectAllTopic; }
    QCheckBox* chkShowTopic() const { return m_chkShowTopic; }
    QCheckBox* chkSelectAllQuestions() const { return m_chkSelectAllQuestions; }
    QRadioButton* optQuestions(int index) const { return m_opt[index]; }
    QPushButton* cmdSearch() const { return m_cmdSearch; }
    QLabel* lblCount(int index) const { return m_lblCount[index]; }
    FlexGrid* msfgQuestions() const { return m_grid; }
    ctrlNavigation* ctrlNavigation1() const { return m_nav; }
    TwoColumnCombo* cboPage() const { return m_cboPage; }
    QPushButton* btnApproved() const { return m_btnApproved; }
    QPushButton* btnApproveAllQuestion() const { return m_btnApproveAll; }
    clsApprovedQuestions& store() { return m_store; }

protected:
    void onUnload() override;

private:
    void buildControls();
    void Form_Load();
    void DefineGrid();
    void clearGrid();
    void RefreshQuestionGrid();
    bool checkFilters();
    bool ValidateApproval();
    void SetSelectionMark(int col, int row, bool unmarked);
    void FillChapterList(qint64 subjectId);
    void FillTopicList(const QString& chapterIds);
    void clearBelow(int level); // 0 board chosen: from class down; 1 class; 2 subject
    void resetCounts(const QString& totalText);
    void afterPageMove();
    void runUpdate();
    bool boardChosen() const;
    bool coursesChosen() const;
    int markedCount() const;
    int listedCount() const;

    clsApprovedQuestions m_store;
    long ApprovalPageSelector = -1;
    bool ApprovalListGuard = false;
    bool ApproveAllMode = false;
    bool SelectAllMarking = false;
    int UpdatedCount = 0;

    TwoColumnCombo* m_cboBoard = nullptr;
    TwoColumnCombo* m_cboClass = nullptr;
    TwoColumnCombo* m_cboSubject = nullptr;
    TwoColumnList* m_lstChapter = nullptr;
    TwoColumnList* m_lstTopic = nullptr;
    QCheckBox* m_chkSelectAllChapter = nullptr;
    QCheckBox* m_chkSelectAllTopic = nullptr;
    QCheckBox* m_chkShowTopic = nullptr;
    QRadioButton* m_opt[2] = {};
    QPushButton* m_cmdSearch = nullptr;
    QCheckBox* m_chkSelectAllQuestions = nullptr;
    QLabel* m_lblCount[2] = {};
    FlexGrid* m_grid = nullptr;
    ctrlNavigation* m_nav = nullptr;
    TwoColumnCombo* m_cboPage = nullptr;
    QPushButton* m_btnApproved = nullptr;
    QPushButton* m_btnApproveAll = nullptr;
};
