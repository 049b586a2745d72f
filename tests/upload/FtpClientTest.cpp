// The FTP client: how server addresses and stored file names are read, and the session's members
// against the test FTP server (log-on, a second log-on, puts, gets, the errors it raises, a server
// that hangs before a reply).

#include "TcpRelay.h"
#include "UploadTestSupport.h"

#include "platform/Error.h"
#include "platform/FtpClient.h"
#include "upload/clsFTP.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

using namespace upload;

TEST(FtpAddressTest, HostAndPortAreSplit)
{
    struct Case
    {
        const char* server;
        bool ok;
        const char* host;
        int port;
    };
    const Case cases[] = {
        { "127.0.0.1", true, "127.0.0.1", 21 },
        { "127.0.0.1:2121", true, "127.0.0.1", 2121 },
        { "site.example/", true, "site.example", 21 },
        { " files.example:21 ", true, "files.example", 21 },
        { "[::1]:2121", true, "::1", 2121 },
        { "::1", true, "::1", 21 },
        { "", false, "", 0 },
        { ":2121", false, "", 0 },
        { "host:0", false, "", 0 },
        { "host:70000", false, "", 0 },
        { "host:ftp", false, "", 0 },
        { "host/pub", false, "", 0 },
        { "user@host", false, "", 0 },
    };
    for (const Case& c : cases) {
        QString host;
        int port = 0;
        EXPECT_EQ(platform::FtpClient::splitHostPort(QLatin1String(c.server), host, port), c.ok) << c.server;
        if (c.ok) {
            EXPECT_EQ(host, QLatin1String(c.host)) << c.server;
            EXPECT_EQ(port, c.port) << c.server;
        }
    }
}

TEST(FtpAddressTest, SchemeIsStrippedWithoutRegardToCaseAndCredentialsAreSeen)
{
    EXPECT_EQ(StripFtpScheme(QStringLiteral("ftp://host:21")), QStringLiteral("host:21"));
    EXPECT_EQ(StripFtpScheme(QStringLiteral("FTP://host")), QStringLiteral("host"));
    EXPECT_EQ(StripFtpScheme(QStringLiteral("Ftp://ftp://host")), QStringLiteral("host"));
    EXPECT_EQ(StripFtpScheme(QStringLiteral("host/ftp://x")), QStringLiteral("host/ftp://x"));

    EXPECT_TRUE(AddressHoldsCredentials(QStringLiteral("ftp://u:p@host")));
    EXPECT_TRUE(AddressHoldsCredentials(QStringLiteral(" FTP://u@host")));
    EXPECT_FALSE(AddressHoldsCredentials(QStringLiteral("ftp://host:21")));
}

TEST(RemoteNameTest, StoredNamesBecomeNamesInsideTheRemoteFolder)
{
    struct Case
    {
        const char* stored;
        const char* sent; // "" = refused
    };
    const Case cases[] = {
        { "a.jpg", "a.jpg" },
        { "C:\\Quizloom\\db\\images\\a.jpg", "a.jpg" },
        { "/home/u/db/images/b c's.png", "b c's.png" },
        { "../x.jpg", "" },
        { "..\\x.jpg", "" },
        { "images/../../x.jpg", "" },
        { "..", "" },
        { ".", "" },
        { "", "" },
        { "folder/", "" },
        { "a\r\nDELE b.jpg", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteFileName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.sent)) << c.stored;

    // One join rule: the folder, "/" when it has none at its end, the name.
    EXPECT_EQ(RemotePath(QStringLiteral("images/"), QStringLiteral("a.jpg")), QStringLiteral("images/a.jpg"));
    EXPECT_EQ(RemotePath(QStringLiteral("images"), QStringLiteral("a.jpg")), QStringLiteral("images/a.jpg"));
    EXPECT_EQ(RemotePath(QString(), QStringLiteral("a.jpg")), QStringLiteral("a.jpg"));

    for (const char* picture : { "a.jpg", "PHOTO.JPG", "b.Png", "c.bmp", "d.jpeg" })
        EXPECT_TRUE(IsPictureFile(QLatin1String(picture))) << picture;
    for (const char* media : { "clip.mp3", "movie.mp4", "noextension", "a.jpg.txt", "gif.gif" })
        EXPECT_FALSE(IsPictureFile(QLatin1String(media))) << media;
}

TEST_F(UploadTest, SessionErrorsComeWithTheirNumbers)
{
    clsFTP ftp;
    // Nothing to send on without a session.
    try {
        ftp.PutFile(localFile(QStringLiteral("a.jpg"), "x"), QStringLiteral("images/a.jpg"), FTP_TRANSFER_TYPE_BINARY);
        ADD_FAILURE() << "PutFile without a session raised nothing";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), kObjectErrorBase + 2005);
        EXPECT_EQ(e.description(), QStringLiteral("Not Connected to FTP Site"));
    }
    EXPECT_FALSE(ftp.GetFile(QStringLiteral("a.jpg"), folder->file(QStringLiteral("b.jpg")), FTP_TRANSFER_TYPE_BINARY));

    // An empty host, also after the scheme is removed.
    for (const char* server : { "", "ftp://", "FTP://" }) {
        ftp.PSERVER = QLatin1String(server);
        try {
            ftp.FCONNECT();
            ADD_FAILURE() << "no error for the host '" << server << "'";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), kObjectErrorBase + 2007) << server;
            EXPECT_EQ(e.description(), QStringLiteral("No Host Address Specified!"));
            EXPECT_EQ(e.source(), QStringLiteral("cFTP::Connect"));
        }
    }

    // Credentials come only from their own settings.
    ftp.PSERVER = QStringLiteral("ftp://someone:secret@127.0.0.1");
    try {
        ftp.FCONNECT();
        ADD_FAILURE() << "an address with credentials was taken";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), kObjectErrorBase + 2009);
        EXPECT_FALSE(e.description().contains(QStringLiteral("secret")));
    }
    EXPECT_FALSE(ftp.Connected());
    // Disconnect on a client that never connected.
    EXPECT_FALSE(ftp.Disconnect());
    EXPECT_FALSE(ftp.Connected());
}

TEST_F(FtpServerTest, LogOnTakesTheRightPasswordAndKeepsOneSession)
{
    clsFTP wrong;
    wrong.PSERVER = url();
    wrong.PUser = user;
    wrong.PPassword = QStringLiteral("not-the-password");
    EXPECT_FALSE(wrong.FCONNECT());
    EXPECT_FALSE(wrong.Connected());
    EXPECT_EQ(wrong.mlConnection, 0);
    EXPECT_TRUE(wrong.LastResponseText().contains(QStringLiteral("530"))) << wrong.LastResponseText().toStdString();
    EXPECT_FALSE(wrong.LastResponseText().contains(QStringLiteral("not-the-password")));

    clsFTP ftp;
    ftp.PSERVER = url();
    ftp.PUser = user;
    ftp.PPassword = password;
    ASSERT_TRUE(ftp.FCONNECT()) << ftp.LastResponseText().toStdString();
    const qintptr session = ftp.mlConnection;
    EXPECT_NE(session, 0);
    // A second log-on on a connected client changes nothing.
    EXPECT_FALSE(ftp.FCONNECT());
    EXPECT_TRUE(ftp.Connected());
    EXPECT_EQ(ftp.mlConnection, session);
    EXPECT_EQ(count(QStringLiteral("LOGIN")), 1);
    EXPECT_EQ(count(QStringLiteral("LOGIN-FAILED")), 1);

    // Disconnect closes the session and forgets the copies; the settings stay for the next log-on.
    EXPECT_FALSE(ftp.Disconnect());
    EXPECT_FALSE(ftp.Connected());
    EXPECT_EQ(ftp.PSERVER, url());
    EXPECT_TRUE(ftp.FCONNECT());
    EXPECT_EQ(count(QStringLiteral("LOGIN")), 2);
}

TEST_F(FtpServerTest, EveryFormOfTheAddressReachesTheServer)
{
    const QString forms[] = {
        QStringLiteral("ftp://127.0.0.1:") + port,
        QStringLiteral("FTP://127.0.0.1:") + port,
        QStringLiteral("127.0.0.1:") + port,
    };
    int i = 0;
    for (const QString& server : forms) {
        clsFTP ftp;
        ftp.PSERVER = server;
        ftp.PUser = user;
        ftp.PPassword = password;
        ASSERT_TRUE(ftp.FCONNECT()) << server.toStdString() << ": " << ftp.LastResponseText().toStdString();
        const QString name = QStringLiteral("form%1.jpg").arg(++i);
        const QByteArray bytes = "picture " + name.toUtf8();
        EXPECT_TRUE(ftp.PutFile(localFile(name, bytes), QStringLiteral("images/") + name, FTP_TRANSFER_TYPE_BINARY))
            << server.toStdString() << ": " << ftp.LastResponseText().toStdString();
        EXPECT_EQ(readBytes(remote(QStringLiteral("images/") + name)), bytes) << server.toStdString();
    }
}

TEST_F(FtpServerTest, FilesGoAndComeBackByteForByte)
{
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i % 256)); // every byte value, line ends among them
    const QString local = localFile(QStringLiteral("db/images/all bytes #1.bin"), bytes);

    clsFTP ftp;
    ftp.PSERVER = url();
    ftp.PUser = user;
    ftp.PPassword = password;
    ASSERT_TRUE(ftp.FCONNECT());
    ASSERT_TRUE(ftp.PutFile(local, QStringLiteral("media/all bytes #1.bin"), FTP_TRANSFER_TYPE_BINARY))
        << ftp.LastResponseText().toStdString();
    EXPECT_EQ(readBytes(remote(QStringLiteral("media/all bytes #1.bin"))), bytes);

    // A second put on the same client logs on again: the connection closes after every transfer.
    ASSERT_TRUE(ftp.PutFile(local, QStringLiteral("media/again.bin"), FTP_TRANSFER_TYPE_BINARY));
    EXPECT_EQ(count(QStringLiteral("LOGIN")), 2);

    const QString back = folder->file(QStringLiteral("back.bin"));
    ASSERT_TRUE(ftp.GetFile(QStringLiteral("media/all bytes #1.bin"), back, FTP_TRANSFER_TYPE_BINARY));
    EXPECT_EQ(readBytes(back), bytes);

    // A file the server does not have leaves the local file as it was.
    writeBytes(back, "kept");
    EXPECT_FALSE(ftp.GetFile(QStringLiteral("media/missing.bin"), back, FTP_TRANSFER_TYPE_BINARY));
    EXPECT_EQ(readBytes(back), QByteArray("kept"));
}

// A server that hangs before a reply of a put: before it takes the file (STOR), before it says that
// the file arrived (226) and before it answers QUIT (221); the last two the transfer library awaits
// inside one call. In every case the caller's wait keeps coming, never beside the client's own
// pulse, the window system is served, and the stall time ends the wait: the put fails unless the
// server had said that the file arrived.
TEST_F(FtpServerTest, AServerThatHangsBeforeAReplyIsBoundByTheStallTimeAndTheWaitsGoOn)
{
    const int kStall = 2;
    const int savedStall = modMainModule::FtpStallTimeoutSeconds;
    modMainModule::FtpStallTimeoutSeconds = kStall;
    const auto restore = qScopeGuard([&] { modMainModule::FtpStallTimeoutSeconds = savedStall; });
    const QByteArray bytes(200000, 'p');
    const QString local = localFile(QStringLiteral("held.png"), bytes);

    struct Case
    {
        const char* name;
        const char* reply; // held from this reply on; none: the STOR itself is held
        bool sent;
    };
    const Case cases[] = {
        { "TheCommandItself", "", false },
        { "TheWordThatTheFileArrived", "226", false },
        { "TheAnswerToQuit", "221", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testnet::StallingRelay relay(port.toInt(), "STOR", c.reply);
        ASSERT_TRUE(relay.listening());
        using Clock = std::chrono::steady_clock;
        std::mutex mutex;
        std::vector<Clock::time_point> waits;
        std::atomic<int> inWait { 0 };
        std::atomic<int> overlaps { 0 };
        clsFTP ftp;
        ftp.PSERVER = QStringLiteral("ftp://127.0.0.1:%1").arg(relay.port());
        ftp.PUser = user;
        ftp.PPassword = password;
        ftp.setWaitCallback([&] {
            if (inWait.fetch_add(1) != 0)
                ++overlaps;
            {
                std::lock_guard<std::mutex> lock(mutex);
                waits.push_back(Clock::now());
            }
            --inWait;
        });
        ASSERT_TRUE(ftp.FCONNECT()) << ftp.LastResponseText().toStdString();
        int ticks = 0;
        QTimer timer;
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();
        QElapsedTimer clock;
        clock.start();
        const Clock::time_point began = Clock::now();
        const bool sent = ftp.PutFile(local, QStringLiteral("images/held.png"), FTP_TRANSFER_TYPE_BINARY);
        const qint64 spent = clock.elapsed();
        const Clock::time_point ended = Clock::now();
        timer.stop();

        EXPECT_TRUE(relay.stalled());
        EXPECT_EQ(sent, c.sent) << ftp.LastResponseText().toStdString();
        if (!c.sent) {
            EXPECT_TRUE(ftp.LastResponseText().contains(QStringLiteral("The server sent nothing for 2 seconds")))
                << ftp.LastResponseText().toStdString();
        }
        if (*c.reply) {
            EXPECT_EQ(readBytes(remote(QStringLiteral("images/held.png"))), bytes);
        }
        // Ended by the stall time, not by the library's own minute or two.
        EXPECT_GE(spent, kStall * 1000 - 100);
        EXPECT_LT(spent, (kStall + 2) * 1000);
        EXPECT_GE(ticks, 1) << "the window system was served while the reply was awaited";
        EXPECT_EQ(overlaps, 0) << "the wait ran beside the client's pulse";
        // The caller's wait came all along, so a batch of marks never waits a second for its commit.
        std::lock_guard<std::mutex> lock(mutex);
        waits.push_back(ended);
        Clock::time_point last = began;
        Clock::duration longest {};
        for (const Clock::time_point t : waits) {
            longest = std::max(longest, t - last);
            last = t;
        }
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 1000);
    }
}
