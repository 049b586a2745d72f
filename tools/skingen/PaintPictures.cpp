/*
 * Draws the paint window's pictures with QPainter and writes pointer pictures as Windows cursor
 * files. Tool and pointer drawings use a 22 x 22 grid that is scaled to the requested size, so the
 * same helpers serve both toolPicture and cursorPicture. cursorPicture stores the pointer's hot
 * spot, scaled from kCursors, in the image text "hotspot", and writeCursor reads it back from
 * there, using the centre when it is absent. brushPicture instead lets paint::PaintEngine draw one
 * dab on a white canvas.
 */
#include "PaintPictures.h"

#include "richcontent/PaintEngine.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

namespace paintpictures {

namespace {

const QColor kInk(0x20, 0x20, 0x20);
const QColor kWood(0xd9, 0x9a, 0x4e);
const QColor kMetal(0x9a, 0xa4, 0xae);
const QColor kRed(0xd9, 0x36, 0x2b);
const QColor kBlue(0x2e, 0x6d, 0xa4);

// A transparent ARGB32 canvas, so any pixel a drawing leaves untouched stays see-through;
// writeCursor turns such pixels into mask bits.
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The drawings below are made on a 22 x 22 grid and scaled to the size asked for.
void pencil(QPainter& p)
{
    // Wooden body, black point at the lower left and red end at the upper right. The point's
    // corner at (2, 21) is the pencil pointer's hot spot in kCursors.
    QPolygonF body;
    body << QPointF(4, 18) << QPointF(15, 7) << QPointF(18, 10) << QPointF(7, 21);
    p.setBrush(kWood);
    p.setPen(QPen(kInk, 1));
    p.drawPolygon(body);
    QPolygonF tip;
    tip << QPointF(4, 18) << QPointF(7, 21) << QPointF(2, 21);
    p.setBrush(kInk);
    p.drawPolygon(tip);
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF() << QPointF(15, 7) << QPointF(17, 5) << QPointF(20, 8) << QPointF(18, 10));
}

void bucket(QPainter& p)
{
    QPolygonF pail;
    pail << QPointF(6, 6) << QPointF(16, 10) << QPointF(13, 19) << QPointF(3, 15);
    p.setBrush(kMetal);
    p.setPen(QPen(kInk, 1));
    p.drawPolygon(pail);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(18, 16), 2, 3);
}

void eraser(QPainter& p)
{
    QPolygonF block;
    block << QPointF(3, 15) << QPointF(12, 6) << QPointF(19, 11) << QPointF(10, 20);
    p.setBrush(QColor(0xf2, 0xa0, 0xb0));
    p.setPen(QPen(kInk, 1));
    p.drawPolygon(block);
    p.drawLine(QPointF(7, 11), QPointF(14, 16));
}

// A stick with a filled bulb; the stick's lower end at (3, 19) is the hot spot kCursors gives
// "pick".
void dropper(QPainter& p)
{
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(3, 19), QPointF(13, 9));
    p.setBrush(kInk);
    p.drawEllipse(QPointF(16, 6), 3.5, 3.5);
}

// The lens centre at (9, 9) is the hot spot of "zoom".
void magnifier(QPainter& p)
{
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(0xdd, 0xee, 0xff));
    p.drawEllipse(QPointF(9, 9), 6, 6);
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 14), QPointF(19, 19));
}

void spray(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kMetal);
    p.drawRoundedRect(QRectF(10, 8, 8, 12), 2, 2);
    p.drawRect(QRectF(12, 5, 4, 3));
    p.setBrush(kInk);
    // Six small dots to the upper left of the can, around (4, 4), the hot spot of "airbrush".
    for (const QPointF& d :
        { QPointF(3, 3), QPointF(6, 2), QPointF(4, 6), QPointF(8, 5), QPointF(2, 8), QPointF(7, 8) })
        p.drawEllipse(d, 0.8, 0.8);
}

void brush(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kWood);
    p.drawPolygon(QPolygonF() << QPointF(12, 10) << QPointF(19, 3) << QPointF(20, 4) << QPointF(13, 11));
    p.setBrush(kMetal);
    p.drawPolygon(QPolygonF() << QPointF(10, 9) << QPointF(12, 10) << QPointF(13, 12) << QPointF(11, 13));
    p.setBrush(kRed);
    // Two cubic curves run from the ferrule down to the tip at (2, 20), the hot spot of "brush",
    // and back again, closed into one filled shape.
    QPainterPath tuft(QPointF(10, 10));
    tuft.cubicTo(QPointF(6, 12), QPointF(5, 17), QPointF(2, 20));
    tuft.cubicTo(QPointF(7, 19), QPointF(10, 17), QPointF(12, 13));
    tuft.closeSubpath();
    p.drawPath(tuft);
}

// Uses the same stick from (3, 19) as the dropper, which is also the hot spot of "filter"; the
// four strokes of the star all cross at (16, 5).
void wand(QPainter& p)
{
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 19), QPointF(13, 9));
    p.setPen(QPen(QColor(0xf5, 0xa6, 0x23), 1.5));
    for (const QLineF& l : { QLineF(16, 2, 16, 8), QLineF(13, 5, 19, 5), QLineF(14, 3, 18, 7), QLineF(18, 3, 14, 7) })
        p.drawLine(l);
}

// With grab set, a closed fist with four finger creases. Otherwise an open hand whose four fingers
// start 0, 1, 2 and 0 units lower from left to right (i % 3), plus a thumb at the left.
void hand(QPainter& p, bool grab)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xff, 0xe0, 0xbd));
    if (grab) {
        p.drawRoundedRect(QRectF(5, 8, 12, 10), 4, 4);
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(8 + 3 * i, 8), QPointF(8 + 3 * i, 11));
    } else {
        p.drawRoundedRect(QRectF(6, 10, 11, 9), 3, 3);
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(6 + 3 * i, 3 + (i % 3), 2.6, 9), 1.3, 1.3);
        p.drawRoundedRect(QRectF(2, 11, 6, 2.6), 1.3, 1.3);
    }
}

// The four arms leave a 4-unit gap around (11, 11), the hot spot of "cross", so the exact point
// stays visible.
void crosshair(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(11, 1), QPointF(11, 9));
    p.drawLine(QPointF(11, 13), QPointF(11, 21));
    p.drawLine(QPointF(1, 11), QPointF(9, 11));
    p.drawLine(QPointF(13, 11), QPointF(21, 11));
}

void ibeam(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(11, 3), QPointF(11, 19));
    p.drawLine(QPointF(8, 3), QPointF(14, 3));
    p.drawLine(QPointF(8, 19), QPointF(14, 19));
}

// The pixel size is in grid units, so the letter scales with the picture like the other drawings.
// Qt uses the closest font available when this one is not installed.
void letterA(QPainter& p)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(17);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(QRectF(0, 0, 22, 22), Qt::AlignCenter, QStringLiteral("A"));
}

// Tools 0 to 17 each get one drawing, and any other number leaves the picture transparent. The
// inline cases set no brush, so their shapes are outlines only, and each toolPicture call uses a
// fresh painter, so no brush from an earlier drawing is still set.
void drawTool(QPainter& p, int tool)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPen dashed(kInk, 1, Qt::DashLine);
    switch (tool) {
    case 0:
        p.setPen(dashed);
        p.drawRect(QRectF(3.5, 4.5, 15, 12));
        break;
    case 1:
        dropper(p);
        break;
    case 2:
        eraser(p);
        break;
    case 3:
        bucket(p);
        break;
    case 4:
        pencil(p);
        break;
    case 5:
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(3, 18), QPointF(19, 4));
        break;
    case 6:
        p.setPen(QPen(kInk, 1.5));
        p.drawRect(QRectF(3.5, 5.5, 15, 11));
        break;
    case 7:
        p.setPen(QPen(kInk, 1.5));
        p.drawEllipse(QRectF(2.5, 5.5, 17, 11));
        break;
    case 8:
        letterA(p);
        break;
    case 9:
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(3, 18), QPointF(18, 4));
        p.drawLine(QPointF(18, 4), QPointF(11, 5));
        p.drawLine(QPointF(18, 4), QPointF(17, 11));
        break;
    case 10:
        spray(p);
        break;
    case 11:
        p.setPen(QPen(kInk, 1.5));
        p.drawRoundedRect(QRectF(3.5, 5.5, 15, 11), 4, 4);
        break;
    case 12:
        p.setPen(QPen(kInk, 1.5));
        p.drawPolygon(
            QPolygonF() << QPointF(3, 17) << QPointF(6, 4) << QPointF(13, 9) << QPointF(19, 5) << QPointF(17, 18));
        break;
    // One cubic curve whose two control points lie on opposite sides of the line between its ends,
    // which makes an S from (3, 17) to (19, 5).
    case 13: {
        QPainterPath s(QPointF(3, 17));
        s.cubicTo(QPointF(6, 0), QPointF(14, 24), QPointF(19, 5));
        p.setPen(QPen(kInk, 1.5));
        p.drawPath(s);
        break;
    }
    case 14:
        wand(p);
        break;
    case 15:
        magnifier(p);
        break;
    case 16:
        brush(p);
        break;
    case 17:
        hand(p, false);
        break;
    default:
        break;
    }
}

struct CursorInfo
{
    // The names knownCursor accepts and cursorPicture matches; the comparison is case-sensitive.
    const char* name;
    // cursorPicture scales it with integer division, so the scaled position rounds down.
    QPoint hotspot; // on the 22 x 22 grid
};

const CursorInfo kCursors[] = {
    { "pick", QPoint(3, 19) },
    { "eraser", QPoint(4, 16) },
    { "fill", QPoint(18, 19) },
    { "pencil", QPoint(2, 21) },
    { "text", QPoint(11, 11) },
    { "airbrush", QPoint(4, 4) },
    { "filter", QPoint(3, 19) },
    { "zoom", QPoint(9, 9) },
    { "brush", QPoint(2, 20) },
    { "handflat", QPoint(11, 11) },
    { "handgrab", QPoint(11, 11) },
    { "cross", QPoint(11, 11) },
};

// Writes little-endian whatever the host's byte order, as the cursor file needs; v is cut to its
// low 16 bits.
void put16(QByteArray& out, int v)
{
    char b[2];
    qToLittleEndian<quint16>(quint16(v), b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian<quint32>(v, b);
    out.append(b, 4);
}

} // namespace

QImage toolPicture(int tool, int width, int height)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    p.scale(width / 22.0, height / 22.0);
    drawTool(p, tool);
    return image;
}

// Unlike the other pictures, this one is drawn on an opaque white RGB32 canvas, and it returns
// whatever image the engine holds afterwards. The dab is centred at (width / 2, height / 2), for
// example (16, 16) on 32 x 32.
QImage brushPicture(int shape, int width, int height)
{
    // The brush's own dab, at the smallest pen, in the middle of the picture.
    paint::PaintEngine engine;
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    engine.setImage(canvas);
    engine.DotSizeIndex = 0;
    engine.DrawBrush(shape, width / 2, height / 2);
    return engine.image();
}

// A linear, case-sensitive search over the names in kCursors.
bool knownCursor(const QString& name)
{
    for (const CursorInfo& c : kCursors)
        if (name == QLatin1String(c.name))
            return true;
    return false;
}

// An unknown name draws nothing and keeps the hot spot at the centre. A known name draws its shape
// and takes its hot spot from kCursors, scaled: "pencil" (2, 21) at 32 x 32 gives (2, 30), because
// 21 * 32 / 22 = 30.5 rounds down.
QImage cursorPicture(const QString& name, int width, int height)
{
    QImage image = blank(width, height);
    QPoint hot(width / 2, height / 2);
    {
        // The painter lives in this block so that painting has ended before the hot-spot text is
        // set and the image is returned.
        QPainter p(&image);
        p.scale(width / 22.0, height / 22.0);
        p.setRenderHint(QPainter::Antialiasing);
        for (const CursorInfo& c : kCursors) {
            if (name != QLatin1String(c.name))
                continue;
            // "cross" matches no name below and falls through to crosshair.
            hot = QPoint(c.hotspot.x() * width / 22, c.hotspot.y() * height / 22);
            if (name == QLatin1String("pick"))
                dropper(p);
            else if (name == QLatin1String("eraser"))
                eraser(p);
            else if (name == QLatin1String("fill"))
                bucket(p);
            else if (name == QLatin1String("pencil"))
                pencil(p);
            else if (name == QLatin1String("text"))
                ibeam(p);
            else if (name == QLatin1String("airbrush"))
                spray(p);
            else if (name == QLatin1String("filter"))
                wand(p);
            else if (name == QLatin1String("zoom"))
                magnifier(p);
            else if (name == QLatin1String("brush"))
                brush(p);
            else if (name == QLatin1String("handflat"))
                hand(p, false);
            else if (name == QLatin1String("handgrab"))
                hand(p, true);
            else
                crosshair(p);
        }
    }
    // Stored as "x,y" text, which writeCursor splits on the comma.
    image.setText(QStringLiteral("hotspot"), QStringLiteral("%1,%2").arg(hot.x()).arg(hot.y()));
    return image;
}

// Builds the whole file in memory (a six-byte header, one sixteen-byte directory entry, then the
// bitmap) and writes it in one call. error must point to a string; it is set only on failure.
bool writeCursor(const QString& path, const QImage& picture, QString* error)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    // The directory entry keeps each side in one byte, with 0 meaning 256, so nothing larger fits.
    if (w > 256 || h > 256) {
        *error = QStringLiteral("%1: a cursor is at most 256 pixels a side").arg(path);
        return false;
    }
    // The hot spot is read from the caller's picture, not from the converted copy. Anything other
    // than exactly two comma-separated parts falls back to the centre, and a part that is not a
    // number reads as 0.
    const QStringList hot = picture.text(QStringLiteral("hotspot")).split(QLatin1Char(','));
    const int hotX = hot.size() == 2 ? hot[0].toInt() : w / 2;
    const int hotY = hot.size() == 2 ? hot[1].toInt() : h / 2;

    // Mask rows are padded to whole 32-bit words: widths 22 and 32 both give 4 bytes a row, and
    // width 33 gives 8.
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray bitmap;
    // A 40-byte bitmap info header: width, doubled height, one plane, 32 bits per pixel, no
    // compression, the data size, then four zero fields.
    put32(bitmap, 40);
    put32(bitmap, quint32(w));
    put32(bitmap, quint32(2 * h)); // colour rows, then mask rows
    put16(bitmap, 1);
    put16(bitmap, 32);
    put32(bitmap, 0);
    // Colour bytes plus mask bytes: 32 x 32 gives 4096 + 128 = 4224.
    put32(bitmap, quint32(w * h * 4 + maskStride * h));
    for (int i = 0; i < 4; ++i)
        put32(bitmap, 0);
    // Rows go bottom-up, and each ARGB32 pixel written little-endian comes out as blue, green, red
    // and alpha bytes.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            put32(bitmap, image.pixel(x, y));
    // The AND mask, also bottom-up, sets one bit per fully transparent pixel, most significant bit
    // first: x = 0 sets 0x80 in the first byte, and x = 9 sets 0x40 in the second.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        bitmap.append(row);
    }

    QByteArray file;
    // Directory header: reserved 0, type 2 and one image.
    put16(file, 0);
    put16(file, 2); // a cursor
    put16(file, 1);
    file.append(char(w == 256 ? 0 : w));
    file.append(char(h == 256 ? 0 : h));
    file.append(char(0));
    file.append(char(0));
    // In a cursor entry these two 16-bit fields hold the hot spot.
    put16(file, hotX);
    put16(file, hotY);
    put32(file, quint32(bitmap.size()));
    // The bitmap starts right after the 6 + 16 header bytes.
    put32(file, 22);
    file.append(bitmap);

    QFile out(path);
    // Only a failed open or a short write counts as a failure.
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

} // namespace paintpictures
