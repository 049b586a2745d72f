#pragma once

#include <QColor>
#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace platform {

// The font of written cells.
struct XlsxFont
{
    QString name;
    double size = 11;
    bool bold = false;
};

// The whole look of a cell: its font, a solid fill (none when invalid) and a number format.
struct XlsxStyle
{
    XlsxFont font;
    QColor fill;
    QString numberFormat; // "" for the general format
};

// Writes an .xlsx workbook. Cells are addressed from 0 (row 0 is sheet row 1, column 0 is A).
// Nothing reaches the disk before close(), which answers whether the file was written.
class XlsxWriter
{
public:
    explicit XlsxWriter(const QString& path);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Adds a sheet and makes it current. A name the format does not allow gives the default
    // name ("Sheet1", ...) and the answer false.
    bool addSheet(const QString& name = {});
    // A text cell of the current sheet, with an optional font.
    bool writeText(int row, int col, const QString& text, const XlsxFont* font = nullptr);
    // The font of every cell of a row that has none of its own.
    bool setRowFont(int row, const XlsxFont& font);

    // Cells with a whole look of their own.
    bool writeText(int row, int col, const QString& text, const XlsxStyle& style);
    bool writeNumber(int row, int col, double value, const XlsxStyle* style = nullptr);
    // Merges a range of the current sheet into one cell showing the text.
    bool mergeRange(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text, const XlsxStyle& style);
    // A column's width in characters of the default font (the format has no automatic fit).
    bool setColumnWidth(int col, double width);

    bool close();
    QString errorString() const { return m_error; }
    const QString& path() const { return m_path; }

private:
    lxw_format* format(const XlsxFont& font);
    lxw_format* format(const XlsxStyle& style);

    QString m_path;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QHash<QString, lxw_format*> m_formats;
    QString m_error;
};

} // namespace platform
