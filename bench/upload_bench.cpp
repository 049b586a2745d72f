// The question upload against the test servers (scripts/test-servers.sh: MariaDB and FTP): 1,000
// questions with four answers each, one in ten with a picture, sent from a fresh local file. Measured
// against the plain cost of the same work: 1,000 server transactions of one question and four answers
// through the ODBC connection, and the same pictures sent by the FTP client.
//
//   source scripts/test-servers.sh && start_mariadb && start_ftp && build/bench/upload_bench

#include "RatioReporter.h"
#include "SiteSchema.h"
#include "TestProgramFolder.h"

#include "core/Globals.h"
#include "core/Scrambler.h"
#include "platform/Database.h"
#include "platform/FtpClient.h"
#include "platform/Odbc.h"
#include "platform/ProgramFolder.h"
#include "upload/UploadFiles.h"
#include "upload/clsSiteSync.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

constexpr int kQuestions = 1000;
constexpr int kAnswers = 4;
constexpr int kPictureEvery = 10;

QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

std::unique_ptr<TestProgramFolder> folder;

void resetSite(odbc::Connection& site)
{
    createSiteTables(site);
    site.execute(QStringLiteral("INSERT INTO cc_chapter (ChapterID, SubjectID, ChapterName) VALUES (1, 1, 'Chapter')"));
}

QString pictureName(int question)
{
    return QStringLiteral("p%1.png").arg(question);
}

// A fresh local file: the questions waiting for the upload.
void freshLocalFile()
{
    const QString path = folder->databasePath();
    TestProgramFolder::makeDatabase(path);
    db::Connection conn;
    conn.open(path, TestProgramFolder::key().toUtf8());
    db::Transaction t(conn);
    for (int q = 1; q <= kQuestions; ++q) {
        QString text = QStringLiteral("<p>Question %1 about something worth asking</p>").arg(q);
        if (q % kPictureEvery == 0)
            text += QStringLiteral("<img src=\"%1\">").arg(pictureName(q));
        conn.execute(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionText, "
                                    "Marks, RecordGUID, UploadStatus, dataSyncState) "
                                    "VALUES (?, 1, 1, ?, 1, ?, 'upload', 1)"),
            { q, modMainModule::EncryptText(text, 1), QStringLiteral("{Q-%1}").arg(q) });
        for (int a = 0; a < kAnswers; ++a)
            conn.execute(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, "
                                        "RecordGUID) VALUES (?, ?, ?, ?, ?)"),
                { q * 10 + a, q, a == 0 ? 1 : 0, modMainModule::EncryptText(QStringLiteral("Answer %1").arg(a), 1),
                    QStringLiteral("{A-%1-%2}").arg(q).arg(a) });
    }
    t.commit();
}

QString allIds()
{
    QStringList ids;
    for (int q = 1; q <= kQuestions; ++q)
        ids << QString::number(q);
    return ids.join(QLatin1Char(','));
}

void BM_QuestionUpload(benchmark::State& state)
{
    odbc::Connection site;
    if (site.connect(env("QL_TEST_ODBC_DSN"), env("QL_TEST_ODBC_USER"), QString(), 10) != 0) {
        state.SkipWithError("no test MariaDB server");
        return;
    }
    const QString ids = allIds();
    for (auto _ : state) {
        state.PauseTiming();
        resetSite(site);
        freshLocalFile();
        state.ResumeTiming();
        upload::clsSiteSync sync;
        sync.setSourcePath(QString());
        sync.DestinationImagePath = QStringLiteral("images/");
        sync.RemoteDSN = env("QL_TEST_ODBC_DSN");
        sync.DestMySqlUserID = env("QL_TEST_ODBC_USER");
        if (sync.Entity2Transfer(QStringLiteral("Questions"), ids) != 0)
            state.SkipWithError(upload::SyncErrorText(7).toUtf8().constData());
    }
    if (site.query(QStringLiteral("SELECT COUNT(*) FROM cc_answer")).at(0).at(0).toLongLong() != kQuestions * kAnswers)
        state.SkipWithError("not every answer arrived");
}

// The plain cost: the same transactions and the same pictures, with nothing around them.
void BM_PlainTransactionsAndPictures(benchmark::State& state)
{
    odbc::Connection site;
    if (site.connect(env("QL_TEST_ODBC_DSN"), env("QL_TEST_ODBC_USER"), QString(), 10) != 0) {
        state.SkipWithError("no test MariaDB server");
        return;
    }
    const QString images = folder->file(QStringLiteral("db/images/"));
    for (auto _ : state) {
        state.PauseTiming();
        resetSite(site);
        state.ResumeTiming();
        for (int q = 1; q <= kQuestions; ++q) {
            site.begin();
            site.execute(QStringLiteral("INSERT INTO cc_question (QuestionID, ChapterID, QuestionTypeID, "
                                        "QuestionText, Marks, RecordGUID) VALUES (?, 1, 1, ?, 1, ?)"),
                { q, modMainModule::EncryptText(QStringLiteral("Question %1").arg(q), 1),
                    QStringLiteral("{Q-%1}").arg(q) });
            for (int a = 0; a < kAnswers; ++a)
                site.execute(QStringLiteral("INSERT INTO cc_answer (AnswerID, QuestionID, IsCorrect, AnswerText, "
                                            "RecordGUID) VALUES (?, ?, ?, ?, ?)"),
                    { q * 10 + a, q, a == 0 ? 1 : 0, QStringLiteral("Answer"),
                        QStringLiteral("{A-%1-%2}").arg(q).arg(a) });
            site.commit();
            if (q % kPictureEvery == 0) {
                platform::FtpClient ftp;
                ftp.setServer(QStringLiteral("127.0.0.1"), env("QL_TEST_FTP_PORT").toInt());
                ftp.setCredentials(env("QL_TEST_FTP_USER"), env("QL_TEST_FTP_PASSWORD"));
                if (!ftp.logOn() || !ftp.put(images + pictureName(q), QStringLiteral("images/") + pictureName(q), true))
                    state.SkipWithError("a picture was not sent");
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (env("QL_TEST_ODBC_DSN").isEmpty() || env("QL_TEST_FTP_PORT").isEmpty()) {
        std::fprintf(stderr,
            "upload_bench needs the test servers: source scripts/test-servers.sh && "
            "start_mariadb && start_ftp\n");
        return 1;
    }
    folder = std::make_unique<TestProgramFolder>(false);
    QDir().mkpath(env("QL_TEST_FTP_HOME") + QStringLiteral("/images"));
    for (int q = kPictureEvery; q <= kQuestions; q += kPictureEvery) {
        QFile f(folder->file(QStringLiteral("db/images/") + pictureName(q)));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(20 * 1024, char(q % 251)));
    }
    modMainModule::FtpServerURL = QStringLiteral("ftp://127.0.0.1:") + env("QL_TEST_FTP_PORT");
    modMainModule::FtpUserName = env("QL_TEST_FTP_USER");
    modMainModule::FtpPassword = env("QL_TEST_FTP_PASSWORD");
    modMainModule::FtpImagePath = QStringLiteral("images/");
    modMainModule::FtpMediaPath = QStringLiteral("media/");

    benchmark::RegisterBenchmark("BM_QuestionUpload", BM_QuestionUpload)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_PlainTransactionsAndPictures", BM_PlainTransactionsAndPictures)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double project = reporter.figure("BM_QuestionUpload");
    const double plain = reporter.figure("BM_PlainTransactionsAndPictures");
    if (project > 0 && plain > 0) {
        std::printf(
            "\n%-44s %12s %10s %8s\n", "1,000 questions, 4 answers, 100 pictures", "upload ms", "plain ms", "ratio");
        std::printf("%-44s %12.0f %10.0f %8.2f %s\n", "", project, plain, project / plain,
            project < 10000 ? "holds" : "MISSED");
        std::printf("goal: the upload under 10 s\n");
    }
    benchmark::Shutdown();
    folder.reset();
    return 0;
}
