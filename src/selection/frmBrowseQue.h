#pragma once

// The manual question picker: a frameless modal window in which the user picks single approved
// questions for a test. Filters (courses, question type, levels, earlier tests) fill the available
// grid; a click on a tick moves a question to the selected grid, whole groups on request. The builder
// presets it through its public members, runs it modally and reads the results after it hides.

#include "selection/PickedQuestions.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TwoColumnCombo;
class TwoColumnList;

namespace platform {
class ClickableImage;
}

class frmBrowseQue : public QDialog
{
    Q_OBJECT
public:
    explicit frmBrowseQue(QWidget* parent = nullptr);
    ~frmBrowseQue() override;

    static QString formName() { return QStringLiteral("frmBrowseQue"); }
    // The loaded picker, or a new one (owned by the main window when it is loaded).
    static frmBrowseQue* load();
    static frmBrowseQue* loaded();
    static void unload();

    // --- the contract: presets ------------------------------------------------------------------------
    bool Cancelled = false;
    void setFormName(const QString& caption);
    QString FormName() const;
    // Loads the stored test into the selected grid at once.
    void setEditTestID(qint64 customTestId);
    qint64 EditTestID() const { return m_editTestId; }
    QString subjectID;
    QString BoardIDList, ClassIDList, SubjectIDList;
    QString ChapterIDList, TopicIDList;
    QString SubjectName;
    QString ChapterNoList() const { return ChapterIDList; }
    QString TopicNoList() const { return TopicIDList; }

    void GetBoard();
    void GetClass();
    void GetSubject(const QString& classIds);
    void SetListItems(qint64 customTestId);
    void FetchFirstTimeRecords();
    static void CheckIdInListBox(qint64 id, TwoColumnList* list);
    QString prepareDifficultyCondition() const;
    QString prepareTestsExcludeCondition() const;

    // --- the contract: results ------------------------------------------------------------------------
    QString SelectedQuestionList() const { return m_picked.questionList(); }
    QString SelectedSectionList() const { return m_picked.sectionList(); }
    int TotalSelectedQuestionCount() const { return m_picked.count(); }
    double TotalMarks() const { return m_picked.totalMarks(); }
    // Hours box x 60 + minutes box, in minutes.
    int TestDuration() const;
    const selection::PickedQuestions& picked() const { return m_picked; }

    // --- operations -----------------------------------------------------------------------------------
    void DefineGrid(int index);
    void RefreshAvailableQuestions();
    void ShowChapterQuestions(const QString& chapterIds);
    void ShowTopicQuestions(const QString& chapterIds, const QString& topicIds);
    void MoveQuestionRow(int row, bool add, bool remove, qint64 questionId);
    void AddGroupToSelection(const QList<qint64>& memberIds);
    void RemoveGroupFromSelection(const QList<qint64>& memberIds);
    void LoadEditedTestQuestions(qint64 customTestId);
    QString QueHistory(qint64 questionId);
    void CalculateDurationFromQuestions();
    void PreviewQuestion(qint64 questionId);
    void PlaceSectionCombo();
    void MakeRolloverEffect(const QString& controlName);

    // --- handlers (public so that tests drive them as the user would) --------------------------------
    void lstBoard_Change();
    void lstClass_Change();
    void lstSubject_Change();
    void lstChapters_Change();
    void lstTopics_Change();
    void chkDifficulty_Click(int index);
    void CboTestType_Click();
    void optExcludeTests_Click(int index);
    void OptChapter_Click();
    void OptTopic_Click();
    // A click on a cell of a grid (0 available, 1 selected): its current cell is the clicked one.
    void msfgQuestions_Click(int index);
    void msfgQuestions_DblClick(int index);
    void cmdSearch_Click();
    void cbosection_LostFocus();
    void txtDuration_Change(int index);
    void ChkSetTimeDuration_Click();
    void lblGenerateTest_Click();
    void imgClose_Click();
    void TimerLblColour_Timer();

    // --- controls ------------------------------------------------------------------------------------
    TwoColumnList* lstBoard() const { return m_lists[0]; }
    TwoColumnList* lstClass() const { return m_lists[1]; }
    TwoColumnList* lstSubject() const { return m_lists[2]; }
    TwoColumnList* lstChapters() const { return m_lists[3]; }
    TwoColumnList* lstTopics() const { return m_lists[4]; }
    TwoColumnCombo* CboTestType() const { return m_cboTestType; }
    QCheckBox* chkDifficulty(int index) const { return m_levels[index]; }
    QRadioButton* optExcludeTests(int index) const { return m_exclude[index]; }
    QLineEdit* txtNumberOfTests() const { return m_txtNumberOfTests; }
    QRadioButton* OptChapter() const { return m_optMode[0]; }
    QRadioButton* OptTopic() const { return m_optMode[1]; }
    QLineEdit* txtQueID() const { return m_txtQueID; }
    FlexGrid* msfgQuestions(int index) const { return m_grid[index]; }
    QLabel* lblTotals(int index) const { return m_lblTotals[index]; }
    QLabel* lblMsg() const { return m_lblMsg; }
    QTimer* TimerLblColour() const { return m_timer; }
    QComboBox* cbosection() const { return m_cbosection; }
    QLineEdit* txtDuration(int index) const { return m_duration[index]; }
    QCheckBox* ChkSetTimeDuration() const { return m_chkSetTimeDuration; }
    QCheckBox* chkpreserveorder() const { return m_chkPreserveOrder; }
    QLabel* lblFormCaption() const { return m_lblFormCaption; }

    // Grid columns.
    static constexpr int ColId = 0, ColTick = 1, ColAvailableEdit = 9;
    static constexpr int ColSerial = 1, ColText = 4, ColSelectedTick = 9, ColEdit = 10, ColSection = 11;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildWindow();
    void ResetFilters();
    void ClearTotals();
    void courseListChanged(int level);
    void FillClassList(const QString& boardIds);
    void FillSubjectList(const QString& classIds);
    void FillChapterList(const QString& subjectIds);
    void FillTopicList(const QString& chapterIds);
    void SelectListItemsByIDs(TwoColumnList* list, const QString& ids);
    // Rebuilds SelectedLevelList from the level boxes, ticking L1 when none is.
    void rebuildLevels();
    void levelOrTypeChanged();
    // Runs an available-question load behind lblWait; false when no question type is chosen.
    bool runLoad(const std::function<void()>& load);
    bool loadFor(const QString& chapterIds, const QString& topicIds);
    void renderAvailable();
    void renderSelected();
    void renderTotals();
    void fillRow(FlexGrid* grid, int row, const selection::PickedQuestion& q, bool selectedGrid);
    void shadeRows(FlexGrid* grid, int rows);
    void afterMove();
    void quietWarning();
    void showWarning(qint64 questionId);
    void handOff(int index, int row);
    qint64 currentChapterId() const;
    qint64 chosenTypeId() const;
    QString chosenTypeName() const;
    int sectionCount() const;
    qint64 rowQuestionId(int index, int row) const;
    QString location(const char* procedure) const;

    selection::PickedQuestions m_picked;
    qint64 m_editTestId = 0;
    bool FillingLists = false;
    bool LoadingQuestions = false;
    bool IgnoreNextGridClick = false;
    int SectionEditRow = 0;
    bool m_committingSection = false;

    QLabel* m_lblFormCaption = nullptr;
    platform::ClickableImage* m_imgClose = nullptr;
    TwoColumnList* m_lists[5] = {};
    TwoColumnCombo* m_cboTestType = nullptr;
    QCheckBox* m_levels[3] = {};
    QFrame* m_fraExclude = nullptr;
    QRadioButton* m_exclude[3] = {};
    QLineEdit* m_txtNumberOfTests = nullptr;
    QRadioButton* m_optMode[2] = {};
    QLineEdit* m_txtQueID = nullptr;
    QPushButton* m_cmdSearch = nullptr;
    QLabel* m_lblHeading[2] = {};
    FlexGrid* m_grid[2] = {};
    QLabel* m_lblTotals[2] = {};
    QLabel* m_lblWait = nullptr;
    QComboBox* m_cbosection = nullptr;
    QLineEdit* m_duration[2] = {};
    QCheckBox* m_chkSetTimeDuration = nullptr;
    QCheckBox* m_chkPreserveOrder = nullptr;
    QFrame* m_fraMsg = nullptr;
    QLabel* m_lblMsg = nullptr;
    QTimer* m_timer = nullptr;
    platform::ClickableImage* m_lblGenerateTest = nullptr;
};

// Registers the picker under its name.
void RegisterPickerForms();
