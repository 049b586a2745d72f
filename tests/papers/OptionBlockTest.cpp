/*
 * Checks how option blocks, key cells, answer rows and explanation blocks are written as HTML for
 * a printed paper, by comparing built strings exactly. The fixture writes three pictures of known
 * width and builds questions whose answer texts are scrambled the way the editor stores them.
 * BuildOptionBlock turns each question and a layout record into the printed block, the key entries
 * and the correct-answer rows. KeyCellStart, AnswerRow, CorrectAnswerBlock and ExplanationBlock
 * are checked alone or fed from that result. The shuffle tests pass seeded RandomSource objects to
 * check that orders are uniform and repeatable, and one test parses a whole paper to check how its
 * tables nest.
 */
#include "PaperTestSupport.h"

#include "core/BlankAnswers.h"
#include "core/QuestionImages.h"
#include "core/RandomSource.h"
#include "core/Scrambler.h"
#include "papers/KeyAnswer.h"
#include "papers/MarkwiseMarkup.h"
#include "papers/OptionBlock.h"
#include "papers/PaperMarkup.h"
#include "papers/PaperText.h"
#include "richcontent/HtmlReader.h"
#include "richcontent/modHTML.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace papers;

namespace {

// Expected option tables carry this column group right after each "<table>" that opens a paired or
// wide option.
const QString CH = OptionColumnGroup;
// Blocks built in the default or two-per-line layouts start with kOpen (an empty narrow cell, then
// an open cell) and end with kClose. One-line blocks carry neither and end with "</tr></table>"
// instead.
const QString kOpen = QStringLiteral(R"(<TR><TD width="5%"></td><td>)");
const QString kClose = QStringLiteral("</td></TR>");

// A stored answer text as the editor keeps it: one paragraph in a document, scrambled.
QString stored(const QString& body)
{
    // The body is wrapped in a full HTML 4 document with CRLF line ends and one paragraph, then
    // scrambled with EncryptText. BuildOptionBlock must unscramble it and strip the wrapper, which
    // is why expected output shows the paragraph as a leading "<BR>".
    return modMainModule::EncryptText(
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
                       "<HTML><HEAD></HEAD>\r\n<BODY>\r\n<P>")
            + body + QStringLiteral("</P>\r\n</BODY></HTML>"),
        1);
}

// Fixture that gives each test a folder of reference pictures and a WidePictureReport. The report
// is shared by every build in one test, so its flags add up across calls.
class OptionBlockTest : public PaperTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because `folder`, used below, comes from it.
        PaperTest::SetUp();
        // These module-wide strings are cleared so picture paths resolve the same way in every
        // test, whatever an earlier test left in them.
        modMainModule::ConnectedDatabaseText.clear();
        modUtility::ImageTargetFolder.clear();
        images = folder->file(QStringLiteral("db/images"));
        QDir().mkpath(images);
        // At 100 pixels per centimetre these widths make pictures of 2, 4 and 12 cm. The layout
        // tests use them as the narrow, borderline and too-wide cases.
        for (const int width : { 200, 400, 1200 }) {
            // 100 pixels to the centimetre.
            QImage picture(width, 4, QImage::Format_RGB32);
            picture.fill(Qt::darkBlue);
            // 10000 dots per metre is 100 per centimetre, so each picture's printed width in
            // centimetres is its pixel width divided by 100.
            picture.setDotsPerMeterX(10000);
            picture.setDotsPerMeterY(10000);
            // If a picture cannot be saved, SetUp stops here and the test fails, rather than
            // running against a missing file.
            ASSERT_TRUE(picture.save(images + QStringLiteral("/w%1.png").arg(width)));
        }
    }
    void TearDown() override
    {
        // ImageTargetFolder is cleared again so no path set during the test reaches the next one.
        modUtility::ImageTargetFolder.clear();
        PaperTest::TearDown();
    }

    // A picture tag as the editor writes it, and as the paper prints it.
    QString picture(int width) const
    {
        // The editor's tag uses align=absMiddle. The printed form below uses align=Middle, which
        // is the only change the builder makes to the tag.
        return QStringLiteral("<IMG src=\"%1/w%2.png\" align=absMiddle>").arg(images).arg(width);
    }
    QString printed(int width) const
    {
        return QStringLiteral("<IMG src=\"%1/w%2.png\" align=Middle>").arg(images).arg(width);
    }
    // An option as the paper shows it: its paragraph became a break.
    QString shown(int width) const { return QStringLiteral("<BR>") + printed(width); }

    // Builds a question with id 77 whose options get ids 100, 101 and so on. An option is marked
    // correct when its index is in `correct`; for example, `{ 1, 3 }` marks the second and fourth.
    // typeName and ownTypeName start equal, and tests override them for passage cases.
    static OptionQuestion question(const QStringList& bodies, const QList<int>& correct = {},
        const QString& typeName = QStringLiteral("SINGLE CORRECT"), int answerType = 1)
    {
        OptionQuestion q;
        q.questionId = 77;
        q.answerType = answerType;
        q.typeName = typeName;
        q.ownTypeName = typeName;
        // Each body is stored scrambled through stored(), so the builder always sees an
        // editor-style text.
        for (qsizetype i = 0; i < bodies.size(); ++i)
            q.answers.append({ 100 + i, stored(bodies[i]), correct.contains(int(i)) });
        return q;
    }

    // Shuffling is off, so the source is never drawn from; OneSeedGivesOneBlock checks this. Wide
    // pictures are reported into the fixture's `wide`.
    OptionBlockResult build(
        const OptionQuestion& q, const PaperLayoutOptionsRecord& o, PaperKind kind = PaperKind::Standard)
    {
        core::RandomSource unused(1);
        return BuildOptionBlock(q, o, false, unused, wide, kind);
    }

    // Absolute path of the picture folder, used in both the tags given and the tags expected.
    QString images;
    // Collects the too-wide flags and the question ids of every build and explanation in the
    // current test.
    WidePictureReport wide;
};

// One-line layout: every option sits in one table row. `twoColumns` also narrows the cells for a
// two-column page.
PaperLayoutOptionsRecord oneLine(bool twoColumns = false)
{
    PaperLayoutOptionsRecord o;
    o.AnsOptionsOneLine = true;
    o.TwoColumnsPerPage = twoColumns;
    return o;
}

// A fixed width turns on only when it is positive. For example, 2.5 sets BlnFixedWidthInches and
// adds style='width:2.5in;' to the text cells, while 0 leaves both off.
PaperLayoutOptionsRecord twoPerLine(bool twoColumns = false, double fixedWidth = 0)
{
    PaperLayoutOptionsRecord o;
    o.TwoAnsOptionsPerLine = true;
    o.TwoColumnsPerPage = twoColumns;
    o.BlnFixedWidthInches = fixedWidth > 0;
    o.FixedWidthInInches = fixedWidth;
    return o;
}

// Expected left half of a two-per-line pair. It opens the pair's own table and row and leaves the
// row open for the right half. Its text cell begins with " <BR>", with a space.
QString opening(const QString& label, const QString& text)
{
    return QStringLiteral("<table>") + CH + QStringLiteral("<TR><TD margin=0 valign=top ><b>(") + label
        + QStringLiteral(R"() </b></TD><TD valign=top wrap><p style="vertical-align:left"> <BR>)") + text
        + QStringLiteral("</TD>");
}

// Expected right half of a pair. It is right-aligned with margin=1, its text has no leading space,
// and it closes the row and the table the left half opened.
QString closing(const QString& label, const QString& text)
{
    return QStringLiteral("<TD margin=1 valign=top align=right ><b>(") + label
        + QStringLiteral(R"()</b></TD><TD valign=top wrap><p style="vertical-align:left"><BR>)") + text
        + QStringLiteral("</p></TD></TR></tbody></table>");
}

TEST_F(OptionBlockTest, OnePerLineWithAndWithoutPicture)
{
    // In the default layout each option is a table of its own with two trailing non-breaking
    // spaces. The label cell is aligned top for a text option and middle for a picture option.
    const auto r = build(question({ QStringLiteral("Red"), picture(200) }), PaperLayoutOptionsRecord());
    EXPECT_EQ(r.block,
        kOpen
            + R"(<table><TR><TD margin=0 valign=top><b>a)&nbsp;&nbsp;</b></TD><TD valign=middle ><p style="vertical-align:left"><BR>Red&nbsp;&nbsp;</TD></TR></table>)"
            + R"(<table><TR><TD margin=0 valign=middle><b>b)&nbsp;&nbsp;</b></TD><TD valign=middle ><p style="vertical-align:left">)"
            + shown(200) + "&nbsp;&nbsp;</TD></TR></table>" + kClose);
    // `built` is true because the question had options to lay out. Descriptive questions below
    // leave it false.
    EXPECT_TRUE(r.built);
}

// Each row gives the cell of the first option and of a later one, {T} standing for the option.
TEST_F(OptionBlockTest, OneLineForms)
{
    // Each case varies the passage, pictures, two-column and paper-kind inputs. `first` and
    // `later` hold the cells expected for options (a) and (b).
    const struct
    {
        const char* name;
        bool passage, pictures, twoColumns;
        PaperKind kind;
        const char* first;
        const char* later;
    } cases[] = {
        { "plain", false, false, false, PaperKind::Standard,
            R"(<table><TR><TD margin=0 valign=middle><b>(a)</b></td><td> {T}</td>)",
            R"(<td ><b>(b)</b></td><td>{T}</td>)" },
        { "plain, pictures", false, true, false, PaperKind::Standard,
            R"(<table><TR><TD margin=0 valign=middle ><b>(a)</td></b><TD valign=middle colspan=3><p style="vertical-align:middle">{T}</td>)",
            R"(<TD margin=0 valign=middle ><b>(b)</b></td><TD valign=middle colspan=3><p style="vertical-align:middle">{T}</td>)" },
        { "two columns", false, false, true, PaperKind::Standard,
            R"(<table width = "100%"><TR><TD margin=0 valign=middle width = "8%"><b>(a)</b></td><td width = "20%"> {T}</td>)",
            R"(<td width = "8%"><b>(b)</b></td><td width = "20%">{T}</td>)" },
        { "two columns, pictures", false, true, true, PaperKind::Standard,
            R"(<table width = "100%"><TR><TD margin=0 valign=middle width = "8%"><b>(a)</td></b><TD valign=middle colspan=3 width = "20%"><p style="vertical-align:middle">{T}</td>)",
            R"(<TD margin=0 valign=middle width = "8%"><b>(b)</b></td><TD valign=middle colspan=3 width = "20%"><p style="vertical-align:middle">{T}</td>)" },
        { "comprehension", true, false, false, PaperKind::Standard,
            R"(<table><TR ><TD margin=0 valign=middle ><b>(a)</b></td><td>{T}</td>)",
            R"(<td ><b>(b)</b></td><td>{T}</td>)" },
        { "comprehension, pictures", true, true, false, PaperKind::Standard,
            R"(<table><TR> <TD margin=0 valign=middle ><b>(a)</b></td><TD valign=middle><p style="vertical-align:middle">{T}</td>)",
            R"(<TD margin=0 valign=middle ><b>(b)</b></td><TD valign=middle ><p style="vertical-align:middle">{T}</td>)" },
        { "comprehension, two columns", true, false, true, PaperKind::Standard,
            R"(<table width = "100%"><TR ><TD margin=0 valign=middle width = "8%"><b>(a)</b></td><td width = "20%">{T}</td>)",
            R"(<td width = "8%"><b>(b)</b></td><td width = "20%">{T}</td>)" },
        { "comprehension, two columns, pictures", true, true, true, PaperKind::Standard,
            R"(<table width = "100%"><TR> <TD margin=0 valign=middle width = "8%"><b>(a)</b></td><TD valign=middle width = "20%"><p style="vertical-align:middle">{T}</td>)",
            R"(<TD margin=0 valign=middle width = "8%"><b>(b)</b></td><TD valign=middle width = "20%"><p style="vertical-align:middle">{T}</td>)" },
        // The mark-wise paper has no two-column form.
        { "mark-wise", false, false, true, PaperKind::Markwise,
            R"(<table><TR><TD margin=0 valign=middle><b>(a)</b></td><td> {T}</td>)",
            R"(<td><b>(b)</b></td><td>{T}</td>)" },
        { "mark-wise, pictures", false, true, false, PaperKind::Markwise,
            R"(<table><TR><TD margin=0 valign=middle><b>(a)</td></b><TD valign=middle colspan=3><p style="vertical-align:middle">{T}</td>)",
            R"(<TD margin=0 valign=middle><b>(b)</b></td><TD valign=middle colspan=3><p style="vertical-align:middle">{T}</td>)" },
        { "mark-wise comprehension", true, false, false, PaperKind::Markwise,
            R"(<table><TR><TD margin=0 valign=middle><b>(a)</b></td><td>{T}</td>)",
            R"(<td><b>(b)</b></td><td>{T}</td>)" },
        { "mark-wise comprehension, pictures", true, true, true, PaperKind::Markwise,
            R"(<table><TR><TD margin=0 valign=middle><b>(a)</b></td><TD valign=middle><p style="vertical-align:middle">{T}</td>)",
            R"(<TD margin=0 valign=middle><b>(b)</b></td><TD valign=middle><p style="vertical-align:middle">{T}</td>)" },
    };
    for (const auto& c : cases) {
        // The picture cases use the 2 cm and 4 cm pictures, so neither counts as too wide in a
        // one-line row.
        OptionQuestion q = c.pictures ? question({ picture(200), picture(400) }) : question({ "Red", "Blue" });
        // A single-correct question inside a passage: answer type 11 with sub-type 1, which
        // QuestionHasKey also treats as keyed.
        if (c.passage) {
            q.typeName = QStringLiteral("COMPREHENSION");
            q.answerType = 11;
            q.subQuestionType = 1;
        }
        const QString first = c.pictures ? shown(200) : QStringLiteral("<BR>Red");
        const QString later = c.pictures ? shown(400) : QStringLiteral("<BR>Blue");
        // Two options give exactly one first cell and one later cell, and the row and table close
        // once after them.
        EXPECT_EQ(build(q, oneLine(c.twoColumns), c.kind).block,
            QString::fromUtf8(c.first).replace(QStringLiteral("{T}"), first)
                + QString::fromUtf8(c.later).replace(QStringLiteral("{T}"), later) + QStringLiteral("</tr></table>"))
            << c.name;
    }
}

TEST_F(OptionBlockTest, TwoPerLinePairsShortOptions)
{
    // Four short options form two pairs, (a, b) and (c, d), each in its own table built from
    // opening() and closing().
    const auto four = build(question({ "Red", "Blue", "Green", "Black" }), twoPerLine());
    EXPECT_EQ(four.block,
        kOpen + opening("a", "Red") + closing("b", "Blue") + opening("c", "Green") + closing("d", "Black") + kClose);
}

TEST_F(OptionBlockTest, TwoPerLineClosesTheTableOfAnOddLastOption)
{
    // Without a fixed width the last of three waits for a partner that never comes: its table is
    // closed before the question's own closing.
    const auto three = build(question({ "Red", "Blue", "Green" }), twoPerLine());
    EXPECT_EQ(three.block,
        kOpen + opening("a", "Red") + closing("b", "Blue") + opening("c", "Green") + "</TR></tbody></table>" + kClose);

    // With a fixed width the opening cell of the last of three closes its own table.
    const auto fixed = build(question({ "Red", "Blue", "Green" }), twoPerLine(false, 2.5));
    // Text cell of a left half when the width is fixed. The width style replaces the plain "wrap"
    // cell. The right half uses the same style, and its label has a space before "</b>", which
    // closing() lacks.
    const QString fw = QStringLiteral("<TD valign=top wrap style='width:2.5in;'><p style=\"vertical-align:left\"> ");
    EXPECT_EQ(fixed.block,
        kOpen + "<table>" + CH + "<TR><TD margin=0 valign=top ><b>(a) </b></TD>" + fw + "<BR>Red</TD>"
            + "<TD margin=1 valign=top align=right ><b>(b) </b></TD><TD valign=top wrap style='width:2.5in;'><p "
              "style=\"vertical-align:left\"><BR>Blue</p></TD></TR></tbody></table>"
            + "<table>" + CH + "<TR><TD margin=0 valign=top ><b>(c) </b></TD>" + fw
            + "<BR>Green</TD></TR></tbody></table>" + kClose);
}

TEST_F(OptionBlockTest, TwoPerLineGivesWideOptionsATableOfTheirOwn)
{
    // Sixty characters are enough for the builder to judge the text wide by length. Options (a)
    // and (d) each get a colspan-3 table of their own. (b) and (c), between them, are written in
    // the right-half form and then the left-half form, inside the extra tags shown.
    const QString longText = QString(60, QLatin1Char('x'));
    const auto byWeight = build(question({ longText, "Blue", "Green", longText }), twoPerLine());
    EXPECT_EQ(byWeight.block,
        kOpen + "<table>" + CH
            + "<TR><TD margin=0 valign=top ><b>(a) </b></TD><TD valign=middle colspan = 3 wrap><p "
              "style=\"vertical-align:left\"> <BR>"
            + longText + "&nbsp;</TD></TR></tbody></table>" + "<table>" + CH + "<tr>" + closing("b", "Blue")
            + opening("c", "Green") + "</tr></tbody></table>" + "<table>" + CH
            + "<TR><TD margin=0 valign=top ><b>(d) </b></TD><TD valign=middle colspan = 3 wrap><p "
              "style=\"vertical-align:left\"><BR>"
            + longText + "</TD></TR></tbody></table>" + kClose);

    // On a two-column page a 4 cm picture is wide; a picture alone is "picture only".
    const auto byPicture = build(question({ picture(400), picture(400) }), twoPerLine(true));
    EXPECT_EQ(byPicture.block,
        kOpen + "<table>" + CH
            + "<TR><TD margin=0 valign=middle > <b>(a) </b></TD><TD valign=middle colspan = 3 wrap><p "
              "style=\"vertical-align:left\"> "
            + shown(400) + "</TD></TR></tbody></table>" + "<table>" + CH
            + "<TR><TD margin=0 valign = middle><b>(b)</b></TD><TD valign=middle colspan = 3 wrap><p "
              "style=\"vertical-align:left\">"
            + shown(400) + "</TD></TR></tbody></table>" + kClose);

    // A fixed width of 2 inches keeps the wide-picture layout and only adds the width style to
    // each text cell, exactly as written in the expected string.
    const auto fixed = build(question({ picture(400), picture(400) }), twoPerLine(true, 2));
    EXPECT_EQ(fixed.block,
        kOpen + "<table>" + CH
            + "<TR><TD margin=0 valign=middle > <b>(a)</b></TD><TD valign=middle colspan = 3 wrap "
              "style='width:2in;'><p style=\"vertical-align:left\"> "
            + shown(400) + "</TD></TR></tbody></table>" + "<table>" + CH
            + "<TR><TD margin=0 valign = middle><b>(b)</b></TD><TD valign=middle colspan = 3 wrap wrap "
              "style='width:2in;'><p style=\"vertical-align:left\">"
            + shown(400) + "</TD></TR></tbody></table>" + kClose);
}

TEST_F(OptionBlockTest, TwoPerLinePicturesThatFitShareARow)
{
    // Two 2 cm pictures fit side by side without a fixed width, so both options share one row.
    // Text before a picture keeps its "<BR>Blue " start, and the tag after it is printed as is.
    const auto pictures = build(question({ picture(200), "Blue " + picture(200) }), twoPerLine());
    EXPECT_EQ(pictures.block,
        kOpen + "<table>" + CH
            + "<TR><TD margin=0 valign=middle> <b>(a) </b></TD><TD valign=middle wrap><p "
              "style=\"vertical-align:left\"> "
            + shown(200) + "</TD>"
            + "<TD margin=0 valign=top align=right ><b>(b)</b></TD><TD valign=middle wrap><p "
              "style=\"vertical-align:left\"><BR>Blue "
            + printed(200) + "</TD></TR></tbody></table>" + kClose);
    // With a 1.5-inch fixed width the order is reversed (text-and-picture first, then picture),
    // and each cell takes the width style.
    const auto fixed = build(question({ "Red " + picture(200), picture(200) }), twoPerLine(false, 1.5));
    EXPECT_EQ(fixed.block,
        kOpen + "<table>" + CH
            + "<TR><TD margin=0 valign=top ><b>(a) </b></TD><TD valign=middle wrap style='width:1.5in;'><p "
              "style=\"vertical-align:left\"> <BR>Red "
            + printed(200) + "</TD>"
            + "<TD margin=0 valign=middle align=right ><b>(b)</b></TD><TD valign=middle wrap style='width:1.5in;'><p "
              "style=\"vertical-align:left\">"
            + shown(200) + "</TD></TR></tbody></table>" + kClose);
}

TEST_F(OptionBlockTest, NumberedLabelsSkipEmptyRows)
{
    PaperLayoutOptionsRecord o = oneLine();
    // 49 makes the labels read (1), (2), as the expected block shows. The multistep test below
    // uses 97 for letter labels.
    o.ChkNumericalNumberForOptions = 49;
    // `{ 1 }` marks "Blue" correct before the two blank rows are inserted at indexes 1 and 2,
    // which pushes "Blue" to index 3.
    OptionQuestion q = question({ "Red", "Blue" }, { 1 });
    // Empty rows marked correct: an empty text, and a document with nothing in its body.
    q.answers.insert(1, { 150, QString(), true });
    // The second blank row has only whitespace inside its body once unscrambled, so it counts as
    // empty like the null text above it.
    q.answers.insert(
        2, { 151, modMainModule::EncryptText(QStringLiteral("<HTML><BODY> \r\n</BODY></HTML>"), 1), true });
    const auto r = build(q, o);
    // Only the two real options are printed. "Blue" is labelled (2), not (4), so blank rows take
    // no label number.
    EXPECT_EQ(r.block,
        QStringLiteral(
            R"(<table><TR><TD margin=0 valign=middle><b>(1)</b></td><td> <BR>Red</td><td ><b>(2)</b></td><td><BR>Blue</td></tr></table>)"));
    // The blank rows marked correct add nothing; the real one does, under its printed label.
    EXPECT_EQ(r.keyEntries, QStringLiteral("    2"));
    EXPECT_EQ(r.correctRows, CorrectRow(QLatin1Char('2'), QStringLiteral("<BR>Blue")));
}

TEST_F(OptionBlockTest, HiddenAnswersShowNoOptionInAnyLayout)
{
    // Answer types used in this test: 6 is fill-in, 12 is integer, and 11 is a passage whose
    // sub-type (6 or 12) picks how the sub-question behaves.
    OptionQuestion blanks = question({ "gravity" }, {}, QStringLiteral("FILL IN THE BLANKS"), 6);
    OptionQuestion integer = question({ "42" }, {}, QStringLiteral("INTEGER TYPE"), 12);
    OptionQuestion passage = question({ "osmosis" }, {}, QStringLiteral("COMPREHENSION"), 11);
    passage.subQuestionType = 6;
    passage.ownTypeName = QStringLiteral("PASSAGE");
    OptionQuestion passageNumber = question({ "17" }, {}, QStringLiteral("COMPREHENSION"), 11);
    passageNumber.subQuestionType = 12;
    // An integer answer marked correct (as some imports store it) is still a number, not option (a).
    OptionQuestion markedInteger = question({ "8" }, { 0 }, QStringLiteral("INTEGER TYPE"), 12);
    const PaperLayoutOptionsRecord layouts[]
        = { PaperLayoutOptionsRecord(), oneLine(), oneLine(true), twoPerLine(), twoPerLine(true, 2) };
    // Each hidden-answer question is built in all five layouts on both papers: 25 x 2 = 50 builds,
    // each checked three ways.
    for (const OptionQuestion& q : { blanks, integer, passage, passageNumber, markedInteger }) {
        for (const auto& o : layouts) {
            for (const PaperKind kind : { PaperKind::Standard, PaperKind::Markwise }) {
                const auto r = build(q, o, kind);
                // The plain answer text, after cleaning and tag stripping, must appear nowhere in
                // the printed block, and neither may an option label or an option table.
                const QString answer = modHTML::StripHTMLTags(CleanOptionText(q.answers.first().answerText));
                EXPECT_FALSE(r.block.contains(QStringLiteral("a)"))) << qPrintable(q.typeName) << qPrintable(r.block);
                EXPECT_FALSE(r.block.contains(QStringLiteral("<table>")))
                    << qPrintable(q.typeName) << qPrintable(r.block);
                EXPECT_FALSE(r.block.contains(answer)) << qPrintable(q.typeName) << qPrintable(r.block);
            }
        }
    }
    // What they still give, on both papers: the blank's answer and the number as the key's entry and
    // as a correct row of its own (the answers document), text without an option letter.
    struct Given
    {
        const OptionQuestion* q;
        PaperKind kind;
        QString correctRows;
        QString keyEntries;
    };
    // The expected key entry is the answer text after four spaces. The correct row is
    // NumberAnswerRow of the cleaned text, which keeps its leading "<BR>".
    const Given given[] = {
        { &blanks, PaperKind::Standard, NumberAnswerRow(QStringLiteral("<BR>gravity")), QStringLiteral("    gravity") },
        { &blanks, PaperKind::Markwise, NumberAnswerRow(QStringLiteral("<BR>gravity")), QStringLiteral("    gravity") },
        { &integer, PaperKind::Standard, NumberAnswerRow(QStringLiteral("<BR>42")), QStringLiteral("    42") },
        { &integer, PaperKind::Markwise, NumberAnswerRow(QStringLiteral("<BR>42")), QStringLiteral("    42") },
        { &markedInteger, PaperKind::Standard, NumberAnswerRow(QStringLiteral("<BR>8")), QStringLiteral("    8") },
        { &passage, PaperKind::Standard, NumberAnswerRow(QStringLiteral("<BR>osmosis")),
            QStringLiteral("    osmosis") },
        { &passageNumber, PaperKind::Standard, NumberAnswerRow(QStringLiteral("<BR>17")), QStringLiteral("    17") },
        { &passageNumber, PaperKind::Markwise, NumberAnswerRow(QStringLiteral("<BR>17")), QStringLiteral("    17") },
    };
    for (const Given& g : given) {
        // The default layout is enough here: the previous loop already showed that layout does not
        // change whether these answers are printed.
        const auto r = build(*g.q, PaperLayoutOptionsRecord(), g.kind);
        EXPECT_EQ(r.correctRows, g.correctRows) << qPrintable(g.q->typeName) << " " << g.q->subQuestionType;
        EXPECT_EQ(r.keyEntries, g.keyEntries) << qPrintable(g.q->typeName) << " " << g.q->subQuestionType;
    }
}

// A fill-in answer keeps one answer per blank in one stored text; each blank shows apart, as an
// answer of its own, text without an option letter, in the answers and in the keys of both papers,
// whether or not the question entry marked the row correct. Texts of the older "#"-joined form too.
TEST_F(OptionBlockTest, TheBlanksOfAFillInAnswerShowApart)
{
    // Three blanks joined by the current helper. The loop below also tries the older "#"-joined
    // text, and both must give the same three rows.
    const QString joined = modUtility::JoinBlankAnswers(
        { QStringLiteral("<P>Newton</P>"), QStringLiteral("<P>Joule</P>"), QStringLiteral("<P>Watt</P>") });
    const QString older = QStringLiteral("<P>Newton</P>#<P>Joule</P>#<P>Watt</P>");
    // One NumberAnswerRow per blank, in stored order. Each blank's "<P>" becomes "<BR>", as for
    // any stored answer.
    const QString rows = NumberAnswerRow(QStringLiteral("<BR>Newton")) + NumberAnswerRow(QStringLiteral("<BR>Joule"))
        + NumberAnswerRow(QStringLiteral("<BR>Watt"));
    // 2 text forms x marked or not x plain or in a passage x 2 papers gives 16 builds, all
    // expected to give the same rows and key.
    for (const QString& text : { joined, older }) {
        for (const bool marked : { false, true }) {
            // No bodies are passed, so the single stored text is appended by hand, unwrapped by
            // stored(), and scrambled directly.
            OptionQuestion blanks = question({}, {}, QStringLiteral("FILL IN THE BLANKS"), 6);
            blanks.answers.append({ 100, modMainModule::EncryptText(text, 1), marked });
            OptionQuestion inPassage = question({}, {}, QStringLiteral("COMPREHENSION"), 11);
            inPassage.subQuestionType = 6;
            inPassage.ownTypeName = QStringLiteral("COMPREHENSION");
            // The passage question reuses the same scrambled answer row, so any difference in
            // output comes from the question's type alone.
            inPassage.answers = blanks.answers;
            for (const OptionQuestion& q : { blanks, inPassage }) {
                for (const PaperKind kind : { PaperKind::Standard, PaperKind::Markwise }) {
                    const auto r = build(q, PaperLayoutOptionsRecord(), kind);
                    EXPECT_EQ(r.correctRows, rows) << qPrintable(q.typeName) << int(kind) << marked;
                    // The blanks' answers never reach the printed block.
                    EXPECT_FALSE(r.block.contains(QStringLiteral("Newton")));
                    EXPECT_EQ(r.keyEntries, QStringLiteral("    Newton    Joule    Watt"))
                        << qPrintable(q.typeName) << int(kind) << marked;
                }
            }
        }
    }
}

// The answer of a multistep question is the order of its steps: each shown option's label and
// place, in the order the options are printed, on both papers, in passages too, shuffled or not. A
// step stored without a place (0) tells nothing; a step marked correct is still a step.
TEST_F(OptionBlockTest, AMultistepAnswerIsTheOrderOfItsSteps)
{
    // `steps` is the stored place of each option (0 meaning none). `order` is the expected
    // "label-place" list, or empty when no step has a place.
    struct Case
    {
        const char* name;
        QList<int> steps; // by stored option; the texts are "S<n>"
        QList<int> correct;
        int answerType;
        int subType;
        bool numbered;
        QString order; // "" for no answer at all
    };
    // In "a step without a place" the places are 2, 0, 1. Option b is left out, but c keeps its
    // printed label, which gives "a-2, c-1".
    const Case cases[] = {
        { "three steps", { 2, 1, 3 }, {}, 3, 0, false, QStringLiteral("a-2, b-1, c-3") },
        { "numbered labels", { 2, 1, 3 }, {}, 3, 0, true, QStringLiteral("1-2, 2-1, 3-3") },
        { "a step marked correct", { 3, 1, 2 }, { 0 }, 3, 0, false, QStringLiteral("a-3, b-1, c-2") },
        { "a step without a place", { 2, 0, 1 }, {}, 3, 0, false, QStringLiteral("a-2, c-1") },
        { "no step placed", { 0, 0 }, {}, 3, 0, false, QString() },
        { "in a passage", { 1, 2 }, {}, 11, 3, false, QStringLiteral("a-1, b-2") },
    };
    for (const Case& c : cases) {
        QStringList bodies;
        // Option texts are S0, S1, and so on, one per step. The check below looks for S0 to
        // confirm options still print.
        for (qsizetype i = 0; i < c.steps.size(); ++i)
            bodies << QStringLiteral("S%1").arg(i);
        // Answer type 3 is a multistep question. In the passage case type 11 is used with sub-type
        // 3, so the same step handling runs inside a passage.
        OptionQuestion q = question(bodies, c.correct,
            c.answerType == 11 ? QStringLiteral("COMPREHENSION") : QStringLiteral("MULTISTEP"), c.answerType);
        q.subQuestionType = c.subType;
        for (qsizetype i = 0; i < c.steps.size(); ++i)
            q.answers[i].correctSequence = c.steps.at(i);
        PaperLayoutOptionsRecord o;
        // 49 gives labels 1, 2, 3 and 97 gives a, b, c, as in the "numbered labels" case, where
        // the order is "1-2, 2-1, 3-3".
        o.ChkNumericalNumberForOptions = c.numbered ? 49 : 97;
        for (const PaperKind kind : { PaperKind::Standard, PaperKind::Markwise }) {
            const auto r = build(q, o, kind);
            // A non-empty order becomes the key after four spaces and a single NumberAnswerRow. An
            // empty order gives neither.
            EXPECT_EQ(r.keyEntries, c.order.isEmpty() ? QString() : QStringLiteral("    ") + c.order)
                << c.name << int(kind);
            EXPECT_EQ(r.correctRows, c.order.isEmpty() ? QString() : NumberAnswerRow(c.order)) << c.name << int(kind);
            // The options still show as options.
            EXPECT_TRUE(r.block.contains(QStringLiteral("S0"))) << c.name;
        }
    }
    // Shuffled, each step keeps its place and takes the label it is printed under.
    OptionQuestion q = question({ "First", "Second", "Third", "Fourth" }, {}, QStringLiteral("MULTISTEP"), 3);
    for (qsizetype i = 0; i < q.answers.size(); ++i)
        q.answers[i].correctSequence = int(i) + 1;
    // Six seeds give six shuffles. The expected key is rebuilt from where each word lands in the
    // block, so it holds for any order the seed yields.
    for (quint32 seed = 1; seed <= 6; ++seed) {
        core::RandomSource random(seed);
        const auto r = BuildOptionBlock(q, PaperLayoutOptionsRecord(), true, random, wide);
        QStringList expected;
        QList<std::pair<qsizetype, QString>> printed;
        for (const char* word : { "First", "Second", "Third", "Fourth" })
            printed.append({ r.block.indexOf(QLatin1String(word)), QLatin1String(word) });
        // Sorting by position in the block gives the printed order. For example, if "Third" prints
        // first, the key starts "a-3".
        std::sort(printed.begin(), printed.end());
        const QStringList words { "First", "Second", "Third", "Fourth" };
        for (qsizetype i = 0; i < printed.size(); ++i)
            expected << QStringLiteral("%1-%2").arg(QChar(u'a' + int(i))).arg(words.indexOf(printed.at(i).second) + 1);
        EXPECT_EQ(r.keyEntries, QStringLiteral("    ") + expected.join(QStringLiteral(", "))) << seed;
    }
}

TEST_F(OptionBlockTest, DescriptiveQuestionsGetOnlyTheClosing)
{
    // Types 7 to 10 are the descriptive kinds. Even with an option marked correct, no option, key
    // row or correct row is produced.
    for (int type = 7; type <= 10; ++type) {
        const auto r = build(
            question({ "model answer" }, { 0 }, QStringLiteral("SHORT ANSWER"), type), PaperLayoutOptionsRecord());
        // The default layout leaves only kClose, and the one-line layout only the row and table
        // close, so the caller's paper stays balanced.
        EXPECT_EQ(r.block, QStringLiteral("</td></TR>")) << type;
        EXPECT_TRUE(r.correctRows.isEmpty());
        EXPECT_FALSE(r.built);
        EXPECT_EQ(build(question({ "x" }, {}, QStringLiteral("SHORT ANSWER"), type), oneLine()).block,
            QStringLiteral("</tr></table>"));
    }
    // A question with no options at all also yields only the closing, and no error.
    EXPECT_EQ(build(question({}), PaperLayoutOptionsRecord()).block, QStringLiteral("</td></TR>"));
}

TEST_F(OptionBlockTest, WidePicturesAreReportedForCountedRowsShownOrNot)
{
    // A 4 cm picture in the default layout is not too wide, so the report stays clear.
    build(question({ picture(400) }), PaperLayoutOptionsRecord());
    EXPECT_FALSE(wide.paperTooWide);
    // A 12 cm picture in a fill-in answer is never printed, but it still sets the paper flag. Only
    // the paper flag is set, not the answers flag, and id 77 is recorded followed by a comma.
    build(question({ picture(1200) }, {}, QStringLiteral("FILL IN THE BLANKS"), 6), PaperLayoutOptionsRecord());
    EXPECT_TRUE(wide.paperTooWide);
    EXPECT_FALSE(wide.answersTooWide);
    EXPECT_EQ(wide.questionIds, QStringLiteral("77,"));
}

// The next question after three options laid out two per line must be a row of the paper, not of
// the last option's table.
TEST_F(OptionBlockTest, TheQuestionAfterThreePairedOptionsIsNotInsideAnOptionTable)
{
    // Three options paired two per line leave the third one's table open in the block, which is
    // the case this test guards.
    PaperLayoutOptionsRecord o = twoPerLine();
    QuestionRowValues first;
    first.questionNumber = QStringLiteral("1");
    first.questionText = QStringLiteral("FIRSTQ");
    QuestionRowValues second = first;
    second.questionNumber = QStringLiteral("2");
    second.questionText = QStringLiteral("SECONDQ");
    // A paper is assembled the way the writer does it: the table opening, a question row, its
    // option block, the next question row, and a second block, then the table close.
    const QString paper = PaperTableOpening(o) + QuestionRows(first)
        + build(question({ "Red", "Blue", "GreenOpt" }), o).block + QuestionRows(second)
        + build(question({ "Cyan", "Pink" }), o).block + QStringLiteral("</table>");
    QTextDocument document;
    // Parsing with the project's reader shows the real nesting. A table left open by the first
    // block would swallow "SECONDQ".
    richcontent::HtmlReader().load(&document, paper);
    // Finds a text and returns the table its cursor sits in. A missing text is reported here,
    // where the name is known.
    const auto tableOf = [&](const QString& text) {
        const QTextCursor found = document.find(text);
        EXPECT_FALSE(found.isNull()) << qPrintable(text);
        return found.currentTable();
    };
    QTextTable* paperTable = tableOf(QStringLiteral("FIRSTQ"));
    ASSERT_NE(paperTable, nullptr);
    // The question table must sit directly in the root frame, or it would itself be nested in an
    // option table.
    EXPECT_EQ(paperTable->parentFrame(), document.rootFrame());
    // The option "GreenOpt" is in its own table, so the block really made one.
    EXPECT_NE(tableOf(QStringLiteral("GreenOpt")), paperTable);
    EXPECT_EQ(tableOf(QStringLiteral("SECONDQ")), paperTable);
}

// --- keys --------------------------------------------------------------------------------------

TEST(KeyCells, FirstCellCarriesTheHeadingAndTheRowBreaksAfterTen)
{
    // startGroup takes the heading from KeyTypeHeading, and the first cell after it writes that
    // heading as two full-width rows before its own row.
    KeyState key;
    key.startGroup(KeyTypeHeading(QStringLiteral("SINGLE CORRECT")));
    const QString heading = QStringLiteral(
        R"(<tr><td colspan = 10><p style="vertical-align:left"><b>SINGLE CORRECT</b></p></td></tr><tr rowspan= 2><td colspan = 10></td></tr>)");
    // The first cell ends the heading's row, starts a new one with a 50-wide spacer cell, and
    // opens "Q1:" in bold for the key entry to follow.
    EXPECT_EQ(KeyCellStart(key, true, false, QStringLiteral("1")),
        heading + QStringLiteral(R"(</tr><tr><td width="50"></td><td valign = top ><B>Q1:)"));
    // Cells 2 to 10 each add only a spacer and a question cell to the same row.
    for (int n = 2; n <= 10; ++n)
        EXPECT_EQ(KeyCellStart(key, true, false, QString::number(n)),
            QStringLiteral("<td></td><td valign = top ><B>Q%1:").arg(n));
    // The eleventh keyed cell starts a new row, so a row holds ten questions.
    EXPECT_EQ(KeyCellStart(key, true, false, QStringLiteral("11")),
        QStringLiteral("</tr><tr><td></td> <td valign = top ><B>Q11:"));
    // A question without a key has no cell.
    EXPECT_EQ(KeyCellStart(key, false, false, QStringLiteral("12")), QString());
    // Thirteen calls were made, one of them for a question without a key, and the counter ends at
    // 13.
    EXPECT_EQ(
        KeyCellStart(key, true, false, QStringLiteral("13")), QStringLiteral("<td></td><td valign = top ><B>Q13:"));
    EXPECT_EQ(key.keyCounter, 13);

    // A new group's first cell again gets the 50-wide spacer. With the third argument true, its
    // valign attribute is written without the trailing space.
    key.startGroup(KeyTypeHeading(QStringLiteral("TRUE/FALSE")));
    EXPECT_TRUE(KeyCellStart(key, true, true, QStringLiteral("14"))
                    .endsWith(QStringLiteral(R"(<td width="50"></td><td valign = top><B>Q14:)")));
}

// A key cell carries the number the paper prints: after a passage that restarts the numbers, in
// letters or Roman numerals, in a mark-wise group that counts from 1.
TEST(KeyCells, NumberAsThePaperPrintsIt)
{
    KeyState key;
    key.startGroup(QString());
    // Repeated numbers, letters and Roman numerals are printed exactly as given. The cell does not
    // number questions itself.
    for (const char* number : { "1", "2", "1", "C", "iv" })
        EXPECT_TRUE(KeyCellStart(key, true, false, QString::fromLatin1(number))
                        .endsWith(QStringLiteral("<B>Q%1:").arg(QLatin1String(number))))
            << number;
    KeyState markwiseKey;
    markwiseKey.startGroup(QString());
    // The mark-wise key cell takes the number as given too. Its second argument true gives the
    // 100px-wide cell.
    EXPECT_TRUE(
        markwise::KeyCellStart(markwiseKey, false, QString(), QStringLiteral("1")).endsWith(QStringLiteral("<B>Q1:")));
    EXPECT_TRUE(markwise::KeyCellStart(markwiseKey, true, QString(), QStringLiteral("2"))
                    .endsWith(QStringLiteral("<td width=100px><B>Q2:")));
}

TEST(KeyCells, WhichQuestionsHaveAKey)
{
    // QuestionHasKey takes the answer type and then the sub-type. Single, integer and passage
    // single-correct questions are keyed.
    EXPECT_TRUE(QuestionHasKey(1, 0));
    EXPECT_TRUE(QuestionHasKey(12, 0));
    EXPECT_TRUE(QuestionHasKey(11, 1));
    // A fill-in question is keyed with its blanks' answers, in a passage too.
    EXPECT_TRUE(QuestionHasKey(6, 0));
    EXPECT_TRUE(QuestionHasKey(11, 6));
    EXPECT_TRUE(QuestionHasKey(17, 6));
    // Descriptive types 7 to 10 have no key, whether alone or as the sub-type of a passage (11 or
    // 17).
    for (int type = 7; type <= 10; ++type) {
        EXPECT_FALSE(QuestionHasKey(type, 0));
        EXPECT_FALSE(QuestionHasKey(11, type));
        EXPECT_FALSE(QuestionHasKey(17, type));
    }
}

TEST_F(OptionBlockTest, SeventhQuestionWithTwoCorrectOptions)
{
    KeyState key;
    key.startGroup(KeyTypeHeading(QStringLiteral("MULTIPLE CORRECT")));
    // Six keyed cells first, so the seventh lands in the same row, with no row break.
    for (int i = 0; i < 6; ++i)
        KeyCellStart(key, true, false, QString::number(i + 1));
    const auto r = build(
        question({ "A", "B", "C", "D" }, { 1, 3 }, QStringLiteral("MULTIPLE CORRECT"), 2), PaperLayoutOptionsRecord());
    // Answer type 2 with options 1 and 3 correct gives the entries "    b    d". KeyFragmentEntry
    // then closes the bold and the cell after them, as the expected string shows.
    EXPECT_EQ(KeyFragmentEntry(KeyCellStart(key, true, false, QStringLiteral("7")) + r.keyEntries),
        QStringLiteral("<td></td><td valign = top ><B>Q7:    b    d   </B></td>"));
    EXPECT_EQ(r.correctRows,
        CorrectRow(QLatin1Char('b'), QStringLiteral("<BR>B")) + CorrectRow(QLatin1Char('d'), QStringLiteral("<BR>D")));
    // A correct row puts the letter and ")" in bold, then the text unchanged in a middle-aligned
    // cell. The rows above got "<BR>B" because stored answers keep their leading break.
    EXPECT_EQ(CorrectRow(QLatin1Char('b'), QStringLiteral("B")),
        QStringLiteral(
            R"(<TR><TD margin=0 valign=top><B>b)</B></TD><TD valign=middle ><p style="vertical-align:left">B</TD></TR>)"));
}

// --- answers ------------------------------------------------------------------------------------

TEST(AnswerRows, EveryRowOfTheTable)
{
    // Each case sets question text, marks, one-line, number and passage. `expected` is the full
    // row. Rows with neither text nor marks come out empty.
    const struct
    {
        bool text, marks, oneLine;
        const char* number;
        bool passage;
        const char* expected;
    } cases[] = {
        { true, true, true, "2", false,
            R"(<table><tr><td margin=0 valign=top  width="5%"><p style="vertical-align:top"><b>2)</b></td><td>QT(M:4)</p></td></tr></table>)" },
        { true, true, true, "1", false,
            R"(<tr><td margin=0 valign=top  width="5%"><p style="vertical-align:top"><b>1)</b></td><td>QT(M:4)</p></td></tr></table>)" },
        { true, true, true, "2", true,
            R"(<table><tr><td colspan = 2>PT</td></tr><tr><td margin=0 valign=top  width="5%"><b>2)</b></td><td>QT(M:4)</p></td></tr></table>)" },
        { true, true, true, "A", true,
            R"(<tr><td colspan = 2>PT</td></tr><tr><td margin=0 valign=top  width="5%"><b>A)</b></td><td>QT(M:4)</p></td></tr></table>)" },
        { true, true, false, "2", false,
            R"(<tr><td margin=0 valign=top  width="5%"><p style="vertical-align:top"><b>2)</b></td><td>QT(M:4)</p></td></tr>)" },
        { true, true, false, "2", true,
            R"(<tr><td colspan = 2>PT</td></tr><tr><td margin=0 valign=top  width="5%"><b>2)</b></td><td>QT(M:4)</p></td></tr>)" },
        { true, true, false, "i", true,
            R"(<tr><td colspan = 2>PT</td></tr><tr><td margin=0 valign=top  width="5%"> <b>i)</b></td><td>QT(M:4)</p></td></tr>)" },
        { true, false, true, "2", false,
            R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>2)</b></td><td>QT</p></td></tr></table>)" },
        { true, false, true, "2", true,
            R"(<tr><td colspan = 2>PT</td></tr><tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"><b>2)</b></td><td>QT</p></td></tr></table>)" },
        { true, false, false, "2", false,
            R"(<tr><td margin =0  valign=top width="5%"><p style="vertical-align:top"> <b>2)</b></td><td>QT</p></td></tr>)" },
        { true, false, false, "2", true,
            R"(<tr><td colspan = 2>PT</td></tr><tr><td  margin =0  valign=top width="5%"><p style="vertical-align:top"><b>2)</b></td><td>QT</p></td></tr>)" },
        { false, true, true, "2", false,
            R"(<tr><td margin=0 valign=top  width="5%"><p style="vertical-align:top"><b>2)</b><td></td>(M:4)</p></td></tr></table>)" },
        { false, true, false, "2", true,
            R"(<tr><td margin=0 valign=top  width="5%"><p style="vertical-align:top"><b>2)</b><td></td> </td><td width = "15%"><p style="vertical-align:left"> <b>(M:4)<b></p></td></tr>)" },
        { false, false, true, "2", true, "" },
        { false, false, false, "2", false, "" },
    };
    // The passage text, when set, is written as a colspan 2 row before the question row. The marks
    // value 4 shows as "(M:4)".
    for (const auto& c : cases) {
        AnswerRowValues v;
        v.includeQuestionText = c.text;
        v.includeMarks = c.marks;
        v.oneLine = c.oneLine;
        v.questionNumber = QString::fromUtf8(c.number);
        v.passageText = c.passage ? QStringLiteral("PT") : QString();
        v.questionText = QStringLiteral("QT");
        v.marksText = QStringLiteral("4");
        // The message lists every flag so a failing case can be told apart among the fifteen.
        EXPECT_EQ(AnswerRow(v), QString::fromUtf8(c.expected))
            << c.text << c.marks << c.oneLine << " " << c.number << " " << c.passage;
    }
}

TEST(AnswerRows, CorrectAnswerBlockHeadersAndQuestionIdRow)
{
    // One correct row, reused in each expected block below.
    const QString rows = CorrectRow(QLatin1Char('c'), QStringLiteral("C"));
    const QString idRow = QStringLiteral(
        R"(<tr><td width="5%"></td><td margin=0>(<FONT color=#ff0000>QuestionID: 812</FONT>)</td></tr>)");
    CorrectAnswerValues v;
    v.questionNumber = QStringLiteral("5");
    v.questionId = 812;
    v.correctRows = rows;
    v.optionBlockBuilt = true;
    v.includeQuestionText = true;
    // With question text shown, the header carries no number. The rows follow in an option table
    // with the column group.
    EXPECT_EQ(CorrectAnswerBlock(v),
        QStringLiteral("<table><TR><TD  ALIGN='left' valign='top' nowrap><B>Correct Answer : </B></TD></TR></table>")
            + "<table>" + CH + rows + "</tbody></table>");
    v.includeQuestionText = false;
    v.includeQID = true;
    // Without question text, the header starts with the question number, and includeQID appends
    // the red id row.
    EXPECT_EQ(CorrectAnswerBlock(v),
        QStringLiteral(
            "<table><TR><TD  ALIGN='left' valign='top' nowrap><B> 5: Correct Answer : </B></TD></TR></table>")
            + "<table>" + CH + rows + "</tbody></table>" + idRow);
    // No correct row: only a question without options shows its id.
    v.correctRows = QStringLiteral("  ");
    EXPECT_EQ(CorrectAnswerBlock(v), QString());
    v.optionBlockBuilt = false;
    EXPECT_EQ(CorrectAnswerBlock(v), idRow);
    v.includeQID = false;
    EXPECT_EQ(CorrectAnswerBlock(v), QString());
}

TEST_F(OptionBlockTest, ExplanationBlocks)
{
    // Every shown explanation sits in this two-row table, with a bold title and then the text,
    // closed by `end`.
    const QString wrap = QStringLiteral(
        R"(<tr><td width="5%"></td><td><table><TR><TD colspan=4 ALIGN='left' valign='top'><B>Explanation : </B></TD></TR><TR><TD colspan=4 ALIGN='left' valign='top'><p style="vertical-align:left">)");
    const QString end = QStringLiteral("</p></TD></TR></table></td></tr>");
    EXPECT_EQ(ExplanationBlock(stored(QStringLiteral("Because F=ma.")), 5, wide), wrap + "<BR>Because F=ma." + end);
    // The placeholder "No Explanation", even with surrounding spaces, gives no block.
    EXPECT_EQ(ExplanationBlock(stored(QStringLiteral("No Explanation")), 5, wide), QString());
    EXPECT_EQ(ExplanationBlock(modMainModule::EncryptText(QStringLiteral(" No Explanation "), 1), 5, wide), QString());
    // A V:SHAPETYPE element is dropped together with its content, leaving "See figure" as the only
    // text.
    EXPECT_EQ(ExplanationBlock(stored(QStringLiteral("See<V:SHAPETYPE id=t75>stroke</V:SHAPETYPE> figure")), 5, wide),
        wrap + "<BR>See figure" + end);
    // Text that is only a non-breaking space and a space, or a null value, gives no block.
    EXPECT_EQ(ExplanationBlock(stored(QStringLiteral("&nbsp; ")), 5, wide), QString());
    EXPECT_EQ(ExplanationBlock(QVariant(), 5, wide), QString());
    // A box left blank is stored as one unscrambled space: no block, no stray character.
    EXPECT_EQ(ExplanationBlock(QStringLiteral(" "), 5, wide), QString());
    // A 2 cm picture leaves the answers flag clear. A 12 cm one sets it, not the paper flag, and
    // records question id 6 with a comma.
    EXPECT_EQ(ExplanationBlock(stored(picture(200)), 5, wide), wrap + shown(200) + end);
    EXPECT_FALSE(wide.answersTooWide);
    EXPECT_EQ(ExplanationBlock(stored(picture(1200)), 6, wide), wrap + shown(1200) + end);
    EXPECT_TRUE(wide.answersTooWide);
    EXPECT_FALSE(wide.paperTooWide);
    EXPECT_EQ(wide.questionIds, QStringLiteral("6,"));
}

// --- shuffling ---------------------------------------------------------------------------------

// The printed order of the options "A".."D" of a one-line block, as a word.
QString printedOrder(const QString& block, int n)
{
    // Each option is found by its text followed by "</td>", which is how a one-line cell ends, so
    // one option's text is not found inside another's.
    QList<std::pair<qsizetype, QChar>> at;
    for (int i = 0; i < n; ++i) {
        const QString word = QStringLiteral("Opt") + QChar(u'A' + i) + QStringLiteral("</td>");
        at.append({ block.indexOf(word), QChar(u'A' + i) });
    }
    // Sorting by position gives the printed order as letters. For example, "CADB" means C printed
    // first.
    std::sort(at.begin(), at.end());
    QString order;
    for (const auto& p : at)
        order += p.second;
    return order;
}

TEST_F(OptionBlockTest, ShuffleReachesEveryOrderUniformly)
{
    // Four options make 4! = 24 orders. Option A is the correct one, so its printed place gives
    // the key letter.
    const OptionQuestion q = question({ "OptA", "OptB", "OptC", "OptD" }, { 0 });
    const PaperLayoutOptionsRecord o = oneLine();
    // A fixed seed makes the 24000 draws, and so the result, the same on every run.
    core::RandomSource random(20240601);
    std::map<QString, int> counts;
    const int runs = 24000;
    for (int i = 0; i < runs; ++i) {
        const auto r = BuildOptionBlock(q, o, true, random, wide);
        const QString order = printedOrder(r.block, 4);
        ++counts[order];
        // Labels follow the printed order; the key follows the moved option.
        const int place = int(order.indexOf(QLatin1Char('A')));
        ASSERT_EQ(r.keyEntries, QStringLiteral("    ") + QChar(u'a' + place));
    }
    // All 24 orders must occur at least once.
    ASSERT_EQ(counts.size(), 24u);
    double chi = 0;
    for (const auto& [order, count] : counts)
        chi += (count - 1000.0) * (count - 1000.0) / 1000.0;
    EXPECT_LT(chi, 41.638); // 23 degrees of freedom, 1 %
}

TEST_F(OptionBlockTest, TwoOptionsSwapAboutHalfTheTime)
{
    const OptionQuestion q = question({ "OptA", "OptB" });
    core::RandomSource random(7);
    int swapped = 0;
    // Over 10000 draws, "BA" is expected about 5000 times. The bounds allow 500 either way.
    for (int i = 0; i < 10000; ++i)
        swapped += printedOrder(BuildOptionBlock(q, oneLine(), true, random, wide).block, 2) == QLatin1String("BA");
    EXPECT_GE(swapped, 4500);
    EXPECT_LE(swapped, 5500);
}

TEST_F(OptionBlockTest, OneSeedGivesOneBlock)
{
    const OptionQuestion q = question({ "OptA", "OptB", "OptC", "OptD" }, { 2 });
    core::RandomSource first(99), second(99);
    // Two sources with the same seed, drawn in step, must give identical blocks and keys on every
    // one of the 20 rounds.
    for (int i = 0; i < 20; ++i) {
        const auto a = BuildOptionBlock(q, twoPerLine(), true, first, wide);
        const auto b = BuildOptionBlock(q, twoPerLine(), true, second, wide);
        EXPECT_EQ(a.block, b.block);
        EXPECT_EQ(a.keyEntries, b.keyEntries);
    }
    // Without the shuffle flag the source is left alone.
    core::RandomSource untouched(5), reference(5);
    BuildOptionBlock(q, twoPerLine(), false, untouched, wide);
    // If the unshuffled build had drawn from `untouched`, its next value would no longer match the
    // reference's.
    EXPECT_EQ(untouched.below(1000000), reference.below(1000000));
}

} // namespace
