#pragma once

#include "forms/CatalogueForm.h"
#include "selection/SelectionHost.h"
#include "testbuilder/BuilderQueries.h"
#include "testbuilder/TemplateTarget.h"
#include "testbuilder/clsQuizloom.h"

#include <QPair>
#include <optional>

class FlexGrid;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class TwoColumnCombo;
class TwoColumnList;

namespace testbuilder {

// What Generate takes from the dialog of a test type that is chosen in a dialog. The question-type-wise
// dialog and the manual picker hand it over through frmQuizloom::DialogResults; the chapter-, topic-
// and subject-wise dialogs are read while they are loaded.
struct DialogSelection
{
    int count = 0; // the questions selected
    double marks = 0; // their marks (the question-type-wise dialog: the marks to be solved)
    double durationMinutes = 0;
    QString typeString; // the selection by question type, or the question-type blueprint
    QString markString; // the selection by marks
    QString chapterIds; // chapter-wise: the chapters of the selection
    QString topicIds; // topic-wise: the topics of the selection
    QString questionIds; // manual picker: the questions in the order they were picked
    bool preserveOrder = false; // manual picker: "Preserve Question order as Question Selected"
    QString commentFont; // question-type-wise: the font of the section comments ("": the builder's)
};

} // namespace testbuilder

// The custom-test builder: the list face pages the stored tests (search, page size, Add/Edit/Delete),
// the entry face holds a test's name, the course choice and the commands on a test. Both faces share
// the strip of board, class and subject lists; chapters and topics are chosen on the entry face.
// The list, rename and delete run through the custom-test store.
class frmQuizloom : public CatalogueForm, public selection::SelectionHost, public testbuilder::TemplateTarget
{
    Q_OBJECT
public:
    explicit frmQuizloom(QWidget* parent = nullptr);
    ~frmQuizloom() override;

    QString MenuName() const override { return QStringLiteral("Quizloom"); }
    QString MenuItemName() const override { return QStringLiteral("Test"); }
    bool CloseForm() override;

    // --- members other windows and later steps use ------------------------------------------------------
    // The stored TestTypeID of the test-type list's position; 0 when nothing is chosen.
    int GetTestTypeID() const;
    // The fixed name of a TestTypeID; with 0 the chosen row's text.
    QString GetTestTypeName(int testTypeId) const;
    static QString GetQtypeid(const QString& typeName) { return clsQuizloom::questionTypeIdByName(typeName); }
    static QString GetLevelid(const QString& levelName) { return clsQuizloom::levelIdByName(levelName); }
    // The template list again: "Select", then the templates of the user's subjects.
    void PriveiwTemplate();
    bool isTestEdit = false;
    // The selection dialogs reach isTestEdit through these.
    bool selectionEditFlag() const override { return isTestEdit; }
    void resetSelectionEditFlag() override { isTestEdit = false; }
    // The manual picker back from question entry has the test written by Generate.
    void generateFromSelection() override;
    int EditedTestRow = 0;

    // --- handlers (public so that tests drive them as the user would) ---------------------------------
    // F2 add, F3 edit, F4 list; other keys do nothing.
    void Form_KeyDown(int keyCode);
    // Opens the row on the entry face.
    void grid_DblClick() override;
    void lstBoard_Change();
    void lstClass_Change();
    void lstSubject_Change();
    void lstChapters_Change();
    void lstTopic_Change();
    void chkSelectAllChapters_Click();
    void chkClearAllChapters_Click();
    void chkShowTopic_Click();
    void chkSelectAllTopics_Click();
    void SyncSelectAllChapters();
    void SelectAllChapters();
    void ClearChapterSelection();
    // "Back" on either button frame: the list face again.
    void lblListView_Click();

    // --- the choice panel: test type, count or marks, duration, levels, exclusions ---------------------
    void CboTestType_Click();
    void chkDifficulty_Click(int index);
    void optQMD_Click(int index);
    void chkExcludeALLQuestions_Click();
    void ChkExcludeQuestions_Click();
    void txtNumberOfTests_Change();
    void ChkSetTimeDuration_Click();
    void txtDuration_Change(int index);
    // The name key filter: the key, or 0 after the refusal.
    int txtTestName_KeyPress(int keyAscii);
    void RefreshExcludedQuestions();
    void ResetLevelsAndExclusions();
    void ResetTestTypePanel();
    bool IsTestTypeChosen() const;
    // The face of a test-type position that chooses through a panel or a dialog.
    void OpenSelectionForm(int position);
    // The question-type-wise dialog's grid as the store's blueprint ("" when the dialog is not loaded).
    static QString TypeWiseBlueprint();
    // The manual picker: for a new hand-picked test (position 5) on the face's courses, or, with a
    // stored test's id (Edit Test), on that test's questions; its confirmed choice is generated.
    void OpenManualPicker(qint64 editTestId = 0);

    // --- commands on a test (each in its own file: Generate, Preview, Export, Edit Test) ---------------
    // Adding: checks the face, creates the test, previews it and opens it. Editing: rewrites the
    // test shown with PickerResults. Does nothing while a Generate runs.
    void lblGenerate_Click();
    // Set by the question-type-wise dialog and the manual picker before they call lblGenerate_Click;
    // Generate uses it once and empties it.
    std::optional<testbuilder::DialogSelection> DialogResults;
    // The manual picker's selection for the stored test shown (Edit Test), set before lblGenerate_Click;
    // used once.
    std::optional<testbuilder::PickedSelection> PickerResults;
    // The new test of the entry face and its dialog; its CustomTestID, or 0 when nothing was stored.
    qint64 CreateTest();
    // The stored test rewritten with PickerResults; true when it was.
    bool UpdateTestFromSelection(qint64 testId);
    // True when another stored test has the typed name (letter case aside).
    bool checkDuplicateTestName();
    void lblPreview_Click();
    // The test on the entry face as a paper in the preview window.
    void CustomTestPreview();
    void lblExport_Click();
    void lblEditTest_Click();

    // --- stored tests: rename, a test from a previous test, the template choice (frmQuizloomEdit.cpp) ---
    // Renames the test shown: 0, or CatalogueForm::kSaveRefused / kSaveFailed.
    int lblSave_Click();
    void chkTest_Click();
    void FillPreviousTestList();
    static QString getTimeDuration(qint64 testId);
    void cmbTemplateName_Click();
    qint64 chosenTemplateId() const override;
    void applyTemplate(const testbuilder::BuilderTemplate& stored) override;
    QLabel* lblDuration() const { return m_lblDuration; }
    QLabel* lblHr() const { return m_lblDurationUnit[0]; }
    QLabel* lblMin() const { return m_lblDurationUnit[1]; }
    TwoColumnCombo* cbomark(int row) const { return m_rows[row].mark; }
    QLineEdit* txtSolved(int row) const { return m_rows[row].solved; }
    QLineEdit* txtComment(int row) const { return m_rows[row].comment; }

    // --- the ten-row panel of mark-wise and level-wise tests ------------------------------------------
    void FillPanelChoices(int position);
    void cboRange_Click(int row);
    void txtSelected_Change(int row);
    void UpdatePanelTotals();
    // The rows of the mark-wise or level-wise panel with a count, as the draw takes them, and the
    // summary line of each.
    QString panelMarkCountList(int position, QStringList* summaryLines) const;
    // Count and average marks of the approved questions that fit a row.
    QPair<qint64, double> GetRowAvailability(int row, const QString& chapterIds, const QString& topicIds);
    void CboCommentFonts_Click();
    void SetFont(const QString& fontName);
    static constexpr int kPanelRows = 10;

    // --- a stored test on the entry face ----------------------------------------------------------------
    void ClearEntryFields();
    void SelectTestCourses(qint64 testId);
    void ShowChapterWiseDistribution();
    static double GetDuration(qint64 testId);
    static double GetSolveMarks(qint64 testId);
    qint64 CurrentTestID = 0;
    QString CurrentTestName;
    QString CurrentTestDetails;
    bool DistributionLoading = false;
    int PreviousTestTypePosition = 0;

    // --- window state ------------------------------------------------------------------------------
    QString SelectedBoardIDs;
    QString SelectedClassIDs;
    QString SelectedSubjectNames;
    bool SelectAllSyncing = false;

    // --- controls ----------------------------------------------------------------------------------
    clsQuizloom& store() { return m_store; }
    TwoColumnList* lstBoard() const { return m_lstBoard; }
    TwoColumnList* lstClass() const { return m_lstClass; }
    TwoColumnList* lstSubject() const { return m_lstSubject; }
    TwoColumnList* lstChapters() const { return m_lstChapters; }
    TwoColumnList* lstTopic() const { return m_lstTopic; }
    QCheckBox* chkSelectAllChapters() const { return m_chkSelectAllChapters; }
    QCheckBox* chkClearAllChapters() const { return m_chkClearAllChapters; }
    QCheckBox* chkShowTopic() const { return m_chkShowTopic; }
    QCheckBox* chkSelectAllTopics() const { return m_chkSelectAllTopics; }
    QCheckBox* chkTest() const { return m_chkTest; }
    TwoColumnCombo* CboTestType() const { return m_cboTestType; }
    TwoColumnCombo* cmbTemplateName() const { return m_cmbTemplateName; }
    QLineEdit* txtTestName() const { return m_txtTestName; }
    QLabel* lblAvailableMarks() const { return m_lblAvailableMarks; }
    QLabel* lblTestDetails() const { return m_lblTestDetails; }
    QWidget* fraQMD() const { return m_fraQMD; }
    QRadioButton* optQMD(int i) const { return m_optQMD[i]; }
    QLineEdit* txtTotalMarks() const { return m_txtTotalMarks; }
    QLineEdit* txtTotalQuestions() const { return m_txtTotalQuestions; }
    QLineEdit* txtDuration(int i) const { return m_txtDuration[i]; }
    QCheckBox* ChkSetTimeDuration() const { return m_chkSetTimeDuration; }
    QCheckBox* chkDifficulty(int i) const { return m_chkDifficulty[i]; }
    QCheckBox* chkExcludeALLQuestions() const { return m_chkExcludeALLQuestions; }
    QCheckBox* ChkExcludeQuestions() const { return m_chkExcludeQuestions; }
    QLineEdit* txtNumberOfTests() const { return m_txtNumberOfTests; }
    QFrame* fraLevelOrMarks() const { return m_fraLevelOrMarks; }
    TwoColumnCombo* cboRange(int row) const { return m_rows[row].range; }
    QLabel* lblItemsInRange(int row) const { return m_rows[row].available; }
    QLineEdit* txtSelected(int row) const { return m_rows[row].selected; }
    QLabel* lblTotal(int i) const { return m_lblTotal[i]; }
    QLabel* lblApprox() const { return m_lblApprox; }
    QLabel* lblmsgmarkwise() const { return m_lblmsgmarkwise; }
    TwoColumnCombo* CboCommentFonts() const { return m_cboCommentFonts; }
    QLineEdit* txtCommentFont() const { return m_txtCommentFont; }
    QFrame* fraButtons() const { return m_fraButtons; }
    QFrame* fraBtnsForAddMode() const { return m_fraBtnsForAddMode; }
    QWidget* fraChapterWiseDistribution() const { return m_fraChapterWiseDistribution; }
    FlexGrid* gridChpWiseDist() const { return m_gridChpWiseDist; }
    QLabel* lblWait() const { return m_lblWait; }
    QWidget* lblEditTest() const { return m_lblEditTest; }

protected:
    int performAction(int mode, long p_navigate) override;
    CatalogueRecord& record() override { return m_store; }
    void SetData() override;
    void AssingValue() override;
    bool Findingerror() override;
    bool checkDuplicateEntry() override;
    bool writeRecord(int mode) override { return m_store.Update(mode); }
    bool deleteRecord(qint64 id) override { return m_store.Delete(id); }
    bool retrieve(long p_navigate) override;
    void clearEntryFields() override;
    QWidget* firstField() const override;
    QString entryName() const override;

    void beforeLoadLists() override;
    void beforeSetFields(bool adding) override;
    void onActivate() override;
    void onAdd(bool afterSetFields) override;
    void onListFace() override;
    void onEdit() override;
    void onSaveContinue() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCourseStrip();
    void buildEntryFace(QWidget* entry);
    void FillBoardList();
    void FillClassList(const QString& boardIds);
    void FillSubjectList(const QString& classIds);
    void FillChapterList(const QString& subjectIds);
    void FillTopicList(const QString& chapterIds);
    void clearLowerLists(TwoColumnList* below); // the lists from `below` down, and the three boxes
    void writeAvailability(const QString& chapterIds, const QString& topicIds);
    // The choice panel and the row panel (built, wired, filled and laid out in their own files).
    void buildChoicePanel(QWidget* frame);
    void buildRowPanel(QWidget* entry);
    void buildDistribution(QWidget* entry);
    void connectChoicePanel();
    void FillCommentFonts();
    void applyLevels(bool relayoutPanel);
    void showAvailability(bool marks);
    void exclusionsChanged();
    void rerunExclusion(); // the ticked exclusion box's click again
    void recountPanelRows(); // a new test's panel rows after a chapter or topic change
    // dropEntries: the choice lists are emptied too, else only their choice is cleared.
    void clearPanelRows(bool dropEntries);
    void clearPanelRow(int row, bool dropEntries);
    void showPanelLayout(int position);
    void placePanelColumns(int rangeWidth);
    void layoutForTestType(int position);
    void openGridDialog(int position); // positions 3, 6, 7 and 8
    void defineChpWiseDistributionGrid();
    void FillDistributionGrid(const QList<builder::DistributionRow>& rows);
    void ShadeDistributionRow(int row);
    static void SelectListItemByID(qint64 id, TwoColumnList* list);
    int panelPosition() const; // the test-type position whose panel is shown, -1 for none
    bool panelKeyPressed(QObject* watched, int keyAscii);
    // Generate's parts: the checks of the entry face, and the dialog selection of a position.
    bool findingErrorSteps();
    bool refuseChoice(const QString& text, QWidget* focus, bool clearTestType, int style = 64);
    std::optional<testbuilder::DialogSelection> dialogSelection(int position) const;
    void setCommandEnabled(const char* name, bool enabled);
    bool m_generating = false;
    // Selects the items whose id is in the comma list.
    static void selectIds(TwoColumnList* list, const QString& ids);

    clsQuizloom m_store;
    QString m_filterBoards, m_filterClasses, m_filterSubjects;

    QFrame* m_frCommon = nullptr;
    TwoColumnList* m_lstBoard = nullptr;
    TwoColumnList* m_lstClass = nullptr;
    TwoColumnList* m_lstSubject = nullptr;
    QFrame* m_fraCustomTestSelections = nullptr;
    TwoColumnList* m_lstChapters = nullptr;
    TwoColumnList* m_lstTopic = nullptr;
    QCheckBox* m_chkSelectAllChapters = nullptr;
    QCheckBox* m_chkClearAllChapters = nullptr;
    QCheckBox* m_chkShowTopic = nullptr;
    QCheckBox* m_chkSelectAllTopics = nullptr;
    QCheckBox* m_chkTest = nullptr;
    QCheckBox* m_chkSetTimeDuration = nullptr;
    QWidget* m_fraQMD = nullptr;
    QRadioButton* m_optQMD[2] = { nullptr, nullptr };
    QLineEdit* m_txtTotalMarks = nullptr;
    QLineEdit* m_txtTotalQuestions = nullptr;
    QLabel* m_lblDuration = nullptr;
    QLineEdit* m_txtDuration[2] = { nullptr, nullptr };
    QLabel* m_lblDurationUnit[2] = { nullptr, nullptr };
    QCheckBox* m_chkDifficulty[3] = { nullptr, nullptr, nullptr };
    bool m_levelsGuard = false;
    QCheckBox* m_chkExcludeALLQuestions = nullptr;
    QCheckBox* m_chkExcludeQuestions = nullptr;
    QLineEdit* m_txtNumberOfTests = nullptr;
    struct PanelRow
    {
        TwoColumnCombo* range = nullptr;
        QLabel* available = nullptr; // tag: the average marks
        QLineEdit* selected = nullptr;
        TwoColumnCombo* mark = nullptr;
        QLineEdit* solved = nullptr;
        QLineEdit* comment = nullptr;
    };
    PanelRow m_rows[kPanelRows];
    QLabel* m_lblTotal[4] = { nullptr, nullptr, nullptr, nullptr };
    QLabel* m_lblPanelHeading = nullptr;
    QList<QWidget*> m_typeWiseOnly; // headings and boxes of the question-type-wise layout
    QList<QWidget*> m_countHeadings; // "A", "T" and the legend of available and selected questions
    QLabel* m_lblApprox = nullptr;
    QLabel* m_lblmsgmarkwise = nullptr;
    QLabel* m_lblmsgqtypewise = nullptr;
    TwoColumnCombo* m_cboCommentFonts = nullptr;
    QLineEdit* m_txtCommentFont = nullptr;
    QWidget* m_fraChapterWiseDistribution = nullptr;
    FlexGrid* m_gridChpWiseDist = nullptr;
    QLabel* m_lblWait = nullptr;
    QWidget* m_lblEditTest = nullptr;
    TwoColumnCombo* m_cboTestType = nullptr;
    TwoColumnCombo* m_cmbTemplateName = nullptr;
    QLabel* m_lblTempName = nullptr;
    QLineEdit* m_txtTestName = nullptr;
    QLabel* m_lblAvailableMarks = nullptr;
    QLabel* m_lblTestDetails = nullptr;
    QFrame* m_fraBtnsForAddMode = nullptr;
    QFrame* m_fraButtons = nullptr;
    QFrame* m_fraLevelOrMarks = nullptr;
};
