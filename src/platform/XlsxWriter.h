#pragma once

#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace platform {

// The font of written cells.
struct XlsxFont {
    QString name;
    double size = 11;
    bool bold = false;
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

    bool close();
    QString errorString() const { return m_error; }
    const QString& path() const { return m_path; }

private:
    lxw_format* format(const XlsxFont& font);

    QString m_path;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QHash<QString, lxw_format*> m_formats;
    QString m_error;
};

} // namespace platform
