// Flooding a 4000 x 3000 canvas with the paint tool's fill, against the plain fill of the same
// picture with one colour, which is the least any fill of that area can cost. Prints both and
// their ratio.
#include "RoundTimes.h"
#include "richcontent/FloodFill.h"

#include <QColor>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

QImage canvas()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void BM_PlainFill(benchmark::State& state)
{
    QImage image = canvas();
    bool red = false;
    for (auto _ : state) {
        image.fill(red ? Qt::red : Qt::blue);
        red = !red;
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

void BM_FloodFill(benchmark::State& state)
{
    QImage image = canvas();
    bool red = false;
    for (auto _ : state) {
        // Each round floods the whole canvas, which the round before left in one colour.
        benchmark::DoNotOptimize(
            paint::FloodFill(image, kWidth / 2, kHeight / 2, red ? Qt::red : Qt::blue, paint::FillSolid));
        red = !red;
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FloodFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RoundTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto plain = reporter.times.find("BM_PlainFill");
    const auto flood = reporter.times.find("BM_FloodFill");
    if (plain != reporter.times.end() && flood != reporter.times.end() && plain->second > 0)
        std::printf("flood fill of %dx%d: %.2f ms; plain QImage::fill: %.2f ms; ratio %.1f\n", kWidth, kHeight,
            flood->second, plain->second, flood->second / plain->second);
    benchmark::Shutdown();
    return 0;
}
