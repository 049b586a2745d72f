#pragma once

// Turns an HTML fragment of a paper into word-processor content. The fragment is read the way the
// editor reads HTML, so the loose markup of the papers (no BODY, unclosed tags, a table left open)
// loses no text; what the reader made of it becomes paragraphs, runs and tables.

#include "platform/DocxDocument.h"

#include <QString>

namespace papers {

class HtmlToDocx
{
public:
    // Appends the fragment's content to the document's body, measuring tables against the
    // section's text width; pictures the fragment shows are carried into the document byte for
    // byte at their natural size. Only regular picture files below the picture cap are embedded;
    // a src naming anything else is left out.
    static void append(const QString& html, platform::DocxDocument& document);
};

} // namespace papers
