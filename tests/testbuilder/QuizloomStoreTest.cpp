// The custom-test store without a window: the filtered, paged list, the save and rename of a test
// row, the delete of a test with all its rows, and the all-or-nothing replacement of its questions.

#include "BuilderTestSupport.h"

#include "platform/FlexGrid.h"
#include "testbuilder/BuilderQueries.h"
#include "testbuilder/clsQuizloom.h"

#include <QRegularExpression>

using namespace modMainModule;

namespace {

// Fixture for the store: one grid and one clsQuizloom live through the whole test, so each list
// call pages on from where the previous call left the store, and the helpers read back what
// RetriveGrid wrote into the grid.
class QuizloomStore : public BuilderTest
{
protected:
    // A list of the grid's test ids from row 1.
    QList<qint64> listedIds() const
    {
        QList<qint64> ids;
        // Row 0 is the header, and rows with an empty id cell are skipped, so the blank row 1 that
        // list() prepares gives an empty list when nothing was found.
        for (int r = 1; r < grid.Rows(); ++r)
            if (!grid.TextMatrix(r, 0).isEmpty())
                ids << grid.TextMatrix(r, 0).toLongLong();
        return ids;
    }

    // As the tests use it, the page argument moves the list: -1 starts at the first page, 0 steps
    // forward, 1 steps back, 2 jumps to the first page and 3 to the last. It returns what
    // RetriveGrid returns, which is false when a filter is refused.
    bool list(qint64 page, const QString& search = QString(), const QString& subjects = QString(),
        const QString& boards = QString(), const QString& classes = QString())
    {
        // Each call resets the grid to ten columns and two rows, so every listing starts from the
        // same shape; with no match it stays at exactly these two rows.
        grid.Clear();
        grid.setCols(10);
        grid.setRows(2);
        // The store takes its filters in another order than this helper: subjects, an empty
        // string, search, the fourth and fifth helper arguments, then the page.
        return store.RetriveGrid(&grid, subjects, QString(), search, boards, classes, page);
    }

    // Returns -1 when the id is not on the current page, so callers assert a positive row before
    // reading cells.
    int rowOf(qint64 id) const
    {
        for (int r = 1; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, 0).toLongLong() == id)
                return r;
        return -1;
    }

    FlexGrid grid;
    clsQuizloom store;
};

// Twenty-five tests at ten per page, newest id first: page one holds 25 to 16, page two starts at
// 25 - 10 = 15, and the last page holds only the five oldest, 5 to 1.
TEST_F(QuizloomStore, PagesNewestFirstOverAllTests)
{
    ASSERT_TRUE(list(-1));
    EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 10 of 25"));
    EXPECT_EQ(listedIds().first(), 25);
    EXPECT_EQ(listedIds().size(), 10);
    EXPECT_TRUE(store.IsFirstRecordIncluded());
    EXPECT_FALSE(store.IsLastRecordIncluded());

    ASSERT_TRUE(list(0));
    EXPECT_EQ(RecordsLabelText, QStringLiteral("11 to 20 of 25"));
    EXPECT_EQ(listedIds().first(), 15);

    ASSERT_TRUE(list(3));
    EXPECT_EQ(RecordsLabelText, QStringLiteral("21 to 25 of 25"));
    EXPECT_EQ(listedIds(), (QList<qint64> { 5, 4, 3, 2, 1 }));
    EXPECT_TRUE(store.IsLastRecordIncluded());
    EXPECT_EQ(store.TotalRecords(), 25);

    ASSERT_TRUE(list(0)); // next on the last page shows it again
    EXPECT_EQ(RecordsLabelText, QStringLiteral("21 to 25 of 25"));

    ASSERT_TRUE(list(2));
    // Cleared first so that only the next call can set it; stepping back from the first page must
    // raise it to 1 and keep showing 1 to 10.
    PageLimitReached = 0;
    ASSERT_TRUE(list(1)); // previous on the first page
    EXPECT_EQ(PageLimitReached, 1);
    EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 10 of 25"));
}

// Columns read here: 0 the id, 2 and 4 course names, 6 the subjects joined by commas, 7 the name,
// 8 the date, 9 the summary with its prefix or the fallback text.
TEST_F(QuizloomStore, RowsCarryTheirCoursesAndTexts)
{
    ASSERT_TRUE(list(3));
    // Test 5 sits on the last page; it has two subject rows but is listed once, with both subject
    // names in one cell.
    const int r5 = rowOf(5);
    ASSERT_GT(r5, 0);
    EXPECT_EQ(grid.TextMatrix(r5, 6), QStringLiteral("Chemistry,Physics")); // both subjects, one row
    EXPECT_EQ(grid.TextMatrix(r5, 2), QStringLiteral("North"));
    EXPECT_EQ(grid.TextMatrix(r5, 4), QStringLiteral("Two"));
    EXPECT_EQ(grid.TextMatrix(r5, 5), QStringLiteral("2"));
    EXPECT_EQ(grid.TextMatrix(r5, 7), QStringLiteral("Test 05"));
    EXPECT_EQ(grid.TextMatrix(r5, 8), QStringLiteral("05/03/2026"));
    EXPECT_EQ(grid.TextMatrix(r5, 9), QStringLiteral("Test Type: 1) Unit Test"));
    ASSERT_TRUE(list(0, QStringLiteral("Test 06")));
    EXPECT_EQ(grid.TextMatrix(1, 9), QStringLiteral("Not Available")); // no summary stored
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("South"));
}

TEST_F(QuizloomStore, EmptyListLeavesTheGridAsPrepared)
{
    // A test is listed only through its subject rows, so removing all of them empties the list
    // while every test row remains.
    exec(QStringLiteral("DELETE FROM T_CustomTestSubject"));
    ASSERT_TRUE(list(-1));
    EXPECT_EQ(RecordsLabelText, QStringLiteral("Zero records"));
    EXPECT_EQ(store.TotalRecords(), 0);
    EXPECT_FALSE(store.IsFirstRecordIncluded());
    EXPECT_FALSE(store.IsLastRecordIncluded());
    // No rows are added for an empty result: the grid keeps the two rows list() set, and row 1
    // stays blank.
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_TRUE(grid.TextMatrix(1, 0).isEmpty());
}

struct SearchCase
{
    const char* typed;
    QList<qint64> found;
};

class QuizloomSearch : public QuizloomStore, public ::testing::WithParamInterface<SearchCase>
{
};

// Searches find names as typed, whatever characters they hold, also from a later page, and the
// counter counts what they found.
TEST_P(QuizloomSearch, FindsNamesAsTyped)
{
    ASSERT_TRUE(list(3));
    const SearchCase& c = GetParam();
    ASSERT_TRUE(list(-1, QString::fromUtf8(c.typed)));
    EXPECT_EQ(listedIds(), c.found);
    // Every case finds ten tests or fewer, so the whole result fits one page and the counter reads
    // "1 to n of n", or the zero text when nothing matched.
    const int n = int(c.found.size());
    EXPECT_EQ(RecordsLabelText, n ? QStringLiteral("1 to %1 of %1").arg(n) : QStringLiteral("Zero records"));
    EXPECT_EQ(store.TotalRecords(), n);
}

// The cases show that the search matches part of a name, ignores case ("set [b" finds "Set [B]"),
// and treats quotes, brackets, % and _ as plain characters: % and _ find only test 4. "Test 1"
// finds tests 19 down to 10, and text shaped like SQL finds nothing.
INSTANTIATE_TEST_SUITE_P(Texts, QuizloomSearch,
    ::testing::Values(SearchCase { "Set [B]", { 1 } }, SearchCase { "set [b", { 1 } }, SearchCase { "O'Hara", { 2 } },
        SearchCase { "\"x\"", { 3 } }, SearchCase { "%", { 4 } }, SearchCase { "_", { 4 } },
        SearchCase { "Test 1", { 19, 18, 17, 16, 15, 14, 13, 12, 11, 10 } }, SearchCase { "nothing like it", {} },
        SearchCase { "'; DROP TABLE T_CustomTest; --", {} }));

// "Test" matches 21 of the 25 names, because tests 1 to 4 carry the other names; the third page
// starts and ends at 21 and holds only the oldest match, test 5.
TEST_F(QuizloomStore, SearchPagesOverWhatItFound)
{
    ASSERT_TRUE(list(-1, QStringLiteral("Test")));
    EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 10 of 21"));
    ASSERT_TRUE(list(3, QStringLiteral("Test")));
    EXPECT_EQ(RecordsLabelText, QStringLiteral("21 to 21 of 21"));
    EXPECT_EQ(listedIds(), (QList<qint64> { 5 }));
}

TEST_F(QuizloomStore, CourseFiltersAndTheUsersSubjects)
{
    // With the fourth argument "2", the list keeps tests 3, 6, ..., 24, eight in all, each with
    // (id - 1) % 3 == 2.
    ASSERT_TRUE(list(-1, QString(), QString(), QStringLiteral("2")));
    EXPECT_EQ(store.TotalRecords(), 8); // Biology: tests 3, 6, ..., 24
    for (qint64 id : listedIds())
        EXPECT_EQ((id - 1) % 3, 2) << id;

    ASSERT_TRUE(list(-1, QString(), QString(), QString(), QStringLiteral("2")));
    EXPECT_EQ(store.TotalRecords(), 8); // Chemistry: tests 2, 5, 8, ..., 23

    // Tests 1, 4, ..., 25 are nine, test 5 makes ten, and the eight tests of the other subject
    // bring the total to 18.
    ASSERT_TRUE(list(-1, QString(), QStringLiteral("1,3")));
    EXPECT_EQ(store.TotalRecords(), 18); // Physics (test 5 too) and Biology

    // A normal user sees only the tests of the subjects allowed, and only those subjects.
    AllowedSubjectIds = QStringLiteral("1");
    // The limit applies to the whole list: tests 1, 4, ..., 25 plus test 5 make 10, so the last
    // page is also the first and shows all of them, and row 5 names only the allowed subject.
    ASSERT_TRUE(list(3));
    EXPECT_EQ(store.TotalRecords(), 10);
    EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 10 of 10"));
    const int r5 = rowOf(5);
    ASSERT_GT(r5, 0);
    EXPECT_EQ(grid.TextMatrix(r5, 6), QStringLiteral("Physics"));
    for (qint64 id : listedIds())
        EXPECT_TRUE((id - 1) % 3 == 0 || id == 5) << id;
    ASSERT_TRUE(list(-1, QStringLiteral("O'Hara"))); // Chemistry: not this user's
    EXPECT_TRUE(listedIds().isEmpty());

    // An id list that is no id list never reaches the SQL.
    AllowedSubjectIds.clear();
    // A subject filter that is not a plain id list makes RetriveGrid return false and show one box
    // of style 16 whose text holds "Type mismatch".
    EXPECT_FALSE(list(-1, QString(), QStringLiteral("1) OR (1=1")));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().style, 16);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Type mismatch")));
}

// Update(0) inserts a new row; Update(1) renames the row named by CustomTestID.
TEST_F(QuizloomStore, AddsAndRenamesTestRows)
{
    store.TestName = QStringLiteral("  O\"Brien's [1] %  ");
    store.TestTypeID = 9;
    store.subjectID = 2;
    store.TotalMarks = 40;
    store.duration = 60;
    // The name is trimmed before it is stored, but its quotes, brackets and % are kept as typed.
    // The new row takes id 26 after the 25 seeded tests, sync state 1, and an upper-case GUID in
    // braces.
    ASSERT_TRUE(store.Update(0));
    EXPECT_EQ(store.CustomTestID, 26);
    EXPECT_EQ(value(QStringLiteral("SELECT CustomTestName FROM T_CustomTest WHERE CustomTestID = 26")).toString(),
        QStringLiteral("O\"Brien's [1] %"));
    EXPECT_EQ(value(QStringLiteral("SELECT TestTypeID || '/' || SubjectID || '/' || TotalMarks || '/' || Duration || "
                                   "'/' || dataSyncState FROM T_CustomTest WHERE CustomTestID = 26"))
                  .toString(),
        QStringLiteral("9/2/40/60/1"));
    const QString guid
        = value(QStringLiteral("SELECT RecordGUID FROM T_CustomTest WHERE CustomTestID = 26")).toString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")).match(guid).hasMatch())
        << guid.toStdString();
    // No subject rows yet: not in the list.
    ASSERT_TRUE(list(-1));
    EXPECT_EQ(store.TotalRecords(), 25);

    // Sync state is set to 0 first so the check can show the rename raising it to 1, and the date
    // is read so the check can show that the rename leaves LastUpdateDate as it was.
    exec(QStringLiteral("UPDATE T_CustomTest SET dataSyncState = 0 WHERE CustomTestID = 7"));
    const QString stamp
        = value(QStringLiteral("SELECT LastUpdateDate FROM T_CustomTest WHERE CustomTestID = 7")).toString();
    store.CustomTestID = 7;
    store.TestName = QStringLiteral("Renamed 'quoted'");
    ASSERT_TRUE(store.Update(1));
    EXPECT_EQ(value(QStringLiteral("SELECT CustomTestName || '|' || dataSyncState || '|' || LastUpdateDate FROM "
                                   "T_CustomTest WHERE CustomTestID = 7"))
                  .toString(),
        QStringLiteral("Renamed 'quoted'|1|") + stamp);

    store.TestName = QStringLiteral("   "); // nothing to rename
    // A name that is blank after trimming skips the rename, yet the call still succeeds and shows
    // no box.
    EXPECT_TRUE(store.Update(1));
    EXPECT_EQ(dialogs->count(), 0);

    store.CustomTestID = 999; // gone meanwhile
    store.TestName = QStringLiteral("Lost");
    // A rename that touches no row fails and shows one box of style 16.
    EXPECT_FALSE(store.Update(1));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().style, 16);
}

// rowsOf counts a test's test, subject, question and comment rows; test 5 has six, and deleting it
// leaves test 4's five untouched.
TEST_F(QuizloomStore, DeletesATestWithAllItsRowsOrNothing)
{
    ASSERT_EQ(rowsOf(5), 6);
    ASSERT_TRUE(store.Delete(5));
    EXPECT_EQ(rowsOf(5), 0);
    EXPECT_EQ(rowsOf(4), 5);

    // No test row: the subject and question deletes are taken back.
    exec(QStringLiteral("DELETE FROM T_CustomTest WHERE CustomTestID = 8"));
    // With the test row already gone, the delete fails and the subject and question rows it had
    // removed come back, so test 8 keeps its four rows.
    EXPECT_FALSE(store.Delete(8));
    EXPECT_EQ(rowsOf(8), 4);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().style, 16);

    // A failure half-way keeps all four kinds of rows.
    exec(QStringLiteral("CREATE TRIGGER keep_comments BEFORE DELETE ON T_Comment WHEN OLD.CustomTestID = 9 "
                        "BEGIN SELECT RAISE(ABORT, 'comments are locked'); END"));
    dialogs->clear();
    // The trigger aborts the comment delete; the whole delete is rolled back, test 9 keeps all
    // five rows, and the box shows the trigger's message.
    EXPECT_FALSE(store.Delete(9));
    EXPECT_EQ(rowsOf(9), 5);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("comments are locked")));

    // A test without section rows goes all the same.
    exec(QStringLiteral("DELETE FROM T_Comment WHERE CustomTestID = 10"));
    EXPECT_TRUE(store.Delete(10));
    EXPECT_EQ(rowsOf(10), 0);
}

// Adds five questions with assorted durations on top of the store fixture, and reads back a test's
// question rows.
class QuestionLists : public QuizloomStore
{
protected:
    void SetUp() override
    {
        QuizloomStore::SetUp();
        // Questions 101 to 105: 101 and 102 without a duration (0 and empty), 103 with none at all.
        exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, Duration, GroupId) VALUES (101, 1, 0, 0), "
                            "(102, 1, '', 0), (103, 1, NULL, 7), (104, 1, 2.5, 0), (105, 1, 4, 0)"));
    }

    // Returns each question row of the test in insertion order, as "id", or as "id/section" when a
    // section name is stored.
    QStringList questionsOf(int testId)
    {
        QStringList out;
        db::Recordset rs;
        rs.open(conn(),
            QStringLiteral("SELECT QuestionID, IFNULL(SectionName, '') FROM T_CustomTestQues WHERE CustomTestID = ? "
                           "ORDER BY ID"),
            { testId });
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(0) + (rs.text(1).isEmpty() ? QString() : QLatin1Char('/') + rs.text(1));
        return out;
    }
};

TEST_F(QuestionLists, ReplacesQuestionsInListOrder)
{
    // The old questions and the test's subject rows go, and the new rows follow the list order.
    // The duration total is 4 + 2.5 + 0 = 6.5, with question 103's NULL counting as nothing. Each
    // new row gets sync state 1, a 38-character GUID and a stamped date.
    ASSERT_TRUE(store.ReplaceCustomTestQuestions(7, QStringLiteral("105,104,103")));
    EXPECT_EQ(questionsOf(7), (QStringList { "105", "104", "103" }));
    EXPECT_EQ(count(QStringLiteral("T_CustomTestSubject"), QStringLiteral("CustomTestID = 7")), 0);
    EXPECT_DOUBLE_EQ(TestDurationTotal, 6.5);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM T_CustomTestQues WHERE CustomTestID = 7 AND "
                                   "dataSyncState = 1 AND length(RecordGUID) = 38 AND LastUpdateDate LIKE '20%'"))
                  .toLongLong(),
        3);

    // The trailing comma adds no question, and sections pair with questions by position, so 101
    // gets section 2 and 104 section 1.
    ASSERT_TRUE(
        store.ReplaceCustomTestQuestions(8, QStringLiteral("101,104,"), QStringLiteral("2,1"), /*withSections=*/true));
    EXPECT_EQ(questionsOf(8), (QStringList { "101/2", "104/1" }));
    // Questions without a duration pass without a question while the picker's box is not ticked.
    EXPECT_EQ(dialogs->count(), 0);
    // Of the chosen questions only 101 lacks a duration; it is kept with a trailing comma.
    EXPECT_EQ(store.MissingDurationIDList, QStringLiteral("101,"));
}

TEST_F(QuestionLists, AFailureOrNoLeavesTheTestAsItWas)
{
    // Test 7 starts with two question rows and one subject row, and each failing call below must
    // leave both exactly so.
    const QStringList before = questionsOf(7);
    ASSERT_EQ(before.size(), 2);
    auto subjectRows
        = [this] { return count(QStringLiteral("T_CustomTestSubject"), QStringLiteral("CustomTestID = 7")); };

    // A fault at the third insert.
    exec(QStringLiteral("CREATE TRIGGER no_third BEFORE INSERT ON T_CustomTestQues WHEN NEW.QuestionID = 103 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The replacement fails as a whole: nothing of the rows it had already changed remains, and
    // the subject row is back.
    EXPECT_FALSE(store.ReplaceCustomTestQuestions(7, QStringLiteral("105,104,103,101")));
    EXPECT_EQ(questionsOf(7), before);
    EXPECT_EQ(subjectRows(), 1);
    exec(QStringLiteral("DROP TRIGGER no_third"));

    // No to the duration question: asked before anything is deleted.
    store.CalculateFromQuestionDuration = true;
    dialogs->answer(7);
    // With CalculateFromQuestionDuration set, questions 101 and 102 have no duration, so one box
    // asks about them, and the No ends the call with test 7 unchanged.
    EXPECT_FALSE(store.ReplaceCustomTestQuestions(7, QStringLiteral("104,102,101")));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("Duration has not been set for questions id 101,102 in the test. Do you want to continue?"));
    EXPECT_EQ(questionsOf(7), before);
    EXPECT_EQ(subjectRows(), 1);

    // A section list shorter than the questions, and an id that is no number.
    EXPECT_FALSE(store.ReplaceCustomTestQuestions(7, QStringLiteral("104,105"), QStringLiteral("1"), true));
    EXPECT_FALSE(store.ReplaceCustomTestQuestions(7, QStringLiteral("104,x")));
    EXPECT_EQ(questionsOf(7), before);
    EXPECT_EQ(subjectRows(), 1);

    // Yes goes on.
    dialogs->answer(6);
    // Yes lets the replacement go on, although 102 has no duration.
    EXPECT_TRUE(store.ReplaceCustomTestQuestions(7, QStringLiteral("104,102")));
    EXPECT_EQ(questionsOf(7), (QStringList { "104", "102" }));
}

// The step methods do not commit on their own; they run inside the caller's transaction, so
// dropping it without a commit undoes both, and test 7 keeps its two questions.
TEST_F(QuestionLists, StepsInsideTheCallersTransaction)
{
    {
        db::Transaction tx(conn());
        ASSERT_TRUE(store.DeleteAllCustomTestQuestions(7));
        ASSERT_TRUE(store.UpdateCustomTestQuestions(7, QStringLiteral("104")));
        // dropped: rolled back
    }
    EXPECT_EQ(questionsOf(7).size(), 2);
    EXPECT_FALSE(store.DeleteAllCustomTestQuestions(999));
}

TEST_F(QuestionLists, SmallReads)
{
    // Given a question id, returns that question's GroupId; it returns 0 both for a question whose
    // group is 0 and for an unknown id.
    EXPECT_EQ(store.GetGroupIDFromChapter(103), 7);
    EXPECT_EQ(store.GetGroupIDFromChapter(104), 0);
    EXPECT_EQ(store.GetGroupIDFromChapter(999), 0);
    exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (7, 3)"));
    // Question 3 was added after 71 and 72 yet comes first, so the ids come out in ascending
    // order; an unknown test gives an empty string.
    EXPECT_EQ(modUtility::GetCustomTestQuestionIDs(7), QStringLiteral("3,71,72"));
    EXPECT_EQ(modUtility::GetCustomTestQuestionIDs(999), QString());
    exec(QStringLiteral("INSERT INTO CC_QuestionType (QuestionTypeID, QuestionTypeName) VALUES (41, 'Odd ''one''')"));
    // A name holding quotes is still found, and the id comes back as text; an unknown name gives
    // an empty string.
    EXPECT_EQ(clsQuizloom::questionTypeIdByName(QStringLiteral("Odd 'one'")), QStringLiteral("41"));
    EXPECT_EQ(clsQuizloom::questionTypeIdByName(QStringLiteral("none")), QString());
}

TEST_F(QuestionLists, TemplateSubjectRows)
{
    exec(QStringLiteral("INSERT INTO T_Template (TemplateID, TemplateName) VALUES (4, 'Old')"));
    // Template 4 exists, so the new one is 5; the empty item in "3,,1" is skipped, leaving two
    // subject rows.
    EXPECT_EQ(store.GenerateCustomTestTemplate(QStringLiteral("3,,1")), 5);
    EXPECT_EQ(count(QStringLiteral("T_TemplateSubject"), QStringLiteral("TemplateID = 5")), 2);
    EXPECT_EQ(store.GenerateCustomTestTemplate(QString()), 5); // nothing written, the next id still
    EXPECT_EQ(count(QStringLiteral("T_TemplateSubject")), 2);
    // An item that is not a number makes the call return 0.
    EXPECT_EQ(store.GenerateCustomTestTemplate(QStringLiteral("2,x")), 0);
}

} // namespace

// The builder's template list: the templates of the subjects the user may see, each with its id;
// a rights list that is not ids reaches no statement.
TEST_F(QuizloomStore, TemplatesOfTheUsersSubjects)
{
    exec(QStringLiteral("INSERT INTO T_Template (TemplateID, TemplateName, SubjectId) VALUES (7, 'Weekly', 1), "
                        "(9, 'Weekly', 2), (11, 'Monthly', 3)"));
    // Each entry is written as "name=id" and the list is sorted, so the check does not depend on
    // the order that builderTemplates returns.
    auto listed = [] {
        QStringList out;
        for (const builder::TemplateEntry& t : builder::builderTemplates())
            out << QStringLiteral("%1=%2").arg(t.name).arg(t.id);
        out.sort(); // in the order the file gives them
        return out;
    };
    // An empty limit lists every template, "1,3" lists only those of subjects 1 and 3, and "0"
    // lists none.
    const struct
    {
        const char* allowed;
        QStringList expected;
    } cases[] = {
        { "", { "Monthly=11", "Weekly=7", "Weekly=9" } },
        { "1,3", { "Monthly=11", "Weekly=7" } },
        { "0", {} },
    };
    for (const auto& c : cases) {
        modMainModule::AllowedSubjectIds = QLatin1String(c.allowed);
        EXPECT_EQ(listed(), c.expected) << c.allowed;
    }
    // A limit that is no id list allows no subject.
    modMainModule::AllowedSubjectIds = QStringLiteral("1) OR (1=1");
    EXPECT_EQ(listed(), QStringList());
    // The limit is a global, so it is cleared here to keep it from carrying over into another
    // test.
    modMainModule::AllowedSubjectIds.clear();
}
