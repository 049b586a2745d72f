/*
 * A QLabel that stretches its picture to its size and turns left-button presses and releases and
 * pointer entry and exit into signals; clicked follows only a release inside the widget after a
 * press it saw.
 */
#include "platform/ClickableImage.h"

#include <QMouseEvent>
#include <QPixmap>

namespace platform {

ClickableImage::ClickableImage(QWidget* parent)
    : QLabel(parent)
{
    setMouseTracking(true);
    setScaledContents(true);
}

void ClickableImage::setPicture(const QString& path)
{
    m_path = path;
    QPixmap pm(path);
    setPixmap(pm);
}

void ClickableImage::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_down = true;
        Q_EMIT pressed();
    }
    QLabel::mousePressEvent(e);
}

void ClickableImage::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_down) {
        m_down = false;
        Q_EMIT released();
        // Released away from the picture, as after dragging off it, emits released but not
        // clicked.
        if (rect().contains(e->position().toPoint()))
            Q_EMIT clicked();
    }
    QLabel::mouseReleaseEvent(e);
}

void ClickableImage::enterEvent(QEnterEvent* e)
{
    Q_EMIT entered();
    QLabel::enterEvent(e);
}

void ClickableImage::leaveEvent(QEvent* e)
{
    Q_EMIT left();
    QLabel::leaveEvent(e);
}

} // namespace platform
