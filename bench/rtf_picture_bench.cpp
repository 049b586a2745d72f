// Converting a 2 MB RTF that holds 20 PNG pictures into HTML with every picture written as a file,
// against converting the same RTF to HTML without its pictures (the text conversion that any paste
// does). Prints both and their ratio.
#include "RatioReporter.h"
#include "core/Globals.h"
#include "richcontent/PictureNames.h"
#include "richcontent/RtfPictureExtract.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The generator is seeded with the picture's index, so picture i has the same pixels in every run.
// toHex writes two digits per byte, doubling the PNG's size in the RTF.
QByteArray pngHex(int seed)
{
    // Noise does not compress: each picture is about 100 KB of hex digits.
    QImage image(128, 128, QImage::Format_RGB32);
    QRandomGenerator random { quint32(seed) };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toHex();
}

const QByteArray& document()
{
    static const QByteArray rtf = [] {
        constexpr qsizetype target = 2 * 1024 * 1024;
        QByteArray text = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                          "{\\f1\\ftech\\fcharset2 Symbol;}}\\pard\\f0\\fs20 ";
        QList<QByteArray> pictures;
        qsizetype pictureBytes = 0;
        for (int i = 0; i < 20; ++i) {
            pictures << "{\\*\\shppict{\\pict\\pngblip\\picw128\\pich128 " + pngHex(i) + "}}";
            pictureBytes += pictures.last().size();
        }
        const QByteArray paragraph = "Question text with {\\b bold} and {\\i italic} words, x{\\super 2}, "
                                     "{\\f1 a} and caf\\'e9.\\par\n";
        // The text is spread evenly so that text and pictures together come near 2 MiB: (2,097,152
        // − pictureBytes) / 20 per picture. If the pictures alone pass the target, qMax leaves no
        // text.
        const qsizetype textPerPicture = qMax<qsizetype>(0, (target - pictureBytes) / 20);
        for (const QByteArray& picture : pictures) {
            // Whole paragraphs are appended until the count reaches the share, so each gap
            // overshoots by less than one paragraph. Each picture follows its text, so the
            // document ends with a picture and then the closing brace.
            for (qsizetype n = 0; n < textPerPicture; n += paragraph.size())
                text += paragraph;
            text += picture;
        }
        return text + "}";
    }();
    return rtf;
}

// One temporary folder serves the whole process: main sets QUIZLOOM_HOME to it, and the pictures
// are written under it. QTemporaryDir removes it when the static is destroyed at exit.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_RtfTextOnly(benchmark::State& state)
{
    const QByteArray& rtf = document();
    for (auto _ : state) {
        richcontent::RtfToHtml converter;
        benchmark::DoNotOptimize(converter.convert(rtf));
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfTextOnly)->Unit(benchmark::kMillisecond);

void BM_RtfWithPictures(benchmark::State& state)
{
    const QByteArray& rtf = document();
    const QString images = folder().filePath(QStringLiteral("images"));
    // These globals are set once before the loop and stay set after the benchmark ends.
    modMainModule::QuestionImagePath = images;
    modMainModule::EditorPasteMode = true;
    modMainModule::InstructionsEditorActive = true;
    int written = 0;
    for (auto _ : state) {
        const auto result = modRTBPicExtract::RTFWithPicturesToHTML(rtf);
        written = result.ImageCount;
        state.PauseTiming();
        // Removing the folder outside the timing means each round starts without the files the
        // round before wrote.
        QDir(images).removeRecursively();
        state.ResumeTiming();
    }
    // Only the last round's count is checked. A run that wrote fewer than 20 pictures is marked as
    // an error, not reported with its time.
    if (written != 20)
        state.SkipWithError("the pictures were not all written");
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfWithPictures)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QUIZLOOM_HOME", folder().path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto plain = reporter.byName.find("BM_RtfTextOnly");
    const auto full = reporter.byName.find("BM_RtfWithPictures");
    // A ratio is printed only when both runs were measured and the baseline is above 0. The size
    // is shown in MiB: about 2,097,152 bytes prints as 2.0.
    if (plain != reporter.byName.end() && full != reporter.byName.end() && plain->second > 0)
        std::printf("%.1f MB of RTF with 20 PNG pictures: converted with its pictures written %.2f ms; "
                    "its text alone %.2f ms; ratio %.1f\n",
            double(document().size()) / (1024 * 1024), full->second, plain->second, full->second / plain->second);
    benchmark::Shutdown();
}
