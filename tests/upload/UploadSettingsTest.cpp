// The upload settings dialog, driven offscreen as the user drives it: the checks of its boxes,
// "upload.ini" written before the tests of the FTP log-on and the site database, the boxes filled
// from it again, closing, and the routines it answers by name. The shared database connection and
// "networkpath.txt" stay as they were through all of it.

#include "UploadTestSupport.h"

#include "core/Connections.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "upload/frmUploadStart.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>

using namespace modMainModule;

namespace {

struct Entries
{
    QString url, user, password, imagePath, mediaPath, mysqlUser, dsn;
};

void fill(frmUploadStart& w, const Entries& e)
{
    w.txtFtpUrl()->setText(e.url);
    w.txtFTPUserName()->setText(e.user);
    w.txtFtpPassword()->setText(e.password);
    w.txtFtpImagePath()->setText(e.imagePath);
    w.txtFtpMediaPath()->setText(e.mediaPath);
    w.txtMysqlUserID()->setText(e.mysqlUser);
    w.txtDSN()->setText(e.dsn);
}

// Every file under a folder that holds the text.
QStringList filesHolding(const QString& root, const QByteArray& text)
{
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (readBytes(path).contains(text))
            found << path;
    }
    return found;
}

} // namespace

class UploadSettingsTest : public FtpServerTest
{
protected:
    void SetUp() override
    {
        FtpServerTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        // The shared connection and the network file, as another window left them.
        writeBytes(folder->file(QStringLiteral("networkpath.txt")), "/srv/share/Brenlow.mdb\r\n");
        sharedBefore = DBConnection.get();
    }

    void TearDown() override
    {
        if (!IsSkipped()) {
            // No step of the dialog touches what other windows use.
            EXPECT_EQ(
                readBytes(folder->file(QStringLiteral("networkpath.txt"))), QByteArray("/srv/share/Brenlow.mdb\r\n"));
            EXPECT_EQ(DBConnection.get(), sharedBefore);
            EXPECT_TRUE(DBConnection && DBConnection->isOpen());
            EXPECT_EQ(DBConnection->path(), folder->databasePath());
        }
        Forms::unload(QStringLiteral("frmUploadData"));
        Forms::unload(QStringLiteral("frmUploadStart"));
        RemoteConnection.reset();
        FtpServerTest::TearDown();
    }

    Entries good() const
    {
        return { QStringLiteral("127.0.0.1:") + port, user, password, QStringLiteral("images/"),
            QStringLiteral("media/"), qEnvironmentVariable("QL_TEST_ODBC_USER"),
            qEnvironmentVariable("QL_TEST_ODBC_DSN") };
    }
    QString iniPath() const { return folder->file(QStringLiteral("upload.ini")); }

    db::Connection* sharedBefore = nullptr;
};

TEST_F(UploadSettingsTest, AnEmptyOrUnusableBoxStopsConnectBeforeAnythingIsWritten)
{
    struct Case
    {
        QLineEdit* (frmUploadStart::*box)() const;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        { &frmUploadStart::txtFtpUrl, "", "Please enter FTP URL." },
        { &frmUploadStart::txtFTPUserName, "", "Please enter FTP User Name." },
        { &frmUploadStart::txtFtpPassword, "", "Please enter FTP Password." },
        { &frmUploadStart::txtFtpImagePath, "", "Please enter remote image path." },
        { &frmUploadStart::txtFtpMediaPath, "", "Please enter remote media path." },
        { &frmUploadStart::txtMysqlUserID, "", "Please enter MySQL User Name." },
        { &frmUploadStart::txtDSN, "", "Please enter MySQL DSN Name." },
        { &frmUploadStart::txtFtpUrl, "ftp://someone:secret@127.0.0.1", "must not hold a user name or password" },
    };
    frmUploadStart w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Entries e = good();
        e.dsn = QStringLiteral("dsn"); // any non-empty name: the check stops first
        fill(w, e);
        (w.*c.box)()->setText(QLatin1String(c.value));
        dialogs->clear();
        w.lblStartUpload_Click();
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_TRUE(dialogs->last().text.contains(QLatin1String(c.message))) << dialogs->last().text.toStdString();
        EXPECT_EQ(dialogs->last().caption, QStringLiteral("Upload Errors"));
        EXPECT_EQ(dialogs->last().style, 64);
        EXPECT_FALSE(QFileInfo::exists(iniPath()));
        EXPECT_EQ(count(QStringLiteral("USER")), 0);
    }
}

TEST_F(UploadSettingsTest, ConnectWritesTheSettingsWithoutThePasswordAndTestsBothServers)
{
    if (qEnvironmentVariable("QL_TEST_ODBC_DSN").isEmpty()) {
        reportMissingTestServer("QL_TEST_ODBC_DSN");
        GTEST_SKIP() << "no test MariaDB server (run through test.sh)";
    }
    {
        frmUploadStart w;
        w.show();
        EXPECT_EQ(ActiveFormTitle, QStringLiteral("Upload Data"));
        EXPECT_TRUE(w.lblNote()->text().contains(platform::programFolder() + QStringLiteral("/db only.")));
        fill(w, good());
        w.lblStartUpload_Click();
        EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("Connected to Server") });
        EXPECT_TRUE(w.FtpSession && w.FtpSession->Connected());
        EXPECT_TRUE(RemoteConnection && RemoteConnection->isOpen());

        const QByteArray expected = "[FTP]\r\nURL=ftp://127.0.0.1:" + port.toUtf8() + "\r\nUSER_NAME=" + user.toUtf8()
            + "\r\nIMAGEPATH=images/\r\nMEDIAPATH=media/\r\n\r\n[MYSQL]\r\nUSERID=" + qgetenv("QL_TEST_ODBC_USER")
            + "\r\nDSN=" + qgetenv("QL_TEST_ODBC_DSN") + "\r\n";
        EXPECT_EQ(readBytes(iniPath()), expected);
        EXPECT_EQ(FtpServerURL, QStringLiteral("ftp://127.0.0.1:") + port);

        // Disconnect asks first; Yes ends the session.
        dialogs->clear();
        dialogs->answer(6);
        w.lblFTPClose_Click();
        EXPECT_EQ(dialogs->last().text, QStringLiteral("Do you want to abort connection?"));
        EXPECT_EQ(dialogs->last().caption, QStringLiteral("Upload"));
        EXPECT_FALSE(w.FtpSession->Connected());
    }
    // Opened again: every box but the password.
    frmUploadStart again;
    const Entries e = good();
    EXPECT_EQ(again.txtFtpUrl()->text(), QStringLiteral("ftp://127.0.0.1:") + port);
    EXPECT_EQ(again.txtFTPUserName()->text(), e.user);
    EXPECT_EQ(again.txtFtpPassword()->text(), QString());
    EXPECT_EQ(again.txtFtpImagePath()->text(), e.imagePath);
    EXPECT_EQ(again.txtFtpMediaPath()->text(), e.mediaPath);
    EXPECT_EQ(again.txtMysqlUserID()->text(), e.mysqlUser);
    EXPECT_EQ(again.txtDSN()->text(), e.dsn);

    // The password is in no file the program or the test servers wrote.
    EXPECT_EQ(filesHolding(folder->path(), password.toUtf8()), QStringList());
    EXPECT_EQ(filesHolding(QFileInfo(logPath).path(), password.toUtf8()), QStringList());
}

TEST_F(UploadSettingsTest, AFailedTestKeepsTheNewEntriesAndSaysWhichServerFailed)
{
    frmUploadStart w;
    // A wrong FTP password: the file is rewritten all the same, the database is not tried.
    writeBytes(iniPath(), "[FTP]\r\nURL=ftp://old.example\r\n");
    Entries e = good();
    e.password = QStringLiteral("not-the-password");
    e.imagePath = QStringLiteral("  pictures/  ");
    e.dsn = QStringLiteral("no_such_dsn");
    fill(w, e);
    w.lblStartUpload_Click();
    EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("FTP Connection fail.") });
    const QByteArray written = readBytes(iniPath());
    EXPECT_TRUE(written.contains("URL=ftp://127.0.0.1:" + port.toUtf8() + "\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("IMAGEPATH=pictures/\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("DSN=no_such_dsn\r\n"));
    EXPECT_FALSE(written.contains("not-the-password"));

    // The right password and an unknown data source: the FTP test passes, the database one fails.
    dialogs->clear();
    w.txtFtpPassword()->setText(password);
    w.lblStartUpload_Click();
    ASSERT_EQ(dialogs->count(), 2);
    EXPECT_EQ(dialogs->asked().at(0).text, QStringLiteral("Connected to Server"));
    EXPECT_EQ(dialogs->asked().at(1).text, QStringLiteral("Cannot connect to Remote database."));
    EXPECT_EQ(dialogs->asked().at(1).caption, QStringLiteral("RemoteDB Connection Error"));
}

TEST_F(UploadSettingsTest, ClosingAsksUnlessTheUploadScreenIsOpening)
{
    auto* w = new frmUploadStart();
    dialogs->answer(7);
    EXPECT_FALSE(w->CloseForm());
    EXPECT_TRUE(dialogs->last().text.contains(QStringLiteral("Upload Data")));
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmUploadStart")));
    dialogs->answer(6);
    EXPECT_TRUE(w->CloseForm());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmUploadStart")));

    w = new frmUploadStart();
    w->UploadScreenOpening = true;
    dialogs->clear();
    EXPECT_FALSE(w->CloseForm());
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmUploadStart")));
}

TEST_F(UploadTest, TheSettingsDialogAnswersTheSharedFileRoutines)
{
    frmUploadStart w;
    EXPECT_EQ(w.MixedRandom(1, 1, 4, 3), 0);
    EXPECT_THROW(w.MixedRandom(200, 0, 4, 200), platform::Error);
    EXPECT_FALSE(w.FileExists(folder->file(QStringLiteral("no such file.mdb"))));
    EXPECT_TRUE(w.FileExists(folder->databasePath()));
    const QString copy = folder->file(QStringLiteral("copy of Brenlow.mdb"));
    EXPECT_TRUE(w.CopyFileWindowsWay(folder->databasePath(), copy));
    EXPECT_EQ(readBytes(copy), readBytes(folder->databasePath()));
    EXPECT_TRUE(dialogs->asked().isEmpty());
}
