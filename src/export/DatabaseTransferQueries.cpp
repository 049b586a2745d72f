#include "export/DatabaseTransferQueries.h"

#include "core/IdList.h"
#include "platform/Database.h"

#include <QSet>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace DatabaseTransferQueries {

namespace {

Rows readRows(db::Connection& connection, const QString& sql, qint64 parentId)
{
    Rows rows;
    db::Statement st(connection, sql);
    if (parentId >= 0)
        st.bind(1, parentId);
    while (st.step())
        rows << qMakePair(st.value(0).toLongLong(), st.value(1).toString().trimmed());
    return rows;
}

std::optional<QSet<qint64>> allowedSet(const QString& allowedSubjectIds)
{
    if (allowedSubjectIds.trimmed().isEmpty())
        return std::nullopt; // every subject
    const auto ids = core::parseIdsStrict(allowedSubjectIds);
    QSet<qint64> set;
    if (ids)
        for (qint64 id : *ids)
            set.insert(id);
    return set;
}

} // namespace

Rows Boards(db::Connection& connection)
{
    return readRows(
        connection, QStringLiteral("SELECT DISTINCT BoardID, BoardName FROM CC_Board ORDER BY BoardID"), -1);
}

Rows Classes(db::Connection& connection, qint64 boardId)
{
    return readRows(connection,
        QStringLiteral("SELECT DISTINCT ClassID, ClassName FROM CC_Class WHERE BoardID = ? ORDER BY ClassID"), boardId);
}

Rows Subjects(db::Connection& connection, qint64 classId)
{
    return readRows(connection,
        QStringLiteral("SELECT DISTINCT SubjectID, SubjectName FROM CC_Subject WHERE ClassID = ? ORDER BY SubjectID"),
        classId);
}

Rows AllowedClasses(db::Connection& connection, qint64 boardId, const QString& allowedSubjectIds)
{
    Rows classes = Classes(connection, boardId);
    const auto allowed = allowedSet(allowedSubjectIds);
    if (!allowed)
        return classes;
    Rows kept;
    for (const auto& row : classes) {
        const Rows subjects = AllowedSubjects(connection, row.first, allowedSubjectIds);
        if (!subjects.isEmpty())
            kept << row;
    }
    return kept;
}

Rows AllowedSubjects(db::Connection& connection, qint64 classId, const QString& allowedSubjectIds)
{
    Rows subjects = Subjects(connection, classId);
    const auto allowed = allowedSet(allowedSubjectIds);
    if (!allowed)
        return subjects;
    Rows kept;
    for (const auto& row : subjects)
        if (allowed->contains(row.first))
            kept << row;
    return kept;
}

Rows SortedByName(Rows rows)
{
    std::stable_sort(rows.begin(), rows.end(),
        [](const auto& a, const auto& b) { return QString::compare(a.second, b.second, Qt::CaseInsensitive) < 0; });
    return rows;
}

bool SameFile(const QString& a, const QString& b)
{
    std::error_code ec;
    const bool same = std::filesystem::equivalent(
        std::filesystem::path(a.toStdString()), std::filesystem::path(b.toStdString()), ec);
    return !ec && same;
}

} // namespace DatabaseTransferQueries
