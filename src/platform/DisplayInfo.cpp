/*
 * Reports the primary screen's size, usable area and colour depth. A size set through
 * setScreenSize, while it is valid, replaces the screen for the first two.
 */
#include "platform/DisplayInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace {
// A default-constructed QSize is invalid, so the real screen is used until setScreenSize gives a
// valid size.
QSize g_override;
}

QSize DisplayInfo::screenSize()
{
    if (g_override.isValid())
        return g_override;
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->size();
    // With no primary screen, the size falls back to 1024 by 768.
    return QSize(1024, 768);
}

QRect DisplayInfo::availableArea()
{
    if (g_override.isValid())
        return QRect(QPoint(0, 0), g_override);
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(QPoint(0, 0), screenSize());
}

void DisplayInfo::setScreenSize(const QSize& size)
{
    g_override = size;
}

int DisplayInfo::bitsPerPixel()
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->depth();
    return 24;
}

} // namespace platform
