#include "core/WindowChrome.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace chrome {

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
    background->setGeometry(form->rect());
    background->setScaledContents(true);
    return background;
}

} // namespace chrome
