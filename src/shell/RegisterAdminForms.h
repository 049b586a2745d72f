#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;
class MenuPicture;
namespace platform {
class ClickableImage;
}

// Makes the administration windows (users, own password, database configuration, backup and the
// backup reminder) known by name. Call after the shell's placeholders, so these windows win.
void RegisterAdminForms();

// What the administration windows share in their looks.
namespace adminui {

// The window's caption line "lblFormCaption" (Verdana 9.75 bold) at 120,90 twips.
QLabel* makeCaption(QWidget* form, const QString& caption);

// The close picture pair "imgClose_0" (normal) and "imgClose_1" (roll-over) at the given twips;
// moving over the normal one shows the roll-over one. The window connects the clicks (queued, so
// it may unload itself).
void makeClosePicture(QWidget* form, int leftTwips, int topTwips, MenuPicture* pictures[2]);

// A button made of a label over a button picture: the picture is named pictureName, the label
// labelName; the label takes the clicks.
platform::ClickableImage* makeLabelButton(QWidget* parent, const QString& labelName, const QString& pictureName,
    const QString& caption, int leftTwips, int topTwips, int widthTwips, int heightTwips);

// A plain label at a place in twips.
QLabel* makeLabel(QWidget* parent, const QString& text, int leftTwips, int topTwips, int widthTwips, int heightTwips);

// A text box at a place in twips; maxLength 0 leaves it unlimited, password shows "*".
QLineEdit* makeTextBox(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips,
    int heightTwips, int maxLength = 0, bool password = false);

// The box's background as a colour number (blue-green-red).
void setBoxColour(QLineEdit* box, long colour);
// Turns the box light yellow while it has the focus and white after.
void paintFocus(QLineEdit* box);

// The focus into the box with its whole text selected (the keys Home, then Shift+End).
void selectAllText(QLineEdit* box);

// Brings the window forward in its frame.
void bringForward(QWidget* form);

inline constexpr long kFocusColour = 13697023;
inline constexpr long kNormalColour = 16777215;

} // namespace adminui
