// The rights table through the export windows that list courses: the question export limits its
// boards, classes and subjects to the user's subjects; the database export lists every board and
// limits the classes and subjects; the database import limits the lists of the program's own file.

#include "CourseRights.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "export/frmExportData.h"
#include "export/frmExportToDB.h"
#include "export/frmImportData.h"
#include "platform/ComboList.h"
#include "platform/Database.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

namespace {

// One test per CourseRightsCase. SetUp adds the course tree to the program's connection and
// applies the case's rights before a window is made. TearDown unloads the three windows by name,
// resets the rights and clears ChildFormOpen, so that each case starts and ends in the same state.
class ExportCourseRightsTest : public ProgramTest, public ::testing::WithParamInterface<CourseRightsCase>
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
        // ChildFormOpen is cleared here and again in TearDown, so a value left by another test
        // never reaches the windows made here.
        modMainModule::ChildFormOpen = false;
        addCourseRightsTree(*modMainModule::DBConnection);
        takeCourseRights(GetParam());
    }
    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmExportData"));
        Forms::unload(QStringLiteral("frmExportToDB"));
        Forms::unload(QStringLiteral("frmImportData"));
        resetCourseRights();
        modMainModule::ChildFormOpen = false;
        dialogs.reset();
        ProgramTest::TearDown();
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
};

TEST_P(ExportCourseRightsTest, TheQuestionExportListsOnlyWhatHoldsAnAllowedSubject)
{
    const CourseRightsCase& c = GetParam();
    // The window is made with new and not deleted in the test; TearDown unloads it by name.
    auto* w = new frmExportData;
    // The question export's board list begins with an ALL row and then holds only the boards the
    // case allows.
    EXPECT_EQ(rowTexts(w->cboBoard()), QStringList { "ALL" } + c.boards);
    // chooseRow fails when North is not listed for this user. The test then ends, since the class
    // and subject lists depend on a chosen board.
    if (!chooseRow(w->cboBoard(), QStringLiteral("North")))
        return;
    EXPECT_EQ(rowTexts(w->cboClass()), c.classesOfNorth);
    // Eight and Nine are checked only when the case lists them; otherwise their subject lists
    // cannot be reached.
    if (chooseRow(w->cboClass(), QStringLiteral("Eight"))) {
        EXPECT_EQ(rowTexts(w->cboSubjects()), c.subjectsOfEight);
    }
    if (chooseRow(w->cboClass(), QStringLiteral("Nine"))) {
        EXPECT_EQ(rowTexts(w->cboSubjects()), c.subjectsOfNine);
    }
}

TEST_P(ExportCourseRightsTest, TheDatabaseExportListsEveryBoardAndOnlyTheAllowedClassesAndSubjects)
{
    const CourseRightsCase& c = GetParam();
    auto* w = new frmExportToDB;
    // Unlike the question export, every board is listed whatever the rights. The check repeats
    // after FillBoards refills the list, so refilling applies no limit either.
    EXPECT_EQ(rowTexts(w->cboBoard()), QStringList { "ALL" } + kEveryBoard);
    w->FillBoards();
    EXPECT_EQ(rowTexts(w->cboBoard()), QStringList { "ALL" } + kEveryBoard);
    // North is always listed here, so failing to choose it stops the test.
    ASSERT_TRUE(chooseRow(w->cboBoard(), QStringLiteral("North")));
    EXPECT_EQ(rowTexts(w->cboClass()), c.classesOfNorth);
    if (chooseRow(w->cboClass(), QStringLiteral("Eight"))) {
        EXPECT_EQ(rowTexts(w->lstSubjects()), c.subjectsOfEight);
    }
    if (chooseRow(w->cboClass(), QStringLiteral("Nine"))) {
        EXPECT_EQ(rowTexts(w->lstSubjects()), c.subjectsOfNine);
    }
}

// The import writes into the program's own file: its destination lists hold only what holds a subject
// the user may see. The source is another file, whose ids are not the user's subjects: listed whole.
TEST_P(ExportCourseRightsTest, TheDatabaseImportListsOnlyTheAllowedDestinationsAndEverySource)
{
    const CourseRightsCase& c = GetParam();
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("Brenlow.mdb"));
    // The other file gets the same course tree through its own connection. That connection closes
    // at the end of the block, before the window opens the file.
    TestProgramFolder::makeDatabase(other);
    {
        db::Connection source;
        source.open(other, TestProgramFolder::key().toUtf8());
        addCourseRightsTree(source);
    }
    const auto w = std::make_unique<frmImportData>();
    // The window connects to the chosen file. The source lists are read from it, not from the
    // program's own file.
    w->chooseSource(other);
    w->lblConnect_Click();
    // The source lists have no ALL row and are not limited: every board, every class of North, and
    // both subjects of Eight.
    EXPECT_EQ(rowTexts(w->cboBoard()), kEveryBoard);
    ASSERT_TRUE(chooseRow(w->cboBoard(), QStringLiteral("North")));
    EXPECT_EQ(rowTexts(w->cboClass()), kEveryClassOfNorth);
    ASSERT_TRUE(chooseRow(w->cboClass(), QStringLiteral("Eight")));
    EXPECT_EQ(rowTexts(w->cboSubject()), (QStringList { "Chemistry", "Physics" }));

    // The destination lists are the program's own file under the case's rights, with no ALL row.
    EXPECT_EQ(rowTexts(w->cboDestBoard()), c.boards);
    if (!chooseRow(w->cboDestBoard(), QStringLiteral("North")))
        return;
    EXPECT_EQ(rowTexts(w->cboDestClass()), c.classesOfNorth);
    if (chooseRow(w->cboDestClass(), QStringLiteral("Eight"))) {
        EXPECT_EQ(rowTexts(w->cboDestSubject()), c.subjectsOfEight);
    }
    if (chooseRow(w->cboDestClass(), QStringLiteral("Nine"))) {
        EXPECT_EQ(rowTexts(w->cboDestSubject()), c.subjectsOfNine);
    }
}

// Every test above runs once for each case courseRightsCases returns.
INSTANTIATE_TEST_SUITE_P(Users, ExportCourseRightsTest, ::testing::ValuesIn(courseRightsCases()));

// A fixture without a parameter. After the course tree is added, the rights are reset rather than
// taken from a case.
class ExportToDBBoardsTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
        addCourseRightsTree(*modMainModule::DBConnection);
        resetCourseRights();
    }
    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmExportToDB"));
        modMainModule::ChildFormOpen = false;
        dialogs.reset();
        ProgramTest::TearDown();
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
};

// FillBoards reads the window's own connection to the source file, whatever file that is.
TEST_F(ExportToDBBoardsTest, FillBoardsListsTheSourceFile)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("Brenlow.mdb"));
    TestProgramFolder::makeDatabase(other);
    {
        db::Connection c;
        c.open(other, TestProgramFolder::key().toUtf8());
        // Boards are inserted with their ids out of name order, and one name is padded with
        // spaces. The list comes back sorted and trimmed after ALL, as ALL, Centre, East, and row
        // 2 (East) carries id 3 as its item data.
        c.execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (3, ' East '), (1, 'Centre')"));
    }
    auto* w = new frmExportToDB;
    w->SourceFilePath = other;
    // OpenMDB returns 0 once it has connected to SourceFilePath; FillBoards reads through that
    // connection.
    ASSERT_EQ(w->OpenMDB(), 0);
    w->FillBoards();
    EXPECT_EQ(rowTexts(w->cboBoard()), (QStringList { "ALL", "Centre", "East" }));
    EXPECT_EQ(w->cboBoard()->ItemData(2), 3);
}

} // namespace

namespace {

// The export type options form one array named optDBType, each button under its index.
TEST_F(ExportToDBBoardsTest, TheExportTypesAreTheArrayOptDBType)
{
    auto* w = new frmExportToDB;
    // The three options are found as one QButtonGroup named optDBType, with ids 0 to 2. Id 0,
    // Regular, is the one checked when the window opens.
    const auto* group = w->findChild<QButtonGroup*>(QStringLiteral("optDBType"));
    ASSERT_TRUE(group);
    QStringList captions;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(group->button(i)) << i;
        captions << group->button(i)->text();
    }
    EXPECT_EQ(captions, (QStringList { "Regular", "Demo Only", "DB for Data Entry" }));
    EXPECT_EQ(group->checkedId(), 0);
}

} // namespace
