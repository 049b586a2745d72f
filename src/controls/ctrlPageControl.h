#pragma once

// PictureButtonBar, and the list face's Add / Edit / Delete bar with it, as the hosts expect.
#include "controls/ctlDMLOperation.h"

// The record bar of the entry face: Save, Save and Continue, Clear, List, Delete, Preview and Close.
class ctrlPageControl : public PictureButtonBar
{
    Q_OBJECT
public:
    explicit ctrlPageControl(QWidget* parent = nullptr);

    // Sets DisableButton to -1 (none), then loads the pictures of buttons 0 to 5.
    void loadImages();

    // The action code the buttons do not raise; hosts set 3 while adding (Delete then stays hidden).
    int DisableButton() const { return m_disableButton; }
    void setDisableButton(int code);
    // Shows button index's normal picture; hides both pictures of button index.
    void EnableButton(int index);
    void Disable_Button(int index);

    // Handlers of the pictures.
    void imgAction_MouseMove(int index) { hoverButton(index); }
    void imgAction_Over_Click(int index) { clickButton(index); }

Q_SIGNALS:
    void Click(int mode);

protected:
    bool keptHidden(int index) const override;
    bool clickAllowed(int code) const override;
    void emitClick(int code) override { Q_EMIT Click(code); }

private:
    // The button's normal picture shown or hidden, its roll-over picture hidden.
    void showNormalPicture(const QString& procedure, int index, bool shown);

    int m_disableButton = 0;
};
