// The class window: its board combo as the record's board and the list's filter, its search, and
// its saves and deletes through ExecuteAction.

#include "CatalogueTestSupport.h"

#include "catalogue/frmClass.h"
#include "controls/ctrlNavigation.h"
#include "core/ChildForm.h"
#include "core/FormHelpers.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

using namespace modMainModule;

// Fixture for the class window. It seeds the boards North (1) and South (2) and opens the window
// by calling Form_Activate by hand. Its helpers insert classes with description 'd', find a
// board's index in the combo by its text, and read the class names from grid column 3.
class ClassWindow : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North'), (2, 'South')"));
    }

    frmClass* open()
    {
        auto* w = new frmClass;
        w->Form_Activate();
        return w;
    }

    // The index comes from findText on the board combo. Tests pass it to setListIndex to choose a
    // board as the user would.
    int boardIndex(frmClass* w, const QString& name) { return w->cboBoard()->findText(name); }

    void addClass(qint64 id, qint64 board, const QString& name)
    {
        exec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName, Description) VALUES (?, ?, ?, 'd')"),
            { id, board, name });
    }

    QStringList listedNames(frmClass* w)
    {
        QStringList names;
        // Row 0 is the header. Rows with an empty class column are skipped.
        for (int r = 1; r < w->grid()->Rows(); ++r)
            if (!w->grid()->TextMatrix(r, 3).isEmpty())
                names << w->grid()->TextMatrix(r, 3);
        return names;
    }
};

TEST_F(ClassWindow, LoadsWithAllBoards)
{
    addClass(1, 2, QStringLiteral("Seven"));
    addClass(2, 1, QStringLiteral("Nine"));
    addClass(3, 1, QStringLiteral("Eight"));
    frmClass* w = open();
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("ALL"));
    EXPECT_EQ(
        listedNames(w), (QStringList { QStringLiteral("Eight"), QStringLiteral("Nine"), QStringLiteral("Seven") }))
        << "sorted by board name, then class name";
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("1 to 3 of 3"));
    // Column 2 shows the board's name. Eight, the first row, is under North.
    EXPECT_EQ(w->grid()->TextMatrix(1, 2), QStringLiteral("North"));

    w->cboBoard()->setListIndex(boardIndex(w, QStringLiteral("South")));
    w->imgGo_Click();
    EXPECT_EQ(listedNames(w), QStringList { QStringLiteral("Seven") });
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("South")) << "the filter stays chosen";
}

struct SearchCase
{
    const char* text;
    const char* found; // comma-separated class names, "" for none
};

class ClassSearch : public ClassWindow, public ::testing::WithParamInterface<SearchCase>
{
};

TEST_P(ClassSearch, TypedTextIsFoundAsItself)
{
    const SearchCase c = GetParam();
    // The names hold a quote, SQL wildcard characters and non-ASCII text. The cases below show
    // each search matching its text literally: "%" finds 100% but not 1000, and "_" finds a_b but
    // not axb.
    const QStringList names { QStringLiteral("O'Brien's"), QStringLiteral("100%"), QStringLiteral("a_b"),
        QStringLiteral("[x]"), QStringLiteral("plain"), QStringLiteral("axb"), QStringLiteral("1000"),
        QStringLiteral("\u00dcn\u00efc\u00f6d\u00e9 \u03b5\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"),
        QStringLiteral("\u039b\u03cc\u03b3\u03bf\u03c2") };
    for (int i = 0; i < names.size(); ++i)
        addClass(i + 1, 1, names.at(i));
    // Only 1000's description holds "words". The "words" case finding nothing shows the search
    // looks only at class names.
    exec(QStringLiteral("UPDATE CC_Class SET Description = 'plain words' WHERE ClassName = '1000'"));
    frmClass* w = open();
    w->txtSearch()->setText(QString::fromUtf8(c.text));
    w->imgGo_Click();
    QStringList found = listedNames(w);
    found.sort();
    QStringList expected = QString::fromUtf8(c.found).split(QLatin1Char(','), Qt::SkipEmptyParts);
    expected.sort();
    EXPECT_EQ(found, expected);
    // No message box mentions "error", so searches containing quotes or SQL text never fail inside
    // the query.
    EXPECT_EQ(boxesWith(QStringLiteral("error")), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ClassSearch,
    ::testing::Values(SearchCase { "'", "O'Brien's" }, SearchCase { "%", "100%" }, SearchCase { "_", "a_b" },
        SearchCase { "[", "[x]" }, SearchCase { "[x", "[x]" }, SearchCase { "PLAIN", "plain" },
        SearchCase { "words", "" }, SearchCase { "'); DELETE FROM CC_Class; --", "" },
        SearchCase { "\u00dcN\u00cfC\u00d6D\u00c9 \u0395\u039b\u039b\u0397\u039d\u0399\u039a\u0386",
            "\u00dcn\u00efc\u00f6d\u00e9 \u03b5\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac" },
        SearchCase { "\u039f\u03a3", "\u039b\u03cc\u03b3\u03bf\u03c2" },
        SearchCase { "\u039b\u038c\u0393\u039f\u03a3", "\u039b\u03cc\u03b3\u03bf\u03c2" },
        SearchCase { "\u039b\u039f\u0393\u039f\u03a3", "" }));

// Letter case is folded in full, not only for A-Z: accented Latin, Greek with its final sigma.
TEST_F(ClassWindow, NamesDifferingOnlyInLetterCaseAreDuplicatesInEveryScript)
{
    addClass(1, 1, QStringLiteral("\u00dcn\u00efc\u00f6d\u00e9 \u03b5\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"));
    addClass(2, 1, QStringLiteral("\u039b\u03cc\u03b3\u03bf\u03c2"));
    frmClass* w = open();
    struct Case
    {
        const char* what;
        QString name;
        int result;
        const char* messageKey;
    };
    const Case cases[] = {
        { "accented capitals",
            QStringLiteral("\u00dcN\u00cfC\u00d6D\u00c9 \u0395\u039b\u039b\u0397\u039d\u0399\u039a\u0386"), 2,
            "duplicateclass" },
        { "capital sigma for the final one", QStringLiteral("\u039b\u038c\u0393\u039f\u03a3"), 2, "duplicateclass" },
        { "middle sigma for the final one", QStringLiteral("\u03bb\u03cc\u03b3\u03bf\u03c3"), 2, "duplicateclass" },
        { "without the accents it is another name", QStringLiteral("\u039b\u039f\u0393\u039f\u03a3"), 0, "save" },
        { "without the umlauts it is another name",
            QStringLiteral("UNICODE \u0395\u039b\u039b\u0397\u039d\u0399\u039a\u0386"), 0, "save" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        w->ExecuteAction(action::INT_ADD, -1);
        w->cboBoard()->setListIndex(boardIndex(w, QStringLiteral("North")));
        w->txtClass()->setText(c.name);
        EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), c.result);
        EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmClass"), QLatin1String(c.messageKey))), 1);
        if (c.result != 0)
            w->ExecuteAction(action::INT_LIST, -1), dialogs->clear();
    }
    // 4 rows: the two seeded classes plus the two names saved as different.
    EXPECT_EQ(count(QStringLiteral("CC_Class")), 4);
}

TEST_F(ClassWindow, SavesUnderTheChosenBoard)
{
    addClass(1, 1, QStringLiteral("Ten"));
    frmClass* w = open();

    struct Case
    {
        const char* what;
        const char* board; // "" = nothing chosen
        const char* name;
        int result;
        const char* messageKey;
    };
    const Case cases[] = {
        { "ALL is no board", "ALL", "Eleven", 2, "blank_board" },
        { "no board", "", "Eleven", 2, "blank_board" },
        { "blank name", "North", "  ", 2, "blank_class" },
        { "same name, same board, other case", "North", "tEN", 2, "duplicateclass" },
        { "same name under another board", "South", "Ten", 0, "save" },
        { "an apostrophe", "North", "O'Brien's", 0, "save" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        w->ExecuteAction(action::INT_ADD, -1);
        ASSERT_EQ(w->ScreenMode(), action::MODE_ADD);
        w->cboBoard()->setListIndex(*c.board ? boardIndex(w, QLatin1String(c.board)) : -1);
        w->txtClass()->setText(QString::fromUtf8(c.name));
        EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), c.result);
        EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmClass"), QLatin1String(c.messageKey))), 1);
        if (c.result != 0)
            w->ExecuteAction(action::INT_LIST, -1), dialogs->clear();
    }
    // 3 rows: the seeded Ten, Ten under South, and O'Brien's.
    EXPECT_EQ(count(QStringLiteral("CC_Class")), 3);
    EXPECT_EQ(
        value(QStringLiteral("SELECT BoardID FROM CC_Class WHERE ClassName = 'Ten' AND ClassID <> 1")).toInt(), 2);
    // New IDs follow on from the largest one, so O'Brien's gets ID 3 and its apostrophe is stored
    // as typed.
    EXPECT_EQ(value(QStringLiteral("SELECT ClassName FROM CC_Class WHERE ClassID = 3")).toString(),
        QStringLiteral("O'Brien's"));
    db::Recordset rs;
    rs.open(conn(), QStringLiteral("SELECT RecordGUID, dataSyncState FROM CC_Class WHERE ClassID > 1"));
    for (; !rs.eof(); rs.moveNext()) {
        // Rows added through the window get a RecordGUID of 38 characters and sync state 1.
        EXPECT_EQ(rs.text(0).size(), 38);
        EXPECT_EQ(rs.field(1).toInt(), 1);
    }
}

TEST_F(ClassWindow, SaveAndContinueKeepsTheBoardAndEditMovesAClass)
{
    frmClass* w = open();
    w->ExecuteAction(action::INT_ADD, -1);
    w->cboBoard()->setListIndex(boardIndex(w, QStringLiteral("South")));
    w->txtClass()->setText(QStringLiteral("One"));
    // Save-and-continue clears the name but keeps South, so the next class goes under the same
    // board.
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE_CONTINUE, -1), 0);
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("South"));
    EXPECT_TRUE(w->txtClass()->text().isEmpty());
    w->txtClass()->setText(QStringLiteral("Two"));
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0);
    EXPECT_EQ(count(QStringLiteral("CC_Class"), QStringLiteral("BoardID = 2")), 2);
    // Both saved classes got IDs 1 and 2 on the empty table.
    EXPECT_EQ(value(QStringLiteral("SELECT MAX(ClassID) FROM CC_Class")).toInt(), 2);

    // Edit "Two" and move it to North.
    w->cboBoard()->setListIndex(0); // ALL
    w->imgGo_Click();
    int row = -1;
    for (int r = 1; r < w->grid()->Rows(); ++r)
        if (w->grid()->TextMatrix(r, 3) == QLatin1String("Two"))
            row = r;
    ASSERT_GT(row, 0);
    w->grid()->setRow(row);
    w->ExecuteAction(action::INT_EDIT, -1);
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("South"));
    EXPECT_FALSE(w->IsDirty());
    // Activating the window again in edit mode neither resets the board combo nor marks the record
    // dirty.
    w->Form_Activate(); // coming back from another window keeps the record's board
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("South"));
    EXPECT_FALSE(w->IsDirty());
    // Changing the board on an opened record marks it dirty, and the save that follows moves the
    // class to North.
    w->cboBoard()->setListIndex(boardIndex(w, QStringLiteral("North")));
    EXPECT_TRUE(w->IsDirty());
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT BoardID FROM CC_Class WHERE ClassName = 'Two'")).toInt(), 1);
}

TEST_F(ClassWindow, DeleteUnloadsTheBoardWindow)
{
    addClass(1, 1, QStringLiteral("Ten"));
    exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Maths')"));
    auto* board = new QWidget;
    board->setObjectName(QStringLiteral("frmBoard"));
    Forms::add(board);
    QPointer<QWidget> watch(board);
    frmClass* w = open();
    w->grid()->setRow(1);
    dialogs->answer(6);
    // The prepared answer confirms the delete question. The class's subject Maths is deleted with
    // it, and the registered board window is unloaded.
    w->ExecuteAction(action::INT_DELETE, -1);
    EXPECT_EQ(count(QStringLiteral("CC_Class")), 0);
    EXPECT_EQ(count(QStringLiteral("CC_Subject")), 0);
    EXPECT_TRUE(watch.isNull());
    // The last box is the delete confirmation, with style 0.
    const auto& done = dialogs->asked().last();
    EXPECT_EQ(done.text, GetMessageText(QStringLiteral("frmClass"), QStringLiteral("delete")));
    EXPECT_EQ(done.style, 0);
}

TEST_F(ClassWindow, Pictures)
{
    addClass(1, 1, QStringLiteral("Ten"));
    addClass(2, 2, QStringLiteral("Eleven"));
    frmClass* w = open();
    w->show();
    // Checks the list against a reference picture, with both class names in the grid.
    expectPicture(w, QStringLiteral("quizloom-class-list.png"), { w->grid() }, w->grid(),
        { QStringLiteral("Ten"), QStringLiteral("Eleven") });
    w->ExecuteAction(action::INT_ADD, -1);
    // A new class: the face is drawn, its name box visible and empty.
    expectPicture(w, QStringLiteral("quizloom-class-entry.png"), {});
    EXPECT_TRUE(w->txtClass()->isVisible());
    EXPECT_TRUE(w->txtClass()->text().isEmpty());
    EXPECT_FALSE(w->grid()->isVisible()) << "the entry face hides the list";
}

// What a search box takes: NUL characters never reach the SQL, a box of control characters alone
// asks for nothing and finds nothing (an empty box lists everything), and a very long text is cut
// and said so, never an SQL error.
TEST_F(ClassWindow, SearchTextIsCutToWhatASearchTakes)
{
    addClass(1, 1, QStringLiteral("plain"));
    addClass(2, 1, QStringLiteral("other"));
    const QString tooLong = GetMessageText(QStringLiteral("common"), QStringLiteral("search_too_long"));
    const QString noData = GetMessageText(QStringLiteral("Common"), QStringLiteral("no_data_found"));
    ASSERT_FALSE(tooLong.isEmpty());
    const struct
    {
        const char* what;
        QString typed;
        QStringList found;
        bool saysTooLong;
        QString left; // what the box shows afterwards
    } cases[] = {
        { "NUL inside a word", QStringLiteral("pl") + QChar(0) + QStringLiteral("ain"), { QStringLiteral("plain") },
            false, QStringLiteral("plain") },
        { "empty", QString(), { QStringLiteral("other"), QStringLiteral("plain") }, false, QString() },
        { "blanks", QStringLiteral(" \t "), { QStringLiteral("other"), QStringLiteral("plain") }, false,
            QStringLiteral(" \t ") },
        { "NUL alone", QString(QChar(0)), {}, false, QString() },
        { "NULs and blanks", QStringLiteral(" ") + QChar(0) + QChar(0) + QStringLiteral(" "), {}, false,
            QStringLiteral("  ") },
        { "other control characters", QStringLiteral("\x01\x1b\t"), {}, false, QStringLiteral("\x01\x1b\t") },
        { "at the limit", QString(modUtility::kSearchTextLimit, QLatin1Char('x')), {}, false,
            QString(modUtility::kSearchTextLimit, QLatin1Char('x')) },
        { "past the limit", QString(60000, QChar(0x00E9)), {}, true,
            QString(modUtility::kSearchTextLimit, QChar(0x00E9)) },
        { "past the limit after a name", QStringLiteral("plain") + QString(120000, QLatin1Char(' ')),
            { QStringLiteral("plain") }, true, QStringLiteral("plain") + QString(995, QLatin1Char(' ')) },
    };
    frmClass* w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        // A QLineEdit takes 32767 characters by default, so the limit is raised to let the long
        // texts reach the window whole.
        w->txtSearch()->setMaxLength(200000);
        w->txtSearch()->setText(c.typed);
        w->imgGo_Click();
        QStringList found = listedNames(w);
        found.sort();
        EXPECT_EQ(found, c.found);
        // The no-data message appears exactly when nothing is found. An empty box or a box of
        // blanks lists both classes and shows no message.
        EXPECT_EQ(boxesWith(noData), c.found.isEmpty() ? 1 : 0);
        EXPECT_EQ(boxesWith(tooLong), c.saysTooLong ? 1 : 0);
        EXPECT_EQ(boxesWith(QStringLiteral("error")) + boxesWith(QStringLiteral("SQL")), 0);
        // The box keeps what the search used. NULs are removed, so " NUL NUL " becomes two spaces.
        // A text past the limit is cut to kSearchTextLimit characters: "plain" plus 995 spaces
        // makes that limit 1000.
        EXPECT_TRUE(w->txtSearch()->text() == c.left);
    }
}
