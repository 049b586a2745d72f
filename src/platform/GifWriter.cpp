/*
 * Turns a list of pictures into a GIF file, one image per picture, looping for ever when there is
 * more than one. writeGif checks the frames, then reduces each to palette indexes with toIndexed,
 * which keeps the exact colours when they fit and otherwise runs medianCut over a 5-5-5 colour
 * grid. giflib writes the bytes into a QSaveFile through writeToDevice. The first frame's palette
 * becomes the global colour table, and a later frame gets a table of its own only when its palette
 * differs. The file replaces the old one only after giflib's close and the commit both succeed.
 */
#include "platform/GifWriter.h"

#include <QHash>
#include <QImage>
#include <QSaveFile>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

constexpr int kMaxColours = 256;
// Partial alpha is not kept: a pixel with alpha 127 becomes the transparent entry, and one with
// 128 is drawn with its colour as if fully opaque.
constexpr int kOpaqueAlpha = 128; // alpha at or above this is drawn, below it is transparent

// A frame reduced to palette indexes, ready for giflib.
struct IndexedFrame
{
    int width = 0;
    int height = 0;
    QList<QRgb> palette; // opaque colours; the transparent entry, when any, is the last one
    // -1 when no pixel is transparent; otherwise palette.size() - 1.
    int transparentIndex = -1;
    std::vector<GifByteType> pixels; // row after row
};

// Colours of a 5-5-5 bit grid, the working space of the median cut.
inline int gridKey(QRgb c)
{
    // Keeps the top five bits of each channel, so keys run from 0 to 32767. For example, qRgb(255,
    // 128, 7) gives 31 << 10 | 16 << 5 | 0 = 32256.
    return ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
}

struct GridColour
{
    std::array<int, 3> channel; // 0..31 each
    // Pixels that fall in this grid cell; key indexes the sums and indexOfKey tables.
    qint64 count;
    int key;
};

// Median cut over the grid colours: splits the box with the widest channel at its weighted
// median until there are maxColours boxes; each box's colour is the weighted mean of its pixels.
QList<QRgb> medianCut(std::vector<GridColour>& colours, const std::vector<std::array<qint64, 3>>& sums, int maxColours,
    std::vector<int>& indexOfKey)
{
    struct Box
    {
        // Boxes are half-open slices [begin, end) of colours that together cover the whole vector.
        size_t begin;
        size_t end;
        int range; // widest channel spread, 0 when the box cannot be split
        int channel;
    };
    auto makeBox = [&colours](size_t begin, size_t end) {
        Box box { begin, end, 0, 0 };
        // A box of one grid colour keeps range 0. Keys are distinct, so a box with range 0 is
        // never split.
        if (end - begin < 2)
            return box;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 31;
            int hi = 0;
            for (size_t i = begin; i < end; ++i) {
                lo = std::min(lo, colours[i].channel[ch]);
                hi = std::max(hi, colours[i].channel[ch]);
            }
            // The strict comparison settles ties in favour of the earlier channel: red, then
            // green, then blue.
            if (hi - lo > box.range) {
                box.range = hi - lo;
                box.channel = ch;
            }
        }
        return box;
    };

    std::vector<Box> boxes { makeBox(0, colours.size()) };
    while (static_cast<int>(boxes.size()) < maxColours) {
        auto pick = std::max_element(
            boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.range < b.range; });
        // Every box holds one grid colour, so the palette has fewer than maxColours entries.
        if (pick->range == 0)
            break;
        // This is a copy, because push_back below may invalidate pick.
        const Box box = *pick;
        const int channel = box.channel;
        // Only this box's slice is sorted, so the other boxes keep their ranges.
        std::sort(colours.begin() + box.begin, colours.begin() + box.end,
            [channel](const GridColour& a, const GridColour& b) { return a.channel[channel] < b.channel[channel]; });
        qint64 total = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += colours[i].count;
        qint64 running = 0;
        // The cut falls after the first colour where the running count reaches half. The loop ends
        // before the last colour, so both halves stay non-empty. Counts 1, 1, 6 (total 8) cut at
        // 2, giving {1, 1} and {6}; counts 5, 1, 1 cut at 1.
        size_t cut = box.begin + 1;
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            running += colours[i].count;
            cut = i + 1;
            if (running * 2 >= total)
                break;
        }
        *pick = makeBox(box.begin, cut);
        boxes.push_back(makeBox(cut, box.end));
    }

    QList<QRgb> palette;
    for (const Box& b : boxes) {
        qint64 n = 0;
        qint64 r = 0;
        qint64 g = 0;
        qint64 bl = 0;
        for (size_t i = b.begin; i < b.end; ++i) {
            // The sums hold full 8-bit channel values, so each palette colour is the true mean of
            // its pixels, not a grid corner. n is never zero, because every box is non-empty and
            // every count is positive.
            const auto& s = sums[colours[i].key];
            n += colours[i].count;
            r += s[0];
            g += s[1];
            bl += s[2];
            indexOfKey[colours[i].key] = static_cast<int>(palette.size());
        }
        palette.append(qRgb(int(r / n), int(g / n), int(bl / n)));
    }
    return palette;
}

IndexedFrame toIndexed(const QImage& source)
{
    // ARGB32 lets every scanline be read as QRgb words that are not premultiplied, whatever the
    // source format.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    IndexedFrame out;
    out.width = image.width();
    out.height = image.height();
    out.pixels.resize(size_t(out.width) * size_t(out.height));

    bool hasTransparent = false;
    QHash<QRgb, int> exact;
    bool exactFits = true;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < kOpaqueAlpha) {
                hasTransparent = true;
                continue;
            }
            // Alpha is forced to opaque in the key, so one colour seen with different drawn alphas
            // counts once. Collecting stops once more than 256 colours have been found.
            if (exactFits && !exact.contains(line[x] | 0xff000000u)) {
                exact.insert(line[x] | 0xff000000u, 0);
                exactFits = exact.size() <= kMaxColours;
            }
        }
    }
    // One palette slot is kept for the transparent entry. For example, 256 opaque colours plus a
    // transparent pixel fail the exact path and are cut down to 255.
    const int maxOpaque = hasTransparent ? kMaxColours - 1 : kMaxColours;
    if (exactFits && exact.size() > maxOpaque)
        exactFits = false;

    std::vector<int> indexOfKey;
    if (exactFits) {
        // Few colours (drawn pictures, captions on flat faces): keep every colour as it is.
        QList<QRgb> keys = exact.keys();
        // Sorting makes the palette depend only on the set of colours, not on hash order. Frames
        // with the same colours then compare equal and share the global table.
        std::sort(keys.begin(), keys.end());
        for (QRgb c : keys) {
            exact[c] = static_cast<int>(out.palette.size());
            out.palette.append(c);
        }
    } else {
        std::vector<qint64> counts(1 << 15, 0);
        std::vector<std::array<qint64, 3>> sums(1 << 15, { 0, 0, 0 });
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = line[x];
                if (qAlpha(c) < kOpaqueAlpha)
                    continue;
                const int k = gridKey(c);
                ++counts[k];
                sums[k][0] += qRed(c);
                sums[k][1] += qGreen(c);
                sums[k][2] += qBlue(c);
            }
        }
        std::vector<GridColour> colours;
        for (int k = 0; k < (1 << 15); ++k)
            if (counts[k] > 0)
                colours.push_back({ { (k >> 10) & 31, (k >> 5) & 31, k & 31 }, counts[k], k });
        // Keys absent from the picture keep 0; only pixels present are ever looked up.
        indexOfKey.assign(1 << 15, 0);
        out.palette = medianCut(colours, sums, maxOpaque, indexOfKey);
    }
    if (hasTransparent) {
        out.transparentIndex = static_cast<int>(out.palette.size());
        // makeColourMap writes this entry as black; only its index matters.
        out.palette.append(qRgba(0, 0, 0, 0));
    }

    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        GifByteType* dst = out.pixels.data() + size_t(y) * size_t(out.width);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            int index;
            if (qAlpha(c) < kOpaqueAlpha)
                index = out.transparentIndex;
            else if (exactFits)
                index = exact.value(c | 0xff000000u);
            else
                index = indexOfKey[gridKey(c)];
            dst[x] = static_cast<GifByteType>(index);
        }
    }
    return out;
}

struct ColourMapDeleter
{
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, ColourMapDeleter>;

// giflib wants a table of 2, 4, 8 ... 256 entries.
ColourMap makeColourMap(const QList<QRgb>& palette)
{
    // The smallest power of two at or above the palette size, and at least 2: 1 colour gives 2, 3
    // give 4, 256 give 256. The padding entries are black.
    int size = 2;
    while (size < palette.size())
        size *= 2;
    std::vector<GifColorType> colours(size_t(size), GifColorType { 0, 0, 0 });
    for (int i = 0; i < palette.size(); ++i)
        colours[size_t(i)] = GifColorType { GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
            GifByteType(qBlue(palette[i])) };
    return ColourMap(GifMakeMapObject(size, colours.data()));
}

int writeToDevice(GifFileType* gif, const GifByteType* data, int length)
{
    // UserData is the QSaveFile handed to EGifOpen below.
    auto* file = static_cast<QSaveFile*>(gif->UserData);
    const qint64 written = file->write(reinterpret_cast<const char*>(data), length);
    // A failed write reports 0 bytes, so giflib sees the short write.
    return written < 0 ? 0 : static_cast<int>(written);
}

QString gifError(int code)
{
    // An unknown code may have no text, so the fallback gives the number.
    const char* text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(code);
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool writeGif(const QString& path, const QList<QImage>& frames, int delayCs, QString* error)
{
    if (frames.isEmpty())
        return fail(error, QStringLiteral("No picture to write."));
    // The graphics control block holds the delay in 16 bits, in hundredths of a second.
    if (delayCs < 0 || delayCs > 0xffff)
        return fail(error, QStringLiteral("Frame delay %1 is out of range.").arg(delayCs));
    int screenWidth = 0;
    int screenHeight = 0;
    for (const QImage& frame : frames) {
        if (frame.isNull())
            return fail(error, QStringLiteral("A picture to write is empty."));
        if (frame.width() > 0xffff || frame.height() > 0xffff)
            return fail(error, QStringLiteral("The picture is too large for a GIF file."));
        // The logical screen is the largest width and largest height among the frames; each frame
        // is placed at 0, 0.
        screenWidth = std::max(screenWidth, frame.width());
        screenHeight = std::max(screenHeight, frame.height());
    }

    std::vector<IndexedFrame> indexed;
    indexed.reserve(size_t(frames.size()));
    for (const QImage& frame : frames)
        indexed.push_back(toIndexed(frame));

    // The old file at path stays untouched until commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));

    int code = 0;
    GifFileType* gif = EGifOpen(&file, writeToDevice, &code);
    if (!gif)
        return fail(error, gifError(code));

    // Every way out closes the giflib handle; the file is committed only after a clean close.
    auto abandon = [&](const QString& text) {
        int closeCode = 0;
        // The close code is dropped, because the error text already says what failed.
        EGifCloseFile(gif, &closeCode);
        file.cancelWriting();
        return fail(error, text);
    };
    auto lastError = [&]() { return gifError(gif->Error); };

    const bool animated = frames.size() > 1;
    // true asks for GIF89, which the extensions below need.
    EGifSetGifVersion(gif, true);
    ColourMap globalMap = makeColourMap(indexed.front().palette);
    if (!globalMap)
        return abandon(QStringLiteral("Out of memory for the colour table."));
    // Colour resolution 8 and background index 0.
    if (EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, globalMap.get()) == GIF_ERROR)
        return abandon(lastError());

    if (animated) {
        // The application extension that makes readers loop the frames for ever.
        static const char kLoopApp[] = "NETSCAPE2.0";
        // Sub-block id 1 followed by a 16-bit loop count of 0, which readers take as looping for
        // ever.
        const GifByteType loopForever[] = { 1, 0, 0 };
        if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR
            || EGifPutExtensionBlock(gif, 11, kLoopApp) == GIF_ERROR
            || EGifPutExtensionBlock(gif, 3, loopForever) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR)
            return abandon(lastError());
    }

    for (size_t f = 0; f < indexed.size(); ++f) {
        const IndexedFrame& frame = indexed[f];
        // A single opaque frame gets no control block at all.
        if (animated || frame.transparentIndex >= 0) {
            GraphicsControlBlock gcb;
            std::memset(&gcb, 0, sizeof gcb);
            // A transparent frame must not show the one before it through its holes.
            gcb.DisposalMode = frame.transparentIndex >= 0 ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
            gcb.UserInputFlag = false;
            // A still picture with transparency carries no delay.
            gcb.DelayTime = animated ? delayCs : 0;
            gcb.TransparentColor = frame.transparentIndex >= 0 ? frame.transparentIndex : NO_TRANSPARENT_COLOR;
            GifByteType extension[4];
            const size_t length = EGifGCBToExtension(&gcb, extension);
            if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
                return abandon(lastError());
        }
        ColourMap localMap;
        // The first frame always uses the global table.
        if (f > 0 && frame.palette != indexed.front().palette) {
            localMap = makeColourMap(frame.palette);
            if (!localMap)
                return abandon(QStringLiteral("Out of memory for the colour table."));
        }
        // Frames are written without interlacing, at the screen's top-left corner.
        if (EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, localMap.get()) == GIF_ERROR)
            return abandon(lastError());
        for (int y = 0; y < frame.height; ++y) {
            // EGifPutLine takes a non-const pointer.
            auto* line = const_cast<GifByteType*>(frame.pixels.data() + size_t(y) * size_t(frame.width));
            if (EGifPutLine(gif, line, frame.width) == GIF_ERROR)
                return abandon(lastError());
        }
    }

    // giflib is closed here rather than through abandon, so the handle is not closed twice.
    if (EGifCloseFile(gif, &code) == GIF_ERROR) {
        file.cancelWriting();
        return fail(error, gifError(code));
    }
    if (!file.commit())
        return fail(error, QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));
    return true;
}

} // namespace platform
