/*
 * Tests GetPreviousTestQIDList against a program database seeded with rows that link custom tests
 * to subjects and questions. It takes a comma list of subject ids and a count of the newest tests
 * to use, where 0 means every test. It answers with the matching question ids joined by commas.
 */
#include "core/PreviousTests.h"
#include "common/TestProgramFolder.h"
#include "core/SharedConnection.h"
#include "platform/Database.h"

namespace {

class PreviousTests : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        auto& conn = modMainModule::SharedConnection();
        // Test 1: subjects 1 and 2; test 2: subject 1; test 3: subject 3.
        for (auto [test, subject] : { std::pair { 1, 1 }, { 1, 2 }, { 2, 1 }, { 3, 3 } })
            conn.execute(QStringLiteral("INSERT INTO T_CustomTestSubject (CustomTestID, SubjectID) VALUES (?, ?)"),
                { test, subject });
        // Question 11 belongs to both test 1 and test 2, so the expected lists show that each id
        // comes back only once.
        for (auto [test, question] : { std::pair { 1, 10 }, { 1, 11 }, { 2, 11 }, { 2, 12 }, { 3, 30 } })
            conn.execute(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (?, ?)"),
                { test, question });
    }
};

TEST_F(PreviousTests, TakesEveryOrTheNewestTestsOfTheSubjects)
{
    struct Case
    {
        QString subjects;
        int count;
        QString expected;
    };
    // For example, "1" with count 1 keeps only test 2, giving 11,12. "2" with count 1 finds test 1
    // alone, giving 10,11.
    const Case cases[] = {
        { "1", 0, "10,11,12" }, { "1,2", 0, "10,11,12" }, { "3", 0, "30" }, { "1", 1, "11,12" }, // test 2 is the newest
        { "1,2", 2, "10,11,12" }, // subject rows: (2,1), (1,2) or (1,1)
        { "2", 1, "10,11" }, { "4", 0, "" }, { "", 0, "" },
        { "1) OR (1=1", 0, "" }, // not an id list: nothing, no statement
    };
    for (const auto& c : cases)
        EXPECT_EQ(modUtility::GetPreviousTestQIDList(c.subjects, c.count), c.expected)
            << c.subjects.toStdString() << " n=" << c.count;
}

} // namespace
