#pragma once

// The lists of the workbook import window that are not the common course lists.

#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Connection;
}

namespace ExcelImportQueries {

// Every board once, as id and trimmed name, in the order of their ids.
QList<QPair<qint64, QString>> Boards(db::Connection& connection);

} // namespace ExcelImportQueries
