// The subject window: its board and class combos as the record's class and the list's filter, its
// validation and hidden fields, and its deletes with the users' rights to the subject.

#include "CatalogueTestSupport.h"

#include "catalogue/RegisterCatalogueForms.h"
#include "catalogue/frmSubject.h"
#include "controls/ctrlNavigation.h"
#include "controls/ctrlPageControl.h"
#include "core/ChildForm.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>

using namespace modMainModule;

// Opens frmSubject over a database seeded with boards North (1) and South (2) and classes One and
// Two under North and Three under South. Each test drives it through ExecuteAction, its Go image
// and its bars. The helpers add subject rows with default texts, choose combo entries by text,
// read names from grid column 5 and open a named row on the entry face. TearDown unloads
// frmSubject and frmChapter through Forms. Parameterised suites repeat a delete from both faces
// and open each catalogue window by its registered name.
class SubjectWindow : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North'), (2, 'South')"));
        exec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One'), (2, 1, 'Two'), "
                            "(3, 2, 'Three')"));
    }

    void TearDown() override
    {
        for (const char* name : { "frmSubject", "frmChapter" })
            Forms::unload(QLatin1String(name));
        CatalogueTest::TearDown();
    }

    frmSubject* open()
    {
        // The window is created with new and not deleted here; TearDown's Forms::unload releases
        // it. Form_Activate fills the combos and the list as an activation would.
        auto* w = new frmSubject;
        w->Form_Activate();
        return w;
    }

    void addSubject(qint64 id, qint64 classId, const QString& name, const QVariant& description = QStringLiteral("d"),
        const QVariant& tips = QStringLiteral("t"), const QVariant& negative = 0)
    {
        // PassingScore is always 0 here and NegativePercent defaults to 0. An empty QVariant
        // passed for description or tips writes NULL.
        exec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName, Description, TipsTricks, "
                            "NegativePercent, PassingScore) VALUES (?, ?, ?, ?, ?, ?, 0)"),
            { id, classId, name, description, tips, negative });
    }

    static void choose(TwoColumnCombo* combo, const QString& text)
    {
        const int index = combo->findText(text);
        // The ASSERT returns only from this helper, leaving the combo as it was.
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setListIndex(index);
    }

    QStringList listedNames(frmSubject* w)
    {
        QStringList names;
        // Rows whose name cell is blank are skipped, so an empty list compares equal to an empty
        // QStringList.
        for (int r = 1; r < w->grid()->Rows(); ++r)
            if (!w->grid()->TextMatrix(r, 5).isEmpty())
                names << w->grid()->TextMatrix(r, 5);
        return names;
    }

    int rowOf(frmSubject* w, const QString& name)
    {
        for (int r = 1; r < w->grid()->Rows(); ++r)
            if (w->grid()->TextMatrix(r, 5) == name)
                return r;
        return -1;
    }

    void openForEdit(frmSubject* w, const QString& name)
    {
        const int row = rowOf(w, name);
        ASSERT_GT(row, 0) << name.toStdString();
        w->grid()->setRow(row);
        // Edit acts on the grid's current row, so the row is set first; the ASSERT catches a row
        // that did not open.
        w->ExecuteAction(action::INT_EDIT, -1);
        ASSERT_EQ(w->ScreenMode(), action::MODE_EDIT);
    }
};

TEST_F(SubjectWindow, ListsEverySubjectAndFiltersByBoardAndClass)
{
    addSubject(1, 3, QStringLiteral("Music"));
    addSubject(2, 2, QStringLiteral("Art"));
    addSubject(3, 1, QStringLiteral("Maths"));
    addSubject(4, 1, QStringLiteral("Biology"));
    frmSubject* w = open();
    EXPECT_EQ(w->cboBoardName()->Text(), QStringLiteral("ALL"));
    // With board ALL, the four rows sort as Biology, Maths (North/One), Art (North/Two), Music
    // (South/Three).
    EXPECT_EQ(listedNames(w),
        (QStringList {
            QStringLiteral("Biology"), QStringLiteral("Maths"), QStringLiteral("Art"), QStringLiteral("Music") }))
        << "sorted by board, class and subject name";

    struct Case
    {
        const char* board;
        const char* cls; // "" for none
        QStringList listed;
    };
    // The cases run in order on one window, so the combo choices carry over from one case to the
    // next. In the last case, a class chosen while the board is ALL does not narrow the list.
    const Case cases[] = {
        { "North", "", { QStringLiteral("Biology"), QStringLiteral("Maths"), QStringLiteral("Art") } },
        { "North", "One", { QStringLiteral("Biology"), QStringLiteral("Maths") } },
        { "ALL", "Two",
            { QStringLiteral("Biology"), QStringLiteral("Maths"), QStringLiteral("Art"), QStringLiteral("Music") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board + std::string(" / ") + c.cls);
        choose(w->cboBoardName(), QLatin1String(c.board));
        if (*c.cls)
            choose(w->cboClass(), QLatin1String(c.cls));
        w->imgGo_Click();
        EXPECT_EQ(listedNames(w), c.listed);
    }
}

TEST_F(SubjectWindow, ActivationListsWhatTheFilterShows)
{
    addSubject(1, 1, QStringLiteral("Maths"));
    addSubject(2, 2, QStringLiteral("Art"));
    addSubject(3, 3, QStringLiteral("Music"));
    frmSubject* w = open();
    choose(w->cboBoardName(), QStringLiteral("North"));
    choose(w->cboClass(), QStringLiteral("One"));
    w->imgGo_Click();
    ASSERT_EQ(listedNames(w), QStringList { QStringLiteral("Maths") });

    // Coming back from another window: the class choice is cleared and the list follows the board alone.
    w->Form_Activate();
    // Form_Activate keeps the board but clears the class, so the list shows North's two subjects
    // and the navigation label counts those two rows.
    EXPECT_EQ(w->cboBoardName()->Text(), QStringLiteral("North"));
    EXPECT_EQ(w->cboClass()->ListIndex(), -1);
    EXPECT_EQ(listedNames(w), (QStringList { QStringLiteral("Maths"), QStringLiteral("Art") }));
    EXPECT_EQ(w->navigationBar()->recordsLabel(), QStringLiteral("1 to 2 of 2"));
}

TEST_F(SubjectWindow, ValidationAndSave)
{
    addSubject(1, 1, QStringLiteral("Maths"));
    frmSubject* w = open();

    struct Case
    {
        const char* what;
        const char* board; // "" = nothing chosen
        const char* cls;
        const char* name;
        int result;
        const char* messageKey;
    };
    // Result 2 is a refused save and 0 a stored one. ALL counts as no board. Names are compared
    // case-insensitively within a class only, so Maths may be added again under Two, and an
    // apostrophe is stored intact.
    const Case cases[] = {
        { "ALL is no board", "ALL", "", "Physics", 2, "blank_board" },
        { "no board", "", "", "Physics", 2, "blank_board" },
        { "no class", "North", "", "Physics", 2, "blank_class" },
        { "blank name", "North", "One", "  ", 2, "blank_subject" },
        { "same name, same class, other case", "North", "One", "mATHS", 2, "duplicateSubject" },
        { "same name in another class", "North", "Two", "Maths", 0, "save" },
        { "an apostrophe", "South", "Three", "Children's Maths", 0, "save" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        w->ExecuteAction(action::INT_ADD, -1);
        ASSERT_EQ(w->ScreenMode(), action::MODE_ADD);
        if (*c.board)
            choose(w->cboBoardName(), QLatin1String(c.board));
        else
            w->cboBoardName()->setListIndex(-1);
        if (*c.cls)
            choose(w->cboClass(), QLatin1String(c.cls));
        else
            w->cboClass()->setListIndex(-1);
        w->txtSubjectName()->setText(QString::fromUtf8(c.name));
        EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), c.result);
        // Each case shows exactly one box whose text is the frmSubject message under that key.
        EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmSubject"), QLatin1String(c.messageKey))), 1);
        if (c.result != 0) {
            EXPECT_EQ(w->ScreenMode(), action::MODE_ADD) << "a refused save stays on the entry face";
            // The refused entry is marked clean and the list face reopened, so the next case
            // starts Add from the list as the first did.
            w->setIsDirty(false);
            w->ExecuteAction(action::INT_LIST, -1);
        }
    }
    // Three rows remain: Maths plus the two accepted cases.
    EXPECT_EQ(count(QStringLiteral("CC_Subject")), 3);
    db::Recordset rs;
    rs.open(conn(),
        QStringLiteral("SELECT ClassID, NegativePercent, PassingScore, RecordGUID, dataSyncState FROM CC_Subject "
                       "WHERE SubjectID > 1 ORDER BY SubjectID"));
    const qint64 classes[] = { 2, 3 };
    // Ordered by SubjectID, the accepted rows belong to classes 2 and 3, in the order the cases
    // saved them.
    for (int i = 0; !rs.eof(); rs.moveNext(), ++i) {
        EXPECT_EQ(rs.field(0).toLongLong(), classes[i]);
        EXPECT_EQ(rs.field(1).toInt(), 0) << "a new subject has no negative marking";
        EXPECT_EQ(rs.field(2).toDouble(), 0.0);
        EXPECT_EQ(rs.text(3).size(), 38);
        EXPECT_EQ(rs.field(4).toInt(), 1);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT SubjectName FROM CC_Subject WHERE ClassID = 3")).toString(),
        QStringLiteral("Children's Maths"));
}

TEST_F(SubjectWindow, NullTextsOfARowAreEmptyAndEditKeepsTheHiddenValues)
{
    // Listed first, with texts; listed second, without.
    addSubject(1, 1, QStringLiteral("Art"), QStringLiteral("Painting and drawing"), QStringLiteral("Use colour"), 25);
    // Biology is listed after Art, with NULL texts, NegativePercent 10 and PassingScore 40.
    // Opening it must show empty boxes rather than Art's texts, and saving must write 10 and 40
    // back.
    addSubject(2, 1, QStringLiteral("Biology"), QVariant(), QVariant(), 10);
    exec(QStringLiteral("UPDATE CC_Subject SET PassingScore = 40 WHERE SubjectID = 2"));
    frmSubject* w = open();
    ASSERT_EQ(listedNames(w), (QStringList { QStringLiteral("Art"), QStringLiteral("Biology") }));

    openForEdit(w, QStringLiteral("Biology"));
    EXPECT_TRUE(w->txtSubjectDescription()->toPlainText().isEmpty());
    EXPECT_TRUE(w->txtTipsTricks()->toPlainText().isEmpty());
    EXPECT_EQ(w->cboClass()->Text(), QStringLiteral("One"));
    w->txtSubjectName()->setText(QStringLiteral("Biology II"));
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0);
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmSubject"), QStringLiteral("Update"))), 1);

    db::Recordset rs;
    rs.open(conn(),
        QStringLiteral("SELECT SubjectName, Description, TipsTricks, NegativePercent, PassingScore FROM CC_Subject "
                       "WHERE SubjectID = 2"));
    EXPECT_EQ(rs.text(0), QStringLiteral("Biology II"));
    EXPECT_EQ(rs.text(1).trimmed(), QString()) << "not the texts of the row listed before";
    EXPECT_EQ(rs.text(2).trimmed(), QString());
    EXPECT_EQ(rs.field(3).toInt(), 10) << "the hidden values are written back unchanged";
    EXPECT_EQ(rs.field(4).toDouble(), 40.0);

    // A description longer than 50 characters shows cut in the grid and whole on the entry face.
    const QString longText = QString(60, QLatin1Char('x'));
    // The grid's description column 6 shows 50 of the 60 characters, while the entry face reads
    // the whole text from the row.
    exec(QStringLiteral("UPDATE CC_Subject SET Description = ? WHERE SubjectID = 1"), { longText });
    w->ExecuteAction(action::INT_LIST, -1);
    EXPECT_EQ(w->grid()->TextMatrix(rowOf(w, QStringLiteral("Art")), 6).size(), 50);
    openForEdit(w, QStringLiteral("Art"));
    EXPECT_EQ(w->txtSubjectDescription()->toPlainText(), longText);

    // A stored negative marking that is empty refuses the save.
    w->ExecuteAction(action::INT_LIST, -1);
    // The list face is left first, then the stored value is set to NULL. The list is then reloaded
    // so the next edit reads the null, and the save is refused with kSaveRefused and the
    // invalid_NegativeMarking box.
    exec(QStringLiteral("UPDATE CC_Subject SET NegativePercent = NULL WHERE SubjectID = 1"));
    w->ExecuteAction(action::INT_LIST, -1);
    openForEdit(w, QStringLiteral("Art"));
    dialogs->clear();
    EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), CatalogueForm::kSaveRefused);
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmSubject"), QStringLiteral("invalid_NegativeMarking"))), 1);
}

TEST_F(SubjectWindow, AddAndSaveAndContinueKeepTheBoardAndClass)
{
    frmSubject* w = open();
    // The filter is North/Two, and Add copies it onto the entry face. Save-and-continue returns 0,
    // stays in ADD with the class kept and the name cleared. The final Save returns to the list
    // with two subjects in class 2.
    choose(w->cboBoardName(), QStringLiteral("North"));
    choose(w->cboClass(), QStringLiteral("Two"));
    w->imgGo_Click();
    w->ExecuteAction(action::INT_ADD, -1);
    EXPECT_EQ(w->cboBoardName()->Text(), QStringLiteral("North"));
    EXPECT_EQ(w->cboClass()->Text(), QStringLiteral("Two"));
    w->txtSubjectName()->setText(QStringLiteral("Chemistry"));
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE_CONTINUE, -1), 0);
    EXPECT_EQ(w->ScreenMode(), action::MODE_ADD);
    EXPECT_EQ(w->cboClass()->Text(), QStringLiteral("Two"));
    EXPECT_TRUE(w->txtSubjectName()->text().isEmpty());
    w->txtSubjectName()->setText(QStringLiteral("Physics"));
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0);
    EXPECT_EQ(count(QStringLiteral("CC_Subject"), QStringLiteral("ClassID = 2")), 2);
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);
}

// entryFace chooses whether Delete is issued from the list face or after the row is opened with
// INT_EDIT.
struct RightsCase
{
    const char* what;
    bool entryFace;
};

class SubjectDeleteRights : public SubjectWindow, public ::testing::WithParamInterface<RightsCase>
{
};

TEST_P(SubjectDeleteRights, DeleteRemovesTheUsersRightsAndAReusedIdGrantsNothing)
{
    addSubject(1, 1, QStringLiteral("Art"));
    addSubject(2, 1, QStringLiteral("Maths"));
    // ann holds rights to subjects 1 and 2 and bob to 2. Deleting Maths (2) must leave only ann's
    // right to 1.
    exec(QStringLiteral("INSERT INTO CC_UserSubject (UserID, SubjectID) VALUES ('ann', 1), ('ann', 2), ('bob', 2)"));
    // A plain widget is registered as frmChapter; the QPointer becomes null once it is destroyed,
    // which shows the delete unloaded it.
    auto* chapterWindow = new QWidget;
    chapterWindow->setObjectName(QStringLiteral("frmChapter"));
    Forms::add(chapterWindow);
    QPointer<QWidget> watch(chapterWindow);

    frmSubject* w = open();
    const int row = rowOf(w, QStringLiteral("Maths"));
    ASSERT_GT(row, 0);
    w->grid()->setRow(row);
    if (GetParam().entryFace)
        w->ExecuteAction(action::INT_EDIT, -1);
    // The reply is queued before Delete so that the delete's box is answered without a user.
    dialogs->answer(6);
    w->ExecuteAction(action::INT_DELETE, -1);

    EXPECT_EQ(count(QStringLiteral("CC_Subject")), 1);
    EXPECT_EQ(count(QStringLiteral("CC_UserSubject")), 1);
    EXPECT_EQ(count(QStringLiteral("CC_UserSubject"), QStringLiteral("SubjectID = 2")), 0);
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmSubject"), QStringLiteral("delete"))), 1);
    EXPECT_TRUE(watch.isNull()) << "the other data windows are unloaded";
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);
    EXPECT_EQ(listedNames(w), QStringList { QStringLiteral("Art") });

    // The next subject gets id 2 again and no user holds a right to it.
    w->ExecuteAction(action::INT_ADD, -1);
    choose(w->cboBoardName(), QStringLiteral("North"));
    choose(w->cboClass(), QStringLiteral("One"));
    w->txtSubjectName()->setText(QStringLiteral("Geography"));
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0);
    // After the delete the highest id is 1, so Geography gets 2 again. No CC_UserSubject row
    // refers to it, because the delete removed the old rights to 2.
    EXPECT_EQ(value(QStringLiteral("SELECT SubjectID FROM CC_Subject WHERE SubjectName = 'Geography'")).toInt(), 2);
    EXPECT_EQ(count(QStringLiteral("CC_UserSubject"), QStringLiteral("SubjectID = 2")), 0);
}

// The generator names the instances ListFace and EntryFace for gtest.
INSTANTIATE_TEST_SUITE_P(Faces, SubjectDeleteRights,
    ::testing::Values(RightsCase { "list face", false }, RightsCase { "entry face", true }),
    [](const auto& info) { return info.param.entryFace ? std::string("EntryFace") : std::string("ListFace"); });

TEST_F(SubjectWindow, TheBusyWindowOfADeleteIsNoNewVisit)
{
    addSubject(1, 1, QStringLiteral("Art"));
    addSubject(2, 1, QStringLiteral("Maths"));
    addSubject(3, 2, QStringLiteral("Music"));
    // The window is put in a shown QMdiArea on fakeMain so that subwindow activation really
    // happens. processEvents lets that first activation run before the test goes on.
    auto* area = new QMdiArea(fakeMain.get());
    area->resize(800, 620);
    fakeMain->resize(800, 620);
    fakeMain->show();
    auto* w = new frmSubject;
    QMdiSubWindow* sub = area->addSubWindow(w, Qt::SubWindow | Qt::FramelessWindowHint);
    sub->show();
    area->setActiveSubWindow(sub);
    QApplication::processEvents();
    choose(w->cboBoardName(), QStringLiteral("North"));
    choose(w->cboClass(), QStringLiteral("One"));
    w->imgGo_Click();
    ASSERT_EQ(listedNames(w), (QStringList { QStringLiteral("Art"), QStringLiteral("Maths") }));

    // The busy window is a child of the same area; when it closes this window is active again.
    w->grid()->setRow(rowOf(w, QStringLiteral("Art")));
    dialogs->answer(6);
    // Index 2 of the list bar deletes here; the count drops from 3 to 2. Reactivation after the
    // busy window closes must not clear the class as Form_Activate did in
    // ActivationListsWhatTheFilterShows.
    w->dmlBar()->imgDmlAction_over_Click(2);
    QApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("CC_Subject")), 2);
    EXPECT_EQ(area->activeSubWindow(), sub);
    EXPECT_EQ(w->cboClass()->Text(), QStringLiteral("One")) << "the class choice stays";
    EXPECT_EQ(listedNames(w), QStringList { QStringLiteral("Maths") });
    // The form is unloaded through Forms before the area holding it is deleted.
    Forms::unload(QStringLiteral("frmSubject"));
    delete area;
}

TEST_F(SubjectWindow, SearchFindsNamesAsTyped)
{
    addSubject(1, 1, QStringLiteral("Children's Maths"));
    addSubject(2, 1, QStringLiteral("[Lab] Physics"));
    addSubject(3, 1, QStringLiteral("History"), QStringLiteral("zz notes"));
    frmSubject* w = open();
    // The search text is matched literally and case-insensitively: the apostrophe and the bracket
    // need no escaping. It searches names only, so "zz", found only in History's description,
    // lists nothing.
    const QPair<const char*, QStringList> cases[] = {
        { "'", { QStringLiteral("Children's Maths") } }, { "[lab", { QStringLiteral("[Lab] Physics") } },
        { "HISTORY", { QStringLiteral("History") } }, { "zz", {} }, // only in a description
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        w->txtSearch()->setText(QLatin1String(c.first));
        w->imgGo_Click();
        EXPECT_EQ(listedNames(w), c.second);
    }
}

TEST_F(SubjectWindow, Pictures)
{
    addSubject(1, 1, QStringLiteral("Maths"), QStringLiteral("Numbers, shapes and the rules between them"));
    addSubject(2, 2, QStringLiteral("Art"));
    frmSubject* w = open();
    w->show();
    // Both pictures come from the same two rows: first the list, then Maths opened for edit.
    expectPicture(w, QStringLiteral("quizloom-subject-list.png"), { w->grid() }, w->grid(),
        { QStringLiteral("Maths"), QStringLiteral("Art") });
    openForEdit(w, QStringLiteral("Maths"));
    EXPECT_EQ(w->txtSubjectName()->text(), QStringLiteral("Maths"));
    expectPicture(w, QStringLiteral("quizloom-subject-entry.png"), { w->txtSubjectName(), w->txtSubjectDescription() });
}

// name is the registered form name; menuName and itemName are the values expected from MenuName()
// and MenuItemName().
struct ByNameCase
{
    const char* name;
    const char* menuName;
    const char* itemName;
};

class CatalogueWindowsByName : public CatalogueTest, public ::testing::WithParamInterface<ByNameCase>
{
protected:
    void TearDown() override
    {
        Forms::unload(QLatin1String(GetParam().name));
        CatalogueTest::TearDown();
    }
};

TEST_P(CatalogueWindowsByName, OpenedByNameInsideTheMainWindow)
{
    const ByNameCase c = GetParam();
    // One row per level lets each of the three windows list exactly one record, "1 to 1 of 1".
    for (const char* sql : { "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North')",
             "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One')",
             "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Maths')",
             "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (1, 1, 1, 'Sets')",
             "INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (1, 1, 1, 'Union')" })
        exec(QLatin1String(sql));
    RegisterCatalogueForms();
    auto* area = new QMdiArea(fakeMain.get());
    area->resize(800, 620);
    fakeMain->resize(800, 620);
    fakeMain->show();
    // Another title is set first, so the check after activation proves that activation wrote the
    // item name.
    ActiveFormTitle = QStringLiteral("Something else");

    QWidget* w = Forms::create(QLatin1String(c.name));
    ASSERT_NE(w, nullptr);
    auto* form = dynamic_cast<CatalogueForm*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->objectName(), QLatin1String(c.name));
    EXPECT_EQ(form->MenuName(), QLatin1String(c.menuName));
    EXPECT_EQ(form->MenuItemName(), QLatin1String(c.itemName));
    QPointer<QMdiSubWindow> sub = area->addSubWindow(w, Qt::SubWindow | Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    area->setActiveSubWindow(sub);
    QApplication::processEvents();
    EXPECT_EQ(ActiveFormTitle, QLatin1String(c.itemName)) << "activation sets the title";
    EXPECT_EQ(form->navigationBar()->recordsLabel(), QStringLiteral("1 to 1 of 1"));

    // The list goes to a workbook.
    ExportWorkbookFolder = folder->file(QStringLiteral("exports"));
    // The export writes either one file in the exports folder or one QS*.txt in the program
    // folder, never both. The folder setting is cleared afterwards for later tests.
    EXPECT_EQ(form->ExecuteAction(action::INT_EXPORT, -1), 0);
    const QStringList written = QDir(ExportWorkbookFolder).entryList(QDir::Files);
    const QStringList fallback = QDir(folder->path()).entryList({ QStringLiteral("QS*.txt") }, QDir::Files);
    EXPECT_EQ(written.size() + fallback.size(), 1);
    ExportWorkbookFolder.clear();

    // Add from the list bar, then Close from the record bar.
    QPointer<QWidget> alive(w);
    // Index 0 of the list bar adds and index 6 of the page bar closes. After two event rounds the
    // window is gone, and the deferred deletes are flushed before the Forms registry is checked.
    form->dmlBar()->imgDmlAction_over_Click(0);
    QApplication::processEvents();
    EXPECT_EQ(form->ScreenMode(), action::MODE_ADD);
    form->pageBar()->imgAction_Over_Click(6);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Forms::isLoaded(QLatin1String(c.name)));
    delete area;
}

TEST_P(CatalogueWindowsByName, ClosedByItsOwnActionItIsDeletedOnlyAfterTheActionReturned)
{
    const ByNameCase c = GetParam();
    RegisterCatalogueForms();
    QWidget* w = Forms::create(QLatin1String(c.name));
    ASSERT_NE(w, nullptr);
    auto* form = dynamic_cast<CatalogueForm*>(w);
    ASSERT_NE(form, nullptr);
    form->Form_Activate();
    ASSERT_EQ(form->ExecuteAction(action::INT_ADD, -1), 0);

    // The destroyed signal records whether deletion happened during ExecuteAction. A close must
    // hide and unload the window but leave its deletion to the event loop, so the window still
    // exists while its own action returns.
    bool acting = false;
    bool deletedWhileActing = false;
    QPointer<QWidget> alive(w);
    QObject::connect(w, &QObject::destroyed, [&] { deletedWhileActing = acting; });
    acting = true;
    EXPECT_EQ(form->ExecuteAction(action::INT_CLOSE, -1), 0);
    acting = false;
    EXPECT_FALSE(deletedWhileActing) << "deleted under the window's own action";
    EXPECT_FALSE(Forms::isLoaded(QLatin1String(c.name))) << "unloaded once the action has returned";
    ASSERT_FALSE(alive.isNull());
    EXPECT_FALSE(w->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "deleted from the event loop";
}

// Three windows are covered: Subject and Chapter under Courses, and Topic under Sub Topics. Each
// instance is named after its form.
INSTANTIATE_TEST_SUITE_P(Table, CatalogueWindowsByName,
    ::testing::Values(ByNameCase { "frmSubject", "Courses", "Subject" },
        ByNameCase { "frmChapter", "Courses", "Chapter" }, ByNameCase { "frmTopic", "Sub Topics", "Topic" }),
    [](const auto& info) { return std::string(info.param.name); });
