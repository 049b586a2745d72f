#pragma once

// The question-type-wise blueprint dialog: the user lays a test out as rows of section, question
// type, level, marks, questions to draw ("Selected"), questions to answer ("Solve") and a comment.
// It starts with one row per kind of approved question of the offered chapters, draws nothing and
// writes nothing; the builder presets it, runs it modally and reads the grid cells back.

#include <QDialog>
#include <QList>
#include <QString>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TwoColumnCombo;

namespace platform {
class ClickableImage;
}

class FrmBrowseQueTypeWise : public QDialog
{
    Q_OBJECT
public:
    // The grid's columns.
    enum Column { ColSection, ColType, ColLevel, ColMarks, ColAvailable, ColSelected, ColSolve, ColComment };

    explicit FrmBrowseQueTypeWise(QWidget* parent = nullptr);
    ~FrmBrowseQueTypeWise() override;

    static QString formName() { return QStringLiteral("FrmBrowseQueTypeWise"); }
    // The loaded dialog, or a new one (owned by the main window when it is loaded).
    static FrmBrowseQueTypeWise* load();
    static FrmBrowseQueTypeWise* loaded();
    static void unload();

    // --- in ------------------------------------------------------------------------------------------
    QString subjectID = QStringLiteral("0"); // kept for the opener only
    void setChapterIDLst(const QString& ids);
    // The offered chapters as set ("" when what was set was no id list).
    QString ChapterIDLst() const { return m_chapters; }
    void setFormName(const QString& caption);
    QString FormName() const;
    void setConfirmCaption(const QString& caption);

    // A stored layout to start from, as a template applied in the builder holds it. Each row takes the
    // offered rows of its question type and mark (of the listed levels, when any), one after the other
    // up to what each offers; a grid row serves one layout row only. The next FetchFirstTimeRecords uses
    // it and forgets it.
    struct PresetRow
    {
        qint64 typeId = 0;
        double mark = 0;
        int count = 0;
        int solve = 0;
        QString comment;
    };
    struct Preset
    {
        QList<PresetRow> rows;
        QList<qint64> levelIds;
        QString commentFont; // empty: the font stays as picked
    };
    void setPreset(const Preset& preset);

    // --- operations ----------------------------------------------------------------------------------
    void DefineGrid();
    void FetchFirstTimeRecords();
    void msfgQuestions_LeaveCell();
    void hideCellEditors();

    // --- out -----------------------------------------------------------------------------------------
    bool Cancelled = false;
    // Reading a total also writes its value label.
    int TotalSelectedQuestions();
    double TotalMarks(); // marks times Selected
    double TotalSolvedMarks(); // marks times Solve: the test's marks
    int TestDuration() const;

    // --- handlers (public so that tests drive them as the user would) --------------------------------
    // Opens the editor of the current cell's column over the cell.
    void msfgQuestions_DblClick();
    void msfgQuestions_Click();
    void msfgQuestions_GotFocus();
    // A pick in one of the combo editors (by list index); typed text is taken when the editor closes.
    void cbosection_Click(int index);
    void cboQueType_Click(int index);
    void cbolevel_Click(int index);
    void cbomark_Click(int index);
    // Closes the open editor as a loss of focus does (the Selected and Solve values are checked).
    void commitEditor();
    void txtnoofsections_Change();
    void CboCommentFonts_Click();
    void txtDuration_Change(int index);
    void lbladdrows_Click();
    void lbldeleterows_Click();
    bool CheckSelection();
    void lblGenerateTest_Click();
    void imgClose_Click();

    // --- controls ------------------------------------------------------------------------------------
    FlexGrid* msfgQuestions() const { return m_grid; }
    QComboBox* cbosection() const { return m_cboSection; }
    QComboBox* cboQueType() const { return m_cboType; }
    QComboBox* cbolevel() const { return m_cboLevel; }
    QComboBox* cbomark() const { return m_cboMark; }
    QLineEdit* Txtavailablequestions() const { return m_txtAvailable; }
    QLineEdit* txtSelected() const { return m_txtSelected; }
    QLineEdit* txtSolved() const { return m_txtSolved; }
    QLineEdit* txtComment() const { return m_txtComment; }
    QLineEdit* txtnoofsections() const { return m_txtSections; }
    TwoColumnCombo* CboCommentFonts() const { return m_cboFonts; }
    QLineEdit* txtCommentFont() const { return m_txtCommentFont; }
    QLineEdit* txtDuration(int index) const { return m_duration[index]; }
    QCheckBox* ChkSetTimeDuration() const { return m_chkSetTimeDuration; }
    QLabel* lblFormCaption() const { return m_lblFormCaption; }
    QLabel* lblTotalQuestionsSelected() const { return m_lblQuestionsValue; }
    QLabel* lblTotalMarksSelected() const { return m_lblMarksValue; }
    // The editor open over the grid, nullptr when none.
    QWidget* openEditor() const { return m_open; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildWindow();
    void LoadCommentFonts();
    void BuildInitialRows();
    // Lays the preset's rows over the offered rows (type, level name, marks, available, type id, level id).
    void applyPreset(const QList<QVariantList>& offered);
    void FillQuestionTypeList();
    void FillLevelList(qint64 typeId);
    void FillMarksList(qint64 typeId, qint64 levelId);
    // The editors' type and level are those of the row being edited.
    void loadRowContext(int row);
    QWidget* editorOf(int column) const;
    void ShowCellEditor();
    // Takes typed text of a combo editor: a name of its list is picked, any other text refused.
    bool takeTypedEntry(QComboBox* box, void (FrmBrowseQueTypeWise::*pick)(int), const QString& refusal);
    void ColorGridRow(int row);
    void emptyCells(int row, int fromColumn);
    void appendEmptyRow();
    void showSolvedMarks();
    void showSelectedTotals();
    bool isDuplicateRow(int row, const QString& marks) const;
    qint64 availableCount(const QString& marks) const;
    QString location(const char* procedure) const;

    QString m_chapters;
    Preset m_preset;
    bool m_filling = false;
    bool m_skipNextClick = false;
    bool m_committing = false;
    QWidget* m_open = nullptr;
    int m_editRow = -1;
    int m_editCol = -1;
    // The type and level of the row being edited, as last chosen for it.
    qint64 m_typeId = 0;
    QString m_typeName;
    qint64 m_levelId = 0;
    QString m_levelName;

    QLabel* m_lblFormCaption = nullptr;
    platform::ClickableImage* m_imgClose = nullptr;
    QLineEdit* m_txtSections = nullptr;
    TwoColumnCombo* m_cboFonts = nullptr;
    QLineEdit* m_txtCommentFont = nullptr;
    FlexGrid* m_grid = nullptr;
    QComboBox* m_cboSection = nullptr;
    QComboBox* m_cboType = nullptr;
    QComboBox* m_cboLevel = nullptr;
    QComboBox* m_cboMark = nullptr;
    QLineEdit* m_txtAvailable = nullptr;
    QLineEdit* m_txtSelected = nullptr;
    QLineEdit* m_txtSolved = nullptr;
    QLineEdit* m_txtComment = nullptr;
    QLabel* m_lblQuestionsValue = nullptr;
    QLabel* m_lblMarksValue = nullptr;
    QCheckBox* m_chkSetTimeDuration = nullptr;
    QLineEdit* m_duration[2] = {};
    platform::ClickableImage* m_lblGenerateTest = nullptr;
};

// Registers the dialog under its name.
void RegisterTypeWiseForm();
