/*
 * Copies a list grid into a workbook and asks the desktop to open it. If the workbook cannot be
 * written, or nothing on the desktop opens it, the workbook is deleted and a tab-separated text
 * copy goes into the program folder instead. FlexGrid_To_Excel first refuses an empty grid.
 * writeWorkbook then takes its file name from workbookPath (the export folder, ActiveFormTitle and
 * a time stamp) and lays out titles, headings and grid rows. Any exception is reported under
 * kLocation, and the answer is then "".
 */
#include "core/GridExport.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitCursor.h"
#include "platform/XlsxWriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace modMainModule {

namespace {

const QString kLocation = QStringLiteral("modMainModule - FlexGrid_To_Excel");

QString stamp()
{
    // Day, month, two-digit year, "_", then 24-hour time down to the second; two exports in the
    // same second get the same name.
    return QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy_HHmmss"));
}

// The grid's text, or "" for a cell the grid does not have.
QString cellText(const FlexGrid* grid, int row, int col)
{
    // rowCount and colCount come from the caller and may exceed the grid; such cells read as ""
    // instead of reaching TextMatrix.
    if (row < 0 || col < 0 || row >= grid->Rows() || col >= grid->Cols())
        return {};
    return grid->TextMatrix(row, col);
}

bool gridIsEmpty(const FlexGrid* grid, int rowCount, int colCount)
{
    // Only row 1, from column 1 on, is looked at: when that row is blank, the grid counts as empty
    // whatever later rows hold, and column 0 never counts.
    if (rowCount <= 1 || grid->Rows() <= 1)
        return true;
    for (int c = 1; c < colCount; ++c)
        if (!cellText(grid, 1, c).isEmpty())
            return false;
    return true;
}

QString workbookPath()
{
    QString folder = ExportWorkbookFolder;
    // The folder is created with any missing parents on every call.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/Quizloom");
    QDir().mkpath(folder);
    QString name = ActiveFormTitle.trimmed();
    // Any character other than a word character, space, "-", "(" or ")" becomes "_": "Questions:
    // Maths/Set 1" gives "Questions_ Maths_Set 1".
    name.replace(QRegularExpression(QStringLiteral("[^\\w \\-()]")), QStringLiteral("_"));
    // Replacement never empties a name, so "List" is used only for a blank title.
    if (name.isEmpty())
        name = QStringLiteral("List");
    return folder + QLatin1Char('/') + name + QLatin1Char('_') + stamp() + QStringLiteral(".xlsx");
}

// Answers the workbook's path, or "" when it could not be written.
QString writeWorkbook(const FlexGrid* grid, int rowCount, int colCount, int firstColumn, const QStringList& headings)
{
    // firstColumn counts from 1: 2 gives col0 1 and skips grid column 0, while 0 and 1 both give
    // 0.
    const int col0 = std::max(0, firstColumn - 1); // the heading column and the first grid column copied
    const QString path = workbookPath();
    platform::XlsxWriter book(path);
    // A name the format refuses leaves the default one.
    book.addSheet(ActiveFormTitle);

    const platform::XlsxFont bold { QStringLiteral("Times New Roman"), 10, true };
    book.writeText(0, col0, AppTitle, &bold);
    book.writeText(2, col0, ActiveFormTitle);
    // Layout: AppTitle in row 0, row 1 blank, the title in row 2, and the non-empty headings from
    // row 3; e.g. two headings take rows 3 and 4, leave rows 5 and 6 blank, and put the grid's
    // header in row 7.
    int row = 3;
    for (const QString& heading : headings) {
        if (!heading.isEmpty())
            book.writeText(row++, col0, heading);
    }
    const int gridRow = row + 2;
    book.setRowFont(0, bold);
    book.setRowFont(gridRow, bold);

    for (int r = 0; r < rowCount; ++r) {
        for (int c = col0; c < colCount; ++c)
            book.writeText(gridRow + r, c, QStringLiteral(" ") + cellText(grid, r, c), r == 0 ? &bold : nullptr);
    }
    // The path is answered only when close succeeds, which is what sends FlexGrid_To_Excel to the
    // text copy.
    return book.close() ? path : QString();
}

QString writeTextCopy(const FlexGrid* grid, int rowCount, int colCount, int firstColumn)
{
    ShowAlert(QString(), -1, QStringLiteral("You need Microsoft Excel to use this function"), 48,
        QStringLiteral("Export data to Excel"));
    // Written into the program folder, opened with Truncate: a second copy in the same second
    // replaces the first.
    const QString path = platform::programPath(QStringLiteral("QS") + stamp() + QStringLiteral(".txt"));
    QByteArray out;
    for (int r = 0; r < rowCount; ++r) {
        // Each cell, the last included, is followed by a tab, and each row ends with CR LF, as
        // UTF-8. Unlike the workbook, cells get no leading space.
        for (int c = std::max(0, firstColumn - 1); c < colCount; ++c)
            out += cellText(grid, r, c).toUtf8() + '\t';
        out += "\r\n";
    }
    QFile file(path);
    // A failed open or a short write raises an error that FlexGrid_To_Excel reports, answering "".
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size())
        throw platform::Error(75, QStringLiteral("Path/File access error: %1").arg(path));
    file.close();
    ShowAlert(QString(), -1,
        QStringLiteral("Your data has been stored in TAB seperated textfile ") + QLatin1Char('\n')
            + QDir::toNativeSeparators(path),
        64, ActiveFormTitle);
    return path;
}

} // namespace

QString FlexGrid_To_Excel(FlexGrid* grid, int rowCount, int colCount, int /*notUsed*/, const QString& /*sheetName*/,
    const QString& /*notUsed1*/, const QString& /*notUsed2*/, const QString& /*notUsed3*/, const QString& /*notUsed4*/,
    int firstColumn, const QString& /*listTitle*/, const QStringList& headings)
{
    // Held for the whole call, so the cursor comes back on every return and on an exception.
    platform::WaitCursor wait;
    try {
        QCoreApplication::processEvents();
        if (!grid || gridIsEmpty(grid, rowCount, colCount)) {
            ShowAlert(QString(), -1, QStringLiteral("Grid is empty, unable to transfer in excel"), 5, ActiveFormTitle);
            return {};
        }
        const QString workbook = writeWorkbook(grid, rowCount, colCount, firstColumn, headings);
        if (!workbook.isEmpty()) {
            // In test mode no program is launched and the workbook is answered as written; it is
            // removed only when openUrl fails.
            if (platform::isTestMode() || QDesktopServices::openUrl(QUrl::fromLocalFile(workbook)))
                return workbook;
            // Nothing on this desktop opens a workbook: the text copy is the user's way out.
            QFile::remove(workbook);
        }
        // Reached both when no workbook was written and when a written one could not be opened.
        return writeTextCopy(grid, rowCount, colCount, firstColumn);
    } catch (const std::exception& e) {
        ReportError(kLocation, e);
        return {};
    }
}

} // namespace modMainModule
