// The rights table through the import windows that list courses: every board and class, and only
// the subjects the user may see.

#include "CourseRights.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "import/frmImportExcel.h"
#include "import/frmImportPPT.h"
#include "import/frmImportWord.h"
#include "platform/ComboList.h"

#include <memory>

namespace {

// Runs each course-listing import window against every rights case from courseRightsCases(); a
// case gives the subjects its user may see under classes Eight and Nine of board North, while
// every board and every class of North are always listed.
class ImportCourseRightsTest : public ProgramTest, public ::testing::WithParamInterface<CourseRightsCase>
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The scripted dialogs are made first and dropped last in TearDown, after the windows are
        // unloaded and the rights are reset.
        dialogs = std::make_unique<ScriptedDialogs>();
        // The course tree goes into the program's own connection, the one the windows read, and
        // only then are the case's rights taken.
        addCourseRightsTree(*modMainModule::DBConnection);
        takeCourseRights(GetParam());
    }
    void TearDown() override
    {
        // The tests create their windows with new and never delete them; unloading all three by
        // name here ends whichever one the test made before the rights are reset.
        for (const char* name : { "frmImportPPT", "frmImportExcel", "frmImportWord" })
            Forms::unload(QLatin1String(name));
        resetCourseRights();
        // Cleared along with the windows, so each test starts with the flag false.
        modMainModule::ChildFormOpen = false;
        dialogs.reset();
        ProgramTest::TearDown();
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
};

TEST_P(ImportCourseRightsTest, TheSlideImportShowsOnlyTheAllowedSubjects)
{
    const CourseRightsCase& c = GetParam();
    auto* w = new frmImportPPT;
    EXPECT_EQ(rowTexts(w->cboBoard()), kEveryBoard);
    ASSERT_TRUE(chooseRow(w->cboBoard(), QStringLiteral("North")));
    // The slide window refills its class list only when its click handler is called, so each
    // choice here is followed by that handler; the workbook and Word windows refill on chooseRow
    // alone.
    w->cboBoard_Click();
    EXPECT_EQ(rowTexts(w->cboClass()), kEveryClassOfNorth);
    ASSERT_TRUE(chooseRow(w->cboClass(), QStringLiteral("Eight")));
    w->cboClass_Click();
    EXPECT_EQ(rowTexts(w->cboSubject()), c.subjectsOfEight);
    ASSERT_TRUE(chooseRow(w->cboClass(), QStringLiteral("Nine")));
    w->cboClass_Click();
    EXPECT_EQ(rowTexts(w->cboSubject()), c.subjectsOfNine);
}

TEST_P(ImportCourseRightsTest, TheWorkbookImportShowsOnlyTheAllowedSubjects)
{
    const CourseRightsCase& c = GetParam();
    auto* w = new frmImportExcel;
    // The workbook and Word windows put "ALL" ahead of the boards; the slide window does not.
    EXPECT_EQ(rowTexts(w->cboBoard()), QStringList { "ALL" } + kEveryBoard);
    ASSERT_TRUE(chooseRow(w->cboBoard(), QStringLiteral("North")));
    EXPECT_EQ(rowTexts(w->cboClass()), kEveryClassOfNorth);
    ASSERT_TRUE(chooseRow(w->cboClass(), QStringLiteral("Eight")));
    EXPECT_EQ(rowTexts(w->cboSubjects()), c.subjectsOfEight);
    ASSERT_TRUE(chooseRow(w->cboClass(), QStringLiteral("Nine")));
    EXPECT_EQ(rowTexts(w->cboSubjects()), c.subjectsOfNine);
    // Its own board list reads the database it imports into, whole.
    w->FillBoards();
    EXPECT_EQ(rowTexts(w->cboBoard()), kEveryBoard);
}

TEST_P(ImportCourseRightsTest, TheWordImportShowsOnlyTheAllowedSubjects)
{
    const CourseRightsCase& c = GetParam();
    auto* w = new frmImportWord;
    EXPECT_EQ(rowTexts(w->cboBoard()), QStringList { "ALL" } + kEveryBoard);
    ASSERT_TRUE(chooseRow(w->cboBoard(), QStringLiteral("North")));
    EXPECT_EQ(rowTexts(w->cboClass()), kEveryClassOfNorth);
    ASSERT_TRUE(chooseRow(w->cboClass(), QStringLiteral("Eight")));
    EXPECT_EQ(rowTexts(w->cboSubject()), c.subjectsOfEight);
    ASSERT_TRUE(chooseRow(w->cboClass(), QStringLiteral("Nine")));
    EXPECT_EQ(rowTexts(w->cboSubject()), c.subjectsOfNine);
}

INSTANTIATE_TEST_SUITE_P(Users, ImportCourseRightsTest, ::testing::ValuesIn(courseRightsCases()));

} // namespace
