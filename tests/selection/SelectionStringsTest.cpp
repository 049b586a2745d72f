/*
 * Checks the window-free helpers behind the selection dialog on hand-built rows. They cover the
 * six selection-string forms, the distinct id lists, the question and mark totals and the level
 * condition. They also cover finding missing sections, checking section numbers, carrying minutes
 * into hours and reading a leading number.
 */
#include "selection/SelectionStrings.h"

#include <gtest/gtest.h>

using namespace selection;

namespace {

// Builds a chapter-form row whose id and chapterId are both the chapter. The number falls back to
// the chapter id when none is given.
SelectionRow chapterRow(const QString& chapter, const QString& type, const QString& marks, const QString& count,
    const QString& section, const QString& number = QString())
{
    SelectionRow r;
    r.id = r.chapterId = chapter;
    r.number = number.isEmpty() ? chapter : number;
    r.typeId = type;
    r.marks = marks;
    r.count = count;
    r.section = section;
    return r;
}

// The two rows of the format's own example.
QList<SelectionRow> exampleRows()
{
    // The first row is 3 questions of type 1 worth 2 marks in section 1, and the second is 2 of
    // type 4 worth 1 mark in section 2.
    return { chapterRow("12", "1", "2", "3", "1"), chapterRow("15", "4", "1", "2", "2") };
}

} // namespace

TEST(SelectionStrings, ChapterFormsOfTheExample)
{
    EXPECT_EQ(selectionString(exampleRows(), SelectionForm::ChapterType), QStringLiteral("12=1=3=1,15=4=2=2,"));
    EXPECT_EQ(selectionString(exampleRows(), SelectionForm::ChapterMarks), QStringLiteral("12=2=3=1,15=1=2=2,"));
}

TEST(SelectionStrings, TopicAndSubjectFormsKeepTheirFieldOrder)
{
    SelectionRow topic;
    topic.id = "7";
    topic.chapterId = "3";
    topic.typeId = "2";
    topic.marks = "4";
    topic.count = "5";
    // Topic forms write chapter=topic=type=count or chapter=topic=marks=count, and each entry ends
    // with a comma.
    EXPECT_EQ(selectionString({ topic }, SelectionForm::TopicType), QStringLiteral("3=7=2=5,"));
    EXPECT_EQ(selectionString({ topic }, SelectionForm::TopicMarks), QStringLiteral("3=7=4=5,"));
    // Subject forms drop the chapter and use the id as the subject.
    EXPECT_EQ(selectionString({ topic }, SelectionForm::SubjectType), QStringLiteral("7=2=5,"));
    EXPECT_EQ(selectionString({ topic }, SelectionForm::SubjectMarks), QStringLiteral("7=4=5,"));
}

// A count that is not above 0 makes no entry in any form and no id in any list.
TEST(SelectionStrings, CountsNotAboveZeroGiveNothing)
{
    // The cases are zero, text, empty, blank, negative and a zero written with a decimal point.
    const QStringList notCounts = { "0", "abc", "", " ", "-2", "0.0" };
    for (const QString& count : notCounts) {
        const QList<SelectionRow> rows = { chapterRow("12", "1", "2", count, "1") };
        for (SelectionForm form : { SelectionForm::ChapterType, SelectionForm::ChapterMarks, SelectionForm::TopicType,
                 SelectionForm::TopicMarks, SelectionForm::SubjectType, SelectionForm::SubjectMarks })
            EXPECT_TRUE(selectionString(rows, form).isEmpty()) << count.toStdString();
        EXPECT_TRUE(distinctIds(rows, IdField::Id).isEmpty()) << count.toStdString();
        EXPECT_EQ(totalQuestions(rows), 0);
        EXPECT_EQ(totalMarks(rows), 0.0);
    }
}

TEST(SelectionStrings, DistinctIdsInFirstAppearanceOrderWholeEntries)
{
    // Chapter 12 is counted twice and chapter 4 has count 0.
    const QList<SelectionRow> rows
        = { chapterRow("12", "1", "2", "3", "1", "5"), chapterRow("12", "2", "1", "1", "1", "5"),
              chapterRow("1", "1", "1", "2", "1", "51"), chapterRow("4", "1", "1", "0", "1", "9") };
    // Chapter 12 is listed once, ahead of 1, in the order the ids first appear, and chapter 4 is
    // left out.
    EXPECT_EQ(distinctIds(rows, IdField::ChapterId), QStringLiteral("12,1"));
    // 5 and 51 are compared as whole entries, so 5 does not swallow 51.
    EXPECT_EQ(distinctIds(rows, IdField::Number), QStringLiteral("5,51"));
    EXPECT_EQ(distinctIds({}, IdField::Id), QString());
}

TEST(SelectionStrings, TotalsOverCountedRows)
{
    QList<SelectionRow> rows = exampleRows();
    // A row with count 0 adds nothing to either total.
    rows << chapterRow("20", "1", "5", "0", "1");
    EXPECT_EQ(totalQuestions(rows), 5);
    EXPECT_DOUBLE_EQ(totalMarks(rows), 3 * 2 + 2 * 1);
    rows << chapterRow("21", "1", "0.5", "3", "1");
    // 3 × 0.5 adds 1.5 to the earlier 8, so marks may be fractional.
    EXPECT_DOUBLE_EQ(totalMarks(rows), 9.5);
}

TEST(SelectionStrings, DifficultyCondition)
{
    struct Case
    {
        bool l1, l2, l3;
        const char* expected;
    };
    // Each ticked level adds its number in ascending order, and no ticked level gives an empty
    // string.
    const Case cases[] = { { true, true, true, "1,2,3" }, { true, true, false, "1,2" }, { true, false, true, "1,3" },
        { false, true, true, "2,3" }, { false, true, false, "2" }, { true, false, false, "1" },
        { false, false, true, "3" }, { false, false, false, "" } };
    for (const Case& c : cases)
        EXPECT_EQ(difficultyCondition(c.l1, c.l2, c.l3), QLatin1String(c.expected));
}

TEST(SelectionStrings, MissingSections)
{
    struct Case
    {
        QStringList sections; // of rows with a count
        QStringList missing;
    };
    // Missing sections are those from 1 up to the highest section used by a counted row that no
    // counted row uses. {1, 3} misses 2, {4} misses 1 to 3, and repeats do not matter.
    const QList<Case> cases = { { { "1", "3" }, { "2" } }, { { "3", "1", "1" }, { "2" } }, { { "1", "2" }, {} },
        { { "4" }, { "1", "2", "3" } }, { { "1" }, {} } };
    for (const Case& c : cases) {
        QList<SelectionRow> rows;
        for (const QString& s : c.sections)
            rows << chapterRow("1", "1", "1", "1", s);
        // The section 7 of a row with no count does not raise the highest section.
        rows << chapterRow("2", "1", "1", "0", "7"); // no count: its section does not count
        EXPECT_EQ(missingSections(rows), c.missing) << c.sections.join(',').toStdString();
    }
}

TEST(SelectionStrings, SectionNumbersAreWholeNumbersInRange)
{
    EXPECT_TRUE(isSectionNumber("1", 5));
    EXPECT_TRUE(isSectionNumber(" 5 ", 5));
    // A number must be whole, at least 1, no more than the given maximum and written with the
    // digits 0 to 9. Surrounding spaces are trimmed.
    for (const char* bad : { "0", "6", "2.5", "x", "", "-1", "1a", "٣" })
        EXPECT_FALSE(isSectionNumber(QString::fromUtf8(bad), 5)) << bad;
}

TEST(SelectionStrings, MinutesCarryIntoHours)
{
    struct Case
    {
        const char *hours, *minutes, *hoursAfter, *minutesAfter;
        bool changed;
    };
    // Each case gives hours and minutes before and after the carry and whether anything changed.
    // Minutes of 60 or more become minutes / 60 hours, replacing any hours typed, and keep the
    // remainder (120 gives 2 and 0). A value of 59 and two empty boxes are left as they are.
    const Case cases[] = { { "", "75", "1", "15", true }, { "3", "75", "1", "15", true },
        { "2", "59", "2", "59", false }, { "", "120", "2", "0", true }, { "", "", "", "", false } };
    for (const Case& c : cases) {
        QString h = QLatin1String(c.hours), m = QLatin1String(c.minutes);
        EXPECT_EQ(carryMinutes(h, m), c.changed);
        EXPECT_EQ(h, QLatin1String(c.hoursAfter));
        EXPECT_EQ(m, QLatin1String(c.minutesAfter));
    }
}

TEST(SelectionStrings, LeadingNumber)
{
    // Leading spaces are skipped and the numeric prefix is read, including a decimal part or a
    // minus sign. Text with no prefix reads as 0.
    EXPECT_EQ(leadingNumber(" 12abc"), 12);
    EXPECT_EQ(leadingNumber("2.5"), 2.5);
    EXPECT_EQ(leadingNumber("abc"), 0);
    EXPECT_EQ(leadingNumber("-3"), -3);
    EXPECT_EQ(leadingNumber(""), 0);
}
