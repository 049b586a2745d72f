// The template window driven through ExecuteAction, its bars, Go, the page-size box and the close
// picture, with scripted message boxes.

#include "TemplateTestSupport.h"

#include "controls/ctrlNavigation.h"
#include "core/ChildForm.h"
#include "core/Texts.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "templates/frmTemplate.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace modMainModule;

namespace {

// One row of the paging table below: the navigation code to send, then the records label,
// PageLimitReached value and first listed name that must follow it.
struct PageStep
{
    // Passed to SCOPED_TRACE, so a failing step names itself in the output.
    const char* what;
    int navigation; // the navigation bar's code
    // The records label expected after the step, e.g. "6 to 10 of 17".
    const char* counter;
    // Expected PageLimitReached: 1 where the step tries to move past either end and the page stays
    // put, otherwise 0.
    int limitReached;
    // Expected text at grid row 1, column 1, the first template name on the page.
    const char* firstRow;
};

} // namespace

// Adds a board, class, three subjects and a chapter to the base fixture's database, plus helpers
// to open the window, pick grid rows and print the message texts.
class TemplateWindow : public TemplateTest
{
protected:
    void SetUp() override
    {
        TemplateTest::SetUp();
        // The course the stored templates' chapter 1 belongs to: Edit opens them, also for a user who
        // sees only subjects 2 and 4.
        exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North')"));
        exec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One')"));
        exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Physics'), "
                            "(2, 1, 'Chemistry'), (4, 1, 'Biology')"));
        exec(QStringLiteral(
            "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (1, 2, 1, 'Motion')"));
    }

    // Names the window frmTemplate so TearDown's Forms::unload finds it, and calls Form_Activate,
    // which the tests rely on to list the first page, e.g. "1 to 10 of 17" with the page size of
    // 10 that SetUp set.
    frmTemplate* open()
    {
        auto* w = new frmTemplate;
        w->setObjectName(QStringLiteral("frmTemplate"));
        w->Form_Activate();
        return w;
    }

    // Sets the current row and the end of the selection; from may lie below to, as a selection
    // dragged upwards does. Row 0 is the header, so selecting 0 to 0 picks no template.
    void selectRows(frmTemplate* w, int from, int to)
    {
        w->grid()->setRow(from);
        w->grid()->setRowSel(to);
    }

    // All message box texts in one string, streamed after an assertion so that a failure shows
    // which messages came up.
    QString joined() const { return dialogs->texts().join(QStringLiteral(" | ")); }
};

// Seventeen templates start at ten per page; choosing 5 in the page-size box must set the global
// GridPageSize and list again at five per page.
TEST_F(TemplateWindow, PagesOfSeventeenTemplatesByFive)
{
    addTemplates(17);
    frmTemplate* w = open();
    EXPECT_EQ(w->MenuName(), QStringLiteral("Quizloom"));
    EXPECT_EQ(w->MenuItemName(), QStringLiteral("Template"));
    EXPECT_EQ(w->lblFormCaption()->text(), QStringLiteral("Template "));
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("1 to 10 of 17"));

    // findText gives the index of the entry "5"; setting that index is what changes the page size.
    w->cboPageSize()->setListIndex(w->cboPageSize()->findText(QStringLiteral("5")));
    EXPECT_EQ(GridPageSize, 5);
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("1 to 5 of 17"));

    // Codes as used here: 11 first, 12 previous, 13 next, 14 last. Five per page gives pages
    // starting at 1, 6, 11 and 16, so a further next from 16 to 17 stays there with the limit flag
    // set.
    const PageStep steps[] = {
        { "next", 13, "6 to 10 of 17", 0, "Template 06" },
        { "next", 13, "11 to 15 of 17", 0, "Template 11" },
        { "next to the last page", 13, "16 to 17 of 17", 0, "Template 16" },
        { "next at the end", 13, "16 to 17 of 17", 1, "Template 16" },
        { "first", 11, "1 to 5 of 17", 0, "Template 01" },
        { "previous on page 1", 12, "1 to 5 of 17", 1, "Template 01" },
        { "last", 14, "16 to 17 of 17", 0, "Template 16" },
        { "previous", 12, "11 to 15 of 17", 0, "Template 11" },
    };
    for (const PageStep& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared before each step, so a 1 from an earlier step cannot pass for this one.
        PageLimitReached = 0;
        w->ctrlNavigation1_NavigationClick(s.navigation);
        EXPECT_EQ(w->navigationBar()->recordsLabel(), QLatin1String(s.counter));
        EXPECT_EQ(PageLimitReached, s.limitReached);
        EXPECT_EQ(w->grid()->TextMatrix(1, 1), QLatin1String(s.firstRow));
    }
    EXPECT_EQ(w->grid()->Cols(), 5);
    EXPECT_EQ(dialogs->count(), 0) << joined().toStdString();
}

// An empty table lists as "Zero records" with two grid rows and shows no message on opening. Go
// followed by a list action shows no_data_found only once between them, and a further Go shows it
// again.
TEST_F(TemplateWindow, EmptyTableSaysNoDataOnceAfterGo)
{
    frmTemplate* w = open();
    // The list is the grid msgridTemplate.
    EXPECT_EQ(w->findChild<FlexGrid*>(QStringLiteral("msgridTemplate")), w->grid());
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("Zero records"));
    EXPECT_EQ(w->grid()->Rows(), 2);
    EXPECT_EQ(dialogs->count(), 0);
    // Taken from the message texts, so the test follows whatever they hold.
    const QString noData = GetMessageText(QStringLiteral("Common"), QStringLiteral("no_data_found"));
    w->imgGo_Click();
    w->ExecuteAction(action::INT_LIST, 0);
    EXPECT_EQ(dialogs->texts().count(noData), 1);
    w->imgGo_Click();
    EXPECT_EQ(dialogs->texts().count(noData), 2) << "again after another Go";
}

// "  weekly " must match "Weekly physics" and "O'Neil weekly" but not "Monthly", which shows both
// the trimming and a case-blind match. "O'N" checks that an apostrophe in the search text still
// finds its row.
TEST_F(TemplateWindow, GoSearchesTrimmedText)
{
    addTemplate(1, QStringLiteral("Weekly physics"));
    addTemplate(2, QStringLiteral("Monthly"));
    addTemplate(3, QStringLiteral("O'Neil weekly"));
    frmTemplate* w = open();
    w->txtSearch()->setText(QStringLiteral("  weekly "));
    w->imgGo_Click();
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("1 to 2 of 2"));
    w->txtSearch()->setText(QStringLiteral("O'N"));
    w->imgGo_Click();
    EXPECT_EQ(w->grid()->TextMatrix(1, 1), QStringLiteral("O'Neil weekly"));
    EXPECT_EQ(dialogs->count(), 0) << joined().toStdString();

    // A NUL alone is no search text: nothing is found, and that is said, as for any search that
    // finds nothing.
    w->txtSearch()->setText(QString(QChar(0)));
    w->imgGo_Click();
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("Zero records"));
    EXPECT_TRUE(w->grid()->TextMatrix(1, 1).isEmpty());
    // The no_data_found text is the only message of the whole test; the two earlier searches
    // showed none.
    EXPECT_EQ(
        dialogs->texts(), QStringList { GetMessageText(QStringLiteral("Common"), QStringLiteral("no_data_found")) });
}

// With only the header row selected, Delete and Edit each ask for a selection, and no row is
// deleted.
TEST_F(TemplateWindow, NothingSelectedMessages)
{
    addTemplates(3);
    frmTemplate* w = open();
    selectRows(w, 0, 0);
    w->ctlDMLOperation1_Click(action::INT_DELETE);
    w->ctlDMLOperation1_Click(action::INT_EDIT);
    EXPECT_EQ(dialogs->texts(),
        QStringList(
            { QStringLiteral("Please select template to delete"), QStringLiteral("Please select the Template") }));
    EXPECT_EQ(count(QStringLiteral("T_Template")), 3);
}

TEST_F(TemplateWindow, DeletesSelectedRowsAndListsAgain)
{
    addTemplates(6);
    // Template 3 has no subject rows left, so the delete must also work when there are none to
    // remove.
    exec(QStringLiteral("DELETE FROM T_TemplateSubject WHERE TemplateID = 3")); // one without subject rows
    frmTemplate* w = open();
    // Rows 4 down to 2 hold templates 4, 3 and 2. Deleting them leaves 1, 5 and 6, so row 2 then
    // shows "Template 05".
    selectRows(w, 4, 2); // dragged upwards
    // 6 is the Yes result in the Windows message box codes, given to the confirmation question.
    dialogs->answer(6);
    w->ctlDMLOperation1_Click(action::INT_DELETE);
    EXPECT_EQ(dialogs->asked().first().text, QStringLiteral("Are you sure you want to delete this Template(s)?"));
    EXPECT_EQ(dialogs->asked().first().style, 68);
    EXPECT_EQ(dialogs->texts().count(QStringLiteral("Template Deleted Successfully ")), 1);
    EXPECT_EQ(count(QStringLiteral("T_Template")), 3);
    EXPECT_EQ(count(QStringLiteral("T_Template"), QStringLiteral("TemplateID IN (2, 3, 4)")), 0);
    EXPECT_EQ(count(QStringLiteral("T_TemplateSubject"), QStringLiteral("TemplateID IN (2, 3, 4)")), 0);
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("1 to 3 of 3"));
    EXPECT_EQ(w->grid()->TextMatrix(2, 1), QStringLiteral("Template 05"));

    // No: nothing goes.
    dialogs->clear();
    selectRows(w, 1, 1);
    w->ctlDMLOperation1_Click(action::INT_DELETE);
    EXPECT_EQ(count(QStringLiteral("T_Template")), 3);
}

// Rows 2 to 4 hold templates 2 to 4, but 3 is gone by the time of the delete. Template 2 is
// deleted, the failure on 3 names it, 4 is left, and the list is refreshed: 5 − 1 − 1 = 3 rows.
TEST_F(TemplateWindow, FailedDeleteNamesTheTemplateAndListsAgain)
{
    addTemplates(5);
    frmTemplate* w = open();
    // Another user deleted the second of the selected templates meanwhile.
    exec(QStringLiteral("DELETE FROM T_Template WHERE TemplateID = 3"));
    selectRows(w, 2, 4);
    dialogs->answer(6);
    w->ctlDMLOperation1_Click(action::INT_DELETE);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Template 03")));
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Template Deleted Successfully")));
    EXPECT_EQ(count(QStringLiteral("T_Template"), QStringLiteral("TemplateID = 2")), 0) << "the one before it went";
    EXPECT_EQ(count(QStringLiteral("T_Template"), QStringLiteral("TemplateID = 4")), 1) << "the loop stopped";
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("1 to 3 of 3")) << "listed again";
}

TEST_F(TemplateWindow, NormalUserSeesOnlyTheirSubjectsAndNeedsRights)
{
    // Subject 1 + id mod 4 gives subject 2 to ids 1, 5, 9 and subject 4 to ids 3, 7, so a user
    // with subjects 2 and 4 sees five.
    addTemplates(9, 4); // subjects 1 to 4
    signIn(false, false, false, QStringLiteral("2,4"));
    frmTemplate* w = open();
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("1 to 5 of 5")); // ids 1, 3, 5, 7, 9
    EXPECT_EQ(w->cmbTemplateName()->ListCount(), 5) << "the name list too";
    for (int r = 1; r < w->grid()->Rows(); ++r) {
        const qint64 id = w->grid()->TextMatrix(r, 0).toLongLong();
        EXPECT_TRUE(1 + id % 4 == 2 || 1 + id % 4 == 4) << id;
    }

    selectRows(w, 1, 1);
    w->ctlDMLOperation1_Click(action::INT_DELETE);
    w->ctlDMLOperation1_Click(action::INT_EDIT);
    EXPECT_EQ(dialogs->texts(),
        QStringList({ QStringLiteral("Quizloom will not allow to delete template.Please contact to administrator."),
            QStringLiteral("Quizloom will not allow to edit template.Please contact to administrator.") }));
    EXPECT_EQ(count(QStringLiteral("T_Template")), 9);
    EXPECT_FALSE(w->chkUpdate()->isChecked());
    EXPECT_TRUE(w->frListView()->isVisibleTo(w));

    // Signed in again while the window stays open: Edit now opens without a message, so the right
    // is read at the click, not when the window opened.
    signIn(false, false, true, QStringLiteral("2,4"));
    dialogs->clear();
    w->ctlDMLOperation1_Click(action::INT_EDIT);
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_TRUE(w->chkUpdate()->isChecked());
}

// Edit on row 2 loads template 2 into the entry face, with the update box checked but hidden. A
// double click on row 3 loads template 3 and sets the global TemplateEditInProgress. Add clears
// the update box.
TEST_F(TemplateWindow, EditAndDoubleClickOpenTheEntryFace)
{
    addTemplates(3);
    frmTemplate* w = open();
    selectRows(w, 2, 2);
    w->ctlDMLOperation1_Click(action::INT_EDIT);
    EXPECT_TRUE(w->chkUpdate()->isChecked());
    EXPECT_FALSE(w->chkUpdate()->isVisibleTo(w));
    EXPECT_EQ(w->m_TempID, 2);
    EXPECT_EQ(w->txtTemplateName()->text(), QStringLiteral("Template 02"));
    EXPECT_TRUE(w->frAddUpdateView()->isVisibleTo(w));
    EXPECT_FALSE(w->frListView()->isVisibleTo(w));

    w->ExecuteAction(action::INT_LIST, -1);
    EXPECT_TRUE(w->frListView()->isVisibleTo(w));
    selectRows(w, 3, 3);
    w->grid_DblClick();
    EXPECT_TRUE(w->isEdit);
    EXPECT_TRUE(TemplateEditInProgress);
    EXPECT_EQ(w->m_TempID, 3);
    EXPECT_TRUE(w->frAddUpdateView()->isVisibleTo(w));

    w->ExecuteAction(action::INT_LIST, -1);
    w->ctlDMLOperation1_Click(action::INT_ADD);
    EXPECT_FALSE(w->chkUpdate()->isChecked());
    EXPECT_EQ(w->ScreenMode(), action::MODE_ADD);
    EXPECT_TRUE(w->frAddUpdateView()->isVisibleTo(w));
    EXPECT_EQ(dialogs->count(), 0) << joined().toStdString();
}

// The first close click gets no scripted answer, so the window must survive; processEvents lets
// any deferred deletion run before the check. After Yes, the QPointer must read null.
TEST_F(TemplateWindow, CloseQuestion)
{
    frmTemplate* w = open();
    QPointer<frmTemplate> alive(w);
    w->imgClose_Click(); // unscripted: No
    QApplication::processEvents();
    EXPECT_FALSE(alive.isNull());
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Are you sure you want to close the Template  form?"));
    // 36 differs from the delete question's 68, so the two questions use different box styles.
    EXPECT_EQ(dialogs->last().style, 36);
    dialogs->answer(6);
    w->imgClose_Click();
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull());
}
