/*
 * Drives the main window's vertical menu through its click handlers and checks which child windows
 * it opens, closes, brings forward or refuses. SetUp registers a RecordingWindow factory for every
 * name in kWindows. Each window the menu then builds reports the menu names and close behaviour of
 * its profile and logs the actions the menu sends it. Tests sign in, click headers and items
 * through openMenu and choose, and script answers to the questions the menu raises. They then
 * inspect the MDI area, the active form, the menu's highlight and the recorded dialogs. The
 * globals ChildFormOpen, IsBusy and ApprovalFormOpen are shared with the menu code and set here to
 * steer its choices.
 */
#include "ShellFixture.h"

#include "controls/ctlVeritcalMenu.h"
#include "core/Alert.h"
#include "core/ChildForm.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/UserRights.h"
#include "export/frmExportData.h"
#include "shell/RegisterForms.h"
#include "shell/ShellUi.h"
#include "shell/mdiMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <ostream>

using namespace modMainModule;

namespace {

// Menu indexes as built.
constexpr int kCourses = 0, kQuizloom = 1, kImport = 2, kExport = 3, kConfiguration = 4, kUsers = 5;

// A window that answers the menu as the window of its name does and records what the menu asks of it,
// so that the dispatch is seen apart from what the windows do.
class RecordingWindow : public QWidget, public IChildForm
{
public:
    // Immediately closes without a question, Ask closes only when Unload_Confirmation returns 0,
    // and Never makes CloseForm refuse every time, so a test can see the menu stop when a window
    // will not go.
    enum class Close { Immediately, Ask, Never };
    // One row of kWindows: everything a recording window answers the menu is read from here.
    struct Profile
    {
        const char* name;
        const char* caption;
        const char* menuName;
        const char* menuItemName;
        Close close;
        // When true, the window holds the global ChildFormOpen flag from construction until
        // CloseForm agrees or the window is destroyed.
        bool guardsMenu;
        // Passed as the third argument of Unload_Confirmation; only the two user-management rows
        // override it with MODE_ADD.
        int closeMode = action::MODE_LIST;
    };

    // The object name is the profile's name, so Forms::find, Forms::isLoaded and openWindows all
    // see the window under it; Forms::add registers it as soon as the factory builds it.
    explicit RecordingWindow(const Profile& profile)
        : m_profile(profile)
    {
        setObjectName(QLatin1String(profile.name));
        setWindowTitle(QLatin1String(profile.caption));
        resize(600, 400);
        if (m_profile.guardsMenu)
            ChildFormOpen = true;
        Forms::add(this);
    }
    // Clears the guard even when the window is destroyed without CloseForm, so the flag cannot
    // outlive the window into the next test.
    ~RecordingWindow() override
    {
        if (m_profile.guardsMenu)
            ChildFormOpen = false;
    }

    QString MenuName() const override { return QLatin1String(m_profile.menuName); }
    QString MenuItemName() const override { return QLatin1String(m_profile.menuItemName); }
    // Returns false to keep the window. For Ask, any nonzero result of Unload_Confirmation keeps
    // it. Only on agreement is the guard flag cleared and the window unloaded through Forms, by
    // its object name.
    bool CloseForm() override
    {
        if (m_profile.close == Close::Never)
            return false;
        if (m_profile.close == Close::Ask
            && Unload_Confirmation(this, QLatin1String(m_profile.caption), m_profile.closeMode) != 0)
            return false;
        if (m_profile.guardsMenu)
            ChildFormOpen = false;
        Forms::unload(objectName());
        return true;
    }
    // Only records the call and reports 0; the window itself does nothing, so tests see exactly
    // which action codes and page selectors the menu sent.
    int ExecuteAction(int mode, long pageSelector) override
    {
        m_actions.append({ mode, pageSelector });
        return 0;
    }
    // Bringing forward is delegated to the shell's helper, so the active form seen by the tests
    // changes as it would for a program window.
    void ZOrder(int) override { shellui::bringForward(this); }

    // Every ExecuteAction call received (action code, page selector).
    const QList<QPair<int, long>>& actions() const { return m_actions; }

private:
    Profile m_profile;
    QList<QPair<int, long>> m_actions;
};

using Close = RecordingWindow::Close;
// Every name the menu may open, with the menu and item names the menu compares. frmQuizloom
// answers item "Test" rather than its caption, and frmBackupReminder never closes.
// frmQuestionBankSummary, frmBackup, frmUser and frmBackupReminder do not hold the menu guard.
const RecordingWindow::Profile kWindows[] = {
    { "frmBoard", "Board", "Courses", "Board", Close::Immediately, true },
    { "frmClass", "Class", "Courses", "Class", Close::Immediately, true },
    { "frmSubject", "Subject", "Courses", "Subject", Close::Immediately, true },
    { "frmChapter", "Chapter", "Courses", "Chapter", Close::Immediately, true },
    { "frmTopic", "Topic", "Sub Topics", "Topic", Close::Immediately, true },
    { "frmQuestionEntry", "Questions", "Courses", "Questions", Close::Ask, true },
    { "frmQuizloom", "Quizloom", "Quizloom", "Test", Close::Ask, true },
    { "frmTemplate", "Template", "Quizloom", "Template", Close::Immediately, true },
    { "frmImportWord", "Import Word Data", "Import From", "Ms Word", Close::Ask, true },
    { "frmExportData", "Export to MS Word", "Export", "Ms Word", Close::Ask, true },
    { "frmUploadStart", "Upload Data", "Export", "Upload Data", Close::Ask, true },
    { "frmQuestionBankSummary", "Question Bank Summary", "Export", "Ms Excel", Close::Ask, false },
    { "frmConfig", "Configuration", "Configuration", "Database", Close::Ask, true },
    { "frmBackup", "Backup and Restore", "Backup", "Configuration", Close::Ask, false },
    { "frmSubjectUser", "User Management", "User Management", "Users", Close::Ask, true, action::MODE_ADD },
    { "frmUser", "Change User Password", "User Management", "Users", Close::Ask, false, action::MODE_ADD },
    { "frmBackupReminder", "Backup Reminder", "Backup and Reminder", "Configuration", Close::Never, false },
};

class MenuTest : public ShellTest
{
protected:
    // Factories are registered before loadMain, so windows opened from the moment the main window
    // loads are recording ones. The dialog log is cleared last, so each test counts only its own
    // dialogs.
    void SetUp() override
    {
        ShellTest::SetUp();
        // The dispatch is tested on windows that record what the menu asks of them.
        for (const RecordingWindow::Profile& profile : kWindows)
            Forms::registerFactory(QLatin1String(profile.name), [profile] { return new RecordingWindow(profile); });
        m = loadMain();
        ASSERT_NE(m, nullptr);
        menu = m->ctlVeritcalMenu1();
        dialogs->clear();
    }

    // Signs in directly through UserRights with a row of role 1 for an administrator and 0
    // otherwise, without the sign-in dialog.
    void signIn(bool admin)
    {
        UserRights::Row row;
        row.userId = QStringLiteral("u1");
        row.userName = QStringLiteral("User One");
        row.role = admin ? 1 : 0;
        UserRights::signIn(row, QStringLiteral("4"));
    }

    // Opens a menu without the window its header opens for a signed-in user.
    void openMenu(int menuIndex)
    {
        // With the id cleared, the header click behaves as for nobody signed in, which opens the
        // menu but no window (see HeadersDoNothingWhileNobodyIsSignedIn). The id is restored at
        // once, so the item click that follows sees the user.
        const QString id = CurrentUserId;
        CurrentUserId.clear();
        menu->picMenu_over_Click(menuIndex);
        CurrentUserId = id;
    }

    // Clicks an item of a menu.
    void choose(int menuIndex, int item)
    {
        openMenu(menuIndex);
        menu->picMenuItem_Over_Click(item);
    }

    // Names of the widgets in the MDI area, sorted so comparisons do not depend on stacking order;
    // subwindows without a widget are skipped.
    QStringList openWindows() const
    {
        QStringList names;
        for (QMdiSubWindow* sub : m->mdiArea()->subWindowList())
            if (sub->widget())
                names << sub->widget()->objectName();
        names.sort();
        return names;
    }

    RecordingWindow* window(const char* name) const
    {
        // Null when the name is not loaded, or when it was built by the program's own factory
        // after RegisterForms.
        return dynamic_cast<RecordingWindow*>(Forms::find(QLatin1String(name)));
    }

    // Empty when no child window is active.
    QString active() const { return m->ActiveForm() ? m->ActiveForm()->objectName() : QString(); }

    mdiMain* m = nullptr;
    ctlVeritcalMenu* menu = nullptr;
};

// --- rights ---------------------------------------------------------------------------------------------

struct RightsCase
{
    int menu;
    int item;
    // Picks the expected box: true for a plain box of style 0, false for an alert of style 64 with
    // the caption "Quizloom".
    bool plainBox;
    const char* text;
};

// Names the parameter in gtest's failure output by menu and item index.
void PrintTo(const RightsCase& c, std::ostream* os)
{
    *os << "menu " << c.menu << " item " << c.item;
}

class NormalUserRefused : public MenuTest, public ::testing::WithParamInterface<RightsCase>
{
};

TEST_P(NormalUserRefused, WithTheRoleMessageAndNoWindow)
{
    const RightsCase c = GetParam();
    signIn(false);
    choose(c.menu, c.item);
    EXPECT_TRUE(openWindows().isEmpty());
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QLatin1String(c.text));
    if (c.plainBox) {
        EXPECT_EQ(dialogs->last().kind, dialogs::Kind::Plain);
        EXPECT_EQ(dialogs->last().style, 0);
    } else {
        EXPECT_EQ(dialogs->last().kind, dialogs::Kind::Alert);
        EXPECT_EQ(dialogs->last().style, 64);
        EXPECT_EQ(dialogs->last().caption, QStringLiteral("Quizloom"));
    }
}

// Board, Class and Subject of Courses refuse with a plain box; both Configuration items refuse
// with an alert carrying the same text.
INSTANTIATE_TEST_SUITE_P(AdministratorItems, NormalUserRefused,
    ::testing::Values(
        RightsCase { kCourses, 0, true, "Please login as a user with administrative role in order to manage boards." },
        RightsCase { kCourses, 1, true, "Please login as a user with administrative role in order to manage classes." },
        RightsCase {
            kCourses, 2, true, "Please login as a user with administrative role in order to manage subjects." },
        RightsCase { kConfiguration, 0, false,
            "Please login as a user with administrative role in order to manage configuration." },
        RightsCase { kConfiguration, 1, false,
            "Please login as a user with administrative role in order to manage configuration." }));

// A normal user's click on the Configuration header opens nothing and shows no message, unlike its
// items. After an administrator signs in, the same header opens frmConfig directly.
TEST_F(MenuTest, ConfigurationHeaderDoesNothingForANormalUser)
{
    signIn(false);
    menu->picMenu_over_Click(kConfiguration);
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_EQ(dialogs->count(), 0);
    signIn(true);
    menu->picMenu_over_Click(kConfiguration);
    EXPECT_EQ(active(), QStringLiteral("frmConfig"));
}

// --- nobody signed in ------------------------------------------------------------------------------------

TEST_F(MenuTest, HeadersDoNothingWhileNobodyIsSignedIn)
{
    // Headers run from 0 to MenuMax() - 1; index MenuMax() is Exit, checked separately below.
    for (int i = 0; i < menu->MenuMax(); ++i)
        menu->picMenu_over_Click(i);
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_EQ(dialogs->count(), 0);
    menu->picMenu_over_Click(menu->MenuMax()); // Exit asks, even now
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Are you sure you want to exit Quizloom?"));
}

// Courses item 3 is the chapter window; the same item is clicked three times with different
// scripted answers.
TEST_F(MenuTest, AnItemAsksToSignInFirst)
{
    setAdminPassword(QStringLiteral("secret1"));

    // The message closed another way than by OK: nothing more.
    dialogs->answer(7);
    choose(kCourses, 3);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please login."));
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Quizloom"));
    EXPECT_EQ(dialogs->last().style, 0);
    EXPECT_EQ(signInRuns, 0);

    // OK, then the sign-in is cancelled.
    answerSignIn(QString(), QString());
    menu->picMenuItem_Over_Click(3);
    EXPECT_EQ(signInRuns, 1);
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_TRUE(CurrentUserId.isEmpty());

    // OK, then a sign-in: the chosen window opens at once.
    answerSignIn(QStringLiteral("admin"), QStringLiteral("secret1"));
    menu->picMenuItem_Over_Click(3);
    EXPECT_EQ(signInRuns, 2);
    EXPECT_EQ(CurrentUserId, QStringLiteral("admin"));
    EXPECT_EQ(active(), QStringLiteral("frmChapter"));
}

// The main window's timed sign-in may come due while the menu's sign-in runs (a slow machine):
// it must neither ask again nor sign out the user who has just signed in.
TEST_F(MenuTest, TheTimedSignInDoesNotUndoTheMenusSignIn)
{
    // Timer1 is running before the menu's sign-in and stopped after it. Calling Timer1_Timer
    // directly then plays a late tick, which must leave the sign-in count, the user and the window
    // alone.
    setAdminPassword(QStringLiteral("secret1"));
    ASSERT_TRUE(m->Timer1()->isActive());
    answerSignIn(QStringLiteral("admin"), QStringLiteral("secret1"));
    choose(kCourses, 3);
    ASSERT_EQ(signInRuns, 1);
    EXPECT_FALSE(m->Timer1()->isActive());

    m->Timer1_Timer(); // a tick already queued when the sign-in ended
    EXPECT_EQ(signInRuns, 1);
    EXPECT_EQ(CurrentUserId, QStringLiteral("admin"));
    EXPECT_EQ(active(), QStringLiteral("frmChapter"));
}

// --- busy ---------------------------------------------------------------------------------------------------

TEST_F(MenuTest, NothingHappensWhileBusy)
{
    // Every header including Exit, and items 0 to 5, are hit through both their over and plain
    // click handlers, and the main window's item handler is called directly. None of them may open
    // a window or a dialog while IsBusy is set.
    signIn(true);
    IsBusy = true;
    for (int i = 0; i <= menu->MenuMax(); ++i) {
        menu->picMenu_over_Click(i);
        menu->picMenu_Click(i);
    }
    for (int e = 0; e <= 5; ++e) {
        menu->picMenuItem_Over_Click(e);
        menu->picMenuItem_Click(e);
    }
    m->ctlVeritcalMenu1_MenuItemClick(kCourses, QStringLiteral("Courses"), 0, QStringLiteral("Board"));
    // The shared flag is reset before the checks so it does not leak into later tests.
    IsBusy = false;
    EXPECT_TRUE(openWindows().isEmpty());
    EXPECT_EQ(dialogs->count(), 0);
}

// --- the active child window ---------------------------------------------------------------------------------

TEST_F(MenuTest, ARefusedCloseKeepsTheActiveWindowAndItsHighlight)
{
    // Courses item 5 is question entry, whose profile asks before closing; answer 7 declines. The
    // menu must then keep item 5 selected and shown highlighted, and leave the board item
    // unhighlighted.
    signIn(true);
    choose(kCourses, 5);
    ASSERT_EQ(active(), QStringLiteral("frmQuestionEntry"));
    dialogs->clear();
    dialogs->answer(7); // keep the question window
    menu->picMenuItem_Over_Click(0);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Are you sure you want to close the Questions form?"));
    EXPECT_EQ(active(), QStringLiteral("frmQuestionEntry"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmBoard")));
    EXPECT_EQ(menu->selectedItemIndex(), 5);
    EXPECT_FALSE(menu->itemPicture(5, true)->isHidden());
    EXPECT_TRUE(menu->itemPicture(0, true)->isHidden());
}

TEST_F(MenuTest, TheActiveWindowsOwnItemDoesNothing)
{
    signIn(true);
    // The board is active when its own item is chosen again. The same object stays loaded and no
    // action reaches it.
    choose(kCourses, 0);
    RecordingWindow* board = window("frmBoard");
    ASSERT_NE(board, nullptr);
    menu->picMenuItem_Over_Click(0);
    EXPECT_EQ(window("frmBoard"), board);
    EXPECT_TRUE(board->actions().isEmpty());
}

TEST_F(MenuTest, AnOpenWindowComesForwardAndListsAgain)
{
    signIn(true);
    openMenu(kCourses);
    // ShowChildForm opens both windows without the menu's items, so the board ends up behind the
    // chapter window.
    m->ShowChildForm(QStringLiteral("frmBoard"));
    m->ShowChildForm(QStringLiteral("frmChapter"));
    RecordingWindow* board = window("frmBoard");
    ASSERT_EQ(active(), QStringLiteral("frmChapter"));
    // The board window behind is chosen: the chapter window closes (nothing unsaved), the board
    // window comes forward and lists its records again.
    menu->picMenuItem_Over_Click(0);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmChapter")));
    EXPECT_EQ(active(), QStringLiteral("frmBoard"));
    EXPECT_EQ(window("frmBoard"), board);
    ASSERT_EQ(board->actions().size(), 1);
    // The action code is compared as the menu sends it, together with the page selector -1.
    EXPECT_EQ(board->actions().first(), qMakePair(5, -1L));
    EXPECT_EQ(dialogs->count(), 0);
}

// Item 2 of Export is "Ms Excel", the summary window. Answer 6 lets the active upload window
// close. The summary comes forward but, unlike the board, receives no action.
TEST_F(MenuTest, OnlyCatalogueAndQuestionWindowsListAgain)
{
    signIn(true);
    openMenu(kExport);
    m->ShowChildForm(QStringLiteral("frmQuestionBankSummary"));
    m->ShowChildForm(QStringLiteral("frmUploadStart"));
    RecordingWindow* summary = window("frmQuestionBankSummary");
    ASSERT_NE(summary, nullptr);
    ASSERT_EQ(active(), QStringLiteral("frmUploadStart"));
    dialogs->answer(6); // close the upload window
    menu->picMenuItem_Over_Click(2);
    EXPECT_EQ(active(), QStringLiteral("frmQuestionBankSummary"));
    EXPECT_TRUE(summary->actions().isEmpty());
}

TEST_F(MenuTest, MsWordOfExportOpensTheQuestionExportWindow)
{
    // RegisterForms replaces the recording factories, so the qobject_cast can only succeed on the
    // program's own export window; a normal user may open it.
    RegisterForms(); // the program's windows in place of the recording ones
    signIn(false);
    choose(kExport, 0);
    EXPECT_NE(qobject_cast<frmExportData*>(Forms::find(QStringLiteral("frmExportData"))), nullptr);
}

// For a normal user the Courses header opens question entry and selects its item 5, leaving no
// other window open.
TEST_F(MenuTest, CoursesHeaderOpensQuestionEntry)
{
    signIn(false);
    menu->picMenu_over_Click(kCourses);
    EXPECT_EQ(active(), QStringLiteral("frmQuestionEntry"));
    EXPECT_EQ(menu->selectedItemIndex(), 5);
    EXPECT_EQ(openWindows(), QStringList { QStringLiteral("frmQuestionEntry") });
}

// Import's window holds the menu guard. Declining its close keeps Import as the open menu;
// agreeing unloads it and opens Export with item 0 selected.
TEST_F(MenuTest, AGuardingWindowClosesBeforeAnotherMenuOpens)
{
    signIn(false);
    menu->picMenu_over_Click(kImport);
    ASSERT_EQ(active(), QStringLiteral("frmImportWord"));
    ASSERT_TRUE(ChildFormOpen);

    // Kept: the Export menu does not open.
    dialogs->answer(7);
    menu->picMenu_over_Click(kExport);
    EXPECT_EQ(active(), QStringLiteral("frmImportWord"));
    EXPECT_EQ(menu->openMenuIndex(), kImport);

    // Agreed: the Export menu opens with the export window and "Ms Word" highlighted.
    dialogs->answer(6);
    menu->picMenu_over_Click(kExport);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmImportWord")));
    EXPECT_EQ(active(), QStringLiteral("frmExportData"));
    EXPECT_EQ(menu->openMenuIndex(), kExport);
    EXPECT_EQ(menu->currentMenuCaption(), QStringLiteral("Export"));
    EXPECT_EQ(menu->selectedItemIndex(), 0);
    EXPECT_EQ(openWindows(), QStringList { QStringLiteral("frmExportData") });
}

// Choosing the test builder's item while it is active asks once (answered 6), and the window is
// loaded and active again afterwards.
TEST_F(MenuTest, TheTestBuildersOwnItemClosesAndOpensItAgain)
{
    signIn(false);
    choose(kQuizloom, 0);
    ASSERT_NE(Forms::find(QStringLiteral("frmQuizloom")), nullptr);
    dialogs->clear();
    dialogs->answer(6);
    menu->picMenuItem_Over_Click(0); // its item name "Test" is not the caption "Quizloom"
    EXPECT_EQ(dialogs->count(), 1);
    EXPECT_EQ(active(), QStringLiteral("frmQuizloom"));
}

// ApprovalFormOpen is set by hand; even the active window's own item then asks, and the declined
// answer keeps question entry.
TEST_F(MenuTest, TheApprovalWindowIsAskedToCloseEvenForItsOwnItem)
{
    signIn(false);
    choose(kCourses, 5);
    ApprovalFormOpen = true; // question approval is open over question entry
    dialogs->clear();
    dialogs->answer(7);
    menu->picMenuItem_Over_Click(5);
    EXPECT_EQ(dialogs->count(), 1);
    EXPECT_EQ(active(), QStringLiteral("frmQuestionEntry"));
}

// frmBackupReminder's CloseForm always refuses, so both an item click and Exit stop without any
// question and open nothing else.
TEST_F(MenuTest, AWindowThatNeverClosesBlocksTheMenu)
{
    signIn(true);
    m->ShowChildForm(QStringLiteral("frmBackupReminder"));
    ASSERT_EQ(active(), QStringLiteral("frmBackupReminder"));
    choose(kCourses, 0);
    menu->picMenu_over_Click(menu->MenuMax());
    EXPECT_EQ(openWindows(), QStringList { QStringLiteral("frmBackupReminder") });
    EXPECT_EQ(dialogs->count(), 0);
}

// The three scripted answers are taken in order by the first three questions. The fourth question,
// about question entry, finds none left, and question entry stays active.
TEST_F(MenuTest, ExitWithAWindowOpenAsksTheWindowFirstAndThenTwice)
{
    signIn(false);
    choose(kQuizloom, 0);
    dialogs->clear();
    dialogs->answer(6); // the test builder may close
    dialogs->answer(7); // no exit (nested run)
    dialogs->answer(7); // no exit (outer run)
    menu->picMenu_over_Click(menu->MenuMax());
    // After the first "no" the menu returns to Courses and question entry opens; the outer run
    // then asks again, and its return to Courses asks question entry to close (kept).
    const QStringList texts = dialogs->texts();
    ASSERT_EQ(texts.size(), 4) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("Are you sure you want to close the Quizloom form?"));
    EXPECT_EQ(texts[1], QStringLiteral("Are you sure you want to exit Quizloom?"));
    EXPECT_EQ(texts[2], QStringLiteral("Are you sure you want to exit Quizloom?"));
    EXPECT_EQ(texts[3], QStringLiteral("Are you sure you want to close the Questions form?"));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmQuizloom")));
    EXPECT_EQ(active(), QStringLiteral("frmQuestionEntry"));
}

} // namespace
