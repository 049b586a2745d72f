/*
 * Answers machine, drive, file and process questions from the POSIX system. It reads /proc for
 * open descriptors and process executables, uses fcntl record locks for files held by others,
 * takes mount data from QStorageInfo and reads the removable flag under /sys/class/block to tell
 * drive types apart. Drive letters are not understood and answer DriveUnknown. Process scans visit
 * each numeric /proc entry and silently skip the entries the program may not inspect.
 */
#include "core/SystemInfo.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QStorageInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modMainModule {

namespace {

QString existingAncestor(const QString& path)
{
    QString probe = QDir::cleanPath(path);
    // Climbs to the nearest existing folder, so a path not yet created still finds its mount: for
    // "/media/usb/new/dir" with only "/media/usb" present, it probes "/media/usb".
    while (!probe.isEmpty() && !QFileInfo::exists(probe)) {
        const QString parent = QFileInfo(probe).path();
        // At "/" the parent equals the probe, which stops the climb.
        if (parent == probe)
            break;
        probe = parent;
    }
    return probe;
}

// Whether any process we may look at has an open descriptor on that file (/proc/<pid>/fd).
bool openedByAnyProcess(dev_t device, ino_t inode)
{
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString fdDir = QStringLiteral("/proc/") + pid + QStringLiteral("/fd");
        // The fd folders of other users' processes usually cannot be listed and give no entries.
        const QStringList fds
            = QDir(fdDir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& fd : fds) {
            struct stat st
            {
            };
            // stat follows each fd link to the opened file, so matching device and inode finds the
            // file under any name; this process's own descriptors count too.
            if (::stat(QFile::encodeName(fdDir + QLatin1Char('/') + fd).constData(), &st) == 0 && st.st_dev == device
                && st.st_ino == inode)
                return true;
        }
    }
    return false;
}

bool isRemovableBlockDevice(const QString& device)
{
    // /dev/sdb1 -> /sys/class/block/sdb1; a partition's "removable" flag is its disk's.
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    // canonicalFilePath is empty for a device path that does not exist, so such a device is never
    // removable.
    if (name.isEmpty())
        return false;
    QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (sys.isEmpty())
        return false;
    // A partition's folder holds a "partition" file; its parent folder is the whole disk, which
    // carries the flag.
    if (QFile::exists(sys + QStringLiteral("/partition")))
        sys = QFileInfo(sys).path();
    QFile flag(sys + QStringLiteral("/removable"));
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

} // namespace

QString ApplicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}

bool PathExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool IsFileInUse(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    // A missing or unreadable path answers false.
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0)
        return false;
    if (openedByAnyProcess(st.st_dev, st.st_ino))
        return true;
    // A write lock needs O_RDWR; a file that cannot be opened read-write for any reason other than
    // being missing counts as in use.
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT;
    // An open-file-description lock: it sees other processes' record locks, and closing this
    // descriptor does not drop locks the program itself holds on the file.
    struct flock lock
    {
    };
    // With l_start and l_len left at zero, the write lock covers the whole file.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // F_OFD_SETLK fails at once when another holder has a conflicting lock; closing the descriptor
    // right after releases any lock it just took.
    const bool locked = ::fcntl(fd, F_OFD_SETLK, &lock) != 0;
    ::close(fd);
    return locked;
}

QString GetMachineName()
{
    return QSysInfo::machineHostName();
}

qint16 GetDriveTypeOf(const QString& drive)
{
    const QString text = drive.trimmed();
    // Only absolute paths are looked up; "C:" or a drive letter answers DriveUnknown here.
    if (!text.startsWith(QLatin1Char('/')))
        return DriveUnknown; // drive letters name no drive here
    const QStorageInfo storage(existingAncestor(text));
    if (!storage.isValid())
        return DriveUnknown;
    const QString type = QString::fromUtf8(storage.fileSystemType()).toLower();
    static const QSet<QString> network = {
        QStringLiteral("nfs"),
        QStringLiteral("nfs4"),
        QStringLiteral("cifs"),
        QStringLiteral("smb3"),
        QStringLiteral("smbfs"),
        QStringLiteral("ncpfs"),
        QStringLiteral("afs"),
        QStringLiteral("9p"),
        QStringLiteral("ceph"),
        QStringLiteral("glusterfs"),
        QStringLiteral("fuse.sshfs"),
        QStringLiteral("sshfs"),
        QStringLiteral("davfs"),
        QStringLiteral("fuse.glusterfs"),
        QStringLiteral("lustre"),
    };
    // Network types are tested before the device check, because their device is not a /dev node.
    if (network.contains(type))
        return DriveNetwork;
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf"))
        return DriveCdRom;
    if (type == QLatin1String("tmpfs") || type == QLatin1String("ramfs"))
        return DriveRamDisk;
    const QString device = QString::fromUtf8(storage.device());
    // Any other mount whose device is not under /dev/ answers DriveUnknown.
    if (!device.startsWith(QStringLiteral("/dev/")))
        return DriveUnknown;
    return isRemovableBlockDevice(device) ? DriveRemovable : DriveFixed;
}

} // namespace modMainModule

namespace modUtility {

QString GetClipboardOwnerPath()
{
    // QGuiApplication::clipboard needs a GUI application, so a console-only QCoreApplication
    // answers "".
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QString();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->ownsClipboard())
        return QString();
    return GetProcessImagePath(QCoreApplication::applicationPid());
}

QString GetProcessImagePath(qint64 processId)
{
    if (processId <= 0)
        return QString();
    // The /proc/<pid>/exe link names the executable; a link that is missing or cannot be read
    // gives "".
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(processId));
}

} // namespace modUtility

namespace mdlAPI {

QString BrowseForFolder(QWidget* owner, const QString& prompt)
{
    try {
        return dialogs::getExistingDirectory(owner, prompt, QString());
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const platform::Error*>(&e);
        // A failing picker shows an alert and answers "", just as a cancel does.
        modMainModule::ShowAlert(
            QString(), -1, error ? error->description() : QString::fromUtf8(e.what()), 16, modMainModule::AppTitle);
        return QString();
    }
}

bool IsProcessRunning(const QString& executablePath)
{
    // GetPlatformId here always answers 2, so the scan always runs.
    if (GetPlatformId() != 2)
        return false;
    const QString wanted = executablePath.trimmed().toUpper();
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        const qint64 id = pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        // processEvents between processes keeps the windows responsive during a long scan.
        QCoreApplication::processEvents();
        const QString image = modUtility::GetProcessImagePath(id);
        // Processes whose executable cannot be read never match.
        if (!image.isEmpty() && image.trimmed().toUpper() == wanted)
            return true;
    }
    return false;
}

qint32 GetPlatformId()
{
    return 2;
}

} // namespace mdlAPI
