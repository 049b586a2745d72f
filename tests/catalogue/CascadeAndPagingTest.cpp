// Deleting a board with everything under it (all or nothing), and the paging of the record
// classes beyond 16-bit rows and ids.

#include "CatalogueTestSupport.h"

#include "catalogue/clsBoard.h"
#include "catalogue/clsClass.h"
#include "catalogue/frmBoard.h"
#include "controls/ctrlNavigation.h"
#include "core/ChildForm.h"
#include "platform/FlexGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace modMainModule;

namespace {

// The tables of a board's tree, with the rows of board 1 ("North") and of board 2 ("South").
const char* const kTreeTables[] = { "CC_Board", "CC_Class", "CC_Subject", "CC_UserSubject", "CC_Chapter", "CC_Topic",
    "CC_Question", "CC_Answer", "CC_FlashCard" };

// One row of the parametrised table below. A non-empty trigger is a SQLite trigger that raises
// ABORT when one chosen row of board 1's tree is deleted, so that single step of the cascade
// fails.
struct CascadeCase
{
    // Only describes the case. This suite is instantiated without a name generator, so its tests
    // are named by index.
    const char* what;
    const char* trigger; // a statement that makes one delete of the tree fail; "" for none
    const char* failureText; // the text of the one error box
    // True when board 1's whole tree is expected to be gone afterwards, and false when every table
    // must keep its rows.
    bool deleted;
};

} // namespace

class Cascade : public CatalogueTest, public ::testing::WithParamInterface<CascadeCase>
{
protected:
    // Board 1 (North) owns classes 1 and 2, subjects 1 to 3, chapters 1 to 3, topics 1 to 3,
    // questions 1 to 4, answers 1 to 4 and cards 1 and 2. Board 2 (South) owns exactly one row of
    // each. Questions 2 and 4 and cards 1 and 3 carry TopicID 0, so some rows hang from a chapter
    // rather than from a topic.
    void SetUp() override
    {
        CatalogueTest::SetUp();
        const char* rows[] = {
            "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North'), (2, 'South')",
            "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One'), (2, 1, 'Two'), (3, 2, 'Three')",
            "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Maths'), (2, 1, 'Art'),"
            " (3, 2, 'Music'), (4, 3, 'History')",
            "INSERT INTO CC_UserSubject (UserID, SubjectID) VALUES ('ann', 1), ('ann', 3), ('ann', 4)",
            "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterName) VALUES (1, 1, 'Sets'), (2, 1, 'Sums'),"
            " (3, 3, 'Scales'), (4, 4, 'Rome')",
            "INSERT INTO CC_Topic (TopicID, ChapterID, TopicName) VALUES (1, 1, 'Union'), (2, 1, 'Cut'), (3, 3, "
            "'Major'),"
            " (4, 4, 'Caesar')",
            "INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionText) VALUES (1, 1, 1, 'q'), (2, 1, 0, "
            "'q'),"
            " (3, 3, 3, 'q'), (4, 3, 0, 'q'), (5, 4, 4, 'q')",
            "INSERT INTO CC_Answer (AnswerID, QuestionID, AnswerText) VALUES (1, 1, 'a'), (2, 2, 'a'), (3, 3, 'a'),"
            " (4, 4, 'a'), (5, 5, 'a')",
            "INSERT INTO CC_FlashCard (FlashCardID, ChapterID, TopicID, FlashCardText) VALUES (1, 1, 0, 'c'),"
            " (2, 3, 3, 'c'), (3, 4, 0, 'c')",
        };
        // Parents are inserted before children, in the order of the array.
        for (const char* sql : rows)
            exec(QLatin1String(sql));
    }

    // Row counts in the order of kTreeTables, so comparing two lists checks all nine tables at
    // once.
    QList<qint64> counts()
    {
        QList<qint64> out;
        for (const char* t : kTreeTables)
            out << count(QLatin1String(t));
        return out;
    }
};

TEST_P(Cascade, BoardDeleteIsAllOrNothing)
{
    const CascadeCase c = GetParam();
    // An empty trigger string starts with the terminating zero, so no trigger is created for the
    // success case.
    if (*c.trigger)
        exec(QLatin1String(c.trigger));
    // Taken after the trigger exists and before the window opens; the failure branch compares
    // against it.
    const QList<qint64> before = counts();

    auto* w = new frmBoard;
    w->Form_Activate();
    // Row 0 is the header. The assert makes sure row 1 really is North before anything is deleted.
    ASSERT_EQ(w->grid()->TextMatrix(1, 1), QStringLiteral("North"));
    w->grid()->setRow(1);
    // Sets the reply for the box the delete raises before it starts.
    dialogs->answer(6);
    w->ExecuteAction(action::INT_DELETE, -1);

    if (c.deleted) {
        // Only the rows of South are left.
        EXPECT_EQ(counts(), (QList<qint64> { 1, 1, 1, 1, 1, 1, 1, 1, 1 }));
        // North's tree holds one row in each of the nine tables and South's holds the other, so
        // after the delete every count drops to 1.
        EXPECT_EQ(value(QStringLiteral("SELECT BoardName FROM CC_Board")).toString(), QStringLiteral("South"));
        // Ann's rights to subjects 1 and 3 went with North, leaving only her right to subject 4.
        EXPECT_EQ(value(QStringLiteral("SELECT SubjectID FROM CC_UserSubject")).toInt(), 4);
        EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmBoard"), QStringLiteral("delete"))), 1);
        // After the delete the list is read again and holds just South.
        EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("1 to 1 of 1"));
    } else {
        // Whichever row's trigger aborts, every table must match the snapshot, so any deletes
        // already done inside the cascade have been undone.
        EXPECT_EQ(counts(), before) << "nothing is deleted when one delete of the tree fails";
        EXPECT_EQ(boxesWith(QLatin1String(c.failureText)), 1) << "the failure is reported once";
        EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmBoard"), QStringLiteral("delete"))), 0);
        // A failed cascade must leave no transaction open on the connection.
        EXPECT_EQ(conn().transactionDepth(), 0);
    }
    // Checked on both paths, including after a failure.
    EXPECT_FALSE(IsBusy) << "the busy window is closed";
}

// The triggers sit at different depths of North's tree: chapter 3 and card 2 lie under class 2,
// and answer 3 belongs to question 3 under topic 3. Every trigger is named t because each test
// installs at most one.
INSTANTIATE_TEST_SUITE_P(Table, Cascade,
    ::testing::Values(CascadeCase { "everything deleted", "", "", true },
        CascadeCase { "a chapter row refuses",
            "CREATE TRIGGER t BEFORE DELETE ON CC_Chapter WHEN old.ChapterID = 3 "
            "BEGIN SELECT RAISE(ABORT, 'chapter 3 is locked'); END",
            "chapter 3 is locked", false },
        CascadeCase { "a question of a topic refuses",
            "CREATE TRIGGER t BEFORE DELETE ON CC_Answer WHEN old.QuestionID = 3 "
            "BEGIN SELECT RAISE(ABORT, 'answer of question 3 is locked'); END",
            "answer of question 3 is locked", false },
        CascadeCase { "a flash card refuses",
            "CREATE TRIGGER t BEFORE DELETE ON CC_FlashCard WHEN old.FlashCardID = 2 "
            "BEGIN SELECT RAISE(ABORT, 'card 2 is locked'); END",
            "card 2 is locked", false },
        CascadeCase { "the last class row refuses",
            "CREATE TRIGGER t BEFORE DELETE ON CC_Class WHEN old.ClassID = 2 "
            "BEGIN SELECT RAISE(ABORT, 'class 2 is locked'); END",
            "class 2 is locked", false },
        CascadeCase { "the board row refuses",
            "CREATE TRIGGER t BEFORE DELETE ON CC_Board "
            "BEGIN SELECT RAISE(ABORT, 'boards are locked'); END",
            "boards are locked", false }));

class RecordPaging : public CatalogueTest
{
};

// Ten boards fill exactly one page, so both ends of the list are on it.
TEST_F(RecordPaging, ExactlyOnePage)
{
    addBoards(10);
    FlexGrid grid;
    grid.setCols(3);
    clsBoard board;
    // With empty filters, sorting by BoardName, the last argument -1 yields the first page, as the
    // label shows.
    ASSERT_TRUE(board.RetriveGrid(&grid, QString(), QString(), QStringLiteral("BoardName"), -1));
    EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 10 of 10"));
    EXPECT_TRUE(board.IsFirstRecordIncluded());
    EXPECT_TRUE(board.IsLastRecordIncluded());
    EXPECT_EQ(board.TotalRecords(), 10);
    // Index 9 is the tenth and last row of the page.
    EXPECT_EQ(GridRowDescriptions.value(9), QStringLiteral("Description 10"));
}

TEST_F(RecordPaging, ListsBeyondSixteenBitRowsAndIds)
{
    // 40,000 boards, the last with an id beyond 32 bits.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 39999) "
                        "INSERT INTO CC_Board (BoardID, BoardName, Description) "
                        "SELECT i, printf('B%05d', i), 'd' FROM n"));
    // 5000000000 is above 4294967296. Cut to 32 bits it would read 705032704. Named 'Z last', it
    // sorts after every zero-padded 'B' name, so it is the last row.
    exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, Description) VALUES (5000000000, 'Z last', 'd')"));

    FlexGrid grid;
    grid.setCols(3);
    clsBoard board;
    ASSERT_TRUE(board.RetriveGrid(&grid, QString(), QString(), QStringLiteral("BoardName"), -1));
    // 39,999 generated boards plus the big one give 40000, which is more than a 16-bit row count
    // can hold.
    EXPECT_EQ(RecordsLabelText, QStringLiteral("1 to 10 of 40000"));
    // The last argument 3 yields the last page. With ten rows per page, that is rows 39991 to
    // 40000 and page 40000 / 10 = 4000.
    ASSERT_TRUE(board.RetriveGrid(&grid, QString(), QString(), QStringLiteral("BoardName"), 3));
    EXPECT_EQ(RecordsLabelText, QStringLiteral("39991 to 40000 of 40000"));
    EXPECT_EQ(board.shownPage(), 4000);
    // Row 10, column 0 holds the id of the page's last row; the full digits prove the id was not
    // truncated.
    EXPECT_EQ(grid.TextMatrix(10, 0), QStringLiteral("5000000000"));
    EXPECT_TRUE(board.IsLastRecordIncluded());
    // No dialog appeared during either retrieval.
    EXPECT_EQ(dialogs->count(), 0);

    // The big id saves and deletes like any other.
    board.Board_Id(5000000000LL);
    board.Board_Name(QStringLiteral("Z renamed"));
    board.Board_Desc(QString());
    // Update(1) rewrites the existing row with the given id; Update(0) below adds a new one.
    EXPECT_TRUE(board.Update(1));
    EXPECT_EQ(value(QStringLiteral("SELECT BoardName FROM CC_Board WHERE BoardID = 5000000000")).toString(),
        QStringLiteral("Z renamed"));
    EXPECT_TRUE(board.Delete(5000000000LL));
    board.Board_Name(QStringLiteral("Next"));
    // With 5000000000 gone, the largest id is 39999, so the new board gets 39999 + 1 = 40000.
    EXPECT_TRUE(board.Update(0));
    EXPECT_EQ(board.Board_Id(), 40000) << "ids of deleted rows at the top are used again";
}

// The fixture has no class rows, so class 7 cannot be found by the update.
TEST_F(RecordPaging, UpdateOfARowDeletedMeanwhile)
{
    clsClass cls;
    cls.Class_Id(7);
    cls.Board_Id(1);
    cls.Class_Name(QStringLiteral("Gone"));
    // The failed update reports exactly one box with style 16 and leaves no transaction open.
    EXPECT_FALSE(cls.Update(1));
    EXPECT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().style, 16);
    EXPECT_EQ(conn().transactionDepth(), 0);

    clsBoard board;
    // On an empty board table the delete fails and adds a second box.
    EXPECT_FALSE(board.Delete(42)) << "nothing to delete";
    EXPECT_EQ(dialogs->count(), 2);
}
