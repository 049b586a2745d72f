// Writing a 100-question paper (option tables, a picture in every fifth question, header and footer
// documents, page numbers; about 20 pages laid out) as a .docx, against loading the same fragment
// into the editor's document, which the export does first. Prints both and their ratio.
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
            if (q % 5 == 0) {
                const QString path = scratch().filePath(QStringLiteral("q%1.png").arg(q));
                QImage image(240 + q, 120, QImage::Format_RGB32);
                image.fill(QColor::fromHsv(q * 3 % 360, 120, 220));
                image.save(path, "PNG");
                picture = QStringLiteral("<BR><IMG src=\"%1\" align=absMiddle>").arg(path);
            }
            out += QStringLiteral("<TABLE width=100%><TR><TD width=\"5%\" valign=top><B>Q%1.</B></TD><TD>Which of the "
                                  "following statements about question %1 holds for every <I>case</I> the "
                                  "paper names? x<SUP>2</SUP> + y<SUB>1</SUB>%2</TD><TD width=\"5%\">[2]</TD></TR>"
                                  "<TR><TD width=\"5%\"></td><td colspan=2><TABLE width=100%><colgroup><col "
                                  "width=\"10px\"><col width=\"*\"><col width=\"10px\"><col width=\"*\"></colgroup>"
                                  "<tbody><TR><TD>(a)</TD><TD>first answer %1</TD><TD>(b)</TD><TD>second answer</TD>"
                                  "</TR><TR><TD>(c)</TD><TD>third answer</TD><TD>(d)</TD><TD>fourth answer</TD></TR>"
                                  "</TABLE></TD></TR></TABLE>\r\n")
                       .arg(q)
                       .arg(picture);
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
