/*
 * Checks that UserRights answers every question from the row and subject list given to signIn.
 * Each RightsCase builds that row, signs in, and compares the admin, edit, delete and approve
 * answers, the allowed subject list and canSeeSubject against the expected values. TearDown signs
 * out after each case, so no right carries into the next case. The columns come as ints or as
 * strings such as "1.0" and " ".
 */
#include "core/UserRights.h"
#include "core/Globals.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace modMainModule;

namespace {

struct RightsCase
{
    const char* userId; // "" = nobody signed in
    int role;
    // col3 is written to row.canDelete and col4 to row.canEdit, as the test body shows.
    QVariant col3, col4, approved;
    const char* subjects;
    // expected
    bool admin, edit, del, approve;
    // The expected allowedSubjectIds text: "" for an administrator, "0" for a user without
    // subjects.
    const char* allowed;
    QList<qint64> visible, hidden;
};

// Names each case in gtest's output by user and role instead of a byte dump.
void PrintTo(const RightsCase& c, std::ostream* os)
{
    *os << (*c.userId ? c.userId : "nobody") << " role " << c.role;
}

class Rights : public ::testing::TestWithParam<RightsCase>
{
protected:
    void TearDown() override { UserRights::signOut(); }
};

TEST_P(Rights, AnswerFromTheSignedInUser)
{
    const RightsCase c = GetParam();
    UserRights::Row row;
    row.userId = QLatin1String(c.userId);
    row.userName = QStringLiteral("Someone");
    row.role = c.role;
    row.canDelete = c.col3;
    row.canEdit = c.col4;
    row.approvedStatus = c.approved;
    UserRights::signIn(row, QLatin1String(c.subjects));
    EXPECT_EQ(UserRights::isAdmin(), c.admin);
    EXPECT_EQ(UserRights::canEdit(), c.edit);
    EXPECT_EQ(UserRights::canDelete(), c.del);
    EXPECT_EQ(UserRights::canApprove(), c.approve);
    EXPECT_EQ(UserRights::allowedSubjectIds(), QLatin1String(c.allowed));
    for (qint64 id : c.visible)
        EXPECT_TRUE(UserRights::canSeeSubject(id)) << id;
    for (qint64 id : c.hidden)
        EXPECT_FALSE(UserRights::canSeeSubject(id)) << id;
}

// In ravi's case, col3 "1" gives delete and col4 "0" refuses edit. In tara's case, col4 "1.0"
// gives edit, col3 2 refuses delete, and subjects " " answer "0".
INSTANTIATE_TEST_SUITE_P(Users, Rights,
    ::testing::Values(RightsCase { "admin", 1, 0, 0, 0, "", true, true, true, true, "", { 1, 99 }, {} },
        RightsCase { "admin", 1, 0, 0, 0, "4", true, true, true, true, "", { 4, 5 }, {} },
        RightsCase { "ravi", 0, QStringLiteral("1"), QStringLiteral("0"), 0, "3,7", false, false, true, false, "3,7",
            { 3, 7 }, { 4, 37, 0 } },
        RightsCase { "mina", 0, 0, 1, 1, "", false, true, false, true, "0", {}, { 0, 1 } },
        RightsCase {
            "tara", 0, 2, QStringLiteral("1.0"), QStringLiteral("0"), " ", false, true, false, false, "0", {}, { 1 } },
        // Nobody signed in has no right at all.
        RightsCase { "", 1, 1, 1, 1, "", false, false, false, false, "0", {}, { 1 } }));

} // namespace
