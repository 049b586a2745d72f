/*
 * Implements the window-building helpers: fonts, plain-text labels and picture buttons.
 * pictureButton creates the button's face widgets first and the clickable caption last, so the
 * caption is stacked above them as the later sibling and takes the pointer. For the roll-over
 * face, the caption's entered and left signals switch which of the two face pictures shows.
 */
#include "controls/WindowKit.h"

#include "core/WindowChrome.h"
#include "platform/ClickableImage.h"

#include <QLabel>

namespace windowkit {

QFont fontOf(const QString& family, double points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont verdana(double points)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(points);
    return f;
}

QFont verdana(double points, bool bold)
{
    return fontOf(QStringLiteral("Verdana"), points, bold);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

QLabel* buttonPicture(QWidget* parent, const QString& name, const QRect& place, bool hover)
{
    auto* image = new QLabel(parent);
    image->setObjectName(name);
    image->setGeometry(place);
    image->setPixmap(chrome::ownButtonPicture(QString(), place.size(), hover));
    return image;
}

platform::ClickableImage* pictureButton(
    QWidget* parent, const QString& name, const QString& caption, const QRect& place, const ButtonLook& look)
{
    // With no picture name given, the face name is "img" plus the button name without a leading
    // "lbl": both "lblSave" and "Save" give "imgSave".
    const QString picture = !look.picture.isEmpty()
        ? look.picture
        : QStringLiteral("img") + (name.startsWith(QLatin1String("lbl")) ? name.mid(3) : name);
    // Stays all null for the Own and Panel faces, and then the hover connections below are not
    // made.
    QLabel* rollOver[2] = {};
    switch (look.face) {
    case ButtonFace::Own:
        break;
    case ButtonFace::RollOver:
        // Picture "_0" is the normal face and "_1" the roll-over face, which stays hidden until
        // the pointer enters the caption.
        for (int i = 0; i < 2; ++i)
            rollOver[i] = buttonPicture(parent, picture + QStringLiteral("_%1").arg(i), place, i == 1);
        rollOver[1]->hide();
        break;
    case ButtonFace::Panel: {
        auto* panel = new QLabel(parent);
        panel->setObjectName(picture);
        panel->setGeometry(place);
        panel->setStyleSheet(QStringLiteral("background: #3a6ea5; border: 1px solid #24507e; border-radius: 3px;"));
        break;
    }
    }

    auto* label = new platform::ClickableImage(parent);
    label->setObjectName(name);
    label->setText(caption);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(look.font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setGeometry(place);
    label->setCursor(Qt::PointingHandCursor);
    if (!look.tip.isEmpty())
        label->setToolTip(look.tip);
    if (rollOver[0]) {
        // The two pointers are copied into each lambda, so the lambdas still reach the pictures
        // after this function returns. The caption is the context object, so the connections end
        // when the caption is destroyed.
        QObject::connect(label, &platform::ClickableImage::entered, label, [rollOver] {
            rollOver[1]->show();
            rollOver[0]->hide();
        });
        QObject::connect(label, &platform::ClickableImage::left, label, [rollOver] {
            rollOver[0]->show();
            rollOver[1]->hide();
        });
    }
    return label;
}

} // namespace windowkit
