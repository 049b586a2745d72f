#include "platform/FileSync.h"

#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void fail(const QString& path)
{
    throw Error(75, QStringLiteral("Could not write '%1': %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

// Runs `sync` on the open file or folder; true as well for one that is gone.
template <typename Sync> bool synced(const QString& path, int flags, Sync sync)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    const bool ok = sync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

} // namespace

void syncToDisk(const QStringList& paths)
{
    QStringList folders;
    for (const QString& path : paths) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
#ifdef __linux__
    // One call writes out the file system the folder is on (the files' data, their inodes, the
    // folder's entries) and flushes the disk once, where a sync of each file flushes it each time.
    for (const QString& folder : folders)
        if (!synced(folder, O_RDONLY | O_DIRECTORY, [](int fd) { return ::syncfs(fd); }))
            fail(folder);
#else
    for (const QString& path : paths)
        if (!synced(path, O_RDONLY, [](int fd) { return ::fsync(fd); }))
            fail(path);
    for (const QString& folder : folders)
        if (!synced(folder, O_RDONLY | O_DIRECTORY, [](int fd) { return ::fsync(fd); }))
            fail(folder);
#endif
}

} // namespace platform
