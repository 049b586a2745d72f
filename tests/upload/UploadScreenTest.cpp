// The upload screen driven offscreen as the user drives it, with scripted message boxes: how it
// opens, ticking grid rows, the checks of a question upload, the chapter list and its counts, the
// question asked when everything was uploaded, pictures, a user's subjects, closing; then, against
// the test servers, uploads of grid rows, questions and staged pictures, the engine's errors, and
// Connect of the settings dialog opening the screen.

#include "SiteSchema.h"
#include "TcpRelay.h"
#include "UploadTestSupport.h"

#include "core/Connections.h"
#include "core/Forms.h"
#include "core/Scrambler.h"
#include "core/Settings.h"
#include "platform/ComboList.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"
#include "upload/RegisterUploadForms.h"
#include "upload/clsSiteSync.h"
#include "upload/frmUploadData.h"
#include "upload/frmUploadStart.h"
#include "questions/Preview.h"
#include "questions/frmQuestionPreview.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

using namespace modMainModule;

namespace {

// Column 1 of the entity grid holds this text for a ticked row and "p" for a cleared one. The
// checks compare the cell text only.
const QString kTick = QStringLiteral("\u00fe");

// The local course tree: two boards, a class and subject under the first, the chapter Algebra with
// 3 approved and 2 unapproved questions, and an empty chapter.
void addCourses()
{
    // Three boards, so the board grid opens with three rows. Class 30 and subject 300 sit under
    // State, which the limited-user case relies on. Empty (chapter 8) gets no questions.
    DBConnection->executeScript(QStringLiteral(
        "INSERT INTO CC_Board (BoardID, BoardName, RecordGUID) VALUES (1, 'CBSE', '{B1}'), (2, 'ICSE', '{B2}'), "
        "(3, 'State', '{B3}');"
        "INSERT INTO CC_Class (ClassID, BoardID, ClassName, RecordGUID) VALUES (10, 1, 'Ten', '{C10}'), "
        "(30, 3, 'Nine', '{C30}');"
        "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName, RecordGUID) VALUES (100, 10, 'Maths', '{S100}'), "
        "(300, 30, 'Biology', '{S300}');"
        "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName, RecordGUID) VALUES "
        "(7, 100, 1, 'Algebra', '{CH7}'), (8, 100, 2, 'Empty', '{CH8}');"));
    // Questions 1 to 5 all go into Algebra (7) with dataSyncState 1. Ids 1 to 3 are approved. Only
    // question 4 is written "Upload", so of the unapproved pair, 4 waits and 5 counts as uploaded.
    // The text is stored through EncryptText, as the screen reads it.
    for (int id = 1; id <= 5; ++id)
        DBConnection->execute(
            QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, "
                           "QuestionText, Marks, IsApproved, UploadStatus, RecordGUID, dataSyncState) "
                           "VALUES (?, 7, 1, ?, 1, ?, ?, ?, 1)"),
            { id, EncryptText(QStringLiteral("Question %1").arg(id), 1), id <= 3 ? 1 : 0,
                id == 4 ? QStringLiteral("Upload") : QStringLiteral("done"), QStringLiteral("{Q%1}").arg(id) });
}

// Row 0 is the header, so the search starts at 1 and compares the name in column 2. It returns -1
// when no row matches.
int row(FlexGrid* grid, const QString& name)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 2) == name)
            return r;
    return -1;
}

// The click handler works on the grid's current cell, so the row and the tick column 1 are set
// before it is called.
void clickCheck(frmUploadData& w, int r)
{
    w.msfgEntity()->setRow(r);
    w.msfgEntity()->setCol(1);
    w.msfgEntity_Click();
}

// A text not in the list gives -1. The steps below pass that for empty texts, leaving a combo
// unchosen.
int indexOf(TwoColumnCombo* combo, const QString& text)
{
    for (int i = 0; i < combo->ListCount(); ++i)
        if (combo->List(i, 0) == text)
            return i;
    return -1;
}

QStringList items(TwoColumnList* list)
{
    QStringList texts;
    for (int i = 0; i < list->ListCount(); ++i)
        texts << list->List(i, 0);
    return texts;
}

QStringList comboItems(TwoColumnCombo* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->ListCount(); ++i)
        texts << combo->List(i, 0);
    return texts;
}

// Questions (or flash cards) of CBSE, Ten, Maths.
void chooseMaths(frmUploadData& w, int entity = 5)
{
    // Board, class and subject are chosen in that order. Each lookup runs on the list as it stands
    // after the choice above it.
    w.optEntity_Click(entity);
    w.cboBoard()->setListIndex(indexOf(w.cboBoard(), QStringLiteral("CBSE")));
    w.cboClass()->setListIndex(indexOf(w.cboClass(), QStringLiteral("Ten")));
    w.cboSubject()->setListIndex(indexOf(w.cboSubject(), QStringLiteral("Maths")));
}

// Registers the upload forms so that Forms can show and find them by name. It clears
// AllowedSubjectIds so that the screen is cut to no subjects unless a test sets a limit.
class UploadScreenTest : public UploadTest
{
protected:
    void SetUp() override
    {
        UploadTest::SetUp();
        RegisterUploadForms();
        AllowedSubjectIds.clear();
        addCourses();
    }
    void TearDown() override
    {
        // Unloading closes any window a test opened through Forms. Clearing the limit again keeps
        // it from reaching the next test.
        Forms::unload(QStringLiteral("frmUploadData"));
        AllowedSubjectIds.clear();
        UploadTest::TearDown();
    }

    // Reads one question's stored upload state, to show what a run left untouched.
    QString status(int id)
    {
        return DBConnection->scalar(QStringLiteral("SELECT UploadStatus FROM CC_Question WHERE QuestionID = ?"), { id })
            .toString();
    }
};

} // namespace

TEST_F(UploadScreenTest, OpensOnBoardsWithEveryRowTickedAndSelectAllFollowsTheTicks)
{
    frmUploadData w;
    // The screen opens on option 0 (boards) with upload condition 1, which lists every row.
    // Condition 0, clicked below, lists changed rows only.
    EXPECT_TRUE(w.optEntity(0)->isChecked());
    EXPECT_TRUE(w.optUploadCondition(1)->isChecked());
    EXPECT_TRUE(w.OptApprovedQuestions(0)->isChecked());
    EXPECT_TRUE(w.chkUploadImages()->isChecked());
    EXPECT_TRUE(w.lblNote()->text().contains(platform::programFolder() + QStringLiteral("/db only.")));
    FlexGrid* grid = w.msfgEntity();
    // Three boards, the header row and one blank last row.
    ASSERT_EQ(grid->Rows(), 3 + 2);
    EXPECT_EQ(grid->TextMatrix(0, 0), QStringLiteral("BoardID"));
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("Board Name"));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(grid->TextMatrix(r, 1), kTick) << r;
    EXPECT_TRUE(w.chkSelectAllRecords()->isChecked());
    // The ids of the ticked rows, in grid order, joined by commas.
    EXPECT_EQ(w.GetSelectedIDList(), QStringLiteral("1,2,3"));
    EXPECT_FALSE(w.IsGridEmpty());

    // Clearing ICSE (row 2) clears Select All and drops 2 from the list. Ticking it again sets
    // Select All back, because every row is then ticked.
    clickCheck(w, row(grid, QStringLiteral("ICSE")));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("p"));
    EXPECT_FALSE(w.chkSelectAllRecords()->isChecked());
    EXPECT_EQ(w.GetSelectedIDList(), QStringLiteral("1,3"));
    clickCheck(w, 4); // the blank last row: nothing to tick
    EXPECT_EQ(grid->TextMatrix(4, 1), QString());
    clickCheck(w, 2);
    EXPECT_TRUE(w.chkSelectAllRecords()->isChecked());
    EXPECT_EQ(w.GetSelectedIDList(), QStringLiteral("1,2,3"));

    // Setting Select All itself rewrites every tick, so the id list empties and fills with it.
    w.chkSelectAllRecords()->setChecked(false);
    EXPECT_EQ(w.GetSelectedIDList(), QString());
    w.chkSelectAllRecords()->setChecked(true);
    EXPECT_EQ(w.GetSelectedIDList(), QStringLiteral("1,2,3"));

    // "Modified data" of classes: only those changed since their last upload.
    DBConnection->execute(QStringLiteral("UPDATE CC_Class SET dataSyncState = 0 WHERE ClassID = 10"));
    // Class 10 is no longer changed, while class 30 keeps its inserted state, so the changed list
    // holds Nine(State) alone. Once every class is set to 0, the grid keeps only its header and
    // blank row.
    w.optEntity_Click(1);
    w.optUploadCondition_Click(0);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("Nine(State)"));
    DBConnection->execute(QStringLiteral("UPDATE CC_Class SET dataSyncState = 0"));
    w.optUploadCondition_Click(0);
    EXPECT_TRUE(w.IsGridEmpty());
    EXPECT_EQ(grid->Rows(), 2);
}

// A command is its caption over its picture: a hidden command shows no empty picture, and a shown
// one shows its picture under its caption.
TEST_F(UploadScreenTest, AHiddenCommandLeavesNoPictureBehind)
{
    // Visibility is judged with isVisibleTo, so it holds while the window itself is not shown.
    frmUploadData w;
    const auto shown = [&w](const char* name) {
        auto* widget = w.findChild<QWidget*>(QLatin1String(name));
        return widget && widget->isVisibleTo(&w);
    };
    for (const int entity : { 0, 5, 1, 8 }) {
        w.optEntity_Click(entity);
        const bool refresh = entity == 5 || entity == 8; // the chapter lists of questions and flash cards
        SCOPED_TRACE(entity);
        EXPECT_EQ(shown("lblRefresh"), refresh);
        EXPECT_EQ(shown("imgRefresh_0"), refresh);
        EXPECT_FALSE(shown("imgRefresh_1"));
        EXPECT_FALSE(shown("lblException"));
        EXPECT_FALSE(shown("imgException_0"));
        EXPECT_TRUE(shown("lblUpload"));
        EXPECT_TRUE(shown("imgUpload_0"));
    }
}

TEST_F(UploadScreenTest, AQuestionUploadChecksItsChoicesAndTheNextUploadWorksAgain)
{
    frmUploadData w;
    // Questions are chosen through the combos and the chapter list, so the grid is hidden and
    // counts as empty.
    w.optEntity_Click(5);
    EXPECT_TRUE(w.msfgEntity()->isHidden());
    EXPECT_TRUE(w.IsGridEmpty());

    struct Step
    {
        const char* board;
        const char* cls;
        const char* subject;
        const char* message;
    };
    // "ALL" is the board entry that means no board chosen. The fifth step repeats the fourth, to
    // show that after a refused upload the same check runs again instead of being blocked.
    const Step steps[] = { { "ALL", "", "", "Please select Board." }, { "CBSE", "", "", "Please select class." },
        { "CBSE", "Ten", "", "Please select subject." }, { "CBSE", "Ten", "Maths", "Please select the chapters" },
        { "CBSE", "Ten", "Maths", "Please select the chapters" } };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        w.cboBoard()->setListIndex(indexOf(w.cboBoard(), QLatin1String(s.board)));
        w.cboClass()->setListIndex(indexOf(w.cboClass(), QLatin1String(s.cls)));
        w.cboSubject()->setListIndex(indexOf(w.cboSubject(), QLatin1String(s.subject)));
        dialogs->clear();
        w.lblUpload_Click();
        ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(dialogs->last().text, QLatin1String(s.message));
        EXPECT_EQ(dialogs->last().caption, QStringLiteral("frmUploadData - Upload"));
        // Each refusal leaves UploadBusy false, so a later click is not turned away as if a run
        // were going.
        EXPECT_FALSE(w.UploadBusy);
    }

    // A grid entity that lists nothing.
    w.optEntity_Click(6);
    dialogs->clear();
    w.lblUpload_Click();
    // With option 6 listing no row, Upload answers with this one message and nothing else.
    EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("No data to be uploaded.") });
}

TEST_F(UploadScreenTest, ChapterItemsAndCountsFollowTheApprovalAndTheUploadState)
{
    frmUploadData w;
    chooseMaths(w);
    // Unapproved questions are counted by default, and Algebra holds two of them.
    // SubjectChapterIDList then holds the subject's chapter ids in list order.
    EXPECT_EQ(items(w.lstChapters()), (QStringList { "1) Algebra(Que:2)", "2) Empty(Que:0)" }));
    EXPECT_EQ(SubjectChapterIDList, QStringLiteral("7,8"));
    w.lstChapters()->setSelected(0, true);
    // With Algebra alone selected, question 4 waits and question 5 counts as uploaded.
    EXPECT_EQ(w.l_strChapterList, QStringLiteral("7"));
    EXPECT_EQ(w.lblTotalQue()->text(), QStringLiteral("2"));
    EXPECT_EQ(w.lblquenotuploaed()->text(), QStringLiteral("1")); // written "Upload"
    EXPECT_EQ(w.lbltotaluploaed()->text(), QStringLiteral("1"));
    EXPECT_FALSE(w.chkSelectAll()->isChecked());
    // Ticking Select All selects every chapter, so both ids join the list.
    w.chkSelectAll()->setChecked(true);
    EXPECT_TRUE(w.lstChapters()->Selected(1));
    EXPECT_EQ(w.l_strChapterList, QStringLiteral("7,8"));

    // Approved questions 1 to 3 are all "done". Switching the approval clears the chapter
    // selection and Select All. After question 1 is written "UPLOAD" and the list refreshed, it
    // counts as waiting whatever its case: waiting 1, uploaded 2.
    w.OptApprovedQuestions_Click(1);
    EXPECT_EQ(items(w.lstChapters()), (QStringList { "1) Algebra(Que:3)", "2) Empty(Que:0)" }));
    EXPECT_FALSE(w.chkSelectAll()->isChecked());
    w.lstChapters()->setSelected(0, true);
    EXPECT_EQ(w.lblTotalQue()->text(), QStringLiteral("3"));
    EXPECT_EQ(w.lblquenotuploaed()->text(), QStringLiteral("0"));
    EXPECT_EQ(w.lbltotaluploaed()->text(), QStringLiteral("3"));
    DBConnection->execute(QStringLiteral("UPDATE CC_Question SET UploadStatus = 'UPLOAD' WHERE QuestionID = 1"));
    w.lblRefresh_Click();
    EXPECT_EQ(w.lblquenotuploaed()->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lbltotaluploaed()->text(), QStringLiteral("2"));

    // Flash cards count every card of the chapter.
    DBConnection->execute(
        QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, dataSyncState) VALUES (1, 7, 1), (2, 7, 0)"));
    // The subject is cleared and chosen again so the chapter list is filled afresh for flash
    // cards. Card 1 (dataSyncState 1) waits and card 2 counts as uploaded. The approval options
    // are hidden, since cards have no approval.
    w.optEntity_Click(8);
    w.cboSubject()->setListIndex(-1);
    w.cboSubject()->setListIndex(indexOf(w.cboSubject(), QStringLiteral("Maths")));
    EXPECT_EQ(items(w.lstChapters()), (QStringList { "1) Algebra(Flashcard:2)", "2) Empty(Flashcard:0)" }));
    EXPECT_TRUE(w.OptApprovedQuestions(0)->parentWidget()->isHidden());
    w.lstChapters()->setSelected(0, true);
    EXPECT_EQ(w.lblquenotuploaed()->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lbltotaluploaed()->text(), QStringLiteral("1"));
    // For flash cards the selected ids are those of the cards in the chosen chapters.
    EXPECT_EQ(w.GetSelectedIDList(), QStringLiteral("1,2"));
}

TEST_F(UploadScreenTest, EverythingUploadedAsksFirstAndNoChangesNothing)
{
    // With every question "done", approved or not, Upload asks before sending again. The answer 7
    // is No.
    DBConnection->execute(QStringLiteral("UPDATE CC_Question SET UploadStatus = 'done'"));
    frmUploadData w;
    chooseMaths(w);
    w.lstChapters()->setSelected(0, true);
    dialogs->answer(7);
    w.lblUpload_Click();
    ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral(
            "You have already uploaded all questions of selected chapters.\r\nDo you want to upload it again?"));
    // No leaves every stored state as it was, and no run starts.
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ(status(id), QStringLiteral("done")) << id;
    EXPECT_FALSE(w.UploadBusy);
}

TEST_F(UploadScreenTest, PictureBoxesAskBeforeTheyChangeAnything)
{
    frmUploadData w;
    // Clearing "Upload Images" answered No ticks it again; Yes leaves it cleared.
    for (int answer : { 7, 6 }) {
        // Each pass clears the box and scripts the answer. No (7) ticks it again, and Yes (6)
        // leaves it cleared.
        w.chkUploadImages()->setChecked(false);
        dialogs->answer(answer);
        w.chkUploadImages_Click();
        EXPECT_TRUE(dialogs->last().text.startsWith(
            QStringLiteral("WARNING: You have unchecked the \"Upload Images\"checkbox.")));
        EXPECT_EQ(w.chkUploadImages()->isChecked(), answer == 7);
    }
    // With "upload only images" ticked, the path label names the staging folder the files are sent
    // from.
    w.chkuploadonlyimg()->setChecked(true);
    w.chkuploadonlyimg_Click();
    EXPECT_EQ(w.lblpath()->text(), QStringLiteral("Upload Images in ") + frmUploadData::UploadStagingFolder());

    // A staged file to clear. No keeps it, and Yes removes the staging folder itself, not only its
    // files.
    const QString staged = localFile(QStringLiteral("db/uploadimages/a.png"), "a");
    dialogs->answer(7);
    w.lblclrimg_Click();
    EXPECT_TRUE(dialogs->last().text.startsWith(QStringLiteral("Do you want to clear Images from ")));
    EXPECT_TRUE(QFileInfo::exists(staged));
    dialogs->answer(6);
    w.lblclrimg_Click();
    EXPECT_FALSE(QFileInfo::exists(frmUploadData::UploadStagingFolder()));
}

TEST_F(UploadScreenTest, ALimitedUserSeesOnlyTheirSubjectsAndAMalformedLimitSeesNothing)
{
    // Subject 300 lies under class 30 and board State (3). So the board combo holds ALL and State,
    // the opening grid ticks only board 3, and the subject grid has one row between header and
    // blank.
    AllowedSubjectIds = QStringLiteral("300");
    {
        frmUploadData w;
        EXPECT_EQ(comboItems(w.cboBoard()), (QStringList { "ALL", "State" }));
        EXPECT_EQ(w.GetSelectedIDList(), QStringLiteral("3"));
        w.optEntity_Click(2);
        EXPECT_EQ(w.msfgEntity()->TextMatrix(1, 2), QStringLiteral("Biology(State-Nine)"));
        EXPECT_EQ(w.msfgEntity()->Rows(), 3);
        w.optEntity_Click(5);
        EXPECT_EQ(comboItems(w.cboClass()), QStringList { "Nine" });
    }
    // Each malformed limit leaves the board combo with ALL alone and every grid option empty,
    // never showing all rows.
    for (const char* limit : { "300 OR 1=1", "300,,100", "x" }) {
        AllowedSubjectIds = QLatin1String(limit);
        frmUploadData w;
        EXPECT_EQ(comboItems(w.cboBoard()), QStringList { "ALL" }) << limit;
        for (int entity : { 0, 2, 3, 6, 7 }) {
            w.optEntity_Click(entity);
            EXPECT_TRUE(w.IsGridEmpty()) << limit << " entity " << entity;
        }
    }
}

TEST_F(UploadScreenTest, CloseFormUnloadsTheWindowUnlessAnUploadRuns)
{
    // The window is shown through Forms so that isLoaded and unload apply to it.
    auto* w = qobject_cast<frmUploadData*>(Forms::showChild(QStringLiteral("frmUploadData")));
    ASSERT_TRUE(w);
    // While UploadBusy is set, CloseForm answers false and the window stays loaded.
    w->UploadBusy = true;
    EXPECT_FALSE(w->CloseForm());
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmUploadData")));
    w->UploadBusy = false;
    EXPECT_TRUE(w->CloseForm());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmUploadData")));
    EXPECT_FALSE(ChildFormOpen);
    // Runs the deferred delete the unload queued, so the window is gone before TearDown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(UploadScreenTest, ALostSiteConnectionIsShownAndHidesTheWindow)
{
    // A DSN with no site behind it makes the site connection fail on Upload.
    MySqlDSN = QStringLiteral("no_such_site");
    MySqlUserID = QStringLiteral("nobody");
    frmUploadData w;
    w.show();
    w.lblUpload_Click();
    ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join('|').toStdString();
    // The one message is SyncErrorText(16), with the DSN in it. The window hides and sets
    // Cancelled, its grid keeps its five rows, and showing it again clears Cancelled.
    EXPECT_EQ(dialogs->last().text, upload::SyncErrorText(16));
    EXPECT_TRUE(dialogs->last().text.contains(QStringLiteral("no_such_site")));
    EXPECT_EQ(dialogs->last().style, 16);
    EXPECT_TRUE(w.Cancelled);
    EXPECT_TRUE(w.isHidden());
    EXPECT_FALSE(w.UploadBusy);
    EXPECT_EQ(w.msfgEntity()->Rows(), 5); // the lists stay
    w.show();
    EXPECT_FALSE(w.Cancelled);

    // The same for a question upload, which used to end without a word.
    chooseMaths(w);
    // The question path reports the same error, once, and cancels the window too.
    w.lstChapters()->setSelected(0, true);
    dialogs->clear();
    w.lblUpload_Click();
    EXPECT_EQ(dialogs->texts(), QStringList { upload::SyncErrorText(16) });
    EXPECT_TRUE(w.Cancelled);
}

// ---------------------------------------------------------------------------------------------------
// Against the test servers

namespace {

class UploadScreenServerTest : public SiteServerTest
{
protected:
    // When setUpStopped reports a stop, the rest of set-up is skipped. Otherwise the screen is
    // pointed at the test site's DSN and user before the course rows are added.
    void SetUp() override
    {
        SiteServerTest::SetUp();
        if (setUpStopped())
            return;
        MySqlDSN = dsn;
        MySqlUserID = dbUser;
        RegisterUploadForms();
        AllowedSubjectIds.clear();
        addCourses();
    }
    void TearDown() override
    {
        // Both upload windows are unloaded and their deferred deletes run. RemoteConnection is
        // then dropped so that a following test opens its own site connection.
        Forms::unload(QStringLiteral("frmUploadData"));
        Forms::unload(QStringLiteral("frmUploadStart"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RemoteConnection.reset();
        FtpServerTest::TearDown();
    }
    qint64 serverCount(const QString& table)
    {
        // The first cell of the first row of a COUNT on the site's table.
        return site.query(QStringLiteral("SELECT COUNT(*) FROM ") + table).at(0).at(0).toLongLong();
    }
};

} // namespace

TEST_F(UploadScreenServerTest, TickedBoardsLeaveTheGridAsTheyArriveAndTheWindowCannotCloseMeanwhile)
{
    frmUploadData w;
    // Three boards, plus the header and the blank row.
    ASSERT_EQ(w.msfgEntity()->Rows(), 5);
    QList<int> rowsSeen;
    QList<bool> closeAnswers;
    bool choicesEnabled = true;
    // Whatever the window system delivers during the run: a close request from the main window.
    QTimer::singleShot(0, &w, [&] {
        // The single-shot fires only when the run serves the event loop. By then the first board
        // has left the grid (4 rows), the close request is refused and the choices are disabled.
        rowsSeen << w.msfgEntity()->Rows();
        closeAnswers << w.CloseForm();
        choicesEnabled = w.optEntity(1)->isEnabled() || w.msfgEntity()->isEnabled();
    });
    w.lblUpload_Click();
    EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("Data uploaded successfully.") });
    EXPECT_EQ(closeAnswers, QList<bool> { false });
    EXPECT_EQ(rowsSeen, QList<int> { 4 }); // the first board had left the grid
    EXPECT_FALSE(choicesEnabled);
    // After the run the options are enabled again and the grid is empty. All three boards are on
    // the site, each local board has dataSyncState 0, and the window stays loaded.
    EXPECT_TRUE(w.optEntity(1)->isEnabled());
    EXPECT_TRUE(w.IsGridEmpty());
    EXPECT_EQ(serverCount(QStringLiteral("cc_board")), 3);
    EXPECT_EQ(DBConnection->scalar(QStringLiteral("SELECT SUM(dataSyncState) FROM CC_Board")).toInt(), 0);
    EXPECT_FALSE(w.UploadBusy);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmUploadData")));
}

TEST_F(UploadScreenServerTest, YesQueuesUploadedQuestionsAgainAndSendsThem)
{
    DBConnection->execute(QStringLiteral("UPDATE CC_Question SET UploadStatus = 'done'"));
    // Every question is "done". The site gets chapter 7 so that the questions sent find their
    // chapter there; a flash card of a missing chapter fails below.
    site.execute(
        QStringLiteral("INSERT INTO cc_chapter (ChapterID, SubjectID, ChapterName) VALUES (7, 100, 'Algebra')"));
    frmUploadData w;
    w.optEntity_Click(5);
    // Combo index 0 is ALL, so index 1 is CBSE. The class and subject lists each hold one entry at
    // index 0.
    w.cboBoard()->setListIndex(1);
    w.cboClass()->setListIndex(0);
    w.cboSubject()->setListIndex(0);
    w.lstChapters()->setSelected(0, true);
    // Yes (6) requeues the questions of the default unapproved state, 4 and 5, and sends them.
    // Afterwards neither waits and both count as uploaded.
    dialogs->answer(6);
    w.lblUpload_Click();
    EXPECT_EQ(dialogs->texts(),
        (QStringList {
            "You have already uploaded all questions of selected chapters.\r\nDo you want to upload it again?",
            "Data uploaded successfully." }));
    // The unapproved questions went; the approved ones were neither queued nor sent.
    const auto sent = site.query(QStringLiteral("SELECT QuestionID FROM cc_question ORDER BY 1"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0][0].toInt(), 4);
    EXPECT_EQ(sent[1][0].toInt(), 5);
    EXPECT_EQ(w.lblquenotuploaed()->text(), QStringLiteral("0"));
    EXPECT_EQ(w.lbltotaluploaed()->text(), QStringLiteral("2"));
}

TEST_F(UploadScreenServerTest, UploadImagesOnlyNamesTheFilesThatWereNotSent)
{
    // Three staged files. A folder made at images/b.png leaves the server unable to store b.png
    // there.
    localFile(QStringLiteral("db/uploadimages/a.png"), "a");
    localFile(QStringLiteral("db/uploadimages/b.png"), "b");
    localFile(QStringLiteral("db/uploadimages/clip.mp3"), "sound");
    QDir(home).mkpath(QStringLiteral("images/b.png")); // the server cannot store b.png
    frmUploadData w;
    w.chkuploadonlyimg()->setChecked(true);
    w.lblUpload_Click();
    // Only b.png is named. a.png goes to images and clip.mp3 to media by kind, b.png's local path
    // is recorded for the exception list, and no board is sent because only pictures were asked
    // for.
    ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->last().text.contains(QStringLiteral("successfully")));
    EXPECT_TRUE(dialogs->last().text.contains(QStringLiteral("b.png")));
    EXPECT_FALSE(dialogs->last().text.contains(QStringLiteral("a.png")));
    EXPECT_EQ(readBytes(remote(QStringLiteral("images/a.png"))), QByteArray("a"));
    EXPECT_EQ(readBytes(remote(QStringLiteral("media/clip.mp3"))), QByteArray("sound"));
    EXPECT_EQ(exceptionRows(), QStringList { folder->file(QStringLiteral("db/uploadimages/b.png")) });
    EXPECT_EQ(serverCount(QStringLiteral("cc_board")), 0); // pictures only

    // With every file sent, success.
    QDir(remote(QStringLiteral("images/b.png"))).removeRecursively();
    // With the blocking folder gone, every file goes and the pictures' own success message shows.
    dialogs->clear();
    w.lblUpload_Click();
    EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("Images uploaded successfully.") });
}

TEST_F(UploadScreenServerTest, AFlashCardOfAChapterMissingOnTheSiteShowsItsError)
{
    // A card of chapter 7, which the site does not hold in this case, given a blank MMFileName.
    DBConnection->execute(QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, FlashCardText, MMFileName, "
                                         "RecordGUID, dataSyncState) VALUES (1, 7, ?, ' ', '{F1}', 1)"),
        { EncryptText(QStringLiteral("Card"), 1) });
    frmUploadData w;
    chooseMaths(w, 8);
    w.lstChapters()->setSelected(0, true);
    w.lblUpload_Click();
    ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(upload::SyncErrorText(20).isEmpty());
    // The failure shows as SyncErrorText(20) in the same message style as the lost site, and the
    // site gets no card.
    EXPECT_EQ(dialogs->last().text, upload::SyncErrorText(20));
    EXPECT_EQ(dialogs->last().style, 16);
    EXPECT_EQ(serverCount(QStringLiteral("cc_flashcard")), 0);
}

// The site's server stops once the first question has gone (its connections are cut and it takes
// no new one): the question run says so once, in its own message.
TEST_F(UploadScreenServerTest, ASiteThatStopsDuringAQuestionRunIsShownOnce)
{
    // Every question waits. The default unapproved choice sends 4 and 5 in that order.
    DBConnection->execute(QStringLiteral("UPDATE CC_Question SET UploadStatus = 'upload'"));
    site.execute(
        QStringLiteral("INSERT INTO cc_chapter (ChapterID, SubjectID, ChapterName) VALUES (7, 100, 'Algebra')"));
    QString ini;
    int sitePort = 0;
    // siteDataSources gives the ODBC data source text of the test site and the port it names.
    ASSERT_TRUE(siteDataSources(ini, sitePort)) << "no port in the data source of the test site";
    // The relay passes at most three connections on to the site's port.
    testnet::TcpRelay relay(sitePort, 3); // the run's three connections, and no other
    ASSERT_TRUE(relay.listening());
    QTemporaryDir odbc;
    const QByteArray savedIni = qgetenv("ODBCINI");
    // ODBCINI points to a copy of the data sources where the test DSN is renamed relayedsite and
    // its port is the relay's. The scope guard restores the variable.
    qputenv("ODBCINI",
        siteDataSourcesThrough(
            ini.replace(QStringLiteral("[%1]").arg(dsn), QStringLiteral("[relayedsite]")), relay.port(), odbc.path())
            .toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("ODBCINI", savedIni); });
    MySqlDSN = QStringLiteral("relayedsite");

    frmUploadData w;
    chooseMaths(w);
    w.lstChapters()->setSelected(0, true);
    // The window is served after the first question: the server stops there.
    QTimer::singleShot(0, &w, [&] { relay.cutAll(); });
    w.lblUpload_Click();
    EXPECT_EQ(relay.accepted(), 3); // the run went through the relay
    // A single message names the relayed DSN, and only question 4 reached the site.
    EXPECT_EQ(
        dialogs->texts().join('|').toStdString(), "Can't connect to destination MySQL server using relayedsite DSN");
    EXPECT_EQ(site.query(QStringLiteral("SELECT QuestionID FROM cc_question")), (QList<QVariantList> { { 4 } }));
    EXPECT_FALSE(w.UploadBusy);
}

// Another user deletes a question the run was given, while the picture of the first question goes:
// it is named as not sent, and the counts of the message are the rows the site holds.
TEST_F(UploadScreenServerTest, AQuestionDeletedDuringTheRunIsNamedAsNotSent)
{
    // All five questions are unapproved and waiting, so all five are sent. Question 1's text names
    // p1.png, and that file's upload serves the event loop.
    DBConnection->execute(QStringLiteral("UPDATE CC_Question SET UploadStatus = 'upload', IsApproved = 0"));
    localFile(QStringLiteral("db/images/p1.png"), "picture 1");
    DBConnection->execute(QStringLiteral("UPDATE CC_Question SET QuestionText = ? WHERE QuestionID = 1"),
        { EncryptText(QStringLiteral("Question 1 <img src=\"p1.png\">"), 1) });
    site.execute(
        QStringLiteral("INSERT INTO cc_chapter (ChapterID, SubjectID, ChapterName) VALUES (7, 100, 'Algebra')"));
    frmUploadData w;
    chooseMaths(w);
    w.lstChapters()->setSelected(0, true);
    // The window is served while the picture goes.
    QTimer::singleShot(
        0, &w, [&] { DBConnection->execute(QStringLiteral("DELETE FROM CC_Question WHERE QuestionID = 3")); });
    // Question 3 is deleted during that picture upload. The message then counts 4 of 5 and names
    // question 3, the site holds 1, 2, 4 and 5, and those four are marked done locally.
    w.lblUpload_Click();
    ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->last().text.toStdString(),
        "Data was not uploaded completely: 4 of 5 records were uploaded.\r\n"
        "The question with QuestionID = 3 was deleted from the database during the upload and was not sent.");
    EXPECT_EQ(dialogs->last().style, 48);
    EXPECT_EQ(site.query(QStringLiteral("SELECT QuestionID FROM cc_question ORDER BY 1")),
        (QList<QVariantList> { { 1 }, { 2 }, { 4 }, { 5 } }));
    EXPECT_EQ(
        DBConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE UploadStatus = 'done'")).toInt(),
        4);
}

TEST_F(UploadScreenServerTest, ConnectOfTheSettingsDialogOpensTheScreen)
{
    // The settings dialog is filled as a user would fill it, pointing at the test FTP server and
    // site. Connect shows "Connected to Server" and opens the screen on its board grid.
    auto* start = qobject_cast<frmUploadStart*>(Forms::showChild(QStringLiteral("frmUploadStart")));
    ASSERT_TRUE(start);
    start->txtFtpUrl()->setText(url());
    start->txtFTPUserName()->setText(user);
    start->txtFtpPassword()->setText(password);
    start->txtFtpImagePath()->setText(QStringLiteral("images/"));
    start->txtFtpMediaPath()->setText(QStringLiteral("media/"));
    start->txtMysqlUserID()->setText(dbUser);
    start->txtDSN()->setText(dsn);
    start->lblStartUpload_Click();
    EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("Connected to Server") });
    auto* screen = qobject_cast<frmUploadData*>(Forms::find(QStringLiteral("frmUploadData")));
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(start->UploadScreenOpening);
    EXPECT_EQ(screen->msfgEntity()->Rows(), 5);

    // Hidden by its close picture, it comes back with its lists on the next Connect.
    dialogs->answer(6);
    // Yes to the close picture hides the window and sets Cancelled, but Forms still finds it. The
    // altered cell shows that the next Connect brings back the same window without refilling its
    // lists.
    screen->imgClose_Click();
    EXPECT_TRUE(screen->isHidden());
    EXPECT_TRUE(screen->Cancelled);
    screen->msfgEntity()->setTextMatrix(1, 2, QStringLiteral("kept"));
    start->lblStartUpload_Click();
    EXPECT_EQ(Forms::find(QStringLiteral("frmUploadData")), screen);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->msfgEntity()->TextMatrix(1, 2), QStringLiteral("kept"));
}

// ---------------------------------------------------------------------------------------------------
// An FTP server that goes away half-way: what was held back is said, and the next upload sends it

namespace {

// One held-back run: a name used as the test's suffix, the entity option, m rows and n FTP
// sessions.
struct HeldBackCase
{
    const char* name;
    int entity; // the entity option: 5 questions, 8 flash cards
    int rows; // m: rows of the chapter, each with one file
    int sessions; // n: FTP sessions the server takes before it is gone
};

// The fixture adds m waiting rows, each naming its own file, then reads back which ids reached the
// site and which are marked uploaded locally.
class HeldBackUploadTest : public UploadScreenServerTest, public ::testing::WithParamInterface<HeldBackCase>
{
protected:
    // Rows 1..m of chapter 7, waiting for the upload, each naming a file of its own.
    void addRows(const HeldBackCase& c)
    {
        // The questions of addCourses are removed so that the chapter holds exactly m rows. The
        // site gets chapter 7 so that those rows find their chapter.
        DBConnection->execute(QStringLiteral("DELETE FROM CC_Question"));
        site.execute(
            QStringLiteral("INSERT INTO cc_chapter (ChapterID, SubjectID, ChapterName) VALUES (7, 100, 'Algebra')"));
        for (int id = 1; id <= c.rows; ++id) {
            if (c.entity == 5) {
                // A question names its picture in an img tag of its text. A card names its sound
                // file in MMFileName, staged under db/media.
                localFile(QStringLiteral("db/images/p%1.png").arg(id), "picture " + QByteArray::number(id));
                DBConnection->execute(
                    QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionText, "
                                   "Marks, IsApproved, UploadStatus, RecordGUID, dataSyncState) "
                                   "VALUES (?, 7, 1, ?, 1, 0, 'upload', ?, 1)"),
                    { id, EncryptText(QStringLiteral("Question %1 <img src=\"p%1.png\">").arg(id), 1),
                        QStringLiteral("{HQ%1}").arg(id) });
            } else {
                localFile(QStringLiteral("db/media/f%1.mp3").arg(id), "sound " + QByteArray::number(id));
                DBConnection->execute(
                    QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, FlashCardText, MMFileName, "
                                   "RecordGUID, dataSyncState) VALUES (?, 7, ?, ?, ?, 1)"),
                    { id, EncryptText(QStringLiteral("Card %1").arg(id), 1), QStringLiteral("f%1.mp3").arg(id),
                        QStringLiteral("{HF%1}").arg(id) });
            }
        }
    }
    QList<qint64> siteIds(const HeldBackCase& c)
    {
        QList<qint64> ids;
        // The ids the site holds, ascending, for the case's kind of row.
        for (const QVariantList& r :
            site.query(c.entity == 5 ? QStringLiteral("SELECT QuestionID FROM cc_question ORDER BY 1")
                                     : QStringLiteral("SELECT FlashCardID FROM cc_flashcard ORDER BY 1")))
            ids << r.value(0).toLongLong();
        return ids;
    }
    QList<qint64> markedIds(const HeldBackCase& c)
    {
        QList<qint64> ids;
        // A question counts as marked only with both dataSyncState 0 and 'done'. A card counts as
        // marked by dataSyncState 0 alone.
        db::Statement st(*DBConnection,
            c.entity == 5 ? QStringLiteral("SELECT QuestionID FROM CC_Question WHERE dataSyncState = 0 AND "
                                           "UploadStatus = 'done' ORDER BY 1")
                          : QStringLiteral("SELECT FlashCardID FROM CC_FlashCard WHERE dataSyncState = 0 ORDER BY 1"));
        while (st.step())
            ids << st.value(0).toLongLong();
        return ids;
    }
};

} // namespace

TEST_P(HeldBackUploadTest, TheMessageNamesWhatWasSentAndHeldBackAndTheNextUploadSendsIt)
{
    const HeldBackCase c = GetParam();
    addRows(c);
    // The server goes away after n sessions: one session a file, so rows n+1..m keep their files.
    testnet::TcpRelay relay(port.toInt(), c.sessions);
    // Worked: QuestionsSixOfTen expects "6 of 10 records were uploaded" and "4 were held back".
    // FlashCardsThreeOfFour expects "3 of 4" and "1 was held back". QuestionsNoneOfTwo expects "0
    // of 2" and "2 were held back".
    ASSERT_TRUE(relay.listening());
    FtpServerURL = QStringLiteral("ftp://127.0.0.1:%1").arg(relay.port());

    frmUploadData w;
    chooseMaths(w, c.entity);
    w.lstChapters()->setSelected(0, true);
    w.lblUpload_Click();

    ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join('|').toStdString();
    const QString text = dialogs->last().text;
    EXPECT_FALSE(text.contains(QStringLiteral("successfully"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("%1 of %2 records were uploaded").arg(c.sessions).arg(c.rows)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("%1 %2 held back")
                                  .arg(c.rows - c.sessions)
                                  .arg(c.rows - c.sessions == 1 ? QStringLiteral("was") : QStringLiteral("were"))))
        << text.toStdString();
    // Why: the client's own words about the server it could not reach.
    EXPECT_TRUE(text.contains(QStringLiteral("connect"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("The next upload sends the records held back."))) << text.toStdString();
    EXPECT_EQ(dialogs->last().style, 48);

    QList<qint64> first;
    for (int id = 1; id <= c.sessions; ++id)
        first << id;
    // Exactly the first n rows are on the site, and the local marks name the same ids.
    EXPECT_EQ(siteIds(c), first);
    EXPECT_EQ(markedIds(c), first); // the site and the local marks agree

    // The server is back: the next upload completes the set.
    FtpServerURL = url();
    // Back at the server's own address, the second Upload sends the held-back rows. After it every
    // id is on the site and marked, and every file is on the server under images or media by kind.
    dialogs->clear();
    w.lblUpload_Click();
    EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("Data uploaded successfully.") });
    QList<qint64> all;
    for (int id = 1; id <= c.rows; ++id)
        all << id;
    EXPECT_EQ(siteIds(c), all);
    EXPECT_EQ(markedIds(c), all);
    for (int id = 1; id <= c.rows; ++id) {
        const QString file = c.entity == 5 ? QStringLiteral("images/p%1.png").arg(id) : QStringLiteral("media/f%1.mp3").arg(id);
        EXPECT_TRUE(QFileInfo::exists(remote(file))) << file.toStdString();
    }
}

// Each case's name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(HeldBack, HeldBackUploadTest,
    ::testing::Values(HeldBackCase { "QuestionsSixOfTen", 5, 10, 6 }, HeldBackCase { "QuestionsNoneOfTwo", 5, 2, 0 },
        HeldBackCase { "FlashCardsThreeOfFour", 8, 4, 3 }),
    [](const ::testing::TestParamInfo<HeldBackCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// While a file stalls, and the members nothing in the program calls

TEST_F(UploadScreenTest, WhileAFileStallsTheWindowIsServedAndASecondUploadDoesNotStart)
{
    // A server that never answers, with a one-second stall time, keeps the single staged image
    // waiting.
    testnet::SilentServer silent;
    ASSERT_TRUE(silent.listening());
    const int savedStall = FtpStallTimeoutSeconds;
    FtpStallTimeoutSeconds = 1;
    const auto restore = qScopeGuard([&] { FtpStallTimeoutSeconds = savedStall; });
    FtpServerURL = QStringLiteral("ftp://127.0.0.1:%1").arg(silent.port());
    FtpUserName = QStringLiteral("user");
    FtpPassword = QStringLiteral("secret");
    FtpImagePath = QStringLiteral("images/");
    localFile(QStringLiteral("db/uploadimages/a.png"), "a");

    frmUploadData w;
    w.chkuploadonlyimg()->setChecked(true);
    int ticks = 0;
    QList<bool> busySeen;
    QTimer timer;
    timer.setInterval(100);
    // On the second tick the handler records UploadBusy and presses Upload again. The silent
    // server accepting one connection shows that the second press started nothing, and the one
    // message names a.png.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 2) {
            busySeen << w.UploadBusy;
            w.lblUpload_Click(); // the user presses Upload again meanwhile
        }
    });
    timer.start();
    w.lblUpload_Click();
    timer.stop();

    EXPECT_GE(ticks, 3);
    EXPECT_EQ(busySeen, QList<bool> { true });
    EXPECT_EQ(silent.accepted(), 1); // no second run began
    ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->last().text.contains(QStringLiteral("a.png")));
    EXPECT_FALSE(w.UploadBusy);
}

TEST_F(UploadScreenTest, RolloverPicturesFollowTheNameTheyAreGiven)
{
    frmUploadData w;
    const auto hidden = [&](const char* name) {
        auto* picture = w.findChild<QWidget*>(QLatin1String(name));
        EXPECT_TRUE(picture) << name;
        return picture ? picture->isHidden() : true;
    };
    struct Step
    {
        const char* name;
        bool closeHover;
        bool uploadHover;
        const char* hovered;
    };
    // An empty or blank name shows both _0 pictures but keeps the last hovered name. An unknown
    // name such as imgGo changes neither the pictures nor the name.
    HoveredButtonName = QStringLiteral("before");
    const Step steps[] = {
        { "", false, false, "before" },
        { "imgClose", true, false, "imgClose" },
        { "imgGo", true, false, "imgClose" }, // changes nothing
        { "lblUpload", true, true, "lblUpload" },
        { "", false, false, "lblUpload" },
        { "lblUpload", false, true, "lblUpload" },
        { " ", false, false, "lblUpload" },
    };
    for (const Step& s : steps) {
        // A command's _1 picture shows only while its name is the one given, and its _0 picture
        // shows otherwise.
        w.MakeRolloverEffect(QLatin1String(s.name));
        EXPECT_EQ(hidden("imgClose_1"), !s.closeHover) << '"' << s.name << '"';
        EXPECT_EQ(hidden("imgClose_0"), s.closeHover) << '"' << s.name << '"';
        EXPECT_EQ(hidden("imgUpload_1"), !s.uploadHover) << '"' << s.name << '"';
        EXPECT_EQ(hidden("imgUpload_0"), s.uploadHover) << '"' << s.name << '"';
        EXPECT_EQ(HoveredButtonName, QLatin1String(s.hovered)) << '"' << s.name << '"';
    }
    HoveredButtonName.clear();
}

TEST_F(UploadScreenTest, StartShowTheTimerAndTheSelectionMembers)
{
    frmUploadData w;
    // Option 3 is the chapter grid. StartShow returns the screen to boards and their grid.
    w.optEntity_Click(3);
    ASSERT_EQ(w.msfgEntity()->TextMatrix(0, 0), QStringLiteral("ChapterID"));
    w.StartShow();
    EXPECT_TRUE(w.optEntity(0)->isChecked());
    EXPECT_EQ(w.CurrentEntityIndex, 0);
    EXPECT_EQ(w.msfgEntity()->TextMatrix(0, 0), QStringLiteral("BoardID"));
    EXPECT_EQ(w.TotalSelectedQuestionCount(), 3); // three boards

    // The timer is never started; each tick lengthens it by 10 ms until it stops at 2000 ms.
    ASSERT_TRUE(w.Timer1());
    // Worked: after k ticks the interval is 100 + 10k ms, so it reaches 2000 on tick 190, where
    // the timer stops. The cap of 1000 ends the loop should it keep running.
    EXPECT_FALSE(w.Timer1()->isActive());
    EXPECT_EQ(w.Timer1()->interval(), 100);
    w.Timer1()->start();
    w.Timer1_Timer();
    EXPECT_EQ(w.Timer1()->interval(), 110);
    int ticks = 1;
    while (w.Timer1()->isActive() && ticks < 1000) {
        w.Timer1_Timer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 190);
    EXPECT_EQ(w.Timer1()->interval(), 2000);

    // The setters hold their values, and the caption label shows the form name.
    w.setFormName(QStringLiteral("Chapter-wise selection"));
    EXPECT_EQ(w.lblFormCaption()->text(), QStringLiteral("Chapter-wise selection"));
    w.setSubjectName(QStringLiteral("Maths"));
    w.setSubjectID(QStringLiteral("100"));
    w.setChapterIDList(QStringLiteral("7,8"));
    EXPECT_EQ(w.SubjectName(), QStringLiteral("Maths"));
    EXPECT_EQ(w.subjectID(), QStringLiteral("100"));
    // TestDuration stays 0, and FetchFirstTimeRecords leaves the three boards as the selection.
    EXPECT_EQ(w.TestDuration(), 0);
    w.FetchFirstTimeRecords();
    EXPECT_EQ(w.TotalSelectedQuestionCount(), 3);

    // The marks: column 3 of the chapter grid, values above 0 only, held within 16 bits.
    EXPECT_EQ(w.TotalMarks(), 0); // the board grid has no column 3
    // The chapter grid has a header, Algebra, Empty and the blank row, so rows 1 to 3 include the
    // blank one.
    w.optEntity_Click(3);
    ASSERT_EQ(w.msfgEntity()->Rows(), 4);
    struct Case
    {
        const char* cells[3];
        int total;
    };
    // Worked: 3 + 4, with the empty cell skipped, gives 7. -2 and x are skipped, leaving 3. 30000
    // + 30000 = 60000 is held at 32767.
    const Case cases[] = {
        { { "3", "4", "" }, 7 },
        { { "3", "-2", "x" }, 3 },
        { { "30000", "30000", "0" }, 32767 },
    };
    for (const Case& c : cases) {
        for (int r = 1; r <= 3; ++r)
            w.msfgEntity()->setTextMatrix(r, 3, QLatin1String(c.cells[r - 1]));
        EXPECT_EQ(w.TotalMarks(), c.total) << c.cells[0] << ',' << c.cells[1] << ',' << c.cells[2];
    }
}

TEST_F(UploadScreenTest, APreviewShowsQuestionsAndFlashCardsOnly)
{
    // Question 2 gets a hint, an explanation and two answers, and card 3 gets formatted text, all
    // stored through EncryptText.
    DBConnection->execute(QStringLiteral("UPDATE CC_Question SET Hint = ?, Explanation = ? WHERE QuestionID = 2"),
        { EncryptText(QStringLiteral("A hint"), 1), EncryptText(QStringLiteral("Because"), 1) });
    for (int a = 0; a < 2; ++a)
        DBConnection->execute(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText) "
                                             "VALUES (?, 2, ?, ?)"),
            { 20 + a, a == 0 ? 1 : 0, EncryptText(QStringLiteral("Answer %1").arg(QChar('A' + a)), 1) });
    DBConnection->execute(QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, FlashCardText) "
                                         "VALUES (3, 7, ?)"),
        { EncryptText(QStringLiteral("Card <b>three</b>"), 1) });
    QStringList pages;
    // The driver receives each preview window and collects its page text, and the guard removes
    // the driver afterwards.
    frmQuestionPreview::setTestDriver([&](frmQuestionPreview& p) { pages << p.page(); });
    const auto reset = qScopeGuard([] { frmQuestionPreview::setTestDriver({}); });

    frmUploadData w;
    struct Case
    {
        qint64 id;
        const char* entity;
        QStringList shown; // empty: no preview
    };
    // A Boards entity shows nothing, and neither do ids 0 and -3 of questions or flash cards.
    const Case cases[] = {
        { 2, "Questions", { "Question 2", "A hint", "Because", "Answer A", "Answer B" } },
        { 3, "Flashcards", { "Card <b>three</b>" } },
        { 1, "Boards", {} },
        { 0, "Questions", {} },
        { -3, "Flashcards", {} },
    };
    for (const Case& c : cases) {
        pages.clear();
        w.ShowPreview(c.id, QLatin1String(c.entity));
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(pages.isEmpty()) << c.entity << ' ' << c.id;
            continue;
        }
        ASSERT_EQ(pages.size(), 1) << c.entity << ' ' << c.id;
        for (const QString& part : c.shown)
            EXPECT_TRUE(pages.first().contains(part)) << c.entity << ": " << part.toStdString();
    }
    // After the previews the shared PreviewRecordset is null again, and no message box was shown.
    EXPECT_EQ(PreviewRecordset, nullptr);
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join('|').toStdString();

    // A double click on a board shows nothing.
    pages.clear();
    // A double click on board row 1 goes through the grid's own signal and opens no preview.
    w.msfgEntity()->setRow(1);
    emit w.msfgEntity()->DblClick();
    EXPECT_TRUE(pages.isEmpty());
}

TEST_F(UploadScreenTest, TheSitesDateIsTheEarliestDateWhenTheSiteCannotBeReached)
{
    // Local boards get a date, but the site named by the DSN cannot be reached.
    DBConnection->execute(QStringLiteral("UPDATE CC_Board SET LastUpdateDate = '2026-03-04 10:11:12'"));
    MySqlDSN = QStringLiteral("no_such_site");
    MySqlUserID = QStringLiteral("nobody");
    RemoteConnection.reset();
    frmUploadData w;
    // An unreachable site answers with the earliest date and leaves no open site connection
    // behind.
    EXPECT_EQ(w.GetRemoteMaxUpdateDate(QStringLiteral("cc_board")), QDate(1900, 1, 1));
    EXPECT_FALSE(RemoteConnection && RemoteConnection->isOpen());
    RemoteConnection.reset();
}

TEST_F(UploadScreenServerTest, TheSitesDateOpensTheSiteConnectionAgainAndReadsTheLatestChange)
{
    DBConnection->execute(QStringLiteral("UPDATE CC_Board SET LastUpdateDate = '2026-03-04 10:11:12' "
                                         "WHERE BoardID = 2"));
    frmUploadData w;
    struct Case
    {
        const char* table;
        QDate date;
    };
    const Case cases[] = {
        { "cc_board", QDate(2026, 3, 4) },
        { "cc_topic", QDate(1900, 1, 1) }, // no dates
        { "no_such_table", QDate(1900, 1, 1) },
    };
    for (const Case& c : cases) {
        RemoteConnection.reset(); // gone: opened again first
        // cc_board answers the date part of the time set above. A table with no dates, or no such
        // table, answers the earliest date. Each call opens the site connection again.
        EXPECT_EQ(w.GetRemoteMaxUpdateDate(QLatin1String(c.table)), c.date) << c.table;
        ASSERT_TRUE(RemoteConnection) << c.table;
        EXPECT_TRUE(RemoteConnection->isOpen()) << c.table;
    }
}

// A message names a few of the files not sent and counts the rest: a long list ran off the box.
TEST(UploadMessages, NamedFilesListAFewAndCountTheRest)
{
    // Builds n image paths, p1.bmp to pn.bmp.
    const auto files = [](int n) {
        QStringList list;
        for (int i = 1; i <= n; ++i)
            list << QStringLiteral("/db/images/p%1.bmp").arg(i);
        return list;
    };
    // Worked: up to five names are listed one per line. Six or more give five names and then "...
    // and N more.", so 60 files give six lines ending "... and 55 more.", and no files give empty
    // text.
    const struct
    {
        int files;
        int lines;
        const char* last;
    } cases[] = {
        { 0, 0, "" },
        { 1, 1, "/db/images/p1.bmp" },
        { 5, 5, "/db/images/p5.bmp" },
        { 6, 6, "... and 1 more." },
        { 60, 6, "... and 55 more." },
    };
    for (const auto& c : cases) {
        const QStringList lines
            = frmUploadData::NamedFiles(files(c.files)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), c.lines) << c.files;
        EXPECT_EQ(lines.isEmpty() ? QString() : lines.last(), QLatin1String(c.last)) << c.files;
    }
}
