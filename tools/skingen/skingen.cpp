// Draws the program's skin pictures (buttons, menu pictures, backgrounds, icons and the busy
// animation) from the table in skins.tsv, so that the staged program folder carries real GIF
// and JPEG files with the names the windows load.
//
//   skingen <skins.tsv> <skin folder> <images folder>
//
// Pictures of kind "animation" go into the images folder, all others into the skin folder.

#include "PaintPictures.h"
#include "platform/GifWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <QtMath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>

namespace {

// One table row after readTable has checked it: an output path relative to the chosen folder, the
// pixel size every frame must have, the kind that picks the renderer, and the caption with "\n"
// already turned into line breaks.
struct Entry
{
    // Its lower-cased suffix picks the writer in writePicture: gif, cur, or any format
    // QImageWriter knows.
    QString file;
    int width = 0;
    int height = 0;
    QString kind;
    // For most kinds, the text or "@glyph" to draw. For painttool and paintbrush it is a number,
    // for cursor a pointer name, and for matchrows a row count.
    QString caption;
    // The table line this entry came from, counted with blank and comment lines included.
    int line = 0;
};

// The skin's colours.
const QColor kNavy(0x1b, 0x3a, 0x5c);
const QColor kBlue(0x2e, 0x6d, 0xa4);
const QColor kLightBlue(0x5b, 0x9b, 0xd5);
const QColor kGold(0xf5, 0xa6, 0x23);
const QColor kDeepGold(0xd9, 0x80, 0x1a);
const QColor kBusyGreen(101, 154, 2);
const QColor kInk(0x1b, 0x2b, 0x3c);

// Rounds the wanted size to whole pixels and never goes below 5: 12.4 gives 12, and 3.0 gives 5.
QFont captionFont(qreal pixelSize, bool bold)
{
    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    font.setPixelSize(std::max(5, int(std::lround(pixelSize))));
    font.setBold(bold);
    return font;
}

// The largest font up to maxPixels whose lines all fit into the box.
QFont fittingFont(const QStringList& lines, const QSizeF& box, qreal maxPixels, bool bold)
{
    // Tries sizes from maxPixels downward in half-pixel steps; since captionFont rounds, 12.5 and
    // 12.0 give 13- and 12-pixel fonts. A size fits when all the lines stacked at the font's line
    // height stay within the box height plus one pixel and no line is wider than the box.
    for (qreal px = maxPixels; px > 5; px -= 0.5) {
        const QFont font = captionFont(px, bold);
        const QFontMetricsF fm(font);
        bool fits = fm.height() * lines.size() <= box.height() + 1;
        for (const QString& l : lines)
            fits = fits && fm.horizontalAdvance(l) <= box.width();
        if (fits)
            return font;
    }
    // Nothing fitted even at the smallest size tried, so the text is drawn at 5 pixels and may
    // spill over the box.
    return captionFont(5, bold);
}

void drawCaption(QPainter& p, const QRectF& box, const QString& caption, const QColor& colour, bool bold,
    qreal maxPixels, Qt::Alignment align = Qt::AlignCenter)
{
    if (caption.isEmpty())
        return;
    // The split only feeds the size search; drawText gets the whole caption, line breaks included,
    // and aligns the block as a whole in the box.
    const QStringList lines = caption.split(QLatin1Char('\n'));
    p.setFont(fittingFont(lines, box.size(), maxPixels, bold));
    p.setPen(colour);
    p.drawText(box, int(align), caption);
}

// A top-to-bottom gradient over r's height that ignores x, so it works for fills and brushes of
// any width.
QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QImage blank(int w, int h)
{
    // A premultiplied, transparent canvas; writePicture later lays it on white for formats other
    // than gif and cur.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// ---- glyphs -------------------------------------------------------------------------------

void drawTableGrid(QPainter& p, const QRectF& r, const QColor& ink, int highlightRow, int highlightCol, bool cellOnly)
{
    // A row or column of -1 matches no cell. In cellOnly mode only the cell at both indexes is
    // filled; otherwise a whole row and a whole column are.
    const qreal cw = r.width() / 3;
    const qreal rh = r.height() / 3;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const bool on = cellOnly ? (row == highlightRow && col == highlightCol)
                                     : (row == highlightRow || col == highlightCol);
            // Highlights are filled before the lines are drawn, so the grid lines stay on top.
            if (on)
                p.fillRect(QRectF(r.left() + col * cw, r.top() + row * rh, cw, rh), kLightBlue);
        }
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    for (int i = 1; i < 3; ++i) {
        p.drawLine(QPointF(r.left() + i * cw, r.top()), QPointF(r.left() + i * cw, r.bottom()));
        p.drawLine(QPointF(r.left(), r.top() + i * rh), QPointF(r.right(), r.top() + i * rh));
    }
}

void drawPlusMinus(QPainter& p, const QPointF& centre, bool plus)
{
    // The radius is a fixed 4 pixels whatever the glyph's size; the horizontal bar makes a minus,
    // and the vertical bar added to it makes a plus.
    const QColor colour = plus ? QColor(0x2e, 0x9d, 0x3a) : QColor(0xd9, 0x36, 0x2b);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, 4, 4);
    p.setPen(QPen(Qt::white, 1.4));
    p.drawLine(centre + QPointF(-2.2, 0), centre + QPointF(2.2, 0));
    if (plus)
        p.drawLine(centre + QPointF(0, -2.2), centre + QPointF(0, 2.2));
}

void drawLines(QPainter& p, const QRectF& r, const QList<qreal>& starts, const QList<qreal>& ends, const QColor& ink)
{
    p.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::FlatCap));
    // Spreads the lines evenly from the top edge to the bottom edge, so four lines in a
    // 12-pixel-high area sit 4 pixels apart. It divides by one less than the count, so it needs at
    // least two entries; starts and ends are fractions of the width.
    const qreal step = r.height() / (starts.size() - 1);
    for (int i = 0; i < starts.size(); ++i) {
        // Rounding and then adding 0.5 puts each line on a pixel centre, so it stays sharp.
        const qreal y = std::round(r.top() + i * step) + 0.5;
        p.drawLine(QPointF(r.left() + starts[i] * r.width(), y), QPointF(r.left() + ends[i] * r.width(), y));
    }
}

void drawArrowHead(QPainter& p, const QPointF& tip, qreal angleDeg, qreal size, const QColor& colour)
{
    // angleDeg is the direction the head points, with y pointing down: 0 points right, 90 down and
    // 180 left. The base lies size behind the tip and is 1.2 times size wide.
    const qreal a = qDegreesToRadians(angleDeg);
    const QPointF back(std::cos(a) * size, std::sin(a) * size);
    const QPointF side(-std::sin(a) * size * 0.6, std::cos(a) * size * 0.6);
    QPolygonF head;
    head << tip << tip - back + side << tip - back - side;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

// Names a caption may give after "@".
const QStringList& glyphNames()
{
    // readTable rejects any "@" caption whose name is not in this list; drawGlyph answers false
    // for a name it does not draw.
    static const QStringList names { "close", "cross", "bold", "italic", "underline", "minimize", "maximize", "tick",
        "alignleft", "aligncenter", "alignright", "justify", "numbers", "bullets", "outdent", "indent", "forecolor",
        "backcolor", "design", "paint", "preview", "undo", "redo", "cut", "copy", "paste", "find", "picture", "hline",
        "strike", "table", "rowadd", "rowdel", "coladd", "coldel", "celladd", "celldel", "split", "exclamation",
        "information", "critical" };
    return names;
}

// Draws the glyph named by a caption such as "@close" into r; answers false for an unknown name.
bool drawGlyph(QPainter& p, const QString& name, const QRectF& r, const QColor& ink)
{
    // save and restore keep the pen, brush, font, render hints and the rotation used by design and
    // paint from reaching the caller.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = r.center();
    // Glyphs are drawn in the largest centred square of r, so a wide box still gives a square
    // glyph; the positions below are fractions of its side s.
    const qreal s = std::min(r.width(), r.height());
    const QRectF sq(c.x() - s / 2, c.y() - s / 2, s, s);
    bool known = true;
    if (name == QLatin1String("close") || name == QLatin1String("cross")) {
        // For s = 16 the arms reach 4.48 pixels from the centre with a 2.08-pixel pen; the pen is
        // never thinner than 1.5.
        const qreal k = s * 0.28;
        p.setPen(QPen(ink, std::max(1.5, s * 0.13), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
        p.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
    } else if (name == QLatin1String("bold") || name == QLatin1String("italic") || name == QLatin1String("underline")) {
        const QString letter = name.left(1).toUpper();
        QFont font = fittingFont({ letter }, sq.size() * 0.8, s * 0.62, true);
        font.setItalic(name == QLatin1String("italic"));
        font.setUnderline(name == QLatin1String("underline"));
        p.setFont(font);
        p.setPen(ink);
        p.drawText(sq, Qt::AlignCenter, letter);
    } else if (name == QLatin1String("minimize")) {
        p.setPen(QPen(ink, std::max(1.5, s * 0.13), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(c.x() - s * 0.28, c.y() + s * 0.22), QPointF(c.x() + s * 0.28, c.y() + s * 0.22));
    } else if (name == QLatin1String("maximize")) {
        const QRectF box(c.x() - s * 0.28, c.y() - s * 0.26, s * 0.56, s * 0.52);
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        p.fillRect(QRectF(box.left(), box.top(), box.width(), s * 0.12), ink);
    } else if (name == QLatin1String("tick")) {
        p.setPen(QPen(ink, std::max(1.6, s * 0.14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPolygonF tick;
        tick << c + QPointF(-s * 0.26, 0) << c + QPointF(-s * 0.07, s * 0.2) << c + QPointF(s * 0.28, -s * 0.22);
        p.drawPolyline(tick);
    } else if (name == QLatin1String("alignleft") || name == QLatin1String("aligncenter")
        || name == QLatin1String("alignright") || name == QLatin1String("justify")) {
        // Four lines that alternate long and short, with start and end fractions that give the
        // alignment: alignright starts its short lines at 0.4 and ends every line at 1, and
        // justify ends every line at 1.
        const QRectF area = sq.adjusted(s * 0.18, s * 0.25, -s * 0.18, -s * 0.25);
        QList<qreal> st { 0, 0, 0, 0 };
        QList<qreal> en { 1, 0.6, 1, 0.6 };
        if (name == QLatin1String("aligncenter")) {
            st = { 0, 0.2, 0, 0.2 };
            en = { 1, 0.8, 1, 0.8 };
        } else if (name == QLatin1String("alignright")) {
            st = { 0, 0.4, 0, 0.4 };
            en = { 1, 1, 1, 1 };
        } else if (name == QLatin1String("justify")) {
            en = { 1, 1, 1, 1 };
        }
        drawLines(p, area, st, en, ink);
    } else if (name == QLatin1String("numbers") || name == QLatin1String("bullets")) {
        const QRectF area = sq.adjusted(s * 0.14, s * 0.22, -s * 0.14, -s * 0.22);
        drawLines(p, area, { 0.38, 0.38, 0.38 }, { 1, 1, 1 }, ink);
        for (int i = 0; i < 3; ++i) {
            // The markers sit at the same heights as the three lines, since drawLines spaces three
            // lines half the area's height apart and rounds them the same way.
            const QPointF at(area.left() + area.width() * 0.12, std::round(area.top() + i * area.height() / 2) + 0.5);
            if (name == QLatin1String("bullets")) {
                p.setPen(Qt::NoPen);
                p.setBrush(ink);
                p.drawEllipse(at, 1.6, 1.6);
            } else {
                p.setPen(ink);
                p.setFont(captionFont(s * 0.3, true));
                p.drawText(QRectF(at.x() - 4, at.y() - 4, 8, 8), Qt::AlignCenter, QString::number(i + 1));
            }
        }
    } else if (name == QLatin1String("outdent") || name == QLatin1String("indent")) {
        const QRectF area = sq.adjusted(s * 0.14, s * 0.22, -s * 0.14, -s * 0.22);
        // The two middle lines are indented; the blue head points right into the indent for indent
        // and left out of it for outdent.
        drawLines(p, area, { 0, 0.45, 0.45, 0 }, { 1, 1, 1, 1 }, ink);
        const qreal y = area.center().y();
        if (name == QLatin1String("indent"))
            drawArrowHead(p, QPointF(area.left() + area.width() * 0.32, y), 0, s * 0.2, kBlue);
        else
            drawArrowHead(p, QPointF(area.left(), y), 180, s * 0.2, kBlue);
    } else if (name == QLatin1String("forecolor") || name == QLatin1String("backcolor")) {
        // The colour bar lies under the letter; backcolor also puts a yellow field behind the A.
        const QRectF bar(sq.left() + s * 0.18, sq.bottom() - s * 0.3, s * 0.64, s * 0.16);
        if (name == QLatin1String("backcolor"))
            p.fillRect(sq.adjusted(s * 0.16, s * 0.12, -s * 0.16, -s * 0.34), QColor(0xff, 0xe8, 0x4a));
        drawCaption(p, sq.adjusted(0, 0, 0, -s * 0.28), QStringLiteral("A"), ink, true, s * 0.55);
        p.fillRect(bar, name == QLatin1String("forecolor") ? QColor(0xd9, 0x36, 0x2b) : QColor(0xff, 0xc8, 0x00));
    } else if (name == QLatin1String("design") || name == QLatin1String("paint")) {
        // A pencil, or a brush with a blob of paint.
        p.translate(c);
        // Rotating -45 degrees about the centre makes shapes drawn along the x axis lean up to the
        // right; the restore at the end undoes it.
        p.rotate(-45);
        const qreal len = s * 0.62;
        const qreal wid = s * 0.18;
        if (name == QLatin1String("design")) {
            p.fillRect(QRectF(-len / 2, -wid / 2, len * 0.8, wid), QColor(0xf0, 0xb4, 0x2a));
            QPolygonF tip;
            tip << QPointF(len * 0.3, -wid / 2) << QPointF(len / 2, 0) << QPointF(len * 0.3, wid / 2);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawPolygon(tip);
        } else {
            p.fillRect(QRectF(-len / 2, -wid / 4, len * 0.6, wid / 2), QColor(0x8a, 0x5a, 0x2b));
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(len * 0.22, 0), wid * 0.9, wid * 0.7);
        }
    } else if (name == QLatin1String("preview")) {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(c, s * 0.36, s * 0.2);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(c, s * 0.13, s * 0.13);
    } else if (name == QLatin1String("undo") || name == QLatin1String("redo")) {
        // A half circle over the top with the arrow at the end that points down.
        const bool undo = name == QLatin1String("undo");
        const qreal radius = s * 0.24;
        const QPointF centre = c + QPointF(0, s * 0.1);
        const QRectF arc(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // drawArc takes angles in sixteenths of a degree. undo sweeps 180 degrees counterclockwise
        // from the right over the top to the left, and redo sweeps the mirror image from left to
        // right, so each arc ends on the side where its head goes.
        p.drawArc(arc, undo ? 0 : 180 * 16, undo ? 180 * 16 : -180 * 16);
        const QPointF end(undo ? arc.left() : arc.right(), centre.y());
        // The head sits just below the end of the arc and points down.
        drawArrowHead(p, end + QPointF(0, s * 0.18), 90, s * 0.22, ink);
    } else if (name == QLatin1String("cut")) {
        p.setPen(QPen(ink, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(c.x() - s * 0.16, c.y() + s * 0.22), s * 0.1, s * 0.1);
        p.drawEllipse(QPointF(c.x() + s * 0.16, c.y() + s * 0.22), s * 0.1, s * 0.1);
        p.drawLine(QPointF(c.x() - s * 0.1, c.y() + s * 0.14), QPointF(c.x() + s * 0.14, c.y() - s * 0.32));
        p.drawLine(QPointF(c.x() + s * 0.1, c.y() + s * 0.14), QPointF(c.x() - s * 0.14, c.y() - s * 0.32));
    } else if (name == QLatin1String("copy")) {
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(c.x() - s * 0.3, c.y() - s * 0.3, s * 0.36, s * 0.44));
        p.drawRect(QRectF(c.x() - s * 0.06, c.y() - s * 0.14, s * 0.36, s * 0.44));
    } else if (name == QLatin1String("paste")) {
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0xd8, 0xb0, 0x70));
        p.drawRect(QRectF(c.x() - s * 0.28, c.y() - s * 0.3, s * 0.5, s * 0.6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(c.x() - s * 0.06, c.y() - s * 0.12, s * 0.36, s * 0.44));
        p.fillRect(QRectF(c.x() - s * 0.12, c.y() - s * 0.36, s * 0.18, s * 0.1), ink);
    } else if (name == QLatin1String("find")) {
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(c.x() - s * 0.06, c.y() - s * 0.06), s * 0.2, s * 0.2);
        p.drawLine(QPointF(c.x() + s * 0.09, c.y() + s * 0.09), QPointF(c.x() + s * 0.3, c.y() + s * 0.3));
    } else if (name == QLatin1String("picture")) {
        const QRectF frame = sq.adjusted(s * 0.14, s * 0.2, -s * 0.14, -s * 0.2);
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0xdd, 0xee, 0xff));
        p.drawRect(frame);
        QPolygonF hill;
        hill << frame.bottomLeft() << QPointF(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.35)
             << QPointF(frame.left() + frame.width() * 0.7, frame.bottom()) << frame.bottomLeft();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3a, 0x9d, 0x4a));
        p.drawPolygon(hill);
        p.setBrush(kGold);
        p.drawEllipse(
            QPointF(frame.right() - frame.width() * 0.22, frame.top() + frame.height() * 0.3), s * 0.07, s * 0.07);
    } else if (name == QLatin1String("hline")) {
        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(sq.left() + s * 0.15, c.y()), QPointF(sq.right() - s * 0.15, c.y()));
    } else if (name == QLatin1String("strike")) {
        drawCaption(p, sq, QStringLiteral("S"), ink, true, s * 0.6);
        p.setPen(QPen(QColor(0xd9, 0x36, 0x2b), 1.4));
        p.drawLine(QPointF(sq.left() + s * 0.22, c.y()), QPointF(sq.right() - s * 0.22, c.y()));
    } else if (name == QLatin1String("table") || name.startsWith(QLatin1String("row"))
        || name.startsWith(QLatin1String("col")) || name.startsWith(QLatin1String("cell"))
        || name == QLatin1String("split")) {
        // The grid leaves extra room at the right for the plus or minus badge in the lower right
        // corner.
        const QRectF grid = sq.adjusted(s * 0.12, s * 0.16, -s * 0.2, -s * 0.16);
        int row = -1;
        int col = -1;
        bool cellOnly = false;
        // Names starting with row light the middle row, names starting with col the middle column,
        // and cell names and split the centre cell alone; table keeps -1 for both and lights
        // nothing.
        if (name.startsWith(QLatin1String("row")))
            row = 1;
        else if (name.startsWith(QLatin1String("col")))
            col = 1;
        else if (name.startsWith(QLatin1String("cell")) || name == QLatin1String("split")) {
            row = 1;
            col = 1;
            cellOnly = true;
        }
        // Antialiasing is off for the grid so its 1-pixel lines land on whole pixels, then back on
        // for the marks drawn over it.
        p.setRenderHint(QPainter::Antialiasing, false);
        drawTableGrid(p, grid, ink, row, col, cellOnly);
        p.setRenderHint(QPainter::Antialiasing);
        if (name == QLatin1String("split")) {
            p.setPen(QPen(QColor(0xd9, 0x36, 0x2b), 1, Qt::DashLine));
            const qreal x = grid.left() + grid.width() / 2;
            p.drawLine(QPointF(x, grid.top() + grid.height() / 3), QPointF(x, grid.top() + 2 * grid.height() / 3));
        } else if (name != QLatin1String("table")) {
            // Names ending in add get a plus, and the others, such as rowdel, get a minus.
            drawPlusMinus(
                p, QPointF(sq.right() - s * 0.17, sq.bottom() - s * 0.2), name.endsWith(QLatin1String("add")));
        }
    } else if (name == QLatin1String("exclamation")) {
        QPolygonF tri;
        tri << QPointF(c.x(), sq.top() + s * 0.08) << QPointF(sq.right() - s * 0.06, sq.bottom() - s * 0.1)
            << QPointF(sq.left() + s * 0.06, sq.bottom() - s * 0.1);
        p.setPen(QPen(QColor(0xb0, 0x7a, 0x00), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xff, 0xcc, 0x2e));
        p.drawPolygon(tri);
        drawCaption(p, sq.adjusted(0, s * 0.22, 0, -s * 0.06), QStringLiteral("!"), kInk, true, s * 0.55);
    } else if (name == QLatin1String("information") || name == QLatin1String("critical")) {
        const bool info = name == QLatin1String("information");
        QRadialGradient g(c - QPointF(s * 0.15, s * 0.15), s * 0.6);
        g.setColorAt(0, info ? QColor(0x6f, 0xb0, 0xf0) : QColor(0xf2, 0x6b, 0x5e));
        g.setColorAt(1, info ? kBlue : QColor(0xb8, 0x22, 0x1a));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, s * 0.44, s * 0.44);
        // information draws a white i. critical draws the close glyph in white, in a square inset
        // by 12% of s, through a nested call that saves and restores on its own.
        if (info)
            drawCaption(p, sq, QStringLiteral("i"), Qt::white, true, s * 0.62);
        else
            drawGlyph(p, QStringLiteral("close"), sq.adjusted(s * 0.12, s * 0.12, -s * 0.12, -s * 0.12), Qt::white);
    } else {
        // An unknown name draws nothing, and the painter is still restored.
        known = false;
    }
    p.restore();
    return known;
}

// Draws a caption: a glyph for "@name", otherwise the text.
bool drawLabel(QPainter& p, const QRectF& box, const QString& caption, const QColor& ink, bool bold, qreal maxPixels)
{
    // The @ is dropped before the glyph lookup; plain text always reports true, even when it is
    // empty and nothing is drawn.
    if (caption.startsWith(QLatin1Char('@')))
        return drawGlyph(p, caption.mid(1), box, ink);
    drawCaption(p, box, caption, ink, bold, maxPixels);
    return true;
}

// ---- kinds --------------------------------------------------------------------------------

using Renderer = std::function<QList<QImage>(const Entry&)>;

// Shared by the button, over and pressed kinds, which differ only in colours and the pressed flag.
// The half-pixel inset puts the 1-pixel border on pixel centres, and the corner radius is at most
// 4 and at most a quarter of the height, so a 12-pixel button gets 3.
QImage button(
    const Entry& e, const QColor& top, const QColor& bottom, const QColor& border, const QColor& ink, bool pressed)
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(4.0, e.height / 4.0);
    p.setPen(QPen(border, 1));
    p.setBrush(vertical(r, top, bottom));
    p.drawRoundedRect(r, radius, radius);
    if (!pressed) {
        // A soft shine on the upper half.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, r.height() / 2 - 1), radius, radius);
    }
    // A pressed button moves its label one pixel right and down and has no shine.
    const QRectF text = r.adjusted(3, 1, -3, -1).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    // Text is at most 13 pixels or 62% of the height: a 24-pixel button allows 14.88, so 13 is
    // used.
    drawLabel(p, text, e.caption, ink, true, std::min(13.0, e.height * 0.62));
    return image;
}

QImage titleButton(const Entry& e, bool over)
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor top = over ? kGold : kLightBlue;
    QColor bottom = over ? kDeepGold : kBlue;
    // A close button turns red instead of gold under the pointer.
    if (over && e.caption == QLatin1String("@close")) {
        top = QColor(0xf2, 0x6b, 0x5e);
        bottom = QColor(0xc0, 0x2b, 0x20);
    }
    p.setPen(QPen(QColor(255, 255, 255, over ? 230 : 150), 1));
    p.setBrush(vertical(r, top, bottom));
    p.drawRoundedRect(r, 3, 3);
    drawLabel(p, r.adjusted(2, 2, -2, -2), e.caption, Qt::white, true, e.height * 0.7);
    return image;
}

// state indexes the two colour arrays, so only 0, 1 and 2 are valid.
QImage menuHeader(const Entry& e, int state) // 0 normal, 1 roll-over, 2 open
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = image.rect();
    const QColor tops[] = { QColor(0x3b, 0x55, 0x72), QColor(0x3d, 0x8e, 0xd8), kGold };
    const QColor bottoms[] = { QColor(0x22, 0x35, 0x4a), QColor(0x2a, 0x6f, 0xb5), kDeepGold };
    p.fillRect(r, vertical(r, tops[state], bottoms[state]));
    // A light line along the top edge and a dark one along the bottom edge.
    p.fillRect(QRectF(0, 0, r.width(), 1), QColor(255, 255, 255, 60));
    p.fillRect(QRectF(0, r.height() - 1, r.width(), 1), QColor(0, 0, 0, 70));
    // The caption box stops 18 pixels short of the right edge to leave room for the arrow.
    drawCaption(p, r.adjusted(10, 0, -18, 0), e.caption, Qt::white, true, std::min(12.0, e.height * 0.66),
        Qt::AlignLeft | Qt::AlignVCenter);
    // An arrow that says whether the menu is open.
    const QPointF c(r.right() - 10, r.center().y());
    // A closed menu gets a head pointing right and an open one a head pointing down; the tip moves
    // 3 pixels in the direction it points, so the head stays around c.
    drawArrowHead(p, state == 2 ? c + QPointF(0, 3) : c + QPointF(3, 0), state == 2 ? 90 : 0, 5, Qt::white);
    return image;
}

QImage menuItem(const Entry& e, int state) // 0 normal, 1 roll-over, 2 pressed
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = image.rect();
    QColor ink = kNavy;
    // Normal items get a pale fill with a divider at the bottom, roll-over items a light gradient
    // with a blue frame, and pressed items a dark gradient with white text.
    if (state == 0) {
        p.fillRect(r, QColor(0xf4, 0xf8, 0xfc));
        p.fillRect(QRectF(0, r.height() - 1, r.width(), 1), QColor(0xd5, 0xe1, 0xec));
    } else if (state == 1) {
        p.fillRect(r, vertical(r, QColor(0xe4, 0xf0, 0xfc), QColor(0xc8, 0xe0, 0xf8)));
        p.setPen(QPen(kLightBlue, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        p.fillRect(r, vertical(r, kBlue, QColor(0x1f, 0x52, 0x82)));
        ink = Qt::white;
    }
    p.setPen(Qt::NoPen);
    // A small dot at x = 10 marks the item; the caption starts at 18 and is bold in every state
    // except normal.
    p.setBrush(state == 2 ? kGold : kBlue);
    p.drawEllipse(QPointF(10, r.center().y()), 2.2, 2.2);
    drawCaption(p, r.adjusted(18, 0, -4, 0), e.caption, ink, state != 0, std::min(12.0, e.height * 0.66),
        Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

QImage windowBackground(const Entry& e)
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    const QRectF r = image.rect();
    p.fillRect(r, vertical(r, QColor(0xfb, 0xfd, 0xff), QColor(0xe3, 0xec, 0xf4)));
    // The title band is 11% of the height, kept between 20 and 26 pixels: 120 high gives 20, and
    // 300 high gives 26.
    const qreal band = std::clamp(e.height * 0.11, 20.0, 26.0);
    const QRectF title(0, 0, r.width(), band);
    p.fillRect(title, vertical(title, kBlue, kNavy));
    p.fillRect(QRectF(0, band, r.width(), 2), kGold);
    p.setPen(QPen(kNavy, 1));
    p.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    drawCaption(p, title.adjusted(8, 0, -8, 0), e.caption, Qt::white, true, 13, Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

void drawDecorativeCircles(QPainter& p, const QRectF& r)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Centres are fractions of the picture's width and height, and radii are fractions of its
    // height scaled by 1.6. Centres near or past the edges leave only part of each faint white
    // circle showing.
    const struct
    {
        qreal x, y, radius;
        int alpha;
    } circles[] = { { 0.86, 0.2, 0.5, 18 }, { 0.95, 0.9, 0.35, 22 }, { 0.7, 1.1, 0.3, 14 } };
    for (const auto& k : circles) {
        p.setBrush(QColor(255, 255, 255, k.alpha));
        p.drawEllipse(
            QPointF(r.width() * k.x, r.height() * k.y), r.height() * k.radius * 1.6, r.height() * k.radius * 1.6);
    }
}

QImage headerBackground(const Entry& e)
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    const QRectF r = image.rect();
    // The gradient runs left to right: dark at the left, navy at 60% and blue at the right end.
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(0x0f, 0x2d, 0x4a));
    g.setColorAt(0.6, kNavy);
    g.setColorAt(1, kBlue);
    p.fillRect(r, g);
    drawDecorativeCircles(p, r);
    p.fillRect(QRectF(0, r.height() - 3, r.width(), 3), kGold);
    drawCaption(p, r.adjusted(16, 0, -16, 0), e.caption, Qt::white, true, 28, Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

QImage splashBackground(const Entry& e)
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    const QRectF r = image.rect();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0x0f, 0x2d, 0x4a));
    g.setColorAt(1, kBlue);
    p.fillRect(r, g);
    drawDecorativeCircles(p, r);
    p.fillRect(QRectF(0, r.height() * 0.62, r.width(), 3), kGold);
    // The first caption line is the large title, bottom-aligned above the gold line at 62% of the
    // height. Any further lines are joined with spaces into one smaller line below it, so
    // "Name\nFirst\nSecond" shows "First Second".
    const QStringList lines = e.caption.split(QLatin1Char('\n'));
    if (!lines.isEmpty())
        drawCaption(p, QRectF(r.width() * 0.08, r.height() * 0.3, r.width() * 0.84, r.height() * 0.3), lines.front(),
            Qt::white, true, r.height() * 0.16, Qt::AlignLeft | Qt::AlignBottom);
    if (lines.size() > 1)
        drawCaption(p, QRectF(r.width() * 0.08, r.height() * 0.66, r.width() * 0.84, r.height() * 0.1),
            lines.mid(1).join(QLatin1Char(' ')), QColor(0xff, 0xf2, 0xc8), false, r.height() * 0.05,
            Qt::AlignLeft | Qt::AlignTop);
    return image;
}

QImage stripBackground(const Entry& e)
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    const QRectF r = image.rect();
    p.fillRect(r, vertical(r, QColor(0xee, 0xf4, 0xfa), QColor(0xc9, 0xd9, 0xea)));
    // A darker 2-pixel edge on the right.
    p.fillRect(QRectF(r.width() - 2, 0, 2, r.height()), QColor(0xa8, 0xbf, 0xd6));
    return image;
}

QImage lineImage(const Entry& e)
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    const QRectF r = image.rect();
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, kNavy);
    g.setColorAt(0.7, kLightBlue);
    g.setColorAt(1, QColor(0xe3, 0xec, 0xf4));
    p.fillRect(r, g);
    p.fillRect(QRectF(0, 0, r.width(), 1), QColor(255, 255, 255, 70));
    return image;
}

QImage labelImage(const Entry& e)
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    const QRectF r = image.rect();
    // The find glyph fills a square as high as the picture at the left, and the caption starts one
    // pixel past it.
    const qreal s = r.height();
    drawGlyph(p, QStringLiteral("find"), QRectF(0, 0, s, s), kBlue);
    drawCaption(p, r.adjusted(s + 1, 0, 0, 0), e.caption, kNavy, true, std::min(12.0, s * 0.62),
        Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

QImage iconImage(const Entry& e)
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    drawLabel(p, image.rect(), e.caption, kInk, true, e.height * 0.6);
    return image;
}

QImage badgeImage(const Entry& e)
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Green for "@tick", red for any other caption.
    const bool good = e.caption == QLatin1String("@tick");
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(r, good ? QColor(0x5c, 0xc8, 0x5a) : QColor(0xf2, 0x6b, 0x5e),
        good ? QColor(0x2e, 0x8b, 0x2f) : QColor(0xb8, 0x22, 0x1a)));
    p.drawEllipse(r);
    drawLabel(p, r.adjusted(2, 2, -2, -2), e.caption, Qt::white, true, e.height * 0.7);
    return image;
}

QImage toolImage(const Entry& e, bool over)
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(over ? QColor(0xe0, 0xa0, 0x30) : QColor(0xc5, 0xce, 0xd8), 1));
    p.setBrush(over ? vertical(r, QColor(0xff, 0xf0, 0xc8), QColor(0xff, 0xd8, 0x8a))
                    : vertical(r, QColor(0xfd, 0xfe, 0xff), QColor(0xe6, 0xec, 0xf2)));
    p.drawRoundedRect(r, 3, 3);
    drawLabel(p, r.adjusted(1, 1, -1, -1), e.caption, kNavy, true, e.height * 0.6);
    return image;
}

// A small card that shows what a question of the type looks like.
QImage typeCard(const Entry& e)
{
    QImage image = blank(e.width, e.height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kBlue, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 5, 5);
    // Every caption line goes into the title band, which is 14 pixels per line plus 4; the last
    // line alone decides what the body shows.
    const QStringList lines = e.caption.split(QLatin1Char('\n'));
    const qreal band = 14.0 * lines.size() + 4;
    const QRectF title(r.left(), r.top(), r.width(), band);
    // The band is filled through a clip to the card's rounded outline, so its top corners stay
    // round; restore drops the clip before the caption is drawn.
    QPainterPath clip;
    clip.addRoundedRect(r, 5, 5);
    p.save();
    p.setClipPath(clip);
    p.fillRect(title, vertical(title, kBlue, kNavy));
    p.restore();
    drawCaption(p, title.adjusted(6, 1, -6, -1), e.caption, Qt::white, true, 12);

    const QString type = lines.back();
    const QRectF body = r.adjusted(10, band + 7, -10, -7);
    const QColor grey(0xb8, 0xc4, 0xd0);
    auto textLine = [&](qreal y, qreal from, qreal to) {
        p.setPen(QPen(grey, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(body.left() + from * body.width(), y), QPointF(body.left() + to * body.width(), y));
    };
    // Types that contain Correct, True or Multistep get option rows: two for a True type, three
    // otherwise. The mark is a circle when the type starts with Single or contains True, a square
    // when it starts with Multiple, and the row number otherwise; only the first mark is filled.
    const bool options = type.contains(QLatin1String("Correct")) || type.contains(QLatin1String("True"))
        || type.contains(QLatin1String("Multistep"));
    if (options) {
        const int rows = type.contains(QLatin1String("True")) ? 2 : 3;
        const qreal step = body.height() / rows;
        for (int i = 0; i < rows; ++i) {
            const qreal y = body.top() + step * (i + 0.5);
            const QRectF mark(body.left(), y - 4, 8, 8);
            p.setPen(QPen(kNavy, 1));
            p.setBrush(i == 0 ? kLightBlue : Qt::white);
            if (type.startsWith(QLatin1String("Single")) || type.contains(QLatin1String("True")))
                p.drawEllipse(mark);
            else if (type.startsWith(QLatin1String("Multiple")))
                p.drawRect(mark);
            else
                drawCaption(p, mark.adjusted(-1, -2, 1, 2), QString::number(i + 1), kNavy, true, 9);
            // True types label their two rows True and False; other types draw a grey text line
            // for each row, with the middle one shorter.
            if (type.contains(QLatin1String("True")))
                drawCaption(p, QRectF(body.left() + 14, y - 7, 60, 14),
                    i == 0 ? QStringLiteral("True") : QStringLiteral("False"), kNavy, false, 10,
                    Qt::AlignLeft | Qt::AlignVCenter);
            else
                textLine(y, 0.16, i == 1 ? 0.7 : 0.9);
        }
    } else if (type.startsWith(QLatin1String("Fill"))) {
        // Fill types show text, then a dashed blank from 36% to 64% of the width, then more text.
        const qreal y = body.center().y();
        textLine(y, 0, 0.3);
        p.setPen(QPen(kBlue, 1.5, Qt::DashLine));
        p.drawLine(
            QPointF(body.left() + 0.36 * body.width(), y + 3), QPointF(body.left() + 0.64 * body.width(), y + 3));
        textLine(y, 0.7, 1);
    } else {
        // Other types get text lines by their first word: Very 1, Medium 3, Long 4, otherwise 2.
        // The spacing is always a quarter of the body, so fewer lines leave space below, and the
        // last line is 60% wide.
        int count = 2;
        if (type.startsWith(QLatin1String("Very")))
            count = 1;
        else if (type.startsWith(QLatin1String("Medium")))
            count = 3;
        else if (type.startsWith(QLatin1String("Long")))
            count = 4;
        const qreal step = body.height() / 4;
        for (int i = 0; i < count; ++i)
            textLine(body.top() + step * (i + 0.5), 0, i == count - 1 ? 0.6 : 1);
    }
    return image;
}

// The busy window's animation: a ring of dots whose bright spot runs round.
QList<QImage> busyAnimation(const Entry& e)
{
    // Twelve frames over twelve dots; in frame f, dot f is the bright one.
    constexpr int kFrames = 12;
    QList<QImage> frames;
    for (int f = 0; f < kFrames; ++f) {
        QImage image(e.width, e.height, QImage::Format_ARGB32_Premultiplied);
        // Frames are filled opaque white, not transparent.
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(image.rect()).center();
        const qreal ring = std::min(e.width, e.height) * 0.36;
        const qreal dot = std::max(2.0, ring * 0.16);
        for (int i = 0; i < kFrames; ++i) {
            // Dot 0 sits at the top, and with y pointing down, higher indexes go clockwise.
            const qreal a = 2 * std::numbers::pi * i / kFrames - std::numbers::pi / 2;
            const int age = (f - i + kFrames) % kFrames; // 0 = the brightest dot
            QColor colour = kBusyGreen;
            // Alpha falls by 1/8 for each step of age, with a floor of 0.15: age 0 gives 1, age 4
            // gives 0.5, and age 7 and up give 0.15. Age 1 is the dot just before the bright one,
            // so the fading trail follows it as it moves clockwise.
            colour.setAlphaF(std::max(0.15, 1.0 - age / 8.0));
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            // The bright dot is also drawn 1.25 times larger.
            p.drawEllipse(c + QPointF(std::cos(a) * ring, std::sin(a) * ring), dot * (age == 0 ? 1.25 : 1.0),
                dot * (age == 0 ? 1.25 : 1.0));
        }
        frames.append(image);
    }
    return frames;
}

// ---- answer pictures of question entry -------------------------------------------------------

// The right column of a match-the-pairs answer: its rows numbered 1 to n, one under the other.
QImage matchRows(const Entry& e)
{
    // The caption is the row count; 0, a negative number or a non-number gives one row.
    const int rows = std::max(1, e.caption.toInt());
    QImage image(e.width, e.height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The font size follows the row pitch: 160 pixels high with 4 rows gives 40-pixel rows and
    // min(14, 25) = 14 pixels.
    p.setFont(captionFont(std::min(14.0, e.height / (rows * 1.6)), true));
    const qreal pitch = qreal(e.height) / rows;
    for (int r = 0; r < rows; ++r) {
        // Each cell is inset 2 pixels within its slot.
        const QRectF cell(2, r * pitch + 2, e.width - 4, pitch - 4);
        p.setPen(QPen(kBlue, 1));
        p.setBrush(QColor(0xee, 0xf4, 0xfb));
        p.drawRoundedRect(cell, 3, 3);
        p.setPen(kInk);
        p.drawText(cell, Qt::AlignCenter, QString::number(r + 1));
    }
    return image;
}

// The digit grid of a numerical answer: one column of the digits 0 to 9 in circles.
QImage digitGrid(const Entry& e)
{
    QImage image(e.width, e.height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Ten slots: a 24 x 200 picture gives 20-pixel slots, circles 18 across (limited by the slot,
    // not by the 20 pixels of usable width) and 11-pixel digits.
    const qreal pitch = qreal(e.height) / 10;
    p.setFont(captionFont(pitch * 0.55, false));
    for (int d = 0; d < 10; ++d) {
        const qreal size = std::min<qreal>(pitch - 2, e.width - 4);
        const QRectF circle((e.width - size) / 2, d * pitch + 1, size, size);
        p.setPen(QPen(kNavy, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
        p.setPen(kInk);
        p.drawText(circle, Qt::AlignCenter, QString::number(d));
    }
    return image;
}

// Maps kind names to renderers; built on first use and shared by readTable's check and main. Each
// renderer returns at least one frame, and only animation returns more than one; painttool and
// paintbrush read the caption as a number, so a non-number gives 0.
const std::map<QString, Renderer>& renderers()
{
    static const std::map<QString, Renderer> table {
        { QStringLiteral("button"),
            [](const Entry& e) { return QList<QImage> { button(e, kLightBlue, kBlue, kNavy, Qt::white, false) }; } },
        { QStringLiteral("over"),
            [](const Entry& e) {
                return QList<QImage> { button(e, kGold, kDeepGold, QColor(0xa8, 0x5c, 0x00), Qt::white, false) };
            } },
        { QStringLiteral("pressed"),
            [](const Entry& e) { return QList<QImage> { button(e, kNavy, kBlue, kNavy, Qt::white, true) }; } },
        { QStringLiteral("titlebutton"), [](const Entry& e) { return QList<QImage> { titleButton(e, false) }; } },
        { QStringLiteral("titlebutton_over"), [](const Entry& e) { return QList<QImage> { titleButton(e, true) }; } },
        { QStringLiteral("menuheader"), [](const Entry& e) { return QList<QImage> { menuHeader(e, 0) }; } },
        { QStringLiteral("menuheader_over"), [](const Entry& e) { return QList<QImage> { menuHeader(e, 1) }; } },
        { QStringLiteral("menuheader_open"), [](const Entry& e) { return QList<QImage> { menuHeader(e, 2) }; } },
        { QStringLiteral("menuitem"), [](const Entry& e) { return QList<QImage> { menuItem(e, 0) }; } },
        { QStringLiteral("menuitem_over"), [](const Entry& e) { return QList<QImage> { menuItem(e, 1) }; } },
        { QStringLiteral("menuitem_pressed"), [](const Entry& e) { return QList<QImage> { menuItem(e, 2) }; } },
        { QStringLiteral("window"), [](const Entry& e) { return QList<QImage> { windowBackground(e) }; } },
        { QStringLiteral("header"), [](const Entry& e) { return QList<QImage> { headerBackground(e) }; } },
        { QStringLiteral("splash"), [](const Entry& e) { return QList<QImage> { splashBackground(e) }; } },
        { QStringLiteral("strip"), [](const Entry& e) { return QList<QImage> { stripBackground(e) }; } },
        { QStringLiteral("line"), [](const Entry& e) { return QList<QImage> { lineImage(e) }; } },
        { QStringLiteral("label"), [](const Entry& e) { return QList<QImage> { labelImage(e) }; } },
        { QStringLiteral("icon"), [](const Entry& e) { return QList<QImage> { iconImage(e) }; } },
        { QStringLiteral("badge"), [](const Entry& e) { return QList<QImage> { badgeImage(e) }; } },
        { QStringLiteral("tool"), [](const Entry& e) { return QList<QImage> { toolImage(e, false) }; } },
        { QStringLiteral("tool_over"), [](const Entry& e) { return QList<QImage> { toolImage(e, true) }; } },
        { QStringLiteral("typecard"), [](const Entry& e) { return QList<QImage> { typeCard(e) }; } },
        { QStringLiteral("animation"), busyAnimation },
        { QStringLiteral("matchrows"), [](const Entry& e) { return QList<QImage> { matchRows(e) }; } },
        { QStringLiteral("digitgrid"), [](const Entry& e) { return QList<QImage> { digitGrid(e) }; } },
        { QStringLiteral("painttool"),
            [](const Entry& e) {
                return QList<QImage> { paintpictures::toolPicture(e.caption.toInt(), e.width, e.height) };
            } },
        { QStringLiteral("paintbrush"),
            [](const Entry& e) {
                return QList<QImage> { paintpictures::brushPicture(e.caption.toInt(), e.width, e.height) };
            } },
        { QStringLiteral("cursor"),
            [](const Entry& e) {
                return QList<QImage> { paintpictures::cursorPicture(e.caption, e.width, e.height) };
            } },
    };
    return table;
}

// ---- table and output ---------------------------------------------------------------------

bool readTable(const QString& path, QList<Entry>* entries, QString* error)
{
    // The whole table is read before anything is drawn. The first bad line stops the read and puts
    // its line number in error, which must point to a string; entries read before it stay in
    // entries.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        // Blank lines and lines starting with # are skipped but still counted.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Columns are separated by tabs: file, width, height, kind and an optional caption; any
        // columns after the caption are ignored.
        const QStringList cols = line.split(QLatin1Char('\t'));
        Entry e;
        e.line = lineNo;
        bool okW = false;
        bool okH = false;
        if (cols.size() >= 4) {
            e.file = cols[0];
            e.width = cols[1].toInt(&okW);
            e.height = cols[2].toInt(&okH);
            e.kind = cols[3];
            e.caption = cols.size() > 4 ? cols[4] : QString();
            // The two characters backslash and n become a real line break, so "Title\nSub" gives
            // two lines.
            e.caption.replace(QLatin1String("\\n"), QLatin1String("\n"));
        }
        // Names stay inside the output folders.
        const bool safeName = !e.file.isEmpty() && !e.file.startsWith(QLatin1Char('/'))
            && !e.file.split(QLatin1Char('/')).contains(QLatin1String(".."));
        // The name test rejects empty names, names starting with "/" and any name with a ".."
        // segment, so "a/../b.gif" fails while "a..b.gif" passes. Width and height must both be
        // positive integers.
        if (cols.size() < 4 || !okW || !okH || e.width <= 0 || e.height <= 0 || !safeName) {
            *error = QStringLiteral("%1:%2: expected <file> <width> <height> <kind> [caption]").arg(path).arg(lineNo);
            return false;
        }
        // The checks run in this order: pointer name, glyph name, then kind, so a line that fails
        // several of them reports the first.
        if (e.kind == QLatin1String("cursor") && !paintpictures::knownCursor(e.caption)) {
            *error = QStringLiteral("%1:%2: unknown pointer \"%3\"").arg(path).arg(lineNo).arg(e.caption);
            return false;
        }
        if (e.caption.startsWith(QLatin1Char('@')) && !glyphNames().contains(e.caption.mid(1))) {
            *error = QStringLiteral("%1:%2: unknown glyph \"%3\"").arg(path).arg(lineNo).arg(e.caption);
            return false;
        }
        // Checking the kind here means main can call renderers().at() without meeting a kind that
        // is not in the map.
        if (renderers().find(e.kind) == renderers().end()) {
            *error = QStringLiteral("%1:%2: unknown kind \"%3\"").arg(path).arg(lineNo).arg(e.kind);
            return false;
        }
        entries->append(e);
    }
    return true;
}

bool writePicture(const QString& path, const QList<QImage>& frames, QString* error)
{
    // Subfolders named in the file column are created when needed.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    // The suffix is compared in lower case, so "Back.JPG" is written as JPEG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gif"))
        return platform::writeGif(path, frames, 8, error);
    if (suffix == QLatin1String("cur"))
        return paintpictures::writeCursor(path, frames.front(), error);

    // The other formats have no transparency here: lay the picture on white.
    QImage flat(frames.front().size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, frames.front());
    }
    // The format name is the suffix itself, except that jpg becomes jpeg; JPEG files are saved at
    // quality 92.
    QByteArray format = suffix.toLatin1();
    if (suffix == QLatin1String("jpg"))
        format = "jpeg";
    QImageWriter writer(path, format);
    if (format == "jpeg")
        writer.setQuality(92);
    if (!writer.write(flat)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is already set, so the tool runs without a display; a
    // QGuiApplication is still needed for fonts and text drawing.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    // Needs exactly three arguments; a wrong count exits with 2, and every other failure exits
    // with 1.
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: skingen <skins.tsv> <skin folder> <images folder>\n");
        return 2;
    }
    QList<Entry> entries;
    QString error;
    if (!readTable(args[1], &entries, &error)) {
        std::fprintf(stderr, "skingen: %s\n", qPrintable(error));
        return 1;
    }
    const QDir skinDir(args[2]);
    const QDir imagesDir(args[3]);
    // Entries are drawn and written one at a time in table order; the first failure stops the run
    // and keeps the pictures already written.
    int written = 0;
    for (const Entry& e : entries) {
        const QList<QImage> frames = renderers().at(e.kind)(e);
        // Every frame must match the size the table gives; brushPicture returns the engine's
        // image, whose size this tool does not set.
        for (const QImage& frame : frames)
            if (frame.width() != e.width || frame.height() != e.height) {
                std::fprintf(stderr, "skingen: %s drawn at the wrong size\n", qPrintable(e.file));
                return 1;
            }
        // Only the animation kind goes into the images folder; every other kind goes into the skin
        // folder.
        const QString path = (e.kind == QLatin1String("animation") ? imagesDir : skinDir).filePath(e.file);
        if (!writePicture(path, frames, &error)) {
            std::fprintf(stderr, "skingen: %s\n", qPrintable(error));
            return 1;
        }
        ++written;
    }
    std::printf("skingen: %d pictures written\n", written);
    return 0;
}
