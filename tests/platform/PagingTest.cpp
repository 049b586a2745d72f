// Page moves of a record set against the list read whole: whatever the sort (nulls, equal keys,
// mixed directions, a filter) and wherever the move goes, each page holds the rows the whole list
// has there.
#include "platform/Database.h"
#include "platform/Error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kPage = 10;

class PagingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        conn.open(dir.filePath(QStringLiteral("p.mdb")), "secret", true);
        conn.executeScript(QStringLiteral("CREATE TABLE Q (ID INTEGER PRIMARY KEY, Chapter INTEGER, "
                                          "Name TEXT COLLATE NOCASE, Rank INTEGER);"));
    }

    // Rows with repeated names and ranks, and a null rank on every seventh row.
    void fill(int n)
    {
        db::Transaction tx(conn);
        for (int i = 1; i <= n; ++i)
            conn.execute(QStringLiteral("INSERT INTO Q VALUES (?, ?, ?, ?)"),
                { i, i % 3, QStringLiteral("%1name").arg(QChar(i % 2 ? 'a' : 'B')),
                    i % 7 == 0 ? QVariant() : QVariant(i % 4) });
        tx.commit();
    }

    QList<qint64> whole(const QString& sql)
    {
        QList<qint64> ids;
        db::Statement st(conn, sql);
        while (st.step())
            ids << st.value(0).toLongLong();
        return ids;
    }

    // The ids of one page, read as the list windows read it.
    static QList<qint64> page(db::Recordset& rs, qint64 number)
    {
        QList<qint64> ids;
        rs.setAbsolutePage(number);
        for (; rs.absolutePage() == number && !rs.eof(); rs.moveNext())
            ids << rs.field(0).toLongLong();
        return ids;
    }

    static QList<qint64> expectedPage(const QList<qint64>& all, qint64 number)
    {
        return all.mid((number - 1) * kPage, kPage);
    }

    QTemporaryDir dir;
    db::Connection conn;
};

struct OrderCase
{
    const char* name;
    const char* sql; // its first column is the id
    bool keyed; // read a page at a time (else in windows of the statement)
};

const OrderCase kOrders[] = {
    { "IdAscending", "SELECT ID, Name FROM Q ORDER BY ID", true },
    { "IdDescending", "SELECT * FROM Q ORDER BY ID DESC", true },
    { "NullableThenId", "SELECT ID FROM Q ORDER BY Rank, ID", true },
    { "NullableDescending", "SELECT ID FROM Q ORDER BY Rank DESC, ID", true },
    { "MixedDirections", "SELECT ID, Rank FROM Q ORDER BY Name DESC, Rank, ID DESC", true },
    { "Filtered", "SELECT ID FROM Q WHERE Chapter = 1 AND Name LIKE 'a%' ORDER BY Name, Rank DESC, Q.ID", true },
    { "Expression", "SELECT ID FROM Q ORDER BY (Rank IN (1, 2)) DESC, ID", true },
    { "OrderNotUnique", "SELECT ID FROM Q ORDER BY Name, Rank", false },
    { "ResultAlias", "SELECT ID, Rank * 2 AS R FROM Q ORDER BY R, ID", false },
    { "Ordinal", "SELECT ID FROM Q ORDER BY 1 DESC", false },
};

class PagingOrderTest : public PagingTest, public ::testing::WithParamInterface<std::tuple<OrderCase, int>>
{
};

TEST_P(PagingOrderTest, EveryMoveShowsThePageOfTheWholeList)
{
    const auto [order, rows] = GetParam();
    fill(rows);
    const QString sql = QString::fromLatin1(order.sql);
    const QList<qint64> all = whole(sql);
    db::Recordset rs;
    rs.setPageSize(kPage);
    rs.open(conn, sql);
    ASSERT_EQ(rs.recordCount(), all.size());
    const qint64 pages = rs.pageCount();
    ASSERT_EQ(pages, (all.size() + kPage - 1) / kPage);
    if (pages == 0) {
        EXPECT_TRUE(rs.eof());
        EXPECT_TRUE(rs.bof());
        EXPECT_THROW(rs.setAbsolutePage(1), platform::Error);
        return;
    }

    for (qint64 p = 1; p <= pages; ++p) // next, next, …
        ASSERT_EQ(page(rs, p), expectedPage(all, p)) << "next to page " << p;
    for (qint64 p = pages; p >= 1; --p) // previous, previous, …
        ASSERT_EQ(page(rs, p), expectedPage(all, p)) << "previous to page " << p;
    EXPECT_EQ(page(rs, pages), expectedPage(all, pages)) << "last";
    EXPECT_EQ(page(rs, 1), expectedPage(all, 1)) << "first";
    for (qint64 p : { pages / 2 + 1, qint64(2), pages - 1, qint64(1) }) { // jumps with no neighbour held
        if (p >= 1 && p <= pages) {
            EXPECT_EQ(page(rs, p), expectedPage(all, p)) << "jump to page " << p;
        }
    }
    if (order.keyed) {
        EXPECT_LE(rs.cachedRowCount(), kPage) << "a page move read more than its page";
    }

    // Beyond the last page there is no page; past the last row is end of file.
    EXPECT_THROW(rs.setAbsolutePage(pages + 1), platform::Error);
    rs.moveLast();
    EXPECT_EQ(rs.field(0).toLongLong(), all.last());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.absolutePage(), -3);

    // Read straight through, row by row.
    QList<qint64> read;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        read << rs.field(0).toLongLong();
    EXPECT_EQ(read, all);
}

// 0 rows, exactly one page, one page and one row, several pages with a short last one.
INSTANTIATE_TEST_SUITE_P(Orders, PagingOrderTest,
    ::testing::Combine(::testing::ValuesIn(kOrders), ::testing::Values(0, 10, 11, 137)), [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param));
    });

TEST_F(PagingTest, RowDeletedBetweenMovesIsNeitherSkippedNorAnError)
{
    fill(30);
    db::Recordset rs;
    rs.setPageSize(kPage);
    rs.open(conn, QStringLiteral("SELECT ID FROM Q ORDER BY ID"));
    ASSERT_EQ(page(rs, 1), QList<qint64>({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));

    // Next continues after the last row shown: row 11 is not lost to the deletion before it.
    conn.execute(QStringLiteral("DELETE FROM Q WHERE ID IN (5, 14)"));
    EXPECT_EQ(page(rs, 2), QList<qint64>({ 11, 12, 13, 15, 16, 17, 18, 19, 20, 21 }));

    // Previous reads what precedes the rows held; the list has one row fewer before them now, so
    // the first page runs on to the row after them.
    EXPECT_EQ(page(rs, 1), QList<qint64>({ 1, 2, 3, 4, 6, 7, 8, 9, 10, 11 }));

    // Next goes on from the page shown; where the rows now stop, the page reads as end of file.
    conn.execute(QStringLiteral("DELETE FROM Q WHERE ID > 25"));
    EXPECT_EQ(page(rs, 2), QList<qint64>({ 12, 13, 15, 16, 17, 18, 19, 20, 21, 22 }));
    EXPECT_EQ(page(rs, 3), QList<qint64>({ 23, 24, 25 }));
    EXPECT_EQ(rs.recordCount(), 30) << "the count is the one taken when the list was opened";
}

TEST_F(PagingTest, RowAddedBetweenMovesIsNotShownTwice)
{
    fill(30);
    db::Recordset rs;
    rs.setPageSize(kPage);
    rs.open(conn, QStringLiteral("SELECT ID, Name FROM Q ORDER BY Name, ID"));
    const QList<qint64> all = whole(QStringLiteral("SELECT ID FROM Q ORDER BY Name, ID"));
    ASSERT_EQ(page(rs, 1), all.mid(0, 10));
    ASSERT_EQ(page(rs, 2), all.mid(10, 10));

    // A row that sorts onto the first page would push the last row shown onto the next page.
    conn.execute(QStringLiteral("INSERT INTO Q VALUES (100, 0, 'a', 0)"));
    EXPECT_EQ(page(rs, 3), all.mid(20, 10));
    EXPECT_EQ(page(rs, 2), all.mid(10, 10));
}

TEST_F(PagingTest, CountOfAFilteredJoinMatchesItsRows)
{
    fill(50);
    conn.executeScript(QStringLiteral("CREATE TABLE C (ChapterID INTEGER PRIMARY KEY, Title TEXT);"
                                      "INSERT INTO C VALUES (0, 'zero'), (1, 'one'), (2, 'two');"));
    const struct
    {
        const char* sql;
        QVariantList params;
    } cases[] = {
        { "SELECT Q.ID, C.Title FROM Q INNER JOIN C ON C.ChapterID = Q.Chapter WHERE C.Title <> ? ORDER BY C.Title, "
          "Q.ID",
            { QStringLiteral("one") } },
        { "SELECT ?, Q.ID FROM Q, C WHERE C.ChapterID = Q.Chapter AND Q.Rank = ? ORDER BY Q.ID DESC",
            { QStringLiteral("x"), 2 } },
        { "SELECT DISTINCT Name FROM Q ORDER BY Name", {} },
        { "SELECT Chapter, COUNT(*) FROM Q GROUP BY Chapter ORDER BY Chapter", {} },
        { "SELECT ID FROM Q ORDER BY ID LIMIT 7", {} },
    };
    for (const auto& c : cases) {
        db::Statement st(conn, QString::fromLatin1(c.sql));
        st.bindAll(c.params);
        qint64 rows = 0;
        while (st.step())
            ++rows;
        db::Recordset rs;
        rs.open(conn, QString::fromLatin1(c.sql), c.params);
        EXPECT_EQ(rs.recordCount(), rows) << c.sql;
    }
}

} // namespace
