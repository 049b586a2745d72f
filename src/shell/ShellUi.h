#pragma once

#include "controls/WindowKit.h"

#include <QFont>
#include <QString>
#include <exception>
#include <initializer_list>
#include <span>

class QLabel;
class QLineEdit;
class QWidget;
class MenuPicture;
namespace platform {
class ClickableImage;
}

// What the shell's windows share in their looks and in their answers to the user.
namespace shellui {

// The windows' font: Verdana 8.25.
QFont formFont();

// The window's caption line "lblFormCaption" (Verdana 9.75 bold) at 120,90 twips.
QLabel* makeCaption(QWidget* form, const QString& caption);

// The close picture pair "imgClose_0" (normal) and "imgClose_1" (roll-over) at the given twips;
// moving over the normal one shows the roll-over one. The window connects the clicks (queued, so
// it may unload itself).
void makeClosePicture(QWidget* form, int leftTwips, int topTwips, MenuPicture* pictures[2]);

// A picture pair (normal, roll-over) at one place: the roll-over picture is hidden until the pointer
// moves over the normal one, and hidden again when the pointer leaves it.
void rollOverOnHover(MenuPicture* pictures[2]);

// The shell's picture buttons (windowkit::pictureButton): a bold caption on a blue panel named
// pictureName.
windowkit::ButtonLook buttonLook(const QString& pictureName);

// A plain label at a place in twips.
QLabel* makeLabel(QWidget* parent, const QString& text, int leftTwips, int topTwips, int widthTwips, int heightTwips);

// A text box at a place in twips; maxLength 0 leaves it unlimited, password shows "*".
QLineEdit* makeTextBox(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips,
    int heightTwips, int maxLength = 0, bool password = false);

// One row of a column of labelled boxes: the label's text, the box's name, where the box goes, and
// whether it takes a password.
struct BoxRow
{
    const char* label;
    const char* name;
    QLineEdit** box;
    bool password;
};
// A column of labelled boxes (twips): labels (labelWidth x 285) at labelLeft, boxes (3000 x 315) at boxLeft,
// a row every `step` from `top`. Password boxes take 8 characters, the others plainMaxLength (0: any).
// Answers the top of the row after the last.
int makeBoxColumn(QWidget* parent, std::span<const BoxRow> rows, int labelLeft, int labelWidth, int boxLeft, int top,
    int step, int plainMaxLength);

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

// A notice (style 64) titled with the active window's title.
void notice(const QString& text);
// The notice, then the focus into the box with its text selected.
void noticeAndSelect(const QString& text, QLineEdit* box);
// The notice, then the boxes emptied and the focus into the first of them.
void noticeAndRetype(const QString& text, std::initializer_list<QLineEdit*> boxes);

// The checks every password window makes of a new password typed twice, in this order: the first box
// blank, shorter than 5 characters, the second box blank. True (after noticeAndSelect on the box at
// fault) when the password is refused.
bool refuseBlankOrShortPassword(QLineEdit* newBox, QLineEdit* confirmBox);
// The two boxes differ: noticeAndRetype on both. True when refused.
bool refusePasswordMismatch(QLineEdit* newBox, QLineEdit* confirmBox);

// "Please login as a user with administrative role in order to manage <what>."
QString administrativeRoleMessage(const QString& what);
// An administrator's action asked by anybody else: the administrative-role message (style 64, title
// "Quizloom") and true; false for an administrator.
bool refuseUnlessAdministrator(const QString& what);

// The platform's message box (style 64, the active window's title) with the error's description
// and number.
void showErrorBox(const std::exception& e, QWidget* owner = nullptr);

} // namespace shellui
