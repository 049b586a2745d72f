// The RTF reader and converter, with the paste's picture decoding and symbol characters: any text
// converts without a crash, and the HTML it gives loads in the HTML reader.

#include "FuzzSupport.h"

#include "richcontent/HtmlReader.h"
#include "richcontent/RtfPictureExtract.h"
#include "richcontent/RtfToHtml.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    richcontent::RtfToHtml converter(
        [](const richcontent::RtfPicture& picture) {
            const QImage image = richcontent::decodeRtfPicture(picture);
            return QStringLiteral("<IMG src=\"%1x%2\">").arg(image.width()).arg(image.height());
        },
        richcontent::symbolFontCharacter);
    const QString html = converter.convert(rtf);
    QTextDocument document;
    richcontent::HtmlReader(QStringLiteral("/nonexistent/db/images")).load(&document, html);
    return 0;
}
