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

struct MenuRow
{
    int index;
    const char* caption;
    const char* normal;
    const char* over;
    const char* onClick;
};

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

// The items of Courses in menu order: the catalogue and question windows they open (their items get the
// highlight back when the window stays open), and what a normal user may not manage (null: open to all).
struct CourseItem
{
    const char* window;
    const char* adminOnly;
};
const CourseItem kCourseItems[] = {
    { "frmBoard", "boards" },
    { "frmClass", "classes" },
    { "frmSubject", "subjects" },
    { "frmChapter", nullptr },
    { "frmTopic", nullptr },
    { "frmQuestionEntry", nullptr },
};

// The other items that open a window for every user.
struct ItemWindow
{
    const char* menu;
    int item;
    const char* window;
};
const ItemWindow kItemWindows[] = {
    { "Quizloom", 0, "frmQuizloom" },
    { "Quizloom", 1, "frmTemplate" },
    { "Import From", 0, "frmImportWord" },
    { "Export", 0, "frmExportData" },
    { "Export", 1, "frmUploadStart" },
    { "Export", 2, "frmQuestionBankSummary" },
};

IChildForm* childOf(QWidget* w)
{
    return dynamic_cast<IChildForm*>(w);
}

} // namespace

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
        if (MenuIndex == m_menu->MenuMax()) {
            mnuLogoff_Click();
            return;
        }
        if (!UserRights::isSignedIn() || IsBusy)
            return;

        if (MenuName == QLatin1String("Export")) {
            ShowChildForm(QStringLiteral("frmExportData"));
            m_menu->picMenuItem_Over_Click(0);
        } else if (MenuName == QLatin1String("Import From")) {
            ShowChildForm(QStringLiteral("frmImportWord"));
        } else if (MenuName == QLatin1String("Quizloom")) {
            ShowChildForm(QStringLiteral("frmQuizloom"));
        } else if (MenuName == QLatin1String("Courses")) {
            m_menu->picMenuItem_Over_Click(5);
            ShowChildForm(QStringLiteral("frmQuestionEntry"));
        } else if (MenuName == QLatin1String("User Management")) {
            ShowChildForm(UserRights::isAdmin() ? QStringLiteral("frmSubjectUser") : QStringLiteral("frmUser"));
        } else if (MenuName == QLatin1String("Configuration")) {
            if (UserRights::isAdmin())
                ShowChildForm(QStringLiteral("frmConfig"));
        }
    } catch (const std::exception& e) {
        wait.reset();
        ReportError(QStringLiteral("mdiMain - ctlVeritcalMenu1_MenuClick"), e);
    }
}

void mdiMain::ctlVeritcalMenu1_MenuItemClick(
    int /*MenuIndex*/, const QString& MenuName, int MenuItemIndex, const QString& MenuItemName)
{
    std::optional<platform::WaitCursor> wait;
    try {
        if (!UserRights::isSignedIn()) {
            // The timed sign-in must not open over this message: the menu asks for the sign-in itself.
            m_timer->stop();
            if (ShowAlert(QString(), -1, QStringLiteral("Please login."), 0, QStringLiteral("Quizloom")) != 0)
                return;
            if (!ShowLoginDialog()) {
                ShowNobodySignedIn(false);
                return;
            }
            ShowSignedInUser();
        }

        wait.emplace();
        if (IsBusy)
            return;

        if (QWidget* activeWindow = ActiveForm()) {
            if (IChildForm* active = childOf(activeWindow)) {
                if (!ApprovalFormOpen && active->MenuItemName() == MenuItemName)
                    return;
                if (!active->CloseForm()) {
                    for (int i = 0; i < int(std::size(kCourseItems)); ++i) {
                        if (activeWindow->objectName().compare(
                                QLatin1String(kCourseItems[i].window), Qt::CaseInsensitive)
                            == 0)
                            m_menu->picMenuItem_ResetMouseOver(i);
                    }
                    return;
                }
            }
        }

        const bool admin = UserRights::isAdmin();
        auto adminOnlyCatalogue = [&](const QString& what) {
            dialogs::plainMessage(shellui::administrativeRoleMessage(what), 0, ApplicationTitle(), this);
        };
        auto adminOnlyConfiguration = [&] {
            ShowAlert(QString(), -1, shellui::administrativeRoleMessage(QStringLiteral("configuration")), 64,
                QStringLiteral("Quizloom"));
        };

        if (MenuName == QLatin1String("Courses")) {
            if (MenuItemIndex >= 0 && MenuItemIndex < int(std::size(kCourseItems))) {
                const CourseItem& item = kCourseItems[MenuItemIndex];
                if (item.adminOnly && !admin)
                    return adminOnlyCatalogue(QLatin1String(item.adminOnly));
                ShowChildForm(QLatin1String(item.window), true);
            }
        } else if (MenuName == QLatin1String("Configuration")) {
            if (MenuItemIndex == 0 || MenuItemIndex == 1) {
                if (!admin)
                    return adminOnlyConfiguration();
                ShowChildForm(MenuItemIndex == 0 ? QStringLiteral("frmConfig") : QStringLiteral("frmBackup"));
            }
        } else if (MenuName == QLatin1String("User Management")) {
            ShowChildForm(admin ? QStringLiteral("frmSubjectUser") : QStringLiteral("frmUser"));
        } else {
            for (const ItemWindow& w : kItemWindows)
                if (MenuName == QLatin1String(w.menu) && MenuItemIndex == w.item)
                    ShowChildForm(QLatin1String(w.window));
        }
    } catch (const std::exception& e) {
        wait.reset();
        ReportError(QStringLiteral("mdiMain - ctlVeritcalMenu1_MenuItemClick"), e);
    }
}
