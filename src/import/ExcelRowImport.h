#pragma once

// Writing the rows of a workbook's question sheet: each row one question of the chosen type, with
// its answers, operator row and, for comprehension questions, its passage. The sheet's check runs
// first, so a sheet that fails it writes nothing. Each question is stored whole or not at all
// (ImportQuestionStore); a failure stops the run with a message naming the row, and the questions
// stored before it stay.

#include "import/ExcelQuestionSheet.h"

#include <QString>

namespace db {
class Connection;
}

namespace ExcelRowImport {

// 1 when every row was written, 0 when the check failed or the writing stopped.
int ImportStandardFormat(const ExcelImportChoices& choices);
int ImportCustomFormat(const ExcelImportChoices& choices);

// The next id of a column: the largest value plus 1, 1 for an empty table. The column and table
// are names of the schema; anything else is refused. Errors go to the caller.
qint64 GetDestinationNextID(db::Connection& connection, const QString& column, const QString& table);

} // namespace ExcelRowImport
