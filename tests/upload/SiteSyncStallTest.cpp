// A question upload whose server hangs in the middle of a request, against the test servers
// (scripts/test-servers.sh) reached through a relay that stalls: the upload runs in a program of its
// own (tests/helpers/uploader.cpp). While it waits, another user of the database file saves within a
// second, and sees as uploaded every question the site holds; cut off while it waits, the run leaves
// no question on the site without its mark.

#include "TcpRelay.h"
#include "UploadTestSupport.h"

#include "core/Scrambler.h"
#include "platform/Database.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace modMainModule;

namespace {

// Where the site hangs: the FTP server as the picture of question 5 goes, before it takes the file or
// before one of its replies after it (the relay carries the FTP commands and replies; the server's
// data connection goes straight to the client), or the MariaDB server as the first answer of
// question 5 is written (the relay carries every connection to the site).
enum class Hung { FtpTransfer, SiteStatement };

struct StallCase
{
    const char* name;
    Hung where;
    const char* pattern; // what the client sends when the server hangs
    const char* reply = ""; // the server's reply after it that it hangs before, if any
};

class UploadStallTest : public SiteServerTest, public ::testing::WithParamInterface<StallCase>
{
protected:
    void SetUp() override
    {
        SiteServerTest::SetUp();
        if (setUpStopped())
            return;
        site.execute(QStringLiteral("INSERT INTO cc_chapter (ChapterID, SubjectID, ChapterName) VALUES (7, 1, 'C')"));
        QDir().mkpath(folder->file(QStringLiteral("db/images")));
        writeBytes(folder->file(QStringLiteral("db/images/p5.png")), "picture of question 5");
        for (int id = 1; id <= kQuestions; ++id) {
            const QString text = id == 5 ? QStringLiteral("<p>Five <img src=\"p5.png\"></p>")
                                         : QStringLiteral("<p>Question %1</p>").arg(id);
            DBConnection->execute(
                QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionText, Marks, "
                               "RecordGUID, UploadStatus, dataSyncState) VALUES (?, 7, 1, ?, 1, ?, 'upload', 1)"),
                { id, EncryptText(text, 1), QStringLiteral("{Q-%1}").arg(id) });
            DBConnection->execute(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, "
                                                 "RecordGUID) VALUES (?, ?, 1, ?, ?)"),
                { id * 10, id, EncryptText(QStringLiteral("Yes"), 1), QStringLiteral("{A-%1-0}").arg(id) });
        }
    }

    QList<qint64> siteQuestions()
    {
        QList<qint64> ids;
        for (const QVariantList& row : site.query(QStringLiteral("SELECT QuestionID FROM cc_question ORDER BY 1")))
            ids << row.value(0).toLongLong();
        return ids;
    }

    static QList<qint64> markedQuestions(db::Connection& c)
    {
        QList<qint64> ids;
        db::Statement st(c,
            QStringLiteral("SELECT QuestionID FROM CC_Question WHERE dataSyncState = 0 AND UploadStatus = 'done' "
                           "ORDER BY 1"));
        while (st.step())
            ids << st.value(0).toLongLong();
        return ids;
    }

    // Another user of the file: its own connection, waiting at most one second for the file.
    std::unique_ptr<db::Connection> anotherUser()
    {
        auto c = std::make_unique<db::Connection>();
        c->open(folder->databasePath(), TestProgramFolder::key().toUtf8());
        c->execute(QStringLiteral("PRAGMA busy_timeout = 1000"));
        return c;
    }

    static constexpr int kQuestions = 8;
};

} // namespace

TEST_P(UploadStallTest, WhileTheServerHangsOthersSaveAndSeeTheMarksAndACutLeavesNoQuestionUnmarked)
{
    const StallCase c = GetParam();
    QString ini;
    int sitePort = 0;
    ASSERT_TRUE(siteDataSources(ini, sitePort)) << "no port in the data source of the test site";
    const int target = c.where == Hung::FtpTransfer ? port.toInt() : sitePort;
    testnet::StallingRelay relay(target, c.pattern, c.reply);
    ASSERT_TRUE(relay.listening());

    QTemporaryDir odbc;
    ASSERT_TRUE(odbc.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString ftpUrl = url();
    if (c.where == Hung::SiteStatement)
        env.insert(QStringLiteral("ODBCINI"), siteDataSourcesThrough(ini, relay.port(), odbc.path()));
    else
        ftpUrl = QStringLiteral("ftp://127.0.0.1:%1").arg(relay.port());

    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QStringLiteral(QL_UPLOADER),
        { folder->path(), dsn, dbUser, ftpUrl, user, password, QStringLiteral("1,2,3,4,5,6,7,8") });
    ASSERT_TRUE(run.waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    while (!relay.stalled() && run.state() != QProcess::NotRunning && waited.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_TRUE(relay.stalled()) << "the upload did not reach the stall: "
                                 << QString::fromUtf8(run.readAllStandardOutput()).toStdString()
                                 << QString::fromUtf8(run.readAllStandardError()).toStdString();

    // Questions 1 to 4 are on the site; question 5 waits on the server.
    const QList<qint64> onSite { 1, 2, 3, 4 };
    EXPECT_EQ(siteQuestions(), onSite);

    // Another user saves a question meanwhile, as one transaction of its own, and sees the marks.
    auto other = anotherUser();
    try {
        db::Transaction save(*other);
        other->execute(QStringLiteral("UPDATE CC_Question SET QuestionText = ? WHERE QuestionID = 8"),
            { EncryptText(QStringLiteral("Eight, as edited meanwhile"), 1) });
        save.commit();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the save of another user failed while the upload waits: " << e.what();
    }
    EXPECT_EQ(markedQuestions(*other), onSite);
    other.reset();

    // Cut off while it waits: every question the site holds is marked in the file.
    run.kill();
    ASSERT_TRUE(run.waitForFinished(10000));
    auto after = anotherUser();
    EXPECT_EQ(siteQuestions(), onSite);
    EXPECT_EQ(markedQuestions(*after), onSite);
    EXPECT_EQ(
        DecryptText(
            after->scalar(QStringLiteral("SELECT QuestionText FROM CC_Question WHERE QuestionID = 8")).toString(), 1)
            .toStdString(),
        "Eight, as edited meanwhile");
}

INSTANTIATE_TEST_SUITE_P(Questions, UploadStallTest,
    ::testing::Values(StallCase { "WhileAPictureGoes", Hung::FtpTransfer, "STOR" },
        StallCase { "WhileThePicturesArrivalIsAwaited", Hung::FtpTransfer, "STOR", "226" },
        StallCase { "WhileTheAnswerToQuitIsAwaited", Hung::FtpTransfer, "STOR", "221" },
        StallCase { "WhileTheSiteWritesAnAnswer", Hung::SiteStatement, "{A-5-0}" }),
    [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });
