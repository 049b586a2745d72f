/*
 * Saves a picture in the format its file name's extension picks. GIF goes to the platform's own
 * writer. BMP and JPEG are encoded through a QSaveFile, which keeps any old file until commit, so
 * a failed write leaves it untouched.
 */
#include "richcontent/PictureFile.h"

#include "platform/GifWriter.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace paint {

PictureFormat pictureFormatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("bmp"))
        return PictureFormat::Bmp;
    if (suffix == QLatin1String("gif"))
        return PictureFormat::Gif;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return PictureFormat::Jpeg;
    return PictureFormat::Unknown;
}

bool writePicture(const QImage& picture, const QString& path, QString* error)
{
    // Stores the reason only when the caller asked for one, and yields false so that each failure
    // is a single return.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const PictureFormat format = pictureFormatOf(path);
    if (format == PictureFormat::Unknown)
        return fail(QStringLiteral("Pictures are saved as GIF, JPEG or BMP files only."));
    if (format == PictureFormat::Gif)
        return platform::writeGif(path, { picture }, 0, error);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QImageWriter writer(&file, format == PictureFormat::Jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("bmp"));
    if (format == PictureFormat::Jpeg)
        writer.setQuality(JpegQuality);
    // Encoded from a 32-bit RGB copy, whatever the picture's own pixel format.
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) {
        file.cancelWriting();
        return fail(writer.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace paint
