#include "papers/HtmlToDocx.h"

#include "papers/PictureSize.h"
#include "richcontent/HtmlReader.h"
#include "richcontent/TextResources.h"
#include "richcontent/modHTML.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <map>

namespace papers {

namespace {

using platform::DocxBlock;
using platform::DocxCell;
using platform::DocxParagraph;
using platform::DocxRun;
using platform::DocxTable;

constexpr int kTwipsPerPixel = 15;
constexpr int kMinColumnTwips = 120;
// A cell's margins and border, with a little to spare for the word processor's own rounding.
constexpr int kCellFrameTwips = 100;
// Cell edges of different rows closer than this are one edge of the table's grid.
constexpr int kSameEdgeTwips = 10;

// A length as HTML writes it: "40%", "10px", "10", "2.5in", or a share of what the other columns
// leave: "*", "2*".
struct Length
{
    enum class Unit { None, Percent, Twips, Share };
    Unit unit = Unit::None;
    double value = 0;
};

// A width of its own, not a share of the rest.
bool isFixed(const Length& length)
{
    return length.unit == Length::Unit::Percent || length.unit == Length::Unit::Twips;
}

Length parseLength(const QString& text)
{
    static const QRegularExpression share(QStringLiteral("^\\s*([0-9]*)\\s*\\*\\s*$"));
    if (const QRegularExpressionMatch m = share.match(text); m.hasMatch())
        return { Length::Unit::Share, m.captured(1).isEmpty() ? 1.0 : std::max(m.captured(1).toDouble(), 1.0) };
    static const QRegularExpression re(
        QStringLiteral("^\\s*([0-9]*\\.?[0-9]+)\\s*(%|px|in|cm|pt)?\\s*$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    const double v = m.captured(1).toDouble();
    const QString unit = m.captured(2).toLower();
    if (unit == QLatin1String("%"))
        return { Length::Unit::Percent, v };
    if (unit == QLatin1String("in"))
        return { Length::Unit::Twips, v * platform::kTwipsPerInch };
    if (unit == QLatin1String("cm"))
        return { Length::Unit::Twips, v * platform::kTwipsPerInch / 2.54 };
    if (unit == QLatin1String("pt"))
        return { Length::Unit::Twips, v * 20 };
    return { Length::Unit::Twips, v * kTwipsPerPixel };
}

// The width attribute in an element's attributes as the reader kept them (" width=\"5%\" ...").
Length widthAttribute(const QString& attributes)
{
    static const QRegularExpression re(QStringLiteral("(?:^|\\s)width\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(attributes);
    if (!m.hasMatch())
        return {};
    for (int i = 1; i <= 3; ++i)
        if (m.capturedStart(i) >= 0)
            return parseLength(m.captured(i));
    return {};
}

Length fromQt(const QTextLength& length)
{
    switch (length.type()) {
    case QTextLength::PercentageLength:
        return { Length::Unit::Percent, length.rawValue() };
    case QTextLength::FixedLength:
        return { Length::Unit::Twips, length.rawValue() * kTwipsPerPixel };
    case QTextLength::VariableLength:
        break;
    }
    return {};
}

int resolve(const Length& length, int whole)
{
    if (length.unit == Length::Unit::Percent)
        return int(std::lround(whole * length.value / 100.0));
    if (length.unit == Length::Unit::Share)
        return 0;
    return int(std::lround(length.value));
}

// The point sizes of HTML's seven font sizes, as the editor's "size=n" means them.
int halfPointsOfAdjustment(int adjustment)
{
    static const int sizes[] = { 8, 10, 12, 14, 18, 24, 36 };
    return sizes[std::clamp(adjustment + 2, 0, 6)] * 2;
}

DocxParagraph::Align alignOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return DocxParagraph::Align::Center;
    if (alignment & Qt::AlignRight)
        return DocxParagraph::Align::Right;
    if (alignment & Qt::AlignJustify)
        return DocxParagraph::Align::Justify;
    return DocxParagraph::Align::Left;
}

QImage twipsDevice()
{
    QImage device(1, 1, QImage::Format_Mono);
    const int dotsPerMetre = int(std::lround(platform::kTwipsPerInch / 0.0254));
    device.setDotsPerMeterX(dotsPerMetre);
    device.setDotsPerMeterY(dotsPerMetre);
    return device;
}

class Converter
{
public:
    explicit Converter(platform::DocxDocument& document)
        : m_document(document)
    {
    }

    void frame(QTextFrame::iterator it, int availableTwips, QList<DocxBlock>& out)
    {
        bool afterTable = false;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* t = qobject_cast<QTextTable*>(child)) {
                    table(t, availableTwips, out);
                    afterTable = true;
                } else {
                    frame(child->begin(), availableTwips, out);
                    afterTable = false;
                }
                continue;
            }
            const QTextBlock block = it.currentBlock();
            // The reader closes every table with an empty block of its own; a paragraph of the
            // text says what it is.
            if (afterTable && block.length() <= 1
                && !block.blockFormat().hasProperty(richcontent::htmlprop::BlockKind)) {
                afterTable = false;
                continue;
            }
            afterTable = false;
            DocxParagraph p = paragraph(block, availableTwips);
            // Breaks written between a table's rows come out in front of the table (as a browser
            // shows them): a heading's worth of them would leave half a page blank. Before a
            // table, a paragraph of breaks alone keeps one line.
            QTextFrame::iterator next = it;
            ++next;
            const bool beforeTable = !next.atEnd() && qobject_cast<QTextTable*>(next.currentFrame());
            const bool breaksAlone = std::all_of(
                p.runs.cbegin(), p.runs.cend(), [](const DocxRun& r) { return r.kind == DocxRun::Kind::LineBreak; });
            if (beforeTable && breaksAlone)
                p.runs.clear();
            out.append({ p, nullptr });
        }
    }

private:
    // A picture wider than the room it stands in comes out as wide as the room, its sides in proportion.
    DocxParagraph paragraph(const QTextBlock& block, int availableTwips)
    {
        DocxParagraph p;
        const QTextBlockFormat bf = block.blockFormat();
        if (bf.hasProperty(QTextFormat::BlockAlignment))
            p.align = alignOf(bf.alignment());
        if (QTextList* list = block.textList()) {
            DocxRun prefix = run(block.charFormat());
            prefix.text = list->itemText(block) + QLatin1Char(' ');
            if (prefix.text.trimmed().isEmpty())
                prefix.text = QStringLiteral("\u2022 ");
            p.runs.append(prefix);
        }
        for (QTextBlock::iterator fi = block.begin(); !fi.atEnd(); ++fi) {
            const QTextFragment fragment = fi.fragment();
            const QTextCharFormat cf = fragment.charFormat();
            const QString text = fragment.text();
            if (cf.isImageFormat()) {
                const int index = picture(cf.toImageFormat().name());
                for (qsizetype i = 0; i < text.size() && index >= 0; ++i) {
                    DocxRun r = run(cf);
                    r.kind = DocxRun::Kind::Picture;
                    r.picture = index;
                    const platform::DocxPicture& shown = m_document.pictures.at(index);
                    const qint64 room = qint64(std::max(availableTwips, kMinColumnTwips)) * platform::kEmuPerTwip;
                    if (shown.widthEmu > room) {
                        r.widthEmu = room;
                        r.heightEmu = std::max<qint64>(shown.heightEmu * room / shown.widthEmu, 1);
                    }
                    p.runs.append(r);
                    p.centreOnBaseline = true;
                }
                continue;
            }
            DocxRun base = run(cf);
            QString pending;
            auto flush = [&] {
                if (pending.isEmpty())
                    return;
                DocxRun r = base;
                r.text = pending;
                p.runs.append(r);
                pending.clear();
            };
            for (const QChar c : text) {
                if (c == QChar::LineSeparator) {
                    flush();
                    DocxRun br = base;
                    br.kind = DocxRun::Kind::LineBreak;
                    p.runs.append(br);
                } else if (c != QChar::ObjectReplacementCharacter) {
                    pending += c;
                }
            }
            flush();
        }
        return p;
    }

    // A stored text opens with the break its first paragraph became: in a cell it would leave the
    // first line empty and put the text under its number or option letter, not beside it.
    static void dropLeadingBreaks(QList<platform::DocxBlock>& blocks)
    {
        if (blocks.isEmpty() || blocks.first().table)
            return;
        QList<DocxRun>& runs = blocks.first().paragraph.runs;
        qsizetype lead = 0;
        while (lead < runs.size()
            && (runs.at(lead).kind == DocxRun::Kind::LineBreak
                || (runs.at(lead).kind == DocxRun::Kind::Text && runs.at(lead).text.trimmed().isEmpty())))
            ++lead;
        const bool breaks = std::any_of(
            runs.cbegin(), runs.cbegin() + lead, [](const DocxRun& r) { return r.kind == DocxRun::Kind::LineBreak; });
        // Breaks alone keep their line: they are spacing, not a text's opening.
        if (breaks && lead < runs.size())
            runs.remove(0, lead);
    }

    static DocxRun run(const QTextCharFormat& cf)
    {
        DocxRun r;
        const QStringList families = cf.fontFamilies().toStringList();
        if (!families.isEmpty())
            r.font = families.first();
        if (cf.hasProperty(QTextFormat::FontPointSize))
            r.halfPoints = int(std::lround(cf.fontPointSize() * 2));
        else if (cf.hasProperty(QTextFormat::FontPixelSize))
            r.halfPoints = int(std::lround(cf.intProperty(QTextFormat::FontPixelSize) * 1.5));
        else if (cf.hasProperty(QTextFormat::FontSizeAdjustment))
            r.halfPoints = halfPointsOfAdjustment(cf.intProperty(QTextFormat::FontSizeAdjustment));
        r.bold = cf.hasProperty(QTextFormat::FontWeight) && cf.fontWeight() >= QFont::DemiBold;
        r.italic = cf.fontItalic();
        r.underline = cf.fontUnderline();
        r.strike = cf.fontStrikeOut();
        if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush)
            r.color = cf.foreground().color().name().mid(1).toUpper();
        if (cf.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            r.script = DocxRun::Script::Super;
        else if (cf.verticalAlignment() == QTextCharFormat::AlignSubScript)
            r.script = DocxRun::Script::Sub;
        return r;
    }

    // The document's picture of a file, read once however often the fragment shows it; -1 when the
    // src names no regular picture file below the cap.
    int picture(const QString& src)
    {
        auto found = m_pictures.constFind(src);
        if (found != m_pictures.constEnd())
            return found.value();
        int index = -1;
        const DecodedPicture decoded = DecodePicture(src);
        const QByteArray& format = decoded.format;
        if (decoded.readable && (format == "png" || format == "jpeg" || format == "gif" || format == "bmp")) {
            const QSizeF cm = decoded.sizeCm;
            index = int(m_document.pictures.size());
            m_document.pictures.append({ decoded.bytes, QString::fromLatin1(format),
                qint64(std::lround(cm.width() * 360000)), qint64(std::lround(cm.height() * 360000)) });
        }
        m_pictures.insert(src, index);
        return index;
    }

    // The twips a picture takes at its natural size; 0 for a src the document cannot show.
    int pictureTwips(const QString& src)
    {
        const int index = picture(src);
        return index < 0 ? 0 : int(m_document.pictures.at(index).widthEmu / platform::kEmuPerTwip);
    }

    // What a cell's content asks of its width: room for its longest word and widest picture (least),
    // and for its longest line unbroken (content). A table inside asks for all the room there is.
    struct Need
    {
        int least = 0;
        int content = 0;
    };

    // A font's metrics, with the advance of every character it has measured: a paper holds the same
    // few characters thousands of times.
    struct Measure
    {
        QFontMetricsF fm;
        QHash<char16_t, double> advances;

        double advance(QChar c)
        {
            auto found = advances.constFind(c.unicode());
            if (found == advances.constEnd())
                found = advances.insert(c.unicode(), fm.horizontalAdvance(c));
            return *found;
        }
    };

    // Text is measured as the document sets it: its font and size, bold and italic as written.
    Measure& metrics(const QTextCharFormat& cf)
    {
        const QStringList families = cf.fontFamilies().toStringList();
        const QString family = families.isEmpty() ? m_document.font : families.first();
        const bool bold = cf.hasProperty(QTextFormat::FontWeight) && cf.fontWeight() >= QFont::DemiBold;
        const QString key
            = family + QLatin1Char('|') + QLatin1Char(bold ? 'b' : '-') + QLatin1Char(cf.fontItalic() ? 'i' : '-');
        auto found = m_metrics.find(key);
        if (found == m_metrics.end()) {
            QFont font(family);
            font.setPointSizeF(m_document.halfPoints / 2.0);
            font.setBold(bold);
            font.setItalic(cf.fontItalic());
            found = m_metrics.emplace(key, Measure { QFontMetricsF(font, &m_twipsDevice), {} }).first;
        }
        return found->second;
    }

    Need need(const QTextTableCell& cell, int whole)
    {
        Need n;
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            if (it.currentFrame()) {
                n.content = whole;
                continue;
            }
            double line = 0, word = 0; // a word may change its format half way
            for (QTextBlock::iterator fi = it.currentBlock().begin(); !fi.atEnd(); ++fi) {
                const QTextFragment fragment = fi.fragment();
                const QTextCharFormat cf = fragment.charFormat();
                if (cf.isImageFormat()) {
                    const int w = pictureTwips(cf.toImageFormat().name());
                    n.least = std::max(n.least, std::min(w, whole));
                    line += w;
                    word = 0;
                    continue;
                }
                Measure& fm = metrics(cf);
                for (const QChar c : fragment.text()) {
                    if (c == QChar::LineSeparator) {
                        n.content = std::max(n.content, int(std::ceil(line)));
                        line = word = 0;
                        continue;
                    }
                    const double advance = fm.advance(c);
                    line += advance;
                    word = c.isSpace() && c != QChar::Nbsp ? 0 : word + advance;
                    n.least = std::max(n.least, std::min(int(std::ceil(word)), whole / 2));
                }
            }
            n.content = std::max(n.content, int(std::ceil(line)));
        }
        if (n.least > 0)
            n.least += kCellFrameTwips;
        n.content = std::min(n.content + kCellFrameTwips, std::max(whole, kMinColumnTwips));
        n.least = std::max(n.least, kMinColumnTwips);
        return n;
    }

    // One cell of a row as the layout sees it: the table's columns it covers, the width its own
    // markup states, and what the columns' other cells ask of them.
    struct Slot
    {
        int column = 0;
        int span = 1;
        bool filler = false; // a cell the reader added to even out a short row
        Length stated;
        int weight = 0; // its share of the width no cell of the row states
        int least = kMinColumnTwips;
        int width = 0;
    };

    // Widths for a row's cells that fill the whole width: stated widths as stated, the rest shared by
    // weight among the cells that state none and the reader's fillers that keep a place free; every
    // cell of the text keeps its least, taken from those with room to spare. Where some cells state
    // a share ("*"), the others take only what they ask and the shares divide what is left.
    static void layOut(QList<Slot>& band, int whole)
    {
        int stated = 0, open = 0, flexible = 0, idle = 0;
        qint64 weights = 0;
        double shares = 0;
        for (const Slot& s : band) {
            if (!s.filler && isFixed(s.stated)) {
                stated += resolve(s.stated, whole);
            } else if (!s.filler && s.stated.unit == Length::Unit::Share) {
                shares += s.stated.value;
            } else if (s.filler && s.weight == 0) {
                ++idle; // a filler that keeps no place free takes only what nothing else can
            } else {
                ++flexible;
                weights += s.weight;
                open += !s.filler;
            }
        }
        const int rest = std::max(whole - stated, 0);
        // With shares, the cells that state nothing get what they ask, as far as the rest goes.
        const int unshared = shares > 0 ? int(std::min<qint64>(weights, rest)) : rest;
        const int shared = rest - unshared;
        for (Slot& s : band) {
            if (!s.filler && isFixed(s.stated))
                s.width = resolve(s.stated, whole);
            else if (!s.filler && s.stated.unit == Length::Unit::Share)
                s.width = int(std::floor(shared * s.stated.value / shares));
            else if (s.filler && s.weight == 0)
                s.width = flexible == 0 && stated == 0 && shares == 0 ? rest / idle : 0;
            else if (weights > 0)
                s.width = int(qint64(unshared) * s.weight / weights);
            else // nothing asks for the rest: the cells of the text share it
                s.width = s.filler || shares > 0 ? 0 : rest / std::max(open, 1);
        }
        // Stated widths that leave room over, with nothing else to take it, grow alike (as a browser
        // widens the percentage columns of a table of given width).
        if (flexible == 0 && shares == 0 && stated > 0 && stated < whole)
            for (Slot& s : band)
                s.width = int(qint64(s.width) * whole / stated);

        int deficit = 0, spare = 0;
        for (Slot& s : band) {
            if (s.filler)
                continue;
            if (s.width < s.least) {
                deficit += s.least - s.width;
                s.width = s.least;
            } else {
                spare += s.width - s.least;
            }
        }
        if (deficit > 0 && spare > 0) {
            const int taken = std::min(deficit, spare);
            for (Slot& s : band)
                if (!s.filler && s.width > s.least)
                    s.width -= int(qint64(s.width - s.least) * taken / spare);
        }
        int total = 0;
        for (const Slot& s : band)
            total += s.width;
        // Wider than the room: every cell gives up alike.
        if (total > whole && whole > 0) {
            for (Slot& s : band)
                s.width = int(qint64(s.width) * whole / total);
            total = 0;
            for (const Slot& s : band)
                total += s.width;
        }
        // What rounding leaves goes to the widest cell, one of the text where there is one.
        Slot* widest = nullptr;
        for (Slot& s : band)
            if (!widest || (widest->filler && !s.filler) || (s.filler == widest->filler && s.width > widest->width))
                widest = &s;
        if (widest && total < whole)
            widest->width += whole - total;
    }

    void table(QTextTable* t, int availableTwips, QList<DocxBlock>& out)
    {
        const int rows = t->rows();
        const int columns = t->columns();
        if (rows <= 0 || columns <= 0)
            return;
        const QTextTableFormat tf = t->format();
        const QString attributes = tf.property(richcontent::htmlprop::TableAttributes).toString();
        const QList<QTextLength> constraints = tf.columnWidthConstraints();
        const int room = std::max(availableTwips, kMinColumnTwips);
        auto isFiller = [](const QTextTableCell& cell) {
            return cell.format().property(richcontent::htmlprop::CellPadding).toBool();
        };
        auto statedWidth = [](const QTextTableCell& cell) {
            return widthAttribute(cell.format().property(richcontent::htmlprop::CellAttributes).toString());
        };

        // What each column's own cells (those of one column) state and ask for.
        QList<Length> columnStated(columns);
        QList<int> columnLeast(columns, kMinColumnTwips), columnContent(columns, 0);
        QList<bool> columnFilled(columns, false); // a cell of the text stands in the column alone
        bool rowSpans = false;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                if (cell.row() != r || cell.column() != c)
                    continue;
                rowSpans = rowSpans || cell.rowSpan() > 1;
                if (cell.columnSpan() != 1 || isFiller(cell))
                    continue;
                columnFilled[c] = true;
                if (columnStated[c].unit == Length::Unit::None)
                    columnStated[c] = statedWidth(cell);
                const Need n = need(cell, room);
                columnLeast[c] = std::max(columnLeast[c], n.least);
                columnContent[c] = std::max(columnContent[c], n.content);
            }
        // Then what the table's COL tags give the columns, then what Qt made of the text.
        const QStringList colWidths = tf.property(richcontent::htmlprop::TableColumnWidths).toStringList();
        bool sharesRoom = false; // a column takes a share of the room: the table fills it
        for (int c = 0; c < columns; ++c) {
            if (columnStated[c].unit == Length::Unit::None && c < colWidths.size())
                columnStated[c] = parseLength(colWidths.at(c));
            if (columnStated[c].unit == Length::Unit::None && c < constraints.size())
                columnStated[c] = fromQt(constraints.at(c));
            sharesRoom = sharesRoom || columnStated[c].unit == Length::Unit::Share;
        }

        // The rows' cells, the fillers of a row run together into one.
        QList<QList<Slot>> rowSlots(rows);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns;) {
                const QTextTableCell cell = t->cellAt(r, c);
                if (cell.column() != c) {
                    ++c;
                    continue;
                }
                Slot s;
                s.column = c;
                s.span = std::clamp(cell.columnSpan(), 1, columns - c);
                s.filler = cell.row() == r && isFiller(cell);
                if (s.filler && !rowSlots[r].isEmpty() && rowSlots[r].last().filler) {
                    rowSlots[r].last().span += s.span;
                    c += s.span;
                    continue;
                }
                if (!s.filler) {
                    s.stated = statedWidth(cell);
                    s.least = s.span == 1 ? columnLeast[c] : need(cell, room).least;
                }
                rowSlots[r].append(s);
                c += s.span;
            }
        }

        // What a column asks for: its stated width, else what its cells need; a column only the
        // spanning cells of some rows reach into asks nothing of the others.
        auto columnAsk = [&](int c, int whole) {
            if (isFixed(columnStated[c]))
                return resolve(columnStated[c], whole);
            return columnFilled[c] ? std::max(columnLeast[c], columnContent[c]) : 0;
        };

        // The table's width: as stated, else as wide as its rows ask, up to the room it stands in. A
        // table of the page's own that states none takes the whole line, as the paper's question rows
        // do: its last column takes what the rows leave over, so labels stay by their texts.
        Length tableWidth = widthAttribute(attributes);
        if (tableWidth.unit == Length::Unit::None)
            tableWidth = fromQt(tf.width());
        int whole = room;
        if (isFixed(tableWidth)) {
            whole = resolve(tableWidth, room);
        } else if (!sharesRoom) {
            int asked = 0;
            for (int r = 0; r < rows; ++r) {
                int row = 0;
                for (const Slot& s : std::as_const(rowSlots[r])) {
                    if (s.filler)
                        continue;
                    if (isFixed(s.stated)) {
                        row += resolve(s.stated, room);
                    } else if (s.span == 1) {
                        row += columnAsk(s.column, room);
                    } else {
                        const Need n = need(t->cellAt(r, s.column), room);
                        row += std::max(n.least, n.content);
                    }
                }
                asked = std::max(asked, row);
            }
            whole = asked;
            int last = columns - 1;
            while (last >= 0 && !columnFilled[last])
                --last;
            // So does a borderless table of one column in a cell: a stack of rows (a mark-wise
            // paper's question group) reads as paragraphs, which take their cell's width.
            const bool pageWide = m_cellDepth == 0 || (columns == 1 && tf.border() <= 0);
            if (pageWide && last >= 0 && columnStated[last].unit == Length::Unit::None && asked < room) {
                columnContent[last] = std::max(columnLeast[last], columnContent[last]) + room - asked;
                whole = room;
            }
        }
        whole = std::clamp(whole, kMinColumnTwips, room);

        // The columns laid out as one row: what each cell that states no width of its own takes is
        // the width of its columns, so the rows stay in line where their cells do.
        QList<Slot> grid(columns);
        for (int c = 0; c < columns; ++c) {
            grid[c].column = c;
            grid[c].stated = columnStated[c];
            grid[c].least = columnFilled[c] ? columnLeast[c] : 0;
            grid[c].weight = columnAsk(c, whole);
        }
        layOut(grid, whole);
        for (QList<Slot>& band : rowSlots)
            for (Slot& s : band) {
                // A short row keeps its place under the columns the other rows fill; what only some
                // row's span brought into the table is no place the row's own cells must leave free.
                bool filled = true;
                for (int k = s.column; k < s.column + s.span; ++k) {
                    s.weight += grid.at(k).width;
                    filled = filled && columnFilled[k];
                }
                if (s.filler && !filled)
                    s.weight = 0;
            }

        QList<QList<int>> rowEdges(rows); // where each cell of a row starts, then where the row ends
        if (rowSpans) {
            // A cell that reaches down into the rows below keeps its columns there: the columns as laid
            // out serve every row.
            QList<int> columnEdges { 0 };
            for (const Slot& s : std::as_const(grid))
                columnEdges << columnEdges.last() + s.width;
            for (int r = 0; r < rows; ++r) {
                for (const Slot& s : std::as_const(rowSlots[r]))
                    rowEdges[r] << columnEdges.at(s.column);
                rowEdges[r] << columnEdges.last();
            }
        } else {
            // Every row is laid out on its own.
            for (int r = 0; r < rows; ++r) {
                QList<Slot>& band = rowSlots[r];
                layOut(band, whole);
                // A filler too narrow to be a column of its own goes to the cell before it.
                for (qsizetype i = band.size() - 1; i > 0; --i)
                    if (band.at(i).filler && band.at(i).width < kMinColumnTwips) {
                        band[i - 1].width += band.at(i).width;
                        band.removeAt(i);
                    }
                int at = 0;
                for (const Slot& s : std::as_const(band)) {
                    rowEdges[r] << at;
                    at += s.width;
                }
                rowEdges[r] << at;
            }
        }
        // The grid holds the edges of every row's cells.
        QList<int> edges;
        {
            QList<int> all;
            for (const QList<int>& row : std::as_const(rowEdges))
                all += row;
            std::sort(all.begin(), all.end());
            for (const int e : std::as_const(all))
                if (edges.isEmpty() || e - edges.last() > kSameEdgeTwips)
                    edges << e;
        }
        auto edgeIndex = [&edges](int at) {
            qsizetype best = 0;
            for (qsizetype i = 1; i < edges.size(); ++i)
                if (std::abs(edges.at(i) - at) < std::abs(edges.at(best) - at))
                    best = i;
            return int(best);
        };

        auto result = std::make_shared<DocxTable>();
        for (qsizetype i = 1; i < edges.size(); ++i)
            result->gridTwips << edges.at(i) - edges.at(i - 1);
        if (tf.border() > 0)
            result->borderEighths = std::clamp(int(std::lround(tf.border() * 6)), 2, 96);
        if (tf.hasProperty(QTextFormat::BlockAlignment))
            result->align = alignOf(tf.alignment());
        for (int r = 0; r < rows; ++r) {
            QList<DocxCell> row;
            const QList<Slot>& band = rowSlots[r];
            for (qsizetype i = 0; i < band.size(); ++i) {
                const Slot& s = band.at(i);
                const int from = edgeIndex(rowEdges[r].at(i));
                const int to = std::max(edgeIndex(rowEdges[r].at(i + 1)), from + 1);
                DocxCell cellOut;
                cellOut.gridSpan = to - from;
                if (s.filler) {
                    row.append(cellOut);
                    continue;
                }
                const QTextTableCell cell = t->cellAt(r, s.column);
                const QTextCharFormat::VerticalAlignment va = cell.format().verticalAlignment();
                if (va == QTextCharFormat::AlignMiddle)
                    cellOut.vAlign = DocxCell::VAlign::Center;
                else if (va == QTextCharFormat::AlignBottom)
                    cellOut.vAlign = DocxCell::VAlign::Bottom;
                if (cell.row() != r) {
                    cellOut.vMerge = DocxCell::VMerge::Continue;
                } else {
                    if (cell.rowSpan() > 1)
                        cellOut.vMerge = DocxCell::VMerge::Restart;
                    const int cellWidth = edges.at(std::min<qsizetype>(to, edges.size() - 1)) - edges.at(from);
                    ++m_cellDepth;
                    frame(cell.begin(), std::max(cellWidth - 60, kMinColumnTwips), cellOut.blocks);
                    --m_cellDepth;
                    dropLeadingBreaks(cellOut.blocks);
                }
                row.append(cellOut);
            }
            result->rows.append(row);
        }
        out.append({ {}, result });
    }

    platform::DocxDocument& m_document;
    QHash<QString, int> m_pictures;
    int m_cellDepth = 0; // how many cells the content being converted stands in
    // A device of 1440 dots to the inch: what fonts measure on it is in twips.
    QImage m_twipsDevice = twipsDevice();
    std::map<QString, Measure> m_metrics;
};

// Layout, should anything ask for it, reads pictures only as a shown text may.
class FragmentDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl& name) override { return richcontent::loadTextResource(type, name); }
};

// The files of the text's pictures, in the order they stand.
QStringList pictureFiles(const QTextDocument& text)
{
    QStringList files;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator fi = block.begin(); !fi.atEnd(); ++fi) {
            const QTextCharFormat cf = fi.fragment().charFormat();
            if (cf.isImageFormat())
                files << cf.toImageFormat().name();
        }
    return files;
}

// The files the text's picture tags name, as the reader will name them; a src it would read
// differently (one written with entities) is left to the pictures of the loaded text.
QStringList pictureSources(const QString& html)
{
    static const QRegularExpression tag(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    QStringList files;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QString src = modHTML::GetImageSrc(it.next().captured());
        if (!src.isEmpty() && !src.contains(QLatin1Char('&')))
            files << richcontent::HtmlReader::normalisePicturePath(src, QString());
    }
    return files;
}

} // namespace

void HtmlToDocx::append(const QString& html, platform::DocxDocument& document)
{
    // The pictures are decoded once, side by side, while the text loads; any the tags did not show
    // plainly before the conversion asks for them.
    const PictureDecodeScope pictures;
    PictureDecodeAhead early(pictureSources(html));
    FragmentDocument text;
    richcontent::HtmlReader().load(&text, html);
    early.finish();
    const PictureDecodeAhead rest(pictureFiles(text), true);
    Converter(document).frame(text.rootFrame()->begin(), document.section.textWidth(), document.body);
}

} // namespace papers
