#pragma once

#include "forms/CatalogueForm.h"
#include "selection/SelectionHost.h"
#include "testbuilder/clsQuizloom.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class TwoColumnCombo;
class TwoColumnList;

// The custom-test builder: the list face pages the stored tests (search, page size, Add/Edit/Delete),
// the entry face holds a test's name, the course choice and the commands on a test. Both faces share
// the strip of board, class and subject lists; chapters and topics are chosen on the entry face.
// The list, rename and delete run through the custom-test store.
class frmQuizloom : public CatalogueForm, public selection::SelectionHost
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
    // Selects the items whose id is in the comma list.
    static void selectIds(TwoColumnList* list, const QString& ids);
    static QString selectedIds(TwoColumnList* list);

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
    QRadioButton* m_optQMD[2] = { nullptr, nullptr };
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
