#include "core/IdList.h"

#include <gtest/gtest.h>

namespace {

struct StrictCase
{
    const char* text;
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

TEST(IdList, JoinsRemovesRepeatsInOrderAndValidates)
{
    EXPECT_EQ(core::joinIds({}), QString());
    EXPECT_EQ(core::joinIds({ 12, 15, 3 }), QStringLiteral("12,15,3"));
    EXPECT_EQ(core::uniqueIds({ 5, 3, 5, 1, 3 }), (QList<qint64> { 5, 3, 1 }));
    EXPECT_EQ(*core::parseIdsStrict(core::joinIds({ 1, 22, 333 })), (QList<qint64> { 1, 22, 333 }));
    EXPECT_TRUE(core::isIdList(QStringLiteral("1,2")));
    EXPECT_FALSE(core::isIdList(QString()));
    EXPECT_FALSE(core::isIdList(QStringLiteral("1, 2")));
}

} // namespace
