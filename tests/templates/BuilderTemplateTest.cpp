// A stored template applied to the test builder: courses, type, totals, duration, levels, panel rows
// and the selection dialogs' presets, matched by id; the failures reported with the builder usable.

#include "BuilderTestSupport.h"

#include "TestProgramFolder.h"
#include "core/ChildForm.h"
#include "core/Modal.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "selection/FrmBrowseQueTypeWise.h"
#include "selection/SelectionDialog.h"
#include "templates/clsTemplate.h"
#include "testbuilder/TemplateTarget.h"
#include "testbuilder/frmQuizloom.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>

using namespace modMainModule;

namespace {

// Fixture for applying stored templates to the builder. Each test starts with five approved
// questions of chapter 1 and empty template preset globals. TearDown clears the applier, the modal
// driver and every selection dialog before the base TearDown, so no hook or preset dialog reaches
// the next test.
class BuilderTemplate : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        clsTemplate::RegisterBuilderLoader();
        // Approved questions of Motion: marks 1 (three) and 2 (two), one of each level.
        const int questions[][4]
            = { { 501, 1, 1, 1 }, { 502, 1, 2, 1 }, { 503, 1, 3, 1 }, { 504, 2, 1, 1 }, { 505, 2, 2, 1 } };
        // Each row reads {id, marks, level, ...}. The bind order q[0], q[2], q[1] puts the level
        // before the marks, so 502 is a level-2 question of one mark. Only the first three values
        // are bound. Marks 1 exist at levels 1 to 3, and marks 2 at levels 1 and 2.
        for (const auto& q : questions)
            exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                                "QuestionLevelID, Marks, IsApproved) VALUES (?, 1, 0, 1, ?, ?, 1)"),
                { q[0], q[2], q[1] });
        // The preset lists are globals that the tests read after a selection template is applied,
        // so they are emptied here and no earlier test's values can match by chance.
        TemplateChapterIDList.clear();
        TemplateTopicIDList.clear();
        TemplateSubjectIDList.clear();
        TemplateQuestionTypeIDs.clear();
        TemplateQuestionCounts.clear();
        TemplateSectionNos.clear();
        TemplateHasTopics = false;
    }

    void TearDown() override
    {
        testbuilder::setTemplateApplier({});
        core::clearModalDriver();
        FrmBrowseQueTypeWise::unload();
        for (SelectionKind kind : { SelectionKind::ChapterWise, SelectionKind::TopicWise, SelectionKind::SubjectWise })
            SelectionDialog::unload(kind);
        BuilderTest::TearDown();
    }

    // Duration is in minutes (150 shows as 2 and 30). The subject is fixed at 1, and board and
    // class default to 1.
    void addTemplate(qint64 id, int type, const QString& parameter, int duration = 60, int board = 1, int cls = 1)
    {
        exec(QStringLiteral("INSERT INTO T_Template (TemplateID, TemplateName, Duration, testtypeId, Parameter, "
                            "SubjectId, BoardId, ClassId) VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
            { id, QStringLiteral("Template %1").arg(id), duration, type, parameter, board, cls });
    }

    // The adding face with a test name typed.
    frmQuizloom* adding()
    {
        frmQuizloom* w = addingFace();
        w->txtTestName()->setText(QStringLiteral("Week 1"));
        // Prompts raised while the face opened are dropped, so each test's dialog count starts at
        // zero.
        dialogs->clear();
        return w;
    }

    // Chooses the template as the user does, from a list read afresh.
    static void apply(frmQuizloom* w, qint64 id)
    {
        // Refilling the list makes a template stored after the window opened selectable. The
        // search starts at entry 1 and passes over entry 0.
        w->PriveiwTemplate();
        for (int i = 1; i < w->cmbTemplateName()->ListCount(); ++i)
            if (w->cmbTemplateName()->ItemData(i) == id) {
                // Setting the index is what applies the template; the tests read the builder right
                // after this returns.
                w->cmbTemplateName()->setListIndex(i);
                return;
            }
        // A non-fatal failure, so the test goes on and its later checks show what the builder
        // holds.
        ADD_FAILURE() << "no template " << id;
    }

    // The selected entries' ids.
    static QList<qint64> ticked(TwoColumnList* list)
    {
        QList<qint64> ids;
        // Unlike apply, this walks from entry 0 and keeps the ids in list order, so {1, 2} means
        // both chapters in that order.
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->Selected(i))
                ids << list->ItemData(i);
        return ids;
    }

    // A checked box i gives digit i+1 and an unchecked one '-', so levels 1 and 3 read "1-3".
    static QString levels(frmQuizloom* w)
    {
        QString out;
        for (int i = 0; i < 3; ++i)
            out += w->chkDifficulty(i)->isChecked() ? QLatin1Char('1' + i) : QLatin1Char('-');
        return out;
    }

    static QString rangeText(frmQuizloom* w, int row)
    {
        // An empty string when no range is chosen (index below 0), so an unfilled row compares
        // equal to QString().
        return w->cboRange(row)->ListIndex() < 0 ? QString() : w->cboRange(row)->Text();
    }
};

// The hours box always shows a number, 0 included; the minutes box is empty on a whole hour.
TEST_F(BuilderTemplate, DurationsSplitIntoHoursAndMinutes)
{
    // Beside the rule above, zero minutes shows 0 in both boxes rather than an empty minutes box.
    const struct
    {
        int minutes;
        const char* hours;
        const char* rest;
    } cases[] = { { 150, "2", "30" }, { 120, "2", "" }, { 59, "0", "59" }, { 0, "0", "0" } };
    frmQuizloom* w = adding();
    // Ids start at 101 and each case stores two templates, so no id repeats across cases.
    qint64 id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        addTemplate(++id, 2, QStringLiteral("chId=1;lvlid=1;noq=2;0"), c.minutes);
        apply(w, id);
        EXPECT_EQ(w->txtDuration(0)->text(), QLatin1String(c.hours));
        EXPECT_EQ(w->txtDuration(1)->text(), QLatin1String(c.rest));
        // The chapter-wise dialog's boxes as well, for a chapter-wise template.
        addTemplate(++id, 8, QStringLiteral("1=1=1=1"), c.minutes);
        apply(w, id);
        // After the type-8 template is applied, its chapter-wise dialog is left loaded and can be
        // read here.
        SelectionDialog* dialog = SelectionDialog::loaded(SelectionKind::ChapterWise);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->txtDuration(0)->text(), QLatin1String(c.hours));
        EXPECT_EQ(dialog->txtDuration(1)->text(), QLatin1String(c.rest));
        // Opening the dialog sets the builder's own boxes to one hour, as every dialog position does.
        EXPECT_EQ(w->txtDuration(0)->text(), QStringLiteral("1"));
        EXPECT_EQ(w->txtDuration(1)->text(), QStringLiteral("0"));
    }
    // None of the eight applies raised a prompt.
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(BuilderTemplate, UnitTestWithTopicsTicksItsChaptersTopicsAndLevels)
{
    // The pieces come back below: tpcId as topics 1 and 2, lvlid as "1-3" and SelectedLevelList
    // "1,3", noq as two questions, and 45 minutes in the minutes box.
    addTemplate(1, 2, QStringLiteral("tpcId=1,2;chId=1;lvlid=1,3;noq=2;0"), 45);
    frmQuizloom* w = adding();
    apply(w, 1);
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_EQ(ticked(w->lstBoard()), QList<qint64>({ 1 }));
    EXPECT_EQ(ticked(w->lstClass()), QList<qint64>({ 1 }));
    EXPECT_EQ(ticked(w->lstSubject()), QList<qint64>({ 1 }));
    EXPECT_EQ(ticked(w->lstChapters()), QList<qint64>({ 1 }));
    EXPECT_TRUE(w->chkShowTopic()->isChecked());
    EXPECT_EQ(ticked(w->lstTopic()), QList<qint64>({ 1, 2 }));
    EXPECT_EQ(levels(w), QStringLiteral("1-3"));
    EXPECT_EQ(SelectedLevelList, QStringLiteral("1,3"));
    EXPECT_EQ(w->CboTestType()->ListIndex(), 0);
    EXPECT_TRUE(w->optQMD(1)->isChecked());
    EXPECT_EQ(w->txtTotalQuestions()->text(), QStringLiteral("2"));
    EXPECT_EQ(w->txtDuration(1)->text(), QStringLiteral("45"));
    // The flag stays false even after a template with topics, and the load puts the window in edit
    // mode.
    EXPECT_FALSE(TemplateHasTopics);
    EXPECT_TRUE(w->isTestEdit);
}

TEST_F(BuilderTemplate, FinalTestTicksEveryChapterAndTakesItsMarks)
{
    // Type 3 ticks both chapters though chId names only 1. The last piece, 7, becomes the total
    // marks with optQMD(0) checked.
    addTemplate(1, 3, QStringLiteral("chId=1;lvlid=2;noq=0;7"));
    frmQuizloom* w = adding();
    apply(w, 1);
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_EQ(ticked(w->lstChapters()), QList<qint64>({ 1, 2 }));
    EXPECT_EQ(w->CboTestType()->ListIndex(), 1);
    EXPECT_TRUE(w->optQMD(0)->isChecked());
    EXPECT_EQ(w->txtTotalMarks()->text(), QStringLiteral("7"));
}

// Chapters are the template's by id: a chapter of another subject with the same name stays unticked,
// and what is not a whole number in the stored lists is dropped.
TEST_F(BuilderTemplate, ChaptersMatchByIdAndIdsAreWholeNumbers)
{
    exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (4, 1, 'Maths')"));
    exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES "
                        "(5, 4, 1, 'Motion')"));
    // Split on commas, chId gives "1" and "2) OR (1=1". Only the first is a whole number, so
    // chapter 1 alone is ticked.
    addTemplate(1, 4, QStringLiteral("chId=1,2) OR (1=1;lvlid=2;noq=1;0"));
    frmQuizloom* w = adding();
    tick(w->lstBoard(), 0);
    tick(w->lstClass(), 0);
    tick(w->lstSubject(), 0); // Physics
    tick(w->lstSubject(), 1); // Maths
    // With both subjects ticked, Maths' chapter 5, also named Motion, is listed beside the other
    // two.
    ASSERT_EQ(w->lstChapters()->ListCount(), 3);
    dialogs->clear();
    apply(w, 1);
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_EQ(ticked(w->lstChapters()), QList<qint64>({ 1 }));
    EXPECT_EQ(w->CboTestType()->ListIndex(), 2);
    EXPECT_EQ(levels(w), QStringLiteral("-2-"));
}

TEST_F(BuilderTemplate, MarkWiseRowsFilledInOrder)
{
    // Rows read mark-count in order: mark 2 takes 1, then mark 1 takes 2. The trailing comma adds
    // no third row, so row 2 stays empty.
    addTemplate(1, 9, QStringLiteral("chId=1;lvlid=1,2,3;mrks=2-1,1-2,"));
    frmQuizloom* w = adding();
    apply(w, 1);
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_EQ(w->CboTestType()->ListIndex(), 4);
    EXPECT_EQ(rangeText(w, 0).toDouble(), 2);
    EXPECT_EQ(w->txtSelected(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(rangeText(w, 1).toDouble(), 1);
    EXPECT_EQ(w->txtSelected(1)->text(), QStringLiteral("2"));
    EXPECT_EQ(rangeText(w, 2), QString());
    EXPECT_EQ(w->txtSelected(2)->text(), QString());
    EXPECT_EQ(levels(w), QStringLiteral("123"));
}

// The question-type-wise test is laid out in its own dialog: the template's rows open it preset. Each
// row takes the offered rows of its type and mark, of the template's levels, up to what each offers.
TEST_F(BuilderTemplate, TypeWiseOpensItsDialogWithTheTemplatesRows)
{
    // The last installed family in case-insensitive order is stored lowercased. The dialog is
    // expected to show the installed spelling, so the font is matched without regard to case.
    QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    std::sort(families.begin(), families.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const QString font = families.last();
    // qty rows read type-mark-count. With levels 1 and 3, 1-1-2 takes one question each of levels
    // 1 and 3 at mark 1, and 1-2-5 takes the only level-1 question of mark 2. Type 9 offers
    // nothing, which gives 3 questions and 1+1+2 = 4 marks.
    addTemplate(1, 6,
        QStringLiteral("chId=1;lvlid=1,3;qty=1-1-2,1-2-5,9-1-1,;solve=2-x/1/;comment=First@Sec/ond;%1")
            .arg(font.toLower()),
        45);
    frmQuizloom* w = adding();
    QStringList grid;
    QString shownFont;
    QStringList boxes;
    // The driver runs in place of the dialog's modal loop. It records the grid, totals, font and
    // duration boxes, then answers the close prompt with 6 and closes.
    core::setModalDriver([&](QDialog& d) {
        auto* t = qobject_cast<FrmBrowseQueTypeWise*>(&d);
        ASSERT_NE(t, nullptr) << d.objectName().toStdString();
        // Offered rows by type, level and marks: L1 1, L1 2, L2 1, L2 2, L3 1.
        for (int r = 1; r < t->msfgQuestions()->Rows(); ++r)
            grid << QStringList({ t->msfgQuestions()->TextMatrix(r, FrmBrowseQueTypeWise::ColSelected),
                                    t->msfgQuestions()->TextMatrix(r, FrmBrowseQueTypeWise::ColSolve),
                                    t->msfgQuestions()->TextMatrix(r, FrmBrowseQueTypeWise::ColComment) })
                        .join(QLatin1Char('/'));
        grid << t->lblTotalQuestionsSelected()->text() << t->lblTotalMarksSelected()->text();
        shownFont = t->txtCommentFont()->text();
        boxes << t->txtDuration(0)->text() << t->txtDuration(1)->text();
        dialogs->answer(6);
        t->imgClose_Click();
    });
    apply(w, 1);
    core::clearModalDriver();
    for (const QString& text : dialogs->texts())
        EXPECT_FALSE(text.contains(QStringLiteral("template"))) << text.toStdString();
    EXPECT_EQ(grid, QStringList({ "1/1/First", "1/1/Second", "0/0/", "0/0/", "1/1/", "3", "4" }));
    EXPECT_EQ(shownFont, font);
    // 45 minutes shows as 0 hours and 45.
    EXPECT_EQ(boxes, QStringList({ "0", "45" }));
    EXPECT_EQ(w->CboTestType()->ListIndex(), 3);
    EXPECT_EQ(ticked(w->lstChapters()), QList<qint64>({ 1 }));
    // Closing the dialog resets the levels as every dialog does.
    EXPECT_EQ(levels(w), QStringLiteral("123"));
    // The panel is not the type's: it keeps nothing of the template.
    EXPECT_EQ(w->txtSelected(0)->text(), QString());
    EXPECT_EQ(w->txtComment(0)->text(), QString());
    // The rows serve one opening: chosen again by hand, the dialog offers empty counts.
    grid.clear();
    core::setModalDriver([&](QDialog& d) {
        auto* t = static_cast<FrmBrowseQueTypeWise*>(&d);
        grid << t->msfgQuestions()->TextMatrix(1, FrmBrowseQueTypeWise::ColSelected);
        dialogs->answer(6);
        t->imgClose_Click();
    });
    // Leaving the type and coming back opens the dialog by hand. A first row of 0 shows that the
    // template rows were used for one opening only.
    w->CboTestType()->setListIndex(0);
    w->CboTestType()->setListIndex(3);
    core::clearModalDriver();
    EXPECT_EQ(grid, QStringList({ "0" }));
}

TEST_F(BuilderTemplate, ChapterWiseSetsThePresetsAndTheTypeLast)
{
    // Entries read chapter=type=count=section. The entry starting with x is not a whole-number
    // chapter, so the lists keep only the first two entries.
    addTemplate(1, 8, QStringLiteral("1=3=2=1,2=4=1=2,x=1=1=1"), 150);
    frmQuizloom* w = adding();
    apply(w, 1);
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_EQ(TemplateChapterIDList, QStringLiteral("1,2"));
    EXPECT_EQ(TemplateQuestionTypeIDs, QStringLiteral("3,4"));
    EXPECT_EQ(TemplateQuestionCounts, QStringLiteral("2,1"));
    EXPECT_EQ(TemplateSectionNos, QStringLiteral("1,2"));
    EXPECT_EQ(ticked(w->lstSubject()), QList<qint64>({ 1 }));
    EXPECT_EQ(ticked(w->lstChapters()), QList<qint64>({ 1, 2 }));
    EXPECT_FALSE(w->chkShowTopic()->isChecked());
    EXPECT_EQ(w->CboTestType()->ListIndex(), 6);
}

TEST_F(BuilderTemplate, TopicWiseTicksTheChaptersOfItsTopics)
{
    // The first field is the chapter and the second the topic: topics 1 and 3 tick chapters 1 and
    // 2.
    addTemplate(1, 10, QStringLiteral("1=1=3=2,2=3=1=1"));
    frmQuizloom* w = adding();
    apply(w, 1);
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_EQ(TemplateTopicIDList, QStringLiteral("1,3"));
    EXPECT_EQ(ticked(w->lstChapters()), QList<qint64>({ 1, 2 }));
    EXPECT_TRUE(w->chkShowTopic()->isChecked());
    EXPECT_EQ(ticked(w->lstTopic()), QList<qint64>({ 1, 3 }));
    EXPECT_EQ(w->CboTestType()->ListIndex(), 7);
    EXPECT_FALSE(TemplateHasTopics);
}

TEST_F(BuilderTemplate, SubjectWiseSelectsOnlySubjectsWithChapters)
{
    exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (4, 1, 'Maths')"));
    // Subject 4 has no chapters, so only subject 1 is ticked while the preset list keeps both. The
    // 90 minutes shows in the subject-wise dialog as 1 and 30.
    addTemplate(1, 12, QStringLiteral("1=3=2,4=3=1"), 90);
    frmQuizloom* w = adding();
    apply(w, 1);
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_EQ(TemplateSubjectIDList, QStringLiteral("1,4"));
    EXPECT_EQ(ticked(w->lstSubject()), QList<qint64>({ 1 }));
    EXPECT_TRUE(ticked(w->lstChapters()).isEmpty());
    EXPECT_EQ(w->CboTestType()->ListIndex(), 8);
    SelectionDialog* dialog = SelectionDialog::loaded(SelectionKind::SubjectWise);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->txtDuration(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->txtDuration(1)->text(), QStringLiteral("30"));
}

// A load that cannot finish says why once, keeps what it had set and leaves the builder usable.
TEST_F(BuilderTemplate, FailuresAreReportedAndKeepWhatWasSet)
{
    // Each case names the failure, the template type and parameter, whether the row is deleted
    // after the list is read, and the one message expected.
    const struct
    {
        const char* what;
        int type;
        const char* parameter;
        bool deleteFirst;
        const char* message;
    } cases[] = {
        { "deleted meanwhile", 2, "chId=1;lvlid=1;noq=1;0", true, "The template is no longer stored." },
        { "all chapters deleted", 2, "chId=98,99;lvlid=1;noq=1;0", false,
            "None of the template's chapters exists any more." },
        { "a piece missing", 2, "chId=1;lvlid=1", false,
            "The template's parameter lacks a piece its test type needs." },
        { "no whole-number id", 4, "chId=1) OR (1=1;lvlid=1;noq=1;0", false,
            "None of the template's chapters exists any more." },
        { "a cut selection entry", 8, "1=3=2=1,2=3", false,
            "The template's selection has an entry without all its fields." },
        { "subjects without chapters", 12, "9=1=1", false, "None of the template's subjects has chapters." },
        { "eleven mark rows", 9, "chId=1;lvlid=1,2,3;mrks=1-1,2-1,3-1,4-1,5-1,6-1,7-1,8-1,9-1,10-1,11-1,", false,
            "The template has more rows than the panel's ten." },
    };
    // One question of each mark 3 to 11 besides Motion's, so that every mark row fits.
    for (int mark = 3; mark <= 11; ++mark)
        exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                            "QuestionLevelID, Marks, IsApproved) VALUES (?, 1, 0, 1, 1, ?, 1)"),
            { 600 + mark, mark });
    // Ids count up from 1 across the cases, so each case's template is the newest row and sits
    // last in the list.
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmQuizloom* w = adding();
        addTemplate(++id, c.type, QLatin1String(c.parameter));
        w->PriveiwTemplate();
        // The row goes after the combo was filled, so it can still be chosen but the load finds
        // nothing.
        if (c.deleteFirst)
            exec(QStringLiteral("DELETE FROM T_Template WHERE TemplateID = ?"), { id });
        // Set true before the choice, so the check below shows that a failed load resets it.
        TemplateHasTopics = true;
        // The last entry is chosen directly rather than through apply, whose refresh would drop a
        // deleted row.
        w->cmbTemplateName()->setListIndex(w->cmbTemplateName()->ListCount() - 1);
        ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dialogs->last().text, QLatin1String(c.message));
        EXPECT_EQ(dialogs->last().style, 16);
        EXPECT_FALSE(TemplateHasTopics);
        if (!c.deleteFirst) {
            // The board was ticked before the failure and stays ticked.
            EXPECT_EQ(ticked(w->lstBoard()), QList<qint64>({ 1 }));
        }
        // Of eleven mark rows, the first ten fill the panel, so row index 9 holds count 1.
        // Switching the type raises no second prompt.
        if (c.type == 9) {
            // The rows that fit are filled, and the window goes on.
            EXPECT_EQ(w->CboTestType()->ListIndex(), 4);
            EXPECT_EQ(w->txtSelected(9)->text(), QStringLiteral("1"));
            w->CboTestType()->setListIndex(0);
            EXPECT_EQ(dialogs->count(), 1);
        }
        // Unloading the builder each round makes adding() give the next case a fresh window.
        Forms::unload(QStringLiteral("frmQuizloom"));
    }
}

// A template whose chapters are gone is told while another copy of the program saves on the same
// file, and no test comes of it.
TEST_F(BuilderTemplate, AGoneChapterIsToldWithoutHoldingTheFile)
{
    // A second program opens the same database file and must report holding it, or the test would
    // not exercise a shared file.
    SecondProgram other(folder->databasePath(), TestProgramFolder::key().toUtf8());
    ASSERT_TRUE(other.holdsTheFile()) << other.firstLine().toStdString();
    QStringList saves;
    saveWhileBoxesOpen(other, saves);
    addTemplate(1, 2, QStringLiteral("chId=98,99;lvlid=1;noq=1;0"));
    frmQuizloom* w = adding();
    // Counting T_CustomTest before and after generating shows that the failed template leaves no
    // test behind.
    const qint64 tests = count(QStringLiteral("T_CustomTest"));
    apply(w, 1);
    EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("None of the template's chapters exists any more.") });
    EXPECT_EQ(saves, QStringList { QStringLiteral("ok") });
    w->lblGenerate_Click();
    EXPECT_EQ(count(QStringLiteral("T_CustomTest")), tests);
    // Every save the other program made during the run, not only the first, must answer "ok".
    for (const QString& answer : saves)
        EXPECT_EQ(answer, QStringLiteral("ok"));
}

} // namespace
