/*
 * Lists each board once as an id and a trimmed name, in id order, read from the connection passed
 * in.
 */
#include "import/ExcelImportQueries.h"

#include "platform/Database.h"

namespace ExcelImportQueries {

QList<QPair<qint64, QString>> Boards(db::Connection& connection)
{
    QList<QPair<qint64, QString>> boards;
    db::Statement st(connection, QStringLiteral("SELECT DISTINCT BoardID, BoardName FROM CC_Board ORDER BY BoardID"));
    while (st.step())
        boards << qMakePair(st.value(0).toLongLong(), st.value(1).toString().trimmed());
    return boards;
}

} // namespace ExcelImportQueries
