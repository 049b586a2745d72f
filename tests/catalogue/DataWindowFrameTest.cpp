// What every data window shares, seen on the board window: the record arrows' hover picture.

#include "CatalogueTestSupport.h"

#include "catalogue/frmBoard.h"
#include "platform/ClickableImage.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

using namespace modMainModule;

class DataWindowFrame : public CatalogueTest
{
protected:
    // The pointer moves as the window system moves it: to the control under it, and from there on up to
    // the controls behind it that want the move, unless one takes it.
    void moveOver(QWidget* target)
    {
        m_step = m_step.x() == 2 ? QPoint(4, 3) : QPoint(2, 2);
        QMouseEvent move(QEvent::MouseMove, QPointF(m_step), target->mapToGlobal(QPointF(m_step)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&move);
        QApplication::instance()->notify(target, &move);
    }

    static QImage face(const QLabel* label) { return label->pixmap().toImage(); }

    QPoint m_step { 2, 2 };
};

TEST_F(DataWindowFrame, ARecordArrowShowsItsHoverPictureWhileThePointerIsOverIt)
{
    addBoards(3);
    auto* w = new frmBoard;
    w->Form_Activate();
    w->grid()->setRow(2);
    w->grid()->setRowSel(2);
    ASSERT_EQ(w->ExecuteAction(action::INT_EDIT, -1), 0);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QWidget* bar = w->findChild<QWidget*>(QStringLiteral("Picture1"));
    ASSERT_NE(bar, nullptr);

    for (int i = 0; i < 2; ++i) {
        const auto* hover = w->findChild<QLabel*>(QStringLiteral("imgNavigateHover_%1").arg(i));
        const auto* plain = w->findChild<QLabel*>(QStringLiteral("imgNavigationOn_%1").arg(i));
        ASSERT_TRUE(hover && plain);
        ASSERT_FALSE(face(hover) == face(plain));
        platform::ClickableImage* arrow = w->recordArrow(i);
        ASSERT_TRUE(arrow->isVisible());
        moveOver(arrow);
        moveOver(arrow); // moving on within the arrow keeps it lit
        EXPECT_TRUE(face(arrow) == face(hover)) << "arrow " << i;
        EXPECT_TRUE(
            face(w->recordArrow(1 - i)) == face(w->findChild<QLabel*>(QStringLiteral("imgNavigationOn_%1").arg(1 - i))))
            << "the other arrow stays plain";
        moveOver(bar);
        EXPECT_TRUE(face(arrow) == face(plain)) << "arrow " << i << " after the pointer left it";
    }
    delete w;
}
