#pragma once

// "Upload Data": the rows of one entity the user sends to the web site's database. Opened by Connect
// of the upload settings dialog once the FTP site and the site database were both reached. The grid
// entities are ticked row by row; questions and flash cards are chosen by board, class, subject and
// chapters. The rows are read from the database in the program folder through a connection of the
// window's own; the synchronisation engine writes the site and sends the files through this window.
// While an upload runs (UploadBusy) every command of the window waits for it, and the window cannot
// be closed. The window is the view of the engine's runs: it shows their progress on its own
// controls, repaints while the rows go, and shows the engine's messages through the dialog seam.

#include "forms/ReviewWindow.h"
#include "upload/SiteSyncView.h"
#include "upload/UploadFiles.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class CourseChain;
class FlexGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QTimer;
class TwoColumnCombo;
class TwoColumnList;
namespace db {
class Connection;
}
namespace platform {
class ClickableImage;
}
namespace upload {
class clsSiteSync;
class UploadListQueries;
} // namespace upload

class frmUploadData : public ReviewWindow, public upload::SiteSyncAlerts
{
    Q_OBJECT
public:
    explicit frmUploadData(QWidget* parent = nullptr);
    ~frmUploadData() override;

    QString MenuItemName() const override { return QStringLiteral("Upload Data"); }
    // Unloads the window without asking; refused (false) while an upload runs.
    bool CloseForm() override;

    // True once the window has hidden itself (closed by its close picture, or the site connection
    // was lost); cleared when it is shown again.
    bool Cancelled = false;
    bool UploadBusy = false;
    int CurrentEntityIndex = 0;
    QString l_strChapterList;
    QString l_strTopicList;

    // The handlers, public so that tests drive them as the user does.
    void optEntity_Click(int index);
    void optUploadCondition_Click(int index);
    void OptApprovedQuestions_Click(int index);
    void msfgEntity_Click();
    void chkSelectAllRecords_Click();
    void chkSelectAll_Click();
    void lstChapters_Change();
    void chkUploadImages_Click();
    void chkuploadonlyimg_Click();
    void lblUpload_Click();
    void lblRefresh_Click();
    void lblclrimg_Click();
    void lblException_Click();
    void DBSync_RecordUploaded(qint32 recordID);

    // The lists of the chosen entity.
    void FillEntityGrid(int entity);
    void DefineGrid(int entity);
    void FillChapterList(qint64 subjectId);
    // The ticked rows of the grid, or what a question or flash-card upload sends: "1,2,3".
    QString GetSelectedIDList();
    // The same ids as a list.
    QList<qint64> selectedIds();
    bool IsGridEmpty() const;
    void SetCheckCell(int col, int row, bool notTicked);
    // The counts of the chosen chapters (and topics).
    void QuestionNotUploaded(const QString& strchplist, const QString& strTopiclist);
    void QuestionUploaded(const QString& strchplist, const QString& strTopiclist);
    void FlashcardNotUploaded(const QString& strchplist, const QString& strTopiclist);
    void FlashcardUploaded(const QString& strchplist, const QString& strTopiclist);
    // Queues the chosen chapters' questions or flash cards again ("upload" as notUpload).
    void AddUploadText(const QString& strchplist, const QString& strTopiclist, const QString& notUpload,
        const QString& uploaddone, const QString& uploadstatus);
    void FillTopicList(const QString& chapterIds);
    void ShowStatus(const QString& text);

    // The progress of a run: the bar (ProgressBar1), its frame's caption (Frame1) and the transfer
    // label. A value outside the bar's range shows at its nearer end.
    QProgressBar* ProgressLine() const { return m_progress; }
    void InitProgressFrame(int min, int max, const QString& text);
    void StepProgress(int value, const QString& text);
    void StepProgressFrame(int value, const QString& text);
    // Files go through FTPCopyFile, which logs on for each one: there is nothing to set up first.
    void setFTP() { }

    // Sends a file through the window's FTP routines (see UploadFiles::FTPCopyFile).
    QString FTPCopyFile(const QString& strSourcePath, const QString& strDestPath, const QString& sFileName,
        const QString& sDestFileName);

    // The staging folder of "Upload Images Only": db/uploadimages in the program folder.
    static QString UploadStagingFolder();
    // Files (or rows) named in a message: the first few, one a line, and how many more there are,
    // so the message stays readable; the exception image list holds all the files.
    static QString NamedFiles(const QStringList& files);

    // Shows a question's or a flash card's texts in the preview window ("Questions", "Flashcards");
    // any other entity, or an id of 0 or less, shows nothing.
    void ShowPreview(qint64 id, const QString& entityCaption);
    // The date of the latest change of an upload table in the database in the program folder, after
    // the site connection (RemoteConnection) was opened again when it is not open; 1 January 1900
    // when that fails, for a table with no dates, and on a failure.
    QDate GetRemoteMaxUpdateDate(const QString& table);

    // The hover picture of the close button ("imgClose") or of Upload ("lblUpload"), HoveredButtonName
    // naming it; a blank name shows both normal again; any other name changes nothing.
    void MakeRolloverEffect(const QString& name);
    // Runs the entity choice for Boards.
    void StartShow();
    // Timer1 (100 ms, never started): each tick lengthens it by 10 ms, and it stops at 2000 ms.
    void Timer1_Timer();
    QTimer* Timer1() const { return m_timer1; }

    // What a selection dialog offers its opener; nothing here reads them.
    void setChapterIDList(const QString& ids) { m_chapterIdList = ids; }
    QString SubjectName() const { return m_subjectName; }
    void setSubjectName(const QString& name) { m_subjectName = name; }
    QString subjectID() const { return m_subjectId; }
    void setSubjectID(const QString& id) { m_subjectId = id; }
    // Sets the title label.
    void setFormName(const QString& caption);
    // The grid's rows less the heading and the blank last row.
    int TotalSelectedQuestionCount() const;
    // The sum of the grid's column-3 values above 0, held within 16 bits.
    qint16 TotalMarks() const;
    int TestDuration() const { return 0; }
    void FetchFirstTimeRecords() { }

    QRadioButton* optEntity(int i) const { return m_optEntity[i]; }
    QRadioButton* optUploadCondition(int i) const { return m_optUploadCondition[i]; }
    QRadioButton* OptApprovedQuestions(int i) const { return m_optApproved[i]; }
    FlexGrid* msfgEntity() const { return m_grid; }
    QCheckBox* chkSelectAllRecords() const { return m_chkSelectAllRecords; }
    QCheckBox* chkSelectAll() const { return m_chkSelectAll; }
    QCheckBox* chkUploadImages() const { return m_chkUploadImages; }
    QCheckBox* chkuploadonlyimg() const { return m_chkUploadOnlyImg; }
    TwoColumnCombo* cboBoard() const { return m_cboBoard; }
    TwoColumnCombo* cboClass() const { return m_cboClass; }
    TwoColumnCombo* cboSubject() const { return m_cboSubject; }
    TwoColumnList* lstChapters() const { return m_lstChapters; }
    TwoColumnList* lstTopics() const { return m_lstTopics; }
    QLabel* lblTotalQue() const { return m_lblTotalQue; }
    QLabel* lbltotaluploaed() const { return m_lblUploaded; }
    QLabel* lblquenotuploaed() const { return m_lblNotUploaded; }
    QLabel* lblQuetransfer() const { return m_lblQuetransfer; }
    QLabel* lblpath() const { return m_lblpath; }
    QLabel* lblNote() const { return m_lblNote; }
    QGroupBox* Frame1() const { return m_frame1; }

    // What the engine shows while it runs.
    void showTransferText(const QString& text) override;
    void showFrameText(const QString& text) override;
    void setProgressRange(int min, int max) override;
    void setProgressValue(int value) override;
    void showStartTime(const QString& text) override;
    void showTimeSpent(const QString& text) override;
    void serveWindow() override;
    void runEnded(const upload::SyncRunSummary& summary) override;

protected:
    void unloadSelf() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildCourseControls();
    void Form_Load();
    void gridLayout();
    void chapterLayout(bool flashcards);
    void clearCounts();
    void clearChapterLists();
    void cboBoard_Click();
    void cboClass_Click();
    void cboSubject_Click();
    void lstChapters_Click();
    void fillCourseLevel(int level, TwoColumnCombo* list, qint64 parentId);
    // Ticks or clears a select-all box without running its handler.
    void setQuietly(QCheckBox* box, bool ticked);
    void setChoicesEnabled(bool enabled);
    void setCommandVisible(platform::ClickableImage* command, bool visible);

    // The upload attempts of the two layouts and the engine run they share.
    void uploadChapters();
    void uploadGridRows();
    void uploadStagedImages();
    qint32 runEngine(const QString& entity, const QList<qint64>& ids);
    // An engine error: its text, critical; the window hides when the site connection was lost.
    void showEngineError(qint32 result);
    // The end of a run that answered 0: success, or what was held back for the next upload.
    void showSuccess();
    void msfgEntity_DblClick();

    bool flashcardsChosen() const { return CurrentEntityIndex == 8; }
    bool questionsChosen() const { return CurrentEntityIndex == 5; }
    bool approvedChosen() const;
    bool modifiedOnly() const;
    qint64 chosenSubject() const;
    QList<qint64> selectedChapterIds() const;
    QList<qint64> selectedTopicIds() const;
    upload::UploadListQueries& store();
    void reportHandlerError(const QString& procedure, const std::exception& e);

    std::unique_ptr<db::Connection> m_db;
    std::unique_ptr<upload::UploadListQueries> m_store;
    std::unique_ptr<upload::clsSiteSync> m_sync;
    upload::SyncRunSummary m_lastRun; // what the last engine run did
    upload::UploadFiles m_files;
    CourseChain* m_chain = nullptr;
    bool m_suppressGridEvents = false;
    bool m_rightClickPending = false;

    QRadioButton* m_optEntity[9] = {};
    QRadioButton* m_optUploadCondition[2] = {};
    QRadioButton* m_optApproved[2] = {};
    QGroupBox* m_fraEntity = nullptr;
    QGroupBox* m_fraCondition = nullptr;
    QGroupBox* m_fraQuestion = nullptr;
    QGroupBox* m_fraImagesOnly = nullptr;
    FlexGrid* m_grid = nullptr;
    QCheckBox* m_chkSelectAllRecords = nullptr;
    QCheckBox* m_chkSelectAll = nullptr;
    QCheckBox* m_chkUncheck = nullptr;
    QCheckBox* m_chkUploadImages = nullptr;
    QCheckBox* m_chkUploadOnlyImg = nullptr;
    TwoColumnCombo* m_cboBoard = nullptr;
    TwoColumnCombo* m_cboClass = nullptr;
    TwoColumnCombo* m_cboSubject = nullptr;
    TwoColumnList* m_lstChapters = nullptr;
    TwoColumnList* m_lstTopics = nullptr;
    QLabel* m_lblTotalQue = nullptr;
    QLabel* m_lblUploaded = nullptr;
    QLabel* m_lblNotUploaded = nullptr;
    QLabel* m_label5 = nullptr;
    QLabel* m_label6 = nullptr;
    QLabel* m_label9 = nullptr;
    QLabel* m_lblStartTime = nullptr;
    QLabel* m_lblTimespent = nullptr;
    QLabel* m_lblQuetransfer = nullptr;
    QLabel* m_lblpath = nullptr;
    QLabel* m_lblNote = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QProgressBar* m_progress = nullptr;
    platform::ClickableImage* m_lblUpload = nullptr;
    platform::ClickableImage* m_lblRefresh = nullptr;
    platform::ClickableImage* m_lblException = nullptr;
    platform::ClickableImage* m_lblclrimg = nullptr;
    QList<QWidget*> m_courseWidgets;
    QStringList m_exceptionsBefore; // the exception list as a run began
    QTimer* m_timer1 = nullptr;
    QString m_chapterIdList;
    QString m_subjectName;
    QString m_subjectId;
};
