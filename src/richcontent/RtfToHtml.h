#pragma once

// Turns RTF (a pasted selection, a cell of an imported document) into an HTML fragment for the
// editing control: fonts, colours, highlights, sizes (also those a paragraph style gives), bold,
// italic, underline, strikethrough, super- and subscript (raised and lowered text too), bulleted
// lists, simple tables and special characters; everything else falls away. Tags are written
// properly nested: a format that ends closes what was opened inside it and reopens what goes on.

#include "richcontent/RtfReader.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QDateTime;

namespace richcontent {

class RtfToHtml
{
public:
    // Gives the HTML that stands for a picture at its place in the text ("" writes nothing).
    using PictureHandler = std::function<QString(const RtfPicture&)>;

    // A character of the text as the RTF gives it: a byte (plain or "\'hh") or a "\uN" code, in
    // the font it stands in.
    struct Character
    {
        uint code = 0;
        bool unicodeEscape = false;
        QString font; // the font table's name, "" when the text names no font
        int charset = 0;
    };
    // Gives the HTML that stands for a character, or nothing to convert it as usual.
    using CharacterHandler = std::function<std::optional<QString>(const Character&)>;

    explicit RtfToHtml(PictureHandler onPicture = {}, CharacterHandler onCharacter = {});

    // The HTML fragment of the RTF; "" for a text that is not RTF (see isRtf()).
    QString convert(QByteArrayView rtf);

    // Whether the last text converted was RTF at all.
    bool isRtf() const { return m_isRtf; }
    // The pictures of the last text converted, in the order they stand in it.
    const QList<RtfPicture>& pictures() const { return m_pictures; }

private:
    PictureHandler m_onPicture;
    CharacterHandler m_onCharacter;
    QList<RtfPicture> m_pictures;
    bool m_isRtf = false;
};

} // namespace richcontent

namespace rtfToHTML_new {

// The HTML of the last conversion: "" while one runs and after one that failed.
inline QString LastConvertedHTML;

// Converts the RTF to an HTML fragment and logs the RTF in "RTFFile.txt" in the program folder.
// A text that is not RTF, or a conversion that fails, shows a message and gives "".
QString funrtf2HTML(const QString& text);

// Rewrites "RTFFile.txt" with the RTF about to be converted.
void logConversion(const QByteArray& rtf);

// The log's contents for an RTF converted at the given time.
QByteArray conversionLog(const QByteArray& rtf, const QDateTime& when);

} // namespace rtfToHTML_new
