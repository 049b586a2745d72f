// Flash cards end to end through their window: parents, sequences, the scrambled text with its
// style sheet link, media files (copied, reused, numbered, kept while another card names them),
// validation, the scrambled search and the preview.

#include "ScriptedDialogs.h"
#include "SharedDatabaseFile.h"
#include "TestProgramFolder.h"

#include "catalogue/clsFlashCard.h"
#include "catalogue/frmFlashCard.h"
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "core/Texts.h"
#include "platform/ComboList.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"
#include "questions/Preview.h"
#include "questions/frmQuestionPreview.h"
#include "richcontent/ctrlEditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

class FlashCardTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first so that DBConnection and MediaPath are ready before the rows
        // below are inserted and the media folder is read.
        ProgramTest::SetUp();
        // Cleared so that no subject list left by an earlier test carries into this one.
        AllowedSubjectIds.clear();
        GridPageSize = 10;
        // The save and delete messages are checked against this caption, and the preview test
        // expects it restored once the preview closes.
        ActiveFormTitle = QStringLiteral("Flash Card");
        // One board, class and subject, two chapters under subject 1, and two topics that both sit
        // in chapter 1, so chapter 2 has no topics; the tests choose parents by these ids.
        for (const char* sql :
            { "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'CBSE')",
                "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'X')",
                "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Biology')",
                "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (1, 1, 1, 'Cells')",
                "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (2, 1, 2, 'Tissues')",
                "INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (1, 1, 1, 'Membrane')",
                "INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (2, 1, 2, 'Nucleus')" })
            DBConnection->execute(QLatin1String(sql));
        // An absolute folder with a trailing slash, so tests can add a file name directly; the
        // media-folder test replaces both MediaPath and this.
        media = QDir(MediaPath).absolutePath() + QLatin1Char('/');
    }

    void TearDown() override
    {
        // Resetting the driver matters because the preview lambdas capture test locals such as
        // shown and previewed by reference, and they must not be called once that test has ended.
        frmQuestionPreview::setTestDriver(nullptr);
        ProgramTest::TearDown();
    }

    // Chooses the card's parents in the lists (topic 0: none).
    static void chooseParents(frmFlashCard& w, qint64 chapter, qint64 topic = 0)
    {
        // Chosen from the top down, board first. A failed ASSERT in this helper returns only from
        // the helper, and the calling test goes on.
        ASSERT_TRUE(SetCombo_ItemData(w.cboBoard(), 1));
        ASSERT_TRUE(SetCombo_ItemData(w.cboClass(), 1));
        ASSERT_TRUE(SetCombo_ItemData(w.cboSubject(), 1));
        ASSERT_TRUE(SetCombo_ItemData(w.cboChapter(), chapter));
        // Topic 0 is never selected as an item: the list index is set to -1 instead, since the
        // seeded topics are numbered 1 and 2.
        if (topic > 0)
            ASSERT_TRUE(SetCombo_ItemData(w.cboTopic(), topic));
        else
            w.cboTopic()->setListIndex(-1);
    }

    // Types the text into the new card's editor, as the user does.
    static void type(frmFlashCard& w, const QString& text) { w.ctrlFlashCard()->designEditor()->insertPlainText(text); }

    // A file the user picks for a card's media.
    QString pickable(const QString& folder, const QString& name, const QByteArray& bytes)
    {
        // Each file goes in its own subfolder of the temporary dir, so several files named
        // clip.mp3 can exist side by side, with equal or different bytes.
        const QString dir = sources.path() + QLatin1Char('/') + folder;
        QDir().mkpath(dir);
        QFile f(dir + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Returns the full path. The QFile closes when it goes out of scope, before the caller
        // picks the file.
        return f.fileName();
    }

    // Adds a card under the parents with the text and, when given, a picked media file.
    int addCard(frmFlashCard& w, qint64 chapter, qint64 topic, const QString& text, const QString& mediaFile = {})
    {
        // Parents are chosen before action 1, which, as the sequence test shows, fills the card's
        // sequence from them.
        chooseParents(w, chapter, topic);
        w.ExecuteAction(1, -1);
        type(w, text);
        if (!mediaFile.isEmpty()) {
            // The path is queued before the browse click because the click takes it from the
            // scripted dialogs instead of opening a picker.
            dialogs.choosePath(mediaFile);
            w.lblBrowseMMResources_Click();
        }
        // Returns the save result: 0 when stored, CatalogueForm::kSaveRefused when a check or the
        // user stops it.
        return w.ExecuteAction(2, -1);
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        // A missing or unreadable file gives an empty array, so a byte comparison then fails
        // rather than stops the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return DBConnection->scalar(sql, params); }
    QString mediaOf(qint64 card)
    {
        // The card id is passed as a bound parameter, not pasted into the SQL.
        return scalar(QStringLiteral("SELECT MMFileName FROM CC_FlashCard WHERE FlashCardID = ?"), { card }).toString();
    }

    // Stands in for message boxes and file pickers: it returns the queued answers and paths and
    // records each message shown, with its caption and style.
    ScriptedDialogs dialogs;
    // Source files live here and are removed with the fixture, apart from the copies made into the
    // media folder.
    QTemporaryDir sources;
    QString media;
};

// The steps trace per-topic counts: topic 1 gives 1 then 2, and topic 2 starts at 1. A card in
// chapter 1 without a topic gets 3, after the topic cards numbered 1, 2 and 1. Chapter 2 without a
// topic starts again at 1.
TEST_F(FlashCardTest, SequencesCountPerTopicAndWithoutATopicPerChapter)
{
    frmFlashCard w;
    struct Step
    {
        qint64 chapter, topic;
        QString expected;
    };
    // Each card is saved with Save and Continue, so the next new card shows its sequence at once.
    const Step steps[] = {
        { 1, 1, QStringLiteral("1") },
        { 1, 1, QStringLiteral("2") },
        { 1, 2, QStringLiteral("1") },
        { 1, 0, QStringLiteral("3") },
        { 2, 0, QStringLiteral("1") },
        { 2, 0, QStringLiteral("2") },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(QStringLiteral("chapter %1 topic %2").arg(s.chapter).arg(s.topic).toStdString());
        chooseParents(w, s.chapter, s.topic);
        w.ExecuteAction(4, -1); // a fresh new card under the chosen parents
        // The lists are set again after action 4, so the new card takes this step's parents
        // whatever action 4 left in them.
        chooseParents(w, s.chapter, s.topic);
        w.ExecuteAction(1, -1);
        EXPECT_EQ(w.txtSequence()->text(), s.expected);
        type(w, QStringLiteral("A card"));
        // Each step must save, or the next step's expected sequence would be off by one.
        ASSERT_EQ(w.ExecuteAction(10, -1), 0);
    }
    // With no chapter chosen the box shows 0.
    w.ExecuteAction(4, -1);
    EXPECT_EQ(w.txtSequence()->text(), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CC_FlashCard")).toInt(), 6);
    // Card 4 is the fourth step, chapter 1 with no topic chosen.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TopicID FROM CC_FlashCard WHERE FlashCardID = 4")).toInt(), 0);
}

TEST_F(FlashCardTest, TheTextIsStoredScrambledAndLinksTheStyleSheetByItsBareName)
{
    frmFlashCard w;
    ASSERT_EQ(addCard(w, 1, 1, QStringLiteral("Cells are the units of life")), 0);
    EXPECT_EQ(dialogs.last().text, GetMessageText(QStringLiteral("frmFlashCard"), QStringLiteral("save")));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("Flash Card"));

    const QString stored
        = scalar(QStringLiteral("SELECT FlashCardText FROM CC_FlashCard WHERE FlashCardID = 1")).toString();
    // The stored text does not contain the plain word, so a search on the raw column cannot find
    // it.
    EXPECT_FALSE(stored.contains(QStringLiteral("Cells")));
    const QString html = DecryptText(stored, 1);
    EXPECT_TRUE(html.contains(QStringLiteral("Cells are the units of life")));
    EXPECT_TRUE(html.contains(QStringLiteral("<LINK")));
    EXPECT_TRUE(html.contains(QStringLiteral("fc.css")));
    // The stored link names fc.css without the program path, so the record does not depend on
    // where this program folder is.
    EXPECT_FALSE(html.contains(platform::programPath(QStringLiteral("fc.css"))));
    EXPECT_EQ(scalar(QStringLiteral("SELECT RecordGUID FROM CC_FlashCard")).toString().size(), 38);
    EXPECT_EQ(scalar(QStringLiteral("SELECT dataSyncState FROM CC_FlashCard")).toInt(), 1);

    // Listed with its parents and the start of its text; opened again, the link has its full path.
    FlexGrid* g = w.grid();
    // Grid columns used here: 0 the id, 2 the board, 10 the topic, 12 the start of the text; the
    // media name is in column 13.
    ASSERT_EQ(g->TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("CBSE"));
    EXPECT_EQ(g->TextMatrix(1, 10), QStringLiteral("Membrane"));
    EXPECT_EQ(g->TextMatrix(1, 12), QStringLiteral("Cells are the units of life"));
    g->setRow(1);
    w.ExecuteAction(9, -1);
    ASSERT_EQ(w.ScreenMode(), 1);
    // On opening, the editor's text carries the full program path to fc.css, while the stored text
    // keeps only the bare name.
    EXPECT_TRUE(w.ctrlFlashCard()->Text().contains(platform::programPath(QStringLiteral("fc.css"))));
    EXPECT_EQ(w.cboChapter()->ItemData(w.cboChapter()->ListIndex()), 1);
    EXPECT_EQ(w.cboTopic()->ItemData(w.cboTopic()->ListIndex()), 1);

    // An edit says "save" too and keeps the stored link bare.
    type(w, QStringLiteral(" and more"));
    // Cleared so that first() is the message from this edit's save, not the earlier add.
    dialogs.clear();
    ASSERT_EQ(w.ExecuteAction(2, -1), 0);
    EXPECT_EQ(dialogs.texts().first(), GetMessageText(QStringLiteral("frmFlashCard"), QStringLiteral("save")));
    const QString edited = DecryptText(
        scalar(QStringLiteral("SELECT FlashCardText FROM CC_FlashCard WHERE FlashCardID = 1")).toString(), 1);
    EXPECT_TRUE(edited.contains(QStringLiteral("and more")));
    EXPECT_FALSE(edited.contains(platform::programPath(QStringLiteral("fc.css"))));
    // Still one row, so saving an opened card updates it rather than adding a new one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CC_FlashCard")).toInt(), 1);
}

TEST_F(FlashCardTest, ACardWithoutMediaStoresABlankAndACardWithoutTopicShowsNone)
{
    frmFlashCard w;
    ASSERT_EQ(addCard(w, 2, 0, QStringLiteral("Tissues")), 0);
    // A card without media stores a single space, not an empty value.
    EXPECT_EQ(mediaOf(1), QStringLiteral(" "));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TopicID FROM CC_FlashCard")).toInt(), 0);
    FlexGrid* g = w.grid();
    // Columns 9 and 10 stay empty when the card has no topic.
    EXPECT_TRUE(g->TextMatrix(1, 9).isEmpty());
    EXPECT_TRUE(g->TextMatrix(1, 10).isEmpty());
    g->setRow(1);
    w.ExecuteAction(9, -1);
    // Trimmed because the stored blank is a single space.
    EXPECT_TRUE(w.txtMMResources()->text().trimmed().isEmpty());
    EXPECT_EQ(w.cboTopic()->ListIndex(), -1);
}

TEST_F(FlashCardTest, MediaFilesGoBesideTheDatabaseAreReusedWhenIdenticalAndNumberedWhenDifferent)
{
    // A database file elsewhere: its media folder, not the program's.
    QTemporaryDir elsewhere;
    // A database file elsewhere means copies must land in its media folder; media follows it so
    // the checks below look there.
    MediaPath = elsewhere.path() + QStringLiteral("/media");
    media = MediaPath + QLatin1Char('/');

    // first and same hold the same bytes in different folders; other has the same name but
    // different bytes.
    const QString first = pickable(QStringLiteral("a"), QStringLiteral("clip.mp3"), "first sound");
    const QString same = pickable(QStringLiteral("b"), QStringLiteral("clip.mp3"), "first sound");
    const QString other = pickable(QStringLiteral("c"), QStringLiteral("clip.mp3"), "another sound");

    frmFlashCard w;
    ASSERT_EQ(addCard(w, 1, 0, QStringLiteral("One"), first), 0);
    EXPECT_EQ(mediaOf(1), QStringLiteral("clip.mp3"));
    EXPECT_EQ(bytesOf(media + QStringLiteral("clip.mp3")), QByteArray("first sound"));
    // Nothing lands in the program's own media folder.
    EXPECT_FALSE(QFile::exists(platform::programPath(QStringLiteral("db/media/clip.mp3"))));

    // The identical file: no question, nothing copied, the same name.
    dialogs.clear();
    ASSERT_EQ(addCard(w, 1, 0, QStringLiteral("Two"), same), 0);
    EXPECT_EQ(mediaOf(2), QStringLiteral("clip.mp3"));
    // The identical file reuses clip.mp3, so no numbered copy appears and no question is asked.
    EXPECT_FALSE(QFile::exists(media + QStringLiteral("clip_1.mp3")));
    EXPECT_FALSE(dialogs.saw(QStringLiteral("already exists")));

    // A different file of that name: the user hears it will be numbered; No keeps the card unsaved.
    dialogs.clear();
    // The answer is queued before the save that asks the question.
    dialogs.answer(7);
    EXPECT_EQ(addCard(w, 1, 0, QStringLiteral("Three"), other), CatalogueForm::kSaveRefused);
    // The message names clip_1.mp3, the number the new copy would get, and does not offer to
    // overwrite.
    ASSERT_TRUE(dialogs.saw(QStringLiteral("clip_1.mp3")));
    EXPECT_FALSE(dialogs.saw(QStringLiteral("Overwrite")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CC_FlashCard")).toInt(), 2);

    // The card is still open and unsaved, so the same save run again with answer 6 stores it as
    // card 3.
    dialogs.answer(6);
    ASSERT_EQ(w.ExecuteAction(2, -1), 0);
    EXPECT_EQ(mediaOf(3), QStringLiteral("clip_1.mp3"));
    EXPECT_EQ(bytesOf(media + QStringLiteral("clip_1.mp3")), QByteArray("another sound"));
    // The first clip.mp3 keeps its bytes after the numbered copy is made.
    EXPECT_EQ(bytesOf(media + QStringLiteral("clip.mp3")), QByteArray("first sound"));
}

TEST_F(FlashCardTest, BrowsingTakesAnExistingFileOnlyAndAVanishedOneLeavesTheCardWithoutMedia)
{
    frmFlashCard w;
    chooseParents(w, 1);
    w.ExecuteAction(1, -1);

    // With no path chosen, nothing is filled in and the media is not marked changed.
    dialogs.choosePath(QString()); // cancel
    w.lblBrowseMMResources_Click();
    EXPECT_TRUE(w.txtMMResources()->text().isEmpty());
    EXPECT_FALSE(w.MediaFileChanged);

    const QString missing = sources.path() + QStringLiteral("/none.mp3");
    dialogs.choosePath(missing);
    w.lblBrowseMMResources_Click();
    // A chosen path that does not exist is reported by its full path and left out of the box.
    EXPECT_EQ(dialogs.last().text, missing + QStringLiteral(" does not exist."));
    EXPECT_TRUE(w.txtMMResources()->text().isEmpty());

    const QString clip = pickable(QStringLiteral("a"), QStringLiteral("clip.mp3"), "sound");
    dialogs.choosePath(clip);
    w.lblBrowseMMResources_Click();
    // The box shows the picked source path until the save copies the file.
    EXPECT_EQ(w.txtMMResources()->text(), clip);
    EXPECT_TRUE(w.MediaFileChanged);
    EXPECT_TRUE(w.IsDirty());

    // The file vanishes after it is picked and before the save. The save still succeeds, warns
    // that the file is missing, and stores the blank.
    QFile::remove(clip);
    type(w, QStringLiteral("Card"));
    ASSERT_EQ(w.ExecuteAction(2, -1), 0);
    EXPECT_TRUE(dialogs.saw(QStringLiteral("is missing")));
    EXPECT_EQ(mediaOf(1), QStringLiteral(" "));
}

TEST_F(FlashCardTest, AMediaFileStaysWhileAnotherCardNamesItAndGoesWithTheLast)
{
    const QString clip = pickable(QStringLiteral("a"), QStringLiteral("clip.mp3"), "sound");
    frmFlashCard w;
    ASSERT_EQ(addCard(w, 1, 0, QStringLiteral("One"), clip), 0);
    ASSERT_EQ(addCard(w, 1, 0, QStringLiteral("Two"), clip), 0);
    ASSERT_EQ(mediaOf(2), QStringLiteral("clip.mp3"));

    // The record class is used directly, without the window.
    clsFlashCard cards;
    // Card 2 still names clip.mp3, so deleting card 1 keeps the file.
    ASSERT_TRUE(cards.Delete(1));
    EXPECT_TRUE(QFile::exists(media + QStringLiteral("clip.mp3")));

    // Inside a caller's transaction the file waits for its end: kept when it is taken back...
    DBConnection->begin();
    ASSERT_TRUE(cards.Delete(2));
    EXPECT_TRUE(QFile::exists(media + QStringLiteral("clip.mp3")));
    DBConnection->rollback();
    // After the rollback card 2 is back, so the sweep still finds the file in use.
    clsFlashCard::DeleteUnusedMediaFiles();
    EXPECT_TRUE(QFile::exists(media + QStringLiteral("clip.mp3")));

    // ...and gone once it is committed.
    DBConnection->begin();
    ASSERT_TRUE(cards.Delete(2));
    DBConnection->commit();
    // Pending posted events are delivered first, so anything queued during the commit has run
    // before the sweep.
    QCoreApplication::sendPostedEvents();
    clsFlashCard::DeleteUnusedMediaFiles();
    EXPECT_FALSE(QFile::exists(media + QStringLiteral("clip.mp3")));
    // The committed delete removed the last card naming clip.mp3, and the sweep then removed the
    // file.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CC_FlashCard")).toInt(), 0);
}

TEST_F(FlashCardTest, DeletingFromTheListAsksAndRemovesTheCardWithItsOwnMedia)
{
    const QString clip = pickable(QStringLiteral("a"), QStringLiteral("clip.mp3"), "sound");
    frmFlashCard w;
    ASSERT_EQ(addCard(w, 1, 0, QStringLiteral("One"), clip), 0);
    ASSERT_EQ(w.grid()->TextMatrix(1, 13), QStringLiteral("clip.mp3"));
    w.grid()->setRow(1);
    // Answers the delete confirmation before action 3 asks it.
    dialogs.answer(6);
    w.ExecuteAction(3, -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CC_FlashCard")).toInt(), 0);
    // No other card named clip.mp3, so the file goes with the card.
    EXPECT_FALSE(QFile::exists(media + QStringLiteral("clip.mp3")));
    EXPECT_EQ(dialogs.last().text, GetMessageText(QStringLiteral("frmFlashCard"), QStringLiteral("delete")));
}

TEST_F(FlashCardTest, ADoubleClickOpensTheRowAndOnAnEmptyListSaysThereIsNothingToEdit)
{
    frmFlashCard w;
    dialogs.clear();
    // Row 1 of an empty list holds no record, so the double click has nothing to open.
    w.grid()->setRow(1); // the user's click on the empty row
    // The signal is emitted directly, and processEvents lets any queued handling run before the
    // checks.
    Q_EMIT w.grid()->DblClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.texts(),
        QStringList { GetMessageText(QStringLiteral("Common"), QStringLiteral("edit_no_data_available")) });
    // The screen mode stays at 3 because nothing was opened.
    EXPECT_EQ(w.ScreenMode(), 3);

    ASSERT_EQ(addCard(w, 1, 2, QStringLiteral("Nucleus card")), 0);
    w.grid()->setRow(1);
    Q_EMIT w.grid()->DblClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ScreenMode(), 1);
    EXPECT_EQ(w.idBox()->text(), QStringLiteral("1"));
    // Opening the row restores its topic, here topic 2.
    EXPECT_EQ(w.cboTopic()->ItemData(w.cboTopic()->ListIndex()), 2);
}

TEST_F(FlashCardTest, ACardNeedsItsParentsAndSomeText)
{
    frmFlashCard w;
    struct Case
    {
        // The lists in the loop below are in this order, so depth n sets the first n of them.
        int depth; // parents chosen: 0 none, 1 board, 2 class, 3 subject, 4 chapter
        QString text;
        QString key;
    };
    // Each missing parent level has its own message. With the chapter chosen, empty text, newlines
    // only and even a single x all get blank_Flashcard.
    const Case cases[] = {
        { 0, QStringLiteral("Text"), QStringLiteral("blank_board") },
        { 1, QStringLiteral("Text"), QStringLiteral("blank_class") },
        { 2, QStringLiteral("Text"), QStringLiteral("blank_subject") },
        { 3, QStringLiteral("Text"), QStringLiteral("blank_chapter") },
        { 4, QString(), QStringLiteral("blank_Flashcard") },
        { 4, QStringLiteral("\n\n\n"), QStringLiteral("blank_Flashcard") },
        { 4, QStringLiteral("x"), QStringLiteral("blank_Flashcard") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " / " + c.text.toStdString());
        // Actions 4 and 1 run on each pass, so every case starts from a new card with no lists
        // left over from the case before.
        w.ExecuteAction(4, -1);
        w.ExecuteAction(1, -1);
        TwoColumnCombo* lists[] = { w.cboBoard(), w.cboClass(), w.cboSubject(), w.cboChapter() };
        for (int i = 0; i < c.depth; ++i)
            ASSERT_TRUE(SetCombo_ItemData(lists[i], 1));
        type(w, c.text);
        // Cleared so that last() is this case's message.
        dialogs.clear();
        EXPECT_EQ(w.ExecuteAction(2, -1), CatalogueForm::kSaveRefused);
        EXPECT_EQ(dialogs.last().text, GetMessageText(QStringLiteral("frmFlashCard"), c.key));
        EXPECT_EQ(dialogs.last().style, 5);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CC_FlashCard")).toInt(), 0);
}

TEST_F(FlashCardTest, TheSearchFindsTheWordAsTypedInCapitalsOrCapitalised)
{
    frmFlashCard w;
    ASSERT_EQ(addCard(w, 1, 0, QStringLiteral("Mitochondria make energy")), 0);
    ASSERT_EQ(addCard(w, 1, 0, QStringLiteral("THE NUCLEUS holds DNA")), 0);
    struct Case
    {
        QString search;
        QStringList found;
    };
    // The word is found as typed, e.g. energy, or in its capitalised form, e.g. mitochondria finds
    // Mitochondria. nucleus finds NUCLEUS even with its trailing space. A capitalised search,
    // Energy, finds nothing, and % is not a wildcard. An empty search lists card 2 before card 1.
    const Case cases[] = {
        { QStringLiteral("energy"), { QStringLiteral("Mitochondria make energy") } },
        { QStringLiteral("mitochondria"), { QStringLiteral("Mitochondria make energy") } },
        { QStringLiteral("nucleus "), { QStringLiteral("THE NUCLEUS holds DNA") } },
        { QStringLiteral("Energy"), {} },
        { QStringLiteral("%"), {} },
        { QString(), { QStringLiteral("THE NUCLEUS holds DNA"), QStringLiteral("Mitochondria make energy") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        clsFlashCard cards;
        FlexGrid grid;
        // Fourteen columns, so columns 0 to 13 read below exist.
        grid.setCols(14);
        ASSERT_TRUE(cards.RetriveGrid(&grid, {}, {}, {}, c.search, {}, {}, -1));
        QStringList found;
        // Rows with no id in column 0 are skipped, so only filled rows count.
        for (int r = 1; r < grid.Rows(); ++r)
            if (!grid.TextMatrix(r, 0).isEmpty())
                found << grid.TextMatrix(r, 12);
        EXPECT_EQ(found, c.found);
    }
}

TEST_F(FlashCardTest, ThePreviewGetsTheCardsHtmlInOneFieldInFlashCardMode)
{
    frmFlashCard w;
    chooseParents(w, 1);
    w.ExecuteAction(1, -1);
    type(w, QStringLiteral("Preview me"));
    // The editor's text is taken before the preview, so the page can be compared with exactly what
    // the card holds.
    const QString html = w.ctrlFlashCard()->Text();

    bool shown = false;
    // The driver runs in place of showing the window; an ASSERT in it returns only from the
    // lambda.
    frmQuestionPreview::setTestDriver([&](frmQuestionPreview& p) {
        shown = true;
        ASSERT_TRUE(PreviewRecordset);
        EXPECT_EQ(PreviewRecordset->fieldCount(), 1);
        EXPECT_EQ(PreviewRecordset->fieldName(0), QStringLiteral("FlashCardText"));
        EXPECT_EQ(p.page(), html);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Flash Card Preview"));
        EXPECT_EQ(p.layout(), frmQuestionPreview::Layout::Wide);
        EXPECT_EQ(ActiveFormTitle, QStringLiteral("Flash Card Preview"));
    });
    EXPECT_EQ(w.ExecuteAction(11, -1), 0);
    EXPECT_TRUE(shown);
    // Once the preview closes, the shared recordset and mode are cleared and the window's title is
    // restored.
    EXPECT_FALSE(PreviewRecordset);
    EXPECT_TRUE(PreviewMode.isEmpty());
    EXPECT_EQ(ActiveFormTitle, QStringLiteral("Flash Card"));

    // The editor's own Preview button asks for the same.
    shown = false;
    // The editor's button must reach the same driver, as the reset shown flag proves.
    w.ctrlFlashCard()->imgActionOver_Click(ctrlEditor::BtnPreview);
    EXPECT_TRUE(shown);
}

// On the database file of another program folder, a picture from this program folder's own images
// folder is copied beside that file: the card shows it in the editor and the preview, here and in
// the program whose file it is.
TEST_F(FlashCardTest, OnASharedFileAPictureFromTheProgramsOwnImagesGoesBesideThatFile)
{
    SharedDatabaseFile shared;
    // A picture in this program folder's own images folder, while the database file belongs to
    // another program folder.
    const QString picture = shared.ownPicture(QStringLiteral("leaf.png"));
    {
        frmFlashCard w;
        chooseParents(w, 1, 1);
        w.ExecuteAction(1, -1);
        w.ctrlFlashCard()->setText(
            QStringLiteral("<HTML><HEAD></HEAD><BODY><P>A leaf <IMG src=\"%1\"></P></BODY></HTML>").arg(picture));
        ASSERT_EQ(w.ExecuteAction(2, -1), 0);
    }
    // The copy beside the shared file shows red, the picture's colour.
    EXPECT_EQ(shared.besideTheFile(QStringLiteral("leaf.png")), QColor(Qt::red));

    // Runs first as this program, then as the program whose file it is; asOwner stays in force for
    // the rest of the test.
    for (const bool owner : { false, true }) {
        SCOPED_TRACE(owner ? "in the program whose file it is" : "in this program");
        if (owner)
            shared.asOwner();
        frmFlashCard w;
        chooseParents(w, 1, 1);
        // The saved card must be in row 1 before it is opened.
        ASSERT_EQ(w.grid()->TextMatrix(1, 0), QStringLiteral("1"));
        w.grid()->setRow(1);
        w.ExecuteAction(9, -1);
        ASSERT_EQ(w.ScreenMode(), 1);
        const QString text = w.ctrlFlashCard()->Text();
        // The editor must show the one red picture; the text is printed when it does not.
        EXPECT_EQ(SharedDatabaseFile::shown(w.ctrlFlashCard()->designEditor(), text), QList<QColor> { Qt::red })
            << text.toStdString();
        QList<QColor> previewed;
        // A fresh driver on each pass records what this pass's preview shows.
        frmQuestionPreview::setTestDriver(
            [&](frmQuestionPreview& p) { previewed = SharedDatabaseFile::shown(p.wbSummary(), p.page()); });
        EXPECT_EQ(w.ExecuteAction(11, -1), 0);
        EXPECT_EQ(previewed, QList<QColor> { Qt::red });
    }
}

} // namespace
