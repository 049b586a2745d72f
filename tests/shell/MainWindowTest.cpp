/*
 * These tests drive the main window and the splash through the ShellTest fixture's loadMain and
 * its scripted dialogs, whose recorded messages most checks read. They cover the screen-size check
 * at start, the header labels, the title pictures and the open menu after load, and signing in
 * from the timer or the login label. They also cover signing out, the exit question and its
 * refusal, the fixed window size, the rollover pictures, the help manual through a replaceable
 * document opener, and the splash handing over once. Helpers find labels by object name and turn a
 * missing label into readable text.
 */
#include "ShellFixture.h"

#include "controls/ctlVeritcalMenu.h"
#include "core/Connections.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/UserRights.h"
#include "forms/CatalogueRecord.h"
#include "platform/ClickableImage.h"
#include "platform/Database.h"
#include "platform/DisplayInfo.h"
#include "shell/ShellServices.h"
#include "shell/frmSplash.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QTimer>

#include <ostream>

using namespace modMainModule;

namespace {

QString labelText(QWidget* w, const char* name)
{
    auto* l = w->findChild<QLabel*>(QLatin1String(name));
    // A missing label gives "<missing name>", so the comparison fails with a readable value
    // instead of crashing on null.
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

bool labelVisible(QWidget* w, const char* name)
{
    auto* l = w->findChild<QLabel*>(QLatin1String(name));
    // False both for a missing label and a hidden one. isHidden reads the label's own flag, not
    // whether its parents are shown.
    return l && !l->isHidden();
}

// Signs in through UserRights without the sign-in dialog. Role 0 shows as "Normal", as
// SignOutUnloadsTheChildWindowsWithoutAsking checks.
void signInDirectly(int role, const QString& name = QStringLiteral("Anita Rao"))
{
    UserRights::Row row;
    row.userId = QStringLiteral("anita");
    row.userName = name;
    row.role = role;
    UserRights::signIn(row, QStringLiteral("1"));
}

// --- the screen check ----------------------------------------------------------------------------

struct ScreenCase
{
    int width;
    int height;
    // Whether the program should keep running at this size.
    bool runs;
};

// Names each parameter as WIDTHxHEIGHT, for example 1023x767.
void PrintTo(const ScreenCase& c, std::ostream* os)
{
    *os << c.width << "x" << c.height;
}

class ScreenCheck : public ShellTest, public ::testing::WithParamInterface<ScreenCase>
{
};

// 1000x700 and 1023x767 are short of 1024x768 in both directions and end. 1280x700 is wide enough
// and 1000x800 is tall enough, so both run, and 1024x768 runs at the limit.
TEST_P(ScreenCheck, EndsOnlyWhenSmallInBothDirections)
{
    const ScreenCase c = GetParam();
    platform::DisplayInfo::setScreenSize(QSize(c.width, c.height));
    mdiMain* m = loadMain();
    if (c.runs) {
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(Forms::isLoaded(QStringLiteral("mdiMain")));
        EXPECT_FALSE(shell::programEndRequested());
        EXPECT_TRUE(m->isVisible());
        EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    } else {
        // When the program ends, loadMain returns null, the end request is set, and a single
        // message carries the measured size in its text.
        EXPECT_EQ(m, nullptr);
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("mdiMain")));
        EXPECT_TRUE(shell::programEndRequested());
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_EQ(dialogs->last().caption, QStringLiteral("Resolution Testing"));
        EXPECT_EQ(dialogs->last().style, 16);
        EXPECT_EQ(dialogs->last().text,
            QStringLiteral("Current Resolution is %1 X %2\r\nPlease change the Screen "
                           "Resolution to 1024 X 768.")
                .arg(c.width)
                .arg(c.height));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenCheck,
    ::testing::Values(ScreenCase { 1000, 700, false }, ScreenCase { 1023, 767, false }, ScreenCase { 1280, 700, true },
        ScreenCase { 1000, 800, true }, ScreenCase { 1024, 768, true }));

// --- the load ----------------------------------------------------------------------------------------

TEST_F(ShellTest, LoadShowsTheHeaderTheTitleButtonsAndTheCoursesMenu)
{
    // Set to 25 first, so the check below shows that the load itself sets 10.
    GridPageSize = 25;
    mdiMain* m = loadMain();
    ASSERT_NE(m, nullptr);
    // The window is fixed at 1024x739 and sits at the top of the screen.
    EXPECT_EQ(m->size(), QSize(1024, 739));
    EXPECT_EQ(m->y(), 0);
    EXPECT_EQ(labelText(m, "Label1"), QStringLiteral("Quizloom 5.2"));
    EXPECT_EQ(labelText(m, "lblNetworkType"), QStringLiteral("Type:Server"));
    EXPECT_EQ(labelText(m, "Label2"), QStringLiteral("Connected To :"));
    EXPECT_EQ(labelText(m, "lblUserName"), QStringLiteral("No User logged in "));
    EXPECT_EQ(labelText(m, "lblLoginLogout"), QStringLiteral("LOGIN"));
    EXPECT_FALSE(labelVisible(m, "lblUserRole"));
    EXPECT_EQ(GridPageSize, 10);

    // Each title picture is paired with its global path. Each must load a pixmap and have a
    // tooltip.
    const std::pair<const char*, QString> pictures[]
        = { { "imgClose_0", CloseImagePath }, { "imgClose_1", CloseOverImagePath },
              { "imgMinimize_0", MinimizeImagePath }, { "imgMinimize_1", MinimizeOverImagePath },
              { "imgMaximize_0", MaximizeImagePath }, { "imgMaximize_1", MaximizeOverImagePath } };
    for (const auto& [name, path] : pictures) {
        auto* img = m->findChild<platform::ClickableImage*>(QLatin1String(name));
        ASSERT_NE(img, nullptr) << name;
        EXPECT_EQ(img->picturePath(), path) << name;
        EXPECT_FALSE(img->pixmap().isNull()) << name;
        EXPECT_EQ(img->toolTip().isEmpty(), false) << name;
    }

    ctlVeritcalMenu* menu = m->ctlVeritcalMenu1();
    // After load, the Courses menu (index 0) is open and its last item element is 5.
    EXPECT_EQ(menu->openMenuIndex(), 0);
    EXPECT_EQ(menu->currentMenuCaption(), QStringLiteral("Courses"));
    EXPECT_EQ(menu->lastItemElement(), 5);
    // Nobody is signed in: opening the Courses menu opens no window.
    EXPECT_TRUE(m->mdiArea()->subWindowList().isEmpty());
    // Timer1 runs at 700 ms. Its handler opens the sign-in, as the next test shows.
    EXPECT_TRUE(m->Timer1()->isActive());
    EXPECT_EQ(m->Timer1()->interval(), 700);
}

TEST_F(ShellTest, SignInOpensOnceFromTheTimerAndAgainFromLogin)
{
    mdiMain* m = loadMain();
    ASSERT_NE(m, nullptr);
    // An empty user and password make the scripted sign-in cancel.
    answerSignIn(QString(), QString()); // the user cancels
    // Called directly, the handler runs the sign-in once and stops the timer, so a cancelled
    // sign-in is not offered again by the timer.
    m->Timer1_Timer();
    EXPECT_EQ(signInRuns, 1);
    EXPECT_FALSE(m->Timer1()->isActive());
    EXPECT_EQ(labelText(m, "lblLoginLogout"), QStringLiteral("LOGIN"));
    EXPECT_TRUE(CurrentUserId.isEmpty());

    // Sets the admin password so the scripted sign-in below succeeds.
    setAdminPassword(QStringLiteral("secret1"));
    answerSignIn(QStringLiteral("admin"), QStringLiteral("secret1"));
    m->lblLoginLogout_Click();
    EXPECT_EQ(signInRuns, 2);
    EXPECT_EQ(labelText(m, "lblLoginLogout"), QStringLiteral("LOGOUT"));
    EXPECT_EQ(labelText(m, "lblUserName"), QStringLiteral("Logged In User Name:  Administrator"));
    EXPECT_EQ(labelText(m, "lblUserRole"), QStringLiteral("User Role: Admin"));
    EXPECT_TRUE(labelVisible(m, "lblUserRole"));
    EXPECT_EQ(labelText(m, "Label2"), QStringLiteral("Connected to:Local DataBase"));
    // After a sign-in, the busy flag is cleared and the window is enabled again.
    EXPECT_FALSE(IsBusy);
    EXPECT_TRUE(m->isEnabled());
}

TEST_F(ShellTest, SignOutUnloadsTheChildWindowsWithoutAsking)
{
    mdiMain* m = loadMain();
    signInDirectly(0);
    // signInDirectly bypasses the window, so the labels are refreshed here.
    m->ShowSignedInUser();
    EXPECT_EQ(labelText(m, "lblUserRole"), QStringLiteral("User Role: Normal"));
    m->ShowChildForm(QStringLiteral("frmQuestionEntry"));
    m->ShowChildForm(QStringLiteral("frmQuizloom"));
    // Clearing the dialogs makes the count below cover only the sign-out.
    dialogs->clear();

    m->lblLoginLogout_Click();
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmQuestionEntry")));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmQuizloom")));
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_TRUE(CurrentUserId.isEmpty());
    EXPECT_FALSE(ChildFormOpen);
    EXPECT_EQ(labelText(m, "lblLoginLogout"), QStringLiteral("LOGIN"));
    // This differs from the text after load, "No User logged in ", so each path sets its own text.
    EXPECT_EQ(labelText(m, "lblUserName"), QStringLiteral("No User Logged In"));
    EXPECT_EQ(labelText(m, "lblUserRole"), QStringLiteral("User Role: No Role"));
    EXPECT_FALSE(labelVisible(m, "lblUserRole"));
    EXPECT_EQ(labelText(m, "Label2"), QStringLiteral("Connected to:"));
}

// --- exit ------------------------------------------------------------------------------------------------

TEST_F(ShellTest, ExitAsksWithTheMainWindowsCaptionAndEndsOnYes)
{
    // The chapter window on its list face closes without a question: the exit question is the main
    // window's alone.
    DBConnection = std::make_unique<db::Connection>();
    // The connection to the program folder's database is replaced before the load.
    DBConnection->open(folder->databasePath(), TestProgramFolder::key().toUtf8());
    mdiMain* m = loadMain();
    signInDirectly(1);
    m->ShowChildForm(QStringLiteral("frmChapter"));
    ASSERT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    dialogs->answer(6);
    m->imgClose_Click();
    // Only the exit question is shown; the chapter window asked nothing.
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Quizloom : Tessary"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Are you sure you want to exit Quizloom?"));
    EXPECT_EQ(dialogs->last().style, 36);
    EXPECT_TRUE(shell::programEndRequested());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmChapter")));
}

struct DeclineCase
{
    bool signedIn;
    // Whether frmQuestionEntry is expected to be loaded after declining. In the instantiation it
    // is true only together with a signed-in user.
    bool questionsOpen;
};

// Prints only the sign-in part, since questionsOpen follows it in both instantiated cases.
void PrintTo(const DeclineCase& c, std::ostream* os)
{
    *os << (c.signedIn ? "signed in" : "nobody signed in");
}

class ExitDeclined : public ShellTest, public ::testing::WithParamInterface<DeclineCase>
{
};

TEST_P(ExitDeclined, ReturnsToTheCoursesMenu)
{
    mdiMain* m = loadMain();
    ctlVeritcalMenu* menu = m->ctlVeritcalMenu1();
    // Menu 3 is opened first, so the test shows that declining goes back to index 0 rather than to
    // the menu that was open before.
    menu->picMenu_over_Click(3); // the Export menu is open when Exit is chosen
    if (GetParam().signedIn)
        signInDirectly(1);
    // 7 answers No to the exit question.
    dialogs->answer(7);
    menu->picMenu_over_Click(menu->MenuMax());
    EXPECT_FALSE(shell::programEndRequested());
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("mdiMain")));
    EXPECT_EQ(menu->openMenuIndex(), 0);
    EXPECT_EQ(menu->currentMenuCaption(), QStringLiteral("Courses"));
    EXPECT_EQ(Forms::isLoaded(QStringLiteral("frmQuestionEntry")), GetParam().questionsOpen);
    // No item stays highlighted.
    for (int e = 0; e <= menu->lastItemElement(); ++e)
        EXPECT_TRUE(menu->itemPicture(e, true)->isHidden()) << e;
}

INSTANTIATE_TEST_SUITE_P(
    Users, ExitDeclined, ::testing::Values(DeclineCase { true, true }, DeclineCase { false, false }));

TEST_F(ShellTest, ClosingByTheSystemKeepsTheWindowUnlessConfirmed)
{
    mdiMain* m = loadMain();
    dialogs->answer(7);
    // On No, close() returns false because the window refused the close. A second close with Yes
    // ends the program.
    EXPECT_FALSE(m->close());
    EXPECT_FALSE(shell::programEndRequested());
    EXPECT_EQ(dialogs->count(), 1);
    dialogs->answer(6);
    m->close();
    EXPECT_TRUE(shell::programEndRequested());
}

// --- window size ------------------------------------------------------------------------------------------

TEST_F(ShellTest, MaximisingKeepsTheFixedSizeAtTheTop)
{
    mdiMain* m = loadMain();
    m->imgMaximize_Click();
    // Lets any queued state or size change run before the checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(m->isMaximized());
    EXPECT_EQ(m->size(), QSize(1024, 739));
    EXPECT_EQ(m->y(), 0);
}

TEST_F(ShellTest, TitleButtonHoverShowsOnlyTheirRollOverPictures)
{
    mdiMain* m = loadMain();
    auto img = [m](const char* name) { return m->findChild<platform::ClickableImage*>(QLatin1String(name)); };
    // Given a base name, MakeRolloverEffect shows that button's _1 picture and hides its _0
    // picture, leaving the other buttons as they are. An empty name shows every _0 picture again.
    m->MakeRolloverEffect(QStringLiteral("imgClose"));
    EXPECT_TRUE(img("imgClose_0")->isHidden());
    EXPECT_FALSE(img("imgClose_1")->isHidden());
    EXPECT_FALSE(img("imgMinimize_0")->isHidden());
    m->MakeRolloverEffect(QString());
    EXPECT_FALSE(img("imgClose_0")->isHidden());
    EXPECT_TRUE(img("imgClose_1")->isHidden());
}

// --- the user manual -------------------------------------------------------------------------------------------

TEST_F(ShellTest, HelpReportsAMissingManual)
{
    mdiMain* m = loadMain();
    int opened = 0;
    // The opener is replaced by a counter. The comma expression counts the call and returns true.
    shell::setDocumentOpener([&](const QString&) { return ++opened, true; });
    // No file exists at ManualPath, so the opener is never called and one message names the path.
    m->imgHelp_Click();
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Missing Doc"));
    EXPECT_EQ(dialogs->last().style, 64);
    EXPECT_TRUE(dialogs->last().text.startsWith(QStringLiteral("Directors file '") + ManualPath
        + QStringLiteral("' is missing.Please find the above file, or contact ")));
}

TEST_F(ShellTest, HelpOpensTheManualWithTheDesktopsProgram)
{
    mdiMain* m = loadMain();
    QFile manual(ManualPath);
    // An empty file at ManualPath makes the manual count as present.
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    QStringList opened;
    bool canOpen = true;
    // Records each path and returns canOpen. False makes the help show the "Missing MS Word
    // Application" message.
    shell::setDocumentOpener([&](const QString& path) {
        opened << path;
        return canOpen;
    });
    m->imgHelp_Click();
    EXPECT_EQ(opened, QStringList { ManualPath });
    EXPECT_EQ(dialogs->count(), 0);

    canOpen = false;
    m->imgHelp_Click();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Missing MS Word Application"));
}

// --- the splash window ---------------------------------------------------------------------------------------

TEST_F(ShellTest, SplashHandsOverToTheMainWindowOnce)
{
    // Two passes: one hands over by the timer, the other by a key press.
    for (bool byKey : { false, true }) {
        auto* splash = new frmSplash;
        Forms::add(splash);
        EXPECT_EQ(splash->Timer1()->interval(), 200);
        if (byKey) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QCoreApplication::sendEvent(splash, &key);
        } else {
            splash->Timer1_Timer();
        }
        mdiMain* first = mdiMain::instance();
        ASSERT_NE(first, nullptr);
        // A timer tick after the handover must not create a second main window.
        splash->Timer1_Timer(); // the timer after the key: nothing more
        EXPECT_EQ(mdiMain::instance(), first);
        int mains = 0;
        // Counting top-level widgets named mdiMain confirms a single main window exists.
        for (QWidget* w : QApplication::topLevelWidgets())
            mains += w->objectName() == QLatin1String("mdiMain") ? 1 : 0;
        EXPECT_EQ(mains, 1);
        // Posted deletions are delivered before checking that the splash is no longer loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmSplash")));
        // The main window is deleted so the next pass starts without one.
        delete first;
    }
}

} // namespace
