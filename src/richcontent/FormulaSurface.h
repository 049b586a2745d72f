#pragma once

// What drawing a formula needs of a picture, all in twips: a pen, text printed with its top-left
// corner at the pen, and black lines, circles and arcs one pixel wide. The surface keeps the pen;
// implementations only measure and paint.

#include <QList>
#include <QPointF>
#include <QString>
#include <functional>

class QFont;
class QPainter;

namespace richcontent {

class FormulaSurface
{
public:
    virtual ~FormulaSurface() = default;

    QPointF pen() const { return m_pen; }
    void setPen(QPointF pen) { m_pen = pen; }

    // Prints at the pen. Without a line end the pen x advances by the printed width; with one the
    // pen goes to x 0, one line height of the font lower.
    void print(const QString& text, const QString& font, int size, bool endLine = false);
    // Leaves the pen at the end point.
    void line(QPointF from, QPointF to);
    // Leave the pen at the centre. Angles in radians, counter-clockwise from three o'clock.
    void circle(QPointF centre, double radius);
    void arc(QPointF centre, double radius, double start, double end);

    virtual double textWidth(const QString& text, const QString& font, int size) const = 0;
    virtual double lineHeight(const QString& font, int size) const = 0;

protected:
    virtual void paintText(QPointF topLeft, const QString& text, const QString& font, int size) = 0;
    virtual void paintLine(QPointF from, QPointF to) = 0;
    virtual void paintCircle(QPointF centre, double radius) = 0;
    virtual void paintArc(QPointF centre, double radius, double start, double end) = 0;

private:
    QPointF m_pen;
};

// Draws through a QPainter whose device has 15 twips to the pixel. The "Symbol" font stands for
// the Unicode signs a formula draws in its place, taken from a font present on the machine.
class PainterFormulaSurface : public FormulaSurface
{
public:
    explicit PainterFormulaSurface(QPainter& painter);

    static QFont fontFor(const QString& font, int size);

    double textWidth(const QString& text, const QString& font, int size) const override;
    double lineHeight(const QString& font, int size) const override;

protected:
    void paintText(QPointF topLeft, const QString& text, const QString& font, int size) override;
    void paintLine(QPointF from, QPointF to) override;
    void paintCircle(QPointF centre, double radius) override;
    void paintArc(QPointF centre, double radius, double start, double end) override;

private:
    QPainter& m_painter;
};

// Keeps what was drawn, with text widths and line heights given by the caller, so that a layout
// can be checked to the twip.
class RecordingFormulaSurface : public FormulaSurface
{
public:
    using Measure = std::function<double(const QString& text, const QString& font, int size)>;

    enum class Kind { Text, Line, Circle, Arc };
    struct Drawn
    {
        Kind kind = Kind::Text;
        QPointF at {}; // text: top-left; line: start; circle and arc: centre
        QPointF to {}; // line: end
        QString text {};
        QString font {};
        int size = 0;
        double radius = 0;
        double start = 0;
        double end = 0;
    };

    // Without measures every character is 10 twips per point of size wide (120 at 12) and a
    // line is 25 twips per point high.
    explicit RecordingFormulaSurface(Measure width = {}, Measure lineHeight = {});

    double textWidth(const QString& text, const QString& font, int size) const override;
    double lineHeight(const QString& font, int size) const override;

    const QList<Drawn>& drawn() const { return m_drawn; }
    QList<Drawn> texts() const { return only(Kind::Text); }
    QList<Drawn> lines() const { return only(Kind::Line); }
    QList<Drawn> only(Kind kind) const;
    void clear() { m_drawn.clear(); }

protected:
    void paintText(QPointF topLeft, const QString& text, const QString& font, int size) override;
    void paintLine(QPointF from, QPointF to) override;
    void paintCircle(QPointF centre, double radius) override;
    void paintArc(QPointF centre, double radius, double start, double end) override;

private:
    Measure m_width;
    Measure m_lineHeight;
    QList<Drawn> m_drawn;
};

} // namespace richcontent
