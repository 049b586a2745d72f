// Opening another database file with the program's key, and the dated backups of the local file.

#include "core/DatabaseFileRoutines.h"
#include "core/Globals.h"
#include "platform/Database.h"

#include "FileBytes.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

using namespace DatabaseFileRoutines;

namespace {

// Each test gets a fresh ScriptedDialogs, made after the program folder's setup and dropped before
// its teardown. The messages the routines show are collected there, and the backup test counts
// them through texts().
class TransferFileRoutinesTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
    }
    void TearDown() override
    {
        dialogs.reset();
        ProgramTest::TearDown();
    }
    std::unique_ptr<ScriptedDialogs> dialogs;
};

} // namespace

TEST_F(TransferFileRoutinesTest, OpenMDBAnswersZeroOrTheErrorAndKeepsNoConnectionAfterAFailure)
{
    const QString good = folder->file(QStringLiteral("other.mdb"));
    TestProgramFolder::makeDatabase(good);
    const QString otherKey = folder->file(QStringLiteral("otherkey.mdb"));
    {
        db::Connection c;
        c.open(otherKey, QByteArrayLiteral("not the program's key"), true);
        c.execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    }
    const QString junk = folder->file(QStringLiteral("junk.mdb"));
    // 4096 bytes of 'x', a file that is no database at all.
    writeBytes(junk, QByteArray(4096, 'x'));

    struct Case
    {
        QString path;
        bool opens;
        int error;
    };
    // An error of -1 means no number is checked: for the missing file only a nonzero result is
    // required.
    const Case cases[] = {
        { good, true, 0 },
        { otherKey, false, db::ErrWrongKey },
        { junk, false, db::ErrNotADatabase },
        { folder->file(QStringLiteral("missing.mdb")), false, -1 },
    };
    for (const Case& c : cases) {
        // A fresh connection each round. OpenMDB may empty the pointer, and every failing case
        // expects it empty afterwards.
        std::unique_ptr<db::Connection> connection = std::make_unique<db::Connection>();
        const int r = OpenMDB(connection, c.path);
        if (c.opens) {
            EXPECT_EQ(r, 0) << c.path.toStdString();
            ASSERT_TRUE(connection) << c.path.toStdString();
            EXPECT_EQ(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Board")).toInt(), 0);
        } else {
            EXPECT_NE(r, 0) << c.path.toStdString();
            if (c.error > 0) {
                EXPECT_EQ(r, c.error) << c.path.toStdString();
            }
            EXPECT_FALSE(connection) << c.path.toStdString();
        }
    }
    // A failed open of a path that does not exist must not leave a new file there.
    EXPECT_FALSE(QFileInfo::exists(folder->file(QStringLiteral("missing.mdb")))) << "a missing file is not made";

    std::unique_ptr<db::Connection> local;
    EXPECT_EQ(OpenDestMDB(local), 0);
    ASSERT_TRUE(local);
}

TEST_F(TransferFileRoutinesTest, BackupsInOneMinuteTakeTheNextFreeNumber)
{
    const QDateTime at(QDate(2026, 12, 12), QTime(15, 15));
    // Both backups fall in the same minute. The first takes number 1; the second finds that name
    // taken and takes 2. The name holds the day, month and two-digit year, then the time on a
    // 12-hour clock, so 15:15 becomes 0315PM.
    const QString first = BackupLocalDatabase(at);
    const QString second = BackupLocalDatabase(at);
    EXPECT_EQ(first, folder->file(QStringLiteral("db/Brenlow_BAK1_121226_0315PM.mdb")));
    EXPECT_EQ(second, folder->file(QStringLiteral("db/Brenlow_BAK2_121226_0315PM.mdb")));
    const QByteArray original = readBytes(folder->databasePath());
    EXPECT_FALSE(original.isEmpty());
    EXPECT_EQ(readBytes(first), original);
    EXPECT_EQ(readBytes(second), original);
    // Each backup shows its completion message once, so two runs give two copies of the text.
    EXPECT_EQ(dialogs->texts().count(QStringLiteral("Destination Database backup completed.!!!!!")), 2);

    // Morning hours read as AM.
    EXPECT_TRUE(BackupLocalDatabase(QDateTime(QDate(2026, 1, 5), QTime(9, 7)))
                    .endsWith(QStringLiteral("Brenlow_BAK1_050126_0907AM.mdb")));
}
