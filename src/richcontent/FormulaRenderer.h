#pragma once

// The formula language of the equation editor: words separated by blanks, with keywords that move
// the pen, start scripts, fractions, roots and bars, or stand for signs. A formula is laid out in
// twips on a FormulaSurface, every token printed with its top-left corner at the pen.

#include <QString>
#include <QStringList>

namespace richcontent {

class FormulaSurface;

// Splits a formula at every blank: two blanks in a row make an empty token, and a line break only
// stands alone with blanks on both sides. Always at least one token. Past MaxTokens it throws
// platform::Error 9 ("Subscript out of range").
class FormulaTokenizer
{
public:
    static constexpr int MaxTokens = 2000;
    static QStringList tokenize(const QString& text);
};

// Draws the formula with the text font and size, showing the hourglass meanwhile. Every drawing
// starts from a fresh layout state, so a text draws the same whatever was drawn before. An error
// ends the drawing (what was drawn stays) and is reported through the message box, its number
// and description as the text, titled with the caller's caption. True when drawn whole.
bool RenderFormula(
    const QString& formula, const QString& textFont, int textSize, FormulaSurface& surface, const QString& caption);

} // namespace richcontent
