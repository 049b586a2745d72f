// Converting 1 MB and 2 MB of RTF (formatted paragraphs, colours, fonts, Unicode escapes, tables,
// a bulleted list) to HTML, against reading the same bytes into a text, which any conversion of
// them must at least do. Prints both, their ratio, and how the conversion grows from 1 MB to 2 MB.
#include "RatioReporter.h"
#include "richcontent/RtfToHtml.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Numbered paragraphs are added until the size reaches bytes, so the result overshoots by less
// than one round's text plus the closing brace. A two-row table follows every fifth paragraph, a
// two-item list every seventh, and the 35th gets both, the table first.
QByteArray document(qsizetype bytes)
{
    QByteArray rtf
        = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
          "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fcharset161 Arial Greek;}}\n"
          "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    int n = 0;
    while (rtf.size() < bytes) {
        ++n;
        rtf += "\\pard\\plain\\f0\\fs20 Question " + QByteArray::number(n)
            + ": {\\b bold} {\\i italic} \\ul under\\ulnone  \\cf1 red\\cf0  x{\\super 2} H{\\sub 2}O "
              "caf\\'e9 \\u8722?5 {\\f1 ab} {\\f2 \\'e1} a;b\\tab end.\\par\n";
        if (n % 5 == 0)
            rtf += "\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\b A\\b0\\cell B\\cell\\row"
                   "\\trowd\\cellx2000\\cellx4000\\pard\\intbl C\\cell D\\cell\\row\\pard\n";
        if (n % 7 == 0)
            rtf += "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}item one\\par"
                   "{\\pntext\\f1\\'b7\\tab}item two\\par\\pard\n";
    }
    rtf += "}";
    return rtf;
}

// The samples are cached per size, so BM_ReadBytes and BM_RtfToHtml with the same Arg read
// identical bytes. The document is built outside the timed loop. std::map keeps earlier references
// valid when a later size is added.
const QByteArray& sample(int megabytes)
{
    static std::map<int, QByteArray> samples;
    auto it = samples.find(megabytes);
    if (it == samples.end())
        it = samples.emplace(megabytes, document(qsizetype(megabytes) * 1024 * 1024)).first;
    return it->second;
}

void BM_ReadBytes(benchmark::State& state)
{
    const QByteArray& rtf = sample(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromLatin1(rtf));
    // This gives the report a throughput figure: for Arg 1, each iteration counts at least
    // 1,048,576 bytes.
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ReadBytes)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RtfToHtml(benchmark::State& state)
{
    const QByteArray& rtf = sample(int(state.range(0)));
    for (auto _ : state) {
        // A new converter each round means every conversion starts from a fresh object, and its
        // construction is timed with it.
        richcontent::RtfToHtml converter;
        benchmark::DoNotOptimize(converter.convert(rtf));
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfToHtml)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The array is indexed by megabytes, so slot 0 is unused; a 0 means that size was not
    // measured.
    double converted[3] = {};
    for (const int mb : { 1, 2 }) {
        const auto plain = reporter.byName.find("BM_ReadBytes/" + std::to_string(mb));
        const auto convert = reporter.byName.find("BM_RtfToHtml/" + std::to_string(mb));
        // A size is skipped when either run was filtered out, or when the baseline is 0, which
        // would make the ratio a division by zero.
        if (plain == reporter.byName.end() || convert == reporter.byName.end() || plain->second <= 0)
            continue;
        converted[mb] = convert->second;
        std::printf("%d MB of RTF: conversion %.2f ms; reading the bytes into a text %.3f ms; ratio %.1f\n", mb,
            convert->second, plain->second, convert->second / plain->second);
    }
    // Example: 40 ms for 1 MB and 84 ms for 2 MB prints 2.10.
    if (converted[1] > 0 && converted[2] > 0)
        std::printf("conversion of 2 MB against 1 MB: %.2f times (linear growth is 2)\n", converted[2] / converted[1]);
    benchmark::Shutdown();
}
