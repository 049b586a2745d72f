/*
 * Reads and sets the import lock row of ImportStatusTable, timing its age by a replaceable clock.
 * LockImport takes the row with one conditional update and treats a missing row as unlocked;
 * UnlockImport clears only the status flag.
 */
#include "import/ImportLock.h"

#include "core/TimeStamps.h"
#include "platform/Database.h"

namespace ImportLock {

namespace {

Clock& clock()
{
    // A function-local static, so the clock exists before any caller reads it; it starts empty.
    static Clock c;
    return c;
}

} // namespace

void setClock(Clock c)
{
    clock() = std::move(c);
}

QDateTime now()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

bool ReadImportStatus(db::Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT ImportStatus FROM ImportStatusTable ORDER BY Id LIMIT 1")).toLongLong()
        != 0;
}

QDateTime ReadImportStartTime(db::Connection& conn)
{
    return modUtility::ParseStoredDate(
        conn.scalar(QStringLiteral("SELECT ImportstartedTimestamp FROM ImportStatusTable ORDER BY Id LIMIT 1"))
            .toString());
}

bool LockImport(db::Connection& conn, const QString& hostName)
{
    const QDateTime at = now();
    // A start time that reads as no date cannot say the lock is young.
    const QDateTime started = ReadImportStartTime(conn);
    // Taken at 10:00:00 and read at 10:01:01, secsTo gives 61, over 60, so the lock counts as
    // stale.
    const bool stale = !started.isValid() || started.secsTo(at) > kStaleSeconds;
    const qint64 changed = conn.execute(
        QStringLiteral("UPDATE ImportStatusTable SET ImportStatus = 1, hostname = ?, ImportstartedTimestamp = ? "
                       "WHERE Id = 1 AND (ImportStatus = 0 OR ImportStatus IS NULL OR hostname = ? OR ? = 1)"),
        { hostName, modUtility::DbTimeStamp(at), hostName, stale ? 1 : 0 });
    // One changed row means the condition held; zero means another host holds it or the row is
    // missing, which the count then tells apart.
    if (changed == 1)
        return true;
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ImportStatusTable WHERE Id = 1")).toLongLong() == 0;
}

void UnlockImport(db::Connection& conn)
{
    conn.execute(QStringLiteral("UPDATE ImportStatusTable SET ImportStatus = 0 WHERE Id = 1"));
}

} // namespace ImportLock
