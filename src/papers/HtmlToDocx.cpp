#include "papers/HtmlToDocx.h"

#include "papers/PictureSize.h"
#include "richcontent/HtmlReader.h"
#include "richcontent/TextResources.h"

#include <QBuffer>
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

namespace papers {

namespace {

using platform::DocxBlock;
using platform::DocxCell;
using platform::DocxParagraph;
using platform::DocxRun;
using platform::DocxTable;

constexpr int kTwipsPerPixel = 15;
constexpr int kMinColumnTwips = 120;
// About the width of a character of 12 pt text, and a cell's margins and border.
constexpr int kCharacterTwips = 140;
constexpr int kCellFrameTwips = 100;

// The longest word of a cell's own paragraphs, in characters: the cell must not break it.
int longestWord(const QTextTableCell& cell)
{
    int longest = 0;
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentFrame())
            continue;
        const QStringList words = it.currentBlock().text().split(QChar::Space, Qt::SkipEmptyParts);
        for (const QString& w : words)
            longest = std::max(longest, int(w.size()));
    }
    return longest;
}

// A length as HTML writes it: "40%", "10px", "10", "2.5in", "*".
struct Length
{
    enum class Unit { None, Percent, Twips };
    Unit unit = Unit::None;
    double value = 0;
};

Length parseLength(const QString& text)
{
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
            out.append({ paragraph(block), nullptr });
        }
    }

private:
    DocxParagraph paragraph(const QTextBlock& block)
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
        const QByteArray bytes = richcontent::readRegularFile(src, richcontent::kMaxPictureBytes);
        if (!bytes.isEmpty()) {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            QByteArray format = reader.format();
            if (format == "jpg")
                format = "jpeg";
            const QImage image = reader.read();
            if (!image.isNull() && (format == "png" || format == "jpeg" || format == "gif" || format == "bmp")) {
                const QSizeF cm = naturalSizeCm(image);
                index = int(m_document.pictures.size());
                m_document.pictures.append({ bytes, QString::fromLatin1(format),
                    qint64(std::lround(cm.width() * 360000)), qint64(std::lround(cm.height() * 360000)) });
            }
        }
        m_pictures.insert(src, index);
        return index;
    }

    void table(QTextTable* t, int availableTwips, QList<DocxBlock>& out)
    {
        const int rows = t->rows();
        const int columns = t->columns();
        if (rows <= 0 || columns <= 0)
            return;
        const QTextTableFormat tf = t->format();
        const QString attributes = tf.property(richcontent::htmlprop::TableAttributes).toString();

        // Column widths: a cell of one column that states its width, else what the reader made of
        // the table's column constraints.
        QList<Length> widths(columns);
        const QList<QTextLength> constraints = tf.columnWidthConstraints();
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows && widths[c].unit == Length::Unit::None; ++r) {
                const QTextTableCell cell = t->cellAt(r, c);
                if (cell.row() != r || cell.column() != c || cell.columnSpan() != 1)
                    continue;
                widths[c] = widthAttribute(cell.format().property(richcontent::htmlprop::CellAttributes).toString());
            }
            if (widths[c].unit == Length::Unit::None && c < constraints.size())
                widths[c] = fromQt(constraints.at(c));
        }
        Length tableWidth = widthAttribute(attributes);
        if (tableWidth.unit == Length::Unit::None)
            tableWidth = fromQt(tf.width());
        int whole = tableWidth.unit == Length::Unit::None ? availableTwips : resolve(tableWidth, availableTwips);
        whole = std::clamp(whole, kMinColumnTwips * columns, std::max(availableTwips, kMinColumnTwips * columns));

        QList<int> grid(columns, 0);
        int known = 0, unknown = 0;
        for (int c = 0; c < columns; ++c) {
            if (widths[c].unit == Length::Unit::None) {
                ++unknown;
                continue;
            }
            grid[c] = std::max(resolve(widths[c], whole), kMinColumnTwips);
            known += grid[c];
        }
        if (unknown > 0) {
            const int share = std::max((whole - known) / unknown, kMinColumnTwips);
            for (int c = 0; c < columns; ++c)
                if (widths[c].unit == Length::Unit::None)
                    grid[c] = share;
        }
        // A narrow column (a question number, an option label) widens to its longest word; the
        // columns with room to spare give it up.
        QList<int> least(columns, kMinColumnTwips);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                if (cell.row() != r || cell.column() != c || cell.columnSpan() != 1)
                    continue;
                const int word = longestWord(cell);
                if (word > 0)
                    least[c] = std::max(least[c], std::min(word * kCharacterTwips + kCellFrameTwips, whole / 2));
            }
        int deficit = 0, spare = 0;
        for (int c = 0; c < columns; ++c) {
            if (grid[c] < least[c]) {
                deficit += least[c] - grid[c];
                grid[c] = least[c];
            } else {
                spare += grid[c] - least[c];
            }
        }
        if (deficit > 0 && spare > 0) {
            const int taken = std::min(deficit, spare);
            for (int c = 0; c < columns; ++c)
                if (grid[c] > least[c])
                    grid[c] -= int(qint64(grid[c] - least[c]) * taken / spare);
        }
        int total = 0;
        for (int w : grid)
            total += w;
        // Wider than the room it stands in: shrink every column alike.
        if (total > availableTwips && availableTwips > 0) {
            for (int& w : grid)
                w = std::max(int(qint64(w) * availableTwips / total), kMinColumnTwips);
        }

        auto result = std::make_shared<DocxTable>();
        result->gridTwips = grid;
        if (tf.border() > 0)
            result->borderEighths = std::clamp(int(std::lround(tf.border() * 6)), 2, 96);
        if (tf.hasProperty(QTextFormat::BlockAlignment))
            result->align = alignOf(tf.alignment());
        for (int r = 0; r < rows; ++r) {
            QList<DocxCell> row;
            for (int c = 0; c < columns;) {
                const QTextTableCell cell = t->cellAt(r, c);
                const int span = std::max(1, cell.columnSpan());
                if (cell.column() != c) {
                    ++c;
                    continue;
                }
                DocxCell out;
                out.gridSpan = span;
                const QTextCharFormat::VerticalAlignment va = cell.format().verticalAlignment();
                if (va == QTextCharFormat::AlignMiddle)
                    out.vAlign = DocxCell::VAlign::Center;
                else if (va == QTextCharFormat::AlignBottom)
                    out.vAlign = DocxCell::VAlign::Bottom;
                if (cell.row() != r) {
                    out.vMerge = DocxCell::VMerge::Continue;
                } else {
                    if (cell.rowSpan() > 1)
                        out.vMerge = DocxCell::VMerge::Restart;
                    int cellWidth = 0;
                    for (int k = c; k < c + span && k < columns; ++k)
                        cellWidth += grid.at(k);
                    frame(cell.begin(), std::max(cellWidth - 60, kMinColumnTwips), out.blocks);
                }
                row.append(out);
                c += span;
            }
            result->rows.append(row);
        }
        out.append({ {}, result });
    }

    platform::DocxDocument& m_document;
    QHash<QString, int> m_pictures;
};

// Layout, should anything ask for it, reads pictures only as a shown text may.
class FragmentDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl& name) override { return richcontent::loadTextResource(type, name); }
};

} // namespace

void HtmlToDocx::append(const QString& html, platform::DocxDocument& document)
{
    FragmentDocument text;
    richcontent::HtmlReader().load(&text, html);
    Converter(document).frame(text.rootFrame()->begin(), document.section.textWidth(), document.body);
}

} // namespace papers
