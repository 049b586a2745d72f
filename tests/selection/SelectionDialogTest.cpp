/*
 * Drives the question selection dialog in its chapter-, topic- and subject-wise kinds through the
 * handlers its widgets call, and checks the results. Each test seeds questions through the
 * fixture, opens the dialog on a list of offered ids, and then sets counts, sections, levels,
 * exclusions and durations. It then checks the grid cells, the totals labels, the selection
 * strings and the message boxes the fixture records. A dialog left loaded after a cancel is the
 * object the next open of that kind returns, so its choices carry over. Hosts and the modal driver
 * are installed inside the tests that need them and removed again before those tests end.
 */
#include "SelectionTestSupport.h"

#include "core/Modal.h"
#include "selection/SelectionHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace modMainModule;

namespace {
// Chapter-wise columns: chapter id, type id, marks, available, count, section.
const QList<int> kChapterCells = { 1, 2, 6, 7, 8, 0 };
} // namespace

// Rows come in chapter order and then type order. The unapproved four are left out of the 12|1|2
// row, which offers 10 rather than 14. Chapter 1 has no row because it is not in the offered list.
// Every row starts with count 0 in section 1.
TEST_F(SelectionTest, ChapterRowsCountApprovedQuestionsPerChapterTypeAndMarks)
{
    addQuestions(12, 0, 1, 2, 1, 10);
    addQuestions(12, 0, 1, 2, 1, 4, false); // not approved: not offered
    addQuestions(12, 0, 4, 1, 2, 3);
    addQuestions(15, 0, 1, 1, 3, 2);
    addQuestions(1, 0, 1, 2, 1, 5); // not offered
    SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12,15"));
    EXPECT_EQ(table(d, kChapterCells), QStringList({ "12|1|2|10|0|1", "12|4|1|3|0|1", "15|1|1|2|0|1" }));
    // The total is the sum of the available column: 10 + 3 + 2 = 15.
    EXPECT_EQ(d->lblTotals()->text(), QStringLiteral("Total Available Questions: 15"));
    // Column 3 holds the chapter number and column 4 the chapter name.
    EXPECT_EQ(d->msfgQuestions()->TextMatrix(1, 3), QStringLiteral("12"));
    EXPECT_EQ(d->msfgQuestions()->TextMatrix(1, 4), QStringLiteral("Heat"));
    EXPECT_EQ(SelectedLevelList, QStringLiteral("1"));
    EXPECT_EQ(d->objectName(), QStringLiteral("frmBrowseChapterwiseQue"));
}

TEST_F(SelectionTest, CountsAndStringsComeFromTheGrid)
{
    addQuestions(12, 0, 1, 2, 1, 10);
    addQuestions(15, 0, 4, 1, 1, 5);
    SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12,15"));
    typeCount(d, 1, QStringLiteral("3"));
    typeCount(d, 2, QStringLiteral("2"));
    // Column 0 holds the section, so row 2 moves to section 2 while row 1 stays in section 1.
    d->msfgQuestions()->setTextMatrix(2, 0, QStringLiteral("2"));
    // The type form writes chapter=type=count=section for each counted row, and the marks form
    // puts the marks value in place of the type.
    EXPECT_EQ(d->QueTypeWiseQueSelection(), QStringLiteral("12=1=3=1,15=4=2=2,"));
    EXPECT_EQ(d->MarkWiseQueSelection(), QStringLiteral("12=2=3=1,15=1=2=2,"));
    EXPECT_EQ(d->ChapterIDList(), QStringLiteral("12,15"));
    // The number list is read from the grid's number column, where chapter 15 shows 3.
    EXPECT_EQ(d->ChapterNumberList(), QStringLiteral("12,3"));
    EXPECT_EQ(d->TotalSelectedQuestions(), 5);
    // The marks are count times marks summed over the rows: 3 × 2 + 2 × 1 = 8.
    EXPECT_EQ(d->TotalMarks(), 8.0);
    EXPECT_EQ(d->totalQuestionsValue()->text(), QStringLiteral("5"));
    EXPECT_EQ(d->totalMarksValue()->text(), QStringLiteral("8"));
}

// Row 1 offers 10 questions, so a typed 12 leaves the cell at 0 with one Entry Error box, while 10
// is taken without a second box.
TEST_F(SelectionTest, ACountAboveTheAvailableIsRefused)
{
    addQuestions(12, 0, 1, 2, 1, 10);
    SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12"));
    typeCount(d, 1, QStringLiteral("12"));
    EXPECT_EQ(d->msfgQuestions()->TextMatrix(1, 8), QStringLiteral("0"));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("You cannot select more questions than AVAILABLE."));
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Entry Error"));
    typeCount(d, 1, QStringLiteral("10"));
    EXPECT_EQ(d->msfgQuestions()->TextMatrix(1, 8), QStringLiteral("10"));
    EXPECT_EQ(dialogs->count(), 1);
}

// The confirm button checks a count still open in the editor before the totals count it.
TEST_F(SelectionTest, ConfirmChecksAnOpenEditorFirst)
{
    addQuestions(12, 0, 1, 2, 1, 10);
    SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12"));
    // A duration is set so that the only things left to stop the confirm are the count check and
    // the empty selection.
    d->txtDuration(1)->setText(QStringLiteral("30"));
    d->msfgQuestions()->setRow(1);
    d->msfgQuestions()->setCol(8);
    // The key press starts an entry on the count cell, and Text1 then holds 15 without being
    // committed to the grid.
    d->msfgQuestions_KeyPress('1');
    d->Text1()->setText(QStringLiteral("15"));
    // Confirm first refuses the open 15 as above the 10 available, so the grid count stays 0 and
    // the test then has no questions.
    d->lblGenerateTest_Click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("You cannot select more questions than AVAILABLE.")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("There are no questions for the test.")));
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(d->QueTypeWiseQueSelection(), QString());
}

TEST_F(SelectionTest, MinutesCarryIntoHours)
{
    // Both kinds carry minutes the same way: 75 minutes become 1 hour and 15 minutes, and the
    // hours already typed (3) are replaced, not added to.
    for (SelectionKind kind : { SelectionKind::ChapterWise, SelectionKind::SubjectWise }) {
        SelectionDialog* d = SelectionDialog::load(kind);
        d->txtDuration(0)->setText(QStringLiteral("3"));
        d->txtDuration(1)->setText(QStringLiteral("75"));
        EXPECT_EQ(d->txtDuration(0)->text(), QStringLiteral("1"));
        EXPECT_EQ(d->txtDuration(1)->text(), QStringLiteral("15"));
        // The duration is returned in minutes, 1 × 60 + 15 = 75.
        EXPECT_EQ(d->TestDuration(), 75);
    }
    // The subject-wise minutes box takes six digits and carries them into whole hours.
    SelectionDialog* s = SelectionDialog::load(SelectionKind::SubjectWise);
    // 100000 minutes are 1666 hours (99960 minutes) and 40 minutes.
    s->txtDuration(1)->setText(QStringLiteral("100000"));
    EXPECT_EQ(s->txtDuration(0)->text(), QStringLiteral("1666"));
    EXPECT_EQ(s->txtDuration(1)->text(), QStringLiteral("40"));
    // The duration is reported as 32767, the largest signed 16-bit value, rather than 100000.
    EXPECT_EQ(s->TestDuration(), 32767);
}

TEST_F(SelectionTest, SectionsMustBeContiguous)
{
    addQuestions(12, 0, 1, 2, 1, 10);
    addQuestions(15, 0, 4, 1, 1, 5);
    SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12,15"));
    d->txtDuration(1)->setText(QStringLiteral("30"));
    typeCount(d, 1, QStringLiteral("3"));
    typeCount(d, 2, QStringLiteral("2"));
    // With row 1 in section 1 and row 2 in section 3, section 2 has no questions and the test is
    // refused.
    d->msfgQuestions()->setTextMatrix(2, 0, QStringLiteral("3"));
    d->lblGenerateTest_Click();
    ASSERT_GE(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please add questions in section 2 . Then create the test again."));
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Quizloom"));
    EXPECT_EQ(d->result(), QDialog::Rejected);

    // A first row in section 3 and every other selected row in section 1: the same refusal.
    d->msfgQuestions()->setTextMatrix(1, 0, QStringLiteral("3"));
    d->msfgQuestions()->setTextMatrix(2, 0, QStringLiteral("1"));
    dialogs->clear();
    d->lblGenerateTest_Click();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please add questions in section 2 . Then create the test again."));

    // Row 1 in section 2 and row 2 in section 1 leave no gap, so confirm shows nothing and
    // accepts.
    d->msfgQuestions()->setTextMatrix(1, 0, QStringLiteral("2"));
    dialogs->clear();
    d->lblGenerateTest_Click();
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(d->Cancelled);
}

// A section is one of the offered whole numbers: typed text or a number past the list keeps the row's section.
TEST_F(SelectionTest, ATypedSectionMustBeAnOfferedNumber)
{
    addQuestions(12, 0, 1, 2, 1, 10);
    SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12"));
    // Three sections make the section combo offer exactly three entries.
    d->txtnoofsections()->setText(QStringLiteral("3"));
    struct Case
    {
        const char* typed;
        const char* cell;
        bool refused;
    };
    // Each case gives the typed text, the section expected in the cell afterwards and whether one
    // message box appears. A refusal keeps the section left by the previous case, and " 3 " is
    // trimmed and taken.
    const Case cases[] = { { "2", "2", false }, { "abc", "2", true }, { "4", "2", true }, { "1.5", "2", true },
        { " 3 ", "3", false }, { "0", "3", true } };
    for (const Case& c : cases) {
        dialogs->clear();
        d->msfgQuestions()->setRow(1);
        d->msfgQuestions()->setCol(0);
        // A double click on column 0 shows the combo over the cell, and losing focus commits or
        // refuses the typed text.
        d->msfgQuestions_DblClick();
        ASSERT_TRUE(d->cbosection()->isVisibleTo(d)) << c.typed;
        EXPECT_EQ(d->cbosection()->count(), 3);
        d->cbosection()->setCurrentText(QLatin1String(c.typed));
        d->cbosection_LostFocus();
        EXPECT_EQ(d->msfgQuestions()->TextMatrix(1, 0), QLatin1String(c.cell)) << c.typed;
        EXPECT_EQ(dialogs->count(), c.refused ? 1 : 0) << c.typed;
    }
}

TEST_F(SelectionTest, NothingAvailable)
{
    // Only unapproved questions exist, and chapter 1 has none at all.
    addQuestions(12, 0, 1, 2, 1, 4, false);
    SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12,1"));
    // The grid still reports two rows although nothing is available.
    EXPECT_EQ(d->msfgQuestions()->Rows(), 2);
    EXPECT_EQ(d->lblTotals()->text(), QStringLiteral("Total Available Questions: 0"));
    d->txtDuration(1)->setText(QStringLiteral("30"));
    d->lblGenerateTest_Click();
    ASSERT_EQ(dialogs->count(), 1);
    // With nothing on offer, confirm shows the no_questions message looked up for frmQuizloom and
    // stays rejected.
    EXPECT_EQ(dialogs->last().text, GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("no_questions")));
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(SelectionTest, DurationIsAskedUnlessItComesFromTheQuestions)
{
    addQuestions(12, 0, 1, 2, 1, 10);
    SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12"));
    typeCount(d, 1, QStringLiteral("2"));
    // A count is set but no duration, so confirm asks for one.
    d->lblGenerateTest_Click();
    EXPECT_EQ(dialogs->last().text, GetMessageText(QStringLiteral("frmQuizloom"), QStringLiteral("set_duration")));
    EXPECT_EQ(d->result(), QDialog::Rejected);
    d->txtDuration(1)->setText(QStringLiteral("20"));
    d->ChkSetTimeDuration()->setChecked(true);
    // Ticking the option clears the minutes box and disables it, after which confirm accepts
    // without a duration.
    d->ChkSetTimeDuration_Click();
    EXPECT_TRUE(d->txtDuration(1)->text().isEmpty());
    EXPECT_FALSE(d->txtDuration(1)->isEnabled());
    dialogs->clear();
    d->lblGenerateTest_Click();
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(SelectionTest, ALevelChangeReloadsAndDropsTypedCounts)
{
    addQuestions(12, 0, 1, 2, 1, 10);
    addQuestions(12, 0, 1, 2, 2, 4);
    SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12"));
    // Questions of levels 1 and 2 with the same chapter, type and marks share one row, 10 + 4 =
    // 14.
    EXPECT_EQ(table(d, kChapterCells), QStringList({ "12|1|2|14|0|1" }));
    typeCount(d, 1, QStringLiteral("5"));
    d->chkDifficulty(1)->setChecked(false);
    // The level change reloads the grid without the 4 level-2 questions and drops the typed 5, so
    // the count is back to 0.
    d->chkDifficulty_Click(1);
    EXPECT_EQ(table(d, kChapterCells), QStringList({ "12|1|2|10|0|1" }));
    EXPECT_EQ(d->prepareDifficultyCondition(), QStringLiteral("1,3"));
    // Unticking the last ticked levels one after the other leaves L1 ticked.
    d->chkDifficulty(0)->setChecked(false);
    // After unticking L1 only L3 remains. Unticking L3 as well would leave no level, and L1 ends
    // up ticked instead.
    d->chkDifficulty_Click(0);
    d->chkDifficulty(2)->setChecked(false);
    d->chkDifficulty_Click(2);
    EXPECT_TRUE(d->chkDifficulty(0)->isChecked());
    EXPECT_EQ(d->prepareDifficultyCondition(), QStringLiteral("1"));
}

TEST_F(SelectionTest, TopicRowsCountTheirOwnTopic)
{
    addQuestions(12, 1, 1, 2, 1, 3);
    addQuestions(12, 2, 1, 2, 1, 4);
    // These nine questions have topic 0 and appear in no topic row.
    addQuestions(12, 0, 1, 2, 1, 9); // the chapter's questions without a topic are not a topic's
    SelectionDialog* d = open(SelectionKind::TopicWise, QStringLiteral("1,2"));
    EXPECT_EQ(d->objectName(), QStringLiteral("frmBrowseTopicwiseQue"));
    // Topic id, type id, chapter no., topic no., marks, available, count, chapter id.
    EXPECT_EQ(table(d, { 0, 1, 2, 4, 7, 8, 9, 10 }), QStringList({ "1|1|12|1|2|3|0|12", "2|1|12|2|2|4|0|12" }));
    // Grid row 2 is topic 2, so the topic strings are chapter=topic=type=count and
    // chapter=topic=marks=count: 12=2=1=2 and 12=2=2=2.
    typeCount(d, 2, QStringLiteral("2"));
    EXPECT_EQ(d->TopicQueTypeWiseQueSelection(), QStringLiteral("12=2=1=2,"));
    EXPECT_EQ(d->TopicMarkWiseQueSelection(), QStringLiteral("12=2=2=2,"));
    // Topic 1 has count 0 and so is left out of the id list.
    EXPECT_EQ(d->TopicIDList(), QStringLiteral("2"));
    // The count cell turns green with its row.
    d->msfgQuestions()->setRow(2);
    d->msfgQuestions()->setCol(9);
    // CellBackColor reads the colour of the current cell chosen by setRow and setCol.
    EXPECT_EQ(d->msfgQuestions()->CellBackColor(), QColor(220, 255, 220));
}

TEST_F(SelectionTest, SubjectRowsOnePerSubjectTypeAndMarks)
{
    addQuestions(1, 0, 1, 2, 1, 3);
    // Chapters 1 and 12 both fall under Physics, so their type-1, 2-mark questions merge into one
    // row of 3 + 4 = 7.
    addQuestions(12, 0, 1, 2, 1, 4); // the same subject, type and marks: one row
    addQuestions(12, 0, 1, 5, 1, 1);
    addQuestions(15, 0, 1, 2, 1, 2);
    addQuestions(15, 0, 4, 1, 1, 6);
    SelectionDialog* d = open(SelectionKind::SubjectWise, QStringLiteral("1,2"));
    EXPECT_EQ(d->objectName(), QStringLiteral("frmBrowseSubjectwiseQuestion"));
    // Subject id, type id, "Sub.No.", name, marks, available.
    EXPECT_EQ(table(d, { 0, 1, 2, 3, 5, 6 }),
        QStringList({ "1|1|1|Physics|2|7", "1|1|1|Physics|5|1", "2|1|2|Chemistry|2|2", "2|4|2|Chemistry|1|6" }));
    typeCount(d, 1, QStringLiteral("7"));
    typeCount(d, 4, QStringLiteral("1"));
    // Subject strings carry no chapter: subject=type=count and subject=marks=count.
    EXPECT_EQ(d->QueTypeWiseQueSelection(), QStringLiteral("1=1=7,2=4=1,"));
    EXPECT_EQ(d->MarkWiseQueSelection(), QStringLiteral("1=2=7,2=1=1,"));
    EXPECT_EQ(d->SubjectIDList(), QStringLiteral("1,2"));
}

// Presets fill the rows of their chapter and type wherever the entries stand in the template.
TEST_F(SelectionTest, TemplatePresetsFillTheirRowsAlsoOutOfOrder)
{
    addQuestions(12, 0, 1, 2, 1, 10);
    addQuestions(12, 0, 4, 1, 1, 5);
    addQuestions(15, 0, 1, 1, 1, 5);
    struct Case
    {
        const char *chapters, *types, *counts, *sections;
        QStringList rows; // count|section of each grid row
    };
    // The grid rows are 12/type 1, 12/type 4 and 15/type 1. Each case's rows list shows
    // count|section in that order, and a chapter with no row (99) presets nothing.
    const QList<Case> cases = {
        { "12,15", "4,1", "2,3", "2,1", { "0|1", "2|2", "3|1" } }, // in grid order
        { "15,12,12", "1,4,1", "3,2,6", "1,2,1", { "6|1", "2|2", "3|1" } }, // out of order
        { "12,99", "1,1", "4,9", "1,1", { "4|1", "0|1", "0|1" } }, // an entry whose row has gone
    };
    for (const Case& c : cases) {
        TemplateChapterIDList = QLatin1String(c.chapters);
        TemplateQuestionTypeIDs = QLatin1String(c.types);
        TemplateQuestionCounts = QLatin1String(c.counts);
        TemplateSectionNos = QLatin1String(c.sections);
        SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12,15"));
        EXPECT_EQ(table(d, { 8, 0 }), c.rows) << c.chapters;
        // The totals label agrees with the computed total after the presets are applied.
        EXPECT_EQ(d->totalQuestionsValue()->text().toInt(), d->TotalSelectedQuestions());
    }

    // Subject-wise presets match subject and type, and a single entry presets its row too.
    TemplateChapterIDList.clear();
    TemplateSubjectIDList = QStringLiteral("2");
    TemplateQuestionTypeIDs = QStringLiteral("1");
    TemplateQuestionCounts = QStringLiteral("4");
    SelectionDialog* s = open(SelectionKind::SubjectWise, QStringLiteral("1,2"));
    // Rows come by question type first.
    EXPECT_EQ(table(s, { 0, 1, 7 }), QStringList({ "1|1|0", "2|1|4", "1|4|0" }));
}

TEST_F(SelectionTest, CloseWithYesAlwaysCancels)
{
    // The fake host reports its edit flag and records when the dialog resets it.
    struct FakeHost : selection::SelectionHost
    {
        bool flag = true;
        bool selectionEditFlag() const override { return flag; }
        void resetSelectionEditFlag() override { flag = false; }
    } builder, editor;
    selection::setBuilderHost(&builder);
    selection::setTemplateHost(&editor);
    struct Case
    {
        bool builderHosts, editInProgress;
    };
    // Each case sets which host is in charge and whether a template edit is in progress.
    for (const Case c : { Case { true, false }, Case { true, true }, Case { false, true }, Case { false, false } }) {
        builder.flag = editor.flag = true;
        SelectionHostIsTestBuilder = c.builderHosts;
        TemplateEditInProgress = c.editInProgress;
        SelectionDialog* d = SelectionDialog::load(SelectionKind::ChapterWise);
        d->Cancelled = false;
        // Answering 7 leaves the dialog open and neither flag reset, and answering 6 cancels and
        // rejects.
        dialogs->answer(7);
        d->imgClose_Click();
        EXPECT_FALSE(d->Cancelled);
        EXPECT_TRUE(builder.flag && editor.flag);
        dialogs->answer(6);
        d->imgClose_Click();
        EXPECT_TRUE(d->Cancelled);
        EXPECT_EQ(d->result(), QDialog::Rejected);
        // Only the host named by SelectionHostIsTestBuilder has its flag reset.
        // TemplateEditInProgress does not change which one.
        EXPECT_EQ(builder.flag, !c.builderHosts);
        EXPECT_EQ(editor.flag, c.builderHosts);
        EXPECT_EQ(dialogs->last().caption, QStringLiteral("Quizloom: Select your questions"));
        EXPECT_TRUE(dialogs->last().text.endsWith(QStringLiteral(" Question selection form?")));
    }
    // The fake hosts are removed so that later tests do not reach objects of this scope.
    selection::leaveBuilderHost(&builder);
    selection::leaveTemplateHost(&editor);
}

// A dialog left loaded keeps its levels and exclusion choice for the next opening.
TEST_F(SelectionTest, ACancelledDialogKeepsItsChoices)
{
    addQuestions(12, 0, 1, 2, 1, 10);
    SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12"));
    d->chkDifficulty(1)->setChecked(false);
    d->chkDifficulty_Click(1);
    // Option 0 leaves out the questions of earlier tests.
    d->optExcludeTests(0)->setChecked(true);
    d->optExcludeTests_Click(0);
    dialogs->answer(6);
    d->imgClose_Click();
    ASSERT_TRUE(d->Cancelled);
    SelectionDialog* again = open(SelectionKind::ChapterWise, QStringLiteral("12"));
    // The cancelled dialog is reused, not rebuilt, so the unticked L2 and the exclusion choice are
    // still set.
    EXPECT_EQ(again, d);
    EXPECT_EQ(again->prepareDifficultyCondition(), QStringLiteral("1,3"));
    EXPECT_TRUE(again->optExcludeTests(0)->isChecked());
}

// Earlier tests of every offered subject are left out, not only those of the opener's subject.
TEST_F(SelectionTest, ExclusionsCoverEveryOfferedSubject)
{
    // addQuestions returns the first new question id, so chemistry + 1 and chemistry + 2 are its
    // next two questions.
    const qint64 physics = addQuestions(12, 0, 1, 2, 1, 4);
    const qint64 chemistry = addQuestions(15, 0, 1, 2, 1, 3);
    addEarlierTest(1, 1, { physics });
    addEarlierTest(2, 2, { chemistry, chemistry + 1 });
    addEarlierTest(3, 2, { chemistry + 2 });
    SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12,15"), QStringLiteral("1"));
    EXPECT_EQ(table(d, { 1, 7 }), QStringList({ "12|4", "15|3" }));
    d->optExcludeTests(0)->setChecked(true);
    d->optExcludeTests_Click(0);
    // All three earlier tests remove one Physics question and all three Chemistry questions, so
    // chapter 15's row disappears.
    EXPECT_EQ(table(d, { 1, 7 }), QStringList({ "12|3" }));
    // The newest tests of the offered subjects, whichever subject they belong to.
    d->optExcludeTests(1)->setChecked(true);
    d->txtNumberOfTests()->setText(QStringLiteral("1"));
    // The single newest test holds only chemistry + 2, so chapter 15 drops to 2 and chapter 12
    // keeps 4.
    EXPECT_EQ(table(d, { 1, 7 }), QStringList({ "12|4", "15|2" }));
    d->txtNumberOfTests()->setText(QStringLiteral("3"));
    EXPECT_EQ(table(d, { 1, 7 }), QStringList({ "12|3" }));
    // The last-tests option with an empty count box leaves nothing out.
    d->txtNumberOfTests()->setText(QString());
    EXPECT_EQ(d->prepareTestsExcludeCondition(), QString());
    dialogs->clear();
    // Clicking the last-tests option with an empty count box asks for the number.
    d->optExcludeTests_Click(1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please enter number of last test to exclude."));
    d->optExcludeTests(2)->setChecked(true);
    d->optExcludeTests_Click(2);
    EXPECT_EQ(d->prepareTestsExcludeCondition(), QString());
    // Choosing option 2 gives no exclusion and refills the count box with 5.
    EXPECT_EQ(d->txtNumberOfTests()->text(), QStringLiteral("5"));
}

// The opener's side: preset, run modally through the one seam, read back.
TEST_F(SelectionTest, RunModallyAndReadBack)
{
    addQuestions(12, 0, 1, 2, 1, 10);
    SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12"));
    d->setConfirmCaption(QStringLiteral("Save"));
    // The driver runs in place of the dialog's event loop, setting a count and a duration and then
    // confirming.
    core::setModalDriver([](QDialog& dialog) {
        auto& s = static_cast<SelectionDialog&>(dialog);
        s.msfgQuestions()->setRow(1);
        s.msfgQuestions()->setCol(s.countColumn());
        // The typed 4 is still in the cell editor, and the confirm click commits it before
        // building the strings.
        s.msfgQuestions_KeyPress('4');
        s.txtDuration(1)->setText(QStringLiteral("90"));
        s.lblGenerateTest_Click();
    });
    const int result = core::runModal(*d);
    // The driver is cleared so that later runModal calls are not answered by this lambda.
    core::clearModalDriver();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(d->Cancelled);
    EXPECT_EQ(d->TestDuration(), 90);
    EXPECT_EQ(d->QueTypeWiseQueSelection(), QStringLiteral("12=1=4=1,"));
    // No level was touched, so all three levels stay selected.
    EXPECT_EQ(d->prepareDifficultyCondition(), QStringLiteral("1,2,3"));
}

// Ids from outside that are not ids never reach the SQL.
TEST_F(SelectionTest, OfferedListsThatAreNotIdsOfferNothing)
{
    addQuestions(12, 0, 1, 2, 1, 10);
    // The offered list is not a list of ids, so nothing is offered.
    SelectionDialog* d = open(SelectionKind::ChapterWise, QStringLiteral("12) OR (1=1"));
    EXPECT_EQ(d->lblTotals()->text(), QStringLiteral("Total Available Questions: 0"));
    // The question table still holds all ten questions.
    EXPECT_EQ(modMainModule::DBConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Question")).toInt(), 10);
}
