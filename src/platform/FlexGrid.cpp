/*
 * Implements FlexGrid, a table widget with fixed header rows and columns, a current cell and a
 * selection corner kept by the grid itself, and per-cell formats written to the current cell or to
 * the selection. Cells are made only on first write, and emptied cells are pooled in m_spareCells
 * to be handed out again. A second QTableView, m_frozen, shares the model and the delegate and is
 * sized to show only the fixed rows over the top of the viewport while the rest scrolls; column
 * widths, fixed-row heights and the horizontal scroll are copied to it. FlexGridDelegate supplies
 * the grid's default colours, fonts and alignments for cells with no format of their own. While a
 * FillScope is open, writes only mark a bounding rectangle, and the views hear of it, and of stale
 * selection and fixed rows, once when the outermost scope ends.
 */
#include "platform/FlexGrid.h"

#include "platform/Error.h"
#include "platform/Twips.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>
#include <typeinfo>
#include <utility>

using platform::tw;

namespace {

// Pixel sizes are multiplied by this to report twips: a 20-pixel cell gives 300.
constexpr int kTwipsPerPixel = 15;

// Maps a flexAlign constant to Qt flags; any value without a case of its own, flexAlignGeneral
// among them, gives left and vertically centred.
Qt::Alignment toQtAlignment(int a)
{
    switch (a) {
    case FlexGrid::flexAlignLeftTop:
        return Qt::AlignLeft | Qt::AlignTop;
    case FlexGrid::flexAlignLeftBottom:
        return Qt::AlignLeft | Qt::AlignBottom;
    case FlexGrid::flexAlignCenterTop:
        return Qt::AlignHCenter | Qt::AlignTop;
    case FlexGrid::flexAlignCenterCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case FlexGrid::flexAlignCenterBottom:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case FlexGrid::flexAlignRightTop:
        return Qt::AlignRight | Qt::AlignTop;
    case FlexGrid::flexAlignRightCenter:
        return Qt::AlignRight | Qt::AlignVCenter;
    case FlexGrid::flexAlignRightBottom:
        return Qt::AlignRight | Qt::AlignBottom;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Folds Qt flags into 3 * column + row, with column 0 left, 1 centre, 2 right and row 0 top, 1
// centre, 2 bottom: right and bottom give 2 * 3 + 2 = 8. Horizontal centre is tested before right
// and top before bottom; with no horizontal flag the column is 0, with no vertical flag the row is
// 1.
int fromQtAlignment(Qt::Alignment a)
{
    const int col = (a & Qt::AlignHCenter) ? 1 : (a & Qt::AlignRight) ? 2 : 0;
    const int row = (a & Qt::AlignTop) ? 0 : (a & Qt::AlignBottom) ? 2 : 1;
    return col * 3 + row;
}

// Accepts the closed range from flexAlignLeftTop to flexAlignGeneral; anything else throws
// ErrInvalidValue.
void checkAlignment(int alignment)
{
    if (alignment < FlexGrid::flexAlignLeftTop || alignment > FlexGrid::flexAlignGeneral)
        throw platform::Error(FlexGrid::ErrInvalidValue, QStringLiteral("Invalid property value"));
}

// Each cell this file makes or empties gets these flags; without ItemIsEditable no view editor
// opens on a cell.
constexpr Qt::ItemFlags kCellFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

// What an empty cell holds: no text, no format, the flags of every cell of the grid.
const QTableWidgetItem& blankCell()
{
    // Built once on first use; assigning it to a cell replaces all of that cell's values and its
    // flags.
    static const QTableWidgetItem blank = [] {
        QTableWidgetItem it;
        it.setFlags(kCellFlags);
        return it;
    }();
    return blank;
}

// A cell as a fresh cell is after setText and setFont, but with a text of no kind (a value that is
// equal to no text) in the place of its text: the last font asked for is kept.
const QTableWidgetItem& textCellWithFont(const QFont& font)
{
    // Kept for the program's life: a font must not outlive the application's fonts at exit.
    static auto* const cell = new QTableWidgetItem;
    static auto* const cellFont = new QFont;
    static bool ready = false;
    // The cell is rebuilt only when the font differs from the last one, compared by value and by
    // which attributes it sets explicitly, so a run of writes in one font reuses it. The reference
    // returned is overwritten by the next call with another font, so callers copy it at once.
    if (!ready || !(font == *cellFont) || font.resolveMask() != cellFont->resolveMask()) {
        *cell = blankCell();
        cell->setData(Qt::DisplayRole, QVariant(QRect(-1, -1, 0, 0)));
        cell->setData(Qt::FontRole, font);
        *cellFont = font;
        ready = true;
    }
    return *cell;
}

} // namespace

// Draws the grid's defaults (fixed-cell colours and bold header, column alignment, selection
// colours) for every cell that has no format of its own.
class FlexGridDelegate : public QStyledItemDelegate
{
public:
    // The delegate is parented to the grid and reads its colours, highlight and focus settings at
    // every paint, so changing them needs only a repaint.
    explicit FlexGridDelegate(FlexGrid* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // Starts from the cell's own data, then fills each role the cell leaves unset from the
        // grid: the fixed-cell or normal colours, the default font (bold in fixed cells) and the
        // column or number-based alignment worked out from the text as drawn.
        QStyledItemDelegate::initStyleOption(option, index);
        const int r = index.row();
        const int c = index.column();
        const bool fixed = m_grid->isFixedCell(r, c);
        if (!index.data(Qt::BackgroundRole).isValid())
            option->backgroundBrush = fixed ? m_grid->m_backColorFixed : m_grid->m_backColor;
        if (!index.data(Qt::ForegroundRole).isValid())
            option->palette.setColor(QPalette::Text, fixed ? m_grid->m_foreColorFixed : m_grid->m_foreColor);
        if (!index.data(Qt::FontRole).isValid()) {
            option->font = m_grid->defaultFont(r, c);
            option->fontMetrics = QFontMetrics(option->font);
        }
        if (!index.data(Qt::TextAlignmentRole).isValid())
            option->displayAlignment = m_grid->alignmentFor(r, c, option->text);
        // When the family is Wingdings and some character was replaced, the family is switched to
        // the grid's own font so the replacement symbols come from a normal font; the metrics are
        // remade to match.
        const QString shown = FlexGrid::shownText(option->text, option->font.family());
        if (shown != option->text) {
            option->text = shown;
            option->font.setFamily(m_grid->font().family());
            option->fontMetrics = QFontMetrics(option->font);
        }
        // Selection colours always come from the grid, even for cells with colours of their own.
        option->palette.setColor(QPalette::Highlight, m_grid->m_backColorSel);
        option->palette.setColor(QPalette::HighlightedText, m_grid->m_foreColorSel);
        // A m_focusRect of 0 removes the focus frame from the current cell; any other value keeps
        // the style's frame.
        if (m_grid->m_focusRect == 0)
            option->state &= ~QStyle::State_HasFocus;
        // With flexHighlightWithFocus the selection is drawn only while the grid has focus;
        // focusOutEvent repaints so it disappears.
        if (m_grid->m_highLight == FlexGrid::flexHighlightWithFocus && !m_grid->hasFocus())
            option->state &= ~QStyle::State_Selected;
    }

private:
    FlexGrid* m_grid;
};

// Leaves the text untouched for any family other than Wingdings, compared without case; otherwise
// maps each character through the table one for one, keeping those the table lacks, so the length
// never changes.
QString FlexGrid::shownText(const QString& text, const QString& fontFamily)
{
    if (fontFamily.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) != 0)
        return text;
    // The font's letters that stand for boxes, ticks and marks.
    static const QHash<QChar, QChar> symbols = {
        { QChar(0xFE), QChar(0x2611) }, // þ: a ticked box
        { QChar(0xFD), QChar(0x2612) }, // ý: a crossed box
        { QChar(0xA8), QChar(0x2610) }, // ¨: an empty box
        { QLatin1Char('p'), QChar(0x2610) }, // an empty box
        { QLatin1Char('o'), QChar(0x25A1) }, // a white square
        { QLatin1Char('n'), QChar(0x25A0) }, // a black square
        { QLatin1Char('l'), QChar(0x25CF) }, // a black circle
        { QChar(0xFC), QChar(0x2713) }, // ü: a tick
        { QChar(0xFB), QChar(0x2717) }, // û: a cross
    };
    QString shown = text;
    for (QChar& c : shown)
        c = symbols.value(c, c);
    return shown;
}

// Starts as a 2 by 2 table, so each per-row and per-column list starts with 2 entries; a column
// width of -1 means no width asked, which fitColumn turns into the header's default section size.
FlexGrid::FlexGrid(QWidget* parent)
    : QTableWidget(2, 2, parent)
    , m_colWidth(2, -1)
    , m_colAlign(2, flexAlignGeneral)
    , m_rowData(2, 0)
    , m_mergeRow(2, false)
    , m_mergeCol(2, false)
    , m_backColor(Qt::white)
    , m_foreColor(Qt::black)
    , m_backColorBkg(171, 171, 171)
    , m_backColorFixed(240, 240, 240)
    , m_foreColorFixed(Qt::black)
    , m_backColorSel(0, 120, 215)
    , m_foreColorSel(Qt::white)
    , m_gridColor(192, 192, 192)
{
    // The headers are hidden, but their section sizes still hold the row heights and column
    // widths; a minimum of 0 lets a row or column be made as small as asked.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    // Row height starts at the larger of tw(240) and the font's line height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(std::max(tw(240), fontMetrics().height() + 4));
    // The grid keeps its own current cell and selection; the view only shows them.
    QAbstractItemView::setSelectionMode(QAbstractItemView::NoSelection);
    // Editing and tab movement are off: the grid's own handlers and setters move the current cell.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Scrolling by whole rows makes the vertical scroll value a row index, which TopRow, setTopRow
    // and ensureRowVisible rely on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Mouse tracking lets mouseMoveEvent record the cell under the pointer with no button held.
    viewport()->setMouseTracking(true);

    // One delegate draws both views, so the fixed rows in the overlay look as they would in the
    // grid.
    m_delegate = new FlexGridDelegate(this);
    setItemDelegate(m_delegate);

    // The overlay shares the model, never takes focus or selects, and has no scroll bars of its
    // own, since the grid drives its horizontal scroll.
    m_frozen = new QTableView(this);
    m_frozen->setObjectName(QStringLiteral("fixedRows"));
    m_frozen->setModel(model());
    m_frozen->setItemDelegate(m_delegate);
    m_frozen->horizontalHeader()->hide();
    m_frozen->verticalHeader()->hide();
    m_frozen->horizontalHeader()->setMinimumSectionSize(0);
    m_frozen->verticalHeader()->setMinimumSectionSize(0);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setSelectionMode(QAbstractItemView::NoSelection);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setAutoScroll(false);
    m_frozen->setWordWrap(false);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Its mouse and wheel events go through eventFilter, which applies the grid's own click and
    // scroll handling to them.
    m_frozen->viewport()->installEventFilter(this);
    m_frozen->viewport()->setMouseTracking(true);

    // The overlay follows the grid's horizontal scroll, and reads it again when its own range
    // changes, because a value set before the range has grown is clamped.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_frozen->horizontalScrollBar(), &QScrollBar::setValue);
    connect(m_frozen->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
        [this] { m_frozen->horizontalScrollBar()->setValue(horizontalScrollBar()->value()); });
    // Column widths are mirrored to the overlay at every resize; fixed-row heights too, followed
    // by a new overlay height. Heights of non-fixed rows are not copied.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
        [this](int col, int, int size) { m_frozen->setColumnWidth(col, size); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        if (row < m_fixedRows) {
            m_frozen->setRowHeight(row, size);
            placeFrozenRows();
        }
    });
    // Scroll is sent for both directions.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Q_EMIT Scroll(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Q_EMIT Scroll(); });

    // A change that starts in a fixed row may change a header text, so each column it spans is
    // refitted; changes starting below the fixed rows are ignored. A model reset refits every
    // column.
    connect(model(), &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            if (topLeft.row() >= m_fixedRows)
                return;
            for (int c = topLeft.column(); c <= bottomRight.column(); ++c)
                fitColumn(c);
        });
    connect(model(), &QAbstractItemModel::modelReset, this, &FlexGrid::fitColumns);

    // The style sheet comes first, then the overlay is sized and placed, then the selection is
    // drawn for the current cell.
    applyColours();
    syncFrozenRows();
    applySelection();
}

FlexGrid::~FlexGrid()
{
    // The model empties itself while the grid goes: nothing is fitted any more.
    disconnect(model(), nullptr, this, nullptr);
    // Nulling m_frozen makes syncFrozenRows, placeFrozenRows and fitColumn return at once; pooled
    // cells belong to no table, so only the grid can delete them.
    m_frozen = nullptr;
    qDeleteAll(m_spareCells);
}

// --- helpers ------------------------------------------------------------------------------------

void FlexGrid::checkRow(int row) const
{
    // Valid rows are 0 to rowCount() - 1, so with no rows every row throws ErrInvalidRow; checkCol
    // does the same for columns with ErrInvalidCol.
    if (row < 0 || row >= rowCount())
        throw platform::Error(ErrInvalidRow, QStringLiteral("Invalid Row value"));
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= columnCount())
        throw platform::Error(ErrInvalidCol, QStringLiteral("Invalid Col value"));
}

// Returns the cell at (row, col), making and inserting one on first write, so a cell never written
// has no item; throws for an index out of range.
QTableWidgetItem* FlexGrid::cell(int row, int col)
{
    checkRow(row);
    checkCol(col);
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = freshCell();
        setItem(row, col, it);
    }
    return it;
}

// Takes the cell pooled last, already blanked by spareCell, else makes one with the grid's cell
// flags.
QTableWidgetItem* FlexGrid::freshCell()
{
    if (!m_spareCells.isEmpty())
        return m_spareCells.takeLast();
    auto* it = new QTableWidgetItem;
    it->setFlags(kCellFlags);
    return it;
}

void FlexGrid::spareCell(QTableWidgetItem* it)
{
    // Enough for a few pages of the widest list; a cell of a kind of its own is not ours to keep.
    constexpr qsizetype kSpareCells = 4096;
    // A null item is ignored. Past 4096 pooled cells, or for a subclass or an item of another
    // type, the item is deleted; a kept one is blanked before pooling so freshCell hands it out as
    // new.
    if (!it)
        return;
    if (m_spareCells.size() >= kSpareCells || typeid(*it) != typeid(QTableWidgetItem)
        || it->type() != QTableWidgetItem::Type) {
        delete it;
        return;
    }
    *it = blankCell();
    m_spareCells.append(it);
}

// Changes one role of a cell without calling setData on it: the values are copied to m_looseCell,
// changed there and assigned back. Used during fills, where announceCellsWritten later tells the
// views of the whole written rectangle.
void FlexGrid::writeQuietly(QTableWidgetItem* it, int role, const QVariant& value)
{
    m_looseCell = *it;
    m_looseCell.setData(role, value);
    *it = m_looseCell;
}

// As above for two roles at once, used for a font and a text.
void FlexGrid::writeQuietly(QTableWidgetItem* it, int role1, const QVariant& value1, int role2, const QVariant& value2)
{
    m_looseCell = *it;
    m_looseCell.setData(role1, value1);
    m_looseCell.setData(role2, value2);
    *it = m_looseCell;
}

// True when a format write reaches exactly one cell: single fill style, or repeat with a selection
// that is just the current cell.
bool FlexGrid::writesCurrentCellOnly() const
{
    return m_fillStyle != flexFillRepeat || (m_row == m_rowSel && m_col == m_colSel);
}

// Checks both indices but never makes a cell: null for one never written, so readers fall back to
// the grid's defaults.
const QTableWidgetItem* FlexGrid::cellIfAny(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return item(row, col);
}

// With flexFillSingle only the current cell; with repeat, every cell of the rectangle spanned by
// the current cell and the selection corner, row by row. Current (2,1) and corner (4,0) give rows
// 2 to 4 by columns 0 to 1, six points, each with x the column and y the row. Throws when the
// current cell is out of range.
QList<QPoint> FlexGrid::targetCells() const
{
    checkRow(m_row);
    checkCol(m_col);
    QList<QPoint> cells;
    if (m_fillStyle != flexFillRepeat) {
        cells.append(QPoint(m_col, m_row));
        return cells;
    }
    const int r1 = std::min(m_row, m_rowSel), r2 = std::max(m_row, m_rowSel);
    const int c1 = std::min(m_col, m_colSel), c2 = std::max(m_col, m_colSel);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            cells.append(QPoint(c, r));
    return cells;
}

// Recomputed only when the family or the base font, by value or by which attributes it sets,
// differs from the last call.
QFont FlexGrid::withFamily(const QFont& font, const QString& family) const
{
    // A list writes every cell in the same font: the last one made is handed out again, shared.
    if (family != m_lastFamily || font != m_lastFamilyBase || font.resolveMask() != m_lastFamilyBase.resolveMask()) {
        m_lastFamilyBase = font;
        m_lastFamily = family;
        m_lastFamilyFont = font;
        m_lastFamilyFont.setFamily(family);
    }
    return m_lastFamilyFont;
}

// The grid's font, made bold in fixed cells; used wherever a cell has no font of its own.
QFont FlexGrid::defaultFont(int row, int col) const
{
    QFont f = font();
    if (isFixedCell(row, col))
        f.setBold(true);
    return f;
}

// Fixed cells are always left and centred. Otherwise the column's alignment, or under
// flexAlignGeneral a number test on the trimmed text: " 12.5 " aligns right, "12a" and an empty
// text left.
Qt::Alignment FlexGrid::alignmentFor(int row, int col, const QString& text) const
{
    if (isFixedCell(row, col))
        return Qt::AlignLeft | Qt::AlignVCenter;
    const int a = m_colAlign.value(col, flexAlignGeneral);
    if (a != flexAlignGeneral)
        return toQtAlignment(a);
    bool number = false;
    const QString t = text.trimmed();
    if (!t.isEmpty())
        t.toDouble(&number);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Collapses the selection onto the new current cell. LeaveCell is sent while the old cell is still
// current, EnterCell and RowColChange after the move, SelChange last, and SelChange also when only
// the corner was elsewhere.
void FlexGrid::moveCurrent(int row, int col)
{
    const bool moved = row != m_row || col != m_col;
    const bool selChanged = moved || m_rowSel != row || m_colSel != col;
    if (moved)
        Q_EMIT LeaveCell();
    m_row = row;
    m_col = col;
    m_rowSel = row;
    m_colSel = col;
    applySelection();
    if (moved) {
        Q_EMIT EnterCell();
        Q_EMIT RowColChange();
    }
    if (selChanged)
        Q_EMIT SelChange();
}

// Moves only the selection corner, leaving the current cell; nothing is sent when the corner is
// already there.
void FlexGrid::extendSelection(int row, int col)
{
    if (row == m_rowSel && col == m_colSel)
        return;
    m_rowSel = row;
    m_colSel = col;
    applySelection();
    Q_EMIT SelChange();
}

// Pulls the current cell and the corner back inside the table after rows or columns were taken
// away; with no rows or columns the bound is 0, not -1. Cell events are sent only when the current
// cell moved; the selection is redrawn either way.
void FlexGrid::clampCurrent()
{
    const int lastRow = std::max(0, rowCount() - 1);
    const int lastCol = std::max(0, columnCount() - 1);
    const int row = std::min(m_row, lastRow);
    const int col = std::min(m_col, lastCol);
    m_rowSel = std::min(m_rowSel, lastRow);
    m_colSel = std::min(m_colSel, lastCol);
    if (row != m_row || col != m_col) {
        Q_EMIT LeaveCell();
        m_row = row;
        m_col = col;
        applySelection();
        Q_EMIT EnterCell();
        Q_EMIT RowColChange();
    } else {
        applySelection();
    }
}

void FlexGrid::applySelection()
{
    // During a fill the selection is only marked stale; the outermost FillScope draws it once at
    // the end. With no selection model nothing is drawn.
    if (m_filling > 0) {
        m_selectionStale = true;
        return;
    }
    QItemSelectionModel* sm = selectionModel();
    if (!sm)
        return;
    const int rows = rowCount();
    const int cols = columnCount();
    QItemSelection selection;
    if (m_highLight != flexHighlightNever && rows > 0 && cols > 0) {
        int r1 = std::min(m_row, m_rowSel), r2 = std::max(m_row, m_rowSel);
        int c1 = std::min(m_col, m_colSel), c2 = std::max(m_col, m_colSel);
        const bool single = r1 == r2 && c1 == c2;
        // By-row mode widens to every column and by-column mode to every row: in by-row mode,
        // current (3,2) and corner (5,2) select rows 3 to 5 across the table, then the range is
        // cut to the non-fixed columns.
        if (m_selectionMode == flexSelectionByRow) {
            c1 = 0;
            c2 = cols - 1;
        } else if (m_selectionMode == flexSelectionByColumn) {
            r1 = 0;
            r2 = rows - 1;
        }
        // Fixed cells are never shown selected; a free selection of one cell shows only the focus.
        r1 = std::max(r1, m_fixedRows);
        c1 = std::max(c1, m_fixedCols);
        r2 = std::min(r2, rows - 1);
        c2 = std::min(c2, cols - 1);
        const bool show = !(m_selectionMode == flexSelectionFree && single);
        if (show && r1 <= r2 && c1 <= c2)
            selection.select(model()->index(r1, c1), model()->index(r2, c2));
    }
    // ClearAndSelect with an empty selection clears the highlight, as under flexHighlightNever.
    // The current index is set with NoUpdate so the view draws the focus frame there without
    // changing the selection.
    sm->select(selection, QItemSelectionModel::ClearAndSelect);
    if (m_row >= 0 && m_row < rows && m_col >= 0 && m_col < cols)
        sm->setCurrentIndex(model()->index(m_row, m_col), QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void FlexGrid::applyColours()
{
    // Grid lines and the empty area behind the cells; cell colours come from the delegate. A style
    // sheet set again restyles the grid and every widget in it, so only a changed one is set.
    const QString sheet = QStringLiteral("QTableView { gridline-color: %1; background-color: %2; }")
                              .arg(m_gridColor.name(), m_backColorBkg.name());
    if (sheet != styleSheet())
        setStyleSheet(sheet);
    viewport()->update();
    if (m_frozen)
        m_frozen->viewport()->update();
}

// Copies every column's width and hidden state and each fixed row's height and hidden state onto
// the overlay, then places it again; during a fill this is left to FillScope.
void FlexGrid::syncFrozenRows()
{
    if (!m_frozen)
        return;
    if (m_filling > 0) {
        m_frozenStale = true;
        return;
    }
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    for (int c = 0; c < columnCount(); ++c) {
        m_frozen->setColumnWidth(c, columnWidth(c));
        m_frozen->setColumnHidden(c, isColumnHidden(c));
    }
    for (int r = 0; r < std::min(m_fixedRows, rowCount()); ++r) {
        m_frozen->setRowHeight(r, rowHeight(r));
        m_frozen->setRowHidden(r, isRowHidden(r));
    }
    placeFrozenRows();
}

// Covers the top of the viewport with the overlay, as tall as the visible fixed rows but never
// taller than the viewport: fixed rows of 20 and 24 pixels with the second hidden give 20. With no
// fixed rows or no columns the overlay is hidden; raise keeps it above the viewport.
void FlexGrid::placeFrozenRows()
{
    if (!m_frozen)
        return;
    const int fixed = std::min(m_fixedRows, rowCount());
    if (fixed <= 0 || columnCount() == 0) {
        m_frozen->hide();
        return;
    }
    int height = 0;
    for (int r = 0; r < fixed; ++r)
        if (!isRowHidden(r))
            height += rowHeight(r);
    const QRect vp = viewport()->geometry();
    m_frozen->setGeometry(vp.x(), vp.y(), vp.width(), std::min(height, vp.height()));
    m_frozen->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    m_frozen->show();
    m_frozen->raise();
}

// Layout runs first so the scroll range includes rows just added, and a fixed row needs only the
// top. With one fixed row and the scroll at 10, row 10 lies under the overlay since 10 < 10 + 1,
// so the scroll goes to 9 and row 10 shows just below the fixed row.
void FlexGrid::ensureRowVisible(int row)
{
    executeDelayedItemsLayout();
    if (row < m_fixedRows) {
        verticalScrollBar()->setValue(0);
        return;
    }
    if (m_col >= 0 && m_col < columnCount())
        scrollTo(model()->index(row, m_col), QAbstractItemView::EnsureVisible);
    // Rows scrolled under the fixed rows are hidden by them.
    if (row < verticalScrollBar()->value() + m_fixedRows)
        verticalScrollBar()->setValue(std::max(0, row - m_fixedRows));
}

// --- size ----------------------------------------------------------------------------------------

int FlexGrid::Rows() const
{
    return rowCount();
}

void FlexGrid::setRows(int rows)
{
    // Negative counts throw, and the fixed rows are cut to fit. New rows get RowData 0 and no
    // merge, and are raised to the minimum height while older rows keep theirs; the current cell
    // is clamped afterwards, since its row may be gone.
    if (rows < 0)
        throw platform::Error(ErrInvalidValue, QStringLiteral("Invalid property value"));
    if (m_fixedRows > rows)
        m_fixedRows = rows;
    const int before = rowCount();
    if (rows < before) {
        // The cells of the rows taken away are kept for the rows a list adds again. The views hear
        // of the rows going; of their cells, emptied on the way out, they need not hear.
        const QSignalBlocker quiet(model());
        for (int r = rows; r < before; ++r)
            for (int c = 0; c < columnCount(); ++c)
                if (item(r, c))
                    spareCell(takeItem(r, c));
    }
    setRowCount(rows);
    m_rowData.resize(rows);
    m_mergeRow.resize(rows);
    const int minHeight = tw(m_rowHeightMin);
    for (int r = before; r < rows; ++r)
        if (rowHeight(r) < minHeight)
            QTableView::setRowHeight(r, minHeight);
    clampCurrent();
    syncFrozenRows();
}

int FlexGrid::Cols() const
{
    return columnCount();
}

void FlexGrid::setCols(int cols)
{
    if (cols < 0)
        throw platform::Error(ErrInvalidValue, QStringLiteral("Invalid property value"));
    if (m_fixedCols > cols)
        m_fixedCols = cols;
    // The old count is read from m_colWidth, kept the same length as the column count; only the
    // columns added get -1 (no width asked) and general alignment, and new merge flags start
    // false.
    const int before = int(m_colWidth.size());
    setColumnCount(cols);
    m_colWidth.resize(cols);
    m_colAlign.resize(cols);
    m_mergeCol.resize(cols);
    for (int c = before; c < cols; ++c) {
        m_colWidth[c] = -1;
        m_colAlign[c] = flexAlignGeneral;
    }
    clampCurrent();
    syncFrozenRows();
}

void FlexGrid::setFixedRows(int rows)
{
    // Allowed from 0 to rowCount(). The selection is redrawn first because its lower bound is the
    // fixed-row count; when the count changed, columns are refitted because header widths come
    // from the fixed rows' texts.
    if (rows < 0 || rows > rowCount())
        throw platform::Error(ErrInvalidValue, QStringLiteral("Invalid property value"));
    const bool changed = rows != m_fixedRows;
    m_fixedRows = rows;
    applySelection();
    // The same fixed rows again (a list defined again for every page) leave the columns and the
    // fixed rows' view as they are: both follow every change of a header cell, width or height.
    if (!changed)
        return;
    fitColumns();
    syncFrozenRows();
}

void FlexGrid::setFixedCols(int cols)
{
    // Allowed from 0 to columnCount(). Column widths are not refitted: only fixed rows give header
    // widths.
    if (cols < 0 || cols > columnCount())
        throw platform::Error(ErrInvalidValue, QStringLiteral("Invalid property value"));
    m_fixedCols = cols;
    applySelection();
    viewport()->update();
}

// --- current cell and selection ----------------------------------------------------------------

void FlexGrid::setRow(int row)
{
    // setRow and setCol move the current cell and collapse the selection onto it; setRowSel and
    // setColSel move only the corner.
    checkRow(row);
    moveCurrent(row, m_col);
}

void FlexGrid::setCol(int col)
{
    checkCol(col);
    moveCurrent(m_row, col);
}

void FlexGrid::setRowSel(int row)
{
    checkRow(row);
    extendSelection(row, m_colSel);
}

void FlexGrid::setColSel(int col)
{
    checkCol(col);
    extendSelection(m_rowSel, col);
}

int FlexGrid::TopRow() const
{
    // The scroll value is the first row at the viewport's top and the fixed rows cover that many
    // rows, so the first row in sight is value + m_fixedRows, clamped to the table; with no rows
    // the result is 0.
    const int top = verticalScrollBar()->value() + m_fixedRows;
    return std::max(0, std::min(top, rowCount() - 1));
}

void FlexGrid::setTopRow(int row)
{
    checkRow(row);
    // Layout and the scroll range are brought up to date first; otherwise a row just added could
    // lie past the range and setValue would stop short of it.
    executeDelayedItemsLayout();
    updateGeometries();
    verticalScrollBar()->setValue(std::max(0, row - m_fixedRows));
}

void FlexGrid::setSelectionMode(int mode)
{
    // Accepted from flexSelectionFree to flexSelectionByColumn; the new mode is drawn at once.
    if (mode < flexSelectionFree || mode > flexSelectionByColumn)
        throw platform::Error(ErrInvalidValue, QStringLiteral("Invalid property value"));
    m_selectionMode = mode;
    applySelection();
}

void FlexGrid::setFillStyle(int style)
{
    // Only the two fill styles are accepted; targetCells and writesCurrentCellOnly read the
    // setting at each write.
    if (style != flexFillSingle && style != flexFillRepeat)
        throw platform::Error(ErrInvalidValue, QStringLiteral("Invalid property value"));
    m_fillStyle = style;
}

void FlexGrid::setHighLight(int setting)
{
    // Redrawn at once, since flexHighlightNever clears the shown selection.
    if (setting < flexHighlightNever || setting > flexHighlightWithFocus)
        throw platform::Error(ErrInvalidValue, QStringLiteral("Invalid property value"));
    m_highLight = setting;
    applySelection();
}

void FlexGrid::setFocusRect(int setting)
{
    // Any value is stored; the delegate treats only 0 differently.
    m_focusRect = setting;
    viewport()->update();
}

// --- texts ---------------------------------------------------------------------------------------

QString FlexGrid::TextMatrix(int row, int col) const
{
    // Reads without making a cell: an unwritten cell reads as an empty string.
    const QTableWidgetItem* it = cellIfAny(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    QTableWidgetItem* it = cell(row, col);
    // A blocker on a null object blocks nothing, so the model's signals are held back only during
    // a fill, where cellWritten records the cell for announceCellsWritten instead.
    const QSignalBlocker quiet(m_filling > 0 ? model() : nullptr);
    cellWritten(row, col);
    it->setText(text);
}

void FlexGrid::setCellFontNameAndText(const QString& fontName, int row, int col, const QString& text)
{
    checkRow(m_row);
    checkCol(m_col);
    checkRow(row);
    checkCol(col);
    // Fast path when the write reaches only the current cell and that is (row, col); the font
    // starts from the cell's own font or its default, so a bold or size set earlier is kept.
    // Otherwise every target cell gets the family and (row, col) alone gets the text.
    if (writesCurrentCellOnly() && row == m_row && col == m_col) {
        const QSignalBlocker quiet(m_filling > 0 ? model() : nullptr);
        cellWritten(row, col);
        QTableWidgetItem* it = item(row, col);
        const QFont f = it && it->data(Qt::FontRole).isValid() ? withFamily(it->font(), fontName)
                                                                : withFamily(defaultFont(row, col), fontName);
        if (!it) {
            // A cell made afresh takes its font and text before it joins the table: one change
            // instead of three. Its values start as those of a cell holding the font and a text
            // of no kind, so that the text takes the place of that one.
            it = freshCell();
            *it = textCellWithFont(f);
            it->setData(Qt::DisplayRole, text);
            setItem(row, col, it);
        } else if (m_filling > 0) {
            // The views hear of the cell when the fill ends.
            writeQuietly(it, Qt::DisplayRole, text, Qt::FontRole, f);
        } else {
            // Both at once: the table hears of one change.
            model()->setItemData(model()->index(row, col), { { Qt::FontRole, f }, { Qt::DisplayRole, text } });
        }
        return;
    }
    const QList<QPoint> targets = targetCells();
    const QSignalBlocker quiet(m_filling > 0 ? model() : nullptr);
    for (const QPoint& p : targets)
        cellWritten(p.y(), p.x());
    cellWritten(row, col);
    setCellFontName(fontName);
    setTextMatrix(row, col, text);
}

QString FlexGrid::Text() const
{
    return TextMatrix(m_row, m_col);
}

void FlexGrid::setText(const QString& text)
{
    const QSignalBlocker quiet(m_filling > 0 ? model() : nullptr);
    // Writes the text to the current cell, or in repeat fill to every cell of the selection
    // rectangle, making cells as needed.
    for (const QPoint& p : targetCells()) {
        cellWritten(p.y(), p.x());
        cell(p.y(), p.x())->setText(text);
    }
}

qint64 FlexGrid::RowData(int row) const
{
    checkRow(row);
    return m_rowData.value(row);
}

void FlexGrid::setRowData(int row, qint64 value)
{
    checkRow(row);
    // Per-row numbers live in m_rowData, not in the cells, and AddItem, RemoveItem and setRows
    // keep it in step with the rows.
    m_rowData[row] = value;
}

void FlexGrid::Clear()
{
    // The cells stay where they are, emptied of texts and formats, so that a list cleared for its
    // next page writes into them again instead of making every cell anew; the views hear of it once.
    const QTableWidgetItem& blank = blankCell();
    const int rows = rowCount();
    const int cols = columnCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (QTableWidgetItem* it = item(r, c))
                *it = blank;
    // With fixed rows, a dataChanged starting at row 0 makes the model connection refit every
    // column; during a fill the whole table is marked instead and the views hear of it when the
    // fill ends.
    if (rows > 0 && cols > 0) {
        if (m_filling > 0)
            m_cellsWritten |= QRect(0, 0, cols, rows);
        else
            Q_EMIT model()->dataChanged(model()->index(0, 0), model()->index(rows - 1, cols - 1));
    }
    // As an emptied list: no cell is shown selected until the current cell is shown again, and each
    // column is as wide as it was asked to be (the headers fitted it when the views heard of them).
    if (QItemSelectionModel* sm = selectionModel())
        sm->reset();
    // With no fixed rows that connection ignores the change, so the columns are refitted here.
    if (m_fixedRows == 0)
        fitColumns();
    viewport()->update();
    m_frozen->viewport()->update();
}

void FlexGrid::AddItem(const QString& item, int index)
{
    // A negative index appends, an index equal to rowCount() appends too, and a larger one throws.
    // The text is split at tabs over the columns from 0 with extra parts dropped: "a\tb\tc" in a
    // two-column grid fills "a" and "b".
    const int at = index < 0 ? rowCount() : index;
    if (at > rowCount())
        throw platform::Error(ErrInvalidRow, QStringLiteral("Invalid Row value"));
    insertRow(at);
    m_rowData.insert(at, 0);
    m_mergeRow.insert(at, false);
    if (rowHeight(at) < tw(m_rowHeightMin))
        QTableView::setRowHeight(at, tw(m_rowHeightMin));
    const QStringList parts = item.split(QLatin1Char('\t'));
    for (int c = 0; c < std::min(int(parts.size()), columnCount()); ++c)
        cell(at, c)->setText(parts.at(c));
    applySelection();
    syncFrozenRows();
}

void FlexGrid::RemoveItem(int index)
{
    checkRow(index);
    // At least one non-fixed row must stay: with one fixed row and two rows, removing row 1 throws
    // ErrLastRow, as 2 - 1 <= 1. Removing a fixed row is always allowed and lowers the fixed
    // count.
    if (index >= m_fixedRows && rowCount() - m_fixedRows <= 1)
        throw platform::Error(ErrLastRow, QStringLiteral("Cannot remove last non-fixed row"));
    removeRow(index);
    m_rowData.remove(index);
    m_mergeRow.remove(index);
    if (index < m_fixedRows)
        --m_fixedRows;
    clampCurrent();
    syncFrozenRows();
}

// --- layout -------------------------------------------------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    // A width set by setColWidth is returned as given; otherwise the drawn width is converted, 100
    // pixels giving 1500.
    checkCol(col);
    const int stored = m_colWidth.value(col, -1);
    return stored >= 0 ? stored : columnWidth(col) * kTwipsPerPixel;
}

void FlexGrid::setColWidth(int col, int twips)
{
    // -1 returns the column to the default width and 0 hides it in both views; anything below -1
    // throws.
    checkCol(col);
    if (twips < -1)
        throw platform::Error(ErrInvalidValue, QStringLiteral("Invalid property value"));
    m_colWidth[col] = twips;
    setColumnHidden(col, twips == 0);
    m_frozen->setColumnHidden(col, twips == 0);
    fitColumn(col);
}

// Cached per font and text; at 512 entries the whole cache is dropped rather than trimmed.
int FlexGrid::textWidth(const QFont& font, const QString& text) const
{
    // The headers are written again after every clear and format change: each text is measured once.
    const std::pair<QFont, QString> key(font, text);
    auto it = m_textWidths.constFind(key);
    if (it != m_textWidths.constEnd())
        return *it;
    if (m_textWidths.size() >= 512)
        m_textWidths.clear();
    return *m_textWidths.insert(key, QFontMetrics(font).horizontalAdvance(text));
}

// The widest line of any fixed-row cell in the column, measured in the cell's own font or the
// default bold one, plus both margins and one pixel: with a margin metric of 2, a 50-pixel line
// needs 50 + 2 * 3 + 1 = 57. Missing or empty cells count as 0.
int FlexGrid::headerTextWidth(int col) const
{
    // The text margins the item delegate leaves on either side, and the grid line.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    int widest = 0;
    for (int r = 0; r < std::min(m_fixedRows, rowCount()); ++r) {
        const QTableWidgetItem* it = item(r, col);
        if (!it || it->text().isEmpty())
            continue;
        const QFont font = it->data(Qt::FontRole).isValid() ? it->font() : defaultFont(r, col);
        for (const QString& line : it->text().split(QLatin1Char('\n')))
            widest = std::max(widest, textWidth(font, line) + 2 * margin + 1);
    }
    return widest;
}

void FlexGrid::fitColumn(int col)
{
    // No width asked gives the header's default section size, a width asked at least 1 pixel; the
    // header text can only widen that. A default of 100 with a header of 57 gives 100, with a
    // header of 130 gives 130, and the overlay gets the same.
    const int stored = m_colWidth.value(col, -1);
    if (stored == 0 || !m_frozen) // hidden, or the grid still being built
        return;
    // A header is never cut: the column is at least as wide as its header text in the grid's font.
    const int asked = stored < 0 ? horizontalHeader()->defaultSectionSize() : std::max(1, tw(stored));
    const int width = std::max(asked, headerTextWidth(col));
    setColumnWidth(col, width);
    m_frozen->setColumnWidth(col, width);
}

void FlexGrid::fitColumns()
{
    // Used on font changes, model resets, changed fixed rows and Clear without fixed rows.
    for (int c = 0; c < columnCount(); ++c)
        fitColumn(c);
}

int FlexGrid::RowHeight(int row) const
{
    checkRow(row);
    // The drawn height in pixels times 15.
    return rowHeight(row) * kTwipsPerPixel;
}

void FlexGrid::setRowHeight(int row, int twips)
{
    checkRow(row);
    if (twips < 0)
        throw platform::Error(ErrInvalidValue, QStringLiteral("Invalid property value"));
    // 0 hides the row and leaves its size alone; a positive height shows it at no less than the
    // minimum row height. Only a fixed row's change reaches the overlay.
    setRowHidden(row, twips == 0);
    if (twips > 0)
        QTableView::setRowHeight(row, std::max(tw(twips), tw(m_rowHeightMin)));
    if (row < m_fixedRows)
        syncFrozenRows();
}

void FlexGrid::setRowHeightMin(int twips)
{
    if (twips < 0)
        throw platform::Error(ErrInvalidValue, QStringLiteral("Invalid property value"));
    // Raises the default height and every shorter row to the new minimum; taller rows keep their
    // height, so lowering the minimum shrinks nothing.
    m_rowHeightMin = twips;
    const int px = tw(twips);
    if (verticalHeader()->defaultSectionSize() < px)
        verticalHeader()->setDefaultSectionSize(px);
    for (int r = 0; r < rowCount(); ++r)
        if (rowHeight(r) < px)
            QTableView::setRowHeight(r, px);
    syncFrozenRows();
}

int FlexGrid::ColAlignment(int col) const
{
    checkCol(col);
    return m_colAlign.value(col, flexAlignGeneral);
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    checkCol(col);
    checkAlignment(alignment);
    // Only a repaint is needed: the delegate reads the column's alignment at paint time for cells
    // without their own.
    m_colAlign[col] = alignment;
    viewport()->update();
}

void FlexGrid::setAllowUserResizing(int setting)
{
    // Accepted from flexResizeNone to flexResizeBoth, else ErrInvalidValue.
    if (setting < flexResizeNone || setting > flexResizeBoth)
        throw platform::Error(ErrInvalidValue, QStringLiteral("Invalid property value"));
    m_allowUserResizing = setting;
}

bool FlexGrid::MergeRow(int row) const
{
    // Merge flags are kept per row in m_mergeRow and per column in m_mergeCol, which AddItem,
    // RemoveItem, setRows and setCols keep in step with the table.
    checkRow(row);
    return m_mergeRow.value(row);
}

void FlexGrid::setMergeRow(int row, bool merge)
{
    checkRow(row);
    m_mergeRow[row] = merge;
}

bool FlexGrid::MergeCol(int col) const
{
    checkCol(col);
    return m_mergeCol.value(col);
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    checkCol(col);
    m_mergeCol[col] = merge;
}

void FlexGrid::setRedraw(bool redraw)
{
    // Turning redraw off suspends painting of the whole widget; turning it on repaints at once.
    m_redraw = redraw;
    setUpdatesEnabled(redraw);
    if (redraw)
        viewport()->update();
}

// --- the current cell's format --------------------------------------------------------------------

namespace {

template <typename Fn> void changeFont(QTableWidgetItem* it, const QFont& fallback, Fn change)
{
    // Starts from the cell's own font, else the default given, so changing one attribute keeps the
    // rest: italic on a fixed cell with no font stays bold, since its default is bold.
    QFont f = it->data(Qt::FontRole).isValid() ? it->font() : fallback;
    change(f);
    it->setFont(f);
}

} // namespace

bool FlexGrid::CellFontBold() const
{
    // The font getters read the current cell's own font, else its default, and throw when the
    // current cell is out of range.
    const QTableWidgetItem* it = cellIfAny(m_row, m_col);
    return it && it->data(Qt::FontRole).isValid() ? it->font().bold() : defaultFont(m_row, m_col).bold();
}

void FlexGrid::setCellFontBold(bool bold)
{
    // Each font setter changes one attribute on every target cell, making cells as needed, and
    // marks each for the end of a fill.
    const QSignalBlocker quiet(m_filling > 0 ? model() : nullptr);
    for (const QPoint& p : targetCells()) {
        cellWritten(p.y(), p.x());
        changeFont(cell(p.y(), p.x()), defaultFont(p.y(), p.x()), [bold](QFont& f) { f.setBold(bold); });
    }
}

bool FlexGrid::CellFontItalic() const
{
    const QTableWidgetItem* it = cellIfAny(m_row, m_col);
    return it && it->data(Qt::FontRole).isValid() ? it->font().italic() : defaultFont(m_row, m_col).italic();
}

void FlexGrid::setCellFontItalic(bool italic)
{
    const QSignalBlocker quiet(m_filling > 0 ? model() : nullptr);
    for (const QPoint& p : targetCells()) {
        cellWritten(p.y(), p.x());
        changeFont(cell(p.y(), p.x()), defaultFont(p.y(), p.x()), [italic](QFont& f) { f.setItalic(italic); });
    }
}

QString FlexGrid::CellFontName() const
{
    const QTableWidgetItem* it = cellIfAny(m_row, m_col);
    return it && it->data(Qt::FontRole).isValid() ? it->font().family() : defaultFont(m_row, m_col).family();
}

void FlexGrid::setCellFontName(const QString& name)
{
    const QSignalBlocker quiet(m_filling > 0 ? model() : nullptr);
    for (const QPoint& p : targetCells()) {
        cellWritten(p.y(), p.x());
        changeFont(cell(p.y(), p.x()), defaultFont(p.y(), p.x()), [&name](QFont& f) { f.setFamily(name); });
    }
}

double FlexGrid::CellFontSize() const
{
    const QTableWidgetItem* it = cellIfAny(m_row, m_col);
    return it && it->data(Qt::FontRole).isValid() ? it->font().pointSizeF() : defaultFont(m_row, m_col).pointSizeF();
}

void FlexGrid::setCellFontSize(double points)
{
    // A size of 0 or below throws before any cell changes.
    if (points <= 0)
        throw platform::Error(ErrInvalidValue, QStringLiteral("Invalid property value"));
    const QSignalBlocker quiet(m_filling > 0 ? model() : nullptr);
    for (const QPoint& p : targetCells()) {
        cellWritten(p.y(), p.x());
        changeFont(cell(p.y(), p.x()), defaultFont(p.y(), p.x()), [points](QFont& f) { f.setPointSizeF(points); });
    }
}

QColor FlexGrid::CellBackColor() const
{
    const QTableWidgetItem* it = cellIfAny(m_row, m_col);
    if (it && it->data(Qt::BackgroundRole).isValid())
        return it->background().color();
    // A cell's own background wins; otherwise the fixed or normal grid colour.
    return isFixedCell(m_row, m_col) ? m_backColorFixed : m_backColor;
}

void FlexGrid::setCellBackColor(const QColor& color)
{
    // A list colours its rows a cell at a time, all alike: the colour becomes a cell's value once.
    if (!m_lastBackBrush.isValid() || color != m_lastBackColour) {
        m_lastBackColour = color;
        m_lastBackBrush = QVariant(QBrush(color));
    }
    const QSignalBlocker quiet(m_filling > 0 ? model() : nullptr);
    // Writes one cell: an existing one quietly during a fill, else through setData; a missing one
    // comes from the pool.
    auto colour = [this](int row, int col) {
        cellWritten(row, col);
        if (QTableWidgetItem* it = item(row, col)) {
            if (m_filling > 0)
                writeQuietly(it, Qt::BackgroundRole, m_lastBackBrush);
            else
                it->setData(Qt::BackgroundRole, m_lastBackBrush);
            return;
        }
        // A fresh cell is coloured before it joins the table: one change instead of two.
        QTableWidgetItem* it = freshCell();
        it->setData(Qt::BackgroundRole, m_lastBackBrush);
        setItem(row, col, it);
    };
    // The single-cell path skips building the target list; in repeat fill with a larger selection
    // every cell of the rectangle is coloured.
    if (writesCurrentCellOnly()) {
        checkRow(m_row);
        checkCol(m_col);
        colour(m_row, m_col);
        return;
    }
    for (const QPoint& p : targetCells())
        colour(p.y(), p.x());
}

void FlexGrid::setCellBackColor(long vbColor)
{
    setCellBackColor(platform::vbColor(vbColor));
}

QColor FlexGrid::CellForeColor() const
{
    const QTableWidgetItem* it = cellIfAny(m_row, m_col);
    if (it && it->data(Qt::ForegroundRole).isValid())
        return it->foreground().color();
    return isFixedCell(m_row, m_col) ? m_foreColorFixed : m_foreColor;
}

void FlexGrid::setCellForeColor(const QColor& color)
{
    const QSignalBlocker quiet(m_filling > 0 ? model() : nullptr);
    for (const QPoint& p : targetCells()) {
        cellWritten(p.y(), p.x());
        // Unlike the background, the foreground goes through each cell's own setter during a fill
        // too; only the model's signals are blocked then.
        cell(p.y(), p.x())->setForeground(color);
    }
}

void FlexGrid::setCellForeColor(long vbColor)
{
    setCellForeColor(platform::vbColor(vbColor));
}

int FlexGrid::CellAlignment() const
{
    // A cell's own alignment is read back through fromQtAlignment; fixed cells report
    // flexAlignLeftCenter, other cells their column's setting, which may be flexAlignGeneral.
    const QTableWidgetItem* it = cellIfAny(m_row, m_col);
    if (it && it->data(Qt::TextAlignmentRole).isValid())
        return fromQtAlignment(Qt::Alignment(it->data(Qt::TextAlignmentRole).toInt()));
    return isFixedCell(m_row, m_col) ? int(flexAlignLeftCenter) : m_colAlign.value(m_col, flexAlignGeneral);
}

void FlexGrid::setCellAlignment(int alignment)
{
    checkAlignment(alignment);
    const QSignalBlocker quiet(m_filling > 0 ? model() : nullptr);
    for (const QPoint& p : targetCells()) {
        cellWritten(p.y(), p.x());
        QTableWidgetItem* it = cell(p.y(), p.x());
        // flexAlignGeneral removes the cell's alignment, so the column's setting or the number
        // test decides when it is drawn.
        if (alignment == flexAlignGeneral)
            it->setData(Qt::TextAlignmentRole, QVariant());
        else
            it->setData(Qt::TextAlignmentRole, int(toQtAlignment(alignment)));
    }
}

QRect FlexGrid::CellRect() const
{
    checkRow(m_row);
    checkCol(m_col);
    // The pending layout runs first so the rectangle reflects recent size changes. A fixed row is
    // measured in the overlay while that is shown, since in the grid's own viewport it may be
    // scrolled away; either way the rectangle is moved from viewport to grid coordinates.
    const_cast<FlexGrid*>(this)->executeDelayedItemsLayout();
    const QModelIndex idx = model()->index(m_row, m_col);
    if (m_row < m_fixedRows && !m_frozen->isHidden())
        return m_frozen->visualRect(idx).translated(m_frozen->viewport()->mapTo(this, QPoint(0, 0)));
    return visualRect(idx).translated(viewport()->mapTo(this, QPoint(0, 0)));
}

int FlexGrid::CellLeft() const
{
    // CellLeft, CellTop, CellWidth and CellHeight give that rectangle in twips: a left edge at 20
    // pixels gives 300.
    return CellRect().x() * kTwipsPerPixel;
}

int FlexGrid::CellTop() const
{
    return CellRect().y() * kTwipsPerPixel;
}

int FlexGrid::CellWidth() const
{
    return CellRect().width() * kTwipsPerPixel;
}

int FlexGrid::CellHeight() const
{
    return CellRect().height() * kTwipsPerPixel;
}

// --- colours --------------------------------------------------------------------------------------

// The same colour again (a list defined again for every page) changes nothing.
#define QL_FLEXGRID_COLOUR(Name, member)                                                                               \
    void FlexGrid::set##Name(const QColor& color)                                                                      \
    {                                                                                                                  \
        if (color == member)                                                                                           \
            return;                                                                                                    \
        member = color;                                                                                                \
        applyColours();                                                                                                \
    }                                                                                                                  \
    void FlexGrid::set##Name(long vbColor)                                                                             \
    {                                                                                                                  \
        set##Name(platform::vbColor(vbColor));                                                                         \
    }

// Each line defines a QColor setter and a long setter that goes through platform::vbColor.
QL_FLEXGRID_COLOUR(BackColor, m_backColor)
QL_FLEXGRID_COLOUR(ForeColor, m_foreColor)
QL_FLEXGRID_COLOUR(BackColorBkg, m_backColorBkg)
QL_FLEXGRID_COLOUR(BackColorFixed, m_backColorFixed)
QL_FLEXGRID_COLOUR(ForeColorFixed, m_foreColorFixed)
QL_FLEXGRID_COLOUR(BackColorSel, m_backColorSel)
QL_FLEXGRID_COLOUR(ForeColorSel, m_foreColorSel)
QL_FLEXGRID_COLOUR(GridColor, m_gridColor)

#undef QL_FLEXGRID_COLOUR

// --- filling ---------------------------------------------------------------------------------------

FlexGrid::FillScope::FillScope(FlexGrid* grid)
    : m_grid(grid)
{
    // Scopes nest and only the count is raised here; a null grid makes the scope do nothing.
    if (m_grid)
        ++m_grid->m_filling;
}

FlexGrid::FillScope::~FillScope()
{
    // Only the outermost scope's end does the deferred work, in this order: the written cells are
    // announced, then the overlay synced and the selection drawn if marked stale, each flag being
    // reset as it is read.
    if (!m_grid || --m_grid->m_filling > 0)
        return;
    m_grid->announceCellsWritten();
    if (std::exchange(m_grid->m_frozenStale, false))
        m_grid->syncFrozenRows();
    if (std::exchange(m_grid->m_selectionStale, false))
        m_grid->applySelection();
}

void FlexGrid::cellWritten(int row, int col)
{
    // Grows the bounding rectangle: cells at (2,1) and (5,3) mark rows 2 to 5 by columns 1 to 3,
    // so all twelve are announced though two were written. Outside a fill nothing is recorded.
    if (m_filling > 0)
        m_cellsWritten |= QRect(col, row, 1, 1);
}

void FlexGrid::announceCellsWritten()
{
    // Takes and resets the rectangle in one step. With rows 0 to 9 written and only 5 rows left,
    // rows 0 to 4 are announced; a null rectangle or one wholly taken away sends nothing.
    const QRect written = std::exchange(m_cellsWritten, QRect());
    // Rows or columns taken away meanwhile have no views to tell.
    const int bottom = std::min(written.bottom(), rowCount() - 1);
    const int right = std::min(written.right(), columnCount() - 1);
    if (written.isNull() || bottom < written.top() || right < written.left())
        return;
    Q_EMIT model()->dataChanged(model()->index(written.top(), written.left()), model()->index(bottom, right));
}

// --- user input -------------------------------------------------------------------------------------

void FlexGrid::trackMouse(const QModelIndex& index)
{
    // Both are -1 when the pointer is over no cell.
    m_mouseRow = index.isValid() ? index.row() : -1;
    m_mouseCol = index.isValid() ? index.column() : -1;
}

void FlexGrid::pressAt(const QModelIndex& index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Only left presses on a cell count. A press in a fixed column of a non-fixed row goes to the
    // first non-fixed column, if there is one. Shift extends only when both the clicked row and
    // the current row lie below the fixed rows; otherwise the current cell moves, into a fixed row
    // too.
    if (button != Qt::LeftButton || !index.isValid())
        return;
    m_pressed = true;
    int row = index.row();
    int col = index.column();
    if (row >= m_fixedRows && col < m_fixedCols && m_fixedCols < columnCount())
        col = m_fixedCols;
    if ((modifiers & Qt::ShiftModifier) && row >= m_fixedRows && m_row >= m_fixedRows)
        extendSelection(row, col);
    else
        moveCurrent(row, col);
}

void FlexGrid::dragTo(const QModelIndex& index)
{
    // Drags extend only below the fixed rows. The column is lifted to the first non-fixed one, so
    // with one fixed column a drag over column 0 reaches column 1; when every column is fixed, the
    // last column.
    if (!index.isValid() || index.row() < m_fixedRows || m_row < m_fixedRows)
        return;
    extendSelection(index.row(), std::max(index.column(), std::min(m_fixedCols, columnCount() - 1)));
}

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    // The mouse handlers accept their events and never call the base class, so the view's own
    // selection and editing do not act.
    const QModelIndex index = indexAt(e->position().toPoint());
    trackMouse(index);
    pressAt(index, e->button(), e->modifiers());
    e->accept();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QModelIndex index = indexAt(e->position().toPoint());
    trackMouse(index);
    if (m_pressed && (e->buttons() & Qt::LeftButton))
        dragTo(index);
    e->accept();
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    trackMouse(indexAt(e->position().toPoint()));
    // Click is sent only for a release that ends a press the grid took.
    if (m_pressed && e->button() == Qt::LeftButton) {
        m_pressed = false;
        Q_EMIT Click();
    }
    e->accept();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    trackMouse(indexAt(e->position().toPoint()));
    if (e->button() == Qt::LeftButton)
        Q_EMIT DblClick();
    e->accept();
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Events of the overlay's viewport get the grid's own handling, with indices found in the
    // overlay, which are valid in the shared model. The overlay takes no focus, so a click gives
    // it to the grid; moves only track the pointer, so dragging does not extend from there. Each
    // handled event is consumed.
    if (m_frozen && watched == m_frozen->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            const QModelIndex index = m_frozen->indexAt(me->position().toPoint());
            trackMouse(index);
            if (focusPolicy() & Qt::ClickFocus)
                setFocus(Qt::MouseFocusReason);
            pressAt(index, me->button(), me->modifiers());
            return true;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            trackMouse(m_frozen->indexAt(me->position().toPoint()));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            trackMouse(m_frozen->indexAt(me->position().toPoint()));
            if (m_pressed && me->button() == Qt::LeftButton) {
                m_pressed = false;
                Q_EMIT Click();
            }
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(event);
            trackMouse(m_frozen->indexAt(me->position().toPoint()));
            if (me->button() == Qt::LeftButton)
                Q_EMIT DblClick();
            return true;
        }
        case QEvent::Wheel:
            // The fixed rows never scroll: the wheel scrolls the grid under them.
            QCoreApplication::sendEvent(viewport(), event);
            return true;
        default:
            break;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    int keyCode = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    // KeyDown goes out first with Shift as 1, Ctrl as 2 and Alt as 4 added: Ctrl+Shift gives 3.
    const int shift = ((mods & Qt::ShiftModifier) ? 1 : 0) | ((mods & Qt::ControlModifier) ? 2 : 0)
        | ((mods & Qt::AltModifier) ? 4 : 0);
    Q_EMIT KeyDown(keyCode, shift);
    if (keyCode == 0) {
        e->accept();
        return;
    }

    // Shift extends from the selection corner, so repeated Shift+arrows keep moving the same
    // corner; from a fixed row Shift moves the current cell instead.
    const bool extend = (mods & Qt::ShiftModifier) && m_row >= m_fixedRows;
    const bool ctrl = mods & Qt::ControlModifier;
    int row = extend ? m_rowSel : m_row;
    int col = extend ? m_colSel : m_col;
    // A page is the number of default-height rows in the viewport less the fixed rows, at least 1:
    // 300 pixels with 20-pixel rows and one fixed row give 14.
    const int page
        = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - m_fixedRows);
    bool navigation = true;
    switch (keyCode) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_PageUp:
        row -= page;
        break;
    case Qt::Key_PageDown:
        row += page;
        break;
    // Home goes to the first non-fixed column and with Ctrl also to the first non-fixed row; End
    // goes to the last column and with Ctrl to the last row.
    case Qt::Key_Home:
        if (ctrl)
            row = m_fixedRows;
        col = m_fixedCols;
        break;
    case Qt::Key_End:
        if (ctrl)
            row = rowCount() - 1;
        col = columnCount() - 1;
        break;
    default:
        navigation = false;
        break;
    }
    if (navigation) {
        e->accept();
        // With no non-fixed row or column the key is taken but nothing moves; otherwise the target
        // is held within the non-fixed cells.
        if (rowCount() <= m_fixedRows || columnCount() <= m_fixedCols)
            return;
        row = std::clamp(row, m_fixedRows, rowCount() - 1);
        col = std::clamp(col, m_fixedCols, columnCount() - 1);
        if (extend)
            extendSelection(row, col);
        else
            moveCurrent(row, col);
        ensureRowVisible(row);
        return;
    }

    const QString text = e->text();
    if (!text.isEmpty()) {
        // KeyPress gets the first character's code; a code of 0 takes the key, any other passes it
        // on.
        int keyAscii = text.at(0).unicode();
        Q_EMIT KeyPress(keyAscii);
        // Keys the grid does not use (Esc, Enter) go on to the window.
        if (keyAscii == 0)
            e->accept();
        else
            e->ignore();
        return;
    }
    // Keys with no text and no navigation go on to the parent.
    e->ignore();
}

void FlexGrid::focusInEvent(QFocusEvent* e)
{
    QTableWidget::focusInEvent(e);
    // The selection is drawn again, since flexHighlightWithFocus hides it without focus.
    applySelection();
    Q_EMIT GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* e)
{
    QTableWidget::focusOutEvent(e);
    // Repaints so the delegate can drop the selection highlight when it is shown only with focus.
    viewport()->update();
    Q_EMIT LostFocus();
}

void FlexGrid::resizeEvent(QResizeEvent* e)
{
    QTableWidget::resizeEvent(e);
    // The overlay follows the viewport's size and place.
    placeFrozenRows();
}

void FlexGrid::changeEvent(QEvent* e)
{
    QTableWidget::changeEvent(e);
    // Header widths are measured in the grid's font, so a font change refits every column.
    if (e->type() == QEvent::FontChange)
        fitColumns();
}

void FlexGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    // The view lays out its scroll bars here, which can move or resize the viewport, so the
    // overlay is placed again.
    placeFrozenRows();
}
