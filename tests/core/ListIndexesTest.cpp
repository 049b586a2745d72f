/*
 * Checks that AddListIndexes gives a database file made without some list indexes the same index
 * set a freshly made file has. It also checks that a file lacking the columns or tables those
 * indexes need still gets the indexes it can have and stays usable. indexes() takes a sorted
 * snapshot of the index definitions in sqlite_master for comparing files, and kDropped names the
 * indexes that are dropped to imitate an older file. The fixture tests go through the program's
 * own connect calls: ConnectMDBDataBase must add a missing index, and ConnectNetworkDatabase must
 * open a file held read-only by ReadOnlyFile, list its questions, and leave its bytes unchanged.
 */
#include "core/ListIndexes.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "questions/clsQuestionEntry.h"

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace modMainModule;

namespace {

// Returns "name: sql" for each index sorted by name; indexes with NULL sql are left out. Removing
// "IF NOT EXISTS " lets an index created with that clause compare equal to one created without it.
QStringList indexes(db::Connection& conn)
{
    QStringList out;
    db::Statement st(conn,
        QStringLiteral("SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'index' AND "
                       "sql IS NOT NULL ORDER BY name"));
    while (st.step())
        out << st.value(0).toString().replace(QStringLiteral("IF NOT EXISTS "), QString());
    return out;
}

// The indexes dropped to imitate an older file. The first test asserts that a fresh file has all
// of them, so each DROP INDEX has something to drop.
const QStringList kDropped = { QStringLiteral("IX_CC_Question_ChapterOrder"), QStringLiteral("IX_CC_Question_TopicID"),
    QStringLiteral("IX_CC_Chapter_SubjectID"), QStringLiteral("IX_CC_Topic_ChapterID"),
    QStringLiteral("IX_CC_Submitter_LastUpdateDate"), QStringLiteral("IX_CC_Question_LastUpdateDate"),
    QStringLiteral("IX_CC_Question_ChapterLastUpdate"), QStringLiteral("IX_CC_Question_Draw") };

// Makes a file read-only for as long as it lives: by its permissions, and where those do not bind
// (a test run as root) by the file system's immutable flag.
class ReadOnlyFile
{
public:
    // chmod alone does not stop root, so if the file can still be opened for writing the immutable
    // flag is tried. m_immutable is set only when that flag was really set, so the destructor
    // clears only what was set here.
    explicit ReadOnlyFile(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        ::chmod(m_path.constData(), 0444);
        if (writable() && setImmutable(true))
            m_immutable = true;
    }
    // The mode goes back to 0644 whatever it was before, so the temporary folder can delete the
    // file afterwards.
    ~ReadOnlyFile()
    {
        if (m_immutable)
            setImmutable(false);
        ::chmod(m_path.constData(), 0644);
    }
    // Probes with a real write-only open rather than reading the mode bits, so root's override and
    // the immutable flag are both taken into account.
    bool writable() const
    {
        const int fd = ::open(m_path.constData(), O_WRONLY);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }

private:
    // Reads the flags, changes only FS_IMMUTABLE_FL and writes them back, so other flags survive.
    // Returns false if the file cannot be opened or the file system refuses either ioctl.
    bool setImmutable(bool on)
    {
        const int fd = ::open(m_path.constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray m_path;
    bool m_immutable = false;
};

// A file made before the list indexes were part of the schema ends with the schema's indexes.
TEST(ListIndexes, AnOlderFileGetsTheIndexesOfANewOne)
{
    QTemporaryDir dir;
    db::Connection fresh;
    TestProgramFolder::makeDatabase(dir.filePath(QStringLiteral("new.mdb")));
    fresh.open(dir.filePath(QStringLiteral("new.mdb")), TestProgramFolder::key().toUtf8());
    // The expected list comes from a freshly made file, so the test follows whatever indexes the
    // schema defines.
    const QStringList expected = indexes(fresh);
    for (const QString& name : kDropped)
        ASSERT_TRUE(expected.join(QLatin1Char('\n')).contains(name)) << qPrintable(name);

    TestProgramFolder::makeDatabase(dir.filePath(QStringLiteral("old.mdb")));
    db::Connection old;
    old.open(dir.filePath(QStringLiteral("old.mdb")), TestProgramFolder::key().toUtf8());
    for (const QString& name : kDropped)
        old.execute(QStringLiteral("DROP INDEX %1").arg(name));
    // AddListIndexes must recreate every dropped index with the same definition the fresh file
    // has.
    AddListIndexes(old);
    // The lists compare in name order, including each index's SQL text, so an index with the same
    // name but other columns fails.
    EXPECT_EQ(indexes(old), expected);
}

// Older still: a column and a table the indexes need are missing. The file opens, the indexes it
// can have are made, and its list queries run.
TEST(ListIndexes, AFileWithoutTheirColumnsOrTablesStillOpens)
{
    QTemporaryDir dir;
    db::Connection conn;
    // The file holds nothing but this CC_Question table, so any index on another table or on a
    // column it lacks cannot be made.
    conn.open(dir.filePath(QStringLiteral("older.mdb")), "k", true);
    conn.executeScript(QStringLiteral("CREATE TABLE CC_Question (QuestionID INTEGER PRIMARY KEY, ChapterID INTEGER, "
                                      "TopicID INTEGER, QuestionText TEXT);"
                                      "INSERT INTO CC_Question VALUES (1, 3, 0, 'q');"));
    // Must return without throwing even though some indexes it would add refer to columns and
    // tables that are not there.
    AddListIndexes(conn);
    const QString made = indexes(conn).join(QLatin1Char('\n'));
    EXPECT_TRUE(made.contains(QStringLiteral("IX_CC_Question_ChapterOrder")));
    EXPECT_TRUE(made.contains(QStringLiteral("IX_CC_Question_TopicID")));
    // This file has no IsApproved column, so this index must be skipped instead of being made or
    // failing the rest.
    EXPECT_FALSE(made.contains(QStringLiteral("IX_CC_Question_IsApproved")));
    db::Recordset rs;
    // A list-style query with a filter and a descending order must still run on the stripped-down
    // file.
    rs.open(conn, QStringLiteral("SELECT * FROM CC_Question WHERE ChapterID = 3 ORDER BY QuestionID DESC"));
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("QuestionText")), QStringLiteral("q"));
}

// Runs against the program's own globals and test folder; dialogs records every message box the
// program would show.
class ListIndexesOnOpen : public ProgramTest
{
protected:
    ScriptedDialogs dialogs;
};

TEST_F(ListIndexesOnOpen, TheProgramsOpenAddsThem)
{
    // Closes the program's connection first, so a second connection can change the file. The inner
    // block closes that connection again before the program reopens the file.
    DBConnection.reset();
    {
        db::Connection old;
        old.open(folder->databasePath(), TestProgramFolder::key().toUtf8());
        old.execute(QStringLiteral("DROP INDEX IX_CC_Question_ChapterOrder"));
    }
    ConnectMDBDataBase();
    ASSERT_TRUE(DBConnection && DBConnection->isOpen());
    EXPECT_EQ(
        DBConnection
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'IX_CC_Question_ChapterOrder'"))
            .toInt(),
        1);
    // The missing index is added silently: no message box may appear.
    EXPECT_EQ(dialogs.count(), 0);
}

// A read-only copy of a file made before the latest list indexes: it opens without them, and its
// questions are listed, newest first.
TEST_F(ListIndexesOnOpen, AReadOnlyOlderFileOpensAndListsItsQuestions)
{
    const QString path = folder->file(QStringLiteral("shared.mdb"));
    TestProgramFolder::makeDatabase(path);
    {
        db::Connection old;
        old.open(path, TestProgramFolder::key().toUtf8());
        // Three questions with different LastUpdateDate values, so the listing order can be
        // checked. The three newest list indexes are dropped to make the file older.
        old.executeScript(QStringLiteral(
            "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North');"
            "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'One');"
            "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Physics');"
            "INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) VALUES (1, 1, 1, 'Motion');"
            "INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionText, LastUpdateDate) VALUES "
            "(1, 1, 1, '', '2025-01-01 10:00:00'), (2, 1, 1, '', '2025-03-01 10:00:00'), "
            "(3, 1, 1, '', '2025-02-01 10:00:00');"
            "DROP INDEX IX_CC_Question_LastUpdateDate; DROP INDEX IX_CC_Question_ChapterLastUpdate;"
            "DROP INDEX IX_CC_Question_Draw;"));
    }
    // The bytes are read before the file becomes read-only, so any write made while the file is
    // open shows up at the end.
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ReadOnlyFile readOnly(path);
    // With neither permissions nor the immutable flag taking effect, nothing here could prove that
    // the file was opened read-only.
    if (readOnly.writable())
        GTEST_SKIP() << "no way to make a file read-only here";

    NetworkDatabasePath = path;
    std::exception_ptr failure;
    // The open must succeed even though the missing indexes cannot be written.
    ASSERT_TRUE(ConnectNetworkDatabase(&failure));
    // None of the three indexes may appear, because adding them would have changed the file.
    EXPECT_EQ(DBConnection
                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                                          "('IX_CC_Question_LastUpdateDate', 'IX_CC_Question_ChapterLastUpdate', "
                                          "'IX_CC_Question_Draw')"))
                  .toInt(),
        0);
    FlexGrid grid;
    grid.setCols(18);
    clsQuestionEntry record;
    long selector = -1;
    ASSERT_TRUE(record.RetriveGrid(&grid, QString(), QString(), QString(), QString(), QString(), QString(), selector,
        QString(), QString(), QString(), QString()));
    // One header row plus three questions.
    ASSERT_EQ(grid.Rows(), 4);
    // Column 1 holds the question ID, newest first: 2 (March), 3 (February), 1 (January).
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("2"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("3"));
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("1"));
    EXPECT_EQ(dialogs.count(), 0);
    // The connection is closed before the file is read back, so nothing is left pending on it.
    DBConnection.reset();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's bytes must be exactly as they were before the program opened it.
    EXPECT_EQ(f.readAll(), before) << "the file is as it was";
}

} // namespace
