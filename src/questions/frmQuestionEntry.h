#pragma once

// The question window: a paged list of the stored questions, filtered by their place in the course
// tree, a number, words of their texts, the user who saved them and a date range; and the entry face
// on which a question is written with its answers, whose rows follow the question's type. Its
// board, class, subject, chapter and topic lists, above both faces, are the list's filters and the
// new question's place. Every command runs through ExecuteAction.

#include "core/QuestionImages.h"
#include "forms/CatalogueForm.h"
#include "questions/clsQuestionEntry.h"
#include "questions/frmcompque.h"

#include <QList>
#include <QPointer>
#include <QString>

class QCheckBox;
class QDateEdit;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class ctrlEditor;
namespace platform {
class ClickableImage;
}

// One answer row: element i of the row control arrays.
struct AnswerRow
{
    QLabel* lblAnswer = nullptr; // "A", "B"..., "Ans :", "Fill in the blank :n"
    QRadioButton* optAnswerSingle = nullptr;
    QCheckBox* chkAnswerMultiple = nullptr;
    QLineEdit* txtAnswerSequence = nullptr;
    QLabel* msfLblAnswerText = nullptr; // what a row holding an HTML document shows
    QLineEdit* txtAnswerText = nullptr; // the row typed as plain text
    QLineEdit* txtAnswerHTML = nullptr; // always hidden: the row's HTML document
    QLineEdit* txtAnswerID = nullptr; // always hidden: the row's AnswerID
    QPushButton* cmdEdit = nullptr;
};

class frmQuestionEntry : public CatalogueForm
{
    Q_OBJECT
public:
    explicit frmQuestionEntry(QWidget* parent = nullptr);
    ~frmQuestionEntry() override;

    QString MenuName() const override { return QStringLiteral("Courses"); }
    QString MenuItemName() const override { return QStringLiteral("Questions"); }

    static constexpr int kEditByNumber = action::INT_OPEN_NUMBER;

    // Esc and the menu: a changed question is offered for saving ("save_confirm"); otherwise the
    // close question is asked. True when the window unloaded.
    bool CloseForm() override;

    // --- the list face ---------------------------------------------------------------------------
    void FillQuestionGrid();

    // --- loading a question --------------------------------------------------------------------------
    // The question of the grid's current row; the question whose number is in txtQueID.
    bool SetDataFromGrid();
    bool SetDataUsingQueID();
    void ClearEntryFields();

    // --- the answer panel ----------------------------------------------------------------------------
    void BuildAnswerRows();
    void BuildSubAnswerRows();
    void ResizeAnswerRows(qint64 typeId);
    void ResizeSubAnswerRows(qint64 typeId);
    void ShowAnswerControls();
    void ClearAnswerInputs();
    void ShowTypePicture(int baseType);
    void ShowSubTypePicture();
    // The kind a type id behaves as (questionkinds::kindOf), as the int the entry face keeps.
    static int baseTypeOf(qint64 typeId);

    // --- saving, copying and preview ------------------------------------------------------------------
    // True when the question must not be saved (after telling the user why).
    bool ValidateQuestion();
    // The entry face into the question record, texts in their stored form. Declining the question
    // about unapproving a question used in tests throws AlreadyReported: nothing is saved.
    void AssingValue() override;
    void PreviewQuestion(const QString& what);
    // The stored form of an editor's HTML: its pictures copied into the images folder, cleaned.
    // Pictures the program cannot show are left out and listed in m_leftOutPictures.
    QString storageForm(const QString& html);
    // Tells which pictures the save leaves out and why (once per save, before the record is written).
    void tellLeftOutPictures();

    // --- answer, hint and explanation texts ------------------------------------------------------------
    void cmdEdit_Click(int index);
    void lblSave_Click(int index); // 0 Save, 1 Cancel of the answer editor panel
    void lblAnswerOption_Click(int tab); // 0 Answer, 1 Hint, 2 Explanation
    void optAnswerHint_Click(int tab);
    void StoreEditorText(bool commit);
    void txtAnswerText_Change(int index);
    void txtAnswerSequence_Change(int index);
    void txtAnswerSequence_Validate(int index);
    // Key filters of the rows: the key, or 0 when it was refused (after the notice).
    int txtAnswerText_KeyPress(int index, int keyAscii);
    int txtAnswerSequence_KeyPress(int index, int keyAscii);
    void chkDemoQuestion_Click(int index);

    // --- the entry face's fields --------------------------------------------------------------------
    int cboQuestionMarks_KeyPress(int keyAscii);
    void cboQuestionMarks_LostFocus();
    int txtDuration_KeyPress(int keyAscii);
    void txtDuration_Change();
    int txtQuestion_Year_KeyPress(int keyAscii);

    // --- hover looks of the entry face ------------------------------------------------------------
    // The pointer over a row's Edit button lights the row's text; over a caption of the answer
    // editor's panel it lights that caption; over the panel around them both rest again.
    void cmdEdit_MouseMove(int index);
    void lblSave_MouseMove(int index);
    void fraSaveCancel_MouseMove();
    // With an empty name, also puts the lit answer row back to rest.
    void MakeRolloverEffect(const QString& name);

    // --- comprehension groups ----------------------------------------------------------------------------
    void ShowGroupControls(bool show);
    void ChkNewGp_Click();
    void chkAddGp_Click();
    qint64 GroupIDForSave();
    bool PassageExists();
    QString GetGroupPassage(qint64 groupId);
    void lblAnswerOption1_Click(); // "Paragraph": the passage window
    frmcompque* passageWindow() const { return m_frmcompque; }

    // --- handlers (public so that tests can drive them as the user would) --------------------------
    void cboAnswerType_Click();
    void cboAnswerType_Change();
    void cbosubqtype_Click();
    void cbosubqtype_Change();
    void timer2ResetOptions_Timer();
    void Timer1ResetOption_Timer();
    void txtAnswerOptions_Change();
    void txtmtp_Change();
    void VScroll1_Change();
    void ImgSearchCriteriaUp_Click();
    void cmdSearch_Click();
    void lblback_Click();
    void lblNewQuestionType_Click();
    // The approval picture of the list face: question entry gives way to the bulk approval window.
    void ImgApproved_Click();
    void msgridQuestion_Click();
    void grid_DblClick() override;
    void Form_KeyDown(int keyCode, bool ctrl);
    void Form_KeyUp(int keyCode);
    // Key filters of the number boxes: the key, or 0 after the "numeric_only" notice.
    int numberBox_KeyPress(int keyAscii, QWidget* box);

    // --- state and controls ------------------------------------------------------------------------
    QString m_sComprehensionQue;
    QString m_sHintHTML;
    QString m_sExplanationHTML;
    QList<modUtility::LeftOutPicture> m_leftOutPictures; // by the save now under way
    modUtility::PictureCopies m_pictureCopies; // copied once the save now under way is stored
    QString m_sEditorTarget;
    qint64 m_curGroupID = 0;
    int m_intRebuildRows = 0;
    bool m_bBuildingRows = false;
    bool m_bRowBuildActive = false;
    bool m_bTypeChanged = false;
    int m_intScrollValue = 0;
    int m_intHoverRow = -1;
    int m_intEditRow = 0;
    bool m_bRowEditOpen = false;
    bool m_bNavigated = false;
    int mode() const { return m_intMode; }

    clsQuestionEntry& questionRecord() { return m_record; }
    TwoColumnCombo* cboBoard() const { return m_cbo[0]; }
    TwoColumnCombo* cboClass() const { return m_cbo[1]; }
    TwoColumnCombo* cboSubject() const { return m_cbo[2]; }
    TwoColumnCombo* cboChapter() const { return m_cbo[3]; }
    TwoColumnCombo* cboTopic() const { return m_cbo[4]; }
    TwoColumnCombo* cboAnswerType() const { return m_cboAnswerType; }
    TwoColumnCombo* cbosubqtype() const { return m_cbosubqtype; }
    TwoColumnCombo* cboQuestionLevel() const { return m_cboQuestionLevel; }
    TwoColumnCombo* CboUserName() const { return m_cboUserName; }
    TwoColumnCombo* cboUserNameInner() const { return m_cboUserNameInner; }
    QLineEdit* cboQuestionMarks() const { return m_txtMarks; }
    QLineEdit* txtDuration() const { return m_txtDuration; }
    QLineEdit* txtSearchQID() const { return m_txtSearchQID; }
    QLineEdit* txtSearchText() const { return txtSearch(); }
    QLineEdit* txtQueID() const { return m_txtQueID; }
    QLineEdit* txtQuestionID() const { return idBox(); }
    QLineEdit* txtQuestion_Year() const { return m_txtQuestionYear; }
    QLineEdit* txtAnswerOptions() const { return m_txtAnswerOptions; }
    QLineEdit* txtmtp() const { return m_txtmtp; }
    QLabel* lblmtp() const { return m_lblmtp; }
    QLabel* Label5() const { return m_label5; }
    QCheckBox* chkDemoQuestion(int index) const { return m_chkDemo[index]; }
    QCheckBox* chkApprovedQuestion() const { return m_chkApproved; }
    QCheckBox* DTPickerFromDateTick() const { return m_chkFromDate; }
    QCheckBox* DTPickerToDateTick() const { return m_chkToDate; }
    QDateEdit* DTPickerFromDate() const { return m_dtFrom; }
    QDateEdit* DTPickerToDate() const { return m_dtTo; }
    QScrollBar* VScroll1() const { return m_vscroll; }
    QFrame* fraAnswerOption() const { return m_fraAnswerOption; }
    QLabel* imgpicture() const { return m_imgpicture; }
    QString typePicture() const { return m_typePicture; }
    ctrlEditor* CtrDOCTYPEHTML() const { return m_questionEditor; }
    ctrlEditor* ctrlAnswerEditor() const { return m_answerEditor; }
    QFrame* fraSaveCancel() const { return m_fraSaveCancel; }
    QLabel* imgDone(int index) const { return m_imgDone[index]; }
    QLabel* lblSave(int index) const;
    QLabel* imgOn() const { return m_imgOn; }
    QLabel* imgHover() const { return m_imgHover; }
    QPushButton* tab(int index) const { return m_tabs[index]; }
    QCheckBox* ChkNewGp() const { return m_ChkNewGp; }
    QCheckBox* chkAddGp() const { return m_chkAddGp; }
    QLineEdit* txtgpId() const { return m_txtgpId; }
    QPushButton* lblAnswerOption1() const { return m_lblAnswerOption1; }
    const QList<AnswerRow>& rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    // A row control's top in twips (its place before any scrolling is 150 + 385 per row).
    static int topOf(const QWidget* control);

protected:
    int performAction(int mode, long p_navigate) override;
    CatalogueRecord& record() override { return m_record; }
    void SetData() override;
    bool Findingerror() override { return ValidateQuestion(); }
    bool checkDuplicateEntry() override { return false; }
    bool writeRecord(int mode) override;
    bool deleteRecord(qint64 id) override { return m_record.Delete(id); }
    bool retrieve(long p_navigate) override;
    void clearEntryFields() override;
    QWidget* firstField() const override;
    QString entryName() const override;

    void beforeLoadLists() override;
    void onActivate() override;
    void beforeSetFields(bool adding) override;
    void onAdd(bool afterSetFields) override;
    void onListFace() override;
    void onSaveContinue() override;
    void onWriteFailed() override;
    void onPreview() override { PreviewQuestion(QStringLiteral("Answer")); }
    void beforeRecordArrows() override;
    bool recordArrowsIgnored() const override;
    QWidget* focusAfterSetFields() const override;
    QList<qint64> keptFromDelete(const QList<qint64>& ids) override;
    QString deletedMessage(bool someKept) const override;
    void onDeleted() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildAnswerEditorPanel(QWidget* entry, int top);
    void buildGroupControls(QWidget* entry);
    void connectRow(int index);
    void restoreHoverRow();
    void showRowText(const AnswerRow& row, const QString& html, const QString& typed);
    bool rowFilled(int index) const;
    bool singleAnswerChecks(int type, bool numerical);
    bool markedRowsChecks(int type);
    void standardMessage(const QString& key, QWidget* focus);
    void assignAnswers(int type, const TwoColumnCombo* typeList);
    void showAnswerTabCurrent();
    void setTabsEnabled(bool hintAndExplanation);
    int editAction(bool byNumber);
    void setEditLabels(bool byNumber);
    bool loadAnswers();
    void applyFlags(const QVariant& demo, const QVariant& questionOnly, const QVariant& probable);
    void applyApproval(const QVariant& approved);
    void applyGroup(bool refillSubTypes, const QVariant& subType, bool newGroupTicked);
    void buildRows(TwoColumnCombo* typeList);
    void resizeRows(qint64 typeId, bool sub);
    void resetOptions(TwoColumnCombo* typeList, bool sub);
    void clearRowsForNewType(int baseType);
    void setRowCount(int count);
    AnswerRow makeRow(int index);
    void layoutRow(int index, int baseType, bool blankGeometry);
    void showAnswerTab();
    int chosenBaseType(const TwoColumnCombo* typeList) const;
    void markTypeChanged();
    bool quiet() const;
    bool blanksOf11or6() const;
    void buildFilters();
    void buildEntryFace(QWidget* entry);

    clsQuestionEntry m_record;
    QList<AnswerRow> m_rows;
    QString m_typePicture;
    bool m_optionGuard = false;
    // The values save-and-next carries into the next question.
    int m_lngTypeIndex = -1;
    QString m_lngDuration;
    QString m_lngOptionCount;
    QString m_lngBlankCount;
    QPointer<QDialog> m_frmQuestionType;

    QFrame* m_frame2 = nullptr;
    TwoColumnCombo* m_cbo[5] = {};
    QLineEdit* m_txtSearchQID = nullptr;
    TwoColumnCombo* m_cboUserName = nullptr;
    QCheckBox* m_chkFromDate = nullptr;
    QCheckBox* m_chkToDate = nullptr;
    QDateEdit* m_dtFrom = nullptr;
    QDateEdit* m_dtTo = nullptr;
    QPushButton* m_imgSearchCriteria = nullptr;
    platform::ClickableImage* m_imgApproved[2] = {};

    QLabel* m_lblQueID = nullptr;
    QLineEdit* m_txtQueID = nullptr;
    QPushButton* m_cmdSearch = nullptr;
    QPushButton* m_lblback = nullptr;
    TwoColumnCombo* m_cboAnswerType = nullptr;
    QLabel* m_lblsubqtype = nullptr;
    TwoColumnCombo* m_cbosubqtype = nullptr;
    TwoColumnCombo* m_cboQuestionLevel = nullptr;
    QLineEdit* m_txtMarks = nullptr;
    QLineEdit* m_txtDuration = nullptr;
    QLabel* m_lblUserNameInner = nullptr;
    TwoColumnCombo* m_cboUserNameInner = nullptr;
    QCheckBox* m_chkDemo[3] = {};
    QCheckBox* m_chkApproved = nullptr;
    QLineEdit* m_txtQuestionYear = nullptr;
    QPushButton* m_lblNewQuestionType = nullptr;
    ctrlEditor* m_questionEditor = nullptr;
    QPushButton* m_tabs[3] = {};
    QLabel* m_lblOptionsSteps = nullptr;
    QLineEdit* m_txtAnswerOptions = nullptr;
    QLabel* m_lblmtp = nullptr;
    QLineEdit* m_txtmtp = nullptr;
    QFrame* m_fraAnswerOption = nullptr;
    QWidget* m_frame7 = nullptr;
    QLabel* m_label16 = nullptr;
    QLabel* m_label5 = nullptr;
    QScrollBar* m_vscroll = nullptr;
    QLabel* m_imgpicture = nullptr;
    ctrlEditor* m_answerEditor = nullptr;
    QFrame* m_fraSaveCancel = nullptr;
    platform::ClickableImage* m_lblSave[2] = {};
    QLabel* m_imgDone[2] = {};
    QLabel* m_imgOn = nullptr;
    QLabel* m_imgHover = nullptr;
    QFrame* m_frame5 = nullptr;
    QCheckBox* m_ChkNewGp = nullptr;
    QCheckBox* m_chkAddGp = nullptr;
    QLineEdit* m_txtgpId = nullptr;
    QPushButton* m_lblAnswerOption1 = nullptr;
    QPointer<frmcompque> m_frmcompque;
    bool m_forcingQuestionOnly = false;
    // A list action is running: leaving the entry face empties none of it, the course above all.
    bool m_listing = false;
    quint64 m_signInSession = 0; // the sign-in the window was opened under
    QTimer* m_timer2ResetOptions = nullptr;
    QTimer* m_timer1ResetOption = nullptr;
};
