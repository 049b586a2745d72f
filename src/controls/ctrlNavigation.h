#pragma once

// PictureButtonBar, and the list face's Add / Edit / Delete bar with it, as the hosts expect.
#include "controls/ctlDMLOperation.h"

class QLabel;

// The page bar of the list face: first, previous, next and last page around the record counter.
class ctrlNavigation : public PictureButtonBar
{
    Q_OBJECT
public:
    explicit ctrlNavigation(QWidget* parent = nullptr);

    // The record counter shows the value as text.
    void setRecordsLabel(const QVariant& value);
    QString recordsLabel() const;

    // Handlers of the pictures.
    void imgAction_MouseMove(int index) { hoverButton(index); }
    void imgAction_Over_Click(int index) { clickButton(index); }

Q_SIGNALS:
    // 11 first, 12 previous, 13 next, 14 last page.
    void NavigationClick(int mode);

protected:
    void emitClick(int code) override { Q_EMIT NavigationClick(code); }

private:
    QLabel* m_lblRecordDetails = nullptr;
};
