/*
 * Checks clsGetRec, whose members each open a record set on one catalogue table from a select
 * list, a run of filters and a sort. The suite inserts the catalogue once, and the cases only read
 * it. Each row case runs twice through bothWays: once on record sets as opened, and once while a
 * clsGetRec::WholeRows is alive. Both passes must give the same ids in the same order, with no
 * message box. Further suites cover the sign-in lookup, how each member reports a failing
 * statement, and that a call replaces what the record set held.
 */
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/Globals.h"
#include "core/SystemInfo.h"
#include "core/clsGetRec.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Query = std::function<void(clsGetRec&, db::Recordset&)>;
// One space: the value passed for a filter that is absent.
const QString B = QStringLiteral(" ");
// Empty: no sort, or no subject limit.
const QString E;

// One small catalogue shared by every case; the cases only read it.
class GetRecTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_folder = new TestProgramFolder();
        db::Connection& c = *modMainModule::DBConnection;
        // Board names hold an apostrophe, a percent sign, an underscore, double quotes and a
        // bracket. Board 6 has 'CBSE' only in its description. 'AxB' and '1000 Pass' would also
        // match 'A_B' and '100%' if _ or % acted as wildcards. The descriptions and tips repeat
        // 'optics' and 'mechanics' outside the filtered rows, so a search that leaks past a filter
        // finds too much.
        c.executeScript(QStringLiteral(R"SQL(
            INSERT INTO CC_Board (BoardID, BoardName, Description) VALUES
                (1, 'CBSE', 'Central board'), (2, 'O''Neil', 'Irish'), (3, '100% Pass', 'percent'),
                (4, 'A_B', 'underscore'), (5, 'Quote "Q" [x]', 'quoted'), (6, 'ICSE', 'not CBSE'),
                (7, 'AxB', 'no underscore'), (8, '1000 Pass', 'no percent');
            INSERT INTO CC_Class (ClassID, BoardID, ClassName, Description) VALUES
                (1, 1, 'Class 10', ''), (2, 1, 'Class 12', ''), (3, 2, 'O''Neil Prep', '');
            INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName, Description, TipsTricks) VALUES
                (1, 1, 'Physics', 'mechanics', 'draw diagrams'), (2, 1, 'Chemistry', 'atoms', ''),
                (5, 2, 'Biology', 'cells', ''), (7, 3, 'Maths', '', 'practice mechanics');
            INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName, Description, Weightage) VALUES
                (1, 1, 3, 'Optics', 'light', 10), (2, 1, 1, 'Motion', 'not optics', 5),
                (3, 2, 2, 'Atoms', '', 5), (4, 7, 1, 'Algebra', 'optics of numbers', 5);
            INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES
                (1, 1, 1, 'Lenses'), (2, 1, 2, 'Mirrors'), (3, 2, 1, 'Speed');
            INSERT INTO CC_Submitter (SubmitterID, FirstName, LastName, LastUpdateDate) VALUES
                (1, 'Ann', 'Smith', '2025-01-01 00:00:00'), (2, 'Bob', 'Jones', '2025-02-01 00:00:00'),
                (3, 'Carl', 'Annson', '2025-03-01 00:00:00');
            INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionLevelID, QuestionText, Hint,
                                     Explanation, Marks, IsDemo, ProbableQuestion, IsApproved) VALUES
                (1, 1, 1, 1, 'alpha', '', '', 1, 0, 1, 1), (2, 1, 2, 2, 'beta', 'needle', '', 2, 0, 0, 0),
                (3, 2, 1, 1, 'gamma', '', '', 1, 1, 0, 1), (4, 4, 6, 1, 'delta', 'needle', '', 2.5, 0, 0, 0);
            INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText) VALUES
                (1, 1, 1, 'yes'), (2, 1, 0, 'no'), (3, 2, 1, 'maybe');
            INSERT INTO CC_QuestionYear (QuestionYearID, QuestionID, QuestionYear) VALUES
                (1, 1, '2001'), (2, 2, '2002');
            INSERT INTO CC_FlashCard (FlashCardID, ChapterID, FlashCardText) VALUES (1, 1, 'x'), (2, 4, 'y');
            INSERT INTO CC_Formula (FormulaID, SubjectID, FormulaName, FormulaText) VALUES
                (1, 1, 'F1', 'E=mc2'), (2, 7, 'F2', 'a+b');
            INSERT INTO T_Template (TemplateID, TemplateName, Duration, SubjectId) VALUES
                (1, 'Weekly', 30, 1), (2, 'Final', 90, 2);
            UPDATE ADMIN_USER SET UserID = 'Admin', UserPassword = 'E10ADC3949BA59ABBE56E057F20F883E';
            INSERT INTO ADMIN_USER (UserID, UserName, UserPassword, Role) VALUES
                ('jane', 'Jane Doe', '0123456789ABCDEF0123456789ABCDEF', 0);
        )SQL"));
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

protected:
    // CurrentUserIsAdmin is not reset; the row cases set it themselves.
    void TearDown() override { modMainModule::AllowedSubjectIds.clear(); }

    // Runs a check on the members as they open their record sets, and again reading them whole (as
    // the lookup lists of the combos are read): both ways must answer alike.
    static void bothWays(const std::function<void()>& check)
    {
        for (const bool whole : { false, true }) {
            // Labels each failure with the pass it came from.
            SCOPED_TRACE(whole ? "read whole" : "opened");
            // emplace runs only on the second pass, so WholeRows lives for exactly that check and
            // ends with the iteration.
            std::optional<clsGetRec::WholeRows> reading;
            if (whole)
                reading.emplace();
            check();
        }
    }

    static QList<qint64> ids(db::Recordset& rs, const QString& key)
    {
        QList<qint64> out;
        // Reads up to eof, so the record set is used up afterwards.
        for (; !rs.eof(); rs.moveNext())
            out << rs.toLongLong(key);
        return out;
    }

    static TestProgramFolder* s_folder;
};
TestProgramFolder* GetRecTest::s_folder = nullptr;

struct RowsCase
{
    const char* name;
    QString allowedSubjects;
    // The column whose values are compared, read with toLongLong.
    const char* key;
    Query query;
    QList<qint64> expected; // in the order the member answers them
};

class GetRecRows : public GetRecTest, public ::testing::WithParamInterface<RowsCase>
{
};

TEST_P(GetRecRows, AnswersTheRowsWithoutAnyMessage)
{
    const RowsCase& c = GetParam();
    // An empty limit is an administrator's; a list limits whoever holds it.
    modMainModule::CurrentUserIsAdmin = 1;
    // Only the CC_SUBJECT and T_Template cases give a non-empty limit.
    modMainModule::AllowedSubjectIds = c.allowedSubjects;
    // The dialogs, the clsGetRec and the record set are built inside the check, so each pass
    // starts with nothing left from the other.
    bothWays([&c] {
        ScriptedDialogs dialogs;
        clsGetRec q;
        db::Recordset rs;
        c.query(q, rs);
        // A closed set ends this pass, since there would be no rows to read.
        ASSERT_TRUE(rs.isOpen());
        EXPECT_EQ(ids(rs, QLatin1String(c.key)), c.expected);
        EXPECT_EQ(dialogs.count(), 0);
    });
}

// Arguments follow each member's own order; B leaves a filter out and E gives an empty sort. The
// catalogue is built so that each case fails if a filter is dropped, widened or escapes through an
// OR.
INSTANTIATE_TEST_SUITE_P(
    Members, GetRecRows,
    ::testing::Values(
        // Blank rule: empty and space-only filters are absent.
        RowsCase{"BoardBlankFilters", E, "BoardID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_BOARD(rs, "*", E, B, "   ", "BoardID"); },
                 {1, 2, 3, 4, 5, 6, 7, 8}},
        RowsCase{"BoardIdWithLeadingSpaceIsKept", E, "BoardID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_BOARD(rs, "*", " 5", B, B, E); }, {5}},
        // Text filters are searched for as typed, special characters included.
        RowsCase{"BoardApostrophe", E, "BoardID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_BOARD(rs, "*", B, "O'Neil", B, E); }, {2}},
        RowsCase{"BoardPercentIsNoWildcard", E, "BoardID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_BOARD(rs, "*", B, "100%", B, E); }, {3}},
        RowsCase{"BoardUnderscoreIsNoWildcard", E, "BoardID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_BOARD(rs, "*", B, "A_B", B, E); }, {4}},
        RowsCase{"BoardDoubleQuoteAndBracket", E, "BoardID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_BOARD(rs, "*", B, "\"Q\" [x", B, E); }, {5}},
        RowsCase{"BoardNameIgnoresCase", E, "BoardID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_BOARD(rs, "*", B, "o'neil", B, E); }, {2}},
        RowsCase{"BoardSearchNameOrDescription", E, "BoardID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_BOARD(rs, "*", B, "CBSE", "CBSE", "BoardID"); },
                 {1, 6}},
        // The description's OR stays inside the id filter.
        RowsCase{"BoardIdsAndDescription", E, "BoardID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_BOARD(rs, "*", "1", B, "Irish", E); }, {}},
        // Id lists that are not digits and commas answer no rows and no message.
        RowsCase{"BoardInjectedIdList", E, "BoardID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_BOARD(rs, "*", "1) OR (1=1", B, B, E); }, {}},
        RowsCase{"BoardWordAsId", E, "BoardID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_BOARD(rs, "*", "abc", B, B, E); }, {}},
        RowsCase{"ClassEitherList", E, "ClassID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_CLASS(rs, "*", "3", "1", B, B, "ClassID"); },
                 {1, 2, 3}},
        RowsCase{"ClassEitherListThenName", E, "ClassID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_CLASS(rs, "*", "3", "1", "12", B, E); }, {2}},
        RowsCase{"ClassApostrophe", E, "ClassID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_CLASS(rs, "*", B, B, "O'Neil", B, E); }, {3}},
        // Subjects: AllowedSubjectIds applies when the id filter is blank.
        RowsCase{"SubjectAdministratorSeesAll", E, "SubjectID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_SUBJECT(rs, "*", B, B, B, B, "SubjectID"); },
                 {1, 2, 5, 7}},
        RowsCase{"SubjectUserWithoutSubjects", "0", "SubjectID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_SUBJECT(rs, "*", B, B, B, B, E); }, {}},
        RowsCase{"SubjectUserWithTwo", "2,5", "SubjectID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_SUBJECT(rs, "*", B, B, B, B, "SubjectID"); }, {2, 5}},
        RowsCase{"SubjectIdsWinOverAllowed", "2,5", "SubjectID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_SUBJECT(rs, "*", "7", B, B, B, E); }, {7}},
        RowsCase{"SubjectDescriptionStaysInsideAllowed", "2,5", "SubjectID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_SUBJECT(rs, "*", B, B, B, "mechanics", E); }, {}},
        RowsCase{"SubjectDescriptionOrTips", "1,7", "SubjectID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_SUBJECT(rs, "*", B, B, B, "mechanics", "SubjectID"); },
                 {1, 7}},
        RowsCase{"SubjectOfClass", E, "SubjectID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_SUBJECT(rs, "*", B, "1", B, B, "SubjectID"); }, {1, 2}},
        // Chapters.
        RowsCase{"ChapterOfSubjectByNumber", E, "ChapterID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // Subject 1 sorted by CHAPTERNUMBER: chapter 2 (number 1) comes before
                     // chapter 1 (number 3).
                     q.CC_CHAPTER(rs, "DISTINCT CCC.CHAPTERID, CHAPTERNAME, CHAPTERNUMBER", B, "1", B, B, B, B, B, B, B,
                                  "CHAPTERNUMBER");
                 },
                 {2, 1}},
        RowsCase{"ChapterSubjectZeroIsAbsent", E, "ChapterID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // A subject of '0' counts as absent, so all four chapters come back.
                     q.CC_CHAPTER(rs, "*", B, "0", B, B, B, B, B, B, B, "ChapterID");
                 },
                 {1, 2, 3, 4}},
        RowsCase{"ChapterNameOrDescriptionInsideSubject", E, "ChapterID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // 'optics' finds chapter 1 by its name and chapter 2 by its description.
                     // Chapter 4's description holds the word too, but subject 1 keeps it out, so
                     // the OR sits inside the subject filter.
                     q.CC_CHAPTER(rs, "*", B, "1", B, "optics", B, B, B, B, B, "ChapterID");
                 },
                 {1, 2}},
        RowsCase{"ChapterOfBoard", E, "ChapterID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // Board 1 holds class 1, whose subjects 1 and 2 own chapters 1 to 3.
                     q.CC_CHAPTER(rs, "*", B, B, B, B, B, B, B, "1", B, "ChapterID");
                 },
                 {1, 2, 3}},
        RowsCase{"ChapterOfClass", E, "ChapterID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // Class 3 holds only subject 7, whose one chapter is 4.
                     q.CC_CHAPTER(rs, "*", B, B, B, B, B, B, B, B, "3", "ChapterID");
                 },
                 {4}},
        RowsCase{"ChapterWeightage", E, "ChapterID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // Only chapter 1 has weightage 10.
                     q.CC_CHAPTER(rs, "*", B, B, B, B, B, B, "10", B, B, E);
                 },
                 {1}},
        RowsCase{"TopicsOfChapter", E, "TopicID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // Chapter 1's topics, ordered by topic number.
                     q.CC_TOPICS(rs, "DISTINCT CCT.TOPICID, TOPICNO, TOPICNAME", B, "1", B, B, B, "Chapterid,TopicNo");
                 },
                 {1, 2}},
        RowsCase{"TopicName", E, "TopicID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_TOPICS(rs, "*", B, B, B, "mirr", B, E); }, {2}},
        // The fixed type lists.
        RowsCase{"QuestionTypesForImportByName", E, "QuestionTypeID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // The type rows come with the program's database, not from the script. The
                     // import list is ordered by name, so the ids come out unsorted.
                     q.CC_QUESTION_TYPE_Import(rs, "DISTINCT QUESTIONTYPEID, QUESTIONTYPENAME", B, B, E);
                 },
                 {11, 6, 10, 9, 2, 8, 1, 4, 7}},
        RowsCase{"SubQuestionTypesInTableOrder", E, "QuestionTypeID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // With no sort, the rows keep table order.
                     q.CC_SUB_QUESTION_TYPE(rs, "DISTINCT QUESTIONTYPEID, QUESTIONTYPENAME", B, B, E);
                 },
                 {1, 2, 4, 6, 7, 8, 9, 10}},
        RowsCase{"QuestionTypeIds", E, "QuestionTypeID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_QUESTION_TYPE(rs, "*", "3,14", B, "QuestionTypeID"); },
                 {3, 14}},
        RowsCase{"Levels", E, "QuestionLevelID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_QUESTION_LEVEL(rs, "*", B, B, "QuestionLevelID"); },
                 {1, 2, 3}},
        RowsCase{"TestTypesOfTemplateEditor", E, "TESTTYPEID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // The id list keeps only the test types it names.
                     q.CC_TESTTYPE(rs, "DISTINCT TESTTYPEID,TESTTYPE", "1,2,3,5,7,8,9", B, "TESTTYPEID");
                 },
                 {1, 2, 3, 5, 7, 8, 9}},
        RowsCase{"TestTypeName", E, "TESTTYPEID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_TESTTYPE(rs, "*", B, "wise", "TESTTYPEID"); },
                 {4, 5, 7, 8, 9, 10}},
        // Submitters: first or last name, newest first; the OR stays inside the id filter.
        RowsCase{"SubmitterSearchNewestFirst", E, "SubmitterID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // A first-name search also finds the submitter whose last name merely
                     // contains the same letters, so names match in part.
                     q.CC_SUBMITTER(rs, "SubmitterID, FirstName, LastName", B, "Ann", "Ann", "LastUpdateDate");
                 },
                 {3, 1}},
        RowsCase{"SubmitterIdsAndLastName", E, "SubmitterID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_SUBMITTER(rs, "*", "2", B, "Ann", E); }, {}},
        // Questions of a chapter with search; the chapter delete's "0" filters are absent.
        RowsCase{"QuestionSearchInsideChapter", E, "QuestionID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // The select list may carry spaces. 'needle' is in the hints of questions 2
                     // and 4, but only question 2 is in chapter 1.
                     q.CC_QUESTION(rs, " * ", B, "1", B, B, "needle", B, B, B, B, B, B, B, E);
                 },
                 {2}},
        RowsCase{"QuestionChapterDelete", E, "QuestionID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // The three '0' filters count as absent, leaving every question of chapter 1.
                     q.CC_QUESTION(rs, " * ", B, "1", B, B, B, B, B, B, "0", "0", "0", B, "QuestionID");
                 },
                 {2, 1}},
        RowsCase{"QuestionOfBoard", E, "QuestionID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // Board 2 reaches question 4 through class 3, subject 7 and chapter 4.
                     q.CC_QUESTION(rs, "*", B, B, B, B, B, B, B, B, "2", B, B, B, E);
                 },
                 {4}},
        RowsCase{"QuestionOfSubjectWithMarks", E, "QuestionID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // Subject 1 with marks 1 keeps questions 1 and 3 and drops question 2, which
                     // is worth 2.
                     q.CC_QUESTION(rs, "*", B, B, B, B, B, B, "1", B, B, B, "1", B, "QuestionID");
                 },
                 {3, 1}},
        RowsCase{"QuestionDemo", E, "QuestionID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // 'True' selects demo questions, and only question 3 has IsDemo set.
                     q.CC_QUESTION(rs, "*", B, B, B, B, B, B, B, B, B, B, B, "True", E);
                 },
                 {3}},
        // Question picking.
        RowsCase{"QuestionsNotApproved", E, "QuestionID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // With the last argument false, only the unapproved questions 2 and 4 come
                     // back.
                     q.CC_Questions(rs, "QUESTIONID", B, B, B, B, B, B, B, B, B, "", "", B, false);
                 },
                 {2, 4}},
        RowsCase{"QuestionsApprovedOfChapters", E, "QuestionID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // With it true, only approved questions of chapters 1 and 2 come back.
                     q.CC_Questions(rs, "QUESTIONID,MARKS ", B, "1,2", B, B, B, B, B, B, B, "", "", B, true);
                 },
                 {1, 3}},
        RowsCase{"QuestionsTypeOrderTrueFirst", E, "QuestionID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // '6' in the type-order position puts question type 6 first, so question 4
                     // precedes question 2.
                     q.CC_Questions(rs, "QUESTIONID", B, B, B, B, B, B, B, B, B, "", "6", B, false);
                 },
                 {4, 2}},
        RowsCase{"QuestionsExcludedAndMarks", E, "QuestionID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // Of the unapproved questions, only question 4 is worth 2.5 marks, and the
                     // '2' in the excluded position leaves it in.
                     q.CC_Questions(rs, "QUESTIONID", B, B, B, B, B, "2.5", B, B, B, "", "", "2", false);
                 },
                 {4}},
        RowsCase{"QuestionsProbable", E, "QuestionID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // '-1' is read as true: question 1 is the only probable one.
                     q.CC_Questions(rs, "QUESTIONID", B, B, B, B, B, B, B, "-1", B, "", "", B, true);
                 },
                 {1}},
        RowsCase{"QuestionsFixedTail", E, "QuestionID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // The tail 'LIMIT 1' cuts the unapproved questions down to the first.
                     q.CC_Questions(rs, "QUESTIONID", B, B, B, B, B, B, B, B, B, "LIMIT 1", "", B, false);
                 },
                 {2}},
        RowsCase{"AnswersCorrectAsJetTrue", E, "AnswerID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_ANSWER(rs, "*", B, "1", "-1", B, B, E); }, {1}},
        RowsCase{"AnswersWrong", E, "AnswerID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_ANSWER(rs, "*", B, "1", "0", B, B, E); }, {2}},
        RowsCase{"YearOfQuestion", E, "QuestionYearID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_QUESTION_YEAR(rs, "*", B, B, "2002", E); }, {2}},
        RowsCase{"FlashCardChapterZeroIsAbsent", E, "FlashCardID",
                 [](clsGetRec& q, db::Recordset& rs) {
                     // Chapter '0' counts as absent, so both cards come back.
                     q.CC_FLASH_CARD(rs, "*", B, "0", B, B, B, B, "FlashCardID");
                 },
                 {1, 2}},
        RowsCase{"FlashCardOfChapter", E, "FlashCardID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_FLASH_CARD(rs, "*", B, "1", B, B, B, B, E); }, {1}},
        RowsCase{"FlashCardOfBoard", E, "FlashCardID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_FLASH_CARD(rs, "*", B, B, B, B, "2", B, E); }, {2}},
        RowsCase{"FormulaSubjectZeroIsAbsent", E, "FormulaID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_FORMULA(rs, "*", B, "0", B, "FormulaID"); }, {1, 2}},
        RowsCase{"FormulaOfSubject", E, "FormulaID",
                 [](clsGetRec& q, db::Recordset& rs) { q.CC_FORMULA(rs, "*", B, "7", B, E); }, {2}},
        RowsCase{"TemplatesOfAllowedSubjects", "2", "TemplateID",
                 [](clsGetRec& q, db::Recordset& rs) { q.T_Template(rs, "ignored", B, B, B, B, E); }, {2}},
        RowsCase{"TemplateName", E, "TemplateID",
                 [](clsGetRec& q, db::Recordset& rs) { q.T_Template(rs, "ignored", B, "week", B, B, E); }, {1}}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

// Users: the id is matched without regard to case, the digest exactly, and nothing typed
// changes the statement.
struct UserCase
{
    const char* name;
    // Matched to the stored id without regard to case.
    QString userId;
    // Compared with the stored digest in full; a part of it finds nothing.
    QString digest;
    QStringList expected;
};

class AdminUser : public GetRecTest, public ::testing::WithParamInterface<UserCase>
{
};

TEST_P(AdminUser, SignInLookup)
{
    const UserCase& c = GetParam();
    ScriptedDialogs dialogs;
    clsGetRec q;
    db::Recordset rs;
    // Only the id and the digest filters are given; the other filters are blank and the sort is
    // empty.
    q.ADMIN_USER(rs, "UserName, UserPassword, UserId, Role,Reserve_Col3,Reserve_Col4,ApprovedStatus ", c.userId, B,
        c.digest, B, E);
    ASSERT_TRUE(rs.isOpen());
    QStringList found;
    for (; !rs.eof(); rs.moveNext())
        found << rs.text("UserId");
    EXPECT_EQ(found, c.expected);
    EXPECT_EQ(dialogs.count(), 0);
}

// The digest the setup script stores for the administrator row.
const QString adminDigest = QStringLiteral("E10ADC3949BA59ABBE56E057F20F883E");

// Injected quotes of either kind find no row, so typed text cannot widen the match. The last case
// gives only an id and still finds that user.
INSTANTIATE_TEST_SUITE_P(Members, AdminUser,
    ::testing::Values(UserCase { "LowerCaseIdFindsStoredAdmin", "admin", adminDigest, { "Admin" } },
        UserCase { "UpperCaseId", "ADMIN", adminDigest, { "Admin" } },
        UserCase { "WrongDigest", "admin", "0123456789ABCDEF0123456789ABCDEF", {} },
        UserCase { "DigestFragment", "admin", "3949BA59", {} },
        UserCase { "InjectedId", "ADMIN\" OR \"1\"=\"1", "00000000000000000000000000000000", {} },
        UserCase { "InjectedIdWithApostrophe", "admin' OR '1'='1", adminDigest, {} },
        UserCase { "IdOnly", "JANE", "", { "jane" } }),
    [](const ::testing::TestParamInfo<UserCase>& info) { return std::string(info.param.name); });

// How each member reports a statement that fails (a sort of one space).
enum class Kind { Message, Login, Silent, Caller };

struct ErrorCase
{
    const char* name;
    // Message means one plain box captioned with the application title, and Login means one box
    // captioned 'Login'. Silent means no box, and Caller means the error is thrown on.
    Kind kind;
    Query query;
};

class GetRecErrors : public GetRecTest, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(GetRecErrors, ReportAsTheMemberSays)
{
    const ErrorCase& c = GetParam();
    // Both passes must report alike, whether WholeRows is alive or not.
    bothWays([&c] {
        ScriptedDialogs dialogs;
        clsGetRec q;
        db::Recordset rs;
        // Members that hand the failure to the caller throw platform::Error and show nothing.
        if (c.kind == Kind::Caller) {
            EXPECT_THROW(c.query(q, rs), platform::Error);
            EXPECT_EQ(dialogs.count(), 0);
            return;
        }
        c.query(q, rs);
        // Every other member catches the failure and leaves the record set closed.
        EXPECT_FALSE(rs.isOpen());
        if (c.kind == Kind::Silent) {
            EXPECT_EQ(dialogs.count(), 0);
            return;
        }
        ASSERT_EQ(dialogs.count(), 1);
        // Both message kinds are plain boxes with text; only the style and caption tell them
        // apart.
        EXPECT_EQ(dialogs.last().kind, dialogs::Kind::Plain);
        EXPECT_FALSE(dialogs.last().text.isEmpty());
        if (c.kind == Kind::Message) {
            EXPECT_EQ(dialogs.last().style, 0);
            EXPECT_EQ(dialogs.last().caption, modMainModule::ApplicationTitle());
        } else {
            EXPECT_EQ(dialogs.last().style, 64);
            EXPECT_EQ(dialogs.last().caption, QStringLiteral("Login"));
        }
    });
}

// Most cases fail through their one-space sort. TypesForImportWithIds fails with an empty sort,
// its id list being the only filter it sets.
INSTANTIATE_TEST_SUITE_P(Members, GetRecErrors,
    ::testing::Values(
        ErrorCase { "Board", Kind::Message, [](clsGetRec& q, db::Recordset& rs) { q.CC_BOARD(rs, "*", B, B, B, B); } },
        ErrorCase {
            "TestType", Kind::Message, [](clsGetRec& q, db::Recordset& rs) { q.CC_TESTTYPE(rs, "*", B, B, B); } },
        ErrorCase { "User", Kind::Message, [](clsGetRec& q, db::Recordset& rs) { q.CC_USER(rs, "*", B, B, B); } },
        ErrorCase { "AdminUser", Kind::Login,
            [](clsGetRec& q, db::Recordset& rs) { q.ADMIN_USER(rs, "*", "admin", B, B, B, B); } },
        ErrorCase {
            "Class", Kind::Silent, [](clsGetRec& q, db::Recordset& rs) { q.CC_CLASS(rs, "*", B, B, B, B, B); } },
        ErrorCase { "Chapter", Kind::Silent,
            [](clsGetRec& q, db::Recordset& rs) { q.CC_CHAPTER(rs, "*", B, B, B, B, B, B, B, B, B, B); } },
        ErrorCase { "TypesForImportWithIds", Kind::Silent,
            [](clsGetRec& q, db::Recordset& rs) { q.CC_QUESTION_TYPE_Import(rs, "*", "1", B, E); } },
        ErrorCase {
            "Submitter", Kind::Caller, [](clsGetRec& q, db::Recordset& rs) { q.CC_SUBMITTER(rs, "*", B, B, B, B); } },
        ErrorCase {
            "Year", Kind::Caller, [](clsGetRec& q, db::Recordset& rs) { q.CC_QUESTION_YEAR(rs, "*", B, B, B, B); } },
        ErrorCase { "FlashCard", Kind::Caller,
            [](clsGetRec& q, db::Recordset& rs) { q.CC_FLASH_CARD(rs, "*", B, B, B, B, B, B, B); } }),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(GetRecTest, EachCallStartsAFreshRecordSet)
{
    clsGetRec q;
    db::Recordset rs;
    // The first call opens all eight boards, and then the set is paged.
    q.CC_BOARD(rs, "*", B, B, B, E);
    rs.setPageSize(3);
    rs.setAbsolutePage(2);
    // A second call on the same set must start over: page size back to 10, one record, positioned
    // on it.
    q.CC_BOARD(rs, "*", "2", B, B, E);
    EXPECT_EQ(rs.pageSize(), 10);
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.absolutePosition(), 1);
}

TEST_F(GetRecTest, ReadWholeTheFieldsAndValuesAreTheOpenedOnes)
{
    // A DISTINCT board list, the chapters of subject 1 by number, every question, and the topics
    // of a chapter that has none.
    const Query queries[] = {
        [](clsGetRec& q, db::Recordset& rs) { q.CC_BOARD(rs, "DISTINCT BOARDID, BOARDNAME", B, B, B, E); },
        [](clsGetRec& q, db::Recordset& rs) {
            q.CC_CHAPTER(
                rs, "DISTINCT CCC.CHAPTERID, CHAPTERNAME, CHAPTERNUMBER", B, "1", B, B, B, B, B, B, B, "CHAPTERNUMBER");
        },
        [](clsGetRec& q, db::Recordset& rs) { q.CC_QUESTION(rs, "*", B, B, B, B, B, B, B, B, B, B, B, B, E); },
        [](clsGetRec& q, db::Recordset& rs) { q.CC_TOPICS(rs, "*", B, "99", B, B, B, E); }, // no rows
    };
    // Collects the field names, the record count and each value as type:text, with WholeRows alive
    // or not.
    auto read = [](const Query& query, bool whole) {
        std::optional<clsGetRec::WholeRows> reading;
        if (whole)
            reading.emplace();
        clsGetRec q;
        db::Recordset rs;
        query(q, rs);
        QStringList out;
        for (int f = 0; f < rs.fieldCount(); ++f)
            out << rs.fieldName(f);
        out << QString::number(rs.recordCount());
        for (; !rs.eof(); rs.moveNext())
            for (int f = 0; f < rs.fieldCount(); ++f)
                out << QString::fromLatin1(rs.field(f).typeName()) + QLatin1Char(':') + rs.text(f);
        return out;
    };
    for (const Query& query : queries)
        EXPECT_EQ(read(query, true), read(query, false));
}

TEST_F(GetRecTest, WithoutConnectionSilentMembersAnswerAClosedRecordSet)
{
    // With the connection moved out, every statement fails; it is moved back at the end.
    std::unique_ptr<db::Connection> saved = std::move(modMainModule::DBConnection);
    ScriptedDialogs dialogs;
    clsGetRec q;
    db::Recordset rs;
    // CC_CLASS stays silent and leaves the set closed.
    q.CC_CLASS(rs, "*", B, B, B, B, E);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(dialogs.count(), 0);
    // CC_SUBMITTER throws to the caller instead.
    EXPECT_THROW(q.CC_SUBMITTER(rs, "*", B, B, B, E), platform::Error);
    modMainModule::DBConnection = std::move(saved);
}

} // namespace
