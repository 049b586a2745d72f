#pragma once

#include "shell/AdminWindow.h"

#include <memory>

class FlexGrid;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TwoColumnCombo;
class TwoColumnList;
class UserListPager;
class ctlDMLOperation;
class ctrlNavigation;
class ctrlPageControl;
namespace platform {
class ClickableImage;
}

// User management for administrators: the paged user list, a user's role, rights and allowed
// subjects, deletion and a user's password.
class frmSubjectUser : public AdminWindow
{
    Q_OBJECT
public:
    explicit frmSubjectUser(QWidget* parent = nullptr);
    ~frmSubjectUser() override;

    QString MenuName() const override { return QStringLiteral("User Management"); }
    QString MenuItemName() const override { return QStringLiteral("Users"); }
    // 1 add, 2 save and list, 10 and 12 save and continue, 3 delete, 4 clear, 5 list, 9 edit.
    int ExecuteAction(int mode, long p_navigate = 0) override;

    // One page of the user list into the grid (page selector as the record classes take it).
    bool RetriveGrid(const QString& userIdFilter, const QString& userNameFilter, const QString& sort, long p_navigate);
    void DefineGrid();
    void SetData();
    void GetUserRights();
    void FillAvailableSubjects();
    void LoadUserSubjects(const QString& userId);
    // True when the save must stop (its message has been shown).
    bool Findingerror();
    bool IsUserExists(const QString& userId);
    bool FindingErrorChngPswd();
    void UpdateUser();
    void SetToolTips();

    // Handlers.
    void imgGo_Click();
    void cboPageSize_Click();
    void msgriduserdetail_DblClick();
    void ctrlNavigation1_NavigationClick(int mode);
    void chkRole_Click();
    void cmdinsert_Click();
    void cmdRemove_Click();
    void lstselectedsubject_Change();
    void SSTab1_Click();
    void lblTab2ChangePassword_Click();

    bool EditMode() const { return m_editMode; }
    int UserRightDelete() const { return m_rightDelete; }
    int UserRightEdit() const { return m_rightEdit; }
    int UserRightApprove() const { return m_rightApprove; }

    FlexGrid* msgriduserdetail() const { return m_grid; }
    QLineEdit* txtSearch() const { return m_txtSearch; }
    QLineEdit* txtuserid() const { return m_txtuserid; }
    QLineEdit* txtusername() const { return m_txtusername; }
    QLineEdit* txtuserpassword() const { return m_txtuserpassword; }
    QLineEdit* txtConfirmPassword() const { return m_txtConfirmPassword; }
    QLineEdit* txtUserIDchgpswd() const { return m_txtUserIDchgpswd; }
    QLineEdit* txtUserNamechgpaswd() const { return m_txtUserNamechgpaswd; }
    QLineEdit* txtNewPassword() const { return m_txtNewPassword; }
    QLineEdit* txtConfirmNewPassword() const { return m_txtConfirmNewPassword; }
    QCheckBox* chkRole() const { return m_chkRole; }
    QCheckBox* chkDelete() const { return m_chkDelete; }
    QCheckBox* chkEdit() const { return m_chkEdit; }
    QCheckBox* chkApprovedQuestion() const { return m_chkApprovedQuestion; }
    TwoColumnList* lstavailablesubject() const { return m_lstAvailable; }
    TwoColumnList* lstselectedsubject() const { return m_lstSelected; }
    TwoColumnCombo* cboPageSize() const { return m_cboPageSize; }
    QTabWidget* SSTab1() const { return m_tab; }
    QFrame* listFace() const { return m_listFace; }
    QFrame* entryFace() const { return m_entryFace; }
    QGroupBox* frmSubjectSelection() const { return m_subjectSelection; }
    ctrlNavigation* ctrlNavigation1() const { return m_navigation; }
    ctrlPageControl* ctrlPageControl1() const { return m_pageControl; }

private:
    void buildListFace();
    void buildEntryFace();
    void listUsers(long p_navigate);
    // The page of the user list that matches the search text into the grid, and its record counter.
    void refillGrid(long p_navigate);
    void addUser();
    void editUser();
    // The entry face with the grid's current user, for editing.
    void showEntryForEdit();
    void saveUser(int mode);
    void deleteUsers();
    void clearEntry();
    void showListFace(bool list);
    void showPasswordBoxes(bool show);
    void emptyGrid();
    void rightBox_Click(QCheckBox* box, int& right);
    // Moves the selected subjects from one list to the other; false when none is selected.
    bool moveSelected(TwoColumnList* from, TwoColumnList* to);
    void showCounts(const QString& availableFormat, const QString& allowedFormat);
    QList<qint64> allowedSubjectIds() const;

    // Window state.
    bool m_editMode = false;
    QString m_searchText;
    int m_rightDelete = 0;
    int m_rightEdit = 0;
    int m_rightApprove = 0;
    bool m_clearFirstSelection = true;
    long m_pageSelector = -1;
    std::unique_ptr<UserListPager> m_pager;

    // List face.
    QFrame* m_listFace = nullptr;
    QLineEdit* m_txtSearch = nullptr;
    platform::ClickableImage* m_imgGo = nullptr;
    ctlDMLOperation* m_dml = nullptr;
    ctrlNavigation* m_navigation = nullptr;
    FlexGrid* m_grid = nullptr;
    TwoColumnCombo* m_cboPageSize = nullptr;

    // Entry face.
    QFrame* m_entryFace = nullptr;
    QTabWidget* m_tab = nullptr;
    QWidget* m_frUserAdmin = nullptr;
    QLineEdit* m_txtuserid = nullptr;
    QLineEdit* m_txtusername = nullptr;
    QLineEdit* m_txtuserpassword = nullptr;
    QLineEdit* m_txtConfirmPassword = nullptr;
    QLabel* m_lblPassword = nullptr;
    QLabel* m_lblConfirmPassword = nullptr;
    QCheckBox* m_chkRole = nullptr;
    QCheckBox* m_chkDelete = nullptr;
    QCheckBox* m_chkEdit = nullptr;
    QCheckBox* m_chkApprovedQuestion = nullptr;
    QGroupBox* m_subjectSelection = nullptr;
    TwoColumnList* m_lstAvailable = nullptr;
    TwoColumnList* m_lstSelected = nullptr;
    QLabel* m_lbltotal = nullptr;
    QLabel* m_lbltotal1 = nullptr;
    ctrlPageControl* m_pageControl = nullptr;
    QLineEdit* m_txtUserIDchgpswd = nullptr;
    QLineEdit* m_txtUserNamechgpaswd = nullptr;
    QLineEdit* m_txtNewPassword = nullptr;
    QLineEdit* m_txtConfirmNewPassword = nullptr;
};
