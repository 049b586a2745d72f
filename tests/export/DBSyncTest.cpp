/*
 * Exercises clsDBSync, which copies a course catalogue and its content from a source database into
 * a destination, together with the picture and media files named in the scrambled HTML texts. The
 * fixture fills the program's open database as the source and makes a blank copy in a temporary
 * folder as the destination; tests run engines and read the result through the fixture's own
 * destination connection. An export is two runs over one destination: DataEntry for the catalogue,
 * then Regular or DemoOnly for the questions and other content. The checks cover id mapping,
 * matching by name or RecordGUID, reruns that add nothing, copied and renamed files, error
 * numbers, the undoing of a failing record, and the run report.
 */
#include "export/clsDBSync.h"

#include "FileBytes.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "core/Globals.h"
#include "core/Scrambler.h"
#include "export/DatabaseExportFile.h"
#include "platform/Database.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Texts are stored scrambled with EncryptText in mode 1, so source rows are written the way the
// engine expects to read them back.
QString scrambled(const QString& html)
{
    return modMainModule::EncryptText(html, 1);
}

// Unscrambles a stored destination text, so that it can be compared with plain HTML.
QString plain(const QVariant& stored)
{
    return modMainModule::DecryptText(stored.toString(), 1);
}

// The program's open database is the source (as for the database export); the destination is a
// blank copy in a folder of its own, with its images and media folders.
class DBSyncTest : public ProgramTest
{
protected:
    // The destination folder gets db/images and db/media beside its file, because copied pictures
    // and media are expected there. destConn stays open through each test unless the test closes
    // it.
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
        destPath = destDir.path() + QStringLiteral("/db/Brenlow.mdb");
        QDir().mkpath(destDir.path() + QStringLiteral("/db/images"));
        QDir().mkpath(destDir.path() + QStringLiteral("/db/media"));
        TestProgramFolder::makeDatabase(destPath);
        destConn.open(destPath, TestProgramFolder::key().toUtf8());
    }

    void TearDown() override
    {
        destConn.close();
        dialogs.reset();
        ProgramTest::TearDown();
    }

    db::Connection& src() { return *modMainModule::DBConnection; }
    void srcExec(const QString& sql, const QVariantList& params = {}) { src().execute(sql, params); }
    void destExec(const QString& sql, const QVariantList& params = {}) { destConn.execute(sql, params); }
    // Builds SELECT COUNT(*) over the table, adding WHERE only when a condition is given. The
    // params fill any ? placeholders in that condition.
    qint64 destCount(const QString& table, const QString& where = QString(), const QVariantList& params = {})
    {
        return destConn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                    + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                params)
            .toLongLong();
    }
    QVariant destValue(const QString& sql, const QVariantList& params = {}) { return destConn.scalar(sql, params); }

    QString srcImages() const { return folder->file(QStringLiteral("db/images")); }
    QString srcMedia() const { return folder->file(QStringLiteral("db/media")); }
    QString destImages() const { return destDir.path() + QStringLiteral("/db/images"); }

    // Fills the source with one course: submitter 3, board 4, class 10, subjects 100 and 101,
    // chapters 50 to 52, topic 70, one formula and one flash card. It also writes the summary
    // picture and the media clip that those texts name into the source folders.
    void addCourse()
    {
        srcExec(QStringLiteral("INSERT INTO CC_Submitter (SubmitterID, FirstName, LastName, RecordGUID) VALUES "
                               "(3, 'Ann', 'Lee', 'S3')"));
        srcExec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, Description, RecordGUID) VALUES "
                               "(4, 'State', 'state board', 'B4')"));
        srcExec(QStringLiteral(
            "INSERT INTO CC_Class (ClassID, BoardID, ClassName, RecordGUID) VALUES (10, 4, 'science', 'C10')"));
        srcExec(QStringLiteral(
            "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName, NegativePercent, PassingScore, "
            "RecordGUID) VALUES (100, 10, 'Physics', 25, 40, 'U100'), (101, 10, 'Chemistry', NULL, NULL, 'U101')"));
        // Chapters in an order their ids do not give away: 1..n follows the source's order.
        srcExec(
            QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName, Weightage, "
                           "SubmitterID, RecordGUID, Summary) VALUES "
                           "(50, 100, 1, 'Motion', NULL, 3, 'H50', ?), (51, 100, 2, 'Light', 7, NULL, 'H51', NULL), "
                           "(52, 101, 1, 'Atoms', 0, NULL, 'H52', NULL)"),
            { scrambled(QStringLiteral("<P>see <IMG src=\"sum.bmp\"></P>")) });
        srcExec(
            QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName, LastUpdateDate, RecordGUID) "
                           "VALUES (70, 50, 1, 'Speed', '2020-01-02', 'T70')"));
        srcExec(QStringLiteral("INSERT INTO CC_Formula (FormulaID, SubjectID, FormulaName, FormulaText, RecordGUID) "
                               "VALUES (5, 100, 'v', 'd/t', 'F5')"));
        srcExec(QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, TopicID, FlashCardText, MMFileName, "
                               "Sequence, RecordGUID) VALUES (8, 50, 70, ?, 'clip.wav', 1, 'FC8')"),
            { scrambled(QStringLiteral("<P>it's fast</P>")) });
        writeBytes(srcImages() + QStringLiteral("/sum.bmp"), "summary picture");
        writeBytes(srcMedia() + QStringLiteral("/clip.wav"), "clip");
    }

    // Adds one question with a single operator row and `answers` answers. Answer ids are id*10+i,
    // with GUID guid-Ai, and only the first is correct. For example, id 200 with two answers gives
    // rows 2001 and 2002 with GUIDs Q200-A1 and Q200-A2.
    void addQuestion(qint64 id, qint64 chapter, qint64 topic, qint64 group, int isDemo, const QString& guid,
        const QString& html, int answers = 2)
    {
        srcExec(
            QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, "
                           "GroupId, QuestionText, Marks, IsDemo, RecordGUID, IsApproved) "
                           "VALUES (?, ?, ?, 1, 1, ?, ?, 2, ?, ?, 1)"),
            { id, chapter, topic, group, scrambled(html), isDemo, guid });
        srcExec(QStringLiteral("INSERT INTO CC_Operator (OperatorId, QuestionId) VALUES ('alice', ?)"), { id });
        for (int i = 1; i <= answers; ++i)
            srcExec(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, RecordGUID) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                { id * 10 + i, id, i == 1 ? 1 : 0, scrambled(QStringLiteral("<P>answer %1</P>").arg(i)),
                    guid + QStringLiteral("-A%1").arg(i) });
    }

    // Adds a comprehension passage under a group number. Questions with the same GroupId form its
    // group.
    void addPassage(qint64 group, const QString& guid)
    {
        srcExec(QStringLiteral(
                    "INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText, RecordGUID) VALUES (?, ?, ?)"),
            { group, scrambled(QStringLiteral("<P>read this</P>")), guid });
    }

    // Each call makes a new engine on the program's database file and the fixture's destination
    // path, with the run type and direction set. Direction 1 is used unless a test passes another.
    std::unique_ptr<clsDBSync> engine(int type, int direction = 1)
    {
        auto sync = std::make_unique<clsDBSync>();
        sync->SetSourcePath(folder->databasePath());
        sync->SetDestinationPath(destPath);
        sync->DBType(type);
        sync->DataFlowDirection(direction);
        return sync;
    }

    // The database export: the catalogue first, then the content into it.
    void exportBoth(int contentType = dbsync::Regular)
    {
        ASSERT_TRUE(engine(dbsync::DataEntry)->SyncDB());
        ASSERT_TRUE(engine(contentType)->SyncDB());
    }

    std::unique_ptr<ScriptedDialogs> dialogs;
    // destDir is declared before destPath and destConn. Members are destroyed in reverse order, so
    // the connection goes before the temporary folder is removed.
    QTemporaryDir destDir;
    QString destPath;
    db::Connection destConn;
};

} // namespace

TEST_F(DBSyncTest, ExportIntoABlankCopyKeepsIdsAndDoublesNothingWhenRunAgain)
{
    addCourse();
    addQuestion(200, 50, 70, 0, 0, QStringLiteral("Q200"), QStringLiteral("<P>first</P>"));

    // The catalogue run copies boards, classes, subjects, chapters and formulas. Topics, questions
    // and flash cards are left for the content run, which is why their counts below are zero.
    auto catalogue = engine(dbsync::DataEntry);
    ASSERT_TRUE(catalogue->SyncDB());
    EXPECT_EQ(destValue(QStringLiteral("SELECT BoardName FROM CC_Board WHERE BoardID = 4")).toString(), "State");
    EXPECT_EQ(destValue(QStringLiteral("SELECT BoardID FROM CC_Class WHERE ClassID = 10")).toLongLong(), 4);
    EXPECT_EQ(destCount(QStringLiteral("CC_Subject"), QStringLiteral("SubjectID IN (100, 101) AND ClassID = 10")), 2);
    // chapters 1..n in the source's order, under their subjects
    EXPECT_EQ(destValue(QStringLiteral("SELECT group_concat(ChapterID || ':' || ChapterName || ':' || SubjectID) FROM "
                                       "(SELECT * FROM CC_Chapter ORDER BY ChapterID)"))
                  .toString(),
        "1:Motion:100,2:Light:100,3:Atoms:101");
    EXPECT_EQ(destCount(QStringLiteral("CC_Formula")), 1);
    EXPECT_EQ(destCount(QStringLiteral("CC_Topic")) + destCount(QStringLiteral("CC_Question"))
            + destCount(QStringLiteral("CC_FlashCard")),
        0);
    // The report names one table per line, ending with CRLF. It begins with the submitter table
    // and ends with subject, class and board, in upper case.
    const QString report = catalogue->DBSyncReport();
    EXPECT_TRUE(report.startsWith(QStringLiteral("CC_Submitter\r\n")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("CC_SUBJECT\r\nCC_CLASS\r\nCC_BOARD\r\n"))) << report.toStdString();

    auto content = engine(dbsync::Regular);
    ASSERT_TRUE(content->SyncDB());
    // children before parents
    const QString full = content->DBSyncReport();
    // indexOf gives -1 for a name not found. Checking topic >= 0 and then the chain of less-than
    // comparisons requires every name to be present and in order. The search is case-sensitive, so
    // each name is looked up in the case the report uses.
    const qsizetype topic
        = full.indexOf(QStringLiteral("CC_Topic")),
        answer = full.indexOf(QStringLiteral("CC_Answer")), question = full.indexOf(QStringLiteral("CC_QUESTION")),
        chapter = full.indexOf(QStringLiteral("CC_Chapter")), board = full.indexOf(QStringLiteral("CC_BOARD"));
    EXPECT_TRUE(topic >= 0 && topic < answer && answer < question && question < chapter && chapter < board)
        << full.toStdString();
    EXPECT_TRUE(full.endsWith(QStringLiteral("CC_BOARD\r\n")));

    const char* tables[] = { "CC_Submitter", "CC_Board", "CC_Class", "CC_Subject", "CC_Chapter", "CC_Topic",
        "CC_FlashCard", "CC_Formula", "CC_Question", "CC_Answer", "CC_Operator" };
    QList<qint64> counts;
    for (const char* t : tables)
        counts << destCount(QLatin1String(t));
    // Expected rows per table, in the order of tables: one each, except 2 subjects, 3 chapters and
    // 2 answers.
    EXPECT_EQ(counts, (QList<qint64> { 1, 1, 1, 2, 3, 1, 1, 1, 1, 2, 1 }));
    // A full export over the same destination must leave every count unchanged.
    exportBoth();
    for (int i = 0; i < int(std::size(tables)); ++i)
        EXPECT_EQ(destCount(QLatin1String(tables[i])), counts[i]) << tables[i];
}

// One engine runs the export's two runs over one source connection; a source replaced at its path
// between the runs is read from the new file, not from the one the first run had open.
TEST_F(DBSyncTest, TheRunsOfOneEngineReadTheFileNowAtTheSourcePath)
{
    addCourse();
    addQuestion(200, 50, 70, 0, 0, QStringLiteral("Q200"), QStringLiteral("<P>first</P>"));
    // The first run opens the source file, and the engine keeps that connection for its later
    // runs.
    auto sync = engine(dbsync::DataEntry);
    ASSERT_TRUE(sync->SyncDB());

    // Another file with one question more takes the source's place.
    const QString source = folder->databasePath();
    const QString other = source + QStringLiteral(".other");
    ASSERT_TRUE(QFile::copy(source, other));
    {
        db::Connection conn;
        // The copy gets question 201 through a connection opened with Locking::None.
        conn.open(other, TestProgramFolder::key().toUtf8(), false, db::Connection::Locking::None);
        conn.execute(
            QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, "
                           "GroupId, QuestionText, Marks, IsDemo, RecordGUID, IsApproved) "
                           "VALUES (201, 50, 70, 1, 1, 0, ?, 2, 0, 'Q201', 1)"),
            { scrambled(QStringLiteral("<P>second</P>")) });
    }
    // The C library rename replaces the file at the source path in one step. QFile::rename would
    // refuse, because a file already exists there.
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(source).constData()), 0);

    // The same engine, now set to Regular, must read Q201 from the new file rather than through
    // the connection the first run opened.
    sync->DBType(dbsync::Regular);
    ASSERT_TRUE(sync->SyncDB());
    EXPECT_EQ(destValue(QStringLiteral("SELECT group_concat(RecordGUID) FROM (SELECT RecordGUID FROM CC_Question "
                                       "ORDER BY RecordGUID)"))
                  .toString(),
        "Q200,Q201");

    // Unreplaced, the third run reads the same file again: nothing doubles.
    ASSERT_TRUE(sync->SyncDB());
    // Two questions and two answers: the second question's own answers are not added, since
    // addQuestion ran only for Q200.
    EXPECT_EQ(destCount(QStringLiteral("CC_Question")), 2);
    EXPECT_EQ(destCount(QStringLiteral("CC_Answer")), 2);
}

TEST_F(DBSyncTest, CatalogueRowsAreMatchedByNameWithoutRegardToCase)
{
    addCourse();
    // The destination holds this name with only its first letter in another case, so matching has
    // to fold the case of non-ASCII letters too.
    srcExec(QStringLiteral("UPDATE CC_Subject SET SubjectName = 'ünïcödé' WHERE SubjectID = 101"));
    // A board whose name holds double quotes. The second catalogue run must find the row the first
    // run added, rather than adding it again.
    srcExec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, RecordGUID) VALUES (6, 'say \"hi\"', 'B6')"));
    // The destination holds the course under other ids and other letter cases.
    destExec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, Description) VALUES (40, 'STATE', 'old')"));
    destExec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (77, 40, 'SCIENCE')"));
    destExec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (88, 77, 'Ünïcödé')"));
    // A class of the same name under another board is not this one.
    destExec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (41, 'Other')"));
    destExec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (78, 41, 'science')"));

    // Two catalogue runs, so that every match is tried against rows the engine itself wrote as
    // well as rows already there.
    ASSERT_TRUE(engine(dbsync::DataEntry)->SyncDB());
    ASSERT_TRUE(engine(dbsync::DataEntry)->SyncDB());

    // the board keeps its name, takes the description; the class and subject take the source's case
    EXPECT_EQ(
        destValue(QStringLiteral("SELECT BoardName || '|' || Description FROM CC_Board WHERE BoardID = 40")).toString(),
        "STATE|state board");
    // Board 4 is never added, because 'State' matched 'STATE' under id 40.
    EXPECT_EQ(destCount(QStringLiteral("CC_Board"), QStringLiteral("BoardID = 4")), 0);
    EXPECT_EQ(destValue(QStringLiteral("SELECT ClassName FROM CC_Class WHERE ClassID = 77")).toString(), "science");
    // Class 78 lies under board Other and is left as it was. Two classes in all shows that no
    // class was added under board 40.
    EXPECT_EQ(destValue(QStringLiteral("SELECT ClassName FROM CC_Class WHERE ClassID = 78")).toString(), "science");
    EXPECT_EQ(destCount(QStringLiteral("CC_Class")), 2);
    EXPECT_EQ(
        destValue(QStringLiteral("SELECT SubjectName FROM CC_Subject WHERE SubjectID = 88")).toString(), "ünïcödé");
    // Physics is new: it keeps its id, under the class found
    EXPECT_EQ(destValue(QStringLiteral("SELECT ClassID FROM CC_Subject WHERE SubjectID = 100")).toLongLong(), 77);
    EXPECT_EQ(destCount(QStringLiteral("CC_Subject")), 2);
    // chapters land under the subjects found
    EXPECT_EQ(
        destValue(QStringLiteral("SELECT SubjectID FROM CC_Chapter WHERE ChapterName = 'Atoms'")).toLongLong(), 88);
    // a name holding double quotes is found on the second run
    EXPECT_EQ(destCount(QStringLiteral("CC_Board"), QStringLiteral("BoardName = 'say \"hi\"'")), 1);
}

TEST_F(DBSyncTest, ChaptersTakeWeightageAndSubmitterAsTheyShould)
{
    addCourse();
    // Motion (Weightage Null) and Atoms (0) exist in the destination; Light is new.
    destExec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (4, 'State')"));
    destExec(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (10, 4, 'science')"));
    destExec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (100, 10, 'Physics'), "
                            "(101, 10, 'Chemistry')"));
    destExec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterName, Weightage, SubmitterID) VALUES "
                            "(30, 100, 'motion', 5, 12), (31, 101, 'Atoms', 4, 12)"));
    destExec(QStringLiteral(
        "INSERT INTO CC_Submitter (SubmitterID, FirstName, LastName, RecordGUID) VALUES (12, 'X', 'Y', 'SX')"));
    // Light names a submitter the source does not hold: nobody is its namesake.
    srcExec(QStringLiteral("UPDATE CC_Chapter SET SubmitterID = 99 WHERE ChapterID = 51"));
    // Weightage: for a chapter already in the destination, a Null or 0 in the source becomes 10,
    // replacing the destination's 5 and 4. A new chapter takes the source's 7. Submitter: source
    // submitter 3 is copied as 13, after the destination's 12. Atoms has none and keeps 12.
    // Submitter 99, absent from the source, becomes -1.
    ASSERT_TRUE(engine(dbsync::DataEntry)->SyncDB());

    struct Case
    {
        const char* name;
        qint64 weightage;
        qint64 submitter;
    };
    const Case cases[] = {
        { "Motion", 10, 13 }, // Null -> 10; Ann Lee, copied by the submitter step as 13
        { "Atoms", 10, 12 }, // 0 -> 10; no submitter: the destination's stays
        { "Light", 7, -1 }, // new: the source's weightage, -1 without a namesake
    };
    for (const Case& c : cases) {
        EXPECT_EQ(destValue(QStringLiteral("SELECT Weightage FROM CC_Chapter WHERE ChapterName = ?"), { c.name })
                      .toLongLong(),
            c.weightage)
            << c.name;
        EXPECT_EQ(destValue(QStringLiteral("SELECT SubmitterID FROM CC_Chapter WHERE ChapterName = ?"), { c.name })
                      .toLongLong(),
            c.submitter)
            << c.name;
    }
    // Three chapters: the two found are updated and only Light is added.
    EXPECT_EQ(destCount(QStringLiteral("CC_Chapter")), 3);
    // The found chapter takes the source's letter case, so 'motion' becomes 'Motion'.
    EXPECT_EQ(
        destValue(QStringLiteral("SELECT ChapterName FROM CC_Chapter WHERE ChapterID = 30")).toString(), "Motion");
}

TEST_F(DBSyncTest, ContentIsMatchedByGuidGroupsArriveWholeAndTopicsAreMapped)
{
    addCourse();
    // Q200 stands alone. Q201 and Q202 form group 5 with passage P5, and Q202 has topic 0. Q203
    // names topic 99, which the source does not hold.
    addQuestion(200, 50, 70, 0, 0, QStringLiteral("Q200"), QStringLiteral("<P>it's new text</P>"));
    addQuestion(201, 50, 70, 5, 0, QStringLiteral("Q201"), QStringLiteral("<P>group one</P>"));
    addQuestion(202, 50, 0, 5, 0, QStringLiteral("Q202"), QStringLiteral("<P>group two</P>"));
    addQuestion(203, 50, 99, 0, 0, QStringLiteral("Q203"), QStringLiteral("<P>new</P>"));
    addPassage(5, QStringLiteral("P5"));
    ASSERT_TRUE(engine(dbsync::DataEntry)->SyncDB());
    // The destination already holds Q200 (old text, another topic and group, no answers) and higher
    // question and group numbers, the largest on a passage whose questions are gone.
    const qint64 chapter
        = destValue(QStringLiteral("SELECT ChapterID FROM CC_Chapter WHERE ChapterName = 'Motion'")).toLongLong();
    // Topic ids 1 and 2 are taken in the destination, so the source's topic 70 has to take a new
    // id.
    destExec(QStringLiteral(
                 "INSERT INTO CC_Topic (TopicID, ChapterID, TopicName) VALUES (1, ?, 'Other'), (2, ?, 'Another')"),
        { chapter, chapter });
    // Q200 already sits at id 9. QX holds question id 40 under group 6, and passage PX holds group
    // 9 with no questions.
    destExec(
        QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, GroupId, QuestionText, RecordGUID, "
                       "UploadStatus, dataSyncState) VALUES (9, ?, 1, 0, 'old', 'Q200', 'done', 0), "
                       "(40, ?, 0, 6, 'other', 'QX', 'done', 0)"),
        { chapter, chapter });
    destExec(QStringLiteral(
        "INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText, RecordGUID) VALUES (9, 'gone', 'PX')"));

    ASSERT_TRUE(engine(dbsync::Regular)->SyncDB());

    // updated in place, text kept with its apostrophe
    EXPECT_EQ(plain(destValue(QStringLiteral("SELECT QuestionText FROM CC_Question WHERE QuestionID = 9"))),
        "<P>it's new text</P>");
    const qint64 topic
        = destValue(QStringLiteral("SELECT TopicID FROM CC_Topic WHERE TopicName = 'Speed'")).toLongLong();
    // Speed lands on 3, the next id after the destination's topics 1 and 2.
    EXPECT_EQ(topic, 3);
    struct Row
    {
        const char* guid;
        qint64 id;
        qint64 topic;
        qint64 group;
    };
    // a new group's number is above every group of the questions and of the passages (9)
    const Row rows[] = { { "Q200", 9, 3, 0 }, { "Q201", 41, 3, 10 }, { "Q202", 42, 3, 10 }, { "Q203", 43, 0, 0 } };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.guid);
        EXPECT_EQ(destValue(QStringLiteral("SELECT QuestionID FROM CC_Question WHERE RecordGUID = ?"), { r.guid })
                      .toLongLong(),
            r.id);
        EXPECT_EQ(
            destValue(QStringLiteral("SELECT TopicID FROM CC_Question WHERE RecordGUID = ?"), { r.guid }).toLongLong(),
            r.topic);
        EXPECT_EQ(
            destValue(QStringLiteral("SELECT GroupId FROM CC_Question WHERE RecordGUID = ?"), { r.guid }).toLongLong(),
            r.group);
        // Every copied question reads 'upload', 1 and 1, including Q200, whose row held 'done' and
        // 0 before.
        EXPECT_EQ(destValue(QStringLiteral("SELECT UploadStatus || dataSyncState || IsApproved FROM CC_Question "
                                           "WHERE RecordGUID = ?"),
                      { r.guid })
                      .toString(),
            "upload11");
        // The operator row is keyed by the destination question id, so r.id is used here rather
        // than the source id.
        EXPECT_EQ(
            destValue(QStringLiteral("SELECT group_concat(OperatorId) FROM CC_Operator WHERE QuestionId = ?"), { r.id })
                .toString(),
            "alice");
        // Each question has its two answers, including Q200, which had none in the destination
        // before.
        EXPECT_EQ(destCount(QStringLiteral("CC_Answer"), QStringLiteral("QuestionID = ?"), { r.id }), 2);
    }
    // Passage P5 arrives under the new group number 10, the same number its questions took.
    EXPECT_EQ(
        destCount(QStringLiteral("CC_Questions_Comprehensive"), QStringLiteral("GroupID = 10 AND RecordGUID = 'P5'")),
        1);
    EXPECT_EQ(
        plain(destValue(QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID = 10"))),
        "<P>read this</P>");
    // the flash card: topic mapped, text with its apostrophe, media copied
    EXPECT_EQ(
        destValue(QStringLiteral("SELECT TopicID || '|' || MMFileName FROM CC_FlashCard")).toString(), "3|clip.wav");
    EXPECT_EQ(plain(destValue(QStringLiteral("SELECT FlashCardText FROM CC_FlashCard"))), "<P>it's fast</P>");
    EXPECT_EQ(readBytes(destDir.path() + QStringLiteral("/db/media/clip.wav")), "clip");

    // Again: the group is found where it went, nothing doubles.
    ASSERT_TRUE(engine(dbsync::Regular)->SyncDB());
    EXPECT_EQ(destCount(QStringLiteral("CC_Question")), 5);
    EXPECT_EQ(destCount(QStringLiteral("CC_Answer")), 8);
    EXPECT_EQ(destCount(QStringLiteral("CC_Questions_Comprehensive")), 2);
    EXPECT_EQ(destCount(QStringLiteral("CC_Operator")), 4);
    EXPECT_EQ(destCount(QStringLiteral("CC_Question"), QStringLiteral("GroupId = 10")), 2);
}

// A question, chapter or reference row found in the destination takes what the source holds now,
// also the columns a passage's sub-question lays out by and the entry window shows.
TEST_F(DBSyncTest, RowsFoundInTheDestinationTakeTheSourcesSubTypeDurationReferenceAndTips)
{
    addCourse();
    addQuestion(200, 50, 70, 5, 0, QStringLiteral("Q200"), QStringLiteral("<P>part one</P>"));
    addPassage(5, QStringLiteral("P5"));
    // A year row under Q200, so that the updated year also checks how the question's id is mapped.
    srcExec(QStringLiteral("INSERT INTO CC_QuestionYear (QuestionYearID, QuestionID, QuestionYear, RecordGUID) "
                           "VALUES (1, 200, '2019', 'Y1')"));
    struct Case
    {
        const char* table;
        const char* column;
        const char* guid;
        QVariant first;
        QVariant then;
    };
    // Each case sets a source column to `first`, exports, and checks. It then sets `then` and
    // exports again, so the second export finds the row by RecordGUID and has to update it rather
    // than insert.
    const Case cases[] = {
        { "CC_Question", "SubQuestionTypeId", "Q200", 1, 4 },
        { "CC_Question", "Duration", "Q200", 5, 7.5 },
        { "CC_Question", "Tag", "Q200", QStringLiteral("Board 2019"), QStringLiteral("Board 2020") },
        { "CC_Chapter", "TipsTricks", "H50", QStringLiteral("old tips"), QStringLiteral("new tips") },
        { "CC_QuestionYear", "QuestionYear", "Y1", QStringLiteral("2019"), QStringLiteral("2020") },
    };
    // The table and column names are placed into the SQL text with arg, while the values and GUIDs
    // are bound to placeholders.
    auto set = [&](bool then) {
        for (const Case& c : cases)
            srcExec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE RecordGUID = ?")
                        .arg(QLatin1String(c.table), QLatin1String(c.column)),
                { then ? c.then : c.first, QLatin1String(c.guid) });
    };
    auto expectDest = [&](bool then) {
        for (const Case& c : cases)
            EXPECT_EQ(destValue(QStringLiteral("SELECT %2 FROM %1 WHERE RecordGUID = ?")
                                    .arg(QLatin1String(c.table), QLatin1String(c.column)),
                          { QLatin1String(c.guid) })
                          .toString(),
                (then ? c.then : c.first).toString())
                << c.table << "." << c.column << (then ? " updated" : " inserted");
    };
    set(false);
    exportBoth();
    expectDest(false);
    // The year row follows Q200's destination id, not the source's 200.
    EXPECT_EQ(destValue(QStringLiteral("SELECT QuestionID FROM CC_QuestionYear WHERE RecordGUID = 'Y1'")),
        destValue(QStringLiteral("SELECT QuestionID FROM CC_Question WHERE RecordGUID = 'Q200'")));
    set(true);
    exportBoth();
    expectDest(true);
    // The second export updates the year row and does not add another.
    EXPECT_EQ(destCount(QStringLiteral("CC_QuestionYear")), 1);
}

TEST_F(DBSyncTest, DemoOnlyCopiesDemoQuestionsWithTheirGroupsAndTheDemoStudent)
{
    addCourse();
    // Q200 is a demo question alone and Q201 is not a demo. Q202 is a demo in group 5, and its
    // partner Q203 is not.
    addQuestion(200, 50, 70, 0, 1, QStringLiteral("Q200"), QStringLiteral("<P>demo</P>"));
    addQuestion(201, 50, 70, 0, 0, QStringLiteral("Q201"), QStringLiteral("<P>not demo</P>"));
    addQuestion(202, 50, 70, 5, 1, QStringLiteral("Q202"), QStringLiteral("<P>demo in group</P>"));
    addQuestion(203, 50, 70, 5, 0, QStringLiteral("Q203"), QStringLiteral("<P>its partner</P>"));
    addPassage(5, QStringLiteral("P5"));
    ASSERT_TRUE(engine(dbsync::DataEntry)->SyncDB());
    auto demo = engine(dbsync::DemoOnly);
    // Asks for the demo student profile. The board and class chosen here are stored in student 1's
    // Preferences.
    demo->CreateDemoUserProfile(true);
    demo->SelectedBoardID(4);
    demo->SelectedClassID(10);
    ASSERT_TRUE(demo->SyncDB());
    // Q203 is copied although it is no demo question, because its group partner Q202 is. Q201 is
    // left out.
    EXPECT_EQ(
        destValue(QStringLiteral("SELECT group_concat(RecordGUID) FROM (SELECT RecordGUID FROM CC_Question ORDER BY "
                                 "RecordGUID)"))
            .toString(),
        "Q200,Q202,Q203");
    // Only passage P5 is copied, the one that goes with group 5.
    EXPECT_EQ(destCount(QStringLiteral("CC_Questions_Comprehensive")), 1);
    EXPECT_EQ(destValue(QStringLiteral("SELECT FirstName || ' ' || LastName FROM Stud_Student WHERE StudentID = 1"))
                  .toString(),
        clsDBSync::kDemoFirstName + QLatin1Char(' ') + clsDBSync::kDemoLastName);
    EXPECT_EQ(destValue(QStringLiteral("SELECT Board || ',' || Class FROM Preferences WHERE StudentID = 1")).toString(),
        "4,10");
    EXPECT_EQ(demo->SelectedBoardID(), -1); // the selections are reset after a run

    // A second demo student: the key is taken; the error comes after everything else was written.
    auto again = engine(dbsync::DemoOnly);
    again->CreateDemoUserProfile(true);
    try {
        again->SyncDB();
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), dbsync::ErrorNumber(dbsync::DemoStudent));
    }
    // Still three questions: the second run, which ends in the error, neither removed nor doubled
    // any.
    EXPECT_EQ(destCount(QStringLiteral("CC_Question")), 3);
}

TEST_F(DBSyncTest, PicturesAreCopiedOnceRenamedOnAClashAndKeptInTheirFolder)
{
    addCourse();
    // The destination already holds a different file named b.bmp and a file identical to c.bmp.
    // secret.bmp lies outside the images folder.
    const QString here = srcImages();
    writeBytes(here + QStringLiteral("/a.bmp"), "picture A");
    writeBytes(here + QStringLiteral("/b.bmp"), "picture B");
    writeBytes(here + QStringLiteral("/c.bmp"), "picture C");
    writeBytes(destImages() + QStringLiteral("/b.bmp"), "another B"); // a different file of that name
    writeBytes(destImages() + QStringLiteral("/c.bmp"), "picture C"); // the same file
    writeBytes(folder->path() + QStringLiteral("/secret.bmp"), "secret");
    // Saved in another program folder, here and on a Windows machine: the picture is this folder's.
    writeBytes(here + QStringLiteral("/moved.png"), "moved picture");
    // The references cover the source folder's absolute path, single quotes, no quotes, a path
    // climbing out of the folder, an absolute path outside it, a missing file, and two foreign
    // paths that end in an images folder, one in Unix form and one in Windows form.
    addQuestion(200, 50, 70, 0, 0, QStringLiteral("Q200"),
        QStringLiteral("<P><IMG src=\"%1/a.bmp\"> <IMG src='a.bmp'> <IMG src=b.bmp> <IMG src=\"c.bmp\"> "
                       "<IMG src=\"../../secret.bmp\"> <IMG src=\"%2/secret.bmp\"> <IMG src=\"gone.bmp\"> "
                       "<IMG src=\"/home/teacher/old-place/db/images/moved.png\"> "
                       "<IMG src=\"E:\\Exams\\DB\\Images\\moved.png\"></P>")
            .arg(here, folder->path()));
    // A text stored unscrambled does not read back: it is copied as stored, its pictures left alone.
    addQuestion(201, 51, 0, 0, 0, QStringLiteral("Q201"), QString(), 0);
    const QString unreadable = QStringLiteral("<P><IMG src=\"lost.bmp\"></P>");
    srcExec(QStringLiteral("UPDATE CC_Question SET QuestionText = ? WHERE QuestionID = 201"), { unreadable });
    writeBytes(here + QStringLiteral("/lost.bmp"), "lost");
    auto sync = engine(dbsync::DataEntry);
    ASSERT_TRUE(sync->SyncDB());
    dialogs->clear();
    auto content = engine(dbsync::Regular);
    ASSERT_TRUE(content->SyncDB());

    const QString d = destImages();
    EXPECT_EQ(destValue(QStringLiteral("SELECT QuestionText FROM CC_Question WHERE RecordGUID = 'Q201'")).toString(),
        unreadable);
    // The readable references now point into the destination images folder. Both spellings of
    // a.bmp share one copy. b becomes b_1 because the destination's b differs. c reuses the
    // identical file. Both foreign paths land on one moved.png. gone.bmp is rewritten although it
    // was never found, and the two refused references stay as written.
    EXPECT_EQ(plain(destValue(QStringLiteral("SELECT QuestionText FROM CC_Question WHERE RecordGUID = 'Q200'"))),
        QStringLiteral(
            "<P><IMG src=\"%1/a.bmp\"> <IMG src=\"%1/a.bmp\"> <IMG src=\"%1/b_1.bmp\"> <IMG src=\"%1/c.bmp\"> "
            "<IMG src=\"../../secret.bmp\"> <IMG src=\"%2/secret.bmp\"> <IMG src=\"%1/gone.bmp\"> "
            "<IMG src=\"%1/moved.png\"> <IMG src=\"%1/moved.png\"></P>")
            .arg(d, folder->path()));
    // Exactly six files: secret.bmp and gone.bmp are absent, and sum.bmp came from the chapter
    // summary.
    EXPECT_EQ(QDir(d).entryList(QDir::Files, QDir::Name),
        (QStringList { "a.bmp", "b.bmp", "b_1.bmp", "c.bmp", "moved.png", "sum.bmp" }));
    // The foreign paths were resolved to this source folder's images, so the copy holds the local
    // file's bytes.
    EXPECT_EQ(readBytes(d + QStringLiteral("/moved.png")), "moved picture");
    EXPECT_EQ(readBytes(d + QStringLiteral("/b_1.bmp")), "picture B");
    EXPECT_EQ(readBytes(d + QStringLiteral("/b.bmp")), "another B");
    const QString report = content->DBSyncReport();
    EXPECT_TRUE(report.contains(QStringLiteral("Picture reference refused: ../../secret.bmp")));
    EXPECT_TRUE(report.contains(
        QStringLiteral("Picture reference refused: ") + folder->path() + QStringLiteral("/secret.bmp")));
    // A missing file is reported under its full source path.
    EXPECT_TRUE(report.contains(QStringLiteral("Missing file: ") + here + QStringLiteral("/gone.bmp")));
    // What the windows show the user at the end: the files not copied, each once.
    EXPECT_EQ(dbsync::FileProblems(report + report),
        (QStringList { QStringLiteral("Missing file: ") + here + QStringLiteral("/gone.bmp"),
            QStringLiteral("Picture reference refused: ../../secret.bmp"),
            QStringLiteral("Picture reference refused: ") + folder->path() + QStringLiteral("/secret.bmp") }));
    // the chapter's summary took its picture along
    EXPECT_EQ(plain(destValue(QStringLiteral("SELECT Summary FROM CC_Chapter WHERE ChapterName = 'Motion'"))),
        QStringLiteral("<P>see <IMG src=\"%1/sum.bmp\"></P>").arg(d));
}

// Each question takes its own answers, in their order, and the operator of its first operator row
// ("admin" for none or a blank one), whichever chapter it is in.
TEST_F(DBSyncTest, EachQuestionTakesItsOwnAnswersAndFirstOperator)
{
    addCourse();
    // Q300 has two answers, Q301 one, and Q302 three, in chapter 51 with no topic. Q303 has none.
    addQuestion(300, 50, 70, 0, 0, QStringLiteral("Q300"), QStringLiteral("<P>two operators</P>"), 2);
    addQuestion(301, 50, 70, 0, 0, QStringLiteral("Q301"), QStringLiteral("<P>no operator</P>"), 1);
    addQuestion(302, 51, 0, 0, 0, QStringLiteral("Q302"), QStringLiteral("<P>blank operator</P>"), 3);
    addQuestion(303, 50, 70, 0, 0, QStringLiteral("Q303"), QStringLiteral("<P>no answers</P>"), 0);
    // Q300 and Q301 lose their operator rows. Q300 then gets two, ids 900 and 800. The expected
    // operator is the one of row 800, the lower id, although it was inserted second.
    srcExec(QStringLiteral("DELETE FROM CC_Operator WHERE QuestionId IN (300, 301)"));
    srcExec(QStringLiteral("INSERT INTO CC_Operator (ID, OperatorId, QuestionId) VALUES (900, 'carol', 300)"));
    srcExec(QStringLiteral("INSERT INTO CC_Operator (ID, OperatorId, QuestionId) VALUES (800, 'dave', 300)"));
    srcExec(QStringLiteral("UPDATE CC_Operator SET OperatorId = ' ' WHERE QuestionId = 302"));
    // An answer of Q300 numbered before the others, and one of Q302 between those of Q300.
    srcExec(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, RecordGUID) "
                           "VALUES (2999, 300, 0, ?, 'Q300-A0'), (3005, 302, 0, ?, 'Q302-A9')"),
        { scrambled(QStringLiteral("<P>first</P>")), scrambled(QStringLiteral("<P>late</P>")) });
    ASSERT_TRUE(engine(dbsync::DataEntry)->SyncDB());
    ASSERT_TRUE(engine(dbsync::Regular)->SyncDB());
    const struct
    {
        const char* guid;
        const char* operatorId;
        const char* answers;
    } expected[] = {
        { "Q300", "dave", "Q300-A0,Q300-A1,Q300-A2" },
        { "Q301", "admin", "Q301-A1" },
        { "Q302", "admin", "Q302-A9,Q302-A1,Q302-A2,Q302-A3" },
        { "Q303", "alice", "" },
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.guid);
        const QVariant question
            = destValue(QStringLiteral("SELECT QuestionID FROM CC_Question WHERE RecordGUID = ?"), { e.guid });
        // ASSERT, because the lookups after it depend on the question's destination id.
        ASSERT_FALSE(question.isNull());
        // group_concat returns one operator name per question: only one operator row reaches the
        // destination.
        EXPECT_EQ(destValue(QStringLiteral("SELECT group_concat(OperatorId) FROM CC_Operator WHERE QuestionId = ?"),
                      { question })
                      .toString(),
            QLatin1String(e.operatorId));
        EXPECT_EQ(destValue(QStringLiteral("SELECT group_concat(RecordGUID) FROM (SELECT RecordGUID FROM CC_Answer "
                                           "WHERE QuestionID = ? ORDER BY AnswerID)"),
                      { question })
                      .toString(),
            QLatin1String(e.answers));
    }
}

// A picture is followed however the letters of its attribute are written.
TEST_F(DBSyncTest, PicturesAreFollowedInEveryLetterCaseOfTheirAttribute)
{
    addCourse();
    // Four spellings of src, with one picture and one question each, and no answers.
    const QStringList attributes { "SRC", "Src", "sRc", "srC" };
    for (int i = 0; i < attributes.size(); ++i) {
        writeBytes(srcImages() + QStringLiteral("/p%1.bmp").arg(i), "picture");
        addQuestion(200 + i, 50, 70, 0, 0, QStringLiteral("Q%1").arg(200 + i),
            QStringLiteral("<P><IMG %1=\"p%2.bmp\"></P>").arg(attributes.at(i)).arg(i), 0);
    }
    ASSERT_TRUE(engine(dbsync::DataEntry)->SyncDB());
    ASSERT_TRUE(engine(dbsync::Regular)->SyncDB());
    for (int i = 0; i < attributes.size(); ++i) {
        SCOPED_TRACE(attributes.at(i).toStdString());
        EXPECT_TRUE(QFile::exists(destImages() + QStringLiteral("/p%1.bmp").arg(i)));
        EXPECT_TRUE(plain(destValue(QStringLiteral("SELECT QuestionText FROM CC_Question WHERE RecordGUID = ?"),
                              { QStringLiteral("Q%1").arg(200 + i) }))
                .contains(destImages() + QStringLiteral("/p%1.bmp").arg(i)));
    }
}

TEST_F(DBSyncTest, AFailingRecordIsUndoneAloneAndStopsTheRun)
{
    addCourse();
    writeBytes(srcImages() + QStringLiteral("/q1.bmp"), "q1");
    writeBytes(srcImages() + QStringLiteral("/q2.bmp"), "q2");
    // Three questions with three answers each. Q200 and Q201 each name a picture, and Q202 comes
    // after the refused row.
    addQuestion(200, 50, 70, 0, 0, QStringLiteral("Q200"), QStringLiteral("<P><IMG src=\"q1.bmp\"></P>"), 3);
    addQuestion(201, 50, 70, 0, 0, QStringLiteral("Q201"), QStringLiteral("<P><IMG src=\"q2.bmp\"></P>"), 3);
    addQuestion(202, 50, 70, 0, 0, QStringLiteral("Q202"), QStringLiteral("<P>after</P>"), 3);
    ASSERT_TRUE(engine(dbsync::DataEntry)->SyncDB());
    // The destination refuses the third answer of the second question.
    destExec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CC_Answer WHEN NEW.RecordGUID = 'Q201-A3' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto sync = engine(dbsync::Regular);
    // SyncDB throws a platform::Error, so a normal return is a failure.
    try {
        sync->SyncDB();
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        // the outermost step's number, the innermost step's description
        EXPECT_EQ(e.number(), dbsync::ErrorNumber(dbsync::Boards));
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("TransferAnswerData : \r\n")))
            << e.description().toStdString();
    }
    // Q200 stays whole, with 3 answers, its operator and its picture. Q201 is undone together with
    // its picture copy. Topic and flash card rows written before the failing record remain.
    EXPECT_EQ(destValue(QStringLiteral("SELECT group_concat(RecordGUID) FROM CC_Question")).toString(), "Q200");
    EXPECT_EQ(destCount(QStringLiteral("CC_Answer")), 3);
    EXPECT_EQ(destCount(QStringLiteral("CC_Operator")), 1);
    EXPECT_TRUE(QFile::exists(destImages() + QStringLiteral("/q1.bmp")));
    EXPECT_FALSE(QFile::exists(destImages() + QStringLiteral("/q2.bmp")));
    EXPECT_EQ(destCount(QStringLiteral("CC_Topic")), 1);
    EXPECT_EQ(destCount(QStringLiteral("CC_FlashCard")), 1);

    // An answer row that the destination takes without writing: the transfer's own message and id.
    destExec(QStringLiteral("DROP TRIGGER refuse"));
    // RAISE(IGNORE) skips the insert without an error, so the engine sees no row written and
    // raises its own error. The source AnswerID it names is 2013, which is 201*10+3.
    destExec(QStringLiteral("CREATE TRIGGER skip BEFORE INSERT ON CC_Answer WHEN NEW.RecordGUID = 'Q201-A3' "
                            "BEGIN SELECT RAISE(IGNORE); END"));
    try {
        engine(dbsync::Regular)->SyncDB();
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), -2147220503L);
        EXPECT_EQ(e.description(), "Could not INSERT information into destination database for Source AnswerID: 2013");
    }
}

// A destination no one else has open is written alone, through a log, and left as one file in its
// usual journal; the rows, their ids and a failing record's undoing are those of a destination
// held open elsewhere. The unfinished copy of an export, which the export removes when a run fails,
// loses the whole batch of a failing record instead, with the same error; run again, it ends with
// the same rows and ids.
struct DestinationCase
{
    // name gives the test its name. heldElsewhere keeps the fixture's connection open during the
    // run. unfinishedCopy moves the destination to the file name dbexport::UnfinishedFile gives
    // it.
    const char* name;
    bool heldElsewhere;
    bool unfinishedCopy;
};

class DBSyncDestinationTest : public DBSyncTest, public ::testing::WithParamInterface<DestinationCase>
{
protected:
    // For an unfinished copy, the connection is closed and the file is renamed. The lock file made
    // for the old path is removed, and the connection is reopened at the new path. destPath
    // changes too, so engine() writes to the new name.
    void SetUp() override
    {
        DBSyncTest::SetUp();
        if (!GetParam().unfinishedCopy)
            return;
        destConn.close();
        const QString target = destPath;
        destPath = dbexport::UnfinishedFile(target);
        ASSERT_TRUE(QFile::rename(target, destPath));
        QFile::remove(db::FileLock::lockFileOf(target));
        destConn.open(destPath, TestProgramFolder::key().toUtf8());
    }
    bool heldElsewhere() const { return GetParam().heldElsewhere; }
    // The run, with the destination held open by the test's own connection or by no one.
    // The number of the error raised, 0 for none.
    long run(int type, bool expectError = false)
    {
        if (!heldElsewhere())
            destConn.close();
        long error = 0;
        try {
            EXPECT_TRUE(engine(type)->SyncDB());
            EXPECT_FALSE(expectError) << "no error";
        } catch (const platform::Error& e) {
            EXPECT_TRUE(expectError) << e.description().toStdString();
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("TransferAnswerData : \r\n")))
                << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("refused"))) << e.description().toStdString();
            error = e.number();
        }
        QStringList beside;
        for (const char* suffix : { "-wal", "-shm", "-journal" })
            if (QFile::exists(destPath + QLatin1String(suffix)))
                beside << QLatin1String(suffix);
        EXPECT_EQ(beside, QStringList());
        if (!destConn.isOpen())
            destConn.open(destPath, TestProgramFolder::key().toUtf8());
        EXPECT_EQ(destValue(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        return error;
    }
    // Joins every question, answer, operator and passage row into one line, sorted as text: Q
    // id=guid/group, A id=guid/question, O id=question, P group. Text order puts A10 before A1,
    // because '0' sorts before '='.
    std::string rows()
    {
        return destValue(
            QStringLiteral("SELECT group_concat(x, ' ') FROM (SELECT 'Q' || QuestionID || '=' || RecordGUID "
                           "|| '/' || GroupId AS x FROM CC_Question UNION ALL SELECT 'A' || AnswerID || '=' "
                           "|| RecordGUID || '/' || QuestionID FROM CC_Answer UNION ALL SELECT 'O' || ID || "
                           "'=' || QuestionId FROM CC_Operator UNION ALL SELECT 'P' || GroupID FROM "
                           "CC_Questions_Comprehensive ORDER BY 1)"))
            .toString()
            .toStdString();
    }
};

TEST_P(DBSyncDestinationTest, RowsAndIdsDoNotDependOnWhoElseHasTheDestinationOpen)
{
    addCourse();
    addQuestion(200, 50, 70, 0, 0, QStringLiteral("Q200"), QStringLiteral("<P>first</P>"), 3);
    addPassage(9, QStringLiteral("G9"));
    addQuestion(201, 50, 70, 9, 0, QStringLiteral("Q201"), QStringLiteral("<P>in the group</P>"), 3);
    addQuestion(202, 50, 70, 9, 0, QStringLiteral("Q202"), QStringLiteral("<P>also</P>"), 3);
    addQuestion(203, 51, 0, 0, 0, QStringLiteral("Q203"), QStringLiteral("<P>last</P>"), 2);
    // The catalogue run comes first, so that the content has chapters and topics to go under.
    run(dbsync::DataEntry);
    // The destination refuses an answer of the group's second question: the group is undone whole.
    destExec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON CC_Answer WHEN NEW.RecordGUID = 'Q202-A2' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The refused row is the second answer of Q202, in group 9. The error carries the number of
    // the outermost step, Boards.
    const long error = run(dbsync::Regular, true);
    EXPECT_EQ(error, dbsync::ErrorNumber(dbsync::Boards));
    // In every case group 9 is undone whole, and Q203 after it is never written.
    if (GetParam().unfinishedCopy && !heldElsewhere())
        EXPECT_EQ(rows(), "") << "the first question was in the failing record's batch";
    else
        EXPECT_EQ(rows(), "A1=Q200-A1/1 A2=Q200-A2/1 A3=Q200-A3/1 O1=1 Q1=Q200/0");
    EXPECT_EQ(destValue(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    destExec(QStringLiteral("DROP TRIGGER refuse"));
    // With the trigger gone, a rerun continues with ids: Q201 and Q202 take 2 and 3 under group 1
    // (P1), answers 4 to 11, and Q203 takes 4. The line is the same in all four cases.
    run(dbsync::Regular);
    EXPECT_EQ(rows(),
        "A10=Q203-A1/4 A11=Q203-A2/4 A1=Q200-A1/1 A2=Q200-A2/1 A3=Q200-A3/1 A4=Q201-A1/2 "
        "A5=Q201-A2/2 A6=Q201-A3/2 A7=Q202-A1/3 A8=Q202-A2/3 A9=Q202-A3/3 O1=1 O2=2 O3=3 O4=4 P1 "
        "Q1=Q200/0 Q2=Q201/1 Q3=Q202/1 Q4=Q203/0");
}

// Each instance takes its case's name as its test name.
INSTANTIATE_TEST_SUITE_P(Destination, DBSyncDestinationTest,
    ::testing::Values(DestinationCase { "HeldElsewhere", true, false }, DestinationCase { "Alone", false, false },
        DestinationCase { "UnfinishedCopyHeldElsewhere", true, true },
        DestinationCase { "UnfinishedCopyAlone", false, true }),
    [](const ::testing::TestParamInfo<DestinationCase>& info) { return std::string(info.param.name); });

TEST_F(DBSyncTest, AFileThatDoesNotOpenChangesNothing)
{
    addCourse();
    destConn.close();
    // The destination's bytes, read after its connection is closed, to show later that no run
    // changed the file.
    const QByteArray before = readBytes(destPath);
    writeBytes(destDir.path() + QStringLiteral("/junk.mdb"), QByteArray(4096, 'x'));
    QTemporaryDir other;
    // A database made under another key in its own folder, a file that cannot be read with the
    // program's key.
    const QString wrongKey = other.path() + QStringLiteral("/other.mdb");
    {
        db::Connection c;
        c.open(wrongKey, "another key", true);
        c.executeScript(QStringLiteral("CREATE TABLE x (a);"));
    }
    struct Case
    {
        const char* name;
        QString sourcePath;
    };
    const Case cases[] = {
        { "missing", destDir.path() + QStringLiteral("/none/Brenlow.mdb") },
        { "no database", destDir.path() + QStringLiteral("/junk.mdb") },
        { "wrong key", wrongKey },
    };
    // For each source that fails to open, SyncDB returns false with one dialog from
    // ConnectToSourceDB, and the report keeps the text set before the run. TransferJustSubjectData
    // fails the same way, and the destination's bytes are unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        clsDBSync sync;
        sync.SetSourcePath(c.sourcePath);
        sync.SetDestinationPath(destPath);
        sync.DBSyncReport(QStringLiteral("kept\r\n"));
        EXPECT_FALSE(sync.SyncDB());
        EXPECT_EQ(dialogs->count(), 1);
        EXPECT_EQ(dialogs->last().location, " clsDBSync - ConnectToSourceDB ");
        EXPECT_EQ(sync.DBSyncReport(), "kept\r\n");
        dialogs->clear();
        EXPECT_FALSE(sync.TransferJustSubjectData(100, 100));
        EXPECT_EQ(dialogs->count(), 1);
        EXPECT_EQ(readBytes(destPath), before);
    }

    // A subject list that is no id list transfers nothing and says so.
    clsDBSync sync;
    sync.SetSourcePath(folder->databasePath());
    sync.SetDestinationPath(destPath);
    // "3,,x" is no id list. The run throws an error numbered for the subjects step, naming the
    // list, before writing anything.
    sync.SelectedSubjectIDs(QStringLiteral("3,,x"));
    try {
        sync.SyncDB();
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), dbsync::ErrorNumber(dbsync::Subjects));
        EXPECT_TRUE(e.description().contains(QStringLiteral("3,,x")));
    }
    EXPECT_EQ(readBytes(destPath), before);
}

TEST_F(DBSyncTest, ImportCopiesTheChaptersOfOneSubjectIntoAnother)
{
    addCourse();
    addQuestion(200, 50, 70, 0, 0, QStringLiteral("Q200"), QStringLiteral("<P>q</P>"));
    destExec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (300, 1, 'Mine')"));
    clsDBSync sync;
    sync.SetSourcePath(folder->databasePath());
    sync.SetDestinationPath(destPath);
    // With direction 0, TransferJustSubjectData copies source subject 100's chapters into
    // destination subject 300. Atoms, under subject 101, is not copied.
    sync.DataFlowDirection(0);
    QStringList captions;
    // The caption handler collects the progress texts the transfer reports, so that the counts can
    // be checked.
    sync.setCaptionHandler([&](const QString& text) { captions << text; });
    ASSERT_TRUE(sync.TransferJustSubjectData(100, 300));
    EXPECT_EQ(
        destValue(QStringLiteral("SELECT group_concat(ChapterName) FROM CC_Chapter WHERE SubjectID = 300")).toString(),
        "Motion,Light");
    EXPECT_EQ(destCount(QStringLiteral("CC_Question")), 1);
    // No board is copied: only the subject's chapters and what hangs under them arrive.
    EXPECT_EQ(destCount(QStringLiteral("CC_Board")), 0);
    EXPECT_TRUE(captions.contains(QStringLiteral(" Transferred -> Ch.No.: 1 Q.No.: 1")));
    EXPECT_TRUE(captions.contains(QStringLiteral(" Transferred -> Topic.No.: 1")));
}

TEST_F(DBSyncTest, YearRowsAndRegisteredPictures)
{
    addCourse();
    addQuestion(200, 50, 70, 0, 0, QStringLiteral("Q200"), QStringLiteral("<P>q</P>"));
    srcExec(QStringLiteral("INSERT INTO CC_QuestionYear (QuestionYearID, QuestionID, QuestionYear, RecordGUID) VALUES "
                           "(1, 200, '2019', 'Y1')"));
    // The destination already holds a year row with the same GUID, Y1, under id 6 and question 1.
    destExec(QStringLiteral("INSERT INTO CC_QuestionYear (QuestionYearID, QuestionID, QuestionYear, RecordGUID) VALUES "
                            "(6, 1, 'old', 'Y1')"));
    auto sync = engine(dbsync::DataEntry, 2); // keeps both files open after the run
    ASSERT_TRUE(sync->SyncDB());
    // Copies the year rows of source question 200 to destination question 33. Y1 is found and
    // updated at id 6, so it reads 33:2019 and no row is added.
    sync->TransferQuestionYearData(200, 33);
    EXPECT_EQ(destValue(QStringLiteral(
                            "SELECT QuestionID || ':' || QuestionYear FROM CC_QuestionYear WHERE QuestionYearID = 6"))
                  .toString(),
        "33:2019");
    EXPECT_EQ(destCount(QStringLiteral("CC_QuestionYear")), 1);

    const QString picture = destDir.path() + QStringLiteral("/new.bmp");
    writeBytes(picture, "new picture");
    // The name is passed with its single quotes. With 1, the file is copied into the images folder
    // and registered, and ContentImageID returns the row's id.
    ASSERT_TRUE(sync->UpdateContentImage(1, 0, QStringLiteral("'new.bmp'"), picture));
    const qint64 id = sync->ContentImageID();
    EXPECT_GT(id, 0);
    EXPECT_EQ(readBytes(destImages() + QStringLiteral("/new.bmp")), "new picture");
    // The same call again finds the row and returns the same id, with no second row.
    ASSERT_TRUE(sync->UpdateContentImage(1, 0, QStringLiteral("'new.bmp'"), picture)); // found, not again
    EXPECT_EQ(sync->ContentImageID(), id);
    EXPECT_EQ(destCount(QStringLiteral("CC_ContentImage")), 1);
    dialogs->clear();
    // A name that climbs out of the folder is refused with one dialog, and no file is written
    // outside it.
    EXPECT_FALSE(sync->UpdateContentImage(1, 0, QStringLiteral("'../../out.bmp'"), picture));
    EXPECT_FALSE(QFile::exists(destDir.path() + QStringLiteral("/out.bmp")));
    EXPECT_EQ(dialogs->count(), 1);
    // With 4 and the id, the registered row is removed.
    ASSERT_TRUE(sync->UpdateContentImage(4, id, QString(), QString()));
    EXPECT_EQ(destCount(QStringLiteral("CC_ContentImage")), 0);
}

TEST_F(DBSyncTest, TheLookupsNoStepUsesBindTheirValuesAndTakeOnlyNamesOfTheSchema)
{
    // Physics appears under two classes. There is also a name with apostrophes and a subject with
    // a Null GUID, so that matching by parent and by Null can be checked.
    destExec(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, RecordGUID) VALUES (4, 'State', 'B4')"));
    destExec(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName, RecordGUID) VALUES "
                            "(100, 10, 'Physics', 'U100'), (101, 10, 'O''Brien''s', 'U101'), "
                            "(102, 11, 'Physics', 'U102'), (103, 10, 'Nameless', NULL)"));
    destExec(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterName, RecordGUID) VALUES "
                            "(50, 100, 'Motion', 'H50')"));
    const QByteArray before = readBytes(destPath);
    // The destination stays open after a run that releases the source.
    auto sync = engine(dbsync::DataEntry, 0);
    ASSERT_TRUE(sync->SyncDB());
    // A value holding quotes. Bound as a parameter, it matches no row.
    const QString injected = QStringLiteral("x' OR '1'='1");

    struct Lookup
    {
        const char* what;
        std::function<QString()> ask;
        QString answer;
        bool alert; // a failure the user is told of
    };
    // Each builder returns a closure, so that every lookup runs inside the loop after
    // dialogs->clear(). The closures take sync by reference, and it is reset only after the loop.
    const auto exists = [&](const QString& column, const QString& table, const QString& guid) {
        return [&sync, column, table, guid] {
            return sync->CheckRecordExists(column, table, guid) ? QStringLiteral("yes") : QStringLiteral("no");
        };
    };
    const auto field = [&](const QString& column, const QString& table, const QVariant& value) {
        return [&sync, column, table, value] { return sync->GetFieldValue(column, table, value); };
    };
    const auto guid = [&](const QString& name, const QString& table, const QString& entity, const QString& parent,
                          qint64 parentId) {
        return [&sync, name, table, entity, parent, parentId] {
            return sync->CheckEntityGUID(name, table, entity, parent, parentId);
        };
    };
    // Table and column names are matched without regard to case. A name not in the schema answers
    // no or empty; CheckRecordExists and CheckEntityGUID also show one dialog for it, while
    // GetFieldValue shows none. CheckEntityGUID returns empty for a Null GUID or another parent.
    const Lookup cases[] = {
        { "exists", exists("BoardID", "CC_Board", "B4"), "yes", false },
        { "exists, names in other case", exists("boardid", "cc_board", "B4"), "yes", false },
        { "exists, none", exists("BoardID", "CC_Board", "B5"), "no", false },
        { "exists, a quote in the GUID", exists("BoardID", "CC_Board", injected), "no", false },
        { "exists, no such table", exists("BoardID", "CC_Board WHERE 1=1 --", "B5"), "no", true },
        { "exists, no such column", exists("1 OR 1", "CC_Board", "B5"), "no", true },
        { "exists, a table without RecordGUID", exists("OperatorId", "CC_Operator", "B4"), "no", true },
        { "field", field("SubjectName", "CC_Subject", "O'Brien's"), "O'Brien's", false },
        { "field, a number", field("SubjectID", "CC_Subject", 102), "102", false },
        { "field, none", field("SubjectName", "CC_Subject", injected), "", false },
        { "field, no such column", field("SubjectName = SubjectName OR SubjectName", "CC_Subject", "x"), "", false },
        { "field, no such table", field("BoardName", "CC_Board; DELETE FROM CC_Board", "State"), "", false },
        { "guid", guid("SubjectName", "CC_SUBJECT", "Physics", "ClassID", 11), "U102", false },
        { "guid, without regard to case", guid("ChapterName", "CC_CHAPTER", "MOTION", "SubjectID", 100), "H50",
            false },
        { "guid, another parent", guid("ChapterName", "CC_CHAPTER", "Motion", "SubjectID", 101), "", false },
        { "guid, Null", guid("SubjectName", "CC_Subject", "Nameless", "ClassID", 10), "", false },
        { "guid, a quote in the name", guid("SubjectName", "CC_Subject", "O'Brien's", "ClassID", 10), "U101", false },
        { "guid, injected name", guid("SubjectName", "CC_Subject", injected, "ClassID", 10), "", false },
        { "guid, no such parent column", guid("SubjectName", "CC_Subject", "Physics", "ClassID = 10 OR 1", 0), "",
            true },
    };
    for (const Lookup& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        EXPECT_EQ(c.ask(), c.answer);
        EXPECT_EQ(dialogs->count(), c.alert ? 1 : 0);
        // When a dialog was expected, its location must name one of the Check lookups.
        if (c.alert && dialogs->count() == 1) {
            EXPECT_TRUE(dialogs->last().location.startsWith(QStringLiteral(" clsDBSync - Check")));
        }
    }
    // The engine is destroyed before the file's bytes are read back.
    sync.reset();
    EXPECT_EQ(destCount(QStringLiteral("CC_Board")), 1);
    EXPECT_EQ(destCount(QStringLiteral("CC_Subject")), 4);
    EXPECT_EQ(readBytes(destPath), before) << "lookups write nothing";
}

TEST(DBSyncReport, TheMessageOfFilesNotCopiedListsTwentyAndCountsTheRest)
{
    struct Case
    {
        int files;
        int linesShown;
        const char* last;
    };
    // With 23 problems, 20 are listed and the last line counts the other 3. That makes 1 header,
    // 20 lines and 1 count line, 22 in all.
    const Case cases[] = {
        { 1, 1, "Missing file: /x/1.bmp" },
        { 20, 20, "Missing file: /x/20.bmp" },
        { 23, 20, "... and 3 more." },
    };
    for (const Case& c : cases) {
        QStringList problems;
        for (int i = 1; i <= c.files; ++i)
            problems << QStringLiteral("Missing file: /x/%1.bmp").arg(i);
        const QStringList lines = dbsync::FileProblemsMessage(problems).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.size(), 1 + c.linesShown + (c.files > 20 ? 1 : 0)) << c.files;
        EXPECT_EQ(lines.last(), QLatin1String(c.last)) << c.files;
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("These pictures and media files could not be copied")));
    }
    // A report holding only table names yields no file problems.
    EXPECT_TRUE(dbsync::FileProblems(QStringLiteral("CC_BOARD\r\nCC_Chapter\r\n")).isEmpty());
}
