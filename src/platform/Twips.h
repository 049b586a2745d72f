#pragma once

#include <QColor>
#include <QRect>

namespace platform {

// Window positions are given in twips: 15 twips make a pixel.
constexpr int tw(int twips)
{
    return twips / 15;
}

inline QRect twRect(int left, int top, int width, int height)
{
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

// Colour numbers are stored blue-green-red (red in the low byte).
inline QColor vbColor(long bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline long toVbColor(const QColor& c)
{
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

} // namespace platform
