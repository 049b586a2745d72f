/*
 * Tests the id and SQL-text helpers of modMainModule and modUtility. The IdsDbTest fixture adds
 * its own IdProbe table to the test program's database and records dialogs; reports() counts the
 * recorded messages of style 16, which is how these tests see an error being reported. The
 * database tests cover Max_ID, Max_IDForUserType and GetNextSequence: their refusal of bad names,
 * a missing connection, two connections on one file, IdCounter, and the forms that take a
 * connection. The plain tests cover CheckNull literals, Concatnate_Condition, CreateGUID, and
 * writing, parsing and comparing time stamps.
 */
#include "core/Ids.h"
#include "common/ScriptedDialogs.h"
#include "common/TestProgramFolder.h"
#include "core/Globals.h"
#include "core/TimeStamps.h"
#include "core/modRecordGUID.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget> // ProgramTest holds a QWidget by unique_ptr
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <vector>

using namespace modMainModule;

namespace {

// A table of our own, so the tests do not depend on the shipped schema.
class IdsDbTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        DBConnection->executeScript(
            QStringLiteral("CREATE TABLE IdProbe (ID INTEGER, ParentID INTEGER, Seq INTEGER);"));
    }
    void refill(const std::vector<qint64>& ids)
    {
        // Each case starts from an empty table, so it sees exactly its own ids.
        DBConnection->execute(QStringLiteral("DELETE FROM IdProbe"));
        for (qint64 id : ids)
            DBConnection->execute(QStringLiteral("INSERT INTO IdProbe (ID) VALUES (?)"), { id });
    }
    // Counts across everything recorded since the last clear().
    int reports() const
    {
        int n = 0;
        for (const auto& r : dialogs.asked())
            n += r.style == 16 ? 1 : 0;
        return n;
    }

    ScriptedDialogs dialogs;
};

TEST_F(IdsDbTest, MaxIdIsTheLargestPlusOneAndUserTypesStartAt101)
{
    struct Case
    {
        std::vector<qint64> ids;
        qint64 maxId;
        qint64 userTypeId;
    };
    // Max_ID is the largest id plus one, with an empty table or 0 giving 1. The user-type form
    // never goes below 101: 100 gives 101 for both, while 101 gives 102. The last case needs more
    // than 32 bits.
    const Case cases[] = {
        { {}, 1, 101 },
        { { 0 }, 1, 101 },
        { { 41 }, 42, 101 },
        { { 5, 41, 7 }, 42, 101 },
        { { 14 }, 15, 101 },
        { { 100 }, 101, 101 },
        { { 101 }, 102, 102 },
        { { 5000000000LL }, 5000000001LL, 5000000001LL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "largest " << (c.ids.empty() ? -1 : c.ids.back()));
        refill(c.ids);
        EXPECT_EQ(Max_ID(QStringLiteral("ID"), QStringLiteral("IdProbe")), c.maxId);
        EXPECT_EQ(Max_IDForUserType(QStringLiteral("ID"), QStringLiteral("IdProbe")), c.userTypeId);
    }
    EXPECT_EQ(reports(), 0);
}

TEST_F(IdsDbTest, NextSequenceCountsWithinTheParent)
{
    // Parent 1 has sequences 1 to 3, parent 2 has no rows, parent 3 has 0 and parent 4 has NULL.
    const QVariantList rows[] = { { 1, 1 }, { 1, 2 }, { 1, 3 }, { 3, 0 }, { 4, QVariant() } };
    for (const QVariantList& row : rows)
        DBConnection->execute(QStringLiteral("INSERT INTO IdProbe (ParentID, Seq) VALUES (?, ?)"), row);

    const struct
    {
        qint64 parent;
        qint32 next;
    } cases[] = { { 1, 4 }, { 2, 1 }, { 3, 1 }, { 4, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parent);
        EXPECT_EQ(
            GetNextSequence(QStringLiteral("Seq"), QStringLiteral("IdProbe"), QStringLiteral("ParentID"), c.parent),
            c.next);
    }
    EXPECT_EQ(reports(), 0);
}

TEST_F(IdsDbTest, NamesThatAreNotPlainIdentifiersAreRefusedAndReported)
{
    refill({ 41 });
    // A statement tail, a comment, a subquery, a leading digit and an empty name: none is a plain
    // identifier.
    const QString bad[] = {
        QStringLiteral("IdProbe; DROP TABLE IdProbe"),
        QStringLiteral("IdProbe --"),
        QStringLiteral("(SELECT 1)"),
        QStringLiteral("1Id"),
        QString(),
    };
    const QString id = QStringLiteral("ID"), table = QStringLiteral("IdProbe"), parent = QStringLiteral("ParentID");
    for (const QString& name : bad) {
        SCOPED_TRACE(name.toStdString());
        // Cleared per name so that each name's four calls are counted alone.
        dialogs.clear();
        EXPECT_EQ(Max_ID(id, name), 0);
        EXPECT_EQ(Max_ID(name, table), 0);
        EXPECT_EQ(Max_IDForUserType(name, table), 0);
        EXPECT_EQ(GetNextSequence(id, table, name, 1), 0);
        // Each of the four calls returns 0 and reports once.
        EXPECT_EQ(reports(), 4);
    }
    // The table still holds its one row, so no bad name ran as SQL.
    EXPECT_EQ(DBConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM IdProbe")).toInt(), 1);
}

TEST_F(IdsDbTest, WithoutAConnectionTheIdIsReportedAsFailed)
{
    // Leaves DBConnection null for the calls below; it is moved back at the end so the fixture
    // gets its connection again.
    auto saved = std::move(DBConnection);
    EXPECT_EQ(Max_ID(QStringLiteral("ID"), QStringLiteral("IdProbe")), 0);
    EXPECT_EQ(GetNextSequence(QStringLiteral("Seq"), QStringLiteral("IdProbe"), QStringLiteral("ParentID"), 1), 0);
    EXPECT_EQ(reports(), 2);
    DBConnection = std::move(saved);
}

// Two users of one shared file: the id is taken inside the saving transaction, whose
// BEGIN IMMEDIATE holds the write lock, so the second user cannot read the same largest id.
TEST_F(IdsDbTest, TwoConnectionsOnOneFileTakeIdsOneAfterTheOther)
{
    auto other = std::make_unique<db::Connection>();
    other->open(folder->databasePath(), TestProgramFolder::key().toUtf8());
    // Makes the second connection's begin fail at once with SQLITE_BUSY.
    sqlite3_busy_timeout(other->handle(), 0); // fail at once rather than wait out the timeout

    db::Transaction firstSave(*DBConnection);
    const qint64 firstId = Max_ID(QStringLiteral("ID"), QStringLiteral("IdProbe"));
    // The table is empty, so the first id is 1.
    EXPECT_EQ(firstId, 1);
    DBConnection->execute(QStringLiteral("INSERT INTO IdProbe (ID) VALUES (?)"), { firstId });

    try {
        other->begin();
        ADD_FAILURE() << "the second connection began a write while the first held it";
        other->rollback();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), SQLITE_BUSY);
    }
    // The failed begin leaves no transaction open on the second connection.
    EXPECT_EQ(other->transactionDepth(), 0);

    firstSave.commit();

    // The calls without a connection argument use DBConnection, so swapping makes them act as the
    // second user; the swap back restores the fixture's connection.
    std::swap(DBConnection, other); // the second user's program
    {
        db::Transaction secondSave(*DBConnection);
        const qint64 secondId = Max_ID(QStringLiteral("ID"), QStringLiteral("IdProbe"));
        // Once the first save has committed, the second user reads its id 1 and gets 2.
        EXPECT_EQ(secondId, firstId + 1);
        DBConnection->execute(QStringLiteral("INSERT INTO IdProbe (ID) VALUES (?)"), { secondId });
        secondSave.commit();
    }
    std::swap(DBConnection, other);

    EXPECT_EQ(DBConnection->scalar(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM IdProbe")).toInt(), 2);
    EXPECT_EQ(reports(), 0);
}

// While a counter is held, the ids of a transaction follow one read of the largest value; they are
// the ids reading each would give, also after a savepoint is rolled back or another user wrote
// between two transactions.
TEST_F(IdsDbTest, ACounterGivesTheIdsThatReadingEachWouldGive)
{
    refill({ 40 });
    db::Connection& conn = *DBConnection;
    // Each take reads an id and inserts it, so that a plain read would give the next one.
    auto take = [&](const QString& column = QStringLiteral("ID"), const QString& table = QStringLiteral("IdProbe")) {
        const qint64 id = Max_ID(column, table);
        conn.execute(QStringLiteral("INSERT INTO IdProbe (%1) VALUES (?)").arg(column), { id });
        return id;
    };
    auto other = std::make_unique<db::Connection>();
    other->open(folder->databasePath(), TestProgramFolder::key().toUtf8());
    {
        // The counter applies only while this object lives; leaving the block ends it.
        IdCounter counter(conn);
        EXPECT_EQ(take(), 41) << "outside a transaction";
        conn.begin();
        EXPECT_EQ(take(), 42);
        EXPECT_EQ(take(QStringLiteral("id"), QStringLiteral("idprobe")), 43) << "one counter whatever the letter case";
        // Seq is NULL in every row, so its first id is 1.
        EXPECT_EQ(take(QStringLiteral("Seq")), 1) << "each column its own";
        conn.begin();
        EXPECT_EQ(take(), 44);
        EXPECT_EQ(take(QStringLiteral("Seq")), 2);
        conn.rollback();
        // Rolling back the inner begin also undoes the counter's steps taken since then.
        EXPECT_EQ(take(), 44) << "the rolled-back id is given again";
        EXPECT_EQ(take(QStringLiteral("Seq")), 2);
        conn.commit();

        other->execute(QStringLiteral("INSERT INTO IdProbe (ID) VALUES (100)"));
        conn.begin();
        // The other connection wrote 100 between transactions, so the new transaction reads afresh
        // and gets 101.
        EXPECT_EQ(take(), 101) << "a new transaction reads again";
        // Counted, not read: a row written past the counter is not seen.
        conn.execute(QStringLiteral("INSERT INTO IdProbe (ID) VALUES (500)"));
        EXPECT_EQ(Max_ID(QStringLiteral("ID"), QStringLiteral("IdProbe")), 102);
        conn.rollback();
    }
    conn.begin();
    // The rollback removed 101, so the read gives it again; then the 500 written below is seen,
    // giving 501.
    EXPECT_EQ(take(), 101) << "without the counter every id is read";
    conn.execute(QStringLiteral("INSERT INTO IdProbe (ID) VALUES (500)"));
    EXPECT_EQ(Max_ID(QStringLiteral("ID"), QStringLiteral("IdProbe")), 501);
    conn.rollback();
    EXPECT_EQ(reports(), 0);
}

TEST(CheckNullTest, MakesTheSqlLiteralOfEachTypeCode)
{
    struct Case
    {
        const char* value;
        bool comma;
        const char* code;
        bool zeroIsNull;
        const char* literal;
    };
    // S quotes the text and doubles its quotes, trims only spaces, and turns empty or blank text
    // into a single quoted space. N turns negatives into NULL, and 0 into NULL only when
    // zeroIsNull is set. NN turns empty and negative values into NULL. D and DT turn day-first
    // dates into quoted ISO text, with DT adding seconds. An unknown code gives an empty string,
    // and the comma flag appends a comma.
    const Case cases[] = {
        { "O'Brien", false, "S", false, "'O''Brien'" },
        { "   ", false, "S", false, "' '" },
        { "", false, "S", false, "' '" },
        { "  two words  ", false, "S", false, "'two words'" },
        { "it's", true, "S", false, "'it''s'," },
        { "", true, "S", false, "' '," },
        { "\tx", false, "S", false, "'\tx'" }, // only blanks are trimmed
        { "5", false, "N", false, "5" },
        { "5", true, "N", false, "5," },
        { "-3", false, "N", false, "NULL" },
        { "0", false, "N", false, "0" },
        { "0", false, "N", true, "NULL" },
        { "2.5", false, "N", true, "2.5" },
        { "", false, "NN", false, "NULL" },
        { "-1", false, "NN", false, "NULL" },
        { "7", false, "NN", false, "7" },
        { "", false, "D", false, "NULL" },
        { "28/02/2011", false, "D", false, "'2011-02-28'" },
        { "03/02/2017 21:05", false, "DT", false, "'2017-02-03 21:05:00'" },
        { "21:05:07", false, "T", false, "'21:05:07'" },
        { "x", false, "Q", false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code << " [" << c.value << "]");
        EXPECT_EQ(CheckNull(QString::fromUtf8(c.value), c.comma, QLatin1String(c.code), c.zeroIsNull),
            QString::fromUtf8(c.literal));
    }
    // The defaults give a quoted text without a comma.
    EXPECT_EQ(CheckNull(QStringLiteral("a'b")), QLatin1String("'a''b'"));
}

TEST_F(IdsDbTest, CheckNullRefusesTextThatWouldStandUnquoted)
{
    const struct
    {
        const char* value;
        const char* code;
    } cases[] = { { "1; DROP TABLE IdProbe", "N" }, { "ID", "NN" }, { "yesterday", "D" }, { "1) OR (1=1", "DT" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        dialogs.clear();
        // Text that would stand unquoted in SQL gives an empty result and one report, whichever of
        // the four codes is used.
        EXPECT_EQ(CheckNull(QLatin1String(c.value), false, QLatin1String(c.code)), QString());
        EXPECT_EQ(reports(), 1);
    }
}

// A NUL typed into a text would end the statement's text inside the literal.
TEST_F(IdsDbTest, CheckNullTextWithNulStaysOneLiteral)
{
    const QString cases[] = {
        QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"),
        QChar(0) + QStringLiteral("') ; DELETE FROM IdProbe; --"),
        QString(QChar(0)),
    };
    DBConnection->executeScript(
        QStringLiteral("CREATE TABLE TextProbe (T TEXT); INSERT INTO IdProbe (ID) VALUES (1);"));
    for (const QString& value : cases) {
        SCOPED_TRACE(value.toStdString());
        const QString literal = CheckNull(value);
        // The NUL is dropped from the literal, not escaped.
        EXPECT_FALSE(literal.contains(QChar(0)));
        DBConnection->execute(QStringLiteral("DELETE FROM TextProbe"));
        EXPECT_NO_THROW(DBConnection->execute(
            QStringLiteral("INSERT INTO TextProbe (T) VALUES (") + literal + QStringLiteral(")")));
        // The stored value is the text without NULs, trimmed, or a single space when nothing is
        // left, as with any empty S value.
        QString expected = QString(value).remove(QChar(0)).trimmed();
        if (expected.isEmpty())
            expected = QStringLiteral(" ");
        EXPECT_EQ(DBConnection->scalar(QStringLiteral("SELECT T FROM TextProbe")).toString(), expected);
        // The DELETE inside the second case's text stayed inside the literal.
        EXPECT_EQ(DBConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM IdProbe")).toInt(), 1);
    }
}

TEST(ConcatnateConditionTest, JoinsOnlyAfterANonBlankCondition)
{
    const struct
    {
        const char* condition;
        const char* further;
        const char* joined;
    } cases[] = {
        { "", "A=1", "A=1" },
        { "   ", "A=1", "A=1" },
        { "X=2", "A=1", "X=2 AND A=1" },
        { "X=2", "", "X=2 AND " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(Concatnate_Condition(QLatin1String(c.condition), QStringLiteral(" AND "), QLatin1String(c.further)),
            QLatin1String(c.joined));
    }
}

TEST(CreateGUIDTest, HasTheRegistryFormAndIsNewEachTime)
{
    const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    const QString a = modRecordGUID::CreateGUID();
    const QString b = modRecordGUID::CreateGUID();
    // 38 characters: 32 hex digits, four hyphens and two braces.
    EXPECT_EQ(a.size(), 38);
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    // Hyphens at positions 10, 15, 20 and 25, counted from 1.
    for (int position : { 10, 15, 20, 25 })
        EXPECT_EQ(a.at(position - 1), QLatin1Char('-'));
    // Two calls in a row give different values.
    EXPECT_NE(a, b);
}

// ---------------------------------------------------------------------------
const QDateTime kMoment(QDate(2017, 2, 3), QTime(21, 5, 7));

TEST(GetTimeStampTest, WritesEachLayout)
{
    const struct
    {
        int layout;
        const char* separator;
        const char* text;
    } cases[] = {
        { 0, "/", "03/02/17" },
        { 1, "/", "03/02/2017" },
        { 2, "/", "03/02/2017 21:05" },
        { 3, "/", "02/03/17" },
        { 4, "/", "02/03/2017" },
        { 5, "/", "02/03/2017 21:05" },
        { 6, "/", "02/03/2017 21:05:07" },
        { 1, "-", "03-02-2017" },
        { 9, "/", "" },
        { -1, "/", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(modUtility::GetTimeStamp(c.layout, kMoment, QLatin1String(c.separator)), QLatin1String(c.text));
    }
    // A year below 1000 is padded to four digits.
    EXPECT_EQ(modUtility::GetTimeStamp(1, QDateTime(QDate(999, 1, 5), QTime(0, 0))), QLatin1String("05/01/0999"));
}

TEST(GetTimeStampTest, NullDateMeansNow)
{
    const QString before = modUtility::GetTimeStamp(1, QDateTime::currentDateTime());
    const QString now = modUtility::GetTimeStamp(1);
    const QString after = modUtility::GetTimeStamp(1, QDateTime::currentDateTime());
    // The result is bracketed by two reads of the clock, so the check holds even when the date
    // changes during the call.
    EXPECT_TRUE(now == before || now == after) << now.toStdString();
    // Always 19 characters, as in "2017-02-03 21:05:07".
    EXPECT_EQ(modUtility::DbTimeStamp().size(), 19);
}

// Rows written many a second share one text of the second: it is made once per second seen, and
// it is the text of the second it was asked in.
int secondTextsMade = 0;
// Passed to SecondText as its maker, so the test can count how many texts it made.
QString countedStamp(const QDateTime& second)
{
    ++secondTextsMade;
    return modUtility::DbTimeStamp(second);
}

TEST(SecondTextTest, MadeOncePerSecondAndTheTextOfThatSecond)
{
    secondTextsMade = 0;
    modUtility::SecondText text(&countedStamp);
    QSet<qint64> seconds;
    for (int i = 0; i < 2000; ++i) {
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QString now = text.now();
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        // Collects every second seen, because a call can fall either before or after a second
        // changes.
        seconds << before << after;
        EXPECT_TRUE(now == modUtility::DbTimeStamp(QDateTime::fromSecsSinceEpoch(before))
            || now == modUtility::DbTimeStamp(QDateTime::fromSecsSinceEpoch(after)))
            << now.toStdString();
    }
    EXPECT_GE(secondTextsMade, 1);
    // At most one text per distinct second seen, which proves the text is reused within a second.
    EXPECT_LE(secondTextsMade, seconds.size());
}

TEST(StoredDateTest, DatabaseTextsAreIsoAndOldTextsAreRead)
{
    EXPECT_EQ(modUtility::DbTimeStamp(kMoment), QLatin1String("2017-02-03 21:05:07"));
    EXPECT_EQ(modUtility::DbDate(kMoment.date()), QLatin1String("2017-02-03"));
    EXPECT_EQ(modUtility::DbDate(QDate()), QString());

    const QDateTime midnight(QDate(2017, 2, 3), QTime(0, 0));
    const QDateTime at2105(QDate(2017, 2, 3), QTime(21, 5));
    const struct
    {
        const char* text;
        QDateTime expected;
    } cases[] = {
        { "2017-02-03 21:05:07", kMoment },
        { "2017-02-03T21:05:07", kMoment },
        { "2017-02-03", midnight },
        { "03/02/2017 21:05", at2105 },
        { "03/02/2017 21:05:07", kMoment },
        { "3/2/2017", midnight },
        { "03-02-2017", midnight },
        { "03.02.17", midnight },
        { "  2017-02-03  ", midnight },
        { "31/02/2017", QDateTime() },
        { "03/02/2017 25:00", QDateTime() },
        { "yesterday", QDateTime() },
        { "", QDateTime() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(modUtility::ParseStoredDate(QLatin1String(c.text)), c.expected);
    }
}

TEST_F(IdsDbTest, DateDiffCountsCalendarBoundaries)
{
    const struct
    {
        const char* interval;
        const char* first;
        const char* second;
        qint32 count;
        bool fails;
    } cases[] = {
        { "d", "28/02/2011", "01-03-2011", 1, false }, { "d", "01-03-2011", "28/02/2011", -1, false },
        { "d", "28/02/2012", "01/03/2012", 2, false }, // leap year
        { "d", "28.02.2011", "2011-03-01", 1, false }, // stored ISO date
        { "D", "28/02/2011", "01/03/2011", 1, false }, { "m", "31/01/2011", "01/02/2011", 1, false },
        { "m", "01/02/2011", "31/01/2011", -1, false }, { "m", "01/01/2011", "31/01/2011", 0, false },
        { "yyyy", "31/12/2010", "01/01/2011", 1, false }, { "q", "31/03/2011", "01/04/2011", 1, false },
        { "ww", "01/01/2011", "02/01/2011", 1, false }, // Saturday to Sunday
        { "w", "01/01/2011", "02/01/2011", 0, false }, { "w", "01/01/2011", "08/01/2011", 1, false },
        { "h", "28/02/2011", "01/03/2011", 24, false }, { "n", "28/02/2011", "01/03/2011", 1440, false },
        { "s", "28/02/2011 23:59:59", "01/03/2011 00:00:01", 2, false },
        { "s", "2011-02-28 23:59:59", "28/02/2011", -86399, false },
        { "d", "28/02/2011 10:00", "01/03/2011", 0, true }, // a time part after the year
        { "d", "28/02", "01/03/2011", 0, true }, { "d", "yesterday", "01/03/2011", 0, true },
        { "d", "31/02/2011", "01/03/2011", 0, true }, { "x", "28/02/2011", "01/03/2011", 0, true },
        { "s", "01/01/1900 00:00:00", "01/01/2000 00:00:00", 0, true }, // beyond 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.interval << " " << c.first << " -> " << c.second);
        // Cleared per case so that a report is charged to its own case.
        dialogs.clear();
        EXPECT_EQ(
            modUtility::DateDiff(QLatin1String(c.interval), QLatin1String(c.first), QLatin1String(c.second)), c.count);
        EXPECT_EQ(reports(), c.fails ? 1 : 0);
    }
}

TEST(ToUnixTimeTest, CountsWallClockSecondsFrom1970)
{
    const struct
    {
        QDateTime date;
        qint32 seconds;
    } cases[] = {
        { QDateTime(QDate(1970, 1, 1), QTime(0, 0)), 0 },
        { QDateTime(QDate(1970, 1, 2), QTime(0, 0)), 86400 },
        { QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59)), -1 },
        { kMoment, 1486155907 },
        { QDateTime(QDate(2038, 1, 19), QTime(3, 14, 7)), 2147483647 },
        { QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8)), 0 }, // beyond 32 bits
        { QDateTime(), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(modUtility::ToUnixTime(c.date), c.seconds);
    }
}

} // namespace

// The forms taking a connection read that file, not the one the program has open, and raise
// what they cannot answer so that the caller's transaction decides.
TEST_F(IdsDbTest, ConnectionFormsReadTheirOwnFileAndRaise)
{
    // The program's own table holds 41, while the other file holds 7, so each answer shows which
    // file was read.
    refill({ 41 });
    QTemporaryDir dir;
    db::Connection other;
    other.open(dir.path() + QStringLiteral("/other.db"), TestProgramFolder::key().toUtf8(), true);
    other.executeScript(QStringLiteral("CREATE TABLE IdProbe (ID INTEGER, ParentID INTEGER, Seq INTEGER);"
                                       "INSERT INTO IdProbe VALUES (7, 3, 4);"));
    // Reads the other file: 7 gives 8, parent 3's sequence 4 gives 5, and the absent parent 9
    // gives 1.
    EXPECT_EQ(Max_ID(other, QStringLiteral("ID"), QStringLiteral("IdProbe")), 8);
    EXPECT_EQ(
        GetNextSequence(other, QStringLiteral("Seq"), QStringLiteral("IdProbe"), QStringLiteral("ParentID"), 3), 5);
    EXPECT_EQ(
        GetNextSequence(other, QStringLiteral("Seq"), QStringLiteral("IdProbe"), QStringLiteral("ParentID"), 9), 1);
    // A missing table or a bad name raises platform::Error instead of showing a message, so
    // reports stay at 0.
    EXPECT_THROW(Max_ID(other, QStringLiteral("ID"), QStringLiteral("Missing")), platform::Error);
    EXPECT_THROW(Max_ID(other, QStringLiteral("ID; --"), QStringLiteral("IdProbe")), platform::Error);
    EXPECT_EQ(reports(), 0);
    // The program's own connection still reads its own file: 41 gives 42.
    EXPECT_EQ(Max_ID(QStringLiteral("ID"), QStringLiteral("IdProbe")), 42);
}
