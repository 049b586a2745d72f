#pragma once

// Writing the paint tool's pictures: BMP, GIF or JPEG by the file name's extension, converted in
// memory, the file replaced only once the whole picture is written.

#include <QString>

class QImage;

namespace paint {

enum class PictureFormat { Unknown, Bmp, Gif, Jpeg };

// By the extension, without regard to case; ".jpeg" is JPEG too.
PictureFormat pictureFormatOf(const QString& path);

// The quality of the JPEG files the tool writes.
constexpr int JpegQuality = 65;

// Writes the picture in its name's format; false with the reason when it could not.
bool writePicture(const QImage& picture, const QString& path, QString* error = nullptr);

} // namespace paint
