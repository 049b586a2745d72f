#pragma once

// The paint window's pictures: the tool buttons, the brush shapes and the pointer files.

#include <QImage>
#include <QPoint>
#include <QString>

namespace paintpictures {

// Tool button picture of tool 0..17.
QImage toolPicture(int tool, int width, int height);
// Brush shape 0..9 as the brush draws it.
QImage brushPicture(int shape, int width, int height);
// Pointer by name ("pick", "cross" ...); its hot spot travels in the image's text "hotspot" as "x,y".
QImage cursorPicture(const QString& name, int width, int height);
bool knownCursor(const QString& name);
// Writes a Windows cursor file (.cur): one 32-bit picture with its AND mask and hot spot.
bool writeCursor(const QString& path, const QImage& image, QString* error);

} // namespace paintpictures
