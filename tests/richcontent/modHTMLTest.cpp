/*
 * Checks the modHTML text helpers with GoogleTest. Most tests are tables of named cases run in a
 * loop, where SCOPED_TRACE labels any failure with its case name. Two tests compare a helper with
 * a small model built on QRegularExpression, over thousands of texts that madeTexts builds from a
 * fixed seed, so a failure repeats on every run. The last test uses a ProgramTest fixture and
 * ScriptedDialogs to check the message box that FieldToHTML raises for a value with no text form.
 */
#include "richcontent/modHTML.h"

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include <QPoint>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

// Readable failure output for texts.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The two-character line break that IsBlankText must treat as blank.
const QString CRLF = QStringLiteral("\r\n");

// Texts made of the given pieces, a fixed series for the seed: each of fewer than `longest` pieces.
QStringList madeTexts(const QStringList& pieces, quint32 seed, int longest, int count)
{
    // Each text's piece count is seed % longest, taken from the seed as it stands when that text
    // begins, so counts run from 0 to longest - 1 and empty texts occur. With seed 7 and longest
    // 14, the first text has 7 pieces. pieces must not be empty and longest must be above zero,
    // because both are used as divisors.
    QStringList texts;
    for (int n = 0; n < count; ++n) {
        QString text;
        for (int k = int(seed % quint32(longest)); k > 0; --k) {
            // A linear congruential step in 32-bit unsigned arithmetic, where wrap-around is well
            // defined, so the same seed always gives the same series.
            seed = seed * 1103515245u + 12345u;
            // The bits from 16 upward choose the piece, because the lowest bits of this kind of
            // series repeat with short periods.
            text += pieces.at(int((seed >> 16) % quint32(pieces.size())));
        }
        texts << text;
    }
    return texts;
}

// One row of a case table; name goes to SCOPED_TRACE so that a failing expectation names its row.
struct TextCase
{
    const char* name;
    QString input;
    QString expected;
};

// Like TextCase, with find as the second argument that CleanHTMLBody takes.
struct TextPairCase
{
    const char* name;
    QString input;
    QString find;
    QString expected;
};

// A case for the helpers that answer yes or no.
struct BoolCase
{
    const char* name;
    QString input;
    bool expected;
};

TEST(modHTMLTest, ReplaceSmartQuotes)
{
    // Both curly pairs become their plain quote, and a text with only plain quotes comes back
    // unchanged, so ReplaceSmartQuotes trims nothing.
    const TextCase cases[] = {
        { "curly double quotes", QStringLiteral("\u201Cword\u201D"), QStringLiteral("\"word\"") },
        { "curly single quotes", QStringLiteral("it\u2019s \u2018x\u2019"), QStringLiteral("it's 'x'") },
        { "plain text unchanged", QStringLiteral(" a \"b\" 'c' "), QStringLiteral(" a \"b\" 'c' ") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modHTML::ReplaceSmartQuotes(c.input), c.expected);
    }
}

// Every quote is found and turned wherever it stands in a longer text, and only the quotes: the
// characters either side of them stay.
TEST(modHTMLTest, ReplaceSmartQuotesAnywhereInALongText)
{
    // Of these, only U+2018, U+2019, U+201C and U+201D are turned. U+2017, U+201A, U+201B, U+201E
    // and the letter a are expected back as they are, so neighbouring quote forms must be left
    // alone.
    const char16_t marks[] = { 0x2017, 0x2018, 0x2019, 0x201A, 0x201B, 0x201C, 0x201D, 0x201E, u'a' };
    // Every position in every length from 1 to 40 gives 820 places, each tried with the nine
    // marks: 7380 calls in all.
    for (int length = 1; length <= 40; ++length) {
        for (int at = 0; at < length; ++at) {
            for (char16_t mark : marks) {
                QString text(length, QLatin1Char('x'));
                text[at] = QChar(mark);
                QString expected = text;
                if (mark == 0x2018 || mark == 0x2019)
                    expected[at] = QLatin1Char('\'');
                else if (mark == 0x201C || mark == 0x201D)
                    expected[at] = QLatin1Char('"');
                // ASSERT stops at the first mismatch, and the streamed length, position and code
                // point identify which text failed.
                ASSERT_EQ(modHTML::ReplaceSmartQuotes(text), expected) << length << " " << at << " " << int(mark);
            }
        }
    }
}

TEST(modHTMLTest, StripHTMLTags)
{
    // Tags go, &nbsp; becomes a space, CR LF pairs vanish and outer spaces are trimmed. In the
    // trimming case, tag removal leaves '   a&nbsp; ', the entity turns it into '   a  ', and
    // trimming gives 'a', so a trailing &nbsp; is trimmed as well. Other entities and a lone LF
    // stay.
    const TextCase cases[] = {
        { "tags and nbsp", QStringLiteral("<B>x</B>&nbsp;y"), QStringLiteral("x y") },
        { "lone less-than kept", QStringLiteral("a<b"), QStringLiteral("a<b") },
        { "paragraphs joined by CR LF", QStringLiteral("<P>a</P>\r\n<P>b</P>"), QStringLiteral("ab") },
        { "other entities stay", QStringLiteral("<P>&amp;&lt;</P>"), QStringLiteral("&amp;&lt;") },
        { "outer spaces trimmed", QStringLiteral("  <BR> a&nbsp; "), QStringLiteral("a") },
        { "lone LF stays", QStringLiteral("a\nb"), QStringLiteral("a\nb") },
        { "smart quotes plain", QStringLiteral("<I>\u201Cq\u201D</I>"), QStringLiteral("\"q\"") },
        { "lower-case tag with attributes", QStringLiteral("<font face=\"Arial\">t</font>"), QStringLiteral("t") },
        { "empty", QString(), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modHTML::StripHTMLTags(c.input), c.expected);
    }
    // A call with a null QVariant compiles and must give an empty text, as the empty QString case
    // does.
    EXPECT_EQ(modHTML::StripHTMLTags(QVariant()), QString());
}

// Tags are found as the expression "<[^>]+>" finds them, in awkward texts and in many made ones.
TEST(modHTMLTest, StripHTMLTagsFindsTagsAsTheTagExpressionDoes)
{
    // A tag needs at least one character between the brackets. So '<>' is no tag, '<<>' is one
    // (leaving the last '>' of '<<>>'), and a newline inside brackets belongs to the tag.
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    // The model applies smart quotes, then tags, then CR LF, then &nbsp;, then blank trimming.
    // Because tags go before CR LF, '\r<b>\n' closes into a CR LF and ends empty. Likewise
    // '&nb<i>sp;' closes into an entity that becomes a space and is trimmed away.
    const auto byExpression = [](const QString& input) {
        QString text = modHTML::ReplaceSmartQuotes(input);
        text.remove(tag);
        text.remove(QStringLiteral("\r\n"));
        text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        // Only the plain space is trimmed, unlike QString::trimmed, so a lone CR or LF at either
        // end survives.
        while (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    QStringList texts = { QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<>"), QStringLiteral("<<>>"),
        QStringLiteral("a<>b<c>d"), QStringLiteral("<a<b>c>"), QStringLiteral("x<"), QStringLiteral("x<y"),
        QStringLiteral("<a>b<"), QStringLiteral("<a>b<c"), QStringLiteral("<\n>"), QStringLiteral("<<a>"),
        QStringLiteral("\r<b>\n"), QStringLiteral("&nb<i>sp;"), QStringLiteral("<>>x<>"), QStringLiteral(" <P> a </P> ") };
    // Made texts of the characters that matter, with a letter and a blank between.
    QStringList alphabet;
    // Seven one-character pieces: both brackets, a letter, a space, CR, LF and the ampersand.
    for (const QChar c : QStringLiteral("<>a \r\n&"))
        alphabet << QString(c);
    // 3000 texts of up to 13 characters from seed 7; the fixed seed keeps any failure repeatable.
    texts << madeTexts(alphabet, 7, 14, 3000);
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(modHTML::StripHTMLTags(text), byExpression(text));
    }
}

TEST(modHTMLTest, RemoveDesignTimeAttrs)
{
    // The attribute goes in any letter case, together with its value if it has one and the blank
    // before it, but only inside a tag, never in free text. Smart quotes are also turned and outer
    // spaces trimmed. A text that ends partway through the word is left alone.
    const TextCase cases[] = {
        // Only the attribute goes; attributes after it in the same tag stay.
        { "attribute before others", QStringLiteral("<P DESIGNTIMESP=1234 align=center>Hi"),
            QStringLiteral("<P align=center>Hi") },
        { "attribute alone", QStringLiteral("<P DESIGNTIMESP=1234>Hi</P>"), QStringLiteral("<P>Hi</P>") },
        { "quoted value, spaces in later attribute",
            QStringLiteral("<IMG DESIGNTIMESP=\"12\" src=\"/p/a b.gif\" align=absMiddle>"),
            QStringLiteral("<IMG src=\"/p/a b.gif\" align=absMiddle>") },
        { "attribute last", QStringLiteral("<FONT face=Arial DESIGNTIMESP=7>x</FONT>"),
            QStringLiteral("<FONT face=Arial>x</FONT>") },
        { "any case, several tags", QStringLiteral("<p designtimesp=1 class=a>x</p><TD DesignTimeSp=2>y"),
            QStringLiteral("<p class=a>x</p><TD>y") },
        { "word in the text is not an attribute", QStringLiteral("see DESIGNTIMESP=5 here>"),
            QStringLiteral("see DESIGNTIMESP=5 here>") },
        { "smart quotes and outer spaces", QStringLiteral("  \u201Cx\u201D  "), QStringLiteral("\"x\"") },
        { "a word of other letters in the same places stays", QStringLiteral("<P DESIGNXIMESP=1 DEsiGNTiMEsp=2>x"),
            QStringLiteral("<P DESIGNXIMESP=1>x") },
        { "the word last in the text", QStringLiteral("x<P designtimesp>"), QStringLiteral("x<P>") },
        { "the word cut short at the end", QStringLiteral("<P DESIGNTIMES"), QStringLiteral("<P DESIGNTIMES") },
        { "many letters d before the word", QStringLiteral("dddddddddddd<TD DesignTimeSp>y<TD designtimesp=3>"),
            QStringLiteral("dddddddddddd<TD>y<TD>") },
    };
    // In the last case each leading letter d could begin the word and then fails at the next
    // letter; the word after them must still be found in both tags.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modHTML::RemoveDesignTimeAttrs(c.input), c.expected);
    }
}

TEST(modHTMLTest, CleanHTMLBody)
{
    const QString br = QStringLiteral("<BR>");
    const QString nbsp = QStringLiteral("&nbsp;");
    // Upper-case <P> becomes a break, </P> and DESIGNTIMESP go, and a text left with only spaces
    // becomes empty. After the first tag that reads exactly <BODY> in any case, find is removed
    // where it follows that tag directly or after a single space or CR LF, which go with it, and
    // this repeats: '\r\n<BR><BR>x' leaves 'x'. Lower-case paragraph tags stay. A body tag with
    // attributes, a tag that only begins like one, and any later body tag start no such removal.
    const TextPairCase cases[] = {
        { "breaks at the start of the body go", QStringLiteral("<HTML><BODY>\r\n<P></P><P>x</P></BODY></HTML>"), br,
            QStringLiteral("<HTML><BODY>x</BODY></HTML>") },
        { "body tag with attributes: only paragraphs and DESIGNTIMESP",
            QStringLiteral("<HTML><BODY bgcolor=white>\r\n<P DESIGNTIMESP=1>a</P></BODY>"), br,
            QStringLiteral("<HTML><BODY bgcolor=white>\r\n<BR>a</BODY>") },
        { "only spaces", QStringLiteral("    "), br, QString() },
        { "empty paragraphs and nothing else", QStringLiteral("<P></P>"), br, QStringLiteral("<BR>") },
        // Text close before a break is content: neither goes.
        { "break after text stays", QStringLiteral("<BODY>x<BR>y</BODY>"), br, QStringLiteral("<BODY>x<BR>y</BODY>") },
        { "break after two characters of text stays", QStringLiteral("<BODY>ab<BR>y"), br,
            QStringLiteral("<BODY>ab<BR>y") },
        { "break after a space goes", QStringLiteral("<BODY> <BR>y"), br, QStringLiteral("<BODY>y") },
        { "three characters before the break: stays", QStringLiteral("<BODY>\r\n\t<BR>x"), br,
            QStringLiteral("<BODY>\r\n\t<BR>x") },
        { "find compared without case", QStringLiteral("<body>\r\n<br>x"), br, QStringLiteral("<body>x") },
        { "body tag in mixed case, after other tags", QStringLiteral("<HTML><HEAD></HEAD><BoDy>\r\n<P>x</P>"), br,
            QStringLiteral("<HTML><HEAD></HEAD><BoDy>x") },
        { "a tag that only begins like the body is none", QStringLiteral("<BODYX>\r\n<P>x<BODY"), br,
            QStringLiteral("<BODYX>\r\n<BR>x<BODY") },
        { "lower-case paragraph tags stay", QStringLiteral("<BODY><p>x</p>"), br, QStringLiteral("<BODY><p>x</p>") },
        { "non-breaking spaces at the start", QStringLiteral("<BODY>&nbsp;&nbsp;x&nbsp;y"), nbsp,
            QStringLiteral("<BODY>x&nbsp;y") },
        { "no body: paragraphs converted only", QStringLiteral("<P>a</P>\r\n<P>b</P>"), br,
            QStringLiteral("<BR>a\r\n<BR>b") },
        { "only the first body counts", QStringLiteral("<BODY>x<BODY><BR>y"), br,
            QStringLiteral("<BODY>x<BODY><BR>y") },
        { "an end tag removed makes no new one", QStringLiteral("<</P>/P>"), br, QStringLiteral("</P>") },
        { "end tags among spaces leave nothing", QStringLiteral("  </P>  "), br, QString() },
        { "a tag cut short at the end stays", QStringLiteral("<BODY>x<P"), br, QStringLiteral("<BODY>x<P") },
        { "the body ends with the break", QStringLiteral("<BODY><P>"), br, QStringLiteral("<BODY>") },
        { "a break further on stays", QStringLiteral("<BODY>\r\n  <BR>x"), br, QStringLiteral("<BODY>\r\n  <BR>x") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modHTML::CleanHTMLBody(c.input, c.find), c.expected);
    }
}

// Paragraph tags are turned and a text of blanks and closing paragraphs is found empty as the
// tag expression finds them, in many made texts (with no body, whose breaks are a separate matter).
TEST(modHTMLTest, CleanHTMLBodyTurnsParagraphsAsTheTagExpressionDoes)
{
    static const QRegularExpression paragraph(QStringLiteral("<P>|</P>"));
    // The model first removes DESIGNTIMESP, which also trims and turns quotes. It then scans left
    // to right for upper-case <P> and </P>, copying the gaps, writing <BR> for each opening and
    // dropping each end. The text counts as blank only while every gap is spaces and no opening
    // has been seen, and a blank text gives an empty result: '</P> </P>' gives '', while '<P>'
    // gives '<BR>'.
    const auto byExpression = [](const QString& input) {
        const QString text = modHTML::RemoveDesignTimeAttrs(input);
        QString turned;
        bool blank = true;
        qsizetype last = 0;
        const auto spacesOnly = [](QStringView part) {
            return std::all_of(part.begin(), part.end(), [](QChar c) { return c == QLatin1Char(' '); });
        };
        // Matches never overlap and the scan never revisits its own output, so '<</P>/P>' gives
        // '</P>', as CleanHTMLBody does.
        for (auto it = paragraph.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            blank = blank && spacesOnly(QStringView(text).mid(last, m.capturedStart() - last));
            turned += QStringView(text).mid(last, m.capturedStart() - last);
            if (m.captured() == QLatin1String("<P>")) {
                turned += QLatin1String("<BR>");
                blank = false;
            }
            last = m.capturedEnd();
        }
        // The gap after the last match counts too, so an 'x' after the final tag makes the text
        // non-blank.
        blank = blank && spacesOnly(QStringView(text).mid(last));
        turned += QStringView(text).mid(last);
        return blank ? QString() : turned;
    };
    // Bracket, letter and slash pieces let tags form across piece borders. Lower-case <p> and <BR>
    // must pass through unchanged, and no combination of pieces can form <BODY>.
    const QStringList pieces = { QStringLiteral("<P>"), QStringLiteral("</P>"), QStringLiteral("<"),
        QStringLiteral("P"), QStringLiteral(">"), QStringLiteral("/"), QStringLiteral(" "), QStringLiteral("x"),
        QStringLiteral("\r\n"), QStringLiteral("<p>"), QStringLiteral("<BR>") };
    // 3000 texts of up to eleven pieces from seed 11; ASSERT stops at the first text that differs.
    for (const QString& text : madeTexts(pieces, 11, 12, 3000)) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(modHTML::CleanHTMLBody(text, QStringLiteral("<BR>")), byExpression(text));
    }
}

TEST(modHTMLTest, IsBlankText)
{
    // The cases treat as blank any mix of spaces, tabs, vertical tabs, CR LF, character 26,
    // U+061A, U+00A0 and lower-case &nbsp; entities. One question mark, alone or among spaces, is
    // blank too, but two are not. Any other character, tags included, makes the text non-blank.
    const BoolCase cases[] = {
        { "empty", QString(), true },
        { "only spaces", QStringLiteral("   "), true },
        { "question mark", QStringLiteral("?"), true },
        { "question mark in spaces", QStringLiteral(" ? "), true },
        { "lone tab", QStringLiteral("\t"), true },
        { "vertical tab", QStringLiteral("\v"), true },
        { "character 26", QString(QChar(26)), true },
        { "U+061A", QString(QChar(0x061A)), true },
        { "CR LF", CRLF, true },
        { "nbsp entity", QStringLiteral("&nbsp;"), true },
        { "mixed blanks", QStringLiteral(" &nbsp; \r\n&nbsp;\t"), true },
        { "non-breaking space character", QString(QChar(0x00A0)), true },
        { "a", QStringLiteral("a"), false },
        // A leading space no longer hides the text after it.
        { "space then a", QStringLiteral(" a"), false },
        { "a then space", QStringLiteral("a "), false },
        { "two question marks", QStringLiteral("??"), false },
        { "text after nbsp", QStringLiteral("&nbsp;x"), false },
        { "empty paragraph tag is markup, not blank", QStringLiteral("<P>&nbsp;</P>"), false },
        { "upper-case entity is text", QStringLiteral("&NBSP;"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modHTML::IsBlankText(c.input), c.expected);
    }
}

TEST(modHTMLTest, HasImage)
{
    // An image is an img tag in either case; the letters img outside a tag, even between other
    // tags, do not count.
    const BoolCase cases[] = {
        { "upper case", QStringLiteral("a<IMG src=\"x.png\">"), true },
        { "lower case", QStringLiteral("<img>"), true },
        { "no tag", QStringLiteral("imagine <B>img</B>"), false },
        { "empty", QString(), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modHTML::HasImage(c.input), c.expected);
    }
}

TEST(modHTMLTest, GetImageSrc)
{
    // src is found as a whole attribute name in any case, so datasrc is passed over, and blanks
    // are allowed around '='. A quoted value ends at its matching quote and may hold spaces or the
    // other quote. An unquoted value ends at a blank or '>'. The first src wins, and an empty or
    // unterminated value gives an empty text.
    const TextCase cases[] = {
        { "double quotes, then other attributes", QStringLiteral("<IMG src=\"/q/db/images/a b.png\" align=absMiddle>"),
            QStringLiteral("/q/db/images/a b.png") },
        { "single quotes", QStringLiteral("<IMG src='/q/p.png' border=0>"), QStringLiteral("/q/p.png") },
        { "unquoted", QStringLiteral("<IMG src=p.bmp>"), QStringLiteral("p.bmp") },
        { "unquoted, then attributes", QStringLiteral("<IMG src=p.bmp align=absMiddle>"), QStringLiteral("p.bmp") },
        { "spaces around =", QStringLiteral("<IMG SRC = \"p q.png\">"), QStringLiteral("p q.png") },
        { "Windows path", QStringLiteral("<IMG src=\"C:\\Q\\db\\images\\a.bmp\">"),
            QStringLiteral("C:\\Q\\db\\images\\a.bmp") },
        { "single quote inside double quotes", QStringLiteral("<IMG src=\"/o'brien.png\">"),
            QStringLiteral("/o'brien.png") },
        { "empty quoted value", QStringLiteral("<IMG src=\"\">"), QString() },
        { "no src", QStringLiteral("<IMG alt=\"x\">"), QString() },
        { "unterminated quote", QStringLiteral("<IMG src=\"abc>"), QString() },
        { "first src counts", QStringLiteral("<IMG src=\"a.png\" src=\"b.png\">"), QStringLiteral("a.png") },
        { "datasrc is another attribute", QStringLiteral("<IMG datasrc=\"x\" src=\"y.png\">"),
            QStringLiteral("y.png") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modHTML::GetImageSrc(c.input), c.expected);
    }
}

TEST(modHTMLTest, KeepDoubleSpaces)
{
    // Outer spaces are trimmed first. Then each pair of inner spaces becomes two &nbsp;, leaving
    // an odd one plain: three spaces give '&nbsp;&nbsp; ' and four give four entities. Single
    // spaces and tabs are untouched.
    const TextCase cases[] = {
        { "pairs inside, outer trimmed", QStringLiteral("  a  b  "), QStringLiteral("a&nbsp;&nbsp;b") },
        { "three spaces", QStringLiteral("a   b"), QStringLiteral("a&nbsp;&nbsp; b") },
        { "four spaces", QStringLiteral("a    b"), QStringLiteral("a&nbsp;&nbsp;&nbsp;&nbsp;b") },
        { "single spaces untouched", QStringLiteral(" a b "), QStringLiteral("a b") },
        { "tab is not a space", QStringLiteral("a\t\tb"), QStringLiteral("a\t\tb") },
        { "empty", QString(), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modHTML::KeepDoubleSpaces(c.input), c.expected);
    }
}

TEST(modHTMLTest, FieldToHTML)
{
    struct Case
    {
        const char* name;
        QVariant value;
        QString expected;
    };
    // Text comes back as stored, spaces included. Numbers are written in plain decimal form, and a
    // null value gives an empty text.
    const Case cases[] = {
        { "null", QVariant(), QString() },
        { "text", QVariant(QStringLiteral(" t ")), QStringLiteral(" t ") },
        { "whole number", QVariant(qint64(42)), QStringLiteral("42") },
        { "fraction", QVariant(12.5), QStringLiteral("12.5") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modHTML::FieldToHTML(c.value), c.expected);
    }
}

TEST(modHTMLTest, RemoveVMLShapeTypes)
{
    // Closed <v:shapetype> blocks are cut out in any letter case and outer spaces are trimmed. An
    // opening tag with no closing tag after it stays, along with the text that follows it.
    const TextCase cases[] = {
        { "two blocks", QStringLiteral("a<v:shapetype id=1>x</v:shapetype>b<V:SHAPETYPE>y</V:SHAPETYPE>c"),
            QStringLiteral("abc") },
        { "opening tag without closing tag", QStringLiteral("a<v:shapetype>x b"), QStringLiteral("a<v:shapetype>x b") },
        { "unclosed block after a closed one", QStringLiteral("a<v:shapetype>x</v:shapetype>b<v:shapetype>open "),
            QStringLiteral("ab<v:shapetype>open") },
        { "nothing but one block", QStringLiteral("<v:shapetype>x</v:shapetype>"),
            QStringLiteral("<v:shapetype>x</v:shapetype>") },
        { "stray closing tag", QStringLiteral("a</V:SHAPETYPE>b"), QStringLiteral("b") },
        { "no block", QStringLiteral(" plain "), QStringLiteral("plain") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modHTML::RemoveVMLShapeTypes(c.input), c.expected);
    }
}

// A ProgramTest fixture, used only by the test that needs the program's message box set-up.
class modHTMLReportTest : public ProgramTest
{
};

TEST_F(modHTMLReportTest, FieldWithoutTextFormIsReportedAndEmpty)
{
    // Created before the call so that the message box FieldToHTML raises is recorded here and can
    // be counted.
    ScriptedDialogs dialogs;
    // A QPoint has no text form, so FieldToHTML reports a type mismatch and still returns an empty
    // text.
    EXPECT_EQ(modHTML::FieldToHTML(QVariant(QPoint(1, 2))), QString());
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Type mismatch")));
    EXPECT_EQ(dialogs.last().style, 16);
}

} // namespace
