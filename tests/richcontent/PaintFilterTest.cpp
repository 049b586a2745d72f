/*
 * Tests the paint editor's pixel filters, image effects and undo ring without opening any window.
 * Filter runs go through ApplyFilter, which writes the region it used back into the four corner
 * variables. Randomness and progress reporting are passed in through FilterOptions, so every
 * outcome is fixed. Most filter cases fill a uniform picture and check one inner pixel, where
 * every neighbour has the same colour. Effect tests call ApplyImageEffect with an EffectSettings
 * value and check the sizes and where pixels land. The undo ring tests push more states than the
 * ring keeps, then walk back and forth through them.
 */
#include "richcontent/UndoRing.h"
#include "richcontent/mdlEffect.h"
#include "richcontent/mdlFilter.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace mdlFilter;

namespace {

// Builds the w x h picture in Format_RGB32 and fills it with one colour; every test here starts
// from one of these.
QImage uniform(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The four corners start at -1, and the region test below shows ApplyFilter turning that into the
// whole bitmap. The image is passed by value, so the caller's picture stays unchanged and the
// filtered picture is returned.
QImage wholeFiltered(int mode, QImage image, FilterOptions options = {})
{
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    ApplyFilter(mode, image, x0, y0, x1, y1, options);
    return image;
}

// One row of the table: a filter mode, the colour that fills a 20 x 20 picture, and the colour
// expected at an inner pixel.
struct FilterCase
{
    const char* name;
    int mode;
    QRgb before;
    QRgb after; // an inner pixel of a uniform 20 x 20 picture
};

class FilterOnUniformPicture : public ::testing::TestWithParam<FilterCase>
{
};

// Pixel (10, 10) lies well inside the picture, so edge handling plays no part. OR-ing in
// 0xFF000000 sets the alpha byte, so the comparison with qRgb ignores whatever the filter leaves
// there. On failure the three channels are printed.
TEST_P(FilterOnUniformPicture, GivesTheColourOfTheRule)
{
    const FilterCase& c = GetParam();
    const QImage out = wholeFiltered(c.mode, uniform(20, 20, c.before));
    const QRgb got = out.pixel(10, 10) | 0xFF000000u;
    EXPECT_EQ(got, c.after) << c.name << ": " << qRed(got) << "," << qGreen(got) << "," << qBlue(got);
}

// The expected colours trace as follows. Brightness adds 32 and clamps: (100, 150, 255) becomes
// (132, 182, 255). FilterDirty subtracts 32 and clamps at 0: 10, 100, 200 become 0, 68, 168. Blur
// turns a flat 200 into 180. Emboss turns a flat area into grey 128. Sharpen and snow leave a flat
// colour as it was.
INSTANTIATE_TEST_SUITE_P(Modes, FilterOnUniformPicture,
    ::testing::Values(FilterCase { "black-and-white-under", FilterBlackWhite, qRgb(191, 191, 191), qRgb(0, 0, 0) },
        FilterCase { "black-and-white-blue", FilterBlackWhite, qRgb(0, 0, 192), qRgb(255, 255, 255) },
        FilterCase { "brightness", FilterLight, qRgb(100, 150, 255), qRgb(132, 182, 255) },
        FilterCase { "darkness-clamps-at-zero", FilterDirty, qRgb(10, 100, 200), qRgb(0, 68, 168) },
        FilterCase { "grayscale-white", FilterGrayscale, qRgb(255, 255, 255), qRgb(245, 245, 245) },
        FilterCase { "blur-divides-by-ten", FilterBlur, qRgb(200, 200, 200), qRgb(180, 180, 180) },
        FilterCase { "emboss-uniform", FilterEmboss, qRgb(50, 100, 200), qRgb(128, 128, 128) },
        FilterCase { "gray-black-and-white", FilterGrayBlackWhite, qRgb(100, 50, 20), qRgb(31, 31, 31) },
        FilterCase { "gray-black-and-white-capped", FilterGrayBlackWhite, qRgb(255, 255, 37), qRgb(255, 255, 255) },
        FilterCase { "sharpen-uniform", FilterSharpen, qRgb(90, 20, 200), qRgb(90, 20, 200) },
        FilterCase { "snow-uniform", FilterSnow, qRgb(90, 20, 200), qRgb(90, 20, 200) },
        FilterCase { "invert-item-changes-nothing", FilterNone, qRgb(1, 2, 3), qRgb(1, 2, 3) }),
    [](const ::testing::TestParamInfo<FilterCase>& info) {
        // gtest allows only letters, digits and underscores in parameter names, so the dashes are
        // replaced.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(PaintFilter, WholePictureRegionReachesJustPastTheBitmap)
{
    // A black 30 x 17 picture. A lightened pixel reads 32 in every channel, which shows the filter
    // reached it.
    QImage image = uniform(30, 17, qRgb(0, 0, 0));
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    ApplyFilter(FilterLight, image, x0, y0, x1, y1, {});
    // The region comes back with an exclusive far corner, one past the last column (29) and the
    // last row (16).
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(x1, 30);
    EXPECT_EQ(y1, 17);
    // Every pixel, the last column and row included, was lightened.
    EXPECT_EQ(image.pixel(29, 16) | 0xFF000000u, qRgb(32, 32, 32));
    EXPECT_EQ(image.pixel(0, 0) | 0xFF000000u, qRgb(32, 32, 32));
}

TEST(PaintFilter, SmallRegionsChangeByTwoAndReportNoProgress)
{
    // A grey 40 x 40 picture, so a changed pixel stands out from the one beyond the region.
    QImage image = uniform(40, 40, qRgb(100, 100, 100));
    int calls = 0;
    FilterOptions options;
    options.progress = [&](int) { ++calls; };
    int x0 = 10, y0 = 10, x1 = 14, y1 = 14; // 4 x 4 < 256
    ApplyFilter(FilterDirty, image, x0, y0, x1, y1, options);
    // Inside this small region the darkening is 2, not 32: 100 becomes 98. Pixel (15, 15) lies
    // past the exclusive corner (14, 14) and keeps 100.
    EXPECT_EQ(image.pixel(12, 12) | 0xFF000000u, qRgb(98, 98, 98));
    EXPECT_EQ(image.pixel(15, 15) | 0xFF000000u, qRgb(100, 100, 100));
    // A region this small gets no progress calls at all.
    EXPECT_EQ(calls, 0);

    int last = -1;
    // On the whole picture the percentages must rise strictly from call to call and end at 100.
    options.progress = [&](int percent) {
        ++calls;
        EXPECT_GT(percent, last);
        last = percent;
    };
    wholeFiltered(FilterLight, image, options);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(last, 100);
}

TEST(PaintFilter, BrushDabsAtTheEdgesStayInsideThePicture)
{
    // Dabs reach outside the bitmap at every corner; nothing may be read or written there, and
    // the picture away from the dab keeps its colour.
    const QRgb grey = qRgb(120, 130, 140);
    // The four corners of the 40 x 30 picture, plus two centres outside it. The squares around
    // (-3, -3) and (45, 35) still overlap the picture.
    const QPoint corners[] = { { 0, 0 }, { 39, 0 }, { 0, 29 }, { 39, 29 }, { -3, -3 }, { 45, 35 } };
    // Every mode from 0 to FilterCount - 1 runs, so any mode added to the enumeration is covered
    // as well.
    for (int mode = 0; mode < FilterCount; ++mode) {
        for (const QPoint& at : corners) {
            QImage image = uniform(40, 30, grey);
            FilterOptions options;
            // A random source fixed at 0 makes the randomised modes repeatable.
            options.random = [] { return 0.0; };
            int x0 = at.x() - 7, y0 = at.y() - 7, x1 = at.x() + 7, y1 = at.y() + 7;
            ApplyFilter(mode, image, x0, y0, x1, y1, options);
            EXPECT_EQ(image.size(), QSize(40, 30));
            // The centre (20, 15) lies outside every dab square, so it must stay grey. The size
            // check shows no mode resized the bitmap.
            EXPECT_EQ(image.pixel(20, 15) | 0xFF000000u, grey) << "mode " << mode;
        }
    }
}

TEST(PaintFilter, DiffuseTakesChannelsFromTheInjectedNeighbours)
{
    // Rows of alternating colours: with every offset -2 each channel comes from two rows up or
    // two columns left; with every offset 0 the picture stays as it was.
    QImage image(20, 20, QImage::Format_RGB32);
    // Each channel records a coordinate: red is 10·y, green 10·x and blue 5·(x + y). A moved pixel
    // therefore shows where it came from.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgb(y * 10, x * 10, (x + y) * 5));
    FilterOptions still;
    still.random = [] { return 0.5; }; // int(0.5 x 5 - 2) = 0
    EXPECT_EQ(wholeFiltered(FilterDiffuse, image, still), image);

    FilterOptions back;
    back.random = [] { return 0.0; }; // -2 for every offset
    const QImage out = wholeFiltered(FilterDiffuse, image, back);
    const QRgb p = out.pixel(10, 10);
    EXPECT_EQ(qRed(p), 8 * 10); // red of (10, 8)
    EXPECT_EQ(qGreen(p), 8 * 10); // green of (8, 10)
    EXPECT_EQ(qBlue(p), (8 + 8) * 5); // blue of (8, 8)
}

TEST(PaintFilter, WaveShiftsEachColumnBySine)
{
    // A black line along row 30 of a white picture.
    QImage image = uniform(60, 60, qRgb(255, 255, 255));
    for (int x = 0; x < 60; ++x)
        image.setPixel(x, 30, qRgb(0, 0, 0));
    const QImage out = wholeFiltered(FilterWave, image);
    for (int x = 0; x < 60; ++x) {
        // The expected row for column x is 30 plus 4·sin(x), with x in radians, rounded. For
        // example, x = 1 gives 3.37, which rounds to 3, so the line is expected on row 33.
        const int expected = 30 + int(std::nearbyint(std::sin(double(x)) * 4));
        EXPECT_EQ(out.pixel(x, expected) | 0xFF000000u, qRgb(0, 0, 0)) << "column " << x;
    }
}

TEST(PaintFilter, ReplaceColoursTouchesOnlyTheChosenColour)
{
    QImage image = uniform(10, 10, qRgb(255, 0, 0));
    image.setPixel(3, 3, qRgb(0, 255, 0));
    FilterOptions options;
    options.replaceFrom = qRgb(255, 0, 0);
    options.replaceTo = qRgb(0, 0, 255);
    // Only pixels equal to replaceFrom change. The green pixel at (3, 3) differs and must keep its
    // colour.
    const QImage out = wholeFiltered(FilterReplaceColors, image, options);
    EXPECT_EQ(out.pixel(0, 0) | 0xFF000000u, qRgb(0, 0, 255));
    EXPECT_EQ(out.pixel(3, 3) | 0xFF000000u, qRgb(0, 255, 0));
}

TEST(PaintFilter, SplitsColourNumbersWithTheSignOfTheColour)
{
    int r = 0, g = 0, b = 0;
    // Red comes from the lowest byte (0x56) and blue from the third (0x12).
    GetRGB(0x123456, r, g, b);
    EXPECT_EQ(r, 0x56);
    EXPECT_EQ(g, 0x34);
    EXPECT_EQ(b, 0x12);
    // A negative number keeps its sign in red and leaves green and blue at 0, rather than
    // splitting into bytes.
    GetRGB(-1, r, g, b);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
}

// --- effects -------------------------------------------------------------------------------------

TEST(PaintEffect, MirrorsAndInvert)
{
    // A white 8 x 6 picture with one coloured pixel at (0, 0), whose moves show each effect.
    QImage image = uniform(8, 6, qRgb(255, 255, 255));
    image.setPixel(0, 0, qRgb(10, 20, 30));
    const QColor white(255, 255, 255);
    const mdlEffect::EffectSettings settings;
    // Mirroring left to right sends (0, 0) to (7, 0); mirroring top to bottom sends it to (0, 5).
    EXPECT_EQ(
        mdlEffect::ApplyImageEffect(mdlEffect::EffectMirrorLeftRight, image, white, settings).pixel(7, 0) | 0xFF000000u,
        qRgb(10, 20, 30));
    EXPECT_EQ(
        mdlEffect::ApplyImageEffect(mdlEffect::EffectMirrorTopBottom, image, white, settings).pixel(0, 5) | 0xFF000000u,
        qRgb(10, 20, 30));
    // Inverting subtracts each channel from 255: (10, 20, 30) becomes (245, 235, 225), and white
    // becomes black.
    const QImage inverted = mdlEffect::ApplyImageEffect(mdlEffect::EffectInvert, image, white, settings);
    EXPECT_EQ(inverted.pixel(0, 0) | 0xFF000000u, qRgb(245, 235, 225));
    EXPECT_EQ(inverted.pixel(1, 1) | 0xFF000000u, qRgb(0, 0, 0));
}

TEST(PaintEffect, QuarterTurnExchangesTheSidesAndCarriesThePicture)
{
    // A 41 x 21 picture with a dark block near its top-left corner; turned a quarter clockwise
    // the block lies near the top-right corner of the 21 x 41 result.
    QImage image = uniform(41, 21, qRgb(255, 255, 255));
    for (int y = 2; y < 5; ++y)
        for (int x = 2; x < 5; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    mdlEffect::EffectSettings settings;
    settings.RotateAngle = 90;
    settings.RotateClockwise = true;
    const QImage out = mdlEffect::ApplyImageEffect(mdlEffect::EffectRotate, image, Qt::white, settings);
    // A quarter turn swaps width and height, so 41 x 21 becomes 21 x 41.
    ASSERT_EQ(out.size(), QSize(21, 41));
    // (x, y) turns clockwise to (H - 1 - y, x): the block's centre (3, 3) to (17, 3).
    EXPECT_EQ(out.pixel(17, 3) | 0xFF000000u, qRgb(0, 0, 0));
    // The 3 x 3 block has 9 dark pixels. Accepting 8 to 10 allows the turn to gain or lose one at
    // the block's edge.
    int dark = 0;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            dark += (out.pixel(x, y) | 0xFF000000u) == qRgb(0, 0, 0);
    EXPECT_GE(dark, 8);
    EXPECT_LE(dark, 10);
}

TEST(PaintEffect, OtherAnglesKeepTheSize)
{
    const QImage image = uniform(50, 30, qRgb(0, 0, 255));
    mdlEffect::EffectSettings settings;
    // RotateClockwise keeps its default here; only the angle is set.
    settings.RotateAngle = 45;
    const QImage out = mdlEffect::ApplyImageEffect(mdlEffect::EffectRotate, image, Qt::white, settings);
    // An angle other than a quarter turn keeps the size. The centre stays blue, and the corner (0,
    // 0) takes white, the colour passed to ApplyImageEffect.
    EXPECT_EQ(out.size(), QSize(50, 30));
    EXPECT_EQ(out.pixel(25, 15) | 0xFF000000u, qRgb(0, 0, 255)); // the centre stays
    EXPECT_EQ(out.pixel(0, 0) | 0xFF000000u, qRgb(255, 255, 255)); // a corner turned away
}

TEST(PaintEffect, ResizeStopsAtTheLargestSize)
{
    // 2000 pixels are 30000 twips: 5/3 reaches 50000 exactly, 1.75 passes it.
    EXPECT_TRUE(mdlEffect::ResizeFits(2000, 100, 50000.0f / 30000.0f));
    EXPECT_FALSE(mdlEffect::ResizeFits(2000, 100, 1.75f));
    // The limit checks the height as well: 2000 pixels tall with a factor of 1.75 is refused too.
    EXPECT_FALSE(mdlEffect::ResizeFits(100, 2000, 1.75f));
    mdlEffect::EffectSettings settings;
    settings.ResizeFactorX = 1.5f;
    settings.ResizeFactorY = 1.0f;
    // Factors of 1.5 and 1.0 stretch 40 x 20 to 60 x 20.
    EXPECT_EQ(mdlEffect::ApplyImageEffect(mdlEffect::EffectResize, uniform(40, 20, 0), Qt::white, settings).size(),
        QSize(60, 20));
}

// --- undo ring -----------------------------------------------------------------------------------

TEST(UndoRing, KeepsTenStepsOfElevenAndDropsRedoAfterANewStep)
{
    paint::UndoRing ring;
    auto state = [](int i) { return uniform(1, 1, qRgb(i, 0, 0)); };
    // After reset the base state exists but there is nothing to undo.
    ring.reset(state(0), QSize(100, 100));
    EXPECT_FALSE(ring.canUndo());
    // Eleven steps follow the base. The ring holds ten steps back, so undoing all of them stops at
    // state 1, not at the base.
    for (int i = 1; i <= 11; ++i)
        ring.push(state(i), QSize(100, 100));
    int undone = 0;
    while (ring.canUndo()) {
        ring.undo();
        ++undone;
    }
    EXPECT_EQ(undone, 10);
    EXPECT_EQ(qRed(ring.slot(ring.BufferCurrent).image.pixel(0, 0)), 1); // the state after the first step
    EXPECT_TRUE(ring.canRedo());
    // After one redo, a new push drops the remaining redo steps while undo stays possible.
    ring.redo();
    ring.push(state(99), QSize(100, 100));
    EXPECT_FALSE(ring.canRedo());
    EXPECT_TRUE(ring.canUndo());
}

TEST(UndoRing, SizeTagsHoldWidthAndHeightInTwips)
{
    // The height is written in five digits, zero-padded, after the width: 6400 and 6000 give
    // "6400" + "06000". Reading a tag back, the last five characters are the height and the rest
    // is the width, as 49999 and 12345 show.
    EXPECT_EQ(paint::UndoRing::sizeTag(QSize(6400, 6000)), QStringLiteral("640006000"));
    EXPECT_EQ(paint::UndoRing::tagSize(QStringLiteral("640006000")), QSize(6400, 6000));
    EXPECT_EQ(paint::UndoRing::tagSize(QStringLiteral("4999912345")), QSize(49999, 12345));
}

} // namespace
