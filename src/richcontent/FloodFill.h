#pragma once

// Filling the area of one colour around a point, without recursion: a picture of millions of
// pixels must not need a stack that deep.

class QColor;
class QImage;

namespace paint {

// Fill styles of the paint tool: 0 solid, 1 transparent, 2 horizontal lines, 3 vertical lines,
// 4 downward diagonal, 5 upward diagonal, 6 cross, 7 diagonal cross.
enum FillStyle {
    FillSolid = 0,
    FillTransparent,
    FillHorizontal,
    FillVertical,
    FillDownward,
    FillUpward,
    FillCross,
    FillDiagonalCross
};

// Whether the fill pattern of `style` covers pixel (x, y); patterns repeat every eight pixels.
bool PatternCovers(int style, int x, int y);

// Floods from (x, y) the 4-connected area of the colour found there with `colour` in the pattern
// of `style`. Answers the number of pixels of the area.
long long FloodFill(QImage& image, int x, int y, const QColor& colour, int style);

} // namespace paint
