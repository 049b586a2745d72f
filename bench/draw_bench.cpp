// Generating a test from banks of 1,000, 10,000 and 100,000 questions (BenchDatabase.h), end to
// end: the test row, the draws and the stored question rows. Measured beside the limit, the plain
// work a generation cannot do without, as plain statements on the best index: the candidates of
// each row of the test read once (for a unit test once over its chapters), every value a draw
// uses of them (id, marks, minutes and passage) and in id order, the questions of the passages
// drawn, and the test's question rows inserted.
//
// The chapter-wise test has 100 questions: two of each of two kinds in chapters 1 to 23, and two
// comprehension rows of one passage each, with 5 % of the bank excluded as used in earlier tests.
// Its goal is 1.5 × the limit and under 20 ms. The unit tests (100 questions, 250 marks, from
// chapters 1 to 10) are shown beside their limits too.
//
// Each figure is the median of 5 runs. --benchmark_filter=/1000$ and the like run one bank.
#include "BenchDatabase.h"
#include "RatioReporter.h"

#include "core/Globals.h"
#include "core/RandomSource.h"
#include "platform/ColumnReads.h"
#include "platform/Database.h"
#include "selection/TestBuilderState.h"
#include "testbuilder/clsQuizloom.h"

#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using namespace benchbank;

constexpr int kChapterWiseChapters = 23;
constexpr int kPassageChapters[] = { 30, 31 };
const QString kUnitChapters = QStringLiteral("1,2,3,4,5,6,7,8,9,10");

qint64 g_openSize = 0;

db::Connection& useBank(qint64 questions)
{
    if (g_openSize != questions) {
        modMainModule::DBConnection.reset();
        modMainModule::DBConnection = benchbank::open(questions);
        g_openSize = questions;
        // One question of every block, outside the passages, at changing places: used in earlier tests.
        QStringList ids;
        for (qint64 block = 0; block < questions / kBlock; ++block)
            ids << QString::number(block * kBlock + 1 + kPassage + block % (kBlock - kPassage));
        modMainModule::ExcludedQuestionIDList = ids.join(QLatin1Char(','));
        modMainModule::SelectedLevelList = QStringLiteral("1,2,3");
    }
    return *modMainModule::DBConnection;
}

// The chapter-wise test's selection strings: "chapter=type=count=section" and
// "chapter=marks=count=section", one entry per row of the dialog.
struct ChapterWise
{
    QString types, marks, chapters;
};

const ChapterWise& chapterWiseTest()
{
    static const ChapterWise t = [] {
        ChapterWise w;
        QStringList chapters;
        for (int c = 1; c <= kChapterWiseChapters; ++c) {
            for (int kind = 0; kind < 2; ++kind) {
                const int section = 1 + (c + kind) % 3;
                w.types += QStringLiteral("%1=%2=2=%3,").arg(c).arg(kindType(c, kind)).arg(section);
                w.marks += QStringLiteral("%1=%2=2=%3,").arg(c).arg(kindMarks(kind)).arg(section);
            }
            chapters << QString::number(c);
        }
        for (int c : kPassageChapters) {
            w.types += QStringLiteral("%1=11=4=4,").arg(c);
            w.marks += QStringLiteral("%1=1=4=4,").arg(c);
            chapters << QString::number(c);
        }
        w.chapters = chapters.join(QLatin1Char(','));
        return w;
    }();
    return t;
}

enum class Kind { ChapterWise, UnitByCount, UnitByMarks };

struct KindInfo
{
    Kind kind;
    const char* key;
    const char* title;
};

constexpr KindInfo kTests[] = {
    { Kind::ChapterWise, "chapter-wise", "chapter-wise, 100 questions" },
    { Kind::UnitByCount, "unit-count", "unit test, 100 questions" },
    { Kind::UnitByMarks, "unit-marks", "unit test, 250 marks" },
};

qint64 generate(Kind kind, core::RandomSource& random)
{
    clsQuizloom store;
    store.Generation.boardIds = QStringLiteral("1");
    store.Generation.random = &random;
    modMainModule::TestDurationTotal = 0;
    switch (kind) {
    case Kind::ChapterWise: {
        const ChapterWise& t = chapterWiseTest();
        const qint64 id
            = store.GenerateCustomTest(QStringLiteral("1"), 8, 100, 0, QStringLiteral("60"), QStringLiteral("Bench"));
        return store.GenerateCustomQuestions(id, 8, 100, 0, t.types, t.marks, t.chapters, QString(), QString());
    }
    case Kind::UnitByCount:
    case Kind::UnitByMarks: {
        const bool byCount = kind == Kind::UnitByCount;
        const qint64 id = store.GenerateCustomTest(QStringLiteral("1"), 2, byCount ? 100 : 0, byCount ? 0 : 250,
            QStringLiteral("60"), QStringLiteral("Bench"));
        return store.GenerateCustomQuestions(
            id, 2, byCount ? 100 : 0, byCount ? 0 : 250, QString(), QString(), kUnitChapters, QString(), QString());
    }
    }
    return 0;
}

void project(benchmark::State& state, Kind kind, qint64 questions)
{
    db::Connection& conn = useBank(questions);
    core::RandomSource random(4419);
    qint64 rows = 0;
    for (auto _ : state) {
        db::Transaction outer(conn); // taken back after each round
        const qint64 id = generate(kind, random);
        if (id <= 0) {
            state.SkipWithError("the generation failed");
            break;
        }
        rows = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM T_CustomTestQues WHERE CustomTestID = ?"), { id })
                   .toLongLong();
    }
    state.counters["questions"] = double(rows);
}

// The same reads and writes without drawing, each read on the index that serves it best. Every
// value a draw uses is read, and the ids of each read are put in order as the cheapest way has it:
// in memory, rather than by the database.
void limit(benchmark::State& state, Kind kind, qint64 questions)
{
    db::Connection& conn = useBank(questions);
    QList<std::pair<QString, QVariantList>> reads;
    if (kind == Kind::ChapterWise) {
        const ChapterWise& t = chapterWiseTest();
        const QStringList types = t.types.split(QLatin1Char(','), Qt::SkipEmptyParts);
        const QStringList marks = t.marks.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int i = 0; i < marks.size(); ++i)
            reads.append({ QStringLiteral("QuestionTypeID = ? AND Marks = ? AND ChapterID = ?"),
                { types.at(i).section(QLatin1Char('='), 1, 1).toInt(),
                    marks.at(i).section(QLatin1Char('='), 1, 1).toDouble(),
                    marks.at(i).section(QLatin1Char('='), 0, 0).toInt() } });
        // A passage drawn brings its other questions: the first passage of each comprehension row's chapter.
        for (int c : kPassageChapters)
            reads.append({ QStringLiteral("GroupId = ?"), { c } });
    } else {
        reads.append({ QStringLiteral("ChapterID IN (%1)").arg(kUnitChapters), {} });
    }
    for (auto _ : state) {
        db::Transaction outer(conn);
        QList<qint64> ids;
        double marks = 0, minutes = 0;
        qint64 groups = 0;
        for (const auto& [where, params] : reads) {
            db::Statement read(conn,
                QStringLiteral("SELECT QuestionID, Marks, Duration, GroupId FROM CC_Question WHERE %1 "
                               "AND IsApproved <> 0")
                    .arg(where));
            read.bindAll(params);
            const qsizetype first = ids.size();
            while (read.step()) {
                ids << db::int64At(read, 0);
                marks += db::doubleAt(read, 1);
                minutes += db::doubleAt(read, 2);
                groups += db::int64At(read, 3);
            }
            std::sort(ids.begin() + first, ids.end());
        }
        conn.execute(QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName) VALUES (999999, 'x')"));
        for (int i = 0; i < 100 && i < ids.size(); ++i)
            conn.execute(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID, Duration, "
                                        "IsCorrect, DataSyncState) VALUES (999999, ?, 1, 0, 1)"),
                { ids.at(i * ids.size() / 100) });
        benchmark::DoNotOptimize(ids);
        benchmark::DoNotOptimize(marks + minutes + double(groups));
    }
}

std::string name(const char* side, const KindInfo& k, qint64 questions)
{
    return std::string(side) + "/" + k.key + "/" + std::to_string(questions);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (qint64 questions : kSizes)
        for (const KindInfo& k : kTests) {
            const int rounds = questions >= 100000 ? 3 : questions >= 10000 ? 10 : 20;
            for (const char* side : { "project", "limit" })
                benchmark::RegisterBenchmark(name(side, k, questions).c_str(),
                    std::string(side) == "project" ? project : limit, k.kind, questions)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(rounds)
                    ->Repetitions(5)
                    ->ReportAggregatesOnly(true);
        }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-30s %9s %12s %10s %8s\n", "test", "questions", "generate ms", "limit ms", "ratio");
    for (qint64 questions : kSizes)
        for (const KindInfo& k : kTests) {
            const double project = reporter.figure(name("project", k, questions));
            const double plain = reporter.figure(name("limit", k, questions));
            if (project < 0 || plain < 0)
                continue;
            const bool goal = k.kind != Kind::ChapterWise || (project <= 1.5 * plain && project < 20);
            std::printf("%-30s %9lld %12.3f %10.3f %8.2f %s\n", k.title, static_cast<long long>(questions), project,
                plain, project / plain, k.kind == Kind::ChapterWise ? (goal ? "holds" : "MISSED") : "");
        }
    std::printf("goal: a chapter-wise test within 1.5 x its limit and under 20 ms\n");
    benchmark::Shutdown();
    modMainModule::DBConnection.reset();
    return 0;
}
