#pragma once

#include <QPixmap>
#include <QString>

class QLabel;
class QSize;
class QWidget;

// Looks shared by the program's own dialogs.
namespace chrome {

// A button picture the dialog draws itself instead of taking it from the skin: the caption in bold
// white Verdana on blue, or on orange for the roll-over picture.
QPixmap ownButtonPicture(const QString& caption, const QSize& size, bool over);

// The window's background picture "imgBackground": a label over the whole window that scales its
// picture to it.
QLabel* makeBackground(QWidget* form);

} // namespace chrome
