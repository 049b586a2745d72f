#include "core/DatabaseFileRoutines.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

namespace DatabaseFileRoutines {

namespace {

constexpr long kErrOverflow = 6;
constexpr long kErrDivisionByZero = 11;
constexpr long kErrFileNotFound = 53;
constexpr long kErrPathFileAccess = 75;

fs::path nativePath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

void showError(long number, const QString& description)
{
    dialogs::plainMessage(QStringLiteral("%1 %2").arg(number).arg(description), 64, modMainModule::ActiveFormTitle);
}

void showError(const std::error_code& ec)
{
    showError(ec.value(), QString::fromLocal8Bit(ec.message().c_str()));
}

qint16 checked16(int value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw platform::Error(kErrOverflow, QStringLiteral("Overflow"));
    return qint16(value);
}

} // namespace

qint16 MixedRandom(qint16 a, qint16 b, qint16 m, qint16 previous)
{
    const qint16 product = checked16(int(a) * int(previous));
    const qint16 sum = checked16(int(product) + int(b));
    if (m == 0)
        throw platform::Error(kErrDivisionByZero, QStringLiteral("Division by zero"));
    return qint16(sum % m);
}

bool FileExists(const QString& path)
{
    platform::WaitCursor wait;
    if (path.isEmpty())
        return false;
    std::error_code ec;
    const fs::file_status status = fs::status(nativePath(path), ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
            return false;
        showError(ec);
        return false;
    }
    return fs::exists(status);
}

bool CopyFileWindowsWay(const QString& sourceFile, const QString& destinationFile)
{
    platform::WaitCursor wait;
    if (!QFileInfo(sourceFile).isFile()) {
        showError(kErrFileNotFound, QStringLiteral("File not found: %1").arg(sourceFile));
        return false;
    }
    QString destination = destinationFile;
    if (QFileInfo(destination).isDir())
        destination = QDir(destination).filePath(QFileInfo(sourceFile).fileName());

    // The temporary name is taken in the destination's folder, so the rename stays on one file system.
    const QFileInfo target(destination);
    QTemporaryFile reserve(
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
        showError(kErrPathFileAccess, reserve.errorString());
        return false;
    }
    const QString temporary = reserve.fileName();
    reserve.close();

    std::error_code ec;
    fs::copy_file(nativePath(sourceFile), nativePath(temporary), fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(nativePath(temporary), nativePath(destination), ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(nativePath(temporary), ignored);
        showError(ec);
        return false;
    }
    return true;
}

} // namespace DatabaseFileRoutines
