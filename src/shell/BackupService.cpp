/*
 * Implements the file and database work behind backup, restore and compaction. InUse or ForFile
 * builds the DataLocation, and the refusal checks compare canonical paths component by component
 * before any copy starts. MakeBackup rebuilds a dated folder from the data. Restore and Compact
 * first take an exclusive file lock, then write a staged file beside the database, sync it and
 * rename it over the original, removing the staged file if a step fails. File-system failures are
 * thrown as platform::Error under kErrPathFileAccess, with the path and the system's message.
 */
#include "shell/BackupService.h"

#include "core/Connections.h"
#include "core/Globals.h"
#include "core/TimeStamps.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "shell/DatabaseConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace BackupService {

namespace {

// The error number given to every file and folder failure raised here.
constexpr long kErrPathFileAccess = 75;
const QString kBackupFileName = QStringLiteral("Brenlow.mdb");

fs::path nativePath(const QString& path)
{
    // encodeName gives the file-name bytes in the local encoding, so a non-ASCII name reaches
    // std::filesystem as it is stored on disk.
    return fs::path(QFile::encodeName(path).toStdString());
}

[[noreturn]] void fail(const QString& what, const std::error_code& ec)
{
    throw platform::Error(kErrPathFileAccess, what + QStringLiteral(": ") + QString::fromLocal8Bit(ec.message()));
}

// The path with links and "." / ".." resolved; the part that does not exist yet is kept as written.
fs::path canonical(const QString& path)
{
    std::error_code ec;
    // weakly_canonical resolves the part that exists. If it fails, the cleaned absolute path is
    // used with no links resolved.
    fs::path p = fs::weakly_canonical(nativePath(QDir::cleanPath(QFileInfo(path).absoluteFilePath())), ec);
    if (ec)
        p = nativePath(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return p.lexically_normal();
}

// True when `outer` is `inner` or one of the folders holding it, compared component by component.
bool holds(const fs::path& outer, const fs::path& inner)
{
    // Example: outer /data/db against inner /data/db/images matches "/", "data" and "db", so it
    // gives true; against /data/dbx, "db" differs from "dbx", so it gives false where a plain
    // string prefix test would say true.
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty())
            continue; // the trailing separator of a root or folder
        if (i == inner.end() || *o != *i)
            return false;
    }
    // Every component of outer matched, so outer equals inner or is one of its ancestors; equal
    // paths give true.
    return true;
}

QString folderOf(const QString& file)
{
    return QFileInfo(file).absolutePath();
}

// Copies a folder with its contents over the target, overwriting files of the same name.
void copyTree(const QString& source, const QString& target)
{
    std::error_code ec;
    // The target is created first, so copying into a folder that already exists merges into it;
    // files found only in the target are left in place.
    fs::create_directories(nativePath(target), ec);
    if (ec)
        fail(target, ec);
    fs::copy(
        nativePath(source), nativePath(target), fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec)
        fail(source, ec);
    // Lets the window repaint after a long copy while clicks and keys stay queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void copyFile(const QString& source, const QString& target)
{
    std::error_code ec;
    fs::copy_file(nativePath(source), nativePath(target), fs::copy_options::overwrite_existing, ec);
    if (ec)
        fail(source, ec);
}

// A new empty file beside `target`, kept after the object ends; the caller renames or removes it.
QString newFileBeside(const QString& target, const QString& nameStem)
{
    // The XXXXXX part is replaced by a unique suffix. The file is made in the target's own folder,
    // so the later rename stays on one file system, since fs::rename cannot move a file between
    // devices.
    QTemporaryFile tmp(folderOf(target) + QLatin1Char('/') + nameStem + QStringLiteral(".XXXXXX"));
    // Without this the file would be deleted when tmp goes out of scope, before the caller can use
    // it.
    tmp.setAutoRemove(false);
    if (!tmp.open())
        throw platform::Error(kErrPathFileAccess, folderOf(target) + QStringLiteral(": ") + tmp.errorString());
    const QString name = tmp.fileName();
    tmp.close();
    return name;
}

// Puts `replacement` in the place of `target` in one rename, with the target's permissions, so a
// reader sees either the old file or the new one and never half of it.
void replaceFile(const QString& replacement, const QString& target)
{
    // Carries the old file's permissions over; otherwise the staged file keeps the permissions of
    // a fresh temporary file.
    if (QFileInfo::exists(target))
        QFile::setPermissions(replacement, QFile::permissions(target));
    std::error_code ec;
    // fs::rename replaces an existing target in a single step.
    fs::rename(nativePath(replacement), nativePath(target), ec);
    if (ec)
        fail(target, ec);
}

void syncFile(const QString& path)
{
    QFile file(path);
    // Pushes the staged bytes to disk before the rename, so a crash right after the rename does
    // not leave the name pointing at unwritten data. A file that fails to open is skipped.
    if (file.open(QIODevice::ReadWrite)) {
        ::fsync(file.handle());
        file.close();
    }
}

// Restore and compaction replace the file: another program with it open would go on writing into
// the file that is gone, so they run only while no connection anywhere holds it.
void takeExclusively(db::FileLock& lock, const QString& databaseFile)
{
    // The lock lives in the caller's object and is held until Restore or Compact returns; a
    // refused lock touches nothing.
    if (!lock.acquire(databaseFile, db::FileLock::Mode::Exclusive))
        throw platform::Error(
            db::ErrFileInUse, QStringLiteral("The database file '%1' is in use by another program.").arg(databaseFile));
}

} // namespace

DataLocation ForFile(const QString& databaseFile)
{
    DataLocation d;
    d.databaseFile = databaseFile;
    d.imagesFolder = modMainModule::ImageFolderOf(databaseFile);
    // The same program "db" folder whatever the database file is.
    d.programDbFolder = platform::programPath(QStringLiteral("db"));
    d.mediaFolder = modMainModule::MediaFolderOf(databaseFile);
    d.isLocalFile = DatabaseConfig::IsLocalDatabaseFile(databaseFile);
    return d;
}

DataLocation InUse()
{
    using modMainModule::DBConnection;
    // Only an open connection with a path counts; otherwise the program's local file is described.
    if (DBConnection && DBConnection->isOpen() && !DBConnection->path().isEmpty()) {
        DataLocation d = ForFile(DBConnection->path());
        if (!modMainModule::MediaPath.trimmed().isEmpty())
            d.mediaFolder = modMainModule::MediaPath;
        return d;
    }
    return ForFile(modMainModule::LocalDatabasePath());
}

QString BackupFolderName(const QDate& date)
{
    // Day and month are zero-padded to two digits and the year has four, so one day always gives
    // the same name and a second backup that day replaces the first.
    return QStringLiteral("QZ_Backup") + date.toString(QStringLiteral("dd_MM_yyyy"));
}

bool FoldersOverlap(const QString& first, const QString& second)
{
    const fs::path a = canonical(first);
    const fs::path b = canonical(second);
    // Checked both ways, so a folder inside the data and a folder holding the data are both
    // refused.
    return holds(a, b) || holds(b, a);
}

bool IsRefusedBackupTarget(const QString& chosenFolder, const DataLocation& data)
{
    // Neither the program's "db" folder nor a folder the backup copies from may take the backup.
    return FoldersOverlap(chosenFolder, data.programDbFolder)
        || FoldersOverlap(chosenFolder, folderOf(data.databaseFile)) || FoldersOverlap(chosenFolder, data.mediaFolder);
}

bool IsRefusedRestoreSource(const QString& chosenFolder, const DataLocation& data)
{
    // Restoring from the folder being restored, or from one that holds it, would copy files onto
    // themselves. A backup kept further down may be restored.
    const fs::path chosen = canonical(chosenFolder);
    return holds(chosen, canonical(data.programDbFolder)) || holds(chosen, canonical(folderOf(data.databaseFile)))
        || holds(chosen, canonical(data.mediaFolder));
}

QString MakeBackup(const QString& chosenFolder, const DataLocation& data, const QDate& today)
{
    // Checked before anything is removed or created.
    if (IsRefusedBackupTarget(chosenFolder, data))
        throw platform::Error(
            kErrPathFileAccess, QStringLiteral("The backup cannot be written into the folders it copies."));
    // isFile is false for a missing path and for a folder.
    if (!QFileInfo(data.databaseFile).isFile())
        throw platform::Error(db::ErrFileMissing, QStringLiteral("Could not find file '%1'.").arg(data.databaseFile));

    const QString root = QDir(chosenFolder).filePath(BackupFolderName(today));
    std::error_code ec;
    // exists() follows links and is false for a dangling one; the isSymLink test removes such a
    // link too, so create_directories can then make the folder.
    if (QFileInfo::exists(root) || QFileInfo(root).isSymLink()) {
        // The whole same-day backup is removed, so files from the earlier run never mix with this
        // one.
        fs::remove_all(nativePath(root), ec);
        if (ec)
            fail(root, ec);
    }
    fs::create_directories(nativePath(root), ec);
    if (ec)
        fail(root, ec);

    const QString dbFolder = root + QStringLiteral("/db");
    // For the program's own file the whole "db" folder is copied and nothing else.
    if (data.isLocalFile) {
        copyTree(data.programDbFolder, dbFolder);
        return dbFolder;
    }
    fs::create_directories(nativePath(dbFolder), ec);
    if (ec)
        fail(dbFolder, ec);
    // Stored under kBackupFileName whatever the original file's name is.
    copyFile(data.databaseFile, dbFolder + QLatin1Char('/') + kBackupFileName);
    if (QFileInfo(data.imagesFolder).isDir())
        copyTree(data.imagesFolder, dbFolder + QStringLiteral("/images"));
    if (QFileInfo(data.mediaFolder).isDir())
        copyTree(data.mediaFolder, dbFolder + QStringLiteral("/media"));
    return dbFolder;
}

qint64 RecordBackup(db::Connection& conn, const QDateTime& stamp, bool remind, int days)
{
    // The stamp is kept to the minute, as the backup date is shown and compared.
    QDateTime minute = stamp;
    // Seconds and milliseconds are dropped: 14:37:52.300 is stored as 14:37:00.
    minute.setTime(QTime(stamp.time().hour(), stamp.time().minute()));
    const QString when = modUtility::DbTimeStamp(minute);
    db::Transaction tx(conn);
    qint64 written = 0;
    // When rows exist but none has ID 1, the UPDATE changes nothing and 0 is answered.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM T_Backup")).toLongLong() > 0)
        written = conn.execute(
            QStringLiteral("UPDATE T_Backup SET BackupDate = ?, DaysReminder = ?, BackupDays = ? WHERE ID = 1"),
            { when, remind ? 1 : 0, days });
    else
        written = conn.execute(
            QStringLiteral("INSERT INTO T_Backup (ID, BackupDate, DaysReminder, BackupDays) VALUES (1, ?, ?, ?)"),
            { when, remind ? 1 : 0, days });
    // The count and the write are committed together here.
    tx.commit();
    return written;
}

QString CheckBackupFolder(const QString& backupDbFolder, const QByteArray& key)
{
    QString found;
    // Hidden files are listed too; subfolders are not searched.
    const QFileInfoList files = QDir(backupDbFolder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& f : files) {
        // An exact-case match wins at once. Otherwise the first name matching in any case is kept:
        // with "BRENLOW.MDB" listed before "Brenlow.mdb", the second is still chosen.
        if (f.fileName() == kBackupFileName) {
            found = f.absoluteFilePath();
            break;
        }
        if (found.isEmpty() && f.fileName().compare(kBackupFileName, Qt::CaseInsensitive) == 0)
            found = f.absoluteFilePath();
    }
    if (found.isEmpty())
        throw platform::Error(db::ErrFileMissing,
            QStringLiteral("Could not find file '%1'.").arg(QDir(backupDbFolder).filePath(kBackupFileName)));
    db::Connection probe;
    // Opening with the key raises on a wrong key or a file that is not a database; only the path
    // is kept, not the connection.
    modMainModule::OpenDatabaseFile(probe, found, key);
    probe.close();
    return found;
}

void Restore(const QString& backupDbFolder, const DataLocation& data, const QByteArray& key)
{
    // The backup is checked before the lock is taken, so an unusable backup fails with nothing
    // touched.
    const QString source = CheckBackupFolder(backupDbFolder, key);
    db::FileLock lock;
    takeExclusively(lock, data.databaseFile);

    const QString staged = newFileBeside(
        data.databaseFile, QFileInfo(data.databaseFile).completeBaseName() + QStringLiteral("_restore"));
    try {
        copyFile(source, staged);
        syncFile(staged);
        // A journal left by a crash belongs to the file being replaced: played back into the
        // restored file it would damage it.
        const QString journal = data.databaseFile + QStringLiteral("-journal");
        if (QFileInfo::exists(journal) && !QFile::remove(journal))
            throw platform::Error(kErrPathFileAccess, journal + QStringLiteral(": the file cannot be removed."));
        replaceFile(staged, data.databaseFile);
    } catch (...) {
        QFile::remove(staged);
        throw;
    }

    // The folders are copied only once the database file is in place, so an error here is raised
    // after the file has already been replaced.
    const QString images = QDir(backupDbFolder).filePath(QStringLiteral("images"));
    if (QFileInfo(images).isDir())
        copyTree(images, data.imagesFolder);
    const QString media = QDir(backupDbFolder).filePath(QStringLiteral("media"));
    if (QFileInfo(media).isDir())
        copyTree(media, data.mediaFolder);
}

void Compact(const QString& databaseFile, const QByteArray& key)
{
    db::FileLock lock;
    takeExclusively(lock, databaseFile);
    const QString target = newFileBeside(databaseFile, QFileInfo(databaseFile).completeBaseName() + QLatin1Char('1'));
    try {
        {
            db::Connection source;
            source.open(databaseFile, key, false, db::Connection::Locking::None);
            // The empty file beside the database is attached under the same key, then
            // sqlcipher_export writes main's contents into it.
            source.execute(QStringLiteral("ATTACH DATABASE ? AS newdb KEY ?"), { target, QString::fromUtf8(key) });
            source.scalar(QStringLiteral("SELECT sqlcipher_export('newdb')"));
            // The schema version is read from main and written into the copy explicitly.
            const qint64 version = source.scalar(QStringLiteral("PRAGMA main.user_version")).toLongLong();
            source.execute(QStringLiteral("PRAGMA newdb.user_version = %1").arg(version));
            source.execute(QStringLiteral("DETACH DATABASE newdb"));
            source.close();
        }
        {
            db::Connection check;
            check.open(target, key, false, db::Connection::Locking::None);
            const QString result = check.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
            check.close();
            // integrity_check answers "ok" for a sound file, or describes the first problem; a
            // damaged copy is then removed by the catch below.
            if (result != QLatin1String("ok"))
                throw platform::Error(
                    db::ErrNotADatabase, QStringLiteral("The compacted copy is damaged: %1").arg(result));
        }
        syncFile(target);
        replaceFile(target, databaseFile);
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

qint64 SaveReminder(db::Connection& conn, bool remind, int days, const QDateTime& stamp)
{
    QDateTime minute = stamp;
    minute.setTime(QTime(stamp.time().hour(), stamp.time().minute()));
    // With no WHERE clause every row changes, so the answer is 0 before the first backup.
    return conn.execute(QStringLiteral("UPDATE T_Backup SET DaysReminder = ?, BackupDays = ?, ReminderDate = ?"),
        { remind ? 1 : 0, days, modUtility::DbTimeStamp(minute) });
}

qint64 SaveApproveStatus(db::Connection& conn, bool approve)
{
    return conn.execute(
        QStringLiteral("UPDATE T_Configuration SET ApproveStatus = ? WHERE Id = 1"), { approve ? 1 : 0 });
}

std::optional<LastBackup> ReadLastBackup(db::Connection& conn)
{
    db::Recordset rs;
    rs.open(conn, QStringLiteral("SELECT * FROM T_Backup"));
    if (rs.eof())
        return std::nullopt;
    // Only the first row is read; any non-zero DaysReminder means remind.
    return LastBackup { rs.text(QStringLiteral("BackupDate")), rs.toLongLong(QStringLiteral("DaysReminder")) != 0,
        rs.text(QStringLiteral("BackupDays")) };
}

std::optional<bool> ReadApproveStatus(db::Connection& conn)
{
    db::Recordset rs;
    rs.open(conn, QStringLiteral("SELECT * FROM T_Configuration"));
    if (rs.eof())
        return std::nullopt;
    return rs.toLongLong(QStringLiteral("ApproveStatus")) != 0;
}

} // namespace BackupService
