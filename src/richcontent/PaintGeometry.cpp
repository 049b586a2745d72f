/*
 * Stateless geometry for the paint tool. It constrains a dragged end point, places an arrow's two
 * barbs, and lays out the paint window's scroll bars and panels. It also turns a point into the
 * scroll value that centres it.
 */
#include "richcontent/PaintGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace paint {

QPoint ConstrainEndPoint(const QPoint& start, int x, int y, int shift, bool ctrlLockAllowed)
{
    const int dx = x - start.x();
    const int dy = y - start.y();
    // Shift cuts the longer offset to the shorter one's length and keeps its direction. Start
    // (0,0) with the pointer at (3,-7) gives (3,-3).
    if (shift == ShiftKey) {
        if (std::abs(dy) >= std::abs(dx))
            return { x, y > start.y() ? start.y() + std::abs(dx) : start.y() - std::abs(dx) };
        return { x > start.x() ? start.x() + std::abs(dy) : start.x() - std::abs(dy), y };
    }
    // Ctrl, where allowed, keeps only the longer offset, so (3,-7) becomes (0,-7). shift must
    // equal one key exactly, so holding both applies neither.
    if (shift == CtrlKey && ctrlLockAllowed) {
        if (std::abs(dy) >= std::abs(dx))
            return { start.x(), y };
        return { x, start.y() };
    }
    return { x, y };
}

void ArrowHead(const QPoint& start, const QPoint& end, QPoint* p, QPoint* q)
{
    constexpr double pi = 3.14159265358979;
    // e is the shaft's angle in degrees, in (-90, 90), with 90 for a vertical shaft. d turns the
    // barbs to point back from end. For start (0,0) and end (10,0), e=0, d=1, and the barbs come
    // out at (3,-7) and (3,7).
    const double e = start.x() == end.x()
        ? 90.0
        : std::atan(double(end.y() - start.y()) / double(end.x() - start.x())) * 180.0 / pi;
    int d = 0;
    if (start.x() < end.x())
        d = 1;
    else if (end.x() < start.x())
        d = -1;
    else if (start.y() < end.y())
        d = 1;
    else if (end.y() < start.y())
        d = -1;
    const double a = (45.0 + e) * pi / 180.0;
    const double b = (45.0 - e) * pi / 180.0;
    *p = QPoint(roundEven(end.x() - 10.0 * std::cos(a) * d), roundEven(end.y() - 10.0 * std::sin(a) * d));
    *q = QPoint(roundEven(end.x() - 10.0 * std::cos(b) * d), roundEven(end.y() + 10.0 * std::sin(b) * d));
}

LayoutResult PaintLayout(const LayoutInput& in)
{
    LayoutResult r;
    r.toolsHeight = in.innerHeight - 900;
    r.colorTop = in.innerHeight - 1110;
    r.colorWidth = in.windowWidth - 90;

    // Each bar's maximum is the canvas overflow past the space available, in steps of ten, and a
    // bar shows only if that maximum is positive.
    r.vBarMax = roundEven((in.canvasHeight - (in.windowHeight - 1950)) / 10.0);
    r.vBarVisible = r.vBarMax > 0;
    const int v = r.vBarVisible ? in.vBarWidth : 0;
    if (r.vBarVisible) {
        r.vBarLeft = in.windowWidth - in.vBarWidth - 110;
        r.vBarHeight = in.innerHeight - in.colorHeight - 150;
    }

    r.hBarMax = roundEven((in.canvasWidth - (in.windowWidth - v - 1050)) / 10.0);
    r.hBarVisible = r.hBarMax > 0;
    if (r.hBarVisible) {
        r.hBarTop = r.colorTop - in.hBarHeight + 110;
        r.hBarWidth = in.windowWidth - in.toolsWidth - v - 90;
        // The vertical bar is measured again with the horizontal one in place; whether it shows
        // is not decided again.
        r.vBarMax = roundEven((in.canvasHeight - (in.windowHeight - in.hBarHeight - 1850)) / 10.0);
        if (r.vBarVisible)
            r.vBarHeight = in.innerHeight - in.colorHeight - in.hBarHeight - 150;
    }
    r.cornerVisible = r.vBarVisible && r.hBarVisible;
    return r;
}

int ScrollValueFor(int at, int view, int canvas, int maximum)
{
    // Equal canvas and view would divide by zero, so the value is 0.
    if (canvas == view)
        return 0;
    // at - view/2 puts the view's edge where the view centres on at, scaled from [0, canvas -
    // view] onto [0, maximum] and then clamped. For at 500, view 200, canvas 1000 and maximum 80,
    // the value is 400/800*80 = 40.
    const int value = roundEven(double(at - view / 2.0) / double(canvas - view) * maximum);
    return std::clamp(value, 0, std::max(0, maximum));
}

} // namespace paint
