// Generating a test while another copy of the program works on the same database file: while the
// draw's questions and notices wait for the user the other copy saves as usual, and afterwards the
// test is stored whole or not at all.

#include "BuilderTestSupport.h"

#include "TestProgramFolder.h"
#include "testbuilder/clsQuizloom.h"

using namespace modMainModule;

namespace {

struct SharedCase
{
    const char* name;
    QString chapters;
    int count;
    int answer; // to a question of the draw (6 Yes, 7 No)
    QStringList told; // parts of what the boxes said
    int stored; // questions of the stored test; 0: nothing stored
};

class SharedFileGeneration : public BuilderTest, public ::testing::WithParamInterface<SharedCase>
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        SelectedLevelList.clear();
        ExcludedQuestionIDList.clear();
        exec(QStringLiteral("DELETE FROM CC_Question"));
        conn().begin();
        // Motion: eleven objective questions, three of them without a duration. Heat: a passage of four.
        for (int id = 701; id <= 711; ++id)
            addQuestion(id, 1, 1, 0, id <= 703 ? 0 : 2);
        for (int id = 721; id <= 724; ++id)
            addQuestion(id, 2, 11, 5, 3);
        conn().commit();
    }

    void addQuestion(int id, int chapter, int type, qint64 group, double minutes)
    {
        exec(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, "
                            "Marks, Duration, IsApproved, GroupId) VALUES (?, ?, 0, ?, 1, 1, ?, 1, ?)"),
            { id, chapter, type, minutes, group });
    }

    qint64 allTestRows()
    {
        return count(QStringLiteral("T_CustomTest")) + count(QStringLiteral("T_CustomTestSubject"))
            + count(QStringLiteral("T_CustomTestQues")) + count(QStringLiteral("T_Comment"));
    }
};

TEST_P(SharedFileGeneration, TheOtherProgramSavesWhileABoxIsOpen)
{
    const SharedCase& c = GetParam();
    SecondProgram other(folder->databasePath(), TestProgramFolder::key().toUtf8());
    ASSERT_TRUE(other.holdsTheFile()) << other.firstLine().toStdString();
    QStringList saves;
    saveWhileBoxesOpen(other, saves);
    dialogs->answer(c.answer);

    clsQuizloom store;
    store.Generation.boardIds = QStringLiteral("1");
    store.Generation.calculateFromQuestionDuration = true;
    testbuilder::CreateRequest r;
    r.testTypeId = 2;
    r.testTypeText = QStringLiteral("1) Unit Test");
    r.testName = QStringLiteral("Shared");
    r.subjectIds = QStringLiteral("1");
    r.subjectNames = QStringLiteral("1) Physics");
    r.count = c.count;
    r.durationMinutes = 60;
    r.chapterIds = c.chapters;
    const qint64 rowsBefore = allTestRows();
    const qint64 id = store.CreateTest(r);

    ASSERT_FALSE(saves.isEmpty()) << "no box was shown";
    for (const QString& answer : saves)
        EXPECT_EQ(answer, QStringLiteral("ok"));
    for (const QString& part : c.told)
        EXPECT_TRUE(dialogs->saw(part)) << part.toStdString() << "\n"
                                        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("CC_Question"), QStringLiteral("ChapterID = 3")), saves.size());
    EXPECT_EQ(conn().transactionDepth(), 0);
    if (c.stored == 0) {
        EXPECT_EQ(id, 0);
        EXPECT_EQ(allTestRows(), rowsBefore);
        return;
    }
    ASSERT_GT(id, 0);
    EXPECT_EQ(count(QStringLiteral("T_CustomTestQues"), QStringLiteral("CustomTestID = %1").arg(id)), c.stored);
    EXPECT_EQ(count(QStringLiteral("T_CustomTestSubject"), QStringLiteral("CustomTestID = %1").arg(id)), 1);
    EXPECT_FALSE(value(QStringLiteral("SELECT TestDetails FROM T_CustomTest WHERE CustomTestID = ?"), { id })
                     .toString()
                     .isEmpty());
    // Nothing is left holding the file.
    EXPECT_EQ(other.run(QStringLiteral("UPDATE T_CustomTest SET DataSyncState = 1 WHERE CustomTestID = %1").arg(id)),
        QStringLiteral("ok"));
}

// While the draw asks about the missing durations, a question it drew is withdrawn and another
// changes its marks, by another program or on this program's own connection: the test holds the
// rest, with the marks the questions have when it is stored.
TEST_F(SharedFileGeneration, QuestionsChangedWhileABoxIsOpenAreStoredAsTheyAreThen)
{
    for (const bool byOtherProgram : { true, false }) {
        SCOPED_TRACE(byOtherProgram ? "other program" : "own connection");
        exec(QStringLiteral("UPDATE CC_Question SET IsApproved = 1, Marks = 1"));
        SecondProgram other(folder->databasePath(), TestProgramFolder::key().toUtf8());
        ASSERT_TRUE(other.holdsTheFile()) << other.firstLine().toStdString();
        const QStringList changes { QStringLiteral("UPDATE CC_Question SET IsApproved = 0 WHERE QuestionID = 705"),
            QStringLiteral("UPDATE CC_Question SET Marks = 4 WHERE QuestionID = 706") };
        bool changed = false;
        dialogs->whileOpen([&](const dialogs::Request&) {
            if (changed)
                return;
            changed = true;
            for (const QString& sql : changes) {
                if (byOtherProgram)
                    EXPECT_EQ(other.run(sql), QStringLiteral("ok"));
                else
                    exec(sql);
            }
        });
        dialogs->answer(6);

        clsQuizloom store;
        store.Generation.boardIds = QStringLiteral("1");
        store.Generation.calculateFromQuestionDuration = true;
        testbuilder::CreateRequest r;
        r.testTypeId = 2;
        r.testTypeText = QStringLiteral("1) Unit Test");
        r.testName = QStringLiteral("Changed");
        r.subjectIds = QStringLiteral("1");
        r.subjectNames = QStringLiteral("1) Physics");
        r.count = 11;
        r.durationMinutes = 60;
        r.chapterIds = QStringLiteral("1");
        const qint64 id = store.CreateTest(r);
        ASSERT_TRUE(changed) << "no box was shown";
        ASSERT_GT(id, 0);
        const QString ofTest = QStringLiteral("CustomTestID = %1").arg(id);
        EXPECT_EQ(count(QStringLiteral("T_CustomTestQues"), ofTest), 10);
        EXPECT_EQ(count(QStringLiteral("T_CustomTestQues"), ofTest + QStringLiteral(" AND QuestionID = 705")), 0);
        EXPECT_EQ(
            value(QStringLiteral("SELECT TotalMarks FROM T_CustomTest WHERE CustomTestID = ?"), { id }).toDouble(),
            13.0);
        dialogs->whileOpen({});
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, SharedFileGeneration,
    ::testing::Values(
        // Every question of Motion: three have no duration, and the user goes on.
        SharedCase { "MissingDurationsYes", "1", 11, 6, { "Duration has not been set for question ids: " }, 11 },
        SharedCase { "MissingDurationsNo", "1", 11, 7, { "Duration has not been set" }, 0 },
        // Three asked, the passage of four comes whole.
        SharedCase { "PassageOverflow", "2", 3, 6, { "did not total up to requested number of questions." }, 4 },
        SharedCase { "Shortage", "1", 20, 6, { "Requested Questions: 20", "Available Questions: 11" }, 0 },
        SharedCase { "AbsurdCount", "1", 99999, 6, { "Requested Questions: 99999", "Available Questions: 11" }, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
