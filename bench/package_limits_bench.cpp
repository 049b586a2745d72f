// The workbooks, presentations and Word documents the imports refuse for their size (one sheet of
// 250 MiB, eight of them, a sheet of 1,000,000 rows, 1,000,000 shared texts, one slide of 64 MiB
// listed 200 times, one slide of 250 MiB, a slide list of 10,000 entries, 1,000 slides of 100 KiB, a
// shared text of 4 MiB in 5,000 rows, 55,000 rows of ordinary questions, a question cell holding 30 x
// 30 tables of 30 x 30 cells): the time the reader takes to refuse each and the memory it takes
// meanwhile (its peak resident size above what the process held before), beside the time to unzip the
// part the refusal is about. Prints each pair and the ratio. The largest sheet the reader takes
// (65,536 rows of 16 number cells, 1,048,576 cells) is shown the same way, read rather than refused.
#include "RatioReporter.h"

#include "GeneratedPackage.h"

#include "platform/DocxReader.h"
#include "platform/PptxReader.h"
#include "platform/XlsxReader.h"
#include "platform/ZipPackage.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <zip.h>

namespace {

// The largest sheet within the limits: every row of 16 number cells, to row 65,536.
testpkg::Oversized fullSheet()
{
    QList<testpkg::Member> m = testpkg::workbookParts(1);
    m << testpkg::Member { QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet><sheetData>",
        [](qint64 i) {
            const QByteArray row = QByteArray::number(i + 1);
            QByteArray out = "<row r=\"" + row + "\">";
            for (char col = 'A'; col <= 'P'; ++col)
                out += "<c r=\"" + QByteArray(1, col) + row + "\"><v>" + QByteArray::number(i % 1000) + "</v></c>";
            return out + "</row>";
        },
        65536, "</sheetData></worksheet>" };
    return { m, QStringLiteral("Sheet1"), QStringLiteral("xl/worksheets/sheet1.xml") };
}

struct Subject
{
    const char* name;
    testpkg::Oversized (*make)();
    bool read = false; // within the limits: read, not refused
    testpkg::Oversized::Kind kind = testpkg::Oversized::Kind::Workbook;
    QString path;
    QString sheet;
    QString part;
    qint64 partBytes = 0;
    double peakMiB = 0;
};

QList<Subject>& subjects()
{
    static QList<Subject> list {
        { "OneSheetOf250MiB", testpkg::oneHugeSheet },
        { "EightSheetsOf250MiB", testpkg::eightHugeSheets },
        { "MillionRows", testpkg::millionRows },
        { "MillionSharedTexts", testpkg::millionLongSharedTexts },
        { "SlideOf64MiBListed200Times", testpkg::slideListedTwoHundredTimes },
        { "OneSlideOf250MiB", testpkg::oneHugeSlide },
        { "TenThousandSlides", testpkg::tenThousandSlides },
        { "ThousandSlidesOf100KiB", testpkg::thousandSlidesOf100KiB },
        { "SharedTextOf4MiBInEveryRow", testpkg::sharedTextOf4MiBInEveryRow },
        { "OrdinaryBigWorkbook", testpkg::ordinaryBigWorkbook },
        { "TablesInsideCells", testpkg::tablesInsideCells },
        { "LargestSheetRead", fullSheet, true },
    };
    return list;
}

// True when the reader refused the file, as it must.
bool refuse(const Subject& s)
{
    if (s.kind == testpkg::Oversized::Kind::Presentation) {
        platform::PptxReader deck;
        return !deck.open(s.path);
    }
    if (s.kind == testpkg::Oversized::Kind::Document) {
        platform::DocxDocument document;
        platform::DocxTable table;
        platform::DocxReader reader;
        return !reader.readFirstTable(s.path, document, table);
    }
    platform::XlsxReader book;
    if (!book.open(s.path))
        return true;
    platform::XlsxSheet sheet;
    return !book.readSheet(book.sheetIndex(s.sheet), sheet);
}

// The part unpacked to its end and dropped; its size.
qint64 unzip(const Subject& s)
{
    platform::ZipReadArchive archive(s.path);
    zip_file_t* file = zip_fopen(archive.get(), s.part.toUtf8().constData(), 0);
    if (!file)
        return -1;
    static char buffer[64 * 1024];
    qint64 total = 0;
    for (zip_int64_t n; (n = zip_fread(file, buffer, sizeof buffer)) > 0;)
        total += n;
    zip_fclose(file);
    return total;
}

qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak resident size a refusal (or a read) adds to what the process holds.
double refusalPeakMiB(const Subject& s)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    // Memory freed before is given back first, so that what the refusal takes shows as new pages.
    malloc_trim(0);
    const qint64 before = statusKiB("VmRSS:");
    refuse(s);
    return double(statusKiB("VmHWM:") - before) / 1024;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir dir;
    for (Subject& s : subjects()) {
        const testpkg::Oversized made = s.make();
        s.kind = made.kind;
        s.path = dir.filePath(QString::fromLatin1(s.name)
            + (made.kind == testpkg::Oversized::Kind::Workbook            ? ".xlsx"
                    : made.kind == testpkg::Oversized::Kind::Presentation ? ".pptx"
                                                                          : ".docx"));
        s.sheet = made.sheet;
        s.part = made.part;
        QString error;
        if (!testpkg::write(s.path, made.members, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        if (refuse(s) == s.read) {
            std::fprintf(stderr, "%s was %s\n", s.name, s.read ? "refused" : "not refused");
            return 1;
        }
        s.partBytes = unzip(s);
        s.peakMiB = refusalPeakMiB(s);
        const Subject* subject = &s;
        benchmark::RegisterBenchmark((std::string("BM_Refuse/") + s.name).c_str(),
            [subject](benchmark::State& state) {
                for (auto _ : state)
                    benchmark::DoNotOptimize(refuse(*subject));
            })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Unzip/") + s.name).c_str(),
            [subject](benchmark::State& state) {
                for (auto _ : state)
                    benchmark::DoNotOptimize(unzip(*subject));
            })
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-28s %12s %12s %14s %14s %8s\n", "file", "file MB", "part MB", "reader ms", "unzip part ms",
        "ratio");
    for (const Subject& s : subjects()) {
        const double refusal = reporter.byName[std::string("BM_Refuse/") + s.name];
        const double plain = reporter.byName[std::string("BM_Unzip/") + s.name];
        std::printf("%-28s %12.1f %12.1f %14.3f %14.1f %8.4f   reader's peak memory %.1f MiB\n", s.name,
            double(QFile(s.path).size()) / (1024 * 1024), double(s.partBytes) / (1024 * 1024), refusal, plain,
            plain > 0 ? refusal / plain : -1, s.peakMiB);
    }
    benchmark::Shutdown();
}
