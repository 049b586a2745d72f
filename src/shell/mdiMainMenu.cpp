// The main window's vertical menu: its build and the dispatch of its clicks.

#include "controls/ctlVeritcalMenu.h"
#include "core/Alert.h"
#include "core/ChildForm.h"
#include "core/Globals.h"
#include "core/SessionEnd.h"
#include "core/SystemInfo.h"
#include "core/UserRights.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "shell/ShellUi.h"
#include "shell/mdiMain.h"

#include <QScopedValueRollback>
#include <QTimer>
#include <optional>

using namespace modMainModule;

namespace {

// One menu of the sidebar: its index is its place on screen (kMenus adds them in another order),
// and the three images are its normal, mouse-over and clicked pictures. Exit has no clicked
// picture.
struct MenuRow
{
    int index;
    const char* caption;
    const char* normal;
    const char* over;
    const char* onClick;
};

// One item of a menu. The menu field holds the menu's index, not its row in kMenus. For example,
// the Import From item uses 2, although that menu is the third row added.
struct ItemRow
{
    int menu;
    int item;
    const char* caption;
    const char* normal;
    const char* over;
    const char* onClick;
};

// Added in this order; shown by index.
const MenuRow kMenus[] = {
    { 0, "Courses", "courses.jpg", "courses_over.jpg", "courses_onclick.jpg" },
    { 3, "Export", "export.jpg", "export_over.jpg", "export_onclick.jpg" },
    { 2, "Import From", "import.jpg", "import_over.jpg", "import_onclick.jpg" },
    { 1, "Quizloom", "Generate-Question.jpg", "Generate-Question-over.jpg", "Generate-Question-onclick.jpg" },
    { 4, "Configuration", "configuration.jpg", "configuration_over.jpg", "configuration_onclick.jpg" },
    { 5, "User Management", "usermanagement.jpg", "usermanagement_over.jpg", "usermanagement_onclick.jpg" },
    { 6, "Exit", "Exit.gif", "Exit_over.gif", "" },
};

// Two Quizloom items share the caption "Quizloom". They differ only by item index and images, so
// lookups by caption alone cannot tell them apart.
const ItemRow kItems[] = {
    { 0, 0, "Board", "board.jpg", "board_over.jpg", "board_onclick.jpg" },
    { 0, 1, "Class", "classes.jpg", "classes_over.jpg", "classes_onclick.jpg" },
    { 0, 2, "Subject", "subjects.jpg", "subjects_over.jpg", "subjects_onclick.jpg" },
    { 0, 3, "Chapter", "chapters.jpg", "chapters_over.jpg", "chapters_onclick.jpg" },
    { 0, 4, "Topic", "Topic.jpg", "Topic_over.jpg", "Topic_onclick.jpg" },
    { 0, 5, "Questions", "questions.jpg", "questions_over.jpg", "questions_onclick.jpg" },
    { 3, 0, "Ms Word", "toword.jpg", "toword_over.jpg", "toword_onclick.jpg" },
    { 3, 1, "Upload Data", "uploadData.jpg", "uploadData_over.jpg", "uploadData_onclick.jpg" },
    { 3, 2, "Ms Excel", "Question_Bank_Summary.jpg", "Question_Bank_Summary_Over.jpg",
        "Question_Bank_Summary_Click.jpg" },
    { 2, 0, "Ms Word", "fromword.jpg", "fromword_over.jpg", "fromword_onclick.jpg" },
    { 1, 0, "Quizloom", "Q.jpg", "Q-over.jpg", "Q-onclick.jpg" },
    { 1, 1, "Quizloom", "Generate-Templete.JPG", "Generate-Templete-over.JPG", "Generate-Templete-onclick.JPG" },
    { 4, 0, "Database", "database.jpg", "database_over.jpg", "database_onclick.jpg" },
    { 4, 1, "Backup and Restore", "Backup&Restore.jpg", "Backup&Restore_over.jpg", "Backup&Restore_Onclick.jpg" },
    { 5, 0, "Users", "users.jpg", "users_over.jpg", "users_onclick.jpg" },
};

// The window each item opens, and for whom. An item for administrators only tells anyone else which
// role it needs (refusal: what they may not manage); "Users" opens another window for them instead.
struct ItemWindow
{
    // The menu's caption, compared with the MenuName string the menu's events pass.
    const char* menu;
    int item;
    const char* window;
    mdiMain::MenuWindow::For who;
    const char* refusal;
};
using Who = mdiMain::MenuWindow::For;
// Rows are matched by menu caption and item index, and the first row that opensFor accepts wins.
// User Management item 0 has two rows. For an administrator the frmSubjectUser row opens. For
// anyone else that row fails and has no refusal, so the next row, frmUser, opens.
const ItemWindow kItemWindows[] = {
    { "Courses", 0, "frmBoard", Who::Administrator, "boards" },
    { "Courses", 1, "frmClass", Who::Administrator, "classes" },
    { "Courses", 2, "frmSubject", Who::Administrator, "subjects" },
    { "Courses", 3, "frmChapter", Who::Everyone, nullptr },
    { "Courses", 4, "frmTopic", Who::Everyone, nullptr },
    { "Courses", 5, "frmQuestionEntry", Who::Everyone, nullptr },
    { "Quizloom", 0, "frmQuizloom", Who::Everyone, nullptr },
    { "Quizloom", 1, "frmTemplate", Who::Everyone, nullptr },
    { "Import From", 0, "frmImportWord", Who::Everyone, nullptr },
    { "Export", 0, "frmExportData", Who::Everyone, nullptr },
    { "Export", 1, "frmUploadStart", Who::Everyone, nullptr },
    { "Export", 2, "frmQuestionBankSummary", Who::Everyone, nullptr },
    { "Configuration", 0, "frmConfig", Who::Administrator, "configuration" },
    { "Configuration", 1, "frmBackup", Who::Administrator, "configuration" },
    { "User Management", 0, "frmSubjectUser", Who::Administrator, nullptr },
    { "User Management", 0, "frmUser", Who::OtherUsers, nullptr },
};

bool isCourses(const char* menu)
{
    return qstrcmp(menu, "Courses") == 0;
}

// Everyone opens for all users. For Administrator, true == admin holds only for an administrator.
// For OtherUsers, the comparison gives false, so false == admin holds only for a user who is not
// an administrator.
bool opensFor(const ItemWindow& w, bool admin)
{
    return w.who == Who::Everyone || (w.who == Who::Administrator) == admin;
}

// Null when there is no window or the window does not implement IChildForm; a dynamic_cast of a
// null pointer gives null. Callers then skip the window's questions.
IChildForm* childOf(QWidget* w)
{
    return dynamic_cast<IChildForm*>(w);
}

} // namespace

// The image path and background are set before any menu is added. A menu max of 6 equals Exit's
// index, which the click handler compares with MenuMax() to recognise Exit.
void mdiMain::BuildMenu()
{
    m_menu->setAppImagePath(SkinImagePath);
    m_menu->setBackgroundImage(QStringLiteral("left_menu.jpg"));
    m_menu->setMenuMax(6);
    m_menu->setMenuItemMax(20);
    for (const MenuRow& m : kMenus)
        m_menu->AddMenu(m.index, QLatin1String(m.caption), QLatin1String(m.normal), QLatin1String(m.over),
            QLatin1String(m.onClick));
    for (const ItemRow& i : kItems)
        m_menu->AddMenuItem(i.item, i.menu, QLatin1String(i.caption), QLatin1String(i.normal), QLatin1String(i.over),
            QLatin1String(i.onClick));
}

// The wait cursor starts at once but sits in an optional so the catch can drop it before the error
// report. A click on the active window's own menu does nothing. Otherwise that window must agree
// to close, and Exit then logs off. Other menus open their default window only while someone is
// signed in and the program is not busy.
void mdiMain::ctlVeritcalMenu1_MenuClick(int MenuIndex, const QString& MenuName)
{
    std::optional<platform::WaitCursor> wait(std::in_place);
    try {
        if (IChildForm* active = childOf(ActiveForm())) {
            if (active->MenuName() == MenuName)
                return;
            bool closed = false;
            {
                // Exit asks the window as every ending of the program does, with Cancel beside Yes and No.
                QScopedValueRollback<bool> ending(EndingSession, EndingSession || MenuIndex == m_menu->MenuMax());
                closed = active->CloseForm();
            }
            if (!closed)
                return;
            // Opens the menu the guarding window kept closed; this handler runs again for it.
            m_menu->picMenu_over_Click(MenuIndex);
        }
        // Exit is handled before the sign-in and busy checks, so it works even when nobody is
        // signed in.
        if (MenuIndex == m_menu->MenuMax()) {
            mnuLogoff_Click();
            return;
        }
        if (!UserRights::isSignedIn() || IsBusy)
            return;

        if (MenuName == QLatin1String("Export")) {
            ShowChildForm(QStringLiteral("frmExportData"));
            // Item 0 of Export is highlighted; it maps to the same frmExportData in kItemWindows.
            m_menu->picMenuItem_Over_Click(0);
        } else if (MenuName == QLatin1String("Import From")) {
            ShowChildForm(QStringLiteral("frmImportWord"));
        } else if (MenuName == QLatin1String("Quizloom")) {
            ShowChildForm(QStringLiteral("frmQuizloom"));
        } else if (MenuName == QLatin1String("Courses")) {
            // Item 5, Questions, is highlighted to match the question entry window opened next.
            m_menu->picMenuItem_Over_Click(5);
            ShowChildForm(QStringLiteral("frmQuestionEntry"));
        } else if (MenuName == QLatin1String("User Management")) {
            // The same split as the two User Management rows of kItemWindows.
            ShowChildForm(UserRights::isAdmin() ? QStringLiteral("frmSubjectUser") : QStringLiteral("frmUser"));
        } else if (MenuName == QLatin1String("Configuration")) {
            // A user who is not an administrator gets nothing from a click on Configuration
            // itself.
            if (UserRights::isAdmin())
                ShowChildForm(QStringLiteral("frmConfig"));
        }
    } catch (const std::exception& e) {
        // Dropped first so the error is not shown under the busy cursor.
        wait.reset();
        ReportError(QStringLiteral("mdiMain - ctlVeritcalMenu1_MenuClick"), e);
    }
}

void mdiMain::ctlVeritcalMenu1_MenuItemClick(
    int /*MenuIndex*/, const QString& MenuName, int MenuItemIndex, const QString& MenuItemName)
{
    // The wait cursor stays off during the sign-in message and dialog, and starts only once
    // someone is signed in.
    std::optional<platform::WaitCursor> wait;
    try {
        if (!UserRights::isSignedIn()) {
            // The timed sign-in must not open over this message: the menu asks for the sign-in itself.
            m_timer->stop();
            // Any answer other than 0 leaves without a sign-in.
            if (ShowAlert(QString(), -1, QStringLiteral("Please login."), 0, QStringLiteral("Quizloom")) != 0)
                return;
            if (!ShowLoginDialog()) {
                // False keeps the database text in the header.
                ShowNobodySignedIn(false);
                return;
            }
            ShowSignedInUser();
        }

        wait.emplace();
        // Checked only after the sign-in, which may have just happened above.
        if (IsBusy)
            return;

        if (QWidget* activeWindow = ActiveForm()) {
            if (IChildForm* active = childOf(activeWindow)) {
                // Unless ApprovalFormOpen is set, choosing the item of the window already active
                // does nothing.
                if (!ApprovalFormOpen && active->MenuItemName() == MenuItemName)
                    return;
                if (!active->CloseForm()) {
                    // The item of a kept catalogue or question window is highlighted again.
                    for (const ItemWindow& w : kItemWindows) {
                        // The kept window's name is compared, ignoring case, with the Courses
                        // rows. A kept frmChapter, for example, resets item 3.
                        if (isCourses(w.menu)
                            && activeWindow->objectName().compare(QLatin1String(w.window), Qt::CaseInsensitive) == 0)
                            m_menu->picMenuItem_ResetMouseOver(w.item);
                    }
                    return;
                }
            }
        }

        const bool admin = UserRights::isAdmin();
        const ItemWindow* refused = nullptr;
        // A matching row that will not open for this user is remembered if it has a refusal text.
        // The loop goes on, because a later row of the same item may still open for them.
        for (const ItemWindow& w : kItemWindows) {
            if (MenuName != QLatin1String(w.menu) || MenuItemIndex != w.item)
                continue;
            if (opensFor(w, admin)) {
                // The catalogue and question windows list their records again when they come forward.
                ShowChildForm(QLatin1String(w.window), isCourses(w.menu));
                return;
            }
            if (w.refusal)
                refused = &w;
        }
        // Nothing is shown when no row matched, or when the only refused rows have no refusal
        // text.
        if (!refused)
            return;
        const QString message = shellui::administrativeRoleMessage(QLatin1String(refused->refusal));
        // A refusal under Courses appears as a plain message under the application title.
        // Configuration refusals appear as an alert with style 64.
        if (isCourses(refused->menu))
            dialogs::plainMessage(message, 0, ApplicationTitle(), this);
        else
            ShowAlert(QString(), -1, message, 64, QStringLiteral("Quizloom"));
    } catch (const std::exception& e) {
        wait.reset();
        ReportError(QStringLiteral("mdiMain - ctlVeritcalMenu1_MenuItemClick"), e);
    }
}

// Follows kItemWindows order, so User Management item 0 appears twice, once per audience. A menu
// caption missing from kMenus leaves menuIndex at -1 and the item caption empty. For example,
// Export item 1 finds index 3, then the ItemRow {3,1}, giving "Upload Data".
QList<mdiMain::MenuWindow> mdiMain::menuWindows()
{
    QList<MenuWindow> list;
    for (const ItemWindow& w : kItemWindows) {
        MenuWindow entry;
        entry.menu = QLatin1String(w.menu);
        entry.item = w.item;
        for (const MenuRow& m : kMenus)
            if (entry.menu == QLatin1String(m.caption))
                entry.menuIndex = m.index;
        for (const ItemRow& i : kItems)
            if (i.menu == entry.menuIndex && i.item == w.item)
                entry.itemCaption = QLatin1String(i.caption);
        entry.window = QLatin1String(w.window);
        entry.who = w.who;
        list << entry;
    }
    return list;
}
