#pragma once

#include "shell/controls/ctlDMLOperation.h"

class QLabel;

// The page bar of the list face: first, previous, next and last page around the record counter.
class ctrlNavigation : public PictureButtonBar
{
    Q_OBJECT
public:
    explicit ctrlNavigation(QWidget* parent = nullptr);

    void loadImages();
    void loadToolTips();
    void ResetImages();
    // The record counter shows the value as text.
    void setRecordsLabel(const QVariant& value);
    QString recordsLabel() const;

    // Handlers of the pictures.
    void imgAction_MouseMove(int index);
    void imgAction_Over_Click(int index);

Q_SIGNALS:
    // 11 first, 12 previous, 13 next, 14 last page.
    void NavigationClick(int mode);

private:
    QLabel* m_lblRecordDetails = nullptr;
};
