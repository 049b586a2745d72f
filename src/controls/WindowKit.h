#pragma once

// The small pieces the windows are built from: fonts by family and size, labels of plain text
// placed where the window wants them, and picture buttons.

#include <QFont>
#include <QRect>
#include <QString>
#include <utility>

class QLabel;
class QWidget;
namespace platform {
class ClickableImage;
}

namespace windowkit {

// A font of the family at the size in points, its weight set: bold or normal.
QFont fontOf(const QString& family, double points, bool bold);
// Verdana, the windows' own font. Without `bold` the weight is left to the widget's parents.
QFont verdana(double points);
QFont verdana(double points, bool bold);

// A widget of type W named `name`, made with the arguments given: for windows whose layouts place
// their widgets.
template <class W, class... Args> W* named(const QString& name, Args&&... args)
{
    auto* widget = new W(std::forward<Args>(args)...);
    widget->setObjectName(name);
    return widget;
}

// A widget of type W made with the arguments given followed by `parent`, named `name` and set at
// `place` in its parent: placed<QCheckBox>(parent, name, place, text) makes QCheckBox(text, parent).
template <class W, class... Args>
W* placed(QWidget* parent, const QString& name, const QRect& place, Args&&... args)
{
    auto* widget = new W(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    widget->setGeometry(place);
    return widget;
}

// A label of plain text (never read as rich text) named `name`, at `place` in its parent.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place);

// The program's own button picture, normal or roll-over, filling `place`.
QLabel* buttonPicture(QWidget* parent, const QString& name, const QRect& place, bool hover);

// What a picture button's caption lies on.
enum class ButtonFace {
    // Nothing: the window lays the button's pictures itself (buttonPicture).
    Own,
    // The normal and the roll-over button picture, "<picture>_0" and "<picture>_1"; the roll-over
    // one shows while the pointer is on the caption.
    RollOver,
    // A plain blue panel named <picture>.
    Panel,
};

// Where picture buttons differ.
struct ButtonLook
{
    QFont font;
    QString tip; // none when empty
    ButtonFace face = ButtonFace::Own;
    // The name of the face; empty: "img" followed by the button's name without its "lbl".
    QString picture;
};

// A picture button: its face (see ButtonLook), and over it the caption named `name`, white text
// centred in the look's font with a pointing hand. The caption takes the clicks.
platform::ClickableImage* pictureButton(
    QWidget* parent, const QString& name, const QString& caption, const QRect& place, const ButtonLook& look);

} // namespace windowkit
