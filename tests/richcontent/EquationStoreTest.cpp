/*
 * Tests the formula store against the CC_Formula table: adding, editing, deleting, listing by
 * subject, reading a text by its id and checking names for duplicates. Each test starts from
 * ProgramTest's setup and keeps a ScriptedDialogs member, so every message box the store shows is
 * counted rather than shown. A call that fails must leave exactly one box, and the tests check its
 * style. The insert helper adds a formula through Update(0) and returns the id it reports. The
 * rows helper counts the table's rows directly.
 */
#include "richcontent/clsEquationEditor.h"

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"
#include "core/Globals.h"
#include "platform/ComboList.h"

#include <gtest/gtest.h>

namespace {

class EquationStoreTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        modMainModule::ActiveFormTitle = QStringLiteral("Equation Editor");
    }

    // Update(0) adds a new row and the store fills in Formula_Id. EXPECT_TRUE records a failure
    // without stopping the test, so a failed insert still returns whatever id the editor then
    // holds.
    qint64 insert(qint64 subject, const QString& name, const QString& text)
    {
        clsEquationEditor formula;
        formula.setSubject_Id(subject);
        formula.setFormula_Name(name);
        formula.setFormula_Text(text);
        EXPECT_TRUE(formula.Update(0));
        return formula.Formula_Id();
    }
    qint64 rows()
    {
        return modMainModule::DBConnection->scalar(QStringLiteral("SELECT count(*) FROM CC_Formula")).toLongLong();
    }

    // Each box the store raises during a test lands here. The tests read count(), last().style and
    // last().text.
    ScriptedDialogs boxes;
};

// Ids start at 1 and rise by one. Name and text are stored with their end blanks trimmed, and a
// quote in a name is stored as typed. Update(1) on an existing id rewrites subject, name and text
// but keeps the RecordGUID written at insert.
TEST_F(EquationStoreTest, InsertsTakeIdsOneThenTwoAndKeepTheirGuidOnUpdate)
{
    EXPECT_EQ(insert(3, QStringLiteral("  Circle area "), QStringLiteral(" A = pi r sup 2 ")), 1);
    EXPECT_EQ(insert(3, QStringLiteral("It's"), QStringLiteral("x")), 2);

    auto& db = *modMainModule::DBConnection;
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT FormulaName FROM CC_Formula WHERE FormulaID=1")).toString(),
        QStringLiteral("Circle area"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT FormulaText FROM CC_Formula WHERE FormulaID=1")).toString(),
        QStringLiteral("A = pi r sup 2"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT FormulaName FROM CC_Formula WHERE FormulaID=2")).toString(),
        QStringLiteral("It's"));
    const QString guid = db.scalar(QStringLiteral("SELECT RecordGUID FROM CC_Formula WHERE FormulaID=1")).toString();
    // Only the GUID's length of 38 is checked, not its content.
    EXPECT_EQ(guid.size(), 38);

    clsEquationEditor edit;
    edit.setFormula_Id(1);
    edit.setSubject_Id(4);
    edit.setFormula_Name(QStringLiteral("Disc"));
    edit.setFormula_Text(QStringLiteral("pi r sup 2"));
    EXPECT_TRUE(edit.Update(1));
    // Joining the four columns with SQL's || checks them in one query. The expected value is "4",
    // "Disc" and "pi r sup 2" followed by the GUID read before the edit.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SubjectID || FormulaName || FormulaText || RecordGUID FROM CC_Formula "
                                       "WHERE FormulaID=1"))
                  .toString(),
        QStringLiteral("4Discpi r sup 2") + guid);
    EXPECT_EQ(boxes.count(), 0);
}

// Id 7 was never inserted, so Update(1) finds nothing to change. It returns false, shows one box
// of style 1, adds no row and leaves no transaction open.
TEST_F(EquationStoreTest, UpdatingAFormulaDeletedMeanwhileWritesNothing)
{
    insert(1, QStringLiteral("a"), QStringLiteral("x"));
    clsEquationEditor gone;
    gone.setFormula_Id(7);
    gone.setSubject_Id(1);
    gone.setFormula_Name(QStringLiteral("b"));
    gone.setFormula_Text(QStringLiteral("y"));
    EXPECT_FALSE(gone.Update(1));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().style, 1);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(modMainModule::DBConnection->transactionDepth(), 0);
}

// Delete returns true only when a row went. Id 0 matches no row, so it returns false, shows a
// style 2 box and the row count stays 1.
TEST_F(EquationStoreTest, DeleteAnswersWhetherARowWentAndReportsAMiss)
{
    insert(1, QStringLiteral("a"), QStringLiteral("x"));
    insert(1, QStringLiteral("b"), QStringLiteral("y"));
    EXPECT_TRUE(clsEquationEditor().Delete(1));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_FALSE(clsEquationEditor().Delete(0));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().style, 2);
    EXPECT_EQ(rows(), 1);
}

// Only subject 1's rows are listed, in id order, with the name in column 0 and the id as item data
// (1 and 3). The "stale" item put in first is gone, since the count is 2.
TEST_F(EquationStoreTest, RetriveListsTheSubjectsFormulasWithTheirIds)
{
    insert(1, QStringLiteral("first"), QStringLiteral("x"));
    insert(2, QStringLiteral("other subject"), QStringLiteral("y"));
    insert(1, QStringLiteral("second"), QStringLiteral("z"));
    TwoColumnList list;
    list.AddItem(QStringLiteral("stale"));
    ASSERT_TRUE(clsEquationEditor().Retrive(&list, 1));
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.List(0, 0), QStringLiteral("first"));
    EXPECT_EQ(list.ItemData(0), 1);
    EXPECT_EQ(list.List(1, 0), QStringLiteral("second"));
    EXPECT_EQ(list.ItemData(1), 3);
}

// The editor opens a stored formula by its id; an id no formula has gives a null text.
TEST_F(EquationStoreTest, AFormulasTextIsReadByItsId)
{
    // Stored text comes back trimmed: "  a^2 + b^2 " reads as "a^2 + b^2".
    const qint64 first = insert(1, QStringLiteral("first"), QStringLiteral("  a^2 + b^2 "));
    const qint64 second = insert(1, QStringLiteral("second"), QStringLiteral("z"));
    EXPECT_EQ(EquationStore::formulaText(first).toString(), QStringLiteral("a^2 + b^2"));
    EXPECT_EQ(EquationStore::formulaText(second).toString(), QStringLiteral("z"));
    EXPECT_TRUE(EquationStore::formulaText(99).isNull());
}

// Mode 0 with id 0 tests a name against every row. Mode 1 leaves out the row with the given id, so
// a formula may keep its own name. Matching ignores case and end blanks and spans all subjects.
// Text that looks like SQL is compared as a plain name and matches nothing.
TEST_F(EquationStoreTest, DuplicateNamesIgnoreCaseAndEndBlanksButNotTheEditedRow)
{
    insert(1, QStringLiteral("Circle Area"), QStringLiteral("x"));
    insert(2, QStringLiteral("Other"), QStringLiteral("y"));
    using EquationStore::NameCheck;
    struct Case
    {
        const char* name;
        int mode;
        qint64 id;
        NameCheck expected;
    };
    const Case cases[] = {
        { "circle area", 0, 0, NameCheck::Taken },
        { "  CIRCLE AREA ", 0, 0, NameCheck::Taken },
        { "Circle Area", 1, 1, NameCheck::Free }, // editing it and keeping its name
        { "Circle Area", 1, 2, NameCheck::Taken },
        { "other", 0, 0, NameCheck::Taken }, // any subject
        { "Circle Areas", 0, 0, NameCheck::Free },
        { "x' OR 'a'='a", 0, 0, NameCheck::Free },
    };
    for (const Case& c : cases)
        EXPECT_EQ(EquationStore::checkDuplicateEntry(QString::fromUtf8(c.name), c.mode, c.id), c.expected) << c.name;
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(EquationStoreTest, AFailingDuplicateTestIsReportedAsFailed)
{
    // With the table dropped the duplicate query fails. The check answers Failed and shows one
    // style 5 box whose text names the table.
    modMainModule::DBConnection->execute(QStringLiteral("DROP TABLE CC_Formula"));
    EXPECT_EQ(EquationStore::checkDuplicateEntry(QStringLiteral("a"), 0, 0), EquationStore::NameCheck::Failed);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().style, 5);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("CC_Formula"))) << boxes.last().text.toStdString();
}

} // namespace
