#pragma once

#include <qnamespace.h>

namespace platform {

// Shows a pointer over every window for its lifetime; every way out restores the one before.
class PointerGuard
{
public:
    explicit PointerGuard(Qt::CursorShape shape);
    ~PointerGuard();
    PointerGuard(const PointerGuard&) = delete;
    PointerGuard& operator=(const PointerGuard&) = delete;

private:
    bool m_set = false;
};

// The hourglass while work goes on.
class WaitCursor : public PointerGuard
{
public:
    WaitCursor()
        : PointerGuard(Qt::WaitCursor)
    {
    }
};

// The arrow over any hourglass a caller holds: a message box is answered with the arrow whatever
// the work around it does.
class ArrowCursor : public PointerGuard
{
public:
    ArrowCursor()
        : PointerGuard(Qt::ArrowCursor)
    {
    }
};

} // namespace platform
