/*
 * Checks the text builders used for test summaries: duration wording, test type ids and names by
 * list position, mark=count lists, type-wise blueprint strings, wrapped chapter and topic lines,
 * and the details text for a created and an edited test. Each builder gets fixed values and is
 * compared with an exact string, so CR LF line ends and trailing blanks are spelled out.
 */
#include "core/CustomTestFormats.h"

#include <gtest/gtest.h>

using namespace customtest;

namespace {

// One parameter set: minutes in, expected wording out.
struct DurationCase
{
    double minutes;
    const char* text;
};

class FormatDurationTest : public ::testing::TestWithParam<DurationCase>
{
};

TEST_P(FormatDurationTest, WritesHoursAndMinutes)
{
    EXPECT_EQ(modUtility::FormatDuration(GetParam().minutes), QString::fromUtf8(GetParam().text));
}

// Below an hour the fraction is kept ("12.5 Min."), yet 59.5 already becomes "1 Hr. ". From there
// minutes round half to even, so 60.5 gives 60 and 61.5 gives 62.
INSTANTIATE_TEST_SUITE_P(Durations, FormatDurationTest,
    ::testing::Values(DurationCase { 45, "45 Min." }, DurationCase { 90, "1 Hr. 30 Min." },
        DurationCase { 120, "2 Hr. " }, // the blank stays where no minutes follow
        DurationCase { 60.5, "1 Hr. " }, // rounded half to even: 60
        DurationCase { 61.5, "1 Hr. 2 Min." }, // half to even: 62
        DurationCase { 59, "59 Min." }, DurationCase { 59.5, "1 Hr. " }, DurationCase { 12.5, "12.5 Min." },
        DurationCase { 0, "0 Min." }, DurationCase { 150, "2 Hr. 30 Min." }));

// List positions 0 to 9 map to ids that are not in ascending order (position 4 is 9, position 5 is
// 7). Names are numbered by position; ids 12 and 13 have empty names. Positions outside 0 to 9
// give id 0, and ids 0 and 1 give no name.
TEST(TestTypes, ListPositionsGiveStoredIdsAndNames)
{
    const int ids[] = { 2, 3, 4, 6, 9, 7, 8, 10, 12, 13 };
    const char* names[] = { "1) Unit Test", "2) Final Test", "3) Objective Test", "4) Question Type Wise",
        "5) Mark Wise", "6) Select Your Questions", "7) Chapter Wise Questions", "8) Topic Wise Questions", "", "" };
    for (int pos = 0; pos < 10; ++pos) {
        EXPECT_EQ(testTypeIdAt(pos), ids[pos]) << pos;
        EXPECT_EQ(testTypeName(ids[pos]), QString::fromUtf8(names[pos])) << pos;
    }
    EXPECT_EQ(testTypeIdAt(-1), 0);
    EXPECT_EQ(testTypeIdAt(10), 0);
    EXPECT_EQ(testTypeName(1), QString());
    EXPECT_EQ(testTypeName(0), QString());
}

TEST(MarkCountList, RowsWithACountOnly)
{
    // Rows whose count is empty or only blanks are dropped; the rest are joined as "mark=count"
    // with commas and no trailing comma.
    EXPECT_EQ(markCountList({ { "1", "" }, { "2", "5" }, { "3", "  " }, { "4", "3" } }), QStringLiteral("2=5,4=3"));
    EXPECT_EQ(markCountList({ { "1", "4" }, { "2", "" }, { "3", "2" } }), QStringLiteral("1=4,3=2"));
    EXPECT_EQ(markCountList({ { "1", "" } }), QString());
}

// Rows are left out when a selected count is "0" or empty, or when the type is empty. A kept row
// writes fields two to eight joined by "=" and ends in "/", without the type name. An empty last
// field becomes "0", as "=5=2=2===0/" shows.
TEST(TypeWiseBlueprint, ThePartsExampleAndRowsLeftOut)
{
    const QList<BlueprintRow> rows {
        { "Multiple Choice", "1", "2", "5", "5", "Answer all", "1", "1" },
        { "Fill in the blanks", "4", "3", "0", "0", "never", "1", "3" }, // "0" selected
        { "Short Answer", "5", "3", "", "", "never", "1", "3" }, // nothing selected
        { "", "", "3", "4", "4", "no type", "1", "3" }, // no type in the row
        { "True or False", "4", "1", "10", "8", "Any eight", "2", "2" },
    };
    EXPECT_EQ(typeWiseBlueprint(rows), QStringLiteral("1=2=5=5=Answer all=1=1/4=1=10=8=Any eight=2=2/"));
    EXPECT_EQ(typeWiseBlueprint({ { "Essay", "", "5", "2", "2", "", "", "" } }), QStringLiteral("=5=2=2===0/"));
    EXPECT_EQ(typeWiseBlueprint({}), QString());
}

// A list over 100 characters is cut into 100-character lines each ending CR LF, with the label
// only on the first; 250 characters give 100, 100 and 50. With one long list only that list
// appears. Two short lists give topics first, then chapters. Passing false drops the final CR LF.
TEST(CourseLines, ShortAndLongLists)
{
    const QString chapters150 = QString(QStringLiteral("12,")).repeated(50);
    ASSERT_EQ(chapters150.size(), 150);
    EXPECT_EQ(courseLines(chapters150, QStringLiteral("7,8")),
        QStringLiteral("Chapters : ") + chapters150.left(100) + QStringLiteral("\r\n") + chapters150.mid(100)
            + QStringLiteral("\r\n"));

    const QString topics250 = QString(QStringLiteral("1234,")).repeated(50);
    EXPECT_EQ(courseLines(QStringLiteral("1,2"), topics250),
        QStringLiteral("Topics : ") + topics250.left(100) + QStringLiteral("\r\n") + topics250.mid(100, 100)
            + QStringLiteral("\r\n") + topics250.mid(200) + QStringLiteral("\r\n"));

    EXPECT_EQ(
        courseLines(QStringLiteral("1,2"), QStringLiteral("5")), QStringLiteral("Topics : 5\r\nChapters : 1,2\r\n"));
    EXPECT_EQ(courseLines(QStringLiteral("1,2"), QString()), QStringLiteral("Chapters : 1,2\r\n"));
    EXPECT_EQ(courseLines(QStringLiteral("1,2"), QString(), false), QStringLiteral("Chapters : 1,2"));
}

// The creation text lists type, subject, each panel line, Total Marks only when non-zero, Total
// Time via FormatDuration and the course lines, but no question count. The edited text looks up
// the type name from its id (7 gives "6) Select Your Questions"), adds Total Questions, and trims
// the chapter list. It has no final CR LF.
TEST(TestDetails, CreatedAndEditedSummaries)
{
    CreatedSummary c;
    c.testTypeText = QStringLiteral("5) Mark Wise");
    c.subjectNames = QStringLiteral("1) Physics 2) Chemistry");
    c.panelLines = { QStringLiteral("Mark: 2, Selected questions: 5") };
    c.totalMarks = 12.5;
    c.durationMinutes = 90;
    c.chapterList = QStringLiteral("3,4");
    EXPECT_EQ(testDetailsAtCreation(c),
        QStringLiteral("Test Type: 5) Mark Wise\r\nSubject: 1) Physics 2) Chemistry\r\nMark: 2, Selected "
                       "questions: 5\r\nTotal Marks: 12.5\r\nTotal Time: 1 Hr. 30 Min.\r\nChapters : 3,4\r\n"));
    c.totalMarks = 0; // no marks line
    EXPECT_FALSE(testDetailsAtCreation(c).contains(QStringLiteral("Total Marks")));
    EXPECT_FALSE(testDetailsAtCreation(c).contains(QStringLiteral("Total Questions")));

    EditedSummary e;
    e.testTypeId = 7;
    e.subjectNames = QStringLiteral("Physics,Chemistry");
    e.questionCount = 25;
    e.totalMarks = 40;
    e.durationMinutes = 45;
    e.chapterList = QStringLiteral(" 1,2 ");
    e.topicList = QStringLiteral("9");
    EXPECT_EQ(testDetailsAfterEdit(e),
        QStringLiteral("Test Type: 6) Select Your Questions\r\nSubject: Physics,Chemistry\r\nTotal Questions: "
                       "25\r\nTotal Marks: 40\r\nTotal Time: 45 Min.\r\nTopics : 9\r\nChapters : 1,2"));
    e.testTypeId = 12; // no fixed name
    // Id 12 has no fixed name, so the type line stays empty.
    EXPECT_TRUE(testDetailsAfterEdit(e).startsWith(QStringLiteral("Test Type: \r\n")));
}

} // namespace
