// The builder's commands on stored tests: the rename through Save with its checks and right, a new
// test from a previous test, the template choice and the comment-font lookup.

#include "BuilderTestSupport.h"

#include "core/ChildForm.h"
#include "core/Texts.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "testbuilder/TemplateTarget.h"
#include "testbuilder/frmQuizloom.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace modMainModule;

namespace {

// Exercises the builder form's work on stored tests: renaming through the Save button and through
// the frame's save code, the list of previous tests that takes the chapter list's place, a
// template chosen from the combo and handed to an installed applier, and the comment-font lookup.
// Each test sets the user globals (CurrentUserIsAdmin, AllowedSubjectIds, UserCanEdit) before the
// action they govern. It then drives the form's widgets and reads the results back from the table
// through SQL and from the recorded dialogs. The fixture opens the edit face on test 25 with the
// dialogs cleared, so every count of messages covers the action alone.
const QString kEditRefused = QStringLiteral("Quizloom will not allow to edit test.Please contact to administrator.");

class BuilderEdit : public BuilderTest
{
protected:
    // The template test installs an applier lambda that captures a local list by reference;
    // resetting it here keeps later tests from calling into a finished test's frame.
    void TearDown() override
    {
        testbuilder::setTemplateApplier({});
        BuilderTest::TearDown();
    }

    // Test 25 ("Test 25", the first row) on the entry face.
    frmQuizloom* openFirstTest()
    {
        frmQuizloom* w = open();
        // Row 0 of the grid holds the headings, so row 1 is the first stored test; Row and RowSel
        // are both moved to it before Edit runs.
        w->grid()->setRow(1);
        w->grid()->setRowSel(1);
        w->ExecuteAction(action::INT_EDIT, -1);
        // Messages raised while opening are dropped so that the rename cases can demand exactly
        // one box.
        dialogs->clear();
        return w;
    }

    // Found by object name, so the rename cases depend on the widget keeping the name lblSave.
    static QPushButton* saveButton(frmQuizloom* w) { return w->findChild<QPushButton*>(QStringLiteral("lblSave")); }

    // Collects column 0 of each entry; any class offering ListCount and List(i, 0) fits, here both
    // the chapter list and the template combo.
    template <class List> static QStringList items(List* list)
    {
        QStringList out;
        for (int i = 0; i < list->ListCount(); ++i)
            out << list->List(i, 0);
        return out;
    }

    // Reads the name from the table rather than from the form, so a save that only changed the
    // text box is not mistaken for a stored rename.
    QString storedName(int id)
    {
        return value(QStringLiteral("SELECT CustomTestName FROM T_CustomTest WHERE CustomTestID = ?"), { id })
            .toString();
    }
};

// Every way a rename can end: each leaves the stored name, the Save button and the message as listed.
TEST_F(BuilderEdit, RenameThroughSaveChecksRightNameAndRow)
{
    // One ending of a rename; canEdit sets UserCanEdit, and deleteFirst removes test 25 after it
    // was opened but before Save is clicked.
    struct Case
    {
        const char* what;
        bool canEdit;
        QString typed;
        bool deleteFirst;
        QString message; // the one box shown
        QString stored; // test 25's name afterwards
        // Also the expected dirty flag; when false (a rename that went through), the form's
        // CurrentTestName must equal the stored name.
        bool saveEnabled;
    };
    // "o'hara" clashes with the stored name O'Hara despite the case, while "TEST 25" is accepted
    // because it is the test's own name; the last case shows the outer spaces trimmed and the
    // inner quotes kept.
    const Case cases[] = {
        { "without the edit right", false, QStringLiteral("New name"), false, kEditRefused, QStringLiteral("Test 25"),
            true },
        { "blank", true, QStringLiteral("   "), false,
            GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("blank_TestName")), QStringLiteral("Test 25"),
            true },
        { "another test's name, other case", true, QStringLiteral("o'hara"), false,
            GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("duplicate_testname")),
            QStringLiteral("Test 25"), true },
        { "deleted meanwhile", true, QStringLiteral("New name"), true, QStringLiteral("Save operation failed."),
            QString(), true },
        { "its own name in capitals", true, QStringLiteral("TEST 25"), false,
            GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("save")), QStringLiteral("TEST 25"), false },
        { "a new name", true, QStringLiteral("  Final \"A\"  "), false,
            GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("save")), QStringLiteral("Final \"A\""),
            false },
    };
    // Each pass unloads the form and puts test 25 back as 'Test 25' at its end, so every case
    // starts from the same row and a fresh form.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With no admin flag and the test's subject allowed, UserCanEdit alone decides the right.
        CurrentUserIsAdmin = 0;
        AllowedSubjectIds = QStringLiteral("1"); // the test's subject
        UserCanEdit = c.canEdit ? 1 : 0;
        frmQuizloom* w = openFirstTest();
        w->txtTestName()->setText(c.typed);
        // The form starts dirty with Save enabled, so a refused or failed save is seen to leave
        // both untouched while a stored rename clears both.
        w->setIsDirty(true);
        saveButton(w)->setEnabled(true);
        if (c.deleteFirst)
            exec(QStringLiteral("DELETE FROM T_CustomTest WHERE CustomTestID = 25"));
        saveButton(w)->click();
        // A fatal check, since the message comparison below reads last() and needs exactly one
        // recorded box.
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_EQ(dialogs->last().text, c.message);
        EXPECT_EQ(storedName(25), c.stored);
        EXPECT_EQ(saveButton(w)->isEnabled(), c.saveEnabled);
        EXPECT_EQ(w->IsDirty(), c.saveEnabled);
        if (!c.saveEnabled) {
            EXPECT_EQ(w->CurrentTestName, c.stored);
        }
        // The button keeps the edit face in every case; the INT_SAVE path in the next test returns
        // to the list once it stores.
        EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
        Forms::unload(QStringLiteral("frmQuizloom"));
        // Delete then insert restores the row whether the case renamed it, deleted it or left it
        // alone.
        exec(QStringLiteral("DELETE FROM T_CustomTest WHERE CustomTestID = 25"));
        exec(QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID) "
                            "VALUES (25, 'Test 25', 2, 1)"));
    }
}

// The save codes of the frame (closing with Yes, the keys) rename as Save does, right included.
TEST_F(BuilderEdit, SaveCodesRenameAndAskTheRight)
{
    CurrentUserIsAdmin = 0;
    AllowedSubjectIds = QStringLiteral("1"); // the test's subject
    UserCanEdit = 0;
    frmQuizloom* w = openFirstTest();
    w->txtTestName()->setText(QStringLiteral("Renamed"));
    // Without the right the frame's save code returns kSaveRefused, shows the same refusal as the
    // button and stays on the edit face with the stored name unchanged.
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), CatalogueForm::kSaveRefused);
    EXPECT_EQ(dialogs->last().text, kEditRefused);
    EXPECT_EQ(storedName(25), QStringLiteral("Test 25"));
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);

    // The right is granted on the same open form, so this second save uses the name typed before
    // the refusal; it returns 0, stores "Renamed" and switches to the list.
    UserCanEdit = 1;
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0);
    EXPECT_EQ(storedName(25), QStringLiteral("Renamed"));
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);
}

// Ticking chkTest fills the chapter list with stored tests instead of chapters and reshapes the
// face; ticking it again empties the list and restores the chapter face.
TEST_F(BuilderEdit, PreviousTestListReplacesTheChaptersAndGoesBack)
{
    frmQuizloom* w = addingFace();
    // Board, class and subject are picked in that order; the subject pick fills the chapter list
    // with Motion and Heat, as the assertion below requires.
    w->lstBoard()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    w->lstBoard()->setSelected(0, true);
    w->lstClass()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    w->lstClass()->setSelected(0, true);
    w->lstSubject()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    w->lstSubject()->setSelected(0, true);
    ASSERT_EQ(items(w->lstChapters()), QStringList({ QStringLiteral("1) Motion"), QStringLiteral("2) Heat") }));
    // Adds a question row to test 1 after the chapters are shown, so the previous-test list read
    // next counts it.
    exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (1, 99)"));

    // Kept to check that the second tick gives the list its chapter height back.
    const int chapterListHeight = w->lstChapters()->height();
    w->chkTest()->click();
    const QStringList list = items(w->lstChapters());
    // Entries read as a name followed by a question count in brackets; there are 25, the last
    // carrying test id 25 as its item data.
    ASSERT_EQ(list.size(), 25);
    EXPECT_EQ(list.first(), QStringLiteral("Set [B]( 3 )"));
    EXPECT_EQ(list.at(1), QStringLiteral("O'Hara( 2 )"));
    EXPECT_EQ(w->lstChapters()->ItemData(24), 25);
    // Taller, down to the totals, which it leaves free.
    EXPECT_GT(w->lstChapters()->height(), chapterListHeight);
    EXPECT_LE(w->lstChapters()->geometry().bottom(), w->fraQMD()->y());
    EXPECT_FALSE(w->chkClearAllChapters()->isVisibleTo(w));
    // One test at a time; the chapter list's own reactions stay quiet.
    w->lstChapters()->setSelected(0, true);
    w->lstChapters()->setSelected(1, true);
    EXPECT_FALSE(w->lstChapters()->Selected(0));
    EXPECT_TRUE(w->lstChapters()->isEnabled());
    EXPECT_FALSE(w->lstTopic()->isVisibleTo(w));
    EXPECT_FALSE(w->cmbTemplateName()->isVisibleTo(w));
    EXPECT_FALSE(w->CboTestType()->isEnabled());
    EXPECT_FALSE(w->lstSubject()->isEnabled());
    EXPECT_FALSE(w->txtTotalQuestions()->isEnabled());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblChapters"))->text(), QStringLiteral("Available Test"));

    // The second tick leaves the list empty rather than reloading chapters, and puts the test type
    // back to its first position.
    w->chkTest()->click();
    EXPECT_EQ(w->lstChapters()->ListCount(), 0);
    EXPECT_EQ(w->lstChapters()->height(), chapterListHeight);
    EXPECT_TRUE(w->chkClearAllChapters()->isVisibleTo(w));
    EXPECT_EQ(w->CboTestType()->ListIndex(), 0);
    EXPECT_TRUE(w->lstSubject()->isEnabled());
    EXPECT_TRUE(w->cmbTemplateName()->isVisibleTo(w));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblChapters"))->text(), QStringLiteral("Available Chapter"));
    EXPECT_EQ(dialogs->count(), 0);

    // The chapters come back with the next change of the subjects, several at a time again.
    w->lstSubject()->setSelected(0, false);
    w->lstSubject()->setSelected(0, true);
    EXPECT_EQ(w->lstChapters()->ListCount(), 2);
    w->lstChapters()->setSelected(0, true);
    w->lstChapters()->setSelected(1, true);
    EXPECT_TRUE(w->lstChapters()->Selected(0));
}

// Only tests whose every subject is among the user's allowed subjects appear, listed by ascending
// id.
TEST_F(BuilderEdit, ANormalUserCopiesOnlyTestsWhollyOfTheirSubjects)
{
    CurrentUserIsAdmin = 0;
    AllowedSubjectIds = QStringLiteral("1"); // Physics
    frmQuizloom* w = addingFace();
    w->chkTest()->click();
    // Physics tests are 1, 4, 7 ... 25; test 5 (Chemistry with Physics) is left out.
    QList<qint64> ids;
    for (int i = 0; i < w->lstChapters()->ListCount(); ++i)
        ids << w->lstChapters()->ItemData(i);
    EXPECT_EQ(ids, QList<qint64>({ 1, 4, 7, 10, 13, 16, 19, 22, 25 }));

    // Allowing subject 2 and refilling directly gives 17 tests; test 5 now sits at position 3, so
    // exactly three of tests 1 to 4 are listed before it.
    AllowedSubjectIds = QStringLiteral("1,2");
    w->FillPreviousTestList();
    EXPECT_EQ(w->lstChapters()->ListCount(), 17);
    EXPECT_EQ(w->lstChapters()->ItemData(3), 5);
}

// Two templates share the name Weekly, so the applier must receive the id of the entry picked (9
// for the second), not that of the first entry with the name.
TEST_F(BuilderEdit, TemplateChoiceAsksForANameThenRunsTheLoader)
{
    exec(QStringLiteral("INSERT INTO T_Template (TemplateID, TemplateName, Duration, testtypeId, Parameter, SubjectId, "
                        "BoardId, ClassId) VALUES (7, 'Weekly', 60, 2, 'chId=1;lvlid=1;noq=5;0', 1, 1, 1), "
                        "(9, 'Weekly', 30, 2, 'chId=2;lvlid=1;noq=5;0', 1, 1, 1)"));
    QList<qint64> loaded;
    // Records the id each time the form runs the applier, and reports success.
    testbuilder::setTemplateApplier([&](testbuilder::TemplateTarget& target) {
        loaded << target.chosenTemplateId();
        return true;
    });
    frmQuizloom* w = addingFace();
    ASSERT_EQ(items(w->cmbTemplateName()),
        QStringList({ QStringLiteral("Select"), QStringLiteral("Weekly"), QStringLiteral("Weekly") }));
    // Kept to prove that the Select entry leaves the test type alone.
    const int typePosition = w->CboTestType()->ListIndex();

    // "Select" only unticks the levels.
    w->cmbTemplateName()->setListIndex(0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w->chkDifficulty(i)->isChecked()) << i;
    EXPECT_EQ(w->CboTestType()->ListIndex(), typePosition);
    EXPECT_TRUE(w->isTestEdit);
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_TRUE(loaded.isEmpty());

    // No name: nothing chosen, nothing loaded, the name box next.
    w->cmbTemplateName()->setListIndex(1);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please enter test name."));
    EXPECT_EQ(w->cmbTemplateName()->ListIndex(), -1);
    EXPECT_EQ(w->CboTestType()->ListIndex(), -1);
    EXPECT_EQ(w->focusWidget(), w->txtTestName());
    EXPECT_TRUE(loaded.isEmpty());

    // Of two templates with one name, the one chosen.
    w->txtTestName()->setText(QStringLiteral("Week 1"));
    // Disabled beforehand, so the check below shows that a successful load enables the chapter
    // list.
    w->lstChapters()->setEnabled(false);
    w->cmbTemplateName()->setListIndex(2);
    EXPECT_EQ(loaded, QList<qint64>({ 9 }));
    EXPECT_TRUE(w->lstChapters()->isEnabled());
}

// SetFont picks the last entry equal to the name ignoring case, falls back to entry 0 when none
// matches, and copies the name as given into txtCommentFont.
TEST_F(BuilderEdit, SetFontTakesTheLastOfTheNameWhateverItsCase)
{
    frmQuizloom* w = addingFace();
    TwoColumnCombo* fonts = w->CboCommentFonts();
    fonts->Clear();
    // Arial and arial sit at positions 0 and 2, so ARIAL landing on 2 shows the last match wins.
    for (const char* name : { "Arial", "Verdana", "arial", "Times" })
        fonts->AddItem(QLatin1String(name));
    const struct
    {
        const char* name;
        int position;
    } cases[] = { { "ARIAL", 2 }, { "verdana", 1 }, { "Courier", 0 }, { "", 0 } };
    for (const auto& c : cases) {
        // Starting at entry 3 each time makes a result of 0 a real move for the unmatched and
        // empty names.
        fonts->setListIndex(3);
        w->SetFont(QLatin1String(c.name));
        EXPECT_EQ(fonts->ListIndex(), c.position) << c.name;
        EXPECT_EQ(w->txtCommentFont()->text(), QLatin1String(c.name));
    }
}

} // namespace
