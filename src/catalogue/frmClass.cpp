/*
 * Runs the class window, where each class belongs to a board. classEntity and classVariant give
 * CatalogueForm its grid columns and behaviour flags, and this file fills in the class-specific
 * steps. A single board combo serves both faces: it is moved between its list position and its
 * entry position. It is refilled silently through refillBoards. LastBoardIndex carries the chosen
 * board across activation, add, save-and-continue and the list face, while BoardIdFilter holds the
 * board id that retrieve passes on when listing.
 */
#include "catalogue/frmClass.h"

#include "controls/ctrlPageControl.h"
#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/clsFillCombo.h"
#include "platform/ComboList.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace modMainModule;

namespace {

// Both positions of the board combo and its label share this y; comboToListPlace and
// comboToEntryPlace change only x.
constexpr int kComboRow = 8; // the combo's line on the entry frame
constexpr int kListFrameTop = 68; // the list frame leaves the combo's line in view

// The grid's column order is relied on elsewhere. SetData reads the class id from column 0, the
// board id from column 1 and the name from column 3. The two id columns are hidden and have no
// width, and nameColumn 3 is the Class Name column.
CatalogueEntity classEntity()
{
    CatalogueEntity e = CatalogueEntity::named(QStringLiteral("Class"));
    e.gridToolTipKey = QStringLiteral("classGrid");
    e.nameColumn = 3;
    e.noDataColumn = 2;
    e.columns = { { QStringLiteral("Class ID"), 0, false }, { QStringLiteral("Board ID"), 0, false },
        { QStringLiteral("Board Name"), 2000, true }, { QStringLiteral("Class Name"), 2000, true },
        { QStringLiteral("Class Description"), 7500, true } };
    return e;
}

// Each flag chooses one of CatalogueForm's behaviours for this window; dataWindows lists the other
// windows by their object names.
CatalogueVariant classVariant()
{
    CatalogueVariant v;
    v.hourglassDuringAction = false;
    v.reportActionErrors = false;
    v.unloadAfterSave = false;
    v.entryHiddenOnList = false;
    v.listCopiesPageSize = false;
    v.captionIsActiveTitleAfterList = true;
    v.setFieldsAddDisablesDelete = false;
    v.deleteMessageStyle = 0;
    v.deleteMessageTitled = true;
    v.busyWindowPerRow = false;
    v.rowSelNeededOnBothFaces = true;
    v.lockPaintingDuringArrows = false;
    v.previousPageRowByLimit = true;
    v.goIgnoredWhileLoading = true;
    v.pageSizeChangeEvent = true;
    v.arrowsClearDirtyFirst = false;
    v.entryFrameResetsRecordBar = true;
    v.dataWindows = { QStringLiteral("frmQuestionEditor"), QStringLiteral("frmQuestionEntry"),
        QStringLiteral("frmQuestionPreview"), QStringLiteral("frmFlashCard"), QStringLiteral("frmChapter"),
        QStringLiteral("frmSubject"), QStringLiteral("frmBoard"), QStringLiteral("frmSubmitter"),
        QStringLiteral("frmImportData"), QStringLiteral("frmExportData") };
    return v;
}

} // namespace

// The board combo and its label are children of the entry frame but start at their list positions.
// The three fields go through watchField so that edits to them reach the pattern. Form_Load runs
// last because it needs every control and the list frame's top to exist already.
frmClass::frmClass(QWidget* parent)
    : CatalogueForm(classEntity(), classVariant(), parent)
{
    QWidget* entry = frAddUpdateView();
    m_Label1 = new QLabel(QStringLiteral("Board Name:"), entry);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_cboBoard = new TwoColumnCombo(entry);
    m_cboBoard->setObjectName(QStringLiteral("cboBoard"));
    m_cboBoard->resize(260, 22);
    m_Label1->resize(80, 22);
    comboToListPlace();

    m_lblClass = new QLabel(QStringLiteral("Class:"), entry);
    m_lblClass->setObjectName(QStringLiteral("lblClass"));
    m_lblClass->setGeometry(146, 52, 70, 22);
    m_txtClass = new QLineEdit(entry);
    m_txtClass->setObjectName(QStringLiteral("txtClass"));
    m_txtClass->setGeometry(223, 52, 330, 22);

    m_lblDescription = new QLabel(QStringLiteral("Description:"), entry);
    m_lblDescription->setObjectName(QStringLiteral("lblDescription"));
    m_lblDescription->setGeometry(130, 88, 90, 22);
    m_txtClassDescription = new QPlainTextEdit(entry);
    m_txtClassDescription->setObjectName(QStringLiteral("txtClassDescription"));
    m_txtClassDescription->setGeometry(223, 88, 500, 200);

    watchField(m_cboBoard);
    watchField(m_txtClass);
    watchField(m_txtClassDescription);
    connect(m_cboBoard, &TwoColumnCombo::Click, this, &frmClass::cboBoard_Click);
    setTabOrder(m_cboBoard, m_txtClass);
    setTabOrder(m_txtClass, m_txtClassDescription);

    setListFrameTop(kListFrameTop);
    Form_Load();
}

frmClass::~frmClass() = default;

// Combo 10 px past its label's start, so the board choice sits at the left edge when the list face
// shows.
void frmClass::comboToListPlace()
{
    m_Label1->move(platform::tw(0) + 10, kComboRow);
    m_cboBoard->move(platform::tw(1200) + 10, kComboRow);
}

void frmClass::comboToEntryPlace()
{
    m_Label1->move(platform::tw(2200) - 10, kComboRow);
    m_cboBoard->move(platform::tw(3350), kComboRow);
}

// Signals stay blocked only while the list is rebuilt. If the fill throws, the combo is unblocked
// before the exception goes on, so it never stays mute. Once the combo is unblocked, the chosen
// index may raise Click. An index past the new list falls back to 0, or to -1 for an empty list.
// For example, index 5 with three boards left gives 0. An index of -1 passes through and leaves
// nothing chosen.
void frmClass::refillBoards(int index)
{
    // The combo raises no Click while it is filled: a new list has nothing chosen.
    m_cboBoard->blockSignals(true);
    clsFillCombo filler;
    try {
        filler.FillCombo(m_cboBoard, QStringLiteral("BOARD"), QStringLiteral(" "), QStringLiteral(" "));
    } catch (...) {
        m_cboBoard->setListIndex(-1);
        m_cboBoard->blockSignals(false);
        throw;
    }
    m_cboBoard->setListIndex(-1);
    m_cboBoard->blockSignals(false);
    if (index >= m_cboBoard->ListCount())
        index = m_cboBoard->ListCount() > 0 ? 0 : -1; // the board it stood on is gone: "ALL"
    bool old = FillingControls;
    FillingControls = true;
    m_cboBoard->setListIndex(index);
    FillingControls = old;
}

// Gives 0 when no board is chosen; otherwise the chosen row's item data.
qint64 frmClass::chosenBoardId() const
{
    const int index = m_cboBoard->ListIndex();
    return index >= 0 ? m_cboBoard->ItemData(index) : 0;
}

// A selection made through SettingComboValue is not recorded. Any other click keeps its index so
// later refills can come back to the same board.
void frmClass::cboBoard_Click()
{
    if (SettingComboValue)
        return;
    LastBoardIndex = m_cboBoard->ListIndex();
    fieldChanged();
}

// The window opens in list mode on the combo's first entry.
void frmClass::beforeLoadLists()
{
    m_intMode = action::MODE_LIST;
    refillBoards(0);
}

// The refill can shift indexes when boards were added or removed meanwhile. On the entry face the
// board is therefore chosen again by its id, which outlives such shifts, and not by its old index.
void frmClass::onActivate()
{
    const QFont font(QStringLiteral("Arial Unicode MS"));
    for (QWidget* w : { static_cast<QWidget*>(m_cboBoard), static_cast<QWidget*>(txtSearch()),
             static_cast<QWidget*>(m_txtClass), static_cast<QWidget*>(m_txtClassDescription) })
        w->setFont(font);
    // A record being added or edited keeps its board; the list face returns to the board it listed.
    const bool entry = m_intMode == action::MODE_ADD || m_intMode == action::MODE_EDIT;
    const qint64 board = chosenBoardId();
    const int index = m_cboBoard->ListIndex();
    refillBoards(entry ? index : LastBoardIndex);
    if (entry && board > 0) {
        bool old = FillingControls;
        FillingControls = true;
        SetCombo_ItemData(m_cboBoard, board);
        FillingControls = old;
    }
}

// On an edit, the combo goes to its entry position here. An add moves it later, in onAdd.
void frmClass::beforeSetFields(bool adding)
{
    refillBoards(LastBoardIndex);
    if (!adding)
        comboToEntryPlace();
}

// This is called twice. Before SetFields it saves the board index. After SetFields it restores
// that index, provided the index is still within the list. Then it opens the entry frame with
// Delete disabled and the focus on the board.
void frmClass::onAdd(bool afterSetFields)
{
    if (!afterSetFields) {
        LastBoardIndex = m_cboBoard->ListIndex();
        return;
    }
    if (LastBoardIndex >= 0 && LastBoardIndex < m_cboBoard->ListCount())
        m_cboBoard->setListIndex(LastBoardIndex);
    comboToEntryPlace();
    frAddUpdateView()->setEnabled(true);
    pageBar()->setDisableButton(action::INT_DELETE);
    m_cboBoard->setFocus();
}

// An empty filter follows when nothing is chosen or the item data is 0 or less. A kept index below
// 1 (nothing chosen, or the first entry) gives way to the current one. For example, LastBoardIndex
// 0 with the combo on 2 makes it 2 before the refill.
void frmClass::onListFace()
{
    comboToListPlace();
    const int index = m_cboBoard->ListIndex();
    const qint64 id = index >= 0 ? m_cboBoard->ItemData(index) : 0;
    BoardIdFilter = id > 0 ? QString::number(id) : QString();
    if (LastBoardIndex < 1)
        LastBoardIndex = index;
    refillBoards(LastBoardIndex);
}

// The trimmed search text goes in as two arguments. An "ALL" choice sends an empty board filter,
// so classes of every board are listed.
bool frmClass::retrieve(long p_navigate)
{
    const QString search = txtSearch()->text().trimmed();
    const bool all = m_cboBoard->ListIndex() >= 0 && m_cboBoard->Text().trimmed() == QLatin1String("ALL");
    return m_record.RetriveGrid(grid(), search, all ? QString() : BoardIdFilter, search, p_navigate);
}

// The board index is read before SetFields("ADD") and set again after it, so the next class goes
// under the same board.
void frmClass::onSaveContinue()
{
    LastBoardIndex = m_cboBoard->ListIndex();
    SetFields(QStringLiteral("ADD"));
    if (LastBoardIndex >= 0 && LastBoardIndex < m_cboBoard->ListCount())
        m_cboBoard->setListIndex(LastBoardIndex);
    m_txtClass->setFocus();
}

void frmClass::onWriteFailed()
{
    m_cboBoard->setFocus();
}

void frmClass::beforeRecordArrows()
{
    comboToEntryPlace();
}

QWidget* frmClass::focusAfterSetFields() const
{
    return m_cboBoard;
}

// The description comes from ClassRowDescriptions for this grid row, not from the grid's own
// cells.
void frmClass::SetData()
{
    FlexGrid* g = grid();
    const int row = g->Row();
    idBox()->setText(QString::number(g->TextMatrix(row, 0).trimmed().toLongLong()));
    SetCombo_ItemData(m_cboBoard, g->TextMatrix(row, 1).trimmed().toLongLong());
    m_txtClass->setText(g->TextMatrix(row, 3).trimmed());
    m_txtClassDescription->setPlainText(ClassRowDescriptions.value(row).trimmed());
}

// An empty id box gives id 0, because toLongLong returns 0 on text it cannot parse.
void frmClass::AssingValue()
{
    m_record.Class_Id(idBox()->text().trimmed().toLongLong());
    m_record.Board_Id(chosenBoardId());
    m_record.Class_Name(m_txtClass->text().trimmed());
    m_record.Class_Desc(m_txtClassDescription->toPlainText().trimmed());
}

// The checks run in order: board, then name, then duplicate. The first one that fails refuses,
// with its message key and the focus on its field, and ends the check.
bool frmClass::Findingerror()
{
    if (m_cboBoard->ListIndex() == -1 || m_cboBoard->Text() == QLatin1String("ALL")) {
        refuse(QStringLiteral("blank_board"), m_cboBoard);
        return true;
    }
    if (m_txtClass->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("blank_class"), m_txtClass);
        return true;
    }
    if (duplicateFound()) {
        refuse(QStringLiteral("duplicateclass"), m_txtClass);
        return true;
    }
    return false;
}

// Passes the untrimmed name, the chosen board's id and editedId() to clsClass::NameTaken.
bool frmClass::checkDuplicateEntry()
{
    return clsClass::NameTaken(m_txtClass->text(), chosenBoardId(), editedId());
}

// The board combo is left as it is, so the next entry keeps its board.
void frmClass::clearEntryFields()
{
    m_txtClass->clear();
    m_txtClassDescription->clear();
}

QWidget* frmClass::firstField() const
{
    return m_cboBoard;
}

QString frmClass::entryName() const
{
    return m_txtClass->text().trimmed();
}
