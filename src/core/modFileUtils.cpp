/*
 * Whole-file helpers built on QFileInfo, QFile, std::filesystem and direct POSIX calls. Most
 * failures go through fail, which shows the error text in a message box and answers false, so
 * callers can return it directly. PlanMediaCopy and CarryOut split media copying so a name can be
 * chosen, and promised to other pending plans, before any bytes move; CopyMediaFile runs both at
 * once.
 */
#include "core/modFileUtils.h"

#include "core/SystemInfo.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace modFileUtils {

namespace {

bool fail(const QString& description)
{
    dialogs::plainMessage(description, 64, modMainModule::ApplicationTitle());
    return false;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

fs::path nativePath(const QString& path)
{
    // QFile::encodeName gives the same bytes Qt hands the file system, so std::filesystem opens
    // the file QFileInfo examined.
    return fs::path(QFile::encodeName(path).toStdString());
}

bool endsWithSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

bool occupied(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone reads as absent; isSymLink still
    // counts its name as taken.
    return info.exists() || info.isSymLink();
}

// Answers the error text, "" when done.
QString setWritable(const QString& path, bool writable, bool isFolder)
{
    QFile file(path);
    QFile::Permissions perms = file.permissions();
    const QFile::Permissions write = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    // Making a path writable adds only the owner and user write bits. Making it read-only strips
    // all four write bits, but only from files, so a folder's permissions are written back
    // unchanged.
    if (writable)
        perms |= QFile::WriteOwner | QFile::WriteUser;
    else if (!isFolder)
        perms &= ~write;
    return file.setPermissions(perms) ? QString() : file.errorString();
}

} // namespace

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool CreateFolder(const QString& path)
{
    // Paths are case-sensitive here: the folder that exists or was made is the one requested.
    if (!QFileInfo(path).isDir() && ::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        return fail(systemError(errno));
    return true;
}

bool CopyFile(const QString& source, const QString& target, bool overwrite)
{
    if (!FileExists(source))
        return false;
    QString destination = target;
    // For example, source "/a/b.txt" with target "/c/", or with an existing folder "/c", copies to
    // "/c/b.txt". Without overwrite, an existing destination is an error and is shown.
    if (endsWithSeparator(target) || QFileInfo(target).isDir())
        destination = QDir(target).filePath(QFileInfo(source).fileName());
    std::error_code ec;
    fs::copy_file(nativePath(source), nativePath(destination),
        overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
    if (ec)
        return fail(QString::fromStdString(ec.message()));
    QCoreApplication::processEvents();
    return true;
}

bool CopyFolder(const QString& source, const QString& target, bool overwrite)
{
    if (!FolderExists(source))
        return false;
    std::error_code ec;
    const auto options
        = fs::copy_options::recursive | (overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none);
    fs::copy(nativePath(source), nativePath(target), options, ec);
    return !ec;
}

bool DeleteFile(const QString& path)
{
    const QFileInfo info(path);
    // Folders are refused, while occupied lets a dangling link be removed; unlink removes the link
    // itself, never its target.
    if (path.isEmpty() || info.isDir() || !occupied(path))
        return false;
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        // unlink is governed by the folder's permissions, not the file's, so a read-only file is
        // removed; a refusal answers false silently.
        if (errno == EACCES || errno == EPERM)
            return false;
        return fail(systemError(errno));
    }
    return true;
}

bool SetFolderAttributes(const QString& folder, int attributes)
{
    if (!FolderExists(folder))
        return fail(systemError(ENOENT));
    // Only the ReadOnly bit counts; Hidden, System and Archive change nothing.
    const bool writable = (attributes & ReadOnly) == 0;
    QString error = setWritable(folder, writable, true);
    if (!error.isEmpty())
        return fail(error);
    // The folder itself is done first, then every entry below it, hidden ones included. The first
    // failure stops the walk, and entries already changed keep their new permissions.
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink())
            continue; // a link's target lies elsewhere and is not ours to change
        error = setWritable(path, writable, info.isDir());
        if (!error.isEmpty())
            return fail(error);
    }
    return true;
}

QString ReadTextFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool WriteTextFile(const QString& path, const QString& text)
{
    // Removing first means a link at the path is replaced by a regular file instead of being
    // written through.
    if (occupied(path) && !QFile::remove(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

QString GetFileExtension(const QString& path)
{
    if (!FileExists(path))
        return QString();
    return QFileInfo(path).suffix();
}

bool FilesAreEqual(const QString& first, const QString& second, bool compareContents)
{
    const QFileInfo a(first), b(second);
    // Different lengths decide at once without reading a byte; without compareContents, equal
    // lengths are enough.
    if (!a.isFile() || !b.isFile() || a.size() != b.size())
        return false;
    if (!compareContents)
        return true;
    QFile fa(first), fb(second);
    if (!fa.open(QIODevice::ReadOnly))
        return fail(fa.errorString());
    if (!fb.open(QIODevice::ReadOnly))
        return fail(fb.errorString());
    constexpr qint64 kChunk = 64 * 1024;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(kChunk);
        const QByteArray cb = fb.read(kChunk);
        if (ca != cb)
            return false;
        // An empty read while atEnd was false stops the loop; fb.atEnd then confirms the second
        // file was used up too.
        if (ca.isEmpty())
            break;
    }
    return fb.atEnd();
}

bool IsPlainFileName(const QString& name)
{
    // Separators and NUL are refused anywhere in the name. Only "." and ".." are refused as dot
    // names, so "..." or ".hidden" pass.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

MediaCopy PlanMediaCopy(const QString& sourceFolder, const QString& targetFolder, const QString& fileName,
    const QString& targetName, const std::function<QString(const QString&)>& promised)
{
    const QString from = endsWithSeparator(sourceFolder) ? sourceFolder : sourceFolder + QLatin1Char('/');
    const QString to = endsWithSeparator(targetFolder) ? targetFolder : targetFolder + QLatin1Char('/');
    // A blank or all-space name gives an empty plan with no message, so nothing is copied and ""
    // is the name.
    if (fileName.trimmed().isEmpty())
        return {};

    // Names come from stored data: they must not lead out of their folders.
    const QString wanted = targetName.isEmpty() ? fileName : targetName;
    for (const QString& name : { fileName, wanted }) {
        if (!IsPlainFileName(name)) {
            fail(QStringLiteral("\"%1\" is not a plain file name.").arg(name));
            return {};
        }
    }

    const QString source = from + fileName;
    if (!FileExists(source)) {
        fail(to + fileName + QStringLiteral(" is missing.\r\nPlease contact CD provider."));
        return {};
    }

    // "_n" goes before the extension, or at the end of a name that has none.
    const qsizetype dot = wanted.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? wanted : wanted.left(dot);
    const QString extension = dot < 0 ? QString() : wanted.mid(dot);

    QString name = wanted;
    // Each candidate is tried in turn. A name promised to this same source is reused, and one
    // promised elsewhere is skipped even with no file there yet. A free name is planned as a copy,
    // and an identical existing file is reused without one. For example, with a different
    // photo.jpg and an identical photo_1.jpg present, the answer is photo_1.jpg with an empty
    // source.
    for (int n = 1;; ++n) {
        const QString target = to + name;
        const QString promisedTo = promised ? promised(target) : QString();
        if (!promisedTo.isEmpty()) {
            if (promisedTo == source)
                return { name, QString(), QString() };
        } else if (!occupied(target)) {
            return { name, source, target };
        } else if (FilesAreEqual(source, target, true)) {
            return { name, QString(), QString() };
        }
        name = base + QLatin1Char('_') + QString::number(n) + extension;
    }
}

void CarryOut(const MediaCopy& copy)
{
    // An empty source marks a reused name or a refused plan, so nothing is copied.
    if (copy.source.isEmpty())
        return;
    std::error_code ec;
    fs::copy_file(nativePath(copy.source), nativePath(copy.target), fs::copy_options::overwrite_existing, ec);
    if (ec)
        throw platform::Error(ec.value(), QString::fromStdString(ec.message()));
}

QString CopyMediaFile(
    const QString& sourceFolder, const QString& targetFolder, const QString& fileName, const QString& targetName)
{
    // A refused plan has an empty name and source, so CarryOut does nothing and "" is answered.
    const MediaCopy copy = PlanMediaCopy(sourceFolder, targetFolder, fileName, targetName);
    CarryOut(copy);
    return copy.name;
}

} // namespace modFileUtils
