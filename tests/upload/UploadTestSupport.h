#pragma once

// Shared by the upload tests: a program folder with its database, scripted message boxes, the test
// FTP server that the test script starts (scripts/test-servers.sh) with a fresh "images/" and
// "media/" under its home, and the server's command log from the start of the test on.

#include "FileBytes.h"
#include "ScriptedDialogs.h"
#include "SiteSchema.h"
#include "TestProgramFolder.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "upload/ExceptionImageStore.h"
#include "upload/UploadFiles.h"
#include "upload/clsSiteSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <memory>

// Fails when the test script was asked to provide the servers (or under CI), else skips.
inline void reportMissingTestServer(const char* what)
{
    if (qEnvironmentVariable("CI") == QLatin1String("true")
        || qEnvironmentVariable("QL_REQUIRE_TEST_SERVERS") == QLatin1String("1"))
        ADD_FAILURE() << what << " is not set: the test server did not start";
}

class UploadTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
        modMainModule::AppTitle = QStringLiteral("Quizloom");
        modMainModule::FailedPictureCount = 0;
        modMainModule::ExceptionUploadCount = 0;
        modMainModule::ExceptionUploadLog.clear();
        upload::SetOnlineTest({});
        clearSettings();
    }

    void TearDown() override
    {
        upload::SetOnlineTest({});
        clearSettings();
        dialogs.reset();
        ProgramTest::TearDown();
    }

    static void clearSettings()
    {
        using namespace modMainModule;
        for (QString* s :
            { &FtpServerURL, &FtpUserName, &FtpPassword, &FtpImagePath, &FtpMediaPath, &MySqlUserID, &MySqlDSN })
            s->clear();
    }

    QStringList exceptionRows() { return ExceptionImageStore(*modMainModule::DBConnection).list(); }

    // A local file of the program folder with the given bytes; answers its path.
    QString localFile(const QString& relative, const QByteArray& bytes)
    {
        const QString path = folder->file(relative);
        writeBytes(path, bytes);
        return path;
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
};

// The same with the test FTP server: the upload settings point at it.
class FtpServerTest : public UploadTest
{
protected:
    void SetUp() override
    {
        UploadTest::SetUp();
        home = qEnvironmentVariable("QL_TEST_FTP_HOME");
        port = qEnvironmentVariable("QL_TEST_FTP_PORT");
        user = qEnvironmentVariable("QL_TEST_FTP_USER");
        password = qEnvironmentVariable("QL_TEST_FTP_PASSWORD");
        logPath = qEnvironmentVariable("QL_TEST_FTP_LOG");
        if (home.isEmpty() || port.isEmpty() || user.isEmpty() || password.isEmpty() || logPath.isEmpty()) {
            reportMissingTestServer("QL_TEST_FTP_HOME / _PORT / _USER / _PASSWORD / _LOG");
            GTEST_SKIP() << "no test FTP server (run through test.sh)";
        }
        // Each test starts from an empty home with the two remote folders.
        QDir dir(home);
        for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString path = dir.filePath(entry);
            QFileInfo(path).isDir() ? (void)QDir(path).removeRecursively() : (void)QFile::remove(path);
        }
        dir.mkpath(QStringLiteral("images"));
        dir.mkpath(QStringLiteral("media"));
        logStart = QFileInfo(logPath).size();

        using namespace modMainModule;
        FtpServerURL = url();
        FtpUserName = user;
        FtpPassword = password;
        FtpImagePath = QStringLiteral("images/");
        FtpMediaPath = QStringLiteral("media/");
    }

    QString url() const { return QStringLiteral("ftp://127.0.0.1:") + port; }
    QString remote(const QString& relative) const { return home + QLatin1Char('/') + relative; }

    // The commands the server received since the test began: "<session> <COMMAND> <argument>".
    QStringList commands() const
    {
        QFile f(logPath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        f.seek(logStart);
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // How many received commands are `command` (LOGIN counts the log-ons the server took).
    int count(const QString& command) const
    {
        int n = 0;
        for (const QString& line : commands())
            if (line.section(QLatin1Char(' '), 1, 1) == command)
                ++n;
        return n;
    }

    QString home, port, user, password, logPath;
    qint64 logStart = 0;
};

// The data sources the test script wrote (its odbc.ini) and the test site's port in them; false when
// there is none.
inline bool siteDataSources(QString& ini, int& port)
{
    QFile f(qEnvironmentVariable("ODBCINI"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    ini = QString::fromUtf8(f.readAll());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(?m)^PORT\\s*=\\s*(\\d+)\\s*$")).match(ini);
    if (!m.hasMatch())
        return false;
    port = m.captured(1).toInt();
    return true;
}

// The same data sources reaching the site through another port (a relay's), written into folder;
// answers the file's path.
inline QString siteDataSourcesThrough(const QString& ini, int port, const QString& folder)
{
    const QString path = folder + QStringLiteral("/odbc.ini");
    QString text = ini;
    text.replace(
        QRegularExpression(QStringLiteral("(?m)^PORT\\s*=\\s*\\d+\\s*$")), QStringLiteral("PORT = %1").arg(port));
    writeBytes(path, text.toUtf8());
    return path;
}

// The same with the test site's MariaDB as well: its tables made afresh and the engine's error texts
// cleared for every test. A derived fixture calls this first and returns when it skipped or failed.
class SiteServerTest : public FtpServerTest
{
protected:
    void SetUp() override
    {
        FtpServerTest::SetUp();
        if (IsSkipped())
            return;
        dsn = qEnvironmentVariable("QL_TEST_ODBC_DSN");
        dbUser = qEnvironmentVariable("QL_TEST_ODBC_USER");
        if (dsn.isEmpty() || dbUser.isEmpty()) {
            reportMissingTestServer("QL_TEST_ODBC_DSN / QL_TEST_ODBC_USER");
            GTEST_SKIP() << "no test MariaDB server (run through test.sh)";
        }
        ASSERT_EQ(site.connect(dsn, dbUser, QString(), 10), 0) << site.lastError().toStdString();
        createSiteTables(site);
        for (auto& text : modMainModule::SyncErrorTexts)
            text.clear();
        modMainModule::LastSyncErrorNumber = 0;
    }
    bool setUpStopped() const { return IsSkipped() || HasFatalFailure(); }

    // An engine set up as the upload screen sets it up, on the test site.
    std::unique_ptr<upload::clsSiteSync> siteEngine()
    {
        auto sync = std::make_unique<upload::clsSiteSync>();
        EXPECT_EQ(sync->setSourcePath(QString()), 0);
        sync->DestinationImagePath = QStringLiteral("images");
        sync->DestinationMediaPath = QStringLiteral("media");
        sync->DestMySqlUserID = dbUser;
        sync->RemoteDSN = dsn;
        return sync;
    }

    QString dsn, dbUser;
    odbc::Connection site;
};
