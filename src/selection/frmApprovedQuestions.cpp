/*
 * Runs the bulk approval window. Board, class and subject combos feed each other and fill a
 * chapter list and, when Show Topic is ticked, a topic list. Search checks the filters and asks
 * the `clsApprovedQuestions` store for a fresh first page; the navigation control and the
 * page-size combo then move through the held result, using `ApprovalPageSelector` as the move
 * code. Each grid row carries a checkbox in the mark column. The two buttons collect the marked
 * ids, or every matching id when `ApproveAllMode` is set, ask before unapproving questions used in
 * tests, write the change through `setApproval` and list again. `ApprovalListGuard` makes the
 * list, checkbox and grid handlers return early while code is changing those controls.
 */
#include "selection/frmApprovedQuestions.h"

#include "controls/WindowKit.h"
#include "controls/ctrlNavigation.h"
#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/clsFillCombo.h"
#include "core/clsGetRec.h"
#include "forms/CatalogueParts.h"
#include "forms/CatalogueRecord.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace modMainModule;

namespace {

const QString kCaption = QStringLiteral("Approve Questions");
// `ColId` is given width 0 in `DefineGrid`, so the question id is hidden. Marks, counts and
// updates all read it from there.
enum Column { ColNumber = 0, ColId = 1, ColMark = 2, ColText = 3, ColMarks = 4 };

// Joins the ids with commas and no spaces, for the list in the unapprove warning.
QString idsText(const QList<qint64>& ids)
{
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// Every informational message of the window goes through here with the same `ShowAlert` arguments.
void notice(const QString& text)
{
    ShowAlert(QString(), -1, text, 64, QString());
}

} // namespace

frmApprovedQuestions::frmApprovedQuestions(QWidget* parent)
    : ReviewWindow(QStringLiteral("frmApprovedQuestions"), kCaption, QStringLiteral("Courses"), parent)
{
    // The window geometry is given in twips and converted by `twRect`.
    setGeometry(platform::twRect(60, 250, 11805, 9195));
    // `Form_Load` uses the controls, so they must be built first.
    buildControls();
    Form_Load();
}

// Clears the open flags on destruction by calling `onUnload`.
frmApprovedQuestions::~frmApprovedQuestions()
{
    onUnload();
}

void frmApprovedQuestions::onUnload()
{
    ApprovalFormOpen = false;
    ChildFormOpen = false;
}

// Creates and places the controls, then connects their handlers. The option group's ids are 0 for
// the not-approved list and 1 for the approved list, and `optQuestions_Click` receives that id.
void frmApprovedQuestions::buildControls()
{
    using catalogue::combo;
    using catalogue::label;
    label(this, QStringLiteral("lblBoard"), QStringLiteral("Board :"), QRect(10, 40, 60, 22));
    m_cboBoard = combo(this, QStringLiteral("cboBoard"), QRect(74, 40, 170, 22));
    label(this, QStringLiteral("lblClass"), QStringLiteral("Class :"), QRect(252, 40, 60, 22));
    m_cboClass = combo(this, QStringLiteral("cboClass"), QRect(316, 40, 170, 22));
    label(this, QStringLiteral("lblSubject"), QStringLiteral("Subject :"), QRect(494, 40, 70, 22));
    m_cboSubject = combo(this, QStringLiteral("cboSubject"), QRect(568, 40, 200, 22));

    auto list = [this](const QString& name, const QRect& place) {
        auto* l = windowkit::placed<TwoColumnList>(this, name, place);
        focusOnHover(l);
        return l;
    };
    label(this, QStringLiteral("lblChapter"), QStringLiteral("Chapter :"), QRect(10, 72, 70, 20));
    m_chkSelectAllChapter = windowkit::placed<QCheckBox>(
        this, QStringLiteral("chkSelectAllChapter"), QRect(270, 72, 100, 20), QStringLiteral("Select All"));
    m_lstChapter = list(QStringLiteral("lstChapter"), QRect(10, 94, 360, 100));
    label(this, QStringLiteral("lblTopic"), QStringLiteral("Topic :"), QRect(400, 72, 60, 20));
    m_chkShowTopic = windowkit::placed<QCheckBox>(
        this, QStringLiteral("chkShowTopic"), QRect(520, 72, 110, 20), QStringLiteral("Show Topic"));
    m_chkSelectAllTopic = windowkit::placed<QCheckBox>(
        this, QStringLiteral("chkSelectAllTopic"), QRect(668, 72, 100, 20), QStringLiteral("Select All"));
    m_lstTopic = list(QStringLiteral("lstTopic"), QRect(408, 94, 360, 100));

    auto* options = new QButtonGroup(this);
    const char* optionTexts[] = { "Not Approved Question(s)", "Approved Question(s)" };
    for (int i = 0; i < 2; ++i) {
        m_opt[i] = new QRadioButton(QLatin1String(optionTexts[i]), this);
        m_opt[i]->setObjectName(QStringLiteral("optQuestions_%1").arg(i));
        m_opt[i]->setGeometry(10 + i * 220, 202, 210, 22);
        options->addButton(m_opt[i], i);
    }
    // The window starts on the not-approved list, so the buttons start as "Approve".
    m_opt[0]->setChecked(true);
    m_cmdSearch = new QPushButton(QStringLiteral("Search"), this);
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    m_cmdSearch->setGeometry(678, 200, 90, 26);

    m_chkSelectAllQuestions = windowkit::placed<QCheckBox>(
        this, QStringLiteral("chkSelectAllQuestions"), QRect(10, 232, 100, 20), QStringLiteral("Select All"));
    m_lblCount[0] = new QLabel(QStringLiteral("Total Count : 0"), this);
    m_lblCount[0]->setObjectName(QStringLiteral("lblCount_0"));
    m_lblCount[0]->setGeometry(300, 232, 220, 20);
    m_lblCount[1] = new QLabel(QStringLiteral("Total Selected Count : 0"), this);
    m_lblCount[1]->setObjectName(QStringLiteral("lblCount_1"));
    m_lblCount[1]->setGeometry(548, 232, 220, 20);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("msfgQuestions"));
    m_grid->setGeometry(10, 256, 760, 270);

    m_nav = new ctrlNavigation(this);
    m_nav->setObjectName(QStringLiteral("ctrlNavigation1"));
    m_nav->move(10, 534);
    label(this, QStringLiteral("lblPage"), QStringLiteral("Page Size :"), QRect(560, 536, 100, 22));
    m_cboPage = combo(this, QStringLiteral("cboPage"), QRect(664, 536, 70, 22));

    m_btnApproved = new QPushButton(QStringLiteral("Approve Selected Questions"), this);
    m_btnApproved->setObjectName(QStringLiteral("btnApproved"));
    m_btnApproved->setGeometry(180, 572, 210, 28);
    m_btnApproveAll = new QPushButton(QStringLiteral("Approve All Questions"), this);
    m_btnApproveAll->setObjectName(QStringLiteral("btnApproveAllQuestion"));
    m_btnApproveAll->setGeometry(400, 572, 210, 28);

    connect(m_cboBoard, &TwoColumnCombo::Click, this, &frmApprovedQuestions::cboBoard_Click);
    connect(m_cboClass, &TwoColumnCombo::Click, this, &frmApprovedQuestions::cboClass_Click);
    connect(m_cboSubject, &TwoColumnCombo::Click, this, &frmApprovedQuestions::cboSubject_Click);
    connect(m_lstChapter, &TwoColumnList::Change, this, &frmApprovedQuestions::lstChapter_Change);
    connect(m_lstTopic, &TwoColumnList::Change, this, &frmApprovedQuestions::lstTopic_Change);
    connect(m_chkShowTopic, &QCheckBox::clicked, this, &frmApprovedQuestions::chkShowTopic_Click);
    connect(m_chkSelectAllChapter, &QCheckBox::clicked, this, &frmApprovedQuestions::chkSelectAllChapter_Click);
    connect(m_chkSelectAllTopic, &QCheckBox::clicked, this, &frmApprovedQuestions::chkSelectAllTopic_Click);
    connect(options, &QButtonGroup::idClicked, this, &frmApprovedQuestions::optQuestions_Click);
    connect(m_cmdSearch, &QPushButton::clicked, this, &frmApprovedQuestions::cmdSearch_Click);
    connect(m_chkSelectAllQuestions, &QCheckBox::clicked, this, &frmApprovedQuestions::chkSelectAllQuestions_Click);
    connect(m_grid, &FlexGrid::Click, this, &frmApprovedQuestions::msfgQuestions_Click);
    connect(m_cboPage, &TwoColumnCombo::Click, this, &frmApprovedQuestions::cboPage_Click);
    connect(m_nav, &ctrlNavigation::NavigationClick, this, &frmApprovedQuestions::ctrlNavigation1_NavigationClick);
    connect(m_btnApproved, &QPushButton::clicked, this, &frmApprovedQuestions::btnApproved_Click);
    connect(m_btnApproveAll, &QPushButton::clicked, this, &frmApprovedQuestions::btnApproveAllQuestion_Click);
}

// Sets the open flags, fills the board combo and selects its "ALL" entry, which `boardChosen`
// treats as no board. The grid's page size is taken from the item data of the current page-size
// entry. A selector of -1 makes the first listing query afresh. Errors are reported here and never
// thrown.
void frmApprovedQuestions::Form_Load()
{
    try {
        ApprovalFormOpen = true;
        ChildFormOpen = true;
        platform::WaitCursor wait;
        m_grid->setFont(QFont(QStringLiteral("Arial Unicode MS")));
        m_nav->loadImages();
        clsFillCombo().FillCombo(m_cboBoard, QStringLiteral("BOARD"), QStringLiteral(" "), QStringLiteral(" "));
        m_cboBoard->setListIndex(m_cboBoard->findText(QStringLiteral("ALL")));
        DefineGrid();
        ApprovalListGuard = false;
        modUtility::FillPageSizeCombo(m_cboPage);
        ApprovalPageSelector = -1;
        GridPageSize = int(m_cboPage->ItemData(m_cboPage->ListIndex()));
        RecordsLabelText = QStringLiteral("Zero Records");
        m_nav->setRecordsLabel(RecordsLabelText);
        UpdatedCount = 0;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("Form_Load"), e);
    }
}

void frmApprovedQuestions::DefineGrid()
{
    FlexGrid* g = m_grid;
    // There are five columns; the "Select All" heading sits over the mark column. The headings are
    // written into row 0.
    g->setCols(5);
    const struct
    {
        const char* heading;
        int width;
    } columns[] = { { "Sr No.", 800 }, { "Question ID", 0 }, { "Select All", 1000 }, { "Question Text", 8700 },
        { "Marks", 1000 } };
    for (int c = 0; c < 5; ++c) {
        g->setTextMatrix(0, c, QLatin1String(columns[c].heading));
        g->setColWidth(c, columns[c].width);
    }
    styleResultGrid(g);
    g->setColAlignment(ColNumber, FlexGrid::flexAlignLeftCenter);
    g->setColAlignment(ColMark, FlexGrid::flexAlignCenterCenter);
    g->setColAlignment(ColMarks, FlexGrid::flexAlignLeftCenter);
    g->setColAlignment(ColText, FlexGrid::flexAlignLeftCenter);
}

// `Clear` followed by two rows leaves the heading row and one empty row, so the headings have to
// be written again. The empty row has no id, so `listedCount` ignores it.
void frmApprovedQuestions::clearGrid()
{
    m_grid->Clear();
    m_grid->setRows(2);
    DefineGrid();
}

// True only for a selected entry that is not "ALL" and has a positive id.
bool frmApprovedQuestions::boardChosen() const
{
    const int i = m_cboBoard->ListIndex();
    return i >= 0 && m_cboBoard->List(i, 0) != QLatin1String("ALL") && m_cboBoard->ItemData(i) > 0;
}

// Paging and the page-size combo do nothing until these hold, including that the chapter list is
// not empty.
bool frmApprovedQuestions::coursesChosen() const
{
    return boardChosen() && m_cboClass->ListIndex() >= 0 && m_cboSubject->ListIndex() >= 0
        && m_lstChapter->ListCount() > 0;
}

void frmApprovedQuestions::resetCounts(const QString& totalText)
{
    m_lblCount[0]->setText(totalText);
    m_lblCount[1]->setText(QStringLiteral("Total Selected Count : 0"));
}

// --- course filters -------------------------------------------------------------------------------

void frmApprovedQuestions::clearBelow(int level)
{
    // Level 0 also clears the class combo, and levels 0 and 1 clear the subject combo; chapters
    // and topics are always cleared. The guard keeps the list handlers from reacting to the
    // clearing. Dropping the store's result makes the next listing query afresh instead of paging
    // rows that belong to the old course.
    ApprovalListGuard = true;
    if (level < 1)
        m_cboClass->Clear();
    if (level < 2)
        m_cboSubject->Clear();
    m_lstChapter->Clear();
    m_lstTopic->Clear();
    m_chkSelectAllChapter->setChecked(false);
    m_chkSelectAllTopic->setChecked(false);
    ApprovalListGuard = false;
    resetCounts(QStringLiteral("Total Count : 0"));
    RecordsLabelText = QStringLiteral("Zero Records");
    m_nav->setRecordsLabel(RecordsLabelText);
    m_store.dropResult();
    clearGrid();
}

// For "ALL" or a board without a positive id, the class combo stays empty after `clearBelow`.
void frmApprovedQuestions::cboBoard_Click()
{
    try {
        clearBelow(0);
        if (boardChosen())
            catalogue::fillUnder(m_cboClass, QStringLiteral("CLASS"), m_cboBoard);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboBoard_Click"), e);
    }
}

void frmApprovedQuestions::cboClass_Click()
{
    try {
        clearBelow(1);
        if (m_cboClass->ListIndex() >= 0)
            catalogue::fillUnder(m_cboSubject, QStringLiteral("SUBJECT"), m_cboClass);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboClass_Click"), e);
    }
}

void frmApprovedQuestions::cboSubject_Click()
{
    try {
        // The tooltip holds the full subject text.
        m_cboSubject->setToolTip(m_cboSubject->Text());
        clearBelow(2);
        const int i = m_cboSubject->ListIndex();
        if (i >= 0) {
            // `LastSelectedSubjectID` is recorded only after the chapter list has filled without
            // an error.
            FillChapterList(m_cboSubject->ItemData(i));
            LastSelectedSubjectID = m_cboSubject->ItemData(i);
        }
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboSubject_Click"), e);
    }
}

// Each entry reads "number) name" and carries the chapter id as item data, ordered by subject and
// chapter number. The guard keeps `lstChapter_Change` quiet while the list is filled.
void frmApprovedQuestions::FillChapterList(qint64 subjectId)
{
    catalogue::FillingGuard guard(ApprovalListGuard);
    m_lstChapter->Clear();
    db::Recordset rs;
    clsGetRec().CC_CHAPTER(rs, QStringLiteral("DISTINCT CCC.CHAPTERID, CHAPTERNAME, CHAPTERNUMBER,SUBJECTID"),
        QStringLiteral(" "), QString::number(subjectId), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
        QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
        QStringLiteral("Subjectid,ChapterNumber"));
    if (rs.isOpen())
        for (; !rs.eof(); rs.moveNext())
            m_lstChapter->AddItem(rs.text(QStringLiteral("CHAPTERNUMBER")) + QStringLiteral(") ")
                    + rs.text(QStringLiteral("CHAPTERNAME")).trimmed(),
                rs.toLongLong(QStringLiteral("CHAPTERID")));
    m_chkSelectAllChapter->setChecked(false);
}

// `chapterIds` is a comma list of the selected chapters. Entries read "number) name" with the
// topic id as item data.
void frmApprovedQuestions::FillTopicList(const QString& chapterIds)
{
    {
        catalogue::FillingGuard guard(ApprovalListGuard);
        m_lstTopic->Clear();
        db::Recordset rs;
        clsGetRec().CC_TOPICS(rs, QStringLiteral("DISTINCT CCT.TOPICID, TOPICNO, TOPICNAME,TOPICDESCRIPTION,CHAPTERID"),
            QStringLiteral(" "), chapterIds, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
            QStringLiteral("Chapterid,TopicNo"));
        if (rs.isOpen())
            for (; !rs.eof(); rs.moveNext())
                m_lstTopic->AddItem(rs.text(QStringLiteral("TOPICNO")) + QStringLiteral(") ")
                        + rs.text(QStringLiteral("TOPICNAME")).trimmed(),
                    rs.toLongLong(QStringLiteral("TOPICID")));
    }
    // Focus is moved only after the guard's scope has ended, and only to a list that can take it.
    if (m_lstTopic->isEnabled() && m_lstTopic->isVisible())
        m_lstTopic->setFocus();
}

// Topics are refilled only while Show Topic is ticked and at least one chapter is selected; with
// no chapter selected the topic list is left as it was. The Select All box then shows whether
// every chapter is selected.
void frmApprovedQuestions::lstChapter_Change()
{
    if (ApprovalListGuard || m_lstChapter->ListCount() == 0)
        return;
    try {
        const QString ids = modUtility::GetSelectedListIDs(m_lstChapter, false);
        if (!ids.isEmpty() && m_chkShowTopic->isChecked())
            FillTopicList(ids);
        bool all = true;
        for (int i = 0; i < m_lstChapter->ListCount() && all; ++i)
            all = m_lstChapter->Selected(i);
        catalogue::FillingGuard guard(ApprovalListGuard);
        m_chkSelectAllChapter->setChecked(all);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lstChapter_Change"), e);
    }
}

void frmApprovedQuestions::lstTopic_Change()
{
    if (ApprovalListGuard)
        return;
    // An empty topic list leaves the Select All box unticked.
    bool all = m_lstTopic->ListCount() > 0;
    for (int i = 0; i < m_lstTopic->ListCount() && all; ++i)
        all = m_lstTopic->Selected(i);
    catalogue::FillingGuard guard(ApprovalListGuard);
    m_chkSelectAllTopic->setChecked(all);
}

void frmApprovedQuestions::chkShowTopic_Click()
{
    // With no chapters, nothing happens and the box keeps its new state.
    if (m_lstChapter->ListCount() == 0)
        return;
    try {
        // Unticking empties the topic list and its Select All box, which also removes any topic
        // condition from the next listing.
        if (m_chkShowTopic->isChecked()) {
            const QString ids = modUtility::GetSelectedListIDs(m_lstChapter, false);
            if (!ids.isEmpty())
                FillTopicList(ids);
        } else {
            catalogue::FillingGuard guard(ApprovalListGuard);
            m_lstTopic->Clear();
            m_chkSelectAllTopic->setChecked(false);
        }
    } catch (const std::exception& e) {
        reportError(QStringLiteral("chkShowTopic_Click"), e);
    }
}

namespace {

// Ticked: every entry selected without the list's own handling; unticked: every selection cleared
// through it. An empty list unticks the box again.
void selectAllOf(TwoColumnList* list, QCheckBox* box, bool& guard)
{
    if (box->isChecked()) {
        catalogue::FillingGuard quiet(guard);
        if (list->ListCount() == 0) {
            box->setChecked(false);
            return;
        }
        for (int i = 0; i < list->ListCount(); ++i)
            list->setSelected(i, true);
    } else {
        for (int i = 0; i < list->ListCount(); ++i)
            list->setSelected(i, false);
    }
}

} // namespace

void frmApprovedQuestions::chkSelectAllChapter_Click()
{
    // Ignored while the lists are being filled, so that code which changes the box does not select
    // or clear entries.
    if (!ApprovalListGuard)
        selectAllOf(m_lstChapter, m_chkSelectAllChapter, ApprovalListGuard);
}

void frmApprovedQuestions::chkSelectAllTopic_Click()
{
    if (!ApprovalListGuard)
        selectAllOf(m_lstTopic, m_chkSelectAllTopic, ApprovalListGuard);
}

// --- filters and listing ----------------------------------------------------------------------------

bool frmApprovedQuestions::checkFilters()
{
    // The first failing check, in course order, decides the single message shown. The function
    // returns true only when all checks pass.
    const char* problem = nullptr;
    if (!boardChosen())
        problem = "Please select board name.";
    else if (m_cboClass->ListIndex() < 0)
        problem = "Please select class name.";
    else if (m_cboSubject->ListIndex() < 0)
        problem = "Please select subject name.";
    else if (m_lstChapter->ListCount() == 0)
        problem = "There are no chapter(s) in the selected subject(s).";
    else if (modUtility::GetSelectedListIDs(m_lstChapter, false).isEmpty())
        problem = "Please select chapter(s).";
    if (problem)
        notice(QLatin1String(problem));
    return !problem;
}

// `pageSelector` is passed on to the store unchanged. `GridLoading` is held for the load so the
// page-size handler does nothing meanwhile, and it is reset by hand when an error is caught. An
// empty result returns true without touching the grid, which callers have already cleared.
bool frmApprovedQuestions::RetriveGrid(FlexGrid* grid, qint64 boardId, qint64 classId, qint64 subjectId,
    const QString& chapterIds, const QString& topicIds, long pageSelector)
{
    try {
        platform::WaitCursor wait;
        catalogue::FillingGuard loading(GridLoading);
        ApprovalFilter filter;
        filter.boardId = boardId;
        filter.classId = classId;
        filter.subjectId = subjectId;
        filter.chapterIds = chapterIds;
        filter.topicIds = topicIds;
        filter.approvedList = m_opt[1]->isChecked();
        // The store throws on database errors; they are caught below, reported, and turned into a
        // false return.
        const ApprovalPage page = m_store.RetrivePage(filter, pageSelector, GridPageSize);
        RecordsLabelText = page.recordsLabel;
        if (!page.filled)
            return true;
        clearGrid();
        // The total is the count of the whole result, not of this page.
        m_lblCount[0]->setText(QStringLiteral("Total Question Count :%1").arg(page.total));
        int r = 1;
        for (const ApprovalRow& row : page.rows) {
            // The grid grows one row at a time as needed, starting from the two rows that
            // `clearGrid` leaves.
            if (grid->Rows() <= r)
                grid->setRows(r + 1);
            grid->setTextMatrix(r, ColNumber, QString::number(row.rowNumber));
            grid->setTextMatrix(r, ColId, QString::number(row.questionId));
            // Every listed row starts unmarked. `SetSelectionMark` and `clearGrid` work on
            // `m_grid`, which is what `RefreshQuestionGrid` passes as `grid`.
            SetSelectionMark(ColMark, r, true);
            grid->setTextMatrix(r, ColMarks, row.marks);
            grid->setTextMatrix(r, ColText, row.text);
            ++r;
        }
        return true;
    } catch (const std::exception& e) {
        GridLoading = false;
        reportError(QStringLiteral("RetriveGrid"), e);
        return false;
    }
}

// Combos without a selection, and a board of "ALL", give id 0, which the store reads as no
// condition. The records label is set from `RecordsLabelText` even when the retrieval failed, so
// it then keeps its earlier text.
void frmApprovedQuestions::RefreshQuestionGrid()
{
    const auto id = [](TwoColumnCombo* c) { return c->ListIndex() >= 0 ? c->ItemData(c->ListIndex()) : 0; };
    RetriveGrid(m_grid, boardChosen() ? id(m_cboBoard) : 0, id(m_cboClass), id(m_cboSubject),
        modUtility::GetSelectedListIDs(m_lstChapter, false), modUtility::GetSelectedListIDs(m_lstTopic, false),
        ApprovalPageSelector);
    m_nav->setRecordsLabel(RecordsLabelText);
}

void frmApprovedQuestions::cmdSearch_Click()
{
    try {
        {
            catalogue::FillingGuard guard(ApprovalListGuard);
            m_chkSelectAllQuestions->setChecked(false);
        }
        // The grid and counts are cleared before validating, so a refused search leaves an empty
        // grid.
        clearGrid();
        resetCounts(QStringLiteral("Total Question Count :0"));
        if (!checkFilters())
            return;
        // -1 makes the store query afresh with the current filters instead of paging an old
        // result.
        ApprovalPageSelector = -1;
        RefreshQuestionGrid();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cmdSearch_Click"), e);
    }
}

void frmApprovedQuestions::optQuestions_Click(int index)
{
    try {
        // Option 0 (not approved) means the buttons approve; option 1 means they unapprove.
        const bool approving = index == 0;
        m_btnApproved->setText(
            approving ? QStringLiteral("Approve Selected Questions") : QStringLiteral("Unapprove Selected Questions"));
        m_btnApproveAll->setText(
            approving ? QStringLiteral("Approve All Questions") : QStringLiteral("Unapprove All Questions"));
        // The rows listed belong to the other choice: paging them or changing them now would show
        // or change questions the chosen list does not hold.
        m_store.dropResult();
        {
            catalogue::FillingGuard guard(ApprovalListGuard);
            m_chkSelectAllQuestions->setChecked(false);
        }
        clearGrid();
        resetCounts(QStringLiteral("Total Count : 0"));
        // The list is not refreshed here; the user has to press Search. Incomplete filters also
        // show their message on a plain switch.
        if (checkFilters())
            ApprovalPageSelector = -1;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("optQuestions_Click"), e);
    }
}

// Re-listing leaves every row unmarked, so the Select All box and the selected count are reset to
// match.
void frmApprovedQuestions::afterPageMove()
{
    catalogue::FillingGuard guard(ApprovalListGuard);
    m_chkSelectAllQuestions->setChecked(false);
    m_lblCount[1]->setText(QStringLiteral("Total Selected Count :0"));
}

void frmApprovedQuestions::cboPage_Click()
{
    try {
        const int i = m_cboPage->ListIndex();
        if (i < 0)
            return;
        // The page size is stored even when nothing is listed, and the next listing uses it.
        GridPageSize = int(m_cboPage->ItemData(i));
        if (GridLoading || !coursesChosen())
            return;
        // A new page size goes back to a fresh query and page 1.
        ApprovalPageSelector = -1;
        RefreshQuestionGrid();
        afterPageMove();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("cboPage_Click"), e);
    }
}

void frmApprovedQuestions::ctrlNavigation1_NavigationClick(int code)
{
    try {
        if (!coursesChosen())
            return;
        // Codes 11 to 14 map to first, previous, next and last (selectors 2, 1, 0, 3). Any other
        // code is ignored without listing again.
        switch (code) {
        case 11:
            ApprovalPageSelector = 2;
            break;
        case 12:
            ApprovalPageSelector = 1;
            break;
        case 13:
            ApprovalPageSelector = 0;
            break;
        case 14:
            ApprovalPageSelector = 3;
            break;
        default:
            return;
        }
        RefreshQuestionGrid();
        afterPageMove();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("ctrlNavigation1_NavigationClick"), e);
    }
}

// --- marks ---------------------------------------------------------------------------------------------

void frmApprovedQuestions::SetSelectionMark(int col, int row, bool unmarked)
{
    // The text is cleared so the cell shows only its checkbox. `unmarked` true gives Unchecked.
    // The cell is expected to have an item after `setTextMatrix`.
    m_grid->setTextMatrix(row, col, QString());
    m_grid->item(row, col)->setData(Qt::CheckStateRole, unmarked ? Qt::Unchecked : Qt::Checked);
}

bool frmApprovedQuestions::isMarked(int row) const
{
    // Cells without a check state, such as the heading or the empty row, never count as marked.
    const QTableWidgetItem* it = m_grid->item(row, ColMark);
    return it && it->data(Qt::CheckStateRole).isValid() && it->checkState() == Qt::Checked;
}

int frmApprovedQuestions::listedCount() const
{
    int n = 0;
    // Only rows carrying a question id count, which leaves out the empty row after `clearGrid`.
    for (int r = 1; r < m_grid->Rows(); ++r)
        if (!m_grid->TextMatrix(r, ColId).isEmpty())
            ++n;
    return n;
}

int frmApprovedQuestions::markedCount() const
{
    int n = 0;
    for (int r = 1; r < m_grid->Rows(); ++r)
        if (isMarked(r))
            ++n;
    return n;
}

void frmApprovedQuestions::ToggleQuestionMark(int row)
{
    // Row 0 is the heading, so it and rows outside the grid are ignored.
    if (row < 1 || row >= m_grid->Rows())
        return;
    const QTableWidgetItem* it = m_grid->item(row, ColMark);
    if (!it || !it->data(Qt::CheckStateRole).isValid())
        return;
    // During Select All marking the row is always checked. Otherwise `unmarked` equals the current
    // mark, so a marked row becomes unmarked and an unmarked row becomes marked.
    SetSelectionMark(ColMark, row, !(SelectAllMarking || !isMarked(row)));
    const int marked = markedCount();
    m_lblCount[1]->setText(QStringLiteral("Total Selected Count :%1").arg(marked));
    catalogue::FillingGuard guard(ApprovalListGuard);
    // The box is ticked only when at least one row is listed and every listed row is marked.
    m_chkSelectAllQuestions->setChecked(marked > 0 && marked == listedCount());
}

void frmApprovedQuestions::msfgQuestions_Click()
{
    if (ApprovalListGuard)
        return;
    try {
        ToggleQuestionMark(m_grid->Row());
    } catch (const std::exception& e) {
        reportError(QStringLiteral("msfgQuestions_Click"), e);
    }
}

void frmApprovedQuestions::chkSelectAllQuestions_Click()
{
    if (ApprovalListGuard)
        return;
    try {
        // Ticking marks each listed row through `ToggleQuestionMark` under `SelectAllMarking`,
        // which forces Checked and updates the count after each row. Unticking clears the marks
        // directly and sets the count to 0 once at the end.
        const bool mark = m_chkSelectAllQuestions->isChecked();
        catalogue::FillingGuard marking(SelectAllMarking);
        for (int r = 1; r < m_grid->Rows(); ++r) {
            if (m_grid->TextMatrix(r, ColId).isEmpty())
                continue;
            if (mark)
                ToggleQuestionMark(r);
            else
                SetSelectionMark(ColMark, r, true);
        }
        if (!mark)
            m_lblCount[1]->setText(QStringLiteral("Total Selected Count :0"));
        catalogue::FillingGuard guard(ApprovalListGuard);
        // With no listed rows the box is unticked again.
        m_chkSelectAllQuestions->setChecked(mark && listedCount() > 0);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("chkSelectAllQuestions_Click"), e);
    }
}

// --- update ----------------------------------------------------------------------------------------------

bool frmApprovedQuestions::ValidateApproval()
{
    if (!checkFilters())
        return false;
    // An empty listing is refused even in Approve All mode, so a search must show rows first.
    if (listedCount() == 0) {
        notice(QStringLiteral("There are no question(s) in the selected chapter(s).."));
        return false;
    }
    // Only the single-button path needs marked rows. Approve All takes its ids from the database.
    if (!ApproveAllMode && markedCount() == 0) {
        notice(m_opt[0]->isChecked() ? QStringLiteral("Please select questions to be Approved")
                                     : QStringLiteral("Please select questions to be unapproved"));
        return false;
    }
    return true;
}

bool frmApprovedQuestions::Update()
{
    // The option decides the direction: option 0 approves and option 1 unapproves.
    const bool approving = m_opt[0]->isChecked();
    bool busy = false;
    try {
        platform::WaitCursor wait;
        UpdatedCount = 0;
        QList<qint64> ids;
        if (!ApproveAllMode) {
            for (int r = 1; r < m_grid->Rows(); ++r)
                if (isMarked(r))
                    ids << m_grid->TextMatrix(r, ColId).toLongLong();
        } else {
            // What the listing shows, each question once: the chapters and topics selected, not
            // every entry of the lists.
            ApprovalFilter filter;
            // `ValidateApproval` has already checked that the board, class and subject have
            // selections, so `ListIndex` is valid here.
            filter.boardId = m_cboBoard->ItemData(m_cboBoard->ListIndex());
            filter.classId = m_cboClass->ItemData(m_cboClass->ListIndex());
            filter.subjectId = m_cboSubject->ItemData(m_cboSubject->ListIndex());
            filter.chapterIds = modUtility::GetSelectedListIDs(m_lstChapter, false);
            filter.topicIds = modUtility::GetSelectedListIDs(m_lstTopic, false);
            // Approving works on the not-approved questions and unapproving on the approved ones,
            // the same set the listing shows. `matchingIds` covers every page of the result, not
            // only the rows in the grid.
            filter.approvedList = !approving;
            ids = m_store.matchingIds(filter);
            if (ids.isEmpty()) {
                notice(QStringLiteral("No Questions are available for updation. Please make sure questions are "
                                      "existing for selected criteria. Please try again."));
                return false;
            }
        }
        if (!approving) {
            const QList<qint64> used = m_store.usedInTests(ids);
            if (!used.isEmpty()) {
                const QString text = QStringLiteral("Some of the selected questions are uesd in tests. Are you sure "
                                                    "you want to unapprove them? \r\nQue. Id. :")
                    + idsText(used);
                // Any dialog answer other than 6 stops the update with nothing changed.
                if (dialogs::plainMessage(text, 4, QStringLiteral("Questions Approve"), this) != 6)
                    return false;
            }
        }
        // The processing window opens only for Approve All. `busy` makes sure it is closed on
        // every path out, including a thrown error.
        if (ApproveAllMode) {
            modUtility::ShowProcessingWindow(QStringLiteral("Updating Questions...."));
            busy = true;
        }
        qint64 failed = 0;
        const int changed = m_store.setApproval(ids, approving, &failed);
        if (busy)
            modUtility::CloseProcessingWindow();
        busy = false;
        // A negative count means `setApproval` rolled everything back. The alert names the first
        // id it could not change.
        if (changed < 0) {
            ShowAlert(QString(), -1,
                QStringLiteral("Question %1 could not be changed: it is no longer in the question bank. "
                               "No question was changed.")
                    .arg(failed),
                1, ActiveFormTitle);
            return false;
        }
        UpdatedCount = changed;
        return true;
    } catch (const std::exception& e) {
        if (busy)
            modUtility::CloseProcessingWindow();
        ShowAlert(QString(), -1, catalogue::descriptionOf(e), 1, ActiveFormTitle);
        return false;
    }
}

// `Update` runs only when validation passes. After a success the list is queried again with -1, so
// the changed questions drop out of the current list.
void frmApprovedQuestions::runUpdate()
{
    if (!ValidateApproval() || !Update())
        return;
    const bool approving = m_opt[0]->isChecked();
    // One changed question gets the singular wording; any other count gets the plural.
    const bool one = UpdatedCount == 1;
    const QString what = approving ? (one ? QStringLiteral(" Question Approved successfully.")
                                          : QStringLiteral(" Questions Approved successfully."))
                                   : (one ? QStringLiteral(" Question Unapproved successfully.")
                                          : QStringLiteral(" Questions Unapproved successfully."));
    notice(QString::number(UpdatedCount) + what);
    {
        catalogue::FillingGuard guard(ApprovalListGuard);
        m_chkSelectAllQuestions->setChecked(false);
    }
    clearGrid();
    UpdatedCount = 0;
    resetCounts(QStringLiteral("Total Count : 0"));
    ApprovalPageSelector = -1;
    RefreshQuestionGrid();
}

void frmApprovedQuestions::btnApproved_Click()
{
    try {
        runUpdate();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("btnApproved_Click"), e);
    }
}

void frmApprovedQuestions::btnApproveAllQuestion_Click()
{
    // `ApproveAllMode` is held for the whole of `runUpdate`, which is what switches validation and
    // id collection to the Approve All path.
    catalogue::FillingGuard mode(ApproveAllMode);
    try {
        runUpdate();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("btnApproveAllQuestion_Click"), e);
    }
}
