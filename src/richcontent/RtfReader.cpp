/*
 * Tokenizes the RTF once in the constructor, then reads the font, colour, list, list-override and
 * style tables out of that token stream, so later queries only look things up or walk one group
 * again. Every GroupStart token records the index of its matching "}" in `end`. The table readers,
 * destination() and picture() use that index to jump over whole groups without counting braces
 * again. A text that is not RTF is still tokenized; isRtf() only reports whether it opened with
 * "{\rtf".
 */
#include "richcontent/RtfReader.h"

#include <limits>

namespace richcontent {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns -1 for any character that is not a hex digit; the escape reader and the picture data
// both test for that value.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Bytes 0x80 to 0x9F are looked up in the table at `byte - 0x80`. Every other byte is the
// character with the same code, so 0x41 gives 'A' and 0xE9 gives U+00E9.
QChar RtfReader::ansiCharacter(uchar byte)
{
    static const char16_t high[32] = { 0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178 };
    return byte >= 0x80 && byte < 0xA0 ? QChar(high[byte - 0x80]) : QChar(byte);
}

RtfReader::RtfReader(QByteArrayView rtf)
{
    qsizetype start = 0;
    // Leading spaces, tabs and line ends are skipped only for the "{\rtf" test. The tokens are
    // still read from the whole text, and a text that fails the test is tokenized all the same.
    while (start < rtf.size() && (rtf[start] == ' ' || rtf[start] == '\t' || rtf[start] == '\r' || rtf[start] == '\n'))
        ++start;
    m_isRtf = rtf.sliced(start).startsWith("{\\rtf");
    tokenize(rtf);
    // The tables are read only after tokenizing has set every group's `end`, because each table
    // reader jumps over nested groups by it.
    readTables();
}

// Digits are summed in 64 bits, and the clamp is returned as soon as the value passes INT_MAX, so
// even a long run of digits cannot overflow. "99999999999" gives INT_MAX, or INT_MIN when
// `negative`. A value in range is negated at the end: "12" with `negative` gives -12.
int RtfReader::clampedNumber(QByteArrayView digits, bool negative)
{
    qint64 value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max())
            return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return int(negative ? -value : value);
}

void RtfReader::tokenize(QByteArrayView rtf)
{
    // Token positions and lengths are ints.
    const qsizetype n = qMin(rtf.size(), qsizetype(1) << 30);
    // Ordinary RTF holds a token in every four to ten bytes: one allocation for most texts.
    m_tokens.reserve(std::size_t(n / 4 + 16));
    // Indices of the GroupStart tokens still open, innermost last; each "}" closes the last one.
    QList<qsizetype> open;
    qsizetype pos = 0;
    while (pos < n) {
        const char c = rtf[pos];
        if (c == '{') {
            open.append(tokenCount());
            RtfToken token;
            token.kind = RtfToken::GroupStart;
            m_tokens.push_back(token);
            ++pos;
        } else if (c == '}') {
            ++pos;
            // A "}" with no open group gives no token, so every GroupEnd token has a matching
            // GroupStart.
            if (open.isEmpty())
                continue;
            // The group's `end` is set to the index the GroupEnd token is about to take, which is
            // why it is set before the push.
            m_tokens[std::size_t(open.takeLast())].end = int(tokenCount());
            RtfToken token;
            token.kind = RtfToken::GroupEnd;
            m_tokens.push_back(token);
        } else if (c == '\r' || c == '\n') {
            // A bare line end carries nothing in RTF and gives no token.
            ++pos;
        } else if (c == '\\') {
            ++pos;
            // A backslash as the very last byte ends the reading without a token.
            if (pos >= n)
                break;
            const char next = rtf[pos];
            RtfToken token;
            if (isLetter(next)) {
                const qsizetype wordStart = pos;
                while (pos < n && isLetter(rtf[pos]))
                    ++pos;
                token.kind = RtfToken::Word;
                token.data = rtf.data() + wordStart;
                token.length = int(pos - wordStart);
                bool negative = false;
                // A "-" counts as the sign only when a digit follows it; otherwise the "-" is left
                // to start the next text token.
                if (pos + 1 < n && rtf[pos] == '-' && isDigit(rtf[pos + 1])) {
                    negative = true;
                    ++pos;
                }
                const qsizetype digitStart = pos;
                while (pos < n && isDigit(rtf[pos]))
                    ++pos;
                if (pos > digitStart) {
                    token.hasParameter = true;
                    token.parameter = clampedNumber(rtf.sliced(digitStart, pos - digitStart), negative);
                }
                // One space after a control word is its delimiter and is consumed; a second space
                // stays in the text.
                if (pos < n && rtf[pos] == ' ')
                    ++pos;
                // \binN turns the word into a Binary token over the next N bytes, clamped to what
                // remains, so a negative N gives none. Those bytes are passed over without
                // reading, so braces or backslashes inside them do not act as RTF. "\bin" without
                // digits stays a Word.
                if (token.text() == "bin" && token.hasParameter) {
                    const qsizetype length = qBound(qsizetype(0), qsizetype(token.parameter), n - pos);
                    token.kind = RtfToken::Binary;
                    token.data = rtf.data() + pos;
                    token.length = int(length);
                    pos += length;
                }
            } else if (next == '\'') {
                ++pos;
                // Both characters must be hex digits. Otherwise the "\'" is dropped and whatever
                // follows is read as text on the next pass.
                if (pos + 1 < n && hexValue(rtf[pos]) >= 0 && hexValue(rtf[pos + 1]) >= 0) {
                    token.kind = RtfToken::HexByte;
                    token.parameter = hexValue(rtf[pos]) * 16 + hexValue(rtf[pos + 1]);
                    token.data = rtf.data() + pos;
                    token.length = 2;
                    pos += 2;
                } else {
                    continue;
                }
            } else if (next == '\r' || next == '\n') {
                // An escaped line end is a paragraph mark.
                token.kind = RtfToken::Word;
                // The data points at a static string rather than into the RTF, and text() still
                // reads "par" as it would for a real \par.
                static const char par[] = "par";
                token.data = par;
                token.length = 3;
                ++pos;
            } else {
                // Any other character after "\" is a one-character control symbol, such as "*",
                // "~" or "{".
                token.kind = RtfToken::Symbol;
                token.data = rtf.data() + pos;
                token.length = 1;
                ++pos;
            }
            m_tokens.push_back(token);
        } else {
            // A text run goes up to the next brace, backslash or line end; spaces and tabs stay in
            // it.
            const qsizetype textStart = pos;
            while (pos < n) {
                const char t = rtf[pos];
                if (t == '{' || t == '}' || t == '\\' || t == '\r' || t == '\n')
                    break;
                ++pos;
            }
            RtfToken token;
            token.kind = RtfToken::Text;
            token.data = rtf.data() + textStart;
            token.length = int(pos - textStart);
            m_tokens.push_back(token);
        }
    }
    // Groups the text never closed end with it.
    for (const qsizetype index : open)
        m_tokens[std::size_t(index)].end = int(tokenCount());
}

QByteArrayView RtfReader::destination(qsizetype index) const
{
    // A "\*" right after the brace is stepped over, so "{\*\shppict" gives "shppict". A group that
    // begins with text, with another symbol or with a group gives an empty view.
    qsizetype i = index + 1;
    if (i < tokenCount() && m_tokens[i].kind == RtfToken::Symbol && m_tokens[i].text() == "*")
        ++i;
    if (i < tokenCount() && m_tokens[i].kind == RtfToken::Word)
        return m_tokens[i].text();
    return {};
}

bool RtfReader::isIgnorable(qsizetype index) const
{
    const qsizetype i = index + 1;
    return i < tokenCount() && m_tokens[i].kind == RtfToken::Symbol && m_tokens[i].text() == "*";
}

void RtfReader::readTables()
{
    // The tables stand in the header, before the first text; a damaged text may hold them anywhere,
    // and the first of each kind counts.
    bool fonts = false, colours = false, lists = false, overrides = false, styles = false;
    // Table groups are found at any depth. Once one is read, `i` jumps to its end, so the font
    // groups inside "{\fonttbl{\f0 Arial;}}" are never taken for tables themselves.
    for (qsizetype i = 0; i < tokenCount(); ++i) {
        if (m_tokens[i].kind != RtfToken::GroupStart)
            continue;
        const QByteArrayView word = destination(i);
        if (word == "fonttbl" && !fonts) {
            fonts = true;
            readFontTable(i);
        } else if (word == "colortbl" && !colours) {
            colours = true;
            readColourTable(i);
        } else if (word == "listtable" && !lists) {
            lists = true;
            readListTables(i, false);
        } else if (word == "listoverridetable" && !overrides) {
            overrides = true;
            readListTables(i, true);
        } else if (word == "stylesheet" && !styles) {
            styles = true;
            readStyleSheet(i);
        } else {
            continue;
        }
        i = m_tokens[i].end;
    }
}

void RtfReader::readFontTable(qsizetype index)
{
    int number = -1;
    RtfFont font;
    QString name;
    // Stores the entry being built under its font number unless that number is already in the map,
    // so the first entry of a duplicated number wins. It then starts a fresh entry; with no number
    // seen it only resets.
    auto commit = [&] {
        if (number >= 0 && !m_fonts.contains(number)) {
            font.name = name.trimmed();
            // Kept from the program's first converter: the narrow face reads as the ordinary serif one.
            if (font.name == QLatin1String("Arial Narrow"))
                font.name = QStringLiteral("Times New Roman");
            m_fonts.insert(number, font);
        }
        number = -1;
        font = RtfFont();
        name.clear();
    };
    const qsizetype end = m_tokens[index].end;
    // Each font usually sits in its own nested group, and that group is walked into; only "\*"
    // groups are jumped over.
    for (qsizetype i = index + 1; i < end; ++i) {
        const RtfToken& t = m_tokens[i];
        if (t.kind == RtfToken::GroupStart) {
            // Panose numbers, alternative names and the like.
            if (isIgnorable(i))
                i = t.end;
        } else if (t.kind == RtfToken::Word) {
            // A second \fN before the ";" of the first entry closes the first one, so an entry
            // lacking its semicolon is still kept.
            if (t.text() == "f" && t.hasParameter) {
                if (number >= 0)
                    commit();
                number = t.parameter;
            } else if (t.text() == "fcharset") {
                // Without a parameter this stores 0.
                font.charset = t.parameter;
            }
        } else if (t.kind == RtfToken::HexByte) {
            name += ansiCharacter(uchar(t.parameter));
        } else if (t.kind == RtfToken::Text) {
            // Every ";" ends an entry. All other characters, spaces included, build the name,
            // which is trimmed on commit, so "{\f1\froman Times New Roman;}" gives font 1 named
            // "Times New Roman".
            for (const char c : t.text()) {
                if (c == ';')
                    commit();
                else
                    name += ansiCharacter(uchar(c));
            }
        }
    }
    // The last entry is kept even when its closing semicolon is missing.
    commit();
}

void RtfReader::readColourTable(qsizetype index)
{
    // `any` tells an entry with colour words from one without. "\colortbl;" gives a single empty
    // entry, the automatic colour.
    int rgb[3] = { 0, 0, 0 };
    bool any = false;
    const qsizetype end = m_tokens[index].end;
    for (qsizetype i = index + 1; i < end; ++i) {
        const RtfToken& t = m_tokens[i];
        if (t.kind == RtfToken::Word) {
            // Values are clamped to 0 to 255; a missing parameter reads as 0, and words other than
            // these three are ignored.
            const int value = qBound(0, t.parameter, 255);
            if (t.text() == "red")
                rgb[0] = value, any = true;
            else if (t.text() == "green")
                rgb[1] = value, any = true;
            else if (t.text() == "blue")
                rgb[2] = value, any = true;
        } else if (t.kind == RtfToken::Text) {
            for (const char c : t.text()) {
                if (c != ';')
                    continue;
                // Each ";" appends one entry in order, so the list index is the \cfN number;
                // "\red255\green128\blue0;" gives "FF8000". The components then reset, so a word
                // missing from the next entry counts as 0.
                m_colours.append(any ? QStringLiteral("%1%2%3")
                                           .arg(rgb[0], 2, 16, QLatin1Char('0'))
                                           .arg(rgb[1], 2, 16, QLatin1Char('0'))
                                           .arg(rgb[2], 2, 16, QLatin1Char('0'))
                                           .toUpper()
                                     : QString());
                rgb[0] = rgb[1] = rgb[2] = 0;
                any = false;
            }
        }
    }
}

void RtfReader::readListTables(qsizetype index, bool overrides)
{
    const qsizetype end = m_tokens[index].end;
    for (qsizetype i = index + 1; i < end; ++i) {
        if (m_tokens[i].kind != RtfToken::GroupStart)
            continue;
        const QByteArrayView word = destination(i);
        // Only "list" groups, or "listoverride" groups when `overrides` is set, are read; any
        // other group is passed over whole.
        if (word != (overrides ? "listoverride" : "list")) {
            i = m_tokens[i].end;
            continue;
        }
        int listId = -1, override = -1, firstFormat = -1;
        const qsizetype listEnd = m_tokens[i].end;
        // Nested level groups are walked into, so the first \levelnfc or \levelnfcn met is the
        // first level's format. \listid and \ls keep the last value seen.
        for (qsizetype j = i + 1; j < listEnd; ++j) {
            const RtfToken& t = m_tokens[j];
            if (t.kind != RtfToken::Word || !t.hasParameter)
                continue;
            if (t.text() == "listid")
                listId = t.parameter;
            else if (t.text() == "ls")
                override = t.parameter;
            else if ((t.text() == "levelnfc" || t.text() == "levelnfcn") && firstFormat < 0)
                firstFormat = t.parameter;
        }
        // A later entry with the same \ls or \listid replaces the earlier one. A first-level
        // format of 23 is taken as a bullet, and a list with no level format at all is stored as
        // not a bullet.
        if (overrides && override >= 0 && listId >= 0)
            m_overrideList.insert(override, listId);
        else if (!overrides && listId >= 0)
            m_listIsBullet.insert(listId, firstFormat == 23);
        i = listEnd;
    }
}

void RtfReader::readStyleSheet(qsizetype index)
{
    const qsizetype end = m_tokens[index].end;
    for (qsizetype i = index + 1; i < end; ++i) {
        if (m_tokens[i].kind != RtfToken::GroupStart)
            continue;
        // One group per style; only paragraph styles (\sN, or none for style 0) are kept.
        int number = 0;
        bool paragraphStyle = true;
        Style style;
        const qsizetype styleEnd = m_tokens[i].end;
        for (qsizetype j = i + 1; j < styleEnd; ++j) {
            const RtfToken& t = m_tokens[j];
            // Groups nested in a style (its name parts and the like) are jumped over.
            if (t.kind == RtfToken::GroupStart) {
                j = t.end;
            } else if (t.kind == RtfToken::Word) {
                // \s without a parameter reads 0. \cs, \ds, \ts and \tsrowd mark a style that is
                // not a paragraph style, and such a style is not kept.
                if (t.text() == "s")
                    number = t.parameter;
                else if (t.text() == "cs" || t.text() == "ds" || t.text() == "ts" || t.text() == "tsrowd")
                    paragraphStyle = false;
                else if (t.text() == "fs" && t.hasParameter)
                    style.fontSize = t.parameter;
                else if (t.text() == "sbasedon" && t.hasParameter)
                    style.basedOn = t.parameter;
            }
        }
        // The first style of each number wins, as in the font table.
        if (paragraphStyle && !m_styles.contains(number))
            m_styles.insert(number, style);
        i = styleEnd;
    }
}

int RtfReader::styleFontSize(int styleNumber) const
{
    // Styles are based on a few others at most; a longer chain (or one that comes back to a style
    // seen) is a damaged table and gives no size.
    constexpr int kMaxBases = 16;
    int number = styleNumber;
    // At most kMaxBases + 1 styles are looked at. A style with no size moves on to its base, and a
    // number missing from the map gives -1. Style 3 with no \fs, based on style 0 with \fs24,
    // gives 24. A loop 3 → 4 → 3 with no sizes uses up the steps and gives -1.
    for (int step = 0; step <= kMaxBases; ++step) {
        const auto style = m_styles.constFind(number);
        if (style == m_styles.cend())
            return -1;
        if (style->fontSize >= 0)
            return style->fontSize;
        number = style->basedOn;
    }
    return -1;
}

bool RtfReader::isBulletList(int overrideNumber) const
{
    // An \ls missing from the override table, or one naming a list missing from the list table,
    // counts as a bullet.
    const auto list = m_overrideList.constFind(overrideNumber);
    if (list == m_overrideList.cend())
        return true;
    return m_listIsBullet.value(*list, true);
}

RtfPicture RtfReader::picture(qsizetype index) const
{
    RtfPicture picture;
    picture.token = index;
    // An unclosed group's `end` is the token count; the clamp keeps the walk inside the tokens.
    const qsizetype end = qMin(qsizetype(m_tokens[index].end), tokenCount());
    int pendingNibble = -1;
    for (qsizetype i = index + 1; i < end; ++i) {
        const RtfToken& t = m_tokens[i];
        if (t.kind == RtfToken::GroupStart) {
            // Picture properties and ids: nothing of the picture's own data.
            i = t.end;
        } else if (t.kind == RtfToken::Binary) {
            picture.data += t.text().toByteArray();
        } else if (t.kind == RtfToken::Text) {
            // Hex digits are paired into bytes across Text tokens; spaces and other non-hex
            // characters between them are ignored, and a final unpaired digit is dropped. \bin
            // data is appended raw, so both forms may mix in one picture.
            for (const char c : t.text()) {
                const int v = hexValue(c);
                if (v < 0)
                    continue;
                if (pendingNibble < 0) {
                    pendingNibble = v;
                } else {
                    picture.data += char(pendingNibble * 16 + v);
                    pendingNibble = -1;
                }
            }
        } else if (t.kind == RtfToken::Word) {
            // A later format word replaces an earlier one. \picw and the goal sizes read 0 without
            // a parameter, while the scales keep 100 unless a parameter is given.
            const QByteArrayView w = t.text();
            if (w == "pngblip")
                picture.format = QStringLiteral("png");
            else if (w == "jpegblip")
                picture.format = QStringLiteral("jpeg");
            else if (w == "emfblip")
                picture.format = QStringLiteral("emf");
            else if (w == "wmetafile")
                picture.format = QStringLiteral("wmf");
            else if (w == "dibitmap")
                picture.format = QStringLiteral("dib");
            else if (w == "wbitmap")
                picture.format = QStringLiteral("bmp");
            else if (w == "picw")
                picture.width = t.parameter;
            else if (w == "pich")
                picture.height = t.parameter;
            else if (w == "picwgoal")
                picture.goalWidth = t.parameter;
            else if (w == "pichgoal")
                picture.goalHeight = t.parameter;
            else if (w == "picscalex" && t.hasParameter)
                picture.scaleX = t.parameter;
            else if (w == "picscaley" && t.hasParameter)
                picture.scaleY = t.parameter;
        }
    }
    return picture;
}

} // namespace richcontent
