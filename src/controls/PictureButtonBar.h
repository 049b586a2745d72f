#pragma once

#include "platform/WaitCursor.h"

#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>
#include <exception>
#include <span>

namespace platform {
class ClickableImage;
}

// What the three button bars of the data windows share: every button is a pair of pictures at one
// place, the normal one (reacts to the pointer) and the roll-over one (reacts to clicks), elements of
// two picture arrays that carry the button's index in their names ("imgAction_2", "imgAction_Over_2").
class PictureButtonBar : public QWidget
{
    Q_OBJECT
public:
    // The pictures of button `index`, nullptr when the bar has no such button.
    platform::ClickableImage* normalPicture(int index) const;
    platform::ClickableImage* overPicture(int index) const;
    // The index of the button whose roll-over picture is showing, -1 for none.
    int hoveredIndex() const;

    // Every button back to its normal picture.
    void ResetImages();
    // The skin's pictures of the buttons; a missing file is reported and the rest keep their design pictures.
    void loadImages();
    void loadToolTips();

protected:
    struct Button
    {
        int index = 0;
        QRect place; // pixels
        QRect overPlace; // pixels; the roll-over picture may sit elsewhere
        QString normalFile; // relative to SkinImagePath; empty: the design picture stays
        QString overFile;
        QString toolTipKey;
        int code = 0;
        platform::ClickableImage* normal = nullptr;
        platform::ClickableImage* over = nullptr;
    };

    // One button of a row of equal buttons: its left edge (twips) and what it shows and raises.
    struct ButtonRow
    {
        int index, left;
        const char *normal, *over, *tip;
        int code;
        const char* caption;
    };

    // controlName names the bar in error locations; arrayName is what HoveredButtonName becomes.
    PictureButtonBar(const QString& controlName, const QString& toolTipSection, const QString& arrayName,
        const QString& overArrayName, QWidget* parent);

    void addButton(int index, const QRect& twips, const QRect& overTwips, const QString& normalFile,
        const QString& overFile, const QString& toolTipKey, int code, const QString& caption);
    // Buttons of one size (twips) at the top of the bar.
    void addButtons(std::span<const ButtonRow> rows, int widthTwips, int heightTwips);

    // The handlers of the pictures: the pointer over the normal picture of a button, a click on its
    // roll-over picture. Errors are reported under the picture arrays' names.
    void hoverButton(int index);
    void clickButton(int index);
    // Whether a click on the button with this code raises anything.
    virtual bool clickAllowed(int /*code*/) const { return true; }
    // Raises the bar's click event with the button's code.
    virtual void emitClick(int code) = 0;

    // Pictures and tooltips of the buttons; errors reach the caller.
    void loadButtonPictures();
    void loadButtonToolTips();
    // The hover rule: the button under the pointer shows its roll-over picture, every other button
    // its normal one; -1 shows every button normal and empties HoveredButtonName.
    void applyHover(int index);
    // A button the host keeps out of sight (both pictures hidden), hovered or not.
    virtual bool keptHidden(int /*index*/) const { return false; }
    // The action code of a button index; false when the bar has no such button.
    bool codeOf(int index, int& code) const;
    const Button* button(int index) const;
    void report(const QString& procedure, const std::exception& e) const;
    // Runs a handler's work under the hourglass; an error is reported under the procedure's name.
    template <class Work> void guarded(const QString& procedure, Work work)
    {
        try {
            platform::WaitCursor wait;
            work();
        } catch (const std::exception& e) {
            report(procedure, e);
        }
    }

    QString m_controlName;
    QString m_toolTipSection;
    QString m_arrayName;
    QString m_overArrayName;
    QVector<Button> m_buttons;
};
