#pragma once

// Rich text with pictures to the HTML the program stores: the text goes through the RTF
// converter, characters of symbol fonts become character references, and every picture is
// written as a bitmap file in the images folder and stands in the HTML as an IMG tag naming it.
// Pictures are never embedded in the HTML.

#include "richcontent/RtfToHtml.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace modRTBPicExtract {

// One picture written by a conversion.
struct RTFImage
{
    qsizetype Position = 0; // where it stood in the RTF (the index of its group among the tokens)
    QString File; // the file written
    QSize Size;
};

// The result of a conversion: the HTML made and the pictures written. `LeftOut` names, one entry
// per picture, the formats of the pictures that could not be read and were left out; `NotSaved`,
// one entry per picture, why a picture that was read could not be written into `Folder`.
struct RTFImageText
{
    QString HTML;
    QList<RTFImage> Images;
    int ImageCount = 0;
    QStringList LeftOut;
    QStringList NotSaved;
    QString Folder; // the images folder the pictures went to
};

// The last conversion's log (the RTF converted), copied by the Word import into its own log.
inline QString ConversionLogText;

// Converts rich text and writes its pictures. Pictures are named for a paste into an editor of
// `host` while EditorPasteMode is set (the instructions' own name while InstructionsEditorActive),
// for the Word import otherwise. An empty result when naming refused (no chapter) or the text is
// not RTF.
RTFImageText RTFWithPicturesToHTML(const QByteArray& rtf, QWidget* host = nullptr);

} // namespace modRTBPicExtract

namespace richcontent {

// The HTML of a character of a symbol font ("SYMBOL", "MATH1", the Greek fonts the program has
// always known), or nothing when the character is converted as ordinary text.
std::optional<QString> symbolFontCharacter(const RtfToHtml::Character& c);

// The picture of a \pict group: PNG, JPEG and device-independent bitmaps are read; metafiles
// (WMF, EMF) and anything unreadable give a null image.
QImage decodeRtfPicture(const RtfPicture& picture);

// Writes a pasted picture as a BMP file, transparent parts on white, making its folder when it is
// missing; false with the reason when it could not.
bool writePastedPicture(const QImage& picture, const QString& path, QString* error = nullptr);

// The picture as its BMP file holds it: transparent parts on white.
QImage flattenedPicture(const QImage& picture);

// The name a user knows a picture format by ("Windows metafile (WMF)").
QString pictureFormatName(const QString& format);

} // namespace richcontent
