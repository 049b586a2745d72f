// The upload screen's lists and counts on a small course tree: the grid rows of every entity, all or
// changed only, cut to a limited user's subjects (and to nothing for a limit that is no id list); the
// chapter list with its counts; the waiting and uploaded counts whatever the letter case of the
// stored upload state; re-queuing; and the ids a question or flash-card upload sends.

#include "TestProgramFolder.h"

#include "core/Globals.h"
#include "platform/Database.h"
#include "upload/UploadListQueries.h"

#include <gtest/gtest.h>

using namespace upload;
using Filter = UploadListQueries::ChapterFilter;

namespace {

// Each test starts from the database ProgramTest prepares, plus the rows below. dataSyncState 1
// marks a row as changed since its upload and 0 marks one already sent, and the "changed only"
// cases select on exactly that.
class UploadListQueriesTest : public ProgramTest
{
protected:
    // The rows are added after ProgramTest::SetUp, so they go into the database it has just
    // prepared, on the program's shared connection.
    void SetUp() override
    {
        ProgramTest::SetUp();
        db::Connection& c = *modMainModule::DBConnection;
        // Changed rows are ICSE, Ten, Physics, Algebra and Roots. Algebra holds questions 1 to 5
        // in topics 5 and 6. Geometry holds unapproved question 6 with no topic. Motion holds
        // question 7, which has no upload state. Custom test 2 covers subjects 100 and 200 through
        // T_CustomTestSubject, and custom test 3 has no name.
        c.executeScript(QStringLiteral(
            "INSERT INTO CC_Board (BoardID, BoardName, dataSyncState) VALUES (1, 'CBSE', 0), (2, 'ICSE', 1);"
            "INSERT INTO CC_Class (ClassID, BoardID, ClassName, dataSyncState) VALUES (10, 1, 'Ten', 1), "
            "(11, 1, 'Eleven', 0), (20, 2, 'Nine', 0);"
            "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName, dataSyncState) VALUES (100, 10, 'Maths', 0), "
            "(110, 11, 'Physics', 1), (200, 20, 'Biology', 0);"
            "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName, dataSyncState) VALUES "
            "(1000, 100, 2, 'Geometry ', 0), (1001, 100, 1, 'Algebra', 1), (1002, 100, 3, 'Empty', 0), "
            "(1100, 110, 1, 'Motion', 0), (2000, 200, 1, 'Cells', 0);"
            "INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName, dataSyncState) VALUES "
            "(5, 1001, 2, 'Roots', 1), (6, 1001, 1, 'Terms', 0), (7, 2000, 1, 'Walls', 0);"
            "INSERT INTO T_CustomTest (CustomTestID, CustomTestName, SubjectID, DataSyncState) VALUES "
            "(1, 'Maths only', 100, 1), (2, 'Mixed', 100, 0), (3, NULL, 200, 0);"
            "INSERT INTO T_CustomTestSubject (CustomTestID, SubjectID) VALUES (1, 100), (2, 100), (2, 200), (3, 200);"
            // The shipped question types count as uploaded here.
            "UPDATE CC_QuestionType SET dataSyncState = 0;"
            "INSERT INTO CC_QuestionType (QuestionTypeID, QuestionTypeName, dataSyncState) VALUES (900, 'Mine', 1);"
            // Algebra: 3 approved, 2 unapproved; the upload state written in either letter case.
            "INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, IsApproved, UploadStatus, dataSyncState) VALUES "
            "(1, 1001, 5, 1, 'done', 0), (2, 1001, 5, 1, 'Upload', 1), (3, 1001, 6, 1, 'upload', 1), "
            "(4, 1001, 6, 0, 'DONE', 0), (5, 1001, 5, 0, 'Upload', 1), (6, 1000, 0, 0, 'done', 0), "
            "(7, 1100, 0, 0, NULL, 1);"
            "INSERT INTO CC_FlashCard (FlashCardID, ChapterID, dataSyncState) VALUES (1, 1001, 1), (2, 1001, 0), "
            "(3, 1000, 0);"));
    }

    // Keeps the rows in the order the query returns them, so each comparison checks that order as
    // well as the names.
    static QStringList names(const QList<UploadListRow>& rows)
    {
        QStringList list;
        for (const UploadListRow& r : rows)
            list << r.name;
        return list;
    }
    // Chapter and topic lists are compared by their shown texts, in list order.
    static QStringList texts(const QList<ChapterItem>& items)
    {
        QStringList list;
        for (const ChapterItem& i : items)
            list << i.text;
        return list;
    }
};

// allowed is the raw limit text handed to SubjectLimit::read, and expected lists the row names in
// grid order.
struct GridCase
{
    const char* allowed;
    int entity;
    bool modifiedOnly;
    QStringList expected;
};

} // namespace

TEST_F(UploadListQueriesTest, GridRowsOfEveryEntityFollowTheChoiceAndTheUsersSubjects)
{
    // Names an empty expectation for the cases whose grid lists no row.
    const QStringList none;
    // Worked cases: under limit 100 the custom test Mixed drops out because it also covers subject
    // 200, and Biology's custom test 3 goes with it. The trailing space of "Geometry " stays in
    // its grid name. Topics come as full course paths, with Roots before Terms even though Roots
    // has TopicNo 2.
    const GridCase cases[] = {
        { "", EntityBoards, false, { "CBSE", "ICSE" } },
        { "", EntityBoards, true, { "ICSE" } },
        { "", EntityClasses, false, { "Ten(CBSE)", "Eleven(CBSE)", "Nine(ICSE)" } },
        // A changed class is listed though its board is not changed.
        { "", EntityClasses, true, { "Ten(CBSE)" } },
        { "", EntitySubjects, false, { "Maths(CBSE-Ten)", "Physics(CBSE-Eleven)", "Biology(ICSE-Nine)" } },
        { "", EntitySubjects, true, { "Physics(CBSE-Eleven)" } },
        { "", EntityChapters, true, { "Algebra(CBSE-Ten-Maths)" } },
        { "", EntityTopics, false,
            { "CBSE-Ten-Maths-Algebra-Roots", "CBSE-Ten-Maths-Algebra-Terms", "ICSE-Nine-Biology-Cells-Walls" } },
        { "", EntityCustomTest, false, { "Maths only", "Mixed", "" } },
        { "", EntityCustomTest, true, { "Maths only" } },
        { "", EntityQuestionTypes, true, { "Mine" } },
        { "", EntityQuestions, false, none },
        // A user of Maths alone.
        { "100", EntityBoards, false, { "CBSE" } },
        { "100", EntityClasses, false, { "Ten(CBSE)" } },
        { "100", EntitySubjects, false, { "Maths(CBSE-Ten)" } },
        { "100", EntityChapters, false,
            { "Geometry (CBSE-Ten-Maths)", "Algebra(CBSE-Ten-Maths)", "Empty(CBSE-Ten-Maths)" } },
        { "100", EntityTopics, false, { "CBSE-Ten-Maths-Algebra-Roots", "CBSE-Ten-Maths-Algebra-Terms" } },
        { "100", EntityCustomTest, false, { "Maths only" } },
        { "100", EntityQuestionTypes, false, none },
        { "100", EntityQuestionTypes, true, none },
        // A limit that is no id list shows nothing, never everything.
        { "100 OR 1=1", EntityBoards, false, none },
        { "100,,200", EntitySubjects, false, none },
        { "x", EntityTopics, false, none },
        { "0", EntityCustomTest, false, none },
    };
    for (const GridCase& c : cases) {
        // The empty limit is the administrator's.
        UploadListQueries store(*modMainModule::DBConnection, SubjectLimit::read(QLatin1String(c.allowed), true));
        // The streamed text names the limit, the entity and the choice, so a failing case can be
        // told apart in the loop.
        EXPECT_EQ(names(store.gridRows(c.entity, c.modifiedOnly)), c.expected)
            << "limit '" << c.allowed << "' entity " << c.entity << (c.modifiedOnly ? " changed" : " all");
    }
}

TEST_F(UploadListQueriesTest, CourseListsKeepToTheUsersSubjects)
{
    UploadListQueries all(*modMainModule::DBConnection, SubjectLimit::everySubject());
    // The unlimited store lists both boards, the two classes of board 1 and the one subject of
    // class 10.
    EXPECT_EQ(names(all.boards()), (QStringList { "CBSE", "ICSE" }));
    EXPECT_EQ(names(all.classes(1)), (QStringList { "Ten", "Eleven" }));
    EXPECT_EQ(names(all.subjects(10)), (QStringList { "Maths" }));

    // Physics (110) sits under Eleven and CBSE, so only those appear. Maths of class 10 and its
    // chapters, ids and chapter list all come back empty.
    UploadListQueries limited(*modMainModule::DBConnection, SubjectLimit::read(QStringLiteral("110"), false));
    EXPECT_EQ(names(limited.boards()), (QStringList { "CBSE" }));
    EXPECT_EQ(names(limited.classes(1)), (QStringList { "Eleven" }));
    EXPECT_TRUE(limited.subjects(10).isEmpty());
    EXPECT_TRUE(limited.subjectChapterIds(100).isEmpty());
    EXPECT_TRUE(limited.chapterItems(false, 100, Filter::All, false).isEmpty());

    // A limit carrying statement text is no id list, so every list it cuts is empty.
    UploadListQueries malformed(
        *modMainModule::DBConnection, SubjectLimit::read(QStringLiteral("110;DROP TABLE CC_Board"), false));
    EXPECT_TRUE(malformed.boards().isEmpty());
    EXPECT_TRUE(malformed.subjects(11).isEmpty());
    // The board count staying at two shows that the limit text changed no table.
    EXPECT_EQ(modMainModule::DBConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Board")).toInt(), 2);
}

TEST_F(UploadListQueriesTest, ChapterItemsCountTheQuestionsOfTheApprovalStateOrTheFlashCards)
{
    UploadListQueries store(*modMainModule::DBConnection, SubjectLimit::everySubject());
    // The last argument picks the approval state. false counts Algebra's unapproved questions 4
    // and 5, and true counts its approved 1 to 3. Geometry's only question, 6, is unapproved.
    // Items follow ChapterNumber, and here the trailing space of "Geometry " is dropped.
    EXPECT_EQ(texts(store.chapterItems(false, 100, Filter::All, false)),
        (QStringList { "1) Algebra(Que:2)", "2) Geometry(Que:1)", "3) Empty(Que:0)" }));
    EXPECT_EQ(texts(store.chapterItems(false, 100, Filter::All, true)),
        (QStringList { "1) Algebra(Que:3)", "2) Geometry(Que:0)", "3) Empty(Que:0)" }));
    // HoldingRows drops Empty, which has no counted row. HoldingChangedRows also drops Geometry,
    // whose question 6 has dataSyncState 0, while Algebra keeps question 5 at 1.
    EXPECT_EQ(texts(store.chapterItems(false, 100, Filter::HoldingRows, false)),
        (QStringList { "1) Algebra(Que:2)", "2) Geometry(Que:1)" }));
    EXPECT_EQ(texts(store.chapterItems(false, 100, Filter::HoldingChangedRows, false)),
        (QStringList { "1) Algebra(Que:2)" }));
    // Algebra holds cards 1 and 2 and Geometry holds card 3. Only card 1 is changed, so the
    // changed filter keeps one chapter.
    EXPECT_EQ(texts(store.chapterItems(true, 100, Filter::All, false)),
        (QStringList { "1) Algebra(Flashcard:2)", "2) Geometry(Flashcard:1)", "3) Empty(Flashcard:0)" }));
    EXPECT_EQ(store.chapterItems(true, 100, Filter::HoldingChangedRows, false).size(), 1);
    // A subject with chapters but no questions.
    EXPECT_TRUE(store.chapterItems(false, 200, Filter::HoldingRows, false).isEmpty());
    // Cells has no question, yet the All filter still lists it with a count of 0.
    EXPECT_EQ(texts(store.chapterItems(false, 200, Filter::All, false)), (QStringList { "1) Cells(Que:0)" }));
    // The chapter ids come in ChapterNumber order: 1001 (1), 1000 (2), 1002 (3).
    EXPECT_EQ(store.subjectChapterIds(100), (QList<qint64> { 1001, 1000, 1002 }));
    // Topics are ordered by TopicNo and numbered, so Terms (1) comes before Roots (2), unlike the
    // topic grid.
    EXPECT_EQ(names(store.topics({ 1001 })), (QStringList { "1) Terms", "2) Roots" }));
}

TEST_F(UploadListQueriesTest, CountsFollowTheUploadStateWhateverItsLetterCase)
{
    UploadListQueries store(*modMainModule::DBConnection, SubjectLimit::everySubject());
    const QList<qint64> algebra { 1001 };
    const QList<qint64> both { 1000, 1001 };
    // In Algebra the unapproved questions are 4 ('DONE') and 5 ('Upload'), and the approved ones
    // are 1 ('done'), 2 ('Upload') and 3 ('upload').
    EXPECT_EQ(store.totalCount(false, algebra, false), 2);
    EXPECT_EQ(store.totalCount(false, algebra, true), 3);
    EXPECT_EQ(store.waitingCount(false, algebra, {}, false), 1); // "Upload"
    EXPECT_EQ(store.uploadedCount(false, algebra, {}, false), 1); // "DONE"
    EXPECT_EQ(store.waitingCount(false, algebra, {}, true), 2); // "Upload", "upload"
    // Across both chapters the uploaded unapproved rows are 4 ('DONE') and 6 ('done').
    EXPECT_EQ(store.uploadedCount(false, both, {}, false), 2);
    // Within topics the waiting count takes both approval states.
    EXPECT_EQ(store.waitingCount(false, algebra, { 5 }, true), 2);
    // Topic 5 holds questions 1, 2 and 5. Questions 2 and 5 wait, and only question 1 counts as
    // uploaded.
    EXPECT_EQ(store.uploadedCount(false, algebra, { 5 }, true), 1);
    // Flash cards carry no upload state. Card 1 (dataSyncState 1) waits, and cards 2 and 3 (0)
    // count as uploaded.
    EXPECT_EQ(store.totalCount(true, algebra, false), 2);
    EXPECT_EQ(store.waitingCount(true, both, {}, false), 1);
    EXPECT_EQ(store.uploadedCount(true, both, {}, false), 2);
    // An empty chapter list counts nothing for either kind, rather than every chapter.
    for (bool flashcards : { false, true }) {
        EXPECT_EQ(store.totalCount(flashcards, {}, false), 0);
        EXPECT_EQ(store.waitingCount(flashcards, {}, {}, false), 0);
        EXPECT_EQ(store.uploadedCount(flashcards, {}, {}, false), 0);
    }
}

TEST_F(UploadListQueriesTest, OnlyWaitingQuestionsAreSentUntilTheyAreQueuedAgain)
{
    UploadListQueries store(*modMainModule::DBConnection, SubjectLimit::everySubject());
    // Only Algebra's approved questions that wait are sent: 2 and 3. Geometry's question 6 is
    // 'done', so nothing goes from there.
    EXPECT_EQ(store.questionIdsToSend({ 1001 }, true), (QList<qint64> { 2, 3 }));
    EXPECT_EQ(store.questionIdsToSend({ 1000 }, false), QList<qint64>());
    // With true, only changed cards are sent (card 1). With false, every card of the chapters is
    // sent.
    EXPECT_EQ(store.flashcardIdsToSend({ 1000, 1001 }, true), (QList<qint64> { 1 }));
    EXPECT_EQ(store.flashcardIdsToSend({ 1000, 1001 }, false), (QList<qint64> { 1, 2, 3 }));

    // Queuing Geometry's unapproved questions leaves every other question as it was.
    EXPECT_EQ(store.requeue(false, { 1000 }, {}, false), 1);
    // Question 6 is now waiting. Algebra's question 4 keeps 'DONE', so only question 5 waits
    // there.
    EXPECT_EQ(store.questionIdsToSend({ 1000 }, false), (QList<qint64> { 6 }));
    EXPECT_EQ(store.questionIdsToSend({ 1001 }, false), (QList<qint64> { 5 }));
    // Rows already in a state, or never marked, are left alone when asked.
    EXPECT_EQ(
        store.requeue(false, { 1001 }, {}, true, UploadListQueries::Requeue::AllNotIn, QStringLiteral("done")), 2);
    // AllNotIn 'done' reaches questions 2 and 3, since question 1 is already 'done'. NeverMarked
    // reaches question 7, whose state is NULL, and makes it waiting.
    EXPECT_EQ(store.requeue(false, { 1100 }, {}, false, UploadListQueries::Requeue::NeverMarked), 1);
    EXPECT_EQ(store.questionIdsToSend({ 1100 }, false), (QList<qint64> { 7 }));
    // Flash cards: every card of the chapters, whatever its state; topics are not asked for.
    EXPECT_EQ(store.requeue(true, { 1000, 1001 }, {}, true), 3);
    // Requeuing marks all three cards changed, so the changed-only list now holds every card.
    EXPECT_EQ(store.flashcardIdsToSend({ 1000, 1001 }, true), (QList<qint64> { 1, 2, 3 }));
    EXPECT_EQ(store.requeue(true, { 1000 }, { 5 }, true), 0);
    // An empty chapter list requeues nothing.
    EXPECT_EQ(store.requeue(false, {}, {}, true), 0);
}

TEST_F(UploadListQueriesTest, TheLatestUpdateDateIsReadOnlyForUploadTables)
{
    modMainModule::DBConnection->execute(
        QStringLiteral("UPDATE CC_Board SET LastUpdateDate = '2026-03-04 10:11:12' WHERE BoardID = 2"));
    UploadListQueries store(*modMainModule::DBConnection, SubjectLimit::everySubject());
    // Only the date part of the stored timestamp comes back, and the table name is accepted in
    // lower case.
    EXPECT_EQ(store.latestUpdateDate(QStringLiteral("cc_board")), QStringLiteral("2026-03-04"));
    // No topic row carries a date here, and a name with statement text answers empty as well.
    EXPECT_EQ(store.latestUpdateDate(QStringLiteral("cc_topic")), QString());
    EXPECT_EQ(store.latestUpdateDate(QStringLiteral("CC_Board; DELETE FROM CC_Board")), QString());
    // The board count staying at two shows that the appended DELETE removed nothing.
    EXPECT_EQ(modMainModule::DBConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Board")).toInt(), 2);
}
