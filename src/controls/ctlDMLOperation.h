#pragma once

#include "controls/PictureButtonBar.h"

// The Add / Edit / Delete bar of the list face.
class ctlDMLOperation : public PictureButtonBar
{
    Q_OBJECT
public:
    explicit ctlDMLOperation(QWidget* parent = nullptr);

    // Handlers of the pictures (public so that the host's tests can drive them).
    void imgDmlAction_MouseMove(int index) { hoverButton(index); }
    void imgDmlAction_over_Click(int index) { clickButton(index); }

Q_SIGNALS:
    void Click(int mode);

protected:
    void emitClick(int code) override { Q_EMIT Click(code); }
};
