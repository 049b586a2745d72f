/*
 * Writes an .xlsx workbook through the libxlsxwriter C library. The constructor creates the
 * workbook in memory, and addSheet makes a worksheet current. Each later write or layout call goes
 * to that current sheet and answers false while there is no workbook or no sheet. Fonts and styles
 * become library formats through the two format overloads, which cache each distinct look in
 * m_formats under a text key so that repeated looks reuse one format. close, which the destructor
 * also runs, writes the file, drops the workbook, the sheet and the cached formats, and keeps a
 * message in m_error when writing fails.
 */
#include "platform/XlsxWriter.h"

#include <xlsxwriter.h>

namespace platform {

XlsxWriter::XlsxWriter(const QString& path)
    : m_path(path)
{
    // A null result leaves m_book null, and every later call checks for that and answers false.
    m_book = workbook_new(path.toUtf8().constData());
    if (!m_book)
        m_error = QStringLiteral("The workbook '%1' cannot be created.").arg(path);
}

XlsxWriter::~XlsxWriter()
{
    // A second close finds m_book null and returns false without doing anything, so running it
    // here after an explicit close is harmless.
    close();
}

bool XlsxWriter::addSheet(const QString& name)
{
    if (!m_book)
        return false;
    const QByteArray utf8 = name.toUtf8();
    // An empty name is never passed to validation. The check runs before the sheet is added, so a
    // refused name can still fall back to a default one.
    const bool valid = !name.isEmpty() && workbook_validate_sheet_name(m_book, utf8.constData()) == LXW_NO_ERROR;
    // The sheet is added even when the name is refused, under the library's default name
    // (nullptr), so later writes still have a current sheet.
    m_sheet = workbook_add_worksheet(m_book, valid ? utf8.constData() : nullptr);
    return valid && m_sheet;
}

lxw_format* XlsxWriter::format(const XlsxFont& font)
{
    // Fonts with equal name, size and bold share one key and therefore one format, however many
    // cells use them.
    const QString key = QStringLiteral("%1|%2|%3").arg(font.name).arg(font.size).arg(font.bold);
    // The cached pointers belong to the workbook, which is why close clears the cache when it
    // frees the workbook.
    if (lxw_format* f = m_formats.value(key))
        return f;
    lxw_format* f = workbook_add_format(m_book);
    // An empty name leaves the library's default font in place. Size and bold are set every time.
    if (!font.name.isEmpty())
        format_set_font_name(f, font.name.toUtf8().constData());
    format_set_font_size(f, font.size);
    if (font.bold)
        format_set_bold(f);
    m_formats.insert(key, f);
    return f;
}

lxw_format* XlsxWriter::format(const XlsxStyle& style)
{
    // The key adds the fill colour's name (empty when the fill is invalid) and the number format
    // to the font's three parts, so styles that differ only in fill or number format get separate
    // formats.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(style.font.name)
                            .arg(style.font.size)
                            .arg(style.font.bold)
                            .arg(style.fill.isValid() ? style.fill.name() : QString(), style.numberFormat);
    if (lxw_format* f = m_formats.value(key))
        return f;
    lxw_format* f = workbook_add_format(m_book);
    if (!style.font.name.isEmpty())
        format_set_font_name(f, style.font.name.toUtf8().constData());
    format_set_font_size(f, style.font.size);
    if (style.font.bold)
        format_set_bold(f);
    if (style.fill.isValid()) {
        // The solid pattern is what makes the background colour show in the cell.
        format_set_pattern(f, LXW_PATTERN_SOLID);
        // QRgb holds alpha in its top byte, and the mask keeps only red, green and blue: for
        // example, 0xFFFF0000 becomes 0xFF0000.
        format_set_bg_color(f, lxw_color_t(style.fill.rgb() & 0xFFFFFF));
    }
    if (!style.numberFormat.isEmpty())
        format_set_num_format(f, style.numberFormat.toUtf8().constData());
    m_formats.insert(key, f);
    return f;
}

bool XlsxWriter::writeText(int row, int col, const QString& text, const XlsxStyle& style)
{
    if (!m_book || !m_sheet)
        return false;
    // The UTF-8 temporary lives until the end of the full expression, which covers the library
    // call.
    return worksheet_write_string(m_sheet, row, col, text.toUtf8().constData(), format(style)) == LXW_NO_ERROR;
}

bool XlsxWriter::writeNumber(int row, int col, double value, const XlsxStyle* style)
{
    if (!m_book || !m_sheet)
        return false;
    // Without a style the format is null, and the cell takes whatever its row or column gives it.
    return worksheet_write_number(m_sheet, row, col, value, style ? format(*style) : nullptr) == LXW_NO_ERROR;
}

bool XlsxWriter::mergeRange(
    int firstRow, int firstCol, int lastRow, int lastCol, const QString& text, const XlsxStyle& style)
{
    if (!m_book || !m_sheet)
        return false;
    return worksheet_merge_range(
               m_sheet, firstRow, firstCol, lastRow, lastCol, text.toUtf8().constData(), format(style))
        == LXW_NO_ERROR;
}

bool XlsxWriter::setColumnWidth(int col, double width)
{
    if (!m_book || !m_sheet)
        return false;
    // The first and last column are the same, so only one column changes. A null format leaves the
    // column's format unset.
    return worksheet_set_column(m_sheet, col, col, width, nullptr) == LXW_NO_ERROR;
}

bool XlsxWriter::writeText(int row, int col, const QString& text, const XlsxFont* font)
{
    if (!m_book || !m_sheet)
        return false;
    return worksheet_write_string(m_sheet, row, col, text.toUtf8().constData(), font ? format(*font) : nullptr)
        == LXW_NO_ERROR;
}

bool XlsxWriter::setRowFont(int row, const XlsxFont& font)
{
    if (!m_book || !m_sheet)
        return false;
    // LXW_DEF_ROW_HEIGHT keeps the default height while the row gets the font's format.
    return worksheet_set_row(m_sheet, row, LXW_DEF_ROW_HEIGHT, format(font)) == LXW_NO_ERROR;
}

bool XlsxWriter::close()
{
    if (!m_book)
        return false;
    // A workbook to which no sheet was added is given a default one before it is written, so the
    // file always holds at least one sheet.
    if (!m_sheet)
        workbook_add_worksheet(m_book, nullptr);
    // workbook_close writes the file and frees the workbook whatever the result, so the pointers
    // are cleared before the result is looked at.
    const lxw_error rc = workbook_close(m_book);
    m_book = nullptr;
    m_sheet = nullptr;
    // These formats belonged to the freed workbook and cannot be reused by another one.
    m_formats.clear();
    if (rc != LXW_NO_ERROR) {
        m_error = QStringLiteral("The workbook '%1' cannot be written: %2")
                      .arg(m_path, QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    return true;
}

} // namespace platform
