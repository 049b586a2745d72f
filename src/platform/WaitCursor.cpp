#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace platform {

PointerGuard::PointerGuard(Qt::CursorShape shape)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Under the same pointer already there is nothing to show: long runs that guard each
        // small step would otherwise ask the window system for the same pointer thousands of times.
        if (const QCursor* shown = QApplication::overrideCursor(); shown && shown->shape() == shape)
            return;
        QApplication::setOverrideCursor(QCursor(shape));
        m_set = true;
    }
}

PointerGuard::~PointerGuard()
{
    if (m_set)
        QApplication::restoreOverrideCursor();
}

} // namespace platform
