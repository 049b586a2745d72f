/*
 * Tests the paint engine by driving its mouse, handle and selection calls, then scanning the
 * canvas pixel by pixel. It also tests the free helpers ConstrainEndPoint, ArrowHead, PaintLayout
 * and FloodFill directly. The fixture owns a RecordingHost and a PaintEngine bound to it, and
 * SetUp gives the engine a blank 200×200 white canvas. Tests that loop over cases call SetUp
 * again, which replaces only the canvas, so host counters and engine settings carry over. The drag
 * and paintArea helpers build input, while inkBounds and inkCount measure the output.
 */
#include "richcontent/PaintEngine.h"
#include "richcontent/FloodFill.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>
#include <random>

using namespace paint;

namespace {

// A PaintHost that only records the engine's callbacks. undoSteps counts SetImageBuffer calls, and
// tests read that count as recorded undo steps. selectionOn keeps the last flag passed to
// selectionShown.
struct RecordingHost : PaintHost
{
    int undoSteps = 0;
    int selectionReports = 0;
    bool selectionOn = false;
    void SetImageBuffer() override { ++undoSteps; }
    void selectionShown(bool shown) override
    {
        ++selectionReports;
        selectionOn = shown;
    }
};

// Opaque white with alpha 0xFF. The helpers compare pixels against it only after forcing their
// alpha to 0xFF.
const QRgb kWhite = qRgb(255, 255, 255);

// The smallest rectangle holding every pixel that is not white; empty when none.
QRect inkBounds(const QImage& image)
{
    // A null QRect united with a 1×1 rect yields that rect, so the bounds grow only from ink
    // pixels and stay empty on a white image.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) != kWhite)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Counts non-white pixels with the same alpha-blind test as inkBounds; for example, a pencil line
// through three pixels on a blank canvas counts 3.
int inkCount(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xFF000000u) != kWhite;
    return n;
}

class PaintEngineTest : public ::testing::Test
{
protected:
    // Only the image is replaced here; the engine and host are not rebuilt, so looping tests must
    // reset any host counter they assert on.
    void SetUp() override
    {
        QImage blank(200, 200, QImage::Format_RGB32);
        blank.fill(Qt::white);
        engine.setImage(blank);
    }
    // A drag with the left button through the given points.
    void drag(int tool, int shift, const QList<QPoint>& points)
    {
        // points must not be empty. A single point gives a press and release at the same place
        // with no moves, because points.mid(1) is then empty. The shift flags go with every event.
        engine.CurrentTool = tool;
        engine.mouseDown(LeftButton, shift, points.front().x(), points.front().y());
        for (const QPoint& p : points.mid(1))
            engine.mouseMove(LeftButton, shift, p.x(), p.y());
        engine.mouseUp(LeftButton, shift, points.back().x(), points.back().y());
    }
    void paintArea(const QRect& area, QRgb colour)
    {
        // The whole canvas is whitened first, then the area is filled inclusively (QRect right()
        // and bottom() are inclusive). QRect(10, 10, 20, 20) therefore colours x and y from 10 to
        // 29.
        QImage image = engine.image();
        image.fill(Qt::white);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                image.setPixel(x, y, colour);
        engine.setImage(image);
    }
    // The host is declared before the engine, so it is built first and destroyed last, and it
    // outlives the pointer the engine holds.
    RecordingHost host;
    PaintEngine engine { &host };
};

// --- constrained end points and the final figure ---------------------------------------------------

struct DragCase
{
    const char* name;
    int tool;
    int shift;
    QPoint from;
    QPoint to;
    // Built from two inclusive corners, so QRect(QPoint(10, 10), QPoint(38, 38)) spans 29 pixels
    // per side.
    QRect inked; // what the canvas holds after the release
};

class ConstrainedDragTest : public PaintEngineTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(ConstrainedDragTest, LeavesOnlyTheFinalFigure)
{
    const DragCase& c = GetParam();
    // The pointer wanders far beyond the end first: nothing of that may stay behind.
    drag(c.tool, c.shift, { c.from, QPoint(150, 170), QPoint(3, 190), c.to });
    EXPECT_EQ(inkBounds(engine.image()), c.inked) << c.name;
    // A full drag records exactly one step, and the release must clear IsMouseDown.
    EXPECT_EQ(host.undoSteps, 1);
    EXPECT_FALSE(engine.IsMouseDown);
}

// Shift squares the box to the smaller delta: from (10,10) to (40,38), dx=30 and dy=28 give
// (38,38). From (40,40) to (10,20), dx=-30 and dy=-20 give the end (20,20). For the line, Ctrl
// keeps the larger axis, so (40,15) becomes (40,10). Shift makes a 45° line from the smaller
// delta, so (40,30) becomes (30,30). Shift with Ctrl, or Ctrl on a rectangle or ellipse, leaves
// the end point unchanged.
INSTANTIATE_TEST_SUITE_P(Paint, ConstrainedDragTest,
    ::testing::Values(
        // SHIFT squares the box with the smaller of |dx| and |dy| as its side.
        DragCase {
            "rect shift", ToolRectangle, ShiftKey, { 10, 10 }, { 40, 38 }, QRect(QPoint(10, 10), QPoint(38, 38)) },
        DragCase {
            "rect shift tall", ToolRectangle, ShiftKey, { 10, 10 }, { 30, 50 }, QRect(QPoint(10, 10), QPoint(30, 30)) },
        DragCase { "rect shift up-left", ToolRectangle, ShiftKey, { 40, 40 }, { 10, 20 },
            QRect(QPoint(20, 20), QPoint(40, 40)) },
        DragCase { "rect ctrl", ToolRectangle, CtrlKey, { 10, 10 }, { 40, 38 }, QRect(QPoint(10, 10), QPoint(40, 38)) },
        DragCase { "rect both", ToolRectangle, ShiftKey | CtrlKey, { 10, 10 }, { 40, 38 },
            QRect(QPoint(10, 10), QPoint(40, 38)) },
        DragCase { "rect plain", ToolRectangle, 0, { 10, 10 }, { 40, 38 }, QRect(QPoint(10, 10), QPoint(40, 38)) },
        DragCase {
            "line ctrl horizontal", ToolLine, CtrlKey, { 10, 10 }, { 40, 15 }, QRect(QPoint(10, 10), QPoint(40, 10)) },
        DragCase {
            "line ctrl vertical", ToolLine, CtrlKey, { 10, 10 }, { 15, 40 }, QRect(QPoint(10, 10), QPoint(10, 40)) },
        DragCase { "line shift 45", ToolLine, ShiftKey, { 10, 10 }, { 40, 30 }, QRect(QPoint(10, 10), QPoint(30, 30)) },
        DragCase {
            "line both", ToolLine, ShiftKey | CtrlKey, { 10, 10 }, { 40, 15 }, QRect(QPoint(10, 10), QPoint(40, 15)) },
        DragCase {
            "ellipse ctrl", ToolEllipse, CtrlKey, { 10, 10 }, { 50, 30 }, QRect(QPoint(10, 10), QPoint(50, 30)) }),
    [](const auto& info) {
        // gtest parameter names may hold only letters, digits and underscores, so "rect shift
        // up-left" becomes "rect_shift_up_left".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(PaintGeometry, ConstrainEndPointFollowsTheSmallerSide)
{
    // Shift uses min(|30|, |28|) = 28 for both axes.
    EXPECT_EQ(ConstrainEndPoint({ 10, 10 }, 40, 38, ShiftKey, false), QPoint(38, 38));
    EXPECT_EQ(ConstrainEndPoint({ 10, 10 }, 40, 38, CtrlKey, false), QPoint(40, 38));
    // With the last argument true, Ctrl snaps to the axis of the larger delta: |dx|=30 > |dy|=28,
    // so y is held at 10. With false, Ctrl changes nothing.
    EXPECT_EQ(ConstrainEndPoint({ 10, 10 }, 40, 38, CtrlKey, true), QPoint(40, 10));
    EXPECT_EQ(ConstrainEndPoint({ 10, 10 }, 40, 38, ShiftKey | CtrlKey, true), QPoint(40, 38));
}

// --- figures that draw nothing ---------------------------------------------------------------------

struct DegenerateCase
{
    const char* name;
    int tool;
    QPoint to;
    // True when the figure must leave at least one ink pixel.
    bool draws;
};

class DegenerateFigureTest : public PaintEngineTest, public ::testing::WithParamInterface<DegenerateCase>
{
};

TEST_P(DegenerateFigureTest, DrawsOnlyWhereTheFigureExists)
{
    const DegenerateCase& c = GetParam();
    // Each drag starts at (50,50), so the cases below vary only the end point and therefore the
    // width and height.
    drag(c.tool, 0, { QPoint(50, 50), c.to });
    EXPECT_EQ(inkCount(engine.image()) > 0, c.draws) << c.name;
}

// A rectangle of zero width still inks a line, and a rounded rectangle inks even with zero size.
// An ellipse inks nothing unless both its width and height are non-zero.
INSTANTIATE_TEST_SUITE_P(Paint, DegenerateFigureTest,
    ::testing::Values(DegenerateCase { "rect_same_point", ToolRectangle, { 50, 50 }, false },
        DegenerateCase { "rect_same_x", ToolRectangle, { 50, 80 }, true },
        DegenerateCase { "ellipse_same_x", ToolEllipse, { 50, 80 }, false },
        DegenerateCase { "ellipse_same_point", ToolEllipse, { 50, 50 }, false },
        DegenerateCase { "ellipse_proper", ToolEllipse, { 80, 70 }, true },
        DegenerateCase { "roundrect_same_point", ToolRoundRect, { 50, 50 }, true },
        DegenerateCase { "roundrect_same_x", ToolRoundRect, { 50, 80 }, true }),
    [](const auto& info) { return std::string(info.param.name); });

// --- arrow -----------------------------------------------------------------------------------------

TEST(PaintGeometry, ArrowHeadsAreTenPixelsAtFortyFiveDegrees)
{
    QPoint p;
    QPoint q;
    // Each head is 10 pixels long at 45° to the shaft: 10·cos45° ≈ 7.07 rounds to 7, giving
    // (120-7, 50-7) and (120-7, 50+7).
    ArrowHead({ 20, 50 }, { 120, 50 }, &p, &q);
    EXPECT_EQ(p, QPoint(113, 43));
    EXPECT_EQ(q, QPoint(113, 57));
    ArrowHead({ 120, 50 }, { 20, 50 }, &p, &q); // pointing left
    // Reversing the shaft swaps which side p and q fall on, so p is below the shaft here.
    EXPECT_EQ(p, QPoint(27, 57));
    EXPECT_EQ(q, QPoint(27, 43));
    ArrowHead({ 50, 20 }, { 50, 120 }, &p, &q); // straight down
    EXPECT_EQ(p, QPoint(57, 113));
    EXPECT_EQ(q, QPoint(43, 113));
    // With no direction, both heads collapse onto the tip rather than getting an arbitrary angle.
    ArrowHead({ 60, 60 }, { 60, 60 }, &p, &q); // no length: heads of no length
    EXPECT_EQ(p, QPoint(60, 60));
    EXPECT_EQ(q, QPoint(60, 60));
}

TEST_F(PaintEngineTest, ArrowHeadsEndAtTheSamePointsAtEveryPenWidth)
{
    // DotSizeIndex 0 to 7 is reported as pen 1 to 8. Each pass calls SetUp so earlier arrows are
    // gone.
    for (int size = 0; size < 8; ++size) {
        SetUp();
        engine.DotSizeIndex = size;
        drag(ToolArrow, 0, { QPoint(20, 50), QPoint(120, 50) });
        const QImage& image = engine.image();
        EXPECT_EQ(image.pixel(113, 43), qRgb(0, 0, 0)) << "pen " << size + 1;
        EXPECT_EQ(image.pixel(113, 57), qRgb(0, 0, 0)) << "pen " << size + 1;
        // Past the end of a stroke lies only the rounding of the pen.
        const int beyond = (size + 1) / 2 + 2;
        EXPECT_EQ(image.pixel(113 - beyond, 43 - beyond), kWhite) << "pen " << size + 1;
        EXPECT_EQ(image.pixel(113 - beyond, 57 + beyond), kWhite) << "pen " << size + 1;
    }
}

TEST_F(PaintEngineTest, ArrowOfNoLengthLeavesOnlyThePenDot)
{
    engine.DotSizeIndex = 3;
    drag(ToolArrow, 0, { QPoint(60, 60), QPoint(60, 60) });
    const QRect inked = inkBounds(engine.image());
    // The 9×9 box from (56,56) to (64,64) is centred on (60,60) and allows for the dot of pen
    // index 3.
    EXPECT_TRUE(QRect(56, 56, 9, 9).contains(inked)) << inked.x() << "," << inked.y() << " " << inked.width();
}

// --- airbrush ----------------------------------------------------------------------------------------

TEST_F(PaintEngineTest, AirbrushSetsAQuarterOfTheSquareOfItsSide)
{
    struct Case
    {
        int dotSize;
        int side;
        int dots;
    };
    // Index 0 sprays a 4-pixel square with 4 dots and index 7 a 32-pixel square with 256 dots;
    // each count is side²/4.
    for (const Case c : { Case { 0, 4, 4 }, Case { 7, 32, 256 } }) {
        SetUp();
        // A source that lays the dots on a grid, so that none falls on another.
        int draws = 0;
        const int perRow = c.side / 2;
        engine.setRandomSource([&] {
            // Even draws give the x fraction of a dot and odd draws its y fraction, each 2k/side
            // for k below side/2. This puts dots on every second row and column so none overlap.
            // For side 4, the four dots fall at fractions (0,0), (0.5,0), (0,0.5) and (0.5,0.5).
            const int dot = draws / 2;
            const bool second = draws++ % 2;
            return second ? (2.0 * (dot / perRow)) / c.side : (2.0 * (dot % perRow)) / c.side;
        });
        engine.DotSizeIndex = c.dotSize;
        engine.CurrentTool = ToolAirbrush;
        engine.mouseDown(LeftButton, 0, 100, 100);
        // The press alone sprays the full set, taking two random numbers per dot.
        EXPECT_EQ(draws, 2 * c.dots) << "side " << c.side;
        EXPECT_EQ(inkCount(engine.image()), c.dots) << "side " << c.side;
        engine.mouseUp(LeftButton, 0, 100, 100);
    }
}

TEST_F(PaintEngineTest, AirbrushDotsStayInsideTheirSquare)
{
    // A fixed seed makes the scattered dots repeatable.
    std::mt19937 seeded(7);
    engine.setRandomSource([&] { return std::uniform_real_distribution<double>(0.0, 1.0)(seeded); });
    engine.DotSizeIndex = 7;
    engine.setForeColor(Qt::red);
    engine.CurrentTool = ToolAirbrush;
    engine.mouseDown(LeftButton, 0, 100, 100);
    engine.mouseMove(LeftButton, 0, 110, 100);
    engine.mouseUp(LeftButton, 0, 110, 100);
    const QRect inked = inkBounds(engine.image());
    // With a 32-pixel square centred on each position, the sprays at x=100 and x=110 reach
    // 100-16=84 to 110+16=126 horizontally and 84 to 116 vertically.
    EXPECT_TRUE(QRect(QPoint(84, 84), QPoint(126, 116)).contains(inked));
    EXPECT_GT(inkCount(engine.image()), 200);
}

// --- polygon and curve -------------------------------------------------------------------------------

TEST_F(PaintEngineTest, PolygonOfOneClickDrawsNothingYetRecordsAStep)
{
    // One click starts a polygon and leaves it open; finishing it with a double click inks nothing
    // but still records a step.
    drag(ToolPolygon, 0, { QPoint(40, 40) });
    EXPECT_TRUE(engine.PolygonActive);
    engine.DoubleClickAction();
    EXPECT_FALSE(engine.PolygonActive);
    EXPECT_EQ(inkCount(engine.image()), 0);
    EXPECT_EQ(host.undoSteps, 1);
}

TEST_F(PaintEngineTest, PolygonExistsOnlyAsOverlayUntilFinished)
{
    engine.FillOption = 1;
    engine.setFillColor(Qt::green);
    // The first drag lays the edge (20,20)-(80,20), and each later click adds a vertex, closing a
    // square on (20,80).
    drag(ToolPolygon, 0, { QPoint(20, 20), QPoint(80, 20) });
    drag(ToolPolygon, 0, { QPoint(80, 80) });
    drag(ToolPolygon, 0, { QPoint(20, 80) });
    // Until it is finished, the polygon is kept off the canvas and no step is recorded.
    EXPECT_EQ(inkCount(engine.image()), 0);
    EXPECT_EQ(host.undoSteps, 0);
    engine.DoubleClickAction();
    // Fill option 1 fills the inside with the fill colour and draws the outline in black.
    EXPECT_EQ(engine.image().pixel(50, 50), qRgb(0, 255, 0));
    EXPECT_EQ(engine.image().pixel(20, 50), qRgb(0, 0, 0));
    EXPECT_EQ(host.undoSteps, 1);
}

TEST_F(PaintEngineTest, CurveIsFinishedInTheForegroundColour)
{
    engine.setForeColor(QColor(200, 0, 0));
    // A single click shows a curve with handles but leaves the canvas white.
    drag(ToolCurve, 0, { QPoint(100, 100) });
    ASSERT_TRUE(engine.curveShown());
    EXPECT_EQ(inkCount(engine.image()), 0);
    // Dragging on the canvas carries the whole curve.
    drag(ToolCurve, 0, { QPoint(100, 100), QPoint(90, 95) });
    // Dragging from (100,100) to (90,95) shifts the whole curve by (-10,-5), so handle 0 moves
    // from (50,50) to (40,45).
    EXPECT_EQ(engine.handleTopLeft(0), QPoint(40, 45));
    engine.DoubleClickAction();
    EXPECT_FALSE(engine.curveShown());
    const QImage& image = engine.image();
    // The curve runs from the middle of the first handle to the middle of the last.
    EXPECT_EQ(image.pixel(42, 47), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(142, 147), qRgb(200, 0, 0));
    // Only white and the exact curve colour may appear, so no blended pixel or handle mark may
    // remain after finishing.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_TRUE(image.pixel(x, y) == kWhite || image.pixel(x, y) == qRgb(200, 0, 0));
    EXPECT_EQ(host.undoSteps, 1);
}

TEST_F(PaintEngineTest, DraggingOneCurveHandleMovesOnlyIt)
{
    drag(ToolCurve, 0, { QPoint(100, 100) });
    // (151,151) lies on the last handle, whose top-left is at (150,150).
    const int handle = engine.handleAt(QPoint(151, 151));
    ASSERT_EQ(handle, 3);
    engine.handleDown(handle, 151, 151);
    // A pointer move of (+10,-10) moves that handle's top-left to (160,140), while handle 0 stays
    // at (50,50).
    engine.handleMove(161, 141);
    engine.handleUp();
    EXPECT_EQ(engine.handleTopLeft(3), QPoint(160, 140));
    EXPECT_EQ(engine.handleTopLeft(0), QPoint(50, 50));
}

// --- fill --------------------------------------------------------------------------------------------

TEST_F(PaintEngineTest, FillStaysInsideAClosedOutline)
{
    // This leaves a black outline from (20,20) to (60,60).
    drag(ToolRectangle, 0, { QPoint(20, 20), QPoint(60, 60) });
    engine.setForeColor(Qt::blue);
    engine.CurrentTool = ToolFill;
    engine.mouseDown(LeftButton, 0, 40, 40);
    engine.mouseUp(LeftButton, 0, 40, 40);
    const QImage& image = engine.image();
    // The fill covers the inside from 21 to 59, keeps the black border and does not leak past it.
    EXPECT_EQ(image.pixel(21, 21), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(59, 59), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(20, 40), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(19, 40), kWhite);
    EXPECT_EQ(image.pixel(100, 100), kWhite);
}

TEST(FloodFill, FillsALargeCanvasWithoutRecursion)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(Qt::white);
    // A comb of walls makes the area wind back and forth.
    for (int x = 100; x < 4000; x += 200)
        for (int y = (x / 200) % 2 ? 0 : 10; y < ((x / 200) % 2 ? 2990 : 3000); ++y)
            image.setPixel(x, y, qRgb(0, 0, 0));
    // FloodFill returns the number of pixels it changed: every pixel except the 20×2990 wall
    // pixels.
    const long long filled = FloodFill(image, 0, 0, Qt::red, FillSolid);
    EXPECT_EQ(filled, 4000LL * 3000LL - 20LL * 2990LL);
    EXPECT_EQ(image.pixel(3999, 2999), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(100, 500), qRgb(0, 0, 0));
}

TEST(FloodFill, PatternsAndTheirEdges)
{
    struct Case
    {
        int style;
        QPoint covered;
        QPoint open;
    };
    // Each case fills a white 16×16 image from (4,4) and names one pixel the pattern covers and a
    // neighbour it leaves white.
    for (const Case c : { Case { FillHorizontal, { 3, 8 }, { 3, 9 } }, Case { FillVertical, { 8, 3 }, { 9, 3 } },
             Case { FillDownward, { 5, 5 }, { 5, 6 } }, Case { FillUpward, { 7, 0 }, { 6, 0 } },
             Case { FillCross, { 0, 5 }, { 5, 5 } }, Case { FillDiagonalCross, { 2, 5 }, { 2, 4 } } }) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        FloodFill(image, 4, 4, Qt::red, c.style);
        EXPECT_EQ(image.pixel(c.covered), qRgb(255, 0, 0)) << "style " << c.style;
        EXPECT_EQ(image.pixel(c.open), kWhite) << "style " << c.style;
    }
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Each of these returns 0 and leaves the image untouched: the area already has the colour, the
    // style is FillTransparent, or the start lies outside the image.
    EXPECT_EQ(FloodFill(image, 3, 3, Qt::red, FillSolid), 0); // the area has the colour already
    EXPECT_EQ(FloodFill(image, 3, 3, Qt::blue, FillTransparent), 0);
    EXPECT_EQ(FloodFill(image, -1, 3, Qt::blue, FillSolid), 0);
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0));
}

// --- selection ---------------------------------------------------------------------------------------

TEST_F(PaintEngineTest, ShortDragMakesNoSelection)
{
    // The ends give a drag one pixel wide, one pixel high, or of no size.
    for (const QPoint end : { QPoint(11, 40), QPoint(40, 11), QPoint(10, 10) }) {
        SetUp();
        // Set beforehand so the test sees that the engine actively reports the selection as
        // hidden.
        host.selectionOn = true;
        drag(ToolSelect, 0, { QPoint(10, 10), end });
        EXPECT_FALSE(engine.selectionShown());
        EXPECT_FALSE(host.selectionOn);
        EXPECT_FALSE(engine.SelectionInPlace);
    }
}

TEST_F(PaintEngineTest, SelectionWithShiftIsSquare)
{
    drag(ToolSelect, ShiftKey, { QPoint(10, 10), QPoint(41, 31) });
    ASSERT_TRUE(engine.selectionShown());
    // The selection lies strictly inside the dragged corners. Here the smaller delta is 21, so the
    // end becomes (31,31), and the inside runs from 11 to 30, a 20×20 square.
    EXPECT_EQ(engine.selectionRect(), QRect(11, 11, 20, 20));
}

class SelectionMoveTest : public PaintEngineTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SelectionMoveTest, MovingLeavesTheBackgroundOrACopy)
{
    const bool ctrl = GetParam();
    paintArea(QRect(10, 10, 20, 20), qRgb(255, 0, 0));
    // Dragging from (9,9) to (30,30) selects 10 to 29, exactly the red block.
    drag(ToolSelect, 0, { QPoint(9, 9), QPoint(30, 30) });
    ASSERT_TRUE(engine.selectionShown());
    ASSERT_EQ(engine.selectionRect(), QRect(10, 10, 20, 20));
    EXPECT_TRUE(host.selectionOn);
    EXPECT_TRUE(engine.SelectionInPlace);

    ASSERT_TRUE(engine.selectionAt(QPoint(15, 15)));
    engine.selectionDown(LeftButton, ctrl ? CtrlKey : 0, 15, 15);
    // The moves add up to (+50,0) from the press, so the frame ends at (60,10).
    engine.selectionMove(45, 25);
    engine.selectionMove(65, 15);
    engine.selectionUp();
    EXPECT_EQ(engine.selectionRect(), QRect(60, 10, 20, 20));
    EXPECT_FALSE(engine.SelectionInPlace);
    const int before = host.undoSteps;
    engine.DropSelection();
    EXPECT_EQ(host.undoSteps, before + 1);
    EXPECT_FALSE(host.selectionOn);
    const QImage& image = engine.image();
    EXPECT_EQ(image.pixel(60, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(79, 29), qRgb(255, 0, 0));
    // Without Ctrl the vacated area shows white background; with Ctrl the original stays, leaving
    // a copy.
    const QRgb left = ctrl ? qRgb(255, 0, 0) : kWhite;
    EXPECT_EQ(image.pixel(10, 10), left);
    EXPECT_EQ(image.pixel(29, 29), left);
}

INSTANTIATE_TEST_SUITE_P(Paint, SelectionMoveTest, ::testing::Bool(),
    [](const auto& info) { return std::string(info.param ? "WithCtrl" : "WithoutCtrl"); });

TEST_F(PaintEngineTest, UnmovedSelectionDroppedRecordsNoStep)
{
    drag(ToolSelect, 0, { QPoint(9, 9), QPoint(30, 30) });
    ASSERT_TRUE(engine.selectionShown());
    // A selection that never left its place and is dropped changes nothing, so no step is
    // recorded.
    engine.DoubleClickAction();
    EXPECT_FALSE(engine.selectionShown());
    EXPECT_EQ(host.undoSteps, 0);
    // Drawing the frame turns it into a floating one, whose drop is a step.
    drag(ToolSelect, 0, { QPoint(9, 9), QPoint(30, 30) });
    engine.DrawSelectionRect();
    engine.DropSelection();
    EXPECT_EQ(host.undoSteps, 1);
}

// --- other tools ---------------------------------------------------------------------------------------

TEST_F(PaintEngineTest, EveryReleaseButOfTheFiguresThatWaitRecordsAStep)
{
    struct Case
    {
        int tool;
        int steps;
    };
    // Drags from (30,30) to (40,40). Select, text, polygon and curve wait for more input, and zoom
    // records no step either; every other tool listed records one.
    for (const Case c : { Case { ToolPick, 1 }, Case { ToolPencil, 1 }, Case { ToolEraser, 1 }, Case { ToolFill, 1 },
             Case { ToolBrush, 1 }, Case { ToolHand, 1 }, Case { ToolFilterBrush, 1 }, Case { ToolSelect, 0 },
             Case { ToolText, 0 }, Case { ToolPolygon, 0 }, Case { ToolCurve, 0 }, Case { ToolZoom, 0 } }) {
        // The host persists across cases, so the count is reset each time.
        host.undoSteps = 0;
        drag(c.tool, 0, { QPoint(30, 30), QPoint(40, 40) });
        EXPECT_EQ(host.undoSteps, c.steps) << "tool " << c.tool;
        // This closes any pending polygon, curve or selection before the next tool runs.
        engine.DoubleClickAction();
    }
}

TEST_F(PaintEngineTest, PickTakesForegroundWithLeftAndFillWithRight)
{
    paintArea(QRect(5, 5, 1, 1), qRgb(10, 20, 30));
    engine.CurrentTool = ToolPick;
    // The right button takes the fill colour and leaves no drag in progress; the left button takes
    // the foreground colour.
    engine.mouseDown(RightButton, 0, 5, 5);
    EXPECT_EQ(engine.fillColor(), QColor(10, 20, 30));
    EXPECT_FALSE(engine.IsMouseDown);
    engine.mouseDown(LeftButton, 0, 5, 5);
    EXPECT_EQ(engine.foreColor(), QColor(10, 20, 30));
}

TEST_F(PaintEngineTest, PencilJoinsThePointsOfTheDrag)
{
    drag(ToolPencil, 0, { QPoint(10, 10), QPoint(30, 10), QPoint(30, 30) });
    // (20,10) lies between the first two points and (30,20) between the last two, and the ink
    // stays inside their box.
    EXPECT_EQ(inkBounds(engine.image()), QRect(QPoint(10, 10), QPoint(30, 30)));
    EXPECT_EQ(engine.image().pixel(20, 10), qRgb(0, 0, 0));
    EXPECT_EQ(engine.image().pixel(30, 20), qRgb(0, 0, 0));
}

TEST_F(PaintEngineTest, BrushShapesStayInsideTheirSquare)
{
    engine.DotSizeIndex = 1; // a = 6
    // Each shape is one click at (50,50) on a fresh canvas, and its ink must fit within 6 pixels
    // of the centre: 44 to 56.
    for (int shape = 0; shape < 10; ++shape) {
        SetUp();
        engine.BrushShape = shape;
        drag(ToolBrush, 0, { QPoint(50, 50) });
        const QRect inked = inkBounds(engine.image());
        EXPECT_FALSE(inked.isEmpty()) << "shape " << shape;
        EXPECT_TRUE(QRect(QPoint(44, 44), QPoint(56, 56)).contains(inked)) << "shape " << shape;
    }
}

TEST_F(PaintEngineTest, ResizingKeepsThePictureAndPadsWithBackground)
{
    drag(ToolPencil, 0, { QPoint(5, 5) });
    // Growing to 300×100 keeps pixel (5,5) and fills the new area with white.
    engine.resizeCanvas(300, 100);
    EXPECT_EQ(engine.image().size(), QSize(300, 100));
    EXPECT_EQ(engine.image().pixel(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(engine.image().pixel(299, 50), kWhite);
    // A zero width is refused, and the canvas keeps its size.
    engine.resizeCanvas(0, 100); // never to nothing
    EXPECT_EQ(engine.image().size(), QSize(300, 100));
}

// --- layout --------------------------------------------------------------------------------------------

TEST(PaintGeometry, LayoutShowsBarsOnlyForAnOversizedCanvas)
{
    LayoutInput in;
    in.innerWidth = 7440;
    in.innerHeight = 7395;
    in.windowWidth = 7530;
    in.windowHeight = 8115;
    in.canvasWidth = 6400;
    in.canvasHeight = 6000;
    LayoutResult r = PaintLayout(in);
    EXPECT_FALSE(r.vBarVisible);
    EXPECT_FALSE(r.hBarVisible);
    EXPECT_FALSE(r.cornerVisible);
    // Without bars the tool column is innerHeight less 900 and the colour row starts 1110 above
    // the bottom.
    EXPECT_EQ(r.toolsHeight, 7395 - 900);
    EXPECT_EQ(r.colorTop, 7395 - 1110);

    in.canvasWidth = 20000;
    in.canvasHeight = 20000;
    r = PaintLayout(in);
    EXPECT_TRUE(r.vBarVisible);
    EXPECT_TRUE(r.hBarVisible);
    EXPECT_TRUE(r.cornerVisible);
    // With the horizontal bar shown the vertical maximum is measured with 1850.
    EXPECT_EQ(r.vBarMax, roundEven((20000 - (8115 - 255 - 1850)) / 10.0));
    EXPECT_EQ(r.hBarMax, roundEven((20000 - (7530 - 255 - 1050)) / 10.0));
}

} // namespace
