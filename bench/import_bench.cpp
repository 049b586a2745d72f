// Importing a Word table of 1,000, 4,000 and 10,000 single-correct questions with four options (one
// in ten with a picture) into a new encrypted database, against the plain cost of the same work:
// reading the document's XML and inserting the same rows with bound statements in one transaction.
// Prints both and their ratio, each the median of 5 runs, and how each grows with the questions. The
// documents are written once a run by the program's own .docx writer into a temporary folder (a word
// processor takes longer than five minutes to write a table of 10,000 rows).
//
// The import waits 100 ms after each question so that the window keeps answering. The run measured
// skips those waits (they are counted, not slept): the figure printed first is that work alone; the
// figure a user meets adds the waits the run asked for, and is printed beside it. A run that does not
// store every question fails instead of printing a figure.
#include "Fodt.h"
#include "PauseRecorder.h"
#include "RatioReporter.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/UserRights.h"
#include "core/modRecordGUID.h"
#include "import/ImportWordRun.h"
#include "import/WordQuestionTable.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/DocxWriter.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/ZipPackage.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <zip.h>

namespace {

constexpr int kSizes[] = { 1000, 4000, 10000 };

QByteArray key()
{
    return platform::readIniValue(
        QStringLiteral(QL_SOURCE_DIR "/resources/quizloom.ini"), QStringLiteral("Database"), QStringLiteral("Password"))
        .toUtf8();
}

QImage picture(int seed)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed % 360, 200, 220));
    return image;
}

// A cell of one paragraph holding the text; an empty text, an empty cell.
platform::DocxCell textCell(const QString& text)
{
    platform::DocxCell cell;
    if (text.isEmpty())
        return cell;
    cell.blocks.resize(1);
    cell.blocks[0].paragraph.runs.resize(1);
    cell.blocks[0].paragraph.runs[0].text = text;
    return cell;
}

// The document of that many questions, written the first time it is asked for in a run.
QString document(int questions)
{
    static QTemporaryDir folder;
    static std::map<int, QString> made;
    if (made.count(questions))
        return made.at(questions);
    constexpr int kColumns = 16;
    platform::DocxDocument doc;
    auto table = std::make_shared<platform::DocxTable>();
    table->gridTwips = QList<int>(kColumns, 602);
    table->borderEighths = 4;
    QList<platform::DocxCell> header;
    for (const QString& text : fodt::headerTexts(kColumns))
        header << textCell(text);
    table->rows << header;
    for (int q = 1; q <= questions; ++q) {
        QStringList row(kColumns);
        row[0] = QString::number(q);
        row[1] = QStringLiteral("Question %1: which of these holds for a body moving at constant velocity?").arg(q);
        for (int o = 0; o < 4; ++o)
            row[2 + o] = QStringLiteral("Option %1 of question %2").arg(QChar(u'A' + o)).arg(q);
        row[7] = QStringLiteral("B");
        row[10] = QStringLiteral("2");
        row[11] = QStringLiteral("1");
        row[12] = QStringLiteral("2");
        row[13] = QStringLiteral("1");
        QList<platform::DocxCell> cells;
        for (const QString& text : std::as_const(row))
            cells << textCell(text);
        if (q % 10 == 0) {
            // A picture in the question's paragraph, after its text, at 96 pixels to the inch.
            const QImage image = picture(q);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            platform::DocxPicture stored;
            stored.data = png;
            stored.extension = QStringLiteral("png");
            stored.widthEmu = image.width() * 9525;
            stored.heightEmu = image.height() * 9525;
            platform::DocxRun run;
            run.kind = platform::DocxRun::Kind::Picture;
            run.picture = int(doc.pictures.size());
            doc.pictures << stored;
            cells[1].blocks.first().paragraph.runs << run;
        }
        table->rows << cells;
    }
    platform::DocxBlock block;
    block.table = table;
    doc.body << block;
    const QString path = folder.filePath(QStringLiteral("questions-%1.docx").arg(questions));
    QString error;
    if (!platform::DocxWriter::write(doc, path, &error)) {
        std::fprintf(stderr, "The document was not written: %s\n", qPrintable(error));
        return made[questions] = QString();
    }
    return made[questions] = path;
}

std::map<int, double> g_waitedMs; // per size: the waits the last import run asked for

// A program folder with a new encrypted database holding the course the questions go to.
struct Program
{
    QTemporaryDir dir;
    Program()
    {
        QDir().mkpath(dir.filePath(QStringLiteral("db/images")));
        platform::setProgramFolder(dir.path());
        modMainModule::DBConnection = std::make_unique<db::Connection>();
        modMainModule::DBConnection->open(dir.filePath(QStringLiteral("db/Brenlow.mdb")), key(), true);
        QFile schema(QStringLiteral(QL_SOURCE_DIR "/resources/schema.sql"));
        schema.open(QIODevice::ReadOnly);
        modMainModule::DBConnection->executeScript(
            QStringLiteral("BEGIN;\n") + QString::fromUtf8(schema.readAll()) + QStringLiteral("\nCOMMIT;"));
        modMainModule::DBConnection->executeScript(QStringLiteral(
            "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'B'); INSERT INTO CC_Class (ClassID, BoardID, "
            "ClassName) VALUES (1, 1, 'C'); INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, "
            "'S'); INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (1, 1, 1, 'Ch');"));
        modMainModule::QuestionImagePath = dir.filePath(QStringLiteral("db/images"));
    }
    ~Program()
    {
        modMainModule::DBConnection.reset();
        platform::setProgramFolder(QString());
    }
};

void BM_ImportWordTable(benchmark::State& state)
{
    const int questions = int(state.range(0));
    const QString path = document(questions);
    if (path.isEmpty()) {
        state.SkipWithError("no document");
        return;
    }
    WordImportChoices choices;
    choices.boardChosen = choices.classChosen = choices.subjectChosen = true;
    choices.subjectId = 1;
    choices.filePath = path;
    choices.typeId = 1;
    choices.typeName = QStringLiteral("SINGLE CORRECT");
    choices.chaptersListed = true;
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>();
        PauseRecorder waits;
        state.ResumeTiming();
        ImportWordRun run;
        run.ImportSingleType(choices);
        stored = run.storedCount();
        state.PauseTiming();
        g_waitedMs[questions] = waits.total();
        program.reset();
        state.ResumeTiming();
    }
    if (stored != questions)
        state.SkipWithError("not every question was stored");
}

// Reading word/document.xml with pugixml and inserting the same rows (a question, four answers and
// an operator row each) with bound statements in one transaction: each cell's text as the document
// holds it, and each question and answer a new record id, as the import gives them (ids in random
// order land all over the index of the questions' ids, where one id for all would only ever append).
void BM_PlainReadAndInsert(benchmark::State& state)
{
    const int questions = int(state.range(0));
    const QString path = document(questions);
    if (path.isEmpty()) {
        state.SkipWithError("no document");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>();
        state.ResumeTiming();
        platform::ZipReadArchive archive(path);
        QByteArray xml;
        platform::readPackageMember(archive.get(), QStringLiteral("word/document.xml"), xml);
        pugi::xml_document doc;
        doc.load_buffer(xml.constData(), size_t(xml.size()));
        QStringList texts;
        for (pugi::xpath_node row : doc.select_nodes("//w:tbl/w:tr"))
            for (pugi::xml_node cell : row.node().children("w:tc")) {
                QByteArray text;
                for (pugi::xpath_node run : cell.select_nodes(".//w:t"))
                    text += run.node().child_value();
                texts << QString::fromUtf8(text);
            }
        if (texts.size() < (questions + 1) * 16 || texts.value(questions * 16 + 1).isEmpty()) {
            state.SkipWithError("the document does not hold every question");
            break;
        }
        db::Connection& conn = *modMainModule::DBConnection;
        conn.begin();
        db::Statement question(conn,
            QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionText, Marks, "
                           "Duration, RecordGUID, InsertedDate) VALUES (?, 1, 1, ?, 1, 2, ?, ?)"));
        db::Statement answer(conn,
            QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, RecordGUID) VALUES "
                           "(?, ?, ?, ?, ?)"));
        db::Statement operatorRow(
            conn, QStringLiteral("INSERT INTO CC_Operator (OperatorId, QuestionId, InsertedDate) VALUES ('a', ?, ?)"));
        for (int q = 1; q <= questions; ++q) {
            question.reset();
            question.bindAll({ q, texts.value(q * 16 + 1), modRecordGUID::CreateGUID(), QStringLiteral("2026-01-01") });
            question.step();
            for (int o = 0; o < 4; ++o) {
                answer.reset();
                answer.bindAll(
                    { q * 4 + o, q, o == 1 ? 1 : 0, texts.value(q * 16 + 2 + o), modRecordGUID::CreateGUID() });
                answer.step();
            }
            operatorRow.reset();
            operatorRow.bindAll({ q, QStringLiteral("2026-01-01") });
            operatorRow.step();
        }
        conn.commit();
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setTestMode(true); // no pauses, no modal boxes
    // A message of the run is a fault of the benchmark's document or database: show it.
    dialogs::setResponder([](const dialogs::Request& request) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(request.caption), qPrintable(request.text));
        return dialogs::Answer {};
    });
    // Messages are asked only while the main window exists; without it a question answers Cancel.
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("mdiMain"));
    Forms::add(&mainWindow);
    UserRights::signIn({ QStringLiteral("admin"), QStringLiteral("Administrator"), 1, 1, 1, 1 }, QString());
    for (const int n : kSizes) {
        registerMedianOf5("BM_ImportWordTable", BM_ImportWordTable, n);
        registerMedianOf5("BM_PlainReadAndInsert", BM_PlainReadAndInsert, n);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const int n : kSizes) {
        const double full = reporter.median("BM_ImportWordTable", n);
        const double plain = reporter.median("BM_PlainReadAndInsert", n);
        if (full < 0 || plain <= 0)
            continue;
        const double waited = g_waitedMs.count(n) ? g_waitedMs.at(n) : 0;
        std::printf("%d questions from a Word table into a new encrypted database (medians of 5):\n"
                    "  without the waits: import %.0f ms; document.xml read with pugixml and the rows inserted in one "
                    "transaction %.0f ms; ratio %.1f (goal 4.0: %s)\n"
                    "  with the waits a user meets (%.0f ms asked for, counted not slept): import %.0f ms; ratio "
                    "%.1f\n",
            n, full, plain, full / plain, full / plain <= 4.0 ? "holds" : "MISSED", waited, full + waited,
            (full + waited) / plain);
    }
    const double small = reporter.median("BM_ImportWordTable", kSizes[0]);
    const double plainSmall = reporter.median("BM_PlainReadAndInsert", kSizes[0]);
    for (const int n : kSizes) {
        const double large = reporter.median("BM_ImportWordTable", n);
        const double plainLarge = reporter.median("BM_PlainReadAndInsert", n);
        if (n == kSizes[0] || small <= 0 || large <= 0 || plainSmall <= 0 || plainLarge <= 0)
            continue;
        std::printf("growth: %d questions take %.1f times %d (linear: %.1f; the plain work %.1f)\n", n, large / small,
            kSizes[0], double(n) / kSizes[0], plainLarge / plainSmall);
    }
    benchmark::Shutdown();
}
