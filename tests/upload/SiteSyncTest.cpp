// The site synchronisation against the test servers (scripts/test-servers.sh): the run and its
// error numbers, the catalogue rows on the site's MariaDB database, the marking of local rows, and
// the pictures of a text sent by FTP with their references rewritten.

#include "SiteSchema.h"
#include "UploadTestSupport.h"

#include "core/BlankAnswers.h"
#include "core/Scrambler.h"
#include "platform/Database.h"
#include "upload/clsFTP.h"
#include "upload/clsSiteSync.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>

using namespace modMainModule;
using upload::clsSiteSync;
using upload::SyncErrorNumber;
using upload::SyncErrorText;

namespace {

// Fixture for the site synchronisation tests. SiteServerTest supplies the local program folder,
// the local connection and the site connection. This class adds the local picture folder, thin
// wrappers around both databases and a record of the ids the engine announces. Subclasses call
// this SetUp first, then return early when the base skipped or failed, so no fixture writes to
// servers it could not reach.
class SiteSyncTest : public SiteServerTest
{
protected:
    // The base SetUp may stop the test when the servers are not there; the early return keeps the
    // folder from being made in that case.
    void SetUp() override
    {
        // This must run first: it creates the folder and the connections that images() and the
        // helpers below rely on.
        SiteServerTest::SetUp();
        if (setUpStopped())
            return;
        // The engine looks up pictures that texts name by bare file name here, so the folder must
        // exist before a test writes into it; mkpath also succeeds when the folder is already
        // there.
        QDir().mkpath(images());
    }

    // Resolved under the test's own program folder, so each test gets its own picture folder.
    QString images() const { return folder->file(QStringLiteral("db/images")); }

    // An engine set up as the upload screen sets it up, recording the ids it announces.
    std::unique_ptr<clsSiteSync> engine()
    {
        // siteEngine() gives an engine already pointed at the test site and the local file, as the
        // upload screen would set it up.
        auto sync = siteEngine();
        // Cleared for each new engine, so a test that creates a fresh engine sees only that
        // engine's ids. Several runs of one engine keep adding to the same list.
        announced.clear();
        // The connection has no context object, so the lambda stays connected for as long as the
        // engine lives. Ids are appended in the order the signal fires, and a repeated id appears
        // twice.
        QObject::connect(sync.get(), &clsSiteSync::RecordUploaded, [this](qint32 id) { announced.append(id); });
        return sync;
    }

    // Writes go through DBConnection, the same local file the engine reads, so a row added here is
    // visible to the next run.
    void local(const QString& sql, const QVariantList& params = {}) { DBConnection->execute(sql, params); }
    QVariant localValue(const QString& sql, const QVariantList& params = {})
    {
        // Returns the first column of the first row, which suits single-value checks.
        return DBConnection->scalar(sql, params);
    }
    // Runs a statement on the site database; each row comes back as a QVariantList in column
    // order.
    QList<QVariantList> server(const QString& sql, const QVariantList& params = {}) { return site.query(sql, params); }
    qint64 serverCount(const QString& table)
    {
        // COUNT(*) always yields exactly one row, so at(0).at(0) has a value even for an empty
        // table. The table name is pasted into the SQL, and callers pass only fixed names.
        return server(QStringLiteral("SELECT COUNT(*) FROM ") + table).at(0).at(0).toLongLong();
    }
    QList<qint64> localSyncStates(const QString& table, const QString& key)
    {
        // Rows come out in key order, so position i in the list belongs to the i-th smallest id.
        // In these tests 1 is the pending state the rows are inserted with, and 0 is the state a
        // sent row is marked with.
        QList<qint64> states;
        // Both the table and the key column are put into the text with arg(); only literal names
        // from the tests reach this line.
        db::Statement st(*DBConnection, QStringLiteral("SELECT dataSyncState FROM %1 ORDER BY %2").arg(table, key));
        while (st.step())
            states.append(st.value(0).toLongLong());
        return states;
    }

    // The ids the engine's RecordUploaded signal reported, in order and with duplicates kept. For
    // example, the list "1,2,1" yields {1, 2, 1}.
    QList<qint32> announced;
};

// Error texts begin with the routine's name, then " : ", then CRLF; tests build that prefix from
// this constant.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// Error paths of Entity2Transfer: what it returns and what it leaves open, untouched or unsent for
// each kind of bad input.
TEST_F(SiteSyncTest, ARunAnswersItsErrorNumbersAndTexts)
{
    // A pending board, so any run that went further than it should would have something to send.
    local(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, dataSyncState) VALUES (1, 'One', 1)"));

    // An empty list: nothing opened, nothing sent.
    auto sync = engine();
    // Set beforehand, so the check after the call shows whether an empty run touches the report.
    sync->DBSyncReport = QStringLiteral("kept");
    // With an empty id list the run returns 0 at once: neither connection is opened and the report
    // keeps its old text.
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Boards"), QString()), 0);
    EXPECT_FALSE(sync->ServerConnection().isOpen());
    EXPECT_FALSE(sync->LocalConnection().isOpen());
    EXPECT_EQ(sync->DBSyncReport, QStringLiteral("kept"));

    // A data source that does not exist.
    sync = engine();
    // A data source name the ODBC setup does not define, so connecting to the site fails.
    sync->RemoteDSN = QStringLiteral("no_such_site");
    // The run's return is compared against a fixed value, while SyncErrorText(16) holds the
    // message naming the data source that failed.
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Boards"), QStringLiteral("1")), -2147220488L);
    EXPECT_EQ(SyncErrorText(16), QStringLiteral("Can't connect to destination MySQL server using no_such_site DSN"));

    // A local file that is not there: error 15, and the program goes on.
    sync = engine();
    // A database path inside the test folder that was never created.
    const QString missing = folder->file(QStringLiteral("db/none.mdb"));
    // setSourcePath reports the missing file through its return value rather than by throwing, so
    // the program can continue.
    EXPECT_EQ(sync->setSourcePath(missing), SyncErrorNumber(15));
    EXPECT_TRUE(SyncErrorText(15).startsWith(QStringLiteral("Required source files do not exist.")));
    // The message ends with the full path that was looked for, which lets the user see which file
    // is missing.
    EXPECT_TRUE(SyncErrorText(15).endsWith(QStringLiteral("Trying to find: ") + missing));
    // A run on the same engine keeps the failed path and answers error 15 again without touching
    // the site.
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Boards"), QStringLiteral("1")), SyncErrorNumber(15));

    // A list that is not plain ids sends nothing.
    for (const char* list : { "1,,x", "1,", " 1", "-1", "99999999999" }) {
        // A fresh engine for each list, so the result of one list cannot affect the next.
        sync = engine();
        // Error 14 comes before any connection to the site, which the next check confirms.
        EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Boards"), QLatin1String(list)), SyncErrorNumber(14)) << list;
        EXPECT_FALSE(sync->ServerConnection().isOpen()) << list;
    }
    // After all five bad lists, neither the site nor the announced list holds anything.
    EXPECT_EQ(serverCount(QStringLiteral("cc_board")), 0);
    EXPECT_TRUE(announced.isEmpty());

    // An entity nobody knows transfers nothing.
    sync = engine();
    // Entity names are matched exactly, so "boards" in lower case matches no entity. The run still
    // answers 0, sends nothing and leaves the board pending.
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("boards"), QStringLiteral("1")), 0);
    EXPECT_EQ(serverCount(QStringLiteral("cc_board")), 0);
    EXPECT_EQ(localSyncStates(QStringLiteral("CC_Board"), QStringLiteral("BoardID")), QList<qint64> { 1 });
}

// Boards are sent with their text unchanged, are updated rather than doubled on a second send, and
// only their sync state changes locally.
TEST_F(SiteSyncTest, BoardsArriveByteIdenticalAndOnlyTheirSyncStateIsMarked)
{
    // The name holds an apostrophe. The description holds backslashes followed by letters, which
    // must stay literal, plus an accented and a CJK character. Together these check that values
    // reach the site byte for byte.
    local(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, Description, LastUpdateDate, RecordGUID, "
                         "dataSyncState) VALUES (1, ?, ?, '2020-01-02 03:04:05', '{AAAA}', 1)"),
        { QStringLiteral("Year's End"), QStringLiteral("C:\\new\\table \u00e9\u4e2d") });
    // A board with a NULL description, to see how the site stores it.
    local(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, Description, dataSyncState) "
                         "VALUES (2, 'Second', NULL, 1)"));
    // Board 2 is on the site already, under an older name.
    site.execute(QStringLiteral("INSERT INTO cc_board (BoardID, BoardName) VALUES (2, 'Old')"));

    // Set to a different text, so the next check shows that a run replaces the report rather than
    // adding to it.
    auto sync = engine();
    sync->DBSyncReport = QStringLiteral("cleared");
    // Only board 1 is listed. The report then holds one line for cc_board, ended by two CRLFs.
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Boards"), QStringLiteral("1")), 0)
        << SyncErrorText(1).toStdString();
    EXPECT_EQ(sync->DBSyncReport,
        QStringLiteral("Table Name :- cc_board Total Record Inserted :- 1 Total Record Updated :- 1\r\n\r\n"));
    // Cleared so that the next check sees only the second run's ids, since the same engine is
    // reused.
    announced.clear();
    // The list is sent in the order given, so board 2 is announced before board 1.
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Boards"), QStringLiteral("2,1")), 0)
        << SyncErrorText(1).toStdString();
    EXPECT_EQ(announced, (QList<qint32> { 2, 1 }));

    // Columns in this order: 0 id, 1 name, 2 description, 3 GUID, 4 date.
    const auto rows = server(QStringLiteral("SELECT BoardID, BoardName, Description, RecordGUID, LastUpdateDate "
                                            "FROM cc_board ORDER BY BoardID"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("Year's End"));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("C:\\new\\table \u00e9\u4e2d"));
    EXPECT_EQ(rows[0][3].toString(), QStringLiteral("{AAAA}"));
    // The date is only checked to be present, since it is not compared to the local value.
    EXPECT_FALSE(rows[0][4].isNull());
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("Second"));
    EXPECT_EQ(rows[1][2].toString(), QStringLiteral(" ")); // a Null description: a single blank

    // Marked: dataSyncState alone.
    EXPECT_EQ(localSyncStates(QStringLiteral("CC_Board"), QStringLiteral("BoardID")), (QList<qint64> { 0, 0 }));
    // The other local columns joined into one string show that marking changed nothing but
    // dataSyncState.
    EXPECT_EQ(localValue(QStringLiteral("SELECT LastUpdateDate || RecordGUID || BoardName FROM CC_Board "
                                        "WHERE BoardID = 1"))
                  .toString(),
        QStringLiteral("2020-01-02 03:04:05{AAAA}Year's End"));

    // The same rows again, unchanged: updated, not inserted again, and announced again.
    sync = engine();
    // A fresh engine sends both boards again, already marked and unchanged.
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Boards"), QStringLiteral("1,2")), 0)
        << SyncErrorText(1).toStdString();
    // Still two rows: existing ids are updated in place, not inserted a second time.
    EXPECT_EQ(serverCount(QStringLiteral("cc_board")), 2);
    // Every sent row is announced, including rows the site already held.
    EXPECT_EQ(announced, (QList<qint32> { 1, 2 }));
}

// A class whose board is on neither side stops the run at that class, so the classes after it are
// neither sent nor marked.
TEST_F(SiteSyncTest, AClassWhoseBoardIsMissingStopsTheRunThere)
{
    // Board 1 exists locally; board 9 is referenced below but exists nowhere.
    local(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'Board')"));
    // Classes 10 and 12 belong to board 1. Class 11 refers to board 9, so the run stops in the
    // middle of the list.
    local(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName, dataSyncState) VALUES "
                         "(10, 1, 'First', 1), (11, 9, 'Orphan', 1), (12, 1, 'Third', 1)"));
    auto sync = engine();
    // Board 1 goes to the site first, so class 10 finds its parent there.
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Boards"), QStringLiteral("1")), 0);

    // The stop comes at class 11, so class 12 is never tried, even though its board exists.
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Classes"), QStringLiteral("10,11,12")), -2147220484L);
    // The message upper-cases the class name: 'Orphan' appears as ORPHAN.
    EXPECT_EQ(SyncErrorText(20),
        QStringLiteral(
            "The Board which class ORPHAN belongs to does not exist. Please upload it first and then try again."));
    // Board 1 from the first run is still in the list, since the same engine and its connection
    // are reused.
    EXPECT_EQ(announced, (QList<qint32> { 1, 10 }));
    const auto classes = server(QStringLiteral("SELECT ClassID, BoardID, ClassName FROM cc_class"));
    ASSERT_EQ(classes.size(), 1);
    EXPECT_EQ(classes[0][0].toLongLong(), 10);
    EXPECT_EQ(classes[0][1].toLongLong(), 1);
    // Class 10 is marked 0; classes 11 and 12 stay pending at 1.
    EXPECT_EQ(localSyncStates(QStringLiteral("CC_Class"), QStringLiteral("ClassID")), (QList<qint64> { 0, 1, 1 }));
}

// Server-side failures: a refused insert stops the board run with error 1, and a failed parent
// lookup fails the class with error 2.
TEST_F(SiteSyncTest, ALookupThatFailsFailsTheRowAndTheServersRefusalStopsTheRun)
{
    // Board 2's name is 300 characters long, bound as a parameter so the local file accepts it.
    local(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'Board'), (2, ?), (3, 'After')"),
        { QString(300, QLatin1Char('x')) });
    local(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (10, 1, 'Class')"));

    // A name longer than the site's column: the server refuses it, nothing of it stays, and the
    // board after it is not sent.
    auto sync = engine();
    // Error 1 belongs to the board transfer; board 3 comes after the refused row and is never
    // tried.
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Boards"), QStringLiteral("1,2,3")), SyncErrorNumber(1));
    // The text carries the routine name prefix and then the server's own message, which names the
    // column.
    EXPECT_TRUE(SyncErrorText(1).startsWith(QStringLiteral("TransferBoard : ") + kCrLf))
        << SyncErrorText(1).toStdString();
    EXPECT_TRUE(SyncErrorText(1).contains(QStringLiteral("BoardName"))) << SyncErrorText(1).toStdString();
    // Only board 1 is on the site; nothing of board 2 is kept.
    EXPECT_EQ(server(QStringLiteral("SELECT BoardID FROM cc_board")).size(), 1);
    EXPECT_EQ(announced, QList<qint32> { 1 });

    // The parent's table gone: the lookup fails, and the class is neither taken as present nor sent.
    site.execute(QStringLiteral("DROP TABLE cc_board"));
    // A fresh engine, so the class run opens its own connection to the site after the table was
    // dropped.
    sync = engine();
    // The lookup of the class's board fails against the dropped table. The result is error 2, not
    // the missing-parent error 20.
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Classes"), QStringLiteral("10")), SyncErrorNumber(2));
    EXPECT_TRUE(SyncErrorText(2).startsWith(QStringLiteral("TransferClass : ") + kCrLf))
        << SyncErrorText(2).toStdString();
    // The server's message names the missing table.
    EXPECT_TRUE(SyncErrorText(2).contains(QStringLiteral("cc_board"))) << SyncErrorText(2).toStdString();
    EXPECT_EQ(serverCount(QStringLiteral("cc_class")), 0);
}

// Chapters and topics keep their own dates. NULL dates, weights and submitters become the values
// the site expects.
TEST_F(SiteSyncTest, ChaptersAndTopicsKeepTheirOwnDates)
{
    // The local submitter 5 has an apostrophe in the last name, written doubled in the SQL text.
    // The site holds the same person as 77, and chapter 20 refers to 5.
    local(QStringLiteral("INSERT INTO CC_Submitter (SubmitterID, FirstName, LastName) VALUES (5, 'Ann', 'O''Hara')"));
    // Bound parameters here, so the apostrophe needs no doubling on the site side.
    site.execute(QStringLiteral("INSERT INTO cc_submitter (SubmitterID, FirstName, LastName) VALUES (77, ?, ?)"),
        { QStringLiteral("Ann"), QStringLiteral("O'Hara") });
    // Subject 3 exists only on the site, as the parent of both chapters.
    site.execute(QStringLiteral("INSERT INTO cc_subject (SubjectID, ClassID, SubjectName) VALUES (3, 1, 'S')"));
    // Chapter 20 has a fractional number, a date, a NULL weight and submitter 5. Chapter 21 has no
    // date, weight 7 and submitter 0.
    local(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName, SubmitDate, "
                         "Weightage, SubmitterID) VALUES (20, 3, 2.5, 'New', '2019-03-04 05:06:07', NULL, 5), "
                         "(21, 3, 1, 'Nobody', NULL, 7, 0)"));
    // Topic 30's date is stored in another text form than chapter 20's. Topic 31 has a NULL date.
    local(QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName, LastUpdateDate) VALUES "
                         "(30, 20, 1, 'Dated', '05/06/2018 07:08'), (31, 20, 2, 'Undated', NULL)"));
    // Topic 31 is on the site with a date; its Null date replaces it.
    site.execute(QStringLiteral("INSERT INTO cc_topic (TopicID, ChapterID, TopicName, LastUpdateDate) "
                                "VALUES (31, 20, 'Undated', '2001-01-01 00:00:00')"));

    auto sync = engine();
    // Both chapters and topics are run on one engine, so the announced ids accumulate across both
    // runs.
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Chapters"), QStringLiteral("20,21")), 0)
        << SyncErrorText(4).toStdString();
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Topics"), QStringLiteral("30,31")), 0)
        << SyncErrorText(4).toStdString();
    // All four arrive in list order, chapters first.
    EXPECT_EQ(announced, (QList<qint32> { 20, 21, 30, 31 }));

    // DATE_FORMAT turns the date into text, so it compares exactly with the local value.
    const auto chapters = server(QStringLiteral("SELECT ChapterID, ChapterNumber, "
                                                "DATE_FORMAT(SubmitDate, '%Y-%m-%d %H:%i:%s'), Weightage, SubmitterID "
                                                "FROM cc_chapter ORDER BY ChapterID"));
    ASSERT_EQ(chapters.size(), 2);
    // The chapter number keeps its fraction: 2.5, not 2 or 3.
    EXPECT_EQ(chapters[0][1].toString(), QStringLiteral("2.5"));
    EXPECT_EQ(chapters[0][2].toString(), QStringLiteral("2019-03-04 05:06:07"));
    // A NULL weight arrives as 0.
    EXPECT_EQ(chapters[0][3].toDouble(), 0.0);
    EXPECT_EQ(chapters[0][4].toLongLong(), 77); // the submitter found by name
    // Chapter 21 has no local date, and its site date stays NULL.
    EXPECT_TRUE(chapters[1][2].isNull());
    EXPECT_EQ(chapters[1][3].toDouble(), 7.0);
    // Submitter 0 has no match on the site and arrives as -1.
    EXPECT_EQ(chapters[1][4].toLongLong(), -1);

    // Only the date part is formatted, since a new topic's time of sending cannot be known exactly
    // in advance.
    const auto topics = server(QStringLiteral("SELECT TopicID, DATE_FORMAT(LastUpdateDate, '%Y-%m-%d'), TopicNo "
                                              "FROM cc_topic ORDER BY TopicID"));
    ASSERT_EQ(topics.size(), 2);
    EXPECT_FALSE(topics[0][1].isNull()); // a new topic: the time of sending
    // The site's 2001 date for topic 31 has been replaced by NULL.
    EXPECT_TRUE(topics[1][1].isNull());
    // TopicNo arrives as the plain number 1.
    EXPECT_EQ(topics[0][2].toString(), QStringLiteral("1"));
}

// Pictures named in chapter summaries go to the site by FTP, and their references are rewritten to
// images/. A picture from outside the folder, or one that is missing, holds its chapter back.
TEST_F(SiteSyncTest, PicturesOfASummaryAreSentAndItsReferencesPointAtTheSite)
{
    // Three pictures inside the picture folder: one of them has a blank in its name and each has a
    // different extension.
    writeBytes(images() + QStringLiteral("/a.png"), "picture a");
    writeBytes(images() + QStringLiteral("/b b.bmp"), "picture b");
    writeBytes(images() + QStringLiteral("/c.jpg"), "picture c");
    // A picture in the program folder itself, outside db/images; a reference must not be able to
    // reach it.
    writeBytes(folder->file(QStringLiteral("x.png")), "outside");
    // The chapters' parent subject exists only on the site.
    site.execute(QStringLiteral("INSERT INTO cc_subject (SubjectID, ClassID, SubjectName) VALUES (3, 1, 'S')"));

    // One chapter: its id and the summary in plain text, which is scrambled when inserted.
    struct Chapter
    {
        int id;
        QString summary;
    };
    // Bare names, a path of another machine into its picture folder, and this machine's own folder.
    const QString good = QStringLiteral("<p><img src=\"a.png\"> and <IMG SRC='C:\\quiz\\db\\images\\b b.bmp' alt=x> "
                                        "<img src=%1/c.jpg> <img src=\"a.png\"/> data-src=\"keep.png\"</p>")
                             .arg(images());
    // Chapter 40 has only good references. 41 has a good one plus one that climbs out of the
    // folder with ../../, 42 names a file that does not exist, and 43 has no picture.
    const QList<Chapter> chapters = {
        { 40, good },
        { 41, QStringLiteral("<img src=\"a.png\"><img src=\"../../x.png\">") },
        { 42, QStringLiteral("<img src='missing.png'>") },
        { 43, QStringLiteral("no pictures") },
    };
    // Summaries are stored scrambled with key 1, as the program stores them.
    for (const Chapter& c : chapters)
        local(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterName, Summary) VALUES (?, 3, ?, ?)"),
            { c.id, QStringLiteral("C%1").arg(c.id), EncryptText(c.summary, 1) });

    auto sync = engine();
    // The run answers 0 even though two chapters are held back; error text 4 is printed only on
    // failure.
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Chapters"), QStringLiteral("40,41,42,43")), 0)
        << SyncErrorText(4).toStdString();

    // The refused and the missing picture hold their chapters back; the run goes on.
    EXPECT_EQ(announced, (QList<qint32> { 40, 43 }));
    // Chapters 41 and 42 stay pending at 1, so a later run will pick them up again.
    EXPECT_EQ(
        localSyncStates(QStringLiteral("CC_Chapter"), QStringLiteral("ChapterID")), (QList<qint64> { 0, 1, 1, 0 }));
    // Both the refused and the missing picture count as failed.
    EXPECT_EQ(FailedPictureCount, 2);
    // The exception list records the missing file once, but not the refused path outside the
    // folder.
    const QStringList recorded = exceptionRows();
    EXPECT_TRUE(recorded.filter(QStringLiteral("x.png")).isEmpty()) << recorded.join(',').toStdString();
    EXPECT_EQ(recorded.filter(QStringLiteral("missing.png")).size(), 1) << recorded.join(',').toStdString();

    // Only chapters 40 and 43 reached the site.
    const auto rows = server(QStringLiteral("SELECT ChapterID, Summary FROM cc_chapter ORDER BY ChapterID"));
    ASSERT_EQ(rows.size(), 2);
    // Each reference becomes images/<name> in double quotes, whatever quoting or path it had. The
    // uppercase tag and the alt attribute stay as written.
    EXPECT_EQ(DecryptText(rows[0][1].toString(), 1),
        QStringLiteral("<p><img src=\"images/a.png\"> and <IMG SRC=\"images/b b.bmp\" alt=x> "
                       "<img src=\"images/c.jpg\"> <img src=\"images/a.png\"/> data-src=\"keep.png\"</p>"));
    // A summary with no picture arrives unchanged.
    EXPECT_EQ(DecryptText(rows[1][1].toString(), 1), QStringLiteral("no pictures"));

    // Sent once each, also staged for the exception window; nothing from outside the folder.
    for (const char* name : { "a.png", "b b.bmp", "c.jpg" }) {
        // Each remote file holds "picture " plus the first letter of its name: "b b.bmp" gives
        // "picture b".
        EXPECT_EQ(readBytes(remote(QStringLiteral("images/") + QLatin1String(name))),
            QByteArray("picture ") + QByteArray(name).left(1))
            << name;
        // A copy of each sent picture is also kept in db/uploadimages for the exception window.
        EXPECT_TRUE(QFileInfo::exists(folder->file(QStringLiteral("db/uploadimages/")) + QLatin1String(name))) << name;
    }
    // a.png is referenced three times but stored once; three STOR commands cover the three
    // distinct files.
    EXPECT_EQ(count(QStringLiteral("STOR")), 3) << commands().join('\n').toStdString();
    // x.png is neither sent nor staged.
    EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("images/x.png"))));
    EXPECT_FALSE(QFileInfo::exists(folder->file(QStringLiteral("db/uploadimages/x.png"))));
}

namespace {

// A question with its answers in the local file; texts are stored scrambled as the program keeps them.
struct LocalQuestion
{
    // The local QuestionID; answers take ids built from it.
    int id;
    // QuestionTypeID as stored in CC_Question.
    int type;
    // Plain text; addQuestion scrambles it with key 1 before storing.
    QString text;
    // In order: the first answer is stored as the correct one and the rest as incorrect.
    QStringList answers;
    // GroupId of the question; 0 when the test adds no passage for it.
    int group = 0;
};

// Question fixture. The site holds chapter 7 for the questions, and the local file holds question
// type 117 for the passage test.
class QuestionUploadTest : public SiteSyncTest
{
protected:
    void SetUp() override
    {
        SiteSyncTest::SetUp();
        // Stops when the base skipped the test or failed, so no rows are added against servers
        // that are not there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Chapter 7 is on the site, so questions in it find their chapter there.
        site.execute(QStringLiteral("INSERT INTO cc_chapter (ChapterID, SubjectID, ChapterName) VALUES (7, 1, 'C')"));
        // A local-only type 117 whose QuestionTypeID1 column holds 17. The passage test uses it
        // next to types 11 and 17.
        local(QStringLiteral("INSERT INTO CC_QuestionType (QuestionTypeID, QuestionTypeName, QuestionTypeID1) "
                             "VALUES (117, 'My passage type', 17)"));
    }

    // Inserts one pending question ('upload', state 1) in chapter 7 worth 2 marks, with GUID
    // {Q-id}. Answer ids are id*10 plus the index, so question 2's second answer is 21 with GUID
    // {A-2-1}.
    void addQuestion(const LocalQuestion& q)
    {
        const QString guid = QStringLiteral("{Q-%1}").arg(q.id);
        local(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionText, Marks, "
                             "RecordGUID, GroupId, UploadStatus, dataSyncState) "
                             "VALUES (?, 7, ?, ?, 2, ?, ?, 'upload', 1)"),
            { q.id, q.type, EncryptText(q.text, 1), guid, q.group });
        for (qsizetype a = 0; a < q.answers.size(); ++a)
            local(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, RecordGUID) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                { q.id * 10 + a, q.id, a == 0 ? 1 : 0, EncryptText(q.answers[a], 1),
                    QStringLiteral("{A-%1-%2}").arg(q.id).arg(a) });
    }

    // Each row is {QuestionID, dataSyncState, UploadStatus} in id order, as the expectations
    // compare whole rows.
    QList<QVariantList> questionStates()
    {
        QList<QVariantList> rows;
        db::Statement st(*DBConnection,
            QStringLiteral("SELECT QuestionID, dataSyncState, UploadStatus FROM CC_Question ORDER BY QuestionID"));
        while (st.step())
            rows.append({ st.value(0), st.value(1), st.value(2) });
        return rows;
    }
};

} // namespace

// A picture is staged for the exception window with the bytes sent, whatever the staging folder held;
// a staged copy that already holds those bytes is left as it is.
struct StagedPictureCase
{
    // Used as the test name's suffix.
    const char* name;
    // The bytes written to the staged copy before the run.
    const char* stagedBefore; // nullptr: nothing staged
    // Whether the staged copy must keep its old modification time after the run.
    bool leftAsItWas;
};

// Parameterised over what db/uploadimages already holds before a question's picture is sent.
class StagedPictureTest : public QuestionUploadTest, public ::testing::WithParamInterface<StagedPictureCase>
{
};

// After a run the staged copy holds the bytes that were sent, and its file is only rewritten when
// its bytes differ from them.
TEST_P(StagedPictureTest, TheStagedPictureHoldsTheBytesSent)
{
    const StagedPictureCase& c = GetParam();
    // The source picture, 16 bytes long, in the local picture folder.
    writeBytes(images() + QStringLiteral("/q.png"), "question picture");
    const QString staged = folder->file(QStringLiteral("db/uploadimages/q.png"));
    // Three days back, so a rewrite during the run would give a clearly different modification
    // time.
    const QDateTime longAgo = QDateTime::currentDateTime().addDays(-3);
    // Writes the earlier staged copy, then dates it back.
    if (c.stagedBefore) {
        localFile(QStringLiteral("db/uploadimages/q.png"), c.stagedBefore);
        QFile f(staged);
        // setFileTime needs an open file, hence the open in read-write mode.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    // A question whose text refers to q.png by bare name in single quotes.
    addQuestion({ 1, 1, QStringLiteral("<p><img src='q.png'></p>"), { QStringLiteral("Yes") } });

    auto sync = engine();
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), QStringLiteral("1")), 0)
        << SyncErrorText(7).toStdString();
    EXPECT_EQ(announced, (QList<qint32> { 1 }));
    // The site gets the local picture's bytes.
    EXPECT_EQ(readBytes(remote(QStringLiteral("images/q.png"))), QByteArray("question picture"));
    EXPECT_EQ(readBytes(staged), QByteArray("question picture"));
    // The time is unchanged only when the staged bytes already equalled the sent ones; any rewrite
    // moves it to now.
    EXPECT_EQ(QFileInfo(staged).lastModified().secsTo(longAgo) == 0, c.leftAsItWas);
}

// "question pictur!" has the same 16 bytes as the source except the last, so a length check alone
// would not tell them apart. "question" is shorter, and "" is empty.
INSTANTIATE_TEST_SUITE_P(Questions, StagedPictureTest,
    ::testing::Values(StagedPictureCase { "NothingStaged", nullptr, false },
        StagedPictureCase { "TheSameBytesStaged", "question picture", true },
        StagedPictureCase { "OtherBytesOfTheSameLength", "question pictur!", false },
        StagedPictureCase { "AShorterFile", "question", false }, StagedPictureCase { "AnEmptyFile", "", false }),
    [](const ::testing::TestParamInfo<StagedPictureCase>& info) { return std::string(info.param.name); });

// A question goes up with its answers and its picture and is marked. A refused picture holds only
// its own question back, and a second send updates the rows without doubling them.
TEST_F(QuestionUploadTest, AQuestionArrivesWithItsAnswersAndPicturesAndIsMarked)
{
    // The picture that question 1 refers to.
    writeBytes(images() + QStringLiteral("/q.png"), "question picture");
    addQuestion(
        { 1, 1, QStringLiteral("<p>Which? <img src='q.png'></p>"), { QStringLiteral("Yes"), QStringLiteral("No") } });
    // Question 2's picture climbs out of the folder with ../../, so it is refused.
    addQuestion({ 2, 1, QStringLiteral("<img src=\"../../x.png\">"), { QStringLiteral("A") } });
    // Question 3 has no answers at all.
    addQuestion({ 3, 1, QStringLiteral("Plain"), {} });

    auto sync = engine();
    // timeSpent receives a text for each question the run handles.
    QStringList spent;
    upload::SyncProgress progress;
    progress.timeSpent = [&](const QString& t) { spent.append(t); };
    // setProgress takes the callbacks before the run starts.
    sync->setProgress(progress);
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), QStringLiteral("1,2,3")), 0)
        << SyncErrorText(7).toStdString();
    // Three calls: one for each listed question, including the one held back.
    EXPECT_EQ(spent.size(), 3);

    // Question 2 is not announced because it was held back.
    EXPECT_EQ(announced, (QList<qint32> { 1, 3 }));
    const auto states = questionStates();
    ASSERT_EQ(states.size(), 3);
    // Sent questions are marked with state 0 and status 'done'.
    EXPECT_EQ(states[0], (QVariantList { 1, 0, QStringLiteral("done") }));
    EXPECT_EQ(states[1], (QVariantList { 2, 1, QStringLiteral("upload") })); // refused picture: held back
    EXPECT_EQ(states[2], (QVariantList { 3, 0, QStringLiteral("done") }));

    // Question 2 is not on the site.
    const auto questions = server(QStringLiteral("SELECT QuestionID, QuestionText FROM cc_question ORDER BY 1"));
    ASSERT_EQ(questions.size(), 2);
    // The bare reference is rewritten to images/q.png in double quotes.
    EXPECT_EQ(DecryptText(questions[0][1].toString(), 1), QStringLiteral("<p>Which? <img src=\"images/q.png\"></p>"));
    const auto answers = server(QStringLiteral("SELECT AnswerID, QuestionID, IsCorrect, AnswerText FROM cc_answer "
                                               "ORDER BY AnswerID"));
    ASSERT_EQ(answers.size(), 2);
    // Answer texts reach the site scrambled exactly as they were stored.
    EXPECT_EQ(answers[0], (QVariantList { 10, 1, 1, EncryptText(QStringLiteral("Yes"), 1) }));
    // The second answer keeps its local id 11.
    EXPECT_EQ(answers[1][0].toLongLong(), 11);
    EXPECT_EQ(readBytes(remote(QStringLiteral("images/q.png"))), QByteArray("question picture"));
    EXPECT_TRUE(QFileInfo::exists(folder->file(QStringLiteral("db/uploadimages/q.png"))));
    // One STOR for the one good picture.
    EXPECT_EQ(count(QStringLiteral("STOR")), 1);

    // Sent again: updated in place, nothing doubled.
    sync = engine();
    // Questions 1 and 3 again, on a fresh engine.
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), QStringLiteral("1,3")), 0)
        << SyncErrorText(7).toStdString();
    // Still two questions and two answers: existing rows are updated in place.
    EXPECT_EQ(serverCount(QStringLiteral("cc_question")), 2);
    EXPECT_EQ(serverCount(QStringLiteral("cc_answer")), 2);
}

// A question the server refuses is rolled back whole. The run returns the question error, nothing
// is announced and the local rows stay pending.
TEST_F(QuestionUploadTest, AQuestionTheServerRefusesLeavesNothingOfItBehind)
{
    // Question 1's id is taken on the site by another question; question 2 has an answer the site
    // refuses (its GUID is longer than the column).
    site.execute(QStringLiteral("INSERT INTO cc_question (QuestionID, RecordGUID) VALUES (1, '{OTHER}')"));
    // Question 1's id clashes on the site with a question under another GUID.
    addQuestion({ 1, 1, QStringLiteral("One"), { QStringLiteral("A"), QStringLiteral("B") } });
    addQuestion({ 2, 1, QStringLiteral("Two"), { QStringLiteral("A"), QStringLiteral("B") } });
    // Answer 21 is question 2's second answer; its 60-character GUID is what the site refuses.
    local(QStringLiteral("UPDATE CC_Answer SET RecordGUID = ? WHERE AnswerID = 21"), { QString(60, QLatin1Char('g')) });

    // The ids to send, and the start of the error text that is expected.
    struct Case
    {
        const char* ids;
        const char* text;
    };
    // A duplicate id gives its own message. A refused answer gives only the prefix, followed by
    // the server's text.
    const Case cases[] = {
        { "1", "TransferQuestion : \r\nDuplicate Question ID: Could not insert record." },
        { "2", "TransferQuestion : \r\n" },
    };
    // A fresh engine for each case, so each starts with an empty announced list.
    for (const Case& c : cases) {
        auto sync = engine();
        // Both cases answer the same fixed value, which later tests compare against for failed
        // question runs.
        EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), QLatin1String(c.ids)), -2147220497L) << c.ids;
        EXPECT_TRUE(SyncErrorText(7).startsWith(QLatin1String(c.text))) << SyncErrorText(7).toStdString();
        EXPECT_TRUE(announced.isEmpty()) << c.ids;
    }
    // The last case's text carries the server's message about the too-long RecordGUID.
    EXPECT_TRUE(SyncErrorText(7).contains(QStringLiteral("RecordGUID"))) << SyncErrorText(7).toStdString();
    // The site still holds only the row that was there before, under its own GUID.
    EXPECT_EQ(server(QStringLiteral("SELECT RecordGUID FROM cc_question")), (QList<QVariantList> { { "{OTHER}" } }));
    // No answers stay: answer 20 of question 2 was written before the refused 21, and it is gone
    // too.
    EXPECT_EQ(serverCount(QStringLiteral("cc_answer")), 0);
    // Both local questions stay at 1.
    for (const auto& state : questionStates())
        EXPECT_EQ(state[1].toInt(), 1);
}

// Passages of questions of types 11, 17 and 117 reach the site by their group, and
// fill-in-the-blank answers arrive joined with '#'.
TEST_F(QuestionUploadTest, PassagesOfEveryComprehensionTypeAndFillInBlanksArrive)
{
    // An HTML entity, which must arrive as written and not decoded.
    const QString alpha = QStringLiteral("&#945;");
    // Two blanks, the second holding markup.
    const QStringList blanks = { alpha, QStringLiteral("<b>two</b>") };
    struct Case
    {
        int id;
        int type;
        int group;
    };
    // Three questions with passage groups 4, 5 and 6, plus a type 11 question with group 0 that
    // adds no passage.
    const Case cases[] = { { 1, 11, 4 }, { 2, 17, 5 }, { 3, 117, 6 }, { 4, 11, 0 } };
    for (const Case& c : cases) {
        addQuestion({ c.id, c.type, QStringLiteral("Q%1").arg(c.id), {}, c.group });
        // Each passage row takes its question's GUID as its RecordGUID.
        if (c.group > 0)
            local(QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText, RecordGUID) "
                                 "VALUES (?, ?, ?)"),
                { c.group, EncryptText(QStringLiteral("Passage %1").arg(c.group), 1),
                    QStringLiteral("{Q-%1}").arg(c.id) });
    }
    // The blanks are joined into one stored answer with the program's own separator.
    addQuestion({ 5, 3, QStringLiteral("Fill"), { modUtility::JoinBlankAnswers(blanks) } });

    auto sync = engine();
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), QStringLiteral("1,2,3,4,5")), 0)
        << SyncErrorText(7).toStdString();
    // Three passages arrive, for groups 4, 5 and 6.
    const auto passages = server(QStringLiteral("SELECT GroupID, QuestionParaText FROM cc_questions_comprehensive "
                                                "ORDER BY GroupID"));
    ASSERT_EQ(passages.size(), 3);
    for (qsizetype i = 0; i < passages.size(); ++i) {
        // Row i belongs to group 4 + i: row 0 is group 4 with "Passage 4".
        EXPECT_EQ(passages[i][0].toInt(), 4 + i);
        EXPECT_EQ(DecryptText(passages[i][1].toString(), 1), QStringLiteral("Passage %1").arg(4 + i));
    }

    // value(0).value(0) gives an empty QVariant when the answer is missing, so the comparison
    // below fails instead of crashing.
    const QString fill = DecryptText(
        server(QStringLiteral("SELECT AnswerText FROM cc_answer WHERE QuestionID = 5")).value(0).value(0).toString(),
        1);
    // On the site the blanks are joined with '#'.
    EXPECT_EQ(fill, alpha + QStringLiteral("#<b>two</b>"));
    // The local separator does not survive on the site.
    EXPECT_FALSE(fill.contains(modUtility::kBlankSeparator));
}

// When the engine's connection to the site is killed after a question is written, the whole
// question with all three answers is written again, exactly once.
TEST_F(QuestionUploadTest, ALostConnectionSendsTheWholeQuestionAgainOnce)
{
    addQuestion({ 1, 1, QStringLiteral("One"), { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") } });
    // A second connection of its own, used to kill the engine's connection.
    odbc::Connection killer;
    // connect answers 0 on success; the password is empty and the timeout is 10.
    ASSERT_EQ(killer.connect(dsn, dbUser, QString(), 10), 0);

    auto sync = engine();
    QList<int> attempts;
    // QuestionWritten receives the attempt number of each write of a question.
    sync->QuestionWritten = [&](int attempt) {
        attempts.append(attempt);
        if (attempt == 1) {
            // The engine's own connection reports its server-side id, and the killer ends that
            // session.
            const qint64 victim
                = sync->ServerConnection().query(QStringLiteral("SELECT CONNECTION_ID()")).at(0).at(0).toLongLong();
            killer.execute(QStringLiteral("KILL CONNECTION ") + QString::number(victim));
        }
    };
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), QStringLiteral("1")), 0)
        << SyncErrorText(7).toStdString();
    // A second attempt follows the failed first one, and there is no third.
    EXPECT_EQ(attempts, (QList<int> { 1, 2 }));
    // The retry leaves one question and its three answers 10, 11 and 12, not two copies.
    EXPECT_EQ(serverCount(QStringLiteral("cc_question")), 1);
    EXPECT_EQ(server(QStringLiteral("SELECT AnswerID FROM cc_answer ORDER BY 1")),
        (QList<QVariantList> { { 10 }, { 11 }, { 12 } }));
    // The question is announced once, after the attempt that succeeded.
    EXPECT_EQ(announced, QList<qint32> { 1 });
}

// TransferAll sends every catalogue table once, whether called directly or as the entity "All". It
// names the first empty level, and it marks and announces nothing.
TEST_F(SiteSyncTest, TransferAllSendsTheCatalogueOnceAndNamesWhatIsMissing)
{
    // A row to add before the attempt, the error number expected and that error's text.
    struct Refusal
    {
        const char* add;
        int n;
        const char* text;
    };
    // Each step adds one more level, so the next missing one is named: with no rows the answer is
    // error 1, "No board data."
    const Refusal refusals[] = {
        { nullptr, 1, "No board data." },
        { "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'B')", 2, "No class data." },
        { "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (2, 1, 'C')", 3, "No subject data." },
        { "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (3, 2, 'S')", 4, "No chapter data." },
    };
    // Rows build up across steps: the fourth attempt has a board, a class and a subject, but no
    // chapter.
    for (const Refusal& r : refusals) {
        if (r.add)
            local(QLatin1String(r.add));
        auto sync = engine();
        // An empty source path answers 0.
        ASSERT_EQ(sync->setSourcePath(QString()), 0);
        // TransferAll expects the site connection already open.
        ASSERT_EQ(sync->ConnectToDestDB(), 0);
        // The run opens the local file; a direct call does so through a run of nothing.
        sync->Entity2Transfer(QStringLiteral("nothing"), QStringLiteral("1"));
        // TransferAll answers the number of the first level it finds empty.
        EXPECT_EQ(sync->TransferAll(), SyncErrorNumber(r.n)) << r.text;
        // That level's text is the plain message, with no routine prefix.
        EXPECT_EQ(SyncErrorText(r.n), QLatin1String(r.text));
    }
    // None of the refused attempts sent anything.
    EXPECT_EQ(serverCount(QStringLiteral("cc_board")), 0);

    // One chapter under subject 3; the tables below each get one row too.
    local(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterName) VALUES (4, 3, 'Ch')"));
    // Question 5 in chapter 4, with its answer 50.
    local(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionText, RecordGUID) "
                         "VALUES (5, 4, 1, ?, '{Q5}')"),
        { EncryptText(QStringLiteral("Q"), 1) });
    local(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, AnswerText) VALUES (50, 5, ?)"),
        { EncryptText(QStringLiteral("A"), 1) });
    // One flash card and one custom test, with the test's question and subject rows.
    local(QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, FlashCardText, RecordGUID) "
                         "VALUES (6, 4, ?, '{F6}')"),
        { EncryptText(QStringLiteral("Card"), 1) });
    local(QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, RecordGUID) "
                         "VALUES (7, 'Test', 2, 3, '{T7}')"));
    local(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (7, 5)"));
    local(QStringLiteral("INSERT INTO T_CustomTestSubject (CustomTestID, SubjectID) VALUES (7, 3)"));
    // Called directly, then as the entity "All".
    for (int run = 0; run < 2; ++run) {
        // A fresh engine for each run; the second run finds every row already on the site.
        auto sync = engine();
        if (run == 0) {
            // A run of the unknown entity "nothing" opens the local file before the direct call.
            sync->Entity2Transfer(QStringLiteral("nothing"), QStringLiteral("1"));
            ASSERT_EQ(sync->TransferAll(), 0) << SyncErrorText(18).toStdString();
        } else {
            // The entity "All" runs the same transfer; its id list is given but not used here.
            ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("All"), QStringLiteral("1")), 0)
                << SyncErrorText(18).toStdString();
        }
        // Each table holds exactly one row after each run, so the second run updated rather than
        // inserted.
        for (const char* table : { "cc_board", "cc_class", "cc_subject", "cc_chapter", "cc_question", "cc_answer",
                 "cc_flashcard", "t_customtest", "t_customtestques", "t_customtestsubject" })
            EXPECT_EQ(serverCount(QLatin1String(table)), 1) << table << " run " << run;
    }
    // Nothing is marked by it.
    EXPECT_EQ(localSyncStates(QStringLiteral("CC_Board"), QStringLiteral("BoardID")), QList<qint64> { 1 });
    // The flash card and the custom test also stay pending.
    EXPECT_EQ(localSyncStates(QStringLiteral("CC_FlashCard"), QStringLiteral("FlashCardID")), QList<qint64> { 1 });
    EXPECT_EQ(localSyncStates(QStringLiteral("T_CustomTest"), QStringLiteral("CustomTestID")), QList<qint64> { 1 });
    // TransferAll emits no RecordUploaded signal.
    EXPECT_TRUE(announced.isEmpty());
}

// The formula, submitter and question-year routines send rows to the site ids they are given and
// update them on a second call. A failure is raised as an error carrying the routine's number.
TEST_F(SiteSyncTest, FormulasSubmittersAndYearsAreSentAndUpdated)
{
    // Local subject 3; the apostrophe in the text is doubled in the SQL.
    local(QStringLiteral("INSERT INTO CC_Formula (FormulaID, SubjectID, FormulaName, FormulaText, RecordGUID) "
                         "VALUES (1, 3, 'Area', 'a''b', '{F1}')"));
    local(QStringLiteral("INSERT INTO CC_Submitter (SubmitterID, FirstName, LastName, RecordGUID) "
                         "VALUES (1, 'Ann', 'Lee', '{S1}')"));
    // The year row refers to local question 5.
    local(QStringLiteral("INSERT INTO CC_QuestionYear (QuestionYearID, QuestionID, QuestionYear, RecordGUID) "
                         "VALUES (8, 5, '2019', '{Y8}')"));
    auto sync = engine();
    // Opens the local file for the direct calls below.
    sync->Entity2Transfer(QStringLiteral("nothing"), QStringLiteral("1"));
    // Run 0 inserts; run 1 changes each local row first and sends the same ids again.
    for (int run = 0; run < 2; ++run) {
        if (run == 1) {
            local(QStringLiteral("UPDATE CC_Formula SET FormulaText = 'changed'"));
            local(QStringLiteral("UPDATE CC_Submitter SET LastName = 'Li'"));
            local(QStringLiteral("UPDATE CC_QuestionYear SET QuestionYear = '2020'"));
        }
        // The second argument is the site's id: the formula arrives under subject 30 rather than
        // 3.
        sync->TransferFormula(3, 30);
        sync->TransferSubmitterData();
        // The question-year row arrives under question 50.
        sync->TransferQuestionYearData(5, 50);
        // Called for its effect only; nothing is checked of it.
        sync->TransferCompQue(50);
    }
    // One row with the changed text, so run 1 updated the row in place.
    EXPECT_EQ(server(QStringLiteral("SELECT FormulaID, SubjectID, FormulaName, FormulaText FROM cc_formula")),
        (QList<QVariantList> { { 1, 30, QStringLiteral("Area"), QStringLiteral("changed") } }));
    // The GUID travels with the submitter, and the new last name replaced the old one.
    EXPECT_EQ(server(QStringLiteral("SELECT FirstName, LastName, RecordGUID FROM cc_submitter")),
        (QList<QVariantList> { { QStringLiteral("Ann"), QStringLiteral("Li"), QStringLiteral("{S1}") } }));
    EXPECT_EQ(server(QStringLiteral("SELECT QuestionYearID, QuestionID, QuestionYear FROM cc_questionyear")),
        (QList<QVariantList> { { 8, 50, QStringLiteral("2020") } }));

    // A stop raises the routine's error number.
    site.execute(QStringLiteral("DROP TABLE cc_formula"));
    try {
        // The direct call throws rather than returning a code.
        sync->TransferFormula(3, 30);
        ADD_FAILURE() << "no error raised";
    } catch (const platform::Error& e) {
        // The error carries number 5 and a description with the routine name prefix.
        EXPECT_EQ(e.number(), SyncErrorNumber(5));
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("TransferFormulaData : \r\n")));
    }
}

// Direct calls of the engine's helpers: content pictures, lookups by GUID, name and sequence,
// their fallback after a dropped connection, and the check for files another process holds open.
TEST_F(SiteSyncTest, ContentPicturesLookupsAndLockedFiles)
{
    auto sync = engine();
    // The helpers below need the site connection open.
    ASSERT_EQ(sync->ConnectToDestDB(), 0);
    // Mode 1 with a name stores the picture and sets ContentPictureId to the new row's id.
    ASSERT_TRUE(sync->UpdateContentImage(1, 0, QStringLiteral(" a.png "), QString()));
    const qint64 id = sync->ContentPictureId;
    EXPECT_GT(id, 0);
    // Reset, so the next call must set the id again.
    sync->ContentPictureId = 0;
    // "a.png" without the blanks finds the same row, so names are trimmed and an existing name is
    // reused.
    ASSERT_TRUE(sync->UpdateContentImage(1, 0, QStringLiteral("a.png"), QString()));
    EXPECT_EQ(sync->ContentPictureId, id);
    EXPECT_EQ(serverCount(QStringLiteral("cc_contentimage")), 1);
    // Mode 4 with the id deletes that row.
    ASSERT_TRUE(sync->UpdateContentImage(4, id, QString(), QString()));
    EXPECT_EQ(serverCount(QStringLiteral("cc_contentimage")), 0);

    // Site rows with known GUIDs for the lookups below.
    site.execute(QStringLiteral("INSERT INTO cc_board (BoardID, BoardName, RecordGUID) VALUES (1, 'B', '{B1}')"));
    site.execute(QStringLiteral("INSERT INTO cc_chapter (ChapterID, SubjectID, ChapterName, RecordGUID) "
                                "VALUES (4, 3, 'Ch', '{C4}')"));
    site.execute(QStringLiteral("INSERT INTO cc_questions_comprehensive (GroupID, RecordGUID) VALUES (6, '{G6}')"));
    const QString board = QStringLiteral("cc_board");
    // CheckRecordExists looks the row up by its RecordGUID.
    EXPECT_TRUE(sync->CheckRecordExists(QStringLiteral("BoardID"), board, QStringLiteral("{B1}")));
    EXPECT_FALSE(sync->CheckRecordExists(QStringLiteral("BoardID"), board, QStringLiteral("{B2}")));
    EXPECT_EQ(sync->GetDestIDByGUID(QStringLiteral("BoardID"), board, QStringLiteral("{B1}")), 1);
    // A GUID holding quotes and OR matches nothing and answers 0, so the value is compared as a
    // whole string rather than read as SQL.
    EXPECT_EQ(sync->GetDestIDByGUID(QStringLiteral("BoardID"), board, QStringLiteral("x' OR '1'='1")), 0);
    // Answers the GroupID when group 6 has that GUID, and 0 when it does not.
    EXPECT_EQ(sync->GetSourceIDForCompque(6, QStringLiteral("{G6}")), 6);
    EXPECT_EQ(sync->GetSourceIDForCompque(6, QStringLiteral("{G7}")), 0);
    // The highest ChapterID under subject 3 is 4, so the next is 5; subject 9 has none, so the
    // first is 1.
    EXPECT_EQ(sync->GetNextSequence(
                  QStringLiteral("ChapterID"), QStringLiteral("cc_chapter"), QStringLiteral("SubjectID"), 3),
        5);
    EXPECT_EQ(sync->GetNextSequence(
                  QStringLiteral("ChapterID"), QStringLiteral("cc_chapter"), QStringLiteral("SubjectID"), 9),
        1);
    // Finds the GUID of the chapter with that name under the parent given, and an empty string
    // when there is none.
    EXPECT_EQ(sync->CheckEntityGUID(QStringLiteral("ChapterName"), QStringLiteral("cc_chapter"), QStringLiteral("Ch"),
                  QStringLiteral("SubjectID"), 3),
        QStringLiteral("{C4}"));
    EXPECT_EQ(sync->CheckEntityGUID(QStringLiteral("ChapterName"), QStringLiteral("cc_chapter"), QStringLiteral("Ch"),
                  QStringLiteral("SubjectID"), 9),
        QString());

    // A dropped connection: each answers its "none" after a message.
    sync->ServerConnection().close();
    // Cleared, so the count below holds only the six failures.
    dialogs->clear();
    EXPECT_FALSE(sync->CheckRecordExists(QStringLiteral("BoardID"), board, QStringLiteral("{B1}")));
    EXPECT_EQ(sync->GetDestIDByGUID(QStringLiteral("BoardID"), board, QStringLiteral("{B1}")), 0);
    EXPECT_EQ(sync->GetSourceIDForCompque(6, QStringLiteral("{G6}")), 0);
    EXPECT_EQ(sync->GetNextSequence(
                  QStringLiteral("ChapterID"), QStringLiteral("cc_chapter"), QStringLiteral("SubjectID"), 3),
        0);
    EXPECT_EQ(sync->CheckEntityGUID(QStringLiteral("ChapterName"), QStringLiteral("cc_chapter"), QStringLiteral("Ch"),
                  QStringLiteral("SubjectID"), 3),
        QString());
    EXPECT_FALSE(sync->UpdateContentImage(1, 0, QStringLiteral("b.png"), QString()));
    // One message for each of the six failed calls.
    EXPECT_EQ(dialogs->count(), 6);

    // A file another process holds open is locked; a free one is not.
    const QString file = localFile(QStringLiteral("held.txt"), "x");
    dialogs->clear();
    // A file nobody holds open is not reported as locked, and no message is shown.
    EXPECT_FALSE(sync->IsFileLocked(file));
    EXPECT_EQ(dialogs->count(), 0);
    QProcess holder;
    // The shell opens the file (passed as $0) read-write on descriptor 3, prints "held" and keeps
    // it open for 30 seconds.
    holder.start(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("exec 3<>\"$0\"; echo held; sleep 30"), file });
    // The line "held" arrives only after the file is open, so the check below cannot run too
    // early.
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    EXPECT_TRUE(sync->IsFileLocked(file));
    // A locked file is reported with one message.
    EXPECT_EQ(dialogs->count(), 1);
    // Ends the holder instead of waiting the full 30 seconds.
    holder.kill();
    holder.waitForFinished();
}

namespace {

// Flash cards and custom tests on a site that holds chapter 4 and questions 100 to 102.
class CardAndTestUploadTest : public SiteSyncTest
{
protected:
    // Parents for the cards and tests: chapter 4 and questions 100 to 102 exist only on the site.
    void SetUp() override
    {
        SiteSyncTest::SetUp();
        // Stops when the base skipped or failed, as the other fixtures do.
        if (IsSkipped() || HasFatalFailure())
            return;
        site.execute(QStringLiteral("INSERT INTO cc_chapter (ChapterID, SubjectID, ChapterName) VALUES (4, 3, 'C')"));
        site.execute(QStringLiteral("INSERT INTO cc_question (QuestionID, ChapterID, RecordGUID) "
                                    "VALUES (100, 4, '{Q100}'), (101, 4, '{Q101}'), (102, 4, '{Q102}')"));
        // Card media other than pictures are looked up in db/media.
        QDir().mkpath(media());
    }

    QString media() const { return folder->file(QStringLiteral("db/media")); }

    // A pending card in topic 0 with Sequence id*10 and GUID {F-id}. The file is a QVariant, so a
    // test can store NULL as well as a name.
    void addCard(int id, const QVariant& file, const QString& text, int chapter = 4)
    {
        local(QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, TopicID, FlashCardText, MMFileName, "
                             "Sequence, RecordGUID, dataSyncState) VALUES (?, ?, 0, ?, ?, ?, ?, 1)"),
            { id, chapter, EncryptText(text, 1), file, id * 10, QStringLiteral("{F-%1}").arg(id) });
    }

    // A local test with its questions and subjects.
    void addTest(int id, int type, const QString& name, const QString& details, const QList<int>& questions,
        const QList<int>& subjects)
    {
        // A pending test under subject 3 with fixed marks, duration, flags and date. ShowResults
        // is NULL and the GUID is {T-id}.
        local(QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestTypeID, SubjectID, "
                             "TotalMarks, Duration, TestDetails, Active, MultiAttempt, ShowResults, LastUpdateDate, "
                             "RecordGUID, DataSyncState) VALUES (?, ?, ?, 3, 12.5, 30, ?, 1, 0, NULL, "
                             "'2021-02-03 04:05:06', ?, 1)"),
            { id, name, type, details, QStringLiteral("{T-%1}").arg(id) });
        // Each question row has duration 60, IsCorrect 1 and GUID {TQ-test-question}.
        for (const int q : questions)
            local(QStringLiteral("INSERT INTO T_CustomTestQues (CustomTestID, QuestionID, Duration, IsCorrect, IsMark, "
                                 "RecordGUID) VALUES (?, ?, 60, 1, 0, ?)"),
                { id, q, QStringLiteral("{TQ-%1-%2}").arg(id).arg(q) });
        for (const int s : subjects)
            local(QStringLiteral("INSERT INTO T_CustomTestSubject (CustomTestID, SubjectID) VALUES (?, ?)"), { id, s });
    }

    // What the site holds of the tests: each test with its question and subject rows, by RecordGUID.
    QStringList siteTests()
    {
        // One line per site test, ordered by GUID so the order does not depend on the ids the site
        // assigned.
        QStringList out;
        for (const QVariantList& t : server(QStringLiteral("SELECT CustomTestID, RecordGUID, TestTypeID, "
                                                           "CustomTestName, TestDetails, Active, MultiAttempt, "
                                                           "ShowResults FROM t_customtest ORDER BY RecordGUID"))) {
            // The question rows become "id/duration/correct" and the subject rows plain ids, each
            // in ascending order.
            QStringList questions, subjects;
            for (const QVariantList& q : server(QStringLiteral("SELECT QuestionID, Duration, IsCorrect FROM "
                                                               "t_customtestques WHERE CustomTestID = ? ORDER BY 1"),
                     { t[0] }))
                questions << QStringLiteral("%1/%2/%3").arg(q[0].toInt()).arg(q[1].toInt()).arg(q[2].toInt());
            for (const QVariantList& s :
                server(QStringLiteral("SELECT SubjectID FROM t_customtestsubject WHERE CustomTestID = ? ORDER BY 1"),
                    { t[0] }))
                subjects << s[0].toString();
            // The three flag columns run together without a separator, so Active 1, MultiAttempt 0
            // and ShowResults 0 read as 100, and three NULLs read as nothing.
            out << QStringLiteral("%1 type %2 \"%3\" \"%4\" %5%6%7 q[%8] s[%9]")
                       .arg(t[1].toString(), t[2].toString(), t[3].toString(), t[4].toString(), t[5].toString(),
                           t[6].toString(), t[7].toString(), questions.join(' '), subjects.join(' '));
        }
        return out;
    }
};

} // namespace

// Card media go to the site folder of their kind (sounds to media/, pictures to images/) and are
// named there. Card pictures are rewritten, and a second send updates in place.
TEST_F(CardAndTestUploadTest, FlashCardsSendTheirMediaIntoTheFolderOfItsKindAndNameIt)
{
    // A sound and a picture in the media folder, and a picture the card text refers to.
    writeBytes(media() + QStringLiteral("/clip.mp3"), "sound");
    writeBytes(media() + QStringLiteral("/pic.png"), "picture in media");
    writeBytes(images() + QStringLiteral("/c.png"), "card picture");
    // Single quotes in the style attribute and an apostrophe in the text; only the img reference
    // is rewritten.
    const QString text = QStringLiteral("<p style='color:red'>Don't <img src='c.png'></p>");
    const QString sent = QStringLiteral("<p style='color:red'>Don't <img src=\"images/c.png\"></p>");
    struct Case
    {
        int id;
        QVariant file;
        const char* stored; // MMFileName on the site
    };
    // A sound keeps media/. A picture found in the media folder is stored as images/ after
    // trimming. NULL and an all-blank name both become one blank.
    const Case cases[] = {
        { 1, QStringLiteral("clip.mp3"), "media/clip.mp3" },
        { 2, QStringLiteral(" pic.png "), "images/pic.png" },
        { 3, QVariant(), " " },
        { 4, QStringLiteral("  "), " " },
    };
    for (const Case& c : cases)
        addCard(c.id, c.file, text);

    auto sync = engine();
    QStringList frames;
    upload::SyncProgress progress;
    // frame receives the progress texts the run shows.
    progress.frame = [&](const QString& t) { frames.append(t); };
    sync->setProgress(progress);
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Flashcards"), QStringLiteral("1,2,3,4")), 0)
        << SyncErrorText(6).toStdString();
    // One frame names the card count of the run.
    EXPECT_TRUE(frames.contains(QStringLiteral("flashcards transfer 4"))) << frames.join('|').toStdString();
    // All four are announced: a card without a file is not held back.
    EXPECT_EQ(announced, (QList<qint32> { 1, 2, 3, 4 }));
    EXPECT_EQ(
        localSyncStates(QStringLiteral("CC_FlashCard"), QStringLiteral("FlashCardID")), (QList<qint64> { 0, 0, 0, 0 }));

    EXPECT_EQ(readBytes(remote(QStringLiteral("media/clip.mp3"))), QByteArray("sound"));
    // A picture from the media folder goes to images/ on the site, never to media/.
    EXPECT_EQ(readBytes(remote(QStringLiteral("images/pic.png"))), QByteArray("picture in media"));
    EXPECT_EQ(readBytes(remote(QStringLiteral("images/c.png"))), QByteArray("card picture"));
    EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("media/pic.png"))));

    // Sent twice: inserted, then updated in place; the text keeps its apostrophes either way.
    for (int run = 0; run < 2; ++run) {
        // Run 1 sends the four cards again on a fresh engine; run 0 checks the first results.
        if (run == 1) {
            sync = engine();
            ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Flashcards"), QStringLiteral("1,2,3,4")), 0)
                << SyncErrorText(6).toStdString();
        }
        const auto rows = server(QStringLiteral("SELECT FlashCardID, ChapterID, MMFileName, Sequence, FlashCardText, "
                                                "RecordGUID FROM cc_flashcard ORDER BY FlashCardID"));
        ASSERT_EQ(rows.size(), 4) << run;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(rows[i][0].toInt(), cases[i].id);
            EXPECT_EQ(rows[i][1].toInt(), 4);
            // The stored media name, checked on both runs.
            EXPECT_EQ(rows[i][2].toString(), QLatin1String(cases[i].stored)) << cases[i].id << " run " << run;
            EXPECT_EQ(rows[i][3].toInt(), cases[i].id * 10);
            // The text arrives with the rewritten reference, and its apostrophes are kept on both
            // runs.
            EXPECT_EQ(DecryptText(rows[i][4].toString(), 1), sent) << cases[i].id << " run " << run;
            EXPECT_EQ(rows[i][5].toString(), QStringLiteral("{F-%1}").arg(cases[i].id));
        }
    }
}

// A card whose file cannot be sent is held back while the run goes on. A card whose chapter is
// missing on the site stops the run, and a row the site refuses gives error 6.
TEST_F(CardAndTestUploadTest, ACardWhoseFileIsNotSentWaitsAndACardWithoutItsChapterStopsTheRun)
{
    // A sound in db/, next to the media folder but outside it.
    writeBytes(folder->file(QStringLiteral("db/secret.mp3")), "outside");
    addCard(1, QStringLiteral("gone.mp3"), QStringLiteral("missing file"));
    // The name climbs out of the media folder.
    addCard(2, QStringLiteral("../secret.mp3"), QStringLiteral("refused name"));
    addCard(3, QVariant(), QStringLiteral("fine"));
    // Card 4 is in chapter 9, which the site does not hold.
    addCard(4, QVariant(), QStringLiteral("no chapter"), 9);
    addCard(5, QVariant(), QStringLiteral("after"));

    auto sync = engine();
    // The stop comes at card 4, so card 5 is never tried.
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Flashcards"), QStringLiteral("1,2,3,4,5")), SyncErrorNumber(20));
    EXPECT_EQ(SyncErrorText(20),
        QStringLiteral("The chapter which this flashcard (FlashCardID = 4) belongs to does not exist. Please upload it "
                       "first, then try again."));
    // Only card 3 is sent; cards 1 and 2 are held back without stopping the run.
    EXPECT_EQ(announced, QList<qint32> { 3 });
    EXPECT_EQ(server(QStringLiteral("SELECT FlashCardID FROM cc_flashcard")), (QList<QVariantList> { { 3 } }));
    // Cards 1, 2, 4 and 5 stay pending.
    EXPECT_EQ(localSyncStates(QStringLiteral("CC_FlashCard"), QStringLiteral("FlashCardID")),
        (QList<qint64> { 1, 1, 0, 1, 1 }));

    // Both files count as not sent; the missing one waits in the exception list, the refused name
    // is shown and never sent from outside the media folder.
    EXPECT_EQ(FailedPictureCount, 2);
    // The missing file is listed once; the refused name is not listed at all.
    const QStringList recorded = exceptionRows();
    EXPECT_EQ(recorded.filter(QStringLiteral("gone.mp3")).size(), 1) << recorded.join(',').toStdString();
    EXPECT_TRUE(recorded.filter(QStringLiteral("secret")).isEmpty()) << recorded.join(',').toStdString();
    // The refused name is shown to the user instead.
    EXPECT_TRUE(dialogs->saw(QStringLiteral("../secret.mp3")));
    // No file was stored on the site.
    EXPECT_EQ(count(QStringLiteral("STOR")), 0);

    // A row the site refuses (a RecordGUID longer than its column): error 6 with the server's text.
    local(QStringLiteral("UPDATE CC_FlashCard SET RecordGUID = ? WHERE FlashCardID = 5"),
        { QString(60, QLatin1Char('g')) });
    // A fresh engine sending card 5 alone.
    sync = engine();
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Flashcards"), QStringLiteral("5")), SyncErrorNumber(6));
    EXPECT_TRUE(SyncErrorText(6).startsWith(QStringLiteral("TransferFlashCard : ") + kCrLf))
        << SyncErrorText(6).toStdString();
    EXPECT_TRUE(SyncErrorText(6).contains(QStringLiteral("RecordGUID"))) << SyncErrorText(6).toStdString();
    // Only card 3 from the earlier run is on the site.
    EXPECT_EQ(serverCount(QStringLiteral("cc_flashcard")), 1);
}

// A custom test gets the id the site assigns, arrives with its question and subject rows, and a
// second send leaves the site exactly as it was.
TEST_F(CardAndTestUploadTest, ACustomTestGetsTheSitesIdAndArrivesWholeOnceOnly)
{
    // The site's key counter is past the local id, so the site's id differs from ours.
    site.execute(QStringLiteral("INSERT INTO t_customtest (CustomTestID, CustomTestName, RecordGUID) "
                                "VALUES (40, 'Older', '{OLDER}')"));
    // Backslashes, double quotes and an accented character, which must arrive unchanged.
    const QString details = QStringLiteral("C:\\tests\\term \"one\" \u00e9");
    // Local test 7 of type 8, with questions 100 and 101 and subjects 3 and 5.
    addTest(7, 8, QStringLiteral("Term's test"), details, { 100, 101 }, { 3, 5 });
    // The local type 8 is expected on the site as type 4.
    const QString expected
        = QStringLiteral("{T-7} type 4 \"Term's test\" \"%1\" 100 q[100/60/1 101/60/1] s[3 5]").arg(details);

    // Two runs on fresh engines; the second must neither double nor change anything.
    for (int run = 0; run < 2; ++run) {
        auto sync = engine();
        // A test may fail with error 18 or 19, so both texts are printed.
        ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Custom Test"), QStringLiteral("7")), 0)
            << SyncErrorText(18).toStdString() << SyncErrorText(19).toStdString();
        EXPECT_EQ(announced, QList<qint32> { 7 }) << run;
        // The older row shows blanks for its NULL columns and no question or subject rows.
        EXPECT_EQ(siteTests().join('\n'), QStringLiteral("{OLDER} type  \"Older\" \"\"  q[] s[]\n") + expected) << run;
        // The site gave the test 41, the id after its older row 40, not the local 7.
        EXPECT_EQ(server(QStringLiteral("SELECT CustomTestID FROM t_customtest WHERE RecordGUID = '{T-7}'")),
            (QList<QVariantList> { { 41 } }));
        // The local test is marked after each run.
        EXPECT_EQ(localSyncStates(QStringLiteral("T_CustomTest"), QStringLiteral("CustomTestID")), QList<qint64> { 0 });
    }

    // Deleted after it was listed: skipped with 0, nothing sent.
    auto sync = engine();
    // Id 99 is not in the local file: it answers 0 and is skipped.
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Custom Test"), QStringLiteral("99")), 0);
    // Only the older test and test 7.
    EXPECT_EQ(serverCount(QStringLiteral("t_customtest")), 2);
}

// Every failing case of a test's transfer leaves the site's tests, with their question and subject
// rows, just as before the run.
TEST_F(CardAndTestUploadTest, ATestThatFailsLeavesTheSiteAsItWas)
{
    // Test 7 is published first; test 8 stays local, a new test for the cases that name it.
    addTest(7, 1, QStringLiteral("First"), QStringLiteral("d"), { 100, 101 }, { 3 });
    addTest(8, 1, QStringLiteral("Second"), QStringLiteral("d"), { 100 }, { 3 });
    // The site holds a test named 'Taken', which a later case gives to test 7 as well.
    site.execute(QStringLiteral("INSERT INTO t_customtest (CustomTestName, RecordGUID) VALUES ('Taken', '{TAKEN}')"));
    auto sync = engine();
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Custom Test"), QStringLiteral("7")), 0)
        << SyncErrorText(18).toStdString();
    // The site's state after test 7 is sent; each case must end with this again.
    const QStringList before = siteTests();
    ASSERT_EQ(before.size(), 2);

    // One case: a label, a change to the local file and to the site, the test id to send, the
    // error number expected and the start of its text.
    struct Case
    {
        const char* what;
        std::string localChange; // on test 7, published, or test 8, new
        const char* siteChange;
        int ids;
        int n;
        const char* text; // the start of SyncErrorText(n)
    };
    // Changes build up from case to case unless undone at the end of the loop, so the order
    // matters. The table drop comes last because it cannot be undone.
    const Case cases[] = {
        { "a question not on the site", "INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (7, 555)",
            nullptr, 7, 20,
            "The question reference (QuestionID = 555) for test you are uploading does not exist at destination. "
            "Please upload it first, then try again." },
        { "the same for a new test", "INSERT INTO T_CustomTestQues (CustomTestID, QuestionID) VALUES (8, 556)", nullptr,
            8, 20, "The question reference (QuestionID = 556)" },
        { "a question row the site refuses", "UPDATE T_CustomTestQues SET RecordGUID = '" + std::string(60, 'g') + "'",
            nullptr, 7, 19, "TransferTest : \r\n" },
        { "a name the site holds for another test",
            "UPDATE T_CustomTest SET CustomTestName = 'Taken' WHERE "
            "CustomTestID = 7",
            "CREATE UNIQUE INDEX OneName ON t_customtest (CustomTestName)", 7, 18,
            "TransferTest : \r\nDuplicate Test ID: The Test First already exists at destination with ID you are "
            "trying to add." },
        // Last: the site's subject table is gone.
        { "subject rows the site cannot take", {}, "DROP TABLE t_customtestsubject", 8, 18, "TransferTest : \r\n" },
    };
    for (const Case& c : cases) {
        // Each expectation failure names its case.
        SCOPED_TRACE(c.what);
        if (!c.localChange.empty())
            local(QString::fromStdString(c.localChange));
        if (c.siteChange)
            site.execute(QLatin1String(c.siteChange));
        // The local test changed too: a published test keeps its old rows all the same.
        local(QStringLiteral("UPDATE T_CustomTest SET TestDetails = 'changed'"));
        // A fresh engine for each case, so announced starts empty.
        sync = engine();
        EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Custom Test"), QString::number(c.ids)), SyncErrorNumber(c.n));
        EXPECT_TRUE(SyncErrorText(c.n).startsWith(QLatin1String(c.text))) << SyncErrorText(c.n).toStdString();
        EXPECT_TRUE(announced.isEmpty());
        // With t_customtestsubject gone, siteTests() cannot read the site. Only the GUIDs are
        // compared, and they show that test 8 is absent.
        if (c.siteChange && QLatin1String(c.siteChange).startsWith(QLatin1String("DROP")))
            EXPECT_EQ(server(QStringLiteral("SELECT RecordGUID FROM t_customtest ORDER BY 1")),
                (QList<QVariantList> { { QStringLiteral("{T-7}") }, { QStringLiteral("{TAKEN}") } }));
        else
            EXPECT_EQ(siteTests().join('\n'), before.join('\n'));
        // Undoes the changes of the earlier cases (the unknown questions 555 and 556 and the long
        // GUIDs), so the next case fails only for its own reason.
        local(QStringLiteral("DELETE FROM T_CustomTestQues WHERE QuestionID > 500"));
        local(QStringLiteral("UPDATE T_CustomTestQues SET RecordGUID = NULL WHERE RecordGUID LIKE 'ggg%'"));
    }
}

namespace {

// A row the run was given that another user has deleted from the file before its turn.
struct GoneRowCase
{
    // The entity name given to Entity2Transfer.
    const char* entity;
    // The site table whose row count is checked.
    const char* siteTable;
    const char* named; // how the summary names row 2
};

// Parameterised over four entity kinds, each adding rows through its own helper.
class GoneRowTest : public CardAndTestUploadTest, public ::testing::WithParamInterface<GoneRowCase>
{
protected:
    // Adds one pending row of the given kind. Any name other than the three checked adds a
    // question in chapter 4, which the site holds.
    void addRow(const QString& entity, int id)
    {
        if (entity == QLatin1String("Boards")) {
            local(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, RecordGUID, dataSyncState) "
                                 "VALUES (?, 'Board', ?, 1)"),
                { id, QStringLiteral("{B-%1}").arg(id) });
        } else if (entity == QLatin1String("Flashcards")) {
            addCard(id, QVariant(), QStringLiteral("Card"));
        } else if (entity == QLatin1String("Custom Test")) {
            // Type 4, question 100 and subject 3 all exist on the site.
            addTest(id, 4, QStringLiteral("Test"), QStringLiteral("Details"), { 100 }, { 3 });
        } else {
            local(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionText, Marks, "
                                 "RecordGUID, UploadStatus, dataSyncState) VALUES (?, 4, 1, ?, 1, ?, 'upload', 1)"),
                { id, EncryptText(QStringLiteral("Question"), 1), QStringLiteral("{GQ-%1}").arg(id) });
        }
    }
};

} // namespace

// Nothing of it is sent, it is neither marked nor announced, the run goes on, and the summary names
// it and counts only what the site took.
TEST_P(GoneRowTest, ARowNoLongerInTheFileIsLeftOutAndNamed)
{
    // Rows 1 and 3 exist; id 2 is listed below but never added to the file.
    const GoneRowCase c = GetParam();
    const QString entity = QLatin1String(c.entity);
    addRow(entity, 1);
    addRow(entity, 3);
    // Counted first, so the check below sees only the rows this run added.
    const qint64 before = serverCount(QLatin1String(c.siteTable));

    auto sync = engine();
    // On failure, the summary's own error text is printed.
    ASSERT_EQ(sync->Entity2Transfer(entity, QStringLiteral("1,2,3")), 0) << sync->RunSummary().errorText.toStdString();
    EXPECT_EQ(announced, (QList<qint32> { 1, 3 }));
    // Exactly two rows added, for ids 1 and 3.
    EXPECT_EQ(serverCount(QLatin1String(c.siteTable)), before + 2);
    // The summary counts the three listed ids, the two sent and none held back.
    const upload::SyncRunSummary& summary = sync->RunSummary();
    EXPECT_EQ(summary.listed, 3);
    EXPECT_EQ(summary.sent, 2);
    EXPECT_EQ(summary.heldBack, 0);
    // One sentence for the missing row, naming its kind and id.
    EXPECT_EQ(summary.leftOut.join('|').toStdString(),
        std::string(c.named) + " was deleted from the database during the upload and was not sent.");
}

// The test names come from the entity names.
INSTANTIATE_TEST_SUITE_P(EveryKind, GoneRowTest,
    ::testing::Values(GoneRowCase { "Boards", "cc_board", "The board with BoardID = 2" },
        GoneRowCase { "Flashcards", "cc_flashcard", "The flashcard with FlashCardID = 2" },
        GoneRowCase { "Custom Test", "t_customtest", "The custom test with CustomTestID = 2" },
        GoneRowCase { "Questions", "cc_question", "The question with QuestionID = 2" }),
    [](const ::testing::TestParamInfo<GoneRowCase>& info) {
        std::string name = info.param.entity;
        // "Custom Test" becomes "CustomTest", since a test name may hold only letters, digits and
        // underscores.
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

namespace {

// Every character that the scrambler turns into a blank (one that trimming takes away), found by
// scanning its table; characters that are blanks themselves are trimmed as plain text anyway.
QList<QChar> scrambledToBlanks()
{
    // Scans every code point of the basic plane except the surrogates.
    QList<QChar> found;
    for (int u = 1; u < 0x10000; ++u) {
        // A lone surrogate is not a character of its own, so it is skipped.
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const QChar c { char16_t(u) };
        // Blanks themselves are left out; a character counts only when its scrambled form trims to
        // nothing.
        if (!c.isSpace() && EncryptText(QString(c), 1).trimmed().isEmpty())
            found << c;
    }
    return found;
}

} // namespace

// Texts that begin, hold or end in characters that scramble to blanks reach the site in full.
// Scrambled columns arrive scrambled exactly as stored, and plain columns arrive as written.
TEST_F(QuestionUploadTest, TextsEdgedByCharactersThatScrambleToBlanksArriveWhole)
{
    // Found by scanning, so the test follows the scrambler's table as it is.
    const QList<QChar> edges = scrambledToBlanks();
    // Fewer than 20 would mean the scan found too little to test.
    ASSERT_GE(edges.size(), 20);
    ASSERT_TRUE(edges.contains(QChar(0x29F9))); // the hint "⧹" of the report
    QStringList texts;
    // Each character opens, sits in the middle of and ends its text: the character, "mid ", the
    // character, " end", the character.
    for (const QChar e : edges)
        texts << QString(e) + QStringLiteral("mid ") + QString(e) + QStringLiteral(" end") + QString(e);
    // The character alone, and a text with it next to blanks.
    texts << QString(QChar(0x29F9)) << QStringLiteral("a \u29F9 b \u29F9");

    // The chapters below need subject 1 on the site.
    site.execute(QStringLiteral("INSERT INTO cc_subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'S')"));
    QStringList ids;
    for (int i = 0; i < texts.size(); ++i) {
        // Each text gets id i+1 in every table; the chapters take 100+id.
        const int id = i + 1;
        const QString& t = texts[i];
        // The same scrambled value fills the question, hint, explanation, answer, passage, card
        // and summary. The plain text fills the names and the details.
        const QString s = EncryptText(t, 1);
        const QString guid = QStringLiteral("{Q-%1}").arg(id);
        // Type 11 with GroupId id, so each question carries its own passage group.
        local(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, QuestionText, Hint, "
                             "Explanation, Marks, RecordGUID, GroupId, UploadStatus, dataSyncState) "
                             "VALUES (?, 7, 11, ?, ?, ?, 1, ?, ?, 'upload', 1)"),
            { id, s, s, s, guid, id });
        local(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, RecordGUID) "
                             "VALUES (?, ?, 1, ?, ?)"),
            { id, id, s, QStringLiteral("{A-%1}").arg(id) });
        // The passage of group id, under the question's GUID.
        local(QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText, RecordGUID) "
                             "VALUES (?, ?, ?)"),
            { id, s, guid });
        local(QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, FlashCardText, RecordGUID, "
                             "dataSyncState) VALUES (?, 7, ?, ?, 1)"),
            { id, s, QStringLiteral("{F-%1}").arg(id) });
        local(QStringLiteral("INSERT INTO T_CustomTest (CustomTestID, CustomTestName, TestDetails, TestTypeID, "
                             "SubjectID, RecordGUID) VALUES (?, ?, ?, 1, 1, ?)"),
            { id, t, t, QStringLiteral("{T-%1}").arg(id) });
        // ChapterNumber is the id; the summary is scrambled and the name plain.
        local(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName, Summary, "
                             "RecordGUID) VALUES (?, 1, ?, ?, ?, ?)"),
            { 100 + id, id, t, s, QStringLiteral("{C-%1}").arg(id) });
        local(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, Description, RecordGUID) VALUES (?, ?, ?, ?)"),
            { id, t, t, QStringLiteral("{B-%1}").arg(id) });
        ids << QString::number(id);
    }
    // The chapter ids differ from the others by 100.
    QStringList chapters;
    for (const QString& id : ids)
        chapters << QString::number(100 + id.toInt());

    // Five kinds, each sent on a fresh engine with its own id list.
    for (const auto& [entity, list] : { std::pair { "Questions", ids }, std::pair { "Flashcards", ids },
             std::pair { "Custom Test", ids }, std::pair { "Chapters", chapters }, std::pair { "Boards", ids } }) {
        auto sync = engine();
        // The texts of errors 7, 6, 18 and 4 are printed, one for each kind that can fail.
        ASSERT_EQ(sync->Entity2Transfer(QLatin1String(entity), list.join(QLatin1Char(','))), 0)
            << entity << ": " << SyncErrorText(7).toStdString() << SyncErrorText(6).toStdString()
            << SyncErrorText(18).toStdString() << SyncErrorText(4).toStdString();
        // Every row is announced, so none was held back.
        EXPECT_EQ(announced.size(), list.size()) << entity;
    }

    // Scrambled on the site as the program scrambles them, plain where they are plain.
    struct Column
    {
        const char* sql;
        bool scrambled;
    };
    // Which column holds which form: the seven scrambled ones must equal EncryptText(t, 1), and
    // the five plain ones must equal t.
    const Column columns[] = {
        { "SELECT QuestionText FROM cc_question WHERE QuestionID = ?", true },
        { "SELECT Hint FROM cc_question WHERE QuestionID = ?", true },
        { "SELECT Explanation FROM cc_question WHERE QuestionID = ?", true },
        { "SELECT AnswerText FROM cc_answer WHERE AnswerID = ?", true },
        { "SELECT QuestionParaText FROM cc_questions_comprehensive WHERE GroupID = ?", true },
        { "SELECT FlashCardText FROM cc_flashcard WHERE FlashCardID = ?", true },
        { "SELECT CustomTestName FROM t_customtest WHERE RecordGUID = CONCAT('{T-', ?, '}')", false },
        { "SELECT TestDetails FROM t_customtest WHERE RecordGUID = CONCAT('{T-', ?, '}')", false },
        { "SELECT Summary FROM cc_chapter WHERE ChapterID = 100 + ?", true },
        { "SELECT ChapterName FROM cc_chapter WHERE ChapterID = 100 + ?", false },
        { "SELECT BoardName FROM cc_board WHERE BoardID = ?", false },
        { "SELECT Description FROM cc_board WHERE BoardID = ?", false },
    };
    // Every column of every text must match exactly; a trimmed value would be shorter.
    for (int i = 0; i < texts.size(); ++i) {
        const QString& t = texts[i];
        for (const Column& c : columns) {
            const auto rows = server(QLatin1String(c.sql), { i + 1 });
            ASSERT_EQ(rows.size(), 1) << c.sql << " " << i + 1;
            const QString stored = rows[0][0].toString();
            // A failure names the column and the code point, in hex, that the text begins with.
            EXPECT_EQ(stored, c.scrambled ? EncryptText(t, 1) : t)
                << c.sql << " U+" << QString::number(t.front().unicode(), 16).toStdString();
        }
    }
}

// The answer and passage routines work when called on their own. They insert, then update in
// place, and they report failures without showing a message except where shown.
TEST_F(QuestionUploadTest, AnswersAndPassagesGoOnTheirOwnToo)
{
    // Question 1 is type 11 in group 4, with answers 10 and 11.
    addQuestion({ 1, 11, QStringLiteral("Q1"), { QStringLiteral("A"), QStringLiteral("B") }, 4 });
    // The passage of group 4, under question 1's GUID.
    local(QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText, RecordGUID) VALUES (4, ?, ?)"),
        { EncryptText(QStringLiteral("Passage"), 1), QStringLiteral("{Q-1}") });
    addQuestion({ 2, 1, QStringLiteral("Q2"), {} });
    // Answer 99 of question 2 has a GUID the site refuses.
    local(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, RecordGUID) "
                         "VALUES (99, 2, 0, ?, ?)"),
        { EncryptText(QStringLiteral("Refused"), 1), QString(60, QLatin1Char('g')) }); // longer than the column

    // A run leaves its connections open; the members are then called on their own.
    auto sync = engine();
    // Board 999 is not in the file, so the run answers 0 and only opens the connections.
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Boards"), QStringLiteral("999")), 0);
    // Reads the site's answers in id order each time it is called.
    const auto answers = [&] {
        return server(QStringLiteral("SELECT AnswerID, QuestionID, AnswerText FROM cc_answer ORDER BY AnswerID"));
    };

    // Local question 1's answers are sent under site question 1.
    EXPECT_EQ(sync->TransferAnswerData(1, 1), 0);
    EXPECT_EQ(answers(),
        (QList<QVariantList> { { 10, 1, EncryptText(QStringLiteral("A"), 1) },
            { 11, 1, EncryptText(QStringLiteral("B"), 1) } }));
    // Sent again under another site id, with a changed text: updated in place.
    local(QStringLiteral("UPDATE CC_Answer SET AnswerText = ? WHERE AnswerID = 11"),
        { EncryptText(QStringLiteral("B2"), 1) });
    // The second argument moves the same answers to site question 55 instead of adding new rows.
    EXPECT_EQ(sync->TransferAnswerData(1, 55), 0);
    EXPECT_EQ(answers(),
        (QList<QVariantList> { { 10, 55, EncryptText(QStringLiteral("A"), 1) },
            { 11, 55, EncryptText(QStringLiteral("B2"), 1) } }));
    // The report has a line for cc_answer with two inserts.
    EXPECT_TRUE(sync->DBSyncReport.contains(QStringLiteral("Table Name :- cc_answer Total Record Inserted :- 2")));
    // A question without answers sends nothing; one the site refuses answers the failure, silently.
    EXPECT_EQ(sync->TransferAnswerData(3, 3), 0);
    // The refusal gives a non-zero code that is not the held-back code, and it shows no message.
    const qint32 refused = sync->TransferAnswerData(2, 2);
    EXPECT_NE(refused, 0);
    EXPECT_NE(refused, upload::kRecordHeldBack);
    // Only the two answers of question 1 on the site.
    EXPECT_EQ(answers().size(), 2);
    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join('|').toStdString();

    // The passage of the question's group: inserted, then updated.
    const auto passages = [&] {
        return server(QStringLiteral("SELECT GroupID, QuestionParaText, RecordGUID FROM cc_questions_comprehensive"));
    };
    // Answers 1 when the passage was sent.
    EXPECT_EQ(sync->TransferComprehension(QStringLiteral("{Q-1}")), 1);
    EXPECT_EQ(passages(),
        (QList<QVariantList> { { 4, EncryptText(QStringLiteral("Passage"), 1), QStringLiteral("{Q-1}") } }));
    local(QStringLiteral("UPDATE CC_Questions_Comprehensive SET QuestionText = ?"),
        { EncryptText(QStringLiteral("Passage two"), 1) });
    // The changed text replaces the old one in the same row.
    EXPECT_EQ(sync->TransferComprehension(QStringLiteral("{Q-1}")), 1);
    EXPECT_EQ(passages(),
        (QList<QVariantList> { { 4, EncryptText(QStringLiteral("Passage two"), 1), QStringLiteral("{Q-1}") } }));
    // 0 with no message when the GUID has no passage.
    EXPECT_EQ(sync->TransferComprehension(QStringLiteral("{Q-2}")), 0); // no passage
    EXPECT_EQ(dialogs->count(), 0);
    // A failure on its own is shown and answers 0.
    site.execute(QStringLiteral("DROP TABLE cc_questions_comprehensive"));
    // A failure answers 0 and shows one message.
    EXPECT_EQ(sync->TransferComprehension(QStringLiteral("{Q-1}")), 0);
    ASSERT_EQ(dialogs->count(), 1);
    // The message's style is checked as 16.
    EXPECT_EQ(dialogs->last().style, 16);
}

// An answer id the site already holds is updated and moved under the question being sent. The
// other questions are neither doubled nor changed.
TEST_F(QuestionUploadTest, AnAnswerTheSiteHoldsIsUpdatedWhicheverQuestionItHangsUnder)
{
    // Answer 10 is on the site under another question, and question 2 is there with one of its
    // answers: a new question's answers are not taken for new ones, and nothing is doubled.
    site.execute(QStringLiteral("INSERT INTO cc_question (QuestionID, RecordGUID) VALUES (50, '{OLD}'), (2, '{Q-2}')"));
    // Answer 10 sits under question 50, and answer 20 under question 2, which the site already
    // holds.
    site.execute(QStringLiteral("INSERT INTO cc_answer (AnswerID, QuestionID, AnswerText) VALUES (10, 50, 'old'), "
                                "(20, 2, 'old')"));
    // Question 1 is new on the site, yet its answer 10 exists there under question 50.
    addQuestion({ 1, 1, QStringLiteral("One"), { QStringLiteral("A"), QStringLiteral("B") } });
    addQuestion({ 2, 1, QStringLiteral("Two"), { QStringLiteral("C"), QStringLiteral("D") } });
    // Question 3 has no answers.
    addQuestion({ 3, 1, QStringLiteral("Three"), {} });

    auto sync = engine();
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), QStringLiteral("1,2,3")), 0)
        << SyncErrorText(7).toStdString();
    // All three are announced, including question 3 without answers.
    EXPECT_EQ(announced, (QList<qint32> { 1, 2, 3 }));
    // Answer 10 has moved under question 1 and 20 is updated; 11 and 21 are inserted.
    EXPECT_EQ(server(QStringLiteral("SELECT AnswerID, QuestionID, AnswerText FROM cc_answer ORDER BY AnswerID")),
        (QList<QVariantList> { { 10, 1, EncryptText(QStringLiteral("A"), 1) },
            { 11, 1, EncryptText(QStringLiteral("B"), 1) }, { 20, 2, EncryptText(QStringLiteral("C"), 1) },
            { 21, 2, EncryptText(QStringLiteral("D"), 1) } }));
    // Question 50 stays, now without its answer.
    EXPECT_EQ(server(QStringLiteral("SELECT QuestionID, RecordGUID FROM cc_question ORDER BY QuestionID")),
        (QList<QVariantList> { { 1, QStringLiteral("{Q-1}") }, { 2, QStringLiteral("{Q-2}") },
            { 3, QStringLiteral("{Q-3}") }, { 50, QStringLiteral("{OLD}") } }));
}

// The marks made so far are in the file, where its other users see them, while the run waits on the
// user or on the network: questions 1 and 2 are sent and marked, then question 3 waits.
enum class RunWaits { OnAFailureMessage, WhileOffline };

// Parameterised over the two ways a run can wait.
class MarksBeforeAWaitTest : public QuestionUploadTest, public ::testing::WithParamInterface<RunWaits>
{
};

// The marks of questions 1 and 2 are committed before the run waits, so a connection outside the
// run sees them.
TEST_P(MarksBeforeAWaitTest, TheMarksMadeSoFarAreCommittedBeforeTheRunWaits)
{
    // Three questions with one answer each.
    for (int id = 1; id <= 3; ++id)
        addQuestion({ id, 1, QStringLiteral("Q%1").arg(id), { QStringLiteral("A") } });
    QList<qint64> seenMeanwhile;
    // Reads the states through the test's own connection at the moment the run waits.
    const auto look = [&] { seenMeanwhile = localSyncStates(QStringLiteral("CC_Question"), QStringLiteral("QuestionID")); };
    int offlineCalls = 0;
    if (GetParam() == RunWaits::OnAFailureMessage) {
        // Chapter 8 is not on the site, so question 3 fails and a message is shown.
        local(QStringLiteral("UPDATE CC_Question SET ChapterID = 8 WHERE QuestionID = 3")); // not on the site
        // The callback runs while the message is open, so the look happens during the wait.
        dialogs->whileOpen([&](const dialogs::Request&) { look(); });
    } else {
        // Reports online until two ids are announced. The first call after that returns false
        // (offlineCalls 1); the second looks and returns true (offlineCalls 2).
        upload::SetOnlineTest([&] {
            if (announced.size() < 2)
                return true;
            if (++offlineCalls == 2)
                look(); // the run has seen the machine offline once, and waits
            return offlineCalls >= 2;
        });
    }
    // Restores the default check even when an assertion ends the test early.
    const auto online = qScopeGuard([] { upload::SetOnlineTest({}); });

    auto sync = engine();
    const qint32 result = sync->Entity2Transfer(QStringLiteral("Questions"), QStringLiteral("1,2,3"));
    // Questions 1 and 2 are marked, and 3 is still pending.
    EXPECT_EQ(seenMeanwhile, (QList<qint64> { 0, 0, 1 }));
    if (GetParam() == RunWaits::OnAFailureMessage) {
        // On the message path, question 3's failure is the run's result.
        EXPECT_EQ(result, -2147220497L);
        EXPECT_EQ(announced, (QList<qint32> { 1, 2 }));
    } else {
        // Once online again, question 3 is sent too and every question is marked.
        EXPECT_EQ(result, 0) << SyncErrorText(7).toStdString();
        EXPECT_EQ(announced, (QList<qint32> { 1, 2, 3 }));
        EXPECT_EQ(localSyncStates(QStringLiteral("CC_Question"), QStringLiteral("QuestionID")),
            (QList<qint64> { 0, 0, 0 }));
    }
}

INSTANTIATE_TEST_SUITE_P(Questions, MarksBeforeAWaitTest,
    ::testing::Values(RunWaits::OnAFailureMessage, RunWaits::WhileOffline),
    [](const ::testing::TestParamInfo<RunWaits>& info) {
        // Names the two cases.
        return std::string(info.param == RunWaits::OnAFailureMessage ? "OnAFailureMessage" : "WhileOffline");
    });

// A chapter found on the site is taken as present only during that run; later runs and direct
// calls ask the site again.
TEST_F(QuestionUploadTest, AChapterFoundOnTheSiteIsTrustedForThatRunOnly)
{
    addQuestion({ 1, 1, QStringLiteral("One"), { QStringLiteral("A") } });
    addQuestion({ 2, 1, QStringLiteral("Two"), { QStringLiteral("B") } });
    addQuestion({ 3, 1, QStringLiteral("Three"), { QStringLiteral("C") } });

    auto sync = engine();
    // Question 1 finds chapter 7 on the site.
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), QStringLiteral("1")), 0)
        << SyncErrorText(7).toStdString();
    // The chapter is gone before the next run.
    site.execute(QStringLiteral("DELETE FROM cc_chapter WHERE ChapterID = 7"));

    // The next run, and a question sent on its own after it, ask the site again.
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), QStringLiteral("2")), -2147220497L);
    EXPECT_EQ(SyncErrorText(20),
        QStringLiteral("The chapter which this question (QuestionID = 2) belongs to does not exist. Please upload it "
                       "first, then try again."));
    // A direct call of TransferQuestion asks again too.
    EXPECT_EQ(sync->TransferQuestion(3), -2147220497L);
    EXPECT_TRUE(SyncErrorText(20).contains(QStringLiteral("QuestionID = 3")));
    // Only question 1 from the first run is on the site.
    EXPECT_EQ(server(QStringLiteral("SELECT QuestionID FROM cc_question")), (QList<QVariantList> { { 1 } }));
    EXPECT_EQ(announced, (QList<qint32> { 1 }));
}

namespace {

// A run of more questions than one look-ahead covers, with rows the site holds before the run or
// gains while it runs (written by "another upload" once question 1 is announced).
struct LookAheadCase
{
    // Used as the test name.
    const char* name;
    const char* before; // statements on the site before the run ("" for none)
    const char* meanwhile; // statements on the site once question 1 is announced
    // The site counts statements per session, so this is an upper bound for the engine's own
    // connections.
    int mostSelects; // what the run may ask the site, lookups and rereads together
};

// Checks that each question arrives whole while limiting how many queries the run sends.
class LookAheadUploadTest : public QuestionUploadTest, public ::testing::WithParamInterface<LookAheadCase>
{
protected:
    // Splits on ';' and skips empty pieces, so "" runs nothing.
    void siteRun(const char* statements)
    {
        for (const QString& sql : QString::fromLatin1(statements).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            site.execute(sql.trimmed());
    }
    // The queries the engine's connections to the site ran since they were opened (by its run).
    static qint64 selects(clsSiteSync& sync)
    {
        qint64 n = 0;
        for (odbc::Connection* c : { &sync.ServerConnection(), &sync.LookupConnection(), &sync.DeleteConnection() })
            n += c->query(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_select'")).value(0).value(1).toLongLong();
        return n;
    }
};

// More than one look-ahead covers; the case comments below count two look-aheads.
constexpr int kLookAheadQuestions = 55;

} // namespace

// All 55 questions arrive once with both answers, whatever the site held before the run or gained
// while it ran.
TEST_P(LookAheadUploadTest, EveryQuestionArrivesOnceWithItsAnswersWhateverTheSiteHeldOrGained)
{
    const LookAheadCase c = GetParam();
    // Each question has answers "A<id>" and "B", with ids id*10 and id*10+1.
    for (int id = 1; id <= kLookAheadQuestions; ++id)
        addQuestion({ id, 1, QStringLiteral("Q%1").arg(id), { QStringLiteral("A%1").arg(id), QStringLiteral("B") } });
    QStringList ids;
    for (int id = 1; id <= kLookAheadQuestions; ++id)
        ids << QString::number(id);
    // The site rows of the case, written before the engine looks ahead.
    siteRun(c.before);

    auto sync = engine();
    // A second handler on the same signal; when question 1 is announced it writes the case's rows,
    // after the look-ahead.
    QObject::connect(sync.get(), &clsSiteSync::RecordUploaded, [&](qint32 id) {
        if (id == 1)
            siteRun(c.meanwhile);
    });
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), ids.join(QLatin1Char(','))), 0)
        << SyncErrorText(7).toStdString();
    // Above this bound, the questions ask the site one by one.
    EXPECT_LE(selects(*sync), c.mostSelects);

    QList<qint32> all;
    for (int id = 1; id <= kLookAheadQuestions; ++id)
        all << id;
    // Every id is announced once, in order.
    EXPECT_EQ(announced, all);
    // The GUID is upper-cased, so a site row kept in other letters still matches.
    const auto questions
        = server(QStringLiteral("SELECT QuestionID, UPPER(RecordGUID), QuestionText FROM cc_question ORDER BY 1"));
    // Exactly 55 rows: nothing doubled.
    ASSERT_EQ(questions.size(), kLookAheadQuestions);
    for (int id = 1; id <= kLookAheadQuestions; ++id) {
        EXPECT_EQ(questions[id - 1][0].toInt(), id);
        EXPECT_EQ(questions[id - 1][1].toString(), QStringLiteral("{Q-%1}").arg(id));
        EXPECT_EQ(DecryptText(questions[id - 1][2].toString(), 1), QStringLiteral("Q%1").arg(id)) << id;
    }
    const auto answers = server(QStringLiteral("SELECT AnswerID, QuestionID, AnswerText FROM cc_answer ORDER BY 1"));
    // Two answers per question, and the site's old answer rows replaced.
    ASSERT_EQ(answers.size(), 2 * kLookAheadQuestions);
    for (int id = 1; id <= kLookAheadQuestions; ++id) {
        // Answer rows in id order: question id's answers sit at 2*(id-1) and 2*(id-1)+1, for
        // example rows 2 and 3 for question 2.
        EXPECT_EQ(answers[2 * (id - 1)], (QVariantList { id * 10, id, EncryptText(QStringLiteral("A%1").arg(id), 1) }));
        EXPECT_EQ(answers[2 * (id - 1) + 1], (QVariantList { id * 10 + 1, id, EncryptText(QStringLiteral("B"), 1) }));
    }
}

// The limits are 3 for the plain runs, 4 when one row appears meanwhile and has to be looked up on
// its own, and 53 when the site's GUID differs only in letter case.
INSTANTIATE_TEST_SUITE_P(Questions, LookAheadUploadTest,
    ::testing::Values(
        // Two look-aheads and the chapter: the questions themselves ask nothing.
        LookAheadCase { "NothingOnTheSite", "", "", 3 },
        LookAheadCase { "QuestionsAndAnswersOnTheSiteInEitherLookAhead",
            "INSERT INTO cc_question (QuestionID, RecordGUID, QuestionText) VALUES (3, '{Q-3}', 'old'), "
            "(52, '{Q-52}', 'old'); INSERT INTO cc_answer (AnswerID, QuestionID, AnswerText) VALUES (30, 3, 'old'), "
            "(521, 52, 'old')",
            "", 3 },
        // Taken for new by the look-ahead, refused as a duplicate, looked up on its own and updated.
        LookAheadCase { "AQuestionWrittenMeanwhile", "",
            "INSERT INTO cc_question (QuestionID, RecordGUID, QuestionText) VALUES (2, '{Q-2}', 'other')", 4 },
        LookAheadCase { "AnAnswerWrittenMeanwhile", "",
            "INSERT INTO cc_answer (AnswerID, QuestionID, AnswerText) VALUES (21, 2, 'other')", 4 },
        // The site's GUID is the local one in other letters: the site takes them for one, so the
        // questions of that look-ahead look themselves up.
        LookAheadCase { "AGuidInOtherLetters",
            "INSERT INTO cc_question (QuestionID, RecordGUID, QuestionText) VALUES (2, '{q-2}', 'old')", "", 53 }),
    [](const ::testing::TestParamInfo<LookAheadCase>& info) { return std::string(info.param.name); });

// The run reads its questions a block ahead; what another user changes in the file meanwhile is what
// reaches the site.
TEST_F(QuestionUploadTest, AQuestionChangedInTheFileDuringTheRunIsSentAsChanged)
{
    // Three questions, one answer each.
    addQuestion({ 1, 1, QStringLiteral("One"), { QStringLiteral("A") } });
    addQuestion({ 2, 1, QStringLiteral("Two"), { QStringLiteral("B") } });
    addQuestion({ 3, 1, QStringLiteral("Three"), { QStringLiteral("C") } });

    // One engine, and its QuestionWritten hook edits the file during the run.
    auto sync = engine();
    // Written by the test's own connection once question 1 is on its way, after the look-ahead.
    sync->QuestionWritten = [&](int attempt) {
        // Acts only on the first attempt before anything is announced, so the edits happen once,
        // while question 1 is being written.
        if (attempt != 1 || !announced.isEmpty())
            return;
        // Question 2 gets a new text and a third answer, 22.
        local(QStringLiteral("UPDATE CC_Question SET QuestionText = ? WHERE QuestionID = 2"),
            { EncryptText(QStringLiteral("Two, as edited"), 1) });
        local(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, RecordGUID) "
                             "VALUES (22, 2, 0, ?, '{A-2-2}')"),
            { EncryptText(QStringLiteral("Added"), 1) });
        // Question 3 is deleted with its answers.
        local(QStringLiteral("DELETE FROM CC_Answer WHERE QuestionID = 3"));
        local(QStringLiteral("DELETE FROM CC_Question WHERE QuestionID = 3"));
    };
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), QStringLiteral("1,2,3")), 0)
        << SyncErrorText(7).toStdString();
    // A question no longer there is left out: nothing of it reaches the site, and it is not marked.
    EXPECT_EQ(announced, (QList<qint32> { 1, 2 }));
    // Two sent, not three.
    EXPECT_EQ(sync->RunSummary().sent, 2);
    // The left-out sentence names question 3.
    EXPECT_EQ(sync->RunSummary().leftOut.join('|').toStdString(),
        "The question with QuestionID = 3 was deleted from the database during the upload and was not sent.");
    const auto questions = server(QStringLiteral("SELECT QuestionID, QuestionText FROM cc_question ORDER BY 1"));
    ASSERT_EQ(questions.size(), 2);
    // The edited text reached the site.
    EXPECT_EQ(DecryptText(questions[1][1].toString(), 1), QStringLiteral("Two, as edited"));
    // Answer 22, added during the run, reached the site; question 3's answer did not.
    EXPECT_EQ(server(QStringLiteral("SELECT AnswerID, QuestionID, AnswerText FROM cc_answer ORDER BY 1")),
        (QList<QVariantList> { { 10, 1, EncryptText(QStringLiteral("A"), 1) },
            { 20, 2, EncryptText(QStringLiteral("B"), 1) }, { 22, 2, EncryptText(QStringLiteral("Added"), 1) } }));
}

// A question listed twice in one run is written the first time and updated the second, with no row
// doubled.
TEST_F(QuestionUploadTest, AQuestionListedTwiceInOneLookAheadIsWrittenAndThenUpdated)
{
    addQuestion({ 1, 1, QStringLiteral("One"), { QStringLiteral("A"), QStringLiteral("B") } });
    addQuestion({ 2, 1, QStringLiteral("Two"), { QStringLiteral("C") } });

    auto sync = engine();
    // Question 1 appears twice, within one look-ahead.
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), QStringLiteral("1,2,1")), 0)
        << SyncErrorText(7).toStdString();
    // It is announced both times.
    EXPECT_EQ(announced, (QList<qint32> { 1, 2, 1 }));
    // One row per question.
    EXPECT_EQ(server(QStringLiteral("SELECT QuestionID, RecordGUID FROM cc_question ORDER BY 1")),
        (QList<QVariantList> { { 1, QStringLiteral("{Q-1}") }, { 2, QStringLiteral("{Q-2}") } }));
    // Three answer rows: question 1's answers are updated, not written again.
    EXPECT_EQ(server(QStringLiteral("SELECT AnswerID, QuestionID FROM cc_answer ORDER BY 1")),
        (QList<QVariantList> { { 10, 1 }, { 11, 1 }, { 20, 2 } }));
}
