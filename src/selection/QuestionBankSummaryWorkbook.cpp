/*
 * Writes a one-sheet question bank summary workbook: a merged title, an optional user name row, an
 * optional from/to date row, a header row, one numbered row per data row and a final total of the
 * question-count column. dateRowNumber and headerRow derive the layout rows from whether a user id
 * and dates are present. write uses them in 1-based sheet numbering and converts to the writer's
 * 0-based coordinates. Each written text is noted in a ColumnFit, whose widths are applied just
 * before closing; a failed write does not stop later ones and is reported once, at the end,
 * through error.
 */
#include "selection/QuestionBankSummaryWorkbook.h"

#include "platform/XlsxWriter.h"

#include <QLocale>
#include <QMap>
#include <algorithm>
#include <utility>

using platform::XlsxStyle;

namespace {

// Colour 48 of the spreadsheet's standard palette.
const QColor kGrey(0x96, 0x96, 0x96);

// Bold 10-point Arial, with the grey fill for labels and headings.
XlsxStyle bold10(bool grey)
{
    XlsxStyle s;
    s.font = { QStringLiteral("Arial"), 10, true };
    if (grey)
        s.fill = kGrey;
    return s;
}

bool isNumber(const QString& text, double& value)
{
    // Only text that converts whole to a double counts, so "12" is written as a number and "12a"
    // stays text.
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && !text.isEmpty();
}

// The widths of fitted columns, as the spreadsheet's own fit would give them: the longest text
// written in the column, in characters of the default font, with a little room.
class ColumnFit
{
public:
    void note(int col, const QString& text, bool bold)
    {
        // Example: "Sr. No." in bold needs 7 × 1.1 + 1.5 = 9.2 characters.
        const double chars = text.size() * (bold ? 1.1 : 1.0) + 1.5;
        m_width[col] = std::max(m_width.value(col, 0.0), chars);
    }
    void fit(int col) { m_fitted[col] = true; }
    void fixed(int col, double width)
    {
        // A fixed width takes the column out of the fitted set; a later fit() puts it back, and
        // because apply writes fitted widths after fixed ones the fitted width then wins.
        m_fixed[col] = width;
        m_fitted.remove(col);
    }
    void apply(platform::XlsxWriter& book) const
    {
        for (auto it = m_fixed.cbegin(); it != m_fixed.cend(); ++it)
            book.setColumnWidth(it.key(), it.value());
        for (auto it = m_fitted.cbegin(); it != m_fitted.cend(); ++it)
            book.setColumnWidth(it.key(), std::max(8.43, m_width.value(it.key(), 0.0)));
    }

private:
    QMap<int, double> m_width;
    QMap<int, double> m_fixed;
    QMap<int, bool> m_fitted;
};

} // namespace

int QuestionBankSummaryWorkbook::dateRowNumber(const QuestionBankSummarySheet& sheet)
{
    // 0 means no date row; the date row is row 4 when a user-name row (row 2) is written, else row
    // 3.
    if (!sheet.dateRow)
        return 0;
    return sheet.userId.isEmpty() ? 3 : 4;
}

int QuestionBankSummaryWorkbook::headerRow(const QuestionBankSummarySheet& sheet)
{
    // Example: with a user and dates the header is row 6 (3 + 1 + 2), leaving row 5 blank after
    // the date row at 4; with neither it is row 3.
    return 3 + (sheet.userId.isEmpty() ? 0 : 1) + (sheet.dateRow ? 2 : 0);
}

bool QuestionBankSummaryWorkbook::write(const QString& path, const QuestionBankSummarySheet& sheet, QString* error)
{
    platform::XlsxWriter book(path);
    book.addSheet();
    ColumnFit widths;
    bool ok = true;
    // Sheet rows and columns from 1 here, as the layout names them; the writer counts from 0.
    auto text = [&](int row, int col, const QString& value, const XlsxStyle& style, bool fit) {
        // The write is evaluated before && ok so that later cells are still written after a
        // failure.
        ok = book.writeText(row - 1, col - 1, value, style) && ok;
        widths.note(col - 1, value, style.font.bold);
        if (fit)
            widths.fit(col - 1);
    };
    auto cell = [&](int row, int col, const QString& value, const XlsxStyle& style) {
        double number = 0;
        if (isNumber(value, number))
            ok = book.writeNumber(row - 1, col - 1, number, &style) && ok;
        else
            ok = book.writeText(row - 1, col - 1, value, style) && ok;
        widths.note(col - 1, value, style.font.bold);
        widths.fit(col - 1);
    };

    XlsxStyle title;
    title.font = { QStringLiteral("Arial"), 20, true };
    // The title goes on the first sheet row, given in the writer's 0-based coordinates.
    ok = book.mergeRange(0, 1, 0, 7, QStringLiteral("Question Bank Summary"), title) && ok;

    if (!sheet.userId.isEmpty()) {
        text(2, 1, QStringLiteral("User Name :"), bold10(true), true);
        text(2, 2, sheet.userId, bold10(false), true);
    }
    if (const int r = dateRowNumber(sheet)) {
        text(r, 1, QStringLiteral("From Date :"), bold10(true), true);
        text(r, 4, QStringLiteral("To Date :"), bold10(true), true);
        if (!sheet.userId.isEmpty()) {
            // With a user the dates are written as text in the C locale, so month names do not
            // follow the system language.
            const QLocale c = QLocale::c();
            text(r, 2, c.toString(sheet.from, QStringLiteral("dd/MMM/yyyy")), bold10(false), true);
            text(r, 5, c.toString(sheet.to, QStringLiteral("dd/MMM/yyyy")), bold10(false), true);
        } else {
            // Date values, shown in the short date form.
            XlsxStyle date = bold10(false);
            date.numberFormat = QStringLiteral("dd/mm/yyyy");
            // Dates are written as serial day numbers counted from this epoch, so the day after it
            // is 1; each date column's width is noted as a bold ten-character date.
            const QDate epoch(1899, 12, 30);
            for (const auto& [col, day] : { std::pair { 2, sheet.from }, std::pair { 5, sheet.to } }) {
                ok = book.writeNumber(r - 1, col - 1, double(epoch.daysTo(day)), &date) && ok;
                widths.note(col - 1, QStringLiteral("00/00/0000"), true);
                widths.fit(col - 1);
            }
        }
    }

    const int h = headerRow(sheet);
    // The serial-number column gets a fixed width, and its "Sr. No." heading is noted but not
    // fitted.
    widths.fixed(0, 13);
    text(h, 1, QStringLiteral("Sr. No."), bold10(true), false);
    // Heading k goes to column 2 + k, right of the serial column; empty headings leave their cell
    // blank.
    for (int k = 0; k < sheet.headings.size(); ++k)
        if (!sheet.headings.at(k).isEmpty())
            text(h, 2 + k, sheet.headings.at(k), bold10(true), true);

    // Without a "QuestionCount" heading the first data column is totalled.
    const int countIndex = std::max(0, int(sheet.headings.indexOf(QStringLiteral("QuestionCount"))));
    double total = 0;
    int r = h + 1;
    const XlsxStyle plain;
    for (int i = 0; i < sheet.rows.size(); ++i, ++r) {
        // Serial numbers are written unstyled and not noted in the widths.
        ok = book.writeNumber(r - 1, 0, i + 1) && ok;
        const QStringList& row = sheet.rows.at(i);
        for (int k = 0; k < row.size(); ++k)
            cell(r, 2 + k, row.at(k).trimmed(), plain);
        // A missing or non-numeric count cell adds 0.
        total += row.value(countIndex).toDouble();
    }
    XlsxStyle grey;
    grey.fill = kGrey;
    // Example: headings "Subject", "QuestionCount" put the total in column 3 and its label in
    // column 2, on the row after the last data row.
    const int countCol = 2 + countIndex;
    text(r, countCol - 1, QStringLiteral("Total Question Count :"), grey, true);
    ok = book.writeNumber(r - 1, countCol - 1, total, &grey) && ok;

    widths.apply(book);
    // close runs even when earlier writes failed, and the writer's own message is preferred over
    // the generic one.
    if (!book.close() || !ok) {
        if (error)
            *error = book.errorString().isEmpty() ? QStringLiteral("The workbook '%1' cannot be written.").arg(path)
                                                  : book.errorString();
        return false;
    }
    return true;
}
