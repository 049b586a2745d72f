// The kinds of question by name: which kinds carry a passage, the groups of kinds the windows and
// queries test for, the lists a query names them by, the base type a type's row names, and the kind
// a type behaves as (a built-in type itself, a user's own type its base type).

#include "core/QuestionKinds.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include "TestProgramFolder.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace questionkinds;

TEST(QuestionKinds, OnlyTheTwoPassageKindsAreComprehension)
{
    for (qint64 kind = 0; kind <= 120; ++kind)
        EXPECT_EQ(isComprehension(kind), kind == 11 || kind == 17) << kind;
    static_assert(Comprehension == 11 && OlderComprehension == 17 && FillInTheBlanks == 6);
}

struct TypeCase
{
    const char* name;
    qint64 typeId;
    qint64 storedBase; // baseTypeOf: what the row names, 0 without one
    std::optional<qint64> kind; // kindOf; none where the lookup reports an error
};

std::ostream& operator<<(std::ostream& os, const TypeCase& c)
{
    return os << c.name;
}

// User types: 101 behaves as a passage, 102 as an older passage, 103 as multiple correct, 104 names
// no base type; 150 has no row at all.
class QuestionKindsOfTypes : public ProgramTest, public ::testing::WithParamInterface<TypeCase>
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        modMainModule::DBConnection->execute(
            QStringLiteral("INSERT INTO CC_QuestionType (QuestionTypeID, QuestionTypeName, QuestionTypeID1) VALUES "
                           "(101, 'Own passage', 11), (102, 'Old passage', 17), (103, 'Pick many', 2), "
                           "(104, 'Unset', NULL)"));
    }
};

TEST_P(QuestionKindsOfTypes, BaseTypeAndKind)
{
    const TypeCase& c = GetParam();
    EXPECT_EQ(baseTypeOf(*modMainModule::DBConnection, c.typeId), c.storedBase);
    if (c.kind)
        EXPECT_EQ(kindOf(c.typeId), *c.kind);
    else
        EXPECT_THROW(kindOf(c.typeId), platform::Error);
}

INSTANTIATE_TEST_SUITE_P(Types, QuestionKindsOfTypes,
    ::testing::Values(TypeCase { "builtIn", FillInTheBlanks, FillInTheBlanks, FillInTheBlanks },
        TypeCase { "builtInPassage", Comprehension, Comprehension, Comprehension },
        // the older kinds have no row: the kind is the type itself
        TypeCase { "olderWithoutRow", OlderComprehension, 0, OlderComprehension },
        TypeCase { "lastBuiltInWithoutRow", kLastBuiltInType, 0, kLastBuiltInType }, TypeCase { "noType", 0, 0, 0 },
        TypeCase { "ownOnPassage", 101, Comprehension, Comprehension },
        TypeCase { "ownOnOlderPassage", 102, OlderComprehension, OlderComprehension },
        TypeCase { "ownOnMultiple", 103, MultipleCorrect, MultipleCorrect },
        TypeCase { "ownNamingNone", 104, 0, std::nullopt }, TypeCase { "ownWithoutRow", 150, 0, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuestionKinds, EveryKindFallsInTheGroupsItBelongsTo)
{
    const struct
    {
        qint64 type;
        bool comprehension, descriptive, older;
    } cases[] = {
        { 0, false, false, false },
        { SingleCorrect, false, false, false },
        { FillInTheBlanks, false, false, false },
        { VeryShortAnswer, false, true, false },
        { ShortAnswer, false, true, false },
        { MediumAnswer, false, true, false },
        { LongDescriptive, false, true, false },
        { Comprehension, true, false, false },
        { AssertionReason, false, false, false },
        { OlderDescriptive, false, false, true },
        { OlderDescriptiveLong, false, false, true },
        { OlderComprehension, true, false, true },
        { 18, false, false, false },
        { kLastBuiltInType + 1, false, false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isComprehension(c.type), c.comprehension) << c.type;
        EXPECT_EQ(isDescriptive(c.type), c.descriptive) << c.type;
        EXPECT_EQ(isOlderKind(c.type), c.older) << c.type;
    }
}

TEST(QuestionKinds, AListForAQueryNamesTheStoredIdsInTheOrderGiven)
{
    // The ids are what the question bank stores: a renumbered name would read other questions.
    EXPECT_EQ(sqlList({ SingleCorrect, MultipleCorrect, Multistep, TrueFalse, CompleteAnswer, FillInTheBlanks,
                  VeryShortAnswer, ShortAnswer, MediumAnswer, LongDescriptive, Comprehension, IntegerType,
                  MatchThePairs, AssertionReason, OlderDescriptive, OlderDescriptiveLong, OlderComprehension }),
        QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17"));
    EXPECT_EQ(sqlList({ Comprehension, SingleCorrect }), QStringLiteral("11,1"));
    EXPECT_EQ(sqlList({ TrueFalse }), QStringLiteral("4"));
    EXPECT_EQ(sqlList({}), QString());
}

} // namespace
