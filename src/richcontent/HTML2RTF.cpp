/*
 * Converts a small subset of HTML into an RTF document. Converter::run normalises a few spellings,
 * then walks the markup one tag at a time. handleTag turns each tag into control words or table
 * entries, and handleText writes the text up to the next tag under the size currently set. Fonts
 * and colours are collected into lists as they are met, each name once, and only appended to, so
 * indices already written into the body keep pointing at the right entry when the header tables
 * are built after the walk. The public HTML2RTF helpers convert font sizes and split hex colours.
 */
#include "richcontent/HTML2RTF.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <exception>

namespace richcontent {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The leading number of a text, as far as it reads as one ("12px" is 12, "x" is 0).
double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    if (end < t.size() && (t.at(end) == QLatin1Char('+') || t.at(end) == QLatin1Char('-')))
        ++end;
    bool point = false;
    while (end < t.size() && (t.at(end).isDigit() || (!point && t.at(end) == QLatin1Char('.')))) {
        point = point || t.at(end) == QLatin1Char('.');
        ++end;
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    return ok ? value : 0.0;
}

int hexPair(const QString& colour, int first)
{
    // Reads two hex digits at position first; a short or non-hex pair gives 0, so "fff" has red
    // 255 and green and blue 0.
    bool ok = false;
    const int value = colour.mid(first, 2).toInt(&ok, 16);
    return ok && colour.mid(first, 2).size() == 2 ? value : 0;
}

// Text for the RTF stream: the three special characters escaped, a non-breaking space as the
// control symbol, and every character outside ASCII as a Unicode control word, so the text reads
// the same whatever code page the reader assumes.
QString rtfText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == 0xA0) {
            out += QLatin1String("\\~");
        } else if (u < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(qint16(u));
        }
    }
    return out;
}

// The value of an attribute: from `from` to the next space or ">", whichever comes first.
QString valueToSpaceOrEnd(const QString& tag, int from)
{
    // For "SIZE=4>" read from just after the equals sign, the value is "4"; with neither a space
    // nor ">" ahead, the rest of the tag is taken.
    int end = int(tag.indexOf(QLatin1Char(' '), from));
    const int close = int(tag.indexOf(QLatin1Char('>'), from));
    if (end < 0 || (close >= 0 && close < end))
        end = close;
    return end < 0 ? tag.mid(from) : tag.mid(from, end - from);
}

class Converter
{
public:
    QString run(QString html)
    {
        html.replace(QLatin1String("<STRONG>"), QLatin1String("<B>"));
        html.replace(QLatin1String("</STRONG>"), QLatin1String("</B>"));
        html.replace(QLatin1String("<EM>"), QLatin1String("<I>"));
        html.replace(QLatin1String("</EM>"), QLatin1String("</I>"));
        // Only CR LF pairs are removed; line ends in the output come from BR and closing P tags.
        html.remove(kCrLf);
        // Kept as a character until the text is written, so that the escaping leaves it alone.
        html.replace(QLatin1String("&nbsp;"), QString(QChar(0xA0)));

        int pos = 0;
        // Each pass consumes at least two characters, so the walk ends at a missing "<" or ">"
        // before the count reaches the length.
        for (qsizetype tags = 0; tags < html.size(); ++tags) {
            const int open = int(html.indexOf(QLatin1Char('<'), pos));
            if (open < 0)
                break;
            const int close = int(html.indexOf(QLatin1Char('>'), open));
            if (close < 0)
                break;
            // The tag is uppercased whole, attribute values included, so face names and colours
            // enter the tables in upper case, while text runs come from html and keep their case.
            // Only text after a tag is written; anything before the first "<" is not.
            handleTag(html.mid(open, close - open + 1).toUpper());
            handleText(html, close);
            pos = close + 1;
        }

        // Entry k of m_fonts is \fk in the body, and \deff0 makes the first entry the default.
        QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl");
        for (int k = 0; k < m_fonts.size(); ++k)
            rtf += QStringLiteral("{\\f%1\\fnil\\fcharset0 ").arg(k) + rtfText(m_fonts.at(k)) + QLatin1String(";}");
        // The empty first colour entry takes index 0, so entry k of m_colours is \cf(k+1): the
        // seeded black is 1 and the seeded blue 4.
        rtf += QLatin1Char('}') + kCrLf + QLatin1String("{\\colortbl ;");
        for (const QString& colour : m_colours)
            rtf += QStringLiteral("\\red%1\\green%2\\blue%3;")
                       .arg(HTML2RTF::RedFromHex(colour))
                       .arg(HTML2RTF::GreenFromHex(colour))
                       .arg(HTML2RTF::BlueFromHex(colour));
        rtf += QLatin1Char('}') + kCrLf + QLatin1String("\\pard\\plain\\tx0") + m_out + QLatin1Char('}');
        return rtf;
    }

private:
    static int addTo(QStringList& list, const QString& entry)
    {
        // Finding an equal entry first keeps each font and colour once and returns the index
        // already written for it.
        const int at = int(list.indexOf(entry));
        if (at >= 0)
            return at;
        list.append(entry);
        return int(list.size()) - 1;
    }

    void handleTag(const QString& t)
    {
        static const struct
        {
            const char* tag;
            const char* rtf;
        } kExact[] = { { "<B>", "\\b1" }, { "</B>", "\\b0" }, { "<I>", "\\i1" }, { "</I>", "\\i0" }, { "<U>", "\\ul1" },
            { "</U>", "\\ul0" } };
        for (const auto& e : kExact) {
            if (t == QLatin1String(e.tag)) {
                m_out += QLatin1String(e.rtf);
                return;
            }
        }
        // A line break of any spelling ends the line: inside a text run it would be ignored.
        if (t == QLatin1String("<BR>") || t == QLatin1String("<BR/>") || t == QLatin1String("<BR />")
            || t == QLatin1String("</P>")) {
            m_out += kCrLf + QLatin1String("\\par ");
            return;
        }
        // The colour goes back to \cf1, black. The face is restored later by handleText through
        // m_closingFontLast, and the size is kept.
        if (t == QLatin1String("</FONT>")) {
            m_out += QLatin1String("\\cf1");
            m_closingFontLast = true;
            return;
        }
        // The second-character check keeps closing tags out. Font tags still go on to the
        // background and link checks below.
        if (t.contains(QLatin1String("FONT")) && t.size() > 1 && t.at(1) != QLatin1Char('/'))
            fontTag(t);
        backgroundTag(t);
        linkTag(t);
    }

    void fontTag(const QString& t)
    {
        const int face = int(t.indexOf(QLatin1String("FACE=")));
        // Read by handleText, which after a closing FONT restores the first face only when the
        // last opening FONT tag named none.
        m_fontHadFace = face >= 0;
        if (face >= 0) {
            const int from = face + 5;
            // from sits on the opening quote, so the search starts one further on and finds the
            // closing one: FACE="MYFONT" first gives "MYFONT with its leading quote, which is then
            // removed.
            int end = int(t.indexOf(QLatin1Char('"'), from + 1));
            if (end < 0)
                end = int(t.indexOf(QLatin1Char(' '), from));
            if (end < 0)
                end = int(t.indexOf(QLatin1Char('>'), from));
            QString value = end < 0 ? t.mid(from) : t.mid(from, end - from);
            value.remove(QLatin1Char('"'));
            if (!value.isEmpty()) {
                const int at = addTo(m_fonts, value);
                if (m_firstFace.isEmpty())
                    m_firstFace = value;
                m_out += QStringLiteral("\\f%1").arg(at);
            }
        }
        const int size = int(t.indexOf(QLatin1String("SIZE=")));
        if (size >= 0) {
            QString value = valueToSpaceOrEnd(t, size + 5);
            value.remove(QLatin1Char('"'));
            if (!value.isEmpty())
                m_size = HTML2RTF::SizeToHalfPoints(value);
        }
        const int colour = int(t.indexOf(QLatin1String("COLOR=")));
        if (colour >= 0) {
            QString value = valueToSpaceOrEnd(t, colour + 6);
            value.remove(QLatin1Char('"'));
            value.remove(QLatin1Char('#'));
            if (!value.isEmpty())
                m_out += QStringLiteral("\\cf%1").arg(addTo(m_colours, value) + 1);
        }
        m_closingFontLast = false;
    }

    void highlight(QString value)
    {
        value.remove(QLatin1Char('"'));
        value.remove(QLatin1Char(' '));
        value.remove(QLatin1Char('#'));
        value.remove(QLatin1Char(';'));
        if (!value.isEmpty())
            m_out += QStringLiteral("\\highlight%1").arg(addTo(m_colours, value) + 1);
    }

    void backgroundTag(const QString& t)
    {
        // The first of the two names found wins, and the style attribute is then not looked at.
        for (const char* name : { "BACK=", "BGCOLOR=" }) {
            const int at = int(t.indexOf(QLatin1String(name)));
            if (at >= 0) {
                highlight(valueToSpaceOrEnd(t, at + int(qstrlen(name))));
                return;
            }
        }
        const int style = int(t.indexOf(QLatin1String("STYLE=\"")));
        const int background = int(t.indexOf(QLatin1String("BACKGROUND-COLOR:")));
        // BACKGROUND-COLOR: must come after STYLE=". For STYLE="BACKGROUND-COLOR: #FFFF00;" the
        // blanks are skipped, the value up to the next space or ">" is #FFFF00;" and stripping
        // leaves FFFF00, which passes the six-digit check; a colour name does not.
        if (style >= 0 && background > style) {
            int from = background + 17;
            while (from < t.size() && t.at(from) == QLatin1Char(' '))
                ++from;
            QString value = valueToSpaceOrEnd(t, from);
            value.remove(QLatin1Char('"'));
            value.remove(QLatin1Char('#'));
            value.remove(QLatin1Char(';'));
            static const QRegularExpression sixHex(QStringLiteral("^[0-9A-F]{6}$"));
            if (sixHex.match(value).hasMatch())
                highlight(value);
        }
    }

    void linkTag(const QString& t)
    {
        // Only an anchor is a link the reader should see: the style sheet LINK of a flash card
        // names a file, not text.
        if (!t.startsWith(QLatin1String("<A ")))
            return;
        const int href = int(t.indexOf(QLatin1String("HREF=")));
        if (href < 0)
            return;
        // Six characters skip HREF= and the character taken as its opening quote; the target ends
        // at the next quote. HREF="PAGE.HTM" gives page.htm, lowercased because the whole tag was
        // uppercased.
        const int from = href + 6;
        const int end = int(t.indexOf(QLatin1Char('"'), from));
        if (end < 0)
            return;
        const QString target = t.mid(from, end - from).toLower();
        if (target.isEmpty())
            return;
        m_links.append(target);
        m_out += QStringLiteral("\\ul1\\cf%1<").arg(m_colours.indexOf(QStringLiteral("0000ff")) + 1) + rtfText(target)
            + QLatin1String(">\\ul0");
    }

    void handleText(const QString& html, int close)
    {
        // The text runs from this tag's ">" to the next "<", or to the end of the input after the
        // last tag.
        const int next = int(html.indexOf(QLatin1Char('<'), close + 1));
        // The run with its two angle brackets, which keep the spaces inside it from the trim.
        QString run = (next < 0 ? html.mid(close) + QLatin1Char('<') : html.mid(close, next - close + 1)).trimmed();
        // Two characters are just "><" from adjacent tags; such a run writes nothing, not even the
        // font size.
        if (run.size() <= 2)
            return;
        run = run.mid(1, run.size() - 2);
        // After a closing FONT, each run goes back to the first face ever named, or to font 0 if
        // none was, until the next opening FONT tag clears the flag.
        if (m_closingFontLast && !m_fontHadFace)
            m_out += QStringLiteral("\\f%1").arg(m_firstFace.isEmpty() ? 0 : m_fonts.indexOf(m_firstFace));
        // The space ends the \fs control word, so a text starting with a digit is not read as part
        // of the size.
        m_out += QStringLiteral("\\fs%1 ").arg(m_size) + rtfText(run);
    }

    // With two seeded fonts at 0 and 1, the first named face becomes font 2.
    QStringList m_fonts { QStringLiteral("Times New Roman"), QStringLiteral("MS Sans Serif") };
    // Seeded so that \cf1 is black and links find blue at index 3.
    QStringList m_colours { QStringLiteral("000000"), QStringLiteral("ff0000"), QStringLiteral("00ff00"),
        QStringLiteral("0000ff") };
    QStringList m_links;
    QString m_out;
    // In half points, so 24 is 12 points, the same as HTML size 3.
    int m_size = 24;
    QString m_firstFace;
    bool m_fontHadFace = false;
    // True from a closing FONT until the next opening FONT tag.
    bool m_closingFontLast = false;
};

} // namespace

QString HTML2RTF::HTMLToRTF(const QString& html)
{
    // Any std::exception thrown during conversion gives an empty string instead of partial RTF.
    try {
        return Converter().run(html);
    } catch (const std::exception&) {
        return {};
    }
}

int HTML2RTF::SizeToHalfPoints(const QString& size)
{
    // HTML sizes 1 to 7 map to half points by table, so "3" gives 24. A spelling not exactly in
    // the list, such as "+2", falls through and is read as a number: 2, giving 4.
    static const QStringList scale { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7") };
    static const int halfPoints[] = { 15, 20, 24, 27, 36, 48, 72 };
    const int at = int(scale.indexOf(size));
    if (at >= 0)
        return halfPoints[at];
    // Halves round to even, as the rest of the program's whole-number conversions do.
    const double value = std::clamp(leadingNumber(size), -100000.0, 100000.0);
    const double twice = std::nearbyint(value * 2 * 10) / 10;
    return int(std::nearbyint(twice));
}

int HTML2RTF::RedFromHex(const QString& colour)
{
    // The pairs at 0, 2 and 4 give red, green and blue, so "ff8000" is 255, 128 and 0.
    return hexPair(colour, 0);
}

int HTML2RTF::GreenFromHex(const QString& colour)
{
    return hexPair(colour, 2);
}

int HTML2RTF::BlueFromHex(const QString& colour)
{
    return hexPair(colour, 4);
}

} // namespace richcontent
