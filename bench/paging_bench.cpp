// Paging a 100,000-question list through the query builder: a page far down the list must cost
// one page of rows in memory, not the table. Reports the time per page and the process's peak RSS.
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "core/clsGetRec.h"
#include "platform/Database.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr int kQuestions = 100000;
constexpr int kPageSize = 20;
constexpr int kFarPage = 5000;

QString databasePath()
{
    return QDir::tempPath() + QStringLiteral("/quizloom-paging-bench-100k.mdb");
}

QByteArray key()
{
    return platform::readIniValue(QStringLiteral(QL_SOURCE_DIR "/resources/quizloom.ini"), QStringLiteral("Database"),
                                  QStringLiteral("Password"))
        .toUtf8();
}

// A question-sized piece of HTML: a few sentences of words, as the editor stores them.
QString html(QRandomGenerator& rng, int words)
{
    static const QStringList vocabulary = {
        QStringLiteral("force"),  QStringLiteral("velocity"), QStringLiteral("mass"),     QStringLiteral("the"),
        QStringLiteral("of"),     QStringLiteral("a"),        QStringLiteral("body"),     QStringLiteral("moving"),
        QStringLiteral("energy"), QStringLiteral("constant"), QStringLiteral("which"),    QStringLiteral("is"),
        QStringLiteral("equal"),  QStringLiteral("to"),       QStringLiteral("momentum"), QStringLiteral("find"),
    };
    QString text = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
                                  "<HTML><HEAD></HEAD>\r\n<BODY>\r\n<P>");
    for (int i = 0; i < words; ++i) {
        text += vocabulary.at(rng.bounded(int(vocabulary.size())));
        text += (i % 12 == 11) ? QStringLiteral(".</P>\r\n<P>") : QStringLiteral(" ");
    }
    text += QStringLiteral("</P></BODY></HTML>");
    return modMainModule::EncryptText(text, 1);
}

// Builds the database once and keeps it in the temporary folder for later runs.
void openDatabase()
{
    const QString path = databasePath();
    auto conn = std::make_unique<db::Connection>();
    if (QFile::exists(path)) {
        try {
            conn->open(path, key());
            if (conn->scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Question")).toLongLong() == kQuestions) {
                modMainModule::DBConnection = std::move(conn);
                return;
            }
        } catch (const std::exception&) {
        }
        conn->close();
        QFile::remove(path);
    }
    conn->open(path, key(), true);
    QFile schema(QStringLiteral(QL_SOURCE_DIR "/resources/schema.sql"));
    schema.open(QIODevice::ReadOnly);
    conn->executeScript(QStringLiteral("BEGIN;\n") + QString::fromUtf8(schema.readAll()) + QStringLiteral("\nCOMMIT;"));

    QRandomGenerator rng(4419);
    db::Transaction tx(*conn);
    db::Statement insert(*conn, QStringLiteral(
                                    "INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                                    "QuestionLevelID, QuestionText, Hint, Explanation, Marks, IsApproved, "
                                    "InsertedDate, LastUpdateDate, RecordGUID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int id = 1; id <= kQuestions; ++id) {
        insert.reset();
        insert.bindAll({id, 1 + id % 50, 0, 1 + id % 14, 1 + id % 3, html(rng, 60 + rng.bounded(120)),
                        html(rng, 10 + rng.bounded(20)), html(rng, 30 + rng.bounded(60)), 1 + id % 4, id % 2,
                        QStringLiteral("2025-01-01 10:00:00"), QStringLiteral("2025-01-01 10:00:00"),
                        QStringLiteral("{%1}").arg(id, 36, 10, QLatin1Char('0'))});
        insert.step();
    }
    tx.commit();
    modMainModule::DBConnection = std::move(conn);
}

// Peak resident set size of the process in MiB (VmHWM).
double peakRssMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The list query of the question lists: every column, newest id first.
void openList(db::Recordset& rs)
{
    const QString b = QStringLiteral(" ");
    clsGetRec().CC_QUESTION(rs, QStringLiteral(" * "), b, b, b, b, b, b, b, b, b, b, b, b, QStringLiteral("QUESTIONID"));
    rs.setPageSize(kPageSize);
}

qint64 readPage(db::Recordset& rs, qint64 page)
{
    rs.setAbsolutePage(page);
    qint64 sum = 0;
    for (int i = 0; i < kPageSize && !rs.eof(); ++i, rs.moveNext())
        sum += rs.toLongLong(QStringLiteral("QuestionID")) + rs.text(QStringLiteral("QuestionText")).size();
    return sum;
}

void report(benchmark::State& state, const db::Recordset& rs)
{
    state.counters["page_size"] = kPageSize;
    state.counters["rows_held"] = double(rs.cachedRowCount());
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

// A new query and one page of it, as a list does when it is opened or searched.
void BM_OpenAndReadPage(benchmark::State& state)
{
    const qint64 page = state.range(0);
    db::Recordset rs;
    for (auto _ : state) {
        openList(rs);
        benchmark::DoNotOptimize(readPage(rs, page));
    }
    report(state, rs);
}
BENCHMARK(BM_OpenAndReadPage)->Arg(1)->Arg(kFarPage)->Unit(benchmark::kMillisecond);

// Moving to a page of a list that is already open, as the navigation bar does. Between the
// timed moves the list goes back to another page, so no move finds its rows already held.
void BM_MoveToPage(benchmark::State& state)
{
    const qint64 page = state.range(0);
    const qint64 elsewhere = page == 1 ? kFarPage : 1;
    db::Recordset rs;
    openList(rs);
    for (auto _ : state) {
        state.PauseTiming();
        readPage(rs, elsewhere);
        state.ResumeTiming();
        benchmark::DoNotOptimize(readPage(rs, page));
    }
    report(state, rs);
}
BENCHMARK(BM_MoveToPage)->Arg(1)->Arg(kFarPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    openDatabase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    modMainModule::DBConnection.reset();
    return 0;
}
