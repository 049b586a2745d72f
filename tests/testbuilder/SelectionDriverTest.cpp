// The builder's selection-dialog driver: the checks before a dialog opens, the presets, the modal
// show with a scripted user, what a cancel and a confirm leave behind, and the blueprint the
// builder reads from the question-type-wise dialog.

#include "BuilderTestSupport.h"

#include "core/Modal.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "selection/FrmBrowseQueTypeWise.h"
#include "selection/SelectionDialog.h"
#include "testbuilder/frmQuizloom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace modMainModule;
using TW = FrmBrowseQueTypeWise;

namespace {

class SelectionDriver : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        // Motion (chapter 1, Physics): SINGLE CORRECT L1 of 2 marks, TRUE/FALSE L2 of 1 mark; Heat
        // (chapter 2): SINGLE CORRECT L1 of 2 marks. Test 1 (Physics) used 1001 to 1003 already.
        addQuestions(1001, 1, 1, 1, 1, 2, 6);
        addQuestions(1011, 1, 2, 4, 2, 1, 10);
        addQuestions(1031, 2, 3, 1, 1, 2, 4);
        for (int q = 1001; q <= 1003; ++q)
            exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (1, ?)"), { q });
        SelectedLevelList.clear();
        ExcludedQuestionIDList.clear();
    }

    void TearDown() override
    {
        core::clearModalDriver();
        TW::unload();
        for (SelectionKind k : { SelectionKind::ChapterWise, SelectionKind::TopicWise, SelectionKind::SubjectWise })
            SelectionDialog::unload(k);
        BuilderTest::TearDown();
    }

    void addQuestions(int first, int chapter, int topic, int type, int level, double marks, int n)
    {
        for (int id = first; id < first + n; ++id)
            exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                                "QuestionLevelID, Marks, IsApproved, Duration) VALUES (?, ?, ?, ?, ?, ?, 1, 2)"),
                { id, chapter, topic, type, level, marks });
    }

    // The adding face with North, class One, Physics and its chapters chosen, and a test name.
    frmQuizloom* adding(const QString& name, bool bothChapters = false)
    {
        frmQuizloom* w = addingOnMotion(bothChapters);
        w->txtTestName()->setText(name);
        dialogs->clear();
        return w;
    }

    // Chooses the test type at a list position, as a click in the list does.
    static void chooseType(frmQuizloom* w, int position) { w->CboTestType()->setListIndex(position); }

    QStringList opened;
};

} // namespace

TEST_F(SelectionDriver, ACancelledChapterWiseDialogStaysLoadedAndGeneratesNothing)
{
    frmQuizloom* w = adding(QStringLiteral("Weekly"));
    w->chkDifficulty(1)->click();
    w->chkExcludeALLQuestions()->click();
    ASSERT_FALSE(ExcludedQuestionIDList.isEmpty());
    core::setModalDriver([this](QDialog& d) {
        opened << d.objectName();
        auto& dialog = static_cast<SelectionDialog&>(d);
        EXPECT_EQ(dialog.FormName(), QStringLiteral("Test: Weekly"));
        EXPECT_EQ(dialog.msfgQuestions()->TextMatrix(1, 1), QStringLiteral("1"));
        dialogs->answer(6);
        dialog.imgClose_Click();
    });
    chooseType(w, 6);
    EXPECT_EQ(opened, QStringList({ "frmBrowseChapterwiseQue" }));
    EXPECT_EQ(count(QStringLiteral("T_CustomTest")), 25);
    SelectionDialog* d = SelectionDialog::loaded(SelectionKind::ChapterWise);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Cancelled);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(SelectedLevelList, QStringLiteral("1,2,3"));
    EXPECT_TRUE(ExcludedQuestionIDList.isEmpty());
    EXPECT_TRUE(w->chkDifficulty(1)->isChecked());
    EXPECT_FALSE(w->chkExcludeALLQuestions()->isChecked());
    EXPECT_EQ(w->txtDuration(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtDuration(1)->text(), QStringLiteral("0"));
}

TEST_F(SelectionDriver, AFailedCheckOpensNoDialog)
{
    frmQuizloom* w = adding(QString());
    core::setModalDriver([this](QDialog& d) { opened << d.objectName(); });
    for (int position : { 3, 6, 7, 8 }) {
        dialogs->clear();
        chooseType(w, position);
        EXPECT_EQ(dialogs->texts(), QStringList({ GetMessageText("frmQuizloom", "blank_TestName") })) << position;
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(TW::loaded(), nullptr);
    EXPECT_FALSE(w->fraLevelOrMarks()->isVisibleTo(w));
}

// Each dialog opens preset from the entry face: the topic-wise one with the chapter of the chapter
// list's current row only, the subject-wise one with the selected subjects.
TEST_F(SelectionDriver, DialogsOpenPresetFromTheEntryFace)
{
    frmQuizloom* w = adding(QStringLiteral("Weekly"), true);
    w->chkShowTopic()->click();
    ASSERT_GT(w->lstTopic()->ListCount(), 0);
    w->lstTopic()->setSelected(0, true); // Speed (Motion)
    QStringList seen;
    core::setModalDriver([&](QDialog& d) {
        seen << d.objectName();
        if (auto* t = qobject_cast<TW*>(&d)) {
            seen << t->FormName() << t->subjectID << QString::number(t->msfgQuestions()->Rows() - 1);
            EXPECT_EQ(t->openEditor(), nullptr);
            for (QWidget* e : { static_cast<QWidget*>(t->cboQueType()), static_cast<QWidget*>(t->txtSelected()) })
                EXPECT_FALSE(e->isVisibleTo(t));
        } else {
            auto& s = static_cast<SelectionDialog&>(d);
            seen << s.FormName() << s.subjectID << s.ChapterID << QString::number(s.msfgQuestions()->Rows() - 1);
        }
        dialogs->answer(6);
        if (auto* t = qobject_cast<TW*>(&d))
            t->imgClose_Click();
        else
            static_cast<SelectionDialog&>(d).imgClose_Click();
    });
    for (int position : { 3, 6, 7, 8 })
        chooseType(w, position);
    const int currentChapter = int(w->lstChapters()->ItemData(w->lstChapters()->ListIndex()));
    EXPECT_EQ(seen,
        QStringList({ "FrmBrowseQueTypeWise", "Test: Weekly", "1", "2", //
            "frmBrowseChapterwiseQue", "Test: Weekly", "1", "", "3", //
            "frmBrowseTopicwiseQue", "Test: Weekly", "1", QString::number(currentChapter), "1", //
            "frmBrowseSubjectwiseQuestion", "Test: Weekly", "1", "", "2" }));
    EXPECT_EQ(w->CboTestType()->ListIndex(), 8);
}

// The builder's blueprint: one entry per row with a type and a selection, type and level by name.
TEST_F(SelectionDriver, TheBlueprintReadsTheTypeWiseGrid)
{
    EXPECT_EQ(frmQuizloom::TypeWiseBlueprint(), QString());
    TW* d = TW::load();
    FlexGrid* g = d->msfgQuestions();
    const QStringList rows[] = { { "1", "SINGLE CORRECT", "L1", "2", "5", "5", "5", "Answer all" },
        { "", "MATCH THE PAIRS", "L2", "1", "4", "0", "0", "none taken" }, { "", "", "", "", "", "3", "", "" },
        { "2", "TRUE/FALSE", "L2", "1", "12", "10", "8", "Any eight" },
        { "", "NO SUCH TYPE", "L9", "1", "1", "1", "1", "" } };
    g->setRows(6);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 8; ++c)
            g->setTextMatrix(r + 1, c, rows[r].at(c));
    EXPECT_EQ(
        frmQuizloom::TypeWiseBlueprint(), QStringLiteral("1=2=5=5=Answer all=1=1/4=1=10=8=Any eight=2=2/=1=1=1===0/"));
}
