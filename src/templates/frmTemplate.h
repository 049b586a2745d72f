#pragma once

#include "forms/CatalogueForm.h"
#include "selection/SelectionHost.h"
#include "selection/TestBuilderState.h"
#include "templates/clsTemplate.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class TwoColumnCombo;
class TwoColumnList;
class SelectionDialog;

namespace modMainModule {

// The stored test type of the template last opened in the template window (0 before any).
inline int LoadedTemplateTypeID = 0;

} // namespace modMainModule

// The template window: the stored paper templates listed, searched, deleted and opened for change.
class frmTemplate : public CatalogueForm, public selection::SelectionHost
{
    Q_OBJECT
public:
    explicit frmTemplate(QWidget* parent = nullptr);
    ~frmTemplate() override;

    QString MenuName() const override { return QStringLiteral("Quizloom"); }

    void grid_DblClick() override;
    // The entry face's list of the template names the user may see.
    void PriveiwTemplate();

    qint32 m_TempID = 0; // the template opened by Edit
    bool isEdit = false; // opened by a double-click in the list
    // The selection dialogs reach isEdit through these.
    bool selectionEditFlag() const override { return isEdit; }
    void resetSelectionEditFlag() override { isEdit = false; }

    QLineEdit* txtTemplateName() const { return m_txtTemplateName; }
    QCheckBox* chkUpdate() const { return m_chkUpdate; }
    TwoColumnCombo* cmbTemplateName() const { return m_cmbTemplateName; }
    clsTemplate& listStore() { return m_record; }

    // --- entry face (handlers public so that tests drive them as the user would) ------------------------
    void CboBoard_Change();
    void CboClass_Change();
    void lstSubject_Change();
    void lstChapters_Change();
    void LstTopics_Change();
    void chkSelectAllChapters_Click();
    void chkClearAllChapters_Click();
    void ChkShowTopic_Click();
    void ChkSelectAllTopics_Click();
    void chkDifficulty_Click();
    void CboTesttypes_Click();
    void optQMD_Click(int index);
    void txtDuration_Change();
    void cboRange_Click(int row);
    void txtSelected_Change(int row);
    void txtcomment_Change(int row);
    void cmbTemplateName_Click();
    void CboCommentFonts_Click();
    void SetFont(const QString& fontName);
    void lblSave_Click();
    void lblListView_Click();

    // --- checks, dialogs, save --------------------------------------------------------------------------
    // True when the entry is refused (the message shown, the focus on the control at fault).
    bool ValidateTemplate();
    void OpenSelectionForm(int position);
    // The new template's id when it was stored, else 0.
    qint32 SaveTemplate();
    // 2, 3 or 4 for the count types, 6 for the others, 0 for none.
    int GetTestTypeGroup() const;
    bool saved() const { return m_saved; }
    // The duration of a template being opened, for the selection dialog its type opens next.
    void presetLoadedDuration(const TemplateParameter::DurationBoxes& boxes) { m_loadedDuration = boxes; }
    void clearLoadedDuration() { m_loadedDuration.reset(); }
    const QString& rememberedDuration() const { return m_rememberedDuration; }

    static constexpr int kRows = 10;
    TwoColumnCombo* CboBoard() const { return m_cboBoard; }
    TwoColumnCombo* CboClass() const { return m_cboClass; }
    TwoColumnList* lstSubject() const { return m_lstSubject; }
    TwoColumnList* lstChapters() const { return m_lstChapters; }
    TwoColumnList* LstTopics() const { return m_lstTopics; }
    QCheckBox* chkSelectAllChapters() const { return m_chkSelectAllChapters; }
    QCheckBox* chkClearAllChapters() const { return m_chkClearAllChapters; }
    QCheckBox* ChkShowTopic() const { return m_chkShowTopic; }
    QCheckBox* ChkSelectAllTopics() const { return m_chkSelectAllTopics; }
    QCheckBox* chkDifficulty(int i) const { return m_chkDifficulty[i]; }
    TwoColumnCombo* CboTesttypes() const { return m_cboTesttypes; }
    QRadioButton* optQMD(int i) const { return m_optQMD[i]; }
    QLineEdit* txtTotalMarks() const { return m_txtTotalMarks; }
    QLineEdit* txtTotalQuestions() const { return m_txtTotalQuestions; }
    QLineEdit* txtDuration(int i) const { return m_txtDuration[i]; }
    QFrame* fraQMD() const { return m_fraQMD; }
    QFrame* fraLevelOrMarks() const { return m_fraLevelOrMarks; }
    QComboBox* cboRange(int row) const { return m_cboRange[row]; }
    QLabel* lblItemsInRange(int row) const { return m_lblItemsInRange[row]; }
    QLineEdit* txtSelected(int row) const { return m_txtSelected[row]; }
    QLineEdit* txtcomment(int row) const { return m_txtcomment[row]; }
    QLabel* lblTotal(int i) const { return m_lblTotal[i]; }
    QComboBox* CboCommentFonts() const { return m_cboCommentFonts; }
    QLineEdit* txtcommentfont() const { return m_txtcommentfont; }
    QLabel* lblsave() const { return m_lblsave; }
    QLabel* lblListView2() const { return m_lblListView2; }

protected:
    int performAction(int mode, long p_navigate) override;
    CatalogueRecord& record() override { return m_record; }
    void SetData() override { }
    void AssingValue() override { }
    bool Findingerror() override { return true; }
    bool checkDuplicateEntry() override { return false; }
    bool writeRecord(int) override { return false; }
    bool deleteRecord(qint64 id) override;
    bool retrieve(long p_navigate) override;
    void clearEntryFields() override { }
    QWidget* firstField() const override;
    QString entryName() const override;
    void onListFace() override;
    void onActivate() override;
    void beforeLoadLists() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int addAction();
    int deleteTemplates();
    int editTemplate();
    // Opens the template in the entry face; false when it stopped or was refused.
    bool loadTemplate(qint64 templateId);
    // Sets a stored template on the entry face as the user would; throws where the value stops.
    void applyStoredTemplate(const StoredTemplate& stored);
    bool m_editRefused = false; // the last Edit refused its template
    void showEntryFace();

    void buildEntryFace(QWidget* entry);
    void buildMarkPanel(QWidget* entry);
    void loadFaceLists();
    void fillBoards();
    void fillSubjects(const QString& classId);
    void fillChapters(const QString& subjectIds);
    void fillTopics(const QString& chapterIds);
    void recountRows(int last); // the mark-chosen step for rows 0 to last
    void clearRow(int row);
    void clearRows();
    void recomputeTotals();
    void setTypePosition(int position); // under the change guard: no reaction
    void setDurationControlsVisible(bool visible);
    void resetDifficulty();
    void fillCommentFonts();
    // Fills the open dialog's duration boxes from the remembered duration text.
    void presetDialogDuration(SelectionDialog* dialog) const;
    int typePosition() const;

    bool m_guard = false; // the change guard: code is changing the face
    bool m_saved = false;
    int m_previousType = -1;
    QString m_subjectIds; // the chosen subject ids
    QString m_rememberedDuration;
    std::optional<TemplateParameter::DurationBoxes> m_loadedDuration;
    SelectionDialog* m_dialog = nullptr; // the dialog of the last set-up, while it is read

    clsTemplate m_record;
    QLineEdit* m_txtTemplateName = nullptr;
    QCheckBox* m_chkUpdate = nullptr;
    TwoColumnCombo* m_cmbTemplateName = nullptr;
    QLabel* m_lblTempName = nullptr;

    TwoColumnCombo* m_cboBoard = nullptr;
    TwoColumnCombo* m_cboClass = nullptr;
    TwoColumnList* m_lstSubject = nullptr;
    TwoColumnList* m_lstChapters = nullptr;
    TwoColumnList* m_lstTopics = nullptr;
    QCheckBox* m_chkSelectAllChapters = nullptr;
    QCheckBox* m_chkClearAllChapters = nullptr;
    QCheckBox* m_chkShowTopic = nullptr;
    QCheckBox* m_chkSelectAllTopics = nullptr;
    QCheckBox* m_chkDifficulty[3] = {};
    TwoColumnCombo* m_cboTesttypes = nullptr;
    QFrame* m_fraQMD = nullptr;
    QRadioButton* m_optQMD[2] = {};
    QLineEdit* m_txtTotalMarks = nullptr;
    QLineEdit* m_txtTotalQuestions = nullptr;
    QLabel* m_lblDuration = nullptr;
    QLabel* m_lblHr = nullptr;
    QLabel* m_lblMin = nullptr;
    QLineEdit* m_txtDuration[2] = {};
    QFrame* m_fraLevelOrMarks = nullptr;
    QComboBox* m_cboRange[kRows] = {};
    QLabel* m_lblItemsInRange[kRows] = {};
    QLineEdit* m_txtSelected[kRows] = {};
    QLineEdit* m_cboMark[kRows] = {};
    QLineEdit* m_txtsolve[kRows] = {};
    QLineEdit* m_txtcomment[kRows] = {};
    QLabel* m_lblTotal[3] = {};
    QComboBox* m_cboCommentFonts = nullptr;
    QLabel* m_lblCommentFonts = nullptr;
    QLineEdit* m_txtcommentfont = nullptr;
    QLabel* m_lblsave = nullptr;
    QLabel* m_lblListView2 = nullptr;
};
