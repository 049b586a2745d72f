#pragma once

#include "core/ChildForm.h"

#include <QRect>
#include <QWidget>

class MenuPicture;
class QMdiSubWindow;

// What the administration windows (users, own password, database configuration, backup and the
// backup reminder) share: the frame's looks (background, font and caption line, the close picture),
// the close question, the unload by name and the menu guard.
class AdminWindow : public QWidget, public IChildForm
{
    Q_OBJECT
public:
    ~AdminWindow() override;

    bool CloseForm() override;
    int ExecuteAction(int, long = 0) override { return 0; }
    void ZOrder(int position = 0) override;

    // The close picture: the close question, then the unload.
    virtual void imgClose_Click();
    // The window has been shown or activated (ActiveFormTitle is already its caption).
    virtual void Form_Activate() { }

protected:
    // Named `name`, titled and captioned `caption`, placed at `place` (twips).
    AdminWindow(const QString& name, const QString& caption, const QRect& place, QWidget* parent);

    // The close picture pair at a place (twips); its clicks run imgClose_Click (queued: the window
    // may unload itself, and with it the picture that was clicked).
    void addClosePicture(int leftTwips, int topTwips);
    // Escape asks CloseForm.
    void setClosesOnEscape(bool on) { m_closesOnEscape = on; }
    // Sets ChildFormOpen, so the menu stays shut while the window is loaded.
    void guardMenu();
    // The screen modes given to the close question by CloseForm and by the close picture.
    virtual int closeMode() const { return 0; }
    virtual int closePictureMode() const { return 0; }
    void unloadSelf();

    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

    const QString m_caption;
    MenuPicture* m_imgClose[2] = {};

private:
    QMdiSubWindow* subWindow() const;
    // The window is the active one: the active sub-window of its frame, or active itself.
    bool isActiveChild() const;
    // Titles the messages by this window, then Form_Activate.
    void activated();

    bool m_closesOnEscape = false;
    bool m_activationHooked = false;
    bool m_guardsMenu = false;
};
