// The new database of an export going in place of the earlier one: whole, alone, and never over a
// file someone has open.

#include "export/DatabaseExportFile.h"

#include "FileBytes.h"

#include "platform/Database.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kKey = "a test key";

class DatabaseExportFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        target = dir.path() + QStringLiteral("/db/Brenlow.mdb");
        QDir().mkpath(dir.path() + QStringLiteral("/db"));
    }

    // A database holding one table "T" with the given number of rows.
    static void makeDatabase(const QString& path, int rows)
    {
        db::Connection c;
        c.open(path, kKey, true);
        c.executeScript(QStringLiteral("CREATE TABLE T (A INTEGER, B TEXT);"));
        c.begin();
        for (int i = 0; i < rows; ++i)
            c.execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"), { i, QString(200, QLatin1Char('x')) });
        c.commit();
    }

    static qint64 rowsOf(const QString& path)
    {
        db::Connection c;
        c.open(path, kKey);
        EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toLongLong();
    }

    QStringList filesBeside() const { return QDir(dir.path() + QStringLiteral("/db")).entryList(QDir::Files); }

    QTemporaryDir dir;
    QString target;
};

} // namespace

TEST_F(DatabaseExportFileTest, TheNewFileReplacesTheEarlierOneWholeAndAlone)
{
    makeDatabase(target, 3);
    makeDatabase(dir.path() + QStringLiteral("/blank.mdb"), 0);
    dbexport::StageBlank(dir.path() + QStringLiteral("/blank.mdb"), target);
    {
        db::Connection c;
        c.open(dbexport::UnfinishedFile(target), kKey);
        c.execute(QStringLiteral("INSERT INTO T VALUES (1, 'new')"));
    }
    EXPECT_EQ(rowsOf(target), 3) << "the earlier file is untouched until the new one is complete";
    dbexport::PutInPlace(target, kKey);
    EXPECT_EQ(rowsOf(target), 1);
    QStringList left = filesBeside();
    left.removeAll(QStringLiteral("Brenlow.mdb-lock"));
    EXPECT_EQ(left, QStringList { "Brenlow.mdb" });
}

TEST_F(DatabaseExportFileTest, WritesStillInAWriteAheadLogGoWithTheFile)
{
    // A copy whose last writes are still in its log, as a run writing through one leaves it when cut
    // off after committing.
    const QString building = dir.path() + QStringLiteral("/building.mdb");
    makeDatabase(building, 0);
    db::Connection writer;
    writer.open(building, kKey);
    ASSERT_EQ(writer.scalar(QStringLiteral("PRAGMA journal_mode = WAL")).toString(), QStringLiteral("wal"));
    writer.scalar(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    writer.begin();
    for (int i = 0; i < 50; ++i)
        writer.execute(QStringLiteral("INSERT INTO T VALUES (?, 'logged')"), { i });
    writer.commit();
    ASSERT_TRUE(QFileInfo::exists(building + QStringLiteral("-wal")));
    const QString unfinished = dbexport::UnfinishedFile(target);
    ASSERT_TRUE(QFile::copy(building, unfinished));
    ASSERT_TRUE(QFile::copy(building + QStringLiteral("-wal"), unfinished + QStringLiteral("-wal")));
    writer.close();

    dbexport::PutInPlace(target, kKey);
    for (const char* companion : { "-wal", "-shm", "-journal" })
        EXPECT_FALSE(QFileInfo::exists(target + QLatin1String(companion))) << companion;
    EXPECT_FALSE(QFileInfo::exists(unfinished));
    // The file alone holds every row: read from a copy that has nothing beside it.
    const QString alone = dir.path() + QStringLiteral("/alone.mdb");
    ASSERT_TRUE(QFile::copy(target, alone));
    EXPECT_EQ(rowsOf(alone), 50);
}

TEST_F(DatabaseExportFileTest, TheJournalOfTheEarlierFileIsNotPlayedIntoTheNewOne)
{
    // The earlier file was cut off in the middle of a change: its journal lies beside it.
    const QString earlier = dir.path() + QStringLiteral("/earlier.mdb");
    makeDatabase(earlier, 200);
    {
        db::Connection c;
        c.open(earlier, kKey);
        c.begin();
        c.execute(QStringLiteral("DELETE FROM T"));
        c.execute(QStringLiteral("INSERT INTO T VALUES (0, 'half')"));
        c.execute(QStringLiteral("CREATE TABLE U (A)"));
        ASSERT_TRUE(QFileInfo::exists(earlier + QStringLiteral("-journal")));
        ASSERT_TRUE(QFile::copy(earlier, target));
        ASSERT_TRUE(QFile::copy(earlier + QStringLiteral("-journal"), target + QStringLiteral("-journal")));
        c.rollback();
    }
    makeDatabase(dbexport::UnfinishedFile(target), 7);
    dbexport::PutInPlace(target, kKey);
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-journal")));
    EXPECT_EQ(rowsOf(target), 7);
}

TEST_F(DatabaseExportFileTest, AnEarlierFileInUseIsNotReplaced)
{
    makeDatabase(target, 3);
    const QByteArray before = readBytes(target);
    makeDatabase(dbexport::UnfinishedFile(target), 7);
    {
        db::Connection user;
        user.open(target, kKey);
        try {
            dbexport::PutInPlace(target, kKey);
            ADD_FAILURE() << "replaced while in use";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), db::ErrFileInUse);
        }
    }
    EXPECT_EQ(readBytes(target), before);
    EXPECT_EQ(rowsOf(dbexport::UnfinishedFile(target)), 7) << "kept until cleared";

    // Cleared: the copy and everything beside it, never the target.
    writeBytes(dbexport::UnfinishedFile(target) + QStringLiteral("-journal"), "stale");
    writeBytes(dbexport::UnfinishedFile(target) + QStringLiteral("-wal"), "stale");
    dbexport::RemoveUnfinished(target);
    QStringList left = filesBeside();
    left.removeAll(QStringLiteral("Brenlow.mdb-lock"));
    EXPECT_EQ(left, QStringList { "Brenlow.mdb" });
    EXPECT_EQ(readBytes(target), before);

    // Nothing to put in place is an error, and the target stays.
    EXPECT_THROW(dbexport::PutInPlace(target, kKey), platform::Error);
    EXPECT_EQ(readBytes(target), before);
}

// Only an export's unfinished copy is taken for one (a transfer into it may give up a whole batch).
TEST_F(DatabaseExportFileTest, TheUnfinishedCopyIsKnownByItsName)
{
    EXPECT_TRUE(dbexport::IsUnfinishedFile(dbexport::UnfinishedFile(target)));
    EXPECT_TRUE(dbexport::IsUnfinishedFile(dbexport::UnfinishedFile(QStringLiteral("other.mdb"))));
    EXPECT_FALSE(dbexport::IsUnfinishedFile(target));
    EXPECT_FALSE(dbexport::IsUnfinishedFile(target + QStringLiteral(".unfinished-journal")));
    EXPECT_FALSE(dbexport::IsUnfinishedFile(dir.path() + QStringLiteral("/db/.unfinished")));
    EXPECT_FALSE(dbexport::IsUnfinishedFile(QString()));
}
