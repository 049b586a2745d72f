#pragma once

#include <QWidget>

class QTimer;

// The first window of a run: a picture shown for 200 ms (or until a key is pressed), after
// which it unloads itself and shows the main window.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    bool IsDirty() const { return false; }
    void setIsDirty(bool) { }

    // The first tick of the timer, and a key press: hand over to the main window once.
    void Timer1_Timer();
    QTimer* Timer1() const { return m_timer; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QTimer* m_timer = nullptr;
    bool m_handedOver = false;
};
