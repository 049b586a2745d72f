// The paper preview of tests of 50, 500 and 2,000 questions drawn from a copy of the 10,000-question
// bank (BenchDatabase.h): from the click to the preview window's first paint (offscreen, the first
// paint of the browser's viewport), against the limit, building the page alone. The memory the
// preview holds at its first paint (the heap's growth, measured in the process) is printed beside
// the page's own size, whole and beyond what the same window holds for a one-question paper: the
// page, its document, layout and pictures, without the window's widgets and its pixels on the
// screen, which any window of that size holds. The peak resident memory it adds is printed too. The time to the page's
// last step is printed too (the rest of the page laid out while the reader looks at the first), and
// how it grows from 500 to 2,000 questions: five previews of each size taken in turn, so that both
// meet the same load of the machine. Beside it, the processor time the program's thread spent on
// the same previews: on a busy machine the wall clock also counts what other programs take from it.
//
// Each figure is the median of 5 runs.
#include "BenchDatabase.h"
#include "RatioReporter.h"

#include "core/Globals.h"
#include "core/SharedConnection.h"
#include "papers/PreviewBuilder.h"
#include "platform/ProgramFolder.h"
#include "questions/Preview.h"
#include "questions/frmQuestionPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <map>
#include <vector>

namespace {

constexpr int kSizes[] = { 50, 500, 2000 };
// A one-question paper: what the window itself holds at its first paint whatever the page (its
// widgets, its pixels on the screen, the document's empty frame), measured in the same run.
constexpr int kWindowOnly = 1;

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A copy of the bank with one test of each size: the first questions of the bank, a passage's
// questions together.
void openBank()
{
    const QString copy = scratch().filePath(QStringLiteral("preview-bank.mdb"));
    benchbank::open(10000).reset();
    QFile::copy(benchbank::path(10000), copy);
    modMainModule::DBConnection = std::make_unique<db::Connection>();
    modMainModule::DBConnection->open(copy, benchDatabaseKey());
    db::Connection& conn = *modMainModule::DBConnection;
    db::Transaction tx(conn);
    QList<int> sizes(std::begin(kSizes), std::end(kSizes));
    sizes.prepend(kWindowOnly);
    for (const int size : sizes) {
        conn.execute(QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, "
                                    "TotalMarks, Duration, LastUpdateDate) VALUES (?, ?, 2, 1, ?, 180, "
                                    "'2026-05-01 10:00:00')"),
            { size, QStringLiteral("Preview %1").arg(size), size });
        conn.execute(
            QStringLiteral("INSERT INTO T_CustomTestSubject (CustomTestID, SubjectID) VALUES (?, 1)"), { size });
        conn.execute(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID, Duration) "
                                    "SELECT ?, QuestionID, 1 FROM CC_Question ORDER BY QuestionID LIMIT ?"),
            { size, size });
    }
    tx.commit();
}

// Resident memory now and its peak since the last reset, in KiB.
qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Freed memory goes back to the system first: otherwise the allocator hands the preview what an
// earlier run left, resident memory does not move, and no peak shows.
void resetPeak()
{
    ::malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The bytes the program's heap holds in use now: small blocks and blocks mapped on their own.
qint64 heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

// Paints counted on the browser's viewport.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

std::map<int, double> g_pageKiB;
std::map<int, double> g_peakKiB;
std::map<int, double> g_heapKiB;

void BM_BuildPage(benchmark::State& state)
{
    const int size = int(state.range(0));
    for (auto _ : state) {
        const papers::PreviewPage page = papers::BuildPreviewPage(size);
        benchmark::DoNotOptimize(page.html.size());
        g_pageKiB[size] = double(page.html.size()) * 2 / 1024;
    }
}
BENCHMARK(BM_BuildPage)
    ->Arg(50)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// One preview from the click: the page built, the window shown to its first paint, then the rest
// of the page laid out in its steps.
struct Preview
{
    double firstPaintMs = 0;
    double wholeMs = 0;
    double wholeCpuMs = 0; // the thread's processor time over the same span
    double peakKiB = 0;
    double heapKiB = 0; // heap held at first paint beyond what was held before the click
};

// The processor time this thread has used, in ms.
double threadCpuMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Preview showPreview(int size)
{
    Preview p;
    resetPeak();
    const qint64 before = statusKiB("VmRSS:");
    const qint64 heapBefore = heapInUse();
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = threadCpuMs();
    papers::PreviewPage page = papers::BuildPreviewPage(size);
    auto rs = std::make_unique<db::Recordset>();
    rs->openInMemory({ QStringLiteral("CustomTestText") });
    rs->addRow({ page.html });
    modMainModule::PreviewRecordset = std::move(rs);
    modMainModule::PreviewPageSteps = std::move(page.steps);
    modMainModule::PreviewMode = modMainModule::kCustomTestPreview;
    auto window = std::make_unique<frmQuestionPreview>();
    PaintWatch watch;
    window->wbSummary()->viewport()->installEventFilter(&watch);
    window->show();
    while (!watch.painted)
        QCoreApplication::processEvents();
    p.firstPaintMs = double(clock.nsecsElapsed()) / 1e6;
    p.peakKiB = double(statusKiB("VmHWM:") - before);
    p.heapKiB = double(heapInUse() - heapBefore) / 1024;
    while (window->stepsPending())
        QCoreApplication::processEvents();
    p.wholeMs = double(clock.nsecsElapsed()) / 1e6;
    p.wholeCpuMs = threadCpuMs() - cpuStart;
    window.reset();
    modMainModule::PreviewRecordset.reset();
    return p;
}

void BM_FirstPaint(benchmark::State& state)
{
    const int size = int(state.range(0));
    for (auto _ : state) {
        const Preview p = showPreview(size);
        state.SetIterationTime(p.firstPaintMs / 1e3);
        g_peakKiB[size] = p.peakKiB;
        g_heapKiB[size] = p.heapKiB;
    }
}
BENCHMARK(BM_FirstPaint)
    ->Arg(kWindowOnly)
    ->Arg(50)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The machine's load over the last minute, as /proc/loadavg gives it.
QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0) : QByteArray("unknown");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values.at(values.size() / 2);
}

// The whole page laid out, the median of 5 previews of each size taken in turn, so that a change in
// the machine's load meets every size alike: wall clock and the thread's processor time, each the
// median of its own runs.
struct WholePage
{
    std::map<int, double> wallMs;
    std::map<int, double> cpuMs;
};

WholePage wholePageMedians()
{
    std::map<int, std::vector<double>> wall;
    std::map<int, std::vector<double>> cpu;
    for (int round = 0; round < 5; ++round)
        for (const int size : kSizes) {
            const Preview p = showPreview(size);
            wall[size].push_back(p.wholeMs);
            cpu[size].push_back(p.wholeCpuMs);
        }
    WholePage medians;
    for (const int size : kSizes) {
        medians.wallMs[size] = median(wall[size]);
        medians.cpuMs[size] = median(cpu[size]);
    }
    return medians;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::setTestMode(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    openBank();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double windowKiB = g_heapKiB[kWindowOnly];
    std::printf("\nPreview to its first paint against building the page (goal at 500 questions: < 500 ms, "
                "memory < 2x the page).\nThe window's own heap at its first paint (a one-question paper): %.0f "
                "KiB; the page's memory is the heap held beyond it.\n",
        windowKiB);
    // Measured when the first paint of both sizes was (a filter may leave it out).
    const bool growthAsked = reporter.median("BM_FirstPaint", 500) > 0 && reporter.median("BM_FirstPaint", 2000) > 0;
    const WholePage whole = growthAsked ? wholePageMedians() : WholePage();
    const std::map<int, double>& wholeMs = whole.wallMs;
    for (const int size : kSizes) {
        const auto median = [&](const char* name) { return reporter.median(name, size); };
        const double build = median("BM_BuildPage");
        const double paint = median("BM_FirstPaint");
        if (build <= 0 || paint <= 0)
            continue;
        const double pageHeld = g_heapKiB[size] - windowKiB;
        std::printf("%5d questions: first paint %.1f ms; building the page %.1f ms; ratio %.2f; page %.0f KiB; "
                    "heap held at first paint %.0f KiB, beyond the window's own %.0f KiB (%.2fx the page); peak "
                    "resident memory added %.0f KiB; whole page laid out after %.0f ms\n",
            size, paint, build, paint / build, g_pageKiB[size], g_heapKiB[size], pageHeld, pageHeld / g_pageKiB[size],
            g_peakKiB[size], wholeMs.count(size) ? wholeMs.at(size) : -1.0);
    }
    if (growthAsked) {
        const double growth = wholeMs.at(2000) / wholeMs.at(500);
        std::printf("Whole page laid out (medians of 5, the sizes in turn): 500 questions %.0f ms, 2000 questions "
                    "%.0f ms, %.2fx for 4x the questions (goal: linear, within 4.5x): %s\n",
            wholeMs.at(500), wholeMs.at(2000), growth, growth <= 4.5 ? "holds" : "MISSED");
        std::printf("The same previews in the processor time of the program's thread (medians of 5): 500 questions "
                    "%.0f ms, 2000 questions %.0f ms, %.2fx; load average now %s\n",
            whole.cpuMs.at(500), whole.cpuMs.at(2000), whole.cpuMs.at(2000) / whole.cpuMs.at(500),
            loadAverage().constData());
    }
    modMainModule::DBConnection.reset();
    benchmark::Shutdown();
}
