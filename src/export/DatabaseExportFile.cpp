#include "export/DatabaseExportFile.h"

#include "export/DatabaseTransferQueries.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace dbexport {

namespace {

const QString kDatabaseName = QStringLiteral("Brenlow.mdb");
const QString kUnfinished = QStringLiteral(".unfinished");

// What SQLite and the file lock keep beside a database file.
const char* const kJournals[] = { "-journal", "-wal", "-shm" };

void removeJournals(const QString& file)
{
    for (const char* suffix : kJournals)
        QFile::remove(file + QLatin1String(suffix));
}

bool hasJournal(const QString& file)
{
    return QFileInfo::exists(file + QStringLiteral("-journal")) || QFileInfo::exists(file + QStringLiteral("-wal"));
}

QString systemError(const QString& what, const QString& path)
{
    return QStringLiteral("%1 '%2': %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

void sync(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const QString message = systemError(QStringLiteral("Could not write"), path);
        if (fd >= 0)
            ::close(fd);
        throw platform::Error(75, message);
    }
    ::close(fd);
}

} // namespace

QString TargetFile(const QString& folder)
{
    return folder + QStringLiteral("/db/") + kDatabaseName;
}

QString UnfinishedFile(const QString& target)
{
    return target + kUnfinished;
}

bool IsUnfinishedFile(const QString& path)
{
    return path.endsWith(kUnfinished) && QFileInfo(path).fileName() != kUnfinished;
}

bool IsOneOf(const QString& target, const QStringList& files)
{
    for (const QString& file : files)
        if (!file.isEmpty() && DatabaseTransferQueries::SameFile(target, file))
            return true;
    return false;
}

void RemoveUnfinished(const QString& target)
{
    const QString unfinished = UnfinishedFile(target);
    QFile::remove(unfinished);
    removeJournals(unfinished);
    QFile::remove(db::FileLock::lockFileOf(unfinished));
}

void StageBlank(const QString& blank, const QString& target)
{
    RemoveUnfinished(target);
    const QString unfinished = UnfinishedFile(target);
    if (!QFile::copy(blank, unfinished)) {
        QFile::remove(unfinished);
        // The copy tells no cause; a disk without room for it is told as such.
        const QString folder = QFileInfo(unfinished).absolutePath();
        const QStorageInfo disk(folder);
        if (disk.isValid() && disk.bytesAvailable() < QFileInfo(blank).size())
            throw platform::Error(75,
                QStringLiteral("The disk that holds the folder '%1' is full: the blank database cannot be copied "
                               "into it. Make room on it, or choose a folder on another disk, and try again.")
                    .arg(QDir::toNativeSeparators(folder)));
        throw platform::Error(75, QStringLiteral("Could not copy the blank database to ") + unfinished);
    }
    // A copy keeps the blank file's read-only mark, which the transfer could not write through.
    QFile::setPermissions(unfinished, QFile::permissions(unfinished) | QFile::WriteOwner | QFile::ReadOwner);
}

void PutInPlace(const QString& target, const QByteArray& key)
{
    const QString unfinished = UnfinishedFile(target);
    if (!QFileInfo(unfinished).isFile())
        throw platform::Error(db::ErrFileMissing, QStringLiteral("Could not find file '%1'.").arg(unfinished));
    {
        // Opening plays a log or journal left beside it into the file (or rolls it back); the log is
        // then given up for a rollback journal, which a finished transaction leaves none of.
        db::Connection copy;
        copy.open(unfinished, key);
        const QString mode = copy.scalar(QStringLiteral("PRAGMA journal_mode = DELETE")).toString();
        if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            throw platform::Error(db::ErrFileInUse,
                QStringLiteral("The new database '%1' is still in use and cannot be completed.").arg(unfinished));
    }
    QFile::remove(unfinished + QStringLiteral("-shm"));
    if (hasJournal(unfinished))
        throw platform::Error(db::ErrFileInUse,
            QStringLiteral("The new database '%1' is still in use and cannot be completed.").arg(unfinished));
    sync(unfinished, O_RDONLY);

    // Nobody may have the earlier file open while it is replaced.
    db::FileLock lock;
    if (QFileInfo::exists(target) && !lock.acquire(target, db::FileLock::Mode::Exclusive))
        throw platform::Error(
            db::ErrFileInUse, QStringLiteral("The database file '%1' is in use by another program.").arg(target));
    removeJournals(target);
    if (std::rename(QFile::encodeName(unfinished).constData(), QFile::encodeName(target).constData()) != 0)
        throw platform::Error(75, systemError(QStringLiteral("Could not replace"), target));
    QFile::remove(db::FileLock::lockFileOf(unfinished));
    try {
        sync(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
    } catch (const platform::Error&) {
        // The file is in place; a folder that cannot be synced changes nothing of that.
    }
}

} // namespace dbexport
