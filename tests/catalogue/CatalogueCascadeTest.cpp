// Deleting a subject, a class or a chapter with everything under it: chapters, topics, questions
// with their answers and years, flash cards with their media files and the users' rights to the
// subject; all of it or, when one delete of the tree fails, nothing.

#include "CatalogueTestSupport.h"

#include "catalogue/clsBoard.h"
#include "catalogue/clsClass.h"
#include "catalogue/clsFlashCard.h"
#include "catalogue/frmChapter.h"
#include "catalogue/frmSubject.h"
#include "core/ChildForm.h"
#include "platform/FlexGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace modMainModule;

namespace {

// Row counts are compared in this order. Board and class are absent because deleting a subject
// leaves them in place.
const char* const kTreeTables[] = { "CC_Subject", "CC_UserSubject", "CC_Chapter", "CC_Topic", "CC_Question",
    "CC_Answer", "CC_QuestionYear", "CC_FlashCard" };

// Written in SetUp; the order a, b, c matches expectedPresent and mediaPresent.
const char* const kMediaFiles[] = { "a.mp3", "b.mp3", "c.mp3" };

struct MediaCascadeCase
{
    // Also becomes the test name through the generator below, so it may hold only letters, digits
    // and underscores.
    const char* what;
    bool board; // the board delete, else the class delete
    bool artInOtherClass; // Art moved to a class of its own first, so its card keeps c.mp3
    bool expectedPresent[3]; // a.mp3, b.mp3, c.mp3 afterwards
};

// Its descriptions hold spaces, which test names may not, so that suite is named Case0, Case1 and
// so on.
struct SubjectCascadeCase
{
    const char* what;
    const char* trigger; // a statement that makes one delete of the tree fail; "" for none
    const char* failureText; // the text of the one error box
};

} // namespace

class CascadeTree : public CatalogueTest
{
protected:
    void SetUp() override
    {
        // Maths owns chapters 1 and 2, topics 1 and 2, questions 1 to 3 with years for questions 1
        // and 2, cards 1, 2 and 4, and the rights of ann and bob. Art owns one row in every tree
        // table, so deleting Maths leaves a count of 1 everywhere.
        CatalogueTest::SetUp();
        // Subject 1 (Maths) is deleted; subject 2 (Art) stays. Card 4 under Maths shares c.mp3 with
        // card 3 under Art, so that file stays.
        const char* rows[] = {
            "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North')",
            "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One')",
            "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Maths'), (2, 1, 'Art')",
            "INSERT INTO CC_UserSubject (UserID, SubjectID) VALUES ('ann', 1), ('ann', 2), ('bob', 1)",
            "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (1, 1, 1, 'Sets'),"
            " (2, 1, 2, 'Sums'), (3, 2, 1, 'Colour')",
            "INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName) VALUES (1, 1, 1, 'Union'),"
            " (2, 2, 1, 'Carry'), (3, 3, 1, 'Hue')",
            "INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionText) VALUES (1, 1, 1, 'q'),"
            " (2, 1, 0, 'q'), (3, 2, 2, 'q'), (4, 3, 3, 'q')",
            "INSERT INTO CC_Answer (AnswerID, QuestionID, AnswerText) VALUES (1, 1, 'a'), (2, 2, 'a'), (3, 3, 'a'),"
            " (4, 4, 'a')",
            "INSERT INTO CC_QuestionYear (QuestionYearID, QuestionID, QuestionYear) VALUES (1, 1, '2019'),"
            " (2, 2, '2020'), (3, 4, '2021')",
            "INSERT INTO CC_FlashCard (FlashCardID, ChapterID, TopicID, FlashCardText, MMFileName) VALUES"
            " (1, 1, 0, 'c', 'a.mp3'), (2, 2, 2, 'c', 'b.mp3'), (3, 3, 0, 'c', 'c.mp3'), (4, 2, 0, 'c', 'c.mp3')",
        };
        for (const char* sql : rows)
            exec(QLatin1String(sql));
        // mkpath creates any missing parent folders and succeeds when the folder already exists.
        QDir().mkpath(MediaPath);
        for (const char* name : kMediaFiles) {
            QFile f(mediaFile(name));
            // An ASSERT here ends SetUp early, and the test is reported as failed.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("sound ") + name);
        }
    }

    // The tests create these forms with new and never delete them; they are unloaded by name
    // before the base tear-down.
    void TearDown() override
    {
        for (const char* name : { "frmSubject", "frmChapter" })
            Forms::unload(QLatin1String(name));
        CatalogueTest::TearDown();
    }

    // MediaPath joined with a slash and the bare file name.
    QString mediaFile(const char* name) const { return MediaPath + QLatin1Char('/') + QLatin1String(name); }

    QList<qint64> counts()
    {
        QList<qint64> out;
        for (const char* t : kTreeTables)
            out << count(QLatin1String(t));
        return out;
    }

    // Whether a.mp3, b.mp3 and c.mp3 exist on disk, in that order.
    QList<bool> mediaPresent() const
    {
        QList<bool> out;
        for (const char* name : kMediaFiles)
            out << QFileInfo::exists(mediaFile(name));
        return out;
    }

    // Only the rows of Art are left.
    void expectOnlyArtLeft()
    {
        // Eight tables, one row each, all of them Art's.
        EXPECT_EQ(counts(), (QList<qint64> { 1, 1, 1, 1, 1, 1, 1, 1 }));
        EXPECT_EQ(value(QStringLiteral("SELECT SubjectName FROM CC_Subject")).toString(), QStringLiteral("Art"));
        // Ann's and bob's rights to Maths are gone; only ann's right to Art, subject 2, remains.
        EXPECT_EQ(value(QStringLiteral("SELECT SubjectID FROM CC_UserSubject")).toInt(), 2);
        // The years of questions 1 and 2 went with Maths; question 4 belongs to Art.
        EXPECT_EQ(value(QStringLiteral("SELECT QuestionID FROM CC_QuestionYear")).toInt(), 4);
        // a.mp3 and b.mp3 were named only by Maths cards 1 and 2. c.mp3 is named by card 4, which
        // goes, but also by card 3.
        EXPECT_EQ(mediaPresent(), (QList<bool> { false, false, true })) << "c.mp3 is still named by Art's card";
    }
};

class SubjectCascade : public CascadeTree, public ::testing::WithParamInterface<SubjectCascadeCase>
{
};

TEST_P(SubjectCascade, SubjectDeleteIsAllOrNothing)
{
    const SubjectCascadeCase c = GetParam();
    if (*c.trigger)
        exec(QLatin1String(c.trigger));
    const QList<qint64> before = counts();

    auto* w = new frmSubject;
    w->Form_Activate();
    // Maths is expected in grid row 2, column 5; the assert stops the test before a wrong row
    // could be deleted.
    ASSERT_EQ(w->grid()->TextMatrix(2, 5), QStringLiteral("Maths"));
    w->grid()->setRow(2);
    dialogs->answer(6);
    w->ExecuteAction(action::INT_DELETE, -1);

    // Success is told apart by the empty trigger, since this table has no flag for it.
    if (!*c.trigger) {
        expectOnlyArtLeft();
        EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmSubject"), QStringLiteral("delete"))), 1);
    } else {
        EXPECT_EQ(counts(), before) << "nothing is deleted when one delete of the tree fails";
        // Files must stay as well as rows, so no media file may be removed before the whole delete
        // succeeds.
        EXPECT_EQ(mediaPresent(), (QList<bool> { true, true, true })) << "no media file goes";
        EXPECT_EQ(boxesWith(QLatin1String(c.failureText)), 1) << "the failure is reported once";
        EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmSubject"), QStringLiteral("delete"))), 0);
    }
    // Checked on both branches: the transaction is closed after a commit and after a rollback
    // alike.
    EXPECT_EQ(conn().transactionDepth(), 0);
    EXPECT_FALSE(IsBusy) << "the busy window is closed";
}

// Failures are placed at a topic question's year, at an answer of a question with TopicID 0, at
// card 4, which shares c.mp3, at chapter 2, at the rights rows and at the subject row itself.
INSTANTIATE_TEST_SUITE_P(Table, SubjectCascade,
    ::testing::Values(SubjectCascadeCase { "everything deleted", "", "" },
        SubjectCascadeCase { "a year of a topic's question refuses",
            "CREATE TRIGGER t BEFORE DELETE ON CC_QuestionYear WHEN old.QuestionID = 1 "
            "BEGIN SELECT RAISE(ABORT, 'year of question 1 is locked'); END",
            "year of question 1 is locked" },
        SubjectCascadeCase { "a question of the chapter alone refuses",
            "CREATE TRIGGER t BEFORE DELETE ON CC_Answer WHEN old.QuestionID = 2 "
            "BEGIN SELECT RAISE(ABORT, 'answer of question 2 is locked'); END",
            "answer of question 2 is locked" },
        SubjectCascadeCase { "a flash card of the second chapter refuses",
            "CREATE TRIGGER t BEFORE DELETE ON CC_FlashCard WHEN old.FlashCardID = 4 "
            "BEGIN SELECT RAISE(ABORT, 'card 4 is locked'); END",
            "card 4 is locked" },
        SubjectCascadeCase { "the second chapter row refuses",
            "CREATE TRIGGER t BEFORE DELETE ON CC_Chapter WHEN old.ChapterID = 2 "
            "BEGIN SELECT RAISE(ABORT, 'chapter 2 is locked'); END",
            "chapter 2 is locked" },
        SubjectCascadeCase { "the rights rows refuse",
            "CREATE TRIGGER t BEFORE DELETE ON CC_UserSubject "
            "BEGIN SELECT RAISE(ABORT, 'rights are locked'); END",
            "rights are locked" },
        SubjectCascadeCase { "the subject row refuses",
            "CREATE TRIGGER t BEFORE DELETE ON CC_Subject "
            "BEGIN SELECT RAISE(ABORT, 'subjects are locked'); END",
            "subjects are locked" }),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Art moves to a new class 2, so class 1 holds only Maths, and deleting the class must leave the
// same state as deleting the subject.
TEST_F(CascadeTree, ClassDeleteRemovesItsSubjectsRightsToo)
{
    exec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (2, 1, 'Two')"));
    exec(QStringLiteral("UPDATE CC_Subject SET ClassID = 2 WHERE SubjectID = 2"));
    clsClass cls;
    ASSERT_TRUE(cls.Delete(1));
    // The class's own commit ends the tree; the sweep of unused media files, due then, runs now.
    clsFlashCard::DeleteUnusedMediaFiles();
    expectOnlyArtLeft();
}

TEST_F(CascadeTree, ChapterDeleteTakesTopicsQuestionsAndCards)
{
    auto* w = new frmChapter;
    w->Form_Activate();
    // The loop keeps the last match. Row 0 is the header, so a row above 0 means "Sums" was found.
    int row = -1;
    for (int r = 1; r < w->grid()->Rows(); ++r)
        if (w->grid()->TextMatrix(r, 8) == QLatin1String("Sums"))
            row = r;
    ASSERT_GT(row, 0);
    w->grid()->setRow(row);
    dialogs->answer(6);
    w->ExecuteAction(action::INT_DELETE, -1);

    // Chapters 1 and 3 remain. Chapter 2 takes topic 2, question 3 with answer 3, and cards 2 and
    // 4.
    EXPECT_EQ(count(QStringLiteral("CC_Chapter")), 2);
    EXPECT_EQ(count(QStringLiteral("CC_Topic"), QStringLiteral("ChapterID = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("CC_Question"), QStringLiteral("ChapterID = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("CC_Answer"), QStringLiteral("QuestionID = 3")), 0);
    EXPECT_EQ(count(QStringLiteral("CC_FlashCard"), QStringLiteral("ChapterID = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("CC_UserSubject")), 3) << "a chapter takes no rights";
    // b.mp3 was named only by card 2. c.mp3 is still named by Art's card 3, and a.mp3 by card 1 of
    // chapter 1.
    EXPECT_EQ(mediaPresent(), (QList<bool> { true, false, true }));
    EXPECT_EQ(boxesWith(GetMessageText(QStringLiteral("frmChapter"), QStringLiteral("delete"))), 1);
}

class MediaCascade : public CascadeTree, public ::testing::WithParamInterface<MediaCascadeCase>
{
};

TEST_P(MediaCascade, TheCardsMediaFilesGoAsSoonAsTheDeleteIsCommitted)
{
    const MediaCascadeCase c = GetParam();
    // Without the move, deleting class 1 would also take Art, and card 3 with it.
    if (c.artInOtherClass) {
        exec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (2, 1, 'Two')"));
        exec(QStringLiteral("UPDATE CC_Subject SET ClassID = 2 WHERE SubjectID = 2"));
    }
    // The board case deletes class 1 with both subjects, so every card and file goes. The class
    // case keeps Art's card 3 and c.mp3.
    if (c.board) {
        clsBoard board;
        ASSERT_TRUE(board.Delete(1));
    } else {
        clsClass cls;
        ASSERT_TRUE(cls.Delete(1));
    }
    // No event loop and no later sweep: the files are gone when Delete answers.
    EXPECT_EQ(mediaPresent(), (QList<bool> { c.expectedPresent[0], c.expectedPresent[1], c.expectedPresent[2] }));
    // Only Art's card 3 survives, and only when Art was moved out of class 1.
    EXPECT_EQ(count(QStringLiteral("CC_FlashCard")), c.artInOtherClass ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MediaCascade,
    ::testing::Values(MediaCascadeCase { "board", true, false, { false, false, false } },
        MediaCascadeCase { "class", false, true, { false, false, true } }),
    [](const auto& info) { return std::string(info.param.what); });
