// The template window's entry face, checks, selection dialogs and save, driven through its handlers
// with scripted message boxes and scripted dialogs.

#include "TemplateEntryFixture.h"

#include "core/ChildForm.h"
#include "core/Modal.h"
#include "core/Texts.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "selection/SelectionDialog.h"
#include "selection/TestBuilderState.h"
#include "templates/frmTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace modMainModule;

// Each case breaks one thing in an otherwise complete entry; only the first message raised by save
// is compared, and no T_Template row may be written.
TEST_F(TemplateEntry, ChecksStopAtTheFirstFailure)
{
    struct Case
    {
        const char* what;
        std::function<void(frmTemplate*)> arrange;
        QString expected;
    };
    // Looks the expected text up by form and key, so these cases follow whatever text the message
    // table holds.
    const auto msg = [](const char* key) { return GetMessageText(QStringLiteral("frmQuizloom"), QLatin1String(key)); };
    const QList<Case> cases = {
        { "no board", [](frmTemplate* w) { w->CboBoard()->setListIndex(-1); }, msg("blank_board") },
        { "no class", [](frmTemplate* w) { w->CboClass()->setListIndex(-1); }, msg("blank_class") },
        { "no subject", [](frmTemplate* w) { w->lstSubject()->setListIndex(-1); }, msg("blank_subject") },
        { "no name", [](frmTemplate* w) { w->txtTemplateName()->setText(QStringLiteral("  ")); },
            QStringLiteral("Please enter Template Name") },
        { "no total", [](frmTemplate* w) { setPosition(w, 0); }, msg("select_questionsormarks") },
        { "no count",
            [](frmTemplate* w) {
                setPosition(w, 0);
                // Clicking option 1 gets past the total check, so the failure moves on to the
                // count; the next case adds a count of 5 to reach the duration check.
                w->optQMD(1)->click();
            },
            msg("select_questions") },
        { "no duration",
            [](frmTemplate* w) {
                setPosition(w, 0);
                w->optQMD(1)->click();
                w->txtTotalQuestions()->setText(QStringLiteral("5"));
            },
            msg("set_duration") },
        { "no mark rows", [](frmTemplate* w) { setPosition(w, 3); }, msg("select_manual_questions") },
        { "no topics", [](frmTemplate* w) { setPosition(w, 5); }, msg("empty_topic_list") },
    };
    for (const Case& c : cases) {
        frmTemplate* w = openEntry();
        // Cleared after opening, so first() is the save's own message and not one raised while the
        // window was set up.
        dialogs->clear();
        c.arrange(w);
        w->lblSave_Click();
        ASSERT_GE(dialogs->count(), 1) << c.what;
        EXPECT_EQ(dialogs->asked().first().text, c.expected) << c.what;
        EXPECT_EQ(count(QStringLiteral("T_Template")), 0) << c.what;
        Forms::unload(QStringLiteral("frmTemplate"));
    }
}

TEST_F(TemplateEntry, DurationLevelsAndTopics)
{
    frmTemplate* w = openEntry({});
    // Minutes over 59 carry into hours: 150 shows as 2 and 30, while 59 is left as typed.
    w->txtDuration(1)->setText(QStringLiteral("150"));
    EXPECT_EQ(w->txtDuration(0)->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtDuration(1)->text(), QStringLiteral("30"));
    w->txtDuration(1)->setText(QStringLiteral("59"));
    EXPECT_EQ(w->txtDuration(0)->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtDuration(1)->text(), QStringLiteral("59"));

    // With every level unchecked, the click handler checks level 0 again and SelectedLevelList
    // becomes "1", so the entry is not left without a level.
    for (int i = 0; i < 3; ++i)
        w->chkDifficulty(i)->setChecked(false);
    w->chkDifficulty_Click();
    EXPECT_TRUE(w->chkDifficulty(0)->isChecked());
    EXPECT_EQ(SelectedLevelList, QStringLiteral("1"));

    // No chapters were selected by openEntry({}), so the click is refused with a message and the
    // box is left unchecked.
    w->ChkShowTopic()->click();
    EXPECT_FALSE(w->ChkShowTopic()->isChecked());
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Please select Chapters and then click."));
    EXPECT_EQ(w->lstSubject()->List(0, 0), QStringLiteral("1) Physics"));
}

TEST_F(TemplateEntry, MarkWisePanelCountsAndTotals)
{
    frmTemplate* w = openEntry();
    setPosition(w, 3);
    ASSERT_TRUE(w->fraLevelOrMarks()->isVisibleTo(w));
    for (int i = 0; i < 3; ++i)
        w->chkDifficulty(i)->setChecked(i < 2);
    w->chkDifficulty_Click();
    // Row 0's count of 8 leaves out the five unapproved, three comprehension, two level-3 and six
    // other-chapter 1-mark questions, since only levels 1 and 2 are checked.
    chooseMark(w, 0, QStringLiteral("1"));
    EXPECT_EQ(w->lblItemsInRange(0)->text(), QStringLiteral("8"));
    chooseMark(w, 1, QStringLiteral("3"));
    EXPECT_EQ(w->lblItemsInRange(1)->text(), QStringLiteral("4"));
    w->txtSelected(0)->setText(QStringLiteral("8"));
    w->txtSelected(1)->setText(QStringLiteral("4"));
    // Totals follow the typed counts: 8 + 4 = 12 questions and 8 × 1 + 4 × 3 = 20 marks.
    EXPECT_EQ(w->lblTotal(2)->text(), QStringLiteral("Questions: 12"));
    EXPECT_EQ(w->lblTotal(1)->text(), QStringLiteral("Marks: 20"));

    chooseMark(w, 2, QStringLiteral("3"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("3 mark(s) questions are already selected."));
    EXPECT_EQ(w->cboRange(2)->currentIndex(), -1);

    // A count above the available one is refused and never saved.
    w->txtSelected(0)->setText(QStringLiteral("9"));
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("Selected number of questions should not be greater than available number of questions."));
    EXPECT_EQ(w->lblTotal(2)->text(), QStringLiteral("Questions: 12"));
    w->txtDuration(1)->setText(QStringLiteral("45"));
    dialogs->clear();
    // Save meets the same message as the count check and writes no row.
    w->lblSave_Click();
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("Selected number of questions should not be greater than available number of questions."));
    EXPECT_EQ(count(QStringLiteral("T_Template")), 0);

    w->txtSelected(0)->setText(QStringLiteral("8"));
    // With the count back at 8 the save goes through; the parameter carries the chapter id, the
    // two checked levels and the mark-count pairs 1-8 and 3-4.
    w->lblSave_Click();
    EXPECT_EQ(value(QStringLiteral("SELECT Parameter FROM T_Template")).toString(),
        QStringLiteral("chId=1;lvlid=1,2;mrks=1-8,3-4,"));
    EXPECT_EQ(value(QStringLiteral("SELECT Duration FROM T_Template")).toInt(), 45);
}

// Every row follows a change of chapters, the tenth as well.
TEST_F(TemplateEntry, AllTenRowsAreRecounted)
{
    // openEntry runs before the chapter-2 questions are added, so row 9 first counts only chapter
    // 1: its eight level-1 and two level-3 approved 1-mark questions give 10. Selecting the second
    // chapter row adds the seven new ones for 17, which shows the tenth row is recounted on a
    // chapter change.
    frmTemplate* w = openEntry();
    setPosition(w, 3);
    addQuestions(2, 1, 2, 1, 7);
    chooseMark(w, 9, QStringLiteral("1"));
    EXPECT_EQ(w->lblItemsInRange(9)->text(), QStringLiteral("10"));
    w->lstChapters()->setSelected(1, true);
    EXPECT_EQ(w->lblItemsInRange(9)->text(), QStringLiteral("17"));
}

TEST_F(TemplateEntry, AUnitTestByCount)
{
    frmTemplate* w = openEntry();
    // Position 0 with option 1 stores test type 2 and a question count; 1 hour 40 minutes is saved
    // as Duration 1 × 60 + 40 = 100.
    setPosition(w, 0);
    w->optQMD(1)->click();
    w->txtTotalQuestions()->setText(QStringLiteral("25"));
    w->txtDuration(0)->setText(QStringLiteral("1"));
    w->txtDuration(1)->setText(QStringLiteral("40"));
    w->lblSave_Click();
    ASSERT_EQ(count(QStringLiteral("T_Template")), 1);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Weekly saved successfully")));
    EXPECT_TRUE(
        value(QStringLiteral("SELECT Parameter FROM T_Template")).toString().endsWith(QStringLiteral("noq=25;0")));
    EXPECT_EQ(value(QStringLiteral("SELECT Duration FROM T_Template")).toInt(), 100);
    EXPECT_EQ(value(QStringLiteral("SELECT testtypeId FROM T_Template")).toInt(), 2);
    const qint64 id = value(QStringLiteral("SELECT TemplateID FROM T_Template")).toLongLong();
    EXPECT_EQ(
        count(QStringLiteral("T_TemplateSubject"), QStringLiteral("TemplateID = %1 AND SubjectID = 1").arg(id)), 1);
    EXPECT_EQ(count(QStringLiteral("T_TemplateSubject")), 1);
    // The window is back on its list.
    EXPECT_TRUE(w->frListView()->isVisibleTo(w));
    EXPECT_TRUE(w->txtTemplateName()->text().isEmpty());
}

// Each case passes every check but fails the save, either by a name already stored in capitals or
// by a trigger that aborts any insert into T_Template. Neither case may leave T_TemplateSubject
// rows, and the window stays on its add or update face.
TEST_F(TemplateEntry, NothingIsLeftBehindByARefusedSave)
{
    struct Case
    {
        const char* what;
        std::function<void(TemplateEntry*)> arrange;
    };
    const QList<Case> cases = {
        { "taken name", [](TemplateEntry* t) { t->addNamedTemplate(50, QStringLiteral("WEEKLY")); } },
        { "failing row",
            [](TemplateEntry* t) {
                t->exec("CREATE TRIGGER t_fail BEFORE INSERT ON T_Template BEGIN SELECT RAISE(ABORT, 'forced'); END");
            } },
    };
    for (const Case& c : cases) {
        c.arrange(this);
        // Counted after arrange, so rows that the case added itself are not taken as left behind.
        const qint64 before = count(QStringLiteral("T_TemplateSubject"));
        frmTemplate* w = openEntry();
        setPosition(w, 0);
        w->optQMD(1)->click();
        w->txtTotalQuestions()->setText(QStringLiteral("5"));
        w->txtDuration(1)->setText(QStringLiteral("30"));
        w->lblSave_Click();
        EXPECT_EQ(count(QStringLiteral("T_TemplateSubject")), before) << c.what;
        EXPECT_TRUE(w->frAddUpdateView()->isVisibleTo(w)) << c.what;
        Forms::unload(QStringLiteral("frmTemplate"));
    }
    // Totals of 0 write nothing either.
    exec("DROP TRIGGER t_fail");
    frmTemplate* w = openEntry({}, QStringLiteral("Empty"));
    setPosition(w, 0);
    // With no chapters selected and no total given, SaveTemplate returns 0 and writes neither
    // table.
    EXPECT_EQ(w->SaveTemplate(), 0);
    EXPECT_EQ(count(QStringLiteral("T_TemplateSubject")), 0);
    EXPECT_EQ(count(QStringLiteral("T_Template"), QStringLiteral("TemplateName = 'Empty'")), 0);
}

TEST_F(TemplateEntry, AChapterWiseTemplateStoresTheDialogsString)
{
    frmTemplate* w = openEntry({ 0, 1 });
    int shown = 0;
    // The driver runs in place of the modal dialog: it counts the show, checks the title and Save
    // caption, types 5 into the count column of grid row 1, sets 90 minutes and presses the
    // button.
    core::setModalDriver([&shown](QDialog& d) {
        ++shown;
        auto& s = static_cast<SelectionDialog&>(d);
        EXPECT_EQ(s.FormName(), QStringLiteral("Test: Weekly"));
        EXPECT_EQ(s.lblGenerateTest()->property("caption").toString(), QStringLiteral("Save"));
        s.msfgQuestions()->setRow(1);
        s.msfgQuestions()->setCol(s.countColumn());
        s.msfgQuestions_KeyPress('5');
        s.txtDuration(1)->setText(QStringLiteral("90"));
        s.lblGenerateTest_Click();
    });
    // Choosing position 4 opens the dialog at once; the saved row holds the dialog's string, test
    // type 8 and 90 minutes, which the window remembers as 1 Hr. 30 Min.
    setPosition(w, 4);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Parameter FROM T_Template")).toString(), QStringLiteral("1=1=5=1"));
    EXPECT_EQ(value(QStringLiteral("SELECT testtypeId FROM T_Template")).toInt(), 8);
    EXPECT_EQ(value(QStringLiteral("SELECT Duration FROM T_Template")).toInt(), 90);
    EXPECT_EQ(w->rememberedDuration(), QStringLiteral("1 Hr. 30 Min."));
}

// Closing a dialog with its close button saves nothing, also while a stored template is edited, and the
// type comes back without a second dialog.
TEST_F(TemplateEntry, ADialogClosedByItsCloseButtonSavesNothing)
{
    // Run once as a new entry and once with both edit flags set, to show that the close also
    // clears the edit state.
    for (bool editing : { false, true }) {
        frmTemplate* w = openEntry();
        TemplateEditInProgress = editing;
        w->isEdit = editing;
        int shown = 0;
        core::setModalDriver([this, &shown](QDialog& d) {
            ++shown;
            // The reply is scripted before the close button is pressed, so any message box the
            // close raises is answered.
            dialogs->answer(6);
            static_cast<SelectionDialog&>(d).imgClose_Click();
        });
        setPosition(w, 4);
        EXPECT_EQ(shown, 1);
        // The type list stays on position 4 while shown stays 1, so the dialog is not raised a
        // second time.
        EXPECT_EQ(w->CboTesttypes()->ListIndex(), 4);
        EXPECT_EQ(count(QStringLiteral("T_Template")), 0);
        EXPECT_EQ(count(QStringLiteral("T_TemplateSubject")), 0);
        EXPECT_FALSE(w->isEdit);
        core::clearModalDriver();
        Forms::unload(QStringLiteral("frmTemplate"));
    }
}

TEST_F(TemplateEntry, SavingNeedsTheEditRight)
{
    // Signed in without the right to edit templates, a save that passes every other check is
    // refused with a message and no row.
    signIn(false, true, false, QStringLiteral("1"));
    frmTemplate* w = openEntry();
    setPosition(w, 0);
    w->optQMD(1)->click();
    w->txtTotalQuestions()->setText(QStringLiteral("5"));
    w->txtDuration(1)->setText(QStringLiteral("30"));
    w->lblSave_Click();
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("Quizloom will not allow to edit template.Please contact to administrator."));
    EXPECT_EQ(count(QStringLiteral("T_Template")), 0);
}

// An update keeps its id and rewrites its subject rows; no new id is taken.
TEST_F(TemplateEntry, AnUpdateRewritesItsSubjectRows)
{
    // Template 50 is stored with the same name and subject 2. With chkUpdate checked and m_TempID
    // set to 50, the save passes with that name, rewrites row 50's parameter to end in noq=7;0,
    // and leaves subject 1 as its only subject row.
    addTemplate(50, QStringLiteral("Weekly"), 2, { 2 });
    frmTemplate* w = openEntry();
    w->chkUpdate()->setChecked(true);
    w->m_TempID = 50;
    setPosition(w, 0);
    w->optQMD(1)->click();
    w->txtTotalQuestions()->setText(QStringLiteral("7"));
    w->txtDuration(1)->setText(QStringLiteral("30"));
    w->lblSave_Click();
    EXPECT_EQ(count(QStringLiteral("T_Template")), 1);
    EXPECT_TRUE(value(QStringLiteral("SELECT Parameter FROM T_Template WHERE TemplateID = 50"))
                    .toString()
                    .endsWith(QStringLiteral("noq=7;0")));
    EXPECT_EQ(count(QStringLiteral("T_TemplateSubject"), QStringLiteral("TemplateID = 50 AND SubjectID = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("T_TemplateSubject")), 1);
}
