// The web site's database through unixODBC and the MariaDB driver, against the server that
// the test script starts on loopback (scripts/test-servers.sh).
#include "platform/Odbc.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "core/Scrambler.h"

#include <QUuid>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

class OdbcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dsn = qEnvironmentVariable("QL_TEST_ODBC_DSN");
        m_user = qEnvironmentVariable("QL_TEST_ODBC_USER");
        if (m_dsn.isEmpty() || m_user.isEmpty()) {
            if (qEnvironmentVariable("CI") == QLatin1String("true")
                || qEnvironmentVariable("QL_REQUIRE_TEST_SERVERS") == QLatin1String("1"))
                FAIL() << "QL_TEST_ODBC_DSN / QL_TEST_ODBC_USER are not set: the MariaDB test server did not start";
            GTEST_SKIP() << "no test MariaDB server (run through test.sh)";
        }
        m_table = QStringLiteral("probe_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    }
    void TearDown() override
    {
        if (RemoteConnection && RemoteConnection->isOpen() && !m_table.isEmpty()) {
            try {
                RemoteConnection->execute(QStringLiteral("DROP TABLE IF EXISTS ") + m_table);
            } catch (...) {
            }
        }
        RemoteConnection.reset();
        MySqlDSN.clear();
        MySqlUserID.clear();
    }

    QString m_dsn, m_user, m_table;
};

} // namespace

TEST_F(OdbcTest, ConnectsWritesAndReadsARow)
{
    MySqlDSN = m_dsn;
    MySqlUserID = m_user;
    ASSERT_EQ(ConnectRemoteDatabase(), 0) << RemoteConnection->lastError().toStdString();
    ASSERT_TRUE(RemoteConnection && RemoteConnection->isOpen());
    odbc::Connection& site = *RemoteConnection;

    site.execute(QStringLiteral("CREATE TABLE %1 (Id BIGINT PRIMARY KEY, Name VARCHAR(200), Body LONGTEXT, "
                                "Mark DOUBLE, Note VARCHAR(20))")
                     .arg(m_table));
    const qint64 id = 5'000'000'123LL;
    const QString name = QStringLiteral("O'Brien \\ \"Fächer\" \u0939\u093F ") + QString::fromUcs4(U"\U0001F600");
    const QString body = EncryptText(QStringLiteral("<P>Explain photosynthesis.</P>"), 1);
    EXPECT_EQ(
        site.execute(QStringLiteral("INSERT INTO %1 (Id, Name, Body, Mark, Note) VALUES (?, ?, ?, ?, ?)").arg(m_table),
            { id, name, body, 2.5, QVariant() }),
        1);

    QStringList columns;
    const QList<QVariantList> rows = site.query(
        QStringLiteral("SELECT Id, Name, Body, Mark, Note FROM %1 WHERE Name = ?").arg(m_table), { name }, &columns);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(columns,
        (QStringList { QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Body"), QStringLiteral("Mark"),
            QStringLiteral("Note") }));
    EXPECT_EQ(rows[0][0].toLongLong(), id);
    EXPECT_EQ(rows[0][1].toString(), name);
    EXPECT_EQ(rows[0][2].toString(), body);
    EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), 2.5);
    EXPECT_TRUE(rows[0][4].isNull());

    EXPECT_EQ(
        site.execute(QStringLiteral("UPDATE %1 SET Note = ? WHERE Id = ?").arg(m_table), { QStringLiteral("x"), 1 }),
        0);
    EXPECT_THROW(site.execute(QStringLiteral("INSERT INTO %1 (Id) VALUES (?)").arg(m_table), { id }), platform::Error);
}

// Scrambled texts are what the upload carries: every character must come back unchanged,
// also through the driver's wide-character path and long texts read in pieces.
TEST_F(OdbcTest, ScrambledTextOfEveryCharacterSurvivesTheSite)
{
    MySqlDSN = m_dsn;
    MySqlUserID = m_user;
    ASSERT_EQ(ConnectRemoteDatabase(), 0) << RemoteConnection->lastError().toStdString();
    QString plain;
    for (char32_t u = 1; u <= 0xFFFF; ++u)
        if (u < 0xD800 || u > 0xDFFF)
            plain.append(QChar(char16_t(u)));
    for (char32_t cp : { 0x10000U, 0x1F600U, 0x10FFFFU })
        plain.append(QString::fromUcs4(&cp, 1));
    const QString scrambled = EncryptText(plain, 1);

    RemoteConnection->execute(QStringLiteral("CREATE TABLE %1 (Id INT PRIMARY KEY, Body LONGTEXT)").arg(m_table));
    RemoteConnection->execute(QStringLiteral("INSERT INTO %1 (Id, Body) VALUES (1, ?)").arg(m_table), { scrambled });
    const auto rows = RemoteConnection->query(QStringLiteral("SELECT Body FROM %1").arg(m_table));
    ASSERT_EQ(rows.size(), 1);
    const QString back = rows[0][0].toString();
    EXPECT_EQ(back.size(), scrambled.size());
    EXPECT_TRUE(back == scrambled);
    EXPECT_TRUE(DecryptText(back, 1) == plain);
}

// UTF-16 units whose low byte is 0xD8-0xDB look like surrogate halves to a driver that reads
// wide text byte-wise; such units are common in scrambled texts.
TEST_F(OdbcTest, TextWithSurrogateLikeUnitsComesBackWhole)
{
    MySqlDSN = m_dsn;
    MySqlUserID = m_user;
    ASSERT_EQ(ConnectRemoteDatabase(), 0) << RemoteConnection->lastError().toStdString();
    RemoteConnection->execute(QStringLiteral("CREATE TABLE %1 (Id INT PRIMARY KEY, Body LONGTEXT)").arg(m_table));
    const QString cases[] = {
        QStringLiteral("S\u00f8ren \u00d8stergaard"),
        QString(2000, QChar(0x00DA)),
        QStringLiteral("\u00d8\u00d9\u00da\u00db"),
        QStringLiteral("\u4ed8\u4ed9\u4eda\u4edb \u5bd8 \u01d8\u02d9"),
        QStringLiteral("end \u00d8"),
        QString(5000, QChar(0x4ED8)) + QStringLiteral("x"),
        EncryptText(QStringLiteral("S\u00f8ren \u00d8stergaard \u00da\u00db"), 1),
    };
    int id = 0;
    for (const QString& text : cases) {
        ++id;
        RemoteConnection->execute(QStringLiteral("INSERT INTO %1 (Id, Body) VALUES (?, ?)").arg(m_table), { id, text });
        const auto rows = RemoteConnection->query(
            QStringLiteral("SELECT Body, CHAR_LENGTH(Body) FROM %1 WHERE Id = ?").arg(m_table), { id });
        ASSERT_EQ(rows.size(), 1) << id;
        EXPECT_TRUE(rows[0][0].toString() == text) << "case " << id << ": " << rows[0][0].toString().toStdString();
        EXPECT_EQ(rows[0][1].toLongLong(), text.toUcs4().size()) << "case " << id;
        // The same text also finds its row as a bound condition.
        EXPECT_EQ(
            RemoteConnection->query(QStringLiteral("SELECT Id FROM %1 WHERE Body = ?").arg(m_table), { text }).size(),
            1)
            << "case " << id;
    }
}

TEST_F(OdbcTest, WrongUserIsRefusedWithItsErrorNumber)
{
    MySqlDSN = m_dsn;
    MySqlUserID = QStringLiteral("nosuchuser");
    const qint32 answer = ConnectRemoteDatabase();
    EXPECT_NE(answer, 0);
    ASSERT_TRUE(RemoteConnection);
    EXPECT_FALSE(RemoteConnection->isOpen());
    EXPECT_FALSE(RemoteConnection->lastError().isEmpty());
    EXPECT_EQ(answer, 1045) << RemoteConnection->lastError().toStdString(); // the server's "access denied"
}

// Needs no server: the driver manager refuses these itself.
TEST(Odbc, UnknownDataSourceOrUnsafeNamesAnswerNonZero)
{
    const QString names[] = {
        QStringLiteral("ql-no-such-dsn"),
        QString(),
        QStringLiteral("x}};DRIVER=/tmp/evil.so"),
    };
    for (const QString& dsn : names) {
        odbc::Connection c;
        EXPECT_NE(c.connect(dsn, QStringLiteral("someone"), QString(), 5), 0) << dsn.toStdString();
        EXPECT_FALSE(c.isOpen());
        EXPECT_FALSE(c.lastError().isEmpty());
        EXPECT_THROW(c.execute(QStringLiteral("SELECT 1")), platform::Error);
    }
}

TEST_F(OdbcTest, TransactionsKeepWhatIsCommittedAndDropWhatIsRolledBack)
{
    odbc::Connection site, other;
    ASSERT_EQ(site.connect(m_dsn, m_user, QString(), 10), 0) << site.lastError().toStdString();
    ASSERT_EQ(other.connect(m_dsn, m_user, QString(), 10), 0) << other.lastError().toStdString();
    MySqlDSN = m_dsn; // TearDown drops the table through the shared connection
    MySqlUserID = m_user;
    ASSERT_EQ(ConnectRemoteDatabase(), 0);
    site.execute(QStringLiteral("CREATE TABLE %1 (Id INT PRIMARY KEY, Name VARCHAR(20)) ENGINE=InnoDB").arg(m_table));
    const QString insert = QStringLiteral("INSERT INTO %1 (Id, Name) VALUES (?, ?)").arg(m_table);
    const QString names = QStringLiteral("SELECT Name FROM %1 ORDER BY Id").arg(m_table);

    EXPECT_FALSE(site.inTransaction());
    EXPECT_TRUE(site.autoCommit());

    site.begin();
    EXPECT_TRUE(site.inTransaction());
    EXPECT_FALSE(site.autoCommit());
    site.execute(insert, { 1, QStringLiteral("dropped") });
    // Not visible to another connection before the end, and gone after the rollback.
    EXPECT_TRUE(other.query(names).isEmpty());
    site.rollback();
    EXPECT_FALSE(site.inTransaction());
    EXPECT_TRUE(site.query(names).isEmpty());

    site.begin();
    site.execute(insert, { 2, QStringLiteral("kept") });
    site.commit();
    EXPECT_FALSE(site.inTransaction());
    ASSERT_EQ(other.query(names).size(), 1);
    EXPECT_EQ(other.query(names).at(0).at(0).toString(), QStringLiteral("kept"));

    // Back in autocommit: a statement outside a transaction stays without a commit.
    site.execute(insert, { 3, QStringLiteral("auto") });
    EXPECT_EQ(other.query(names).size(), 2);

    // A duplicate key carries its SQLSTATE; the transaction it broke can still be rolled back.
    site.begin();
    site.execute(insert, { 4, QStringLiteral("half") });
    try {
        site.execute(insert, { 2, QStringLiteral("again") });
        ADD_FAILURE() << "a duplicate key was accepted";
    } catch (const odbc::Error& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("23000")) << e.description().toStdString();
    }
    site.rollback();
    EXPECT_EQ(other.query(names).size(), 2);

    // Closing with a transaction open undoes it.
    site.begin();
    site.execute(insert, { 5, QStringLiteral("closed") });
    site.close();
    EXPECT_FALSE(site.inTransaction());
    EXPECT_EQ(other.query(names).size(), 2);
    try {
        site.begin();
        ADD_FAILURE() << "began on a closed connection";
    } catch (const odbc::Error& e) {
        EXPECT_TRUE(odbc::isConnectionLost(e.sqlState()));
    }
}

// The statements a connection keeps serve again whatever happened since: an error (of the statement
// itself or of its values), a change of the table's columns, a transaction rolled back, the same
// text used with other kinds of values or none, the keeping full, and a connection opened anew.
TEST_F(OdbcTest, KeptStatementsServeAgainAfterErrorsSchemaChangesAndRollbacks)
{
    odbc::Connection site;
    ASSERT_EQ(site.connect(m_dsn, m_user, QString(), 10), 0) << site.lastError().toStdString();
    MySqlDSN = m_dsn; // TearDown drops the table through the shared connection
    MySqlUserID = m_user;
    ASSERT_EQ(ConnectRemoteDatabase(), 0);
    site.execute(QStringLiteral("CREATE TABLE %1 (Id INT PRIMARY KEY, Name VARCHAR(20)) ENGINE=InnoDB").arg(m_table));
    const QString insert = QStringLiteral("INSERT INTO %1 (Id, Name) VALUES (?, ?)").arg(m_table);
    const QString all = QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(m_table);
    const QString one = QStringLiteral("SELECT Name FROM %1 WHERE Id = ?").arg(m_table);

    EXPECT_EQ(site.execute(insert, { 1, QStringLiteral("one") }), 1);
    const int kept = site.keptStatements();
    EXPECT_GE(kept, 1);
    EXPECT_EQ(site.execute(insert, { 2, QStringLiteral("two") }), 1);
    EXPECT_EQ(site.keptStatements(), kept) << "the same text was prepared again";

    // A duplicate key: the statement that failed goes; the next use of its text works.
    EXPECT_THROW(site.execute(insert, { 1, QStringLiteral("again") }), odbc::Error);
    EXPECT_EQ(site.execute(insert, { 3, QVariant() }), 1);
    // A statement the server refuses to prepare is not kept, and nothing is left half-done.
    const int before = site.keptStatements();
    EXPECT_THROW(site.query(QStringLiteral("SELECT Nothing FROM %1").arg(m_table)), odbc::Error);
    EXPECT_EQ(site.keptStatements(), before);

    // The same text with values of other kinds: a number as text, a text as a number.
    EXPECT_EQ(site.query(one, { 2 }).at(0).at(0).toString(), QStringLiteral("two"));
    EXPECT_EQ(site.query(one, { QStringLiteral("2") }).at(0).at(0).toString(), QStringLiteral("two"));
    EXPECT_TRUE(site.query(one, { 3 }).at(0).at(0).isNull());
    EXPECT_TRUE(site.query(one, { 99 }).isEmpty());

    // A rolled-back transaction leaves the kept statements usable and its rows gone.
    site.begin();
    site.execute(insert, { 4, QStringLiteral("dropped") });
    EXPECT_EQ(site.query(all).size(), 4);
    site.rollback();
    EXPECT_EQ(site.query(all).size(), 3);

    // The table's columns change under a kept statement: what it reads follows the table.
    ASSERT_EQ(site.query(all).at(0).size(), 2);
    site.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN Note VARCHAR(20) DEFAULT 'n'").arg(m_table));
    QStringList columns;
    const QList<QVariantList> rows = site.query(all, {}, &columns);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(columns, (QStringList { QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Note") }));
    EXPECT_EQ(rows.at(0).at(2).toString(), QStringLiteral("n"));
    // The table gone and made again: the kept insert writes into the new one.
    site.execute(QStringLiteral("DROP TABLE %1").arg(m_table));
    EXPECT_THROW(site.execute(insert, { 5, QStringLiteral("none") }), odbc::Error);
    site.execute(QStringLiteral("CREATE TABLE %1 (Id INT PRIMARY KEY, Name VARCHAR(20)) ENGINE=InnoDB").arg(m_table));
    EXPECT_EQ(site.execute(insert, { 6, QStringLiteral("six") }), 1);
    EXPECT_EQ(site.query(one, { 6 }).at(0).at(0).toString(), QStringLiteral("six"));

    // More texts than the keeping holds: the oldest go, every statement still runs.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(site.query(QStringLiteral("SELECT %1, Name FROM %2 WHERE Id = ?").arg(i).arg(m_table), { 6 })
                      .at(0)
                      .at(0)
                      .toInt(),
            i);
    EXPECT_LE(site.keptStatements(), 64);
    EXPECT_EQ(site.execute(insert, { 7, QStringLiteral("seven") }), 1);

    // A connection opened anew starts with none kept.
    site.close();
    EXPECT_EQ(site.keptStatements(), 0);
    ASSERT_EQ(site.connect(m_dsn, m_user, QString(), 10), 0);
    EXPECT_EQ(site.keptStatements(), 0);
    EXPECT_EQ(site.query(all).size(), 2);
}
