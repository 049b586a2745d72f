#pragma once

// Turns the simple HTML the editor writes into an RTF document for a rich text box: bold, italic,
// underline, paragraph and line ends, FONT face, size and colour, background colours and links.
// Every other tag is dropped and its text kept. Font and colour tables are built as tags are met.

#include <QString>
#include <QStringList>

namespace richcontent {

class HTML2RTF
{
public:
    // The RTF of the HTML text; "" when the conversion fails.
    static QString HTMLToRTF(const QString& html);

    // RTF half-points of a FONT size: "1" to "7" by the HTML scale, any other text twice its value.
    static int SizeToHalfPoints(const QString& size);
    // The red, green and blue of a six-digit colour text; 0 for a pair that is not hexadecimal.
    static int RedFromHex(const QString& colour);
    static int GreenFromHex(const QString& colour);
    static int BlueFromHex(const QString& colour);
};

} // namespace richcontent
