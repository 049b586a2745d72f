/*
 * Runs the custom test builder window: a strip of board, class and subject lists sits above a list
 * face and an entry face, both handled by CatalogueForm and tuned by the entity and variant
 * descriptions built below. On the entry face a new test is set up from chapters, topics and a
 * test type and stored by Generate, while a stored test can only be renamed and saved. The course
 * lists cascade: a board change refills classes, a class change refills subjects, a subject change
 * refills chapters, and chapters fill topics when Show Topic is ticked. The change handlers return
 * early while FillingControls is set, which the code's own refills wrap in a FillingGuard. The
 * list face records the ticked courses in m_filterBoards, m_filterClasses and m_filterSubjects,
 * and retrieve pages the grid by those filters rather than by the current ticks.
 */
#include "testbuilder/frmQuizloom.h"

#include "testbuilder/BuilderControls.h"

#include "controls/WindowKit.h"
#include "controls/ctrlNavigation.h"
#include "controls/ctrlPageControl.h"
#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/SharedConnection.h"
#include "core/Texts.h"
#include "core/clsFillCombo.h"
#include "core/clsGetRec.h"
#include "forms/CatalogueParts.h"
#include "forms/CourseLists.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "selection/TestBuilderState.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

using namespace modMainModule;

using builder::setTicked;
using catalogue::commonFrame;
using catalogue::FillingGuard;
using catalogue::label;

namespace {

constexpr long kFrameColour = 16579836; // RGB 252, 252, 252
constexpr int kCommonTop = 34; // the course strip, above both faces
constexpr int kCommonHeight = 112;
constexpr int kFacesTop = kCommonTop + kCommonHeight;
// The faces start at 34 + 112 = 146 and get 580 - 146 - 4 = 430 pixels of height, which
// buildEntryFace uses to place its button frames at 430 - 36 = 394.
constexpr int kFacesHeight = 580 - kFacesTop - 4;

// Font given to the course lists, the test type combo, the search box, the name box and the
// details label.
const QString kListFont = QStringLiteral("Arial Unicode MS");
// Shown by deleteRightChecked when the delete right is refused, in which case performAction
// returns 0 without deleting.
const QString kDeleteRefused
    = QStringLiteral("Quizloom will not allow to delete test.Please contact to administrator.");

// Describes the entity to CatalogueForm: the section names used to look up messages and tooltips,
// the grid and ID box names, and the grid columns as name, width and flag. nameColumn 7 indexes
// "Test Name" in that list, counting CustomTestID as 0. The ID columns and Test Details have width
// 0 and a false flag, while the visible ones have widths from 1500 to 3000.
CatalogueEntity quizloomEntity()
{
    CatalogueEntity e;
    e.formName = QStringLiteral("frmQuizloom");
    e.entityName = QStringLiteral("Quizloom");
    e.messageSection = e.formName;
    e.toolTipSection = e.formName;
    e.gridName = QStringLiteral("msgridQuizloom");
    e.gridToolTipKey = QStringLiteral("msgridQuizloom");
    e.idBoxName = QStringLiteral("txtCustomTestID");
    e.busyPrefix = QStringLiteral(" Deleting Custom Test: ");
    e.nameColumn = 7;
    e.noDataColumn = 2; // the "Board" cell of row 1
    e.columns = { { QStringLiteral("CustomTestID"), 0, false }, { QStringLiteral("BoardID"), 0, false },
        { QStringLiteral("Board"), 2000, true }, { QStringLiteral("ClassID"), 0, false },
        { QStringLiteral("Class"), 2500, true }, { QStringLiteral("SubjectID"), 0, false },
        { QStringLiteral("Subject"), 2500, true }, { QStringLiteral("Test Name"), 3000, true },
        { QStringLiteral("Date Created"), 1500, true }, { QStringLiteral("Test Details"), 0, false } };
    e.exportTitle = QStringLiteral("List of Test(s)");
    return e;
}

// Flags read by CatalogueForm to pick among its behaviours for this window, including the message
// keys used for an empty list and an update, and the names of the data windows.
CatalogueVariant quizloomVariant()
{
    CatalogueVariant v;
    v.hourglassDuringAction = true;
    v.reportActionErrors = true;
    v.entryHiddenOnList = true;
    v.listCopiesPageSize = true;
    v.captionIsActiveTitleAfterList = true;
    v.setFieldsAddDisablesDelete = false;
    v.deleteMessageStyle = 64;
    v.deleteMessageTitled = true;
    v.busyWindowPerRow = true;
    v.rowSelNeededOnBothFaces = false; // the entry face deletes the test it shows
    v.lockPaintingDuringArrows = false;
    v.previousPageRowByLimit = true;
    v.goIgnoredWhileLoading = true;
    v.pageSizeChangeEvent = true;
    v.arrowsClearDirtyFirst = false;
    v.editNeedsDataRow = true;
    v.emptyListMessage = QStringLiteral("no_test_available");
    v.updateMessage = QStringLiteral("save"); // a rename says "save" as well
    v.dataWindows = { QStringLiteral("frmQuestionEditor"), QStringLiteral("frmQuestionEntry"),
        QStringLiteral("frmQuestionPreview"), QStringLiteral("frmChapter"), QStringLiteral("frmTopic"),
        QStringLiteral("frmSubject"), QStringLiteral("frmClass"), QStringLiteral("frmBoard"),
        QStringLiteral("frmSubmitter"), QStringLiteral("frmExportData") };
    return v;
}

// Shared setup for the five course lists: ticked, multi-select, using the list font. Mouse
// tracking is switched on so eventFilter receives MouseMove over a list and can hand it the focus.
TwoColumnList* courseList(QWidget* parent, const QString& name, const QRect& place)
{
    auto* list = windowkit::placed<TwoColumnList>(parent, name, place);
    courselists::showTicks(list);
    list->setMultiSelect(TwoColumnList::fmMultiSelectMulti);
    list->setFont(QFont(kListFont));
    list->setMouseTracking(true);
    return list;
}

// Every button is 86 by 26 at y 4 in its frame, and callers place them 96 apart (0, 96, 192, ...),
// which leaves a 10 pixel gap between them.
QPushButton* button(QWidget* parent, const QString& name, const QString& text, int x)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, 4, 86, 26);
    return b;
}

} // namespace

frmQuizloom::frmQuizloom(QWidget* parent)
    : CatalogueForm(quizloomEntity(), quizloomVariant(), parent)
{
    // The course strip is built first and the faces go below it at kFacesTop, then placeFaces
    // returns the entry face that buildEntryFace fills.
    buildCourseStrip();
    QWidget* entry = placeFaces(kFacesTop, kFacesHeight, 52);
    buildEntryFace(entry);
    // The entry face has its own buttons; the record bar of the data windows is not part of it.
    pageBar()->hide();

    // F2, F3 and F4 are passed to Form_KeyDown as codes 112, 113 and 114, which it maps to add,
    // edit and list.
    for (auto [key, code] : { std::pair { Qt::Key_F2, 112 }, { Qt::Key_F3, 113 }, { Qt::Key_F4, 114 } }) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The action is queued on the application, so it runs after the shortcut's own handling
        // has returned; the QPointer skips it if the form has been destroyed by then.
        connect(shortcut, &QShortcut::activated, this, [self = QPointer<frmQuizloom>(this), code = code] {
            QMetaObject::invokeMethod(
                qApp,
                [self, code] {
                    if (self)
                        self->Form_KeyDown(code);
                },
                Qt::QueuedConnection);
        });
    }

    // The builder globals and the selection host are set before Form_Load runs.
    isTestEdit = false;
    SelectionHostIsTestBuilder = true;
    selection::setBuilderHost(this);
    Form_Load();
    // The row panel belongs to the test types that use it.
    m_fraLevelOrMarks->hide();
}

// Unregisters this form as builder host and clears GridLoading, so a grid load left flagged does
// not outlive the window.
frmQuizloom::~frmQuizloom()
{
    selection::leaveBuilderHost(this);
    GridLoading = false;
}

// The three lists are placed 258 apart at x 10, 268 and 526, each 250 wide. Each label name comes
// from the list name without its first three letters, so "lstBoard" gets "lblBoard". This form
// filters every list's events for focus on mouse move and for key handling.
void frmQuizloom::buildCourseStrip()
{
    m_frCommon = commonFrame(this, kCommonTop, kCommonHeight, kFrameColour);
    const QString labels[] = { QStringLiteral("Board:"), QStringLiteral("Class:"), QStringLiteral("Subject:") };
    const QString names[] = { QStringLiteral("lstBoard"), QStringLiteral("lstClass"), QStringLiteral("lstSubject") };
    TwoColumnList* lists[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int x = 10 + i * 258;
        label(m_frCommon, QStringLiteral("lbl") + names[i].mid(3), labels[i], QRect(x, 4, 60, 18))
            ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lists[i] = courseList(m_frCommon, names[i], QRect(x, 24, 250, 82));
        lists[i]->installEventFilter(this);
    }
    m_lstBoard = lists[0];
    m_lstClass = lists[1];
    m_lstSubject = lists[2];
    connect(m_lstBoard, &TwoColumnList::Change, this, &frmQuizloom::lstBoard_Change);
    connect(m_lstClass, &TwoColumnList::Change, this, &frmQuizloom::lstClass_Change);
    connect(m_lstSubject, &TwoColumnList::Change, this, &frmQuizloom::lstSubject_Change);
}

void frmQuizloom::buildEntryFace(QWidget* entry)
{
    label(entry, QStringLiteral("lblTestName"), QStringLiteral("Test Name:"), QRect(10, 8, 90, 22));
    m_txtTestName = new QLineEdit(entry);
    m_txtTestName->setObjectName(QStringLiteral("txtTestName"));
    m_txtTestName->setGeometry(106, 8, 300, 22);
    // Caps the stored test name at 100 characters.
    m_txtTestName->setMaxLength(100);
    m_lblTempName = label(entry, QStringLiteral("lblTempName"), QStringLiteral("Template:"), QRect(420, 8, 80, 22));
    m_cmbTemplateName = new TwoColumnCombo(entry);
    m_cmbTemplateName->setObjectName(QStringLiteral("cmbTemplateName"));
    m_cmbTemplateName->setGeometry(506, 8, 260, 22);

    // Holds the new-test choices (type, chapters, topics, the choice panel); onAdd shows it and
    // onEdit hides it.
    m_fraCustomTestSelections = new QFrame(entry);
    m_fraCustomTestSelections->setObjectName(QStringLiteral("fraCustomTestSelections"));
    m_fraCustomTestSelections->setGeometry(6, 34, 772, 242);
    QWidget* f = m_fraCustomTestSelections;
    label(f, QStringLiteral("lblTestType"), QStringLiteral("Test Type:"), QRect(4, 4, 80, 22));
    m_cboTestType = new TwoColumnCombo(f);
    m_cboTestType->setObjectName(QStringLiteral("CboTestType"));
    m_cboTestType->setGeometry(90, 4, 260, 22);
    m_cboTestType->setFont(QFont(kListFont));
    m_chkTest = windowkit::placed<QCheckBox>(
        f, QStringLiteral("chkTest"), QRect(370, 4, 240, 22), QStringLiteral("Create Test from Previous Test"));
    label(f, QStringLiteral("lblChapters"), QStringLiteral("Available Chapter"), QRect(4, 50, 200, 16))
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lstChapters = courseList(f, QStringLiteral("lstChapters"), QRect(4, 66, 370, 80));
    m_chkSelectAllChapters = windowkit::placed<QCheckBox>(
        f, QStringLiteral("chkSelectAllChapters"), QRect(4, 148, 100, 22), QStringLiteral("Select All"));
    m_chkClearAllChapters = windowkit::placed<QCheckBox>(
        f, QStringLiteral("chkClearAllChapters"), QRect(110, 148, 100, 22), QStringLiteral("Clear All"));
    m_chkShowTopic = windowkit::placed<QCheckBox>(
        f, QStringLiteral("chkShowTopic"), QRect(220, 148, 110, 22), QStringLiteral("Show Topic"));
    label(f, QStringLiteral("lblTopics"), QStringLiteral("Available Topic"), QRect(390, 50, 200, 16))
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lstTopic = courseList(f, QStringLiteral("lstTopic"), QRect(390, 66, 370, 80));
    m_chkSelectAllTopics = windowkit::placed<QCheckBox>(
        f, QStringLiteral("chkSelectAllTopics"), QRect(390, 148, 100, 22), QStringLiteral("Select All"));
    m_lstChapters->installEventFilter(this);
    m_lstTopic->installEventFilter(this);
    buildChoicePanel(f);
    buildRowPanel(entry);

    m_lblTestDetails = new QLabel(entry);
    m_lblTestDetails->setObjectName(QStringLiteral("lblTestDetails"));
    m_lblTestDetails->setGeometry(platform::tw(1200), platform::tw(615), 690, 170);
    m_lblTestDetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblTestDetails->setFont(QFont(kListFont));
    m_lblTestDetails->setWordWrap(true);

    // The two button frames share one place: onAdd shows the Back and Generate frame and hides the
    // edit frame, and onEdit does the reverse.
    const int buttonsTop = kFacesHeight - 36;
    m_fraBtnsForAddMode = new QFrame(entry);
    m_fraBtnsForAddMode->setObjectName(QStringLiteral("fraBtnsForAddMode"));
    m_fraBtnsForAddMode->setGeometry(10, buttonsTop, 400, 34);
    auto* back2 = button(m_fraBtnsForAddMode, QStringLiteral("lblListView2"), QStringLiteral("Back"), 0);
    auto* generate = button(m_fraBtnsForAddMode, QStringLiteral("lblGenerate"), QStringLiteral("Generate"), 96);
    m_fraButtons = new QFrame(entry);
    m_fraButtons->setObjectName(QStringLiteral("fraButtons"));
    m_fraButtons->setGeometry(10, buttonsTop, 480, 34);
    m_lblEditTest = button(m_fraButtons, QStringLiteral("lblEditTest"), QStringLiteral("Edit Test"), 0);
    auto* back = button(m_fraButtons, QStringLiteral("lblListView"), QStringLiteral("Back"), 96);
    auto* exportButton = button(m_fraButtons, QStringLiteral("lblExport"), QStringLiteral("Export"), 192);
    auto* save = button(m_fraButtons, QStringLiteral("lblSave"), QStringLiteral("Save"), 288);
    auto* preview = button(m_fraButtons, QStringLiteral("lblPreview"), QStringLiteral("Preview"), 384);
    connect(generate, &QPushButton::clicked, this, &frmQuizloom::lblGenerate_Click);
    connect(exportButton, &QPushButton::clicked, this, &frmQuizloom::lblExport_Click);
    connect(preview, &QPushButton::clicked, this, &frmQuizloom::lblPreview_Click);
    connect(qobject_cast<QPushButton*>(m_lblEditTest), &QPushButton::clicked, this, &frmQuizloom::lblEditTest_Click);
    connect(back, &QPushButton::clicked, this, &frmQuizloom::lblListView_Click);
    connect(back2, &QPushButton::clicked, this, &frmQuizloom::lblListView_Click);
    // Save renames the test shown and stays on it.
    connect(save, &QPushButton::clicked, this, [this] { lblSave_Click(); });
    connect(m_chkTest, &QCheckBox::clicked, this, &frmQuizloom::chkTest_Click);
    connect(m_cmbTemplateName, &TwoColumnCombo::Click, this, &frmQuizloom::cmbTemplateName_Click);

    connect(m_lstChapters, &TwoColumnList::Change, this, &frmQuizloom::lstChapters_Change);
    connect(m_lstTopic, &TwoColumnList::Change, this, &frmQuizloom::lstTopic_Change);
    connect(m_chkSelectAllChapters, &QCheckBox::clicked, this, &frmQuizloom::chkSelectAllChapters_Click);
    connect(m_chkClearAllChapters, &QCheckBox::clicked, this, &frmQuizloom::chkClearAllChapters_Click);
    connect(m_chkShowTopic, &QCheckBox::clicked, this, &frmQuizloom::chkShowTopic_Click);
    connect(m_chkSelectAllTopics, &QCheckBox::clicked, this, &frmQuizloom::chkSelectAllTopics_Click);

    // The name box is filtered so eventFilter can pass its typed keys to txtTestName_KeyPress.
    watchField(m_txtTestName);
    m_txtTestName->installEventFilter(this);
    buildDistribution(entry);
    connectChoicePanel();
}

// ---------------------------------------------------------------------------------------------------
// Loading, activation, keys, closing

void frmQuizloom::beforeLoadLists()
{
    // The fills below would otherwise fire the list and combo change handlers part way through
    // loading.
    FillingGuard filling(FillingControls);
    for (QWidget* w : { static_cast<QWidget*>(txtSearch()), static_cast<QWidget*>(m_txtTestName),
             static_cast<QWidget*>(m_lblTestDetails), static_cast<QWidget*>(m_cboTestType) })
        w->setFont(QFont(kListFont));
    clsFillCombo filler;
    // The test type combo's row index is what GetTestTypeID maps to an ID and what the panel code
    // compares against fixed positions.
    filler.FillCombo(m_cboTestType, QStringLiteral("TESTTYPE"), QStringLiteral(" "), QStringLiteral(" "));
    FillBoardList();
    ResetLevelsAndExclusions();
    FillCommentFonts();
    catalogue::paintFrame(frAddUpdateView(), kFrameColour);
    // Tooltips are set only when ShowToolTips is 1, all from the entity's tooltip section.
    if (ShowToolTips == 1) {
        const QString section = entity().toolTipSection;
        m_lstBoard->setToolTip(GetToolTipText(section, QStringLiteral("lstBoard")));
        m_lstClass->setToolTip(GetToolTipText(section, QStringLiteral("lstClass")));
        m_lstSubject->setToolTip(GetToolTipText(section, QStringLiteral("lstSubject")));
        m_lstChapters->setToolTip(GetToolTipText(section, QStringLiteral("lstChapters")));
        cboPageSize()->setToolTip(ResetPaginationToolTip);
    }
}

// The remembered IDs are copied before any refill. selectIds ticks only IDs that still exist in
// the refreshed lists, so removed boards, classes or subjects drop out of the choice.
void frmQuizloom::onActivate()
{
    // The catalogue may have changed while another window was in front: the boards again, with the
    // choices that still exist.
    const QString boards = SelectedBoardIDs;
    const QString classes = SelectedClassIDs;
    const QString subjects = SelectedSubjectIDList;
    {
        FillingGuard filling(FillingControls);
        FillBoardList();
        // lstBoard_Change clears the lower lists before it tests FillingControls, so the class
        // list is filled only after the boards are ticked again, and the subject list likewise
        // after the classes.
        selectIds(m_lstBoard, boards);
        if (!boards.isEmpty()) {
            FillClassList(boards);
            selectIds(m_lstClass, classes);
        }
        // Subjects are refilled only when classes were remembered; with boards but no classes the
        // subject list stays as the refill left it.
        if (!classes.isEmpty()) {
            FillSubjectList(classes);
            selectIds(m_lstSubject, subjects);
        }
    }
    // Reloads the template combo, since templates may also have changed meanwhile.
    PriveiwTemplate();
}

// Takes the codes queued by the constructor's shortcuts; any other code does nothing. Errors are
// reported under the "ctlDMLOperation1_Click" name.
void frmQuizloom::Form_KeyDown(int keyCode)
{
    try {
        switch (keyCode) {
        case 112:
            ExecuteAction(action::INT_ADD, -1);
            break;
        case 113:
            ExecuteAction(action::INT_EDIT, -1);
            break;
        case 114:
            ExecuteAction(action::INT_LIST, -1);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        reportError(QStringLiteral("ctlDMLOperation1_Click"), e);
    }
}

// Opening a row edits a stored test, so the edit counters are reset and "Create Test from Previous
// Test" is unticked and hidden before the base opens the row. The template controls are hidden
// after it.
void frmQuizloom::grid_DblClick()
{
    EditedTestRow = 0;
    QuestionEditedFlag = 0;
    setTicked(m_chkTest, false);
    m_chkTest->hide();
    CatalogueForm::grid_DblClick();
    m_lblTempName->hide();
    m_cmbTemplateName->hide();
}

// Returns true only when the window was unloaded. A dirty entry face asks to save, and any other
// face goes through Unload_Confirmation.
bool frmQuizloom::CloseForm()
{
    try {
        GridLoading = false;
        if (m_intMode != action::MODE_LIST && IsDirty()) {
            // The dirty flag is cleared before asking and set again on each path that keeps the
            // window open.
            setIsDirty(false);
            const int answer = ShowAlert(QString(), -1, commonMessage(QStringLiteral("save_confirm")),
                saveQuestionStyle(), AppTitle + QStringLiteral(" : ") + windowTitle());
            // A refused save and Cancel keep the test open with its changes.
            if ((answer == 6 && ExecuteAction(action::INT_SAVE, -1) != 0) || (answer != 6 && answer != 7)) {
                setIsDirty(true);
                return false;
            }
        } else if (Unload_Confirmation(this, lblFormCaption()->text(), m_intMode) != 0) {
            return false;
        }
        ChildFormOpen = false;
        unloadMe();
        return true;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("CloseForm"), e);
        return false;
    }
}

// Returning true swallows the event; anything not handled here goes on to
// CatalogueForm::eventFilter.
bool frmQuizloom::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int code = catalogue::typedKey(static_cast<QKeyEvent*>(event));
        // A negative code from typedKey means the key gives no code, so only those with one reach
        // the handlers. For the name box, txtTestName_KeyPress returning 0 swallows the key.
        if (code >= 0 && watched == m_txtTestName && txtTestName_KeyPress(code) == 0)
            return true;
        if (code >= 0 && panelKeyPressed(watched, code))
            return true;
    }
    // This works because courseList turns on mouse tracking, and focus moves only to lists that
    // are enabled and visible.
    if (event->type() == QEvent::MouseMove) {
        // A course list under the mouse takes the focus, so its wheel scrolls it.
        for (TwoColumnList* list : { m_lstBoard, m_lstClass, m_lstSubject, m_lstChapters, m_lstTopic })
            if (watched == list && list->isEnabled() && list->isVisible())
                list->setFocus();
    }
    return CatalogueForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// Commands

int frmQuizloom::performAction(int mode, long p_navigate)
{
    // Save is handled here for the entry face, other known commands go to the base, and anything
    // else returns 0.
    switch (mode) {
    case action::INT_SAVE:
    case action::INT_SAVE_CONTINUE:
    case action::INT_SAVE_DIRTY:
        // After a successful rename, plain INT_SAVE goes back to the list. The continue and dirty
        // variants return the rename result and stay on the test.
        if (m_intMode == action::MODE_EDIT) {
            // A stored test's only change on this face is its name.
            const int result = lblSave_Click();
            return result == 0 && mode == action::INT_SAVE ? ExecuteAction(action::INT_LIST, -1) : result;
        }
        // In add mode every save variant returns kSaveRefused: either Findingerror reports a
        // problem, or the "no_questions" message is shown.
        if (m_intMode == action::MODE_ADD) {
            // A new test is stored by Generate, with its questions; a name alone is no test, and
            // storing one would only hold the name from every later test.
            if (Findingerror())
                return kSaveRefused;
            ShowAlert(QString(), -1, message(QStringLiteral("no_questions")), 64, ActiveFormTitle);
            return kSaveRefused;
        }
        // Any other mode, such as the list face, leaves saving to the base.
        return CatalogueForm::performAction(mode, p_navigate);
    case action::INT_ADD:
    case action::INT_CLEAR:
    case action::INT_LIST:
    case action::INT_CLOSE:
        return CatalogueForm::performAction(mode, p_navigate);
    case action::INT_EDIT:
        // The title is set before the base opens the entry face.
        ActiveFormTitle = entity().entityName;
        return CatalogueForm::performAction(mode, p_navigate);
    case action::INT_DELETE:
        // The edited row is reset before the right check, so a refused delete also leaves it at 0.
        EditedTestRow = 0;
        if (!deleteRightChecked(kDeleteRefused))
            return 0;
        return CatalogueForm::performAction(mode, p_navigate);
    default:
        return 0; // the builder has no other command
    }
}

// Runs twice for an add: first before SetFields to reset the face, and then with afterSetFields
// true, where it only clears FillingControls.
void frmQuizloom::onAdd(bool afterSetFields)
{
    if (afterSetFields) {
        FillingControls = false;
        return;
    }
    // The template data and the previous test's counts are dropped, so a new test starts with no
    // template and test type 0.
    TemplateQuestionCounts.clear();
    TemplateChapterIDList.clear();
    EditedTestRow = 0;
    setTicked(m_chkTest, false);
    m_chkTest->show();
    CurrentTestTypeID = 0;
    m_lblTempName->show();
    m_cmbTemplateName->show();
    setTicked(m_chkSetTimeDuration, false);
    PriveiwTemplate();
    m_fraCustomTestSelections->show();
    m_fraBtnsForAddMode->show();
    m_fraButtons->hide();
    m_lblTestDetails->hide();
    // Lists locked on a stored test (F2 on its face) take the user's ticks again.
    for (TwoColumnList* list : { m_lstBoard, m_lstClass, m_lstSubject })
        list->setEnabled(true);
    // The chapters of the subjects chosen on the list face.
    FillingGuard filling(FillingControls);
    // Chapters come from the subjects still ticked in the strip; with none ticked the chapter list
    // is emptied rather than filled.
    const QString subjects = modUtility::GetSelectedListIDs(m_lstSubject, false);
    if (subjects.isEmpty())
        m_lstChapters->Clear();
    else
        FillChapterList(subjects);
}

// The edit face shows only the name, the details label and the Edit Test, Back, Export, Save and
// Preview buttons. The new-test choices and templates are hidden.
void frmQuizloom::onEdit()
{
    m_fraCustomTestSelections->hide();
    m_fraBtnsForAddMode->hide();
    m_fraButtons->show();
    m_lblTestDetails->show();
    m_lblTempName->hide();
    m_cmbTemplateName->hide();
}

// After a save-and-continue the form goes back to a fresh add.
void frmQuizloom::onSaveContinue()
{
    SetFields(QStringLiteral("ADD"));
}

void frmQuizloom::onListFace()
{
    // The list is filtered by the courses ticked when it was asked for; the lists are then filled
    // again from the catalogue with those ticks kept.
    // Lists locked on a stored test show that test's courses, not a filter: the list keeps the
    // filters it had, so the record arrows and Back page through the same tests.
    if (m_lstBoard->isEnabled()) {
        m_filterBoards = modUtility::GetSelectedListIDs(m_lstBoard, false);
        m_filterClasses = modUtility::GetSelectedListIDs(m_lstClass, false);
        m_filterSubjects = modUtility::GetSelectedListIDs(m_lstSubject, false);
    } else {
        // The globals get the stored filters back, so the class and subject refills below follow
        // the filter and not the stored test's courses.
        SelectedBoardIDs = m_filterBoards;
        SelectedClassIDs = m_filterClasses;
    }
    for (TwoColumnList* list : { m_lstBoard, m_lstClass, m_lstSubject })
        list->setEnabled(true);
    FillingGuard filling(FillingControls);
    FillBoardList();
    // For example, stored board filter "3,5" ticks boards 3 and 5 again after the refill.
    selectIds(m_lstBoard, m_filterBoards);
    if (!SelectedBoardIDs.isEmpty())
        FillClassList(SelectedBoardIDs);
    selectIds(m_lstClass, m_filterClasses);
    // Subjects are refilled only when both boards and classes are chosen, which mirrors the
    // cascade of the change handlers.
    if (!SelectedClassIDs.isEmpty() && !SelectedBoardIDs.isEmpty())
        FillSubjectList(SelectedClassIDs);
    selectIds(m_lstSubject, m_filterSubjects);
}

// The grid is paged by the filters captured in onListFace, plus the trimmed search text, so ticks
// changed later do not affect paging until the list face is shown again.
bool frmQuizloom::retrieve(long p_navigate)
{
    return m_store.RetriveGrid(grid(), m_filterSubjects, QString(), txtSearch()->text().trimmed(), m_filterBoards,
        m_filterClasses, p_navigate);
}

void frmQuizloom::lblListView_Click()
{
    try {
        {
            // The duration boxes are cleared under the guard, so their change handling does not
            // run as they empty.
            FillingGuard filling(FillingControls);
            m_txtDuration[0]->clear();
            m_txtDuration[1]->clear();
        }
        QuestionEditedFlag = 0;
        // Panel rows are cleared before returning to the list, so the next test does not inherit
        // them.
        clearPanelRows(true);
        ExecuteAction(action::INT_LIST, -1);
        ActiveFormTitle = entity().entityName;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lblListView_Click"), e);
    }
}

// ---------------------------------------------------------------------------------------------------
// The entry face's record

void frmQuizloom::AssingValue()
{
    // Copies the entry face into m_store. A non-numeric or empty ID box yields 0 through
    // toLongLong.
    m_store.CustomTestID = idBox()->text().trimmed().toLongLong();
    // Chapter IDs are the comma-joined IDs of every ticked chapter.
    m_store.ChapterIDList = modUtility::GetSelectedListIDs(m_lstChapters, false);
    m_store.TestName = m_txtTestName->text().trimmed();
    const int subjectRow = m_lstSubject->ListIndex();
    // Only the current subject row is stored, not every ticked subject; with no current row the
    // subject is 0.
    m_store.subjectID = subjectRow >= 0 ? qint32(m_lstSubject->ItemData(subjectRow)) : 0;
    m_store.duration = 60;
    m_store.TestTypeID = GetTestTypeID();
    // Total marks are read from the Tag property of the second total label, and a missing property
    // gives 0.
    m_store.TotalMarks = m_lblTotal[1]->property("Tag").toInt();
}

QWidget* frmQuizloom::firstField() const
{
    return m_txtTestName;
}

QString frmQuizloom::entryName() const
{
    return m_txtTestName->text();
}

// The ID depends on the combo's row index, so the order of the TESTTYPE fill must match
// customtest::testTypeIdAt.
int frmQuizloom::GetTestTypeID() const
{
    return customtest::testTypeIdAt(m_cboTestType->ListIndex());
}

QString frmQuizloom::GetTestTypeName(int testTypeId) const
{
    // For ID 0 the combo's current text is used, or an empty string when no type is chosen.
    if (testTypeId == 0)
        return m_cboTestType->ListIndex() >= 0 ? m_cboTestType->Text() : QString();
    return customtest::testTypeName(testTypeId);
}

// The combo is cleared first so repeated calls do not add duplicates. "Select" goes in first
// without data, then each builder template with its ID.
void frmQuizloom::PriveiwTemplate()
{
    try {
        m_cmbTemplateName->Clear();
        m_cmbTemplateName->AddItem(QStringLiteral("Select"));
        for (const builder::TemplateEntry& t : builder::builderTemplates())
            m_cmbTemplateName->AddItem(t.name, t.id);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("PriveiwTemplate"), e);
    }
}

// ---------------------------------------------------------------------------------------------------
// Course lists

void frmQuizloom::selectIds(TwoColumnList* list, const QString& ids)
{
    // Only adds ticks: rows already selected stay selected. IDs must be comma-separated with no
    // spaces, because each one is compared with the row's data as text; for example, "3,12" ticks
    // the rows whose data is 3 or 12.
    if (ids.isEmpty())
        return;
    const QStringList wanted = ids.split(QLatin1Char(','));
    for (int i = 0; i < list->ListCount(); ++i)
        if (wanted.contains(QString::number(list->ItemData(i)))) {
            list->setSelected(i, true);
            // Makes the matched row current without changing the selection.
            list->setCurrentRow(i, QItemSelectionModel::NoUpdate);
        }
}

void frmQuizloom::FillBoardList()
{
    courselists::fillBoards(m_lstBoard);
}

void frmQuizloom::FillClassList(const QString& boardIds)
{
    courselists::fillClasses(m_lstClass, boardIds);
}

void frmQuizloom::FillSubjectList(const QString& classIds)
{
    courselists::fillSubjects(m_lstSubject, classIds);
}

void frmQuizloom::FillChapterList(const QString& subjectIds)
{
    courselists::fillChapters(m_lstChapters, subjectIds);
    // The Select All box is unticked after each refill; SyncSelectAllChapters ticks it again once
    // every row is selected.
    setTicked(m_chkSelectAllChapters, false);
}

void frmQuizloom::FillTopicList(const QString& chapterIds)
{
    courselists::fillTopics(m_lstTopic, chapterIds);
    if (m_lstTopic->isEnabled() && m_lstTopic->isVisible())
        m_lstTopic->setFocus();
}

// Clears below and every list after it, in the order class, subject, chapters, topics. For
// example, passing m_lstSubject clears subjects, chapters and topics but keeps classes. Signals
// are blocked so Clear does not start the change handlers again, and each list's earlier blocked
// state is restored afterwards. The three tick boxes are reset even when nothing was cleared.
void frmQuizloom::clearLowerLists(TwoColumnList* below)
{
    const bool blocked[] = { m_lstClass->blockSignals(true), m_lstSubject->blockSignals(true),
        m_lstChapters->blockSignals(true), m_lstTopic->blockSignals(true) };
    bool clearing = false;
    for (TwoColumnList* list : { m_lstClass, m_lstSubject, m_lstChapters, m_lstTopic }) {
        clearing = clearing || list == below;
        if (clearing)
            list->Clear();
    }
    m_lstClass->blockSignals(blocked[0]);
    m_lstSubject->blockSignals(blocked[1]);
    m_lstChapters->blockSignals(blocked[2]);
    m_lstTopic->blockSignals(blocked[3]);
    setTicked(m_chkSelectAllChapters, false);
    setTicked(m_chkShowTopic, false);
    setTicked(m_chkSelectAllTopics, false);
}

void frmQuizloom::lstBoard_Change()
{
    try {
        clearLowerLists(m_lstClass);
        // The lower lists are cleared even during a programmatic fill; only the refill and the
        // stored IDs wait for a real change.
        if (FillingControls || m_lstBoard->ListCount() == 0)
            return;
        const QString ids = modUtility::GetSelectedListIDs(m_lstBoard, false);
        // The global is stored even when empty, so unticking every board forgets the board choice.
        SelectedBoardIDs = ids;
        if (!ids.isEmpty())
            FillClassList(ids);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lstBoard_Change"), e);
    }
}

void frmQuizloom::lstClass_Change()
{
    try {
        clearLowerLists(m_lstSubject);
        if (FillingControls || m_lstClass->ListCount() == 0)
            return;
        const QString ids = modUtility::GetSelectedListIDs(m_lstClass, false);
        // With classes ticked but no current row, the subject list stays empty and
        // SelectedClassIDs keeps its earlier value.
        if (ids.isEmpty()) {
            SelectedClassIDs.clear();
        } else if (m_lstClass->ListIndex() >= 0) {
            FillSubjectList(ids);
            SelectedClassIDs = ids;
        }
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lstClass_Change"), e);
    }
}

void frmQuizloom::lstSubject_Change()
{
    try {
        if (FillingControls || m_lstSubject->ListCount() == 0)
            return;
        const QString ids = modUtility::GetSelectedListIDs(m_lstSubject, false);
        QStringList names;
        for (int i = 0; i < m_lstSubject->ListCount(); ++i)
            if (m_lstSubject->Selected(i))
                names << m_lstSubject->List(i, 0);
        // Names of all ticked subjects are joined with single spaces.
        SelectedSubjectNames = names.join(QLatin1Char(' '));
        if (!ids.isEmpty() && m_lstSubject->ListIndex() >= 0) {
            clearLowerLists(m_lstChapters);
            FillChapterList(ids);
            SelectedSubjectIDList = ids;
        } else {
            if (ids.isEmpty())
                SelectedSubjectIDList.clear();
            const bool blocked = m_lstChapters->blockSignals(true);
            m_lstChapters->Clear();
            m_lstChapters->blockSignals(blocked);
        }
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lstSubject_Change"), e);
    }
}

void frmQuizloom::lstChapters_Change()
{
    try {
        // When the test is made from a previous test, or there are no chapters, chapter changes do
        // not touch the panel, exclusions or topics.
        if (m_chkTest->isChecked() || m_lstChapters->ListCount() == 0)
            return;
        recountPanelRows();
        const QString ids = modUtility::GetSelectedListIDs(m_lstChapters, false);
        if (TemplateHasTopics)
            setTicked(m_chkShowTopic, true);
        rerunExclusion();
        // Availability is written only once a test type is chosen, using the chapters with no
        // topic filter.
        if (m_cboTestType->ListIndex() >= 0)
            writeAvailability(ids, QString());
        // Topics follow the chapters only while Show Topic is ticked, which a template with topics
        // forces on above.
        if (m_chkShowTopic->isChecked()) {
            if (!ids.isEmpty() && m_lstChapters->ListIndex() >= 0) {
                setTicked(m_chkSelectAllTopics, false);
                FillTopicList(ids);
            } else {
                m_lstTopic->Clear();
                if (ids.isEmpty())
                    setTicked(m_chkSelectAllTopics, false);
            }
        }
        // Runs last so the Select All box matches the final chapter ticks.
        SyncSelectAllChapters();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lstChapters_Change"), e);
    }
}

void frmQuizloom::lstTopic_Change()
{
    try {
        recountPanelRows();
        const int position = m_cboTestType->ListIndex();
        // Positions 4 and 9 are skipped because recountPanelRows refills those choices while
        // keeping each row's pick.
        if (position != 4 && position != 9)
            FillPanelChoices(position);
        rerunExclusion();
        const QString chapters = modUtility::GetSelectedListIDs(m_lstChapters, false);
        const QString topics = modUtility::GetSelectedListIDs(m_lstTopic, false);
        // Availability needs a chosen test type, so without one the handler stops after the panel
        // work.
        if (m_cboTestType->ListIndex() < 0)
            return;
        writeAvailability(chapters, topics);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lstTopic_Change"), e);
    }
}

void frmQuizloom::recountPanelRows()
{
    // The rows of a new test's panel follow the chapters and topics (the tenth row is left as it is).
    const int position = m_cboTestType->ListIndex();
    // Only a new test at type positions 3, 4 or 9 has a panel that follows the chapters and
    // topics.
    if (m_intMode != action::MODE_ADD || (position != 3 && position != 4 && position != 9))
        return;
    // Rows 0 to kPanelRows - 2 are normally rerun. All kPanelRows are rerun only after positions 4
    // and 9 refill their choices.
    int rows = kPanelRows - 1;
    if ((position == 4 || position == 9) && !modUtility::GetSelectedListIDs(m_lstChapters, false).isEmpty()) {
        // The marks or levels on offer are those of the chapters and topics now ticked (the type may
        // have been chosen before any chapter); a row keeps its choice while it is still offered.
        QString chosen[kPanelRows];
        for (int row = 0; row < kPanelRows; ++row)
            if (m_rows[row].range->ListIndex() >= 0)
                chosen[row] = m_rows[row].range->Text();
        FillPanelChoices(position);
        for (int row = 0; row < kPanelRows; ++row) {
            // A remembered choice is looked up by exact text in the refilled list, and a row whose
            // choice is gone is cleared.
            const int still = chosen[row].isEmpty() ? -1 : m_rows[row].range->findText(chosen[row], Qt::MatchExactly);
            if (still < 0) {
                clearPanelRow(row, false);
            } else {
                // Setting the index again under the guard keeps the row's change handling from
                // running before cboRange_Click below.
                FillingGuard filling(FillingControls);
                m_rows[row].range->setListIndex(still);
            }
        }
        rows = kPanelRows;
    }
    for (int row = 0; row < rows; ++row)
        cboRange_Click(row);
    // Totals are updated after every row has been rerun.
    UpdatePanelTotals();
}

// Excluding all questions takes precedence; the partial exclusion reruns only when the exclude-all
// box is unticked.
void frmQuizloom::rerunExclusion()
{
    if (m_chkExcludeALLQuestions->isChecked())
        chkExcludeALLQuestions_Click();
    else if (m_chkExcludeQuestions->isChecked())
        ChkExcludeQuestions_Click();
}

// The Select All box is ticked only when the list has rows and every one is selected: 5 of 5 ticks
// it, while 4 of 5 or an empty list unticks it. SelectAllSyncing keeps chkSelectAllChapters_Click
// from acting on this programmatic tick.
void frmQuizloom::SyncSelectAllChapters()
{
    if (SelectAllSyncing)
        return;
    int selected = 0;
    for (int i = 0; i < m_lstChapters->ListCount(); ++i)
        selected += m_lstChapters->Selected(i) ? 1 : 0;
    SelectAllSyncing = true;
    setTicked(m_chkSelectAllChapters, m_lstChapters->ListCount() > 0 && selected == m_lstChapters->ListCount());
    SelectAllSyncing = false;
}

void frmQuizloom::chkSelectAllChapters_Click()
{
    if (SelectAllSyncing)
        return;
    if (m_chkSelectAllChapters->isChecked())
        SelectAllChapters();
    else
        ClearChapterSelection();
}

// An empty list unticks the box and selects nothing.
void frmQuizloom::SelectAllChapters()
{
    if (m_lstChapters->ListCount() == 0) {
        setTicked(m_chkSelectAllChapters, false);
        return;
    }
    for (int i = 0; i < m_lstChapters->ListCount(); ++i)
        m_lstChapters->setSelected(i, true);
    if (m_lstChapters->isEnabled() && m_lstChapters->isVisible())
        m_lstChapters->setFocus();
    // Pending events other than user input are processed before returning.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmQuizloom::ClearChapterSelection()
{
    // Does nothing while SelectAllSyncing is set, so a programmatic untick does not clear the
    // chapters.
    if (SelectAllSyncing)
        return;
    for (int i = 0; i < m_lstChapters->ListCount(); ++i)
        m_lstChapters->setSelected(i, false);
}

void frmQuizloom::chkClearAllChapters_Click()
{
    if (FillingControls)
        return;
    m_lstChapters->setEnabled(true);
    // Ticking Clear All also puts the test type combo back on row 0.
    if (m_chkClearAllChapters->isChecked() && m_cboTestType->ListCount() > 0)
        m_cboTestType->setListIndex(0);
    // The box unticks itself when the chapter list is empty or the topic list is empty, so with no
    // topics it ends unticked even after clearing the chapters.
    if (m_lstChapters->ListCount() == 0) {
        setTicked(m_chkClearAllChapters, false);
    } else {
        ClearChapterSelection();
        m_lstChapters->scrollToTop();
        setTicked(m_chkSelectAllChapters, false);
    }
    if (m_lstTopic->ListCount() == 0) {
        setTicked(m_chkClearAllChapters, false);
    } else {
        for (int i = 0; i < m_lstTopic->ListCount(); ++i)
            m_lstTopic->setSelected(i, false);
        m_lstTopic->scrollToTop();
    }
    setTicked(m_chkShowTopic, false);
    setTicked(m_chkSelectAllTopics, false);
}

// Unticking clears the topics under the guard and runs even while FillingControls is set; ticking
// is ignored during fills.
void frmQuizloom::chkShowTopic_Click()
{
    if (!m_chkShowTopic->isChecked()) {
        FillingGuard filling(FillingControls);
        setTicked(m_chkSelectAllTopics, false);
        m_lstTopic->Clear();
        return;
    }
    if (FillingControls)
        return;
    const QString ids = modUtility::GetSelectedListIDs(m_lstChapters, false);
    // Show Topic cannot stay ticked without ticked chapters.
    if (ids.isEmpty()) {
        setTicked(m_chkShowTopic, false);
        return;
    }
    if (m_lstChapters->ListIndex() >= 0)
        FillTopicList(ids);
    else
        m_lstTopic->Clear();
}

// The box stays ticked only when there are topics and it was just ticked, in which case every
// topic is selected and Clear All is unticked. Unticking it clears every topic's selection.
void frmQuizloom::chkSelectAllTopics_Click()
{
    if (FillingControls)
        return;
    if (m_lstTopic->ListCount() > 0) {
        const bool ticked = m_chkSelectAllTopics->isChecked();
        for (int i = 0; i < m_lstTopic->ListCount(); ++i)
            m_lstTopic->setSelected(i, ticked);
        if (m_lstTopic->isEnabled() && m_lstTopic->isVisible())
            m_lstTopic->setFocus();
        if (ticked) {
            setTicked(m_chkClearAllChapters, false);
            return;
        }
    }
    setTicked(m_chkSelectAllTopics, false);
}
