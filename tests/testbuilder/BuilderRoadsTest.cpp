// Every road to a new test through the builder: each position of the test-type list chosen on the
// entry face, its dialog or picker played by a scripted user and confirmed with its own Generate
// Test, and the rows the test leaves in the four tables. Also the exclusion of earlier tests' questions
// through the question-type-wise dialog and the hand-picked order kept or regrouped.

#include "BuilderTestSupport.h"

#include "core/CustomTestFormats.h"
#include "core/Modal.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "selection/FrmBrowseQueTypeWise.h"
#include "selection/SelectionDialog.h"
#include "selection/frmBrowseQue.h"
#include "testbuilder/frmQuizloom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

using namespace modMainModule;
using TW = FrmBrowseQueTypeWise;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The grid row whose cells hold the given texts; 0 when none does.
int rowWith(const FlexGrid* grid, const QList<std::pair<int, QString>>& cells)
{
    for (int r = 1; r < grid->Rows(); ++r) {
        bool all = true;
        for (const auto& [col, text] : cells)
            all = all && grid->TextMatrix(r, col) == text;
        if (all)
            return r;
    }
    return 0;
}

// --- the scripted users of the dialogs --------------------------------------------------------------

// Types a count into a grid dialog's row as the user does: the first digit opens the editor.
void typeCount(SelectionDialog& d, int row, const QString& digits)
{
    ASSERT_GT(row, 0);
    d.msfgQuestions()->setRow(row);
    d.msfgQuestions()->setCol(d.countColumn());
    d.msfgQuestions_KeyPress(digits.at(0).unicode());
    d.Text1()->setText(digits);
    d.Text1_LostFocus();
}

// Chooses a row's section in the chapter-wise dialog through its section list.
void chooseSection(SelectionDialog& d, int row, const QString& section)
{
    ASSERT_GT(row, 0);
    d.msfgQuestions()->setRow(row);
    d.msfgQuestions()->setCol(0);
    d.msfgQuestions_DblClick();
    d.cbosection()->setCurrentText(section);
    d.cbosection_LostFocus();
}

// Types into a cell editor of the question-type-wise dialog and leaves it.
void typeCell(TW& d, int row, int col, const QString& text)
{
    ASSERT_GT(row, 0);
    d.msfgQuestions()->setRow(row);
    d.msfgQuestions()->setCol(col);
    d.msfgQuestions_DblClick();
    QWidget* e = d.openEditor();
    ASSERT_NE(e, nullptr) << col;
    if (auto* box = qobject_cast<QComboBox*>(e))
        box->setEditText(text);
    else
        qobject_cast<QLineEdit*>(e)->setText(text);
    d.commitEditor();
}

struct TypeWiseRow
{
    QString type, level, marks; // which prefilled row
    QString section, selected, solve, comment;
};

void fillTypeWise(TW& d, const QList<TypeWiseRow>& rows)
{
    d.txtnoofsections()->setText(QStringLiteral("2"));
    for (const TypeWiseRow& r : rows) {
        const int row = rowWith(
            d.msfgQuestions(), { { TW::ColType, r.type }, { TW::ColLevel, r.level }, { TW::ColMarks, r.marks } });
        ASSERT_GT(row, 0) << r.type.toStdString();
        typeCell(d, row, TW::ColSection, r.section);
        typeCell(d, row, TW::ColSelected, r.selected);
        typeCell(d, row, TW::ColSolve, r.solve);
        typeCell(d, row, TW::ColComment, r.comment);
    }
}

// The picker: shows the questions of a type and a chapter, then ticks one by its id.
void pickQuestion(frmBrowseQue& p, qint64 type, qint64 chapter, qint64 questionId)
{
    for (int i = 0; i < p.CboTestType()->ListCount(); ++i)
        if (p.CboTestType()->ItemData(i) == type)
            p.CboTestType()->setListIndex(i);
    TwoColumnList* chapters = p.lstChapters();
    for (int i = 0; i < chapters->ListCount(); ++i)
        if (chapters->ItemData(i) == chapter && !chapters->Selected(i)) {
            chapters->setListIndex(i);
            chapters->setSelected(i, true);
        }
    const int row = rowWith(p.msfgQuestions(0), { { frmBrowseQue::ColId, QString::number(questionId) } });
    ASSERT_GT(row, 0) << questionId;
    p.msfgQuestions(0)->setRow(row);
    p.msfgQuestions(0)->setCol(frmBrowseQue::ColTick);
    p.msfgQuestions_Click(0);
}

// ---------------------------------------------------------------------------------------------------

class BuilderRoads : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        SelectedLevelList.clear();
        ExcludedQuestionIDList.clear();
        TestDurationTotal = 0;
        PreserveSelectionOrder = false;
        QuestionEditedFlag = 0;
        RegisterPickerForms();
        // Physics, Motion (chapter 1): six SINGLE CORRECT of 2 marks at L1 (topic Speed), six TRUE/FALSE
        // of 1 mark at L2 (topic Force) and three SHORT ANSWER of 3 marks at L3 (topic Speed), and one
        // question never approved. Heat (chapter 2): four SINGLE CORRECT of 2 marks at L1 (topic Fire).
        conn().begin();
        for (int id = 701; id <= 706; ++id)
            addQuestion(id, 1, 1, 1, 1, 2);
        for (int id = 711; id <= 716; ++id)
            addQuestion(id, 1, 2, 4, 2, 1);
        for (int id = 721; id <= 723; ++id)
            addQuestion(id, 1, 1, 8, 3, 3);
        addQuestion(799, 1, 1, 1, 1, 2, false);
        for (int id = 731; id <= 734; ++id)
            addQuestion(id, 2, 3, 1, 1, 2);
        conn().commit();
    }

    void TearDown() override
    {
        core::clearModalDriver();
        TW::unload();
        for (SelectionKind k : { SelectionKind::ChapterWise, SelectionKind::TopicWise, SelectionKind::SubjectWise })
            SelectionDialog::unload(k);
        frmBrowseQue::unload();
        QuestionEditedFlag = 0;
        PreserveSelectionOrder = false;
        BuilderTest::TearDown();
    }

    void addQuestion(int id, int chapter, int topic, int type, int level, double marks, bool approved = true)
    {
        exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                            "QuestionLevelID, Marks, Duration, IsApproved, QuestionText) VALUES (?, ?, ?, ?, ?, ?, 2, "
                            "?, '')"),
            { id, chapter, topic, type, level, marks, approved ? 1 : 0 });
    }

    // The adding face with North, class One and Physics ticked, the chapters (and topics) ticked, a
    // name, and an hour and a half.
    frmQuizloom* face(const QString& name, const QList<qint64>& chapters, const QList<qint64>& topics = {})
    {
        frmQuizloom* w = addingFace();
        tick(w->lstBoard(), 0);
        tick(w->lstClass(), 0);
        tickId(w->lstSubject(), 1);
        for (qint64 c : chapters)
            tickId(w->lstChapters(), c);
        if (!topics.isEmpty()) {
            w->chkShowTopic()->click();
            for (qint64 t : topics)
                tickId(w->lstTopic(), t);
        }
        w->txtTestName()->setText(name);
        w->txtDuration(0)->setText(QStringLiteral("1"));
        w->txtDuration(1)->setText(QStringLiteral("30"));
        dialogs->clear();
        return w;
    }

    static void tickId(TwoColumnList* list, qint64 id)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->ItemData(i) == id) {
                tick(list, i);
                return;
            }
        ADD_FAILURE() << "no item with id " << id;
    }

    qint64 newestTestId() { return value(QStringLiteral("SELECT MAX(CustomTestID) FROM T_CustomTest")).toLongLong(); }

    QString header(qint64 id, const QString& columns)
    {
        return value(QStringLiteral("SELECT %1 FROM T_CustomTest WHERE CustomTestID = ?").arg(columns), { id })
            .toString();
    }

    // A text per stored question of the test, in paper order, joined by ",".
    QString perQuestion(qint64 id, const QString& expression)
    {
        return value(QStringLiteral("SELECT GROUP_CONCAT(x) FROM (SELECT %1 AS x FROM T_CustomTestQues INNER JOIN "
                                    "CC_Question ON CC_Question.QuestionID = T_CustomTestQues.QuestionID WHERE "
                                    "CustomTestID = ? ORDER BY T_CustomTestQues.ID)")
                         .arg(expression),
            { id })
            .toString();
    }

    // The same in runs: consecutive equal texts as "text x count".
    QString runs(qint64 id, const QString& expression)
    {
        QStringList out;
        QString last;
        int n = 0;
        for (const QString& v : perQuestion(id, expression).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (n > 0 && v != last) {
                out << QStringLiteral("%1x%2").arg(last).arg(n);
                n = 0;
            }
            last = v;
            ++n;
        }
        if (n > 0)
            out << QStringLiteral("%1x%2").arg(last).arg(n);
        return out.join(QLatin1Char(','));
    }

    qint64 questionRows(qint64 id, const QString& where = QString())
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM T_CustomTestQues WHERE CustomTestID = ?%1")
                         .arg(where.isEmpty() ? QString() : QStringLiteral(" AND ") + where),
            { id })
            .toLongLong();
    }
};

// ---------------------------------------------------------------------------------------------------
// One test per list position

struct RoadCase
{
    int position;
    int testTypeId;
    QList<qint64> chapters, topics; // ticked on the face
    // The face's own settings after the type is chosen (count, panel rows); none for the dialog types.
    std::function<void(frmQuizloom*)> settle;
    // The user in the dialog or picker the type opens, ending with its Generate Test; none for the others.
    std::function<void(QDialog&, ScriptedDialogs&)> user;
    int questions; // stored
    QString scope; // every stored question meets it
    QString grouping; // an expression per question ...
    QString expectedRuns; // ... and its runs in paper order
    QString summaryLines; // of the panel types, before the total marks
    double minutes; // stored duration
    QString courseLines; // the summary's topic and chapter lines
    QString commentRows = {}; // the section rows: type:solve:mark:comment:section, "|" between rows
    double totalSolve = -1; // checked when not negative
};

// A grid dialog's user gives 45 minutes and confirms.
void confirmGrid(SelectionDialog& s)
{
    s.txtDuration(0)->setText(QStringLiteral("0"));
    s.txtDuration(1)->setText(QStringLiteral("45"));
    s.lblGenerateTest_Click();
}

const QString kObjectiveFirst
    = QStringLiteral("CASE WHEN CC_Question.QuestionTypeID IN (6,7,8,9,10) THEN 'subjective' ELSE 'objective' END");

const QList<RoadCase>& roadCases()
{
    static const QList<RoadCase> cases = [] {
        auto count = [](int n) {
            return [n](frmQuizloom* w) {
                w->optQMD(1)->click();
                w->txtTotalQuestions()->setText(QString::number(n));
            };
        };
        QList<RoadCase> c;
        // Every approved question of the chapter: the objective ones come first.
        c << RoadCase { 0, 2, { 1 }, {}, count(15), {}, 15, QStringLiteral("ChapterID = 1"), kObjectiveFirst,
            QStringLiteral("objectivex12,subjectivex3"), {}, 90, QStringLiteral("Chapters : 1\r\n") };
        // A final test takes every chapter of the subject, whichever are ticked.
        c << RoadCase { 1, 3, { 1 }, {}, count(19), {}, 19, QStringLiteral("ChapterID IN (1, 2)"), kObjectiveFirst,
            QStringLiteral("objectivex16,subjectivex3"), {}, 90, QStringLiteral("Chapters : 1,2\r\n") };
        c << RoadCase { 2, 4, { 1 }, {}, count(12), {}, 12,
            QStringLiteral("ChapterID = 1 AND CC_Question.QuestionTypeID IN (1, 4)"), kObjectiveFirst,
            QStringLiteral("objectivex12"), {}, 90, QStringLiteral("Chapters : 1\r\n") };
        // Sections in blueprint order: three SINGLE CORRECT, then four TRUE/FALSE.
        c << RoadCase { 3, 6, { 1 }, {}, {},
            [](QDialog& d, ScriptedDialogs&) {
                auto& t = static_cast<TW&>(d);
                fillTypeWise(t,
                    { { "SINGLE CORRECT", "L1", "2", "1", "3", "3", "Answer all" },
                        { "TRUE/FALSE", "L2", "1", "2", "4", "2", "Any two" } });
                t.txtDuration(0)->setText(QStringLiteral("0"));
                t.txtDuration(1)->setText(QStringLiteral("45"));
                t.lblGenerateTest_Click();
            },
            7, QStringLiteral("ChapterID = 1"),
            QStringLiteral("SectionName || ':' || CC_Question.QuestionTypeID || ':' || QuestionLevelID || ':' || "
                           "printf('%g', Marks)"),
            QStringLiteral("1:1:1:2x3,2:4:2:1x4"), {}, 45, QStringLiteral("Chapters : 1\r\n"),
            QStringLiteral("1:3:2:Answer all:1|4:2:1:Any two:2"), 8 };
        // Mark-wise rows in the panel's order, the paper regrouped: the 2-mark objective ones first.
        c << RoadCase { 4, 9, { 1 }, {},
            [](frmQuizloom* w) {
                BuilderTest::choose(w->cboRange(0), QStringLiteral("3"));
                w->txtSelected(0)->setText(QStringLiteral("2"));
                BuilderTest::choose(w->cboRange(1), QStringLiteral("2"));
                w->txtSelected(1)->setText(QStringLiteral("3"));
            },
            {}, 5, QStringLiteral("ChapterID = 1"), QStringLiteral("printf('%g', Marks)"), QStringLiteral("2x3,3x2"),
            QStringLiteral("Mark: 3, Selected questions: 2\r\nMark: 2, Selected questions: 3\r\n"), 90,
            QStringLiteral("Chapters : 1\r\n") };
        // Hand-picked: a SHORT ANSWER, a TRUE/FALSE and a SINGLE CORRECT, regrouped objective first.
        c << RoadCase { 5, 7, { 1 }, {}, {},
            [](QDialog& d, ScriptedDialogs& answers) {
                auto& p = static_cast<frmBrowseQue&>(d);
                pickQuestion(p, 8, 1, 721);
                pickQuestion(p, 4, 1, 711);
                pickQuestion(p, 1, 1, 701);
                p.txtDuration(1)->setText(QStringLiteral("45"));
                answers.answer(6);
                p.lblGenerateTest_Click();
            },
            3, QStringLiteral("ChapterID = 1"), QStringLiteral("CC_Question.QuestionID"),
            QStringLiteral("711x1,701x1,721x1"), {}, 45, QStringLiteral("Chapters : 1\r\n") };
        // Two sections: Motion's SINGLE CORRECT and SHORT ANSWER in the first, Heat's in the second.
        c << RoadCase { 6, 8, { 1, 2 }, {}, {},
            [](QDialog& d, ScriptedDialogs&) {
                auto& s = static_cast<SelectionDialog&>(d);
                s.txtnoofsections()->setText(QStringLiteral("2"));
                const int motionSingle = rowWith(s.msfgQuestions(), { { 1, "1" }, { 2, "1" } });
                const int motionShort = rowWith(s.msfgQuestions(), { { 1, "1" }, { 2, "8" } });
                const int heat = rowWith(s.msfgQuestions(), { { 1, "2" }, { 2, "1" } });
                typeCount(s, motionSingle, QStringLiteral("2"));
                typeCount(s, motionShort, QStringLiteral("1"));
                typeCount(s, heat, QStringLiteral("3"));
                chooseSection(s, heat, QStringLiteral("2"));
                confirmGrid(s);
            },
            6, QStringLiteral("ChapterID IN (1, 2)"),
            QStringLiteral("SectionName || ':' || ChapterID || ':' || CC_Question.QuestionTypeID"),
            QStringLiteral("1:1:1x2,1:1:8x1,2:2:1x3"), {}, 45, QStringLiteral("Chapters : 1,2\r\n") };
        // Counts per topic: the paper regrouped, objective first.
        c << RoadCase { 7, 10, { 1 }, { 1, 2 }, {},
            [](QDialog& d, ScriptedDialogs&) {
                auto& s = static_cast<SelectionDialog&>(d);
                typeCount(s, rowWith(s.msfgQuestions(), { { 0, "1" }, { 1, "1" } }), QStringLiteral("2"));
                typeCount(s, rowWith(s.msfgQuestions(), { { 0, "1" }, { 1, "8" } }), QStringLiteral("1"));
                typeCount(s, rowWith(s.msfgQuestions(), { { 0, "2" }, { 1, "4" } }), QStringLiteral("3"));
                confirmGrid(s);
            },
            6, QStringLiteral("ChapterID = 1"), QStringLiteral("TopicID || ':' || CC_Question.QuestionTypeID"),
            QStringLiteral("1:1x2,2:4x3,1:8x1"), {}, 45, QStringLiteral("Topics : 1,2\r\nChapters : 1\r\n") };
        // Counts per subject, type and marks, over both chapters.
        c << RoadCase { 8, 12, { 1 }, {}, {},
            [](QDialog& d, ScriptedDialogs&) {
                auto& s = static_cast<SelectionDialog&>(d);
                typeCount(s, rowWith(s.msfgQuestions(), { { 0, "1" }, { 1, "1" } }), QStringLiteral("8"));
                typeCount(s, rowWith(s.msfgQuestions(), { { 0, "1" }, { 1, "8" } }), QStringLiteral("1"));
                typeCount(s, rowWith(s.msfgQuestions(), { { 0, "1" }, { 1, "4" } }), QStringLiteral("2"));
                confirmGrid(s);
            },
            11, QStringLiteral("ChapterID IN (1, 2)"), QStringLiteral("CC_Question.QuestionTypeID"),
            QStringLiteral("1x8,4x2,8x1"), {}, 45, QStringLiteral("Chapters : 1\r\n") };
        c << RoadCase { 9, 13, { 1 }, {},
            [](frmQuizloom* w) {
                BuilderTest::choose(w->cboRange(0), QStringLiteral("L3"));
                w->txtSelected(0)->setText(QStringLiteral("2"));
                BuilderTest::choose(w->cboRange(1), QStringLiteral("L1"));
                w->txtSelected(1)->setText(QStringLiteral("3"));
            },
            {}, 5, QStringLiteral("ChapterID = 1"), QStringLiteral("QuestionLevelID"), QStringLiteral("1x3,3x2"),
            QStringLiteral("Difficulty Level: L3, Selected questions: 2\r\nDifficulty Level: L1, Selected questions: "
                           "3\r\n"),
            90, QStringLiteral("Chapters : 1\r\n") };
        return c;
    }();
    return cases;
}

class EveryRoad : public BuilderRoads, public ::testing::WithParamInterface<int>
{
};

TEST_P(EveryRoad, GeneratesAndStoresTheTest)
{
    const RoadCase& c = roadCases().at(GetParam());
    SCOPED_TRACE(c.position);
    frmQuizloom* w = face(QStringLiteral("Road %1").arg(c.position), c.chapters, c.topics);
    const qint64 before = newestTestId();
    QStringList opened;
    core::setModalDriver([&](QDialog& d) {
        opened << d.objectName();
        ASSERT_TRUE(c.user) << d.objectName().toStdString();
        c.user(d, *dialogs);
    });
    w->CboTestType()->setListIndex(c.position);
    if (c.settle) {
        c.settle(w);
        dialogs->clear();
        w->lblGenerate_Click();
    }
    core::clearModalDriver();
    EXPECT_EQ(opened.size(), c.user ? 1 : 0);
    // No box but the picker's question before it generates.
    EXPECT_EQ(dialogs->count(), c.position == 5 ? 1 : 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();

    const qint64 id = newestTestId();
    ASSERT_EQ(id, before + 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(header(id, QStringLiteral("CustomTestName || '/' || TestTypeID || '/' || SubjectID")),
        QStringLiteral("Road %1/%2/1").arg(c.position).arg(c.testTypeId));
    EXPECT_EQ(value(QStringLiteral("SELECT Duration FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toDouble(),
        c.minutes);

    // The questions: approved, of the scope, each once, in the expected paper order.
    EXPECT_EQ(questionRows(id), c.questions);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(DISTINCT QuestionID) FROM T_CustomTestQues WHERE CustomTestID = ?"), { id })
            .toLongLong(),
        c.questions);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM T_CustomTestQues INNER JOIN CC_Question ON "
                                   "CC_Question.QuestionID = T_CustomTestQues.QuestionID WHERE CustomTestID = ? AND "
                                   "IsApproved <> 0 AND ")
                      + c.scope,
                  { id })
                  .toLongLong(),
        c.questions);
    EXPECT_EQ(runs(id, c.grouping), c.expectedRuns);

    // The total marks are those of the stored questions.
    const double marks = value(QStringLiteral("SELECT SUM(Marks) FROM CC_Question WHERE QuestionID IN (SELECT "
                                              "QuestionID FROM T_CustomTestQues WHERE CustomTestID = ?)"),
        { id })
                             .toDouble();
    EXPECT_EQ(
        value(QStringLiteral("SELECT TotalMarks FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toDouble(), marks);

    // One subject row, the subject the face chose.
    EXPECT_EQ(
        value(QStringLiteral("SELECT GROUP_CONCAT(SubjectID) FROM T_CustomTestSubject WHERE CustomTestID = ?"), { id })
            .toString(),
        QStringLiteral("1"));

    const QString typeText = w->CboTestType()->List(c.position, 0);
    EXPECT_FALSE(typeText.trimmed().isEmpty());
    EXPECT_EQ(header(id, QStringLiteral("TestDetails")),
        QStringLiteral("Test Type: ") + typeText + kCrLf + QStringLiteral("Subject: 1) Physics") + kCrLf
            + c.summaryLines + QStringLiteral("Total Marks: ") + customtest::numberText(marks) + kCrLf
            + QStringLiteral("Total Time: ") + modUtility::FormatDuration(c.minutes) + kCrLf + c.courseLines);

    // Only a question-type-wise test has section rows, in the dialog's comment font.
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(x, '|') FROM (SELECT QuestionTypeID || ':' || printf('%g', "
                                   "SolveQue) || ':' || printf('%g', Mark) || ':' || comment || ':' || SectionName AS "
                                   "x FROM T_Comment WHERE CustomTestID = ? ORDER BY rowid)"),
                  { id })
                  .toString(),
        c.commentRows);
    if (!c.commentRows.isEmpty()) {
        EXPECT_FALSE(SectionCommentFont.isEmpty());
        EXPECT_EQ(count(QStringLiteral("T_Comment"),
                      QStringLiteral("CustomTestID = %1 AND commentFont = '%2'").arg(id).arg(SectionCommentFont)),
            2);
    }
    if (c.totalSolve >= 0) {
        EXPECT_EQ(
            value(QStringLiteral("SELECT TotalSolve FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toDouble(),
            c.totalSolve);
    }

    // The builder shows the new test; no dialog stays loaded.
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
    EXPECT_EQ(w->CurrentTestID, id);
    EXPECT_EQ(TW::loaded(), nullptr);
    EXPECT_EQ(frmBrowseQue::loaded(), nullptr);
    for (SelectionKind k : { SelectionKind::ChapterWise, SelectionKind::TopicWise, SelectionKind::SubjectWise })
        EXPECT_EQ(SelectionDialog::loaded(k), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ListPositions, EveryRoad, ::testing::Range(0, 10),
    [](const ::testing::TestParamInfo<int>& info) { return "Position" + std::to_string(info.param); });

// ---------------------------------------------------------------------------------------------------
// Exclusions and the hand-picked order

// With "Exclude questions from all previous tests" ticked the dialog offers, and the test takes, only
// questions that no earlier test of the subject holds, though the dialog's closing resets the boxes.
TEST_F(BuilderRoads, ATypeWiseTestTakesNoQuestionOfEarlierTests)
{
    for (int q : { 701, 702, 711 })
        exec(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (1, ?)"), { q });
    frmQuizloom* w = face(QStringLiteral("Fresh"), { 1 });
    w->chkExcludeALLQuestions()->click();
    QStringList available;
    core::setModalDriver([&](QDialog& d) {
        auto& t = static_cast<TW&>(d);
        // A marks choice counts what the row may take.
        for (const char* level : { "L1", "L2" }) {
            const int row = rowWith(t.msfgQuestions(), { { TW::ColLevel, QLatin1String(level) } });
            ASSERT_GT(row, 0);
            t.msfgQuestions()->setRow(row);
            t.msfgQuestions()->setCol(TW::ColMarks);
            t.msfgQuestions_DblClick();
            auto* marks = qobject_cast<QComboBox*>(t.openEditor());
            ASSERT_NE(marks, nullptr);
            t.cbomark_Click(marks->findText(t.msfgQuestions()->TextMatrix(row, TW::ColMarks)));
            t.commitEditor();
            available << t.msfgQuestions()->TextMatrix(row, TW::ColAvailable);
        }
        // All that is offered, so that any excluded question drawn would show.
        fillTypeWise(t,
            { { "SINGLE CORRECT", "L1", "2", "1", "4", "4", "Answer all" },
                { "TRUE/FALSE", "L2", "1", "1", "5", "5", "Answer all" } });
        t.txtDuration(1)->setText(QStringLiteral("30"));
        t.lblGenerateTest_Click();
    });
    w->CboTestType()->setListIndex(3);
    EXPECT_EQ(available, QStringList({ "4", "5" }));
    const qint64 id = newestTestId();
    ASSERT_EQ(header(id, QStringLiteral("CustomTestName || '/' || TestTypeID")), QStringLiteral("Fresh/6"))
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(QuestionID) FROM (SELECT QuestionID FROM T_CustomTestQues "
                                   "WHERE CustomTestID = ? ORDER BY QuestionID)"),
                  { id })
                  .toString(),
        QStringLiteral("703,704,705,706,712,713,714,715,716"));
    EXPECT_EQ(questionRows(id, QStringLiteral("QuestionID IN (701, 702, 711)")), 0);
    // Afterwards every box is as a new choice starts.
    EXPECT_FALSE(w->chkExcludeALLQuestions()->isChecked());
    EXPECT_TRUE(ExcludedQuestionIDList.isEmpty());
}

// The hand-picked order through the builder's Generate: kept as picked when asked, otherwise regrouped
// objective first, each group in picking order.
TEST_F(BuilderRoads, HandPickedOrderIsKeptOnlyWhenAsked)
{
    const struct
    {
        bool preserve;
        const char* stored;
    } cases[] = { { true, "722,713,703,721" }, { false, "713,703,722,721" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preserve);
        frmQuizloom* w = face(QStringLiteral("Picked %1").arg(c.preserve), { 1 });
        core::setModalDriver([&](QDialog& d) {
            auto& p = static_cast<frmBrowseQue&>(d);
            pickQuestion(p, 8, 1, 722);
            pickQuestion(p, 4, 1, 713);
            pickQuestion(p, 1, 1, 703);
            pickQuestion(p, 8, 1, 721);
            EXPECT_EQ(p.SelectedQuestionList(), QStringLiteral("722,713,703,721"));
            p.chkpreserveorder()->setChecked(c.preserve);
            p.txtDuration(1)->setText(QStringLiteral("20"));
            dialogs->answer(6);
            p.lblGenerateTest_Click();
        });
        w->CboTestType()->setListIndex(5);
        core::clearModalDriver();
        const qint64 id = newestTestId();
        ASSERT_EQ(header(id, QStringLiteral("CustomTestName")), QStringLiteral("Picked %1").arg(c.preserve));
        EXPECT_EQ(perQuestion(id, QStringLiteral("CC_Question.QuestionID")), QLatin1String(c.stored));
        EXPECT_EQ(header(id, QStringLiteral("TestTypeID || '/' || PreserveQuestionOrder || '/' || Duration")),
            QStringLiteral("7/%1/20").arg(c.preserve ? 1 : 0));
        EXPECT_EQ(
            value(QStringLiteral("SELECT TotalMarks FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toDouble(),
            3 + 1 + 2 + 3);
        EXPECT_EQ(frmBrowseQue::loaded(), nullptr);
        Forms::unload(QStringLiteral("frmQuizloom")); // the next round opens its own
    }
}

} // namespace
