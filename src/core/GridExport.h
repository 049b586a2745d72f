#pragma once

#include <QString>
#include <QStringList>

class FlexGrid;

namespace modMainModule {

// The folder that receives exported workbooks; empty = a "Quizloom" folder in the system's
// temporary folder. The user saves the opened workbook wherever he likes.
inline QString ExportWorkbookFolder;

// Copies a list grid into a new workbook (AppTitle, the window's title, the headings, two empty
// rows, then the grid with the header row first) and opens it with the desktop's program. When
// no workbook can be written or opened it writes a tab-separated "QS<DDMMYY_HHMMSS>.txt" into the
// program folder instead. Answers the path of the file written ("" when none).
// The sheet name and the list title are replaced by ActiveFormTitle, as every list expects.
QString FlexGrid_To_Excel(FlexGrid* grid, int rowCount, int colCount, int notUsed, const QString& sheetName,
    const QString& notUsed1, const QString& notUsed2, const QString& notUsed3, const QString& notUsed4, int firstColumn,
    const QString& listTitle, const QStringList& headings = {});

} // namespace modMainModule
