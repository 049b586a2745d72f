/*
 * Tests FlexGrid, a grid widget whose row 0 is a header. The tests go through its own properties
 * (Rows, Row, RowSel, TextMatrix, the Cell* formats) and through what its Qt model, views and
 * signals show. The helpers build a shown three-column grid, send synthetic mouse and key events,
 * turn a thrown platform::Error into its number, and record everything a window can read. Many
 * tests call setRow/setCol before a Cell* call, because those calls act on the current cell, or on
 * the Row/Col to RowSel/ColSel selection when FillStyle is repeat. The FillScope and refill tests
 * check that batched writes reach the views once and leave nothing of earlier pages behind.
 */
#include "platform/FlexGrid.h"
#include "platform/Error.h"

#include <QApplication>
#include <QBrush>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown grid of `rows` rows (header included) and three columns, cell (r, c) = "r,c".
std::unique_ptr<FlexGrid> makeGrid(int rows)
{
    auto grid = std::make_unique<FlexGrid>();
    grid->resize(400, 200);
    grid->setCols(3);
    grid->setRows(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c)
            grid->setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    // Showing the grid and processing events lays out the views, so visualRect and CellRect give
    // the on-screen positions that the click and paint tests rely on.
    grid->show();
    QApplication::processEvents();
    return grid;
}

// Reduces the selection to row numbers. In by-row mode every column of a selected row is an index,
// so the set drops the duplicates: rows 2..4 of three columns give nine indexes and {2,3,4}.
QSet<int> selectedRows(const FlexGrid& grid)
{
    QSet<int> rows;
    for (const QModelIndex& i : grid.selectionModel()->selectedIndexes())
        rows.insert(i.row());
    return rows;
}

// Runs f and returns the number carried by a platform::Error it throws, or 0 when f returns
// normally; any other exception passes through to the test.
long errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::Error& e) {
        return e.number();
    }
    return 0;
}

// Sends a left-button press and then a release straight to target with sendEvent, so both are
// handled before this returns. pos is in target's own coordinates, which is why callers pass a
// viewport together with a visualRect centre.
void click(QWidget* target, const QPoint& pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPointF p(pos);
    QMouseEvent press(QEvent::MouseButtonPress, p, target->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, target->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(target, &release);
}

// Sends only a KeyPress, with no release. text carries the typed character, which the KeyPress
// signal test needs; the arrow-key tests pass none.
void key(QWidget* target, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent e(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(target, &e);
}

// visualRect is in viewport coordinates, which matches click() when it is given grid->viewport().
QPoint cellCentre(const FlexGrid& grid, int row, int col)
{
    return grid.visualRect(grid.model()->index(row, col)).center();
}

} // namespace

// A default grid has two rows and two columns with the first row fixed, so row 1, the only data
// row, is current.
TEST(FlexGrid, NewGridHasHeaderRowAndFirstDataRowCurrent)
{
    FlexGrid grid;
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.RowSel(), 1);
    EXPECT_EQ(grid.TextMatrix(0, 0), QString());
}

TEST(FlexGrid, RowZeroIsTheHeaderAndRowsCountsIt)
{
    FlexGrid grid;
    grid.setCols(2);
    grid.setTextMatrix(0, 0, QStringLiteral("ID"));
    grid.setTextMatrix(0, 1, QStringLiteral("Name"));
    // The list fillers grow the grid a row at a time and make each new row current.
    for (int n = 1; n <= 3; ++n) {
        // The grid grows before setRow(n), because setting Row to a row that does not exist yet is
        // refused with ErrInvalidRow, as the bad-rows test shows.
        grid.setRows(n + 1);
        grid.setRow(n);
        grid.setCol(1);
        // setText writes the current cell (n,1), while setTextMatrix addresses its cell directly.
        // So after the loop Row is 3, the last row made, and Text reads "Board 3".
        grid.setText(QStringLiteral("Board %1").arg(n));
        grid.setTextMatrix(n, 0, QString::number(40000 + n));
    }
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Name"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("Board 1"));
    EXPECT_EQ(grid.TextMatrix(3, 0), QStringLiteral("40003"));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.Text(), QStringLiteral("Board 3"));
}

// One range case: Row is set first, then RowSel, and shown lists the rows the selection model must
// hold afterwards.
struct RangeCase
{
    int row;
    int rowSel;
    QList<int> shown; // rows drawn selected
};

// Names the case in gtest output by its two inputs instead of a byte dump.
void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << "Row " << c.row << " RowSel " << c.rowSel;
}

class FlexGridRange : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(FlexGridRange, RowToRowSelIsTheSelectionAndTheHeaderIsNeverPartOfIt)
{
    auto grid = makeGrid(6);
    grid->setSelectionMode(FlexGrid::flexSelectionByRow);
    // setRow collapses RowSel onto the new row, so RowSel has to be set after Row, never before.
    grid->setRow(GetParam().row);
    EXPECT_EQ(grid->RowSel(), GetParam().row) << "setting Row makes the selection the current cell";
    grid->setRowSel(GetParam().rowSel);
    EXPECT_EQ(grid->Row(), GetParam().row);
    EXPECT_EQ(grid->RowSel(), GetParam().rowSel);
    const QSet<int> expected(GetParam().shown.begin(), GetParam().shown.end());
    EXPECT_EQ(selectedRows(*grid), expected);
}

// Traced cases: {5,3} selects rows 3..5, so the direction does not matter; {0,0} selects nothing,
// because row 0 is the header; {3,0} leaves the header out and selects rows 1..3.
INSTANTIATE_TEST_SUITE_P(Ranges, FlexGridRange,
    ::testing::Values(RangeCase { 1, 1, { 1 } }, RangeCase { 2, 4, { 2, 3, 4 } }, RangeCase { 5, 3, { 3, 4, 5 } },
        RangeCase { 0, 0, {} }, RangeCase { 3, 0, { 1, 2, 3 } }));

TEST(FlexGrid, ClicksMoveTheCurrentRowShiftClickExtendsAndTheHeaderMeansNoRow)
{
    auto grid = makeGrid(6);
    grid->setSelectionMode(FlexGrid::flexSelectionByRow);
    int clicks = 0;
    int rowColChanges = 0;
    QObject::connect(grid.get(), &FlexGrid::Click, [&] { ++clicks; });
    QObject::connect(grid.get(), &FlexGrid::RowColChange, [&] { ++rowColChanges; });

    // A plain click on (2,1) moves Row, RowSel and Col together.
    click(grid->viewport(), cellCentre(*grid, 2, 1));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->RowSel(), 2);
    EXPECT_EQ(grid->Col(), 1);

    // A shift-click sets only RowSel and leaves Row at 2. Since only two RowColChange signals are
    // counted at the end, this click must not raise one.
    click(grid->viewport(), cellCentre(*grid, 4, 0), Qt::ShiftModifier);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->RowSel(), 4);

    // The header row is drawn by the fixed-row view laid over the top of the grid.
    auto* header = grid->findChild<QTableView*>(QStringLiteral("fixedRows"));
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(header->isVisible());
    // Clicking the header view makes Row 0, and as the range cases show, row 0 selects nothing.
    click(header->viewport(), header->visualRect(header->model()->index(0, 1)).center());
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->RowSel(), 0);
    EXPECT_TRUE(selectedRows(*grid).isEmpty());

    // Every click raises Click, three in all, while RowColChange comes only from the two clicks
    // that moved the current cell.
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(rowColChanges, 2);
}

TEST(FlexGrid, DoubleClickIsReported)
{
    auto grid = makeGrid(4);
    int dbl = 0;
    QObject::connect(grid.get(), &FlexGrid::DblClick, [&] { ++dbl; });
    const QPointF p(cellCentre(*grid, 2, 0));
    // A lone double-click event, without a press and release around it, must raise DblClick
    // exactly once.
    QMouseEvent e(QEvent::MouseButtonDblClick, p, grid->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &e);
    EXPECT_EQ(dbl, 1);
}

TEST(FlexGrid, ArrowKeysMoveWithinTheDataRowsAndShiftExtends)
{
    auto grid = makeGrid(5);
    grid->setRow(1);
    // From row 1, Up does nothing, because row 0 is fixed.
    key(grid.get(), Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1) << "the header row is not reached with the keys";
    key(grid.get(), Qt::Key_Down);
    key(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
    // Shift+Down extends RowSel to 4 and keeps Row at 3.
    key(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->RowSel(), 4);
    // A plain Down then moves Row from 3 to 4, the last row, and RowSel follows it.
    key(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 4) << "the last row stays current";
    EXPECT_EQ(grid->RowSel(), 4);
}

TEST(FlexGrid, TypedCharactersGoToKeyPressWhichMaySwallowThem)
{
    auto grid = makeGrid(3);
    QList<int> seen;
    // The handler gets the key as a character code, by reference; setting it to 0 is how a handler
    // swallows it.
    QObject::connect(grid.get(), &FlexGrid::KeyPress, [&](int& k) {
        seen.append(k);
        k = 0;
    });
    key(grid.get(), Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    key(grid.get(), Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    // The codes are characters: Backspace arrives as 8, its character, not as Qt::Key_Backspace.
    EXPECT_EQ(seen, (QList<int> { '5', 8 }));
}

TEST(FlexGrid, FewerRowsKeepTheCurrentRowInsideAndLowerFixedRows)
{
    auto grid = makeGrid(6);
    grid->setRow(5);
    // Cutting the grid to 3 rows pulls Row down from 5 to 2, the last row left, and RowSel with
    // it.
    grid->setRows(3);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->RowSel(), 2);
    // With no rows left, FixedRows drops to 0. It has to be set again after the grid regrows, and
    // the re-made row 1 comes back empty.
    grid->setRows(0);
    EXPECT_EQ(grid->FixedRows(), 0);
    grid->setRows(2);
    grid->setFixedRows(1);
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 0), QString());
}

TEST(FlexGrid, ClearEmptiesEveryCellButKeepsTheShape)
{
    auto grid = makeGrid(4);
    grid->setRow(2);
    // The bold goes on the current cell, (2,0).
    grid->setCellFontBold(true);
    // Clear keeps Rows, Cols and the current row, and empties both the texts and the cell formats.
    grid->Clear();
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->Cols(), 3);
    EXPECT_EQ(grid->TextMatrix(0, 0), QString());
    EXPECT_EQ(grid->TextMatrix(3, 2), QString());
    EXPECT_FALSE(grid->CellFontBold()) << "cell formats go too";
    EXPECT_EQ(grid->Row(), 2);
}

TEST(FlexGrid, AddItemSplitsAtTabsAndTheLastDataRowCannotBeRemoved)
{
    FlexGrid grid;
    grid.setCols(3);
    // Only the header row is left, so the first AddItem becomes row 1.
    grid.setRows(1);
    // Without an index, AddItem appends one row and splits the string at tabs, one field per
    // column.
    grid.AddItem(QStringLiteral("a\tb\tc"));
    // With index 1 the row is inserted before "a b c", which moves down to row 2. "x\ty" has only
    // two fields.
    grid.AddItem(QStringLiteral("x\ty"), 1);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("y"));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("c"));
    // Removing row 2 leaves a single data row. Removing that one is refused with ErrLastRow, and
    // the grid keeps both rows.
    grid.RemoveItem(2);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(errorNumber([&] { grid.RemoveItem(1); }), FlexGrid::ErrLastRow);
    EXPECT_EQ(grid.Rows(), 2);
}

TEST(FlexGrid, BadRowsAndColumnsAreRefusedWithTheirErrors)
{
    FlexGrid grid;
    // A default grid has rows 0 and 1 only, so row 2 is out of range, and so is -1.
    EXPECT_EQ(errorNumber([&] { grid.setRow(2); }), FlexGrid::ErrInvalidRow);
    EXPECT_EQ(errorNumber([&] { grid.setRowSel(-1); }), FlexGrid::ErrInvalidRow);
    // Columns 0 and 1 exist, so column 2 is refused. Three fixed rows would be more than the two
    // rows there are.
    EXPECT_EQ(errorNumber([&] { (void)grid.TextMatrix(0, 2); }), FlexGrid::ErrInvalidCol);
    EXPECT_EQ(errorNumber([&] { grid.setFixedRows(3); }), FlexGrid::ErrInvalidValue);
    // None of the refused calls moved the current row.
    EXPECT_EQ(grid.Row(), 1);
}

TEST(FlexGrid, ColumnWidthsAreTwipsAndZeroHidesTheColumn)
{
    auto grid = makeGrid(3);
    // ColWidth is in twips, at 15 per pixel, so 1500 twips give 100 pixels. A width of 0 hides the
    // column while ColWidth still reads 0.
    grid->setColWidth(0, 0);
    grid->setColWidth(1, 1500);
    EXPECT_EQ(grid->ColWidth(0), 0);
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_EQ(grid->ColWidth(1), 1500);
    EXPECT_EQ(grid->columnWidth(1), 100);
    // RowHeightMin is a floor in twips: row 2 is at least 315 twips high.
    grid->setRowHeightMin(315);
    EXPECT_GE(grid->RowHeight(2), 315);
}

// A header is never cut, whichever the window sets first (width, text or font); a column wider
// than its header keeps its width, data texts never widen it, and a hidden column stays hidden.
TEST(FlexGrid, ColumnsAreAtLeastAsWideAsTheirHeader)
{
    // The order in which the window sets the font, the header text and the width.
    enum Order { WidthFirst, TextFirst, FontLast };
    struct Case
    {
        const char* name;
        QString header;
        int twips;
        Order order;
        // Whether the header is expected to widen the column past the width that was asked for.
        bool widened;
    };
    const Case cases[] = {
        { "narrow, width first", QStringLiteral("User Name"), 300, WidthFirst, true },
        { "narrow, text first", QStringLiteral("Class 1 Description"), 450, TextFirst, true },
        { "font set after both", QStringLiteral("TipsTricks"), 600, FontLast, true },
        { "wide column", QStringLiteral("Id"), 3000, WidthFirst, false },
        { "hidden column", QStringLiteral("SubjectID"), 0, WidthFirst, false },
    };
    // The font is set on the grid. Headers are drawn in its bold form, hence headerFont below.
    QFont programFont(QStringLiteral("Verdana"));
    programFont.setPointSizeF(8.25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = makeGrid(3);
        if (c.order != FontLast)
            grid->setFont(programFont);
        if (c.order == TextFirst)
            grid->setTextMatrix(0, 1, c.header);
        grid->setColWidth(1, c.twips);
        if (c.order != TextFirst)
            grid->setTextMatrix(0, 1, c.header);
        // A data text three times as long as the header must not widen the column.
        grid->setTextMatrix(1, 1, c.header + c.header + c.header);
        if (c.order == FontLast)
            grid->setFont(programFont);

        QFont headerFont = programFont;
        headerFont.setBold(true);
        // needed is the bold header's advance plus 6 pixels. A widened column must land at that
        // width or up to 19 pixels above it.
        const int needed = QFontMetrics(headerFont).horizontalAdvance(c.header) + 6;
        // ColWidth reports the width that was asked for, even when the drawn column is wider.
        EXPECT_EQ(grid->ColWidth(1), c.twips) << "the width asked for stays the column's setting";
        if (c.twips == 0) {
            EXPECT_TRUE(grid->isColumnHidden(1));
        } else if (c.widened) {
            EXPECT_GE(grid->columnWidth(1), needed);
            EXPECT_LT(grid->columnWidth(1), needed + 20) << "wide enough, no wider";
            EXPECT_EQ(grid->findChild<QTableView*>(QStringLiteral("fixedRows"))->columnWidth(1), grid->columnWidth(1))
                << "the header row drawn over the grid has the same width";
        } else {
            // A column wide enough for its header keeps twips/15 pixels: 3000 twips give 200.
            EXPECT_EQ(grid->columnWidth(1), c.twips / 15);
        }
    }
}

struct ColourCase
{
    // A colour number holding red in its low byte, then green, then blue.
    long vb;
    QColor rgb;
};

void PrintTo(const ColourCase& c, std::ostream* os)
{
    *os << c.vb;
}

class FlexGridColour : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P(FlexGridColour, ColourNumbersAreBlueGreenRed)
{
    auto grid = makeGrid(3);
    grid->setRow(2);
    grid->setCol(1);
    // Only the current cell, (2,1), gets the background.
    grid->setCellBackColor(GetParam().vb);
    EXPECT_EQ(grid->CellBackColor(), GetParam().rgb);
    // BackColorSel, the grid-wide background of the selection, takes the same number and converts
    // it the same way.
    grid->setBackColorSel(GetParam().vb);
    EXPECT_EQ(grid->BackColorSel(), GetParam().rgb);
    // Moving to (2,0) reads a cell without a colour of its own, which reports the grid's
    // BackColor.
    grid->setCol(0);
    EXPECT_EQ(grid->CellBackColor(), grid->BackColor()) << "only the current cell changed";
}

// Worked example: 15306770 = 233*65536 + 144*256 + 18, so red is 18, green 144 and blue 233.
INSTANTIATE_TEST_SUITE_P(Colours, FlexGridColour,
    ::testing::Values(ColourCase { 15066597, QColor(229, 229, 229) }, ColourCase { 15306770, QColor(18, 144, 233) },
        ColourCase { 14804452, QColor(228, 229, 225) }));

TEST(FlexGrid, CellFormatsFollowTheCurrentCellAndFillStyleRepeatFillsTheSelection)
{
    auto grid = makeGrid(5);
    // Header cells read as bold through CellFontBold.
    grid->setRow(0);
    EXPECT_TRUE(grid->CellFontBold()) << "header cells are drawn bold";
    grid->setRow(1);
    EXPECT_FALSE(grid->CellFontBold());
    // The selection runs from (1,0) to (3,2): rows 1..3 and columns 0..2.
    grid->setRowSel(3);
    grid->setColSel(2);
    // With flexFillRepeat, the Cell* setters and setText fill the whole selection instead of only
    // the current cell, so the bold set here also reaches row 2, which is checked below.
    grid->setFillStyle(FlexGrid::flexFillRepeat);
    grid->setCellFontBold(true);
    grid->setText(QStringLiteral("x"));
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c <= 2; ++c)
            EXPECT_EQ(grid->TextMatrix(r, c), QStringLiteral("x"));
    // Row 4 lies outside the selection and keeps its "4,0".
    EXPECT_EQ(grid->TextMatrix(4, 0), QStringLiteral("4,0"));
    grid->setRow(2);
    EXPECT_TRUE(grid->CellFontBold());
}

TEST(FlexGrid, HeaderStaysInViewWhileTheRowsScroll)
{
    auto grid = makeGrid(60);
    // The events have to be processed before TopRow reads back the scrolled position.
    grid->setTopRow(20);
    QApplication::processEvents();
    EXPECT_EQ(grid->TopRow(), 20);
    grid->setRow(0);
    // Row 0's CellRect starts at the viewport's top edge in the grid's own coordinates, so the
    // header is drawn over the top of the rows.
    EXPECT_EQ(grid->CellRect().top(), grid->viewport()->geometry().top());
    grid->setRow(20);
    // CellHeight is in twips, so /15 gives pixels; the top row must start at least one row's
    // height below the viewport top.
    EXPECT_GE(grid->CellRect().top(), grid->CellHeight() / 15 + grid->viewport()->geometry().top())
        << "the top row shows below the header, not under it";
}

// The upload screen ticks its rows with "þ" and "p" in Wingdings. The font is not installed here, so
// the grid draws the boxes that font stands for; the text the window reads back is unchanged.
TEST(FlexGrid, WingdingsCellsShowTheBoxesTheirLettersStandFor)
{
    const struct
    {
        QString text, font, shown;
    } cases[] = {
        { QStringLiteral("\u00fe"), QStringLiteral("Wingdings"), QStringLiteral("\u2611") },
        { QStringLiteral("p"), QStringLiteral("wingdings"), QStringLiteral("\u2610") },
        { QStringLiteral("\u00fd\u00a8"), QStringLiteral("Wingdings"), QStringLiteral("\u2612\u2610") },
        { QStringLiteral("\u00fe"), QStringLiteral("Verdana"), QStringLiteral("\u00fe") },
        { QStringLiteral("Board"), QStringLiteral("Verdana"), QStringLiteral("Board") },
    };
    // shownText maps characters only when the font name is Wingdings, matched regardless of case,
    // and maps each character separately. Any other font gets its text back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(FlexGrid::shownText(c.text, c.font), c.shown)
            << c.text.toStdString() << " in " << c.font.toStdString();

    // Drawn: the ticked cell looks as a cell holding the ticked box in the grid's own font.
    const auto drawn = [](const QString& text, bool wingdings) {
        auto grid = makeGrid(3);
        grid->setTextMatrix(1, 0, text);
        if (wingdings) {
            grid->setRow(1);
            grid->setCol(0);
            grid->setCellFontName(QStringLiteral("Wingdings"));
        }
        // The current row is moved to 2 before painting, so cell (1,0) is not drawn as current or
        // selected. CellRect is read by returning to (1,0) for a moment.
        grid->setRow(2);
        QApplication::processEvents();
        grid->setRow(1);
        grid->setCol(0);
        const QRect cell = grid->CellRect();
        grid->setRow(2);
        QApplication::processEvents();
        // CellRect is relative to the grid and the grab is relative to the viewport, hence the
        // translation.
        return grid->viewport()->grab().toImage().copy(cell.translated(-grid->viewport()->geometry().topLeft()));
    };
    const QImage ticked = drawn(QStringLiteral("\u00fe"), true);
    // The Wingdings tick must look like the real box drawn in the grid's font, and not like the
    // raw character drawn plainly.
    EXPECT_EQ(ticked, drawn(QStringLiteral("\u2611"), false));
    EXPECT_NE(ticked, drawn(QStringLiteral("\u00fe"), false));
}

// The list font and text in one step leave what the two setters leave, on a fresh cell, on one that
// already has a format of its own, and with FillStyle repeat (the font on the selection).
struct FontAndTextCase
{
    const char* name;
    bool formatted; // the cell has a background of its own before
    bool repeat;
};

class FlexGridFontAndText : public ::testing::TestWithParam<FontAndTextCase>
{
};

// Both grids go through the same prepare, and then one uses the combined call while the other uses
// setCellFontName followed by setTextMatrix.
TEST_P(FlexGridFontAndText, LeavesWhatFontThenTextLeave)
{
    const FontAndTextCase& c = GetParam();
    // Builds a 4x4 grid with (2,1) current, optionally with its own background there. With repeat
    // the selection becomes row 2, columns 1..3, because setRow already collapsed RowSel to 2.
    auto prepare = [&c](FlexGrid& g) {
        g.setCols(4);
        g.setRows(4);
        g.setRow(2);
        g.setCol(1);
        if (c.formatted)
            g.setCellBackColor(QColor(229, 229, 229));
        if (c.repeat) {
            g.setFillStyle(FlexGrid::flexFillRepeat);
            g.setColSel(3);
        }
    };
    const QString family = QStringLiteral("Arial Unicode MS");
    FlexGrid oneStep, twoSteps;
    prepare(oneStep);
    prepare(twoSteps);
    oneStep.setCellFontNameAndText(family, 2, 1, QStringLiteral("text"));
    twoSteps.setCellFontName(family);
    twoSteps.setTextMatrix(2, 1, QStringLiteral("text"));
    for (int r = 0; r < 4; ++r) {
        for (int col = 0; col < 4; ++col) {
            SCOPED_TRACE(testing::Message() << c.name << " cell " << r << "," << col);
            // A cell that was never written can have no item. Both grids must agree on which cells
            // have one before their roles are compared.
            const QTableWidgetItem* a = oneStep.item(r, col);
            const QTableWidgetItem* b = twoSteps.item(r, col);
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (!a)
                continue;
            EXPECT_EQ(a->text(), b->text());
            EXPECT_EQ(a->flags(), b->flags());
            EXPECT_EQ(a->data(Qt::FontRole), b->data(Qt::FontRole));
            EXPECT_EQ(a->data(Qt::BackgroundRole), b->data(Qt::BackgroundRole));
        }
    }
    EXPECT_EQ(oneStep.item(2, 1)->font().family(), family);
    // The combined call refuses a row outside the four with ErrInvalidRow.
    EXPECT_EQ(errorNumber([&] { oneStep.setCellFontNameAndText(family, 9, 1, QString()); }), FlexGrid::ErrInvalidRow);
}

INSTANTIATE_TEST_SUITE_P(Cells, FlexGridFontAndText,
    ::testing::Values(FontAndTextCase { "fresh", false, false }, FontAndTextCase { "formatted", true, false },
        FontAndTextCase { "repeat", false, true }),
    [](const testing::TestParamInfo<FontAndTextCase>& info) { return std::string(info.param.name); });

// Cells written under a FillScope hold their texts and formats at once, but their views hear of them
// once, when the outermost scope ends, for every cell written; outside a scope each write is heard.
TEST(FlexGrid, CellsWrittenUnderAFillScopeReachTheViewsWhenItEnds)
{
    auto grid = makeGrid(2);
    QList<QPair<QModelIndex, QModelIndex>> heard;
    QObject::connect(grid->model(), &QAbstractItemModel::dataChanged,
        [&heard](const QModelIndex& from, const QModelIndex& to) { heard.append({ from, to }); });
    {
        // The scopes are nested; only the end of the outer one releases the notices.
        const FlexGrid::FillScope outer(grid.get());
        const FlexGrid::FillScope inner(grid.get());
        grid->setRows(4);
        for (int r = 1; r <= 3; ++r) {
            grid->setRow(r);
            for (int c = 0; c < 3; ++c) {
                grid->setCol(c);
                // Row 2 also gets a background, so formats as well as texts are held back.
                if (r == 2)
                    grid->setCellBackColor(15066597L);
                grid->setCellFontNameAndText(QStringLiteral("Arial"), r, c, QStringLiteral("n%1%2").arg(r).arg(c));
            }
        }
        grid->setCol(1);
        grid->setCellAlignment(FlexGrid::flexAlignRightCenter);
        grid->setTextMatrix(0, 2, QStringLiteral("A header much wider than the column it heads"));
        // Nothing has been heard yet, but reads already see every write.
        EXPECT_TRUE(heard.isEmpty());
        EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("n21"));
        EXPECT_EQ(grid->item(2, 1)->background().color(), QColor(229, 229, 229));
    }
    // A single dataChanged from (0,0) to (3,2) covers the whole grid instead of one notice per
    // cell.
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.first().first, grid->model()->index(0, 0));
    EXPECT_EQ(heard.first().second, grid->model()->index(3, 2));
    // The header written is never cut: its column was fitted to it once the views heard of it.
    QFont bold = grid->font();
    bold.setBold(true);
    EXPECT_GT(grid->columnWidth(2),
        QFontMetrics(bold).horizontalAdvance(QStringLiteral("A header much wider than the column it heads")));
    // The alignment went to the current cell, (3,1), and still reads back after the scope ends.
    EXPECT_EQ(grid->CellAlignment(), int(FlexGrid::flexAlignRightCenter));
    EXPECT_EQ(grid->CellFontName(), QStringLiteral("Arial"));

    heard.clear();
    // Outside any scope, a write is heard at once and names just its own cell.
    grid->setCellFontNameAndText(QStringLiteral("Arial"), 3, 1, QStringLiteral("again"));
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.first().first, grid->model()->index(3, 1));

    // Rows taken away before the scope ends are not told of (the cell written is not the current one).
    heard.clear();
    {
        // A cell in row 3 is written and then row 3 is removed, so the pending notice must not
        // name rows that no longer exist.
        const FlexGrid::FillScope scope(grid.get());
        grid->setCellFontNameAndText(QStringLiteral("Arial"), 3, 2, QStringLiteral("gone"));
        grid->setRows(2);
    }
    for (const auto& h : heard)
        EXPECT_LT(h.second.row(), 2);
}

// A list filled under a FillScope: the current cell moves and signals while the cells are written,
// the view's selection is the current row's once the (outermost) scope ends, and the fixed rows
// still sit over the columns as wide as the grid's.
TEST(FlexGrid, FillScopeSignalsEveryMoveAndShowsTheSelectionAtItsEnd)
{
    auto grid = makeGrid(2);
    grid->setSelectionMode(FlexGrid::flexSelectionByRow);
    int moves = 0;
    // Counts every move of the current cell, including the moves made inside the scopes.
    QObject::connect(grid.get(), &FlexGrid::RowColChange, [&moves] { ++moves; });
    {
        const FlexGrid::FillScope outer(grid.get());
        {
            const FlexGrid::FillScope inner(grid.get());
            // Five rows times three setCol calls is at least 15 moves, all signalled even under a
            // scope.
            for (int r = 1; r <= 5; ++r) {
                grid->setRows(r + 1);
                grid->setRow(r);
                for (int c = 0; c < 3; ++c) {
                    grid->setCol(c);
                    grid->setCellFontNameAndText(QStringLiteral("Arial"), r, c, QStringLiteral("%1").arg(r));
                }
            }
            // A width set inside the scope must still reach the fixed-row view once the scope
            // ends.
            grid->setColWidth(1, 1500);
        }
        // The selection still shows row 1, the current row from before the scopes.
        EXPECT_EQ(selectedRows(*grid), QSet<int>({ 1 })) << "the inner scope's end does not catch up yet";
    }
    EXPECT_GE(moves, 15);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(selectedRows(*grid), QSet<int>({ 5 }));
    // Once the outer scope ends, the view's current index matches Row and Col, (5,2).
    EXPECT_EQ(grid->selectionModel()->currentIndex(), grid->model()->index(5, 2));
    const auto* fixed = grid->findChild<QTableView*>(QStringLiteral("fixedRows"));
    ASSERT_NE(fixed, nullptr);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(fixed->columnWidth(c), grid->columnWidth(c)) << c;
    EXPECT_EQ(grid->TextMatrix(5, 2), QStringLiteral("5"));
}

// A list grid written page after page: a page written after Clear shows and reports what the same
// page written into a new grid does, whatever the page before it left in its cells and rows.
namespace {

// What the first page adds beyond plain text: formats, a picture, a tick, a tall row or header
// formats.
enum class PageFormat { Plain, Formats, Picture, Tick, TallRow, HeaderFormats };

struct RefillCase
{
    const char* name;
    int firstRows; // data rows of the first page
    PageFormat firstFormat;
    // Data rows of the second page, which is always plain.
    int secondRows;
};

void PrintTo(const RefillCase& c, std::ostream* os)
{
    *os << c.name;
}

// A page as the lists write it: under a fill scope, the rows made, every second row shaded, the
// cells written through the current cell; then a header of its own. The first page adds formats.
void writePage(FlexGrid& g, int rows, PageFormat format, const QString& tag)
{
    {
        const FlexGrid::FillScope filling(&g);
        // Each page starts from one data row, so a longer earlier page loses its extra rows before
        // this page grows.
        g.setRows(2);
        for (int n = 1; n <= rows; ++n) {
            g.setRows(n + 1);
            g.setRow(n);
            // Even rows are shaded across the whole row before their texts are written.
            if (n % 2 == 0) {
                for (int c = 0; c < g.Cols(); ++c) {
                    g.setCol(c);
                    g.setCellBackColor(15066597L);
                }
            }
            for (int c = 0; c < g.Cols(); ++c) {
                g.setCol(c);
                // Writes cell (n,c), which is also the current cell, so the format setters below
                // act on it.
                g.setCellFontNameAndText(QStringLiteral("Arial"), n, c, QStringLiteral("%1 %2,%3").arg(tag).arg(n).arg(c));
                // Formats pages make column 1 bold, italic, 14 points, red and aligned
                // right-bottom, and give column 2 a yellow background on odd rows.
                if (format == PageFormat::Formats && c == 1) {
                    g.setCellFontBold(true);
                    g.setCellFontItalic(true);
                    g.setCellFontSize(14);
                    g.setCellForeColor(QColor(Qt::red));
                    g.setCellAlignment(FlexGrid::flexAlignRightBottom);
                }
                if (format == PageFormat::Formats && c == 2 && n % 2 == 1)
                    g.setCellBackColor(QColor(Qt::yellow));
            }
            // The picture goes straight into column 3's model roles, bypassing the grid's setters;
            // the tests give the grid four columns for it.
            if (format == PageFormat::Picture)
                g.model()->setItemData(g.model()->index(n, 3),
                    { { Qt::UserRole, QStringLiteral("tick.gif") },
                        { Qt::DecorationRole, QApplication::style()->standardIcon(QStyle::SP_DialogYesButton) },
                        { Qt::TextAlignmentRole, QVariant::fromValue(Qt::Alignment(Qt::AlignCenter)) } });
            if (format == PageFormat::Tick)
                g.item(n, 0)->setData(Qt::CheckStateRole, Qt::Checked);
            // Row 2 is made 900 twips high, which is 60 pixels.
            if (format == PageFormat::TallRow && n == 2)
                g.setRowHeight(n, 900);
        }
    }
    // The headers are written after the scope has ended, one setTextMatrix each.
    for (int c = 0; c < g.Cols(); ++c)
        g.setTextMatrix(0, c, QStringLiteral("Column %1").arg(c));
    // Formats every header cell through the current cell, then puts the current cell back on
    // (1,0).
    if (format == PageFormat::HeaderFormats) {
        g.setRow(0);
        for (int c = 0; c < g.Cols(); ++c) {
            g.setCol(c);
            g.setCellForeColor(QColor(Qt::blue));
            g.setCellFontName(QStringLiteral("Courier New"));
            g.setCellBackColor(QColor(Qt::green));
        }
        g.setRow(1);
        g.setCol(0);
    }
}

// Everything a window can see of the grid: each cell's text and formats as the views read them and
// as the grid reports them, the rows' heights, the current cell and the selection shown.
QStringList shownAndReported(FlexGrid& g)
{
    QStringList out;
    out << QStringLiteral("rows %1 cols %2 fixed %3").arg(g.Rows()).arg(g.Cols()).arg(g.FixedRows());
    // Saved so the walk below can put them back, since it moves the current cell.
    const int row = g.Row();
    const int col = g.Col();
    const int rowSel = g.RowSel();
    const int colSel = g.ColSel();
    out << QStringLiteral("current %1,%2 to %3,%4").arg(row).arg(col).arg(rowSel).arg(colSel);
    QStringList selected;
    for (const QModelIndex& i : g.selectionModel()->selectedIndexes())
        selected << QStringLiteral("%1,%2").arg(i.row()).arg(i.column());
    selected.sort();
    out << QStringLiteral("selected ") + selected.join(QLatin1Char(' '));
    for (int r = 0; r < g.Rows(); ++r) {
        out << QStringLiteral("row %1 height %2 data %3").arg(r).arg(g.RowHeight(r)).arg(g.RowData(r));
        for (int c = 0; c < g.Cols(); ++c) {
            const QModelIndex i = g.model()->index(r, c);
            // An unset role reads "-". An icon reads "icon", since icons cannot be compared as
            // text, and a brush reads as its colour name.
            auto role = [&i](int which) {
                const QVariant v = i.data(which);
                if (!v.isValid())
                    return QStringLiteral("-");
                if (which == Qt::DecorationRole)
                    return QStringLiteral("icon");
                if (which == Qt::BackgroundRole || which == Qt::ForegroundRole)
                    return v.value<QBrush>().color().name();
                return v.toString();
            };
            QString cell = QStringLiteral("  %1,%2: '%3' font %4 back %5 fore %6 align %7 picture %8 %9 check %10")
                               .arg(r)
                               .arg(c)
                               .arg(role(Qt::DisplayRole), role(Qt::FontRole), role(Qt::BackgroundRole),
                                   role(Qt::ForegroundRole), role(Qt::TextAlignmentRole), role(Qt::DecorationRole),
                                   role(Qt::UserRole), role(Qt::CheckStateRole));
            // The current cell is moved so that the Cell* getters read this cell; each move may
            // raise RowColChange.
            g.setRow(r);
            g.setCol(c);
            cell += QStringLiteral(" | %1 %2 %3 %4 %5 %6 %7 %8")
                        .arg(g.TextMatrix(r, c), g.CellFontName())
                        .arg(g.CellFontSize())
                        .arg(g.CellFontBold())
                        .arg(g.CellFontItalic())
                        .arg(g.CellBackColor().name(), g.CellForeColor().name())
                        .arg(g.CellAlignment());
            out << cell;
        }
    }
    // Back where it stood, as the walk found it.
    g.setRow(row);
    g.setCol(col);
    g.setRowSel(rowSel);
    g.setColSel(colSel);
    return out;
}

class FlexGridRefill : public ::testing::TestWithParam<RefillCase>
{
};

} // namespace

TEST_P(FlexGridRefill, APageWrittenAfterClearIsWhatANewGridShows)
{
    const RefillCase& c = GetParam();
    FlexGrid used;
    FlexGrid fresh;
    // Both grids get the same size, columns and selection mode, and both are shown, so only their
    // history differs.
    for (FlexGrid* g : { &used, &fresh }) {
        g->resize(500, 400);
        g->setCols(4);
        g->setSelectionMode(FlexGrid::flexSelectionByRow);
        g->show();
    }
    // The events are processed after the first page so the views have drawn it before Clear.
    writePage(used, c.firstRows, c.firstFormat, QStringLiteral("first"));
    QApplication::processEvents();
    used.Clear();
    // Clear keeps the shape, so the rows are cut back here before the second page starts.
    used.setRows(2);
    writePage(used, c.secondRows, PageFormat::Plain, QStringLiteral("second"));
    writePage(fresh, c.secondRows, PageFormat::Plain, QStringLiteral("second"));
    QApplication::processEvents();

    const QStringList got = shownAndReported(used);
    const QStringList expected = shownAndReported(fresh);
    // The counts are compared first; on a mismatch the first line, holding rows and cols, is
    // printed.
    ASSERT_EQ(got.size(), expected.size()) << got.first().toStdString();
    // The lines are compared as std::string so a failure prints the differing text.
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(got.at(i).toStdString(), expected.at(i).toStdString());
    const auto* fixed = used.findChild<QTableView*>(QStringLiteral("fixedRows"));
    for (int col = 0; col < used.Cols(); ++col)
        EXPECT_EQ(fixed->columnWidth(col), used.columnWidth(col)) << col;
}

// fewer_rows goes from 10 rows to 3, more_rows makes rows past the first page's last, and
// one_row_after_many goes from 12 rows to 1.
INSTANTIATE_TEST_SUITE_P(Pages, FlexGridRefill,
    ::testing::Values(RefillCase { "formatted_then_plain", 5, PageFormat::Formats, 5 },
        RefillCase { "fewer_rows", 10, PageFormat::Formats, 3 }, RefillCase { "more_rows", 3, PageFormat::Formats, 10 },
        RefillCase { "picture_then_text", 4, PageFormat::Picture, 4 },
        RefillCase { "ticked_then_plain", 4, PageFormat::Tick, 4 },
        RefillCase { "tall_row_then_default", 4, PageFormat::TallRow, 4 },
        RefillCase { "header_formats_go", 4, PageFormat::HeaderFormats, 4 },
        RefillCase { "one_row_after_many", 12, PageFormat::Picture, 1 }),
    [](const testing::TestParamInfo<RefillCase>& info) { return std::string(info.param.name); });

// Clear empties the cells where they stand: the views hear of it once, for every cell, and a cell
// read after it (also one a window reaches through item()) holds nothing of what it held.
TEST(FlexGrid, ClearIsHeardOnceAndLeavesNothingInTheCells)
{
    auto grid = makeGrid(4);
    grid->setRow(2);
    grid->setCol(1);
    // The yellow goes on the current cell, (2,1). The check state and UserRole are set through
    // item(), past the grid's setters.
    grid->setCellBackColor(QColor(Qt::yellow));
    grid->item(3, 2)->setData(Qt::CheckStateRole, Qt::Checked);
    grid->item(3, 0)->setData(Qt::UserRole, 7);
    QList<QPair<QModelIndex, QModelIndex>> heard;
    QObject::connect(grid->model(), &QAbstractItemModel::dataChanged,
        [&heard](const QModelIndex& from, const QModelIndex& to) { heard.append({ from, to }); });
    grid->Clear();
    // A single notice covers (0,0) to (3,2), the whole grid.
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.first().first, grid->model()->index(0, 0));
    EXPECT_EQ(heard.first().second, grid->model()->index(3, 2));
    // Every cell must lose its text, background, check state and user data.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            for (int role : { int(Qt::DisplayRole), int(Qt::BackgroundRole), int(Qt::CheckStateRole), int(Qt::UserRole) })
                EXPECT_FALSE(grid->model()->index(r, c).data(role).isValid()) << r << "," << c << " role " << role;
    // With its colour gone, the current cell reports the grid's BackColor again.
    EXPECT_EQ(grid->CellBackColor(), grid->BackColor());
    // Cleared inside a fill scope, the views hear of it with the cells written there.
    heard.clear();
    {
        const FlexGrid::FillScope filling(grid.get());
        // Inside a scope the sequence is write, Clear, write. The notice still comes once, at the
        // end, and covers the grid.
        grid->setCellFontNameAndText(QStringLiteral("Arial"), 2, 1, QStringLiteral("kept"));
        grid->Clear();
        grid->setCellFontNameAndText(QStringLiteral("Arial"), 2, 1, QStringLiteral("written"));
        EXPECT_TRUE(heard.isEmpty());
    }
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.first().second, grid->model()->index(3, 2));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("written"));
    // Cell (1,1) held "1,1" from makeGrid, and the Clear inside the scope emptied it.
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());
}

// Rows taken away and made again come back empty, whatever their cells held, and so does every cell
// written into them afterwards.
TEST(FlexGrid, RowsTakenAwayComeBackEmpty)
{
    auto grid = makeGrid(6);
    // Data rows 1..5 are given a background, bold, an alignment and a check mark.
    for (int r = 1; r < 6; ++r) {
        grid->setRow(r);
        for (int c = 0; c < 3; ++c) {
            grid->setCol(c);
            grid->setCellBackColor(QColor(Qt::yellow));
            grid->setCellFontBold(true);
            grid->setCellAlignment(FlexGrid::flexAlignCenterTop);
            grid->item(r, c)->setData(Qt::CheckStateRole, Qt::Checked);
        }
    }
    // Rows 2..5 are taken away and made again, so they are new, empty rows.
    grid->setRows(2);
    grid->setRows(6);
    grid->setRow(4);
    grid->setCol(2);
    // Only (4,2) gets a font, through the combined call.
    grid->setCellFontNameAndText(QStringLiteral("Arial"), 4, 2, QStringLiteral("new"));
    // Col stays 2, so this background lands on (5,2) and nowhere else.
    grid->setRow(5);
    grid->setCellBackColor(QColor(Qt::cyan));
    // A plain setTextMatrix adds text and no font.
    grid->setTextMatrix(3, 1, QStringLiteral("plain"));
    for (int r = 2; r < 6; ++r) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(testing::Message() << r << "," << c);
            const QModelIndex i = grid->model()->index(r, c);
            EXPECT_FALSE(i.data(Qt::CheckStateRole).isValid());
            EXPECT_FALSE(i.data(Qt::TextAlignmentRole).isValid());
            EXPECT_EQ(i.data(Qt::BackgroundRole).isValid(), r == 5 && c == 2);
            EXPECT_EQ(i.data(Qt::FontRole).isValid(), r == 4 && c == 2);
            // Cells that were never written may have no item. Those that do carry only the enabled
            // and selectable flags, with no check box left.
            if (const QTableWidgetItem* it = grid->item(r, c)) {
                EXPECT_EQ(it->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
        }
    }
    EXPECT_EQ(grid->TextMatrix(4, 2), QStringLiteral("new"));
    EXPECT_FALSE(grid->item(4, 2)->font().bold());
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("plain"));
    // Row 1 was never removed, so its bold remains.
    EXPECT_TRUE(grid->item(1, 0)->font().bold()) << "the rows kept keep their cells";
}
