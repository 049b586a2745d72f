// The builder window's list face and frame: paging through the bars, searching, the keys, the
// delete with its rights and busy texts, closing, and the course lists' cascade.

#include "BuilderTestSupport.h"

#include "controls/ctlDMLOperation.h"
#include "controls/ctrlNavigation.h"
#include "core/ChildForm.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "testbuilder/frmQuizloom.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace modMainModule;

namespace {

// Fixture for the builder window's list face. Its helpers read grid and list contents back as
// plain strings, and its teardown unloads the course data windows so that one test's windows do
// not reach the next.
class BuilderWindow : public BuilderTest
{
protected:
    // Unloads the chapter, topic, subject, class and submitter windows by name before the base
    // teardown. This includes the "frmChapter" widget that the delete-right test registers with
    // Forms::add.
    void TearDown() override
    {
        for (const char* name : { "frmChapter", "frmTopic", "frmSubject", "frmClass", "frmSubmitter" })
            Forms::unload(QLatin1String(name));
        BuilderTest::TearDown();
    }

    // Reads column 7, the "Test Name" column, from every data row. Row 0 is the header and is
    // skipped. Blank cells are also skipped, because an empty result still shows one blank data
    // row (Rows() is 2 on "Zero records"), and skipping it makes names() empty then.
    static QStringList names(frmQuizloom* w)
    {
        QStringList out;
        for (int r = 1; r < w->grid()->Rows(); ++r)
            if (!w->grid()->TextMatrix(r, 7).isEmpty())
                out << w->grid()->TextMatrix(r, 7);
        return out;
    }

    // Returns the column-0 text of each entry, in list order, so the tests can compare a whole
    // cascade level at once.
    static QStringList items(TwoColumnList* list)
    {
        QStringList out;
        for (int i = 0; i < list->ListCount(); ++i)
            out << list->List(i, 0);
        return out;
    }

    // Sets the box and calls the Go handler directly. The filter stays in force for later page
    // moves, as the search test checks.
    static void search(frmQuizloom* w, const QString& text)
    {
        w->txtSearch()->setText(text);
        w->imgGo_Click();
    }

    // Selects grid rows from..to with the current row at `current`.
    static void selectRows(frmQuizloom* w, int from, int to, int current)
    {
        // Sets the current row first, then stretches the selection to the other end. For example,
        // selectRows(w, 3, 5, 5) gives Row 5 and RowSel 3, and selectRows(w, 3, 5, 3) gives Row 3
        // and RowSel 5. Both cover rows 3 to 5 from opposite ends.
        w->grid()->setRow(current);
        w->grid()->setRowSel(current == from ? to : from);
    }

    // Counts the dialogs whose text is the common no-data message. Tests compare this count before
    // and after an action to prove the message appears once per empty search.
    int noDataBoxes() const
    {
        int n = 0;
        for (const QString& t : dialogs->texts())
            n += t == GetMessageText(QStringLiteral("Common"), QStringLiteral("no_data_found")) ? 1 : 0;
        return n;
    }
};

// 25 tests at ten to a page: page 1 shows "Test 25" first, and the last page holds the remaining
// five. Column 9 exists but has width 0, so it is hidden.
TEST_F(BuilderWindow, OpensOnTheListFaceAndPagesThroughTheBars)
{
    frmQuizloom* w = open();
    EXPECT_EQ(w->objectName(), QStringLiteral("frmQuizloom"));
    EXPECT_EQ(w->MenuName(), QStringLiteral("Quizloom"));
    EXPECT_EQ(w->MenuItemName(), QStringLiteral("Test"));
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);
    EXPECT_EQ(w->grid()->objectName(), QStringLiteral("msgridQuizloom"));
    EXPECT_EQ(w->grid()->TextMatrix(0, 7), QStringLiteral("Test Name"));
    EXPECT_EQ(w->grid()->ColWidth(9), 0);
    EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 10 of 25"));
    EXPECT_EQ(names(w).first(), QStringLiteral("Test 25"));
    EXPECT_EQ(w->CboTestType()->ListCount(), 10);

    // Index 3 on the navigation bar is the last page. processEvents lets any posted work finish
    // before the label is read.
    w->navigationBar()->imgAction_Over_Click(3); // last
    QApplication::processEvents();
    EXPECT_EQ(RecordsLabelText, QStringLiteral("21 to 25 of 25"));
    // These names hold double quotes, %, _, an apostrophe and brackets. The search test below
    // looks each of them up literally.
    EXPECT_EQ(names(w), (QStringList { "Test 05", "Half 50% _off", "\"x\"", "O'Hara", "Set [B]" }));

    w->ctrlNavigation1_NavigationClick(11); // first
    // Reset to 0 so that the check below counts only the "previous" click on page 1. That click
    // raises the counter and leaves the page unchanged.
    PageLimitReached = 0;
    w->ctrlNavigation1_NavigationClick(12); // previous on page 1
    EXPECT_EQ(PageLimitReached, 1);
    EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 10 of 25"));
    w->ctrlNavigation1_NavigationClick(13);
    EXPECT_EQ(RecordsLabelText, QStringLiteral("11 to 20 of 25"));
    // The page limit is reported through PageLimitReached, not through a message box, so no dialog
    // appears during paging.
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(BuilderWindow, SearchesFindTheirTestsFromAnyPage)
{
    frmQuizloom* w = open();
    // Each special name is searched from page 3 and is found alone as "1 to 1 of 1". So a search
    // starts again at page 1 and matches quotes and brackets as typed.
    for (const QString& text : { QStringLiteral("Set [B]"), QStringLiteral("O'Hara"), QStringLiteral("\"x\"") }) {
        w->ctrlNavigation1_NavigationClick(14); // page 3
        search(w, text);
        EXPECT_EQ(names(w), QStringList { text });
        EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 1 of 1"));
    }
    // Page moves keep the search box's filter.
    search(w, QStringLiteral("Test"));
    // Code 14 moves to the last page. "Test" matches 21 of the 25 tests; the four others are Half,
    // "x", O'Hara and Set [B]. So page 3 is "21 to 21 of 21".
    w->ctrlNavigation1_NavigationClick(14);
    EXPECT_EQ(RecordsLabelText, QStringLiteral("21 to 21 of 21"));
    EXPECT_EQ(noDataBoxes(), 0);

    // Nothing found: the message once, and not again on the next list action.
    search(w, QStringLiteral("no such test"));
    // One box, and Rows() is 2: the header plus one blank row.
    EXPECT_EQ(noDataBoxes(), 1);
    EXPECT_EQ(RecordsLabelText, QStringLiteral("Zero records"));
    EXPECT_EQ(w->grid()->Rows(), 2);
    // Neither a list refresh nor a page move repeats the no-data message; the count stays at 1.
    w->ExecuteAction(action::INT_LIST, -1);
    w->ctrlNavigation1_NavigationClick(13);
    EXPECT_EQ(noDataBoxes(), 1);

    // A box of control characters alone asks for nothing: it finds nothing and says so, where an
    // empty box lists every test.
    int said = noDataBoxes();
    // Each of these three boxes adds exactly one no-data message (++said) and leaves no names,
    // even the one that ends in a space.
    for (const QString& text :
        { QString(QChar(0)), QString(QChar(0)) + QChar(0) + QStringLiteral(" "), QStringLiteral("\x01\x1f") }) {
        search(w, text);
        EXPECT_EQ(noDataBoxes(), ++said);
        EXPECT_EQ(RecordsLabelText, QStringLiteral("Zero records"));
        EXPECT_EQ(w->grid()->Rows(), 2);
        EXPECT_TRUE(names(w).isEmpty());
    }
    // An empty box lists all 25 tests again and replaces "Zero records" with "1 to 10 of 25".
    search(w, QString());
    EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 10 of 25"));

    // Enter in the search box is Go.
    w->txtSearch()->setText(QStringLiteral("Half"));
    // Emits the signal rather than calling imgGo_Click, so the box's own connection to Go is what
    // is checked. processEvents covers a queued connection.
    Q_EMIT w->txtSearch()->returnPressed();
    QApplication::processEvents();
    EXPECT_EQ(names(w), QStringList { QStringLiteral("Half 50% _off") });
}

TEST_F(BuilderWindow, AnEmptyList)
{
    // With no subject rows left for any test, the list face shows "Zero records". Edit then gives
    // no_test_available instead of opening the entry face.
    exec(QStringLiteral("DELETE FROM T_CustomTestSubject"));
    frmQuizloom* w = open();
    EXPECT_EQ(RecordsLabelText, QStringLiteral("Zero records"));
    w->ExecuteAction(action::INT_EDIT, -1);
    EXPECT_TRUE(dialogs->saw(GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("no_test_available"))));
}

TEST_F(BuilderWindow, ANormalUserSeesTheTestsOfTheirSubjects)
{
    // A non-administrator limited to subject "3" sees only that subject's eight tests, all with
    // "Biology" in column 6. A Chemistry name then finds nothing.
    CurrentUserIsAdmin = 0;
    AllowedSubjectIds = QStringLiteral("3"); // Biology only
    frmQuizloom* w = open();
    EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 8 of 8"));
    for (int r = 1; r < w->grid()->Rows(); ++r)
        EXPECT_EQ(w->grid()->TextMatrix(r, 6), QStringLiteral("Biology")) << r;
    search(w, QStringLiteral("O'Hara")); // Chemistry
    EXPECT_EQ(noDataBoxes(), 1);
}

TEST_F(BuilderWindow, KeysAndTheBar)
{
    frmQuizloom* w = open();
    // Key code 112 (F2) opens the add face and hides the list frame. 114 (F4) returns to the list,
    // and 113 (F3) asks to edit.
    w->Form_KeyDown(112); // F2
    EXPECT_EQ(w->ScreenMode(), action::MODE_ADD);
    EXPECT_FALSE(w->frListView()->isVisibleTo(w));
    EXPECT_EQ(w->lblFormCaption()->text(), QStringLiteral("Quizloom Entry"));
    w->Form_KeyDown(114); // F4
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);
    EXPECT_TRUE(w->frListView()->isVisibleTo(w));

    // F3 without a selected row, then with one.
    w->grid()->setRowSel(0);
    w->grid()->setRow(0);
    w->Form_KeyDown(113);
    EXPECT_TRUE(dialogs->saw(GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("edit_norow_selected"))));
    w->grid()->setRow(2);
    w->grid()->setRowSel(2);
    // Index 1 on the DML bar is Edit. Row 2 on page 1 holds test 24, because row r there holds
    // test 26 minus r.
    w->dmlBar()->imgDmlAction_over_Click(1); // Edit
    QApplication::processEvents();
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
    EXPECT_EQ(w->txtTestName()->text(), QStringLiteral("Test 24"));
    EXPECT_EQ(w->idBox()->text(), QStringLiteral("24"));

    // A changed name: Esc asks to save; No closes without renaming.
    w->txtTestName()->setText(QStringLiteral("Changed"));
    EXPECT_TRUE(w->IsDirty());
    QPointer<frmQuizloom> alive(w);
    dialogs->clear();
    // 7 answers No and 6 answers Yes, as the close test below shows. The QPointer becomes null
    // once the window is destroyed, which proves that No to the save question still closes the
    // window.
    dialogs->answer(7);
    w->Form_KeyPress(27);
    QApplication::processEvents();
    EXPECT_TRUE(dialogs->saw(GetMessageText(QStringLiteral("Common"), QStringLiteral("save_confirm"))));
    EXPECT_TRUE(alive.isNull());
    // The database keeps "Test 24", so the changed name was discarded.
    EXPECT_EQ(value(QStringLiteral("SELECT CustomTestName FROM T_CustomTest WHERE CustomTestID = 24")).toString(),
        QStringLiteral("Test 24"));
    EXPECT_FALSE(ChildFormOpen);
}

TEST_F(BuilderWindow, DoubleClickOpensTheRowUnlessTheListIsEmpty)
{
    frmQuizloom* w = open();
    // Row 3 holds test 23. On the entry face of a stored test the previous-test box is hidden.
    w->grid()->setRow(3);
    w->grid()->setRowSel(3);
    w->grid_DblClick();
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
    EXPECT_EQ(w->idBox()->text(), QStringLiteral("23"));
    EXPECT_FALSE(w->chkTest()->isVisibleTo(w));
    EXPECT_EQ(w->lblTestDetails()->text(), QStringLiteral("Test Type: 1) Unit Test"));

    w->ExecuteAction(action::INT_LIST, -1);
    search(w, QStringLiteral("no such test"));
    dialogs->clear();
    // After an empty search the only data row is blank. Double-clicking it stays on the list and
    // shows no message.
    w->grid_DblClick();
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(BuilderWindow, RecordArrowsStepThroughTheListAcrossPages)
{
    frmQuizloom* w = open();
    // Row 10 is the last row of page 1, which is test 16. Next moves to row 1 of page 2 (test 15),
    // and previous returns to row 10 of page 1 (test 16), staying in edit mode.
    w->grid()->setRow(10);
    w->grid()->setRowSel(10);
    w->ExecuteAction(action::INT_EDIT, -1);
    ASSERT_EQ(w->idBox()->text(), QStringLiteral("16"));
    w->imgRecordNavigation_Click(1); // next: row 1 of the next page
    EXPECT_EQ(w->idBox()->text(), QStringLiteral("15"));
    EXPECT_EQ(RecordsLabelText, QStringLiteral("11 to 20 of 25"));
    w->imgRecordNavigation_Click(0); // previous: the last row of the page before
    EXPECT_EQ(w->idBox()->text(), QStringLiteral("16"));
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);

    // Row 1 of page 1 is test 25, so previous has nothing before it and reports the first record.
    w->grid()->setRow(1);
    w->imgRecordNavigation_Click(0);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("You are at the first record."));
}

TEST_F(BuilderWindow, EscOnTheListAsksToClose)
{
    frmQuizloom* w = open();
    QPointer<frmQuizloom> alive(w);
    // No keeps the window open and Yes closes it; both times the close question is asked first.
    dialogs->answer(7);
    w->Form_KeyPress(27);
    QApplication::processEvents();
    EXPECT_FALSE(alive.isNull());
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Are you sure you want to close the Quizloom form?"));
    dialogs->answer(6);
    w->Form_KeyPress(27);
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull());
}

TEST_F(BuilderWindow, RenamesTheTestShown)
{
    frmQuizloom* w = open();
    // Row 1 is test 25. A name that another test already uses is refused with kSaveRefused.
    w->grid()->setRow(1);
    w->grid()->setRowSel(1);
    w->ExecuteAction(action::INT_EDIT, -1);
    w->txtTestName()->setText(QStringLiteral("O'Hara")); // another test's name
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), CatalogueForm::kSaveRefused);
    // Spaces around the name are trimmed before storing, while quotes and brackets are stored as
    // typed. A successful save returns 0 and goes back to the list.
    w->txtTestName()->setText(QStringLiteral("  Final \"A\" [1]  "));
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT CustomTestName FROM T_CustomTest WHERE CustomTestID = 25")).toString(),
        QStringLiteral("Final \"A\" [1]"));
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);
}

TEST_F(BuilderWindow, DeleteWithoutTheRightRefusesAndUnloadsTheDataWindows)
{
    // Without admin status or the delete right, one refusal message is shown and all 25 tests
    // remain. The registered "frmChapter" widget is also destroyed, which otherAlive turning null
    // proves.
    CurrentUserIsAdmin = 0;
    UserCanDelete = 0;
    frmQuizloom* w = open();
    auto* other = new QWidget;
    other->setObjectName(QStringLiteral("frmChapter"));
    Forms::add(other);
    QPointer<QWidget> otherAlive(other);
    w->grid()->setRow(1);
    w->grid()->setRowSel(1);
    w->ctlDMLOperation1_Click(action::INT_DELETE);
    EXPECT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("Quizloom will not allow to delete test.Please contact to administrator."));
    EXPECT_EQ(count(QStringLiteral("T_CustomTest")), 25);
    EXPECT_TRUE(otherAlive.isNull());
}

TEST_F(BuilderWindow, DeletesTheSelectedRowsInOrderAndStopsAtAFailure)
{
    frmQuizloom* w = open();
    // Rows 3, 4, 5 hold tests 23, 22, 21; test 22 cannot be deleted.
    exec(QStringLiteral("CREATE TRIGGER keep22 BEFORE DELETE ON T_CustomTest WHEN OLD.CustomTestID = 22 "
                        "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    // Rows 3 to 5 are selected with the current row at the bottom, yet deletion runs top down.
    // Test 23 goes, 22 aborts with the trigger's text "kept", and 21 after it is kept. The success
    // message never shows, and frmProcessing is not left loaded.
    selectRows(w, 3, 5, 5);
    dialogs->answer(6);
    w->ExecuteAction(action::INT_DELETE, -1);
    EXPECT_EQ(rowsOf(23), 0);
    EXPECT_EQ(rowsOf(22), 5);
    EXPECT_EQ(rowsOf(21), 5);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("kept")));
    EXPECT_FALSE(dialogs->saw(GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("delete"))));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmProcessing")));

    exec(QStringLiteral("DROP TRIGGER keep22"));
    w->ExecuteAction(action::INT_LIST, -1);
    // With test 23 gone, rows 3 to 5 now hold 22, 21 and 20. This time the current row is at the
    // top. All three go, leaving 25 - 1 - 3 = 21 tests, with test 25 still first.
    selectRows(w, 3, 5, 3); // tests 22, 21, 20
    dialogs->clear();
    dialogs->answer(6);
    w->ExecuteAction(action::INT_DELETE, -1);
    for (int id : { 22, 21, 20 })
        EXPECT_EQ(rowsOf(id), 0) << id;
    EXPECT_TRUE(dialogs->saw(GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("delete"))));
    EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 10 of 21"));
    EXPECT_EQ(names(w).first(), QStringLiteral("Test 25"));
}

TEST_F(BuilderWindow, TheEntryFaceDeletesTheTestItShows)
{
    frmQuizloom* w = open();
    w->grid()->setRow(2);
    w->grid()->setRowSel(2);
    w->ExecuteAction(action::INT_EDIT, -1);
    ASSERT_EQ(w->idBox()->text(), QStringLiteral("24"));
    // The grid's selection reaches over other rows; only the test shown goes.
    w->grid()->setRow(1);
    w->grid()->setRowSel(6);
    dialogs->answer(6);
    w->ExecuteAction(action::INT_DELETE, -1);
    EXPECT_EQ(rowsOf(24), 0);
    EXPECT_EQ(count(QStringLiteral("T_CustomTest")), 24);
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);

    // No to the question deletes nothing.
    w->grid()->setRow(1);
    w->grid()->setRowSel(1);
    // No to the delete question leaves the count at 24.
    dialogs->answer(7);
    w->ExecuteAction(action::INT_DELETE, -1);
    EXPECT_EQ(count(QStringLiteral("T_CustomTest")), 24);
}

TEST_F(BuilderWindow, CourseListsCascade)
{
    frmQuizloom* w = open();
    // Ticking North lists classes One and Two; adding South adds Three. SelectedBoardIDs joins the
    // ticked board ids with commas.
    EXPECT_EQ(items(w->lstBoard()), (QStringList { "North", "South" }));
    tick(w->lstBoard(), 0);
    EXPECT_EQ(items(w->lstClass()), (QStringList { "1) One", "2) Two" }));
    tick(w->lstBoard(), 1);
    EXPECT_EQ(items(w->lstClass()), (QStringList { "1) One", "2) Two", "3) Three" }));
    EXPECT_EQ(w->SelectedBoardIDs, QStringLiteral("1,2"));
    tick(w->lstClass(), 0);
    // Ticking One and Three lists Physics and Biology. Ticking Physics sets the subject id "1" and
    // its name, and lists its chapters Motion and Heat.
    tick(w->lstClass(), 2);
    EXPECT_EQ(items(w->lstSubject()), (QStringList { "1) Physics", "2) Biology" }));
    tick(w->lstSubject(), 0);
    EXPECT_EQ(SelectedSubjectIDList, QStringLiteral("1"));
    EXPECT_EQ(w->SelectedSubjectNames, QStringLiteral("1) Physics"));
    EXPECT_EQ(items(w->lstChapters()), (QStringList { "1) Motion", "2) Heat" }));

    // The list face lists the tests of the ticked courses.
    w->imgGo_Click();
    EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 10 of 10"));
    EXPECT_TRUE(w->lstBoard()->Selected(0));

    // Unticking every board empties the lists below.
    tick(w->lstBoard(), 0, false);
    tick(w->lstBoard(), 1, false);
    EXPECT_EQ(w->SelectedBoardIDs, QString());
    EXPECT_EQ(w->lstClass()->ListCount(), 0);
    EXPECT_EQ(w->lstSubject()->ListCount(), 0);
    EXPECT_EQ(w->lstChapters()->ListCount(), 0);
}

TEST_F(BuilderWindow, ChapterBoxesAndTheAvailability)
{
    // Availability counts the levels ticked (all three on a new test).
    exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, Marks, IsApproved, QuestionLevelID) "
                        "VALUES (1, 1, 1, 2, 1, 1), (2, 1, 2, 3, 1, 2), (3, 2, 3, 5, 1, 3), (4, 1, 1, 7, 0, 1)"));
    CurrentUserIsAdmin = 0;
    // The allowed subjects 1 and 2 give Physics and Chemistry for classes One and Two. The add
    // face is then opened so that ticking a subject fills the chapters.
    AllowedSubjectIds = QStringLiteral("1,2");
    frmQuizloom* w = open();
    tick(w->lstBoard(), 0);
    tick(w->lstClass(), 0);
    tick(w->lstClass(), 1);
    EXPECT_EQ(items(w->lstSubject()), (QStringList { "1) Physics", "2) Chemistry" }));
    w->ExecuteAction(action::INT_ADD, -1);
    tick(w->lstSubject(), 0);
    ASSERT_EQ(w->lstChapters()->ListCount(), 2);
    w->CboTestType()->setListIndex(0);

    // "Select All" over an empty list unticks itself; "Show Topic" needs a chapter.
    w->chkShowTopic()->setChecked(true);
    w->chkShowTopic_Click();
    EXPECT_FALSE(w->chkShowTopic()->isChecked());

    tick(w->lstChapters(), 0);
    // Chapter 1 holds questions 1, 2 and 4, but 4 is unapproved, so 2 are available. Adding
    // chapter 2 brings in question 3, making 3.
    EXPECT_EQ(w->lblAvailableMarks()->text(), QStringLiteral("Total no. of Questions Available :- 2"));
    EXPECT_FALSE(w->chkSelectAllChapters()->isChecked());
    tick(w->lstChapters(), 1);
    EXPECT_TRUE(w->chkSelectAllChapters()->isChecked()); // every chapter chosen one by one
    EXPECT_EQ(w->lblAvailableMarks()->text(), QStringLiteral("Total no. of Questions Available :- 3"));
    tick(w->lstChapters(), 1, false);
    EXPECT_FALSE(w->chkSelectAllChapters()->isChecked());

    w->chkShowTopic()->setChecked(true);
    w->chkShowTopic_Click();
    // Only Motion is ticked now, so its topics are listed. Topic 2 (Force) holds only question 2,
    // giving 1.
    EXPECT_EQ(items(w->lstTopic()), (QStringList { "1) Speed", "2) Force" }));
    tick(w->lstTopic(), 1);
    EXPECT_EQ(w->lblAvailableMarks()->text(), QStringLiteral("Total no. of Questions Available :- 1"));

    w->chkSelectAllChapters()->setChecked(true);
    // Select All ticks chapter index 1 again.
    w->chkSelectAllChapters_Click();
    EXPECT_TRUE(w->lstChapters()->Selected(1));

    w->chkClearAllChapters()->setChecked(true);
    // Clear All unticks the chapters, turns Show Topic off and sets the availability to 0.
    w->chkClearAllChapters_Click();
    EXPECT_FALSE(w->lstChapters()->Selected(0));
    EXPECT_FALSE(w->chkShowTopic()->isChecked());
    EXPECT_EQ(w->lblAvailableMarks()->text(), QStringLiteral("Total no. of Questions Available :- 0"));

    // With "Create Test from Previous Test" ticked a chapter changes nothing else.
    w->chkTest()->setChecked(true);
    // The label is cleared first, so an empty text after the tick shows that availability was not
    // recomputed.
    w->lblAvailableMarks()->clear();
    tick(w->lstChapters(), 0);
    EXPECT_TRUE(w->lblAvailableMarks()->text().isEmpty());

    // Clearing an empty topic list leaves "Clear All" unticked.
    w->chkShowTopic()->setChecked(false);
    // Turning Show Topic off leaves the topic list empty. Clear All over it then unticks itself.
    w->chkShowTopic_Click();
    w->chkClearAllChapters()->setChecked(true);
    w->chkClearAllChapters_Click();
    EXPECT_FALSE(w->chkClearAllChapters()->isChecked());
}

TEST_F(BuilderWindow, TestTypesAndLookups)
{
    frmQuizloom* w = open();
    // With no type chosen the id is 0; list index 4 gives type id 9. An argument with no matching
    // type, such as 12, gives an empty name.
    EXPECT_EQ(w->GetTestTypeID(), 0);
    w->CboTestType()->setListIndex(4);
    EXPECT_EQ(w->GetTestTypeID(), 9);
    EXPECT_EQ(w->GetTestTypeName(0), QStringLiteral("5) Mark Wise"));
    EXPECT_EQ(w->GetTestTypeName(10), QStringLiteral("8) Topic Wise Questions"));
    EXPECT_EQ(w->GetTestTypeName(12), QString());
    exec(QStringLiteral("INSERT INTO T_Template (TemplateID, TemplateName, SubjectId) VALUES (1, 'Alpha', 1), "
                        "(2, 'Beta', 2)"));
    AllowedSubjectIds = QStringLiteral("2");
    // The template box gets "Select" and then only the templates of the allowed subjects. With
    // subject "2" allowed, that is Beta alone.
    w->PriveiwTemplate();
    ASSERT_EQ(w->cmbTemplateName()->count(), 2);
    EXPECT_EQ(w->cmbTemplateName()->itemText(0), QStringLiteral("Select"));
    EXPECT_EQ(w->cmbTemplateName()->itemText(1), QStringLiteral("Beta"));
}

} // namespace
