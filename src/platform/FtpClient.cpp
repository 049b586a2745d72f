#include "platform/FtpClient.h"

#include "platform/CallWatcher.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include <chrono>
#include <curl/curl.h>
#include <mutex>
#include <optional>

namespace platform {

namespace {

constexpr long kConnectTimeoutSeconds = 30;

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* handle(void* curl)
{
    return static_cast<CURL*>(curl);
}

CURLM* multiHandle(void* multi)
{
    return static_cast<CURLM*>(multi);
}

// How long a request waits for the network before it looks at its pulse and its stall time.
constexpr int kPollMilliseconds = 50;
// A step that has gone this long without a pulse waits inside the transfer library.
constexpr std::chrono::milliseconds kStepHeld { 200 };

} // namespace

struct FtpClientHooks
{
    // Keeps the server's last reply line; what the client sends (the password among it) is never kept.
    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self)
    {
        auto* client = static_cast<FtpClient*>(self);
        if (type == CURLINFO_DATA_IN || type == CURLINFO_DATA_OUT || type == CURLINFO_HEADER_IN)
            client->m_lastMove = std::chrono::steady_clock::now();
        if (type != CURLINFO_HEADER_IN)
            return 0;
        const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (line.isEmpty())
            return 0;
        client->m_lastResponse = line;
        if (line.front() == QLatin1Char('4') || line.front() == QLatin1Char('5'))
            client->m_lastRefusal = line;
        return 0;
    }

    // Comes with every step, and once a second while a step waits for a reply.
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<FtpClient*>(self)->pulseInsideStep() ? 0 : 1;
    }

    static size_t onRead(char* buffer, size_t size, size_t count, void* file)
    {
        const qint64 read = static_cast<QFile*>(file)->read(buffer, qint64(size * count));
        return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
    }

    static size_t onWrite(char* data, size_t size, size_t count, void* file)
    {
        const qint64 written = static_cast<QSaveFile*>(file)->write(data, qint64(size * count));
        return written < 0 ? 0 : size_t(written);
    }

    static size_t onCollect(char* data, size_t size, size_t count, void* bytes)
    {
        static_cast<QByteArray*>(bytes)->append(data, qsizetype(size * count));
        return size * count;
    }
};

template <typename Call> void FtpClient::held(Call call)
{
    if (!m_waitPulse) {
        call();
        return;
    }
    if (!m_watcher)
        m_watcher = std::make_unique<CallWatcher>(m_waitPulse);
    CallWatcher::Watched watched(*m_watcher);
    call();
}

bool FtpClient::pulseInsideStep()
{
    const auto now = std::chrono::steady_clock::now();
    if (!m_pulse || now - m_lastPulse < kStepHeld)
        return true;
    // The pulse runs on this thread: the wait pulse keeps off meanwhile.
    std::optional<CallWatcher::Released> released;
    if (m_watcher)
        released.emplace(*m_watcher);
    m_lastPulse = now;
    if (m_pulse())
        return true;
    m_stoppedInStep = true;
    return false;
}

FtpClient::FtpClient()
{
    initialiseOnce();
    m_curl = curl_easy_init();
    m_multi = curl_multi_init();
    if (!m_multi && m_curl) {
        curl_easy_cleanup(handle(m_curl));
        m_curl = nullptr;
    }
}

FtpClient::~FtpClient()
{
    held([this] {
        if (m_curl)
            curl_easy_cleanup(handle(m_curl));
        // The open connection goes with the multi handle (QUIT is sent on it).
        if (m_multi)
            curl_multi_cleanup(multiHandle(m_multi));
    });
}

void FtpClient::setServer(const QString& host, int port)
{
    m_host = host;
    m_port = port;
}

void FtpClient::setCredentials(const QString& user, const QString& password)
{
    m_user = user.toUtf8();
    m_password = password.toUtf8();
}

bool FtpClient::splitHostPort(const QString& server, QString& host, int& port)
{
    QString text = server.trimmed();
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    QString portText;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return false;
            portText = rest.mid(1);
        }
    } else if (text.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        host = text.left(colon);
        portText = text.mid(colon + 1);
    } else {
        host = text; // a name, an IPv4 address or a bare IPv6 address
    }
    if (host.isEmpty())
        return false;
    for (const QChar c : host)
        if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('@'))
            return false;
    port = 21;
    if (!portText.isEmpty()) {
        bool ok = false;
        const int value = portText.toInt(&ok);
        if (!ok || value < 1 || value > 65535)
            return false;
        port = value;
    }
    return true;
}

QByteArray FtpClient::urlOf(const QString& remotePath) const
{
    QByteArray url = "ftp://";
    url += m_host.contains(QLatin1Char(':')) ? "[" + m_host.toUtf8() + "]" : QUrl::toAce(m_host);
    url += ':' + QByteArray::number(m_port) + '/';
    QByteArrayList segments;
    for (const QString& segment : remotePath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments << QUrl::toPercentEncoding(segment);
    // A path from the server's root is asked for as such; any other is relative to the log-on folder.
    if (remotePath.startsWith(QLatin1Char('/')))
        url += "%2F";
    url += segments.join('/');
    return url;
}

void FtpClient::prepare(const QString& remotePath, bool forbidReuse)
{
    CURL* curl = handle(m_curl);
    // Keeps the open connection; every option is set anew for this request.
    curl_easy_reset(curl);
    m_lastError.clear();
    m_lastResponse.clear();
    m_lastRefusal.clear();
    m_lastResponseCode = 0;
    curl_easy_setopt(curl, CURLOPT_URL, urlOf(remotePath).constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.constData());
    // Active mode: the data connection comes from the server to the address the control connection uses.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, forbidReuse ? 1L : 0L);
    // Bounds each reply the library awaits, those it awaits inside one step (the server's word that
    // a file has arrived, its answer to QUIT) among them, which the request's own stall test cannot
    // see.
    if (m_stallSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_stallSeconds));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &FtpClientHooks::onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &FtpClientHooks::onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
}

bool FtpClient::perform()
{
    using Clock = std::chrono::steady_clock;
    CURL* curl = handle(m_curl);
    CURLM* multi = multiHandle(m_multi);
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    // The request is driven step by step: between the steps the pulse runs and the stall is timed.
    CURLcode rc = CURLE_OK;
    bool stalled = false;
    bool stopped = false;
    m_busy = true;
    m_stoppedInStep = false;
    m_lastPulse = Clock::now();
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
        rc = CURLE_FAILED_INIT;
    } else {
        curl_off_t sentBefore = 0;
        m_lastMove = Clock::now();
        for (;;) {
            int running = 0;
            CURLMcode step = CURLM_OK;
            held([&] { step = curl_multi_perform(multi, &running); });
            if (step != CURLM_OK) {
                rc = CURLE_FAILED_INIT;
                break;
            }
            if (running == 0) {
                int left = 0;
                rc = CURLE_FAILED_INIT;
                while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                    if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl)
                        rc = msg->data.result;
                // A reply awaited past the stall time, and no byte since: a stall like any other.
                if (rc == CURLE_OPERATION_TIMEDOUT && m_stallSeconds > 0
                    && Clock::now() - m_lastMove >= std::chrono::seconds(m_stallSeconds))
                    stalled = true;
                stopped = rc == CURLE_ABORTED_BY_CALLBACK && m_stoppedInStep;
                break;
            }
            curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
            m_lastPulse = Clock::now();
            if (m_pulse && !m_pulse()) {
                stopped = true;
                break;
            }
            curl_off_t sent = 0;
            curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &sent);
            if (sent != sentBefore) {
                sentBefore = sent;
                m_lastMove = Clock::now();
            } else if (m_stallSeconds > 0 && Clock::now() - m_lastMove >= std::chrono::seconds(m_stallSeconds)) {
                stalled = true;
                break;
            }
        }
        // A request stopped half-way leaves its connection unusable; removing it closes it.
        held([&] { curl_multi_remove_handle(multi, curl); });
    }
    m_busy = false;
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &m_lastResponseCode);
    if (m_closeWhenDone) {
        m_closeWhenDone = false;
        close();
    }
    if (!stalled && !stopped && rc == CURLE_OK)
        return true;
    if (stalled)
        m_lastError
            = QStringLiteral("The server sent nothing for %1 seconds; the transfer was stopped.").arg(m_stallSeconds);
    else if (stopped)
        m_lastError = QStringLiteral("The transfer was stopped.");
    else
        m_lastError = QString::fromUtf8(message[0] ? message : curl_easy_strerror(rc));
    const QString& reply = m_lastRefusal.isEmpty() ? m_lastResponse : m_lastRefusal;
    if (!reply.isEmpty())
        m_lastError += QStringLiteral(" (%1)").arg(reply);
    return false;
}

bool FtpClient::refusedWhileBusy()
{
    if (!m_busy)
        return false;
    m_lastError = QStringLiteral("Another request of this FTP client is still running.");
    return true;
}

bool FtpClient::logOn()
{
    if (!m_curl || refusedWhileBusy())
        return false;
    prepare(QString(), false);
    curl_easy_setopt(handle(m_curl), CURLOPT_NOBODY, 1L);
    return perform();
}

bool FtpClient::put(const QString& localPath, const QString& remotePath, bool binary)
{
    if (!m_curl || refusedWhileBusy())
        return false;
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("%1: %2").arg(localPath, file.errorString());
        return false;
    }
    prepare(remotePath, true);
    CURL* curl = handle(m_curl);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &FtpClientHooks::onRead);
    curl_easy_setopt(curl, CURLOPT_READDATA, &file);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, binary ? 0L : 1L);
    return perform();
}

bool FtpClient::get(const QString& remotePath, const QString& localPath, bool binary)
{
    if (!m_curl || refusedWhileBusy())
        return false;
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = QStringLiteral("%1: %2").arg(localPath, file.errorString());
        return false;
    }
    prepare(remotePath, true);
    CURL* curl = handle(m_curl);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &FtpClientHooks::onWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, binary ? 0L : 1L);
    if (!perform()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_lastError = QStringLiteral("%1: %2").arg(localPath, file.errorString());
        return false;
    }
    return true;
}

bool FtpClient::list(const QString& remoteFolder, QByteArray& listing)
{
    listing.clear();
    if (!m_curl || refusedWhileBusy())
        return false;
    prepare(remoteFolder, false);
    CURL* curl = handle(m_curl);
    // A URL that ends with "/" names a folder: the server is asked to change into it and list it.
    QByteArray url = urlOf(remoteFolder);
    if (!url.endsWith('/'))
        url += '/';
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &FtpClientHooks::onCollect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &listing);
    if (perform())
        return true;
    listing.clear();
    return false;
}

void FtpClient::close()
{
    if (!m_curl)
        return;
    if (m_busy) {
        m_closeWhenDone = true;
        return;
    }
    held([this] {
        curl_easy_cleanup(handle(m_curl));
        curl_multi_cleanup(multiHandle(m_multi));
    });
    m_curl = curl_easy_init();
    m_multi = curl_multi_init();
    if (!m_multi && m_curl) {
        curl_easy_cleanup(handle(m_curl));
        m_curl = nullptr;
    }
}

} // namespace platform
