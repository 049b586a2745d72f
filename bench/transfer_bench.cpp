// The database transfer of a bank of 10,000 and 100,000 questions (BenchDatabase.h) into a blank
// copy of the program's database, as the database export runs it (the blank staged as the unfinished
// copy; one engine, the catalogue run and then the content run; the copy put in place of the target),
// against the plain cost of the same rows: the bank attached to a blank copy and each table copied
// with one INSERT … SELECT in one transaction. Prints both, and their
// ratio, each the median of 5 runs (a few minutes on a shared machine). QL_BENCH_SMALL=1 runs the
// bank of 1,000 alone, for a quick look.
//
// A run that stores fewer questions than the bank holds fails instead of printing a figure.
#include "BenchDatabase.h"
#include "RatioReporter.h"
#include "TestProgramFolder.h"

#include "core/Globals.h"
#include "export/DatabaseExportFile.h"
#include "export/clsDBSync.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

std::vector<qint64> sizes()
{
    if (qEnvironmentVariable("QL_BENCH_SMALL") == QLatin1String("1"))
        return { 1000 };
    return { 10000, 100000 };
}

QString destinationFolder()
{
    return QDir::tempPath() + QStringLiteral("/quizloom-transfer-bench");
}

const QString kBlank = QStringLiteral(QL_STAGE_DIR "/Blank_Brenlow.mdb");

// A folder of its own with the folders the transfer copies pictures into; the target file in it.
QString freshTarget()
{
    const QString folder = destinationFolder();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("/db/images"));
    QDir().mkpath(folder + QStringLiteral("/db/media"));
    return dbexport::TargetFile(folder);
}

// A blank copy as the target.
QString freshDestination()
{
    const QString path = freshTarget();
    QFile::copy(kBlank, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

qint64 questionsIn(const QString& path)
{
    db::Connection conn;
    conn.open(path, benchDatabaseKey());
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Question")).toLongLong();
}

// The bank, built on the first call; its connection is closed again (the transfer opens its own).
QString bank(qint64 questions)
{
    benchbank::open(questions).reset();
    return benchbank::path(questions);
}

void BM_Transfer(benchmark::State& state)
{
    const qint64 n = state.range(0);
    const QString source = bank(n);
    qint64 stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = freshTarget();
        dbexport::StageBlank(kBlank, target);
        state.ResumeTiming();
        {
            clsDBSync sync;
            sync.SetSourcePath(source);
            sync.SetDestinationPath(dbexport::UnfinishedFile(target));
            for (const int type : { int(dbsync::DataEntry), int(dbsync::Regular) }) {
                sync.DBType(type);
                sync.DataFlowDirection(1);
                if (!sync.SyncDB()) {
                    state.SkipWithError("the transfer did not open its files");
                    return;
                }
            }
        }
        dbexport::PutInPlace(target, benchDatabaseKey());
        state.PauseTiming();
        stored = questionsIn(target);
        state.ResumeTiming();
    }
    if (stored != n)
        state.SkipWithError("the transfer did not store every question");
}

void BM_PlainAttachAndCopy(benchmark::State& state)
{
    const qint64 n = state.range(0);
    const QString source = bank(n);
    static const char* const tables[] = { "CC_Submitter", "CC_Board", "CC_Class", "CC_Subject", "CC_Chapter",
        "CC_Topic", "CC_FlashCard", "CC_Questions_Comprehensive", "CC_Question", "CC_Operator", "CC_Answer" };
    qint64 stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString dest = freshDestination();
        state.ResumeTiming();
        {
            db::Connection conn;
            conn.open(dest, benchDatabaseKey());
            conn.execute(
                QStringLiteral("ATTACH DATABASE ? AS bank KEY ?"), { source, QString::fromUtf8(benchDatabaseKey()) });
            conn.begin();
            for (const char* table : tables)
                conn.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM bank.%1").arg(QLatin1String(table)));
            conn.commit();
            conn.execute(QStringLiteral("DETACH DATABASE bank"));
        }
        state.PauseTiming();
        stored = questionsIn(dest);
        state.ResumeTiming();
    }
    if (stored != n)
        state.SkipWithError("the plain copy did not store every question");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setTestMode(true);
    // A message of the run is a fault of the benchmark's files: show it.
    dialogs::setResponder([](const dialogs::Request& request) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.caption), qPrintable(request.text));
        return dialogs::Answer {};
    });
    TestProgramFolder program(false);
    for (const qint64 n : sizes()) {
        registerMedianOf5("BM_Transfer", BM_Transfer, n);
        registerMedianOf5("BM_PlainAttachAndCopy", BM_PlainAttachAndCopy, n);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const qint64 n : sizes()) {
        const double ours = reporter.median("BM_Transfer", n);
        const double plain = reporter.median("BM_PlainAttachAndCopy", n);
        if (ours < 0 || plain <= 0)
            continue;
        std::printf("transfer of %lld questions into a blank copy (medians of 5): %.0f ms; the same rows attached and "
                    "copied with INSERT ... SELECT %.0f ms; ratio %.1f (goal 3.0: %s)\n",
            static_cast<long long>(n), ours, plain, ours / plain, ours / plain <= 3.0 ? "holds" : "MISSED");
    }
    benchmark::Shutdown();
}
