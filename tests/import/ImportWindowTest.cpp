// The Word import window as a user meets it: its course lists, the type list and its tick box,
// the file dialog and the close question.

#include "ImportTestSupport.h"

#include "import/frmImportExcel.h"
#include "platform/ProgramFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using namespace modMainModule;

TEST_F(ImportTest, WindowOpensOnAllBoardsWithNothingBelow)
{
    frmImportWord* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Import data"));
    EXPECT_EQ(w->lblFormCaption()->text(), QStringLiteral("Import Word Data"));
    EXPECT_EQ(w->MenuName(), QStringLiteral("Import From"));
    EXPECT_EQ(w->MenuItemName(), QStringLiteral("Ms Word"));
    EXPECT_FALSE(w->IsDirty());
    EXPECT_TRUE(ChildFormOpen);
    EXPECT_EQ(w->cboBoard()->Text(), QStringLiteral("ALL"));
    EXPECT_EQ(w->cboBoard()->ListIndex(), 0);
    EXPECT_EQ(w->cboClass()->ListCount(), 0);
    EXPECT_EQ(w->cboSubject()->ListCount(), 0);
    EXPECT_TRUE(w->chkinlineimages()->isChecked());
    EXPECT_FALSE(w->IsQtypeforallcheck()->isChecked());
    EXPECT_FALSE(w->txtWordFile()->isEnabled());
    // Below the Import button only the notes show before a run.
    EXPECT_TRUE(w->Label9()->isHidden());
    EXPECT_TRUE(w->lblStatusofClipboard()->isHidden());
    EXPECT_TRUE(w->ProgressBar1()->parentWidget()->isHidden());
}

// Each choice fills the list below it; another board empties everything under it, a topic choice too.
TEST_F(ImportTest, ABoardChoiceFillsClassesAndEmptiesTheListsBelow)
{
    frmImportWord* w = open();
    choose(w->cboBoard(), QStringLiteral("CBSE"));
    ASSERT_EQ(w->cboClass()->ListCount(), 1);
    EXPECT_EQ(w->cboSubject()->ListCount(), 0);
    choose(w->cboClass(), QStringLiteral("Class X"));
    EXPECT_EQ(w->cboSubject()->ListCount(), 2);
    choose(w->cboSubject(), QStringLiteral("Physics"));
    EXPECT_EQ(LastSelectedSubjectID, 1);
    ASSERT_EQ(w->lstChapters()->ListCount(), 3);
    EXPECT_EQ(w->lstChapters()->List(0, 0), QStringLiteral("1) Chapter 1"));
    EXPECT_EQ(w->lstChapters()->ItemData(0), 1);
    EXPECT_EQ(w->lstTopics()->ListCount(), 0);

    // One chapter and one topic at a time.
    w->lstChapters()->setSelected(0, true);
    w->lstChapters()->setSelected(1, true);
    EXPECT_FALSE(w->lstChapters()->Selected(0));
    w->lstChapters()->setSelected(0, true);
    ASSERT_EQ(w->lstTopics()->ListCount(), 2);
    EXPECT_EQ(w->lstTopics()->List(1, 0), QStringLiteral("2) Rest"));
    w->lstTopics()->setSelected(1, true);

    choose(w->cboBoard(), QStringLiteral("ICSE"));
    EXPECT_EQ(w->cboClass()->ListCount(), 1);
    EXPECT_EQ(w->cboSubject()->ListCount(), 0);
    EXPECT_EQ(w->lstChapters()->ListCount(), 0);
    EXPECT_EQ(w->lstTopics()->ListCount(), 0);

    // "ALL" is no board: no classes.
    choose(w->cboBoard(), QStringLiteral("ALL"));
    EXPECT_EQ(w->cboClass()->ListCount(), 0);

    // A class choice empties the chapters of the subject chosen before.
    choose(w->cboBoard(), QStringLiteral("CBSE"));
    choose(w->cboClass(), QStringLiteral("Class X"));
    choose(w->cboSubject(), QStringLiteral("Physics"));
    ASSERT_EQ(w->lstChapters()->ListCount(), 3);
    w->cboClass()->setListIndex(-1);
    choose(w->cboClass(), QStringLiteral("Class X"));
    EXPECT_EQ(w->lstChapters()->ListCount(), 0);
    // A subject without chapters leaves both lists empty.
    choose(w->cboSubject(), QStringLiteral("Drawing"));
    EXPECT_EQ(w->lstChapters()->ListCount(), 0);
    EXPECT_EQ(w->lstTopics()->ListCount(), 0);
}

TEST_F(ImportTest, TypeListHoldsTheImportableTypesByName)
{
    frmImportWord* w = open();
    TwoColumnCombo* types = w->cboAnswerType();
    QList<qint64> ids;
    QStringList names;
    for (int i = 0; i < types->ListCount(); ++i) {
        ids << types->ItemData(i);
        names << types->List(i, 0);
        EXPECT_EQ(names.last(),
            value(
                QStringLiteral("SELECT QuestionTypeName FROM CC_QuestionType WHERE QuestionTypeID = ?"), { ids.last() })
                .toString());
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<qint64> { 1, 2, 4, 6, 7, 8, 9, 10, 11 }));
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(types->ListIndex(), -1);
}

// Ticking "Question type Included in Import file" takes the type choice away; unticking does not
// bring it back.
TEST_F(ImportTest, TypeForEveryRowEmptiesAndDisablesTheTypeList)
{
    frmImportWord* w = open();
    w->cboAnswerType()->setListIndex(2);
    w->IsQtypeforallcheck()->click();
    EXPECT_EQ(w->cboAnswerType()->ListIndex(), -1);
    EXPECT_FALSE(w->cboAnswerType()->isEnabled());
    w->IsQtypeforallcheck()->click();
    EXPECT_TRUE(w->cboAnswerType()->isEnabled());
    EXPECT_EQ(w->cboAnswerType()->ListIndex(), -1);
}

TEST_F(ImportTest, BrowseOffersWordDocumentsAndKeepsTheChoice)
{
    frmImportWord* w = open();
    dialogs->choosePath(QStringLiteral("/data/questions.docx"));
    w->lblBrowse_Click();
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().kind, dialogs::Kind::OpenFile);
    EXPECT_TRUE(dialogs->last().text.contains(QLatin1String("*.docx")));
    EXPECT_FALSE(dialogs->last().text.contains(QLatin1String("*.doc)")));
    EXPECT_EQ(dialogs->last().initial, platform::programFolder());
    EXPECT_EQ(w->txtWordFile()->text(), QStringLiteral("/data/questions.docx"));
    // Cancelled: nothing changes, nothing is said.
    dialogs->choosePath(QString());
    w->lblBrowse_Click();
    EXPECT_EQ(w->txtWordFile()->text(), QStringLiteral("/data/questions.docx"));
    EXPECT_EQ(dialogs->count(), 2);
}

TEST_F(ImportTest, CloseFormAsksAndStopsARun)
{
    const struct
    {
        int answer;
        bool closed;
    } cases[] = { { 7, false }, { 6, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ImportStopRequested = false;
        frmImportWord* w = Forms::isLoaded(QStringLiteral("frmImportWord"))
            ? static_cast<frmImportWord*>(Forms::find(QStringLiteral("frmImportWord")))
            : open();
        dialogs->clear();
        dialogs->answer(c.answer);
        EXPECT_EQ(w->CloseForm(), c.closed);
        ASSERT_EQ(dialogs->count(), 1);
        EXPECT_TRUE(dialogs->last().text.contains(QLatin1String("Import Word Data")))
            << dialogs->last().text.toStdString();
        EXPECT_EQ(ImportStopRequested, c.closed);
        EXPECT_EQ(Forms::isLoaded(QStringLiteral("frmImportWord")), !c.closed);
        EXPECT_EQ(ChildFormOpen, !c.closed);
    }
}

// A member nothing in the window calls: it removes the one answer row named.
TEST_F(ImportTest, DeleteAnswerRemovesThatAnswerAlone)
{
    exec(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, AnswerText) VALUES (1, 5, 'a'), (2, 5, 'b')"));
    open()->DeleteAnswer(1);
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(AnswerID) FROM CC_Answer")).toString(), QStringLiteral("2"));
}

// The notes below the Import button of both import windows: each stands within the window, wrapped
// rather than cut, none over another or over the run's lines, and they point to the sample folders
// as they are in this program folder.
TEST_F(ImportTest, NotesStayWithinTheWindowAndNameTheSampleFolders)
{
    const QString program = QDir::toNativeSeparators(platform::programFolder());
    const struct
    {
        const char* window;
        std::function<QWidget*()> make;
        QStringList notes; // top to bottom
        QStringList folders; // the sample folders the notes name
    } windows[] = {
        { "frmImportWord", [] { return new frmImportWord; }, { "lblNote", "Label8", "lblNote2", "Label6", "Label13" },
            { "import_doc_files", "ImportAllTypeFile" } },
        { "frmImportExcel", [] { return new frmImportExcel; },
            { "Label1", "lblNote", "Label8_1", "lblNote2", "Label6_1" }, { "import_excel_files" } },
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        QWidget* w = c.make();
        w->show();
        QString all;
        int bottom = 0;
        for (const QString& name : c.notes) {
            SCOPED_TRACE(name.toStdString());
            auto* note = w->findChild<QLabel*>(name);
            ASSERT_NE(note, nullptr);
            EXPECT_TRUE(note->wordWrap());
            EXPECT_GE(note->x(), 0);
            EXPECT_LE(note->geometry().right(), w->width());
            EXPECT_GE(note->height(), note->heightForWidth(note->width())); // nothing cut off
            EXPECT_GE(note->y(), bottom); // below the note before it
            bottom = note->geometry().bottom() + 1;
            all += note->text() + QLatin1Char('\n');
        }
        EXPECT_LE(bottom, w->height());
        if (auto* word = qobject_cast<frmImportWord*>(w)) { // above the lines a run shows
            EXPECT_LE(bottom, word->Label9()->y());
        }
        EXPECT_FALSE(all.contains(QLatin1String("C:\\"))) << all.toStdString();
        for (const QString& folder : c.folders) {
            const QString path = QDir::toNativeSeparators(QDir(platform::programFolder()).filePath(folder));
            EXPECT_TRUE(all.contains(path)) << all.toStdString();
        }
        EXPECT_TRUE(all.contains(program));
        // The window as the user sees it; kept as a PNG when QUIZLOOM_GRABS names a folder.
        if (const QString grabs = qEnvironmentVariable("QUIZLOOM_GRABS"); !grabs.isEmpty())
            w->grab().save(QDir(grabs).filePath(QLatin1String(c.window) + QStringLiteral(".png")));
        Forms::unload(QLatin1String(c.window));
    }
}
