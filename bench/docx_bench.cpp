// Writing a 100-question paper (option tables, a picture in every second question, header and
// footer documents, page numbers, a watermark; about 20 pages laid out) as a .docx, against
// loading the same fragment into the editor's document, which the export does first. Prints both
// and their ratio.
#include "RatioReporter.h"

#include "core/Globals.h"
#include "papers/ExportHTMLToWord.h"
#include "papers/PaperLayoutOptions.h"
#include "platform/ProgramFolder.h"
#include "richcontent/HtmlReader.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

const QString& paper()
{
    static const QString html = [] {
        QString out;
        for (int q = 1; q <= 100; ++q) {
            QString picture;
            if (q % 2 == 0) {
                const QString path = scratch().filePath(QStringLiteral("q%1.png").arg(q));
                QImage image(240 + q, 150, QImage::Format_RGB32);
                image.fill(QColor::fromHsv(q * 3 % 360, 120, 220));
                image.save(path, "PNG");
                picture = QStringLiteral("<BR><IMG src=\"%1\" align=absMiddle>").arg(path);
            }
            QString options;
            for (const char* label : { "a", "b", "c", "d" })
                options += QStringLiteral("<TR><TD width=\"5%\"></TD><TD width=\"5%\">(%1)</TD><TD>an answer option "
                                          "of question %2 that takes some words</TD><TD></TD></TR>")
                               .arg(QLatin1String(label))
                               .arg(q);
            out += QStringLiteral("<TABLE width=100%><TR><TD width=\"5%\" valign=top><B>Q%1.</B></TD><TD colspan=2>"
                                  "Which of the following statements about question %1 holds for every <I>case</I> "
                                  "the paper names, given that x<SUP>2</SUP> + y<SUB>1</SUB> stays below the limit "
                                  "the chapter sets out in its second part?%2</TD><TD width=\"5%\">[2]</TD></TR>%3"
                                  "</TABLE>\r\n")
                       .arg(q)
                       .arg(picture, options);
        }
        return out;
    }();
    return html;
}

void setUpOptions()
{
    papers::PaperLayoutOptions = {};
    auto& o = papers::PaperLayoutOptions;
    o.PageSize = 7;
    o.LeftMargin = o.RightMargin = o.TopMargin = o.BottomMargin = 0.5;
    o.BorderStyleCheck = 1;
    o.LeftPt = o.Rightpt = 4;
    o.toppt = o.Bottompt = 1;
    o.IncludeHeaderFooter = true;
    o.HeaderFile = QStringLiteral(QL_STAGE_DIR "/Header.docx");
    o.FooterFile = QStringLiteral(QL_STAGE_DIR "/Footer.docx");
    o.Leftheader = QStringLiteral("Northfield School");
    o.chkroughpage = true;
    o.NoofRoughpage = 1;
    o.chkincludeWatermak = true;
    o.WatermarkText = QStringLiteral("SAMPLE");
}

void BM_LoadFragment(benchmark::State& state)
{
    for (auto _ : state) {
        QTextDocument document;
        richcontent::HtmlReader().load(&document, paper());
        benchmark::DoNotOptimize(document.characterCount());
    }
}
BENCHMARK(BM_LoadFragment)->Unit(benchmark::kMillisecond);

void BM_ExportPaper(benchmark::State& state)
{
    setUpOptions();
    const QString target = scratch().filePath(QStringLiteral("paper"));
    for (auto _ : state) {
        papers::HeaderMarksText = QStringLiteral("Total Marks: 200");
        papers::HeaderTimeText = QStringLiteral("Time: 3 hours");
        if (!modHTML::ExportHTMLToWord(paper(), target, false, QStringLiteral("Bench"), false, false))
            state.SkipWithError("the export failed");
    }
    state.SetLabel(
        QStringLiteral("%1 KB").arg(QFileInfo(target + QStringLiteral(".docx")).size() / 1024).toStdString());
}
BENCHMARK(BM_ExportPaper)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::setTestMode(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The pictures are drawn once, before anything is timed.
    (void)paper();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto load = reporter.times.find("BM_LoadFragment");
    const auto write = reporter.times.find("BM_ExportPaper");
    if (load != reporter.times.end() && write != reporter.times.end() && load->second > 0)
        std::printf("100-question paper: export to .docx %.1f ms; loading the fragment into a document %.1f ms; "
                    "ratio %.2f\n",
            write->second, load->second, write->second / load->second);
    benchmark::Shutdown();
}
