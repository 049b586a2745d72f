/*
 * Builds the SQL for the board, class and subject lists and reads them through read, which binds
 * the parameters, steps the statement and trims each name. A subject limit either adds nothing
 * (every) or adds a membership test through limitCondition. A limit with no ids returns an empty
 * list before any query runs. Parameters are appended in the order their placeholders appear in
 * the statement.
 */
#include "forms/CourseQueries.h"

#include "core/IdList.h"
#include "platform/Database.h"

#include <algorithm>

namespace coursequeries {

namespace {

// " AND <column> is one of the limit's ids", or nothing for every subject. The ids are bound as one
// text, ",1,2,", so that no limit is too long for the statement (the subject tables are small).
QString limitCondition(const QString& column, const SubjectLimit& limit, QVariantList& params)
{
    if (limit.every)
        return {};
    params << QStringLiteral(",%1,").arg(core::joinIds(limit.ids));
    // The column is wrapped in commas and searched for in the bound text. For ",1,2," subject 2
    // seeks ",2," and is found, while subject 12 seeks ",12," and is not, so one id never matches
    // a part of another.
    return QStringLiteral(" AND instr(?, ',' || %1 || ',') > 0").arg(column);
}

Rows read(db::Connection& connection, const QString& sql, const QVariantList& params, Order order)
{
    Rows rows;
    db::Statement st(connection, sql);
    st.bindAll(params);
    while (st.step())
        rows.append({ st.value(0).toLongLong(), st.value(1).toString().trimmed() });
    // The stable sort keeps the SQL id order among equal names, which puts ties in id order.
    if (order == Order::ByName)
        std::stable_sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0; });
    return rows;
}

bool allowsNone(const SubjectLimit& limit)
{
    // A limit that is not "every" and holds no ids allows nothing at all.
    return !limit.every && limit.ids.isEmpty();
}

} // namespace

Rows boards(db::Connection& connection, const SubjectLimit& limit, Order order)
{
    if (allowsNone(limit))
        return {};
    QVariantList params;
    QString sql = QStringLiteral("SELECT DISTINCT BoardID, BoardName FROM CC_Board");
    // "WHERE 1 = 1" lets the limit's condition, which starts with AND, follow at once.
    if (!limit.every)
        sql += QStringLiteral(" WHERE BoardID IN (SELECT c.BoardID FROM CC_Class c INNER JOIN CC_Subject s"
                              " ON s.ClassID = c.ClassID WHERE 1 = 1")
            + limitCondition(QStringLiteral("s.SubjectID"), limit, params) + QLatin1Char(')');
    return read(connection, sql + QStringLiteral(" ORDER BY BoardID"), params, order);
}

Rows classes(db::Connection& connection, qint64 boardId, const SubjectLimit& limit, Order order)
{
    if (allowsNone(limit))
        return {};
    // The board id is bound first because its placeholder comes before the limit's in the
    // statement.
    QVariantList params { boardId };
    QString sql = QStringLiteral("SELECT DISTINCT ClassID, ClassName FROM CC_Class WHERE BoardID = ?");
    if (!limit.every)
        sql += QStringLiteral(" AND ClassID IN (SELECT ClassID FROM CC_Subject WHERE 1 = 1")
            + limitCondition(QStringLiteral("SubjectID"), limit, params) + QLatin1Char(')');
    return read(connection, sql + QStringLiteral(" ORDER BY ClassID"), params, order);
}

Rows subjects(db::Connection& connection, qint64 classId, const SubjectLimit& limit, Order order)
{
    if (allowsNone(limit))
        return {};
    QVariantList params { classId };
    const QString sql = QStringLiteral("SELECT DISTINCT SubjectID, SubjectName FROM CC_Subject WHERE ClassID = ?")
        + limitCondition(QStringLiteral("SubjectID"), limit, params) + QStringLiteral(" ORDER BY SubjectID");
    return read(connection, sql, params, order);
}

} // namespace coursequeries
