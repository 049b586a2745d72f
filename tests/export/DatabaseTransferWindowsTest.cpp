// The database export and import windows driven as a user drives them: lists, checks, the
// destination prepared and confirmed, the own-file guard, a foreign file, an import of one subject
// and the test-question generator.

#include "export/RegisterExportForms.h"
#include "export/clsDBSync.h"
#include "export/frmExportToDB.h"
#include "export/frmImportData.h"

#include "CourseRights.h"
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
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

// Texts in question, answer and card rows are stored in the scrambled form EncryptText gives with
// mode 1. The moved-pictures test reads one back with DecryptText and the same mode, so both sides
// must use 1.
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
    // Physics takes firstSubject so that the import fixture can give it id 3 in the other file,
    // while Chemistry and Biology keep 15 and 16. Every other id derives from the subject id s:
    // chapter and topic are s*10, card is s, question and answer are s*100. For s = 12 that gives
    // chapter 120 and question 1200, numbers later tests reuse.
    const qint64 subjects[] = { firstSubject, 15, 16 };
    const char* names[] = { "Physics", "Chemistry", "Biology" };
    for (int i = 0; i < 3; ++i) {
        const qint64 s = subjects[i];
        // RecordGUIDs are a prefix and the id, such as U12 or Q16, and tests look rows up by them.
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
        // The question text names its picture by bare file name, so the export has to look for it
        // in the images folder. The bytes written below hold the subject id, so a test can tell
        // which picture arrived.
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

// A list as one text, for failures that read.
std::string joined(const QStringList& list)
{
    // Joined with '|' so that gtest prints both sides as plain text when they differ.
    return list.join(QLatin1Char('|')).toStdString();
}

// Reads the first column of the first row as a number; every caller passes a COUNT(*) query.
qint64 count(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    return c.scalar(sql, params).toLongLong();
}

// Adds to ProgramTest the scripted dialogs, a destination folder and a reset of the program
// globals the windows read; tests reach the program folder through the inherited folder member.
class TransferWindowsTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // A fresh script per test. The tests queue answers in the order the window asks its
        // questions (1 OK, 2 Cancel, 6 Yes, 7 No, as their own notes say), and read back every
        // text shown through texts(), saw(), last() and count().
        dialogs = std::make_unique<ScriptedDialogs>();
        // These globals may have been changed by an earlier test. An empty AllowedSubjectIds means
        // no limit: the limited-user test shows every subject with an empty text.
        modMainModule::AppTitle = QStringLiteral("Quizloom");
        modMainModule::AllowedSubjectIds.clear();
        modMainModule::ChildFormOpen = false;
    }
    void TearDown() override
    {
        // Both windows are unloaded by name before the dialogs go, so a window a test registered
        // with Forms::add, as the declining-import test does, is gone before the next test.
        Forms::unload(QStringLiteral("frmExportToDB"));
        Forms::unload(QStringLiteral("frmImportData"));
        dialogs.reset();
        modMainModule::AllowedSubjectIds.clear();
        ProgramTest::TearDown();
    }

    // The program's open database. The import tests count here what an import wrote, and the guard
    // tests check that its question count stays at three.
    db::Connection& local() { return *modMainModule::DBConnection; }

    // The export window on board 4, class 10, with the subjects of the given rows selected.
    frmExportToDB* exportWindow(const QList<int>& subjectRows = {})
    {
        // Row 0 of the board list is ALL, so the last row is taken: with the single board State
        // the list counts 2 and row 1 is chosen. A list holding ALL alone gives 0 and is left as
        // it is. Class row 0 is chosen only when a class is listed, then the given subject rows
        // are selected.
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

    // The destination folder, removed with the fixture after each test.
    QTemporaryDir target;
    std::unique_ptr<ScriptedDialogs> dialogs;
};

} // namespace

TEST_F(TransferWindowsTest, BothWindowsAreCreatedByName)
{
    // Registers the window names with Forms; create() below relies on it to make a window from its
    // name.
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
    // The first case leaves out only the destination. Each later case sets the destination and
    // leaves out one choice together with every choice after it, in the order board, class,
    // subject. The single message expected is for the first missing choice, so the checks run in
    // that order and stop at the first that fails.
    const Case cases[] = {
        { false, true, true, true, "Please select Destination database path." },
        { true, false, false, false, "Please select Board" },
        { true, true, false, false, "Please select Class" },
        { true, true, true, false, "Please select Subject" },
    };
    for (const Case& c : cases) {
        auto* w = new frmExportToDB;
        // A new window lists ALL first and starts on it; row 1 is then the only real board, State.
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
        // Cleared per case so that the comparison sees only this click's messages.
        dialogs->clear();
        w->lblExport_Click();
        EXPECT_EQ(dialogs->texts(), QStringList { QLatin1String(c.text) }) << c.text;
        EXPECT_FALSE(w->ExportRunning);
        // A refused check must make no folder: db and its subfolders appear only once the checks
        // pass.
        EXPECT_FALSE(QDir(target.path() + QStringLiteral("/db")).exists()) << c.text;
        delete w;
    }
}

TEST_F(TransferWindowsTest, ExportMakesTheDatabaseWithTheChosenSubjectsAndTheirPictures)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    // Rows 0 and 1 are Physics and Chemistry, ids 12 and 15; Biology (16) stays out.
    frmExportToDB* w = exportWindow({ 0, 1 });
    ASSERT_EQ(w->lstSubjects()->ListCount(), 3);
    EXPECT_TRUE(w->lblExport()->isEnabled()) << "a subject selection enables Export";
    // The folder the browse dialog returns; the browse click below puts it in the destination box.
    dialogs->choosePath(target.path());
    w->lblBrowseDestination_Click();
    EXPECT_EQ(w->txtDestinationPath()->text(), target.path());
    dialogs->answer(1); // OK at the confirmation
    w->lblExport_Click();

    // The selected ids are joined by commas in list order.
    EXPECT_EQ(w->SelectedSubjectIDs, QStringLiteral("12,15"));
    // The confirmation names the destination folder as it was chosen.
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to export data to ") + target.path()));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Export completed successfully."));
    // All three folders are made, media too, although this course has no media file.
    for (const char* sub : { "db", "db/images", "db/media" })
        EXPECT_TRUE(QDir(target.path() + QLatin1Char('/') + QLatin1String(sub)).exists()) << sub;
    // The new database was built beside it and went in place whole and alone.
    EXPECT_EQ(QDir(target.path() + QStringLiteral("/db")).entryList(QDir::Files), QStringList { "Brenlow.mdb" });

    db::Connection dest;
    // The exported database opens under the program's own key.
    dest.open(target.path() + QStringLiteral("/db/Brenlow.mdb"), modMainModule::DatabaseKey());
    EXPECT_EQ(count(dest, QStringLiteral("SELECT COUNT(*) FROM CC_Subject")), 2);
    EXPECT_EQ(count(dest, QStringLiteral("SELECT COUNT(*) FROM CC_Question")), 2);
    // Only Physics and Chemistry rows arrive; Biology's question Q16 is left out.
    EXPECT_EQ(count(dest, QStringLiteral("SELECT COUNT(*) FROM CC_Question WHERE RecordGUID = 'Q16'")), 0);
    for (const char* picture : { "p12.bmp", "p15.bmp" })
        EXPECT_TRUE(QFileInfo::exists(target.path() + QStringLiteral("/db/images/") + QLatin1String(picture)))
            << picture;
    // Pictures are copied only for exported questions, so Biology's p16.bmp stays behind.
    EXPECT_FALSE(QFileInfo::exists(target.path() + QStringLiteral("/db/images/p16.bmp")));
    delete w;
}

TEST_F(TransferWindowsTest, CancelAtTheConfirmationLeavesAnExistingDatabaseByteIdentical)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    QDir().mkpath(target.path() + QStringLiteral("/db"));
    const QString existing = target.path() + QStringLiteral("/db/Brenlow.mdb");
    // The existing file holds plain text rather than a database, so any write to it or any
    // replacement would change the bytes compared below.
    writeBytes(existing, "the user's own database");
    frmExportToDB* w = exportWindow({ 0 });
    w->txtDestinationPath()->setText(target.path());
    dialogs->answer(6); // Yes, replace it ...
    dialogs->answer(2); // ... then Cancel at "Export Confirmation"
    w->lblExport_Click();
    EXPECT_EQ(readBytes(existing), QByteArray("the user's own database"));
    EXPECT_EQ(QDir(target.path() + QStringLiteral("/db")).entryList(QDir::Files), QStringList { "Brenlow.mdb" });
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Export completed successfully.")));
    // The cancel resets the class choice, which empties the subject list; the second try picks
    // class and subject again.
    EXPECT_EQ(w->lstSubjects()->ListCount(), 0) << "Cancel clears the class choice and the subjects";

    // No at the replace question keeps it too, without asking further.
    dialogs->clear();
    w->cboClass()->setListIndex(0);
    w->lstSubjects()->setSelected(0, true);
    // 7 is No at the replace question; the count of 1 below shows that no confirmation followed
    // it.
    dialogs->answer(7);
    w->lblExport_Click();
    EXPECT_EQ(dialogs->count(), 1);
    EXPECT_EQ(readBytes(existing), QByteArray("the user's own database"));
    delete w;
}

TEST_F(TransferWindowsTest, TheDatabaseInUseIsRefusedAsDestinationHoweverItIsReached)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    // The file the program has open. Its bytes and its question count must stay as they are for
    // every destination below.
    const QString own = folder->databasePath();
    const QByteArray before = readBytes(own);
    QTemporaryDir links;
    // A link to the program folder, a folder whose "db" is a link to the program's, and a folder
    // holding another name (a hard link) of the database file itself.
    const QString folderLink = links.path() + QStringLiteral("/program");
    // Each of the five destinations reaches the same database file: the program folder itself, a
    // symbolic link to it, a path through db/.., a folder whose db is a link to the program's db,
    // and a folder holding a hard link, which shares the file but none of its path.
    ASSERT_TRUE(QFile::link(folder->path(), folderLink));
    QDir().mkpath(links.path() + QStringLiteral("/dblink"));
    ASSERT_TRUE(QFile::link(folder->file(QStringLiteral("db")), links.path() + QStringLiteral("/dblink/db")));
    QDir().mkpath(links.path() + QStringLiteral("/hard/db"));
    // ::link makes a hard link, a second directory entry for the same file, and returns 0 on
    // success.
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
        // The texts must be exactly the refusal, which names the destination as typed, so no
        // question may come before it and the queued answers stay unused.
        EXPECT_EQ(dialogs->texts(),
            QStringList { QStringLiteral("The folder ") + destination
                + QStringLiteral(" holds the database in use, which cannot be replaced by an export. Please select "
                                 "another destination folder.") });
        EXPECT_FALSE(w->ExportRunning);
        EXPECT_EQ(readBytes(own), before);
        // No unfinished copy may be made beside the database in use; such copies carry
        // ".unfinished" in their names, as the cut-off test shows.
        EXPECT_EQ(QDir(folder->file(QStringLiteral("db"))).entryList({ QStringLiteral("*.unfinished*") }, QDir::Files),
            QStringList());
        // Still the three questions addCourse wrote, so nothing reached the database in use.
        EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM CC_Question")), 3);
        delete w;
    }
}

// The folders the database in use keeps its files in take no "db" of an exported database, however
// they are named, and nothing is made in them.
TEST_F(TransferWindowsTest, TheDatabasesOwnFoldersAreRefusedAsDestination)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    QTemporaryDir links;
    const QString dbLink = links.path() + QStringLiteral("/db-link");
    // A link to the program's db folder, so that its subfolder papers is also reached by a path
    // outside the program folder.
    ASSERT_TRUE(QFile::link(folder->file(QStringLiteral("db")), dbLink));
    // A nested folder under db shows that any depth below the database folder is refused, not only
    // db, images and media.
    ASSERT_TRUE(QDir(folder->file(QStringLiteral("db"))).mkpath(QStringLiteral("papers/2026")));
    const QString destinations[] = { folder->file(QStringLiteral("db")), folder->file(QStringLiteral("db/")),
        folder->file(QStringLiteral("db/images")), folder->file(QStringLiteral("db/media")),
        folder->file(QStringLiteral("db/images/..")), dbLink, folder->file(QStringLiteral("db/papers")),
        folder->file(QStringLiteral("db/papers/2026")), dbLink + QStringLiteral("/papers") };
    // The listing of db before the tries; after each try it must have no entry added or removed.
    const QStringList before
        = QDir(folder->file(QStringLiteral("db"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& destination : destinations) {
        SCOPED_TRACE(destination.toStdString());
        frmExportToDB* w = exportWindow({ 0 });
        w->txtDestinationPath()->setText(destination);
        dialogs->clear();
        dialogs->answer(1); // were it asked: OK
        w->lblExport_Click();
        EXPECT_EQ(joined(dialogs->texts()),
            (QStringLiteral("The folder ") + destination
                + QStringLiteral(" is a folder of the database in use or lies in the program's database folder; "
                                 "an exported database cannot be made there. Please select another destination "
                                 "folder."))
                .toStdString());
        EXPECT_FALSE(w->ExportRunning);
        EXPECT_EQ(joined(QDir(folder->file(QStringLiteral("db"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)),
            joined(before));
        // No db folder may be made inside any of the program's folders.
        for (const char* sub : { "db/db", "db/images/db", "db/media/db", "db/papers/db", "db/papers/2026/db" })
            EXPECT_FALSE(QFileInfo::exists(folder->file(QLatin1String(sub)))) << sub;
        delete w;
    }
    // While a database elsewhere is in use, the program's own "db" folder is still no destination,
    // and neither is the folder of that database.
    QTemporaryDir elsewhere;
    // The image path is pointed elsewhere, so the database in use counts as one outside the
    // program folder. The guard puts the path back when the test body ends, before the next test.
    const QString keptImages = modMainModule::QuestionImagePath;
    modMainModule::QuestionImagePath = elsewhere.path() + QStringLiteral("/images");
    const auto restore = qScopeGuard([&] { modMainModule::QuestionImagePath = keptImages; });
    // The program's own db/papers stays refused, and so does elsewhere itself, the folder holding
    // the image path.
    for (const QString& destination : { folder->file(QStringLiteral("db/papers")), elsewhere.path() }) {
        SCOPED_TRACE(destination.toStdString());
        frmExportToDB* w = exportWindow({ 0 });
        w->txtDestinationPath()->setText(destination);
        dialogs->clear();
        dialogs->answer(1);
        w->lblExport_Click();
        EXPECT_TRUE(dialogs->saw(
            QStringLiteral(" is a folder of the database in use or lies in the program's database folder")));
        EXPECT_FALSE(QFileInfo::exists(destination + QStringLiteral("/db")));
        delete w;
    }
}

// Cancel at the confirmation leaves the destination as it was: no blank copy and no folder the export
// made for it; a folder that was there before stays.
TEST_F(TransferWindowsTest, CancelAtTheConfirmationLeavesNothingBehind)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    // The folders under the destination before the export.
    const char* const cases[] = { "", "db", "db,db/images" };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        QTemporaryDir destination;
        // SkipEmptyParts makes the empty case an empty list rather than a list of one empty name.
        const QStringList before = QString::fromLatin1(c).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& sub : before)
            ASSERT_TRUE(QDir(destination.path()).mkpath(sub));
        frmExportToDB* w = exportWindow({ 0 });
        w->txtDestinationPath()->setText(destination.path());
        dialogs->clear();
        dialogs->answer(2); // Cancel at "Export Confirmation"
        w->lblExport_Click();
        // The confirmation must be reached: a refusal before it would also leave nothing behind
        // and would prove nothing here.
        ASSERT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to export data to ")));
        QStringList left;
        // Hidden entries are listed too, so a dotted temporary or lock file left behind also fails
        // the comparison.
        QDirIterator it(
            destination.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            left << QDir(destination.path()).relativeFilePath(it.next());
        // Sorted because the iterator's order is not fixed; the cases already list their folders
        // in sorted order.
        left.sort();
        EXPECT_EQ(joined(left), joined(before));
        delete w;
    }
}

TEST_F(TransferWindowsTest, AFailedExportLeavesTheEarlierDatabaseAsItWas)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    // A first export of Physics alone makes the earlier database whose bytes the failed export
    // must not change.
    const QString file = target.path() + QStringLiteral("/db/Brenlow.mdb");
    frmExportToDB* w = exportWindow({ 0 });
    w->txtDestinationPath()->setText(target.path());
    dialogs->answer(1);
    w->lblExport_Click();
    ASSERT_EQ(dialogs->last().text, QStringLiteral("Export completed successfully."));
    const QByteArray earlier = readBytes(file);
    delete w;

    // An answer of Chemistry that cannot be copied stops the content run after Physics is written.
    local().execute(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, RecordGUID) "
                                   "VALUES (1599, 1500, 0, '', NULL)"));
    // Answer 1599 hangs on question 1500, which is Chemistry's (15 times 100), and has a NULL
    // RecordGUID. The test expects that row to stop the copy with an Invalid use of Null message
    // after Physics is written.
    w = exportWindow({ 0, 1 });
    w->txtDestinationPath()->setText(target.path());
    dialogs->clear();
    dialogs->answer(6); // replace the earlier database
    dialogs->answer(1);
    w->lblExport_Click();
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Export completed successfully.")));
    // The error is shown under the location Export To DB.
    EXPECT_EQ(dialogs->last().location, QStringLiteral("Export To DB"));
    EXPECT_TRUE(dialogs->last().text.contains(QStringLiteral("Invalid use of Null")))
        << dialogs->last().text.toStdString();
    // The earlier bytes stay, with no unfinished copy or journal left beside them.
    EXPECT_EQ(readBytes(file), earlier);
    EXPECT_EQ(QDir(target.path() + QStringLiteral("/db")).entryList(QDir::Files), QStringList { "Brenlow.mdb" });
    delete w;
}

namespace {

// What one run of the exporter program gave: whether it ended by a crash exit, and each non-empty
// line it printed.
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
    // QL_EXPORTER is a macro giving the exporter program's path. Its arguments are the program
    // folder, the destination, the subject list rows comma-separated, and where to stop.
    child.start(QStringLiteral(QL_EXPORTER), { programFolder, destination, rows, stop });
    ChildRun run;
    // Two minutes at most. A run that does not end is killed and waited for, so it no longer
    // writes into the folder the next run uses, and the test fails.
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the export did not end: " << stop.toStdString();
    }
    // A run cut off at its stop is expected to end by a crash exit; a run with stop none must not.
    run.killed = child.exitStatus() == QProcess::CrashExit;
    // The lines the tests read start with "shown: " for a message the exporter displayed, or with
    // "tick " for a point at which it may be stopped.
    run.lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

// The database the export of all three subjects makes, checked row by row; an empty text when it
// is whole, else what is wrong.
QString wholeExport(const QString& file)
{
    // Any exception, such as a file that does not open, becomes the returned text, so the caller
    // prints the reason and the test goes on.
    try {
        db::Connection c;
        c.open(file, modMainModule::DatabaseKey());
        if (c.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
            return QStringLiteral("integrity check fails");
        // Counts for all three subjects: one subject, chapter, topic and card each. For questions
        // and answers it is the one from addCourse plus the two the cut-off test adds per subject,
        // 3 + 6.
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
            // The first table whose count differs is named with the count it gives, e.g. SELECT
            // COUNT(*) FROM CC_Question gives 3.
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
            // New ids are the subject's question id plus 1 or 2, e.g. 1201 and 1202 for Physics,
            // in chapter and topic 120.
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
    // List rows 0, 1 and 2: all three subjects.
    const QString all = QStringLiteral("0,1,2");

    // A whole export of the three subjects elsewhere tells how many turns the two runs take.
    QTemporaryDir measure;
    // Run to its end with stop none in a folder of its own, so that its tick lines list every
    // point at which a later run can be stopped.
    const ChildRun whole = exportInAnotherProgram(folder->path(), measure.path(), all, QStringLiteral("none"));
    ASSERT_FALSE(whole.killed);
    ASSERT_TRUE(whole.lines.contains(QStringLiteral("shown: Export completed successfully.")))
        << whole.lines.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(wholeExport(measure.path() + QStringLiteral("/db/Brenlow.mdb")), QString());
    // From each tick line, word 1 (counting from 0) is the tick number and word 3 the run it falls
    // in; the map keys each tick to its run.
    QMap<int, int> runOfTick;
    for (const QString& line : whole.lines)
        if (line.startsWith(QLatin1String("tick ")))
            runOfTick.insert(
                line.section(QLatin1Char(' '), 1, 1).toInt(), line.section(QLatin1Char(' '), 3, 3).toInt());
    // Both runs must have ticks, or the cuts below would not reach into the second.
    ASSERT_TRUE(runOfTick.values().contains(1) && runOfTick.values().contains(2)) << "turns in both runs";

    // The earlier database: Physics alone.
    ASSERT_FALSE(
        exportInAnotherProgram(folder->path(), target.path(), QStringLiteral("0"), QStringLiteral("none")).killed);
    // The Physics-only database, which each cut must either leave as it is or replace whole.
    const QByteArray earlier = readBytes(file);
    ASSERT_FALSE(earlier.isEmpty());

    // Stops in order: at the confirmation, at every tick of the measured run, then at done, where
    // the expectation below is that the new database is already in place.
    QStringList stops { QStringLiteral("confirm") };
    for (int tick : runOfTick.keys())
        stops << QString::number(tick);
    stops << QStringLiteral("done");
    bool leftUnfinished = false;
    for (const QString& stop : stops) {
        SCOPED_TRACE(stop.toStdString());
        // A cut at done replaces the earlier file, so the earlier bytes are written back before a
        // run whenever they differ. QMap keys come sorted, so the ticks run in order and done
        // comes last.
        if (readBytes(file) != earlier)
            writeBytes(file, earlier);
        const ChildRun cut = exportInAnotherProgram(folder->path(), target.path(), all, stop);
        // Every stop, done included, must end the run by a crash exit.
        EXPECT_TRUE(cut.killed);
        const bool isEarlier = readBytes(file) == earlier;
        // Only the cut at done may find the new database; every earlier cut must find the earlier
        // bytes.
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
                // A leftover must go by the unfinished name; the last export below has to clear
                // such files.
                EXPECT_TRUE(name.startsWith(QLatin1String("Brenlow.mdb.unfinished"))) << name.toStdString();
                leftUnfinished = true;
            }
    }
    // At least one cut must have left a copy, or the clearing checked below would prove nothing.
    EXPECT_TRUE(leftUnfinished) << "some cut left its unfinished copy behind";

    // The next export clears what the cut-off ones left and makes the whole database.
    writeBytes(file, earlier);
    // A whole run started from the earlier file. It must clear every leftover of the cuts and
    // leave the complete database.
    ASSERT_FALSE(exportInAnotherProgram(folder->path(), target.path(), all, QStringLiteral("none")).killed);
    EXPECT_EQ(wholeExport(file), QString());
    // Only the database remains; the lock file is allowed.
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
    // Positional arguments: $1 disk size, $2 mount folder, $3 exporter, $4 program folder, $5 and
    // $6 the two row lists, $7 the folder the disk is copied into. set -e ends the script at the
    // first failing command. The disk is copied out after each export because the mount is gone
    // once the namespace ends.
    const QString script = QStringLiteral("set -e\n"
                                          "mount -t tmpfs -o size=\"$1\" quizloom-test \"$2\"\n"
                                          "\"$3\" \"$4\" \"$2\" \"$5\" none\n"
                                          "mkdir -p \"$7/first\" \"$7/second\"\n"
                                          "cp -a \"$2/.\" \"$7/first/\"\n"
                                          "\"$3\" \"$4\" \"$2\" \"$6\" none\n"
                                          "cp -a \"$2/.\" \"$7/second/\"\n");
    QProcess child;
    // unshare makes a user namespace in which the caller maps to root, and a mount namespace of
    // its own, so mount can add the tmpfs without real root and outside the test nobody sees it.
    // The word sh after the script becomes $0 of sh -c.
    child.start(QStringLiteral("unshare"),
        { QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("sh"),
            QStringLiteral("-c"), script, QStringLiteral("sh"), QString::number(bytes), disk,
            QStringLiteral(QL_EXPORTER), programFolder, first, second, saved });
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        ADD_FAILURE() << "the exports did not end";
    }
    // Any failing step, the mount included, gives a non-zero code; standard error says which.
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
    // Ids are s*1000+q, 15001 to 15200 and 16001 to 16200, clear of addCourse's. Each text holds
    // 10000 w's, 2,000,000 characters per subject before scrambling.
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
    // Size of a Physics-only export on a roomy disk, the base of the disk sizes below.
    const qint64 physics = QFileInfo(roomy.path() + QStringLiteral("/db/Brenlow.mdb")).size();
    ASSERT_FALSE(
        exportInAnotherProgram(folder->path(), roomy.path(), QStringLiteral("0,1,2"), QStringLiteral("none")).killed);
    const qint64 all = QFileInfo(roomy.path() + QStringLiteral("/db/Brenlow.mdb")).size();
    // The three-subject database must be more than 3 MB larger, so that the sizes below fall
    // between the steps as the case names say.
    ASSERT_GT(all, physics + 3000000);

    // Disks on which the export of Physics fits and the export of all three subjects beside it does
    // not, running out at each step.
    const struct
    {
        const char* name;
        // After the first export of Physics the free room is about bytes minus physics: 100000,
        // then physics plus 1000000, then all plus 1000000.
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
        // First Physics alone, then all three over it on the same small disk.
        const QStringList lines = exportsOnASmallDisk(
            folder->path(), disk.path(), c.bytes, QStringLiteral("0"), QStringLiteral("0,1,2"), saved.path());
        const QString earlier = saved.path() + QStringLiteral("/first/db/Brenlow.mdb");
        const QString after = saved.path() + QStringLiteral("/second/db/Brenlow.mdb");
        const std::string output = lines.join(QLatin1Char('\n')).toStdString();
        // Exactly one success, the first export's; the second must fail.
        ASSERT_EQ(lines.count(QStringLiteral("shown: Export completed successfully.")), 1) << output;
        // The failure's message is the last the second export shows.
        QString shown;
        for (const QString& line : lines)
            if (line.startsWith(QLatin1String("shown: ")))
                shown = line;
        // The message names the db folder on the small disk, whichever step ran out.
        EXPECT_TRUE(shown.startsWith(
            QStringLiteral("shown: The disk that holds the folder '%1/db' is full: the ").arg(disk.path())))
            << output;
        EXPECT_TRUE(
            shown.endsWith(QStringLiteral(" Make room on it, or choose a folder on another disk, and try again.")))
            << output;
        // The file after the failed export is byte for byte the one the first export left.
        EXPECT_EQ(readBytes(after), readBytes(earlier)) << "the earlier database stays as it was";
        {
            db::Connection c;
            c.open(after, modMainModule::DatabaseKey());
            EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Subject")).toLongLong(), 1);
        }
        // No unfinished copy, journal or log is left; only the lock file is allowed.
        QStringList left = QDir(saved.path() + QStringLiteral("/second/db")).entryList(QDir::Files);
        left.removeAll(QStringLiteral("Brenlow.mdb-lock"));
        EXPECT_EQ(left, QStringList { "Brenlow.mdb" }) << "nothing of the failed export is left";
    }
}

TEST_F(TransferWindowsTest, PicturesOfAMovedDatabaseAreCopiedAndThoseNotCopiedAreShown)
{
    const QString images = folder->file(QStringLiteral("db/images"));
    addCourse(local(), images);
    // This picture exists only in the program's images folder, while the question below names it
    // by an absolute path of another place ending in db/images/moved.png.
    writeBytes(images + QStringLiteral("/moved.png"), "moved picture");
    // Question 1201, in Physics' chapter and topic 120, names three pictures: moved.png by a
    // foreign absolute path, gone.bmp, which does not exist, and a relative path climbing out of
    // the images folder.
    local().execute(
        QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, QuestionLevelID, "
                       "QuestionText, Marks, IsDemo, RecordGUID, IsApproved) VALUES (1201, 120, 120, 1, 1, ?, 2, 0, "
                       "'Q1201', 1)"),
        { scrambled(QStringLiteral("<P><IMG src=\"/home/teacher/old-place/db/images/moved.png\"> "
                                   "<IMG src=\"gone.bmp\"> <IMG src=\"../../etc/passwd\"></P>")) });
    frmExportToDB* w = exportWindow({ 0 });
    w->txtDestinationPath()->setText(target.path());
    dialogs->answer(1);
    w->lblExport_Click();
    const QString copied = target.path() + QStringLiteral("/db/images");
    // moved.png is found by its file name in the program's images folder and copied.
    EXPECT_EQ(readBytes(copied + QStringLiteral("/moved.png")), QByteArray("moved picture"));
    ASSERT_GE(dialogs->count(), 2);
    // The success message comes second to last; a list of the file problems is shown after it.
    EXPECT_EQ(dialogs->asked().at(dialogs->count() - 2).text, QStringLiteral("Export completed successfully."));
    // The problems listed are the missing picture, named under the program's images folder, and
    // the refused reference as it was written.
    EXPECT_EQ(dialogs->last().text,
        dbsync::FileProblemsMessage({ QStringLiteral("Missing file: ") + images + QStringLiteral("/gone.bmp"),
            QStringLiteral("Picture reference refused: ../../etc/passwd") }));
    delete w;
    db::Connection dest;
    dest.open(target.path() + QStringLiteral("/db/Brenlow.mdb"), modMainModule::DatabaseKey());
    // In the exported text both accepted references point into the destination's images folder,
    // gone.bmp included although it was not copied; the refused reference stays as written.
    EXPECT_EQ(
        modMainModule::DecryptText(
            dest.scalar(QStringLiteral("SELECT QuestionText FROM CC_Question WHERE RecordGUID = 'Q1201'")).toString(),
            1),
        QStringLiteral("<P><IMG src=\"%1/moved.png\"> <IMG src=\"%1/gone.bmp\"> <IMG src=\"../../etc/passwd\"></P>")
            .arg(copied));
}

TEST_F(TransferWindowsTest, AMissingBlankDatabaseStopsAfterTheFolders)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    // The blank database the export copies from is removed from the program folder.
    ASSERT_TRUE(QFile::remove(folder->file(QStringLiteral("Blank_Brenlow.mdb"))));
    frmExportToDB* w = exportWindow({ 0 });
    w->txtDestinationPath()->setText(target.path());
    // No answer is queued: the message must come before any question.
    w->lblExport_Click();
    EXPECT_EQ(dialogs->texts(),
        QStringList { QStringLiteral("Could not find blank database file blank_Brenlow.mdb. Make sure it is present "
                                     "in folder ")
            + folder->file(QString()).chopped(1) + QStringLiteral("/") });
    // The folders are made before the blank is looked for, and they stay.
    for (const char* sub : { "db", "db/images", "db/media" })
        EXPECT_TRUE(QDir(target.path() + QLatin1Char('/') + QLatin1String(sub)).exists()) << sub;
    // The db folder holds no file afterwards.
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
        // The blank opens under the program's key but holds only one table, of no use to the
        // export.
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
    // After the failure the selection frame is hidden.
    EXPECT_TRUE(w->findChild<QGroupBox*>(QStringLiteral("fraBCSSelection"))->isHidden())
        << "only the title and the close image stay";
    dialogs->clear();
    // Yes to the close question; exactly one question is asked.
    dialogs->answer(6);
    EXPECT_TRUE(w->CloseForm()) << "after a failed export the close question is asked";
    EXPECT_EQ(dialogs->count(), 1);
}

TEST_F(TransferWindowsTest, ALimitedUserSeesOnlyTheAllowedClassesAndSubjects)
{
    addCourse(local(), folder->file(QStringLiteral("db/images")));
    // A second class, arts, with subject Art (id 20), so that a limit can be seen hiding a whole
    // class.
    local().execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (11, 4, 'arts')"));
    local().execute(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (20, 11, 'Art')"));
    struct Case
    {
        QString allowed;
        int classes;
        QStringList subjects;
    };
    // An empty text means no limit: both classes, and science's three subjects. 15,16 leaves only
    // science, with Chemistry and Biology. 0 matches no subject, so no class is listed and no
    // subject is shown.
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

namespace {

// --- every column a user wrote, through the export and the import ---------------------------------

// Columns the transfer stamps afresh on purpose: a row's own id (the key), its dates and its upload
// state. Every other column arrives as the source holds it.
bool stampedAfresh(const QString& column)
{
    // Matched without regard to case, so a column declared in any case is skipped.
    static const QStringList stamped { "InsertedDate", "LastUpdateDate", "UploadStatus", "dataSyncState" };
    return stamped.contains(column, Qt::CaseInsensitive);
}

struct SchemaColumn
{
    QString name;
    QString type;
    QVariant defaultValue;
    bool key = false;
};

// The columns of a table as the schema makes them, read from a new database.
QList<SchemaColumn> schemaColumns(const QString& table)
{
    // Built on the first call and shared by every later one for the whole test program; a
    // function-local static is initialised once, so the lambda runs once.
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString path = dir.filePath(QStringLiteral("schema.mdb"));
        TestProgramFolder::makeDatabase(path);
        return path;
    }();
    db::Connection c;
    c.open(file, modMainModule::DatabaseKey());
    // The table name is spliced into the text; callers pass the fixed names of the table lists.
    db::Statement st(c, QStringLiteral("PRAGMA table_info(%1)").arg(table));
    QList<SchemaColumn> columns;
    // table_info columns: 1 is the name, 2 the type, 4 the default, 5 the primary-key position,
    // which is 0 for a column outside the key.
    while (st.step())
        columns.append(
            { st.value(1).toString(), st.value(2).toString().toUpper(), st.value(4), st.value(5).toInt() > 0 });
    return columns;
}

// The rows of the table whose column holds something other than its default.
qint64 rowsSet(db::Connection& c, const QString& table, const SchemaColumn& column)
{
    // The default is SQL text as the schema holds it, so it is spliced back in as an expression.
    // IS NOT also compares NULLs. A column with default 0 gives WHERE col IS NOT NULL AND col IS
    // NOT (0), so a row counts only when it holds a value other than 0.
    const QString defaultValue = column.defaultValue.isNull() ? QStringLiteral("NULL") : column.defaultValue.toString();
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL AND %2 IS NOT (%3)")
                    .arg(table, column.name, defaultValue))
        .toLongLong();
}

// What a column that refers to another row points at, told alike in every file: a board, class,
// subject or submitter by its name (the transfer matches them by name), any other row by its
// RecordGUID. Keys are not compared; only columns that refer to another table's key are here.
QString pointsAt(const QString& column)
{
    // Keys are lower-case and the column is lower-cased to look them up, so SubjectId and
    // SubjectID both match.
    static const QHash<QString, QString> targets {
        { QStringLiteral("boardid"), QStringLiteral("SELECT BoardName FROM CC_Board r WHERE r.BoardID") },
        { QStringLiteral("classid"), QStringLiteral("SELECT ClassName FROM CC_Class r WHERE r.ClassID") },
        { QStringLiteral("subjectid"), QStringLiteral("SELECT SubjectName FROM CC_Subject r WHERE r.SubjectID") },
        { QStringLiteral("submitterid"),
            QStringLiteral("SELECT FirstName || ' ' || LastName FROM CC_Submitter r WHERE r.SubmitterID") },
        { QStringLiteral("chapterid"), QStringLiteral("SELECT RecordGUID FROM CC_Chapter r WHERE r.ChapterID") },
        { QStringLiteral("topicid"), QStringLiteral("SELECT RecordGUID FROM CC_Topic r WHERE r.TopicID") },
        { QStringLiteral("groupid"),
            QStringLiteral("SELECT RecordGUID FROM CC_Questions_Comprehensive r WHERE r.GroupID") },
        { QStringLiteral("questionid"), QStringLiteral("SELECT RecordGUID FROM CC_Question r WHERE r.QuestionID") },
    };
    const QString target = targets.value(column.toLower());
    // A correlated subquery on the compared table's alias t: ChapterID gives (SELECT RecordGUID
    // FROM CC_Chapter r WHERE r.ChapterID = t.ChapterID). Columns outside the map give an empty
    // text and are compared by their own value.
    return target.isEmpty() ? QString() : QStringLiteral("(%1 = t.%2)").arg(target, column);
}

// A table's rows as the comparison sees them: by the row's identity (its RecordGUID, or what it
// refers to when it has none), each compared column's value as text.
using Rows = QMap<QString, QMap<QString, QString>>;

Rows comparableRows(db::Connection& c, const QString& table)
{
    QStringList names;
    QStringList expressions;
    QStringList identity;
    bool hasGuid = false;
    for (const SchemaColumn& column : schemaColumns(table)) {
        // RecordGUID is noted before the skip below, so the identity uses it even if it were a key
        // column.
        if (column.name.compare(QLatin1String("RecordGUID"), Qt::CaseInsensitive) == 0)
            hasGuid = true;
        if (column.key || stampedAfresh(column.name))
            continue;
        const QString target = pointsAt(column.name);
        names << column.name;
        expressions << (target.isEmpty() ? QStringLiteral("t.") + column.name : target);
        if (!target.isEmpty())
            identity << target;
    }
    // Without RecordGUID the identity is the referred-to values joined by '/'; a row pointing only
    // at question Q200 is known as Q200. Rows with the same identity share one map entry, and the
    // later one is kept.
    const QString id = hasGuid ? QStringLiteral("t.RecordGUID") : identity.join(QStringLiteral(" || '/' || "));
    db::Statement st(
        c, QStringLiteral("SELECT %1, %2 FROM %3 t").arg(id, expressions.join(QStringLiteral(", ")), table));
    Rows rows;
    while (st.step()) {
        QMap<QString, QString> values;
        for (int i = 0; i < names.size(); ++i) {
            // Column 0 is the identity, so the values start at 1.
            const QVariant v = st.value(i + 1);
            // NULL is written <null> so it differs from an empty text.
            values.insert(names.at(i), v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        rows.insert(st.value(0).toString(), values);
    }
    return rows;
}

void expectSameRows(db::Connection& source, db::Connection& dest, const QString& table)
{
    SCOPED_TRACE(table.toStdString());
    const Rows expected = comparableRows(source, table);
    const Rows arrived = comparableRows(dest, table);
    // An empty source table would let the comparison pass with nothing compared.
    ASSERT_FALSE(expected.isEmpty());
    // The same identities must be on both sides; a value missing below reads as an empty text.
    EXPECT_EQ(arrived.keys(), expected.keys());
    for (auto row = expected.cbegin(); row != expected.cend(); ++row)
        for (auto value = row->cbegin(); value != row->cend(); ++value)
            EXPECT_EQ(arrived.value(row.key()).value(value.key()).toStdString(), value->toStdString())
                << table.toStdString() << "." << value.key().toStdString() << " of " << row.key().toStdString();
}

// The tables an export writes, and those of them an import of a subject's chapters writes.
const QStringList kExportTables { "CC_Submitter", "CC_Board", "CC_Class", "CC_Subject", "CC_Chapter", "CC_Topic",
    "CC_Formula", "CC_FlashCard", "CC_Questions_Comprehensive", "CC_Question", "CC_Answer", "CC_Operator",
    "CC_QuestionYear" };
// The import writes into a local subject that already exists, so board, class, subject, submitter
// and formula rows are left out of its comparison.
const QStringList kImportTables { "CC_Chapter", "CC_Topic", "CC_FlashCard", "CC_Questions_Comprehensive", "CC_Question",
    "CC_Answer", "CC_Operator", "CC_QuestionYear" };

// One subject, "Mathematics", with a comprehension group of two sub-questions of different types and
// durations, a single-correct question, their answers, reference rows and tags, a chapter with tips,
// a topic, a formula and a flash card with a media file, each column set to something other than
// its default.
void addWrittenSubject(db::Connection& c, const QString& mediaFolder)
{
    // One date for every dated column; as a stamped value it is never compared, only made to
    // differ from the default.
    const QString stamp = QStringLiteral("2021-03-04 05:06:07");
    // Submitter 3, Ann Lee; the new program folder's own Ann Lee has id 1, so only the name can
    // match them.
    c.execute(QStringLiteral("INSERT INTO CC_Submitter (SubmitterID, FirstName, LastName, LastUpdateDate, RecordGUID, "
                             "dataSyncState) VALUES (3, 'Ann', 'Lee', ?, 'S3', 0)"),
        { stamp });
    c.execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, Description, InsertedDate, LastUpdateDate, "
                             "RecordGUID, dataSyncState) VALUES (4, 'State', 'state board', ?, ?, 'B4', 0)"),
        { stamp, stamp });
    c.execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName, Description, InsertedDate, "
                             "LastUpdateDate, RecordGUID, dataSyncState) VALUES (10, 4, 'Ten', 'class ten', ?, ?, "
                             "'C10', 0)"),
        { stamp, stamp });
    c.execute(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName, Description, TipsTricks, "
                             "NegativePercent, PassingScore, InsertedDate, LastUpdateDate, RecordGUID, dataSyncState) "
                             "VALUES (100, 10, 'Mathematics', 'numbers', 'check units', 25, 40.5, ?, ?, 'U100', 0)"),
        { stamp, stamp });
    c.execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName, Description, "
                             "Summary, SubmitDate, Weightage, SubmitterID, TipsTricks, InsertedDate, LastUpdateDate, "
                             "RecordGUID, dataSyncState) VALUES (50, 100, 2.5, 'Algebra', 'letters for numbers', ?, "
                             "'2020-02-03', 7, 3, 'balance both sides', ?, ?, 'H50', 0)"),
        { scrambled(QStringLiteral("<P>what the chapter says</P>")), stamp, stamp });
    c.execute(QStringLiteral("INSERT INTO CC_Topic (TopicID, ChapterID, TopicNo, TopicName, TopicDescription, "
                             "InsertedDate, LastUpdateDate, RecordGUID, dataSyncState) VALUES (70, 50, 3, "
                             "'Equations', 'one unknown', ?, ?, 'T70', 0)"),
        { stamp, stamp });
    c.execute(QStringLiteral("INSERT INTO CC_Formula (FormulaID, SubjectID, FormulaName, FormulaText, LastUpdateDate, "
                             "RecordGUID) VALUES (5, 100, 'square', 'a*a', ?, 'F5')"),
        { stamp });
    c.execute(
        QStringLiteral("INSERT INTO CC_FlashCard (FlashCardID, ChapterID, TopicID, FlashCardText, MMFileName, "
                       "Sequence, LastUpdateDate, RecordGUID, dataSyncState) VALUES (8, 50, 70, ?, 'clip.wav', 4, "
                       "?, 'FC8', 0)"),
        { scrambled(QStringLiteral("<P>x + 1 = 2</P>")), stamp });
    writeBytes(mediaFolder + QStringLiteral("/clip.wav"), "clip");
    c.execute(QStringLiteral("INSERT INTO CC_Questions_Comprehensive (GroupID, QuestionText, InsertedDate, "
                             "LastUpdateDate, RecordGUID) VALUES (9, ?, ?, ?, 'P9')"),
        { scrambled(QStringLiteral("<P>Read the passage.</P>")), stamp, stamp });
    // One entry per question: type and subtype ids, group (0 for none), duration, the flags and a
    // tag that also becomes its question year.
    struct Question
    {
        qint64 id;
        int type;
        int subType;
        int group;
        int duration;
        int flags; // IsDemo, QuestionOnly, ProbableQuestion and IsApproved alike
        const char* tag;
    };
    // The passage's sub-questions are a single-correct (1) and a true/false (4) one.
    const Question questions[] = {
        { 200, 11, 1, 9, 5, 1, "Board 2019" },
        { 201, 11, 4, 9, 7, 0, "Board 2020" },
        { 202, 1, 0, 0, 3, 1, "Olympiad" },
    };
    for (const Question& q : questions) {
        const QString guid = QStringLiteral("Q%1").arg(q.id);
        // UploadStatus and dataSyncState are stamped columns, so fixed values are enough.
        c.execute(QStringLiteral("INSERT INTO CC_Question (QuestionID, ChapterID, TopicID, QuestionTypeID, "
                                 "SubQuestionTypeId, QuestionLevelID, QuestionText, Hint, Marks, Duration, "
                                 "Explanation, IsDemo, QuestionOnly, ProbableQuestion, InsertedDate, LastUpdateDate, "
                                 "RecordGUID, Tag, GroupId, UploadStatus, dataSyncState, IsApproved) "
                                 "VALUES (?, 50, 70, ?, ?, 2, ?, ?, 2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'done', 0, ?)"),
            { q.id, q.type, q.subType, scrambled(QStringLiteral("<P>question %1</P>").arg(q.id)),
                scrambled(QStringLiteral("<P>hint %1</P>").arg(q.id)), q.duration,
                scrambled(QStringLiteral("<P>because %1</P>").arg(q.id)), q.flags, q.flags, q.flags, stamp, stamp, guid,
                QLatin1String(q.tag), q.group, q.flags });
        // One operator row and one year row per question, each with the question's id as its own
        // id.
        c.execute(QStringLiteral("INSERT INTO CC_Operator (ID, OperatorId, QuestionId, InsertedDate, LastUpdateDate) "
                                 "VALUES (?, 'alice', ?, ?, ?)"),
            { q.id, q.id, stamp, stamp });
        c.execute(QStringLiteral("INSERT INTO CC_QuestionYear (QuestionYearID, QuestionID, QuestionYear, "
                                 "LastUpdateDate, RecordGUID) VALUES (?, ?, ?, ?, ?)"),
            { q.id, q.id, QLatin1String(q.tag), stamp, guid + QStringLiteral("-Y") });
        // Two answers for each question, with ids q.id*10+1 and +2 (2001 and 2002 for question
        // 200); the first is correct, and CorrectSequence follows i.
        for (int i = 1; i <= 2; ++i)
            c.execute(QStringLiteral("INSERT INTO CC_Answer (AnswerID, QuestionID, IsCorrect, AnswerText, "
                                     "CorrectSequence, InsertedDate, LastUpdateDate, RecordGUID) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                { q.id * 10 + i, q.id, i == 1 ? 1 : 0, scrambled(QStringLiteral("<P>answer %1</P>").arg(i)), i, stamp,
                    stamp, guid + QStringLiteral("-A%1").arg(i) });
    }
    // A column added to these tables later is filled here too, so that a transfer leaving it behind
    // is caught without this test knowing its name.
    for (const QString& table : kExportTables)
        for (const SchemaColumn& column : schemaColumns(table)) {
            // Every non-key column that no row sets yet is filled by type: INTEGER gets 3, NUMERIC
            // gets 2.5, and any other type, such as VARCHAR, gets the column's name followed by "
            // text". The UPDATE has no WHERE, so every row of the table gets the value.
            if (column.key || rowsSet(c, table, column) > 0)
                continue;
            const QVariant value = column.type == QLatin1String("INTEGER") ? QVariant(3)
                : column.type == QLatin1String("NUMERIC")                  ? QVariant(2.5)
                                                          : QVariant(column.name + QStringLiteral(" text"));
            c.execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table, column.name), { value });
        }
}

} // namespace

TEST_F(TransferWindowsTest, EveryColumnAUserWroteArrivesThroughTheExportAndTheImportInAnotherProgramFolder)
{
    // The flash card's media file goes in the program's media folder.
    addWrittenSubject(local(), folder->file(QStringLiteral("db/media")));
    // The export window in the first program folder.
    auto* out = new frmExportToDB;
    // chooseRow picks by shown text, because board and class ids differ between program folders.
    ASSERT_TRUE(chooseRow(out->cboBoard(), QStringLiteral("State")));
    ASSERT_TRUE(chooseRow(out->cboClass(), QStringLiteral("Ten")));
    out->lstSubjects()->setSelected(0, true);
    // The destination is out, which is moved after the export.
    out->txtDestinationPath()->setText(target.path() + QStringLiteral("/out"));
    QDir().mkpath(target.path() + QStringLiteral("/out"));
    dialogs->answer(1);
    out->lblExport_Click();
    ASSERT_EQ(dialogs->last().text, QStringLiteral("Export completed successfully."));
    delete out;

    // The folder moves (to another computer); the first program folder's database is kept to compare.
    const QString moved = target.path() + QStringLiteral("/moved");
    // The rename moves the database with its images and media, so nothing may still refer to the
    // old folder.
    ASSERT_TRUE(QDir().rename(target.path() + QStringLiteral("/out"), moved));
    const QString written = target.path() + QStringLiteral("/written.mdb");
    // A copy of the first program's database, needed because the fixture's folder is replaced
    // below.
    ASSERT_TRUE(QFile::copy(folder->databasePath(), written));

    // A new program folder, whose user has made the same board, class and subject and the same
    // submitter, imports the subject through the import window.
    folder.reset();
    folder = std::make_unique<TestProgramFolder>();
    local().execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName, RecordGUID) VALUES (1, 'State', 'b1')"));
    local().execute(
        QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName, RecordGUID) VALUES (2, 1, 'Ten', 'c2')"));
    local().execute(QStringLiteral(
        "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName, RecordGUID) VALUES (6, 2, 'Mathematics', 'u6')"));
    local().execute(QStringLiteral(
        "INSERT INTO CC_Submitter (SubmitterID, FirstName, LastName, RecordGUID) VALUES (1, 'Ann', 'Lee', 's1')"));
    auto* in = new frmImportData;
    in->chooseSource(moved + QStringLiteral("/db/Brenlow.mdb"));
    in->lblConnect_Click();
    // Each list holds its one entry on either side, so every choice is row 0.
    for (TwoColumnCombo* list : { in->cboBoard(), in->cboClass(), in->cboSubject(), in->cboDestBoard(),
             in->cboDestClass(), in->cboDestSubject() })
        list->setListIndex(0);
    dialogs->clear();
    dialogs->answer(6);
    in->lblImport_Click();
    ASSERT_EQ(dialogs->last().text, QStringLiteral("Import completed successfully."));
    delete in;

    db::Connection source;
    source.open(written, modMainModule::DatabaseKey());
    db::Connection exported;
    exported.open(moved + QStringLiteral("/db/Brenlow.mdb"), modMainModule::DatabaseKey());
    // Every column of every table holds something other than its default, or the test proves less.
    for (const QString& table : kExportTables)
        for (const SchemaColumn& column : schemaColumns(table)) {
            // Every non-key column must be set somewhere in the source, or a column the transfer
            // left behind would go unnoticed.
            if (!column.key) {
                EXPECT_GT(rowsSet(source, table, column), 0) << table.toStdString() << "." << column.name.toStdString();
            }
        }
    // The export must carry every table whole.
    for (const QString& table : kExportTables)
        expectSameRows(source, exported, table);
    // The import carries only the chapter tables, into the new folder's subject 6.
    for (const QString& table : kImportTables)
        expectSameRows(source, local(), table);
    // The flash card's media file arrived in the new program folder.
    EXPECT_EQ(readBytes(folder->file(QStringLiteral("db/media/clip.wav"))), QByteArray("clip"));
}

TEST_F(TransferWindowsTest, TheCloseImageLightsUnderThePointer)
{
    auto* w = new frmExportToDB;
    // Hovering over lblExport shows the lit image imgExport_1 and hides imgExport_0.
    w->MakeRolloverEffect(QStringLiteral("lblExport"));
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("imgExport_0"))->isHidden());
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("imgExport_1"))->isHidden());
    w->MakeRolloverEffect(QStringLiteral("imgClose"));
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("imgClose_1"))->isHidden());
    // An unknown name changes nothing: the close image stays lit.
    w->MakeRolloverEffect(QStringLiteral("nothing"));
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("imgClose_1"))->isHidden());
    // An empty name turns every image back to its unlit _0 form.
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
    // A second program database X, with its images and media folders laid out like a program
    // folder, to serve as the import source.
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
        // In X, Physics gets id 3 while Chemistry and Biology keep 15 and 16, and the pictures go
        // to X's images.
        addCourse(x, other.path() + QStringLiteral("/db/images"), 3);
        // The local side gets board 1 Home, class 2 ten and subject 7 Own, without RecordGUIDs.
        local().execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'Home')"));
        local().execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (2, 1, 'ten')"));
        local().execute(
            QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (7, 2, 'Own')"));
    }

    frmImportData* connected()
    {
        auto* w = new frmImportData;
        // chooseSource sets the source file; Connect fills the source and destination lists.
        w->chooseSource(source);
        w->lblConnect_Click();
        return w;
    }

    // Source board, class and subject by name; destination board 1, class 2, subject 7.
    void choose(frmImportData* w, const QString& subject)
    {
        w->cboBoard()->setListIndex(0);
        w->cboClass()->setListIndex(0);
        // The source subject is found by name; if no row matches, the subject list stays as it
        // was. Destination rows 0 are Home, ten and Own.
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
    // A symbolic link to the program's database, the second spelling.
    ASSERT_TRUE(QFile::link(own, link));
    // Relative to the current folder, the fourth spelling.
    const QString relative = QDir::current().relativeFilePath(own);
    const QString spellings[] = { own, link, folder->file(QStringLiteral("db/../db/Brenlow.mdb")), relative };
    for (const QString& path : spellings) {
        auto* w = new frmImportData;
        dialogs->clear();
        dialogs->choosePath(path);
        w->lblBrowseAccess_Click();
        // Refused: the path box stays empty.
        EXPECT_TRUE(w->txtAccessFile()->text().isEmpty()) << path.toStdString();
        EXPECT_EQ(dialogs->last().text,
            QStringLiteral("Application's database can't be SOURCE for importing! Please select different source "
                           "database."))
            << path.toStdString();
        delete w;
    }
    // A different database is accepted and shown in the box.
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
    // 4096 bytes of j are no database.
    writeBytes(junk, QByteArray(4096, 'j'));
    auto* w = new frmImportData;
    w->chooseSource(junk);
    w->lblConnect_Click();
    EXPECT_EQ(
        dialogs->last().text, QStringLiteral("The file is no database of this program, or its password differs."));
    // Frame4, which holds the choices, stays hidden.
    EXPECT_TRUE(w->Frame4()->isHidden());
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text(), QString()) << "the key is never shown";

    w->chooseSource(source);
    w->lblConnect_Click();
    EXPECT_FALSE(w->Frame4()->isHidden());
    // One board on each side: State in X, Home locally.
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
    // The chosen source subject's item data is its id, 3 in X.
    ASSERT_EQ(w->cboSubject()->ItemData(w->cboSubject()->ListIndex()), 3);
    dialogs->clear();
    dialogs->answer(6);
    w->lblImport_Click();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Import completed successfully."));
    EXPECT_TRUE(w->Frame4()->isHidden()) << "a completed import hides the selection";

    // One row of each kind arrives, all under local subject 7.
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
    // Physics' picture is copied; Chemistry's is not, though it lies in X's images.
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
        // Question 301, in chapter and topic 30 (Physics in X), names its pictures by a Windows
        // path of another folder and by an absolute path that does not exist here.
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
    // Three dialogs: the question, the success, and the list of file problems.
    ASSERT_EQ(dialogs->count(), 3);
    EXPECT_EQ(dialogs->asked().at(1).text, QStringLiteral("Import completed successfully."));
    // The missing file is named under X's images folder, not under the path the question wrote.
    EXPECT_EQ(dialogs->last().text,
        dbsync::FileProblemsMessage({ QStringLiteral("Missing file: ") + theirs + QStringLiteral("/gone.bmp") }));
    // moved.png is found by its name in X's images and copied.
    EXPECT_EQ(readBytes(folder->file(QStringLiteral("db/images/moved.png"))), QByteArray("moved picture"));
    delete w;
}

TEST_F(ImportWindowTest, DecliningHidesTheSelectionAndTheWindowMayClose)
{
    addBothCourses();
    // Registered so that find() returns it and TearDown unloads it.
    Forms::add(connected());
    auto* w = static_cast<frmImportData*>(Forms::find(QStringLiteral("frmImportData")));
    choose(w, QStringLiteral("Physics"));
    // No at the import question.
    dialogs->answer(7);
    w->lblImport_Click();
    EXPECT_TRUE(w->Frame4()->isHidden());
    EXPECT_FALSE(w->ImportRunning);
    EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM CC_Chapter")), 0);
    dialogs->clear();
    dialogs->answer(6);
    // After declining, closing asks one question, and Yes closes.
    EXPECT_TRUE(w->CloseForm());
    EXPECT_EQ(dialogs->count(), 1) << "the close question is asked";
}

TEST_F(ImportWindowTest, ASourceThatDisappearsGivesTheErrorAndNoSuccess)
{
    addBothCourses();
    frmImportData* w = connected();
    choose(w, QStringLiteral("Physics"));
    // The source file is removed after it was connected and chosen from.
    ASSERT_TRUE(QFile::remove(source));
    dialogs->clear();
    dialogs->answer(6);
    w->lblImport_Click();
    // The question, and at least one error message.
    EXPECT_GE(dialogs->count(), 2);
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Import completed successfully.")));
    EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM CC_Chapter")), 0);
    delete w;
}

// A user allowed Mathematics alone is offered no other subject of the program's file to import into,
// and without one the import does not run.
TEST_F(ImportWindowTest, ALimitedUserImportsOnlyIntoAllowedSubjects)
{
    addBothCourses(); // local subject 7 "Own" under board 1, class 2
    // Subject 7 becomes Mathematics. Class ten gets Science (8) and a new class eleven gets Art
    // (9); neither is allowed.
    local().execute(QStringLiteral("UPDATE CC_Subject SET SubjectName = 'Mathematics' WHERE SubjectID = 7"));
    local().execute(
        QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (8, 2, 'Science')"));
    local().execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (3, 1, 'eleven')"));
    local().execute(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (9, 3, 'Art')"));
    // A user who is not an admin, with only subject 7 allowed.
    modMainModule::CurrentUserIsAdmin = 0;
    modMainModule::AllowedSubjectIds = QStringLiteral("7");
    frmImportData* w = connected();
    ASSERT_TRUE(chooseRow(w->cboDestBoard(), QStringLiteral("Home")));
    // Only ten is listed, since eleven holds no allowed subject.
    EXPECT_EQ(joined(rowTexts(w->cboDestClass())), "ten");
    ASSERT_TRUE(chooseRow(w->cboDestClass(), QStringLiteral("ten")));
    EXPECT_EQ(joined(rowTexts(w->cboDestSubject())), "Mathematics");
    // Science cannot be chosen.
    EXPECT_FALSE(chooseRow(w->cboDestSubject(), QStringLiteral("Science")));

    ASSERT_TRUE(chooseRow(w->cboBoard(), QStringLiteral("State")));
    ASSERT_TRUE(chooseRow(w->cboClass(), QStringLiteral("science")));
    ASSERT_TRUE(chooseRow(w->cboSubject(), QStringLiteral("Physics")));
    dialogs->clear();
    dialogs->answer(6);
    w->lblImport_Click();
    // Without a destination subject the import stops with this message alone, so the queued answer
    // stays unused.
    EXPECT_EQ(joined(dialogs->texts()), "Please select both source and destination Subjects.");
    EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM CC_Chapter")), 0);

    ASSERT_TRUE(chooseRow(w->cboDestSubject(), QStringLiteral("Mathematics")));
    dialogs->clear();
    dialogs->answer(6);
    w->lblImport_Click();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Import completed successfully."));
    EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM CC_Chapter WHERE SubjectID = 7")), 1);
    EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM CC_Chapter WHERE SubjectID <> 7")), 0);
    delete w;
}

TEST_F(ImportWindowTest, TheGeneratorChecksItsInputAndFillsTheSourceFile)
{
    addBothCourses();
    frmImportData* w = connected();
    // Letters are swallowed with the message; digits pass.
    for (QLineEdit* box : { w->txtNumberofChapter(), w->txtNumberofQuestion() }) {
        dialogs->clear();
        // A letter, the character just above 9 in ASCII, and a digit: each non-digit brings the
        // message and is not entered.
        for (const char* key : { "a", ":", "1" }) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QLatin1String(key));
            QApplication::sendEvent(box, &press);
        }
        EXPECT_EQ(box->text(), QStringLiteral("1"));
        EXPECT_EQ(dialogs->texts(),
            (QStringList { QStringLiteral("Please enter Valid Numeric Value."),
                QStringLiteral("Please enter Valid Numeric Value.") }));
    }
    // The question count is emptied; the chapter box keeps its 1.
    w->txtNumberofQuestion()->clear();
    choose(w, QStringLiteral("Physics"));
    dialogs->clear();
    w->lblDummyQuestions_Click();
    // With no question count, this message alone.
    EXPECT_EQ(dialogs->texts(), QStringList { QStringLiteral("Please enter Number of Questions.") });

    w->txtNumberofQuestion()->setText(QStringLiteral("1"));
    dialogs->clear();
    dialogs->answer(6);
    w->lblDummyQuestions_Click();
    // The questions are generated into X only.
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Dummy Questions Generated in selected [Source] database."));
    EXPECT_TRUE(w->Frame4()->isHidden());
    db::Connection x;
    x.open(source, modMainModule::DatabaseKey());
    // X's Physics now has its own chapter and one more.
    EXPECT_EQ(count(x, QStringLiteral("SELECT COUNT(*) FROM CC_Chapter WHERE SubjectID = 3")), 2);
    // 3 from addCourse plus 12 generated.
    EXPECT_EQ(count(x, QStringLiteral("SELECT COUNT(*) FROM CC_Question")), 3 + 12);
    EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM CC_Question")), 0) << "only the source is written";
    delete w;
}
