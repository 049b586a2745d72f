/*
 * Loads the first table of a Word document through the DocxReader and keeps a plain-text copy of
 * every cell, so the many later text() calls are plain index reads. cell() and text() count rows
 * and columns from 1 and give nullptr or a shared empty string outside the table, so callers need
 * no bounds checks. textOf turns a cell's paragraphs, runs and inner tables into one string.
 * Nothing is meaningful until open() has returned true.
 */
#include "import/WordQuestionTable.h"

#include "platform/DocxReader.h"

bool WordQuestionTable::open(const QString& path)
{
    // Every member is reset first, so a second or failing open leaves no text of an earlier
    // document; after a failure m_texts stays empty and text() gives "" for every cell.
    m_error.clear();
    m_document = {};
    m_table = {};
    m_texts.clear();
    platform::DocxReader reader;
    if (!reader.readFirstTable(path, m_document, m_table)) {
        m_error = reader.errorString();
        return false;
    }
    if (m_table.rows.isEmpty()) {
        m_error = QStringLiteral("'%1' holds no table of questions.").arg(path);
        return false;
    }
    // The checks and the storage read the texts many times over: each is made once.
    m_texts.reserve(m_table.rows.size());
    // m_texts mirrors m_table.rows row for row, each list as long as its row, so text() and cell()
    // agree on which cells exist.
    for (const auto& row : std::as_const(m_table.rows)) {
        QStringList texts;
        texts.reserve(row.size());
        for (const platform::DocxCell& c : row)
            texts << textOf(c);
        m_texts << texts;
    }
    return true;
}

int WordQuestionTable::columnCount() const
{
    // One grid entry per column is preferred; without a grid the widest row counts, e.g. rows of
    // 16 and 17 cells give 17.
    if (!m_table.gridTwips.isEmpty())
        return int(m_table.gridTwips.size());
    qsizetype widest = 0;
    for (const auto& row : m_table.rows)
        widest = qMax(widest, row.size());
    return int(widest);
}

const platform::DocxCell* WordQuestionTable::cell(int row, int column) const
{
    if (row < 1 || row > m_table.rows.size())
        return nullptr;
    const auto& cells = m_table.rows.at(row - 1);
    if (column < 1 || column > cells.size())
        return nullptr;
    return &cells.at(column - 1);
}

const QString& WordQuestionTable::text(int row, int column) const
{
    // The static empty string lets a missing cell be returned by reference too; a reference to a
    // kept text stays valid only until the next open().
    static const QString none;
    if (row < 1 || row > m_texts.size())
        return none;
    const QStringList& texts = m_texts.at(row - 1);
    return column < 1 || column > texts.size() ? none : texts.at(column - 1);
}

QString WordQuestionTable::textOf(const platform::DocxCell& cell)
{
    QString out;
    for (qsizetype b = 0; b < cell.blocks.size(); ++b) {
        // CR separates blocks and never ends the last one, so paragraphs "a" and "b" give "a\rb".
        if (b > 0)
            out += QLatin1Char('\r');
        // A table in the cell: the text of its cells, each ended by CR as a paragraph is.
        if (const auto& table = cell.blocks.at(b).table) {
            // The recursion flattens tables nested at any depth; here a CR follows every inner
            // cell, the last one included: inner cells "x" and "y" give "x\ry\r".
            for (const auto& row : table->rows)
                for (const platform::DocxCell& inner : row)
                    out += textOf(inner) + QLatin1Char('\r');
            continue;
        }
        for (const platform::DocxRun& run : cell.blocks.at(b).paragraph.runs) {
            switch (run.kind) {
            case platform::DocxRun::Kind::Text:
                out += run.text;
                break;
            case platform::DocxRun::Kind::LineBreak:
            case platform::DocxRun::Kind::PageBreak:
                out += QLatin1Char('\v');
                break;
            case platform::DocxRun::Kind::Tab:
                out += QLatin1Char('\t');
                break;
            case platform::DocxRun::Kind::Picture:
                out += QChar::ObjectReplacementCharacter;
                break;
            // A page-number field adds nothing to the text.
            case platform::DocxRun::Kind::PageNumber:
                break;
            }
        }
    }
    return out;
}
