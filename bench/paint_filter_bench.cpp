// The paint tool's filters and a 45-degree rotation on a 4000 x 3000 picture, each beside the
// plain copy of the same picture (QImage::copy), the least any pass over its pixels can cost.
// Prints both times and the ratio for each.
#include "RatioReporter.h"
#include "richcontent/mdlEffect.h"
#include "richcontent/mdlFilter.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

// The picture has 4000 × 3000 = 12,000,000 pixels; at Format_RGB32's four bytes each, every copy
// or filtered result is 48,000,000 bytes.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A function-local static, so the gradient is drawn on the first call only and every benchmark
// then reads the same pixels.
const QImage& picture()
{
    static const QImage image = [] {
        QImage p(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            // In Format_RGB32 each pixel is one QRgb, so a scan line can be written as a QRgb
            // array.
            auto* line = reinterpret_cast<QRgb*>(p.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                line[x] = qRgb(x & 255, y & 255, (x + y) & 255);
        }
        return p;
    }();
    return image;
}

// This is the baseline for every ratio that main prints; DoNotOptimize on the bits keeps the copy
// from being dropped as unused.
void BM_PlainCopy(benchmark::State& state)
{
    for (auto _ : state) {
        QImage copy = picture().copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

// A run's label is the entry at its mode number, so DenseRange's modes index this array.
const char* const kNames[mdlFilter::FilterCount] = { "BlackWhite", "Blur", "Brightness", "Crease", "Darkness",
    "Diffuse", "Emboss", "GrayBlackWhite", "Grayscale", "None", "ReplaceColors", "Sharpen", "Snow", "Wave" };

void BM_Filter(benchmark::State& state)
{
    const int mode = int(state.range(0));
    state.SetLabel(kNames[mode]);
    mdlFilter::FilterOptions options;
    options.replaceFrom = qRgb(10, 10, 20);
    options.replaceTo = qRgb(0, 0, 255);
    // The seed lives in the run, not in the round: each run starts at 1, and its rounds continue
    // one sequence. The drawn value, (seed >> 8) & 0xFFFF over 65536, lies in [0, 65535/65536].
    unsigned seed = 1;
    options.random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) & 0xFFFF) / 65536.0;
    };
    for (auto _ : state) {
        // Each round filters a fresh copy, made outside the timing.
        state.PauseTiming();
        QImage target = picture().copy();
        state.ResumeTiming();
        int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
        mdlFilter::ApplyFilter(mode, target, x0, y0, x1, y1, options);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_Filter)->DenseRange(0, mdlFilter::FilterCount - 1)->Unit(benchmark::kMillisecond);

void BM_Rotate45(benchmark::State& state)
{
    mdlEffect::EffectSettings settings;
    settings.RotateAngle = 45;
    for (auto _ : state) {
        // Each round returns a new image from the shared picture, so no copy is needed before the
        // call.
        const QImage out = mdlEffect::ApplyImageEffect(mdlEffect::EffectRotate, picture(), Qt::white, settings);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_Rotate45)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows; any argument left over ends the program before
    // anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    picture(); // drawn once, before anything is timed
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // If BM_PlainCopy was filtered out, plain stays 0 and no ratio is printed. Example: a 120 ms
    // filter against a 15 ms copy prints a ratio of 8.0.
    const double plain = reporter.times.count("BM_PlainCopy") ? reporter.times["BM_PlainCopy"] : 0.0;
    std::printf("\n%dx%d picture; plain QImage::copy of it: %.2f ms\n", kWidth, kHeight, plain);
    for (const auto& [name, ms] : reporter.runsInOrder)
        if (name.rfind("BM_PlainCopy", 0) != 0 && plain > 0)
            std::printf("%-40s %9.2f ms   plain copy %7.2f ms   ratio %6.1f\n", name.c_str(), ms, plain, ms / plain);
    benchmark::Shutdown();
    return 0;
}
