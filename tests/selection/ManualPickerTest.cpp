/*
 * Tests of the manual question picker, run on a seeded test database. The fixture stores questions
 * through addQuestion with their text encrypted. It opens the picker as the builder does for a new
 * test, then drives it through helpers that tick a chapter or type, or click a grid cell, as a
 * user would. Grid 0 holds the questions on offer and grid 1 the chosen ones, with their totals,
 * serials, sections and duration kept alongside. SetUp and TearDown reset the module globals the
 * tests change and unload the forms they open, so one test's picker, host or filters do not carry
 * into the next.
 */
#include "SelectionTestSupport.h"

#include "core/ChildForm.h"
#include "core/Modal.h"
#include "core/Scrambler.h"
#include "questions/Preview.h"
#include "questions/frmQuestionEntry.h"
#include "questions/frmQuestionPreview.h"
#include "selection/SelectionHost.h"
#include "selection/SelectionQueries.h"
#include "selection/frmBrowseQue.h"

#include "platform/ComboList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

using namespace modMainModule;

namespace {

// A host that counts the Generate it is asked for.
class CountingHost : public selection::SelectionHost
{
public:
    // Reports the edit flag as never set, and resetting it has nothing to clear.
    bool selectionEditFlag() const override { return false; }
    void resetSelectionEditFlag() override { }
    // Only counts the call; the round trip through question entry expects exactly one Generate.
    void generateFromSelection() override { ++generated; }
    int generated = 0;
};

} // namespace

// Fixture for the picker: seeds questions and stored tests, opens the picker the way the builder
// does, and works its lists and grids through the helpers below.
class ManualPicker : public SelectionTest
{
protected:
    // The base SetUp runs first; the globals below are then reset, and the picker's forms are
    // registered so Forms::create can make them.
    void SetUp() override
    {
        SelectionTest::SetUp();
        CurrentTestTypeID = 0;
        QuestionEditedFlag = 0;
        AllowedSubjectIds.clear();
        // CloseAsksFirst expects the close prompt's caption to begin with this title's text.
        AppTitle = QStringLiteral("Quizloom");
        ActiveFormTitle = QStringLiteral("Quizloom");
        // Registers the picker's forms after the globals are set, so the picker never sees stale
        // values.
        RegisterPickerForms();
    }

    // The forms are unloaded before the base TearDown, and the globals the tests set are restored:
    // the sectioned test sets CurrentTestTypeID to 6, search narrows AllowedSubjectIds, and the
    // edit round trip sets QuestionEditedFlag.
    void TearDown() override
    {
        frmBrowseQue::unload();
        Forms::unload(QStringLiteral("frmQuestionEntry"));
        // The last test registers a CountingHost that lives on its stack, so the builder's pointer
        // to it is cleared here.
        selection::setBuilderHost(nullptr);
        CurrentTestTypeID = 0;
        QuestionEditedFlag = 0;
        AllowedSubjectIds.clear();
        SelectionTest::TearDown();
    }

    // A question with its text, marks, level, type, group and duration.
    qint64 addQuestion(qint64 id, int chapter, int type, double marks, int level, const QString& text, qint64 group = 0,
        double duration = 0, bool approved = true)
    {
        // TopicID is always 0 and the text is stored through EncryptText with key 1, as the picker
        // reads it back. approved becomes 1 or 0; an unapproved row is never offered or found by
        // search.
        exec("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, Marks, "
             "IsApproved, QuestionText, GroupId, Duration) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?)",
            { id, chapter, type, level, marks, approved ? 1 : 0, EncryptText(text, 1), group, duration });
        // Returns the id it was given, unchanged.
        return id;
    }

    // The picker as the builder opens it for a new test of board 1, class 1 and subject 1.
    frmBrowseQue* openNew()
    {
        // Board and class lists are filled before the id lists are set. FetchFirstTimeRecords runs
        // last, and the first test checks its result: subject 1's chapters are listed and no
        // questions are shown yet.
        frmBrowseQue* p = frmBrowseQue::load();
        p->setFormName(QStringLiteral("Test: Weekly"));
        p->GetBoard();
        p->GetClass();
        p->subjectID = QStringLiteral("1");
        p->BoardIDList = QStringLiteral("1");
        p->ClassIDList = QStringLiteral("1");
        p->SubjectIDList = QStringLiteral("1");
        p->FetchFirstTimeRecords();
        return p;
    }

    // Chooses a chapter (by id) in the chapter list, as a tick by the user.
    static void chooseChapter(frmBrowseQue* p, qint64 chapterId)
    {
        // Walks every row and ticks each one whose item data matches; an unknown id ticks nothing.
        for (int i = 0; i < p->lstChapters()->ListCount(); ++i)
            if (p->lstChapters()->ItemData(i) == chapterId) {
                p->lstChapters()->setListIndex(i);
                p->lstChapters()->setSelected(i, true);
            }
    }

    // Only moves the combo's index; it does not call CboTestType_Click, which a test calls itself
    // when the change must refresh the grids.
    static void chooseType(frmBrowseQue* p, qint64 typeId)
    {
        for (int i = 0; i < p->CboTestType()->ListCount(); ++i)
            if (p->CboTestType()->ItemData(i) == typeId)
                p->CboTestType()->setListIndex(i);
    }

    // The current row and column are set first because the click handler acts on the grid's
    // current cell.
    static void click(frmBrowseQue* p, int grid, int row, int col)
    {
        p->msfgQuestions(grid)->setRow(row);
        p->msfgQuestions(grid)->setCol(col);
        p->msfgQuestions_Click(grid);
    }

    // The ids shown in a grid, in row order.
    static QList<qint64> shown(frmBrowseQue* p, int grid)
    {
        // Row 0 is the header; rows whose column 0 is empty, such as the trailing blank row, are
        // skipped.
        QList<qint64> out;
        for (int r = 1; r < p->msfgQuestions(grid)->Rows(); ++r)
            if (!p->msfgQuestions(grid)->TextMatrix(r, 0).isEmpty())
                out << p->msfgQuestions(grid)->TextMatrix(r, 0).toLongLong();
        return out;
    }

    // A stored test of subject 1, with a matching T_CustomTestSubject row under the same id. The
    // stamp lets the history test order tests from newest to oldest.
    void addTest(qint64 id, const QString& name, int type, double duration, const QString& stamp)
    {
        exec("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, Duration, LastUpdateDate) "
             "VALUES (?, ?, ?, 1, ?, ?)",
            { id, name, type, duration, stamp });
        exec(
            "INSERT INTO T_CustomTestSubject (TcustomSubjectID, CustomTestID, SubjectID) VALUES (?, ?, 1)", { id, id });
    }

    // With no section given, a NULL QVariant is bound, so SectionName is stored as NULL.
    void addTestQuestion(qint64 rowId, qint64 test, qint64 question, const QVariant& section = QVariant())
    {
        exec("INSERT INTO T_CustomTestQues (ID, CustomTestID, QuestionID, SectionName) VALUES (?, ?, ?, ?)",
            { rowId, test, question, section });
    }

    // Looks up message text by section and key, so expectations follow the message table, not
    // copied strings.
    static QString msg(const char* section, const char* key)
    {
        return GetMessageText(QLatin1String(section), QLatin1String(key));
    }
};

// With only courses chosen, the grids stay empty until a type and a chapter are picked.
TEST_F(ManualPicker, ANewTestOpensWithTheCoursesChosenAndNoChapter)
{
    addQuestion(1, 12, 1, 2, 1, QStringLiteral("<P>Heat rises</P>"));
    frmBrowseQue* p = openNew();
    EXPECT_EQ(p->objectName(), QStringLiteral("frmBrowseQue"));
    EXPECT_EQ(p->FormName(), QStringLiteral("Test: Weekly"));
    EXPECT_TRUE(p->lstBoard()->Selected(0));
    ASSERT_EQ(p->lstClass()->ListCount(), 1);
    EXPECT_EQ(p->lstClass()->List(0, 0), QStringLiteral("1) One"));
    EXPECT_EQ(p->lstSubject()->List(0, 0), QStringLiteral("1) Physics"));
    EXPECT_EQ(p->lstChapters()->ListCount(), 2); // Physics' chapters 1 and 12
    EXPECT_EQ(p->lstChapters()->List(1, 0), QStringLiteral("12) Heat"));
    EXPECT_TRUE(shown(p, 0).isEmpty());
    // All three difficulty levels are on by default.
    EXPECT_EQ(SelectedLevelList, QStringLiteral("1,2,3"));
    chooseType(p, 1);
    chooseChapter(p, 12);
    EXPECT_EQ(shown(p, 0), QList<qint64>({ 1 }));
    EXPECT_EQ(p->msfgQuestions(0)->TextMatrix(1, 4), QStringLiteral("Heat rises"));
    // Column 4 shows the question's text without its markup, and column 8 shows level 1 as Low.
    EXPECT_EQ(p->msfgQuestions(0)->TextMatrix(1, 8), QStringLiteral("Low"));
    // Every grid ends with one empty row.
    EXPECT_EQ(p->msfgQuestions(0)->Rows(), 3);
    // Creating the form by name returns the picker that is already loaded, not a new one.
    EXPECT_EQ(Forms::create(QStringLiteral("frmBrowseQue")), p);
}

TEST_F(ManualPicker, ChoosingMovesTheRowNumbersItLastAndTotals)
{
    addQuestion(1, 12, 1, 2, 1, QStringLiteral("<P>One</P>"));
    addQuestion(2, 12, 1, 3, 2, QStringLiteral("<P><IMG src=\"x.png\"></P>"));
    addQuestion(3, 12, 1, 4, 3, QStringLiteral("<P></P>"));
    // Question 4 is unapproved, so only 1, 2 and 3 appear below.
    addQuestion(4, 12, 1, 4, 3, QStringLiteral("<P>Not approved</P>"), 0, 0, false);
    frmBrowseQue* p = openNew();
    chooseType(p, 1);
    p->chkDifficulty(0)->setChecked(true);
    p->chkDifficulty(1)->setChecked(true);
    p->chkDifficulty(2)->setChecked(true);
    // The boxes are set directly, so the click handler is called once to rebuild the level filter.
    p->chkDifficulty_Click(2);
    chooseChapter(p, 12);
    EXPECT_EQ(shown(p, 0), QList<qint64>({ 1, 2, 3 }));
    // A question with only an image shows a placeholder, and one with an empty paragraph shows
    // nothing.
    EXPECT_EQ(p->msfgQuestions(0)->TextMatrix(2, 4), QStringLiteral("Contains image..."));
    EXPECT_EQ(p->msfgQuestions(0)->TextMatrix(3, 4), QString());
    EXPECT_EQ(p->lblTotals(0)->text(), QStringLiteral("Total questions available: 3"));

    // After the first move, question 3 shifts up into row 2, so the same click then takes question
    // 3.
    click(p, 0, 2, frmBrowseQue::ColTick);
    click(p, 0, 2, frmBrowseQue::ColTick); // now question 3
    EXPECT_EQ(shown(p, 0), QList<qint64>({ 1 }));
    EXPECT_EQ(shown(p, 1), QList<qint64>({ 2, 3 }));
    EXPECT_EQ(p->msfgQuestions(1)->TextMatrix(2, frmBrowseQue::ColSerial), QStringLiteral("2"));
    EXPECT_EQ(p->msfgQuestions(1)->TextMatrix(2, frmBrowseQue::ColEdit), QStringLiteral("Edit"));
    EXPECT_EQ(p->msfgQuestions(1)->item(1, frmBrowseQue::ColSelectedTick)->checkState(), Qt::Checked);
    EXPECT_EQ(p->msfgQuestions(0)->item(1, frmBrowseQue::ColTick)->checkState(), Qt::Unchecked);
    EXPECT_EQ(p->lblTotals(0)->text(), QStringLiteral("Total questions available: 1"));
    // Marks add up from the chosen questions: 3 + 4 = 7.
    EXPECT_EQ(p->lblTotals(1)->text(), QStringLiteral("Total selected- \tQuestions: 2  Marks: 7"));
    EXPECT_EQ(p->SelectedQuestionList(), QStringLiteral("2,3"));
    EXPECT_EQ(p->TotalSelectedQuestionCount(), 2);
    EXPECT_DOUBLE_EQ(p->TotalMarks(), 7.0);

    // A click off the tick moves nothing.
    click(p, 0, 1, 4);
    EXPECT_EQ(shown(p, 1), QList<qint64>({ 2, 3 }));
    // Removing puts it back on offer, at the end.
    click(p, 1, 1, frmBrowseQue::ColSelectedTick);
    // Question 2 comes back after question 1, not in its old place, and the serials in grid 1 are
    // renumbered from 1.
    EXPECT_EQ(shown(p, 0), QList<qint64>({ 1, 2 }));
    EXPECT_EQ(shown(p, 1), QList<qint64>({ 3 }));
    EXPECT_EQ(p->msfgQuestions(1)->TextMatrix(1, frmBrowseQue::ColSerial), QStringLiteral("1"));
    // A reload never offers a chosen question.
    p->RefreshAvailableQuestions();
    EXPECT_EQ(shown(p, 0), QList<qint64>({ 1, 2 }));
}

// A chosen question whose type no longer matches the combo is not offered again when it is
// removed.
TEST_F(ManualPicker, RemovingAQuestionOfAnotherTypeLeavesItOutOfBothGrids)
{
    addQuestion(1, 12, 1, 2, 1, QStringLiteral("<P>One</P>"));
    frmBrowseQue* p = openNew();
    chooseType(p, 1);
    chooseChapter(p, 12);
    click(p, 0, 1, frmBrowseQue::ColTick);
    ASSERT_EQ(shown(p, 1), QList<qint64>({ 1 }));
    // Type 4 has no questions here; the click handler refreshes grid 0 for it.
    chooseType(p, 4);
    p->CboTestType_Click();
    click(p, 1, 1, frmBrowseQue::ColSelectedTick);
    EXPECT_TRUE(shown(p, 0).isEmpty());
    EXPECT_TRUE(shown(p, 1).isEmpty());
    EXPECT_EQ(p->TotalSelectedQuestionCount(), 0);
}

// Group 7 has a passage and three members. Question 2 of the group is filtered out by level, so
// adding the group brings only the members still shown.
TEST_F(ManualPicker, AGroupIsAddedWithTheMembersShownOnly)
{
    exec("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText) VALUES (7, ?)",
        { EncryptText(QStringLiteral("<P>Passage</P>"), 1) });
    addQuestion(1, 12, 1, 1, 1, QStringLiteral("<P>First</P>"), 7);
    addQuestion(2, 12, 1, 1, 2, QStringLiteral("<P>Second</P>"), 7); // level 2: filtered out
    addQuestion(3, 12, 1, 1, 1, QStringLiteral("<P>Third</P>"), 7);
    addQuestion(4, 12, 1, 1, 1, QStringLiteral("<P>Alone</P>"));
    frmBrowseQue* p = openNew();
    chooseType(p, 1);
    chooseChapter(p, 12);
    EXPECT_EQ(shown(p, 0), QList<qint64>({ 1, 2, 3, 4 }));
    // Unticking level 2 leaves the level list as 1,3.
    p->chkDifficulty(1)->setChecked(false);
    p->chkDifficulty_Click(1);
    EXPECT_EQ(SelectedLevelList, QStringLiteral("1,3"));
    ASSERT_EQ(shown(p, 0), QList<qint64>({ 1, 3, 4 }));

    // With answer 7 to the group prompt, nothing moves; with 6, the shown members move together.
    dialogs->answer(7);
    click(p, 0, 2, frmBrowseQue::ColTick);
    EXPECT_EQ(
        dialogs->last().text, QStringLiteral("This Question belongs to a group. Do you want add this group in Test?"));
    EXPECT_TRUE(shown(p, 1).isEmpty());

    dialogs->answer(6);
    click(p, 0, 2, frmBrowseQue::ColTick);
    // Question 2 stays out: it is a member but hidden by the level filter. Question 4, not in the
    // group, stays on offer.
    EXPECT_EQ(shown(p, 1), QList<qint64>({ 1, 3 }));
    EXPECT_EQ(shown(p, 0), QList<qint64>({ 4 }));

    dialogs->answer(6);
    click(p, 1, 2, frmBrowseQue::ColSelectedTick);
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("This Question belongs to a group. Do you want to remove this group From Test?"));
    EXPECT_TRUE(shown(p, 1).isEmpty());
    // Removing one member removes the whole group, and its members go back after question 4.
    EXPECT_EQ(shown(p, 0), QList<qint64>({ 4, 1, 3 }));
}

// Search by id: it needs an id other than 0, honours the user's subject list, skips unapproved
// questions, and points to a chosen question instead of offering it again.
TEST_F(ManualPicker, SearchFindsOnlyApprovedQuestionsOfTheUsersSubjects)
{
    addQuestion(1, 12, 1, 2, 1, QStringLiteral("<P>Physics</P>"));
    addQuestion(2, 12, 1, 2, 1, QStringLiteral("<P>Unapproved</P>"), 0, 0, false);
    addQuestion(3, 15, 1, 2, 1, QStringLiteral("<P>Chemistry</P>"));
    frmBrowseQue* p = openNew();

    // Both an empty box and 0 give the same single prompt.
    for (const char* empty : { "", "0" }) {
        dialogs->clear();
        p->txtQueID()->setText(QLatin1String(empty));
        p->cmdSearch_Click();
        ASSERT_EQ(dialogs->count(), 1) << empty;
        EXPECT_EQ(dialogs->last().text, QStringLiteral("Please enter Question ID"));
    }

    // Restricted to subject 1, question 3 is not found, since chapter 15 is not among subject 1's
    // chapters. Question 2 is unapproved, and 99 does not exist.
    AllowedSubjectIds = QStringLiteral("1");
    struct Case
    {
        const char* id;
        bool found;
    };
    for (const Case& c : { Case { "1", true }, Case { "2", false }, Case { "3", false }, Case { "99", false } }) {
        p->txtQueID()->setText(QLatin1String(c.id));
        p->cmdSearch_Click();
        EXPECT_EQ(shown(p, 0), c.found ? QList<qint64>({ QString::fromLatin1(c.id).toLongLong() }) : QList<qint64>())
            << c.id;
    }
    // An administrator sees every subject.
    AllowedSubjectIds.clear();
    p->txtQueID()->setText(QStringLiteral("3"));
    p->cmdSearch_Click();
    EXPECT_EQ(shown(p, 0), QList<qint64>({ 3 }));
    // A chosen question is found in the selected grid, not offered again.
    click(p, 0, 1, frmBrowseQue::ColTick);
    p->cmdSearch_Click();
    EXPECT_TRUE(shown(p, 0).isEmpty());
    // Searching a chosen id moves grid 1's current cell to that question's row, on its text
    // column.
    EXPECT_EQ(p->msfgQuestions(1)->Row(), 1);
    EXPECT_EQ(p->msfgQuestions(1)->Col(), frmBrowseQue::ColText);
}

// Seven tests, each using question 1, are stamped with month and day taken from t, so a higher t
// is newer. The history names only the five newest, newest first, each with its date as
// day/month/year.
TEST_F(ManualPicker, HistoryNamesTheFiveNewestTestsAndBlinks)
{
    addQuestion(1, 12, 1, 2, 1, QStringLiteral("<P>Used</P>"));
    addQuestion(2, 12, 1, 2, 1, QStringLiteral("<P>Fresh</P>"));
    for (int t = 1; t <= 7; ++t) {
        addTest(t, QStringLiteral("T%1").arg(t), 7, 30, QStringLiteral("2026-0%1-1%1 10:00:00").arg(t));
        addTestQuestion(t, t, 1);
    }
    frmBrowseQue* p = openNew();
    EXPECT_EQ(p->QueHistory(1),
        QStringLiteral("T7(17/07/2026), T6(16/06/2026), T5(15/05/2026), T4(14/04/2026), T3(13/03/2026)"));
    EXPECT_EQ(p->QueHistory(2), QString());

    chooseType(p, 1);
    chooseChapter(p, 12);
    click(p, 0, 1, frmBrowseQue::ColTick);
    // Choosing a used question shows its history and starts the label's blink timer.
    EXPECT_EQ(p->lblMsg()->text(), p->QueHistory(1));
    EXPECT_TRUE(p->TimerLblColour()->isActive());
    const QColor before = p->lblMsg()->palette().color(QPalette::Window);
    // Each tick switches the label's background, so two ticks bring back the first colour.
    p->TimerLblColour_Timer();
    EXPECT_NE(p->lblMsg()->palette().color(QPalette::Window), before);
    p->TimerLblColour_Timer();
    EXPECT_EQ(p->lblMsg()->palette().color(QPalette::Window), before);

    // Question 2 moved into row 1 after question 1 left; as it was never used, the message clears
    // and the timer stops.
    click(p, 0, 1, frmBrowseQue::ColTick); // question 2, never used
    EXPECT_TRUE(p->lblMsg()->text().isEmpty());
    EXPECT_FALSE(p->TimerLblColour()->isActive());
}

// Typed minutes of 90 split into 1 hour and 30 minutes. With the box ticked, the duration is taken
// from the chosen questions' own durations and the hours box is disabled.
TEST_F(ManualPicker, TheDurationComesFromTheQuestionsWhenAsked)
{
    addQuestion(1, 12, 1, 2, 1, QStringLiteral("<P>A</P>"), 0, 40);
    addQuestion(2, 12, 1, 2, 1, QStringLiteral("<P>B</P>"), 0, 30);
    frmBrowseQue* p = openNew();
    chooseType(p, 1);
    chooseChapter(p, 12);
    // Typed minutes carry into hours.
    p->txtDuration(1)->setText(QStringLiteral("90"));
    EXPECT_EQ(p->txtDuration(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(p->txtDuration(1)->text(), QStringLiteral("30"));
    EXPECT_EQ(p->TestDuration(), 90);
    // A move keeps a typed duration.
    click(p, 0, 1, frmBrowseQue::ColTick);
    EXPECT_EQ(p->TestDuration(), 90);

    // With the box ticked, the duration becomes that of the one chosen question: 40.
    p->ChkSetTimeDuration()->setChecked(true);
    p->ChkSetTimeDuration_Click();
    EXPECT_FALSE(p->txtDuration(0)->isEnabled());
    EXPECT_EQ(p->txtDuration(1)->text(), QStringLiteral("40"));
    // Adding question 2 makes 40 + 30 = 70 minutes, shown as 1 and 10.
    click(p, 0, 1, frmBrowseQue::ColTick);
    EXPECT_EQ(p->txtDuration(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(p->txtDuration(1)->text(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(TestDurationTotal, 70.0);
    // Removing both questions brings the total back to 0.
    click(p, 1, 1, frmBrowseQue::ColSelectedTick);
    click(p, 1, 1, frmBrowseQue::ColSelectedTick);
    EXPECT_EQ(p->txtDuration(1)->text(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(TestDurationTotal, 0.0);
}

// Each case stores a test with the given duration and questions 3 then 1. 45 shows no hours and 45
// minutes, 90 shows 1 and 30, and 0 shows no hours and 0.
TEST_F(ManualPicker, AStoredTestLoadsInItsOrderWithItsDuration)
{
    addQuestion(1, 12, 1, 2, 1, QStringLiteral("<P>A</P>"));
    addQuestion(2, 12, 1, 3, 1, QStringLiteral("<P>B</P>"));
    addQuestion(3, 15, 4, 1, 3, QStringLiteral("<P>C</P>"));
    struct Case
    {
        double duration;
        const char *hours, *minutes;
    };
    int test = 0;
    for (const Case& c : { Case { 45, "", "45" }, Case { 90, "1", "30" }, Case { 0, "", "0" } }) {
        ++test;
        addTest(test, QStringLiteral("Stored %1").arg(test), 7, c.duration, QStringLiteral("2026-01-01 10:00:00"));
        // Row ids set the stored order: question 3 gets the lower id, so it loads first.
        addTestQuestion(test * 10 + 1, test, 3);
        addTestQuestion(test * 10 + 2, test, 1);
        frmBrowseQue* p = frmBrowseQue::load();
        p->setEditTestID(test);
        EXPECT_EQ(p->txtDuration(0)->text(), QLatin1String(c.hours)) << c.duration;
        EXPECT_EQ(p->txtDuration(1)->text(), QLatin1String(c.minutes)) << c.duration;
        EXPECT_EQ(shown(p, 1), QList<qint64>({ 3, 1 }));
        EXPECT_EQ(p->SelectedQuestionList(), QStringLiteral("3,1"));
        // Column 8 shows the question type's name, here that of type 4.
        EXPECT_EQ(p->msfgQuestions(1)->TextMatrix(1, 8), selection::QuestionTypeName(4));
        EXPECT_FALSE(p->msfgQuestions(1)->TextMatrix(1, 8).isEmpty());
        // Marks of the loaded questions: 1 + 2 = 3.
        EXPECT_EQ(p->lblTotals(1)->text(), QStringLiteral("Total selected- \tQuestions: 2  Marks: 3"));
        frmBrowseQue::unload();
    }
    // A test without questions loads an empty grid.
    addTest(9, QStringLiteral("Empty"), 7, 30, QStringLiteral("2026-01-01 10:00:00"));
    frmBrowseQue* p = frmBrowseQue::load();
    p->setEditTestID(9);
    EXPECT_TRUE(shown(p, 1).isEmpty());
    // A test with no questions leaves only the header and the trailing blank row.
    EXPECT_EQ(p->msfgQuestions(1)->Rows(), 2);
}

// For test type 6, grid 1 has a section column. A stored NULL section shows as 1, and the section
// list stays paired with the question list.
TEST_F(ManualPicker, ASectionedTestShowsItsStoredSectionsAndRefusesOthers)
{
    addQuestion(1, 12, 1, 2, 1, QStringLiteral("<P>A</P>"));
    addQuestion(2, 12, 1, 3, 1, QStringLiteral("<P>B</P>"));
    addQuestion(3, 12, 1, 1, 1, QStringLiteral("<P>C</P>"));
    addQuestion(4, 12, 1, 1, 1, QStringLiteral("<P>D</P>"));
    addTest(1, QStringLiteral("Typewise"), 6, 30, QStringLiteral("2026-01-01 10:00:00"));
    addTestQuestion(1, 1, 2, QStringLiteral("3"));
    addTestQuestion(2, 1, 1, QVariant());
    addTestQuestion(3, 1, 3, QStringLiteral("2"));
    CurrentTestTypeID = 6;
    frmBrowseQue* p = frmBrowseQue::load();
    p->setEditTestID(1);
    ASSERT_EQ(p->msfgQuestions(1)->Cols(), 12);
    EXPECT_EQ(shown(p, 1), QList<qint64>({ 2, 1, 3 }));
    QStringList sections;
    for (int r = 1; r <= 3; ++r)
        sections << p->msfgQuestions(1)->TextMatrix(r, frmBrowseQue::ColSection);
    // Question 1 was stored with a NULL section and shows as 1.
    EXPECT_EQ(sections, QStringList({ "3", "1", "2" }));
    EXPECT_EQ(p->SelectedSectionList(), QStringLiteral("3,1,2"));

    // The section combo offers 1 to 5 and takes nothing else.
    p->msfgQuestions(1)->setRow(2);
    p->msfgQuestions(1)->setCol(frmBrowseQue::ColSection);
    p->msfgQuestions_Click(1);
    ASSERT_TRUE(p->cbosection()->isVisibleTo(p));
    EXPECT_EQ(p->cbosection()->count(), 5);
    // 0 is outside 1 to 5, so the user is told and the cell goes back to 1.
    p->cbosection()->setCurrentText(QStringLiteral("0"));
    p->cbosection_LostFocus();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Please choose a section from 1 to 5.")));
    EXPECT_EQ(p->msfgQuestions(1)->TextMatrix(2, frmBrowseQue::ColSection), QStringLiteral("1"));
    p->msfgQuestions(1)->setRow(2);
    p->msfgQuestions(1)->setCol(frmBrowseQue::ColSection);
    p->msfgQuestions_Click(1);
    p->cbosection()->setCurrentText(QStringLiteral("4"));
    p->cbosection_LostFocus();
    EXPECT_EQ(p->SelectedSectionList(), QStringLiteral("3,4,2"));

    // A newly chosen question gets section 1, and the lists stay paired.
    p->GetBoard();
    p->GetClass();
    p->SetListItems(1);
    chooseType(p, 1);
    chooseChapter(p, 12);
    // Only question 4 is not already in the test.
    ASSERT_EQ(shown(p, 0), QList<qint64>({ 4 }));
    click(p, 0, 1, frmBrowseQue::ColTick);
    EXPECT_EQ(p->SelectedQuestionList(), QStringLiteral("2,1,3,4"));
    // The new question is added at the end with section 1, so both lists grow together.
    EXPECT_EQ(p->SelectedSectionList(), QStringLiteral("3,4,2,1"));
}

// Generate checks, in order: at least one question, a duration, then a confirmation. Only an
// answer of 6 accepts the dialog.
TEST_F(ManualPicker, GenerateTestChecksAndAsks)
{
    addQuestion(1, 12, 1, 2, 1, QStringLiteral("<P>A</P>"));
    frmBrowseQue* p = openNew();
    chooseType(p, 1);
    chooseChapter(p, 12);

    p->lblGenerateTest_Click();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, msg("frmQuizloom", "no_questions"));

    click(p, 0, 1, frmBrowseQue::ColTick);
    dialogs->clear();
    p->lblGenerateTest_Click();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, msg("frmQuizloom", "set_duration"));

    p->txtDuration(1)->setText(QStringLiteral("30"));
    p->chkpreserveorder()->setChecked(true);
    // The global is set to false first, to show the checkbox is copied into it before the
    // confirmation, even when the answer then declines.
    PreserveSelectionOrder = false;
    dialogs->clear();
    dialogs->answer(7);
    p->lblGenerateTest_Click();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, msg("frmQuizloom", "confirm_generation"));
    EXPECT_TRUE(PreserveSelectionOrder);
    EXPECT_NE(p->result(), QDialog::Accepted);
    EXPECT_EQ(p->SelectedQuestionList(), QStringLiteral("1"));
    EXPECT_EQ(p->TestDuration(), 30);

    dialogs->answer(6);
    p->lblGenerateTest_Click();
    EXPECT_EQ(p->result(), QDialog::Accepted);
    EXPECT_FALSE(p->Cancelled);
    // On acceptance, the chosen chapter and subject are left on the picker for the caller.
    EXPECT_EQ(p->ChapterIDList, QStringLiteral("12"));
    EXPECT_EQ(p->subjectID, QStringLiteral("1"));

    // With the box ticked an empty duration passes.
    frmBrowseQue::unload();
    p = openNew();
    chooseType(p, 1);
    chooseChapter(p, 12);
    click(p, 0, 1, frmBrowseQue::ColTick);
    p->ChkSetTimeDuration()->setChecked(true);
    p->ChkSetTimeDuration_Click();
    dialogs->clear();
    dialogs->answer(6);
    p->lblGenerateTest_Click();
    EXPECT_EQ(dialogs->last().text, msg("frmQuizloom", "confirm_generation"));
    EXPECT_EQ(p->result(), QDialog::Accepted);
}

// Closing asks first; answer 7 keeps the picker open, and 6 marks it cancelled and rejects it.
TEST_F(ManualPicker, CloseAsksFirst)
{
    frmBrowseQue* p = openNew();
    dialogs->answer(7);
    p->imgClose_Click();
    EXPECT_EQ(dialogs->last().text, msg("Common", "close_confirm") + QStringLiteral(" Question selection form?"));
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Quizloom: Select your questions"));
    EXPECT_FALSE(p->Cancelled);
    dialogs->answer(6);
    p->imgClose_Click();
    EXPECT_TRUE(p->Cancelled);
    EXPECT_EQ(p->result(), QDialog::Rejected);
}

// The preview of a grouped question puts the group's passage before the question and includes its
// answers.
TEST_F(ManualPicker, PreviewShowsThePassageFirst)
{
    exec("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText) VALUES (7, ?)",
        { EncryptText(QStringLiteral("<HTML><BODY><P>The passage</P></BODY></HTML>"), 1) });
    addQuestion(1, 12, 1, 1, 1, QStringLiteral("<HTML><BODY><P>The question</P></BODY></HTML>"), 7);
    exec("INSERT INTO CC_Answer (AnswerID, QuestionID, AnswerText) VALUES (1, 1, ?), (2, 1, ?)",
        { EncryptText(QStringLiteral("Yes"), 1), EncryptText(QStringLiteral("No"), 1) });
    frmBrowseQue* p = openNew();
    chooseType(p, 1);
    chooseChapter(p, 12);
    QString page;
    // The driver grabs the rendered page when the preview opens, and is cleared right after, so
    // later previews run as usual.
    frmQuestionPreview::setTestDriver([&](frmQuestionPreview& w) { page = w.page(); });
    p->msfgQuestions(0)->setRow(1);
    p->msfgQuestions_DblClick(0);
    frmQuestionPreview::setTestDriver(nullptr);
    const qsizetype passage = page.indexOf(QStringLiteral("The passage"));
    const qsizetype question = page.indexOf(QStringLiteral("The question"));
    ASSERT_GE(passage, 0);
    EXPECT_GT(question, passage);
    EXPECT_TRUE(page.contains(QStringLiteral("No")));
    // The preview's recordset flag is left cleared once the preview is done.
    EXPECT_FALSE(PreviewRecordset);
}

// Editing a chosen question leaves the picker, opens question entry on it, and after a save comes
// back to the picker.
TEST_F(ManualPicker, AQuestionGoesToQuestionEntryAndComesBack)
{
    CountingHost host;
    selection::setBuilderHost(&host);
    Forms::registerFactory(QStringLiteral("frmQuestionEntry"), [] { return new frmQuestionEntry(); });
    addQuestion(1, 12, 1, 2, 1, QStringLiteral("<P>Edit me</P>"));
    exec("INSERT INTO CC_Answer (AnswerID, QuestionID, AnswerText, IsCorrect) VALUES (1, 1, ?, 1), (2, 1, ?, 0)",
        { EncryptText(QStringLiteral("Yes"), 1), EncryptText(QStringLiteral("No"), 1) });
    CurrentUserIsAdmin = 1;
    CurrentUserId = QStringLiteral("admin");
    frmBrowseQue* p = openNew();
    chooseType(p, 1);
    chooseChapter(p, 12);
    click(p, 0, 1, frmBrowseQue::ColTick);
    p->txtDuration(1)->setText(QStringLiteral("20"));

    bool pickerCameBack = false;
    // When the picker is shown modally again, this answers 6 and generates; any other modal dialog
    // is rejected.
    core::setModalDriver([&](QDialog& d) {
        if (d.objectName() == QStringLiteral("frmBrowseQue")) {
            pickerCameBack = true;
            dialogs->answer(6);
            static_cast<frmBrowseQue&>(d).lblGenerateTest_Click();
        } else {
            d.reject();
        }
    });
    // The Edit click closes the picker as rejected but not cancelled, and opens question entry in
    // edit mode with its course controls and search disabled.
    click(p, 1, 1, frmBrowseQue::ColEdit);
    EXPECT_EQ(QuestionEditedFlag, 1);
    EXPECT_EQ(p->result(), QDialog::Rejected);
    EXPECT_FALSE(p->Cancelled);
    auto* entry = qobject_cast<frmQuestionEntry*>(Forms::find(QStringLiteral("frmQuestionEntry")));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->txtQueID()->text(), QStringLiteral("1"));
    EXPECT_FALSE(entry->cboBoard()->isEnabled());
    EXPECT_FALSE(entry->cboChapter()->isEnabled());
    EXPECT_FALSE(entry->findChild<QWidget*>(QStringLiteral("cmdSearch"))->isEnabled());
    EXPECT_EQ(entry->mode(), action::MODE_EDIT);

    // Saving there shows the picker again, whose Generate Test has the builder write the test.
    entry->ExecuteAction(action::INT_SAVE, -1);
    // The modal driver is cleared before the checks, so it cannot act on dialogs in later tests.
    core::clearModalDriver();
    EXPECT_TRUE(pickerCameBack);
    EXPECT_EQ(host.generated, 1);
    EXPECT_EQ(QuestionEditedFlag, 0);
    QApplication::processEvents();
    // Posted deletions are run before checking that the picker is no longer loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBrowseQue::loaded(), nullptr);
}
