// Edit Test on a stored test: the manual picker opened on the test's questions, the test rewritten
// from its confirmed choice, left alone when it is cancelled or refused, and the same picker shown
// again after a question was edited from it. Also a new test made from a previous one, end to end.

#include "BuilderTestSupport.h"

#include "core/ChildForm.h"
#include "core/Modal.h"
#include "core/Processing.h"
#include "core/Scrambler.h"
#include "core/Texts.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "questions/frmQuestionEntry.h"
#include "selection/frmBrowseQue.h"
#include "testbuilder/frmQuizloom.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>

using namespace modMainModule;

namespace {

const QString kEditRefused = QStringLiteral("Quizloom will not allow to edit test.Please contact to administrator.");
const QString kCouldNotEdit = QStringLiteral("Could not edit test. Please try again.");

// Test 22 (Physics, fourth in the list) holds 701, 702 and 703; 704 and 705 are free in the same
// chapter, 709 is not approved.
class EditTestCommand : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        QuestionEditedFlag = 0;
        CurrentUserIsAdmin = 1;
        CurrentUserId = QStringLiteral("admin");
        AppTitle = QStringLiteral("Quizloom");
        RegisterPickerForms();
        Forms::registerFactory(QStringLiteral("frmQuestionEntry"), [] { return new frmQuestionEntry(); });
        conn().begin();
        for (int id = 701; id <= 705; ++id)
            addQuestion(id, id - 700, true);
        addQuestion(709, 9, false);
        exec(QStringLiteral("DELETE FROM T_CustomTestQues WHERE CustomTestID = 22"));
        for (int q : { 701, 702, 703 })
            exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (22, ?)"), { q });
        conn().commit();
    }

    void TearDown() override
    {
        core::clearModalDriver();
        frmBrowseQue::unload();
        Forms::unload(QStringLiteral("frmQuestionEntry"));
        QuestionEditedFlag = 0;
        BuilderTest::TearDown();
    }

    // An approved objective question of Motion, 2 marks and 3 minutes, with two answers.
    void addQuestion(int id, int marks, bool approved)
    {
        exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, "
                            "Marks, Duration, IsApproved, QuestionText) VALUES (?, 1, 1, 1, 1, ?, 3, ?, ?)"),
            { id, marks, approved ? 1 : 0, EncryptText(QStringLiteral("<P>Question %1</P>").arg(id), 1) });
        exec(QStringLiteral("INSERT INTO CC_Answer (QuestionID, AnswerText, IsCorrect) VALUES (?, ?, 1), (?, ?, 0)"),
            { id, EncryptText(QStringLiteral("Yes"), 1), id, EncryptText(QStringLiteral("No"), 1) });
    }

    // The builder on the entry face of stored test `id`.
    frmQuizloom* openTest(qint64 id)
    {
        auto* w = new frmQuizloom;
        w->Form_Activate();
        w->ExecuteAction(action::INT_LIST, -1);
        int row = 0;
        for (int r = 1; r < w->grid()->Rows(); ++r)
            if (w->grid()->TextMatrix(r, 0).toLongLong() == id)
                row = r;
        EXPECT_GT(row, 0);
        w->grid()->setRow(row);
        w->grid()->setRowSel(row);
        w->ExecuteAction(action::INT_EDIT, -1);
        EXPECT_EQ(w->CurrentTestID, id);
        dialogs->clear();
        return w;
    }

    static void click(frmBrowseQue& p, int grid, int row, int col)
    {
        p.msfgQuestions(grid)->setRow(row);
        p.msfgQuestions(grid)->setCol(col);
        p.msfgQuestions_Click(grid);
    }

    // The row of a question in one of the picker's grids, 0 when it is not there.
    static int rowOf(frmBrowseQue& p, int grid, qint64 id)
    {
        for (int r = 1; r < p.msfgQuestions(grid)->Rows(); ++r)
            if (p.msfgQuestions(grid)->TextMatrix(r, 0).toLongLong() == id)
                return r;
        return 0;
    }

    // Shows Motion's questions of the first type in the picker's available grid.
    static void showMotion(frmBrowseQue& p)
    {
        for (int i = 0; i < p.CboTestType()->ListCount(); ++i)
            if (p.CboTestType()->ItemData(i) == 1)
                p.CboTestType()->setListIndex(i);
        for (int i = 0; i < p.lstChapters()->ListCount(); ++i)
            if (p.lstChapters()->ItemData(i) == 1) {
                p.lstChapters()->setListIndex(i);
                p.lstChapters()->setSelected(i, true);
            }
    }

    // The user's part in each showing of the picker; any other modal window is closed at once.
    static void playPicker(const std::function<void(frmBrowseQue&)>& play)
    {
        core::setModalDriver([play](QDialog& d) {
            if (d.objectName() == QStringLiteral("frmBrowseQue"))
                play(static_cast<frmBrowseQue&>(d));
            else
                d.reject();
        });
    }

    // Confirms the picker's Generate Test.
    void generate(frmBrowseQue& p)
    {
        dialogs->answer(6);
        p.lblGenerateTest_Click();
    }
};

// The picker opens on the test's questions in their stored order; the choice made there, in the order
// it was made, replaces them, with the totals, subjects and summary, and the test opens again at the
// top of the list.
TEST_F(EditTestCommand, AConfirmedEditRewritesTheTestInThePickedOrder)
{
    frmQuizloom* w = openTest(22);
    ASSERT_EQ(w->grid()->Row(), 4);
    int shown = 0;
    core::setModalDriver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmBrowseQue"));
        auto& p = static_cast<frmBrowseQue&>(d);
        ++shown;
        // Loaded under the busy window, which is gone before the picker shows.
        EXPECT_EQ(modUtility::ProcessingWindow(), nullptr);
        EXPECT_FALSE(IsBusy);
        EXPECT_EQ(p.FormName(), QStringLiteral("Test: Test 22"));
        EXPECT_EQ(p.EditTestID(), 22);
        EXPECT_EQ(p.SelectedQuestionList(), QStringLiteral("701,702,703"));
        EXPECT_EQ(p.txtDuration(0)->text(), QStringLiteral("1")); // the stored hour
        EXPECT_TRUE(p.lstSubject()->Selected(0));
        // 701 out, then 705 and 701 in.
        click(p, 1, rowOf(p, 1, 701), frmBrowseQue::ColSelectedTick);
        showMotion(p);
        ASSERT_GT(rowOf(p, 0, 705), 0);
        EXPECT_EQ(rowOf(p, 0, 709), 0); // not approved
        click(p, 0, rowOf(p, 0, 705), frmBrowseQue::ColTick);
        click(p, 0, rowOf(p, 0, 701), frmBrowseQue::ColTick);
        p.txtDuration(0)->setText(QString());
        p.txtDuration(1)->setText(QStringLiteral("40"));
        generate(p);
    });
    w->lblEditTest_Click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(storedQuestions(22), QStringLiteral("702,703,705,701"));
    EXPECT_EQ(value(QStringLiteral("SELECT TotalMarks || '/' || Duration || '/' || TestTypeID FROM T_CustomTest "
                                   "WHERE CustomTestID = 22"))
                  .toString(),
        QStringLiteral("11/40/2")); // 2 + 3 + 5 + 1 marks
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(SubjectID) FROM T_CustomTestSubject WHERE CustomTestID = 22"))
                  .toString(),
        QStringLiteral("1"));
    const QString details
        = value(QStringLiteral("SELECT TestDetails FROM T_CustomTest WHERE CustomTestID = 22")).toString();
    EXPECT_TRUE(details.contains(QStringLiteral("Total Questions: 4"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("Subject: Physics"))) << details.toStdString();

    // The rewritten test leads the list and is open again on the entry face.
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
    EXPECT_EQ(w->CurrentTestID, 22);
    EXPECT_EQ(w->grid()->TextMatrix(1, 0).toLongLong(), 22);
    EXPECT_TRUE(w->lblTestDetails()->text().contains(QStringLiteral("Total Questions: 4")));
    EXPECT_FALSE(dialogs->saw(kCouldNotEdit));
    EXPECT_EQ(frmBrowseQue::loaded(), nullptr);
    EXPECT_EQ(QuestionEditedFlag, 0);
}

// Closing the picker, or a No to its confirmation followed by a close, leaves the test as it was and
// unloads the picker.
TEST_F(EditTestCommand, ACancelledPickerLeavesTheTest)
{
    frmQuizloom* w = openTest(22);
    const QString before = snapshot(22);
    for (bool askedFirst : { false, true }) {
        core::setModalDriver([&](QDialog& d) {
            auto& p = static_cast<frmBrowseQue&>(d);
            click(p, 1, rowOf(p, 1, 702), frmBrowseQue::ColSelectedTick);
            if (askedFirst) {
                dialogs->answer(7);
                p.lblGenerateTest_Click();
            }
            dialogs->answer(6);
            p.imgClose_Click();
        });
        w->lblEditTest_Click();
        EXPECT_EQ(snapshot(22), before) << askedFirst;
        EXPECT_EQ(frmBrowseQue::loaded(), nullptr) << askedFirst;
        EXPECT_FALSE(dialogs->saw(kCouldNotEdit)) << askedFirst;
        EXPECT_EQ(w->CurrentTestID, 22);
    }
}

// Without the edit right, or while the chapter distribution is still loading, the picker never opens.
TEST_F(EditTestCommand, RefusedWithoutTheRightAndIdleWhileLoading)
{
    struct Case
    {
        int admin, canEdit;
        bool loading;
        bool opens;
    };
    const Case cases[] = {
        { 1, 0, false, true },
        { 0, 1, false, true },
        { 0, 0, false, false },
        { 1, 1, true, false },
    };
    for (const Case& c : cases) {
        CurrentUserIsAdmin = 1; // the list is opened by the administrator
        frmQuizloom* w = openTest(22);
        CurrentUserIsAdmin = c.admin;
        UserCanEdit = c.canEdit;
        w->DistributionLoading = c.loading;
        int shown = 0;
        core::setModalDriver([&](QDialog& d) {
            ++shown;
            dialogs->answer(6);
            static_cast<frmBrowseQue&>(d).imgClose_Click();
        });
        dialogs->clear();
        w->lblEditTest_Click();
        const QString label
            = QStringLiteral("admin %1, edit %2, loading %3").arg(c.admin).arg(c.canEdit).arg(c.loading);
        EXPECT_EQ(shown, c.opens ? 1 : 0) << label.toStdString();
        const bool refused = !c.loading && !c.opens;
        EXPECT_EQ(dialogs->saw(kEditRefused), refused) << label.toStdString();
        if (!c.opens) {
            EXPECT_EQ(dialogs->count(), refused ? 1 : 0) << label.toStdString();
        }
        EXPECT_EQ(frmBrowseQue::loaded(), nullptr);
        EXPECT_EQ(storedQuestions(22), QStringLiteral("701,702,703"));
        w->DistributionLoading = false;
        Forms::unload(QStringLiteral("frmQuizloom"));
    }
    UserCanEdit = 0;
}

// A question edited from the picker: the picker waits; Edit Test shows that same picker again, and
// after the question is saved the picker comes back and its Generate Test rewrites the test.
TEST_F(EditTestCommand, AfterAQuestionEditTheSamePickerComesBack)
{
    frmQuizloom* w = openTest(22);
    const QString before = snapshot(22);
    QList<frmBrowseQue*> pickers;
    int step = 0;
    playPicker([&](frmBrowseQue& p) {
        pickers << &p;
        switch (step++) {
        case 0: // choose 704, then edit 702
            showMotion(p);
            click(p, 0, rowOf(p, 0, 704), frmBrowseQue::ColTick);
            click(p, 1, rowOf(p, 1, 702), frmBrowseQue::ColEdit);
            break;
        case 1: // Edit Test again: closed without a choice
            EXPECT_EQ(p.SelectedQuestionList(), QStringLiteral("701,702,703,704"));
            dialogs->answer(6);
            p.imgClose_Click();
            break;
        default: // back from question entry
            EXPECT_EQ(p.SelectedQuestionList(), QStringLiteral("701,702,703,704"));
            generate(p);
            break;
        }
    });
    w->lblEditTest_Click();
    EXPECT_EQ(QuestionEditedFlag, 1);
    ASSERT_NE(frmBrowseQue::loaded(), nullptr);
    EXPECT_EQ(snapshot(22), before);
    auto* entry = qobject_cast<frmQuestionEntry*>(Forms::find(QStringLiteral("frmQuestionEntry")));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->txtQueID()->text(), QStringLiteral("702"));

    w->lblEditTest_Click();
    ASSERT_EQ(pickers.size(), 2);
    EXPECT_EQ(pickers.at(1), pickers.at(0));
    EXPECT_EQ(QuestionEditedFlag, 1);
    EXPECT_EQ(snapshot(22), before);

    entry->ExecuteAction(action::INT_SAVE, -1);
    ASSERT_EQ(pickers.size(), 3);
    EXPECT_EQ(pickers.at(2), pickers.at(0));
    EXPECT_EQ(QuestionEditedFlag, 0);
    EXPECT_EQ(storedQuestions(22), QStringLiteral("701,702,703,704"));
    EXPECT_EQ(w->CurrentTestID, 22);
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
    EXPECT_FALSE(dialogs->saw(kCouldNotEdit));
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBrowseQue::loaded(), nullptr);
}

// The builder moved to another test while the question was edited: the picker's choice belongs to the
// first test and is written to neither.
TEST_F(EditTestCommand, AChoiceForAnotherTestIsNotWrittenToTheOneShown)
{
    frmQuizloom* w = openTest(22);
    const QString before22 = snapshot(22);
    const QString before25 = snapshot(25);
    int step = 0;
    playPicker([&](frmBrowseQue& p) {
        if (step++ == 0) {
            click(p, 1, rowOf(p, 1, 702), frmBrowseQue::ColEdit);
            return;
        }
        generate(p);
    });
    w->lblEditTest_Click();
    ASSERT_EQ(QuestionEditedFlag, 1);
    w->ExecuteAction(action::INT_LIST, -1);
    w->grid()->setRow(1);
    w->grid()->setRowSel(1);
    w->ExecuteAction(action::INT_EDIT, -1);
    ASSERT_EQ(w->CurrentTestID, 25);
    dialogs->clear();

    auto* entry = qobject_cast<frmQuestionEntry*>(Forms::find(QStringLiteral("frmQuestionEntry")));
    ASSERT_NE(entry, nullptr);
    entry->ExecuteAction(action::INT_SAVE, -1);
    EXPECT_EQ(step, 2);
    EXPECT_TRUE(dialogs->saw(kCouldNotEdit));
    EXPECT_EQ(snapshot(22), before22);
    EXPECT_EQ(snapshot(25), before25);
}

// "Create Test from Previous Test": the list of tests, one chosen, Generate: a new test of the chosen
// test's approved questions, each once, with its subjects.
TEST_F(EditTestCommand, ANewTestFromAPreviousTest)
{
    exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (22, 709), (22, 702)"));
    auto* w = new frmQuizloom;
    w->Form_Activate();
    w->ExecuteAction(action::INT_ADD, -1);
    for (TwoColumnList* list : { w->lstBoard(), w->lstClass(), w->lstSubject() }) {
        list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        list->setSelected(0, true);
    }
    w->txtTestName()->setText(QStringLiteral("Retake"));
    w->chkTest()->click();
    int chosen = -1;
    for (int i = 0; i < w->lstChapters()->ListCount(); ++i)
        if (w->lstChapters()->ItemData(i) == 22)
            chosen = i;
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(w->lstChapters()->List(chosen, 0), QStringLiteral("Test 22( 5 )"));
    w->lstChapters()->setCurrentRow(chosen, QItemSelectionModel::NoUpdate);
    w->lstChapters()->setSelected(chosen, true);
    const qint64 before = value(QStringLiteral("SELECT MAX(CustomTestID) FROM T_CustomTest")).toLongLong();
    dialogs->clear();
    w->lblGenerate_Click();
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();

    const qint64 id = value(QStringLiteral("SELECT MAX(CustomTestID) FROM T_CustomTest")).toLongLong();
    ASSERT_GT(id, before);
    EXPECT_EQ(
        value(QStringLiteral("SELECT CustomTestName || '/' || TestTypeID FROM T_CustomTest WHERE CustomTestID = ?"),
            { id })
            .toString(),
        QStringLiteral("Retake/4"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(QuestionID) FROM (SELECT QuestionID FROM T_CustomTestQues "
                                   "WHERE CustomTestID = ? ORDER BY QuestionID)"),
                  { id })
                  .toString(),
        QStringLiteral("701,702,703"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT GROUP_CONCAT(SubjectID) FROM T_CustomTestSubject WHERE CustomTestID = ?"), { id })
            .toString(),
        QStringLiteral("1"));
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
    EXPECT_EQ(w->CurrentTestID, id);
    EXPECT_FALSE(w->chkTest()->isVisibleTo(w));
}

} // namespace
