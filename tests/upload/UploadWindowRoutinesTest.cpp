// Routines of the upload windows that no command of theirs runs: the settings dialog's log-on test
// and folder test against the test FTP server, the address rules they share with Connect and the
// exception window, and the upload screen's progress display.

#include "UploadTestSupport.h"

#include "core/Globals.h"
#include "upload/FtpSettings.h"
#include "upload/frmUploadData.h"
#include "upload/frmUploadStart.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

using namespace modMainModule;

TEST(FtpSettingsTest, TheAddressGetsItsSchemeOnceAndTheThreeLogOnSettingsAreRequired)
{
    const struct
    {
        const char* typed;
        const char* used;
    } addresses[] = {
        { "files.example", "ftp://files.example" },
        { "  files.example:2121 ", "ftp://files.example:2121" },
        { "ftp://files.example", "ftp://files.example" },
        { "FTP://files.example", "FTP://files.example" },
        { "ftp:/files.example", "ftp://ftp:/files.example" },
        { "", "ftp://" },
    };
    for (const auto& a : addresses)
        EXPECT_EQ(upload::WithFtpScheme(QLatin1String(a.typed)), QLatin1String(a.used)) << a.typed;

    QString* const required[] = { &FtpServerURL, &FtpUserName, &FtpPassword };
    for (QString* emptied : required) {
        FtpServerURL = QStringLiteral("ftp://files.example");
        FtpUserName = QStringLiteral("someone");
        FtpPassword = QStringLiteral("secret");
        EXPECT_FALSE(upload::FtpSettingsMissing());
        emptied->clear();
        EXPECT_TRUE(upload::FtpSettingsMissing());
    }
    // A log-on needs no folder.
    FtpServerURL = QStringLiteral(" files.example ");
    FtpUserName = QStringLiteral(" someone ");
    FtpPassword = QStringLiteral(" secret ");
    FtpImagePath.clear();
    EXPECT_FALSE(upload::FtpSettingsMissing());
    const auto client = upload::SettingsClient();
    EXPECT_EQ(client->PSERVER, QStringLiteral("ftp://files.example"));
    EXPECT_EQ(client->PUser, QStringLiteral("someone"));
    EXPECT_EQ(client->PPassword, QStringLiteral("secret"));
    EXPECT_FALSE(client->Connected());
    FtpServerURL.clear();
    FtpUserName.clear();
    FtpPassword.clear();
}

namespace {

class SettingsDialogFtpTest : public FtpServerTest
{
protected:
    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmUploadStart"));
        FtpServerTest::TearDown();
    }
};

} // namespace

TEST_F(SettingsDialogFtpTest, TheLogOnTestSaysWhetherTheServerTookTheLogOn)
{
    struct Case
    {
        const char* what;
        QString server, user, password;
        bool result;
        QString message, caption, status;
        int logOns;
    };
    const QString failed = QStringLiteral("Logon attempt to FTP URL = ") + url() + QStringLiteral(" failed.");
    const QString hostPort = QStringLiteral("127.0.0.1:") + port;
    const Case cases[] = {
        { "taken", url(), user, password, true, QStringLiteral("Connected to Server"), QString(),
            QStringLiteral("Connecting"), 1 },
        { "taken without the scheme, the user padded", hostPort, QStringLiteral(" ") + user, password, true,
            QStringLiteral("Connected to Server"), QString(), QStringLiteral("Connecting"), 1 },
        { "refused", url(), user, QStringLiteral("not-the-password"), false, failed, QStringLiteral("LogOn Failed"),
            QStringLiteral("Not Connected"), 0 },
        { "no host", QStringLiteral("ftp://"), user, password, false,
            QStringLiteral("Logon attempt to FTP URL = ftp:// failed."), QStringLiteral("LogOn Failed"),
            QStringLiteral("Not Connected"), 0 },
        { "no password", url(), user, QString(), false,
            QStringLiteral("Please enter a FTP server, user name and password."), QStringLiteral("LogOn Failed"),
            QString(), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmUploadStart w;
        FtpServerURL = c.server;
        FtpUserName = c.user;
        FtpPassword = c.password;
        dialogs->clear();
        logStart = QFileInfo(logPath).size();

        EXPECT_EQ(w.LogOnTest(), c.result);
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_EQ(dialogs->last().text, c.message);
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(dialogs->last().caption, c.caption);
        }
        EXPECT_EQ(w.lblMsg()->text(), c.status);
        EXPECT_EQ(bool(w.FtpSession && w.FtpSession->Connected()), c.result);
        EXPECT_EQ(count(QStringLiteral("LOGIN")), c.logOns);
        // The password is shown nowhere.
        EXPECT_FALSE(dialogs->last().text.contains(password));
        EXPECT_FALSE(dialogs->last().text.contains(QStringLiteral("not-the-password")));
    }
}

TEST_F(SettingsDialogFtpTest, AFolderIsFoundWhenTheServerListsItThroughOneSession)
{
    writeBytes(remote(QStringLiteral("media/clip.mp3")), "clip");
    QDir(home).mkpath(QStringLiteral("media/older/2019"));
    frmUploadStart w;

    const struct
    {
        const char* folder;
        bool found;
    } cases[] = {
        { "media", true }, { "images", true }, // empty
        { "images/", true }, { "media/older/2019", true }, { "", true }, // the log-on folder itself
        { "pictures", false }, { "media/clip.mp3", false }, // a file is no folder
        { "media/older/2020", false }, { "media", true }, // a folder that was not found leaves the session usable
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(w.FTP_FolderExists(QLatin1String(c.folder)), c.found);
    }
    // The first test logged on; every later one used that session.
    EXPECT_EQ(count(QStringLiteral("LOGIN")), 1);
    EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("Connected to Server") });
    EXPECT_TRUE(w.FtpSession && w.FtpSession->Connected());
    // The session still sends files.
    const QString local = localFile(QStringLiteral("a.jpg"), "picture");
    EXPECT_TRUE(w.FtpSession->PutFile(local, QStringLiteral("images/a.jpg"), upload::FTP_TRANSFER_TYPE_BINARY));
    EXPECT_EQ(readBytes(remote(QStringLiteral("images/a.jpg"))), QByteArray("picture"));
}

TEST_F(SettingsDialogFtpTest, AFolderTestWhoseLogOnFailsFindsNothing)
{
    frmUploadStart w;
    FtpPassword = QStringLiteral("not-the-password");
    EXPECT_FALSE(w.FTP_FolderExists(QStringLiteral("images")));
    EXPECT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("LogOn Failed"));
    EXPECT_EQ(count(QStringLiteral("LIST")), 0);

    // A session closed by Disconnect logs on again before the test.
    FtpPassword = password;
    dialogs->clear();
    EXPECT_TRUE(w.LogOnTest());
    w.FtpSession->Disconnect();
    EXPECT_TRUE(w.FTP_FolderExists(QStringLiteral("images")));
    EXPECT_EQ(count(QStringLiteral("LOGIN")), 2);
}

TEST_F(UploadTest, TheProgressRoutinesWriteTheBarTheFrameAndTheTransferLabel)
{
    AllowedSubjectIds.clear();
    frmUploadData w;
    auto* bar = w.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(w.ProgressLine(), bar);
    w.setFTP(); // nothing to set up: the window stays as it is
    EXPECT_EQ(w.ProgressLine(), bar);

    enum Routine { InitFrame, Step, StepFrame };
    const struct
    {
        Routine routine;
        int a, b;
        const char* text;
        int min, max, value;
        const char* frame;
        const char* label;
    } steps[] = {
        { InitFrame, 0, 3, "Transferring boards...", 0, 3, -1, "Transferring boards...", "" },
        { StepFrame, 1, 0, "Board transfer 1 of 3", 0, 3, 1, "Board transfer 1 of 3", "" },
        { Step, 2, 0, "Question transfer 2 of 3", 0, 3, 2, "Board transfer 1 of 3", "Question transfer 2 of 3" },
        // Values outside the bar's range show at its nearer end.
        { Step, 7, 0, "Question transfer 7 of 3", 0, 3, 3, "Board transfer 1 of 3", "Question transfer 7 of 3" },
        { StepFrame, -4, 0, "", 0, 3, 0, "", "Question transfer 7 of 3" },
        { InitFrame, 1, 32767, "Transferring Topics...", 1, 32767, -1, "Transferring Topics...",
            "Question transfer 7 of 3" },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        switch (s.routine) {
        case InitFrame:
            w.InitProgressFrame(s.a, s.b, QLatin1String(s.text));
            break;
        case Step:
            w.StepProgress(s.a, QLatin1String(s.text));
            break;
        case StepFrame:
            w.StepProgressFrame(s.a, QLatin1String(s.text));
            break;
        }
        EXPECT_EQ(bar->minimum(), s.min);
        EXPECT_EQ(bar->maximum(), s.max);
        if (s.value >= 0) {
            EXPECT_EQ(bar->value(), s.value);
        }
        EXPECT_EQ(w.Frame1()->title(), QLatin1String(s.frame));
        EXPECT_EQ(w.lblQuetransfer()->text(), QLatin1String(s.label));
    }
}
