#pragma once

// Writes a QTextDocument as the HTML the rest of the program stores and takes apart: the fixed
// header, an exact <BODY>, <P> paragraphs joined by CR LF, <BR>, &nbsp;, <FONT face size color>,
// double-quoted picture paths with align=absMiddle, tables with the attributes they came with.

#include <QString>

class QTextCharFormat;
class QTextDocument;

namespace richcontent {

class HtmlWriter
{
public:
    // The whole document.
    static QString write(const QTextDocument* document);
    // What stands between <BODY> and </BODY>.
    static QString writeBody(const QTextDocument* document);
    // The text a reader sees: paragraphs and breaks as CR LF, pictures left out.
    static QString plainText(const QTextDocument* document);
    // The character format a heading (level 1 to 6) or a preformatted block has of itself, which
    // the writer leaves out of the FONT and STRONG tags; an empty format for any other block.
    static QTextCharFormat blockBaseline(int headingLevel, bool preformatted);
};

} // namespace richcontent
