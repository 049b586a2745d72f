/*
 * Manages the shared database connection and the files around it. A database file is opened with
 * the ini key and is accepted only when both marker tables are present. Opening the local file
 * also points the image and media folders beside it and deletes networkpath.txt. A network open
 * swaps in its new connection only after it succeeds. TextFileWriter writes networkpath.txt line
 * by line, ReadNetworkPathFile reads it back joined, and GetPathRoot finds the drive, share or
 * mount root of a path.
 */
#include "core/Connections.h"

#include "core/Alert.h"
#include "core/ListIndexes.h"
#include "core/SystemInfo.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <optional>

namespace modMainModule {

namespace {

// Errors a closed connection raises, numbered as the program reports them elsewhere.
constexpr long kErrObjectNotSet = 91;
constexpr long kErrPathFileAccess = 75;

QString networkPathFile()
{
    return platform::programPath(kNetworkPathFileName);
}

// The mount point holding a POSIX path; a path that does not exist yet is judged by the
// nearest folder above it that does.
QString mountRoot(const QString& path)
{
    // Walks up from the path until something exists; QFileInfo gives a root itself as its parent,
    // which ends the walk. For example, a missing "/mnt/data/new/q.mdb" is judged by "/mnt/data"
    // when that exists. An invalid storage gives "".
    QString probe = QDir::cleanPath(path);
    while (!probe.isEmpty() && !QFileInfo::exists(probe)) {
        const QString parent = QFileInfo(probe).path();
        if (parent == probe)
            break;
        probe = parent;
    }
    const QStorageInfo storage(probe);
    return storage.isValid() ? storage.rootPath() : QString();
}

} // namespace

// ---------------------------------------------------------------------------
TextFileWriter::TextFileWriter(const QString& path)
    : m_file(std::make_unique<QFile>(path))
{
    // Truncate empties an existing file. A failed open raises error 75 with Qt's message, so a
    // writer that was constructed without an exception holds an open file.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::Error(kErrPathFileAccess, m_file->errorString());
}

TextFileWriter::~TextFileWriter() = default;

void TextFileWriter::WriteLine(const QString& text)
{
    if (!m_file->isOpen())
        throw platform::Error(kErrPathFileAccess, QStringLiteral("The file is closed."));
    // Each line is its UTF-8 bytes followed by CR LF. A short write raises error 75, and so does
    // any write after Close.
    const QByteArray bytes = text.toUtf8() + "\r\n";
    if (m_file->write(bytes) != bytes.size())
        throw platform::Error(kErrPathFileAccess, m_file->errorString());
}

void TextFileWriter::Close()
{
    if (m_file->isOpen()) {
        m_file->flush();
        m_file->close();
    }
}

// ---------------------------------------------------------------------------
QByteArray DatabaseKey()
{
    return platform::readIniValue(
        platform::programPath(QStringLiteral("quizloom.ini")), QStringLiteral("Database"), QStringLiteral("Password"))
        .toUtf8();
}

QString LocalDatabasePath()
{
    return platform::programPath(QStringLiteral("db/Brenlow.mdb"));
}

QString ImageFolderOf(const QString& databasePath)
{
    // cut is the position of whichever of '/' or '\' comes last, or -1 when neither is present. So
    // "Brenlow.mdb" gives plain "images", and "C:\q\Brenlow.mdb" gives "C:\q\images".
    const qsizetype cut = qMax(databasePath.lastIndexOf(QLatin1Char('/')), databasePath.lastIndexOf(QLatin1Char('\\')));
    return databasePath.left(cut + 1) + QStringLiteral("images");
}

QString MediaFolderOf(const QString& databasePath)
{
    const qsizetype cut = qMax(databasePath.lastIndexOf(QLatin1Char('/')), databasePath.lastIndexOf(QLatin1Char('\\')));
    return databasePath.left(cut + 1) + QStringLiteral("media");
}

void OpenDatabaseFile(db::Connection& connection, const QString& path)
{
    OpenDatabaseFile(connection, path, DatabaseKey());
    // The file in use may be an older one without the list indexes.
    AddListIndexes(connection);
}

void OpenDatabaseFile(db::Connection& connection, const QString& path, const QByteArray& key)
{
    connection.open(path, key);
    // Counts how many of the two marker tables the file's SQLite catalogue lists. Any count but 2,
    // including one table alone, closes the connection before raising.
    const qint64 found = connection
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                                    "name IN ('ADMIN_USER', 'T_Configuration')"))
                             .toLongLong();
    if (found != 2) {
        connection.close();
        throw platform::Error(db::ErrNotADatabase, QStringLiteral("Unrecognized database format '%1'.").arg(path));
    }
}

void ConnectMDBDataBase()
{
    // The wait cursor is held in an optional so it can be ended before the error box is shown.
    std::optional<platform::WaitCursor> wait(std::in_place);
    try {
        DBConnection = std::make_unique<db::Connection>();
        OpenDatabaseFile(*DBConnection, LocalDatabasePath());
        QuestionImagePath = ImageFolderOf(LocalDatabasePath());
        MediaPath = MediaFolderOf(LocalDatabasePath());
        ConnectedDatabaseText.clear();
        // A successful local open deletes networkpath.txt, and a failed removal is reported the
        // same way as a failed open.
        if (PathExists(networkPathFile())) {
            QFile file(networkPathFile());
            if (!file.remove())
                throw platform::Error(kErrPathFileAccess, file.errorString());
            platform::pause(500);
        }
    } catch (const std::exception& e) {
        wait.reset();
        ReportError(QStringLiteral("modMainModule - ConnectMDBDataBase"), e);
    }
}

bool ConnectNetworkDatabase(std::exception_ptr* failure)
{
    platform::WaitCursor wait;
    try {
        // The old connection is closed before the new one is tried. The folders move to the
        // network file's folder before the open, so both change even when the open fails.
        if (DBConnection)
            DBConnection->close();
        auto connection = std::make_unique<db::Connection>();
        QuestionImagePath = ImageFolderOf(NetworkDatabasePath);
        MediaPath = MediaFolderOf(NetworkDatabasePath);
        platform::pause(1000);
        OpenDatabaseFile(*connection, NetworkDatabasePath);
        // Only an opened and verified connection replaces DBConnection.
        DBConnection = std::move(connection);
        ConnectedDatabaseText = NetworkDatabasePath;
        return true;
    } catch (...) {
        // The caller reports; the connection that was open before is already closed.
        DBConnection.reset();
        if (failure)
            *failure = std::current_exception();
        return false;
    }
}

void CloseDataBaseConnection()
{
    try {
        // A missing or closed connection raises its error into the handler below, which reports
        // it. A successful close also drops the web site's connection.
        if (!DBConnection)
            throw platform::Error(kErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        if (!DBConnection->isOpen())
            throw platform::Error(
                db::ErrNoConnection, QStringLiteral("Operation is not allowed when the object is closed."));
        DBConnection->close();
        DBConnection.reset();
        RemoteConnection.reset();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - CloseDataBaseConnection"), e);
    }
}

qint32 ConnectRemoteDatabase()
{
    // Any earlier web connection is dropped first. The function returns what connect returns,
    // narrowed to 32 bits, and passes an empty password.
    RemoteConnection.reset();
    RemoteConnection = std::make_unique<odbc::Connection>();
    // The password, if the site needs one, is part of the data source's own settings.
    return static_cast<qint32>(RemoteConnection->connect(MySqlDSN, MySqlUserID, QString(), 60));
}

void ReleaseGlobalObjects()
{
    // Each release has its own try, so a failure in one never skips the other; the errors are
    // swallowed.
    try {
        DBConnection.reset();
    } catch (...) {
    }
    try {
        if (ReleaseWordApplication)
            ReleaseWordApplication();
    } catch (...) {
    }
}

void CreateNetworkPathFile()
{
    // Resetting first destroys the previous writer, which closes its file before the path is
    // deleted and created again.
    NetworkPathFile.reset();
    const QString path = networkPathFile();
    if (PathExists(path)) {
        QFile::remove(path);
        platform::pause(300);
    }
    NetworkPathFile = std::make_unique<TextFileWriter>(path);
}

QString ReadNetworkPathFile()
{
    QFile file(networkPathFile());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // Line ends of any kind are removed, not replaced: "a\r\nb\n" gives "ab".
    return text.split(lineEnd).join(QString());
}

QString GetPathRoot(QString& path)
{
    path = path.trimmed();
    return GetPathRoot(static_cast<const QString&>(path));
}

// For example, "D:\x\y" gives "D:\". "\\srv\share\dir" finds serverEnd 5 and shareEnd 11 and gives
// "\\srv\share\". "\\srv\share" has no third '\', so one is added. "\\srv" gives "".
QString GetPathRoot(const QString& input)
{
    const QString path = input.trimmed();
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        return path.left(2) + QLatin1Char('\\');
    if (path.startsWith(QLatin1Char('/')))
        return mountRoot(path);
    if (!path.startsWith(QStringLiteral("\\\\")))
        return QString();
    const qsizetype serverEnd = path.indexOf(QLatin1Char('\\'), 2);
    if (serverEnd < 0)
        return QString();
    const qsizetype shareEnd = path.indexOf(QLatin1Char('\\'), serverEnd + 1);
    if (shareEnd >= 5)
        return path.left(shareEnd + 1);
    if (shareEnd < 0 && serverEnd > 2)
        return path + QLatin1Char('\\');
    return QString();
}

bool IsNetworkAvailable()
{
    return true;
}

void CheckNetworkConnection() { }

} // namespace modMainModule
