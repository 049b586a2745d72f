#pragma once

// The one place boards, classes and subjects are listed for a choice of courses: on the connection
// the window reads (the database in use, or another file of the same layout), cut to a subject
// limit, in id or name order. A board or class shows when it holds a subject within the limit.
// Values are bound; database errors go to the caller.

#include "core/UserRights.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace coursequeries {

struct Row
{
    qint64 id = 0;
    QString name; // trimmed
    bool operator==(const Row&) const = default;
};
using Rows = QList<Row>;

// By id; or by name without regard to letter case, rows of equal names by id.
enum class Order { ById, ByName };

Rows boards(db::Connection& connection, const SubjectLimit& limit, Order order = Order::ById);
Rows classes(db::Connection& connection, qint64 boardId, const SubjectLimit& limit, Order order = Order::ById);
Rows subjects(db::Connection& connection, qint64 classId, const SubjectLimit& limit, Order order = Order::ById);

} // namespace coursequeries
