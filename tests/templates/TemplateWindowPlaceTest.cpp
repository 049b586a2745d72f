// The template window loads itself again when its list is asked for from the entry face; inside the
// main window it must stay where it stands.

#include "TemplateTestSupport.h"

#include "core/ChildForm.h"
#include "templates/frmTemplate.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

using namespace modMainModule;

TEST_F(TemplateTest, LoadedAgainTheWindowStaysWhereItStands)
{
    auto* area = new QMdiArea(fakeMain.get());
    area->resize(1000, 720);
    fakeMain->resize(1000, 720);
    fakeMain->show();
    // As the main window frames a child: the frame takes the place the window chose for itself.
    auto* w = new frmTemplate;
    w->setObjectName(QStringLiteral("frmTemplate"));
    const QRect chosen = w->geometry();
    QPointer<QMdiSubWindow> sub = area->addSubWindow(w, Qt::SubWindow | Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setGeometry(chosen);
    sub->show();
    area->setActiveSubWindow(sub);
    QApplication::processEvents();
    const QRect frame = sub->geometry();
    const QRect inside = w->geometry();

    for (int round = 1; round <= 3; ++round) {
        w->ctlDMLOperation1_Click(action::INT_ADD);
        ASSERT_EQ(w->ScreenMode(), action::MODE_ADD);
        w->lblListView_Click();
        QApplication::processEvents();
        EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);
        EXPECT_EQ(sub->geometry(), frame) << "round " << round;
        EXPECT_EQ(w->geometry(), inside) << "round " << round;
    }
    delete area;
}
