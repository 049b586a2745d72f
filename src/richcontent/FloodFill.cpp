/*
 * Fills a 4-connected region of one colour in a QImage with a solid or hatched pattern. FloodFill
 * scans spans using an explicit seed stack, records the region in a byte map, and then paints the
 * marked pixels wherever PatternCovers answers true. The answered count is the region's size, even
 * when a pattern paints only part of it.
 */
#include "richcontent/FloodFill.h"

#include <QColor>
#include <QImage>

#include <vector>

namespace paint {

bool PatternCovers(int style, int x, int y)
{
    // The low three bits place a pixel in its 8×8 tile. For example, FillDownward covers both (3,
    // 3) and (11, 19), since both sit at tile position (3, 3).
    const int cx = x & 7;
    const int cy = y & 7;
    switch (style) {
    case FillSolid:
        return true;
    case FillHorizontal:
        return cy == 0;
    case FillVertical:
        return cx == 0;
    case FillDownward:
        return cx == cy;
    case FillUpward:
        return cx == 7 - cy;
    case FillCross:
        return cx == 0 || cy == 0;
    case FillDiagonalCross:
        return cx == cy || cx == 7 - cy;
    default:
        return false;
    }
}

long long FloodFill(QImage& image, int x, int y, const QColor& colour, int style)
{
    // Points outside the picture and the transparent style leave the image unchanged and answer 0.
    if (image.isNull() || x < 0 || y < 0 || x >= image.width() || y >= image.height() || style == FillTransparent)
        return 0;
    // Other formats are converted so that each scanline can be read as 32-bit QRgb values.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Alpha is forced to opaque on both sides, so pixels that differ only in alpha count as one
    // colour.
    const QRgb target = image.pixel(x, y) | 0xFF000000u;
    const QRgb paint = colour.rgb() | 0xFF000000u;
    if (style == FillSolid && paint == target)
        return 0;

    // Pixels of the area are marked first and painted afterwards, so that a pattern whose
    // colour equals the area's colour cannot make the scan leak or stop.
    std::vector<unsigned char> inArea(size_t(w) * size_t(h), 0);
    auto row = [&](int yy) { return reinterpret_cast<const QRgb*>(image.constScanLine(yy)); };
    auto matches = [&](const QRgb* line, int xx, int yy) {
        return (line[xx] | 0xFF000000u) == target && !inArea[size_t(yy) * size_t(w) + size_t(xx)];
    };

    std::vector<QPoint> seeds;
    seeds.reserve(1024);
    seeds.emplace_back(x, y);
    long long count = 0;
    while (!seeds.empty()) {
        const QPoint s = seeds.back();
        seeds.pop_back();
        const QRgb* line = row(s.y());
        // A seed may have been covered by another span since it was pushed.
        if (!matches(line, s.x(), s.y()))
            continue;
        int left = s.x();
        while (left > 0 && matches(line, left - 1, s.y()))
            --left;
        int right = s.x();
        while (right + 1 < w && matches(line, right + 1, s.y()))
            ++right;
        unsigned char* mark = &inArea[size_t(s.y()) * size_t(w)];
        for (int xx = left; xx <= right; ++xx)
            mark[xx] = 1;
        count += right - left + 1;
        for (int ny : { s.y() - 1, s.y() + 1 }) {
            if (ny < 0 || ny >= h)
                continue;
            const QRgb* next = row(ny);
            bool inRun = false;
            for (int xx = left; xx <= right; ++xx) {
                const bool m = matches(next, xx, ny);
                // One seed is pushed per run of matching pixels. A row below that matches at 2–4
                // and at 7 gets seeds at 2 and 7.
                if (m && !inRun)
                    seeds.emplace_back(xx, ny);
                inRun = m;
            }
        }
    }

    for (int yy = 0; yy < h; ++yy) {
        const unsigned char* mark = &inArea[size_t(yy) * size_t(w)];
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(yy));
        for (int xx = 0; xx < w; ++xx)
            if (mark[xx] && PatternCovers(style, xx, yy))
                line[xx] = paint;
    }
    return count;
}

} // namespace paint
