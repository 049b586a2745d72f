/*
 * Exercises the PickedQuestions model, which moves questions between an offered list and a chosen
 * list and reports counts, total marks and comma-joined id and section strings, along with the
 * free helpers for cell text, legacy fonts, level names and minute splitting. Most tests start
 * from offered(), a fixed four-question pool, then call choose, remove, addGroup or removeGroup
 * and check both lists, since each move takes a row out of one list and appends it to the end of
 * the other. Section tests turn sectioning on and set the count before choosing, so new rows get a
 * default section that setSection may only replace with a whole number within that count.
 */
#include "selection/PickedQuestions.h"

#include <gtest/gtest.h>

using selection::PickedQuestion;
using selection::PickedQuestions;

namespace {

PickedQuestion question(qint64 id, qint64 chapter, qint64 type, double marks, qint64 group = 0)
{
    PickedQuestion q;
    q.id = id;
    q.chapterId = chapter;
    q.typeId = type;
    q.marks = marks;
    q.groupId = group;
    // Type 0 leaves typeName empty, which is what lets the fallback test see the substitute name
    // applied.
    q.typeName = type == 0 ? QString() : QStringLiteral("Type %1").arg(type);
    return q;
}

QList<qint64> ids(const QList<PickedQuestion>& rows)
{
    QList<qint64> out;
    for (const PickedQuestion& q : rows)
        out << q.id;
    return out;
}

// Chapter 12 type 1: 1, 2, 3 (group 7: 2 and 3); chapter 15 type 4: 4.
PickedQuestions offered()
{
    PickedQuestions p;
    p.setAvailable(
        { question(1, 12, 1, 2), question(2, 12, 1, 3, 7), question(3, 12, 1, 1, 7), question(4, 15, 4, 5) });
    return p;
}

} // namespace

TEST(PickedQuestions, ChoosingMovesInOrderOfChoosingAndTotals)
{
    PickedQuestions p = offered();
    // Choosing index 2 of [1,2,3,4] takes question 3 and returns 0, its place in the selected
    // list; index 0 then takes question 1, which lands at selected place 1.
    EXPECT_EQ(p.choose(2, QString()), 0); // question 3
    EXPECT_EQ(p.choose(0, QString()), 1); // question 1
    EXPECT_EQ(ids(p.selected()), QList<qint64>({ 3, 1 }));
    EXPECT_EQ(ids(p.available()), QList<qint64>({ 2, 4 }));
    EXPECT_EQ(p.count(), 2);
    // Question 3 carries 1 mark and question 1 carries 2, so the total is 3.
    EXPECT_DOUBLE_EQ(p.totalMarks(), 3.0);
    EXPECT_EQ(p.questionList(), QStringLiteral("3,1"));
    // Only two questions remain on offer, so index 5 is out of range, returns -1 and changes
    // nothing.
    EXPECT_EQ(p.choose(5, QString()), -1);
    EXPECT_EQ(p.count(), 2);
}

TEST(PickedQuestions, AChosenQuestionIsNeverOfferedAgain)
{
    PickedQuestions p = offered();
    p.choose(0, QString());
    // Question 1 is already selected, so re-offering it is filtered out and only question 9
    // appears.
    p.setAvailable({ question(1, 12, 1, 2), question(9, 12, 1, 2) });
    EXPECT_EQ(ids(p.available()), QList<qint64>({ 9 }));
}

TEST(PickedQuestions, AQuestionWithoutTypeNameTakesTheFallback)
{
    PickedQuestions p;
    p.setAvailable({ question(1, 12, 0, 2) });
    p.choose(0, QStringLiteral("Not Selected"));
    EXPECT_EQ(p.selected().at(0).typeName, QStringLiteral("Not Selected"));
}

// Removing puts a question back on offer only when it fits the chapter row and type shown.
struct RemoveCase
{
    const char* name;
    qint64 currentChapter, currentType;
    bool backOnOffer;
};

class PickedQuestionsRemove : public ::testing::TestWithParam<RemoveCase>
{
};

TEST_P(PickedQuestionsRemove, GoesBackOnlyWhenItFits)
{
    const RemoveCase& c = GetParam();
    PickedQuestions p = offered();
    p.choose(0, QString()); // question 1, chapter 12, type 1
    EXPECT_EQ(p.remove(0, c.currentChapter, c.currentType), c.backOnOffer);
    EXPECT_EQ(p.count(), 0);
    // Whether or not the question returns to the offered list, it always leaves the selected list.
    EXPECT_EQ(p.availableIndex(1) >= 0, c.backOnOffer);
    if (c.backOnOffer) {
        // A returned question is appended after the remaining offered rows rather than restored to
        // its old place.
        EXPECT_EQ(p.available().last().id, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Filters, PickedQuestionsRemove,
    ::testing::Values(RemoveCase { "NothingChosen", 0, 0, true }, RemoveCase { "SameType", 0, 1, true },
        RemoveCase { "SameTypeAndChapter", 12, 1, true }, RemoveCase { "OtherType", 0, 4, false },
        RemoveCase { "OtherChapter", 15, 1, false }, RemoveCase { "ChapterWithoutType", 12, 0, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PickedQuestions, GroupsMoveTheMembersShownInIdOrderUpToAZero)
{
    PickedQuestions p = offered();
    // Member 8 is filtered out (not on offer); the 0 ends the list.
    EXPECT_EQ(p.addGroup({ 3, 8, 2, 0, 4 }, QString()), 2);
    EXPECT_EQ(ids(p.selected()), QList<qint64>({ 3, 2 }));
    EXPECT_EQ(ids(p.available()), QList<qint64>({ 1, 4 }));
    // Both members return, appended in the order given, giving offered [1,4,2,3].
    EXPECT_EQ(p.removeGroup({ 2, 3 }, 0, 1), 2);
    EXPECT_EQ(p.count(), 0);
    EXPECT_EQ(ids(p.available()), QList<qint64>({ 1, 4, 2, 3 }));
}

TEST(PickedQuestions, SectionsPairWithQuestionsOnePerRow)
{
    PickedQuestions p = offered();
    p.setSectioned(true);
    p.setSectionCount(3);
    p.choose(0, QString());
    p.choose(0, QString());
    p.choose(0, QString());
    // Each newly chosen row starts in section 1.
    EXPECT_EQ(p.selected().at(0).section, QStringLiteral("1"));
    EXPECT_TRUE(p.setSection(1, QStringLiteral("3")));
    // Each refused value is outside 1..3, negative, non-numeric, blank or fractional, so row 2
    // keeps its default section.
    for (const char* refused : { "0", "4", "-1", "x", "", "2.5", " " })
        EXPECT_FALSE(p.setSection(2, QLatin1String(refused))) << refused;
    EXPECT_EQ(p.questionList(), QStringLiteral("1,2,3"));
    // Row 1 was set to 3 and rows 0 and 2 stayed at the default, giving 1,3,1.
    EXPECT_EQ(p.sectionList(), QStringLiteral("1,3,1"));
}

TEST(PickedQuestions, LoadedRowsWithoutASectionReadAsOne)
{
    PickedQuestions p;
    p.setSectioned(true);
    QList<PickedQuestion> rows = { question(5, 12, 1, 1), question(6, 12, 1, 1), question(7, 12, 1, 1) };
    rows[0].section = QStringLiteral("2");
    rows[2].section = QStringLiteral("junk");
    p.setSelected(rows);
    // Row 0 keeps its valid 2, while the empty section of row 1 and the unparsable one of row 2
    // both read as 1.
    EXPECT_EQ(p.sectionList(), QStringLiteral("2,1,1"));
    // Both lists must have the same number of entries so that each section pairs with its
    // question.
    EXPECT_EQ(p.sectionList().count(QLatin1Char(',')), p.questionList().count(QLatin1Char(',')));
}

TEST(PickedQuestionsCells, TextLevelFontAndDuration)
{
    struct Cell
    {
        const char* html;
        const char* plain;
        const char* shown;
    };
    // Plain text wins when it has content; when it is empty or blank, an image tag in either
    // letter case shows the image notice, and otherwise the cell is empty.
    for (const Cell& c :
        { Cell { "<P>Why?</P>", "Why?", "Why?" }, Cell { "<P><IMG src=\"a.png\"></P>", "", "Contains image..." },
            Cell { "<p><img src='a.png'></p>", " ", "Contains image..." }, Cell { "<P></P>", "", "" } })
        EXPECT_EQ(selection::questionCellText(QLatin1String(c.html), QLatin1String(c.plain)), QLatin1String(c.shown));

    EXPECT_EQ(selection::legacyFontOf(QStringLiteral("<FONT face=\"Kruti Dev 010\">x</FONT>")),
        QStringLiteral("Kruti Dev 010"));
    EXPECT_EQ(selection::legacyFontOf(QStringLiteral("<FONT face=\"CV Aakriti Regular\">x</FONT>")),
        QStringLiteral("CV Aakriti Regular"));
    // Font names are matched with their exact case, so the lower-case spelling is not recognised.
    EXPECT_EQ(selection::legacyFontOf(QStringLiteral("<FONT face=\"kruti dev 010\">x</FONT>")), QString());

    EXPECT_EQ(selection::levelName(1), QStringLiteral("Low"));
    EXPECT_EQ(selection::levelName(3), QStringLiteral("High"));
    // A level outside the known ones yields an empty name.
    EXPECT_EQ(selection::levelName(0), QString());

    struct Split
    {
        double minutes;
        const char *hours, *rest;
    };
    for (const Split& s : { Split { 70, "1", "10" }, Split { 45, "", "45" }, Split { 60, "1", "0" },
             Split { 0, "", "0" }, Split { 150, "2", "30" } }) {
        // The hours string starts non-empty so the cases below prove splitMinutes clears it when
        // there are no whole hours.
        QString h = QStringLiteral("9"), m;
        selection::splitMinutes(s.minutes, h, m);
        EXPECT_EQ(h, QLatin1String(s.hours)) << s.minutes;
        EXPECT_EQ(m, QLatin1String(s.rest)) << s.minutes;
    }
}
