// A run of the Word import up to its first stored question: the preconditions in their order and
// each check of the table with its own message, none of which writes anything.

#include "FifoFeeder.h"
#include "GeneratedPackage.h"
#include "ImportFixtures.h"
#include "ImportTestSupport.h"
#include "LibreOffice.h"

#include "core/Scrambler.h"
#include "core/Texts.h"
#include "platform/ComboList.h"
#include "richcontent/modHTML.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace modMainModule;

namespace {

// Type name for the one-type runs; a case that passes an empty type instead lets each row name its
// own type.
const QString kSingle = QStringLiteral("SINGLE CORRECT");

} // namespace

// Every check refuses the file before a row is written: the tables stay as they were and the log is
// empty.
TEST_F(ImportTest, EachCheckRefusesTheFileWithItsMessage)
{
    // The shape message is the only expected text spanning two lines, joined by CR LF, so it is
    // built from its two halves.
    const QString crlf = QStringLiteral("\r\n");
    // Each case names a fixture, the type chosen before the run, whether the first chapter and
    // topic are ticked first, and the one message the run must show.
    const struct
    {
        const char* fixture;
        QString type; // "" for the type each row names
        bool topicChosen;
        QString message;
    } cases[] = {
        { "check-header-ab", kSingle, false,
            QStringLiteral("Header Answer Option Text is blank or invalid.Please correct it and try again.") },
        { "check-header-no-e", kSingle, false,
            QStringLiteral("Header Answer Option Text is blank or invalid.Please correct it and try again.") },
        { "check-shape-15", kSingle, true,
            QStringLiteral("Improper word format.Your word document does not meet with the given criteria.") + crlf
                + QStringLiteral("Please try again.") },
        { "check-tf-no-a", QStringLiteral("TRUE/FALSE"), false,
            QStringLiteral("TRUE/FALSE type question should contain answer options.") },
        { "check-tf-three", QStringLiteral("TRUE/FALSE"), false,
            QStringLiteral("TRUE/FALSE type question should not contain answer options more than 2.") },
        { "check-fill-two", QStringLiteral("FILL IN THE BLANKS"), false,
            QStringLiteral("FILL IN THE BLANKS type question should not contain multiple answer options.") },
        { "check-all-types-fill-two", QString(), false,
            QStringLiteral("6 QuestionTypeId question should not contain multiple answer options.") },
        { "check-single-few-options", kSingle, false,
            QStringLiteral("No answer option found in selected questions nos.1,3,") },
        { "check-all-types-few-options", QString(), false,
            QStringLiteral("No answer option found in selected questions nos.2,") },
        { "check-short-with-option", QStringLiteral("SHORT ANSWER"), false,
            QStringLiteral("SHORT ANSWER type of questions should not contain  answer options.") },
        { "check-duration-61", kSingle, false,
            QStringLiteral("Duration for a question cannot exceed 60 min.Please correct the duration of Questions in "
                           "import file and try again.") },
        { "check-single-no-correct", kSingle, false,
            QStringLiteral(
                "SINGLE CORRECT type question should contain single correct answer option.Please check row no. 2") },
        { "check-chapter-missing", kSingle, false,
            QStringLiteral("Chapter Number is missing in 1 row.Please try again.") },
        { "check-chapter-unknown", kSingle, false,
            QStringLiteral("Chapter Number 9 not found in selected subject.Please check and try again.") },
        { "check-topic-unknown", kSingle, false,
            QStringLiteral(
                "Topic Number 5 not found in chapter no 1. Please check Row 1 in import file and try again.") },
        { "check-mark-10.5", kSingle, false,
            QStringLiteral("Mark should not be greater than 10 in row  1 .Please check and try again.") },
        { "check-all-types-mark", QString(), false,
            QStringLiteral("Mark should not be greater than 10 in row  1 .Please check and try again.") },
        { "check-mark-2.25", kSingle, false,
            QStringLiteral("Invalid mark found in row  1 .Please check and try again.") },
        // A row that holds answers but no question text is read, and named by its number.
        { "check-blank-text", kSingle, false,
            QStringLiteral(
                "Question text is blank for Q no. 2Please enter question text for all questions then Import file.") },
        { "check-comprehension-no-passage", QStringLiteral("COMPREHENSION"), false,
            QStringLiteral("COMPREHENSION  this type of question should start with paragraph.Please check import doc "
                           "file and try again.") },
    };
    // The counts are taken once before the loop: since no case may write a row, every case is
    // compared with the same figures, and a write by any earlier case would also show up in every
    // later one.
    const QList<qint64> before = tableCounts();
    for (const auto& c : cases) {
        // Labels any failure inside this iteration with the fixture's name, since all cases share
        // the same checks.
        SCOPED_TRACE(c.fixture);
        const QString path = fixtures::docx(QLatin1String(c.fixture));
        // The callback sets the window up for the case; the first chapter and topic are ticked
        // only where topicChosen is set.
        frmImportWord* w = importFile(path, c.type, [&](frmImportWord* window) {
            if (c.topicChosen) {
                window->lstChapters()->setSelected(0, true);
                window->lstTopics()->setSelected(0, true);
            }
        });
        // Exactly one message is expected: a second one would mean the run went on past the check
        // that refused the file.
        EXPECT_EQ(messages(), QStringList { c.message });
        // Asserted before last() is read, so an empty list of dialogs stops this test instead of
        // reading from nothing.
        ASSERT_FALSE(dialogs->asked().isEmpty());
        EXPECT_EQ(dialogs->last().caption, QStringLiteral("Import Data"));
        // Compared with the counts from before the loop: an unchanged figure for every table shows
        // that the refusal wrote no row.
        EXPECT_EQ(tableCounts(), before);
        EXPECT_EQ(logBytes(), QByteArray());
        // The type list is usable again; the all-types run unticks its box.
        EXPECT_FALSE(w->IsQtypeforallcheck()->isChecked());
        EXPECT_TRUE(w->cboAnswerType()->isEnabled());
        // The ticks are undone so the next case starts with no chapter or topic chosen, as the
        // other cases expect.
        if (c.topicChosen) {
            w->lstTopics()->setSelected(0, false);
            w->lstChapters()->setSelected(0, false);
        }
    }
}

TEST_F(ImportTest, ADurationOfSixtyPassesAndOneThatIsNoNumberStopsTheRun)
{
    // Sixty is accepted: the run stores the row, and the stored duration reads back as exactly 60.
    importFile(fixtures::docx(QStringLiteral("check-duration-60")), kSingle);
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Import completed successfully.") });
    EXPECT_EQ(value(QStringLiteral("SELECT Duration FROM CC_Question")).toInt(), 60);

    // Taken after the first run, so the counts include its question and only writes made by the
    // second run would change them.
    const QList<qint64> before = tableCounts();
    importFile(fixtures::docx(QStringLiteral("check-duration-text")), kSingle);
    // Exactly two dialogs are shown in this run; only the last one, the error, is checked.
    ASSERT_EQ(dialogs->count(), 2);
    const dialogs::Request& error = dialogs->last();
    EXPECT_EQ(error.location, QStringLiteral("Import data"));
    EXPECT_EQ(error.caption, QStringLiteral("Import Word"));
    EXPECT_EQ(error.imageType, QStringLiteral("CRITICAL"));
    // The error must quote the value that is not a number and name its row, so the user can find
    // the cell.
    EXPECT_TRUE(error.text.contains(QLatin1String("\"abc\""))) << error.text.toStdString();
    EXPECT_TRUE(error.text.contains(QLatin1String("row 1"))) << error.text.toStdString();
    EXPECT_EQ(tableCounts(), before);
}

// The preconditions in their order; each ends the run before the document is read.
TEST_F(ImportTest, PreconditionsEndTheRunBeforeTheFileIsRead)
{
    QTemporaryDir dir;
    // A pipe stands for the file: reading it would take its bytes.
    const QString pipePath = dir.filePath(QStringLiteral("questions.docx"));
    FifoFeeder pipe(pipePath, QByteArray("not read"));
    // Without the pipe the later checks would only meet a missing file, and could not show that
    // the file was never read.
    ASSERT_TRUE(pipe.made());
    frmImportWord* w = open();
    w->txtWordFile()->setText(pipePath);
    const QString title = QStringLiteral("Import Word Data");
    // The precondition messages are expected to carry the active form's title as their caption,
    // which is checked after the first press.
    ActiveFormTitle = title;

    // Clears the recorded dialogs, presses Import and returns the texts shown, so each press is
    // judged on its own dialogs alone.
    const auto press = [&] {
        dialogs->clear();
        w->lblimport_Click();
        return dialogs->texts();
    };
    // Nothing is chosen yet, so the board check comes first; each later press adds one choice and
    // meets the next check in order: class, then subject.
    EXPECT_EQ(press(), QStringList { GetMessageText(QStringLiteral("common"), QStringLiteral("no_board")) });
    EXPECT_EQ(dialogs->last().caption, title);
    choose(w->cboBoard(), QStringLiteral("CBSE"));
    EXPECT_EQ(press(), QStringList { GetMessageText(QStringLiteral("common"), QStringLiteral("no_class")) });
    choose(w->cboClass(), QStringLiteral("Class X"));
    EXPECT_EQ(press(), QStringList { GetMessageText(QStringLiteral("common"), QStringLiteral("no_subject")) });
    // Three presses in, the pipe is still unread and the log empty: the board, class and subject
    // checks all run before the file is touched.
    EXPECT_FALSE(pipe.wasRead());
    EXPECT_EQ(logBytes(), QByteArray());

    choose(w->cboSubject(), QStringLiteral("Physics"));
    // With the subject chosen, an empty path is the next check reached.
    w->txtWordFile()->clear();
    EXPECT_EQ(press(), QStringList { QStringLiteral("Please select word file for import.") });

    // A file another program holds open.
    const QString held = fixtures::docx(QStringLiteral("store-single"));
    // A child process given the fixture as its standard input keeps the file open for up to 30
    // seconds while the import is pressed.
    QProcess holder;
    holder.setStandardInputFile(held);
    holder.start(QStringLiteral("/bin/sleep"), { QStringLiteral("30") });
    ASSERT_TRUE(holder.waitForStarted());
    w->txtWordFile()->setText(held);
    // The expected text is the path followed by the message exactly as the program writes it, two
    // spaces included.
    EXPECT_EQ(press(),
        QStringList { held + QStringLiteral("  is opened by another process. Pl. close it and then import.") });
    EXPECT_EQ(dialogs->last().kind, dialogs::Kind::Plain);
    // Killed and waited for, so no child process outlives the test and the fixture is no longer
    // held.
    holder.kill();
    holder.waitForFinished();

    // No type chosen, then the confirmation: Cancel stores nothing.
    const QString missing = dir.filePath(QStringLiteral("missing.docx"));
    w->txtWordFile()->setText(missing);
    EXPECT_EQ(press(), QStringList { QStringLiteral("Please select Question Type") });
    choose(w->cboAnswerType(), kSingle);
    const QList<qint64> before = tableCounts();
    EXPECT_EQ(press(), QStringList { QStringLiteral("Are you sure you want to import data from ") + missing });
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Import Confirmation"));
    // The counts and the empty log show that answering the confirmation as the test does stores
    // nothing and writes no log.
    EXPECT_EQ(tableCounts(), before);
    EXPECT_EQ(logBytes(), QByteArray());
}

// A file that is no Word document ends the run with the reader's message.
TEST_F(ImportTest, AFileThatIsNoWordDocumentEndsTheRunWithItsMessage)
{
    QTemporaryDir dir;
    // A file named .doc whose content is eight fixed bytes followed by 504 zeros, 512 bytes in
    // all.
    const QString legacy = dir.filePath(QStringLiteral("old.doc"));
    {
        QFile f(legacy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
    }
    // The reader refuses it, and its message must mention .docx, so the user is told which format
    // the import reads.
    importFile(legacy, kSingle);
    ASSERT_EQ(dialogs->count(), 2);
    EXPECT_TRUE(dialogs->last().text.contains(QLatin1String(".docx"))) << dialogs->last().text.toStdString();
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Import Word"));
}

// A document whose part declares a document type, or an encoding that is not read, is refused through
// the window as damaged, nothing stored; the same document in Latin-1 imports whole.
TEST_F(ImportTest, ADocumentDeclaringWhatNoPartMayIsRefusedAndNothingStored)
{
    // A declaration placed after spaces or after a comment in the cases below, instead of at the
    // start of the part.
    const QByteArray windows = R"(<?xml version="1.0" encoding="windows-1252"?>)";
    // Each case builds the document part; imported says whether five questions must be stored or
    // the file refused as damaged.
    const struct
    {
        const char* name;
        testpkg::Member document;
        bool imported;
    } cases[] = {
        { "two questions behind a declaration of entities only",
            testpkg::behindDocumentType(
                testpkg::questionDocument(2), R"(<!DOCTYPE w:document [ <!ENTITY q "Question"> ]>)"),
            false },
        { "written in windows-1252", testpkg::questionDocumentDeclaring("windows-1252", 5), false },
        { "written in windows-1252, declared after 1,100 spaces",
            testpkg::questionDocumentInSingleBytes(QByteArray(1100, ' ') + windows, 5), false },
        { "written in windows-1252, declared after a comment",
            testpkg::questionDocumentInSingleBytes("<!-- x -->" + windows, 5), false },
        { "written in windows-1252, declared nowhere", testpkg::questionDocumentInSingleBytes({}, 5), false },
        { "written in windows-1252, declared US-ASCII", testpkg::questionDocumentDeclaring("US-ASCII", 5), false },
        { "written in Latin-1", testpkg::questionDocumentDeclaring("ISO-8859-1", 5), true },
        { "written in Latin-1, declared latin-1", testpkg::questionDocumentDeclaring("latin-1", 5), true },
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<qint64> before = tableCounts();
        // Every case writes to the same path, so each package replaces the one before it.
        const QString path = dir.filePath(QStringLiteral("questions.docx"));
        ASSERT_TRUE(testpkg::write(path, { c.document }));
        importFile(path, kSingle);
        if (c.imported) {
            EXPECT_EQ(messages(), QStringList { QStringLiteral("Import completed successfully.") });
            // The five questions of four options each add five question rows and 20 answer rows;
            // indexes 0 and 1 of tableCounts hold the question and answer tables.
            EXPECT_EQ(count(QStringLiteral("CC_Question")), before.at(0) + 5);
            EXPECT_EQ(count(QStringLiteral("CC_Answer")), before.at(1) + 20);
            // The last question stored is read back, decrypted with key 1 and stripped of tags;
            // its start shows that the single-byte characters were read as Latin-1.
            const QString last = modHTML::StripHTMLTags(DecryptText(
                value(QStringLiteral("SELECT QuestionText FROM CC_Question ORDER BY QuestionID DESC LIMIT 1"))
                    .toString(),
                1));
            EXPECT_TRUE(last.startsWith(QStringLiteral("café naïve ½ 5"))) << last.toStdString();
            // An imported case skips the refusal checks below.
            continue;
        }
        // The message quotes the path of the package, and the table counts show that nothing was
        // stored.
        EXPECT_EQ(messages(), QStringList { QStringLiteral("'%1' is a damaged Word document.").arg(path) });
        EXPECT_EQ(tableCounts(), before);
    }
}

// The question tables the program ships beside itself for its users to copy: each imports whole.
TEST_F(ImportTest, ShippedSampleTablesImportCleanly)
{
    // Each staged sample folder with the type chosen for its files; the all-types folder is
    // imported with an empty type.
    const struct
    {
        const char* folder;
        QString type; // "" for the type each row names
    } samples[] = {
        { "import_doc_files", kSingle },
        { "ImportAllTypeFile", QString() },
    };
    for (const auto& s : samples) {
        // QL_STAGE_DIR is the folder the samples are staged to beside the program.
        const QDir folder(QStringLiteral(QL_STAGE_DIR "/") + QLatin1String(s.folder));
        const QStringList files = folder.entryList({ QStringLiteral("*.docx") }, QDir::Files);
        // An empty folder would let the inner loop pass without a single import, so it fails here
        // instead.
        ASSERT_FALSE(files.isEmpty()) << s.folder;
        for (const QString& file : files) {
            SCOPED_TRACE((QLatin1String(s.folder) + QLatin1Char('/') + file).toStdString());
            // Counted before each file, so every file must add at least one question of its own.
            const qint64 before = count(QStringLiteral("CC_Question"));
            importFile(folder.filePath(file), s.type);
            // The messages are joined with "|", so any extra message shows up in the failure text.
            EXPECT_EQ(messages().join(QLatin1Char('|')).toStdString(), "Import completed successfully.");
            EXPECT_GT(count(QStringLiteral("CC_Question")), before);
            if (s.type.isEmpty()) { // every row names its own type: more than one type arrives
                // Counted over the whole table, including rows stored by earlier files; more than
                // one distinct type shows that the rows' own types were used.
                EXPECT_GT(value(QStringLiteral("SELECT COUNT(DISTINCT QuestionTypeID) FROM CC_Question")).toInt(), 1);
            }
        }
    }
}

namespace {

// Whether the words of each text stand in `words` in this order; the cells of a table row are read
// side by side, so other words may come between them.
bool wordsInOrder(const QStringList& words, const QStringList& texts, QString* missing)
{
    // at only moves forward: each word must be found after the match of the word before it. For
    // words [a, x, b] and texts {"a b"}, a matches at 0 and b at 2, so true; for texts {"b a"}, b
    // matches at 2 and a runs off the end.
    qsizetype at = 0;
    for (const QString& text : texts)
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            while (at < words.size() && words.at(at) != word)
                ++at;
            // The failure names the whole text with the word that ran off the end, for the example
            // above "b a (a)".
            if (at == words.size()) {
                *missing = text + QStringLiteral(" (") + word + QLatin1Char(')');
                return false;
            }
            ++at;
        }
    return true;
}

} // namespace

// The same samples as a word processor and a spreadsheet show them: every question stands whole
// and in order, a one-type table on one page.
TEST_F(ImportTest, ShippedSamplesReadInLibreOffice)
{
    const struct
    {
        const char* file;
        QStringList texts; // in the order they stand
        int maxPages; // 0: not counted (a sheet prints its columns over pages of their own)
    } samples[] = {
        { "import_doc_files/Single Correct.docx", { "Which planet is known as the red planet?" }, 1 },
        { "ImportAllTypeFile/All Question Types.docx",
            { "Which planet is known as the red planet?", "Which of these numbers are prime?",
                "Water boils at 100 degrees Celsius at sea level.", "The chemical symbol of gold is",
                "Name the largest ocean on Earth.", "Explain how plants make their food." },
            2 },
        { "import_excel_files/Single Correct.xlsx",
            { "Question Text", "Which planet is known as the red planet?", "Which gas do plants take in?" }, 0 },
        { "import_excel_files/Comprehension.xlsx",
            { "Question Text", "What do bees collect from flowers?", "Where is honey made?",
                "Bees fly from flower to flower" },
            0 },
    };
    QTemporaryDir out;
    QStringList inputs; // copies named apart, as a table and a workbook may share a name
    for (const auto& s : samples) {
        const QString from = QStringLiteral(QL_STAGE_DIR "/") + QLatin1String(s.file);
        // Copies are named by their position, for example sample2.xlsx for the third sample, and
        // keep their suffix so LibreOffice reads each one by its kind.
        inputs << out.filePath(QStringLiteral("sample%1.%2").arg(inputs.size()).arg(QFileInfo(from).suffix()));
        ASSERT_TRUE(QFile::copy(from, inputs.last())) << s.file;
    }
    QString error;
    // One LibreOffice run converts every copy; fewer PDFs than inputs fails the test with the
    // error it reported.
    const QStringList pdfs = convertAllWithLibreOffice(inputs, QStringLiteral("pdf"), out.path(), &error);
    ASSERT_EQ(pdfs.size(), inputs.size()) << error.toStdString();
    // pdfs.at(i) is taken as the PDF of samples[i], so the trace and the expected texts follow the
    // order of the samples.
    for (int i = 0; i < pdfs.size(); ++i) {
        SCOPED_TRACE(samples[i].file);
        QProcess text;
        // The "-" argument makes pdftotext write the text to its standard output, which is read
        // below.
        text.start(QStringLiteral("pdftotext"), { pdfs.at(i), QStringLiteral("-") });
        ASSERT_TRUE(text.waitForFinished(60000));
        // simplified() turns line breaks and runs of spaces into single spaces, so splitting on
        // one space yields the words in page order.
        const QString all = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QString missing;
        EXPECT_TRUE(wordsInOrder(all.split(QLatin1Char(' ')), samples[i].texts, &missing))
            << missing.toStdString() << " in: " << all.toStdString();
        // Only samples with a page limit are checked; spreadsheets carry 0.
        if (samples[i].maxPages > 0) {
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), { pdfs.at(i) });
            ASSERT_TRUE(info.waitForFinished(60000));
            const QString lines = QString::fromUtf8(info.readAllStandardOutput());
            // Reads the page count from pdfinfo's output; a line "Pages:          2" gives 2,
            // which passes a limit of 2.
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(lines);
            ASSERT_TRUE(m.hasMatch()) << lines.toStdString();
            EXPECT_LE(m.captured(1).toInt(), samples[i].maxPages);
        }
    }
}
