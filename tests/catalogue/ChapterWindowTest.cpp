// The chapter window: number defaults and validation, the scrambled summary with its pictures, the
// rights of normal users, and the values an edit must keep.

#include "CatalogueTestSupport.h"
#include "SharedDatabaseFile.h"
#include "SignedInUser.h"

#include "catalogue/frmChapter.h"
#include "controls/ctrlNavigation.h"
#include "core/ChildForm.h"
#include "core/Scrambler.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "richcontent/ctrlEditor.h"
#include "richcontent/modHTML.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace modMainModule;

// Fixture for the chapter window. It seeds two boards, one class under each and three subjects:
// Maths and Art under class One, Music under class Two. Each test can then reach a subject through
// the board, class and subject combos. Its helpers open the window, insert chapters and find list
// rows by the chapter name in grid column 8.
class ChapterWindow : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // Seeds only the parents. Each test adds its own chapters, so its counts and proposed
        // numbers start from a known set.
        for (const char* sql : { "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North'), (2, 'South')",
                 "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One'), (2, 2, 'Two')",
                 "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Maths'), (2, 1, 'Art'),"
                 " (3, 2, 'Music')" })
            exec(QLatin1String(sql));
        ActiveFormTitle = QStringLiteral("Chapter");
    }

    void TearDown() override
    {
        // Unloads the chapter window and the subject and board windows a test may have opened or
        // registered, then restores the rights globals the rights tests change. No window or user
        // setting carries over into the next test.
        for (const char* name : { "frmChapter", "frmSubject", "frmBoard" })
            Forms::unload(QLatin1String(name));
        resetRights();
        CatalogueTest::TearDown();
    }

    // The window is never opened through the main window here, so Form_Activate is called by hand
    // to fill the combos and the list. ActivationListsByTheBoardOnly calls it a second time on
    // purpose.
    frmChapter* open()
    {
        auto* w = new frmChapter;
        w->Form_Activate();
        return w;
    }

    // Every inserted chapter gets description 'd', weightage 7, submitter -1 and a fixed submit
    // date. EditKeepsWeightageSubmitterAndDateAndExcludesTheRowShown checks that an update keeps
    // these stored values. The number is a QVariant so fractional numbers such as 2.5 can be
    // stored.
    void addChapter(qint64 id, qint64 subject, const QVariant& number, const QString& name)
    {
        exec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName, Description, "
                            "SubmitDate, Weightage, SubmitterID) VALUES (?, ?, ?, ?, 'd', '2024-03-05', 7, -1)"),
            { id, subject, number, name });
    }

    // Fails with the missing text when the combo has no such entry. ASSERT inside a void helper
    // returns only from the helper, so the calling test goes on with the combo unchanged.
    static void choose(TwoColumnCombo* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setListIndex(index);
    }

    // Chooses board, class and subject as the user does, top to bottom.
    static void chooseSubject(frmChapter* w, const char* board, const char* cls, const char* subject)
    {
        choose(w->cboBoard(), QLatin1String(board));
        choose(w->cboClass(), QLatin1String(cls));
        choose(w->cboSubject(), QLatin1String(subject));
    }

    QStringList listedNames(frmChapter* w)
    {
        QStringList names;
        // Row 0 is the header, so data rows start at 1. Rows with an empty name column are
        // skipped, so only filled rows are returned.
        for (int r = 1; r < w->grid()->Rows(); ++r)
            if (!w->grid()->TextMatrix(r, 8).isEmpty())
                names << w->grid()->TextMatrix(r, 8);
        return names;
    }

    int rowOf(frmChapter* w, const QString& name)
    {
        // Returns the first row with that chapter name, or -1 when it is not listed. openForEdit
        // turns -1 into a failed assertion.
        for (int r = 1; r < w->grid()->Rows(); ++r)
            if (w->grid()->TextMatrix(r, 8) == name)
                return r;
        return -1;
    }

    void openForEdit(frmChapter* w, const QString& name)
    {
        const int row = rowOf(w, name);
        ASSERT_GT(row, 0) << name.toStdString();
        w->grid()->setRow(row);
        // Edits the row set as Row just above. The edit test below shows the window follows Row,
        // not RowSel.
        w->ExecuteAction(action::INT_EDIT, -1);
        ASSERT_EQ(w->ScreenMode(), action::MODE_EDIT);
    }
};

TEST_F(ChapterWindow, NumberDefaultsToTheNextWholeNumberHalvesToEven)
{
    struct Case
    {
        const char* largest; // "" for a subject without chapters
        const char* next;
    };
    // The proposal is the largest number of the subject plus one, rounded half to even. 2.5+1 =
    // 3.5 gives 4, 3.5+1 = 4.5 also gives 4, 4.5+1 = 5.5 gives 6, and 7+1 gives 8. A subject
    // without chapters gets 1.
    const Case cases[] = { { "", "1" }, { "2.5", "4" }, { "3.5", "4" }, { "4.5", "6" }, { "7", "8" } };
    frmChapter* w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largest);
        // Each case starts from an empty chapter table. Art's chapter 40 is added in every case,
        // so the "1" of the empty case shows that other subjects' chapters are ignored.
        exec(QStringLiteral("DELETE FROM CC_Chapter"));
        if (*c.largest) {
            addChapter(1, 1, 1, QStringLiteral("First"));
            addChapter(2, 1, QString::fromLatin1(c.largest).toDouble(), QStringLiteral("Largest"));
        }
        addChapter(3, 2, 40, QStringLiteral("Other subject"));
        w->setIsDirty(false);
        w->ExecuteAction(action::INT_LIST, -1);
        chooseSubject(w, "North", "One", "Maths");
        // Filters the list to Maths first. The add that follows takes its subject from this
        // filter, as the message on the subject check says.
        w->imgGo_Click();
        w->ExecuteAction(action::INT_ADD, -1);
        ASSERT_EQ(w->ScreenMode(), action::MODE_ADD);
        EXPECT_EQ(w->cboSubject()->Text(), QStringLiteral("Maths")) << "the list's subject is preselected";
        EXPECT_EQ(w->txtChapterNumber()->text(), QLatin1String(c.next));
        EXPECT_FALSE(w->IsDirty());
    }
}

// The proposed number stands selected whenever the box takes the focus: by the window's own focus
// after save-and-continue, by a click, by Tab. What the user types replaces it ("4", not "34"); a
// number the user typed is edited as any text is.
TEST_F(ChapterWindow, ATypedNumberReplacesTheProposedOne)
{
    // Maths's only chapter is number 2, so the add proposes 3.
    addChapter(1, 1, 2, QStringLiteral("Sets"));
    frmChapter* w = open();
    w->show();
    w->activateWindow();
    // Focus and the key clicks below only reach the box while the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QLineEdit* box = w->txtChapterNumber();
    const auto typed = [&](const char* keys) {
        // Events are processed before typing, so the box's focus-in handling has run before the
        // keys arrive.
        QCoreApplication::processEvents();
        QTest::keyClicks(box, QLatin1String(keys));
        return box->text();
    };

    w->ExecuteAction(action::INT_ADD, -1);
    chooseSubject(w, "North", "One", "Maths");
    ASSERT_EQ(box->text(), QStringLiteral("3"));
    // A click in the box.
    w->txtChapter()->setFocus();
    // The click lands near the right edge, where an unselected text would take the cursor at its
    // end. Getting "5" rather than "35" shows the proposal was selected.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    EXPECT_EQ(typed("5"), QStringLiteral("5"));
    // Tab into the box.
    box->setText(QStringLiteral("3"));
    box->deselect();
    w->cboSubject()->setFocus();
    QTest::keyClick(w->cboSubject(), Qt::Key_Tab);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(typed("6"), QStringLiteral("6"));

    // Save and continue: the next number is proposed, the focus in the box, and typing replaces it.
    w->txtChapter()->setText(QStringLiteral("Sums"));
    // The typed 6 is saved as chapter 6 of Maths, so the next proposal is 6+1 = 7.
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE_CONTINUE, -1), 0);
    ASSERT_EQ(box->text(), QStringLiteral("7"));
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(typed("12"), QStringLiteral("12"));
    // Once typed, the number is the user's: the next focus leaves it to be edited.
    w->txtChapter()->setFocus();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    // "12" was typed by the user, so the click only places the cursor and "5" is appended, giving
    // "125".
    EXPECT_EQ(typed("5"), QStringLiteral("125"));
    // Another subject proposes its own number, selected again.
    chooseSubject(w, "North", "One", "Art");
    // Art has no chapters, so its proposal is 1, and it is selected again like any proposal.
    ASSERT_EQ(box->text(), QStringLiteral("1"));
    w->txtChapter()->setFocus();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    EXPECT_EQ(typed("9"), QStringLiteral("9"));
    w->setIsDirty(false);
}

TEST_F(ChapterWindow, ValidationOfNumberAndName)
{
    addChapter(1, 1, 3, QStringLiteral("Sets"));
    frmChapter* w = open();

    struct Case
    {
        const char* what;
        const char* subject; // "" = none chosen
        const char* number;
        const char* name;
        int result;
        QStringList messages; // section "frmChapter" unless it starts with "common:"
    };
    // Result 2 means the save was refused, 0 that it was saved. Only "a half" and the Art case add
    // rows.
    const Case cases[] = {
        { "no subject", "", "4", "Sums", 2, { QStringLiteral("blank_Subject") } },
        { "two points", "Maths", "2.5.1", "Sums", 2, { QStringLiteral("common:invalid_number") } },
        { "zero", "Maths", "0", "Sums", 2, { QStringLiteral("blank_chapternumber") } },
        { "a lone point", "Maths", ".", "Sums", 2, { QStringLiteral("blank_chapternumber") } },
        { "blank name", "Maths", "4", " ", 2, { QStringLiteral("blank_chapter") } },
        { "number used", "Maths", "3", "Sums", 2, { QStringLiteral("duplicate_chapterno") } },
        { "number and name used", "Maths", "3", "Sets", 2, { QStringLiteral("duplicate_chapterno") } },
        { "name used, other case", "Maths", "4", "SETS", 2, { QStringLiteral("duplicate_chapter") } },
        { "a half", "Maths", "2.5", "Halves", 0, { QStringLiteral("save") } },
        { "same name and number in another subject", "Art", "3", "Sets", 0, { QStringLiteral("save") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        w->ExecuteAction(action::INT_ADD, -1);
        if (*c.subject)
            chooseSubject(w, "North", "One", c.subject);
        else
            choose(w->cboBoard(), QStringLiteral("North")), choose(w->cboClass(), QStringLiteral("One"));
        w->txtChapterNumber()->setText(QLatin1String(c.number));
        w->txtChapter()->setText(QLatin1String(c.name));
        EXPECT_EQ(w->ExecuteAction(action::INT_SAVE, -1), c.result);
        for (const QString& m : c.messages) {
            // mid(7) drops the seven characters of "common:", and the rest is looked up in the
            // Common section.
            const QString text = m.startsWith(QLatin1String("common:"))
                ? GetMessageText(QStringLiteral("Common"), m.mid(7))
                : GetMessageText(QStringLiteral("frmChapter"), m);
            EXPECT_EQ(boxesWith(text), 1) << m.toStdString();
        }
        // A refused save leaves the window in add mode with the typed values. Marking it clean and
        // listing gives the next case a fresh add.
        if (c.result != 0) {
            EXPECT_EQ(dialogs->count(), c.messages.size()) << "only the messages of the fault";
            w->setIsDirty(false);
            w->ExecuteAction(action::INT_LIST, -1);
        }
    }
    // 3 rows: the seeded Sets, Halves in Maths, and Sets in Art.
    EXPECT_EQ(count(QStringLiteral("CC_Chapter")), 3);
    // A fractional number is stored as typed, not rounded.
    EXPECT_EQ(
        value(QStringLiteral("SELECT ChapterNumber FROM CC_Chapter WHERE ChapterName = 'Halves'")).toDouble(), 2.5);
    db::Recordset rs;
    rs.open(conn(),
        QStringLiteral("SELECT Weightage, SubmitterID, SubmitDate, RecordGUID, dataSyncState "
                       "FROM CC_Chapter WHERE ChapterID > 1"));
    // Every row added through the window (ID above 1) gets weightage 10, submitter -1, today's
    // date as submit date, a RecordGUID of 38 characters and sync state 1.
    for (; !rs.eof(); rs.moveNext()) {
        EXPECT_EQ(rs.field(0).toInt(), 10);
        EXPECT_EQ(rs.field(1).toInt(), -1);
        EXPECT_EQ(rs.text(2), QDate::currentDate().toString(Qt::ISODate));
        EXPECT_EQ(rs.text(3).size(), 38);
        EXPECT_EQ(rs.field(4).toInt(), 1);
    }
}

TEST_F(ChapterWindow, KeyFilters)
{
    frmChapter* w = open();
    struct Case
    {
        bool numberBox;
        char key;
        bool passes;
    };
    // The number box passes digits and the point only. The name box passes letters, ampersand,
    // both quotes and parentheses, and refuses # and %. A nonzero return means the key passes, and
    // each refused key shows exactly one message.
    const Case cases[] = { { true, '7', true }, { true, '.', true }, { true, 'a', false }, { true, '-', false },
        { false, 'a', true }, { false, '&', true }, { false, '\'', true }, { false, '"', true }, { false, '(', true },
        { false, '#', false }, { false, '%', false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.key));
        dialogs->clear();
        const int answer = c.numberBox ? w->txtChapterNumber_KeyPress(c.key) : w->txtChapter_KeyPress(c.key);
        EXPECT_EQ(answer != 0, c.passes);
        EXPECT_EQ(dialogs->count(), c.passes ? 0 : 1);
    }
}

TEST_F(ChapterWindow, SummaryIsStoredScrambledWithItsPicturesCopied)
{
    // The picture starts outside the images folder, so saving has to copy it in.
    QTemporaryDir outside;
    const QString picture = outside.filePath(QStringLiteral("cell.png"));
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    ASSERT_TRUE(image.save(picture));
    // Creates the images folder so the copy has somewhere to go.
    QDir().mkpath(QuestionImagePath);

    frmChapter* w = open();
    w->ExecuteAction(action::INT_ADD, -1);
    chooseSubject(w, "North", "One", "Maths");
    w->txtChapter()->setText(QStringLiteral("Cells"));
    w->ctrlSummary()->setText(QStringLiteral("<HTML><HEAD></HEAD><BODY><P>&nbsp;</P><P>Cells divide.</P>"
                                             "<P><IMG src=\"%1\" align=absMiddle></P></BODY></HTML>")
                                  .arg(picture));
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0);

    const QString stored
        = value(QStringLiteral("SELECT Summary FROM CC_Chapter WHERE ChapterName = 'Cells'")).toString();
    EXPECT_FALSE(stored.contains(QLatin1String("HTML"), Qt::CaseInsensitive)) << "never plain HTML";
    EXPECT_FALSE(stored.contains(QLatin1String("Cells divide")));
    // The stored summary is read back through DecryptText with the same argument the checks below
    // rely on.
    const QString saved = DecryptText(stored, 1);
    EXPECT_TRUE(saved.contains(QLatin1String("Cells divide.")));
    const QString copy = QuestionImagePath + QStringLiteral("/cell.png");
    ASSERT_TRUE(QFileInfo::exists(copy)) << "the picture is copied into the images folder";
    QFile a(picture), b(copy);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_FALSE(saved.contains(picture)) << "the stored text names the copy";
    EXPECT_TRUE(saved.contains(QLatin1String("db/images/cell.png")));

    // Read back: the same text and the picture from the images folder.
    w->ExecuteAction(action::INT_LIST, -1);
    openForEdit(w, QStringLiteral("Cells"));
    const QString shown = w->ctrlSummary()->Text();
    // Tags are stripped before comparing, because the editor may write the same text with other
    // markup.
    EXPECT_EQ(modHTML::StripHTMLTags(shown), modHTML::StripHTMLTags(saved));
    static const QRegularExpression src(QStringLiteral("src=\"([^\"]+)\""), QRegularExpression::CaseInsensitiveOption);
    const auto match = src.match(shown);
    ASSERT_TRUE(match.hasMatch());
    // Canonical paths are compared, since the shown src may spell the same file another way.
    EXPECT_EQ(QFileInfo(match.captured(1)).canonicalFilePath(), QFileInfo(copy).canonicalFilePath());
    EXPECT_FALSE(w->IsDirty());

    // Saved again unchanged: the same text and the same picture, not a second copy of it.
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0);
    const QString again = DecryptText(
        value(QStringLiteral("SELECT Summary FROM CC_Chapter WHERE ChapterName = 'Cells'")).toString(), 1);
    EXPECT_EQ(modHTML::StripHTMLTags(again), modHTML::StripHTMLTags(saved));
    EXPECT_EQ(src.match(again).captured(1), src.match(saved).captured(1));
    // The folder starts empty in this test, so one file means the second save reused the copy.
    EXPECT_EQ(QDir(QuestionImagePath).entryList(QDir::Files).size(), 1) << "no second copy of the picture";
}

// On the database file of another program folder, a picture from this program folder's own images
// folder is copied beside that file: the summary shows it here and in the program whose file it is.
TEST_F(ChapterWindow, OnASharedFileAPictureFromTheProgramsOwnImagesGoesBesideThatFile)
{
    // The shared file helper supplies a picture from this program's own images folder, and later
    // switches to the view of the program that owns the database file.
    SharedDatabaseFile shared;
    const QString picture = shared.ownPicture(QStringLiteral("cell.png"));

    frmChapter* w = open();
    w->ExecuteAction(action::INT_ADD, -1);
    chooseSubject(w, "North", "One", "Maths");
    w->txtChapter()->setText(QStringLiteral("Cells"));
    w->ctrlSummary()->setText(QStringLiteral("<HTML><HEAD></HEAD><BODY><P>Cells divide.</P>"
                                             "<P><IMG src=\"%1\" align=absMiddle></P></BODY></HTML>")
                                  .arg(picture));
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0);
    // The red fill of the saved picture identifies the copy placed beside the database file.
    EXPECT_EQ(shared.besideTheFile(QStringLiteral("cell.png")), QColor(Qt::red));

    // The same record is opened twice: first in the window that saved it, then in a fresh window
    // as the owner of the file.
    for (const bool owner : { false, true }) {
        SCOPED_TRACE(owner ? "in the program whose file it is" : "in this program");
        if (owner) {
            // Unloads the window before reopening, so the owner's view reads the record anew and
            // not from the earlier window.
            Forms::unload(QStringLiteral("frmChapter"));
            shared.asOwner();
            w = open();
        }
        w->ExecuteAction(action::INT_LIST, -1);
        openForEdit(w, QStringLiteral("Cells"));
        const QString shown = w->ctrlSummary()->Text();
        EXPECT_EQ(SharedDatabaseFile::shown(w->ctrlSummary()->designEditor(), shown), QList<QColor> { Qt::red })
            << shown.toStdString();
    }
}

TEST_F(ChapterWindow, EditKeepsWeightageSubmitterAndDateAndExcludesTheRowShown)
{
    exec(QStringLiteral("INSERT INTO CC_Submitter (SubmitterID, FirstName, LastName) VALUES (5, 'Ann', 'Lee')"));
    addChapter(1, 1, 1, QStringLiteral("Sets"));
    addChapter(2, 1, 2, QStringLiteral("Sums"));
    // Only Sums gets submitter 5, so the edit must show and keep a submitter other than the
    // default -1.
    exec(QStringLiteral("UPDATE CC_Chapter SET SubmitterID = 5 WHERE ChapterID = 2"));
    frmChapter* w = open();

    // An add in the same window first: its weightage must not leak into the edit.
    w->ExecuteAction(action::INT_ADD, -1);
    chooseSubject(w, "North", "One", "Maths");
    w->txtChapter()->setText(QStringLiteral("Shapes"));
    // Shapes is saved through the window and gets weightage 10. The last check shows that value
    // did not reach Sums.
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0);

    // The fields show row Row while RowSel is another row.
    const int sums = rowOf(w, QStringLiteral("Sums"));
    const int sets = rowOf(w, QStringLiteral("Sets"));
    ASSERT_GT(sums, 0);
    w->grid()->setRow(sums);
    // Row and RowSel point at different chapters. The checks that follow show the edit loads Row:
    // Sums, ID 2.
    w->grid()->setRowSel(sets);
    w->ExecuteAction(action::INT_EDIT, -1);
    ASSERT_EQ(w->txtChapter()->text(), QStringLiteral("Sums"));
    EXPECT_EQ(w->CurrentChapterId, 2);
    EXPECT_EQ(w->cboSubmitter()->Text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(w->dtpSubmitDate()->date(), QDate(2024, 3, 5));
    w->txtChapterDescription()->setPlainText(QStringLiteral("Adding up"));
    dialogs->clear();
    // On failure, the texts of all message boxes shown are printed to explain the refusal.
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmChapter"), QStringLiteral("Update"))), 1);

    db::Recordset rs;
    rs.open(conn(),
        QStringLiteral("SELECT Weightage, SubmitterID, SubmitDate, Description FROM CC_Chapter "
                       "WHERE ChapterID = 2"));
    // Weightage 7, submitter 5 and the submit date are the inserted values. Only the description
    // changed.
    EXPECT_EQ(rs.field(0).toInt(), 7) << "the stored weightage stays";
    EXPECT_EQ(rs.field(1).toInt(), 5);
    EXPECT_EQ(rs.text(2), QStringLiteral("2024-03-05"));
    EXPECT_EQ(rs.text(3), QStringLiteral("Adding up"));
    EXPECT_EQ(value(QStringLiteral("SELECT Weightage FROM CC_Chapter WHERE ChapterName = 'Shapes'")).toInt(), 10);
}

TEST_F(ChapterWindow, NormalUserSeesOnlyHisSubjects)
{
    addChapter(1, 1, 1, QStringLiteral("Sets"));
    addChapter(2, 2, 1, QStringLiteral("Colour"));
    addChapter(3, 2, 2, QStringLiteral("Light"));
    addChapter(4, 3, 1, QStringLiteral("Scales"));
    // A normal user limited to subject 2, which is Art under North and One.
    CurrentUserIsAdmin = 0;
    AllowedSubjectIds = QStringLiteral("2");
    frmChapter* w = open();
    // Only Art's chapters are listed. Sets (Maths) and Scales (Music) are left out.
    EXPECT_EQ(listedNames(w), (QStringList { QStringLiteral("Colour"), QStringLiteral("Light") }));
    choose(w->cboBoard(), QStringLiteral("North"));
    choose(w->cboClass(), QStringLiteral("One"));
    ASSERT_EQ(w->cboSubject()->ListCount(), 1);
    EXPECT_EQ(w->cboSubject()->List(0, 0), QStringLiteral("Art"));
    w->cboBoard()->setListIndex(0); // ALL
    // "l" also matches Scales, which belongs to a subject the user may not see and must stay out
    // of the result.
    w->txtSearch()->setText(QStringLiteral("l"));
    w->imgGo_Click();
    EXPECT_EQ(listedNames(w), (QStringList { QStringLiteral("Colour"), QStringLiteral("Light") }))
        << "a search keeps to his subjects";
}

struct RefusalCase
{
    const char* what;
    int action;
    const char* text;
    // Whether the refusal is expected as a box of the Plain kind. Edit expects it, delete does
    // not.
    bool plainBox;
};

class ChapterRights : public ChapterWindow, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(ChapterRights, NormalUserWithoutTheRightIsRefused)
{
    const RefusalCase c = GetParam();
    addChapter(1, 2, 1, QStringLiteral("Colour"));
    CurrentUserIsAdmin = 0;
    UserCanEdit = 0;
    UserCanDelete = 0;
    AllowedSubjectIds = QStringLiteral("2");
    auto* board = new QWidget;
    board->setObjectName(QStringLiteral("frmBoard"));
    Forms::add(board);
    QPointer<QWidget> watch(board);

    frmChapter* w = open();
    w->grid()->setRow(1);
    dialogs->clear();
    // A prepared answer, so a question after the refusal would be answered and counted instead of
    // blocking.
    dialogs->answer(6);
    EXPECT_EQ(w->ExecuteAction(c.action, -1), 0);
    ASSERT_GE(dialogs->count(), 1);
    EXPECT_EQ(dialogs->asked().first().text, QLatin1String(c.text));
    EXPECT_EQ(dialogs->asked().first().kind == dialogs::Kind::Plain, c.plainBox);
    EXPECT_EQ(dialogs->count(), 1) << "no question follows the refusal";
    EXPECT_EQ(w->ScreenMode(), action::MODE_LIST);
    EXPECT_TRUE(w->frListView()->isVisibleTo(w)) << "the window stays on its list";
    EXPECT_EQ(count(QStringLiteral("CC_Chapter")), 1);
    if (c.action == action::INT_DELETE) {
        EXPECT_TRUE(watch.isNull()) << "the other data windows are still unloaded";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ChapterRights,
    ::testing::Values(RefusalCase { "edit", action::INT_EDIT,
                          "Quizloom will not allow to edit chapter.Please contact to administrator.", true },
        RefusalCase { "delete", action::INT_DELETE,
            "Quizloom will not allow to delete chapter.Please contact to administrator.", false }),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ChapterWindow, NormalUserWithTheRightsEditsAndDeletes)
{
    addChapter(1, 2, 1, QStringLiteral("Colour"));
    CurrentUserIsAdmin = 0;
    UserCanEdit = 1;
    UserCanDelete = 1;
    AllowedSubjectIds = QStringLiteral("2");
    frmChapter* w = open();
    openForEdit(w, QStringLiteral("Colour"));
    w->txtChapter()->setText(QStringLiteral("Colours"));
    ASSERT_EQ(w->ExecuteAction(action::INT_SAVE, -1), 0);
    w->grid()->setRow(1);
    // Answers the delete question in advance so the delete goes through.
    dialogs->answer(6);
    w->ExecuteAction(action::INT_DELETE, -1);
    EXPECT_EQ(count(QStringLiteral("CC_Chapter")), 0);
}

TEST_F(ChapterWindow, ActivationListsByTheBoardOnly)
{
    addChapter(1, 1, 1, QStringLiteral("Sets"));
    addChapter(2, 2, 1, QStringLiteral("Colour"));
    addChapter(3, 3, 1, QStringLiteral("Scales"));
    frmChapter* w = open();
    chooseSubject(w, "North", "One", "Maths");
    w->imgGo_Click();
    ASSERT_EQ(listedNames(w), QStringList { QStringLiteral("Sets") });
    // Activating again keeps the board but clears the subject. The list then holds every North
    // chapter: Colour from Art and Sets from Maths, but not Scales from Music under South.
    w->Form_Activate();
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("North"));
    EXPECT_EQ(w->cboSubject()->ListIndex(), -1);
    EXPECT_EQ(listedNames(w), (QStringList { QStringLiteral("Colour"), QStringLiteral("Sets") }));
}

TEST_F(ChapterWindow, Pictures)
{
    addChapter(1, 1, 1, QStringLiteral("Sets"));
    addChapter(2, 1, 2.5, QStringLiteral("Relations"));
    addChapter(3, 2, 1, QStringLiteral("Colour"));
    frmChapter* w = open();
    w->show();
    // Checks the list against a reference picture, with the three chapter names in the grid.
    expectPicture(w, QStringLiteral("quizloom-chapter-list.png"), { w->grid() }, w->grid(),
        { QStringLiteral("Sets"), QStringLiteral("Relations"), QStringLiteral("Colour") });
    openForEdit(w, QStringLiteral("Relations"));
    w->ctrlSummary()->setText(
        QStringLiteral("<HTML><HEAD></HEAD><BODY><P>A <B>relation</B> pairs things.</P></BODY></HTML>"));
    EXPECT_EQ(w->txtChapter()->text(), QStringLiteral("Relations"));
    // The entry face of Relations, with its summary set just before, is checked against its own
    // reference picture.
    expectPicture(w, QStringLiteral("quizloom-chapter-entry.png"),
        { w->txtChapter(), w->txtChapterNumber(), w->ctrlSummary() });
}
