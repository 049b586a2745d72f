// The builder's entry face for a new test and for a stored one: the stored test's summary, its
// courses selected and locked, and the chapter-wise distribution of its questions.

#include "testbuilder/frmQuizloom.h"

#include "testbuilder/BuilderControls.h"

#include "core/Alert.h"
#include "core/CustomTestFormats.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/IdList.h"
#include "forms/CatalogueParts.h"
#include "platform/ComboList.h"
#include "platform/ErrorText.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "selection/TestBuilderState.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace modMainModule;
using catalogue::FillingGuard;
using catalogue::label;

namespace {

// Lays out the stored-test face of the builder and fills it. SetData takes the test on the list
// grid's current row, shows its name and summary, selects its courses through SelectTestCourses
// and then loads the chapter-wise grid. SelectTestCourses lowers FillingControls so that selecting
// a board, class or subject runs the list handlers that fill the next list; this is why boards are
// selected before classes and classes before subjects. FillDistributionGrid rebuilds the grid from
// kDistributionColumns on every fill, so its cells must follow that table's order. beforeSetFields
// switches between this face and the add face, and ClearEntryFields resets the add face.
constexpr long kGridBack = 16579836;
constexpr long kGridFixed = 15000804;
constexpr long kGridLines = 14804452;
// Colours are single long values in the form vbColor takes; this one shades the even data rows of
// the distribution grid.
constexpr long kEvenRow = 15066597; // RGB 229, 229, 229

// One column of the distribution grid: its heading text, its width and its FlexGrid alignment.
struct DistributionColumn
{
    const char* heading;
    int width; // twips
    int alignment;
};
// FillDistributionGrid writes its cells by index in this same order. The three id columns are zero
// wide, so they carry ids without taking space on screen.
const DistributionColumn kDistributionColumns[] = { { "ChapterID", 0, FlexGrid::flexAlignGeneral },
    { "TopicID", 0, FlexGrid::flexAlignGeneral }, { "QueTypeID", 0, FlexGrid::flexAlignGeneral },
    { "Ch.No.", 800, FlexGrid::flexAlignCenterCenter }, { "Sub Name", 1000, FlexGrid::flexAlignLeftCenter },
    { "Chapter Name", 2200, FlexGrid::flexAlignLeftCenter }, { "Topic No.", 800, FlexGrid::flexAlignCenterCenter },
    { "Topic Name", 3000, FlexGrid::flexAlignLeftCenter }, { "Question Type", 2000, FlexGrid::flexAlignLeftCenter },
    { "Marks", 750, FlexGrid::flexAlignCenterCenter }, { "No of Questions", 1500, FlexGrid::flexAlignCenterCenter } };

// Code changes the course lists of a stored test as the user would: their change handlers must run.
class FillingLowered
{
public:
    // Saves the flag's value and lowers it for the object's lifetime. The destructor puts the
    // saved value back, so a flag that was raised before this scope is raised again after it.
    explicit FillingLowered(bool& flag)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = false;
    }
    ~FillingLowered() { m_flag = m_old; }
    // Not copyable: a copy would restore the same flag a second time.
    FillingLowered(const FillingLowered&) = delete;
    FillingLowered& operator=(const FillingLowered&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// Clears every selection with signals blocked, so no selection handler runs. Afterwards the list's
// earlier blocking state is restored rather than unblocked outright.
void unselectQuietly(TwoColumnList* list)
{
    const bool blocked = list->blockSignals(true);
    for (int i = 0; i < list->ListCount(); ++i)
        list->setSelected(i, false);
    list->blockSignals(blocked);
}

} // namespace

// Places the frame just under the buttons strip, which SetData moves to tw(3300), and lets it take
// the rest of the entry face's height. The frame and the wait label both start hidden.
void frmQuizloom::buildDistribution(QWidget* entry)
{
    auto* frame = new QGroupBox(QStringLiteral(" Chapter wise distribution of selected test questions "), entry);
    frame->setObjectName(QStringLiteral("fraChapterWiseDistribution"));
    frame->setGeometry(6, platform::tw(3300) + 44, 772, entry->height() - platform::tw(3300) - 52);
    m_fraChapterWiseDistribution = frame;
    m_gridChpWiseDist = new FlexGrid(frame);
    m_gridChpWiseDist->setObjectName(QStringLiteral("gridChpWiseDist"));
    m_gridChpWiseDist->setGeometry(6, 20, 760, frame->height() - 26);
    m_lblWait = label(frame, QStringLiteral("lblWait"), QStringLiteral("Loading chapter-wise details, please wait ..."),
        QRect(20, 40, 400, 20));
    m_lblWait->hide();
    frame->hide();
    defineChpWiseDistributionGrid();
}

// Switches between the add face and the stored-test face. When adding, the chapter list is cleared
// only if no subject is selected, and its signals are blocked so its handlers do not react to the
// emptied list.
void frmQuizloom::beforeSetFields(bool adding)
{
    if (adding) {
        m_lblTestDetails->hide();
        m_txtTestName->clear();
        if (modUtility::GetSelectedListIDs(m_lstSubject, false).isEmpty()) {
            const bool blocked = m_lstChapters->blockSignals(true);
            m_lstChapters->Clear();
            m_lstChapters->blockSignals(blocked);
        }
        m_fraButtons->hide();
        m_fraChapterWiseDistribution->hide();
        m_fraBtnsForAddMode->show();
        m_fraCustomTestSelections->show();
        ResetLevelsAndExclusions();
        ClearEntryFields();
    } else {
        m_fraButtons->show();
        m_fraBtnsForAddMode->hide();
        m_fraChapterWiseDistribution->show();
        m_gridChpWiseDist->show();
    }
}

void frmQuizloom::clearEntryFields()
{
    // The list face and a new record; the choices of a new test (and their availability) are laid
    // out by ClearEntryFields.
    m_txtTestName->clear();
    m_lblTestDetails->clear();
}

// Resets the add face under FillingGuard, leaving a one-hour duration and every course and type
// choice at its start.
void frmQuizloom::ClearEntryFields()
{
    FillingGuard filling(FillingControls);
    m_txtTestName->clear();
    m_lblTestDetails->clear();
    m_lblAvailableMarks->clear();
    // A new test starts without the count or marks of the one made before it.
    m_txtTotalQuestions->clear();
    m_txtTotalMarks->clear();
    for (QCheckBox* box : { m_chkSelectAllChapters, m_chkShowTopic, m_chkSelectAllTopics })
        builder::setTicked(box, false);
    m_txtDuration[0]->setText(QStringLiteral("1"));
    m_txtDuration[1]->setText(QStringLiteral("00"));
    // Preview, Save and Export stay visible but disabled. A button that is missing from the frame
    // is skipped.
    for (const char* name : { "lblPreview", "lblSave", "lblExport" })
        if (auto* b = m_fraButtons->findChild<QWidget*>(QLatin1String(name))) {
            b->show();
            b->setEnabled(false);
        }
    // While the type-wise panel (index 3) is still showing, its rows are emptied and their choices
    // dropped, but their entries are kept. This happens before the type moves.
    if (m_cboTestType->ListIndex() == 3)
        clearPanelRows(false);
    // An empty type list is left alone. If index 0 is already chosen, its click handler is called
    // directly.
    if (m_cboTestType->ListCount() > 0) {
        if (m_cboTestType->ListIndex() == 0)
            CboTestType_Click(); // the face of a unit test again, as a change to it would lay out
        else
            m_cboTestType->setListIndex(0);
    }
    if (frAddUpdateView()->isVisible())
        m_txtTestName->setFocus();
}

// Loads the test on the list grid's current row into the stored-test face, then locks its courses
// and loads its distribution.
void frmQuizloom::SetData()
{
    platform::WaitCursor wait;
    // A non-zero EditedTestRow triggers a search for CurrentTestID, and only a positive id is
    // searched for. If no row matches, the grid keeps its current row.
    if (EditedTestRow != 0) {
        // The list was read again meanwhile: the test is found by its id, wherever it now stands.
        for (int r = 0; r < grid()->Rows(); ++r)
            if (grid()->TextMatrix(r, 0).trimmed().toLongLong() == CurrentTestID && CurrentTestID > 0) {
                grid()->setRow(r);
                break;
            }
        // Found once: the next test opened from the list is the one chosen there.
        EditedTestRow = 0;
    }
    const int row = grid()->Row();
    const qint64 id = qint64(grid()->TextMatrix(row, 0).trimmed().toDouble());
    idBox()->setText(QString::number(id));
    CurrentTestID = id;
    {
        // Columns 7 and 9 of the list grid give the name and the summary. The name box is set
        // under FillingGuard.
        FillingGuard filling(FillingControls);
        m_txtTestName->setText(grid()->TextMatrix(row, 7));
    }
    CurrentTestName = grid()->TextMatrix(row, 7);
    CurrentTestDetails = grid()->TextMatrix(row, 9);
    m_lblTestDetails->move(platform::tw(1200), platform::tw(615));
    m_lblTestDetails->show();

    const builder::StoredTestHeader header = builder::testHeader(id);
    // A test whose header is not found counts as type 0.
    CurrentTestTypeID = header.found ? header.testTypeId : 0;
    // For type 6 the summary is cut before the word "Chapters", if present, so "A Chapters B"
    // becomes "A ". It is then rebuilt by typeWiseSummary with the stored to-solve count and
    // duration.
    if (CurrentTestTypeID == 6) {
        const int chapters = CurrentTestDetails.indexOf(QStringLiteral("Chapters"));
        if (chapters >= 0)
            CurrentTestDetails.truncate(chapters);
        m_lblTestDetails->setText(builder::typeWiseSummary(CurrentTestDetails, header.totalSolve, header.duration));
    } else {
        m_lblTestDetails->setText(CurrentTestDetails);
    }

    m_fraCustomTestSelections->hide();
    m_fraLevelOrMarks->hide();
    // Every button of the stored face is shown, and all of them except Save are enabled.
    for (const char* name : { "lblSave", "lblEditTest", "lblPreview", "lblExport", "lblListView" })
        if (auto* b = m_fraButtons->findChild<QWidget*>(QLatin1String(name))) {
            b->show();
            b->setEnabled(qstrcmp(name, "lblSave") != 0);
        }
    // The buttons strip sits at tw(3300), just above the distribution frame, which starts at
    // tw(3300)+44.
    m_fraButtons->move(m_fraButtons->x(), platform::tw(3300));

    // Courses are selected while the lists are still enabled, so their handlers can fill the lists
    // below them. The three lists are locked afterwards.
    SelectTestCourses(id);
    // When the class list has no current row, row 0 is made current without being selected.
    if (m_lstClass->ListIndex() < 0 && m_lstClass->ListCount() > 0)
        m_lstClass->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    for (TwoColumnList* list : { m_lstBoard, m_lstClass, m_lstSubject })
        list->setEnabled(false);
    ShowChapterWiseDistribution();
}

// Selects every item whose data equals id, not just the first. The current row ends on the last
// match, and no match leaves the list as it was.
void frmQuizloom::SelectListItemByID(qint64 id, TwoColumnList* list)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->ItemData(i) == id) {
            list->setCurrentRow(i, QItemSelectionModel::NoUpdate);
            list->setSelected(i, true);
        }
}

// Rebuilds SelectedBoardIDs, SelectedClassIDs and SelectedSubjectIDList from the test's course
// rows, and selects those courses in the lists.
void frmQuizloom::SelectTestCourses(qint64 testId)
{
    SelectedBoardIDs.clear();
    SelectedClassIDs.clear();
    SelectedSubjectIDList.clear();
    const QList<builder::TestCourse> courses = builder::testCourses(testId);
    // Only the test's own courses stand selected; each selection fills the list below it.
    FillingLowered lowered(FillingControls);
    // Old board selections are cleared with signals blocked, so no handler runs for the clearing
    // itself.
    unselectQuietly(m_lstBoard);
    QList<qint64> boards, classes, subjects;
    // -1 means "no previous id", so the first course always selects. An id equal to the one just
    // seen is skipped, so boards 1, 1, 2 select 1 and then 2.
    qint64 previous = -1;
    for (const builder::TestCourse& c : courses) {
        boards << c.boardId;
        if (c.boardId != previous)
            SelectListItemByID(c.boardId, m_lstBoard);
        previous = c.boardId;
    }
    previous = -1;
    for (const builder::TestCourse& c : courses) {
        classes << c.classId;
        if (c.classId != previous)
            SelectListItemByID(c.classId, m_lstClass);
        previous = c.classId;
    }
    previous = -1;
    for (const builder::TestCourse& c : courses) {
        subjects << c.subjectId;
        if (c.subjectId != previous)
            SelectListItemByID(c.subjectId, m_lstSubject);
        previous = c.subjectId;
    }
    // Each string is built from the unique ids of all course rows, whatever the lists ended up
    // selecting.
    SelectedBoardIDs = core::joinIds(core::uniqueIds(boards));
    SelectedClassIDs = core::joinIds(core::uniqueIds(classes));
    SelectedSubjectIDList = core::joinIds(core::uniqueIds(subjects));
}

// Loads the distribution while the wait label shows and Edit Test is disabled. Events are
// processed without user input, so the label paints but no clicks are taken.
void frmQuizloom::ShowChapterWiseDistribution()
{
    // Line breaks are removed, so a list that holds nothing but CRLFs counts as empty.
    const QString questionIds = modUtility::GetCustomTestQuestionIDs(CurrentTestID).remove(QStringLiteral("\r\n"));
    m_gridChpWiseDist->hide();
    m_lblEditTest->setEnabled(false);
    m_lblWait->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // DistributionLoading stays true until the grid is back. A std::exception from the query is
    // shown as an alert, and the face is still restored afterwards.
    DistributionLoading = true;
    try {
        // A test without questions shows the headings alone.
        const QList<builder::DistributionRow> rows = questionIds.isEmpty()
            ? QList<builder::DistributionRow>()
            : builder::chapterWiseDistribution(CurrentTestID);
        FillDistributionGrid(rows);
    } catch (const std::exception& e) {
        ShowAlert(QString(), -1, platform::errorDescription(e), 64, AppTitle);
    }
    m_gridChpWiseDist->show();
    m_lblWait->hide();
    DistributionLoading = false;
    m_lblEditTest->setEnabled(true);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Resets the grid to zero rows and columns, then rebuilds it from kDistributionColumns with one
// fixed heading row and one blank data row. Errors are reported, not thrown.
void frmQuizloom::defineChpWiseDistributionGrid()
{
    try {
        FlexGrid* g = m_gridChpWiseDist;
        g->setRows(0);
        g->setCols(0);
        g->Clear();
        g->setCols(int(std::size(kDistributionColumns)));
        g->setRows(2);
        g->setFixedRows(1);
        g->setRowHeightMin(350);
        g->setFont(QFont(QStringLiteral("Arial Unicode MS")));
        g->setBackColorBkg(kGridBack);
        g->setBackColorFixed(kGridFixed);
        g->setGridColor(kGridLines);
        g->setSelectionMode(0);
        g->setAllowUserResizing(FlexGrid::flexResizeNone);
        // Selected cells take the base colour and black text, so a selection looks like an
        // ordinary odd row.
        g->setBackColorSel(palette().color(QPalette::Base));
        g->setForeColorSel(QColor(Qt::black));
        for (int c = 0; c < g->Cols(); ++c) {
            g->setTextMatrix(0, c, QLatin1String(kDistributionColumns[c].heading));
            g->setColWidth(c, kDistributionColumns[c].width);
            g->setColAlignment(c, kDistributionColumns[c].alignment);
        }
        FormatGridHeader(g);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("defineChpWiseDistributionGrid"), e);
    }
}

// The grid gets the heading row plus one row per entry, never fewer than two in all. No entries
// give 2 rows (headings and a blank row), and 5 entries give 6.
void frmQuizloom::FillDistributionGrid(const QList<builder::DistributionRow>& rows)
{
    defineChpWiseDistributionGrid();
    FlexGrid* g = m_gridChpWiseDist;
    g->setRows(std::max<int>(2, int(rows.size()) + 1));
    for (int i = 0; i < rows.size(); ++i) {
        const builder::DistributionRow& d = rows.at(i);
        const int r = i + 1;
        // Entry i goes to grid row i+1, below the heading row.
        const QString cells[] = { QString::number(d.chapterId), QString::number(d.topicId),
            QString::number(d.questionTypeId), customtest::numberText(d.chapterNumber), d.subjectName, d.chapterName,
            customtest::numberText(d.topicNumber), d.topicName, d.questionTypeName, d.marks, QString::number(d.count) };
        for (int c = 0; c < int(std::size(cells)); ++c)
            g->setTextMatrix(r, c, cells[c]);
        ShadeDistributionRow(r);
    }
    // ShadeDistributionRow leaves the cursor on the last cell it shaded, so the cursor is moved
    // back to the first data row.
    g->setRow(1);
    g->setCol(1);
}

// Odd rows take the palette's base colour and even rows kEvenRow, so row 1 is plain and row 2 is
// shaded. Row and column are set before each cell because the colour goes to the current cell,
// which moves the grid's cursor.
void frmQuizloom::ShadeDistributionRow(int row)
{
    FlexGrid* g = m_gridChpWiseDist;
    const QColor colour = row % 2 == 1 ? palette().color(QPalette::Base) : platform::vbColor(kEvenRow);
    for (int c = 0; c < g->Cols(); ++c) {
        g->setRow(row);
        g->setCol(c);
        g->setCellBackColor(colour);
    }
}

// Reads the stored header again on each call. The duration is returned as given, even when
// header.found is false.
double frmQuizloom::GetDuration(qint64 testId)
{
    return builder::testHeader(testId).duration;
}

// Reads the stored header again on each call and returns its to-solve total as given.
double frmQuizloom::GetSolveMarks(qint64 testId)
{
    return builder::testHeader(testId).totalSolve;
}
