/*
 * Lets the user pick an entity to upload to the remote site and runs the transfer through
 * clsSiteSync. Grid entities list their rows in m_grid with a tick column. Questions and
 * flashcards leave the grid empty and pick chapters through the board, class and subject combos
 * driven by a CourseChain. lblUpload_Click routes on that emptiness, with UploadBusy set and the
 * choices disabled for the whole run. runEngine resets m_lastRun and snapshots the exception image
 * list, and showSuccess or showEngineError read the summary afterwards. m_suppressGridEvents lets
 * code change ticks and selections without running their handlers.
 */
#include "upload/frmUploadData.h"

#include "controls/WindowKit.h"
#include "core/Alert.h"
#include "core/Connections.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/Settings.h"
#include "core/SystemInfo.h"
#include "forms/CourseChain.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "questions/Preview.h"
#include "questions/frmQuestionPreview.h"
#include "upload/CaptionButton.h"
#include "upload/ExceptionImageStore.h"
#include "upload/UploadListQueries.h"
#include "upload/clsFTP.h"
#include "upload/clsSiteSync.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <limits>

using namespace modMainModule;
using platform::twRect;
using upload::UploadListQueries;
using windowkit::makeLabel;

namespace {

// These are the tick cell texts, drawn in Wingdings by SetCheckCell. Every handler compares a cell
// with kTicked, so any other text counts as not ticked.
const QString kTicked = QStringLiteral("\u00fe");
const QString kNotTicked = QStringLiteral("p");
const QString kCheckLocation = QStringLiteral("frmUploadData - Upload");
const QString kDataUpload = QStringLiteral("Data Upload");
const QString kCrLf = QStringLiteral("\r\n");

struct GridHeader
{
    const char* id;
    const char* name;
    bool chapterNumber;
};
// The headers are indexed by the entity number passed to DefineGrid. chapterNumber adds a fourth,
// zero-width column titled "Chapter No.".
const GridHeader kHeaders[] = { { "BoardID", "Board Name", false }, { "ClassID", "Class Name", false },
    { "SubjectID", "Subject Name", false }, { "ChapterID", "Chapter Name", true }, { "TopicID", "Topic", true },
    { "QuestionID", "Question Text", false }, { "CustomTestID", "CustomTestName", false },
    { "QuestionTypeID", "Question Types", false }, { "FlashCardID", "Flash Text", false } };

// An id list the strict parse refuses stands for no ids at all.
QList<qint64> listIds(const QString& text)
{
    return core::parseIdsStrict(text).value_or(QList<qint64>());
}

// A check message of the Upload command: the alert's caption names the window and the handler.
void checkMessage(const QString& text)
{
    ShowAlert(kCheckLocation, -1, text, 0, QString());
}

} // namespace

frmUploadData::frmUploadData(QWidget* parent)
    : ReviewWindow(QStringLiteral("frmUploadData"), QStringLiteral("Upload Data"), QStringLiteral("Export"), parent)
{
    setGeometry(twRect(60, 250, 11805, 8895));
    // The upload database stays open for the window's whole life. The list queries, the file
    // sender's exception store and showSuccess's before-and-after comparison all use it.
    m_db = ExceptionImageStore::openUploadDatabase();
    m_store = std::make_unique<UploadListQueries>(*m_db, UserRights::subjectLimit());
    m_files.setExceptionDatabase(m_db.get());
    // Status texts from the file sender go to the transfer line under the grid.
    m_files.setStatusCallback([this](const QString& text) { showTransferText(text); });
    buildControls();
    // Form_Load needs the controls, so it runs last.
    Form_Load();
}

frmUploadData::~frmUploadData()
{
    // Form_Load sets ChildFormOpen; it is cleared here and in CloseForm.
    ChildFormOpen = false;
}

upload::UploadListQueries& frmUploadData::store()
{
    return *m_store;
}

// ---------------------------------------------------------------------------------------------------
// Controls

void frmUploadData::buildControls()
{
    m_lblNote = makeLabel(this, QStringLiteral("lblNote"), QString(), twRect(120, 480, 11400, 600));
    m_lblNote->setWordWrap(true);

    m_fraEntity = new QGroupBox(QStringLiteral(" Select Entity"), this);
    m_fraEntity->setObjectName(QStringLiteral("fraEntity"));
    m_fraEntity->setGeometry(twRect(120, 1100, 11500, 700));
    auto* entityRow = new QHBoxLayout(m_fraEntity);
    entityRow->setContentsMargins(8, 2, 8, 2);
    // There is one radio per entity. The index given to optEntity_Click is the entity number that
    // kHeaders, the tables array and EntityCaption all use.
    for (int i = 0; i < upload::EntityCount; ++i) {
        m_optEntity[i] = new QRadioButton(upload::EntityCaption(i), m_fraEntity);
        m_optEntity[i]->setObjectName(QStringLiteral("optEntity_%1").arg(i));
        entityRow->addWidget(m_optEntity[i]);
        connect(m_optEntity[i], &QRadioButton::clicked, this, [this, i] { optEntity_Click(i); });
    }

    m_chkSelectAllRecords = new QCheckBox(QStringLiteral("Select All Records"), this);
    m_chkSelectAllRecords->setObjectName(QStringLiteral("chkSelectAllRecords"));
    m_chkSelectAllRecords->setGeometry(twRect(195, 1890, 2400, 285));
    connect(m_chkSelectAllRecords, &QCheckBox::toggled, this, &frmUploadData::chkSelectAllRecords_Click);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("msfgEntity"));
    m_grid->setGeometry(twRect(50, 2505, 6600, 5400));
    connect(m_grid, &FlexGrid::Click, this, &frmUploadData::msfgEntity_Click);
    connect(m_grid, &FlexGrid::DblClick, this, &frmUploadData::msfgEntity_DblClick);
    // The filter goes on the grid and on every child it already has, because a right-button press
    // may land on a child. eventFilter uses it to mark the click that follows.
    m_grid->installEventFilter(this);
    for (QWidget* child : m_grid->findChildren<QWidget*>())
        child->installEventFilter(this);

    m_fraCondition = new QGroupBox(QStringLiteral(" Upload "), this);
    m_fraCondition->setObjectName(QStringLiteral("fraUploadCondition"));
    m_fraCondition->setGeometry(twRect(6840, 4179, 4700, 1500));
    const char* conditions[] = { "Modified data", "All data" };
    for (int i = 0; i < 2; ++i) {
        m_optUploadCondition[i] = new QRadioButton(QLatin1String(conditions[i]), m_fraCondition);
        m_optUploadCondition[i]->setObjectName(QStringLiteral("optUploadCondition_%1").arg(i));
        m_optUploadCondition[i]->setGeometry(twRect(240, 300 + i * 360, 2400, 285));
        connect(m_optUploadCondition[i], &QRadioButton::clicked, this, [this, i] { optUploadCondition_Click(i); });
    }
    // "All data" starts chosen, so modifiedOnly() stays false until the user picks "Modified
    // data".
    m_optUploadCondition[1]->setChecked(true);
    m_chkUploadImages = new QCheckBox(QStringLiteral("Upload Images"), m_fraCondition);
    m_chkUploadImages->setObjectName(QStringLiteral("chkUploadImages"));
    m_chkUploadImages->setGeometry(twRect(240, 1020, 2400, 285));
    m_chkUploadImages->setChecked(true);
    connect(m_chkUploadImages, &QCheckBox::clicked, this, &frmUploadData::chkUploadImages_Click);

    m_fraImagesOnly = new QGroupBox(QStringLiteral("Upload Images Only"), this);
    m_fraImagesOnly->setObjectName(QStringLiteral("fraUploadImagesOnly"));
    m_fraImagesOnly->setGeometry(twRect(6840, 5800, 4700, 1100));
    m_chkUploadOnlyImg = new QCheckBox(QStringLiteral("Upload Images Only "), m_fraImagesOnly);
    m_chkUploadOnlyImg->setObjectName(QStringLiteral("chkuploadonlyimg"));
    m_chkUploadOnlyImg->setGeometry(twRect(240, 300, 2400, 285));
    connect(m_chkUploadOnlyImg, &QCheckBox::clicked, this, &frmUploadData::chkuploadonlyimg_Click);
    m_lblclrimg = windowkit::pictureButton(m_fraImagesOnly, QStringLiteral("lblclrimg"),
        QStringLiteral("  Clear Images"), twRect(2880, 300, 1560, 330), upload::captionButtonLook());
    connect(m_lblclrimg, &platform::ClickableImage::clicked, this, &frmUploadData::lblclrimg_Click);
    m_lblpath = makeLabel(m_fraImagesOnly, QStringLiteral("lblpath"), QString(), twRect(240, 700, 4300, 285));
    // The path line appears only once images-only is ticked.
    m_lblpath->hide();

    buildCourseControls();

    makeLabel(
        this, QStringLiteral("lblStartTimeCaption"), QStringLiteral("Start Time :"), twRect(6840, 7000, 1300, 255));
    m_lblStartTime
        = makeLabel(this, QStringLiteral("lblStartTime"), QStringLiteral("0"), twRect(8200, 7000, 1200, 255));
    makeLabel(
        this, QStringLiteral("lblTimespentCaption"), QStringLiteral("Time spent :"), twRect(6840, 7300, 1300, 255));
    m_lblTimespent
        = makeLabel(this, QStringLiteral("lblTimespent"), QStringLiteral("0"), twRect(8200, 7300, 1200, 255));
    m_lblQuetransfer = makeLabel(this, QStringLiteral("lblQuetransfer"), QString(), twRect(120, 7950, 11400, 255));

    m_frame1 = new QGroupBox(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(twRect(120, 8200, 8400, 600));
    m_progress = new QProgressBar(m_frame1);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setGeometry(twRect(120, 260, 8160, 255));
    m_progress->setTextVisible(false);

    m_lblUpload = windowkit::pictureButton(this, QStringLiteral("lblUpload"), QStringLiteral("Upload"),
        twRect(8700, 8300, 1400, 330), upload::captionButtonLook());
    m_lblRefresh = windowkit::pictureButton(this, QStringLiteral("lblRefresh"), QStringLiteral("Refresh"),
        twRect(10200, 8300, 1400, 330), upload::captionButtonLook());
    m_lblException = windowkit::pictureButton(this, QStringLiteral("lblException"), QStringLiteral("Disconnect"),
        twRect(10200, 7700, 1400, 330), upload::captionButtonLook());
    if (ShowToolTips == 1) {
        m_lblUpload->setToolTip(QStringLiteral("Upload data"));
        m_lblRefresh->setToolTip(QStringLiteral("Upload data"));
        m_lblException->setToolTip(
            QStringLiteral("Click here to upload images which have been not uploaded due to bad connection."));
    }
    // The disconnect command starts hidden, and gridLayout keeps it hidden.
    setCommandVisible(m_lblException, false);
    connect(m_lblUpload, &platform::ClickableImage::clicked, this, &frmUploadData::lblUpload_Click);
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1_Timer grows the interval from this starting value.
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, &frmUploadData::Timer1_Timer);
    connect(m_lblRefresh, &platform::ClickableImage::clicked, this, &frmUploadData::lblRefresh_Click);
    connect(m_lblException, &platform::ClickableImage::clicked, this, &frmUploadData::lblException_Click);
}

void frmUploadData::buildCourseControls()
{
    // Each row builds a caption label and its combo at the same top. Both go into m_courseWidgets,
    // which the two layouts show or hide together.
    const struct
    {
        const char* label;
        const char* caption;
        TwoColumnCombo** combo;
        const char* name;
        int top;
    } combos[] = { { "lblBoard", "Select Board :", &m_cboBoard, "cboBoard", 1900 },
        { "lblClass", "Select Class :", &m_cboClass, "cboClass", 2300 },
        { "lblSubject", "Select Subject :", &m_cboSubject, "cboSubject", 2700 } };
    for (const auto& c : combos) {
        m_courseWidgets << makeLabel(
            this, QLatin1String(c.label), QLatin1String(c.caption), twRect(195, c.top, 1500, 285));
        *c.combo = new TwoColumnCombo(this);
        (*c.combo)->setObjectName(QLatin1String(c.name));
        (*c.combo)->setGeometry(twRect(1800, c.top, 4800, 315));
        m_courseWidgets << *c.combo;
    }
    m_courseWidgets << makeLabel(
        this, QStringLiteral("lblChapters"), QStringLiteral("Select Chapters :"), twRect(195, 3120, 1500, 285));
    m_lstChapters = new TwoColumnList(this);
    m_lstChapters->setObjectName(QStringLiteral("lstChapters"));
    m_lstChapters->setMultiSelect(1);
    m_lstChapters->setGeometry(twRect(1800, 3120, 4800, 3000));
    focusOnHover(m_lstChapters);
    m_chkSelectAll = new QCheckBox(QStringLiteral("Select All"), this);
    m_chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    m_chkSelectAll->setGeometry(twRect(1800, 6200, 1800, 285));
    m_courseWidgets << m_lstChapters << m_chkSelectAll;

    // Never shown: no topic is ever chosen, and the box only deselects the chapters.
    m_lstTopics = new TwoColumnList(this);
    m_lstTopics->setObjectName(QStringLiteral("lstTopics"));
    m_lstTopics->setMultiSelect(1);
    m_lstTopics->hide();
    m_chkUncheck = new QCheckBox(QStringLiteral("Uncheck"), this);
    m_chkUncheck->setObjectName(QStringLiteral("chkuncheck"));
    m_chkUncheck->hide();

    m_label5
        = makeLabel(this, QStringLiteral("Label5"), QStringLiteral("Total Question"), twRect(195, 6600, 3000, 255));
    m_label6 = makeLabel(
        this, QStringLiteral("Label6"), QStringLiteral("Question Uploaded on Server"), twRect(195, 6900, 3000, 255));
    m_label9 = makeLabel(this, QStringLiteral("Label9"), QStringLiteral("Question not Uploaded on Server"),
        twRect(195, 7200, 3000, 255));
    m_lblTotalQue = makeLabel(this, QStringLiteral("lblTotalQue"), QStringLiteral("0"), twRect(3300, 6600, 1200, 255));
    m_lblUploaded
        = makeLabel(this, QStringLiteral("lbltotaluploaed"), QStringLiteral("0"), twRect(3300, 6900, 1200, 255));
    m_lblNotUploaded
        = makeLabel(this, QStringLiteral("lblquenotuploaed"), QStringLiteral("0"), twRect(3300, 7200, 1200, 255));
    m_courseWidgets << m_label5 << m_label6 << m_label9 << m_lblTotalQue << m_lblUploaded << m_lblNotUploaded;

    m_fraQuestion = new QGroupBox(this);
    m_fraQuestion->setObjectName(QStringLiteral("fraQuestion"));
    m_fraQuestion->setGeometry(twRect(6840, 1900, 4700, 1000));
    const char* approvals[] = { "Unapproved Questions", "Approved Questions" };
    for (int i = 0; i < 2; ++i) {
        m_optApproved[i] = new QRadioButton(QLatin1String(approvals[i]), m_fraQuestion);
        m_optApproved[i]->setObjectName(QStringLiteral("OptApprovedQuestions_%1").arg(i));
        m_optApproved[i]->setGeometry(twRect(240, 200 + i * 360, 3000, 285));
        connect(m_optApproved[i], &QRadioButton::clicked, this, [this, i] { OptApprovedQuestions_Click(i); });
    }
    m_optApproved[0]->setChecked(true);

    // The chain links board, class and subject. fillCourseLevel fills a level from the parent's
    // chosen id, and errors while filling show as an alert instead of propagating.
    m_chain = new CourseChain(this, { m_cboBoard, m_cboClass, m_cboSubject });
    m_chain->setFiller(
        [this](int level, TwoColumnCombo* list, qint64 parentId) { fillCourseLevel(level, list, parentId); });
    m_chain->setErrorHandler([](const QString&, const std::exception& e) {
        ShowAlert(QString(), -1, QString::fromUtf8(e.what()), 16, AppTitle);
    });
    connect(m_cboBoard, &TwoColumnCombo::Click, this, &frmUploadData::cboBoard_Click);
    connect(m_cboClass, &TwoColumnCombo::Click, this, &frmUploadData::cboClass_Click);
    connect(m_cboSubject, &TwoColumnCombo::Click, this, &frmUploadData::cboSubject_Click);
    connect(m_lstChapters, &TwoColumnList::Change, this, &frmUploadData::lstChapters_Change);
    connect(m_lstChapters, &TwoColumnList::Click, this, &frmUploadData::lstChapters_Click);
    connect(m_chkSelectAll, &QCheckBox::toggled, this, &frmUploadData::chkSelectAll_Click);
    // While events are suppressed this does nothing; otherwise it deselects every chapter.
    connect(m_chkUncheck, &QCheckBox::clicked, this, [this] {
        if (!m_suppressGridEvents)
            for (int i = 0; i < m_lstChapters->ListCount(); ++i)
                m_lstChapters->setSelected(i, false);
    });
}

void frmUploadData::fillCourseLevel(int level, TwoColumnCombo* list, qint64 parentId)
{
    // The list is cleared first, so a refill after a parent change never keeps rows of the old
    // parent.
    list->Clear();
    QList<upload::UploadListRow> rows;
    switch (level) {
    case CourseChain::Board:
        // Only the board level gets the extra "ALL" row at index 0, and it has no id.
        // cboBoard_Click and uploadChapters treat that row as no board.
        list->AddItem(QStringLiteral("ALL"));
        rows = store().boards();
        break;
    case CourseChain::Class:
        rows = store().classes(parentId);
        break;
    default:
        rows = store().subjects(parentId);
        break;
    }
    for (const upload::UploadListRow& row : rows)
        list->AddItem(row.name.trimmed(), row.id);
}

// ---------------------------------------------------------------------------------------------------
// Load, layouts and the entity choice

void frmUploadData::Form_Load()
{
    Cancelled = false;
    m_lblNote->setText(QStringLiteral("NOTE: Data will be uploaded from the database in your installation folder ")
        + platform::programFolder()
        + QStringLiteral("/db only. \r\nTo upload data from any other database, you need to import the data into "
                         "the database in your installation folder."));
    ChildFormOpen = true;
    // This fills the boards. When a real board follows "ALL", the first one is chosen; with ALL
    // and two boards, that is index 1.
    m_chain->load();
    if (m_cboBoard->ListCount() > 1)
        m_cboBoard->setListIndex(1);
    // Events flow from here on. The entity click below then builds the first layout and grid.
    m_suppressGridEvents = false;
    m_optEntity[0]->setChecked(true);
    optEntity_Click(0);
}

void frmUploadData::setCommandVisible(platform::ClickableImage* command, bool visible)
{
    // A command is its caption over the button picture (and the picture's roll-over twin).
    const QString stem = command->objectName().mid(3);
    // The stem drops the three-letter prefix, so "lblRefresh" gives "Refresh". "imgRefresh_0" then
    // follows the command's visibility, and the hover twin "imgRefresh_1" is always hidden here.
    for (int i = 0; i < 2; ++i)
        if (auto* picture = findChild<QWidget*>(QStringLiteral("img%1_%2").arg(stem).arg(i)))
            picture->setVisible(visible && i == 0);
    command->setVisible(visible);
}

void frmUploadData::gridLayout()
{
    // Grid entities hide the course controls, the question frame and both refresh and disconnect
    // commands.
    for (QWidget* w : m_courseWidgets)
        w->hide();
    m_fraQuestion->hide();
    setCommandVisible(m_lblRefresh, false);
    setCommandVisible(m_lblException, false);
    m_chkSelectAllRecords->show();
    m_grid->show();
    // The upload-condition frame moves up under the select-all box, into the space the approval
    // frame takes in the chapter layout.
    m_fraCondition->move(twRect(6840, 1700, 0, 0).topLeft());
}

void frmUploadData::chapterLayout(bool flashcards)
{
    // Select All is unticked quietly, so chkSelectAll_Click does not run and deselect the
    // chapters.
    setQuietly(m_chkSelectAll, false);
    m_chkSelectAllRecords->hide();
    m_grid->hide();
    for (QWidget* w : m_courseWidgets)
        w->show();
    setCommandVisible(m_lblRefresh, true);
    clearCounts();
    m_lblQuetransfer->clear();
    m_label5->setText(flashcards ? QStringLiteral("Total Flashcard") : QStringLiteral("Total Question"));
    m_label6->setText(
        flashcards ? QStringLiteral("Flashcard Uploaded on Server") : QStringLiteral("Question Uploaded on Server"));
    m_label9->setText(flashcards ? QStringLiteral("Flashcard not Uploaded on Server")
                                 : QStringLiteral("Question not Uploaded on Server"));
    // Flashcards have no approval choice, so the frame is shown only for questions.
    m_fraQuestion->setVisible(!flashcards);
    if (!flashcards)
        m_fraQuestion->raise();
    // In the chapter layout the condition frame moves back below the approval frame.
    m_fraCondition->move(twRect(6840, 4179, 0, 0).topLeft());
    m_cboClass->setFocus();
}

void frmUploadData::clearCounts()
{
    m_lblTotalQue->setText(QStringLiteral("0"));
    m_lblUploaded->setText(QStringLiteral("0"));
    m_lblNotUploaded->setText(QStringLiteral("0"));
}

void frmUploadData::clearChapterLists()
{
    m_lstChapters->Clear();
    m_lstTopics->Clear();
}

void frmUploadData::setQuietly(QCheckBox* box, bool ticked)
{
    // The earlier flag is restored rather than cleared, so a nested call inside a suppressed
    // section stays suppressed. While the flag is set, the select-all, chapter-change, grid-click
    // and uncheck handlers all return at once.
    const bool was = m_suppressGridEvents;
    m_suppressGridEvents = true;
    box->setChecked(ticked);
    m_suppressGridEvents = was;
}

void frmUploadData::optEntity_Click(int index)
{
    // This does nothing during a run or for an out-of-range entity number.
    if (UploadBusy || index < 0 || index >= upload::EntityCount)
        return;
    try {
        CurrentEntityIndex = index;
        m_optEntity[index]->setChecked(true);
        // Topics reload the course chain from the boards down, clear subject and chapters, and
        // then use the grid layout.
        if (index == upload::EntityTopics) {
            m_chain->load();
            if (m_cboBoard->ListCount() > 1)
                m_cboBoard->setListIndex(1);
            m_cboSubject->Clear();
            clearChapterLists();
            setQuietly(m_chkSelectAll, false);
            m_lblTotalQue->setText(QStringLiteral("0"));
            gridLayout();
        } else if (index == upload::EntityQuestions || index == upload::EntityFlashcards) {
            // Questions and flashcards switch to the chapter layout. FillEntityGrid below then
            // refills the chapter list and leaves the grid without data rows.
            chapterLayout(index == upload::EntityFlashcards);
        } else {
            // Every other entity deselects class and subject and uses the grid.
            m_cboClass->setListIndex(-1);
            m_cboSubject->setListIndex(-1);
            clearChapterLists();
            gridLayout();
        }
        FillEntityGrid(index);
    } catch (const std::exception& e) {
        reportHandlerError(QStringLiteral("optEntity_Click"), e);
    }
}

void frmUploadData::optUploadCondition_Click(int index)
{
    if (UploadBusy)
        return;
    m_optUploadCondition[index]->setChecked(true);
    // Changing the condition rebuilds the current entity's grid or chapter list, because the rows
    // offered depend on modified-only.
    optEntity_Click(CurrentEntityIndex);
}

void frmUploadData::OptApprovedQuestions_Click(int index)
{
    if (UploadBusy)
        return;
    m_optApproved[index]->setChecked(true);
    // With no subject chosen there is nothing to refill. The rebuilt list has no selection, so
    // Select All is unticked to match.
    if (chosenSubject() <= 0)
        return;
    setQuietly(m_chkSelectAll, false);
    try {
        FillChapterList(chosenSubject());
    } catch (const std::exception& e) {
        reportHandlerError(QStringLiteral("OptApprovedQuestions_Click"), e);
    }
}

bool frmUploadData::approvedChosen() const
{
    return m_optApproved[1]->isChecked();
}

bool frmUploadData::modifiedOnly() const
{
    return m_optUploadCondition[0]->isChecked();
}

qint64 frmUploadData::chosenSubject() const
{
    const int row = m_cboSubject->ListIndex();
    // 0 stands for no subject, and callers test for <= 0.
    return row < 0 ? 0 : m_cboSubject->ItemData(row);
}

// ---------------------------------------------------------------------------------------------------
// Course combos and the chapter list

void frmUploadData::cboBoard_Click()
{
    // Only the "ALL" row at index 0 clears class, subject, chapters and counts. Any other board
    // leaves the refill to the chain.
    if (m_cboBoard->ListIndex() <= 0 && m_cboBoard->Text() == QLatin1String("ALL")) {
        m_cboClass->Clear();
        m_cboSubject->Clear();
        clearChapterLists();
        clearCounts();
    }
}

void frmUploadData::cboClass_Click()
{
    // When no class row is chosen, everything below the class is cleared.
    if (m_cboClass->ListIndex() < 0) {
        m_cboSubject->Clear();
        clearChapterLists();
        clearCounts();
    }
}

void frmUploadData::cboSubject_Click()
{
    try {
        const qint64 subject = chosenSubject();
        if (subject > 0) {
            FillChapterList(subject);
        } else {
            clearChapterLists();
            clearCounts();
        }
        setQuietly(m_chkSelectAll, false);
        m_lblStartTime->setText(QStringLiteral("0"));
        m_lblTimespent->setText(QStringLiteral("0"));
        // The global follows the combo, so it is stored even when it is 0.
        LastSelectedSubjectID = subject;
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, QString::fromUtf8(e.what()), 16, AppTitle);
    }
}

QList<qint64> frmUploadData::selectedChapterIds() const
{
    QList<qint64> ids;
    for (int i = 0; i < m_lstChapters->ListCount(); ++i)
        if (m_lstChapters->Selected(i))
            ids << m_lstChapters->ItemData(i);
    return ids;
}

QList<qint64> frmUploadData::selectedTopicIds() const
{
    QList<qint64> ids;
    for (int i = 0; i < m_lstTopics->ListCount(); ++i)
        if (m_lstTopics->Selected(i))
            ids << m_lstTopics->ItemData(i);
    return ids;
}

void frmUploadData::lstChapters_Change()
{
    // This does nothing for an empty list or while suppressed, so chkSelectAll_Click and
    // setQuietly can change selections without a recount per row.
    if (m_lstChapters->ListCount() == 0 || m_suppressGridEvents)
        return;
    try {
        const QList<qint64> chapters = selectedChapterIds();
        // The total, not-uploaded and uploaded counts all use this one selection, kept as a comma
        // string for the count helpers.
        l_strChapterList = core::joinIds(chapters);
        m_lblTotalQue->setText(QString::number(store().totalCount(flashcardsChosen(), chapters, approvedChosen())));
        if (flashcardsChosen()) {
            FlashcardNotUploaded(l_strChapterList, QString());
            FlashcardUploaded(l_strChapterList, QString());
        } else {
            QuestionNotUploaded(l_strChapterList, QString());
            QuestionUploaded(l_strChapterList, QString());
        }
        // For example, 4 of 4 chapters selected ticks Select All, and 3 of 4 unticks it. This is
        // done quietly so the box does not reselect or deselect the rows.
        setQuietly(m_chkSelectAll, chapters.size() == m_lstChapters->ListCount());
    } catch (const std::exception& e) {
        reportHandlerError(QStringLiteral("lstChapters_Change"), e);
    }
}

void frmUploadData::lstChapters_Click()
{
    const QList<qint64> chapters = selectedChapterIds();
    // Topics follow the selected chapters only while some chapter is selected and a current row
    // exists. Otherwise the hidden topic list is emptied.
    if (!chapters.isEmpty() && m_lstChapters->ListIndex() >= 0)
        FillTopicList(core::joinIds(chapters));
    else
        m_lstTopics->Clear();
}

void frmUploadData::chkSelectAll_Click()
{
    if (m_suppressGridEvents || UploadBusy)
        return;
    const bool ticked = m_chkSelectAll->isChecked();
    // Ticking Select All with no chapters to select is undone at once.
    if (ticked && m_lstChapters->ListCount() == 0) {
        setQuietly(m_chkSelectAll, false);
        return;
    }
    // One count for the whole change, not one per row.
    m_suppressGridEvents = true;
    for (int i = 0; i < m_lstChapters->ListCount(); ++i)
        m_lstChapters->setSelected(i, ticked);
    m_suppressGridEvents = false;
    // A single recount runs once the loop is done.
    lstChapters_Change();
}

void frmUploadData::FillTopicList(const QString& chapterIds)
{
    m_lstTopics->Clear();
    // Chapter ids come from the comma string through the strict parse, and a string it refuses
    // counts as no chapters.
    for (const upload::UploadListRow& row : store().topics(listIds(chapterIds)))
        m_lstTopics->AddItem(row.name, row.id);
}

void frmUploadData::FillChapterList(qint64 subjectId)
{
    m_lstChapters->Clear();
    // The subject's chapter ids are recorded for every entity before the return below. Only
    // questions and flashcards fill the list.
    SubjectChapterIDList = core::joinIds(store().subjectChapterIds(subjectId));
    if (!questionsChosen() && !flashcardsChosen())
        return;
    if (modifiedOnly())
        GetRemoteMaxUpdateDate(QStringLiteral("cc_question"));
    // Modified-only offers just the chapters that hold rows; all data offers every chapter.
    const auto filter
        = modifiedOnly() ? UploadListQueries::ChapterFilter::HoldingRows : UploadListQueries::ChapterFilter::All;
    for (const upload::ChapterItem& item :
        store().chapterItems(flashcardsChosen(), subjectId, filter, approvedChosen()))
        m_lstChapters->AddItem(item.text, item.id);
}

// ---------------------------------------------------------------------------------------------------
// The grid

void frmUploadData::DefineGrid(int entity)
{
    const GridHeader& h = kHeaders[entity];
    // The grid is reset to a header row and one empty row with redraw off. Column 0 holds the id
    // at zero width, column 1 the tick and column 2 the name. For chapters and topics, column 3 is
    // added at zero width.
    m_grid->setRedraw(false);
    m_grid->Clear();
    m_grid->setRows(2);
    m_grid->setCols(h.chapterNumber ? 4 : 3);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    m_grid->setTextMatrix(0, 0, QLatin1String(h.id));
    m_grid->setTextMatrix(0, 1, QString());
    m_grid->setTextMatrix(0, 2, QLatin1String(h.name));
    m_grid->setColWidth(0, 0);
    m_grid->setColWidth(1, 750);
    m_grid->setColWidth(2, 5000);
    if (h.chapterNumber) {
        m_grid->setTextMatrix(0, 3, QStringLiteral("Chapter No."));
        m_grid->setColWidth(3, 0);
    }
    m_grid->setRowHeightMin(315);
    m_grid->setBackColor(16579836L);
    m_grid->setBackColorBkg(16579836L);
    m_grid->setBackColorFixed(15000804L);
    m_grid->setGridColor(14804452L);
    m_grid->setSelectionMode(FlexGrid::flexSelectionFree);
    m_grid->setAllowUserResizing(FlexGrid::flexResizeBoth);
    FormatGridHeaderGreen(m_grid);
    m_grid->setRedraw(true);
}

void frmUploadData::SetCheckCell(int col, int row, bool notTicked)
{
    // The third argument picks the unticked text when true.
    m_grid->setTextMatrix(row, col, notTicked ? kNotTicked : kTicked);
    const int oldRow = m_grid->Row();
    const int oldCol = m_grid->Col();
    // Cell font and alignment setters act on the current cell, so the cursor moves to the target
    // and then back. The caller's Row and Col are unchanged afterwards.
    m_grid->setRow(row);
    m_grid->setCol(col);
    m_grid->setCellFontName(QStringLiteral("Wingdings"));
    m_grid->setCellFontSize(14);
    m_grid->setCellAlignment(4);
    m_grid->setRow(oldRow);
    m_grid->setCol(oldCol);
}

void frmUploadData::FillEntityGrid(int entity)
{
    DefineGrid(entity);
    // SubjectChapterIDList is kept current for whatever subject is chosen, before any entity
    // branch runs.
    if (chosenSubject() > 0)
        SubjectChapterIDList = core::joinIds(store().subjectChapterIds(chosenSubject()));
    // Questions and flashcards fill the chapter list instead. The grid keeps only its empty row,
    // which IsGridEmpty reports and lblUpload_Click uses to choose uploadChapters.
    if (entity == upload::EntityQuestions || entity == upload::EntityFlashcards) {
        m_lstChapters->Clear();
        if (modifiedOnly())
            GetRemoteMaxUpdateDate(QStringLiteral("cc_question"));
        else if (m_cboBoard->ListIndex() < 0)
            return;
        if (chosenSubject() <= 0)
            return;
        // Modified-only lists chapters holding changed rows; all data lists chapters holding any
        // rows.
        const auto filter = modifiedOnly() ? UploadListQueries::ChapterFilter::HoldingChangedRows
                                           : UploadListQueries::ChapterFilter::HoldingRows;
        for (const upload::ChapterItem& item :
            store().chapterItems(entity == upload::EntityFlashcards, chosenSubject(), filter, approvedChosen()))
            m_lstChapters->AddItem(item.text, item.id);
        return;
    }
    // Table names are indexed by entity number. They are used only to ask the remote site for its
    // latest date in modified-only grids.
    static const char* tables[]
        = { "cc_board", "cc_class", "cc_subject", "cc_chapter", "cc_topic", "", "t_customtest", "cc_questiontype" };
    if (modifiedOnly())
        GetRemoteMaxUpdateDate(QLatin1String(tables[entity]));
    QList<upload::UploadListRow> rows;
    try {
        rows = store().gridRows(entity, modifiedOnly());
    } catch (const std::exception& e) {
        if (entity != upload::EntityCustomTest)
            throw;
        dialogs::plainMessage(QString::fromUtf8(e.what()), 0, AppTitle);
        return;
    }
    m_grid->setRedraw(false);
    int row = 1;
    // Each record fills the current last row and adds a new empty one, so the grid always ends
    // with a blank row. Three records leave Rows at 5, with rows 1 to 3 filled. Every row starts
    // ticked.
    for (const upload::UploadListRow& r : rows) {
        m_grid->setTextMatrix(row, 0, QString::number(r.id));
        SetCheckCell(1, row, false);
        m_grid->setTextMatrix(row, 2, r.name);
        m_grid->setRow(row);
        m_grid->setRows(m_grid->Rows() + 1);
        ++row;
    }
    m_grid->setRedraw(true);
    // All rows start ticked, so Select All Records is ticked to match. It is set quietly so its
    // handler's loop does not run.
    setQuietly(m_chkSelectAllRecords, true);
}

bool frmUploadData::IsGridEmpty() const
{
    // The grid is empty when it has the header plus only the blank row, with no id in row 1.
    return m_grid->Rows() == 2 && m_grid->TextMatrix(1, 0).trimmed().isEmpty();
}

void frmUploadData::msfgEntity_Click()
{
    // A right-button press on the grid marked this click, which is consumed without toggling
    // anything.
    if (m_rightClickPending) {
        m_rightClickPending = false;
        return;
    }
    if (m_suppressGridEvents || UploadBusy)
        return;
    const int row = m_grid->Row();
    // Only the tick column of a data row counts. The trailing blank row has no tick text and is
    // skipped.
    if (m_grid->Col() != 1 || row < 1 || m_grid->TextMatrix(row, 1).isEmpty())
        return;
    // Passing the current ticked state as notTicked toggles the cell.
    SetCheckCell(1, row, m_grid->TextMatrix(row, 1) == kTicked);
    int ticked = 0;
    for (int r = 1; r < m_grid->Rows(); ++r)
        if (m_grid->TextMatrix(r, 1) == kTicked)
            ++ticked;
    // For example, five rows (header, three records, blank) with all three ticked give 5 == 3 + 2,
    // so Select All Records is ticked.
    setQuietly(m_chkSelectAllRecords, m_grid->Rows() == ticked + 2);
}

void frmUploadData::chkSelectAllRecords_Click()
{
    if (m_suppressGridEvents || UploadBusy)
        return;
    const bool ticked = m_chkSelectAllRecords->isChecked();
    // Rows without a positive id, such as the trailing blank row, keep their empty cell.
    for (int r = 1; r < m_grid->Rows(); ++r)
        if (m_grid->TextMatrix(r, 0).toLongLong() > 0)
            SetCheckCell(1, r, !ticked);
}

bool frmUploadData::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        auto* w = qobject_cast<QWidget*>(watched);
        // The flag only records the press, and msfgEntity_Click clears it on the next click. The
        // event still goes on to the base filter.
        if (w && (w == m_grid || m_grid->isAncestorOf(w)))
            m_rightClickPending = true;
    }
    return ReviewWindow::eventFilter(watched, event);
}

QString frmUploadData::GetSelectedIDList()
{
    return core::joinIds(selectedIds());
}

QList<qint64> frmUploadData::selectedIds()
{
    QList<qint64> ids;
    // When the grid has rows, the ticked rows' ids are the selection. With an empty grid,
    // questions and flashcards ask the store for the ids waiting in the selected chapters:
    // questions by approval, flashcards by modified-only. Any other entity with an empty grid
    // gives no ids.
    if (!IsGridEmpty()) {
        for (int r = 1; r < m_grid->Rows(); ++r)
            if (m_grid->TextMatrix(r, 0).toLongLong() > 0 && m_grid->TextMatrix(r, 1) == kTicked)
                ids << m_grid->TextMatrix(r, 0).toLongLong();
    } else if (questionsChosen()) {
        ids = store().questionIdsToSend(selectedChapterIds(), approvedChosen());
    } else if (flashcardsChosen()) {
        ids = store().flashcardIdsToSend(selectedChapterIds(), modifiedOnly());
    }
    return ids;
}

// ---------------------------------------------------------------------------------------------------
// Counts and re-queuing

void frmUploadData::QuestionNotUploaded(const QString& strchplist, const QString& strTopiclist)
{
    // The label is reset first, so an empty or unparsable chapter list shows 0 waiting.
    m_lblNotUploaded->setText(QStringLiteral("0"));
    const QList<qint64> chapters = listIds(strchplist);
    if (chapters.isEmpty())
        return;
    m_lblNotUploaded->setText(
        QString::number(store().waitingCount(false, chapters, listIds(strTopiclist), approvedChosen())));
}

void frmUploadData::QuestionUploaded(const QString& strchplist, const QString& strTopiclist)
{
    const QList<qint64> chapters = listIds(strchplist);
    // An empty chapter list leaves the uploaded count as it was.
    if (chapters.isEmpty())
        return;
    m_lblUploaded->setText(
        QString::number(store().uploadedCount(false, chapters, listIds(strTopiclist), approvedChosen())));
}

void frmUploadData::FlashcardNotUploaded(const QString& strchplist, const QString&)
{
    // Flashcards ignore both topics and approval.
    m_lblNotUploaded->setText(QString::number(store().waitingCount(true, listIds(strchplist), {}, false)));
}

void frmUploadData::FlashcardUploaded(const QString& strchplist, const QString&)
{
    m_lblUploaded->setText(QString::number(store().uploadedCount(true, listIds(strchplist), {}, false)));
}

void frmUploadData::AddUploadText(const QString& strchplist, const QString& strTopiclist, const QString& notUpload,
    const QString& uploaddone, const QString& uploadstatus)
{
    if (!questionsChosen() && !flashcardsChosen())
        return;
    Q_UNUSED(notUpload) // the screen queues with "upload" only
    try {
        // The "blank" status requeues only rows never marked. Otherwise a non-empty uploaded-id
        // list requeues everything except those ids, and with neither, every row of the selection
        // is queued again. uploadChapters passes both empty, so everything is queued.
        auto which = UploadListQueries::Requeue::All;
        if (uploadstatus == QLatin1String("blank"))
            which = UploadListQueries::Requeue::NeverMarked;
        else if (!uploaddone.isEmpty())
            which = UploadListQueries::Requeue::AllNotIn;
        store().requeue(
            flashcardsChosen(), listIds(strchplist), listIds(strTopiclist), approvedChosen(), which, uploaddone);
    } catch (const std::exception& e) {
        // A requeue failure is shown but does not stop the caller, which goes on to run the
        // engine.
        dialogs::plainMessage(QString::fromUtf8(e.what()), 0, AppTitle);
    }
}

void frmUploadData::lblRefresh_Click()
{
    if (UploadBusy)
        return;
    try {
        // Counts are always recomputed from the current selections, not from the strings stored by
        // the last upload.
        l_strChapterList = core::joinIds(selectedChapterIds());
        l_strTopicList = core::joinIds(selectedTopicIds());
        if (questionsChosen()) {
            QuestionNotUploaded(l_strChapterList, l_strTopicList);
            QuestionUploaded(l_strChapterList, l_strTopicList);
        } else if (flashcardsChosen()) {
            FlashcardNotUploaded(l_strChapterList, l_strTopicList);
            FlashcardUploaded(l_strChapterList, l_strTopicList);
        }
    } catch (const std::exception& e) {
        reportHandlerError(QStringLiteral("lblRefresh_Click"), e);
    }
}

// ---------------------------------------------------------------------------------------------------
// Pictures

QString frmUploadData::UploadStagingFolder()
{
    // The staging folder sits under the same program folder that the note at the top names.
    return platform::programFolder() + QStringLiteral("/db/uploadimages");
}

void frmUploadData::chkUploadImages_Click()
{
    // Ticking needs no question; only unticking asks for confirmation.
    if (m_chkUploadImages->isChecked())
        return;
    const QString question = QStringLiteral("WARNING: You have unchecked the \"Upload Images\"checkbox. The "
                                            "questions will be uploaded, but the images WILL NOT be uploaded. Are you "
                                            "sure you want to upload the questions without the images ? ");
    // Unless the dialog returns 6, the box is ticked again.
    if (dialogs::plainMessage(question, 4, AppTitle) != 6)
        m_chkUploadImages->setChecked(true);
}

void frmUploadData::chkuploadonlyimg_Click()
{
    if (m_chkUploadOnlyImg->isChecked()) {
        m_lblpath->setText(QStringLiteral("Upload Images in ") + UploadStagingFolder());
        m_lblpath->show();
    } else {
        m_lblpath->clear();
    }
}

void frmUploadData::lblclrimg_Click()
{
    if (UploadBusy)
        return;
    if (ShowAlert(QString(), -1, QStringLiteral("Do you want to clear Images from ") + UploadStagingFolder(), 68,
            QStringLiteral("Upload"))
        != 6)
        return;
    QDir folder(UploadStagingFolder());
    // The folder is removed together with its contents. A folder that does not exist gives no
    // message.
    if (folder.exists() && !folder.removeRecursively())
        ShowAlert(QString(), -1,
            QStringLiteral("Some images could not be cleared from ") + UploadStagingFolder() + QStringLiteral("."), 48,
            QStringLiteral("Upload"));
}

QString frmUploadData::FTPCopyFile(
    const QString& strSourcePath, const QString& strDestPath, const QString& sFileName, const QString& sDestFileName)
{
    return m_files.FTPCopyFile(strSourcePath, strDestPath, sFileName, sDestFileName);
}

void frmUploadData::uploadStagedImages()
{
    const QDir folder(UploadStagingFolder());
    QStringList failed;
    // Files go in name order, and an empty return from the sender counts as not sent.
    // processEvents between files keeps the window drawn during a long run.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (FTPCopyFile(folder.path(), FtpImagePath, name, QString()).isEmpty())
            failed << name;
        QCoreApplication::processEvents();
    }
    if (failed.isEmpty()) {
        ShowAlert(kDataUpload, -1, QStringLiteral("Images uploaded successfully."), 64, kDataUpload);
        return;
    }
    // The files not sent are in the exception list, from where they can be sent again.
    ShowAlert(kDataUpload, -1,
        QStringLiteral("These images were not uploaded:") + kCrLf + NamedFiles(failed)
            + QStringLiteral("You can see images in Exception image list."),
        48, kDataUpload);
}

void frmUploadData::lblException_Click()
{
    try {
        if (dialogs::plainMessage(QStringLiteral("Do you want to abort connection?"), 36, QStringLiteral("Upload"))
            != 6)
            return;
        // A fresh client is created just for the disconnect call.
        upload::clsFTP ftp;
        ftp.Disconnect();
        ShowStatus(QStringLiteral("Disconnecting"));
    } catch (const std::exception& e) {
        dialogs::plainMessage(QString::fromUtf8(e.what()), 0, AppTitle);
    }
}

// ---------------------------------------------------------------------------------------------------
// Upload

void frmUploadData::ShowStatus(const QString& text)
{
    // The status text is the progress frame's title. It is repainted at once because the run holds
    // the event loop between calls that serve it.
    m_frame1->setTitle(text);
    m_frame1->repaint();
}

void frmUploadData::InitProgressFrame(int min, int max, const QString& text)
{
    ShowStatus(text);
    m_progress->setRange(min, max);
}

void frmUploadData::StepProgress(int value, const QString& text)
{
    // setProgressValue clamps the value, so callers may pass values outside the range.
    setProgressValue(value);
    showTransferText(text);
}

void frmUploadData::StepProgressFrame(int value, const QString& text)
{
    setProgressValue(value);
    ShowStatus(text);
}

void frmUploadData::setChoicesEnabled(bool enabled)
{
    // The window system is served during a run: the choices wait for its end.
    for (QWidget* w : QList<QWidget*> { m_fraEntity, m_fraCondition, m_fraQuestion, m_fraImagesOnly, m_grid,
             m_chkSelectAllRecords, m_lblUpload, m_lblRefresh })
        w->setEnabled(enabled);
    for (QWidget* w : m_courseWidgets)
        w->setEnabled(enabled);
}

void frmUploadData::lblUpload_Click()
{
    // This also guards against re-entry: the window system is served during a run, so a second
    // click can arrive while the first is still running.
    if (UploadBusy)
        return;
    UploadBusy = true;
    setChoicesEnabled(false);
    try {
        // Images-only takes precedence over any selection. Otherwise an empty grid means an upload
        // by chapters or topics, and a grid with rows means the ticked records.
        if (m_chkUploadOnlyImg->isChecked())
            uploadStagedImages();
        else if (IsGridEmpty())
            uploadChapters();
        else
            uploadGridRows();
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, QString::fromUtf8(e.what()), 16, AppTitle);
    }
    // The attempt is over whatever way it ended (also when the window hid itself).
    setChoicesEnabled(true);
    UploadBusy = false;
}

void frmUploadData::uploadChapters()
{
    // Questions and flashcards upload by chapter and topics by topic list. Any other entity with
    // an empty grid has nothing to send.
    if (flashcardsChosen() || questionsChosen()) {
        const bool flashcards = flashcardsChosen();
        // Checks run in screen order, so the message names the first choice not yet made. "ALL"
        // counts as no board.
        if (m_cboBoard->ListIndex() < 0 || m_cboBoard->Text() == QLatin1String("ALL"))
            return checkMessage(QStringLiteral("Please select Board."));
        if (m_cboClass->ListIndex() < 0)
            return checkMessage(QStringLiteral("Please select class."));
        if (m_cboSubject->ListIndex() < 0)
            return checkMessage(QStringLiteral("Please select subject."));
        // Only question runs read the images choice; a flashcard run leaves UploadImagesFlag as it
        // was.
        if (!flashcards)
            UploadImagesFlag = m_chkUploadImages->isChecked();
        l_strChapterList = core::joinIds(selectedChapterIds());
        if (l_strChapterList.isEmpty())
            return checkMessage(QStringLiteral("Please select the chapters"));
        l_strTopicList = flashcards ? QString() : core::joinIds(selectedTopicIds());
        // The counts are computed now, so the waiting label reflects exactly this selection before
        // it is tested.
        if (flashcards) {
            FlashcardNotUploaded(l_strChapterList, QString());
            FlashcardUploaded(l_strChapterList, QString());
        } else {
            QuestionNotUploaded(l_strChapterList, l_strTopicList);
            QuestionUploaded(l_strChapterList, l_strTopicList);
        }
        // If nothing is waiting and the user confirms, every row of the selection is queued again
        // so the run below has ids to send.
        if (m_lblNotUploaded->text() == QLatin1String("0")) {
            const QString question
                = (flashcards ? QStringLiteral("You have already uploaed all flashcards of selected chapters.")
                              : QStringLiteral("You have already uploaded all questions of selected chapters."))
                + kCrLf + QStringLiteral("Do you want to upload it again?");
            if (dialogs::plainMessage(question, 36, AppTitle) != 6)
                return;
            AddUploadText(l_strChapterList, flashcards ? QString() : l_strTopicList, QStringLiteral("upload"),
                QString(), QString());
        }
        // selectedIds reads the store after the requeue. The counts are refreshed after the run
        // whatever its result.
        const qint32 result = runEngine(upload::EntityCaption(CurrentEntityIndex), selectedIds());
        lblRefresh_Click();
        if (result == 0)
            showSuccess();
        else
            showEngineError(result);
        return;
    }
    if (CurrentEntityIndex == upload::EntityTopics) {
        const QList<qint64> topics = selectedTopicIds();
        if (topics.isEmpty())
            return checkMessage(QStringLiteral("Please select the Topics."));
        // Topics send the ids selected in the topic list, and only failures are reported here.
        const qint32 result = runEngine(QStringLiteral("Topics"), topics);
        if (result != 0)
            showEngineError(result);
        return;
    }
    ShowAlert(kCheckLocation, -1, QStringLiteral("No data to be uploaded."), 64, AppTitle);
}

void frmUploadData::uploadGridRows()
{
    ShowStatus(QStringLiteral("Uploading start..."));
    const qint32 result = runEngine(upload::EntityCaption(CurrentEntityIndex), selectedIds());
    if (result != 0)
        return showEngineError(result);
    showSuccess();
}

QString frmUploadData::NamedFiles(const QStringList& files)
{
    // For example, seven files give five lines followed by "... and 2 more.", each line ending in
    // CR LF.
    constexpr int kMostNamed = 5;
    QString text;
    for (int i = 0; i < files.size() && i < kMostNamed; ++i)
        text += files.at(i) + kCrLf;
    if (files.size() > kMostNamed)
        text += QStringLiteral("... and %1 more.").arg(files.size() - kMostNamed) + kCrLf;
    return text;
}

void frmUploadData::showSuccess()
{
    // A recorded sync error takes precedence over the summary.
    if (LastSyncErrorNumber >= 1) {
        ShowAlert(kDataUpload, LastSyncErrorNumber, QStringLiteral("Data was not uploaded completely."), 16, AppTitle);
        return;
    }
    // The files of this run that were not sent: those the exception list gained. Files an earlier
    // run left behind are not this run's.
    const upload::SyncRunSummary& summary = m_lastRun;
    QStringList failed;
    // Only paths absent from the snapshot taken in runEngine are named.
    if (summary.filesNotSent > 0)
        for (const QString& path : ExceptionImageStore(*m_db).list())
            if (!m_exceptionsBefore.contains(path))
                failed << path;
    const QString exceptionList = NamedFiles(failed) + QStringLiteral("You can see images in Exception image list.");

    // Rows held back are no success: they wait for the next upload. Nor are rows another user
    // deleted meanwhile: they were not sent at all.
    if (summary.heldBack > 0 || !summary.leftOut.isEmpty()) {
        // For example, 8 sent of 10 listed with 2 held back reads "8 of 10 records were uploaded,
        // 2 were held back ...". One held back uses "was".
        QString text = QStringLiteral("Data was not uploaded completely: %1 of %2 records were uploaded")
                           .arg(summary.sent)
                           .arg(summary.listed);
        if (summary.heldBack > 0)
            text += QStringLiteral(", %1 %2 held back because their files could not be sent.")
                        .arg(summary.heldBack)
                        .arg(summary.heldBack == 1 ? QStringLiteral("was") : QStringLiteral("were"));
        else
            text += QLatin1Char('.');
        if (!summary.leftOut.isEmpty())
            text += kCrLf + NamedFiles(summary.leftOut).chopped(kCrLf.size());
        if (summary.heldBack > 0) {
            if (!summary.heldBackReason.isEmpty())
                text += kCrLf + summary.heldBackReason;
            text += kCrLf + QStringLiteral("The next upload sends the records held back.");
        }
        if (summary.filesNotSent > 0)
            text += kCrLf + exceptionList;
        ShowAlert(kDataUpload, -1, text, 48, kDataUpload);
        return;
    }
    ShowAlert(kDataUpload, -1, QStringLiteral("Data uploaded successfully."), 64, kDataUpload);
    // Even a clean run reports, in a second message, any files that went to the exception list.
    if (summary.filesNotSent <= 0)
        return;
    dialogs::plainMessage(
        QStringLiteral("Some images were not uploaded due to bad connection.") + kCrLf + exceptionList, 0, AppTitle);
}

void frmUploadData::showEngineError(qint32 result)
{
    const int n = upload::SyncErrorIndex(result);
    // A positive index means the engine recorded its own text; otherwise the raw result number is
    // shown.
    const QString text = n > 0 ? m_lastRun.errorText : QStringLiteral("The upload stopped with error %1.").arg(result);
    // A question run shows its failure itself: the user is told once.
    if (!m_lastRun.failureShown)
        ShowAlert(kDataUpload, -1, text, 16, AppTitle);
    // Index 16 also hides the window and its MDI frame and sets Cancelled, as unloadSelf does.
    if (n == 16) {
        Cancelled = true;
        hide();
        if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
            sub->hide();
    }
}

qint32 frmUploadData::runEngine(const QString& entity, const QList<qint64>& ids)
{
    // Each run gets a new engine, replacing the previous one. Its paths and remote account come
    // from globals.
    m_sync = std::make_unique<upload::clsSiteSync>();
    m_sync->setSourcePath(QString());
    m_sync->DestinationImagePath = FtpImagePath;
    m_sync->DestinationMediaPath = FtpMediaPath;
    m_sync->DestMySqlUserID = MySqlUserID;
    m_sync->RemoteDSN = MySqlDSN;
    // Modified-only runs fetch only changed rows, and all-data runs fetch everything.
    m_sync->FetchAll = !modifiedOnly();
    m_sync->setFileSender(&m_files);
    m_sync->setView(this);
    connect(m_sync.get(), &upload::clsSiteSync::RecordUploaded, this, &frmUploadData::DBSync_RecordUploaded);
    // These are reset before the run, so showSuccess and showEngineError read only this run's
    // error and summary. runEnded fills m_lastRun again.
    LastSyncErrorNumber = 0;
    m_lastRun = upload::SyncRunSummary();
    // This is the exception list before the run; showSuccess names only the paths added after this
    // point.
    m_exceptionsBefore = ExceptionImageStore(*m_db).list();
    return m_sync->Entity2Transfer(entity, ids);
}

void frmUploadData::showTransferText(const QString& text)
{
    m_lblQuetransfer->setText(text);
    m_lblQuetransfer->repaint();
}

void frmUploadData::showFrameText(const QString& text)
{
    ShowStatus(text);
}

void frmUploadData::setProgressRange(int min, int max)
{
    m_progress->setRange(min, max);
}

void frmUploadData::setProgressValue(int value)
{
    // For example, a range of 0 to 50 and a value of 60 shows 50.
    m_progress->setValue(qBound(m_progress->minimum(), value, m_progress->maximum()));
}

void frmUploadData::showStartTime(const QString& text)
{
    m_lblStartTime->setText(text);
}

void frmUploadData::showTimeSpent(const QString& text)
{
    m_lblTimespent->setText(text);
}

void frmUploadData::serveWindow()
{
    // The engine's view calls this during a run to keep the window responsive, while UploadBusy
    // keeps the commands from starting a second run.
    QCoreApplication::processEvents();
}

void frmUploadData::runEnded(const upload::SyncRunSummary& summary)
{
    // The summary is stored for showSuccess and showEngineError.
    m_lastRun = summary;
}

void frmUploadData::DBSync_RecordUploaded(qint32 recordID)
{
    // The row holding the uploaded record's id is removed, so the grid shows what is still unsent.
    // Only the first matching row goes. Chapter runs have an empty grid and skip this.
    if (!IsGridEmpty()) {
        for (int r = 1; r < m_grid->Rows(); ++r) {
            if (m_grid->TextMatrix(r, 0).toLongLong() == recordID) {
                try {
                    m_grid->RemoveItem(r);
                } catch (const platform::Error& e) {
                    dialogs::plainMessage(QString::fromUtf8(e.what()), 0,
                        QStringLiteral("grid.RemoveItem-") + QString::number(e.number()));
                }
                break;
            }
        }
    }
    // The window system is served between rows; every command waits while UploadBusy is set.
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------------------------------
// Preview, the site's dates, and the members a selection dialog offers

void frmUploadData::msfgEntity_DblClick()
{
    if (IsGridEmpty())
        return;
    const int r = m_grid->Row();
    // Only data rows with an id are previewed; the header and the trailing blank row are ignored.
    if (r < 1 || r >= m_grid->Rows() || m_grid->TextMatrix(r, 0).trimmed().isEmpty())
        return;
    ShowPreview(m_grid->TextMatrix(r, 0).toLongLong(), upload::EntityCaption(CurrentEntityIndex));
}

void frmUploadData::ShowPreview(qint64 id, const QString& entityCaption)
{
    try {
        // Only Questions and Flashcards have a preview. Other captions and ids <= 0 return without
        // a message.
        const bool question = entityCaption == QLatin1String("Questions");
        if (id <= 0 || (!question && entityCaption != QLatin1String("Flashcards")))
            return;
        const UploadListQueries::PreviewTexts texts
            = question ? store().questionPreview(id) : store().flashcardPreview(id);
        if (question) {
            frmQuestionPreview::ShowQuestion(texts.text, texts.hint, texts.explanation, texts.answers);
            return;
        }
        // The flashcard preview reads its text from a one-row, one-column in-memory recordset. It
        // is placed in the shared PreviewRecordset for the modal dialog and released after the
        // dialog closes.
        auto rs = std::make_unique<db::Recordset>();
        rs->openInMemory({ QStringLiteral("FlashCardText") });
        rs->addRow({ texts.text });
        PreviewRecordset = std::move(rs);
        PreviewMode = kFlashCardPreview;
        frmQuestionPreview::ShowModal();
        PreviewRecordset.reset();
    } catch (const std::exception& e) {
        // The recordset is released on failure too, so a later preview never sees this one's
        // record.
        PreviewRecordset.reset();
        ShowAlert(QString(), -1, QString::fromUtf8(e.what()), 16, AppTitle);
    }
}

QDate frmUploadData::GetRemoteMaxUpdateDate(const QString& table)
{
    const QDate none(1900, 1, 1);
    try {
        // The remote connection is opened when none is open. A failed connect, an unparsable
        // answer or any exception all give the fallback date above.
        if (!RemoteConnection || !RemoteConnection->isOpen()) {
            if (ConnectRemoteDatabase() != 0)
                return none;
        }
        const QString text = store().latestUpdateDate(table);
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? date : none;
    } catch (const std::exception&) {
        return none;
    }
}

void frmUploadData::MakeRolloverEffect(const QString& name)
{
    const auto picture = [this](const char* objectName) { return findChild<QWidget*>(QLatin1String(objectName)); };
    const auto show = [&](const char* normal, const char* hover, bool hovered) {
        if (QWidget* n = picture(normal))
            n->setVisible(!hovered);
        if (QWidget* h = picture(hover))
            h->setVisible(hovered);
    };
    // A blank name restores both normal pictures. A name other than the two known ones leaves the
    // pictures as they are.
    if (name.trimmed().isEmpty()) {
        show("imgClose_0", "imgClose_1", false);
        show("imgUpload_0", "imgUpload_1", false);
    } else if (name == QLatin1String("imgClose")) {
        show("imgClose_0", "imgClose_1", true);
        HoveredButtonName = name;
    } else if (name == QLatin1String("lblUpload")) {
        show("imgUpload_0", "imgUpload_1", true);
        m_lblUpload->raise();
        HoveredButtonName = name;
    }
}

void frmUploadData::StartShow()
{
    m_optEntity[0]->setChecked(true);
    optEntity_Click(0);
}

void frmUploadData::Timer1_Timer()
{
    // Each tick lengthens the interval by 10. Starting from 100, the timer stops after 190 ticks,
    // when the interval reaches 2000.
    m_timer1->setInterval(m_timer1->interval() + 10);
    if (m_timer1->interval() >= 2000)
        m_timer1->stop();
}

void frmUploadData::setFormName(const QString& caption)
{
    lblFormCaption()->setText(caption);
}

int frmUploadData::TotalSelectedQuestionCount() const
{
    // The grid always ends with a blank row after the header and the records, so data rows number
    // Rows minus 2: 5 rows mean 3 records.
    return m_grid->Rows() - 2;
}

qint16 frmUploadData::TotalMarks() const
{
    int total = 0;
    // Positive whole numbers in column 3 are summed over every row; the header text converts to 0.
    // The total is capped at the largest qint16, so the cast cannot wrap.
    if (m_grid->Cols() > 3)
        for (int r = 0; r < m_grid->Rows(); ++r) {
            const int marks = m_grid->TextMatrix(r, 3).toInt();
            if (marks > 0)
                total = qMin(total + marks, int(std::numeric_limits<qint16>::max()));
        }
    return qint16(total);
}

// ---------------------------------------------------------------------------------------------------
// Showing and closing

bool frmUploadData::event(QEvent* e)
{
    // Each show or activation clears Cancelled, which unloadSelf or showEngineError may have set,
    // and names this window as the active one.
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) {
        Cancelled = false;
        ActiveFormTitle = QStringLiteral("Upload Data");
    }
    return ReviewWindow::event(e);
}

void frmUploadData::unloadSelf()
{
    // The close picture hides the window; it stays loaded with its lists and the settings dialog
    // behind it comes back.
    if (UploadBusy)
        return;
    Cancelled = true;
    hide();
    if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow"))
        sub->hide();
}

bool frmUploadData::CloseForm()
{
    // A close during a run is refused. Otherwise the unload is queued rather than done inside this
    // call.
    if (UploadBusy)
        return false;
    ChildFormOpen = false;
    Forms::unloadLater(objectName());
    return true;
}

void frmUploadData::reportHandlerError(const QString& procedure, const std::exception& e)
{
    reportError(procedure, e);
}
