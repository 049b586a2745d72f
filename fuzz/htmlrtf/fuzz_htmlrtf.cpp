// HTML to RTF: any text converts without a crash into one RTF group of ASCII text, every brace
// of the text escaped, so that a reader takes the whole document.

#include "FuzzSupport.h"

#include "richcontent/HTML2RTF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString rtf = richcontent::HTML2RTF::HTMLToRTF(input);
    if (!rtf.startsWith(QLatin1String("{\\rtf1\\ansi")) || !rtf.endsWith(QLatin1Char('}')))
        fuzz::fail("not one RTF document", input, rtf);
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf.at(i);
        if (c.unicode() > 0x7F)
            fuzz::fail("a character outside ASCII", input, rtf);
        if (c == QLatin1Char('\\')) {
            ++i; // the escaped character or the first letter of a control word
            continue;
        }
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}') && --depth == 0 && i != rtf.size() - 1)
            fuzz::fail("the document group closes before its end", input, rtf);
    }
    if (depth != 0)
        fuzz::fail("unbalanced groups", input, rtf);
    return 0;
}
