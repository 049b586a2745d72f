/*
 * Builds the program's own dialog look from plain Qt widgets: a self-drawn button picture, a
 * full-window background label, a skin picture painted as the palette brush, and a caption label.
 * The skin and the caption meet through the object name lblFormCaption. setSkinBackground restyles
 * only a direct child of that name that already exists, and makeCaption gives a later caption the
 * same white styling itself.
 */
#include "core/WindowChrome.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QWidget>

namespace chrome {

namespace {

// Letters on a skin's title band: white over the dark band.
void writeOnBand(QLabel* caption)
{
    caption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}

} // namespace

QPixmap ownButtonPicture(const QString& caption, const QSize& size, bool over)
{
    QPixmap pm(size);
    pm.fill(over ? QColor(0xF0, 0xA0, 0x30) : QColor(0x3A, 0x6E, 0xA5));
    QPainter p(&pm);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, caption);
    return pm;
}

QLabel* makeBackground(QWidget* form)
{
    auto* background = new QLabel(form);
    background->setObjectName(QStringLiteral("imgBackground"));
    // The geometry is copied once from form->rect(), so a later resize of the window leaves the
    // label at its old size.
    background->setGeometry(form->rect());
    background->setScaledContents(true);
    return background;
}

bool setSkinBackground(QWidget* form, const QString& path)
{
    QPixmap picture;
    if (path.isEmpty() || !picture.load(path))
        return false;
    QPalette pal = form->palette();
    // Scaled to the window's current size without keeping the aspect ratio, so a 800x600 picture
    // on a 400x300 window is halved both ways.
    pal.setBrush(QPalette::Window, QBrush(picture.scaled(form->size())));
    form->setPalette(pal);
    form->setAutoFillBackground(true);
    // The path stays readable as the window's dynamic property "picture".
    form->setProperty("picture", path);
    // The caption the window has already stands on the picture's title band.
    if (auto* caption = form->findChild<QLabel*>(QStringLiteral("lblFormCaption"), Qt::FindDirectChildrenOnly))
        writeOnBand(caption);
    return true;
}

QLabel* makeCaption(QWidget* form, const QString& caption, const QRect& place)
{
    auto* label = new QLabel(form);
    label->setObjectName(QStringLiteral("lblFormCaption"));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    label->setFont(f);
    label->setTextFormat(Qt::PlainText);
    writeOnBand(label);
    label->setGeometry(place);
    label->setText(caption);
    return label;
}

} // namespace chrome
