#pragma once

// The paint tool's image effects: mirrors, resize, rotation and invert. Each takes the target's
// picture and answers the picture it shows afterwards; the window puts it back into the canvas or
// the selection.

#include <QColor>
#include <QImage>

namespace mdlEffect {

enum ImageEffect { EffectMirrorLeftRight = 0, EffectMirrorTopBottom, EffectResize, EffectRotate, EffectInvert };

struct EffectSettings
{
    float ResizeFactorX = 1.0f;
    float ResizeFactorY = 1.0f;
    float RotateAngle = 0.0f; // degrees
    bool RotateClockwise = true;
};

// The largest size, in twips, a resize may give the canvas or the selection.
constexpr float MaxResizeTwips = 50000.0f;

// Whether a picture of this size (pixels, 15 twips each) may be resized by the factor: the new
// width and height stay within MaxResizeTwips. Reckoned in single precision, as the sizes are.
bool ResizeFits(int width, int height, float factor);

// Applies the effect to the target, whose background shows where the effect leaves no pixel.
QImage ApplyImageEffect(int code, const QImage& target, const QColor& background, const EffectSettings& settings);

// The rotation: turns the work picture about its centre onto the target by the angle (degrees;
// clockwise turns the other way). A quarter turn exchanges the target's width and height; other
// angles keep its size, corners that turn outside are lost and uncovered parts keep the
// background.
QImage ApplyImageEffectEx(const QImage& work, const QImage& target, float angle, bool clockwise);

} // namespace mdlEffect
