// Reading long lists: the HTML reader (HtmlReader::load) against Qt's own importer
// (QTextDocument::setHtml) on the same text, for list items without a list around them, items
// nested one list inside the other, and items of one list. Prints each pair, their ratio, and how
// the reader's time grows with the number of items.
//
// Qt keeps the items of one list in a way that costs time by the square of their number, and its
// importer walks the open elements at every tag: on one long list and on deep nesting Qt itself is
// slow, so those shapes are measured at sizes it finishes in seconds.
#include "RatioReporter.h"
#include "richcontent/HtmlReader.h"

#include <QApplication>
#include <QString>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

enum Shape { BareItems, NestedItems, OneList };

QString text(Shape shape, int items)
{
    QString html;
    html.reserve(qsizetype(items) * 16);
    if (shape == OneList)
        html += QStringLiteral("<UL>");
    for (int i = 0; i < items; ++i)
        html += (shape == NestedItems ? QStringLiteral("<UL><LI>item %1") : QStringLiteral("<LI>item %1")).arg(i);
    if (shape == OneList)
        html += QStringLiteral("</UL>");
    return html;
}

const QString& sample(Shape shape, int items)
{
    static std::map<std::pair<int, int>, QString> samples;
    auto it = samples.find({ shape, items });
    if (it == samples.end())
        it = samples.emplace(std::pair { int(shape), items }, text(shape, items)).first;
    return it->second;
}

template <Shape shape> void BM_Qt(benchmark::State& state)
{
    const QString& html = sample(shape, int(state.range(0)));
    for (auto _ : state) {
        QTextDocument document;
        document.setHtml(html);
        benchmark::DoNotOptimize(document.blockCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <Shape shape> void BM_Reader(benchmark::State& state)
{
    const QString& html = sample(shape, int(state.range(0)));
    const richcontent::HtmlReader reader;
    for (auto _ : state) {
        QTextDocument document;
        reader.load(&document, html);
        benchmark::DoNotOptimize(document.blockCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Qt takes seconds on one list of 4,000 items and on 1,000 nested ones: those stop there.
BENCHMARK_TEMPLATE(BM_Qt, BareItems)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Reader, BareItems)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Qt, NestedItems)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Reader, NestedItems)->Arg(250)->Arg(1000)->Arg(16000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Qt, OneList)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Reader, OneList)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void printPairs(const RatioReporter& reporter, const char* what, const char* qt, const char* reader)
{
    for (const auto& [name, qtTime] : reporter.runsInOrder) {
        const std::string prefix = std::string(qt) + "/";
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string items = name.substr(prefix.size());
        const auto ours = reporter.byName.find(std::string(reader) + "/" + items);
        if (ours == reporter.byName.end() || qtTime <= 0)
            continue;
        std::printf("%s, %s items: reader %.1f ms; Qt's importer %.1f ms; ratio %.2f\n", what, items.c_str(),
            ours->second, qtTime, ours->second / qtTime);
    }
}

void printGrowth(const RatioReporter& reporter, const char* what, const char* reader)
{
    double first = 0;
    int firstItems = 0;
    for (const auto& [name, time] : reporter.runsInOrder) {
        const std::string prefix = std::string(reader) + "/";
        if (name.rfind(prefix, 0) != 0)
            continue;
        const int items = std::stoi(name.substr(prefix.size()));
        if (firstItems == 0) {
            first = time;
            firstItems = items;
            continue;
        }
        std::printf("%s, reader at %d items against %d: %.1f times the time for %.1f times the items\n", what, items,
            firstItems, time / first, double(items) / firstItems);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printPairs(reporter, "items without a list", "BM_Qt<BareItems>", "BM_Reader<BareItems>");
    printPairs(reporter, "nested lists", "BM_Qt<NestedItems>", "BM_Reader<NestedItems>");
    printPairs(reporter, "one list", "BM_Qt<OneList>", "BM_Reader<OneList>");
    printGrowth(reporter, "items without a list", "BM_Reader<BareItems>");
    printGrowth(reporter, "nested lists", "BM_Reader<NestedItems>");
    benchmark::Shutdown();
}
