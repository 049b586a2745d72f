#include "core/ListIndexes.h"
#include "core/Connections.h"
#include "core/Globals.h"
#include "platform/Database.h"

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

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

const QStringList kDropped = { QStringLiteral("IX_CC_Question_ChapterOrder"), QStringLiteral("IX_CC_Question_TopicID"),
    QStringLiteral("IX_CC_Chapter_SubjectID"), QStringLiteral("IX_CC_Topic_ChapterID"),
    QStringLiteral("IX_CC_Submitter_LastUpdateDate") };

// A file made before the list indexes were part of the schema ends with the schema's indexes.
TEST(ListIndexes, AnOlderFileGetsTheIndexesOfANewOne)
{
    QTemporaryDir dir;
    db::Connection fresh;
    TestProgramFolder::makeDatabase(dir.filePath(QStringLiteral("new.mdb")));
    fresh.open(dir.filePath(QStringLiteral("new.mdb")), TestProgramFolder::key().toUtf8());
    const QStringList expected = indexes(fresh);
    for (const QString& name : kDropped)
        ASSERT_TRUE(expected.join(QLatin1Char('\n')).contains(name)) << qPrintable(name);

    TestProgramFolder::makeDatabase(dir.filePath(QStringLiteral("old.mdb")));
    db::Connection old;
    old.open(dir.filePath(QStringLiteral("old.mdb")), TestProgramFolder::key().toUtf8());
    for (const QString& name : kDropped)
        old.execute(QStringLiteral("DROP INDEX %1").arg(name));
    AddListIndexes(old);
    EXPECT_EQ(indexes(old), expected);
}

// Older still: a column and a table the indexes need are missing. The file opens, the indexes it
// can have are made, and its list queries run.
TEST(ListIndexes, AFileWithoutTheirColumnsOrTablesStillOpens)
{
    QTemporaryDir dir;
    db::Connection conn;
    conn.open(dir.filePath(QStringLiteral("older.mdb")), "k", true);
    conn.executeScript(QStringLiteral("CREATE TABLE CC_Question (QuestionID INTEGER PRIMARY KEY, ChapterID INTEGER, "
                                      "TopicID INTEGER, QuestionText TEXT);"
                                      "INSERT INTO CC_Question VALUES (1, 3, 0, 'q');"));
    AddListIndexes(conn);
    const QString made = indexes(conn).join(QLatin1Char('\n'));
    EXPECT_TRUE(made.contains(QStringLiteral("IX_CC_Question_ChapterOrder")));
    EXPECT_TRUE(made.contains(QStringLiteral("IX_CC_Question_TopicID")));
    EXPECT_FALSE(made.contains(QStringLiteral("IX_CC_Question_IsApproved")));
    db::Recordset rs;
    rs.open(conn, QStringLiteral("SELECT * FROM CC_Question WHERE ChapterID = 3 ORDER BY QuestionID DESC"));
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("QuestionText")), QStringLiteral("q"));
}

class ListIndexesOnOpen : public ProgramTest
{
protected:
    ScriptedDialogs dialogs;
};

TEST_F(ListIndexesOnOpen, TheProgramsOpenAddsThem)
{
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
    EXPECT_EQ(dialogs.count(), 0);
}

} // namespace
