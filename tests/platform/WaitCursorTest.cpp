/*
 * Checks that a platform::WaitCursor adds a pointer only when the wait pointer is not already on
 * top, and that an ArrowCursor adds an arrow over it. Leaving each scope, even through a thrown
 * exception, brings back the pointer shown before. The helper shown() measures Qt's
 * override-cursor stack by unwinding it and rebuilding it.
 */
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCursor>
#include <gtest/gtest.h>

namespace {

// How many pointers are stacked over the windows now, and the top one's shape.
struct Shown
{
    int depth = 0;
    Qt::CursorShape top = Qt::ArrowCursor;
};

Shown shown()
{
    Shown s;
    if (const QCursor* c = QApplication::overrideCursor())
        s.top = c->shape();
    // Qt gives no depth: unwind a copy of the stack by restoring, then put it back.
    QList<Qt::CursorShape> stack;
    while (const QCursor* c = QApplication::overrideCursor()) {
        // Restoring pops from the top, so prepending leaves the list bottom-first, and the loop
        // below pushes the shapes back in their first order.
        stack.prepend(c->shape());
        QApplication::restoreOverrideCursor();
    }
    for (Qt::CursorShape shape : stack)
        QApplication::setOverrideCursor(QCursor(shape));
    s.depth = int(stack.size());
    return s;
}

} // namespace

TEST(WaitCursor, AStepUnderTheHourglassAddsNoPointerAndEveryWayOutRestoresTheOneBefore)
{
    // The depths below count only this test's own pointers, so the stack must start empty.
    ASSERT_EQ(shown().depth, 0);
    {
        platform::WaitCursor outer;
        EXPECT_EQ(shown().depth, 1);
        for (int i = 0; i < 3; ++i) {
            platform::WaitCursor step;
            EXPECT_EQ(shown().depth, 1);
            EXPECT_EQ(shown().top, Qt::WaitCursor);
        }
        {
            platform::ArrowCursor answer;
            EXPECT_EQ(shown().depth, 2);
            EXPECT_EQ(shown().top, Qt::ArrowCursor);
            // The arrow now covers the wait pointer, so this one is pushed again, taking the depth
            // from 2 to 3.
            platform::WaitCursor inner;
            EXPECT_EQ(shown().depth, 3);
            EXPECT_EQ(shown().top, Qt::WaitCursor);
        }
        EXPECT_EQ(shown().depth, 1);
        try {
            platform::WaitCursor step;
            throw std::runtime_error("stopped");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(shown().top, Qt::WaitCursor);
    }
    EXPECT_EQ(shown().depth, 0);
}
