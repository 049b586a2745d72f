// The Questions window opened from the menu on the course kept from the last visit: what it lists is
// that course, as its boxes show it, when it opens and when the menu brings it forward again.

#include "ShellFixture.h"

#include "controls/ctrlNavigation.h"
#include "core/ChildForm.h"
#include "core/FormHelpers.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "questions/frmQuestionEntry.h"
#include "shell/mdiMain.h"

#include <QCoreApplication>

using namespace modMainModule;

namespace {

// Seeds a course tree and fourteen questions, then loads the main window with an administrator
// signed in; each test reaches the Questions window through the menu.
class QuestionsCourse : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Chapter 2, Electricity, sits under subject 1, Physics, which the test picks by item
        // data; the loop below puts questions 4 and 9 in chapter 2, the other odd ids in chapter 1
        // and the even ones in chapter 3, and each LastUpdateDate minute is the question's id, so
        // question 9 is the later of the two Electricity questions.
        for (const char* sql : { "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'State')",
                 "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Ten')",
                 "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Physics'), (2, 1, 'Botany')",
                 "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (1, 1, 1, 'Motion'),"
                 " (2, 1, 2, 'Electricity'), (3, 2, 1, 'Cells')" })
            exec(QLatin1String(sql));
        // Two questions of Electricity among many of the other chapters.
        for (int id = 1; id <= 14; ++id)
            exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                                "QuestionLevelID, QuestionText, Marks, Duration, LastUpdateDate, IsApproved) "
                                "VALUES (?, ?, 0, 1, 1, ?, 1, 1, ?, 0)"),
                { id,
                    id == 4 || id == 9 ? 2
                        : id % 2       ? 1
                                       : 3,
                    EncryptText(QStringLiteral("<P>Q%1</P>").arg(id), 1),
                    QStringLiteral("2026-01-01 10:%1:00").arg(id, 2, 10, QLatin1Char('0')) });
        m = loadMainSignedIn();
        ASSERT_NE(m, nullptr);
    }

    void TearDown() override
    {
        // A test may end with the window still open, so it is unloaded here before the base
        // teardown deletes the main window.
        Forms::unload(QStringLiteral("frmQuestionEntry"));
        ShellTest::TearDown();
    }

    // The menu's "Questions" item under "Courses".
    frmQuestionEntry* chooseQuestions()
    {
        m->ctlVeritcalMenu1_MenuItemClick(0, QStringLiteral("Courses"), 5, QStringLiteral("Questions"));
        // Null when the menu did not load the window; callers assert on it.
        return qobject_cast<frmQuestionEntry*>(Forms::find(QStringLiteral("frmQuestionEntry")));
    }

    static QList<qint64> listed(frmQuestionEntry* w)
    {
        QList<qint64> ids;
        // Row 0 is the header and column 1 holds the question id; rows whose id cell is empty are
        // skipped.
        for (int r = 1; r < w->grid()->Rows(); ++r)
            if (!w->grid()->TextMatrix(r, 1).isEmpty())
                ids << w->grid()->TextMatrix(r, 1).toLongLong();
        return ids;
    }

    mdiMain* m = nullptr;
};

} // namespace

TEST_F(QuestionsCourse, TheMenuOpensTheKeptCourseListed)
{
    frmQuestionEntry* w = chooseQuestions();
    ASSERT_NE(w, nullptr);
    // With every box on ALL the bar shows the first page of 10 out of all 14 questions.
    ASSERT_EQ(w->navigationBar()->recordsLabel().toStdString(), "1 to 10 of 14"); // "ALL" at first
    // The board is chosen by list position, the others by the ids seeded above; each assertion
    // fails when that id is not in the box's list.
    w->cboBoard()->setListIndex(1);
    ASSERT_TRUE(SetCombo_ItemData(w->cboClass(), 1));
    ASSERT_TRUE(SetCombo_ItemData(w->cboSubject(), 1));
    ASSERT_TRUE(SetCombo_ItemData(w->cboChapter(), 2));
    w->ExecuteAction(action::INT_LIST, -1);
    ASSERT_EQ(listed(w), (QList<qint64> { 9, 4 }));
    dialogs->answer(6); // close it
    ASSERT_TRUE(w->CloseForm());
    // Flushes the deferred deletion so the closed window is really gone before isLoaded is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Forms::isLoaded(QStringLiteral("frmQuestionEntry")));

    // Both ways of showing the window must restore the course kept from the closed one.
    const struct
    {
        const char* way;
        std::function<frmQuestionEntry*()> show;
    } ways[] = {
        { "opened again", [this] { return chooseQuestions(); } },
        { "brought forward",
            [this] {
                // As the menu brings forward a window that is open but not the one in use.
                return qobject_cast<frmQuestionEntry*>(m->ShowChildForm(QStringLiteral("frmQuestionEntry"), true));
            } },
    };
    // The window opened in the first pass stays open, so the second pass brings that same window
    // forward rather than loading a new one.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        w = way.show();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->cboSubject()->Text(), QStringLiteral("Physics"));
        EXPECT_EQ(w->cboChapter()->Text(), QStringLiteral("2) Electricity"));
        EXPECT_EQ(listed(w), (QList<qint64> { 9, 4 }));
        // Two questions fit on one page, so the bar reads "1 to 2 of 2".
        EXPECT_EQ(w->navigationBar()->recordsLabel().toStdString(), "1 to 2 of 2");
    }
}
