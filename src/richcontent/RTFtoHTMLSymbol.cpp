/*
 * Turns a character into the HTML decimal reference that kSymbols pairs it with, found by a linear
 * scan. Apart from one extra case, a character outside the table comes back unchanged.
 */
#include "richcontent/RTFtoHTMLSymbol.h"

namespace RTFtoHTMLSymbol {

namespace {

// One pair: the character as read, and the decimal code written out for it.
struct SymbolEntry
{
    char16_t character;
    int code;
};

// The Symbol font's characters by the Windows-1252 character at the same code.
constexpr SymbolEntry kSymbols[] = {
    { u'p', 960 },
    { u'"', 8704 },
    { u'$', 8707 },
    { 0x00D8, 172 },
    { 0x00D9, 8743 },
    { 0x00DA, 8744 },
    { 0x00C7, 8745 },
    { 0x00C8, 8746 },
    { 0x00B1, 177 },
    { 0x00B4, 215 },
    { 0x00B6, 8706 },
    { 0x00B7, 8729 },
    { 0x00C4, 8855 },
    { 0x00D5, 8719 },
    { 0x00E5, 8721 },
    { 0x00D6, 8730 },
    { 0x00D0, 8736 },
    { 0x00D1, 8711 },
    { u'\'', 8717 },
    { 0x00CE, 8712 },
    { 0x00CF, 8713 },
    { u'^', 8869 },
    { u'|', 124 },
    { 0x00A3, 8804 },
    { u'~', 126 },
    { 0x00C9, 8835 },
    { 0x00CA, 8839 },
    { 0x00CC, 8834 },
    { 0x00CD, 8838 },
    { u'[', 91 },
    { u']', 93 },
    { u'<', 60 },
    { u'>', 62 },
    { u'{', 123 },
    { u'}', 125 },
    { 0x00DE, 8658 },
    { 0x00AB, 8596 },
    { 0x00AC, 8592 },
    { 0x00AE, 8594 },
    { 0x00DB, 8660 },
    { 0x00DC, 8656 },
    { u'a', 945 },
    { u'b', 946 },
    { u'g', 947 },
    { u'd', 948 },
    { u'e', 949 },
    { u'z', 950 },
    { u'h', 951 },
    { u'q', 952 },
    { u'i', 953 },
    { u'k', 954 },
    { u'l', 955 },
    { u'm', 956 },
    { u'n', 957 },
    { u'x', 958 },
    { u'o', 959 },
    { u'r', 961 },
    { u's', 963 },
    { u't', 964 },
    { u'u', 965 },
    { u'j', 966 },
    { u'c', 967 },
    { u'y', 968 },
    { u'w', 969 },
    { u'&', 38 },
    { u'\\', 8756 },
    { 0x00A5, 8734 },
    { 0x00C0, 8501 },
};

} // namespace

QString symbolCharacter(QChar c)
{
    // The first matching entry wins; the reference is "&#", then the code, then ";".
    for (const SymbolEntry& entry : kSymbols)
        if (c.unicode() == entry.character)
            return QStringLiteral("&#%1;").arg(entry.code);
    // The micro sign U+00B5 is not in the table but gives "&#956;" here.
    if (c == QChar(0x00B5))
        return QStringLiteral("&#956;");
    return QString(c);
}

QString SymbolCharToHTML(QString& s)
{
    // Only a one-character string is converted: "ab" or "&#945;" stays as it is, so calling this
    // again on its own result changes nothing.
    if (s.size() == 1)
        s = symbolCharacter(s.at(0));
    return s;
}

} // namespace RTFtoHTMLSymbol
