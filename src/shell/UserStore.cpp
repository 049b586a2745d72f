/*
 * Reads and writes program users and their subject rights through one borrowed connection, binding
 * every value and checking any column text that must be spliced into SQL. Writes that touch both a
 * user's row and its subject rows run inside a db::Transaction and commit only after both steps.
 * replaceSubjects is the shared step and relies on its callers' transaction. The built-in
 * administrator is matched by isBuiltInAdmin and guarded before any write.
 */
#include "shell/UserStore.h"

#include "core/UserRights.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QRegularExpression>

namespace {

// Column lists and sort columns are the program's own texts; anything else never reaches the SQL.
void checkColumns(const QString& text)
{
    // Allows only letters, digits, underscore, space, comma and dot. An empty text passes, so a
    // blank sort column is accepted and then left out.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_ ,.]*$"));
    if (!plain.match(text).hasMatch())
        throw platform::Error(5, QStringLiteral("Invalid procedure call or argument"));
}

} // namespace

UserStore::UserStore(db::Connection& connection)
    : m_conn(connection)
{
}

bool UserStore::isBuiltInAdmin(const QString& userId)
{
    // Upper-cased before comparing, so "Admin" and "aDMIN" both count.
    return userId.toUpper() == QLatin1String("ADMIN");
}

bool UserStore::exists(const QString& userId) const
{
    // Counts rows under the FOLDCASE collation instead of fetching one; any count above 0 answers
    // true.
    return m_conn
               .scalar(QStringLiteral("SELECT COUNT(*) FROM Admin_User WHERE UserID = ? COLLATE FOLDCASE"), { userId })
               .toLongLong()
        > 0;
}

void UserStore::replaceSubjects(const QString& userId, const QList<qint64>& subjectIds)
{
    // Deletes, then inserts one row per listed id. An empty list leaves the user with no subject
    // rows, and a repeated id is inserted twice. Runs inside the caller's transaction.
    m_conn.execute(QStringLiteral("DELETE FROM CC_UserSubject WHERE UserID = ?"), { userId });
    for (const qint64 id : subjectIds)
        m_conn.execute(QStringLiteral("INSERT INTO CC_UserSubject (UserID, SubjectID) VALUES (?, ?)"), { userId, id });
}

qint64 UserStore::insertUser(const User& user, const QString& passwordDigest, const QList<qint64>& subjectIds)
{
    db::Transaction tx(m_conn);
    const qint64 written = m_conn.execute(
        QStringLiteral("INSERT INTO Admin_User (UserID, UserName, UserPassword, Role, Reserve_Col3, Reserve_Col4, "
                       "ApprovedStatus) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        { user.userId, user.userName, passwordDigest, user.role, user.canDelete, user.canEdit, user.canApprove });
    // Returning before commit leaves the transaction uncommitted, and the subject rows are never
    // written.
    if (written != 1)
        return 0;
    replaceSubjects(user.userId, subjectIds);
    tx.commit();
    return written;
}

qint64 UserStore::updateUser(const User& user, const QList<qint64>& subjectIds)
{
    // The built-in administrator stays an administrator, whichever window asks.
    if (isBuiltInAdmin(user.userId) && user.role != 1)
        throw platform::Error(5, QStringLiteral("You cannot change role of \"admin\" userid."));
    // The role check above runs before the transaction opens, so a refused update touches nothing.
    db::Transaction tx(m_conn);
    const qint64 changed = m_conn.execute(
        QStringLiteral("UPDATE Admin_User SET UserName = ?, Role = ?, Reserve_Col3 = ?, Reserve_Col4 = ?, "
                       "ApprovedStatus = ? WHERE UserID = ?"),
        { user.userName, user.role, user.canDelete, user.canEdit, user.canApprove, user.userId });
    // Rights rows of a user that is gone would be granted to whoever takes the id later.
    if (changed == 0)
        return 0;
    replaceSubjects(user.userId, subjectIds);
    tx.commit();
    return changed;
}

qint64 UserStore::setPasswordDigest(const QString& userId, const QString& digest)
{
    return m_conn.execute(
        QStringLiteral("UPDATE Admin_User SET UserPassword = ? WHERE UserID = ?"), { digest, userId });
}

qint64 UserStore::setMissingPasswordDigest(const QString& userId, const QString& digest)
{
    // A stored value of only spaces counts as missing, because it is trimmed before the
    // comparison. A user with a real password is left alone, and 0 is answered.
    return m_conn.execute(QStringLiteral("UPDATE ADMIN_USER SET UserPassword = ? WHERE UserID = ? COLLATE FOLDCASE "
                                         "AND (UserPassword IS NULL OR TRIM(UserPassword) = '')"),
        { digest, userId });
}

qint64 UserStore::deleteUser(const QString& userId)
{
    if (isBuiltInAdmin(userId))
        throw platform::Error(5, QStringLiteral("You cannot delete \"admin\" userid."));
    db::Transaction tx(m_conn);
    // Subject rows go first. When no user row matches, 0 is answered and the transaction still
    // commits.
    m_conn.execute(QStringLiteral("DELETE FROM CC_UserSubject WHERE UserID = ?"), { userId });
    const qint64 deleted = m_conn.execute(QStringLiteral("DELETE FROM Admin_User WHERE UserID = ?"), { userId });
    tx.commit();
    return deleted;
}

std::optional<UserStore::User> UserStore::user(const QString& userId) const
{
    db::Recordset rs;
    rs.open(m_conn, QStringLiteral("SELECT * FROM Admin_User WHERE UserID = ?"), { userId });
    // Only the first matching row is read; eof right after opening means there is no such user.
    if (rs.eof())
        return std::nullopt;
    User u;
    u.userId = rs.text(QStringLiteral("UserID"));
    u.userName = rs.text(QStringLiteral("UserName"));
    u.role = UserRights::toInteger(rs.field(QStringLiteral("Role")));
    u.canDelete = UserRights::toInteger(rs.field(QStringLiteral("Reserve_Col3")));
    u.canEdit = UserRights::toInteger(rs.field(QStringLiteral("Reserve_Col4")));
    u.canApprove = UserRights::toInteger(rs.field(QStringLiteral("ApprovedStatus")));
    return u;
}

QList<qint64> UserStore::subjectIds(const QString& userId) const
{
    db::Recordset rs;
    rs.open(m_conn, QStringLiteral("SELECT SubjectID FROM CC_UserSubject WHERE UserID = ?"), { userId });
    QList<qint64> ids;
    for (; !rs.eof(); rs.moveNext())
        ids.append(rs.field(0).toLongLong());
    return ids;
}

QList<UserStore::SubjectEntry> UserStore::availableSubjects() const
{
    db::Recordset rs;
    // Inner joins keep only subjects whose class and board both exist. A subject S under board B
    // and class C reads "B/C/S".
    rs.open(m_conn,
        QStringLiteral("SELECT CC_Board.BoardID, CC_Class.ClassID, CC_Subject.SubjectID, CC_Board.BoardName, "
                       "CC_Class.ClassName, CC_Subject.SubjectName"
                       " FROM (CC_Board INNER JOIN CC_Class ON CC_Board.BoardID = CC_Class.BoardID)"
                       " INNER JOIN CC_Subject ON CC_Class.ClassID = CC_Subject.ClassID"));
    QList<SubjectEntry> list;
    for (; !rs.eof(); rs.moveNext()) {
        SubjectEntry e;
        e.text = rs.text(QStringLiteral("BoardName")) + QLatin1Char('/') + rs.text(QStringLiteral("ClassName"))
            + QLatin1Char('/') + rs.text(QStringLiteral("SubjectName"));
        e.subjectId = rs.field(QStringLiteral("SubjectID")).toLongLong();
        list.append(e);
    }
    return list;
}

void UserStore::openUserList(db::Recordset& rs, const QString& columns, const QString& idFilter,
    const QString& nameFilter, const QString& sortColumn) const
{
    checkColumns(columns);
    checkColumns(sortColumn);
    QStringList conditions;
    QVariantList params;
    // Each non-blank filter adds one LIKE with the escape clause and a contains pattern. The two
    // are joined with OR, so a user matching either filter is listed.
    if (!nameFilter.trimmed().isEmpty()) {
        conditions << QStringLiteral("UserName LIKE ?") + QLatin1String(db::kLikeEscape);
        params << db::likeContains(nameFilter);
    }
    if (!idFilter.trimmed().isEmpty()) {
        conditions << QStringLiteral("UserID LIKE ?") + QLatin1String(db::kLikeEscape);
        params << db::likeContains(idFilter);
    }
    // Columns are spliced in as text, which is why checkColumns runs first. With nameFilter "an",
    // no id filter and sort column UserName, the SQL is SELECT columns FROM Admin_User WHERE
    // UserName LIKE ? plus the escape clause, then ORDER BY UserName, UserID.
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Admin_User");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" OR "));
    // The user id ends the order, so users of one name keep their order from page to page.
    if (!sortColumn.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + sortColumn + QStringLiteral(", UserID");
    rs.open(m_conn, sql, params);
}
