// The question-type-wise blueprint dialog driven through its handlers as the user does: the prefilled
// rows, the type, level and marks reactions with their refusals, the counts, the rows, the totals,
// sections, duration, comment font and closing.

#include "SelectionTestSupport.h"

#include "platform/ComboList.h"
#include "selection/FrmBrowseQueTypeWise.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace modMainModule;
using TW = FrmBrowseQueTypeWise;

namespace {

// Fixture for the type-wise dialog. It reuses the boards, subjects, chapters and topics seeded by
// SelectionTest, but opens the dialog through openOn rather than the base open, which only knows
// the three SelectionKind dialogs.
class TypeWiseTest : public SelectionTest
{
protected:
    void TearDown() override
    {
        // The base TearDown unloads only the chapter-, topic- and subject-wise dialogs, so this
        // one is unloaded here, before the base resets the scripted dialogs and the program
        // folder.
        FrmBrowseQueTypeWise::unload();
        SelectionTest::TearDown();
    }

    // Presets the dialog in the builder's order: subject, form name and chapters before DefineGrid
    // and FetchFirstTimeRecords, which build the grid from them. Hiding the editors and clearing
    // the recorded messages lets each test count only what its own actions show. Called again on a
    // loaded dialog, it hands back the same object, as the reopen test checks.
    TW* openOn(const QString& chapters)
    {
        TW* d = TW::load();
        d->subjectID = QStringLiteral("1");
        d->setFormName(QStringLiteral("Test: Weekly"));
        d->setChapterIDLst(chapters);
        d->DefineGrid();
        d->FetchFirstTimeRecords();
        d->hideCellEditors();
        dialogs->clear();
        return d;
    }

    static QString cell(TW* d, int row, int col) { return d->msfgQuestions()->TextMatrix(row, col); }

    // Every data row, its eight cells joined by "|".
    static QStringList rows(TW* d)
    {
        QStringList out;
        // Row 0 is the header. An empty data row reads as seven separators, "|||||||".
        for (int r = 1; r < d->msfgQuestions()->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 8; ++c)
                cells << cell(d, r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // The double click on the chosen cell is what opens that column's editor; pick and type both
    // start here.
    static void edit(TW* d, int row, int col)
    {
        d->msfgQuestions()->setRow(row);
        d->msfgQuestions()->setCol(col);
        d->msfgQuestions_DblClick();
    }

    static QStringList entries(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    // Picks an entry of the column's combo editor on the row as a click in its list does.
    static void pick(TW* d, int row, int col, const QString& entry)
    {
        edit(d, row, col);
        // An ASSERT failing here only leaves this helper, so the calling test goes on and fails on
        // a later expectation.
        auto* box = qobject_cast<QComboBox*>(d->openEditor());
        ASSERT_NE(box, nullptr);
        // findText matches the whole text with case, so the entry must be spelt as the list shows
        // it.
        const int i = box->findText(entry);
        ASSERT_GE(i, 0) << entry.toStdString() << " not in " << entries(box).join(',').toStdString();
        // Each combo has its own click handler taking the list index. Any column other than
        // section, type and level goes to the marks handler.
        switch (col) {
        case TW::ColSection:
            d->cbosection_Click(i);
            break;
        case TW::ColType:
            d->cboQueType_Click(i);
            break;
        case TW::ColLevel:
            d->cbolevel_Click(i);
            break;
        default:
            d->cbomark_Click(i);
            break;
        }
        // Committing closes the editor; only then does the grid hold what the handler wrote.
        d->commitEditor();
    }

    // Types into the column's editor and leaves it.
    static void type(TW* d, int row, int col, const QString& text)
    {
        edit(d, row, col);
        QWidget* e = d->openEditor();
        ASSERT_NE(e, nullptr);
        // Combo columns get the text as edit text rather than as a picked index, so the commit
        // itself has to match the typed name against the list or refuse it.
        if (auto* box = qobject_cast<QComboBox*>(e))
            box->setEditText(text);
        else
            qobject_cast<QLineEdit*>(e)->setText(text);
        d->commitEditor();
    }

    // A whole row laid out through the editors.
    static void layRow(
        TW* d, int row, const QString& section, const QString& typeName, const QString& level, const QString& marks)
    {
        // The order matters. Type, level and marks each empty the cells to their right, and each
        // later list is filtered by the row's type and level, so another order would undo earlier
        // picks.
        type(d, row, TW::ColSection, section);
        pick(d, row, TW::ColType, typeName);
        pick(d, row, TW::ColLevel, level);
        pick(d, row, TW::ColMarks, marks);
    }

    // Physics chapters 1 and 12 are offered, Chemistry's 15 is not.
    void seedKinds()
    {
        // Arguments are chapter, topic, type, marks, level, count and approval. From this seed the
        // prefill gives three rows: SINGLE CORRECT L1 at 2 marks with 5 available (the 3
        // unapproved left out), SINGLE CORRECT L2 at 1 mark with 2, and TRUE/FALSE L1 at 1 mark
        // with 3.
        addQuestions(12, 0, 1, 2, 1, 5); // SINGLE CORRECT, L1, 2 marks
        addQuestions(12, 0, 1, 2, 1, 3, false); // not approved: not counted
        addQuestions(1, 0, 1, 1, 2, 2); // SINGLE CORRECT, L2, 1 mark
        addQuestions(1, 0, 4, 1, 1, 3); // TRUE/FALSE, L1, 1 mark
        addQuestions(12, 0, 11, 3, 1, 4); // COMPREHENSION: never prefilled
        addQuestions(12, 0, 5, 4, 3, 2, false); // COMPLETE ANSWER, none approved
        addQuestions(15, 0, 1, 2, 1, 7); // not offered
    }
};

} // namespace

TEST_F(TypeWiseTest, PrefilledRowsAreTheApprovedKindsOfTheChapters)
{
    seedKinds();
    TW* d = openOn(QStringLiteral("1,12"));
    // Each row reads section, type, level, marks and available, then zero selected, zero to solve
    // and an empty comment; every prefilled row starts in section 1.
    EXPECT_EQ(rows(d),
        QStringList({ "1|SINGLE CORRECT|L1|2|5|0|0|", "1|SINGLE CORRECT|L2|1|2|0|0|", "1|TRUE/FALSE|L1|1|3|0|0|" }));
    // The type list offers every type with questions in the chapters, approved or not.
    EXPECT_EQ(
        entries(d->cboQueType()), QStringList({ "SINGLE CORRECT", "TRUE/FALSE", "COMPLETE ANSWER", "COMPREHENSION" }));
    // Nothing is selected yet, and the level list stays empty until a level is picked on a row.
    EXPECT_EQ(d->lblTotalQuestionsSelected()->text(), QStringLiteral("0"));
    EXPECT_EQ(d->objectName(), QStringLiteral("FrmBrowseQueTypeWise"));
    EXPECT_EQ(d->FormName(), QStringLiteral("Test: Weekly"));
    EXPECT_TRUE(SelectedLevelList.isEmpty());
}

TEST_F(TypeWiseTest, ChaptersWithoutQuestionsGiveOneEmptyRowAndNoTest)
{
    addQuestions(12, 0, 11, 3, 1, 4);
    // Only comprehension questions exist, and they are never prefilled, so no row is built.
    TW* d = openOn(QStringLiteral("12"));
    EXPECT_EQ(rows(d), QStringList({ "|||||||" }));
    // A duration is set so that the refusal can only come from the missing questions.
    d->txtDuration(1)->setText(QStringLiteral("30"));
    d->lblGenerateTest_Click();
    EXPECT_EQ(dialogs->texts(), QStringList({ GetMessageText("frmQuizloom", "no_questions") }));
    EXPECT_NE(d->result(), QDialog::Accepted);
}

TEST_F(TypeWiseTest, ComprehensionIsRefusedAndTheRowKept)
{
    seedKinds();
    TW* d = openOn(QStringLiteral("1,12"));
    const QStringList before = rows(d);
    // Row 1 holds SINGLE CORRECT. Choosing COMPREHENSION there must show exactly one refusal and
    // leave every cell as it was.
    edit(d, 1, TW::ColType);
    d->cboQueType_Click(d->cboQueType()->findText(QStringLiteral("COMPREHENSION")));
    d->commitEditor();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text,
        QStringLiteral("Comprehension type questions cannot be added while creating Question Type wise test.You can "
                       "add comprehension type questions after the test is created by clicking Edit Test."));
    EXPECT_EQ(rows(d), before);
}

// Type, level and marks each empty the cells to their right; the marks count what the other rows of
// the same kind have not taken yet.
TEST_F(TypeWiseTest, ReactionsFillTheRowAndCountWhatOtherRowsLeave)
{
    seedKinds();
    TW* d = openOn(QStringLiteral("1,12"));
    // Row 1 takes 3 of its 5 SINGLE CORRECT L1 questions at 2 marks before a fourth data row is
    // added; Rows reads 5 because it counts the header.
    type(d, 1, TW::ColSelected, QStringLiteral("3"));
    d->lbladdrows_Click();
    ASSERT_EQ(d->msfgQuestions()->Rows(), 5);
    layRow(d, 4, QStringLiteral("2"), QStringLiteral("SINGLE CORRECT"), QStringLiteral("L1"), QStringLiteral("2"));
    // The new row in section 2 is the same kind, so available is 5 − 3 = 2. Selected and solve
    // stay empty on a row laid out through the editors.
    EXPECT_EQ(rows(d).at(3), QStringLiteral("2|SINGLE CORRECT|L1|2|2|||"));
    EXPECT_EQ(SelectedLevelList, QStringLiteral("1"));
    EXPECT_EQ(dialogs->count(), 0);

    // Another type on the row empties what followed it; the level list is that type's.
    pick(d, 4, TW::ColType, QStringLiteral("TRUE/FALSE"));
    // Changing the type keeps only the section and empties level, marks, available and everything
    // after them.
    EXPECT_EQ(rows(d).at(3), QStringLiteral("2|TRUE/FALSE||||||"));
    edit(d, 4, TW::ColLevel);
    // The level list is rebuilt for TRUE/FALSE, which has questions only at L1 in these chapters.
    EXPECT_EQ(entries(d->cbolevel()), QStringList({ "L1" }));
    d->commitEditor();
}

// The editors take the type and level of their own row, not the ones last chosen on another row.
TEST_F(TypeWiseTest, EditorsOpenOnTheirOwnRowsTypeAndLevel)
{
    seedKinds();
    // TRUE/FALSE questions at L2 with 3 marks let row 3 be changed to a kind with 6 available.
    addQuestions(1, 0, 4, 3, 2, 6); // TRUE/FALSE, L2, 3 marks
    TW* d = openOn(QStringLiteral("1,12"));
    // After L1 is picked on row 1, SINGLE CORRECT L1 is the last choice made. Row 3's marks list
    // must still be built from TRUE/FALSE L1, which has only the 1-mark entry.
    pick(d, 1, TW::ColLevel, QStringLiteral("L1")); // row 1: SINGLE CORRECT, L1
    edit(d, 3, TW::ColMarks); // row 3: TRUE/FALSE, L1
    EXPECT_EQ(entries(d->cbomark()), QStringList({ "1" }));
    d->commitEditor();
    type(d, 3, TW::ColSection, QStringLiteral("2"));
    pick(d, 3, TW::ColLevel, QStringLiteral("L2"));
    pick(d, 3, TW::ColMarks, QStringLiteral("3"));
    EXPECT_EQ(rows(d).at(2), QStringLiteral("2|TRUE/FALSE|L2|3|6|||"));
    EXPECT_EQ(dialogs->count(), 0);
    // Row 1 kept its own kind: its marks list is SINGLE CORRECT L1's, and its count is its own.
    pick(d, 1, TW::ColMarks, QStringLiteral("2"));
    // Available is 5 again, since no other SINGLE CORRECT L1 row at 2 marks has selected any.
    EXPECT_EQ(rows(d).at(0), QStringLiteral("1|SINGLE CORRECT|L1|2|5|||"));
}

TEST_F(TypeWiseTest, ADuplicateRowIsReplacedByAnEmptyOneAtTheEnd)
{
    seedKinds();
    TW* d = openOn(QStringLiteral("1,12"));
    // The added fourth row is laid out to match row 3 exactly in section, type, level and marks.
    d->lbladdrows_Click();
    ASSERT_EQ(d->msfgQuestions()->Rows(), 5);
    type(d, 4, TW::ColSection, QStringLiteral("1"));
    pick(d, 4, TW::ColType, QStringLiteral("TRUE/FALSE"));
    pick(d, 4, TW::ColLevel, QStringLiteral("L1"));
    pick(d, 4, TW::ColMarks, QStringLiteral("1"));
    // Exactly one refusal, whose style carries bit 16. The row is emptied and stays last rather
    // than being deleted.
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Questions of this type with same fields are already selected."));
    EXPECT_EQ(dialogs->last().style & 16, 16);
    EXPECT_EQ(rows(d),
        QStringList(
            { "1|SINGLE CORRECT|L1|2|5|0|0|", "1|SINGLE CORRECT|L2|1|2|0|0|", "1|TRUE/FALSE|L1|1|3|0|0|", "|||||||" }));
    // The same kind in another section is no duplicate.
    type(d, 4, TW::ColSection, QStringLiteral("2"));
    pick(d, 4, TW::ColType, QStringLiteral("TRUE/FALSE"));
    pick(d, 4, TW::ColLevel, QStringLiteral("L1"));
    pick(d, 4, TW::ColMarks, QStringLiteral("1"));
    // Section 2 keeps it apart from row 3, so the row is accepted with all 3 TRUE/FALSE L1
    // questions available and no new message.
    EXPECT_EQ(rows(d).at(3), QStringLiteral("2|TRUE/FALSE|L1|1|3|||"));
    EXPECT_EQ(dialogs->count(), 1);
}

TEST_F(TypeWiseTest, SelectedAndSolveAreBoundedAndColourTheRow)
{
    seedKinds();
    TW* d = openOn(QStringLiteral("1,12"));
    // Selecting 6 when only 5 are available is refused, and both the cell and the line editor fall
    // back to 0.
    type(d, 1, TW::ColSelected, QStringLiteral("6"));
    EXPECT_EQ(cell(d, 1, TW::ColSelected), QStringLiteral("0"));
    EXPECT_EQ(d->txtSelected()->text(), QStringLiteral("0"));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("You cannot select more questions than AVAILABLE."));
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Entry Error"));

    type(d, 1, TW::ColSelected, QStringLiteral("4"));
    // Solve is bounded by the row's selected count of 4, so 5 is refused and reset to 0.
    type(d, 1, TW::ColSolve, QStringLiteral("5"));
    EXPECT_EQ(cell(d, 1, TW::ColSolve), QStringLiteral("0"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("You cannot enter more questions to solve than selected."));
    type(d, 1, TW::ColSolve, QStringLiteral("3"));
    EXPECT_EQ(dialogs->count(), 2);
    // Worked totals: 3 to solve × 2 marks = 6 and 4 selected × 2 marks = 8. The selected-marks
    // label shows the solve total, 6.
    EXPECT_EQ(d->TotalSolvedMarks(), 6.0);
    EXPECT_EQ(d->lblTotalMarksSelected()->text(), QStringLiteral("6"));
    EXPECT_EQ(d->TotalSelectedQuestions(), 4);
    EXPECT_EQ(d->TotalMarks(), 8.0);
    d->msfgQuestions()->setRow(1);
    d->msfgQuestions()->setCol(0);
    // A row whose counts are filled is painted this green, read here from its first cell.
    EXPECT_EQ(d->msfgQuestions()->CellBackColor(), QColor(220, 255, 220));

    // A new Selected empties the row's Solve.
    type(d, 1, TW::ColSelected, QStringLiteral("2"));
    EXPECT_EQ(cell(d, 1, TW::ColSolve), QString());
}

TEST_F(TypeWiseTest, AddAndDeleteRows)
{
    seedKinds();
    TW* d = openOn(QStringLiteral("1,12"));
    d->lbladdrows_Click(); // the last row is complete: "0" is not empty
    EXPECT_EQ(d->msfgQuestions()->Rows(), 5);
    EXPECT_EQ(dialogs->count(), 0);
    d->lbladdrows_Click();
    // Row 4 is still empty, so a fifth row is refused and the row count stays 5.
    EXPECT_EQ(dialogs->texts(), QStringList({ "Please enter data for added row." }));
    EXPECT_EQ(d->msfgQuestions()->Rows(), 5);

    d->msfgQuestions()->setRow(1);
    // Deleting row 1 moves the rows below it up; the empty row stays last.
    d->lbldeleterows_Click();
    EXPECT_EQ(rows(d), QStringList({ "1|SINGLE CORRECT|L2|1|2|0|0|", "1|TRUE/FALSE|L1|1|3|0|0|", "|||||||" }));
    for (int i = 0; i < 2; ++i)
        d->lbldeleterows_Click();
    // Two more deletes leave the header and one data row.
    EXPECT_EQ(d->msfgQuestions()->Rows(), 2);
    d->lbldeleterows_Click();
    // That last data row cannot be deleted.
    EXPECT_EQ(dialogs->last().text, QStringLiteral("You can't delete last row."));
    EXPECT_EQ(d->msfgQuestions()->Rows(), 2);
}

// What is typed into the cells must survive the blueprint: no "=" or "/" in comments, names only from
// the lists, whole section numbers.
TEST_F(TypeWiseTest, TypedTextThatTheBlueprintCannotCarryIsRefused)
{
    seedKinds();
    TW* d = openOn(QStringLiteral("1,12"));
    type(d, 1, TW::ColComment, QStringLiteral("Any 2=3/4"));
    // The two characters are stripped rather than the whole comment refused, and one message names
    // them.
    EXPECT_EQ(cell(d, 1, TW::ColComment), QStringLiteral("Any 234"));
    EXPECT_EQ(dialogs->texts(), QStringList({ "A comment cannot hold the characters = and /." }));

    const struct
    {
        int col;
        const char* typed;
        const char* refusal;
    } cases[] = { { TW::ColType, "ESSAY", "Please choose a question type from the list." },
        { TW::ColLevel, "L9", "Please choose a level from the list." },
        { TW::ColMarks, "7", "Please choose marks from the list." },
        { TW::ColSection, "2=1", "Please enter a section number." },
        { TW::ColSection, "0", "Please enter a section number." } };
    // Each case types into row 2 and must give its refusal alone, with every row unchanged.
    // Clearing the messages first keeps the cases apart.
    for (const auto& c : cases) {
        dialogs->clear();
        const QStringList before = rows(d);
        type(d, 2, c.col, QLatin1String(c.typed));
        EXPECT_EQ(dialogs->texts(), QStringList({ QLatin1String(c.refusal) })) << c.typed;
        EXPECT_EQ(rows(d), before) << c.typed;
    }
    // A typed name of the list is taken whatever its case, as if picked.
    dialogs->clear();
    type(d, 2, TW::ColSection, QStringLiteral("03"));
    // Leading zeros are dropped, so "03" is kept as section 3.
    EXPECT_EQ(cell(d, 2, TW::ColSection), QStringLiteral("3"));
    type(d, 2, TW::ColType, QStringLiteral("true/false"));
    // A typed type name empties the cells to its right, just as a pick does.
    EXPECT_EQ(rows(d).at(1), QStringLiteral("3|TRUE/FALSE||||||"));
    type(d, 2, TW::ColLevel, QStringLiteral("l1"));
    type(d, 2, TW::ColMarks, QStringLiteral("1.0"));
    // "l1" matches L1 and "1.0" matches the 1-mark entry, giving the 3 TRUE/FALSE L1 questions.
    EXPECT_EQ(rows(d).at(1), QStringLiteral("3|TRUE/FALSE|L1|1|3|||"));
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(TypeWiseTest, AvailabilityLeavesOutExcludedQuestions)
{
    const qint64 first = addQuestions(12, 0, 1, 2, 1, 5);
    // Two of the five ids are excluded through the global list that SetUp clears, so 3 remain
    // available.
    ExcludedQuestionIDList = QStringLiteral("%1,%2").arg(first).arg(first + 1);
    TW* d = openOn(QStringLiteral("12"));
    pick(d, 1, TW::ColMarks, QStringLiteral("2"));
    EXPECT_EQ(cell(d, 1, TW::ColAvailable), QStringLiteral("3"));
}

TEST_F(TypeWiseTest, GenerateChecksTheSectionsForGaps)
{
    seedKinds();
    const struct
    {
        QList<int> sections;
        const char* message; // "" for none
    } cases[] = { { { 1, 3 }, "Please add questions in section 2. Then create the test again." },
        { { 1, 3, 4, 5, 6, 7, 8, 9, 10 }, "Please add questions in section 2. Then create the test again." },
        { { 2, 4 }, "Please add questions in section 1,3. Then create the test again." },
        { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, "" } };
    for (const auto& c : cases) {
        TW* d = openOn(QStringLiteral("1,12"));
        FlexGrid* g = d->msfgQuestions();
        // The grid holds the header, one row per listed section, and a last row for the unselected
        // section 11.
        g->setRows(int(c.sections.size()) + 2);
        for (int i = 0; i < c.sections.size(); ++i) {
            g->setTextMatrix(i + 1, TW::ColSection, QString::number(c.sections.at(i)));
            g->setTextMatrix(i + 1, TW::ColType, QStringLiteral("SINGLE CORRECT"));
            g->setTextMatrix(i + 1, TW::ColSelected, QStringLiteral("1"));
        }
        // A row without a selection counts for no section.
        g->setTextMatrix(g->Rows() - 1, TW::ColSection, QStringLiteral("11"));
        g->setTextMatrix(g->Rows() - 1, TW::ColSelected, QStringLiteral("0"));
        d->txtDuration(1)->setText(QStringLiteral("30"));
        // Reset to Rejected so that an Accepted result can only come from this generate call.
        d->setResult(QDialog::Rejected);
        d->lblGenerateTest_Click();
        if (*c.message) {
            // For sections 2 and 4, both gaps are named in one message, joined by a comma as
            // "1,3".
            EXPECT_EQ(dialogs->texts(), QStringList({ QLatin1String(c.message) }));
            EXPECT_EQ(d->result(), QDialog::Rejected);
        } else {
            EXPECT_EQ(dialogs->count(), 0);
            EXPECT_EQ(d->result(), QDialog::Accepted);
            EXPECT_FALSE(d->Cancelled);
            // Ten rows, each with one question selected.
            EXPECT_EQ(d->TotalSelectedQuestions(), 10);
        }
    }
}

TEST_F(TypeWiseTest, DurationCarriesMinutesAndIsRequiredUnlessFromQuestions)
{
    seedKinds();
    TW* d = openOn(QStringLiteral("1,12"));
    d->txtDuration(0)->setText(QStringLiteral("2"));
    d->txtDuration(1)->setText(QStringLiteral("90"));
    // The minutes box carries past an hour into the hours box: 90 becomes 1 and 30, replacing the
    // 2 typed before, for 90 minutes in all.
    EXPECT_EQ(d->txtDuration(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(d->txtDuration(1)->text(), QStringLiteral("30"));
    EXPECT_EQ(d->TestDuration(), 90);
    d->txtDuration(1)->setText(QStringLiteral("75"));
    // Typing 75 then gives 75 minutes in all, so the hour shown before is not added to it.
    EXPECT_EQ(d->TestDuration(), 75);

    // A selection is made so that the duration is the only thing left to refuse.
    type(d, 1, TW::ColSelected, QStringLiteral("2"));
    d->txtDuration(0)->setText(QStringLiteral("0"));
    d->txtDuration(1)->setText(QStringLiteral("0"));
    dialogs->clear();
    d->lblGenerateTest_Click();
    EXPECT_EQ(dialogs->texts(), QStringList({ GetMessageText("frmQuizloom", "set_duration") }));
    // With the box checked, a zero duration is let through and the test is generated.
    d->ChkSetTimeDuration()->setChecked(true);
    d->lblGenerateTest_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(TypeWiseTest, CloseAsksAndAReopenedDialogKeepsItsSettings)
{
    seedKinds();
    TW* d = openOn(QStringLiteral("1,12"));
    d->imgClose_Click(); // unscripted: No
    EXPECT_FALSE(d->Cancelled);
    // The confirmation has its own caption and appends the form's name to the shared close text.
    EXPECT_EQ(dialogs->last().caption, AppTitle + QStringLiteral(": Select your questions"));
    EXPECT_EQ(dialogs->last().text,
        GetMessageText(QStringLiteral("Common"), QStringLiteral("close_confirm")) + " Question selection form?");
    d->txtnoofsections()->setText(QStringLiteral("7"));
    ASSERT_GT(d->CboCommentFonts()->ListCount(), 0);
    // Picking the last font writes the global SectionCommentFont and mirrors it in the text box.
    const int fontIndex = d->CboCommentFonts()->ListCount() - 1;
    d->CboCommentFonts()->setListIndex(fontIndex);
    EXPECT_EQ(SectionCommentFont, d->CboCommentFonts()->List(fontIndex, 0));
    EXPECT_EQ(d->txtCommentFont()->text(), SectionCommentFont);
    // With 6 scripted as the answer, the dialog closes marked Cancelled and Rejected.
    dialogs->answer(6);
    d->imgClose_Click();
    EXPECT_TRUE(d->Cancelled);
    EXPECT_EQ(d->result(), QDialog::Rejected);

    // The builder presets the loaded dialog again.
    EXPECT_EQ(openOn(QStringLiteral("1,12")), d);
    // The reopened dialog is the same object. It rebuilds its type list but keeps the section
    // count and font it was closed with.
    EXPECT_EQ(entries(d->cboQueType()).size(), 4);
    EXPECT_EQ(d->txtnoofsections()->text(), QStringLiteral("7"));
    EXPECT_EQ(d->CboCommentFonts()->ListIndex(), fontIndex);
    edit(d, 1, TW::ColSection);
    // The section list runs from 1 to the section count, here 7.
    EXPECT_EQ(entries(d->cbosection()), QStringList({ "1", "2", "3", "4", "5", "6", "7" }));
    d->commitEditor();
}

// The offered chapters read back as they were set; a text that is no id list offers none.
TEST_F(TypeWiseTest, TheOfferedChaptersReadBack)
{
    // Loaded but not preset: only the chapter setter and getter are exercised.
    TW* d = TW::load();
    // Surrounding spaces are trimmed while inner ones stay. A text holding brackets, words or "="
    // reads back empty, as does the empty text.
    for (const auto& [set, read] : { std::pair { "1,2", "1,2" }, std::pair { " 3, 4 ", "3, 4" },
             std::pair { "1) OR (1=1", "" }, std::pair { "", "" } }) {
        d->setChapterIDLst(QLatin1String(set));
        EXPECT_EQ(d->ChapterIDLst(), QLatin1String(read)) << set;
    }
}
