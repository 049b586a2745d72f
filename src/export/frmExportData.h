#pragma once

// "Export to MS Word": the questions of chosen chapters (or topics) of one subject, of one question
// type or all, approved or not, written out in the proof-reading or the importable layout. The window
// reads the database in use; its lists and counts come from ExportQueries and its layouts from the
// export builders, so the window itself holds no statement.

#include "export/ExportQueries.h"
#include "forms/ReviewWindow.h"

#include <QString>

class CourseChain;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTextBrowser;
class TwoColumnCombo;
class TwoColumnList;

class frmExportData : public ReviewWindow
{
    Q_OBJECT
public:
    explicit frmExportData(QWidget* parent = nullptr);
    ~frmExportData() override;

    QString MenuItemName() const override { return QStringLiteral("Ms Word"); }
    // Refused while a preview or an export runs.
    bool CloseForm() override;

    // --- what other windows and tests call ----------------------------------------------------------
    // The database in use is open: 0; otherwise the error's number. Sets the pictures folder.
    int OpenMDB();
    // The questions of a chapter or topic under the approval option, of every type or of one.
    qint64 GetTotalQuestion(qint64 chpid);
    qint64 GetTotalQuestionUsingQuestionTypeID(qint64 chpid, qint64 QuestionTypeid);
    qint64 GetTotalQuestionTopicID(qint64 Topicid);
    qint64 GetTotalQuestionUsingQuestionTypeIDinTopic(qint64 Topicid, qint64 QuestionTypeid);
    // The Regular layout of the window's choices (empty after an error, which is shown).
    QString createOnlyPreview_Updated();
    QString createOnlyPreview_UpdatedQtype();
    // The choices of the lists and options as the builders take them.
    exportdata::ExportChoices choices() const;

    // --- handlers (public so that tests drive them as the user would) -----------------------------
    void lblConnectToDB_Click();
    void FillBoardList();
    void FillChapterList(qint64 subjectId);
    void FillTopicList();
    void cboSubjects_Click();
    void lstChapters_Change();
    void lstTopic_Change();
    void chkSelectAll_Click();
    void chkSelectAllTopics_Click();
    void chkShowTopic_Click();
    void SelectAllChapters();
    void SelectAllTopics();
    void SyncSelectAllChapters();
    void SyncSelectAllTopics();
    void cboQuestionType_Click();
    void IsQtypeforallcheck_Click();
    void OptApprovedQuestions_Click(int index);
    void lblClear_Click();
    void lblBrowseWord_Click();
    // Preview: the Regular layout of the choices in wbPreview. Export: the chosen layout written as
    // a .docx named after the board, class and subject into the chosen folder.
    void lblPreview_Click();
    void lblExport_Click();
    // The roll-over look of the image buttons: a button's label name lights that button, "" puts
    // every button back; any other name changes nothing.
    void MakeRolloverEffect(const QString& name);

    // --- state ------------------------------------------------------------------------------------
    qint32 QuestionTotal = 0;
    bool ExportRunning = false;
    bool SyncingSelectAll = false;
    QString ExportHtml;
    // The target of the last export, without its extension.
    QString ExportFileName;
    const QString& TempDbImagePath() const { return m_strTempDbImagePath; }

    // --- controls -----------------------------------------------------------------------------------
    QLabel* lblPath() const { return m_lblPath; }
    QLineEdit* txtAccessFile() const { return m_txtAccessFile; }
    QLineEdit* txtPassword() const { return m_txtPassword; }
    QFrame* fraSelection() const { return m_fraSelection; }
    QFrame* Frame1() const { return m_frame1; }
    TwoColumnCombo* cboBoard() const { return m_cboBoard; }
    TwoColumnCombo* cboClass() const { return m_cboClass; }
    TwoColumnCombo* cboSubjects() const { return m_cboSubjects; }
    TwoColumnCombo* cboQuestionType() const { return m_cboQuestionType; }
    QCheckBox* IsQtypeforallcheck() const { return m_isQtypeForAll; }
    QCheckBox* chkSelectAll() const { return m_chkSelectAll; }
    QCheckBox* chkShowTopic() const { return m_chkShowTopic; }
    QCheckBox* chkSelectAllTopics() const { return m_chkSelectAllTopics; }
    TwoColumnList* lstChapters() const { return m_lstChapters; }
    TwoColumnList* lstTopic() const { return m_lstTopic; }
    QRadioButton* OptApprovedQuestions(int index) const { return m_optApproved[index]; }
    QRadioButton* OptExportType(int index) const { return m_optExportType[index]; }
    QTextBrowser* wbPreview() const { return m_wbPreview; }
    QLineEdit* txtSaveFilePath() const { return m_txtSaveFilePath; }
    // The image buttons' captions, which take the clicks: "lblClear", "lblPreview", "lblBrowseWord",
    // "lblExport".
    platform::ClickableImage* imageButton(const QString& name) const;
    // Picture 0 (normal) or 1 (roll-over) of an image button, by its label's name.
    platform::ClickableImage* imageButtonPicture(const QString& name, int index) const;

protected:
    void onUnload() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    // A caption lying on two pictures, the normal one and the roll-over one.
    struct ImageButton
    {
        QString name;
        platform::ClickableImage* picture[2] = {};
        platform::ClickableImage* label = nullptr;
    };

    void buildControls();
    void buildSelection();
    void buildOutput();
    // onClick is the routine a click on the button's caption runs; with none, a click does nothing.
    void addImageButton(QWidget* parent, const QString& name, const QString& caption, int left, int top,
        void (frmExportData::*onClick)());
    void Form_Load();
    void Form_Activate();
    void fillCourseLevel(int level, TwoColumnCombo* list, qint64 parentId);
    void parentChosen();
    void setOutputEnabled(bool enabled);
    // Every row of the list chosen, or the box unticked again for an empty list.
    void selectAllRows(TwoColumnList* list, QCheckBox* box);
    void clearChapters();
    void emptyTopics();
    bool chapterChosen() const;
    exportdata::CountFilter countFilter() const;
    qint64 chosenTypeId() const;
    // Reports a handler's error: its description, critical, AppTitle.
    void reportHandlerError(const std::exception& e) const;

    QString m_strTempDbImagePath;
    bool m_activationHooked = false;

    CourseChain* m_chain = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QLabel* m_lblPath = nullptr;
    QLineEdit* m_txtAccessFile = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    QFrame* m_fraSelection = nullptr;
    QFrame* m_frame1 = nullptr;
    TwoColumnCombo* m_cboBoard = nullptr;
    TwoColumnCombo* m_cboClass = nullptr;
    TwoColumnCombo* m_cboSubjects = nullptr;
    TwoColumnCombo* m_cboQuestionType = nullptr;
    QCheckBox* m_isQtypeForAll = nullptr;
    QCheckBox* m_chkSelectAll = nullptr;
    QCheckBox* m_chkShowTopic = nullptr;
    QCheckBox* m_chkSelectAllTopics = nullptr;
    TwoColumnList* m_lstChapters = nullptr;
    TwoColumnList* m_lstTopic = nullptr;
    QRadioButton* m_optApproved[2] = {};
    QRadioButton* m_optExportType[2] = {};
    QTextBrowser* m_wbPreview = nullptr;
    QLineEdit* m_txtSaveFilePath = nullptr;
    QList<ImageButton> m_buttons;
};
