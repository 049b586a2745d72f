// The question export window, driven offscreen as the user drives it: the course lists (also for a
// user limited to some subjects), the chapter and topic counts under the approval option and the
// question type, the "Select All" and "Show Topic" boxes, clearing, the output folder and closing.

#include "ExportTestSupport.h"

#include "export/frmExportData.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/ProgramFolder.h"
#include "richcontent/TextResources.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Collects the column 0 text of every row from top to bottom, so a whole list, counts included,
// compares against one QStringList.
QStringList rows(const TwoColumnList* list)
{
    QStringList texts;
    for (int i = 0; i < list->ListCount(); ++i)
        texts << list->List(i, 0);
    return texts;
}

// Same walk over a combo's rows; for cboBoard the first text is "ALL", ahead of the boards.
QStringList rows(const TwoColumnCombo* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->ListCount(); ++i)
        texts << combo->List(i, 0);
    return texts;
}

// Ascending indexes of the ticked rows; empty when no row is ticked.
QList<int> selectedRows(const TwoColumnList* list)
{
    QList<int> selected;
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->Selected(i))
            selected << i;
    return selected;
}

// A click on a row: the row becomes the current one and its tick turns over.
void clickRow(TwoColumnList* list, int row)
{
    // Toggle rather than Select, so a second click on the same row unticks it. The Select All and
    // Show Topic tests use this to tick a row back, or to make a row current without changing the
    // ticks.
    list->setCurrentRow(row, QItemSelectionModel::Toggle);
}

// Matches the whole row text, count included (for example "Triangles(3)", not "Triangles"); gives
// -1 when no row matches.
int rowOf(const TwoColumnList* list, const QString& text)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i, 0) == text)
            return i;
    return -1;
}

// Looks a type up by the id in its item data, not by its position, since the tests know only the
// ids; -1 when the combo holds no such type.
int typeRow(const TwoColumnCombo* combo, qint64 typeId)
{
    for (int i = 0; i < combo->ListCount(); ++i)
        if (combo->ItemData(i) == typeId)
            return i;
    return -1;
}

} // namespace

// Fixture for the export window over the test bank; tests that need questions call addBank before
// opening the window.
class ExportWindowTest : public ExportTest
{
protected:
    // Board1 > Class1 > Maths: Algebra (12 approved: 8 single-correct, 4 multiple-correct; 2
    // unapproved; 1 never approved nor refused), Geometry (3 approved), Calculus (none). Algebra's
    // topics Equations (its 5 first approved questions) and Inequalities; Geometry's topic Triangles.
    void addBank()
    {
        // Board1 > Class1 > Maths with Algebra and Geometry as chapters 1 and 2. Calculus comes
        // next and gets no question, so its count stays 0.
        addMathsCourse(conn(), 1, 2);
        addChapter(3, 1, 3, QStringLiteral("Calculus"));
        // The third number orders topics when the topics of several chapters are listed together.
        // Equations and Triangles both have 1 and Inequalities has 2, which gives the Show Topic
        // order Equations, Triangles, Inequalities.
        addTopic(11, 1, 1, QStringLiteral("Equations"));
        addTopic(12, 1, 2, QStringLiteral("Inequalities"));
        addTopic(21, 2, 1, QStringLiteral("Triangles"));
        // The question inserts run in one transaction, committed once after the last of them.
        conn().begin();
        // Questions 100 to 111: i from 0 to 4 go to Equations (5) and i from 5 to 11 to
        // Inequalities (7). i below 8 gives type 1 (8 questions) and 8 to 11 type 2 (4). So type 2
        // lies wholly in Inequalities, giving Equations(0) and Inequalities(4) under that type.
        for (int i = 0; i < 12; ++i)
            addQuestion(Question(100 + i).chapter(1).topic(i < 5 ? 11 : 12).type(i < 8 ? 1 : 2));
        // 120 is unapproved with no topic and 121 is unapproved under Equations, so the unapproved
        // counts are Algebra 2 and Equations 1.
        addQuestion(Question(120).chapter(1).approval(0));
        addQuestion(Question(121).chapter(1).topic(11).approval(0));
        // A null approval, which the counts leave out under either option.
        addQuestion(Question(122).chapter(1).approval(QVariant()));
        // Geometry's 3 questions, all under Triangles, keep the default approval and so count as
        // approved.
        for (int i = 0; i < 3; ++i)
            addQuestion(Question(200 + i).chapter(2).topic(21));
        conn().commit();
    }

    // Each call builds a new window, which reads the open database and fills the board list as it
    // opens.
    frmExportData* open() { return new frmExportData; }

    // Board1 > Class1 > Maths chosen.
    frmExportData* openOnMaths()
    {
        frmExportData* w = open();
        // Row 1 is Board1, since row 0 is "ALL"; choosing the first class and then the first
        // subject lists Maths' chapters.
        w->cboBoard()->setListIndex(1);
        w->cboClass()->setListIndex(0);
        w->cboSubjects()->setListIndex(0);
        return w;
    }
};

TEST_F(ExportWindowTest, LoadsTheDatabaseInUseWithoutItsKey)
{
    addBank();
    frmExportData* w = open();
    // The object name is the one Forms::isLoaded looks up in the closing test; a freshly opened
    // window is not dirty and sets ChildFormOpen.
    EXPECT_EQ(w->objectName(), QStringLiteral("frmExportData"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Export to MS Word"));
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("Ms Word"));
    EXPECT_EQ(w->MenuName(), QStringLiteral("Export"));
    EXPECT_EQ(w->MenuItemName(), QStringLiteral("Ms Word"));
    EXPECT_FALSE(w->IsDirty());
    EXPECT_TRUE(modMainModule::ChildFormOpen);
    // lblPath shows the open database file, pictures are read from its db/images/ folder, and the
    // output folder starts at the program folder.
    EXPECT_EQ(w->lblPath()->text(), folder->databasePath());
    EXPECT_EQ(w->TempDbImagePath(), folder->file(QStringLiteral("db/images/")));
    EXPECT_EQ(w->txtSaveFilePath()->text(), platform::programFolder());
    EXPECT_FALSE(w->fraSelection()->isHidden());
    EXPECT_FALSE(w->Frame1()->isHidden());
    // Row 0 is "ALL", then each board; ListIndex -1 means no board is chosen yet, so no class or
    // chapter is listed.
    EXPECT_EQ(rows(w->cboBoard()), (QStringList { "ALL", "Board1" }));
    EXPECT_EQ(w->cboBoard()->ListIndex(), -1);
    // Only a lower bound: the type list must hold at least 14 entries, and their order is not
    // checked.
    EXPECT_GE(w->cboQuestionType()->ListCount(), 14);
    // By default the approved option and the first export type are chosen.
    EXPECT_TRUE(w->OptApprovedQuestions(1)->isChecked());
    EXPECT_TRUE(w->OptExportType(0)->isChecked());
    // All three buttons start disabled; lblExport and lblPreview follow the ticked chapters, as
    // the Select All test shows.
    for (const char* name : { "lblExport", "lblPreview", "lblBrowseWord" })
        EXPECT_FALSE(w->imageButton(QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(w->txtPassword()->text().isEmpty());
    EXPECT_TRUE(w->txtPassword()->isHidden());
    // Stored texts show in a browser that reads nothing but local picture files.
    EXPECT_NE(dynamic_cast<richcontent::SafeTextBrowser*>(w->wbPreview()), nullptr);
    // On failure, the texts of all dialogs shown are printed, joined by "|".
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ExportWindowTest, WithoutAnOpenDatabaseOffersNothingButClosing)
{
    // With the database closed before opening, the window asks for an Access file and hides both
    // frames.
    modMainModule::DBConnection->close();
    frmExportData* w = open();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Please specify MS Access file")));
    EXPECT_TRUE(w->fraSelection()->isHidden());
    EXPECT_TRUE(w->Frame1()->isHidden());
}

TEST_F(ExportWindowTest, ChapterCountsFollowTheApprovalOption)
{
    addBank();
    frmExportData* w = openOnMaths();
    // Approved counts: Algebra 12 (questions 100 to 111), Geometry 3, Calculus 0; QuestionTotal is
    // their sum, 15.
    EXPECT_EQ(rows(w->lstChapters()), (QStringList { "Algebra(12)", "Geometry(3)", "Calculus(0)" }));
    EXPECT_EQ(w->QuestionTotal, 15);

    // The question never approved nor refused is counted under neither option.
    w->OptApprovedQuestions(0)->click();
    EXPECT_EQ(rows(w->lstChapters()), (QStringList { "Algebra(2)", "Geometry(0)", "Calculus(0)" }));
    EXPECT_EQ(w->QuestionTotal, 2);
    // GetTotalQuestion takes a chapter id and GetTotalQuestionTopicID takes a topic id. Both
    // follow the option clicked last, here giving 2 and 1.
    EXPECT_EQ(w->GetTotalQuestion(1), 2);
    EXPECT_EQ(w->GetTotalQuestionTopicID(11), 1);

    w->OptApprovedQuestions(1)->click();
    EXPECT_EQ(w->QuestionTotal, 15);
    EXPECT_EQ(w->GetTotalQuestion(1), 12);
    // Type 2 in chapter 1 is questions 108 to 111, 4 in all. All of them sit in topic 12, so the
    // count for that topic and type is 4 as well.
    EXPECT_EQ(w->GetTotalQuestionUsingQuestionTypeID(1, 2), 4);
    EXPECT_EQ(w->GetTotalQuestionTopicID(11), 5);
    EXPECT_EQ(w->GetTotalQuestionUsingQuestionTypeIDinTopic(12, 2), 4);
    EXPECT_TRUE(w->txtPassword()->text().isEmpty());
}

TEST_F(ExportWindowTest, ApprovalChangeSelectsTheSamePositionsAgain)
{
    addBank();
    frmExportData* w = openOnMaths();
    clickRow(w->lstChapters(), 1);
    // Row 1 (Geometry) was ticked; relisting under the unapproved option ticks row 1 again by its
    // position.
    w->OptApprovedQuestions(0)->click();
    EXPECT_EQ(selectedRows(w->lstChapters()), QList<int> { 1 });
}

TEST_F(ExportWindowTest, ChoosingATypeRecountsAndKeepsTheChosenChaptersAndTopics)
{
    addBank();
    frmExportData* w = openOnMaths();
    clickRow(w->lstChapters(), 0);
    w->chkShowTopic()->setChecked(true);
    // With Algebra current, ticking Show Topic lists its topics with their approved counts, 5 and
    // 7.
    EXPECT_EQ(rows(w->lstTopic()), (QStringList { "Equations(5)", "Inequalities(7)" }));
    clickRow(w->lstTopic(), 1);

    // Choosing type 2 recounts every chapter and topic for that type; the ticks on Algebra and
    // Inequalities survive the relisting.
    w->cboQuestionType()->setListIndex(typeRow(w->cboQuestionType(), 2));
    EXPECT_EQ(rows(w->lstChapters()), (QStringList { "Algebra(4)", "Geometry(0)", "Calculus(0)" }));
    EXPECT_EQ(w->QuestionTotal, 4);
    EXPECT_EQ(selectedRows(w->lstChapters()), QList<int> { 0 });
    EXPECT_EQ(rows(w->lstTopic()), (QStringList { "Equations(0)", "Inequalities(4)" }));
    EXPECT_EQ(selectedRows(w->lstTopic()), QList<int> { 1 });
    EXPECT_TRUE(w->txtPassword()->text().isEmpty());

    // All types: the choice goes and the counts stay until the chapters are listed again.
    w->IsQtypeforallcheck()->setChecked(true);
    EXPECT_EQ(w->cboQuestionType()->ListIndex(), -1);
    EXPECT_FALSE(w->cboQuestionType()->isEnabled());
    EXPECT_EQ(w->QuestionTotal, 4);
    w->IsQtypeforallcheck()->setChecked(false);
    EXPECT_TRUE(w->cboQuestionType()->isEnabled());
}

TEST_F(ExportWindowTest, BoardAllListsNoClassAndAChoiceEmptiesTheListsBelow)
{
    addBank();
    frmExportData* w = openOnMaths();
    // Select All is ticked first, so the test can see that leaving the course unticks it.
    w->chkSelectAll()->setChecked(true);
    // Row 0 is "ALL": no class is listed, and the subject and chapter lists below are emptied.
    w->cboBoard()->setListIndex(0);
    EXPECT_EQ(w->cboClass()->ListCount(), 0);
    EXPECT_EQ(w->cboSubjects()->ListCount(), 0);
    EXPECT_EQ(w->lstChapters()->ListCount(), 0);
    EXPECT_FALSE(w->chkSelectAll()->isChecked());
}

// Board A: class A1 (subjects 11, 13), A2 (12), A3 (14); board B: class B1 (21).
struct LimitCase
{
    // Subject ids as put in modMainModule::AllowedSubjectIds; "" places no limit.
    const char* allowed;
    // Expected board rows, with "ALL" first.
    QStringList boards;
    QStringList classesOfA; // empty when board A is not listed
    // Expected subject rows of class A1 once A and A1 are chosen; empty when board A is not
    // listed.
    QStringList subjectsOfA1;
};

class ExportLimitTest : public ExportWindowTest, public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P(ExportLimitTest, ListsOnlyWhatHoldsAnAllowedSubject)
{
    addBoard(1, QStringLiteral("A"));
    addBoard(2, QStringLiteral("B"));
    addClass(1, 1, QStringLiteral("A1"));
    addClass(2, 1, QStringLiteral("A2"));
    addClass(3, 1, QStringLiteral("A3"));
    addClass(4, 2, QStringLiteral("B1"));
    addSubject(11, 1, QStringLiteral("S11"));
    addSubject(13, 1, QStringLiteral("S13"));
    addSubject(12, 2, QStringLiteral("S12"));
    addSubject(14, 3, QStringLiteral("S14"));
    addSubject(21, 4, QStringLiteral("S21"));
    // The limit is set before opening, because the board list is built as the window opens.
    modMainModule::AllowedSubjectIds = QString::fromUtf8(GetParam().allowed);

    frmExportData* w = open();
    EXPECT_EQ(rows(w->cboBoard()), GetParam().boards);
    // Board A's row is found by text, as its position depends on the limit; cases whose list lacks
    // A end here.
    const int a = GetParam().boards.indexOf(QStringLiteral("A"));
    if (a < 0)
        return;
    w->cboBoard()->setListIndex(a);
    EXPECT_EQ(rows(w->cboClass()), GetParam().classesOfA);
    // In every case that lists A, A1 is its first class.
    w->cboClass()->setListIndex(0);
    EXPECT_EQ(rows(w->cboSubjects()), GetParam().subjectsOfA1);
}

// "" lists everything, and A1 holds S11 and S13. "11,12" keeps A1 for S11 and A2 for S12 but drops
// A3 (14), B1 (21) and with it board B. "11,13" keeps only A1, with both of its subjects. Each of
// the last four limits leaves only "ALL", even the two that begin with 11.
INSTANTIATE_TEST_SUITE_P(Users, ExportLimitTest,
    ::testing::Values(LimitCase { "", { "ALL", "A", "B" }, { "A1", "A2", "A3" }, { "S11", "S13" } },
        LimitCase { "11,12", { "ALL", "A" }, { "A1", "A2" }, { "S11" } },
        LimitCase { "11,13", { "ALL", "A" }, { "A1" }, { "S11", "S13" } }, LimitCase { "0", { "ALL" }, {}, {} },
        LimitCase { "1,,2", { "ALL" }, {}, {} }, LimitCase { "11 OR 1=1", { "ALL" }, {}, {} },
        LimitCase { "11) OR (1=1", { "ALL" }, {}, {} }));

TEST_F(ExportWindowTest, SelectAllTicksEveryChapterAndUnticksWhenOneIsUnticked)
{
    addBank();
    frmExportData* w = openOnMaths();
    // Ticking Select All ticks all three chapters, Calculus with its 0 included, and enables
    // export.
    w->chkSelectAll()->setChecked(true);
    EXPECT_EQ(selectedRows(w->lstChapters()), (QList<int> { 0, 1, 2 }));
    EXPECT_TRUE(w->imageButton(QStringLiteral("lblExport"))->isEnabled());

    // Clicking Geometry unticks it, leaving rows 0 and 2, and Select All loses its tick without
    // unticking the others.
    clickRow(w->lstChapters(), 1);
    EXPECT_EQ(selectedRows(w->lstChapters()), (QList<int> { 0, 2 }));
    EXPECT_FALSE(w->chkSelectAll()->isChecked());

    // Ticking Geometry again leaves all three chapters ticked, so Select All is ticked again by
    // itself.
    clickRow(w->lstChapters(), 1);
    EXPECT_TRUE(w->chkSelectAll()->isChecked());

    // Unticking Select All by hand unticks every chapter and disables preview.
    w->chkSelectAll()->setChecked(false);
    EXPECT_TRUE(selectedRows(w->lstChapters()).isEmpty());
    EXPECT_FALSE(w->imageButton(QStringLiteral("lblPreview"))->isEnabled());
}

TEST_F(ExportWindowTest, ShowTopicFollowsTheChapterTheUserIsOn)
{
    addBank();
    frmExportData* w = openOnMaths();

    // No chapter chosen: the box will not stay ticked.
    w->chkShowTopic()->setChecked(true);
    EXPECT_FALSE(w->chkShowTopic()->isChecked());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Please select Chapters and then click.")));

    // Chapters chosen by "Select All" leave the list without a current row: no topics yet.
    w->chkSelectAll()->setChecked(true);
    w->chkShowTopic()->setChecked(true);
    EXPECT_EQ(w->lstTopic()->ListCount(), 0);
    // Two clicks on Calculus leave its tick as it was but make it the current row. That lists the
    // topics of all ticked chapters, though Calculus has none of its own.
    clickRow(w->lstChapters(), 2);
    clickRow(w->lstChapters(), 2);
    // By topic number, as the topics of several chapters are listed.
    EXPECT_EQ(rows(w->lstTopic()), (QStringList { "Equations(5)", "Triangles(3)", "Inequalities(7)" }));

    // Select all topics ticks all three; clicking Equations unticks it and the box, as with
    // chapters.
    w->chkSelectAllTopics()->setChecked(true);
    EXPECT_EQ(selectedRows(w->lstTopic()), (QList<int> { 0, 1, 2 }));
    clickRow(w->lstTopic(), 0);
    EXPECT_FALSE(w->chkSelectAllTopics()->isChecked());

    // Unticking Show Topic empties the topic list, and none of these steps fills the password box.
    w->chkShowTopic()->setChecked(false);
    EXPECT_EQ(w->lstTopic()->ListCount(), 0);
    EXPECT_TRUE(w->txtPassword()->text().isEmpty());
}

TEST_F(ExportWindowTest, AnAppliedTemplateWithTopicsTicksShowTopic)
{
    addBank();
    frmExportData* w = openOnMaths();
    // The flag is set after the window opens; the next chapter click reads it, ticks Show Topic by
    // itself and lists only Geometry's topic.
    modMainModule::TemplateHasTopics = true;
    clickRow(w->lstChapters(), 1);
    EXPECT_TRUE(w->chkShowTopic()->isChecked());
    EXPECT_EQ(rows(w->lstTopic()), QStringList { "Triangles(3)" });
}

TEST_F(ExportWindowTest, ChoicesTakeTheChosenChaptersTopicsTypeAndApproval)
{
    addBank();
    frmExportData* w = openOnMaths();
    clickRow(w->lstChapters(), 1);
    // Geometry is clicked before Algebra, yet chapterIds comes out 1, 2, in list order. No chosen
    // type gives 0, and the approved option gives unapproved false.
    clickRow(w->lstChapters(), 0);
    exportdata::ExportChoices c = w->choices();
    EXPECT_EQ(c.chapterIds, (QList<qint64> { 1, 2 }));
    EXPECT_TRUE(c.topicIds.isEmpty());
    EXPECT_EQ(c.questionTypeId, 0);
    EXPECT_FALSE(c.unapproved);

    // Topics chosen under one chapter: the other chapter gives no question.
    w->chkShowTopic()->setChecked(true);
    // The row is found by text, because the topics of both chapters are listed, ordered by topic
    // number.
    clickRow(w->lstTopic(), rowOf(w->lstTopic(), QStringLiteral("Triangles(3)")));
    c = w->choices();
    EXPECT_EQ(c.topicIds, QList<qint64> { 21 });
    const QString html = w->createOnlyPreview_Updated();
    EXPECT_FALSE(html.contains(QStringLiteral("Chapter : &nbsp;1)&nbsp;Algebra")));
    EXPECT_TRUE(html.contains(QStringLiteral("Chapter : &nbsp;2)&nbsp;Geometry")));
    // The 3 blocks are Geometry's questions under Triangles; Algebra gets no heading, as none of
    // its questions is in topic 21.
    EXPECT_EQ(html.count(QStringLiteral("Question ID:")), 3);
    EXPECT_EQ(html, w->createOnlyPreview_UpdatedQtype());
}

TEST_F(ExportWindowTest, ClearEmptiesTheCourseChoicesAndKeepsTheOptions)
{
    addBank();
    frmExportData* w = openOnMaths();
    w->OptApprovedQuestions(0)->click();
    w->cboQuestionType()->setListIndex(typeRow(w->cboQuestionType(), 1));
    clickRow(w->lstChapters(), 0);
    w->chkShowTopic()->setChecked(true);
    w->txtSaveFilePath()->setText(QStringLiteral("/somewhere"));
    const QStringList topics = rows(w->lstTopic());
    // Under unapproved and type 1, Equations holds question 121 alone and Inequalities holds none.
    // ASSERT stops here, so the later comparison starts from a known list.
    ASSERT_EQ(topics, (QStringList { "Equations(1)", "Inequalities(0)" }));

    // Emits the button's clicked signal directly, as a user click would.
    w->imageButton(QStringLiteral("lblClear"))->clicked();
    EXPECT_EQ(w->lstChapters()->ListCount(), 0);
    EXPECT_EQ(w->cboSubjects()->ListCount(), 0);
    EXPECT_EQ(w->cboClass()->ListCount(), 0);
    // The board list is filled again with "ALL" and Board1, and nothing is chosen.
    EXPECT_EQ(w->cboBoard()->ListIndex(), -1);
    EXPECT_EQ(w->cboBoard()->ListCount(), 2);
    EXPECT_EQ(w->cboQuestionType()->ListIndex(), -1);
    EXPECT_FALSE(w->chkSelectAll()->isChecked());
    // The typed folder goes back to the program folder, while the topic list, Show Topic and the
    // approval option keep their state.
    EXPECT_EQ(w->txtSaveFilePath()->text(), platform::programFolder());
    EXPECT_FALSE(w->imageButton(QStringLiteral("lblExport"))->isEnabled());
    EXPECT_EQ(rows(w->lstTopic()), topics);
    EXPECT_TRUE(w->chkShowTopic()->isChecked());
    EXPECT_TRUE(w->OptApprovedQuestions(0)->isChecked());
}

TEST_F(ExportWindowTest, TheOutputFolderComesFromTheFolderPicker)
{
    addBank();
    frmExportData* w = openOnMaths();
    // Chapters are ticked first; the picker is then opened through the button's signal.
    w->chkSelectAll()->setChecked(true);
    dialogs->choosePath(QStringLiteral("/tmp/papers"));
    w->imageButton(QStringLiteral("lblBrowseWord"))->clicked();
    // The picker asks for a folder with this caption, and the path it returns fills the output
    // box.
    EXPECT_EQ(dialogs->last().kind, dialogs::Kind::Folder);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Please select a destination folder."));
    EXPECT_EQ(w->txtSaveFilePath()->text(), QStringLiteral("/tmp/papers"));

    // An empty answer from the picker keeps the last folder; here the handler is called directly
    // instead.
    dialogs->choosePath(QString());
    w->lblBrowseWord_Click();
    EXPECT_EQ(w->txtSaveFilePath()->text(), QStringLiteral("/tmp/papers"));
}

TEST_F(ExportWindowTest, ButtonsLightUnderThePointerAndGoBackOverTheWindow)
{
    frmExportData* w = open();
    // Naming a button swaps its picture 0 for picture 1, while the other buttons keep picture 0.
    w->MakeRolloverEffect(QStringLiteral("lblPreview"));
    EXPECT_TRUE(w->imageButtonPicture(QStringLiteral("lblPreview"), 0)->isHidden());
    EXPECT_FALSE(w->imageButtonPicture(QStringLiteral("lblPreview"), 1)->isHidden());
    EXPECT_FALSE(w->imageButtonPicture(QStringLiteral("lblExport"), 0)->isHidden());
    // An unknown name changes nothing, so lblPreview stays on picture 1.
    w->MakeRolloverEffect(QStringLiteral("lblUnknown"));
    EXPECT_FALSE(w->imageButtonPicture(QStringLiteral("lblPreview"), 1)->isHidden());
    // An empty name, as over the window itself, puts lblPreview back on picture 0.
    w->MakeRolloverEffect(QString());
    EXPECT_FALSE(w->imageButtonPicture(QStringLiteral("lblPreview"), 0)->isHidden());
    EXPECT_TRUE(w->imageButtonPicture(QStringLiteral("lblPreview"), 1)->isHidden());
}

TEST_F(ExportWindowTest, CloseIsRefusedWhileAnExportRuns)
{
    frmExportData* w = open();
    w->ExportRunning = true;
    // An answer is queued, yet no dialog is shown: while an export runs, CloseForm returns false
    // without asking anything.
    dialogs->answer(6);
    EXPECT_FALSE(w->CloseForm());
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmExportData")));
    EXPECT_TRUE(modMainModule::ChildFormOpen);

    // Once the flag is cleared, the same call closes and unloads the window and clears
    // ChildFormOpen.
    w->ExportRunning = false;
    dialogs->clear();
    EXPECT_TRUE(w->CloseForm());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmExportData")));
    EXPECT_FALSE(modMainModule::ChildFormOpen);
}
