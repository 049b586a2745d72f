// The workbook import window: its sheet checks, its row import and its members, on workbooks that
// LibreOffice writes from flat spreadsheets made here (one workbook of many sheets, converted once
// per test program).

#include "ConversionCache.h"
#include "GeneratedPackage.h"
#include "ImportTestSupport.h"

#include "core/BlankAnswers.h"
#include "core/Scrambler.h"
#include "core/Texts.h"
#include "import/RegisterImportForms.h"
#include "import/frmImportExcel.h"
#include "platform/IniFile.h"

#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <zip.h>

namespace {

using Row = QVariantList;

// The sixteen column names of the standard layout, in order. The BadName sheet differs from it
// only by the case of one letter, and the Wide sheet adds a seventeenth column.
const Row kHeader { "No", "Question Text", "A", "B", "C", "D", "E", "Correct Answer", "Explanation", "Hint",
    "Difficulty Level", "Marks", "Time Duration", "Chapter No", "Topic No", "Paragraph Text" };

// A standard row: question, options A to E, correct answer, level, marks, duration, chapter, topic,
// paragraph. Empty texts and invalid values stay empty cells.
Row row(int no, const QString& question, const QStringList& options, const QVariant& correct, const QVariant& level = 1,
    const QVariant& marks = 1, const QVariant& duration = 1, const QVariant& chapter = 1, const QVariant& topic = {},
    const QString& paragraph = {})
{
    Row r { no, question };
    // Always five option cells, A to E: an option past the end of the list, or an empty one,
    // becomes an invalid QVariant, which cellXml writes as an empty cell. With kABCD, for example,
    // E is empty.
    for (int i = 0; i < 5; ++i)
        r << (options.value(i).isEmpty() ? QVariant() : QVariant(options.value(i)));
    // Explanation is always "Because" and Hint always empty; topic defaults to an invalid
    // QVariant, so it too becomes an empty cell unless given.
    r << correct << QStringLiteral("Because") << QVariant() << level << marks << duration << chapter << topic
      << (paragraph.isEmpty() ? QVariant() : QVariant(paragraph));
    return r;
}

// One worksheet to write: its tab name and its rows, header first where it has one.
struct SheetSource
{
    QString name;
    QList<Row> rows;
};

QString cellXml(const QVariant& v)
{
    if (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return QStringLiteral("<table:table-cell/>");
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double)
        return QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"%1\"><text:p>%1</text:p>"
                              "</table:table-cell>")
            .arg(v.toDouble());
    return QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>")
        .arg(v.toString().toHtmlEscaped());
}

// Builds one flat OpenDocument spreadsheet with a table for each SheetSource, in the order given,
// for LibreOffice to convert into a single workbook.
QString fods(const QList<SheetSource>& sheets)
{
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:body><office:spreadsheet>");
    for (const SheetSource& s : sheets) {
        xml += QStringLiteral("<table:table table:name=\"%1\">").arg(s.name);
        for (const Row& r : s.rows) {
            xml += QStringLiteral("<table:table-row>");
            for (const QVariant& v : r)
                xml += cellXml(v);
            xml += QStringLiteral("</table:table-row>");
        }
        xml += QStringLiteral("</table:table>");
    }
    return xml + QStringLiteral("</office:spreadsheet></office:body></office:document>\n");
}

// Four options only, so column E stays empty in every row built from this list.
const QStringList kABCD { "opt A", "opt B", "opt C", "opt D" };

QList<SheetSource> sheets()
{
    // The Wide sheet: the standard header plus a seventeenth column, with a matching seventeenth
    // cell in its row.
    Row wide = kHeader;
    wide << QStringLiteral("Extra");
    Row badName = kHeader;
    // "Question text" in place of "Question Text": only the case differs.
    badName[1] = QStringLiteral("Question text");
    // Each sheet serves one case of the tests. Dur0, Dur61 and Dur45 put 0, 61 and 45 in Time
    // Duration. LevelText's second row holds "high" as its level. Topics' second row asks for
    // topic 3 of chapter 2. Fault's second row has "BOOM" as option B. Custom has its own header
    // for the custom mapping. Qs is named so that "qs" does not match it.
    return {
        { "Sheet1", { kHeader, row(1, "What is force?", kABCD, "A") } },
        { "BadName", { badName, row(1, "Q", kABCD, "A") } },
        { "Wide", { wide, row(1, "Q", kABCD, "A") << QStringLiteral("x") } },
        { "One", { { "Question" }, { "Q1" } } },
        { "TF", { kHeader, row(1, "Sky is blue", { "True", "False" }, "A") } },
        { "TFNoB", { kHeader, row(1, "Sky is blue", { "True" }, "A") } },
        { "TFMore", { kHeader, row(1, "Sky is blue", { "True", "False", "Maybe" }, "A") } },
        { "Dur0", { kHeader, row(1, "Q", kABCD, "A", 1, 1, 0) } },
        { "Dur61", { kHeader, row(1, "Q", kABCD, "A", 1, 1, 61) } },
        { "Dur45", { kHeader, row(1, "Q", kABCD, "A", 1, 1, 45) } },
        { "LevelText", { kHeader, row(1, "Q1", kABCD, "A"), row(2, "Q2", kABCD, "A", "high") } },
        { "Single", { kHeader, row(1, "Which?", kABCD, "b") } },
        { "Multi", { kHeader, row(1, "Which ones?", kABCD, "a, C"), row(2, "And now?", kABCD, "A,B") } },
        { "Marks", { kHeader, row(1, "Q1", kABCD, "A", 2, 2), row(2, "Q2", kABCD, "A", {}, 3) } },
        { "Compre",
            { kHeader, row(1, "Q1", kABCD, "A", 1, 1, 1, 1, {}, "First passage"), row(2, "Q2", kABCD, "A"),
                row(3, "Q3", kABCD, "B"), row(4, "Q4", kABCD, "C", 1, 1, 1, 1, {}, "Second passage"),
                row(5, "Q5", kABCD, "D") } },
        { "Fill", { kHeader, row(1, "Fill __ and __", {}, "p#q") } },
        { "Topics", { kHeader, row(1, "Q1", kABCD, "A", 1, 1, 1, 1, 2), row(2, "Q2", kABCD, "A", 1, 1, 1, 2, 3) } },
        { "Fault",
            { kHeader, row(1, "Q1", kABCD, "A"), row(2, "Q2", { "fine", "BOOM" }, "A"), row(3, "Q3", kABCD, "A") } },
        { "Custom",
            { { "Serial", "Q", "OptA", "OptB", "Ans", "Extra", "Chap" },
                { 7, "Custom Q", "first", "second", "B", "zzz", 1 } } },
        { "Qs", { kHeader, row(1, "Q", kABCD, "A") } },
    };
}

// The converted workbook's path, or the error text when the conversion failed; SetUp checks the
// error before it uses the path.
struct Workbook
{
    QString path;
    QString error;
};

// The workbook, converted once into a folder named after its contents.
const Workbook& workbook()
{
    // A static local, so the conversion runs at most once in each test program, on the first call;
    // every later call returns the same result, a failure included.
    static const Workbook book = [] {
        const ConversionCache c = convertOnceWithLibreOffice(QStringLiteral("ql-workbook-fixtures"),
            { { QStringLiteral("questions.fods"), fods(sheets()).toUtf8() } },
            QStringLiteral("xlsx:Calc MS Excel 2007 XML"));
        // The folder holds questions.xlsx, LibreOffice's xlsx output for questions.fods.
        return Workbook { c.folder + QStringLiteral("/questions.xlsx"), c.error };
    }();
    return book;
}

// A copy of the workbook with one member replaced.
bool replaceMember(const QString& path, const char* member, const QByteArray& bytes)
{
    // Opens an existing archive (flags 0, so nothing is created) and adds the member, overwriting
    // one of the same name.
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, &err);
    if (!z)
        return false;
    // libzip does not copy the buffer (freep 0) and reads it when the archive is closed, so bytes
    // must stay alive until zip_close returns.
    zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    // Added only when the source was made; zip_close runs in either case, and the result is true
    // only when both the add and the close succeed.
    const bool ok = src && zip_file_add(z, member, src, ZIP_FL_OVERWRITE) >= 0;
    return zip_close(z) == 0 && ok;
}

} // namespace

// Each test works on its own copy of the converted workbook in the test folder, so a test that
// damages or renames files leaves the shared conversion as it was.
class ExcelImportTest : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // A failed conversion stops every test here, with the conversion's error text.
        ASSERT_TRUE(workbook().error.isEmpty()) << workbook().error.toStdString();
        book = folder->file(QStringLiteral("questions.xlsx"));
        // Any earlier file is removed first because QFile::copy does not overwrite an existing
        // file.
        QFile::remove(book);
        ASSERT_TRUE(QFile::copy(workbook().path, book));
    }

    void TearDown() override
    {
        // Unloading the window makes the next test start from a new one.
        Forms::unload(QStringLiteral("frmImportExcel"));
        ImportTest::TearDown();
    }

    // Creates the window on first use in a test and chooses CBSE, Class X and Physics. Later calls
    // return the loaded window, which keeps its connection and mapping. The pointer from new is
    // not kept: the window is read back from Forms by its name.
    frmImportExcel* window()
    {
        if (!Forms::isLoaded(QStringLiteral("frmImportExcel"))) {
            auto* w = new frmImportExcel;
            choose(w->cboBoard(), QStringLiteral("CBSE"));
            choose(w->cboClass(), QStringLiteral("Class X"));
            choose(w->cboSubjects(), QStringLiteral("Physics"));
        }
        return static_cast<frmImportExcel*>(Forms::find(QStringLiteral("frmImportExcel")));
    }

    // Connects the window to a sheet of the workbook (or of `path`); the messages of Connect.
    QStringList connectTo(const QString& sheet, bool custom = false, const QString& path = {})
    {
        frmImportExcel* w = window();
        // Only switches to the custom layout: a false custom leaves whatever format the window
        // already has.
        if (custom)
            w->optFormat_Click(1);
        w->txtExcelFile()->setText(path.isEmpty() ? book : path);
        w->txtWorksheet()->setText(sheet);
        // Cleared first, so the texts returned are only those shown by this Connect.
        dialogs->clear();
        w->lblConnect_Click();
        return dialogs->texts();
    }

    // Import pressed with the type chosen, the confirmation answered OK; the messages shown.
    QStringList importAs(const QString& type, const std::function<void(frmImportExcel*)>& before = {})
    {
        frmImportExcel* w = window();
        // The type is chosen before the before hook runs, so the hook can change other choices on
        // top of it.
        choose(w->cboAnswerType(), type);
        if (before)
            before(w);
        dialogs->clear();
        // Queues OK for the confirmation that Import asks for before it runs.
        dialogs->answer(1);
        w->lblImport_Click();
        return messages();
    }

    // The IsCorrect flag of each stored answer in AnswerID order: four flags for each question
    // whose options came from kABCD.
    QList<int> correctFlags()
    {
        QList<int> flags;
        db::Statement st(conn(), QStringLiteral("SELECT IsCorrect FROM CC_Answer ORDER BY AnswerID"));
        while (st.step())
            flags << st.value(0).toInt();
        return flags;
    }

    // The first column of each row of sql, in the query's own order.
    QList<QVariant> column(const QString& sql)
    {
        QList<QVariant> out;
        db::Statement st(conn(), sql);
        while (st.step())
            out << st.value(0);
        return out;
    }

    // Texts are stored through EncryptText with 1, so the expectations are put through the same
    // call instead of using plain text.
    static QString scrambled(const QString& text) { return modMainModule::EncryptText(text, 1); }

    // The path of this test's copy of the workbook.
    QString book;
};

// Each sheet's check: the message it gives, and how many questions it lets through.
TEST_F(ExcelImportTest, SheetChecksGiveTheirMessageAndStoreNothingOnRefusal)
{
    // Each case gives a sheet, the type chosen, a message that must be among those shown (compared
    // as an exact string, spaces included) and the number of questions stored.
    const struct
    {
        const char* sheet;
        const char* type;
        QString message;
        int stored;
    } cases[] = {
        { "BadName", "SINGLE CORRECT",
            "Questions can not be imported using this import file as the column names does not match with standard "
            "import format.",
            0 },
        { "Wide", "SINGLE CORRECT",
            "Improper excel format.Your excel document does not meet with the given criteria.\r\nPlease try again.",
            0 },
        { "TF", "TRUE/FALSE", "Import completed successfully.", 1 },
        { "TFNoB", "TRUE/FALSE", "TRUE/FALSE type of question should contain answer options.", 0 },
        { "TFMore", "TRUE/FALSE", "TRUE/FALSE type of question should not contain answer options more than 2.", 0 },
        { "Dur0", "SINGLE CORRECT", "Time Duration should not be less than 0 in row  1 .Please check and try again. ",
            0 },
        { "Dur61", "SINGLE CORRECT",
            "Duration for a question cannot exceed 60 min.Please correct the duration of Questions in import file and "
            "try again.",
            0 },
        { "Dur45", "SINGLE CORRECT", "Import completed successfully.", 1 },
        { "Sheet1", "MULTISTEP", "This type of questions can not imported.", 0 },
        { "Sheet1", "COMPREHENSION",
            "COMPREHENSION  this type of question should start with paragraph.Please check import doc file and try "
            "again.",
            0 },
        { "Compre", "SINGLE CORRECT",
            "You can not add comprehension type of questions in selected type SINGLE CORRECT .Please check import doc "
            "file and try again.",
            0 },
        { "Topics", "SINGLE CORRECT",
            "Topic Number 3 not found in chapter no 2. Please check Row 2 in import file and try again.", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        // Emptied before each case, so count gives only what that case stored.
        exec(QStringLiteral("DELETE FROM CC_Answer"));
        exec(QStringLiteral("DELETE FROM CC_Question"));
        // Connect succeeds for every sheet here: each refusal comes from Import, not from Connect.
        ASSERT_TRUE(connectTo(QLatin1String(c.sheet)).contains(QStringLiteral("File connected successfully")));
        const QStringList shown = importAs(QLatin1String(c.type));
        EXPECT_TRUE(shown.contains(c.message)) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(count(QStringLiteral("CC_Question")), c.stored);
        // Whenever nothing is stored, the closing "Question import not successful." is shown as
        // well.
        if (c.stored == 0) {
            EXPECT_TRUE(shown.contains(QStringLiteral("Question import not successful.")));
        }
    }
}

// A text in a number column is refused before the first row: nothing is stored, not even the good
// first row.
TEST_F(ExcelImportTest, TextLevelIsRefusedBeforeAnyRow)
{
    connectTo(QStringLiteral("LevelText"));
    const QStringList shown = importAs(QStringLiteral("SINGLE CORRECT"));
    // All four counts stay 0, even though row 1 is valid.
    EXPECT_EQ(tableCounts(), (QList<qint64> { 0, 0, 0, 0 }));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().contains(QStringLiteral("row 2"))) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Difficulty Level"))) << shown.first().toStdString();
    // The second request, after the confirmation, carries the error's caption exactly as written
    // here.
    EXPECT_EQ(dialogs->asked().at(1).caption, QStringLiteral("Transer-Question Error"));
}

TEST_F(ExcelImportTest, CorrectLettersAreMarkedByLetterIgnoringCase)
{
    connectTo(QStringLiteral("Single"));
    EXPECT_TRUE(importAs(QStringLiteral("SINGLE CORRECT")).contains(QStringLiteral("Import completed successfully.")));
    // "b" marks the second option whatever its case; the empty option E gets no answer row, so
    // there are four flags.
    EXPECT_EQ(correctFlags(), (QList<int> { 0, 1, 0, 0 }));
    EXPECT_EQ(value(QStringLiteral("SELECT AnswerText FROM CC_Answer ORDER BY AnswerID LIMIT 1")).toString(),
        scrambled(QStringLiteral("opt A")));
    // The stored question: texts scrambled, "upload" status, the row's chapter, 1 as defaults.
    db::Statement q(conn(),
        QStringLiteral("SELECT QuestionText, ChapterID, QuestionTypeID, UploadStatus, QuestionLevelID, Marks, Duration "
                       "FROM CC_Question"));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.value(0).toString(), scrambled(QStringLiteral("Which?")));
    EXPECT_EQ(q.value(1).toLongLong(), 1);
    EXPECT_EQ(q.value(2).toLongLong(), 1);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("upload"));
    EXPECT_EQ(q.value(4).toLongLong(), 1);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 1);
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 1);
    EXPECT_EQ(count(QStringLiteral("CC_Operator")), 1);

    // The answers of the first import are removed so that correctFlags sees only the Multi
    // import's eight; the first question stays.
    exec(QStringLiteral("DELETE FROM CC_Answer"));
    connectTo(QStringLiteral("Multi"));
    EXPECT_TRUE(
        importAs(QStringLiteral("MULTIPLE CORRECT")).contains(QStringLiteral("Import completed successfully.")));
    // "a, C" marks A and C; the next row's "A,B" only A and B.
    EXPECT_EQ(correctFlags(), (QList<int> { 1, 0, 1, 0, 1, 1, 0, 0 }));
}

TEST_F(ExcelImportTest, WindowMarksReplaceEveryRowsMarks)
{
    connectTo(QStringLiteral("Marks"));
    importAs(QStringLiteral("SINGLE CORRECT"));
    // The Marks cells as written: 2 for row 1 and 3 for row 2.
    EXPECT_EQ(
        column(QStringLiteral("SELECT Marks FROM CC_Question ORDER BY QuestionID")), (QList<QVariant> { 2.0, 3.0 }));
    // Level: the cell, or 1 for an empty one.
    EXPECT_EQ(column(QStringLiteral("SELECT QuestionLevelID FROM CC_Question ORDER BY QuestionID")),
        (QList<QVariant> { 2, 1 }));

    // A second run from empty tables, this time with marks 5 and level L3 chosen in the window:
    // both override every row's cells, and L3 is stored as level 3.
    exec(QStringLiteral("DELETE FROM CC_Answer"));
    exec(QStringLiteral("DELETE FROM CC_Question"));
    connectTo(QStringLiteral("Marks"));
    importAs(QStringLiteral("SINGLE CORRECT"), [](frmImportExcel* w) {
        choose(w->cboMarks(), QStringLiteral("5"));
        choose(w->cboDifficultyLevel(), QStringLiteral("L3"));
    });
    EXPECT_EQ(
        column(QStringLiteral("SELECT Marks FROM CC_Question ORDER BY QuestionID")), (QList<QVariant> { 5.0, 5.0 }));
    EXPECT_EQ(column(QStringLiteral("SELECT QuestionLevelID FROM CC_Question ORDER BY QuestionID")),
        (QList<QVariant> { 3, 3 }));
}

// Rows 1 and 4 open passages: rows 1 to 3 form one group, rows 4 and 5 the next, for both
// passage types.
TEST_F(ExcelImportTest, ParagraphRowsOpenGroupsForBothPassageTypes)
{
    // A second passage type, PASSAGE with id 17; the loop below imports the Compre sheet once as
    // COMPREHENSION and once as PASSAGE.
    exec(QStringLiteral("INSERT INTO CC_QuestionType (QuestionTypeID, QuestionTypeName, QuestionTypeID1) VALUES "
                        "(17, 'PASSAGE', 17)"));
    // A group already in use: new groups come after it.
    exec(QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText) VALUES (7, 'old')"));
    for (const QString& type : { QStringLiteral("COMPREHENSION"), QStringLiteral("PASSAGE") }) {
        SCOPED_TRACE(type.toStdString());
        exec(QStringLiteral("DELETE FROM CC_Answer"));
        exec(QStringLiteral("DELETE FROM CC_Question"));
        // Group 7 is kept, so each pass numbers its groups from 8: rows 1 to 3 get 8 and rows 4
        // and 5 get 9, each group with its passage text.
        exec(QStringLiteral("DELETE FROM CC_Questions_Comprehensive WHERE GroupID <> 7"));
        // Unloaded so that each pass connects and imports in a new window.
        Forms::unload(QStringLiteral("frmImportExcel"));
        connectTo(QStringLiteral("Compre"));
        EXPECT_TRUE(importAs(type).contains(QStringLiteral("Import completed successfully.")));
        EXPECT_EQ(column(QStringLiteral("SELECT GroupId FROM CC_Question ORDER BY QuestionID")),
            (QList<QVariant> { 8, 8, 8, 9, 9 }));
        EXPECT_EQ(column(QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID > 7 "
                                        "ORDER BY GroupID")),
            (QList<QVariant> {
                scrambled(QStringLiteral("First passage")), scrambled(QStringLiteral("Second passage")) }));
    }
}

TEST_F(ExcelImportTest, FillInAnswerKeepsEachBlank)
{
    connectTo(QStringLiteral("Fill"));
    EXPECT_TRUE(
        importAs(QStringLiteral("FILL IN THE BLANKS")).contains(QStringLiteral("Import completed successfully.")));
    // "p#q" holds two blanks, stored as one answer: the blanks joined by JoinBlankAnswers, then
    // scrambled.
    EXPECT_EQ(column(QStringLiteral("SELECT AnswerText FROM CC_Answer")),
        (QList<QVariant> { scrambled(modUtility::JoinBlankAnswers({ QStringLiteral("p"), QStringLiteral("q") })) }));
}

TEST_F(ExcelImportTest, CustomFormatMapsListsAndLeavesUnmappedPositionsEmpty)
{
    // A one-column sheet offers nothing but "SELECT" (its first column is never offered).
    connectTo(QStringLiteral("One"), true);
    frmImportExcel* w = window();
    // Sixteen mapping lists. As the picks below use them, position i stands for the standard
    // column after No: 0 is question text, 1 and 2 are options A and B, 6 is the correct answer
    // and 12 the chapter number.
    ASSERT_EQ(w->cboExcelFields().size(), 16);
    for (QComboBox* combo : w->cboExcelFields()) {
        ASSERT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("SELECT"));
    }

    connectTo(QStringLiteral("Custom"), true);
    // Sets the list to the item with that text, then calls its click handler, as a user's choice
    // would.
    const auto pick = [&](int position, const QString& text) {
        QComboBox* combo = w->cboExcelFields().at(position);
        combo->setCurrentIndex(combo->findText(text));
        w->cboExcelFields_Click(position);
    };
    pick(0, QStringLiteral("Q"));
    pick(1, QStringLiteral("OptA"));
    pick(2, QStringLiteral("OptA"));
    // The second choice of a column is refused and emptied.
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Excel field OptA is already mapped.")));
    EXPECT_EQ(w->cboExcelFields().at(2)->currentText(), QString());
    pick(2, QStringLiteral("OptB"));
    pick(12, QStringLiteral("Chap"));
    // Correct Answer emptied: it passes the mapping check and reads as no answer at all, not the
    // serial number of the sheet's first column; unmapped options C to E are not read from "Extra".
    w->cboExcelFields().at(6)->setCurrentIndex(-1);
    w->cboExcelFields().at(6)->setEditText(QString());
    EXPECT_TRUE(importAs(QStringLiteral("SINGLE CORRECT")).contains(QStringLiteral("Import completed successfully.")));
    EXPECT_EQ(column(QStringLiteral("SELECT AnswerText FROM CC_Answer ORDER BY AnswerID")),
        (QList<QVariant> { scrambled(QStringLiteral("first")), scrambled(QStringLiteral("second")) }));
    // Both flags are 0: with no answer column mapped, no option is marked correct.
    EXPECT_EQ(correctFlags(), (QList<int> { 0, 0 }));
    // The custom form stores the chosen type's own id.
    EXPECT_EQ(value(QStringLiteral("SELECT QuestionTypeID FROM CC_Question")).toLongLong(), 1);
}

// Connected in the custom form with nothing mapped, Import stops at the missing question-text
// column and stores nothing.
TEST_F(ExcelImportTest, CustomMappingNeedsItsRequiredColumns)
{
    connectTo(QStringLiteral("Custom"), true);
    const QStringList shown = importAs(QStringLiteral("SINGLE CORRECT"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Please select Excel sheet column which maps to question text.")));
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 0);
}

TEST_F(ExcelImportTest, SecondImportNeedsNewConnect)
{
    connectTo(QStringLiteral("Sheet1"));
    EXPECT_TRUE(importAs(QStringLiteral("SINGLE CORRECT")).contains(QStringLiteral("Import completed successfully.")));
    // A successful import leaves the window unconnected, so the second Import only asks for a new
    // Connect and the count stays at 1.
    EXPECT_FALSE(window()->WorkbookConnected);
    const QStringList again = importAs(QStringLiteral("SINGLE CORRECT"));
    EXPECT_TRUE(again.contains(
        QStringLiteral("Please click on connect button to connect to the selected file and then click on import.")));
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 1);
}

// A failure at row 2's second answer: row 1 stays whole, row 2 is absent, and the run stops there.
TEST_F(ExcelImportTest, StorageFailureRollsBackThatQuestionAndKeepsEarlierOnes)
{
    // Aborts the insert of any answer whose text is the scrambled "BOOM", which is the Fault
    // sheet's row 2 option B. The scrambled text is quoted straight into the trigger's SQL.
    exec(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON CC_Answer WHEN NEW.AnswerText = ? "
                        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")
             .replace(QStringLiteral("?"), QStringLiteral("'%1'").arg(scrambled(QStringLiteral("BOOM")))));
    connectTo(QStringLiteral("Fault"));
    const QStringList shown = importAs(QStringLiteral("SINGLE CORRECT"));
    EXPECT_EQ(column(QStringLiteral("SELECT QuestionText FROM CC_Question")),
        (QList<QVariant> { scrambled(QStringLiteral("Q1")) }));
    // The four answers are row 1's options A to D. Row 2's first option, "fine", is gone along
    // with its question, and row 3 is never stored because the run stops at row 2.
    EXPECT_EQ(count(QStringLiteral("CC_Answer")), 4);
    // A single CC_Operator row remains after the run, as after the one question stored.
    EXPECT_EQ(count(QStringLiteral("CC_Operator")), 1);
    ASSERT_GE(shown.size(), 2);
    // The first message carries the database's own error text and names the failing row.
    EXPECT_TRUE(shown.first().contains(QStringLiteral("disk trouble"))) << shown.first().toStdString();
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Row 2"))) << shown.first().toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Question import not successful.")));
}

// Workbooks that cannot be read: one message each, no connection, nothing stored.
TEST_F(ExcelImportTest, UnreadableWorkbooksAreRefused)
{
    // Five refusals. An .xls name and an upper-case .XLSX name are refused by name, and a file
    // that is no zip gives the window's invalid_password text; all three are refused at Connect. A
    // damaged sheet and a wrong sheet name connect, and are refused only at Import.
    const QString xls = folder->file(QStringLiteral("old.xls"));
    const QString upper = folder->file(QStringLiteral("NEW.XLSX"));
    const QString notZip = folder->file(QStringLiteral("text.xlsx"));
    const QString damaged = folder->file(QStringLiteral("damaged.xlsx"));
    QFile::copy(book, xls);
    QFile::copy(book, upper);
    QFile::copy(book, damaged);
    {
        QFile f(notZip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text");
    }
    // Sheet1's XML is replaced by one with unclosed elements inside an archive that is otherwise
    // intact.
    ASSERT_TRUE(replaceMember(damaged, "xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>"));
    const QString invalid
        = modMainModule::GetMessageText(QStringLiteral("frmImportExcel"), QStringLiteral("invalid_password"));

    for (const QString& path : { xls, upper }) {
        const QStringList shown = connectTo(QStringLiteral("Sheet1"), false, path);
        ASSERT_EQ(shown.size(), 1);
        // The refusal names the one extension accepted, in lower case.
        EXPECT_TRUE(shown.first().contains(QStringLiteral("\".xlsx\""))) << shown.first().toStdString();
        EXPECT_FALSE(window()->WorkbookConnected);
    }
    EXPECT_EQ(connectTo(QStringLiteral("Sheet1"), false, notZip), QStringList { invalid });
    EXPECT_FALSE(window()->WorkbookConnected);

    const struct
    {
        QString path;
        QString sheet;
        QString message;
    } sheetCases[] = {
        { damaged, QStringLiteral("Sheet1"), QStringLiteral("The worksheet \"Sheet1\" cannot be read") },
        { book, QStringLiteral("qs"), QStringLiteral("The workbook has no worksheet named \"qs\".") },
    };
    for (const auto& c : sheetCases) {
        SCOPED_TRACE(c.sheet.toStdString());
        EXPECT_TRUE(connectTo(c.sheet, false, c.path).contains(QStringLiteral("File connected successfully")));
        const QStringList shown = importAs(QStringLiteral("SINGLE CORRECT"));
        EXPECT_TRUE(!shown.isEmpty() && shown.first().startsWith(c.message)) << shown.join('|').toStdString();
    }
    // The sheet named exactly "Qs" is read.
    connectTo(QStringLiteral("Qs"));
    EXPECT_TRUE(importAs(QStringLiteral("SINGLE CORRECT")).contains(QStringLiteral("Import completed successfully.")));
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 1);
}

// Five questions whose options are shared texts, and their column names too or not: with the list of
// shared texts damaged, Import says so and stores nothing; intact, every question and option is stored.
TEST_F(ExcelImportTest, ADamagedListOfSharedTextsIsRefusedAndNothingIsStored)
{
    // changeByte changes one byte inside the stored shared-texts member, near "option B of 4";
    // restate makes that member state 4000 bytes while it unpacks to the 100 MiB of fillers.
    const auto changeByte = [](const QString& path) { return testpkg::changeByte(path, "option B of 4"); };
    const auto restate
        = [](const QString& path) { return testpkg::restate(path, QStringLiteral("xl/sharedStrings.xml"), 4000); };
    const struct
    {
        const char* name;
        bool namesShared;
        qint64 listBytes; // the fillers after the texts the sheet shows
        std::function<bool(const QString& path)> damage; // none for the intact workbook
    } cases[] = {
        { "a byte changed", false, 0, changeByte },
        { "a byte changed, the column names shared too", true, 0, changeByte },
        { "stating 4,000 bytes, 100 MiB unpacked", false, 100 * 1024 * 1024, restate },
        { "stating 4,000 bytes, 100 MiB unpacked, the column names shared too", true, 100 * 1024 * 1024, restate },
        { "intact", true, 0, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<testpkg::Member> members = testpkg::sharedAnswerWorkbook(5, c.namesShared, c.listBytes);
        // Kept as it is, where one byte of it is to be changed.
        members.last().stored = c.listBytes == 0;
        const QString path = folder->file(QStringLiteral("shared.xlsx"));
        ASSERT_TRUE(testpkg::write(path, members));
        if (c.damage) {
            ASSERT_TRUE(c.damage(path));
        }
        connectTo(QStringLiteral("Sheet1"), false, path);
        const QStringList shown = importAs(QStringLiteral("SINGLE CORRECT"));
        // A damaged list gives this exact refusal as the first message, and nothing is stored, not
        // even the questions whose own texts are intact.
        if (c.damage) {
            // The import's own closing word follows, as after any sheet that cannot be read.
            EXPECT_EQ(
                shown.value(0).toStdString(), "The workbook cannot be read: its list of shared texts is damaged.");
            EXPECT_FALSE(shown.contains(QStringLiteral("Import completed successfully.")));
        } else {
            EXPECT_TRUE(shown.contains(QStringLiteral("Import completed successfully.")))
                << shown.join('|').toStdString();
        }
        // Intact, there are five questions of four options each: 20 answers.
        EXPECT_EQ(count(QStringLiteral("CC_Question")), c.damage ? 0 : 5);
        EXPECT_EQ(count(QStringLiteral("CC_Answer")), c.damage ? 0 : 20);
    }
}

// A sheet behind a document type, which no part may declare, or not in the encoding it is read in, is
// refused as damaged with nothing stored; so is a workbook whose list of shared texts is no list, or
// holds fewer texts than its cells show. A workbook whose list lies where its relationship names it,
// and sheets in Latin-1 under its other names and in US-ASCII, import whole, their texts as written.
TEST_F(ExcelImportTest, APartNotReadAsWrittenIsRefusedAndTheRestImportWhole)
{
    QList<testpkg::Member> behindADocumentType = testpkg::sharedAnswerWorkbook(5, false);
    // The part at index 2, the sheet, gets a small internal document type before its content.
    behindADocumentType[2].head.prepend(R"(<!DOCTYPE worksheet [ <!ENTITY e "x"> ]>)");
    // Puts the given words in place of "Question" in each question's own text and declares
    // encoding at the head of the part. The bytes go through Latin-1, so "\xe9" stays the single
    // byte E9: declared latin-1 or ISO8859-1 it reads as é, while declared US-ASCII it is refused.
    const auto sheetDeclaring = [](const QByteArray& encoding, const QByteArray& questionWords) {
        QList<testpkg::Member> m = testpkg::sharedAnswerWorkbook(5, false);
        // The questions' own texts, not the column "Question Text".
        m[2].head = QString::fromLatin1(m[2].head)
                        .replace(QRegularExpression(QStringLiteral("<t>Question (\\d)")),
                            QStringLiteral("<t>") + QString::fromLatin1(questionWords) + QStringLiteral("\\1"))
                        .toLatin1()
                        .prepend(R"(<?xml version="1.0" encoding=")" + encoding + R"("?>)");
        return m;
    };
    QList<testpkg::Member> listEndingEarly = testpkg::sharedAnswerWorkbook(5, false);
    // A shared-texts list of one text, while the sheet's cells refer to more.
    listEndingEarly.last() = testpkg::fixed(QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>one</t></si></sst>");
    const char* const sheetDamaged = "The worksheet \"Sheet1\" cannot be read: it is damaged.";
    const char* const listDamaged = "The workbook cannot be read: its list of shared texts is damaged.";
    const struct
    {
        const char* name;
        QList<testpkg::Member> members;
        const char* refusal; // none when it is imported
        // Defaults to empty, so the refused cases leave it out.
        QString firstQuestion = {};
    } cases[] = {
        { "a sheet behind a small document type", behindADocumentType, sheetDamaged },
        { "a sheet declared US-ASCII holding windows-1252", sheetDeclaring("US-ASCII", "caf\xe9 na\xefve "),
            sheetDamaged },
        { "the workbook part named as its list",
            testpkg::sharedTextsNamed(5, "workbook.xml", QStringLiteral("xl/sharedStrings.xml")), listDamaged },
        { "its sheet named as its list",
            testpkg::sharedTextsNamed(5, "worksheets/sheet1.xml", QStringLiteral("xl/sharedStrings.xml")),
            listDamaged },
        { "a list of one text where its cells show more", listEndingEarly, listDamaged },
        { "the list at xl/strings.xml", testpkg::sharedTextsNamed(5, "strings.xml", QStringLiteral("xl/strings.xml")),
            nullptr, QStringLiteral("Question 1") },
        { "a sheet declared latin-1", sheetDeclaring("latin-1", "caf\xe9 na\xefve "), nullptr,
            QStringLiteral("café naïve 1") },
        { "a sheet declared ISO8859-1", sheetDeclaring("ISO8859-1", "caf\xe9 na\xefve "), nullptr,
            QStringLiteral("café naïve 1") },
        { "a sheet declared US-ASCII", sheetDeclaring("US-ASCII", "Question "), nullptr, QStringLiteral("Question 1") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder->file(QStringLiteral("declared.xlsx"));
        ASSERT_TRUE(testpkg::write(path, c.members));
        EXPECT_TRUE(
            connectTo(QStringLiteral("Sheet1"), false, path).contains(QStringLiteral("File connected successfully")));
        // Taken before each case because the tables are not emptied between cases; each case is
        // judged by its own increase.
        const qint64 questions = count(QStringLiteral("CC_Question")), answers = count(QStringLiteral("CC_Answer"));
        const QStringList shown = importAs(QStringLiteral("SINGLE CORRECT"));
        if (c.refusal) {
            EXPECT_EQ(shown.value(0).toStdString(), c.refusal);
            EXPECT_FALSE(shown.contains(QStringLiteral("Import completed successfully.")));
            EXPECT_EQ(count(QStringLiteral("CC_Question")), questions);
            EXPECT_EQ(count(QStringLiteral("CC_Answer")), answers);
            continue;
        }
        EXPECT_TRUE(shown.contains(QStringLiteral("Import completed successfully."))) << shown.join('|').toStdString();
        EXPECT_EQ(count(QStringLiteral("CC_Question")), questions + 5);
        EXPECT_EQ(count(QStringLiteral("CC_Answer")), answers + 20);
        // OFFSET questions picks the first question this case stored.
        EXPECT_EQ(value(QStringLiteral("SELECT QuestionText FROM CC_Question ORDER BY QuestionID LIMIT 1 OFFSET %1")
                            .arg(questions))
                      .toString(),
            scrambled(c.firstQuestion));
    }
}

TEST_F(ExcelImportTest, ImportStopsAtTheCourseChoicesFirst)
{
    // A new window with nothing chosen: the board is "ALL" and the class list is empty.
    auto* w = new frmImportExcel;
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("ALL"));
    EXPECT_EQ(w->cboClass()->ListCount(), 0);
    dialogs->clear();
    w->lblImport_Click();
    // Import stops at the class choice with the common "no_class" message, and shows nothing else.
    EXPECT_EQ(messages(),
        QStringList { modMainModule::GetMessageText(QStringLiteral("common"), QStringLiteral("no_class")) });
}

// Members nothing in the program calls.
TEST_F(ExcelImportTest, MembersWithoutCallers)
{
    frmImportExcel* w = window();
    w->txtWorksheet()->setText(QStringLiteral("Sheet1"));
    // Returns 0 once the workbook is open; ReadSheet then reads the sheet named in txtWorksheet.
    ASSERT_EQ(w->OpenNetworkXLS(book), 0);
    std::optional<StandardExcelSheet> sheet = w->ReadSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->rowCount(), 2);
    // Rows count from 1 (the header is row 1) and columns from 0; the first data row is 2.
    EXPECT_EQ(sheet->text(1, 1), QStringLiteral("Question Text"));
    EXPECT_EQ(sheet->cell(2, 0), QVariant(1.0));
    // Column 14 is the empty Topic No cell, which reads as an invalid QVariant.
    EXPECT_EQ(sheet->cell(2, 14), QVariant());

    // 0 on success; the destination then opened is the folder's own database.
    EXPECT_EQ(w->OpenMDB(), 0);
    ASSERT_NE(w->OwnDestination(), nullptr);
    EXPECT_EQ(w->OwnDestination()->path(), folder->databasePath());

    // Hiding the Import button also hides both of its images.
    w->SetImportButtonVisible(false);
    for (const char* name : { "lblImport", "imgImport_0", "imgImport_1" })
        EXPECT_TRUE(w->findChild<QWidget*>(QLatin1String(name))->isHidden()) << name;
    w->SetImportButtonVisible(true);
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("lblImport"))->isHidden());

    w->FillBoards();
    // FillBoards lists the two boards with no "ALL" row: CBSE first, and the second carries item
    // data 2.
    ASSERT_EQ(w->cboBoard()->ListCount(), 2);
    EXPECT_EQ(w->cboBoard()->List(0, 0), QStringLiteral("CBSE"));
    EXPECT_EQ(w->cboBoard()->ItemData(1), 2);

    const struct
    {
        int code;
        const char* name;
    } types[] = { { 3, "Long Integer" }, { 5, "Double" }, { 6, "Currency" }, { 7, "Date/Time" }, { 11, "Yes/No" },
        { 130, "Char" }, { 202, "Text" }, { 205, "OLE Object" }, { 99, "99" } };
    // Known codes map to their type names; any other code, 99 here, comes back as its number in
    // text.
    for (const auto& t : types)
        EXPECT_EQ(w->FieldTypeName(t.code), QLatin1String(t.name));
    EXPECT_EQ(w->MixedRandom(1, 1, 4, 3), 0);
    EXPECT_TRUE(w->FileExists(book));
    EXPECT_FALSE(w->FileExists(folder->file(QStringLiteral("missing.xlsx"))));
    const QString copy = folder->file(QStringLiteral("copy.xlsx"));
    // The copy must match the source byte for byte.
    w->CopyFileWindowsWay(book, copy);
    QFile a(book), b(copy);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(ExcelImportTest, OpenMDBAnswersAnErrorForAWrongKey)
{
    frmImportExcel* w = window();
    // The wrong key goes into the program's ini under Database/Password, so OpenMDB fails and
    // leaves no destination open.
    platform::writeIniValue(folder->file(QStringLiteral("quizloom.ini")), QStringLiteral("Database"),
        QStringLiteral("Password"), QStringLiteral("another key"));
    EXPECT_NE(w->OpenMDB(), 0);
    EXPECT_EQ(w->OwnDestination(), nullptr);
}

// The clearing routine on the window's connection: the pictures folder of the path's layout loses
// its files, and nothing else does.
TEST_F(ExcelImportTest, ClearSourceQuestionsEmptiesTablesAndPicturesOnlyWhenAnsweredYes)
{
    connectTo(QStringLiteral("Sheet1"));
    importAs(QStringLiteral("SINGLE CORRECT"));
    exec(QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID) VALUES (1, 1)"));
    exec(QStringLiteral("INSERT INTO CC_QuestionYear (QuestionID, QuestionYear) VALUES (1, '2020')"));
    const QString images = folder->file(QStringLiteral("db/images"));
    QDir().mkpath(images);
    const QString outside = folder->file(QStringLiteral("outside.png"));
    const QString beside = folder->file(QStringLiteral("db/beside.png"));
    for (const QString& f : { images + QStringLiteral("/a.png"), outside, beside }) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("png");
    }
    // A link in the images folder that points to a file outside it.
    ASSERT_TRUE(QFile::link(outside, images + QStringLiteral("/link.png")));

    frmImportExcel* w = window();
    // The database path gives the layout whose db/images folder is cleared.
    w->WorkbookPath = folder->databasePath();
    const QList<qint64> before { count(QStringLiteral("CC_Question")), count(QStringLiteral("CC_Answer")),
        count(QStringLiteral("CC_QuestionYear")), count(QStringLiteral("CC_FlashCard")),
        count(QStringLiteral("CC_Chapter")) };
    dialogs->clear();
    // Answering No (7) leaves every table and every picture as it was.
    dialogs->answer(7);
    w->ClearSourceQuestions();
    EXPECT_EQ(before,
        (QList<qint64> { count(QStringLiteral("CC_Question")), count(QStringLiteral("CC_Answer")),
            count(QStringLiteral("CC_QuestionYear")), count(QStringLiteral("CC_FlashCard")),
            count(QStringLiteral("CC_Chapter")) }));
    EXPECT_TRUE(QFile::exists(images + QStringLiteral("/a.png")));

    dialogs->clear();
    // Two Yes answers (6), one for each question asked, let the clearing run.
    dialogs->answer(6);
    dialogs->answer(6);
    w->ClearSourceQuestions();
    // Every listed table is emptied, chapters included.
    for (const char* table : { "CC_Question", "CC_Answer", "CC_QuestionYear", "CC_FlashCard", "CC_Chapter" })
        EXPECT_EQ(count(QLatin1String(table)), 0) << table;
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Records deleted Successfully !!!!!!")));
    EXPECT_FALSE(QFile::exists(images + QStringLiteral("/a.png")));
    // The linked file outside db/images and the file beside the images folder both stay; only the
    // images folder's own files go.
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(beside));
}

TEST_F(ExcelImportTest, WindowIsCreatedByName)
{
    RegisterImportForms();
    // Registration must come first so that the window can be created by its name.
    QWidget* w = Forms::create(QStringLiteral("frmImportExcel"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmImportExcel"));
    auto* child = dynamic_cast<IChildForm*>(w);
    ASSERT_NE(child, nullptr);
    // The window is also a child form, listed in the menu as "Ms Excel".
    EXPECT_EQ(child->MenuItemName(), QStringLiteral("Ms Excel"));
}

// The chapter of a number in the chosen subject and the topic of a number in a chapter; 0 for none.
TEST_F(ExcelImportTest, ChaptersAndTopicsAreFoundByTheirNumbers)
{
    frmImportExcel* w = window(); // Physics: chapters 1 to 3, topics 1 and 2 in chapter 1
    const struct
    {
        double number;
        qint64 chapter;
    } chapters[] = { { 1, 1 }, { 3, 3 }, { 1.5, 0 }, { 4, 0 }, { 0, 0 } };
    // A chapter number matches only a whole number in the chosen subject: 1.5, 4 and 0 all give 0.
    for (const auto& c : chapters)
        EXPECT_EQ(w->GetChapterID(c.number), c.chapter) << c.number;
    const struct
    {
        qint16 chapter;
        double number;
        qint64 topic;
    } topics[] = { { 1, 1, 1 }, { 1, 2, 2 }, { 1, 3, 0 }, { 2, 1, 0 }, { 4, 1, 0 } };
    // Topic numbers are looked up within the given chapter: chapter 1 has topics 1 and 2, while
    // chapter 2 and the absent chapter 4 give 0.
    for (const auto& t : topics)
        EXPECT_EQ(w->GetTopicID(t.chapter, t.number), t.topic) << t.chapter << " " << t.number;
    // Biology's chapter 1 is not Physics' chapter 1.
    ASSERT_EQ(value(QStringLiteral("SELECT ChapterNumber FROM CC_Chapter WHERE ChapterID = 4")).toInt(), 1);
    // The lookup stays within the chosen subject, so Physics' chapter 1 (id 1) is found and not
    // Biology's.
    EXPECT_EQ(w->GetChapterID(1), 1);
}

// The workbooks the program ships beside itself for its users to copy: each imports whole as the
// type its name gives.
TEST_F(ExcelImportTest, ShippedSampleWorkbooksImportCleanly)
{
    // Every shipped file must be named here: an unknown name stops the test at the check below.
    const QHash<QString, QString> typeOf {
        { QStringLiteral("Single Correct.xlsx"), QStringLiteral("SINGLE CORRECT") },
        { QStringLiteral("Multiple Correct.xlsx"), QStringLiteral("MULTIPLE CORRECT") },
        { QStringLiteral("True False.xlsx"), QStringLiteral("TRUE/FALSE") },
        { QStringLiteral("Fill in the Blanks.xlsx"), QStringLiteral("FILL IN THE BLANKS") },
        { QStringLiteral("Integer Type.xlsx"), QStringLiteral("INTEGER TYPE") },
        { QStringLiteral("Short Answer.xlsx"), QStringLiteral("SHORT ANSWER") },
        { QStringLiteral("Comprehension.xlsx"), QStringLiteral("COMPREHENSION") },
    };
    // The staged folder of shipped samples, set at build time.
    const QDir samples(QStringLiteral(QL_STAGE_DIR "/import_excel_files"));
    const QStringList files = samples.entryList({ QStringLiteral("*.xlsx") }, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(typeOf.contains(file));
        const QString copy = folder->file(file);
        // Removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(samples.filePath(file), copy));
        ASSERT_TRUE(
            connectTo(QStringLiteral("Sheet1"), false, copy).contains(QStringLiteral("File connected successfully")));
        const qint64 before = count(QStringLiteral("CC_Question"));
        // The messages joined must be exactly the success text, and each sample adds two
        // questions.
        EXPECT_EQ(importAs(typeOf.value(file)).join(QLatin1Char('|')).toStdString(), "Import completed successfully.");
        EXPECT_EQ(count(QStringLiteral("CC_Question")), before + 2);
    }
}
