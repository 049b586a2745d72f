#pragma once

#include <QString>

namespace RTFtoHTMLSymbol {

// The HTML character reference of the symbol a character shows in the Symbol font ("a" is alpha:
// "&#945;"); a character without one comes back as it is, "?" (a character with no ANSI form)
// included, and "" gives "". `s` receives the result too.
QString SymbolCharToHTML(QString& s);

// The same for one character, without touching a caller's text.
QString symbolCharacter(QChar c);

} // namespace RTFtoHTMLSymbol
