/*
 * Checks that HTML2RTF turns the HTML the editor stores into RTF. It runs one exact conversion, a
 * table of cases each compared byte for byte, the size and colour helpers on their own, and a word
 * processor reading the RTF back. Every expected text is the fixed header kTables, then a body,
 * then a closing brace. Cases that add fonts or colours splice them into the header's two tables
 * before comparing. The last test first passes editor text through modHTML::CleanHTMLBody, so it
 * covers the path stored text takes before conversion.
 */
#include "richcontent/HTML2RTF.h"

#include "LibreOffice.h"
#include "TestProgramFolder.h"
#include "richcontent/ctrlEditor.h"
#include "richcontent/modHTML.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using richcontent::HTML2RTF;

namespace {

// Header every conversion is expected to begin with: a font table of two entries (\f0, \f1), then
// a colour table whose first entry is empty and whose next four are \cf1 to \cf4, then a plain
// paragraph with a tab stop at 0. Bodies refer to these indices, so \cf1 goes back to the first
// listed colour and the first added colour is \cf5.
const QString kTables = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset0 MS "
    "Sans Serif;}}\r\n{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green255\\blue0;"
    "\\red0\\green0\\blue255;}\r\n\\pard\\plain\\tx0");

TEST(HTML2RTF, BoldHiByteForByte)
{
    // Bold comes out as \b1, then the default size \fs24 (24 half-points, 12 pt), the text, \b0,
    // and the brace that closes the RTF group.
    EXPECT_EQ(HTML2RTF::HTMLToRTF(QStringLiteral("<B>Hi</B>")), kTables + QStringLiteral("\\b1\\fs24 Hi\\b0}"));
}

// One conversion: name labels the test, html is the input, and the other three fields build the
// expected RTF in HTML2RTFCases.
struct RtfCase
{
    const char* name;
    const char* html;
    const char* body; // what follows \pard\plain\tx0, the closing brace left out
    const char* fonts = ""; // fonts after the two built-in ones
    const char* colours = ""; // colours after the four built-in ones
};

// Lets gtest show a case by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const RtfCase& c, std::ostream* os)
{
    *os << c.name;
}

class HTML2RTFCases : public ::testing::TestWithParam<RtfCase>
{
};

TEST_P(HTML2RTFCases, Convert)
{
    const RtfCase& c = GetParam();
    // Header, then the case's body, then the brace closing the RTF group.
    QString expected = kTables + QString::fromUtf8(c.body) + QLatin1Char('}');
    // Inserts the extra fonts before the brace that closes the font table; the searched text is
    // the last built-in font entry followed by that brace. With fonts empty the text is unchanged.
    expected.replace(QStringLiteral("MS Sans Serif;}}"),
        QStringLiteral("MS Sans Serif;}") + QString::fromUtf8(c.fonts) + QLatin1Char('}'));
    // Same splice for the colour table, whose last built-in entry ends in \blue255;. For
    // UpperCaseRedIsANewColour the added colour becomes the fifth entry, which is why its body
    // uses \cf5.
    expected.replace(
        QStringLiteral("\\blue255;}"), QStringLiteral("\\blue255;") + QString::fromUtf8(c.colours) + QLatin1Char('}'));
    // Compared as std::string so a mismatch prints both RTF texts.
    EXPECT_EQ(HTML2RTF::HTMLToRTF(QString::fromUtf8(c.html)).toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, HTML2RTFCases,
    ::testing::Values(RtfCase { "StrongAndEmAreBoldAndItalic", "<STRONG>a</STRONG> <EM>b</EM>",
                          "\\b1\\fs24 a\\b0\\fs24  \\i1\\fs24 b\\i0" },
        RtfCase { "UnderlineAndLineEndsDropped", "<U>a\r\nb</U>", "\\ul1\\fs24 ab\\ul0" },
        RtfCase { "ArialTwiceIsOneEntry", "<FONT face=\"Arial\">x</FONT><FONT face=arial>y</FONT>",
            "\\f2\\fs24 x\\cf1\\f2\\fs24 y\\cf1", "{\\f2\\fnil\\fcharset0 ARIAL;}" },
        RtfCase { "UpperCaseRedIsANewColour", "<FONT color=#FF0000>r</FONT>", "\\cf5\\fs24 r\\cf1", "",
            "\\red255\\green0\\blue0;" },
        RtfCase { "SizeStaysAndFaceReturnsAfterTheFont", "<FONT size=5>a</FONT><B>b</B>",
            "\\fs36 a\\cf1\\b1\\f0\\fs36 b\\b0" },
        RtfCase { "SizeFourIs27HalfPoints", "<FONT size=\"4\">a</FONT>", "\\fs27 a\\cf1" },
        RtfCase { "OtherSizeIsTwiceItsValue", "<FONT size=10>a</FONT>", "\\fs20 a\\cf1" },
        RtfCase { "BackslashAndBracesEscaped", "<P>a\\b{c}</P>", "\\fs24 a\\\\b\\{c\\}\r\n\\par " },
        RtfCase { "NonBreakingSpace", "<P>a&nbsp;b</P>", "\\fs24 a\\~b\r\n\\par " },
        RtfCase {
            "BracketedTimeOfDayKept", "<P>(5 PM)</P><P>(9 AM)</P>", "\\fs24 (5 PM)\r\n\\par \\fs24 (9 AM)\r\n\\par " },
        RtfCase { "UpperCaseBreakIsAParagraph", "<P>one<BR>two</P>", "\\fs24 one\r\n\\par \\fs24 two\r\n\\par " },
        RtfCase { "LowerCaseBreakIsAParagraph", "one<br>two", "\r\n\\par \\fs24 two" },
        RtfCase {
            "TableTagsDroppedTextKept", "<TABLE border=1><TBODY><TR><TD>c</TD></TR></TBODY></TABLE>", "\\fs24 c" },
        RtfCase { "EmptyTextWritesNothing", "<B></B>", "\\b1\\b0" },
        RtfCase { "OtherEntitiesStand", "<P>a &amp; b</P>", "\\fs24 a &amp; b\r\n\\par " },
        RtfCase { "LinkInBlueUnderlined", "<A href=\"HTTP://Example.org/{x}\">l</A>",
            "\\ul1\\cf4<http://example.org/\\{x\\}>\\ul0\\fs24 l" },
        RtfCase { "StyleSheetLinkIsNoText", "<BODY><LINK href=\"/q/fc.css\" type=text/css rel=stylesheet>card</BODY>",
            "\\fs24 card" },
        RtfCase { "CellBackgroundHighlights", "<TD bgcolor=#ffff00>y</TD>", "\\highlight5\\fs24 y", "",
            "\\red255\\green255\\blue0;" },
        RtfCase { "StyleBackgroundHighlights", "<FONT style=\"BACKGROUND-COLOR: #00ff00\">g</FONT>",
            "\\highlight5\\fs24 g\\cf1", "", "\\red0\\green255\\blue0;" },
        RtfCase { "TextOutsideAsciiAsUnicode", "<P>é€</P>", "\\fs24 \\u233?\\u8364?\r\n\\par " }),
    [](const ::testing::TestParamInfo<RtfCase>& info) { return info.param.name; });

// SizeToHalfPoints maps HTML sizes 1 to 7 onto a fixed scale (1 → 15, 3 → 24, 7 → 72). Any other
// number gives twice its value, so 12 gives 24 and "2.25" gives 4. Text that is no number gives 0.
TEST(HTML2RTF, SizesAndColourPairs)
{
    const struct
    {
        const char* size;
        int halfPoints;
    } sizes[] = { { "1", 15 }, { "2", 20 }, { "3", 24 }, { "4", 27 }, { "5", 36 }, { "6", 48 }, { "7", 72 },
        { "12", 24 }, { "2.25", 4 }, { "x", 0 } };
    // The size is streamed after the check so a failure names the input.
    for (const auto& s : sizes)
        EXPECT_EQ(HTML2RTF::SizeToHalfPoints(QLatin1String(s.size)), s.halfPoints) << s.size;
    // Each helper reads one two-digit hex pair of RRGGBB: 0x80 = 128, 0xFF = 255, 0x0A = 10.
    EXPECT_EQ(HTML2RTF::RedFromHex(QStringLiteral("80FF0A")), 128);
    EXPECT_EQ(HTML2RTF::GreenFromHex(QStringLiteral("80FF0A")), 255);
    EXPECT_EQ(HTML2RTF::BlueFromHex(QStringLiteral("80FF0A")), 10);
    // "RED" is no six-digit hex value, and both channels read from it come out 0.
    EXPECT_EQ(HTML2RTF::RedFromHex(QStringLiteral("RED")), 0);
    EXPECT_EQ(HTML2RTF::BlueFromHex(QStringLiteral("RED")), 0);
}

// What a word processor makes of the RTF of a stored text: the paragraphs, the bold and the colour.
class HTML2RTFReader : public ProgramTest
{
};

// Runs the whole path editor → stored HTML → RTF → HTML through a word processor, then checks
// which paragraphs, bold and colour survive.
TEST_F(HTML2RTFReader, LibreOfficeReadsParagraphsBoldAndRed)
{
    ctrlEditor editor;
    // Two paragraphs, with a red bold run in the middle of the first.
    editor.setText(QStringLiteral("<p>First line with <font color=#ff0000><b>bold red</b></font> words</p>"
                                  "<p>Second line</p>"));
    // Cleaning with <BR> leaves the paragraphs as breaks, which the next assertion requires. The
    // RTF under test comes from this stored form, not from the editor text.
    const QString stored = modHTML::CleanHTMLBody(editor.Text(), QStringLiteral("<BR>"));
    ASSERT_TRUE(stored.contains(QStringLiteral("<BR>"))) << stored.toStdString();
    const QString rtf = HTML2RTF::HTMLToRTF(stored);
    ASSERT_FALSE(rtf.isEmpty());

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("summary.rtf"));
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf.toLatin1());
    file.close();
    QString error;
    // Converts into the temporary folder. An empty result means the conversion failed, and error
    // then holds the reason.
    const QString html = convertWithLibreOffice(input, QStringLiteral("html"), dir.path(), &error);
    ASSERT_FALSE(html.isEmpty()) << error.toStdString();
    QFile out(html);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(out.readAll());

    // Non-greedy and dot-matches-all, so each paragraph's inner HTML is captured on its own even
    // across line breaks in the converter's output.
    static const QRegularExpression paragraph(QStringLiteral("<p[^>]*>(.*?)</p>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList paragraphs;
    for (auto it = paragraph.globalMatch(text); it.hasNext();) {
        const QString inner = it.next().captured(1).simplified();
        // Keeps only the paragraphs holding the test's text, skipping any empty or extra
        // paragraphs the converter adds.
        if (inner.contains(QStringLiteral("line")))
            paragraphs << inner;
    }
    // Exactly two paragraphs shows that the <BR> in the stored text became a paragraph break in
    // the RTF.
    ASSERT_EQ(paragraphs.size(), 2) << text.toStdString();
    EXPECT_TRUE(paragraphs.at(0).contains(QStringLiteral("First line"))) << paragraphs.at(0).toStdString();
    EXPECT_FALSE(paragraphs.at(0).contains(QStringLiteral("Second")));
    EXPECT_TRUE(paragraphs.at(1).contains(QStringLiteral("Second line")));
    // The colour attribute, then any opening tags, then <b> before "bold red": the converter may
    // nest other tags between the colour and the bold.
    static const QRegularExpression boldRed(
        QStringLiteral("color=\"?#ff0000\"?[^>]*>\\s*(<(?!/)[^>]*>\\s*)*<b>\\s*bold red"),
        QRegularExpression::CaseInsensitiveOption);
    EXPECT_TRUE(boldRed.match(paragraphs.at(0)).hasMatch()) << paragraphs.at(0).toStdString();
    // Bold must end before "words", so no <b> may be followed only by plain text up to it.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("<b>[^<]*words"), QRegularExpression::CaseInsensitiveOption)
                     .match(paragraphs.at(0))
                     .hasMatch());
}

} // namespace
