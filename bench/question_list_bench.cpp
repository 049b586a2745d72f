// The question window's list: one page of the 100,000 questions that paging_bench builds, the first
// page and page 5,000 (the last), with and without a search word, through clsQuestionEntry::RetriveGrid
// and, beside it, the plain statements that read the same page (ids by OFFSET, then each row's
// details). Run paging_bench once first: it builds the database this benchmark reads.
#include "core/Globals.h"
#include "core/QuestionSearch.h"
#include "forms/CatalogueRecord.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/IniFile.h"
#include "questions/clsQuestionEntry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

constexpr int kPageSize = 20;
constexpr int kFarPage = 5000;
constexpr int kChapters = 50;
const QString kWord = QStringLiteral("velocity");

QString databasePath()
{
    return QDir::tempPath() + QStringLiteral("/quizloom-paging-bench-100k.mdb");
}

bool openDatabase()
{
    if (!QFile::exists(databasePath()))
        return false;
    auto conn = std::make_unique<db::Connection>();
    conn->open(databasePath(),
        platform::readIniValue(QStringLiteral(QL_SOURCE_DIR "/resources/quizloom.ini"), QStringLiteral("Database"),
            QStringLiteral("Password"))
            .toUtf8());
    // The list joins the course tree: one board, class and subject above paging_bench's chapters.
    if (conn->scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Chapter")).toLongLong() == 0) {
        db::Transaction tx(*conn);
        conn->execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'Bench')"));
        conn->execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Bench')"));
        conn->execute(
            QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Bench')"));
        for (int c = 1; c <= kChapters; ++c)
            conn->execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                                         "VALUES (?, 1, ?, 'Bench')"),
                { c, c });
        tx.commit();
    }
    modMainModule::DBConnection = std::move(conn);
    return true;
}

// The project's list: a fresh query, then for the far page a move to the last page.
void projectPage(benchmark::State& state, bool far, bool search)
{
    modMainModule::GridPageSize = kPageSize;
    FlexGrid grid;
    grid.setCols(18);
    for (auto _ : state) {
        clsQuestionEntry record;
        long selector = -1;
        record.RetriveGrid(&grid, QString(), QString(), QString(), QString(), QString(), search ? kWord : QString(),
            selector, QString(), QString(), QString(), QString());
        if (far) {
            selector = 3;
            record.RetriveGrid(&grid, QString(), QString(), QString(), QString(), QString(), search ? kWord : QString(),
                selector, QString(), QString(), QString(), QString());
        }
        benchmark::DoNotOptimize(grid.Rows());
    }
}

// The plain statements: the count, the page's ids by OFFSET, each row's details.
void plainPage(benchmark::State& state, bool far, bool search)
{
    db::Connection& conn = *modMainModule::DBConnection;
    const QString from = QStringLiteral(
        " FROM ((((CC_Board INNER JOIN CC_Class ON CC_Board.BoardID = CC_Class.BoardID) INNER JOIN CC_Subject ON "
        "CC_Class.ClassID = CC_Subject.ClassID) INNER JOIN CC_Chapter ON CC_Subject.SubjectID = "
        "CC_Chapter.SubjectID) INNER JOIN CC_Question ON CC_Chapter.ChapterID = CC_Question.ChapterID) LEFT JOIN "
        "CC_Topic ON CC_Question.TopicID = CC_Topic.TopicID");
    QString where;
    QVariantList params;
    if (search) {
        const modUtility::SearchCondition c = modUtility::BuildQuestionSearchCondition(kWord);
        where = QStringLiteral(" WHERE") + c.sql;
        params = c.params;
    }
    for (auto _ : state) {
        const qint64 total = conn.scalar(QStringLiteral("SELECT COUNT(*)") + from + where, params).toLongLong();
        const qint64 pages = (total + kPageSize - 1) / kPageSize;
        const qint64 page = far ? std::min<qint64>(kFarPage, pages) : 1;
        db::Statement ids(conn,
            QStringLiteral("SELECT CC_Question.QuestionID") + from + where
                + QStringLiteral(" ORDER BY CC_Question.LastUpdateDate DESC, CC_Question.QuestionID DESC LIMIT ? "
                                 "OFFSET ?"));
        QVariantList p = params;
        p << kPageSize << (page - 1) * kPageSize;
        ids.bindAll(p);
        db::Statement detail(conn,
            QStringLiteral("SELECT QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, QuestionText, "
                           "Marks, IsDemo, QuestionOnly, ProbableQuestion, Duration, IsApproved, LastUpdateDate, "
                           "SubQuestionTypeId FROM CC_Question WHERE QuestionID = ?"));
        int rows = 0;
        while (ids.step()) {
            detail.reset();
            detail.bindAll({ ids.value(0) });
            detail.step();
            benchmark::DoNotOptimize(detail.value(5).toString().size());
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}

// Prints each project figure beside its plain figure and their ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            std::string name = r.benchmark_name();
            name = name.substr(0, name.find("/iterations:"));
            m_times[name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-22s %14s %14s %8s\n", "list", "project (ms)", "plain (ms)", "ratio");
        for (const char* key : { "first", "page5000", "search/first", "search/last" }) {
            const double project = m_times["project/" + std::string(key)];
            const double plain = m_times["plain/" + std::string(key)];
            std::printf("%-22s %14.2f %14.2f %8.2f\n", key, project, plain, plain > 0 ? project / plain : 0.0);
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!openDatabase()) {
        std::fprintf(stderr, "%s is missing: run paging_bench once to build it.\n", qPrintable(databasePath()));
        return 1;
    }
    struct Case
    {
        const char* name;
        bool far;
        bool search;
    };
    // A searched list has far fewer rows than 5,000 pages: its far page is its last one.
    for (const Case c : { Case { "first", false, false }, Case { "page5000", true, false },
             Case { "search/first", false, true }, Case { "search/last", true, true } }) {
        const int rounds = c.search ? 3 : 10;
        benchmark::RegisterBenchmark((std::string("project/") + c.name).c_str(), projectPage, c.far, c.search)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(rounds);
        benchmark::RegisterBenchmark((std::string("plain/") + c.name).c_str(), plainPage, c.far, c.search)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(rounds);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    modMainModule::DBConnection.reset();
    return 0;
}
