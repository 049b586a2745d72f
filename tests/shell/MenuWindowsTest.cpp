// Every item of every menu, chosen by an administrator and by a user with one subject, opens the
// program's own window (or tells the user which role it needs), and the window answers the names the
// menu compares and closes as it should when the menu asks it to.

#include "ShellFixture.h"
#include "SignedInUser.h"

#include "controls/ctlVeritcalMenu.h"
#include "core/ChildForm.h"
#include "core/Connections.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/UserRights.h"
#include "platform/Database.h"
#include "shell/mdiMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>

#include <ostream>
#include <typeinfo>

using namespace modMainModule;

namespace {

// What each window answers the menu: its menu and item names, and whether the menu's request to close
// it asks the user first (the other windows close at once when nothing in them is unsaved).
struct Answers
{
    const char* window;
    const char* menuName;
    const char* menuItemName;
    bool asks;
};

const Answers kAnswers[] = {
    { "frmBoard", "Courses", "Board", false },
    { "frmClass", "Courses", "Class", false },
    { "frmSubject", "Courses", "Subject", false },
    { "frmChapter", "Courses", "Chapter", false },
    { "frmTopic", "Sub Topics", "Topic", false },
    { "frmQuestionEntry", "Courses", "Questions", true },
    { "frmQuizloom", "Quizloom", "Test", true },
    { "frmTemplate", "Quizloom", "Template", false },
    { "frmImportWord", "Import From", "Ms Word", true },
    { "frmExportData", "Export", "Ms Word", true },
    { "frmUploadStart", "Export", "Upload Data", true },
    { "frmQuestionBankSummary", "Export", "Ms Excel", true },
    { "frmConfig", "Configuration", "Database", true },
    { "frmBackup", "Backup", "Configuration", true },
    { "frmSubjectUser", "User Management", "Users", true },
    { "frmUser", "User Management", "Users", true },
};

const Answers* answersOf(const QString& window)
{
    for (const Answers& a : kAnswers)
        if (window == QLatin1String(a.window))
            return &a;
    return nullptr;
}

struct Entry
{
    mdiMain::MenuWindow item;
    bool admin;
};

void PrintTo(const Entry& e, std::ostream* os)
{
    *os << e.item.menu.toStdString() << " > " << e.item.itemCaption.toStdString() << " (" << e.item.window.toStdString()
        << ", " << (e.admin ? "administrator" : "user") << ")";
}

std::vector<Entry> everyEntry()
{
    std::vector<Entry> entries;
    for (bool admin : { true, false })
        for (const mdiMain::MenuWindow& item : mdiMain::menuWindows())
            entries.push_back({ item, admin });
    return entries;
}

class MenuEntry : public ShellTest, public ::testing::WithParamInterface<Entry>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'State')"));
        exec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (2, 1, 'Ten')"));
        exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (4, 2, 'Physics')"));
        NewUser limited = user(QStringLiteral("u1"), QStringLiteral("User One"), QStringLiteral("secret1"));
        limited.subjects = { 4 };
        addUser(limited);
        DBConnection = std::make_unique<db::Connection>();
        DBConnection->open(folder->databasePath(), TestProgramFolder::key().toUtf8());
        m = loadMain();
        ASSERT_NE(m, nullptr);
        menu = m->ctlVeritcalMenu1();
    }

    void signIn(bool admin)
    {
        if (admin)
            signInAs(QStringLiteral("admin"), true);
        else
            signInAs(QStringLiteral("u1"), false, QStringLiteral("4"));
    }

    // Chooses an item as the user does: opens its menu (without the window the header opens), then
    // clicks the item.
    void choose(int menuIndex, int item)
    {
        const QString id = CurrentUserId;
        CurrentUserId.clear();
        menu->picMenu_over_Click(menuIndex);
        CurrentUserId = id;
        menu->picMenuItem_Over_Click(item);
    }

    QStringList openWindows() const
    {
        QStringList names;
        for (QMdiSubWindow* sub : m->mdiArea()->subWindowList())
            if (sub->widget())
                names << sub->widget()->objectName();
        return names;
    }

    mdiMain* m = nullptr;
    ctlVeritcalMenu* menu = nullptr;
};

TEST_P(MenuEntry, OpensTheProgramsWindowWhichAnswersTheMenu)
{
    const Entry e = GetParam();
    signIn(e.admin);
    const bool opens = e.item.who == mdiMain::MenuWindow::For::Everyone
        || (e.item.who == mdiMain::MenuWindow::For::Administrator) == e.admin;
    dialogs->clear();
    choose(e.item.menuIndex, e.item.item);

    if (!opens) {
        // Refused with the role it needs, or another window of the item opens instead.
        for (const QString& name : openWindows())
            EXPECT_NE(name, e.item.window);
        if (e.item.who == mdiMain::MenuWindow::For::Administrator && openWindows().isEmpty()) {
            ASSERT_EQ(dialogs->count(), 1);
            EXPECT_TRUE(dialogs->last().text.startsWith(
                QStringLiteral("Please login as a user with administrative role in order to manage ")))
                << dialogs->last().text.toStdString();
        }
        return;
    }

    ASSERT_EQ(openWindows(), QStringList { e.item.window });
    QWidget* window = m->ActiveForm();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), e.item.window);
    // The program's own class of that name, no stand-in.
    EXPECT_TRUE(QString::fromLatin1(typeid(*window).name()).endsWith(e.item.window)) << typeid(*window).name();
    auto* child = dynamic_cast<IChildForm*>(window);
    ASSERT_NE(child, nullptr);
    const Answers* expected = answersOf(e.item.window);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(child->MenuName(), QLatin1String(expected->menuName));
    EXPECT_EQ(child->MenuItemName(), QLatin1String(expected->menuItemName));

    // The menu asks the window to close: kept when the user says No, closed on Yes.
    dialogs->clear();
    if (expected->asks) {
        dialogs->answer(7);
        EXPECT_FALSE(child->CloseForm());
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_TRUE(Forms::isLoaded(e.item.window));
        dialogs->answer(6);
    }
    EXPECT_TRUE(child->CloseForm());
    EXPECT_EQ(dialogs->count(), expected->asks ? 2 : 0);
    EXPECT_FALSE(Forms::isLoaded(e.item.window));
    EXPECT_FALSE(ChildFormOpen);
}

INSTANTIATE_TEST_SUITE_P(EveryItem, MenuEntry, ::testing::ValuesIn(everyEntry()));

// The table the menu dispatches from covers every item the menu shows, under the item's caption;
// each item opens a window for an administrator.
TEST_F(ShellTest, TheMenusTableHoldsEveryItemTheMenuShows)
{
    mdiMain* m = loadMain();
    ASSERT_NE(m, nullptr);
    ctlVeritcalMenu* menu = m->ctlVeritcalMenu1();
    using For = mdiMain::MenuWindow::For;
    const QList<mdiMain::MenuWindow> items = mdiMain::menuWindows();
    QSet<QPair<int, int>> shown;
    for (int i = 0; i < menu->MenuMax(); ++i) {
        menu->picMenu_over_Click(i); // nobody is signed in: the menu opens, no window
        for (int item = 0; item <= menu->lastItemElement(); ++item) {
            if (menu->itemCaption(item).isEmpty())
                continue;
            shown.insert({ i, item });
            bool forAdmin = false;
            for (const mdiMain::MenuWindow& w : items) {
                if (w.menuIndex != i || w.item != item)
                    continue;
                EXPECT_EQ(w.itemCaption, menu->itemCaption(item));
                forAdmin |= w.who != For::OtherUsers;
            }
            EXPECT_TRUE(forAdmin) << "menu " << i << " item " << item;
        }
    }
    QSet<QPair<int, int>> listed;
    for (const mdiMain::MenuWindow& w : items)
        listed.insert({ w.menuIndex, w.item });
    EXPECT_EQ(shown, listed);
    EXPECT_EQ(shown.size(), 15);
}

} // namespace
