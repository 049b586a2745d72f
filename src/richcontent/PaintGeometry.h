#pragma once

// The paint tool's arithmetic that needs no canvas: constrained end points, arrow heads, the
// window layout and rounding as the tool rounds.

#include <QPoint>
#include <cmath>
#include <functional>

namespace paint {

// Shift states as the pointer handlers receive them.
constexpr int ShiftKey = 1;
constexpr int CtrlKey = 2;

// Uniform numbers in [0, 1) for the airbrush and the diffuse filter; tests inject their own.
using RandomSource = std::function<double()>;

// Nearest whole number, a half going to the even neighbour.
inline int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// The end of a drag from start to (x, y): SHIFT alone squares it, with the smaller of |dx| and
// |dy| as the side (a 45-degree line); CTRL alone, where allowed, keeps the longer direction only.
QPoint ConstrainEndPoint(const QPoint& start, int x, int y, int shift, bool ctrlLockAllowed);

// The two head strokes of an arrow from start to end end at p and q; always ten pixels long,
// none for an arrow of no length.
void ArrowHead(const QPoint& start, const QPoint& end, QPoint* p, QPoint* q);

// Geometry of the paint window, all in twips.
struct LayoutInput
{
    int innerWidth = 0;
    int innerHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    int canvasWidth = 0;
    int canvasHeight = 0;
    int toolsWidth = 855;
    int colorHeight = 810;
    int vBarWidth = 255;
    int hBarHeight = 255;
};

struct LayoutResult
{
    int toolsHeight = 0;
    int colorTop = 0;
    int colorWidth = 0;
    bool vBarVisible = false;
    int vBarMax = 0;
    int vBarLeft = 0;
    int vBarHeight = 0;
    bool hBarVisible = false;
    int hBarMax = 0;
    int hBarTop = 0;
    int hBarWidth = 0;
    bool cornerVisible = false;
};

LayoutResult PaintLayout(const LayoutInput& in);

// The scroll value that brings the point at `at` (twips, canvas) to the middle of a view of
// length `view`, for a canvas of length `canvas` and a bar running to `maximum`.
int ScrollValueFor(int at, int view, int canvas, int maximum);

} // namespace paint
