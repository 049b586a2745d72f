/*
 * Checks the paper-data readers of modMainModule against rows that the PaperTest fixture writes:
 * question types with a base type, questions with chapter, type, marks and group, subjects,
 * chapters and custom-test subjects. Each test seeds only the rows it reads. The parameterised
 * suite splits the types of a comma-separated list of question ids into an objective and a
 * subjective list held in shared globals. The other tests read names, tips, marks, chapters and
 * groups, and check that WholeNumberOf turns stored values into numbers as those readers do. The
 * last test expects malformed id lists to throw platform::Error while the question table stays
 * intact.
 */
#include "PaperTestSupport.h"

#include "papers/PaperData.h"
#include "platform/Error.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

class PaperDataTest : public PaperTest
{
};

// One row of the parameterised suite: name becomes the test's name, and objective and subjective
// are the expected lists, each id followed by a comma.
struct TypeListCase
{
    const char* name;
    QList<qint64> questionTypes; // one question per entry, ids 1, 2, ... in this order
    const char* objective;
    const char* subjective;
};

class QuestionTypeListsTest : public PaperTest, public ::testing::WithParamInterface<TypeListCase>
{
};

TEST_P(QuestionTypeListsTest, SplitsObjectiveFromSubjectiveInAscendingOrder)
{
    // User types 101 and 102 sit on bases 2 and 14, which the cases expect to count as objective;
    // 103 sits on base 10 and is expected to be subjective.
    addQuestionType(101, QStringLiteral("PICK TWO"), 2);
    addQuestionType(102, QStringLiteral("REASONS"), 14);
    addQuestionType(103, QStringLiteral("ESSAY"), 10);
    QStringList ids;
    // Question i+1 gets chapter 1 and the i-th type, and its id joins the list, for example
    // "1,2,3".
    for (qsizetype i = 0; i < GetParam().questionTypes.size(); ++i) {
        addQuestion(i + 1, 1, GetParam().questionTypes[i]);
        ids << QString::number(i + 1);
    }
    // Seeding both lists with stale text shows that the call replaces them; an empty expectation,
    // as in SubjectiveOnly, fails if that text survives.
    ObjectiveTypeIDList = QStringLiteral("stale,");
    SubjectiveTypeIDList = QStringLiteral("stale,");
    GetQuestionTypeLists(ids.join(QLatin1Char(',')));
    EXPECT_EQ(ObjectiveTypeIDList, QLatin1String(GetParam().objective));
    EXPECT_EQ(SubjectiveTypeIDList, QLatin1String(GetParam().subjective));
}

// Traced: in UserTypeOnBase2IsObjective, questions 1 to 3 have types 101, 8 and 1; 1 and 101 (base
// 2) are objective, giving "1,101,", and 8 is subjective. EachTypeOnce shows that a repeated type
// is listed once.
INSTANTIATE_TEST_SUITE_P(Types, QuestionTypeListsTest,
    ::testing::Values(TypeListCase { "UserTypeOnBase2IsObjective", { 101, 8, 1 }, "1,101,", "8," },
        TypeListCase { "SubjectiveOnly", { 9, 6 }, "", "6,9," },
        TypeListCase { "UserTypeOnBase14IsObjective", { 102 }, "102,", "" },
        TypeListCase { "UserTypeOnSubjectiveBase", { 103, 14, 11 }, "11,14,", "103," },
        TypeListCase { "EachTypeOnce", { 8, 8, 4, 8, 4 }, "4,", "8," },
        TypeListCase {
            "EveryObjectiveBase", { 14, 13, 12, 11, 4, 2, 1, 3, 5, 7, 10 }, "1,2,4,11,12,13,14,", "3,5,7,10," }),
    [](const auto& info) { return std::string(info.param.name); });

// The expected 2 is the base of 101, the larger type id, not type 8 of the last listed question.
TEST_F(PaperDataTest, TypeListsLeaveTheBaseTypeOfTheLastTypeInHand)
{
    addQuestionType(101, QStringLiteral("PICK TWO"), 2);
    addQuestion(1, 1, 101);
    addQuestion(2, 1, 8);
    CurrentAnswerType = 0;
    GetQuestionTypeLists(QStringLiteral("1,2"));
    EXPECT_EQ(CurrentAnswerType, 2);
}

TEST_F(PaperDataTest, BaseTypeNameOfBuiltInUserAndUnknownTypes)
{
    addQuestionType(101, QStringLiteral("PASSAGE WITH PICTURES"), 11);
    addQuestionType(102, QStringLiteral("ORPHAN"), 77); // its base has no row
    exec(QStringLiteral("insert into CC_QuestionType (QuestionTypeID, QuestionTypeName) values (103, 'NO BASE')"));
    // An existing row always gives its own name, while a missing base row (102) or an unset base
    // (103) gives an empty base name; 999 gives empty for both.
    const struct
    {
        qint64 type;
        const char* base;
        const char* own;
    } cases[] = {
        { 11, "COMPREHENSION", "COMPREHENSION" },
        { 101, "COMPREHENSION", "PASSAGE WITH PICTURES" },
        { 6, "FILL IN THE BLANKS", "FILL IN THE BLANKS" },
        { 102, "", "ORPHAN" },
        { 103, "", "NO BASE" },
        { 999, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(GetBaseQuestionTypeName(c.type), QLatin1String(c.base));
        EXPECT_EQ(GetQuestionTypeName(c.type), QLatin1String(c.own));
    }
}

TEST_F(PaperDataTest, DistinctMarksAscendingWithNullAsZero)
{
    // The fourth argument is the marks; a null value is expected to read as 0, so questions 4 and
    // 5 yield a single 0.
    addQuestion(1, 1, 1, 2);
    addQuestion(2, 1, 1, 0.5);
    addQuestion(3, 1, 1, 2);
    addQuestion(4, 1, 1, QVariant());
    addQuestion(5, 1, 1, 0);
    addQuestion(6, 1, 1, 10);
    addQuestion(7, 1, 1, 1);
    // "6,7,1" expects 1,2,10: a text sort would give 1,10,2.
    const struct
    {
        const char* ids;
        const char* marks;
    } cases[] = {
        { "1,2,3,4", "0,0.5,2" },
        { "1,1,3", "2" },
        { "4,5", "0" }, // no second group of 0 marks
        { "7,1,7", "1,2" },
        { "6,7,1", "1,2,10" }, // numbers, not texts
        { "999", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ids);
        EXPECT_EQ(GetDistinctMarks(QLatin1String(c.ids)), QLatin1String(c.marks));
    }
}

TEST_F(PaperDataTest, ChaptersAndSubjectsAreDistinctAndAscending)
{
    addQuestion(1, 10, 1);
    addQuestion(2, 9, 1);
    addQuestion(3, 10, 1);
    addQuestion(4, 100, 1);
    EXPECT_EQ(GetChaptersOfQuestions(QStringLiteral("1,2,3,4")), QStringLiteral("9,10,100"));
    // A space after a comma is accepted here, though a lone space is refused in the last test.
    EXPECT_EQ(GetChaptersOfQuestions(QStringLiteral("3, 1")), QStringLiteral("10"));

    for (qint64 subject : { 12, 3, 12, 20 })
        exec(QStringLiteral("insert into T_CustomTestSubject (CustomTestID, SubjectID) values (5, ?)"), { subject });
    exec(QStringLiteral("insert into T_CustomTestSubject (CustomTestID, SubjectID) values (6, 4)"));
    EXPECT_EQ(GetSubjectsOfCustomTest(5), QStringLiteral("3,12,20"));
    EXPECT_EQ(GetSubjectsOfCustomTest(6), QStringLiteral("4"));
    // A custom test with no subject rows gives a null QString.
    EXPECT_EQ(GetSubjectsOfCustomTest(7), QString());
}

TEST_F(PaperDataTest, NamesAndTipsAsStoredExceptABlankSubjectTip)
{
    const QString tips = QStringLiteral("<P>Draw the <B>diagram</B> first</P>");
    exec(QStringLiteral("insert into CC_Subject (SubjectID, SubjectName, TipsTricks) values "
                        "(1, 'Physics', ' '), (2, 'Chemistry', ?), (3, 'Biology', null)"),
        { tips });
    exec(QStringLiteral("insert into CC_Chapter (ChapterID, ChapterName, TipsTricks) values "
                        "(1, 'Optics', ' '), (2, 'Waves', ?), (3, 'Heat', null)"),
        { tips });
    const struct
    {
        qint64 id;
        const char* subjectName;
        QString subjectTips;
        const char* chapterName;
        QString chapterTips;
    } cases[] = {
        { 1, "Physics", QString(), "Optics", QStringLiteral(" ") },
        { 2, "Chemistry", tips, "Waves", tips },
        { 3, "Biology", QString(), "Heat", QString() },
        { 4, "", QString(), "", QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetSubjectName(c.id), QLatin1String(c.subjectName));
        EXPECT_EQ(GetSubjectTipsTricks(c.id), c.subjectTips);
        EXPECT_EQ(GetChapterName(c.id), QLatin1String(c.chapterName));
        EXPECT_EQ(GetChapterTipsTricks(c.id), c.chapterTips);
    }
}

TEST_F(PaperDataTest, ChapterNumberAndGroupOfAQuestion)
{
    exec(QStringLiteral(
        "insert into CC_Chapter (ChapterID, ChapterNumber) values (1, 7), (2, null), (3, 12), (4, 2.5), (5, 3.5)"));
    addQuestion(1, 1, 1, 1, 0);
    addQuestion(2, 2, 11, 1, 5);
    addQuestion(3, 44, 1, 1, 0); // its chapter is gone
    addQuestion(4, 3, 11, 1, 123456);
    addQuestion(5, 4, 1); // chapters numbered by halves round to the even neighbour
    addQuestion(6, 5, 1);
    // Missing chapter rows and null chapter numbers both read 0; a missing question reads 0 for
    // the group too.
    const struct
    {
        qint64 question;
        qint64 chapterNumber;
        qint64 group;
    } cases[] = {
        { 1, 7, 0 },
        { 2, 0, 5 },
        { 3, 0, 0 },
        { 4, 12, 123456 },
        { 5, 2, 0 },
        { 6, 4, 0 },
        { 99, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        EXPECT_EQ(GetChapterNumberOfQuestion(c.question), c.chapterNumber);
        EXPECT_EQ(GetGroupIDOfQuestion(c.question), c.group);
    }
}

// A value read with its row (a group id beside the question's text) reads as the single readers
// read it.
TEST(WholeNumberOf, ReadsAsTheReadersDo)
{
    // Half values round to the even neighbour (2.5 to 2, 3.5 to 4, -1.5 to -2); numeric text
    // converts, and other text or null gives 0.
    const struct
    {
        QVariant stored;
        qint64 number;
    } cases[] = {
        { QVariant(), 0 },
        { QVariant(qint64(123456)), 123456 },
        { QVariant(2.5), 2 },
        { QVariant(3.5), 4 },
        { QVariant(-1.5), -2 },
        { QVariant(QStringLiteral("17")), 17 },
        { QVariant(QStringLiteral("x")), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(WholeNumberOf(c.stored), c.number);
    }
}

TEST_F(PaperDataTest, AnythingButAnIdListIsRefusedBeforeItReachesTheDatabase)
{
    addQuestion(1, 1, 1);
    // Empty and blank lists, a trailing comma, SQL fragments, a semicolon and a letter must each
    // throw from all three readers.
    for (const char* ids : { "", " ", "1,", "1) or (1=1", "1); delete from CC_Question; select (1", "1;2", "a" }) {
        SCOPED_TRACE(ids);
        EXPECT_THROW(GetDistinctMarks(QLatin1String(ids)), platform::Error);
        EXPECT_THROW(GetChaptersOfQuestions(QLatin1String(ids)), platform::Error);
        EXPECT_THROW(GetQuestionTypeLists(QLatin1String(ids)), platform::Error);
    }
    // A count of 1 shows that the delete fragment never ran.
    EXPECT_EQ(DBConnection->scalar(QStringLiteral("select count(*) from CC_Question")).toInt(), 1);
}

} // namespace
