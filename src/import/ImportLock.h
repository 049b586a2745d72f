#pragma once

// The import lock: the one row of ImportStatusTable (Id 1) that tells other machines importing into
// the same database file that this one is storing questions. New ids are the largest stored plus 1,
// so two machines must not store at the same moment. The lock is taken and released inside the
// write transaction that stores a batch of questions, so a machine that stops can never leave it
// held; a lock set and left by an older copy of the program counts as free 60 seconds after it was
// taken.

#include <QDateTime>
#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace ImportLock {

inline constexpr int kStaleSeconds = 60;

// The clock the lock's age is read by; tests fix it. A null clock restores the real one.
using Clock = std::function<QDateTime()>;
void setClock(Clock clock);
QDateTime now();

// The lock's state: false when the table has no row.
bool ReadImportStatus(db::Connection& conn);
// When the lock was taken last: a null date when the table has no row or the text is no date.
QDateTime ReadImportStartTime(db::Connection& conn);

// Takes the lock for `hostName` in one statement: it changes the row only while the lock is free,
// older than 60 seconds or this host's own. True when taken, or when there is no lock row (imports
// then run unlocked); false while another host holds it. Run it inside the write transaction.
bool LockImport(db::Connection& conn, const QString& hostName);
// Releases the lock; the host name and the start time stay for the people who look at the table.
void UnlockImport(db::Connection& conn);

} // namespace ImportLock
