/*
 * Carries out the paint tool's image effects on copies of the picture, each answering a new
 * QImage. ApplyImageEffect converts the target to 32-bit RGB and makes a copy filled with the
 * background, then picks the effect by code. The mirrors and resize work on the converted picture,
 * invert writes into the filled copy, and rotation hands both to ApplyImageEffectEx. An unknown
 * code answers the converted picture unchanged. ResizeFits is a separate check of a resize's
 * result against MaxResizeTwips.
 */
#include "richcontent/mdlEffect.h"

#include "richcontent/PaintGeometry.h"

#include <algorithm>
#include <cmath>

namespace mdlEffect {

using paint::roundEven;

bool ResizeFits(int width, int height, float factor)
{
    // Each pixel counts as 15 twips; for example, 1000 pixels at factor 3.5 gives 52500 twips,
    // which is above the limit.
    const float twipsPerPixel = 15.0f;
    // Kept in single precision so that a factor meant to reach the limit exactly does.
    const float newWidth = float(width) * twipsPerPixel * factor;
    const float newHeight = float(height) * twipsPerPixel * factor;
    return newWidth <= MaxResizeTwips && newHeight <= MaxResizeTwips;
}

QImage ApplyImageEffect(int code, const QImage& target, const QColor& background, const EffectSettings& settings)
{
    const QImage work = target.convertToFormat(QImage::Format_RGB32);
    QImage cleared(work.size(), QImage::Format_RGB32);
    cleared.fill(background);
    switch (code) {
    case EffectMirrorLeftRight:
        return work.mirrored(true, false);
    case EffectMirrorTopBottom:
        return work.mirrored(false, true);
    case EffectResize: {
        // A size never falls below one pixel, so even a tiny factor leaves a picture; scaling is
        // fast, without smoothing.
        const int width = std::max(1, roundEven(work.width() * double(settings.ResizeFactorX)));
        const int height = std::max(1, roundEven(work.height() * double(settings.ResizeFactorY)));
        return work.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    case EffectRotate:
        return ApplyImageEffectEx(work, cleared, settings.RotateAngle, settings.RotateClockwise);
    case EffectInvert: {
        // Each pixel exclusive-or'ed onto the cleared target: on white, the inverse colour.
        const QRgb b = background.rgb() & 0x00FFFFFFu;
        for (int y = 0; y < cleared.height(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(cleared.scanLine(y));
            const auto* in = reinterpret_cast<const QRgb*>(work.constScanLine(y));
            for (int x = 0; x < cleared.width(); ++x)
                out[x] = 0xFF000000u | ((in[x] ^ b) & 0x00FFFFFFu);
        }
        return cleared;
    }
    default:
        return work;
    }
}

QImage ApplyImageEffectEx(const QImage& work, const QImage& target, float angle, bool clockwise)
{
    // A clockwise turn uses the complement, so 90 clockwise is drawn as 270.
    if (clockwise)
        angle = 360.0f - angle;
    // A null picture on either side leaves the target as it was.
    if (work.isNull() || target.isNull())
        return target;
    const QImage source = work.convertToFormat(QImage::Format_RGB32);
    QImage out = target.convertToFormat(QImage::Format_RGB32);
    // a, b are the source centre and c, d the target centre; R, half the longer target side, is
    // how far the scan reaches.
    const int a = roundEven(source.width() / 2.0);
    const int b = roundEven(source.height() / 2.0);
    const int c = roundEven(out.width() / 2.0);
    const int d = roundEven(out.height() / 2.0);
    const int W = out.width();
    const int H = out.height();
    const double R = W > H ? W / 2.0 : H / 2.0;
    int h = 0;
    int g = 0;
    if (angle == 90.0f || angle == 270.0f) {
        // The centre moves with the exchanged sides, and no further: two columns more would cut
        // off one edge of the turned picture.
        h = roundEven((H - W) / 2.0);
        // Example: W 200, H 100 gives h = -50 and g = 50, and the output becomes 100 by 200,
        // filled with the target's top-left pixel.
        g = roundEven((W - H) / 2.0);
        out = QImage(H, W, QImage::Format_RGB32);
        out.fill(target.pixel(0, 0));
    }
    // The angle in radians, as cos and sin take it.
    const double phi = double(angle) * 0.017453292519943278;
    const int sw = source.width();
    const int sh = source.height();
    const int ow = out.width();
    const int oh = out.height();
    const uchar* in = source.constBits();
    const qsizetype inStride = source.bytesPerLine();
    uchar* bits = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    // read gives -1 outside the source, and write ignores -1 and any place outside the target, so
    // turned-out corners are dropped and uncovered pixels keep the fill.
    auto read = [&](int x, int y) -> qint64 {
        if (unsigned(x) >= unsigned(sw) || unsigned(y) >= unsigned(sh))
            return -1;
        return reinterpret_cast<const QRgb*>(in + y * inStride)[x];
    };
    auto write = [&](int x, int y, qint64 colour) {
        if (colour < 0 || unsigned(x) >= unsigned(ow) || unsigned(y) >= unsigned(oh))
            return;
        reinterpret_cast<QRgb*>(bits + y * outStride)[x] = QRgb(colour);
    };
    const int n = roundEven(R);
    // Each target offset (i, j) from 0 to n is turned back into the source through its polar form
    // (r, theta) plus phi; the right angle for i = 0 stands in for atan of a division by zero.
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            const double theta = i == 0 ? double(1.5707964f) : std::atan(double(j) / i);
            const int r = roundEven(std::sqrt(double(i) * i + double(j) * j));
            const int l = roundEven(r * std::cos(theta + phi));
            const int m = roundEven(r * std::sin(theta + phi));
            // One offset and its three quarter turns cover the whole square about the centre.
            const qint64 p1 = read(a + l, b + m);
            const qint64 p2 = read(a - l, b - m);
            const qint64 p3 = read(a + m, b - l);
            const qint64 p4 = read(a - m, b + l);
            write(c + h + i, d + g + j, p1);
            write(c + h - i, d + g - j, p2);
            write(c + h + j, d + g - i, p3);
            write(c + h - j, d + g + i, p4);
        }
    }
    return out;
}

} // namespace mdlEffect
