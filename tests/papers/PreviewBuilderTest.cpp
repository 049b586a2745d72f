/*
 * Tests BuildPreviewHtml and BuildPreviewPage. Both turn a stored test into the HTML fragment
 * shown as the paper preview and set the global header texts for marks and time. The PreviewPaper
 * fixture writes subjects, chapters, user question types, questions, answers, passages, tests,
 * picks and blueprint comments straight into the tables. Question and passage texts are scrambled
 * so that the builder reads them as stored. Most tests reduce a fragment to an outline of headings
 * and question numbers; others compare exact markup for the title and option blocks. A
 * parameterised suite checks that the page cache size of the connection comes back unchanged.
 */
#include "PaperTestSupport.h"

#include "core/Scrambler.h"
#include "papers/PaperLayoutOptions.h"
#include "papers/PreviewBuilder.h"
#include "platform/Error.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace papers;

namespace {

// The table that opens the question body after the title and headings.
const QString kBodyTable = QStringLiteral("<table border=0 width=100% margin=0>");

// Stored tests as the generation leaves them: Physics (chapter 10) and Chemistry (chapter 20), a
// user type read as comprehension and one read as fill in the blanks.
class PreviewPaper : public PaperTest
{
protected:
    void SetUp() override
    {
        PaperTest::SetUp();
        // The header texts are set to markers, so a test can see whether a build replaced them or
        // left them alone.
        HeaderMarksText = QStringLiteral("earlier marks");
        HeaderTimeText = QStringLiteral("earlier time");
        PaperLayoutOptions = PaperLayoutOptionsRecord();
        exec(QStringLiteral("insert into CC_Subject (SubjectID, SubjectName) values (1, 'Physics'), (2, 'Chemistry')"));
        exec(QStringLiteral("insert into CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                            "values (10, 1, 1, 'Motion'), (20, 2, 1, 'Atoms')"));
        // The tests expect 101, which is based on 11, to get a passage like type 11. They expect
        // 106, which is based on 6, to show no option cells like type 6.
        addQuestionType(101, QStringLiteral("READ AND ANSWER"), 11);
        addQuestionType(106, QStringLiteral("GAP FILL"), 6);
    }
    void TearDown() override
    {
        PaperLayoutOptions = PaperLayoutOptionsRecord();
        PaperTest::TearDown();
    }

    // A question whose text reads "[q<id>]".
    static void question(
        qint64 id, qint64 type, const QVariant& marks = 1, qint64 group = 0, qint64 chapter = 10, int subType = 0)
    {
        // The text "[q<id>]" lets outline find each question's number and id in the fragment.
        exec(QStringLiteral("insert into CC_Question (QuestionID, ChapterID, QuestionTypeID, Marks, GroupId, "
                            "SubQuestionTypeId, QuestionText) values (?, ?, ?, ?, ?, ?, ?)"),
            { id, chapter, type, marks, group, subType,
                modMainModule::EncryptText(QStringLiteral("[q%1]").arg(id), 1) });
    }
    static void answers(qint64 questionId, const QStringList& texts)
    {
        for (const QString& text : texts)
            exec(QStringLiteral("insert into CC_Answer (QuestionID, AnswerText, IsCorrect) values (?, ?, 0)"),
                { questionId, modMainModule::EncryptText(text, 1) });
    }
    static void passage(qint64 group)
    {
        exec(QStringLiteral("insert into CC_Questions_Comprehensive (GroupID, QuestionText) values (?, ?)"),
            { group, modMainModule::EncryptText(QStringLiteral("[p%1]").arg(group), 1) });
    }
    // The defaults match the fixed title that title() expects: 20 marks, 90 minutes and the
    // default timestamp.
    static void test(qint64 id, int type, const QList<qint64>& subjects = { 1 }, const QVariant& totalMarks = 20,
        const QVariant& totalSolve = QVariant(), const QVariant& stamp = QStringLiteral("2024-03-05 14:10:00"),
        const QVariant& duration = 90)
    {
        exec(QStringLiteral(
                 "insert into T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, "
                 "TotalMarks, TotalSolve, Duration, LastUpdateDate) values (?, 'Weekly test', ?, 1, ?, ?, ?, ?)"),
            { id, type, totalMarks, totalSolve, duration, stamp });
        for (const qint64 subject : subjects)
            exec(QStringLiteral("insert into T_CustomTestSubject (CustomTestID, SubjectID) values (?, ?)"),
                { id, subject });
    }
    // Without a section, SectionName is stored as null. The section tests rely on this to get a
    // group with no heading.
    static void pick(qint64 testId, const QList<qint64>& questions, const QVariant& section = QVariant())
    {
        for (const qint64 q : questions)
            exec(
                QStringLiteral("insert into T_CustomTestQues (CustomTestID, QuestionID, SectionName) values (?, ?, ?)"),
                { testId, q, section });
    }
    static void comment(qint64 testId, qint64 type, double mark, const QString& section, const QString& text)
    {
        // Comment rows are keyed by test, question type, mark and section. The builder has to
        // match all four before it shows a comment.
        exec(QStringLiteral("insert into T_Comment (CustomTestID, QuestionTypeID, Mark, SectionName, comment, "
                            "commentFont) values (?, ?, ?, ?, ?, 'Arial')"),
            { testId, type, mark, section, text });
    }

    // The headings, passage labels and questions of a fragment in the order they are written:
    // "S:" subject, "Sec:" section, "T:" type, "C<n>:" comment row, "P:" passage label, "<n>.q<id>".
    static QStringList outline(const QString& html)
    {
        // Each alternative has its own capture groups, and the if chain below maps the group
        // number to a prefix. For example, "2.&nbsp;[q4]" gives "2.q4". A comment row "Q.No.3
        // &nbsp; <FONT face="Arial">Answer briefly  <b>" gives "C3:Answer briefly". Both spellings
        // of the passage label are captured as written, so an outline shows which one the builder
        // used.
        static const QRegularExpression re(QStringLiteral(R"(<td align="center"><b>([^<]*)</b>)"
                                                          R"(|<u>Section ([^<]*)</b>)"
                                                          R"(|<td align="left"><b><u>([^<]*)</b></u>)"
                                                          R"(|Q\.No\.(\d+) &nbsp; <FONT face="Arial">(.*?)  <b>)"
                                                          R"(|<b>(Passage: \d+|Passage:&nbsp;\d+)</b>)"
                                                          R"(|(\d+)\.&nbsp;\[q(\d+)\])"));
        QStringList out;
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            if (m.hasCaptured(1))
                out << QStringLiteral("S:") + m.captured(1);
            else if (m.hasCaptured(2))
                out << QStringLiteral("Sec:") + m.captured(2);
            else if (m.hasCaptured(3))
                out << QStringLiteral("T:") + m.captured(3);
            else if (m.hasCaptured(4))
                out << QStringLiteral("C%1:%2").arg(m.captured(4), m.captured(5));
            else if (m.hasCaptured(6))
                out << QStringLiteral("P:") + m.captured(6);
            else
                out << m.captured(7) + QStringLiteral(".q") + m.captured(8);
        }
        return out;
    }

    // The option block of question `id`: from its block opening to the end of its markup.
    static QString optionBlock(const QString& html, qint64 id)
    {
        // The search starts at the question's QID marker and takes the first option table after
        // it. Adding 13, the length of "</TR></table>", keeps the closing tags in the result.
        const qsizetype at = html.indexOf(QStringLiteral("(QID:%1)").arg(id));
        EXPECT_GE(at, 0) << id;
        const qsizetype from = html.indexOf(QStringLiteral("<TR><TD><Table>"), at);
        const qsizetype to = html.indexOf(QStringLiteral("</TR></table>"), from);
        return html.mid(from, to - from + 13);
    }

    static QString cell(char label, const QString& text)
    {
        // One option row in the one-per-line layout, closing its row. openingCell is the
        // two-per-line form, which opens a row and leaves it open.
        return QStringLiteral("<TD margin=0 valign=middle><B>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;(") + QLatin1Char(label)
            + QStringLiteral(R"()</B> </TD><TD valign=middle><p style="vertical-align:middle">&nbsp;&nbsp;)") + text
            + QStringLiteral("</TD></TR>");
    }
    static QString openingCell(char label, const QString& text)
    {
        return QStringLiteral(
                   "&nbsp;&nbsp;&nbsp;&nbsp;<TR><TD margin=0 valign=middle><B>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;(")
            + QLatin1Char(label)
            + QStringLiteral(R"()</B> </TD><TD valign=middle><p style="vertical-align:middle"> &nbsp;&nbsp;)") + text
            + QStringLiteral("</TD>");
    }

    static QString title(const QString& marks)
    {
        // The exact start of the title table for the default test row. Only the marks differ
        // between tests.
        return QStringLiteral(
                   R"(<table border=0 width = "100%" style= "table-layout:fixed" ><tr colspan=2>)"
                   R"(<td align=center width = "100%" style= "table-layout:fixed"><h3>Weekly test </h3></td> </tr>)"
                   R"(<tr><td width="50%" align="left"><b>Date:&nbsp;05/03/2024</b></td>)"
                   R"(<td width="50%" align=right>&nbsp;</td></tr><tr><td width="40%" align="left">)"
                   R"(<b>Total Time:&nbsp;1 Hr. 30 Min.</b></td><td width="60%" align=right>)"
                   R"(<b>Total&nbsp;Marks:&nbsp;)")
            + marks + QStringLiteral("</b></td></tr>");
    }
};

TEST_F(PreviewPaper, AUnitTestToTheLetter)
{
    question(1, 1);
    answers(1, { QStringLiteral("Red"), QStringLiteral("Blue") });
    test(1, 1);
    pick(1, { 1 });
    // The whole fragment is compared to the character: title, subject heading, type heading, the
    // key-blocking script, the body table and the option rows.
    EXPECT_EQ(BuildPreviewHtml(1),
        title(QStringLiteral("20")) + QStringLiteral(R"(<tr><td align="center"><b>PHYSICS</b></td></tr>)")
            + QStringLiteral(R"(<tr><td align="left"><b><u>SINGLE CORRECT</b></u></td></tr>)")
            + PreviewKeyBlockingScript + kBodyTable
            + QStringLiteral(R"(<tr><td valign="middle">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp<br>1.&nbsp;[q1] </td>)")
            + QStringLiteral(R"(<td valign="middle" align="center">(QID:1)</td></tr><TR><TD><Table>)")
            + cell('a', QStringLiteral("Red")) + cell('b', QStringLiteral("Blue")) + QStringLiteral("</TR></table>"));
    EXPECT_EQ(HeaderMarksText, QStringLiteral("Total Marks: 20"));
    // The header time combines the shown date with the formatted duration, each label followed by
    // one space.
    EXPECT_EQ(HeaderTimeText, QStringLiteral("Date: 05/03/2024 Time: 1 Hr. 30 Min."));
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(PreviewPaper, TitleMarksByTestType)
{
    // Types 1, 7 and 8 take TotalMarks, which is 20. Type 6 takes TotalSolve, printed as stored
    // (12 or 7.5), and shows nothing when it is null.
    const struct
    {
        int type;
        QVariant totalSolve;
        const char* marks;
    } cases[] = {
        { 1, 12, "20" },
        { 7, 12, "20" },
        { 8, 12, "20" },
        { 6, 12, "12" },
        { 6, 7.5, "7.5" },
        { 6, QVariant(), "" },
    };
    question(1, 1);
    qint64 id = 0;
    for (const auto& c : cases) {
        test(++id, c.type, { 1 }, 20, c.totalSolve);
        pick(id, { 1 }, QStringLiteral("1"));
        // Only the start is compared, so the body that follows does not matter here.
        EXPECT_TRUE(BuildPreviewHtml(id).startsWith(title(QString::fromUtf8(c.marks)))) << c.type << c.marks;
        EXPECT_EQ(HeaderMarksText, QStringLiteral("Total Marks: ") + QString::fromUtf8(c.marks));
    }
}

// Hand-picked: picking order within a subject, numbers running on through the subjects, the passage
// only before its group's first question, and a user type on comprehension read as its own type.
TEST_F(PreviewPaper, SelectionOrderKeepsThePicking)
{
    question(5, 1);
    question(3, 11, 1, 7);
    question(4, 11, 1, 7);
    question(8, 101, 1, 9);
    question(21, 1, 1, 0, 20);
    passage(7);
    passage(9);
    test(1, 7, { 1, 2 });
    // Picked 21, 5, 4, 3, 8, yet Physics comes first. Within Physics the picking order 5, 4, 3, 8
    // is kept, and numbers run on into Chemistry as 5.
    pick(1, { 21, 5, 4, 3, 8 });
    const QString html = BuildPreviewHtml(1);
    EXPECT_EQ(outline(html),
        (QStringList { "S:PHYSICS", "1.q5", "P:Passage: 1", "2.q4", "3.q3", "4.q8", "S:CHEMISTRY", "5.q21" }));
    // q4 and q3 share group 7, and its passage appears once, before q4. q8 sits in group 9, yet
    // passage 9 is expected not to appear.
    EXPECT_EQ(html.count(QStringLiteral("[p7]")), 1);
    EXPECT_FALSE(html.contains(QStringLiteral("[p9]")));
    EXPECT_TRUE(html.contains(QStringLiteral(R"(<table><tr><td align="left"><b>Passage: 1</b></td></tr>)"
                                             R"(<tr><td valign="middle">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;[p7])"
                                             R"(<br></td></tr><tr><td>2.&nbsp;[q4] </td>)")));
    // The fragment ends by closing the last option table and then the body table.
    EXPECT_TRUE(html.endsWith(QStringLiteral("</TR></table></table>")));
}

TEST_F(PreviewPaper, SectionOrderNumbersEachSectionAfresh)
{
    question(1, 8);
    question(2, 1);
    question(3, 1);
    question(4, 8);
    test(1, 8);
    pick(1, { 1, 2 }, QStringLiteral("1"));
    pick(1, { 3 }, QStringLiteral("2"));
    pick(1, { 4 }, QStringLiteral("0"));
    // Section "0" comes first and gets no heading. Numbering restarts in each section. Inside
    // section 1, SINGLE CORRECT comes before SHORT ANSWER even though q1 was picked first.
    EXPECT_EQ(outline(BuildPreviewHtml(1)),
        (QStringList { "S:PHYSICS", "T:SHORT ANSWER", "1.q4", "Sec:1", "T:SINGLE CORRECT", "1.q2", "T:SHORT ANSWER",
            "2.q1", "Sec:2", "T:SINGLE CORRECT", "1.q3" }));
}

// A question-type-wise test heads its groups with the blueprint's comments, numbered by the type's
// place in the section; each group finds its comment under its own mark.
TEST_F(PreviewPaper, SectionOrderCommentRowsByTypePositionAndOwnMark)
{
    question(1, 1, 1);
    question(2, 4, 1);
    question(3, 8, 4);
    question(4, 8, 4);
    test(1, 6, { 1 }, 20, 10);
    pick(1, { 1, 2, 3, 4 }, QStringLiteral("1"));
    comment(1, 1, 1, QStringLiteral("1"), QStringLiteral("Choose one"));
    comment(1, 8, 4, QStringLiteral("1"), QStringLiteral("Answer briefly"));
    // The type 1 comment sits before q1 as C1. q2 (type 4) has no comment, so no row appears. The
    // comment for type 8 with mark 4 sits before q3 as C3, matching its 4-mark questions.
    EXPECT_EQ(outline(BuildPreviewHtml(1)),
        (QStringList { "S:PHYSICS", "Sec:1", "C1:Choose one", "1.q1", "2.q2", "C3:Answer briefly", "3.q3", "4.q4" }));
}

// Sections named by letters or not named at all are shown whole, without an error.
TEST_F(PreviewPaper, SectionsThatAreNoNumbers)
{
    question(1, 1);
    question(2, 1);
    question(3, 1);
    test(1, 8);
    pick(1, { 1 }, QStringLiteral("A"));
    pick(1, { 2 });
    pick(1, { 3 }, QStringLiteral("1"));
    // A null section comes first and has no heading. "A" and then "1" follow, each shown whole
    // with its own type heading.
    EXPECT_EQ(outline(BuildPreviewHtml(1)),
        (QStringList { "S:PHYSICS", "T:SINGLE CORRECT", "1.q2", "Sec:A", "T:SINGLE CORRECT", "1.q1", "Sec:1",
            "T:SINGLE CORRECT", "1.q3" }));
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(PreviewPaper, TypeOrderPutsObjectiveTypesFirst)
{
    question(1, 8);
    question(2, 1);
    question(3, 4);
    question(6, 101, 1, 7);
    question(7, 101, 1, 7);
    question(21, 7, 1, 0, 20);
    question(22, 2, 1, 0, 20);
    passage(7);
    test(1, 2, { 1, 2 });
    pick(1, { 1, 2, 3, 6, 7, 21, 22 });
    // Physics lists types 1, 4, 101 and then 8. Chemistry lists 2 and then 7. In type order the
    // passage label uses &nbsp;, unlike in selection order.
    EXPECT_EQ(outline(BuildPreviewHtml(1)),
        (QStringList { "S:PHYSICS", "T:SINGLE CORRECT", "1.q2", "T:TRUE/FALSE", "2.q3", "T:READ AND ANSWER",
            "P:Passage:&nbsp;1", "3.q6", "4.q7", "T:SHORT ANSWER", "5.q1", "S:CHEMISTRY", "T:MULTIPLE CORRECT", "6.q22",
            "T:VERY SHORT ANSWER", "7.q21" }));
}

TEST_F(PreviewPaper, OptionLabelsSkipBlankAnswers)
{
    question(1, 1);
    // Spacing only, nothing at all, and a document with an empty body.
    answers(1,
        { QStringLiteral("Red"), QStringLiteral("&nbsp; "), QString(),
            QStringLiteral("<HTML><BODY> \r\n</BODY></HTML>"), QStringLiteral("Blue") });
    test(1, 1);
    pick(1, { 1 });
    // Only Red and Blue take letters. The spacing-only answer, the null answer and the
    // empty-bodied document are passed over without using a label.
    EXPECT_EQ(optionBlock(BuildPreviewHtml(1), 1),
        QStringLiteral("<TR><TD><Table>") + cell('a', QStringLiteral("Red")) + cell('b', QStringLiteral("Blue"))
            + QStringLiteral("</TR></table>"));
}

// Answers that are not options to choose from never show, whatever is stored for them.
TEST_F(PreviewPaper, QuestionsWithoutOptionCells)
{
    // A question of each type is stored with one answer, "Only". The case says whether its "(a)"
    // cell must appear.
    const struct
    {
        qint64 type;
        int subType;
        bool shown;
    } cases[] = {
        { 6, 0, false },
        { 7, 0, false },
        { 8, 0, false },
        { 9, 0, false },
        { 10, 0, false },
        { 12, 0, false },
        { 106, 0, false }, // a user type on fill in the blanks
        { 11, 6, false }, // a passage question to fill in
        { 11, 1, true },
        { 101, 1, true },
        { 13, 0, true },
        { 3, 0, true },
    };
    qint64 id = 0;
    for (const auto& c : cases) {
        ++id;
        question(id, c.type, 1, 0, 10, c.subType);
        answers(id, { QStringLiteral("Only") });
        test(id, 1);
        pick(id, { id });
        const QString block = optionBlock(BuildPreviewHtml(id), id);
        EXPECT_EQ(block.contains(QStringLiteral("(a)")), c.shown) << c.type << " " << c.subType;
    }
}

TEST_F(PreviewPaper, TwoOptionsPerLine)
{
    // PaperLayoutOptions is global, and TearDown resets it after this test.
    PaperLayoutOptions.TwoAnsOptionsPerLine = true;
    question(1, 1);
    answers(1, { QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green") });
    question(2, 1);
    answers(2, { QStringLiteral("Up"), QStringLiteral("Down") });
    test(1, 1);
    pick(1, { 1, 2 });
    const QString html = BuildPreviewHtml(1);
    // The third option's row stays open until the question's own closing.
    EXPECT_EQ(optionBlock(html, 1),
        QStringLiteral("<TR><TD><Table>") + openingCell('a', QStringLiteral("Red")) + cell('b', QStringLiteral("Blue"))
            + openingCell('c', QStringLiteral("Green")) + QStringLiteral("</TR></table>"));
    EXPECT_EQ(optionBlock(html, 2),
        QStringLiteral("<TR><TD><Table>") + openingCell('a', QStringLiteral("Up")) + cell('b', QStringLiteral("Down"))
            + QStringLiteral("</TR></table>"));
}

TEST_F(PreviewPaper, NothingToShowGivesAnEmptyFragment)
{
    question(1, 1);
    test(1, 1); // no questions
    test(2, 1, { 2 }); // its question is a Physics one
    pick(2, { 1 });
    // Test 1 has no picks and test 99 does not exist. Both give an empty fragment and leave the
    // header marker texts untouched.
    EXPECT_EQ(BuildPreviewHtml(1), QString());
    EXPECT_EQ(BuildPreviewHtml(99), QString());
    EXPECT_EQ(HeaderMarksText, QStringLiteral("earlier marks"));
    EXPECT_EQ(HeaderTimeText, QStringLiteral("earlier time"));
    // Test 2 covers only Chemistry while its question is in Physics, so nothing is shown. The
    // header marks are still replaced here, unlike for tests 1 and 99.
    EXPECT_EQ(BuildPreviewHtml(2), QString());
    EXPECT_EQ(HeaderMarksText, QStringLiteral("Total Marks: 20"));
    EXPECT_EQ(dialogs->count(), 0);
}

// A failure once the questions are read is told, and the paper ends before the failing question.
TEST_F(PreviewPaper, AFailureAfterTheQuestionListKeepsWhatWasBuilt)
{
    question(1, 1);
    question(2, 1);
    exec(QStringLiteral("update CC_Question set QuestionText = null where QuestionID = 2"));
    test(1, 1);
    pick(1, { 1, 2 });
    const QString html = BuildPreviewHtml(1);
    // The null text of q2 stops the build after q1. The message box uses style 64, and the option
    // table of q1 is still closed.
    EXPECT_EQ(outline(html), (QStringList { "S:PHYSICS", "T:SINGLE CORRECT", "1.q1" }));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</TR></table>")));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().style, 64);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Invalid use of Null"));

    // A duration that is missing cannot be shown either.
    test(2, 1, { 1 }, 20, QVariant(), QStringLiteral("2024-03-05 14:10:00"), QVariant());
    pick(2, { 1 });
    EXPECT_EQ(BuildPreviewHtml(2), QString());
    EXPECT_EQ(dialogs->count(), 2);
}

// A test without a date (or with a blank one) shows its paper with the date left empty, and no message.
TEST_F(PreviewPaper, AMissingDateShowsEmpty)
{
    question(1, 1);
    for (const QVariant& stamp : { QVariant(), QVariant(QStringLiteral(" ")) }) {
        // All test rows are deleted in each pass, so both stamps can reuse id 1.
        exec(QStringLiteral("delete from T_CustomTest"));
        exec(QStringLiteral("delete from T_CustomTestSubject"));
        exec(QStringLiteral("delete from T_CustomTestQues"));
        test(1, 1, { 1 }, 20, QVariant(), stamp);
        pick(1, { 1 });
        const QString html = BuildPreviewHtml(1);
        EXPECT_EQ(outline(html), (QStringList { "S:PHYSICS", "T:SINGLE CORRECT", "1.q1" }));
        EXPECT_TRUE(html.contains(QStringLiteral("<b>Date:&nbsp;</b>"))) << qPrintable(html);
        // The date is empty, so two spaces stand between "Date:" and "Time:".
        EXPECT_EQ(HeaderTimeText, QStringLiteral("Date:  Time: 1 Hr. 30 Min."));
        EXPECT_EQ(dialogs->count(), 0);
    }
}

TEST_F(PreviewPaper, AFailureBeforeTheQuestionListIsThrown)
{
    exec(QStringLiteral("drop table T_CustomTestQues"));
    test(1, 1);
    // Without the picks table, the error comes before any question is read. It is thrown rather
    // than shown, so no message box appears.
    EXPECT_THROW(BuildPreviewHtml(1), std::exception);
    EXPECT_EQ(dialogs->count(), 0);
}

// The page cache may grow while a page is built; the connection has its own size again afterwards,
// whether the page was built, cut short by a failure told in a message box, or failed outright. A
// cache already larger than the build's is left alone.
class PreviewPageCache : public PreviewPaper, public ::testing::WithParamInterface<int>
{
protected:
    static int cacheSize()
    {
        // SQLite reports the size as last set: a negative value is in KiB, a positive value is in
        // pages.
        return modMainModule::DBConnection->scalar(QStringLiteral("PRAGMA cache_size")).toInt();
    }
};

TEST_P(PreviewPageCache, TheConnectionKeepsItsOwnCacheSize)
{
    // Each run starts from its own cache size. This includes a size larger than the build's, which
    // must be left as it is.
    modMainModule::DBConnection->execute(QStringLiteral("PRAGMA cache_size = %1").arg(GetParam()));
    ASSERT_EQ(cacheSize(), GetParam());
    question(1, 1);
    question(2, 1);
    answers(1, { QStringLiteral("Red"), QStringLiteral("Blue") });
    test(1, 1);
    pick(1, { 1 });
    // BuildPreviewPage is checked here as well, and must leave the cache at the same size as
    // BuildPreviewHtml does.
    EXPECT_EQ(outline(BuildPreviewPage(1).html), (QStringList { "S:PHYSICS", "T:SINGLE CORRECT", "1.q1" }));
    EXPECT_EQ(cacheSize(), GetParam());

    exec(QStringLiteral("update CC_Question set QuestionText = null where QuestionID = 2"));
    test(2, 1);
    pick(2, { 1, 2 });
    EXPECT_EQ(outline(BuildPreviewHtml(2)), (QStringList { "S:PHYSICS", "T:SINGLE CORRECT", "1.q1" }));
    // The failure is shown as a message box and the build is cut short. The cache size must still
    // return to its starting value.
    EXPECT_EQ(dialogs->count(), 1);
    EXPECT_EQ(cacheSize(), GetParam());

    exec(QStringLiteral("drop table T_CustomTestQues"));
    EXPECT_THROW(BuildPreviewHtml(1), std::exception);
    // Even when the build throws, the cache is back at its starting size.
    EXPECT_EQ(cacheSize(), GetParam());
}

// SQLite's own size (KiB), a size in pages, none at all, and one larger than the build's.
INSTANTIATE_TEST_SUITE_P(Sizes, PreviewPageCache, ::testing::Values(-2000, 300, 0, -131072));

} // namespace
