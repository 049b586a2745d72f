// The local side of the site synchronisation: the rows it sends, read by id as plain values, the id
// lists of a whole-database upload, and the marking of a row the site took.

#include "UploadTestSupport.h"

#include "core/Globals.h"
#include "platform/Database.h"
#include "upload/SiteSyncLocalRows.h"

#include <functional>
#include <gtest/gtest.h>

using modMainModule::DBConnection;
using upload::LocalRow;
using upload::SiteSyncLocalRows;

namespace {

class SiteSyncLocalRowsTest : public UploadTest
{
protected:
    void local(const QString& sql, const QVariantList& params = {}) { DBConnection->execute(sql, params); }
    void addCatalogue()
    {
        local(QStringLiteral(
            "INSERT INTO CC_Board (BoardID, BoardName, dataSyncState) VALUES (1, 'B', 1), (2, 'Lone', 1)"));
        local(
            QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName, dataSyncState) VALUES (10, 1, 'C', 1), "
                           "(11, 3, 'Orphan', 1)"));
        local(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName, dataSyncState) "
                             "VALUES (20, 10, 'S', 1)"));
        local(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterName, dataSyncState) "
                             "VALUES (30, 20, 'Ch', 1), (31, 20, 'Ch2', 1)"));
        local(QStringLiteral(
            "INSERT INTO CC_Topic (TopicID, ChapterID, TopicName, dataSyncState) VALUES (40, 30, 'T', 1)"));
        local(QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, dataSyncState) VALUES (50, 31, 1)"));
        local(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, dataSyncState, "
                             "UploadStatus, RecordGUID) VALUES (60, 30, 1, 1, 'upload', '{Q60}')"));
        local(
            QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect) VALUES (62, 60, 0), (61, 60, 1)"));
        local(QStringLiteral(
            "INSERT INTO T_CustomTest (CustomTestID, CustomTestName, dataSyncState) VALUES (70, 'X', 1)"));
        local(QStringLiteral("INSERT INTO CC_QuestionType (QuestionTypeID, QuestionTypeName, QuestionTypeID1, "
                             "dataSyncState) VALUES (117, 'Mine', 17, 1)"));
    }
};

struct Entity
{
    const char* name; // as the upload screen names it
    std::function<std::optional<LocalRow>(SiteSyncLocalRows&, qint64)> read;
    qint64 id;
    const char* table;
    const char* key;
    const char* nameColumn;
    const char* expectedName;
};

const Entity kEntities[] = {
    { "Boards", &SiteSyncLocalRows::board, 1, "CC_Board", "BoardID", "BoardName", "B" },
    { "Classes", &SiteSyncLocalRows::classRow, 10, "CC_Class", "ClassID", "ClassName", "C" },
    { "Subjects", &SiteSyncLocalRows::subject, 20, "CC_Subject", "SubjectID", "SubjectName", "S" },
    { "Chapters", &SiteSyncLocalRows::chapter, 30, "CC_Chapter", "ChapterID", "ChapterName", "Ch" },
    { "Topics", &SiteSyncLocalRows::topic, 40, "CC_Topic", "TopicID", "TopicName", "T" },
    { "Flashcards", &SiteSyncLocalRows::flashCard, 50, "CC_FlashCard", "FlashCardID", "FlashCardID", "50" },
    { "Questions", &SiteSyncLocalRows::question, 60, "CC_Question", "QuestionID", "RecordGUID", "{Q60}" },
    { "Custom Test", &SiteSyncLocalRows::customTest, 70, "T_CustomTest", "CustomTestID", "CustomTestName", "X" },
    { "Question Types", &SiteSyncLocalRows::questionType, 117, "CC_QuestionType", "QuestionTypeID", "QuestionTypeName",
        "Mine" },
};

} // namespace

// Every entity: its row by id with its columns by name, none for an id that is not there, and the
// mark of an uploaded row on that row alone.
TEST_F(SiteSyncLocalRowsTest, EachEntityIsReadByIdAndMarkedAlone)
{
    addCatalogue();
    SiteSyncLocalRows rows(*DBConnection);
    for (const Entity& e : kEntities) {
        const std::optional<LocalRow> row = e.read(rows, e.id);
        ASSERT_TRUE(row.has_value()) << e.name;
        EXPECT_EQ(row->value(QLatin1String(e.key)).toLongLong(), e.id) << e.name;
        EXPECT_EQ(row->value(QLatin1String(e.nameColumn)).toString(), QLatin1String(e.expectedName)) << e.name;
        EXPECT_FALSE(e.read(rows, 999).has_value()) << e.name;

        const QString state = QStringLiteral("SELECT dataSyncState FROM %1 WHERE %2 = ?")
                                  .arg(QLatin1String(e.table), QLatin1String(e.key));
        EXPECT_TRUE(rows.markUploaded(QLatin1String(e.name), e.id)) << e.name;
        EXPECT_EQ(DBConnection->scalar(state, { e.id }).toInt(), 0) << e.name;
    }
    // Only the rows named were marked; a question is also "done".
    EXPECT_EQ(DBConnection->scalar(QStringLiteral("SELECT dataSyncState FROM CC_Board WHERE BoardID = 2")).toInt(), 1);
    EXPECT_EQ(DBConnection->scalar(QStringLiteral("SELECT UploadStatus FROM CC_Question")).toString(),
        QStringLiteral("done"));
    // An entity with no rows of its own marks nothing.
    EXPECT_FALSE(rows.markUploaded(QStringLiteral("boards"), 2));
    EXPECT_FALSE(rows.markUploaded(QStringLiteral("All"), 2));
    EXPECT_EQ(DBConnection->scalar(QStringLiteral("SELECT dataSyncState FROM CC_Board WHERE BoardID = 2")).toInt(), 1);

    // Marks in a batch reach the file when the batch ends.
    {
        db::BatchedTransaction batch(*DBConnection, 50);
        EXPECT_TRUE(rows.markUploaded(QStringLiteral("Boards"), 2, &batch));
        batch.finish();
    }
    EXPECT_EQ(DBConnection->scalar(QStringLiteral("SELECT dataSyncState FROM CC_Board WHERE BoardID = 2")).toInt(), 0);
}

TEST_F(SiteSyncLocalRowsTest, TheRowsThatGoWithARowAndTheListsOfAWholeUpload)
{
    addCatalogue();
    local(QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText, RecordGUID) "
                         "VALUES (4, 'p', '{Q60}')"));
    local(QStringLiteral("INSERT INTO CC_Submitter (SubmitterID, FirstName, LastName) VALUES (8, 'Ann', NULL)"));
    SiteSyncLocalRows rows(*DBConnection);

    const QList<LocalRow> answers = rows.answers(60);
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers[0].value(QStringLiteral("AnswerID")).toInt(), 61);
    EXPECT_EQ(answers[1].value(QStringLiteral("AnswerID")).toInt(), 62);
    EXPECT_TRUE(rows.answers(61).isEmpty());

    ASSERT_TRUE(rows.passage(QStringLiteral("{Q60}")).has_value());
    EXPECT_EQ(rows.passage(QStringLiteral("{Q60}"))->value(QStringLiteral("GroupID")).toInt(), 4);
    EXPECT_FALSE(rows.passage(QStringLiteral("' OR ''='")).has_value());
    EXPECT_EQ(rows.baseTypeOf(117), 17);

    const auto submitter = rows.submitterName(8);
    ASSERT_TRUE(submitter.has_value());
    EXPECT_EQ(submitter->first, QStringLiteral("Ann"));
    EXPECT_EQ(submitter->last, QString());
    EXPECT_FALSE(rows.submitterName(9).has_value());

    // Down the catalogue: the class whose board is not there is not listed.
    const QList<qint64> boards = rows.boardIds();
    EXPECT_EQ(boards, (QList<qint64> { 1, 2 }));
    const QList<qint64> classes = rows.classIds(boards);
    EXPECT_EQ(classes, QList<qint64> { 10 });
    const QList<qint64> subjects = rows.subjectIds(classes);
    EXPECT_EQ(subjects, QList<qint64> { 20 });
    const QList<qint64> chapters = rows.chapterIds(subjects);
    EXPECT_EQ(chapters, (QList<qint64> { 30, 31 }));
    EXPECT_EQ(rows.flashCardIds(chapters), QList<qint64> { 50 });
    EXPECT_EQ(rows.questionIds(chapters), QList<qint64> { 60 });
    EXPECT_EQ(rows.questionIds({ 31 }), QList<qint64> {});
    EXPECT_EQ(rows.customTestIds(), QList<qint64> { 70 });
    // No parents, no children (and no statement with an empty list).
    EXPECT_TRUE(rows.classIds({}).isEmpty());
    EXPECT_TRUE(rows.questionIds({}).isEmpty());
}
