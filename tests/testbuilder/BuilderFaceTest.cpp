// The builder's entry face: the choice panel (type, count or marks, levels, exclusions, duration,
// name keys), the mark and level panel, and a stored test opened again with its courses, summary and
// chapter-wise distribution.

#include "BuilderTestSupport.h"

#include "core/ChildForm.h"
#include "core/QuestionAvailability.h"
#include "core/Texts.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "testbuilder/BuilderQueries.h"
#include "testbuilder/frmQuizloom.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace modMainModule;

namespace {

// Approved questions of chapter 1 (Motion, topics 1 and 2) and 2 (Heat): id, chapter, topic, type,
// level, marks, approved. 261, 262, 251, 252 and 231 are also questions of stored tests.
struct SeedQuestion
{
    // Exercises the builder's entry face against twelve seeded questions. It covers the
    // availability counts and the checks on their id lists, leading-number parsing of list
    // entries, the level boxes and the duration split, the mark-wise and level-wise panel rows,
    // exclusion of recent tests' questions, keys refused in the test name, and a stored test
    // opened again with its summary and chapter-wise distribution. SetUp adds kQuestions to
    // CC_Question on top of BuilderTest's data and clears SelectedLevelList and
    // ExcludedQuestionIDList, the globals through which the face's choices reach the count
    // queries. storeTest writes a test as header, subject rows and question rows, and openStored
    // finds it on the list's first page and opens it with Edit.
    int id, chapter, topic, type, level;
    // A double because 1005 carries half a mark.
    double marks;
    // 1 for approved; 1006 (5 marks) is the only unapproved seed, so it counts in no availability,
    // yet its mark still appears in the mark lists.
    int approved;
};
// Chapter 1 holds ten approved questions worth 21.5 marks (1+1+2+2+3+4×3+0.5); chapter 2 holds
// only 1010, worth two marks at level 2.
const SeedQuestion kQuestions[] = { { 261, 1, 1, 1, 1, 1, 1 }, { 262, 1, 1, 2, 2, 1, 1 }, { 251, 1, 2, 3, 1, 2, 1 },
    { 252, 1, 0, 4, 3, 2, 1 }, { 231, 1, 0, 11, 1, 3, 1 }, { 1001, 1, 2, 5, 2, 3, 1 }, { 1002, 1, 2, 5, 2, 3, 1 },
    { 1003, 1, 2, 5, 2, 3, 1 }, { 1004, 1, 2, 5, 2, 3, 1 }, { 1005, 1, 0, 1, 1, 0.5, 1 }, { 1006, 1, 0, 1, 1, 5, 0 },
    { 1010, 2, 3, 1, 2, 2, 1 } };

class BuilderFace : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        for (const SeedQuestion& q : kQuestions)
            exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                                "QuestionLevelID, Marks, IsApproved) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                { q.id, q.chapter, q.topic, q.type, q.level, q.marks, q.approved });
        // Cleared so that an earlier test's levels or exclusions cannot narrow these counts.
        SelectedLevelList.clear();
        ExcludedQuestionIDList.clear();
    }

    // A test stored as the generation pipeline stores one: header, subject rows, question rows in order.
    void storeTest(int id, const QString& name, int testTypeId, const QList<int>& subjects, const QList<int>& questions,
        const QString& details, double totalMarks = 10, double totalSolve = 10, double duration = 60)
    {
        // subjects must not be empty, since its first entry becomes the header's SubjectID.
        exec(
            QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, TotalMarks, "
                           "TotalSolve, Duration, TestDetails, LastUpdateDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { id, name, testTypeId, subjects.first(), totalMarks, totalSolve, duration, details,
                QStringLiteral("2026-05-01 10:00:00") });
        // Each subject row takes an id one past the current maximum and a minute equal to the test
        // id modulo 60, so among ids below 60 a higher id gives a newer row; test 26 gets minute
        // 26.
        for (int s : subjects)
            exec(QStringLiteral("INSERT INTO T_CustomTestSubject (TcustomSubjectID, CustomTestID, SubjectID, "
                                "LastUpdateDate) VALUES ((SELECT MAX(TcustomSubjectID) + 1 FROM T_CustomTestSubject), "
                                "?, ?, ?)"),
                { id, s, QStringLiteral("2026-05-01 00:%1:00").arg(id % 60, 2, 10, QLatin1Char('0')) });
        // Question rows are written in the given order, with fixed duration, correctness and sync
        // state.
        for (int q : questions)
            exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID, Duration, IsCorrect, "
                                "DataSyncState) VALUES (?, ?, 1, 0, 1)"),
                { id, q });
    }

    // Picks the first entry whose column 0 equals the text; a missing entry is a non-fatal failure
    // and leaves the selection as it was.
    static void choose(TwoColumnCombo* list, const QString& text)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i, 0) == text) {
                list->setListIndex(i);
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }

    // Opens stored test `id` from the list as Edit does.
    void openStored(frmQuizloom* w, qint64 id)
    {
        // The list is shown first so that the grid holds the first page; row 0 holds the headings.
        w->ExecuteAction(action::INT_LIST, -1);
        for (int r = 1; r < w->grid()->Rows(); ++r)
            if (w->grid()->TextMatrix(r, 0).toLongLong() == id) {
                w->grid()->setRow(r);
                w->grid()->setRowSel(r);
                w->ExecuteAction(action::INT_EDIT, -1);
                return;
            }
        // FAIL returns from this helper only; the calling test goes on with whatever face is open.
        FAIL() << "test " << id << " is not on the first page";
    }

    static QString available(frmQuizloom* w) { return w->lblAvailableMarks()->text(); }
};

TEST_F(BuilderFace, AvailabilityCountsFollowTheTestTypeTopicsAndLevels)
{
    struct Case
    {
        const char* chapters;
        const char* topics;
        int testTypeKey;
        const char* levels;
        double count;
        double marks;
    };
    // Unit tests read the topics, final tests ignore them; objective tests count types 1, 2, 4, 11 only.
    const Case cases[] = { { "1", "", 1, "", 10, 21.5 }, { "1", "1", 1, "", 2, 2 }, { "1", "1", 2, "", 10, 21.5 },
        { "1", "", 3, "", 5, 7.5 }, { "1", "", 1, "1", 4, 6.5 }, { "1,2", "", 1, "2,3", 7, 17 },
        { "", "", 1, "", 0, 0 } };
    // Worked from the seeds: topic 1 gives 261 and 262 (2 questions, 2 marks); the objective key
    // keeps 261, 262, 252, 231 and 1005 (5, 7.5); level 1 keeps 261, 251, 231 and 1005 (4, 6.5);
    // levels 2 and 3 over both chapters keep 262, 252, 1001 to 1004 and 1010 (7, 17).
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chapters) + "/" + c.topics + "/" + std::to_string(c.testTypeKey) + "/" + c.levels);
        EXPECT_EQ(GetQuestionsCount(QLatin1String(c.chapters), QLatin1String(c.topics), c.testTypeKey,
                      QLatin1String(c.levels), QString()),
            c.count);
        EXPECT_EQ(GetQuestionsMarksTotal(QLatin1String(c.chapters), QLatin1String(c.topics), c.testTypeKey,
                      QLatin1String(c.levels), QString()),
            c.marks);
    }
    // Excluding 261 and 262 leaves 8 of chapter 1's ten.
    EXPECT_EQ(GetQuestionsCount(QStringLiteral("1"), QString(), 1, QString(), QStringLiteral("261,262")), 8);
    // Lists that are not ids never reach the statement.
    EXPECT_THROW(GetQuestionsCount(QStringLiteral("1) OR (1=1"), QString(), 1, QString(), QString()), std::exception);
    EXPECT_THROW(
        GetQuestionsCount(QStringLiteral("1"), QString(), 1, QStringLiteral("1 OR 1=1"), QString()), std::exception);
    EXPECT_THROW(GetQuestionsCount(QStringLiteral("1"), QString(), 1, QString(), QStringLiteral("2; DROP TABLE x")),
        std::exception);
}

TEST_F(BuilderFace, ListValuesReadTheLeadingNumbers)
{
    // The number is read from the front of the text with inner spaces skipped (" 1 2) x" gives 12)
    // and with its sign and decimal point kept; text without a leading number, and the empty
    // string, give 0.
    const std::pair<const char*, double> numbers[] = { { "3) Motion", 3 }, { " 1 2) x", 12 }, { "2.5) Half", 2.5 },
        { "-4 left", -4 }, { "Motion", 0 }, { "7.", 7 }, { "", 0 } };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(modUtility::LeadingNumber(QLatin1String(text)), value) << text;

    TwoColumnList list;
    list.AddItem(QStringLiteral("3) Motion"), 1);
    list.AddItem(QStringLiteral("4) Light"), 2);
    list.AddItem(QStringLiteral("5) Heat"), 3);
    // The item data 1 to 3 differ from the leading numbers, so the values returned come from the
    // text.
    list.setSelected(0, true);
    list.setSelected(2, true);
    // Selected entries only, each followed by a comma, with spaces between; the call leaves
    // ListIndex on the last selected entry.
    EXPECT_EQ(modUtility::GetListValues(&list, false), QStringLiteral("3, 5,"));
    EXPECT_EQ(list.ListIndex(), 2);
    // With true, every entry is taken, selected or not.
    EXPECT_EQ(modUtility::GetListValues(&list, true), QStringLiteral("3, 4, 5,"));
}

TEST_F(BuilderFace, LevelsNeverAllUntickedAndDurationCarriesTheMinutes)
{
    frmQuizloom* w = addingOnMotion();
    // Three clicks end with only the first level ticked, so the face never leaves all three levels
    // unticked.
    for (int i = 0; i < 3; ++i)
        w->chkDifficulty(i)->click();
    EXPECT_TRUE(w->chkDifficulty(0)->isChecked());
    EXPECT_FALSE(w->chkDifficulty(1)->isChecked());
    EXPECT_FALSE(w->chkDifficulty(2)->isChecked());
    EXPECT_EQ(SelectedLevelList, QStringLiteral("1"));
    // Availability follows the levels: the L1 questions of Motion.
    EXPECT_EQ(available(w), QStringLiteral("Total no. of Questions Available :- 4"));
    w->chkDifficulty(2)->click();
    EXPECT_EQ(SelectedLevelList, QStringLiteral("1,3"));
    EXPECT_EQ(available(w), QStringLiteral("Total no. of Questions Available :- 5"));

    // Minutes over 59 are carried into the hours: 135 becomes 2 hours and 15 minutes.
    w->txtDuration(1)->setText(QStringLiteral("135"));
    EXPECT_EQ(w->txtDuration(0)->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtDuration(1)->text(), QStringLiteral("15"));

    // The first click empties the hours and disables the minutes; the second refills them with 1
    // and 00 and enables them again.
    w->ChkSetTimeDuration()->click();
    EXPECT_TRUE(w->txtDuration(0)->text().isEmpty());
    EXPECT_FALSE(w->txtDuration(1)->isEnabled());
    w->ChkSetTimeDuration()->click();
    EXPECT_EQ(w->txtDuration(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtDuration(1)->text(), QStringLiteral("00"));
    EXPECT_TRUE(w->txtDuration(0)->isEnabled());
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(BuilderFace, TypesAndTheCountOrMarksOptionSetTheAvailability)
{
    frmQuizloom* w = addingOnMotion();
    EXPECT_EQ(w->CboTestType()->ListIndex(), 0); // a new test starts as a unit test
    EXPECT_EQ(available(w), QStringLiteral("Total no. of Questions Available :- 10"));
    // optQMD(0) switches the face to marks: availability reads 21.5 marks, the marks box shows,
    // and the question box is reset to 0.
    w->optQMD(0)->click();
    EXPECT_EQ(available(w), QStringLiteral("Total no. of Marks Available :- 21.5"));
    EXPECT_TRUE(w->txtTotalMarks()->isVisibleTo(w));
    EXPECT_FALSE(w->txtTotalQuestions()->isVisibleTo(w));
    EXPECT_EQ(w->txtTotalQuestions()->text(), QStringLiteral("0"));
    w->optQMD(1)->click();

    w->CboTestType()->setListIndex(2); // objective: types 1, 2, 4 and 11 only
    EXPECT_EQ(available(w), QStringLiteral("Total no. of Questions Available :- 5"));

    w->CboTestType()->setListIndex(1); // final: every chapter, the lists locked
    EXPECT_EQ(w->lstChapters()->selectedItems().size(), 2);
    EXPECT_FALSE(w->lstChapters()->isEnabled());
    EXPECT_TRUE(w->chkSelectAllChapters()->isChecked());
    // Motion's ten questions plus 1010 of Heat.
    EXPECT_EQ(available(w), QStringLiteral("Total no. of Questions Available :- 11"));

    w->CboTestType()->setListIndex(0); // leaving the final test frees the chapters again
    EXPECT_TRUE(w->lstChapters()->isEnabled());
    EXPECT_TRUE(w->lstChapters()->selectedItems().isEmpty());
    // With no chapter selected, both the count and the marks read 0.
    EXPECT_EQ(available(w), QStringLiteral("Total no. of Questions Available :- 0"));
    w->optQMD(0)->click();
    EXPECT_EQ(available(w), QStringLiteral("Total no. of Marks Available :- 0"));
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(BuilderFace, ExcludingTheLastTestsTakesTheNewestSubjectRows)
{
    // Test 26 holds both subjects, so two of the three newest subject rows are its own.
    storeTest(26, QStringLiteral("Both"), 2, { 1, 2 }, { 261, 262 }, QStringLiteral("Test Type: 1) Unit Test"));
    frmQuizloom* w = open();
    w->ExecuteAction(action::INT_ADD, -1);
    tick(w->lstBoard(), 0);
    tick(w->lstClass(), 0);
    tick(w->lstClass(), 1);
    tick(w->lstSubject(), 0);
    tick(w->lstSubject(), 1);
    tick(w->lstChapters(), 0);
    dialogs->clear();

    // The three newest subject rows: two belong to test 26 (261, 262) and the third to a test
    // holding 251 and 252, which leaves 10 − 4 = 6 Motion questions.
    w->txtNumberOfTests()->setText(QStringLiteral("3"));
    w->ChkExcludeQuestions()->click();
    EXPECT_EQ(ExcludedQuestionIDList, QStringLiteral("251,252,261,262"));
    EXPECT_EQ(available(w), QStringLiteral("Total no. of Questions Available :- 6"));

    // "All previous tests" unticks the other box and puts the count back to 5.
    w->chkExcludeALLQuestions()->click();
    EXPECT_FALSE(w->ChkExcludeQuestions()->isChecked());
    EXPECT_EQ(w->txtNumberOfTests()->text(), QStringLiteral("5"));
    // 231 belongs to a stored test that the three newest subject rows did not reach.
    EXPECT_TRUE(ExcludedQuestionIDList.split(',').contains(QStringLiteral("231")));

    // The availability after a type change leaves the excluded questions out too.
    w->chkExcludeALLQuestions()->click();
    w->ChkExcludeQuestions()->click();
    w->txtNumberOfTests()->setText(QStringLiteral("3"));
    EXPECT_EQ(ExcludedQuestionIDList, QStringLiteral("251,252,261,262"));
    // Recounted under the objective type with the exclusions still applied.
    w->CboTestType()->setListIndex(2);
    EXPECT_EQ(available(w), QStringLiteral("Total no. of Questions Available :- 2")); // 231 and 1005
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(BuilderFace, MarkWiseRowsCountRefuseAndTotal)
{
    // A question of ten marks, written after the others: the marks list is ordered by value.
    exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, "
                        "Marks, IsApproved) VALUES (1007, 1, 0, 1, 1, 10, 0)"));
    frmQuizloom* w = addingOnMotion();
    // Position 4 lays out the mark-wise panel in place of the count-or-marks frame.
    w->CboTestType()->setListIndex(4);
    EXPECT_TRUE(w->fraLevelOrMarks()->isVisibleTo(w));
    EXPECT_FALSE(w->fraQMD()->isVisibleTo(w));
    EXPECT_TRUE(w->lblmsgmarkwise()->isVisibleTo(w));
    // Every row's list holds each distinct mark of Motion's questions, unapproved ones included,
    // in numeric order, so 10 follows 5.
    for (int row = 0; row < frmQuizloom::kPanelRows; ++row) {
        QStringList marks;
        for (int i = 0; i < w->cboRange(row)->ListCount(); ++i)
            marks << w->cboRange(row)->List(i, 0);
        EXPECT_EQ(marks, (QStringList { "0.5", "1", "2", "3", "5", "10" })) << row;
    }

    choose(w->cboRange(0), QStringLiteral("3")); // the comprehension question of 3 marks does not count
    // 1001 to 1004.
    EXPECT_EQ(w->lblItemsInRange(0)->text(), QStringLiteral("4"));
    EXPECT_TRUE(w->lblApprox()->isVisibleTo(w));
    // Asking for more than are available is refused with a message, and the box is emptied.
    w->txtSelected(0)->setText(QStringLiteral("5"));
    EXPECT_TRUE(dialogs->saw(
        QStringLiteral("Selected number of questions should not be greater than available number of questions.")));
    EXPECT_TRUE(w->txtSelected(0)->text().isEmpty());
    w->txtSelected(0)->setText(QStringLiteral("4"));
    // 4 × 3 marks = 12; the Tag property keeps the bare numbers for later sums.
    EXPECT_EQ(w->lblTotal(1)->text(), QStringLiteral("Marks: 12"));
    EXPECT_EQ(w->lblTotal(2)->text(), QStringLiteral("Questions: 4"));
    EXPECT_EQ(w->lblTotal(1)->property("Tag").toString(), QStringLiteral("12"));
    EXPECT_EQ(w->lblTotal(2)->property("Tag").toString(), QStringLiteral("4"));

    // Half marks compare as numbers.
    choose(w->cboRange(1), QStringLiteral("0.5"));
    // Only 1005 is worth half a mark; adding it gives 12 + 0.5 = 12.5.
    EXPECT_EQ(w->lblItemsInRange(1)->text(), QStringLiteral("1"));
    w->txtSelected(1)->setText(QStringLiteral("1"));
    EXPECT_EQ(w->lblTotal(1)->text(), QStringLiteral("Marks: 12.5"));

    dialogs->clear();
    // A mark already chosen in another row is refused, and this row's list is reset to no entry.
    choose(w->cboRange(2), QStringLiteral("3"));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("3 mark(s) questions are already selected."));
    EXPECT_EQ(w->cboRange(2)->ListIndex(), -1);
    EXPECT_EQ(w->txtSelected(0)->text(), QStringLiteral("4")); // the first row keeps its count

    // Only digits go into a count box.
    dialogs->clear();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(w->txtSelected(3), &letter);
    EXPECT_TRUE(w->txtSelected(3)->text().isEmpty());
    EXPECT_TRUE(dialogs->saw(GetMessageText(QStringLiteral("Common"), QStringLiteral("numeric_only"))));

    // Without a chapter a chosen mark clears every row.
    dialogs->clear();
    // Unticking Motion leaves no chapter, so the face warns and clears every row, bringing the
    // question total to 0.
    tick(w->lstChapters(), 0, false);
    EXPECT_TRUE(dialogs->saw(GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("empty_chapter_list"))));
    for (int row = 0; row < frmQuizloom::kPanelRows; ++row) {
        EXPECT_EQ(w->cboRange(row)->ListIndex(), -1) << row;
        EXPECT_TRUE(w->lblItemsInRange(row)->text().isEmpty()) << row;
        EXPECT_TRUE(w->txtSelected(row)->text().isEmpty()) << row;
    }
    EXPECT_EQ(w->lblTotal(2)->text(), QStringLiteral("Questions: 0"));
}

TEST_F(BuilderFace, LevelWiseRowsAndExclusionsRecount)
{
    frmQuizloom* w = addingOnMotion();
    // Position 9 is level-wise: three levels per list, no mark message, and the fourth row hidden
    // and empty.
    w->CboTestType()->setListIndex(9);
    EXPECT_TRUE(w->fraLevelOrMarks()->isVisibleTo(w));
    EXPECT_FALSE(w->lblmsgmarkwise()->isVisibleTo(w));
    EXPECT_FALSE(w->cboRange(3)->isVisibleTo(w));
    EXPECT_EQ(w->cboRange(0)->ListCount(), 3);
    EXPECT_EQ(w->cboRange(3)->ListCount(), 0);
    w->cboRange(0)->setListIndex(0);
    const QString level = w->cboRange(0)->Text();
    const qint64 levelId = w->cboRange(0)->ItemData(0);
    // The expected count uses the level id of entry 0, so it holds whatever order the levels are
    // listed in.
    const qint64 expected = count(QStringLiteral("CC_Question"),
        QStringLiteral("ChapterID = 1 AND IsApproved = 1 AND QuestionLevelID = %1").arg(levelId));
    EXPECT_EQ(w->lblItemsInRange(0)->text(), QString::number(expected));
    // The same level in a second row is refused, with the level's name in the message.
    choose(w->cboRange(1), level);
    EXPECT_EQ(dialogs->last().text, level + QStringLiteral(" difficulty level questions are already selected."));

    // Unticking a level lays the panel out again with the levels left.
    w->chkDifficulty(2)->click();
    EXPECT_EQ(w->cboRange(0)->ListCount(), 2);
    EXPECT_EQ(w->cboRange(0)->ListIndex(), -1);
}

// The type chosen before the chapters: the lists offer the marks or levels of the chapters ticked
// afterwards, and a chosen row keeps its choice and is counted again as more chapters are ticked.
TEST_F(BuilderFace, PanelListsFollowChaptersTickedAfterTheType)
{
    struct Case
    {
        int position;
        int offered; // entries for Motion
        const char* choice;
    };
    // For the mark type, Motion offers 0.5, 1, 2, 3 and 5; choosing 2 counts 251 and 252, and
    // Heat's 1010, worth two marks at level 2, raises the count by one for either choice.
    for (const Case& c : { Case { 4, 5, "2" }, Case { 9, 3, "L2" } }) {
        SCOPED_TRACE(c.position);
        frmQuizloom* w = open();
        w->ExecuteAction(action::INT_ADD, -1);
        tick(w->lstBoard(), 0);
        tick(w->lstClass(), 0);
        tick(w->lstSubject(), 0);
        w->CboTestType()->setListIndex(c.position);
        // With no chapter ticked yet, the row lists are empty.
        EXPECT_EQ(w->cboRange(0)->ListCount(), 0);
        tick(w->lstChapters(), 0);
        EXPECT_EQ(w->cboRange(0)->ListCount(), c.offered);
        EXPECT_EQ(w->cboRange(0)->ListIndex(), -1);
        choose(w->cboRange(0), QLatin1String(c.choice));
        const qint64 onMotion = w->lblItemsInRange(0)->text().toLongLong();
        EXPECT_GT(onMotion, 0);
        w->txtSelected(0)->setText(QStringLiteral("1"));
        tick(w->lstChapters(), 1); // Heat adds one question of that mark and level
        EXPECT_EQ(w->cboRange(0)->Text(), QLatin1String(c.choice));
        EXPECT_EQ(w->lblItemsInRange(0)->text().toLongLong(), onMotion + 1);
        EXPECT_EQ(w->cboRange(1)->ListIndex(), -1);
        EXPECT_TRUE(w->lblItemsInRange(1)->text().isEmpty());
        EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        // Unloaded so that the next case opens a fresh form.
        Forms::unload(QStringLiteral("frmQuizloom"));
    }
}

// F2 on a stored test's face starts a new test: the course lists locked on the stored test take the
// user's ticks again.
TEST_F(BuilderFace, AddFromAStoredTestFreesTheCourseLists)
{
    storeTest(30, QStringLiteral("Stored"), 2, { 1 }, { 261, 262 }, QStringLiteral("Test Type: 1) Unit Test\r\n"));
    frmQuizloom* w = open();
    openStored(w, 30);
    ASSERT_FALSE(w->lstSubject()->isEnabled());
    // Key code 112 turns the stored test's face into the add face.
    w->Form_KeyDown(112);
    EXPECT_EQ(w->ScreenMode(), action::MODE_ADD);
    for (TwoColumnList* list : { w->lstBoard(), w->lstClass(), w->lstSubject() })
        EXPECT_TRUE(list->isEnabled()) << list->objectName().toStdString();
    // Unticking and reticking the subject empties and then refills the chapters, showing the list
    // reacts to ticks again.
    tick(w->lstSubject(), 0, false);
    EXPECT_EQ(w->lstChapters()->ListCount(), 0);
    tick(w->lstSubject(), 0);
    EXPECT_EQ(w->lstChapters()->ListCount(), 2); // Motion and Heat
}

TEST_F(BuilderFace, PanelHeadingsShowWholeAndColumnsKeepApart)
{
    frmQuizloom* w = addingOnMotion();
    // Level-wise, mark-wise, then level-wise again, so the layout is checked after switching back
    // as well as the first time; level-wise has three columns and mark-wise five.
    for (int position : { 9, 4, 9 }) {
        w->CboTestType()->setListIndex(position);
        const int columns = position == 9 ? 3 : 5;
        for (int column = 0; column < columns; ++column) {
            auto* heading = w->fraLevelOrMarks()->findChild<QLabel*>(QStringLiteral("lblRangeHeading_%1").arg(column));
            ASSERT_NE(heading, nullptr);
            EXPECT_TRUE(heading->isVisibleTo(w));
            EXPECT_EQ(heading->text(), position == 9 ? QStringLiteral("Difficulty Levels") : QStringLiteral("Marks"));
            // Each heading is wide enough for its whole text and ends inside the frame.
            EXPECT_GE(heading->contentsRect().width(), heading->fontMetrics().horizontalAdvance(heading->text()))
                << position << " column " << column;
            EXPECT_LE(heading->geometry().right(), w->fraLevelOrMarks()->width());
            // The list, its count and the count wanted side by side, under their headings.
            EXPECT_LT(w->cboRange(column)->geometry().right(), w->lblItemsInRange(column)->x());
            EXPECT_LT(w->lblItemsInRange(column)->geometry().right(), w->txtSelected(column)->x());
            EXPECT_EQ(w->cboRange(column)->x(), heading->x());
            if (column > 0) {
                EXPECT_LT(w->txtSelected(column - 1)->geometry().right(), w->cboRange(column)->x());
            }
        }
    }
}

TEST_F(BuilderFace, NameRefusesTheCharactersOfFileNames)
{
    frmQuizloom* w = addingOnMotion();
    w->txtTestName()->setText(QStringLiteral("Week"));
    // Each of the three characters is refused with one message, and the name keeps its text.
    for (const QString& typed : { QStringLiteral("\""), QStringLiteral("*"), QStringLiteral("'") }) {
        dialogs->clear();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(w->txtTestName(), &key);
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_EQ(
            dialogs->last().text, QStringLiteral("Characters < > : / \\ | ? * ' \" are not allowed for Test Name."));
    }
    EXPECT_EQ(w->txtTestName()->text(), QStringLiteral("Week"));
}

TEST_F(BuilderFace, AStoredTestOpensWithItsCoursesLockedAndItsDistribution)
{
    // Questions of Motion with and without a topic, and one of Heat.
    storeTest(30, QStringLiteral("Stored"), 2, { 1 }, { 261, 262, 251, 252, 1010 },
        QStringLiteral("Test Type: 1) Unit Test\r\nSubject: 1) Physics\r\n"));
    frmQuizloom* w = open();
    openStored(w, 30);
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
    EXPECT_EQ(w->CurrentTestID, 30);
    EXPECT_EQ(w->txtTestName()->text(), QStringLiteral("Stored"));
    EXPECT_EQ(CurrentTestTypeID, 2);
    EXPECT_EQ(w->lblTestDetails()->text(), QStringLiteral("Test Type: 1) Unit Test\r\nSubject: 1) Physics\r\n"));
    EXPECT_EQ(SelectedSubjectIDList, QStringLiteral("1"));
    EXPECT_EQ(w->SelectedBoardIDs, QStringLiteral("1"));
    EXPECT_EQ(w->SelectedClassIDs, QStringLiteral("1"));
    // The board, class and subject lists show the stored choice, one entry each, and are locked.
    for (TwoColumnList* list : { w->lstBoard(), w->lstClass(), w->lstSubject() }) {
        EXPECT_FALSE(list->isEnabled()) << list->objectName().toStdString();
        ASSERT_EQ(list->selectedItems().size(), 1) << list->objectName().toStdString();
    }
    EXPECT_EQ(w->lstSubject()->selectedItems().first()->text(), QStringLiteral("1) Physics"));
    EXPECT_TRUE(w->fraButtons()->isVisibleTo(w));
    EXPECT_FALSE(w->fraBtnsForAddMode()->isVisibleTo(w));
    EXPECT_TRUE(w->lblEditTest()->isEnabled());
    EXPECT_FALSE(w->DistributionLoading);
    EXPECT_FALSE(w->lblWait()->isVisibleTo(w));

    FlexGrid* g = w->gridChpWiseDist();
    EXPECT_EQ(g->TextMatrix(0, 10), QStringLiteral("No of Questions"));
    // Headings plus five rows; column 10 sums to the five stored questions, and exactly one row
    // reads No Topic, with 0 in columns 6 and 1, since 252 is the only stored question without a
    // topic.
    ASSERT_EQ(g->Rows(), 6);
    qint64 total = 0;
    int noTopic = 0;
    for (int r = 1; r < g->Rows(); ++r) {
        total += g->TextMatrix(r, 10).toLongLong();
        if (g->TextMatrix(r, 7) == QLatin1String("No Topic")) {
            ++noTopic;
            EXPECT_EQ(g->TextMatrix(r, 6), QStringLiteral("0"));
            EXPECT_EQ(g->TextMatrix(r, 1), QStringLiteral("0"));
        }
    }
    EXPECT_EQ(total, 5);
    EXPECT_EQ(noTopic, 1);
    EXPECT_EQ(g->TextMatrix(1, 5), QStringLiteral("Motion"));
    EXPECT_EQ(g->TextMatrix(5, 5), QStringLiteral("Heat")); // chapter number order
    EXPECT_EQ(g->TextMatrix(5, 4), QStringLiteral("Physics"));

    // Back to the list: the course lists are free again.
    w->lblListView_Click();
    EXPECT_TRUE(w->lstBoard()->isEnabled());
}

TEST_F(BuilderFace, TypeWiseSummariesShowSolveMarksAndTime)
{
    storeTest(31, QStringLiteral("Typed"), 6, { 1 }, { 261, 262 },
        QStringLiteral("Test Type: 4) Question Type Wise\r\nSubject: 1) Physics\r\nTotal Marks: 20\r\n"
                       "Total Time: 1 Hr. 30 Min.\r\nChapters : 1\r\n"),
        20, 15, 90);
    // No marks line (a total of 0 is not written) and no questions at all.
    storeTest(32, QStringLiteral("Empty"), 6, { 1 }, {},
        QStringLiteral("Test Type: 4) Question Type Wise\r\nSubject: 1) Physics\r\nTotal Time: 45 Min.\r\n"
                       "Chapters : 1\r\n"),
        0, 0, 45);
    frmQuizloom* w = open();
    openStored(w, 31);
    // The summary keeps the type and subject lines, drops the stored marks, time and Chapters
    // lines, and appends its own: marks from TotalSolve (15, not TotalMarks 20) and 90 minutes as
    // 1 Hr. 30 Min.
    EXPECT_EQ(w->lblTestDetails()->text(),
        QStringLiteral("Test Type: 4) Question Type Wise\r\nSubject: 1) Physics\r\nTotal Marks:15\r\n"
                       "Total Time :1 Hr. 30 Min."));
    EXPECT_FALSE(w->CurrentTestDetails.contains(QStringLiteral("Chapters")));

    // A test with no question rows and zero marks still opens without a message; its summary reads
    // Total Marks:0 and 45 Min.
    openStored(w, 32);
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(w->CurrentTestID, 32);
    EXPECT_EQ(w->lblTestDetails()->text(),
        QStringLiteral(
            "Test Type: 4) Question Type Wise\r\nSubject: 1) Physics\r\nTotal Marks:0\r\nTotal Time :45 Min."));
    FlexGrid* g = w->gridChpWiseDist();
    EXPECT_EQ(g->Rows(), 2); // the headings and one empty row
    EXPECT_EQ(g->TextMatrix(0, 5), QStringLiteral("Chapter Name"));
    EXPECT_TRUE(g->TextMatrix(1, 10).isEmpty());
    EXPECT_TRUE(w->lblEditTest()->isEnabled());

    // A stored TotalMarks or Total Time line is dropped whatever its spacing, as is a Chapters
    // line, while a Topics line is kept; the two new lines close the text without a trailing line
    // break.
    const std::tuple<const char*, const char*> summaries[]
        = { { "A\r\nTotalMarks: 3\r\nTotal Time: 1 Min.\r\n", "A\r\nTotal Marks:7\r\nTotal Time :45 Min." },
              { "", "Total Marks:7\r\nTotal Time :45 Min." },
              { "A\r\nTopics : 4\r\nChapters : 1,2", "A\r\nTopics : 4\r\nTotal Marks:7\r\nTotal Time :45 Min." } };
    for (const auto& [details, shown] : summaries)
        EXPECT_EQ(builder::typeWiseSummary(QLatin1String(details), 7, 45), QLatin1String(shown)) << details;
}

TEST_F(BuilderFace, ReloadFindsTheTestByIdAndArrowsLoadTests)
{
    storeTest(30, QStringLiteral("Stored"), 2, { 1 }, { 261 }, QStringLiteral("Test Type: 1) Unit Test"));
    frmQuizloom* w = open();
    openStored(w, 30);
    const int row = w->grid()->Row();
    // A newer test moves the list while the test is being changed.
    storeTest(40, QStringLiteral("Newer"), 2, { 2 }, { 262 }, QStringLiteral("Test Type: 1) Unit Test"));
    // The remembered row still points to where test 30 was; the reload must find the test by id,
    // as CurrentTestID and the moved grid row show.
    w->EditedTestRow = row;
    w->ExecuteAction(action::INT_LIST, -1);
    w->grid()->setRow(row);
    w->SetFields(QStringLiteral("EDIT"));
    EXPECT_EQ(w->CurrentTestID, 30);
    EXPECT_EQ(w->txtTestName()->text(), QStringLiteral("Stored"));
    EXPECT_NE(w->grid()->Row(), row);

    // The next arrow loads the test of the next row.
    w->EditedTestRow = 0;
    const int at = w->grid()->Row();
    const qint64 next = w->grid()->TextMatrix(at + 1, 0).toLongLong();
    w->imgRecordNavigation_Click(1);
    EXPECT_EQ(w->CurrentTestID, next);
    EXPECT_EQ(w->txtTestName()->text(), w->grid()->TextMatrix(at + 1, 7));
}

} // namespace
