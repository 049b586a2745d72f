// A course change in the Questions window on banks of 10,000 and 100,000 questions (BenchDatabase.h):
// the window open on the list face with a chapter listed, the user chooses another chapter (its
// topics fill the topic list) and presses Go, which fills the course lists again, puts them back
// where they stood and lists the chapter's first page. Measured on the window itself, beside its
// plain cost: the statements that give the same rows, run directly on the best index:
//   - the rows of the five course lists: the boards, the board's classes, the class's subjects, the
//     subject's chapters by number and the chapter's topics;
//   - the count of the chapter's questions and its first page (20 rows, every column of the grid,
//     the question text included), newest first.
// The goal is a figure within 4 x its plain cost.
//
// Each figure is the median of 5 runs. --benchmark_filter=/10000$ and the like run one bank.
#include "BenchDatabase.h"
#include "RatioReporter.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "core/ChildForm.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "questions/frmQuestionEntry.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kPageSize = 20;
constexpr qint64 kSizes[] = { 10000, 100000 };

// The chapter shown in round n: the chapters take turns, so every round is a change.
int chapterOfRound(int n)
{
    return 1 + n % benchbank::kChapters;
}

// --- the project -----------------------------------------------------------------------------------

void choose(TwoColumnCombo* list, int index)
{
    list->setListIndex(index);
}

// The window on its list face with board, class, subject and a chapter chosen and listed.
frmQuestionEntry* openWindow()
{
    auto* window = new frmQuestionEntry;
    window->Form_Activate();
    choose(window->cboBoard(), 1); // the first row is "ALL"
    choose(window->cboClass(), 0);
    choose(window->cboSubject(), 0);
    choose(window->cboChapter(), 0);
    // Pages of 20 rows, as the user chooses them; the choice lists again.
    TwoColumnCombo* sizes = window->cboPageSize();
    for (int i = 0; i < sizes->ListCount(); ++i)
        if (sizes->ItemData(i) == kPageSize)
            choose(sizes, i);
    window->imgGo_Click();
    return window;
}

bool listsChapter(frmQuestionEntry* window, int chapter)
{
    FlexGrid* grid = window->grid();
    if (grid->Rows() != kPageSize + 1)
        return false;
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 2).toInt() != chapter)
            return false;
    return true;
}

void listChapter(frmQuestionEntry* window, int chapter)
{
    choose(window->cboChapter(), chapter - 1); // the chapters are listed by number
    window->imgGo_Click();
}

void project(benchmark::State& state, qint64 questions)
{
    benchbank::use(questions);
    modMainModule::GridPageSize = kPageSize;
    QPointer<frmQuestionEntry> window = openWindow();
    // Opening the window lists the whole bank, which pushes the chapters' pages out of the
    // database's page cache; the plain side reads them warm (the runs before it read the same
    // chapters). The rounds' chapters are listed once untimed, so both sides start alike.
    for (int n = 1; n <= state.max_iterations; ++n)
        listChapter(window, chapterOfRound(n));
    int round = 0;
    int chapter = 1;
    for (auto _ : state) {
        chapter = chapterOfRound(++round);
        listChapter(window, chapter);
    }
    // A change that lists nothing, or the wrong chapter, measured a failure.
    if (!listsChapter(window, chapter))
        state.SkipWithError("the window did not list the chosen chapter's first page");
    Forms::unload(QStringLiteral("frmQuestionEntry"));
    delete window.data();
}

// --- the plain cost --------------------------------------------------------------------------------

int readAll(db::Statement& st)
{
    int rows = 0;
    while (st.step()) {
        for (int c = 0; c < st.columnCount(); ++c)
            benchmark::DoNotOptimize(st.value(c).toString().size());
        ++rows;
    }
    return rows;
}

int rowsOf(const QString& sql, const QVariantList& params = {})
{
    db::Statement st(benchbank::use(benchbank::openSize()), sql);
    st.bindAll(params);
    return readAll(st);
}

void plain(benchmark::State& state, qint64 questions)
{
    benchbank::use(questions);
    int round = 0;
    for (auto _ : state) {
        const int chapter = chapterOfRound(++round);
        benchmark::DoNotOptimize(rowsOf(QStringLiteral("SELECT BoardID, BoardName FROM CC_Board ORDER BY BoardName")));
        benchmark::DoNotOptimize(rowsOf(
            QStringLiteral("SELECT ClassID, ClassName FROM CC_Class WHERE BoardID = ? ORDER BY ClassName"), { 1 }));
        benchmark::DoNotOptimize(rowsOf(
            QStringLiteral("SELECT SubjectID, SubjectName FROM CC_Subject WHERE ClassID = ? ORDER BY SubjectName"),
            { 1 }));
        benchmark::DoNotOptimize(rowsOf(QStringLiteral("SELECT ChapterID, ChapterNumber, ChapterName FROM CC_Chapter "
                                                       "WHERE SubjectID = ? ORDER BY ChapterNumber"),
            { 1 }));
        benchmark::DoNotOptimize(rowsOf(
            QStringLiteral("SELECT TopicID, TopicName FROM CC_Topic WHERE ChapterID = ? ORDER BY TopicName"),
            { chapter }));
        benchmark::DoNotOptimize(
            benchbank::use(questions)
                .scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE ChapterID = ?"), { chapter })
                .toLongLong());
        benchmark::DoNotOptimize(rowsOf(
            QStringLiteral(
                "SELECT CC_Question.QuestionID, CC_Question.ChapterID, CC_Question.TopicID, "
                "CC_Question.QuestionTypeID, CC_Question.QuestionLevelID, CC_Question.QuestionText, "
                "CC_Question.Marks, CC_Board.BoardID, CC_Class.ClassID, CC_Subject.SubjectID, CC_Question.IsDemo, "
                "CC_Question.QuestionOnly, CC_Question.ProbableQuestion, CC_Question.Duration, "
                "CC_Question.IsApproved, CC_Question.LastUpdateDate, CC_Question.SubQuestionTypeId "
                "FROM CC_Question INNER JOIN CC_Chapter ON CC_Chapter.ChapterID = CC_Question.ChapterID "
                "INNER JOIN CC_Subject ON CC_Subject.SubjectID = CC_Chapter.SubjectID "
                "INNER JOIN CC_Class ON CC_Class.ClassID = CC_Subject.ClassID "
                "INNER JOIN CC_Board ON CC_Board.BoardID = CC_Class.BoardID WHERE CC_Question.ChapterID = ? "
                "ORDER BY CC_Question.LastUpdateDate DESC, CC_Question.QuestionID DESC LIMIT ?"),
            { chapter, kPageSize }));
    }
}

std::string name(const char* side, qint64 questions)
{
    return std::string(side) + "/chapter/" + std::to_string(questions);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The window's skins, texts and settings; the bank stands in for the folder's own database.
    TestProgramFolder folder(false);
    ScriptedDialogs dialogs;
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("mdiMain"));
    Forms::add(&mainWindow);
    modMainModule::CurrentUserIsAdmin = 1;
    modMainModule::CurrentUserId = QStringLiteral("admin");
    modMainModule::ActiveFormTitle = QStringLiteral("Questions");

    for (qint64 questions : kSizes) {
        const int rounds = questions >= 100000 ? 4 : 10;
        for (const char* side : { "project", "plain" })
            benchmark::RegisterBenchmark(
                name(side, questions).c_str(), std::string(side) == "project" ? project : plain, questions)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(rounds)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-32s %9s %12s %10s %8s\n", "task", "questions", "project ms", "plain ms", "ratio");
    for (qint64 questions : kSizes) {
        const double ours = reporter.figure(name("project", questions));
        const double base = reporter.figure(name("plain", questions));
        if (ours < 0 || base < 0)
            continue;
        std::printf("%-32s %9lld %12.2f %10.2f %8.2f %s\n", "another chapter chosen, Go",
            static_cast<long long>(questions), ours, base, ours / base, ours <= 4 * base ? "holds" : "MISSED");
    }
    std::printf("goal: within 4 x the plain cost\n");
    benchmark::Shutdown();
    modMainModule::DBConnection.reset();
    return 0;
}
