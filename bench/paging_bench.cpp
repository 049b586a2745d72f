// Paging a 100,000-question list through the query builder and the record set, each step measured
// beside the plain statement that does the same work through db::Statement, on the whole list,
// with a search word and with a chapter filter. A page move must cost about one page of rows
// wherever the page is, and hold one page in memory.
//
// The database (about 380 MB, encrypted) is built once into the temporary folder and kept for
// later runs; building it takes a few minutes.
#include "BenchDatabase.h"

#include "core/Globals.h"
#include "core/ListIndexes.h"
#include "core/Scrambler.h"
#include "core/UserRights.h"
#include "core/clsGetRec.h"
#include "platform/Database.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kQuestions = 100000;
constexpr int kPageSize = 20;
constexpr int kFarPage = 5000;
constexpr int kChapters = 50;
constexpr int kChapter = 7;

QString databasePath()
{
    return QDir::tempPath() + QStringLiteral("/quizloom-paging-bench-100k.mdb");
}

using benchbank::html;

db::Connection& connection()
{
    return *modMainModule::DBConnection;
}

void fillQuestions(db::Connection& conn)
{
    QRandomGenerator rng(4419);
    db::Transaction tx(conn);
    db::Statement insert(conn,
        QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                       "QuestionLevelID, QuestionText, Hint, Explanation, Marks, IsApproved, "
                       "InsertedDate, LastUpdateDate, RecordGUID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int id = 1; id <= kQuestions; ++id) {
        insert.reset();
        insert.bindAll({ id, 1 + id % kChapters, 0, 1 + id % 14, 1 + id % 3, html(rng, 60 + rng.bounded(120)),
            html(rng, 10 + rng.bounded(20)), html(rng, 30 + rng.bounded(60)), 1 + id % 4, id % 2,
            QStringLiteral("2025-01-01 10:00:00"), QStringLiteral("2025-01-01 10:00:00"),
            QStringLiteral("{%1}").arg(id, 36, 10, QLatin1Char('0')) });
        insert.step();
    }
    tx.commit();
}

// Builds the database once and keeps it in the temporary folder for later runs; a file built by an
// earlier version gets the indexes the program would add.
void openDatabase()
{
    modMainModule::DBConnection = openBenchDatabase(
        databasePath(), kQuestions, fillQuestions, [](db::Connection& conn) { modMainModule::AddListIndexes(conn); });
}

// ---------------------------------------------------------------------------------------------
// The lists measured: the question list newest first, whole, searched, and of one chapter.

enum class Filter { None, Search, Chapter };

const char* filterName(Filter f)
{
    switch (f) {
    case Filter::None:
        return "all";
    case Filter::Search:
        return "search";
    case Filter::Chapter:
        return "chapter";
    }
    return "";
}

// Three words in a row, stored scrambled as the texts are: a few percent of the questions hold them.
QString searchWord()
{
    return modMainModule::EncryptText(QStringLiteral("energy momentum find"), 1);
}

// The list through the query builder, as a question list window opens it.
void openList(db::Recordset& rs, Filter filter)
{
    const QString b = QStringLiteral(" ");
    const QString search = filter == Filter::Search ? searchWord() : b;
    const QString chapter = filter == Filter::Chapter ? QString::number(kChapter) : b;
    clsGetRec().CC_QUESTION(
        rs, QStringLiteral(" * "), b, chapter, b, b, search, b, b, b, b, b, b, b, QStringLiteral("QUESTIONID"));
    rs.setPageSize(kPageSize);
    // A list that is not open, or holds nothing, would be timed as a list that costs nothing.
    if (!rs.isOpen() || rs.eof())
        std::abort();
}

// The same list's WHERE as plain SQL, with its parameters.
QString plainWhere(Filter filter, QVariantList& params)
{
    switch (filter) {
    case Filter::None:
        return {};
    case Filter::Search: {
        const QString like = db::likeContains(searchWord());
        params << like << like << like;
        const QString escape = QLatin1String(db::kLikeEscape);
        return QStringLiteral("(QUESTIONTEXT LIKE ?%1 OR HINT LIKE ?%1 OR EXPLANATION LIKE ?%1)").arg(escape);
    }
    case Filter::Chapter:
        return QStringLiteral("CHAPTERID = %1").arg(kChapter);
    }
    return {};
}

// Every field of every row of the page, as a grid fills from it.
qint64 readPage(db::Recordset& rs, qint64 page)
{
    rs.setAbsolutePage(page);
    qint64 sum = 0;
    for (; rs.absolutePage() == page && !rs.eof(); rs.moveNext())
        for (int c = 0; c < rs.fieldCount(); ++c)
            sum += rs.field(c).toString().size();
    return sum;
}

// A plain statement: SELECT * FROM CC_Question [WHERE filter [AND extra]] ORDER BY … LIMIT ? OFFSET ?,
// every column of every row read.
qint64 plainPage(Filter filter, const QString& extra, const QVariantList& extraParams, bool ascending, qint64 limit,
    qint64 offset = 0)
{
    QVariantList params;
    QStringList where;
    const QString f = plainWhere(filter, params);
    if (!f.isEmpty())
        where << f;
    if (!extra.isEmpty())
        where << extra;
    params << extraParams << limit << offset;
    db::Statement st(connection(),
        QStringLiteral("SELECT * FROM CC_Question")
            + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(" AND "))
            + QStringLiteral(" ORDER BY QuestionID ") + (ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"))
            + QStringLiteral(" LIMIT ? OFFSET ?"));
    st.bindAll(params);
    qint64 sum = 0;
    while (st.step())
        for (int c = 0; c < st.columnCount(); ++c)
            sum += st.value(c).toString().size();
    return sum;
}

qint64 plainCount(Filter filter)
{
    QVariantList params;
    const QString f = plainWhere(filter, params);
    return connection()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Question") + (f.isEmpty() ? QString() : " WHERE " + f), params)
        .toLongLong();
}

// What the plain statements need to know of the list: its pages and the ids around the middle page.
struct ListFacts
{
    qint64 count = 0;
    qint64 pages = 0;
    qint64 middle = 1; // where Next, Previous, First and Last start from
    qint64 lastIdOfMiddle = 0; // Next from the middle page continues below it
    qint64 firstIdAfterMiddle = 0; // Previous from the page after it continues above it
};

ListFacts facts(Filter filter)
{
    static QMap<int, ListFacts> known;
    if (known.contains(int(filter)))
        return known.value(int(filter));
    ListFacts f;
    db::Recordset rs;
    openList(rs, filter);
    f.count = rs.recordCount();
    f.pages = rs.pageCount();
    f.middle = std::clamp<qint64>(f.pages / 2, 1, 100);
    rs.setAbsolutePosition(f.middle * kPageSize);
    f.lastIdOfMiddle = rs.toLongLong(QStringLiteral("QuestionID"));
    rs.moveNext();
    f.firstIdAfterMiddle = rs.toLongLong(QStringLiteral("QuestionID"));
    known.insert(int(filter), f);
    return f;
}

void report(benchmark::State& state, const db::Recordset& rs)
{
    state.counters["rows_held"] = double(rs.cachedRowCount());
}

// ---------------------------------------------------------------------------------------------
// The steps. A project step moves an open list (placed, untimed, where the move starts from);
// its plain twin runs the statement the move needs.

enum class Step { OpenFirstPage, Next, Previous, Last, First, JumpFar, JumpMiddle };

const char* stepName(Step s)
{
    switch (s) {
    case Step::OpenFirstPage:
        return "open + page 1";
    case Step::Next:
        return "Next";
    case Step::Previous:
        return "Previous";
    case Step::Last:
        return "Last";
    case Step::First:
        return "First";
    case Step::JumpFar:
        return "jump to page 5,000";
    case Step::JumpMiddle:
        return "jump to the middle page";
    }
    return "";
}

qint64 jumpTarget(Step step, const ListFacts& f)
{
    return step == Step::JumpFar ? std::min<qint64>(kFarPage, f.pages) : std::max<qint64>(1, f.pages / 2);
}

void projectStep(benchmark::State& state, Filter filter, Step step)
{
    const ListFacts f = facts(filter);
    db::Recordset rs;
    openList(rs, filter);
    for (auto _ : state) {
        switch (step) {
        case Step::OpenFirstPage:
            openList(rs, filter);
            benchmark::DoNotOptimize(readPage(rs, 1));
            break;
        case Step::Next:
            state.PauseTiming();
            readPage(rs, f.middle);
            state.ResumeTiming();
            benchmark::DoNotOptimize(readPage(rs, f.middle + 1));
            break;
        case Step::Previous:
            state.PauseTiming();
            readPage(rs, f.middle + 1);
            state.ResumeTiming();
            benchmark::DoNotOptimize(readPage(rs, f.middle));
            break;
        case Step::Last:
        case Step::First:
            state.PauseTiming();
            readPage(rs, f.middle);
            state.ResumeTiming();
            benchmark::DoNotOptimize(readPage(rs, step == Step::Last ? f.pages : 1));
            break;
        case Step::JumpFar:
        case Step::JumpMiddle:
            // A list just opened holds no page near the one jumped to.
            state.PauseTiming();
            openList(rs, filter);
            state.ResumeTiming();
            benchmark::DoNotOptimize(readPage(rs, jumpTarget(step, f)));
            break;
        }
    }
    report(state, rs);
}

void plainStep(benchmark::State& state, Filter filter, Step step)
{
    const ListFacts f = facts(filter);
    const qint64 lastRows = f.count - (f.pages - 1) * kPageSize;
    for (auto _ : state) {
        switch (step) {
        case Step::OpenFirstPage:
            benchmark::DoNotOptimize(plainCount(filter));
            benchmark::DoNotOptimize(plainPage(filter, {}, {}, false, kPageSize));
            break;
        case Step::Next:
            benchmark::DoNotOptimize(
                plainPage(filter, QStringLiteral("QuestionID < ?"), { f.lastIdOfMiddle }, false, kPageSize));
            break;
        case Step::Previous:
            benchmark::DoNotOptimize(
                plainPage(filter, QStringLiteral("QuestionID > ?"), { f.firstIdAfterMiddle }, true, kPageSize));
            break;
        case Step::Last:
            benchmark::DoNotOptimize(plainPage(filter, {}, {}, true, lastRows));
            break;
        case Step::First:
            benchmark::DoNotOptimize(plainPage(filter, {}, {}, false, kPageSize));
            break;
        case Step::JumpFar:
        case Step::JumpMiddle:
            // The plain form of a jump: count the rows before the page and skip them.
            benchmark::DoNotOptimize(
                plainPage(filter, {}, {}, false, kPageSize, (jumpTarget(step, f) - 1) * kPageSize));
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Prints the usual lines, then one table of project against plain per step.

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name; // without the "/iterations:N" suffix
            const double ms = run.GetAdjustedCPUTime(); // the benchmarks report in milliseconds
            m_times[name] = ms;
            const auto held = run.counters.find("rows_held");
            if (held != run.counters.end())
                m_held[name] = held->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf(
            "\n%-8s %-26s %12s %12s %8s %10s\n", "list", "step", "project ms", "plain ms", "ratio", "rows held");
        for (const auto& [key, order] : m_rows) {
            const auto project = m_times.find("project/" + key);
            const auto plain = m_times.find("plain/" + key);
            if (project == m_times.end() || plain == m_times.end())
                continue;
            std::printf("%-8s %-26s %12.3f %12.3f %8.2f %10.0f\n", order.first.c_str(), order.second.c_str(),
                project->second, plain->second, project->second / plain->second,
                m_held.count(project->first) ? m_held[project->first] : 0.0);
        }
        std::printf("peak resident memory: %.1f MiB\n", peakRssMiB());
    }

    void addRow(const std::string& key, const std::string& list, const std::string& step)
    {
        m_rows.emplace_back(key, std::make_pair(list, step));
    }

private:
    static double peakRssMiB()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        return 0;
    }

    std::map<std::string, double> m_times;
    std::map<std::string, double> m_held;
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> m_rows;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The lists are an administrator's: every subject.
    UserRights::signIn({ QStringLiteral("admin"), QStringLiteral("Administrator"), 1, 1, 1, 1 }, QString());
    openDatabase();

    RatioReporter reporter;
    for (const Filter filter : { Filter::None, Filter::Search, Filter::Chapter }) {
        for (const Step step : { Step::OpenFirstPage, Step::Next, Step::Previous, Step::Last, Step::First,
                 Step::JumpFar, Step::JumpMiddle }) {
            if (step == Step::JumpFar && filter != Filter::None)
                continue; // the filtered lists have no page 5,000
            const std::string key = std::string(filterName(filter)) + "/" + stepName(step);
            // A search reads every question's texts to count them, and a jump by OFFSET walks half the
            // list: a few rounds suffice for those.
            const bool jump = step == Step::JumpFar || step == Step::JumpMiddle;
            const int rounds = filter == Filter::Search ? 3 : (jump ? 10 : (step == Step::OpenFirstPage ? 20 : 200));
            benchmark::RegisterBenchmark(("project/" + key).c_str(), projectStep, filter, step)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(rounds);
            benchmark::RegisterBenchmark(("plain/" + key).c_str(), plainStep, filter, step)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(rounds);
            reporter.addRow(key, filterName(filter), stepName(step));
        }
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    modMainModule::DBConnection.reset();
    return 0;
}
