#include "core/Processing.h"

#include "core/Alert.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/frmProcessing.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

const QString kWindowName = QStringLiteral("frmProcessing");
const QString kMainName = QStringLiteral("mdiMain");

// The hourglass that ShowProcessingWindow puts up stays until CloseProcessingWindow.
bool g_cursorShown = false;
// The child window that was active before the busy window; it is active again afterwards.
QPointer<QMdiSubWindow> g_previousActive;

QMdiArea* mainArea()
{
    QWidget* main = Forms::find(kMainName);
    return main ? main->findChild<QMdiArea*>() : nullptr;
}

frmProcessing* loadWindow()
{
    if (QMdiArea* area = mainArea()) {
        g_previousActive = area->activeSubWindow();
        auto* w = new frmProcessing;
        Forms::add(w);
        QMdiSubWindow* sub = area->addSubWindow(w, Qt::FramelessWindowHint);
        sub->setObjectName(QStringLiteral("frmProcessingFrame"));
        return w;
    }
    // No main window area (sign-in, tests): a small window of its own, outside the task bar.
    auto* w = new frmProcessing;
    Forms::add(w);
    return w;
}

void showWindow(frmProcessing* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        sub->show();
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        w->show();
        w->raise();
    }
    w->placeWindow();
}

} // namespace

namespace modUtility {

frmProcessing* ProcessingWindow()
{
    return qobject_cast<frmProcessing*>(Forms::find(kWindowName));
}

void ShowProcessingWindow(const QString& message)
{
    // Every step goes on whatever the step before it met.
    try {
        if (!g_cursorShown && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            g_cursorShown = true;
        }
    } catch (...) {
    }
    modMainModule::IsBusy = true;
    frmProcessing* w = nullptr;
    try {
        w = ProcessingWindow();
        if (!w)
            w = loadWindow();
        w->lblMessage()->setText(message);
    } catch (...) {
    }
    try {
        if (w)
            showWindow(w);
    } catch (...) {
    }
    // Disabled only now: a child window of a disabled main window cannot become the active one.
    try {
        if (QWidget* main = Forms::find(kMainName))
            main->setEnabled(false);
    } catch (...) {
    }
    try {
        QCoreApplication::processEvents();
    } catch (...) {
    }
}

void CloseProcessingWindow()
{
    try {
        platform::WaitCursor wait;
        modMainModule::IsBusy = false;
        if (QWidget* main = Forms::find(kMainName))
            main->setEnabled(true);
        if (frmProcessing* w = ProcessingWindow()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                sub->hide();
            Forms::unload(kWindowName);
            if (g_previousActive) {
                if (QMdiArea* area = g_previousActive->mdiArea())
                    area->setActiveSubWindow(g_previousActive);
            }
            g_previousActive = nullptr;
        }
    } catch (const std::exception& e) {
        modMainModule::ShowAlert(QString(), -1,
            QString::fromUtf8(e.what()) + QStringLiteral(" :  CloseProcessingWindow"), 16, modMainModule::AppTitle);
    }
    if (g_cursorShown) {
        g_cursorShown = false;
        QApplication::restoreOverrideCursor();
    }
}

} // namespace modUtility
