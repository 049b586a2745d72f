#include "platform/Database.h"
#include "SecondProgram.h"
#include "platform/ColumnReads.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <optional>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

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
            conn.execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"), { i, QStringLiteral("n%1").arg(i) });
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
    // None of these is a database; none may be taken for one or for a file of another key,
    // and none may be written to by the attempt.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } files[] = {
        { "text", "just some notes, not a database\n" },
        { "empty", QByteArray() },
        { "one byte", QByteArray(1, 'x') },
        { "8 KB of zeros", QByteArray(8192, '\0') },
        { "8 KB of text", QByteArray("0123456789abcdef").repeated(512) },
    };
    for (const auto& c : files) {
        const QString file = dir.filePath(QString::fromLatin1(c.name).replace(' ', '_'));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        try {
            other.open(file, "secret");
            ADD_FAILURE() << c.name << " opened as a database";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), db::ErrNotADatabase) << c.name << ": " << e.description().toStdString();
        }
        EXPECT_FALSE(other.isOpen());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes) << c.name;
        f.close();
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

// A batch keeps each record whole or absent, commits in batches, and leaves the file free between them.
TEST_F(DatabaseTest, BatchedTransactionKeepsRecordsWholeAndCommitsInBatches)
{
    db::Connection other;
    other.open(path, "secret");
    auto otherSees = [&] { return other.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toLongLong(); };
    {
        db::BatchedTransaction batch(conn, 3, 60000);
        for (int i = 1; i <= 8; ++i) {
            batch.beginRecord();
            conn.execute(QStringLiteral("INSERT INTO T VALUES (?, 'first half')"), { i * 10 });
            if (i == 5) { // the record fails half-way: nothing of it stays
                batch.rollbackRecord();
                continue;
            }
            conn.execute(QStringLiteral("INSERT INTO T VALUES (?, 'second half')"), { i * 10 + 1 });
            batch.commitRecord();
            if (i == 3) {
                EXPECT_EQ(otherSees(), 6) << "the first batch of three records is committed";
            }
        }
        EXPECT_EQ(batch.batchesCommitted(), 2);
        EXPECT_EQ(otherSees(), 12) << "records 4, 6 and 7 made the second batch";
        // record 8 is kept but not committed yet; the destructor commits what is done
    }
    EXPECT_EQ(conn.transactionDepth(), 0);
    EXPECT_EQ(otherSees(), 14);
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE ID IN (50, 51)")).toInt(), 0);
}

TEST_F(DatabaseTest, BatchedTransactionCommitsAfterItsTimeAndRunsItsHooksInside)
{
    QStringList calls;
    db::BatchedTransaction batch(conn, 1000, 0); // every record is old enough
    batch.setHooks([&] { calls << QStringLiteral("begin %1").arg(conn.transactionDepth()); },
        [&] { calls << QStringLiteral("commit %1").arg(conn.transactionDepth()); });
    for (int i = 1; i <= 2; ++i) {
        batch.beginRecord();
        conn.execute(QStringLiteral("INSERT INTO T VALUES (?, 'x')"), { i });
        batch.commitRecord();
    }
    batch.finish();
    EXPECT_EQ(calls, (QStringList { "begin 1", "commit 1", "begin 1", "commit 1" }));
    EXPECT_EQ(batch.batchesCommitted(), 2);
    EXPECT_EQ(rows(), 2);

    // A hook that refuses the batch leaves no transaction open.
    db::BatchedTransaction refused(conn);
    refused.setHooks([] { throw platform::Error(1, QStringLiteral("busy")); }, {});
    EXPECT_THROW(refused.beginRecord(), platform::Error);
    EXPECT_EQ(conn.transactionDepth(), 0);
    EXPECT_FALSE(refused.recordOpen());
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
    conn.execute(QStringLiteral("INSERT INTO T VALUES (1, ?)"), { odd });
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Name FROM T WHERE ID = 1")).toString(), odd);
    conn.execute(QStringLiteral("INSERT INTO T VALUES (2, 'plain 50 percent')"));
    const auto hits = [&](const QString& s) {
        return conn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE Name LIKE ?") + QLatin1String(db::kLikeEscape),
                { db::likeContains(s) })
            .toInt();
    };
    EXPECT_EQ(hits(QStringLiteral("%")), 1);
    EXPECT_EQ(hits(QStringLiteral("_ [")), 1);
    EXPECT_EQ(hits(QStringLiteral("o'brien")), 1);
    EXPECT_EQ(hits(QStringLiteral("50")), 1);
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

// Every connection holds the file's lock shared; an exclusive holder and the connections exclude
// each other, in this program as across programs.
TEST_F(DatabaseTest, ConnectionsAndAnExclusiveHolderExcludeEachOther)
{
    fill(1);
    {
        SecondProgram other(path, "secret");
        ASSERT_TRUE(other.holdsTheFile()) << other.firstLine().toStdString();
        db::Connection second;
        EXPECT_NO_THROW(second.open(path, "secret")) << "shared holders do not exclude each other";

        db::FileLock exclusive;
        EXPECT_FALSE(exclusive.acquire(path, db::FileLock::Mode::Exclusive)) << "another program has it open";
        EXPECT_EQ(other.run(QStringLiteral("INSERT INTO T VALUES (2, 'two')")), QStringLiteral("ok"));
        other.stop();
        EXPECT_FALSE(exclusive.acquire(path, db::FileLock::Mode::Exclusive)) << "two connections here still hold it";
        second.close();
        conn.close();
        EXPECT_TRUE(exclusive.acquire(path, db::FileLock::Mode::Exclusive));

        SecondProgram refused(path, "secret");
        EXPECT_FALSE(refused.holdsTheFile());
        EXPECT_TRUE(refused.firstLine().contains(QStringLiteral("in use"))) << refused.firstLine().toStdString();
        try {
            second.open(path, "secret");
            ADD_FAILURE() << "opened while held exclusively";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), db::ErrFileInUse);
        }
        db::Connection underTheLock;
        EXPECT_NO_THROW(underTheLock.open(path, "secret", false, db::Connection::Locking::None));
    }
    conn.open(path, "secret");
    EXPECT_EQ(rows(), 2);
}

// LIKE and the FOLDCASE collation fold letter case in every script, as a user reading the names
// would; they keep LIKE's wildcards and escape, and read a text whole.
TEST_F(DatabaseTest, LikeAndFoldCaseIgnoreLetterCaseInEveryScript)
{
    const struct
    {
        QString text;
        QString other;
        bool same; // equal under FOLDCASE
    } names[] = {
        { QStringLiteral("\u00dcn\u00efc\u00f6d\u00e9 \u03b5\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"),
            QStringLiteral("\u00dcN\u00cfC\u00d6D\u00c9 \u0395\u039b\u039b\u0397\u039d\u0399\u039a\u0386"), true },
        { QStringLiteral("\u039b\u03cc\u03b3\u03bf\u03c2"), QStringLiteral("\u039b\u038c\u0393\u039f\u03a3"), true },
        { QStringLiteral("\u039b\u03cc\u03b3\u03bf\u03c2"), QStringLiteral("\u039b\u039f\u0393\u039f\u03a3"), false },
        { QStringLiteral("S\u00f8ren"), QStringLiteral("S\u00d8REN"), true },
        { QStringLiteral("\u0434\u043e\u043c"), QStringLiteral("\u0414\u041e\u041c"), true },
        { QStringLiteral("plain"), QStringLiteral("PLAIN"), true },
        { QStringLiteral("plain"), QStringLiteral("plan"), false },
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.text.toStdString() + " / " + n.other.toStdString());
        EXPECT_EQ(
            conn.scalar(QStringLiteral("SELECT ? = ? COLLATE FOLDCASE"), { n.text, n.other }).toInt(), n.same ? 1 : 0);
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT ? LIKE ?"), { n.text, n.other }).toInt(), n.same ? 1 : 0);
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT ? LIKE ?") + QLatin1String(db::kLikeEscape),
                          { n.text, db::likeContains(n.other.mid(1, 3)) })
                      .toInt(),
            n.same ? 1 : 0);
    }

    const struct
    {
        QString text;
        QString pattern;
        bool match;
    } patterns[] = {
        { QStringLiteral("100%"), db::likeContains(QStringLiteral("0%")), true },
        { QStringLiteral("1000"), db::likeContains(QStringLiteral("0%")), false },
        { QStringLiteral("a_b"), db::likeContains(QStringLiteral("_")), true },
        { QStringLiteral("axb"), db::likeContains(QStringLiteral("_")), false },
        { QStringLiteral("a\\b"), db::likeContains(QStringLiteral("\\")), true },
        { QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b"), QStringLiteral("a_b"), true },
        { QStringLiteral("abcabd"), QStringLiteral("%ab_"), true },
        { QStringLiteral("abcabd"), QStringLiteral("a%c%d"), true },
        { QStringLiteral("abcabd"), QStringLiteral("a%c%e"), false },
        { QStringLiteral(""), QStringLiteral("%"), true },
        // A NUL in the text is part of it, not its end.
        { QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), QStringLiteral("%cd"), true },
        // A NUL typed into a search is dropped, so it neither widens nor breaks the search.
        { QStringLiteral("plain"), db::likeContains(QStringLiteral("pl") + QChar(0) + QStringLiteral("ain")), true },
        { QStringLiteral("other"), db::likeContains(QStringLiteral("pl") + QChar(0) + QStringLiteral("ain")), false },
    };
    for (const auto& p : patterns) {
        SCOPED_TRACE(p.text.toStdString() + " LIKE " + p.pattern.toStdString());
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT ? LIKE ?") + QLatin1String(db::kLikeEscape), { p.text, p.pattern })
                      .toInt(),
            p.match ? 1 : 0);
    }
    EXPECT_TRUE(conn.scalar(QStringLiteral("SELECT NULL LIKE 'a'")).isNull());
    EXPECT_THROW(conn.scalar(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE 'xy'")), platform::Error);

    // A long pattern is no error.
    const QString longText = QString(60000, QLatin1Char('a'));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT ? LIKE ?"), { longText, db::likeContains(longText) }).toInt(), 1);
}

// One search over many rows (the pattern folded once, plain ASCII rows compared byte by byte) finds
// what each row would give alone, in every script and in bytes that are no proper UTF-8; a pattern
// that changes from row to row is read for each row.
TEST_F(DatabaseTest, ASearchOverManyRowsFindsWhatEachRowGivesAlone)
{
    conn.executeScript(QStringLiteral("CREATE TABLE L (ID INTEGER PRIMARY KEY, Text, Pattern TEXT);"));
    const QVariant rows[][2] = {
        { QStringLiteral("Kelvin 5 K"), QStringLiteral("%5%") },
        { QStringLiteral("5 \u212a"), QStringLiteral("x%") }, // the Kelvin sign folds to k
        { QStringLiteral("\ufeffkey"), QStringLiteral("KEY") }, // a byte order mark is no character of it
        { QByteArray("k\xff"), QStringLiteral("%") }, // no UTF-8: a replacement character
        { QStringLiteral("STRASSE"), QStringLiteral("%ss%") },
        { QStringLiteral("Stra\u00dfe"), QStringLiteral("%SS%") },
        { QStringLiteral("\u00d6L"), QStringLiteral("\u00f6_") },
    };
    for (int i = 0; i < int(std::size(rows)); ++i)
        conn.execute(QStringLiteral("INSERT INTO L VALUES (?, ?, ?)"), { i + 1, rows[i][0], rows[i][1] });
    const struct
    {
        QString pattern;
        QString ids;
    } searches[] = {
        { QStringLiteral("%k%"), QStringLiteral("1,2,3,4") },
        { QStringLiteral("k_"), QStringLiteral("4") },
        { QStringLiteral("%\u212a"), QStringLiteral("1,2") },
        { QStringLiteral("stra%e"), QStringLiteral("5,6") },
        { QStringLiteral("\u00f6l"), QStringLiteral("7") },
        { db::likeContains(QStringLiteral("5 ")), QStringLiteral("1,2") },
    };
    const QString found
        = QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM L WHERE Text LIKE ?%1 ORDER BY ID)");
    for (const auto& s : searches) {
        SCOPED_TRACE(s.pattern.toStdString());
        EXPECT_EQ(conn.scalar(found.arg(QString()), { s.pattern }).toString(), s.ids);
        EXPECT_EQ(conn.scalar(found.arg(QLatin1String(db::kLikeEscape)), { s.pattern }).toString(), s.ids);
        QStringList alone;
        for (int i = 0; i < int(std::size(rows)); ++i)
            if (conn.scalar(QStringLiteral("SELECT ? LIKE ?"), { rows[i][0], s.pattern }).toInt() == 1)
                alone << QString::number(i + 1);
        EXPECT_EQ(alone.join(QLatin1Char(',')), s.ids);
    }
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM L WHERE Text LIKE Pattern "
                                         "ORDER BY ID)"))
                  .toString(),
        QStringLiteral("1,3,4,5,7"));
}

// The typed reads give what the value's QVariant gives, whatever the column holds.
TEST_F(DatabaseTest, TypedReadsAgreeWithTheValue)
{
    db::Statement st(
        conn, QStringLiteral("SELECT 42, -7.75, 2.5e10, '12', ' 3.5 ', 'abc', '', NULL, X'3132', 9007199254740993"));
    ASSERT_TRUE(st.step());
    for (int i = 0; i < st.columnCount(); ++i) {
        SCOPED_TRACE(i);
        const QVariant v = st.value(i);
        EXPECT_EQ(db::int64At(st, i), v.toLongLong());
        EXPECT_EQ(db::doubleAt(st, i), v.toDouble());
        EXPECT_EQ(db::isNullAt(st, i), v.isNull());
        EXPECT_EQ(db::isNumberAt(st, i), v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double);
    }
}

// ---------------------------------------------------------------------------------------------------
// Statements kept prepared on the connection.

// A kept statement starts each use as a new one: no row, no lock, no parameter of the last use,
// also when that use failed.
TEST_F(DatabaseTest, AKeptStatementStartsAfreshAfterAnError)
{
    const QString insert = QStringLiteral("INSERT INTO T VALUES (?, ?)");
    conn.execute(insert, { 1, QStringLiteral("one") });
    EXPECT_THROW(conn.execute(insert, { 1, QStringLiteral("again") }), platform::Error) << "the key is taken";
    EXPECT_THROW(conn.execute(insert, { 2, QStringLiteral("b"), QStringLiteral("too many") }), platform::Error);
    conn.execute(insert, { 2 }); // the name is not given: NULL, not the last use's
    conn.execute(insert, { 3, QStringLiteral("three") });
    EXPECT_EQ(rows(), 3);
    EXPECT_TRUE(conn.scalar(QStringLiteral("SELECT Name FROM T WHERE ID = 2")).isNull());
    EXPECT_GE(conn.cachedStatementCount(), 1);

    // A read left half-way holds nothing: another connection can write and this one commit.
    {
        db::Statement st(conn, QStringLiteral("SELECT ID FROM T ORDER BY ID"));
        ASSERT_TRUE(st.step());
    }
    db::Connection other;
    other.open(path, "secret");
    other.execute(QStringLiteral("INSERT INTO T VALUES (4, 'four')"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 4) << "the kept read sees the new row";
}

// A query run again while an earlier run of the same text is still reading rows gets a statement of
// its own: the earlier one reads on where it was.
TEST_F(DatabaseTest, TheSameTextInsideItsOwnLoopGetsAStatementOfItsOwn)
{
    fill(5);
    const QString sql = QStringLiteral("SELECT ID FROM T WHERE ID >= ? ORDER BY ID");
    QList<qint64> outer;
    QList<qint64> inner;
    {
        db::Statement st(conn, sql);
        st.bindAll({ 1 });
        while (st.step()) {
            outer << st.value(0).toLongLong();
            inner << conn.scalar(sql, { 4 }).toLongLong();
            db::Statement nested(conn, sql);
            nested.bindAll({ 5 });
            ASSERT_TRUE(nested.step());
            EXPECT_EQ(nested.value(0).toLongLong(), 5);
        }
    }
    EXPECT_EQ(outer, (QList<qint64> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(inner, (QList<qint64> { 4, 4, 4, 4, 4 }));
    EXPECT_EQ(conn.scalar(sql, { 2 }).toLongLong(), 2) << "kept after both ended";
}

// A change of the schema, by this connection or another, is seen by the statements kept.
TEST_F(DatabaseTest, KeptStatementsFollowAChangeOfTheSchema)
{
    fill(2);
    const QString all = QStringLiteral("SELECT * FROM T WHERE ID = ?");
    auto columns = [&](db::Connection& c) {
        db::Statement st(c, all);
        st.bindAll({ 1 });
        return st.step() ? st.columnCount() : -1;
    };
    EXPECT_EQ(columns(conn), 2);
    ASSERT_GE(conn.cachedStatementCount(), 1);
    conn.execute(QStringLiteral("ALTER TABLE T ADD COLUMN Extra TEXT DEFAULT 'x'"));
    EXPECT_EQ(conn.cachedStatementCount(), 0) << "this connection changed the schema";
    EXPECT_EQ(columns(conn), 3);

    // Another connection drops the table and makes it again with other columns.
    db::Connection other;
    other.open(path, "secret");
    other.executeScript(QStringLiteral("DROP TABLE T;"));
    EXPECT_THROW(columns(conn), platform::Error) << "the table is gone";
    other.executeScript(QStringLiteral(
        "CREATE TABLE T (ID INTEGER PRIMARY KEY, A TEXT, B TEXT, C TEXT); INSERT INTO T (ID) VALUES (1);"));
    EXPECT_EQ(columns(conn), 4);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
}

// Savepoints rolled back undo what the kept statements wrote there, and the statements go on.
TEST_F(DatabaseTest, KeptStatementsWorkAcrossSavepointRollbacks)
{
    const QString insert = QStringLiteral("INSERT INTO T VALUES (?, 'x')");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM T");
    conn.begin();
    conn.execute(insert, { 1 });
    for (int round = 0; round < 3; ++round) {
        conn.begin();
        conn.execute(insert, { 10 + round });
        EXPECT_EQ(conn.scalar(count).toInt(), 2);
        conn.begin();
        conn.execute(insert, { 20 + round });
        EXPECT_EQ(conn.scalar(count).toInt(), 3);
        conn.rollback();
        EXPECT_EQ(conn.scalar(count).toInt(), 2);
        conn.rollback();
        EXPECT_EQ(conn.scalar(count).toInt(), 1);
    }
    conn.begin();
    conn.execute(insert, { 2 });
    conn.commit();
    conn.commit();
    EXPECT_EQ(conn.transactionDepth(), 0);
    db::Connection other;
    other.open(path, "secret");
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM T ORDER BY ID)")).toString(),
        QStringLiteral("1,2"));
}

// Two connections to one file keep statements of the same texts, each reading what the other wrote.
TEST_F(DatabaseTest, TwoConnectionsKeepTheirOwnStatementsOfOneFile)
{
    db::Connection other;
    other.open(path, "secret");
    const QString insert = QStringLiteral("INSERT INTO T VALUES (?, ?)");
    const QString largest = QStringLiteral("SELECT MAX(ID) FROM T");
    for (int i = 1; i <= 6; ++i) {
        db::Connection& writer = i % 2 ? conn : other;
        db::Connection& reader = i % 2 ? other : conn;
        writer.execute(insert, { i, QStringLiteral("n%1").arg(i) });
        EXPECT_EQ(reader.scalar(largest).toInt(), i);
        EXPECT_EQ(writer.scalar(largest).toInt(), i);
    }
    // A statement that outlives its connection's close ends without harm; the file reopens.
    db::Statement late(other, largest);
    other.close();
    EXPECT_EQ(other.cachedStatementCount(), 0);
    EXPECT_THROW(other.scalar(largest), platform::Error);
    other.open(path, "secret");
    EXPECT_EQ(other.scalar(largest).toInt(), 6);
}

// Batches are committed by count, however long a record takes; a time limit is the caller's choice.
TEST_F(DatabaseTest, BatchesAreCommittedByCountUnlessGivenATimeLimit)
{
    db::BatchedTransaction batch(conn, 3);
    for (int i = 1; i <= 5; ++i) {
        batch.beginRecord();
        conn.execute(QStringLiteral("INSERT INTO T VALUES (?, 'x')"), { i });
        if (i == 1)
            QThread::msleep(300); // longer than any time limit a batch ever had
        batch.commitRecord();
        EXPECT_EQ(batch.batchesCommitted(), i / 3) << "after record " << i;
    }
    batch.finish();
    EXPECT_EQ(batch.batchesCommitted(), 2);
    EXPECT_EQ(rows(), 5);
}

namespace {

// The IDs in T, in order, joined by commas, as a connection sees them.
QString idsOfT(db::Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM T ORDER BY ID)")).toString();
}

// The IDs of the records listed ("1,2,4"), each record two rows: r*10 and r*10 + 1.
QString rowsOfRecords(const char* records)
{
    QStringList ids;
    for (const QString& r : QString::fromLatin1(records).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << QString::number(r.toInt() * 10) << QString::number(r.toInt() * 10 + 1);
    return ids.join(QLatin1Char(','));
}

} // namespace

// What a failed record undoes, by the batch's kind: seven records of two rows each (ID r*10 and
// r*10 + 1) in batches of three, one failing half-way or one left open when the run finishes.
struct FailedRecordCase
{
    const char* name;
    db::BatchedTransaction::Undo undo;
    int failAt; // the record that fails after its first row; 0 none
    int openAt; // the run finishes with this record open (its first row written); 0 none
    const char* kept; // the records committed, each with both rows
    int batches;
};

class BatchedRecordUndoTest : public DatabaseTest, public ::testing::WithParamInterface<FailedRecordCase>
{
};

TEST_P(BatchedRecordUndoTest, AFailedRecordLeavesNoPartOfItCommitted)
{
    const FailedRecordCase& c = GetParam();
    const bool wholeBatch = c.undo == db::BatchedTransaction::Undo::Batch;
    db::Connection other;
    other.open(path, "secret");
    {
        db::BatchedTransaction batch(conn, 3, db::BatchedTransaction::kNoTimeLimit, c.undo);
        bool refused = false;
        for (int r = 1; r <= 7; ++r) {
            try {
                batch.beginRecord();
            } catch (const platform::Error&) {
                refused = true;
                break;
            }
            // A batch that undoes itself whole keeps no savepoint per record.
            EXPECT_EQ(conn.transactionDepth(), wholeBatch ? 1 : 2);
            conn.execute(QStringLiteral("INSERT INTO T VALUES (?, 'first half')"), { r * 10 });
            if (r == c.openAt)
                break;
            if (r == c.failAt) {
                batch.rollbackRecord();
                continue;
            }
            conn.execute(QStringLiteral("INSERT INTO T VALUES (?, 'second half')"), { r * 10 + 1 });
            batch.commitRecord();
        }
        EXPECT_EQ(refused, wholeBatch && c.failAt > 0) << "a batch given up takes no further record";
        if (wholeBatch && c.failAt > 0) {
            EXPECT_THROW(batch.commitRecord(), platform::Error);
        }
        batch.finish();
        EXPECT_EQ(batch.givenUp(), wholeBatch && (c.failAt > 0 || c.openAt > 0));
        EXPECT_EQ(batch.batchesCommitted(), c.batches);
    }
    EXPECT_EQ(conn.transactionDepth(), 0);
    EXPECT_EQ(idsOfT(other), rowsOfRecords(c.kept));
}

INSTANTIATE_TEST_SUITE_P(Database, BatchedRecordUndoTest,
    ::testing::Values(
        FailedRecordCase { "RecordsAllStored", db::BatchedTransaction::Undo::Record, 0, 0, "1,2,3,4,5,6,7", 3 },
        FailedRecordCase { "RecordFailsAlone", db::BatchedTransaction::Undo::Record, 5, 0, "1,2,3,4,6,7", 2 },
        FailedRecordCase { "RecordLeftOpenGoesAlone", db::BatchedTransaction::Undo::Record, 0, 5, "1,2,3,4", 2 },
        FailedRecordCase { "BatchRecordsAllStored", db::BatchedTransaction::Undo::Batch, 0, 0, "1,2,3,4,5,6,7", 3 },
        FailedRecordCase { "BatchFailsWithItsRecord", db::BatchedTransaction::Undo::Batch, 5, 0, "1,2,3", 1 },
        FailedRecordCase { "FirstBatchFailsWithItsRecord", db::BatchedTransaction::Undo::Batch, 3, 0, "", 0 },
        FailedRecordCase { "FailureRightAfterACommit", db::BatchedTransaction::Undo::Batch, 4, 0, "1,2,3", 1 },
        FailedRecordCase { "BatchLeftOpenGoesWithItsRecord", db::BatchedTransaction::Undo::Batch, 0, 5, "1,2,3", 1 }),
    [](const ::testing::TestParamInfo<FailedRecordCase>& info) { return std::string(info.param.name); });

// Destroyed with a record open, a batch that undoes itself whole commits nothing of that batch.
TEST_F(DatabaseTest, AWholeBatchDestroyedWithARecordOpenCommitsNothingOfIt)
{
    {
        db::BatchedTransaction batch(conn, 2, db::BatchedTransaction::kNoTimeLimit, db::BatchedTransaction::Undo::Batch);
        for (int r = 1; r <= 3; ++r) {
            batch.beginRecord();
            conn.execute(QStringLiteral("INSERT INTO T VALUES (?, 'x')"), { r });
            if (r < 3)
                batch.commitRecord();
        }
    }
    EXPECT_EQ(conn.transactionDepth(), 0);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT group_concat(ID) FROM T")).toString(), QStringLiteral("1,2"));
}

// Records of one statement each, kept without a savepoint: seven records, each one INSERT of two
// rows (ID r*10 and r*10 + 1), in batches of three or committed by age. The record at failAt runs a
// statement that fails on its second row; the run ends with the record at openAt open (its
// statement run when openRan) and the batch destroyed, or the record at undoneAt rolled back by the
// caller after its statement succeeded.
struct StatementRecordCase
{
    const char* name;
    int maxMilliseconds;
    int failAt; // 0 none
    const char* failing; // the failing statement's form: %1 the record's first ID
    int openAt; // 0 none
    bool openRan;
    int undoneAt; // 0 none
    const char* kept; // the records committed, each with both rows
    int batches; // -1: the batch was destroyed, not finished
    bool givenUp;
};

class StatementRecordTest : public DatabaseTest, public ::testing::WithParamInterface<StatementRecordCase>
{
};

TEST_P(StatementRecordTest, AFailedStatementGoesAloneAndTheBatchKeepsTheOthers)
{
    const StatementRecordCase& c = GetParam();
    db::Connection other;
    other.open(path, "secret");
    const QString insert = QStringLiteral("INSERT INTO T VALUES (?, 'first'), (? + 1, 'second')");
    {
        std::optional<db::BatchedTransaction> batch;
        batch.emplace(conn, 3, c.maxMilliseconds, db::BatchedTransaction::Undo::Statement);
        bool refused = false;
        for (int r = 1; r <= 7; ++r) {
            try {
                batch->beginRecord();
            } catch (const platform::Error&) {
                refused = true;
                break;
            }
            EXPECT_EQ(conn.transactionDepth(), 1) << "no savepoint around a record";
            if (r == c.openAt) {
                if (c.openRan)
                    conn.execute(insert, { r * 10, r * 10 });
                batch.reset(); // destroyed with the record open
                break;
            }
            if (r == c.failAt) {
                // The statement writes its first row, then fails: SQLite takes the row back.
                EXPECT_THROW(conn.execute(QString::fromLatin1(c.failing).arg(r * 10)), platform::Error);
                batch->rollbackRecord();
                continue;
            }
            conn.execute(insert, { r * 10, r * 10 });
            if (r == c.undoneAt) {
                batch->rollbackRecord();
                continue;
            }
            batch->commitRecord();
        }
        EXPECT_EQ(refused, c.givenUp && c.openAt == 0) << "a batch given up takes no further record";
        if (batch) {
            batch->finish();
            EXPECT_EQ(batch->givenUp(), c.givenUp);
            EXPECT_EQ(batch->batchesCommitted(), c.batches);
        }
    }
    EXPECT_EQ(conn.transactionDepth(), 0);
    EXPECT_EQ(idsOfT(other), rowsOfRecords(c.kept));
    EXPECT_EQ(other.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The connection takes the next transaction as usual.
    conn.execute(QStringLiteral("INSERT INTO T VALUES (1000, 'after')"));
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE ID = 1000")).toInt(), 1);
}

constexpr int kNoLimit = db::BatchedTransaction::kNoTimeLimit;
constexpr const char* kDuplicate = "INSERT INTO T VALUES (%1, 'first'), (%1, 'again')";
// A conflict that undoes the whole transaction, as a full disk does.
constexpr const char* kTakesTheTransaction = "INSERT OR ROLLBACK INTO T VALUES (%1, 'first'), (%1, 'again')";

INSTANTIATE_TEST_SUITE_P(Database, StatementRecordTest,
    ::testing::Values(
        StatementRecordCase { "AllStored", kNoLimit, 0, kDuplicate, 0, false, 0, "1,2,3,4,5,6,7", 3, false },
        StatementRecordCase { "FailedStatementGoesAlone", kNoLimit, 5, kDuplicate, 0, false, 0, "1,2,3,4,6,7", 2, false },
        StatementRecordCase {
            "FailureFirstInItsBatch", kNoLimit, 4, kDuplicate, 0, false, 0, "1,2,3,5,6,7", 2, false },
        StatementRecordCase {
            "CommittedByAgeAroundAFailure", 0, 5, kDuplicate, 0, false, 0, "1,2,3,4,6,7", 6, false },
        StatementRecordCase {
            "FailureThatTakesTheTransaction", kNoLimit, 5, kTakesTheTransaction, 0, false, 0, "1,2,3", 1, true },
        StatementRecordCase {
            "DestroyedBeforeTheStatement", kNoLimit, 0, kDuplicate, 5, false, 0, "1,2,3,4", -1, false },
        StatementRecordCase { "DestroyedAfterTheStatement", kNoLimit, 0, kDuplicate, 5, true, 0, "1,2,3", -1, true },
        StatementRecordCase { "SucceededStatementRolledBack", kNoLimit, 0, kDuplicate, 0, false, 5, "1,2,3", 1, true }),
    [](const ::testing::TestParamInfo<StatementRecordCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Files opened by the key derived once for their passphrase and salt.

namespace {

// The rows of T as a plain SQLCipher connection given the passphrase reads them, with the result
// of its integrity check; empty when the passphrase does not open the file.
QString readByPassphrase(const QString& path, const QByteArray& passphrase)
{
    sqlite3* raw = nullptr;
    QString seen;
    if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_key(raw, passphrase.constData(), int(passphrase.size()));
        for (const char* sql : { "SELECT group_concat(ID || ':' || Name) FROM (SELECT * FROM T ORDER BY ID)",
                 "PRAGMA integrity_check" }) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                seen += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + QLatin1Char(' ');
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(raw);
    return seen.trimmed();
}

} // namespace

TEST_F(DatabaseTest, AFileIsOpenedByTheKeyDerivedOnceForItsPassphraseAndSalt)
{
    fill(2);
    const auto rowsOf = [](db::Connection& c) {
        return c.scalar(QStringLiteral("SELECT group_concat(ID || ':' || Name) FROM (SELECT * FROM T ORDER BY ID)"))
            .toString();
    };
    const int before = db::keyDerivations();
    db::Connection first;
    first.open(path, "secret");
    EXPECT_EQ(db::keyDerivations(), before + 1) << "a file of a salt not seen before";
    EXPECT_EQ(rowsOf(first), QStringLiteral("1:n1,2:n2"));
    db::Connection second;
    second.open(path, "secret");
    EXPECT_EQ(db::keyDerivations(), before + 1) << "the same passphrase and salt again";
    // What is written through the derived key reads the same by the passphrase.
    second.execute(QStringLiteral("INSERT INTO T VALUES (3, 'by the derived key')"));
    EXPECT_EQ(rowsOf(first), QStringLiteral("1:n1,2:n2,3:by the derived key"));
    first.close();
    second.close();
    conn.close();
    EXPECT_EQ(readByPassphrase(path, "secret"), QStringLiteral("1:n1,2:n2,3:by the derived key ok"));

    // A copy has the file's salt: it needs no new key.
    const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
    ASSERT_TRUE(QFile::copy(path, copy));
    first.open(copy, "secret");
    EXPECT_EQ(db::keyDerivations(), before + 1);
    EXPECT_EQ(rowsOf(first), QStringLiteral("1:n1,2:n2,3:by the derived key"));
    first.close();

    // A wrong passphrase is refused every time; its key is not kept.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            first.open(path, "wrong");
            ADD_FAILURE() << "opened with a wrong passphrase";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), db::ErrWrongKey);
        }
        EXPECT_EQ(db::keyDerivations(), before + 1 + attempt);
        EXPECT_FALSE(first.isOpen());
    }

    // A new file gets its salt from its passphrase; once it has one, its key is derived as any other.
    const QString fresh = dir.filePath(QStringLiteral("new.mdb"));
    first.open(fresh, "secret", true);
    first.executeScript(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name TEXT);"));
    first.execute(QStringLiteral("INSERT INTO T VALUES (1, 'new')"));
    EXPECT_EQ(db::keyDerivations(), before + 3);
    first.close();
    for (int open = 1; open <= 2; ++open) {
        first.open(fresh, "secret");
        EXPECT_EQ(rowsOf(first), QStringLiteral("1:new"));
        first.close();
        EXPECT_EQ(db::keyDerivations(), before + 4);
    }

    // Given a new passphrase, the file keeps its salt: the key kept for the old one opens it no more.
    conn.open(path, "secret");
    ASSERT_EQ(sqlite3_rekey(conn.handle(), "changed", 7), SQLITE_OK);
    conn.close();
    try {
        conn.open(path, "secret");
        ADD_FAILURE() << "opened with the passphrase it had before";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), db::ErrWrongKey);
    }
    conn.open(path, "changed");
    EXPECT_EQ(rowsOf(conn), QStringLiteral("1:n1,2:n2,3:by the derived key"));
    conn.close();
    EXPECT_EQ(readByPassphrase(path, "changed"), QStringLiteral("1:n1,2:n2,3:by the derived key ok"));
    EXPECT_EQ(readByPassphrase(path, "secret"), QString());
    EXPECT_EQ(readByPassphrase(copy, "secret"), QStringLiteral("1:n1,2:n2,3:by the derived key ok"));
}

// ---------------------------------------------------------------------------------------------------
// A run of a writer that has the file to itself.

namespace {

QStringList besideTheFile(const QString& path)
{
    QStringList found;
    for (const char* suffix : { "-wal", "-shm", "-journal" })
        if (QFile::exists(path + QLatin1String(suffix)))
            found << QLatin1String(suffix);
    return found;
}

// The journal mode the file itself says, read without changing it.
QString storedJournalMode(const QString& path)
{
    sqlite3* raw = nullptr;
    QString mode;
    if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_key(raw, "secret", 6);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return mode;
}

} // namespace

TEST_F(DatabaseTest, ASoleWriterRunEndsAsOneFileInItsUsualJournal)
{
    const int usualCache = conn.scalar(QStringLiteral("PRAGMA cache_size")).toInt();
    ASSERT_TRUE(conn.beginSoleWriterRun());
    EXPECT_TRUE(conn.soleWriterRun());
    // The run keeps its pages in a larger cache than others get.
    EXPECT_LT(conn.scalar(QStringLiteral("PRAGMA cache_size")).toInt(), usualCache);
    EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    db::Connection other;
    try {
        other.open(path, "secret");
        ADD_FAILURE() << "another connection opened the file during the run";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), db::ErrFileInUse);
    }
    {
        db::BatchedTransaction batch(conn, 4);
        for (int i = 1; i <= 10; ++i) {
            batch.beginRecord();
            conn.execute(QStringLiteral("INSERT INTO T VALUES (?, 'x')"), { i });
            if (i == 7) {
                batch.rollbackRecord();
                continue;
            }
            batch.commitRecord();
        }
        batch.finish();
    }
    conn.endSoleWriterRun();
    EXPECT_FALSE(conn.soleWriterRun());
    EXPECT_EQ(conn.scalar(QStringLiteral("PRAGMA cache_size")).toInt(), usualCache);
    EXPECT_EQ(besideTheFile(path), QStringList());
    EXPECT_EQ(storedJournalMode(path), QStringLiteral("delete"));
    other.open(path, "secret");
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 9);
    other.execute(QStringLiteral("INSERT INTO T VALUES (100, 'after')"));
    EXPECT_EQ(rows(), 10);

    // Closed in the middle of a run, the file is one file again too.
    other.close();
    ASSERT_TRUE(conn.beginSoleWriterRun());
    conn.execute(QStringLiteral("INSERT INTO T VALUES (101, 'x')"));
    conn.close();
    EXPECT_EQ(besideTheFile(path), QStringList());
    EXPECT_EQ(storedJournalMode(path), QStringLiteral("delete"));
}

TEST_F(DatabaseTest, ASoleWriterRunIsRefusedWhileAnotherHasTheFileOpen)
{
    fill(2);
    {
        db::Connection second;
        second.open(path, "secret");
        EXPECT_FALSE(conn.beginSoleWriterRun()) << "a connection of this program has it open";
        EXPECT_EQ(second.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
    }
    {
        SecondProgram holder(path, "secret");
        ASSERT_TRUE(holder.holdsTheFile()) << holder.firstLine().toStdString();
        EXPECT_FALSE(conn.beginSoleWriterRun()) << "another program has it open";
        EXPECT_EQ(holder.run(QStringLiteral("INSERT INTO T VALUES (3, 'x')")), QStringLiteral("ok"));
    }
    conn.begin();
    EXPECT_FALSE(conn.beginSoleWriterRun()) << "inside a transaction";
    conn.rollback();
    EXPECT_FALSE(conn.soleWriterRun());
    EXPECT_EQ(storedJournalMode(path), QStringLiteral("delete"));
    EXPECT_EQ(rows(), 3);
}

// A writer killed in the middle of its run leaves the batches it committed, nothing of the open one,
// and the next open makes the file one file again.
TEST_F(DatabaseTest, ASoleWriterKilledHalfWayLeavesItsCommittedBatches)
{
    conn.close();
    {
        SecondProgram writer(path, "secret");
        ASSERT_TRUE(writer.holdsTheFile()) << writer.firstLine().toStdString();
        ASSERT_EQ(writer.run(QStringLiteral("sole writer run")), QStringLiteral("ok"));
        for (const QString& sql :
            { QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("INSERT INTO T VALUES (1, 'kept')"),
                QStringLiteral("INSERT INTO T VALUES (2, 'kept')"), QStringLiteral("COMMIT"),
                QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("INSERT INTO T VALUES (3, 'open')") })
            ASSERT_EQ(writer.run(sql), QStringLiteral("ok")) << sql.toStdString();
        EXPECT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
        writer.kill();
    }
    conn.open(path, "secret");
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM T ORDER BY ID)")).toString(),
        QStringLiteral("1,2"));
    conn.close();
    EXPECT_EQ(besideTheFile(path), QStringList());
    EXPECT_EQ(storedJournalMode(path), QStringLiteral("delete"));
}
