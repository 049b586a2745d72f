#pragma once

// The equation editor's picture writer: an uncompressed BMP file of 1, 4 or 8 bits a pixel with
// the 40-byte information header and its colour table, rows from the bottom up.

#include <QByteArray>
#include <QString>

class QImage;

namespace BMPconvert {

// 1, 2 -> 1 bit; 4, 16 -> 4 bits; 8, 256 -> 8 bits; anything else 1 bit.
int BitsPerPixel(int depth);

// The whole file as bytes. 1 bit: black and white; 4 bits: the sixteen standard colours;
// 8 bits: the picture's own colours (at most 256), the table filled up to 256 entries.
QByteArray EncodeBitmap(const QImage& picture, int depth);

// Writes the picture to the path, replacing a file there. An error is reported through the
// message box (its description, style 64, titled ActiveFormTitle) and answers false.
bool SaveAsBitmap(const QImage& picture, const QString& path, int depth);

} // namespace BMPconvert
