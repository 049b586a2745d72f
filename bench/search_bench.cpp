// The question search of one word over every question of banks of 10,000 and 100,000 questions
// (BenchDatabase.h): the count of the questions whose text, hint or explanation holds the word, with
// the condition the Questions window builds (each scrambled form of the word, LIKE with full Unicode
// case folding). Against its plain cost: the same statement on a connection that has SQLite's own
// LIKE, which folds A to Z alone. Both counts are printed: for a word of plain letters in texts of
// plain letters they are the same. Each figure is the median of 5 runs.
#include "BenchDatabase.h"
#include "RatioReporter.h"

#include "core/QuestionSearch.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlcipher/sqlite3.h>

namespace {

constexpr qint64 kSizes[] = { 10000, 100000 };

QString countingSql(QVariantList& params)
{
    const modUtility::SearchCondition condition = modUtility::BuildQuestionSearchCondition(benchbank::rareWord());
    params = condition.params;
    return QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE") + condition.sql;
}

std::map<qint64, qint64> g_ours;
std::map<qint64, qint64> g_plain;

void BM_QuestionSearch(benchmark::State& state)
{
    const qint64 n = state.range(0);
    auto conn = benchbank::open(n);
    QVariantList params;
    const QString sql = countingSql(params);
    for (auto _ : state)
        g_ours[n] = conn->scalar(sql, params).toLongLong();
    if (g_ours[n] <= 0)
        state.SkipWithError("the search found nothing");
}

// The same statement and parameters on a connection of SQLite's own, with its own LIKE.
void BM_PlainLike(benchmark::State& state)
{
    const qint64 n = state.range(0);
    benchbank::open(n).reset();
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(benchbank::path(n).toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("the bank did not open");
        sqlite3_close(raw);
        return;
    }
    const QByteArray key = benchDatabaseKey();
    sqlite3_key(raw, key.constData(), int(key.size()));
    QVariantList params;
    const QByteArray sql = countingSql(params).toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, sql.constData(), int(sql.size()), &st, nullptr);
    for (auto _ : state) {
        sqlite3_reset(st);
        for (int i = 0; i < params.size(); ++i) {
            const QByteArray text = params.at(i).toString().toUtf8();
            sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        g_plain[n] = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
    if (g_plain[n] <= 0)
        state.SkipWithError("the plain search found nothing");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const qint64 n : kSizes) {
        registerMedianOf5("BM_QuestionSearch", BM_QuestionSearch, n);
        registerMedianOf5("BM_PlainLike", BM_PlainLike, n);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const qint64 n : kSizes) {
        const double ours = reporter.median("BM_QuestionSearch", n);
        const double plain = reporter.median("BM_PlainLike", n);
        if (ours < 0 || plain <= 0)
            continue;
        std::printf("search of \"%s\" over %lld questions (medians of 5): %.0f ms, %lld found; SQLite's own LIKE "
                    "%.0f ms, %lld found; ratio %.2f (goal 2.0: %s)\n",
            qPrintable(benchbank::rareWord()), static_cast<long long>(n), ours, static_cast<long long>(g_ours[n]),
            plain, static_cast<long long>(g_plain[n]), ours / plain, ours / plain <= 2.0 ? "holds" : "MISSED");
    }
    benchmark::Shutdown();
}
