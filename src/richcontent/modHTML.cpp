#include "richcontent/modHTML.h"

#include "core/Alert.h"

#include <QRegularExpression>
#include <QStringMatcher>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace modHTML {

namespace {

const QString kNbsp = QStringLiteral("&nbsp;");

// The stored texts were trimmed of spaces only; tabs and line ends at the edges are content.
QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

bool isBlankChar(QChar c)
{
    return c.isSpace() || c.unicode() == 26 || c.unicode() == 0x061A;
}

// The character is the ASCII letter (given in lower case) in either case.
bool isLetter(QChar c, char lower)
{
    return (c.unicode() | 0x20) == char16_t(lower);
}

// The first place from `from` on of a character that is the ASCII letter (given in lower case) in
// either case, as isLetter tells it; -1 when there is none. Eight characters are looked at in one go.
qsizetype indexOfLetter(QStringView text, qsizetype from, char lower)
{
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i fold = _mm_set1_epi16(0x20);
    const __m128i letter = _mm_set1_epi16(short(lower));
    for (; i + 8 <= n; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(chars, fold), letter));
        if (found != 0)
            return i + (__builtin_ctz(unsigned(found)) >> 1);
    }
#endif
    for (; i < n; ++i)
        if (isLetter(QChar(units[i]), lower))
            return i;
    return -1;
}

// Whether the text may hold "DESIGNTIMESP" in any case: its letters D, E, G, N, T, M and P have no
// other characters that fold to them, so a text without them in those places cannot hold the word
// (S and I are not looked at: other characters fold to them). A quick look that lets most texts pass.
bool mayHoldDesignTime(QStringView text)
{
    static constexpr struct
    {
        int at;
        char lower;
    } letters[] = { { 1, 'e' }, { 4, 'g' }, { 5, 'n' }, { 6, 't' }, { 8, 'm' }, { 9, 'e' }, { 11, 'p' } };
    for (qsizetype i = indexOfLetter(text, 0, 'd'); i >= 0 && i + 12 <= text.size();
         i = indexOfLetter(text, i + 1, 'd')) {
        bool all = true;
        for (const auto& l : letters)
            all = all && isLetter(text[i + l.at], l.lower);
        if (all)
            return true;
    }
    return false;
}

// The first "<BODY>" in any case, or -1. Its letters fold from themselves alone.
qsizetype bodyTagIn(QStringView text)
{
    for (qsizetype at = text.indexOf(QLatin1Char('<')); at >= 0 && at + 6 <= text.size();
         at = text.indexOf(QLatin1Char('<'), at + 1)) {
        if (isLetter(text[at + 1], 'b') && isLetter(text[at + 2], 'o') && isLetter(text[at + 3], 'd')
            && isLetter(text[at + 4], 'y') && text[at + 5] == QLatin1Char('>'))
            return at;
    }
    return -1;
}

// Whether the text holds a typographic quote (U+2018 to U+201D). Most texts hold none: they are
// looked at eight characters at a time.
bool holdsSmartQuote(QStringView text)
{
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // A character minus U+2018 (wrapping round) is at most 5 exactly for the quotes: the
    // saturating subtraction of 5 leaves 0 for them alone.
    const __m128i first = _mm_set1_epi16(short(0x2018));
    const __m128i span = _mm_set1_epi16(5);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i above = _mm_subs_epu16(_mm_sub_epi16(chars, first), span);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, zero)) != 0)
            return true;
    }
#endif
    for (; i < n; ++i)
        if (char16_t(units[i] - 0x2018) <= 5)
            return true;
    return false;
}

// Removes every "\r\n" of the text, each found from the left after the one before it, as
// QString::remove finds them.
void removeLineEnds(QString& text)
{
    const qsizetype first = text.indexOf(QLatin1Char('\r'));
    if (first < 0)
        return;
    QChar* chars = text.data();
    const qsizetype n = text.size();
    qsizetype out = first;
    for (qsizetype i = first; i < n;) {
        if (chars[i] == QLatin1Char('\r') && i + 1 < n && chars[i + 1] == QLatin1Char('\n')) {
            i += 2;
            continue;
        }
        chars[out++] = chars[i++];
    }
    text.truncate(out);
}

// The text without its tags: each "<" followed by at least one character up to the next ">", as
// the expression "<[^>]+>" finds them from the left ("<>" is no tag; a "<" with no ">" after it
// stays, and so does the rest of the text).
QString withoutTags(const QString& text)
{
    const QStringView view(text);
    qsizetype open = view.indexOf(QLatin1Char('<'));
    if (open < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype kept = 0;
    while (open >= 0) {
        if (open + 1 < view.size() && view.at(open + 1) != QLatin1Char('>')) {
            const qsizetype close = view.indexOf(QLatin1Char('>'), open + 2);
            if (close < 0)
                break;
            result += view.mid(kept, open - kept);
            kept = close + 1;
            open = view.indexOf(QLatin1Char('<'), kept);
        } else {
            open = view.indexOf(QLatin1Char('<'), open + 1);
        }
    }
    result += view.mid(kept);
    return result;
}

} // namespace

QString ReplaceSmartQuotes(const QString& text)
{
    // Most texts hold none: they are shared, not copied.
    if (!holdsSmartQuote(text))
        return text;
    QString result = text;
    for (QChar& c : result) {
        switch (c.unicode()) {
        case 0x2018:
        case 0x2019:
            c = QLatin1Char('\'');
            break;
        case 0x201C:
        case 0x201D:
            c = QLatin1Char('"');
            break;
        default:
            break;
        }
    }
    return result;
}

QString StripHTMLTags(const QVariant& value)
{
    QString text = withoutTags(ReplaceSmartQuotes(value.toString()));
    removeLineEnds(text);
    text.replace(kNbsp, QStringLiteral(" "));
    return trimSpaces(text);
}

QString RemoveDesignTimeAttrs(const QVariant& value)
{
    // Only the attribute itself goes (with the white space before it); the rest of the tag stays.
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    static const QRegularExpression attribute(
        QStringLiteral("\\s+DESIGNTIMESP(?:\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s>\"']*))?(?=[\\s/>]|$)"),
        QRegularExpression::CaseInsensitiveOption);

    static const QStringMatcher designTime(QStringLiteral("DESIGNTIMESP"), Qt::CaseInsensitive);
    const QString text = ReplaceSmartQuotes(value.toString());
    if (!mayHoldDesignTime(text) || designTime.indexIn(text) < 0)
        return trimSpaces(text);

    QString result;
    result.reserve(text.size());
    qsizetype last = 0;
    auto it = tag.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result += QStringView(text).mid(last, m.capturedStart() - last);
        QString t = m.captured();
        t.remove(attribute);
        result += t;
        last = m.capturedEnd();
    }
    result += QStringView(text).mid(last);
    return trimSpaces(result);
}

QString CleanHTMLBody(const QString& text, const QString& find)
{
    // Paragraphs become breaks: each "<P>" a "<BR>", each "</P>" gone, in one pass.
    const QString cleaned = RemoveDesignTimeAttrs(text);
    QString result;
    result.reserve(cleaned.size() + cleaned.size() / 8);
    const QStringView view(cleaned);
    qsizetype last = 0;
    bool blank = true; // nothing but spaces
    // The text is walked from "<" to "<"; the characters between count for `blank` until one is not a space.
    qsizetype from = 0;
    for (qsizetype i = view.indexOf(QLatin1Char('<'));; i = view.indexOf(QLatin1Char('<'), from)) {
        const qsizetype end = i < 0 ? view.size() : i;
        for (qsizetype k = from; blank && k < end; ++k)
            blank = view.at(k) == QLatin1Char(' ');
        if (i < 0)
            break;
        const auto at = [&](qsizetype k, char wanted) { return k < view.size() && view.at(k) == QLatin1Char(wanted); };
        const bool opening = at(i + 1, 'P') && at(i + 2, '>');
        if (!opening && !(at(i + 1, '/') && at(i + 2, 'P') && at(i + 3, '>'))) {
            blank = false;
            from = i + 1;
            continue;
        }
        result += view.mid(last, i - last);
        if (opening) {
            result += QLatin1String("<BR>");
            blank = false;
        }
        last = i + (opening ? 3 : 4);
        from = last;
    }
    result += view.mid(last);
    if (blank)
        return QString();

    const qsizetype body = bodyTagIn(result);
    if (body < 0 || find.isEmpty())
        return result;

    // Everything up to and including the ">" of <BODY> stays; an occurrence of `find` with at most two
    // characters of white space (a CR LF) before it goes with them. Text before a break is content: stop.
    const qsizetype keep = body + 6;
    for (;;) {
        // The first occurrence from the ">" of <BODY> on, looked for only where it could count.
        qsizetype at = -1;
        for (qsizetype from = keep - 1; from <= keep + 2 && at < 0; ++from)
            if (QStringView(result).mid(from).startsWith(find, Qt::CaseInsensitive))
                at = from;
        if (at < keep)
            break;
        for (qsizetype i = keep; i < at; ++i) {
            if (!result.at(i).isSpace())
                return result;
        }
        result = result.left(keep) + result.mid(at + find.size());
    }
    return result;
}

bool IsBlankText(const QString& text)
{
    const QString t = trimSpaces(text);
    if (t == QLatin1String("?"))
        return true;
    qsizetype i = 0;
    while (i < t.size()) {
        if (isBlankChar(t.at(i))) {
            ++i;
        } else if (QStringView(t).mid(i).startsWith(kNbsp)) {
            i += kNbsp.size();
        } else {
            return false;
        }
    }
    return true;
}

bool HasImage(const QString& text)
{
    return text.contains(QStringLiteral("<img"), Qt::CaseInsensitive);
}

QString GetImageSrc(const QString& imageTag)
{
    static const QRegularExpression src(
        QStringLiteral("(?<![\\w:-])src\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>\"']+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = src.match(imageTag);
    if (!m.hasMatch())
        return QString();
    for (int group = 1; group <= 3; ++group) {
        if (m.capturedStart(group) >= 0)
            return m.captured(group);
    }
    return QString();
}

QString KeepDoubleSpaces(const QString& text)
{
    const QString t = trimSpaces(text);
    if (!t.contains(QStringLiteral("  ")))
        return t;
    QString result;
    result.reserve(t.size() + 16);
    for (qsizetype i = 0; i < t.size();) {
        if (t.at(i) == QLatin1Char(' ') && i + 1 < t.size() && t.at(i + 1) == QLatin1Char(' ')) {
            result += kNbsp;
            result += kNbsp;
            i += 2;
        } else {
            result += t.at(i);
            ++i;
        }
    }
    return result;
}

QString FieldToHTML(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (!value.canConvert<QString>()) {
        modMainModule::ReportError(QStringLiteral("modHTML - FieldToHTML"), 13,
            QStringLiteral("Type mismatch: a %1 value has no text form.").arg(QString::fromLatin1(value.typeName())));
        return QString();
    }
    return value.toString();
}

QString RemoveVMLShapeTypes(const QVariant& value)
{
    static const QString open = QStringLiteral("<V:SHAPETYPE");
    static const QString close = QStringLiteral("</V:SHAPETYPE>");

    const QString received = value.toString();
    QString rest = received;
    QString out;
    bool unclosed = false;
    for (qsizetype start; (start = rest.indexOf(open, 0, Qt::CaseInsensitive)) >= 0;) {
        const qsizetype end = rest.indexOf(close, start, Qt::CaseInsensitive);
        if (end < 0) {
            out += rest;
            unclosed = true;
            break;
        }
        out += rest.left(start);
        rest = rest.mid(end + close.size());
    }
    if (!unclosed) {
        const qsizetype end = rest.indexOf(close, 0, Qt::CaseInsensitive);
        out += end >= 0 ? rest.mid(end + close.size()) : rest;
    }
    if (out.isEmpty())
        out = received;
    return trimSpaces(out);
}

} // namespace modHTML
