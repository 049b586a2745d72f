/*
 * Implements ApplyFilter's modes on the picture's 32-bit scan lines. ApplyFilter settles the
 * region and drops progress reports for small regions. Each mode then either rewrites a pixel from
 * itself or first takes a Snapshot of the region and reads neighbours from it, writing through
 * eachPixel, which clips the ranges to the bitmap and reports the percent done. Snapshot reads use
 * the packed red + 256 green + 65536 blue form, with -1 outside the bitmap. Diffuse draws its
 * random offsets from options.random or, without one, from a clock-seeded generator.
 */
#include "richcontent/mdlFilter.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace mdlFilter {

namespace {

using paint::roundEven;

// A colour in the tool's own packing: red + 256 green + 65536 blue.
inline int packed(QRgb c)
{
    // Example: red 1, green 2 and blue 3 pack to 1 + 512 + 196608 = 197121.
    return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}

struct Channels
{
    int c[3];
};

inline Channels channelsOf(int colour)
{
    // The invalid colour -1 splits as GetRGB splits it: -1, 0, 0.
    if (colour < 0)
        return { { -1, 0, 0 } };
    return { { colour & 255, (colour >> 8) & 255, (colour >> 16) & 255 } };
}

inline int capped(int v)
{
    return std::clamp(v, 0, 255);
}

inline QRgb colourOf(int r, int g, int b)
{
    return qRgb(capped(r), capped(g), capped(b));
}

// The region as it was before the filter wrote anything: a copy of the part inside the bitmap.
class Snapshot
{
public:
    // The rectangle is clipped to the image before copying, so any read outside the bitmap falls
    // outside m_rect and returns -1.
    Snapshot(const QImage& image, const QRect& region)
        : m_rect(region & image.rect())
        , m_copy(image.copy(m_rect))
        , m_bits(m_copy.constBits())
        , m_stride(m_copy.bytesPerLine())
    {
    }
    // The packed colour at (x, y); -1 outside the bitmap.
    int at(int x, int y) const
    {
        const int cx = x - m_rect.left();
        const int cy = y - m_rect.top();
        // The unsigned comparison catches negative offsets as well as those past the end.
        if (unsigned(cx) >= unsigned(m_rect.width()) || unsigned(cy) >= unsigned(m_rect.height()))
            return -1;
        return packed(reinterpret_cast<const QRgb*>(m_bits + qsizetype(cy) * m_stride)[cx]);
    }
    Channels channels(int x, int y) const { return channelsOf(at(x, y)); }

private:
    QRect m_rect;
    QImage m_copy;
    const uchar* m_bits;
    qsizetype m_stride;
};

// Runs f(x, y, pixel) over the columns xa..xb and rows ya..yb that lie in the bitmap, a scan line
// at a time, and reports the progress as the rows go by.
template <class F>
void eachPixel(QImage& target, int xa, int xb, int ya, int yb, const std::function<void(int)>& progress, F&& f)
{
    // Clipping makes the whole-picture call, whose x1 and y1 equal width and height, stop at the
    // last column and row.
    xa = std::max(xa, 0);
    ya = std::max(ya, 0);
    xb = std::min(xb, target.width() - 1);
    yb = std::min(yb, target.height() - 1);
    if (xa > xb || ya > yb)
        return;
    int shown = -1;
    for (int y = ya; y <= yb; ++y) {
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = xa; x <= xb; ++x)
            f(x, y, line[x]);
        if (progress) {
            // The percent of rows done, reported only when it changes; with 400 rows, row 4
            // reports 1 and row 8 reports 2.
            const int percent = int(qint64(y - ya + 1) * 100 / (yb - ya + 1));
            if (percent != shown) {
                shown = percent;
                progress(percent);
            }
        }
    }
}

paint::RandomSource clockSource()
{
    // The engine is shared by the returned function, so successive calls continue one sequence;
    // values lie in [0, 1).
    auto engine = std::make_shared<std::mt19937>(unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

} // namespace

void GetRGB(long colour, int& red, int& green, int& blue)
{
    // Example: 197121 gives 1, 2, 3; -1 gives -1, 0, 0, because % and / keep the sign.
    red = int(colour % 256);
    green = int((colour / 256) % 256);
    blue = int(colour / 65536);
}

void ApplyFilter(int mode, QImage& target, int& x0, int& y0, int& x1, int& y1, const FilterOptions& options)
{
    if (x0 == -1 && y0 == -1 && x1 == -1 && y1 == -1) {
        // The caller's -1s are replaced, so the caller sees the range used.
        x0 = 0;
        y0 = 0;
        x1 = target.width();
        y1 = target.height();
    }
    if (target.isNull() || mode == FilterNone)
        return;
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
        target = target.convertToFormat(QImage::Format_RGB32);
    // Fewer than 256 pixels counts as a brush dab: no progress reports and, for Light and Dirty, a
    // step of 2 instead of 32.
    const bool small = qint64(x1 - x0) * (y1 - y0) < 256;
    // Brush dabs are too small to be worth a progress report.
    const std::function<void(int)> progress = small ? std::function<void(int)>() : options.progress;
    // The snapshot region with its corners in either order; the pixel loops use x0..x1 and y0..y1
    // as given.
    const QRect region(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1)));

    switch (mode) {
    case FilterBlackWhite:
        eachPixel(target, x0, x1, y0, y1, progress, [](int, int, QRgb& p) {
            // Any channel at 192 or above makes the pixel white; otherwise it turns black.
            p = qRed(p) >= 192 || qGreen(p) >= 192 || qBlue(p) >= 192 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        });
        break;
    case FilterBlur: {
        const Snapshot s(target, region);
        // Only interior pixels change: the nine neighbours are summed and divided by ten, so a
        // flat 200 area becomes 1800 / 10 = 180; a neighbour outside the bitmap adds -1 to red.
        eachPixel(target, x0 + 1, x1 - 1, y0 + 1, y1 - 1, progress, [&](int x, int y, QRgb& p) {
            int sum[3] = { 0, 0, 0 };
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const Channels c = s.channels(x + dx, y + dy);
                    for (int k = 0; k < 3; ++k)
                        sum[k] += c.c[k];
                }
            p = colourOf(roundEven(std::abs(sum[0] / 10.0)), roundEven(std::abs(sum[1] / 10.0)),
                roundEven(std::abs(sum[2] / 10.0)));
        });
        break;
    }
    case FilterLight:
    case FilterDirty: {
        // Light adds the step to all three channels and Dirty subtracts it; capped keeps each
        // channel within 0..255.
        const int g = (mode == FilterLight ? 1 : -1) * (small ? 2 : 32);
        // A channel darkened below nothing stays black rather than turning back up.
        eachPixel(target, x0, x1, y0, y1, progress,
            [g](int, int, QRgb& p) { p = colourOf(qRed(p) + g, qGreen(p) + g, qBlue(p) + g); });
        break;
    }
    case FilterCrease:
    case FilterWave: {
        // The shift of column x is sin(x) times f, with the column number taken as radians: up to
        // 512 rows for Crease and up to 4 for Wave.
        const double f = mode == FilterCrease ? 512.0 : 4.0;
        const Snapshot s(target, region);
        const int columns = x1 - x0 + 1;
        if (columns <= 0)
            break;
        std::vector<int> shift(size_t(columns), 0);
        int lowest = 0;
        int highest = 0;
        // lowest and highest widen the rows visited, so pixels moved above or below the region are
        // written too.
        for (int x = x0; x <= x1; ++x) {
            const int by = roundEven(std::sin(double(x)) * f);
            shift[size_t(x - x0)] = by;
            lowest = std::min(lowest, by);
            highest = std::max(highest, by);
        }
        // Each pixel of the region moves down its column by the column's shift; places no pixel
        // reaches keep their colour.
        eachPixel(target, x0, x1, y0 + lowest, y1 + highest, progress, [&](int x, int y, QRgb& p) {
            // Reads the source row this column's shift came from; a source row outside y0..y1, or
            // a pixel outside the bitmap, leaves p as it is.
            const int from = y - shift[size_t(x - x0)];
            if (from < y0 || from > y1)
                return;
            const int c = s.at(x, from);
            if (c >= 0)
                p = qRgb(c & 255, (c >> 8) & 255, (c >> 16) & 255);
        });
        break;
    }
    case FilterDiffuse: {
        const Snapshot s(target, region);
        const paint::RandomSource random = options.random ? options.random : clockSource();
        // Each step is a whole number from -2 to 2: random() * 5 - 2, floored.
        auto step = [&] { return int(std::floor(random() * 5 - 2)); };
        // Margins of two on the left and top and three on the right and bottom keep the offsets
        // inside the region; red, green and blue each come from a differently offset neighbour.
        eachPixel(target, x0 + 2, x1 - 3, y0 + 2, y1 - 3, progress, [&](int x, int y, QRgb& p) {
            const int d1 = step();
            const int d2 = step();
            const int d4 = step();
            const int d3 = step();
            // The channel arithmetic follows GetRGB's split of the packed number; a -1 read gives
            // red 1 and 0 for the other channels.
            const int red = std::abs(s.at(x, y + d1) % 256);
            const int green = std::abs((s.at(x + d2, y) / 256) % 256);
            const int blue = std::abs(s.at(x + d3, y + d4) / 65536);
            p = colourOf(red, green, blue);
        });
        break;
    }
    case FilterEmboss: {
        const Snapshot s(target, region);
        // Each pixel is set against its lower-right neighbour as |difference - 128|, so a flat
        // area becomes grey 128.
        eachPixel(target, x0, x1 - 1, y0, y1 - 1, progress, [&](int x, int y, QRgb& p) {
            const Channels a = s.channels(x, y);
            const Channels b = s.channels(x + 1, y + 1);
            p = colourOf(
                std::abs(a.c[0] - b.c[0] - 128), std::abs(a.c[1] - b.c[1] - 128), std::abs(a.c[2] - b.c[2] - 128));
        });
        break;
    }
    case FilterGrayBlackWhite:
        eachPixel(target, x0, x1, y0, y1, progress, [](int, int, QRgb& p) {
            // Three chained products of the channels, each capped before averaging into one grey.
            // White gives 508, 1514 and 2933, all capped to 255, so it stays white; black stays 0.
            const double R = qRed(p);
            const double G = qGreen(p);
            const double B = qBlue(p);
            const int r = roundEven(std::abs(R * (2 * G + R - B)) / 256);
            const int g = roundEven(std::abs(r * (2 * B + r - G)) / 256);
            const int b = roundEven(std::abs(g * (2 * B + r - g)) / 256);
            const int e = roundEven((capped(r) + capped(g) + capped(b)) / 3.0);
            p = colourOf(e, e, e);
        });
        break;
    case FilterGrayscale: {
        // The single-precision 0.32, not a third: white turns 245.
        constexpr double k = double(0.32f);
        eachPixel(target, x0, x1, y0, y1, progress, [](int, int, QRgb& p) {
            const int e = roundEven(std::abs(k * qRed(p) + k * qGreen(p) + k * qBlue(p)));
            p = colourOf(e, e, e);
        });
        break;
    }
    case FilterReplaceColors: {
        // Only the colour bits are compared, so alpha is ignored, and the replacement is written
        // opaque.
        const QRgb from = options.replaceFrom & 0x00FFFFFFu;
        const QRgb to = qRgb(qRed(options.replaceTo), qGreen(options.replaceTo), qBlue(options.replaceTo));
        eachPixel(target, x0, x1, y0, y1, progress, [&](int, int, QRgb& p) {
            if ((p & 0x00FFFFFFu) == from)
                p = to;
        });
        break;
    }
    case FilterSharpen:
    case FilterSnow: {
        // Each pixel moves away from its upper-left neighbour by e times their difference.
        // Example: 100 after 90 gives 105 with Sharpen, and 340 capped to 255 with Snow. The
        // region's first row and column are skipped.
        const double e = mode == FilterSharpen ? 0.5 : 24.0;
        const Snapshot s(target, region);
        eachPixel(target, x0 + 1, x1, y0 + 1, y1, progress, [&](int x, int y, QRgb& p) {
            const Channels c = s.channels(x, y);
            const Channels before = s.channels(x - 1, y - 1);
            int out[3];
            for (int k = 0; k < 3; ++k)
                out[k] = std::abs(roundEven(c.c[k] + e * (c.c[k] - before.c[k])));
            p = colourOf(out[0], out[1], out[2]);
        });
        break;
    }
    default:
        break;
    }
}

} // namespace mdlFilter
