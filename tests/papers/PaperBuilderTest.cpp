/*
 * Writes stored custom tests through the fixture's exec helpers, runs the standard and mark-wise
 * paper builders on them, and checks the paper, keys and answers HTML they return. Each question's
 * text is its own marker, so one regular expression over a fragment recovers the printed order,
 * and two more recover the number printed beside each marker. The fixture's options and random
 * source are shared by every build in a test, so a test may change an option between builds of the
 * same stored test. The derived fixtures add a mark-wise set and a shuffle set on top of the base
 * SetUp.
 */
#include "PaperTestSupport.h"

#include "core/CustomTestFormats.h"
#include "core/RandomSource.h"
#include "core/Scrambler.h"
#include "papers/KeyAnswer.h"
#include "papers/PaperBuilder.h"

#include "richcontent/HtmlReader.h"
#include "richcontent/modHTML.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <map>

using namespace papers;

namespace {

// Stored tests as the generation stores them: the test row, its subjects, one T_CustomTestQues row
// per question in picking order (a section number for question-type-wise and section tests), and
// the blueprint rows of a question-type-wise test.
class PaperBuilderTest : public PaperTest
{
protected:
    // The base setup must run first because the inserts rely on it; chapter 11 lets questions sit
    // in a second chapter of subject 1, and type 101 is the user type of the passage shuffle test.
    void SetUp() override
    {
        PaperTest::SetUp();
        startPhysicsMotion();
        exec(QStringLiteral(
            "insert into CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) values (11, 1, 4, 'Heat')"));
        addQuestionType(101, QStringLiteral("READ AND ANSWER"), 11);
    }

    // Question text and search key in one: order() and numbers() find questions only by this
    // string, so any question stored another way is invisible to them.
    static QString marker(qint64 id) { return QStringLiteral("[q%1]").arg(id); }

    // A question of chapter 10 unless told; its text reads "[q<id>]".
    static void question(qint64 id, qint64 type, double marks, qint64 group = 0, int subType = 0, qint64 chapter = 10)
    {
        // The text is stored encrypted, as answers and passages are; marks are a double so
        // fractional marks can be stored.
        exec(QStringLiteral("insert into CC_Question (QuestionID, ChapterID, QuestionTypeID, Marks, GroupId, "
                            "SubQuestionTypeId, QuestionText) values (?, ?, ?, ?, ?, ?, ?)"),
            { id, chapter, type, marks, group, subType, modMainModule::EncryptText(marker(id), 1) });
    }
    static void answer(qint64 questionId, const QString& text, bool correct)
    {
        // IsCorrect is stored as 1 or 0; a fill-in answer is keyed whether it is stored correct or
        // not.
        exec(QStringLiteral("insert into CC_Answer (QuestionID, AnswerText, IsCorrect) values (?, ?, ?)"),
            { questionId, modMainModule::EncryptText(text, 1), correct ? 1 : 0 });
    }
    static void passage(qint64 group, const QString& text)
    {
        // One row per group; questions join it through their GroupId, and a text of one space
        // counts as a blank passage.
        exec(QStringLiteral("insert into CC_Questions_Comprehensive (GroupID, QuestionText) values (?, ?)"),
            { group, modMainModule::EncryptText(text, 1) });
    }
    static void test(qint64 id, int type, const QVariant& totalMarks = 20, const QVariant& totalSolve = QVariant(),
        double duration = 90, bool preserve = false)
    {
        // TotalSolve defaults to SQL NULL; section tests pass a count here, and the header marks
        // then show it (8 in HeaderTexts) rather than TotalMarks.
        exec(
            QStringLiteral("insert into T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, TotalMarks, "
                           "TotalSolve, Duration, PreserveQuestionOrder) values (?, 'Test', ?, 1, ?, ?, ?, ?)"),
            { id, type, totalMarks, totalSolve, duration, preserve ? 1 : 0 });
        // Every test also needs its subject row; the subject is always 1, that of the chapter
        // inserted in SetUp.
        exec(QStringLiteral("insert into T_CustomTestSubject (CustomTestID, SubjectID) values (?, 1)"), { id });
    }
    static void pick(qint64 testId, const QList<qint64>& questions, const QVariant& section = QVariant())
    {
        // One row per question in the given order, which is the picking order the builder reads;
        // the section is stored as NULL for tests without sections.
        for (const qint64 q : questions)
            exec(QStringLiteral("insert into T_CustomTestQues (CustomTestID, QuestionID, Duration, IsCorrect, "
                                "DataSyncState, SectionName) values (?, ?, 1, 0, 1, ?)"),
                { testId, q, section });
    }

    PaperBuild build(qint64 testId, bool shuffle = false)
    {
        // With shuffle false this builds the first set, which keeps its order; the options and
        // random source are the fixture's, so changes to either show in the next build.
        return BuildPaperHtml(testId, shuffle, false, options, random);
    }
    // The same inputs as build(), but never shuffled.
    PaperBuild markwise(qint64 testId) { return BuildMarkwisePaperHtml(testId, false, false, options, random); }

    // The question markers of a fragment in the order they are printed.
    static QList<qint64> order(const QString& html)
    {
        QList<qint64> ids;
        // Static so the pattern compiles once; it matches markers anywhere in the fragment, so a
        // question printed twice would be listed twice.
        static const QRegularExpression re(QStringLiteral("\\[q(\\d+)\\]"));
        for (auto it = re.globalMatch(html); it.hasNext();)
            ids << it.next().captured(1).toLongLong();
        return ids;
    }

    // Question number and question of each separate question row.
    static QList<std::pair<QString, qint64>> numbers(const QString& html)
    {
        QList<std::pair<QString, qint64>> out;
        // Tied to the exact markup of a question row: the bold cell holds the number followed by
        // ')', and the next cell's paragraph starts with the marker. For '<b>2)</b>…[q4]' it
        // yields ("2", 4); rows of the mark-wise layout are not matched.
        static const QRegularExpression re(
            QStringLiteral(R"(<b>([^<]*)\)</b></td><td margin =0 [^>]*><p style="vertical-align:left"> \[q(\d+)\])"));
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            out.append({ m.captured(1), m.captured(2).toLongLong() });
        }
        return out;
    }

    // Default options, changed per test before a build.
    PaperLayoutOptionsRecord options;
    // Fixed seed, so shuffled builds give the same sets on every run; successive builds draw on
    // from this one source.
    core::RandomSource random { 4242 };
};

TEST(PaperNumbers, ToRoman)
{
    // ToRoman accepts 1 to 3999: a non-number, 0 and 4000 give an empty string, and 'small' gives
    // lower case.
    EXPECT_EQ(ToRoman(QStringLiteral("1994"), QString()), QStringLiteral("MCMXCIV"));
    EXPECT_EQ(ToRoman(QStringLiteral("9"), QStringLiteral("small")), QStringLiteral("ix"));
    EXPECT_EQ(ToRoman(QStringLiteral("x1"), QString()), QString());
    EXPECT_EQ(ToRoman(QStringLiteral("0"), QString()), QString());
    EXPECT_EQ(ToRoman(QStringLiteral("3999"), QString()), QStringLiteral("MMMCMXCIX"));
    EXPECT_EQ(ToRoman(QStringLiteral("4000"), QString()), QString());
    EXPECT_EQ(ToRoman(QStringLiteral("48"), QStringLiteral("small")), QStringLiteral("xlviii"));
    PaperLayoutOptionsRecord o;
    // sectionno picks the section style: 2 gives letters (3 is C), 1 digits, 3 Roman numerals;
    // subquesno 3 gives lower-case Roman.
    o.sectionno = 2;
    EXPECT_EQ(FormatSectionNo(QStringLiteral("3"), o), QStringLiteral("C"));
    o.sectionno = 1;
    EXPECT_EQ(FormatSectionNo(QStringLiteral("3"), o), QStringLiteral("3"));
    o.sectionno = 3;
    EXPECT_EQ(FormatSectionNo(QStringLiteral("3"), o), QStringLiteral("III"));
    o.subquesno = 3;
    EXPECT_EQ(FormatSubQuestionNo(QStringLiteral("4"), o), QStringLiteral("iv"));
}

TEST_F(PaperBuilderTest, FirstSetKeepsGroupAndQuestionOrder)
{
    question(5, 1, 1, 2);
    question(3, 1, 1, 2);
    question(9, 1, 1, 1);
    question(7, 8, 2);
    question(4, 8, 2);
    test(1, 1);
    // Picked out of order, yet type 1 prints before type 8, group 1 before group 2, and the lower
    // id first within a group or type: 9, 3, 5, 4, 7.
    pick(1, { 7, 5, 9, 4, 3 });
    const PaperBuild b = build(1);
    ASSERT_TRUE(b.completed);
    EXPECT_EQ(order(b.paperHtml), (QList<qint64> { 9, 3, 5, 4, 7 }));
    // No marker reaches the answers fragment of this build.
    EXPECT_EQ(order(b.answersHtml), QList<qint64>());
    // The paper fragment ends by closing its table.
    EXPECT_TRUE(b.paperHtml.endsWith(QStringLiteral("</table>")));
}

TEST_F(PaperBuilderTest, PreservedOrderPrintsThePickingOrderWithoutTypeHeadings)
{
    question(1, 1, 1);
    answer(1, QStringLiteral("red"), true);
    answer(1, QStringLiteral("blue"), false);
    question(2, 6, 1);
    answer(2, QStringLiteral("gravity"), true);
    question(3, 8, 2);
    // Test type 7, 30 minutes, with PreserveQuestionOrder set.
    test(1, 7, 20, QVariant(), 30, true);
    pick(1, { 3, 1, 2 });
    // IncludeSection is on, and still no type heading may be printed.
    options.IncludeSection = true;
    const PaperBuild b = build(1);
    EXPECT_EQ(order(b.paperHtml), (QList<qint64> { 3, 1, 2 }));
    EXPECT_FALSE(b.paperHtml.contains(QStringLiteral("SINGLE CORRECT")));
    EXPECT_FALSE(b.paperHtml.contains(QStringLiteral("SHORT ANSWER")));
    // Each question by its own type: options of the single-correct one, none of the blank.
    EXPECT_TRUE(b.paperHtml.contains(QStringLiteral("red")));
    // 'gravity' is the blank's answer of question 2 and must stay hidden.
    EXPECT_FALSE(b.paperHtml.contains(QStringLiteral("gravity")));

    // Without the flag the same test goes by type.
    exec(QStringLiteral("update T_CustomTest set PreserveQuestionOrder = 0"));
    // By type: question 1 of type 1, then 2 of type 6, then 3 of type 8.
    EXPECT_EQ(order(build(1).paperHtml), (QList<qint64> { 1, 2, 3 }));
}

TEST_F(PaperBuilderTest, SubQuestionNumbersUnderTypeNumbering)
{
    question(1, 1, 1);
    question(2, 1, 1);
    question(3, 1, 1);
    question(4, 8, 2);
    test(1, 1);
    pick(1, { 1, 2, 3, 4 });
    // ResetQtypeNumbering restarts at the first letter for each type, so question 4, of type 8, is
    // A again.
    options.ResetQtypeNumbering = true;
    options.subquesno = 2;
    using N = QList<std::pair<QString, qint64>>;
    EXPECT_EQ(numbers(build(1).paperHtml), (N { { "A", 1 }, { "B", 2 }, { "C", 3 }, { "A", 4 } }));
    options.subquesno = 3;
    EXPECT_EQ(numbers(build(1).paperHtml), (N { { "i", 1 }, { "ii", 2 }, { "iii", 3 }, { "i", 4 } }));
}

TEST_F(PaperBuilderTest, PassageGroupsRestartNumberingAndPrintTheirPassageOnce)
{
    question(1, 1, 1);
    question(2, 1, 1);
    passage(5, QStringLiteral("The passage."));
    // Questions 3 to 5 form passage group 5 with sub type 1.
    question(3, 11, 1, 5, 1);
    question(4, 11, 1, 5, 1);
    question(5, 11, 1, 5, 1);
    question(6, 13, 1);
    test(1, 1);
    // Picked backwards, yet type 1 comes first (1, 2), the passage group restarts at 1, and
    // question 6 goes on from the group's last number, 3, as 4.
    pick(1, { 6, 5, 4, 3, 2, 1 });
    const PaperBuild b = build(1);
    using N = QList<std::pair<QString, qint64>>;
    EXPECT_EQ(numbers(b.paperHtml), (N { { "1", 1 }, { "2", 2 }, { "1", 3 }, { "2", 4 }, { "3", 5 }, { "4", 6 } }));
    EXPECT_EQ(b.paperHtml.count(QStringLiteral("The passage.")), 1);
    EXPECT_EQ(b.paperHtml.count(QStringLiteral("<b>Passage: 1</b>")), 1);
}

// A passage box left blank is stored as one space: its questions print without a passage, and the
// next passage is the first one shown. Keys number the questions as the paper does.
TEST_F(PaperBuilderTest, ABlankPassageShowsNothingAndTakesNoNumber)
{
    // Inserted raw as a single space, without passage()'s encryption.
    exec(QStringLiteral("insert into CC_Questions_Comprehensive (GroupID, QuestionText) values (4, ' ')"));
    passage(5, QStringLiteral("The passage."));
    question(1, 11, 1, 4, 1);
    question(2, 11, 1, 4, 1);
    question(3, 11, 1, 5, 1);
    question(4, 12, 1);
    for (const qint64 q : { 1, 2, 3, 4 })
        answer(q, QStringLiteral("yes"), true);
    test(1, 1);
    pick(1, { 1, 2, 3, 4 });
    // Both builders must treat a blank passage alike.
    for (const bool markwiseBuild : { false, true }) {
        const PaperBuild b = markwiseBuild ? markwise(1) : build(1);
        EXPECT_FALSE(b.paperHtml.contains(QChar(0xF919))) << markwiseBuild;
        EXPECT_EQ(b.paperHtml.count(QStringLiteral("Passage: ")), 1) << markwiseBuild;
        EXPECT_TRUE(b.paperHtml.contains(QStringLiteral("<b>Passage: 1</b> The passage."))) << markwiseBuild;
    }
    // The standard paper: 1, 2 for the blank group, 1 for the passage, then 2 goes on from it.
    const PaperBuild b = build(1);
    using N = QList<std::pair<QString, qint64>>;
    EXPECT_EQ(numbers(b.paperHtml), (N { { "1", 1 }, { "2", 2 }, { "1", 3 }, { "2", 4 } }));
    QStringList keyed;
    // Key cells print as '<B>Q<number>:'; the capture is the number.
    static const QRegularExpression cell(QStringLiteral("<B>Q([^:<]*):"));
    for (auto it = cell.globalMatch(b.keysHtml); it.hasNext();)
        keyed << it.next().captured(1);
    EXPECT_EQ(keyed, (QStringList { "1", "2", "1", "2" }));
}

// Every question with an answer is in the keys of the standard paper under its number, a
// fill-in-the-blanks question with its blank's answer (stored marked correct or not, alone or as a
// passage question), the answers showing that answer as text without an option letter. Only the
// questions answered in writing have no cell.
TEST_F(PaperBuilderTest, FillInQuestionsAreKeyedWithTheirAnswers)
{
    passage(5, QStringLiteral("The passage."));
    question(1, 1, 1);
    answer(1, QStringLiteral("yes"), true);
    question(2, 6, 1);
    answer(2, QStringLiteral("gravity"), false);
    question(3, 6, 1);
    answer(3, QStringLiteral("Au"), true);
    question(4, 8, 2);
    question(5, 11, 1, 5, 6);
    answer(5, QStringLiteral("osmosis"), false);
    test(1, 1);
    pick(1, { 1, 2, 3, 4, 5 });
    options.IncludeQuestionText = true;
    const PaperBuild b = build(1);
    const QString keys = modHTML::StripHTMLTags(b.keysHtml).simplified();
    // 'Q1: a' is the option letter of a single-correct question; the blanks print their text, and
    // the passage question restarts at 1.
    for (const char* entry : { "Q1: a", "Q2: gravity", "Q3: Au", "Q1: osmosis" })
        EXPECT_TRUE(keys.contains(QLatin1String(entry))) << entry << "\n" << qPrintable(keys);
    static const QRegularExpression cell(QStringLiteral("<B>Q[^:<]*:"));
    // Five questions, four cells: question 4, of type 8, is not keyed.
    EXPECT_EQ(b.keysHtml.count(cell), 4) << "the short answer has no cell";
    for (const char* answer : { "gravity", "Au", "osmosis" }) {
        // NumberAnswerRow and CorrectRow give the expected answers rows; a blank must use the
        // first, never the lettered one.
        EXPECT_TRUE(b.answersHtml.contains(NumberAnswerRow(QLatin1String(answer)))) << answer;
        EXPECT_FALSE(b.answersHtml.contains(CorrectRow(QLatin1Char('a'), QLatin1String(answer)))) << answer;
        EXPECT_FALSE(b.paperHtml.contains(QLatin1String(answer))) << answer;
    }
}

TEST_F(PaperBuilderTest, APassageOfAUserTypeStaysTogetherInLaterSets)
{
    passage(5, QStringLiteral("The passage."));
    question(3, 101, 1, 5, 1);
    question(4, 101, 1, 5, 1);
    question(5, 101, 1, 5, 1);
    question(6, 101, 1, 5, 1);
    test(1, 1);
    pick(1, { 3, 4, 5, 6 });
    // Twenty shuffled sets from the fixture's source: the user-type passage group keeps its
    // questions in order and its passage printed once.
    for (int set = 0; set < 20; ++set) {
        const PaperBuild b = build(1, true);
        EXPECT_EQ(order(b.paperHtml), (QList<qint64> { 3, 4, 5, 6 }));
        EXPECT_EQ(b.paperHtml.count(QStringLiteral("The passage.")), 1);
    }
}

TEST_F(PaperBuilderTest, SectionsWithChaptersPrintEveryQuestionOnce)
{
    question(1, 1, 1, 0, 0, 10);
    question(2, 1, 1, 0, 0, 11);
    question(3, 8, 2, 0, 0, 10);
    question(4, 1, 1, 0, 0, 10);
    question(5, 8, 2, 0, 0, 11);
    // Test type 6, with sections and TotalSolve 8.
    test(1, 6, 20, 8);
    // Section 1 mixes chapters 10 and 11 and types 1 and 8, so grouping by chapter splits it.
    pick(1, { 1, 2, 3 }, 1);
    pick(1, { 4, 5 }, 2);
    options.chkshowsection = 1;
    options.sectionno = 1;
    options.chkGroupByChapters = true;
    const PaperBuild b = build(1);
    QList<qint64> printed = order(b.paperHtml);
    // Sorted, the check is only about count: each id once, none missing or doubled.
    std::sort(printed.begin(), printed.end());
    EXPECT_EQ(printed, (QList<qint64> { 1, 2, 3, 4, 5 }));
    // Each section's questions follow its own heading.
    const qsizetype second = b.paperHtml.indexOf(QStringLiteral("Section 2"));
    // The second heading must be found after the start of the fragment.
    ASSERT_GT(second, 0);
    for (const qint64 q : { 1, 2, 3 })
        EXPECT_LT(b.paperHtml.indexOf(marker(q)), second) << q;
    for (const qint64 q : { 4, 5 })
        EXPECT_GT(b.paperHtml.indexOf(marker(q)), second) << q;
}

TEST_F(PaperBuilderTest, NumberedHeadingsCountTheQuestionsToAnswer)
{
    for (qint64 q = 1; q <= 4; ++q)
        question(q, 8, 2);
    test(1, 6, 20, 6);
    pick(1, { 1, 2 }, 1);
    pick(1, { 3, 4 }, 2);
    // Blueprint rows: section 1 asks for 1 of its type-8 questions, section 2 for 2, each at 2
    // marks.
    exec(QStringLiteral(
        "insert into T_Comment (CustomTestID, QuestionTypeID, SolveQue, Mark, comment, commentFont, "
        "SectionName) values (1, 8, 1, 2, 'Any one', 'Arial', '1'), (1, 8, 2, 2, 'Both', 'Arial', '2')"));
    options.IncludeSection = true;
    options.ResetQtypeNumbering = true;
    // Without sections on the paper the heading takes the blueprint over all sections.
    PaperBuild b = build(1);
    // Over all sections the heading sums SolveQue: (1+2)*2 = 6.
    EXPECT_TRUE(b.paperHtml.contains(QStringLiteral("<b>(3*2=6 Marks)"))) << qPrintable(b.paperHtml);
    options.chkshowsection = 1;
    b = build(1);
    // Per section once sections show: 1*2=2 and 2*2=4.
    EXPECT_TRUE(b.paperHtml.contains(QStringLiteral("<b>(1*2=2 Marks)")));
    EXPECT_TRUE(b.paperHtml.contains(QStringLiteral("<b>(2*2=4 Marks)")));
}

TEST_F(PaperBuilderTest, HeaderTexts)
{
    question(1, 8, 2);
    test(1, 6, 20, 8, 90);
    pick(1, { 1 }, 1);
    // HeaderMarksText and HeaderTimeText are globals each build sets; the returned build is
    // unused.
    build(1);
    // A section test: the marks come from TotalSolve, 8, not TotalMarks, 20.
    EXPECT_EQ(HeaderMarksText, QStringLiteral("Total Marks: 8"));
    EXPECT_EQ(HeaderTimeText, QStringLiteral("Time: ") + modUtility::FormatDuration(90));
    test(2, 1, 12.5, QVariant(), 45);
    pick(2, { 1 });
    build(2);
    // Test type 1 prints TotalMarks with its fraction.
    EXPECT_EQ(HeaderMarksText, QStringLiteral("Total Marks: 12.5"));
    EXPECT_EQ(HeaderTimeText, QStringLiteral("Time: 45 Min."));
    // A test without questions after one with: nothing of the earlier header is left.
    test(3, 1);
    const PaperBuild empty = build(3);
    EXPECT_TRUE(empty.completed);
    // Both globals are reset, not kept from test 2.
    EXPECT_EQ(HeaderMarksText, QString());
    EXPECT_EQ(HeaderTimeText, QString());
    // Its subject's pending heading has no question to stand before.
    EXPECT_EQ(empty.paperHtml, QStringLiteral(R"(<table border=0 width="100%"> </table>)"));
}

TEST_F(PaperBuilderTest, AFailureHalfWayIsReportedOnceAndLeavesTheBuildUnfinished)
{
    question(1, 1, 1);
    question(2, 11, 1, 5, 1);
    test(1, 1);
    pick(1, { 1, 2 });
    // Dropping the passage table makes the passage question fail after question 1 is printed.
    exec(QStringLiteral("drop table CC_Questions_Comprehensive"));
    for (const bool markwiseBuild : { false, true }) {
        // Cleared on each pass so the count belongs to one builder.
        dialogs->clear();
        const PaperBuild b = markwiseBuild ? markwise(1) : build(1);
        EXPECT_FALSE(b.completed);
        // Exactly one dialog per failed build.
        EXPECT_EQ(dialogs->count(), 1);
        EXPECT_EQ(dialogs->last().style, 64);
        // The fragment keeps what was built before the failure.
        EXPECT_TRUE(b.paperHtml.contains(marker(1)));
        EXPECT_FALSE(b.paperHtml.contains(marker(2)));
    }
}

// --- mark-wise ---------------------------------------------------------------------------------

class MarkwisePaperTest : public PaperBuilderTest
{
protected:
    void SetUp() override
    {
        PaperBuilderTest::SetUp();
        // Marks {2, 4} x types {1, 8}, picked out of order.
        question(1, 1, 4);
        question(2, 8, 2);
        question(3, 1, 2);
        question(4, 8, 4);
        question(5, 1, 2);
        question(6, 8, 4);
        question(7, 1, 4);
        test(1, 1);
        // Picked backwards so grouping, not picking order, decides what prints.
        pick(1, { 7, 6, 5, 4, 3, 2, 1 });
    }

    static QList<std::pair<QString, qint64>> markwiseNumbers(const QString& html)
    {
        QList<std::pair<QString, qint64>> out;
        // Mark-wise rows print '<b>n:</b>&nbsp;' before the marker; the optional <br> covers a
        // passage question whose number follows the passage text in the same paragraph.
        static const QRegularExpression re(QStringLiteral(R"(<b>(?:<br>)?([^<:]*):</b>&nbsp;\[q(\d+)\])"));
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            out.append({ m.captured(1), m.captured(2).toLongLong() });
        }
        return out;
    }
};

TEST_F(MarkwisePaperTest, GroupsByMarkThenTypeEachNumberedFromOne)
{
    const PaperBuild b = markwise(1);
    ASSERT_TRUE(b.completed);
    using N = QList<std::pair<QString, qint64>>;
    // Mark 2 before mark 4, type 1 before type 8 within a mark, each of the four groups numbered
    // from 1: (3, 5), (2), (1, 7), (4, 6).
    EXPECT_EQ(markwiseNumbers(b.paperHtml),
        (N { { "1", 3 }, { "2", 5 }, { "1", 2 }, { "1", 1 }, { "2", 7 }, { "1", 4 }, { "2", 6 } }));
}

TEST_F(MarkwisePaperTest, NumberedHeadingsShowTheirGroupTotals)
{
    options.IncludeSection = true;
    options.ResetQtypeNumbering = true;
    options.subquesno = 1;
    const PaperBuild b = markwise(1);
    // Headings pad the type name with nine &nbsp;.
    const QString nbsp9 = QStringLiteral("&nbsp;").repeated(9);
    // Group totals: two type-1 questions of 2 marks make 4, one type-8 of 2 makes 2, and each pair
    // of 4-mark questions makes 8.
    const QStringList headings
        = { "<b> Q 1.SINGLE CORRECT" + nbsp9 + "(4 Marks)</b>", "<b> Q 2.SHORT ANSWER" + nbsp9 + "(2 Marks)</b>",
              "<b> Q 3.SINGLE CORRECT" + nbsp9 + "(8 Marks)</b>", "<b> Q 4.SHORT ANSWER" + nbsp9 + "(8 Marks)</b>" };
    qsizetype at = 0;
    for (const QString& heading : headings) {
        // Searching from the last match checks the order; a missing heading gives -1 and fails,
        // while at stays put so the later headings are still checked.
        const qsizetype next = b.paperHtml.indexOf(heading, at);
        EXPECT_GT(next, at - 1) << qPrintable(heading);
        at = std::max(at, next);
    }
    // The numbers run on through the groups under type numbering.
    using N = QList<std::pair<QString, qint64>>;
    // With subquesno 1 and type numbering the numbers run 1 to 7 across the groups instead of
    // restarting.
    EXPECT_EQ(markwiseNumbers(b.paperHtml),
        (N { { "1", 3 }, { "2", 5 }, { "3", 2 }, { "4", 1 }, { "5", 7 }, { "6", 4 }, { "7", 6 } }));
    // The key repeats the heading before the group's first cell.
    EXPECT_TRUE(b.keysHtml.contains(headings[0]
        + QStringLiteral(
            "</p></td></tr><tr><td colspan= 2></td></tr><br><tr><td width = 100></td><td width=100><B>Q1:")));
}

// As a word processor reads the fragments: whatever the options a group shows, none at all here,
// each question stands under its own type's heading, in the paper and in the keys.
TEST_F(MarkwisePaperTest, EveryQuestionStandsUnderItsOwnHeading)
{
    options.IncludeSection = true;
    const PaperBuild b = markwise(1);
    // Loads the HTML through the rich-content reader and compares plain text, so only what a
    // reader sees counts, not the markup.
    const auto readText = [](const QString& html) {
        QTextDocument document;
        richcontent::HtmlReader().load(&document, html);
        return document.toPlainText();
    };
    // True when each part occurs after the end of the previous one; overlapping matches do not
    // count.
    const auto inOrder = [](const QString& text, const QStringList& parts) {
        qsizetype at = 0;
        for (const QString& part : parts) {
            const qsizetype next = text.indexOf(part, at);
            if (next < 0)
                return false;
            at = next + part.size();
        }
        return true;
    };
    const QString sc = QStringLiteral("SINGLE CORRECT"), sa = QStringLiteral("SHORT ANSWER");
    const QString paper = readText(b.paperHtml);
    EXPECT_TRUE(
        inOrder(paper, { sc, marker(3), marker(5), sa, marker(2), sc, marker(1), marker(7), sa, marker(4), marker(6) }))
        << qPrintable(paper);
    // The keys number as the paper: each group from 1.
    const QString keys = readText(b.keysHtml);
    const QString q1 = QStringLiteral("Q1:"), q2 = QStringLiteral("Q2:");
    // The keys restart at Q1 per group: 2, 1, 2 and 2 cells.
    EXPECT_TRUE(inOrder(keys, { sc, q1, q2, sa, q1, sc, q1, q2, sa, q1, q2 })) << qPrintable(keys);
}

TEST_F(MarkwisePaperTest, PassagesOfEverySubTypeAndHiddenBlanks)
{
    passage(9, QStringLiteral("The passage."));
    // Two passage questions of sub type 2 and mark 2 join test 1 alongside the SetUp questions.
    question(20, 11, 2, 9, 2);
    question(21, 11, 2, 9, 2);
    question(22, 6, 2);
    answer(22, QStringLiteral("gravity"), false);
    pick(1, { 20, 21, 22 });
    options.IncludeQuestionText = true;
    const PaperBuild b = markwise(1);
    EXPECT_EQ(b.paperHtml.count(QStringLiteral("The passage.")), 1);
    // The passage text and the first question's number share one paragraph, hence the <br>.
    EXPECT_TRUE(b.paperHtml.contains(QStringLiteral("<b>Passage: 1</b> The passage. <b><br>1:</b>&nbsp;[q20]")));
    // The blank's answer is no option, but it is the key and the correct row, text without a letter.
    const qsizetype row = b.paperHtml.indexOf(marker(22));
    ASSERT_GE(row, 0);
    // Only the text from the blank's row on is searched, where 'gravity' must not show as an
    // option.
    EXPECT_FALSE(b.paperHtml.mid(row).contains(QStringLiteral("gravity")));
    // Question 22 is the only type-6 question of mark 2, so its group numbers it Q1.
    EXPECT_TRUE(b.keysHtml.contains(QStringLiteral("<B>Q1:    gravity   </B></td>"))) << qPrintable(b.keysHtml);
    EXPECT_TRUE(b.answersHtml.contains(NumberAnswerRow(QStringLiteral("gravity"))));
    EXPECT_FALSE(b.answersHtml.contains(CorrectRow(QLatin1Char('a'), QStringLiteral("gravity"))));
}

// --- shuffling ---------------------------------------------------------------------------------

class ShuffledPaperTest : public PaperBuilderTest
{
protected:
    void SetUp() override
    {
        PaperBuilderTest::SetUp();
        question(1, 1, 1);
        question(2, 1, 1);
        question(3, 1, 1);
        question(4, 8, 2);
        question(5, 8, 2);
        test(1, 1);
        pick(1, { 1, 2, 3, 4, 5 });
    }
};

TEST_F(ShuffledPaperTest, LaterSetsShuffleEveryGroupUniformly)
{
    // 12000 builds give 4000 expected for each of the three type-1 questions in each of their
    // three places.
    const int builds = 12000;
    int places[3][3] = {};
    int swapped = 0;
    for (int i = 0; i < builds; ++i) {
        const QList<qint64> printed = order(build(1, true).paperHtml);
        ASSERT_EQ(printed.size(), 5);
        // places[question-1][place] counts where each type-1 question lands; type 1 prints first,
        // so its ids fill places 0 to 2.
        for (int place = 0; place < 3; ++place)
            ++places[printed[place] - 1][place];
        // Place 3 holds 5 when the two type-8 questions come swapped.
        swapped += printed[3] == 5;
    }
    for (int q = 0; q < 3; ++q) {
        double chi = 0;
        for (int place = 0; place < 3; ++place)
            chi += (places[q][place] - 4000.0) * (places[q][place] - 4000.0) / 4000.0;
        EXPECT_LT(chi, 9.210) << "question " << q + 1; // 2 degrees of freedom, 1 %
    }
    // The swap rate must lie within 45% to 55%: 5400 to 6600 of 12000.
    EXPECT_GE(swapped, builds * 45 / 100);
    EXPECT_LE(swapped, builds * 55 / 100);
}

TEST_F(ShuffledPaperTest, FirstSetNeverShufflesAndOneSeedGivesOnePaper)
{
    // Fifty unshuffled builds in a row all print the picking order.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order(build(1, false).paperHtml), (QList<qint64> { 1, 2, 3, 4, 5 }));
    // Two sources seeded alike must give identical paper, keys and answers at every one of twenty
    // steps.
    core::RandomSource first(77), second(77);
    for (int i = 0; i < 20; ++i) {
        const PaperBuild a = BuildPaperHtml(1, true, true, options, first);
        const PaperBuild b = BuildPaperHtml(1, true, true, options, second);
        EXPECT_EQ(a.paperHtml, b.paperHtml);
        EXPECT_EQ(a.keysHtml, b.keysHtml);
        EXPECT_EQ(a.answersHtml, b.answersHtml);
    }
}

} // namespace
