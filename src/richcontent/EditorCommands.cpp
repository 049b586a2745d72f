/*
 * Carries out the toolbar's editing commands on a QTextDocument through a QTextCursor. exec sends
 * each command number either to tableCommand or to character, alignment, list, indent and
 * block-format work, and status reports which numbers are handled. Changes that span several
 * blocks or cells are wrapped in beginEditBlock/endEditBlock, so one undo step reverts them. List
 * and table edits keep the custom htmlprop properties (list-item values, empty-item marks,
 * filler-cell padding, attribute texts) in step with the structure. Block formats take their
 * character formats from HtmlWriter::blockBaseline.
 */
#include "richcontent/EditorCommands.h"

#include "richcontent/HtmlReader.h"
#include "richcontent/HtmlWriter.h"

#include <QColor>
#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <algorithm>

namespace richcontent::EditorCommands {

namespace {

// The format a toggle looks at: that of the first selected character, or what is typed next.
QTextCharFormat selectionFormat(const QTextCursor& cursor)
{
    if (!cursor.hasSelection())
        return cursor.charFormat();
    // QTextCursor::charFormat answers the format of the character before the position, so the
    // probe sits one past the selection start to read the first selected character.
    QTextCursor probe(cursor.document());
    probe.setPosition(cursor.selectionStart() + 1);
    return probe.charFormat();
}

void mergeFormat(QTextCursor& cursor, const QTextCharFormat& format)
{
    cursor.mergeCharFormat(format);
}

// The blocks the selection touches, first to last.
QList<QTextBlock> selectedBlocks(const QTextCursor& cursor)
{
    // Without a selection, start and end fall in one block, so the list holds just the cursor's
    // block. The walk stops at the block that holds the selection end.
    QList<QTextBlock> blocks;
    const QTextDocument* doc = cursor.document();
    QTextBlock block = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (; block.isValid(); block = block.next()) {
        blocks << block;
        if (block == last)
            break;
    }
    return blocks;
}

bool isOrdered(QTextListFormat::Style style)
{
    // Qt numbers the bullet styles -1 to -3 and the decimal, alphabetic and roman styles -4 to -8,
    // so every style at or below ListDecimal is a numbered one.
    return style <= QTextListFormat::ListDecimal;
}

void leaveList(const QTextBlock& block)
{
    if (QTextList* list = block.textList())
        list->remove(block);
    QTextCursor bc(block);
    QTextBlockFormat bf = block.blockFormat();
    bf.setIndent(0);
    // Object index -1 detaches the block from any list object. The list-item properties are
    // dropped so they no longer travel with a plain paragraph.
    bf.setObjectIndex(-1);
    bf.clearProperty(htmlprop::ItemValue);
    bf.clearProperty(htmlprop::EmptyItem);
    bc.setBlockFormat(bf);
}

// Puts a block into a list of that style and level, joining the list of the block before it
// when that one matches.
void joinList(const QTextBlock& block, QTextListFormat::Style style, int indent)
{
    // The block is removed first so it is free to join another list. When blocks are processed in
    // order, the first creates a list and each following one finds that list on its predecessor,
    // so a run of selected blocks ends up in one list.
    if (QTextList* own = block.textList())
        own->remove(block);
    const QTextBlock previous = block.previous();
    QTextList* before = previous.isValid() ? previous.textList() : nullptr;
    if (before && before->format().style() == style && before->format().indent() == indent) {
        before->add(block);
        return;
    }
    QTextListFormat format;
    format.setStyle(style);
    format.setIndent(indent);
    QTextCursor(block).createList(format);
}

void toggleList(QTextCursor& cursor, QTextListFormat::Style style)
{
    const QList<QTextBlock> blocks = selectedBlocks(cursor);
    QTextList* list = cursor.currentList();
    cursor.beginEditBlock();
    // The choice rests on the list at the cursor position. A list of the same kind (numbered or
    // bulleted) is left by every selected block. A list of the other kind is restyled as a whole,
    // including items outside the selection. With no list, each selected block joins a level-1
    // list.
    if (list && isOrdered(list->format().style()) == isOrdered(style)) {
        for (const QTextBlock& block : blocks)
            leaveList(block);
    } else if (list) {
        QTextListFormat format = list->format();
        format.setStyle(style);
        list->setFormat(format);
    } else {
        for (const QTextBlock& block : blocks)
            joinList(block, style, 1);
    }
    cursor.endEditBlock();
}

void indent(QTextCursor& cursor, int step)
{
    cursor.beginEditBlock();
    for (const QTextBlock& block : selectedBlocks(cursor)) {
        if (QTextList* list = block.textList()) {
            const QTextListFormat format = list->format();
            // A list item moves one level. A result below 1 leaves the list; otherwise joinList
            // puts the block into a list of the same style at the new level. For example,
            // outdenting a level-1 item makes it a plain paragraph.
            const int level = format.indent() + step;
            if (level < 1)
                leaveList(block);
            else
                joinList(block, format.style(), level);
            continue;
        }
        QTextBlockFormat bf = block.blockFormat();
        // A plain paragraph carries its own indent, never below 0, so outdenting an unindented
        // block leaves it as it is.
        bf.setIndent(std::max(0, bf.indent() + step));
        QTextCursor(block).setBlockFormat(bf);
    }
    cursor.endEditBlock();
}

void align(QTextCursor& cursor, Qt::Alignment alignment)
{
    QTextBlockFormat bf;
    bf.setAlignment(alignment);
    // mergeBlockFormat changes only the alignment of each block the selection touches and keeps
    // their other block properties.
    cursor.mergeBlockFormat(bf);
}

// Point sizes that show the HTML sizes 1 to 7.
constexpr double kPointsOfSize[7] = { 8, 10, 12, 14, 18, 24, 36 };

void setBlockFormat(QTextCursor& cursor, const QString& name)
{
    if (name == QLatin1String("Numbered List") || name == QLatin1String("Bulleted List")) {
        // toggleList runs only when the cursor is not already in a list of that style, so choosing
        // the current list style again keeps the list rather than removing it.
        const auto style = name.startsWith(QLatin1Char('N')) ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
        QTextList* list = cursor.currentList();
        if (!list || list->format().style() != style)
            toggleList(cursor, style);
        return;
    }
    int level = 0;
    if (name.startsWith(QLatin1String("Heading ")))
        level = std::clamp(name.mid(8).toInt(), 1, 6);
    const bool pre = name == QLatin1String("Formatted");
    // Names other than Normal, Formatted or a heading are ignored. Normal gives level 0 without
    // preformatting.
    if (level == 0 && !pre && name != QLatin1String("Normal"))
        return;
    const QTextCharFormat wanted = HtmlWriter::blockBaseline(level, pre);
    cursor.beginEditBlock();
    for (const QTextBlock& block : selectedBlocks(cursor)) {
        QTextBlockFormat bf = block.blockFormat();
        // What the old block format gave its characters goes with it.
        const QTextCharFormat old = HtmlWriter::blockBaseline(bf.headingLevel(), bf.nonBreakableLines());
        const auto oldProps = old.properties();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat f = fragment.charFormat();
            // A property is cleared only while its value still equals the old baseline, so a value
            // the user set differently survives the change of format.
            for (auto p = oldProps.cbegin(); p != oldProps.cend(); ++p)
                if (f.property(p.key()) == p.value())
                    f.clearProperty(p.key());
            QTextCursor part(cursor.document());
            part.setPosition(fragment.position());
            part.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            part.setCharFormat(f);
        }
        QTextCursor bc(block);
        QTextCharFormat blockChars = block.charFormat();
        // The block's own character format loses every old baseline key, whatever its value.
        for (auto p = oldProps.cbegin(); p != oldProps.cend(); ++p)
            blockChars.clearProperty(p.key());
        bc.setBlockCharFormat(blockChars);
        bf.setHeadingLevel(level);
        bf.setNonBreakableLines(pre);
        bc.setBlockFormat(bf);
        // When the new baseline has properties, they are merged over the block's whole text and
        // its block character format, on top of what survived the clearing.
        if (!wanted.properties().isEmpty()) {
            bc.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            bc.mergeCharFormat(wanted);
            bc.mergeBlockCharFormat(wanted);
        }
    }
    cursor.endEditBlock();
}

// --- tables ---------------------------------------------------------------------------------------

struct CellRange
{
    // A rectangle of cells: its table, first row and column, and counts. The table is null when
    // the cursor is outside any table.
    QTextTable* table = nullptr;
    int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
};

CellRange cellRange(const QTextCursor& cursor)
{
    CellRange r;
    r.table = cursor.currentTable();
    if (!r.table)
        return r;
    // A complex selection spans several cells, and Qt reports their rectangle. Otherwise the range
    // is the one cell under the cursor with its span, so a merged cell gives counts above 1.
    if (cursor.hasComplexSelection()) {
        cursor.selectedTableCells(&r.firstRow, &r.rows, &r.firstColumn, &r.columns);
    } else {
        const QTextTableCell cell = r.table->cellAt(cursor);
        r.firstRow = cell.row();
        r.firstColumn = cell.column();
        r.rows = cell.rowSpan();
        r.columns = cell.columnSpan();
    }
    return r;
}

void setPadding(QTextTable* table, int row, int column, bool padding)
{
    QTextTableCell cell = table->cellAt(row, column);
    // cellAt answers the covering cell for a position inside a merged cell. This test leaves such
    // positions alone, so only a cell that starts at (row, column) is changed.
    if (!cell.isValid() || cell.row() != row || cell.column() != column)
        return;
    QTextCharFormat f = cell.format();
    // CellPadding marks a filler cell. Unmarking removes the property rather than storing false.
    if (padding)
        f.setProperty(htmlprop::CellPadding, true);
    else
        f.clearProperty(htmlprop::CellPadding);
    cell.setFormat(f);
}

// A cell of its own in one row: a new column whose other cells are only there to fill their rows.
void insertCellAt(QTextTable* table, int row, int column)
{
    table->insertColumns(column, 1);
    // Every row except the chosen one gets its new cell marked as filler. For example, row 2 of a
    // 4-row table yields one real cell and three filler cells in the new column.
    for (int r = 0; r < table->rows(); ++r)
        setPadding(table, r, column, r != row);
}

QTextCursor cellContent(const QTextTableCell& cell)
{
    // Selects the cell's whole content, from its first to its last cursor position, so it can be
    // copied or cleared as a unit.
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c;
}

// Deletes cells from one row: the cells to their right move left, and the row ends in cells that
// are only there to fill it.
void deleteCells(QTextTable* table, int row, int first, int count)
{
    // One merged cell anywhere in the row leaves the whole row untouched.
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
            return; // merged cells keep their place
    }
    const int columns = table->columns();
    // Cells move left by count. With 5 columns, first 1 and count 2, column 1 takes column 3's
    // content and format and column 2 takes column 4's; columns 3 and 4 are emptied and marked as
    // filler. Copying a format also copies a source's filler mark.
    for (int c = first; c < columns; ++c) {
        QTextTableCell target = table->cellAt(row, c);
        QTextCursor into = cellContent(target);
        if (c + count < columns) {
            const QTextTableCell source = table->cellAt(row, c + count);
            const QTextDocumentFragment content = cellContent(source).selection();
            into.removeSelectedText();
            into.insertFragment(content);
            target.setFormat(source.format());
        } else {
            into.removeSelectedText();
            setPadding(table, row, c, true);
        }
    }
}

void tableCommand(QTextCursor& cursor, int command)
{
    const CellRange r = cellRange(cursor);
    if (!r.table)
        return;
    // One edit block makes each table command a single undo step.
    cursor.beginEditBlock();
    switch (command) {
    case InsertRow:
        r.table->insertRows(r.firstRow, 1);
        break;
    case InsertColumn:
        r.table->insertColumns(r.firstColumn, 1);
        // The new cells are explicitly unmarked as filler in every row, so the column is real
        // throughout.
        for (int row = 0; row < r.table->rows(); ++row)
            setPadding(r.table, row, r.firstColumn, false);
        break;
    case InsertCell:
        insertCellAt(r.table, r.firstRow, r.firstColumn);
        break;
    case DeleteRows:
        // Removes every row the range covers; for a merged cell, that is its whole row span.
        r.table->removeRows(r.firstRow, r.rows);
        break;
    case DeleteColumns:
        r.table->removeColumns(r.firstColumn, r.columns);
        break;
    case DeleteCells:
        // Each selected row shifts its own cells, deleting the rectangle's columns from that row.
        for (int row = r.firstRow; row < r.firstRow + r.rows; ++row)
            deleteCells(r.table, row, r.firstColumn, r.columns);
        break;
    case SplitCell: {
        const QTextTableCell cell = r.table->cellAt(r.firstRow, r.firstColumn);
        // A merged cell is split back into single cells. A single cell is split by adding a new
        // cell to its right in its own row only.
        if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
            r.table->splitCell(cell.row(), cell.column(), 1, 1);
        else
            insertCellAt(r.table, r.firstRow, r.firstColumn + 1);
        break;
    }
    default:
        break;
    }
    cursor.endEditBlock();
}

bool isTableCommand(int command)
{
    // These are the seven numbers that tableCommand handles; status and exec both route on this
    // test.
    switch (command) {
    case InsertRow:
    case InsertColumn:
    case InsertCell:
    case DeleteRows:
    case DeleteColumns:
    case DeleteCells:
    case SplitCell:
        return true;
    default:
        return false;
    }
}

// The attributes of a tag's text, by lower-case name.
QHash<QString, QString> parseAttributes(const QString& text)
{
    // Matches name=value with a double-quoted, single-quoted or bare value. For example, border=1
    // width="50%" gives border→1 and width→50%. Names are lower-cased, values are kept as written,
    // and a repeated name keeps its last value.
    static const QRegularExpression attribute(
        QStringLiteral("([A-Za-z][\\w-]*)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"));
    QHash<QString, QString> out;
    for (auto it = attribute.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString value = m.captured(2);
        // Group 2 is empty when another alternative matched, so the capture that actually started
        // is taken.
        if (m.capturedStart(3) >= 0)
            value = m.captured(3);
        else if (m.capturedStart(4) >= 0)
            value = m.captured(4);
        out.insert(m.captured(1).toLower(), value);
    }
    return out;
}

QString asAttributeText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A leading blank lets the text follow the tag name directly. Blank-only text gives a null
    // string, which callers test with isEmpty.
    return trimmed.isEmpty() ? QString() : QLatin1Char(' ') + trimmed;
}

} // namespace

const QStringList& blockFormatNames()
{
    // Exactly the names that setBlockFormat acts on.
    static const QStringList names { QStringLiteral("Normal"), QStringLiteral("Formatted"), QStringLiteral("Heading 1"),
        QStringLiteral("Heading 2"), QStringLiteral("Heading 3"), QStringLiteral("Heading 4"),
        QStringLiteral("Heading 5"), QStringLiteral("Heading 6"), QStringLiteral("Numbered List"),
        QStringLiteral("Bulleted List") };
    return names;
}

int status(const QTextCursor& cursor, int command)
{
    // Table commands are shown but disabled outside a table. Numbers not listed, such as
    // clipboard, undo and find, answer 0.
    if (isTableCommand(command))
        return cursor.currentTable() ? 3 : 1;
    switch (command) {
    case Bold:
    case Italic:
    case Underline:
    case JustifyCenter:
    case JustifyLeft:
    case JustifyRight:
    case OrderList:
    case UnorderList:
    case Outdent:
    case Indent:
    case BackColor:
    case ForeColor:
    case BlockFormat:
    case FontName:
    case FontSize:
    case InsertTable:
        return 3;
    default:
        return 0;
    }
}

void exec(QTextCursor& cursor, int command, const QString& argument)
{
    if (isTableCommand(command)) {
        tableCommand(cursor, command);
        return;
    }
    // Read before any change, so each toggle flips the state of the first selected character. A
    // mixed selection as a whole takes the opposite of that one character's state.
    const QTextCharFormat current = selectionFormat(cursor);
    QTextCharFormat f;
    switch (command) {
    case Bold:
        // Any weight from DemiBold (600) up counts as bold and turns to Normal; lighter weights
        // become Bold.
        f.setFontWeight(current.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
        mergeFormat(cursor, f);
        break;
    case Italic:
        f.setFontItalic(!current.fontItalic());
        mergeFormat(cursor, f);
        break;
    case Underline:
        f.setFontUnderline(!current.fontUnderline());
        mergeFormat(cursor, f);
        break;
    case JustifyLeft:
        align(cursor, Qt::AlignLeft);
        break;
    case JustifyCenter:
        align(cursor, Qt::AlignHCenter);
        break;
    case JustifyRight:
        align(cursor, Qt::AlignRight);
        break;
    case OrderList:
        toggleList(cursor, QTextListFormat::ListDecimal);
        break;
    case UnorderList:
        toggleList(cursor, QTextListFormat::ListDisc);
        break;
    case Indent:
        indent(cursor, 1);
        break;
    case Outdent:
        indent(cursor, -1);
        break;
    case ForeColor:
    case BackColor: {
        // QColor parses #rrggbb and SVG colour names. Anything it rejects leaves the text
        // unchanged.
        const QColor colour(argument);
        if (!colour.isValid())
            return;
        if (command == ForeColor)
            f.setForeground(colour);
        else
            f.setBackground(colour);
        mergeFormat(cursor, f);
        break;
    }
    case FontName:
        if (argument.isEmpty())
            return;
        f.setFontFamilies(QStringList { argument });
        mergeFormat(cursor, f);
        break;
    case FontSize: {
        const int size = argument.toInt();
        // Sizes outside 1..7 do nothing, including a non-number, which toInt reads as 0. Size 5,
        // for example, stores adjustment 2 and 18 points.
        if (size < 1 || size > 7)
            return;
        // The adjustment is what the writer gives back as size=n; the point size is what shows.
        f.setProperty(QTextFormat::FontSizeAdjustment, size - 3);
        f.setFontPointSize(kPointsOfSize[size - 1]);
        mergeFormat(cursor, f);
        break;
    }
    case BlockFormat:
        setBlockFormat(cursor, argument);
        break;
    default:
        break;
    }
}

void execDocumentCommand(QTextCursor& cursor, const QString& name)
{
    const QTextCharFormat current = selectionFormat(cursor);
    QTextCharFormat f;
    // Names compare case-insensitively. StrikeThrough toggles from the first selected character's
    // state.
    if (name.compare(QLatin1String("StrikeThrough"), Qt::CaseInsensitive) == 0) {
        f.setFontStrikeOut(!current.fontStrikeOut());
    } else {
        const bool super = name.compare(QLatin1String("Superscript"), Qt::CaseInsensitive) == 0;
        if (!super && name.compare(QLatin1String("Subscript"), Qt::CaseInsensitive) != 0)
            return;
        const auto wanted = super ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript;
        // Choosing the script already in force returns the text to normal. Choosing the other
        // script switches directly: Superscript on subscript text makes it superscript.
        f.setVerticalAlignment(current.verticalAlignment() == wanted ? QTextCharFormat::AlignNormal : wanted);
        // Nested scripts read from a stored text give way to the one chosen now.
        f.setProperty(htmlprop::ScriptNesting, QString());
    }
    mergeFormat(cursor, f);
}

void insertTable(QTextCursor& cursor, const TableParameters& parameters)
{
    // Counts are pulled into 1..50, so 0 rows gives 1 and 80 columns gives 50.
    const int rows = std::clamp(parameters.rows, 1, 50);
    const int columns = std::clamp(parameters.columns, 1, 50);
    const QHash<QString, QString> attrs = parseAttributes(parameters.tableAttributes);
    QTextTableFormat format;
    // How the table looks while edited; what is written back is the attribute text itself.
    format.setBorder(attrs.value(QStringLiteral("border"), QStringLiteral("0")).toDouble());
    format.setCellPadding(attrs.value(QStringLiteral("cellpadding"), QStringLiteral("1")).toDouble());
    format.setCellSpacing(attrs.value(QStringLiteral("cellspacing"), QStringLiteral("2")).toDouble());
    if (attrs.value(QStringLiteral("style")).contains(QLatin1String("collapse"), Qt::CaseInsensitive))
        format.setBorderCollapse(true);
    const QColor borderColour(attrs.value(QStringLiteral("bordercolor")));
    if (borderColour.isValid())
        format.setBorderBrush(borderColour);
    const QString width = attrs.value(QStringLiteral("width"));
    // width="50%" gives a 50 percent length and width=300 a fixed 300. Zero, negative or
    // non-numeric widths leave the width unset.
    if (width.endsWith(QLatin1Char('%')))
        format.setWidth(QTextLength(QTextLength::PercentageLength, width.chopped(1).toDouble()));
    else if (width.toDouble() > 0)
        format.setWidth(QTextLength(QTextLength::FixedLength, width.toDouble()));
    format.setProperty(htmlprop::TableAttributes, asAttributeText(parameters.tableAttributes));
    const QString caption = parameters.caption.trimmed();
    if (!caption.isEmpty())
        format.setProperty(htmlprop::TableCaption, caption.toHtmlEscaped());
    cursor.beginEditBlock();
    QTextTable* table = cursor.insertTable(rows, columns, format);
    const QString cellAttributes = asAttributeText(parameters.cellAttributes);
    // Every cell receives the same cell attribute text. With none, the cells carry no such
    // property.
    if (!cellAttributes.isEmpty()) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextCharFormat f = cell.format();
                f.setProperty(htmlprop::CellAttributes, cellAttributes);
                cell.setFormat(f);
            }
        }
    }
    cursor.endEditBlock();
    // Set after the edit block closes, so the caller's cursor ends in the first cell.
    cursor = table->cellAt(0, 0).firstCursorPosition();
}

} // namespace richcontent::EditorCommands
