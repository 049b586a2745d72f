#pragma once

// The database file an export makes in a folder. It is built under a name of its own beside the
// target ("Brenlow.mdb.unfinished") and put in place of the target in one step once every transfer
// run into it has finished, so that a failure or a crash leaves the earlier file as it was: the
// target is always either the earlier file or the complete new one.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dbexport {

// The database file an export into the folder makes: folder + "/db/Brenlow.mdb".
QString TargetFile(const QString& folder);
// The copy an export of that target is built in, beside it.
QString UnfinishedFile(const QString& target);
// True for a path of such a copy: a file the export removes whenever a run into it fails.
bool IsUnfinishedFile(const QString& path);

// True when the target is one of the files: the same file however it is reached (a link to it, a
// link to a folder on its way, another hard link, "..", a relative path). Missing files are none.
bool IsOneOf(const QString& target, const QStringList& files);

// Removes the unfinished copy of the target with the journal, write-ahead log and lock files
// beside it (left by an export that failed or was cut off). The target itself is not touched.
void RemoveUnfinished(const QString& target);

// Copies the blank database into a fresh unfinished copy of the target (an older one and its
// companion files removed first). Raises platform::Error when it cannot.
void StageBlank(const QString& blank, const QString& target);

// Puts the unfinished copy in place of the target. The copy is opened with the key and every
// write still in a write-ahead log is folded into the file, so that it goes whole and alone (no
// journal or log beside it); it is synced to disk and renamed over the target in one step, the
// journal or log of the earlier target removed first (they would otherwise be played into the new
// file). Raises platform::Error when it cannot: the target is then unchanged and the copy stays for
// RemoveUnfinished. A target another program has open to itself is not replaced.
void PutInPlace(const QString& target, const QByteArray& key);

} // namespace dbexport
