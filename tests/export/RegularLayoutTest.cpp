// The proof-reading layout, built from a small bank without a window: the whole text of a chapter,
// the pieces of a question block (letters, correct options, blanks, marks, hint and explanation),
// passages across questions and chapters, the type rules of the two builders, and bad input.

#include "ExportTestSupport.h"

#include "core/BlankAnswers.h"
#include "export/RegularQuestionLayout.h"

namespace {

using exportdata::ExportChoices;

// Choices for the given chapter ids and one question type, 0 meaning every type; topics stay empty
// and approved questions are taken.
ExportChoices chapters(const QList<qint64>& ids, qint64 type = 0)
{
    ExportChoices c;
    c.chapterIds = ids;
    c.questionTypeId = type;
    return c;
}

} // namespace

class RegularLayoutTest : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        // The second chapter, Geometry, is numbered 2.5, which its heading prints as "2.5)".
        addMathsCourse(conn(), 1, 2.5);
    }

    // One question of chapter 1 with its answers, built for the type given (0: every type).
    QString onlyQuestion(const Question& q, const QList<Answer>& answers, qint64 type = 0)
    {
        // The question goes in chapter 1 and the build takes only that chapter, so the text holds
        // just its block.
        addQuestion(q);
        addAnswers(q.id(), answers);
        return exportdata::createOnlyPreview_Updated(chapters({ 1 }, type));
    }
};

TEST_F(RegularLayoutTest, AChapterIsItsHeadingTheQuestionBlocksAndTheTableEnd)
{
    addQuestion(Question(101).text(document(QStringLiteral("<P>What is 2+2?</P>"))));
    addAnswers(101, { { document(QStringLiteral("<P>4</P>")), 1 }, { document(QStringLiteral("<P>5</P>")), 0 } });
    // Answers get letters in their order, and the one flagged 1 gives "Correct Option: A". The
    // default marks print as 1. Each chapter's blocks end with one "</TABLE>".
    const QString expected = QStringLiteral("<html>"
                                            "<TD width=45%> <B>Chapter : &nbsp;1)&nbsp;Algebra</B><br><br>"
                                            "<TR><TD valign='top' align='center' colspan=2>"
                                            "<TR><TD><B>Question ID: 101</B><br></TD></TR>"
                                            "<TR><TD ><B>Q 1.</B>What is 2+2?<br></TD></TR>"
                                            "<TR><TD valign='top' align='left' colspan=3 rowspan = 4>"
                                            "<B>A.</B>&nbsp;&nbsp;4<br><B>B.</B>&nbsp;&nbsp;5<br><br></TD></TR>"
                                            "<TR><TD colspan=3><B> Correct Option: </B> A<br> </TD></TR>"
                                            "<TR><TD colspan=3><B>Marks:1 </B><br> </TD></TR>"
                                            "<TR><TD><hr></TD></TR>"
                                            "</TABLE>"
                                            "</html>");
    EXPECT_EQ(exportdata::createOnlyPreview_Updated(chapters({ 1 })), expected);
    // For this question both builders give the same text.
    EXPECT_EQ(exportdata::createOnlyPreview_UpdatedQtype(chapters({ 1 })), expected);
    // A build that succeeds shows no message.
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(RegularLayoutTest, ChaptersWithoutQuestionsHaveNoHeadingAndMissingOnesNothing)
{
    addQuestion(Question(201).chapter(2));
    addQuestion(Question(202).chapter(2));
    // Chapter 999 has no row and gives nothing. Algebra has no question, so it gives a lone
    // "</TABLE>" and no heading. The text therefore opens with "<html></TABLE>" and holds 2
    // "</TABLE>": Algebra's and Geometry's.
    const QString html = exportdata::createOnlyPreview_Updated(chapters({ 1, 999, 2 }));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<html></TABLE><TD width=45%> <B>Chapter : &nbsp;2.5)&nbsp;Geometry")))
        << html.left(120).toStdString();
    EXPECT_EQ(html.count(QStringLiteral("</TABLE>")), 2);
    EXPECT_FALSE(html.contains(QStringLiteral("Algebra")));
    // Numbers start at 1 in every chapter; the id line shows the database id.
    EXPECT_TRUE(html.contains(QStringLiteral("<B>Question ID: 201</B><br></TD></TR><TR><TD ><B>Q 1.</B>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<B>Question ID: 202</B><br></TD></TR><TR><TD ><B>Q 2.</B>")));
}

struct BlockCase
{
    // Suffix of the generated test name, taken by the lambda at the end of the instantiation.
    const char* name;
    int type;
    // Each answer is its text, its correct flag and, in the Multistep case, a number printed after
    // the letter's dash.
    QList<ExportTest::Answer> answers;
    QVariant marks;
    // Pieces that must appear in the block, and pieces that must not.
    QStringList present;
    QStringList absent;
};

class RegularBlockTest : public RegularLayoutTest, public ::testing::WithParamInterface<BlockCase>
{
};

TEST_P(RegularBlockTest, Block)
{
    const BlockCase& c = GetParam();
    // Every case builds one question, 7, with its own type, marks and answers, and the build takes
    // every type.
    const QString html = onlyQuestion(Question(7).type(c.type).marks(c.marks), c.answers);
    for (const QString& piece : c.present)
        EXPECT_TRUE(html.contains(piece)) << piece.toStdString() << "\n in " << html.toStdString();
    for (const QString& piece : c.absent)
        EXPECT_FALSE(html.contains(piece)) << piece.toStdString() << "\n in " << html.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pieces, RegularBlockTest,
    ::testing::Values(
        // An empty answer keeps its letter; the correct ones are joined by ",".
        BlockCase { "GapKeepsLetters", 2,
            { { ExportTest::document("<P>x</P>"), 1 }, { QString(), 1 }, { ExportTest::document("<P>z</P>"), 1 } }, 1,
            { "<B>A.</B>&nbsp;&nbsp;x<br><B>C.</B>&nbsp;&nbsp;z<br>",
                "<TR><TD colspan=3><B> Correct Option: </B> A,C<br> </TD></TR>" },
            { "<B>B.</B>" } },
        // An answer that is blank once unscrambled is skipped as well.
        BlockCase { "BlankAfterCleaning", 1, { { "   ", 1 }, { ExportTest::document("<P>y</P>"), 0 } }, 1,
            { "<B>B.</B>&nbsp;&nbsp;y<br>" }, { "<B>A.</B>", "Correct Option" } },
        BlockCase { "Multistep", 3,
            { { ExportTest::document("<P>first</P>"), 0, 2 }, { ExportTest::document("<P>second</P>"), 0, 1 } }, 1,
            { "<B> Correct Option: </B> A-2, B-1<br>" }, {} },
        BlockCase { "HalfMarks", 1, {}, 2.5, { "<TR><TD colspan=3><B>Marks:2.5 </B><br> </TD></TR>" }, {} },
        BlockCase { "NullMarks", 1, {}, QVariant(), { "<B>Marks:0 </B>" }, {} },
        BlockCase { "NoAnswers", 1, {}, 1, { "<TR><TD valign='top' align='left' colspan=3 rowspan = 4><br></TD></TR>" },
            { "Correct Option" } }),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST_F(RegularLayoutTest, FillInBlanksAreSplitWhereTheyWereJoined)
{
    // Two stored documents are joined into one answer text by JoinBlankAnswers.
    const QString joined = modUtility::JoinBlankAnswers({ document(QStringLiteral("<P>&#945;</P>")),
        document(QStringLiteral("<P><FONT color=#ff0000>red</FONT></P>")) });
    const QString html = onlyQuestion(Question(1).type(6), { { joined, 1 } });
    // The one answer splits into two blanks; each loses its paragraph and font tags, and the
    // entity &#945; stays as written.
    EXPECT_EQ(html.count(QStringLiteral("Fill in the Blank")), 2) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<B> Fill in the Blank 1:</B>&nbsp;&nbsp;&#945;<br>"
                                             "<B> Fill in the Blank 2:</B>&nbsp;&nbsp;red<br>")));
}

TEST_F(RegularLayoutTest, OldHashJoinedBlanksAndPictures)
{
    addQuestion(Question(1).type(6));
    // The older form joins blanks with "#", so "a#b#c" gives three blanks.
    addAnswers(1, { { QStringLiteral("a#b#c"), 1 } });
    addQuestion(Question(2).type(6));
    addAnswers(2,
        { { modUtility::JoinBlankAnswers({ document(QStringLiteral("<P><B>2</B></P>")),
                document(QStringLiteral("<P><IMG src=\"/bank/db/images/p.png\" align=absMiddle></P>")) }),
            1 } });
    const QString html = exportdata::createOnlyPreview_UpdatedQtype(chapters({ 1 }));
    EXPECT_TRUE(html.contains(QStringLiteral("<B> Fill in the Blank 1:</B>&nbsp;&nbsp;a<br>"
                                             "<B> Fill in the Blank 2:</B>&nbsp;&nbsp;b<br>"
                                             "<B> Fill in the Blank 3:</B>&nbsp;&nbsp;c<br>")));
    // Text blanks lose their tags; a blank with a picture keeps it.
    EXPECT_TRUE(html.contains(QStringLiteral("<B> Fill in the Blank 1:</B>&nbsp;&nbsp;2<br>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<IMG src=\"/bank/db/images/p.png\" align=absMiddle><br>")));
    // 5 blanks in all: 3 from question 1 and 2 from question 2.
    EXPECT_EQ(html.count(QStringLiteral("Fill in the Blank")), 5);
}

TEST_F(RegularLayoutTest, APassageShowsWheneverItsGroupComesBack)
{
    addPassage(5, document(QStringLiteral("<P>Read this.</P>")));
    addPassage(6, document(QStringLiteral("<P>Other text.</P>")));
    addQuestion(Question(1).group(5));
    addQuestion(Question(2).group(5));
    addQuestion(Question(3));
    addQuestion(Question(4).group(5));
    addQuestion(Question(5).group(6));
    // The last group is remembered across chapters.
    addQuestion(Question(6).chapter(2).group(6));
    const QString html = exportdata::createOnlyPreview_Updated(chapters({ 1, 2 }));
    // "Read this." prints at question 1, where group 5 starts, and not at question 2, which
    // follows in the same group. It prints again at question 4, after question 3 broke the run,
    // for 2 in all. "Other text." prints at question 5 only, since question 6 follows with the
    // same group even though it is in the next chapter.
    EXPECT_EQ(html.count(QStringLiteral("Read this.<br>")), 2);
    EXPECT_EQ(html.count(QStringLiteral("Other text.<br>")), 1);
    // The passage sits between the id row and the question row, and numbering goes on across the
    // passage.
    EXPECT_TRUE(html.contains(QStringLiteral("<B>Question ID: 1</B><br></TD></TR>Read this.<br><TR><TD ><B>Q 1.</B>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<B>Question ID: 4</B><br></TD></TR>Read this.<br><TR><TD ><B>Q 4.</B>")));
}

TEST_F(RegularLayoutTest, HintKeepsNoParagraphsAndTheExplanationKeepsThem)
{
    addQuestion(Question(1)
                    .hint(document(QStringLiteral("<P>Use <IMG src=\"a.png\" align=absMiddle></P>")))
                    .explanation(document(QStringLiteral("<P>Because</P>"))));
    const QString html = exportdata::createOnlyPreview_Updated(chapters({ 1 }));
    // The hint drops its paragraph tags, starts with "<BR>" and has align=absMiddle turned into
    // align=Middle; the explanation keeps its "<P>" as stored.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<tr><td><table><TR><TD colspan=4 ALIGN='left' valign='top'><B>Hint : </B></TD></TR>"
        "<TR><TD colspan=4 ALIGN='left' valign='top'><p style=\"vertical-align:middle\"><BR>Use <IMG src=\"a.png\" "
        "align=Middle></p></TD></TR></table></td></tr>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<tr><td><table><TR><TD colspan=4 ALIGN='left' valign='top'><B>Explanation : </B></TD></TR>"
        "<TR><TD colspan=4 ALIGN='left' valign='top'><p style=\"vertical-align:middle\"><P>Because</P></p>"
        "</TD></TR></table></td></tr>")));
}

TEST_F(RegularLayoutTest, QuestionTextLosesLeadingBreaksAndWhatStandsBeforeALeftParagraph)
{
    addQuestion(Question(1).text(document(QStringLiteral("<P>&nbsp;</P>\r\n<P>Solve</P>"))));
    addQuestion(Question(2).text(document(QStringLiteral("junk<P align=left>Kept</P>"))));
    const QString html = exportdata::createOnlyPreview_Updated(chapters({ 1 }));
    // The empty first paragraph and its line break go, leaving "&nbsp;Solve". In question 2,
    // "junk" before "<P align=left>" goes, along with the paragraph tags.
    EXPECT_TRUE(html.contains(QStringLiteral("<B>Q 1.</B>&nbsp;Solve<br>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<B>Q 2.</B>Kept<br>")));
}

// With no type chosen the builders differ only where a question's own type rules: a fill-in answer
// marked correct, and the model answer of a descriptive question.
TEST_F(RegularLayoutTest, TheTwoBuildersDifferOnlyByTheTypeRule)
{
    addQuestion(Question(1).type(1));
    addAnswers(1, { { document(QStringLiteral("<P>one</P>")), 1 }, { document(QStringLiteral("<P>two</P>")), 0 } });
    addQuestion(Question(2).type(2));
    addAnswers(2, { { document(QStringLiteral("<P>p</P>")), 1 }, { document(QStringLiteral("<P>q</P>")), 1 } });
    // With only types 1 and 2, both builders give equal text.
    EXPECT_EQ(exportdata::createOnlyPreview_Updated(chapters({ 1 })),
        exportdata::createOnlyPreview_UpdatedQtype(chapters({ 1 })));

    addQuestion(Question(3).type(6));
    addAnswers(3, { { modUtility::JoinBlankAnswers({ QStringLiteral("blank") }), 1 } });
    addQuestion(Question(4).type(8));
    addAnswers(4, { { document(QStringLiteral("<P>model answer</P>")), 1 } });
    // Under every type, all four questions get a Correct Option line, the fill-in and descriptive
    // ones included, and the model answer shows as option A. The Qtype builder gives that line
    // only to questions 1 and 2 and leaves the model answer out.
    const QString all = exportdata::createOnlyPreview_Updated(chapters({ 1 }));
    const QString own = exportdata::createOnlyPreview_UpdatedQtype(chapters({ 1 }));
    EXPECT_NE(all, own);
    EXPECT_EQ(all.count(QStringLiteral("Correct Option")), 4);
    EXPECT_EQ(own.count(QStringLiteral("Correct Option")), 2);
    EXPECT_TRUE(all.contains(QStringLiteral("<B>A.</B>&nbsp;&nbsp;model answer<br>")));
    EXPECT_FALSE(own.contains(QStringLiteral("model answer")));

    // A chosen type rules the whole build: fill in the blanks (base type 6) marks no letter, a
    // descriptive type lists no option.
    const QString blanks = exportdata::createOnlyPreview_Updated(chapters({ 1 }, 6));
    EXPECT_TRUE(blanks.contains(QStringLiteral("Fill in the Blank 1:</B>&nbsp;&nbsp;blank<br>")));
    EXPECT_FALSE(blanks.contains(QStringLiteral("Correct Option")));
    // Type 8 keeps only question 4, and its option cell holds just a break.
    const QString descriptive = exportdata::createOnlyPreview_Updated(chapters({ 1 }, 8));
    EXPECT_EQ(descriptive.count(QStringLiteral("Question ID:")), 1);
    EXPECT_TRUE(
        descriptive.contains(QStringLiteral("<TR><TD valign='top' align='left' colspan=3 rowspan = 4><br></TD></TR>")));
}

TEST_F(RegularLayoutTest, TopicsTypeAndApprovalLimitEveryChapter)
{
    addTopic(11, 1, 1, QStringLiteral("Equations"));
    addTopic(21, 2, 1, QStringLiteral("Triangles"));
    addQuestion(Question(1).topic(11));
    addQuestion(Question(2).topic(0));
    addQuestion(Question(3).topic(11).type(2));
    addQuestion(Question(4).topic(11).approval(0));
    addQuestion(Question(5).topic(11).approval(QVariant()));
    addQuestion(Question(6).chapter(2).topic(21));
    // Ascending ids, from 1 to 6, whose "Question ID" row appears in the text.
    auto ids = [](const QString& html) {
        QList<int> found;
        for (int id = 1; id <= 6; ++id)
            if (html.contains(QStringLiteral("Question ID: %1</B>").arg(id)))
                found << id;
        return found;
    };
    ExportChoices c = chapters({ 1, 2 });
    // With no limit, questions 4 and 5 drop out by approval, leaving 1, 2, 3 and 6.
    EXPECT_EQ(ids(exportdata::createOnlyPreview_Updated(c)), (QList<int> { 1, 2, 3, 6 }));
    c.topicIds = { 11 };
    // Topic 11 drops question 2 (topic 0) and also question 6 in chapter 2, so the topic limit
    // applies to every chapter chosen.
    EXPECT_EQ(ids(exportdata::createOnlyPreview_Updated(c)), (QList<int> { 1, 3 }));
    c.questionTypeId = 2;
    EXPECT_EQ(ids(exportdata::createOnlyPreview_Updated(c)), QList<int> { 3 });
    // Type 2 leaves only question 3 in createOnlyPreview_Updated, while the Qtype builder still
    // gives question 1, of type 1.
    EXPECT_EQ(ids(exportdata::createOnlyPreview_UpdatedQtype(c)), (QList<int> { 1, 3 }));
    c.questionTypeId = 0;
    c.unapproved = true;
    // The unapproved option takes question 4 only; the null approval of question 5 counts under
    // neither option.
    EXPECT_EQ(ids(exportdata::createOnlyPreview_Updated(c)), QList<int> { 4 });
}

TEST_F(RegularLayoutTest, TextsThatDoNotReadAsStoredStillGiveTheirBlock)
{
    // Stored without the scrambler, and HTML left open.
    exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionText, Marks, "
                        "IsApproved) VALUES (1, 1, 1, '<B>plain <I>open', 1, 1)"));
    // The unclosed HTML goes into the question row as it is, minus its leading "<P>", with no
    // closing tags added.
    addQuestion(Question(2).text(document(QStringLiteral("<P><B>open <TABLE><TR><TD>cell"))));
    const QString html = exportdata::createOnlyPreview_Updated(chapters({ 1 }));
    EXPECT_TRUE(html.contains(QStringLiteral("<B>Question ID: 1</B>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<B>Q 2.</B><B>open <TABLE><TR><TD>cell<br></TD></TR>")));
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(RegularLayoutTest, AFailedReadShowsItsMessageAndGivesNothing)
{
    addQuestion(Question(1));
    exec(QStringLiteral("DROP TABLE CC_Answer"));
    // Dropping CC_Answer makes the answer read fail: the build returns an empty string and shows
    // one message naming the table.
    EXPECT_EQ(exportdata::createOnlyPreview_Updated(chapters({ 1 })), QString());
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().style, 16);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Quizloom"));
    EXPECT_TRUE(dialogs->last().text.contains(QStringLiteral("CC_Answer"))) << dialogs->last().text.toStdString();
    // The other builder fails the same way and adds a second message.
    EXPECT_EQ(exportdata::createOnlyPreview_UpdatedQtype(chapters({ 1 })), QString());
    EXPECT_EQ(dialogs->count(), 2);
}
