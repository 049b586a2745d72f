#include "upload/clsFTP.h"

#include "platform/Error.h"
#include "platform/FtpClient.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <atomic>

namespace upload {

namespace {

const QString kScheme = QStringLiteral("ftp://");

OnlineTest& onlineTest()
{
    static OnlineTest test;
    return test;
}

qintptr nextSession()
{
    static std::atomic<qintptr> last { 0 };
    return ++last;
}

} // namespace

void SetOnlineTest(OnlineTest test)
{
    onlineTest() = std::move(test);
}

bool MachineOnline()
{
    return !onlineTest() || onlineTest()();
}

void YieldToWindows(int times)
{
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

QString StripFtpScheme(const QString& server)
{
    QString rest = server;
    while (rest.startsWith(kScheme, Qt::CaseInsensitive))
        rest = rest.mid(kScheme.size());
    return rest;
}

bool AddressHoldsCredentials(const QString& server)
{
    return StripFtpScheme(server.trimmed()).contains(QLatin1Char('@'));
}

clsFTP::clsFTP()
    : m_client(std::make_unique<platform::FtpClient>())
{
    if (!m_client->isValid())
        throw platform::Error(FtpErrNoLibrary, QStringLiteral("Cannot get Connection to libcurl !"),
            QStringLiteral("FTP::Class_Initialise"));
    // The window system is served while a request waits on the network: it repaints and its timers
    // run. What the user does waits for the request to end, so no click can start, close or drop
    // the very session that is waiting.
    m_client->setPulse([this] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (m_wait)
            m_wait();
        return true;
    });
    // While the transfer library holds this thread in a wait of its own (the server's word that a
    // file arrived, its answer to QUIT), the caller's wait runs from the client's thread.
    m_client->setWaitPulse([this] {
        if (m_wait)
            m_wait();
    });
}

clsFTP::~clsFTP()
{
    // Closing may wait on the server, and meanwhile the client calls back for the caller's wait: it goes
    // while that wait is still there.
    m_client.reset();
}

void clsFTP::status(const QString& text) const
{
    if (m_status)
        m_status(text);
}

void clsFTP::dropSession()
{
    m_client->close();
    m_openedSession = 0;
}

bool clsFTP::FCONNECT()
{
    if (mlConnection != 0)
        return false;
    // A caller that set the session to 0 has dropped it; its connection goes before the new log-on.
    if (m_openedSession != 0)
        dropSession();

    if (!PSERVER.isEmpty())
        m_server = StripFtpScheme(PSERVER);
    if (!PUser.isEmpty())
        m_user = PUser;
    if (!PPassword.isEmpty())
        m_password = PPassword;
    if (m_server.isEmpty())
        throw platform::Error(
            FtpErrNoHost, QStringLiteral("No Host Address Specified!"), QStringLiteral("cFTP::Connect"));
    // The user and password come from their own settings only: an address carrying them would put
    // them where they are shown and stored.
    if (AddressHoldsCredentials(m_server))
        throw platform::Error(FtpErrCredentialsInAddress,
            QStringLiteral("The FTP address must not hold a user name or password; enter them in their own boxes."),
            QStringLiteral("cFTP::Connect"));

    QString host;
    int port = 21;
    if (platform::FtpClient::splitHostPort(m_server, host, port)) {
        m_client->setServer(host, port);
        m_client->setCredentials(m_user, m_password);
        m_client->setStallTimeout(modMainModule::FtpStallTimeoutSeconds);
        if (m_client->logOn()) {
            m_openedSession = nextSession();
            mlConnection = m_openedSession;
        }
    }
    platform::pause(100);
    YieldToWindows(3);
    return Connected();
}

bool clsFTP::PutFile(const QString& LocalFileAndPath, const QString& ServerFileAndPath, int TransferType)
{
    if (!Connected())
        throw platform::Error(
            FtpErrNotConnected, QStringLiteral("Not Connected to FTP Site"), QStringLiteral("FTP::PutFile"));
    // No limit: the file goes when the machine is back online.
    while (!MachineOnline()) {
        YieldToWindows(3);
        platform::pause(100);
        status(QStringLiteral("Checking connection..."));
    }
    m_client->setStallTimeout(modMainModule::FtpStallTimeoutSeconds);
    return m_client->put(LocalFileAndPath, ServerFileAndPath, TransferType != FTP_TRANSFER_TYPE_ASCII);
}

bool clsFTP::GetFile(const QString& ServerFileAndPath, const QString& DestinationFileAndPath, int TransferType)
{
    if (!Connected())
        return false;
    m_client->setStallTimeout(modMainModule::FtpStallTimeoutSeconds);
    try {
        return m_client->get(ServerFileAndPath, DestinationFileAndPath, TransferType != FTP_TRANSFER_TYPE_ASCII);
    } catch (const std::exception& e) {
        throw platform::Error(FtpErrGetFile, QString::fromUtf8(e.what()), QStringLiteral("cFTP::GetFile"));
    }
}

bool clsFTP::ListFolder(const QString& ServerFolder, QString& Listing)
{
    Listing.clear();
    if (!Connected())
        return false;
    m_client->setStallTimeout(modMainModule::FtpStallTimeoutSeconds);
    QByteArray bytes;
    if (!m_client->list(ServerFolder, bytes))
        return false;
    Listing = QString::fromUtf8(bytes);
    return true;
}

bool clsFTP::Disconnect()
{
    if (mlConnection != 0 || m_openedSession != 0)
        dropSession();
    mlConnection = 0;
    m_server.clear();
    m_user.clear();
    m_password.clear();
    return false;
}

QString clsFTP::LastResponseText() const
{
    return m_client->lastError();
}

} // namespace upload
