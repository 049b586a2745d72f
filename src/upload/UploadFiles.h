#pragma once

// Sending one picture or media file to the web site: the file goes into the remote picture folder or
// the remote media folder by its extension, with one FTP log-on of its own. A file that was not sent
// is counted in FailedPictureCount and its local path recorded in T_ExceptionImage, from where the
// exception window sends it again. The upload screen and the site synchronisation both send their
// files through here.

#include "upload/clsFTP.h"

#include <QString>

namespace db {
class Connection;
}

namespace modMainModule {

// The upload settings of the settings dialog's Connect, trimmed; the password is kept in memory only.
inline QString FtpServerURL;
inline QString FtpUserName;
inline QString FtpPassword;
inline QString FtpImagePath;
inline QString FtpMediaPath;

// Files not sent since the count was last reset (the synchronisation resets it for a question run).
inline int FailedPictureCount = 0;
// Files the exception window sent, and its record of them.
inline int ExceptionUploadCount = 0;
inline QString ExceptionUploadLog;

} // namespace modMainModule

namespace upload {

// The message the caller shows once after a run in which FailedPictureCount rose.
QString FailedPicturesMessage();

// The remote path of a file: the folder, "/" when the folder does not end with one, the name.
QString RemotePath(const QString& folder, const QString& name);
// The name a stored file name is sent under: its last part by either separator. "" (refused) when
// the name is empty, "." or "..", or when any part of it is "..".
QString RemoteFileName(const QString& storedName);
// Pictures (jpg, jpeg, png, bmp, in any letter case) go to the picture folder; the rest is media.
bool IsPictureFile(const QString& name);
// The remote folder of a file by its kind: FtpImagePath or FtpMediaPath.
QString RemoteFolderFor(const QString& name);

class UploadFiles
{
public:
    UploadFiles();

    // Every status text: "Uploading <file> ...", "Checking internet connection....", and the
    // client's "Checking connection..." while the machine is offline.
    void setStatusCallback(StatusCallback callback) { m_status = std::move(callback); }
    // Called again and again while a log-on or a file waits on the server (see clsFTP).
    void setWaitCallback(std::function<void()> callback) { m_wait = std::move(callback); }
    // Where files not sent are recorded; without one they go to the program folder's database.
    void setExceptionDatabase(db::Connection* connection) { m_exceptions = connection; }

    // Sends sourcePath/sFileName under sDestFileName (sFileName when that is blank) into the remote
    // folder its extension chooses, and answers the remote path written ("images/a.jpg"). "" when
    // nothing was sent: a blank name, a name refused or without extension (shown in a message box),
    // or a failed upload (counted and recorded). strDestPath is the folder the caller expects; the
    // answer names the folder actually used.
    QString FTPCopyFile(const QString& strSourcePath, const QString& strDestPath, const QString& sFileName,
        const QString& sDestFileName);

    // Puts a local file into the remote media folder when IsMediaFile is set, else into the picture
    // folder, under txtRemoteFileName. True only when the file was sent; otherwise the failure is
    // counted and recorded. Waits while the machine is offline. IsMediaFile is cleared at the end.
    bool upload(const QString& txtLocalFileName, const QString& txtRemoteFileName);

    bool IsMediaFile = false;

    // Why the last file that was not sent stayed behind: the server's or the client's message, or
    // what was wrong with the file. Kept until the next file that is not sent.
    const QString& lastFailure() const { return m_lastFailure; }

private:
    void status(const QString& text) const;
    // Answers the client's message in *failure when the file was not sent.
    bool send(const QString& localFile, const QString& remotePath, QString* failure);
    void recordFailure(const QString& localFile);

    StatusCallback m_status;
    std::function<void()> m_wait;
    db::Connection* m_exceptions = nullptr;
    QString m_lastFailure;
};

} // namespace upload
