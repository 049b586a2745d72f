#pragma once

// The lists and checks of the database export and import windows, on whichever connection the
// window reads: the database in use, the other file's connection, or the program's local file.
// Rows come back as (id, trimmed name) pairs in id order.

#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Connection;
}

namespace DatabaseTransferQueries {

using Rows = QList<QPair<qint64, QString>>;

Rows Boards(db::Connection& connection);
Rows Classes(db::Connection& connection, qint64 boardId);
Rows Subjects(db::Connection& connection, qint64 classId);

// The same lists limited to the subjects a user may reach: `allowedSubjectIds` empty means every
// subject, otherwise a comma list of subject ids ("0" none). A class shows when it holds at least
// one allowed subject. A list that does not parse allows nothing.
Rows AllowedClasses(db::Connection& connection, qint64 boardId, const QString& allowedSubjectIds);
Rows AllowedSubjects(db::Connection& connection, qint64 classId, const QString& allowedSubjectIds);

// The rows sorted by name (case aside), rows of equal names in their order.
Rows SortedByName(Rows rows);

// True when both paths name the same existing file, however spelt (links, "..", relative parts).
bool SameFile(const QString& a, const QString& b);

} // namespace DatabaseTransferQueries
