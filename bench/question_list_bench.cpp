// The Questions window's list on banks of 1,000, 10,000 and 100,000 questions (BenchDatabase.h):
// opening it, Next, Last and a search's first page through clsQuestionEntry::RetriveGrid, each
// beside its limit, the plain statements that page needs on the best index:
//   - a list opened or searched: the count of its questions and the page's rows (LIMIT 20);
//   - Next and Last in a list held open: the page's rows alone, read from the neighbouring rows'
//     sort key (Next) or from the other end of the order (Last), as the window holds the count.
// The page's rows are the grid's columns, question text included. The goal is a figure within
// 4 × its limit + 20 ms, the 20 ms being the grid's own work of filling 20 rows.
//
// Also shown: the list of a user who may see only some subjects (here the bank's one subject, so
// the whole bank), beside the same limit as the open list.
//
// Each figure is the median of 5 runs. --benchmark_filter=/1000$ and the like run one bank.
#include "BenchDatabase.h"
#include "RatioReporter.h"

#include "core/Globals.h"
#include "core/QuestionSearch.h"
#include "core/UserRights.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "questions/clsQuestionEntry.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kPageSize = 20;

enum class Task { Open, Next, Last, Search, UserSubjects };

struct TaskInfo
{
    Task task;
    const char* key;
    const char* title;
};

constexpr TaskInfo kTasks[] = {
    { Task::Open, "open", "open and list" },
    { Task::Next, "next", "Next" },
    { Task::Last, "last", "Last" },
    { Task::Search, "search", "a search's first page" },
    { Task::UserSubjects, "user", "open, a user's subjects" },
};

// --- the project -----------------------------------------------------------------------------------

class Window
{
public:
    Window() { m_grid.setCols(18); }

    void list(long navigate, const QString& word = QString())
    {
        long selector = navigate;
        m_record->RetriveGrid(&m_grid, QString(), QString(), QString(), QString(), QString(), word, selector, QString(),
            QString(), QString(), QString());
        benchmark::DoNotOptimize(m_grid.Rows());
    }
    void reset() { m_record = std::make_unique<clsQuestionEntry>(); }
    long rows() const { return m_grid.Rows(); }

private:
    FlexGrid m_grid;
    std::unique_ptr<clsQuestionEntry> m_record = std::make_unique<clsQuestionEntry>();
};

void project(benchmark::State& state, Task task, qint64 questions)
{
    benchbank::use(questions);
    modMainModule::GridPageSize = kPageSize;
    modMainModule::AllowedSubjectIds = task == Task::UserSubjects ? QStringLiteral("1") : QString();
    Window window;
    for (auto _ : state) {
        switch (task) {
        case Task::Open:
        case Task::UserSubjects:
            window.reset();
            window.list(-1);
            break;
        case Task::Search:
            window.reset();
            window.list(-1, benchbank::rareWord());
            break;
        case Task::Next:
        case Task::Last:
            state.PauseTiming();
            window.reset();
            window.list(-1);
            state.ResumeTiming();
            window.list(task == Task::Next ? 0 : 3);
            break;
        }
    }
    // A page without rows would be timed as a list that costs nothing.
    if (window.rows() < 2)
        state.SkipWithError("the window listed no rows");
    modMainModule::AllowedSubjectIds.clear();
}

// --- the limit -------------------------------------------------------------------------------------

const QString kFrom
    = QStringLiteral(" FROM CC_Question INNER JOIN CC_Chapter ON CC_Chapter.ChapterID = CC_Question.ChapterID "
                     "INNER JOIN CC_Subject ON CC_Subject.SubjectID = CC_Chapter.SubjectID "
                     "INNER JOIN CC_Class ON CC_Class.ClassID = CC_Subject.ClassID "
                     "INNER JOIN CC_Board ON CC_Board.BoardID = CC_Class.BoardID");

const QString kColumns = QStringLiteral(
    "SELECT CC_Question.QuestionID, CC_Question.ChapterID, CC_Question.TopicID, CC_Question.QuestionTypeID, "
    "CC_Question.QuestionLevelID, CC_Question.QuestionText, CC_Question.Marks, CC_Board.BoardID, CC_Class.ClassID, "
    "CC_Subject.SubjectID, CC_Question.IsDemo, CC_Question.QuestionOnly, CC_Question.ProbableQuestion, "
    "CC_Question.Duration, CC_Question.IsApproved, CC_Question.LastUpdateDate, CC_Question.SubQuestionTypeId");

qint64 count(const QString& where, const QVariantList& params)
{
    return benchbank::use(benchbank::openSize()).scalar(QStringLiteral("SELECT COUNT(*)") + kFrom + where, params).toLongLong();
}

// The page's rows, every column read; the last row's sort key comes back in key.
int page(const QString& where, const QVariantList& params, bool newestFirst, int rows, QVariantList* key = nullptr)
{
    const QString direction = newestFirst ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    db::Statement st(benchbank::use(benchbank::openSize()),
        kColumns + kFrom + where + QStringLiteral(" ORDER BY CC_Question.LastUpdateDate") + direction
            + QStringLiteral(", CC_Question.QuestionID") + direction + QStringLiteral(" LIMIT ?"));
    QVariantList p = params;
    p << rows;
    st.bindAll(p);
    int read = 0;
    while (st.step()) {
        for (int c = 0; c < st.columnCount(); ++c)
            benchmark::DoNotOptimize(st.value(c).toString().size());
        if (key)
            *key = { st.value(15), st.value(0) };
        ++read;
    }
    return read;
}

void limit(benchmark::State& state, Task task, qint64 questions)
{
    benchbank::use(questions);
    QString searchWhere;
    QVariantList searchParams;
    {
        const modUtility::SearchCondition c = modUtility::BuildQuestionSearchCondition(benchbank::rareWord());
        searchWhere = QStringLiteral(" WHERE") + c.sql;
        searchParams = c.params;
    }
    // Where Next continues from: the last row of the first page.
    QVariantList key;
    page(QString(), {}, true, kPageSize, &key);
    const qint64 total = count(QString(), {});
    const int lastRows = total % kPageSize == 0 ? kPageSize : int(total % kPageSize);
    for (auto _ : state) {
        switch (task) {
        case Task::Open:
        case Task::UserSubjects:
            benchmark::DoNotOptimize(count(QString(), {}));
            benchmark::DoNotOptimize(page(QString(), {}, true, kPageSize));
            break;
        case Task::Search:
            benchmark::DoNotOptimize(count(searchWhere, searchParams));
            benchmark::DoNotOptimize(page(searchWhere, searchParams, true, kPageSize));
            break;
        case Task::Next:
            benchmark::DoNotOptimize(
                page(QStringLiteral(" WHERE CC_Question.LastUpdateDate <= ? AND "
                                    "(CC_Question.LastUpdateDate < ? OR CC_Question.QuestionID < ?)"),
                    { key.at(0), key.at(0), key.at(1) }, true, kPageSize));
            break;
        case Task::Last:
            benchmark::DoNotOptimize(page(QString(), {}, false, lastRows));
            break;
        }
    }
}

std::string name(const char* side, const TaskInfo& t, qint64 questions)
{
    return std::string(side) + "/" + t.key + "/" + std::to_string(questions);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The lists are an administrator's: every subject, unless a task sets a limit of its own.
    UserRights::signIn({ QStringLiteral("admin"), QStringLiteral("Administrator"), 1, 1, 1, 1 }, QString());
    for (qint64 questions : benchbank::kSizes)
        for (const TaskInfo& t : kTasks) {
            // Rounds enough for a steady median without reopening a large list hundreds of times.
            const int rounds = questions >= 100000 ? (t.task == Task::Search ? 1 : 2) : questions >= 10000 ? 5 : 20;
            for (const char* side : { "project", "limit" })
                benchmark::RegisterBenchmark(name(side, t, questions).c_str(),
                    std::string(side) == "project" ? project : limit, t.task, questions)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(rounds)
                    ->Repetitions(5)
                    ->ReportAggregatesOnly(true);
        }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-26s %9s %12s %10s %8s %10s\n", "task", "questions", "project ms", "limit ms", "ratio", "goal ms");
    for (qint64 questions : benchbank::kSizes)
        for (const TaskInfo& t : kTasks) {
            const double project = reporter.figure(name("project", t, questions));
            const double plain = reporter.figure(name("limit", t, questions));
            if (project < 0 || plain < 0)
                continue;
            const double goal = 4 * plain + 20;
            std::printf("%-26s %9lld %12.2f %10.2f %8.2f %10.2f %s\n", t.title, static_cast<long long>(questions),
                project, plain, project / plain, goal, project <= goal ? "holds" : "MISSED");
        }
    std::printf("goal: within 4 x the limit + 20 ms\n");
    benchmark::Shutdown();
    modMainModule::DBConnection.reset();
    return 0;
}
