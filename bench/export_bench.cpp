// The question export of 1,000 questions (four options each, a picture in one in ten, a passage
// group in every block of twenty) to .docx from the export button's handler to the closed file, in
// the Regular and the Tabular layout, against the same questions read with one bound query and
// written as plain paragraphs. Prints each layout beside the plain figure and their ratio.
#include "BenchDatabase.h"
#include "RatioReporter.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "core/UserRights.h"
#include "export/frmExportData.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/DocxWriter.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kQuestions = 1000;
constexpr int kChapters = 10;

// The folder sits at a fixed place under the temporary folder rather than in a QTemporaryDir, so
// the pictures Program saves there are found again by a later run and only missing ones are drawn.
QString benchFolder()
{
    return QDir::tempPath() + QStringLiteral("/quizloom-export-bench");
}

QString picturePath(int q)
{
    return benchFolder() + QStringLiteral("/db/images/p%1.png").arg(q);
}

// Wraps the body in a full HTML 4.0 page and encrypts it in mode 1, the same mode
// BM_PlainReadAndWrite passes to DecryptText, so the plain read turns back exactly what is stored
// here.
QString stored(const QString& body)
{
    return modMainModule::EncryptText(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 "
                                                     "Transitional//EN\">\r\n<HTML><HEAD></HEAD>\r\n<BODY>\r\n")
            + body + QStringLiteral("\r\n</BODY></HTML>"),
        1);
}

// Every insert runs inside tx; as with the rounds of the other benchmarks, a Transaction left
// without commit() is taken back, so the final commit is what keeps the bank.
void fill(db::Connection& conn)
{
    db::Transaction tx(conn);
    conn.execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'Board')"));
    conn.execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Class')"));
    conn.execute(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Physics')"));
    for (int c = 1; c <= kChapters; ++c)
        conn.execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                                    "VALUES (?, 1, ?, ?)"),
            { c, c, QStringLiteral("Chapter %1").arg(c) });
    // The three statements are prepared once and reset and rebound for each row, so the 1,000
    // questions, 4,000 answers and 50 passages cost no repeated preparing.
    db::Statement question(conn,
        QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, SubQuestionTypeId, "
                       "QuestionLevelID, QuestionText, Hint, Explanation, Marks, Duration, IsApproved, GroupId) "
                       "VALUES (?, ?, 0, ?, ?, 2, ?, ?, ?, 2, 1, 1, ?)"));
    db::Statement answer(
        conn, QStringLiteral("INSERT INTO CC_Answer (QuestionID, AnswerText, IsCorrect) VALUES (?, ?, ?)"));
    db::Statement passage(
        conn, QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText) VALUES (?, ?)"));
    for (int q = 1; q <= kQuestions; ++q) {
        // Blocks of twenty questions of one chapter; the first four of a block share a passage.
        const int block = (q - 1) / 20;
        // A question is grouped when it is one of the first four of its block of twenty: q = 21
        // gives block 1, position 0, group 2, while q = 25 gives position 4 and group 0.
        const bool grouped = (q - 1) % 20 < 4;
        const int group = grouped ? block + 1 : 0;
        // The passage row is written once per block, at its first question, before the four
        // questions that name its group.
        if (grouped && (q - 1) % 20 == 0) {
            passage.reset();
            passage.bindAll({ group,
                stored(QStringLiteral("<P>The passage of group %1, which the next four questions ask about, with a "
                                      "few sentences of text to read first.</P>")
                           .arg(group)) });
            passage.step();
        }
        QString text = QStringLiteral("<P>Question %1: which of the following statements about the topic holds for "
                                      "every case the chapter names?</P>")
                           .arg(q);
        // Every tenth question points at a picture file, and Program saves exactly those files (q
        // = 10, 20, … 1000).
        if (q % 10 == 0)
            text += QStringLiteral("<P><IMG src=\"%1\" align=absMiddle></P>").arg(picturePath(q));
        question.reset();
        // Grouped questions are type 11 with subtype 1 and the others type 1; the chapter cycles
        // through the ten chapters by block, e.g. q = 201 is in block 10 and so chapter 1, giving
        // each chapter five blocks, 100 questions.
        question.bindAll({ q, block % kChapters + 1, grouped ? 11 : 1, grouped ? 1 : 0, stored(text),
            stored(QStringLiteral("<P>A hint</P>")), stored(QStringLiteral("<P>Because of the rule.</P>")), group });
        question.step();
        // Option B (o == 1) is the one correct answer of each question.
        for (int o = 0; o < 4; ++o) {
            answer.reset();
            answer.bindAll(
                { q, stored(QStringLiteral("<P>Option %1 of question %2</P>").arg(QChar(u'A' + o)).arg(q)), o == 1 });
            answer.step();
        }
    }
    tx.commit();
}

struct Program
{
    Program()
    {
        QDir().mkpath(benchFolder() + QStringLiteral("/db/images"));
        for (int q = 10; q <= kQuestions; q += 10)
            if (!QFile::exists(picturePath(q))) {
                // The width varies with the question so the pictures differ in size: q = 60 gives
                // 130 × 80 pixels.
                QImage image(120 + q % 50, 80, QImage::Format_RGB32);
                image.fill(QColor::fromHsv(q % 360, 120, 220));
                image.save(picturePath(q), "PNG");
            }
        platform::setProgramFolder(QStringLiteral(QL_STAGE_DIR));
        modMainModule::SkinImagePath = QStringLiteral(QL_STAGE_DIR "/images/skins/default/");
        modMainModule::AppTitle = QStringLiteral("Quizloom");
        // The pictures are saved before the database is opened, and QuestionImagePath names the
        // folder their paths in the question text point into.
        modMainModule::DBConnection = openBenchDatabase(benchFolder() + QStringLiteral("/db/Brenlow.mdb"), kQuestions,
            fill, {}, QStringLiteral(QL_STAGE_DIR "/Blank_Brenlow.mdb"));
        modMainModule::QuestionImagePath = benchFolder() + QStringLiteral("/db/images");
    }
};

QTemporaryDir& out()
{
    // One temporary folder for the whole process, shared by all three benchmarks; QTemporaryDir
    // removes it when the program ends.
    static QTemporaryDir dir;
    return dir;
}

// The form is set up once, outside the timed loop; each round times only the click, and the file
// left by the previous round is removed with timing paused so every round writes a new document.
void exportAll(benchmark::State& state, bool tabular)
{
    auto* w = new frmExportData;
    w->cboBoard()->setListIndex(1);
    w->cboClass()->setListIndex(0);
    w->cboSubjects()->setListIndex(0);
    w->IsQtypeforallcheck()->setChecked(true);
    w->chkSelectAll()->setChecked(true);
    w->OptExportType(tabular ? 1 : 0)->setChecked(true);
    w->txtSaveFilePath()->setText(out().path());
    // The file name follows the board, class and subject names that fill inserts.
    const QString target = out().filePath(QStringLiteral("Board_Class_Physics.docx"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        w->lblExport_Click();
    }
    // Only the document of the last round is checked and its size put in the label.
    if (!QFile::exists(target))
        state.SkipWithError("no document written");
    state.SetLabel(QStringLiteral("%1 KiB").arg(QFileInfo(target).size() / 1024).toStdString());
    Forms::unload(QStringLiteral("frmExportData"));
}

// Each figure is the median of 5 runs.
void medianOfFive(benchmark::internal::Benchmark* b)
{
    // One export per repetition and five repetitions, with only the aggregates reported.
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();
}

void BM_ExportRegular(benchmark::State& state)
{
    exportAll(state, false);
}
BENCHMARK(BM_ExportRegular)->Apply(medianOfFive);

void BM_ExportTabular(benchmark::State& state)
{
    exportAll(state, true);
}
BENCHMARK(BM_ExportTabular)->Apply(medianOfFive);

// The plain cost: the questions with their answers in one bound query, unscrambled, written as one
// paragraph each.
void BM_PlainReadAndWrite(benchmark::State& state)
{
    // The LEFT JOIN gives one row per answer, so each question's text is written four times, once
    // with each option: 4,000 paragraphs in all, with no passages, pictures or layout.
    const QString target = out().filePath(QStringLiteral("plain.docx"));
    for (auto _ : state) {
        platform::DocxDocument document;
        db::Statement st(*modMainModule::DBConnection,
            QStringLiteral("SELECT q.QuestionText, a.AnswerText FROM CC_Question q LEFT JOIN CC_Answer a ON "
                           "a.QuestionID = q.QuestionID WHERE q.ChapterID BETWEEN ? AND ? ORDER BY q.QuestionID, "
                           "a.AnswerID"));
        // Chapters 1 to kChapters cover every question fill writes.
        st.bindAll({ 1, kChapters });
        while (st.step()) {
            platform::DocxBlock block;
            platform::DocxRun run;
            run.text = modMainModule::DecryptText(st.value(0).toString(), 1)
                + modMainModule::DecryptText(st.value(1).toString(), 1);
            block.paragraph.runs << run;
            document.body << block;
        }
        platform::DocxWriter::write(document, target);
    }
}
BENCHMARK(BM_PlainReadAndWrite)->Apply(medianOfFive);

} // namespace

int main(int argc, char** argv)
{
    // Without a display the widgets are built on the offscreen platform; a platform already set is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setTestMode(true); // no pauses, no modal boxes
    // Every message but the export's own "done" is a fault of the benchmark: show it.
    dialogs::setResponder([](const dialogs::Request& request) {
        if (!request.text.startsWith(QLatin1String("Export completed")))
            std::fprintf(stderr, "%s: %s\n", qPrintable(request.caption), qPrintable(request.text));
        return dialogs::Answer {};
    });
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("mdiMain"));
    Forms::add(&mainWindow);
    UserRights::signIn({ QStringLiteral("admin"), QStringLiteral("Administrator"), 1, 1, 1, 1 }, QString());
    // The database and pictures are made after the application, the main window and the sign-in
    // exist, and before any benchmark runs.
    Program program;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.figure("BM_PlainReadAndWrite");
    for (const char* name : { "BM_ExportRegular", "BM_ExportTabular" }) {
        const double full = reporter.figure(name);
        // A layout is printed only when both it and the plain figure are positive.
        if (full > 0 && plain > 0)
            std::printf("%d questions exported to .docx, %s: %.0f ms; one bound query written as plain paragraphs "
                        "%.0f ms; ratio %.1f\n",
                kQuestions, name + 9, full, plain, full / plain);
    }
    // The connection is closed while the application still exists.
    modMainModule::DBConnection.reset();
    benchmark::Shutdown();
}
