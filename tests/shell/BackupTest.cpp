// Backup, restore, compaction, the reminder settings, the default approval and the reminder window,
// on a real encrypted database, for the program's own file and for a file elsewhere.

#include "FileBytes.h"
#include "ScriptedDialogs.h"
#include "SecondProgram.h"
#include "SignedInUser.h"
#include "TestProgramFolder.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "shell/BackupService.h"
#include "shell/DatabaseConfig.h"
#include "shell/RegisterAdminForms.h"
#include "shell/frmBackup.h"
#include "shell/frmBackupReminder.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

QStringList filesIn(const QString& folder)
{
    // Lists plain and hidden files directly in the folder, but not subfolders, sorted by name.
    // Tests can then compare a folder's whole file set, lock files included, against an exact
    // list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Every table's row count, so a copy can be compared with its source.
QMap<QString, qint64> rowCounts(db::Connection& c)
{
    QMap<QString, qint64> counts;
    db::Recordset rs;
    // Every table name is read in one full pass before any COUNT(*) query runs on the same
    // connection.
    rs.open(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList tables;
    for (; !rs.eof(); rs.moveNext())
        tables << rs.text(0);
    for (const QString& t : tables)
        counts.insert(t, c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)).toLongLong());
    return counts;
}

// Counts Admin_User rows with the given UserID through a bound parameter. The tests read 1 as
// present and 0 as absent.
qint64 usersNamed(db::Connection& c, const QString& id)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Admin_User WHERE UserID = ?"), { id }).toLongLong();
}

// Fixture for the TEST_F cases. ProgramTest supplies folder and DBConnection, and this class adds
// the scripted dialogs, the backup window and a temporary target folder.
class BackupTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ActiveFormTitle = QStringLiteral("Backup and Restore");
        // QuestionApprovalOn starts off in every test, so tests that compare it with a database's
        // stored setting begin from a known value.
        QuestionApprovalOn = false;
        signInAs(QStringLiteral("admin"), true);
    }
    void TearDown() override
    {
        // Because form is a QPointer, data() is null if the window already deleted itself, and
        // deleting null does nothing. The window goes first, while the database and signed-in user
        // are still in place.
        delete form.data();
        UserRights::signOut();
        ProgramTest::TearDown();
    }

    // Follows the DBConnection global, so after DatabaseConfig::OpenMDB switches files, db() acts
    // on the newly opened file.
    db::Connection& db() { return *DBConnection; }
    frmBackup* open()
    {
        // Any earlier window is deleted first, so each call yields a fresh frmBackup that reads
        // its settings anew. Tests call open() again after editing rows to see what a newly opened
        // window shows.
        delete form.data();
        form = new frmBackup();
        return form;
    }
    QString backupRoot(const QString& chosen) const
    {
        // This is the dated folder a backup made today creates inside the chosen location. The
        // BackupFolderName test at the end shows how the name is built from the date.
        return QDir(chosen).filePath(BackupService::BackupFolderName(QDate::currentDate()));
    }
    // Runs the backup into a folder, answering Yes to its question.
    void backupTo(const QString& chosen)
    {
        // The location goes straight into the text box instead of through a picker. The reply is
        // queued before the click, because the click asks its question at once.
        form->txtBackupFileName()->setText(chosen);
        dialogs.answer(6);
        form->lblGo_Click();
    }
    void restoreFrom(const QString& dbFolder)
    {
        // The restore source is a backup's db folder, not the dated folder above it. The same
        // scripted reply as in backupTo confirms the restore question.
        form->txtRestoreFileName()->setText(dbFolder);
        dialogs.answer(6);
        form->lblRestoreGo_Click();
    }
    void addUser(db::Connection& c, const QString& id)
    {
        // UserID and UserName are both id, with role 0. Tests use such users to mark the
        // database's state before or after a backup.
        c.execute(QStringLiteral("INSERT INTO Admin_User (UserID, UserName, Role) VALUES (?, ?, 0)"), { id, id });
    }

    // Records every message shown by the code under test and hands out queued replies. A question
    // with nothing queued gets No, as the tests' own comments note.
    ScriptedDialogs dialogs;
    // Turns null when the window deletes itself, which the delete calls in TearDown and open()
    // depend on.
    QPointer<frmBackup> form;
    // A temporary folder outside the program folder, used as an allowed backup location and
    // removed with the fixture.
    QTemporaryDir target;
};

} // namespace

TEST_F(BackupTest, BackupCopiesTheDatabaseFolderAndRecordsRowOne)
{
    // A picture and a media file under db let the test check that the whole folder is copied, not
    // only the database file.
    writeBytes(folder->file(QStringLiteral("db/images/q1.png")), "picture");
    writeBytes(folder->file(QStringLiteral("db/media/card.mp3")), "sound");
    open();
    // A fresh database has no T_Backup row, so the label shows the no-backup text.
    EXPECT_EQ(form->lblLastBackupDate()->text(), QStringLiteral("No Backup"));
    // The reminder is ticked with 7 days before backing up. The row the backup writes is expected
    // to carry these values.
    form->Check1()->setChecked(true);
    form->txtdays()->setText(QStringLiteral("7"));

    backupTo(target.path());

    EXPECT_TRUE(dialogs.saw(QStringLiteral("Do you want to continue the backup procedure?")));
    EXPECT_TRUE(dialogs.saw(QStringLiteral("Data backup taken successfully.")));
    const QString copy = backupRoot(target.path()) + QStringLiteral("/db");
    EXPECT_EQ(readBytes(copy + QStringLiteral("/images/q1.png")), QByteArray("picture"));
    EXPECT_EQ(readBytes(copy + QStringLiteral("/media/card.mp3")), QByteArray("sound"));
    {
        db::Connection backup;
        // Opening the copy with the program's key and finding the admin user shows that the copy
        // holds the live data.
        ASSERT_NO_THROW(backup.open(copy + QStringLiteral("/Brenlow.mdb"), TestProgramFolder::key().toUtf8()));
        EXPECT_EQ(usersNamed(backup, QStringLiteral("admin")), 1);
    }
    db::Recordset rs;
    // The first backup writes row ID 1. BackupDate is compared on its first ten characters, the
    // ISO date. DaysReminder is 1 because the box was ticked, and BackupDays is the 7 from the
    // days box.
    rs.open(db(), QStringLiteral("SELECT * FROM T_Backup"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.toLongLong(QStringLiteral("ID")), 1);
    EXPECT_EQ(rs.text(QStringLiteral("BackupDate")).left(10), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(rs.toLongLong(QStringLiteral("DaysReminder")), 1);
    EXPECT_EQ(rs.toLongLong(QStringLiteral("BackupDays")), 7);
    // After the backup the label is refreshed to the same text GetLastBackupDate returns.
    EXPECT_EQ(form->lblLastBackupDate()->text(), GetLastBackupDate());
}

TEST_F(BackupTest, SecondBackupTheSameDayReplacesTheFolder)
{
    open();
    backupTo(target.path());
    const QString root = backupRoot(target.path());
    // A stray file in today's folder and a user added afterwards show whether the second backup
    // replaced the folder or merged into it.
    writeBytes(root + QStringLiteral("/db/leftover.txt"), "old");
    addUser(db(), QStringLiteral("later"));
    dialogs.clear();

    backupTo(target.path());

    EXPECT_TRUE(dialogs.saw(QStringLiteral("Data backup taken successfully.")));
    // Exactly one dated folder remains in the target after two backups on one day.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList { BackupService::BackupFolderName(QDate::currentDate()) });
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/db/leftover.txt")));
    db::Connection backup;
    backup.open(root + QStringLiteral("/db/Brenlow.mdb"), TestProgramFolder::key().toUtf8());
    EXPECT_EQ(usersNamed(backup, QStringLiteral("later")), 1);
    // T_Backup still holds one row, so a repeat backup rewrites the row instead of adding another.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM T_Backup")).toLongLong(), 1);
}

TEST_F(BackupTest, BackupTargetsAreComparedAsFolders)
{
    const QString program = folder->path();
    QDir().mkpath(program + QStringLiteral("/db/images/deep"));
    QDir().mkpath(program + QStringLiteral("/db2"));
    // Dropping the last character gives a sibling folder whose path starts with the program
    // folder's text but is a different folder. For example, a program folder ending in "xyz"
    // yields a sibling ending in "xy".
    const QString prefix = program.left(program.size() - 1); // a text prefix of the program folder
    QDir().mkpath(prefix);
    QDir().mkpath(target.path() + QStringLiteral("/link-parent"));
    // The link lives under the temporary target but points into db/images. A path that looks
    // outside the program therefore resolves into db.
    QFile::link(program + QStringLiteral("/db/images"), target.path() + QStringLiteral("/link-parent/into-db"));
    struct Case
    {
        const char* name;
        QString chosen;
        bool refused;
    };
    // The program folder, db, anything below db (also when reached through the link) and the root
    // are refused. The text-prefix sibling, db2 beside db and the temporary target are accepted,
    // so the check compares resolved folders, not string beginnings.
    const Case cases[] = {
        { "the program folder", program, true },
        { "the db folder", program + QStringLiteral("/db"), true },
        { "a folder inside db", program + QStringLiteral("/db/images/deep"), true },
        { "a link into db", target.path() + QStringLiteral("/link-parent/into-db"), true },
        { "the root", QStringLiteral("/"), true },
        { "a folder whose name is a prefix", prefix, false },
        { "a folder beside db", program + QStringLiteral("/db2"), false },
        { "another folder", target.path(), false },
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        form->txtBackupFileName()->setText(c.chosen);
        form->lblGo_Click(); // the continue question is unscripted: No
        // Each case shows exactly one of the two messages: the refusal for rejected folders, or
        // the continue question for accepted ones.
        EXPECT_EQ(dialogs.saw(QStringLiteral("Please select another location for backup.")), c.refused);
        EXPECT_EQ(dialogs.saw(QStringLiteral("Do you want to continue the backup procedure?")), !c.refused);
    }
    // The prefix folder sits beside the program folder, outside any temporary directory, so it has
    // to be removed by hand.
    QDir(prefix).removeRecursively();
}

TEST_F(BackupTest, EmptyLocationsAreRefused)
{
    open();
    // With both boxes empty, backup and restore each show a single message and nothing else.
    form->lblGo_Click();
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("Please select the location.") });
    dialogs.clear();
    form->lblRestoreGo_Click();
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("Please select location.") });
    dialogs.clear();
    // A restore path that is not a db folder is refused with a request to pick one.
    form->txtRestoreFileName()->setText(target.path() + QStringLiteral("/backup"));
    form->lblRestoreGo_Click();
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("Please select the db folder.") });
    dialogs.clear();
    // The program's own db folder is refused as a restore source.
    form->txtRestoreFileName()->setText(folder->file(QStringLiteral("db")));
    form->lblRestoreGo_Click();
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("Please select another location for Restore.") });
}

TEST_F(BackupTest, ReminderDaysLimitsAndMessages)
{
    struct Case
    {
        bool remind;
        const char* days;
        bool backupTaken;
        const char* message;
        int storedDays; // -1: nothing stored
    };
    // Traced cases: with no backup row, Save asks for a backup first. With a row, 11 exceeds the
    // limit of 10, while empty text and -1 are rejected. 10 and 0 are stored. With the box
    // unticked and empty, Save stores 0 days with DaysReminder 0.
    const Case cases[] = {
        { true, "10", false, "Please take backup.", -1 },
        { true, "11", true, "Backup Reminder days can not be greater than 10 days.", -1 },
        { true, "", true, "Please set Reminder Days.", -1 },
        { true, "-1", true, "Please set valid days.", -1 },
        { true, "10", true, "Reminder data saved successfully.", 10 },
        { true, "0", true, "Reminder data saved successfully.", 0 },
        { false, "", true, "Reminder data saved successfully.", 0 },
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " / " + c.days);
        // The row is created only when first needed. The first case therefore meets an empty
        // T_Backup, and later cases share one row.
        if (c.backupTaken && db().scalar(QStringLiteral("SELECT COUNT(*) FROM T_Backup")).toLongLong() == 0)
            BackupService::RecordBackup(db(), QDateTime::currentDateTime(), true, 3);
        // Every case starts from 5 days with the reminder on. A rejected Save then shows up as
        // BackupDays still being 5.
        db().execute(QStringLiteral("UPDATE T_Backup SET BackupDays = 5, DaysReminder = 1"));
        form->Check1()->setChecked(c.remind);
        form->txtdays()->setText(QLatin1String(c.days));
        dialogs.clear();
        form->lblSave_Click();
        EXPECT_EQ(dialogs.texts(), QStringList { QLatin1String(c.message) });
        // The first case has no row, so there is nothing in the table to check.
        if (!c.backupTaken)
            continue;
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT BackupDays FROM T_Backup")).toLongLong(),
            c.storedDays < 0 ? 5 : c.storedDays);
        if (c.storedDays >= 0) {
            // A stored reminder also sets DaysReminder from the tick box and stamps ReminderDate
            // with today.
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT DaysReminder FROM T_Backup")).toLongLong(), c.remind ? 1 : 0);
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT ReminderDate FROM T_Backup")).toString().left(10),
                QDate::currentDate().toString(Qt::ISODate));
        }
    }
}

TEST_F(BackupTest, DaysBoxTakesNumbersOnlyWhileRemindingIsOn)
{
    open();
    form->Check1()->setChecked(true);
    // Non-digit input is dropped while reminding is on, and digits are kept.
    form->txtdays()->setText(QStringLiteral("x"));
    EXPECT_EQ(form->txtdays()->text(), QString());
    form->txtdays()->setText(QStringLiteral("4"));
    EXPECT_EQ(form->txtdays()->text(), QStringLiteral("4"));
    // Unticking empties the box, and after that it accepts nothing.
    form->Check1()->setChecked(false);
    EXPECT_EQ(form->txtdays()->text(), QString());
    form->txtdays()->setText(QStringLiteral("4"));
    EXPECT_EQ(form->txtdays()->text(), QString());
    // The box takes at most two characters, so 11 in the reminder test fits it and is refused only
    // on Save.
    EXPECT_EQ(form->txtdays()->maxLength(), 2);
}

TEST_F(BackupTest, ApprovalSettingFollowsTheSavedValue)
{
    open();
    // A fresh database has approval off, so the box starts unticked.
    ASSERT_FALSE(form->chkapproveQuestion()->isChecked());
    form->chkapproveQuestion()->setChecked(true);
    EXPECT_FALSE(QuestionApprovalOn); // ticking alone changes nothing

    form->lblapprove_Click(); // unscripted: No
    EXPECT_TRUE(dialogs.saw(QStringLiteral(" Do you want to set Approve Questions setting ON? ")));
    EXPECT_FALSE(QuestionApprovalOn);
    // Answering No leaves both the global and ApproveStatus in configuration row 1 at 0.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ApproveStatus FROM T_Configuration WHERE Id = 1")).toLongLong(), 0);

    // A queued Yes applies the ticked state: the global turns on and ApproveStatus becomes 1.
    dialogs.answer(6);
    form->lblapprove_Click();
    EXPECT_TRUE(QuestionApprovalOn);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ApproveStatus FROM T_Configuration WHERE Id = 1")).toLongLong(), 1);

    // Unticking alone leaves the setting on. Only the next click asks the OFF question and, on
    // Yes, turns both off.
    form->chkapproveQuestion()->setChecked(false);
    EXPECT_TRUE(QuestionApprovalOn);
    dialogs.answer(6);
    form->lblapprove_Click();
    EXPECT_TRUE(dialogs.saw(QStringLiteral(" Do you want to set Approve Questions setting OFF? ")));
    EXPECT_FALSE(QuestionApprovalOn);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ApproveStatus FROM T_Configuration WHERE Id = 1")).toLongLong(), 0);
}

// The settings the window shows, read without it: nothing before the first backup or without a
// configuration row, then the rows as stored.
TEST_F(BackupTest, SettingsAreReadFromTheirRows)
{
    // Both tables are emptied, so each reader finds no row and returns an empty optional.
    db().execute(QStringLiteral("DELETE FROM T_Backup"));
    db().execute(QStringLiteral("DELETE FROM T_Configuration"));
    EXPECT_FALSE(BackupService::ReadLastBackup(db()).has_value());
    EXPECT_FALSE(BackupService::ReadApproveStatus(db()).has_value());

    // The rows are written directly, without the window, so only the readers are under test.
    db().execute(QStringLiteral("INSERT INTO T_Backup (ID, BackupDate, DaysReminder, BackupDays) VALUES (1, ?, 1, 9)"),
        { QStringLiteral("2026-03-04 10:00:00") });
    db().execute(QStringLiteral("INSERT INTO T_Configuration (Id, ApproveStatus) VALUES (1, 1)"));
    const auto last = BackupService::ReadLastBackup(db());
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->backupDate, QStringLiteral("2026-03-04 10:00:00"));
    EXPECT_TRUE(last->remind);
    // The reminder days come back as text, not as a number.
    EXPECT_EQ(last->backupDays, QStringLiteral("9"));
    EXPECT_EQ(BackupService::ReadApproveStatus(db()), std::optional<bool>(true));

    // A NULL BackupDays reads back as empty text, and DaysReminder 0 as remind false.
    db().execute(QStringLiteral("UPDATE T_Backup SET DaysReminder = 0, BackupDays = NULL"));
    db().execute(QStringLiteral("UPDATE T_Configuration SET ApproveStatus = 0"));
    EXPECT_FALSE(BackupService::ReadLastBackup(db())->remind);
    EXPECT_TRUE(BackupService::ReadLastBackup(db())->backupDays.isEmpty());
    EXPECT_EQ(BackupService::ReadApproveStatus(db()), std::optional<bool>(false));
}

// A Save that found no settings row to write leaves the setting in force as it was.
TEST_F(BackupTest, ApprovalSettingIsKeptWhenNothingWasSaved)
{
    // With no configuration row, the approval Save has nothing to update.
    db().execute(QStringLiteral("DELETE FROM T_Configuration"));
    // The test covers both directions. The box is set opposite to the setting in force and Yes is
    // answered, yet the global keeps its value and no row is created.
    for (const bool inForce : { false, true }) {
        SCOPED_TRACE(inForce);
        open();
        QuestionApprovalOn = inForce;
        form->chkapproveQuestion()->setChecked(!inForce);
        dialogs.answer(6);
        form->lblapprove_Click();
        EXPECT_EQ(QuestionApprovalOn, inForce);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM T_Configuration")).toLongLong(), 0);
    }
}

TEST_F(BackupTest, CompactionKeepsEveryRowAndLeavesNoTemporaryFile)
{
    // 300 users are added, then the LIKE pattern removes user1, user10 to user19 and user100 to
    // user199: 1 + 10 + 100 = 111 rows, leaving 189 of them.
    for (int i = 0; i < 300; ++i)
        addUser(db(), QStringLiteral("user%1").arg(i));
    db().execute(QStringLiteral("DELETE FROM Admin_User WHERE UserID LIKE 'user1%'"));
    // A row in a second table means more than one table's count is compared.
    db().execute(QStringLiteral("INSERT INTO CC_UserSubject (UserID, SubjectID) VALUES ('user2', 5)"));
    const QMap<QString, qint64> before = rowCounts(db());
    const qint64 sizeBefore = QFileInfo(folder->databasePath()).size();
    const QStringList filesBefore = filesIn(folder->file(QStringLiteral("db")));
    open();

    form->lblcompact_Click();

    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("Data Base has been compacted.") });
    // After compaction the program is connected again, and to the same path.
    ASSERT_TRUE(DBConnection && DBConnection->isOpen());
    EXPECT_EQ(DBConnection->path(), folder->databasePath());
    EXPECT_EQ(rowCounts(db()), before);
    // The file may stay the same size but must not grow.
    EXPECT_LE(QFileInfo(folder->databasePath()).size(), sizeBefore);
    // An identical listing of db shows no temporary file was left behind.
    EXPECT_EQ(filesIn(folder->file(QStringLiteral("db"))), filesBefore);
    // The file does not begin with the plain SQLite header, so the compacted file is still
    // encrypted.
    EXPECT_FALSE(readBytes(folder->databasePath()).startsWith("SQLite format 3"));
}

TEST_F(BackupTest, FailedCompactionLeavesTheOriginal)
{
    QTemporaryDir dir;
    const QString notADatabase = dir.filePath(QStringLiteral("Broken.mdb"));
    // 200 repeats of a text line make a file that is non-empty but not a database.
    const QByteArray bytes = QByteArray("no database here\n").repeated(200);
    writeBytes(notADatabase, bytes);
    // The failing compaction throws platform::Error and leaves the file's bytes exactly as they
    // were.
    EXPECT_THROW(BackupService::Compact(notADatabase, TestProgramFolder::key().toUtf8()), platform::Error);
    EXPECT_EQ(readBytes(notADatabase), bytes);
    // Beside it only the lock file that every user of the file shares.
    EXPECT_EQ(filesIn(dir.path()), (QStringList { QStringLiteral("Broken.mdb"), QStringLiteral("Broken.mdb-lock") }));
}

TEST_F(BackupTest, RestoreBringsBackDatabaseImagesAndMedia)
{
    writeBytes(folder->file(QStringLiteral("db/images/q1.png")), "picture v1");
    writeBytes(folder->file(QStringLiteral("db/media/card.mp3")), "sound v1");
    open();
    backupTo(target.path());
    // After the backup the database gains a user, the picture is overwritten and the media file is
    // deleted. The restore must undo all three.
    addUser(db(), QStringLiteral("after"));
    writeBytes(folder->file(QStringLiteral("db/images/q1.png")), "picture v2");
    QFile::remove(folder->file(QStringLiteral("db/media/card.mp3")));
    dialogs.clear();

    restoreFrom(backupRoot(target.path()) + QStringLiteral("/db"));

    EXPECT_TRUE(dialogs.saw(QStringLiteral("Are you sure to restore data?")));
    EXPECT_TRUE(dialogs.saw(QStringLiteral("Data Restored successfully.")));
    ASSERT_TRUE(DBConnection && DBConnection->isOpen());
    EXPECT_EQ(DBConnection->path(), folder->databasePath());
    // The user added after the backup is gone once the copy is back.
    EXPECT_EQ(usersNamed(db(), QStringLiteral("after")), 0);
    EXPECT_EQ(readBytes(folder->file(QStringLiteral("db/images/q1.png"))), QByteArray("picture v1"));
    EXPECT_EQ(readBytes(folder->file(QStringLiteral("db/media/card.mp3"))), QByteArray("sound v1"));
    // filesIn lists files only, so images and media as folders do not appear. At the top of db,
    // only the database and its lock file remain.
    EXPECT_EQ(filesIn(folder->file(QStringLiteral("db"))),
        (QStringList { QStringLiteral("Brenlow.mdb"), QStringLiteral("Brenlow.mdb-lock") }));
}

TEST_F(BackupTest, RestoreChecksTheBackupBeforeTouchingAnything)
{
    writeBytes(folder->file(QStringLiteral("db/images/q1.png")), "current");
    addUser(db(), QStringLiteral("current"));
    struct Case
    {
        const char* name;
        QByteArray databaseBytes; // empty: no database file in the folder
        const char* reason;
    };
    // Two broken backups: one with no database file, and one whose database file is text. Each
    // must name its reason.
    const Case cases[] = {
        { "no database file", QByteArray(), "Could not find file" },
        { "no database", QByteArray("not a database\n").repeated(100), "Unrecognized database format" },
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own backup shaped like a dated folder holding db and a picture.
        QTemporaryDir backup;
        const QString dbFolder = backup.filePath(QStringLiteral("QZ_Backup01_01_2026/db"));
        writeBytes(dbFolder + QStringLiteral("/images/q1.png"), "from backup");
        // Empty bytes mean no database file is written at all.
        if (!c.databaseBytes.isEmpty())
            writeBytes(dbFolder + QStringLiteral("/Brenlow.mdb"), c.databaseBytes);
        dialogs.clear();
        restoreFrom(dbFolder);
        EXPECT_TRUE(dialogs.saw(QLatin1String(c.reason)));
        EXPECT_FALSE(dialogs.saw(QStringLiteral("Data Restored successfully.")));
        // No permission message means the failure came from checking the backup, not from trying
        // to replace the live files.
        EXPECT_FALSE(dialogs.saw(QStringLiteral("Permission denied")));
        // The connection, the user and the live picture all show that nothing was replaced.
        ASSERT_TRUE(DBConnection && DBConnection->isOpen());
        EXPECT_EQ(usersNamed(db(), QStringLiteral("current")), 1);
        EXPECT_EQ(readBytes(folder->file(QStringLiteral("db/images/q1.png"))), QByteArray("current"));
    }
}

TEST_F(BackupTest, RestoreCancelledKeepsEverything)
{
    open();
    backupTo(target.path());
    addUser(db(), QStringLiteral("after"));
    dialogs.clear();
    form->txtRestoreFileName()->setText(backupRoot(target.path()) + QStringLiteral("/db"));
    form->lblRestoreGo_Click(); // unscripted: No
    EXPECT_TRUE(dialogs.saw(QStringLiteral("Restoring cancelled")));
    // Cancelling also clears the restore path box.
    EXPECT_TRUE(form->txtRestoreFileName()->text().isEmpty());
    // The user added after the backup survives, so nothing was restored.
    EXPECT_EQ(usersNamed(db(), QStringLiteral("after")), 1);
}

// While a file elsewhere is in use, backup and restore act on that file, its pictures and its media.
TEST_F(BackupTest, BackupAndRestoreActOnTheNetworkFileInUse)
{
    QTemporaryDir share;
    const QString network = share.filePath(QStringLiteral("data/Shared.mdb"));
    QDir().mkpath(QFileInfo(network).path());
    // A separate database is made in the share's data folder, with its own pictures and media
    // beside it.
    TestProgramFolder::makeDatabase(network);
    writeBytes(share.filePath(QStringLiteral("data/images/net.png")), "net picture v1");
    writeBytes(share.filePath(QStringLiteral("data/media/net.mp3")), "net sound v1");
    // A local media file that must neither be copied into the backup nor be affected by the
    // restore.
    writeBytes(folder->file(QStringLiteral("db/media/local.mp3")), "local sound");
    // OpenMDB returns 0 here and moves DBConnection to the network file. MediaPath then points at
    // the media folder beside that file.
    ASSERT_EQ(DatabaseConfig::OpenMDB(network), 0);
    ASSERT_EQ(MediaPath, share.filePath(QStringLiteral("data/media")));
    addUser(db(), QStringLiteral("netuser"));
    open();

    backupTo(target.path());

    ASSERT_TRUE(dialogs.saw(QStringLiteral("Data backup taken successfully.")));
    const QString copy = backupRoot(target.path()) + QStringLiteral("/db");
    {
        db::Connection backup;
        backup.open(copy + QStringLiteral("/Brenlow.mdb"), TestProgramFolder::key().toUtf8());
        EXPECT_EQ(usersNamed(backup, QStringLiteral("netuser")), 1);
    }
    EXPECT_EQ(readBytes(copy + QStringLiteral("/images/net.png")), QByteArray("net picture v1"));
    // The copy's media holds only the network file, not the program's local.mp3.
    EXPECT_EQ(filesIn(copy + QStringLiteral("/media")), QStringList { QStringLiteral("net.mp3") });
    EXPECT_EQ(readBytes(copy + QStringLiteral("/media/net.mp3")), QByteArray("net sound v1"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM T_Backup")).toLongLong(), 1);

    // The network database and its files are changed after the backup, and the local media file is
    // removed, so the restore's reach can be checked.
    db().execute(QStringLiteral("DELETE FROM Admin_User WHERE UserID = 'netuser'"));
    writeBytes(share.filePath(QStringLiteral("data/images/net.png")), "net picture v2");
    writeBytes(share.filePath(QStringLiteral("data/media/net.mp3")), "net sound v2");
    QFile::remove(folder->file(QStringLiteral("db/media/local.mp3")));
    dialogs.clear();

    restoreFrom(copy);

    EXPECT_TRUE(dialogs.saw(QStringLiteral("Data Restored successfully.")));
    ASSERT_TRUE(DBConnection && DBConnection->isOpen());
    // The connection stays on the network file after the restore.
    EXPECT_EQ(DBConnection->path(), network);
    EXPECT_EQ(usersNamed(db(), QStringLiteral("netuser")), 1);
    EXPECT_EQ(readBytes(share.filePath(QStringLiteral("data/images/net.png"))), QByteArray("net picture v1"));
    EXPECT_EQ(readBytes(share.filePath(QStringLiteral("data/media/net.mp3"))), QByteArray("net sound v1"));
    EXPECT_TRUE(filesIn(folder->file(QStringLiteral("db/media"))).isEmpty()); // the program's own media untouched
    // The program's own database never received netuser, so the restore wrote only to the network
    // file.
    db::Connection local;
    local.open(folder->databasePath(), TestProgramFolder::key().toUtf8());
    EXPECT_EQ(usersNamed(local, QStringLiteral("netuser")), 0);
    // Nothing is left beside the network file but the file and its lock.
    EXPECT_EQ(filesIn(QFileInfo(network).path()),
        (QStringList { QStringLiteral("Shared.mdb"), QStringLiteral("Shared.mdb-lock") }));
}

TEST_F(BackupTest, CompactionActsOnTheNetworkFileInUse)
{
    QTemporaryDir share;
    const QString network = share.filePath(QStringLiteral("Shared.mdb"));
    TestProgramFolder::makeDatabase(network);
    ASSERT_EQ(DatabaseConfig::OpenMDB(network), 0);
    addUser(db(), QStringLiteral("netuser"));
    // The local file's bytes are kept to show that compaction did not touch it.
    const QByteArray localBefore = readBytes(folder->databasePath());
    open();

    form->lblcompact_Click();

    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("Data Base has been compacted.") });
    // Compaction ran on the network file, kept its rows and left only the file and its lock in the
    // share.
    EXPECT_EQ(DBConnection->path(), network);
    EXPECT_EQ(usersNamed(db(), QStringLiteral("netuser")), 1);
    EXPECT_EQ(readBytes(folder->databasePath()), localBefore);
    EXPECT_EQ(filesIn(share.path()), (QStringList { QStringLiteral("Shared.mdb"), QStringLiteral("Shared.mdb-lock") }));
}

// What the window shows: the last backup, the reminder and the approval setting of a database, and
// the size of its file.
struct Shown
{
    // The date text the label shows.
    QString lastBackup;
    bool remind;
    // The days box's text, empty when no days are shown.
    QString days;
    // Both the approval box state and the value the QuestionApprovalOn global is expected to hold.
    bool approve;
};

void expectShown(frmBackup* form, const Shown& s, const QString& databaseFile)
{
    EXPECT_EQ(form->lblLastBackupDate()->text(), s.lastBackup);
    EXPECT_EQ(form->Check1()->isChecked(), s.remind);
    EXPECT_EQ(form->txtdays()->text(), s.days);
    EXPECT_EQ(form->chkapproveQuestion()->isChecked(), s.approve);
    EXPECT_EQ(QuestionApprovalOn, s.approve) << "the setting in force is the database's";
    const qint64 bytes = QFileInfo(databaseFile).size();
    // The file must exist and be non-empty for the size label to be compared.
    ASSERT_GT(bytes, 0);
    // The label must match Qt's C-locale traditional size text with two decimals; for example,
    // 2048 bytes gives "2.00 KB".
    EXPECT_EQ(form->lblsize()->text(), QLocale::c().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat));
}

void setSettings(db::Connection& c, const QString& backupDate, int days, bool approve)
{
    // T_Backup is replaced by one row, ID 1. DaysReminder is 1 only when days is above 0: days 7
    // gives reminder 1 with 7 days, and days 0 gives reminder 0 with 0 days. ApproveStatus is set
    // on every configuration row.
    c.execute(QStringLiteral("DELETE FROM T_Backup"));
    c.execute(QStringLiteral("INSERT INTO T_Backup (ID, BackupDate, DaysReminder, BackupDays) VALUES (1, ?, ?, ?)"),
        { backupDate, days > 0 ? 1 : 0, days });
    c.execute(QStringLiteral("UPDATE T_Configuration SET ApproveStatus = ?"), { approve ? 1 : 0 });
}

TEST_F(BackupTest, RestoredDatabaseIsWhatTheWindowShows)
{
    open();
    backupTo(target.path()); // copied before its own row is written: the copy holds no backup
    setSettings(db(), QStringLiteral("2026-01-02 09:15:00"), 7, true);
    open();
    // The stored date-time is shown as day/month/year, with the reminder ticked, 7 days and
    // approval on.
    expectShown(form, { QStringLiteral("02/01/2026"), true, QStringLiteral("7"), true }, folder->databasePath());
    dialogs.clear();

    restoreFrom(backupRoot(target.path()) + QStringLiteral("/db"));

    ASSERT_TRUE(dialogs.saw(QStringLiteral("Data Restored successfully.")));
    // After the restore, the window shows the copy's state (no backup, reminder off, empty days,
    // approval off), and the global follows.
    expectShown(form, { QStringLiteral("No Backup"), false, QString(), false }, folder->databasePath());
}

TEST_F(BackupTest, WindowFollowsTheDatabaseInUse)
{
    QTemporaryDir share;
    const QString network = share.filePath(QStringLiteral("Shared.mdb"));
    TestProgramFolder::makeDatabase(network);
    {
        db::Connection other;
        other.open(network, TestProgramFolder::key().toUtf8());
        setSettings(other, QStringLiteral("2026-05-20 08:00:00"), 3, true);
        for (int i = 0; i < 200; ++i)
            addUser(other, QStringLiteral("user%1").arg(i)); // a file of another size
    }
    // Local settings use 0 days, so the reminder is off and the days box empty.
    setSettings(db(), QStringLiteral("2026-01-02 09:15:00"), 0, false);
    open();
    const Shown local { QStringLiteral("02/01/2026"), false, QString(), false };
    expectShown(form, local, folder->databasePath());

    // Coming back to the window with unsaved changes keeps them while the database is the same.
    form->Check1()->setChecked(true);
    // Activating again on the same database keeps the unsaved tick instead of reloading.
    form->Form_Activate();
    EXPECT_TRUE(form->Check1()->isChecked());

    // Once another file is in use, activating reloads every field, the global and the size from
    // that file.
    ASSERT_EQ(DatabaseConfig::OpenMDB(network), 0);
    form->Form_Activate();
    expectShown(form, { QStringLiteral("20/05/2026"), true, QStringLiteral("3"), true }, network);

    // Returning to the local file restores the local display in full.
    ASSERT_EQ(DatabaseConfig::OpenMDB(folder->databasePath()), 0);
    form->Form_Activate();
    expectShown(form, local, folder->databasePath());
}

TEST_F(BackupTest, ReminderWindowShowsLastBackupAndOnlySkipCloses)
{
    // A backup is recorded with the reminder on and 7 days.
    BackupService::RecordBackup(db(), QDateTime(QDate(2026, 3, 9), QTime(10, 30)), true, 7);
    // Registers the admin windows so that Forms::find can locate frmBackup by name later.
    RegisterAdminForms();
    QPointer<frmBackupReminder> reminder = new frmBackupReminder();
    EXPECT_EQ(reminder->lblLastDateBackup()->text(), GetLastBackupDate());
    // The label starts with the two-digit day of the recorded backup.
    EXPECT_TRUE(reminder->lblLastDateBackup()->text().startsWith(QStringLiteral("09")));
    // CloseForm returns false and the window stays open.
    EXPECT_FALSE(reminder->CloseForm());
    EXPECT_FALSE(reminder.isNull());
    // Label2 closes the window, so the QPointer turns null.
    reminder->Label2_Click();
    EXPECT_TRUE(reminder.isNull());

    reminder = new frmBackupReminder();
    // The backup link closes the reminder and opens frmBackup, which the test finds by name and
    // deletes.
    reminder->lblBackup_Click();
    EXPECT_TRUE(reminder.isNull());
    QWidget* backup = Forms::find(QStringLiteral("frmBackup"));
    ASSERT_NE(backup, nullptr);
    delete backup;
}

TEST(BackupFolderName, IsTheDateWithUnderscores)
{
    // The name is the folder prefix followed by day, month and four-digit year joined with
    // underscores, with day and month in two digits.
    EXPECT_EQ(BackupService::BackupFolderName(QDate(2026, 12, 11)), QStringLiteral("QZ_Backup11_12_2026"));
    EXPECT_EQ(BackupService::BackupFolderName(QDate(2027, 1, 2)), QStringLiteral("QZ_Backup02_01_2027"));
}

// Another program with the file open keeps it: restore and compaction refuse, its work goes on,
// and once it has closed the file both run.
TEST_F(BackupTest, RestoreAndCompactionWaitUntilNoOtherProgramHasTheFile)
{
    writeBytes(folder->file(QStringLiteral("db/images/q1.png")), "picture v1");
    open();
    backupTo(target.path());
    const QString backup = backupRoot(target.path()) + QStringLiteral("/db");
    addUser(db(), QStringLiteral("after"));
    writeBytes(folder->file(QStringLiteral("db/images/q1.png")), "picture v2");

    // other keeps the live file open with the program's key. Its first line is printed if it fails
    // to hold the file.
    SecondProgram other(folder->databasePath(), TestProgramFolder::key().toUtf8());
    ASSERT_TRUE(other.holdsTheFile()) << other.firstLine().toStdString();
    const QByteArray fileBefore = readBytes(folder->databasePath());

    dialogs.clear();
    restoreFrom(backup);
    // The restore is refused with the permission message. The picture is still v2, so nothing was
    // replaced.
    EXPECT_TRUE(dialogs.saw(QStringLiteral("Permission denied.Please try again.")))
        << dialogs.texts().join('|').toStdString();
    EXPECT_FALSE(dialogs.saw(QStringLiteral("Data Restored successfully.")));
    ASSERT_TRUE(DBConnection && DBConnection->isOpen());
    EXPECT_EQ(readBytes(folder->file(QStringLiteral("db/images/q1.png"))), QByteArray("picture v2"));

    dialogs.clear();
    // Compaction is refused with a message containing "in use", and the file's bytes stay
    // unchanged.
    form->lblcompact_Click();
    EXPECT_FALSE(dialogs.saw(QStringLiteral("Data Base has been compacted.")));
    EXPECT_TRUE(dialogs.saw(QStringLiteral("in use"))) << dialogs.texts().join('|').toStdString();
    ASSERT_TRUE(DBConnection && DBConnection->isOpen());
    EXPECT_EQ(readBytes(folder->databasePath()), fileBefore);

    // The other program's writes land in the file this one uses.
    EXPECT_EQ(other.run(QStringLiteral("INSERT INTO Admin_User (UserID, UserName, Role) VALUES ('second', 'x', 0)")),
        QStringLiteral("ok"));
    // The program's own user and the other's insert are both visible through db().
    EXPECT_EQ(usersNamed(db(), QStringLiteral("after")), 1);
    EXPECT_EQ(usersNamed(db(), QStringLiteral("second")), 1);

    // Once the other stops, compaction succeeds and then the restore brings back the backup's user
    // set and picture.
    other.stop();
    dialogs.clear();
    form->lblcompact_Click();
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("Data Base has been compacted.") });
    dialogs.clear();
    restoreFrom(backup);
    EXPECT_TRUE(dialogs.saw(QStringLiteral("Data Restored successfully.")));
    EXPECT_EQ(usersNamed(db(), QStringLiteral("after")), 0);
    EXPECT_EQ(readBytes(folder->file(QStringLiteral("db/images/q1.png"))), QByteArray("picture v1"));
}
