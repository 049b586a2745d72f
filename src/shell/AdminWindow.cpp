#include "shell/AdminWindow.h"

#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "platform/Twips.h"
#include "shell/ShellUi.h"
#include "shell/controls/ctlVeritcalMenu.h"

#include <QEvent>
#include <QKeyEvent>

using namespace modMainModule;

AdminWindow::AdminWindow(const QString& name, const QString& caption, const QRect& place, QWidget* parent)
    : QWidget(parent)
    , m_caption(caption)
{
    setObjectName(name);
    setWindowTitle(caption);
    setGeometry(platform::twRect(place.x(), place.y(), place.width(), place.height()));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(252, 252, 252));
    setPalette(pal);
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
    if (Unload_Confirmation(this, m_caption, closeMode()) != 0)
        return false;
    unloadSelf();
    return true;
}

void AdminWindow::imgClose_Click()
{
    try {
        if (Unload_Confirmation(this, m_caption, closePictureMode()) == 0)
            unloadSelf();
    } catch (const std::exception& e) {
        ReportError(objectName() + QStringLiteral(" - imgClose_Click"), e);
    }
}

void AdminWindow::keyPressEvent(QKeyEvent* e)
{
    if (m_closesOnEscape && e->key() == Qt::Key_Escape) {
        e->accept();
        CloseForm();
        return;
    }
    QWidget::keyPressEvent(e);
}

void AdminWindow::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QWidget::changeEvent(e);
}

void AdminWindow::showEvent(QShowEvent* e)
{
    Form_Activate();
    QWidget::showEvent(e);
}
