/*
 * A dialog for adding, renaming, re-categorising and deleting user question types, each stored
 * with a name and a category id, and listing them in a grid. A single click on a grid row only
 * records that row's id for Delete. A double click also loads the row into the fields and turns
 * Save into Update. m_selectedId, m_loadedId and m_loadedCategoryId carry this state between
 * handlers, and endSelection zeroes all three. After a successful save or delete, refreshLists
 * rebuilds the grid and the category list and refills the answer-type list of an open
 * question-entry window.
 */
#include "catalogue/frmQuestionType.h"

#include "catalogue/QuestionTypeStore.h"
#include "controls/WindowKit.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/SystemInfo.h"
#include "core/clsFillCombo.h"
#include "forms/CatalogueParts.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using catalogue::descriptionOf;
using catalogue::typedKey;

namespace {

// Builds a clickable label at place, with a pointing-hand cursor and a bordered light-blue style
// so it reads as a button; Save, Delete and Clear are all made this way.
platform::ClickableImage* labelButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* b = windowkit::placed<platform::ClickableImage>(parent, name, place);
    b->setText(caption);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid rgb(120, 150, 190); background: rgb(232, 240, 250); }"));
    return b;
}

} // namespace

// Positions and sizes are given in twips and converted by platform::tw and twRect. No list is
// filled here, so the grid and category list stay empty until their fill methods run.
frmQuestionType::frmQuestionType(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQuestionType"));
    setWindowTitle(QStringLiteral("Question Entry"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(8.25);
    setFont(f);
    resize(platform::tw(7200), platform::tw(6300));

    windowkit::placed<QLabel>(
        this, QString(), platform::twRect(240, 300, 2200, 300), QStringLiteral("Question Type :"));
    m_txtQuestionType = new QLineEdit(this);
    m_txtQuestionType->setObjectName(QStringLiteral("txtQuestionType"));
    m_txtQuestionType->setMaxLength(50);
    m_txtQuestionType->setGeometry(platform::twRect(2500, 270, 4300, 330));
    // Routes keystrokes in the name box through eventFilter to txtQuestionType_KeyPress, which can
    // reject them.
    m_txtQuestionType->installEventFilter(this);

    windowkit::placed<QLabel>(
        this, QString(), platform::twRect(240, 780, 2200, 300), QStringLiteral("Question Type Category :"));
    m_cboCategory = new TwoColumnCombo(this);
    m_cboCategory->setObjectName(QStringLiteral("CBOQuestionCategory"));
    m_cboCategory->setEditable(false);
    m_cboCategory->setGeometry(platform::twRect(2500, 750, 4300, 330));

    m_lblSave = labelButton(
        this, QStringLiteral("lblSave"), QStringLiteral("  Save"), platform::twRect(2500, 1260, 1200, 330));
    m_lblDelete = labelButton(
        this, QStringLiteral("lblDelete"), QStringLiteral("    Delete"), platform::twRect(3800, 1260, 1200, 330));
    m_lblClear = labelButton(
        this, QStringLiteral("lblClear"), QStringLiteral(" Clear"), platform::twRect(5100, 1260, 1200, 330));

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("MSHUserQuestionType"));
    m_grid->setGeometry(platform::twRect(240, 1800, 6600, 3700));

    m_label3 = windowkit::placed<QLabel>(this, QStringLiteral("Label3"), platform::twRect(240, 5600, 6600, 300),
        QStringLiteral("(Double Click on a record in the grid to edit and delete details.)"));

    connect(m_grid, &FlexGrid::Click, this, &frmQuestionType::MSHUserQuestionType_Click);
    connect(m_grid, &FlexGrid::DblClick, this, &frmQuestionType::MSHUserQuestionType_DblClick);
    connect(m_lblSave, &platform::ClickableImage::clicked, this, &frmQuestionType::lblSave_Click);
    connect(m_lblDelete, &platform::ClickableImage::clicked, this, &frmQuestionType::lblDelete_Click);
    connect(m_lblClear, &platform::ClickableImage::clicked, this, &frmQuestionType::lblClear_Click);
}

frmQuestionType::~frmQuestionType() = default;

// ---------------------------------------------------------------------------------------------------
// Lists

void frmQuestionType::FillQuestionTypes()
{
    m_cboCategory->Clear();
    // The name is shown, and the id is kept as item data, which lblSave_Click reads back as the
    // category id.
    for (const QuestionTypeRow& t : QuestionTypeStore::allTypes())
        m_cboCategory->AddItem(t.name, t.id);
}

void frmQuestionType::FillUserQuestionTypes()
{
    m_cboCategory->Clear();
    // Only the store's built-in types are offered as categories.
    for (const QuestionTypeRow& t : QuestionTypeStore::builtInTypes())
        m_cboCategory->AddItem(t.name, t.id);
    // Leaves no category chosen, so Save refuses to go on until the user picks one.
    m_cboCategory->setListIndex(-1);
}

// Resets the grid to a header row plus one empty row. Any exception is shown in a message box and
// not passed to the caller.
void frmQuestionType::DefineGrid()
{
    try {
        platform::WaitCursor wait;
        m_grid->setFont(QFont(QStringLiteral("Verdana")));
        m_grid->Clear();
        m_grid->setRows(2);
        m_grid->setCols(4);
        m_grid->setFixedRows(1);
        // The empty placeholder row has no category id, so isDataRow rejects clicks on it.
        m_grid->setTextMatrix(1, 0, QString());
        const struct
        {
            const char* header;
            int width;
        } columns[4] = { { "UserTypeID", 0 }, { "QuestionTypeID", 0 }, { "Sr.No.", 800 }, { "Question Types", 3000 } };
        for (int c = 0; c < 4; ++c) {
            m_grid->setTextMatrix(0, c, QLatin1String(columns[c].header));
            m_grid->setColWidth(c, columns[c].width);
        }
        m_grid->setRowHeightMin(350);
        m_grid->setSelectionMode(FlexGrid::flexSelectionByRow);
        modMainModule::FormatGridHeader(m_grid);
    } catch (const std::exception& e) {
        dialogs::plainMessage(descriptionOf(e), 0, modMainModule::ApplicationTitle(), this);
    }
}

// Fills one grid row per user type under the header, numbering them from 1; for example, three
// types give Rows 4, with serials 1 to 3 in rows 1 to 3.
void frmQuestionType::FillUserTypeGrid()
{
    m_grid->setRows(2);
    const QList<QuestionTypeRow> types = QuestionTypeStore::userTypes();
    if (types.isEmpty()) {
        // With no user types, the grid goes back to its header plus the empty placeholder row.
        DefineGrid();
        return;
    }
    m_grid->setRows(int(types.size()) + 1);
    for (int n = 1; n <= types.size(); ++n) {
        const QuestionTypeRow& t = types.at(n - 1);
        m_grid->setTextMatrix(n, 0, QString::number(t.id));
        m_grid->setTextMatrix(n, 1, QString::number(t.categoryId));
        m_grid->setTextMatrix(n, 2, QString::number(n));
        m_grid->setTextMatrix(n, 3, t.name);
    }
}

void frmQuestionType::refreshLists()
{
    DefineGrid();
    FillUserTypeGrid();
    // Question entry offers the new list of types as soon as this dialog closes.
    if (QWidget* entry = Forms::find(QStringLiteral("frmQuestionEntry"))) {
        if (auto* types = entry->findChild<TwoColumnCombo*>(QStringLiteral("cboAnswerType")))
            clsFillCombo().FillCombo(types, QStringLiteral("QUESTION_TYPE"), QStringLiteral(" "), QStringLiteral(" "));
    }
    FillUserQuestionTypes();
}

// ---------------------------------------------------------------------------------------------------
// Choosing a row

bool frmQuestionType::isDataRow(int row) const
{
    // Accepts only a row below the header and inside the grid whose column 1 parses to a positive
    // number. For the placeholder row, empty text gives 0, so the row is rejected.
    return row > 0 && row < m_grid->Rows() && m_grid->TextMatrix(row, 1).trimmed().toDouble() > 0;
}

void frmQuestionType::selectRow(int row)
{
    // Column 0 holds the user type id that Delete and Update act on.
    m_selectedId = m_grid->TextMatrix(row, 0).trimmed().toLongLong();
}

void frmQuestionType::MSHUserQuestionType_Click()
{
    try {
        const int row = m_grid->Row();
        if (!isDataRow(row))
            return;
        // Selected for Delete only: the fields keep what they hold, and Save still adds a new type.
        selectRow(row);
    } catch (const std::exception& e) {
        message(descriptionOf(e));
    }
}

void frmQuestionType::MSHUserQuestionType_DblClick()
{
    try {
        const int row = m_grid->Row();
        if (!isDataRow(row))
            return;
        selectRow(row);
        // Unlike a single click, this also marks the row as loaded, so the next Save updates it
        // instead of inserting.
        m_loadedId = m_selectedId;
        m_loadedCategoryId = m_grid->TextMatrix(row, 1).trimmed().toLongLong();
        m_lblSave->setText(QStringLiteral("Update"));
        m_txtQuestionType->setText(m_grid->TextMatrix(row, 3).trimmed());
        const QString category = QuestionTypeStore::typeName(m_loadedCategoryId);
        // If the stored category id is not in the list, or the list text differs from the store's
        // name for that id, no category is chosen and the user must pick one before Update.
        if (!modMainModule::SetCombo_ItemData(m_cboCategory, m_loadedCategoryId) || m_cboCategory->Text() != category)
            m_cboCategory->setListIndex(-1);
    } catch (const std::exception& e) {
        message(descriptionOf(e));
    }
}

void frmQuestionType::endSelection()
{
    m_selectedId = 0;
    m_loadedId = 0;
    m_loadedCategoryId = 0;
}

void frmQuestionType::emptyFields()
{
    m_txtQuestionType->clear();
    m_cboCategory->setListIndex(-1);
    m_txtQuestionType->setFocus();
}

// ---------------------------------------------------------------------------------------------------
// Buttons

void frmQuestionType::message(const QString& text)
{
    dialogs::plainMessage(text, 64, modMainModule::ApplicationTitle(), this);
}

void frmQuestionType::lblSave_Click()
{
    try {
        // Checks run in this order: a name is present, a category is chosen, and the name is not
        // already used by another type.
        const QString name = m_txtQuestionType->text().trimmed();
        if (name.isEmpty()) {
            message(QStringLiteral("Please enter Question type name."));
            return;
        }
        const int category = m_cboCategory->ListIndex();
        if (category < 0 || m_cboCategory->Text().isEmpty()) {
            message(QStringLiteral("Please select Question type category."));
            return;
        }
        // The type being edited may keep its own name.
        if (QuestionTypeStore::nameTaken(name, m_loadedId)) {
            m_txtQuestionType->setFocus();
            message(QStringLiteral("Question type name already exists. Please enter a new Question type name."));
            return;
        }
        const qint64 categoryId = m_cboCategory->ItemData(category);
        // A zero m_loadedId means no row was loaded by a double click, so a new type is inserted.
        if (m_loadedId == 0) {
            QuestionTypeStore::insert(name, categoryId);
            message(QStringLiteral("Question Type saved successfully."));
            endSelection();
            emptyFields();
        } else {
            // When no row is updated, error 3021 goes to the catch below and is shown. The fields,
            // the loaded ids and the Update caption all stay as they were.
            if (QuestionTypeStore::update(m_loadedId, name, categoryId) == 0)
                throw platform::Error(
                    3021, QStringLiteral("The question type was not found. It may have been deleted."));
            message(QStringLiteral("Question Type updated successfully."));
            endSelection();
            emptyFields();
            m_lblSave->setText(QStringLiteral(" Save"));
        }
        // Runs after both insert and update so that the grid, the category list and any open
        // question-entry list show the change.
        refreshLists();
    } catch (const std::exception& e) {
        message(descriptionOf(e));
    }
}

void frmQuestionType::lblDelete_Click()
{
    try {
        // Does nothing until a grid row has been clicked or double-clicked; there is no
        // confirmation before removal.
        if (m_selectedId == 0)
            return;
        // A type that still has questions is refused. m_selectedId is left set, so pressing Delete
        // again gives the same refusal.
        if (QuestionTypeStore::questionCount(m_selectedId) > 0) {
            message(QStringLiteral("Selected Question Type contain questions.You can not delete."));
            m_lblSave->setText(QStringLiteral("Save"));
            // The emptied fields hold no loaded type any more: a Save adds a new one.
            m_loadedId = 0;
            m_loadedCategoryId = 0;
            emptyFields();
            return;
        }
        // If no row was removed, the method returns quietly, leaving the lists and fields
        // unchanged.
        if (QuestionTypeStore::remove(m_selectedId) == 0)
            return;
        message(QStringLiteral("Question Type deleted successfully."));
        refreshLists();
        m_lblSave->setText(QStringLiteral("Save"));
        emptyFields();
        endSelection();
    } catch (const std::exception& e) {
        message(descriptionOf(e));
    }
}

// Forgets both the loaded row and the Delete selection, so the next Save inserts a new type.
void frmQuestionType::lblClear_Click()
{
    m_txtQuestionType->clear();
    m_txtQuestionType->setFocus();
    m_cboCategory->setListIndex(-1);
    m_lblSave->setText(QStringLiteral(" Save"));
    endSelection();
}

// Returns the key unchanged when modMainModule::LettersOnlyKey accepts it. Otherwise it empties
// the whole box and returns 0, which makes eventFilter discard the keystroke.
int frmQuestionType::txtQuestionType_KeyPress(int keyAscii)
{
    if (modMainModule::LettersOnlyKey(keyAscii) != 0)
        return keyAscii;
    m_txtQuestionType->clear();
    m_txtQuestionType->setFocus();
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Window

bool frmQuestionType::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtQuestionType && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = typedKey(key);
        // A negative code is passed on to the normal handling untouched.
        if (code >= 0 && txtQuestionType_KeyPress(code) == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmQuestionType::placeOnScreen()
{
    // Puts the dialog at a fixed position in twips, whatever the screen size.
    move(platform::tw(2000), platform::tw(2500));
}

void frmQuestionType::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Called after every resize, and on each show, so the dialog always goes back to the same
    // spot.
    placeOnScreen();
}

void frmQuestionType::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    placeOnScreen();
}
