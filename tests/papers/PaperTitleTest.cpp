/*
 * Tests ReadPaperTitle and PaperTitleBlock. ReadPaperTitle gathers a stored test's name, subjects,
 * date, duration and marks as display strings. PaperTitleBlock turns that record into the HTML
 * table that heads a paper, or into nothing at all. The fixture stores Physics with one question
 * and adds Chemistry. The test() helper writes a test row, its subject links and, by default, a
 * link to that question. Cases cover formatting, absent or unreadable fields, tests without
 * questions, and the escaping of names.
 */
#include "PaperTestSupport.h"

#include "papers/PaperTitle.h"

#include <gtest/gtest.h>

using namespace papers;

namespace {

class PaperTitleTest : public PaperTest
{
protected:
    void SetUp() override
    {
        PaperTest::SetUp();
        startPhysicsMotion();
        exec(QStringLiteral("insert into CC_Subject (SubjectID, SubjectName) values (2, 'Chemistry')"));
        addQuestion(1, 10, 1);
    }

    // A test of both subjects holding question 1 unless told otherwise.
    static void test(qint64 id, const QString& name, int type, const QVariant& totalMarks, const QVariant& totalSolve,
        const QVariant& duration, const QVariant& date, bool withQuestion = true)
    {
        exec(QStringLiteral("insert into T_CustomTest (CustomTestID, CustomTestName, TestTypeID, TotalMarks, "
                            "TotalSolve, Duration, LastUpdateDate) values (?, ?, ?, ?, ?, ?, ?)"),
            { id, name, type, totalMarks, totalSolve, duration, date });
        // Subjects are linked Chemistry first. The expected "PHYSICS, CHEMISTRY" shows the title
        // does not follow insertion order.
        for (const int subject : { 2, 1 })
            exec(QStringLiteral("insert into T_CustomTestSubject (CustomTestID, SubjectID) values (?, ?)"),
                { id, subject });
        if (withQuestion)
            exec(QStringLiteral("insert into T_CustomTestQues (CustomTestID, QuestionID) values (?, 1)"), { id });
    }
};

TEST_F(PaperTitleTest, ReadsWhatThePaperOpensWith)
{
    // Worked values: a duration of 90 minutes is expected as "1 Hr. 30 Min.", and the stored
    // timestamp as day/month/year. Type 2 takes its marks from TotalMarks, which is 40 here.
    test(1, QStringLiteral("Motion Unit Test"), 2, 40, 25, 90, QStringLiteral("2026-05-01 10:00:00"));
    // A question-type-wise test is marked out of the marks of the questions to solve.
    test(2, QStringLiteral("Types"), 6, 40, 25, 45, QStringLiteral("2026-12-31 23:59:00"));
    const PaperTitle unit = ReadPaperTitle(1);
    EXPECT_TRUE(unit.hasQuestions);
    EXPECT_EQ(unit.name, QStringLiteral("Motion Unit Test"));
    EXPECT_EQ(unit.subjects, QStringLiteral("PHYSICS, CHEMISTRY"));
    EXPECT_EQ(unit.date, QStringLiteral("01/05/2026"));
    EXPECT_EQ(unit.duration, QStringLiteral("1 Hr. 30 Min."));
    EXPECT_EQ(unit.marks, QStringLiteral("40"));
    const PaperTitle types = ReadPaperTitle(2);
    // Type 6 shows TotalSolve (25) instead of TotalMarks (40).
    EXPECT_EQ(types.marks, QStringLiteral("25"));
    EXPECT_EQ(types.date, QStringLiteral("31/12/2026"));
    // 45 minutes has no hour part, so only "45 Min." is expected.
    EXPECT_EQ(types.duration, QStringLiteral("45 Min."));

    const QString block = PaperTitleBlock(unit);
    for (const QString& part : { QStringLiteral("<h3>Motion Unit Test</h3>"),
             QStringLiteral("<b>PHYSICS, CHEMISTRY</b>"), QStringLiteral("Date:&nbsp;01/05/2026</b>"),
             QStringLiteral("Total&nbsp;Marks:&nbsp;40</b>"), QStringLiteral("Total Time:&nbsp;1 Hr. 30 Min.</b>") })
        EXPECT_TRUE(block.contains(part)) << qPrintable(part) << "\n" << qPrintable(block);
    // The block is one whole table, so a caller can place it directly before the paper's body.
    EXPECT_TRUE(block.startsWith(QStringLiteral("<table")));
    EXPECT_TRUE(block.endsWith(QStringLiteral("</table>")));
}

TEST_F(PaperTitleTest, WhatTheTestLacksShowsEmpty)
{
    // All four fields are null, yet the question link alone is enough for the title to count as
    // having questions.
    test(1, QStringLiteral("Bare"), 2, QVariant(), QVariant(), QVariant(), QVariant());
    // A date that cannot be parsed gives an empty date. No message box appears, as the dialog
    // count below checks.
    test(2, QStringLiteral("Odd date"), 2, 5, QVariant(), 30, QStringLiteral("someday"));
    const PaperTitle bare = ReadPaperTitle(1);
    EXPECT_TRUE(bare.hasQuestions);
    EXPECT_EQ(bare.date, QString());
    EXPECT_EQ(bare.duration, QString());
    EXPECT_EQ(bare.marks, QString());
    // An empty date still writes its label, leaving "Date:&nbsp;" with nothing after it.
    EXPECT_TRUE(PaperTitleBlock(bare).contains(QStringLiteral("Date:&nbsp;</b>")));
    EXPECT_EQ(ReadPaperTitle(2).date, QString());
    EXPECT_EQ(dialogs->count(), 0);
}

// As the preview: a test without questions, or no test at all, shows no title.
TEST_F(PaperTitleTest, ATestWithoutQuestionsHasNoTitle)
{
    test(1, QStringLiteral("Empty"), 2, 5, QVariant(), 30, QStringLiteral("2026-05-01 10:00:00"), false);
    // A question row whose question is gone counts for nothing.
    exec(QStringLiteral("insert into T_CustomTestQues (CustomTestID, QuestionID) values (1, 99)"));
    EXPECT_FALSE(ReadPaperTitle(1).hasQuestions);
    EXPECT_EQ(PaperTitleBlock(ReadPaperTitle(1)), QString());
    // Test 42 has no row at all. It gives the same empty result and does not fail.
    EXPECT_FALSE(ReadPaperTitle(42).hasQuestions);
    EXPECT_EQ(PaperTitleBlock(ReadPaperTitle(42)), QString());
}

TEST_F(PaperTitleTest, NamesShowAsWrittenNotAsMarkup)
{
    test(1, QStringLiteral("<b>Q&A</b> <img src=x>"), 2, 5, QVariant(), 30, QStringLiteral("2026-05-01 10:00:00"));
    exec(QStringLiteral("update CC_Subject set SubjectName = 'R&D <i>' where SubjectID = 2"));
    const QString block = PaperTitleBlock(ReadPaperTitle(1));
    // Names are escaped, so markup in them shows as text. For example, "<b>Q&A</b>" must appear as
    // "&lt;b&gt;Q&amp;A&lt;/b&gt;".
    EXPECT_TRUE(block.contains(QStringLiteral("<h3>&lt;b&gt;Q&amp;A&lt;/b&gt; &lt;img src=x&gt;</h3>")))
        << qPrintable(block);
    // The subject name is upper-cased before it is escaped. That is why "<i>" appears as
    // "&lt;I&gt;" and not as "&lt;i&gt;".
    EXPECT_TRUE(block.contains(QStringLiteral("PHYSICS, R&amp;D &lt;I&gt;"))) << qPrintable(block);
}

} // namespace
