#pragma once

// The Indian-script fonts of before Unicode that stored texts may be written in. A text is shown in
// the first of them its markup names (exact case), so the question window and the question lists
// show it in the font it was typed in.

#include <QLatin1String>
#include <QString>

namespace richcontent {

// The question lists try "Aakriti" before "CV Aakriti", so a text in "CV Aakriti" lists in "Aakriti";
// the question window tries "CV Aakriti" first.
enum class AakritiOrder { CvFirst, PlainFirst };

// The font, or "" when the markup names none of them.
inline QString legacyFontIn(const QString& html, AakritiOrder order = AakritiOrder::CvFirst)
{
    const char* const cv = "CV Aakriti";
    const char* const plain = "Aakriti";
    const bool cvFirst = order == AakritiOrder::CvFirst;
    const char* const fonts[] = { "Kruti Dev 010", "Aakriti Bold", "CV Aakriti Regular", "Sudarshan", "K016",
        "Kruti Dev 016", cvFirst ? cv : plain, cvFirst ? plain : cv, "krdv011", "krdv0100", "Kruti Dev 630 Normal",
        "shiv01", "Saumil_guj2" };
    for (const char* f : fonts)
        if (html.contains(QLatin1String(f)))
            return QLatin1String(f);
    return QString();
}

} // namespace richcontent
