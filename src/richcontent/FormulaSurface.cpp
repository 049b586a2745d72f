/*
 * Measures and paints formula pieces in twips. FormulaSurface::print, line, circle and arc pass
 * the current pen or their points to the subclass's paint hook, then move the pen, so the pen is
 * the only state a layout carries from one call to the next. PainterFormulaSurface turns twips
 * into whole pixels and draws through the caller's painter, saving and restoring the painter's
 * state around each piece. RecordingFormulaSurface appends each piece to a list in drawing order,
 * and measures with the caller's functions or with fixed per-point defaults.
 */
#include "richcontent/FormulaSurface.h"

#include "platform/Twips.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <numbers>

namespace richcontent {

namespace {

// Compared without regard to case in fontFor; any other name is used as the family, with a
// fallback family behind it.
const QString kSymbolFont = QStringLiteral("Symbol");

// Whole pixels of a twip position; tw() takes whole twips.
int px(double twips)
{
    // The twip value is rounded to the nearest whole first, halves away from zero, so 22.5 and
    // 23.4 both pass 23.
    return platform::tw(int(std::lround(twips)));
}

QPoint pxPoint(QPointF twips)
{
    return QPoint(px(twips.x()), px(twips.y()));
}

} // namespace

void FormulaSurface::print(const QString& text, const QString& font, int size, bool endLine)
{
    // Painting comes before the pen moves, because the text's top-left corner is the old pen. With
    // the recording defaults, printing "ab" at size 12 from (0, 0) leaves the pen at (240, 0), or
    // at (0, 300) with a line end.
    paintText(m_pen, text, font, size);
    if (endLine)
        m_pen = QPointF(0, m_pen.y() + lineHeight(font, size));
    else
        m_pen.rx() += textWidth(text, font, size);
}

void FormulaSurface::line(QPointF from, QPointF to)
{
    paintLine(from, to);
    m_pen = to;
}

void FormulaSurface::circle(QPointF centre, double radius)
{
    paintCircle(centre, radius);
    m_pen = centre;
}

void FormulaSurface::arc(QPointF centre, double radius, double start, double end)
{
    paintArc(centre, radius, start, end);
    m_pen = centre;
}

PainterFormulaSurface::PainterFormulaSurface(QPainter& painter)
    : m_painter(painter)
{
}

QFont PainterFormulaSurface::fontFor(const QString& font, int size)
{
    // Size 12 gives 12 × 20 / 15 = 16 pixels; a size of 0 or below still gives a 1-pixel font.
    QFont f;
    if (font.compare(kSymbolFont, Qt::CaseInsensitive) == 0)
        f.setFamilies({ QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Math TeX Gyre") });
    else
        f.setFamilies({ font, QStringLiteral("DejaVu Sans") });
    // A point is 20 twips and a pixel 15, whatever the device says of its resolution.
    f.setPixelSize(std::max(1, int(std::lround(size * 20.0 / 15.0))));
    return f;
}

double PainterFormulaSurface::textWidth(const QString& text, const QString& font, int size) const
{
    // QFontMetrics measures in pixels; multiplying by 15 turns the result back into twips,
    // matching the ratio fontFor sizes with.
    return QFontMetrics(fontFor(font, size)).horizontalAdvance(text) * 15.0;
}

double PainterFormulaSurface::lineHeight(const QString& font, int size) const
{
    return QFontMetrics(fontFor(font, size)).lineSpacing() * 15.0;
}

void PainterFormulaSurface::paintText(QPointF topLeft, const QString& text, const QString& font, int size)
{
    const QFont f = fontFor(font, size);
    // Saving and restoring leaves the caller's font and pen untouched by each piece.
    m_painter.save();
    m_painter.setFont(f);
    m_painter.setPen(Qt::black);
    const QPoint at = pxPoint(topLeft);
    // drawText takes its point on the baseline, so the ascent is added to bring the top of the
    // text to the pen.
    m_painter.drawText(QPoint(at.x(), at.y() + QFontMetrics(f).ascent()), text);
    m_painter.restore();
}

void PainterFormulaSurface::paintLine(QPointF from, QPointF to)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // A width of 0 is Qt's cosmetic pen, one pixel wide whatever the transform; with antialiasing
    // off it stays a single hard pixel.
    m_painter.setPen(QPen(Qt::black, 0));
    m_painter.drawLine(pxPoint(from), pxPoint(to));
    m_painter.restore();
}

void PainterFormulaSurface::paintCircle(QPointF centre, double radius)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(QPen(Qt::black, 0));
    const int r = px(radius);
    if (r < 1)
        m_painter.drawPoint(pxPoint(centre)); // under a pixel a circle is a dot
    else
        m_painter.drawEllipse(pxPoint(centre), r, r);
    m_painter.restore();
}

void PainterFormulaSurface::paintArc(QPointF centre, double radius, double start, double end)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(QPen(Qt::black, 0));
    // The radius is held to at least one pixel, so unlike a circle, a tiny arc is still drawn as
    // an arc rather than a dot.
    const int r = std::max(1, px(radius));
    double span = end - start;
    // Start 3π/2 and end π/2 give a span of −π, raised to π; equal angles give a full turn.
    if (span <= 0)
        span += 2 * std::numbers::pi; // runs counter-clockwise through three o'clock
    // QPainter takes angles in sixteenths of a degree, so π becomes 2880.
    const auto sixteenths = [](double radians) { return int(std::lround(radians * 180.0 / std::numbers::pi * 16)); };
    const QPoint c = pxPoint(centre);
    m_painter.drawArc(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r), sixteenths(start), sixteenths(span));
    m_painter.restore();
}

RecordingFormulaSurface::RecordingFormulaSurface(Measure width, Measure lineHeight)
    : m_width(std::move(width))
    , m_lineHeight(std::move(lineHeight))
{
}

double RecordingFormulaSurface::textWidth(const QString& text, const QString& font, int size) const
{
    // Without a width measure, "ab" at size 12 is 2 × 12 × 10 = 240 twips.
    return m_width ? m_width(text, font, size) : double(text.size()) * size * 10;
}

double RecordingFormulaSurface::lineHeight(const QString& font, int size) const
{
    // The height measure is called with an empty text, since a line height depends only on font
    // and size.
    return m_lineHeight ? m_lineHeight(QString(), font, size) : size * 25.0;
}

QList<RecordingFormulaSurface::Drawn> RecordingFormulaSurface::only(Kind kind) const
{
    QList<Drawn> result;
    // The result keeps drawing order.
    for (const Drawn& d : m_drawn)
        if (d.kind == kind)
            result.append(d);
    return result;
}

void RecordingFormulaSurface::paintText(QPointF topLeft, const QString& text, const QString& font, int size)
{
    // Fields not named keep their zero defaults from Drawn.
    m_drawn.append({ .kind = Kind::Text, .at = topLeft, .text = text, .font = font, .size = size });
}

void RecordingFormulaSurface::paintLine(QPointF from, QPointF to)
{
    m_drawn.append({ .kind = Kind::Line, .at = from, .to = to });
}

void RecordingFormulaSurface::paintCircle(QPointF centre, double radius)
{
    m_drawn.append({ .kind = Kind::Circle, .at = centre, .radius = radius });
}

void RecordingFormulaSurface::paintArc(QPointF centre, double radius, double start, double end)
{
    m_drawn.append({ .kind = Kind::Arc, .at = centre, .radius = radius, .start = start, .end = end });
}

} // namespace richcontent
