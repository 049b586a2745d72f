/*
 * Supports the database transfer windows: opening the source file and the local destination,
 * backing up the local file, clearing the source's questions and pictures, and the rollover look
 * of the window's buttons. Most file errors are shown at once in a message box with their number
 * and text, and the function then returns false or "" instead of raising. Clearing is different:
 * it rolls the transaction back and reports. OpenMDB returns the error number. Paths are converted
 * to the local 8-bit encoding for std::filesystem.
 */
#include "core/DatabaseFileRoutines.h"

#include "core/Alert.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/WaitCursor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPalette>
#include <QTemporaryFile>
#include <QWidget>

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
    // Shows "<number> <text>" in a plain message box titled with the active form's title.
    dialogs::plainMessage(QStringLiteral("%1 %2").arg(number).arg(description), 64, modMainModule::ActiveFormTitle);
}

void showError(const std::error_code& ec)
{
    showError(ec.value(), QString::fromLocal8Bit(ec.message().c_str()));
}

// Raises error 6 when an intermediate result leaves the qint16 range.
qint16 checked16(int value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw platform::Error(kErrOverflow, QStringLiteral("Overflow"));
    return qint16(value);
}

} // namespace

// One step of (a * previous + b) mod m, with each step checked. For example, a=5, previous=7, b=3,
// m=16 gives 35, then 38, then 6. a=200 with previous=200 overflows at 40000. The remainder takes
// the sign of the sum.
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
    // An empty path returns false without touching the disk.
    if (path.isEmpty())
        return false;
    std::error_code ec;
    const fs::file_status status = fs::status(nativePath(path), ec);
    if (ec) {
        // A missing file or a non-folder in the path gives a plain false. Any other error, such as
        // denied access, is shown first. A folder also counts as existing.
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
    // A destination that is a folder receives the source's file name inside it.
    if (QFileInfo(destination).isDir())
        destination = QDir(destination).filePath(QFileInfo(sourceFile).fileName());

    // The temporary name is taken in the destination's folder, so the rename stays on one file system.
    const QFileInfo target(destination);
    QTemporaryFile reserve(
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    // Auto-remove is off so the reserved name survives close. The hidden name, a '.' plus the
    // target name plus six unique characters, sits beside the target.
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
        showError(kErrPathFileAccess, reserve.errorString());
        return false;
    }
    const QString temporary = reserve.fileName();
    reserve.close();

    std::error_code ec;
    // The copy overwrites the reserved empty file, and then the rename replaces any existing
    // destination, so the destination is written only by the rename. On any failure the temporary
    // file is removed and the error is shown.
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

// --- the source database's questions and field types ----------------------------------------

QString SourceImagesFolder(const QString& databaseFilePath)
{
    // Takes the folder of the file, drops its last three characters and adds "/db/images". For
    // example, "C:/src/db/Src.mdb" gives "C:/src/db/images", and a bare file name gives
    // "/db/images".
    QString path = QDir::fromNativeSeparators(databaseFilePath);
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    QString folder = slash < 0 ? QString() : path.left(slash);
    folder.chop(qMin<qsizetype>(3, folder.size()));
    return folder + QStringLiteral("/db/images");
}

namespace {

// Deletes the regular files directly inside the folder; a missing folder is nothing to do.
void deletePictureFiles(const QString& folder)
{
    const fs::path dir = nativePath(folder);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(dir, ec);
    if (ec || !fs::is_directory(status))
        return; // no such folder, or a link standing in for it
    // Entries are judged without following links, so only regular files are removed; links and
    // subfolders stay.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status entry = it->symlink_status(ec);
        if (ec)
            break;
        if (!fs::is_regular_file(entry))
            continue;
        fs::remove(it->path(), ec);
        if (ec)
            break;
    }
    // The first error stops the loop and is raised as error 75, which makes ClearSourceQuestions
    // roll back its rows. Files already deleted stay deleted.
    if (ec)
        throw platform::Error(kErrPathFileAccess, QString::fromLocal8Bit(ec.message().c_str()));
}

} // namespace

bool ClearSourceQuestions(db::Connection& connection, const QString& databaseFilePath, const QString& caption)
{
    platform::WaitCursor wait;
    using modMainModule::ActiveFormTitle;
    // Any answer but 6 leaves the database untouched and returns false.
    if (dialogs::plainMessage(
            QStringLiteral("This will delete records from Source database table(s), Do you want to continue?"), 4 + 64,
            ActiveFormTitle)
        != 6)
        return false;
    db::Transaction transaction(connection);
    try {
        // Rows are deleted in the order years, answers, questions. The picture folder is emptied
        // inside the same try, so a failure there also rolls back the row deletions.
        connection.execute(QStringLiteral("delete from CC_QuestionYear"));
        connection.execute(QStringLiteral("delete from CC_Answer"));
        connection.execute(QStringLiteral("delete from CC_Question"));
        deletePictureFiles(SourceImagesFolder(databaseFilePath));
        // A second question decides whether flash cards and chapters are deleted too; declining
        // still commits the question deletions.
        if (dialogs::plainMessage(
                QStringLiteral("Do you want delete the chapters and its details?"), 4, ActiveFormTitle)
            == 6) {
            connection.execute(QStringLiteral("delete from CC_FlashCard"));
            connection.execute(QStringLiteral("delete from CC_Chapter"));
        }
        transaction.commit();
    } catch (const std::exception& e) {
        transaction.rollback();
        const auto* error = dynamic_cast<const platform::Error*>(&e);
        // The message uses the error's number and description when it is a platform::Error, and
        // what() otherwise.
        const QString text = error ? QStringLiteral("%1 %2").arg(error->number()).arg(error->description())
                                   : QString::fromLocal8Bit(e.what());
        modMainModule::ShowAlert(QString(), -1, text, 64, caption);
        return false;
    }
    dialogs::plainMessage(QStringLiteral("Records deleted Successfully !!!!!!"), 64, ActiveFormTitle);
    return true;
}

QString FieldTypeName(int code)
{
    switch (code) {
    case 3:
        return QStringLiteral("Long Integer");
    case 5:
        return QStringLiteral("Double");
    case 6:
        return QStringLiteral("Currency");
    case 7:
        return QStringLiteral("Date/Time");
    case 11:
        return QStringLiteral("Yes/No");
    case 130:
        return QStringLiteral("Char");
    case 202:
        return QStringLiteral("Text");
    case 205:
        return QStringLiteral("OLE Object");
    default:
        // Unknown codes are shown as their number.
        return QString::number(code);
    }
}

} // namespace DatabaseFileRoutines

namespace DatabaseFileRoutines {

// --- opening the two files of a transfer window ----------------------------------------------

int OpenMDB(std::unique_ptr<db::Connection>& connection, const QString& path)
{
    platform::WaitCursor wait;
    // The caller's connection is dropped first, so after a failure it is null; the new one is
    // handed over only after OpenDatabaseFile accepts it. Returns 0, the platform::Error number,
    // or ErrNotADatabase for any other exception. This overload adds no list indexes.
    connection.reset();
    auto conn = std::make_unique<db::Connection>();
    try {
        modMainModule::OpenDatabaseFile(*conn, path, modMainModule::DatabaseKey());
    } catch (const platform::Error& e) {
        return int(e.number());
    } catch (const std::exception&) {
        return db::ErrNotADatabase;
    }
    connection = std::move(conn);
    return 0;
}

int OpenDestMDB(std::unique_ptr<db::Connection>& connection)
{
    return OpenMDB(connection, modMainModule::LocalDatabasePath());
}

QString BackupLocalDatabase(const QDateTime& now)
{
    platform::WaitCursor wait;
    const QString local = modMainModule::LocalDatabasePath();
    // Drops the last four characters, the ".mdb" of the local file name.
    const QString stem = local.left(local.size() - 4);
    // The C locale keeps the stamp the same whatever the user's language. hh with AP is the
    // 12-hour clock, so names read like "Brenlow_BAK1_<ddMMyy>_<hhmm>PM.mdb".
    const QString stamp = QLocale::c().toString(now, QStringLiteral("ddMMyy")) + QLatin1Char('_')
        + QLocale::c().toString(now, QStringLiteral("hhmmAP"));
    QString name;
    // The number counts up from 1 until the name is free, so two backups in the same minute get
    // BAK1 and BAK2.
    for (int i = 1;; ++i) {
        name = stem + QStringLiteral("_BAK%1_").arg(i) + stamp + QStringLiteral(".mdb");
        if (!FileExists(name))
            break;
    }
    // CopyFileWindowsWay has already shown any failure; "" tells the caller that no backup exists.
    if (!CopyFileWindowsWay(local, name))
        return QString();
    dialogs::plainMessage(
        QStringLiteral("Destination Database backup completed.!!!!!"), 64, modMainModule::ActiveFormTitle);
    return name;
}

QString BackupLocalDatabase()
{
    return BackupLocalDatabase(QDateTime::currentDateTime());
}

void MakeRolloverEffect(QWidget* form, const QString& name)
{
    // Each pair is a caption label and the stem of its two images, named with "_0" for the normal
    // picture and "_1" for the hover picture; missing widgets are skipped.
    static const char* const buttons[][2] = { { "lblBrowseAccess", "imgBrowsAccess" }, { "lblConnect", "imgConnect" },
        { "lblBrowseDestination", "imgBrowseDestination" }, { "lblExport", "imgExport" } };
    platform::WaitCursor wait;
    auto child = [form](const QString& n) { return form->findChild<QWidget*>(n); };
    auto show = [&](const QString& image, bool hover) {
        if (QWidget* normal = child(image + QStringLiteral("_0")))
            normal->setVisible(!hover);
        if (QWidget* over = child(image + QStringLiteral("_1")))
            over->setVisible(hover);
    };
    auto caption = [&](const char* label, const QColor& c) {
        if (QWidget* w = child(QLatin1String(label))) {
            QPalette pal = w->palette();
            pal.setColor(QPalette::WindowText, c);
            w->setPalette(pal);
        }
    };
    const QString n = name.trimmed();
    // An empty name resets every button, and the close button, to its normal image, and sets the
    // four captions to white.
    if (n.isEmpty()) {
        for (const auto& b : buttons) {
            show(QLatin1String(b[1]), false);
            caption(b[0], Qt::white);
        }
        show(QStringLiteral("imgClose"), false);
        return;
    }
    if (n == QLatin1String("imgClose")) {
        show(n, true);
        return;
    }
    // A matching label shows its hover image and a black caption. Other buttons are left as they
    // are, and unknown names change nothing.
    for (const auto& b : buttons)
        if (n == QLatin1String(b[0])) {
            show(QLatin1String(b[1]), true);
            caption(b[0], Qt::black);
        }
}

} // namespace DatabaseFileRoutines
