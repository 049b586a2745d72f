/*
 * Checks how GetComments and GetCommentFont choose one T_Comment row for a test, a question type,
 * an optional section and an optional mark. The fixture inserts rows in a fixed order, and the
 * cases rely on that order wherever several rows match. Missing rows and null columns come back as
 * empty text, while a mark that is no number throws platform::Error.
 */
#include "PaperTestSupport.h"

#include "papers/SectionComments.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

using papers::GetCommentFont;
using papers::GetComments;

namespace {

class SectionCommentsTest : public PaperTest
{
protected:
    // Test 5 gets rows of types 2, 3, 8, 9 and 10, and test 6 gets one row of type 2. Type 2 of
    // test 5 has three rows, so which one is returned shows how the lookup filters.
    void SetUp() override
    {
        PaperTest::SetUp();
        // Written in this order on purpose: the first row of type 2 has neither the lowest mark
        // nor the first section.
        addRow(5, 2, 4, QStringLiteral("Section B"), QStringLiteral("B four"), QStringLiteral("Tahoma"));
        addRow(5, 2, 2, QStringLiteral("Section A"), QStringLiteral("A two"), QStringLiteral("Verdana"));
        addRow(5, 2, 4, QStringLiteral("Section A"), QStringLiteral("A four"), QStringLiteral("Georgia"));
        addRow(5, 8, 4, QStringLiteral("A \"B\""), QStringLiteral("quoted"), QStringLiteral("Courier"));
        // Comment and font are NULL here, and the lookup must turn both into "".
        addRow(5, 3, 1, QStringLiteral("Section A"), QVariant(), QVariant());
        // A fractional mark; the case "half a mark" finds it by the text "0.5".
        addRow(5, 9, 0.5, QStringLiteral("S"), QStringLiteral("half"), QStringLiteral("Arial"));
        // A NULL section, with a comment holding markup, an entity, a double space and a trailing
        // space.
        addRow(5, 10, 3, QVariant(), QStringLiteral("<B>Show</B> your&nbsp; working. "),
            QStringLiteral("Arial Unicode MS"));
        // Same type and section as a test 5 row, so it is returned only when test 6 is asked for.
        addRow(6, 2, 4, QStringLiteral("Section A"), QStringLiteral("other test"), QStringLiteral("Symbol"));
    }

    // Values are bound as parameters, and the list follows the column order, so section comes last
    // although it is the fourth argument. SolveQue is always 1.
    static void addRow(qint64 test, qint64 type, const QVariant& mark, const QVariant& section, const QVariant& comment,
        const QVariant& font)
    {
        exec(QStringLiteral("insert into T_Comment (CustomTestID, QuestionTypeID, SolveQue, Mark, comment, "
                            "commentFont, SectionName) values (?, ?, 1, ?, ?, ?, ?)"),
            { test, type, mark, comment, font, section });
    }
};

// Without a section the mark is ignored: "4" and "2" both give the first type 2 row, "B four".
// With a section and no or empty mark, the first row of that section wins, which is "A two", not
// "A four".
TEST_F(SectionCommentsTest, MarkFiltersOnlyTogetherWithASection)
{
    const struct
    {
        const char* name;
        qint64 test;
        qint64 type;
        QString section;
        QVariant mark;
        const char* comment;
        const char* font;
    } cases[] = {
        { "type only", 5, 2, QString(), QVariant(), "B four", "Tahoma" },
        { "section and mark", 5, 2, QStringLiteral("Section A"), QStringLiteral("4"), "A four", "Georgia" },
        { "numeric mark", 5, 2, QStringLiteral("Section A"), 4, "A four", "Georgia" },
        { "fractional mark", 5, 2, QStringLiteral("Section A"), 4.0, "A four", "Georgia" },
        { "section, empty mark", 5, 2, QStringLiteral("Section A"), QString(), "A two", "Verdana" },
        { "section, no mark", 5, 2, QStringLiteral("Section A"), QVariant(), "A two", "Verdana" },
        { "mark without section", 5, 2, QString(), QStringLiteral("4"), "B four", "Tahoma" },
        { "other mark without section", 5, 2, QString(), QStringLiteral("2"), "B four", "Tahoma" },
        { "section in other case", 5, 2, QStringLiteral("section a"), QStringLiteral("4"), "A four", "Georgia" },
        { "no such section", 5, 2, QStringLiteral("Section C"), QStringLiteral("4"), "", "" },
        { "no such mark", 5, 2, QStringLiteral("Section A"), QStringLiteral("3"), "", "" },
        { "quotes in the section", 5, 8, QStringLiteral("A \"B\""), QStringLiteral("4"), "quoted", "Courier" },
        { "half a mark", 5, 9, QStringLiteral("S"), QStringLiteral("0.5"), "half", "Arial" },
        { "null comment and font", 5, 3, QStringLiteral("Section A"), QStringLiteral("1"), "", "" },
        { "test without rows", 7, 2, QString(), QVariant(), "", "" },
        { "spliced condition", 5, 2, QStringLiteral("x\" or \"1\"=\"1"), QVariant(), "", "" },
        { "other test", 6, 2, QString(), QVariant(), "other test", "Symbol" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetComments(c.test, c.type, c.section, c.mark), QString::fromUtf8(c.comment));
        EXPECT_EQ(GetCommentFont(c.test, c.type, c.section, c.mark), QString::fromUtf8(c.font));
    }
    // With no mark given, this call acts like the cases that pass no mark.
    EXPECT_EQ(GetCommentFont(5, 2, QStringLiteral("Section A")), QStringLiteral("Verdana"));
}

TEST_F(SectionCommentsTest, MarkupAndSpacesComeBackUnchanged)
{
    EXPECT_EQ(GetComments(5, 10, QString(), QVariant()), QStringLiteral("<B>Show</B> your&nbsp; working. "));
    EXPECT_EQ(GetCommentFont(5, 10, QString()), QStringLiteral("Arial Unicode MS"));
}

TEST_F(SectionCommentsTest, AMarkThatIsNoNumberIsAnErrorOnlyWithASection)
{
    // With a section, a mark that does not parse as a number throws. Without a section the mark is
    // never read, so "four" still gives "B four".
    EXPECT_THROW(GetComments(5, 2, QStringLiteral("Section A"), QStringLiteral("4 or 1=1")), platform::Error);
    EXPECT_THROW(GetCommentFont(5, 2, QStringLiteral("Section A"), QStringLiteral("four")), platform::Error);
    EXPECT_EQ(GetComments(5, 2, QString(), QStringLiteral("four")), QStringLiteral("B four"));
}

} // namespace
