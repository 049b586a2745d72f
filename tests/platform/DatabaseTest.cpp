#include "platform/Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("t.mdb"));
        conn.open(path, "secret", true);
        conn.executeScript(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE);"));
    }
    void fill(int n)
    {
        db::Transaction tx(conn);
        for (int i = 1; i <= n; ++i)
            conn.execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {i, QStringLiteral("n%1").arg(i)});
        tx.commit();
    }
    qint64 rows() { return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toLongLong(); }

    QTemporaryDir dir;
    QString path;
    db::Connection conn;
};

TEST_F(DatabaseTest, FileIsEncryptedAndReopensOnlyWithItsKey)
{
    fill(3);
    conn.close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    f.close();

    db::Connection again;
    again.open(path, "secret");
    EXPECT_EQ(again.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3);
    again.close();

    try {
        again.open(path, "wrong");
        FAIL() << "a wrong key opened the file";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), db::ErrWrongKey);
    }
}

TEST_F(DatabaseTest, MissingFileAndNonDatabaseAreToldApart)
{
    db::Connection other;
    try {
        other.open(dir.filePath(QStringLiteral("none.mdb")), "secret");
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), db::ErrFileMissing);
    }
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("just some notes, not a database\n");
    f.close();
    try {
        other.open(text, "secret");
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), db::ErrNotADatabase);
    }
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    {
        db::Transaction tx(conn);
        conn.execute(QStringLiteral("INSERT INTO T VALUES (1, 'a')"));
    }
    EXPECT_EQ(rows(), 0);
    {
        db::Transaction tx(conn);
        EXPECT_EQ(conn.execute(QStringLiteral("INSERT INTO T VALUES (1, 'a')")), 1);
        tx.commit();
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(conn.transactionDepth(), 0);
}

TEST_F(DatabaseTest, NestedSavepointRollsBackOnlyItsPart)
{
    db::Transaction outer(conn);
    conn.execute(QStringLiteral("INSERT INTO T VALUES (1, 'kept')"));
    {
        db::Transaction inner(conn);
        conn.execute(QStringLiteral("INSERT INTO T VALUES (2, 'dropped')"));
        EXPECT_EQ(conn.transactionDepth(), 2);
    }
    EXPECT_EQ(conn.transactionDepth(), 1);
    {
        db::Transaction inner(conn);
        conn.execute(QStringLiteral("INSERT INTO T VALUES (3, 'kept too')"));
        inner.commit();
    }
    outer.commit();
    EXPECT_EQ(rows(), 2);
    EXPECT_TRUE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE ID = 2")).toInt() == 0);
}

TEST_F(DatabaseTest, OuterRollbackUndoesCommittedSavepoints)
{
    {
        db::Transaction outer(conn);
        db::Transaction inner(conn);
        conn.execute(QStringLiteral("INSERT INTO T VALUES (1, 'x')"));
        inner.commit();
    }
    EXPECT_EQ(rows(), 0);
}

TEST_F(DatabaseTest, RecordsetPagesWithoutLoadingTheWholeTable)
{
    fill(5000);
    db::Recordset rs;
    rs.setPageSize(10);
    rs.open(conn, QStringLiteral("SELECT ID, Name FROM T ORDER BY ID"));
    EXPECT_EQ(rs.recordCount(), 5000);
    EXPECT_EQ(rs.pageCount(), 500);
    rs.setAbsolutePage(400);
    EXPECT_EQ(rs.field(QStringLiteral("id")).toInt(), 3991);
    EXPECT_EQ(rs.absolutePage(), 400);
    EXPECT_EQ(rs.absolutePosition(), 3991);
    EXPECT_LT(rs.cachedRowCount(), 1000);
    for (int i = 0; i < 10; ++i)
        rs.moveNext();
    EXPECT_EQ(rs.field(0).toInt(), 4001);
    rs.moveLast();
    EXPECT_EQ(rs.text(QStringLiteral("NAME")), QStringLiteral("n5000"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.field(0), platform::Error);
}

TEST_F(DatabaseTest, EmptyRecordsetIsBothBofAndEof)
{
    db::Recordset rs;
    rs.open(conn, QStringLiteral("SELECT * FROM T"));
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(rs.fieldCount(), 2);
    EXPECT_THROW(rs.setAbsolutePage(1), platform::Error);
}

TEST_F(DatabaseTest, BoundTextIsStoredAsItStands)
{
    const QString odd = QStringLiteral("O'Brien \"x\" % _ [ \\ ;--");
    conn.execute(QStringLiteral("INSERT INTO T VALUES (1, ?)"), {odd});
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Name FROM T WHERE ID = 1")).toString(), odd);
    conn.execute(QStringLiteral("INSERT INTO T VALUES (2, 'plain 50 percent')"));
    const auto hits = [&](const QString& s) {
        return conn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE Name LIKE ?") + QLatin1String(db::kLikeEscape),
                    {db::likeContains(s)})
            .toInt();
    };
    EXPECT_EQ(hits(QStringLiteral("%")), 1);
    EXPECT_EQ(hits(QStringLiteral("_ [")), 1);
    EXPECT_EQ(hits(QStringLiteral("o'brien")), 1);
    EXPECT_EQ(hits(QStringLiteral("50")), 1);
}

TEST(IdList, AcceptsOnlyDigitsAndCommas)
{
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"1", true}, {"1,2, 3", true}, {"", false}, {"1;DROP TABLE T", false}, {"1 OR 1=1", false},
                 {"1,,2", false}, {"-1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(db::isIdList(QString::fromLatin1(c.text)), c.ok) << c.text;
}

} // namespace

namespace {

TEST_F(DatabaseTest, RowsDeletedAfterOpeningAreNoCurrentRecord)
{
    fill(2000);
    db::Recordset rs;
    rs.open(conn, QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    ASSERT_EQ(rs.recordCount(), 2000);
    conn.execute(QStringLiteral("DELETE FROM T WHERE ID > 100"));
    rs.setAbsolutePosition(1500);
    try {
        rs.field(0);
        FAIL() << "a vanished row was read";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), db::ErrNoCurrentRecord);
    }
}

} // namespace

namespace {

TEST_F(DatabaseTest, RecordsetOfAClosedConnectionRefusesToReadMore)
{
    fill(2000);
    db::Recordset rs;
    rs.open(conn, QStringLiteral("SELECT ID FROM T ORDER BY ID"));
    conn.close();
    try {
        rs.setAbsolutePosition(1500);
        FAIL() << "read through a closed connection";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), db::ErrNoConnection);
    }
}

} // namespace
