#pragma once

// Backup, restore and compaction of the database file in use, and the two settings rows the backup
// window keeps (T_Backup, T_Configuration). Failures are raised as platform::Error with the real
// cause; nothing here shows a message.
//
// A backup folder is "QZ_Backup" + the date (dd_MM_yyyy) holding "db": the database file as
// "Brenlow.mdb" with its "images" and "media" folders (for the program's own file, a copy of the
// whole "db" folder).

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace BackupService {

// Where the data in use lies.
struct DataLocation
{
    QString databaseFile; // the file DBConnection works on
    QString imagesFolder; // the pictures beside it
    QString mediaFolder; // the flash-card media beside it (MediaPath while the file is in use)
    QString programDbFolder; // "db" under the program folder
    bool isLocalFile = true; // the program's own "db/Brenlow.mdb"
};

// The location of the file DBConnection is open on (the program's own file when none is open); its
// media are where the flash cards keep them, MediaPath, when that is set.
DataLocation InUse();
// A database file with the "images" and "media" folders beside it.
DataLocation ForFile(const QString& databaseFile);

// "QZ_Backup" followed by the date as dd_MM_yyyy.
QString BackupFolderName(const QDate& date);

// True when one folder is the other, lies inside it or holds it (canonical paths, links resolved).
bool FoldersOverlap(const QString& first, const QString& second);

// A backup target must not overlap the folders the backup copies from.
bool IsRefusedBackupTarget(const QString& chosenFolder, const DataLocation& data);
// A restore source must not overlap the folders the restore writes to.
bool IsRefusedRestoreSource(const QString& chosenFolder, const DataLocation& data);

// Copies the data into chosenFolder/QZ_Backup<date>/db, replacing a backup of the same day.
// Answers the "db" folder made.
QString MakeBackup(const QString& chosenFolder, const DataLocation& data, const QDate& today);

// Writes the backup row (ID 1) of T_Backup: inserted at the first backup, else updated. Answers
// the rows written.
qint64 RecordBackup(db::Connection& conn, const QDateTime& stamp, bool remind, int days);

// The database file of a backup's "db" folder ("brenlow.mdb" in any case), checked to open with the
// key. Raises the reason when the folder holds no usable database file.
QString CheckBackupFolder(const QString& backupDbFolder, const QByteArray& key);

// Restores database file, pictures and media from a backup's "db" folder onto the data. The
// database file is replaced in one rename, so a failure leaves it as it was. No connection may be
// open on the file: while any is, in this program or another, nothing is touched and
// db::ErrFileInUse is raised.
void Restore(const QString& backupDbFolder, const DataLocation& data, const QByteArray& key);

// Compacts the file: its contents are exported into a new file beside it, which then replaces it in
// one rename. A failure leaves the original as it was and no new file behind. No connection may
// be open on the file (db::ErrFileInUse, as for Restore).
void Compact(const QString& databaseFile, const QByteArray& key);

// The reminder settings: DaysReminder, BackupDays and ReminderDate of every T_Backup row. Answers
// the rows changed (0 before the first backup).
qint64 SaveReminder(db::Connection& conn, bool remind, int days, const QDateTime& stamp);

// The default approval of new questions (T_Configuration row 1). Answers the rows changed.
qint64 SaveApproveStatus(db::Connection& conn, bool approve);

// The last backup and its reminder as the first T_Backup row holds them; none before the first backup.
struct LastBackup
{
    QString backupDate; // as stored
    bool remind = false; // DaysReminder is not 0
    QString backupDays; // as stored
};
std::optional<LastBackup> ReadLastBackup(db::Connection& conn);

// The default approval of new questions in the first T_Configuration row; none without a row.
std::optional<bool> ReadApproveStatus(db::Connection& conn);

} // namespace BackupService
