#pragma once

// The small pieces the windows are built from: fonts by family and size, and labels of plain text
// placed where the window wants them.

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace windowkit {

// A font of the family at the size in points, its weight set: bold or normal.
QFont fontOf(const QString& family, double points, bool bold);
// Verdana, the windows' own font. Without `bold` the weight is left to the widget's parents.
QFont verdana(double points);
QFont verdana(double points, bool bold);

// A label of plain text (never read as rich text) named `name`, at `place` in its parent.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place);

} // namespace windowkit
