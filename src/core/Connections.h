#pragma once

// The shared database connection (DBConnection in core/Globals.h), the web site's database
// connection and the file "networkpath.txt" that records a database file used from elsewhere.

#include "core/Globals.h"
#include "platform/Odbc.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>

class QFile;

namespace modMainModule {

inline const QString kNetworkPathFileName = QStringLiteral("networkpath.txt");

// Writes "networkpath.txt": one path per WriteLine, each ended by CR LF, UTF-8.
class TextFileWriter
{
public:
    // Creates (or empties) the file; raises platform::Error when it cannot.
    explicit TextFileWriter(const QString& path);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void WriteLine(const QString& text);
    void Close();

private:
    std::unique_ptr<QFile> m_file;
};

inline std::unique_ptr<TextFileWriter> NetworkPathFile;

// The web site's database, opened for the upload.
inline std::unique_ptr<odbc::Connection> RemoteConnection;

// Set by the Word export layer to close and drop the word-processing objects it keeps alive
// for the whole process; ReleaseGlobalObjects calls it on exit.
inline std::function<void()> ReleaseWordApplication;

// The database key: [Database] Password of "quizloom.ini" in the program folder.
QByteArray DatabaseKey();
// The local database file: program folder + "/db/Brenlow.mdb".
QString LocalDatabasePath();
// The folder of a database file (up to and including its last '/' or '\') + "images".
QString ImageFolderOf(const QString& databasePath);
// The media folder beside a database file: its folder followed by "media".
QString MediaFolderOf(const QString& databasePath);

// Opens a database file of the program with the key: a file that opens but holds none of the
// program's tables is refused as no database (db::ErrNotADatabase), and the connection stays closed.
void OpenDatabaseFile(db::Connection& connection, const QString& path, const QByteArray& key);
void OpenDatabaseFile(db::Connection& connection, const QString& path);

void ConnectMDBDataBase();
bool ConnectNetworkDatabase(std::exception_ptr* failure = nullptr);
void CloseDataBaseConnection();
qint32 ConnectRemoteDatabase();
void ReleaseGlobalObjects();

void CreateNetworkPathFile();
// The lines of "networkpath.txt" joined without separators; "" when missing or empty.
QString ReadNetworkPathFile();

// The drive root ("D:\"), the share root ("\\server\share\") or, for a POSIX path, the mount
// point holding it; "" for anything else. The first form trims the caller's variable in place.
QString GetPathRoot(QString& path);
QString GetPathRoot(const QString& path);

bool IsNetworkAvailable();
void CheckNetworkConnection();

} // namespace modMainModule
