#pragma once

// The paint tool's pixel filters. They work on the picture's scan lines; the modes that look at
// neighbours read from a copy of the region taken first, so a pixel changed earlier never feeds
// a later one. Pixels outside the bitmap read as the invalid colour (-1, 0, 0) and take no writes.

#include "richcontent/PaintGeometry.h"

#include <QRgb>
#include <functional>

class QImage;

namespace mdlFilter {

enum FilterMode {
    FilterBlackWhite = 0,
    FilterBlur,
    FilterLight,
    FilterCrease,
    FilterDirty,
    FilterDiffuse,
    FilterEmboss,
    FilterGrayBlackWhite,
    FilterGrayscale,
    FilterNone,
    FilterReplaceColors,
    FilterSharpen,
    FilterSnow,
    FilterWave,
    FilterCount
};

struct FilterOptions
{
    QRgb replaceFrom = 0; // filter 10: this colour becomes replaceTo
    QRgb replaceTo = 0;
    paint::RandomSource random; // Diffuse; a fixed sequence in tests
    // Called with the percent done while a region of 256 pixels or more is filtered.
    std::function<void(int percent)> progress;
};

// Filters the pixels x0..x1, y0..y1 (both ends included) of the target. All four -1: the whole
// picture, and the coordinates receive 0, 0, width, height (the last column and row lying just
// outside the bitmap).
void ApplyFilter(int mode, QImage& target, int& x0, int& y0, int& x1, int& y1, const FilterOptions& options);

// Red, green and blue of a colour number red + 256 green + 65536 blue, each remainder taking the
// sign of the colour (the invalid colour -1 splits into -1, 0, 0).
void GetRGB(long colour, int& red, int& green, int& blue);

} // namespace mdlFilter
