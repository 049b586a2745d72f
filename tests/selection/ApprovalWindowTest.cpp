// The bulk approval window driven through its filters, Search, the page bar, the grid and both
// buttons, with scripted message boxes.

#include "ApprovalTestSupport.h"

#include "controls/ctrlNavigation.h"
#include "core/ChildForm.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "questions/frmQuestionEntry.h"
#include "selection/RegisterApprovalForms.h"
#include "selection/frmApprovedQuestions.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace modMainModule;

namespace {

// Picks a list entry by its shown text through the list index. The tests rely on this running the
// window's change handling; for example, choosing ALL on the board empties the lists below it. On
// a missing entry, ASSERT_GE ends only this helper, so the calling test carries on with the old
// choice.
void choose(TwoColumnCombo* combo, const QString& text)
{
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setListIndex(i);
}

} // namespace

class ApprovalWindow : public ApprovalTest
{
protected:
    // The window is not deleted here; TearDown unloads frmApprovedQuestions by name, and m_window
    // keeps the last one opened.
    frmApprovedQuestions* open()
    {
        auto* w = new frmApprovedQuestions;
        m_window = w;
        return w;
    }

    // Board, class and subject chosen; the chapters given selected (by their list positions).
    frmApprovedQuestions* openOn(const QList<int>& chapters = { 0 }, const QString& subject = QStringLiteral("Physics"))
    {
        frmApprovedQuestions* w = open();
        // Board, class and subject are chosen in this order, since each choice fills the list
        // below it.
        choose(w->cboBoard(), QStringLiteral("CBSE"));
        choose(w->cboClass(), QStringLiteral("Class X"));
        choose(w->cboSubject(), subject);
        // Positions 0 to 4 are Physics' chapters 1 to 5, so { 1, 3 } selects chapters 2 and 4.
        for (int c : chapters)
            w->lstChapter()->setSelected(c, true);
        return w;
    }

    frmApprovedQuestions* searched(const QList<int>& chapters = { 0 })
    {
        frmApprovedQuestions* w = openOn(chapters);
        w->cmdSearch_Click();
        return w;
    }

    // Row 0 is the header, so cells start at row 1. As the tests read them, column 0 holds the
    // running number, column 1 the hidden question id and column 3 the question text.
    static QStringList column(frmApprovedQuestions* w, int col)
    {
        QStringList cells;
        for (int r = 1; r < w->msfgQuestions()->Rows(); ++r)
            cells << w->msfgQuestions()->TextMatrix(r, col);
        return cells;
    }

    // ToggleQuestionMark flips a mark, so naming an already marked row clears it.
    static void mark(frmApprovedQuestions* w, const QList<int>& rows)
    {
        for (int r : rows)
            w->ToggleQuestionMark(r);
    }

    // All recorded message texts on one line, for failure output.
    QString joined() const { return dialogs->texts().join(QStringLiteral(" | ")); }

    frmApprovedQuestions* m_window = nullptr;
};

TEST_F(ApprovalWindow, OpensWithNothingListed)
{
    addCourses();
    addQuestions(1, 3);
    frmApprovedQuestions* w = open();
    EXPECT_EQ(w->lblFormCaption()->text(), QStringLiteral("Approve Questions"));
    EXPECT_EQ(w->MenuName(), QStringLiteral("Courses"));
    EXPECT_TRUE(w->MenuItemName().isEmpty());
    EXPECT_FALSE(w->IsDirty());
    EXPECT_TRUE(ApprovalFormOpen);
    EXPECT_TRUE(ChildFormOpen);
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("ALL"));
    EXPECT_EQ(w->ctrlNavigation1()->recordsLabel(), QStringLiteral("Zero Records"));
    // An empty listing keeps one blank row under the header, so Rows() is 2 here and after any
    // search that lists nothing.
    EXPECT_EQ(w->msfgQuestions()->Rows(), 2);
    EXPECT_EQ(w->msfgQuestions()->Cols(), 5);
    EXPECT_EQ(w->msfgQuestions()->ColWidth(1), 0) << "the id column is hidden";
    EXPECT_EQ(w->cboPage()->Text(), QStringLiteral("10"));
    EXPECT_EQ(w->lblCount(0)->text(), QStringLiteral("Total Count : 0"));
    EXPECT_EQ(dialogs->count(), 0) << joined().toStdString();

    // Closing asks the close question; No keeps the window, Yes clears both flags.
    dialogs->answer(7);
    EXPECT_FALSE(w->CloseForm());
    dialogs->answer(6);
    EXPECT_TRUE(w->CloseForm());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmApprovedQuestions")));
    EXPECT_FALSE(ApprovalFormOpen);
    EXPECT_FALSE(ChildFormOpen);
}

TEST_F(ApprovalWindow, FilterMessagesInOrder)
{
    addCourses();
    addQuestions(1, 3);
    frmApprovedQuestions* w = open();
    struct Step
    {
        std::function<void()> choice;
        const char* message;
    };
    // Each step adds one more filter, so each Search reports the first filter still missing; the
    // first step chooses nothing. Drawing is a subject with no chapters, and Physics with no
    // chapter selected gives the last message.
    const Step steps[] = {
        { [] {}, "Please select board name." },
        { [&] { choose(w->cboBoard(), QStringLiteral("CBSE")); }, "Please select class name." },
        { [&] { choose(w->cboClass(), QStringLiteral("Class X")); }, "Please select subject name." },
        { [&] { choose(w->cboSubject(), QStringLiteral("Drawing")); },
            "There are no chapter(s) in the selected subject(s)." },
        { [&] { choose(w->cboSubject(), QStringLiteral("Physics")); }, "Please select chapter(s)." },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        s.choice();
        // Cleared before each Search so that the single message counted belongs to this Search.
        dialogs->clear();
        w->cmdSearch_Click();
        ASSERT_EQ(dialogs->count(), 1) << joined().toStdString();
        EXPECT_EQ(dialogs->last().text, QLatin1String(s.message));
        EXPECT_EQ(dialogs->last().kind, dialogs::Kind::Alert);
        EXPECT_EQ(w->msfgQuestions()->Rows(), 2) << "nothing is listed";
    }
    // Choosing "ALL" again empties everything below it.
    choose(w->cboBoard(), QStringLiteral("ALL"));
    EXPECT_EQ(w->cboClass()->ListCount(), 0);
    EXPECT_EQ(w->lstChapter()->ListCount(), 0);
}

TEST_F(ApprovalWindow, PagesNumberRowsAcrossTheWholeResult)
{
    addCourses();
    // Only questions 1 to 25 fit chapter 1's not-approved listing, so with 10 to a page the pages
    // hold 10, 10 and 5 rows.
    addQuestions(1, 25);
    addQuestions(26, 27, 2); // another chapter: not listed
    addQuestions(28, 28, 1, true); // approved: not in the not-approved list
    frmApprovedQuestions* w = searched();
    EXPECT_EQ(w->ctrlNavigation1()->recordsLabel(), QStringLiteral("1 to 10 of 25"));
    EXPECT_EQ(w->lblCount(0)->text(), QStringLiteral("Total Question Count :25"));
    // Update times rise with the id, so question 25 heads the first page.
    EXPECT_EQ(column(w, 1).first(), QStringLiteral("25")) << "the latest change first";
    EXPECT_EQ(column(w, 3).first(), QStringLiteral("Question 25"));

    struct PageStep
    {
        const char* what;
        int navigation;
        const char* counter;
        int firstNumber;
        int lastNumber;
        int limit;
    };
    // The table pairs each navigation code with its button: 11 first, 12 previous, 13 next, 14
    // last. Row numbers count across the whole result, so the last page shows 21 to 25, five rows.
    // Moving past either end keeps the current page and sets PageLimitReached to 1.
    const PageStep steps[] = {
        { "next", 13, "11 to 20 of 25", 11, 20, 0 },
        { "first", 11, "1 to 10 of 25", 1, 10, 0 },
        { "previous on page 1", 12, "1 to 10 of 25", 1, 10, 1 },
        { "last", 14, "21 to 25 of 25", 21, 25, 0 },
        { "next on the last page", 13, "21 to 25 of 25", 21, 25, 1 },
        { "previous", 12, "11 to 20 of 25", 11, 20, 0 },
    };
    for (const PageStep& s : steps) {
        SCOPED_TRACE(s.what);
        // Reset before each step so that limit reflects this step alone.
        PageLimitReached = 0;
        w->ctrlNavigation1_NavigationClick(s.navigation);
        EXPECT_EQ(w->ctrlNavigation1()->recordsLabel(), QLatin1String(s.counter));
        EXPECT_EQ(PageLimitReached, s.limit);
        const QStringList numbers = column(w, 0);
        EXPECT_EQ(numbers.first().toInt(), s.firstNumber);
        EXPECT_EQ(numbers.last().toInt(), s.lastNumber);
        EXPECT_EQ(numbers.size(), s.lastNumber - s.firstNumber + 1);
    }

    // A new page size lists page 1 afresh.
    choose(w->cboPage(), QStringLiteral("5"));
    EXPECT_EQ(GridPageSize, 5);
    EXPECT_EQ(w->ctrlNavigation1()->recordsLabel(), QStringLiteral("1 to 5 of 25"));
    EXPECT_EQ(dialogs->count(), 0) << joined().toStdString();
}

TEST_F(ApprovalWindow, NothingMatchingReadsZeroRecords)
{
    addCourses();
    addQuestions(1, 3, 2);
    frmApprovedQuestions* w = searched();
    // After a search the label reads 'Zero records', but at opening it reads 'Zero Records'; both
    // spellings are expected as written.
    EXPECT_EQ(w->ctrlNavigation1()->recordsLabel(), QStringLiteral("Zero records"));
    EXPECT_EQ(w->msfgQuestions()->Rows(), 2);
}

TEST_F(ApprovalWindow, QuestionTextsAsTheGridShowsThem)
{
    struct Case
    {
        const char* html;
        const char* shown;
    };
    // Tags and breaks go and &nbsp; becomes a space. An image-only text reads 'Contains image...',
    // and a text with no visible content shows empty.
    const Case cases[] = {
        { "<HTML><BODY><P>What is <B>force</B>?</P></BODY></HTML>", "What is force?" },
        { "<HTML><BODY><P><IMG src=\"x.png\" align=absMiddle></P></BODY></HTML>", "Contains image..." },
        { "<HTML><BODY><P>&nbsp;</P></BODY></HTML>", "" },
        { " ", "" },
        { "<HTML><BODY>A&nbsp;&nbsp;b <BR>c</BODY></HTML>", "A  b c" },
    };
    addCourses();
    // Question ids follow the case order, one question per case.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        Question q;
        q.id = i + 1;
        q.html = QLatin1String(cases[i].html);
        addQuestion(q);
    }
    frmApprovedQuestions* w = searched();
    // Rows are listed newest change first, so each row's case is found through the id in column 1
    // rather than by its position.
    for (int r = 1; r <= int(std::size(cases)); ++r) {
        const int id = w->msfgQuestions()->TextMatrix(r, 1).toInt();
        SCOPED_TRACE(cases[id - 1].html);
        EXPECT_EQ(w->msfgQuestions()->TextMatrix(r, 3), QLatin1String(cases[id - 1].shown));
    }
}

TEST_F(ApprovalWindow, MarkingEveryRowTicksSelectAll)
{
    addCourses();
    addQuestions(1, 3);
    frmApprovedQuestions* w = searched();
    // With two of three rows marked, Select All stays clear until the third is marked, and it
    // clears again as soon as any row is unmarked.
    mark(w, { 1, 2 });
    EXPECT_FALSE(w->chkSelectAllQuestions()->isChecked());
    EXPECT_EQ(w->lblCount(1)->text(), QStringLiteral("Total Selected Count :2"));
    mark(w, { 3 });
    EXPECT_TRUE(w->chkSelectAllQuestions()->isChecked());
    mark(w, { 2 });
    EXPECT_FALSE(w->chkSelectAllQuestions()->isChecked());
    EXPECT_FALSE(w->isMarked(2));

    // Clicking Select All marks every listed row and updates the selected count; a second click
    // unmarks them all.
    w->chkSelectAllQuestions()->click();
    EXPECT_TRUE(w->isMarked(1) && w->isMarked(2) && w->isMarked(3));
    EXPECT_EQ(w->lblCount(1)->text(), QStringLiteral("Total Selected Count :3"));
    w->chkSelectAllQuestions()->click();
    EXPECT_FALSE(w->isMarked(1) || w->isMarked(2) || w->isMarked(3));

    // The row after the last question holds no mark to toggle.
    w->ToggleQuestionMark(4);
    EXPECT_FALSE(w->isMarked(4));
}

TEST_F(ApprovalWindow, ApprovingMarkedQuestionsSaysHowMany)
{
    addCourses();
    addQuestions(1, 6);
    frmApprovedQuestions* w = searched();
    struct Case
    {
        QList<int> rows;
        const char* message;
        int left;
    };
    // The cases run in order on the same window. After one approval five questions remain listed
    // and rows 1 to 3 hold other questions; three more approvals leave two. One approval reads
    // 'Question', more read 'Questions'.
    const Case cases[] = {
        { { 1 }, "1 Question Approved successfully.", 5 },
        { { 1, 2, 3 }, "3 Questions Approved successfully.", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        QList<qint64> ids;
        // Ids are read before the click, because approving lists the window again and the rows
        // then hold other questions.
        for (int r : c.rows)
            ids << w->msfgQuestions()->TextMatrix(r, 1).toLongLong();
        mark(w, c.rows);
        dialogs->clear();
        w->btnApproved()->click();
        ASSERT_EQ(dialogs->count(), 1) << joined().toStdString();
        EXPECT_EQ(dialogs->last().text, QLatin1String(c.message));
        for (qint64 id : ids) {
            EXPECT_EQ(
                value(QStringLiteral("SELECT IsApproved FROM CC_Question WHERE QuestionID = ?"), { id }).toInt(), 1);
            EXPECT_FALSE(column(w, 1).contains(QString::number(id))) << "listed again without it";
        }
        EXPECT_EQ(w->ctrlNavigation1()->recordsLabel(), QStringLiteral("1 to %1 of %1").arg(c.left));
    }
    // Only the approval and its time change: the upload bookkeeping stays.
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE dataSyncState <> 0 OR UploadStatus <> 'done'"))
            .toInt(),
        0);
    // No approved question may keep the update time addQuestion gave it, so approving must also
    // write a new LastUpdateDate.
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT COUNT(*) FROM CC_Question WHERE IsApproved = 1 AND LastUpdateDate LIKE '2026-02-01%'"))
                  .toInt(),
        0)
        << "an approved question carries the time of the approval";
}

TEST_F(ApprovalWindow, SelectionMessagesBeforeAnUpdate)
{
    addCourses();
    addQuestions(1, 2);
    addQuestions(3, 4, 1, true);
    frmApprovedQuestions* w = searched();
    // Questions 1 and 2 are listed but none is marked.
    w->btnApproved_Click();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please select questions to be Approved"));

    // optQuestions(1) switches to the approved list. Both buttons change their wording and the
    // grid is emptied until the next Search, so the button first reports that nothing is listed.
    w->optQuestions(1)->click();
    EXPECT_EQ(w->btnApproved()->text(), QStringLiteral("Unapprove Selected Questions"));
    EXPECT_EQ(w->btnApproveAllQuestion()->text(), QStringLiteral("Unapprove All Questions"));
    EXPECT_EQ(w->msfgQuestions()->Rows(), 2) << "the other list's rows are not kept";
    w->btnApproved_Click();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("There are no question(s) in the selected chapter(s).."));
    w->cmdSearch_Click();
    w->btnApproved_Click();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please select questions to be unapproved"));
    // Questions 3 and 4 are still approved, since none of these messages led to a change.
    EXPECT_EQ(approvedCount(), 2);
}

TEST_F(ApprovalWindow, UnapprovingQuestionsOfTestsAsksFirst)
{
    addCourses();
    addQuestions(1, 5, 1, true);
    // Questions 2 and 4 are used in tests, 4 in two of them; the question still names each id only
    // once.
    exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (1, 2), (1, 4), (2, 4)"));
    frmApprovedQuestions* w = openOn();
    w->optQuestions(1)->click();
    w->cmdSearch_Click();
    // Rows show 5, 4, 3, 2, 1: mark 4, 3 and 2.
    mark(w, { 2, 3, 4 });

    // The first click is refused and the second accepted; the window asks only because marked
    // questions are used in tests. Accepting shows the success message after the question, two
    // messages in all, and leaves questions 1 and 5 approved.
    dialogs->clear();
    dialogs->answer(7);
    w->btnApproved_Click();
    ASSERT_EQ(dialogs->count(), 1) << joined().toStdString();
    EXPECT_EQ(dialogs->last().kind, dialogs::Kind::Plain);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Questions Approve"));
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("Some of the selected questions are uesd in tests. Are you sure you want to unapprove them? "
                       "\r\nQue. Id. :2,4"));
    EXPECT_EQ(approvedCount(), 5) << "No changes nothing";

    dialogs->clear();
    dialogs->answer(6);
    w->btnApproved_Click();
    ASSERT_EQ(dialogs->count(), 2) << joined().toStdString();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("3 Questions Unapproved successfully."));
    EXPECT_EQ(approvedCount(), 2);
    EXPECT_EQ(approvedCount(QStringLiteral("QuestionID IN (1, 5)")), 2);
}

TEST_F(ApprovalWindow, ApproveAllChangesOnlyWhatTheListingShows)
{
    addCourses();
    // Chapter c gets questions c*10+1 and c*10+2: 11 and 12 in chapter 1, 21 and 22 in chapter 2,
    // and so on.
    for (int chapter = 1; chapter <= 5; ++chapter)
        addQuestions(chapter * 10 + 1, chapter * 10 + 2, chapter);
    Question twice; // two operator rows: one question
    twice.id = 13;
    twice.chapter = 2;
    twice.operators = { QStringLiteral("admin"), QStringLiteral("tester") };
    // Chapters 2 and 4 then hold 21, 22, 13, 41 and 42, five questions; the two operator rows of
    // question 13 must not make it count twice.
    addQuestion(twice);

    frmApprovedQuestions* w = openOn({ 1, 3 }); // chapters 2 and 4 of five
    w->cmdSearch_Click();
    dialogs->clear();
    // Approve All needs no marked rows; it works on the chosen chapters.
    w->btnApproveAllQuestion()->click();
    EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("5 Questions Approved successfully.") });
    EXPECT_EQ(approvedCount(), 5);
    EXPECT_EQ(approvedCount(QStringLiteral("ChapterID IN (2, 4)")), 5);

    // Nothing left in those chapters.
    dialogs->clear();
    // A second Approve All finds nothing left unapproved in chapters 2 and 4.
    w->btnApproveAllQuestion_Click();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("There are no question(s) in the selected chapter(s).."));
}

TEST_F(ApprovalWindow, ApproveAllWithNothingMatchingWritesNothing)
{
    addCourses();
    addQuestions(1, 2);
    Question inTopic;
    inTopic.id = 3;
    inTopic.topic = 1;
    addQuestion(inTopic);
    frmApprovedQuestions* w = openOn();
    // Show Topic fills the topic list with chapter 1's two topics.
    w->chkShowTopic()->click();
    ASSERT_EQ(w->lstTopic()->ListCount(), 2);
    w->cmdSearch_Click();
    // The listing still shows the chapter's questions; then the only question of topic 2... none.
    w->lstTopic()->setSelected(1, true);
    // A snapshot of every update time, compared after the click to show that nothing was written.
    const QString before = value(QStringLiteral("SELECT group_concat(LastUpdateDate) FROM CC_Question")).toString();
    dialogs->clear();
    // Approve All uses the filters as they stand now, with topic 2 selected and no question in it,
    // rather than the listing made before; so it reports that nothing is available.
    w->btnApproveAllQuestion_Click();
    EXPECT_EQ(dialogs->texts(),
        QStringList { QStringLiteral("No Questions are available for updation. Please make sure questions are "
                                     "existing for selected criteria. Please try again.") });
    EXPECT_EQ(approvedCount(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(LastUpdateDate) FROM CC_Question")).toString(), before);
}

TEST_F(ApprovalWindow, AFaultAtTheThirdUpdateChangesNothing)
{
    addCourses();
    addQuestions(1, 5);
    frmApprovedQuestions* w = searched();
    mark(w, { 1, 2, 3 });
    // The id of the third marked row; both faults below strike only this question.
    const qint64 third = w->msfgQuestions()->TextMatrix(3, 1).toLongLong();

    struct Fault
    {
        const char* what;
        QString sql;
    };
    const Fault faults[] = {
        { "the statement fails",
            QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON CC_Question WHEN NEW.QuestionID = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                .arg(third) },
        { "the question is gone", QStringLiteral("DELETE FROM CC_Question WHERE QuestionID = %1").arg(third) },
    };
    // Each fault must make the whole approval fail: one message that is not the success one, with
    // OK_CANCEL buttons, no question approved, the marks kept and no transaction left open.
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        exec(f.sql);
        dialogs->clear();
        w->btnApproved_Click();
        ASSERT_EQ(dialogs->count(), 1) << joined().toStdString();
        EXPECT_FALSE(dialogs->last().text.contains(QStringLiteral("successfully")));
        EXPECT_EQ(dialogs->last().buttonType, QStringLiteral("OK_CANCEL"));
        EXPECT_EQ(approvedCount(), 0);
        EXPECT_TRUE(w->isMarked(1) && w->isMarked(2) && w->isMarked(3)) << "the marks stay";
        EXPECT_EQ(conn().transactionDepth(), 0);
        // Dropped after each case. IF EXISTS is needed because the second case creates no trigger;
        // the question deleted there stays deleted.
        exec(QStringLiteral("DROP TRIGGER IF EXISTS fail"));
    }
}

TEST_F(ApprovalWindow, SelectAllChaptersAndTopics)
{
    addCourses();
    frmApprovedQuestions* w = openOn({});
    ASSERT_EQ(w->lstChapter()->ListCount(), 5);
    EXPECT_EQ(w->lstChapter()->List(0, 0), QStringLiteral("1) Chapter 1"));
    // Select All selects all five chapters; unselecting one clears its tick and selecting it again
    // restores it.
    w->chkSelectAllChapter()->click();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(w->lstChapter()->Selected(i));
    w->lstChapter()->setSelected(2, false);
    EXPECT_FALSE(w->chkSelectAllChapter()->isChecked());
    w->lstChapter()->setSelected(2, true);
    EXPECT_TRUE(w->chkSelectAllChapter()->isChecked());

    // With every chapter selected, the topic list shows chapter 1's two topics; unticking Show
    // Topic empties it again.
    w->chkShowTopic()->click();
    EXPECT_EQ(w->lstTopic()->ListCount(), 2);
    w->chkSelectAllTopic()->click();
    EXPECT_TRUE(w->lstTopic()->Selected(0) && w->lstTopic()->Selected(1));
    w->chkShowTopic()->click();
    EXPECT_EQ(w->lstTopic()->ListCount(), 0);
    // On an empty list the box unticks itself.
    w->chkSelectAllTopic()->click();
    EXPECT_FALSE(w->chkSelectAllTopic()->isChecked());
}

TEST_F(ApprovalWindow, QuestionEntryOpensItForUsersWhoMayApprove)
{
    // Run before the entry window's approval button is clicked, which in the allowed case opens
    // frmApprovedQuestions.
    RegisterApprovalForms();
    addCourses();
    struct Case
    {
        bool mayApprove;
        bool opens;
    };
    for (const Case c : { Case { true, true }, Case { false, false } }) {
        SCOPED_TRACE(c.mayApprove);
        // A normal user limited to subject 1, who either may or may not approve.
        signIn(false, QStringLiteral("1"), c.mayApprove);
        auto* entry = new frmQuestionEntry;
        // The entry window is added to Forms under this name, which the isLoaded check below looks
        // up.
        entry->setObjectName(QStringLiteral("frmQuestionEntry"));
        Forms::add(entry);
        dialogs->clear();
        // In both cases the click closes the entry window. Only a user who may approve gets the
        // approval window; any other user gets the permission message.
        entry->ImgApproved_Click();
        EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmQuestionEntry")));
        EXPECT_EQ(Forms::isLoaded(QStringLiteral("frmApprovedQuestions")), c.opens);
        if (c.opens) {
            EXPECT_EQ(dialogs->count(), 0) << joined().toStdString();
            auto* w = qobject_cast<frmApprovedQuestions*>(Forms::find(QStringLiteral("frmApprovedQuestions")));
            ASSERT_NE(w, nullptr);
            EXPECT_FALSE(w->isModal());
            choose(w->cboBoard(), QStringLiteral("CBSE"));
            choose(w->cboClass(), QStringLiteral("Class X"));
            // Class X holds Physics and Drawing, but the user has only subject 1, so one subject
            // is listed.
            EXPECT_EQ(w->cboSubject()->ListCount(), 1) << "only the subjects of the user";
            // Unloaded so that the next case starts without an approval window.
            Forms::unload(QStringLiteral("frmApprovedQuestions"));
        } else {
            EXPECT_EQ(dialogs->texts(),
                QStringList { QStringLiteral("Sorry you don't have permission for approve question(s).\r\nPlease "
                                             "contact your Administrator.") });
        }
    }
}
