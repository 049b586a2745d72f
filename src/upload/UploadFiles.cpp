/*
 * Sends one local file to the site over FTP, and records it when it does not get there.
 * FTPCopyFile checks the stored names and picks the remote folder by extension. It then sets
 * IsMediaFile, because upload chooses its folder from that flag rather than from the name. upload
 * reads and clears the flag, checks the local file, and hands the put to send. send logs on with a
 * new client for each file and keeps retrying while the machine is offline. A file that was not
 * sent sets m_lastFailure, raises FailedPictureCount, and is added to the exception store, either
 * in the given database or in the program folder's own.
 */
#include "upload/UploadFiles.h"

#include "core/Alert.h"
#include "core/SystemInfo.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ErrorText.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitCursor.h"
#include "upload/ExceptionImageStore.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace modMainModule;

namespace upload {

namespace {

const QString kCheckingInternet = QStringLiteral("Checking internet connection....");

// Both kinds of slash count, so a source folder that already ends in a backslash gets no extra
// "/".
bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString refusalText(const QString& name, const QString& reason)
{
    return QStringLiteral("The file \"%1\" was not uploaded: %2").arg(name, reason);
}

} // namespace

QString FailedPicturesMessage()
{
    return QStringLiteral("Some images were not uploaded due to bad connection.\r\n"
                          "You can see images in Exception image list.");
}

// For example ("images", "a.jpg") and ("images/", "a.jpg") both give "images/a.jpg", and an empty
// folder gives the bare "a.jpg".
QString RemotePath(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// For example "pics\sub/a.jpg" splits into pics, sub and a.jpg, and answers "a.jpg". "x/../a.jpg"
// is refused for its ".." part. "dir/" is refused because its last part is empty. The split always
// yields at least one part, so last() has something to read.
QString RemoteFileName(const QString& storedName)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = storedName.split(separators);
    for (const QString& part : parts)
        if (part == QLatin1String(".."))
            return QString();
    const QString name = parts.last();
    if (name.isEmpty() || name == QLatin1String("."))
        return QString();
    // A line break or other control character would end the command that carries the name.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QString();
    return name;
}

bool IsPictureFile(const QString& name)
{
    // The last dot decides the extension, so "a.b.JPG" reads "jpg" and is a picture. A name with
    // no dot is not a picture, so RemoteFolderFor sends it to the media folder.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = name.mid(dot + 1).toLower();
    return extension == QLatin1String("jpg") || extension == QLatin1String("png") || extension == QLatin1String("bmp")
        || extension == QLatin1String("jpeg");
}

QString RemoteFolderFor(const QString& name)
{
    return IsPictureFile(name) ? FtpImagePath : FtpMediaPath;
}

UploadFiles::UploadFiles() = default;

void UploadFiles::status(const QString& text) const
{
    if (m_status)
        m_status(text);
}

QString UploadFiles::FTPCopyFile(
    const QString& strSourcePath, const QString& strDestPath, const QString& sFileName, const QString& sDestFileName)
{
    // The folder follows the file's kind, as the put does, so the answer names where the file went.
    Q_UNUSED(strDestPath);
    // A blank name returns "" quietly: no message, no count and no exception record.
    if (sFileName.trimmed().isEmpty())
        return QString();
    // An empty source folder becomes "/". A folder ending in either separator is left as it is.
    QString source = strSourcePath;
    if (source.isEmpty() || !isSeparator(source.back()))
        source += QLatin1Char('/');

    // A blank destination falls back to the source name, so both names pass the same checks below.
    const QString storedDest = sDestFileName.trimmed().isEmpty() ? sFileName : sDestFileName;
    const QString localName = RemoteFileName(sFileName);
    const QString destName = RemoteFileName(storedDest);
    // These refusals show a message box but are neither counted nor recorded, unlike a failed put.
    // A destination such as "readme", with no dot, is refused here.
    if (localName.isEmpty() || destName.isEmpty() || !destName.contains(QLatin1Char('.'))) {
        m_lastFailure = localName.isEmpty() || destName.isEmpty()
            ? refusalText(localName.isEmpty() ? sFileName : storedDest,
                  QStringLiteral("a file name must name a file inside its folder."))
            : refusalText(destName, QStringLiteral("the file name has no extension."));
        dialogs::plainMessage(m_lastFailure, 64, ApplicationTitle());
        return QString();
    }
    // This is the same test RemoteFolderFor uses, so the path answered below is the folder upload
    // will actually choose from this flag.
    IsMediaFile = !IsPictureFile(destName);
    const QString remote = RemotePath(RemoteFolderFor(destName), destName);
    // The local file is looked for by the last part of its stored name, inside the source folder.
    if (!upload(source + localName, destName))
        return QString();
    return remote;
}

bool UploadFiles::upload(const QString& txtLocalFileName, const QString& txtRemoteFileName)
{
    platform::WaitCursor wait;
    status(QStringLiteral("Uploading %1 ...").arg(txtLocalFileName));
    YieldToWindows(1);
    // The flag is read and cleared before anything can fail, so the next direct call defaults to
    // the picture folder whatever happens to this one.
    const QString folder = IsMediaFile ? FtpMediaPath : FtpImagePath;
    IsMediaFile = false;

    bool sent = false;
    QString failure;
    // The name is checked again because callers may call upload directly, not only through
    // FTPCopyFile.
    const QString name = RemoteFileName(txtRemoteFileName);
    const QFileInfo local(txtLocalFileName);
    // A file that is not there costs no log-on.
    if (name.isEmpty()) {
        failure = refusalText(txtRemoteFileName, QStringLiteral("a file name must name a file inside its folder."));
    } else if (!local.isFile() || !local.isReadable()) {
        failure = QStringLiteral("The file %1 is not there or cannot be read.").arg(txtLocalFileName);
    } else {
        // A throw from send is shown in an alert and is still counted and recorded below, just
        // like a refusal.
        try {
            sent = send(txtLocalFileName, RemotePath(folder, name), &failure);
        } catch (const std::exception& e) {
            failure = platform::errorDescription(e);
            ShowAlert(QString(), -1, failure, 16, QStringLiteral("Upload:"));
        }
    }
    if (!sent) {
        // A failure with no message from the server or client still gets text, so lastFailure is
        // never left empty after a failed file.
        m_lastFailure = failure.isEmpty() ? QStringLiteral("The file %1 was not sent.").arg(txtLocalFileName)
                                          : failure;
        recordFailure(txtLocalFileName);
    }
    return sent;
}

bool UploadFiles::send(const QString& localFile, const QString& remotePath, QString* failure)
{
    // One client, and so one log-on, for this one file.
    clsFTP ftp;
    ftp.PUser = FtpUserName;
    ftp.PPassword = FtpPassword;
    ftp.PSERVER = FtpServerURL;
    ftp.setStatusCallback(m_status);
    ftp.setWaitCallback(m_wait);
    // Not connected and offline: wait 200 ms, yield to the window, and log on again. There is no
    // limit on retries while offline. Once the machine is online, a refusal from the server ends
    // the loop with its message.
    for (;;) {
        ftp.FCONNECT();
        if (!ftp.Connected()) {
            if (MachineOnline()) {
                *failure = ftp.LastResponseText();
                return false;
            }
            status(kCheckingInternet);
            platform::pause(200);
            YieldToWindows(3);
            continue;
        }
        if (ftp.PutFile(localFile, remotePath, FTP_TRANSFER_TYPE_BINARY)) {
            platform::pause(200);
            return true;
        }
        // A put that fails while offline goes round again, and the next pass logs on afresh before
        // it retries the same file.
        if (MachineOnline()) {
            *failure = ftp.LastResponseText();
            return false;
        }
        platform::pause(200);
        YieldToWindows(3);
        status(kCheckingInternet);
    }
}

void UploadFiles::recordFailure(const QString& localFile)
{
    // The count rises before the store is written, so a file still counts as failed even when
    // recording it throws. That error is reported and not rethrown.
    ++FailedPictureCount;
    try {
        if (m_exceptions) {
            ExceptionImageStore(*m_exceptions).add(localFile);
        } else {
            const auto connection = ExceptionImageStore::openUploadDatabase();
            ExceptionImageStore(*connection).add(localFile);
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("UploadFiles - upload"), e);
    }
}

} // namespace upload
