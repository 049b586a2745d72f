/*
 * Checks a window for faults a user would see: controls spilling outside their parents, controls
 * on the title band, captions without room, and captions whose letters do not stand out enough.
 * Contrast is measured by grabbing the window twice, with the caption and with it blanked, so the
 * pixels that change are taken as the letters and the blanked picture as what lies behind them.
 * captionOf wraps each text widget in a Caption whose write function contrastOf uses to blank and
 * then restore the text, leaving the control with its own text. faults walks the controls, runs
 * each check, and returns one line per fault.
 */
#include "WindowLegibility.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace legibility {

double luminance(const QColor& c)
{
    // Each 0 to 255 channel is scaled to 0 to 1 and linearised: 255 gives 1, 0 gives 0, and 10
    // gives 10/255 = 0.0392, on the straight part, so 0.0392 / 12.92 = 0.0030.
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white comes out at 1.
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps the ratio finite for black: white on black gives 1.05 / 0.05 = 21, and any
    // colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

QString nameOf(const QWidget* w)
{
    return w->objectName();
}

// The window's controls: its visible widgets with a name of their own (the parts Qt builds inside
// its widgets carry names beginning "qt_" or none).
QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> controls;
    // findChildren reaches every descendant, not only direct children, so controls inside frames
    // count too; widgets that are windows of their own are skipped.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || w->objectName().isEmpty()
            || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        controls << w;
    }
    return controls;
}

QRect inWindow(const QWidget* w, const QWidget* window, const QRect& local)
{
    // mapTo gives the widget's origin in window coordinates: for a widget at 10,20 inside a frame
    // at 5,5, the local point 0,0 becomes 15,25.
    return local.translated(w->mapTo(window, QPoint(0, 0)));
}

// A caption: its text, where it is drawn (in the control), and how to write another text there.
struct Caption
{
    QString text;
    QRect place;
    std::function<void(const QString&)> write;
    QSize needs; // the room the caption asks for
    QSize room; // the room it has
    // A pixel of slack in each direction keeps rounding from being reported: a need of 101x17 fits
    // a room of 100x16, but 102x17 does not.
    bool fits() const { return needs.width() <= room.width() + 1 && needs.height() <= room.height() + 1; }
};

// The contrast the guidelines ask of a text in that font.
double contrastAskedOf(const QFont& font)
{
    const double points = font.pointSizeF();
    // A 12-point bold caption asks 4.5 and a 14-point bold one 3. pointSizeF is -1 for a font
    // sized in pixels, which therefore asks 4.5.
    return points >= 18 || (font.bold() && points >= 14) ? 3 : 4.5;
}

std::optional<Caption> captionOf(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().trimmed().isEmpty())
            return std::nullopt;
        const QSize needs
            = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width())) : label->sizeHint();
        return Caption { label->text(), label->rect(), [label](const QString& t) { label->setText(t); }, needs,
            label->size() };
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->text().trimmed().isEmpty())
            return std::nullopt;
        QSize needs = button->sizeHint();
        QSize room = button->size();
        // A check or option box writes its text beside its mark, in the room the style leaves it.
        const bool check = qobject_cast<QCheckBox*>(button);
        if (check || qobject_cast<QRadioButton*>(button)) {
            // The style is asked where the text goes beside the mark; the need is then the bare
            // text width and line height, since the box's own size hint includes the mark.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            room = button->style()
                       ->subElementRect(
                           check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button)
                       .size();
            needs = QSize(button->fontMetrics().horizontalAdvance(button->text()), button->fontMetrics().height());
        }
        return Caption { button->text(), button->rect(), [button](const QString& t) { button->setText(t); }, needs,
            room };
    }
    if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        if (frame->title().trimmed().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title
            = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        // The label's rectangle is clipped to the frame, and the need takes the clipped height, so
        // only the title's width can fail to fit.
        const QRect place = title.intersected(frame->rect());
        return Caption { frame->title(), place, [frame](const QString& t) { frame->setTitle(t); },
            QSize(frame->fontMetrics().horizontalAdvance(frame->title()), place.height()), place.size() };
    }
    return std::nullopt;
}

// How far the caption's letters stand out from what is behind them: the window drawn with and
// without them, the pixels that differ; 0 when nothing of the caption shows.
double contrastOf(QWidget* window, QWidget* control, Caption& caption)
{
    // The caption's place is taken into window coordinates and clipped to the window; nothing
    // visible gives 0, which is below any asked contrast.
    const QRect area = inWindow(control, window, caption.place).intersected(window->rect());
    if (area.isEmpty())
        return 0;
    const QImage with = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    const QString text = caption.text;
    // The text is blanked between the two grabs and written back at once, so the control ends with
    // its own text.
    caption.write(QString());
    const QImage without = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    caption.write(text);
    // Grabs of different sizes cannot be paired pixel by pixel, so 0 is returned.
    if (with.size() != without.size())
        return 0;

    QList<QPoint> letters;
    QColor strongest;
    // Starting at -1 lets the first differing pixel be taken even when its luminance change is 0,
    // as between two colours of equal luminance.
    double strongestDifference = -1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            if (a == b)
                continue;
            letters << QPoint(x, y);
            const double difference = std::abs(luminance(QColor(a)) - luminance(QColor(b)));
            if (difference > strongestDifference) {
                strongestDifference = difference;
                // The pixel whose luminance changed most is taken as the text colour; edge pixels
                // that blend text and background change less and are passed over.
                strongest = QColor(a);
            }
        }
    if (letters.isEmpty())
        return 0;
    QList<double> ratios;
    ratios.reserve(letters.size());
    for (const QPoint& p : letters)
        ratios << contrastRatio(strongest, QColor(without.pixel(p)));
    std::sort(ratios.begin(), ratios.end());
    // With 25 letter pixels the index is 25 / 10 = 2, the third lowest ratio, so the two weakest
    // pixels may fall short without a fault.
    return ratios.at(ratios.size() / 10); // nine in ten of the letter pixels at least this
}

} // namespace

QStringList faults(QWidget* window)
{
    QStringList found;
    // Polishing first applies the style and fonts, so size hints and fonts are those the window
    // would be shown with.
    window->ensurePolished();
    const QList<QWidget*> controls = controlsOf(window);

    // -1 means no band: without a visible lblFormCaption among the window's direct children, no
    // control is checked against the band.
    int bandBottom = -1;
    if (auto* caption = window->findChild<QLabel*>(QStringLiteral("lblFormCaption"), Qt::FindDirectChildrenOnly);
        caption && caption->isVisibleTo(window))
        bandBottom = caption->geometry().bottom();

    for (QWidget* w : controls) {
        const QString name = nameOf(w);
        QWidget* parent = w->parentWidget();
        // geometry is in the parent's coordinates, so this compares the control with its parent
        // only: a 100-wide child at x 450 in a 500-wide parent runs outside.
        if (!parent->rect().contains(w->geometry()))
            found << QStringLiteral("%1 (%2,%3 %4x%5) runs outside %6 (%7x%8)")
                         .arg(name)
                         .arg(w->x())
                         .arg(w->y())
                         .arg(w->width())
                         .arg(w->height())
                         .arg(parent == window ? QStringLiteral("the window") : nameOf(parent))
                         .arg(parent->width())
                         .arg(parent->height());
        const bool onBand = name == QLatin1String("lblFormCaption") || name.startsWith(QLatin1String("imgClose"));
        const QRect place = inWindow(w, window, w->rect());
        // A control whose top is at or above the band's bottom row is on the band, so even a
        // one-pixel overlap is reported.
        if (!onBand && bandBottom >= 0 && place.top() <= bandBottom)
            found << QStringLiteral("%1 (top %2) stands on the title band (down to %3)")
                         .arg(name)
                         .arg(place.top())
                         .arg(bandBottom);

        std::optional<Caption> caption = captionOf(w);
        if (!caption)
            continue;
        if (!caption->fits())
            found << QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                         .arg(name, caption->text)
                         .arg(caption->needs.width())
                         .arg(caption->needs.height())
                         .arg(caption->room.width())
                         .arg(caption->room.height());
        // A disabled control's caption is still checked for fit; only the contrast test is
        // skipped.
        if (!w->isEnabled())
            continue;
        const double asked = contrastAskedOf(w->font());
        const double contrast = contrastOf(window, w, *caption);
        if (contrast < asked)
            found << QStringLiteral("%1: \"%2\" stands out by %3, not %4")
                         .arg(name, caption->text)
                         .arg(contrast, 0, 'f', 2)
                         .arg(asked);
    }
    return found;
}

} // namespace legibility
