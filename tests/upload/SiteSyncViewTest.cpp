// The engine's two sides apart: what it shows goes to its view (the upload screen in the program),
// never to a message box of its own; the site lookups by value; the local rows it reads and marks.

#include "UploadTestSupport.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "core/SystemInfo.h"
#include "upload/RegisterUploadForms.h"
#include "upload/SiteSyncLocalRows.h"
#include "upload/SiteSyncView.h"
#include "upload/clsSiteSync.h"
#include "upload/frmUploadData.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <gtest/gtest.h>

using modMainModule::DBConnection;
using upload::clsSiteSync;
using upload::SyncErrorNumber;
using upload::SyncErrorText;

namespace {

// A view that records what the engine tells it, one line a call.
class RecordingView : public upload::SiteSyncView
{
public:
    // Every view call is appended here in order, so a test can compare the exact sequence of a run
    // or filter it by prefix through starting().
    QStringList calls;
    // Each summary handed to runEnded; the tests expect exactly one entry for every run that had
    // ids to send.
    QList<upload::SyncRunSummary> runs;
    // Counts serveWindow calls apart from calls, so serving the window never disturbs the recorded
    // sequences.
    int served = 0;

    void showTransferText(const QString& t) override { calls << QStringLiteral("label ") + t; }
    void showCaption(const QString& t) override { calls << QStringLiteral("caption ") + t; }
    void showFrameText(const QString& t) override { calls << QStringLiteral("frame ") + t; }
    void setProgressRange(int min, int max) override { calls << QStringLiteral("range %1 %2").arg(min).arg(max); }
    void setProgressValue(int v) override { calls << QStringLiteral("value %1").arg(v); }
    // The time texts vary from run to run, so only the fact of the call is recorded.
    void showStartTime(const QString&) override { calls << QStringLiteral("start"); }
    void showTimeSpent(const QString&) override { calls << QStringLiteral("spent"); }
    void serveWindow() override { ++served; }
    // Keeps location, text, style and title joined by '|' and drops the number, so tests match on
    // those four fields; it always answers 0.
    int showAlert(const QString& location, long, const QString& text, int style, const QString& title) override
    {
        calls << QStringLiteral("alert %1|%2|%3|%4").arg(location, text).arg(style).arg(title);
        return 0;
    }
    int showMessageBox(const QString& text, int style, const QString& title) override
    {
        calls << QStringLiteral("box %1|%2|%3").arg(text).arg(style).arg(title);
        return 0;
    }
    // Only the location is kept; the exception itself is not inspected.
    void reportFailure(const QString& location, const std::exception&) override
    {
        calls << QStringLiteral("failure ") + location;
    }
    void fileOpenedElsewhere(const QString& path) override { calls << QStringLiteral("held ") + path; }
    void runEnded(const upload::SyncRunSummary& summary) override { runs << summary; }

    // The prefix goes into the pattern unescaped after '^'; the prefixes used here hold no regex
    // metacharacters, so each one matches literally at the start of a recorded line.
    QStringList starting(const QString& prefix) const { return calls.filter(QRegularExpression(u'^' + prefix)); }
};

class SiteSyncViewTest : public SiteServerTest
{
protected:
    // Each call builds a fresh engine from the fixture and points it at the fixture's view, which
    // lives as a member and so outlives the engine held in the test.
    std::unique_ptr<clsSiteSync> engine()
    {
        auto sync = siteEngine();
        sync->setView(&view);
        return sync;
    }
    // Puts boards 1 and 2 in the local file with bound values: names "Board 1" and "Board 2",
    // dataSyncState 1 and GUIDs {B1} and {B2}.
    void addBoards()
    {
        for (int id : { 1, 2 })
            DBConnection->execute(
                QStringLiteral(
                    "INSERT INTO CC_Board (BoardID, BoardName, dataSyncState, RecordGUID) VALUES (?, ?, 1, ?)"),
                { id, QStringLiteral("Board %1").arg(id), QStringLiteral("{B%1}").arg(id) });
    }

    // Tests reset it by assigning a new RecordingView; engines keep pointing at this same member,
    // so they go on recording into the cleared object.
    RecordingView view;
};

} // namespace

TEST_F(SiteSyncViewTest, ARunShowsItsProgressAndItsEndThroughTheView)
{
    // When the fixture's setup has stopped, the test returns at once and checks nothing.
    if (setUpStopped())
        return;
    addBoards();
    auto sync = engine();
    // The ids go in reverse order; the frame texts still count 1 of 2 and then 2 of 2, because
    // they number positions rather than ids.
    const QList<qint64> ids { 2, 1 };
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Boards"), ids), 0) << SyncErrorText(1).toStdString();
    // The sequence is the start time, a frame, a range of 0 to the id count, then a value and a
    // frame for each record, and finally an empty frame with the range and value reset to 0.
    EXPECT_EQ(view.calls,
        (QStringList { QStringLiteral("start"), QStringLiteral("frame Transferring boards..."),
            QStringLiteral("range 0 2"), QStringLiteral("value 1"), QStringLiteral("frame Board transfer 1 of 2"),
            QStringLiteral("value 2"), QStringLiteral("frame Board transfer 2 of 2"), QStringLiteral("frame "),
            QStringLiteral("range 0 0"), QStringLiteral("value 0") }));
    ASSERT_EQ(view.runs.size(), 1);
    EXPECT_EQ(view.runs[0].result, 0);
    EXPECT_EQ(view.runs[0].listed, 2);
    EXPECT_EQ(view.runs[0].sent, 2);
    EXPECT_TRUE(view.runs[0].errorText.isEmpty());
    // dialogs records what would have gone to a dialog outside the view; zero shows that the whole
    // run went through the view.
    EXPECT_EQ(dialogs->count(), 0);

    // A run that fails hands the view its number and its text; the text table keeps it as well.
    view = RecordingView();
    // Class 10 points at board 9, which is never added, so the class transfer stops with error 20.
    DBConnection->execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (10, 9, 'Lost')"));
    sync = engine();
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Classes"), QList<qint64> { 10 }), SyncErrorNumber(20));
    ASSERT_EQ(view.runs.size(), 1);
    EXPECT_EQ(view.runs[0].result, SyncErrorNumber(20));
    // The class name appears upper-cased (LOST), although the row was inserted as 'Lost'.
    EXPECT_EQ(view.runs[0].errorText,
        QStringLiteral(
            "The Board which class LOST belongs to does not exist. Please upload it first and then try again."));
    EXPECT_EQ(view.runs[0].errorText, SyncErrorText(20));
    // The engine's own RunSummary carries the same text it handed to the view.
    EXPECT_EQ(sync->RunSummary().errorText, view.runs[0].errorText);
}

TEST_F(SiteSyncViewTest, TheIdsGoAsAValueAndTheirTextIsOnlyAWayIn)
{
    if (setUpStopped())
        return;
    addBoards();
    QList<qint32> announced;

    // The same ids as a list and as text: the same run.
    for (const bool asText : { false, true }) {
        // The site's cc_board is emptied before each pass, so both passes upload into an empty
        // table and can be compared.
        site.execute(QStringLiteral("DELETE FROM cc_board"));
        auto sync = engine();
        announced.clear();
        // RecordUploaded reports each id as it is sent; both forms must announce 2 then 1, the
        // order in which the ids were given.
        QObject::connect(sync.get(), &clsSiteSync::RecordUploaded, [&](qint32 id) { announced << id; });
        const qint32 r = asText ? sync->Entity2Transfer(QStringLiteral("Boards"), QStringLiteral("2,1"))
                                : sync->Entity2Transfer(QStringLiteral("Boards"), QList<qint64> { 2, 1 });
        EXPECT_EQ(r, 0) << asText;
        EXPECT_EQ(announced, (QList<qint32> { 2, 1 })) << asText;
    }

    // Nothing to send: nothing opened and nothing told. An id beyond the site's ids: error 14.
    view = RecordingView();
    auto sync = engine();
    // An empty id list returns 0 without opening the local connection and without ending a run on
    // the view.
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Boards"), QList<qint64> {}), 0);
    EXPECT_FALSE(sync->LocalConnection().isOpen());
    EXPECT_TRUE(view.runs.isEmpty());
    // 4294967296 is 2^32, above any 32-bit integer; the run fails with error 14, leaves the server
    // connection closed, and its error text ends with the ids exactly as given.
    EXPECT_EQ(sync->Entity2Transfer(QStringLiteral("Boards"), QList<qint64> { 1, 4294967296LL }), SyncErrorNumber(14));
    EXPECT_FALSE(sync->ServerConnection().isOpen());
    ASSERT_EQ(view.runs.size(), 1);
    EXPECT_TRUE(view.runs[0].errorText.endsWith(QStringLiteral("1,4294967296")))
        << view.runs[0].errorText.toStdString();

    // The run without ids tells its view that nothing was found, once the connections are open.
    view = RecordingView();
    // SyncDB takes no ids; with nothing found it shows one box with style 0 and the application
    // title.
    EXPECT_EQ(sync->SyncDB(), 0);
    EXPECT_EQ(view.starting(QStringLiteral("box")),
        QStringList { QStringLiteral("box Questions not found in database.|0|") + modMainModule::ApplicationTitle() });
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(SiteSyncViewTest, TheEnginesMessagesComeThroughTheViewAndNoneShowsItself)
{
    if (setUpStopped())
        return;
    auto sync = engine();
    // The engine must be connected first, so that the lookups below have a connection to lose.
    ASSERT_EQ(sync->ConnectToDestDB(), 0);

    // Lookups on a dropped connection, a picture row refused, a passage that fails alone.
    sync->ServerConnection().close();
    EXPECT_FALSE(sync->CheckRecordExists(QStringLiteral("BoardID"), QStringLiteral("cc_board"), QStringLiteral("{B}")));
    EXPECT_EQ(sync->GetNextSequence(
                  QStringLiteral("ChapterID"), QStringLiteral("cc_chapter"), QStringLiteral("SubjectID"), 3),
        0);
    EXPECT_FALSE(sync->UpdateContentImage(1, 0, QStringLiteral("b.png"), QString()));
    const QStringList alerts = view.starting(QStringLiteral("alert"));
    ASSERT_EQ(alerts.size(), 3) << view.calls.join('\n').toStdString();
    const QString title = modMainModule::ApplicationTitle();
    // The locations differ in form: the first two read "clsSiteSync - <method>", the third "
    // clsDBSync - UpdateContentImage " with spaces around it; the GetNextSequence alert has empty
    // text, and its title is not checked.
    EXPECT_TRUE(alerts[0].contains(QStringLiteral("clsSiteSync - CheckRecordExists|%1|0|").arg(title)))
        << alerts[0].toStdString();
    EXPECT_TRUE(alerts[1].contains(QStringLiteral("clsSiteSync - GetNextSequence||0|"))) << alerts[1].toStdString();
    EXPECT_TRUE(alerts[2].contains(QStringLiteral(" clsDBSync - UpdateContentImage |%1|0|").arg(title)))
        << alerts[2].toStdString();

    // Reconnects after the close above, so the passage transfer has a live connection.
    ASSERT_EQ(sync->ConnectToDestDB(), 0);
    DBConnection->execute(QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText, RecordGUID) "
                                         "VALUES (4, 'x', '{P}')"));
    // The local passage row exists but its site table is gone, so only the site side of the
    // transfer fails.
    site.execute(QStringLiteral("DROP TABLE cc_questions_comprehensive"));
    // The engine's own connection to the local file opens with a run.
    sync->Entity2Transfer(QStringLiteral("nothing"), QStringLiteral("1"));
    // The passage failure still returns 0; it shows up only as one box whose style field is 16,
    // carrying the application title.
    EXPECT_EQ(sync->TransferComprehension(QStringLiteral("{P}")), 0);
    ASSERT_EQ(view.starting(QStringLiteral("box")).size(), 1);
    EXPECT_TRUE(view.starting(QStringLiteral("box"))
                    .first()
                    .endsWith(QStringLiteral("|16|") + modMainModule::ApplicationTitle()));

    // A file another program holds: the engine tells its view, or without one the dialog seam.
    const QString file = localFile(QStringLiteral("held.txt"), "x");
    // The shell opens the file read-write on descriptor 3 and stays alive; its "held" line tells
    // waitForReadyRead, which waits up to 5 seconds, that the file is open. The holder is killed
    // and reaped whatever the check returned.
    const auto lockedWhileHeld = [&] {
        QProcess holder;
        holder.start(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), QStringLiteral("exec 3<>\"$0\"; echo held; sleep 30"), file });
        const bool started = holder.waitForReadyRead(5000);
        const bool locked = started && sync->IsFileLocked(file);
        holder.kill();
        holder.waitForFinished();
        return locked;
    };
    EXPECT_TRUE(lockedWhileHeld());
    // With a view attached, the engine reports the held path through fileOpenedElsewhere.
    EXPECT_EQ(view.starting(QStringLiteral("held")), QStringList { QStringLiteral("held ") + file });

    EXPECT_EQ(dialogs->count(), 0) << dialogs->texts().join('|').toStdString();

    // With the view removed, the same condition goes to the dialog seam instead.
    sync->setView(nullptr);
    EXPECT_TRUE(lockedWhileHeld());
    // The count was zero just before, so this single dialog comes from the second check.
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The file %1 is opened by another program.").arg(file));
    EXPECT_EQ(dialogs->last().style, 48);
}

TEST_F(SiteSyncViewTest, AQuestionRunServesTheWindowAfterEveryQuestion)
{
    if (setUpStopped())
        return;
    // Chapter 1 exists on the site, so the three local questions in chapter 1 have a chapter to
    // attach to there.
    site.execute(QStringLiteral("INSERT INTO cc_chapter (ChapterID, SubjectID, ChapterName) VALUES (1, 1, 'C')"));
    for (int id : { 1, 2, 3 })
        DBConnection->execute(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, "
                                             "QuestionText, RecordGUID) VALUES (?, 1, 1, ?, ?)"),
            { id, modMainModule::EncryptText(QStringLiteral("Q"), 1), QStringLiteral("{Q%1}").arg(id) });
    auto sync = engine();
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), QList<qint64> { 1, 2, 3 }), 0)
        << SyncErrorText(7).toStdString();
    // The window is served once for each of the three questions, and the time spent is shown the
    // same number of times.
    EXPECT_EQ(view.served, 3);
    EXPECT_EQ(view.starting(QStringLiteral("spent")).size(), 3);
    EXPECT_EQ(
        view.starting(QStringLiteral("caption")), QStringList { QStringLiteral("caption Transferring questions...") });
    // The caption is set once per run, while the label is updated for every question; the last
    // label reads 3 of 3.
    EXPECT_EQ(view.starting(QStringLiteral("label Question transfer")).last(),
        QStringLiteral("label Question transfer 3 of 3"));
}

// The upload screen is the view of its runs: the engine's texts land on its controls, it takes its
// events while the questions go, and the engine's messages come out through it.
TEST_F(SiteSyncViewTest, TheUploadScreenShowsWhatTheEngineTellsIt)
{
    if (setUpStopped())
        return;
    // The global server settings are pointed at the fixture's server and user, and the allowed
    // subject ids are cleared before the forms are registered.
    modMainModule::MySqlDSN = dsn;
    modMainModule::MySqlUserID = dbUser;
    modMainModule::AllowedSubjectIds.clear();
    RegisterUploadForms();
    // The guard unloads the form and flushes deferred deletes even when an ASSERT returns early.
    const auto unload = qScopeGuard([] {
        Forms::unload(QStringLiteral("frmUploadData"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    site.execute(QStringLiteral("INSERT INTO cc_chapter (ChapterID, SubjectID, ChapterName) VALUES (1, 1, 'C')"));
    for (int id : { 1, 2 })
        DBConnection->execute(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, QuestionTypeID, "
                                             "QuestionText, RecordGUID) VALUES (?, 1, 1, ?, ?)"),
            { id, modMainModule::EncryptText(QStringLiteral("Q"), 1), QStringLiteral("{Q%1}").arg(id) });

    // The form itself is passed to setView, so the engine's texts land on its controls.
    frmUploadData w;
    auto sync = siteEngine();
    sync->setView(&w);
    int servedDuringRun = 0;
    // A zero-delay timer on the form can fire only if its events are processed; the count is
    // checked straight after the run, so a count of 1 means the run served the window.
    QTimer::singleShot(0, &w, [&] { ++servedDuringRun; });
    ASSERT_EQ(sync->Entity2Transfer(QStringLiteral("Questions"), QList<qint64> { 1, 2 }), 0)
        << SyncErrorText(7).toStdString();
    EXPECT_EQ(servedDuringRun, 1);
    // The form's transfer label is left holding the last label the engine sent.
    EXPECT_EQ(w.lblQuetransfer()->text(), QStringLiteral("Question transfer 2 of 2"));

    // Dialogs are cleared so that the single count below comes from the form passing on the
    // engine's alert.
    dialogs->clear();
    sync->ServerConnection().close();
    EXPECT_FALSE(sync->CheckRecordExists(QStringLiteral("BoardID"), QStringLiteral("cc_board"), QStringLiteral("{B}")));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_TRUE(dialogs->last().location.endsWith(QStringLiteral(" clsSiteSync - CheckRecordExists")))
        << dialogs->last().location.toStdString();
}

// The three lookups of a run on the site, by value: every value bound, so a text that reads as SQL
// finds nothing.
TEST_F(SiteSyncViewTest, TheSiteLookupsFindByValue)
{
    if (setUpStopped())
        return;
    auto sync = engine();
    ASSERT_EQ(sync->ConnectToDestDB(), 0);
    // Site rows: question 5 in chapter 7, custom test 31 for subject 2, and the link from test 31
    // to question 5.
    site.execute(QStringLiteral("INSERT INTO cc_question (QuestionID, ChapterID, RecordGUID) VALUES (5, 7, '{Q5}')"));
    site.execute(QStringLiteral("INSERT INTO t_customtest (CustomTestID, SubjectID, CustomTestName, RecordGUID) "
                                "VALUES (31, 2, 'T', '{T31}')"));
    site.execute(
        QStringLiteral("INSERT INTO t_customtestques (CustomTestID, QuestionID, RecordGUID) VALUES (31, 5, '{TQ}')"));

    // Each case gives a column, a table and a value, an extra condition with its own ?
    // placeholders and bound values, and the GUID expected back, or a null string when no row
    // matches.
    struct GuidCase
    {
        const char* column;
        const char* table;
        QString v;
        QString extra;
        QVariantList extraValues;
        QString expected;
    };
    // The cases cover a match, a miss, SQL-like text bound as a plain value, an extra filter that
    // matches (7) and one that does not (8), and a second table.
    const GuidCase guids[] = {
        { "RecordGUID", "cc_question", QStringLiteral("{Q5}"), {}, {}, QStringLiteral("{Q5}") },
        { "RecordGUID", "cc_question", QStringLiteral("{Q6}"), {}, {}, QString() },
        { "RecordGUID", "cc_question", QStringLiteral("x' OR '1'='1"), {}, {}, QString() },
        { "RecordGUID", "cc_question", QStringLiteral("{Q5}"), QStringLiteral("ChapterID = ?"), { 7 },
            QStringLiteral("{Q5}") },
        { "RecordGUID", "cc_question", QStringLiteral("{Q5}"), QStringLiteral("ChapterID = ?"), { 8 }, QString() },
        { "RecordGUID", "t_customtest", QStringLiteral("{T31}"), {}, {}, QStringLiteral("{T31}") },
    };
    for (const GuidCase& c : guids)
        EXPECT_EQ(sync->GetDestGUIDUsingSourceID(
                      QLatin1String(c.column), QLatin1String(c.table), c.v, c.extra, c.extraValues),
            c.expected)
            << c.v.toStdString() << " " << c.extra.toStdString();

    const QString tests = QStringLiteral("t_customtest");
    // The id lookup returns 31 on a match; a miss, a filter on subject 3 against the row's subject
    // 2, and SQL-like text all give 0.
    EXPECT_EQ(
        sync->GetDestIDUsingSourceIDForSubject(QStringLiteral("RecordGUID"), tests, QStringLiteral("{T31}"), {}), 31);
    EXPECT_EQ(
        sync->GetDestIDUsingSourceIDForSubject(QStringLiteral("RecordGUID"), tests, QStringLiteral("{T32}"), {}), 0);
    EXPECT_EQ(sync->GetDestIDUsingSourceIDForSubject(
                  QStringLiteral("RecordGUID"), tests, QStringLiteral("{T31}"), QStringLiteral("SubjectID = ?"), { 3 }),
        0);
    EXPECT_EQ(
        sync->GetDestIDUsingSourceIDForSubject(QStringLiteral("RecordGUID"), tests, QStringLiteral("' OR ''='"), {}),
        0);

    // Test 31 has a row in t_customtestques and test 32 has none.
    EXPECT_TRUE(sync->GetDestIDCustQue(31, QStringLiteral("t_customtestques")));
    EXPECT_FALSE(sync->GetDestIDCustQue(32, QStringLiteral("t_customtestques")));

    // A failure is raised, never taken for a row that is there.
    site.execute(QStringLiteral("DROP TABLE t_customtestques"));
    // On a dropped table or a closed connection these lookups throw instead of returning an
    // answer, and none of them opens a dialog.
    EXPECT_THROW(sync->GetDestIDCustQue(31, QStringLiteral("t_customtestques")), std::exception);
    sync->ServerConnection().close();
    EXPECT_THROW(sync->GetDestGUIDUsingSourceID(
                     QStringLiteral("RecordGUID"), QStringLiteral("cc_question"), QStringLiteral("{Q5}"), {}),
        std::exception);
    EXPECT_THROW(
        sync->GetDestIDUsingSourceIDForSubject(QStringLiteral("RecordGUID"), tests, QStringLiteral("{T31}"), {}),
        std::exception);
    EXPECT_EQ(dialogs->count(), 0);
}
