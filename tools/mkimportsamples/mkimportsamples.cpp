// Writes the sample files the import windows point to, into the program folder:
//   import_doc_files/     a question table of one type, as the question export writes it
//   ImportAllTypeFile/    a question table whose rows name their own types
//   import_excel_files/   one workbook per question type the workbook import takes
// The Word tables come from the program's own question export over a small question bank made
// here, so they are laid out exactly as the Word import reads them.
//
//   mkimportsamples <schema.sql> <program folder>

#include "core/BlankAnswers.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "core/QuestionImages.h"
#include "export/TabularExport.h"
#include "papers/ExportHTMLToWord.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/XlsxWriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Builds a question bank in a temporary database and turns it into the sample files the import
// windows point to. main loads the given schema into a new database in a temporary folder and
// fills it through storeQuestionBank from sampleQuestions. It then asks the program's tabular Word
// export for a single-type table and an all-types table, and writeTable saves each one with the
// two export flags raised. The database is closed before writeWorkbook writes the workbooks from
// sampleSheets, which need no database. A dialog raised by the time a Word table is checked fails
// the run, and the first failure of any kind ends it with status 1.
struct SampleQuestion
{
    // Stored as QuestionTypeID; storeQuestionBank treats type 6 alone differently and stores its
    // answer as one joined blank-answer row.
    int type;
    QString text;
    // An empty list makes storeQuestionBank set QuestionOnly to 1 and write no answer rows for the
    // question.
    QStringList options; // for fill in the blanks: the answer
    // Only membership is used: an option whose 1-based position is listed gets IsCorrect 1, so {
    // 1, 2 } marks the first two options.
    QList<int> correct; // option numbers from 1; for multistep: the step of each option
    // An empty explanation is stored as NULL instead of an encrypted empty paragraph.
    QString explanation;
};

// One question of every type a question table can carry, on chapter number 1.
const QList<SampleQuestion>& sampleQuestions()
{
    // Built on the first call and kept after that; the order of this list fixes each question's
    // QuestionID, 1 to 9.
    static const QList<SampleQuestion> all = {
        { 1, QStringLiteral("Which planet is known as the red planet?"),
            { QStringLiteral("Venus"), QStringLiteral("Mars"), QStringLiteral("Jupiter"), QStringLiteral("Saturn") },
            { 2 }, QStringLiteral("Iron oxide on its surface makes Mars look red.") },
        { 2, QStringLiteral("Which of these numbers are prime?"),
            { QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("6") }, { 1, 2 },
            QStringLiteral("4 and 6 are divisible by 2.") },
        { 4, QStringLiteral("Water boils at 100 degrees Celsius at sea level."),
            { QStringLiteral("True"), QStringLiteral("False") }, { 1 }, QString() },
        { 6, QStringLiteral("The chemical symbol of gold is ________."), { QStringLiteral("Au") }, { 1 },
            QStringLiteral("From its Latin name, aurum.") },
        { 7, QStringLiteral("Name the largest ocean on Earth."), {}, {}, QStringLiteral("The Pacific Ocean.") },
        { 8, QStringLiteral("Why do we see lightning before we hear thunder?"), {}, {},
            QStringLiteral("Light travels much faster than sound.") },
        { 9, QStringLiteral("Describe the water cycle."), {}, {},
            QStringLiteral("Evaporation, condensation, precipitation and collection.") },
        { 10, QStringLiteral("Explain how plants make their food."), {}, {},
            QStringLiteral("By photosynthesis, from carbon dioxide and water in sunlight.") },
        { 12, QStringLiteral("How many sides does a hexagon have?"), { QStringLiteral("6") }, { 1 },
            QStringLiteral("Hexa means six.") },
    };
    return all;
}

// Escapes the text before wrapping it, so "4 & 6" becomes "<P>4 &amp; 6</P>"; every question,
// explanation and option except a type 6 answer goes through here.
QString paragraph(const QString& text)
{
    return QStringLiteral("<P>") + text.toHtmlEscaped() + QStringLiteral("</P>");
}

// Inserts one board, class, subject and chapter, each with ID 1 and each pointing at the one
// before, then one question row per sample with its answer rows. main calls this inside its try
// block, so an exception thrown here ends the run there.
void storeQuestionBank(db::Connection& c)
{
    c.execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'Sample Board')"));
    c.execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Sample Class')"));
    c.execute(
        QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Sample Subject')"));
    c.execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                             "VALUES (1, 1, 1, 'Sample Chapter')"));
    // IDs are counted here and not left to the database. Answer IDs run on across questions: the
    // first sample takes 1 to 4, the second 5 to 8, the true-false one 9 and 10, the type 6 one
    // 11, the four without options none, and the last one 12.
    qint64 questionId = 0;
    qint64 answerId = 0;
    for (const SampleQuestion& q : sampleQuestions()) {
        ++questionId;
        // QuestionOnly is 1 exactly when the sample has no options, as for types 7 to 10 here;
        // types 6 and 12 carry an option and get 0.
        c.execute(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                                 "QuestionLevelID, QuestionText, Marks, Duration, Explanation, QuestionOnly, "
                                 "IsApproved, LastUpdateDate) VALUES (?, 1, 0, ?, 1, ?, 1, 1, ?, ?, 1, ?)"),
            { questionId, q.type, modMainModule::EncryptText(paragraph(q.text), 1),
                q.explanation.isEmpty() ? QVariant() : QVariant(modMainModule::EncryptText(paragraph(q.explanation), 1)),
                q.options.isEmpty() ? 1 : 0, QStringLiteral("2026-01-01 00:00:00") });
        // Type 6 stores one correct row that holds the answers joined by JoinBlankAnswers,
        // encrypted without the paragraph wrapping, and continue skips the per-option rows. It
        // reads options.first(), so a type 6 sample needs at least one option.
        if (q.type == 6) {
            c.execute(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText) "
                                     "VALUES (?, ?, 1, ?)"),
                { ++answerId, questionId,
                    modMainModule::EncryptText(modUtility::JoinBlankAnswers({ q.options.first() }), 1) });
            continue;
        }
        // One answer row per option, in order. For the prime-number sample with correct { 1, 2 },
        // the rows for "2" and "3" get IsCorrect 1 and the rows for "4" and "6" get 0.
        for (int i = 0; i < q.options.size(); ++i)
            c.execute(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText) "
                                     "VALUES (?, ?, ?, ?)"),
                { ++answerId, questionId, q.correct.contains(i + 1) ? 1 : 0,
                    modMainModule::EncryptText(paragraph(q.options.at(i)), 1) });
    }
}

// Saves the exported HTML through ExportHTMLToWord at a path the caller gives without a suffix,
// and returns the export's own result.
bool writeTable(const QString& html, const QString& pathWithoutSuffix)
{
    // Both flags are raised for this one export call only and are lowered again whatever it
    // returns, so code that runs later in the tool never sees them set.
    papers::QuestionBankExportActive = true;
    papers::TabularExportActive = true;
    const bool written = modHTML::ExportHTMLToWord(
        modUtility::RebaseImagePaths(html), pathWithoutSuffix, false, QString(), false, false);
    papers::TabularExportActive = false;
    papers::QuestionBankExportActive = false;
    return written;
}

// The workbooks: the standard sheet "Sheet1" with its sixteen columns and a few rows of one type.
struct SampleSheet
{
    // The workbook's file name inside import_excel_files, suffix included.
    const char* file;
    // After sampleSheets pads it, each row has nine cells, which writeWorkbook reads by index 0 to
    // 8.
    QList<QStringList> rows; // question, A to E, correct answer, explanation, passage
};

// Writes one sheet: the header in row 0, then one row per sample from row 1, with the row's
// running number in column 0.
bool writeWorkbook(const QString& path, const SampleSheet& sheet)
{
    // Sixteen header cells, columns 0 to 15; the column indexes used below follow this order.
    static const QStringList header { QStringLiteral("No"), QStringLiteral("Question Text"), QStringLiteral("A"),
        QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"),
        QStringLiteral("Correct Answer"), QStringLiteral("Explanation"), QStringLiteral("Hint"),
        QStringLiteral("Difficulty Level"), QStringLiteral("Marks"), QStringLiteral("Time Duration"),
        QStringLiteral("Chapter No"), QStringLiteral("Topic No"), QStringLiteral("Paragraph Text") };
    platform::XlsxWriter book(path);
    book.addSheet(QStringLiteral("Sheet1"));
    for (int col = 0; col < header.size(); ++col)
        book.writeText(0, col, header.at(col));
    // Wide enough to read each question and option whole when the workbook is opened.
    book.setColumnWidth(1, 48);
    for (int col = 2; col <= 6; ++col)
        book.setColumnWidth(col, 16);
    book.setColumnWidth(7, 15);
    book.setColumnWidth(8, 36);
    book.setColumnWidth(15, 60);
    int r = 0;
    // Cells 0 to 7 are shifted one column right into columns 1 to 8, after the No column. An empty
    // cell is skipped and stays blank, so a true-false row has nothing in C, D or E.
    for (const QStringList& cells : sheet.rows) {
        ++r;
        book.writeNumber(r, 0, r);
        for (int col = 0; col < 8; ++col) // question, A to E, correct answer, explanation
            if (!cells.value(col).isEmpty())
                book.writeText(r, col + 1, cells.value(col));
        // Columns 10 to 13 get 1 on every row; Hint (9) and Topic No (14) stay empty.
        book.writeNumber(r, 10, 1); // level
        book.writeNumber(r, 11, 1); // marks
        book.writeNumber(r, 12, 1); // minutes
        book.writeNumber(r, 13, 1); // chapter number
        // Only the first row of the comprehension workbook has a passage, so column 15 is blank on
        // every other row.
        if (!cells.value(8).isEmpty())
            book.writeText(r, 15, cells.value(8)); // the passage, on the row that opens it
    }
    // The result of close is the only success check made on the workbook.
    return book.close();
}

const QList<SampleSheet>& sampleSheets()
{
    // Turns one question into the nine cells a SampleSheet row expects. The options are padded
    // with empty strings up to five, so the correct answer always lands in cell 6, and with no
    // options cells 1 to 5 are all empty. Callers pass at most five options.
    auto q = [](const char* text, QStringList options, const char* correct, const char* explanation = "",
                 const char* passage = "") {
        QStringList cells { QLatin1String(text) };
        while (options.size() < 5)
            options << QString();
        cells << options << QLatin1String(correct) << QLatin1String(explanation) << QLatin1String(passage);
        return cells;
    };
    static const QList<SampleSheet> all = {
        { "Single Correct.xlsx",
            { q("Which planet is known as the red planet?", { "Venus", "Mars", "Jupiter", "Saturn" }, "B"),
                q("Which gas do plants take in?", { "Oxygen", "Nitrogen", "Carbon dioxide", "Helium" }, "C") } },
        { "Multiple Correct.xlsx",
            { q("Which of these numbers are prime?", { "2", "3", "4", "6" }, "A,B"),
                q("Which of these are mammals?", { "Whale", "Shark", "Bat", "Eagle" }, "A,C") } },
        { "True False.xlsx",
            { q("Water boils at 100 degrees Celsius at sea level.", { "True", "False" }, "A"),
                q("The Sun goes round the Earth.", { "True", "False" }, "B") } },
        { "Fill in the Blanks.xlsx",
            { q("The chemical symbol of gold is ________.", {}, "Au"),
                q("________ is the largest planet of the solar system.", {}, "Jupiter") } },
        { "Integer Type.xlsx",
            { q("How many sides does a hexagon have?", {}, "6"), q("How many legs does a spider have?", {}, "8") } },
        { "Short Answer.xlsx",
            { q("Why do we see lightning before we hear thunder?", {}, "", "Light travels faster than sound."),
                q("Name the largest ocean on Earth.", {}, "", "The Pacific Ocean.") } },
        { "Comprehension.xlsx",
            { q("What do bees collect from flowers?", { "Nectar", "Sand", "Water", "Leaves" }, "A", "",
                  "Bees fly from flower to flower collecting nectar, which they turn into honey in the hive."),
                q("Where is honey made?", { "In the flower", "In the hive", "In the soil", "In the river" }, "B") } },
    };
    return all;
}

} // namespace

// Runs the job in a fixed order: arguments, dialog answering, schema, temporary database, the two
// Word tables, then the workbooks. It returns 2 on wrong usage and 1 on the first failure.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkimportsamples <schema.sql> <program folder>\n");
        return 2;
    }
    // Nothing here may wait for a user: a message the export gives is printed and answered.
    bool told = false;
    // Each request is printed and answered with a default Answer, and told records that one
    // arrived; the table loop below treats that as a failure.
    dialogs::setResponder([&told](const dialogs::Request& r) {
        std::fprintf(stderr, "mkimportsamples: %s\n", qPrintable(r.text));
        told = true;
        return dialogs::Answer {};
    });
    // The program folder only receives the finished samples; all database and image work happens
    // in the temporary folder.
    const QDir program(QString::fromLocal8Bit(argv[2]));
    QFile schema(QString::fromLocal8Bit(argv[1]));
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mkimportsamples: cannot read %s\n", argv[1]);
        return 1;
    }
    // The temporary folder and everything in it are removed when work goes out of scope at the end
    // of main, so the database never reaches the program folder.
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "mkimportsamples: no temporary folder\n");
        return 1;
    }
    // Code that asks for the program folder or the question image path gets the temporary folder
    // while the tool runs.
    platform::setProgramFolder(work.path());
    QDir(work.path()).mkpath(QStringLiteral("db/images"));
    modMainModule::QuestionImagePath = work.filePath(QStringLiteral("db/images"));
    try {
        // The connection is stored in the global so that the export functions called below use it;
        // it opens samples.mdb inside the temporary folder.
        modMainModule::DBConnection = std::make_unique<db::Connection>();
        modMainModule::DBConnection->open(work.filePath(QStringLiteral("samples.mdb")), QByteArray("samples"), true);
        // The schema is wrapped in BEGIN and COMMIT so that all its statements run as one
        // transaction.
        modMainModule::DBConnection->executeScript(
            QStringLiteral("BEGIN;\n") + QString::fromUtf8(schema.readAll()) + QStringLiteral("\nCOMMIT;"));
        storeQuestionBank(*modMainModule::DBConnection);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkimportsamples: %s\n", e.what());
        return 1;
    }

    // The first export is limited to chapter 1 and question type 1; the type is set back to 0
    // before the all-types export.
    exportdata::ExportChoices choices;
    choices.chapterIds = { 1 };
    choices.questionTypeId = 1;
    const QString oneType = exportdata::ExportWordInTabularformat(choices);
    choices.questionTypeId = 0;
    const QString allTypes = exportdata::ExportWordInTabularformatforAllType(choices);
    // Pairs each export with its folder and file name. html refers to the two strings above, which
    // outlive the loop.
    const struct
    {
        const char* folder;
        const char* name;
        const QString& html;
    } tables[] = {
        { "import_doc_files", "Single Correct", oneType },
        { "ImportAllTypeFile", "All Question Types", allTypes },
    };
    for (const auto& t : tables) {
        program.mkpath(QLatin1String(t.folder));
        const QString path = program.filePath(QLatin1String(t.folder) + QLatin1Char('/') + QLatin1String(t.name));
        // A table fails if the export gave no HTML, the write failed, or any dialog has been
        // answered so far. told is never reset, so a dialog during the first table would also fail
        // the check of the second.
        if (t.html.isEmpty() || !writeTable(t.html, path) || told) {
            std::fprintf(stderr, "mkimportsamples: %s.docx was not written\n", qPrintable(path));
            return 1;
        }
    }
    // The database is closed here because nothing after this point reads it, and the temporary
    // folder that holds it is removed at the end of main.
    modMainModule::DBConnection.reset();

    // The workbooks go straight into the program folder; the first one that fails stops the run
    // and leaves the files already written in place.
    program.mkpath(QStringLiteral("import_excel_files"));
    for (const SampleSheet& s : sampleSheets()) {
        const QString path = program.filePath(QStringLiteral("import_excel_files/") + QLatin1String(s.file));
        if (!writeWorkbook(path, s)) {
            std::fprintf(stderr, "mkimportsamples: %s was not written\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
