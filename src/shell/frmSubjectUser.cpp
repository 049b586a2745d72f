/*
 * Manages user accounts in one window that has two faces in the same place: a paged, searchable
 * grid of users, and a tabbed entry face for one user's role, rights and allowed subjects, plus a
 * tab for changing a user's password. Toolbar and page-control clicks go through ExecuteAction,
 * which refuses add, save and delete to non-administrators and then dispatches. The three rights
 * live in m_rightDelete, m_rightEdit and m_rightApprove: the check boxes write them and saving
 * reads them. m_editMode decides whether saving updates the user in the grid's current row or
 * inserts a new one. Passwords are stored as the MD5 class's digest.
 */
#include "shell/frmSubjectUser.h"

#include "controls/WindowKit.h"
#include "controls/ctlDMLOperation.h"
#include "controls/ctlVeritcalMenu.h"
#include "controls/ctrlNavigation.h"
#include "controls/ctrlPageControl.h"
#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/MD5.h"
#include "core/SharedConnection.h"
#include "core/SystemInfo.h"
#include "core/Texts.h"
#include "core/clsGetRec.h"
#include "forms/CatalogueRecord.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ErrorText.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "shell/ShellUi.h"
#include "shell/UserStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace modMainModule;
using platform::tw;

// The paging of the user list, as every list of the program pages.
class UserListPager : public CatalogueRecord
{
public:
    UserListPager()
        : CatalogueRecord(QStringLiteral("frmSubjectUser"))
    {
    }

    // The first lambda opens the user list with the id and name filters and the sort order for the
    // page chosen by p_navigate. The second writes one record into one grid row. The result is
    // whatever fillGrid returns.
    bool fill(FlexGrid* grid, const QString& idFilter, const QString& nameFilter, const QString& sort, long p_navigate)
    {
        return fillGrid(
            grid, p_navigate,
            [&](db::Recordset& rs) {
                UserStore(connection())
                    .openUserList(rs, QStringLiteral("UserID,UserName,Role"), idFilter, nameFilter, sort);
            },
            [](FlexGrid& g, int row, const db::Recordset& rs) {
                g.setTextMatrix(row, 0, rs.text(0));
                g.setTextMatrix(row, 1, rs.text(1));
                // A stored role of 1 shows as "Admin"; any other value, such as 0, shows as
                // "Normal".
                g.setTextMatrix(
                    row, 2, rs.field(2).toLongLong() == 1 ? QStringLiteral("Admin") : QStringLiteral("Normal"));
            });
    }
};

namespace {

const QString kCaption = QStringLiteral("User Management");
const QString kShortPassword = QStringLiteral("Password length should be minimum 5 characters.");
// Shown by both editing and deleting when the grid's selection is on the header row.
const QString kNoRowSelected = QStringLiteral("Please select a row from the user list.");
const QString kCannotDeleteAdmin = QStringLiteral("You cannot delete \"admin\" userid.");
// What the administrative-role message names as managed here.
const QString kWhat = QStringLiteral("users");

// The platform's own message box with the program's title.
const QString kUserSaved = QStringLiteral("User details saved successfully.");

// Callers pass style 64 when they show a caught exception's description, and leave the default
// otherwise.
void systemBox(const QString& text, int style = 0)
{
    dialogs::plainMessage(text, style, ApplicationTitle());
}

// SettingComboValue is set while a user's values are put into the boxes.
class SettingValues
{
public:
    // SettingComboValue stays true for as long as the guard lives and is reset when it is
    // destroyed, even if SetData leaves by an exception. Copying is deleted so that a copy cannot
    // reset the flag early.
    SettingValues() { SettingComboValue = true; }
    ~SettingValues() { SettingComboValue = false; }
    SettingValues(const SettingValues&) = delete;
    SettingValues& operator=(const SettingValues&) = delete;
};

// Each box is 285 twips high. The position and width are given in twips.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, int left, int top, int width)
{
    return windowkit::placed<QCheckBox>(parent, QLatin1String(name), platform::twRect(left, top, width, 285), caption);
}

} // namespace

frmSubjectUser::frmSubjectUser(QWidget* parent)
    : AdminWindow(QStringLiteral("frmSubjectUser"), kCaption, QRect(60, 250, 11805, 8895), parent)
    , m_pager(std::make_unique<UserListPager>())
{
    addClosePicture(11370, 135);
    setClosesOnEscape(true);

    // Both faces are built before any of the load steps, because those steps fill and configure
    // their widgets.
    buildListFace();
    buildEntryFace();
    Forms::add(this);

    try {
        // The first change in the allowed list then clears a preselected first item, as
        // lstselectedsubject_Change does.
        m_clearFirstSelection = true;
        guardMenu();
        QFont listFont(QStringLiteral("Arial Unicode MS"));
        m_lstAvailable->setFont(listFont);
        m_lstSelected->setFont(listFont);

        m_dml->loadImages();
        m_navigation->loadImages();
        m_pageControl->loadImages();
        m_pageControl->setDisableButton(0);
        m_pageControl->Disable_Button(2); // the entry face never deletes
        m_pageControl->setDisableButton(12);

        // The box's starting text becomes the search filter. refillGrid passes it as both the id
        // filter and the name filter.
        m_searchText = m_txtSearch->text().trimmed();
        modUtility::FillPageSizeCombo(m_cboPageSize);

        FillAvailableSubjects();
        SetToolTips();
        // -1 is the same navigation value that the search and list actions pass.
        m_pageSelector = -1;
        emptyGrid();
        DefineGrid();
        refillGrid(m_pageSelector);
        showListFace(true);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmSubjectUser - Form_Load"), e);
    }
}

frmSubjectUser::~frmSubjectUser() = default;

void frmSubjectUser::buildListFace()
{
    // The list face has the same rectangle as the entry face, so showListFace swaps them in place.
    m_listFace = new QFrame(this);
    m_listFace->setObjectName(QStringLiteral("frmsubpermissionfront"));
    m_listFace->setGeometry(platform::twRect(22, 500, 11770, 8300));

    shellui::makeLabel(m_listFace, QStringLiteral("Search:"), 240, 150, 900, 285);
    m_txtSearch = shellui::makeTextBox(m_listFace, QStringLiteral("txtSearch"), 1140, 120, 3600, 315);
    // Enter in the search box runs the same search as the Go picture.
    connect(m_txtSearch, &QLineEdit::returnPressed, this, &frmSubjectUser::imgGo_Click);
    m_imgGo = new platform::ClickableImage(m_listFace);
    m_imgGo->setObjectName(QStringLiteral("imgGo"));
    m_imgGo->setPicture(SkinImagePath + QStringLiteral("b_go.jpg"));
    m_imgGo->setGeometry(platform::twRect(4840, 120, 600, 315));
    connect(m_imgGo, &platform::ClickableImage::clicked, this, &frmSubjectUser::imgGo_Click);

    m_dml = new ctlDMLOperation(m_listFace);
    m_dml->setObjectName(QStringLiteral("ctlDMLOperation1"));
    m_dml->move(tw(240), tw(600));
    // Toolbar clicks go through ExecuteAction with -1 for navigation, so the administrator check
    // applies to them.
    connect(m_dml, &ctlDMLOperation::Click, this, [this](int mode) { ExecuteAction(mode, -1); });

    m_navigation = new ctrlNavigation(m_listFace);
    m_navigation->setObjectName(QStringLiteral("ctrlNavigation1"));
    m_navigation->move(tw(6200), tw(560));
    connect(m_navigation, &ctrlNavigation::NavigationClick, this, &frmSubjectUser::ctrlNavigation1_NavigationClick);

    m_grid = new FlexGrid(m_listFace);
    m_grid->setObjectName(QStringLiteral("msgriduserdetail"));
    m_grid->setGeometry(platform::twRect(240, 1100, 11300, 6400));
    // A double click on a user row opens that user for editing.
    connect(m_grid, &FlexGrid::DblClick, this, &frmSubjectUser::msgriduserdetail_DblClick);

    shellui::makeLabel(m_listFace, QStringLiteral("Page Size:"), 240, 7650, 1100, 285);
    m_cboPageSize = new TwoColumnCombo(m_listFace);
    m_cboPageSize->setObjectName(QStringLiteral("cboPageSize"));
    m_cboPageSize->setGeometry(platform::twRect(1400, 7600, 1000, 315));
    // Choosing a page size reloads the list through cboPageSize_Click.
    connect(m_cboPageSize, &TwoColumnCombo::Click, this, &frmSubjectUser::cboPageSize_Click);
}

void frmSubjectUser::buildEntryFace()
{
    m_entryFace = new QFrame(this);
    m_entryFace->setObjectName(QStringLiteral("frametab"));
    // The entry face shares the list face's rectangle; only one of them is visible at a time.
    m_entryFace->setGeometry(platform::twRect(22, 500, 11770, 8300));

    m_tab = new QTabWidget(m_entryFace);
    m_tab->setObjectName(QStringLiteral("SSTab1"));
    m_tab->setGeometry(platform::twRect(120, 60, 11500, 8150));

    // Tab 0: the user with role, rights and subjects.
    m_frUserAdmin = new QWidget();
    m_frUserAdmin->setObjectName(QStringLiteral("frUserAdmin"));
    m_tab->addTab(m_frUserAdmin, QStringLiteral("Create/Modify User"));

    shellui::makeLabel(m_frUserAdmin, QStringLiteral("User Id :"), 240, 270, 2600, 285);
    m_txtuserid = shellui::makeTextBox(m_frUserAdmin, QStringLiteral("txtuserid"), 2900, 240, 3000, 315, 20);
    m_txtuserid->setToolTip(QStringLiteral("Userid can contain 1 to 20 characters."));
    shellui::makeLabel(m_frUserAdmin, QStringLiteral("User Name:"), 240, 690, 2600, 285);
    m_txtusername = shellui::makeTextBox(m_frUserAdmin, QStringLiteral("txtusername"), 2900, 660, 3000, 315, 20);
    m_txtusername->setToolTip(QStringLiteral("User name can contain 1 to 20 characters"));
    shellui::paintFocus(m_txtusername);
    m_lblPassword
        = shellui::makeLabel(m_frUserAdmin, QStringLiteral("Password( 5-8 characters):"), 240, 1110, 2600, 285);
    m_txtuserpassword
        = shellui::makeTextBox(m_frUserAdmin, QStringLiteral("txtuserpassword"), 2900, 1080, 3000, 315, 8, true);
    m_lblConfirmPassword = shellui::makeLabel(m_frUserAdmin, QStringLiteral("Confirm Password:"), 240, 1530, 2600, 285);
    m_txtConfirmPassword
        = shellui::makeTextBox(m_frUserAdmin, QStringLiteral("txtConfirmPassword"), 2900, 1500, 3000, 315, 8, true);
    for (QLineEdit* box : { m_txtuserpassword, m_txtConfirmPassword })
        box->setToolTip(QStringLiteral("Password can contain 5 to 8 characters"));

    shellui::makeLabel(m_frUserAdmin, QStringLiteral("Role:"), 6300, 270, 900, 285);
    m_chkRole = checkBox(m_frUserAdmin, "chkRole", QStringLiteral("Admin"), 7200, 270, 1500);
    shellui::makeLabel(m_frUserAdmin, QStringLiteral("Rights for:"), 6300, 690, 1500, 285);
    m_chkDelete = checkBox(m_frUserAdmin, "chkDelete", QStringLiteral("Delete Data"), 7200, 690, 2500);
    m_chkEdit = checkBox(m_frUserAdmin, "chkEdit", QStringLiteral("Edit Data"), 7200, 1030, 2500);
    m_chkApprovedQuestion
        = checkBox(m_frUserAdmin, "chkApprovedQuestion", QStringLiteral("Approve Question(s)"), 7200, 1370, 3000);
    // Each right box writes its state into one int field through rightBox_Click. saveUser reads
    // those fields, not the boxes.
    connect(m_chkRole, &QCheckBox::toggled, this, &frmSubjectUser::chkRole_Click);
    connect(m_chkDelete, &QCheckBox::toggled, this, [this] { rightBox_Click(m_chkDelete, m_rightDelete); });
    connect(m_chkEdit, &QCheckBox::toggled, this, [this] { rightBox_Click(m_chkEdit, m_rightEdit); });
    connect(m_chkApprovedQuestion, &QCheckBox::toggled, this,
        [this] { rightBox_Click(m_chkApprovedQuestion, m_rightApprove); });

    // SetData and chkRole_Click hide this group for administrators, since all subjects are allowed
    // to them.
    m_subjectSelection = new QGroupBox(QStringLiteral("Select Subjects"), m_frUserAdmin);
    m_subjectSelection->setObjectName(QStringLiteral("frmSubjectSelection"));
    m_subjectSelection->setGeometry(platform::twRect(240, 1950, 11000, 4900));
    shellui::makeLabel(m_subjectSelection, QStringLiteral("Available Subject List"), 240, 300, 3000, 285);
    m_lbltotal = shellui::makeLabel(m_subjectSelection, QString(), 3300, 300, 1200, 285);
    m_lbltotal->setObjectName(QStringLiteral("lbltotal"));
    m_lstAvailable = new TwoColumnList(m_subjectSelection);
    m_lstAvailable->setObjectName(QStringLiteral("lstavailablesubject"));
    m_lstAvailable->setGeometry(platform::twRect(240, 650, 4800, 4000));
    shellui::makeLabel(m_subjectSelection, QStringLiteral("Allowed Subject List"), 5950, 300, 3000, 285);
    m_lbltotal1 = shellui::makeLabel(m_subjectSelection, QString(), 9000, 300, 1200, 285);
    m_lbltotal1->setObjectName(QStringLiteral("lbltotal1"));
    m_lstSelected = new TwoColumnList(m_subjectSelection);
    m_lstSelected->setObjectName(QStringLiteral("lstselectedsubject"));
    m_lstSelected->setGeometry(platform::twRect(5950, 650, 4800, 4000));
    // Only the allowed list's change is handled, to drop the first item's selection once.
    connect(m_lstSelected, &TwoColumnList::Change, this, &frmSubjectUser::lstselectedsubject_Change);
    auto* insert = windowkit::pictureButton(m_subjectSelection, QStringLiteral("cmdinsert"), QStringLiteral(">>"),
        platform::twRect(5200, 1800, 600, 375), shellui::buttonLook(QStringLiteral("imgcmdinsert")));
    auto* remove = windowkit::pictureButton(m_subjectSelection, QStringLiteral("cmdRemove"), QStringLiteral("<<"),
        platform::twRect(5200, 2400, 600, 375), shellui::buttonLook(QStringLiteral("imgcmdRemove")));
    // ">>" moves the selected available subjects to the allowed list, and "<<" moves them back.
    connect(insert, &platform::ClickableImage::clicked, this, &frmSubjectUser::cmdinsert_Click);
    connect(remove, &platform::ClickableImage::clicked, this, &frmSubjectUser::cmdRemove_Click);

    m_pageControl = new ctrlPageControl(m_frUserAdmin);
    m_pageControl->setObjectName(QStringLiteral("ctrlPageControl1"));
    m_pageControl->setGeometry(platform::twRect(240, 7000, 7100, 375));
    // Page-control clicks share ExecuteAction with the toolbar, so they get the same administrator
    // check.
    connect(m_pageControl, &ctrlPageControl::Click, this, [this](int mode) { ExecuteAction(mode, -1); });

    // Tab 1: a user's password.
    auto* tab2 = new QWidget();
    tab2->setObjectName(QStringLiteral("frChangePassword"));
    m_tab->addTab(tab2, QStringLiteral("Change Password"));
    // Each row holds a label, an object name and the member that receives the box. The last flag
    // is set only for the two new-password rows.
    const shellui::BoxRow rows[] = {
        { "User ID:", "txtUserIDchgpswd", &m_txtUserIDchgpswd, false },
        { "User Name:", "txtUserNamechgpaswd", &m_txtUserNamechgpaswd, false },
        { "New Password:", "txtNewPassword", &m_txtNewPassword, true },
        { "Confirm New Password:", "txtConfirmNewPassword", &m_txtConfirmNewPassword, true },
    };
    // makeBoxColumn returns a vertical position, and the Change Password button is placed 200
    // below it.
    const int top = shellui::makeBoxColumn(tab2, rows, 1800, 2600, 4500, 600, 480, 0);
    // The id and name on this tab are for display only. SSTab1_Click copies them from the first
    // tab.
    m_txtUserIDchgpswd->setEnabled(false);
    m_txtUserNamechgpaswd->setEnabled(false);
    auto* change
        = windowkit::pictureButton(tab2, QStringLiteral("lblTab2ChangePassword"), QStringLiteral("Change Password"),
            platform::twRect(4500, top + 200, 1800, 330), shellui::buttonLook(QStringLiteral("imgTab2ChangePassword")));
    change->setToolTip(QStringLiteral("Change User Password"));
    connect(change, &platform::ClickableImage::clicked, this, &frmSubjectUser::lblTab2ChangePassword_Click);
    // Switching tabs calls SSTab1_Click, which fills the password tab when it becomes current.
    connect(m_tab, &QTabWidget::currentChanged, this, &frmSubjectUser::SSTab1_Click);
}

void frmSubjectUser::SetToolTips()
{
    // Tooltips are set only when ShowToolTips is 1; otherwise the controls keep the tooltips they
    // were built with.
    if (ShowToolTips != 1)
        return;
    m_dml->loadToolTips();
    m_navigation->loadToolTips();
    m_pageControl->loadToolTips();
    m_txtSearch->setToolTip(GetToolTipText(QStringLiteral("frmSubjectUser"), QStringLiteral("txt_search")));
    m_grid->setToolTip(GetToolTipText(QStringLiteral("frmSubjectUser"), QStringLiteral("userGrid")));
    m_imgGo->setToolTip(GoToolTip);
    for (MenuPicture* picture : m_imgClose)
        picture->setToolTip(CloseToolTip);
}

// --- the list ---------------------------------------------------------------------------------

void frmSubjectUser::showListFace(bool list)
{
    // Exactly one of the two faces is visible after this call.
    m_listFace->setVisible(list);
    m_entryFace->setVisible(!list);
}

void frmSubjectUser::emptyGrid()
{
    // Going down to one row drops every data row. Going back up to two leaves one empty row under
    // the header. editUser and deleteUsers recognise that empty row by its blank id.
    m_grid->setRows(1);
    m_grid->setRows(2);
}

void frmSubjectUser::DefineGrid()
{
    // The header is the one fixed row. The three columns match the three that UserListPager::fill
    // writes.
    m_grid->setFixedRows(1);
    m_grid->setCols(3);
    m_grid->setRowHeightMin(315);
    m_grid->setTextMatrix(0, 0, QStringLiteral("User ID"));
    m_grid->setTextMatrix(0, 1, QStringLiteral("User Name"));
    m_grid->setTextMatrix(0, 2, QStringLiteral("Role"));
    m_grid->setColWidth(0, 820);
    m_grid->setColWidth(1, 3500);
    m_grid->setColWidth(2, 1000);
    m_grid->setColAlignment(1, FlexGrid::flexAlignLeftCenter);
    m_grid->setColAlignment(2, FlexGrid::flexAlignLeftCenter);
    m_grid->setBackColorBkg(16579836L);
    m_grid->setBackColorFixed(15000804L);
    m_grid->setGridColor(14804452L);
    m_grid->setBackColorSel(15306770L);
    m_grid->setAllowUserResizing(FlexGrid::flexResizeBoth);
    m_grid->setSelectionMode(FlexGrid::flexSelectionByRow);
    FormatGridHeader(m_grid);
}

bool frmSubjectUser::RetriveGrid(
    const QString& userIdFilter, const QString& userNameFilter, const QString& sort, long p_navigate)
{
    const bool filled = m_pager->fill(m_grid, userIdFilter, userNameFilter, sort, p_navigate);
    // After each fill the current row is moved back to the header row.
    m_grid->setRow(0);
    return filled;
}

void frmSubjectUser::listUsers(long p_navigate)
{
    // DefineGrid runs again after the refill so the header texts, widths and colours are set on
    // the filled grid.
    DefineGrid();
    emptyGrid();
    showListFace(true);
    m_pageControl->setDisableButton(0);
    // The id box is enabled again because editing disables it.
    m_txtuserid->setEnabled(true);
    refillGrid(p_navigate);
    DefineGrid();
    // From here the next save inserts a new user, unless an edit is opened first.
    m_editMode = false;
    // The first change in the allowed list clears a preselected first item again.
    m_clearFirstSelection = true;
}

void frmSubjectUser::refillGrid(long p_navigate)
{
    // The same search text is passed as both filters, and the list is sorted by UserName.
    RetriveGrid(m_searchText, m_searchText, QStringLiteral("UserName"), p_navigate);
    // The navigation bar shows RecordsLabelText as it stands after the fill.
    m_navigation->setRecordsLabel(RecordsLabelText);
}

void frmSubjectUser::imgGo_Click()
{
    try {
        // A click that arrives while a grid is loading is ignored, so a second refill cannot start
        // in the middle of one.
        if (GridLoading)
            return;
        // The taken text is kept in m_searchText, so later page moves and reloads keep the same
        // filter.
        m_searchText = modUtility::TakeSearchText(m_txtSearch, ActiveFormTitle).trimmed();
        emptyGrid();
        refillGrid(-1);
        DefineGrid();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmSubjectUser - imgGo_Click"), e);
    }
}

void frmSubjectUser::cboPageSize_Click()
{
    try {
        // Pending non-input events are handled before and after the reload, while user input
        // waits. The combo is locked in between.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_cboPageSize->setLocked(true);
        // GridPageSize comes from the chosen item's data and is used by every later fill.
        GridPageSize = int(m_cboPageSize->ItemData(m_cboPageSize->ListIndex()));
        if (!GridLoading)
            ExecuteAction(action::INT_LIST, -1);
        m_cboPageSize->setLocked(false);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (const std::exception& e) {
        // The lock is also released when the reload throws, so the combo is not left locked.
        m_cboPageSize->setLocked(false);
        ReportError(QStringLiteral("frmSubjectUser - cboPageSize_Click"), e);
    }
}

void frmSubjectUser::ctrlNavigation1_NavigationClick(int mode)
{
    // Navigation codes 11 to 14 map to the first, previous, next and last page. Any other code is
    // ignored.
    switch (mode) {
    case 11:
        ExecuteAction(action::INT_LIST, action::PAGE_FIRST);
        break;
    case 12:
        ExecuteAction(action::INT_LIST, action::PAGE_PREVIOUS);
        break;
    case 13:
        ExecuteAction(action::INT_LIST, action::PAGE_NEXT);
        break;
    case 14:
        ExecuteAction(action::INT_LIST, action::PAGE_LAST);
        break;
    default:
        break;
    }
}

int frmSubjectUser::ExecuteAction(int mode, long p_navigate)
{
    try {
        // The first switch only guards the actions that change users. Clear, list and edit run for
        // anyone, and editing only opens the entry face, because saving is checked again here.
        switch (mode) {
        case action::INT_ADD:
        case action::INT_SAVE:
        case action::INT_SAVE_CONTINUE:
        case action::INT_SAVE_DIRTY:
        case action::INT_DELETE:
            // Only an administrator changes users, however the action is reached.
            if (shellui::refuseUnlessAdministrator(kWhat))
                return 0;
            break;
        default:
            break;
        }
        switch (mode) {
        case action::INT_ADD:
            addUser();
            break;
        case action::INT_SAVE:
        case action::INT_SAVE_CONTINUE:
        case action::INT_SAVE_DIRTY:
            saveUser(mode);
            break;
        case action::INT_DELETE:
            deleteUsers();
            break;
        case action::INT_CLEAR:
            clearEntry();
            break;
        case action::INT_LIST:
            listUsers(p_navigate);
            break;
        case action::INT_EDIT:
            editUser();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmSubjectUser - ExecuteAction"), e);
    }
    // The result is 0 on every path, including after an error has been reported.
    return 0;
}

// --- adding and editing -----------------------------------------------------------------------

void frmSubjectUser::showPasswordBoxes(bool show)
{
    // In edit mode these are hidden, so an existing user's password changes only through the
    // Change Password tab.
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_lblPassword, m_txtuserpassword, m_lblConfirmPassword, m_txtConfirmPassword })
        w->setVisible(show);
}

void frmSubjectUser::addUser()
{
    m_pageControl->Disable_Button(2);
    m_pageControl->setDisableButton(3);
    // The group is shown again because loading an administrator hides it.
    m_subjectSelection->show();
    // When a box changes from checked to unchecked, toggled fires rightBox_Click and its right
    // field becomes 0.
    m_chkEdit->setChecked(false);
    m_chkDelete->setChecked(false);
    m_chkApprovedQuestion->setChecked(false);
    m_listFace->hide();
    m_txtusername->clear();
    m_txtuserid->clear();
    m_txtuserpassword->clear();
    m_txtConfirmPassword->clear();
    // If the box was checked, unchecking it fires chkRole_Click, which enables the right boxes and
    // refills the available list.
    m_chkRole->setChecked(false);
    m_tab->setCurrentIndex(0);
    m_entryFace->show();

    // The available list is refilled and the allowed list cleared, so a new user starts with no
    // subjects.
    FillAvailableSubjects();
    m_lstSelected->Clear();
    m_lbltotal1->setText(QStringLiteral("( 0 )"));

    m_txtuserid->setEnabled(true);
    showPasswordBoxes(true);
    // With edit mode off, saveUser inserts using the id typed in the box.
    m_editMode = false;
}

void frmSubjectUser::editUser()
{
    // An empty list holds only the blank row that emptyGrid leaves, so there is nothing to edit.
    if (m_grid->Rows() < 2 || m_grid->TextMatrix(1, 0).isEmpty())
        return;
    // A selection on row 0 means only the header is selected.
    if (m_grid->RowSel() == 0) {
        systemBox(kNoRowSelected);
        return;
    }
    showEntryForEdit();
}

void frmSubjectUser::showEntryForEdit()
{
    // Edit mode is set before SetData, because SetData hides the password boxes only in edit mode.
    m_editMode = true;
    m_listFace->hide();
    m_tab->setCurrentIndex(0);
    m_entryFace->show();
    SetData();
    m_txtuserid->setEnabled(false);
}

void frmSubjectUser::msgriduserdetail_DblClick()
{
    try {
        const int row = m_grid->Row();
        // A double click on the header or on the blank row does nothing.
        if (row < 1 || m_grid->TextMatrix(row, 0).isEmpty())
            return;
        showEntryForEdit();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmSubjectUser - msgriduserdetail_DblClick"), e);
    }
}

void frmSubjectUser::SetData()
{
    // The guard keeps SettingComboValue set while the boxes are filled from the grid row.
    SettingValues setting;
    const int row = m_grid->Row();
    m_txtuserid->setText(m_grid->TextMatrix(row, 0));
    m_txtusername->setText(m_grid->TextMatrix(row, 1));
    // Checking the role fires chkRole_Click, which zeroes the three rights. GetUserRights runs
    // after this, so the stored rights replace those zeros.
    m_chkRole->setChecked(m_grid->TextMatrix(row, 2) == QLatin1String("Admin"));

    // If no stored user matches, the right fields keep the values they had before.
    GetUserRights();
    // Each setChecked that changes a box fires rightBox_Click, which writes the same value back
    // into its field.
    m_chkDelete->setChecked(m_rightDelete == 1);
    m_chkEdit->setChecked(m_rightEdit == 1);
    m_chkApprovedQuestion->setChecked(m_rightApprove == 1);

    if (m_chkRole->isChecked()) {
        systemBox(QStringLiteral("All subjects will be allowed for \"Admin\"role"));
        m_subjectSelection->hide();
        m_lstAvailable->hide();
        m_lstSelected->hide();
    }

    // The available list is refilled and the allowed list emptied. LoadUserSubjects then moves the
    // user's stored subjects across.
    FillAvailableSubjects();
    m_lstSelected->Clear();
    LoadUserSubjects(m_txtuserid->text());
    m_txtuserid->setEnabled(false);
    // The callers in this file set m_editMode before calling, so the password boxes end up hidden.
    if (m_editMode)
        showPasswordBoxes(false);
}

void frmSubjectUser::GetUserRights()
{
    try {
        // The user is looked up by the trimmed id. If the user is not found, the rights are left
        // untouched.
        const auto user = UserStore(SharedConnection()).user(m_txtuserid->text().trimmed());
        if (user) {
            m_rightDelete = user->canDelete;
            m_rightEdit = user->canEdit;
            m_rightApprove = user->canApprove;
        }
    } catch (const std::exception& e) {
        // A lookup failure is shown in a message box and not rethrown, so SetData carries on.
        systemBox(platform::errorDescription(e), 64);
    }
}

void frmSubjectUser::chkRole_Click()
{
    const bool admin = m_chkRole->isChecked();
    // An administrator gets no individual rights. saveUser copies these zeros into the stored
    // user.
    if (admin) {
        m_rightDelete = 0;
        m_rightEdit = 0;
        m_rightApprove = 0;
    }
    for (QCheckBox* box : { m_chkDelete, m_chkEdit, m_chkApprovedQuestion })
        box->setEnabled(!admin);

    // Unchecking the role of the built-in administrator is refused. Checking the box again fires
    // this handler with admin set, which hides the subject lists and zeroes the rights.
    if (!admin && UserStore::isBuiltInAdmin(m_txtuserid->text())) {
        systemBox(QStringLiteral("You cannot change role of \"admin\" userid."));
        m_chkRole->setChecked(true);
        return;
    }
    // For a normal user the subject lists are shown again and the available list is refilled. The
    // allowed count is shown with its current items.
    if (!admin) {
        m_subjectSelection->show();
        m_lstAvailable->show();
        m_lstSelected->show();
        FillAvailableSubjects();
        m_lbltotal1->setText(QStringLiteral("( %1 )").arg(m_lstSelected->ListCount()));
        return;
    }
    // For an administrator the allowed list is emptied and hidden, matching saveUser, which stores
    // no subjects when the role is 1.
    m_subjectSelection->hide();
    m_lstAvailable->hide();
    m_lstSelected->Clear();
    m_lstSelected->hide();
}

void frmSubjectUser::rightBox_Click(QCheckBox* box, int& right)
{
    // The field becomes 1 when the box is checked and 0 when it is not.
    right = box->isChecked() ? 1 : 0;
}

void frmSubjectUser::FillAvailableSubjects()
{
    try {
        const QList<UserStore::SubjectEntry> subjects = UserStore(SharedConnection()).availableSubjects();
        // When no subjects come back, the method returns before Clear, so the list keeps its
        // earlier items and count.
        if (subjects.isEmpty())
            return;
        m_lstAvailable->Clear();
        for (const UserStore::SubjectEntry& s : subjects)
            m_lstAvailable->AddItem(s.text, s.subjectId);
        // Focus is set only when the list can take it, because the list is hidden for
        // administrators.
        if (m_lstAvailable->isEnabled() && m_lstAvailable->isVisible())
            m_lstAvailable->setFocus();
        m_lbltotal->setText(QStringLiteral("(%1)").arg(m_lstAvailable->ListCount()));
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmSubjectUser - FillAvailableSubjects"), e);
    }
}

void frmSubjectUser::LoadUserSubjects(const QString& userId)
{
    try {
        // Each stored subject id is compared with the text in column 1. For example, id 12 matches
        // the row whose column 1 reads "12", and that row moves to the allowed list with its item
        // data. Ids that no available row matches are skipped.
        for (const qint64 subjectId : UserStore(SharedConnection()).subjectIds(userId)) {
            for (int i = 0; i < m_lstAvailable->ListCount(); ++i) {
                if (m_lstAvailable->List(i, 1) == QString::number(subjectId)) {
                    m_lstSelected->AddItem(m_lstAvailable->List(i, 0), m_lstAvailable->ItemData(i));
                    m_lstAvailable->RemoveItem(i);
                    // The loop stops right after RemoveItem, so the shifted indexes are never
                    // read.
                    break;
                }
            }
        }
        // Both counts are refreshed after every move, in the "( n )" format.
        showCounts(QStringLiteral("( %1 )"), QStringLiteral("( %1 )"));
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmSubjectUser - LoadUserSubjects"), e);
    }
}

// Each format takes the count as %1. Callers pass different spacing around it.
void frmSubjectUser::showCounts(const QString& availableFormat, const QString& allowedFormat)
{
    m_lbltotal->setText(availableFormat.arg(m_lstAvailable->ListCount()));
    m_lbltotal1->setText(allowedFormat.arg(m_lstSelected->ListCount()));
}

bool frmSubjectUser::moveSelected(TwoColumnList* from, TwoColumnList* to)
{
    // The first pass stops at the first selected item. With nothing selected, neither list nor the
    // counts change.
    bool any = false;
    for (int i = 0; i < from->ListCount() && !any; ++i)
        any = from->Selected(i);
    if (!any)
        return false;
    // Going from the last index down means RemoveItem never shifts an item that has not been
    // visited yet. For example, with items 1 and 3 selected, 3 is removed first and 1 keeps its
    // index. Items arrive in the target list in reverse order.
    for (int i = from->ListCount() - 1; i >= 0; --i) {
        if (!from->Selected(i))
            continue;
        to->AddItem(from->List(i, 0), from->ItemData(i));
        from->RemoveItem(i);
    }
    if (from->isEnabled() && from->isVisible())
        from->setFocus();
    return true;
}

void frmSubjectUser::cmdinsert_Click()
{
    try {
        // The counts are updated only when something moved.
        if (moveSelected(m_lstAvailable, m_lstSelected))
            showCounts(QStringLiteral("(%1)"), QStringLiteral("( %1)"));
    } catch (const std::exception& e) {
        // A failure while inserting is shown as a plain message box, while cmdRemove_Click reports
        // its failure through ReportError.
        systemBox(platform::errorDescription(e), 64);
    }
}

void frmSubjectUser::cmdRemove_Click()
{
    try {
        if (moveSelected(m_lstSelected, m_lstAvailable))
            showCounts(QStringLiteral("( %1 )"), QStringLiteral("( %1 )"));
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmSubjectUser - cmdRemove_Click"), e);
    }
}

void frmSubjectUser::lstselectedsubject_Change()
{
    // This happens once: if item 0 is selected while the current index is elsewhere, item 0 is
    // deselected. The flag is dropped after the first change either way.
    if (m_clearFirstSelection && m_lstSelected->ListCount() > 0 && m_lstSelected->Selected(0)
        && m_lstSelected->ListIndex() != 0)
        m_lstSelected->setSelected(0, false);
    m_clearFirstSelection = false;
}

QList<qint64> frmSubjectUser::allowedSubjectIds() const
{
    QList<qint64> ids;
    // The ids are the allowed list's item data, in list order.
    for (int i = 0; i < m_lstSelected->ListCount(); ++i)
        ids.append(m_lstSelected->ItemData(i));
    return ids;
}

// --- saving -----------------------------------------------------------------------------------

bool frmSubjectUser::Findingerror()
{
    // The helper shows the alert, then selects the text of the given box, or of the focused line
    // edit when none is given. It returns true so that each check can return it directly.
    auto refuse = [](const QString& text, QLineEdit* focusBox) {
        ShowAlert(QString(), -1, text, 64, kCaption);
        QLineEdit* focused = focusBox;
        if (!focused)
            focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (focused)
            shellui::selectAllText(focused);
        return true;
    };
    try {
        if (m_txtuserid->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Please enter user id."), nullptr);
        if (m_txtusername->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Please enter user name."), m_txtusername);
        // Password rules apply only when adding, because an edit never stores a password.
        if (!m_editMode) {
            if (m_txtuserpassword->text().trimmed().isEmpty())
                return refuse(QStringLiteral("Please enter password."), m_txtuserpassword);
            // The length is counted after trimming, so "  abc  " counts as 3 and is refused. Only
            // the password box is cleared here.
            if (m_txtuserpassword->text().trimmed().size() < 5) {
                m_txtuserpassword->clear();
                return refuse(kShortPassword, m_txtuserpassword);
            }
            if (m_txtConfirmPassword->text().trimmed().isEmpty()) {
                m_txtConfirmPassword->clear();
                return refuse(QStringLiteral("Please enter confirm password."), m_txtConfirmPassword);
            }
            if (m_txtConfirmPassword->text().trimmed().size() < 5)
                return refuse(kShortPassword, m_txtConfirmPassword);
            // The untrimmed texts are compared, so "abcde" and "abcde " do not match. Both boxes
            // are then cleared.
            if (m_txtuserpassword->text() != m_txtConfirmPassword->text()) {
                m_txtuserpassword->clear();
                m_txtConfirmPassword->clear();
                return refuse(QStringLiteral("Password and confirm password do not match."), m_txtuserpassword);
            }
        }
        return false;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("frmSubjectUser - Findingerror"), e);
        // A failure during the checks also stops the save.
        return true;
    }
}

bool frmSubjectUser::IsUserExists(const QString& userId)
{
    db::Recordset rs;
    // The query asks for users whose UserID is this id.
    clsGetRec().ADMIN_USER(rs, QStringLiteral("UserID"), userId, QString(), QString(), QString(), QString());
    // A recordset that did not open throws, so saveUser shows the error instead of treating the id
    // as free.
    if (!rs.isOpen())
        throw platform::Error(db::ErrNoConnection, QStringLiteral("The user list could not be read."));
    return !rs.eof();
}

void frmSubjectUser::saveUser(int mode)
{
    // Validation shows its own message, so a refused save simply returns.
    if (Findingerror())
        return;
    try {
        UserStore store(SharedConnection());
        UserStore::User user;
        user.userName = m_txtusername->text();
        user.role = m_chkRole->isChecked() ? 1 : 0;
        user.canDelete = m_rightDelete;
        user.canEdit = m_rightEdit;
        user.canApprove = m_rightApprove;
        // An administrator is stored with an empty subject list. Everyone else gets the ids from
        // the allowed list.
        const QList<qint64> subjects = user.role == 1 ? QList<qint64>() : allowedSubjectIds();

        if (m_editMode) {
            // An edit takes the id from the grid's current row, not from the id box, which is
            // disabled while editing. When updateUser changes no row, an error is thrown, and the
            // catch below shows it.
            user.userId = m_grid->TextMatrix(m_grid->Row(), 0);
            if (store.updateUser(user, subjects) == 0)
                throw platform::Error(0, QStringLiteral("The user \"%1\" no longer exists.").arg(user.userId));
            ShowAlert(QString(), -1, kUserSaved, 64, ApplicationTitle());
        } else {
            user.userId = m_txtuserid->text();
            // A duplicate id stops the insert with focus on the id box, and nothing is cleared.
            if (IsUserExists(user.userId)) {
                systemBox(QStringLiteral("UserId already exist."));
                m_txtuserid->setFocus();
                return;
            }
            // The digest is taken from the box text as typed, spaces included, even though the
            // length check trimmed it.
            const QString digest = MD5().DigestString(m_txtuserpassword->text());
            // Any result other than one inserted row returns without a message and leaves the
            // entry as it was.
            if (store.insertUser(user, digest, subjects) != 1)
                return;
            ShowAlert(QString(), -1, kUserSaved, 64, ApplicationTitle());
        }
    } catch (const std::exception& e) {
        // After a failure the method returns before the boxes are cleared, so the typed values
        // stay for another try.
        systemBox(platform::errorDescription(e), 64);
        return;
    }

    // A plain save clears the entry and goes back to the reloaded list. When adding, the id box is
    // also cleared and focused.
    if (mode == action::INT_SAVE) {
        m_txtusername->clear();
        m_txtuserpassword->clear();
        m_txtConfirmPassword->clear();
        if (!m_editMode) {
            m_txtuserid->clear();
            m_txtuserid->setFocus();
        }
        listUsers(-1);
        return;
    }
    // The other save modes stay on the entry face and empty it, including the allowed list.
    // m_editMode is not changed, so a following save still updates the grid's current row.
    m_txtuserid->clear();
    if (!m_editMode)
        m_txtuserid->setFocus();
    m_txtusername->clear();
    m_txtuserpassword->clear();
    m_txtConfirmPassword->clear();
    m_lstSelected->Clear();
}

void frmSubjectUser::clearEntry()
{
    // Only the name and password boxes are cleared. The id, role, rights and subjects stay.
    m_txtuserpassword->clear();
    m_txtusername->clear();
    m_txtConfirmPassword->clear();
}

// --- deleting ---------------------------------------------------------------------------------

void frmSubjectUser::deleteUsers()
{
    // These guards are the same as in editUser: an empty list or a header-only selection stops the
    // delete.
    if (m_grid->Rows() < 2 || m_grid->TextMatrix(1, 0).isEmpty())
        return;
    if (m_grid->RowSel() == 0) {
        systemBox(kNoRowSelected);
        return;
    }
    // If the current row is the built-in administrator, the delete is refused before the
    // confirmation is asked.
    if (UserStore::isBuiltInAdmin(m_grid->TextMatrix(m_grid->Row(), 0))) {
        systemBox(kCannotDeleteAdmin);
        return;
    }
    if (ShowAlert(QString(), -1, QStringLiteral("Are you sure you want to delete this user?"), 68, AppTitle) != 6)
        return;

    // The range runs from Row to RowSel in either direction. For example, Row 5 and RowSel 2 give
    // rows 2 to 5. Starting at 1 skips the header, and the Rows() bound stops at the last row.
    const int first = qMin(m_grid->Row(), m_grid->RowSel());
    const int last = qMax(m_grid->Row(), m_grid->RowSel());
    QStringList ids;
    for (int r = qMax(first, 1); r <= last && r < m_grid->Rows(); ++r)
        ids.append(m_grid->TextMatrix(r, 0));

    // The built-in administrator in the selection is refused; the other users are deleted.
    bool refusedAdmin = false;
    UserStore store(SharedConnection());
    // For the built-in administrator the message is shown only once, however often it appears.
    // Blank ids, such as the empty placeholder row, are skipped.
    for (const QString& id : ids) {
        if (UserStore::isBuiltInAdmin(id)) {
            if (!refusedAdmin)
                systemBox(kCannotDeleteAdmin);
            refusedAdmin = true;
            continue;
        }
        if (id.isEmpty())
            continue;
        store.deleteUser(id);
    }
    // The list is reloaded even when nothing was deleted, which also takes the window out of edit
    // mode.
    listUsers(-1);
}

// --- a user's password ------------------------------------------------------------------------

void frmSubjectUser::SSTab1_Click()
{
    // Only a switch to the password tab is handled.
    if (m_tab->currentIndex() != 1)
        return;
    // Without a user id on the first tab there is no one to change. Both display boxes are cleared
    // and the password tab stays current.
    if (m_txtuserid->text().trimmed().isEmpty()) {
        m_txtUserIDchgpswd->clear();
        m_txtUserNamechgpaswd->clear();
        systemBox(QStringLiteral("First select a user that you want to change password from user list view."));
        return;
    }
    // The user shown on the first tab is copied, and the new-password boxes are cleared for fresh
    // input.
    m_txtUserIDchgpswd->setText(m_txtuserid->text());
    m_txtUserNamechgpaswd->setText(m_txtusername->text());
    m_txtNewPassword->clear();
    m_txtConfirmNewPassword->clear();
}

bool frmSubjectUser::FindingErrorChngPswd()
{
    // Blank and short entries are refused by the shared check. After that the untrimmed texts must
    // match exactly.
    if (shellui::refuseBlankOrShortPassword(m_txtNewPassword, m_txtConfirmNewPassword))
        return true;
    if (m_txtNewPassword->text() != m_txtConfirmNewPassword->text()) {
        m_txtNewPassword->clear();
        m_txtConfirmNewPassword->clear();
        shellui::noticeAndSelect(QStringLiteral("New password and confirm password do not match."), m_txtNewPassword);
        return true;
    }
    return false;
}

void frmSubjectUser::UpdateUser()
{
    // The digest is taken from the untrimmed new password, while the id is trimmed before the
    // lookup.
    const QString digest = MD5().DigestString(m_txtNewPassword->text());
    const qint64 changed
        = UserStore(SharedConnection()).setPasswordDigest(m_txtUserIDchgpswd->text().trimmed(), digest);
    // Success is reported only when exactly one row changed. Any other count shows "Invalid
    // password.".
    ShowAlert(QString(), -1,
        changed == 1 ? QStringLiteral("Password changed successfully.") : QStringLiteral("Invalid password."), 64,
        ActiveFormTitle);
}

void frmSubjectUser::lblTab2ChangePassword_Click()
{
    try {
        // This button does not go through ExecuteAction, so it checks for an administrator itself.
        if (shellui::refuseUnlessAdministrator(kWhat))
            return;
        if (FindingErrorChngPswd())
            return;
        UpdateUser();
    } catch (const std::exception& e) {
        shellui::showErrorBox(e);
    }
}
