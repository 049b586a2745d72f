/*
 * The frameless main window. It holds a header strip with labels, the login/logout and help texts,
 * and picture title buttons; below sit a vertical menu on the left and an MDI area for child
 * windows. Load() constructs the window and runs MDIForm_Load, which fills the header, checks the
 * screen size, loads pictures and the menu, and starts a single-shot timer that opens the sign-in
 * window. Every exit path (the close picture, log-off, the window's close event) first runs
 * closeChangedWindows, so each changed child window is asked in turn. After that comes the exit
 * confirmation, and only then unloadOtherWindows and EndProgram. ShowChildForm reuses a registered
 * window or frames a new one in the MDI area.
 */
#include "shell/mdiMain.h"

#include "controls/ctlVeritcalMenu.h"
#include "core/Alert.h"
#include "core/ChildForm.h"
#include "core/Connections.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Modal.h"
#include "core/Processing.h"
#include "core/SessionEnd.h"
#include "core/UserRights.h"
#include "core/modFileUtils.h"
#include "forms/CatalogueRecord.h"
#include "platform/ClickableImage.h"
#include "platform/DisplayInfo.h"
#include "platform/Error.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "shell/ShellServices.h"
#include "shell/frmLogin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <optional>

using namespace modMainModule;
using platform::ClickableImage;
using platform::tw;
using platform::twRect;

namespace {

// Window size held by the resize rule, and the header strip (twips).
constexpr int kWindowWidth = 15360;
constexpr int kWindowHeight = 11090;
constexpr int kHeaderHeight = 1575;
// This width is also the left edge of the MDI area.
constexpr int kMenuWidth = 3225;

const QString kProductText = QStringLiteral("Quizloom 5.2");
const QString kSupplier = QStringLiteral("your Quizloom supplier.");

// Shared by the header labels and by the LOGIN/LOGOUT and HELP texts.
QFont headerFont()
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(9);
    f.setBold(true);
    return f;
}

} // namespace

mdiMain::mdiMain(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(QStringLiteral("Quizloom"));
    setFixedSize(tw(kWindowWidth), tw(kWindowHeight));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("mdiClient"));
    central->setMouseTracking(true);
    // The background, the header and its picture are all filtered, so mouse moves over them reset
    // the title-button rollover.
    central->installEventFilter(this);
    setCentralWidget(central);

    m_header = new QWidget(central);
    m_header->setObjectName(QStringLiteral("picHeader"));
    m_header->setGeometry(0, 0, tw(kWindowWidth), tw(kHeaderHeight));
    m_header->setMouseTracking(true);
    m_header->installEventFilter(this);

    m_picture2 = new QLabel(m_header);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    m_picture2->setGeometry(twRect(0, 0, 15390, 1605));
    m_picture2->setMouseTracking(true);
    // The header picture is also filtered for double-clicks, which toggle maximise the way a title
    // bar would.
    m_picture2->installEventFilter(this);

    m_label1 = headerLabel(QStringLiteral("Label1"), 3240, 1200, 3975, 255);
    m_label2 = headerLabel(QStringLiteral("Label2"), 3240, 720, 9495, 255);
    m_label2->setText(QStringLiteral("Connected To :"));
    m_label2->setStyleSheet(QStringLiteral("color: #FFFFC0; background: transparent;"));
    m_lblNetworkType = headerLabel(QStringLiteral("lblNetworkType"), 12960, 840, 2000, 255);
    m_lblUserName = headerLabel(QStringLiteral("lblUserName"), 7440, 1200, 4935, 255);
    m_lblUserName->setText(QStringLiteral("No User logged in"));
    m_lblUserRole = headerLabel(QStringLiteral("lblUserRole"), 12600, 1200, 2600, 255);
    m_lblUserRole->hide();

    m_imgLogin = new ClickableImage(m_header);
    m_imgLogin->setObjectName(QStringLiteral("imgLogin"));
    m_imgLogin->setGeometry(twRect(240, 1150, 1100, 300));
    // This text sits on the same rectangle as imgLogin. Only the text is connected, and its
    // caption switches between LOGIN and LOGOUT.
    m_lblLoginLogout = new ClickableImage(m_header);
    m_lblLoginLogout->setObjectName(QStringLiteral("lblLoginLogout"));
    m_lblLoginLogout->setScaledContents(false);
    m_lblLoginLogout->setGeometry(twRect(240, 1150, 1100, 300));
    m_lblLoginLogout->setFont(headerFont());
    m_lblLoginLogout->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_lblLoginLogout->setCursor(Qt::PointingHandCursor);
    m_lblLoginLogout->setText(QStringLiteral("LOGIN"));
    connect(m_lblLoginLogout, &ClickableImage::clicked, this, &mdiMain::lblLoginLogout_Click);

    m_imgHelp = new ClickableImage(m_header);
    m_imgHelp->setObjectName(QStringLiteral("imgHelp"));
    m_imgHelp->setGeometry(twRect(1665, 1095, 900, 390));
    m_hlpLabel = new ClickableImage(m_header);
    m_hlpLabel->setObjectName(QStringLiteral("hlpLabel"));
    m_hlpLabel->setScaledContents(false);
    m_hlpLabel->setGeometry(twRect(1665, 1150, 900, 300));
    m_hlpLabel->setFont(headerFont());
    m_hlpLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_hlpLabel->setCursor(Qt::PointingHandCursor);
    m_hlpLabel->setText(QStringLiteral("HELP"));
    // The help picture and the HELP text open the same manual.
    for (auto* w : { m_imgHelp, m_hlpLabel }) {
        w->setToolTip(QStringLiteral("Quizloom User Manual"));
        connect(w, &ClickableImage::clicked, this, &mdiMain::imgHelp_Click);
    }

    // Index 0 of each button is the normal picture, shown, and index 1 the rollover picture,
    // hidden. Both are connected, so a click works whichever one is visible.
    for (int i = 0; i < 2; ++i) {
        m_imgMinimize[i] = titleButton(QStringLiteral("imgMinimize"), i);
        m_imgMaximize[i] = titleButton(QStringLiteral("imgMaximize"), i);
        m_imgClose[i] = titleButton(QStringLiteral("imgClose"), i);
        connect(m_imgMinimize[i], &MenuPicture::clicked, this, &mdiMain::imgMinimize_Click);
        connect(m_imgMaximize[i], &MenuPicture::clicked, this, &mdiMain::imgMaximize_Click);
        connect(m_imgClose[i], &MenuPicture::clicked, this, &mdiMain::imgClose_Click);
    }
    // The window is designed maximised: its first resize places the buttons so.
    placeTitleButtons(true);

    m_menu = new ctlVeritcalMenu(central);
    m_menu->setObjectName(QStringLiteral("ctlVeritcalMenu1"));
    m_menu->move(0, tw(kHeaderHeight));
    connect(m_menu, &ctlVeritcalMenu::MenuClick, this, &mdiMain::ctlVeritcalMenu1_MenuClick);
    connect(m_menu, &ctlVeritcalMenu::MenuItemClick, this, &mdiMain::ctlVeritcalMenu1_MenuItemClick);

    m_mdiArea = new QMdiArea(central);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // The area fills what lies right of the menu and below the header: from the constants, 15360 -
    // 3225 = 12135 wide and 11090 - 1575 = 9515 high.
    m_mdiArea->setGeometry(
        tw(kMenuWidth), tw(kHeaderHeight), tw(kWindowWidth) - tw(kMenuWidth), tw(kWindowHeight) - tw(kHeaderHeight));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // A single shot of 700 ms, started at the end of MDIForm_Load, so the sign-in window comes up
    // just after the main window is ready.
    m_timer->setInterval(700);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &mdiMain::Timer1_Timer);

    Forms::add(this);
}

mdiMain::~mdiMain() = default;

QLabel* mdiMain::headerLabel(const QString& name, int left, int top, int width, int height)
{
    auto* label = new QLabel(m_header);
    label->setObjectName(name);
    label->setGeometry(twRect(left, top, width, height));
    label->setFont(headerFont());
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

MenuPicture* mdiMain::titleButton(const QString& name, int index)
{
    auto* img = new MenuPicture(m_header);
    // This gives names such as "imgClose_0" and "imgClose_1".
    img->setObjectName(QStringLiteral("%1_%2").arg(name).arg(index));
    img->resize(tw(255), tw(255));
    img->setScaledContents(true);
    // Only the normal picture reports mouse moves. It passes the base name, so MakeRolloverEffect
    // swaps that button to its rollover picture.
    if (index == 0)
        connect(img, &MenuPicture::moved, this, [this, name] { MakeRolloverEffect(name); });
    else
        img->hide();
    return img;
}

mdiMain* mdiMain::instance()
{
    return qobject_cast<mdiMain*>(Forms::find(QStringLiteral("mdiMain")));
}

// Returns null when MDIForm_Load refuses to start, deleting the half-built window.
mdiMain* mdiMain::Load()
{
    auto* main = new mdiMain;
    if (!main->MDIForm_Load()) {
        delete main;
        return nullptr;
    }
    return main;
}

bool mdiMain::MDIForm_Load()
{
    // The wait cursor is held in an optional so that it can be dropped before an alert box is
    // shown.
    std::optional<platform::WaitCursor> wait(std::in_place);
    try {
        m_lblUserName->setText(m_lblUserName->text() + QStringLiteral(" ") + CurrentUserName);
        m_lblUserRole->setText(QStringLiteral("User Role: ")
            + (CurrentUserIsAdmin == 1 ? QStringLiteral("Admin") : QStringLiteral("Normal")));
        m_label1->setText(kProductText);
        m_lblNetworkType->setText(QStringLiteral("Type:Server"));

        const QSize screen = platform::DisplayInfo::screenSize();
        DisplaySettings.width = screen.width();
        DisplaySettings.height = screen.height();
        // When both the screen width and height are under these values, the program ends before
        // any picture or menu loads. False makes Load() delete the window.
        if (DisplaySettings.width < 1024 && DisplaySettings.height < 768) {
            wait.reset();
            ShowAlert(QString(), -1,
                QStringLiteral("Current Resolution is %1 X %2\r\nPlease change the Screen Resolution to 1024 X 768.")
                    .arg(DisplaySettings.width)
                    .arg(DisplaySettings.height),
                16, QStringLiteral("Resolution Testing"));
            // Nobody has signed in yet, so there is normally no connection to close.
            if (DBConnection)
                CloseDataBaseConnection();
            shell::EndProgram();
            return false;
        }

        loadImages();
        SetToolTips();
        move(0, 0);
        ShowTitleBar(this, false, false);
        GridPageSize = 10;
        loadMenu();
        // Opens the first menu, so a section is already selected when the window appears.
        m_menu->picMenu_over_Click(0);
        // The sign-in window opens 700 ms later, unless a sign-in has happened by then (see
        // Timer1_Timer).
        m_timer->start();
    } catch (const std::exception& e) {
        wait.reset();
        ReportError(QStringLiteral("mdiMain - MDIForm_Load"), e);
    }
    return true;
}

void mdiMain::loadImages()
{
    try {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(252, 252, 252));
        setPalette(pal);
        centralWidget()->setAutoFillBackground(true);
        m_mdiArea->setBackground(QColor(252, 252, 252));
        m_picture2->setPixmap(QPixmap(SkinImagePath + QStringLiteral("header.jpg")));

        // Each row pairs a normal and a rollover path. Its order (close, minimize, maximize) must
        // match the buttons array below.
        const QString paths[3][2] = { { CloseImagePath, CloseOverImagePath },
            { MinimizeImagePath, MinimizeOverImagePath }, { MaximizeImagePath, MaximizeOverImagePath } };
        MenuPicture* const* buttons[3] = { m_imgClose, m_imgMinimize, m_imgMaximize };
        for (int b = 0; b < 3; ++b) {
            for (int i = 0; i < 2; ++i) {
                if (!modFileUtils::FileExists(paths[b][i]))
                    throw platform::Error(53, QStringLiteral("File not found: %1").arg(paths[b][i]));
                buttons[b][i]->setPicture(paths[b][i]);
            }
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("mdiMain - loadImages"), e);
    }
}

void mdiMain::SetToolTips()
{
    try {
        // Tooltips are set only when ShowToolTips is 1; any other value leaves the buttons without
        // them.
        if (ShowToolTips != 1)
            return;
        for (int i = 0; i < 2; ++i) {
            m_imgClose[i]->setToolTip(CloseToolTip);
            m_imgMaximize[i]->setToolTip(MaximizeToolTip);
            m_imgMinimize[i]->setToolTip(MinimizeToolTip);
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("mdiMain - SetToolTips"), e);
    }
}

void mdiMain::loadMenu()
{
    try {
        BuildMenu();
        // Lets the freshly built menu paint before the window goes on.
        QCoreApplication::processEvents();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("mdiMain - loadMenu"), e);
    }
}

// An empty name returns all three buttons to their normal picture. A known name swaps only that
// button: "imgClose" hides close[0] and shows close[1], and the other two stay as they are.
void mdiMain::MakeRolloverEffect(const QString& controlName)
{
    try {
        MenuPicture* const* pairs[3] = { m_imgClose, m_imgMinimize, m_imgMaximize };
        const QString names[3]
            = { QStringLiteral("imgClose"), QStringLiteral("imgMinimize"), QStringLiteral("imgMaximize") };
        for (int b = 0; b < 3; ++b) {
            if (controlName.isEmpty()) {
                pairs[b][0]->show();
                pairs[b][1]->hide();
            } else if (controlName == names[b]) {
                pairs[b][0]->hide();
                pairs[b][1]->show();
            }
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("mdiMain - MakeRolloverEffect"), e);
    }
}

void mdiMain::placeTitleButtons(bool maximised)
{
    // A maximised window uses fixed positions. Otherwise positions follow the window width: 15360
    // - 1260 = 14100, then 14445 and 14790, each 345 to the right of the previous one.
    const int minimizeLeft = maximised ? 14280 : kWindowWidth - 1260;
    const int maximizeLeft = maximised ? 14625 : minimizeLeft + 345;
    const int closeLeft = maximised ? 14970 : maximizeLeft + 345;
    for (int i = 0; i < 2; ++i) {
        m_imgMinimize[i]->move(tw(minimizeLeft), tw(30));
        m_imgMaximize[i]->move(tw(maximizeLeft), tw(30));
        m_imgClose[i]->move(tw(closeLeft), tw(30));
    }
}

void mdiMain::MDIForm_Resize()
{
    // setWindowState and setGeometry below can raise another WindowStateChange. The flag stops
    // that from re-entering this method.
    if (m_resizing || isMinimized())
        return;
    m_resizing = true;
    // The buttons are placed for the state that was asked for, before that state is cleared below.
    placeTitleButtons(isMaximized());
    // The window keeps one size and place whatever was asked.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    // The horizontal position is kept, and the top is pinned to 0.
    setGeometry(x(), 0, tw(kWindowWidth), tw(kWindowHeight));
    m_resizing = false;
}

void mdiMain::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange)
        MDIForm_Resize();
}

bool mdiMain::eventFilter(QObject* watched, QEvent* event)
{
    // A move over the background means no button is under the mouse, so every button goes back to
    // its normal picture.
    if (event->type() == QEvent::MouseMove
        && (watched == m_header || watched == m_picture2 || watched == centralWidget()))
        MakeRolloverEffect(QString());
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_picture2)
        imgMaximize_Click();
    return QMainWindow::eventFilter(watched, event);
}

void mdiMain::imgMinimize_Click()
{
    try {
        showMinimized();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("mdiMain - imgMinimize_Click"), e);
    }
}

void mdiMain::imgMaximize_Click()
{
    try {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("mdiMain - imgMaximize_Click"), e);
    }
}

void mdiMain::Timer1_Timer()
{
    m_timer->stop();
    // The timed sign-in stands in for a user who has not signed in yet; a tick that arrives after
    // a sign-in (events run while the signed-in user is shown) must not toggle it into a sign-out.
    if (UserRights::isSignedIn())
        return;
    lblLoginLogout_Click();
}

bool mdiMain::ShowLoginDialog()
{
    // Any sign-in window replaces the one the timer would still open.
    m_timer->stop();
    // If the dialog deletes itself while modal, the QPointer becomes null and the delete below
    // does nothing.
    QPointer<frmLogin> dialog = new frmLogin(this);
    dialog->Form_Load();
    dialog->Form_Activate();
    core::runModal(*dialog);
    delete dialog.data();
    // Success is read from the global sign-in state, not from the dialog.
    return UserRights::isSignedIn();
}

void mdiMain::ShowConnectedDatabase(const QString& text)
{
    m_label2->clear();
    m_label2->setText(QStringLiteral("Connected to:") + text);
}

void mdiMain::ShowSignedInUser()
{
    m_lblLoginLogout->setText(QStringLiteral("LOGOUT"));
    m_lblUserRole->setText(
        QStringLiteral("User Role: ") + (CurrentUserIsAdmin == 1 ? QStringLiteral("Admin") : QStringLiteral("Normal")));
    m_lblUserRole->show();
    m_lblUserRole->repaint();
    m_lblUserName->setText(QStringLiteral("Logged In User Name: ") + QStringLiteral(" ") + CurrentUserName);
    // A processing window is shown and closed around two event passes, letting the header changes
    // paint.
    modUtility::ShowProcessingWindow(QString());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    modUtility::CloseProcessingWindow();
}

void mdiMain::ShowNobodySignedIn(bool resetDatabaseText)
{
    // Child windows are unloaded before signing out, so none stays open for a user who is no
    // longer signed in.
    UnloadChildForms();
    m_lblUserRole->hide();
    UserRights::signOut();
    m_lblUserName->setText(QStringLiteral("No User Logged In"));
    m_lblUserRole->setText(QStringLiteral("User Role: No Role"));
    m_lblLoginLogout->setText(QStringLiteral("LOGIN"));
    // True from logout, which clears the connected-database text as well.
    if (resetDatabaseText)
        m_label2->setText(QStringLiteral("Connected to:"));
}

void mdiMain::lblLoginLogout_Click()
{
    try {
        if (UserRights::isSignedIn()) {
            // Signing out closes every window: those with unsaved changes are asked first.
            if (closeChangedWindows())
                ShowNobodySignedIn(true);
            return;
        }
        if (!ShowLoginDialog())
            return;
        ShowSignedInUser();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("mdiMain - lblLoginLogout_Click"), e);
    }
}

void mdiMain::unloadOtherWindows()
{
    QStringList names;
    // All names are collected before any window is unloaded, because unloading changes the lists
    // being walked. MDI children come first, then other top-level windows.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (QWidget* w = sub->widget(); w && !w->objectName().isEmpty())
            names << w->objectName();
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const QString name = w->objectName();
        // Only windows registered under their own object name count, and each name is taken once.
        if (w != this && !name.isEmpty() && Forms::find(name) == w && !names.contains(name))
            names << name;
    }
    for (const QString& name : std::as_const(names)) {
        // The main window is never unloaded here.
        if (name.isEmpty() || name == QLatin1String("mdiMain"))
            continue;
        Forms::unload(name);
        QCoreApplication::processEvents();
    }
}

void mdiMain::UnloadChildForms()
{
    unloadOtherWindows();
}

bool mdiMain::closeChangedWindows()
{
    // The window in front asks first, then the others from front to back.
    QList<QPointer<QWidget>> windows;
    // StackingOrder lists windows back to front, so walking it in reverse starts with the window
    // in front.
    const QList<QMdiSubWindow*> stack = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if (QWidget* w = (*it)->widget())
            windows << w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && !w->objectName().isEmpty() && Forms::find(w->objectName()) == w && !windows.contains(w))
            windows << w;

    // EndingSession stays true while the questions run and is restored on every return, including
    // the early false.
    QScopedValueRollback<bool> ending(EndingSession, true);
    for (const QPointer<QWidget>& w : std::as_const(windows)) {
        // A window already closed by an earlier CloseForm leaves a null QPointer. The cast then
        // gives null, and that window is skipped.
        auto* child = dynamic_cast<IChildForm*>(w.data());
        if (!child || !child->IsDirty())
            continue;
        // The window is brought to the front before its own question is asked.
        child->ZOrder(0);
        // One refusal stops the whole walk and keeps the remaining windows as they are.
        if (!child->CloseForm())
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

mdiMain::ExitAnswer mdiMain::exitProgram(int screenMode, bool releaseObjects)
{
    // Unsaved work first: each changed window asks its own save question, and one that keeps its
    // changes (Cancel, or a save its checks refuse) keeps the program with it.
    if (!closeChangedWindows())
        return ExitAnswer::WindowKept;
    // Any non-zero answer declines the exit. The alert window is unloaded, and all windows stay
    // open.
    if (Unload_Confirmation(this, QStringLiteral("Tessary"), screenMode) != 0) {
        Forms::unload(QStringLiteral("frmAlert"));
        return ExitAnswer::Declined;
    }
    unloadOtherWindows();
    // Global objects are released only when the caller asks for it; both callers here pass true.
    if (releaseObjects)
        ReleaseGlobalObjects();
    shell::EndProgram();
    return ExitAnswer::Ended;
}

void mdiMain::imgClose_Click()
{
    try {
        exitProgram(1, true);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("mdiMain - imgClose_Click"), e);
    }
}

void mdiMain::mnuLogoff_Click()
{
    try {
        // A window that kept its changes stays in front as it is.
        if (exitProgram(1, true) != ExitAnswer::Declined)
            return;
        // Declined: back to the Courses menu. "Course" names no menu, so only the active
        // window's close request of that handler can take effect.
        ctlVeritcalMenu1_MenuClick(0, QStringLiteral("Course"));
        // Reopens the first menu and resets the mouse-over highlight of the current menu item.
        m_menu->picMenu_over_Click(0);
        m_menu->picMenuItem_ResetMouseOver(m_menu->MenuCurr());
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("mdiMain - mnuLogoff_Click"), e);
    }
}

void mdiMain::closeEvent(QCloseEvent* e)
{
    try {
        // A minimised window is first shown maximised, and MDIForm_Resize then brings it back to
        // its fixed size.
        if (isMinimized())
            showMaximized();
        // The confirmation here is asked in mode 3; the close picture and log-off use mode 1.
        if (closeChangedWindows() && Unload_Confirmation(this, QStringLiteral("Tessary"), 3) == 0) {
            unloadOtherWindows();
            shell::EndProgram();
        }
    } catch (const std::exception& ex) {
        ReportError(QStringLiteral("mdiMain - MDIForm_QueryUnload"), ex);
    }
    // The alert window is unloaded whatever the answer was.
    Forms::unload(QStringLiteral("frmAlert"));
    // The window stays; a confirmed exit ends the program instead.
    e->ignore();
}

void mdiMain::imgHelp_Click()
{
    try {
        // A missing manual and a failed open each show an alert instead of throwing.
        if (!modFileUtils::FileExists(ManualPath)) {
            ShowAlert(QString(), -1,
                QStringLiteral("Directors file '") + ManualPath + QStringLiteral("' is missing.")
                    + QStringLiteral("Please find the above file, or contact ") + kSupplier,
                64, QStringLiteral("Missing Doc"));
            return;
        }
        if (!shell::openDocument(ManualPath)) {
            ShowAlert(QString(), -1,
                QStringLiteral("Help document needs MS Word application to be installed on your computer.")
                    + QStringLiteral("Please install MS Word (version 2003 and above) and try again."),
                64, QStringLiteral("Missing MS Word Application"));
        }
        QCoreApplication::processEvents();
    } catch (const std::exception& e) {
        // A platform::Error shows its own number and description; any other exception shows number
        // 0 and its what() text.
        const auto* err = dynamic_cast<const platform::Error*>(&e);
        ShowAlert(QString(), -1, err ? err->description() : QString::fromUtf8(e.what()), 64,
            QStringLiteral("Error No: %1").arg(err ? err->number() : 0));
    }
}

QWidget* mdiMain::ActiveForm() const
{
    // The child in front is the active one; a frame whose window has just been unloaded does not count.
    const QList<QMdiSubWindow*> stack = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        QMdiSubWindow* sub = *it;
        // Hidden or minimised frames are passed over, so the first visible frame from the front
        // wins.
        if (sub->widget() && !sub->isHidden() && !sub->isMinimized())
            return sub->widget();
    }
    return nullptr;
}

QWidget* mdiMain::ShowChildForm(const QString& name, bool relist)
{
    // An already loaded window is reused. A child form is brought to the front and, when asked,
    // relisted with INT_LIST and PAGE_REQUERY; any other widget is only raised.
    if (QWidget* loaded = Forms::find(name)) {
        if (auto* child = dynamic_cast<IChildForm*>(loaded)) {
            child->ZOrder(0);
            if (relist)
                child->ExecuteAction(action::INT_LIST, action::PAGE_REQUERY);
        } else {
            loaded->raise();
        }
        return loaded;
    }
    QWidget* w = Forms::create(name);
    // A name that Forms cannot create throws, rather than returning null to the caller.
    if (!w)
        throw platform::Error(0, QStringLiteral("The window %1 is not part of this program.").arg(name));
    Forms::add(w);
    // The window has set its own place and size; its frame takes them.
    const QRect place = w->geometry();
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(w, Qt::SubWindow | Qt::FramelessWindowHint);
    sub->setObjectName(name + QStringLiteral("Frame"));
    // The frame is deleted when it closes, along with the window it holds.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setGeometry(place);
    sub->show();
    m_mdiArea->setActiveSubWindow(sub);
    sub->raise();
    return w;
}
