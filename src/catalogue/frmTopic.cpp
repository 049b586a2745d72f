/*
 * Builds the topic window on the shared catalogue form. A frame of chained board, class, subject
 * and chapter combos sits above the list and entry faces, and the entry face holds the topic
 * number, name and description boxes. The constructor lays out every control, hands the combo
 * chain to the base form and sends grid double-clicks to the edit action; it calls Form_Load last.
 * Choosing a chapter outside edit mode fills in the next topic number, and key filters screen
 * typing in the number and name boxes. Listing passes the chain's filters and the remembered
 * search text to the record's RetriveGrid; Findingerror refuses blanks and duplicates, and
 * AssingValue copies the boxes into m_record.
 */
#include "catalogue/frmTopic.h"

#include "catalogue/clsChapter.h"
#include "controls/ctrlPageControl.h"
#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/SharedConnection.h"
#include "core/clsFillCombo.h"
#include "forms/CatalogueParts.h"
#include "forms/CourseChain.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace modMainModule;

using catalogue::chosenId;
using catalogue::combo;
using catalogue::commonFrame;
using catalogue::errorNumberOf;
using catalogue::label;
using catalogue::paintFrame;
using catalogue::typedKey;

namespace {

constexpr long kFrameColour = 16579836; // RGB 252, 252, 252
constexpr int kCommonTop = 34; // the combos' frame, above both faces
constexpr int kCommonHeight = 62;
// The faces start right under the combo frame, at 34 + 62 = 96, and take the rest of a 580-high
// area less 4: 580 - 96 - 4 = 480.
constexpr int kFacesTop = kCommonTop + kCommonHeight;
constexpr int kFacesHeight = 580 - kFacesTop - 4;

// The only characters the name box accepts; nameKeyChecked shows kNameKeyMessage for any other
// typed character.
const QString kNameCharacters
    = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_,?'-(). &\"");
const QString kNameKeyMessage
    = QStringLiteral("Topic name should have characters only among 0-9, a-z, A-Z, '( )', ' _', ' ,', ' ?', ' .', ' &'");
const QString kEditRefused = QStringLiteral("Quizloom will not allow to edit topic.Please contact to administrator.");
const QString kDeleteRefused
    = QStringLiteral("Quizloom will not allow to delete topic.Please contact to administrator.");

// Describes the topic grid for the base form, with the name in column 10. SetData reads cells back
// by these same positions: 0 topic id, 1 chapter id, 2 board id, 3 class id, 4 subject id, 9
// number, 10 name and 11 description. The five id columns have width 0.
CatalogueEntity topicEntity()
{
    CatalogueEntity e = CatalogueEntity::named(QStringLiteral("Topic"));
    e.gridToolTipKey = QStringLiteral("TopicGrid");
    e.nameColumn = 10;
    e.noDataColumn = 2;
    e.columns = { { QStringLiteral("Topic ID"), 0, false }, { QStringLiteral("Chapter ID"), 0, false },
        { QStringLiteral("Board ID"), 0, false }, { QStringLiteral("Class ID"), 0, false },
        { QStringLiteral("Subject ID"), 0, false }, { QStringLiteral("Board Name"), 1500, true },
        { QStringLiteral("Class"), 1000, true }, { QStringLiteral("Subject Name"), 1500, true },
        { QStringLiteral("Chapter Name"), 2500, true }, { QStringLiteral("Topic No"), 1000, false },
        { QStringLiteral("Topic Name"), 3000, true }, { QStringLiteral("Topic Description"), 5000, false } };
    return e;
}

CatalogueVariant topicVariant()
{
    CatalogueVariant v = CatalogueVariant::userEntries();
    v.pageBarWidth = 8600;
    return v;
}

} // namespace

frmTopic::frmTopic(QWidget* parent)
    : CatalogueForm(topicEntity(), topicVariant(), parent)
{
    // The combo frame is made on the form itself, before placeFaces, at kCommonTop with
    // kCommonHeight, so it sits above both faces.
    m_frCommon = commonFrame(this, kCommonTop, kCommonHeight, kFrameColour);
    label(m_frCommon, QStringLiteral("lblBoard"), QStringLiteral("Board:"), QRect(6, 6, 56, 22));
    m_cboBoard = combo(m_frCommon, QStringLiteral("CboBoard1"), QRect(66, 6, 180, 22));
    label(m_frCommon, QStringLiteral("lblClass"), QStringLiteral("Class:"), QRect(256, 6, 50, 22));
    m_cboClass = combo(m_frCommon, QStringLiteral("cboClass"), QRect(310, 6, 160, 22));
    label(m_frCommon, QStringLiteral("lblSubject"), QStringLiteral("Subject:"), QRect(480, 6, 60, 22));
    m_cboSubject = combo(m_frCommon, QStringLiteral("cboSubject"), QRect(544, 6, 224, 22));
    label(m_frCommon, QStringLiteral("lblChapter"), QStringLiteral("Chapter:"), QRect(6, 34, 56, 22));
    m_cboChapter = combo(m_frCommon, QStringLiteral("cboChapter1"), QRect(66, 34, 404, 22));
    // The chain gets the combos in board, class, subject, chapter order, and retrieve, AssingValue
    // and Findingerror read its filters and choices back by those positions.
    auto* chain = new CourseChain(this, { m_cboBoard, m_cboClass, m_cboSubject, m_cboChapter });
    chain->setClearedByDelete(CourseChain::Class);
    setCourseChain(chain);

    // placeFaces returns the entry face's container, and the number, name and description boxes
    // below are placed inside it.
    QWidget* entry = placeFaces(kFacesTop, kFacesHeight, 52);

    label(entry, QStringLiteral("lblTopicNo"), QStringLiteral("Topic No :"), QRect(20, 24, 110, 22));
    m_txtTopicNo = new QLineEdit(entry);
    m_txtTopicNo->setObjectName(QStringLiteral("txtTopicNo"));
    m_txtTopicNo->setGeometry(136, 24, 80, 22);
    label(entry, QStringLiteral("lblTopicName"), QStringLiteral("Topic Name:"), QRect(20, 60, 110, 22));
    m_txtTopicName = new QLineEdit(entry);
    m_txtTopicName->setObjectName(QStringLiteral("txtTopicName"));
    m_txtTopicName->setGeometry(136, 60, 500, 22);
    label(entry, QStringLiteral("lblTopicDescription"), QStringLiteral("Description:"), QRect(20, 96, 110, 22));
    m_txtTopicDescription = new QPlainTextEdit(entry);
    m_txtTopicDescription->setObjectName(QStringLiteral("txtTopicDescription"));
    m_txtTopicDescription->setGeometry(136, 96, 600, 220);

    for (TwoColumnCombo* c : { m_cboBoard, m_cboClass, m_cboSubject, m_cboChapter })
        watchField(c);
    watchField(m_txtTopicNo);
    watchField(m_txtTopicName);
    watchField(m_txtTopicDescription);
    // The next number follows the chapter chosen.
    connect(chain, &CourseChain::lowerListsEmptied, m_txtTopicNo, &QLineEdit::clear);
    connect(m_cboChapter, &TwoColumnCombo::Click, this, &frmTopic::cboChapter1_Click);
    // Keeps the chapter combo's tooltip equal to its current text on every change, not only when a
    // chapter is clicked.
    connect(m_cboChapter, &TwoColumnCombo::Change, this, [this] { m_cboChapter->setToolTip(m_cboChapter->Text()); });
    // Only the number and name boxes are filtered; eventFilter sends their key presses to the two
    // KeyPress handlers.
    for (QObject* o : { static_cast<QObject*>(m_txtTopicNo), static_cast<QObject*>(m_txtTopicName) })
        o->installEventFilter(this);

    // This window opens the row double-clicked, whatever it holds.
    disconnect(grid(), &FlexGrid::DblClick, this, nullptr);
    // Queued, so the edit action runs after the grid has finished its own double-click handling;
    // -1 goes in as the navigate argument.
    connect(
        grid(), &FlexGrid::DblClick, this, [this] { ExecuteAction(action::INT_EDIT, -1); }, Qt::QueuedConnection);

    setTabOrder(m_cboBoard, m_cboClass);
    setTabOrder(m_cboClass, m_cboSubject);
    setTabOrder(m_cboSubject, m_cboChapter);
    setTabOrder(m_cboChapter, m_txtTopicNo);
    setTabOrder(m_txtTopicNo, m_txtTopicName);
    setTabOrder(m_txtTopicName, m_txtTopicDescription);

    // Form_Load runs only after every control, connection and tab stop above exists.
    Form_Load();
}

frmTopic::~frmTopic() = default;

// ---------------------------------------------------------------------------------------------------
// The combos

void frmTopic::cboChapter1_Click()
{
    try {
        // A click with nothing chosen (negative ListIndex) leaves the tooltip and the number box
        // as they are.
        if (m_cboChapter->ListIndex() < 0)
            return;
        m_cboChapter->setToolTip(m_cboChapter->Text());
        // In edit mode the record keeps its stored number. In any other mode the box is refilled
        // with the chosen chapter's next number.
        if (m_intMode != action::MODE_EDIT)
            GetTopicNo(chosenId(m_cboChapter));
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboChapter1_Click"), e);
    }
}

void frmTopic::GetTopicNo(qint64 chapterId)
{
    try {
        // If NextTopicNo throws, setText is never reached, so the box keeps its old text and the
        // error is only reported.
        m_txtTopicNo->setText(clsTopic::NextTopicNo(chapterId));
    } catch (const std::exception& e) {
        reportError(QStringLiteral("GetTopicNo"), e);
    }
}

bool frmTopic::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_txtTopicNo || watched == m_txtTopicName) {
            const int code = typedKey(key);
            // A negative code skips both handlers and goes straight to the base filter.
            if (code >= 0) {
                const int passed = watched == m_txtTopicNo ? txtTopicNo_KeyPress(code) : txtTopicName_KeyPress(code);
                // An answer of 0 refuses the key: returning true swallows the press, so the box
                // never receives it. Any other answer lets the base filter and the box handle it.
                if (passed == 0)
                    return true;
            }
        }
    }
    return CatalogueForm::eventFilter(watched, event);
}

int frmTopic::txtTopicNo_KeyPress(int keyAscii)
{
    return decimalKeyChecked(keyAscii, m_txtTopicNo);
}

int frmTopic::txtTopicName_KeyPress(int keyAscii)
{
    return nameKeyChecked(keyAscii, kNameCharacters, kNameKeyMessage, m_txtTopicName);
}

// ---------------------------------------------------------------------------------------------------
// Loading and activation

void frmTopic::beforeLoadLists()
{
    txtSearch()->setFont(QFont(QStringLiteral("Arial Unicode MS")));
    paintFrame(m_frCommon, kFrameColour);
}

void frmTopic::onActivate()
{
    if (actionRunning())
        return; // back from the busy window of an action of this window
    // The record object and the combos stay: the list keeps its whole filter.
    ExecuteAction(action::INT_LIST, action::PAGE_REQUERY);
}

// ---------------------------------------------------------------------------------------------------
// Actions

int frmTopic::performAction(int mode, long p_navigate)
{
    try {
        // While GridLoading is set, every action answers 0 and nothing runs.
        if (GridLoading)
            return 0;
        switch (mode) {
        case action::INT_EDIT: {
            platform::WaitCursor wait;
            // Edit answers with the rights check's result under the wait cursor and never reaches
            // the base performAction.
            return editRightChecked(kEditRefused);
        }
        case action::INT_DELETE:
            // A refused delete stops with 0; an allowed one falls through to the base action, like
            // every mode not handled here.
            if (!deleteRightChecked(kDeleteRefused))
                return 0;
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // An exception becomes its error number as the result, and the base action is skipped.
        return int(errorNumberOf(e));
    }
    return CatalogueForm::performAction(mode, p_navigate);
}

void frmTopic::onClear()
{
    idBox()->clear();
    chain()->clearChoices();
    m_txtTopicNo->clear();
    clearEntryFields();
}

void frmTopic::onAdd(bool afterSetFields)
{
    // With afterSetFields false it marks FillingControls and resets CurrentTopicId to 0. With true
    // it enables the add/update frame and ends FillingControls.
    if (!afterSetFields) {
        FillingControls = true;
        CurrentTopicId = 0;
        return;
    }
    frAddUpdateView()->setEnabled(true);
    FillingControls = false;
}

void frmTopic::onSaveContinue()
{
    // The next topic starts in the chapter of the one saved, with the next number.
    CatalogueForm::onSaveContinue();
    m_txtTopicNo->setFocus();
}

void frmTopic::onListFace()
{
    grid()->show();
    // Remembers the trimmed search text, so later retrieves, such as the record arrows, list with
    // the same search.
    m_passedSearch = txtSearch()->text().trimmed();
}

bool frmTopic::retrieve(long p_navigate)
{
    // The board, class, subject and chapter filters come from the chain, and the search comes from
    // m_passedSearch rather than the search box. The empty QString arguments give no value for
    // their positions.
    return m_record.RetriveGrid(grid(), QString(), chain()->filter(CourseChain::Board),
        chain()->filter(CourseChain::Class), chain()->filter(CourseChain::Subject),
        chain()->filter(CourseChain::Chapter), QString(), m_passedSearch, QString(), QString(), p_navigate);
}

void frmTopic::FillGrid(long p_navigate)
{
    // The grid is emptied down to 2 rows before the query. takeFilters runs before retrieve, which
    // reads the chain's filters. The search box is read again here, and the mode becomes MODE_LIST
    // only after DefineGrid.
    grid()->Clear();
    grid()->setRows(2);
    chain()->takeFilters();
    m_passedSearch = txtSearch()->text().trimmed();
    retrieve(p_navigate);
    DefineGrid();
    m_intMode = action::MODE_LIST;
}

// ---------------------------------------------------------------------------------------------------
// The entry face

void frmTopic::clearEntryFields()
{
    m_txtTopicName->clear();
    m_txtTopicDescription->clear();
    m_txtTopicNo->clear();
}

void frmTopic::SetData()
{
    FlexGrid* g = grid();
    const int row = g->Row();
    // The record shown is the one of row Row: its id is what the duplicate tests leave out.
    const qint64 id = g->TextMatrix(row, 0).trimmed().toLongLong();
    idBox()->setText(QString::number(id));
    CurrentTopicId = id;
    // showRecord takes the ids in chain order: board, class, subject, chapter, which are grid
    // columns 2, 3, 4 and 1. Each cell is trimmed and read with toLongLong, so a blank cell gives
    // 0.
    chain()->showRecord({ g->TextMatrix(row, 2).trimmed().toLongLong(), g->TextMatrix(row, 3).trimmed().toLongLong(),
        g->TextMatrix(row, 4).trimmed().toLongLong(), g->TextMatrix(row, 1).trimmed().toLongLong() });
    m_txtTopicNo->setText(g->TextMatrix(row, 9).trimmed());
    m_txtTopicName->setText(g->TextMatrix(row, 10).trimmed());
    m_txtTopicDescription->setPlainText(g->TextMatrix(row, 11).trimmed());
}

void frmTopic::AssingValue()
{
    qint32 number = 0;
    // A number that ToTopicNo cannot convert throws error 13 before any field of m_record is set,
    // so the record keeps its previous values.
    if (!clsTopic::ToTopicNo(m_txtTopicNo->text(), number))
        throw platform::Error(13, QStringLiteral("Type mismatch"));
    // A blank or non-numeric id box gives 0 through toLongLong.
    m_record.Topic_Id(idBox()->text().trimmed().toLongLong());
    m_record.Chapter_Id(chain()->chosenId(CourseChain::Chapter));
    m_record.Topic_No(number);
    m_record.Topic_Name(m_txtTopicName->text().trimmed());
    m_record.Topic_Desc(m_txtTopicDescription->toPlainText().trimmed());
}

bool frmTopic::Findingerror()
{
    // The refuse lambda shows the message looked up by key, moves the focus to the box at fault
    // and returns true, meaning an error was found.
    auto refuse = [this](const char* key, QWidget* focus) {
        ShowAlert(QString(), -1, message(QLatin1String(key)), 5, ActiveFormTitle);
        if (focus)
            focus->setFocus();
        return true;
    };
    // The checks run in order: chapter, number, name, duplicate name, duplicate number. The first
    // failure returns, so only one message shows.
    if (!chain()->chosen(CourseChain::Chapter))
        return refuse("blank_chapter", m_cboChapter);
    if (m_txtTopicNo->text().trimmed().isEmpty())
        return refuse("blank_topicno", m_txtTopicNo);
    if (m_txtTopicName->text().trimmed().isEmpty())
        return refuse("blank_topicname", m_txtTopicName);
    bool nameUsed = false;
    try {
        nameUsed = checkDuplicateName();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("checkDuplicateEntry"), e);
        // A failed name lookup is reported here and then thrown as AlreadyReported, so the caller
        // gets an exception but no second report.
        throw AlreadyReported();
    }
    if (nameUsed)
        return refuse("duplicate_topic", m_txtTopicName);
    if (duplicateFound())
        return refuse("duplicate_topicno", m_txtTopicNo);
    return false;
}

bool frmTopic::checkDuplicateEntry()
{
    // The number as it will be stored: "3.5" is topic 4.
    qint32 number = 0;
    if (!clsTopic::ToTopicNo(m_txtTopicNo->text(), number))
        return false; // no number at all: the save refuses it
    return clsTopic::NumberTaken(number, chosenId(m_cboChapter), editedId());
}

bool frmTopic::checkDuplicateName()
{
    return clsTopic::NameTaken(m_txtTopicName->text(), chosenId(m_cboChapter), editedId());
}

QWidget* frmTopic::firstField() const
{
    return m_cboBoard;
}

QString frmTopic::entryName() const
{
    return m_txtTopicName->text().trimmed();
}
