// Generate on the builder's entry face: the checks in their order, a new test written whole or not at
// all, its summary and duration, the list and the entry face afterwards, and a stored test rewritten
// from the manual picker's selection.

#include "BuilderTestSupport.h"

#include "TestProgramFolder.h"
#include "core/ChildForm.h"
#include "core/CustomTestFormats.h"
#include "core/Forms.h"
#include "core/Texts.h"
#include "platform/ComboList.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "testbuilder/clsQuizloom.h"
#include "testbuilder/frmQuizloom.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

using namespace modMainModule;

namespace {

// Compared by equality with the last message, so the text, its spelling and its CRLFs must match
// the program's message character for character.
const QString kCouldNotGenerate = QStringLiteral("Could not generatate test. Possible reason can be:\r\n"
                                                 "Either requested Questions / Marks may be Zero. \r\n"
                                                 "Please try again.");
const QString kCouldNotEdit = QStringLiteral("Could not edit test. Please try again.");

// Expected texts are looked up under the window's section by key, so they follow the message table
// rather than being copied into the test.
QString builderMessage(const char* key)
{
    return GetMessageText(QStringLiteral("frmQuizloom"), QLatin1String(key));
}

// Matches by substring. After the subject is renamed to 'Physics "Hons"', "Physics" still finds
// it. With no match it records a non-fatal failure and returns row 0, so the test goes on.
int itemNamed(TwoColumnList* list, const QString& text)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i, 0).contains(text))
            return i;
    ADD_FAILURE() << "no item " << text.toStdString();
    return 0;
}

// A test-type position chosen without the face it lays out (the dialog positions open dialogs).
void quietType(frmQuizloom* w, int position)
{
    // blockSignals returns the earlier state, which is restored afterwards, so a caller that had
    // already blocked signals keeps them blocked.
    const bool blocked = w->CboTestType()->blockSignals(true);
    w->CboTestType()->setListIndex(position);
    w->CboTestType()->blockSignals(blocked);
}

// Unlike itemNamed, this needs an exact match, so "2" does not pick a "12" row. With no match the
// current index is left as it was.
void choose(TwoColumnCombo* list, const QString& text)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i, 0) == text) {
            list->setListIndex(i);
            return;
        }
    ADD_FAILURE() << "no entry " << text.toStdString();
}

// The fixture adds chapter 1's twelve questions on top of the base data. Eight questions at 2
// marks and 3 minutes plus four at 4 marks and 5 minutes come to 32 marks and 44 minutes; 44 is
// the duration the duration-from-questions tests expect.
class GenerateCommand : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        SelectedLevelList.clear();
        ExcludedQuestionIDList.clear();
        TestDurationTotal = 0;
        // Chapter 1 (Motion): eight objective questions of 2 marks (level 1, topic 1, 3 minutes each) and
        // four of 4 marks (level 2, topic 2, 5 minutes each).
        conn().begin();
        for (int id = 601; id <= 608; ++id)
            addQuestion(id, 1, 1, 1, 1, 2, 3);
        for (int id = 611; id <= 614; ++id)
            addQuestion(id, 1, 2, 4, 2, 4, 5);
        conn().commit();
        // A subject without chapters in class One.
        exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (4, 1, 'Maths')"));
    }

    // The duration is a QVariant so that a test can store NULL (QVariant()) as well as a number.
    // The question text is stored empty.
    void addQuestion(int id, int chapter, int topic, int type, int level, double marks, const QVariant& duration)
    {
        exec(QStringLiteral(
                 "INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                 "QuestionLevelID, Marks, Duration, IsApproved, QuestionText) VALUES (?, ?, ?, ?, ?, ?, ?, 1, '')"),
            { id, chapter, topic, type, level, marks, duration });
    }

    // The adding face with North, class One, Physics and Motion ticked, a name, and a unit test of
    // five questions lasting an hour and a half.
    frmQuizloom* ready(const QString& name = QStringLiteral("Weekly"))
    {
        // Row 0 of each course list is ticked; Physics is found by name because the subject list
        // has more than one row.
        frmQuizloom* w = addingFace();
        tick(w->lstBoard(), 0);
        tick(w->lstClass(), 0);
        tick(w->lstSubject(), itemNamed(w->lstSubject(), QStringLiteral("Physics")));
        tick(w->lstChapters(), 0);
        w->txtTestName()->setText(name);
        w->txtDuration(0)->setText(QStringLiteral("1"));
        // One hour and thirty minutes is stored as a Duration of 90.
        w->txtDuration(1)->setText(QStringLiteral("30"));
        w->optQMD(1)->click();
        w->txtTotalQuestions()->setText(QStringLiteral("5"));
        // Messages from filling the face are dropped, so each test counts only what Generate or
        // Save says.
        dialogs->clear();
        return w;
    }

    qint64 newestTestId() { return value(QStringLiteral("SELECT MAX(CustomTestID) FROM T_CustomTest")).toLongLong(); }

    // An unchanged sum across the four tables a Generate writes is how these tests tell that
    // nothing was stored.
    qint64 allTestRows()
    {
        return count(QStringLiteral("T_CustomTest")) + count(QStringLiteral("T_CustomTestSubject"))
            + count(QStringLiteral("T_CustomTestQues")) + count(QStringLiteral("T_Comment"));
    }

    QString details(qint64 id)
    {
        return value(QStringLiteral("SELECT TestDetails FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toString();
    }
};

// ---------------------------------------------------------------------------------------------------
// The checks

struct CheckCase
{
    const char* name;
    // The expected text is either a literal or a "key:" entry that is looked up in the message
    // table.
    QString expected; // the message text, or "key:" and its key in the window's section (read once the
                      // program folder is there)
    std::function<void(frmQuizloom*, GenerateCommand*)> arrange;
};

class GenerateChecks : public GenerateCommand, public ::testing::WithParamInterface<int>
{
};

// key("blank_board") gives "key:blank_board". The test drops the first four characters and looks
// up the rest.
QString key(const char* name)
{
    return QStringLiteral("key:") + QLatin1String(name);
}

// Each case starts from a face that would generate and breaks it; the first check that fails speaks,
// alone, and nothing is stored.
const QList<CheckCase>& checkCases()
{
    // Built once, on the first call. INSTANTIATE_TEST_SUITE_P calls this at registration to size
    // its range, so the list's length fixes how many tests exist.
    static const QList<CheckCase> cases = [] {
        // The lists are taken in the order board, class, subject, chapters. fromList picks one,
        // which is unticked at its current row.
        auto untickCourses = [](frmQuizloom* w, int fromList) {
            TwoColumnList* lists[] = { w->lstBoard(), w->lstClass(), w->lstSubject(), w->lstChapters() };
            // Unticking a list empties the ones below it; the list itself keeps no current row.
            lists[fromList]->setSelected(lists[fromList]->ListIndex(), false);
            // NoUpdate clears the current row without touching the selection just changed.
            lists[fromList]->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
            w->txtTestName()->clear(); // a later check that fails too
        };
        QList<CheckCase> c;
        // Many arrangements also break a later check on purpose, so a pass shows both that this
        // check comes first and that only one message is shown.
        c << CheckCase { "board", key("blank_board"), [=](frmQuizloom* w, auto*) { untickCourses(w, 0); } };
        c << CheckCase { "class", key("blank_class"), [=](frmQuizloom* w, auto*) { untickCourses(w, 1); } };
        c << CheckCase { "subject", key("blank_subject"), [=](frmQuizloom* w, auto*) { untickCourses(w, 2); } };
        c << CheckCase { "chapter", key("blank_chapter"), [=](frmQuizloom* w, auto*) { untickCourses(w, 3); } };
        c << CheckCase { "name", key("blank_TestName"), [](frmQuizloom* w, auto*) {
                            w->txtTestName()->setText(QStringLiteral("   "));
                            w->txtDuration(0)->clear(); // a later check that fails too
                            w->txtDuration(1)->clear();
                        } };
        // The name differs from the stored "TEST 07" in case and in its outer spaces, so the
        // duplicate check must trim and ignore case to catch it.
        c << CheckCase { "duplicate", key("duplicate_testname"),
            [](frmQuizloom* w, auto*) { w->txtTestName()->setText(QStringLiteral(" test 07 ")); } };
        c << CheckCase { "duration", key("set_duration"), [](frmQuizloom* w, auto*) {
                            // Zero hours and empty minutes must count as no duration. The type is
                            // cleared too, which shows the duration check runs before the type
                            // check.
                            w->txtDuration(0)->setText(QStringLiteral("0"));
                            w->txtDuration(1)->clear();
                            w->CboTestType()->setListIndex(-1); // a later check that fails too
                        } };
        c << CheckCase { "no chapters", QStringLiteral("No chapters available in selected subject."),
            [](frmQuizloom* w, auto*) {
                // Maths has no chapter; a subject-wise test needs none chosen.
                BuilderTest::tick(w->lstSubject(), itemNamed(w->lstSubject(), QStringLiteral("Physics")), false);
                BuilderTest::tick(w->lstSubject(), itemNamed(w->lstSubject(), QStringLiteral("Maths")));
                quietType(w, 8);
            } };
        c << CheckCase { "test type", key("select_testtype"),
            [](frmQuizloom* w, auto*) { w->CboTestType()->setListIndex(-1); } };
        // Option 0 is the marks option; a total of 0 marks must be refused.
        c << CheckCase { "marks", key("select_marks"), [](frmQuizloom* w, auto*) {
                            w->optQMD(0)->click();
                            w->txtTotalMarks()->setText(QStringLiteral("0"));
                        } };
        c << CheckCase { "count", key("select_questions"),
            [](frmQuizloom* w, auto*) { w->txtTotalQuestions()->clear(); } };
        c << CheckCase { "count or marks", key("select_questionsormarks"), [](frmQuizloom* w, auto*) {
                            // An auto-exclusive button that is checked ignores setChecked(false).
                            // Turning exclusivity off lets both options end unticked.
                            for (int i = 0; i < 2; ++i) {
                                w->optQMD(i)->setAutoExclusive(false);
                                w->optQMD(i)->setChecked(false);
                            }
                            w->txtTotalQuestions()->clear();
                        } };
        c << CheckCase { "first mark row", QStringLiteral("Please select marks."),
            [](frmQuizloom* w, GenerateCommand*) {
                // Position 4 lays out mark rows. Filling row 1 while row 0 stays empty must be
                // refused, so rows are read from the first.
                w->CboTestType()->setListIndex(4);
                choose(w->cboRange(1), QStringLiteral("2"));
                w->txtSelected(1)->setText(QStringLiteral("2"));
            } };
        c << CheckCase { "first level row", QStringLiteral("Please select difficulty level."),
            [](frmQuizloom* w, auto*) {
                // Position 9 lays out level rows; row 1 is filled while row 0 is left empty.
                w->CboTestType()->setListIndex(9);
                w->cboRange(1)->setListIndex(0);
                w->txtSelected(1)->setText(QStringLiteral("1"));
            } };
        c << CheckCase { "panel count", key("select_manual_questions"), [](frmQuizloom* w, auto*) {
                            w->CboTestType()->setListIndex(4);
                            // A mark is chosen in row 0 but no count is given for it.
                            choose(w->cboRange(0), QStringLiteral("2"));
                        } };
        for (int position : { 3, 5, 6 })
            c << CheckCase { "chapters chosen", key("empty_chapter_list"), [position](frmQuizloom* w, auto*) {
                                BuilderTest::tick(w->lstChapters(), 0, false);
                                quietType(w, position);
                            } };
        // Position 7 with no topics chosen.
        c << CheckCase { "topics chosen", key("empty_topic_list"), [](frmQuizloom* w, auto*) { quietType(w, 7); } };
        c << CheckCase { "comprehension",
            QStringLiteral("For comprehensive type questions, selected number of "
                           "questions should be equal to total number of questions."),
            [](frmQuizloom* w, auto*) {
                // Signals are blocked so the row's own handlers cannot reset the values set here.
                // The row asks for 3 questions but only 2 to solve, and the two must be equal. The
                // solve box is found by its object name.
                const bool blocked[] = { w->cboRange(0)->blockSignals(true), w->txtSelected(0)->blockSignals(true) };
                w->cboRange(0)->Clear();
                w->cboRange(0)->AddItem(QStringLiteral("COMPREHENSION"), 11);
                w->cboRange(0)->setListIndex(0);
                w->txtSelected(0)->setText(QStringLiteral("3"));
                w->findChild<QLineEdit*>(QStringLiteral("txtSolved_0"))->setText(QStringLiteral("2"));
                w->cboRange(0)->blockSignals(blocked[0]);
                w->txtSelected(0)->blockSignals(blocked[1]);
            } };
        return c;
    }();
    return cases;
}

TEST_P(GenerateChecks, FirstFailingCheckSpeaksAndNothingIsStored)
{
    // GetParam is an index into the shared case list.
    const CheckCase& c = checkCases().at(GetParam());
    frmQuizloom* w = ready();
    c.arrange(w, this);
    // Arranging can raise messages of its own; they are dropped so only Generate's are counted.
    dialogs->clear();
    const qint64 rows = allTestRows();
    w->lblGenerate_Click();
    // Exactly one message: only the first failing check speaks, even where the arrangement broke a
    // later check too.
    ASSERT_EQ(dialogs->count(), 1) << c.name << ": " << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const QString expected = c.expected.startsWith(QLatin1String("key:"))
        ? builderMessage(c.expected.mid(4).toLatin1().constData())
        : c.expected;
    EXPECT_EQ(dialogs->last().text, expected) << c.name;
    EXPECT_EQ(allTestRows(), rows) << c.name;
    // A refused Generate leaves the face in add mode.
    EXPECT_EQ(w->ScreenMode(), action::MODE_ADD) << c.name;
}

// Range(0, n) is half-open, so there is one test per case, numbered from 0.
INSTANTIATE_TEST_SUITE_P(Table, GenerateChecks, ::testing::Range(0, int(checkCases().size())));

TEST_F(GenerateCommand, RefusalsTidyTheFace)
{
    // A duplicate name is emptied and the test type is chosen again.
    frmQuizloom* w = ready(QStringLiteral("TEST 07"));
    w->lblGenerate_Click();
    EXPECT_TRUE(w->txtTestName()->text().isEmpty());
    EXPECT_EQ(w->CboTestType()->ListIndex(), -1);

    // The comprehension row's to-solve number is emptied.
    w = ready();
    // COMPREHENSION with data 11 is added without signals, so the row is not laid out again. The
    // solve box then holds 1 against an empty selected count, and Generate refuses and empties it.
    w->cboRange(0)->blockSignals(true);
    w->cboRange(0)->AddItem(QStringLiteral("COMPREHENSION"), 11);
    w->cboRange(0)->setListIndex(0);
    w->cboRange(0)->blockSignals(false);
    auto* solved = w->findChild<QLineEdit*>(QStringLiteral("txtSolved_0"));
    solved->setText(QStringLiteral("1"));
    w->lblGenerate_Click();
    EXPECT_EQ(dialogs->last().style, 16);
    EXPECT_TRUE(solved->text().isEmpty());
}

// The save codes run every check of the entry face.
TEST_F(GenerateCommand, SaveRunsTheWholeCheck)
{
    frmQuizloom* w = ready();
    w->CboTestType()->setListIndex(-1);
    dialogs->clear();
    // The type check is the one that fails, so the save stops with the same single message
    // Generate would give.
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), CatalogueForm::kSaveRefused);
    EXPECT_EQ(dialogs->texts(), QStringList { builderMessage("select_testtype") });
}

// A new test is stored by Generate alone: when Generate stored nothing, answering Yes to the save
// question on leaving (or saving by the main window's command) stores nothing and says no success.
TEST_F(GenerateCommand, SaveOnANewTestThatWasNotGeneratedStoresNothing)
{
    const struct
    {
        const char* how;
        std::function<void(frmQuizloom*)> save;
    } roads[] = {
        { "Yes to the save question on leaving",
            [this](frmQuizloom* w) {
                // The next question is answered with 6, which stands for Yes here. CloseForm
                // returning false keeps the window open.
                dialogs->answer(6);
                EXPECT_FALSE(w->CloseForm());
            } },
        { "the save command", [](frmQuizloom* w) { EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 2); } },
        { "the save command that stays",
            [](frmQuizloom* w) { EXPECT_EQ(w->ExecuteAction(action::INT_SAVE_DIRTY, -1), 2); } },
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.how);
        frmQuizloom* w = ready();
        // A request larger than the chapter holds makes Generate fail, so the face still shows a
        // new test that was never stored.
        w->txtTotalQuestions()->setText(QStringLiteral("99999"));
        const qint64 rows = allTestRows();
        w->lblGenerate_Click(); // more questions than the chapter has
        ASSERT_GE(dialogs->count(), 1);
        ASSERT_EQ(allTestRows(), rows);
        ASSERT_EQ(w->ScreenMode(), action::MODE_ADD);
        dialogs->clear();
        road.save(w);
        // Neither road reports success. Each says there are no questions and stores nothing.
        EXPECT_FALSE(dialogs->saw(builderMessage("save"))) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(dialogs->saw(builderMessage("no_questions")))
            << dialogs->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(allTestRows(), rows);
        EXPECT_EQ(w->ScreenMode(), action::MODE_ADD);
        Forms::unload(QStringLiteral("frmQuizloom"));
        // Delivering the pending DeferredDelete events destroys the unloaded form, so the next
        // ready() builds a new face instead of reusing this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// ---------------------------------------------------------------------------------------------------
// New tests

TEST_F(GenerateCommand, UnitTestByCountIsStoredListedAndOpened)
{
    // Quotes in the names reach the tables as typed.
    exec(QStringLiteral("UPDATE CC_Subject SET SubjectName = 'Physics \"Hons\"' WHERE SubjectID = 1"));
    // A quote in both the test name and the subject name must be stored and summarised unchanged.
    frmQuizloom* w = ready(QStringLiteral("Weekly \"A\""));
    const qint64 before = newestTestId();
    w->lblGenerate_Click();
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = newestTestId();
    // The new test takes the next ID after the newest before it.
    ASSERT_EQ(id, before + 1);
    // The name, TestTypeID 2, subject 1 and the 90 minutes (1 h 30) come back in one concatenated
    // string.
    EXPECT_EQ(value(QStringLiteral("SELECT CustomTestName || '/' || TestTypeID || '/' || SubjectID || '/' || "
                                   "Duration FROM T_CustomTest WHERE CustomTestID = ?"),
                  { id })
                  .toString(),
        QStringLiteral("Weekly \"A\"/2/1/90"));
    EXPECT_EQ(count(QStringLiteral("T_CustomTestQues"), QStringLiteral("CustomTestID = %1").arg(id)), 5);
    const double marks
        = value(QStringLiteral("SELECT TotalMarks FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toDouble();
    // The summary uses the type text at position 0, the stored marks as numberText formats them,
    // and "1 Hr. 30 Min." for 90 minutes. It ends with the chapter list and a CRLF.
    EXPECT_EQ(details(id),
        QStringLiteral(
            "Test Type: %1\r\nSubject: 1) Physics \"Hons\"\r\nTotal Marks: %2\r\nTotal Time: 1 Hr. 30 Min.\r\n"
            "Chapters : 1\r\n")
            .arg(w->CboTestType()->List(0, 0), customtest::numberText(marks)));

    // The list again, and the new test on the entry face.
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
    EXPECT_EQ(w->idBox()->text().toLongLong(), id);
    EXPECT_EQ(w->CurrentTestID, id);
    EXPECT_EQ(w->txtTestName()->text(), QStringLiteral("Weekly \"A\""));
    // Row 1 of the list grid holds the new test's ID.
    EXPECT_EQ(w->grid()->TextMatrix(1, 0).toLongLong(), id);
    EXPECT_EQ(w->lblTestDetails()->text(), details(id));
    // A test just stored leaves the face clean, so leaving it asks nothing.
    EXPECT_FALSE(w->IsDirty());
}

TEST_F(GenerateCommand, AddAfterAGenerateStartsWithoutTheLastCountOrMarks)
{
    // Both options are tried in turn: 1 asks for 3 questions and 0 asks for 4 marks. Four marks
    // can be reached with two 2-mark questions or one 4-mark question.
    for (int option : { 1, 0 }) {
        frmQuizloom* w = ready(QStringLiteral("Weekly %1").arg(option));
        w->optQMD(option)->click();
        // Three questions, or four marks (Motion's questions have 2 and 4 marks).
        (option == 1 ? w->txtTotalQuestions() : w->txtTotalMarks())->setText(option == 1 ? "3" : "4");
        const qint64 before = newestTestId();
        w->lblGenerate_Click();
        ASSERT_EQ(newestTestId(), before + 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        w->ExecuteAction(action::INT_ADD, -1);
        // The box the option shows starts empty (the other holds the option's 0).
        QLineEdit* shown = option == 1 ? w->txtTotalQuestions() : w->txtTotalMarks();
        // After Add, the box the chosen option shows must start empty, so the last request is not
        // carried into the next test.
        EXPECT_TRUE(shown->isVisibleTo(w)) << option;
        EXPECT_EQ(shown->text(), QString()) << option;
        Forms::unload(QStringLiteral("frmQuizloom"));
    }
}

TEST_F(GenerateCommand, UnitTestByMarks)
{
    frmQuizloom* w = ready();
    w->optQMD(0)->click();
    w->txtTotalMarks()->setText(QStringLiteral("12"));
    w->lblGenerate_Click();
    const qint64 id = newestTestId();
    // The stored questions' marks add up to exactly the 12 that were asked.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Marks) FROM CC_Question WHERE QuestionID IN (SELECT QuestionID FROM "
                                   "T_CustomTestQues WHERE CustomTestID = ?)"),
                  { id })
                  .toDouble(),
        12);
    EXPECT_TRUE(details(id).contains(QStringLiteral("\r\nTotal Marks: 12\r\n")));
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
}

TEST_F(GenerateCommand, MarkWiseRowsGiveTheMarkStringCountAndSummaryLines)
{
    frmQuizloom* w = ready();
    // Position 4 lays out mark rows: row 0 asks for five 2-mark questions and row 1 for three
    // 4-mark questions.
    w->CboTestType()->setListIndex(4);
    choose(w->cboRange(0), QStringLiteral("2"));
    w->txtSelected(0)->setText(QStringLiteral("5"));
    choose(w->cboRange(1), QStringLiteral("4"));
    w->txtSelected(1)->setText(QStringLiteral("3"));
    QStringList lines;
    // The rows become "mark=count" pairs joined by commas, and each row also gives one summary
    // line.
    EXPECT_EQ(w->panelMarkCountList(4, &lines), QStringLiteral("2=5,4=3"));
    EXPECT_EQ(lines,
        (QStringList {
            QStringLiteral("Mark: 2, Selected questions: 5"), QStringLiteral("Mark: 4, Selected questions: 3") }));
    // The total label's Tag holds the question count, 5 + 3 = 8.
    EXPECT_EQ(w->lblTotal(2)->property("Tag").toString(), QStringLiteral("8"));

    w->lblGenerate_Click();
    const qint64 id = newestTestId();
    // printf('%g') prints 2.0 as 2, so the grouped result reads "2x5,4x3": exactly what the rows
    // asked for.
    EXPECT_EQ(
        value(QStringLiteral(
                  "SELECT GROUP_CONCAT(n) FROM (SELECT printf('%g', Marks) || 'x' || COUNT(*) AS n FROM CC_Question "
                  "WHERE QuestionID IN (SELECT QuestionID FROM T_CustomTestQues WHERE CustomTestID = "
                  "?) GROUP BY Marks ORDER BY Marks)"),
            { id })
            .toString(),
        QStringLiteral("2x5,4x3"));
    const QString text = details(id);
    // Total marks are 5 × 2 + 3 × 4 = 22. The mark lines come between the subject and the total.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Test Type: %1\r\nSubject: 1) Physics\r\nMark: 2, Selected questions: "
                                               "5\r\nMark: 4, Selected questions: 3\r\nTotal Marks: 22\r\n")
                                    .arg(w->CboTestType()->List(4, 0))))
        << text.toStdString();
    // A mark-wise summary has no question-count line.
    EXPECT_FALSE(text.contains(QStringLiteral("Total Questions: ")));
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
}

TEST_F(GenerateCommand, LevelWiseRowsCarryTheLevelIds)
{
    frmQuizloom* w = ready();
    // Position 9 is level-wise. The pairs carry level IDs in row order, L2 first, while the stored
    // counts below are grouped by level.
    w->CboTestType()->setListIndex(9);
    choose(w->cboRange(0), QStringLiteral("L2"));
    w->txtSelected(0)->setText(QStringLiteral("2"));
    choose(w->cboRange(1), QStringLiteral("L1"));
    w->txtSelected(1)->setText(QStringLiteral("4"));
    EXPECT_EQ(w->panelMarkCountList(9, nullptr), QStringLiteral("2=2,1=4"));
    w->lblGenerate_Click();
    const qint64 id = newestTestId();
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(n) FROM (SELECT QuestionLevelID || 'x' || COUNT(*) AS n FROM "
                                   "CC_Question WHERE QuestionID IN (SELECT QuestionID FROM T_CustomTestQues WHERE "
                                   "CustomTestID = ?) GROUP BY QuestionLevelID ORDER BY 1)"),
                  { id })
                  .toString(),
        QStringLiteral("1x4,2x2"));
    // The summary lines keep the levels' own names (L2, L1) in row order.
    EXPECT_TRUE(details(id).contains(QStringLiteral(
        "\r\nDifficulty Level: L2, Selected questions: 2\r\nDifficulty Level: L1, Selected questions: 4\r\n")));
}

// The positions that choose in a dialog take its totals, strings and lists as the dialog hands them over.
TEST_F(GenerateCommand, DialogPositionsGenerateFromTheirSelection)
{
    struct Case
    {
        int position;
        testbuilder::DialogSelection selection;
        int testTypeId;
        QString questions; // in paper order; "" when drawn at random
        qint64 questionCount;
        QString sections; // of the question rows, in paper order
    };
    // Each selection lasts 45 minutes, keeps its order and uses Verdana for the comment font; only
    // the totals and the strings differ from case to case.
    auto selection = [](int count, double marks, const QString& types, const QString& markText,
                         const QString& questions = QString(), const QString& chapters = QString()) {
        testbuilder::DialogSelection s;
        s.count = count;
        s.marks = marks;
        s.durationMinutes = 45;
        s.typeString = types;
        s.markString = markText;
        s.questionIds = questions;
        s.chapterIds = chapters;
        s.preserveOrder = true;
        s.commentFont = QStringLiteral("Verdana");
        return s;
    };
    // Position 3 stores type 6 with three questions, all in section 1. Position 5 stores type 7
    // with 611 then 601, in that order and with no section names. Position 6 stores type 8 with
    // three questions, all in section 2.
    const Case cases[] = {
        { 3, selection(3, 6, QStringLiteral("1=2=3=3=Answer all=1=1/"), QString()), 6, QString(), 3,
            QStringLiteral("1,1,1") },
        { 5, selection(2, 6, QString(), QString(), QStringLiteral("611,601")), 7, QStringLiteral("611,601"), 2,
            QStringLiteral(",") },
        { 6, selection(3, 6, QStringLiteral("1=1=3=2,"), QStringLiteral("1=2=3=2,"), QString(), QStringLiteral("1")), 8,
            QString(), 3, QStringLiteral("2,2,2") },
    };
    for (const Case& c : cases) {
        frmQuizloom* w = ready(QStringLiteral("Dialog %1").arg(c.position));
        // quietType keeps the dialog shut; DialogResults stands in for what it would have handed
        // over.
        quietType(w, c.position);
        w->DialogResults = c.selection;
        w->lblGenerate_Click();
        EXPECT_EQ(dialogs->count(), 0) << c.position << dialogs->texts().join(QLatin1Char('|')).toStdString();
        const qint64 id = newestTestId();
        EXPECT_EQ(value(QStringLiteral("SELECT CustomTestName || '/' || TestTypeID || '/' || Duration FROM "
                                       "T_CustomTest WHERE CustomTestID = ?"),
                      { id })
                      .toString(),
            QStringLiteral("Dialog %1/%2/45").arg(c.position).arg(c.testTypeId));
        EXPECT_EQ(
            count(QStringLiteral("T_CustomTestQues"), QStringLiteral("CustomTestID = %1").arg(id)), c.questionCount)
            << c.position;
        if (!c.questions.isEmpty()) {
            EXPECT_EQ(storedQuestions(id), c.questions) << c.position;
        }
        // IFNULL turns a missing section name into an empty one, so two unnamed rows concatenate
        // to ",".
        EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(IFNULL(SectionName, '')) FROM (SELECT SectionName FROM "
                                       "T_CustomTestQues WHERE CustomTestID = ? ORDER BY ID)"),
                      { id })
                      .toString()
                      .replace(QLatin1String(",,"), QLatin1String(",")),
            c.sections)
            << c.position;
        EXPECT_EQ(
            count(QStringLiteral("T_CustomTestSubject"), QStringLiteral("CustomTestID = %1 AND SubjectID = 1").arg(id)),
            1)
            << c.position;
        // Generate consumes the dialog's results, so a later Generate cannot reuse them.
        EXPECT_FALSE(w->DialogResults.has_value());
        EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT) << c.position;
    }
    // The three cases stored consecutive IDs, so newest − 2 is position 3's test and the ID after
    // it is position 5's.
    const qint64 typeWise = newestTestId() - 2;
    // The "Answer all" carried in the first case's type string is stored as that test's comment,
    // with the selection's Verdana font.
    EXPECT_EQ(value(QStringLiteral("SELECT comment || '/' || commentFont FROM T_Comment WHERE CustomTestID = ?"),
                  { typeWise })
                  .toString(),
        QStringLiteral("Answer all/Verdana"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT PreserveQuestionOrder FROM T_CustomTest WHERE CustomTestID = ?"), { typeWise + 1 })
            .toInt(),
        1);

    // A refused Generate drops what the dialog handed over.
    frmQuizloom* w = ready(QString());
    // A blank name is refused even with results waiting, and the results are dropped all the same.
    quietType(w, 5);
    w->DialogResults = cases[1].selection;
    w->lblGenerate_Click();
    EXPECT_EQ(dialogs->texts(), QStringList { builderMessage("blank_TestName") });
    EXPECT_FALSE(w->DialogResults.has_value());
}

struct RequestCase
{
    const char* name;
    // Picks which radio option is clicked and which box receives the typed value.
    int option; // 0 marks, 1 questions
    const char* typed;
    // Each text here must appear somewhere among the messages shown.
    QStringList told; // parts of the shortage message; empty when the test is stored
    double storedMarks;
};

class BuilderRequests : public GenerateCommand, public ::testing::WithParamInterface<RequestCase>
{
};

// Eleven questions available (eight of 2 marks, three of 4): a count beyond them is told with both
// figures, however large, and marks asked with a half go to the even whole number.
TEST_P(BuilderRequests, AsGivenOnTheFace)
{
    const RequestCase& c = GetParam();
    // With question 614 unapproved, 11 questions are available: eight of 2 marks and three of 4.
    exec(QStringLiteral("UPDATE CC_Question SET IsApproved = 0 WHERE QuestionID = 614"));
    frmQuizloom* w = ready();
    w->optQMD(c.option)->click();
    (c.option == 1 ? w->txtTotalQuestions() : w->txtTotalMarks())->setText(QLatin1String(c.typed));
    const qint64 before = newestTestId();
    const qint64 rows = allTestRows();
    w->lblGenerate_Click();
    // For a shortage, both figures are shown, there is no marks message, and no row is added.
    if (!c.told.isEmpty()) {
        for (const QString& part : c.told)
            EXPECT_TRUE(dialogs->saw(part)) << part.toStdString() << "\n"
                                            << dialogs->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(dialogs->saw(QStringLiteral("Requested Marks")));
        EXPECT_EQ(allTestRows(), rows);
        return;
    }
    ASSERT_EQ(newestTestId(), before + 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // Only even totals can be built from 2- and 4-mark questions. 8.5 is stored as 8 and 9.5 as
    // 10.
    EXPECT_EQ(
        value(QStringLiteral("SELECT TotalMarks FROM T_CustomTest WHERE CustomTestID = ?"), { before + 1 }).toDouble(),
        c.storedMarks);
}

// Each case's name becomes the test's name suffix.
INSTANTIATE_TEST_SUITE_P(Cases, BuilderRequests,
    ::testing::Values(
        RequestCase { "TwentyOfEleven", 1, "20", { "Requested Questions: 20", "Available Questions: 11" }, 0 },
        RequestCase { "AbsurdCount", 1, "99999", { "Requested Questions: 99999", "Available Questions: 11" }, 0 },
        RequestCase { "HalfMarkDownToEven", 0, "8.5", {}, 8 }, RequestCase { "HalfMarkUpToEven", 0, "9.5", {}, 10 }),
    [](const auto& info) { return std::string(info.param.name); });

// With the duration taken from the questions the boxes may stay empty, and the test lasts as long as
// its questions.
TEST_F(GenerateCommand, DurationFromTheDrawnQuestions)
{
    frmQuizloom* w = ready();
    // Ticking the duration-from-questions box empties both duration boxes, and Generate accepts
    // them empty.
    w->ChkSetTimeDuration()->click();
    EXPECT_TRUE(w->txtDuration(0)->text().isEmpty());
    EXPECT_TRUE(w->txtDuration(1)->text().isEmpty());
    // Twelve is every question in chapter 1, so the duration is 8 × 3 + 4 × 5 = 44 minutes.
    w->txtTotalQuestions()->setText(QStringLiteral("12"));
    w->lblGenerate_Click();
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = newestTestId();
    EXPECT_EQ(value(QStringLiteral("SELECT Duration FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toDouble(), 44);
    EXPECT_TRUE(details(id).contains(QStringLiteral("\r\nTotal Time: ") + modUtility::FormatDuration(44) + "\r\n"));
}

TEST_F(GenerateCommand, AFailedDrawLeavesNothingAndSaysSo)
{
    frmQuizloom* w = ready();
    // Thirteen is one more than chapter 1's twelve. First the shortage message with the available
    // count is shown, then the generic failure.
    w->txtTotalQuestions()->setText(QStringLiteral("13"));
    const qint64 rows = allTestRows();
    w->lblGenerate_Click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Available Questions: 12")));
    EXPECT_EQ(dialogs->last().text, kCouldNotGenerate);
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Quizloom"));
    EXPECT_EQ(allTestRows(), rows);
    EXPECT_EQ(w->ScreenMode(), action::MODE_ADD);
    // The face stays in add mode: the list stays reachable and preview stays off, since no test
    // exists to preview.
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("lblListView2"))->isEnabled());
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("lblPreview"))->isEnabled());

    // A chapter-wise test whose dialog gave nothing never reaches the store.
    dialogs->clear();
    // Position 6 with no DialogResults: Generate gives the generic failure alone and writes
    // nothing.
    quietType(w, 6);
    w->lblGenerate_Click();
    EXPECT_EQ(dialogs->texts(), QStringList { kCouldNotGenerate });
    EXPECT_EQ(allTestRows(), rows);
}

// A fault after the draw takes the whole test back.
TEST_F(GenerateCommand, AFaultAfterTheDrawLeavesNoRow)
{
    frmQuizloom* w = ready();
    // The temp trigger aborts the write of TestDetails, which happens after the questions are
    // drawn and stored, so the rollback has to undo rows that were already written.
    exec(QStringLiteral("CREATE TEMP TRIGGER fault BEFORE UPDATE OF TestDetails ON T_CustomTest "
                        "BEGIN SELECT RAISE(ABORT, 'disk fault'); END"));
    const qint64 rows = allTestRows();
    w->lblGenerate_Click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("disk fault")));
    EXPECT_EQ(dialogs->last().text, kCouldNotGenerate);
    EXPECT_EQ(allTestRows(), rows);
    // A transaction depth of 0 shows the failed Generate closed its transaction.
    EXPECT_EQ(conn().transactionDepth(), 0);
    exec(QStringLiteral("DROP TRIGGER fault"));
    // Once the trigger is gone the same face generates, so the failure left nothing blocking a
    // retry.
    w->lblGenerate_Click();
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
}

// A press of Generate while one runs (the draw lets window events through) does nothing.
TEST_F(GenerateCommand, GenerateWhileOneRunsDoesNothing)
{
    // Question 690 in Heat has a duration of 0. With only Heat ticked and one question asked for,
    // it is the one drawn, and the duration question appears.
    addQuestion(690, 2, 3, 1, 1, 1, 0); // Heat: a question without a duration
    frmQuizloom* w = ready();
    tick(w->lstChapters(), 0, false);
    tick(w->lstChapters(), 1);
    w->ChkSetTimeDuration()->click();
    w->txtTotalQuestions()->setText(QStringLiteral("1"));
    QStringList asked;
    // While the first question is open, the responder presses Generate again. Answering 6 lets the
    // outer run go on.
    dialogs::setResponder([&](const dialogs::Request& r) {
        asked << r.text;
        if (asked.size() == 1)
            w->lblGenerate_Click();
        dialogs::Answer answer;
        answer.result = 6;
        return answer;
    });
    const qint64 before = newestTestId();
    w->lblGenerate_Click();
    dialogs::clearResponder();
    // Only one question was asked, so the nested press did nothing, and a single test holding 690
    // was stored.
    ASSERT_EQ(asked.size(), 1) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(asked.first().startsWith(QStringLiteral("Duration has not been set")));
    EXPECT_EQ(newestTestId(), before + 1);
    EXPECT_EQ(storedQuestions(before + 1), QStringLiteral("690"));
}

// Another copy of the program saves questions on the same file while the builder's question about
// durations is open; after the answer the test is stored whole.
TEST_F(GenerateCommand, AnotherCopySavesWhileTheBuilderAsks)
{
    addQuestion(690, 2, 3, 1, 1, 1, 0); // Heat: a question without a duration
    frmQuizloom* w = ready();
    tick(w->lstChapters(), 1);
    w->ChkSetTimeDuration()->click();
    // Motion and Heat together hold 13 questions: chapter 1's twelve plus 690.
    w->txtTotalQuestions()->setText(QStringLiteral("13"));
    // A second program holds the same database file and must save question 950 while the duration
    // question is open.
    SecondProgram other(folder->databasePath(), TestProgramFolder::key().toUtf8());
    ASSERT_TRUE(other.holdsTheFile()) << other.firstLine().toStdString();
    QStringList saves;
    saveWhileBoxesOpen(other, saves, 950);
    dialogs->answer(6);
    const qint64 before = newestTestId();
    w->lblGenerate_Click();
    ASSERT_EQ(dialogs->count(), 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Duration has not been set for question ids: 690")));
    // The other program's save reported "ok" once and its question is in the table.
    EXPECT_EQ(saves, QStringList { QStringLiteral("ok") });
    EXPECT_EQ(count(QStringLiteral("CC_Question"), QStringLiteral("QuestionID = 950")), 1);
    ASSERT_EQ(newestTestId(), before + 1);
    EXPECT_EQ(count(QStringLiteral("T_CustomTestQues"), QStringLiteral("CustomTestID = %1").arg(before + 1)), 13);
    // 690 adds no time, so the test still lasts 44 minutes.
    EXPECT_EQ(
        value(QStringLiteral("SELECT Duration FROM T_CustomTest WHERE CustomTestID = ?"), { before + 1 }).toDouble(),
        44);
}

// "Create Test from Previous Test": only the name is checked, and the chosen test's questions and
// subjects make an objective test of ten.
TEST_F(GenerateCommand, ATestFromAPreviousTest)
{
    // Two questions in chapter 3 with topic 0, expected to be the questions of stored test 5 that
    // the new test copies.
    addQuestion(51, 3, 0, 1, 1, 1, 1);
    addQuestion(52, 3, 0, 1, 1, 1, 1);
    frmQuizloom* w = ready(QStringLiteral("Again"));
    w->chkTest()->setChecked(true);
    // With the previous-test box ticked, the chapter list instead lists tests. It is replaced by
    // test 5 alone.
    w->lstChapters()->Clear();
    w->lstChapters()->AddItem(testName(5), 5);
    tick(w->lstChapters(), 0);
    // Leaving the type unchosen shows that this path skips the type check. It stores TestTypeID 4
    // with test 5's questions and subjects 1 and 2.
    w->CboTestType()->setListIndex(-1); // no check runs
    dialogs->clear();
    w->lblGenerate_Click();
    const qint64 id = newestTestId();
    EXPECT_EQ(
        value(QStringLiteral("SELECT CustomTestName || '/' || TestTypeID FROM T_CustomTest WHERE CustomTestID = ?"),
            { id })
            .toString(),
        QStringLiteral("Again/4"));
    EXPECT_EQ(storedQuestions(id), QStringLiteral("51,52"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(SubjectID) FROM (SELECT SubjectID FROM T_CustomTestSubject "
                                   "WHERE CustomTestID = ? ORDER BY 1)"),
                  { id })
                  .toString(),
        QStringLiteral("1,2"));
    EXPECT_FALSE(w->chkTest()->isVisibleTo(w));

    // A blank or taken name still stops it.
    w = ready(QStringLiteral("again"));
    // "again" matches the stored "Again" apart from case, and is refused as a duplicate.
    w->chkTest()->setChecked(true);
    w->lblGenerate_Click();
    EXPECT_EQ(dialogs->texts(), QStringList { builderMessage("duplicate_testname") });
}

TEST_F(GenerateCommand, SubjectsOfEarlierTests)
{
    // Takes a comma list of test IDs. A trailing comma is ignored, unknown IDs give an empty
    // result, and text that is not an ID list throws.
    EXPECT_EQ(GetSubjectsOfCustomTests(QStringLiteral("5")), QStringLiteral("1,2"));
    EXPECT_EQ(GetSubjectsOfCustomTests(QStringLiteral("1,2,")), QStringLiteral("1,2"));
    EXPECT_EQ(GetSubjectsOfCustomTests(QStringLiteral("999")), QString());
    EXPECT_THROW(GetSubjectsOfCustomTests(QStringLiteral("1) or 1=1")), std::exception);
}

// ---------------------------------------------------------------------------------------------------
// A stored test rewritten from the picker

class RewriteFromPicker : public GenerateCommand
{
protected:
    testbuilder::PickedSelection picked()
    {
        testbuilder::PickedSelection s;
        // Marks are 4 + 2 + 2 = 8, and the questions' own durations add up to 5 + 3 + 3 = 11
        // minutes.
        s.questionIds = QStringLiteral("611,601,603");
        s.questionCount = 3;
        s.totalMarks = 8;
        s.durationMinutes = 75;
        s.subjectIds = QStringLiteral("1,3");
        s.chapterNumbers = QStringLiteral("1");
        s.topicNumbers = QStringLiteral("1,2");
        return s;
    }
};

TEST_F(RewriteFromPicker, QuestionsSubjectsTotalsAndSummary)
{
    clsQuizloom store;
    // The subject rows take new keys after the largest existing one, in subject order: subject 1
    // gets keyBase and subject 3 gets keyBase + 1.
    const qint64 keyBase
        = value(QStringLiteral("SELECT MAX(TcustomSubjectID) + 1 FROM T_CustomTestSubject")).toLongLong();
    QString text;
    ASSERT_TRUE(store.UpdateTestFromSelection(7, picked(), &text));
    EXPECT_EQ(storedQuestions(7), QStringLiteral("611,601,603"));
    // TotalSolve equals TotalMarks (8), the 75 minutes come from the selection, and DataSyncState
    // is set to 1.
    EXPECT_EQ(value(QStringLiteral("SELECT TotalMarks || '/' || TotalSolve || '/' || Duration || '/' || DataSyncState "
                                   "FROM T_CustomTest WHERE CustomTestID = 7"))
                  .toString(),
        QStringLiteral("8/8/75/1"));
    EXPECT_EQ(snapshot(7).section(QLatin1Char('#'), 2), QStringLiteral("%1=1,%2=3").arg(keyBase).arg(keyBase + 1));
    // Subjects are listed by name, and both topics and chapters get lines. This summary has no
    // trailing CRLF, unlike the one Generate writes.
    EXPECT_EQ(text,
        QStringLiteral("Test Type: 1) Unit Test\r\nSubject: Physics,Biology\r\nTotal Questions: 3\r\nTotal Marks: "
                       "8\r\nTotal Time: 1 Hr. 15 Min.\r\nTopics : 1,2\r\nChapters : 1"));
    EXPECT_EQ(details(7), text);

    // The duration from the questions' own.
    testbuilder::PickedSelection s = picked();
    // With the flag set, the selection's 75 minutes are replaced by the questions' 5 + 3 + 3 = 11.
    s.calculateFromQuestionDuration = true;
    ASSERT_TRUE(store.UpdateTestFromSelection(7, s));
    EXPECT_EQ(value(QStringLiteral("SELECT Duration FROM T_CustomTest WHERE CustomTestID = 7")).toDouble(), 11);
}

TEST_F(RewriteFromPicker, SectionsTopicsAndOrderByTestType)
{
    exec(QStringLiteral("UPDATE T_CustomTest SET TestTypeID = 8 WHERE CustomTestID = 8"));
    exec(QStringLiteral("UPDATE T_CustomTest SET TestTypeID = 10 WHERE CustomTestID = 10"));
    exec(QStringLiteral("UPDATE T_CustomTest SET TestTypeID = 7 WHERE CustomTestID = 11"));
    clsQuizloom store;
    testbuilder::PickedSelection s = picked();
    // Test 8 has type 8, so each question row keeps its section name in question order.
    s.sections = QStringLiteral("2,1,1");
    ASSERT_TRUE(store.UpdateTestFromSelection(8, s));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(SectionName) FROM (SELECT SectionName FROM T_CustomTestQues "
                                   "WHERE CustomTestID = 8 ORDER BY ID)"))
                  .toString(),
        QStringLiteral("2,1,1"));
    QString text;
    ASSERT_TRUE(store.UpdateTestFromSelection(10, picked(), &text));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Topics : 1,2\r\nChapters : 1"))) << text.toStdString();
    s = picked();
    // 601 and 603 are both topic 1, so the topic line reads "1" even though the selection still
    // says "1,2". The line is taken from the questions.
    s.questionIds = QStringLiteral("601,603");
    ASSERT_TRUE(store.UpdateTestFromSelection(10, s, &text));
    EXPECT_TRUE(text.contains(QStringLiteral("Test Type: 8) Topic Wise Questions\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Topics : 1\r\nChapters : 1"))) << text.toStdString();
    // With type 7 set on test 11, preserveOrder is stored as 1.
    s.preserveOrder = true;
    ASSERT_TRUE(store.UpdateTestFromSelection(11, s));
    EXPECT_EQ(
        value(QStringLiteral("SELECT PreserveQuestionOrder FROM T_CustomTest WHERE CustomTestID = 11")).toInt(), 1);
}

// A fault anywhere, a No to the duration question, or nothing chosen leaves the test as it was.
TEST_F(RewriteFromPicker, AllOrNothing)
{
    // 691 has a NULL duration and 692 a duration of 0.
    addQuestion(691, 1, 1, 1, 1, 1, QVariant());
    addQuestion(692, 1, 1, 1, 1, 1, 0);
    const QString before = snapshot(7);
    clsQuizloom store;
    struct Fault
    {
        const char* trigger;
        const char* name;
    };
    const Fault faults[] = {
        { "BEFORE INSERT ON T_CustomTestQues WHEN NEW.QuestionID = 601", "question" },
        { "BEFORE UPDATE ON T_CustomTest", "header" },
        { "BEFORE INSERT ON T_CustomTestSubject WHEN NEW.SubjectID = 3", "subject" },
    };
    // Each trigger aborts a different step. Both a false return and a thrown exception count, as
    // long as the test's snapshot and the transaction depth are unchanged.
    for (const Fault& f : faults) {
        exec(QStringLiteral("CREATE TEMP TRIGGER fault %1 BEGIN SELECT RAISE(ABORT, 'disk fault'); END")
                 .arg(QLatin1String(f.trigger)));
        try {
            EXPECT_FALSE(store.UpdateTestFromSelection(7, picked())) << f.name;
        } catch (const std::exception&) {
            // the caller reports it
        }
        exec(QStringLiteral("DROP TRIGGER fault"));
        EXPECT_EQ(snapshot(7), before) << f.name;
        EXPECT_EQ(conn().transactionDepth(), 0) << f.name;
    }

    testbuilder::PickedSelection s = picked();
    s.questionIds = QStringLiteral("692,601");
    s.calculateFromQuestionDuration = true;
    // A 7 answers No to the duration question about 692, which stops the rewrite.
    dialogs->answer(7);
    EXPECT_FALSE(store.UpdateTestFromSelection(7, s));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Duration has not been set for questions id 692")));
    EXPECT_EQ(snapshot(7), before);

    // A list with only a space and a comma holds no IDs and is refused, as is the unknown test
    // 999; neither touches test 7.
    s.questionIds = QStringLiteral(" , ");
    EXPECT_FALSE(store.UpdateTestFromSelection(7, s));
    EXPECT_FALSE(store.UpdateTestFromSelection(999, picked()));
    EXPECT_EQ(snapshot(7), before);
}

// Generate on a stored test rewrites it with the picker's selection and shows it again.
TEST_F(RewriteFromPicker, GenerateOnTheEditingFace)
{
    frmQuizloom* w = addingFace();
    w->ExecuteAction(action::INT_LIST, -1);
    int row = 0;
    // Row 0 is the header. The loop finds test 25's row and selects it before Edit.
    for (int r = 1; r < w->grid()->Rows(); ++r)
        if (w->grid()->TextMatrix(r, 0).toLongLong() == 25)
            row = r;
    ASSERT_GT(row, 0);
    w->grid()->setRow(row);
    w->grid()->setRowSel(row);
    w->ExecuteAction(action::INT_EDIT, -1);
    ASSERT_EQ(w->CurrentTestID, 25);
    const QString before = snapshot(25);

    // Without a selection, or when the rewrite fails, the test stays as it was.
    dialogs->clear();
    // With no picker results, the edit fails with the edit message and the same message style as
    // the other refusals.
    w->lblGenerate_Click();
    EXPECT_EQ(dialogs->texts(), QStringList { kCouldNotEdit });
    EXPECT_EQ(dialogs->last().style, 16);
    exec(QStringLiteral("CREATE TEMP TRIGGER fault BEFORE UPDATE ON T_CustomTest BEGIN SELECT RAISE(ABORT, 'disk "
                        "fault'); END"));
    // The picker results are set again before the second press, as they would be after a real
    // pick.
    w->PickerResults = picked();
    w->lblGenerate_Click();
    EXPECT_EQ(dialogs->last().text, kCouldNotEdit);
    EXPECT_EQ(snapshot(25), before);
    exec(QStringLiteral("DROP TRIGGER fault"));

    dialogs->clear();
    w->PickerResults = picked();
    w->lblGenerate_Click();
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(storedQuestions(25), QStringLiteral("611,601,603"));
    // After a successful rewrite the face stays on test 25 in edit mode, and its summary shows the
    // new three questions.
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
    EXPECT_EQ(w->CurrentTestID, 25);
    EXPECT_TRUE(w->lblTestDetails()->text().contains(QStringLiteral("Total Questions: 3")));
}

} // namespace
