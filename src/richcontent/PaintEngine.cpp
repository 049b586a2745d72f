/*
 * Holds the picture as an RGB32 image and turns pointer events into drawing on it, according to
 * the current tool and choices. Press, move and release arrive through mouseDown, mouseMove and
 * mouseUp. Freehand tools mark the image at each position through dab. Figures are held as pending
 * state instead: the rubber band, polygon points, curve handles and floating selection.
 * paintOverlay draws that pending state in exclusive-or until a release or double click commits it
 * through drawOnImage. Most changes end in changed(), which asks the host to repaint, and
 * committed strokes also call the host's SetImageBuffer.
 */
#include "richcontent/PaintEngine.h"

#include "richcontent/FloodFill.h"

#include <QPainter>
#include <QPainterPath>
#include <chrono>
#include <random>

namespace paint {

namespace {

// Maps a fill style choice to a Qt brush pattern. Any value not listed gives no brush, so the
// shape is left unfilled.
Qt::BrushStyle brushStyle(int fillStyle)
{
    switch (fillStyle) {
    case FillSolid:
        return Qt::SolidPattern;
    case FillHorizontal:
        return Qt::HorPattern;
    case FillVertical:
        return Qt::VerPattern;
    case FillDownward:
        return Qt::FDiagPattern;
    case FillUpward:
        return Qt::BDiagPattern;
    case FillCross:
        return Qt::CrossPattern;
    case FillDiagonalCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::NoBrush;
    }
}

// Border style 0 and any unknown value give a solid line; 1 to 4 pick the dash patterns.
Qt::PenStyle penStyle(int borderStyle)
{
    switch (borderStyle) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// The pixels from one corner to the other, both included, whichever way the drag went.
QRect spanned(const QPoint& a, const QPoint& b)
{
    // For a=(10,5) and b=(3,8) the rect runs from (3,5) to (10,8), which is 8 by 4 pixels, because
    // QRect's two-point form includes both corners.
    return QRect(
        QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())), QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// A segment of no length still leaves the pen's dot.
void segment(QPainter& p, const QPoint& a, const QPoint& b)
{
    if (a == b)
        p.drawPoint(a);
    else
        p.drawLine(a, b);
}

RandomSource clockSeededSource()
{
    // The engine is held through a shared pointer captured by the lambda, so copies of the
    // returned source draw from one sequence. Seeding from the steady clock varies the spray from
    // run to run, and setRandomSource can replace the source.
    auto engine = std::make_shared<std::mt19937>(unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Each call yields a value in [0, 1).
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

} // namespace

// A null host is replaced by m_noHost, whose methods do nothing, so the m_host calls below need no
// null check.
PaintEngine::PaintEngine(PaintHost* host)
    : m_host(host ? host : &m_noHost)
    , m_random(clockSeededSource())
{
    // A new canvas starts at 424 by 398 pixels, filled with the background colour.
    m_image = QImage(424, 398, QImage::Format_RGB32);
    m_image.fill(m_background);
}

// --- the picture -------------------------------------------------------------------------------

void PaintEngine::setImage(const QImage& image)
{
    // The picture is kept as RGB32 so that pixel reads, setPixel in the airbrush and exclusive-or
    // drawing all work on one format. The canvas takes the new image's size.
    m_image = image.convertToFormat(QImage::Format_RGB32);
    changed();
}

void PaintEngine::resizeCanvas(int width, int height)
{
    // Non-positive sizes and the current size are ignored, and no repaint is requested for them.
    if (width <= 0 || height <= 0 || (width == m_image.width() && height == m_image.height()))
        return;
    // The old picture is painted at the top-left of a background-filled image. Growing adds
    // background on the right and bottom, and shrinking crops those sides.
    QImage resized(width, height, QImage::Format_RGB32);
    resized.fill(m_background);
    QPainter p(&resized);
    p.drawImage(0, 0, m_image);
    p.end();
    m_image = resized;
    changed();
}

void PaintEngine::editImage(const std::function<void(QImage&)>& edit)
{
    // The edit may leave the image in another format, so it is converted back to keep the RGB32
    // rule.
    edit(m_image);
    if (m_image.format() != QImage::Format_RGB32)
        m_image = m_image.convertToFormat(QImage::Format_RGB32);
    changed();
}

void PaintEngine::clear()
{
    m_image.fill(m_background);
    changed();
}

QColor PaintEngine::pixel(int x, int y) const
{
    // Outside the picture an invalid QColor is returned, so callers such as mouseDown check
    // valid() first.
    if (!m_image.valid(x, y))
        return {};
    return QColor::fromRgb(m_image.pixel(x, y));
}

void PaintEngine::setForeColor(const QColor& c)
{
    // Only the RGB value is kept and alpha becomes opaque, because the picture has no alpha
    // channel.
    m_foreColor = QColor::fromRgb(c.rgb());
    m_host->coloursChanged();
    changed(); // a pending figure is shown again in the new colour
}

void PaintEngine::setFillColor(const QColor& c)
{
    // This uses the same normalisation as setForeColor, but only the host's colour display is told
    // and no canvas repaint is requested.
    m_fillColor = QColor::fromRgb(c.rgb());
    m_host->coloursChanged();
}

void PaintEngine::changed()
{
    // This is where the host learns that the canvas needs repainting.
    m_host->canvasChanged();
}

// --- pens --------------------------------------------------------------------------------------

QColor PaintEngine::shown(const QColor& colour, bool exclusive) const
{
    if (!exclusive)
        return colour;
    // The colour is XORed with the background so that, drawn with RasterOp_SourceXorDestination
    // over background pixels, it shows as itself. On a white background black becomes white, and
    // white XOR white gives black. Drawing the same figure twice restores the pixels.
    return QColor::fromRgb(((m_background.rgb() ^ colour.rgb()) & 0x00FFFFFFu) | 0xFF000000u);
}

QPen PaintEngine::linePen(const QColor& colour, int width, int style) const
{
    // Line styles show only on one-pixel pens; wider pens have round ends.
    if (width <= 1) {
        // A cosmetic pen: every pixel of the path, the end points included.
        QPen pen(colour, 0, penStyle(style), Qt::SquareCap, Qt::MiterJoin);
        pen.setCosmetic(true);
        return pen;
    }
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPen PaintEngine::shapePen(bool exclusive) const
{
    // With FillOption 2 the outline takes the fill colour, so the border matches the interior;
    // otherwise it uses the foreground colour.
    const QColor colour = FillOption == 2 ? m_fillColor : m_foreColor;
    return linePen(shown(colour, exclusive), penWidth(), BorderStyleIndex);
}

QBrush PaintEngine::shapeBrush(bool exclusive) const
{
    // FillOption 0 draws the outline only.
    if (FillOption == 0)
        return Qt::NoBrush;
    // The pattern comes from FillStyleIndex, and an unknown index gives NoBrush even with filling
    // on.
    return QBrush(shown(m_fillColor, exclusive), brushStyle(FillStyleIndex));
}

void PaintEngine::setupPainter(QPainter& p, bool exclusive) const
{
    // Antialiasing is off, so each pixel a stroke touches takes the colour outright.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    // Exclusive mode XORs the source onto what is already there. paintOverlay uses it so pending
    // figures show over the picture without changing it.
    if (exclusive)
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
}

void PaintEngine::drawOnImage(const std::function<void(QPainter&)>& draw)
{
    {
        // The painter lives in an inner scope, so it is destroyed and painting is finished before
        // the host is asked to repaint.
        QPainter p(&m_image);
        // Committed drawing never uses exclusive-or.
        setupPainter(p, false);
        draw(p);
    }
    changed();
}

// --- figures -----------------------------------------------------------------------------------

PaintEngine::Figure PaintEngine::rubberFigure() const
{
    // Only these six tools have a figure that follows the pointer. Every other tool gives None,
    // which drawFigure skips.
    switch (CurrentTool) {
    case ToolSelect:
        return Figure::Frame;
    case ToolLine:
        return Figure::Line;
    case ToolRectangle:
        return Figure::Box;
    case ToolEllipse:
        return Figure::Ellipse;
    case ToolRoundRect:
        return Figure::RoundRect;
    case ToolArrow:
        return Figure::Arrow;
    default:
        return Figure::None;
    }
}

void PaintEngine::drawFigure(QPainter& p, Figure figure, const QPoint& a, const QPoint& b, bool exclusive) const
{
    const QRect box = spanned(a, b);
    // outline is one pixel narrower and shorter than box, because drawRect with a one-pixel pen
    // covers width+1 by height+1 pixels, which puts the edges exactly on a and b. For a=(2,2) and
    // b=(6,4), box is 5x3 and outline is 4x2, drawn over x 2..6 and y 2..4.
    const QRect outline(box.topLeft(), QSize(box.width() - 1, box.height() - 1)); // edges on a and b
    switch (figure) {
    case Figure::None:
        break;
    case Figure::Line:
        // A line uses the foreground colour whatever FillOption says.
        p.setPen(linePen(shown(m_foreColor, exclusive), penWidth(), BorderStyleIndex));
        segment(p, a, b);
        break;
    case Figure::Arrow: {
        p.setPen(linePen(shown(m_foreColor, exclusive), penWidth(), BorderStyleIndex));
        QPoint head1;
        QPoint head2;
        // The two barb ends lie ten pixels from b, 45 degrees either side of the shaft.
        ArrowHead(a, b, &head1, &head2);
        // One path, so that exclusive-or does not cancel where the strokes meet.
        QPainterPath path;
        path.moveTo(a);
        path.lineTo(b);
        path.moveTo(b);
        path.lineTo(head1);
        path.moveTo(b);
        path.lineTo(head2);
        // A zero-length arrow leaves only the pen's dot, and no barbs are drawn.
        if (a == b)
            segment(p, a, b);
        else
            p.drawPath(path);
        break;
    }
    case Figure::Box:
        // A click without a drag draws no box.
        if (a == b)
            break;
        p.setPen(shapePen(exclusive));
        p.setBrush(shapeBrush(exclusive));
        // A box with no width or no height is drawn as the segment between its corners.
        if (a.x() == b.x() || a.y() == b.y())
            segment(p, a, b);
        else
            p.drawRect(outline);
        break;
    case Figure::Ellipse: {
        // Only a zero width skips the ellipse; a zero height still reaches drawEllipse.
        if (a.x() == b.x())
            break;
        p.setPen(shapePen(exclusive));
        p.setBrush(shapeBrush(exclusive));
        // The centre and radii are halves of the corner span. For a=(0,0) and b=(10,6), the centre
        // is (5,3) and the radii are 5 and 3.
        const QPointF centre((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0);
        p.drawEllipse(centre, std::abs(b.x() - a.x()) / 2.0, std::abs(b.y() - a.y()) / 2.0);
        break;
    }
    case Figure::RoundRect:
        p.setPen(shapePen(exclusive));
        p.setBrush(shapeBrush(exclusive));
        if (a.x() == b.x() || a.y() == b.y())
            segment(p, a, b);
        else
            p.drawRoundedRect(QRectF(outline), 5, 5);
        break;
    case Figure::Frame:
        // The background colour exclusive-or'ed onto the picture.
        p.setPen(linePen(shown(exclusive ? Qt::black : m_background, exclusive), 1, 2));
        p.setBrush(Qt::NoBrush);
        if (a.x() == b.x() || a.y() == b.y())
            segment(p, a, b);
        else
            p.drawRect(outline);
        break;
    }
}

void PaintEngine::drawPolyline(QPainter& p, bool exclusive) const
{
    // At least two points are needed, so the first click alone shows nothing.
    if (PolygonPoints.size() < 2)
        return;
    p.setPen(linePen(shown(m_foreColor, exclusive), penWidth(), BorderStyleIndex));
    p.setBrush(Qt::NoBrush);
    // While pending the polyline stays open; finishPolygon closes and fills it.
    p.drawPolyline(PolygonPoints.constData(), int(PolygonPoints.size()));
}

void PaintEngine::drawCurve(QPainter& p, bool exclusive) const
{
    // Handles are stored by their top-left corner, and the curve runs through the centres of
    // handles 0 and 3, pulled toward 1 and 2. With HandleSize 4 each centre is 2 pixels right and
    // down.
    auto centre = [this](int i) { return m_handles[size_t(i)] + QPoint(HandleSize / 2, HandleSize / 2); };
    QPainterPath path(centre(0));
    path.cubicTo(centre(1), centre(2), centre(3));
    p.setPen(linePen(shown(m_foreColor, exclusive), penWidth(), BorderStyleIndex));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void PaintEngine::paintOverlay(QPainter& p) const
{
    // save and restore keep the caller's painter state, because setupPainter switches the painter
    // to XOR.
    p.save();
    // The floating selection is copied first, in plain mode, so the XOR figures draw over it.
    if (m_selectionShown)
        p.drawImage(m_selectionRect.topLeft(), m_selectionImage);
    setupPainter(p, true);
    if (m_rubberShown)
        drawFigure(p, rubberFigure(), StartPoint, EndPoint, true);
    if (PolygonActive)
        drawPolyline(p, true);
    if (m_curveShown)
        drawCurve(p, true);
    // The frame sits one pixel outside each edge of the selection and is hidden while the
    // selection is dragged.
    if (m_selectionShown && !SelectionMoving)
        drawFigure(p, Figure::Frame, m_selectionRect.topLeft() - QPoint(1, 1),
            m_selectionRect.bottomRight() + QPoint(1, 1), true);
    p.restore();
}

// --- pointer -----------------------------------------------------------------------------------

void PaintEngine::mouseDown(int button, int shift, int x, int y)
{
    Q_UNUSED(shift);
    // The right button only picks the fill colour with the picker tool; other non-left presses are
    // ignored.
    if (button != LeftButton) {
        if (button == RightButton && CurrentTool == ToolPick && m_image.valid(x, y))
            setFillColor(pixel(x, y));
        return;
    }
    // IsMouseDown gates mouseMove and mouseUp, so a press of another button never starts a stroke.
    IsMouseDown = true;
    StartPoint = QPoint(x, y);
    switch (CurrentTool) {
    case ToolSelect:
        // A new select drag first puts any floating selection back into the picture.
        DropSelection();
        EndPoint = StartPoint;
        break;
    case ToolPick:
        if (m_image.valid(x, y))
            setForeColor(pixel(x, y));
        break;
    case ToolPencil:
        // The pencil keeps its previous and current positions in EndPoint and StartPoint. Setting
        // both to the press point makes the first segment a single dot.
        EndPoint = StartPoint;
        dab(x, y);
        break;
    case ToolEraser:
    case ToolAirbrush:
    case ToolBrush:
    case ToolFilterBrush:
        dab(x, y);
        break;
    case ToolFill:
        // Fill acts on the press alone; mouseUp then stores the result through SetImageBuffer.
        FloodFill(m_image, x, y, m_foreColor, FillStyleIndex);
        changed();
        break;
    case ToolLine:
    case ToolRectangle:
    case ToolEllipse:
    case ToolArrow:
    case ToolRoundRect:
    case ToolZoom:
        EndPoint = StartPoint;
        break;
    case ToolText:
        m_host->textPress(x, y);
        break;
    case ToolPolygon:
        // The first press starts the list with this point, and later presses add a vertex.
        // mouseMove with the button held moves the last vertex.
        if (!PolygonActive) {
            PolygonActive = true;
            PolygonPoints = { StartPoint };
        } else {
            PolygonPoints.append(StartPoint);
        }
        changed();
        break;
    case ToolCurve:
        // A press while a curve is shown does nothing here; the drag then moves the whole curve in
        // mouseMove.
        if (!m_curveShown) {
            // A press at (100,100) puts the handles at (50,50), (150,50), (50,150) and (150,150).
            // The curve runs from top-left to bottom-right, pulled by the other two corners.
            m_handles
                = { QPoint(x - 50, y - 50), QPoint(x + 50, y - 50), QPoint(x - 50, y + 50), QPoint(x + 50, y + 50) };
            m_curveShown = true;
            changed();
        }
        break;
    case ToolHand:
        m_host->panPress(x, y);
        break;
    default:
        break;
    }
}

// The tools that leave a mark at every position of the pointer.
void PaintEngine::dab(int x, int y)
{
    const int w = penWidth();
    switch (CurrentTool) {
    case ToolEraser:
        drawOnImage([&](QPainter& p) {
            p.setPen(linePen(m_background, w, 0));
            p.setBrush(Qt::NoBrush);
            // The rect spans x to x+w-1 and y-w to y-1, above and to the right of the pointer. It
            // is outlined, not filled, with a background pen w wide.
            p.drawRect(QRect(QPoint(x, y - w), QPoint(x + w, y)).adjusted(0, 0, -1, -1));
        });
        break;
    case ToolPencil:
        drawOnImage([&](QPainter& p) {
            p.setPen(linePen(m_foreColor, w, BorderStyleIndex));
            // The previous position is joined to the current one, so fast moves leave no gaps.
            segment(p, EndPoint, StartPoint);
        });
        break;
    case ToolAirbrush:
        // The spray square's side is four times the pen width.
        SprayAirbrush(x, y, 4 * w);
        break;
    case ToolBrush:
        DrawBrush(BrushShape, x, y);
        break;
    case ToolFilterBrush:
        m_host->RunFilter(ToolFilterMode, x, y);
        break;
    default:
        break;
    }
}

void PaintEngine::mouseMove(int button, int shift, int x, int y)
{
    // Here button is a mask, while mouseDown and mouseUp compare it for equality. A move without a
    // press is ignored.
    if (!(button & LeftButton) || !IsMouseDown)
        return;
    switch (CurrentTool) {
    case ToolSelect:
    case ToolRectangle:
    case ToolEllipse:
    case ToolRoundRect:
        // Shapes get no Ctrl lock; only lines and arrows allow it.
        EndPoint = ConstrainEndPoint(StartPoint, x, y, shift, false);
        // The rubber figure is drawn by paintOverlay on the repaint, not into the picture.
        m_rubberShown = true;
        changed();
        break;
    case ToolLine:
    case ToolArrow:
        EndPoint = ConstrainEndPoint(StartPoint, x, y, shift, true);
        m_rubberShown = true;
        changed();
        break;
    case ToolPencil:
        // The previous position moves into EndPoint before the current one is stored, and dab
        // joins the two.
        EndPoint = StartPoint;
        StartPoint = QPoint(x, y);
        dab(x, y);
        break;
    case ToolEraser:
    case ToolAirbrush:
    case ToolBrush:
    case ToolFilterBrush:
        dab(x, y);
        break;
    case ToolPolygon:
        if (PolygonPoints.size() > 1)
            PolygonPoints.last() = QPoint(x, y);
        else
            PolygonPoints.append(QPoint(x, y));
        changed();
        break;
    case ToolCurve:
        if (m_curveShown) {
            // With the curve shown, all four handles move by the pointer's step since the last
            // event. StartPoint holds the last position.
            const QPoint by = QPoint(x, y) - StartPoint;
            for (QPoint& h : m_handles)
                h += by;
            StartPoint = QPoint(x, y);
            changed();
        }
        break;
    case ToolHand:
        m_host->panMove(x, y);
        break;
    default:
        break;
    }
}

void PaintEngine::mouseUp(int button, int shift, int x, int y)
{
    if (button != LeftButton || !IsMouseDown)
        return;
    const int tool = CurrentTool;
    // The rubber band ends on any release, whatever the tool.
    m_rubberShown = false;
    switch (tool) {
    case ToolSelect: {
        const int dx = EndPoint.x() - StartPoint.x();
        const int dy = EndPoint.y() - StartPoint.y();
        // The size test uses EndPoint from the last move. A press and release with no move leaves
        // EndPoint at the press point, so no selection is made.
        if (std::abs(dx) < 2 || std::abs(dy) < 2) {
            SelectionInPlace = false;
            m_host->selectionShown(false);
            break;
        }
        EndPoint = ConstrainEndPoint(StartPoint, x, y, shift, false);
        const QRect frame = spanned(StartPoint, EndPoint);
        // The selection is the inside of the dragged frame, one pixel in from each side. Dragging
        // from (10,10) to (20,15) gives an 11x6 frame and a selection at (11,11) that is 9x4.
        m_selectionRect = QRect(frame.left() + 1, frame.top() + 1, frame.width() - 2, frame.height() - 2);
        if (m_selectionRect.isEmpty()) {
            SelectionInPlace = false;
            m_host->selectionShown(false);
            break;
        }
        m_selectionImage = QImage(m_selectionRect.size(), QImage::Format_RGB32);
        // The image is filled first, so any part beyond the picture's edge comes out in the
        // background colour. The picture keeps its own pixels, which SelectionInPlace records.
        m_selectionImage.fill(m_background);
        {
            QPainter p(&m_selectionImage);
            p.drawImage(QPoint(0, 0), m_image, m_selectionRect);
        }
        m_selectionShown = true;
        SelectionInPlace = true;
        m_host->selectionShown(true);
        break;
    }
    case ToolLine:
    case ToolArrow:
    case ToolRectangle:
    case ToolEllipse:
    case ToolRoundRect: {
        const bool lock = tool == ToolLine || tool == ToolArrow;
        // The end point is taken again from the release position, so the committed figure follows
        // the release even without a last move event.
        EndPoint = ConstrainEndPoint(StartPoint, x, y, shift, lock);
        const Figure figure = rubberFigure();
        drawOnImage([&](QPainter& p) { drawFigure(p, figure, StartPoint, EndPoint, false); });
        break;
    }
    case ToolZoom:
        m_host->zoomRelease(x, y, shift);
        break;
    case ToolHand:
        m_host->panRelease();
        break;
    default:
        break;
    }
    IsMouseDown = false;
    // These five tools skip SetImageBuffer on release; every other tool calls it, pick and hand
    // included.
    if (tool != ToolSelect && tool != ToolText && tool != ToolPolygon && tool != ToolCurve && tool != ToolZoom)
        m_host->SetImageBuffer();
    changed();
}

void PaintEngine::DoubleClickAction()
{
    // The checks run in order and each applies only with its own tool, so one double click does at
    // most one thing.
    if (CurrentTool == ToolCurve && m_curveShown)
        finishCurve();
    else if (CurrentTool == ToolPolygon && PolygonActive)
        finishPolygon();
    else if (CurrentTool == ToolSelect)
        DropSelection();
}

void PaintEngine::finishPolygon()
{
    // The points are copied and the pending state cleared before drawing, so the overlay no longer
    // paints the polygon once it is committed.
    const QList<QPoint> points = PolygonPoints;
    PolygonActive = false;
    PolygonPoints.clear();
    // A single click leaves one point: a polygon of nothing.
    if (points.size() > 1)
        drawOnImage([&](QPainter& p) {
            p.setPen(shapePen(false));
            p.setBrush(shapeBrush(false));
            // drawPolygon closes the shape back to the first point and fills it with the shape
            // brush.
            p.drawPolygon(points.constData(), int(points.size()));
        });
    changed();
    // The picture is stored even when a lone point drew nothing.
    m_host->SetImageBuffer();
}

void PaintEngine::finishCurve()
{
    // The curve is drawn in plain mode from the handles, which are left unchanged, before it is
    // marked as no longer shown.
    drawOnImage([&](QPainter& p) { drawCurve(p, false); });
    m_curveShown = false;
    changed();
    m_host->SetImageBuffer();
}

// --- curve handles -----------------------------------------------------------------------------

int PaintEngine::handleAt(const QPoint& p) const
{
    if (!m_curveShown)
        return -1;
    // The search runs from handle 3 down, so where handles overlap the higher index wins. Each hit
    // box is HandleSize square from the handle's top-left.
    for (int i = 3; i >= 0; --i)
        if (QRect(m_handles[size_t(i)], QSize(HandleSize, HandleSize)).contains(p))
            return i;
    return -1;
}

void PaintEngine::handleDown(int index, int x, int y)
{
    if (index < 0 || index > 3)
        return;
    m_dragHandle = index;
    m_dragLast = QPoint(x, y);
    IsDragging = true;
}

void PaintEngine::handleMove(int x, int y)
{
    if (!IsDragging || m_dragHandle < 0)
        return;
    // The handle moves by the pointer's step, so the grab point within the handle stays put.
    m_handles[size_t(m_dragHandle)] += QPoint(x, y) - m_dragLast;
    m_dragLast = QPoint(x, y);
    changed();
}

void PaintEngine::handleUp()
{
    IsDragging = false;
    m_dragHandle = -1;
}

// --- selection ---------------------------------------------------------------------------------

void PaintEngine::selectionDown(int button, int shift, int x, int y)
{
    if (button != LeftButton || !m_selectionShown)
        return;
    SelectionMoving = true;
    // Moving lifts the part out of the picture; with CTRL its pixels stay, so the move copies.
    if (!(shift & CtrlKey) && SelectionInPlace) {
        // Lifting fills the old place with the background and clears SelectionInPlace, so a later
        // press does not erase again.
        drawOnImage([&](QPainter& p) { p.fillRect(m_selectionRect, m_background); });
        SelectionInPlace = false;
    }
    // selectionMove keeps this offset, so the picture does not jump to the pointer.
    m_selectionGrip = QPoint(x, y) - m_selectionRect.topLeft();
    changed();
}

void PaintEngine::selectionMove(int x, int y)
{
    if (!SelectionMoving)
        return;
    m_selectionRect.moveTopLeft(QPoint(x, y) - m_selectionGrip);
    changed();
}

void PaintEngine::selectionUp()
{
    if (!SelectionMoving)
        return;
    // After a move the selection no longer lies on its own pixels. deleteSelection then leaves the
    // spot alone, and DropSelection stores the picture.
    SelectionInPlace = false;
    SelectionMoving = false;
    changed();
}

void PaintEngine::DrawSelectionRect()
{
    if (!m_selectionShown)
        return;
    // The selection is marked as not matching the pixels beneath it, so dropping it stores the
    // picture.
    SelectionInPlace = false;
    changed();
}

void PaintEngine::DropSelection()
{
    if (!m_selectionShown)
        return;
    m_selectionShown = false;
    SelectionMoving = false;
    // The floating pixels are drawn into the picture where the selection now lies.
    drawOnImage([&](QPainter& p) { p.drawImage(m_selectionRect.topLeft(), m_selectionImage); });
    // A selection still in place only redraws the same pixels, so the picture is not stored again.
    if (!SelectionInPlace)
        m_host->SetImageBuffer();
    m_host->selectionShown(false);
}

void PaintEngine::pasteSelection(const QImage& picture)
{
    m_selectionImage = picture.convertToFormat(QImage::Format_RGB32);
    m_selectionRect = QRect(QPoint(0, 0), m_selectionImage.size());
    // A pasted picture has nothing of its own beneath it, so dropping it stores the picture.
    SelectionInPlace = false;
    SelectionMoving = false;
    m_selectionShown = true;
    m_host->selectionShown(true);
    changed();
}

void PaintEngine::hideSelection()
{
    if (!m_selectionShown)
        return;
    m_selectionShown = false;
    SelectionMoving = false;
    m_host->selectionShown(false);
    changed();
}

void PaintEngine::deleteSelection()
{
    if (!m_selectionShown)
        return;
    // The pixels of a selection in place are still in the picture under it.
    if (SelectionInPlace)
        drawOnImage([&](QPainter& p) { p.fillRect(m_selectionRect, m_background); });
    hideSelection();
}

void PaintEngine::setSelectionImage(const QImage& picture)
{
    m_selectionImage = picture.convertToFormat(QImage::Format_RGB32);
    // The top-left stays put and the size follows the new picture.
    m_selectionRect.setSize(m_selectionImage.size());
    changed();
}

void PaintEngine::abandonFigures()
{
    PolygonActive = false;
    PolygonPoints.clear();
    m_curveShown = false;
    m_rubberShown = false;
    // The selection is hidden without being drawn into the picture.
    m_selectionShown = false;
    SelectionInPlace = false;
    SelectionMoving = false;
    m_host->selectionShown(false);
    changed();
}

// --- dabs and text -----------------------------------------------------------------------------

void PaintEngine::SprayAirbrush(int x, int y, int side)
{
    // The dot count is a quarter of the square's area, so side 8 gives 16 dots. Repeats on one
    // pixel and dots off the picture are lost.
    const int dots = roundEven(side * side * 0.25);
    const QRgb colour = m_foreColor.rgb();
    for (int i = 0; i < dots; ++i) {
        const double r1 = m_random();
        const double r2 = m_random();
        // With r in [0, 1), each coordinate falls in [x - side/2, x + side/2).
        const int px = roundEven(x - side / 2.0 + r1 * side);
        const int py = roundEven(y - side / 2.0 + r2 * side);
        if (m_image.valid(px, py))
            m_image.setPixel(px, py, colour);
    }
    changed();
}

void PaintEngine::DrawBrush(int shape, int x, int y)
{
    // a is half the stamp's side: pen width 2 gives a = 6, and shape 0 fills a 13 by 13 square.
    const int a = 3 * penWidth();
    drawOnImage([&](QPainter& p) {
        p.setPen(linePen(m_foreColor, 1, 0));
        p.setBrush(Qt::NoBrush);
        // Shapes 0 and 1 are filled, and 2 to 9 are one-pixel outlines or strokes; other values
        // draw nothing. Shape 1 fills with the fill style pattern in the foreground colour.
        switch (shape) {
        case 0:
            p.fillRect(QRect(QPoint(x - a, y - a), QPoint(x + a, y + a)), m_foreColor);
            break;
        case 1:
            p.setBrush(QBrush(m_foreColor, brushStyle(FillStyleIndex)));
            p.drawEllipse(QPoint(x, y), a, a);
            break;
        case 2:
            p.drawRect(QRect(x - a, y - a, 2 * a, 2 * a));
            break;
        case 3:
            p.drawEllipse(QPoint(x, y), a, a);
            break;
        case 4:
            p.drawLine(x - a, y, x + a, y);
            p.drawLine(x, y - a, x, y + a);
            break;
        case 5:
            p.drawLine(x - a, y - a, x + a, y + a);
            p.drawLine(x - a, y + a, x + a, y - a);
            break;
        case 6:
            p.drawLine(x - a, y + a, x + a, y - a);
            break;
        case 7:
            p.drawLine(x - a, y - a, x + a, y + a);
            break;
        case 8:
            p.drawLine(x - a, y, x + a, y);
            break;
        case 9:
            p.drawLine(x, y - a, x, y + a);
            break;
        default:
            break;
        }
    });
}

void PaintEngine::printText(const QPoint& at, const QString& text, const QFont& font, const QColor& colour)
{
    drawOnImage([&](QPainter& p) {
        QFont f = font;
        // NoAntialias keeps text pixels in the exact colour, like the painter's other drawing.
        f.setStyleStrategy(QFont::NoAntialias);
        p.setFont(f);
        p.setPen(colour);
        // The box reaches well past the picture on the right and below, so the single line is laid
        // out uncut; the picture clips it. std::max keeps the width at least 1.
        p.drawText(QRect(at, QSize(std::max(1, m_image.width() - at.x() + 4096), 4096)),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    });
}

} // namespace paint
