/*
 * Converts pasted or imported RTF to HTML, saving its pictures into the images folder and
 * replacing symbol-font characters with HTML references. RTFWithPicturesToHTML first has a naming
 * function set the shared PictureFileName, then runs RtfToHtml with two callbacks. onPicture
 * decodes each picture, writes it as <base>_<n>.bmp and returns its IMG tag; symbolFontCharacter
 * handles characters in the listed symbol fonts. Left-out formats and write errors are gathered in
 * the returned RTFImageText, and ConversionLogText and LastConvertedHTML are set on the side.
 */
#include "richcontent/RtfPictureExtract.h"

#include "core/Globals.h"
#include "richcontent/PictureFile.h"
#include "richcontent/PictureNames.h"
#include "richcontent/RTFtoHTMLSymbol.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QtEndian>

namespace richcontent {

namespace {

// Which fonts a table row applies to: every listed font, the SYMBOL font only, or the Greek Lucida
// font only.
enum class FontIs { Any, Symbol, GreekLucida };

// Rows are searched in order, so a font-specific row placed before an Any row for the same byte
// overrides it: 0xf4 in the Greek Lucida font meets its own row first, while in other fonts it
// reaches the later Any row.
struct ByteRow
{
    uchar byte;
    FontIs font;
    const char* html; // nullptr: the Symbol character of `symbolOf`
    char symbolOf;
};

// The characters the symbol fonts put at these bytes, first row that applies wins.
const ByteRow kByteRows[] = {
    { 0xe8, FontIs::Any, nullptr, 'q' },
    { 0xf0, FontIs::Any, nullptr, 'p' },
    { 0xd9, FontIs::Symbol, "&#8743;", 0 },
    { 0xd9, FontIs::GreekLucida, "&#937;", 0 },
    { 0xf9, FontIs::GreekLucida, "&#969;", 0 },
    { 'D', FontIs::Symbol, "&#916;", 0 },
    { 0xc4, FontIs::Any, "&#8855;", 0 },
    { 0xc5, FontIs::Any, "&#8853;", 0 },
    { 0xa1, FontIs::Any, "&#978;", 0 },
    { 0xd6, FontIs::Any, "&#934;", 0 },
    { 0xaf, FontIs::Any, "&#8595;", 0 },
    { 0xd5, FontIs::Any, "&#947;", 0 },
    { 0xd3, FontIs::Any, "&#931;", 0 },
    { 0xdc, FontIs::Any, "&#220;", 0 },
    { 0xdd, FontIs::Any, "&#8657;", 0 },
    { 0xf6, FontIs::Any, "&#966;", 0 },
    { 0xf4, FontIs::GreekLucida, "&#964;", 0 },
    { 0xf3, FontIs::Any, "&#963;", 0 },
    { 0xf1, FontIs::Any, "&#961;", 0 },
    { 0xed, FontIs::Any, "&#957;", 0 },
    { 0xec, FontIs::Any, "&#956;", 0 },
    { 0xeb, FontIs::Any, "&#955;", 0 },
    { 0xe7, FontIs::Any, "&#951;", 0 },
    { 0xe5, FontIs::GreekLucida, "&#8712;", 0 },
    { 0xe5, FontIs::Symbol, "&#8721;", 0 },
    { 0xf4, FontIs::Any, "&#934;", 0 },
    { 0xe4, FontIs::Any, "&#948;", 0 },
    { 0xe2, FontIs::Any, "&#946;", 0 },
    { 0xe1, FontIs::Any, "&#945;", 0 },
    { 0xaa, FontIs::Any, "&#8712;", 0 },
    { 0xf2, FontIs::Any, "&#8747;", 0 },
    { 0xe3, FontIs::Any, "Y", 0 },
};

struct UnicodeRow
{
    uint code;
    const char* html;
    char symbolOf;
};

const UnicodeRow kUnicodeRows[] = {
    { 629, nullptr, 'q' },
    { 8734, nullptr, '\xa5' },
    { 397, nullptr, 'd' },
    { 8756, "&#8756;", 0 },
    { 425, "&#931;", 0 },
};

// The char goes through uchar so that a byte above 0x7F becomes the Latin-1 character of that
// value rather than a negative one.
QString symbolOf(char c)
{
    return RTFtoHTMLSymbol::symbolCharacter(QChar(uchar(c)));
}

// Whether the character's ANSI code is one the RTF converter keeps in its font.
bool keptInFont(uint c, bool symbolFont)
{
    // Kept codes are lowercase letters, digits, 65 to 132, 45, 174 and 188 to 190, with 64 kept
    // only in SYMBOL; for these the caller gives no replacement.
    return (c >= 97 && c <= 122) || (c >= 65 && c <= 132) || (c >= 48 && c <= 57) || c == 190 || c == 174 || c == 188
        || c == 189 || c == 45 || (c == 64 && symbolFont);
}

QString escaped(const QString& s)
{
    // A one-character result is escaped, so "<" becomes "&lt;"; a longer result is already a
    // reference and passes through unchanged.
    return s.size() == 1 ? s.toHtmlEscaped() : s;
}

QByteArray withFileHeader(const QByteArray& dib)
{
    // A device-independent bitmap lacks the file header that picture readers look for.
    if (dib.size() < 40)
        return {};
    const auto* d = reinterpret_cast<const uchar*>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(d);
    const quint16 bitCount = qFromLittleEndian<quint16>(d + 14);
    const quint32 compression = qFromLittleEndian<quint32>(d + 16);
    const quint32 coloursUsed = qFromLittleEndian<quint32>(d + 32);
    if (headerSize < 40 || headerSize > quint32(dib.size()))
        return {};
    // Palette entries take 4 bytes each; with no count given, 8 bits or fewer mean 2^bits entries.
    // Three 4-byte masks follow a 40-byte header when compression is 3. Example: an 8-bit DIB with
    // a 40-byte header and no count gives 14 + 40 + 1024 = 1078, and a 24-bit one gives 54.
    const quint32 palette = coloursUsed ? coloursUsed : (bitCount <= 8 ? 1u << bitCount : 0u);
    const quint32 masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    const quint32 offset = 14 + headerSize + palette * 4 + masks;
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + dib.size()), file.data() + 2);
    qToLittleEndian<quint32>(offset, file.data() + 10);
    return file + dib;
}

} // namespace

std::optional<QString> symbolFontCharacter(const RtfToHtml::Character& c)
{
    // Only these font names, trimmed and upper-cased, are handled; any other font gets no
    // replacement.
    static const QStringList fonts = { QStringLiteral("SYMBOL"), QStringLiteral("LUCIDA SANS UNICODE GREEK"),
        QStringLiteral("MATH1"), QStringLiteral("LUCIDA SANS UNICODE"), QStringLiteral("LUCIDA SANS UNICODE CYR"),
        QStringLiteral("TAHOMA"), QStringLiteral("TAHOMA GREEK") };
    const QString font = c.font.trimmed().toUpper();
    if (!fonts.contains(font))
        return std::nullopt;
    const bool symbolFont = font == QLatin1String("SYMBOL") || font == QLatin1String("MATH1") || c.charset == 2;
    // Western text in Tahoma or Lucida keeps its letters: "é" is no symbol there.
    if (!symbolFont && c.charset == 0)
        return std::nullopt;
    const bool greekLucida = font == QLatin1String("LUCIDA SANS UNICODE GREEK");
    const auto applies = [&](FontIs f) {
        return f == FontIs::Any || (f == FontIs::Symbol && font == QLatin1String("SYMBOL"))
            || (f == FontIs::GreekLucida && greekLucida);
    };
    // Escaped characters are matched only against the Unicode rows, and raw bytes only against the
    // byte rows.
    if (c.unicodeEscape) {
        for (const UnicodeRow& row : kUnicodeRows)
            if (row.code == c.code)
                return row.html ? QString::fromLatin1(row.html) : symbolOf(row.symbolOf);
    } else {
        for (const ByteRow& row : kByteRows) {
            // The row of "D" is the Symbol font's Delta: decided on the character itself, never on
            // a "D" elsewhere in the text (a font named "DejaVu Sans").
            if (row.byte == 'D' && !symbolFont)
                continue;
            if (row.byte == c.code && applies(row.font))
                return row.html ? QString::fromLatin1(row.html) : symbolOf(row.symbolOf);
        }
    }
    // Greek code pages are read by the converter itself.
    if (!symbolFont)
        return std::nullopt;
    // A raw byte is read through the ANSI code page, and an escaped code up to 0xFFFF is taken as
    // UTF-16; a larger code gets no replacement.
    const QChar character = c.code <= 0xFF && !c.unicodeEscape ? RtfReader::ansiCharacter(uchar(c.code))
        : c.code <= 0xFFFF                                     ? QChar(char16_t(c.code))
                                                               : QChar();
    if (character.isNull())
        return std::nullopt;
    // An escaped code above 0xFF counts as 63, which no kept range contains.
    const uint ansiCode = c.unicodeEscape ? (c.code <= 0xFF ? c.code : 63u) : c.code;
    if (keptInFont(ansiCode, font == QLatin1String("SYMBOL")))
        return std::nullopt;
    const QString s = RTFtoHTMLSymbol::symbolCharacter(character);
    // "?" has no table entry and comes back as itself, so it gets no replacement.
    if (s == QLatin1String("?"))
        return std::nullopt;
    return escaped(s);
}

QImage decodeRtfPicture(const RtfPicture& picture)
{
    const QString& f = picture.format;
    // Metafiles are not drawn: the null image makes the caller list them as left out.
    if (f == QLatin1String("emf") || f == QLatin1String("wmf"))
        return {};
    if (f == QLatin1String("dib"))
        return QImage::fromData(withFileHeader(picture.data), "BMP");
    if (f == QLatin1String("png"))
        return QImage::fromData(picture.data, "PNG");
    if (f == QLatin1String("jpeg"))
        return QImage::fromData(picture.data, "JPEG");
    return QImage::fromData(picture.data);
}

bool writePastedPicture(const QImage& picture, const QString& path, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("the folder cannot be made");
        return false;
    }
    // Flattened first, so transparent areas come out white in the saved file.
    return paint::writePicture(flattenedPicture(picture), path, error);
}

QImage flattenedPicture(const QImage& picture)
{
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    return flat;
}

QString pictureFormatName(const QString& format)
{
    if (format == QLatin1String("wmf"))
        return QStringLiteral("Windows metafile (WMF)");
    if (format == QLatin1String("emf"))
        return QStringLiteral("enhanced metafile (EMF)");
    // An empty format reads as "unknown format"; other names are upper-cased, so "pict" gives
    // "PICT".
    if (format.isEmpty())
        return QStringLiteral("unknown format");
    return format.toUpper();
}

} // namespace richcontent

namespace modRTBPicExtract {

RTFImageText RTFWithPicturesToHTML(const QByteArray& rtf, QWidget* host)
{
    ConversionLogText.clear();
    // A paste into the instructions editor, a paste elsewhere and an import each use their own
    // naming; a true result means there is no chapter, and nothing is converted.
    if (modMainModule::EditorPasteMode) {
        if (modMainModule::InstructionsEditorActive)
            MakeInstructionsPictureName();
        else if (MakeEntryPictureName(host))
            return {};
    } else if (MakeImportPictureName()) {
        return {};
    }
    const QString base = modMainModule::PictureFileName;
    // An empty name means naming threw, and no picture is written under an earlier name.
    if (base.isEmpty())
        return {};
    const QString folder = richcontent::picturesFolder();

    RTFImageText result;
    result.Folder = folder;
    const auto onPicture = [&](const richcontent::RtfPicture& picture) -> QString {
        const QImage image = richcontent::decodeRtfPicture(picture);
        if (image.isNull()) {
            result.LeftOut.append(richcontent::pictureFormatName(picture.format));
            return {};
        }
        // The number is the count of pictures written so far, so skipped pictures use none: a
        // left-out metafile followed by a bitmap gives <base>_0.bmp. The .bmp extension makes
        // writePicture write BMP.
        const QString path
            = folder + QLatin1Char('/') + base + QLatin1Char('_') + QString::number(result.Images.size()) + ".bmp";
        // Only a picture written gets a tag: none names a missing file.
        QString error;
        if (!richcontent::writePastedPicture(image, path, &error)) {
            result.NotSaved.append(error);
            return {};
        }
        result.Images.append(RTFImage { picture.token, path, image.size() });
        return QStringLiteral(" <IMG align=absmiddle SRC=\"%1\"> ").arg(path.toHtmlEscaped());
    };
    richcontent::RtfToHtml converter(onPicture, richcontent::symbolFontCharacter);
    rtfToHTML_new::logConversion(rtf);
    QString html = converter.convert(rtf);
    if (!converter.isRtf())
        return {};
    ConversionLogText = QStringLiteral("Going to RTF to HTML Conversion\r\n") + QString::fromLatin1(rtf)
        + QStringLiteral("\r\nRTF to HTML Conversion Completed\r\n");
    // The converter writes every space as "&nbsp;": single ones become spaces again, or a pasted
    // paragraph would never wrap; runs of spaces keep theirs.
    static const QRegularExpression loneSpace(QStringLiteral("(?<!&nbsp;| )&nbsp;(?!&nbsp;| )"));
    // "a&nbsp;b" becomes "a b", while "a&nbsp;&nbsp;b" and an &nbsp; next to a real space stay as
    // they are.
    html.replace(loneSpace, QStringLiteral(" "));
    html.replace(QLatin1String("Shruti"), QLatin1String("Arial Unicode MS"));
    result.HTML = html;
    result.ImageCount = int(result.Images.size());
    rtfToHTML_new::LastConvertedHTML = html;
    return result;
}

} // namespace modRTBPicExtract
