/*
 * Checks that the paper markup builders return exact HTML strings for question rows, reference
 * rows, table openings, instruction and chapter blocks, subject, section and type headings, and
 * comment rows. Each test passes short fixed inputs and compares the result with a literal string,
 * character for character, so any change in spacing, case or attribute order makes it fail. The
 * question row test walks a table of flag combinations, runs "either" entries once per numbered
 * setting, and counts the runs. The tests share only the two passage-row constants and need no
 * call order.
 */
#include "PaperTestSupport.h"

#include "papers/PaperMarkup.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace papers;

namespace {

// Passage row spanning three columns: every case with numbered set to 1 and a passage expects this
// prefix.
const QString kPassageRowA
    = QStringLiteral(R"(<tr><td margin=0 colspan = 3><p style="vertical-align:top"> <b>Passage: 2</b> PT </td></tr>)");
// Same passage row spanning two columns: every case with numbered set to 0 and a passage expects
// this one, so the numbered setting alone picks the colspan.
const QString kPassageRow
    = QStringLiteral(R"(<tr><td margin=0 colspan = 2><p style="vertical-align:top"> <b>Passage: 2</b> PT </td></tr>)");

// One expected QuestionRows output for one combination of the flags; "3)" and "Q3" in the expected
// strings come from the question number "3" that the loop passes.
struct RowCase
{
    bool marks;
    bool chapter;
    bool passage;
    // A value of -1 makes the loop run the case for both false and true against the same expected
    // string, so it counts as two of the 32 checks.
    int numbered; // 0 no, 1 yes, -1 either (the row is the same)
    // When true, the expected output is a single cell that ends in "<br>"; when false, it is
    // separate cells with widths, sometimes preceded by a passage row.
    bool oneLine;
    QString expected;
};

// Passage 2 "PT", question 3 "QT", 4 marks, chapter 5.
const QList<RowCase>
    kRowCases = {
        // One combined row, numbered type headings or not.
        { true, true, true, -1, true,
            R"(<tr><td margin=0><p style="vertical-align:top"> <b>Passage: 2</b> PT <b><br>3)</b>&nbsp;QT<b>&nbsp;&nbsp;&nbsp;(M:4) Chapter No: 5 </b></p></td></tr><br>)" },
        { true, true, false, -1, true,
            R"(<tr><td margin=0><p style="vertical-align:top"><b>3)</b>&nbsp;QT<b>(M:4) Chapter No: 5 </b></p></td></tr><br>)" },
        { true, false, true, -1, true,
            R"(<tr><td margin=0><p style="vertical-align:left"> <b>Passage: 2</b> PT <b><br>3)</b>&nbsp;QT<b>(M:4)</b></p></td></tr><br>)" },
        { true, false, false, -1, true,
            R"(<tr><td margin=0><p style="vertical-align:left"><b>3)</b>&nbsp;QT<b>&nbsp;&nbsp;&nbsp; (M:4)</b></p></td></tr><br>)" },
        { false, true, true, -1, true,
            R"(<tr><td margin=0><p style="vertical-align:top"> <b>Passage: 2</b> PT <b><br>3)</b>&nbsp;QT <b>Chapter No: 5</b></p></td></tr><br>)" },
        { false, true, false, -1, true,
            R"(<tr><td margin=0><p style="vertical-align:top"><b>3)</b>&nbsp;QT <b>Chapter No: 5</b> </p></td></tr><br>)" },
        { false, false, true, -1, true,
            R"(<tr><td margin=0><p style="vertical-align:left"> <b>Passage: 2</b> PT <b><br>3)</b>&nbsp;QT</p></td></tr><br>)" },
        { false, false, false, -1, true,
            R"(<tr><td margin=0><p style="vertical-align:top">  <b><br>3)</b>&nbsp;QT</p></td></tr><br>)" },
        // A passage row of its own, then the question row.
        { true, true, true, 1, false,
            kPassageRowA
                + R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>3)</b></td><td margin =0  valign=top  width="70%"><p style="vertical-align:left"> QT <b>     Chapter No: 5 </b></td><td width = "15%"><p style="vertical-align:left"><b>(M:4)</b></p></td></tr>)" },
        { true, true, true, 0, false,
            kPassageRow
                + R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>Q3</b></td><td margin =0  valign=top  width="70%"><p style="vertical-align:left"> QT <b>     Chapter No: 5 </b></td><td width = "15%"><p style="vertical-align:left"><b>(M:4)</b></p></td></tr>)" },
        { true, true, false, 1, false,
            R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>3)</b></td><td margin =0  valign=top width="70%" ><p style="vertical-align:left"> QT <b>     Chapter No: 5 </b></td><td width = "15%"><p style="vertical-align:left"><b>(M:4)</b></p></td></tr>)" },
        { true, true, false, 0, false,
            R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>3)</b></td><td margin =0  valign=top width="70%"><p style="vertical-align:left"> QT <b>     Chapter No: 5 </b></td><td width = "15%"><p style="vertical-align:left"><b>(M:4)</b></p></td></tr>)" },
        { true, false, true, 1, false,
            kPassageRowA
                + R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>3)</b></td><td margin =0  valign=top  width="70%" ><p style="vertical-align:left"> QT </td><td width = "15%"><p style="vertical-align:left"><b>(M:4)</b></p></td></tr>)" },
        { true, false, true, 0, false,
            kPassageRow
                + R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>3)</b></td><td margin =0  valign=top  colspan=11 ><p style="vertical-align:left"> QT </td><td width = "15%"><p style="vertical-align:left"><b>(M:4)</b></p></td></tr>)" },
        { true, false, false, 1, false,
            R"(<tr><td margin =0 valign=top width="5%"><p style="vertical-align:top"> <b>3)</b></td><td margin =0  valign=top width="70%"><p style="vertical-align:left"> QT </td><td width = "15%"><p style="vertical-align:left"><b> (M:4)</b></p></td></tr>)" },
        { true, false, false, 0, false,
            R"(<tr><td margin =0 valign=top width="5%"><p style="vertical-align:top"> <b>3)</b></td><td margin =0   valign=top ><p style="vertical-align:left"> QT </td><td width = "15%"><p style="vertical-align:left"> <b> (M:4)</b></p></td></tr>)" },
        // Chapter alone: the passage row is followed by the chapter-only row.
        { false,
            true, true, 1, false, kPassageRowA + R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>3)</b></td><td margin =0  valign=top ><p style="vertical-align:left"> QT <b>Chapter No: 5</b> </p></td></tr>)" },
        { false, true, true, 0, false,
            kPassageRow
                + R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>3)</b></td><td margin =0  valign=top ><p style="vertical-align:left"> QT <b>Chapter No: 5</b> </p></td></tr>)" },
        { false, true, false, -1, false,
            R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>3)</b></td><td margin =0  valign=top ><p style="vertical-align:left"> QT <b>Chapter No: 5</b> </p></td></tr>)" },
        { false, false, true, 1, false,
            kPassageRowA
                + R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>3)</b></td><td margin =0  valign=top  colspan=2 ><p style="vertical-align:left"> QT</p></td></tr>)" },
        { false, false, true, 0, false,
            kPassageRow
                + R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>3)</b></td><td margin =0  valign=top  colspan=8 ><p style="vertical-align:left"> QT</p></td></tr>)" },
        { false, false, false, -1, false,
            R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>3)</b></td><td margin =0  valign=top ><p style="vertical-align:left"> QT</p></td></tr>)" },
    };

// Case arithmetic: the eight one-line cases are all -1, giving 16 runs. The eight separate-row
// cases with marks pin the numbered value and give 8 runs. Without marks, four cases are pinned
// and two are -1, giving 4 + 2×2 = 8.
TEST(PaperMarkup, QuestionRowsOverEveryCombination)
{
    int checked = 0;
    for (const RowCase& c : kRowCases) {
        for (const bool numbered : { false, true }) {
            // A case pinned to 1 skips the false pass, and a case pinned to 0 skips the true pass;
            // a -1 case never skips.
            if (c.numbered >= 0 && bool(c.numbered) != numbered)
                continue;
            QuestionRowValues q;
            q.marks = c.marks;
            q.chapter = c.chapter;
            q.oneLine = c.oneLine;
            q.numberedTypes = numbered;
            // The passage number is always "2", so whether a passage appears depends only on
            // whether the passage text below is empty.
            q.passageNumber = QStringLiteral("2");
            // The passage flag maps to an empty or non-empty text rather than to a separate
            // boolean; the expected strings show "Passage: 2" only when the text is "PT".
            q.passageText = c.passage ? QStringLiteral("PT") : QString();
            q.questionNumber = QStringLiteral("3");
            q.questionText = QStringLiteral("QT");
            q.marksText = QStringLiteral("4");
            q.chapterNumber = QStringLiteral("5");
            // The streamed flags name the failing combination, because the 32 expected strings
            // differ only in small spacing and attribute details.
            EXPECT_EQ(QuestionRows(q), c.expected)
                << "marks " << c.marks << " chapter " << c.chapter << " passage " << c.passage << " numbered "
                << numbered << " one line " << c.oneLine;
            ++checked;
        }
    }
    // 32 is 2^5, one run per combination of the five flags. A lower count means a case was dropped
    // or pinned to the wrong numbered value.
    EXPECT_EQ(checked, 32); // marks x chapter x passage x numbered x one line
}

TEST(PaperMarkup, ReferenceRowAndTableOpenings)
{
    // The reference text is placed unchanged after a red "Ref:" label inside one left-aligned
    // cell.
    EXPECT_EQ(ReferenceRow(QStringLiteral("NCERT 2019")),
        QStringLiteral(
            R"(<tr><td margin=0><p style="vertical-align:left"> <FONT color=#ff0000> Ref:</font></b> NCERT 2019</p></td></tr>)"));
    // A default-constructed options record gives the plain opening, which ends in a trailing
    // space; the fixed-layout opening does not.
    PaperLayoutOptionsRecord o;
    EXPECT_EQ(PaperTableOpening(o), QStringLiteral(R"(<table border=0 width="100%"> )"));
    // Only AnsOptionsOneLine is changed, so the added "table-layout:fixed" style follows from that
    // field alone.
    o.AnsOptionsOneLine = true;
    EXPECT_EQ(PaperTableOpening(o), QStringLiteral(R"(<table border=0 width="100%" style= "table-layout:fixed">)"));
    EXPECT_EQ(InstructionBlock(QStringLiteral("Answer all.")),
        QStringLiteral(R"(<table> <td align=left "100%"><tr> Answer all. </tr></td></table>)"));
    // ChapterBlock takes no input and is expected to return an empty string.
    EXPECT_TRUE(ChapterBlock().isEmpty());
}

TEST(PaperMarkup, SubjectHeadingsByColumnsAndOneLine)
{
    // The first field selects a three- or two-column layout and becomes colspan 3 or 2; the second
    // is the one-line flag.
    const struct
    {
        bool three, oneLine;
        const char* name;
        const char* tips;
    } cases[] = {
        { true, true,
            R"(<tr><td colspan = 3><br><p align=center><font size=14><b>PHYSICS</b></Font></p></br></td></tr>)",
            R"(<tr><td Colspan = 3><p>T</td></tr><br><tr></tr>)" },
        { true, false,
            R"(<tr><td colspan = 3><br><p align=center><font size=14><b>PHYSICS</b></Font></p></br></td></tr>)",
            R"(<tr><td colspan = 3><p>T</td></tr><br><tr><td colspan = 3></td></tr>)" },
        { false, true,
            R"(<tr><td colspan = 2><br><p align=center><font size=14><b>PHYSICS</b></Font></p></br></td></tr>)",
            R"(<tr><td Colspan = 2><p>T</td></tr><br><tr></tr>)" },
        { false, false, R"(<br><h1><p align=center><font size=14><b>PHYSICS</b></h1></Font></p></br>)",
            R"(<tr><td colspan = 2><p>T</td></tr><br><tr><td colspan = 2></td></tr>)" },
    };
    // In each case the name row upper-cases "Physics" to "PHYSICS". With both flags false it
    // returns an h1 block with no table row. In the tips row, one-line mode writes "Colspan" with
    // a capital and closes with an empty "<tr></tr>", while the other mode adds an empty spanning
    // cell.
    for (const auto& c : cases) {
        EXPECT_EQ(SubjectNameRow(c.three, c.oneLine, QStringLiteral("Physics")), QString::fromUtf8(c.name));
        EXPECT_EQ(SubjectTipsRow(c.three, c.oneLine, QStringLiteral("T")), QString::fromUtf8(c.tips));
    }
}

TEST(PaperMarkup, SectionHeadingsOpenATableOnlyAfterTheFirstOneLineSection)
{
    // Three-column section row: an empty centred row, a spacer, the underlined "Section B" cell at
    // 70% width, then a trailing spacer.
    const QString reset = QStringLiteral(
        R"(<tr><td colspan = 3 align=center></tr><tr><td colspan = 3></td></tr><tr><td colspan = 3 align=center width = "70%"><p> <B><u><font size ="4">Section B</font></b></u></td></tr><br><tr><td colspan = 3></td></tr>)");
    // With the first two arguments true and the third false, the heading gains a leading
    // "<table>". This is the only call here that opens a table.
    EXPECT_EQ(SectionHeading(true, true, false, QStringLiteral("B")), QStringLiteral("<table>") + reset);
    // Setting the third argument to true drops the "<table>" prefix and leaves the reset rows
    // alone.
    EXPECT_EQ(SectionHeading(true, true, true, QStringLiteral("B")), reset);
    // With the second argument false, no table is opened even though the third is false.
    EXPECT_EQ(SectionHeading(true, false, false, QStringLiteral("B")), reset);
    // With the first argument false, every colspan becomes 2 and the heading cell loses its width.
    // The label "II" is printed as given.
    EXPECT_EQ(SectionHeading(false, true, false, QStringLiteral("II")),
        QStringLiteral(
            R"(<tr><td colspan = 2 align=center></tr><tr><td colspan = 2></td></tr><tr><td colspan = 2 align=center><p> <B><u><font size ="4">Section II</font></b></u></td></tr><br><tr><td colspan = 2></td></tr>)"));
}

TEST(PaperMarkup, TypeHeadingsAndCommentRows)
{
    // Number 2 and the type name join as "Q 2.SHORT ANSWER". The marks cell writes the three
    // strings as "5*2=10" with no arithmetic, because the test supplies the product "10" itself.
    const QString numbered = QStringLiteral(
        R"(<tr height= "30" ><td colspan= 2 width = "70%"><p style="vertical-align:left"><b> Q 2.SHORT ANSWER</b></p></td><td width = "15%"><p style="vertical-align:left"><b>(5*2=10 Marks)</p></b></td></tr><tr height= "30"><td colspan= 2></td></tr>)");
    EXPECT_EQ(NumberedTypeHeading(2, QStringLiteral("SHORT ANSWER"), QStringLiteral("5"), QStringLiteral("2"),
                  QStringLiteral("10"), false),
        numbered);
    // A true last argument only appends "</table>" to the same heading.
    EXPECT_EQ(NumberedTypeHeading(2, QStringLiteral("SHORT ANSWER"), QStringLiteral("5"), QStringLiteral("2"),
                  QStringLiteral("10"), true),
        numbered + QStringLiteral("</table>"));
    // A plain type heading carries no number and no marks cell, just the bold name and a spacer
    // row.
    EXPECT_EQ(PlainTypeHeading(QStringLiteral("SINGLE CORRECT")),
        QStringLiteral(
            R"(<tr><td colspan= 2><p style="vertical-align:left"><b> SINGLE CORRECT</b></p></td></tr><tr><td colspan= 2></td></tr>)"));
    // With the first argument true, the font name "Arial" does not appear, and the "%" with no
    // width value is part of the expected string.
    EXPECT_EQ(CommentRow(true, QStringLiteral("Any four"), QStringLiteral("Arial")),
        QStringLiteral("<td align=left %><tr><b> Any four &nbsp;&nbsp;  </b></tr></td>"));
    // With the first argument false, the comment gets a two-column row and an inline FONT face tag
    // built from the font argument.
    EXPECT_EQ(CommentRow(false, QStringLiteral("Any four"), QStringLiteral("Arial")),
        QStringLiteral(
            R"(<tr> <td align=left colspan = 2> <b>&nbsp;&nbsp;<FONT face="Arial">Any four &nbsp;&nbsp;  </b></td></tr>)"));
}

} // namespace
