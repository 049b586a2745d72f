/*
 * Lets the user narrow five course lists (board, class, subject, chapters, topics), filter by
 * question type, difficulty level and questions used in earlier tests, and move questions between
 * an upper grid of available questions and a lower grid of selected ones. Both grids are redrawn
 * from m_picked, which holds the two lists; each click, search or load changes m_picked first and
 * then re-renders. The FillingLists and LoadingQuestions flags keep handlers from starting loads
 * while code changes controls or a load is running. Generating accepts the dialog and stores the
 * chosen ids in shared globals. An Edit cell hands the question to question entry, and sectioned
 * tests get a floating combo for their Section column.
 */
#include "selection/frmBrowseQue.h"

#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "core/Modal.h"
#include "core/PreviousTests.h"
#include "core/Processing.h"
#include "core/QuestionImages.h"
#include "core/Scrambler.h"
#include "core/Texts.h"
#include "core/WindowChrome.h"
#include "core/clsFillCombo.h"
#include "forms/CourseLists.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/TitleBand.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "questions/Preview.h"
#include "questions/frmQuestionEntry.h"
#include "questions/frmQuestionPreview.h"
#include "selection/DurationBoxes.h"
#include "selection/SelectionHost.h"
#include "selection/SelectionParts.h"
#include "selection/SelectionQueries.h"
#include "selection/SelectionStrings.h"
#include "selection/TestBuilderState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

using namespace modMainModule;
using platform::tw;
using selection::PickedQuestion;

namespace {

// Resting background of the warning label. TimerLblColour_Timer swaps it with kAlarm on every tick
// while a warning is shown.
constexpr long kQuiet = 12648384; // light green
constexpr long kAlarm = 8421631; // light red
// Background of even data rows in both grids. shadeRows paints the odd rows white.
constexpr long kEvenRow = 15066597;

// One grid column: a literal header, which DefineGrid wraps in QLatin1String, and the width passed
// to FlexGrid::setColWidth.
struct Column
{
    const char* header;
    int width;
};

// Upper grid layout. Its order must match the cells fillRow writes for an unselected row: id,
// tick, subject, chapter, text, marks, group, years, level, Edit.
const QList<Column> kAvailableColumns
    = { { "QueID", 700 }, { "", 750 }, { "SubName.", 1000 }, { "Ch.No.", 400 }, { "Question Text", 6500 },
          { "Marks", 600 }, { "GrpNo", 600 }, { "Board Exam Yr.", 0 }, { "Level", 600 }, { "Edit Que", 0 } };
// Lower grid layout for tests without sections. fillRow writes the row number into SrNo and leaves
// the Selected cell empty except for its tick state.
const QList<Column> kSelectedColumns = { { "QueID", 700 }, { "SrNo", 350 }, { "SubName.", 1000 }, { "Ch.No.", 400 },
    { "Question Text", 4300 }, { "Marks", 400 }, { "GrpNo", 600 }, { "Level", 500 }, { "Question Type", 1600 },
    { "Selected", 800 }, { "Edit Que", 1400 } };
// kSelectedColumns plus a trailing Section column. fillRow appends q.section only when m_picked is
// sectioned, so the number of cells matches this layout.
const QList<Column> kSectionedColumns = { { "QueID", 600 }, { "SrNo", 600 }, { "SubName.", 850 }, { "Ch.No.", 600 },
    { "Question Text", 3200 }, { "Marks", 600 }, { "GrpNo", 0 }, { "Level", 500 }, { "Question Type", 1500 },
    { "Selected", 800 }, { "Edit Que", 900 }, { "Section", 1000 } };

// DefineGrid(1) uses this both to pick the lower grid's layout and to switch m_picked into
// sectioned mode.
bool sectionedTest()
{
    return CurrentTestTypeID == 6 || CurrentTestTypeID == 8;
}

// Comma-joined ids without spaces: {12, 7} gives "12,7", and an empty list gives an empty string.
QString ids(const QList<qint64>& list)
{
    QStringList out;
    for (qint64 id : list)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

// Ids of the selected questions, in selection order. These are sent to keep them out of available
// loads and searches, and to total their durations.
QList<qint64> selectedIdsOf(const selection::PickedQuestions& picked)
{
    QList<qint64> out;
    for (const PickedQuestion& q : picked.selected())
        out << q.id;
    return out;
}

// Trims the text and returns it only when core::isIdList accepts it with blanks allowed. Any other
// text becomes empty, which callers read as nothing chosen.
QString checkedIds(const QString& ids)
{
    const QString t = ids.trimmed();
    return core::isIdList(t, core::Blanks::Allowed) ? t : QString();
}

} // namespace

// --- loading -----------------------------------------------------------------------------------------------

frmBrowseQue* frmBrowseQue::loaded()
{
    // Looks up the open instance by its registered name. Gives null when nothing is loaded or the
    // widget found is not this class.
    return qobject_cast<frmBrowseQue*>(Forms::find(formName()));
}

// Returns the open picker when there is one, so only one instance is ever registered. Otherwise it
// creates one under the form named mdiMain and registers it with Forms.
frmBrowseQue* frmBrowseQue::load()
{
    if (frmBrowseQue* d = loaded())
        return d;
    auto* d = new frmBrowseQue(Forms::find(QStringLiteral("mdiMain")));
    Forms::add(d);
    return d;
}

void frmBrowseQue::unload()
{
    Forms::unload(formName());
}

// The factory goes through load(), so asking Forms for the picker by name a second time gives back
// the same instance.
void RegisterPickerForms()
{
    Forms::registerFactory(frmBrowseQue::formName(), [] { return frmBrowseQue::load(); });
}

// Widgets are built first. The question-type combo is then filled, and a failure there is reported
// under Form_Load while construction goes on with an empty combo.
frmBrowseQue::frmBrowseQue(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(formName());
    // The dialog is not deleted when it closes, so its lists and selection survive while it waits
    // for question entry.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildWindow();
    try {
        clsFillCombo().FillCombo(
            m_cboTestType, QStringLiteral("QUESTION_TYPE"), QStringLiteral(" "), QStringLiteral(" "));
    } catch (const std::exception& e) {
        ReportError(location("Form_Load"), e);
    }
    // Set directly here. ResetFilters below ticks all three levels under FillingLists, so no
    // handler recomputes this text until a level or type changes.
    SelectedLevelList = QStringLiteral("1");
    ClearTotals();
    move(tw(3330), tw(1920));
    LoadingQuestions = false;
    m_imgClose->setToolTip(QStringLiteral("Close this question selection form."));
    ResetFilters();
    // A type is chosen only when the combo has rows. Without one, every load stops at the "Please
    // select Question type" alert.
    if (m_cboTestType->ListCount() > 0)
        m_cboTestType->setListIndex(0);
    // Both grids get their headers now. DefineGrid(1) also fixes m_picked's sectioned mode from
    // the current test type.
    DefineGrid(0);
    DefineGrid(1);
}

frmBrowseQue::~frmBrowseQue() = default;

// Prefix for error reports: location("GetBoard") gives "frmBrowseQue - GetBoard".
QString frmBrowseQue::location(const char* procedure) const
{
    return QStringLiteral("frmBrowseQue - ") + QLatin1String(procedure);
}

void frmBrowseQue::buildWindow()
{
    // The window size goes through tw(), while the children below are placed with plain
    // coordinates.
    setFixedSize(tw(11805), tw(8895));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    chrome::setSkinBackground(this, SkinImagePath + QStringLiteral("background.jpg"));
    setMouseTracking(true);
    const QFont unicode(QStringLiteral("Arial Unicode MS"));

    // A band of its own: the white caption on the light skin could hardly be read.
    m_lblFormCaption = chrome::makeCaption(this, QStringLiteral("Select Questions"), QRect(0, 0, width(), 28));
    platform::TitleBand::styleCaption(m_lblFormCaption);
    m_lblFormCaption->setFont(QFont(QStringLiteral("Arial Unicode MS"), 9, QFont::Bold));

    m_imgClose = new platform::ClickableImage(this);
    m_imgClose->setObjectName(QStringLiteral("imgClose"));
    m_imgClose->setPicture(CloseImagePath);
    m_imgClose->setGeometry(width() - 30, 6, 20, 20);
    // While hovered, MakeRolloverEffect shows the close picture's hover look. Leaving passes an
    // empty name, which returns every button to its normal look.
    connect(m_imgClose, &platform::ClickableImage::clicked, this, &frmBrowseQue::imgClose_Click);
    connect(m_imgClose, &platform::ClickableImage::entered, this,
        [this] { MakeRolloverEffect(QStringLiteral("imgClose")); });
    connect(m_imgClose, &platform::ClickableImage::left, this, [this] { MakeRolloverEffect(QString()); });

    // The course lists, side by side.
    const char* listNames[5] = { "lstBoard", "lstClass", "lstSubject", "lstChapters", "lstTopics" };
    const char* listCaptions[5] = { "Board :", "Class :", "Subject :", "Chapters :", "Topics :" };
    const int listLeft[5] = { 10, 135, 260, 410, 600 };
    const int listWidth[5] = { 120, 120, 145, 185, 177 };
    // The list array keeps this order throughout: 0 board, 1 class, 2 subject, 3 chapters, 4
    // topics. courseListChanged and every list handler index by it.
    for (int i = 0; i < 5; ++i) {
        auto* caption = new QLabel(QLatin1String(listCaptions[i]), this);
        caption->setGeometry(listLeft[i], 30, listWidth[i], 16);
        m_lists[i] = new TwoColumnList(this);
        m_lists[i]->setObjectName(QLatin1String(listNames[i]));
        m_lists[i]->setGeometry(listLeft[i], 46, listWidth[i], 84);
        m_lists[i]->setFont(unicode);
        m_lists[i]->setMultiSelect(TwoColumnList::fmMultiSelectMulti);
        m_lists[i]->setMouseTracking(true);
        // eventFilter gives a list keyboard focus when the mouse moves over it.
        m_lists[i]->installEventFilter(this);
    }
    connect(m_lists[0], &TwoColumnList::Change, this, &frmBrowseQue::lstBoard_Change);
    connect(m_lists[1], &TwoColumnList::Change, this, &frmBrowseQue::lstClass_Change);
    connect(m_lists[2], &TwoColumnList::Change, this, &frmBrowseQue::lstSubject_Change);
    connect(m_lists[3], &TwoColumnList::Change, this, &frmBrowseQue::lstChapters_Change);
    connect(m_lists[4], &TwoColumnList::Change, this, &frmBrowseQue::lstTopics_Change);

    auto* lblType = new QLabel(QStringLiteral("Question Type :"), this);
    lblType->setGeometry(10, 136, 95, 20);
    m_cboTestType = new TwoColumnCombo(this);
    m_cboTestType->setObjectName(QStringLiteral("CboTestType"));
    m_cboTestType->setGeometry(105, 136, 190, 20);
    connect(m_cboTestType, &TwoColumnCombo::Click, this, &frmBrowseQue::CboTestType_Click);

    auto* lblLevels = new QLabel(QStringLiteral("Difficulty Level: :"), this);
    lblLevels->setGeometry(305, 136, 110, 20);
    // The three boxes L1 to L3 share one handler, and their ticks feed prepareDifficultyCondition.
    for (int i = 0; i < 3; ++i) {
        m_levels[i] = new QCheckBox(QStringLiteral("L%1").arg(i + 1), this);
        m_levels[i]->setObjectName(QStringLiteral("chkDifficulty%1").arg(i));
        m_levels[i]->setGeometry(415 + i * 42, 136, 42, 20);
        connect(m_levels[i], &QCheckBox::clicked, this, [this, i] { chkDifficulty_Click(i); });
    }
    const char* modes[2] = { "Chapter wise Question", "Topic wise Question" };
    for (int i = 0; i < 2; ++i) {
        m_optMode[i] = new QRadioButton(QLatin1String(modes[i]), this);
        m_optMode[i]->setObjectName(i == 0 ? QStringLiteral("OptChapter") : QStringLiteral("OptTopic"));
        m_optMode[i]->setGeometry(550 + i * 120, 136, i == 0 ? 150 : 110, 20);
    }
    m_optMode[0]->setGeometry(545, 136, 120, 20);
    m_optMode[1]->setGeometry(665, 136, 115, 20);
    m_optMode[0]->setChecked(true);
    // Each mode button reloads only when its own list (chapters or topics) has a current item.
    // Otherwise it alerts.
    connect(m_optMode[0], &QRadioButton::clicked, this, &frmBrowseQue::OptChapter_Click);
    connect(m_optMode[1], &QRadioButton::clicked, this, &frmBrowseQue::OptTopic_Click);

    // Of the three exclusion choices, index 0 asks GetPreviousTestQIDList with a count of 0, index
    // 1 with the number typed in the box, and index 2 excludes nothing, as
    // prepareTestsExcludeCondition and loadFor read them.
    const selection::ExcludeFrame exclude = selection::makeExcludeFrame(this, { QRect(10, 160, 380, 44) });
    m_fraExclude = exclude.frame;
    m_txtNumberOfTests = exclude.numberOfTests;
    for (int i = 0; i < 3; ++i) {
        m_exclude[i] = exclude.choices[i];
        connect(m_exclude[i], &QRadioButton::clicked, this, [this, i] { optExcludeTests_Click(i); });
    }
    // Two digits at most, so the count of last tests runs from 0 to 99. The key filter lets only
    // digits in.
    m_txtNumberOfTests->setMaxLength(2);
    InstallKeyFilter(m_txtNumberOfTests, DigitsOnlyKey);

    auto* lblSearch = new QLabel(QStringLiteral("Search by Question ID :"), this);
    lblSearch->setGeometry(410, 180, 140, 20);
    m_txtQueID = new QLineEdit(this);
    m_txtQueID->setObjectName(QStringLiteral("txtQueID"));
    m_txtQueID->setGeometry(550, 180, 90, 20);
    InstallKeyFilter(m_txtQueID, DigitsOnlyKey);
    m_cmdSearch = new QPushButton(QStringLiteral("Search"), this);
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    m_cmdSearch->setGeometry(648, 179, 70, 22);
    connect(m_cmdSearch, &QPushButton::clicked, this, &frmBrowseQue::cmdSearch_Click);

    const char* headings[2] = { "Available Questions (Double click to preview complete question content)",
        "Selected Questions (Double click to preview complete question content)" };
    // Index 0 is the upper grid of available questions and index 1 the lower grid of selected
    // ones. The grid handlers receive this index.
    const int gridTop[2] = { 226, 398 };
    const int gridHeight[2] = { 134, 118 };
    for (int i = 0; i < 2; ++i) {
        m_lblHeading[i] = new QLabel(QLatin1String(headings[i]), this);
        m_lblHeading[i]->setGeometry(10, gridTop[i] - 18, 600, 16);
        m_lblHeading[i]->setStyleSheet(QStringLiteral("color: #8b0000; font-weight: bold;"));
        m_grid[i] = new FlexGrid(this);
        m_grid[i]->setObjectName(QStringLiteral("msfgQuestions%1").arg(i));
        m_grid[i]->setGeometry(10, gridTop[i], width() - 20, gridHeight[i]);
        m_grid[i]->setFont(unicode);
        m_grid[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The viewport filter watches for right presses, so the Click that follows one is skipped
        // through IgnoreNextGridClick.
        m_grid[i]->viewport()->installEventFilter(this);
        connect(m_grid[i], &FlexGrid::Click, this, [this, i] { msfgQuestions_Click(i); });
        connect(m_grid[i], &FlexGrid::DblClick, this, [this, i] { msfgQuestions_DblClick(i); });
        m_lblTotals[i] = new QLabel(this);
        m_lblTotals[i]->setObjectName(QStringLiteral("lblTotals%1").arg(i));
        m_lblTotals[i]->setGeometry(10, gridTop[i] + gridHeight[i] + 2, 500, 16);
    }
    // The combo sits over a fixed cell rectangle, so scrolling hides it rather than leave it over
    // the wrong cell.
    connect(m_grid[1], &FlexGrid::Scroll, this, [this] { m_cbosection->hide(); });
    connect(m_grid[1], &FlexGrid::LeaveCell, this, [this] {
        // Leaving an empty Section cell gives it the combo's text.
        const int row = m_grid[1]->Row();
        // setSection checks the combo text against the section count. Only an accepted value is
        // written back, and the cell shows the form m_picked stored.
        if (m_picked.sectioned() && m_grid[1]->Col() == ColSection && row >= 1 && row <= m_picked.count()
            && m_grid[1]->TextMatrix(row, ColSection).isEmpty()
            && m_picked.setSection(row - 1, m_cbosection->currentText()))
            m_grid[1]->setTextMatrix(row, ColSection, m_picked.selected().at(row - 1).section);
    });

    // Placed exactly over the upper grid. runLoad hides the grid and shows this label for the span
    // of a load.
    m_lblWait = new QLabel(QStringLiteral("Loading questions, please wait ..."), this);
    m_lblWait->setObjectName(QStringLiteral("lblWait"));
    m_lblWait->setGeometry(m_grid[0]->geometry());
    m_lblWait->setAlignment(Qt::AlignCenter);
    m_lblWait->hide();

    // A child of the lower grid, so the grid's CellRect can place it over a cell. It is editable
    // so a section number can also be typed.
    m_cbosection = new QComboBox(m_grid[1]);
    m_cbosection->setObjectName(QStringLiteral("cbosection"));
    m_cbosection->setEditable(true);
    m_cbosection->setStyleSheet(QStringLiteral("background: white; font-weight: bold;"));
    m_cbosection->hide();
    // Both the combo and its line edit are filtered, so focus leaving either one commits the
    // section through cbosection_LostFocus.
    m_cbosection->installEventFilter(this);
    m_cbosection->lineEdit()->installEventFilter(this);
    // Picking or typing records the grid row being edited. The commit then goes to that row even
    // if the grid's current row changes before focus leaves.
    connect(m_cbosection, &QComboBox::activated, this, [this] { SectionEditRow = m_grid[1]->Row(); });
    connect(m_cbosection, &QComboBox::editTextChanged, this, [this] { SectionEditRow = m_grid[1]->Row(); });

    const int bottom = 538;
    // When ticked, the duration boxes are locked and refilled from the selected questions'
    // durations after every change to the selection.
    m_chkSetTimeDuration = new QCheckBox(QStringLiteral("Calculate Based on Question Duration"), this);
    m_chkSetTimeDuration->setObjectName(QStringLiteral("ChkSetTimeDuration"));
    m_chkSetTimeDuration->setGeometry(10, bottom, 250, 20);
    connect(m_chkSetTimeDuration, &QCheckBox::clicked, this, &frmBrowseQue::ChkSetTimeDuration_Click);
    auto* lblDuration = new QLabel(QStringLiteral("Duration :"), this);
    lblDuration->setGeometry(10, bottom + 24, 60, 20);
    const char* units[2] = { "Hours", "Minutes" };
    for (int i = 0; i < 2; ++i) {
        m_duration[i] = new QLineEdit(this);
        m_duration[i]->setObjectName(QStringLiteral("txtDuration%1").arg(i));
        m_duration[i]->setGeometry(70 + i * 100, bottom + 24, i == 0 ? 36 : 46, 20);
        InstallKeyFilter(m_duration[i], DigitsOnlyKey);
        // Any change to either box rebalances the pair through selection::carryDurationBoxes.
        connect(m_duration[i], &QLineEdit::textChanged, this, [this, i] { txtDuration_Change(i); });
        auto* unit = new QLabel(QLatin1String(units[i]), this);
        unit->setGeometry(110 + i * 110, bottom + 24, 50, 20);
    }
    // The hours box takes the whole hours the minutes box carries over.
    m_duration[0]->setMaxLength(4);
    m_duration[1]->setMaxLength(5);

    // Read only at generation, into PreserveSelectionOrder.
    m_chkPreserveOrder = new QCheckBox(QStringLiteral("Preserve Question order as Question Selected"), this);
    m_chkPreserveOrder->setObjectName(QStringLiteral("chkpreserveorder"));
    m_chkPreserveOrder->setGeometry(280, bottom, 300, 20);
    m_chkPreserveOrder->setStyleSheet(QStringLiteral("color: #008000; font-weight: bold;"));

    // Shows QueHistory for the question just ticked. The timer flashes this label's background
    // while that text is not empty.
    m_fraMsg = new QFrame(this);
    m_fraMsg->setObjectName(QStringLiteral("fraMsg"));
    m_fraMsg->setGeometry(280, bottom + 20, 330, 34);
    m_fraMsg->setFrameShape(QFrame::Box);
    m_fraMsg->setToolTip(QStringLiteral(" Selected question appeared in last FIVE tests "));
    m_lblMsg = new QLabel(m_fraMsg);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    m_lblMsg->setGeometry(2, 2, 326, 30);
    m_lblMsg->setFont(QFont(QStringLiteral("Arial Unicode MS"), 8));
    m_lblMsg->setWordWrap(true);
    m_lblMsg->setAutoFillBackground(true);
    // Every 500 ms it toggles the label's background. showWarning starts it and quietWarning stops
    // it.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TimerLblColour"));
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &frmBrowseQue::TimerLblColour_Timer);
    // Starts quiet: empty text, quiet background, timer stopped.
    quietWarning();

    m_lblGenerateTest = new platform::ClickableImage(this);
    m_lblGenerateTest->setObjectName(QStringLiteral("lblGenerateTest"));
    m_lblGenerateTest->setGeometry(width() - 160, height() - 42, 145, 30);
    // The button picture is drawn rather than loaded. Its last argument picks the hover look,
    // which MakeRolloverEffect switches.
    m_lblGenerateTest->setPixmap(
        chrome::ownButtonPicture(QStringLiteral("Generate Test"), m_lblGenerateTest->size(), false));
    m_lblGenerateTest->setAccessibleName(QStringLiteral("Generate Test"));
    connect(m_lblGenerateTest, &platform::ClickableImage::clicked, this, &frmBrowseQue::lblGenerateTest_Click);
    connect(m_lblGenerateTest, &platform::ClickableImage::entered, this,
        [this] { MakeRolloverEffect(QStringLiteral("lblGenerateTest")); });
}

// The caption label is the only place the title is kept, so FormName reads it back from there.
void frmBrowseQue::setFormName(const QString& caption)
{
    m_lblFormCaption->setText(caption);
}

QString frmBrowseQue::FormName() const
{
    return m_lblFormCaption->text();
}

void frmBrowseQue::ClearTotals()
{
    m_lblTotals[0]->clear();
    m_lblTotals[1]->clear();
}

// Runs under FillingLists so the level and exclusion handlers return at once instead of reloading.
// It ticks all three levels, chooses the no-exclusion option, puts 5 in the read-only count box
// and forgets earlier exclusion ids. The rollback restores the flag's previous value on return.
void frmBrowseQue::ResetFilters()
{
    QScopedValueRollback<bool> filling(FillingLists, true);
    for (QCheckBox* b : m_levels)
        b->setChecked(true);
    m_exclude[2]->setChecked(true);
    m_txtNumberOfTests->setText(QStringLiteral("5"));
    m_txtNumberOfTests->setReadOnly(true);
    ExcludedQuestionIDList.clear();
}

// --- course lists ------------------------------------------------------------------------------------------

void frmBrowseQue::GetBoard()
{
    // A failure is reported under GetBoard instead of propagating to the caller.
    try {
        courselists::fillBoards(m_lists[0]);
    } catch (const std::exception& e) {
        ReportError(location("GetBoard"), e);
    }
}

// Fills every class, unlike FillClassList, which takes only the classes of the chosen boards.
void frmBrowseQue::GetClass()
{
    try {
        courselists::fillEveryClassWithIds(m_lists[1]);
    } catch (const std::exception& e) {
        ReportError(location("GetClass"), e);
    }
}

void frmBrowseQue::GetSubject(const QString& classIds)
{
    try {
        courselists::fillSubjectsWithIds(m_lists[2], classIds);
    } catch (const std::exception& e) {
        ReportError(location("GetSubject"), e);
    }
}

// Unlike the Get fills above, these let exceptions reach the calling list handler, which reports
// them under its own name.
void frmBrowseQue::FillClassList(const QString& boardIds)
{
    courselists::fillClasses(m_lists[1], boardIds);
}

void frmBrowseQue::FillSubjectList(const QString& classIds)
{
    courselists::fillSubjects(m_lists[2], classIds);
}

void frmBrowseQue::FillChapterList(const QString& subjectIds)
{
    courselists::fillChapters(m_lists[3], subjectIds);
}

void frmBrowseQue::FillTopicList(const QString& chapterIds)
{
    courselists::fillTopics(m_lists[4], chapterIds);
}

namespace {
// The ids of the selected items of a list, checked to be ids.
QString chosenIds(TwoColumnList* list)
{
    return checkedIds(modUtility::GetSelectedListIDs(list, false));
}
} // namespace

// A board or class choice empties the lists below it and fills the next one from the chosen ids.
void frmBrowseQue::courseListChanged(int level)
{
    // Everything below the changed list is cleared, so a board change also empties subjects,
    // chapters and topics, not only classes.
    for (int i = level + 1; i < 5; ++i)
        m_lists[i]->Clear();
    if (m_lists[level]->ListCount() == 0)
        return;
    const QString chosen = chosenIds(m_lists[level]);
    // Without a valid selection, the lists below stay empty.
    if (chosen.isEmpty())
        return;
    // Level 0 fills the classes of the chosen boards and level 1 the subjects of the chosen
    // classes. Subjects have their own handler.
    if (level == 0)
        FillClassList(chosen);
    else
        FillSubjectList(chosen);
}

void frmBrowseQue::lstBoard_Change()
{
    try {
        courseListChanged(0);
    } catch (const std::exception& e) {
        ReportError(location("lstBoard_Change"), e);
    }
}

void frmBrowseQue::lstClass_Change()
{
    try {
        courseListChanged(1);
    } catch (const std::exception& e) {
        ReportError(location("lstClass_Change"), e);
    }
}

// Chapters are refilled from the chosen subjects and topics are cleared. SelectedSubjectIDList
// takes the chosen subjects, empty when none is valid. No questions load until a chapter is
// chosen.
void frmBrowseQue::lstSubject_Change()
{
    try {
        if (m_lists[2]->ListCount() == 0)
            return;
        const QString subjects = chosenIds(m_lists[2]);
        m_lists[4]->Clear();
        m_lists[3]->Clear();
        if (!subjects.isEmpty())
            FillChapterList(subjects);
        SelectedSubjectIDList = subjects;
    } catch (const std::exception& e) {
        ReportError(location("lstSubject_Change"), e);
    }
}

// Each chapter change reloads in chapter mode, even when no chapter is chosen. In that case
// loadFor empties the available grid.
void frmBrowseQue::lstChapters_Change()
{
    try {
        if (m_lists[3]->ListCount() == 0)
            return;
        const QString chapters = chosenIds(m_lists[3]);
        if (!chapters.isEmpty())
            FillTopicList(chapters);
        else
            m_lists[4]->Clear();
        ShowChapterQuestions(chapters);
    } catch (const std::exception& e) {
        ReportError(location("lstChapters_Change"), e);
    }
}

// Topics are loaded together with their chapters, so the chapter list must have rows. An empty
// topic choice makes loadFor run in chapter mode.
void frmBrowseQue::lstTopics_Change()
{
    try {
        if (m_lists[3]->ListCount() == 0)
            return;
        ShowTopicQuestions(chosenIds(m_lists[3]), chosenIds(m_lists[4]));
    } catch (const std::exception& e) {
        ReportError(location("lstTopics_Change"), e);
    }
}

// Selects every row whose item data equals id and makes it current. Rows that are already selected
// are skipped.
void frmBrowseQue::CheckIdInListBox(qint64 id, TwoColumnList* list)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->ItemData(i) == id && !list->Selected(i)) {
            list->setListIndex(i);
            list->setSelected(i, true);
        }
}

// Each id parsed from the list is selected in turn, so the row of the last id found ends up
// current.
void frmBrowseQue::SelectListItemsByIDs(TwoColumnList* list, const QString& idList)
{
    for (const qint64 id : core::parseIdsLenient(idList))
        CheckIdInListBox(id, list);
}

// Restores the picker's choices from the global id lists, then loads the available questions once.
// The lists are selected from board down to topic, the order in which each list's items depend on
// the list above.
void frmBrowseQue::FetchFirstTimeRecords()
{
    // With no question types there is nothing to load with, so nothing is restored.
    if (m_cboTestType->ListCount() == 0)
        return;
    {
        // The type and the first level are set under FillingLists so their handlers start no load
        // here. The single load happens at the end.
        QScopedValueRollback<bool> filling(FillingLists, true);
        m_cboTestType->setListIndex(0);
        m_levels[0]->setChecked(true);
    }
    SelectListItemsByIDs(m_lists[0], BoardIDList);
    SelectListItemsByIDs(m_lists[1], ClassIDList);
    SelectListItemsByIDs(m_lists[2], SubjectIDList);
    SelectListItemsByIDs(m_lists[3], ChapterIDList);
    SelectListItemsByIDs(m_lists[4], TopicIDList);
    RefreshAvailableQuestions();
}

// Selects the board, class and subject of each course stored for the custom test, one list at a
// time. All their subject ids go into SelectedSubjectIDList in course order, repeats included.
void frmBrowseQue::SetListItems(qint64 customTestId)
{
    try {
        SelectedSubjectIDList.clear();
        const QList<selection::TestCourse> courses = selection::TestCourses(customTestId);
        for (const selection::TestCourse& c : courses)
            CheckIdInListBox(c.boardId, m_lists[0]);
        for (const selection::TestCourse& c : courses)
            CheckIdInListBox(c.classId, m_lists[1]);
        for (const selection::TestCourse& c : courses)
            CheckIdInListBox(c.subjectId, m_lists[2]);
        QStringList subjects;
        for (const selection::TestCourse& c : courses)
            subjects << QString::number(c.subjectId);
        SelectedSubjectIDList = subjects.join(QLatin1Char(','));
        // No opener presets chapters or topics, so the test opens with none of them chosen.
    } catch (const std::exception& e) {
        ReportError(location("SetListItems"), e);
    }
}

// --- levels, type, exclusions, modes -------------------------------------------------------------------------

void frmBrowseQue::rebuildLevels()
{
    // At least one level stays ticked. When all three are cleared, L1 is ticked again under
    // FillingLists so its own click handler does not run a second rebuild.
    if (!m_levels[0]->isChecked() && !m_levels[1]->isChecked() && !m_levels[2]->isChecked()) {
        QScopedValueRollback<bool> filling(FillingLists, true);
        m_levels[0]->setChecked(true);
    }
    SelectedLevelList = prepareDifficultyCondition();
}

// Builds the level filter from the three ticks. Its text form is decided by
// selection::difficultyCondition.
QString frmBrowseQue::prepareDifficultyCondition() const
{
    return selection::difficultyCondition(m_levels[0]->isChecked(), m_levels[1]->isChecked(), m_levels[2]->isChecked());
}

// Does nothing while code is filling controls. Otherwise it recomputes the levels and, unless a
// load is already running, reloads from the lists' current chapter and topic choices.
void frmBrowseQue::levelOrTypeChanged()
{
    if (FillingLists)
        return;
    rebuildLevels();
    if (!LoadingQuestions)
        RefreshAvailableQuestions();
}

void frmBrowseQue::chkDifficulty_Click(int)
{
    levelOrTypeChanged();
}

void frmBrowseQue::CboTestType_Click()
{
    if (FillingLists || LoadingQuestions)
        return;
    levelOrTypeChanged();
}

// Works from subjectID, the global written at generation, not from the subject list. Box text "3"
// asks for the ids of the last 3 tests, while "0" or a blank box excludes nothing.
QString frmBrowseQue::prepareTestsExcludeCondition() const
{
    if (selection::leadingNumber(subjectID) < 0)
        return QString();
    const QString subjects = checkedIds(subjectID);
    if (m_exclude[0]->isChecked())
        return modUtility::GetPreviousTestQIDList(subjects, 0);
    if (m_exclude[1]->isChecked()) {
        const double n = selection::leadingNumber(m_txtNumberOfTests->text());
        if (n <= 0)
            return QString();
        return modUtility::GetPreviousTestQIDList(subjects, int(qRound(n)));
    }
    return QString();
}

// Choosing the first or third option puts 5 back in the box. Choosing last-N with no positive
// count alerts and opens the box for typing without reloading; the return still restores
// FillingLists through the rollback.
void frmBrowseQue::optExcludeTests_Click(int index)
{
    if (FillingLists || LoadingQuestions)
        return;
    {
        QScopedValueRollback<bool> filling(FillingLists, true);
        if (index != 1) {
            m_txtNumberOfTests->setText(QStringLiteral("5"));
        } else if (selection::leadingNumber(m_txtNumberOfTests->text()) <= 0) {
            ShowAlert(QString(), -1, QStringLiteral("Please enter number of last test to exclude."), 64, AppTitle);
            m_txtNumberOfTests->setReadOnly(false);
            m_txtNumberOfTests->setFocus();
            return;
        }
        // The count box is editable only while the last-N option is ticked.
        m_txtNumberOfTests->setReadOnly(!m_exclude[1]->isChecked());
    }
    // The reload uses ChapterIDList and TopicIDList, the ids saved at the last generation, not the
    // lists' current choices.
    if (m_cboTestType->ListIndex() < 0) {
        LoadingQuestions = false;
        ShowAlert(QString(), -1, QStringLiteral("Please select Question type."), 0, QStringLiteral("Edit Test"));
        return;
    }
    if (TopicIDList.isEmpty())
        ShowChapterQuestions(ChapterIDList);
    else
        ShowTopicQuestions(ChapterIDList, TopicIDList);
}

void frmBrowseQue::OptChapter_Click()
{
    // Chapter mode needs a current chapter item. The alert text comes from the message table under
    // the blank_topic key.
    if (m_lists[3]->ListIndex() < 0) {
        ShowAlert(
            QString(), -1, GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("blank_topic")), 64, AppTitle);
        return;
    }
    if (FillingLists)
        return;
    rebuildLevels();
    if (!LoadingQuestions)
        ShowChapterQuestions(ChapterIDList);
}

void frmBrowseQue::OptTopic_Click()
{
    if (m_lists[4]->ListIndex() < 0) {
        ShowAlert(
            QString(), -1, GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("blank_topic")), 64, AppTitle);
        return;
    }
    if (FillingLists)
        return;
    rebuildLevels();
    if (!LoadingQuestions)
        ShowTopicQuestions(ChapterIDList, TopicIDList);
}

// --- loads ---------------------------------------------------------------------------------------------------

qint64 frmBrowseQue::chosenTypeId() const
{
    // Item data of the chosen type, or 0 when no type is chosen.
    const int i = m_cboTestType->ListIndex();
    return i >= 0 ? m_cboTestType->ItemData(i) : 0;
}

QString frmBrowseQue::chosenTypeName() const
{
    // Empty when no type is chosen. MoveQuestionRow and AddGroupToSelection then record the type
    // as "Not Selected".
    return m_cboTestType->ListIndex() >= 0 ? m_cboTestType->Text() : QString();
}

// Item data of the chapter list's current row, or 0 when none is current. m_picked receives it
// when questions are removed from the selection.
qint64 frmBrowseQue::currentChapterId() const
{
    const int i = m_lists[3]->ListIndex();
    return i >= 0 ? m_lists[3]->ItemData(i) : 0;
}

// Wraps every load. LoadingQuestions is true for its span, so level, type and exclusion handlers
// start no nested load. The wait label stands in for the grid, and an exception becomes an alert.
// Returns false when FillingLists skipped the load or the load threw.
bool frmBrowseQue::runLoad(const std::function<void()>& load)
{
    QScopedValueRollback<bool> loading(LoadingQuestions, true);
    platform::WaitCursor wait;
    m_grid[0]->hide();
    m_lblWait->show();
    bool ran = false;
    if (!FillingLists) {
        try {
            load();
            ran = true;
        } catch (const std::exception& e) {
            ShowAlert(QString(), -1, QString::fromUtf8(e.what()), 64, AppTitle);
        }
    }
    m_grid[0]->show();
    m_lblWait->hide();
    return ran;
}

bool frmBrowseQue::loadFor(const QString& chapterIds, const QString& topicIds)
{
    if (m_cboTestType->ListIndex() < 0) {
        // Inside runLoad, this reset lasts only until runLoad's rollback restores the earlier
        // value.
        LoadingQuestions = false;
        ShowAlert(QString(), -1, QStringLiteral("Please select Question type."), 0, QStringLiteral("Edit Test"));
        return false;
    }
    // Invalid topic text counts as no topics and so gives a chapter-mode load.
    const QString chapters = checkedIds(chapterIds);
    const QString topics = checkedIds(topicIds);
    // With no valid chapters, the available grid is emptied instead of queried.
    if (chapters.isEmpty()) {
        m_picked.clearAvailable();
        renderAvailable();
        return true;
    }
    selection::AvailableFilter f;
    f.chapterIds = chapters;
    f.typeId = chosenTypeId();
    // The comprehension type is recognised by its name, compared without regard to case.
    f.comprehension = chosenTypeName().compare(QLatin1String("COMPREHENSION"), Qt::CaseInsensitive) == 0;
    if (topics.isEmpty()) {
        // A chapter-mode load takes the levels and the exclusion afresh; a topic-mode load keeps them.
        if (SelectedLevelList.isEmpty())
            SelectedLevelList = prepareDifficultyCondition();
        // Cleared first, so choosing the no-exclusion option drops exclusions left by an earlier
        // load.
        ExcludedQuestionIDList.clear();
        if (!m_exclude[2]->isChecked())
            ExcludedQuestionIDList = checkedIds(prepareTestsExcludeCondition());
    } else {
        f.topicIds = topics;
    }
    // A topic-mode load reuses whatever levels and exclusion ids the last chapter-mode load or
    // handler left in the globals.
    f.levels = SelectedLevelList;
    f.excludedIds = ExcludedQuestionIDList;
    // The selected questions' ids go with the filter so the query can leave them out of the
    // available list.
    f.selectedIds = ids(selectedIdsOf(m_picked));
    // A typed id narrows the load. Text that does not parse as a number becomes 0.
    f.questionId = m_txtQueID->text().trimmed().toLongLong();
    m_picked.setAvailable(selection::LoadAvailableQuestions(f));
    renderAvailable();
    return true;
}

// Reads the lists' current choices rather than the globals. With no type, no chapter rows or no
// valid chapter choice, the grid is left as it was.
void frmBrowseQue::RefreshAvailableQuestions()
{
    runLoad([this] {
        if (m_cboTestType->ListIndex() < 0 || m_lists[3]->ListCount() == 0)
            return;
        const QString chapters = chosenIds(m_lists[3]);
        const QString topics = m_lists[4]->ListCount() > 0 ? chosenIds(m_lists[4]) : QString();
        if (chapters.isEmpty())
            return;
        loadFor(chapters, topics);
    });
}

void frmBrowseQue::ShowChapterQuestions(const QString& chapterIds)
{
    // The lambda captures by reference. runLoad calls it before returning, while the arguments
    // still exist.
    runLoad([&] { loadFor(chapterIds, QString()); });
}

void frmBrowseQue::ShowTopicQuestions(const QString& chapterIds, const QString& topicIds)
{
    runLoad([&] { loadFor(chapterIds, topicIds); });
}

// --- grids ---------------------------------------------------------------------------------------------------

void frmBrowseQue::DefineGrid(int index)
{
    // Resets a grid to a header row and one empty row with its layout's columns, all with signals
    // blocked. For the lower grid it also sets m_picked's sectioned flag, so it must run before
    // selected rows are drawn whenever the test type may have changed.
    try {
        platform::WaitCursor wait;
        FlexGrid* g = m_grid[index];
        const bool sectioned = index == 1 && sectionedTest();
        if (index == 1)
            m_picked.setSectioned(sectioned);
        const QList<Column>& cols = index == 0 ? kAvailableColumns : (sectioned ? kSectionedColumns : kSelectedColumns);
        const QSignalBlocker block(g);
        g->Clear();
        g->setRows(2);
        g->setFixedRows(1);
        g->setCols(int(cols.size()));
        g->setRowHeightMin(315);
        g->setBackColorSel(15306770L);
        // Sectioned lower grids leave the body, header and line colours as they were.
        if (!sectioned) {
            g->setBackColor(16579836L);
            g->setBackColorFixed(15000804L);
            g->setGridColor(14804452L);
        }
        g->setSelectionMode(FlexGrid::flexSelectionFree);
        g->setAllowUserResizing(FlexGrid::flexResizeBoth);
        for (int c = 0; c < cols.size(); ++c) {
            g->setTextMatrix(0, c, QLatin1String(cols.at(c).header));
            g->setColWidth(c, cols.at(c).width);
        }
        // Only the tick column is centred: ColTick in the upper grid and ColSelectedTick in the
        // lower one.
        g->setColAlignment(index == 0 ? ColTick : ColSelectedTick, FlexGrid::flexAlignCenterCenter);
        FormatGridHeader(g);
    } catch (const std::exception& e) {
        ShowAlert(location("DefineGrid"), -1, QString::fromUtf8(e.what()), 16, AppTitle);
    }
}

// Writes one question's cells in its grid's column order. In the selected grid, SrNo is the grid
// row, so row 3 shows "3".
void frmBrowseQue::fillRow(FlexGrid* g, int row, const PickedQuestion& q, bool selectedGrid)
{
    const QString marks = customtest::numberText(q.marks);
    QStringList cells;
    if (selectedGrid)
        cells = { QString::number(q.id), QString::number(row), q.subjectName, q.chapterNumber, q.text, marks,
            QString::number(q.groupId), selection::levelName(q.level), q.typeName, QString(), QStringLiteral("Edit") };
    else
        cells = { QString::number(q.id), QString(), q.subjectName, q.chapterNumber, q.text, marks,
            QString::number(q.groupId), q.years, selection::levelName(q.level), QStringLiteral("Edit") };
    if (selectedGrid && m_picked.sectioned())
        cells << q.section;
    for (int c = 0; c < cells.size(); ++c)
        g->setTextMatrix(row, c, cells.at(c));
    // The tick is a check state: unticked on offer, ticked once chosen.
    g->item(row, selectedGrid ? ColSelectedTick : ColTick)
        ->setData(Qt::CheckStateRole, selectedGrid ? Qt::Checked : Qt::Unchecked);
    // The question's own font is applied to its text cell only when that family is installed.
    // Otherwise the cell keeps the grid font.
    if (!q.textFont.isEmpty() && QFontDatabase::families().contains(q.textFont))
        g->item(row, ColText)->setFont(QFont(q.textFont));
}

// Paints data rows 1 to rows: even rows with kEvenRow and odd rows white. A cell without an item
// first gets an empty one so it has a background to set. The trailing blank row is not painted.
void frmBrowseQue::shadeRows(FlexGrid* g, int rows)
{
    const QSignalBlocker block(g);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < g->Cols(); ++c) {
            QTableWidgetItem* it = g->item(r, c);
            if (!it) {
                g->setTextMatrix(r, c, QString());
                it = g->item(r, c);
            }
            it->setBackground(r % 2 == 0 ? platform::vbColor(kEvenRow) : QColor(Qt::white));
        }
}

// Rebuilds the upper grid from m_picked. There is one row for the header, one per question and one
// trailing blank row, so 4 questions give 6 rows.
void frmBrowseQue::renderAvailable()
{
    DefineGrid(0);
    FlexGrid* g = m_grid[0];
    const QSignalBlocker block(g);
    const QList<PickedQuestion>& rows = m_picked.available();
    g->setRows(int(rows.size()) + 2);
    for (int i = 0; i < rows.size(); ++i)
        fillRow(g, i + 1, rows.at(i), false);
    shadeRows(g, int(rows.size()));
    renderTotals();
}

// Keeps the grid's columns and rebuilds only its rows. Shrinking to the header drops the old rows,
// then the grid grows to the question count plus two. The current column is restored, clamped to
// the column range.
void frmBrowseQue::renderSelected()
{
    FlexGrid* g = m_grid[1];
    const QSignalBlocker block(g);
    const int keepCol = g->Col();
    g->setRows(1);
    const QList<PickedQuestion>& rows = m_picked.selected();
    g->setRows(int(rows.size()) + 2);
    // The trailing row's cells are written empty.
    for (int c = 0; c < g->Cols(); ++c)
        g->setTextMatrix(g->Rows() - 1, c, QString());
    for (int i = 0; i < rows.size(); ++i)
        fillRow(g, i + 1, rows.at(i), true);
    shadeRows(g, int(rows.size()));
    g->setCol(qBound(0, keepCol, g->Cols() - 1));
    renderTotals();
}

// Counts and marks come from m_picked, not from the grids. Marks use customtest::numberText
// formatting.
void frmBrowseQue::renderTotals()
{
    m_lblTotals[0]->setText(
        QStringLiteral("Total questions available: ") + QString::number(m_picked.available().size()));
    m_lblTotals[1]->setText(QStringLiteral("Total selected- \tQuestions: ") + QString::number(m_picked.count())
        + QStringLiteral("  Marks: ") + customtest::numberText(m_picked.totalMarks()));
}

qint64 frmBrowseQue::rowQuestionId(int index, int row) const
{
    const QList<PickedQuestion>& rows = index == 0 ? m_picked.available() : m_picked.selected();
    // Data row r holds list item r-1. The header, the trailing blank row and out-of-range rows
    // give 0, which every caller treats as no question.
    return row >= 1 && row <= rows.size() ? rows.at(row - 1).id : 0;
}

void frmBrowseQue::afterMove()
{
    // Every change to the selection redraws both grids. When duration comes from the questions, it
    // is recomputed as well.
    renderAvailable();
    renderSelected();
    if (m_chkSetTimeDuration->isChecked())
        CalculateDurationFromQuestions();
}

void frmBrowseQue::MoveQuestionRow(int row, bool add, bool remove, qint64 questionId)
{
    // The question is found by id first, and row-1 serves as the index only when the id is not
    // found. A removal also passes the current chapter and type to m_picked.
    try {
        if (remove) {
            const int at = m_picked.selectedIndex(questionId);
            m_picked.remove(at >= 0 ? at : row - 1, currentChapterId(), chosenTypeId());
        } else if (add) {
            const int at = m_picked.availableIndex(questionId);
            const QString type = chosenTypeName().isEmpty() ? QStringLiteral("Not Selected") : chosenTypeName();
            m_picked.choose(at >= 0 ? at : row - 1, type);
        }
        afterMove();
        FlexGrid* g = m_grid[add ? 1 : 0];
        // The last data row of the grid that receives the question becomes current and is scrolled
        // into view. After adding a fifth question, the lower grid's row 5 is chosen. After a
        // removal this happens only when a chapter is current.
        const int target = add ? m_picked.count() : int(m_picked.available().size());
        if (target >= 1 && (add || m_lists[3]->ListIndex() >= 0)) {
            g->setRow(target);
            g->setCol(2);
            g->scrollToItem(g->item(target, 2));
            g->setFocus();
        }
    } catch (const std::exception& e) {
        ReportError(location("MoveQuestionRow"), e);
    }
}

void frmBrowseQue::AddGroupToSelection(const QList<qint64>& memberIds)
{
    // The whole group is added in one call, recorded with the type name or "Not Selected".
    const QString type = chosenTypeName().isEmpty() ? QStringLiteral("Not Selected") : chosenTypeName();
    m_picked.addGroup(memberIds, type);
    afterMove();
}

void frmBrowseQue::RemoveGroupFromSelection(const QList<qint64>& memberIds)
{
    m_picked.removeGroup(memberIds, currentChapterId(), chosenTypeId());
    afterMove();
}

void frmBrowseQue::msfgQuestions_Click(int index)
{
    // eventFilter sets this on a right press, so the Click that follows it is skipped once.
    if (IgnoreNextGridClick) {
        IgnoreNextGridClick = false;
        return;
    }
    try {
        FlexGrid* g = m_grid[index];
        const int row = g->Row();
        const int col = g->Col();
        const qint64 id = rowQuestionId(index, row);
        // In the upper grid, ticking a grouped question asks first and then adds the whole group.
        // A lone question moves by itself. Either way, the warning label shows the question's
        // history in earlier tests. The Edit column hands the question to question entry.
        if (index == 0) {
            quietWarning();
            if (col == ColTick && id > 0) {
                const qint64 group = selection::GroupOfQuestion(id);
                if (group != 0) {
                    // Any answer other than 6 leaves the selection unchanged.
                    if (ShowAlert(QString(), -1,
                            QStringLiteral("This Question belongs to a group. Do you want add this group in Test?"), 52,
                            AppTitle)
                        != 6)
                        return;
                    showWarning(id);
                    AddGroupToSelection(selection::GroupMembers(group));
                } else {
                    showWarning(id);
                    MoveQuestionRow(row, true, false, id);
                }
            } else if (col == ColAvailableEdit && id > 0) {
                handOff(0, row);
            }
            return;
        }
        // In the lower grid, the tick removes the question, or its whole group after a confirm. A
        // processing window stays open for the length of the group removal.
        if (col == ColSelectedTick && id > 0) {
            quietWarning();
            const qint64 group = selection::GroupOfQuestion(id);
            if (group != 0) {
                if (ShowAlert(QString(), -1,
                        QStringLiteral("This Question belongs to a group. Do you want to remove this group From Test?"),
                        52, AppTitle)
                    != 6)
                    return;
                const QList<qint64> members = selection::GroupMembers(group);
                modUtility::ShowProcessingWindow(QStringLiteral("Generating Questions...."));
                RemoveGroupFromSelection(members);
                modUtility::CloseProcessingWindow();
            } else {
                MoveQuestionRow(row, false, true, id);
            }
            // After a removal, the first row becomes current again whenever any question remains.
            if (m_picked.count() > 0) {
                g->setRow(1);
                g->setCol(2);
            }
            g->setFocus();
        } else if (col == ColEdit && id > 0) {
            handOff(1, row);
        } else if (col == ColSection && m_picked.sectioned() && id > 0) {
            PlaceSectionCombo();
        }
    } catch (const std::exception& e) {
        ReportError(location("msfgQuestions_Click"), e);
    }
}

// --- warning of earlier tests ----------------------------------------------------------------------------------

void frmBrowseQue::quietWarning()
{
    // Returns the label to rest: timer stopped, text cleared, quiet background.
    m_timer->stop();
    m_lblMsg->clear();
    QPalette p = m_lblMsg->palette();
    p.setColor(QPalette::Window, platform::vbColor(kQuiet));
    m_lblMsg->setPalette(p);
}

void frmBrowseQue::showWarning(qint64 questionId)
{
    // Empty history quiets the label. Otherwise the text stays and the timer starts flashing it.
    const QString history = QueHistory(questionId);
    m_lblMsg->setText(history);
    if (history.isEmpty())
        quietWarning();
    else
        m_timer->start();
}

QString frmBrowseQue::QueHistory(qint64 questionId)
{
    try {
        return selection::QuestionHistory(questionId);
    } catch (const std::exception& e) {
        // A failed lookup alerts and gives empty text, which showWarning treats as no history.
        ShowAlert(QString(), -1, QString::fromUtf8(e.what()) + QStringLiteral(" from QueHistory"), 64, AppTitle);
        return QString();
    }
}

void frmBrowseQue::TimerLblColour_Timer()
{
    QPalette p = m_lblMsg->palette();
    // Only kAlarm turns back into kQuiet. Any other background, including the quiet one, becomes
    // kAlarm on the next tick.
    const bool alarm = p.color(QPalette::Window) == platform::vbColor(kAlarm);
    p.setColor(QPalette::Window, platform::vbColor(alarm ? kQuiet : kAlarm));
    m_lblMsg->setPalette(p);
}

// --- search, preview, sections, duration -----------------------------------------------------------------------

void frmBrowseQue::cmdSearch_Click()
{
    // Replaces the available list with the search result, leaving out questions already selected.
    // If nothing comes back but the id is among the selected, that row becomes current and its
    // text cell is painted with colour 65280. The next renderSelected repaints it through
    // shadeRows.
    try {
        // Empty or non-numeric text gives 0 and reaches the alert.
        const qint64 id = m_txtQueID->text().trimmed().toLongLong();
        if (id <= 0) {
            ShowAlert(QString(), -1, QStringLiteral("Please enter Question ID"), 0, AppTitle);
            return;
        }
        const QList<PickedQuestion> found = selection::SearchQuestion(id, ids(selectedIdsOf(m_picked)));
        m_picked.setAvailable(found);
        renderAvailable();
        renderSelected();
        if (found.isEmpty()) {
            const int at = m_picked.selectedIndex(id);
            if (at >= 0) {
                m_grid[1]->setRow(at + 1);
                m_grid[1]->setCol(ColText);
                m_grid[1]->item(at + 1, ColText)->setBackground(platform::vbColor(65280));
                m_grid[1]->setFocus();
            }
        }
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, QString::fromUtf8(e.what()), 64, AppTitle);
    }
}

void frmBrowseQue::msfgQuestions_DblClick(int index)
{
    // The header and blank rows give id 0, so double-clicking them previews nothing.
    const qint64 id = rowQuestionId(index, m_grid[index]->Row());
    if (id > 0)
        PreviewQuestion(id);
}

void frmBrowseQue::PreviewQuestion(qint64 questionId)
{
    try {
        platform::WaitCursor wait;
        const std::optional<selection::QuestionPreview> q = selection::LoadQuestionPreview(questionId);
        // A question without preview data returns silently.
        if (!q)
            return;
        frmQuestionPreview::ShowQuestion(q->question, q->hint, q->explanation, q->answers);
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, QString::fromUtf8(e.what()), 64, AppTitle);
    }
}

int frmBrowseQue::sectionCount() const
{
    // The question-type-wise dialog's number of sections, 5 while it is not loaded.
    if (QWidget* typeWise = Forms::find(QStringLiteral("FrmBrowseQueTypeWise")))
        if (auto* box = typeWise->findChild<QLineEdit*>(QStringLiteral("txtnoofsections"))) {
            // Box text that does not start with a positive number also falls back to 5.
            const int n = int(selection::leadingNumber(box->text()));
            if (n > 0)
                return n;
        }
    return 5;
}

void frmBrowseQue::PlaceSectionCombo()
{
    FlexGrid* g = m_grid[1];
    // Opens only over a data row of the Section column.
    if (g->Col() != ColSection || g->Row() < 1 || g->Row() > m_picked.count())
        return;
    const int n = sectionCount();
    // m_picked learns the count first so setSection can check entries against it.
    m_picked.setSectionCount(n);
    // The items are rebuilt to exactly 1 to n: cleared when there are more than n, then topped up.
    // For n 3 that gives "1", "2", "3".
    if (m_cbosection->count() > n)
        m_cbosection->clear();
    while (m_cbosection->count() < n)
        m_cbosection->addItem(QString::number(m_cbosection->count() + 1));
    SectionEditRow = g->Row();
    m_cbosection->setGeometry(g->CellRect());
    m_cbosection->setCurrentText(g->TextMatrix(SectionEditRow, ColSection));
    m_cbosection->show();
    // The caret goes to the end of the cell's current text, and taking focus means that leaving
    // the combo commits.
    m_cbosection->lineEdit()->setCursorPosition(int(m_cbosection->currentText().size()));
    m_cbosection->setFocus();
}

void frmBrowseQue::cbosection_LostFocus()
{
    // Has no effect while the combo is hidden, so the call from lblGenerateTest_Click does nothing
    // when no edit is open. m_committingSection stops re-entry while the combo is hidden or an
    // alert is shown.
    if (!m_cbosection->isVisibleTo(this) || m_committingSection)
        return;
    QScopedValueRollback<bool> committing(m_committingSection, true);
    m_cbosection->hide();
    // The row recorded when the combo opened or was edited, not the grid's current row.
    const int row = SectionEditRow;
    if (row < 1 || row > m_picked.count())
        return;
    m_picked.setSectionCount(sectionCount());
    // A rejected value alerts with the allowed range, 1 to the section count, and the cell keeps
    // its old text.
    if (m_picked.setSection(row - 1, m_cbosection->currentText()))
        m_grid[1]->setTextMatrix(row, ColSection, m_picked.selected().at(row - 1).section);
    else
        ShowAlert(QString(), -1, QStringLiteral("Please choose a section from 1 to %1.").arg(m_picked.sectionCount()),
            64, QStringLiteral("Entry Error"));
    m_grid[1]->setCol(0);
}

void frmBrowseQue::txtDuration_Change(int)
{
    selection::carryDurationBoxes(m_duration[0], m_duration[1]);
}

void frmBrowseQue::ChkSetTimeDuration_Click()
{
    const bool fromQuestions = m_chkSetTimeDuration->isChecked();
    // Ticking locks the boxes and fills them from the selected questions.
    selection::lockDurationBoxes(m_duration[0], m_duration[1], fromQuestions);
    if (fromQuestions)
        CalculateDurationFromQuestions();
}

void frmBrowseQue::CalculateDurationFromQuestions()
{
    try {
        // The total is kept in TestDurationTotal and split into hours and minutes, with hours
        // seeded from the current box text. Signals are blocked so writing the boxes does not run
        // carryDurationBoxes.
        TestDurationTotal = selection::QuestionsDuration(selectedIdsOf(m_picked));
        QString hours = m_duration[0]->text(), minutes;
        selection::splitMinutes(TestDurationTotal, hours, minutes);
        const QSignalBlocker b0(m_duration[0]);
        const QSignalBlocker b1(m_duration[1]);
        m_duration[0]->setText(hours);
        m_duration[1]->setText(minutes);
    } catch (const std::exception& e) {
        ReportError(location("CalculateDurationFromQuestions"), e);
    }
}

int frmBrowseQue::TestDuration() const
{
    return selection::durationMinutes(m_duration[0], m_duration[1]);
}

// --- an edited test --------------------------------------------------------------------------------------------

void frmBrowseQue::setEditTestID(qint64 customTestId)
{
    // Remembers the test and loads it. The load replaces the current selection.
    m_editTestId = customTestId;
    LoadEditedTestQuestions(customTestId);
}

void frmBrowseQue::LoadEditedTestQuestions(qint64 customTestId)
{
    // Durations are written with signals blocked. The lower grid is defined first, so sectioned
    // mode is fixed before the test's questions become the selection. The available list is
    // emptied.
    try {
        QString hours, minutes;
        selection::splitMinutes(selection::StoredTestDuration(customTestId), hours, minutes);
        {
            const QSignalBlocker b0(m_duration[0]);
            const QSignalBlocker b1(m_duration[1]);
            m_duration[0]->setText(hours);
            m_duration[1]->setText(minutes);
        }
        const QList<PickedQuestion> rows = selection::LoadTestQuestions(customTestId);
        DefineGrid(1);
        DefineGrid(0);
        m_picked.setSelected(rows);
        m_picked.clearAvailable();
        renderAvailable();
        renderSelected();
    } catch (const std::exception& e) {
        ReportError(location("LoadEditedTestQuestions"), e);
    }
}

// --- generate, close, hand-off ---------------------------------------------------------------------------------

void frmBrowseQue::lblGenerateTest_Click()
{
    // Any open section edit is committed first. A selected question is required, and so is a
    // duration unless it comes from the questions. After the confirm the dialog closes as
    // accepted, and only then are the lists' chapter, topic and subject ids written to the
    // globals.
    cbosection_LostFocus();
    if (m_picked.count() == 0) {
        ShowAlert(
            QString(), -1, GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("no_questions")), 64, AppTitle);
        return;
    }
    if (!m_chkSetTimeDuration->isChecked() && selection::leadingNumber(m_duration[0]->text()) <= 0
        && selection::leadingNumber(m_duration[1]->text()) <= 0) {
        ShowAlert(QString(), -1, GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("set_duration")), 64,
            ActiveFormTitle);
        m_duration[1]->setFocus();
        return;
    }
    PreserveSelectionOrder = m_chkPreserveOrder->isChecked();
    platform::WaitCursor wait;
    if (ShowAlert(QString(), -1, GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("confirm_generation")),
            52, AppTitle)
        != 6)
        return;
    Cancelled = false;
    done(QDialog::Accepted);
    ChapterIDList = chosenIds(m_lists[3]);
    TopicIDList = chosenIds(m_lists[4]);
    subjectID = chosenIds(m_lists[2]);
    if (QuestionEditedFlag == 1) {
        // Back from question entry nobody waits for the picker: it has the builder write the test itself.
        if (selection::SelectionHost* host = selection::builderHost())
            host->generateFromSelection();
        // The flag is cleared and the picker is unloaded later, outside this handler.
        QuestionEditedFlag = 0;
        Forms::unloadLater(formName());
    }
}

void frmBrowseQue::imgClose_Click()
{
    // Closes only after a confirm. Cancelled records that the selection was abandoned, and the
    // combo is hidden so no section edit commits afterwards.
    try {
        if (ShowAlert(QString(), -1,
                GetMessageText(QStringLiteral("Common"), QStringLiteral("close_confirm"))
                    + QStringLiteral(" Question selection form?"),
                52, AppTitle + QStringLiteral(": Select your questions"))
            != 6)
            return;
        Cancelled = true;
        m_cbosection->hide();
        done(QDialog::Rejected);
    } catch (const std::exception& e) {
        ReportError(location("imgClose_Click"), e);
    }
}

void frmBrowseQue::handOff(int index, int row)
{
    // From the upper grid, a chapter must be current. QuestionEditedFlag marks the hand-off so the
    // next generation writes the test through the builder host. It is reset when question entry
    // cannot be shown.
    const qint64 id = rowQuestionId(index, row);
    if (id <= 0)
        return;
    if (index == 0 && m_lists[3]->Text().isEmpty())
        return;
    QuestionEditedFlag = 1;
    auto* entry = qobject_cast<frmQuestionEntry*>(Forms::showChild(QStringLiteral("frmQuestionEntry")));
    if (!entry) {
        QuestionEditedFlag = 0;
        return;
    }
    // Three rounds of pending events run before the id is written into question entry. Its course
    // combos and search button are disabled, so it stays on this question.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    entry->txtQueID()->setText(QString::number(id));
    for (QWidget* w : { static_cast<QWidget*>(entry->cboBoard()), static_cast<QWidget*>(entry->cboSubject()),
             static_cast<QWidget*>(entry->cboClass()), static_cast<QWidget*>(entry->cboChapter()) })
        w->setEnabled(false);
    if (auto* search = entry->findChild<QPushButton*>(QStringLiteral("cmdSearch")))
        search->setEnabled(false);
    entry->ExecuteAction(frmQuestionEntry::kEditByNumber, -1);
    // The picker waits hidden, with all its choices, until question entry has saved the question.
    done(QDialog::Rejected);
    entry->show();
    entry->raise();
}

// --- hover pictures and events ---------------------------------------------------------------------------------

void frmBrowseQue::MakeRolloverEffect(const QString& controlName)
{
    // One name sets every button's look: the named one shows its hover picture, the others their
    // normal one, and an empty name resets all of them. HoveredButtonName keeps the name, with
    // imgGo counted as none.
    try {
        m_imgClose->setPicture(controlName == QLatin1String("imgClose") ? CloseOverImagePath : CloseImagePath);
        m_lblGenerateTest->setPixmap(chrome::ownButtonPicture(QStringLiteral("Generate Test"),
            m_lblGenerateTest->size(), controlName == QLatin1String("lblGenerateTest")));
        HoveredButtonName = controlName == QLatin1String("imgGo") ? QString() : controlName;
    } catch (const std::exception& e) {
        ReportError(location("MakeRolloverEffect"), e);
    }
}

void frmBrowseQue::mouseMoveEvent(QMouseEvent* event)
{
    // Moving over the dialog's background turns off any lit button, and only when one is lit.
    if (!HoveredButtonName.isEmpty())
        MakeRolloverEffect(QString());
    QDialog::mouseMoveEvent(event);
}

void frmBrowseQue::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close the picker: the close picture asks first.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

bool frmBrowseQue::eventFilter(QObject* watched, QEvent* event)
{
    // Focus leaving the combo commits the section only when its drop-down is closed and focus has
    // not gone back to the combo itself.
    if (watched == m_cbosection || watched == m_cbosection->lineEdit()) {
        if (event->type() == QEvent::FocusOut && !m_cbosection->view()->isVisible() && !m_cbosection->hasFocus())
            cbosection_LostFocus();
    } else if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton
        && (watched == m_grid[0]->viewport() || watched == m_grid[1]->viewport())) {
        // A right press on either grid marks the Click that follows it to be ignored.
        IgnoreNextGridClick = true;
    } else if (event->type() == QEvent::MouseMove) {
        // Moving the mouse over an enabled, visible course list gives that list focus.
        for (TwoColumnList* list : m_lists)
            if (watched == list && list->isEnabled() && list->isVisible())
                list->setFocus();
    }
    // Every event is passed on, and none is consumed here.
    return QDialog::eventFilter(watched, event);
}
