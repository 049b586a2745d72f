/*
 * A dialog where the user sets how many questions of each chapter, topic or subject and question
 * type go into a test, with one class serving all three kinds. columnsOf and cellsOf map each kind
 * to its grid columns and to the cell of each row field, and every reader of the grid goes through
 * gridRows. The constructor builds the widgets, resets the levels and exclusions and defines the
 * grid. BuildAvailabilityRows then loads the availability rows under the difficulty and exclusion
 * conditions, and fillAvailablelGrid places them, taking counts from the Template* globals. Counts
 * are typed into an overlay editor and sections into an overlay combo, each written back to the
 * grid with the totals refreshed. The shared flags LoadingQuestions, FillingLists, SkipNextClick
 * and m_committing keep handlers from reloading or re-entering.
 */
#include "selection/SelectionDialog.h"

#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/PreviousTests.h"
#include "core/Texts.h"
#include "core/WindowChrome.h"
#include "platform/ClickableImage.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/TitleBand.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "selection/DurationBoxes.h"
#include "selection/SelectionHost.h"
#include "selection/SelectionParts.h"
#include "selection/TestBuilderState.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>

using namespace modMainModule;
using platform::tw;
using platform::twRect;
using selection::SelectionRow;

namespace {

// One grid column: its header text, its width in the twips that setColWidth takes
// (fitColumnsBesideScrollBar writes pixel widths back multiplied by 15), and a FlexGrid alignment.
struct Column
{
    const char* header;
    int width;
    int alignment;
};

// Short aliases used in the column tables. L also marks a column as text that
// fitColumnsBesideScrollBar may narrow.
constexpr int L = FlexGrid::flexAlignLeftCenter;
constexpr int C = FlexGrid::flexAlignCenterCenter;
constexpr int R = FlexGrid::flexAlignRightCenter;

// Column layout per kind; any kind other than topic-wise or subject-wise gets the chapter layout.
// The order must agree with cellsOf and setRowCells. For example, the topic-wise count column
// "Enter No. of Questions" is index 9, which is cellsOf's count for TopicWise.
const QList<Column>& columnsOf(SelectionKind kind)
{
    static const QList<Column> chapter = { { "SectionNo", 950, C }, { "ChapterID", 0, L }, { "QueTypeID", 0, L },
        { "Ch.No.", 750, C }, { "Chapter Name", 3500, L }, { "Question Type", 2200, L }, { "Marks", 750, R },
        { "Que. Available", 1335, R }, { "Enter No.of Questions", 1800, R } };
    static const QList<Column> topic = { { "TopicID", 0, L }, { "QueTypeID", 0, L }, { "Ch.No.", 750, L },
        { "Chapter Name", 2000, L }, { "Top.No.", 750, L }, { "Topic Name", 3000, L }, { "Question Type", 2315, L },
        { "Marks", 600, R }, { "Que.Avail.", 1200, R }, { "Enter No. of Questions", 2000, R }, { "ChapterID", 0, L } };
    static const QList<Column> subject = { { "SubjectID", 0, L }, { "QueTypeID", 0, L }, { "Sub.No.", 750, L },
        { "Subject Name", 4200, L }, { "Question Type", 2315, L }, { "Marks", 750, R }, { "Que. Available", 1335, R },
        { "Enter No. of Questions", 2000, R } };
    switch (kind) {
    case SelectionKind::TopicWise:
        return topic;
    case SelectionKind::SubjectWise:
        return subject;
    default:
        return chapter;
    }
}

void fitColumnsBesideScrollBar(FlexGrid* grid, const QList<Column>& cols)
{
    // The count typed into the last column must stay in view: when the columns (as wide as their
    // headers at least) pass the grid beside its scroll bar, the widest text columns give way, the
    // widest first, until they are as narrow as the next.
    constexpr int kNarrowest = 60; // pixels
    // The room reserves the vertical bar's hinted width even while no bar shows, plus both frame
    // edges and 2 more pixels, so rows added later don't hide the count column.
    const int room = grid->width() - 2 * grid->frameWidth() - grid->verticalScrollBar()->sizeHint().width() - 2;
    // QMap keeps the text columns in index order, so when several share the widest width the
    // leftmost ones give way first and the loop stops as soon as the overflow is used up.
    QMap<int, int> texts; // text column -> width in pixels
    int total = 0;
    for (int c = 0; c < cols.size(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        total += grid->columnWidth(c);
        if (cols.at(c).alignment == L)
            texts.insert(c, grid->columnWidth(c));
    }
    // Example: text columns of 200, 150 and 100 pixels and an overflow of 80. The first pass cuts
    // the 200 by min(50, 80) = 50, leaving 30. The second pass finds two at 150, next 100, and
    // cuts each by min(50, ceil(30/2)) = 15.
    int overflow = total - room;
    while (overflow > 0) {
        // next starts at kNarrowest, so no step takes a column below 60 pixels. When the widest is
        // already at or under 60, or there are no text columns, the loop gives up with overflow
        // left and the horizontal bar takes the rest.
        int widest = 0, next = kNarrowest, atWidest = 0;
        for (const int w : std::as_const(texts))
            widest = std::max(widest, w);
        for (const int w : std::as_const(texts)) {
            if (w == widest)
                ++atWidest;
            else
                next = std::max(next, w);
        }
        if (widest <= kNarrowest)
            break;
        const int step = std::min(widest - next, (overflow + atWidest - 1) / atWidest);
        for (auto it = texts.begin(); it != texts.end() && overflow > 0; ++it)
            if (it.value() == widest) {
                it.value() -= step;
                overflow -= step;
            }
    }
    // Only columns that changed are written back, converted from pixels to twips at 15 per pixel.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        if (it.value() != grid->columnWidth(it.key()))
            grid->setColWidth(it.key(), it.value() * 15);
}

// Cells of a row by kind: own id, chapter id, number, name..., type id, type name, marks, available.
struct Cells
{
    // Column index of each row field in the kind's grid. A value of -1 means the kind has no such
    // column, and gridRows then reads the field as empty. Chapter-wise uses column 1 for both id
    // and chapterId, since its row's own id is the chapter.
    int id, chapterId, number, typeId, marks, available, count, section;
};

// The indices must stay in step with columnsOf and setRowCells. For topic-wise: id 0 (TopicID),
// typeId 1, number 2 (Ch.No.), marks 7, available 8, count 9 and chapterId 10. Only chapter-wise
// has a section, in column 0.
Cells cellsOf(SelectionKind kind)
{
    switch (kind) {
    case SelectionKind::TopicWise:
        return { 0, 10, 2, 1, 7, 8, 9, -1 };
    case SelectionKind::SubjectWise:
        return { 0, -1, 2, 1, 5, 6, 7, -1 };
    default:
        return { 1, 1, 3, 2, 6, 7, 8, 0 };
    }
}

} // namespace

// --- loading ---------------------------------------------------------------------------------------------

QString SelectionDialog::formName(SelectionKind kind)
{
    // The name serves both as the dialog's objectName and as the Forms lookup key, so there is one
    // instance per kind.
    switch (kind) {
    case SelectionKind::TopicWise:
        return QStringLiteral("frmBrowseTopicwiseQue");
    case SelectionKind::SubjectWise:
        return QStringLiteral("frmBrowseSubjectwiseQuestion");
    default:
        return QStringLiteral("frmBrowseChapterwiseQue");
    }
}

// Null when no form of that name is open, or when the form found is not a SelectionDialog.
SelectionDialog* SelectionDialog::loaded(SelectionKind kind)
{
    return qobject_cast<SelectionDialog*>(Forms::find(formName(kind)));
}

// Reuses the open instance of the kind; otherwise it creates one parented to the form named
// "mdiMain" and adds it to Forms so later calls to loaded find it.
SelectionDialog* SelectionDialog::load(SelectionKind kind)
{
    if (SelectionDialog* d = loaded(kind))
        return d;
    auto* d = new SelectionDialog(kind, Forms::find(QStringLiteral("mdiMain")));
    Forms::add(d);
    return d;
}

void SelectionDialog::unload(SelectionKind kind)
{
    Forms::unload(formName(kind));
}

void RegisterSelectionForms()
{
    // Each factory goes through load, so asking for a kind's form name returns the open instance
    // rather than a second one.
    for (SelectionKind k : { SelectionKind::ChapterWise, SelectionKind::TopicWise, SelectionKind::SubjectWise })
        Forms::registerFactory(SelectionDialog::formName(k), [k] { return SelectionDialog::load(k); });
}

SelectionDialog::SelectionDialog(SelectionKind kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_kind(kind)
{
    setObjectName(formName(kind));
    // done() only hides a dialog that is not deleted on close, so the instance and its grid
    // survive closing and loaded() can still return it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildWindow();

    // First load of this instance.
    move(tw(3330), tw(1920));
    SelectedLevelList = QStringLiteral("1");
    m_lblTotals->clear();
    Cancelled = false;
    m_lblQuestionsValue->setText(QStringLiteral("0"));
    // These calls need the widgets from buildWindow: the reset touches the level boxes, exclusion
    // choices and test count, and DefineGrid lays out the grid columns. Rows come later through
    // FetchFirstTimeRecords.
    ResetLevelAndExcludeQuestion();
    DefineGrid();
}

SelectionDialog::~SelectionDialog() = default;

// Builds the label for error reports, e.g. "frmBrowseChapterwiseQue - DefineGrid".
QString SelectionDialog::location(const char* procedure) const
{
    return objectName() + QStringLiteral(" - ") + QLatin1String(procedure);
}

// Creates every widget at fixed pixel positions on a fixed-size window and wires its handlers.
// Every other method relies on these members existing, so this runs first in the constructor.
void SelectionDialog::buildWindow()
{
    setFixedSize(tw(11805), tw(8895));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    chrome::setSkinBackground(this, SkinImagePath + QStringLiteral("background.jpg"));

    m_lblFormCaption = chrome::makeCaption(this, QStringLiteral("Select Questions"), QRect(0, 0, width(), 32));
    // The skin behind the dialog is light all over: the white caption needs a title band of its own.
    platform::TitleBand::styleCaption(m_lblFormCaption);
    if (m_kind == SelectionKind::SubjectWise)
        m_lblFormCaption->setFont(QFont(QStringLiteral("Verdana"), 9, QFont::Bold));

    m_imgClose = selection::makeClosePicture(this);
    connect(m_imgClose, &platform::ClickableImage::clicked, this, &SelectionDialog::imgClose_Click);

    // Three exclusion choices, read by prepareTestsExcludeCondition: 0 excludes questions of all
    // previous tests, 1 those of the last N tests typed in the box, and 2 excludes nothing.
    const selection::ExcludeFrame exclude
        = selection::makeExcludeFrame(this, { QRect(15, 36, 420, 48), 22, 280, 120, 28 });
    m_fraExcludeTests = exclude.frame;
    m_txtNumberOfTests = exclude.numberOfTests;
    for (int i = 0; i < 3; ++i) {
        m_exclude[i] = exclude.choices[i];
        connect(m_exclude[i], &QRadioButton::clicked, this, [this, i] { optExcludeTests_Click(i); });
    }
    // Chapter-wise and topic-wise allow at most 99 previous tests; subject-wise keeps the frame's
    // own limit.
    if (m_kind != SelectionKind::SubjectWise)
        m_txtNumberOfTests->setMaxLength(2);
    InstallKeyFilter(m_txtNumberOfTests, DigitsOnlyKey);
    connect(m_txtNumberOfTests, &QLineEdit::textChanged, this, &SelectionDialog::txtNumberOfTests_Change);

    auto* lblDifficulty = new QLabel(QStringLiteral("Difficulty Level: :"), this);
    lblDifficulty->setObjectName(QStringLiteral("lblDifficulty"));
    lblDifficulty->setGeometry(450, 58, 110, 20);
    for (int i = 0; i < 3; ++i) {
        m_levels[i] = new QCheckBox(QStringLiteral("L%1").arg(i + 1), this);
        m_levels[i]->setObjectName(QStringLiteral("chkDifficulty%1").arg(i));
        m_levels[i]->setGeometry(560 + i * 40, 58, 40, 20);
        connect(m_levels[i], &QCheckBox::clicked, this, [this, i] { chkDifficulty_Click(i); });
    }

    m_txtSections = new QLineEdit(QStringLiteral("5"), this);
    m_txtSections->setObjectName(QStringLiteral("txtnoofsections"));
    // The sections box exists for every kind because sectionCount reads it. Only chapter-wise
    // shows it and rebuilds the section list when it changes.
    if (m_kind == SelectionKind::ChapterWise) {
        auto* label2 = new QLabel(QStringLiteral("No of Sections : "), this);
        label2->setObjectName(QStringLiteral("Label2"));
        label2->setGeometry(450, 36, 110, 20);
        m_txtSections->setGeometry(560, 36, 30, 20);
        InstallKeyFilter(m_txtSections, DigitsOnlyKey);
        connect(m_txtSections, &QLineEdit::textChanged, this, &SelectionDialog::txtnoofsections_Change);
    } else {
        m_txtSections->hide();
    }

    const char* heading = m_kind == SelectionKind::TopicWise ? "Available Topicwise Questions"
        : m_kind == SelectionKind::SubjectWise               ? "Available Subjectwise Questions"
                                                             : "Available Chapterwise Questions";
    m_lblAvailable = new QLabel(QLatin1String(heading), this);
    m_lblAvailable->setObjectName(QStringLiteral("lblAvailableQuestions"));
    m_lblAvailable->setGeometry(15, 92, 400, 18);
    m_lblAvailable->setStyleSheet(QStringLiteral("color: #8b0000; font-weight: bold;"));

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("msfgQuestions"));
    m_grid->setGeometry(15, 112, width() - 30, 330);
    m_grid->setFont(QFont(QStringLiteral("Arial Unicode MS")));
    // Column widths in twips may add up to more than the grid shows (with a vertical bar, or on a
    // font wider than the one they were measured for): the count column must stay reachable.
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport filter drives the count-column tooltip and marks right-button presses (see
    // eventFilter).
    m_grid->viewport()->installEventFilter(this);
    m_grid->setMouseTracking(true);
    m_grid->viewport()->setMouseTracking(true);
    // The grid passes the key by reference. It is cleared to 0 there, and the original key is
    // handled by msfgQuestions_KeyPress, which may open the count editor.
    connect(m_grid, &FlexGrid::KeyPress, this, [this](int& key) {
        const int k = key;
        key = 0;
        msfgQuestions_KeyPress(k);
    });
    connect(m_grid, &FlexGrid::DblClick, this, &SelectionDialog::msfgQuestions_DblClick);
    connect(m_grid, &FlexGrid::Click, this, &SelectionDialog::msfgQuestions_Click);
    connect(m_grid, &FlexGrid::GotFocus, this, &SelectionDialog::msfgQuestions_GotFocus);
    // On losing focus the current data row is recoloured to match its count, except while rows are
    // loading.
    connect(m_grid, &FlexGrid::LostFocus, this, [this] {
        if (!LoadingQuestions && m_grid->Row() >= 1)
            ColorGridRow(m_grid->Row());
    });
    connect(m_grid, &FlexGrid::LeaveCell, this, &SelectionDialog::msfgQuestions_LeaveCell);
    // Scrolling moves the cell away from the editor laid over it, so an open count is written
    // back, without the availability check.
    connect(m_grid, &FlexGrid::Scroll, this, [this] {
        if (m_editor->isVisibleTo(this))
            commitEditor(false);
    });

    const char* wait = m_kind == SelectionKind::TopicWise ? "Loading Topic-wise details, please wait ..."
        : m_kind == SelectionKind::SubjectWise            ? "Loading Subject-wise details, pl. wait ..."
                                                          : "Loading chapter-wise details, please wait ...";
    // The wait label covers the grid's own rectangle and is shown in its place during a load.
    m_lblWait = new QLabel(QLatin1String(wait), this);
    m_lblWait->setObjectName(QStringLiteral("lblWait"));
    m_lblWait->setGeometry(m_grid->geometry());
    m_lblWait->setAlignment(Qt::AlignCenter);
    m_lblWait->hide();

    // The count editor and the section list are laid over a cell of the grid.
    m_editor = new QLineEdit(m_grid);
    m_editor->setObjectName(QStringLiteral("Text1"));
    m_editor->setStyleSheet(QStringLiteral("background: white; border: 1px solid black; font-weight: bold;"));
    m_editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_editor->hide();
    m_editor->installEventFilter(this);
    // Every keystroke in the editor is written straight into the count cell of m_editRow and the
    // totals refresh. The grid therefore holds the typed text even before the editor is committed.
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (m_editRow >= 1 && m_editRow < m_grid->Rows()) {
            m_grid->setTextMatrix(m_editRow, countColumn(), t);
            refreshTotals();
        }
    });

    m_sections = new QComboBox(m_grid);
    m_sections->setObjectName(QStringLiteral("cbosection"));
    m_sections->setEditable(true);
    m_sections->setStyleSheet(QStringLiteral("background: white; font-weight: bold;"));
    m_sections->hide();
    m_sections->installEventFilter(this);
    m_sections->lineEdit()->installEventFilter(this);
    // A section picked from the list is written into column 0 of the row the list was opened on.
    connect(m_sections, &QComboBox::activated, this, [this](int index) {
        if (m_sectionRow >= 1 && index >= 0)
            m_grid->setTextMatrix(m_sectionRow, 0, m_sections->itemText(index));
    });

    m_lblTotals = new QLabel(this);
    m_lblTotals->setObjectName(QStringLiteral("lblTotals"));
    m_lblTotals->setGeometry(15, 448, 400, 18);

    // Makes a caption label and its value label 170 pixels to its right on the same line, with the
    // value starting at "0".
    auto pair = [this](const char* name, const char* caption, int left, QLabel*& value) {
        auto* l = new QLabel(QLatin1String(caption), this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(left, 470, 170, 18);
        value = new QLabel(QStringLiteral("0"), this);
        value->setObjectName(QLatin1String(name) + QStringLiteral("Value"));
        value->setGeometry(left + 170, 470, 80, 18);
    };
    pair("lblTotalQuestionsSelected", "Total Questions Selected :", 15, m_lblQuestionsValue);
    pair("lblTotalMarksSelected", "Total Marks Selected :", 300, m_lblMarksValue);

    m_chkSetTimeDuration = new QCheckBox(QStringLiteral("Calculate Based on Question Duration"), this);
    m_chkSetTimeDuration->setObjectName(QStringLiteral("ChkSetTimeDuration"));
    m_chkSetTimeDuration->setGeometry(15, 500, 260, 20);
    connect(m_chkSetTimeDuration, &QCheckBox::clicked, this, &SelectionDialog::ChkSetTimeDuration_Click);

    auto* lblDuration = new QLabel(QStringLiteral("Duration :"), this);
    lblDuration->setObjectName(QStringLiteral("lblDuration"));
    lblDuration->setGeometry(300, 500, 70, 20);
    const char* units[2] = { "Hours", "Minutes" };
    // Hours and minutes boxes take digits only; each change goes to carryDurationBoxes.
    for (int i = 0; i < 2; ++i) {
        m_duration[i] = new QLineEdit(this);
        m_duration[i]->setObjectName(QStringLiteral("txtDuration%1").arg(i));
        m_duration[i]->setGeometry(370 + i * 110, 500, i == 0 ? 36 : 50, 20);
        InstallKeyFilter(m_duration[i], DigitsOnlyKey);
        connect(m_duration[i], &QLineEdit::textChanged, this, [this, i] { txtDuration_Change(i); });
        auto* unit = new QLabel(QLatin1String(units[i]), this);
        unit->setObjectName(i == 0 ? QStringLiteral("lblHr") : QStringLiteral("lblMin"));
        unit->setGeometry(410 + i * 115, 500, 60, 20);
    }
    // Whole hours come from the minutes box, so the hours box takes what the minutes box can carry.
    m_duration[1]->setMaxLength(m_kind == SelectionKind::SubjectWise ? 6 : 2);
    m_duration[0]->setMaxLength(m_kind == SelectionKind::SubjectWise ? 4 : 1);

    m_lblGenerateTest = new platform::ClickableImage(this);
    m_lblGenerateTest->setObjectName(QStringLiteral("lblGenerateTest"));
    // The generate picture sits in the window's bottom right corner.
    m_lblGenerateTest->setGeometry(width() - 160, height() - 45, 140, 30);
    setConfirmCaption(QStringLiteral("Generate Test"));
    connect(m_lblGenerateTest, &platform::ClickableImage::clicked, this, &SelectionDialog::lblGenerateTest_Click);
}

void SelectionDialog::setConfirmCaption(const QString& caption)
{
    selection::setButtonCaption(m_lblGenerateTest, caption);
}

void SelectionDialog::setFormName(const QString& caption)
{
    m_lblFormCaption->setText(caption);
    m_lblFormCaption->repaint();
}

QString SelectionDialog::FormName() const
{
    return m_lblFormCaption->text();
}

int SelectionDialog::countColumn() const
{
    return cellsOf(m_kind).count;
}

int SelectionDialog::availableColumn() const
{
    return cellsOf(m_kind).available;
}

// The leading number of the sections box, truncated to int: "5" gives 5. Callers clamp a negative
// result to 0.
int SelectionDialog::sectionCount() const
{
    return int(selection::leadingNumber(m_txtSections->text()));
}

// --- grid ------------------------------------------------------------------------------------------------

void SelectionDialog::DefineGrid()
{
    // Clears the grid setup and writes row 0 headers, widths and alignments for the kind, then
    // narrows text columns to fit. Errors are reported, not thrown, so a load continues after a
    // failed layout.
    try {
        platform::WaitCursor wait;
        const QList<Column>& cols = columnsOf(m_kind);
        selection::resetSelectionGrid(m_grid);
        m_grid->setCols(int(cols.size()));
        for (int c = 0; c < cols.size(); ++c) {
            m_grid->setTextMatrix(0, c, QLatin1String(cols.at(c).header));
            m_grid->setColWidth(c, cols.at(c).width);
            m_grid->setColAlignment(c, cols.at(c).alignment);
        }
        FormatGridHeader(m_grid);
        fitColumnsBesideScrollBar(m_grid, cols);
    } catch (const std::exception& e) {
        ReportError(location("DefineGrid"), e);
    }
}

// Reads data rows 1 to Rows()-1 through cellsOf into SelectionRow values; fields the kind has no
// column for stay empty. Totals, id lists and selection strings are all built from this, so they
// always follow the grid's current text.
QList<SelectionRow> SelectionDialog::gridRows() const
{
    const Cells c = cellsOf(m_kind);
    QList<SelectionRow> rows;
    for (int r = 1; r < m_grid->Rows(); ++r) {
        SelectionRow row;
        row.id = m_grid->TextMatrix(r, c.id);
        row.chapterId = c.chapterId >= 0 ? m_grid->TextMatrix(r, c.chapterId) : QString();
        row.number = m_grid->TextMatrix(r, c.number);
        row.typeId = m_grid->TextMatrix(r, c.typeId);
        row.marks = m_grid->TextMatrix(r, c.marks);
        row.available = m_grid->TextMatrix(r, c.available);
        row.count = m_grid->TextMatrix(r, c.count);
        row.section = c.section >= 0 ? m_grid->TextMatrix(r, c.section) : QString();
        rows << row;
    }
    return rows;
}

void SelectionDialog::ColorGridRow(int row)
{
    // The header row and out-of-range rows are ignored.
    if (row < 1 || row >= m_grid->Rows())
        return;
    // A row counts as chosen when its count's leading number is above 0. Its colour depends on
    // that and on the row number.
    const bool chosen = selection::leadingNumber(m_grid->TextMatrix(row, countColumn())) > 0;
    // The topic-wise grid colours its count cell too; only its hidden chapter column is left out.
    const int last = m_kind == SelectionKind::TopicWise ? countColumn() : countColumn() - 1;
    selection::paintRow(m_grid, row, last, selection::rowColor(row, chosen));
}

void SelectionDialog::setCountCell(int row, const QString& value)
{
    // Cell styles apply to the current cell, so the count cell is made current for a moment.
    // Signals are blocked so the move fires no LeaveCell or Click, and the previous current cell
    // is restored afterwards.
    const QSignalBlocker block(m_grid);
    const int keepRow = m_grid->Row(), keepCol = m_grid->Col();
    m_grid->setTextMatrix(row, countColumn(), value);
    m_grid->setRow(row);
    m_grid->setCol(countColumn());
    m_grid->setCellBackColor(QColor(Qt::white));
    m_grid->setCellFontBold(true);
    m_grid->setCellForeColor(QColor(Qt::black));
    m_grid->setRow(keepRow);
    m_grid->setCol(keepCol);
}

void SelectionDialog::FetchFirstTimeRecords()
{
    BuildAvailabilityRows();
}

QString SelectionDialog::exclusionSubjects() const
{
    // Every subject on offer: earlier tests of any of them may have used the questions offered.
    QStringList subjects;
    // The dialog's own subject, when its leading number is above 0, comes first. For example,
    // subjectID "3" with offered subjects "3,5" gives "3,5".
    const qint64 own = qint64(selection::leadingNumber(subjectID));
    if (own > 0)
        subjects << QString::number(own);
    // Offered subjects are read only while the database is open, and each one is added once.
    if (DBConnection)
        for (const QString& s :
            selection::SubjectsOfOffered(m_kind, m_offered).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!subjects.contains(s))
                subjects << s;
    subjects.removeAll(QString());
    return subjects.join(QLatin1Char(','));
}

QString SelectionDialog::prepareDifficultyCondition() const
{
    return selection::difficultyCondition(m_levels[0]->isChecked(), m_levels[1]->isChecked(), m_levels[2]->isChecked());
}

QString SelectionDialog::prepareTestsExcludeCondition() const
{
    // A negative subject id means no exclusion at all.
    if (selection::leadingNumber(subjectID) < 0)
        return QString();
    if (m_exclude[0]->isChecked())
        return modUtility::GetPreviousTestQIDList(exclusionSubjects(), 0);
    if (m_exclude[1]->isChecked()) {
        // For "last N tests", N is the box's leading number rounded. A box at 0 or blank excludes
        // nothing, as does choice 2.
        const double n = selection::leadingNumber(m_txtNumberOfTests->text());
        if (n <= 0)
            return QString();
        return modUtility::GetPreviousTestQIDList(exclusionSubjects(), int(qRound(n)));
    }
    return QString();
}

void SelectionDialog::BuildAvailabilityRows()
{
    // The overlays are hidden first so no open editor or list sits over rows about to be replaced.
    // The wait label is repainted at once so it shows before the load blocks.
    m_editor->hide();
    m_sections->hide();
    m_grid->hide();
    m_lblWait->show();
    m_lblWait->repaint();
    // LoadingQuestions stays true through the load and fill and gets its earlier value back on any
    // exit. The grid handlers test it and stay idle meanwhile.
    QScopedValueRollback<bool> loading(LoadingQuestions, true);
    QList<AvailabilityRow> rows;
    // Any failure, including a closed database, shows an alert and leaves rows empty, so the grid
    // is filled with no rows and the total reads 0.
    try {
        platform::WaitCursor wait;
        const QString levels = prepareDifficultyCondition();
        const QString excluded = prepareTestsExcludeCondition();
        if (!DBConnection)
            throw std::runtime_error("The database is not open.");
        switch (m_kind) {
        case SelectionKind::TopicWise:
            rows = selection::LoadTopicAvailability(m_offered, levels, excluded);
            break;
        case SelectionKind::SubjectWise:
            rows = selection::LoadSubjectAvailability(m_offered, levels, excluded);
            break;
        default:
            rows = selection::LoadChapterAvailability(m_offered, levels, excluded);
            break;
        }
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, QString::fromStdString(e.what()), 64, AppTitle);
    }
    fillAvailablelGrid(rows);
    qint64 total = 0;
    // Available counts that are not numbers add 0, since toLongLong returns 0 for them.
    for (const AvailabilityRow& a : rows)
        total += a.row.available.toLongLong();
    m_lblTotals->setText(QStringLiteral("Total Available Questions: ") + QString::number(total));
    m_grid->show();
    m_lblWait->hide();
}

void SelectionDialog::setRowCells(int row, const AvailabilityRow& a)
{
    // The cell order must match columnsOf for the kind; cells beyond the list stay untouched.
    const SelectionRow& r = a.row;
    QStringList cells;
    switch (m_kind) {
    case SelectionKind::TopicWise:
        cells = { r.id, r.typeId, r.number, a.chapterName, a.topicNumber, a.topicName, a.typeName, r.marks, r.available,
            r.count, r.chapterId };
        break;
    case SelectionKind::SubjectWise:
        cells = { r.id, r.typeId, r.number, a.subjectName, a.typeName, r.marks, r.available, r.count };
        break;
    default:
        cells = { r.section, r.id, r.typeId, r.number, a.chapterName, a.typeName, r.marks, r.available, r.count };
        break;
    }
    for (int c = 0; c < cells.size(); ++c)
        m_grid->setTextMatrix(row, c, cells.at(c));
}

void SelectionDialog::fillAvailablelGrid(const QList<AvailabilityRow>& rows)
{
    // A template entry describes the row of its chapter (topic, subject) and question type; the entries
    // are matched wherever they stand, each used once, so a template whose entries are out of grid order
    // still fills its rows.
    const auto split = [](const QString& list) { return list.split(QLatin1Char(','), Qt::KeepEmptyParts); };
    const bool bySubject = m_kind == SelectionKind::SubjectWise;
    const QString ownList = bySubject ? TemplateSubjectIDList : TemplateChapterIDList;
    const QStringList owners = ownList.isEmpty() ? QStringList() : split(ownList);
    const QStringList types = split(TemplateQuestionTypeIDs);
    const QStringList counts = split(TemplateQuestionCounts);
    const QStringList sections = split(TemplateSectionNos);
    const QStringList topics = TemplateTopicIDList.isEmpty() ? QStringList() : split(TemplateTopicIDList);
    // One flag per template entry, so a repeated entry fills only one row.
    QList<bool> used(owners.size(), false);
    // The search starts just after the last entry used, so a template already in grid order
    // matches each row on the first try. Example: owners "4,4", types "1,2", p 0, row chapter 4
    // type 2: k 0 fails on type, k 1 matches, and p becomes 2, so the next search wraps to 0.
    int p = 0;
    // Values are compared by leading number, so "07" matches "7". A blank template value never
    // matches.
    const auto same = [](const QString& a, const QString& b) {
        return !a.trimmed().isEmpty() && selection::leadingNumber(a) == selection::leadingNumber(b);
    };
    const auto matches = [&](int k, const SelectionRow& r) {
        // An entry past the end of the type list can never match.
        if (used.at(k) || k >= types.size())
            return false;
        const QString& own = bySubject ? r.id : r.chapterId;
        if (!same(owners.at(k), own) || !same(types.at(k), r.typeId))
            return false;
        // A topic-wise template names each entry's topic as well: keep entries to their topic.
        if (m_kind == SelectionKind::TopicWise && k < topics.size() && !topics.at(k).trimmed().isEmpty())
            return same(topics.at(k), r.id);
        return true;
    };

    // The columns are set up afresh before the rows are written.
    DefineGrid();
    try {
        // Signals are blocked so that filling and moving cells fires no grid handlers.
        const QSignalBlocker block(m_grid);
        int gridRow = 1;
        for (AvailabilityRow a : rows) {
            // Each row starts at count 0, and chapter-wise rows at section 1, unless a template
            // entry supplies values. The row is a copy, so the loaded list is not changed.
            a.row.count = QStringLiteral("0");
            if (m_kind == SelectionKind::ChapterWise)
                a.row.section = QStringLiteral("1");
            int found = -1;
            for (int step = 0; step < owners.size() && found < 0; ++step) {
                const int k = (p + step) % int(owners.size());
                if (matches(k, a.row))
                    found = k;
            }
            if (found >= 0) {
                used[found] = true;
                p = found + 1;
                // A matched entry with no count in the list gives 0. A blank or missing section
                // gives 1.
                a.row.count = found < counts.size() ? counts.at(found) : QStringLiteral("0");
                if (m_kind == SelectionKind::ChapterWise)
                    a.row.section = found < sections.size() && !sections.at(found).trimmed().isEmpty()
                        ? sections.at(found).trimmed()
                        : QStringLiteral("1");
            }
            setRowCells(gridRow, a);
            setCountCell(gridRow, a.row.count);
            ColorGridRow(gridRow);
            // Each filled row adds one more row below it for the next.
            m_grid->setRows(m_grid->Rows() + 1);
            ++gridRow;
        }
        // The spare row below the last filled one is dropped only while more than two rows remain.
        if (m_grid->Rows() > 2)
            m_grid->setRows(m_grid->Rows() - 1);
        m_grid->setRow(1);
        m_grid->setCol(1);
    } catch (const std::exception&) {
        // A fill that fails leaves the grid as far as it came.
    }
    // The labels are reset even when template counts were filled in. They show the real totals at
    // the next refreshTotals.
    m_lblQuestionsValue->setText(QStringLiteral("0"));
    m_lblMarksValue->setText(QStringLiteral("0"));
}

// --- totals and answers ----------------------------------------------------------------------------------

int SelectionDialog::TotalSelectedQuestions()
{
    // Recomputes from the grid and updates the label as a side effect. CheckSelection relies on
    // that, and so on an up-to-date count.
    const int total = selection::totalQuestions(gridRows());
    m_lblQuestionsValue->setText(QString::number(total));
    return total;
}

double SelectionDialog::TotalMarks()
{
    const double total = selection::totalMarks(gridRows());
    m_lblMarksValue->setText(customtest::numberText(total));
    return total;
}

void SelectionDialog::refreshTotals()
{
    TotalSelectedQuestions();
    TotalMarks();
}

// Whole minutes made from the hours and minutes boxes.
int SelectionDialog::TestDuration() const
{
    return selection::durationMinutes(m_duration[0], m_duration[1]);
}

QString SelectionDialog::ChapterIDList() const
{
    // Subject-wise rows have no chapter column, so their chapter ids are read as empty.
    return selection::distinctIds(gridRows(), selection::IdField::ChapterId);
}

QString SelectionDialog::TopicIDList() const
{
    // Only the topic-wise and subject-wise grids hold those ids in their own id column; other
    // kinds give an empty string.
    return m_kind == SelectionKind::TopicWise ? selection::distinctIds(gridRows(), selection::IdField::Id) : QString();
}

QString SelectionDialog::SubjectIDList() const
{
    return m_kind == SelectionKind::SubjectWise ? selection::distinctIds(gridRows(), selection::IdField::Id)
                                                : QString();
}

QString SelectionDialog::ChapterNumberList() const
{
    return selection::distinctIds(gridRows(), selection::IdField::Number);
}

QString SelectionDialog::QueTypeWiseQueSelection() const
{
    // Topic-wise goes through its own Topic methods, so those stay callable by name. The other
    // kinds pick their selectionString form here.
    switch (m_kind) {
    case SelectionKind::TopicWise:
        return TopicQueTypeWiseQueSelection();
    case SelectionKind::SubjectWise:
        return selection::selectionString(gridRows(), selection::SelectionForm::SubjectType);
    default:
        return selection::selectionString(gridRows(), selection::SelectionForm::ChapterType);
    }
}

QString SelectionDialog::MarkWiseQueSelection() const
{
    switch (m_kind) {
    case SelectionKind::TopicWise:
        return TopicMarkWiseQueSelection();
    case SelectionKind::SubjectWise:
        return selection::selectionString(gridRows(), selection::SelectionForm::SubjectMarks);
    default:
        return selection::selectionString(gridRows(), selection::SelectionForm::ChapterMarks);
    }
}

QString SelectionDialog::TopicQueTypeWiseQueSelection() const
{
    return selection::selectionString(gridRows(), selection::SelectionForm::TopicType);
}

QString SelectionDialog::TopicMarkWiseQueSelection() const
{
    return selection::selectionString(gridRows(), selection::SelectionForm::TopicMarks);
}

// --- levels, exclusions, duration ------------------------------------------------------------------------

void SelectionDialog::ResetLevelAndExcludeQuestion()
{
    // setText on the tests box emits textChanged, and txtNumberOfTests_Change returns while
    // FillingLists is set. The reset therefore doesn't reload rows. All three levels end checked,
    // choice 2 (no exclusion) is set, and the box holds a read-only 5.
    QScopedValueRollback<bool> filling(FillingLists, true);
    for (QCheckBox* b : m_levels)
        b->setChecked(true);
    m_exclude[2]->setChecked(true);
    m_txtNumberOfTests->setText(QStringLiteral("5"));
    m_txtNumberOfTests->setReadOnly(true);
    ExcludedQuestionIDList.clear();
}

void SelectionDialog::chkDifficulty_Click(int)
{
    if (FillingLists || LoadingQuestions)
        return;
    // At least one level always stays checked: unchecking the last one checks L1 again before the
    // reload.
    if (!m_levels[0]->isChecked() && !m_levels[1]->isChecked() && !m_levels[2]->isChecked()) {
        QScopedValueRollback<bool> filling(FillingLists, true);
        m_levels[0]->setChecked(true);
    }
    BuildAvailabilityRows();
}

void SelectionDialog::optExcludeTests_Click(int index)
{
    if (FillingLists || LoadingQuestions)
        return;
    // Choosing all tests or none puts 5 back in the box without a reload from the text change.
    // Choosing the last N with no positive N asks for a number and opens the box. The reload then
    // comes from txtNumberOfTests_Change as digits are typed.
    if (index != 1) {
        QScopedValueRollback<bool> filling(FillingLists, true);
        m_txtNumberOfTests->setText(QStringLiteral("5"));
    } else if (selection::leadingNumber(m_txtNumberOfTests->text()) <= 0) {
        ShowAlert(QString(), -1, QStringLiteral("Please enter number of last test to exclude."), 64, AppTitle);
        m_txtNumberOfTests->setReadOnly(false);
        m_txtNumberOfTests->setFocus();
        return;
    }
    // The box is editable only while choice 1 is selected.
    m_txtNumberOfTests->setReadOnly(!m_exclude[1]->isChecked());
    BuildAvailabilityRows();
}

void SelectionDialog::txtNumberOfTests_Change()
{
    if (FillingLists || LoadingQuestions)
        return;
    // Each change of the number reloads the grid, once per keystroke.
    BuildAvailabilityRows();
}

void SelectionDialog::txtnoofsections_Change()
{
    // Clearing first makes fillSectionList rebuild the list from 1 for the new count.
    m_sections->clear();
    fillSectionList();
}

void SelectionDialog::txtDuration_Change(int)
{
    selection::carryDurationBoxes(m_duration[0], m_duration[1]);
}

void SelectionDialog::ChkSetTimeDuration_Click()
{
    selection::lockDurationBoxes(m_duration[0], m_duration[1], m_chkSetTimeDuration->isChecked());
}

// --- count and section editing ---------------------------------------------------------------------------

void SelectionDialog::msfgQuestions_KeyPress(int keyAscii)
{
    if (LoadingQuestions)
        return;
    // The key is passed through DigitsOnlyKey first. ShowCellEditor acts only on the count column.
    ShowCellEditor(DigitsOnlyKey(keyAscii));
}

void SelectionDialog::ShowCellEditor(int keyAscii)
{
    // Works only on the count column of a data row.
    if (m_grid->Col() != countColumn() || m_grid->Row() < 1)
        return;
    m_editRow = m_grid->Row();
    m_editor->setGeometry(m_grid->CellRect());
    // A digit starts a fresh count, replacing the cell with that digit. Any other key, such as the
    // space a double click passes, opens the editor on the cell's current text.
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    {
        // Signals are blocked so the textChanged handler doesn't fire during setup; the digit is
        // written to the grid explicitly instead.
        const QSignalBlocker block(m_editor);
        m_editor->setText(digit ? QString(QChar(keyAscii)) : m_grid->TextMatrix(m_editRow, countColumn()));
    }
    if (digit)
        m_grid->setTextMatrix(m_editRow, countColumn(), m_editor->text());
    m_editor->show();
    m_editor->setCursorPosition(int(m_editor->text().size()));
    refreshTotals();
    m_editor->setFocus();
}

void SelectionDialog::commitEditor(bool check)
{
    // m_committing blocks re-entry. Hiding the focused editor sends it FocusOut, which reaches
    // this method again through Text1_LostFocus.
    if (!m_editor->isVisibleTo(this) || m_committing)
        return;
    QScopedValueRollback<bool> committing(m_committing, true);
    const int row = m_editRow;
    m_editor->hide();
    if (row < 1 || row >= m_grid->Rows())
        return;
    m_grid->setTextMatrix(row, countColumn(), m_editor->text());
    // Counts are compared by leading number. With 12 available, a typed 15 resets the cell and
    // editor to 0 with an alert, while 12 stays.
    if (check
        && selection::leadingNumber(m_editor->text())
            > selection::leadingNumber(m_grid->TextMatrix(row, availableColumn()))) {
        m_grid->setTextMatrix(row, countColumn(), QStringLiteral("0"));
        const QSignalBlocker block(m_editor);
        m_editor->setText(QStringLiteral("0"));
        ShowAlert(QString(), -1, QStringLiteral("You cannot select more questions than AVAILABLE."), 64,
            QStringLiteral("Entry Error"));
    }
    ColorGridRow(row);
    refreshTotals();
}

void SelectionDialog::Text1_LostFocus()
{
    commitEditor(true);
}

void SelectionDialog::msfgQuestions_GotFocus()
{
    if (LoadingQuestions)
        return;
    // An open editor is committed with the availability check first. Then a blank count on a row
    // that has an id becomes "0".
    commitEditor(true);
    const int row = m_grid->Row();
    if (row < 1 || row >= m_grid->Rows() || m_grid->TextMatrix(row, cellsOf(m_kind).id).isEmpty())
        return;
    const QString count = m_grid->TextMatrix(row, countColumn()).trimmed();
    m_grid->setTextMatrix(row, countColumn(), count.isEmpty() ? QStringLiteral("0") : count);
    ColorGridRow(row);
}

void SelectionDialog::msfgQuestions_LeaveCell()
{
    // Leaving a cell writes the editor's text back without the availability check. m_committing
    // makes the FocusOut from hiding skip the checked commit.
    if (m_editor->isVisibleTo(this) && !m_committing) {
        QScopedValueRollback<bool> committing(m_committing, true);
        m_editor->hide();
        if (m_editRow >= 1 && m_editRow < m_grid->Rows())
            m_grid->setTextMatrix(m_editRow, countColumn(), m_editor->text());
    }
    refreshTotals();
}

void SelectionDialog::msfgQuestions_DblClick()
{
    if (LoadingQuestions)
        return;
    // The count column opens the editor on its current text. Column 0 of the chapter-wise grid
    // opens the section list.
    if (m_grid->Col() == countColumn())
        ShowCellEditor(' ');
    else if (m_kind == SelectionKind::ChapterWise && m_grid->Col() == 0)
        showSectionList();
}

void SelectionDialog::msfgQuestions_Click()
{
    // eventFilter sets this flag on a right-button press, so the click that follows is ignored
    // once.
    if (SkipNextClick) {
        SkipNextClick = false;
        return;
    }
    if (LoadingQuestions || m_kind != SelectionKind::ChapterWise)
        return;
    // Only the chapter-wise grid has sections. Its list is kept in step with the section count on
    // each click.
    fillSectionList();
}

void SelectionDialog::fillSectionList()
{
    // The list holds "1" to n. A smaller n clears it first, so it is rebuilt: going from 5 to 3
    // leaves 1, 2, 3. A negative count is treated as 0.
    const int n = qMax(0, sectionCount());
    if (m_sections->count() > n)
        m_sections->clear();
    while (m_sections->count() < n)
        m_sections->addItem(QString::number(m_sections->count() + 1));
}

void SelectionDialog::showSectionList()
{
    const int row = m_grid->Row();
    // Only data rows that have an id get a section list.
    if (row < 1 || m_grid->TextMatrix(row, cellsOf(m_kind).id).isEmpty())
        return;
    fillSectionList();
    m_sectionRow = row;
    m_sections->setGeometry(m_grid->CellRect());
    m_sections->setCurrentText(m_grid->TextMatrix(row, 0));
    m_sections->show();
    m_sections->setFocus();
}

void SelectionDialog::cbosection_LostFocus()
{
    // Runs once per opening of the list: a hidden list or a commit already in progress returns at
    // once.
    if (!m_sections->isVisibleTo(this) || m_committing)
        return;
    QScopedValueRollback<bool> committing(m_committing, true);
    const int row = m_sectionRow;
    m_sections->hide();
    if (row < 1 || row >= m_grid->Rows())
        return;
    // A section is one of the offered numbers; anything else typed keeps the row's section.
    const QString typed = m_sections->currentText().trimmed();
    // An accepted section is written back as its integer value. A rejected one leaves the row's
    // section and tells the allowed range.
    if (selection::isSectionNumber(typed, sectionCount()))
        m_grid->setTextMatrix(row, 0, QString::number(typed.toInt()));
    else
        ShowAlert(QString(), -1, QStringLiteral("Please choose a section from 1 to %1.").arg(qMax(0, sectionCount())),
            64, QStringLiteral("Entry Error"));
    ColorGridRow(row);
}

// --- confirm and close -----------------------------------------------------------------------------------

bool SelectionDialog::CheckSelection()
{
    // The question count and duration are checked first. Chapter-wise also needs every section
    // that missingSections reports to be filled, with focus going to the minutes box on failure.
    if (!selection::checkQuestionsAndDuration(
            TotalSelectedQuestions(), m_chkSetTimeDuration, m_duration[0], m_duration[1], 0))
        return false;
    if (m_kind == SelectionKind::ChapterWise) {
        const QStringList missing = selection::missingSections(gridRows());
        if (!missing.isEmpty()) {
            ShowAlert(QString(), -1,
                QStringLiteral("Please add questions in section ") + missing.join(QLatin1Char(','))
                    + QStringLiteral(" . Then create the test again."),
                0, QStringLiteral("Quizloom"));
            m_duration[1]->setFocus();
            return false;
        }
    }
    return true;
}

void SelectionDialog::lblGenerateTest_Click()
{
    // A count still open in the editor is checked against the available number before it counts.
    commitEditor(true);
    // An open section list is written back too, so the check sees the final grid. Only then is the
    // dialog accepted with Cancelled false.
    cbosection_LostFocus();
    if (!CheckSelection())
        return;
    platform::WaitCursor wait;
    Cancelled = false;
    done(QDialog::Accepted);
}

void SelectionDialog::imgClose_Click()
{
    try {
        if (!selection::confirmCloseSelection())
            return;
        // The host whose edit flag is cleared depends on SelectionHostIsTestBuilder. A null host
        // is skipped.
        selection::SelectionHost* host
            = SelectionHostIsTestBuilder ? selection::builderHost() : selection::templateHost();
        if (host && host->selectionEditFlag())
            host->resetSelectionEditFlag();
        // Closing is always a cancel, also while a stored template is being edited: nothing is generated
        // or saved from a dialog the user closed.
        Cancelled = true;
        m_editor->hide();
        m_sections->hide();
        done(QDialog::Rejected);
    } catch (const std::exception& e) {
        ReportError(location("imgClose_Click"), e);
    }
}

void SelectionDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close the dialog: the close picture asks first.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

bool SelectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Losing focus commits the count with the availability check, and so does Enter or an arrow
    // key, since each moves focus to the grid.
    if (watched == m_editor) {
        if (event->type() == QEvent::FocusOut) {
            Text1_LostFocus();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            // The cell already holds the typed text through the textChanged handler. The editor is
            // hidden before focus moves, so the FocusOut commit returns early and Esc leaves that
            // text unchecked.
            case Qt::Key_Escape:
                m_editor->hide();
                m_grid->setFocus();
                refreshTotals();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_grid->setFocus();
                refreshTotals();
                return true;
            case Qt::Key_Down:
            case Qt::Key_Up: {
                const int row = m_grid->Row();
                m_grid->setFocus();
                // The row moves only within the data rows, after the commit that the focus change
                // triggers.
                if (key->key() == Qt::Key_Down && row < m_grid->Rows() - 1)
                    m_grid->setRow(row + 1);
                else if (key->key() == Qt::Key_Up && row > 1)
                    m_grid->setRow(row - 1);
                refreshTotals();
                return true;
            }
            // Editing and movement keys stay with the editor.
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Tab:
                return false;
            default:
                // Only single ASCII digits reach the editor; every other key is swallowed.
                if (key->text().size() == 1 && key->text().at(0).isDigit() && key->text().at(0).unicode() < 128)
                    return false;
                return true;
            }
        }
    } else if (watched == m_sections || watched == m_sections->lineEdit()) {
        // The commit runs only when the popup is closed and focus has left the combo itself.
        // Moving focus between the combo, its line edit and its popup therefore keeps the list
        // open.
        if (event->type() == QEvent::FocusOut && !m_sections->view()->isVisible() && !m_sections->hasFocus())
            cbosection_LostFocus();
    } else if (watched == m_grid->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            // The tooltip shows only while the mouse is over the count column.
            m_grid->setToolTip(
                m_grid->MouseCol() == countColumn() ? QStringLiteral("Enter number of questions.") : QString());
        } else if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            SkipNextClick = true;
        }
    }
    // Every event still goes on to the default handling, including the ones acted on here.
    return QDialog::eventFilter(watched, event);
}
