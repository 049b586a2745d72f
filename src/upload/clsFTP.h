#pragma once

// The upload's FTP client: a session of one user on one server (PSERVER with or without "ftp://", an
// optional ":port"), files sent in active mode. It waits while the machine is offline, serving the
// window system and telling its caller through a status callback; while a log-on or a file goes it
// serves the window system too, and a server that stalls fails the request after
// FtpStallTimeoutSeconds.

#include <QString>
#include <functional>
#include <memory>

namespace platform {
class FtpClient;
}

namespace modMainModule {

// Seconds in which an FTP server must reply or move a byte; a log-on or transfer that waits longer
// fails with a message saying so.
inline int FtpStallTimeoutSeconds = 60;

} // namespace modMainModule

namespace upload {

// Error numbers are relative to this base, as the program's other object errors are.
inline constexpr long kObjectErrorBase = -2147221504L;

enum FtpErrorNumber : long {
    FtpErrNotConnected = kObjectErrorBase + 2005, // PutFile without a session
    FtpErrGetFile = kObjectErrorBase + 2006, // a failure inside GetFile
    FtpErrNoHost = kObjectErrorBase + 2007, // FCONNECT with an empty host
    FtpErrNoLibrary = kObjectErrorBase + 2008, // the transfer library cannot be set up
    FtpErrCredentialsInAddress = kObjectErrorBase + 2009, // "ftp://user:password@host"
};

inline constexpr int FTP_TRANSFER_TYPE_ASCII = 1;
inline constexpr int FTP_TRANSFER_TYPE_BINARY = 2;

using StatusCallback = std::function<void(const QString&)>;

// Whether the machine is online. The default answers true; tests set their own.
using OnlineTest = std::function<bool()>;
void SetOnlineTest(OnlineTest test);
bool MachineOnline();

// Lets the window system run between the waits of a transfer.
void YieldToWindows(int times = 1);

// "ftp://" removed from the front without regard to case, and only there.
QString StripFtpScheme(const QString& server);
// True when the address carries a user or password ("user:password@host").
bool AddressHoldsCredentials(const QString& server);

class clsFTP
{
public:
    // Raises FtpErrNoLibrary when the transfer library cannot be set up.
    clsFTP();
    ~clsFTP();
    clsFTP(const clsFTP&) = delete;
    clsFTP& operator=(const clsFTP&) = delete;

    QString FileLIST;
    // The session: 0 for none. Set to 0 by a caller, the session is dropped and the next FCONNECT
    // logs on anew.
    qintptr mlConnection = 0;
    QString PUser;
    QString PPassword;
    QString PSERVER;
    QString PSOURCEPATH;
    QString FTPPATH;

    // Logs on with PSERVER, PUser and PPassword. False with a session already open (which stays),
    // and for a refused log-on. Raises FtpErrNoHost for an empty host and FtpErrCredentialsInAddress
    // for an address holding a user or password.
    bool FCONNECT();
    bool Connected() const { return mlConnection != 0; }
    // Sends a file; while the machine is offline it waits, reporting "Checking connection...".
    // Raises FtpErrNotConnected without a session.
    bool PutFile(const QString& LocalFileAndPath, const QString& ServerFileAndPath, int TransferType);
    bool GetFile(const QString& ServerFileAndPath, const QString& DestinationFileAndPath, int TransferType);
    // Lists a folder of the server into Listing (one line an entry; "" for an empty folder). False
    // without a session and when the server has no such folder; the session stays open.
    bool ListFolder(const QString& ServerFolder, QString& Listing);
    // Closes the session; the settings PSERVER, PUser and PPassword stay. Always false.
    bool Disconnect();

    void setStatusCallback(StatusCallback callback) { m_status = std::move(callback); }
    // Called again and again, after the window system was served, while a log-on or transfer waits
    // on the server. While the transfer library holds the calling thread in a wait of its own, it is
    // called from another thread, the calling thread held until it has ended (as a site connection's
    // pulse is). Set before the first log-on.
    void setWaitCallback(std::function<void()> callback) { m_wait = std::move(callback); }

    // Why the last log-on or transfer failed, with the server's reply; "" after a success.
    QString LastResponseText() const;

private:
    void status(const QString& text) const;
    void dropSession();

    std::unique_ptr<platform::FtpClient> m_client;
    qintptr m_openedSession = 0;
    QString m_server;
    QString m_user;
    QString m_password;
    StatusCallback m_status;
    std::function<void()> m_wait;
};

} // namespace upload
