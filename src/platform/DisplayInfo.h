#pragma once

#include <QSize>

namespace platform {

// The primary screen's size in pixels, injectable so tests choose it.
class DisplayInfo
{
public:
    static QSize screenSize();
    static void setScreenSize(const QSize& size); // an invalid size restores the real screen
    static int bitsPerPixel();
};

} // namespace platform
