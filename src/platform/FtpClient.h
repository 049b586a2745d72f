#pragma once

// A small FTP client over libcurl for sending single files to a web site: active mode (the server
// connects back for the data), one easy handle per client. A log-on keeps its connection for the
// transfer that follows; a transfer closes the connection when it ends, so every file costs one
// log-on of its own. The user and password travel only in libcurl's own options: never in a URL,
// an error text or the client's record of server replies.
//
// A request runs on the caller's thread and hands control to the caller's pulse between its steps,
// at least ten times a second, so a window can be served while a file goes. Some waits happen inside
// one step (the library waits there for the server's reply to a file sent and to QUIT): there the
// pulse comes once a second, and the wait pulse, given one, runs on a thread of the client's own as
// the site connections' pulse does. A request in which the server neither replies nor moves a byte
// for the stall time fails, a reply awaited inside one step included.

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace platform {

class CallWatcher;

class FtpClient
{
public:
    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // False when the transfer library could not be set up; every request then fails.
    bool isValid() const { return m_curl != nullptr; }

    // Called between the steps of every request; answering false stops the request. Meanwhile a
    // request of the same client is refused and closing waits for the running one to end.
    using Pulse = std::function<bool()>;
    void setPulse(Pulse pulse) { m_pulse = std::move(pulse); }
    // Run while a step of a request holds the calling thread in the transfer library: once it has
    // been held 50 ms, and about every 50 ms after, on a thread of the client's own; the calling
    // thread goes on only once a running wait pulse has ended. Set before the first request. It
    // must not use the client.
    void setWaitPulse(std::function<void()> pulse) { m_waitPulse = std::move(pulse); }
    // Seconds without a reply or a byte moved after which a request fails (0: no limit).
    void setStallTimeout(int seconds) { m_stallSeconds = seconds; }
    int stallTimeout() const { return m_stallSeconds; }

    void setServer(const QString& host, int port);
    void setCredentials(const QString& user, const QString& password);

    // Logs on with a request that transfers nothing (on the server's root folder); true when the
    // server took the log-on. The connection stays open for the next transfer.
    bool logOn();
    // Sends a local file to a remote path relative to the log-on folder; the remote folders must
    // exist. False when the local file cannot be read or the server refuses.
    bool put(const QString& localPath, const QString& remotePath, bool binary);
    // Fetches a remote file into a local one, replaced only when the whole file has arrived.
    bool get(const QString& remotePath, const QString& localPath, bool binary);
    // Lists a remote folder (relative to the log-on folder; "" for that folder itself) into
    // `listing`; false when the server has no such folder or refuses the listing. The connection
    // stays open for the next request.
    bool list(const QString& remoteFolder, QByteArray& listing);
    // Closes the connection (the server is told QUIT when one is open).
    void close();

    // What went wrong with the last request: libcurl's text and the server's last reply.
    const QString& lastError() const { return m_lastError; }
    // The server's last reply line ("550 Permission denied."), "" when none came.
    const QString& lastResponse() const { return m_lastResponse; }
    long lastResponseCode() const { return m_lastResponseCode; }

    // Splits "host", "host:port" or "[v6]:port" (the scheme already gone, a closing "/" allowed);
    // false for an empty host or a port that is no number from 1 to 65535.
    static bool splitHostPort(const QString& server, QString& host, int& port);

private:
    // The URL of a remote path on the server, every segment escaped; never with the credentials.
    QByteArray urlOf(const QString& remotePath) const;
    void prepare(const QString& remotePath, bool forbidReuse);
    bool perform();
    // True (with the reason as the last error) while a request runs.
    bool refusedWhileBusy();

    // Runs a call into the transfer library, watched when there is a wait pulse.
    template <typename Call> void held(Call call);
    // The pulse, from inside a step that has gone long without one; false when it asks to stop.
    bool pulseInsideStep();

    // libcurl's callbacks, defined beside the client.
    friend struct FtpClientHooks;

    void* m_curl = nullptr; // CURL*
    void* m_multi = nullptr; // CURLM*: drives the requests and keeps the open connection
    Pulse m_pulse;
    std::function<void()> m_waitPulse;
    std::unique_ptr<CallWatcher> m_watcher; // made at the first call with a wait pulse
    std::chrono::steady_clock::time_point m_lastPulse; // the pulse's last run in this request
    bool m_stoppedInStep = false; // the pulse, run inside a step, asked to stop
    int m_stallSeconds = 0;
    bool m_busy = false; // a request runs (the pulse may call back into the client)
    bool m_closeWhenDone = false;
    // When a reply or data last came or data last went, for the stall test.
    std::chrono::steady_clock::time_point m_lastMove;
    QString m_host;
    int m_port = 21;
    QByteArray m_user;
    QByteArray m_password;
    QString m_lastError;
    QString m_lastResponse;
    // The last reply that refused something (4xx, 5xx): closing the connection adds a "221" reply
    // after it, which must not hide why the request failed.
    QString m_lastRefusal;
    long m_lastResponseCode = 0;
};

} // namespace platform
