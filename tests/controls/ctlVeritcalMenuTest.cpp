/*
 * Builds the main window's vertical menu from the staged skin pictures and checks its layout and
 * how it reacts to clicks and hovering. The fixture adds seven headers, six items under header 0,
 * one under header 2 and two under header 3. It records each MenuClick and MenuItemClick signal as
 * a row of values that the tests read back. Opening a header fills item elements from 0 upward, so
 * lastItemElement tells how many rows the open menu shows. The globals IsBusy and ChildFormOpen
 * gate the clicks, so they are reset around every test.
 */
#include "controls/ctlVeritcalMenu.h"
#include "core/Globals.h"
#include "platform/Twips.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace modMainModule;
using platform::tw;

namespace {

// The menu as the main window builds it, from the staged skin pictures.
class VerticalMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These globals are shared by the whole program; clearing them here keeps a flag left set
        // elsewhere from suppressing clicks or keeping menus shut.
        IsBusy = false;
        ChildFormOpen = false;
        menu = std::make_unique<ctlVeritcalMenu>();
        // Every later AddMenu and AddMenuItem loads its pictures from this folder, so it must be
        // set first; a file missing from it makes the loading call throw, as the last test shows.
        menu->setAppImagePath(QStringLiteral(QL_STAGE_DIR "/images/skins/default/"));
        menu->setBackgroundImage(QStringLiteral("left_menu.jpg"));
        menu->setMenuMax(6);
        menu->setMenuItemMax(20);
        // Each row holds the normal, roll-over and pressed pictures, then the caption, which
        // AddMenu takes first.
        const char* menus[][4] = { { "courses.jpg", "courses_over.jpg", "courses_onclick.jpg", "Courses" },
            { "Generate-Question.jpg", "Generate-Question-over.jpg", "Generate-Question-onclick.jpg", "Quizloom" },
            { "import.jpg", "import_over.jpg", "import_onclick.jpg", "Import From" },
            { "export.jpg", "export_over.jpg", "export_onclick.jpg", "Export" } };
        for (int i = 0; i < 4; ++i)
            menu->AddMenu(i, QLatin1String(menus[i][3]), QLatin1String(menus[i][0]), QLatin1String(menus[i][1]),
                QLatin1String(menus[i][2]));
        menu->AddMenu(4, QStringLiteral("Configuration"), QStringLiteral("configuration.jpg"),
            QStringLiteral("configuration_over.jpg"), QStringLiteral("configuration_onclick.jpg"));
        menu->AddMenu(5, QStringLiteral("User Management"), QStringLiteral("usermanagement.jpg"),
            QStringLiteral("usermanagement_over.jpg"), QStringLiteral("usermanagement_onclick.jpg"));
        // Exit is given no pressed picture; its header still gets a pixmap, which the first test
        // checks for all seven headers.
        menu->AddMenu(
            6, QStringLiteral("Exit"), QStringLiteral("Exit.gif"), QStringLiteral("Exit_over.gif"), QString());
        // The first argument of AddMenuItem is the item's position within its menu and the second
        // the menu it belongs to, so these six rows become items 0 to 5 of Courses.
        const char* courses[][3] = { { "Board", "board.jpg", "board_over.jpg" },
            { "Class", "classes.jpg", "classes_over.jpg" }, { "Subject", "subjects.jpg", "subjects_over.jpg" },
            { "Chapter", "chapters.jpg", "chapters_over.jpg" }, { "Topic", "Topic.jpg", "Topic_over.jpg" },
            { "Questions", "questions.jpg", "questions_over.jpg" } };
        for (int i = 0; i < 6; ++i)
            menu->AddMenuItem(i, 0, QLatin1String(courses[i][0]), QLatin1String(courses[i][1]),
                QLatin1String(courses[i][2]), QString());
        menu->AddMenuItem(0, 2, QStringLiteral("Ms Word"), QStringLiteral("fromword.jpg"),
            QStringLiteral("fromword_over.jpg"), QString());
        // Both Ms Word items sit at position 0 but under different menus (Import From and Export),
        // so neither replaces the other.
        menu->AddMenuItem(0, 3, QStringLiteral("Ms Word"), QStringLiteral("toword.jpg"),
            QStringLiteral("toword_over.jpg"), QString());
        menu->AddMenuItem(1, 3, QStringLiteral("Upload Data"), QStringLiteral("uploadData.jpg"),
            QStringLiteral("uploadData_over.jpg"), QString());

        // Sender and lambdas live on the test thread, so the connection is direct and each click
        // call has appended its row by the time it returns.
        QObject::connect(menu.get(), &ctlVeritcalMenu::MenuClick, [this](int index, const QString& name) {
            clicks.append({ index, name });
        });
        QObject::connect(menu.get(), &ctlVeritcalMenu::MenuItemClick,
            [this](int index, const QString& name, int item, const QString& itemName) {
                items.append({ index, name, item, itemName });
            });
    }

    // A test that sets IsBusy or ChildFormOpen would otherwise leave the flag on for the next
    // test.
    void TearDown() override
    {
        IsBusy = false;
        ChildFormOpen = false;
    }

    // Counts the item roll-over pictures that are not hidden among the elements the open menu
    // uses; elements past lastItemElement are not looked at.
    int visibleRollOvers() const
    {
        int n = 0;
        for (int e = 0; e <= menu->lastItemElement(); ++e)
            n += menu->itemPicture(e, true)->isHidden() ? 0 : 1;
        return n;
    }

    std::unique_ptr<ctlVeritcalMenu> menu;
    QList<QVariantList> clicks; // MenuClick: index, caption
    QList<QVariantList> items; // MenuItemClick: menu index, menu caption, item index, item caption
};

TEST_F(VerticalMenu, HeadersStand330TwipsBelowEachOther)
{
    for (int i = 0; i <= 6; ++i) {
        // Header i stands at 5150 twips plus 585 for each header before it: header 2 is at tw(5150
        // + 2 * 585) = tw(6320).
        EXPECT_EQ(menu->headerPicture(i, false)->y(), tw(5150 + i * (255 + 330))) << i;
        // The roll-over picture lies exactly over the normal one, so swapping their visibility
        // does not move the header.
        EXPECT_EQ(menu->headerPicture(i, true)->y(), menu->headerPicture(i, false)->y()) << i;
        EXPECT_FALSE(menu->headerPicture(i, false)->pixmap().isNull()) << i;
    }
    EXPECT_EQ(menu->menuCaption(0), QStringLiteral("Courses"));
    EXPECT_EQ(menu->menuCaption(6), QStringLiteral("Exit"));
    // The last AddMenu addressed menu 6.
    EXPECT_EQ(menu->MenuCurr(), 6);
}

TEST_F(VerticalMenu, OpeningAMenuListsItsItems50TwipsApart)
{
    clicks.clear();
    // Calling the roll-over picture's click handler opens the menu the same way a click on it
    // does.
    menu->picMenu_over_Click(0);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 0);
    EXPECT_EQ(clicks[0][1].toString(), QStringLiteral("Courses"));
    EXPECT_EQ(menu->currentMenuCaption(), QStringLiteral("Courses"));
    EXPECT_FALSE(menu->currentMenuPicture()->pixmap().isNull());
    // Six items fill elements 0 to 5, so the last element used is 5.
    ASSERT_EQ(menu->lastItemElement(), 5);
    const char* captions[] = { "Board", "Class", "Subject", "Chapter", "Topic", "Questions" };
    for (int e = 0; e <= 5; ++e) {
        EXPECT_EQ(menu->itemCaption(e), QLatin1String(captions[e]));
        // Items step 305 twips down from 120: item 3 is at tw(120 + 3 * 305) = tw(1035).
        EXPECT_EQ(menu->itemPicture(e, false)->y(), tw(120 + e * (255 + 50))) << e;
        EXPECT_FALSE(menu->itemPicture(e, false)->pixmap().isNull()) << e;
    }
    // The open header shows its roll-over picture.
    EXPECT_FALSE(menu->headerPicture(0, true)->isHidden());

    // A menu with one item uses element 0 alone.
    menu->picMenu_over_Click(2);
    EXPECT_EQ(menu->lastItemElement(), 0);
    EXPECT_EQ(menu->itemCaption(0), QStringLiteral("Ms Word"));
    // The picture path is the image folder followed directly by the file name given to
    // AddMenuItem, which is why the folder set in SetUp ends with a slash.
    EXPECT_EQ(menu->itemPicture(0, false)->picturePath(), menu->AppImagePath() + QStringLiteral("fromword.jpg"));
    menu->picMenu_over_Click(3);
    // Export has two items, so opening it replaces the six Courses rows with elements 0 and 1.
    EXPECT_EQ(menu->lastItemElement(), 1);
    EXPECT_EQ(menu->itemCaption(1), QStringLiteral("Upload Data"));
}

TEST_F(VerticalMenu, TheLastHeaderOnlyRaisesItsClick)
{
    menu->picMenu_over_Click(0);
    clicks.clear();
    // Header 6 has no items; its click is reported, but the open menu, its items and its caption
    // stay as they were.
    menu->picMenu_over_Click(6);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 6);
    EXPECT_EQ(clicks[0][1].toString(), QStringLiteral("Exit"));
    EXPECT_EQ(menu->lastItemElement(), 5);
    EXPECT_EQ(menu->currentMenuCaption(), QStringLiteral("Courses"));
    EXPECT_EQ(menu->openMenuIndex(), 0);
}

TEST_F(VerticalMenu, AGuardingWindowKeepsTheMenuClosedButTheClickIsRaised)
{
    menu->picMenu_over_Click(0);
    ChildFormOpen = true;
    clicks.clear();
    // With a child window open, the click is still reported but the open menu does not change.
    menu->picMenu_over_Click(3);
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(menu->openMenuIndex(), 0);
    EXPECT_EQ(menu->currentMenuCaption(), QStringLiteral("Courses"));
    ChildFormOpen = false;
    // Once the flag is cleared, the same click opens Export.
    menu->picMenu_over_Click(3);
    EXPECT_EQ(menu->currentMenuCaption(), QStringLiteral("Export"));
}

TEST_F(VerticalMenu, ItemClicksCarryTheOpenMenuAndTheItem)
{
    menu->picMenu_over_Click(0);
    items.clear();
    // The event carries the open menu's index and caption and the item's element and caption; the
    // clicked item's roll-over becomes the only one shown.
    menu->picMenuItem_Over_Click(3);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0][0].toInt(), 0);
    EXPECT_EQ(items[0][1].toString(), QStringLiteral("Courses"));
    EXPECT_EQ(items[0][2].toInt(), 3);
    EXPECT_EQ(items[0][3].toString(), QStringLiteral("Chapter"));
    EXPECT_EQ(visibleRollOvers(), 1);
    EXPECT_FALSE(menu->itemPicture(3, true)->isHidden());

    // The normal picture raises the same event and leaves the highlight.
    menu->picMenuItem_Click(1);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1][3].toString(), QStringLiteral("Class"));
    EXPECT_EQ(menu->selectedItemIndex(), 3);

    // Beyond the open menu's items: no highlight and no event.
    menu->picMenuItem_Over_Click(9);
    EXPECT_EQ(items.size(), 2);
    EXPECT_EQ(visibleRollOvers(), 0);

    // Moving the highlight from code raises nothing.
    menu->picMenuItem_ResetMouseOver(5);
    EXPECT_EQ(items.size(), 2);
    EXPECT_FALSE(menu->itemPicture(5, true)->isHidden());
}

TEST_F(VerticalMenu, NoClickIsRaisedWhileBusy)
{
    menu->picMenu_over_Click(0);
    clicks.clear();
    items.clear();
    // While IsBusy is set, both pictures of every header and item swallow the click: no signal is
    // emitted and Courses stays open.
    IsBusy = true;
    for (int i = 0; i <= 6; ++i) {
        menu->picMenu_Click(i);
        menu->picMenu_over_Click(i);
    }
    for (int e = 0; e <= 5; ++e) {
        menu->picMenuItem_Click(e);
        menu->picMenuItem_Over_Click(e);
    }
    EXPECT_EQ(clicks.size(), 0);
    EXPECT_EQ(items.size(), 0);
    EXPECT_EQ(menu->currentMenuCaption(), QStringLiteral("Courses"));
}

TEST_F(VerticalMenu, HoverShowsOneRollOverAndTheBackgroundResetsThem)
{
    menu->picMenu_over_Click(0);
    // Item 5 becomes the selected item, whose roll-over the hover changes below leave alone.
    menu->picMenuItem_ResetMouseOver(5);
    menu->picMenuItem_MouseMove(1);
    EXPECT_FALSE(menu->itemPicture(1, true)->isHidden());
    // Hovering moves the single hover highlight from item 1 to item 2, while item 5 keeps its
    // selection highlight, giving two visible roll-overs.
    menu->picMenuItem_MouseMove(2);
    EXPECT_TRUE(menu->itemPicture(1, true)->isHidden());
    EXPECT_FALSE(menu->itemPicture(2, true)->isHidden());
    EXPECT_FALSE(menu->itemPicture(5, true)->isHidden()); // the selected item is spared
    EXPECT_EQ(visibleRollOvers(), 2);

    // A hovered header swaps its normal picture for its roll-over, and moving onto another header
    // hides the first one's roll-over again.
    menu->picMenu_MouseMove(4);
    EXPECT_FALSE(menu->headerPicture(4, true)->isHidden());
    EXPECT_TRUE(menu->headerPicture(4, false)->isHidden());
    menu->picMenu_MouseMove(5);
    EXPECT_TRUE(menu->headerPicture(4, true)->isHidden());

    // The background clears the hover highlights left on headers and items; afterwards a single
    // item roll-over is still shown.
    menu->picBack_MouseMove();
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(menu->headerPicture(i, true)->isHidden()) << i;
    EXPECT_FALSE(menu->headerPicture(0, true)->isHidden()); // the open menu's header is spared
    EXPECT_EQ(visibleRollOvers(), 1);
}

TEST_F(VerticalMenu, TooManyItemsAreRefused)
{
    // With a maximum of 0, position 0 is still accepted and position 1 throws, so the limit bounds
    // the highest position rather than the count.
    menu->setMenuItemMax(0);
    menu->AddMenuItem(0, 0, QStringLiteral("One"), QString(), QString(), QString());
    EXPECT_THROW(menu->AddMenuItem(1, 0, QStringLiteral("Two"), QString(), QString(), QString()), std::exception);
}

TEST_F(VerticalMenu, AMissingPictureFailsTheCallThatLoadsIt)
{
    // AddMenu loads its pictures at once, so a file absent from the image folder makes this call
    // throw.
    EXPECT_THROW(
        menu->AddMenu(1, QStringLiteral("Quizloom"), QStringLiteral("none.jpg"), QStringLiteral("x.jpg"), QString()),
        std::exception);
}

} // namespace
