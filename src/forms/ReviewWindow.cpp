/*
 * Sets up the shared look of the review windows: a caption label and two close pictures placed at
 * the same spot. Only one of the pictures shows at a time. Entering the normal picture swaps in
 * the roll-over one, and moving over the window's own area swaps back. Clicking either picture
 * asks Unload_Confirmation and, once agreed, unloadSelf runs onUnload and then Forms::unload by
 * object name. The constructor registers the window with Forms.
 */
#include "forms/ReviewWindow.h"

#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "platform/ClickableImage.h"
#include "platform/FlexGrid.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

using namespace modMainModule;

ReviewWindow::ReviewWindow(const QString& name, const QString& caption, const QString& menuName, QWidget* parent)
    : QWidget(parent)
    , m_menuName(menuName)
{
    // The object name is the key Forms::unload uses and the prefix of every error report.
    setObjectName(name);
    setWindowTitle(caption);
    setProperty("Tag", caption);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    setFont(f);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(252, 252, 252));
    setPalette(pal);

    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(QStringLiteral("lblFormCaption"));
    m_caption->setTextFormat(Qt::PlainText);
    QFont cf(QStringLiteral("Verdana"));
    cf.setPointSizeF(10);
    cf.setBold(true);
    m_caption->setFont(cf);
    m_caption->setGeometry(12, 6, 520, 20);

    for (int i = 0; i < 2; ++i) {
        // Index 0 is the normal picture and index 1 the roll-over; both are wired to the same
        // click.
        m_close[i] = new platform::ClickableImage(this);
        m_close[i]->setObjectName(QStringLiteral("imgClose_%1").arg(i));
        m_close[i]->setScaledContents(true);
        m_close[i]->setPicture(i == 0 ? CloseImagePath : CloseOverImagePath);
        m_close[i]->setCursor(Qt::PointingHandCursor);
        if (ShowToolTips == 1)
            m_close[i]->setToolTip(CloseToolTip);
        // Queued: the window unloads itself, and with it the picture that was clicked.
        connect(
            m_close[i], &platform::ClickableImage::clicked, this, &ReviewWindow::imgClose_Click, Qt::QueuedConnection);
    }
    // Only the normal picture shows at the start.
    m_close[1]->hide();
    connect(m_close[0], &platform::ClickableImage::entered, this, [this] {
        m_close[1]->show();
        m_close[0]->hide();
    });
    Forms::add(this);
}

void ReviewWindow::mouseMoveEvent(QMouseEvent* e)
{
    // Mouse tracking is on, so this runs whenever the pointer moves over the window outside its
    // children, such as after it leaves the roll-over picture; the normal picture then comes back.
    m_close[0]->show();
    m_close[1]->hide();
    QWidget::mouseMoveEvent(e);
}

void ReviewWindow::focusOnHover(QWidget* widget)
{
    widget->setMouseTracking(true);
    // The window filters the widget's events. The property marks which watched widgets should take
    // focus, since the filter sees every object it watches.
    widget->installEventFilter(this);
    widget->setProperty("focusOnHover", true);
}

bool ReviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        auto* w = qobject_cast<QWidget*>(watched);
        // The focus check stops repeated mouse moves from calling setFocus again. Disabled or
        // hidden widgets are passed over.
        if (w && w->property("focusOnHover").toBool() && w->isEnabled() && w->isVisible() && !w->hasFocus())
            w->setFocus();
    }
    // The base result is returned, so the event still reaches the widget.
    return QWidget::eventFilter(watched, event);
}

void ReviewWindow::resizeEvent(QResizeEvent* e)
{
    // Both pictures are moved together to stay 28 pixels in from the right edge; a window 600 wide
    // puts them at x 572.
    for (auto* close : m_close)
        close->setGeometry(width() - 28, 6, 17, 17);
    QWidget::resizeEvent(e);
}

void ReviewWindow::unloadSelf()
{
    onUnload();
    Forms::unload(objectName());
}

bool ReviewWindow::CloseForm()
{
    // A nonzero answer means the user keeps the window, so closing is refused.
    if (Unload_Confirmation(this, m_caption->text(), action::MODE_LIST) != 0)
        return false;
    unloadSelf();
    return true;
}

void ReviewWindow::imgClose_Click()
{
    // The error is reported here so that none escapes the queued slot.
    try {
        if (Unload_Confirmation(this, m_caption->text(), ScreenMode()) == 0)
            unloadSelf();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("imgClose_Click"), e);
    }
}

int ReviewWindow::ExecuteAction(int /*mode*/, long /*pageSelector*/)
{
    // Neither window has commands of the data windows: re-showing it lists nothing again.
    return 0;
}

void ReviewWindow::ZOrder(int /*position*/)
{
    // Inside an MDI area the sub-window is raised and made active. Without one, only the widget is
    // shown and raised.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->show();
        sub->raise();
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    }
    show();
    raise();
}

void ReviewWindow::reportError(const QString& procedure, const std::exception& e) const
{
    ReportError(objectName() + QStringLiteral(" - ") + procedure, e);
}

void ReviewWindow::styleResultGrid(FlexGrid* grid)
{
    // A single fixed row serves as the heading that FormatGridHeaderGreen styles at the end.
    grid->setFixedRows(1);
    grid->setRowHeightMin(315);
    grid->setBackColor(16579836L);
    grid->setBackColorBkg(16579836L);
    grid->setBackColorFixed(15000804L);
    grid->setGridColor(14804452L);
    grid->setBackColorSel(15306770L);
    grid->setSelectionMode(FlexGrid::flexSelectionByRow);
    grid->setAllowUserResizing(FlexGrid::flexResizeBoth);
    FormatGridHeaderGreen(grid);
}
