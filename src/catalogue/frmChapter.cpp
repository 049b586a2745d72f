/*
 * Builds the chapter window on CatalogueForm. A board, class and subject combo chain sits above an
 * entry face with number, name, description and an HTML summary editor. Hidden fields carry a
 * chapter's submit date, weightage and submitter through a save. Listing takes the chain's filters
 * and the search text, and Enter in the search box and a grid double click are rewired to this
 * window's own handlers. Edit and delete first check the user's rights. Findingerror checks
 * blanks, the number's form, a used number and then a used name, in that order, before a save
 * copies the fields and the encrypted summary into a clsChapter.
 */
#include "catalogue/frmChapter.h"

#include "controls/ctrlNavigation.h"
#include "controls/ctrlPageControl.h"
#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/QuestionImages.h"
#include "core/Scrambler.h"
#include "core/SharedConnection.h"
#include "core/Texts.h"
#include "core/clsFillCombo.h"
#include "forms/CatalogueParts.h"
#include "forms/CourseChain.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "richcontent/ctrlEditor.h"
#include "richcontent/modHTML.h"

#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

using namespace modMainModule;

using catalogue::chosenId;
using catalogue::combo;
using catalogue::commonFrame;
using catalogue::errorNumberOf;
using catalogue::FillingGuard;
using catalogue::label;
using catalogue::paintFrame;
using catalogue::typedKey;

namespace {

constexpr long kFrameColour = 16579836; // RGB 252, 252, 252
constexpr int kCommonTop = 34; // the combos' frame, above both faces
constexpr int kCommonHeight = 36;
// The faces start at 34 + 36 = 70 and are 580 - 70 - 4 = 506 high.
constexpr int kFacesTop = kCommonTop + kCommonHeight;
constexpr int kFacesHeight = 580 - kFacesTop - 4;
constexpr int kSummaryHeight = 3400; // twips

// This layout is used for the hidden date box and for the Submit_Date text that is saved. SetData
// reads the grid's date with dashes instead, as dd-MMM-yyyy.
const QString kDateLayout = QStringLiteral("dd/MMM/yyyy");
// The characters txtChapter_KeyPress lets through, including the quote and the double quote.
const QString kNameCharacters
    = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_,?'-(). &\"");
const QString kNameKeyMessage = QStringLiteral(
    "Chapter name should have characters only among 0-9, a-z, A-Z, '( )', ' _', ' ,', ' ?', ' .', ' &'");
const QString kEditRefused = QStringLiteral("Quizloom will not allow to edit chapter.Please contact to administrator.");
const QString kDeleteRefused
    = QStringLiteral("Quizloom will not allow to delete chapter.Please contact to administrator.");
const QString kFutureDate = QStringLiteral("Do not enter Submit date later than today's date.");

CatalogueEntity chapterEntity()
{
    CatalogueEntity e = CatalogueEntity::named(QStringLiteral("Chapter"));
    e.gridToolTipKey = QStringLiteral("Chaptergrid");
    e.nameColumn = 8;
    e.noDataColumn = 2;
    e.columns = { { QStringLiteral("Chapter ID"), 0, false }, { QStringLiteral("Board ID"), 0, false },
        { QStringLiteral("Class ID"), 0, false }, { QStringLiteral("Subject ID"), 0, false },
        { QStringLiteral("Board Name"), 1500, true }, { QStringLiteral("Class"), 1000, true },
        { QStringLiteral("Subject Name"), 2500, true }, { QStringLiteral("Chapter No."), 1500, false },
        { QStringLiteral("Chapter Name"), 2500, true }, { QStringLiteral("Chapter Description"), 0, false },
        { QStringLiteral("Submit Date"), 1700, false }, { QStringLiteral("ConceptID"), 0, false },
        { QStringLiteral("SubmitterID"), 0, false }, { QStringLiteral("SubTopicID"), 0, false } };
    return e;
}

CatalogueVariant chapterVariant()
{
    return CatalogueVariant::userEntries();
}

} // namespace

frmChapter::frmChapter(QWidget* parent)
    : CatalogueForm(chapterEntity(), chapterVariant(), parent)
    , m_record(std::make_unique<clsChapter>())
{
    txtSearch()->setObjectName(QStringLiteral("txtSearchText"));

    m_frCommon = commonFrame(this, kCommonTop, kCommonHeight, kFrameColour);
    label(m_frCommon, QStringLiteral("lblBoard"), QStringLiteral("Board :"), QRect(6, 8, 50, 22));
    m_cboBoard = combo(m_frCommon, QStringLiteral("cboBoard"), QRect(60, 8, 180, 22));
    label(m_frCommon, QStringLiteral("lblClass"), QStringLiteral("Class:"), QRect(250, 8, 50, 22));
    m_cboClass = combo(m_frCommon, QStringLiteral("cboClass"), QRect(304, 8, 160, 22));
    label(m_frCommon, QStringLiteral("lblSubject"), QStringLiteral("Subject:"), QRect(474, 8, 60, 22));
    m_cboSubject = combo(m_frCommon, QStringLiteral("cboSubject"), QRect(538, 8, 230, 22));
    auto* chain = new CourseChain(this, { m_cboBoard, m_cboClass, m_cboSubject });
    chain->setClearedByDelete(CourseChain::Class);
    chain->setClearedByDelete(CourseChain::Subject);
    setCourseChain(chain);

    QWidget* entry = placeFaces(kFacesTop, kFacesHeight, 50);

    label(entry, QStringLiteral("lblChapterNumber"), QStringLiteral("Chapter No.:"), QRect(10, 8, 100, 22));
    m_txtChapterNumber = new QLineEdit(entry);
    m_txtChapterNumber->setObjectName(QStringLiteral("txtChapterNumber"));
    m_txtChapterNumber->setGeometry(116, 8, 80, 22);
    label(entry, QStringLiteral("lblChapter"), QStringLiteral("Chapter Name:"), QRect(206, 8, 100, 22));
    m_txtChapter = new QLineEdit(entry);
    m_txtChapter->setObjectName(QStringLiteral("txtChapter"));
    m_txtChapter->setGeometry(312, 8, 440, 22);
    label(entry, QStringLiteral("lblDescription"), QStringLiteral("Description:"), QRect(10, 38, 100, 22));
    m_txtChapterDescription = new QPlainTextEdit(entry);
    m_txtChapterDescription->setObjectName(QStringLiteral("txtChapterDescription"));
    m_txtChapterDescription->setGeometry(116, 38, 636, 44);

    label(entry, QStringLiteral("lblSummary"), QStringLiteral("Summary:"), QRect(10, 90, 100, 22));
    m_fraHTMLControl = new QFrame(entry);
    m_fraHTMLControl->setObjectName(QStringLiteral("fraHTMLControl"));
    // The frame is 506 - 90 - 56 = 360 pixels high, below the summary label's top.
    m_fraHTMLControl->setGeometry(116, 90, 660, kFacesHeight - 90 - 56);
    m_editor = new ctrlEditor(m_fraHTMLControl);
    m_editor->setObjectName(QStringLiteral("ctrlSummary"));
    m_editor->setProperty("Tag", QStringLiteral("Chapter"));
    m_editor->move(0, 0);
    // The height is set again in beforeSetFields before each fill.
    m_editor->setControlHeight(kSummaryHeight);

    // Never shown: they carry the record's date, weightage and submitter through a save.
    m_dtpSubmitDate = new QDateEdit(QDate::currentDate(), entry);
    m_dtpSubmitDate->setObjectName(QStringLiteral("dtpSubmitDate"));
    m_dtpSubmitDate->setDisplayFormat(kDateLayout);
    m_txtWeightage = new QLineEdit(entry);
    m_txtWeightage->setObjectName(QStringLiteral("txtWeightage"));
    m_txtWeightage->setMaxLength(3);
    m_cboSubmitter = new TwoColumnCombo(entry);
    m_cboSubmitter->setObjectName(QStringLiteral("cboSubmitter"));
    for (QWidget* hidden : { static_cast<QWidget*>(m_dtpSubmitDate), static_cast<QWidget*>(m_txtWeightage),
             static_cast<QWidget*>(m_cboSubmitter) })
        hidden->hide();

    // Each watched field reports edits through fieldChanged. The date box and the editor are wired
    // to it by hand below.
    for (TwoColumnCombo* c : { m_cboBoard, m_cboClass, m_cboSubject, m_cboSubmitter })
        watchField(c);
    watchField(m_txtChapterNumber);
    watchField(m_txtChapter);
    watchField(m_txtChapterDescription);
    watchField(m_txtWeightage);
    connect(m_dtpSubmitDate, &QDateEdit::dateChanged, this, &frmChapter::fieldChanged);
    connect(m_editor, &ctrlEditor::Change, this, &frmChapter::fieldChanged);
    // Choosing a subject proposes the next chapter number through cboSubject_Click.
    connect(m_cboSubject, &TwoColumnCombo::Click, this, &frmChapter::cboSubject_Click);
    // The tool tip follows the subject combo's text as it changes.
    connect(m_cboSubject, &TwoColumnCombo::Change, this, [this] { m_cboSubject->setToolTip(m_cboSubject->Text()); });
    // The number and name boxes send their keys and focus events through eventFilter.
    for (QObject* o : { static_cast<QObject*>(m_txtChapterNumber), static_cast<QObject*>(m_txtChapter) })
        o->installEventFilter(this);

    // Enter in the search box and the double click are this window's own.
    disconnect(txtSearch(), &QLineEdit::returnPressed, this, nullptr);
    // The connection is queued, so the handler runs from the event loop after the key press has
    // finished, not inside it.
    connect(txtSearch(), &QLineEdit::returnPressed, this, &frmChapter::txtSearchText_Enter, Qt::QueuedConnection);
    disconnect(grid(), &FlexGrid::DblClick, this, nullptr);
    // The double click works the same way: the base handler is removed and this one is queued.
    connect(grid(), &FlexGrid::DblClick, this, &frmChapter::msgridChapter_DblClick, Qt::QueuedConnection);

    setTabOrder(m_cboBoard, m_cboClass);
    setTabOrder(m_cboClass, m_cboSubject);
    setTabOrder(m_cboSubject, m_txtChapterNumber);
    setTabOrder(m_txtChapterNumber, m_txtChapter);
    setTabOrder(m_txtChapter, m_txtChapterDescription);

    Form_Load();
}

frmChapter::~frmChapter() = default;

// ---------------------------------------------------------------------------------------------------
// The combos

void frmChapter::cboSubject_Click()
{
    try {
        // With no row chosen there is no subject, so nothing is proposed.
        if (m_cboSubject->ListIndex() < 0)
            return;
        const qint64 subject = chosenId(m_cboSubject);
        m_cboSubject->setToolTip(m_cboSubject->Text());
        m_editor->m_curSubjectID = subject;
        // In edit mode the chapter keeps its stored number; only when adding is the next number
        // proposed.
        if (m_intMode != action::MODE_EDIT)
            GetChapterNo(subject);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboSubject_Click"), e);
    }
}

void frmChapter::GetChapterNo(qint64 subjectId)
{
    try {
        // The proposal is remembered so that eventFilter can select it whenever the box gains
        // focus with the text unchanged.
        m_proposedNumber = clsChapter::NextChapterNumber(subjectId);
        m_txtChapterNumber->setText(m_proposedNumber);
        m_txtChapterNumber->selectAll();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("GetChapterNo"), e);
    }
}

bool frmChapter::eventFilter(QObject* watched, QEvent* event)
{
    // The proposed number is selected as the box takes the focus, however it comes (a click, the
    // window's own setFocus after save-and-continue): what the user types replaces it. A click
    // places the cursor after the focus has come, so the selection waits for it.
    if (event->type() == QEvent::FocusIn && watched == m_txtChapterNumber && !m_proposedNumber.isEmpty()
        && m_txtChapterNumber->text() == m_proposedNumber) {
        // The box and the proposal are copied in now. If the user has typed or left the box before
        // the call runs, nothing is selected.
        QTimer::singleShot(0, m_txtChapterNumber, [box = m_txtChapterNumber, proposed = m_proposedNumber] {
            if (box->hasFocus() && box->text() == proposed)
                box->selectAll();
        });
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_txtChapterNumber || watched == m_txtChapter) {
            const int code = typedKey(key);
            if (code >= 0) {
                // A result of 0 from either check swallows the key.
                const int passed
                    = watched == m_txtChapterNumber ? txtChapterNumber_KeyPress(code) : txtChapter_KeyPress(code);
                if (passed == 0)
                    return true;
            }
        }
    }
    return CatalogueForm::eventFilter(watched, event);
}

int frmChapter::txtChapterNumber_KeyPress(int keyAscii)
{
    return decimalKeyChecked(keyAscii, m_txtChapterNumber);
}

int frmChapter::txtChapter_KeyPress(int keyAscii)
{
    return nameKeyChecked(keyAscii, kNameCharacters, kNameKeyMessage, m_txtChapter);
}

// ---------------------------------------------------------------------------------------------------
// Loading and activation

void frmChapter::beforeLoadLists()
{
    txtSearch()->setFont(QFont(QStringLiteral("Arial Unicode MS")));
    m_editor->loadImages();
    // Tool tips come from the frmChapter section only when ShowToolTips is 1.
    if (ShowToolTips == 1) {
        const QString section = QStringLiteral("frmChapter");
        const QList<QPair<QWidget*, const char*>> tips = { { m_cboBoard, "cboBoard" }, { m_cboClass, "cboClass" },
            { m_cboSubject, "cboSubject" }, { m_txtChapterNumber, "txtChapterNo" }, { m_txtChapter, "txtChapter" },
            { m_dtpSubmitDate, "dtpSubmitDate" }, { m_txtWeightage, "txtWeightage" },
            { m_txtChapterDescription, "txtChapterDescription" }, { m_cboSubmitter, "cboSubmitter" } };
        for (const auto& tip : tips)
            tip.first->setToolTip(GetToolTipText(section, QLatin1String(tip.second)));
        cboPageSize()->setToolTip(ResetPaginationToolTip);
    }
    paintFrame(m_frCommon, kFrameColour);
}

void frmChapter::onActivate()
{
    if (actionRunning())
        return; // back from the busy window of an action of this window
    try {
        FillingGuard filling(FillingControls);
        // A new record object: the list starts again from its first page.
        m_record = std::make_unique<clsChapter>();
        chain()->restoreBoard(); // fills the classes; no subject is chosen
        // The hidden submitter combo is refilled on every activation, so SetData can find a
        // chapter's submitter in it.
        clsFillCombo().FillCombo(m_cboSubmitter, QStringLiteral("SUBMITTER"), QStringLiteral(" "), QStringLiteral(" "));
    } catch (const std::exception& e) {
        reportError(QStringLiteral("Form_Activate"), e);
    }
    // This sits outside the try, so the list is requeried even when filling the combos failed.
    ExecuteAction(action::INT_LIST, action::PAGE_REQUERY);
}

// ---------------------------------------------------------------------------------------------------
// Actions

int frmChapter::performAction(int mode, long p_navigate)
{
    try {
        // The summary's source view holds edits only its design view hands out.
        m_editor->imgActionOver_Click(ctrlEditor::BtnDesignView);
        // While the grid loads, no action runs and 0 is returned, though the editor has already
        // been switched.
        if (GridLoading)
            return 0;
        switch (mode) {
        case action::INT_EDIT: {
            // Edit ends here with the rights check's answer, and the base action never runs for
            // it.
            platform::WaitCursor wait;
            return editRightChecked(kEditRefused);
        }
        case action::INT_DELETE:
            // A refused delete returns 0; an allowed one goes on to the base action after the
            // switch.
            if (!deleteRightChecked(kDeleteRefused))
                return 0;
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // An exception becomes its error number, which is returned as the action's result.
        return int(errorNumberOf(e));
    }
    return CatalogueForm::performAction(mode, p_navigate);
}

void frmChapter::onClear()
{
    // Clearing resets the id, the combo choices, the submitter and the entry fields, but not the
    // grid.
    idBox()->clear();
    chain()->clearChoices();
    m_cboSubmitter->setListIndex(-1);
    clearEntryFields();
}

void frmChapter::onAdd(bool afterSetFields)
{
    // onAdd is called twice. Before the fields are set, it holds FillingControls and zeroes the
    // chapter id, so the name check leaves no chapter out. After they are set, it enables the
    // entry face and releases FillingControls.
    if (!afterSetFields) {
        FillingControls = true;
        CurrentChapterId = 0;
        m_editor->m_curChapterID = 0;
        return;
    }
    frAddUpdateView()->setEnabled(true);
    FillingControls = false;
}

void frmChapter::beforeSetFields(bool adding)
{
    // The summary height is reset on every fill, for adds and edits alike.
    m_editor->setControlHeight(kSummaryHeight);
    FillingGuard filling(FillingControls);
    m_cboSubmitter->setListIndex(-1);
    // The date counts as known until SetData reads one it cannot parse.
    m_submitDateKnown = true;
    if (adding) {
        // A new chapter starts dated today, with weightage "10" and an empty summary.
        m_dtpSubmitDate->setDate(QDate::currentDate());
        m_txtWeightage->setText(QStringLiteral("10"));
        m_editor->setText(QString());
    }
}

void frmChapter::onSaveContinue()
{
    // The next chapter starts in the subject of the one saved, with the next number.
    CatalogueForm::onSaveContinue();
    // Focusing the number box lets eventFilter select the proposed number, so whatever is typed
    // next replaces it.
    m_txtChapterNumber->setFocus();
}

void frmChapter::onListFace()
{
    grid()->show();
    {
        FillingGuard filling(FillingControls);
        // The date is reset while FillingControls is held.
        m_dtpSubmitDate->setDate(QDate::currentDate());
    }
    // The search text is taken when the list face shows, for retrieve to use.
    m_passedSearch = txtSearch()->text().trimmed();
}

bool frmChapter::retrieve(long p_navigate)
{
    // The chain's board, class and subject filters and the search text go to RetriveGrid. The
    // empty text fills an argument this window does not use.
    return m_record->RetriveGrid(grid(), chain()->filter(CourseChain::Board), chain()->filter(CourseChain::Class),
        chain()->filter(CourseChain::Subject), m_passedSearch, QString(), p_navigate);
}

void frmChapter::FillGrid(long p_navigate)
{
    // The grid is emptied down to a header and one blank row before the query.
    grid()->Clear();
    grid()->setRows(2);
    // The filters are taken from the combos before retrieve reads them.
    chain()->takeFilters();
    m_passedSearch = txtSearch()->text().trimmed();
    retrieve(p_navigate);
    // The columns are defined after the rows arrive, and then the window enters list mode.
    DefineGrid();
    m_intMode = action::MODE_LIST;
}

void frmChapter::txtSearchText_Enter()
{
    try {
        if (GridLoading)
            return;
        // A box of control characters alone asks for nothing: Go finds nothing and says so.
        if (modUtility::SearchesForNothing(txtSearch()->text())) {
            imgGo_Click();
            return;
        }
        // The text typed is searched for: the query runs again, and the counter follows the list.
        FillGrid(action::PAGE_REQUERY);
        // RecordsLabelText is read after the query, so the counter matches the new list.
        navigationBar()->setRecordsLabel(RecordsLabelText);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("txtSearchText_KeyPress"), e);
    }
}

void frmChapter::msgridChapter_DblClick()
{
    try {
        FlexGrid* g = grid();
        const int row = g->RowSel();
        // Row 0 is the header. An empty board id in column 1 marks the blank row FillGrid leaves,
        // and that row opens nothing.
        if (row > 0 && row < g->Rows() && !g->TextMatrix(row, 1).isEmpty())
            ExecuteAction(action::INT_EDIT, -1);
    } catch (const std::exception&) {
        // A double click that finds nothing to open does nothing.
    }
}

// ---------------------------------------------------------------------------------------------------
// The entry face

void frmChapter::clearEntryFields()
{
    m_txtChapterNumber->clear();
    m_txtChapter->clear();
    m_txtChapterDescription->clear();
    m_dtpSubmitDate->setDate(QDate::currentDate());
}

void frmChapter::SetData()
{
    FlexGrid* g = grid();
    const int row = g->Row();
    // The record shown is the one of row Row: its id is what the duplicate tests leave out.
    const qint64 id = g->TextMatrix(row, 0).trimmed().toLongLong();
    idBox()->setText(QString::number(id));
    // CurrentChapterId is the chapter that checkDuplicateName leaves out.
    CurrentChapterId = id;
    m_editor->m_curChapterID = id;

    // Columns 1 to 3 hold the board, class and subject ids that the combos are set to.
    chain()->showRecord({ g->TextMatrix(row, 1).trimmed().toLongLong(), g->TextMatrix(row, 2).trimmed().toLongLong(),
        g->TextMatrix(row, 3).trimmed().toLongLong() });

    m_txtChapterNumber->setText(g->TextMatrix(row, 7).trimmed());
    m_txtChapter->setText(g->TextMatrix(row, 8).trimmed());
    // An empty or unreadable date, such as "", leaves the box on today but sets m_submitDateKnown
    // to false, so AssingValue saves an empty date text.
    const QDate date = QDate::fromString(g->TextMatrix(row, 10).trimmed(), QStringLiteral("dd-MMM-yyyy"));
    m_submitDateKnown = date.isValid();
    m_dtpSubmitDate->setDate(date.isValid() ? date : QDate::currentDate());
    // The full description comes from ChapterRowDescriptions at the same row; value() gives an
    // empty text for a row past its end.
    m_txtChapterDescription->setPlainText(ChapterRowDescriptions.value(row).trimmed());

    const qint64 submitter = g->TextMatrix(row, 12).trimmed().toLongLong();
    // No submitter, or one the combo does not hold, leaves the combo unchosen, and AssingValue
    // then saves -1.
    if (submitter <= 0 || !SetCombo_ItemData(m_cboSubmitter, submitter))
        m_cboSubmitter->setListIndex(-1);

    // The summary is read from the database by id, not from the grid.
    const QVariant stored = clsChapter::StoredSummary(id);
    QString summary;
    // A null or blank summary leaves the editor empty. Otherwise the summary is decrypted, its
    // image paths are rebased, and leading breaks and blanks are removed, as on save.
    if (!stored.isNull() && !stored.toString().trimmed().isEmpty()) {
        summary = modUtility::RebaseImagePaths(DecryptText(stored.toString(), 1), QString());
        summary = modHTML::CleanHTMLBody(summary, QStringLiteral("<BR>"));
        summary = modHTML::CleanHTMLBody(summary, QStringLiteral("&nbsp;"));
    }
    m_editor->setText(summary);
}

void frmChapter::AssingValue()
{
    chapterRecord().Chapter_Id(idBox()->text().trimmed().toLongLong());
    chapterRecord().Subject_Id(chain()->chosenId(CourseChain::Subject));
    chapterRecord().Chapter_Number(m_txtChapterNumber->text().trimmed());
    chapterRecord().Chapter_Name(m_txtChapter->text().trimmed());
    chapterRecord().Submit_Date(m_submitDateKnown ? m_dtpSubmitDate->date().toString(kDateLayout) : QString());
    chapterRecord().Chapter_Desc(m_txtChapterDescription->toPlainText().trimmed());
    // The hidden box's text ("10" for a new chapter) becomes the weightage, and a text that is no
    // number gives 0.
    chapterRecord().Weightage(m_txtWeightage->text().trimmed().toDouble());
    // -1 is the value a chapter without a submitter holds, the same value the submitter delete
    // writes.
    chapterRecord().Submitter_Id(m_cboSubmitter->ListIndex() >= 0 ? chosenId(m_cboSubmitter) : -1);

    // The pictures go into the images folder; leading breaks and blanks of the body go.
    QString summary = modUtility::CopyQuestionImages(m_editor->Text());
    // The <o:p> tags become <BR> first, so the cleaning below removes them from the start of the
    // body too.
    summary.replace(QStringLiteral("<o:p>"), QStringLiteral("<BR>"));
    summary = modHTML::CleanHTMLBody(summary, QStringLiteral("<BR>"));
    summary = modHTML::CleanHTMLBody(summary, QStringLiteral("&nbsp;"));
    // The second argument, 1, matches the one SetData passes to DecryptText.
    chapterRecord().Summary(EncryptText(summary, 1));
}

bool frmChapter::Findingerror()
{
    // This local refuse shows the text, moves the focus and returns true, which stops the save.
    auto refuse = [this](const QString& text, QWidget* focus) {
        ShowAlert(QString(), -1, text, 5, ActiveFormTitle);
        if (focus)
            focus->setFocus();
        return true;
    };
    auto key = [this](const char* k) { return message(QLatin1String(k)); };
    // Board, class and subject are checked in the chain's order, and the first blank one is
    // refused.
    if (!chain()->chosen(CourseChain::Board))
        return refuse(key("blank_board"), m_cboBoard);
    if (!chain()->chosen(CourseChain::Class))
        return refuse(key("blank_class"), m_cboClass);
    if (!chain()->chosen(CourseChain::Subject))
        return refuse(key("blank_Subject"), m_cboSubject);
    const QString number = m_txtChapterNumber->text().trimmed();
    // A number whose value is 0, such as "0" or "0.0", counts as blank.
    if (number.isEmpty() || clsChapter::NumberValue(number) == 0)
        return refuse(key("blank_chapternumber"), m_txtChapterNumber);
    // Two or more points, as in "1.2.3", make the number invalid.
    if (number.count(QLatin1Char('.')) >= 2)
        return refuse(GetMessageText(QStringLiteral("common"), QStringLiteral("invalid_number")), m_txtChapterNumber);
    if (m_txtChapter->text().trimmed().isEmpty())
        return refuse(key("blank_chapter"), m_txtChapter);
    // The date cannot be changed here: a stored date after today is told of and kept.
    if (m_submitDateKnown && m_dtpSubmitDate->date() > QDate::currentDate())
        ShowAlert(QString(), -1, kFutureDate, 5, ActiveFormTitle);

    // One refusal at a time: a used number is told of alone.
    if (duplicateFound())
        return refuse(key("duplicate_chapterno"), m_txtChapterNumber);
    bool nameUsed = false;
    try {
        nameUsed = checkDuplicateName();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("checkDuplicateEntry"), e);
        throw AlreadyReported();
    }
    if (nameUsed)
        return refuse(key("duplicate_chapter"), m_txtChapter);
    return false;
}

bool frmChapter::checkDuplicateEntry()
{
    // The chapters checked are those of the subject combo's choice, minus editedId(), and the
    // untrimmed text goes to NumberTaken.
    return clsChapter::NumberTaken(m_txtChapterNumber->text(), chosenId(m_cboSubject), editedId());
}

bool frmChapter::checkDuplicateName()
{
    // CurrentChapterId is left out: the chapter shown when editing, or 0 after onAdd.
    return clsChapter::NameOrNumberTaken(
        m_txtChapter->text(), m_txtChapterNumber->text(), chosenId(m_cboSubject), CurrentChapterId);
}

QWidget* frmChapter::firstField() const
{
    // Entry starts at the board combo, first in the tab order.
    return m_cboBoard;
}

QString frmChapter::entryName() const
{
    return m_txtChapter->text().trimmed();
}
