#pragma once

// The one pattern of the catalogue windows (boards, classes, subjects, chapters, topics, submitters,
// flash cards): a list face (search, paged grid, Add/Edit/Delete bar, page bar, page size) and an entry
// face (the record's fields, the record bar between the record arrows), every command run through
// ExecuteAction. The points where the windows differ are the settings of CatalogueVariant; what a
// window keeps of its own (fields, filters, record class) comes in through the virtual members.

#include "core/ChildForm.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <QWidget>
#include <optional>

class CatalogueRecord;
class CourseChain;
class FlexGrid;
class QFrame;
class QLabel;
class QLineEdit;
class TwoColumnCombo;
class ctlDMLOperation;
class ctrlNavigation;
class ctrlPageControl;

namespace platform {
class ClickableImage;
}

// One column of a window's list grid.
struct CatalogueColumn
{
    QString header;
    int width = 0; // twips; 0 hides the column
    bool text = false; // left-aligned text column
};

// What a window is: its names, its grid and its texts.
struct CatalogueEntity
{
    QString formName; // "frmBoard": object name, error locations, message section
    QString entityName; // "Board": caption, tag, MenuItemName, ActiveFormTitle, export sheet
    QString messageSection; // section of "inimessages.ini"
    QString toolTipSection; // section of "initooltips.ini"
    QString gridName; // "msgridBoard"
    QString gridToolTipKey; // "boardGrid"
    QString idBoxName; // "txtBoardID"
    QString busyPrefix; // " Deleting -> Board: "
    int nameColumn = 1; // the grid column that names a row (busy text of a delete)
    int noDataColumn = 1; // the grid column that tells an empty list
    int idColumn = 0; // the grid column that holds a row's id (edit and delete)
    QVector<CatalogueColumn> columns;
    QString exportTitle; // "List of Board(s)"
    QString exportSheetName; // the sheet name the export passes; empty: entityName

    // The names that follow from the entity's name alone ("Board": "frmBoard", "msgridBoard",
    // "txtBoardID", " Deleting -> Board: ", "List of Board(s)"); the rest is left to the window.
    static CatalogueEntity named(const QString& name);
};

// The points where the catalogue windows differ.
struct CatalogueVariant
{
    bool hourglassDuringAction = true; // the hourglass while ExecuteAction works
    bool reportActionErrors = true; // an error inside ExecuteAction shows "<form> - ExecuteAction"
    bool unloadAfterSave = false; // UnloadDataWindows after every save action
    bool entryHiddenOnList = true; // list face: entry frame hidden, or left behind the list frame
    bool listCopiesPageSize = true; // the list action copies the page-size combo into GridPageSize
    bool captionIsActiveTitleAfterList = false; // caption after the list action: ActiveFormTitle, else the entity
    bool setFieldsAddDisablesDelete = true; // SetFields "ADD" sets the record bar's DisableButton to 3
    int deleteMessageStyle = 64; // the message "delete"
    bool deleteMessageTitled = false; // ... with the title ActiveFormTitle, else an empty title
    bool busyWindowPerRow = true; // list-face delete: busy window opened again before each row
    bool rowSelNeededOnBothFaces = false; // a delete needs a selected grid row on the entry face too
    bool lockPaintingDuringArrows = true; // painting locked while the record arrows work
    bool previousPageRowByLimit = false; // arrows, previous page: row 1 after a refused move, else the page size
    bool goIgnoredWhileLoading = false; // the Go button does nothing while GridLoading
    bool pageSizeChangeEvent = false; // the page-size combo lists on Change as well as on Click
    bool arrowsClearDirtyFirst = true; // the record arrows clear IsDirty before their save question
    bool entryFrameResetsRecordBar = false; // the entry frame's mouse-move resets the record bar's pictures
    int disableButtonAfterList = 0; // the record bar's DisableButton after the list action
    bool editNeedsDataRow = true; // the edit action tests the grid for data, not only RowSel
    // Edit with a selected row whose cell in this column is empty says "edit_no_data_available" of
    // "Common"; -1: no such test.
    int editEmptyRowColumn = -1;
    int disableButtonAfterEdit = -1; // the record bar's DisableButton at the end of the edit action; -1 leaves it
    // A message key of the window's section for Edit, and Delete on the list face, on an empty list;
    // empty: Edit says nothing and Delete says "delete_norow_selected".
    QString emptyListMessage;
    QString updateMessage = QStringLiteral("Update"); // after saving an edited record ("save" after a new one)
    bool saveMessageTitled = false; // the save messages titled ActiveFormTitle, else AppTitle
    bool saveDirtyStartsNewRecord = false; // code 12 after its save leaves an empty new record, as code 10
    int pageBarWidth = 7100; // twips of the record bar in view; Preview (from 7200) shows only beyond them
    QStringList dataWindows; // the windows UnloadDataWindows closes, in order
    int saveConfirmStyle = 36; // the question "save_confirm" of closing and listing
    int noDataMessageStyle = 0; // the notice "no_data_found" after a search that found nothing

    // The windows every user may add to, under parent lists, whose edit and delete need rights
    // (chapters, topics).
    static CatalogueVariant userEntries();
};

class CatalogueForm : public QWidget, public IChildForm
{
    Q_OBJECT
public:
    ~CatalogueForm() override;

    // --- child-form members --------------------------------------------------------------------
    QString MenuName() const override { return QStringLiteral("Courses"); }
    QString MenuItemName() const override { return m_entity.entityName; }
    bool IsDirty() const override { return m_isDirty; }
    void setIsDirty(bool dirty) override { m_isDirty = dirty; }
    // Unloads at once on the list face or without unsaved changes; else asks "save_confirm".
    bool CloseForm() override;
    // 0, 2 when validation refused a save, 1 when the record could not be written, or an error number.
    // The window is unloaded only after the outermost action has returned, from the event loop, so
    // a Close inside an action never deletes the window under a frame still running.
    int ExecuteAction(int mode, long p_navigate = 0) final;
    void ZOrder(int position = 0) override;
    int ScreenMode() const override { return m_intMode; }

    static constexpr int kSaveRefused = 2;
    static constexpr int kSaveFailed = 1;

    // --- procedures of the pattern ---------------------------------------------------------------
    int SetFields(const QString& mode, bool flag = false);
    void DefineGrid();
    void loadImages();
    void SetToolTips();
    void MakeRolloverEffect(const QString& name);
    void ShowRecordArrows();
    void HideRecordArrows();
    void UnloadDataWindows();

    // --- handlers (public so that tests can drive them as the user would) -------------------------
    void Form_Activate();
    void Form_KeyPress(int keyAscii);
    void imgClose_Click();
    void ctlDMLOperation1_Click(int mode);
    void ctrlPageControl1_Click(int mode);
    void ctrlNavigation1_NavigationClick(int mode);
    void imgGo_Click();
    void cboPageSize_Click();
    virtual void grid_DblClick();
    void imgRecordNavigation_Click(int index);

    // --- state and controls ------------------------------------------------------------------------
    bool FillingControls = false;
    bool ShowNoDataMessage = false;
    long pageSelector() const { return m_pageSelector; }

    FlexGrid* grid() const { return m_grid; }
    QLineEdit* txtSearch() const { return m_txtSearch; }
    TwoColumnCombo* cboPageSize() const { return m_cboPageSize; }
    ctlDMLOperation* dmlBar() const { return m_dml; }
    ctrlPageControl* pageBar() const { return m_pageBar; }
    ctrlNavigation* navigationBar() const { return m_nav; }
    QFrame* frListView() const { return m_frListView; }
    QFrame* frAddUpdateView() const { return m_frAddUpdateView; }
    QLabel* lblFormCaption() const { return m_lblFormCaption; }
    QLineEdit* idBox() const { return m_idBox; }
    platform::ClickableImage* recordArrow(int index) const { return m_arrows[index]; }
    const CatalogueEntity& entity() const { return m_entity; }
    const CatalogueVariant& variant() const { return m_variant; }
    // The sheet name the export (code 7) passes with the grid.
    QString exportSheetName() const;

protected:
    CatalogueForm(CatalogueEntity entity, CatalogueVariant variant, QWidget* parent);

    // The load; each window's constructor runs it once its own controls are built.
    void Form_Load();

    // The action inside ExecuteAction's frame; windows that check first override it and pass on to
    // this one.
    virtual int performAction(int mode, long p_navigate);
    // True while an action of the window runs (an activation then comes back from its busy window).
    bool actionRunning() const { return m_actionDepth > 0; }

    // The course lists of a window that has them: the pattern fills them on loading, fills them again
    // for the entry face, keeps their positions over an add and a save-and-continue, and takes the
    // list's filters from them before each list.
    void setCourseChain(CourseChain* chain) { m_chain = chain; }
    CourseChain* chain() const { return m_chain; }

    // --- what each window supplies -------------------------------------------------------------
    virtual CatalogueRecord& record() = 0;
    // The grid row Row into the entry face (runs under FillingControls).
    virtual void SetData() = 0;
    // The entry face into the record object.
    virtual void AssingValue() = 0;
    // The window's validation: true when the record must not be saved (after showing why).
    virtual bool Findingerror() = 0;
    // True when another record has the same name; run through duplicateFound().
    virtual bool checkDuplicateEntry() = 0;
    virtual bool writeRecord(int mode) = 0; // the record object's Update
    virtual bool deleteRecord(qint64 id) = 0; // the record object's Delete
    // The record object's RetriveGrid with the window's filters and the trimmed search text.
    virtual bool retrieve(long p_navigate) = 0;
    virtual void clearEntryFields() = 0;
    virtual QWidget* firstField() const = 0;
    // The name of the record shown on the entry face (busy text of its delete).
    virtual QString entryName() const = 0;

    // Points where a window adds to the pattern; the defaults do nothing.
    virtual void beforeLoadLists() { } // load, before the page size lists
    virtual void onActivate() { } // activation, after the caption
    virtual void beforeSetFields(bool /*adding*/) { } // SetFields, before the mode's own steps
    virtual void onAdd(bool /*afterSetFields*/) { } // the add action, around SetFields "ADD"
    virtual void onListFace() { } // the list action, after the list face is shown
    // Code 10 (12 too with saveDirtyStartsNewRecord) after a save: SetFields "ADD", with the course
    // lists where they were.
    virtual void onSaveContinue();
    virtual void onWriteFailed(); // a failed write: focus to the first field
    virtual void onClear() { } // the clear action, under FillingControls, before SetFields "ADD"
    virtual void onPreview() { } // code 11
    virtual void onEdit() { } // the edit action, before SetFields "EDIT"
    virtual void beforeRecordArrows() { } // the record arrows, first step
    virtual bool recordArrowsIgnored() const { return false; } // then: true makes the press do nothing
    virtual QWidget* focusAfterSetFields() const { return firstField(); }
    // The delete, once confirmed: the ids of the rows to delete that must stay (after telling the
    // user why); they are passed over and count as done.
    virtual QList<qint64> keptFromDelete(const QList<qint64>& /*ids*/) { return {}; }
    // The notice after a delete; someKept: keptFromDelete left some rows.
    virtual QString deletedMessage(bool /*someKept*/) const { return message(QStringLiteral("delete")); }
    virtual void onDeleted() { } // after the notice of a delete, before the list

    // For windows where every user may add but editing and deleting need the user's rights.
    // Delete: false without the right, after the refusal (style 7) and closing the data windows.
    bool deleteRightChecked(const QString& refusedText);
    // Edit: the entry face's bar and caption, then the right, a selected row and SetFields "EDIT".
    int editRightChecked(const QString& refusedText);

    // Key filters of a number box (digits and one point) and of a name box (the allowed
    // characters): the key, or 0 after the refusal message with the focus back in the box.
    int decimalKeyChecked(int keyAscii, QWidget* box);
    int nameKeyChecked(int keyAscii, const QString& allowed, const QString& refusal, QWidget* box);

    // A change of an entry field or parent combo marks the record dirty (adding or editing, not
    // while the window fills the fields itself). Windows connect their fields' change signals here.
    void fieldChanged();
    void watchField(QWidget* field); // change and focus colours of an entry field
    void watchFocus(QWidget* control); // focus colours only

    // checkDuplicateEntry with the window's error handling: an error is reported and refuses the save.
    bool duplicateFound();
    // The id of the record shown while editing, for the duplicate tests to leave out; none while adding.
    std::optional<qint64> editedId() const;

    // Message texts of the window's section and of "Common".
    QString message(const QString& key) const;
    static QString commonMessage(const QString& key);
    // An OK box with the information picture titled ActiveFormTitle; focus to the field.
    void refuse(const QString& key, QWidget* focus);

    // The style of the save question on closing: the window's own, or Yes / No / Cancel while the
    // program ends or the user signs out (Cancel then keeps the window and its changes).
    int saveQuestionStyle() const;

    // Unloads the window now, or when the action running ends.
    void unloadMe();
    void reportError(const QString& procedure, const std::exception& e) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Frames' places: windows with parent combos above the list move the list frame down.
    void setListFrameTop(int pixels);
    // Both faces start at `top` below the parent lists; the entry face's record bar sits `barRise`
    // above its bottom. Answers the entry face.
    QWidget* placeFaces(int top, int height, int barRise);

    int m_intMode = action::MODE_LIST;
    CatalogueEntity m_entity;
    CatalogueVariant m_variant;

private:
    int runAction(int mode, long p_navigate);
    int saveAction(int mode);
    int deleteAction();
    int clearAction();
    int listAction(long p_navigate);
    int editAction();
    bool runSetData();
    bool runAssingValue();
    bool validate();
    void showListFace();
    void restoreChain(); // the course lists chosen again where they were remembered
    void buildControls();
    void connectHandlers();
    void restoreHover(QObject* over);
    void showEvent(QShowEvent* e) override;

    bool m_isDirty = false;
    long m_pageSelector = -1;
    bool m_searchForNothing = false; // Go on a search box that held only control characters
    int m_actionDepth = 0;
    bool m_unloadPending = false;
    bool m_activationHooked = false;
    CourseChain* m_chain = nullptr;

    QLabel* m_lblFormCaption = nullptr;
    platform::ClickableImage* m_imgClose[2] = { nullptr, nullptr };
    QFrame* m_frListView = nullptr;
    QFrame* m_frAddUpdateView = nullptr;
    QLineEdit* m_txtSearch = nullptr;
    QLabel* m_imgSearch = nullptr;
    platform::ClickableImage* m_imgGo[2] = { nullptr, nullptr };
    ctlDMLOperation* m_dml = nullptr;
    ctrlNavigation* m_nav = nullptr;
    ctrlPageControl* m_pageBar = nullptr;
    FlexGrid* m_grid = nullptr;
    TwoColumnCombo* m_cboPageSize = nullptr;
    QLabel* m_lblPageSize = nullptr;
    QLabel* m_imgblueline = nullptr;
    QLabel* m_imgGridTopLine = nullptr;
    QLabel* m_imgGridBottomLine = nullptr;
    QLabel* m_imgPagination = nullptr;
    QLineEdit* m_idBox = nullptr;
    QWidget* m_picture1 = nullptr;
    platform::ClickableImage* m_arrows[2] = { nullptr, nullptr };
    QLabel* m_navigateHover[2] = { nullptr, nullptr };
    QLabel* m_navigationOn[2] = { nullptr, nullptr };
    QList<QWidget*> m_fields;
};
