/*
 * Builds the subject window on the shared catalogue form. subjectEntity and subjectVariant give
 * the base class its grid columns and behaviour flags, and the constructor lays out a board and
 * class frame above both faces, then the entry fields, then calls Form_Load. The base form runs
 * the actions and calls back into the overrides here: retrieve fills the grid filtered by the
 * chain's board and class and the search text, SetData copies the current grid row into the
 * fields, and Findingerror then AssingValue check the fields and copy them into m_record before
 * writeRecord. A CourseChain ties the two combos together, so one pair both picks the record's
 * class and filters the list. Negative marking accepts only digit keys through eventFilter and is
 * cleared with an alert whenever its text reads above 100.
 */
#include "catalogue/frmSubject.h"

#include "controls/ctrlPageControl.h"
#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "forms/CatalogueParts.h"
#include "forms/CourseChain.h"
#include "platform/ComboList.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace modMainModule;

using catalogue::chosenId;
using catalogue::commonFrame;
using catalogue::FillingGuard;
using catalogue::label;
using catalogue::typedKey;

namespace {

constexpr long kFrameColour = 16579836; // RGB 252, 252, 252
constexpr int kCommonTop = 34; // the combos' frame, above both faces
constexpr int kCommonHeight = 36;
// The faces start right under the common frame, at 34 + 36 = 70, and reach down to 4 short of 580,
// so kFacesHeight is 580 - 70 - 4 = 506.
constexpr int kFacesTop = kCommonTop + kCommonHeight;
constexpr int kFacesHeight = 580 - kFacesTop - 4;

const QString kNegativeMarkingLimit = QStringLiteral("Negative marking can't go beyond 100%.");

CatalogueEntity subjectEntity()
{
    CatalogueEntity e = CatalogueEntity::named(QStringLiteral("Subject"));
    e.gridToolTipKey = QStringLiteral("SubjectGrid");
    // Column indexes count from 0 in the list below, so 5 is Subject Name; SetData reads the same
    // positions: 0 the subject id, 1 the class id, 2 the board id, 8 and 9 the two marks.
    e.nameColumn = 5;
    e.noDataColumn = 1;
    e.columns = { { QStringLiteral("SubjectID"), 0, false }, { QStringLiteral("ClassID"), 0, false },
        { QStringLiteral("BoardID"), 0, false }, { QStringLiteral("Board Name"), 3000, true },
        { QStringLiteral("Class"), 1500, true }, { QStringLiteral("Subject Name"), 3500, true },
        { QStringLiteral("Subject Description"), 2500, true }, { QStringLiteral("TipsTricks"), 2500, true },
        { QStringLiteral("Negative Marking"), 0, false }, { QStringLiteral("Passing Score"), 0, false } };
    return e;
}

CatalogueVariant subjectVariant()
{
    CatalogueVariant v;
    v.hourglassDuringAction = true;
    v.reportActionErrors = true;
    v.unloadAfterSave = false;
    v.entryHiddenOnList = false;
    v.listCopiesPageSize = true;
    v.captionIsActiveTitleAfterList = true;
    v.setFieldsAddDisablesDelete = false; // the add action does it after SetFields
    v.deleteMessageStyle = 64;
    v.deleteMessageTitled = true;
    v.busyWindowPerRow = true;
    v.rowSelNeededOnBothFaces = true;
    v.lockPaintingDuringArrows = false;
    v.previousPageRowByLimit = true;
    v.goIgnoredWhileLoading = true;
    v.pageSizeChangeEvent = true;
    v.arrowsClearDirtyFirst = false;
    v.entryFrameResetsRecordBar = true;
    v.disableButtonAfterList = 0;
    v.editNeedsDataRow = true;
    v.dataWindows = { QStringLiteral("frmQuestionEditor"), QStringLiteral("frmQuestionEntry"),
        QStringLiteral("frmQuestionPreview"), QStringLiteral("frmFlashCard"), QStringLiteral("frmChapter"),
        QStringLiteral("frmClass"), QStringLiteral("frmBoard"), QStringLiteral("frmSubmitter"),
        QStringLiteral("frmImportData"), QStringLiteral("frmExportData") };
    return v;
}

} // namespace

frmSubject::frmSubject(QWidget* parent)
    : CatalogueForm(subjectEntity(), subjectVariant(), parent)
{
    // The board and class combos stay in view above both faces.
    m_frCommon = commonFrame(this, kCommonTop, kCommonHeight, kFrameColour);
    label(m_frCommon, QStringLiteral("lblBoardName"), QStringLiteral("Board Name:"), QRect(10, 8, 90, 22));
    m_cboBoardName = new TwoColumnCombo(m_frCommon);
    m_cboBoardName->setObjectName(QStringLiteral("cboBoardName"));
    m_cboBoardName->setGeometry(106, 8, 250, 22);
    label(m_frCommon, QStringLiteral("lblClass"), QStringLiteral("Class:"), QRect(380, 8, 60, 22));
    m_cboClass = new TwoColumnCombo(m_frCommon);
    m_cboClass->setObjectName(QStringLiteral("cboClass"));
    m_cboClass->setGeometry(446, 8, 250, 22);
    // "ALL" leaves the class list as it is.
    auto* chain = new CourseChain(this, { m_cboBoardName, m_cboClass });
    chain->setKeepsLowerLists(true);
    // Errors the chain catches reach this window's reportError together with the procedure name
    // the chain gives.
    chain->setErrorHandler([this](const QString& procedure, const std::exception& e) { reportError(procedure, e); });
    setCourseChain(chain);

    // placeFaces returns the entry face; the fields below are its children, so their geometry
    // counts from that face's corner.
    QWidget* entry = placeFaces(kFacesTop, kFacesHeight, 52);

    label(entry, QStringLiteral("lblSubjectName"), QStringLiteral("Subject Name:"), QRect(20, 20, 120, 22));
    m_txtSubjectName = new QLineEdit(entry);
    m_txtSubjectName->setObjectName(QStringLiteral("txtSubjectName"));
    m_txtSubjectName->setGeometry(146, 20, 380, 22);
    label(entry, QStringLiteral("lblDescription"), QStringLiteral("Description:"), QRect(20, 56, 120, 22));
    m_txtSubjectDescription = new QPlainTextEdit(entry);
    m_txtSubjectDescription->setObjectName(QStringLiteral("txtSubjectDescription"));
    m_txtSubjectDescription->setGeometry(146, 56, 600, 160);
    label(entry, QStringLiteral("lblTipsTricks"), QStringLiteral("Tip & Tricks:"), QRect(20, 230, 120, 22));
    m_txtTipsTricks = new QPlainTextEdit(entry);
    m_txtTipsTricks->setObjectName(QStringLiteral("txtTipsTricks"));
    m_txtTipsTricks->setGeometry(146, 230, 600, 160);

    // Never shown: they carry the stored values through an edit.
    auto* lblNegative = label(
        entry, QStringLiteral("lblNegativeMarking"), QStringLiteral("Negative Marking:"), QRect(20, 400, 120, 22));
    // Starts at "0" so that an untouched box passes Findingerror's empty check; clearEntryFields
    // puts the same "0" back.
    m_txtNegativeMarking = new QLineEdit(QStringLiteral("0"), entry);
    m_txtNegativeMarking->setObjectName(QStringLiteral("txtNegativeMarking"));
    m_txtNegativeMarking->setGeometry(146, 400, 60, 22);
    auto* lblPercent = label(entry, QStringLiteral("lblPercent"), QStringLiteral("%"), QRect(208, 400, 16, 22));
    auto* lblPassing
        = label(entry, QStringLiteral("lblPassingScore"), QStringLiteral("Passing Score:"), QRect(240, 400, 110, 22));
    m_txtPassingScore = new QLineEdit(entry);
    m_txtPassingScore->setObjectName(QStringLiteral("txtPassingScore"));
    // Three characters are enough for "100"; AssingValue turns an empty box into 0 through
    // toFloat.
    m_txtPassingScore->setMaxLength(3);
    m_txtPassingScore->setGeometry(356, 400, 60, 22);
    for (QWidget* hidden : { static_cast<QWidget*>(lblNegative), static_cast<QWidget*>(m_txtNegativeMarking),
             static_cast<QWidget*>(lblPercent), static_cast<QWidget*>(lblPassing),
             static_cast<QWidget*>(m_txtPassingScore) })
        hidden->hide();
    // The passing score uses the shared DecimalOnlyKey filter, while negative marking goes through
    // this window's eventFilter and txtNegativeMarking_KeyPress, the same rule tests can call
    // directly.
    InstallKeyFilter(m_txtPassingScore, DecimalOnlyKey);
    m_txtNegativeMarking->installEventFilter(this);

    watchField(m_cboBoardName);
    watchField(m_cboClass);
    watchField(m_txtSubjectName);
    watchField(m_txtSubjectDescription);
    watchField(m_txtTipsTricks);
    watchField(m_txtNegativeMarking);
    watchField(m_txtPassingScore);
    // textChanged also fires on setText, so a value above 100 that SetData copies in from the grid
    // is cleared with the alert too.
    connect(m_txtNegativeMarking, &QLineEdit::textChanged, this, &frmSubject::negativeMarkingChanged);
    setTabOrder(m_cboBoardName, m_cboClass);
    setTabOrder(m_cboClass, m_txtSubjectName);
    setTabOrder(m_txtSubjectName, m_txtSubjectDescription);
    setTabOrder(m_txtSubjectDescription, m_txtTipsTricks);

    Form_Load();
}

frmSubject::~frmSubject() = default;

// ---------------------------------------------------------------------------------------------------
// The negative marking

bool frmSubject::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the negative marking box are inspected; every other event goes to the
    // base filter unchanged.
    if (watched == m_txtNegativeMarking && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = typedKey(key);
        // A key that typedKey answers with a negative code passes untouched; a 0 answer swallows
        // the key by returning true, and any other answer lets the box receive it.
        if (code >= 0 && txtNegativeMarking_KeyPress(code) == 0)
            return true;
    }
    return CatalogueForm::eventFilter(watched, event);
}

int frmSubject::txtNegativeMarking_KeyPress(int keyAscii)
{
    // Codes below 27 (control keys such as backspace, 8) pass, and so do '0' to '9'; '.', '-' or
    // 'a' (97) answer 0, so typing alone never puts a sign or a fraction in the box.
    if (keyAscii < 27 || (keyAscii >= '0' && keyAscii <= '9'))
        return keyAscii;
    return 0;
}

void frmSubject::negativeMarkingChanged()
{
    // Text that does not parse, such as an empty box, reads as 0 and is kept; "150" reads as 150
    // and is cleared after the alert. The clear fires textChanged again with empty text, which
    // reads as 0, so the alert does not repeat.
    if (m_txtNegativeMarking->text().trimmed().toDouble() > 100) {
        ShowAlert(QString(), -1, kNegativeMarkingLimit, 64, AppTitle);
        m_txtNegativeMarking->clear();
    }
}

// ---------------------------------------------------------------------------------------------------
// Loading, activation and the actions

void frmSubject::onActivate()
{
    if (actionRunning())
        return; // back from the busy window of an action of this window
    {
        // The inner braces end the guard once the board is restored, so the list action below runs
        // outside it.
        FillingGuard filling(FillingControls);
        chain()->restoreBoard();
    }
    // The list is read again with the filter the combos now show, so that list and filter agree.
    ExecuteAction(action::INT_LIST, action::PAGE_REQUERY);
}

int frmSubject::performAction(int mode, long p_navigate)
{
    // A RowSel of 0 counts as no row chosen: the window shows the record arrows, enables button 2,
    // sets the caption to the active title plus " Entry" (a title "Subjects" gives "Subjects
    // Entry"), shows the edit_norow_selected message and answers 0 without calling the base
    // action. An exception in these steps is reported under "ExecuteAction" and answered with 1.
    if (mode == action::INT_EDIT && grid()->RowSel() == 0) {
        try {
            ShowRecordArrows();
            pageBar()->EnableButton(2);
            lblFormCaption()->setText(ActiveFormTitle + QStringLiteral(" Entry"));
            ShowInfoMessage(message(QStringLiteral("edit_norow_selected")), windowTitle());
            return 0;
        } catch (const std::exception& e) {
            reportError(QStringLiteral("ExecuteAction"), e);
            return 1;
        }
    }
    return CatalogueForm::performAction(mode, p_navigate);
}

bool frmSubject::retrieve(long p_navigate)
{
    // The same trimmed search text fills two of RetriveGrid's arguments, on either side of the
    // board and class filters the chain reports.
    const QString search = txtSearch()->text().trimmed();
    return m_record.RetriveGrid(
        grid(), search, chain()->filter(CourseChain::Board), chain()->filter(CourseChain::Class), search, p_navigate);
}

void frmSubject::beforeSetFields(bool adding)
{
    // Only an add preselects a board; an edit takes both board and class from the grid row in
    // SetData.
    if (!adding)
        return;
    FillingGuard filling(FillingControls);
    catalogue::choose(m_cboBoardName, chain()->remembered(CourseChain::Board)); // its Click fills the classes
}

void frmSubject::onAdd(bool afterSetFields)
{
    // A record being added has no stored row yet, so Delete is disabled once its fields are set.
    if (afterSetFields)
        pageBar()->setDisableButton(action::INT_DELETE);
}

void frmSubject::onSaveContinue()
{
    // The next subject starts in the board and class of the one saved.
    CatalogueForm::onSaveContinue();
    // Focus moves only after the base step has run, so it lands on the name box ready for the next
    // subject.
    m_txtSubjectName->setFocus();
}

// ---------------------------------------------------------------------------------------------------
// The entry face

void frmSubject::clearEntryFields()
{
    m_txtSubjectName->clear();
    m_txtSubjectDescription->clear();
    m_txtTipsTricks->clear();
    // Negative marking goes back to "0", not empty, so the next save does not stop at the empty
    // check.
    m_txtNegativeMarking->setText(QStringLiteral("0"));
    m_txtPassingScore->clear();
}

void frmSubject::SetData()
{
    FlexGrid* g = grid();
    const int row = g->Row();
    // Going through toLongLong normalises the id cell: " 12 " gives "12", and a blank or
    // non-numeric cell gives "0".
    idBox()->setText(QString::number(g->TextMatrix(row, 0).trimmed().toLongLong()));
    // The chain gets the board id from column 2 first and then the class id from column 1, the
    // same order as its combos.
    chain()->showRecord({ g->TextMatrix(row, 2).trimmed().toLongLong(), g->TextMatrix(row, 1).trimmed().toLongLong() });
    m_txtSubjectName->setText(g->TextMatrix(row, 5).trimmed());
    // Description and tips come from the per-row globals rather than grid cells 6 and 7; a row
    // with no entry gives empty text.
    m_txtSubjectDescription->setPlainText(SubjectRowDescriptions.value(row).trimmed());
    m_txtTipsTricks->setPlainText(SubjectRowTipsTricks.value(row).trimmed());
    m_txtNegativeMarking->setText(g->TextMatrix(row, 8).trimmed());
    m_txtPassingScore->setText(g->TextMatrix(row, 9).trimmed());
}

void frmSubject::AssingValue()
{
    m_record.Subject_Id(idBox()->text().trimmed().toLongLong());
    // The class comes from the chain, not from the grid; the record takes no board id.
    m_record.Class_Id(chain()->chosenId(CourseChain::Class));
    m_record.Subject_Name(m_txtSubjectName->text().trimmed());
    m_record.Subject_Desc(m_txtSubjectDescription->toPlainText().trimmed());
    m_record.Tips_Tricks(m_txtTipsTricks->toPlainText().trimmed());
    // The text is read as a double and truncated to qint16, so "12.5" copied in from the grid is
    // stored as 12; Findingerror has already held it to 0..100.
    m_record.Negative_Percent(qint16(m_txtNegativeMarking->text().trimmed().toDouble()));
    m_record.PassingScore(m_txtPassingScore->text().trimmed().toFloat());
}

bool frmSubject::Findingerror()
{
    // Each refusal alerts with style 5 under the active title, focuses the field at fault and
    // answers true, so every check can return it directly and the first failure stops the rest.
    auto refuse = [this](const char* key, QWidget* focus) {
        ShowAlert(QString(), -1, message(QLatin1String(key)), 5, ActiveFormTitle);
        if (focus)
            focus->setFocus();
        return true;
    };
    if (!chain()->chosen(CourseChain::Board))
        return refuse("blank_board", m_cboBoardName);
    if (!chain()->chosen(CourseChain::Class))
        return refuse("blank_class", m_cboClass);
    if (m_txtSubjectName->text().trimmed().isEmpty())
        return refuse("blank_subject", m_txtSubjectName);
    // The duplicate check runs only after board, class and a non-empty name have passed.
    if (duplicateFound())
        return refuse("duplicateSubject", m_txtSubjectName);
    const QString negative = m_txtNegativeMarking->text().trimmed();
    // An empty box, including one that negativeMarkingChanged has just cleared, is refused rather
    // than read as 0.
    if (negative.isEmpty())
        return refuse("invalid_NegativeMarking", m_txtNegativeMarking);
    const double percent = negative.toDouble();
    if (percent < 0 || percent > 100)
        return refuse("invalid_NegativeMarking", m_txtNegativeMarking);
    return false;
}

bool frmSubject::checkDuplicateEntry()
{
    // The class is read straight from the combo through chosenId, and the name goes untrimmed,
    // together with the id of the record being edited.
    return clsSubject::NameTaken(m_txtSubjectName->text(), chosenId(m_cboClass), editedId());
}

QWidget* frmSubject::firstField() const
{
    // The board combo also heads the tab order set in the constructor.
    return m_cboBoardName;
}

QString frmSubject::entryName() const
{
    return m_txtSubjectName->text().trimmed();
}
