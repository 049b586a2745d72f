// Writing a paper of 10, 100, 1,000 and 10,000 questions (option tables, a picture in every second
// question, header and footer documents, page numbers, a watermark; about 20 pages laid out for
// 100) as a .docx, against its limit, libzip writing the same entries into an archive as the export
// does (the XML deflated quickly, the pictures stored). The 100-question paper is also shown beside
// loading the same fragment into the editor's document, which the export does first. Prints each
// figure, its limit and the ratio; the goal is under 100 ms for 100 questions.
//
// The export's wall time is also set beside the processor time the program spent on it (every thread
// of the process), at every size: the goal is a wall time within 1.5 x that processor time, so the
// export spends its time working, not waiting (on the disk, a timer or another program).
#include "RatioReporter.h"

#include "core/Globals.h"
#include "papers/ExportHTMLToWord.h"
#include "papers/PaperLayoutOptions.h"
#include "papers/PictureSize.h"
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
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <map>
#include <vector>
#include <zip.h>

namespace {

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

constexpr int kSizes[] = { 10, 100, 1000, 10000 };

// The paper of that many questions; the pictures are drawn on the first call.
const QString& paper(int questions = 100)
{
    static std::map<int, QString> papers;
    QString& html = papers[questions];
    if (html.isEmpty()) {
        QString out;
        for (int q = 1; q <= questions; ++q) {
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
        html = out;
    }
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

QString target(int questions)
{
    return scratch().filePath(QStringLiteral("paper%1").arg(questions));
}

std::map<int, qint64> g_decodes; // picture decodes of one export, by paper size

// The processor time of the whole process so far, in milliseconds.
double processCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double wallMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Times the process gave up the processor to wait (the disk, a timer, another program) rather than
// being put aside for another process: on a busy machine the wall time grows with the second alone.
struct Switches
{
    long waits = 0; // the process gave the processor up to wait
    long putAside = 0; // the system gave it to another process
};

Switches switches()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return { usage.ru_nvcsw, usage.ru_nivcsw };
}

std::map<int, Switches> g_switches; // of the last export, by paper size

// Per paper size, one export's wall and processor time in each repetition.
std::map<int, std::vector<double>> g_wallMs;
std::map<int, std::vector<double>> g_cpuMs;

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_ExportPaper(benchmark::State& state)
{
    setUpOptions();
    const int questions = int(state.range(0));
    const QString& html = paper(questions);
    double wall = 0;
    double cpu = 0;
    for (auto _ : state) {
        papers::HeaderMarksText = QStringLiteral("Total Marks: 200");
        papers::HeaderTimeText = QStringLiteral("Time: 3 hours");
        const qint64 before = papers::PictureDecodeCount();
        const double wallBefore = wallMs();
        const double cpuBefore = processCpuMs();
        const Switches switchesBefore = switches();
        if (!modHTML::ExportHTMLToWord(html, target(questions), false, QStringLiteral("Bench"), false, false))
            state.SkipWithError("the export failed");
        cpu += processCpuMs() - cpuBefore;
        const Switches switchesAfter = switches();
        g_switches[questions]
            = { switchesAfter.waits - switchesBefore.waits, switchesAfter.putAside - switchesBefore.putAside };
        wall += wallMs() - wallBefore;
        g_decodes[questions] = papers::PictureDecodeCount() - before;
    }
    if (state.iterations() > 0) {
        g_wallMs[questions].push_back(wall / double(state.iterations()));
        g_cpuMs[questions].push_back(cpu / double(state.iterations()));
    }
    state.SetLabel(QStringLiteral("%1 KB")
                       .arg(QFileInfo(target(questions) + QStringLiteral(".docx")).size() / 1024)
                       .toStdString());
}
// The paper sizes, each the median of 5 runs.
void paperSizes(benchmark::internal::Benchmark* b)
{
    for (const int size : kSizes)
        b->Arg(size);
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
}
BENCHMARK(BM_ExportPaper)->Apply(paperSizes);

struct Entry
{
    std::string name;
    QByteArray bytes;
    bool stored; // a picture: kept as it is, as the export keeps it
};

// The entries of the document the export wrote.
QList<Entry> entriesOf(const QString& docx)
{
    QList<Entry> entries;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(docx).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0)
            continue;
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file)
            continue;
        zip_fread(file, bytes.data(), st.size);
        zip_fclose(file);
        entries.append({ st.name, bytes, std::string(st.name).rfind("word/media/", 0) == 0 });
    }
    zip_close(archive);
    return entries;
}

// libzip writing the same entries into an archive in memory and reading it out, as the export packs
// its document.
void BM_LibzipSameEntries(benchmark::State& state)
{
    const int questions = int(state.range(0));
    const QList<Entry> entries = entriesOf(target(questions) + QStringLiteral(".docx"));
    if (entries.isEmpty()) {
        state.SkipWithError("run BM_ExportPaper first");
        return;
    }
    for (auto _ : state) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
        zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
        zip_source_keep(buffer);
        for (const Entry& e : entries) {
            zip_source_t* source = zip_source_buffer(archive, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
            const zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_OVERWRITE);
            zip_set_file_compression(
                archive, zip_uint64_t(index), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, e.stored ? 0 : 1);
        }
        zip_close(archive);
        zip_source_open(buffer);
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        zip_source_read(buffer, out.data(), zip_uint64_t(size));
        zip_source_close(buffer);
        zip_source_free(buffer);
        zip_error_fini(&error);
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_LibzipSameEntries)->Apply(paperSizes);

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
    for (const int size : kSizes)
        (void)paper(size);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nExport to .docx against libzip writing the same entries (goal at 100 questions: < 100 ms):\n");
    for (const int size : kSizes) {
        const double write = reporter.median("BM_ExportPaper", size);
        const double zip = reporter.median("BM_LibzipSameEntries", size);
        if (write > 0 && zip > 0)
            std::printf("%5d questions: export %.1f ms; libzip, same entries %.1f ms; ratio %.1f; %lld picture "
                        "decodes for %d pictures\n",
                size, write, zip, write / zip, static_cast<long long>(g_decodes[size]), size / 2);
    }
    std::printf("\nThe export's wall time against the processor time it took (goal: wall within 1.5 x at every "
                "size):\n");
    for (const int size : kSizes) {
        const double wall = medianOf(g_wallMs[size]);
        const double cpu = medianOf(g_cpuMs[size]);
        if (wall > 0 && cpu > 0)
            std::printf("%5d questions: wall %.1f ms; processor %.1f ms; wall / processor %.2f %s; the last export "
                        "waited %ld times and was put aside for other processes %ld times\n",
                size, wall, cpu, wall / cpu, wall <= 1.5 * cpu ? "holds" : "MISSED", g_switches[size].waits,
                g_switches[size].putAside);
    }
    const auto load = reporter.times.find("BM_LoadFragment");
    const double write = reporter.median("BM_ExportPaper", 100);
    if (load != reporter.times.end() && write > 0 && load->second > 0)
        std::printf("100-question paper: export to .docx %.1f ms; loading the fragment into a document %.1f ms; "
                    "ratio %.2f\n",
            write, load->second, write / load->second);
    benchmark::Shutdown();
}
