#pragma once

// Whether a window can be used as it shows: each of its controls lies inside it and below its title
// band, and each caption fits its place and stands out from what is behind it.

#include <QColor>
#include <QStringList>

class QWidget;

namespace legibility {

// The relative luminance of a colour, 0 (black) to 1 (white), as the accessibility guidelines
// define it.
double luminance(const QColor& c);
// The contrast ratio of two colours: 1 for two alike, up to 21 for black and white.
double contrastRatio(const QColor& a, const QColor& b);

// What the user cannot see or read of `window`, one line per fault naming the control; empty when
// nothing is wrong. The controls are the window's visible widgets that carry a name.
// - Each lies inside its parent, and so inside the window.
// - The title band is the strip above the bottom of the caption "lblFormCaption": only the caption
//   and the close pictures ("imgClose...") stand on it.
// - A caption (the text of a label, a button, a check or option box, a frame's title) fits its
//   place, and its letters stand out from what is drawn behind them as the guidelines ask of text:
//   by 4.5, or by 3 for large text (18 points, or 14 bold). The window is drawn with and without
//   the caption, the pixels that differ are its letters, the strongest of them gives the text
//   colour, and nine in ten letter pixels must have that contrast against the picture behind them.
//   Disabled captions are not read.
QStringList faults(QWidget* window);

} // namespace legibility
