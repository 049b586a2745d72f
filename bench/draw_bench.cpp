// Generating a test from a 100,000-question bank, end to end: the test row, the draws and the stored
// question rows. Measured beside the plain work a generation cannot do without, through db::Statement:
// one read of the approved questions of the test's chapters and the inserts of its question rows.
//
// The bank (encrypted, about 10 MB) is built once into the temporary folder and kept for later runs.
// Questions come in blocks of 20 of one chapter; the first four of each block are a comprehension
// passage; every ninth question is not approved.
#include "BenchDatabase.h"
#include "RatioReporter.h"

#include "core/Globals.h"
#include "core/RandomSource.h"
#include "core/TestBuilderState.h"
#include "platform/Database.h"
#include "testbuilder/clsQuizloom.h"

#include <QDir>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kQuestions = 100000;
constexpr int kChapters = 50;
constexpr int kBlock = 20;
constexpr int kPassage = 4;
const int kTypes[] = { 1, 2, 4, 6, 7, 8, 9, 10, 12, 13 };

QString databasePath()
{
    return QDir::tempPath() + QStringLiteral("/quizloom-draw-bench-100k.mdb");
}

db::Connection& connection()
{
    return *modMainModule::DBConnection;
}

int position(int id)
{
    return (id - 1) % kBlock;
}
int chapterOf(int id)
{
    return 1 + ((id - 1) / kBlock) % kChapters;
}
int typeOf(int id)
{
    return position(id) < kPassage ? 11 : kTypes[position(id) % 10];
}
int marksOf(int id)
{
    return position(id) < kPassage ? 1 : 1 + position(id) % 4;
}

void fillBank(db::Connection& conn)
{
    db::Transaction tx(conn);
    conn.execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'Board')"));
    conn.execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Class')"));
    conn.execute(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Subject')"));
    for (int c = 1; c <= kChapters; ++c)
        conn.execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                                    "VALUES (?, 1, ?, ?)"),
            { c, c, QStringLiteral("Chapter %1").arg(c) });
    db::Statement insert(conn,
        QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, "
                       "QuestionText, Marks, Duration, IsApproved, GroupId) VALUES (?,?,0,?,?,'',?,1,?,?)"));
    for (int id = 1; id <= kQuestions; ++id) {
        insert.reset();
        insert.bindAll({ id, chapterOf(id), typeOf(id), 1 + id % 3, marksOf(id), id % 9 == 0 ? 0 : 1,
            position(id) < kPassage ? 1 + (id - 1) / kBlock : 0 });
        insert.step();
    }
    tx.commit();
}

// The chapter-wise test: 23 rows of 4 (chapter x type x marks, three sections) and two comprehension
// rows, 100 questions in all when the passages are whole.
struct ChapterWise
{
    QString types, marks, chapters;
};

ChapterWise chapterWiseTest()
{
    ChapterWise t;
    QStringList chapters;
    for (int c = 1; c <= 23; ++c) {
        // A question of chapter c at block position 4 + c % 16 gives the row's type and marks.
        const int id = (c - 1) * kBlock + 1 + kPassage + c % 16;
        const QString section = QString::number(1 + c % 3);
        t.types += QStringLiteral("%1=%2=4=%3,").arg(c).arg(typeOf(id)).arg(section);
        t.marks += QStringLiteral("%1=%2=4=%3,").arg(c).arg(marksOf(id)).arg(section);
        chapters << QString::number(c);
    }
    for (int c : { 30, 31 }) {
        t.types += QStringLiteral("%1=11=4=4,").arg(c);
        t.marks += QStringLiteral("%1=1=4=4,").arg(c);
        chapters << QString::number(c);
    }
    t.chapters = chapters.join(QLatin1Char(','));
    return t;
}

// 5,000 questions of earlier tests: one of every block, outside the passages, at changing positions.
QString excludedIds()
{
    QStringList ids;
    for (int block = 0; block < kQuestions / kBlock; ++block)
        ids << QString::number(block * kBlock + 1 + kPassage + block % (kBlock - kPassage));
    return ids.join(QLatin1Char(','));
}

enum class Kind { ChapterWise, UnitByCount, UnitByMarks };

qint64 generate(Kind kind, core::RandomSource& random)
{
    clsQuizloom store;
    store.Generation.boardIds = QStringLiteral("1");
    store.Generation.random = &random;
    modMainModule::TestDurationTotal = 0;
    switch (kind) {
    case Kind::ChapterWise: {
        static const ChapterWise t = chapterWiseTest();
        const qint64 id
            = store.GenerateCustomTest(QStringLiteral("1"), 8, 100, 0, QStringLiteral("60"), QStringLiteral("Bench"));
        return store.GenerateCustomQuestions(id, 8, 100, 0, t.types, t.marks, t.chapters, QString(), QString());
    }
    case Kind::UnitByCount:
    case Kind::UnitByMarks: {
        const bool byCount = kind == Kind::UnitByCount;
        const qint64 id = store.GenerateCustomTest(QStringLiteral("1"), 2, byCount ? 100 : 0, byCount ? 0 : 250,
            QStringLiteral("60"), QStringLiteral("Bench"));
        return store.GenerateCustomQuestions(id, 2, byCount ? 100 : 0, byCount ? 0 : 250, QString(), QString(),
            QStringLiteral("1,2,3,4,5"), QString(), QString());
    }
    }
    return 0;
}

void projectGenerate(benchmark::State& state, Kind kind)
{
    core::RandomSource random(4419);
    qint64 rows = 0;
    for (auto _ : state) {
        db::Transaction outer(connection()); // taken back after each round
        const qint64 id = generate(kind, random);
        if (id <= 0) {
            state.SkipWithError("the generation failed");
            break;
        }
        rows = connection()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM T_CustomTestQues WHERE CustomTestID = ?"), { id })
                   .toLongLong();
    }
    state.counters["questions"] = double(rows);
}

// The same reads and writes without drawing: the candidates read once for each row of the test
// (for a unit test once over its chapters), the question rows written.
void plainGenerate(benchmark::State& state, Kind kind)
{
    QList<std::pair<QString, QVariantList>> reads;
    if (kind == Kind::ChapterWise) {
        const ChapterWise t = chapterWiseTest();
        const QStringList types = t.types.split(QLatin1Char(','), Qt::SkipEmptyParts);
        const QStringList marks = t.marks.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int i = 0; i < marks.size(); ++i)
            reads.append({ QStringLiteral("ChapterID = ? AND +QuestionTypeID = ? AND Marks = ?"),
                { marks.at(i).section(QLatin1Char('='), 0, 0).toInt(),
                    types.at(i).section(QLatin1Char('='), 1, 1).toInt(),
                    marks.at(i).section(QLatin1Char('='), 1, 1).toInt() } });
    } else {
        reads.append({ QStringLiteral("ChapterID IN (1,2,3,4,5)"), {} });
    }
    for (auto _ : state) {
        db::Transaction outer(connection());
        QList<qint64> ids;
        for (const auto& [where, params] : reads) {
            db::Statement read(connection(),
                QStringLiteral("SELECT QuestionID, Marks, Duration, GroupId FROM CC_Question WHERE %1 "
                               "AND IsApproved <> 0 ORDER BY QuestionID")
                    .arg(where));
            read.bindAll(params);
            while (read.step())
                ids << read.value(0).toLongLong();
        }
        connection().execute(
            QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName) VALUES (999999, 'x')"));
        for (int i = 0; i < 100 && i < ids.size(); ++i)
            connection().execute(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID, Duration, "
                                                "IsCorrect, DataSyncState) VALUES (999999, ?, 1, 0, 1)"),
                { ids.at(i * ids.size() / 100) });
        benchmark::DoNotOptimize(ids);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    modMainModule::DBConnection = openBenchDatabase(databasePath(), kQuestions, fillBank);
    modMainModule::ExcludedQuestionIDList = excludedIds();
    modMainModule::SelectedLevelList = QStringLiteral("1,2,3");

    const std::pair<Kind, const char*> kinds[] = { { Kind::ChapterWise, "chapter-wise, 100 questions" },
        { Kind::UnitByCount, "unit test, 100 questions" }, { Kind::UnitByMarks, "unit test, 250 marks" } };
    RatioReporter reporter;
    for (const auto& [kind, name] : kinds) {
        benchmark::RegisterBenchmark((std::string("project/") + name).c_str(), projectGenerate, kind)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30);
        benchmark::RegisterBenchmark((std::string("plain/") + name).c_str(), plainGenerate, kind)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(30);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-30s %12s %12s %8s\n", "test", "generate ms", "plain ms", "ratio");
    for (const auto& [kind, name] : kinds) {
        const auto project = reporter.times.find(std::string("project/") + name);
        const auto plain = reporter.times.find(std::string("plain/") + name);
        if (project == reporter.times.end() || plain == reporter.times.end())
            continue;
        std::printf(
            "%-30s %12.3f %12.3f %8.2f\n", name, project->second, plain->second, project->second / plain->second);
    }
    std::printf("goal: a generation under 50 ms\n");
    benchmark::Shutdown();
    modMainModule::DBConnection.reset();
    return 0;
}
