// Workbooks, presentations and Word documents far larger than any question sheet, deck or question
// table, made by the small generators of GeneratedPackage: each import refuses the file with its own
// message naming the limit, stores nothing, and does so in a child process that may take no more than
// 1 GiB of memory. Ordinary files of as many rows are imported.

#include "GeneratedPackage.h"
#include "ImportTestSupport.h"

#include "import/ExcelQuestionSheet.h"
#include "import/ExcelRowImport.h"
#include "import/SlideTransfer.h"
#include "platform/XlsxReader.h"

#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QL_SANITIZED 1
#endif
#endif

namespace {

constexpr rlim_t kChildMemory = rlim_t(1) << 30;
// Between the lines a child sends back (its messages hold line breaks).
constexpr QChar kSeparator(0x1e);

using testpkg::Member;

struct Case
{
    const char* name;
    testpkg::Oversized (*make)();
    // What the import shows, after "'<path>'" for a presentation or a document.
    const char* message;
    // The message is shown whole; else it starts with `message` (and goes on to say what can be done).
    bool whole = true;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// What a child process sends back: its lines, and how it ended.
struct ChildRun
{
    QStringList lines;
    bool exited = false;
    int code = -1;
    int signal = 0;
};

// Runs `body` in a child process limited to 1 GiB of address space (and two minutes), its lines sent
// back through a pipe.
ChildRun runLimited(const std::function<QStringList()>& body)
{
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const rlimit limit { kChildMemory, kChildMemory };
        setrlimit(RLIMIT_AS, &limit);
        alarm(120);
        const QByteArray out = body().join(kSeparator).toUtf8();
        qsizetype at = 0;
        while (at < out.size()) {
            const ssize_t w = write(fds[1], out.constData() + at, size_t(out.size() - at));
            if (w <= 0)
                break;
            at += w;
        }
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    QByteArray in;
    char buffer[4096];
    for (;;) {
        const ssize_t r = read(fds[0], buffer, sizeof buffer);
        if (r <= 0)
            break;
        in.append(buffer, r);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exited = WIFEXITED(status);
    run.code = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.lines = in.isEmpty() ? QStringList() : QString::fromUtf8(in).split(kSeparator);
    return run;
}

} // namespace

class OversizedFileTest : public ImportTest, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
#ifdef QL_SANITIZED
        GTEST_SKIP() << "a sanitizer's own memory is past any limit a child could be given";
#endif
        ImportTest::SetUp();
        exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                            "VALUES (5, 3, 1, 'Cards')"));
    }

    // The workbook import of the sheet, as Connect and Import run it: the messages shown.
    QStringList importWorkbook(const QString& path, const QString& sheet)
    {
        platform::XlsxReader book;
        if (!book.open(path))
            return { QStringLiteral("not connected: ") + book.errorString() };
        ExcelImportChoices c;
        c.connected = true;
        c.workbook = &book;
        c.sheetName = sheet;
        c.typeId = 1;
        c.typeText = QStringLiteral("SINGLE CORRECT");
        c.subjectId = 1;
        ExcelRowImport::ImportStandardFormat(c);
        return dialogs->texts();
    }

    // The one-type Word import of the document through its window: the messages shown.
    QStringList importDocument(const QString& path)
    {
        importFile(path, QStringLiteral("SINGLE CORRECT"));
        return messages();
    }

    // The slide import of the presentation into chapter 1 of "Drawing": the messages shown.
    QStringList importPresentation(const QString& path)
    {
        SlideImportChoices c;
        c.boardChosen = c.classChosen = c.subjectChosen = true;
        c.subjectId = 3;
        c.chapterText = QStringLiteral("1) Cards");
        c.chapterItem = 1;
        c.presentationPath = path;
        SlideTransfer::TransferSlides(c);
        return dialogs->texts();
    }

    qint64 stored()
    {
        return count(QStringLiteral("CC_Question")) + count(QStringLiteral("CC_FlashCard"));
    }
};

TEST_P(OversizedFileTest, RefusedWithItsMessageWithinTheMemoryLimitAndNothingStored)
{
    using Kind = testpkg::Oversized::Kind;
    const Case& c = GetParam();
    QTemporaryDir dir;
    const testpkg::Oversized made = c.make();
    const QString path = dir.filePath(made.kind == Kind::Workbook ? QStringLiteral("big.xlsx")
            : made.kind == Kind::Presentation                     ? QStringLiteral("big.pptx")
                                                                  : QStringLiteral("big.docx"));
    QString error;
    ASSERT_TRUE(testpkg::write(path, made.members, &error)) << error.toStdString();

    dialogs->clear();
    const ChildRun run = runLimited([&] {
        QStringList shown = made.kind == Kind::Workbook ? importWorkbook(path, made.sheet)
            : made.kind == Kind::Presentation           ? importPresentation(path)
                                                        : importDocument(path);
        shown << QStringLiteral("stored %1").arg(stored());
        return shown;
    });
    ASSERT_TRUE(run.exited) << "the child ended on signal " << run.signal;
    const QString expected = made.kind == Kind::Workbook ? QLatin1String(c.message)
        : made.kind == Kind::Presentation ? QStringLiteral("321: \r\n'%1' %2").arg(path, QLatin1String(c.message))
                                          : QStringLiteral("'%1' %2").arg(path, QLatin1String(c.message));
    ASSERT_EQ(run.lines.size(), 2) << run.lines.join(QLatin1Char('|')).toStdString();
    if (c.whole)
        EXPECT_EQ(run.lines.first().toStdString(), expected.toStdString());
    else
        EXPECT_TRUE(run.lines.first().startsWith(expected)) << run.lines.first().toStdString();
    EXPECT_EQ(run.lines.last().toStdString(), "stored 0");
    EXPECT_EQ(stored(), 0);
}

// What a sheet too large is told: the rows of it the program takes, and splitting it.
#define QL_SPLIT(rows)                                                                                                 \
    " The program takes about " rows " rows like its first ones from one worksheet: split the rows into several "      \
    "worksheets or workbooks of no more rows than that, each with the row of column names at its top, and import "     \
    "them one after another."
// What a document too large is told: the questions of it the program takes, and splitting it.
#define QL_DOCUMENT_SPLIT(questions)                                                                                   \
    " The program takes about " questions " questions like its first ones from one document: split the table into "    \
    "several documents of no more questions than that, each table with its row of column names at its top, and "       \
    "import them one after another."
INSTANTIATE_TEST_SUITE_P(Files, OversizedFileTest,
    ::testing::Values(
        Case { "OneSheetOf250MiB", testpkg::oneHugeSheet,
            "The workbook is too large: the worksheet \"Sheet1\" takes more than 32 MB." QL_SPLIT("65,536") },
        Case { "EightSheetsOf250MiB", testpkg::eightHugeSheets,
            "The workbook is too large: the worksheet \"Sheet8\" takes more than 32 MB." QL_SPLIT("65,536") },
        Case { "MillionRows", testpkg::millionRows,
            "The workbook is too large: the worksheet \"Sheet1\" holds more than 65,536 rows." },
        Case { "MillionSharedTexts", testpkg::millionLongSharedTexts,
            "The workbook is too large: its list of shared texts takes more than 32 MB." },
        Case { "SlideOf64MiBListed200Times", testpkg::slideListedTwoHundredTimes,
            "cannot be read: its slide list names the slide \"ppt/slides/slide1.xml\" more than once." },
        Case { "OneSlideOf250MiB", testpkg::oneHugeSlide, "is too large: slide 1 takes more than 16 MB." },
        Case { "TenThousandSlides", testpkg::tenThousandSlides,
            "is too large: its slide list holds more than 1,000 slides." },
        Case { "ThousandSlidesOf100KiB", testpkg::thousandSlidesOf100KiB,
            "is too large: its slides take more than 64 MB together." },
        Case { "SharedTextOf4MiBInEveryRow", testpkg::sharedTextOf4MiBInEveryRow,
            "The worksheet \"Sheet1\" cannot be imported: its cell B2 holds more than 32,767 characters, more than a "
            "cell of a workbook can hold." },
        // How many rows the program takes, and splitting the sheet, follow (XlsxReaderTest holds the figure).
        Case { "OrdinaryBigWorkbook", testpkg::ordinaryBigWorkbook,
            "The workbook is too large: the worksheet \"Sheet1\" takes more than 32 MB. The program takes about ",
            false },
        Case { "TablesInsideCells", testpkg::tablesInsideCells,
            "is too large to be a question document: the tables inside its cells hold more than 250,000 cells." },
        // The cells are counted in what the part says once decoded, not in its bytes.
        Case { "TablesInsideCellsInUtf16", testpkg::tablesInsideCellsInUtf16,
            "is too large to be a question document: the tables inside its cells hold more than 250,000 "
            "cells." QL_DOCUMENT_SPLIT("51") },
        Case { "CellOf40MiB", testpkg::cellOf40MiB,
            "is too large to be a question document: cell 2 of row 2 of its table holds more than 100,000 "
            "characters, far more than a question holds." },
        // How many questions the program takes, and splitting the table, follow (WordTableTest holds the figure).
        Case { "OrdinaryBigDocument", testpkg::ordinaryBigDocument,
            "is too large to be a question document. The program takes about ", false },
        // A document type declaration, which no part may hold, is refused before the cells behind it are
        // counted or parsed.
        Case { "TablesInsideCellsBehindADocumentType", testpkg::tablesInsideCellsBehindADocumentType,
            "is a damaged Word document." },
        Case { "EmptyCellRowsBehindADocumentType", testpkg::emptyCellRowsBehindADocumentType,
            "is a damaged Word document." }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
#undef QL_SPLIT
#undef QL_DOCUMENT_SPLIT

// A million shared texts small enough to be read: only the two the sheet shows are kept, and they
// are read within the same limit.
TEST_F(ImportTest, OnlyTheSharedTextsASheetShowsAreKept)
{
#ifdef QL_SANITIZED
    GTEST_SKIP() << "a sanitizer's own memory is past any limit a child could be given";
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.xlsx"));
    QList<Member> m = testpkg::workbookParts(1);
    m << testpkg::fixed(QStringLiteral("xl/worksheets/sheet1.xml"),
        R"(<worksheet><sheetData><row><c r="A1" t="s"><v>999999</v></c><c r="B1" t="s"><v>0</v></c></row>)"
        "</sheetData></worksheet>");
    m << testpkg::sharedTexts(1000000, "t");
    ASSERT_TRUE(testpkg::write(path, m));
    const ChildRun run = runLimited([&] {
        platform::XlsxReader book;
        platform::XlsxSheet sheet;
        if (!book.open(path) || !book.readSheet(0, sheet))
            return QStringList { book.errorString() };
        return QStringList { sheet.text(1, 1), sheet.text(1, 2) };
    });
    ASSERT_TRUE(run.exited) << "the child ended on signal " << run.signal;
    EXPECT_EQ(run.lines.join(QLatin1Char('|')).toStdString(), "t999999|t0");
}

// As many rows as the workbook whose one shared text of 4 MiB is refused above, of ordinary
// questions: every row is stored.
TEST_F(ImportTest, AnOrdinaryWorkbookOfFiveThousandRowsIsImported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("questions.xlsx"));
    QList<Member> m = testpkg::workbookParts(1);
    m << testpkg::questionSheet(5000);
    ASSERT_TRUE(testpkg::write(path, m));
    platform::XlsxReader book;
    ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
    ExcelImportChoices c;
    c.connected = true;
    c.workbook = &book;
    c.sheetName = QStringLiteral("Sheet1");
    c.typeId = 1;
    c.typeText = QStringLiteral("SINGLE CORRECT");
    c.subjectId = 1;
    EXPECT_EQ(ExcelRowImport::ImportStandardFormat(c), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 5000);
    EXPECT_EQ(count(QStringLiteral("CC_Answer")), 20000);
}

// A Word bank of 20,000 ordinary rows, as many cells as the tables inside cells may hold together and
// more: every row is stored.
TEST_F(ImportTest, AnOrdinaryWordBankOfTwentyThousandRowsIsImported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("questions.docx"));
    ASSERT_TRUE(testpkg::write(path, { testpkg::questionDocument(20000) }));
    importFile(path, QStringLiteral("SINGLE CORRECT"));
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Import completed successfully.") });
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 20000);
    EXPECT_EQ(count(QStringLiteral("CC_Answer")), 80000);
}
