#pragma once

// The words of the formula language as data: the signs drawn as one character, in the order of
// the symbol palette, and the keyword list with the descriptions the equation editor shows, in
// the order in which it loads them.

#include <QString>
#include <array>

namespace richcontent {

struct FormulaSymbol
{
    const char* keyword;
    unsigned char code; // the sign's place in the Symbol font
    char16_t character; // the same sign in Unicode, which is what is drawn
    bool blankBefore; // drawn as a blank followed by the sign

    QString drawnText() const;
};

struct FormulaKeyword
{
    const char* keyword;
    const char* description; // " keyword - text", as the keyword list shows it
};

extern const std::array<FormulaSymbol, 90> FormulaSymbols;
extern const std::array<FormulaKeyword, 126> FormulaKeywords;

// nullptr for a word that is not drawn as a sign. Exact case: "ALPHA" and "alpha" differ.
const FormulaSymbol* findFormulaSymbol(const QString& keyword);

} // namespace richcontent
