/*
 * Checks the builder of the question search condition against a small table of questions. The
 * suite stores eight questions once, each field scrambled with EncryptText in mode 1. Each case
 * builds a condition from the typed text, appends it to a SELECT and compares the question ids
 * returned in ascending order. The parameterised cases cover letter case, spacing, apostrophes,
 * percent signs and brackets. A separate test feeds very long word lists and NUL characters, and
 * checks that the query still runs, binds at most 999 parameters and reports the words it left
 * out.
 */
#include "core/QuestionSearch.h"
#include "TestProgramFolder.h"
#include "core/Globals.h"
#include "core/Scrambler.h"

#include <gtest/gtest.h>

namespace {

// The folder and the rows are set up once for the whole suite and removed only after its last
// test, so every case reads the same eight questions.
class QuestionSearchTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_folder = new TestProgramFolder();
        struct Row
        {
            int id;
            const char* text;
            const char* hint;
            const char* explanation;
        };
        // Rows 1 to 4 hold "newton" in different letter cases. Rows 5 and 6 put the words in the
        // hint, and rows 7 and 8 put a percent sign and brackets in the explanation. Hint and
        // explanation are searched as well as the text, as the cases for rows 5 and 7 show.
        const Row rows[] = {
            { 1, "<P>Newton's law</P>", "", "" },
            { 2, "<P>NEWTON</P>", "", "" },
            { 3, "<P>about newton</P>", "", "" },
            { 4, "<P>nEwton</P>", "", "" },
            { 5, "<P>other</P>", "<P>gravity and an apple</P>", "" },
            { 6, "<P>gravity</P>", "<P>apple</P>", "" },
            { 7, "<P>sale</P>", "", "<P>50% off, it's [cheap]</P>" },
            { 8, "<P>sale</P>", "", "<P>500 items</P>" },
        };
        for (const Row& r : rows) {
            // Every field is stored scrambled, so a match can only come from a condition that
            // compares scrambled words with scrambled text.
            modMainModule::DBConnection->execute(
                QStringLiteral(
                    "INSERT INTO CC_Question (QuestionID, QuestionText, Hint, Explanation) VALUES (?,?,?,?)"),
                { r.id, modMainModule::EncryptText(QString::fromUtf8(r.text), 1),
                    modMainModule::EncryptText(QString::fromUtf8(r.hint), 1),
                    modMainModule::EncryptText(QString::fromUtf8(r.explanation), 1) });
        }
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }
    static TestProgramFolder* s_folder;
};
TestProgramFolder* QuestionSearchTest::s_folder = nullptr;

// One typed search and the question ids it must return, in ascending order.
struct SearchCase
{
    const char* name;
    QString search;
    QList<qint64> expected;
};

class QuestionSearch : public QuestionSearchTest, public ::testing::WithParamInterface<SearchCase>
{
};

TEST_P(QuestionSearch, FindsQuestionsHoldingEveryWord)
{
    const SearchCase& c = GetParam();
    const modUtility::SearchCondition cond = modUtility::BuildQuestionSearchCondition(c.search);
    // The leading space lets the condition be appended straight after "AND" here, or "WHERE"
    // below, with no separator.
    EXPECT_TRUE(cond.sql.startsWith(QLatin1Char(' ')));
    // The caller appends the condition after its own filters and parameters.
    QVariantList params { 0 };
    // The 0 binds the query's own "QuestionID > ?" placeholder, so the condition's parameters must
    // follow it in order; with 0, every row passes that filter.
    params << cond.params;
    db::Recordset rs;
    rs.open(*modMainModule::DBConnection,
        QStringLiteral("SELECT QuestionID FROM CC_Question WHERE QuestionID > ? AND") + cond.sql
            + QStringLiteral(" ORDER BY QuestionID"),
        params);
    QList<qint64> found;
    for (; !rs.eof(); rs.moveNext())
        found << rs.toLongLong(QStringLiteral("QuestionID"));
    EXPECT_EQ(found, c.expected);
}

// However many words are typed, the search runs; words past the limit are left out and said so.
TEST_F(QuestionSearchTest, ManyWordsAndNulCharactersAreNoSqlError)
{
    // Each case gives the typed text, whether words past kQuestionSearchWordLimit must be reported
    // as left out, and the ids still found.
    const struct
    {
        const char* name;
        QString search;
        bool leftOut;
        QList<qint64> expected;
    } cases[] = {
        { "limit", (QStringLiteral("newton ")).repeated(modUtility::kQuestionSearchWordLimit), false, { 1, 2, 3 } },
        { "one past the limit", (QStringLiteral("newton ")).repeated(112), true, { 1, 2, 3 } },
        { "far past the limit", (QStringLiteral("newton ")).repeated(5000) + QStringLiteral("einstein"), true,
            { 1, 2, 3 } },
        { "NUL inside a word", QStringLiteral("new") + QChar(0) + QStringLiteral("ton"), false, { 1, 2, 3 } },
        { "NUL alone", QString(QChar(0)), false, { 1, 2, 3, 4, 5, 6, 7, 8 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const modUtility::SearchCondition cond = modUtility::BuildQuestionSearchCondition(c.search);
        EXPECT_EQ(cond.wordsLeftOut, c.leftOut);
        // Even 5000 typed words must bind no more than 999 parameters.
        EXPECT_LE(cond.params.size(), 999);
        db::Recordset rs;
        // A malformed condition or too many parameters would throw from open, and the assert stops
        // this case there.
        ASSERT_NO_THROW(rs.open(*modMainModule::DBConnection,
            QStringLiteral("SELECT QuestionID FROM CC_Question WHERE") + cond.sql
                + QStringLiteral(" ORDER BY QuestionID"),
            cond.params));
        QList<qint64> found;
        for (; !rs.eof(); rs.moveNext())
            found << rs.toLongLong(QStringLiteral("QuestionID"));
        EXPECT_EQ(found, c.expected);
    }
}

// "newton" finds "Newton's" and "NEWTON" but not "nEwton", so only some case forms of a
// small-letter word match. Row 6 has gravity in its text and apple in its hint and is not found,
// so every word must be in one field. "50%" misses "500 items", so % is matched literally.
INSTANTIATE_TEST_SUITE_P(Words, QuestionSearch,
    ::testing::Values(SearchCase { "SmallLettersFindThreeCases", "newton", { 1, 2, 3 } },
        SearchCase { "SpacesAroundOneWord", "  newton  ", { 1, 2, 3 } },
        SearchCase { "TwoWordsInTheHint", "gravity apple", { 5 } },
        SearchCase { "RunOfSpacesMatchesNotEverything", "gravity   apple", { 5 } },
        SearchCase { "ApostropheAsTyped", "newton's", { 1 } }, SearchCase { "PercentIsNoWildcard", "50%", { 7 } },
        SearchCase { "BracketAndApostrophe", "it's [cheap]", { 7 } }, SearchCase { "NothingFound", "einstein", {} }),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

} // namespace
