// The routines the database windows share: the 16-bit mixed random step, whether a path exists,
// and the copy that never leaves a destination half written.

#include "core/DatabaseFileRoutines.h"
#include "core/Globals.h"
#include "platform/Error.h"

#include "FileBytes.h"
#include "ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DatabaseFileRoutines;

namespace {

class DatabaseFileRoutinesTest : public ::testing::Test
{
protected:
    // Builds a path inside the per-test temporary folder, which is removed with the fixture.
    QString path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
};

} // namespace

// MixedRandom returns (a * previous + b) mod m in 16 bits. For example 3 * 4 + 5 = 17, and 17 mod
// 7 = 3; 181 * 181 = 32761 still fits, and 1 * -32767 - 1 = -32768 fits. A negative dividend keeps
// its sign, so -3 mod 4 gives -3.
TEST(MixedRandomTest, SixteenBitArithmetic)
{
    struct Case
    {
        qint16 a, b, m, previous, result;
    };
    const Case cases[] = {
        { 1, 1, 4, 3, 0 }, { 1, 1, 4, 0, 1 }, { 1, 1, 4, 1, 2 }, { 1, 1, 4, 2, 3 }, { 3, 5, 7, 4, 3 },
        { 1, 0, 4, -3, -3 }, // the remainder takes the dividend's sign
        { 181, 0, 1000, 181, 761 }, // 32761 fits
        { 1, -1, 5, -32767, -3 }, // -32768 fits
    };
    for (const Case& c : cases)
        EXPECT_EQ(MixedRandom(c.a, c.b, c.m, c.previous), c.result)
            << c.a << " * " << c.previous << " + " << c.b << " mod " << c.m;

    struct Fault
    {
        qint16 a, b, m, previous;
        long number;
    };
    // Products or sums outside the 16-bit range raise platform::Error number 6; a zero modulus
    // raises number 11.
    const Fault faults[] = {
        { 200, 0, 4, 200, 6 }, // the product overflows
        { 1, 1, 4, 32767, 6 }, // the sum overflows
        { -2, 0, 4, 20000, 6 }, // below -32768
        { 1, 1, 0, 3, 11 }, // no modulus
    };
    for (const Fault& f : faults) {
        try {
            MixedRandom(f.a, f.b, f.m, f.previous);
            // Reached only if no error was thrown; a caught error is then checked by its number.
            ADD_FAILURE() << "no error for " << f.a << " * " << f.previous << " + " << f.b << " mod " << f.m;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), f.number);
        }
    }
}

// FileExists is true for files, folders and a link to an existing file. It is false for a dangling
// link, a missing name, a path through a file and an empty string, and it never asks anything.
TEST_F(DatabaseFileRoutinesTest, FileExistsForFilesAndFolders)
{
    writeBytes(path(QStringLiteral("db/Brenlow.mdb")), "data");
    QFile::link(path(QStringLiteral("db/Brenlow.mdb")), path(QStringLiteral("link.mdb")));
    // The link points at gone.mdb, which is never created, so the link itself exists while its
    // target does not.
    QFile::link(path(QStringLiteral("gone.mdb")), path(QStringLiteral("dangling.mdb")));
    struct Case
    {
        const char* relative;
        bool exists;
    };
    const Case cases[] = {
        { "db/Brenlow.mdb", true },
        { "db", true },
        { "link.mdb", true },
        { "dangling.mdb", false },
        { "missing.mdb", false },
        { "db/Brenlow.mdb/inside", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileExists(path(QLatin1String(c.relative))), c.exists) << c.relative;
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_TRUE(m_dialogs.asked().isEmpty());
}

TEST_F(DatabaseFileRoutinesTest, CopyIsByteIdenticalAndReplacesWhole)
{
    QByteArray bytes;
    // 300000 bytes cycling through every byte value, so the comparison catches any dropped or
    // changed byte.
    for (int i = 0; i < 300000; ++i)
        bytes.append(char((i * 7) % 256));
    const QString source = path(QStringLiteral("db/Brenlow.mdb"));
    writeBytes(source, bytes);

    EXPECT_FALSE(CopyFileWindowsWay(source, path(QStringLiteral("backup/Brenlow_BAK1.mdb"))));
    // A missing destination folder returns false with one message and nothing written.
    ASSERT_EQ(m_dialogs.count(), 1) << "a missing destination folder is reported";
    m_dialogs.clear();

    QDir().mkpath(path(QStringLiteral("backup")));
    // The older backup is shorter, so byte equality afterwards proves the file was replaced whole.
    writeBytes(path(QStringLiteral("backup/Brenlow_BAK1.mdb")), "an older, shorter backup");
    EXPECT_TRUE(CopyFileWindowsWay(source, path(QStringLiteral("backup/Brenlow_BAK1.mdb"))));
    EXPECT_EQ(readBytes(path(QStringLiteral("backup/Brenlow_BAK1.mdb"))), bytes);
    // A folder as destination takes the file under its own name.
    EXPECT_TRUE(CopyFileWindowsWay(source, path(QStringLiteral("backup"))));
    EXPECT_EQ(readBytes(path(QStringLiteral("backup/Brenlow.mdb"))), bytes);
    EXPECT_TRUE(m_dialogs.asked().isEmpty());
    // No temporary file stays behind.
    EXPECT_EQ(QDir(path(QStringLiteral("backup"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList { QStringLiteral("Brenlow.mdb"), QStringLiteral("Brenlow_BAK1.mdb") }));

    // A missing source: the error is shown with its number, nothing is written.
    modMainModule::ActiveFormTitle = QStringLiteral("Export Access DB");
    EXPECT_FALSE(CopyFileWindowsWay(path(QStringLiteral("nothing.mdb")), path(QStringLiteral("backup/x.mdb"))));
    ASSERT_EQ(m_dialogs.count(), 1);
    // The message text begins with the error number 53, and its caption comes from
    // ActiveFormTitle.
    EXPECT_TRUE(m_dialogs.last().text.startsWith(QStringLiteral("53 "))) << m_dialogs.last().text.toStdString();
    EXPECT_EQ(m_dialogs.last().caption, QStringLiteral("Export Access DB"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("backup/x.mdb"))));
    // Cleared so no later test sees this caption.
    modMainModule::ActiveFormTitle.clear();
}
