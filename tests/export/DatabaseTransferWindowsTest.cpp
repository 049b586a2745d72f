// The database export and import windows driven as a user drives them: lists, checks, the
// destination prepared and confirmed, the own-file guard, a foreign file, an import of one subject
// and the test-question generator.

#include "export/RegisterExportForms.h"
#include "export/clsDBSync.h"
#include "export/frmExportToDB.h"
#include "export/frmImportData.h"

#include "FileBytes.h"
#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include "core/Connections.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Scrambler.h"
#include "platform/ClickableImage.h"
#include "platform/ComboList.h"
#include "platform/Database.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

QString scrambled(const QString& html)
{
    return modMainModule::EncryptText(html, 1);
}

// Board 4 "State", class 10 "science" with subjects 12 "Physics", 15 "Chemistry", 16 "Biology";
// one chapter with a question (and its picture) in each of the three subjects.
void addCourse(db::Connection& c, const QString& imagesFolder, qint64 firstSubject = 12)
{
    c.execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, RecordGUID) VALUES (4, 'State', 'B4')"));
    c.execute(QStringLiteral(
        "INSERT INTO CC_Class (ClassID, BoardID, ClassName, RecordGUID) VALUES (10, 4, 'science', 'C10')"));
    const qint64 subjects[] = { firstSubject, 15, 16 };
    const char* names[] = { "Physics", "Chemistry", "Biology" };
    for (int i = 0; i < 3; ++i) {
        const qint64 s = subjects[i];
        c.execute(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName, RecordGUID) "
                                 "VALUES (?, 10, ?, ?)"),
            { s, QLatin1String(names[i]), QStringLiteral("U%1").arg(s) });
        c.execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName, "
                                 "RecordGUID) VALUES (?, ?, 1, 'First', ?)"),
            { s * 10, s, QStringLiteral("H%1").arg(s) });
        c.execute(QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName, RecordGUID) "
                                 "VALUES (?, ?, 1, 'Basics', ?)"),
            { s * 10, s * 10, QStringLiteral("T%1").arg(s) });
        c.execute(QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, TopicID, FlashCardText, Sequence, "
                                 "RecordGUID) VALUES (?, ?, ?, ?, 1, ?)"),
            { s, s * 10, s * 10, scrambled(QStringLiteral("<P>card</P>")), QStringLiteral("FC%1").arg(s) });
        const QString picture = QStringLiteral("p%1.bmp").arg(s);
        c.execute(QStringLiteral(
                      "INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, "
                      "QuestionText, Marks, IsDemo, RecordGUID, IsApproved) VALUES (?, ?, ?, 1, 1, ?, 2, 0, ?, 1)"),
            { s * 100, s * 10, s * 10, scrambled(QStringLiteral("<P>q <IMG src=\"%1\"></P>").arg(picture)),
                QStringLiteral("Q%1").arg(s) });
        c.execute(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, RecordGUID) "
                                 "VALUES (?, ?, 1, ?, ?)"),
            { s * 100, s * 100, scrambled(QStringLiteral("<P>yes</P>")), QStringLiteral("A%1").arg(s) });
        writeBytes(imagesFolder + QLatin1Char('/') + picture, "picture " + QByteArray::number(s));
    }
}

qint64 count(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    return c.scalar(sql, params).toLongLong();
}

class TransferWindowsTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        dialogs = std::make_unique<ScriptedDialogs>();
        modMainModule::AppTitle = QStringLiteral("Quizloom");
        modMainModule::AllowedSubjectIds.clear();
        modMainModule::ChildFormOpen = false;
    }
    void TearDown() override
    {
        Forms::unload(QStringLiteral("frmExportToDB"));
        Forms::unload(QStringLiteral("frmImportData"));
        dialogs.reset();
        modMainModule::AllowedSubjectIds.clear();
        ProgramTest::TearDown();
    }

    db::Connection& local() { return *modMainModule::DBConnection; }

    // The export window on board 4, class 10, with the subjects of the given rows selected.
    frmExportToDB* exportWindow(const QList<int>& subjectRows = {})
    {
        auto* w = new frmExportToDB;
        const int board = w->cboBoard()->ListCount() - 1;
        if (board > 0)
            w->cboBoard()->setListIndex(board);
        if (w->cboClass()->ListCount() > 0)
            w->cboClass()->setListIndex(0);
        for (int row : subjectRows)
            w->lstSubjects()->setSelected(row, true);
        return w;
    }

    QTemporaryDir target;
    std::unique_ptr<ScriptedDialogs> dialogs;
};

} // namespace

TEST_F(TransferWindowsTest, BothWindowsAreCreatedByName)
{
    RegisterExportForms();
    for (const char* name : { "frmExportToDB", "frmImportData" }) {
        QWidget* w = Forms::create(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->objectName(), QLatin1String(name));
        delete w;
    }
}

TEST_F(TransferWindowsTest, ExportChecksItsChoicesInOrder)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    struct Case
    {
        bool path;
        bool board;
        bool klass;
        bool subject;
        const char* text;
    };
    const Case cases[] = {
        { false, true, true, true, "Please select Destination database path." },
        { true, false, false, false, "Please select Board" },
        { true, true, false, false, "Please select Class" },
        { true, true, true, false, "Please select Subject" },
    };
    for (const Case& c : cases) {
        auto* w = new frmExportToDB;
        EXPECT_EQ(w->cboBoard()->List(0, 0), QStringLiteral("ALL"));
        EXPECT_EQ(w->cboBoard()->ListIndex(), 0);
        if (c.path)
            w->txtDestinationPath()->setText(target.path());
        if (c.board)
            w->cboBoard()->setListIndex(1);
        if (c.klass)
            w->cboClass()->setListIndex(0);
        if (c.subject)
            w->lstSubjects()->setSelected(0, true);
        dialogs->clear();
        w->lblExport_Click();
        EXPECT_EQ(dialogs->texts(), QStringList { QLatin1String(c.text) }) << c.text;
        EXPECT_FALSE(w->ExportRunning);
        EXPECT_FALSE(QDir(target.path() + QStringLiteral("/db")).exists()) << c.text;
        delete w;
    }
}

TEST_F(TransferWindowsTest, ExportMakesTheDatabaseWithTheChosenSubjectsAndTheirPictures)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    frmExportToDB* w = exportWindow({ 0, 1 });
    ASSERT_EQ(w->lstSubjects()->ListCount(), 3);
    EXPECT_TRUE(w->lblExport()->isEnabled()) << "a subject selection enables Export";
    dialogs->choosePath(target.path());
    w->lblBrowseDestination_Click();
    EXPECT_EQ(w->txtDestinationPath()->text(), target.path());
    dialogs->answer(1); // OK at the confirmation
    w->lblExport_Click();

    EXPECT_EQ(w->SelectedSubjectIDs, QStringLiteral("12,15"));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to export data to ") + target.path()));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Export completed successfully."));
    for (const char* sub : { "db", "db/images", "db/media" })
        EXPECT_TRUE(QDir(target.path() + QLatin1Char('/') + QLatin1String(sub)).exists()) << sub;
    // The new database was built beside it and went in place whole and alone.
    EXPECT_EQ(QDir(target.path() + QStringLiteral("/db")).entryList(QDir::Files), QStringList { "Brenlow.mdb" });

    db::Connection dest;
    dest.open(target.path() + QStringLiteral("/db/Brenlow.mdb"), modMainModule::DatabaseKey());
    EXPECT_EQ(count(dest, QStringLiteral("SELECT COUNT(*) FROM CC_Subject")), 2);
    EXPECT_EQ(count(dest, QStringLiteral("SELECT COUNT(*) FROM CC_Question")), 2);
    EXPECT_EQ(count(dest, QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE RecordGUID = 'Q16'")), 0);
    for (const char* picture : { "p12.bmp", "p15.bmp" })
        EXPECT_TRUE(QFileInfo::exists(target.path() + QStringLiteral("/db/images/") + QLatin1String(picture)))
            << picture;
    EXPECT_FALSE(QFileInfo::exists(target.path() + QStringLiteral("/db/images/p16.bmp")));
    delete w;
}

TEST_F(TransferWindowsTest, CancelAtTheConfirmationLeavesAnExistingDatabaseByteIdentical)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    QDir().mkpath(target.path() + QStringLiteral("/db"));
    const QString existing = target.path() + QStringLiteral("/db/Brenlow.mdb");
    writeBytes(existing, "the user's own database");
    frmExportToDB* w = exportWindow({ 0 });
    w->txtDestinationPath()->setText(target.path());
    dialogs->answer(6); // Yes, replace it ...
    dialogs->answer(2); // ... then Cancel at "Export Confirmation"
    w->lblExport_Click();
    EXPECT_EQ(readBytes(existing), QByteArray("the user's own database"));
    EXPECT_EQ(QDir(target.path() + QStringLiteral("/db")).entryList(QDir::Files), QStringList { "Brenlow.mdb" });
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Export completed successfully.")));
    EXPECT_EQ(w->lstSubjects()->ListCount(), 0) << "Cancel clears the class choice and the subjects";

    // No at the replace question keeps it too, without asking further.
    dialogs->clear();
    w->cboClass()->setListIndex(0);
    w->lstSubjects()->setSelected(0, true);
    dialogs->answer(7);
    w->lblExport_Click();
    EXPECT_EQ(dialogs->count(), 1);
    EXPECT_EQ(readBytes(existing), QByteArray("the user's own database"));
    delete w;
}

TEST_F(TransferWindowsTest, TheDatabaseInUseIsRefusedAsDestinationHoweverItIsReached)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    const QString own = folder->databasePath();
    const QByteArray before = readBytes(own);
    QTemporaryDir links;
    // A link to the program folder, a folder whose "db" is a link to the program's, and a folder
    // holding another name (a hard link) of the database file itself.
    const QString folderLink = links.path() + QStringLiteral("/program");
    ASSERT_TRUE(QFile::link(folder->path(), folderLink));
    QDir().mkpath(links.path() + QStringLiteral("/dblink"));
    ASSERT_TRUE(QFile::link(folder->file(QStringLiteral("db")), links.path() + QStringLiteral("/dblink/db")));
    QDir().mkpath(links.path() + QStringLiteral("/hard/db"));
    ASSERT_EQ(::link(QFile::encodeName(own).constData(),
                  QFile::encodeName(links.path() + QStringLiteral("/hard/db/Brenlow.mdb")).constData()),
        0);
    const QString destinations[] = { folder->path(), folderLink, folder->file(QStringLiteral("db/..")),
        links.path() + QStringLiteral("/dblink"), links.path() + QStringLiteral("/hard") };
    for (const QString& destination : destinations) {
        SCOPED_TRACE(destination.toStdString());
        frmExportToDB* w = exportWindow({ 0 });
        w->txtDestinationPath()->setText(destination);
        dialogs->clear();
        dialogs->answer(6); // were it asked: Yes, replace it
        dialogs->answer(1); // and OK
        w->lblExport_Click();
        EXPECT_EQ(dialogs->texts(),
            QStringList { QStringLiteral("The folder ") + destination
                + QStringLiteral(" holds the database in use, which cannot be replaced by an export. Please select "
                                 "another destination folder.") });
        EXPECT_FALSE(w->ExportRunning);
        EXPECT_EQ(readBytes(own), before);
        EXPECT_EQ(QDir(folder->file(QStringLiteral("db"))).entryList({ QStringLiteral("*.unfinished*") }, QDir::Files),
            QStringList());
        EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM CC_Question")), 3);
        delete w;
    }
}

TEST_F(TransferWindowsTest, AFailedExportLeavesTheEarlierDatabaseAsItWas)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    const QString file = target.path() + QStringLiteral("/db/Brenlow.mdb");
    frmExportToDB* w = exportWindow({ 0 });
    w->txtDestinationPath()->setText(target.path());
    dialogs->answer(1);
    w->lblExport_Click();
    ASSERT_EQ(dialogs->last().text, QStringLiteral("Export completed successfully."));
    const QByteArray earlier = readBytes(file);
    delete w;

    // An answer of Chemistry that cannot be copied stops the content run after Physics is written.
    local().execute(QStringLiteral(
        "INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, RecordGUID) VALUES (1599, 1500, 0, '', NULL)"));
    w = exportWindow({ 0, 1 });
    w->txtDestinationPath()->setText(target.path());
    dialogs->clear();
    dialogs->answer(6); // replace the earlier database
    dialogs->answer(1);
    w->lblExport_Click();
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Export completed successfully.")));
    EXPECT_EQ(dialogs->last().location, QStringLiteral("Export To DB"));
    EXPECT_TRUE(dialogs->last().text.contains(QStringLiteral("Invalid use of Null"))) << dialogs->last().text.toStdString();
    EXPECT_EQ(readBytes(file), earlier);
    EXPECT_EQ(QDir(target.path() + QStringLiteral("/db")).entryList(QDir::Files), QStringList { "Brenlow.mdb" });
    delete w;
}

namespace {

struct ChildRun
{
    bool killed = false;
    QStringList lines;
};

// The export in a program of its own (tests/helpers/exporter.cpp), stopped where told.
ChildRun exportInAnotherProgram(
    const QString& programFolder, const QString& destination, const QString& rows, const QString& stop)
{
    QProcess child;
    child.start(QStringLiteral(QL_EXPORTER), { programFolder, destination, rows, stop });
    ChildRun run;
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the export did not end: " << stop.toStdString();
    }
    run.killed = child.exitStatus() == QProcess::CrashExit;
    run.lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

// The database the export of all three subjects makes, checked row by row; an empty text when it
// is whole, else what is wrong.
QString wholeExport(const QString& file)
{
    try {
        db::Connection c;
        c.open(file, modMainModule::DatabaseKey());
        if (c.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
            return QStringLiteral("integrity check fails");
        const struct
        {
            const char* sql;
            qint64 rows;
        } expected[] = {
            { "SELECT COUNT(*) FROM CC_Subject", 3 },
            { "SELECT COUNT(*) FROM CC_Chapter", 3 },
            { "SELECT COUNT(*) FROM CC_Topic", 3 },
            { "SELECT COUNT(*) FROM CC_FlashCard", 3 },
            { "SELECT COUNT(*) FROM CC_Question", 3 + 6 },
            { "SELECT COUNT(*) FROM CC_Answer", 3 + 6 },
        };
        for (const auto& e : expected) {
            const qint64 rows = c.scalar(QLatin1String(e.sql)).toLongLong();
            if (rows != e.rows)
                return QStringLiteral("%1 gives %2").arg(QLatin1String(e.sql)).arg(rows);
        }
        return QString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

TEST_F(TransferWindowsTest, AnExportCutOffAnywhereLeavesTheEarlierDatabaseOrTheWholeNewOne)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    // Two more questions in each subject, so that each run writes several records.
    for (qint64 s : { 12, 15, 16 })
        for (qint64 q = 1; q <= 2; ++q) {
            local().execute(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                                           "QuestionLevelID, QuestionText, Marks, IsDemo, RecordGUID, IsApproved) "
                                           "VALUES (?, ?, ?, 1, 1, ?, 2, 0, ?, 1)"),
                { s * 100 + q, s * 10, s * 10, scrambled(QStringLiteral("<P>more</P>")),
                    QStringLiteral("Q%1-%2").arg(s).arg(q) });
            local().execute(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, "
                                           "RecordGUID) VALUES (?, ?, 1, ?, ?)"),
                { s * 100 + q, s * 100 + q, scrambled(QStringLiteral("<P>yes</P>")),
                    QStringLiteral("A%1-%2").arg(s).arg(q) });
        }
    const QString file = target.path() + QStringLiteral("/db/Brenlow.mdb");
    const QString all = QStringLiteral("0,1,2");

    // A whole export of the three subjects elsewhere tells how many turns the two runs take.
    QTemporaryDir measure;
    const ChildRun whole = exportInAnotherProgram(folder->path(), measure.path(), all, QStringLiteral("none"));
    ASSERT_FALSE(whole.killed);
    ASSERT_TRUE(whole.lines.contains(QStringLiteral("shown: Export completed successfully."))) << whole.lines.join(
        QLatin1Char('\n')).toStdString();
    ASSERT_EQ(wholeExport(measure.path() + QStringLiteral("/db/Brenlow.mdb")), QString());
    QMap<int, int> runOfTick;
    for (const QString& line : whole.lines)
        if (line.startsWith(QLatin1String("tick ")))
            runOfTick.insert(line.section(QLatin1Char(' '), 1, 1).toInt(), line.section(QLatin1Char(' '), 3, 3).toInt());
    ASSERT_TRUE(runOfTick.values().contains(1) && runOfTick.values().contains(2)) << "turns in both runs";

    // The earlier database: Physics alone.
    ASSERT_FALSE(exportInAnotherProgram(folder->path(), target.path(), QStringLiteral("0"), QStringLiteral("none")).killed);
    const QByteArray earlier = readBytes(file);
    ASSERT_FALSE(earlier.isEmpty());

    QStringList stops { QStringLiteral("confirm") };
    for (int tick : runOfTick.keys())
        stops << QString::number(tick);
    stops << QStringLiteral("done");
    bool leftUnfinished = false;
    for (const QString& stop : stops) {
        SCOPED_TRACE(stop.toStdString());
        if (readBytes(file) != earlier)
            writeBytes(file, earlier);
        const ChildRun cut = exportInAnotherProgram(folder->path(), target.path(), all, stop);
        EXPECT_TRUE(cut.killed);
        const bool isEarlier = readBytes(file) == earlier;
        if (stop == QLatin1String("done")) {
            EXPECT_FALSE(isEarlier) << "the new database is in place before the completion message";
            EXPECT_EQ(wholeExport(file), QString());
        } else {
            EXPECT_TRUE(isEarlier) << "cut off in run " << runOfTick.value(stop.toInt()) << ": "
                                   << wholeExport(file).toStdString();
        }
        for (const char* companion : { "-journal", "-wal" })
            EXPECT_FALSE(QFileInfo::exists(file + QLatin1String(companion))) << companion;
        // What a cut-off export leaves goes by a name that says so.
        for (const QString& name : QDir(target.path() + QStringLiteral("/db")).entryList(QDir::Files))
            if (name != QLatin1String("Brenlow.mdb") && name != QLatin1String("Brenlow.mdb-lock")) {
                EXPECT_TRUE(name.startsWith(QLatin1String("Brenlow.mdb.unfinished"))) << name.toStdString();
                leftUnfinished = true;
            }
    }
    EXPECT_TRUE(leftUnfinished) << "some cut left its unfinished copy behind";

    // The next export clears what the cut-off ones left and makes the whole database.
    writeBytes(file, earlier);
    ASSERT_FALSE(exportInAnotherProgram(folder->path(), target.path(), all, QStringLiteral("none")).killed);
    EXPECT_EQ(wholeExport(file), QString());
    QStringList left = QDir(target.path() + QStringLiteral("/db")).entryList(QDir::Files);
    left.removeAll(QStringLiteral("Brenlow.mdb-lock"));
    EXPECT_EQ(left, QStringList { "Brenlow.mdb" });
}

namespace {

// Two exports in programs of their own onto a disk of `bytes` mounted on the folder `disk` (a file
// system in memory, in a namespace of their own, as a user may mount one without being root): first
// the subject rows `first`, then the rows `second` over it. Their output lines, and what the disk
// holds after each, copied into `saved` ("first/", "second/").
QStringList exportsOnASmallDisk(const QString& programFolder, const QString& disk, qint64 bytes, const QString& first,
    const QString& second, const QString& saved)
{
    const QString script = QStringLiteral("set -e\n"
                                          "mount -t tmpfs -o size=\"$1\" quizloom-test \"$2\"\n"
                                          "\"$3\" \"$4\" \"$2\" \"$5\" none\n"
                                          "mkdir -p \"$7/first\" \"$7/second\"\n"
                                          "cp -a \"$2/.\" \"$7/first/\"\n"
                                          "\"$3\" \"$4\" \"$2\" \"$6\" none\n"
                                          "cp -a \"$2/.\" \"$7/second/\"\n");
    QProcess child;
    child.start(QStringLiteral("unshare"),
        { QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("sh"),
            QStringLiteral("-c"), script, QStringLiteral("sh"), QString::number(bytes), disk,
            QStringLiteral(QL_EXPORTER), programFolder, first, second, saved });
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the exports did not end";
    }
    EXPECT_EQ(child.exitCode(), 0) << "a small disk of our own could not be had: "
                                   << child.readAllStandardError().toStdString();
    return QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// An export that runs out of disk says that the disk is full, wherever it runs out: copying the blank
// database, writing the rows, or folding the write-ahead log into the new file at the end (where
// SQLite itself says "disk I/O error"). The earlier database stays whole and nothing else is left.
TEST_F(TransferWindowsTest, AFullDiskIsToldAsSuchAndTheEarlierDatabaseStays)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    // Chemistry and Biology hold far more than Physics: 2 MB of question text each.
    local().begin();
    for (qint64 s : { 15, 16 })
        for (qint64 q = 1; q <= 200; ++q)
            local().execute(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                                           "QuestionLevelID, QuestionText, Marks, IsDemo, RecordGUID, IsApproved) "
                                           "VALUES (?, ?, ?, 1, 1, ?, 2, 0, ?, 1)"),
                { s * 1000 + q, s * 10, s * 10,
                    scrambled(QStringLiteral("<P>%1 %2</P>").arg(q).arg(QString(10000, QLatin1Char('w')))),
                    QStringLiteral("Q%1-%2").arg(s).arg(q) });
    local().commit();

    // What the exports make on a disk with room enough.
    QTemporaryDir roomy;
    ASSERT_FALSE(
        exportInAnotherProgram(folder->path(), roomy.path(), QStringLiteral("0"), QStringLiteral("none")).killed);
    const qint64 physics = QFileInfo(roomy.path() + QStringLiteral("/db/Brenlow.mdb")).size();
    ASSERT_FALSE(
        exportInAnotherProgram(folder->path(), roomy.path(), QStringLiteral("0,1,2"), QStringLiteral("none")).killed);
    const qint64 all = QFileInfo(roomy.path() + QStringLiteral("/db/Brenlow.mdb")).size();
    ASSERT_GT(all, physics + 3000000);

    // Disks on which the export of Physics fits and the export of all three subjects beside it does
    // not, running out at each step.
    const struct
    {
        const char* name;
        qint64 bytes;
    } cases[] = {
        { "no room for the blank database", physics + 100000 },
        { "no room for the rows", 2 * physics + 1000000 },
        { "no room to fold the log into the file", all + physics + 1000000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir disk;
        QTemporaryDir saved;
        const QStringList lines = exportsOnASmallDisk(
            folder->path(), disk.path(), c.bytes, QStringLiteral("0"), QStringLiteral("0,1,2"), saved.path());
        const QString earlier = saved.path() + QStringLiteral("/first/db/Brenlow.mdb");
        const QString after = saved.path() + QStringLiteral("/second/db/Brenlow.mdb");
        const std::string output = lines.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(lines.count(QStringLiteral("shown: Export completed successfully.")), 1) << output;
        // The failure's message is the last the second export shows.
        QString shown;
        for (const QString& line : lines)
            if (line.startsWith(QLatin1String("shown: ")))
                shown = line;
        EXPECT_TRUE(shown.startsWith(
            QStringLiteral("shown: The disk that holds the folder '%1/db' is full: the ").arg(disk.path())))
            << output;
        EXPECT_TRUE(
            shown.endsWith(QStringLiteral(" Make room on it, or choose a folder on another disk, and try again.")))
            << output;
        EXPECT_EQ(readBytes(after), readBytes(earlier)) << "the earlier database stays as it was";
        {
            db::Connection c;
            c.open(after, modMainModule::DatabaseKey());
            EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Subject")).toLongLong(), 1);
        }
        QStringList left = QDir(saved.path() + QStringLiteral("/second/db")).entryList(QDir::Files);
        left.removeAll(QStringLiteral("Brenlow.mdb-lock"));
        EXPECT_EQ(left, QStringList { "Brenlow.mdb" }) << "nothing of the failed export is left";
    }
}

TEST_F(TransferWindowsTest, PicturesOfAMovedDatabaseAreCopiedAndThoseNotCopiedAreShown)
{
    const QString images = folder->file(QStringLiteral("db/images"));
    addCourse(local(), images);
    writeBytes(images + QStringLiteral("/moved.png"), "moved picture");
    local().execute(QStringLiteral(
                        "INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, "
                        "QuestionText, Marks, IsDemo, RecordGUID, IsApproved) VALUES (1201, 120, 120, 1, 1, ?, 2, 0, "
                        "'Q1201', 1)"),
        { scrambled(QStringLiteral("<P><IMG src=\"/home/teacher/old-place/db/images/moved.png\"> "
                                   "<IMG src=\"gone.bmp\"> <IMG src=\"../../etc/passwd\"></P>")) });
    frmExportToDB* w = exportWindow({ 0 });
    w->txtDestinationPath()->setText(target.path());
    dialogs->answer(1);
    w->lblExport_Click();
    const QString copied = target.path() + QStringLiteral("/db/images");
    EXPECT_EQ(readBytes(copied + QStringLiteral("/moved.png")), QByteArray("moved picture"));
    ASSERT_GE(dialogs->count(), 2);
    EXPECT_EQ(dialogs->asked().at(dialogs->count() - 2).text, QStringLiteral("Export completed successfully."));
    EXPECT_EQ(dialogs->last().text,
        dbsync::FileProblemsMessage({ QStringLiteral("Missing file: ") + images + QStringLiteral("/gone.bmp"),
            QStringLiteral("Picture reference refused: ../../etc/passwd") }));
    delete w;
    db::Connection dest;
    dest.open(target.path() + QStringLiteral("/db/Brenlow.mdb"), modMainModule::DatabaseKey());
    EXPECT_EQ(modMainModule::DecryptText(
                  dest.scalar(QStringLiteral("SELECT QuestionText FROM CC_Question WHERE RecordGUID = 'Q1201'"))
                      .toString(),
                  1),
        QStringLiteral("<P><IMG src=\"%1/moved.png\"> <IMG src=\"%1/gone.bmp\"> <IMG src=\"../../etc/passwd\"></P>")
            .arg(copied));
}

TEST_F(TransferWindowsTest, AMissingBlankDatabaseStopsAfterTheFolders)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    ASSERT_TRUE(QFile::remove(folder->file(QStringLiteral("Blank_Brenlow.mdb"))));
    frmExportToDB* w = exportWindow({ 0 });
    w->txtDestinationPath()->setText(target.path());
    w->lblExport_Click();
    EXPECT_EQ(dialogs->texts(),
        QStringList { QStringLiteral("Could not find blank database file blank_Brenlow.mdb. Make sure it is present "
                                     "in folder ")
            + folder->file(QString()).chopped(1) + QStringLiteral("/") });
    for (const char* sub : { "db", "db/images", "db/media" })
        EXPECT_TRUE(QDir(target.path() + QLatin1Char('/') + QLatin1String(sub)).exists()) << sub;
    EXPECT_TRUE(QDir(target.path() + QStringLiteral("/db")).entryList(QDir::Files).isEmpty());
    delete w;
}

TEST_F(TransferWindowsTest, AFailingTransferShowsTheErrorAndNoSuccess)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    // A "blank" database under the program's key that is no database of this program.
    const QString blank = folder->file(QStringLiteral("Blank_Brenlow.mdb"));
    ASSERT_TRUE(QFile::remove(blank));
    {
        db::Connection c;
        c.open(blank, modMainModule::DatabaseKey(), true);
        c.execute(QStringLiteral("CREATE TABLE Unrelated (A INTEGER)"));
    }
    frmExportToDB* w = exportWindow({ 0 });
    w->txtDestinationPath()->setText(target.path());
    dialogs->answer(1);
    w->lblExport_Click();
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Export completed successfully.")));
    EXPECT_FALSE(w->ExportRunning);
    // The engine says why the copy does not open; the window's own alert follows without a text.
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Unrecognized database format")));
    EXPECT_TRUE(dialogs->last().text.isEmpty());
    EXPECT_TRUE(w->findChild<QGroupBox*>(QStringLiteral("fraBCSSelection"))->isHidden())
        << "only the title and the close image stay";
    dialogs->clear();
    dialogs->answer(6);
    EXPECT_TRUE(w->CloseForm()) << "after a failed export the close question is asked";
    EXPECT_EQ(dialogs->count(), 1);
}

TEST_F(TransferWindowsTest, ALimitedUserSeesOnlyTheAllowedClassesAndSubjects)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    local().execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (11, 4, 'arts')"));
    local().execute(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (20, 11, 'Art')"));
    struct Case
    {
        QString allowed;
        int classes;
        QStringList subjects;
    };
    const Case cases[] = {
        { QString(), 2, { "Physics", "Chemistry", "Biology" } },
        { QStringLiteral("15,16"), 1, { "Chemistry", "Biology" } },
        { QStringLiteral("0"), 0, {} },
    };
    for (const Case& c : cases) {
        modMainModule::AllowedSubjectIds = c.allowed;
        frmExportToDB* w = exportWindow();
        EXPECT_EQ(w->cboClass()->ListCount(), c.classes) << c.allowed.toStdString();
        QStringList shown;
        for (int i = 0; i < w->lstSubjects()->ListCount(); ++i)
            shown << w->lstSubjects()->List(i, 0);
        EXPECT_EQ(shown, c.subjects) << c.allowed.toStdString();
        delete w;
    }
}

TEST_F(TransferWindowsTest, TheCloseImageLightsUnderThePointer)
{
    auto* w = new frmExportToDB;
    w->MakeRolloverEffect(QStringLiteral("lblExport"));
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("imgExport_0"))->isHidden());
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("imgExport_1"))->isHidden());
    w->MakeRolloverEffect(QStringLiteral("imgClose"));
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("imgClose_1"))->isHidden());
    w->MakeRolloverEffect(QStringLiteral("nothing"));
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("imgClose_1"))->isHidden());
    w->MakeRolloverEffect(QString());
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("imgExport_1"))->isHidden());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("imgClose_1"))->isHidden());
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("imgClose_0"))->isHidden());
    delete w;
}

// --- import ----------------------------------------------------------------------------------------

namespace {

// A second database file "X" in a folder of its own, laid out as the program's (db/images).
class ImportWindowTest : public TransferWindowsTest
{
protected:
    void SetUp() override
    {
        TransferWindowsTest::SetUp();
        QDir().mkpath(other.path() + QStringLiteral("/db/images"));
        QDir().mkpath(other.path() + QStringLiteral("/db/media"));
        source = other.path() + QStringLiteral("/db/Brenlow.mdb");
        TestProgramFolder::makeDatabase(source);
    }

    // Source subject 3 in X; local subject 7.
    void addBothCourses()
    {
        db::Connection x;
        x.open(source, modMainModule::DatabaseKey());
        addCourse(x, other.path() + QStringLiteral("/db/images"), 3);
        local().execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'Home')"));
        local().execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (2, 1, 'ten')"));
        local().execute(
            QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (7, 2, 'Own')"));
    }

    frmImportData* connected()
    {
        auto* w = new frmImportData;
        w->chooseSource(source);
        w->lblConnect_Click();
        return w;
    }

    // Source board, class and subject by name; destination board 1, class 2, subject 7.
    void choose(frmImportData* w, const QString& subject)
    {
        w->cboBoard()->setListIndex(0);
        w->cboClass()->setListIndex(0);
        for (int i = 0; i < w->cboSubject()->ListCount(); ++i)
            if (w->cboSubject()->List(i, 0) == subject)
                w->cboSubject()->setListIndex(i);
        w->cboDestBoard()->setListIndex(0);
        w->cboDestClass()->setListIndex(0);
        w->cboDestSubject()->setListIndex(0);
    }

    QTemporaryDir other;
    QString source;
};

} // namespace

TEST_F(ImportWindowTest, TheProgramsOwnDatabaseIsRefusedInAnySpelling)
{
    const QString own = folder->databasePath();
    const QString link = other.path() + QStringLiteral("/link.mdb");
    ASSERT_TRUE(QFile::link(own, link));
    const QString relative = QDir::current().relativeFilePath(own);
    const QString spellings[] = { own, link, folder->file(QStringLiteral("db/../db/Brenlow.mdb")), relative };
    for (const QString& path : spellings) {
        auto* w = new frmImportData;
        dialogs->clear();
        dialogs->choosePath(path);
        w->lblBrowseAccess_Click();
        EXPECT_TRUE(w->txtAccessFile()->text().isEmpty()) << path.toStdString();
        EXPECT_EQ(dialogs->last().text,
            QStringLiteral("Application's database can't be SOURCE for importing! Please select different source "
                           "database."))
            << path.toStdString();
        delete w;
    }
    auto* w = new frmImportData;
    dialogs->choosePath(source);
    w->lblBrowseAccess_Click();
    EXPECT_EQ(w->txtAccessFile()->text(), source);
    delete w;
}

TEST_F(ImportWindowTest, AForeignFileIsRefusedAndTheNextConnectWorks)
{
    addBothCourses();
    const QString junk = other.path() + QStringLiteral("/junk.mdb");
    writeBytes(junk, QByteArray(4096, 'j'));
    auto* w = new frmImportData;
    w->chooseSource(junk);
    w->lblConnect_Click();
    EXPECT_EQ(
        dialogs->last().text, QStringLiteral("The file is no database of this program, or its password differs."));
    EXPECT_TRUE(w->Frame4()->isHidden());
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text(), QString()) << "the key is never shown";

    w->chooseSource(source);
    w->lblConnect_Click();
    EXPECT_FALSE(w->Frame4()->isHidden());
    EXPECT_EQ(w->cboBoard()->ListCount(), 1);
    EXPECT_EQ(w->cboDestBoard()->ListCount(), 1);
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text(), QString());
    delete w;
}

TEST_F(ImportWindowTest, OneSubjectArrivesWholeUnderTheChosenLocalSubject)
{
    addBothCourses();
    frmImportData* w = connected();
    choose(w, QStringLiteral("Physics"));
    ASSERT_EQ(w->cboSubject()->ItemData(w->cboSubject()->ListIndex()), 3);
    dialogs->clear();
    dialogs->answer(6);
    w->lblImport_Click();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Import completed successfully."));
    EXPECT_TRUE(w->Frame4()->isHidden()) << "a completed import hides the selection";

    EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM CC_Chapter WHERE SubjectID = 7")), 1);
    EXPECT_EQ(count(local(),
                  QStringLiteral("SELECT COUNT(*) FROM CC_Topic t JOIN CC_Chapter c ON c.ChapterID = t.ChapterID "
                                 "WHERE c.SubjectID = 7")),
        1);
    EXPECT_EQ(count(local(),
                  QStringLiteral("SELECT COUNT(*) FROM CC_FlashCard f JOIN CC_Chapter c ON c.ChapterID = f.ChapterID "
                                 "WHERE c.SubjectID = 7")),
        1);
    EXPECT_EQ(count(local(),
                  QStringLiteral("SELECT COUNT(*) FROM CC_Question q JOIN CC_Chapter c ON c.ChapterID = q.ChapterID "
                                 "WHERE c.SubjectID = 7")),
        1);
    EXPECT_EQ(readBytes(folder->file(QStringLiteral("db/images/p3.bmp"))), QByteArray("picture 3"));
    EXPECT_FALSE(QFileInfo::exists(folder->file(QStringLiteral("db/images/p15.bmp"))));
    delete w;
}

TEST_F(ImportWindowTest, PicturesNamedByAnotherProgramFolderArriveAndThoseMissingAreShown)
{
    addBothCourses();
    const QString theirs = other.path() + QStringLiteral("/db/images");
    writeBytes(theirs + QStringLiteral("/moved.png"), "moved picture");
    {
        db::Connection x;
        x.open(source, modMainModule::DatabaseKey());
        x.execute(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                                 "QuestionLevelID, QuestionText, Marks, IsDemo, RecordGUID, IsApproved) "
                                 "VALUES (301, 30, 30, 1, 1, ?, 2, 0, 'Q301', 1)"),
            { scrambled(QStringLiteral("<P><IMG src=\"C:\\Quizloom\\db\\images\\moved.png\"> "
                                       "<IMG src=\"/srv/bank/db/images/gone.bmp\"></P>")) });
    }
    frmImportData* w = connected();
    choose(w, QStringLiteral("Physics"));
    dialogs->clear();
    dialogs->answer(6);
    w->lblImport_Click();
    ASSERT_EQ(dialogs->count(), 3);
    EXPECT_EQ(dialogs->asked().at(1).text, QStringLiteral("Import completed successfully."));
    EXPECT_EQ(dialogs->last().text,
        dbsync::FileProblemsMessage({ QStringLiteral("Missing file: ") + theirs + QStringLiteral("/gone.bmp") }));
    EXPECT_EQ(readBytes(folder->file(QStringLiteral("db/images/moved.png"))), QByteArray("moved picture"));
    delete w;
}

TEST_F(ImportWindowTest, DecliningHidesTheSelectionAndTheWindowMayClose)
{
    addBothCourses();
    Forms::add(connected());
    auto* w = static_cast<frmImportData*>(Forms::find(QStringLiteral("frmImportData")));
    choose(w, QStringLiteral("Physics"));
    dialogs->answer(7);
    w->lblImport_Click();
    EXPECT_TRUE(w->Frame4()->isHidden());
    EXPECT_FALSE(w->ImportRunning);
    EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM CC_Chapter")), 0);
    dialogs->clear();
    dialogs->answer(6);
    EXPECT_TRUE(w->CloseForm());
    EXPECT_EQ(dialogs->count(), 1) << "the close question is asked";
}

TEST_F(ImportWindowTest, ASourceThatDisappearsGivesTheErrorAndNoSuccess)
{
    addBothCourses();
    frmImportData* w = connected();
    choose(w, QStringLiteral("Physics"));
    ASSERT_TRUE(QFile::remove(source));
    dialogs->clear();
    dialogs->answer(6);
    w->lblImport_Click();
    EXPECT_GE(dialogs->count(), 2);
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Import completed successfully.")));
    EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM CC_Chapter")), 0);
    delete w;
}

TEST_F(ImportWindowTest, TheGeneratorChecksItsInputAndFillsTheSourceFile)
{
    addBothCourses();
    frmImportData* w = connected();
    // Letters are swallowed with the message; digits pass.
    for (QLineEdit* box : { w->txtNumberofChapter(), w->txtNumberofQuestion() }) {
        dialogs->clear();
        for (const char* key : { "a", ":", "1" }) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QLatin1String(key));
            QApplication::sendEvent(box, &press);
        }
        EXPECT_EQ(box->text(), QStringLiteral("1"));
        EXPECT_EQ(dialogs->texts(),
            (QStringList { QStringLiteral("Please enter Valid Numeric Value."),
                QStringLiteral("Please enter Valid Numeric Value.") }));
    }
    w->txtNumberofQuestion()->clear();
    choose(w, QStringLiteral("Physics"));
    dialogs->clear();
    w->lblDummyQuestions_Click();
    EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("Please enter Number of Questions.") });

    w->txtNumberofQuestion()->setText(QStringLiteral("1"));
    dialogs->clear();
    dialogs->answer(6);
    w->lblDummyQuestions_Click();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Dummy Questions Generated in selected [Source] database."));
    EXPECT_TRUE(w->Frame4()->isHidden());
    db::Connection x;
    x.open(source, modMainModule::DatabaseKey());
    EXPECT_EQ(count(x, QStringLiteral("SELECT COUNT(*) FROM CC_Chapter WHERE SubjectID = 3")), 2);
    EXPECT_EQ(count(x, QStringLiteral("SELECT COUNT(*) FROM CC_Question")), 3 + 12);
    EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM CC_Question")), 0) << "only the source is written";
    delete w;
}
