/*
 * Lets the user choose chapters and topics of one subject in the database in use, then writes
 * their questions to a Word document, either laid out for proof reading or as a table for
 * importing, with an optional on-screen preview first. On load the window connects through the
 * shared connection, and the selection and output frames stay shown only when that opening
 * succeeds. The course chain then fills board, class and subject in turn; a subject lists its
 * chapters with question counts, and chosen chapters can list their topics. The lists and their
 * select-all boxes keep each other in step, with SyncingSelectAll held while the window sets a box
 * itself, so that the box's routine neither reselects nor clears rows. Preview and export build
 * HTML from the same choices and keep it in ExportHtml, while a RunEnd object holds ExportRunning
 * and puts the window back however the run ends.
 */
#include "export/frmExportData.h"

#include "controls/WindowKit.h"
#include "core/Alert.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/QuestionImages.h"
#include "core/SharedConnection.h"
#include "core/Texts.h"
#include "core/WindowChrome.h"
#include "core/clsFillCombo.h"
#include "core/modFileUtils.h"
#include "export/ExportTarget.h"
#include "export/RegularQuestionLayout.h"
#include "export/TabularExport.h"
#include "forms/CatalogueParts.h"
#include "forms/CourseChain.h"
#include "forms/CourseLists.h"
#include "forms/CourseQueries.h"
#include "papers/ExportHTMLToWord.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "richcontent/TextResources.h"
#include "selection/TestBuilderState.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace modMainModule;
using platform::twRect;

namespace {

// Title of the window and of its export alerts; Form_Activate also makes it the active form title
// that other alerts use.
const QString kCaption = QStringLiteral("Export to MS Word");
// Section under which GetMessageText looks up this window's message texts, such as
// "invalid_password" and "done".
const QString kSection = QStringLiteral("frmExportData");

// The font of the course lists, which show names in any script.
QFont listFont()
{
    return QFont(QStringLiteral("Arial Unicode MS"));
}

// Places a two-column list at the given twip rectangle and turns on its ticks, as used for both
// the chapter and topic lists.
TwoColumnList* addList(QWidget* parent, const QString& name, const QRect& place)
{
    auto* list = windowkit::placed<TwoColumnList>(parent, name, place);
    courselists::showTicks(list);
    return list;
}

// The ids of a list's selected rows that have one, in list order.
QList<qint64> selectedIds(const TwoColumnList* list)
{
    // A row whose id does not convert to a number is left out, so the list can hold fewer ids than
    // the list has selected rows.
    QList<qint64> ids;
    for (int i = 0; i < list->ListCount(); ++i) {
        qint64 id = 0;
        if (list->Selected(i) && platform::idToNumber(list->IdValue(i), id))
            ids.append(id);
    }
    return ids;
}

bool everyRowSelected(const TwoColumnList* list)
{
    // An empty list answers false, so the select-all boxes show unchecked when there is nothing to
    // select.
    if (list->ListCount() == 0)
        return false;
    for (int i = 0; i < list->ListCount(); ++i)
        if (!list->Selected(i))
            return false;
    return true;
}

// Selects the rows that match in one step, so that the list reports one change.
template <typename Matches> void selectRows(TwoColumnList* list, Matches matches)
{
    QItemSelection rows;
    for (int i = 0; i < list->ListCount(); ++i) {
        if (matches(i)) {
            const QModelIndex index = list->model()->index(i, 0);
            rows.select(index, index);
        }
    }
    // When no row matches, the selection is left untouched; otherwise the rows are added to any
    // already selected, not put in their place.
    if (!rows.isEmpty())
        list->selectionModel()->select(rows, QItemSelectionModel::Select);
}

// Focus is given only to a control that is enabled and visible, so filling a list while the frames
// are hidden takes no focus.
void focusWhenShown(QWidget* w)
{
    if (w->isEnabled() && w->isVisible())
        w->setFocus();
}

// Each row is shown as its name with its count in brackets, e.g. name "Algebra" with count 12
// gives "Algebra(12)"; when a total is given, every count is added to it.
void fillCounted(TwoColumnList* list, const QList<exportdata::CountedRow>& rows, qint32* total)
{
    for (const exportdata::CountedRow& row : rows) {
        if (total)
            *total += qint32(row.count);
        list->AddItem(row.name + QStringLiteral("(%1)").arg(row.count), row.id);
    }
}

} // namespace

// The window is built and then loaded at once, so constructing it may already open the connection
// and fill the board list.
frmExportData::frmExportData(QWidget* parent)
    : ReviewWindow(QStringLiteral("frmExportData"), kCaption, QStringLiteral("Export"), parent)
{
    // Rectangles are given in twips and converted by twRect, here and for every control of the
    // window.
    setProperty("Tag", QStringLiteral("Ms Word"));
    setFont(windowkit::verdana(9.75, false));
    setGeometry(twRect(60, 250, 11805, 8895));
    chrome::setSkinBackground(this, SkinImagePath + QStringLiteral("workingBK.jpg"));
    buildControls();
    Form_Load();
}

frmExportData::~frmExportData() = default;

// ---------------------------------------------------------------------------------------------------
// Controls

void frmExportData::buildControls()
{
    m_frame2 = new QGroupBox(QStringLiteral("Source Database file (*.mdb) from where you want to Export Data"), this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_frame2->setFont(windowkit::verdana(8.25, true));
    m_frame2->setGeometry(twRect(120, 600, 11640, 735));
    windowkit::makeLabel(
        m_frame2, QStringLiteral("Label3"), QStringLiteral("Database Path:"), twRect(90, 240, 1440, 255));
    m_lblPath = windowkit::makeLabel(
        m_frame2, QStringLiteral("lblPath"), QStringLiteral("Label9"), twRect(1560, 240, 8295, 495));
    m_lblPath->setFont(windowkit::verdana(8.25, false));
    m_lblPath->setWordWrap(true);
    // The window always takes the database in use: the controls for choosing another file stay hidden.
    m_txtAccessFile = new QLineEdit(m_frame2);
    m_txtAccessFile->setObjectName(QStringLiteral("txtAccessFile"));
    m_txtAccessFile->setEnabled(false);
    m_txtAccessFile->hide();
    windowkit::makeLabel(m_frame2, QStringLiteral("lblPassword"), QStringLiteral("Password:"), QRect())->hide();
    m_txtPassword = new QLineEdit(m_frame2);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtPassword->setMaxLength(50);
    m_txtPassword->hide();
    windowkit::makeLabel(m_frame2, QStringLiteral("lblConnectToDB"), QStringLiteral("Connect"), QRect())->hide();

    // The output frame lies under the selection frame, whose lists reach into its top.
    m_frame1 = new QFrame(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setFrameShape(QFrame::NoFrame);
    m_frame1->setGeometry(twRect(120, 3480, 11640, 5325));
    m_frame1->hide();
    m_fraSelection = new QFrame(this);
    m_fraSelection->setObjectName(QStringLiteral("fraSelection"));
    m_fraSelection->setGeometry(twRect(120, 1320, 11640, 2490));
    m_fraSelection->hide();
    // The captions of the choices and the output are in the small face, as the frame captions are.
    m_fraSelection->setFont(windowkit::verdana(8.25, false));
    m_frame1->setFont(windowkit::verdana(8.25, false));
    buildSelection();
    buildOutput();

    // Mouse tracking and this filter let moves over the three frames reach eventFilter, which
    // restores every image button's normal look.
    for (QWidget* w :
        { static_cast<QWidget*>(m_frame2), static_cast<QWidget*>(m_fraSelection), static_cast<QWidget*>(m_frame1) }) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

void frmExportData::buildSelection()
{
    // The selection frame holds the course combos, the question type, the chapter and topic lists,
    // the approval choice and the Clear and Preview buttons.
    QWidget* f = m_fraSelection;
    windowkit::makeLabel(f, QStringLiteral("Label6"), QStringLiteral("Board:"), twRect(105, 120, 960, 315));
    m_cboBoard = catalogue::combo(f, QStringLiteral("cboBoard"), twRect(1080, 120, 2895, 315));
    windowkit::makeLabel(f, QStringLiteral("Label7"), QStringLiteral("Class:"), twRect(4080, 120, 700, 315));
    m_cboClass = catalogue::combo(f, QStringLiteral("cboClass"), twRect(4800, 120, 2895, 315));
    windowkit::makeLabel(f, QStringLiteral("Label8"), QStringLiteral("Subjects:"), twRect(7800, 120, 840, 315));
    m_cboSubjects = catalogue::combo(f, QStringLiteral("cboSubjects"), twRect(8640, 120, 2895, 315));

    m_isQtypeForAll = windowkit::placed<QCheckBox>(f, QStringLiteral("IsQtypeforallcheck"),
        twRect(1080, 480, 6000, 315), QStringLiteral("Include question type when exported to Tabular format"));
    m_isQtypeForAll->setFont(windowkit::verdana(8.25, true));
    windowkit::makeLabel(f, QStringLiteral("Label4"), QStringLiteral("Question Type :"), twRect(7200, 600, 1440, 315));
    m_cboQuestionType = catalogue::combo(f, QStringLiteral("cboQuestionType"), twRect(8640, 600, 2895, 315));

    windowkit::makeLabel(f, QStringLiteral("lblChapters"), QStringLiteral("Chapters :"), twRect(120, 890, 960, 285));
    m_chkSelectAll = windowkit::placed<QCheckBox>(
        f, QStringLiteral("chkSelectAll"), twRect(1080, 890, 1200, 285), QStringLiteral("Select All"));
    m_chkShowTopic = windowkit::placed<QCheckBox>(
        f, QStringLiteral("chkShowTopic"), twRect(2280, 890, 1400, 285), QStringLiteral("Show Topic"));
    m_lstChapters = addList(f, QStringLiteral("lstChapters"), twRect(1080, 1200, 3135, 1095));
    windowkit::makeLabel(f, QStringLiteral("Label5"), QStringLiteral("Topics :"), twRect(4200, 890, 720, 285));
    m_chkSelectAllTopics = windowkit::placed<QCheckBox>(
        f, QStringLiteral("chkSelectAllTopics"), twRect(4920, 890, 1400, 285), QStringLiteral("Select All"));
    m_lstTopic = addList(f, QStringLiteral("lstTopic"), twRect(4800, 1200, 3135, 1095));
    for (QWidget* w : { m_cboBoard, m_cboClass, m_cboSubjects })
        w->setFont(listFont());
    m_lstChapters->setFont(listFont());
    for (TwoColumnList* list : { m_lstChapters, m_lstTopic })
        focusOnHover(list);

    // Index 0 lists unapproved questions and index 1 approved ones; countFilter and the count
    // methods read only whether index 0 is checked.
    m_optApproved[0] = new QRadioButton(QStringLiteral("Unapproved Questions"), f);
    m_optApproved[1] = new QRadioButton(QStringLiteral("Approved Questions"), f);
    for (int i = 0; i < 2; ++i) {
        m_optApproved[i]->setObjectName(QStringLiteral("OptApprovedQuestions_%1").arg(i));
        m_optApproved[i]->setGeometry(twRect(8160, i == 0 ? 1200 : 1560, 2200, 315));
        connect(m_optApproved[i], &QRadioButton::clicked, this, [this, i] { OptApprovedQuestions_Click(i); });
    }
    // Approved questions are the default choice.
    m_optApproved[1]->setChecked(true);

    addImageButton(f, QStringLiteral("lblClear"), QStringLiteral("Clear"), 10440, 1200, &frmExportData::lblClear_Click);
    addImageButton(
        f, QStringLiteral("lblPreview"), QStringLiteral("Preview"), 10440, 1620, &frmExportData::lblPreview_Click);

    // Hidden boxes of the form; their routines are the windows's deselecting routines.
    for (const char* name : { "chkUnselectAlChapters", "chkUnselectAllTopics", "chkGenerateTest" })
        windowkit::placed<QCheckBox>(f, QLatin1String(name), QRect())->hide();

    // The chain fills each level through fillCourseLevel and empties the levels below a choice;
    // handler failures are shown as alerts.
    m_chain = new CourseChain(this, { m_cboBoard, m_cboClass, m_cboSubjects });
    m_chain->setFiller(
        [this](int level, TwoColumnCombo* list, qint64 parentId) { fillCourseLevel(level, list, parentId); });
    m_chain->setErrorHandler([this](const QString&, const std::exception& e) { reportHandlerError(e); });
    // Board and class choices share one routine, because either leaves the chapters without a
    // subject.
    connect(m_cboBoard, &TwoColumnCombo::Click, this, &frmExportData::parentChosen);
    connect(m_cboClass, &TwoColumnCombo::Click, this, &frmExportData::parentChosen);
    connect(m_cboSubjects, &TwoColumnCombo::Click, this, &frmExportData::cboSubjects_Click);
    connect(m_cboQuestionType, &TwoColumnCombo::Click, this, &frmExportData::cboQuestionType_Click);
    connect(m_isQtypeForAll, &QCheckBox::toggled, this, &frmExportData::IsQtypeforallcheck_Click);
    // A box's routine runs whenever its value changes, by the user or by the window.
    connect(m_chkSelectAll, &QCheckBox::toggled, this, &frmExportData::chkSelectAll_Click);
    connect(m_chkShowTopic, &QCheckBox::toggled, this, &frmExportData::chkShowTopic_Click);
    connect(m_chkSelectAllTopics, &QCheckBox::toggled, this, &frmExportData::chkSelectAllTopics_Click);
    // Changes to the chapter list drive the output buttons, the topics and the chapter select-all
    // box; changes to the topic list only keep its select-all box in step.
    connect(m_lstChapters, &TwoColumnList::Change, this, &frmExportData::lstChapters_Change);
    connect(m_lstTopic, &TwoColumnList::Change, this, &frmExportData::lstTopic_Change);
}

void frmExportData::buildOutput()
{
    QWidget* f = m_frame1;
    // The preview shows the HTML built by Preview; it is cleared whenever the choices are reset.
    m_wbPreview = new richcontent::SafeTextBrowser(f);
    m_wbPreview->setObjectName(QStringLiteral("wbPreview"));
    m_wbPreview->setGeometry(twRect(0, 360, 11595, 4035));
    windowkit::makeLabel(f, QStringLiteral("Label1"), QStringLiteral("File Path:"), twRect(120, 4470, 840, 285));
    m_txtSaveFilePath = new QLineEdit(f);
    m_txtSaveFilePath->setObjectName(QStringLiteral("txtSaveFilePath"));
    m_txtSaveFilePath->setGeometry(twRect(960, 4470, 7440, 315));
    // The folder box cannot be typed into; only Browse and the resets change it.
    m_txtSaveFilePath->setEnabled(false);
    addImageButton(
        f, QStringLiteral("lblBrowseWord"), QStringLiteral("Browse"), 8520, 4500, &frmExportData::lblBrowseWord_Click);
    // The tooltip is added only when ShowToolTips is 1.
    if (ShowToolTips == 1)
        imageButton(QStringLiteral("lblBrowseWord"))->setToolTip(QStringLiteral("Browse for Generated file Path"));

    auto* type = new QGroupBox(QStringLiteral("Export Type"), f);
    type->setObjectName(QStringLiteral("FrameExportType"));
    type->setGeometry(twRect(960, 4800, 7440, 480));
    // Index 0 gives the regular layout and index 1 the tabular one; lblExport_Click reads only
    // whether index 0 is checked.
    m_optExportType[0] = new QRadioButton(QStringLiteral("Regular (for Proof Reading)"), type);
    m_optExportType[1] = new QRadioButton(QStringLiteral("Tabular (for Importing)"), type);
    for (int i = 0; i < 2; ++i) {
        m_optExportType[i]->setObjectName(QStringLiteral("OptExportType_%1").arg(i));
        m_optExportType[i]->setGeometry(twRect(120 + i * 3600, 200, 3400, 255));
    }
    m_optExportType[0]->setChecked(true);
    addImageButton(
        f, QStringLiteral("lblExport"), QStringLiteral("Export"), 8520, 4980, &frmExportData::lblExport_Click);
}

void frmExportData::addImageButton(
    QWidget* parent, const QString& name, const QString& caption, int left, int top, void (frmExportData::*onClick)())
{
    // Builds a button as two pictures stacked at one place (index 0 shown, index 1 hidden until
    // rollover) under a caption label that takes the hover and the clicks.
    ImageButton b;
    b.name = name;
    const QRect place = twRect(left, top, 1095, 330);
    // The name without its three-letter prefix names the pictures, e.g. "lblExport" gives
    // "imgExport_0" and "imgExport_1".
    const QString stem = name.mid(3);
    for (int i = 0; i < 2; ++i) {
        b.picture[i] = new platform::ClickableImage(parent);
        b.picture[i]->setObjectName(QStringLiteral("img%1_%2").arg(stem).arg(i));
        b.picture[i]->setGeometry(place);
        // Both pictures come from the same call and differ only in its last argument, which is
        // true for index 1.
        b.picture[i]->setPixmap(chrome::ownButtonPicture(QString(), place.size(), i == 1));
    }
    b.picture[1]->hide();
    b.label = new platform::ClickableImage(parent);
    b.label->setObjectName(name);
    b.label->setText(caption);
    b.label->setTextFormat(Qt::PlainText);
    b.label->setAlignment(Qt::AlignCenter);
    b.label->setFont(windowkit::verdana(8.25, true));
    b.label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    b.label->setGeometry(place);
    b.label->setCursor(Qt::PointingHandCursor);
    connect(b.label, &platform::ClickableImage::entered, this, [this, name] { MakeRolloverEffect(name); });
    // The caption lies on the pictures and takes the clicks.
    if (onClick)
        connect(b.label, &platform::ClickableImage::clicked, this, onClick);
    // Buttons are found later by name through m_buttons, by imageButton, imageButtonPicture and
    // MakeRolloverEffect.
    m_buttons.append(b);
}

platform::ClickableImage* frmExportData::imageButton(const QString& name) const
{
    // Answers nullptr for a name never added; setOutputEnabled calls it with names it expects to
    // have been added.
    for (const ImageButton& b : m_buttons)
        if (b.name == name)
            return b.label;
    return nullptr;
}

platform::ClickableImage* frmExportData::imageButtonPicture(const QString& name, int index) const
{
    for (const ImageButton& b : m_buttons)
        if (b.name == name)
            return b.picture[index];
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Load, connection, closing

void frmExportData::Form_Load()
{
    // A failure during loading is reported and the connection is not attempted.
    try {
        platform::WaitCursor wait;
        // Marks that a child window is open; onUnload clears the mark again.
        ChildFormOpen = true;
        // The path is taken from the database in use, which is why the file and key controls stay
        // hidden.
        if (DBConnection && DBConnection->isOpen()) {
            m_lblPath->setText(DBConnection->path());
            m_txtAccessFile->setText(DBConnection->path());
        }
        m_txtSaveFilePath->setText(platform::programFolder());
        m_wbPreview->clear();
        ExportHtml.clear();
        // The key of the database is a setting: it never stands in a box of the window.
        m_txtPassword->clear();
        setOutputEnabled(false);
        // Clears the flag the select-all boxes and the chapter list check, so that the first
        // changes are not ignored.
        SyncingSelectAll = false;
    } catch (const std::exception& e) {
        reportHandlerError(e);
        return;
    }
    // Connecting is attempted only when a database path was found above.
    if (!m_lblPath->text().isEmpty())
        lblConnectToDB_Click();
}

void frmExportData::lblConnectToDB_Click()
{
    try {
        // The path comes from the database in use, so it can be empty only when no open connection
        // was found.
        if (m_txtAccessFile->text().trimmed().isEmpty()) {
            dialogs::plainMessage(QStringLiteral("Please specify MS Access file"), 64, ActiveFormTitle, this);
        } else {
            // OpenMDB answers 0 on success or the number of the error raised while opening.
            const int opened = OpenMDB();
            // A wrong key or a file that is not a database gives the password message; execution
            // then reaches the end, where both frames are hidden again.
            if (opened == db::ErrWrongKey || opened == db::ErrNotADatabase) {
                ShowAlert(
                    QString(), -1, GetMessageText(kSection, QStringLiteral("invalid_password")), 64, ActiveFormTitle);
                m_txtPassword->clear();
            } else {
                m_fraSelection->show();
                m_frame1->show();
                // The selection frame is raised because its lists reach into the top of the output
                // frame, which lies under it.
                m_fraSelection->raise();
                FillBoardList();
                // The question types are listed in a combo of their own, separate from the course
                // chain.
                clsFillCombo().FillCombo(
                    m_cboQuestionType, QStringLiteral("QUESTION_TYPE"), QStringLiteral(" "), QStringLiteral(" "));
                m_cboSubjects->Clear();
                m_chkSelectAll->setChecked(false);
                m_cboClass->Clear();
                clearChapters();
                m_wbPreview->clear();
                // Only a clean open keeps the frames shown; any other error number is announced
                // and then reaches the hiding below.
                if (opened == 0)
                    return;
                dialogs::plainMessage(
                    QStringLiteral("Unexptected Error occured, exiting..."), 16, ActiveFormTitle, this);
            }
        }
    } catch (const std::exception& e) {
        // On an exception both frames are hidden, and the message carries the error's description
        // and number when it is a platform::Error.
        m_fraSelection->hide();
        m_frame1->hide();
        const auto* pe = dynamic_cast<const platform::Error*>(&e);
        const QString text
            = pe ? pe->description() + QLatin1Char(' ') + QString::number(pe->number()) : QString::fromUtf8(e.what());
        dialogs::plainMessage(text, 64, ActiveFormTitle, this);
        return;
    }
    m_fraSelection->hide();
    m_frame1->hide();
}

int frmExportData::OpenMDB()
{
    try {
        // Uses the shared connection of the program instead of opening the file again; the images
        // folder beside that file is kept with a trailing slash for later use.
        const db::Connection& connection = SharedConnection();
        m_strTempDbImagePath = ImageFolderOf(connection.path()) + QLatin1Char('/');
        return 0;
    } catch (const platform::Error& e) {
        // Only platform::Error is turned into a number; any other exception reaches the caller's
        // catch.
        return int(e.number());
    }
}

bool frmExportData::CloseForm()
{
    // Closing is refused while a preview or export is running, as RunEnd holds ExportRunning for
    // that time.
    if (ExportRunning)
        return false;
    return ReviewWindow::CloseForm();
}

void frmExportData::onUnload()
{
    ChildFormOpen = false;
}

void frmExportData::Form_Activate()
{
    // Alerts that take ActiveFormTitle then carry this window's caption.
    ActiveFormTitle = kCaption;
    lblFormCaption()->setText(kCaption);
}

void frmExportData::showEvent(QShowEvent* e)
{
    ReviewWindow::showEvent(e);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The activation signal is connected once, guarded by m_activationHooked, so each later
    // activation of this sub-window sets the caption again.
    if (sub && sub->mdiArea() && !m_activationHooked) {
        m_activationHooked = true;
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
            if (active == sub)
                Form_Activate();
        });
    }
    Form_Activate();
}

void frmExportData::reportHandlerError(const std::exception& e) const
{
    // The number shown is the error's own for a platform::Error and -1 for any other exception.
    const auto* pe = dynamic_cast<const platform::Error*>(&e);
    ShowAlert(QString(), pe ? pe->number() : -1, pe ? pe->description() : QString::fromUtf8(e.what()), 16, AppTitle);
}

// ---------------------------------------------------------------------------------------------------
// Board, class and subject

void frmExportData::FillBoardList()
{
    try {
        // Refilling the chain calls fillCourseLevel for the board level.
        m_chain->refill();
    } catch (const std::exception& e) {
        reportHandlerError(e);
    }
}

void frmExportData::fillCourseLevel(int level, TwoColumnCombo* list, qint64 parentId)
{
    list->Clear();
    // Only the board level starts with an "ALL" row, which is added without an id.
    if (level == CourseChain::Board)
        list->AddItem(QStringLiteral("ALL"));
    // Boards, classes and subjects are limited to those the user's subject limit allows; classes
    // and subjects are listed under the parent id given.
    const SubjectLimit limit = UserRights::subjectLimit();
    const coursequeries::Rows rows = level == CourseChain::Board ? coursequeries::boards(SharedConnection(), limit)
        : level == CourseChain::Class ? coursequeries::classes(SharedConnection(), parentId, limit)
                                      : coursequeries::subjects(SharedConnection(), parentId, limit);
    for (const coursequeries::Row& row : rows)
        list->AddItem(row.name, row.id);
}

void frmExportData::parentChosen()
{
    // The chain has emptied the lists below the choice; the chapters go with them.
    clearChapters();
    m_chkSelectAll->setChecked(false);
}

void frmExportData::cboSubjects_Click()
{
    try {
        clearChapters();
        m_chkSelectAll->setChecked(false);
        // A new subject drops the question type, so the counts are listed without a type until one
        // is chosen.
        m_cboQuestionType->setListIndex(-1);
        // With no subject chosen the chapter list stays empty.
        if (m_cboSubjects->ListIndex() >= 0)
            FillChapterList(m_cboSubjects->ItemData(m_cboSubjects->ListIndex()));
    } catch (const std::exception& e) {
        reportHandlerError(e);
    }
}

// ---------------------------------------------------------------------------------------------------
// Chapters, topics and their counts

qint64 frmExportData::chosenTypeId() const
{
    const int index = m_cboQuestionType->ListIndex();
    // Answers 0 when no type is chosen, the same type value the GetTotalQuestion methods pass for
    // counting without a type.
    return index >= 0 ? m_cboQuestionType->ItemData(index) : 0;
}

exportdata::CountFilter frmExportData::countFilter() const
{
    // The filter pairs the chosen type with whether unapproved questions are counted.
    return { chosenTypeId(), m_optApproved[0]->isChecked() };
}

bool frmExportData::chapterChosen() const
{
    // True when any chapter row is selected, whatever its id.
    return !m_lstChapters->selectedItems().isEmpty();
}

// The four counting methods differ in counting a chapter or a topic, and in passing type 0 or the
// given type; all take the approval from the radio buttons.
qint64 frmExportData::GetTotalQuestion(qint64 chpid)
{
    return exportdata::chapterQuestionCount(chpid, { 0, m_optApproved[0]->isChecked() });
}

qint64 frmExportData::GetTotalQuestionUsingQuestionTypeID(qint64 chpid, qint64 QuestionTypeid)
{
    return exportdata::chapterQuestionCount(chpid, { QuestionTypeid, m_optApproved[0]->isChecked() });
}

qint64 frmExportData::GetTotalQuestionTopicID(qint64 Topicid)
{
    return exportdata::topicQuestionCount(Topicid, { 0, m_optApproved[0]->isChecked() });
}

qint64 frmExportData::GetTotalQuestionUsingQuestionTypeIDinTopic(qint64 Topicid, qint64 QuestionTypeid)
{
    return exportdata::topicQuestionCount(Topicid, { QuestionTypeid, m_optApproved[0]->isChecked() });
}

void frmExportData::FillChapterList(qint64 subjectId)
{
    try {
        platform::WaitCursor wait;
        clearChapters();
        // QuestionTotal is rebuilt from the listed counts; lblExport_Click refuses to run while it
        // is 0.
        QuestionTotal = 0;
        // Listing chapters afresh first clears them, which also disables the output buttons until
        // a chapter is chosen.
        fillCounted(m_lstChapters, exportdata::chapters(subjectId, countFilter()), &QuestionTotal);
        focusWhenShown(m_lstChapters);
    } catch (const std::exception& e) {
        reportHandlerError(e);
    }
}

void frmExportData::FillTopicList()
{
    try {
        // Topics are listed for every selected chapter at once, not only for the current row.
        const QList<qint64> chapters = selectedIds(m_lstChapters);
        if (chapters.isEmpty()) {
            // Its routine empties the topic list.
            m_chkShowTopic->setChecked(false);
            return;
        }
        platform::WaitCursor wait;
        m_lstTopic->Clear();
        // Topic counts use the same type and approval filter as the chapters, but add nothing to
        // QuestionTotal.
        fillCounted(m_lstTopic, exportdata::topics(chapters, countFilter()), nullptr);
        focusWhenShown(m_lstTopic);
    } catch (const std::exception& e) {
        reportHandlerError(e);
    }
}

void frmExportData::clearChapters()
{
    // The list's own clearing drops the selection first, which is no choice of the user's: the
    // topics stay as they are.
    {
        const QSignalBlocker quiet(m_lstChapters);
        m_lstChapters->Clear();
    }
    // With no chapters there is nothing to preview or export.
    setOutputEnabled(false);
}

void frmExportData::emptyTopics()
{
    m_lstTopic->Clear();
    // Syncing after the clear leaves the topic select-all box unchecked, since an empty list has
    // no rows selected.
    SyncSelectAllTopics();
}

void frmExportData::setOutputEnabled(bool enabled)
{
    // Each button's caption and both of its pictures are switched together, so a disabled button
    // neither hovers nor clicks.
    for (const char* name : { "lblExport", "lblPreview", "lblBrowseWord" }) {
        const QString n = QLatin1String(name);
        imageButton(n)->setEnabled(enabled);
        for (int i = 0; i < 2; ++i)
            imageButtonPicture(n, i)->setEnabled(enabled);
    }
}

void frmExportData::lstChapters_Change()
{
    // Changes made while the flag is held are ignored, so the routine does not react to the
    // window's own syncing.
    if (SyncingSelectAll)
        return;
    try {
        const bool chosen = chapterChosen();
        setOutputEnabled(chosen);
        // An empty list stops here, after the output has been disabled, leaving the topics as they
        // are.
        if (m_lstChapters->ListCount() == 0)
            return;
        // With TemplateHasTopics set, Show Topic is turned on, and its routine runs only if the
        // box was unchecked before.
        if (TemplateHasTopics)
            m_chkShowTopic->setChecked(true);
        if (m_chkShowTopic->isChecked()) {
            // The topics follow the row the user is on; chapters chosen by code alone list none.
            if (chosen && m_lstChapters->ListIndex() >= 0) {
                m_chkSelectAllTopics->setChecked(false);
                FillTopicList();
            } else {
                emptyTopics();
                if (!chosen)
                    m_chkSelectAllTopics->setChecked(false);
            }
        }
        // The chapter select-all box is brought in step with the list after every change the user
        // makes.
        SyncSelectAllChapters();
    } catch (const std::exception& e) {
        reportHandlerError(e);
    }
}

void frmExportData::lstTopic_Change()
{
    SyncSelectAllTopics();
}

void frmExportData::SyncSelectAllChapters()
{
    // The guard holds the flag while the box is set, so chkSelectAll_Click does not act on it:
    // unselecting one of five chapters unchecks the box without clearing the other four.
    const catalogue::FillingGuard syncing(SyncingSelectAll);
    m_chkSelectAll->setChecked(everyRowSelected(m_lstChapters));
}

void frmExportData::SyncSelectAllTopics()
{
    const catalogue::FillingGuard syncing(SyncingSelectAll);
    m_chkSelectAllTopics->setChecked(everyRowSelected(m_lstTopic));
}

void frmExportData::chkSelectAll_Click()
{
    if (SyncingSelectAll)
        return;
    // Unchecking clears the list's selection; the list's change then disables the output.
    if (m_chkSelectAll->isChecked())
        SelectAllChapters();
    else
        m_lstChapters->clearSelection();
}

void frmExportData::chkSelectAllTopics_Click()
{
    if (SyncingSelectAll)
        return;
    if (m_chkSelectAllTopics->isChecked())
        SelectAllTopics();
    else
        m_lstTopic->clearSelection();
}

void frmExportData::SelectAllChapters()
{
    selectAllRows(m_lstChapters, m_chkSelectAll);
}

void frmExportData::SelectAllTopics()
{
    selectAllRows(m_lstTopic, m_chkSelectAllTopics);
}

void frmExportData::selectAllRows(TwoColumnList* list, QCheckBox* box)
{
    try {
        // An empty list unchecks its box again instead of selecting, so the box cannot stay
        // checked over no rows.
        if (list->ListCount() == 0) {
            box->setChecked(false);
            return;
        }
        list->selectAll();
        setOutputEnabled(true);
        focusWhenShown(list);
        // Selecting all drops any earlier preview HTML, which no longer matches the choices.
        ExportHtml.clear();
    } catch (const std::exception& e) {
        reportHandlerError(e);
    }
}

void frmExportData::chkShowTopic_Click()
{
    try {
        // Turning Show Topic off empties the topics and unchecks their select-all box.
        if (!m_chkShowTopic->isChecked()) {
            emptyTopics();
            m_chkSelectAllTopics->setChecked(false);
            return;
        }
        // The box is turned back off before the alert, so it cannot stay checked with no chapter
        // chosen.
        if (!chapterChosen()) {
            m_chkShowTopic->setChecked(false);
            ShowAlert(QString(), -1, QStringLiteral("Please select Chapters and then click."), 0, QString());
            return;
        }
        // Topics are listed only when the list has a current row; otherwise the topic list is
        // emptied.
        if (m_lstChapters->ListIndex() >= 0)
            FillTopicList();
        else
            emptyTopics();
    } catch (const std::exception& e) {
        reportHandlerError(e);
    }
}

// ---------------------------------------------------------------------------------------------------
// Question type, approval, clearing, output folder

void frmExportData::cboQuestionType_Click()
{
    try {
        // The chosen chapter and topic ids are read before relisting, because FillChapterList
        // clears the list.
        const QList<qint64> chapters = selectedIds(m_lstChapters);
        const QList<qint64> topics = selectedIds(m_lstTopic);
        // Nothing is relisted unless a type, at least one chapter and a subject are all chosen.
        if (m_cboQuestionType->ListIndex() < 0 || chapters.isEmpty() || m_cboSubjects->ListIndex() < 0)
            return;
        FillChapterList(m_cboSubjects->ItemData(m_cboSubjects->ListIndex()));
        // The relisted chapters show counts for the new type and are reselected by id, and their
        // topics likewise when topics were chosen.
        selectRows(m_lstChapters, [&](int i) { return chapters.contains(m_lstChapters->ItemData(i)); });
        if (!topics.isEmpty()) {
            FillTopicList();
            selectRows(m_lstTopic, [&](int i) { return topics.contains(m_lstTopic->ItemData(i)); });
        }
    } catch (const std::exception& e) {
        reportHandlerError(e);
    }
}

void frmExportData::IsQtypeforallcheck_Click()
{
    // The counts on show stay as they are until the chapters are listed again.
    const bool all = m_isQtypeForAll->isChecked();
    // Choosing all types drops the single type and disables its combo; Preview and Export then
    // take their all-types route.
    if (all)
        m_cboQuestionType->setListIndex(-1);
    m_cboQuestionType->setEnabled(!all);
}

void frmExportData::OptApprovedQuestions_Click(int /*index*/)
{
    try {
        // Selected rows are remembered by position, and reselected at the same positions after the
        // chapters are listed with the new approval.
        QList<int> positions;
        for (int i = 0; i < m_lstChapters->ListCount(); ++i)
            if (m_lstChapters->Selected(i))
                positions.append(i);
        if (m_cboSubjects->ListIndex() < 0)
            return;
        FillChapterList(m_cboSubjects->ItemData(m_cboSubjects->ListIndex()));
        if (!positions.isEmpty())
            selectRows(m_lstChapters, [&](int i) { return positions.contains(i); });
        else if (m_chkSelectAll->isChecked())
            m_lstChapters->selectAll();
    } catch (const std::exception& e) {
        reportHandlerError(e);
    }
}

// Puts the window back to its state after connecting: no preview, no type, the program folder as
// the save path, no course choice and output disabled.
void frmExportData::lblClear_Click()
{
    try {
        m_wbPreview->clear();
        ExportHtml.clear();
        m_cboQuestionType->setListIndex(-1);
        setOutputEnabled(false);
        m_txtSaveFilePath->setText(platform::programFolder());
        clearChapters();
        m_cboSubjects->Clear();
        m_cboClass->Clear();
        m_cboBoard->setListIndex(-1);
        m_chkSelectAll->setChecked(false);
    } catch (const std::exception& e) {
        reportHandlerError(e);
    }
}

void frmExportData::lblBrowseWord_Click()
{
    try {
        // Cancelling the dialog gives an empty folder, which leaves the path as it was.
        const QString folder = dialogs::getExistingDirectory(
            this, QStringLiteral("Please select a destination folder."), m_txtSaveFilePath->text());
        if (!folder.isEmpty())
            m_txtSaveFilePath->setText(folder);
    } catch (const std::exception& e) {
        reportHandlerError(e);
    }
}

// ---------------------------------------------------------------------------------------------------
// Layouts

exportdata::ExportChoices frmExportData::choices() const
{
    exportdata::ExportChoices c;
    c.chapterIds = selectedIds(m_lstChapters);
    // Topic ids are passed only when the topic list has rows, so an unfilled topic list never
    // limits the questions.
    if (m_lstTopic->ListCount() > 0)
        c.topicIds = selectedIds(m_lstTopic);
    c.questionTypeId = chosenTypeId();
    c.unapproved = m_optApproved[0]->isChecked();
    return c;
}

QString frmExportData::createOnlyPreview_Updated()
{
    return exportdata::createOnlyPreview_Updated(choices());
}

QString frmExportData::createOnlyPreview_UpdatedQtype()
{
    return exportdata::createOnlyPreview_UpdatedQtype(choices());
}

// ---------------------------------------------------------------------------------------------------
// Preview and Export

namespace {

const QString kExporting = QStringLiteral("Exporting data...");

// What every end of a run puts back: the window's drawing, the busy window, the flags.
class RunEnd
{
public:
    // The flag is set at construction and cleared in the destructor, so every return and exception
    // of a run clears it.
    RunEnd(QWidget* window, bool& running)
        : m_window(window)
        , m_running(running)
        , m_updates(window->updatesEnabled())
    {
        m_running = true;
    }
    ~RunEnd()
    {
        modUtility::CloseProcessingWindow();
        papers::QuestionBankExportActive = false;
        papers::TabularExportActive = false;
        m_window->setUpdatesEnabled(m_updates);
        m_running = false;
    }
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;

private:
    QWidget* m_window;
    bool& m_running;
    bool m_updates;
};

void selectQuestionType()
{
    ShowAlert(QString(), -1, QStringLiteral("Select Question Type"), 0, QStringLiteral("Export Data"));
}

} // namespace

void frmExportData::lblPreview_Click()
{
    // RunEnd is created before anything else, so every early return still restores the window.
    RunEnd end(this, ExportRunning);
    try {
        platform::WaitCursor wait;
        QString html;
        // With all types chosen no type is needed and no busy window is shown; otherwise the run
        // stops with an alert until a type is chosen.
        if (m_isQtypeForAll->isChecked()) {
            setUpdatesEnabled(false);
            html = createOnlyPreview_UpdatedQtype();
        } else {
            if (m_cboQuestionType->ListIndex() < 0) {
                selectQuestionType();
                return;
            }
            setUpdatesEnabled(false);
            modUtility::ShowProcessingWindow(kExporting);
            html = createOnlyPreview_Updated();
        }
        // Image paths are rebased before the HTML is kept in ExportHtml; an empty result leaves
        // the previous preview and the output buttons unchanged.
        ExportHtml = modUtility::RebaseImagePaths(html);
        if (!ExportHtml.isEmpty()) {
            m_wbPreview->clear();
            m_wbPreview->setHtml(ExportHtml);
            setOutputEnabled(true);
        }
    } catch (const std::exception& e) {
        // The busy window is closed before the alert so it does not cover the message.
        modUtility::CloseProcessingWindow();
        reportHandlerError(e);
    }
}

void frmExportData::lblExport_Click()
{
    RunEnd end(this, ExportRunning);
    try {
        // Any earlier preview is dropped; Export builds its HTML again from the current choices.
        ExportHtml.clear();
        platform::WaitCursor wait;
        // The checks run in this order: question total, save folder, file name, overwrite,
        // question type. Each one stops the run with an alert.
        if (QuestionTotal == 0) {
            ShowAlert(QString(), -1, QStringLiteral("No questions to export "), 64, kCaption);
            return;
        }
        if (m_txtSaveFilePath->text().isEmpty()) {
            ShowAlert(QString(), -1, QStringLiteral("Please select path to save generated file."), 64, kCaption);
            return;
        }
        const QString board = m_cboBoard->Text();
        const QString className = m_cboClass->Text();
        const QString subject = m_cboSubjects->Text();
        // The document caption joins board, class and subject with " - ", e.g. "B - C - S".
        const QString caption = board + QStringLiteral(" - ") + className + QStringLiteral(" - ") + subject;
        const std::optional<QString> target
            = exportdata::exportTarget(m_txtSaveFilePath->text(), board, className, subject);
        // No target means the board, class and subject names give no usable file name.
        if (!target) {
            ShowAlert(QString(), -1,
                QStringLiteral("The board, class and subject names give no file name. Please choose them again."), 64,
                kCaption);
            return;
        }
        ExportFileName = *target;
        // ExportFileName has no extension; an existing ".docx" of that name is asked about, and an
        // answer of 7 stops the run.
        if (modFileUtils::FileExists(ExportFileName + QStringLiteral(".docx"))
            && ShowAlert(QString(), -1,
                   QStringLiteral("The file ") + ExportFileName + QStringLiteral(" already exists. Overwrite ?"), 68,
                   kCaption)
                == 7)
            return;
        if (!m_isQtypeForAll->isChecked() && m_cboQuestionType->ListIndex() < 0) {
            selectQuestionType();
            return;
        }
        modUtility::ShowProcessingWindow(kExporting);
        const exportdata::ExportChoices chosen = choices();
        QString html;
        // The regular layout always uses the preview builder; only the tabular layout picks
        // between all types and the chosen type.
        if (m_optExportType[0]->isChecked())
            html = exportdata::createOnlyPreview_Updated(chosen);
        else if (m_isQtypeForAll->isChecked())
            html = exportdata::ExportWordInTabularformatforAllType(chosen);
        else
            html = exportdata::ExportWordInTabularformat(chosen);
        ExportHtml = modUtility::RebaseImagePaths(html);
        // The export flags are set only around the Word writing and cleared right after it; on an
        // exception RunEnd clears them instead.
        papers::QuestionBankExportActive = true;
        papers::TabularExportActive = !m_optExportType[0]->isChecked();
        const bool written = modHTML::ExportHTMLToWord(ExportHtml, ExportFileName, false, caption, false, false);
        papers::QuestionBankExportActive = false;
        papers::TabularExportActive = false;
        modUtility::CloseProcessingWindow();
        if (written)
            ShowAlert(QString(), -1,
                GetMessageText(kSection, QStringLiteral("done")) + QLatin1Char(' ') + ExportFileName, 64,
                ActiveFormTitle);
        else
            ShowAlert(QString(), -1,
                QStringLiteral("Could not export the previewed test. Please run preview again and export.")
                    + ExportFileName,
                64, ActiveFormTitle);
    } catch (const std::exception& e) {
        modUtility::CloseProcessingWindow();
        // Export failures are shown with number -1 and the description alone, under the caption
        // "Export to Word".
        const auto* pe = dynamic_cast<const platform::Error*>(&e);
        ShowAlert(
            QStringLiteral("Export to Word"), -1, pe ? pe->description() : QString::fromUtf8(e.what()), 64, AppTitle);
    }
}

// ---------------------------------------------------------------------------------------------------
// Roll-over

void frmExportData::MakeRolloverEffect(const QString& name)
{
    try {
        // An empty name puts every button back to its first picture with a white caption.
        if (name.isEmpty()) {
            for (const ImageButton& b : m_buttons) {
                b.picture[0]->show();
                b.picture[1]->hide();
                b.label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
            }
            return;
        }
        for (const ImageButton& b : m_buttons) {
            if (b.name != name)
                continue;
            // The named button shows its second picture, and its caption is raised above it and
            // drawn in black.
            b.picture[0]->hide();
            b.picture[1]->show();
            b.label->raise();
            b.label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
        }
    } catch (const std::exception& e) {
        reportError(QStringLiteral("MakeRolloverEffect"), e);
    }
}

void frmExportData::mouseMoveEvent(QMouseEvent* e)
{
    // Moving over the window itself, and not over a caption, restores all buttons.
    MakeRolloverEffect(QString());
    ReviewWindow::mouseMoveEvent(e);
}

bool frmExportData::eventFilter(QObject* watched, QEvent* event)
{
    // Moves over the three frames restore the buttons too, since those frames would otherwise take
    // the moves from the window.
    if (event->type() == QEvent::MouseMove && (watched == m_frame2 || watched == m_fraSelection || watched == m_frame1))
        MakeRolloverEffect(QString());
    return ReviewWindow::eventFilter(watched, event);
}
