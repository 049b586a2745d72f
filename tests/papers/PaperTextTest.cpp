/*
 * Tests the cleanup of stored paper texts. Each text variant (question, passage, tips,
 * instructions) runs its own list of clean steps over a text, and the result is compared with the
 * exact markup the paper expects. Inputs for stored variants are first scrambled with the same
 * call the fixture rows use, so applyCleanSteps meets them as they come from a table. Instructions
 * stay readable. Separate tests cover option texts, the dropping of a question's opening breaks,
 * and single steps on their own. editorDocument is first checked against the HTML writer, so that
 * the fixtures match what the editor saves.
 */
#include "PaperTestSupport.h"

#include "core/Scrambler.h"
#include "papers/PaperText.h"
#include "richcontent/HtmlReader.h"
#include "richcontent/HtmlWriter.h"

#include <QTextDocument>
#include <gtest/gtest.h>

using namespace papers;

namespace {

// A document exactly as the editor writes it around the given body.
QString editorDocument(const QString& body)
{
    // The CRLF line ends and upper-case tags are part of every expected string. A change here
    // would make each case built on this wrapper compare against text the editor never writes.
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
                          "<HTML><HEAD></HEAD>\r\n<BODY>\r\n")
        + body + QStringLiteral("</BODY></HTML>");
}

QString scrambled(const QString& text)
{
    // Key 1 is also used by the other paper tests when they write scrambled rows, so inputs made
    // here match theirs.
    return modMainModule::EncryptText(text, 1);
}

TEST(PaperText, TheDocumentsHereAreWhatTheEditorStores)
{
    QTextDocument document;
    richcontent::HtmlReader().load(&document, QStringLiteral("<P>First</P><P>Second</P>"));
    // This is a round trip through the reader and the writer. If the writer's output changes, this
    // test fails first, and it flags that the editorDocument fixtures below no longer match stored
    // text.
    EXPECT_EQ(
        richcontent::HtmlWriter::write(&document), editorDocument(QStringLiteral("<P>First</P>\r\n<P>Second</P>")));
}

// One row of the table-driven cleanup test: the step list to run, whether the input must be
// scrambled first, and the exact output expected.
struct CleanCase
{
    const char* name;
    const CleanSteps* steps;
    bool stored; // scrambled, as the database keeps it
    QString input;
    QString expected;
};

// These two openings differ only in their margin values, so a case can show that a step matches
// the opening whatever its margins are.
const QString kWord0 = QStringLiteral(R"(<P class=MsoNormal style="MARGIN: 0in 0in 0pt">)");
const QString kWord1 = QStringLiteral(R"(<P class=MsoNormal style="MARGIN: 1in 1in 1pt">)");
// These are the paragraph openings the cleanup produces. The expectations are built from them, so
// a change in their spelling has to be made in one place only.
const QString kLeft = QStringLiteral(R"(<p style="vertical-align:left">)");
const QString kTop = QStringLiteral(R"(<p style="vertical-align:top">)");

// Each case stands alone. Its name is streamed into the failure message, so a broken case can be
// found without counting rows.
const QList<CleanCase> kCleanCases = {
    // Question texts: spaces as spaces, the editor's paragraphs as breaks, word processor
    // paragraphs as left paragraphs, and a left paragraph opening with a break as a top one.
    { "question, editor text", &cleanup::QuestionText, true, editorDocument("<P>Two&nbsp; words</P>"),
        "<BR>Two  words" },
    { "question, two paragraphs", &cleanup::QuestionText, true, editorDocument("<P>First</P>\r\n<P>Second</P>"),
        "<BR>First\r\n<BR>Second" },
    { "question, word paragraph and picture", &cleanup::QuestionText, true,
        editorDocument(kWord0 + R"(Force&nbsp;is <IMG src="pics/p.png" align=absMiddle></P>)"),
        kLeft + R"(Force is <IMG src="pics/p.png" align=Middle>)" },
    { "question, left paragraph then break", &cleanup::QuestionText, true, editorDocument(kWord0 + "<BR>x</P>"),
        kTop + "x" },
    { "question, baseline picture", &cleanup::QuestionText, true,
        editorDocument(R"(<P><IMG src="pics/q.png" align=baseline></P>)"),
        R"(<BR><IMG src="pics/q.png" align=Middle>)" },
    // Passages keep &nbsp;, align pictures "middle" and drop the break after a left paragraph.
    { "passage, left paragraph then break", &cleanup::Passage, true,
        editorDocument(kWord0 + R"(<BR>x <IMG src="pics/p.png" align=absMiddle></P>)"),
        kLeft + R"(x <IMG src="pics/p.png" align=middle>)" },
    { "passage, editor text", &cleanup::Passage, true, editorDocument("<P>a&nbsp; b</P>"), "<BR>a&nbsp; b" },
    // Tips are not cut to their body.
    { "tips, plain", &cleanup::Tips, true, R"(Mind the units <IMG src="pics/t.png" align=absMiddle>)",
        R"(Mind the units <IMG src="pics/t.png" align=middle>)" },
    { "tips, editor text", &cleanup::Tips, true, editorDocument("<P>Tip</P>"),
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 "
        "Transitional//EN\">\r\n<HTML><HEAD></HEAD>\r\n<BODY>Tip</BODY></HTML>" },
    // Instructions are stored readable; the first break and a leading &nbsp; go.
    { "instructions, two paragraphs", &cleanup::Instructions, false,
        editorDocument("<P>Read carefully.</P>\r\n<P>Answer all.</P>"), "Read carefully.\r\n<BR>Answer all." },
    { "instructions, leading space", &cleanup::Instructions, false, editorDocument("<P>&nbsp;Answer&nbsp;all.</P>"),
        "Answer&nbsp;all." },
    { "instructions, word paragraph doubled", &cleanup::Instructions, false,
        editorDocument(kWord0 + kWord0 + "<BR>Begin</P>"), kLeft + "Begin" },
};

TEST(PaperText, EachVariantRunsItsSteps)
{
    for (const CleanCase& c : kCleanCases) {
        // Only stored variants are scrambled. Instructions are kept readable, and scrambling them
        // would feed the steps a text they never receive.
        const QString input = c.stored ? scrambled(c.input) : c.input;
        EXPECT_EQ(applyCleanSteps(*c.steps, input), c.expected) << c.name;
    }
}

TEST(PaperText, OptionsAreFinishedOnlyWhenSomethingIsLeft)
{
    // Option texts always arrive scrambled except in the null case. Two examples: "&nbsp;&nbsp;"
    // between words vanishes entirely, so "Two&nbsp;&nbsp;spaces" becomes "Twospaces". Both an
    // empty document and a null text must give an empty string rather than a lone break.
    const struct
    {
        const char* name;
        QString stored;
        QString expected;
    } cases[] = {
        { "double spaces dropped", scrambled(editorDocument("<P>Two&nbsp;&nbsp;spaces</P>")), "<BR>Twospaces" },
        { "word paragraph", scrambled(editorDocument(kWord1 + "<BR>Word</P>")), kLeft + "Word" },
        { "picture", scrambled(editorDocument(R"(<P><IMG src="pics/o.png" align=absMiddle></P>)")),
            R"(<BR><IMG src="pics/o.png" align=Middle>)" },
        { "empty document", scrambled(editorDocument(QString())), "" },
        { "empty text", QString(), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanOptionText(c.stored), c.expected) << c.name;
}

// A question text whose first paragraph became a break opens without it; breaks alone, and breaks
// inside the text, stay.
TEST(PaperText, AQuestionTextOpensWithoutTheBreakOfItsFirstParagraph)
{
    // Examples: " &nbsp;<br><BR /> Text" loses every spacing and any spelling of a break before
    // "Text". "<BR>" on its own is kept because nothing follows it. "&nbsp;Text" has no break, so
    // it is left untouched.
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        { "<BR>Text", "Text" },
        { "\r\n<BR>Text<BR>more", "Text<BR>more" },
        { " &nbsp;<br><BR /> Text", "Text" },
        { "<BR><IMG src=\"a.png\">", "<IMG src=\"a.png\">" },
        { "Text<BR>", "Text<BR>" },
        { "&nbsp;Text", "&nbsp;Text" },
        { "<BR>", "<BR>" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutLeadingBreaks(c.text), c.expected) << c.text.toStdString();
}

TEST(PaperText, StepsReplaceEveryOccurrenceAndMindLetterCase)
{
    // Each assertion runs one step in isolation. Where three or four copies go in, the expectation
    // shows how many come out. Upper-case spellings of the matched text are expected to pass
    // through unchanged.
    EXPECT_EQ(applyCleanStep(CleanStep::N, QStringLiteral("a&nbsp;b&nbsp;c&NBSP;d")), QStringLiteral("a b c&NBSP;d"));
    EXPECT_EQ(applyCleanStep(CleanStep::NN, QStringLiteral("a&nbsp;&nbsp;&nbsp;b")), QStringLiteral("a&nbsp;b"));
    EXPECT_EQ(applyCleanStep(CleanStep::A, QStringLiteral("align=absMiddle align=ABSMIDDLE align=baseline")),
        QStringLiteral("align=Middle align=ABSMIDDLE align=Middle"));
    EXPECT_EQ(applyCleanStep(CleanStep::PP, kLeft + kLeft + kLeft + kLeft), kLeft + kLeft);
    EXPECT_EQ(applyCleanStep(CleanStep::PPt, kLeft + kTop), kLeft);
    EXPECT_EQ(applyCleanStep(CleanStep::PB, kLeft + "<BR>x"), kLeft + "x");
    EXPECT_EQ(applyCleanStep(CleanStep::PBt, kLeft + "<BR>x"), kTop + "x");
    EXPECT_EQ(applyCleanStep(CleanStep::P1, kWord1 + "x"), kLeft + "x");
    // A scrambled non-ASCII text is expected back from this step exactly as it was before
    // scrambling.
    EXPECT_EQ(applyCleanStep(CleanStep::D, scrambled(QStringLiteral("ünï"))), QStringLiteral("ünï"));
}

} // namespace
