// Sending single files against the test FTP server: the folder by the file's kind and the answer
// naming it, one log-on per file in active binary mode, the wait while the machine is offline, and
// every way a file is not sent (counted, recorded for the exception window, nothing claimed).

#include "TcpRelay.h"
#include "UploadTestSupport.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>

using namespace modMainModule;
using upload::UploadFiles;

TEST_F(FtpServerTest, FilesGoToTheFolderOfTheirKindAndTheAnswerNamesIt)
{
    const QString source = folder->file(QStringLiteral("db/uploadimages"));
    struct Case
    {
        const char* name;
        const char* answer;
    };
    const Case cases[] = {
        { "a.jpg", "images/a.jpg" },
        { "PHOTO.JPG", "images/PHOTO.JPG" },
        { "clip.mp3", "media/clip.mp3" },
    };
    UploadFiles files;
    for (const Case& c : cases) {
        const QString name = QLatin1String(c.name);
        const QByteArray bytes = "contents of " + name.toUtf8() + '\0' + "\r\n\xff";
        writeBytes(source + QLatin1Char('/') + name, bytes);
        // The folder the caller names does not decide: the file's kind does.
        EXPECT_EQ(files.FTPCopyFile(source, QStringLiteral("images/"), name, QString()), QLatin1String(c.answer));
        EXPECT_EQ(readBytes(remote(QLatin1String(c.answer))), bytes) << c.name;
    }
    EXPECT_EQ(FailedPictureCount, 0);
    EXPECT_TRUE(exceptionRows().isEmpty());

    // One log-on per file, binary, the server connecting back for the data.
    const QStringList log = commands();
    EXPECT_EQ(count(QStringLiteral("LOGIN")), 3) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("STOR")), 3);
    EXPECT_GE(log.filter(QStringLiteral(" TYPE I")).size(), 3);
    EXPECT_GE(count(QStringLiteral("EPRT")) + count(QStringLiteral("PORT")), 3);
    EXPECT_EQ(count(QStringLiteral("PASV")) + count(QStringLiteral("EPSV")), 0);
    // The password never reaches the log in the clear.
    EXPECT_FALSE(readBytes(logPath).contains(password.toUtf8()));
}

TEST_F(FtpServerTest, AFileIsSentUnderTheDestinationNameFromAFolderWithoutClosingSeparator)
{
    const QString source = folder->file(QStringLiteral("db/uploadimages"));
    writeBytes(source + QStringLiteral("/local name.png"), "png");
    UploadFiles files;
    EXPECT_EQ(files.FTPCopyFile(source, QString(), QStringLiteral("local name.png"), QStringLiteral("Q12_1.png")),
        QStringLiteral("images/Q12_1.png"));
    EXPECT_EQ(readBytes(remote(QStringLiteral("images/Q12_1.png"))), QByteArray("png"));
    // A blank name sends nothing and answers nothing.
    EXPECT_EQ(files.FTPCopyFile(source, QString(), QStringLiteral("  "), QString()), QString());
    EXPECT_EQ(count(QStringLiteral("STOR")), 1);
}

TEST_F(FtpServerTest, OfflineTheClientWaitsAndThenSendsOnce)
{
    int polls = 0;
    upload::SetOnlineTest([&polls] { return ++polls > 3; });
    QStringList shown;
    UploadFiles files;
    files.setStatusCallback([&shown](const QString& text) { shown << text; });
    const QString source = folder->file(QStringLiteral("db/uploadimages"));
    writeBytes(source + QStringLiteral("/late.jpg"), "late");

    EXPECT_EQ(files.FTPCopyFile(source, QStringLiteral("images/"), QStringLiteral("late.jpg"), QString()),
        QStringLiteral("images/late.jpg"));
    EXPECT_EQ(shown.count(QStringLiteral("Checking connection...")), 3) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Uploading ")));
    EXPECT_EQ(readBytes(remote(QStringLiteral("images/late.jpg"))), QByteArray("late"));
    EXPECT_EQ(count(QStringLiteral("STOR")), 1);
}

TEST_F(FtpServerTest, AFileNotSentIsCountedAndRecorded)
{
    const QString source = folder->file(QStringLiteral("db/uploadimages"));
    writeBytes(source + QStringLiteral("/there.jpg"), "there");
    QDir(home).mkpath(QStringLiteral("nowrite"));

    struct Case
    {
        const char* what;
        const char* file;
        const char* imagePath;
        const char* password; // nullptr: the right one
    };
    const Case cases[] = {
        { "missing local file", "missing.jpg", "images/", nullptr },
        { "server refuses the upload", "there.jpg", "nowrite/", nullptr },
        { "server refuses the log-on", "there.jpg", "images/", "wrong" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FailedPictureCount = 0;
        ExceptionImageStore(*DBConnection).removeAll();
        FtpImagePath = QLatin1String(c.imagePath);
        FtpPassword = c.password ? QLatin1String(c.password) : password;

        UploadFiles files;
        EXPECT_EQ(files.FTPCopyFile(source, FtpImagePath, QLatin1String(c.file), QString()), QString());
        EXPECT_EQ(FailedPictureCount, 1);
        EXPECT_EQ(exceptionRows(), QStringList { source + QLatin1Char('/') + QLatin1String(c.file) });
        EXPECT_FALSE(QFileInfo::exists(remote(QLatin1String(c.imagePath) + QLatin1String(c.file))));
    }
    // A missing file costs no log-on; the refused upload logged on once.
    EXPECT_EQ(count(QStringLiteral("LOGIN")), 1);
    EXPECT_EQ(count(QStringLiteral("STOR")), 1);

    // The same file failing again is one record, counted again.
    FtpPassword = QStringLiteral("wrong");
    UploadFiles files;
    EXPECT_FALSE(files.upload(source + QStringLiteral("/there.jpg"), QStringLiteral("there.jpg")));
    EXPECT_EQ(FailedPictureCount, 2);
    EXPECT_EQ(exceptionRows().size(), 1);
    EXPECT_TRUE(dialogs->asked().isEmpty()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(FtpServerTest, NamesThatLeaveTheFolderOrLackAnExtensionAreRefused)
{
    const QString source = folder->file(QStringLiteral("db/uploadimages"));
    writeBytes(folder->file(QStringLiteral("db/x.jpg")), "outside");
    writeBytes(source + QStringLiteral("/noext"), "no extension");
    UploadFiles files;
    struct Case
    {
        const char* name;
        const char* destination;
    };
    const Case cases[] = {
        { "../x.jpg", "" },
        { "..\\x.jpg", "" },
        { "noext", "" },
        { "noext", "../../x.jpg" },
    };
    for (const Case& c : cases) {
        dialogs->clear();
        EXPECT_EQ(
            files.FTPCopyFile(source, QStringLiteral("images/"), QLatin1String(c.name), QLatin1String(c.destination)),
            QString())
            << c.name;
        EXPECT_EQ(dialogs->count(), 1) << c.name;
    }
    EXPECT_EQ(count(QStringLiteral("LOGIN")), 0);
    EXPECT_EQ(count(QStringLiteral("STOR")), 0);
    EXPECT_EQ(FailedPictureCount, 0);
    EXPECT_TRUE(exceptionRows().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/x.jpg")));
}

// A server that takes the connection and then says nothing, and one that is not there: the file
// fails with a message saying why, within the stall time the test sets, and the window system is
// served all the while (a timer of the test keeps firing).
TEST_F(UploadTest, AStalledOrMissingServerFailsWithItsMessageWhileTheWindowIsServed)
{
    testnet::SilentServer silent;
    ASSERT_TRUE(silent.listening());
    int gonePort = 0;
    ::close(testnet::listenLoopback(gonePort)); // a port nobody listens on
    const QString file = localFile(QStringLiteral("db/uploadimages/a.png"), "a");
    const int kStall = 2;
    const int savedStall = FtpStallTimeoutSeconds;
    FtpStallTimeoutSeconds = kStall;
    const auto restore = qScopeGuard([&] { FtpStallTimeoutSeconds = savedStall; });
    FtpUserName = QStringLiteral("user");
    FtpPassword = QStringLiteral("secret");
    FtpImagePath = QStringLiteral("images/");

    struct Case
    {
        const char* name;
        int port;
        QString why;
        bool waits; // whether it takes the whole stall time
    };
    const Case cases[] = {
        { "silent", silent.port(), QStringLiteral("The server sent nothing for 2 seconds"), true },
        { "gone", gonePort, QStringLiteral("connect"), false },
    };
    for (const Case& c : cases) {
        FtpServerURL = QStringLiteral("ftp://127.0.0.1:%1").arg(c.port);
        FailedPictureCount = 0;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();
        QElapsedTimer clock;
        clock.start();
        UploadFiles files;
        EXPECT_EQ(files.FTPCopyFile(QFileInfo(file).path(), QStringLiteral("images/"), QStringLiteral("a.png"), QString()),
            QString())
            << c.name;
        const qint64 spent = clock.elapsed();
        timer.stop();
        EXPECT_TRUE(files.lastFailure().contains(c.why, Qt::CaseInsensitive))
            << c.name << ": " << files.lastFailure().toStdString();
        EXPECT_FALSE(files.lastFailure().contains(QStringLiteral("secret"))) << c.name;
        EXPECT_EQ(FailedPictureCount, 1) << c.name;
        // Well within the connect time of 30 seconds: the stall time ends it.
        EXPECT_LT(spent, (kStall + 8) * 1000) << c.name;
        if (c.waits) {
            EXPECT_GE(spent, kStall * 1000 - 100) << c.name;
            EXPECT_GE(ticks, 5) << c.name; // the timer was served while the log-on waited
        }
    }
    EXPECT_EQ(silent.accepted(), 1);
}
