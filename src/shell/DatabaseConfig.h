#pragma once

// Choosing the database file the program works on: the test-open that makes it the shared
// connection, and the record of a file other than the local one in "networkpath.txt".

#include <QString>
#include <QStringList>

namespace DatabaseConfig {

// Test-opens the file with the database key. On success the new connection replaces DBConnection,
// the picture and media folders follow the file and ConnectedDatabaseText is its path; answers 0.
// On failure nothing changes and the answer is the error number (db::ErrWrongKey for a key the
// file refuses, db::ErrNotADatabase for a file that is no database of ours).
long OpenMDB(const QString& path);

// The program's own database file (program folder + "/db/Brenlow.mdb"), compared as the same file.
bool IsLocalDatabaseFile(const QString& path);

// The file lies on another root than the program folder: another drive or share, or on Linux
// another mount point.
bool IsOnOtherRoot(const QString& path);

// After a successful connect: every file but the local one is recorded in "networkpath.txt" (one
// line ended by CR LF) for the next start; for the local file "networkpath.txt" is removed and the
// database text becomes "Local DataBase".
// Raises platform::Error when the file cannot be written.
void RecordDatabaseChoice(const QString& path);

// The data windows that are unloaded after the database changed, in the order they are unloaded.
const QStringList& DataWindowsToUnload();

} // namespace DatabaseConfig
