#pragma once

#include <QPixmap>
#include <QString>

class QLabel;
class QRect;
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

// Paints the whole window with a skin picture scaled to it, as the data windows are painted; the
// caption "lblFormCaption" the window already has is written in white on the picture's title band.
// False, and the window keeps its colours, when the picture cannot be read.
bool setSkinBackground(QWidget* form, const QString& path);

// The caption "lblFormCaption" on the title band of a skinned window: bold white Verdana 9.75 on the
// band, shown as plain text.
QLabel* makeCaption(QWidget* form, const QString& caption, const QRect& place);

} // namespace chrome
