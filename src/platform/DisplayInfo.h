#pragma once

#include <QRect>
#include <QSize>

namespace platform {

// The primary screen's size in pixels, injectable so tests choose it.
class DisplayInfo
{
public:
    static QSize screenSize();
    static void setScreenSize(const QSize& size); // an invalid size restores the real screen
    // Where windows may stand: the primary screen less its panels (the whole chosen size in tests).
    static QRect availableArea();
    static int bitsPerPixel();
};

} // namespace platform
