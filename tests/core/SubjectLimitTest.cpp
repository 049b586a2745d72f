// The user's subject limit: how its text reads, and that the program reads it in one place only.

#include "SourceTree.h"

#include "core/Globals.h"
#include "core/UserRights.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <vector>
#include <ostream>

namespace {

struct LimitCase
{
    const char* text;
    bool administrator;
    bool every;
    QList<qint64> ids;
    const char* idList;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"' << (c.administrator ? " administrator" : " user");
}

class SubjectLimitRead : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P(SubjectLimitRead, ReadsTheTextOneWay)
{
    const LimitCase& c = GetParam();
    const SubjectLimit limit = SubjectLimit::read(QLatin1String(c.text), c.administrator);
    EXPECT_EQ(limit.every, c.every);
    // As vectors: Qt 6.4 compares two empty lists with a null pointer, which the sanitizer reports.
    const auto asVector = [](const QList<qint64>& ids) { return std::vector<qint64>(ids.begin(), ids.end()); };
    EXPECT_EQ(asVector(limit.ids), asVector(c.ids));
    EXPECT_EQ(limit.idList(), QLatin1String(c.idList));
    for (qint64 id : { 0, 3, 7, 99 })
        EXPECT_EQ(limit.allows(id), c.every || (id != 0 && c.ids.contains(id))) << id;

    // The signed-in user's limit is the same reading of the global.
    modMainModule::AllowedSubjectIds = QLatin1String(c.text);
    modMainModule::CurrentUserIsAdmin = c.administrator ? 1 : 0;
    const SubjectLimit signedIn = UserRights::subjectLimit();
    EXPECT_EQ(signedIn.every, limit.every);
    EXPECT_EQ(asVector(signedIn.ids), asVector(limit.ids));
    modMainModule::AllowedSubjectIds.clear();
    modMainModule::CurrentUserIsAdmin = 0;
}

INSTANTIATE_TEST_SUITE_P(Texts, SubjectLimitRead,
    ::testing::Values(LimitCase { "", true, true, {}, "" },
        // Sign-in never leaves a normal user without a list: an empty one reads as no subject.
        LimitCase { "", false, false, {}, "0" }, LimitCase { "  ", false, false, {}, "0" },
        LimitCase { "0", false, false, {}, "0" }, LimitCase { "3", false, false, { 3 }, "3" },
        LimitCase { "3,7", false, false, { 3, 7 }, "3,7" }, LimitCase { " 3 , 7 ,3", false, false, { 3, 7 }, "3,7" },
        // A list wins over the administrator's flag; anything that is no id list allows nothing.
        LimitCase { "7", true, false, { 7 }, "7" }, LimitCase { "1 OR 1=1", false, false, {}, "0" },
        LimitCase { "1 OR 1=1", true, false, {}, "0" }, LimitCase { "1) OR (1=1", false, false, {}, "0" },
        LimitCase { "3,,7", false, false, {}, "0" }, LimitCase { "-3", false, false, {}, "0" },
        LimitCase { "3;DROP TABLE CC_Subject", false, false, {}, "0" }));

// The limit is read in UserRights and nowhere else: every list, count and check goes through it.
TEST(SubjectLimitSource, OneReaderOfTheLimit)
{
    static const QRegularExpression token(QStringLiteral("\\bAllowedSubjectIds\\b"));
    const QList<sourcetree::Source> files = sourcetree::sourceTree();
    ASSERT_GT(files.size(), 100) << sourcetree::sourceRoot().toStdString();
    QStringList readers;
    for (const sourcetree::Source& s : files) {
        if (!s.code.contains(token))
            continue;
        readers << s.path;
    }
    // Globals.h declares it; UserRights.cpp writes it at sign-in and reads it for the rest.
    readers.sort();
    EXPECT_EQ(readers, (QStringList { "core/Globals.h", "core/UserRights.cpp" }))
        << readers.join(QLatin1Char(' ')).toStdString();
}

} // namespace
