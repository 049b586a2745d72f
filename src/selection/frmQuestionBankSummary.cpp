/*
 * Counts the questions in the bank for a chosen set of courses, user, date range and group-by
 * columns, shows the counts in a grid and exports that grid to a workbook. The course lists
 * cascade from board to class, subject, chapter and topic: a change empties the lists below it and
 * refills the next one from the selected ids. The flags SummaryListsLoading and
 * SummaryChapterGuard are raised while lists or boxes are set from code, so the change and click
 * handlers fired by those fills return early. cmdShowData_Click builds a SummaryFilter, shows the
 * result and keeps the user and date settings in m_counted. Command1_Click writes the grid
 * together with those settings, so a count must come before an export.
 */
#include "selection/frmQuestionBankSummary.h"

#include "controls/WindowKit.h"
#include "core/Alert.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Processing.h"
#include "core/SystemInfo.h"
#include "core/clsFillCombo.h"
#include "core/clsGetRec.h"
#include "forms/CatalogueParts.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "selection/TestBuilderState.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace modMainModule;

namespace {

const QString kCaption = QStringLiteral("Question Bank Summary");
// A single space, passed to the clsGetRec and FillCombo calls for each argument that is left
// unset.
const QString B = QStringLiteral(" ");

// Indexes into m_lst, in cascade order; emptyFrom relies on this order when it clears from one
// level down through Topics.
enum Level { Boards = 0, Classes, Subjects, Chapters, Topics };

// Fills a course list from a record set: the text of each row (given its running number) and its id.
template <class TextOf> void fillList(TwoColumnList* list, db::Recordset& rs, const QString& idField, TextOf textOf)
{
    // The list is cleared before the open check, so a record set that did not open still leaves
    // the list empty.
    list->Clear();
    if (!rs.isOpen())
        return;
    // The running number starts at 1 and goes up with each row, so class and subject texts read as
    // "1) name", "2) name" and so on.
    int n = 1;
    for (; !rs.eof(); rs.moveNext(), ++n)
        list->AddItem(textOf(n), rs.toLongLong(idField));
}

} // namespace

frmQuestionBankSummary::frmQuestionBankSummary(QWidget* parent)
    : ReviewWindow(QStringLiteral("frmQuestionBankSummary"), kCaption, QStringLiteral("Export"), parent)
{
    setGeometry(platform::twRect(60, 250, 11805, 9195));
    buildControls();
    Form_Load();
}

frmQuestionBankSummary::~frmQuestionBankSummary() = default;

void frmQuestionBankSummary::buildControls()
{
    using catalogue::label;
    // The five entries are in Level order, so index i of this table is also the m_lst slot for
    // that level.
    const struct
    {
        const char* name;
        const char* caption;
        QRect place;
    } lists[] = {
        { "lstBoard", "Board:", QRect(10, 56, 190, 90) },
        { "lstClass", "Class:", QRect(210, 56, 190, 90) },
        { "lstSubject", "Subject:", QRect(410, 56, 190, 90) },
        { "lstChapters", "Chapter :", QRect(10, 174, 290, 90) },
        { "lstTopic", "Topic :", QRect(310, 174, 290, 90) },
    };
    for (int i = 0; i < 5; ++i) {
        const QRect& p = lists[i].place;
        auto* caption = new QLabel(QLatin1String(lists[i].caption), this);
        // The caption's name comes from the list's name minus its first three characters:
        // "lstBoard" gives "lblBoard" and "lstTopic" gives "lblTopic".
        caption->setObjectName(QStringLiteral("lbl%1").arg(QLatin1String(lists[i].name).mid(3)));
        // Each caption sits 20 pixels above its list.
        caption->setGeometry(p.x(), p.y() - 20, 80, 18);
        m_lst[i] = new TwoColumnList(this);
        m_lst[i]->setObjectName(QLatin1String(lists[i].name));
        m_lst[i]->setGeometry(p);
        m_lst[i]->setMouseTracking(true);
        focusOnHover(m_lst[i]);
    }
    m_chkSelectAllChapters = windowkit::placed<QCheckBox>(
        this, QStringLiteral("chkSelectAllChapters_0"), QRect(200, 152, 100, 20), QStringLiteral("Select All"));
    m_chkShowTopic = windowkit::placed<QCheckBox>(
        this, QStringLiteral("chkShowTopic"), QRect(400, 152, 100, 20), QStringLiteral("Show Topic"));
    m_chkSelectAllTopics = windowkit::placed<QCheckBox>(
        this, QStringLiteral("chkSelectAllTopics"), QRect(510, 152, 90, 20), QStringLiteral("Select All"));
    // Kept hidden on a 1x1 rectangle; the only code that touches it is chkSelectAllTopics_Click,
    // which unticks it.
    m_chkClearAllChapters
        = windowkit::placed<QCheckBox>(this, QStringLiteral("chkClearAllChapters"), QRect(0, 0, 1, 1), QString());
    m_chkClearAllChapters->hide();

    label(this, QStringLiteral("lblUserName"), QStringLiteral("Username :"), QRect(610, 36, 160, 18));
    m_cboUser = catalogue::combo(this, QStringLiteral("CboUserName_1"), QRect(610, 56, 166, 22));
    m_cmdShowData = new QPushButton(QStringLiteral("Show Question Count"), this);
    m_cmdShowData->setObjectName(QStringLiteral("cmdShowData"));
    m_cmdShowData->setGeometry(610, 236, 166, 28);

    auto* dates = new QGroupBox(QStringLiteral("Date Filter"), this);
    dates->setObjectName(QStringLiteral("Frame2"));
    dates->setGeometry(10, 272, 766, 52);
    m_chkAll
        = windowkit::placed<QCheckBox>(dates, QStringLiteral("chkAll"), QRect(10, 22, 50, 22), QStringLiteral("All"));
    m_chkDatewise = windowkit::placed<QCheckBox>(
        dates, QStringLiteral("chkDatewiseFilter"), QRect(64, 22, 120, 22), QStringLiteral("Datewise Filter"));
    m_chkInserted = windowkit::placed<QCheckBox>(
        dates, QStringLiteral("chkInsertedDate"), QRect(188, 22, 110, 22), QStringLiteral("Inserted Date"));
    m_chkModified = windowkit::placed<QCheckBox>(
        dates, QStringLiteral("chkModifiedDate"), QRect(300, 22, 115, 22), QStringLiteral("Modified Date"));
    label(dates, QStringLiteral("lblFromDate"), QStringLiteral("From Date :"), QRect(418, 22, 76, 22));
    m_dtpFrom = new QDateEdit(dates);
    m_dtpFrom->setObjectName(QStringLiteral("dtpFromDate"));
    m_dtpFrom->setGeometry(498, 22, 100, 22);
    label(dates, QStringLiteral("lblToDate"), QStringLiteral("To Date :"), QRect(600, 22, 60, 22));
    m_dtpTo = new QDateEdit(dates);
    m_dtpTo->setObjectName(QStringLiteral("dtpToDate"));
    m_dtpTo->setGeometry(662, 22, 100, 22);
    for (QDateEdit* d : { m_dtpFrom, m_dtpTo }) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }

    auto* groups = new QGroupBox(QStringLiteral("Group By"), this);
    groups->setObjectName(QStringLiteral("Frame1"));
    groups->setGeometry(10, 328, 766, 50);
    // The widths lay the boxes out left to right. Box 0 starts at 8, box 1 at 88 and box 2 at 170,
    // because each box's width is added to the next box's left edge.
    const int widths[clsQuestionBankSummary::kGroupCount] = { 80, 82, 88, 90, 78, 126, 124, 70 };
    // left grows by widths[i++] only after the body runs, so each box is placed at the running
    // left edge before its own width is added.
    for (int i = 0, left = 8; i < clsQuestionBankSummary::kGroupCount; left += widths[i++])
        m_group[i] = windowkit::placed<QCheckBox>(groups, QStringLiteral("Check1_%1").arg(i),
            QRect(left, 22, widths[i], 22), clsQuestionBankSummary::groupCaption(i));

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("msfgQuestions"));
    m_grid->setGeometry(10, 384, 766, 178);
    m_command1 = new QPushButton(QStringLiteral("Download in Excel Format"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(290, 570, 200, 28);

    // The topic list has no change handler here; its selection is only read when counting.
    connect(m_lst[Boards], &TwoColumnList::Change, this, &frmQuestionBankSummary::lstBoard_Change);
    connect(m_lst[Classes], &TwoColumnList::Change, this, &frmQuestionBankSummary::lstClass_Change);
    connect(m_lst[Subjects], &TwoColumnList::Change, this, &frmQuestionBankSummary::lstSubject_Change);
    connect(m_lst[Chapters], &TwoColumnList::Change, this, &frmQuestionBankSummary::lstChapters_Change);
    connect(m_chkShowTopic, &QCheckBox::clicked, this, &frmQuestionBankSummary::chkShowTopic_Click);
    connect(m_chkSelectAllChapters, &QCheckBox::clicked, this, &frmQuestionBankSummary::chkSelectAllChapters_Click);
    connect(m_chkSelectAllTopics, &QCheckBox::clicked, this, &frmQuestionBankSummary::chkSelectAllTopics_Click);
    connect(m_chkAll, &QCheckBox::clicked, this, &frmQuestionBankSummary::chkAll_Click);
    connect(m_chkDatewise, &QCheckBox::clicked, this, &frmQuestionBankSummary::chkDatewiseFilter_Click);
    connect(m_cmdShowData, &QPushButton::clicked, this, &frmQuestionBankSummary::cmdShowData_Click);
    connect(m_command1, &QPushButton::clicked, this, &frmQuestionBankSummary::Command1_Click);
}

void frmQuestionBankSummary::Form_Load()
{
    try {
        // Raises SummaryListsLoading for this block, so the change events fired while the board
        // list fills leave the lower lists alone.
        catalogue::FillingGuard loading(SummaryListsLoading);
        FillBoardList();
        clsFillCombo().FillCombo(m_cboUser, QStringLiteral("USER"), B, B);
        // Preselects the ALL entry, which cmdShowData_Click treats as no user filter.
        m_cboUser->setListIndex(m_cboUser->findText(QStringLiteral("ALL")));
        m_isDirty = false;
        for (QDateEdit* d : { m_dtpFrom, m_dtpTo })
            d->setFont(QFont(QStringLiteral("Verdana")));
        // The default range is the last seven days; if today is the 15th, the range runs from the
        // 8th. It applies only once All is unticked.
        m_dtpFrom->setDate(QDate::currentDate().addDays(-7));
        m_dtpTo->setDate(QDate::currentDate());
        m_chkAll->setChecked(true);
        setDateBoxes(true);
        // setDateBoxes(true) has just unticked Inserted and Modified; they are ticked again here,
        // so they show ticked but disabled while All is on.
        m_chkInserted->setChecked(true);
        m_chkModified->setChecked(true);
        // A header row plus one blank row. Command1_Click treats two rows or fewer as having
        // nothing to export.
        m_grid->setRows(2);
        styleResultGrid(m_grid);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("Form_Load"), e);
    }
}

// --- course lists ------------------------------------------------------------------------------------

void frmQuestionBankSummary::FillBoardList()
{
    db::Recordset rs;
    clsGetRec().CC_BOARD(rs, QStringLiteral("DISTINCT BOARDID, BOARDNAME"), B, B, B, QString());
    fillList(m_lst[Boards], rs, QStringLiteral("BOARDID"),
        [&](int) { return rs.text(QStringLiteral("BOARDNAME")).trimmed(); });
}

void frmQuestionBankSummary::FillClassList(const QString& boardIds)
{
    db::Recordset rs;
    clsGetRec().CC_CLASS(rs, QStringLiteral("DISTINCT CLASSID, CLASSNAME"), B, boardIds, B, B, QString());
    fillList(m_lst[Classes], rs, QStringLiteral("CLASSID"),
        [&](int n) { return QStringLiteral("%1) %2").arg(n).arg(rs.text(QStringLiteral("CLASSNAME")).trimmed()); });
}

void frmQuestionBankSummary::FillSubjectList(const QString& classIds)
{
    db::Recordset rs;
    // A blank subject filter is the subjects the user may see.
    clsGetRec().CC_SUBJECT(rs, QStringLiteral("DISTINCT SUBJECTID, SUBJECTNAME"), B, classIds, B, B, QString());
    fillList(m_lst[Subjects], rs, QStringLiteral("SUBJECTID"),
        [&](int n) { return QStringLiteral("%1) %2").arg(n).arg(rs.text(QStringLiteral("SUBJECTNAME")).trimmed()); });
}

void frmQuestionBankSummary::FillChapterList(const QString& subjectIds)
{
    db::Recordset rs;
    // Sorting by subject and then chapter number keeps each subject's chapters together when
    // several subjects are selected.
    clsGetRec().CC_CHAPTER(rs, QStringLiteral("DISTINCT CCC.CHAPTERID, CHAPTERNAME, CHAPTERNUMBER,SUBJECTID"), B,
        subjectIds, B, B, B, B, B, B, B, QStringLiteral("Subjectid,ChapterNumber"));
    {
        // Held while the chapter list is refilled, so lstChapters_Change and
        // chkSelectAllChapters_Click ignore the events it fires. Select All is unticked because
        // the list has just been rebuilt.
        catalogue::FillingGuard quiet(SummaryChapterGuard);
        fillList(m_lst[Chapters], rs, QStringLiteral("CHAPTERID"), [&](int) {
            return rs.text(QStringLiteral("CHAPTERNUMBER")) + QStringLiteral(") ")
                + rs.text(QStringLiteral("CHAPTERNAME")).trimmed();
        });
        m_chkSelectAllChapters->setChecked(false);
    }
}

void frmQuestionBankSummary::FillTopicList(const QString& chapterIds)
{
    db::Recordset rs;
    clsGetRec().CC_TOPICS(rs, QStringLiteral("DISTINCT CCT.TOPICID, TOPICNO, TOPICNAME,TOPICDESCRIPTION,CHAPTERID"), B,
        chapterIds, B, B, B, QStringLiteral("Chapterid,TopicNo"));
    fillList(m_lst[Topics], rs, QStringLiteral("TOPICID"), [&](int) {
        return rs.text(QStringLiteral("TOPICNO")) + QStringLiteral(") ")
            + rs.text(QStringLiteral("TOPICNAME")).trimmed();
    });
    // Focus moves to the topic list only when it can take it.
    if (m_lst[Topics]->isEnabled() && m_lst[Topics]->isVisible())
        m_lst[Topics]->setFocus();
}

// Clears every list from level through Topics and unticks the three chapter and topic boxes.
// emptyFrom(Classes), for example, clears classes, subjects, chapters and topics. The chapter
// guard stops the clearing from running lstChapters_Change again.
void frmQuestionBankSummary::emptyFrom(int level)
{
    catalogue::FillingGuard quiet(SummaryChapterGuard);
    for (int i = level; i <= Topics; ++i)
        m_lst[i]->Clear();
    m_chkSelectAllChapters->setChecked(false);
    m_chkShowTopic->setChecked(false);
    m_chkSelectAllTopics->setChecked(false);
}

void frmQuestionBankSummary::lstBoard_Change()
{
    try {
        // The lower lists are emptied before the loading check, so they are reset even during a
        // programmatic fill.
        emptyFrom(Classes);
        if (SummaryListsLoading || m_lst[Boards]->ListCount() == 0)
            return;
        const QString ids = modUtility::GetSelectedListIDs(m_lst[Boards], false);
        // With no board selected, the class list stays empty.
        if (!ids.isEmpty())
            FillClassList(ids);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lstBoard_Change"), e);
    }
}

void frmQuestionBankSummary::lstClass_Change()
{
    try {
        emptyFrom(Subjects);
        if (SummaryListsLoading || m_lst[Classes]->ListCount() == 0)
            return;
        const QString ids = modUtility::GetSelectedListIDs(m_lst[Classes], false);
        if (!ids.isEmpty())
            FillSubjectList(ids);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lstClass_Change"), e);
    }
}

void frmQuestionBankSummary::lstSubject_Change()
{
    // Unlike the board and class handlers, this one checks the flags before emptying anything, so
    // chapters and topics are kept while lists load.
    if (SummaryListsLoading || m_lst[Subjects]->ListCount() == 0)
        return;
    try {
        const QString ids = modUtility::GetSelectedListIDs(m_lst[Subjects], false);
        emptyFrom(Chapters);
        // Records the current subject ids, even an empty string when no subject is selected.
        SelectedSubjectIDList = ids;
        if (!ids.isEmpty())
            FillChapterList(ids);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lstSubject_Change"), e);
    }
}

void frmQuestionBankSummary::lstChapters_Change()
{
    // SummaryChapterGuard is up while this form refills or clears the chapters or sets the Select
    // All box from code.
    if (SummaryChapterGuard || m_lst[Chapters]->ListCount() == 0)
        return;
    try {
        // When TemplateHasTopics is set, Show Topic is forced on, so every chapter change refills
        // the topic list. setChecked does not emit clicked, so chkShowTopic_Click does not run
        // here.
        if (TemplateHasTopics)
            m_chkShowTopic->setChecked(true);
        const QString ids = modUtility::GetSelectedListIDs(m_lst[Chapters], false);
        if (m_chkShowTopic->isChecked()) {
            m_chkSelectAllTopics->setChecked(false);
            if (!ids.isEmpty()) {
                FillTopicList(ids);
            } else {
                m_lst[Topics]->Clear();
            }
        }
        // The loop stops at the first unselected chapter. An empty list never reaches this point
        // because of the early return above.
        bool all = true;
        for (int i = 0; i < m_lst[Chapters]->ListCount() && all; ++i)
            all = m_lst[Chapters]->Selected(i);
        // The guard is held while Select All is set to mirror whether every chapter is selected.
        catalogue::FillingGuard quiet(SummaryChapterGuard);
        m_chkSelectAllChapters->setChecked(all);
    } catch (const std::exception& e) {
        reportError(QStringLiteral("lstChapters_Change"), e);
    }
}

void frmQuestionBankSummary::chkShowTopic_Click()
{
    if (SummaryListsLoading)
        return;
    try {
        if (m_chkShowTopic->isChecked()) {
            const QString ids = modUtility::GetSelectedListIDs(m_lst[Chapters], false);
            // Show Topic is refused and unticked again when no chapter is selected.
            if (ids.isEmpty()) {
                m_chkShowTopic->setChecked(false);
                return;
            }
            FillTopicList(ids);
        } else {
            m_chkSelectAllTopics->setChecked(false);
            m_lst[Topics]->Clear();
        }
    } catch (const std::exception& e) {
        reportError(QStringLiteral("chkShowTopic_Click"), e);
    }
}

void frmQuestionBankSummary::chkSelectAllChapters_Click()
{
    if (SummaryChapterGuard)
        return;
    try {
        TwoColumnList* list = m_lst[Chapters];
        // Ticking Select All on an empty chapter list is undone.
        if (m_chkSelectAllChapters->isChecked() && list->ListCount() == 0) {
            m_chkSelectAllChapters->setChecked(false);
            return;
        }
        const bool select = m_chkSelectAllChapters->isChecked();
        for (int i = 0; i < list->ListCount(); ++i)
            list->setSelected(i, select);
        // Focus moves to the list only when everything is being selected.
        if (select)
            list->setFocus();
    } catch (const std::exception& e) {
        reportError(QStringLiteral("chkSelectAllChapters_Click"), e);
    }
}

void frmQuestionBankSummary::chkSelectAllTopics_Click()
{
    if (SummaryListsLoading)
        return;
    TwoColumnList* list = m_lst[Topics];
    // On an empty topic list the box is simply unticked again.
    if (list->ListCount() == 0) {
        m_chkSelectAllTopics->setChecked(false);
        return;
    }
    const bool select = m_chkSelectAllTopics->isChecked();
    for (int i = 0; i < list->ListCount(); ++i)
        list->setSelected(i, select);
    if (select)
        m_chkClearAllChapters->setChecked(false);
    list->setFocus();
}

// --- date filter ------------------------------------------------------------------------------------------

void frmQuestionBankSummary::setDateBoxes(bool all)
{
    // With all true, the Datewise, Inserted and Modified boxes are unticked, and Inserted,
    // Modified and both dates are disabled; with all false, they are ticked and enabled. Datewise
    // itself stays enabled so the user can switch back.
    m_chkDatewise->setChecked(!all);
    m_chkInserted->setChecked(!all);
    m_chkModified->setChecked(!all);
    for (QWidget* w : std::initializer_list<QWidget*> { m_chkInserted, m_chkModified, m_dtpFrom, m_dtpTo })
        w->setEnabled(!all);
}

void frmQuestionBankSummary::chkAll_Click()
{
    setDateBoxes(m_chkAll->isChecked());
}

void frmQuestionBankSummary::chkDatewiseFilter_Click()
{
    // All and Datewise are always kept opposite: the new Datewise state sets All, and All's own
    // handler then applies it.
    m_chkAll->setChecked(!m_chkDatewise->isChecked());
    chkAll_Click();
}

// --- count ----------------------------------------------------------------------------------------------

void frmQuestionBankSummary::cmdShowData_Click()
{
    // With All ticked the filter carries no date settings, so dateFilter stays off.
    SummaryFilter filter;
    if (!m_chkAll->isChecked()) {
        // Equal dates are accepted; only a From date later than the To date is refused, before the
        // processing window opens.
        if (m_dtpFrom->date() > m_dtpTo->date()) {
            ShowAlert(QString(), -1, QStringLiteral("'To Date' should be later than or at least equal to 'From Date'"),
                64, AppTitle);
            return;
        }
        filter.dateFilter = true;
        filter.insertedDate = m_chkInserted->isChecked();
        filter.modifiedDate = m_chkModified->isChecked();
        filter.from = m_dtpFrom->date();
        filter.to = m_dtpTo->date();
    }
    // The processing window is opened outside the try block and is closed on both the success path
    // and the failure path.
    modUtility::ShowProcessingWindow(QStringLiteral("Loading Question Record Count"));
    try {
        platform::WaitCursor wait;
        filter.boardIds = modUtility::GetSelectedListIDs(m_lst[Boards], false);
        filter.classIds = modUtility::GetSelectedListIDs(m_lst[Classes], false);
        filter.subjectIds = modUtility::GetSelectedListIDs(m_lst[Subjects], false);
        filter.chapterIds = modUtility::GetSelectedListIDs(m_lst[Chapters], false);
        filter.topicIds = modUtility::GetSelectedListIDs(m_lst[Topics], false);
        // A user id is passed only when an entry other than ALL is chosen; an index of -1, meaning
        // nothing is chosen, also means no user filter.
        const int u = m_cboUser->ListIndex();
        if (u >= 0 && m_cboUser->List(u, 0) != QLatin1String("ALL"))
            filter.userId = m_cboUser->IdValue(u).toString();
        for (int i = 0; i < clsQuestionBankSummary::kGroupCount; ++i)
            filter.groupBy[i] = m_group[i]->isChecked();

        const SummaryResult result = clsQuestionBankSummary::count(filter);
        showCounts(result);
        // m_counted is reset rather than added to. Only the filter settings are kept here; the
        // headings and rows are read from the grid when exporting.
        m_counted = QuestionBankSummarySheet();
        m_counted.userId = filter.userId;
        // The export's date row is kept only when the date filter is on and at least one of the
        // date kinds is ticked.
        m_counted.dateRow = filter.dateFilter && (filter.insertedDate || filter.modifiedDate);
        m_counted.from = filter.from;
        m_counted.to = filter.to;
        modUtility::CloseProcessingWindow();
    } catch (const std::exception& e) {
        modUtility::CloseProcessingWindow();
        reportError(QStringLiteral("cmdShowData_Click"), e);
    }
}

void frmQuestionBankSummary::showCounts(const SummaryResult& result)
{
    FlexGrid* g = m_grid;
    g->Clear();
    // An empty result leaves just the header row and a blank row, which Command1_Click refuses to
    // export.
    if (result.rows.isEmpty()) {
        g->setRows(2);
        return;
    }
    // Fixed rows drop to 0 while the grid is resized and go back to 1 afterwards. The grid gets
    // the data rows plus 2: a header and one trailing blank row, so 3 result rows make a 5-row
    // grid.
    g->setFixedRows(0);
    g->setRows(int(result.rows.size()) + 2);
    g->setCols(int(result.fields.size()));
    g->setFixedRows(1);
    for (int c = 0; c < result.fields.size(); ++c) {
        g->setTextMatrix(0, c, result.fields.at(c));
        // Every count column gets the same width of 1500.
        g->setColWidth(c, 1500);
    }
    styleResultGrid(g);
    for (int r = 0; r < result.rows.size(); ++r)
        for (int c = 0; c < result.fields.size(); ++c)
            g->setTextMatrix(r + 1, c, result.rows.at(r).value(c));
}

// --- export ------------------------------------------------------------------------------------------------

bool frmQuestionBankSummary::DeleteExistingExport(const QString& path)
{
    // When the file is in use, nothing is deleted and false makes the caller stop the export.
    if (IsFileInUse(path)) {
        dialogs::plainMessage(path + QStringLiteral("  is opened by another process. Pl. close it and then try again."),
            0, ApplicationTitle(), this);
        return false;
    }
    QFile file(path);
    // Owner write permission is added first so that a read-only file can still be removed.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    return file.remove();
}

void frmQuestionBankSummary::Command1_Click()
{
    bool busy = false;
    try {
        // Two rows or fewer means only the header and the blank row that showCounts leaves.
        if (m_grid->Rows() <= 2) {
            dialogs::plainMessage(QStringLiteral("No Questions are available to export"), 0, ApplicationTitle(), this);
            return;
        }
        const QString folder = mdlAPI::BrowseForFolder(this, QStringLiteral("Please select a destination folder."));
        if (folder.isEmpty())
            return;
        // The binary workbook format cannot be written here: the same name in the current format.
        const QString path = QDir(folder).filePath(QStringLiteral("QuestionBankSummary.xlsx"));
        if (QFile::exists(path)) {
            // Any answer other than a return of 6 keeps the existing file and stops the export.
            if (ShowAlert(QString(), -1, QStringLiteral("File already exists. Do you want to overwrite?"), 4, AppTitle)
                != 6)
                return;
            if (!DeleteExistingExport(path))
                return;
        }

        // Works on a copy of m_counted, so headings and rows do not pile up when the user exports
        // more than once.
        QuestionBankSummarySheet sheet = m_counted;
        for (int c = 0; c < m_grid->Cols(); ++c)
            sheet.headings << m_grid->TextMatrix(0, c);
        // Cells are trimmed, and a row whose cells are all blank is skipped, such as the grid's
        // trailing blank row.
        for (int r = 1; r < m_grid->Rows(); ++r) {
            QStringList row;
            bool any = false;
            for (int c = 0; c < m_grid->Cols(); ++c) {
                row << m_grid->TextMatrix(r, c).trimmed();
                any = any || !row.last().isEmpty();
            }
            if (any)
                sheet.rows << row;
        }

        platform::WaitCursor wait;
        modUtility::ShowProcessingWindow(QStringLiteral("Exporting Question Record Count"));
        // busy is set only after the processing window opens, so the catch block closes the window
        // only if it was shown.
        busy = true;
        QString error;
        if (!QuestionBankSummaryWorkbook::write(path, sheet, &error))
            throw platform::Error(75, error);
        ShowAlert(QString(), -1, path + QStringLiteral(" file is generated."), 64, AppTitle);
        // The processing window stays open behind the confirmation and closes only after the user
        // dismisses it.
        modUtility::CloseProcessingWindow();
    } catch (const std::exception& e) {
        if (busy)
            modUtility::CloseProcessingWindow();
        reportError(QStringLiteral("Command1_Click"), e);
    }
}
