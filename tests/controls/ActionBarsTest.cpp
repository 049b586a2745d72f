// The three button bars of the data windows: codes raised, hover pictures, the Delete guard of the
// record bar, tooltips, the record counter and a missing skin picture.

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "controls/ctlDMLOperation.h"
#include "controls/ctrlNavigation.h"
#include "controls/ctrlPageControl.h"
#include "core/Globals.h"
#include "platform/ClickableImage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <memory>

namespace {

enum class BarKind { Dml, Page, Navigation };

// The raised list is held by a shared pointer that the connected lambda also keeps, so codes still
// land in the same list after the Bar is returned and moved.
struct Bar
{
    std::unique_ptr<PictureButtonBar> widget;
    std::shared_ptr<QList<int>> raised = std::make_shared<QList<int>>();
};

// Each kind raises its codes on a signal of its own, so each is connected separately; the Bar owns
// the widget, and the connection goes when the widget does.
Bar makeBar(BarKind kind)
{
    Bar bar;
    switch (kind) {
    case BarKind::Dml: {
        auto* w = new ctlDMLOperation;
        QObject::connect(w, &ctlDMLOperation::Click, [raised = bar.raised](int m) { raised->append(m); });
        bar.widget.reset(w);
        break;
    }
    case BarKind::Page: {
        auto* w = new ctrlPageControl;
        QObject::connect(w, &ctrlPageControl::Click, [raised = bar.raised](int m) { raised->append(m); });
        bar.widget.reset(w);
        break;
    }
    case BarKind::Navigation: {
        auto* w = new ctrlNavigation;
        QObject::connect(w, &ctrlNavigation::NavigationClick, [raised = bar.raised](int m) { raised->append(m); });
        bar.widget.reset(w);
        break;
    }
    }
    return bar;
}

// A real press and release on the roll-over picture.
void clickPicture(QWidget* picture)
{
    // A point inside the picture; the release reports no buttons held, as the left button is up
    // once it is released.
    const QPointF at(3, 3);
    QMouseEvent press(
        QEvent::MouseButtonPress, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
    QApplication::sendEvent(picture, &release);
}

void hover(QWidget* picture)
{
    // The hover is a single enter event at 2,2, with no mouse moves.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), picture->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(picture, &enter);
}

} // namespace

class ActionBarsTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        // Tooltips are switched on and the hovered name cleared before each test, since both are
        // program globals that another test may have changed.
        ProgramTest::SetUp();
        modMainModule::ShowToolTips = 1;
        modMainModule::HoveredButtonName.clear();
    }
};

struct CodeCase
{
    BarKind kind;
    int index;
    int code; // -1: nothing raised
};

class ActionBarCodes : public ActionBarsTest, public ::testing::WithParamInterface<CodeCase>
{
};

// A case with a code clicks its roll-over picture and expects that one code; a case with -1 has no
// roll-over picture at that index, so the bar's click handler is called directly and must raise
// nothing.
TEST_P(ActionBarCodes, ClickOnRollOverPictureRaisesTheCode)
{
    const CodeCase c = GetParam();
    Bar bar = makeBar(c.kind);
    if (auto* page = dynamic_cast<ctrlPageControl*>(bar.widget.get()))
        page->loadImages(); // DisableButton -1: every button raises
    QWidget* over = bar.widget->overPicture(c.index);
    if (c.code < 0) {
        ASSERT_EQ(over, nullptr);
        // Only the handler of the bar's own kind runs; the other casts give null.
        if (auto* dml = dynamic_cast<ctlDMLOperation*>(bar.widget.get()))
            dml->imgDmlAction_over_Click(c.index);
        if (auto* page = dynamic_cast<ctrlPageControl*>(bar.widget.get()))
            page->imgAction_Over_Click(c.index);
        if (auto* nav = dynamic_cast<ctrlNavigation*>(bar.widget.get()))
            nav->imgAction_Over_Click(c.index);
        EXPECT_TRUE(bar.raised->isEmpty());
        return;
    }
    ASSERT_NE(over, nullptr);
    clickPicture(over);
    EXPECT_EQ(*bar.raised, QList<int> { c.code });
}

// For example, the record bar's index 2 raises 3, the code the Delete guard test expects from that
// place; the data bar's index 3, the record bar's 7 and the navigation bar's -1 have no picture.
INSTANTIATE_TEST_SUITE_P(Table, ActionBarCodes,
    ::testing::Values(CodeCase { BarKind::Dml, 0, 1 }, CodeCase { BarKind::Dml, 1, 9 }, CodeCase { BarKind::Dml, 2, 3 },
        CodeCase { BarKind::Dml, 3, -1 }, CodeCase { BarKind::Page, 0, 2 }, CodeCase { BarKind::Page, 1, 10 },
        CodeCase { BarKind::Page, 2, 3 }, CodeCase { BarKind::Page, 3, 4 }, CodeCase { BarKind::Page, 4, 5 },
        CodeCase { BarKind::Page, 5, 11 }, CodeCase { BarKind::Page, 6, 8 }, CodeCase { BarKind::Page, 7, -1 },
        CodeCase { BarKind::Navigation, 0, 11 }, CodeCase { BarKind::Navigation, 1, 12 },
        CodeCase { BarKind::Navigation, 2, 13 }, CodeCase { BarKind::Navigation, 3, 14 },
        CodeCase { BarKind::Navigation, -1, -1 }));

TEST_F(ActionBarsTest, DeleteGuardOfTheRecordBar)
{
    ctrlPageControl bar;
    QList<int> raised;
    QObject::connect(&bar, &ctrlPageControl::Click, [&](int m) { raised.append(m); });

    // Setting the guard to 3 makes the Delete place, index 2, raise nothing and stay hidden
    // whether it is hovered, left or reset.
    bar.setDisableButton(3);
    bar.imgAction_Over_Click(2);
    EXPECT_TRUE(raised.isEmpty()) << "Delete raises nothing while adding";
    bar.imgAction_MouseMove(2);
    bar.imgAction_MouseMove(0);
    EXPECT_TRUE(bar.normalPicture(2)->isHidden());
    EXPECT_TRUE(bar.overPicture(2)->isHidden()) << "the Delete place stays empty, hovered or not";
    bar.ResetImages();
    EXPECT_TRUE(bar.normalPicture(2)->isHidden());

    // With the guard set to 0, Delete raises its code 3 again.
    bar.setDisableButton(0);
    bar.imgAction_Over_Click(2);
    EXPECT_EQ(raised, QList<int> { 3 });

    // loadImages forgets the host's setting.
    raised.clear();
    bar.setDisableButton(3);
    // loadImages sets the guard back to -1 even though 3 was just set, so Delete raises again.
    bar.loadImages();
    EXPECT_EQ(bar.DisableButton(), -1);
    bar.imgAction_Over_Click(2);
    EXPECT_EQ(raised, QList<int> { 3 });

    // Disable_Button hides both pictures of a place; EnableButton brings back only the normal
    // picture, and the roll-over picture stays hidden until a hover.
    bar.Disable_Button(2);
    EXPECT_TRUE(bar.normalPicture(2)->isHidden());
    EXPECT_TRUE(bar.overPicture(2)->isHidden());
    bar.EnableButton(2);
    EXPECT_FALSE(bar.normalPicture(2)->isHidden());
    EXPECT_TRUE(bar.overPicture(2)->isHidden());
}

TEST_F(ActionBarsTest, OneRollOverPictureAtATime)
{
    // The same hover rules are checked on each of the three bars, hovering the first three places
    // in turn.
    for (BarKind kind : { BarKind::Dml, BarKind::Page, BarKind::Navigation }) {
        Bar bar = makeBar(kind);
        bar.widget->show();
        // The data bar's picture array is named imgDmlAction and the other two imgAction;
        // HoveredButtonName must hold that name while a picture is hovered.
        const QString array = kind == BarKind::Dml ? QStringLiteral("imgDmlAction") : QStringLiteral("imgAction");
        for (int index : { 0, 1, 2 }) {
            hover(bar.widget->normalPicture(index));
            EXPECT_EQ(bar.widget->hoveredIndex(), index);
            int shown = 0;
            // Seven places are scanned, and overPicture gives null past a bar's last picture, so
            // only roll-over pictures that exist and are shown are counted.
            for (int i = 0; i < 7; ++i)
                if (auto* over = bar.widget->overPicture(i); over && !over->isHidden())
                    ++shown;
            EXPECT_EQ(shown, 1);
            EXPECT_TRUE(bar.widget->normalPicture(index)->isHidden());
            EXPECT_EQ(modMainModule::HoveredButtonName, array);
        }
        // Resetting must clear both the hovered index and the global name.
        if (auto* d = dynamic_cast<ctlDMLOperation*>(bar.widget.get()))
            d->ResetImages();
        if (auto* p = dynamic_cast<ctrlPageControl*>(bar.widget.get()))
            p->ResetImages();
        if (auto* n = dynamic_cast<ctrlNavigation*>(bar.widget.get()))
            n->ResetImages();
        EXPECT_EQ(bar.widget->hoveredIndex(), -1);
        EXPECT_TRUE(modMainModule::HoveredButtonName.isEmpty());
    }
}

TEST_F(ActionBarsTest, RecordCounterShowsTheTextGiven)
{
    ctrlNavigation nav;
    // Both an empty-table text and a range text come back unchanged.
    for (const QString& text : { QStringLiteral("Zero records"), QStringLiteral("21 to 25 of 25") }) {
        nav.setRecordsLabel(text);
        EXPECT_EQ(nav.recordsLabel(), text);
    }
}

TEST_F(ActionBarsTest, PicturesAndToolTipsFromTheSkinAndTheTexts)
{
    ctrlPageControl page;
    page.loadImages();
    page.loadToolTips();
    // The Save and Preview pictures come from the skin folder, the roll-over one carrying the
    // _over suffix.
    EXPECT_TRUE(page.normalPicture(0)->picturePath().endsWith(QLatin1String("b_small_save.jpg")));
    EXPECT_TRUE(page.overPicture(5)->picturePath().endsWith(QLatin1String("b_small_preview_over.jpg")));
    EXPECT_TRUE(page.normalPicture(6)->picturePath().isEmpty()) << "Close keeps its design pictures";
    EXPECT_FALSE(page.normalPicture(4)->toolTip().isEmpty());
    EXPECT_EQ(page.normalPicture(4)->toolTip(), page.overPicture(4)->toolTip());

    // With ShowToolTips at 0, loadToolTips leaves the pictures without tooltips.
    modMainModule::ShowToolTips = 0;
    ctlDMLOperation dml;
    dml.loadToolTips();
    EXPECT_TRUE(dml.normalPicture(0)->toolTip().isEmpty());
}

TEST_F(ActionBarsTest, MissingPictureReportsAndKeepsDesignPictures)
{
    ScriptedDialogs dlg;
    // Removing one picture from the test's copy of the skins makes loadImages report it once, with
    // style 16 and the file's name, and leave that place on its design picture: an empty path but
    // a pixmap that is not null.
    QFile::remove(modMainModule::SkinImagePath + QStringLiteral("b_movefirst.jpg"));
    ctrlNavigation nav;
    nav.loadImages();
    ASSERT_EQ(dlg.count(), 1);
    EXPECT_EQ(dlg.last().style, 16);
    EXPECT_TRUE(dlg.last().text.contains(QLatin1String("b_movefirst.jpg")));
    EXPECT_TRUE(nav.normalPicture(0)->picturePath().isEmpty());
    EXPECT_FALSE(nav.normalPicture(0)->pixmap().isNull());
}

TEST_F(ActionBarsTest, BarsDrawn)
{
    QWidget host;
    host.resize(600, 120);
    auto* dml = new ctlDMLOperation(&host);
    auto* page = new ctrlPageControl(&host);
    auto* nav = new ctrlNavigation(&host);
    dml->move(5, 5);
    page->move(5, 35);
    page->resize(page->width(), page->height());
    nav->move(5, 70);
    dml->loadImages();
    page->loadImages();
    nav->loadImages();
    nav->setRecordsLabel(QStringLiteral("11 to 20 of 25"));
    host.show();
    // The data bar's second place is hovered before the grab, so the picture shows a roll-over
    // face.
    dml->imgDmlAction_MouseMove(1);
    // The picture goes to the system temporary folder; the test checks only that the grab could be
    // saved.
    const QString out = QDir::temp().filePath(QStringLiteral("quizloom-action-bars.png"));
    ASSERT_TRUE(host.grab().save(out));
}
