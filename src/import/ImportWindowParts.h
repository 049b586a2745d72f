#pragma once

// What the import windows build alike: fonts, plain labels and their colours, and the program's
// own database opened on a connection of the window's own.

#include "controls/WindowKit.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <memory>

class QLabel;
class QWidget;
namespace platform {
class ClickableImage;
}
namespace db {
class Connection;
}

namespace importparts {

using windowkit::fontOf;
using windowkit::makeLabel;
// Lays the notes one under another from `top`, each wrapped within `width` pixels. When they would
// run below `bottom`, their font is made a little smaller until they fit (down to 8 points).
void stackNotes(const QList<QLabel*>& notes, int left, int top, int width, int bottom);
// A folder of the program folder, written as this system writes paths.
QString programSubfolder(const QString& name);
// The notes both import windows give under their own first one.
QString sameFileNote();
QString chapterNumberNote();
void colour(QWidget* w, const QColor& c);
// The notes' red and magenta, deep enough to be read on the windows' light skin.
inline constexpr QColor kNoteRed { 200, 0, 0 };
inline constexpr QColor kNoteMagenta { 176, 0, 176 };

// The picture buttons: the window lays each button's pictures, the caption lies on them.
using windowkit::buttonPicture;
using windowkit::pictureButton;
// The import windows' button caption: MS Sans Serif 9.75 bold, the tooltip given.
windowkit::ButtonLook buttonLook(const QString& tip);

// Opens the program's database ("db/Brenlow.mdb" with the database key) into `connection`: 0, or
// the error number (the connection is then left as it was).
int openProgramDatabase(std::unique_ptr<db::Connection>& connection);

} // namespace importparts
