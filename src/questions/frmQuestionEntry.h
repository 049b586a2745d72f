#pragma once

// The question window: a paged list of the stored questions, filtered by their place in the course
// tree, a number, words of their texts, the user who saved them and a date range; and the entry face
// on which a question is written with its answers, whose rows follow the question's type. Its
// board, class, subject, chapter and topic lists, above both faces, are the list's filters and the
// new question's place. Every command runs through ExecuteAction.

#include "forms/CatalogueForm.h"
#include "questions/clsQuestionEntry.h"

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
    // The base type of a type id: a user type (above 100) behaves as the built-in type it names.
    static int baseTypeOf(qint64 typeId);

    // --- saving, copying and preview: filled in by the validation and saving of questions -----------
    // True when the question must not be saved (after telling the user why).
    bool ValidateQuestion();
    // The entry face into the question record.
    void AssingValue() override;
    void PreviewQuestion(const QString& what);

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
    QString m_sEditorTarget;
    qint64 m_curGroupID = 0;
    int m_intRebuildRows = 0;
    bool m_bBuildingRows = false;
    bool m_bRowBuildActive = false;
    bool m_bTypeChanged = false;
    int m_intScrollValue = 0;
    int m_intHoverRow = -1;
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

    void onActivate() override;
    void beforeSetFields(bool adding) override;
    void onAdd(bool afterSetFields) override;
    void onListFace() override;
    void onSaveContinue() override;
    void onWriteFailed() override;
    void onPreview() override { PreviewQuestion(QStringLiteral("Answer")); }
    QWidget* focusAfterSetFields() const override;
    QList<qint64> keptFromDelete(const QList<qint64>& ids) override;
    QString deletedMessage(bool someKept) const override;
    void onDeleted() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int editAction(bool byNumber);
    void setEditLabels(bool byNumber);
    bool loadAnswers();
    void applyFlags(const QVariant& demo, const QVariant& questionOnly, const QVariant& probable);
    void applyApproval(const QVariant& approved);
    void applyGroup(bool refillSubTypes, const QVariant& subType, bool newGroupTicked);
    void buildRows(TwoColumnCombo* typeList);
    void resizeRows(qint64 typeId, bool sub);
    void resetOptions(TwoColumnCombo* typeList, bool sub);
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
    QTimer* m_timer2ResetOptions = nullptr;
    QTimer* m_timer1ResetOption = nullptr;
};
