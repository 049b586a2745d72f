#include "controls/WindowKit.h"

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

} // namespace windowkit
