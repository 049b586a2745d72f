#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>

class QLabel;
class QMdiArea;
class QTimer;
class ctlVeritcalMenu;
class MenuPicture;
namespace platform {
class ClickableImage;
}

// The one main window: a header strip with the product, database and user texts and its own
// title-bar buttons, the vertical menu on the left and the area of the child windows. It opens
// the sign-in 700 ms after loading and ends the program after a confirmation.
class mdiMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit mdiMain(QWidget* parent = nullptr);
    ~mdiMain() override;

    // Creates and loads the main window (the splash window's hand-over); null when the load
    // ended the program.
    static mdiMain* Load();
    // The loaded main window, or null.
    static mdiMain* instance();

    // The main window holds nothing unsaved.
    bool IsDirty() const { return false; }
    void setIsDirty(bool) { }

    // The load; false when the program must end (a screen too small in both directions).
    bool MDIForm_Load();
    void loadImages();
    void SetToolTips();
    void loadMenu();
    void BuildMenu();
    void MakeRolloverEffect(const QString& controlName);
    void UnloadChildForms();
    void MDIForm_Resize();

    void Timer1_Timer();
    void lblLoginLogout_Click();
    void imgClose_Click();
    void mnuLogoff_Click();
    void imgMinimize_Click();
    void imgMaximize_Click();
    void imgHelp_Click();

    // The menu's events.
    void ctlVeritcalMenu1_MenuClick(int MenuIndex, const QString& MenuName);
    void ctlVeritcalMenu1_MenuItemClick(
        int MenuIndex, const QString& MenuName, int MenuItemIndex, const QString& MenuItemName);

    // The sign-in dialog, modal and owned by this window; true when somebody is signed in afterwards.
    bool ShowLoginDialog();
    // The header after a sign-in (with the short show of the busy window), and after a log-off.
    void ShowSignedInUser();
    void ShowNobodySignedIn(bool resetDatabaseText);
    // Label2 after a sign-in: "Connected to:" and the database in use.
    void ShowConnectedDatabase(const QString& text);

    // The active child window (null when none is active).
    QWidget* ActiveForm() const;
    // Brings a loaded window forward (and, with relist, lists its records again) or loads it as a
    // child of this window. Answers the window, null when it cannot be made.
    QWidget* ShowChildForm(const QString& name, bool relist = false);

    // A window an item of the menu opens, and for whom.
    struct MenuWindow
    {
        enum class For {
            Everyone,
            Administrator, // anyone else is told the role it needs, or gets the OtherUsers window
            OtherUsers, // every user but an administrator
        };
        QString menu; // the menu's caption
        int menuIndex = -1;
        int item = -1; // the item's index in its menu
        QString itemCaption;
        QString window; // the window's name
        For who = For::Everyone;
    };
    // Every item of the menu that opens a window, in menu order.
    static QList<MenuWindow> menuWindows();

    ctlVeritcalMenu* ctlVeritcalMenu1() const { return m_menu; }
    QMdiArea* mdiArea() const { return m_mdiArea; }
    QTimer* Timer1() const { return m_timer; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class ExitAnswer { Ended, Declined, WindowKept };
    // The exit: the changed windows' save questions, the exit question, then every other window
    // unloaded and the program ended.
    ExitAnswer exitProgram(int screenMode, bool releaseObjects);
    // Asks every open window with unsaved changes to close through its CloseForm, the window in
    // front first; false as soon as one stays open (it is then in front).
    bool closeChangedWindows();
    void unloadOtherWindows();
    void placeTitleButtons(bool maximised);
    QLabel* headerLabel(const QString& name, int left, int top, int width, int height);
    MenuPicture* titleButton(const QString& name, int index);

    QWidget* m_header = nullptr; // picHeader
    QLabel* m_picture2 = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_lblNetworkType = nullptr;
    QLabel* m_lblUserName = nullptr;
    QLabel* m_lblUserRole = nullptr;
    platform::ClickableImage* m_imgLogin = nullptr;
    platform::ClickableImage* m_lblLoginLogout = nullptr;
    platform::ClickableImage* m_imgHelp = nullptr;
    platform::ClickableImage* m_hlpLabel = nullptr;
    MenuPicture* m_imgMinimize[2] = {};
    MenuPicture* m_imgMaximize[2] = {};
    MenuPicture* m_imgClose[2] = {};
    ctlVeritcalMenu* m_menu = nullptr;
    QMdiArea* m_mdiArea = nullptr;
    QTimer* m_timer = nullptr;
    bool m_resizing = false;
};
