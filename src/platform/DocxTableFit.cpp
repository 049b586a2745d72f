#include "platform/DocxTableFit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <map>

namespace platform {

namespace {

// What the writer puts around a cell's text: its left and right margins and a border line.
constexpr int kCellFrameTwips = 60 + 20;
// Word processors measure a little differently from us (hinting, kerning, a substitute font): a
// word is given this much more than we measure.
constexpr double kMeasureSlack = 1.06;
constexpr int kMinColumnTwips = 120;

class WordMeasure
{
public:
    explicit WordMeasure(const DocxDocument& document)
        : m_document(document)
        , m_device(1, 1, QImage::Format_ARGB32)
    {
        // A device of 1440 dots to the inch: what fonts measure on it is in twips.
        const int perMetre = int(std::lround(kTwipsPerInch / 0.0254));
        m_device.setDotsPerMeterX(perMetre);
        m_device.setDotsPerMeterY(perMetre);
    }

    double width(const DocxRun& run, const QString& text)
    {
        const QString family = run.font.isEmpty() ? m_document.font : run.font;
        const int halfPoints = run.halfPoints > 0 ? run.halfPoints : m_document.halfPoints;
        const QString key = family + QLatin1Char('|') + QString::number(halfPoints) + (run.bold ? u'b' : u'-')
            + (run.italic ? u'i' : u'-');
        auto found = m_metrics.find(key);
        if (found == m_metrics.end()) {
            QFont font(family);
            font.setPointSizeF(halfPoints / 2.0);
            font.setBold(run.bold);
            font.setItalic(run.italic);
            found = m_metrics.emplace(key, QFontMetricsF(font, &m_device)).first;
        }
        // Raised and lowered characters are set smaller.
        const double scale = run.script == DocxRun::Script::Normal ? 1.0 : 0.65;
        return found->second.horizontalAdvance(text) * scale;
    }

private:
    const DocxDocument& m_document;
    QImage m_device;
    std::map<QString, QFontMetricsF> m_metrics;
};

int leastOfTable(const DocxTable& table, const DocxDocument& document)
{
    int total = 0;
    const QList<int> columns = leastColumnTwips(table, document);
    for (int w : columns)
        total += w;
    int grid = 0;
    for (int w : table.gridTwips)
        grid += w;
    return std::max(total, table.layout == DocxTable::Layout::Fixed ? grid : 0);
}

// A cell's longest word, widest picture or table, without its frame.
int least(const DocxCell& cell, const DocxDocument& document, WordMeasure& measure)
{
    double widest = 0;
    for (const DocxBlock& block : cell.blocks) {
        if (block.table) {
            widest = std::max<double>(widest, leastOfTable(*block.table, document));
            continue;
        }
        double word = 0; // a word may change its format half way
        for (const DocxRun& run : block.paragraph.runs) {
            switch (run.kind) {
            case DocxRun::Kind::Text: {
                qsizetype start = 0;
                const QString& text = run.text;
                for (qsizetype i = 0; i <= text.size(); ++i) {
                    const bool end = i == text.size();
                    if (!end && !(text.at(i).isSpace() && text.at(i) != QChar::Nbsp))
                        continue;
                    if (i > start)
                        word += measure.width(run, text.mid(start, i - start));
                    widest = std::max(widest, word);
                    if (!end)
                        word = 0;
                    start = i + 1;
                }
                break;
            }
            case DocxRun::Kind::Picture: {
                qint64 emu = run.widthEmu;
                if (emu <= 0 && run.picture >= 0 && run.picture < document.pictures.size())
                    emu = document.pictures.at(run.picture).widthEmu;
                widest = std::max<double>(widest, double(emu) / kEmuPerTwip);
                word = 0;
                break;
            }
            default:
                word = 0;
                break;
            }
        }
    }
    return int(std::ceil(widest * kMeasureSlack));
}

} // namespace

QList<int> leastColumnTwips(const DocxTable& table, const DocxDocument& document)
{
    WordMeasure measure(document);
    QList<int> out(table.gridTwips.size(), kMinColumnTwips);
    for (const QList<DocxCell>& row : table.rows) {
        int column = 0;
        for (const DocxCell& cell : row) {
            const int span = std::max(1, cell.gridSpan);
            if (span == 1 && column < out.size())
                out[column] = std::max(out[column], least(cell, document, measure) + kCellFrameTwips);
            column += span;
        }
    }
    return out;
}

int fitToWords(DocxTable& table, const DocxDocument& document, int room)
{
    table.layout = DocxTable::Layout::Automatic;
    const QList<int> least = leastColumnTwips(table, document);
    QList<int>& grid = table.gridTwips;
    int deficit = 0, spare = 0, total = 0;
    for (qsizetype c = 0; c < grid.size(); ++c) {
        if (grid.at(c) < least.at(c)) {
            deficit += least.at(c) - grid.at(c);
            grid[c] = least.at(c);
        } else {
            spare += grid.at(c) - least.at(c);
        }
        total += grid.at(c);
    }
    // What the narrow columns gained comes from the others as far as the table must keep to the room.
    const int over = std::min(total - room, spare);
    if (deficit > 0 && over > 0) {
        int taken = 0;
        for (qsizetype c = 0; c < grid.size(); ++c) {
            if (grid.at(c) <= least.at(c))
                continue;
            const int give = int(qint64(grid.at(c) - least.at(c)) * over / spare);
            grid[c] -= give;
            taken += give;
        }
        total -= taken;
    }
    return total;
}

} // namespace platform
