// The one course query: boards, classes and subjects on the connection given, cut to the user's
// subject limit, in id or name order; and the rights table through the common course lists.

#include "CatalogueTestSupport.h"
#include "CourseRights.h"

#include "core/UserRights.h"
#include "forms/CourseChain.h"
#include "forms/CourseLists.h"
#include "forms/CourseQueries.h"
#include "platform/ComboList.h"

#include <QTemporaryDir>
#include <memory>

namespace {

QStringList names(const coursequeries::Rows& rows)
{
    QStringList out;
    for (const coursequeries::Row& r : rows)
        out << r.name;
    return out;
}

enum class Level { Boards, Classes, Subjects };

class CourseRightsTest : public CatalogueTest, public ::testing::WithParamInterface<std::tuple<CourseRightsCase, Level>>
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        addCourseRightsTree(conn());
        takeCourseRights(std::get<0>(GetParam()));
    }
    void TearDown() override
    {
        resetCourseRights();
        CatalogueTest::TearDown();
    }
};

TEST_P(CourseRightsTest, TheQueryListsWhatTheLimitAllows)
{
    const auto& [c, level] = GetParam();
    const SubjectLimit limit = UserRights::subjectLimit();
    switch (level) {
    case Level::Boards:
        EXPECT_EQ(names(coursequeries::boards(conn(), limit)), c.boards);
        EXPECT_EQ(names(coursequeries::boards(conn(), limit, coursequeries::Order::ByName)), c.boards);
        break;
    case Level::Classes:
        EXPECT_EQ(names(coursequeries::classes(conn(), kNorth, limit)), c.classesOfNorth);
        EXPECT_EQ(names(coursequeries::classes(conn(), kNorth, limit, coursequeries::Order::ByName)), c.classesOfNorth);
        break;
    case Level::Subjects:
        EXPECT_EQ(names(coursequeries::subjects(conn(), kEight, limit)), c.subjectsOfEight);
        EXPECT_EQ(names(coursequeries::subjects(conn(), kNine, limit)), c.subjectsOfNine);
        break;
    }
}

// The common course lists of the catalogue windows, the question windows and the imports: every
// board and class, and only the user's subjects.
TEST_P(CourseRightsTest, TheCommonCourseChainShowsOnlyTheAllowedSubjects)
{
    const auto& [c, level] = GetParam();
    QWidget window;
    auto* boards = new TwoColumnCombo(&window);
    auto* classes = new TwoColumnCombo(&window);
    auto* subjects = new TwoColumnCombo(&window);
    CourseChain chain(&window, { boards, classes, subjects });
    chain.load();
    chooseRow(boards, QStringLiteral("North"));
    switch (level) {
    case Level::Boards:
        EXPECT_EQ(rowTexts(boards), QStringList { "ALL" } + kEveryBoard);
        break;
    case Level::Classes:
        EXPECT_EQ(rowTexts(classes), kEveryClassOfNorth);
        break;
    case Level::Subjects:
        chooseRow(classes, QStringLiteral("Eight"));
        EXPECT_EQ(rowTexts(subjects), c.subjectsOfEight);
        chooseRow(classes, QStringLiteral("Nine"));
        EXPECT_EQ(rowTexts(subjects), c.subjectsOfNine);
        break;
    }
}

// The lists of the test builder and the template window.
TEST_P(CourseRightsTest, TheBuilderCourseListsShowOnlyTheAllowedSubjects)
{
    const auto& [c, level] = GetParam();
    TwoColumnList list;
    switch (level) {
    case Level::Boards:
        courselists::fillBoards(&list);
        EXPECT_EQ(rowTexts(&list), kEveryBoard);
        break;
    case Level::Classes:
        courselists::fillClasses(&list, QString::number(kNorth));
        EXPECT_EQ(rowTexts(&list), (QStringList { "1) Eight", "2) Nine" }));
        break;
    case Level::Subjects:
        courselists::fillSubjects(&list, QStringLiteral("%1,%2").arg(kEight).arg(kNine));
        QStringList expected;
        for (const QString& name : c.subjectsOfEight + c.subjectsOfNine)
            expected << QStringLiteral("%1) %2").arg(expected.size() + 1).arg(name);
        EXPECT_EQ(rowTexts(&list), expected);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Users, CourseRightsTest,
    ::testing::Combine(
        ::testing::ValuesIn(courseRightsCases()), ::testing::Values(Level::Boards, Level::Classes, Level::Subjects)));

class CourseQueriesTest : public CatalogueTest
{
};

// Name order ignores letter case and keeps rows of one name in id order; names are trimmed.
TEST_F(CourseQueriesTest, NameOrderIgnoresCaseAndKeepsIdOrderWithinAName)
{
    exec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'west'), (2, ' Alpha '), (3, 'beta'),"
                        " (4, 'ALPHA'), (5, 'Beta')"));
    EXPECT_EQ(names(coursequeries::boards(conn(), SubjectLimit::everySubject())),
        (QStringList { "west", "Alpha", "beta", "ALPHA", "Beta" }));
    EXPECT_EQ(names(coursequeries::boards(conn(), SubjectLimit::everySubject(), coursequeries::Order::ByName)),
        (QStringList { "Alpha", "ALPHA", "beta", "Beta", "west" }));
}

// Each id of the limit is bound: a long limit lists what it names, and ids no subject has change
// nothing.
TEST_F(CourseQueriesTest, ALimitOfManyIdsListsWhatItNames)
{
    addCourseRightsTree(conn());
    SubjectLimit limit;
    for (qint64 id = 100; id < 1100; ++id)
        limit.ids << id;
    limit.ids << 9 << 2;
    EXPECT_EQ(names(coursequeries::boards(conn(), limit)), kEveryBoard);
    EXPECT_EQ(names(coursequeries::classes(conn(), kNorth, limit)), QStringList { "Eight" });
    EXPECT_EQ(names(coursequeries::subjects(conn(), kEight, limit)), QStringList { "Physics" });
}

// The database import lists another file of the same layout: the rows come from the connection
// given, not from the database in use.
TEST_F(CourseQueriesTest, ListsTheConnectionGiven)
{
    addCourseRightsTree(conn());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.mdb"));
    TestProgramFolder::makeDatabase(path);
    db::Connection other;
    other.open(path, TestProgramFolder::key().toUtf8());
    other.execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'East')"));
    other.execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Six')"));
    other.execute(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Art')"));
    const SubjectLimit every = SubjectLimit::everySubject();
    EXPECT_EQ(names(coursequeries::boards(other, every)), QStringList { "East" });
    EXPECT_EQ(names(coursequeries::classes(other, 1, every)), QStringList { "Six" });
    EXPECT_EQ(names(coursequeries::subjects(other, 1, every)), QStringList { "Art" });
    EXPECT_EQ(names(coursequeries::boards(conn(), every)), kEveryBoard);
}

} // namespace
