#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QTableWidget>
#include <QVector>

class QTableView;
class FlexGridDelegate;

// The list grid of the data windows. Row 0 (the fixed row) is the header and stays an ordinary
// row of the table, so row numbers keep their meaning everywhere: row 1 is the first data row,
// Rows counts the header, TextMatrix(0, c) is a header text. The fixed rows are drawn over the
// top of the grid so they stay in view while the data rows scroll under them.
//
// Current cell and selection: Row/Col is the current cell, RowSel/ColSel the other end of the
// selection. Setting Row or Col makes the selection the current cell (RowSel = Row); a click
// does the same, a shift-click or a drag moves RowSel. A click on the header row makes Row and
// RowSel 0, which the windows read as "no row selected".
//
// Sizes are in twips (15 per pixel); colours are QColor, or a VB colour number (blue-green-red)
// through the `long` overloads. Invalid row or column numbers throw platform::Error.
// setRowHeight and setSelectionMode take the grid's meanings (twips, SelectionModeSetting) and
// hide the view's own functions of those names.
class FlexGrid : public QTableWidget
{
    Q_OBJECT
public:
    enum SelectionModeSetting { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };
    enum AlignmentSetting {
        flexAlignLeftTop = 0,
        flexAlignLeftCenter = 1,
        flexAlignLeftBottom = 2,
        flexAlignCenterTop = 3,
        flexAlignCenterCenter = 4,
        flexAlignCenterBottom = 5,
        flexAlignRightTop = 6,
        flexAlignRightCenter = 7,
        flexAlignRightBottom = 8,
        flexAlignGeneral = 9 // text left, numbers right, both vertically centred
    };
    enum FillStyleSetting { flexFillSingle = 0, flexFillRepeat = 1 };
    enum HighLightSetting { flexHighlightNever = 0, flexHighlightAlways = 1, flexHighlightWithFocus = 2 };
    enum AllowUserResizingSetting { flexResizeNone = 0, flexResizeColumns = 1, flexResizeRows = 2, flexResizeBoth = 3 };

    // Errors the grid throws, with the numbers the windows' error boxes show.
    static constexpr long ErrInvalidRow = 30009;
    static constexpr long ErrInvalidCol = 30010;
    static constexpr long ErrLastRow = 30015;
    static constexpr long ErrInvalidValue = 380;

    // A cell's text as the grid shows it. A cell in the Wingdings font shows the symbols that font
    // draws for its letters ("þ" a ticked box, "p" an empty one...), since the font itself is not
    // installed here; the cell's text, which the windows read back, stays as it was written.
    static QString shownText(const QString& text, const QString& fontFamily);

    // A new grid has 2 rows, 2 columns, 1 fixed row and no fixed column; Row 1, Col 0.
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // --- Size --------------------------------------------------------------------------------
    int Rows() const;
    void setRows(int rows); // fewer rows than FixedRows lower FixedRows
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows); // 0..Rows
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols); // 0..Cols

    // --- Current cell and selection -------------------------------------------------------
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    // First data row shown below the fixed rows.
    int TopRow() const;
    void setTopRow(int row);
    // The cell under the pointer at the last mouse event (-1 outside the cells).
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    int SelectionMode() const { return m_selectionMode; }
    void setSelectionMode(int mode); // SelectionModeSetting
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int style); // which cells Text and the Cell... setters change
    int HighLight() const { return m_highLight; }
    void setHighLight(int setting);
    int FocusRect() const { return m_focusRect; }
    void setFocusRect(int setting); // 0 none, else drawn

    // --- Texts -----------------------------------------------------------------------------
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // A list cell in one step: the current cell's font family, then the text of (row, col), as
    // setCellFontName followed by setTextMatrix (with FillStyle repeat the font goes on the
    // selection, as there).
    void setCellFontNameAndText(const QString& fontName, int row, int col, const QString& text);
    // The current cell's text (with FillStyle repeat the setter fills the selection).
    QString Text() const;
    void setText(const QString& text);
    qint64 RowData(int row) const;
    void setRowData(int row, qint64 value);
    // Empties every cell, header included, and drops cell formats; rows and columns stay. The
    // cells then show and report what the cells of a new grid do.
    void Clear();
    // Adds a row (cells separated by tabs) before `index`, or at the end for -1.
    void AddItem(const QString& item, int index = -1);
    // Removes a row; the last data row cannot be removed (ErrLastRow).
    void RemoveItem(int index);

    // --- Layout (twips) --------------------------------------------------------------------
    int ColWidth(int col) const;
    void setColWidth(int col, int twips); // 0 hides the column, -1 the default width
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int RowHeightMin() const { return m_rowHeightMin; }
    void setRowHeightMin(int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment); // AlignmentSetting, for the column's data cells
    int AllowUserResizing() const { return m_allowUserResizing; }
    void setAllowUserResizing(int setting);
    // Merging is kept as a setting only: no list of the program merges cells.
    int MergeCells() const { return m_mergeCells; }
    void setMergeCells(int setting) { m_mergeCells = setting; }
    bool MergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    bool MergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool redraw);

    // --- The current cell's format ----------------------------------------------------------
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    bool CellFontItalic() const;
    void setCellFontItalic(bool italic);
    QString CellFontName() const;
    void setCellFontName(const QString& name);
    double CellFontSize() const;
    void setCellFontSize(double points);
    QColor CellBackColor() const;
    void setCellBackColor(const QColor& color);
    void setCellBackColor(long vbColor);
    QColor CellForeColor() const;
    void setCellForeColor(const QColor& color);
    void setCellForeColor(long vbColor);
    int CellAlignment() const;
    void setCellAlignment(int alignment);
    // Place and size of the current cell in the grid's own coordinates: twips, and pixels.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    QRect CellRect() const;

    // --- Colours ----------------------------------------------------------------------------
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& color);
    void setBackColor(long vbColor);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& color);
    void setForeColor(long vbColor);
    QColor BackColorBkg() const { return m_backColorBkg; }
    void setBackColorBkg(const QColor& color);
    void setBackColorBkg(long vbColor);
    QColor BackColorFixed() const { return m_backColorFixed; }
    void setBackColorFixed(const QColor& color);
    void setBackColorFixed(long vbColor);
    QColor ForeColorFixed() const { return m_foreColorFixed; }
    void setForeColorFixed(const QColor& color);
    void setForeColorFixed(long vbColor);
    QColor BackColorSel() const { return m_backColorSel; }
    void setBackColorSel(const QColor& color);
    void setBackColorSel(long vbColor);
    QColor ForeColorSel() const { return m_foreColorSel; }
    void setForeColorSel(const QColor& color);
    void setForeColorSel(long vbColor);
    QColor GridColor() const { return m_gridColor; }
    void setGridColor(const QColor& color);
    void setGridColor(long vbColor);

    // True for a cell of a fixed row or column.
    bool isFixedCell(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

    // While a list is written cell by cell: the current cell moves and signals as always, but the
    // view's selection and the fixed rows above it are brought up to date once, when the outermost
    // scope ends, instead of after every move; so are the views of the cells written (their texts
    // and formats are in the grid at once, the views hear of them together). Scopes nest.
    class FillScope
    {
    public:
        explicit FillScope(FlexGrid* grid);
        ~FillScope();
        FillScope(const FillScope&) = delete;
        FillScope& operator=(const FillScope&) = delete;

    private:
        QPointer<FlexGrid> m_grid;
    };

Q_SIGNALS:
    void Click();
    void DblClick();
    void RowColChange(); // the current cell moved (by the user or by code)
    void EnterCell(); // after the current cell moved
    void LeaveCell(); // before the current cell moves
    void SelChange(); // the selection range changed
    void Scroll();
    // A character typed on the grid; a handler may change it (0 swallows it).
    void KeyPress(int& KeyAscii);
    // A key pressed on the grid (Qt key code, shift state 1 shift, 2 ctrl, 4 alt); 0 swallows it.
    void KeyDown(int& KeyCode, int Shift);
    void GotFocus();
    void LostFocus();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FlexGridDelegate;

    void checkRow(int row) const;
    void checkCol(int col) const;
    QTableWidgetItem* cell(int row, int col);
    // An empty cell not yet in the table: one kept from rows taken away, else a new one.
    QTableWidgetItem* freshCell();
    // Keeps a cell taken out of the table, emptied, for the next page's rows (or lets it go).
    void spareCell(QTableWidgetItem* it);
    // The current cell alone is written (no FillStyle repeat over a wider selection).
    bool writesCurrentCellOnly() const;
    const QTableWidgetItem* cellIfAny(int row, int col) const;
    // The cells the Cell... setters and Text change: the current cell, or the selection.
    QList<QPoint> targetCells() const;
    void moveCurrent(int row, int col);
    void extendSelection(int row, int col);
    void clampCurrent();
    void applySelection();
    void applyColours();
    void syncFrozenRows();
    void placeFrozenRows();
    void ensureRowVisible(int row);
    void pressAt(const QModelIndex& index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void dragTo(const QModelIndex& index);
    void trackMouse(const QModelIndex& index);
    Qt::Alignment alignmentFor(int row, int col, const QString& text) const;
    QFont defaultFont(int row, int col) const;
    // The font with another family.
    QFont withFamily(const QFont& font, const QString& family) const;
    // The width (pixels) the header texts of a column need; the column's width, at least that.
    int headerTextWidth(int col) const;
    // The width (pixels) of a line of text in a font.
    int textWidth(const QFont& font, const QString& text) const;
    void fitColumn(int col);
    void fitColumns();

    FlexGridDelegate* m_delegate = nullptr;
    QTableView* m_frozen = nullptr; // draws the fixed rows over the top of the grid
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    int m_row = 1;
    int m_col = 0;
    int m_rowSel = 1;
    int m_colSel = 0;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_selectionMode = flexSelectionFree;
    int m_fillStyle = flexFillSingle;
    int m_highLight = flexHighlightAlways;
    int m_focusRect = 1;
    int m_allowUserResizing = flexResizeNone;
    int m_mergeCells = 0;
    int m_rowHeightMin = 0;
    bool m_redraw = true;
    bool m_pressed = false;
    int m_filling = 0; // open FillScopes
    bool m_selectionStale = false; // a move held back by a FillScope
    bool m_frozenStale = false;
    QRect m_cellsWritten; // cells (x column, y row) written under a FillScope that the views have not heard of
    // A cell written under a FillScope: its views hear of it when the scope ends.
    void cellWritten(int row, int col);
    void announceCellsWritten();
    // Cells of rows taken away, emptied, for the rows a list adds again (a page after a page).
    QVector<QTableWidgetItem*> m_spareCells;
    // Writes values into a cell whose views hear of it later (under a FillScope): through an item
    // of no table, which tells no model of each value, handed to the cell whole.
    void writeQuietly(QTableWidgetItem* it, int role, const QVariant& value);
    void writeQuietly(QTableWidgetItem* it, int role1, const QVariant& value1, int role2, const QVariant& value2);
    QTableWidgetItem m_looseCell;
    QColor m_lastBackColour; // setCellBackColor's last colour, as the cells store it
    QVariant m_lastBackBrush;
    mutable QHash<std::pair<QFont, QString>, int> m_textWidths; // measured header lines
    mutable QFont m_lastFamilyBase; // withFamily's last font, family and result
    mutable QString m_lastFamily;
    mutable QFont m_lastFamilyFont;
    QVector<int> m_colWidth; // twips; -1 for the default width
    QVector<int> m_colAlign; // AlignmentSetting per column
    QVector<qint64> m_rowData;
    QVector<bool> m_mergeRow;
    QVector<bool> m_mergeCol;
    QColor m_backColor;
    QColor m_foreColor;
    QColor m_backColorBkg;
    QColor m_backColorFixed;
    QColor m_foreColorFixed;
    QColor m_backColorSel;
    QColor m_foreColorSel;
    QColor m_gridColor;
};
