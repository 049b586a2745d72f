/*
 * Reads a presentation's slides into SlideTexts as HTML and picks unused numbered image file names
 * for slides.
 */
#include "import/modExtractData.h"

#include "platform/Error.h"
#include "platform/ErrorText.h"
#include "platform/PptxReader.h"

#include <QFileInfo>

namespace modExtractData {

int ExtractSlideData(const QString& presentationPath)
{
    SlideTexts.clear();
    try {
        platform::PptxReader reader;
        if (!reader.open(presentationPath))
            throw platform::Error(321, reader.errorString()); // "Invalid file format"
        // A leading empty entry makes slide i sit at index i.
        QStringList texts { QString() };
        for (int i = 0; i < reader.slideCount(); ++i)
            texts << reader.html(i);
        // Assigned only after every slide has been read, so a failure part way through never
        // leaves a partial list.
        SlideTexts = texts;
    } catch (const platform::Error&) {
        throw;
    } catch (const std::exception& e) {
        SlideTexts.clear();
        throw platform::Error(321, platform::readFailureText(e, QStringLiteral("'%1'").arg(presentationPath)));
    }
    return 0;
}

QString NextImageFileName(const QString& folder, int slide, int firstCounter, const QString& extension)
{
    // Negative starts are clamped to 0. For slide 3, start 0 and ".png", the result is
    // Img3_0000.png, or Img3_0001.png if that name is taken.
    for (int counter = qMax(0, firstCounter);; ++counter) {
        const QString name = folder + QStringLiteral("/Img") + QString::number(slide) + QLatin1Char('_')
            + QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0')) + extension;
        if (!QFileInfo::exists(name))
            return name;
    }
}

} // namespace modExtractData
