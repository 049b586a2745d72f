/*
 * Tests the comma-separated id list helpers in core. The strict parser accepts only the exact form
 * joinIds writes; the lenient one drops unreadable items and can name the first one it dropped.
 * parseIdsOrFail reads like the lenient parser but raises platform::Error on an unreadable item,
 * and isIdList validates with or without blanks around items. The parameterised cases map each
 * text to its expected list, or to nullopt when it is refused.
 */
#include "core/IdList.h"

#include "platform/Error.h"

#include <gtest/gtest.h>

namespace {

struct StrictCase
{
    const char* text;
    // nullopt means the text is refused; an empty list is the valid result for an empty text.
    std::optional<QList<qint64>> ids;
};

class IdListStrict : public ::testing::TestWithParam<StrictCase>
{
};

TEST_P(IdListStrict, ReadsOnlyWhatTheProgramWrites)
{
    const StrictCase& c = GetParam();
    EXPECT_EQ(core::parseIdsStrict(QString::fromUtf8(c.text)), c.ids) << c.text;
}

// Leading zeros are read as decimal ("007" gives 7), and the largest qint64 is accepted while one
// more is refused, so an overflow is refused rather than wrapped.
INSTANTIATE_TEST_SUITE_P(Cases, IdListStrict,
    ::testing::Values(StrictCase { "", QList<qint64> {} }, StrictCase { "7", QList<qint64> { 7 } },
        StrictCase { "12,15,3", QList<qint64> { 12, 15, 3 } }, StrictCase { "0,007", QList<qint64> { 0, 7 } },
        StrictCase { "9223372036854775807", QList<qint64> { 9223372036854775807LL } },
        // refused: an empty item, a sign, a blank, another separator, a number above the range
        StrictCase { "1,,2", std::nullopt }, StrictCase { ",1", std::nullopt }, StrictCase { "1,", std::nullopt },
        StrictCase { "-1", std::nullopt }, StrictCase { "+1", std::nullopt }, StrictCase { "1, 2", std::nullopt },
        StrictCase { " 1", std::nullopt }, StrictCase { "1;2", std::nullopt }, StrictCase { "1 2", std::nullopt },
        StrictCase { "9223372036854775808", std::nullopt }, StrictCase { "99999999999999999999", std::nullopt },
        StrictCase { "1 OR 1=1", std::nullopt }, StrictCase { "1e3", std::nullopt },
        StrictCase { "\xd9\xa1", std::nullopt } /* an Arabic-Indic one is no ASCII digit */));

TEST(IdList, LenientReadsWhatTheOldCopiesRead)
{
    struct Case
    {
        const char* text;
        QList<qint64> ids;
    };
    // The lenient reader trims blanks, skips empty items and drops non-numbers, signed items and
    // overflowing ones while keeping the rest.
    const Case cases[] = {
        { "", {} },
        { "1, 2 ,3", { 1, 2, 3 } },
        { "1,,2,", { 1, 2 } },
        { "4,x,5", { 4, 5 } },
        { "-1,2", { 2 } },
        { "9223372036854775808,6", { 6 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::parseIdsLenient(QString::fromUtf8(c.text)), c.ids) << c.text;
}

TEST(IdList, LenientNamesTheFirstItemItDropsAndTheFailingParseRaisesIt)
{
    // Starts non-empty to show that the call overwrites it.
    QString refused = QStringLiteral("left over");
    EXPECT_EQ(core::parseIdsLenient(QStringLiteral(" 4 , ,x1, 5,y"), &refused), (QList<qint64> { 4, 5 }));
    // The first dropped item is reported trimmed; blank items are skipped and not counted as
    // dropped, and "y" comes later.
    EXPECT_EQ(refused, QStringLiteral("x1"));
    EXPECT_EQ(core::parseIdsLenient(QStringLiteral("4,,5 "), &refused), (QList<qint64> { 4, 5 }));
    // Nothing was dropped, so the text is cleared.
    EXPECT_TRUE(refused.isEmpty());

    // Blanks and empty items are tolerated here as in the lenient reader; only an unreadable item
    // raises.
    EXPECT_EQ(core::parseIdsOrFail(QStringLiteral(" 8,, 9,")), (QList<qint64> { 8, 9 }));
    EXPECT_TRUE(core::parseIdsOrFail(QString()).isEmpty());
    try {
        core::parseIdsOrFail(QStringLiteral("8,1 OR 1=1"));
        ADD_FAILURE() << "a list with a statement in it was read";
    } catch (const platform::Error& e) {
        // The error carries number 13, and its description quotes the offending item.
        EXPECT_EQ(e.number(), 13);
        EXPECT_TRUE(e.description().contains(QStringLiteral("\"1 OR 1=1\""))) << e.description().toStdString();
    }
    // The set form drops repeats as well as unreadable items.
    EXPECT_EQ(core::parseIdSetLenient(QStringLiteral("3,1,3,x")), (QSet<qint64> { 1, 3 }));
}

TEST(IdList, ValidatesWithOrWithoutBlanksAroundItems)
{
    struct Case
    {
        const char* text;
        bool strict;
        bool blanks;
    };
    // Strict validation refuses any blank. With Blanks::Allowed, spaces, tabs and newlines around
    // items pass, but a blank inside an item ("1 2") does not. Empty or blank-only text is invalid
    // in both modes.
    const Case cases[] = {
        { "1", true, true },
        { "12,15,3", true, true },
        { "1,2, 3", false, true },
        { " 1 ,\t2\n", false, true },
        { "", false, false },
        { " ", false, false },
        { "1,,2", false, false },
        { "1,", false, false },
        { "-1", false, false },
        { "1;DROP TABLE T", false, false },
        { "1 OR 1=1", false, false },
        { "1 2", false, false },
        { "99999999999999999999", false, false },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(core::isIdList(text), c.strict) << c.text;
        EXPECT_EQ(core::isIdList(text, core::Blanks::Allowed), c.blanks) << c.text;
    }
}

TEST(IdList, JoinsRemovesRepeatsInOrderAndValidates)
{
    EXPECT_EQ(core::joinIds({}), QString());
    EXPECT_EQ(core::joinIds({ 12, 15, 3 }), QStringLiteral("12,15,3"));
    EXPECT_EQ(core::uniqueIds({ 5, 3, 5, 1, 3 }), (QList<qint64> { 5, 3, 1 }));
    // What joinIds writes, parseIdsStrict reads back unchanged.
    EXPECT_EQ(*core::parseIdsStrict(core::joinIds({ 1, 22, 333 })), (QList<qint64> { 1, 22, 333 }));
    EXPECT_TRUE(core::isIdList(QStringLiteral("1,2")));
    EXPECT_FALSE(core::isIdList(QString()));
    EXPECT_FALSE(core::isIdList(QStringLiteral("1, 2")));
}

} // namespace
