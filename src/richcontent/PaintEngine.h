#pragma once

// The paint tool's canvas and its drawing tools, without a window: the picture, the pen, fill and
// colour choices, the pointer handlers of the eighteen tools, the pending figures (rubber band,
// polygon, curve) and the floating selection. The paint window shows what this holds and passes
// the pointer and keys on; tests drive it directly.

#include "richcontent/PaintGeometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <array>
#include <functional>

class QPainter;

namespace paint {

enum Tool {
    ToolSelect = 0,
    ToolPick,
    ToolEraser,
    ToolFill,
    ToolPencil,
    ToolLine,
    ToolRectangle,
    ToolEllipse,
    ToolText,
    ToolArrow,
    ToolAirbrush,
    ToolRoundRect,
    ToolPolygon,
    ToolCurve,
    ToolFilterBrush,
    ToolZoom,
    ToolBrush,
    ToolHand,
    ToolCount
};

// Mouse buttons as the pointer handlers receive them.
constexpr int LeftButton = 1;
constexpr int RightButton = 2;

// What the canvas asks of its window.
class PaintHost
{
public:
    virtual ~PaintHost() = default;
    virtual void SetImageBuffer() { }
    virtual void RunFilter(int /*mode*/, int /*x*/, int /*y*/) { }
    virtual void canvasChanged() { }
    virtual void coloursChanged() { }
    virtual void selectionShown(bool /*shown*/) { }
    virtual void textPress(int /*x*/, int /*y*/) { }
    virtual void zoomRelease(int /*x*/, int /*y*/, int /*shift*/) { }
    virtual void panPress(int /*x*/, int /*y*/) { }
    virtual void panMove(int /*x*/, int /*y*/) { }
    virtual void panRelease() { }
};

class PaintEngine
{
public:
    explicit PaintEngine(PaintHost* host = nullptr);

    // --- the picture ---
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image); // the canvas takes its size
    void resizeCanvas(int width, int height); // new area in the background colour
    void clear(); // background colour, size kept
    // Changes the picture in place (a filter), then shows it.
    void editImage(const std::function<void(QImage&)>& edit);
    QColor background() const { return m_background; }

    // --- choices ---
    int CurrentTool = ToolPencil;
    int DotSizeIndex = 0;
    int BrushShape = 0;
    int FillOption = 0;
    int BorderStyleIndex = 0;
    int FillStyleIndex = 0;
    int ToolFilterMode = 2;
    QColor foreColor() const { return m_foreColor; }
    QColor fillColor() const { return m_fillColor; }
    void setForeColor(const QColor& c);
    void setFillColor(const QColor& c);
    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    int penWidth() const { return DotSizeIndex + 1; }
    void setRandomSource(RandomSource source) { m_random = std::move(source); }
    const RandomSource& randomSource() const { return m_random; }

    // --- pointer over the canvas (canvas pixels) ---
    void mouseDown(int button, int shift, int x, int y);
    void mouseMove(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    // The canvas double-click action: finishes a pending curve or polygon, drops the selection.
    void DoubleClickAction();

    bool IsMouseDown = false;
    QPoint StartPoint;
    QPoint EndPoint;

    // --- polygon and curve ---
    bool PolygonActive = false;
    QList<QPoint> PolygonPoints;
    bool curveShown() const { return m_curveShown; }
    QPoint handleTopLeft(int index) const { return m_handles[size_t(index)]; }
    static constexpr int HandleSize = 4; // pixels
    int handleAt(const QPoint& p) const; // -1 when none
    void handleDown(int index, int x, int y);
    void handleMove(int x, int y);
    void handleUp();
    bool IsDragging = false;

    // --- selection ---
    bool selectionShown() const { return m_selectionShown; }
    QRect selectionRect() const { return m_selectionRect; }
    const QImage& selectionImage() const { return m_selectionImage; }
    bool selectionAt(const QPoint& p) const { return m_selectionShown && m_selectionRect.contains(p); }
    void selectionDown(int button, int shift, int x, int y);
    void selectionMove(int x, int y);
    void selectionUp();
    void DrawSelectionRect();
    void DropSelection();
    // Shows a picture as a floating selection at the top-left corner (a paste).
    void pasteSelection(const QImage& picture);
    // Hides the selection without putting it into the canvas; its picture is kept.
    void hideSelection();
    // Hides the selection; one still in place leaves the background colour where it lay.
    void deleteSelection();
    // The selection's picture changed by a filter or an effect; the selection takes its size.
    void setSelectionImage(const QImage& picture);
    // Forgets a pending polygon, curve and selection without drawing them (a new picture).
    void abandonFigures();
    bool SelectionInPlace = false;
    bool SelectionMoving = false;

    // --- drawing entries used beyond the pointer ---
    void SprayAirbrush(int x, int y, int side);
    void DrawBrush(int shape, int x, int y);
    void printText(const QPoint& at, const QString& text, const QFont& font, const QColor& colour);
    QColor pixel(int x, int y) const;

    // Paints what lies over the picture (rubber band, pending polygon or curve, selection and
    // its frame) as the canvas shows it: figures in exclusive-or with the background colour.
    void paintOverlay(QPainter& painter) const;

private:
    enum class Figure { None, Line, Box, Ellipse, RoundRect, Arrow, Frame };

    void changed();
    void drawFigure(QPainter& p, Figure figure, const QPoint& a, const QPoint& b, bool exclusive) const;
    void drawPolyline(QPainter& p, bool exclusive) const;
    void drawCurve(QPainter& p, bool exclusive) const;
    void setupPainter(QPainter& p, bool exclusive) const;
    QPen shapePen(bool exclusive) const;
    QBrush shapeBrush(bool exclusive) const;
    QPen linePen(const QColor& colour, int width, int style) const;
    QColor shown(const QColor& colour, bool exclusive) const;
    void drawOnImage(const std::function<void(QPainter&)>& draw);
    Figure rubberFigure() const;
    void finishPolygon();
    void finishCurve();
    void liftSelection(bool copy);
    void dab(int x, int y);

    PaintHost* m_host = nullptr;
    PaintHost m_noHost;
    QImage m_image;
    QColor m_background { 255, 255, 255 };
    QColor m_foreColor { 0, 0, 0 };
    QColor m_fillColor { 255, 255, 255 };
    QFont m_font;
    RandomSource m_random;

    bool m_rubberShown = false; // a figure follows the pointer
    bool m_curveShown = false;
    std::array<QPoint, 4> m_handles {};
    int m_dragHandle = -1;
    QPoint m_dragLast;

    bool m_selectionShown = false;
    QRect m_selectionRect;
    QImage m_selectionImage;
    QPoint m_selectionGrip; // the press point inside the selection
};

} // namespace paint
