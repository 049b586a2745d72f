// The question upload against the test servers (scripts/test-servers.sh: MariaDB and FTP): 300 and
// 1,000 questions with four answers each, one in ten with a picture, sent from a fresh local file.
//
// Measured against the plain cost of the same server work: for each question one transaction on the
// ODBC connection holding the very rows the upload writes (the question's 17 columns and its four
// answers' 7 columns, the same values: the scrambled texts with their picture references rewritten,
// the blanks, the numbers, the GUIDs; they are read from the site after an upload made before the
// figures), and for each picture one log-on of the FTP client and the put of the same file into the
// same remote folder. Nothing else: no lookups, no local reads, no marking. Only the stamps differ
// (each run writes its own time); the plain run's rows are compared with the upload's afterwards.
//
// The repetitions of the two take turns in a random order (the runs interleaved), so the load of a
// shared machine weighs on both alike.
//
// The upload waits after each log-on and each file sent. The run measured skips those waits (they are
// counted, not slept): the first figure is the upload's work alone, the figure a user meets adds the
// waits the run asked for and is printed beside it. A run that stores other rows than the upload, or
// leaves an answer behind, fails instead of printing a figure.
//
//   source scripts/test-servers.sh && start_mariadb && start_ftp && build/bench/upload_bench

#include "PauseRecorder.h"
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
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSizes[] = { 300, 1000 };
constexpr int kMostQuestions = 1000;
std::map<int, double> g_waitedMs; // per size: the waits the last upload asked for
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
void freshLocalFile(int questions)
{
    const QString path = folder->databasePath();
    TestProgramFolder::makeDatabase(path);
    db::Connection conn;
    conn.open(path, TestProgramFolder::key().toUtf8());
    db::Transaction t(conn);
    for (int q = 1; q <= questions; ++q) {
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

QString allIds(int questions)
{
    QStringList ids;
    for (int q = 1; q <= questions; ++q)
        ids << QString::number(q);
    return ids.join(QLatin1Char(','));
}

bool connectSite(odbc::Connection& site)
{
    return site.connect(env("QL_TEST_ODBC_DSN"), env("QL_TEST_ODBC_USER"), QString(), 10) == 0;
}

// The upload of questions 1 to n from the local file; 0 or its error.
qint32 runUpload(const QString& ids)
{
    upload::clsSiteSync sync;
    sync.setSourcePath(QString());
    sync.DestinationImagePath = QStringLiteral("images/");
    sync.RemoteDSN = env("QL_TEST_ODBC_DSN");
    sync.DestMySqlUserID = env("QL_TEST_ODBC_USER");
    return sync.Entity2Transfer(QStringLiteral("Questions"), ids);
}

// The site's rows in the column order of the upload's inserts; the stamp is the 13th question column
// and the 6th answer column.
const QString kQuestionColumns = QStringLiteral("QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, "
                                                "QuestionText, Hint, Marks, Explanation, IsDemo, QuestionOnly, "
                                                "ProbableQuestion, LastUpdateDate, GroupId, Duration, IsApproved, "
                                                "RecordGUID");
const QString kAnswerColumns
    = QStringLiteral("AnswerID, QuestionID, IsCorrect, AnswerText, CorrectSequence, LastUpdateDate, RecordGUID");
constexpr int kQuestionStamp = 12;
constexpr int kAnswerStamp = 5;

struct SiteRows
{
    std::map<qint64, QVariantList> questions;
    std::map<qint64, QList<QVariantList>> answers; // by question, in AnswerID order
};
// What the upload wrote, read before the figures: the plain cost sends these rows.
SiteRows g_uploaded;

// A value as the upload binds it: whole numbers as integers (the site keeps Marks as a real).
QVariant asBound(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double && v.toDouble() == double(qlonglong(v.toDouble())))
        return qlonglong(v.toDouble());
    return v;
}

SiteRows readSite(odbc::Connection& site)
{
    SiteRows rows;
    for (const QVariantList& row :
        site.query(QStringLiteral("SELECT %1 FROM cc_question ORDER BY QuestionID").arg(kQuestionColumns))) {
        QVariantList bound;
        for (const QVariant& v : row)
            bound << asBound(v);
        rows.questions[row.at(0).toLongLong()] = bound;
    }
    for (const QVariantList& row :
        site.query(QStringLiteral("SELECT %1 FROM cc_answer ORDER BY AnswerID").arg(kAnswerColumns))) {
        QVariantList bound;
        for (const QVariant& v : row)
            bound << asBound(v);
        rows.answers[row.at(1).toLongLong()] << bound;
    }
    return rows;
}

// Whether the site holds exactly the rows the upload wrote for questions 1 to n, the stamps aside.
bool siteHoldsUploadedRows(odbc::Connection& site, int questions)
{
    SiteRows now = readSite(site);
    if (int(now.questions.size()) != questions || int(now.answers.size()) != questions)
        return false;
    for (auto& [id, row] : now.questions) {
        const auto expected = g_uploaded.questions.find(id);
        if (expected == g_uploaded.questions.end())
            return false;
        QVariantList want = expected->second;
        want[kQuestionStamp] = row[kQuestionStamp] = QVariant();
        if (want != row)
            return false;
    }
    for (auto& [id, answers] : now.answers) {
        QList<QVariantList> want = g_uploaded.answers[id];
        if (want.size() != answers.size())
            return false;
        for (qsizetype i = 0; i < want.size(); ++i) {
            want[i][kAnswerStamp] = answers[i][kAnswerStamp] = QVariant();
            if (want[i] != answers[i])
                return false;
        }
    }
    return true;
}

void BM_QuestionUpload(benchmark::State& state)
{
    const int questions = int(state.range(0));
    odbc::Connection site;
    if (!connectSite(site)) {
        state.SkipWithError("no test MariaDB server");
        return;
    }
    const QString ids = allIds(questions);
    for (auto _ : state) {
        state.PauseTiming();
        resetSite(site);
        freshLocalFile(questions);
        PauseRecorder waits;
        state.ResumeTiming();
        if (runUpload(ids) != 0)
            state.SkipWithError(upload::SyncErrorText(7).toUtf8().constData());
        state.PauseTiming();
        g_waitedMs[questions] = waits.total();
        state.ResumeTiming();
    }
    if (!siteHoldsUploadedRows(site, questions))
        state.SkipWithError("the site does not hold the rows of the upload");
}

// The plain cost: the rows the upload wrote, one transaction a question, and the same pictures, one
// log-on each, with nothing around them.
void BM_PlainTransactionsAndPictures(benchmark::State& state)
{
    const int questions = int(state.range(0));
    odbc::Connection site;
    if (!connectSite(site)) {
        state.SkipWithError("no test MariaDB server");
        return;
    }
    const QString questionSql = QStringLiteral("INSERT INTO cc_question (%1) VALUES (%2)")
                                    .arg(kQuestionColumns, QStringLiteral("?, ").repeated(16) + QStringLiteral("?"));
    const QString answerSql
        = QStringLiteral("INSERT INTO cc_answer (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(kAnswerColumns);
    const QString images = folder->file(QStringLiteral("db/images/"));
    for (auto _ : state) {
        state.PauseTiming();
        resetSite(site);
        state.ResumeTiming();
        for (int q = 1; q <= questions; ++q) {
            if (q % kPictureEvery == 0) {
                platform::FtpClient ftp;
                ftp.setServer(QStringLiteral("127.0.0.1"), env("QL_TEST_FTP_PORT").toInt());
                ftp.setCredentials(env("QL_TEST_FTP_USER"), env("QL_TEST_FTP_PASSWORD"));
                if (!ftp.logOn() || !ftp.put(images + pictureName(q), QStringLiteral("images/") + pictureName(q), true))
                    state.SkipWithError("a picture was not sent");
            }
            site.begin();
            site.execute(questionSql, g_uploaded.questions[q]);
            for (const QVariantList& answer : g_uploaded.answers[q])
                site.execute(answerSql, answer);
            site.commit();
        }
    }
    if (!siteHoldsUploadedRows(site, questions))
        state.SkipWithError("the plain run did not store the rows of the upload");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The runs of the upload and of its plain cost take turns, so a change in the machine's load
    // falls on both figures alike (unless the command line says otherwise).
    std::vector<char*> args(argv, argv + argc);
    bool interleaving = false;
    for (int i = 1; i < argc; ++i)
        interleaving = interleaving || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (!interleaving)
        args.insert(args.begin() + 1, interleave.data());
    int benchArgc = int(args.size());
    benchmark::Initialize(&benchArgc, args.data());
    argc = benchArgc;
    argv = args.data();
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
    for (int q = kPictureEvery; q <= kMostQuestions; q += kPictureEvery) {
        QFile f(folder->file(QStringLiteral("db/images/") + pictureName(q)));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(20 * 1024, char(q % 251)));
    }
    modMainModule::FtpServerURL = QStringLiteral("ftp://127.0.0.1:") + env("QL_TEST_FTP_PORT");
    modMainModule::FtpUserName = env("QL_TEST_FTP_USER");
    modMainModule::FtpPassword = env("QL_TEST_FTP_PASSWORD");
    modMainModule::FtpImagePath = QStringLiteral("images/");
    modMainModule::FtpMediaPath = QStringLiteral("media/");

    // The rows the upload writes, for the plain cost to send.
    {
        odbc::Connection site;
        if (!connectSite(site)) {
            std::fprintf(stderr, "upload_bench: no test MariaDB server\n");
            return 1;
        }
        resetSite(site);
        freshLocalFile(kMostQuestions);
        PauseRecorder waits;
        if (runUpload(allIds(kMostQuestions)) != 0) {
            std::fprintf(stderr, "upload_bench: the first upload failed: %s\n", qPrintable(upload::SyncErrorText(7)));
            return 1;
        }
        g_uploaded = readSite(site);
        if (int(g_uploaded.questions.size()) != kMostQuestions) {
            std::fprintf(
                stderr, "upload_bench: the first upload stored %d questions\n", int(g_uploaded.questions.size()));
            return 1;
        }
    }

    for (const int n : kSizes) {
        registerMedianOf5("BM_QuestionUpload", BM_QuestionUpload, n);
        registerMedianOf5("BM_PlainTransactionsAndPictures", BM_PlainTransactionsAndPictures, n);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-40s %14s %10s %8s %26s %8s\n", "questions (4 answers, a picture in ten)", "upload ms", "plain ms",
        "ratio", "with the waits a user meets", "ratio");
    for (const int n : kSizes) {
        const double project = reporter.median("BM_QuestionUpload", n);
        const double plain = reporter.median("BM_PlainTransactionsAndPictures", n);
        if (project <= 0 || plain <= 0)
            continue;
        const double waited = g_waitedMs.count(n) ? g_waitedMs.at(n) : 0;
        std::printf("%-40d %14.0f %10.0f %8.2f %26.0f %8.2f\n", n, project, plain, project / plain, project + waited,
            (project + waited) / plain);
    }
    std::printf("upload ms: the upload's own work, its waits counted and skipped (goal: ratio 1.5); with the waits: "
                "the same plus the waits it asked for (after each log-on and each file sent)\n");
    benchmark::Shutdown();
    folder.reset();
    return 0;
}
