/*
 * Writes a QTextDocument back out as upper-case HTML 4.0, putting back what the reader kept in
 * user properties: head elements, body links, paragraph kinds, list starts and picture, table, row
 * and cell attributes. Writer works in three layers: collect flattens a frame into blocks and
 * tables, flow groups neighbouring units into block-level items, and content writes one block's
 * fragments with tagsFor choosing each run's inline tags. Inline tags are measured against
 * baselines, the formats Qt itself gives headings, links, header cells and PRE, so only
 * differences are written. Table cells go back through flow with a cell context.
 */
#include "richcontent/HtmlWriter.h"

#include "richcontent/HtmlReader.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace richcontent {

namespace {

// Every line break the writer puts between items and tags; plainText also turns each newline into
// it.
const QLatin1String kCrLf("\r\n");

// Character formats Qt gives by itself to headings, links, header cells and preformatted text:
// the writer leaves out what the enclosing tag already says.
struct Baselines
{
    // Indexed by heading level 1 to 6; entry 0 keeps a default format and is never filled or read.
    QTextCharFormat heading[7];
    QTextCharFormat link;
    QTextCharFormat header;
    QTextCharFormat pre;
};

// Loads the sample into a scratch document and returns the format of the first fragment holding an
// 'x', the one letter each sample contains; a sample without one gives an empty format.
QTextCharFormat sampleFormat(const QString& html)
{
    QTextDocument d;
    d.setHtml(html);
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(QLatin1Char('x')))
                return it.fragment().charFormat();
    return {};
}

const Baselines& baselines()
{
    // Built once, on the first call, from sample documents: the six headings, a link, a TH cell
    // and PRE.
    static const Baselines b = [] {
        Baselines r;
        for (int level = 1; level <= 6; ++level)
            r.heading[level] = sampleFormat(QStringLiteral("<h%1>x</h%1>").arg(level));
        r.link = sampleFormat(QStringLiteral("<a href=\"y\">x</a>"));
        r.header = sampleFormat(QStringLiteral("<table><tr><th>x</th></tr></table>"));
        r.pre = sampleFormat(QStringLiteral("<pre>x</pre>"));
        return r;
    }();
    return b;
}

// Where the flow being written sits: body selects the rules for paragraphs the user made, while
// header and background come from the cell and join the baseline of every run inside it.
struct Context
{
    bool body = false; // the flow of the body itself, not of a table cell
    bool header = false;
    bool hasBackground = false;
    QBrush background;
};

// True when the baseline says nothing of the property or says something else; a run whose colour
// equals the baseline's colour writes no color attribute.
bool differs(const QTextCharFormat& f, const QTextCharFormat& base, int property)
{
    return !base.hasProperty(property) || base.property(property) != f.property(property);
}

// Lower-case #rrggbb; any alpha is dropped.
QString colourText(const QColor& c)
{
    return c.name(QColor::HexRgb).toLower();
}

// Point sizes of the HTML sizes 1 to 7.
int htmlSizeOfPoints(double points)
{
    static const double sizes[7] = { 8, 10, 12, 14, 18, 24, 36 };
    int best = 0;
    for (int k = 1; k < 7; ++k)
        if (std::abs(sizes[k] - points) < std::abs(sizes[best] - points))
            best = k;
    return best + 1;
}

QString alignText(int alignment)
{
    // Only the horizontal bits count, so vertical or absolute flags alongside are ignored; a mix
    // of two horizontal values, or none, gives an empty string and so no attribute.
    switch (alignment & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)) {
    case Qt::AlignLeft:
        return QStringLiteral("left");
    case Qt::AlignRight:
        return QStringLiteral("right");
    case Qt::AlignHCenter:
        return QStringLiteral("center");
    case Qt::AlignJustify:
        return QStringLiteral("justify");
    default:
        return {};
    }
}

QString imageAlignText(const QString& align)
{
    // Gives the stored lower-case value its written mixed case; any other value comes back
    // unchanged.
    static const QHash<QString, QString> written = {
        { QStringLiteral("absmiddle"), QStringLiteral("absMiddle") },
        { QStringLiteral("absbottom"), QStringLiteral("absBottom") },
        { QStringLiteral("texttop"), QStringLiteral("textTop") },
    };
    return written.value(align, align);
}

// One block-level result of flow; body and table read loose to decide whether it may follow an
// opening tag on the same line.
struct Item
{
    QString html;
    bool loose = false; // inline content of the container itself, not a block element
};

struct Tag
{
    QString open;
    QString close;
};

// Writes one document; it keeps nothing but the document pointer, so head and body may be called
// in any order and more than once.
class Writer
{
public:
    explicit Writer(const QTextDocument* doc)
        : m_doc(doc)
    {
    }

    QString body()
    {
        const QTextFrameFormat rf = m_doc->rootFrame()->frameFormat();
        // The body links stored by the reader come first, each as it was written, with no
        // separator between them.
        QString out = rf.property(htmlprop::DocumentBodyLinks).toStringList().join(QString());
        QTextFrame* root = m_doc->rootFrame();
        Context bodyContext;
        bodyContext.body = true;
        // Loose text that opens the body follows the tag directly: that is where a stored text's
        // leading breaks are cut away, so a text saved once comes back the same when saved again.
        bool first = true;
        for (const Item& item : flow(root->begin(), root->end(), bodyContext)) {
            // A body without stored links that opens with loose "Hi" gives "<BODY>Hi"; every other
            // item, and every item after links, starts on a new line.
            out += (first && item.loose && out.isEmpty() ? QString() : kCrLf) + item.html;
            first = false;
        }
        return out;
    }

    // Each stored HEAD element goes on its own line, in stored order; with nothing stored the HEAD
    // stays empty.
    QString head()
    {
        QString out;
        for (const QString& item : m_doc->rootFrame()->frameFormat().property(htmlprop::DocumentHead).toStringList())
            out += kCrLf + item;
        return out;
    }

private:
    const QTextDocument* m_doc;

    // One unit of a flattened frame: a block, or a table that stands for all the blocks inside it.
    struct Unit
    {
        QTextBlock block;
        QTextTable* table = nullptr;
    };

    // Walks a frame in order; frames that are no table are flattened into the same list, so their
    // blocks join the surrounding flow, while a table stays one unit for table() to write.
    static void collect(QTextFrame::iterator it, const QTextFrame::iterator& end, QList<Unit>& units)
    {
        for (; it != end; ++it) {
            if (QTextFrame* f = it.currentFrame()) {
                if (auto* t = qobject_cast<QTextTable*>(f))
                    units.append({ QTextBlock(), t });
                else
                    collect(f->begin(), f->end(), units);
            } else if (it.currentBlock().isValid()) {
                units.append({ it.currentBlock(), nullptr });
            }
        }
    }

    // A block with non-breakable lines is treated as a PRE line.
    static bool isPre(const QTextBlock& b) { return b.blockFormat().nonBreakableLines(); }
    static bool isRule(const QTextBlock& b)
    {
        // An HR block is recognised by its trailing horizontal ruler width.
        return b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    }
    static int headingOf(const QTextBlock& b)
    {
        // Levels outside 1 to 6 count as no heading, which also keeps every lookup in
        // baselines().heading in range.
        const int level = b.blockFormat().headingLevel();
        return level >= 1 && level <= 6 ? level : 0;
    }
    static QString kindOf(const QTextBlock& b) { return b.blockFormat().stringProperty(htmlprop::BlockKind); }
    static bool isContinuation(const QTextBlock& b)
    {
        // A further paragraph of a list item sits outside any list but carries the mark, which
        // lets flow keep it in the list's run.
        return !b.textList() && b.blockFormat().boolProperty(htmlprop::ListContinuation);
    }

    // Writes align only when the block has its own alignment and it is not the one taken from its
    // container: a centred block in a centred cell writes nothing, a right-aligned one there
    // writes " align=right".
    static QString alignAttribute(const QTextBlock& b)
    {
        const QTextBlockFormat f = b.blockFormat();
        if (!f.hasProperty(QTextFormat::BlockAlignment))
            return {};
        const QString own = alignText(int(f.alignment()));
        const QString inherited = f.hasProperty(htmlprop::BlockInheritedAlign)
            ? alignText(f.intProperty(htmlprop::BlockInheritedAlign))
            : QString();
        return !own.isEmpty() && own != inherited ? QLatin1String(" align=") + own : QString();
    }

    // The item's own align, then its stored value, as in " align=center value=3".
    static QString itemAttributes(const QTextBlock& b)
    {
        QString out = alignAttribute(b);
        if (b.blockFormat().hasProperty(htmlprop::ItemValue))
            out += QLatin1String(" value=") + QString::number(b.blockFormat().intProperty(htmlprop::ItemValue));
        return out;
    }

    // Alignment, direction and the margins in a style attribute. The left margin adds the indent
    // level times the document's indent width: margin 10, indent 1 and width 40 give MARGIN-LEFT:
    // 50px. Margins rounding to 0 or less are left out, and an automatic direction writes nothing.
    static QString blockAttributes(const QTextBlock& b)
    {
        const QTextBlockFormat f = b.blockFormat();
        QString out = alignAttribute(b);
        if (f.hasProperty(QTextFormat::LayoutDirection)) {
            if (f.layoutDirection() == Qt::RightToLeft)
                out += QLatin1String(" dir=rtl");
            else if (f.layoutDirection() == Qt::LeftToRight)
                out += QLatin1String(" dir=ltr");
        }
        const int left = qRound(f.leftMargin() + f.indent() * b.document()->indentWidth());
        const int right = qRound(f.rightMargin());
        QStringList style;
        if (left > 0)
            style << QStringLiteral("MARGIN-LEFT: %1px").arg(left);
        if (right > 0)
            style << QStringLiteral("MARGIN-RIGHT: %1px").arg(right);
        if (!style.isEmpty())
            out += QLatin1String(" style=\"") + style.join(QLatin1String("; ")) + QLatin1Char('"');
        return out;
    }

    // Text that came in outside any paragraph stays so; what the user types in the body is a
    // paragraph of its own. In a cell, text without a paragraph tag stays bare.
    static bool isParagraphKindLoose(const QTextBlock& b, const Context& ctx)
    {
        const QString kind = kindOf(b);
        // In the body only a block marked LOOSE is loose; in a cell an unmarked block is too,
        // while a P or DIV block never is.
        return kind == QLatin1String(kLooseKind) || (kind.isEmpty() && !ctx.body);
    }

    static bool isLoose(const QTextBlock& b, const Context& ctx)
    {
        // Bare text carries no attributes, so a block with any of them, or one of another kind,
        // has to be written as an element.
        return !b.textList() && !isPre(b) && !isRule(b) && headingOf(b) == 0 && isParagraphKindLoose(b, ctx)
            && blockAttributes(b).isEmpty();
    }

    // Turns a flattened frame into block-level items. Each pass looks at the next unit and takes
    // the longest run its kind allows, always at least that unit, so the loop ends; every run
    // stops at a table, which is written alone.
    QList<Item> flow(QTextFrame::iterator begin, const QTextFrame::iterator& end, const Context& ctx)
    {
        QList<Unit> units;
        collect(begin, end, units);
        QList<Item> items;
        int i = 0;
        while (i < units.size()) {
            const Unit& u = units.at(i);
            if (u.table) {
                items << Item { table(u.table) };
                ++i;
                continue;
            }
            const QTextBlock b = u.block;
            if (b.textList()) {
                // A list run takes list items and continuation paragraphs alike, so a further
                // paragraph stays inside the item before it.
                QList<QTextBlock> run;
                while (i < units.size() && !units.at(i).table
                    && (units.at(i).block.textList() || isContinuation(units.at(i).block)))
                    run << units.at(i++).block;
                items << Item { lists(run, ctx) };
                continue;
            }
            if (isPre(b)) {
                // Consecutive PRE blocks are the lines of one PRE element.
                QStringList lines;
                while (
                    i < units.size() && !units.at(i).table && !units.at(i).block.textList() && isPre(units.at(i).block))
                    lines << content(units.at(i++).block, ctx, true);
                // One empty preformatted line has no written form a reader brings back: the break
                // after <PRE> is dropped on reading. Writing nothing keeps the text stable.
                if (lines.size() == 1 && lines.first().isEmpty())
                    continue;
                // A reader drops one line break right after <PRE> and one right before </PRE>.
                const QString lead = lines.first().isEmpty() ? QString(kCrLf) : QString();
                // Lines "a" and "" write a, two breaks, then </PRE>, the last break being the one
                // a reader drops; a single line gets no trailing break.
                const QString trail = lines.size() > 1 && lines.last().isEmpty() ? QString(kCrLf) : QString();
                // Lines "" and "a" give "<PRE>", the lead break, the join break and "a</PRE>".
                items << Item { QLatin1String("<PRE>") + lead + lines.join(kCrLf) + trail + QLatin1String("</PRE>") };
                continue;
            }
            if (isRule(b)) {
                items << Item { QStringLiteral("<HR>") };
                ++i;
                continue;
            }
            if (const int level = headingOf(b)) {
                const QString tag = QLatin1Char('H') + QString::number(level);
                items << Item { QLatin1Char('<') + tag + blockAttributes(b) + QLatin1Char('>')
                    + nonEmpty(content(b, ctx)) + QLatin1String("</") + tag + QLatin1Char('>') };
                ++i;
                continue;
            }
            if (!isLoose(b, ctx)) {
                // A block the user made in the body: no kind stored.
                const bool made = kindOf(b).isEmpty() && ctx.body;
                // Qt keeps an empty block at the ends of the document and around a table that
                // nobody typed; such a block is no paragraph.
                if (made && blockAttributes(b).isEmpty() && content(b, ctx).isEmpty()
                    && (i == 0 || i == units.size() - 1 || units.at(i - 1).table || units.at(i + 1).table)) {
                    // Only an empty made block is dropped; an empty P or DIV that was read stays
                    // and is written with &nbsp;.
                    ++i;
                    continue;
                }
                // Any kind other than P, including LOOSE or unmarked cell text that carries
                // attributes and so is no longer loose, is written as a DIV.
                const bool paragraph = kindOf(b) == QLatin1String("P") || made;
                const QString tag = paragraph ? QStringLiteral("P") : QStringLiteral("DIV");
                items << Item { QLatin1Char('<') + tag + blockAttributes(b) + QLatin1Char('>')
                    + nonEmpty(content(b, ctx)) + QLatin1String("</") + tag + QLatin1Char('>') };
                ++i;
                continue;
            }
            // Loose text of the body or a cell: lines that follow one another are one run.
            const bool afterTable = i > 0 && units.at(i - 1).table;
            QStringList lines;
            while (i < units.size() && !units.at(i).table && isLoose(units.at(i).block, ctx))
                lines << content(units.at(i++).block, ctx);
            const bool beforeTable = i < units.size() && units.at(i).table;
            // Qt keeps an empty line before and after a table that no tag asked for.
            if (afterTable && !lines.isEmpty() && lines.first().isEmpty())
                lines.removeFirst();
            if (beforeTable && !lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            // A run left with nothing, or with one empty line, writes nothing; two empty lines
            // still give one <BR>.
            if (lines.isEmpty() || (lines.size() == 1 && lines.first().isEmpty()))
                continue;
            // Lines "a", "" and "b" give a<BR><BR>b; loose lets the caller keep it on the line it
            // follows.
            items << Item { lines.join(QLatin1String("<BR>")), true };
        }
        return items;
    }

    // An element with no content gets one &nbsp; so that a reader does not drop it.
    static QString nonEmpty(const QString& s) { return s.isEmpty() ? QStringLiteral("&nbsp;") : s; }

    // Writes one run of list items and continuation paragraphs as nested UL and OL elements. The
    // stack holds the lists now open with their indent; a deeper list opens inside the still open
    // LI of the item before, and each new item first closes every list deeper than it or another
    // list at its level.
    QString lists(const QList<QTextBlock>& blocks, const Context& ctx)
    {
        struct Open
        {
            QTextList* list;
            int indent;
        };
        QList<Open> stack;
        QString out;
        // In Qt's style enum the numbered styles lie at or below ListDecimal and the bullets above
        // it, so this matches openTag: decimal, letters and roman close OL, everything else UL.
        auto closeTag = [](QTextList* l) {
            return l->format().style() <= QTextListFormat::ListDecimal ? QStringLiteral("</OL>")
                                                                       : QStringLiteral("</UL>");
        };
        // The start attribute is written only when one was stored on the list format.
        auto startOf = [](QTextList* l) {
            const QTextListFormat f = l->format();
            return f.hasProperty(htmlprop::ListStart)
                ? QLatin1String(" start=") + QString::number(f.intProperty(htmlprop::ListStart))
                : QString();
        };
        // Disc and any style not listed fall to a plain UL.
        auto openTag = [&startOf](QTextList* l) {
            switch (l->format().style()) {
            case QTextListFormat::ListCircle:
                return QStringLiteral("<UL type=circle>");
            case QTextListFormat::ListSquare:
                return QStringLiteral("<UL type=square>");
            case QTextListFormat::ListDecimal:
                return QStringLiteral("<OL") + startOf(l) + QLatin1Char('>');
            case QTextListFormat::ListLowerAlpha:
                return QStringLiteral("<OL type=a") + startOf(l) + QLatin1Char('>');
            case QTextListFormat::ListUpperAlpha:
                return QStringLiteral("<OL type=A") + startOf(l) + QLatin1Char('>');
            case QTextListFormat::ListLowerRoman:
                return QStringLiteral("<OL type=i") + startOf(l) + QLatin1Char('>');
            case QTextListFormat::ListUpperRoman:
                return QStringLiteral("<OL type=I") + startOf(l) + QLatin1Char('>');
            default:
                return QStringLiteral("<UL>");
            }
        };
        QString itemAlign; // the alignment written on the item open now, which its paragraphs inherit
        for (const QTextBlock& b : blocks) {
            QTextList* l = b.textList();
            if (!l) {
                // A further paragraph of the item before it. Inside an aligned item it says its own
                // alignment, even the plain one, or a reader gives it the item's.
                const QString tag = kindOf(b) == QLatin1String("DIV") ? QStringLiteral("DIV") : QStringLiteral("P");
                QString align = alignAttribute(b);
                // An item written align=center followed by a paragraph without alignment writes
                // align=left; a paragraph whose own centre matches the item writes none.
                if (align.isEmpty() && !itemAlign.isEmpty()) {
                    QString own = b.blockFormat().hasProperty(QTextFormat::BlockAlignment)
                        ? alignText(int(b.blockFormat().alignment()))
                        : QString();
                    if (own.isEmpty())
                        own = QStringLiteral("left");
                    if (own != itemAlign)
                        align = QLatin1String(" align=") + own;
                }
                out += kCrLf + QLatin1Char('<') + tag + align + QLatin1Char('>') + nonEmpty(content(b, ctx))
                    + QLatin1String("</") + tag + QLatin1Char('>');
                continue;
            }
            const int indent = l->format().indent();
            // Items of list A at indent 1, then of list B at indent 2, then A again: B's items
            // nest inside A's open LI, and the return to A closes B with </LI></UL> before A's
            // previous item closes.
            while (!stack.isEmpty()
                && (stack.last().indent > indent || (stack.last().indent == indent && stack.last().list != l))) {
                out += QLatin1String("</LI>") + closeTag(stack.last().list);
                stack.removeLast();
            }
            // The same list goes on: the previous item closes and the new one starts on its own
            // line.
            if (!stack.isEmpty() && stack.last().list == l) {
                out += QLatin1String("</LI>") + kCrLf;
            } else {
                // A list after another one at the same level starts its own line, as a list
                // after a paragraph does.
                if (!out.isEmpty())
                    out += kCrLf;
                out += openTag(l) + kCrLf;
                stack.append({ l, indent });
            }
            const QString attributes = itemAttributes(b);
            const QString ownAlign = alignAttribute(b);
            // Keeps the bare value, "center" from " align=center", for the continuation paragraphs
            // that follow.
            itemAlign = ownAlign.isEmpty() ? QString() : ownAlign.mid(int(qstrlen(" align=")));
            out += QLatin1String("<LI") + attributes + QLatin1Char('>');
            const QString text = content(b, ctx);
            // An item typed empty gets a space so that a reader keeps it; one read empty stays so.
            out += text.isEmpty() && !b.blockFormat().boolProperty(htmlprop::EmptyItem) ? QStringLiteral("&nbsp;")
                                                                                        : text;
        }
        // Whatever is still open at the end of the run closes innermost first.
        while (!stack.isEmpty()) {
            out += QLatin1String("</LI>") + closeTag(stack.last().list);
            stack.removeLast();
        }
        return out;
    }

    // Writes a table with an explicit TBODY and one TR per row, reading table, caption, row and
    // cell attributes back from the stored properties; each cell's content goes through flow with
    // the cell's context.
    QString table(QTextTable* t)
    {
        const QTextTableFormat tf = t->format();
        QString attrs;
        if (tf.hasProperty(htmlprop::TableAttributes)) {
            attrs = tf.stringProperty(htmlprop::TableAttributes);
        } else {
            // A table made in the editor.
            attrs += QLatin1String(" border=") + QString::number(qRound(tf.border()));
            attrs += QLatin1String(" cellSpacing=") + QString::number(qRound(tf.cellSpacing()));
            attrs += QLatin1String(" cellPadding=") + QString::number(qRound(tf.cellPadding()));
            // Border 1, spacing 2, padding 3 and width 100 percent write ` border=1 cellSpacing=2
            // cellPadding=3 width="100%"`; a width of any other type writes none.
            if (tf.width().type() == QTextLength::PercentageLength)
                attrs += QLatin1String(" width=\"") + QString::number(qRound(tf.width().rawValue()))
                    + QLatin1String("%\"");
            else if (tf.width().type() == QTextLength::FixedLength)
                attrs += QLatin1String(" width=") + QString::number(qRound(tf.width().rawValue()));
        }
        QString out = QLatin1String("<TABLE") + attrs + QLatin1Char('>');
        // A caption's blanks collapse when it is read, as a browser shows them, even where it was
        // read inside preformatted text.
        if (tf.hasProperty(htmlprop::TableCaption))
            out += kCrLf + QLatin1String("<CAPTION>") + tf.stringProperty(htmlprop::TableCaption).simplified()
                + QLatin1String("</CAPTION>");
        out += kCrLf + QLatin1String("<TBODY>");
        // Row attributes match rows by index; rows past the stored list write a bare TR.
        const QStringList rowAttrs = tf.property(htmlprop::TableRowAttributes).toStringList();
        for (int r = 0; r < t->rows(); ++r) {
            out += kCrLf + QLatin1String("<TR") + (r < rowAttrs.size() ? rowAttrs.at(r) : QString()) + QLatin1Char('>');
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                // A merged cell is written once, at its top-left position; the positions it covers
                // are skipped.
                if (!cell.isValid() || cell.row() != r || cell.column() != c)
                    continue;
                const QTextCharFormat cf = cell.format();
                Context ctx;
                ctx.header = cf.boolProperty(htmlprop::CellHeader);
                // The cell's background is handed to its runs so that text on the cell's own
                // background writes no colour of its own.
                const QTextTableCellFormat cellFormat = cf.toTableCellFormat();
                if (cellFormat.hasProperty(QTextFormat::BackgroundBrush)) {
                    ctx.hasBackground = true;
                    ctx.background = cellFormat.background();
                }
                const QString tag = ctx.header ? QStringLiteral("TH") : QStringLiteral("TD");
                QString cellAttrs = cf.stringProperty(htmlprop::CellAttributes);
                // A span the reader gave a lone cell is written as the text had it: none.
                if (cell.columnSpan() > 1 && cell.columnSpan() != cf.intProperty(htmlprop::CellReadSpan))
                    cellAttrs += QLatin1String(" colSpan=") + QString::number(cell.columnSpan());
                if (cell.rowSpan() > 1)
                    cellAttrs += QLatin1String(" rowSpan=") + QString::number(cell.rowSpan());
                Context cellContext = ctx;
                cellContext.body = false;
                // The cell's blocks go through the same flow as the body, but with cell rules, so
                // text without a stored kind counts as loose.
                const QList<Item> items = flow(cell.begin(), cell.end(), cellContext);
                // A cell only there to fill a short row stays out while nobody wrote in it.
                if (cf.boolProperty(htmlprop::CellPadding) && items.isEmpty())
                    continue;
                QString inner;
                // One loose item follows the opening tag directly; anything else puts each item on
                // its own line.
                if (items.isEmpty() || isPlaceholder(cell))
                    inner = QStringLiteral("&nbsp;");
                else if (items.size() == 1 && items.first().loose)
                    inner = items.first().html;
                else
                    for (const Item& item : items)
                        inner += kCrLf + item.html;
                out += kCrLf + QLatin1Char('<') + tag + cellAttrs + QLatin1Char('>') + inner + QLatin1String("</") + tag
                    + QLatin1Char('>');
            }
            out += QLatin1String("</TR>");
        }
        return out + QLatin1String("</TBODY></TABLE>");
    }

    // A cell holding one plain paragraph, empty or only the blank written for an empty cell: it is
    // written as that blank alone, or its paragraph or its look (bold under a header cell) would
    // come and go from one save to the next.
    static bool isPlaceholder(const QTextTableCell& cell)
    {
        // Only a cell whose first and last positions lie in the same plain block can qualify.
        const QTextBlock b = cell.firstCursorPosition().block();
        if (b != cell.lastCursorPosition().block() || b.textList() || isPre(b) || isRule(b) || headingOf(b) != 0)
            return false;
        QTextCursor c = cell.firstCursorPosition();
        // The selection spans the cell from its first position to its last, which for one block is
        // that block's text.
        c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        const QString text = c.selectedText();
        return text.isEmpty() || text == QString(QChar::Nbsp);
    }

    // The tags a run of text needs, outermost first.
    static QList<Tag> tagsFor(const QTextCharFormat& f, const QTextBlock& b, const Context& ctx)
    {
        // The baseline is the union of what the heading, PRE, header cell, cell background and
        // link give the run anyway; a property set by more than one keeps the value added last.
        QTextCharFormat base;
        const Baselines& bl = baselines();
        auto addBase = [&base](const QTextCharFormat& extra) {
            const auto props = extra.properties();
            for (auto it = props.cbegin(); it != props.cend(); ++it)
                base.setProperty(it.key(), it.value());
        };
        if (const int level = headingOf(b))
            addBase(bl.heading[level]);
        if (isPre(b))
            addBase(bl.pre);
        if (ctx.header)
            addBase(bl.header);
        if (ctx.hasBackground)
            base.setBackground(ctx.background);
        // A link with an empty href is written as plain text, with no A and no link baseline.
        const bool anchor = f.isAnchor() && !f.anchorHref().isEmpty();
        if (anchor)
            addBase(bl.link);

        QList<Tag> tags;
        if (anchor)
            tags.append(
                { QLatin1String("<A") + writeAttribute(QStringLiteral("href"), f.anchorHref(), true) + QLatin1Char('>'),
                    QStringLiteral("</A>") });

        QString font;
        // The family list is preferred; the single family is consulted only when no list is set.
        // Several names share one quoted face, joined with ", ".
        if (f.hasProperty(QTextFormat::FontFamilies) && differs(f, base, QTextFormat::FontFamilies)) {
            const QString face = f.fontFamilies().toStringList().join(QLatin1String(", "));
            if (!face.isEmpty())
                font += writeAttribute(QStringLiteral("face"), face, true);
        } else if (f.hasProperty(QTextFormat::FontFamily) && differs(f, base, QTextFormat::FontFamily)
            && !f.stringProperty(QTextFormat::FontFamily).isEmpty()) {
            font += writeAttribute(QStringLiteral("face"), f.stringProperty(QTextFormat::FontFamily), true);
        }
        int size = 0;
        // Size adjustment wins over point size, point size over pixel size. An adjustment of 1
        // gives size 4 (clamped to 1 to 7); 16 px are taken as 12 pt and give size 3.
        if (f.hasProperty(QTextFormat::FontSizeAdjustment) && differs(f, base, QTextFormat::FontSizeAdjustment))
            size = std::clamp(f.intProperty(QTextFormat::FontSizeAdjustment) + 3, 1, 7);
        else if (f.hasProperty(QTextFormat::FontPointSize) && differs(f, base, QTextFormat::FontPointSize))
            size = htmlSizeOfPoints(f.doubleProperty(QTextFormat::FontPointSize));
        else if (f.hasProperty(QTextFormat::FontPixelSize) && differs(f, base, QTextFormat::FontPixelSize))
            size = htmlSizeOfPoints(f.intProperty(QTextFormat::FontPixelSize) * 0.75);
        if (size > 0)
            font += QLatin1String(" size=") + QString::number(size);
        // A colour writes only for a brush that has a style and differs from the baseline; the
        // background goes in a style attribute of the same FONT tag.
        if (f.hasProperty(QTextFormat::ForegroundBrush) && differs(f, base, QTextFormat::ForegroundBrush)
            && f.foreground().style() != Qt::NoBrush)
            font += QLatin1String(" color=") + colourText(f.foreground().color());
        if (f.hasProperty(QTextFormat::BackgroundBrush) && differs(f, base, QTextFormat::BackgroundBrush)
            && f.background().style() != Qt::NoBrush)
            font
                += QLatin1String(" style=\"BACKGROUND-COLOR: ") + colourText(f.background().color()) + QLatin1Char('"');
        if (!font.isEmpty())
            tags.append({ QLatin1String("<FONT") + font + QLatin1Char('>'), QStringLiteral("</FONT>") });

        // Adds a tag pair only when the run has the flag and the baseline does not.
        auto flag = [&](bool on, bool baseOn, const char* open, const char* close) {
            if (on && !baseOn)
                tags.append({ QLatin1String(open), QLatin1String(close) });
        };
        // Weights from DemiBold up count as bold, in the run and in the baseline alike.
        flag(f.fontWeight() >= QFont::DemiBold,
            base.hasProperty(QTextFormat::FontWeight) && base.fontWeight() >= QFont::DemiBold, "<STRONG>", "</STRONG>");
        flag(f.fontItalic(), base.fontItalic(), "<EM>", "</EM>");
        flag(f.fontUnderline(), base.fontUnderline(), "<U>", "</U>");
        flag(f.fontStrikeOut(), base.fontStrikeOut(), "<STRIKE>", "</STRIKE>");
        // A stored nesting replaces the vertical alignment: "sup,sub" writes <SUP><SUB> around the
        // run, and an unknown entry is skipped.
        const QString scripts = f.stringProperty(htmlprop::ScriptNesting);
        if (!scripts.isEmpty()) {
            for (const QString& script : scripts.split(QLatin1Char(','))) {
                if (script == QLatin1String("sup"))
                    tags.append({ QStringLiteral("<SUP>"), QStringLiteral("</SUP>") });
                else if (script == QLatin1String("sub"))
                    tags.append({ QStringLiteral("<SUB>"), QStringLiteral("</SUB>") });
            }
        } else {
            flag(f.verticalAlignment() == QTextCharFormat::AlignSuperScript, false, "<SUP>", "</SUP>");
            flag(f.verticalAlignment() == QTextCharFormat::AlignSubScript, false, "<SUB>", "</SUB>");
        }
        return tags;
    }

    // Writes one picture tag: src always quoted, then align, then the stored attributes or,
    // without them, the width and height rounded to whole numbers.
    static QString image(const QTextImageFormat& f)
    {
        QString out = QLatin1String("<IMG") + writeAttribute(QStringLiteral("src"), f.name(), true);
        const QString align = f.stringProperty(htmlprop::ImageAlign);
        // A stored value is written as it was read; one that is not a plain word is quoted, or it
        // could end the tag.
        const QString value = align.isEmpty() ? QStringLiteral("absMiddle") : imageAlignText(align);
        // Only ASCII letters count as a plain word: absMiddle stays bare, while a value with a
        // space, digit or percent sign is escaped and quoted.
        const bool word
            = std::all_of(value.begin(), value.end(), [](QChar c) { return c.isLetter() && c.unicode() < 128; });
        out += QLatin1String(" align=") + (word ? value : QLatin1Char('"') + value.toHtmlEscaped() + QLatin1Char('"'));
        if (f.hasProperty(htmlprop::ImageAttributes)) {
            out += f.stringProperty(htmlprop::ImageAttributes);
        } else {
            if (f.hasProperty(QTextFormat::ImageWidth))
                out += QLatin1String(" width=") + QString::number(qRound(f.width()));
            if (f.hasProperty(QTextFormat::ImageHeight))
                out += QLatin1String(" height=") + QString::number(qRound(f.height()));
        }
        return out + QLatin1Char('>');
    }

    // A paragraph's inline content. Spaces that HTML would fold away (several in a row, at either
    // end of a line) are written as &nbsp; so the text reads back as it was.
    QString content(const QTextBlock& b, const Context& ctx, bool preformatted = false)
    {
        const QString text = b.text();
        const int len = int(text.size());
        auto isSpace = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
        // Characters left out of the text (controls, an object character that is no picture) must
        // not split or end a run of spaces: what is written is read back the same.
        QList<bool> dropped(len, false);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const bool picture = frag.charFormat().isImageFormat();
            const int start = frag.position() - b.position();
            for (int k = start; k < start + frag.length() && k < len; ++k) {
                const QChar c = text.at(k);
                // A control below 0x20 other than tab is dropped, and so is an object character in
                // a fragment without an image format.
                dropped[k] = (c.unicode() < 0x20 && c != QLatin1Char('\t'))
                    || (c == QChar::ObjectReplacementCharacter && !picture);
            }
        }
        // kept lists the positions that are written, so the run test below sees the text as a
        // reader will.
        QList<int> kept;
        for (int k = 0; k < len; ++k)
            if (!dropped.at(k))
                kept << k;
        // Marks which spaces become &nbsp;. In a run of spaces all but the last are hard; the
        // whole run is hard where it starts or ends the line or touches a line break. "a   b"
        // gives a&nbsp;&nbsp; b and " a" gives &nbsp;a; PRE text marks none.
        QList<bool> hard(len, false);
        if (!preformatted) {
            const int count = int(kept.size());
            auto at = [&](int x) { return text.at(kept.at(x)); };
            int i = 0;
            while (i < count) {
                if (!isSpace(at(i))) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < count && isSpace(at(j)))
                    ++j;
                const bool exposed
                    = i == 0 || j == count || at(i - 1) == QChar::LineSeparator || at(j) == QChar::LineSeparator;
                for (int k = i; k < j; ++k)
                    hard[kept.at(k)] = exposed || k < j - 1;
                i = j;
            }
        }

        QString out;
        QList<Tag> open;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            const int first = frag.position() - b.position();
            // A fragment whose characters are all dropped is skipped before its tags are worked
            // out.
            bool writes = false;
            for (int k = first; k < first + frag.length() && k < len && !writes; ++k)
                writes = !dropped.at(k);
            if (!writes)
                continue; // no tags around nothing
            const QList<Tag> want = tagsFor(f, b, ctx);
            // Tags shared with the previous fragment stay open; the rest close innermost first and
            // the new ones open. Previous FONT then STRONG, now FONT then EM, writes
            // </STRONG><EM>. Tags match by their whole opening text, so a FONT of another colour
            // closes and reopens.
            int common = 0;
            while (common < open.size() && common < want.size() && open.at(common).open == want.at(common).open)
                ++common;
            while (open.size() > common)
                out += open.takeLast().close;
            for (int k = common; k < want.size(); ++k) {
                out += want.at(k).open;
                open.append(want.at(k));
            }
            for (int k = first; k < first + frag.length() && k < len; ++k) {
                const QChar c = text.at(k);
                if (dropped.at(k))
                    continue;
                // An object character that gets this far belongs to a picture fragment, since the
                // others were dropped.
                if (c == QChar::ObjectReplacementCharacter) {
                    if (f.isImageFormat())
                        out += image(f.toImageFormat());
                } else if (isSpace(c)) {
                    // Outside PRE a soft space is written as a plain space, so a tab turns into
                    // one; inside PRE a space or tab is written as itself.
                    out += hard.at(k) ? QStringLiteral("&nbsp;") : (preformatted ? QString(c) : QStringLiteral(" "));
                } else if (c == QChar::Nbsp) {
                    out += QLatin1String("&nbsp;");
                } else if (c == QChar::LineSeparator) {
                    out += QLatin1String("<BR>");
                } else if (c == QLatin1Char('&')) {
                    out += QLatin1String("&amp;");
                } else if (c == QLatin1Char('<')) {
                    out += QLatin1String("&lt;");
                } else if (c == QLatin1Char('>')) {
                    out += QLatin1String("&gt;");
                } else if (c.unicode() >= 0x20 || c.isSurrogate()) {
                    out += c;
                }
            }
        }
        // Tags still open after the last fragment close innermost first.
        while (!open.isEmpty())
            out += open.takeLast().close;
        return out;
    }
};

} // namespace

// Wraps head and body in the doctype and HTML skeleton; each HEAD item starts a new line, and the
// BODY content follows its tag by body()'s rule.
QString HtmlWriter::write(const QTextDocument* document)
{
    Writer w(document);
    return QLatin1String("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">") + kCrLf
        + QLatin1String("<HTML><HEAD>") + w.head() + QLatin1String("</HEAD>") + kCrLf + QLatin1String("<BODY>")
        + w.body() + QLatin1String("</BODY></HTML>");
}

// The body's content alone, without the BODY tags, the doctype or the head.
QString HtmlWriter::writeBody(const QTextDocument* document)
{
    return Writer(document).body();
}

// The character format Qt gives a heading of level 1 to 6, else that of a PRE block when asked;
// anything else gives an empty format, and a heading level wins over preformatted.
QTextCharFormat HtmlWriter::blockBaseline(int headingLevel, bool preformatted)
{
    if (headingLevel >= 1 && headingLevel <= 6)
        return baselines().heading[headingLevel];
    return preformatted ? baselines().pre : QTextCharFormat();
}

// Plain text of the document with every object character removed, pictures included, and each
// newline written as CRLF.
QString HtmlWriter::plainText(const QTextDocument* document)
{
    QString text = document->toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QLatin1Char('\n'), kCrLf);
    return text;
}

} // namespace richcontent
