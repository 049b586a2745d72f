// A template chosen in the builder, then Generate: the test made is of the template's type, drawn from
// its chapters and levels, with its totals, sections and duration.

#include "BuilderTestSupport.h"

#include "core/Modal.h"
#include "core/Scrambler.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "selection/FrmBrowseQueTypeWise.h"
#include "selection/SelectionDialog.h"
#include "templates/clsTemplate.h"
#include "testbuilder/TemplateTarget.h"
#include "testbuilder/frmQuizloom.h"

#include <QLabel>
#include <QLineEdit>

using namespace modMainModule;

namespace {

class TemplateGenerate : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        clsTemplate::RegisterBuilderLoader();
        SelectedLevelList.clear();
        ExcludedQuestionIDList.clear();
        TestDurationTotal = 0;
        for (QString* list : { &TemplateChapterIDList, &TemplateTopicIDList, &TemplateSubjectIDList,
                 &TemplateQuestionTypeIDs, &TemplateQuestionCounts, &TemplateSectionNos })
            list->clear();
        // Motion: type 1 of 1 mark at level 1 (six) and level 3 (three), of 2 marks at level 2 (four);
        // type 4 of 1 mark at level 1 (four). Heat: type 1 of 1 mark at level 1 (four).
        conn().begin();
        addQuestions(701, 6, 1, 1, 1, 1);
        addQuestions(711, 4, 1, 1, 2, 2);
        addQuestions(721, 4, 1, 4, 1, 1);
        addQuestions(741, 3, 1, 1, 3, 1);
        addQuestions(731, 4, 2, 1, 1, 1);
        conn().commit();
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

    void addQuestions(int first, int n, int chapter, int type, int level, double marks)
    {
        for (int id = first; id < first + n; ++id)
            exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                                "QuestionLevelID, Marks, Duration, IsApproved, QuestionText) "
                                "VALUES (?, ?, 0, ?, ?, ?, 2, 1, ?)"),
                { id, chapter, type, level, marks, EncryptText(QStringLiteral("Question %1").arg(id), 1) });
    }

    void addTemplate(qint64 id, int type, const QString& parameter, int duration)
    {
        exec(QStringLiteral("INSERT INTO T_Template (TemplateID, TemplateName, Duration, testtypeId, Parameter, "
                            "SubjectId, BoardId, ClassId) VALUES (?, ?, ?, ?, ?, 1, 1, 1)"),
            { id, QStringLiteral("Template %1").arg(id), duration, type, parameter });
    }

    // The adding face with a name typed and the template chosen from the list as the user chooses it.
    frmQuizloom* applied(qint64 templateId, const QString& name)
    {
        frmQuizloom* w = addingFace();
        w->txtTestName()->setText(name);
        dialogs->clear();
        w->PriveiwTemplate();
        for (int i = 1; i < w->cmbTemplateName()->ListCount(); ++i)
            if (w->cmbTemplateName()->ItemData(i) == templateId) {
                w->cmbTemplateName()->setListIndex(i);
                return w;
            }
        ADD_FAILURE() << "no template " << templateId;
        return w;
    }

    qint64 testNamed(const QString& name)
    {
        return value(QStringLiteral("SELECT CustomTestID FROM T_CustomTest WHERE CustomTestName = ?"), { name })
            .toLongLong();
    }

    QString testRow(qint64 id)
    {
        return value(QStringLiteral("SELECT TestTypeID || '/' || Duration || '/' || IFNULL(TotalMarks, '') FROM "
                                    "T_CustomTest WHERE CustomTestID = ?"),
            { id })
            .toString();
    }

    // The drawn questions grouped as "chapter:type:level:marks:section x count", in that order.
    QString drawn(qint64 id)
    {
        return value(QStringLiteral("SELECT GROUP_CONCAT(k || 'x' || n, ' ') FROM (SELECT k, COUNT(*) AS n FROM "
                                    "(SELECT q.ChapterID || ':' || q.QuestionTypeID || ':' || q.QuestionLevelID || ':' "
                                    "|| printf('%g', q.Marks) || ':' || IFNULL(t.SectionName, '') AS k FROM "
                                    "T_CustomTestQues t INNER JOIN CC_Question q ON q.QuestionID = t.QuestionID WHERE "
                                    "t.CustomTestID = ?) GROUP BY k ORDER BY k)"),
            { id })
            .toString();
    }
};

// Mark-wise: the rows' marks and counts drawn from the template's chapter. (The mark-wise draw takes
// every level: its levels narrow only what the panel counts as available.)
TEST_F(TemplateGenerate, MarkWiseTemplateMakesAMarkWiseTest)
{
    addTemplate(1, 9, QStringLiteral("chId=1;lvlid=1,2;mrks=1-5,2-3,"), 90);
    frmQuizloom* w = applied(1, QStringLiteral("From marks"));
    ASSERT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    w->lblGenerate_Click();
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = testNamed(QStringLiteral("From marks"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(testRow(id), QStringLiteral("9/90/11"));
    // Five of 1 mark and three of 2 marks, all of Motion.
    const QString groups = drawn(id);
    int oneMark = 0;
    for (const QString& g : groups.split(QLatin1Char(' '))) {
        EXPECT_TRUE(g.startsWith(QLatin1String("1:"))) << g.toStdString();
        if (g.section(QLatin1Char(':'), 3, 3) == QLatin1String("1"))
            oneMark += g.section(QLatin1Char('x'), 1).toInt();
    }
    EXPECT_EQ(oneMark, 5) << groups.toStdString();
    EXPECT_TRUE(groups.contains(QLatin1String("1:1:2:2:x3"))) << groups.toStdString();
    EXPECT_EQ(
        count(QStringLiteral("T_CustomTestSubject"), QStringLiteral("CustomTestID = %1 AND SubjectID = 1").arg(id)), 1);
}

// Unit test: the count drawn from the template's chapter and of its levels only.
TEST_F(TemplateGenerate, UnitTestTemplateDrawsItsLevels)
{
    addTemplate(1, 2, QStringLiteral("chId=1;lvlid=3;noq=3;0"), 30);
    frmQuizloom* w = applied(1, QStringLiteral("From a unit"));
    ASSERT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    w->lblGenerate_Click();
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = testNamed(QStringLiteral("From a unit"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(testRow(id).section(QLatin1Char('/'), 0, 1), QStringLiteral("2/30"));
    EXPECT_EQ(drawn(id), QStringLiteral("1:1:3:1:x3"));
}

// Chapter-wise: the dialog opens with the template's counts and sections, and its Generate Test makes
// the test with them.
TEST_F(TemplateGenerate, ChapterWiseTemplateMakesATestOfItsSections)
{
    addTemplate(1, 8, QStringLiteral("1=1=2=1,2=1=3=2"), 45);
    QStringList seen;
    core::setModalDriver([&](QDialog& d) {
        seen << d.objectName();
        auto& dialog = static_cast<SelectionDialog&>(d);
        seen << dialog.txtDuration(0)->text() << dialog.txtDuration(1)->text();
        dialog.lblGenerateTest_Click();
    });
    applied(1, QStringLiteral("From chapters"));
    EXPECT_EQ(seen, QStringList({ "frmBrowseChapterwiseQue", "0", "45" }));
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = testNamed(QStringLiteral("From chapters"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(testRow(id).section(QLatin1Char('/'), 0, 1), QStringLiteral("8/45"));
    // Two of Motion's type 1 in section 1, three of Heat's in section 2.
    int motion = 0;
    const QString groups = drawn(id);
    for (const QString& g : groups.split(QLatin1Char(' ')))
        if (g.startsWith(QLatin1String("1:1:")) && g.contains(QLatin1String(":1x")))
            motion += g.section(QLatin1Char('x'), 1).toInt();
    EXPECT_EQ(motion, 2) << groups.toStdString();
    EXPECT_TRUE(groups.endsWith(QLatin1String("2:1:1:1:2x3"))) << groups.toStdString();
    EXPECT_EQ(count(QStringLiteral("T_CustomTestQues"), QStringLiteral("CustomTestID = %1").arg(id)), 5);
}

// Question-type-wise: the template's rows preset its dialog, whose Generate Test makes the test with
// the rows' counts, sections and comments.
TEST_F(TemplateGenerate, TypeWiseTemplateMakesATestOfItsRows)
{
    addTemplate(
        1, 6, QStringLiteral("chId=1;lvlid=1,2;qty=1-1-3,1-2-2,4-1-1,;solve=2/2/1/;comment=Any two@Both@;"), 60);
    QStringList seen;
    core::setModalDriver([&](QDialog& d) {
        auto& dialog = static_cast<FrmBrowseQueTypeWise&>(d);
        seen << d.objectName() << dialog.lblTotalQuestionsSelected()->text() << dialog.lblTotalMarksSelected()->text();
        dialog.lblGenerateTest_Click();
    });
    applied(1, QStringLiteral("From types"));
    EXPECT_EQ(seen, QStringList({ "FrmBrowseQueTypeWise", "6", "7" }));
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = testNamed(QStringLiteral("From types"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(testRow(id).section(QLatin1Char('/'), 0, 1), QStringLiteral("6/60"));
    EXPECT_EQ(drawn(id), QStringLiteral("1:1:1:1:1x3 1:1:2:2:1x2 1:4:1:1:1x1"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(c, '|') FROM (SELECT QuestionTypeID || ':' || Mark || ':' || "
                                   "SolveQue || ':' || IFNULL(comment, '') AS c FROM T_Comment WHERE CustomTestID = ? "
                                   "ORDER BY 1)"),
                  { id })
                  .toString(),
        QStringLiteral("1:1:2:Any two|1:2:2:Both|4:1:1:"));
}

} // namespace
