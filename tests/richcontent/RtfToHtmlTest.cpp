/*
 * Checks RtfToHtml by comparing the HTML it makes from small RTF texts with exact expected
 * strings, each table of cases run through one helper that names the failing case. Separate tests
 * cover RtfReader's font and colour tables, the Symbol character map, and the picture handler that
 * decides what stands in the HTML for each picture. The funrtf2HTML entry point is checked for its
 * log file, its LastConvertedHTML field and the message it shows for text that is not RTF. A flat
 * XML document is turned into RTF by LibreOffice once per suite. Its HTML is then loaded through
 * HtmlReader into a QTextDocument, so the checks see the look the editor finally shows, and
 * randomly damaged copies of the same RTF must still give HTML or the message.
 */
#include "richcontent/RtfToHtml.h"
#include "richcontent/HtmlReader.h"
#include "richcontent/RTFtoHTMLSymbol.h"
#include "richcontent/RtfReader.h"

#include "LibreOffice.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

// Lets googletest print QString values in failure messages as quoted UTF-8 text instead of raw
// bytes.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using richcontent::RtfPicture;
using richcontent::RtfReader;
using richcontent::RtfToHtml;

// Uses a fresh converter for each call, so fonts, colours or pictures read for one case cannot
// leak into the next.
QString convert(const QByteArray& rtf)
{
    RtfToHtml converter;
    return converter.convert(rtf);
}

// One table-driven case: a name for the trace, the RTF bytes, and the exact HTML expected, tags
// and entities included.
struct ConversionCase
{
    const char* name;
    QByteArray rtf;
    QString html;
};

// Takes the array by reference so the case count comes from the table itself; EXPECT_EQ lets every
// case run even after one fails.
template <size_t N> void expectConversions(const ConversionCase (&cases)[N])
{
    for (const auto& c : cases) {
        // Adds the case name to any failure reported during this iteration, so a failing row can
        // be found in the table.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert(c.rtf), c.html);
    }
}

// A one-font table in which font 0 is Arial with charset 0; cases prepend it so that \f0 gives a
// FONT FACE wrapper.
const QByteArray kArialTable = "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}";

TEST(RtfToHtmlTest, FragmentsOfTheControlWords)
{
    // A space becomes &nbsp; and \par becomes <br>. \fs counts half points, so \fs20 (10 pt) and
    // \fs24 (12 pt) get no SIZE, while 8, 20 and 30 points map to HTML sizes 3, 6 and 8. Colour
    // index 0 is the automatic colour and only closes the FONT. In the nesting case, \b0 inside an
    // open <I> closes both tags and reopens <I>, so the tags stay balanced.
    const ConversionCase cases[] = {
        { "a space", "{\\rtf1 a b}", QStringLiteral("a&nbsp;b") },
        { "a paragraph mark", "{\\rtf1 a\\par b}", QStringLiteral("a<br>b") },
        { "bold on and off", "{\\rtf1 \\b bold\\b0 }", QStringLiteral("<B>bold</B>") },
        { "a Latin-1 escape", "{\\rtf1 caf\\'e9}", QStringLiteral("caf&eacute;") },
        { "minus sign and its substitute", "{\\rtf1 \\u8722?5}", QStringLiteral("&#8722;5") },
        { "ordinary size 10", "{\\rtf1" + kArialTable + "\\f0\\fs20 x}",
            QStringLiteral("<FONT FACE=\"Arial\">x</FONT>") },
        { "ordinary size 12", "{\\rtf1" + kArialTable + "\\f0\\fs24 x}",
            QStringLiteral("<FONT FACE=\"Arial\">x</FONT>") },
        { "size 8 points", "{\\rtf1" + kArialTable + "\\f0\\fs16 x}",
            QStringLiteral("<FONT FACE=\"Arial\" SIZE = \"3\">x</FONT>") },
        { "size 20 points", "{\\rtf1" + kArialTable + "\\f0\\fs40 x}",
            QStringLiteral("<FONT FACE=\"Arial\" SIZE = \"6\">x</FONT>") },
        { "size 30 points", "{\\rtf1" + kArialTable + "\\f0\\fs60 x}",
            QStringLiteral("<FONT FACE=\"Arial\" SIZE = \"8\">x</FONT>") },
        { "colour from the table, automatic colour ends it",
            "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}\\cf1 r\\cf2 b\\cf0 k}",
            QStringLiteral("<FONT COLOR=\"#FF0000\">r</FONT><FONT COLOR=\"#0080FF\">b</FONT>k") },
        { "italic and underline", "{\\rtf1 \\i i\\i0 \\ul u\\ulnone }", QStringLiteral("<I>i</I><U>u</U>") },
        { "formats nest", "{\\rtf1 \\b a\\i b\\b0 c}", QStringLiteral("<B>a<I>b</I></B><I>c</I>") },
        { "a group ends its formats", "{\\rtf1 {\\b x}y}", QStringLiteral("<B>x</B>y") },
        { "plain ends every format", "{\\rtf1 \\b\\i x\\plain y}", QStringLiteral("<B><I>x</I></B>y") },
        { "super- and subscript", "{\\rtf1 x{\\super 2} H\\sub 2\\nosupersub O\\up6 n\\up0 }",
            QStringLiteral("x<sup>2</sup>&nbsp;H<sub>2</sub>O<sup>n</sup>") },
        { "special characters", "{\\rtf1 \\bullet\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\~\\{\\}\\\\}",
            QStringLiteral("\u2022\u2014-\u2018\u2019\u201C\u201D&nbsp;{}\\") },
        { "markup characters are text", "{\\rtf1 a<b>&c}", QStringLiteral("a&lt;b&gt;&amp;c") },
        { "line break", "{\\rtf1 a\\line b}", QStringLiteral("a<br>b") },
        { "highlight, shading and background are the colour behind; the text keeps its own colour",
            "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;\\red255\\green0\\blue0;}\\highlight1 a\\highlight0 "
            "b{\\chcbpat1 c}{\\cb1 d}\\cf2 e}",
            QStringLiteral(
                "<FONT style=\"BACKGROUND-COLOR:#FFFF00\">a</FONT>b<FONT style=\"BACKGROUND-COLOR:#FFFF00\">c"
                "d</FONT><FONT COLOR=\"#FF0000\">e</FONT>") },
        { "lowered and raised text", "{\\rtf1 H\\dn5 2\\dn0 O x\\up5 2\\up0 {\\dn 3}}",
            QStringLiteral("H<sub>2</sub>O&nbsp;x<sup>2</sup><sub>3</sub>") },
        { "strikethrough, single and double", "{\\rtf1 \\strike a\\strike0 b\\striked1 c\\striked0 }",
            QStringLiteral("<STRIKE>a</STRIKE>b<STRIKE>c</STRIKE>") },
        { "a paragraph style gives its size, also through the style it is based on; a size after it wins",
            "{\\rtf1" + kArialTable
                + "{\\stylesheet{\\s0\\fs24 Normal;}{\\s1\\sbasedon0\\fs40 Big;}{\\s2\\sbasedon1 Bigger;}"
                  "{\\*\\cs3\\fs60 Char;}}"
                  "\\pard\\s1\\f0 a\\par\\pard\\s2\\f0 b\\par\\pard\\s1\\f0\\fs16 c\\par\\pard\\s0\\f0 d\\par"
                  "\\pard\\s3\\f0 e}",
            QStringLiteral("<FONT FACE=\"Arial\" SIZE = \"6\">a<br>b<br></FONT><FONT FACE=\"Arial\" SIZE = \"3\">c<br>"
                           "</FONT><FONT FACE=\"Arial\">d<br>e</FONT>") },
        { "centred paragraph", "{\\rtf1 \\qc mid\\par\\pard left}",
            QStringLiteral("<TABLE ALIGN=\"left\" CELLSPACING=0 CELLPADDING=0 WIDTH=\"100%\"><TR ALIGN=\"center\"><TD>"
                           "mid<br></TD></TR></TABLE>left") },
        { "skipped destinations",
            "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\*\\generator G;}{\\field{\\*\\fldinst HYPERLINK "
            "x}{\\fldrslt link}}}",
            QStringLiteral("link") },
    };
    expectConversions(cases);
}

// What the program's first reader got wrong: line ends, ";", the Greek map for the whole text,
// the euro and tilde codes, entities without ";" and Unicode escapes above U+7FFF.
TEST(RtfToHtmlTest, MendedCases)
{
    const ConversionCase cases[] = {
        { "line ends of LF alone", "{\\rtf1\\ansi\n{\\fonttbl{\\f0 Arial;}}\n\\b x\\b0\n}",
            QStringLiteral("<B>x</B>") },
        { "one line", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b x\\b0}", QStringLiteral("<B>x</B>") },
        { "a lone CR or LF swallows nothing", "{\\rtf1 ab\ncd\r\nef\rgh}", QStringLiteral("abcdefgh") },
        { "a semicolon stays", "{\\rtf1 a;b}", QStringLiteral("a;b") },
        { "the map follows each run's font",
            "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset161 Arial Greek;}}\\f0\\'e9\\f1\\'e9\\f0\\'e9}",
            QStringLiteral("<FONT FACE=\"Arial\">&eacute;</FONT><FONT FACE=\"Arial Greek\">&iota;</FONT>"
                           "<FONT FACE=\"Arial\">&eacute;</FONT>") },
        { "euro and tilde", "{\\rtf1 \\'80 \\'7e}", QStringLiteral("\u20AC&nbsp;~") },
        { "a tab", "{\\rtf1 a\\tab b}", QStringLiteral("a&nbsp;&nbsp;&nbsp;b") },
        { "Unicode above U+7FFF", "{\\rtf1 \\u-21504?}", QStringLiteral("&#44032;") },
        { "two substitute characters", "{\\rtf1 \\uc2\\u8364\\'80\\'80Z}", QStringLiteral("&#8364;Z") },
        { "no substitute character", "{\\rtf1 \\uc0\\u8364 Z}", QStringLiteral("&#8364;Z") },
        { "a group ends the substitute", "{\\rtf1 {\\uc3\\u8364}Z}", QStringLiteral("&#8364;Z") },
        { "a surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", QStringLiteral("&#128512;") },
        { "Symbol font codes", "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0 ab\\'b1\\u-3999?}",
            QStringLiteral("<FONT FACE=\"Symbol\">&#945;&#946;&#177;&#945;</FONT>") },
    };
    expectConversions(cases);
}

TEST(RtfToHtmlTest, TablesAndLists)
{
    // Tables close with "</Table>" exactly as the converter writes it. Bold set inside a row is
    // reopened in each cell, so every <td> holds balanced tags. The older \pn form and the
    // list-table form with \levelnfc23 both give <UL>, and their \pntext or \listtext bullet is
    // dropped. A numbered list (\levelnfc0) is not turned into <OL>: its "1." and tab stay as
    // text, the tab as three &nbsp;.
    const ConversionCase cases[] = {
        { "a table of two rows",
            "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl A1\\cell B1\\cell\\row"
            "\\trowd\\cellx1000\\cellx2000\\pard\\intbl A2\\cell\\cell\\row\\pard after}",
            QStringLiteral("<table border=\"1\"><tr><td>A1</td><td>B1</td></tr><tr><td>A2</td><td></td></tr></Table>"
                           "after") },
        { "bold of a row reopens in each cell", "{\\rtf1 \\trowd\\cellx1\\cellx2\\intbl\\b H1\\cell H2\\cell\\b0\\row}",
            QStringLiteral("<table border=\"1\"><tr><td><B>H1</B></td><td><B>H2</B></td></tr></Table>") },
        { "a table without \\intbl", "{\\rtf1 \\trowd\\cellx1 x\\cell\\row}",
            QStringLiteral("<table border=\"1\"><tr><td>x</td></tr></Table>") },
        { "older bulleted list",
            "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt"
            "\\pnf1{\\pntxtb\\'b7}}one\\par{\\pntext\\f1\\'b7\\tab}two\\par\\pard after}",
            QStringLiteral("<UL><LI>one</LI><LI>two</LI></UL>after") },
        { "list table bullets",
            "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext \\'01\\u8226 ?;}}\\listid7}}"
            "{\\listoverridetable{\\listoverride\\listid7\\ls1}}"
            "\\pard{\\listtext\\pard\\plain \\u8226\\'95\\tab}\\ls1 one\\par"
            "\\pard{\\listtext\\pard\\plain \\u8226\\'95\\tab}\\ls1 two\\par\\pard after}",
            QStringLiteral("<UL><LI>one</LI><LI>two</LI></UL>after") },
        { "an empty item stays an item", "{\\rtf1 \\pard{\\*\\pn\\pnlvlblt}\\par x\\par\\pard}",
            QStringLiteral("<UL><LI></LI><LI>x</LI></UL>") },
        { "numbered list keeps its numbers",
            "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext \\'02\\'00.;}}\\listid3}}"
            "{\\listoverridetable{\\listoverride\\listid3\\ls2}}"
            "\\pard{\\listtext 1.\\tab}\\ls2 one\\par\\pard}",
            QStringLiteral("1.&nbsp;&nbsp;&nbsp;one<br>") },
    };
    expectConversions(cases);
}

TEST(RtfToHtmlTest, PicturesAreHandedOver)
{
    // Holds three pictures. The \shppict PNG has a \nonshppict alternate that is not counted. The
    // \bin4 JPEG takes the four raw bytes "}{ab" as data, not as braces. The \object gives its
    // \result picture, while its \objdata is passed over.
    const QByteArray rtf = "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip\\picw10\\pich20"
                           "\\picwgoal150\\pichgoal300\\picscalex50 89504E\n470d}}{\\nonshppict{\\pict\\wmetafile8 "
                           "0102}}b{\\pict\\jpegblip\\bin4 }{ab}c"
                           "{\\object{\\*\\objdata 0102}{\\result{\\pict\\dibitmap0 2828}}}}";
    QList<RtfPicture> seen;
    // The handler is called once per picture, in document order, and whatever string it returns is
    // put in the HTML where the picture stood; here it numbers them by how many were seen so far.
    RtfToHtml converter([&](const RtfPicture& picture) {
        seen.append(picture);
        return QStringLiteral("<IMG src=\"%1\">").arg(seen.size());
    });
    EXPECT_EQ(converter.convert(rtf), QStringLiteral("a<IMG src=\"1\">b<IMG src=\"2\">c<IMG src=\"3\">"));
    // pictures() lists every picture read, whatever the handler returned for it.
    ASSERT_EQ(converter.pictures().size(), 3);
    const RtfPicture& png = converter.pictures()[0];
    EXPECT_EQ(png.format, QStringLiteral("png"));
    // The hex digits are read as byte pairs, and the line break in the middle of them is ignored,
    // giving these five bytes.
    EXPECT_EQ(png.data, QByteArray("\x89PNG\r", 5));
    EXPECT_EQ(png.width, 10);
    EXPECT_EQ(png.height, 20);
    EXPECT_EQ(png.goalWidth, 150);
    EXPECT_EQ(png.goalHeight, 300);
    EXPECT_EQ(png.scaleX, 50);
    // Only \picscalex appears in the RTF, so the vertical scale stays at 100.
    EXPECT_EQ(png.scaleY, 100);
    EXPECT_EQ(converter.pictures()[1].format, QStringLiteral("jpeg"));
    // After \bin the count of bytes is taken raw, so the braces inside are data and do not open or
    // close groups.
    EXPECT_EQ(converter.pictures()[1].data, QByteArray("}{ab"));
    EXPECT_EQ(converter.pictures()[2].format, QStringLiteral("dib"));
    EXPECT_EQ(converter.pictures()[2].data, QByteArray("(("));
    EXPECT_EQ(seen.size(), 3);

    // Without a handler the pictures are still read, and nothing stands in their place.
    RtfToHtml plain;
    // Without a handler nothing is put in the HTML for a picture, but the three pictures are still
    // collected.
    EXPECT_EQ(plain.convert(rtf), QStringLiteral("abc"));
    EXPECT_EQ(plain.pictures().size(), 3);
}

TEST(RtfToHtmlTest, ReaderTables)
{
    const RtfReader reader(
        "{\\rtf1{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fcharset161{\\*\\panose 0}"
        "Arial Narrow;}{\\f2 Caf\\'e9 Sans;}}{\\colortbl;\\red1\\green2\\blue300;\\red255;}}");
    // Entries are indexed by their \f number, so three fonts give three entries.
    ASSERT_EQ(reader.fonts().size(), 3);
    EXPECT_EQ(reader.fonts()[0].name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(reader.fonts()[1].name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(reader.fonts()[1].charset, 161);
    // The \'e9 escape in a font name is read as Latin-1, giving e with an acute accent.
    EXPECT_EQ(reader.fonts()[2].name, QStringLiteral("Caf\u00E9 Sans"));
    // Entry 0 is empty because the table starts with ";", the automatic colour. A component above
    // 255 is clamped (\blue300 gives FF), and components left out count as 0, so \red255 alone
    // gives FF0000.
    EXPECT_EQ(reader.colours(), QStringList({ QString(), QStringLiteral("0102FF"), QStringLiteral("FF0000") }));
}

// Damaged texts give HTML, never a crash or an endless loop.
TEST(RtfToHtmlTest, DamagedInput)
{
    const ConversionCase cases[] = {
        { "truncated groups", "{\\rtf1{\\b abc", QStringLiteral("<B>abc</B>") },
        { "unknown words", "{\\rtf1 \\foo123 x\\bar-4 y}", QStringLiteral("xy") },
        { "a font not in the table", "{\\rtf1" + kArialTable + "\\f0 a\\f99 b}",
            QStringLiteral("<FONT FACE=\"Arial\">ab</FONT>") },
        { "twelve-digit parameters",
            "{\\rtf1{\\colortbl;\\red999999999999;}\\cf999999999999\\fs999999999999\\u999999999999"
            "?x\\uc999999999999\\u-999999999999 y}",
            QStringLiteral("x") },
        { "stray closing braces", "{\\rtf1 a}}}b}", QStringLiteral("ab") },
        { "broken escapes", "{\\rtf1 a\\'g1\\'", QStringLiteral("ag1") },
        { "a backslash at the end", "{\\rtf1 a\\", QStringLiteral("a") },
        { "binary data beyond the end", "{\\rtf1 a{\\pict\\bin999 xy", QStringLiteral("a") },
        { "a cell outside a table", "{\\rtf1 \\cell\\row\\cell x}",
            QStringLiteral("<table border=\"1\"><tr><td></td></tr><tr><td></td></tr></Table>x") },
    };
    expectConversions(cases);

    // Deep nesting costs no stack and no state per brace.
    const QByteArray deep = "{\\rtf1 " + QByteArray(200000, '{') + "\\b x" + QByteArray(200000, '}') + "y}";
    EXPECT_EQ(convert(deep), QStringLiteral("<B>x</B>y"));
}

TEST(RtfToHtmlTest, SymbolCharacters)
{
    // Each case gives an input as it appears in the Symbol font and the text expected back.
    const struct
    {
        QString input;
        QString output;
    } cases[] = {
        { QStringLiteral("a"), QStringLiteral("&#945;") },
        { QStringLiteral("\u00B5"), QStringLiteral("&#956;") },
        { QStringLiteral("?"), QStringLiteral("?") },
        { QString(), QString() },
        { QStringLiteral("p"), QStringLiteral("&#960;") },
        { QStringLiteral("\u00D8"), QStringLiteral("&#172;") },
        { QStringLiteral("\\"), QStringLiteral("&#8756;") },
        { QStringLiteral("\u00C0"), QStringLiteral("&#8501;") },
        { QStringLiteral("|"), QStringLiteral("&#124;") },
        { QStringLiteral("\u00C5"), QStringLiteral("\u00C5") },
        { QStringLiteral("@"), QStringLiteral("@") },
        { QStringLiteral("\u00B0"), QStringLiteral("\u00B0") },
        { QStringLiteral("f"), QStringLiteral("f") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        // SymbolCharToHTML takes its argument by reference: the check on s below shows it rewrites
        // the string in place, as well as returning the result.
        QString s = c.input;
        EXPECT_EQ(RTFtoHTMLSymbol::SymbolCharToHTML(s), c.output);
        EXPECT_EQ(s, c.output);
    }
}

// A fixture built on ProgramTest, which supplies the program folder where funrtf2HTML writes its
// log.
class Funrtf2HtmlTest : public ProgramTest
{
};

TEST_F(Funrtf2HtmlTest, LogsTheRtfAndKeepsTheHtml)
{
    // Collects the messages shown during the test, so count() tells whether funrtf2HTML raised
    // one.
    ScriptedDialogs dialogs;
    const QString rtf = QStringLiteral("{\\rtf1 \\b x\\b0 }");
    const QString html = rtfToHTML_new::funrtf2HTML(rtf);
    EXPECT_EQ(html, QStringLiteral("<B>x</B>"));
    EXPECT_EQ(rtfToHTML_new::LastConvertedHTML, html);
    EXPECT_EQ(dialogs.count(), 0);

    // The log is written to RTFFile.txt in the program folder, with CRLF line ends: a header line,
    // a line of dashes, then the RTF that was converted.
    QFile log(folder->file(QStringLiteral("RTFFile.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.startsWith("Import Data Log.\r\nFollowing questions RTF As Follows. ")) << text.constData();
    EXPECT_TRUE(text.endsWith("\r\n------------------------------\r\n{\\rtf1 \\b x\\b0 }\r\n")) << text.constData();

    // Every conversion rewrites the log.
    rtfToHTML_new::funrtf2HTML(QStringLiteral("{\\rtf1 y}"));
    // Closing and reopening the file starts the read again from its beginning, so it sees what the
    // second call wrote.
    log.close();
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().endsWith("-\r\n{\\rtf1 y}\r\n"));
}

TEST_F(Funrtf2HtmlTest, TextThatIsNotRtfShowsTheMessage)
{
    ScriptedDialogs dialogs;
    // A successful conversion first, so LastConvertedHTML holds text; the empty value checked
    // below then shows that the failed call cleared it.
    rtfToHTML_new::funrtf2HTML(QStringLiteral("{\\rtf1 x}"));
    EXPECT_EQ(rtfToHTML_new::funrtf2HTML(QStringLiteral("plain words")), QString());
    EXPECT_EQ(rtfToHTML_new::LastConvertedHTML, QString());
    ASSERT_EQ(dialogs.count(), 1);
    // The message ends with the name of the function that raised it.
    EXPECT_TRUE(dialogs.last().text.endsWith(QStringLiteral("funrtf2HTML"))) << dialogs.last().text.toStdString();

    // An empty selection converts to nothing, without a message.
    EXPECT_EQ(rtfToHTML_new::funrtf2HTML(QString()), QString());
    EXPECT_EQ(dialogs.count(), 1);
}

TEST_F(Funrtf2HtmlTest, CharactersBeyondOneByteAreKept)
{
    // Characters above one byte come out as decimal entities: U+0915 is 2325 and U+20AC is 8364.
    EXPECT_EQ(rtfToHTML_new::funrtf2HTML(QStringLiteral("{\\rtf1 \u0915\u20AC}")), QStringLiteral("&#2325;&#8364;"));
}

// ---------------------------------------------------------------------------------------------
// A document written by a real word processor.

const char* const kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
<style:font-face style:name="Symbol" svg:font-family="Symbol" style:font-charset="x-symbol"/>
</office:font-face-decls>
<office:styles>
<style:style style:name="Big" style:family="paragraph"><style:text-properties fo:font-size="20pt"/></style:style>
</office:styles>
<office:automatic-styles>
<style:style style:name="LOW" style:family="text"><style:text-properties style:text-position="-20% 100%"/></style:style>
<style:style style:name="HIGH" style:family="text"><style:text-properties style:text-position="20% 100%"/></style:style>
<style:style style:name="STR" style:family="text"><style:text-properties style:text-line-through-style="solid"/></style:style>
<style:style style:name="MARK" style:family="text"><style:text-properties fo:background-color="#ffff00"/></style:style>
<style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
<style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
<style:style style:name="U" style:family="text"><style:text-properties style:text-underline-style="solid"
 style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
<style:style style:name="R" style:family="text"><style:text-properties fo:color="#ff0000"/></style:style>
<style:style style:name="SUP" style:family="text"><style:text-properties style:text-position="super 58%"/></style:style>
<style:style style:name="SUB" style:family="text"><style:text-properties style:text-position="sub 58%"/></style:style>
<style:style style:name="SYM" style:family="text"><style:text-properties style:font-name="Symbol"/></style:style>
<text:list-style style:name="L1"><text:list-level-style-bullet text:level="1" text:bullet-char="&#x2022;">
<style:list-level-properties text:space-before="0.25in" text:min-label-width="0.25in"/>
</text:list-level-style-bullet></text:list-style>
</office:automatic-styles>
<office:body><office:text>
<text:p><text:span text:style-name="B">Bold</text:span> <text:span text:style-name="I">Italic</text:span> <text:span
 text:style-name="U">Underline</text:span> <text:span text:style-name="R">Red</text:span> black</text:p>
<text:p>x<text:span text:style-name="SUP">2</text:span> H<text:span text:style-name="SUB">2</text:span>O</text:p>
<text:list text:style-name="L1"><text:list-item><text:p>First item</text:p></text:list-item>
<text:list-item><text:p>Second item</text:p></text:list-item></text:list>
<table:table table:name="T"><table:table-column table:number-columns-repeated="2"/>
<table:table-row><table:table-cell office:value-type="string"><text:p>Cell A1</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>Cell B1</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>Cell A2</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>Cell B2</text:p></table:table-cell></table:table-row>
</table:table>
<text:p>Greek <text:span text:style-name="SYM">ab</text:span> end</text:p>
<text:p>&#x20AC; ~ ; and<text:tab/>tab</text:p>
<text:p>CO<text:span text:style-name="LOW">2</text:span> and y<text:span text:style-name="HIGH">3</text:span> <text:span
 text:style-name="STR">struck</text:span> <text:span text:style-name="MARK">marked</text:span> plain</text:p>
<text:p text:style-name="Big">Styled</text:p>
</office:text></office:body></office:document>
)";

// Converts the document to RTF with LibreOffice once for the suite; the tests fail (they never
// skip) when it is missing.
class RealDocumentTest : public ProgramTest
{
protected:
    // Runs once for the suite. It writes kDocument as a .fodt file in a temporary folder and has
    // LibreOffice convert it to RTF. The RTF is read into s_rtf before the temporary folder is
    // removed at the end of this function. Any failure leaves a reason in s_error instead of
    // throwing, and SetUp turns that reason into a failure of every test.
    static void SetUpTestSuite()
    {
        // Heap objects created here and freed in TearDownTestSuite, so each suite run starts with
        // an empty buffer and an empty error.
        s_rtf = new QByteArray;
        s_error = new QString;
        QTemporaryDir dir;
        QFile source(dir.filePath(QStringLiteral("document.fodt")));
        if (!source.open(QIODevice::WriteOnly) || source.write(kDocument) < 0) {
            *s_error = QStringLiteral("cannot write the document");
            return;
        }
        source.close();
        // An empty file name ends setup here, with s_error as the conversion call left it.
        QFile result(convertWithLibreOffice(source.fileName(), QStringLiteral("rtf"), dir.path(), s_error));
        if (result.fileName().isEmpty())
            return;
        if (!result.open(QIODevice::ReadOnly)) {
            *s_error = QStringLiteral("cannot read the RTF LibreOffice wrote");
            return;
        }
        *s_rtf = result.readAll();
    }
    static void TearDownTestSuite()
    {
        delete s_rtf;
        delete s_error;
        // Cleared so that no later use can reach the freed buffers.
        s_rtf = nullptr;
        s_error = nullptr;
    }
    void SetUp() override
    {
        // The base setup runs first; the ASSERT then stops the test body, so no test reads s_rtf
        // when the conversion failed.
        ProgramTest::SetUp();
        ASSERT_TRUE(s_error->isEmpty()) << s_error->toStdString();
    }

    static QByteArray* s_rtf;
    static QString* s_error;
};

QByteArray* RealDocumentTest::s_rtf = nullptr;
QString* RealDocumentTest::s_error = nullptr;

// The format of the first fragment that holds the text.
QTextCharFormat formatOf(const QTextDocument& document, const QString& text)
{
    // Walks every block and every fragment in document order and returns the format of the first
    // fragment containing the text. A fragment is a run of one format, so a text split across two
    // formats is not found; in that case a failure is recorded and a default format is returned.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
    ADD_FAILURE() << "no fragment holds " << text.toStdString();
    return QTextCharFormat();
}

// The block that holds the text, spaces written as "&nbsp;" taken as spaces.
QTextBlock blockOf(const QTextDocument& document, const QString& text)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.text().replace(QChar::Nbsp, QLatin1Char(' ')).contains(text))
            return block;
    return QTextBlock();
}

TEST_F(RealDocumentTest, ReadsBackThroughTheHtmlReader)
{
    RtfToHtml converter;
    const QString html = converter.convert(*s_rtf);
    // isRtf() must be true, otherwise the HTML would not come from the RTF that LibreOffice wrote.
    ASSERT_TRUE(converter.isRtf());
    QTextDocument document;
    richcontent::HtmlReader().load(&document, html);
    const QString plain = document.toPlainText();
    for (const char* text : { "Bold", "Italic", "Underline", "Red", "black", "First item", "Second item", "Cell A1",
             "Cell B1", "Cell A2", "Cell B2", "Greek", "end", "\u20AC", "~", ";", "and", "tab" })
        EXPECT_TRUE(plain.contains(QString::fromUtf8(text))) << text << " in " << plain.toStdString();
    // The "ab" set in the Symbol font must come back as Greek alpha and beta.
    EXPECT_TRUE(plain.contains(QStringLiteral("\u03B1\u03B2"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("\u2022"))) << "list bullets come from the list";

    EXPECT_GE(formatOf(document, QStringLiteral("Bold")).fontWeight(), QFont::Bold);
    // Italic follows bold in the same line, so a weight below bold shows that the bold was closed
    // before it.
    EXPECT_LT(formatOf(document, QStringLiteral("Italic")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(document, QStringLiteral("Italic")).fontItalic());
    EXPECT_TRUE(formatOf(document, QStringLiteral("Underline")).fontUnderline());
    EXPECT_EQ(formatOf(document, QStringLiteral("Red")).foreground().color(), QColor(255, 0, 0));
    EXPECT_NE(formatOf(document, QStringLiteral("black")).foreground().color(), QColor(255, 0, 0));
    // The first fragment holding "2" is the raised digit after x, because that paragraph's
    // superscript comes before the subscript in H2O.
    EXPECT_EQ(formatOf(document, QStringLiteral("2")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    const QTextBlock formula = blockOf(document, QStringLiteral("H2O"));
    ASSERT_TRUE(formula.isValid());
    QTextCursor sub(document.findBlock(formula.position()));
    // The offset +2 puts the cursor just after the '2' of H2O; charFormat() gives the format of
    // the character before the cursor, which is that '2'.
    sub.setPosition(formula.position() + formula.text().indexOf(QStringLiteral("H2O")) + 2);
    EXPECT_EQ(sub.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);

    for (const QString& item : { QStringLiteral("First item"), QStringLiteral("Second item") }) {
        const QTextBlock block = blockOf(document, item);
        ASSERT_TRUE(block.isValid()) << item.toStdString();
        EXPECT_NE(block.textList(), nullptr) << item.toStdString();
        // The whole block must equal the item, so neither bullet text nor a tab may remain before
        // it.
        EXPECT_EQ(block.text().replace(QChar::Nbsp, QLatin1Char(' ')), item);
    }

    const QTextBlock cell = blockOf(document, QStringLiteral("Cell A1"));
    ASSERT_TRUE(cell.isValid());
    QTextCursor inTable(cell);
    QTextTable* table = inTable.currentTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 2);
    ASSERT_EQ(table->columns(), 2);
    const char* cells[2][2] = { { "Cell A1", "Cell B1" }, { "Cell A2", "Cell B2" } };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            const QTextTableCell tc = table->cellAt(r, c);
            QTextCursor cursor = tc.firstCursorPosition();
            // Selects from the first to the last position of the cell, so the compared text is
            // exactly that cell's content.
            cursor.setPosition(tc.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            EXPECT_EQ(cursor.selectedText().replace(QChar::Nbsp, QLatin1Char(' ')), QString::fromLatin1(cells[r][c]));
        }
}

// What LibreOffice writes for text set lower or higher than the line, struck through, highlighted
// or sized by its paragraph style keeps that look.
TEST_F(RealDocumentTest, LoweredRaisedStruckMarkedAndStyledTextKeepTheirLook)
{
    RtfToHtml converter;
    const QString html = converter.convert(*s_rtf);
    ASSERT_TRUE(converter.isRtf());
    // H2O by the automatic subscript, CO2 by a set position; x2 and y3 likewise raised.
    for (const char* fragment :
        { "H<sub>2</sub>O", "CO<sub>2</sub>", "x<sup>2</sup>", "y<sup>3</sup>", "<STRIKE>struck</STRIKE>" })
        EXPECT_TRUE(html.contains(QLatin1String(fragment))) << fragment << " in " << html.toStdString();
    // The highlight must appear as a background colour on the span that holds "marked".
    EXPECT_TRUE(html.contains(QStringLiteral("BACKGROUND-COLOR:#FFFF00\">marked"))) << html.toStdString();

    QTextDocument document;
    richcontent::HtmlReader().load(&document, html);
    const QTextBlock line = blockOf(document, QStringLiteral("CO2 and y3"));
    ASSERT_TRUE(line.isValid()) << document.toPlainText().toStdString();
    auto formatAt = [&](const QString& text, int offset) {
        QTextCursor c(line);
        // The +1 moves the cursor past the character at the offset, because charFormat() reports
        // the character before the cursor; for "CO2" with offset 2 that is the '2'. Swapping
        // non-breaking spaces for spaces keeps the length, so the index still matches positions in
        // the block.
        c.setPosition(line.position() + line.text().replace(QChar::Nbsp, QLatin1Char(' ')).indexOf(text) + offset + 1);
        return c.charFormat();
    };
    EXPECT_EQ(formatAt(QStringLiteral("CO2"), 2).verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatAt(QStringLiteral("y3"), 1).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_TRUE(formatAt(QStringLiteral("struck"), 0).fontStrikeOut());
    EXPECT_FALSE(formatAt(QStringLiteral("plain"), 0).fontStrikeOut());
    EXPECT_EQ(formatAt(QStringLiteral("marked"), 0).background().color(), QColor(255, 255, 0));
    EXPECT_EQ(formatAt(QStringLiteral("plain"), 0).background().style(), Qt::NoBrush);
    // Strike-through must not raise or lower the text.
    EXPECT_EQ(formatAt(QStringLiteral("struck"), 0).verticalAlignment(), QTextCharFormat::AlignNormal);

    // 20 points: the HTML size 6, larger than the ordinary text around it (LibreOffice writes the
    // style's size in the paragraph too; a style alone is read in FragmentsOfTheControlWords).
    EXPECT_TRUE(html.contains(QStringLiteral("SIZE = \"6\">Styled"))) << html.toStdString();
    // The editor shows HTML sizes as steps above the ordinary size (3).
    EXPECT_EQ(formatOf(document, QStringLiteral("Styled")).intProperty(QTextFormat::FontSizeAdjustment), 3);
    // Size 6 in the HTML is 3 steps above the ordinary 3, and plain text has no adjustment.
    EXPECT_EQ(formatOf(document, QStringLiteral("plain")).intProperty(QTextFormat::FontSizeAdjustment), 0);
}

TEST_F(RealDocumentTest, ByteFlipsGiveHtmlOrTheMessage)
{
    // A fixed seed makes the same damage happen on every run, so a failing round can be repeated.
    QRandomGenerator random(20261213);
    const int rounds = 200;
    int withText = 0;
    for (int round = 0; round < rounds; ++round) {
        QByteArray damaged = *s_rtf;
        // Between 1 and 20 bytes are replaced with random values, which may be braces or
        // backslashes.
        const int flips = 1 + int(random.bounded(20));
        for (int f = 0; f < flips; ++f)
            damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        // Every tenth round is also cut to between half and all of its length, to test unfinished
        // groups.
        if (round % 10 == 0)
            damaged.truncate(damaged.size() / 2 + random.bounded(int(damaged.size() / 2)));
        ScriptedDialogs dialogs;
        // fromLatin1 maps each byte to one character, so the damaged bytes reach the converter
        // unchanged.
        const QString html = rtfToHTML_new::funrtf2HTML(QString::fromLatin1(damaged));
        qsizetype start = 0;
        // The message is expected only when the text, after any leading whitespace, no longer
        // starts with "{\rtf".
        while (start < damaged.size() && QByteArrayView(" \t\r\n").contains(damaged[start]))
            ++start;
        const bool stillRtf = damaged.sliced(start).startsWith("{\\rtf");
        EXPECT_EQ(dialogs.count(), stillRtf ? 0 : 1) << "round " << round;
        withText += !html.isEmpty();
        QTextDocument document;
        // Loading the HTML shows that HtmlReader also copes with whatever the damaged RTF
        // produced.
        richcontent::HtmlReader().load(&document, html);
    }
    // A flip that opens a group in the header may hide the rest; most damaged texts keep their text.
    EXPECT_GT(withText, rounds / 2);
}

} // namespace
