#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace platform {

PointerGuard::PointerGuard(Qt::CursorShape shape)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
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
