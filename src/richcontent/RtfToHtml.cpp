/*
 * Converts RTF into the program's HTML. An RtfReader tokenizes the text, and a Conversion then
 * walks the tokens once, keeping a stack of group states that each "{" copies and each "}" drops.
 * Tables, bullet lists and alignment tables are opened only when text arrives, and closed when a
 * later paragraph no longer needs them. Character tags are compared against the current format,
 * and only the tags that differ are reopened. Pictures are collected and may be turned into HTML
 * by the caller's handler, as single characters may be by the character handler. funrtf2HTML wraps
 * all of this for QString input, logs the RTF to a file and alerts on failure.
 */
#include "richcontent/RtfToHtml.h"

#include "core/Alert.h"
#include "core/Globals.h"
#include "platform/ProgramFolder.h"
#include "richcontent/RTFtoHTMLSymbol.h"

#include <QDateTime>
#include <QFile>
#include <cmath>
#include <exception>

namespace richcontent {

namespace {

// HTML 4 names of the Latin-1 characters A1 to FF.
const char* const kLatin1Names[95] = { "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy",
    "ordf", "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot",
    "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde",
    "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH",
    "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml",
    "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil", "egrave",
    "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc",
    "otilde", "ouml", "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml" };

// Valid only for bytes 0xA1 to 0xFF, because the byte indexes the name table from 0xA1; 0xE9 gives
// "&eacute;".
QString latin1Entity(uchar byte)
{
    return QLatin1Char('&') + QLatin1String(kLatin1Names[byte - 0xA1]) + QLatin1Char(';');
}

// The entity of a byte in a font of the ANSI character set; "" when the code page's character
// stands for itself.
QString ansiEntity(uchar byte)
{
    // Bytes from 0xA1 up, except 0xAE, take their Latin-1 name. Every other byte returns empty,
    // and the caller then writes the code page's character.
    if (byte == 0x00)
        return QStringLiteral("&nbsp;");
    if (byte == 0x85)
        return QStringLiteral("...");
    if (byte >= 0xA1 && byte != 0xAE)
        return latin1Entity(byte);
    return QString();
}

// The entity of a byte in a font of the Greek character set, as the program has always read it.
QString greekEntity(uchar byte)
{
    static const char* const upper[15] = { "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta", "Iota",
        "Kappa", "Lambda", "Mu", "Nu", "Xi", "Omicron" };
    static const char* const upperLate[9] = { "Pi", "Rho", "Sigma", "Tau", "Upsilon", "Phi", "Chi", "Psi", "Omega" };
    static const char* const lowerLate[8] = { "rho", "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega" };
    static const uchar latin1Kept[] = { 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa7, 0xa9, 0xab, 0xad, 0xaf, 0xb0, 0xb2, 0xb3,
        0xb4, 0xb9, 0xbb, 0xbc, 0xbd, 0xbe, 0xbf, 0xc0, 0xdc, 0xdd, 0xde, 0xdf, 0xe0, 0xfb, 0xfc, 0xfd, 0xfe, 0xff };
    auto named = [](const char* name) { return QLatin1Char('&') + QLatin1String(name) + QLatin1Char(';'); };
    if (byte == 0x00)
        return QStringLiteral("&nbsp;");
    if (byte == 0x85)
        return QStringLiteral("...");
    // The byte ranges C1–CF, E1–EF, D1–D9, F0 and F2–F9 get Greek letter names; E1–EF are the
    // C1–CF names lower-cased, so 0xC1 gives "&Alpha;" and 0xE1 gives "&alpha;". A byte in
    // `latin1Kept` gets its Latin-1 name, and anything else returns empty.
    if (byte >= 0xc1 && byte <= 0xcf)
        return named(upper[byte - 0xc1]);
    if (byte >= 0xe1 && byte <= 0xef)
        return named(upper[byte - 0xe1]).toLower();
    if (byte >= 0xd1 && byte <= 0xd9)
        return named(upperLate[byte - 0xd1]);
    if (byte == 0xf0)
        return QStringLiteral("&pi;");
    if (byte >= 0xf2 && byte <= 0xf9)
        return named(lowerLate[byte - 0xf2]);
    for (const uchar kept : latin1Kept)
        if (kept == byte)
            return latin1Entity(byte);
    return QString();
}

// Only the three characters that HTML reads as markup in text are escaped.
QString escapeText(QChar c)
{
    if (c == QLatin1Char('<'))
        return QStringLiteral("&lt;");
    if (c == QLatin1Char('>'))
        return QStringLiteral("&gt;");
    if (c == QLatin1Char('&'))
        return QStringLiteral("&amp;");
    return QString(c);
}

enum class Script { None, Super, Sub };
enum class Align { None, Center, Right };
enum class CharacterSet { Ansi, Greek, Symbol };

// What a group carries and gives back at its end: the character and paragraph formatting.
struct State
{
    // -1 until an \fN names a font of the table; an unknown number leaves the previous font in
    // place.
    int font = -1;
    QString colour; // "#RRGGBB"
    QString background; // "#RRGGBB" of a highlight or character shading, "" none
    int size = 0; // 3 to 8, 0 none
    bool bold = false, italic = false, underline = false, strike = false;
    Script script = Script::None;
    CharacterSet characterSet = CharacterSet::Ansi; // of the font
    int unicodeSkip = 1; // \ucN
    bool inTable = false; // \intbl
    bool bulletItem = false; // a paragraph of a bulleted list
    Align align = Align::None;

    bool sameCharacterFormat(const State& o) const
    {
        return font == o.font && colour == o.colour && background == o.background && size == o.size && bold == o.bold
            && italic == o.italic && underline == o.underline && strike == o.strike && script == o.script;
    }
};

// Deeper groups than this share the state of the deepest one kept: no writer nests so deep, and a
// damaged text of braces alone must not cost a state per brace.
constexpr qsizetype kMaxKeptDepth = 256;

// One conversion's walk over the tokens. The state stack follows the groups, and `m_out` is built
// as it goes: structure is opened when text needs it, and everything still open is closed when
// run() ends.
class Conversion
{
public:
    Conversion(const RtfReader& reader, const RtfToHtml::PictureHandler& onPicture,
        const RtfToHtml::CharacterHandler& onCharacter, QList<RtfPicture>& pictures)
        : m_reader(reader)
        , m_tokens(reader.tokens())
        , m_onPicture(onPicture)
        , m_onCharacter(onCharacter)
        , m_pictures(pictures)
    {
        m_states.append(State());
        // Most texts give about as many characters of HTML as they have bytes of RTF.
        m_out.reserve(reader.tokenCount() * 4);
    }

    QString run()
    {
        const qsizetype count = m_reader.tokenCount();
        // groupStart may move `i` forward; it returns the last token it took.
        for (qsizetype i = 0; i < count; ++i) {
            const RtfToken& t = m_tokens[i];
            switch (t.kind) {
            case RtfToken::GroupStart:
                m_skip = 0;
                i = groupStart(i);
                break;
            case RtfToken::GroupEnd:
                m_skip = 0;
                // Ends of groups deeper than kMaxKeptDepth only count down. The outermost state is
                // never popped, so an extra "}" at the top leaves the formatting as it is.
                if (m_deeper > 0)
                    --m_deeper;
                else if (m_states.size() > 1)
                    m_states.removeLast();
                break;
            case RtfToken::Word:
                if (!skipped())
                    word(t);
                break;
            case RtfToken::Symbol:
                if (!skipped())
                    symbol(t.text()[0]);
                break;
            case RtfToken::HexByte:
                if (!skipped())
                    textByte(uchar(t.parameter));
                break;
            case RtfToken::Binary:
                skipped();
                break;
            case RtfToken::Text:
                for (const char c : t.text())
                    if (!skipped())
                        textByte(uchar(c));
                break;
            }
        }
        // Each close routine first closes what lies inside it, so the HTML ends balanced whatever
        // was left open.
        closeTable();
        closeList();
        closeAlign();
        closeInline();
        return m_out;
    }

private:
    struct Element
    {
        enum Kind { Font, Bold, Italic, Underline, Strike, Super, Sub } kind;
        QString attributes; // of a FONT
        bool operator==(const Element& other) const { return kind == other.kind && attributes == other.attributes; }
    };

    State& state() { return m_states.last(); }

    // The group starting at `index`: entered (its state pushed), or passed over whole. Returns the
    // index of the last token taken.
    qsizetype groupStart(qsizetype index)
    {
        const qsizetype end = m_tokens[index].end;
        const QByteArrayView name = m_reader.destination(index);
        const bool ignorable = m_reader.isIgnorable(index);
        // A picture group is handed over whole and never entered, so no state is pushed; returning
        // `end` passes its "}" as well.
        if (name == "pict") {
            picture(index);
            return end;
        }
        if (name == "pn") {
            // The bullet description of an older-style list paragraph.
            for (qsizetype i = index + 1; i < end; ++i)
                if (m_tokens[i].is("pnlvlblt"))
                    state().bulletItem = true;
            return end;
        }
        // `end + 1` is the first token after the list-text group.
        if ((name == "listtext" || name == "pntext") && bulletFollows(end + 1))
            return end; // the bullet a reader without lists shows: a list item gets its own
        // Of the "\*" groups only \shppict is entered, so the picture inside it is found; all
        // other "\*" groups are dropped. An ordinary group is dropped only when its name is in
        // isSkippedDestination.
        if (ignorable ? name != "shppict" : isSkippedDestination(name))
            return end;
        // Past kMaxKeptDepth the group shares the current state, so formatting set inside it is
        // not undone at its end.
        if (m_states.size() < kMaxKeptDepth)
            m_states.append(state());
        else
            ++m_deeper;
        // For a "\*" group the "*" token is stepped over so it is not read as a symbol; either
        // way, the loop's increment lands on the destination word.
        return ignorable ? index + 1 : index;
    }

    static bool isSkippedDestination(QByteArrayView name)
    {
        static const char* const names[] = { "fonttbl", "colortbl", "stylesheet", "info", "listtable",
            "listoverridetable", "revtbl", "rsidtbl", "filetbl", "pgdsctbl", "header", "headerl", "headerr", "headerf",
            "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor", "pntxta",
            "pntxtb", "nonshppict", "xe", "tc", "txe", "template", "fldinst", "datafield", "objdata", "objclass",
            "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "generator", "userprops",
            "docvar", "bkmkstart", "bkmkend", "falt", "panose", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "pgdsc" };
        for (const char* n : names)
            if (name == QByteArrayView(n))
                return true;
        return false;
    }

    // Whether the paragraph a list text stands in is a bullet item: the list words may follow the
    // text, or come from the paragraph before when no \pard stands between.
    bool bulletFollows(qsizetype from)
    {
        // The scan starts from the current paragraph's state and stops at the first text, \par,
        // \cell, \row or next list-text group. It returns the bullet state reached by then: \pard
        // clears it, \lsN sets it from the list tables, and a "{\pn...\pnlvlblt}" group or a bare
        // \pnlvlblt sets it.
        bool bullet = state().bulletItem;
        for (qsizetype i = from; i < m_reader.tokenCount(); ++i) {
            const RtfToken& t = m_tokens[i];
            if (t.kind == RtfToken::Text || t.is("par") || t.is("cell") || t.is("row"))
                return bullet;
            if (t.kind == RtfToken::GroupStart) {
                const QByteArrayView name = m_reader.destination(i);
                if (name == "listtext" || name == "pntext")
                    return bullet;
                if (name == "pn") {
                    bullet = false;
                    for (qsizetype j = i + 1; j < t.end; ++j)
                        if (m_tokens[j].is("pnlvlblt"))
                            bullet = true;
                    i = t.end;
                }
            } else if (t.is("pard")) {
                bullet = false;
            } else if (t.is("ls")) {
                bullet = m_reader.isBulletList(t.parameter);
            } else if (t.is("pnlvlblt")) {
                bullet = true;
            }
        }
        return bullet;
    }

    // Takes one unit of the substitute of a \uN; true when it is to be dropped.
    bool skipped()
    {
        if (m_skip <= 0)
            return false;
        --m_skip;
        return true;
    }

    void picture(qsizetype index)
    {
        // Every picture is recorded, even with no handler or when the handler gives no HTML. Only
        // returned HTML is written, after the structure and tags have been brought up to date.
        m_pictures.append(m_reader.picture(index));
        if (!m_onPicture)
            return;
        const QString html = m_onPicture(m_pictures.last());
        if (html.isEmpty())
            return;
        beforeText();
        m_out += html;
    }

    void word(const RtfToken& t)
    {
        const QByteArrayView w = t.text();
        // A word with no parameter, or with a nonzero one, turns its property on: "\b" and "\b1"
        // set bold, and "\b0" clears it.
        const bool on = !t.hasParameter || t.parameter != 0;
        State& s = state();
        if (w == "par") {
            paragraphEnd();
        } else if (w == "line") {
            structure();
            m_out += QStringLiteral("<br>");
        } else if (w == "b") {
            s.bold = on;
        } else if (w == "i") {
            s.italic = on;
        } else if (w == "ul") {
            s.underline = on;
        } else if (w == "ulnone") {
            s.underline = false;
        } else if (w == "strike" || w == "striked") {
            s.strike = on;
        } else if (w == "super") {
            s.script = Script::Super;
        } else if (w == "sub") {
            s.script = Script::Sub;
        } else if (w == "nosupersub") {
            s.script = Script::None;
        } else if (w == "up") {
            s.script = on ? Script::Super : Script::None;
        } else if (w == "dn") {
            // Lowered text: what word processors write for a subscript set by position.
            s.script = on ? Script::Sub : Script::None;
        } else if (w == "f") {
            // An \fN missing from the font table changes nothing, so the run keeps its font and
            // character set.
            const auto font = m_reader.fonts().constFind(t.parameter);
            if (font != m_reader.fonts().cend()) {
                s.font = t.parameter;
                s.characterSet = characterSetOf(*font);
            }
        } else if (w == "fs") {
            // \fs without a parameter gives the ordinary size, which writes no SIZE.
            s.size = htmlSize(t.hasParameter ? t.parameter : -1);
        } else if (w == "cf") {
            // An \cf beyond the table is ignored; \cf0, the automatic entry, clears the colour.
            if (t.parameter >= 0 && t.parameter < m_reader.colours().size())
                s.colour = colourOf(t.parameter);
        } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
            // The colour behind the text: entry 0, the automatic colour, is none.
            s.background = t.parameter > 0 ? colourOf(t.parameter) : QString();
        } else if (w == "s") {
            // A paragraph style gives its size; a size written after it in the paragraph wins.
            const int halfPoints = m_reader.styleFontSize(t.parameter);
            if (halfPoints >= 0)
                s.size = htmlSize(halfPoints);
        } else if (w == "plain") {
            s.font = -1;
            s.characterSet = CharacterSet::Ansi;
            s.colour.clear();
            s.background.clear();
            s.size = 0;
            s.bold = s.italic = s.underline = s.strike = false;
            s.script = Script::None;
        } else if (w == "pard") {
            s.inTable = false;
            s.bulletItem = false;
            s.align = Align::None;
        } else if (w == "intbl") {
            s.inTable = true;
        } else if (w == "trowd") {
            m_rowDefined = true;
        } else if (w == "cell") {
            // The cell is opened before it is closed, so an empty cell still writes "<td></td>".
            openCell();
            closeCell();
        } else if (w == "row") {
            // \row closes the cell and the row and ends the row definition; the table stays open
            // for the next row.
            closeCell();
            if (m_rowOpen)
                m_out += QStringLiteral("</tr>");
            m_rowOpen = false;
            m_rowDefined = false;
        } else if (w == "pnlvlblt") {
            s.bulletItem = true;
        } else if (w == "ls") {
            s.bulletItem = m_reader.isBulletList(t.parameter);
        } else if (w == "qc") {
            s.align = Align::Center;
        } else if (w == "qr") {
            s.align = Align::Right;
        } else if (w == "ql" || w == "qj") {
            s.align = Align::None;
        } else if (w == "tab") {
            // A tab becomes three non-breaking spaces.
            writeText(QStringLiteral("&nbsp;&nbsp;&nbsp;"));
        } else if (w == "bullet") {
            writeText(QStringLiteral("\u2022"));
        } else if (w == "emdash") {
            writeText(QStringLiteral("\u2014"));
        } else if (w == "endash") {
            writeText(QStringLiteral("-"));
        } else if (w == "lquote") {
            writeText(QStringLiteral("\u2018"));
        } else if (w == "rquote") {
            writeText(QStringLiteral("\u2019"));
        } else if (w == "ldblquote") {
            writeText(QStringLiteral("\u201C"));
        } else if (w == "rdblquote") {
            writeText(QStringLiteral("\u201D"));
        } else if (w == "u") {
            unicode(t.parameter);
            m_skip = s.unicodeSkip;
        } else if (w == "uc") {
            // A negative count reads as 0.
            s.unicodeSkip = qMax(0, t.parameter);
        }
    }

    // Half-points to the HTML sizes: 10 to 12 points is the ordinary size and gets none.
    static int htmlSize(int halfPoints)
    {
        // The size is floor(half-points / 5) - 2. \fs24 (12 pt) and \fs20 give 2, which means no
        // size; \fs36 gives 5; \fs18 gives 1, raised to 3; \fs60 gives 10, lowered to 8. Without a
        // parameter (-1) the size is 2, so none.
        const int size = halfPoints >= 0 ? int(std::floor(halfPoints / 5.0)) - 2 : 2;
        return size == 2 ? 0 : qBound(3, size, 8);
    }

    // "#RRGGBB" of a colour table entry; "" for the automatic entry and entries beyond the table.
    QString colourOf(int entry) const
    {
        if (entry < 0 || entry >= m_reader.colours().size())
            return QString();
        const QString& rgb = m_reader.colours().at(entry);
        return rgb.isEmpty() ? QString() : QLatin1Char('#') + rgb;
    }

    void symbol(char c)
    {
        if (c == '~')
            writeText(QStringLiteral("&nbsp;"));
        else if (c == '_')
            writeText(QStringLiteral("-"));
        else if (c == '{' || c == '}' || c == '\\')
            textByte(uchar(c));
    }

    static CharacterSet characterSetOf(const RtfFont& font)
    {
        if (font.charset == 2 || font.name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
            return CharacterSet::Symbol;
        if (font.charset == 161)
            return CharacterSet::Greek;
        return CharacterSet::Ansi;
    }

    // A character of the text or a \'hh escape, read in the character set of the run's font.
    void textByte(uchar byte)
    {
        // Control bytes other than 0 write nothing. Every space and the zero byte become a
        // non-breaking space, so runs of spaces keep their width.
        if (byte < 0x20 && byte != 0)
            return;
        if (byte == ' ' || byte == 0) {
            writeText(QStringLiteral("&nbsp;"));
            return;
        }
        // The character handler sees the raw byte first; when it writes HTML, the font's own
        // reading is not used.
        if (handled(byte, false))
            return;
        switch (state().characterSet) {
        case CharacterSet::Symbol: {
            // Symbol-font bytes go through the code page and then the symbol table. A
            // one-character result is escaped, and a longer one is taken as HTML.
            const QString symbol = RTFtoHTMLSymbol::symbolCharacter(RtfReader::ansiCharacter(byte));
            writeText(symbol.size() == 1 ? escapeText(symbol.at(0)) : symbol);
            return;
        }
        case CharacterSet::Greek:
            if (byte >= 0x80) {
                const QString entity = greekEntity(byte);
                writeText(entity.isEmpty() ? QString(RtfReader::ansiCharacter(byte)) : entity);
                return;
            }
            break;
        case CharacterSet::Ansi:
            if (byte >= 0x80) {
                const QString entity = ansiEntity(byte);
                writeText(entity.isEmpty() ? QString(RtfReader::ansiCharacter(byte)) : entity);
                return;
            }
            break;
        }
        // Bytes below 0x80 in ANSI and Greek fonts are ASCII; only the markup characters need
        // escaping.
        if (byte == '<' || byte == '>' || byte == '&') {
            writeText(escapeText(QChar(byte)));
            return;
        }
        beforeText();
        m_out += QLatin1Char(char(byte));
    }

    void unicode(int value)
    {
        const int code = value < 0 ? value + 65536 : value;
        if (code <= 0 || code > 0xFFFF)
            return;
        if (QChar::isHighSurrogate(char16_t(code))) {
            m_highSurrogate = char16_t(code);
            return;
        }
        uint point = uint(code);
        if (QChar::isLowSurrogate(char16_t(code))) {
            if (!m_highSurrogate)
                return;
            point = QChar::surrogateToUcs4(m_highSurrogate, char16_t(code));
        }
        m_highSurrogate = 0;
        // Symbol fonts keep their characters in the private area at U+F020 to U+F0FF.
        if (point >= 0xF020 && point <= 0xF0FF && state().characterSet == CharacterSet::Symbol) {
            // So U+F0B7 is read as byte 0xB7 of the symbol font.
            textByte(uchar(point - 0xF000));
            return;
        }
        // Everything else is written as a decimal character reference, for example "&#8364;".
        if (handled(point, true))
            return;
        writeText(QStringLiteral("&#%1;").arg(point));
    }

    // Hands the character to the caller's handler; true when it wrote the character's HTML, which
    // stands outside the run's character tags.
    bool handled(uint code, bool unicodeEscape)
    {
        if (!m_onCharacter)
            return false;
        const State& s = state();
        RtfToHtml::Character c;
        c.code = code;
        c.unicodeEscape = unicodeEscape;
        // With no font set, the font fields keep the Character defaults.
        if (s.font >= 0) {
            const RtfFont font = m_reader.fonts().value(s.font);
            c.font = font.name;
            c.charset = font.charset;
        }
        const std::optional<QString> html = m_onCharacter(c);
        if (!html)
            return false;
        // The handler's HTML comes after the structure, with the character tags closed;
        // closeInline marks the format stale, so the next text reopens them.
        structure();
        closeInline();
        m_out += *html;
        return true;
    }

    void writeText(const QString& html)
    {
        beforeText();
        m_out += html;
    }

    void paragraphEnd()
    {
        structure();
        // A bullet paragraph ends its list item instead of writing a line break; the list itself
        // stays open for the next item.
        if (state().bulletItem) {
            closeAlign();
            closeInline();
            m_out += QStringLiteral("</LI>");
            m_itemOpen = false;
            return;
        }
        m_out += QStringLiteral("<br>");
    }

    void beforeText()
    {
        structure();
        applyFormat();
    }

    // Opens or closes the table, list and alignment the text's paragraph stands in.
    void structure()
    {
        const State& s = state();
        // A defined row keeps text in cells even after \pard. Text that has neither closes any
        // open table.
        if (s.inTable || m_rowDefined)
            openCell();
        else
            closeTable();
        if (s.bulletItem)
            openItem();
        else
            closeList();
        // Alignment is written as a one-cell, full-width table aligned by its row. A change closes
        // the old table before opening the new one, and left or justified text gets none.
        if (s.align != m_alignOpen) {
            closeAlign();
            if (s.align != Align::None) {
                closeInline();
                m_out += QStringLiteral(
                    "<TABLE ALIGN=\"left\" CELLSPACING=0 CELLPADDING=0 WIDTH=\"100%\"><TR ALIGN=\"%1\"><TD>")
                             .arg(s.align == Align::Center ? QLatin1String("center") : QLatin1String("right"));
                m_alignOpen = s.align;
            }
        }
    }

    void openCell()
    {
        // Each level opens only what is missing. The table first closes the list, alignment and
        // tags, so it is never nested inside them.
        if (!m_tableOpen) {
            closeList();
            closeAlign();
            closeInline();
            m_out += QStringLiteral("<table border=\"1\">");
            m_tableOpen = true;
        }
        if (!m_rowOpen) {
            closeInline();
            m_out += QStringLiteral("<tr>");
            m_rowOpen = true;
        }
        if (!m_cellOpen) {
            closeInline();
            m_out += QStringLiteral("<td>");
            m_cellOpen = true;
        }
    }

    void closeCell()
    {
        if (!m_cellOpen)
            return;
        closeList();
        closeAlign();
        closeInline();
        m_out += QStringLiteral("</td>");
        m_cellOpen = false;
    }

    void closeTable()
    {
        if (!m_tableOpen)
            return;
        closeCell();
        if (m_rowOpen)
            m_out += QStringLiteral("</tr>");
        m_out += QStringLiteral("</Table>");
        m_tableOpen = m_rowOpen = m_rowDefined = false;
    }

    void openItem()
    {
        // The list and the item each close the alignment and tags first, so they are never nested
        // in an alignment table.
        if (!m_listOpen) {
            closeAlign();
            closeInline();
            m_out += QStringLiteral("<UL>");
            m_listOpen = true;
        }
        if (!m_itemOpen) {
            closeAlign();
            closeInline();
            m_out += QStringLiteral("<LI>");
            m_itemOpen = true;
        }
    }

    void closeList()
    {
        if (!m_listOpen)
            return;
        closeAlign();
        closeInline();
        if (m_itemOpen)
            m_out += QStringLiteral("</LI>");
        m_out += QStringLiteral("</UL>");
        m_listOpen = m_itemOpen = false;
    }

    void closeAlign()
    {
        if (m_alignOpen == Align::None)
            return;
        closeInline();
        m_out += QStringLiteral("</TD></TR></TABLE>");
        m_alignOpen = Align::None;
    }

    void closeInline()
    {
        while (!m_open.isEmpty()) {
            m_out += closer(m_open.last());
            m_open.removeLast();
        }
        // Once the tags are closed the cached format no longer matches the output, so the next
        // text reopens its tags.
        m_formatValid = false;
    }

    QString fontAttributes(const State& s) const
    {
        const QString face = s.font >= 0 ? m_reader.fonts().value(s.font).name : QString();
        // Returns empty when the run has no face, colour or background. Otherwise the face is
        // HTML-escaped, and the size is added when set.
        if (face.isEmpty() && s.colour.isEmpty() && s.background.isEmpty())
            return QString();
        QString attributes;
        if (!face.isEmpty())
            attributes += QStringLiteral(" FACE=\"%1\"").arg(face.toHtmlEscaped());
        if (!s.colour.isEmpty())
            attributes += QStringLiteral(" COLOR=\"%1\"").arg(s.colour);
        if (!s.background.isEmpty())
            attributes += QStringLiteral(" style=\"BACKGROUND-COLOR:%1\"").arg(s.background);
        if (s.size)
            attributes += QStringLiteral(" SIZE = \"%1\"").arg(s.size);
        return attributes;
    }

    // Brings the open character tags to the run's format, closing no more than differs.
    void applyFormat()
    {
        const State& s = state();
        // The cached format is trusted only while m_formatValid, and only while the character
        // fields have not changed.
        if (m_formatValid && s.sameCharacterFormat(m_format))
            return;
        QList<Element> wanted;
        const QString attributes = fontAttributes(s);
        if (!attributes.isEmpty())
            wanted.append(Element { Element::Font, attributes });
        if (s.bold)
            wanted.append(Element { Element::Bold, {} });
        if (s.italic)
            wanted.append(Element { Element::Italic, {} });
        if (s.underline)
            wanted.append(Element { Element::Underline, {} });
        if (s.strike)
            wanted.append(Element { Element::Strike, {} });
        if (s.script != Script::None)
            wanted.append(Element { s.script == Script::Super ? Element::Super : Element::Sub, {} });
        qsizetype same = 0;
        while (same < m_open.size() && same < wanted.size() && m_open[same] == wanted[same])
            ++same;
        while (m_open.size() > same) {
            m_out += closer(m_open.last());
            m_open.removeLast();
        }
        for (qsizetype i = same; i < wanted.size(); ++i) {
            m_out += opener(wanted[i]);
            m_open.append(wanted[i]);
        }
        m_format = s;
        m_formatValid = true;
    }

    static QString opener(const Element& e)
    {
        switch (e.kind) {
        case Element::Font:
            return QStringLiteral("<FONT") + e.attributes + QLatin1Char('>');
        case Element::Bold:
            return QStringLiteral("<B>");
        case Element::Italic:
            return QStringLiteral("<I>");
        case Element::Underline:
            return QStringLiteral("<U>");
        case Element::Strike:
            return QStringLiteral("<STRIKE>");
        case Element::Super:
            return QStringLiteral("<sup>");
        case Element::Sub:
            return QStringLiteral("<sub>");
        }
        return QString();
    }

    static QString closer(const Element& e)
    {
        switch (e.kind) {
        case Element::Font:
            return QStringLiteral("</FONT>");
        case Element::Bold:
            return QStringLiteral("</B>");
        case Element::Italic:
            return QStringLiteral("</I>");
        case Element::Underline:
            return QStringLiteral("</U>");
        case Element::Strike:
            return QStringLiteral("</STRIKE>");
        case Element::Super:
            return QStringLiteral("</sup>");
        case Element::Sub:
            return QStringLiteral("</sub>");
        }
        return QString();
    }

    const RtfReader& m_reader;
    const std::vector<RtfToken>& m_tokens;
    const RtfToHtml::PictureHandler& m_onPicture;
    const RtfToHtml::CharacterHandler& m_onCharacter;
    QList<RtfPicture>& m_pictures;

    QList<State> m_states;
    // Groups entered beyond kMaxKeptDepth. Their ends count this down before any state is popped.
    qsizetype m_deeper = 0;
    int m_skip = 0;
    // A high surrogate waiting for its low half; 0 when none is waiting.
    char16_t m_highSurrogate = 0;

    QString m_out;
    QList<Element> m_open;
    // The state the open tags were written for; it is compared only while m_formatValid is set.
    State m_format;
    bool m_formatValid = false;

    // `m_rowDefined` is set by \trowd and holds until \row or until the table closes.
    bool m_tableOpen = false, m_rowOpen = false, m_cellOpen = false, m_rowDefined = false;
    bool m_listOpen = false, m_itemOpen = false;
    Align m_alignOpen = Align::None;
};

} // namespace

RtfToHtml::RtfToHtml(PictureHandler onPicture, CharacterHandler onCharacter)
    : m_onPicture(std::move(onPicture))
    , m_onCharacter(std::move(onCharacter))
{
}

QString RtfToHtml::convert(QByteArrayView rtf)
{
    // The previous conversion's pictures are cleared even when this text turns out not to be RTF.
    m_pictures.clear();
    const RtfReader reader(rtf);
    m_isRtf = reader.isRtf();
    // For a text that is not RTF the HTML is empty, and isRtf() tells this case from RTF that
    // gives empty HTML.
    if (!m_isRtf)
        return QString();
    // The Conversion appends to `m_pictures` through its reference, so after this call
    // `m_pictures` holds this conversion's pictures.
    return Conversion(reader, m_onPicture, m_onCharacter, m_pictures).run();
}

} // namespace richcontent

namespace rtfToHTML_new {

namespace {

// The RTF as the bytes it was read from; a character beyond one byte (a text that went through a
// Unicode clipboard) is written back as its escape.
QByteArray rtfBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() <= 0xFF)
            bytes += char(c.unicode());
        else
            bytes += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
    }
    return bytes;
}

void reportFailure(const QString& description, int number)
{
    // The alert shows the description, then the number, then the function's name.
    modMainModule::ShowAlert(QString(), number, description + QString::number(number) + QStringLiteral("funrtf2HTML"),
        0, modMainModule::AppTitle);
}

} // namespace

QByteArray conversionLog(const QByteArray& rtf, const QDateTime& when)
{
    // The log is a header line with the time, a line of 30 dashes, the RTF as it was converted,
    // and a closing line end.
    QByteArray log = "Import Data Log.\r\nFollowing questions RTF As Follows. ";
    log += when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    log += "\r\n" + QByteArray(30, '-') + "\r\n";
    log += rtf;
    log += "\r\n";
    return log;
}

void logConversion(const QByteArray& rtf)
{
    // A log that cannot be written does not stop the conversion: nothing reads it back.
    QFile log(platform::programPath(QStringLiteral("RTFFile.txt")));
    // Truncating keeps only the last conversion's RTF in the file.
    if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        log.write(conversionLog(rtf, QDateTime::currentDateTime()));
}

QString funrtf2HTML(const QString& text)
{
    // Cleared first, so a failed or non-RTF conversion leaves it empty.
    LastConvertedHTML.clear();
    try {
        const QByteArray rtf = rtfBytes(text);
        logConversion(rtf);

        richcontent::RtfToHtml converter;
        const QString html = converter.convert(rtf);
        // Text made only of white space returns empty without an alert.
        if (!converter.isRtf()) {
            if (!text.trimmed().isEmpty())
                reportFailure(QStringLiteral("The text is not in Rich Text Format."), 5);
            return QString();
        }
        LastConvertedHTML = html;
        return html;
    } catch (const std::exception& error) {
        reportFailure(QString::fromLocal8Bit(error.what()), 7);
        return QString();
    }
}

} // namespace rtfToHTML_new
