// The question bank summary driven through its lists, Show Question Count and the export, and its
// workbook read back.

#include "ApprovalTestSupport.h"

#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "platform/XlsxReader.h"
#include "selection/QuestionBankSummaryWorkbook.h"
#include "selection/frmQuestionBankSummary.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace modMainModule;

namespace {

// Reads every column of one grid row so whole rows can be compared at once.
QStringList gridRow(FlexGrid* g, int row)
{
    QStringList cells;
    for (int c = 0; c < g->Cols(); ++c)
        cells << g->TextMatrix(row, c);
    return cells;
}

// Entries carry a numbered prefix such as "1) Class X", so matching is by suffix; the first match
// is selected and a missing entry fails the test.
void selectByText(TwoColumnList* list, const QString& text)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i, 0).endsWith(text)) {
            list->setSelected(i, true);
            return;
        }
    FAIL() << "no entry " << text.toStdString();
}

} // namespace

class SummaryWindow : public ApprovalTest
{
protected:
    frmQuestionBankSummary* open() { return new frmQuestionBankSummary; }

    // Six questions of Physics (chapters 1 and 2, types 1 and 2), one of Biology, one without an
    // operator row (never counted) and one with two operator rows.
    void addBank()
    {
        addCourses();
        // Chapters 1 and 2 are Physics and chapter 6 is Biology, and the insert times sit on both
        // sides of day boundaries so the date tests can check that the whole To day is counted.
        const struct
        {
            qint64 id;
            qint64 chapter;
            int type;
            const char* inserted;
            const char* op;
        } rows[] = {
            { 1, 1, 1, "2026-03-10 00:00:00", "admin" },
            { 2, 1, 1, "2026-03-10 23:59:59", "admin" },
            { 3, 1, 2, "2026-03-11 00:00:00", "tester" },
            { 4, 2, 1, "2026-03-09 23:59:59", "tester" },
            { 5, 2, 2, "2026-03-05 12:00:00", "admin" },
            { 6, 6, 1, "2026-03-10 09:00:00", "admin" },
            { 7, 1, 1, "2026-03-10 09:00:00", nullptr },
        };
        for (const auto& r : rows) {
            Question q;
            q.id = r.id;
            q.chapter = r.chapter;
            q.type = r.type;
            q.inserted = QLatin1String(r.inserted);
            q.updated = QLatin1String(r.inserted);
            // A null operator adds no operator row, so question 7 drops out of every count.
            q.operators = r.op ? QStringList { QLatin1String(r.op) } : QStringList {};
            addQuestion(q);
        }
        Question twice;
        twice.id = 8;
        twice.chapter = 2;
        // Question 8 is dated January, outside every March and April range used below.
        twice.inserted = twice.updated = QStringLiteral("2026-01-01 08:00:00");
        twice.operators = { QStringLiteral("admin"), QStringLiteral("tester") };
        addQuestion(twice);
    }

    // Clicks Show and reads the last column of the first result row, which holds the
    // QuestionCount.
    static QString count(frmQuestionBankSummary* w)
    {
        w->cmdShowData_Click();
        return w->msfgQuestions()->TextMatrix(1, w->msfgQuestions()->Cols() - 1);
    }

    // Primes the folder dialog before clicking export and returns the fixed file name the export
    // writes in that folder; an empty folder stands for a cancelled choice.
    QString exportTo(frmQuestionBankSummary* w, const QString& folder)
    {
        dialogs->choosePath(folder);
        w->Command1_Click();
        return folder + QStringLiteral("/QuestionBankSummary.xlsx");
    }

    QString joined() const { return dialogs->texts().join(QStringLiteral(" | ")); }
};

TEST_F(SummaryWindow, OpensWithEveryDateAndNoGrouping)
{
    addBank();
    frmQuestionBankSummary* w = open();
    EXPECT_EQ(w->lblFormCaption()->text(), QStringLiteral("Question Bank Summary"));
    EXPECT_EQ(w->MenuName(), QStringLiteral("Export"));
    EXPECT_EQ(w->MenuItemName(), QStringLiteral("Ms Excel"));
    EXPECT_EQ(w->lstBoard()->ListCount(), 2);
    EXPECT_EQ(w->CboUserName()->Text(), QStringLiteral("ALL"));
    EXPECT_TRUE(w->chkAll()->isChecked());
    EXPECT_FALSE(w->chkDatewiseFilter()->isChecked());
    EXPECT_FALSE(w->chkInsertedDate()->isEnabled());
    // The date pickers default to the seven days ending today even though All is ticked.
    EXPECT_EQ(w->dtpFromDate()->date(), QDate::currentDate().addDays(-7));
    EXPECT_EQ(w->dtpToDate()->date(), QDate::currentDate());

    // Every question with a type and an operator row, each once.
    EXPECT_EQ(count(w), QStringLiteral("7"));
    EXPECT_EQ(gridRow(w->msfgQuestions(), 0), QStringList { QStringLiteral("QuestionCount") });
    // The grid holds the header, one result row and a trailing empty row.
    EXPECT_EQ(w->msfgQuestions()->Rows(), 3) << "one result row and one empty row";
    EXPECT_EQ(dialogs->count(), 0) << joined().toStdString();
}

TEST_F(SummaryWindow, GroupingColumnsAndFilters)
{
    addBank();
    frmQuestionBankSummary* w = open();
    selectByText(w->lstBoard(), QStringLiteral("CBSE"));
    selectByText(w->lstClass(), QStringLiteral("Class X"));
    EXPECT_EQ(w->lstClass()->List(0, 0), QStringLiteral("1) Class X"));
    selectByText(w->lstSubject(), QStringLiteral("Physics"));
    ASSERT_EQ(w->lstChapters()->ListCount(), 5);
    w->Check1(3)->setChecked(true);
    w->cmdShowData_Click();
    FlexGrid* g = w->msfgQuestions();
    EXPECT_EQ(gridRow(g, 0),
        (QStringList { QStringLiteral("ChapterNumber"), QStringLiteral("Chapter"), QStringLiteral("QuestionCount") }));
    QStringList rows;
    // The loop stops before the trailing empty row, and the rows are sorted because their order is
    // not asserted.
    for (int r = 1; r < g->Rows() - 1; ++r)
        rows << gridRow(g, r).join(QLatin1Char('|'));
    rows.sort();
    // Chapter 1 holds questions 1, 2 and 3 (7 has no operator), and chapter 2 holds 4, 5 and 8, so
    // each counts 3.
    EXPECT_EQ(rows, (QStringList { QStringLiteral("1|Chapter 1|3"), QStringLiteral("2|Chapter 2|3") }))
        << "question 8 has two operator rows and counts once";

    // By user: only the questions the user saved.
    w->Check1(3)->setChecked(false);
    // Chapter grouping is switched off first, so only the type grouping shapes the rows.
    w->Check1(5)->setChecked(true);
    w->CboUserName()->setListIndex(w->CboUserName()->findText(QStringLiteral("Tester")));
    w->cmdShowData_Click();
    rows.clear();
    for (int r = 1; r < g->Rows() - 1; ++r)
        rows << gridRow(g, r).join(QLatin1Char('|'));
    rows.sort();
    // Tester saved questions 3, 4 and 8 in Physics, which split 2 and 1 over two types.
    EXPECT_EQ(rows, (QStringList { QStringLiteral("MULTIPLE CORRECT|1"), QStringLiteral("SINGLE CORRECT|2") }));
}

TEST_F(SummaryWindow, DateRangeCountsTheWholeToDay)
{
    addBank();
    frmQuestionBankSummary* w = open();
    // Unticking All turns the date filter on with both date kinds ticked.
    w->chkAll()->click();
    EXPECT_TRUE(w->chkDatewiseFilter()->isChecked());
    EXPECT_TRUE(w->chkInsertedDate()->isChecked() && w->chkModifiedDate()->isChecked());
    EXPECT_TRUE(w->dtpFromDate()->isEnabled());

    struct Case
    {
        const char* what;
        QDate from, to;
        const char* expected;
    };
    const Case cases[] = {
        { "one day", QDate(2026, 3, 10), QDate(2026, 3, 10), "3" },
        { "two days", QDate(2026, 3, 9), QDate(2026, 3, 10), "4" },
        { "nothing", QDate(2025, 1, 1), QDate(2025, 1, 2), "0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w->dtpFromDate()->setDate(c.from);
        w->dtpToDate()->setDate(c.to);
        EXPECT_EQ(count(w), QLatin1String(c.expected));
    }

    // Modified date only: question 1 changed later counts by its change.
    exec(QStringLiteral("UPDATE CC_Question SET LastUpdateDate = '2026-04-01 10:00:00' WHERE QuestionID = 1"));
    w->dtpFromDate()->setDate(QDate(2026, 4, 1));
    w->dtpToDate()->setDate(QDate(2026, 4, 1));
    w->chkInsertedDate()->setChecked(false);
    // With only the modified date ticked, question 1 counts by its April change even though it was
    // inserted in March.
    EXPECT_EQ(count(w), QStringLiteral("1"));

    w->dtpFromDate()->setDate(QDate(2026, 3, 11));
    w->dtpToDate()->setDate(QDate(2026, 3, 10));
    // The dialog log is cleared so the reversed range is shown to raise exactly one message.
    dialogs->clear();
    w->cmdShowData_Click();
    EXPECT_EQ(dialogs->texts(),
        QStringList { QStringLiteral("'To Date' should be later than or at least equal to 'From Date'") });

    // Ticking All again leaves the dates out.
    w->chkDatewiseFilter()->click();
    EXPECT_TRUE(w->chkAll()->isChecked());
    EXPECT_FALSE(w->chkModifiedDate()->isEnabled());
    EXPECT_EQ(count(w), QStringLiteral("7"));
}

TEST_F(SummaryWindow, ANormalUserCountsOnlyHisSubjects)
{
    addBank();
    signIn(false, QStringLiteral("2"));
    frmQuestionBankSummary* w = open();
    // The signed-in non-administrator sees only the Biology question 6 even before choosing a
    // subject.
    EXPECT_EQ(count(w), QStringLiteral("1")) << "only Biology, with no subject selected";
    selectByText(w->lstBoard(), QStringLiteral("CBSE"));
    selectByText(w->lstClass(), QStringLiteral("Class X"));
    // Physics is outside this user's subjects, so CBSE Class X offers none.
    EXPECT_EQ(w->lstSubject()->ListCount(), 0);
}

TEST_F(SummaryWindow, ExportWithAnEmptyGridSaysSo)
{
    frmQuestionBankSummary* w = open();
    w->Command1_Click();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().kind, dialogs::Kind::Plain);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("No Questions are available to export"));
}

// The four layouts: with and without the user row and the date row.
struct LayoutCase
{
    const char* what;
    bool user;
    bool dates;
    // Row of the column header in the sheet: row 3, one more with the user row and two more with
    // the date row, so 3, 4, 5 or 6.
    int header;
};

class SummaryLayout : public SummaryWindow, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(SummaryLayout, HeaderResultsAndTotal)
{
    const LayoutCase c = GetParam();
    addBank();
    frmQuestionBankSummary* w = open();
    w->Check1(2)->setChecked(true); // subjects
    if (c.user)
        w->CboUserName()->setListIndex(w->CboUserName()->findText(QStringLiteral("Administrator")));
    if (c.dates) {
        w->chkAll()->click();
        w->dtpFromDate()->setDate(QDate(2026, 1, 1));
        w->dtpToDate()->setDate(QDate(2026, 12, 31));
    }
    w->cmdShowData_Click();
    QTemporaryDir dir;
    dialogs->clear();
    const QString path = exportTo(w, dir.path());
    // One dialog is the folder choice and the other reports success.
    ASSERT_EQ(dialogs->count(), 2) << joined().toStdString(); // the folder, the success
    EXPECT_EQ(dialogs->last().text, path + QStringLiteral(" file is generated."));

    platform::XlsxReader book;
    ASSERT_TRUE(book.open(path)) << book.errorString().toStdString();
    platform::XlsxSheet sheet;
    ASSERT_TRUE(book.readSheet(0, sheet)) << book.errorString().toStdString();
    EXPECT_EQ(sheet.text(1, 2), QStringLiteral("Question Bank Summary"));
    EXPECT_TRUE(sheet.isBold(1, 2));
    EXPECT_EQ(sheet.text(2, 1), c.user ? QStringLiteral("User Name :") : QString());
    if (c.user) {
        EXPECT_EQ(sheet.text(2, 2), QStringLiteral("admin"));
    }
    // The date row follows the user row when there is one.
    const int dateRow = c.user ? 4 : 3;
    if (c.dates) {
        EXPECT_EQ(sheet.text(dateRow, 1), QStringLiteral("From Date :"));
        EXPECT_EQ(sheet.text(dateRow, 4), QStringLiteral("To Date :"));
        // With the user row the From date is written as text; without it the cell holds the
        // spreadsheet day serial counted from 1899-12-30.
        if (c.user)
            EXPECT_EQ(sheet.text(dateRow, 2), QStringLiteral("01/Jan/2026"));
        else
            EXPECT_EQ(sheet.text(dateRow, 2), QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 1, 1))));
    }

    const int h = c.header;
    EXPECT_EQ(sheet.text(h, 1), QStringLiteral("Sr. No."));
    EXPECT_EQ(sheet.text(h, 2), QStringLiteral("Subject"));
    EXPECT_EQ(sheet.text(h, 3), QStringLiteral("QuestionCount"));
    EXPECT_TRUE(sheet.isBold(h, 2));

    FlexGrid* g = w->msfgQuestions();
    // Subtracts the header and the trailing empty row, leaving the subject result rows.
    const int results = g->Rows() - 2;
    ASSERT_GE(results, 1);
    double total = 0;
    for (int i = 0; i < results; ++i) {
        // Each result row carries a serial number from 1, then the grid's subject and count.
        EXPECT_EQ(sheet.text(h + 1 + i, 1), QString::number(i + 1));
        EXPECT_EQ(sheet.text(h + 1 + i, 2), g->TextMatrix(i + 1, 0));
        EXPECT_EQ(sheet.text(h + 1 + i, 3), g->TextMatrix(i + 1, 1));
        total += g->TextMatrix(i + 1, 1).toDouble();
    }
    const int totalRow = h + 1 + results;
    EXPECT_EQ(sheet.text(totalRow, 2), QStringLiteral("Total Question Count :"));
    EXPECT_EQ(sheet.text(totalRow, 3).toDouble(), total);
    // The total row sits directly below the results and is the last row in the sheet.
    EXPECT_EQ(sheet.rowCount(), totalRow);
}

INSTANTIATE_TEST_SUITE_P(Summary, SummaryLayout,
    ::testing::Values(LayoutCase { "neither", false, false, 3 }, LayoutCase { "user only", true, false, 4 },
        LayoutCase { "dates only", false, true, 5 }, LayoutCase { "both", true, true, 6 }),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        // Spaces become underscores so the case names are valid test names.
        return QString::fromLatin1(info.param.what).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
    });

TEST_F(SummaryWindow, NoGroupingPutsTheTotalLabelInColumnA)
{
    addBank();
    frmQuestionBankSummary* w = open();
    w->cmdShowData_Click();
    QTemporaryDir dir;
    const QString path = exportTo(w, dir.path());
    platform::XlsxReader book;
    ASSERT_TRUE(book.open(path));
    platform::XlsxSheet sheet;
    ASSERT_TRUE(book.readSheet(0, sheet)) << book.errorString().toStdString();
    // Opening leaves All ticked, so no date row is written and the header sits on row 3.
    EXPECT_EQ(sheet.text(3, 2), QStringLiteral("QuestionCount")) << "no date row right after opening";
    EXPECT_EQ(sheet.text(4, 2), QStringLiteral("7"));
    // Without a grouping column the total label moves to column 1, beside the single count column.
    EXPECT_EQ(sheet.text(5, 1), QStringLiteral("Total Question Count :"));
    EXPECT_EQ(sheet.text(5, 2), QStringLiteral("7"));
}

TEST_F(SummaryWindow, AnExistingFileIsReplacedOnlyWhenFreeAndAgreed)
{
    addBank();
    frmQuestionBankSummary* w = open();
    w->cmdShowData_Click();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QuestionBankSummary.xlsx"));
    auto writeOld = [&] {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    };
    auto content = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    writeOld();

    // No: nothing written.
    dialogs->clear();
    // The answer given here declines the overwrite, so the old bytes must survive.
    dialogs->answer(7);
    exportTo(w, dir.path());
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("File already exists. Do you want to overwrite?"));
    EXPECT_EQ(content(), QByteArray("old"));

    // Held open by another holder: the path is named and nothing written.
    {
        QFile holder(path);
        ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
        dialogs->clear();
        dialogs->answer(6);
        exportTo(w, dir.path());
        // The folder choice, the overwrite question and the in-use message make three dialogs.
        ASSERT_EQ(dialogs->count(), 3) << joined().toStdString();
        EXPECT_EQ(dialogs->last().kind, dialogs::Kind::Plain);
        EXPECT_EQ(dialogs->last().text,
            path + QStringLiteral("  is opened by another process. Pl. close it and then try again."));
    }
    // The file is checked after the holder closes, proving nothing was written while it was held.
    EXPECT_EQ(content(), QByteArray("old"));

    // Yes on a free file: replaced.
    dialogs->clear();
    dialogs->answer(6);
    exportTo(w, dir.path());
    EXPECT_EQ(dialogs->texts().last(), path + QStringLiteral(" file is generated."));
    platform::XlsxReader book;
    // The replaced file now opens as a workbook, so the three "old" bytes are gone.
    EXPECT_TRUE(book.open(path));

    // A cancelled folder choice writes nothing.
    QFile::remove(path);
    dialogs->clear();
    exportTo(w, QString());
    EXPECT_FALSE(QFile::exists(path));
}
