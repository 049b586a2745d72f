/*
 * Tests the HtmlReader and HtmlWriter pair that moves rich text between HTML and a QTextDocument.
 * The reader loads HTML into a document and is given the images folder used to rebase picture
 * paths. The writer serialises the document with a fixed doctype, head and body. Most tests go
 * through readWrite and require the written text to be a fixed point that a second read and write
 * leaves unchanged, while checking pieces that must or must not appear. Other tests load hostile
 * or deeply nested input and check table size bounds, list depth, lone-cell layout, side data kept
 * as format properties, and picture path rules.
 */
#include "richcontent/HtmlReader.h"
#include "richcontent/HtmlWriter.h"
#include "richcontent/modHTML.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>

// gtest finds this through argument-dependent lookup for QString values, so failed QString
// comparisons show the text in quotes rather than raw bytes.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using richcontent::HtmlReader;
using richcontent::HtmlWriter;

// Folder handed to the readers here. A Windows picture path ending in db\images\old.bmp is written
// as /srv/quiz/db/images/old.bmp.
const QString kImages = QStringLiteral("/srv/quiz/db/images");

// One read and write pass into a fresh document; tests call it twice to check that the second pass
// changes nothing.
QString readWrite(const QString& html)
{
    QTextDocument doc;
    HtmlReader(kImages).load(&doc, html);
    // write gives the whole page, doctype through </HTML>, whereas writeBody gives only what lies
    // inside BODY.
    return HtmlWriter::write(&doc);
}

struct CorpusCase
{
    const char* name;
    QString input;
    QStringList expected; // pieces the written document must hold
    // Pieces that must not appear, checked ignoring case, so "alert" rules out script text in any
    // casing.
    QStringList absent = {};
};

// Shows only the case name in gtest output, since some inputs run to thousands of tags.
void PrintTo(const CorpusCase& c, std::ostream* os)
{
    *os << c.name;
}

// The writer puts CRLF between block-level tags, so expected pieces that span several blocks are
// joined with it.
const QString kCrLf = QStringLiteral("\r\n");

QList<CorpusCase> corpus()
{
    // Cases also cover content that must be dropped: scripts, event attributes, vendor styles,
    // conditional comments and control characters. An entity without a semicolon, such as &nbsp or
    // &copy, is read as its character in text, so &copy2024 gives ©2024 and &ampx gives &amp;x. In
    // the href, &copy=2 stays literal and is written &amp;copy=2.
    return {
        { "FontFaceSizeColour",
            QStringLiteral("<P><FONT face=\"Arial Unicode MS\" size=4 color=#ff0000>red</FONT> plain</P>"),
            { QStringLiteral("<P><FONT face=\"Arial Unicode MS\" size=4 color=#ff0000>red</FONT> plain</P>") } },
        { "FontSizesOneToSeven",
            QStringLiteral("<P><FONT size=1>a</FONT><FONT size=2>b</FONT><FONT size=3>c</FONT><FONT size=5>e</FONT>"
                           "<FONT size=7>g</FONT><FONT size=+1>h</FONT></P>"),
            { QStringLiteral("<FONT size=1>a</FONT><FONT size=2>b</FONT><FONT size=3>c</FONT><FONT size=5>e</FONT>"
                             "<FONT size=7>g</FONT><FONT size=4>h</FONT>") } },
        { "FaceListAndQuotes", QStringLiteral("<p><font face=\"'Times New Roman',Serif\">t</font></p>"),
            { QStringLiteral("<FONT face=\"Times New Roman, Serif\">t</FONT>") } },
        { "BackgroundColour", QStringLiteral("<P><FONT style=\"BACKGROUND-COLOR: #ffff00\">marked</FONT> rest</P>"),
            { QStringLiteral("<FONT style=\"BACKGROUND-COLOR: #ffff00\">marked</FONT> rest") } },
        { "SuperAndSubscript", QStringLiteral("<P>H<SUB>2</SUB>O and x<SUP>2</SUP></P>"),
            { QStringLiteral("<P>H<SUB>2</SUB>O and x<SUP>2</SUP></P>") } },
        { "StrikeUnderlineItalicBold",
            QStringLiteral("<P><STRIKE>old</STRIKE> <U>under</U> <I>it</I> <B>b</B> <s>s</s></P>"),
            { QStringLiteral("<STRIKE>old</STRIKE> <U>under</U> <EM>it</EM> <STRONG>b</STRONG> <STRIKE>s</STRIKE>") } },
        { "NestedFormats", QStringLiteral("<P><FONT color=#0000ff>blue <B>bold <I>both</I></B> end</FONT></P>"),
            { QStringLiteral("<FONT color=#0000ff>blue <STRONG>bold <EM>both</EM></STRONG> end</FONT>") } },
        { "AlignedParagraphs",
            QStringLiteral("<P align=center>c</P><P align=right>r</P><P align=justify>j</P><P align=left>l</P>"),
            { QStringLiteral("<P align=center>c</P>") + kCrLf + QStringLiteral("<P align=right>r</P>") + kCrLf
                + QStringLiteral("<P align=justify>j</P>") + kCrLf + QStringLiteral("<P align=left>l</P>") } },
        { "Lists",
            QStringLiteral("<UL><LI>one</LI><LI>two<UL><LI>inner</LI></UL></LI><LI>three</UL>"
                           "<OL type=a><LI>x<LI>y</OL><OL><LI>z</LI></OL>"),
            { QStringLiteral("<UL>") + kCrLf + QStringLiteral("<LI>one</LI>") + kCrLf + QStringLiteral("<LI>two")
                    + kCrLf + QStringLiteral("<UL>") + kCrLf + QStringLiteral("<LI>inner</LI></UL></LI>") + kCrLf
                    + QStringLiteral("<LI>three</LI></UL>"),
                QStringLiteral("<OL type=a>") + kCrLf + QStringLiteral("<LI>x</LI>") + kCrLf
                    + QStringLiteral("<LI>y</LI></OL>"),
                QStringLiteral("<OL>") + kCrLf + QStringLiteral("<LI>z</LI></OL>") } },
        { "TableWithAttributes",
            QStringLiteral(
                "<TABLE border=\"1\" cellpadding=\"2\" cellspacing=\"0\" style=\"border-collapse: collapse\" "
                "bordercolor=\"#808080\" width=\"80%\"><TR valign=top><TD width=50>a</TD><TD bgcolor=#eeeeee>"
                "<B>b</B></TD></TR><TR><TD colspan=2><P>c</P><P>d</P></TD></TR></TABLE>"),
            { QStringLiteral("<TABLE border=1 cellpadding=2 cellspacing=0 style=\"border-collapse: collapse\" "
                             "bordercolor=#808080 width=\"80%\">")
                    + kCrLf + QStringLiteral("<TBODY>") + kCrLf + QStringLiteral("<TR valign=top>") + kCrLf
                    + QStringLiteral("<TD width=50>a</TD>") + kCrLf
                    + QStringLiteral("<TD bgcolor=#eeeeee><STRONG>b</STRONG></TD></TR>"),
                QStringLiteral("<TD colSpan=2>") + kCrLf + QStringLiteral("<P>c</P>") + kCrLf
                    + QStringLiteral("<P>d</P></TD>"),
                QStringLiteral("</TR></TBODY></TABLE>") },
            { QStringLiteral("BACKGROUND-COLOR") } },
        { "TableSpansCaptionHeaderNested",
            QStringLiteral(
                "<table><caption>Cap <b>1</b></caption><tr><th>h</th><td rowspan=2>r</td></tr><tr><td>"
                "<table border=0><tr><td>in</td></tr></table></td></tr><tr><td>x</td><td></td></tr></table>"),
            { QStringLiteral("<CAPTION>Cap <B>1</B></CAPTION>"), QStringLiteral("<TH>h</TH>"),
                QStringLiteral("<TD rowSpan=2>r</TD>"), QStringLiteral("<TABLE border=0>"),
                QStringLiteral("<TD>in</TD>"), QStringLiteral("<TD>&nbsp;</TD>") },
            { QStringLiteral("<STRONG>h</STRONG>") } },
        { "Picture",
            QStringLiteral("<P>see <IMG align=absmiddle SRC='/srv/quiz/db/images/p_0.png'> and "
                           "<IMG src=\"/srv/quiz/db/images/p 1.png\" align=middle width=40 alt=\"a b\"></P>"),
            { QStringLiteral("see <IMG src=\"/srv/quiz/db/images/p_0.png\" align=absMiddle> and "),
                QStringLiteral("<IMG src=\"/srv/quiz/db/images/p 1.png\" align=middle width=40 alt=\"a b\">") } },
        { "WindowsPicturePath",
            QStringLiteral("<P><IMG src=\"C:\\Program Files\\Quiz\\db\\images\\old.bmp\"><IMG "
                           "src=\"file:///D:/pics/x.png\"></P>"),
            { QStringLiteral("<IMG src=\"/srv/quiz/db/images/old.bmp\" align=absMiddle>"),
                QStringLiteral("<IMG src=\"D:/pics/x.png\" align=absMiddle>") } },
        { "RunsOfSpaces", QStringLiteral("<P>a&nbsp;&nbsp;&nbsp;b&nbsp; c  d&nbsp;</P><P>&nbsp;&nbsp;lead</P>"),
            { QStringLiteral("<P>a&nbsp;&nbsp;&nbsp;b&nbsp; c d&nbsp;</P>"),
                QStringLiteral("<P>&nbsp;&nbsp;lead</P>") } },
        { "EmptyParagraph", QStringLiteral("<P>a</P><P>&nbsp;</P><P>b</P>"),
            { QStringLiteral("<P>a</P>") + kCrLf + QStringLiteral("<P>&nbsp;</P>") + kCrLf
                + QStringLiteral("<P>b</P>") } },
        { "IndicScripts", QStringLiteral("<P>नमस्ते दुनिया — தமிழ் — বাংলা</P>"),
            { QStringLiteral("<P>नमस्ते दुनिया — தமிழ் — বাংলা</P>") } },
        { "ArabicScript", QStringLiteral("<P dir=rtl>مرحبا بالعالم</P><P>English بالعربية</P>"),
            { QStringLiteral("<P dir=rtl>مرحبا بالعالم</P>"), QStringLiteral("<P>English بالعربية</P>") } },
        { "StoredFormWithBreaks", QStringLiteral("<HTML><BODY>first<BR>second <STRONG>bold</STRONG></BODY></HTML>"),
            { QStringLiteral("<BODY>first<BR>second <STRONG>bold</STRONG></BODY>") } },
        { "LooseTextBetweenBlocks", QStringLiteral("<BODY>before<P>para</P>after<DIV>div</DIV>end</BODY>"),
            { QStringLiteral("<BODY>before") + kCrLf + QStringLiteral("<P>para</P>") + kCrLf + QStringLiteral("after")
                + kCrLf + QStringLiteral("<DIV>div</DIV>") + kCrLf + QStringLiteral("end</BODY>") } },
        { "OlderEditorDocument",
            QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML><HEAD>\r\n"
                           "<META http-equiv=Content-Type content=\"text/html; charset=unicode\">\r\n"
                           "<META content=\"Quizloom 4.0\" name=GENERATOR></HEAD>\r\n<BODY>\r\n"
                           "<P DESIGNTIMESP=1234 align=center>Hi<o:p></o:p></P>\r\n<P class=Body>x&#146;s "
                           "&amp; &lt;y&gt; &deg;&euro;</P></BODY></HTML>"),
            { QStringLiteral("<HTML><HEAD>") + kCrLf
                    + QStringLiteral("<META content=\"Quizloom 4.0\" name=GENERATOR></HEAD>"),
                QStringLiteral("<P align=center>Hi</P>"), QStringLiteral("<P>x’s &amp; &lt;y&gt; °€</P>") },
            { QStringLiteral("DESIGNTIMESP"), QStringLiteral("o:p"), QStringLiteral("charset") } },
        { "FlashCardLink",
            QStringLiteral("<HTML><HEAD></HEAD><body><LINK href=\"/srv/quiz/fc.css\" type=text/css rel=stylesheet>"
                           "<P>card</P></BODY></HTML>"),
            { QStringLiteral("<BODY><LINK href=\"/srv/quiz/fc.css\" type=text/css rel=stylesheet>") + kCrLf
                + QStringLiteral("<P>card</P></BODY>") } },
        { "HeadingsPreformattedRule",
            QStringLiteral(
                "<H2>Title <FONT size=2>small</FONT></H2><PRE>a  b\r\n\tc</PRE><HR><H6 align=center>six</H6>"),
            { QStringLiteral("<H2>Title <FONT size=2>small</FONT></H2>"), QStringLiteral("<PRE>a  b\r\n\tc</PRE>"),
                QStringLiteral("<HR>"), QStringLiteral("<H6 align=center>six</H6>") },
            { QStringLiteral("<STRONG>Title") } },
        { "LinksAndIndent",
            QStringLiteral("<P><A href=\"http://example.org/a?b=1&amp;c=2\">link</A></P>"
                           "<BLOCKQUOTE dir=ltr style=\"MARGIN-RIGHT: 0px\"><P>quoted</P></BLOCKQUOTE>"),
            { QStringLiteral("<A href=\"http://example.org/a?b=1&amp;c=2\">link</A>"),
                QStringLiteral("<P dir=ltr style=\"MARGIN-LEFT: 40px\">quoted</P>") },
            { QStringLiteral("<U>link") } },
        { "PastedDocumentLeftovers",
            QStringLiteral("<html xmlns:o=\"urn:x\"><head><style>p.Body {margin:0}</style><script>alert(1)</script>"
                           "</head><body><!--[if gte vml 1]><xml><o:x/></xml><![endif]--><p class=Body "
                           "onclick=\"alert(2)\"><span style='font-size:12.0pt;x-vendor-font:x'>Pasted "
                           "text</span><o:p></o:p></p><script>alert(3)</script></body></html>"),
            { QStringLiteral("<STYLE>p.Body {margin:0}</STYLE>"),
                QStringLiteral("<P><FONT size=3>Pasted text</FONT></P>") },
            { QStringLiteral("alert"), QStringLiteral("onclick"), QStringLiteral("x-vendor") } },
        { "StrayQuotesInTags",
            QStringLiteral(
                "<table border=1\" \"x><tr><td width=\"5\"\">a</td></tr></table><p><img src=a.png \"\"></p>"),
            { QStringLiteral("<TABLE border=\"1&quot;\">"), QStringLiteral("<TD width=5>a</TD>"),
                QStringLiteral("<IMG src=\"a.png\" align=absMiddle>") } },
        { "DeepNesting",
            QStringLiteral("<P>") + QStringLiteral("<FONT color=#00ff00>").repeated(5000) + QStringLiteral("deep</P>"),
            { QStringLiteral("<P><FONT color=#00ff00>deep</FONT></P>") } },
        { "MalformedNesting",
            QStringLiteral("<p>one<p>two <b>bold <i>both</b> after</i><table><tr><td>a<td>b</table>tail"),
            { QStringLiteral("<P>one</P>"), QStringLiteral("<P>two <STRONG>bold <EM>both</EM></STRONG> after</P>"),
                QStringLiteral("<TD>a</TD>") + kCrLf + QStringLiteral("<TD>b</TD>"), QStringLiteral("tail</BODY>") } },
        { "AlignmentOfContainers",
            QStringLiteral("<DIV align=center><P>x</P></DIV><CENTER><P>c</P>loose</CENTER>"
                           "<DIV style=\"TEXT-ALIGN: right\"><P>r</P></DIV><CENTER>bare</CENTER>"
                           "<TABLE><TR><TD align=right><P>cell</P></TD></TR></TABLE>"),
            { QStringLiteral("<P align=center>x</P>"), QStringLiteral("<P align=center>c</P>"),
                QStringLiteral("<DIV align=center>loose</DIV>"), QStringLiteral("<P align=right>r</P>"),
                QStringLiteral("<DIV align=center>bare</DIV>"),
                QStringLiteral("<TD align=right>") + kCrLf + QStringLiteral("<P>cell</P></TD>") } },
        { "TableCentredByItsDiv",
            QStringLiteral("<DIV align=center><TABLE border=1 cellSpacing=0><TR><TD>a</TD></TR></TABLE></DIV>"
                           "<DIV style=\"text-align:right\"><TABLE><TR><TD>b</TD></TR></TABLE></DIV>"),
            { QStringLiteral("<TABLE border=1 cellSpacing=0 align=center>"), QStringLiteral("<TABLE align=right>"),
                QStringLiteral("<TD>a</TD>") } },
        { "ListItemAlignment", QStringLiteral("<OL><LI align=center>c</LI><LI>l</LI></OL><UL align=right><LI>u</UL>"),
            { QStringLiteral("<LI align=center>c</LI>") + kCrLf + QStringLiteral("<LI>l</LI>"),
                QStringLiteral("<LI align=right>u</LI>") } },
        { "EntitiesWithoutSemicolon",
            QStringLiteral("<P>1.&nbsp&nbsp&nbspAnswer &copy2024 &ampx &notit &eacutet&eacute;</P>"
                           "<P><A href=\"q?a=1&copy=2&amp;b=3\">q</A></P>"),
            { QStringLiteral("<P>1.&nbsp;&nbsp;&nbsp;Answer ©2024 &amp;x ¬it été</P>"),
                QStringLiteral("<A href=\"q?a=1&amp;copy=2&amp;b=3\">q</A>") },
            { QStringLiteral("&amp;nbsp") } },
        { "WideSpacesKept", QStringLiteral("<P>日本\u3000語 a\u2002b\u2003c\u2009d\u1680e \u3000\u3000f\u3000</P>"),
            { QStringLiteral("<P>日本\u3000語 a\u2002b\u2003c\u2009d\u1680e \u3000\u3000f\u3000</P>") } },
        { "ListNumbering",
            QStringLiteral("<OL start=3><LI>c<LI value=7>g<LI></LI><LI><P>p1</P><P>p2</P></LI><LI>last</LI></OL>"
                           "<OL type=a start=2><LI>b</LI></OL>"),
            { QStringLiteral("<OL start=3>") + kCrLf + QStringLiteral("<LI>c</LI>") + kCrLf
                    + QStringLiteral("<LI value=7>g</LI>") + kCrLf + QStringLiteral("<LI></LI>") + kCrLf
                    + QStringLiteral("<LI>p1") + kCrLf + QStringLiteral("<P>p2</P></LI>") + kCrLf
                    + QStringLiteral("<LI>last</LI></OL>"),
                QStringLiteral("<OL type=a start=2>") } },
        { "NestedScripts", QStringLiteral("<P>x<SUP>2<SUP>3</SUP></SUP> y<SUB>i<SUP>j</SUP>k</SUB> z<SUP>1</SUP></P>"),
            { QStringLiteral("<P>x<SUP>2<SUP>3</SUP></SUP> y<SUB>i<SUP>j</SUP>k</SUB> z<SUP>1</SUP></P>") } },
        { "PictureInSuperscript",
            QStringLiteral("<P>e<SUP><IMG src=\"/srv/quiz/db/images/e.png\" align=absMiddle>2</SUP></P>"),
            { QStringLiteral("<P>e<SUP><IMG src=\"/srv/quiz/db/images/e.png\" align=absMiddle>2</SUP></P>") } },
        { "RaggedTable",
            QStringLiteral("<TABLE border=1><TR><TD>a</TD><TD>b</TD><TD>c</TD></TR><TR><TD>d</TD></TR></TABLE>"),
            { QStringLiteral("<TR>") + kCrLf + QStringLiteral("<TD>d</TD></TR>") }, { QStringLiteral("&nbsp;") } },
        { "DroppedCharacters", QStringLiteral("<P>a \u0001 b<STRONG>\u0002</STRONG> c \uFFFC</P><P>\u0003 lead</P>"),
            { QStringLiteral("<P>a&nbsp; b c&nbsp;</P>") },
            { QStringLiteral("<STRONG>"), QStringLiteral("\u0001"), QStringLiteral("\uFFFC") } },
        { "PreformattedEmptyLines", QStringLiteral("<PRE>\r\n\r\nfirst\r\n\r\n</PRE><P>after</P><PRE>x\r\n</PRE>"),
            { QStringLiteral("<PRE>\r\n\r\nfirst\r\n\r\n</PRE>") } },
        { "PreformattedOnlyDroppedCharacters",
            QStringLiteral("<UL><LI>one</LI></UL><PRE>\r\x00\x00\x00</PRE><P>end</P>"),
            { QStringLiteral("<LI>one</LI></UL>"), QStringLiteral("<P>end</P>") }, { QStringLiteral("<PRE>") } },
        { "PictureWithoutAlignInSuperscript", QStringLiteral("<P>x<SUP>a<IMG src=\"/p.png\"></SUP></P>"),
            { QStringLiteral("<P>x<SUP>a<IMG src=\"/p.png\" align=absMiddle></SUP></P>") } },
        { "ControlsAloneInAFont",
            QStringLiteral("<P><FONT face=A>\u0000</FONT>b</P><P><FONT face=\u0016\u0000H>\u0000</P>"),
            { QStringLiteral("<P>b</P>") }, { QStringLiteral("<FONT") } },
        { "ParagraphsOfAlignedItems",
            QStringLiteral("<DIV align=right><LI>t<P></P></DIV><UL><LI align=center>c<P align=left>l</P>"
                           "<P>m</P></LI></UL>"),
            { QStringLiteral("<LI align=center>c") + kCrLf + QStringLiteral("<P align=left>l</P>") } },
        { "PicturePathWithBlanksAfterTheScheme", QStringLiteral("<P><IMG src=\"file: %20/p q.png \"></P>"),
            { QStringLiteral("<IMG src=\"/p q.png\" align=absMiddle>") } },
        { "NestedScriptsKeepEveryCharacter",
            QStringLiteral("<P><SUP><SUP>ab</SUP>c</SUP> x<SUP>a<SUB>b \U0001F600 d</SUB>e</SUP></P>"),
            { QStringLiteral("<SUP><SUP>ab</SUP>c</SUP>"), QStringLiteral("<SUB>b \U0001F600 d</SUB>") } },
        { "DroppedCharacterBeforeANestedPicture", QStringLiteral("<SUP><SUP>\u0000<IMG src=x>b"),
            { QStringLiteral("<SUP><SUP><IMG src=\"x\" align=absMiddle>b</SUP></SUP>") } },
        { "EmptyCellUnderAHeaderCell",
            QStringLiteral("<TABLE><TH><TABLE><TD></TD><TD>&nbsp;</TD><TD>x</TD><TD><H1></H1></TD><TD><P>"),
            { QStringLiteral("<TD>&nbsp;</TD>") + kCrLf + QStringLiteral("<TD>&nbsp;</TD>") } },
        { "CaptionReadInsidePreformattedText", QStringLiteral("<PRE><TABLE><CAPTION> a  b <TH>x</TABLE></PRE>"),
            { QStringLiteral("<CAPTION>a b</CAPTION>") } },
        { "PictureAlignThatIsNoWord", QStringLiteral("e<IMG src='g'align=&gt><IMG src=h align=\"a b\">"),
            { QStringLiteral("<IMG src=\"g\" align=\"&gt;\">"), QStringLiteral("<IMG src=\"h\" align=\"a b\">") } },
        { "ItemOpeningWithANestedList", QStringLiteral("<LI><LI><UL>o"),
            { QStringLiteral("<LI></LI>") + kCrLf + QStringLiteral("<LI>") + kCrLf + QStringLiteral("<UL>") + kCrLf
                + QStringLiteral("<LI>o</LI></UL></LI></UL>") } },
        { "ItemHoldingOnlyANestedList", QStringLiteral("<UL><LI>\r\n<UL><LI>o</LI></UL></LI></UL>"),
            { QStringLiteral("<UL>") + kCrLf + QStringLiteral("<LI>") + kCrLf + QStringLiteral("<UL>") + kCrLf
                + QStringLiteral("<LI>o</LI></UL></LI></UL>") } },
        { "ListsSideBySide",
            QStringLiteral("<UL><LI>a</LI></UL><OL><LI>b</LI></OL><UL><LI>c<UL><LI>d</UL><OL><LI>e</OL></UL>"),
            { QStringLiteral("<LI>a</LI></UL>") + kCrLf + QStringLiteral("<OL>"), QStringLiteral("<LI>d</LI>"),
                QStringLiteral("<LI>e</LI>") } },
        { "TableInCaption",
            QStringLiteral("<TABLE><CAPTION>c<TABLE><TR><TD>in</TD></TR></TABLE></CAPTION><TR><TD>x</TD></TR></TABLE>"),
            { QStringLiteral("<TD>x</TD>") } },
    };
}

class HtmlRoundTrip : public ::testing::TestWithParam<CorpusCase>
{
};

// Checks, in order: the written text is stable, holds every expected piece, holds no absent piece,
// has one BODY, and is framed by the fixed doctype header and closing tags.
TEST_P(HtmlRoundTrip, WritingIsStableAndKeepsTheContent)
{
    const CorpusCase& c = GetParam();
    const QString once = readWrite(c.input);
    // This pass reads the writer's own output. Equality means one pass already reaches a form that
    // the reader and writer keep unchanged.
    const QString twice = readWrite(once);
    EXPECT_EQ(twice, once);
    for (const QString& piece : c.expected)
        EXPECT_TRUE(once.contains(piece)) << "missing " << piece.toStdString() << "\nin " << once.toStdString();
    for (const QString& piece : c.absent)
        EXPECT_FALSE(once.contains(piece, Qt::CaseInsensitive))
            << "unexpected " << piece.toStdString() << "\nin " << once.toStdString();
    // A single <BODY>, even for inputs that bring their own HTML and BODY tags or loose text
    // outside any block.
    EXPECT_EQ(once.count(QStringLiteral("<BODY>")), 1);
    EXPECT_TRUE(once.startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
                                               "<HTML><HEAD>")));
    EXPECT_TRUE(once.endsWith(QStringLiteral("</BODY></HTML>")));
}

// Test names come from the case names, which gtest requires to be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Corpus, HtmlRoundTrip, ::testing::ValuesIn(corpus()),
    [](const ::testing::TestParamInfo<CorpusCase>& info) { return info.param.name; });

// Texts built to exhaust the reader: each loads, keeps its cells' text, gives Qt a grid of bounded
// size, and writes back stably.
struct HostileCase
{
    const char* name;
    QString html;
    QStringList kept; // texts the loaded document must still hold
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds two large tables in loops. In spans each of 1000 rows holds one cell with rowspan=1000,
// so honouring every span would push each new row's cell into a fresh column, toward 1000 × 1000
// cells. ragged has one row of 3000 cells followed by 3000 one-cell rows, a full grid of 3001 ×
// 3000.
QList<HostileCase> hostileCases()
{
    QString spans;
    QStringList spanTexts;
    for (int r = 0; r < 1000; ++r) {
        spans += QStringLiteral("<TR><TD rowspan=1000>c%1</TD></TR>").arg(r);
        spanTexts << QStringLiteral("c%1").arg(r);
    }
    QString ragged = QStringLiteral("<TR>") + QStringLiteral("<TD>w</TD>").repeated(3000) + QStringLiteral("</TR>");
    ragged += QStringLiteral("<TR><TD>r</TD></TR>").repeated(3000);
    // TablesNestedInTables opens 100000 tables with no rows, and TablesNestedInCells nests 20000
    // cells. Both must still load and keep their final text.
    return {
        { "TablesNestedInTables", QStringLiteral("<TABLE>").repeated(100000) + QStringLiteral("x"),
            { QStringLiteral("x") } },
        { "TablesNestedInCells", QStringLiteral("<TABLE><TR><TD>").repeated(20000) + QStringLiteral("deep"),
            { QStringLiteral("deep") } },
        { "RowSpansOverEveryRow", QStringLiteral("<TABLE>") + spans + QStringLiteral("</TABLE>"), spanTexts },
        { "WideColumnSpans",
            QStringLiteral("<TABLE>")
                + QStringLiteral("<TR><TD colspan=1000>a</TD><TD colspan=1000>b</TD></TR>").repeated(200)
                + QStringLiteral("</TABLE>"),
            { QStringLiteral("a"), QStringLiteral("b") } },
        { "RaggedRows", QStringLiteral("<TABLE>") + ragged + QStringLiteral("</TABLE>"),
            { QStringLiteral("w"), QStringLiteral("r") } },
    };
}

class HostileHtml : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(HostileHtml, LoadsWithinBounds)
{
    const HostileCase& c = GetParam();
    QTextDocument doc;
    // Loads only; the bounds below are checked on the document the reader built.
    HtmlReader(kImages).load(&doc, c.html);
    QList<QTextTable*> tables;
    // A recursive lambda held in std::function so it can call itself. childFrames() lists only
    // direct children, so tables nested in cells need the recursion.
    std::function<void(QTextFrame*)> collect = [&](QTextFrame* frame) {
        for (QTextFrame* child : frame->childFrames()) {
            if (auto* t = qobject_cast<QTextTable*>(child))
                tables << t;
            collect(child);
        }
    };
    collect(doc.rootFrame());
    // Each table may hold at most 20000 cells plus one per row, with the product taken in qint64
    // so a large grid cannot overflow int. For a table of 3001 rows the limit is 23001 cells, so
    // at most 7 columns (7 × 3001 = 21007, while 8 columns give 24008).
    for (QTextTable* t : tables)
        EXPECT_LE(qint64(t->rows()) * t->columns(), 20000 + t->rows()) << t->rows() << " x " << t->columns();
    // toPlainText includes the text of every table and cell, so text lost anywhere fails here.
    const QString plain = doc.toPlainText();
    for (const QString& text : c.kept)
        EXPECT_TRUE(plain.contains(text)) << "lost " << text.toStdString();
    const QString once = HtmlWriter::write(&doc);
    // The written text must also be stable after such large input.
    EXPECT_EQ(readWrite(once), once);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileHtml, ::testing::ValuesIn(hostileCases()),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// Long lists: items without a list around them, and lists nested far deeper than can show. Every
// item's text stays, in order. Items keep their lists up to 16 levels; deeper, each item joins the
// item around it on a line of its own. The written text reads back the same.
struct LongListCase
{
    const char* name;
    QString html;
    int items; // "item 0" ... in document order
    int blocks; // blocks the items make
    int deepest; // the deepest list level
};

void PrintTo(const LongListCase& c, std::ostream* os)
{
    *os << c.name;
}

// Appends pattern count times with %1 replaced by the index, so "<LI>item %1" with a count of 3
// gives "<LI>item 0<LI>item 1<LI>item 2".
QString repeatedItems(const QString& pattern, int count)
{
    QString html;
    for (int i = 0; i < count; ++i)
        html += pattern.arg(i);
    return html;
}

class LongLists : public ::testing::TestWithParam<LongListCase>
{
};

TEST_P(LongLists, KeepEveryItemInOrder)
{
    const LongListCase& c = GetParam();
    QTextDocument doc;
    HtmlReader(kImages).load(&doc, c.html);

    QStringList expected;
    for (int i = 0; i < c.items; ++i)
        expected << QStringLiteral("item %1").arg(i);
    // Blocks are separated by newlines, and items merged into one block past the depth limit still
    // stand on lines of their own, so the line count follows items, not blocks.
    const QStringList lines = doc.toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), expected.size());
    // Stops at the first wrong line, so a shifted order among 16000 items is reported once.
    for (qsizetype i = 0; i < std::min(lines.size(), expected.size()); ++i)
        if (lines.at(i) != expected.at(i)) {
            ADD_FAILURE() << "line " << i << ": " << lines.at(i).toStdString();
            break;
        }
    // The block count shows where items were merged: NestedBulleted keeps 16000 items in 16
    // blocks, one for each list level.
    EXPECT_EQ(doc.blockCount(), c.blocks);

    int deepest = 0;
    QTextBlock previous;
    // Every block, merged ones included, must sit in a list. The largest list indent seen is the
    // deepest level.
    for (QTextBlock b = doc.begin(); b.isValid(); previous = b, b = b.next()) {
        ASSERT_NE(b.textList(), nullptr) << "block " << b.blockNumber() << " is in no list";
        deepest = std::max(deepest, b.textList()->format().indent());
        // Lists of one level that follow each other show as one list: no space between them.
        if (previous.isValid() && previous.textList() != b.textList()
            && previous.textList()->format().indent() == b.textList()->format().indent()) {
            EXPECT_EQ(previous.blockFormat().bottomMargin(), 0) << "after block " << previous.blockNumber();
            EXPECT_EQ(b.blockFormat().topMargin(), 0) << "block " << b.blockNumber();
        }
    }
    EXPECT_EQ(deepest, c.deepest);

    const QString once = HtmlWriter::write(&doc);
    // Checked with EXPECT_TRUE so a failure does not print the very long written texts.
    EXPECT_TRUE(readWrite(once) == once);
}

// Numbers for each case: WithoutAList's 16000 loose items stay 16000 blocks at level 1. The nested
// cases stop at 16 blocks and level 16. ListsRightInsideLists opens 20000 lists before any item,
// so its two items share one block at level 16.
INSTANTIATE_TEST_SUITE_P(Items, LongLists,
    ::testing::Values(
        LongListCase { "WithoutAList", repeatedItems(QStringLiteral("<LI>item %1"), 16000), 16000, 16000, 1 },
        LongListCase { "OneList",
            QStringLiteral("<UL>") + repeatedItems(QStringLiteral("<LI>item %1</LI>\r\n"), 1000)
                + QStringLiteral("</UL>"),
            1000, 1000, 1 },
        LongListCase { "NestedBulleted", repeatedItems(QStringLiteral("<UL><LI>item %1"), 16000), 16000, 16, 16 },
        LongListCase { "NestedNumbered", repeatedItems(QStringLiteral("<OL><LI>item %1</LI>"), 16000), 16000, 16, 16 },
        LongListCase { "NestedClosed",
            repeatedItems(QStringLiteral("<UL><LI>item %1"), 40) + QStringLiteral("</LI></UL>").repeated(40), 40, 16,
            16 },
        LongListCase { "ListsRightInsideLists",
            QStringLiteral("<UL>").repeated(20000) + QStringLiteral("<LI>item 0</LI><LI>item 1</LI>"), 2, 1, 16 }),
    [](const ::testing::TestParamInfo<LongListCase>& info) { return info.param.name; });

// Exact empty output: doctype, CRLF, empty head, CRLF, empty body. Reading an empty string gives
// the same page, and writeBody returns an empty string.
TEST(HtmlWriter, EmptyDocument)
{
    QTextDocument doc;
    EXPECT_EQ(HtmlWriter::write(&doc),
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"
                       "\r\n<HTML><HEAD></HEAD>\r\n<BODY></BODY></HTML>"));
    EXPECT_EQ(readWrite(QString()), HtmlWriter::write(&doc));
    EXPECT_EQ(HtmlWriter::writeBody(&doc), QString());
}

TEST(HtmlWriter, PicturePathIsFoundByTheHelpers)
{
    // A folder with a space checks that the written src keeps the whole path.
    const QString folder = QStringLiteral("/home/q/Quiz Loom");
    const QString path = folder + QStringLiteral("/db/images/p_0.png");
    const QString text = readWrite(QStringLiteral("<P>x <IMG align=absmiddle SRC='%1'></P>").arg(path));
    const QString tag = QStringLiteral("<IMG src=\"%1\" align=absMiddle>").arg(path);
    // The writer quotes the path, so the space does not end the attribute.
    ASSERT_TRUE(text.contains(tag)) << text.toStdString();
    EXPECT_EQ(modHTML::GetImageSrc(tag), path);
    // From the first <IMG to the end of the page, so the helper must find the same path when more
    // text follows the tag.
    EXPECT_EQ(modHTML::GetImageSrc(text.mid(text.indexOf(QStringLiteral("<IMG")))), path);
    EXPECT_TRUE(modHTML::HasImage(text));
    // The attribute must be written as src=" with a double quote.
    EXPECT_TRUE(text.toLower().contains(QStringLiteral("src=\"")));
}

// Typed lines are paragraphs, aligned ones with their alignment; text read outside any
// paragraph keeps its breaks.
TEST(HtmlWriter, TypedLinesAreParagraphsAndLooseTextStaysLoose)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    // Blocks typed with a cursor carry no side data from the reader, yet each is written as a P
    // after CRLF, and the centred one gets align=center.
    c.insertText(QStringLiteral("a"));
    c.insertBlock();
    c.insertText(QStringLiteral("b"));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    EXPECT_EQ(HtmlWriter::writeBody(&doc), QStringLiteral("\r\n<P>a</P>\r\n<P align=center>b</P>"));

    QTextDocument loose;
    // Text read outside any paragraph is written back with <BR> and no P tags, so loose stored
    // text keeps its form.
    HtmlReader().load(&loose, QStringLiteral("<HTML><BODY>a<BR>b</BODY></HTML>"));
    EXPECT_EQ(HtmlWriter::writeBody(&loose), QStringLiteral("a<BR>b"));
}

// A window stores what its editor writes with the body's leading breaks cut, and loads it the same
// way: the text saved once comes back byte for byte when it is opened and saved again.
TEST(HtmlWriter, StoredFormIsReachedInOneSave)
{
    // Applies CleanHTMLBody with <BR> and then &nbsp; on both sides of readWrite, as a window does
    // when it loads and saves. The loop requires the result of one save to survive a second save
    // unchanged.
    auto save = [](const QString& stored) {
        QString text = readWrite(
            modHTML::CleanHTMLBody(modHTML::CleanHTMLBody(stored, QStringLiteral("<BR>")), QStringLiteral("&nbsp;")));
        text = modHTML::CleanHTMLBody(text, QStringLiteral("<BR>"));
        return modHTML::CleanHTMLBody(text, QStringLiteral("&nbsp;"));
    };
    // Inputs cover Greek and Chinese text with a wide space, an aligned table, a numbered list
    // starting at 3, loose text before a paragraph, and a table opening the body.
    const QString inputs[] = {
        QStringLiteral(
            "<P>\u0395\u03BB \u4E2D\u3000\u6587</P>\r\n<TABLE align=center border=1><TR><TD>a</TD></TR></TABLE>"
            "<OL start=3><LI>x</LI><LI>y</LI></OL>"),
        QStringLiteral("<P>a</P><P>b</P>"),
        QStringLiteral("loose<BR>text<P>para</P>"),
        QStringLiteral("<TABLE><TR><TD>first</TD></TR></TABLE><P>after</P>"),
    };
    for (const QString& input : inputs) {
        // Only the second save is compared: the first may change the input, the second must not.
        const QString once = save(input);
        EXPECT_EQ(save(once), once) << input.toStdString();
    }
}

TEST(HtmlWriter, WhatTheUserMakesReadsBackTheSame)
{
    // A document made in the editor rather than read from HTML: spaces, breaks, reserved characters,
    // an aligned line, a list with an empty item, a table and a picture without any read attributes.
    QTextDocument doc;
    QTextCursor c(&doc);
    // Leading, trailing and doubled spaces must be written as &nbsp;, so " two  spaces" becomes
    // "&nbsp;two&nbsp; spaces", and <, & and > become entities.
    c.insertText(QStringLiteral(" two  spaces, a < b & c > d "));
    // A line separator inside a block is written as <BR> and keeps the block's P.
    c.insertText(QString(QChar::LineSeparator));
    c.insertText(QStringLiteral("  next line"));
    c.insertBlock();
    // The tab is written as a plain space, giving "second line".
    c.insertText(QStringLiteral("second\tline"));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // Starts the centred block. The next insertBlock with an empty format drops the alignment
    // before the list begins.
    c.insertBlock(centred);
    c.insertText(QStringLiteral("centred"));
    c.insertBlock(QTextBlockFormat());
    QTextListFormat numbered;
    numbered.setStyle(QTextListFormat::ListDecimal);
    c.insertList(numbered);
    c.insertText(QStringLiteral("item 1"));
    // Two insertBlock calls leave an empty middle item, which is written <LI>&nbsp;</LI>.
    c.insertBlock();
    c.insertBlock();
    c.insertText(QStringLiteral("item 3"));
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setCellPadding(2);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 80));
    // Inserted after "item 3". Only cell (0,0) gets text, and the empty cells are written &nbsp;.
    // cellSpacing=2 is expected although the test sets no spacing, because QTextTableFormat
    // carries that spacing by default.
    QTextTable* table = c.insertTable(2, 2, tf);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("c00"));
    // Leaves the table so the picture and text land in a block after it.
    c.movePosition(QTextCursor::End);
    // A picture with only a name: the writer adds align=absMiddle.
    QTextImageFormat picture;
    picture.setName(QStringLiteral("/q/db/images/a.png"));
    c.insertImage(picture);
    // Expected as <FONT size=5 color=#008000><STRONG>: 18 pt maps to size 5, (0, 128, 0) to
    // #008000, and bold to STRONG inside the FONT.
    QTextCharFormat big;
    big.setFontWeight(QFont::Bold);
    big.setFontPointSize(18);
    big.setForeground(QColor(0, 128, 0));
    c.insertText(QStringLiteral(" big"), big);

    const QString once = HtmlWriter::write(&doc);
    for (const QString& piece :
        { QStringLiteral("<BODY>\r\n<P>&nbsp;two&nbsp; spaces, a &lt; b &amp; c &gt; d&nbsp;<BR>&nbsp;&nbsp;next line"
                         "</P>\r\n<P>second line</P>\r\n<P align=center>centred</P>"),
            QStringLiteral("<OL>\r\n<LI>item 1</LI>\r\n<LI>&nbsp;</LI>\r\n<LI>item 3</LI></OL>"),
            QStringLiteral("<TABLE border=1 cellSpacing=2 cellPadding=2 width=\"80%\">"),
            QStringLiteral("<TD>c00</TD>\r\n<TD>&nbsp;</TD></TR>"),
            QStringLiteral("<P><IMG src=\"/q/db/images/a.png\" align=absMiddle><FONT size=5 color=#008000><STRONG> "
                           "big</STRONG></FONT></P></BODY>") })
        EXPECT_TRUE(once.contains(piece)) << "missing " << piece.toStdString() << "\nin " << once.toStdString();

    QTextDocument back;
    HtmlReader().load(&back, once);
    // A document built in the editor must read back to exactly the same written text.
    EXPECT_EQ(HtmlWriter::write(&back), once);
}

TEST(HtmlReader, SideDataLandsOnTheDocument)
{
    QTextDocument doc;
    // The reader keeps HTML details as custom format properties for the writer: the block kind P,
    // a table's attributes and a cell's attributes, each kept as read text with a leading space.
    HtmlReader().load(&doc,
        QStringLiteral("<p align=center>a</p><table border=2><tr><td nowrap>x</td></tr></table>"
                       "<img src='p.png' align=absbottom>"));
    const QTextBlock first = doc.begin();
    EXPECT_EQ(first.blockFormat().stringProperty(richcontent::htmlprop::BlockKind), QStringLiteral("P"));
    QTextTable* table = nullptr;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(f)))
            break;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->format().stringProperty(richcontent::htmlprop::TableAttributes), QStringLiteral(" border=2"));
    EXPECT_EQ(
        table->cellAt(0, 0).format().stringProperty(richcontent::htmlprop::CellAttributes), QStringLiteral(" nowrap"));
    // absbottom is written back in the writer's casing, absBottom.
    EXPECT_TRUE(HtmlWriter::write(&doc).contains(QStringLiteral("<IMG src=\"p.png\" align=absBottom>")));
    // Loading leaves no undo step, so undo cannot take away the loaded content.
    EXPECT_FALSE(doc.isUndoAvailable());
}

// The widths a table's COL tags give its columns stay on the table, one a column (a span repeats
// one, a COL without a width leaves ""); a COL that stands after a row, or in a cell, names no column.
TEST(HtmlReader, ColumnWidthsOfTheColTagsLandOnTheirTable)
{
    struct Case
    {
        const char* html;
        QStringList widths;
    };
    // Widths are kept as written: quoted "10px" and bare 10px both give 10px, and * stays *.
    // span=2 repeats 20% for two columns, and a bare COL adds "".
    const Case cases[] = {
        { "<table><colgroup><col width=\"10px\"><col width=\"*\"><col width=10px><col width=*></colgroup><tbody>"
          "<tr><td>(a)</td><td>x</td></tr></tbody></table>",
            { "10px", "*", "10px", "*" } },
        { "<table><col span=2 width=20%><col><tr><td>a</td><td>b</td><td>c</td></tr></table>", { "20%", "20%", "" } },
        { "<table><tr><td>a</td></tr><col width=50></table>", {} },
        { "<table><tr><td>a<col width=50></td></tr></table>", {} },
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        // Each case loads into a fresh document. The table must exist, and cell text must still be
        // read even when a COL sits inside a cell.
        HtmlReader().load(&doc, QString::fromLatin1(c.html));
        QTextTable* table = nullptr;
        for (QTextFrame* f : doc.rootFrame()->childFrames())
            if ((table = qobject_cast<QTextTable*>(f)))
                break;
        ASSERT_NE(table, nullptr) << c.html;
        EXPECT_EQ(table->format().property(richcontent::htmlprop::TableColumnWidths).toStringList(), c.widths)
            << c.html;
        EXPECT_TRUE(doc.toPlainText().contains(QLatin1Char('a'))) << c.html;
    }
}

// A page that opens its body table before closing its heading table still reads heading first, the
// inner table across the whole width of the outer one.
TEST(HtmlReader, ATableOpenedBetweenRowsStaysWhereItStands)
{
    QTextDocument doc;
    // Rows of one, two and one cell, then a second table opened without the first being closed.
    HtmlReader().load(&doc,
        QStringLiteral("<table><tr><td>Title</td></tr><tr><td>Date</td><td>Marks</td></tr><tr><td>Heading</td></tr>"
                       "<table><tr><td>Question</td></tr></table>"));
    const QString text = doc.toPlainText();
    ASSERT_TRUE(text.contains(QStringLiteral("Question")));
    EXPECT_LT(text.indexOf(QStringLiteral("Title")), text.indexOf(QStringLiteral("Heading")));
    EXPECT_LT(text.indexOf(QStringLiteral("Heading")), text.indexOf(QStringLiteral("Question")));
    QTextTable* outer = nullptr;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if ((outer = qobject_cast<QTextTable*>(f)))
            break;
    ASSERT_NE(outer, nullptr);
    // The outer table's last row holds one cell spanning both columns of the wider row.
    const QTextTableCell last = outer->cellAt(outer->rows() - 1, 0);
    EXPECT_EQ(last.columnSpan(), 2);
    // "Question" lies in a table other than the outer one, so the second table was nested rather
    // than merged into the first.
    EXPECT_TRUE(doc.find(QStringLiteral("Question")).currentTable() != outer);
}

// The answers page opens its first answer's table before any row of the page's table: that answer
// spans the columns the later rows bring too, not just the narrow first one.
TEST(HtmlReader, ATableOpenedBeforeTheFirstRowSpansTheRowsThatFollow)
{
    QTextDocument doc;
    // The inner table opens before any row, and the later rows bring up to three cells.
    HtmlReader().load(&doc,
        QStringLiteral("<table><table><tr><td>First answer</td></tr></table>"
                       "<tr><td width=\"5%\"></td><td>Explanation</td></tr>"
                       "<tr><td>a</td><td>b</td><td>c</td></tr></table>"));
    QTextTable* outer = nullptr;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if ((outer = qobject_cast<QTextTable*>(f)))
            break;
    ASSERT_NE(outer, nullptr);
    // Three columns come from the widest row, and the first row's cell holding the inner table
    // spans all three.
    ASSERT_EQ(outer->columns(), 3);
    EXPECT_EQ(outer->cellAt(0, 0).columnSpan(), 3);
    EXPECT_TRUE(doc.find(QStringLiteral("First answer")).currentTable() != outer);
    EXPECT_LT(doc.toPlainText().indexOf(QStringLiteral("First answer")),
        doc.toPlainText().indexOf(QStringLiteral("Explanation")));
}

// A row with one cell in a table whose other rows have more: browsers give that cell the table's
// width, so its own width ("100%") does not starve the other columns. The cell that must not be
// squeezed lays out on one line in a page 600 px wide, and the text writes back as it was read.
struct LoneCellCase
{
    const char* name;
    QString html;
    QString squeezable; // text of the cell that must keep a fair width
    // Least width, in pixels, that the cell's block must get at a page width of 600.
    int minimumWidth;
    int writtenSpans; // spans the written text holds: only those of cells the reader made
};

void PrintTo(const LoneCellCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoneCell : public ::testing::TestWithParam<LoneCellCase>
{
};

TEST_P(LoneCell, SpansTheColumnsOfTheOtherRows)
{
    const LoneCellCase& c = GetParam();
    QTextDocument doc;
    HtmlReader().load(&doc, c.html);
    // Lays the document out at page width, so block rectangles and line counts are measured.
    doc.setTextWidth(600);
    const QTextCursor found = doc.find(c.squeezable);
    ASSERT_FALSE(found.isNull());
    const QTextBlock block = found.block();
    ASSERT_NE(found.currentTable(), nullptr);
    const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
    // One line means the cell was not squeezed so narrow that its text wraps.
    EXPECT_EQ(block.layout()->lineCount(), 1) << "width " << rect.width();
    EXPECT_GE(rect.width(), c.minimumWidth);

    const QString written = HtmlWriter::write(&doc);
    // Counts the written colSpan attributes: TitleBlock expects none and QuestionRows one.
    EXPECT_EQ(written.count(QStringLiteral(" colSpan=")), c.writtenSpans) << written.toStdString();
    QTextDocument back;
    // The written text must read back and write out unchanged.
    HtmlReader().load(&back, written);
    EXPECT_EQ(HtmlWriter::write(&back), written);
}

// TitleBlock's first row is a single 100% cell, and its "Marks" cell must keep at least 200 px.
// QuestionRows adds a one-cell row and a second table opened inside the first, and its
// "(QID:12345)" cell must keep at least 40 px.
INSTANTIATE_TEST_SUITE_P(Pages, LoneCell,
    ::testing::Values(
        LoneCellCase { "TitleBlock",
            QStringLiteral(
                R"(<table border=0 width = "100%" style= "table-layout:fixed" ><tr colspan=2>)"
                R"(<td align=center width = "100%" style= "table-layout:fixed"><h3>Weekly test </h3></td> </tr>)"
                R"(<tr><td width="50%" align="left"><b>Date:&nbsp;05/03/2024</b></td>)"
                R"(<td width="50%" align=right>&nbsp;</td></tr><tr><td width="40%" align="left">)"
                R"(<b>Total Time:&nbsp;1 Hr. 30 Min.</b></td><td width="60%" align=right>)"
                R"(<b>Total&nbsp;Marks:&nbsp;12</b></td></tr></table>)"),
            QStringLiteral("Marks"), 200, 0 },
        LoneCellCase { "QuestionRows",
            QStringLiteral(
                R"(<table border=0 width = "100%" style= "table-layout:fixed" ><tr colspan=2>)"
                R"(<td align=center width = "100%" style= "table-layout:fixed"><h3>Weekly test </h3></td> </tr>)"
                R"(<tr><td width="50%" align="left"><b>Date:&nbsp;05/03/2024</b></td>)"
                R"(<td width="50%" align=right>&nbsp;</td></tr><tr><td align="center"><b>PHYSICS</b></td></tr>)"
                R"(<table border=0 width=100% margin=0><tr><td align="left"><b><u>SINGLE CORRECT</b></u>)"
                R"(</td></tr><tr><td valign="middle">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp<br>1.&nbsp;Which of )"
                R"(these colours is the colour of a clear sky at noon on a summer day? </td>)"
                R"(<td valign="middle" align="center">(QID:12345)</td></tr><TR><TD><Table>)"
                R"(<TD margin=0 valign=middle><B>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;(a)</B> </TD>)"
                R"(<TD valign=middle><p style="vertical-align:middle">&nbsp;&nbsp;Red, as the evening )"
                R"(sky is when the sun goes down behind the hills</TD></TR></TR></table>)"),
            QStringLiteral("(QID:12345)"), 40, 1 }),
    [](const ::testing::TestParamInfo<LoneCellCase>& info) { return std::string(info.param.name); });

struct PathCase
{
    const char* name;
    QString src;
    QString folder;
    QString expected;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

class PicturePaths : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(PicturePaths, AreKeptAsTheEditorNeedsThem)
{
    const PathCase& c = GetParam();
    // normalisePicturePath is called directly with a path and a folder, without loading any HTML.
    EXPECT_EQ(HtmlReader::normalisePicturePath(c.src, c.folder), c.expected);
}

// A Windows drive, share or file-URL path under a db\images folder, matched in any case, is
// rebased onto the folder, and a trailing slash on the folder is not doubled. A POSIX path stays
// as it is even under db/images. Without a folder, or outside such a folder, only backslashes turn
// into slashes. File URLs are percent-decoded. Surrounding blanks are trimmed, and relative paths
// stay relative.
INSTANTIATE_TEST_SUITE_P(Cases, PicturePaths,
    ::testing::Values(PathCase { "Posix", "/a/db/images/x.png", "/b/images", "/a/db/images/x.png" },
        PathCase { "WindowsRebased", "C:\\Q\\db\\images\\x.bmp", "/b/images", "/b/images/x.bmp" },
        PathCase { "ShareRebased", "\\\\srv\\q\\DB\\Images\\y.bmp", "/b/images/", "/b/images/y.bmp" },
        PathCase { "WindowsWithoutFolder", "C:\\Q\\db\\images\\x.bmp", "", "C:/Q/db/images/x.bmp" },
        PathCase { "WindowsElsewhere", "C:\\pics\\x.bmp", "/b/images", "C:/pics/x.bmp" },
        PathCase { "FileUrl", "file:///tmp/a%20b.png", "", "/tmp/a b.png" },
        PathCase { "FileUrlDrive", "file:///C:/q/db/images/z.png", "/b/images", "/b/images/z.png" },
        PathCase { "Relative", " images\\r.png ", "/b/images", "images/r.png" }),
    [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

} // namespace
