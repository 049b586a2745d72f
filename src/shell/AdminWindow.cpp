/*
 * Implements the base that every administration window shares. The constructor builds the frame:
 * it converts the twips rectangle, then sets the light background, the skin, the font and the
 * caption line. Closing always goes through Unload_Confirmation, and only an answer of 0 unloads.
 * unloadSelf frees the global ChildFormOpen when guardMenu claimed it, then unloads the window by
 * its object name. Show, MDI sub-window activation and activation changes all lead to activated,
 * which sets the global ActiveFormTitle before it calls Form_Activate.
 */
#include "shell/AdminWindow.h"

#include "controls/ctlVeritcalMenu.h"
#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/WindowChrome.h"
#include "platform/Twips.h"
#include "shell/ShellUi.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace modMainModule;

AdminWindow::AdminWindow(const QString& name, const QString& caption, const QRect& place, QWidget* parent)
    : QWidget(parent)
    , m_caption(caption)
{
    setObjectName(name);
    setWindowTitle(caption);
    // place is in twips; twRect converts each of the four values before the geometry is set.
    setGeometry(platform::twRect(place.x(), place.y(), place.width(), place.height()));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(252, 252, 252));
    setPalette(pal);
    // The data windows' skin, its title band under the caption line.
    chrome::setSkinBackground(this, SkinImagePath + QStringLiteral("workingBK.jpg"));
    setFont(shellui::formFont());

    shellui::makeCaption(this, caption);
}

AdminWindow::~AdminWindow()
{
    // However the window goes, the menu is free again.
    if (m_guardsMenu)
        ChildFormOpen = false;
}

void AdminWindow::addClosePicture(int leftTwips, int topTwips)
{
    shellui::makeClosePicture(this, leftTwips, topTwips, m_imgClose);
    // makeClosePicture fills both entries of m_imgClose, and each one gets its own connection.
    for (MenuPicture* picture : m_imgClose)
        connect(picture, &MenuPicture::clicked, this, &AdminWindow::imgClose_Click, Qt::QueuedConnection);
}

void AdminWindow::guardMenu()
{
    m_guardsMenu = true;
    ChildFormOpen = true;
}

void AdminWindow::unloadSelf()
{
    // Cleared before the unload, and again by the destructor, so the menu is free whether or not
    // the unload destroys the window.
    if (m_guardsMenu)
        ChildFormOpen = false;
    Forms::unload(objectName());
}

void AdminWindow::ZOrder(int)
{
    shellui::bringForward(this);
}

bool AdminWindow::CloseForm()
{
    // Any non-zero answer counts as a cancel: the window stays and false tells the caller it did
    // not close.
    if (Unload_Confirmation(this, m_caption, closeMode()) != 0)
        return false;
    unloadSelf();
    return true;
}

void AdminWindow::imgClose_Click()
{
    try {
        // The close picture passes closePictureMode, where CloseForm passes closeMode, so a
        // subclass may ask the question differently for each.
        if (Unload_Confirmation(this, m_caption, closePictureMode()) == 0)
            unloadSelf();
    } catch (const std::exception& e) {
        // The slot runs from the event loop through a queued connection, so an error from the
        // question or the unload is reported under the window's name and goes no further.
        ReportError(objectName() + QStringLiteral(" - imgClose_Click"), e);
    }
}

void AdminWindow::keyPressEvent(QKeyEvent* e)
{
    if (m_closesOnEscape && e->key() == Qt::Key_Escape) {
        // Accepted so that Escape does not also reach the parent widget.
        e->accept();
        CloseForm();
        return;
    }
    QWidget::keyPressEvent(e);
}

QMdiSubWindow* AdminWindow::subWindow() const
{
    // Non-null only while the window sits in an MDI sub-window; a top-level window gets null.
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

bool AdminWindow::isActiveChild() const
{
    QMdiSubWindow* sub = subWindow();
    // A top-level window uses its own activation state.
    if (!sub)
        return isActiveWindow();
    QMdiArea* area = sub->mdiArea();
    // A sub-window with no MDI area is never treated as the active child.
    return area && area->activeSubWindow() == sub;
}

void AdminWindow::activated()
{
    // Messages shown from now on are titled by this window, whichever window was active before.
    ActiveFormTitle = m_caption;
    Form_Activate();
}

void AdminWindow::changeEvent(QEvent* e)
{
    // The main window's own activation reaches every child: only the active one takes it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isActiveChild())
        activated();
    QWidget::changeEvent(e);
}

void AdminWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    QMdiSubWindow* sub = subWindow();
    // showEvent runs on every show; the flag makes sure there is only one connection, otherwise
    // activated would run once per past show.
    if (sub && !m_activationHooked) {
        m_activationHooked = true;
        if (QMdiArea* area = sub->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
                if (active == sub)
                    activated();
            });
    }
    // Showing counts as activation only for a top-level window or for the active child, so a
    // window opened behind another does not take ActiveFormTitle.
    if (!sub || isActiveChild())
        activated();
}
