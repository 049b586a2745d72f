#include "platform/XlsxWriter.h"

#include <xlsxwriter.h>

namespace platform {

XlsxWriter::XlsxWriter(const QString& path)
    : m_path(path)
{
    m_book = workbook_new(path.toUtf8().constData());
    if (!m_book)
        m_error = QStringLiteral("The workbook '%1' cannot be created.").arg(path);
}

XlsxWriter::~XlsxWriter()
{
    close();
}

bool XlsxWriter::addSheet(const QString& name)
{
    if (!m_book)
        return false;
    const QByteArray utf8 = name.toUtf8();
    const bool valid = !name.isEmpty() && workbook_validate_sheet_name(m_book, utf8.constData()) == LXW_NO_ERROR;
    m_sheet = workbook_add_worksheet(m_book, valid ? utf8.constData() : nullptr);
    return valid && m_sheet;
}

lxw_format* XlsxWriter::format(const XlsxFont& font)
{
    const QString key = QStringLiteral("%1|%2|%3").arg(font.name).arg(font.size).arg(font.bold);
    if (lxw_format* f = m_formats.value(key))
        return f;
    lxw_format* f = workbook_add_format(m_book);
    if (!font.name.isEmpty())
        format_set_font_name(f, font.name.toUtf8().constData());
    format_set_font_size(f, font.size);
    if (font.bold)
        format_set_bold(f);
    m_formats.insert(key, f);
    return f;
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
    return worksheet_set_row(m_sheet, row, LXW_DEF_ROW_HEIGHT, format(font)) == LXW_NO_ERROR;
}

bool XlsxWriter::close()
{
    if (!m_book)
        return false;
    if (!m_sheet)
        workbook_add_worksheet(m_book, nullptr);
    const lxw_error rc = workbook_close(m_book);
    m_book = nullptr;
    m_sheet = nullptr;
    m_formats.clear();
    if (rc != LXW_NO_ERROR) {
        m_error = QStringLiteral("The workbook '%1' cannot be written: %2")
                      .arg(m_path, QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    return true;
}

} // namespace platform
