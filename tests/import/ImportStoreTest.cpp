// What a run stores, row by row: questions, answers, operators and passages as question entry
// stores them, the refused questions in the log, the lock, and the ends a run may come to.

#include "ImportFixtureList.h"
#include "ImportFixtures.h"
#include "ImportTestSupport.h"
#include "SecondProgram.h"

#include "core/BlankAnswers.h"
#include "core/Scrambler.h"
#include "import/ImportLock.h"
#include "import/ImportQuestionStore.h"
#include "import/ImportWordQueries.h"
#include "import/RegisterImportForms.h"
#include "platform/DocxWriter.h"
#include "richcontent/modHTML.h"
#include "shell/RegisterForms.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <sqlcipher/sqlite3.h>

using namespace modMainModule;

namespace {

const QString kSingle = QStringLiteral("SINGLE CORRECT");

QString plain(const QVariant& stored)
{
    return modHTML::StripHTMLTags(DecryptText(stored.toString(), 1));
}

// A multiple-correct table of that many rows, "A,B" right of three options, all in chapter number 1,
// one question in ten with a picture, written by the program's own .docx writer.
bool writeManyQuestions(const QString& path, int questions)
{
    const auto cell = [](const QString& text) {
        platform::DocxRun run;
        run.text = text;
        platform::DocxCell c;
        c.blocks.resize(1);
        c.blocks[0].paragraph.runs = { run };
        return c;
    };
    constexpr int kColumns = 15;
    platform::DocxDocument doc;
    auto table = std::make_shared<platform::DocxTable>();
    table->gridTwips = QList<int>(kColumns, 640);
    QList<platform::DocxCell> header;
    for (const QString& text : fodt::headerTexts(kColumns))
        header << cell(text);
    table->rows << header;
    for (int q = 1; q <= questions; ++q) {
        QList<platform::DocxCell> row(kColumns);
        row[0] = cell(QString::number(q));
        row[1] = cell(QStringLiteral("Question %1 of many").arg(q));
        for (int o = 0; o < 3; ++o)
            row[2 + o] = cell(QStringLiteral("option %1").arg(o + 1));
        row[7] = cell(QStringLiteral("A,B"));
        row[13] = cell(QStringLiteral("1"));
        if (q % 10 == 0) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            fixtures::solidPicture(8, 6, qRgb(q % 256, 90, 40)).save(&buffer, "PNG");
            platform::DocxRun picture;
            picture.kind = platform::DocxRun::Kind::Picture;
            picture.picture = int(doc.pictures.size());
            doc.pictures << platform::DocxPicture { png, QStringLiteral("png"), 8 * 9525, 6 * 9525 };
            row[1].blocks.first().paragraph.runs << picture;
        }
        table->rows << row;
    }
    platform::DocxBlock block;
    block.table = table;
    doc.body << block;
    return platform::DocxWriter::write(doc, path);
}

} // namespace

class ImportStoreTest : public ImportTest
{
protected:
    struct AnswerRow
    {
        QString text;
        int correct;
        bool operator==(const AnswerRow& o) const { return text == o.text && correct == o.correct; }
    };

    QList<AnswerRow> answersOf(qint64 question)
    {
        QList<AnswerRow> rows;
        db::Statement st(conn(),
            QStringLiteral("SELECT AnswerText, IsCorrect FROM CC_Answer WHERE QuestionID = ? ORDER BY AnswerID"));
        st.bindAll({ question });
        while (st.step())
            rows << AnswerRow { plain(st.value(0)), st.value(1).toInt() };
        return rows;
    }

    // The stored question whose plain text starts with the given words.
    qint64 questionStarting(const QString& words)
    {
        db::Statement st(conn(), QStringLiteral("SELECT QuestionID, QuestionText FROM CC_Question"));
        while (st.step())
            if (plain(st.value(1)).startsWith(words))
                return st.value(0).toLongLong();
        ADD_FAILURE() << "no question " << words.toStdString();
        return 0;
    }

    QVariant column(qint64 question, const char* name)
    {
        return value(
            QStringLiteral("SELECT %1 FROM CC_Question WHERE QuestionID = ?").arg(QLatin1String(name)), { question });
    }
};

TEST_F(ImportStoreTest, OneTypeRunStoresEachRowAsQuestionEntryDoes)
{
    QuestionApprovalOn = true;
    importFile(fixtures::docx(QStringLiteral("store-single")), kSingle);
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Import completed successfully.") });
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Import Data"));
    EXPECT_EQ(logBytes(), QByteArray());
    ASSERT_EQ(count(QStringLiteral("CC_Question")), 2);

    const qint64 first = questionStarting(QStringLiteral("x &amp; y's first"));
    const QString text = DecryptText(column(first, "QuestionText").toString(), 1);
    EXPECT_TRUE(text.contains(QLatin1String("x &amp; y's first"))) << text.toStdString();
    // Its picture lies in the images folder of the database in use.
    static const QRegularExpression src(QStringLiteral("src=\"([^\"]+)\""));
    const QString picture = src.match(text).captured(1);
    EXPECT_EQ(QFileInfo(picture).absolutePath(), QDir(folder->file(QStringLiteral("db/images"))).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(picture)) << picture.toStdString();

    // " b" marks B alone; every filled option is a row.
    EXPECT_EQ(answersOf(first), (QList<AnswerRow> { { "alpha", 0 }, { "beta", 1 }, { "gamma", 0 } }));
    const struct
    {
        const char* column;
        QVariant expected;
    } columns[] = {
        { "ChapterID", 1 },
        { "TopicID", 2 },
        { "QuestionTypeID", 1 },
        { "QuestionLevelID", 2 },
        { "Marks", 1.5 },
        { "Duration", 3 },
        { "GroupId", 0 },
        { "UploadStatus", QStringLiteral("upload") },
        { "dataSyncState", 1 },
        { "IsApproved", 1 },
        { "IsDemo", 0 },
    };
    for (const auto& c : columns)
        EXPECT_EQ(column(first, c.column).toString(), c.expected.toString()) << c.column;
    EXPECT_EQ(plain(column(first, "Hint")), QStringLiteral("a hint"));
    EXPECT_EQ(column(first, "Explanation").toString().trimmed(), QString()); // "--" is no explanation
    EXPECT_EQ(value(QStringLiteral("SELECT OperatorId FROM CC_Operator WHERE QuestionId = ?"), { first }).toString(),
        QStringLiteral("admin"));
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(iso.match(column(first, "InsertedDate").toString()).hasMatch());
    EXPECT_TRUE(column(first, "RecordGUID").toString().startsWith(QLatin1Char('{')));

    const qint64 second = questionStarting(QStringLiteral("second"));
    EXPECT_EQ(column(second, "ChapterID").toInt(), 2);
    EXPECT_EQ(column(second, "TopicID").toInt(), 0);
    EXPECT_EQ(column(second, "Marks").toDouble(), 1.0);
    EXPECT_EQ(column(second, "Duration").toDouble(), 1.0);
    EXPECT_EQ(plain(column(second, "Explanation")), QStringLiteral("because"));
    // A dashes-only option is no option.
    EXPECT_EQ(answersOf(second), (QList<AnswerRow> { { "alpha", 0 }, { "gamma", 1 } }));

    // Approval off: not approved.
    QuestionApprovalOn = false;
    importFile(fixtures::docx(QStringLiteral("store-single")), kSingle);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE IsApproved = 0")).toInt(), 2);
}

// A refused question leaves no row and one log line; the log starts with its header, and the summary
// names the log.
TEST_F(ImportStoreTest, ARefusedQuestionIsLoggedAndTheOthersStored)
{
    importFile(fixtures::docx(QStringLiteral("store-multiple")), QStringLiteral("MULTIPLE CORRECT"));
    ASSERT_EQ(count(QStringLiteral("CC_Question")), 2);
    EXPECT_EQ(answersOf(questionStarting(QStringLiteral("two right"))),
        (QList<AnswerRow> { { "alpha", 1 }, { "beta", 0 }, { "gamma", 1 } }));
    EXPECT_EQ(
        answersOf(questionStarting(QStringLiteral("third"))), (QList<AnswerRow> { { "alpha", 1 }, { "beta", 1 } }));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CC_Answer WHERE QuestionID NOT IN (SELECT QuestionID FROM "
                                   "CC_Question)"))
                  .toInt(),
        0);
    EXPECT_EQ(count(QStringLiteral("CC_Operator")), 2);

    const QByteArray log = logBytes();
    static const QRegularExpression header(
        QStringLiteral("^Import Data Log\\.\\r\\nFollowing questions are not imported\\. [^\\r\\n]+\\r\\n-{30}\\r\\n"
                       "\\r\\nQuestion No:2 Wrong question type\\.\\r\\n$"));
    EXPECT_TRUE(header.match(QString::fromUtf8(log)).hasMatch()) << log.toStdString();
    EXPECT_EQ(messages(),
        QStringList {
            QStringLiteral("Import completed successfully.Some Questions are not imported due to blank correct "
                           "answers.\r\nPlease see Import Log file in application folder.") });
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Import Data"));
}

// Blanks are stored as question entry stores them: one answer, its parts apart, not marked correct.
TEST_F(ImportStoreTest, FillInAnswersAreStoredAsQuestionEntryStoresThem)
{
    importFile(fixtures::docx(QStringLiteral("store-fill")), QStringLiteral("FILL IN THE BLANKS"));
    const struct
    {
        const char* question;
        QStringList blanks;
    } cases[] = {
        { "Capitals", { QStringLiteral("p"), QStringLiteral("q") } },
        { "Letters", { QStringLiteral("α"), QStringLiteral("β") } }, // the answer written in "Correct"
    };
    for (const auto& c : cases) {
        const qint64 id = questionStarting(QLatin1String(c.question));
        db::Statement st(conn(), QStringLiteral("SELECT AnswerText, IsCorrect FROM CC_Answer WHERE QuestionID = ?"));
        st.bindAll({ id });
        ASSERT_TRUE(st.step()) << c.question;
        QStringList blanks;
        for (const QString& part : modUtility::SplitBlankAnswers(DecryptText(st.value(0).toString(), 1)))
            blanks << modHTML::StripHTMLTags(part);
        EXPECT_EQ(blanks, c.blanks);
        EXPECT_EQ(st.value(1).toInt(), ImportQuestionStore::kBlankAnswerIsCorrect);
        EXPECT_FALSE(st.step());
    }
}

// Rows of one passage share its group and its one passage row; a passage left without questions
// still holds its number, so the next group takes a larger one.
TEST_F(ImportStoreTest, ComprehensionRowsShareTheirGroupAndPassage)
{
    exec(QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText) VALUES (7, ' ')"));
    importFile(fixtures::docx(QStringLiteral("store-comprehension")), QStringLiteral("COMPREHENSION"));
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Import completed successfully.") });
    const qint64 first = questionStarting(QStringLiteral("first about light"));
    const qint64 second = questionStarting(QStringLiteral("second about light"));
    const qint64 third = questionStarting(QStringLiteral("first about sound"));
    EXPECT_EQ(column(first, "GroupId").toInt(), 8);
    EXPECT_EQ(column(second, "GroupId").toInt(), 8);
    EXPECT_EQ(column(third, "GroupId").toInt(), 9);
    EXPECT_EQ(column(first, "SubQuestionTypeId").toInt(), 1);
    EXPECT_EQ(column(third, "SubQuestionTypeId").toInt(), 8);
    EXPECT_EQ(answersOf(second), (QList<AnswerRow> { { "alpha", 0 }, { "beta", 1 } }));
    EXPECT_TRUE(answersOf(third).isEmpty()); // a short answer has no options
    EXPECT_EQ(count(QStringLiteral("CC_Questions_Comprehensive")), 3);
    EXPECT_EQ(plain(value(QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID = 8"))),
        QStringLiteral("Light travels in straight lines through a uniform medium."));
    // The passage row carries the RecordGUID of the question that started it.
    EXPECT_EQ(value(QStringLiteral("SELECT RecordGUID FROM CC_Questions_Comprehensive WHERE GroupID = 8")).toString(),
        column(first, "RecordGUID").toString());
}

// The group's first question refused: the passage is stored with the first question kept.
TEST_F(ImportStoreTest, AGroupWhoseFirstQuestionIsRefusedKeepsItsPassage)
{
    importFile(fixtures::docx(QStringLiteral("store-comprehension-first-refused")), QStringLiteral("COMPREHENSION"));
    ASSERT_EQ(count(QStringLiteral("CC_Question")), 1);
    const qint64 kept = questionStarting(QStringLiteral("kept about light"));
    const qint64 group = column(kept, "GroupId").toLongLong();
    EXPECT_GT(group, 0);
    EXPECT_EQ(plain(value(
                  QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive WHERE GroupID = ?"), { group })),
        QStringLiteral("Light travels in straight lines through a uniform medium."));
    EXPECT_TRUE(logBytes().contains("Question No:1 Correct Answer not available."));
}

TEST_F(ImportStoreTest, AllTypesRunStoresEachRowByItsType)
{
    importFile(fixtures::docx(QStringLiteral("store-all-types")), QString());
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Import completed successfully.") });
    ASSERT_EQ(count(QStringLiteral("CC_Question")), 6);
    const struct
    {
        const char* question;
        int type;
        int subType;
        QList<AnswerRow> answers;
    } cases[] = {
        { "single", 1, 0, { { "alpha", 0 }, { "beta", 1 } } },
        { "multiple", 2, 0, { { "alpha", 1 }, { "beta", 0 }, { "gamma", 1 } } },
        { "describe", 8, 0, {} },
        { "about light", 11, 1, { { "alpha", 1 }, { "beta", 0 } } },
        { "more about light", 11, 7, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        const qint64 id = questionStarting(QLatin1String(c.question));
        EXPECT_EQ(column(id, "QuestionTypeID").toInt(), c.type);
        EXPECT_EQ(column(id, "SubQuestionTypeId").toInt(), c.subType);
        EXPECT_EQ(answersOf(id), c.answers);
    }
    EXPECT_EQ(column(questionStarting(QStringLiteral("more about light")), "GroupId"),
        column(questionStarting(QStringLiteral("about light")), "GroupId"));
    // One time stamp for the whole run.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT InsertedDate) FROM CC_Question")).toInt(), 1);
    EXPECT_FALSE(m_window->IsQtypeforallcheck()->isChecked());
}

// --- the lock ----------------------------------------------------------------------------------------

class ImportLockTest : public ImportStoreTest
{
protected:
    void TearDown() override
    {
        ImportLock::setClock({});
        ImportStoreTest::TearDown();
    }
    const QDateTime now { QDate(2026, 3, 1), QTime(10, 0, 0) };
};

TEST_F(ImportLockTest, AFreshLockOfAnotherHostIsWaitedFor)
{
    ImportLock::setClock([this] { return now; });
    for (int age : { 0, 59, 60 }) {
        SCOPED_TRACE(age);
        exec(QStringLiteral("UPDATE ImportStatusTable SET ImportStatus = 1, hostname = 'other', "
                            "ImportstartedTimestamp = ? WHERE Id = 1"),
            { now.addSecs(-age).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
        bool waited = false;
        QTimer::singleShot(400, [&] {
            waited = true;
            ImportStopRequested = true; // the window closes
        });
        importFile(fixtures::docx(QStringLiteral("store-single")), kSingle);
        EXPECT_TRUE(waited);
        EXPECT_EQ(count(QStringLiteral("CC_Question")), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT hostname FROM ImportStatusTable")).toString(), QStringLiteral("other"));
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    }
}

// Closed while it waits: the run stops, nothing is stored, and the window goes once the run has ended.
TEST_F(ImportLockTest, ClosingTheWindowDuringARunStopsItAndTheWindowGoesAfter)
{
    ImportLock::setClock([this] { return now; });
    exec(QStringLiteral("UPDATE ImportStatusTable SET ImportStatus = 1, hostname = 'other', "
                        "ImportstartedTimestamp = ? WHERE Id = 1"),
        { now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
    frmImportWord* w = openOn();
    bool closed = false;
    QTimer::singleShot(300, [&] {
        dialogs->answer(6);
        closed = w->CloseForm();
        // Still there while its run works.
        EXPECT_NE(Forms::find(QStringLiteral("frmImportWord")), nullptr);
    });
    importFile(fixtures::docx(QStringLiteral("store-single")), kSingle);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ImportStopRequested);
    EXPECT_FALSE(ChildFormOpen);
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 0);
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("frmImportWord")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ImportLockTest, AStaleLockIsTakenAndNoLockRowMeansNoWait)
{
    ImportLock::setClock([this] { return now; });
    exec(QStringLiteral("UPDATE ImportStatusTable SET ImportStatus = 1, hostname = 'other', "
                        "ImportstartedTimestamp = ? WHERE Id = 1"),
        { now.addSecs(-61).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
    frmImportWord* w = importFile(fixtures::docx(QStringLiteral("store-single")), kSingle,
        [](frmImportWord* window) { window->lastRun().hostName = QStringLiteral("this-host"); });
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 2);
    // Free again, naming the machine that stored last, taken at the clock's time.
    EXPECT_FALSE(ImportLock::ReadImportStatus(conn()));
    EXPECT_EQ(value(QStringLiteral("SELECT hostname FROM ImportStatusTable")).toString(), QStringLiteral("this-host"));
    EXPECT_EQ(ImportLock::ReadImportStartTime(conn()), now);
    (void)w;

    exec(QStringLiteral("DELETE FROM ImportStatusTable"));
    importFile(fixtures::docx(QStringLiteral("store-single")), kSingle);
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 4);
}

// Taking the lock is one statement: it changes the row only when the lock may be taken.
TEST_F(ImportLockTest, LockImportTakesOnlyAFreeStaleOrOwnLock)
{
    ImportLock::setClock([this] { return now; });
    const struct
    {
        int status;
        const char* host;
        int age;
        bool taken;
    } cases[] = {
        { 0, "other", 0, true },
        { 1, "other", 30, false },
        { 1, "other", 61, true },
        { 1, "me", 0, true },
    };
    for (const auto& c : cases) {
        exec(QStringLiteral("UPDATE ImportStatusTable SET ImportStatus = ?, hostname = ?, ImportstartedTimestamp = ?"),
            { c.status, QLatin1String(c.host), now.addSecs(-c.age).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
        conn().begin();
        EXPECT_EQ(ImportLock::LockImport(conn(), QStringLiteral("me")), c.taken) << c.host << " " << c.age;
        EXPECT_EQ(ImportLock::ReadImportStatus(conn()), true);
        ImportLock::UnlockImport(conn());
        EXPECT_FALSE(ImportLock::ReadImportStatus(conn()));
        conn().rollback();
    }
}

// --- the ends of a run ------------------------------------------------------------------------------

// A stop between questions keeps those stored; a stop inside a question leaves none of its rows; the
// lock is free either way.
TEST_F(ImportStoreTest, AStopKeepsTheQuestionsStoredAndNothingOfTheOpenOne)
{
    class StopAt : public WordImportView
    {
    public:
        explicit StopAt(int chapterLookups)
            : m_left(chapterLookups)
        {
        }
        void setChapterID(qint64) override
        {
            if (--m_left == 0)
                ImportStopRequested = true;
        }

    private:
        int m_left;
    };
    open();
    WordImportChoices choices;
    choices.boardChosen = choices.classChosen = choices.subjectChosen = true;
    choices.subjectId = 1;
    choices.filePath = fixtures::docx(QStringLiteral("store-multiple"));
    choices.typeId = 2;
    choices.typeName = QStringLiteral("MULTIPLE CORRECT");
    choices.chaptersListed = true;
    // The checks look the chapter of each of the 3 rows up; the storage then once per question.
    StopAt stop(3 + 2);
    ImportWordRun run(&stop);
    dialogs->answer(0);
    run.ImportSingleType(choices);
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 1);
    EXPECT_EQ(count(QStringLiteral("CC_Answer")), 3);
    EXPECT_EQ(count(QStringLiteral("CC_Operator")), 1);
    EXPECT_FALSE(ImportLock::ReadImportStatus(conn()));
    EXPECT_EQ(conn().transactionDepth(), 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString(); // no summary
}

// Questions of one batch share its savepoint: a question that fails half-way through its rows
// leaves none of them, and the questions kept before it in the batch stay whole, with the ids and
// the group they were given, also when the batch is committed by count along the way.
TEST_F(ImportStoreTest, AQuestionFailingHalfWayLeavesNothingAndItsBatchKeepsTheRest)
{
    // An option marked 7 is refused by the file, after the question's row and first option are in.
    exec(QStringLiteral("CREATE TRIGGER RefuseOption BEFORE INSERT ON CC_Answer WHEN NEW.IsCorrect = 7 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const auto question = [](const QString& text, QList<int> marks) {
        ImportQuestionStore::Question q;
        q.chapterId = 1;
        q.typeId = 1;
        q.text = text;
        q.operatorId = QStringLiteral("admin");
        for (int m : marks)
            q.answers << ImportQuestionStore::Answer { text + QStringLiteral(" option"), m };
        return q;
    };
    for (const int batchSize : { 50, 2 }) {
        SCOPED_TRACE(batchSize);
        exec(QStringLiteral("DELETE FROM CC_Answer"));
        exec(QStringLiteral("DELETE FROM CC_Operator"));
        exec(QStringLiteral("DELETE FROM CC_Question"));
        exec(QStringLiteral("DELETE FROM CC_Questions_Comprehensive"));
        QList<qint64> kept;
        qint64 group = 0;
        {
            ImportQuestionStore store(batchSize, 60000);
            ImportQuestionStore::Question first = question(QStringLiteral("first"), { 1, 0 });
            first.passage = QStringLiteral("the passage");
            store.beginQuestion();
            kept << store.store(first, &group);
            store.commitQuestion();
            ImportQuestionStore::Question second = question(QStringLiteral("second"), { 0, 1 });
            second.groupId = group;
            store.beginQuestion();
            kept << store.store(second);
            store.commitQuestion();
            store.beginQuestion();
            EXPECT_ANY_THROW(store.store(question(QStringLiteral("failing"), { 1, 7 })));
            store.RollbackQuestion();
            store.beginQuestion();
            kept << store.store(question(QStringLiteral("after"), { 0, 1 }));
            store.commitQuestion();
            // Undone before anything of it was written: nothing else changes.
            store.beginQuestion();
            store.RollbackQuestion();
            store.finish();
        }
        EXPECT_EQ(conn().transactionDepth(), 0);
        QList<qint64> stored;
        db::Statement st(conn(), QStringLiteral("SELECT QuestionID FROM CC_Question ORDER BY QuestionID"));
        while (st.step())
            stored << st.value(0).toLongLong();
        EXPECT_EQ(stored, kept);
        EXPECT_EQ(count(QStringLiteral("CC_Answer")), 6);
        EXPECT_EQ(count(QStringLiteral("CC_Operator")), 3);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CC_Answer WHERE QuestionID NOT IN "
                                       "(SELECT QuestionID FROM CC_Question)"))
                      .toLongLong(),
            0);
        EXPECT_GT(group, 0);
        EXPECT_EQ(
            value(QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE GroupId = ?"), { group }).toLongLong(), 2);
        EXPECT_EQ(count(QStringLiteral("CC_Questions_Comprehensive")), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT GroupID FROM CC_Questions_Comprehensive")).toLongLong(), group);
    }
}

// Makes the given inserts of questions fail (counted from 1 on this connection), however often a
// batch is written: "failing_question()" in a trigger answers 1 for them.
class FailingQuestionInserts
{
public:
    FailingQuestionInserts(db::Connection& conn, QList<int> failing)
        : m_conn(conn)
        , m_failing(std::move(failing))
    {
        sqlite3_create_function(conn.handle(), "failing_question", 0, SQLITE_UTF8, this, &call, nullptr, nullptr);
        conn.execute(QStringLiteral("CREATE TEMP TRIGGER FailingQuestion BEFORE INSERT ON CC_Question "
                                    "WHEN failing_question() BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    ~FailingQuestionInserts()
    {
        m_conn.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.FailingQuestion"));
        sqlite3_create_function(
            m_conn.handle(), "failing_question", 0, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr);
    }

private:
    static void call(sqlite3_context* context, int, sqlite3_value**)
    {
        auto* self = static_cast<FailingQuestionInserts*>(sqlite3_user_data(context));
        sqlite3_result_int(context, self->m_failing.contains(++self->m_inserts) ? 1 : 0);
    }

    db::Connection& m_conn;
    QList<int> m_failing;
    int m_inserts = 0;
};

// A question fails, and writing its batch's earlier questions again fails too: the batch is gone,
// and the count of stored questions says so. Batches committed before stay, and stay counted.
TEST_F(ImportStoreTest, ABatchLostWhileUndoingAQuestionLeavesTheCount)
{
    const auto question = [](int n) {
        ImportQuestionStore::Question q;
        q.chapterId = 1;
        q.typeId = 1;
        q.text = QStringLiteral("question %1").arg(n);
        q.operatorId = QStringLiteral("admin");
        q.answers << ImportQuestionStore::Answer { QStringLiteral("option"), 1 };
        return q;
    };
    struct Case
    {
        int batchSize;
        int questionsBefore; // stored before the failing one
        int storedAfter; // in the file when the batch is lost
    };
    for (const Case& c : { Case { 50, 2, 0 }, Case { 2, 3, 2 } }) {
        SCOPED_TRACE(c.batchSize);
        exec(QStringLiteral("DELETE FROM CC_Answer"));
        exec(QStringLiteral("DELETE FROM CC_Operator"));
        exec(QStringLiteral("DELETE FROM CC_Question"));
        {
            // The failing question is insert n + 1; writing the batch again fails at its first.
            FailingQuestionInserts failing(conn(), { c.questionsBefore + 1, c.questionsBefore + 2 });
            ImportQuestionStore store(c.batchSize, 60000);
            for (int n = 1; n <= c.questionsBefore; ++n) {
                store.beginQuestion();
                store.store(question(n));
                store.commitQuestion();
            }
            EXPECT_EQ(store.questionsStored(), c.questionsBefore);
            store.beginQuestion();
            EXPECT_ANY_THROW(store.store(question(c.questionsBefore + 1)));
            EXPECT_ANY_THROW(store.RollbackQuestion());
            EXPECT_EQ(store.questionsStored(), c.storedAfter);
            store.finish();
            EXPECT_EQ(store.questionsStored(), c.storedAfter);
        }
        EXPECT_EQ(conn().transactionDepth(), 0);
        EXPECT_EQ(count(QStringLiteral("CC_Question")), c.storedAfter);
        EXPECT_EQ(count(QStringLiteral("CC_Answer")), c.storedAfter);
    }
}

// The same in a run: the third question of the table fails and so does writing the first two again.
// The run ends with the error, and counts only what the file holds.
TEST_F(ImportStoreTest, ARunWhoseBatchIsLostCountsOnlyWhatIsStored)
{
    const QList<qint64> before = tableCounts();
    frmImportWord* w = nullptr;
    {
        FailingQuestionInserts failing(conn(), { 3, 4 });
        w = importFile(fixtures::docx(QStringLiteral("store-multiple")), kSingle);
    }
    ASSERT_EQ(messages().size(), 1) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs->last().location, QStringLiteral("Import data"));
    EXPECT_EQ(conn().transactionDepth(), 0);
    EXPECT_EQ(w->lastRun().storedCount(), count(QStringLiteral("CC_Question")) - before.first());
    EXPECT_LT(w->lastRun().storedCount(), 2);
}

// A file nothing can be written to: the question is tried a few times, then the run ends with one
// error and nothing of the question.
TEST_F(ImportStoreTest, AFileThatCannotBeWrittenEndsTheRunAfterItsRetries)
{
    exec(QStringLiteral("PRAGMA query_only = 1"));
    const QList<qint64> before = tableCounts();
    importFile(fixtures::docx(QStringLiteral("store-single")), kSingle);
    exec(QStringLiteral("PRAGMA query_only = 0"));
    EXPECT_EQ(tableCounts(), before);
    ASSERT_EQ(messages().size(), 1) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs->last().location, QStringLiteral("Import data"));
    EXPECT_EQ(dialogs->last().caption, QStringLiteral("Import Word"));
    EXPECT_EQ(conn().transactionDepth(), 0);
}

// Two copies of the program import into one file at once: both finish, every id is unique, every
// question whole, and the lock ends free.
TEST_F(ImportStoreTest, TwoProgramsImportIntoOneFileAtOnce)
{
    QProcess other;
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QStringLiteral(QL_IMPORTER),
        { folder->path(), folder->databasePath(), TestProgramFolder::key(),
            fixtures::docx(QStringLiteral("store-multiple")), QStringLiteral("other-host") });
    ASSERT_TRUE(other.waitForStarted(10000));
    for (int round = 0; round < 3; ++round)
        importFile(fixtures::docx(QStringLiteral("store-single")), kSingle,
            [](frmImportWord* w) { w->lastRun().hostName = QStringLiteral("this-host"); });
    ASSERT_TRUE(other.waitForFinished(120000));
    const QString said = QString::fromUtf8(other.readAll());
    EXPECT_EQ(other.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("stored 6"))) << said.toStdString();

    EXPECT_EQ(count(QStringLiteral("CC_Question")), 6 + 6);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT QuestionID) FROM CC_Question")).toInt(), 12);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT AnswerID) FROM CC_Answer")).toLongLong(),
        count(QStringLiteral("CC_Answer")));
    // Whole: every question has its operator row and its answers (3 or 2 per question).
    EXPECT_EQ(count(QStringLiteral("CC_Operator")), 12);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CC_Question q WHERE (SELECT COUNT(*) FROM CC_Answer a "
                                   "WHERE a.QuestionID = q.QuestionID) NOT IN (2, 3)"))
                  .toInt(),
        0);
    EXPECT_FALSE(ImportLock::ReadImportStatus(conn()));
    const QString host = value(QStringLiteral("SELECT hostname FROM ImportStatusTable")).toString();
    EXPECT_TRUE(host == QLatin1String("this-host") || host == QLatin1String("other-host")) << host.toStdString();
}

// Another program killed in the middle of a run, as a power cut or a crash would end it, leaves
// whole questions only: each with its answers and operator row, every picture they name on the disk,
// the lock free and the file sound.
TEST_F(ImportStoreTest, ARunKilledHalfWayLeavesOnlyWholeQuestions)
{
    // More than a batch holds: it is killed while it writes its second.
    constexpr int kQuestions = ImportWordRun::kBatchQuestions * 3 / 2;
    QTemporaryDir documents;
    const QString path = documents.filePath(QStringLiteral("many.docx"));
    ASSERT_TRUE(writeManyQuestions(path, kQuestions));
    QProcess other;
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QStringLiteral(QL_IMPORTER),
        { folder->path(), folder->databasePath(), TestProgramFolder::key(), path, QStringLiteral("other-host") });
    ASSERT_TRUE(other.waitForStarted(10000));
    // Killed once a batch of it is in the file, while it writes the next.
    qint64 seen = 0;
    QElapsedTimer waited;
    waited.start();
    while (seen == 0 && other.state() == QProcess::Running && waited.elapsed() < 120000) {
        QThread::msleep(20);
        try {
            seen = count(QStringLiteral("CC_Question"));
        } catch (const std::exception&) {
            // Read while it commits: asked again.
        }
    }
    ASSERT_GT(seen, 0) << QString::fromUtf8(other.readAll()).toStdString();
    ASSERT_EQ(other.state(), QProcess::Running) << "the run ended before it was killed";
    other.kill();
    ASSERT_TRUE(other.waitForFinished(10000));

    EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const qint64 stored = count(QStringLiteral("CC_Question"));
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 3 * kQuestions) << "killed in its first run";
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CC_Question q WHERE (SELECT COUNT(*) FROM CC_Answer a "
                                   "WHERE a.QuestionID = q.QuestionID) <> 3"))
                  .toInt(),
        0);
    EXPECT_EQ(count(QStringLiteral("CC_Answer")), 3 * stored);
    EXPECT_EQ(count(QStringLiteral("CC_Operator")), stored);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT QuestionID) FROM CC_Question")).toLongLong(), stored);
    static const QRegularExpression src(QStringLiteral("src=\"([^\"]+)\""), QRegularExpression::CaseInsensitiveOption);
    int pictures = 0;
    db::Statement texts(conn(), QStringLiteral("SELECT QuestionText FROM CC_Question"));
    while (texts.step()) {
        const QRegularExpressionMatch named = src.match(DecryptText(texts.value(0).toString(), 1));
        if (!named.hasMatch())
            continue;
        ++pictures;
        EXPECT_TRUE(QFileInfo::exists(named.captured(1))) << named.captured(1).toStdString();
    }
    EXPECT_EQ(pictures, stored / 10);
    EXPECT_FALSE(ImportLock::ReadImportStatus(conn()));
}

// The menu's "Import From", "Ms Word" opens the import window.
TEST_F(ImportStoreTest, TheMenuOpensTheImportWindow)
{
    RegisterForms();
    std::unique_ptr<QWidget> window(Forms::create(QStringLiteral("frmImportWord")));
    ASSERT_TRUE(window);
    EXPECT_NE(qobject_cast<frmImportWord*>(window.get()), nullptr);
    window.reset();
    ChildFormOpen = false;
}

// Rows of types outside the first types the import knew (match the pairs, assertion and reason,
// multistep, complete answer, one digit) stand in the middle of the table: every row after them is
// read, each stored by its own answer rules, and the run says all went well.
TEST_F(ImportStoreTest, EveryRowIsReadWhateverTypesStandBeforeIt)
{
    importFile(fixtures::docx(QStringLiteral("all-types-every-row")), QString());
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Import completed successfully.") });
    EXPECT_EQ(logBytes(), QByteArray());
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 9);
    const struct
    {
        const char* question;
        int type;
        QList<AnswerRow> answers;
        QList<int> steps; // CorrectSequence of each answer; empty: all 0
    } cases[] = {
        { "single", 1, { { "alpha", 0 }, { "beta", 1 } }, {} },
        { "match the pairs", 13, { { "alpha", 0 }, { "beta", 0 }, { "gamma", 1 }, { "delta", 0 } }, {} },
        { "assertion and reason", 14, { { "alpha", 1 }, { "beta", 0 }, { "gamma", 0 }, { "delta", 0 } }, {} },
        { "in steps", 3, { { "alpha", 0 }, { "beta", 0 }, { "gamma", 0 } }, { 2, 3, 1 } },
        // "Correct" names the one digit's option: no second answer.
        { "one digit", 12, { { "7", 1 } }, {} },
        { "complete", 5, { { "alpha", 1 }, { "beta", 0 } }, {} },
        { "blanks", 6, { { "p|q", 0 } }, {} },
        { "first about light", 11, { { "alpha", 1 }, { "beta", 0 } }, {} },
        { "second about light", 11, { { "alpha", 0 }, { "beta", 1 } }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        const qint64 q = questionStarting(QLatin1String(c.question));
        EXPECT_EQ(column(q, "QuestionTypeID").toInt(), c.type);
        QList<AnswerRow> answers = answersOf(q);
        if (c.type == 6 && answers.size() == 1) {
            QStringList blanks;
            for (const QString& part : modUtility::SplitBlankAnswers(DecryptText(
                     value(QStringLiteral("SELECT AnswerText FROM CC_Answer WHERE QuestionID = ?"), { q }).toString(),
                     1)))
                blanks << modHTML::StripHTMLTags(part).trimmed();
            answers[0].text = blanks.join(QLatin1Char('|'));
        }
        EXPECT_EQ(answers, c.answers);
        QList<int> steps;
        db::Statement st(
            conn(), QStringLiteral("SELECT CorrectSequence FROM CC_Answer WHERE QuestionID = ? ORDER BY AnswerID"));
        st.bindAll({ q });
        while (st.step())
            steps << st.value(0).toInt();
        EXPECT_EQ(steps, c.steps.isEmpty() ? QList<int>(c.answers.size(), 0) : c.steps);
    }
    // The passage group at the end of the table is one group.
    EXPECT_EQ(count(QStringLiteral("CC_Questions_Comprehensive")), 1);
    EXPECT_EQ(column(questionStarting(QStringLiteral("second about light")), "GroupId"),
        column(questionStarting(QStringLiteral("first about light")), "GroupId"));
}

// The run stores with a larger page cache on the connection (one larger still is kept) and gives
// the connection the cache it had when it ends.
TEST_F(ImportStoreTest, ARunGivesBackThePageCacheItFound)
{
    class CacheSeen : public WordImportView
    {
    public:
        explicit CacheSeen(db::Connection& conn)
            : m_conn(conn)
        {
        }
        void setChapterID(qint64) override { seen = m_conn.scalar(QStringLiteral("PRAGMA cache_size")).toInt(); }
        int seen = 0;

    private:
        db::Connection& m_conn;
    };
    const struct
    {
        int before;
        int during;
    } cases[] = {
        { -2000, -ImportWordRun::kPageCacheKiB }, // KiB, smaller
        { 300, -ImportWordRun::kPageCacheKiB }, // pages, smaller
        { -200000, -200000 }, // larger already
    };
    WordImportChoices choices;
    choices.boardChosen = choices.classChosen = choices.subjectChosen = true;
    choices.subjectId = 1;
    choices.filePath = fixtures::docx(QStringLiteral("store-single"));
    choices.typeId = 1;
    choices.typeName = kSingle;
    choices.chaptersListed = true;
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        exec(QStringLiteral("PRAGMA cache_size = %1").arg(c.before));
        CacheSeen view(conn());
        ImportWordRun run(&view);
        dialogs->clear();
        dialogs->answer(0);
        run.ImportSingleType(choices);
        EXPECT_EQ(run.storedCount(), 2);
        EXPECT_EQ(view.seen, c.during);
        EXPECT_EQ(value(QStringLiteral("PRAGMA cache_size")).toInt(), c.before);
    }
}

// The look-ups of a batch: each chapter and topic number is looked up once and kept until the batch
// ends (no one else changes the course while it holds the file); a look-up that fails shows its
// message, gives 0 and is made again, never kept.
TEST_F(ImportStoreTest, ABatchLooksEachNumberUpOnceAndNeverKeepsAFailure)
{
    ImportWordQueries::BatchLookups lookups;
    EXPECT_EQ(lookups.chapterId(2, 1), 2);
    EXPECT_EQ(lookups.chapterId(1, 2), 4) << "the number within its subject";
    EXPECT_EQ(lookups.chapterId(9, 1), 0);
    EXPECT_EQ(lookups.topicId(2, 1), 2);
    EXPECT_EQ(lookups.topicId(2, 2), 0);

    exec(QStringLiteral("UPDATE CC_Chapter SET ChapterNumber = 9 WHERE ChapterID = 2"));
    exec(QStringLiteral("UPDATE CC_Topic SET TopicNo = 7 WHERE TopicID = 2"));
    EXPECT_EQ(lookups.chapterId(2, 1), 2) << "kept in the batch";
    EXPECT_EQ(lookups.topicId(2, 1), 2);
    lookups.clear();
    EXPECT_EQ(lookups.chapterId(2, 1), 0) << "a new batch looks again";
    EXPECT_EQ(lookups.chapterId(9, 1), 2);
    EXPECT_EQ(lookups.topicId(7, 1), 2);
    EXPECT_TRUE(dialogs->asked().isEmpty());

    exec(QStringLiteral("ALTER TABLE CC_Topic RENAME TO CC_TopicAway"));
    EXPECT_EQ(lookups.topicId(1, 1), 0);
    EXPECT_EQ(lookups.topicId(1, 1), 0);
    EXPECT_EQ(dialogs->asked().size(), 2) << "each failed look-up shows its message";
    exec(QStringLiteral("ALTER TABLE CC_TopicAway RENAME TO CC_Topic"));
    EXPECT_EQ(lookups.topicId(1, 1), 1) << "a failure is not kept";
    EXPECT_EQ(ImportWordQueries::GetTopicIDByNumber(1, 1), 1);
}

// A row of a type the import does not store is logged by its number; no later row is lost, and an
// empty row in the middle is no question.
TEST_F(ImportStoreTest, ARowOfATypeTheImportDoesNotTakeIsLoggedByItsNumber)
{
    importFile(fixtures::docx(QStringLiteral("all-types-unknown-type")), QString());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QLatin1String("Import completed successfully.Some Questions")));
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 2);
    questionStarting(QStringLiteral("first"));
    questionStarting(QStringLiteral("last"));
    const QString log = QString::fromUtf8(logBytes());
    EXPECT_TRUE(log.contains(QLatin1String("\r\nQuestion No:2 Question type 16 cannot be imported.\r\n")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("\r\nQuestion No:4 Question type 99 cannot be imported.\r\n")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("Question No:3"))) << log.toStdString();
}

// A table inside a question, an option or a passage is stored as the editor's own table markup
// with its cells' text and formats; a question that is a table alone is no blank question.
TEST_F(ImportStoreTest, TablesInsideCellsAreStoredAsTables)
{
    importFile(fixtures::docx(QStringLiteral("nested-tables")), QString());
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Import completed successfully.") });
    EXPECT_EQ(logBytes(), QByteArray());
    ASSERT_EQ(count(QStringLiteral("CC_Question")), 3);
    const auto html = [](const QVariant& stored) { return DecryptText(stored.toString(), 1); };
    static const QRegularExpression tableTag(QStringLiteral("<TABLE [^>]*border=\"1\"[^>]*>\\s*<TBODY>"));
    const qint64 described = questionStarting(QStringLiteral("Describe the table:"));
    const QString question = html(column(described, "QuestionText"));
    EXPECT_TRUE(tableTag.match(question).hasMatch()) << question.toStdString();
    for (const char* text : { "a1", "b1", "a2", "b2<SUP>2</SUP>" })
        EXPECT_TRUE(question.contains(QLatin1String(text))) << text << "\n" << question.toStdString();
    EXPECT_EQ(question.count(QLatin1String("<TD")), 4) << question.toStdString();
    const QString option = html(value(
        QStringLiteral("SELECT AnswerText FROM CC_Answer WHERE QuestionID = ? ORDER BY AnswerID LIMIT 1"), { described }));
    EXPECT_TRUE(tableTag.match(option).hasMatch()) << option.toStdString();
    EXPECT_TRUE(option.contains(QLatin1String("opt cell"))) << option.toStdString();
    EXPECT_EQ(answersOf(described).at(0).correct, 1);

    const qint64 alone = questionStarting(QStringLiteral("onlytable"));
    EXPECT_TRUE(tableTag.match(html(column(alone, "QuestionText"))).hasMatch());
    const QString passage = html(value(QStringLiteral("SELECT QuestionText FROM CC_Questions_Comprehensive")));
    EXPECT_TRUE(tableTag.match(passage).hasMatch()) << passage.toStdString();
    EXPECT_TRUE(passage.contains(QLatin1String("p2"))) << passage.toStdString();
}

// An object of another program arrives as the picture the file holds for it; what the file holds no
// picture of (a chart) is named in the log with the question's number, and the final message says
// that content was left out. The question itself is stored.
TEST_F(ImportStoreTest, ObjectsArriveAsTheirPicturesAndNothingIsDroppedInSilence)
{
    importFile(fixtures::docx(QStringLiteral("cell-with-objects")), kSingle);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QLatin1String("Import completed successfully.")));
    EXPECT_TRUE(messages().first().contains(QLatin1String("left out"))) << messages().first().toStdString();
    EXPECT_EQ(count(QStringLiteral("CC_Question")), 1);
    const QString log = QString::fromUtf8(logBytes());
    EXPECT_TRUE(log.contains(QLatin1String("\r\nQuestion No:1 Stored without: a chart.\r\n"))) << log.toStdString();
    const QString html = DecryptText(column(questionStarting(QStringLiteral("Solve")), "QuestionText").toString(), 1);
    static const QRegularExpression src(QStringLiteral("<IMG [^>]*src=\"([^\"]+)\""), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = src.match(html);
    ASSERT_TRUE(m.hasMatch()) << html.toStdString();
    const QImage shown(m.captured(1));
    ASSERT_FALSE(shown.isNull()) << m.captured(1).toStdString();
    EXPECT_EQ(shown.pixel(2, 2), kObjectColour);
    EXPECT_TRUE(plain(column(questionStarting(QStringLiteral("Solve")), "QuestionText")).contains(QLatin1String("with")));
}
