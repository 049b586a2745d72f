// Stored templates opened again in the template window, by Edit and by the name list: the face they
// leave, the dialogs they open, what a save right after writes, and damaged templates.

#include "TemplateEntryFixture.h"

#include "controls/ctrlPageControl.h"
#include "platform/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using namespace modMainModule;

// Fixture on top of TemplateEntry. It writes T_Template rows directly, opens them through the list
// grid's Edit, and reads back the window's lists, level boxes and the stored row as text so they
// can be compared.
class TemplateLoad : public TemplateEntry
{
public:
    // Adds the rows the load tests depend on and resets the three load globals. The tests inspect
    // those globals after each Edit, so every test starts from false, 0 and false.
    void SetUp() override
    {
        // The base setup runs first; the rows below only add to its data.
        TemplateEntry::SetUp();
        // A chapter of the same name in another subject, one stored with outer blanks, and a subject
        // without chapters.
        exec("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES "
             "(4, 2, 2, 'Motion'), (5, 1, 3, ' Waves ')");
        // Biology is the subject 3 that the subject-wise template in
        // TheSelectionTypesOpenTheirDialogsPreset names, so only Physics ends up ticked there.
        exec("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (3, 1, 'Biology')");
        // Topic 1 of chapter 1 holds 1-mark questions of its own.
        for (int i = 0; i < 4; ++i)
            TemplateTest::exec(
                QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                               "QuestionLevelID, Marks, IsApproved) VALUES (?, 1, 1, 1, 1, 1, 1)"),
                { 500 + i });
        // One question of each further mark, so that the panel offers eleven marks.
        for (int mark = 4; mark <= 12; ++mark)
            TemplateTest::exec(
                QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                               "QuestionLevelID, Marks, IsApproved) VALUES (?, 1, 0, 1, 1, ?, 1)"),
                { 600 + mark, mark });
        TemplateEditInProgress = false;
        LoadedTemplateTypeID = 0;
        TemplateHasTopics = false;
    }

    // Writes a template row without going through the window's save, so damaged or unusual
    // parameters are stored verbatim. Subject, board and class are always 1. A null QVariant as
    // duration stores NULL, which the "no duration" failure case needs.
    void store(qint64 id, const QString& name, int type, const QString& parameter, const QVariant& duration = 60)
    {
        TemplateTest::exec(QStringLiteral("INSERT INTO T_Template (TemplateID, TemplateName, Duration, testtypeId, "
                                          "Parameter, SubjectId, BoardId, ClassId) VALUES (?, ?, ?, ?, ?, 1, 1, 1)"),
            { id, name, duration, type, parameter });
    }

    // One stored row as text. Comparing text rather than numbers also catches a change of SQLite
    // storage class, since a REAL 100.0 cast to TEXT reads "100.0" where an integer reads "100".
    struct Row
    {
        QString parameter;
        QString duration;
        QString type;
        // All three fields must match; RoundTripThroughTheSelectionDialogs compares whole rows
        // with it.
        bool operator==(const Row& o) const
        {
            return parameter == o.parameter && duration == o.duration && type == o.type;
        }
    };

    // Reads each column with its own query, cast to text in SQL, so the comparison sees the stored
    // form rather than a converted QVariant.
    Row row(qint64 id)
    {
        const auto text = [&](const char* column) {
            // The column name is pasted into the SQL text, and only the fixed names given by row()
            // reach it; the id is bound.
            return value(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM T_Template WHERE TemplateID = ?")
                             .arg(QLatin1String(column)),
                { id })
                .toString();
        };
        return { text("Parameter"), text("Duration"), text("testtypeId") };
    }

    // Edit on the grid row of the template.
    void edit(frmTemplate* w, qint64 id)
    {
        // The list view is shown first so the grid holds its rows before one is picked.
        w->ExecuteAction(action::INT_LIST, -1);
        FlexGrid* g = w->grid();
        // Row 0 is the header, so the scan starts at 1 and matches column 0 against the id as a
        // number.
        for (int r = 1; r < g->Rows(); ++r) {
            if (g->TextMatrix(r, 0).toLongLong() == id) {
                // Both the current row and the selected row are moved to the template before Edit
                // is run on it.
                g->setRow(r);
                g->setRowSel(r);
                w->ExecuteAction(action::INT_EDIT, -1);
                return;
            }
        }
        // A missing row fails the test but does not stop it, so the caller's later checks still
        // run against whatever the window shows.
        ADD_FAILURE() << "no grid row for template " << id;
    }

    // Indices of the selected rows in ascending order, for comparison with lists built from rowOf.
    static QList<int> ticked(TwoColumnList* list)
    {
        QList<int> rows;
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->Selected(i))
                rows << i;
        return rows;
    }

    // Joins the checked level boxes in order; for example, boxes 0 and 2 checked give "L1L3".
    static QString levels(frmTemplate* w)
    {
        QString s;
        for (int i = 0; i < 3; ++i)
            if (w->chkDifficulty(i)->isChecked())
                s += QStringLiteral("L%1").arg(i + 1);
        return s;
    }

    // The row of the list whose id is given, or -1.
    static int rowOf(TwoColumnList* list, qint64 id)
    {
        // Matches ItemData against the id, so lists are compared by id whatever the order or names
        // of their rows.
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->ItemData(i) == id)
                return i;
        return -1;
    }

    // True if any prompt since the last clear used style 16, the style every load failure in
    // FailuresAreReportedAndLeaveAUsableWindow is expected to show.
    bool reportedLoadError() const
    {
        for (const auto& r : dialogs->asked())
            if (r.style == 16)
                return true;
        return false;
    }
};

// Saved in the window, opened by Edit and saved unchanged: the row reads as before, byte for byte.
TEST_F(TemplateLoad, RoundTripPerStoredType)
{
    // One template per case: the subject row and chapter rows to tick, whether the first topic is
    // ticked, the steps that fill the rest of the face, and the testtypeId the save must write.
    struct Case
    {
        const char* what;
        int subject; // list row of the subject
        QList<int> chapters;
        bool topics; // the first topic row chosen
        std::function<void(frmTemplate*)> arrange;
        const char* stored; // testtypeId
    };
    // Builds the steps for a template counted by questions: the type position, the question option
    // optQMD(1), the count, and both duration boxes. An empty string leaves a box blank.
    const auto count = [](int position, int questions, const char* hours, const char* minutes) {
        return [=](frmTemplate* w) {
            setPosition(w, position);
            w->optQMD(1)->click();
            w->txtTotalQuestions()->setText(QString::number(questions));
            w->txtDuration(0)->setText(QLatin1String(hours));
            w->txtDuration(1)->setText(QLatin1String(minutes));
        };
    };
    // Builds the steps for a template counted by marks with optQMD(0). The total may be
    // fractional, as in "12.5", and only the minutes box is filled, with 150.
    const auto marks = [](int position, const char* total) {
        return [=](frmTemplate* w) {
            setPosition(w, position);
            w->optQMD(0)->click();
            w->txtTotalMarks()->setText(QLatin1String(total));
            w->txtDuration(1)->setText(QStringLiteral("150"));
        };
    };
    // Steps for the mark layout at position 3, ticking levels 1 and 3. setChecked does not emit
    // clicked, so the box handler is called by hand to make the window pick up the change.
    const auto markRows = [](frmTemplate* w) {
        setPosition(w, 3);
        for (int i = 0; i < 3; ++i)
            w->chkDifficulty(i)->setChecked(i != 1);
        w->chkDifficulty_Click();
        chooseMark(w, 0, QStringLiteral("1"));
        w->txtSelected(0)->setText(QStringLiteral("3"));
        // With no topics listed, a second mark row is added: mark 3 with two questions. With
        // topics listed, only the 1-mark row is filled, the mark that the topic's own questions
        // from SetUp carry.
        if (!w->LstTopics()->ListCount()) {
            chooseMark(w, 1, QStringLiteral("3"));
            w->txtSelected(1)->setText(QStringLiteral("2"));
        }
        w->txtDuration(1)->setText(QStringLiteral("45"));
    };
    // Positions 0 to 3 are expected to store testtypeId 2, 3, 4 and 9; each is tried with and
    // without topics.
    const QList<Case> cases = {
        { "unit", 0, { 0 }, false, count(0, 25, "1", "40"), "2" },
        { "unit with topics", 0, { 0, 1 }, true, marks(0, "12.5"), "2" },
        { "final", 1, { 0 }, false, count(1, 5, "", "59"), "3" },
        { "final with topics", 0, { 0 }, false, marks(1, "20"), "3" },
        { "objective", 0, { 1 }, false, marks(2, "30"), "4" },
        { "objective with topics", 0, { 0 }, true, count(2, 4, "2", ""), "4" },
        { "mark-wise", 0, { 0 }, false, markRows, "9" },
        { "mark-wise with topics", 0, { 0 }, true, markRows, "9" },
    };
    qint64 id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window for each case, unloaded at the end of the loop, so no face state passes
        // from one case to the next.
        frmTemplate* w = open();
        w->ExecuteAction(action::INT_ADD, -1);
        w->CboBoard()->setListIndex(0);
        w->CboClass()->setListIndex(0);
        // The subject is both made current and selected before any chapter row is ticked.
        w->lstSubject()->setListIndex(c.subject);
        w->lstSubject()->setSelected(c.subject, true);
        for (int r : c.chapters)
            w->lstChapters()->setSelected(r, true);
        if (c.topics) {
            w->ChkShowTopic()->click();
            w->LstTopics()->setSelected(0, true);
        }
        w->txtTemplateName()->setText(QLatin1String(c.what));
        c.arrange(w);
        // Cleared so that saw() only looks at the prompts from this save.
        dialogs->clear();
        w->lblSave_Click();
        ASSERT_TRUE(dialogs->saw(QStringLiteral("saved successfully"))) << dialogs->texts().join('|').toStdString();
        // The save hands out the id, so the newest row is taken as the one just written.
        id = value(QStringLiteral("SELECT MAX(TemplateID) FROM T_Template")).toLongLong();
        const Row before = row(id);
        EXPECT_EQ(before.type, QLatin1String(c.stored));
        // A tpcId piece is expected when a topic was ticked. It is also expected for the final
        // type on subject row 0, where no topic was ticked.
        EXPECT_EQ(before.parameter.startsWith(QStringLiteral("tpcId=")),
            c.topics || (QLatin1String(c.stored) == QLatin1String("3") && c.subject == 0));

        // The round trip proper: open the row by Edit, check that it loaded cleanly into the entry
        // face, then save with nothing changed.
        dialogs->clear();
        edit(w, id);
        EXPECT_FALSE(reportedLoadError()) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(w->frAddUpdateView()->isVisibleTo(w));
        // The loaded type is the stored testtypeId as a number; for example, "9" gives 9.
        EXPECT_EQ(LoadedTemplateTypeID, QString(QLatin1String(c.stored)).toInt());
        // TemplateHasTopics stays false after a successful Edit, even for templates stored with
        // topics.
        EXPECT_FALSE(TemplateHasTopics);
        w->lblSave_Click();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("saved successfully"))) << dialogs->texts().join('|').toStdString();
        const Row after = row(id);
        // All three columns must read exactly as before, so the load and the save agree on every
        // piece of the parameter and on the duration.
        EXPECT_EQ(after.parameter, before.parameter);
        EXPECT_EQ(after.duration, before.duration);
        EXPECT_EQ(after.type, before.type);
        Forms::unload(QStringLiteral("frmTemplate"));
    }
}

// The selection types keep their counts in the dialog: Edit opens it preset, with the stored duration,
// and its Save writes the template back unchanged.
TEST_F(TemplateLoad, RoundTripThroughTheSelectionDialogs)
{
    // Selection types at positions 4, 5 and 6, expected to store testtypeIds 8, 10 and 12; only
    // the topic-wise one needs a topic ticked.
    struct Case
    {
        const char* what;
        int position;
        bool topics;
        const char* stored;
    };
    const QList<Case> cases = {
        { "chapter-wise", 4, false, "8" },
        { "topic-wise", 5, true, "10" },
        { "subject-wise", 6, false, "12" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmTemplate* w = openEntry({ 0 }, QLatin1String(c.what));
        if (c.topics) {
            w->ChkShowTopic()->click();
            w->LstTopics()->setSelected(0, true);
        }
        // The durations the dialog shows on the second pass, each as "hours|minutes".
        QStringList durations;
        bool editing = false;
        // The driver runs each modal selection dialog. On the first pass it types 2 into the count
        // column of row 1 and sets a duration of 1 hour 40. On the second pass it only records the
        // preset duration boxes. Both passes press Generate, which saves the template.
        core::setModalDriver([&](QDialog& d) {
            auto& s = static_cast<SelectionDialog&>(d);
            if (editing) {
                durations << s.txtDuration(0)->text() + QLatin1Char('|') + s.txtDuration(1)->text();
            } else {
                s.msfgQuestions()->setRow(1);
                s.msfgQuestions()->setCol(s.countColumn());
                s.msfgQuestions_KeyPress('2');
                s.txtDuration(0)->setText(QStringLiteral("1"));
                s.txtDuration(1)->setText(QStringLiteral("40"));
            }
            s.lblGenerateTest_Click();
        });
        dialogs->clear();
        // Choosing a selection type opens its dialog at once, so the save has already happened
        // when setPosition returns.
        setPosition(w, c.position);
        ASSERT_TRUE(dialogs->saw(QStringLiteral("saved successfully"))) << dialogs->texts().join('|').toStdString();
        const qint64 id = value(QStringLiteral("SELECT MAX(TemplateID) FROM T_Template")).toLongLong();
        const Row before = row(id);
        EXPECT_EQ(before.type, QLatin1String(c.stored));
        // 1 hour and 40 minutes are stored as 100 minutes, and as an integer, since the text cast
        // reads "100".
        EXPECT_EQ(before.duration, QStringLiteral("100"));

        // Set before Edit so the driver records the preset instead of typing new values.
        editing = true;
        dialogs->clear();
        edit(w, id);
        EXPECT_FALSE(reportedLoadError()) << dialogs->texts().join('|').toStdString();
        // Edit opens exactly one dialog, preset with the stored 100 minutes shown as 1 and 40.
        EXPECT_EQ(durations, QStringList { QStringLiteral("1|40") });
        EXPECT_TRUE(dialogs->saw(QStringLiteral("saved successfully")));
        EXPECT_TRUE(row(id) == before) << row(id).parameter.toStdString() << " vs " << before.parameter.toStdString();
        EXPECT_EQ(LoadedTemplateTypeID, QString(QLatin1String(c.stored)).toInt());
        // The save after Edit updated the row instead of adding a second one.
        EXPECT_EQ(count(QStringLiteral("T_Template")), 1);
        // The driver, both tables and the window are cleared so the count of one also holds in the
        // next case.
        core::clearModalDriver();
        exec("DELETE FROM T_Template");
        exec("DELETE FROM T_TemplateSubject");
        Forms::unload(QStringLiteral("frmTemplate"));
    }
}

// Stored minutes are split over the two duration boxes. 150 gives 2 and 30; a whole hour leaves
// the minutes box empty; under an hour, 0 included, the hours box stays empty.
TEST_F(TemplateLoad, DurationBoxes)
{
    const struct
    {
        int minutes;
        const char* hours;
        const char* rest;
    } cases[] = { { 150, "2", "30" }, { 120, "2", "" }, { 59, "", "59" }, { 0, "", "0" } };
    int id = 1;
    // All rows are stored before the window opens, with ids 1 to 4 in the order of the cases.
    for (const auto& c : cases)
        store(id++, QStringLiteral("D%1").arg(c.minutes), 2, QStringLiteral("chId=1;lvlid=1;noq=5;0"), c.minutes);
    frmTemplate* w = open();
    id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        edit(w, id++);
        EXPECT_EQ(w->txtDuration(0)->text(), QLatin1String(c.hours));
        EXPECT_EQ(w->txtDuration(1)->text(), QLatin1String(c.rest));
    }
    // Loading valid durations raises no prompt at all.
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join('|').toStdString();
}

// What each stored type leaves on the face.
TEST_F(TemplateLoad, TheFaceATemplateLeaves)
{
    // lvlid=1,3 should tick the first and third level boxes and set SelectedLevelList to the same
    // text. noq=5;0 chooses the question-count option with 5.
    store(1, QStringLiteral("levels"), 2, QStringLiteral("chId=1;lvlid=1,3;noq=5;0"));
    // With tpcId present, the topic box is ticked along with chapters 1 and 2 and topic 1.
    // noq=0;10 counts by marks, so the marks option is chosen with a total of 10.
    store(2, QStringLiteral("topics"), 2, QStringLiteral("tpcId=1;chId=1,2;lvlid=2;noq=0;10"));
    // For the final type, the test type box is expected at index 1 and every listed chapter
    // ticked, although the parameter names only chapter 1. Subject 1 lists three chapters, chapter
    // 5 from SetUp among them.
    store(3, QStringLiteral("final"), 3, QStringLiteral("chId=1;lvlid=1;noq=5;0"));
    // mrks=3-2,1-5, is read as two mark rows: mark 3 with 2 questions and mark 1 with 5. The third
    // row stays empty and the total reads 2 + 5 = 7.
    store(4, QStringLiteral("marks"), 9, QStringLiteral("chId=1;lvlid=1;mrks=3-2,1-5,"));
    frmTemplate* w = open();

    edit(w, 1);
    EXPECT_EQ(levels(w), QStringLiteral("L1L3"));
    EXPECT_EQ(SelectedLevelList, QStringLiteral("1,3"));
    EXPECT_TRUE(w->optQMD(1)->isChecked());
    EXPECT_EQ(w->txtTotalQuestions()->text(), QStringLiteral("5"));
    EXPECT_FALSE(w->ChkShowTopic()->isChecked());

    edit(w, 2);
    EXPECT_TRUE(w->ChkShowTopic()->isChecked());
    EXPECT_EQ(ticked(w->lstChapters()), (QList<int> { rowOf(w->lstChapters(), 1), rowOf(w->lstChapters(), 2) }));
    EXPECT_EQ(ticked(w->LstTopics()), QList<int> { rowOf(w->LstTopics(), 1) });
    EXPECT_EQ(w->LstTopics()->ListCount(), 2);
    EXPECT_TRUE(w->optQMD(0)->isChecked());
    EXPECT_EQ(w->txtTotalMarks()->text(), QStringLiteral("10"));
    EXPECT_EQ(levels(w), QStringLiteral("L2"));
    EXPECT_FALSE(TemplateHasTopics);

    edit(w, 3);
    EXPECT_EQ(w->CboTesttypes()->ListIndex(), 1);
    EXPECT_EQ(ticked(w->lstChapters()).size(), w->lstChapters()->ListCount());
    EXPECT_EQ(w->lstChapters()->ListCount(), 3);

    edit(w, 4);
    EXPECT_EQ(w->CboTesttypes()->ListIndex(), 3);
    // The mark panel frame is shown for type 9.
    EXPECT_TRUE(w->fraLevelOrMarks()->isVisibleTo(w));
    EXPECT_EQ(w->cboRange(0)->currentText(), QStringLiteral("3"));
    EXPECT_EQ(w->txtSelected(0)->text(), QStringLiteral("2"));
    EXPECT_EQ(w->lblItemsInRange(0)->text(), QStringLiteral("4"));
    EXPECT_EQ(w->cboRange(1)->currentText(), QStringLiteral("1"));
    EXPECT_EQ(w->txtSelected(1)->text(), QStringLiteral("5"));
    EXPECT_EQ(w->cboRange(2)->currentIndex(), -1);
    EXPECT_EQ(w->lblTotal(2)->text(), QStringLiteral("Questions: 7"));
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join('|').toStdString();
}

// The name list opens the template of the entry chosen, and levels come back as stored.
TEST_F(TemplateLoad, TheNameListOpensTheChosenTemplate)
{
    // Two templates share a name, so the window must tell them apart by id, not by name.
    store(1, QStringLiteral("Twin"), 2, QStringLiteral("chId=1;lvlid=3;noq=5;0"));
    store(2, QStringLiteral("Twin"), 2, QStringLiteral("chId=2;lvlid=1,3;noq=7;0"));
    frmTemplate* w = open();
    ASSERT_EQ(w->cmbTemplateName()->ListCount(), 2);
    // No order of the name list is assumed: the index whose data is id 2 is looked up.
    const int second = w->cmbTemplateName()->ItemData(0) == 2 ? 0 : 1;
    // Choosing an entry in the name list loads it without Edit. The second template gives 7
    // questions, chapter 2 and levels 1 and 3.
    w->cmbTemplateName()->setListIndex(second);
    EXPECT_EQ(w->txtTemplateName()->text(), QStringLiteral("Twin"));
    EXPECT_EQ(w->txtTotalQuestions()->text(), QStringLiteral("7"));
    EXPECT_EQ(ticked(w->lstChapters()), QList<int> { rowOf(w->lstChapters(), 2) });
    EXPECT_EQ(levels(w), QStringLiteral("L1L3"));
    // Switching back loads the first template over the second, including level 3 on its own.
    w->cmbTemplateName()->setListIndex(1 - second);
    EXPECT_EQ(w->txtTotalQuestions()->text(), QStringLiteral("5"));
    EXPECT_EQ(levels(w), QStringLiteral("L3"));
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join('|').toStdString();
}

// Chapter-wise and subject-wise templates keep their counts in a selection string. Edit is
// expected to fill the shared lists and open the matching dialog with the stored duration.
TEST_F(TemplateLoad, TheSelectionTypesOpenTheirDialogsPreset)
{
    // Each chapter-wise entry has four fields, which the checks below read as chapter, question
    // type, count and section number. So "1=1=4=2,2=1=0=1" gives chapters 1,2, types 1,1, counts
    // 4,0 and sections 2,1.
    store(1, QStringLiteral("cw"), 8, QStringLiteral("1=1=4=2,2=1=0=1"), 90);
    // Subject-wise entries have three fields with the subject first; subject 3 is Biology, which
    // has no chapters.
    store(2, QStringLiteral("sw"), 12, QStringLiteral("1=1=3,3=1=1"), 45);
    frmTemplate* w = open();
    QStringList seen;
    // Records each dialog's object name and duration boxes, then closes it without generating, so
    // nothing is saved from it.
    core::setModalDriver([&](QDialog& d) {
        auto& s = static_cast<SelectionDialog&>(d);
        seen << s.objectName() + QLatin1Char(':') + s.txtDuration(0)->text() + QLatin1Char('|')
                + s.txtDuration(1)->text();
        s.imgClose_Click();
    });
    // The answer 6 is queued before each Edit, for any question the load asks.
    dialogs->answer(6);
    edit(w, 1);
    EXPECT_EQ(TemplateChapterIDList, QStringLiteral("1,2"));
    EXPECT_EQ(TemplateQuestionCounts, QStringLiteral("4,0"));
    EXPECT_EQ(TemplateSectionNos, QStringLiteral("2,1"));
    EXPECT_EQ(TemplateQuestionTypeIDs, QStringLiteral("1,1"));
    EXPECT_EQ(ticked(w->lstChapters()), (QList<int> { rowOf(w->lstChapters(), 1), rowOf(w->lstChapters(), 2) }));
    EXPECT_FALSE(w->ChkShowTopic()->isChecked());

    dialogs->answer(6);
    edit(w, 2);
    // Both subjects stay in the list text, even though only Physics is ticked.
    EXPECT_EQ(TemplateSubjectIDList, QStringLiteral("1,3"));
    // Biology has no chapters: only Physics is chosen.
    EXPECT_EQ(ticked(w->lstSubject()), QList<int> { rowOf(w->lstSubject(), 1) });
    // 90 minutes show as 1 and 30, while 45 minutes leave the hours box empty.
    EXPECT_EQ(seen,
        (QStringList { SelectionDialog::formName(SelectionKind::ChapterWise) + QStringLiteral(":1|30"),
            SelectionDialog::formName(SelectionKind::SubjectWise) + QStringLiteral(":|45") }));
    // Closing the dialog is not reported as a load failure.
    EXPECT_FALSE(reportedLoadError()) << dialogs->texts().join('|').toStdString();
}

// Names that repeat or hold quotes, ids that are not whole numbers, chapters matched by id.
TEST_F(TemplateLoad, TemplatesAreOpenedByTheirId)
{
    // Ids 1 and 2 share a name, id 3 holds quotes, and id 4 has chapter pieces that are not whole
    // numbers.
    store(1, QStringLiteral("Same"), 2, QStringLiteral("chId=1;lvlid=1;noq=5;0"));
    store(2, QStringLiteral("Same"), 2, QStringLiteral("chId=2;lvlid=1;noq=9;0"));
    store(3, QStringLiteral("Say \"hi\""), 2, QStringLiteral("chId=1,5;lvlid=1;noq=3;0"));
    // Of the chId pieces 1, "2) OR (1", x and 3, only the whole numbers 1 and 3 are expected to be
    // ticked.
    store(4, QStringLiteral("Unsafe"), 2, QStringLiteral("chId=1,2) OR (1,x,3;lvlid=1;noq=4;0"));
    frmTemplate* w = open();

    edit(w, 2);
    // Edit opened row 2 by its id, not the first row with that name.
    EXPECT_EQ(w->m_TempID, 2);
    EXPECT_EQ(w->txtTotalQuestions()->text(), QStringLiteral("9"));
    EXPECT_EQ(ticked(w->lstChapters()), QList<int> { rowOf(w->lstChapters(), 2) });

    edit(w, 3);
    EXPECT_EQ(w->txtTemplateName()->text(), QStringLiteral("Say \"hi\""));
    EXPECT_EQ(w->txtTotalQuestions()->text(), QStringLiteral("3"));
    // Chapter 5 is stored as " Waves ": by id it is found.
    EXPECT_EQ(ticked(w->lstChapters()), (QList<int> { rowOf(w->lstChapters(), 1), rowOf(w->lstChapters(), 5) }));
    // Subject 2 has a "Motion" too: it is neither chosen nor ticked.
    EXPECT_EQ(rowOf(w->lstChapters(), 4), -1);
    EXPECT_EQ(ticked(w->lstSubject()), QList<int> { rowOf(w->lstSubject(), 1) });

    edit(w, 4);
    EXPECT_EQ(w->txtTotalQuestions()->text(), QStringLiteral("4"));
    EXPECT_EQ(ticked(w->lstSubject()), (QList<int> { rowOf(w->lstSubject(), 1), rowOf(w->lstSubject(), 2) }));
    EXPECT_EQ(ticked(w->lstChapters()), (QList<int> { rowOf(w->lstChapters(), 1), rowOf(w->lstChapters(), 3) }));
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join('|').toStdString();

    // Saved from there, the edit goes to the template opened.
    w->lblSave_Click();
    // The save after Edit writes to row 4 with the dropped pieces gone, and row 1, with the same
    // name as row 2, is untouched.
    EXPECT_EQ(row(4).parameter, QStringLiteral("chId=1,3;lvlid=1;noq=4;0"));
    EXPECT_EQ(row(1).parameter, QStringLiteral("chId=1;lvlid=1;noq=5;0"));
}

// A damaged or vanished template: one error report, what was set stays, the window goes on working.
TEST_F(TemplateLoad, FailuresAreReportedAndLeaveAUsableWindow)
{
    // Eleven mark rows of one question each, marks 1 and 3 and then 4 to 12, while the panel holds
    // ten.
    QString marks = QStringLiteral("1-1,3-1,");
    for (int mark = 4; mark <= 12; ++mark)
        marks += QStringLiteral("%1-1,").arg(mark);
    // Each case pairs a stored row with the single message its load must show.
    const struct
    {
        const char* what;
        int type;
        QString parameter;
        QVariant duration;
        const char* message;
    } cases[] = {
        { "chapters deleted", 2, QStringLiteral("tpcId=7;chId=70,71;lvlid=1;noq=5;0"), 60,
            "None of the template's chapters exists any more." },
        { "eleven mark rows", 9, QStringLiteral("chId=1;lvlid=1;mrks=") + marks, 60,
            "The template has more mark rows than the panel." },
        { "no count piece", 2, QStringLiteral("chId=1;lvlid=1"), 60, "The template has no question count." },
        { "no duration", 2, QStringLiteral("chId=1;lvlid=1;noq=5;0"), QVariant(), "The template has no duration." },
        { "empty selection entry", 8, QStringLiteral("1=1=4=1,"), 60,
            "An entry of the template's selection is incomplete." },
    };
    // All damaged rows are stored before the window opens, with ids 1 to 5 in the order of the
    // cases.
    int id = 1;
    for (const auto& c : cases)
        store(id++, QLatin1String(c.what), c.type, c.parameter, c.duration);
    frmTemplate* w = open();
    id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        // Reset before each Edit, so the checks below prove that a failed load leaves both
        // untouched.
        TemplateHasTopics = false;
        LoadedTemplateTypeID = 0;
        edit(w, id);
        // Exactly one prompt per failure, not one for each piece that goes wrong.
        ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(dialogs->last().text, QLatin1String(c.message));
        EXPECT_EQ(dialogs->last().style, 16);
        EXPECT_FALSE(TemplateHasTopics);
        EXPECT_EQ(LoadedTemplateTypeID, 0);
        // The face stays usable and saves over the template opened, and no other.
        EXPECT_TRUE(w->frAddUpdateView()->isVisibleTo(w));
        // The window keeps the failed template's id, so a save from the face goes to that row.
        EXPECT_EQ(w->m_TempID, id);
        ++id;
    }
    // The mark rows set before the eleventh stay.
    edit(w, 2);
    EXPECT_EQ(w->txtSelected(9)->text(), QStringLiteral("1"));
    EXPECT_EQ(w->lblTotal(2)->text(), QStringLiteral("Questions: 10"));

    // A template deleted after the list was shown.
    w->ExecuteAction(action::INT_LIST, -1);
    w->grid()->setRow(1);
    w->grid()->setRowSel(1);
    exec("DELETE FROM T_Template WHERE TemplateID = 1");
    dialogs->clear();
    w->ExecuteAction(action::INT_EDIT, -1);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The template no longer exists."));

    // The name list reports as well.
    w->ExecuteAction(action::INT_LIST, -1);
    dialogs->clear();
    for (int i = 0; i < w->cmbTemplateName()->ListCount(); ++i)
        if (w->cmbTemplateName()->ItemData(i) == 3)
            w->cmbTemplateName()->setListIndex(i);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The template has no question count."));
}

// The window cannot write a question-type-wise template back: it refuses to open one, and nothing is
// saved over it.
TEST_F(TemplateLoad, AQuestionTypeWiseTemplateIsNeverRewritten)
{
    // A type 6 parameter with qty, solve and comment pieces and a font at the end.
    const QString parameter = QStringLiteral("chId=1;lvlid=1;qty=1-2-3,;solve=2/;comment=Do two;Arial");
    store(1, QStringLiteral("Types"), 6, parameter);
    frmTemplate* w = open();
    // Edit is refused with one prompt, the window stays on the list, and no template id is taken.
    edit(w, 1);
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("A question-type-wise template cannot be changed here. Apply it in the test builder instead."));
    EXPECT_TRUE(w->frListView()->isVisibleTo(w));
    EXPECT_FALSE(w->chkUpdate()->isChecked());
    EXPECT_EQ(w->m_TempID, 0);

    // A double click on the grid is refused as well, leaving isEdit false.
    w->grid_DblClick();
    EXPECT_TRUE(w->frListView()->isVisibleTo(w));
    EXPECT_FALSE(w->isEdit);

    // Even a save forced from the entry face cannot reach it.
    w->ExecuteAction(action::INT_ADD, -1);
    w->txtTemplateName()->setText(QStringLiteral("Types"));
    w->CboBoard()->setListIndex(0);
    w->CboClass()->setListIndex(0);
    w->lstSubject()->setListIndex(0);
    w->lstSubject()->setSelected(0, true);
    w->lstChapters()->setSelected(0, true);
    setPosition(w, 0);
    w->optQMD(1)->click();
    w->txtTotalQuestions()->setText(QStringLiteral("5"));
    w->txtDuration(1)->setText(QStringLiteral("30"));
    w->lblSave_Click();
    EXPECT_EQ(row(1).type, QStringLiteral("6"));
    EXPECT_EQ(row(1).parameter, parameter);
}

// The entry face shows its own Save and List View only, and the mark-wise note has room for its text.
TEST_F(TemplateLoad, TheEntryFaceShowsNothingBehindIt)
{
    // A plain unit template, opened twice: by Edit and by a double click on the grid.
    store(1, QStringLiteral("unit"), 2, QStringLiteral("chId=1;lvlid=1;noq=5;0"));
    frmTemplate* w = open();
    edit(w, 1);
    ASSERT_TRUE(w->frAddUpdateView()->isVisibleTo(w));
    // The page bar is hidden on the entry face.
    EXPECT_FALSE(w->pageBar()->isVisibleTo(w));

    w->ExecuteAction(action::INT_LIST, -1);
    w->grid()->setRow(1);
    w->grid()->setRowSel(1);
    w->grid_DblClick();
    EXPECT_FALSE(w->pageBar()->isVisibleTo(w));
    // lblTempName is not visible on the entry face either.
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("lblTempName"))->isVisibleTo(w));

    // The mark-wise position shows the note lblmsgmarkwise.
    setPosition(w, 3);
    auto* note = w->findChild<QLabel*>(QStringLiteral("lblmsgmarkwise"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisibleTo(w));
    // heightForWidth at the note's width must not exceed its height, so the wrapped text fits
    // without being cut.
    EXPECT_LE(note->heightForWidth(note->width()), note->height());
}
