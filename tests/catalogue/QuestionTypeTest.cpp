// The user question-type dialog: ids from 101, names in capitals and unique, types in use kept,
// a click selects for Delete only, a double click loads for Update.

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "catalogue/QuestionTypeStore.h"
#include "catalogue/frmQuestionType.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/SystemInfo.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

// Drives the user question-type dialog through its own handlers (Save, grid click and double
// click, Delete, key press) against the per-test database from ProgramTest. Each test then checks
// the CC_QuestionType rows and the boxes captured by ScriptedDialogs. SetUp builds the dialog and
// runs its four fill calls in a fixed order. The helpers type a name, choose a category and press
// Save, or find a grid row by its name in column 3 and click it. These constants are the exact box
// texts the dialog must show, compared with the last captured box.
const QString kSaved = QStringLiteral("Question Type saved successfully.");
const QString kUpdated = QStringLiteral("Question Type updated successfully.");
const QString kDeleted = QStringLiteral("Question Type deleted successfully.");
const QString kDuplicate = QStringLiteral("Question type name already exists. Please enter a new Question type name.");
const QString kInUse = QStringLiteral("Selected Question Type contain questions.You can not delete.");

class QuestionTypeTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The dialog is created before open() fills it, and TearDown releases it before the base
        // TearDown runs, the reverse of this order.
        dlg = std::make_unique<frmQuestionType>();
        open();
    }
    void TearDown() override
    {
        dlg.reset();
        ProgramTest::TearDown();
    }

    // What question entry does before it shows the dialog.
    void open()
    {
        dlg->FillQuestionTypes();
        dlg->DefineGrid();
        dlg->FillUserTypeGrid();
        dlg->FillUserQuestionTypes();
    }

    void chooseCategory(const QString& name)
    {
        TwoColumnCombo* c = dlg->CBOQuestionCategory();
        // findText gives -1 for an unknown name, which would leave no category chosen. The ASSERT
        // stops that here, but in a void helper it returns only from the helper, not from the
        // test.
        c->setListIndex(c->findText(name));
        ASSERT_GE(c->ListIndex(), 0) << name.toStdString();
    }

    void save(const QString& name, const QString& category)
    {
        dlg->txtQuestionType()->setText(name);
        chooseCategory(category);
        // save() checks no outcome; callers read dialogs.last() or the table to see whether the
        // row was stored, updated or refused.
        dlg->lblSave_Click();
    }

    int gridRowOf(const QString& name) const
    {
        FlexGrid* g = dlg->MSHUserQuestionType();
        // Row 0 is the header, so the scan starts at 1. Column 3 holds the name as stored, in
        // capitals, so callers pass upper-case names; -1 means the name is not listed.
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 3) == name)
                return r;
        return -1;
    }

    void click(int row, bool twice = false)
    {
        // The current row is set first because both handlers act on it. A double click here always
        // follows a single Click, so DblClick runs with the selection already made.
        dlg->MSHUserQuestionType()->setRow(row);
        dlg->MSHUserQuestionType_Click();
        if (twice)
            dlg->MSHUserQuestionType_DblClick();
    }

    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return DBConnection->scalar(sql, params); }

    qint64 userTypeCount()
    {
        // Only ids above 100 are counted, so the built-in types never change this number.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CC_QuestionType WHERE QuestionTypeID > 100")).toLongLong();
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<frmQuestionType> dlg;
};

TEST_F(QuestionTypeTest, NewTypesStartAt101AndAreStoredInCapitalsWithTheirBookkeeping)
{
    // The blanks around the name are trimmed and the name is upper-cased: "  odd one out " is
    // stored as "ODD ONE OUT". With no user type yet, the first id is 101, and choosing SINGLE
    // CORRECT stores 1 in QuestionTypeID1.
    save(QStringLiteral("  odd one out "), QStringLiteral("SINGLE CORRECT"));
    ASSERT_EQ(dialogs.last().text, kSaved);
    EXPECT_EQ(dialogs.last().kind, dialogs::Kind::Plain);
    EXPECT_EQ(dialogs.last().style, 64);
    EXPECT_EQ(dialogs.last().caption, ApplicationTitle());

    db::Recordset rs;
    rs.open(*DBConnection, QStringLiteral("SELECT * FROM CC_QuestionType WHERE QuestionTypeID > 100"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.toLongLong(QStringLiteral("QuestionTypeID")), 101);
    EXPECT_EQ(rs.text(QStringLiteral("QuestionTypeName")), QStringLiteral("ODD ONE OUT"));
    EXPECT_EQ(rs.toLongLong(QStringLiteral("QuestionTypeID1")), 1);
    // 38 characters is a GUID written with braces, 36 plus 2.
    EXPECT_EQ(rs.text(QStringLiteral("RecordGUID")).size(), 38);
    EXPECT_FALSE(rs.text(QStringLiteral("LastUpdateDate")).isEmpty());
    EXPECT_EQ(rs.toLongLong(QStringLiteral("dataSyncState")), 1);

    // Listed, the fields emptied for the next one.
    EXPECT_EQ(dlg->MSHUserQuestionType()->TextMatrix(1, 0), QStringLiteral("101"));
    // Grid column 0 shows the id and column 2 the category value, here 1 for SINGLE CORRECT.
    EXPECT_EQ(dlg->MSHUserQuestionType()->TextMatrix(1, 2), QStringLiteral("1"));
    EXPECT_TRUE(dlg->txtQuestionType()->text().isEmpty());
    // ListIndex -1 means no category is chosen, so the next entry starts blank.
    EXPECT_EQ(dlg->CBOQuestionCategory()->ListIndex(), -1);

    // After 106 comes 107.
    DBConnection->execute(
        QStringLiteral("INSERT INTO CC_QuestionType (QuestionTypeID, QuestionTypeName, QuestionTypeID1) "
                       "VALUES (106, 'PAIRS', 13)"));
    // The new id is the highest user id plus one. With 101 and 106 present the next is 107, not
    // 102, so gaps below the top are not filled.
    save(QStringLiteral("ranking"), QStringLiteral("MULTIPLE CORRECT"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT QuestionTypeID FROM CC_QuestionType WHERE QuestionTypeName = 'RANKING'"))
                  .toLongLong(),
        107);
}

TEST_F(QuestionTypeTest, DuplicateNamesAreRefusedWhateverTheirLetterCase)
{
    // The name is stored as ODD ONE OUT, so both case variants collide with it. "single correct"
    // and "Comprehension" are not user rows yet are refused the same way, so the check covers more
    // than the user types.
    save(QStringLiteral("Odd One Out"), QStringLiteral("SINGLE CORRECT"));
    const QString names[] = { QStringLiteral("odd one out"), QStringLiteral("ODD ONE OUT"),
        QStringLiteral("single correct"), QStringLiteral("Comprehension") };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Clearing before each try lets count() == 1 prove that a refused save shows exactly one
        // box.
        dialogs.clear();
        save(name, QStringLiteral("SHORT ANSWER"));
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs.last().text, kDuplicate);
        EXPECT_EQ(userTypeCount(), 1);
        EXPECT_EQ(dlg->txtQuestionType()->text(), name); // the fields stay for a correction
    }
}

TEST_F(QuestionTypeTest, ASaveWithoutNameOrCategoryIsRefused)
{
    // Three blanks trim to an empty name, and the name is checked before the category.
    dlg->txtQuestionType()->setText(QStringLiteral("   "));
    chooseCategory(QStringLiteral("SINGLE CORRECT"));
    dlg->lblSave_Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Please enter Question type name."));

    dlg->txtQuestionType()->setText(QStringLiteral("Ranking"));
    // A valid name with no category reaches the second check; neither attempt stores a row.
    dlg->CBOQuestionCategory()->setListIndex(-1);
    dlg->lblSave_Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Please select Question type category."));
    EXPECT_EQ(userTypeCount(), 0);
}

TEST_F(QuestionTypeTest, ASingleClickThenSaveAddsANewTypeAndLeavesTheClickedOneAlone)
{
    save(QStringLiteral("Odd one out"), QStringLiteral("SINGLE CORRECT"));
    // A single click sets selectedId to 101 but leaves loadedId at 0. The next Save therefore
    // inserts 102 and leaves 101's name and category as they were.
    click(gridRowOf(QStringLiteral("ODD ONE OUT")));
    EXPECT_EQ(dlg->selectedId(), 101);
    EXPECT_EQ(dlg->loadedId(), 0);

    save(QStringLiteral("Ranking"), QStringLiteral("MULTIPLE CORRECT"));
    EXPECT_EQ(dialogs.last().text, kSaved);
    EXPECT_EQ(userTypeCount(), 2);
    EXPECT_EQ(QuestionTypeStore::typeName(101), QStringLiteral("ODD ONE OUT"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT QuestionTypeID1 FROM CC_QuestionType WHERE QuestionTypeID = 101")).toLongLong(),
        1);
    EXPECT_EQ(QuestionTypeStore::typeName(102), QStringLiteral("RANKING"));
}

TEST_F(QuestionTypeTest, ADoubleClickLoadsTheTypeAndSaveUpdatesItInPlace)
{
    save(QStringLiteral("Odd one out"), QStringLiteral("SINGLE CORRECT"));
    // A question uses 101, which blocks Delete but, as this test shows, not Update. The sync state
    // and date are reset so the update can be seen to refresh them while keeping the GUID.
    DBConnection->execute(
        QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID) VALUES (1, 1, 101)"));
    const QString guid
        = scalar(QStringLiteral("SELECT RecordGUID FROM CC_QuestionType WHERE QuestionTypeID = 101")).toString();
    DBConnection->execute(
        QStringLiteral("UPDATE CC_QuestionType SET dataSyncState = 0, LastUpdateDate = '2000-01-01 00:00:00' "
                       "WHERE QuestionTypeID = 101"));

    // A double click loads the type into the fields and turns the Save caption into "Update".
    click(gridRowOf(QStringLiteral("ODD ONE OUT")), true);
    EXPECT_EQ(dlg->lblSave()->text(), QStringLiteral("Update"));
    EXPECT_EQ(dlg->txtQuestionType()->text(), QStringLiteral("ODD ONE OUT"));
    EXPECT_EQ(dlg->CBOQuestionCategory()->Text(), QStringLiteral("SINGLE CORRECT"));

    // Saving the loaded type under its own name passes the duplicate test.
    dlg->lblSave_Click();
    EXPECT_EQ(dialogs.last().text, kUpdated);

    click(gridRowOf(QStringLiteral("ODD ONE OUT")), true);
    // After the double click, save() overwrites the loaded fields, so Save updates row 101 in
    // place. Afterwards the caption returns to " Save", with its leading blank, and loadedId to 0.
    save(QStringLiteral("Odd man out"), QStringLiteral("SHORT ANSWER"));
    EXPECT_EQ(dialogs.last().text, kUpdated);
    EXPECT_EQ(dlg->lblSave()->text(), QStringLiteral(" Save"));
    EXPECT_EQ(dlg->loadedId(), 0);

    db::Recordset rs;
    rs.open(*DBConnection, QStringLiteral("SELECT * FROM CC_QuestionType WHERE QuestionTypeID > 100"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.toLongLong(QStringLiteral("QuestionTypeID")), 101); // its questions follow
    EXPECT_EQ(rs.text(QStringLiteral("QuestionTypeName")), QStringLiteral("ODD MAN OUT"));
    // Choosing SHORT ANSWER stores 8.
    EXPECT_EQ(rs.toLongLong(QStringLiteral("QuestionTypeID1")), 8);
    EXPECT_EQ(rs.text(QStringLiteral("RecordGUID")), guid);
    EXPECT_EQ(rs.toLongLong(QStringLiteral("dataSyncState")), 1);
    EXPECT_NE(rs.text(QStringLiteral("LastUpdateDate")), QStringLiteral("2000-01-01 00:00:00"));
}

TEST_F(QuestionTypeTest, AnUpdateGivesAnOldTypeWithoutIdentityItsGuid)
{
    DBConnection->execute(QStringLiteral("INSERT INTO CC_QuestionType (QuestionTypeID, QuestionTypeName, "
                                         "QuestionTypeID1) VALUES (101, 'OLD TYPE', 1)"));
    // A row inserted without a RecordGUID receives one on its first update, and a second update
    // keeps that same value.
    EXPECT_EQ(QuestionTypeStore::update(101, QStringLiteral("Old type"), 2), 1);
    const QString guid
        = scalar(QStringLiteral("SELECT RecordGUID FROM CC_QuestionType WHERE QuestionTypeID = 101")).toString();
    EXPECT_EQ(guid.size(), 38);
    QuestionTypeStore::update(101, QStringLiteral("Old type"), 3);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT RecordGUID FROM CC_QuestionType WHERE QuestionTypeID = 101")).toString(), guid);
}

TEST_F(QuestionTypeTest, ATypeWithQuestionsIsNotDeletedAndAnUnusedOneIs)
{
    // Two types are made, 101 and 102; a question uses 101.
    save(QStringLiteral("Odd one out"), QStringLiteral("SINGLE CORRECT"));
    save(QStringLiteral("Ranking"), QStringLiteral("SINGLE CORRECT"));
    DBConnection->execute(
        QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID) VALUES (1, 1, 101)"));

    // Delete is refused for the loaded 101. It empties the fields and drops the loaded id, so the
    // following Save inserts 103 instead of renaming 101.
    click(gridRowOf(QStringLiteral("ODD ONE OUT")), true);
    dlg->lblDelete_Click();
    EXPECT_EQ(dialogs.last().text, kInUse);
    EXPECT_EQ(userTypeCount(), 2);
    EXPECT_TRUE(dlg->txtQuestionType()->text().isEmpty());
    // The emptied fields no longer edit the refused type: a Save adds one.
    save(QStringLiteral("Sorting"), QStringLiteral("SHORT ANSWER"));
    EXPECT_EQ(dialogs.last().text, kSaved);
    EXPECT_EQ(QuestionTypeStore::typeName(101), QStringLiteral("ODD ONE OUT"));

    dialogs.clear();
    // A single click is enough for Delete. The only box shown is the success message, with no
    // question asked first.
    click(gridRowOf(QStringLiteral("RANKING")));
    dlg->lblDelete_Click();
    EXPECT_EQ(dialogs.texts(), QStringList { kDeleted }); // no question before
    EXPECT_EQ(QuestionTypeStore::typeName(102), QString());
    EXPECT_EQ(gridRowOf(QStringLiteral("RANKING")), -1);
    EXPECT_EQ(dlg->selectedId(), 0);

    // The id of the highest type comes back.
    DBConnection->execute(QStringLiteral("DELETE FROM CC_QuestionType WHERE QuestionTypeID = 103"));
    // With 102 and 103 gone, the highest user id is 101, so Matching gets 102: an id freed at the
    // top is handed out again.
    save(QStringLiteral("Matching"), QStringLiteral("SINGLE CORRECT"));
    EXPECT_EQ(QuestionTypeStore::typeName(102), QStringLiteral("MATCHING"));
}

TEST_F(QuestionTypeTest, AnEmptyListSelectsNothingAndDeleteDoesNothing)
{
    // An empty list still has two rows, the header and one blank row. Clicking that row selects
    // nothing, and Delete with nothing selected shows no box.
    EXPECT_EQ(dlg->MSHUserQuestionType()->Rows(), 2);
    click(1, true);
    EXPECT_EQ(dlg->selectedId(), 0);
    dlg->lblDelete_Click();
    EXPECT_EQ(dialogs.count(), 0);
    // Only the built-in types are offered as categories.
    EXPECT_EQ(dlg->CBOQuestionCategory()->ListCount(), 14);
}

TEST_F(QuestionTypeTest, ASaveRefillsTheTypeListOfQuestionEntry)
{
    // A widget named frmQuestionEntry holding a combo named cboAnswerType is registered in Forms.
    // After Save that combo holds the 14 built-in types plus the new one, 15 in all.
    QWidget entry;
    entry.setObjectName(QStringLiteral("frmQuestionEntry"));
    auto* types = new TwoColumnCombo(&entry);
    types->setObjectName(QStringLiteral("cboAnswerType"));
    Forms::add(&entry);

    save(QStringLiteral("Odd one out"), QStringLiteral("SINGLE CORRECT"));
    EXPECT_GE(types->findText(QStringLiteral("ODD ONE OUT")), 0);
    EXPECT_EQ(types->ListCount(), 15);
}

TEST_F(QuestionTypeTest, OnlyLettersDotsAndBlanksCanBeTyped)
{
    // The accepted keys are letters, dot, blank and 8 (backspace); each is returned unchanged and
    // the text is left alone. Any other key returns 0 and empties the whole box, not just the
    // typed character.
    QLineEdit* box = dlg->txtQuestionType();
    box->setText(QStringLiteral("Odd one"));
    for (const int key : { int('A'), int('z'), int('.'), int(' '), 8 }) {
        EXPECT_EQ(dlg->txtQuestionType_KeyPress(key), key);
        EXPECT_EQ(box->text(), QStringLiteral("Odd one"));
    }
    EXPECT_EQ(dlg->txtQuestionType_KeyPress('7'), 0);
    EXPECT_TRUE(box->text().isEmpty());
    box->setText(QStringLiteral("Odd"));
    EXPECT_EQ(dlg->txtQuestionType_KeyPress('-'), 0);
    EXPECT_TRUE(box->text().isEmpty());
}

} // namespace
