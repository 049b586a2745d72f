// The board window driven through ExecuteAction as its bars and keys drive it.

#include "CatalogueTestSupport.h"

#include "catalogue/frmBoard.h"
#include "controls/ctrlNavigation.h"
#include "controls/ctrlPageControl.h"
#include "core/ChildForm.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

using namespace modMainModule;

namespace {

struct PageStep
{
    const char* what;
    int selector; // page selector of the list action
    const char* counter; // the record counter afterwards
    int limitReached; // PageLimitReached afterwards (reset to 0 before the step)
    const char* firstRow; // the name in grid row 1
    int rows; // grid rows, header included
};

} // namespace

// Fixture for every board test. CatalogueTest provides the database helpers (addBoards, exec,
// value, count), the recorded dialogs and the shared globals these tests read and reset.
class BoardWindow : public CatalogueTest
{
protected:
    // Activation lists the first page. Every test reads "1 to 10 of 25" or the empty-list state
    // straight after open, so the window must be activated before anything is checked.
    frmBoard* open()
    {
        auto* w = new frmBoard;
        w->Form_Activate();
        return w;
    }

    // Fills the entry face and saves with the code given.
    int save(frmBoard* w, const QString& name, const QString& description, int code = action::INT_SAVE)
    {
        w->txtBoardName()->setText(name);
        w->txtBoardDescription()->setPlainText(description);
        // The second argument is the page selector, which saves don't use, so -1 is passed. The
        // result is 0 when the save went through and non-zero when it was refused or failed.
        return w->ExecuteAction(code, -1);
    }

    // Setting Row and RowSel to the same row makes the selection exactly one row. The list-face
    // delete works on the whole span between the two, so leaving RowSel elsewhere would delete
    // more rows.
    void selectRow(frmBoard* w, int row)
    {
        w->grid()->setRow(row);
        w->grid()->setRowSel(row);
    }

    // Scans the data rows, starting at 1 because row 0 is the header, and compares column 1, which
    // holds the board name. Returns -1 when no row has that name.
    int rowOf(frmBoard* w, const QString& name)
    {
        for (int r = 1; r < w->grid()->Rows(); ++r)
            if (w->grid()->TextMatrix(r, 1) == name)
                return r;
        return -1;
    }
};

// Twenty-five boards at the page size of 10 give three pages: 1 to 10, 11 to 20 and 21 to 25.
TEST_F(BoardWindow, PagesOfTwentyFiveBoards)
{
    addBoards(25);
    frmBoard* w = open();
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("1 to 10 of 25"));
    EXPECT_EQ(w->grid()->TextMatrix(1, 1), QStringLiteral("Board 01"));
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);

    // Steps run in order, each starting on the page the previous step left. Selectors: 0 next, 1
    // previous, 2 first, 3 last, and -1 runs the query again from page one. Rows count the header,
    // so 11 means ten boards and 6 means five.
    const PageStep steps[] = {
        { "next", 0, "11 to 20 of 25", 0, "Board 11", 11 },
        { "next to the last page", 0, "21 to 25 of 25", 0, "Board 21", 6 },
        { "next behind the last page is refused", 0, "21 to 25 of 25", 1, "Board 21", 6 },
        { "first", 2, "1 to 10 of 25", 0, "Board 01", 11 },
        { "previous on the first page is refused", 1, "1 to 10 of 25", 1, "Board 01", 11 },
        { "last", 3, "21 to 25 of 25", 0, "Board 21", 6 },
        { "previous", 1, "11 to 20 of 25", 0, "Board 11", 11 },
        { "the query again", -1, "1 to 10 of 25", 0, "Board 01", 11 },
    };
    for (const PageStep& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared before each step so a flag set by an earlier refused move is not credited to
        // this step. A refused move sets it to 1 and leaves the page unchanged.
        PageLimitReached = 0;
        EXPECT_EQ(w->ExecuteAction(action::INT_LIST, s.selector), 0);
        EXPECT_EQ(w->navigationBar()->recordsLabel(), QLatin1String(s.counter));
        EXPECT_EQ(PageLimitReached, s.limitReached);
        EXPECT_EQ(w->grid()->TextMatrix(1, 1), QLatin1String(s.firstRow));
        EXPECT_EQ(w->grid()->Rows(), s.rows);
    }
    // Paging, refused moves included, must show no message box. On failure the recorded texts are
    // printed joined by bars.
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(BoardWindow, NextPageButtonOfTheBar)
{
    addBoards(25);
    frmBoard* w = open();
    // Button 2 of the navigation bar runs the list action with selector 0, the same as the "next"
    // row of the table above.
    w->navigationBar()->imgAction_Over_Click(2); // next page: 13, page selector 0
    // Lets any work queued by the click run before the page is checked.
    QApplication::processEvents();
    EXPECT_EQ(w->pageSelector(), action::PAGE_NEXT);
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("11 to 20 of 25"));

    // A page size of 20 lists again from the first page.
    w->cboPageSize()->setListIndex(w->cboPageSize()->findText(QStringLiteral("20")));
    // Choosing a page size stores it in the global GridPageSize and lists again from page one: 25
    // boards at 20 a page read "1 to 20 of 25".
    EXPECT_EQ(GridPageSize, 20);
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("1 to 20 of 25"));
}

TEST_F(BoardWindow, EmptyTableAndNoDataMessage)
{
    frmBoard* w = open();
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("Zero records"));
    // An empty list keeps two rows: the header and one blank row.
    EXPECT_EQ(w->grid()->Rows(), 2);
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();

    // Go on an empty table shows no_data_found. The page move after it shows "Zero records"
    // without a second box, so the count stays at 1.
    w->imgGo_Click();
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("Common"), QStringLiteral("no_data_found"))), 1);
    w->ExecuteAction(action::INT_LIST, action::PAGE_NEXT);
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("Zero records"));
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("Common"), QStringLiteral("no_data_found"))), 1) << "once";
}

TEST_F(BoardWindow, RowsWrittenCarryTheirBookkeeping)
{
    frmBoard* w = open();
    ASSERT_EQ(w->ExecuteAction(action::INT_ADD, -1), 0);
    EXPECT_EQ(w->ScreenMode(), action::MODE_ADD);
    // On the add face the record bar disables Delete, because nothing has been saved yet that
    // could be deleted.
    EXPECT_EQ(w->pageBar()->DisableButton(), action::INT_DELETE);
    // Save-and-continue stores Alpha and clears the fields for the next entry while staying on the
    // add face.
    EXPECT_EQ(save(w, QStringLiteral("Alpha"), QStringLiteral("first"), action::INT_SAVE_CONTINUE), 0);
    EXPECT_EQ(w->ScreenMode(), action::MODE_ADD) << "save and continue stays in adding";
    EXPECT_TRUE(w->txtBoardName()->text().isEmpty());
    EXPECT_EQ(save(w, QStringLiteral("Beta"), QString()), 0);
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);
    // One save message per save: Alpha and Beta give 2.
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmBoard"), QStringLiteral("save"))), 2);
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("1 to 2 of 2"));

    db::Recordset rs;
    rs.open(conn(),
        QStringLiteral("SELECT BoardID, BoardName, Description, RecordGUID, dataSyncState, InsertedDate, "
                       "LastUpdateDate FROM CC_Board ORDER BY BoardID"));
    qint64 expectedId = 1;
    // Boards get ids 1 and 2 in save order, so expectedId runs 1, 2 and stops at 3 after two rows.
    for (; !rs.eof(); rs.moveNext(), ++expectedId) {
        EXPECT_EQ(rs.field(0).toLongLong(), expectedId);
        // 38 characters is the length of a GUID written with braces and hyphens.
        EXPECT_EQ(rs.text(QStringLiteral("RecordGUID")).size(), 38);
        // A new row is written with dataSyncState 1 and with its inserted and last-update dates
        // equal.
        EXPECT_EQ(rs.field(4).toInt(), 1);
        EXPECT_FALSE(rs.text(QStringLiteral("InsertedDate")).isEmpty());
        EXPECT_EQ(rs.text(QStringLiteral("InsertedDate")), rs.text(QStringLiteral("LastUpdateDate")));
    }
    EXPECT_EQ(expectedId, 3);
    EXPECT_EQ(
        value(QStringLiteral("SELECT Description FROM CC_Board WHERE BoardID = 2")).toString(), QStringLiteral(" "))
        << "an empty description is stored as one blank";

    // An edit keeps the GUID and sets dataSyncState 1 again.
    const QString guid = value(QStringLiteral("SELECT RecordGUID FROM CC_Board WHERE BoardID = 2")).toString();
    // Sync state is reset to 0 so the check after the edit proves that the update sets it to 1
    // again.
    exec(QStringLiteral("UPDATE CC_Board SET dataSyncState = 0"));
    selectRow(w, rowOf(w, QStringLiteral("Beta")));
    ASSERT_EQ(w->ExecuteAction(action::INT_EDIT, -1), 0);
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
    // The duplicate check must leave out the record being edited, otherwise saving Beta under its
    // own name would be refused.
    EXPECT_EQ(save(w, QStringLiteral("Beta"), QStringLiteral("second")), 0) << "its own name is no duplicate";
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmBoard"), QStringLiteral("Update"))), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT RecordGUID FROM CC_Board WHERE BoardID = 2")).toString(), guid);
    EXPECT_EQ(value(QStringLiteral("SELECT dataSyncState FROM CC_Board WHERE BoardID = 2")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM CC_Board WHERE BoardID = 2")).toString(),
        QStringLiteral("second"));
    EXPECT_EQ(count(QStringLiteral("CC_Board")), 2);
}

// One validation case. result is 0 for a stored board and 2 for a refused one. boardsAfter
// includes the seeded Maths Board, so a refusal leaves 1 and a save leaves 2.
struct SaveCase
{
    const char* what;
    const char* name;
    const char* description;
    int result;
    const char* messageKey; // of section frmBoard
    qint64 boardsAfter;
};

class BoardSave : public BoardWindow, public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P(BoardSave, ValidationAndSave)
{
    const SaveCase c = GetParam();
    // Seeds the board that the duplicate cases collide with.
    exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, Description) VALUES (1, 'Maths Board', 'x')"));
    frmBoard* w = open();
    w->ExecuteAction(action::INT_ADD, -1);
    w->txtBoardName()->setText(QString::fromUtf8(c.name));
    w->txtBoardDescription()->setPlainText(QString::fromUtf8(c.description));
    // Typing on the add face marks the window dirty. The refused-save checks below rely on that
    // flag still being set.
    EXPECT_TRUE(w->IsDirty());
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), c.result);
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmBoard"), QLatin1String(c.messageKey))), 1);
    EXPECT_EQ(count(QStringLiteral("CC_Board")), c.boardsAfter);
    if (c.result != 0) {
        EXPECT_EQ(w->ScreenMode(), action::MODE_ADD) << "a refused save stays on the entry face";
        EXPECT_TRUE(w->IsDirty()) << "and keeps its changes";
        EXPECT_EQ(w->txtBoardName()->text(), QString::fromUtf8(c.name));
    }
}

// The duplicate check ignores letter case and surrounding blanks, and a name made only of spaces
// counts as blank, not as a duplicate.
INSTANTIATE_TEST_SUITE_P(Table, BoardSave,
    ::testing::Values(SaveCase { "blank name", "   ", "d", 2, "blank_board", 1 },
        SaveCase { "same name in other letter case", "mATHS bOARD", "d", 2, "duplicateBoard", 1 },
        SaveCase { "same name with blanks around", "  Maths Board ", "d", 2, "duplicateBoard", 1 },
        SaveCase { "new name", "Science Board", "d", 0, "save", 2 }));

// Quotes, percent, brackets, underscore and non-ASCII letters, which matter in SQL strings and
// LIKE patterns, must be stored and read back character for character.
TEST_F(BoardWindow, ApostrophesAndOtherCharactersReadBackUnchanged)
{
    frmBoard* w = open();
    const QString name = QStringLiteral("O'Brien's");
    const QString description = QStringLiteral("O'Brien's \"board\" & (100%) [x] _y_ \u00e9\u4e2d");
    w->ExecuteAction(action::INT_ADD, -1);
    ASSERT_EQ(save(w, name, description), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT BoardName FROM CC_Board")).toString(), name);
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM CC_Board")).toString(), description);

    // Found by a search for its apostrophe, and opened again unchanged.
    w->txtSearch()->setText(QStringLiteral("'"));
    w->imgGo_Click();
    // A search for the apostrophe must match exactly this board: one data row plus the header.
    ASSERT_EQ(w->grid()->Rows(), 2);
    selectRow(w, 1);
    w->ExecuteAction(action::INT_EDIT, -1);
    EXPECT_EQ(w->txtBoardName()->text(), name);
    EXPECT_EQ(w->txtBoardDescription()->toPlainText(), description);
    // Loading the record into the fields must not mark the window dirty, so closing right away
    // asks no question.
    EXPECT_FALSE(w->IsDirty()) << "filling the fields is no change";
}

struct KeyCase
{
    char16_t key;
    bool passes;
};

class BoardNameKeys : public BoardWindow, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(BoardNameKeys, NameKeyFilter)
{
    const KeyCase c = GetParam();
    frmBoard* w = open();
    // The key handler returns the key when it lets it through and 0 when it swallows it. A refusal
    // shows the box checked below, with a caption mentioning Board.
    const int answer = w->txtBoardName_KeyPress(c.key);
    EXPECT_EQ(answer, c.passes ? int(c.key) : 0);
    EXPECT_EQ(
        boxesWith(QStringLiteral("Only alpha numeric, ',' '.' '_' '-' characters are allowed.")), c.passes ? 0 : 1);
    if (!c.passes) {
        EXPECT_TRUE(dialogs->last().caption.contains(QStringLiteral("Board")));
    }
}

// Letters, digits, space, underscore, comma, full stop and hyphen pass, as do 8 and 13, the
// backspace and carriage-return codes. The apostrophe, ampersand, bracket and accented letter are
// refused.
INSTANTIATE_TEST_SUITE_P(Table, BoardNameKeys,
    ::testing::Values(KeyCase { u'a', true }, KeyCase { u'R', true }, KeyCase { u'7', true }, KeyCase { u' ', true },
        KeyCase { u'_', true }, KeyCase { u',', true }, KeyCase { u'.', true }, KeyCase { u'-', true },
        KeyCase { 8, true }, KeyCase { 13, true }, KeyCase { u'\'', false }, KeyCase { u'&', false },
        KeyCase { u'(', false }, KeyCase { u'\u00e9', false }));

TEST_F(BoardWindow, RefusedOrFailedSaveKeepsTheChangesOnClose)
{
    frmBoard* w = open();
    w->ExecuteAction(action::INT_ADD, -1);
    w->txtBoardName()->setText(QStringLiteral("   "));

    // Esc: the save question, Yes, the save is refused: the window stays with its changes.
    dialogs->answer(6);
    EXPECT_FALSE(w->CloseForm());
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("frmBoard")));
    EXPECT_TRUE(w->IsDirty());

    // A write that fails in the record class answers non-zero, and closing asks again.
    exec(QStringLiteral("CREATE TRIGGER refuse_boards BEFORE INSERT ON CC_Board BEGIN "
                        "SELECT RAISE(ABORT, 'the board table is read-only'); END"));
    w->txtBoardName()->setText(QStringLiteral("Fine Name"));
    const int result = w->ExecuteAction(action::INT_SAVE, -1);
    EXPECT_NE(result, 0);
    EXPECT_EQ(boxesWith(QStringLiteral("the board table is read-only")), 1);
    EXPECT_EQ(w->ScreenMode(), action::MODE_ADD);
    EXPECT_EQ(w->txtBoardName()->text(), QStringLiteral("Fine Name"));
    EXPECT_TRUE(w->IsDirty());

    // Clears the recorded boxes so only the save_confirm question of this close is counted.
    dialogs->clear();
    dialogs->answer(7); // No: close without saving
    // The QPointer turns null once the window is deleted, which is how unloading is observed.
    QPointer<frmBoard> alive(w);
    EXPECT_TRUE(w->CloseForm());
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("Common"), QStringLiteral("save_confirm"))), 1);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(count(QStringLiteral("CC_Board")), 0);
}

TEST_F(BoardWindow, AnErrorInValidationRefusesTheSave)
{
    frmBoard* w = open();
    w->ExecuteAction(action::INT_ADD, -1);
    w->txtBoardName()->setText(QStringLiteral("Physics"));
    // With the table renamed, the duplicate-check query fails. The error is reported in exactly
    // one box, named either by the method or by SQLite's "no such table", and the save is refused.
    exec(QStringLiteral("ALTER TABLE CC_Board RENAME TO CC_Board_Away"));
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), CatalogueForm::kSaveRefused);
    EXPECT_EQ(
        boxesWith(QStringLiteral("frmBoard - checkDuplicateEntry")) + boxesWith(QStringLiteral("no such table")), 1);
    // The table is renamed back so the count below, and later statements, find it again.
    exec(QStringLiteral("ALTER TABLE CC_Board_Away RENAME TO CC_Board"));
    EXPECT_EQ(count(QStringLiteral("CC_Board")), 0);
    EXPECT_TRUE(w->IsDirty());
}

TEST_F(BoardWindow, EntryFaceDeletesTheRecordShown)
{
    addBoards(5);
    frmBoard* w = open();
    selectRow(w, 3);
    w->ExecuteAction(action::INT_EDIT, -1);
    ASSERT_EQ(w->txtBoardName()->text(), QStringLiteral("Board 03"));
    // The grid's selection still spans other rows; the entry face deletes only what it shows.
    w->grid()->setRow(1);
    w->grid()->setRowSel(5);
    dialogs->answer(6);
    EXPECT_EQ(w->ExecuteAction(action::INT_DELETE, -1), 0);
    EXPECT_EQ(count(QStringLiteral("CC_Board")), 4);
    EXPECT_EQ(count(QStringLiteral("CC_Board"), QStringLiteral("BoardName = 'Board 03'")), 0);
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);
    // After the delete the window returns to the list with four boards left.
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("1 to 4 of 4"));
}

TEST_F(BoardWindow, ListFaceDeletesTheSelectedRowsAndNoAnswerDeletesNothing)
{
    addBoards(5);
    frmBoard* w = open();
    w->grid()->setRow(2);
    w->grid()->setRowSel(4);
    // No to the delete question deletes nothing.
    dialogs->answer(7);
    w->ExecuteAction(action::INT_DELETE, -1);
    EXPECT_EQ(count(QStringLiteral("CC_Board")), 5);

    // A reversed span, Row 4 and RowSel 2, still covers rows 2 to 4. Three of five boards go and 2
    // remain.
    w->grid()->setRow(4);
    w->grid()->setRowSel(2);
    dialogs->answer(6);
    w->ExecuteAction(action::INT_DELETE, -1);
    EXPECT_EQ(count(QStringLiteral("CC_Board")), 2);
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmBoard"), QStringLiteral("delete"))), 1);

    // No row selected.
    w->grid()->setRow(0);
    w->ExecuteAction(action::INT_DELETE, -1);
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmBoard"), QStringLiteral("delete_norow_selected"))), 1);
}

TEST_F(BoardWindow, RecordArrowsWalkAcrossPages)
{
    addBoards(25);
    frmBoard* w = open();
    // Row 10 is the last row of the first page, so the next arrow (1) must turn the page to reach
    // Board 11, and the previous arrow (0) must turn it back.
    selectRow(w, 10);
    w->ExecuteAction(action::INT_EDIT, -1);
    ASSERT_EQ(w->txtBoardName()->text(), QStringLiteral("Board 10"));

    w->imgRecordNavigation_Click(1);
    EXPECT_EQ(w->txtBoardName()->text(), QStringLiteral("Board 11")) << "next turns the page";
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("11 to 20 of 25"));
    w->imgRecordNavigation_Click(0);
    EXPECT_EQ(w->txtBoardName()->text(), QStringLiteral("Board 10")) << "previous turns back";
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);

    w->ExecuteAction(action::INT_LIST, action::PAGE_FIRST);
    selectRow(w, 1);
    w->ExecuteAction(action::INT_EDIT, -1);
    w->imgRecordNavigation_Click(0);
    // At the first record the arrow stays put and shows a plain message rather than a question.
    EXPECT_EQ(dialogs->last().text, QStringLiteral("You are at the first record."));
    EXPECT_EQ(dialogs->last().kind, dialogs::Kind::Plain);

    w->ExecuteAction(action::INT_LIST, action::PAGE_LAST);
    // The last page holds boards 21 to 25, so row 5 is the last record of all.
    selectRow(w, 5);
    w->ExecuteAction(action::INT_EDIT, -1);
    w->imgRecordNavigation_Click(1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("You are at the last record."));
}

TEST_F(BoardWindow, SaveUnloadsTheOtherDataWindows)
{
    // A bare widget registered under the name frmClass. Its QPointer turning null shows that a
    // save unloads the other data windows.
    auto* other = new QWidget;
    other->setObjectName(QStringLiteral("frmClass"));
    Forms::add(other);
    QPointer<QWidget> watch(other);
    frmBoard* w = open();
    w->ExecuteAction(action::INT_ADD, -1);
    save(w, QStringLiteral("Geography"), QString());
    EXPECT_TRUE(watch.isNull());
}

TEST_F(BoardWindow, CloseProtocol)
{
    frmBoard* w = open();
    QPointer<frmBoard> alive(w);
    // On the list face Esc unloads at once, without a question.
    w->Form_KeyPress(27);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(ChildFormOpen);

    w = open();
    alive = w;
    w->ExecuteAction(action::INT_ADD, -1);
    w->txtBoardName()->setText(QStringLiteral("Kept"));
    dialogs->answer(6); // save_confirm: Yes saves and closes
    EXPECT_TRUE(w->CloseForm());
    EXPECT_TRUE(alive.isNull());
    // The Yes answer stored the typed board before the window closed.
    EXPECT_EQ(count(QStringLiteral("CC_Board")), 1);

    // The close button asks the close question first.
    w = open();
    alive = w;
    dialogs->clear();
    w->imgClose_Click(); // unscripted question: No
    EXPECT_FALSE(alive.isNull());
    // The first click asked exactly one question, the close question, and the window stayed
    // loaded.
    EXPECT_EQ(dialogs->count(), 1);
    dialogs->answer(6);
    w->imgClose_Click();
    // With Yes scripted, the second click unloads the window.
    EXPECT_TRUE(alive.isNull());
}

TEST_F(BoardWindow, ExportWritesTheList)
{
    addBoards(3);
    // The export goes either into this folder or, as a fallback, into a QS*.txt file in the test
    // folder. Exactly one file must appear across the two.
    ExportWorkbookFolder = folder->file(QStringLiteral("exports"));
    frmBoard* w = open();
    EXPECT_EQ(w->ExecuteAction(action::INT_EXPORT, -1), 0);
    const QStringList written = QDir(ExportWorkbookFolder).entryList(QDir::Files);
    const QStringList fallback = QDir(folder->path()).entryList({ QStringLiteral("QS*.txt") }, QDir::Files);
    EXPECT_EQ(written.size() + fallback.size(), 1);
    // The global is cleared so later tests don't inherit the export folder.
    ExportWorkbookFolder.clear();
}

// What the window draws: the list shows the boards added, the entry face the board chosen.
TEST_F(BoardWindow, Pictures)
{
    addBoards(12);
    frmBoard* w = open();
    // Shown so the grid and fields are laid out and drawn before the pictures are compared.
    w->show();
    w->grid()->setRow(2);
    expectPicture(w, QStringLiteral("quizloom-board-list.png"), { w->grid() }, w->grid(),
        { QStringLiteral("Board 01"), QStringLiteral("Board 02"), QStringLiteral("Board 05") });
    selectRow(w, 2);
    w->ExecuteAction(action::INT_EDIT, -1);
    EXPECT_EQ(w->txtBoardName()->text(), QStringLiteral("Board 02"));
    expectPicture(w, QStringLiteral("quizloom-board-entry.png"), { w->txtBoardName(), w->txtBoardDescription() });
}

TEST_F(BoardWindow, InsideTheMainWindow)
{
    // As the main window shows a child: a frame of its window area.
    auto* area = new QMdiArea(fakeMain.get());
    area->resize(800, 620);
    fakeMain->resize(800, 620);
    fakeMain->show();
    addBoards(3);
    // Set to another value first, so the check below proves that activation writes the window's
    // own title.
    ActiveFormTitle = QStringLiteral("Something else");
    auto* w = new frmBoard;
    // A frameless sub-window inside the MDI area. WA_DeleteOnClose makes closing the frame also
    // delete it.
    QPointer<QMdiSubWindow> sub = area->addSubWindow(w, Qt::SubWindow | Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    area->setActiveSubWindow(sub);
    QApplication::processEvents();
    EXPECT_EQ(ActiveFormTitle, QStringLiteral("Board")) << "activation sets the title";
    EXPECT_EQ(w->lblFormCaption()->text(), QStringLiteral("Board"));

    // Add and Delete from the bars: the list face delete runs with the busy window in the same area.
    w->grid()->setRow(2);
    dialogs->answer(6);
    // Button 2 of the data bar runs the list-face delete on grid row 2, taking the board count
    // from 3 to 2. Afterwards IsBusy must be cleared and the main window enabled again.
    w->dmlBar()->imgDmlAction_over_Click(2);
    QApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("CC_Board")), 2);
    EXPECT_FALSE(IsBusy);
    EXPECT_TRUE(fakeMain->isEnabled());

    // Close from the record bar unloads the window and its frame, after the click is delivered.
    QPointer<frmBoard> alive(w);
    w->ExecuteAction(action::INT_ADD, -1);
    // Button 6 of the record bar closes the window. It is on the add face with nothing typed, so
    // no question is asked.
    w->pageBar()->imgAction_Over_Click(6);
    QApplication::processEvents();
    // The unload happens after the click is delivered, so events are pumped twice before the
    // window is checked.
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull());
    // Flushes deferred deletions so the frame itself is gone and its QPointer turns null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmBoard")));
    delete area;
}

TEST_F(BoardWindow, EntryFaceEdges)
{
    addBoards(3);
    frmBoard* w = open();

    // A double click opens the row under Row; on an empty grid it does nothing.
    selectRow(w, 2);
    // A double click opens the board under Row, here Board 02.
    w->grid_DblClick();
    EXPECT_EQ(w->ScreenMode(), action::MODE_EDIT);
    EXPECT_EQ(w->txtBoardName()->text(), QStringLiteral("Board 02"));

    // Clear turns the shown record into a new one; Delete then deletes nothing.
    w->ExecuteAction(action::INT_CLEAR, -1);
    EXPECT_EQ(w->ScreenMode(), action::MODE_ADD);
    EXPECT_TRUE(w->idBox()->text().isEmpty());
    w->ExecuteAction(action::INT_DELETE, -1);
    EXPECT_EQ(count(QStringLiteral("CC_Board")), 3);
    EXPECT_EQ(dialogs->count(), 0) << "not even the question";

    // A save refused during the list action keeps the entry face and its changes.
    w->txtBoardName()->setText(QStringLiteral("Board 01"));
    dialogs->answer(6);
    EXPECT_EQ(w->ExecuteAction(action::INT_LIST, -1), CatalogueForm::kSaveRefused);
    EXPECT_EQ(w->ScreenMode(), action::MODE_ADD);
    EXPECT_EQ(w->txtBoardName()->text(), QStringLiteral("Board 01"));
    EXPECT_TRUE(w->IsDirty());

    // An arrow with unsaved changes: Yes saves, and the move goes on from the same row.
    w->ExecuteAction(action::INT_LIST, -1); // unscripted question: No, the changes go
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);
    selectRow(w, 1);
    w->ExecuteAction(action::INT_EDIT, -1);
    w->txtBoardDescription()->setPlainText(QStringLiteral("changed"));
    dialogs->clear();
    dialogs->answer(6);
    // Yes saves the changed description of board 1. The arrow then moves on from row 1 to Board
    // 02, leaving the window clean.
    w->imgRecordNavigation_Click(1);
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM CC_Board WHERE BoardID = 1")).toString(),
        QStringLiteral("changed"));
    EXPECT_EQ(w->txtBoardName()->text(), QStringLiteral("Board 02"));
    EXPECT_FALSE(w->IsDirty());

    // Never activated, so its list comes only from the explicit list action, which runs after the
    // table is emptied. A double click on the empty grid must leave it on the list face.
    auto* empty = new frmBoard; // the first window is still open: a second list of the same table
    exec(QStringLiteral("DELETE FROM CC_Board"));
    empty->ExecuteAction(action::INT_LIST, -1);
    empty->grid_DblClick();
    EXPECT_EQ(empty->ScreenMode(), action::MODE_LIST);
    delete empty;
}

TEST_F(BoardWindow, SeveralRowsStopAtTheFirstFailure)
{
    addBoards(4);
    // The trigger blocks deleting board 3 alone. With rows 1 to 4 selected, boards 1 and 2 go, the
    // loop stops at 3, and board 4 is never tried.
    exec(QStringLiteral("CREATE TRIGGER t BEFORE DELETE ON CC_Board WHEN old.BoardID = 3 "
                        "BEGIN SELECT RAISE(ABORT, 'board 3 is locked'); END"));
    auto* other = new QWidget;
    other->setObjectName(QStringLiteral("frmChapter"));
    Forms::add(other);
    QPointer<QWidget> watch(other);
    frmBoard* w = open();
    w->grid()->setRow(1);
    w->grid()->setRowSel(4);
    dialogs->answer(6);
    w->ExecuteAction(action::INT_DELETE, -1);
    EXPECT_EQ(count(QStringLiteral("CC_Board")), 2) << "rows 1 and 2 deleted, the loop stopped at 3";
    EXPECT_EQ(count(QStringLiteral("CC_Board"), QStringLiteral("BoardID IN (3, 4)")), 2);
    EXPECT_EQ(boxesWith(QStringLiteral("board 3 is locked")), 1);
    // Five rows is the header plus the four boards listed before the delete, since the grid is not
    // listed again.
    EXPECT_EQ(w->grid()->Rows(), 5) << "the list is not refreshed";
    EXPECT_TRUE(watch.isNull()) << "the other data windows are unloaded whatever happened";
    EXPECT_FALSE(IsBusy);
}

// A database whose folder cannot be written refuses the save with a message a user can act on, not
// the statement that failed. The journal cannot be made there, as in a read-only folder (which the
// tests, run by any user, cannot make): its name leads into a folder that does not exist.
TEST_F(BoardWindow, AFolderThatCannotBeWrittenIsSaidSoWithoutSql)
{
    frmBoard* w = open();
    // SQLite names its rollback journal after the database file plus "-journal". A link there
    // leading into a missing folder means the journal can't be created.
    const QString journal = folder->databasePath() + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::link(folder->file(QStringLiteral("no-such-folder/journal")), journal));
    w->ExecuteAction(action::INT_ADD, -1);
    EXPECT_NE(save(w, QStringLiteral("Science Board"), QStringLiteral("d")), 0);
    // The link is removed before the ASSERT below, so a failing assertion that ends the test early
    // doesn't leave it behind.
    QFile::remove(journal);
    ASSERT_GE(dialogs->count(), 1);
    // No box may show the SQL statement, the table name or SQLite's raw open error.
    for (const auto& r : dialogs->asked()) {
        EXPECT_FALSE(r.text.contains(QStringLiteral("INSERT"), Qt::CaseInsensitive)) << r.text.toStdString();
        EXPECT_FALSE(r.text.contains(QStringLiteral("CC_BOARD"), Qt::CaseInsensitive)) << r.text.toStdString();
        EXPECT_FALSE(r.text.contains(QStringLiteral("unable to open database file"))) << r.text.toStdString();
    }
    QStringList texts;
    for (const auto& r : dialogs->asked())
        texts << r.text;
    EXPECT_EQ(boxesWith(QStringLiteral("cannot be written")), 1) << texts.join(QLatin1Char('|')).toStdString();
    // Exactly one box names the db path under the test folder, written with the platform's native
    // separators.
    EXPECT_EQ(boxesWith(QDir::toNativeSeparators(folder->file(QStringLiteral("db")))), 1);
}
