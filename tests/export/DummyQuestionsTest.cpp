/*
 * Checks the generator of demo content against a database that SetUp seeds with one board, class
 * and subject row. The first test traces the row counts one run writes, where the correct picks
 * fall, and how a second run numbers its chapter after the first. The second test plants a trigger
 * that refuses the last answer row. It then requires that the failed run leaves none of its rows
 * behind in any of the five tables.
 */
#include "export/DummyQuestions.h"

#include "TestProgramFolder.h"

#include "core/Globals.h"
#include "core/Scrambler.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

namespace {

class DummyQuestionsTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The generator is called with 1, 2 and 3, the IDs inserted here, so these rows must exist
        // before every test.
        conn().executeScript(
            QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'B');"
                           "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (2, 1, 'C');"
                           "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (3, 2, 'S');"));
    }
    db::Connection& conn() { return *modMainModule::DBConnection; }
    qint64 count(const QString& table)
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
};

} // namespace

TEST_F(DummyQuestionsTest, OneChapterOfTwelveQuestionsWithTheirPicks)
{
    const DummyQuestions::Counts n = DummyQuestions::GenerateDummyQuestions(conn(), 1, 2, 3, 1, 1);
    EXPECT_EQ(n.chapters, 1);
    const QList<qint64> counts { count(QStringLiteral("CC_Chapter")), count(QStringLiteral("CC_FlashCard")),
        count(QStringLiteral("CC_Question")), count(QStringLiteral("CC_QuestionYear")),
        count(QStringLiteral("CC_Answer")) };
    // Twelve questions with four answers each give the 48 answer rows, and each question gets
    // exactly one year row.
    EXPECT_EQ(counts, (QList<qint64> { 1, 20, 12, 12, 48 }));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT ChapterName || ':' || ChapterNumber FROM CC_Chapter")).toString(),
        "Chapter 1:1");
    // the type-1 questions of kinds 1-4 take the picks 1, 0, 3, 2 (the 1st, 4th, 7th, 10th question)
    const QVariant correct = conn().scalar(QStringLiteral(
        "SELECT group_concat(p) FROM (SELECT (a.AnswerID - 1) % 4 AS p FROM CC_Answer a "
        "JOIN CC_Question q ON q.QuestionID = a.QuestionID WHERE q.QuestionTypeID = 1 AND a.IsCorrect = 1 "
        "ORDER BY a.AnswerID)"));
    // (AnswerID - 1) % 4 is an answer's place within its question only because IDs start at 1 and
    // every question has four answers: AnswerID 2 gives pick 1, AnswerID 13 gives pick 0.
    EXPECT_EQ(correct.toString(), "1,0,3,2");
    EXPECT_EQ(
        modMainModule::DecryptText(
            conn().scalar(QStringLiteral("SELECT QuestionText FROM CC_Question WHERE QuestionID = 1")).toString(), 1),
        "Demo Question - This is Question #1 of Chapter 1");
    // a second run continues the chapter numbers
    DummyQuestions::GenerateDummyQuestions(conn(), 1, 2, 3, 1, 1);
    // MAX compares the names as text, which orders 'Chapter 2' after 'Chapter 1' while there are
    // fewer than ten chapters.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT MAX(ChapterName) FROM CC_Chapter")).toString(), "Chapter 2");
}

TEST_F(DummyQuestionsTest, AFailureAtTheLastAnswerLeavesNoRowOfTheRun)
{
    // AnswerID 48 is the last of the 48 answer rows, so the refusal comes only after every other
    // table has already been written to.
    conn().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CC_Answer WHEN NEW.AnswerID = 48 "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(DummyQuestions::GenerateDummyQuestions(conn(), 1, 2, 3, 1, 1), platform::Error);
    for (const char* table : { "CC_Chapter", "CC_FlashCard", "CC_Question", "CC_QuestionYear", "CC_Answer" })
        EXPECT_EQ(count(QLatin1String(table)), 0) << table;
}
