/*
 * Tests the settings readers and the user-subject helpers against the program's test database.
 * Most tests reset a table, insert rows, call a reader and compare its result and the globals it
 * sets: QuestionApprovalOn, BackupReminderOn, BackupReminderDays and SubjectChapterIDList. The
 * fixture sets the default locale to English (United Kingdom) for each test and restores the
 * system locale afterwards, since the date texts follow it. The failure cases check that an error
 * either reaches the dialog helpers or is raised as platform::Error.
 */
#include "core/Settings.h"
#include "core/Forms.h"
#include "core/Globals.h"
#include "platform/Database.h"

#include "ScriptedDialogs.h"
#include "TestProgramFolder.h"

#include <QLocale>
#include <QWidget>
#include <gtest/gtest.h>

using namespace modMainModule;

namespace {

class SettingsTest : public ProgramTest
{
protected:
    // With this locale, dates read day first, such as 05/03/2024.
    void SetUp() override
    {
        ProgramTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        ProgramTest::TearDown();
    }
    db::Connection& db() { return *DBConnection; }
    // Counts the CC_UserSubject rows that match a condition pasted into the SQL; it is only given
    // conditions written in this file.
    qint64 count(const QString& where)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM CC_UserSubject WHERE ") + where).toLongLong();
    }
    void addRights(const QList<QPair<QString, qint64>>& rows)
    {
        for (const auto& r : rows)
            db().execute(
                QStringLiteral("INSERT INTO CC_UserSubject (UserID, SubjectID) VALUES (?, ?)"), { r.first, r.second });
    }
};

} // namespace

TEST_F(SettingsTest, ApproveStatusFollowsConfigurationRowOne)
{
    struct Case
    {
        const char* name;
        QVariant status; // invalid = no row 1
        bool on;
    };
    // The value -1 turns approval on, so any non-zero value counts, not only 1. Row 2 always holds
    // 1, yet with no row 1 approval is off, so only row 1 is read.
    const Case cases[] = {
        { "approval on", 1, true },
        { "approval off", 0, false },
        { "any non-zero value", -1, true },
        { "no row", QVariant(), false },
    };
    for (const Case& c : cases) {
        db().execute(QStringLiteral("DELETE FROM T_Configuration"));
        db().execute(QStringLiteral("INSERT INTO T_Configuration (Id, ApproveStatus) VALUES (2, 1)"));
        if (c.status.isValid())
            db().execute(QStringLiteral("INSERT INTO T_Configuration (Id, ApproveStatus) VALUES (1, ?)"), { c.status });
        // The flag is preset to the opposite of the expected value, so a pass shows that
        // LoadApproveStatus wrote it.
        QuestionApprovalOn = !c.on;
        LoadApproveStatus();
        EXPECT_EQ(QuestionApprovalOn, c.on) << c.name;
    }
}

TEST_F(SettingsTest, BackupDatesAndReminderSettings)
{
    struct Case
    {
        const char* name;
        QLocale locale;
        QVariant reminderDate, backupDate;
        QString reminderText, backupText;
    };
    // "2023-12-31 18:30:00" shows as 31/12/2023, with the time dropped. An empty reminder date or
    // a NULL backup date reads as 01/01/2011. Under the German locale the separator is a dot.
    const Case cases[] = {
        { "ISO date and time", QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("2024-03-05"),
            QStringLiteral("2023-12-31 18:30:00"), QStringLiteral("05/03/2024"), QStringLiteral("31/12/2023") },
        { "empty date", QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral(""), QVariant(),
            QStringLiteral("01/01/2011"), QStringLiteral("01/01/2011") },
        { "the system's separator", QLocale(QLocale::German, QLocale::Germany), QStringLiteral(""),
            QStringLiteral("2024-03-05"), QStringLiteral("01.01.2011"), QStringLiteral("05.03.2024") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLocale::setDefault(c.locale);
        db().execute(QStringLiteral("DELETE FROM T_Backup"));
        db().execute(QStringLiteral("INSERT INTO T_Backup (ID, BackupDate, ReminderDate, DaysReminder, BackupDays) "
                                    "VALUES (1, ?, ?, 1, 15)"),
            { c.backupDate, c.reminderDate });
        // Both globals are cleared before each call. The checks that follow show that
        // GetBackupReminderDate sets them from the row's DaysReminder 1 and BackupDays 15.
        BackupReminderOn = false;
        BackupReminderDays = 0;
        EXPECT_EQ(GetBackupReminderDate(), c.reminderText);
        EXPECT_TRUE(BackupReminderOn);
        EXPECT_EQ(BackupReminderDays, 15);
        EXPECT_EQ(GetLastBackupDate(), c.backupText);
    }
}

// With no row, both readers return an empty text and leave the globals as they were.
TEST_F(SettingsTest, BackupReadersWithoutRowKeepTheSettings)
{
    db().execute(QStringLiteral("DELETE FROM T_Backup"));
    BackupReminderOn = true;
    BackupReminderDays = 9;
    EXPECT_EQ(GetBackupReminderDate(), QString());
    EXPECT_EQ(GetLastBackupDate(), QString());
    EXPECT_TRUE(BackupReminderOn);
    EXPECT_EQ(BackupReminderDays, 9);
}

TEST_F(SettingsTest, QuestionTypeBase)
{
    // This id needs more than 32 bits and still finds its base 3. An id with no row gives 0.
    const qint64 bigId = 5'000'000'123LL;
    db().execute(QStringLiteral("INSERT INTO CC_QuestionType (QuestionTypeID, QuestionTypeName, QuestionTypeID1) "
                                "VALUES (?, 'Big', 3), (?, 'Unset', NULL)"),
        { bigId, bigId + 1 });
    EXPECT_EQ(GetQuestionTypeID1(bigId), 3);
    EXPECT_EQ(GetQuestionTypeID1(987654), 0);
    // an empty base type reaches the caller's handler
    EXPECT_THROW(GetQuestionTypeID1(bigId + 1), platform::Error);
}

TEST_F(SettingsTest, ChapterIdList)
{
    const qint64 bigSubject = 4'294'967'303LL; // would read as 7 when cut to 32 bits
    for (const qint64 id : { 4, 9, 12 })
        db().execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber) VALUES (?, 7, ?)"),
            { id, id });
    db().execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber) VALUES (20, ?, 1)"),
        { bigSubject });

    // The ids are joined by commas. The last list is also kept in SubjectChapterIDList, and a
    // subject with no chapters clears it.
    EXPECT_EQ(GetChapterIDList(7), QStringLiteral("4,9,12"));
    EXPECT_EQ(SubjectChapterIDList, QStringLiteral("4,9,12"));
    EXPECT_EQ(GetChapterIDList(bigSubject), QStringLiteral("20"));
    EXPECT_EQ(GetChapterIDList(99), QString());
    EXPECT_EQ(SubjectChapterIDList, QString());
}

TEST_F(SettingsTest, UserSubjects)
{
    // A user id holding a double quote must still find its own row.
    const QString quoted = QStringLiteral("o\"brien");
    addRights({ { QStringLiteral("alice"), 3 }, { QStringLiteral("alice"), 5 }, { QStringLiteral("bob"), 5 },
        { quoted, 8 } });

    EXPECT_EQ(modUtility::GetUserSubjects(QStringLiteral("alice")), QStringLiteral("3,5"));
    EXPECT_EQ(modUtility::GetUserSubjects(QStringLiteral("ALICE")), QStringLiteral("3,5")); // ids ignore case
    EXPECT_EQ(modUtility::GetUserSubjects(quoted), QStringLiteral("8"));
    EXPECT_EQ(modUtility::GetUserSubjects(QStringLiteral("carol")), QString());
}

TEST_F(SettingsTest, DeleteUserSubjectsRemovesOnlyTheRowsAsked)
{
    struct Case
    {
        const char* name;
        QString user;
        qint64 subject;
        qint64 left; // rows left of the 5 below
        QString goneWhere; // no row left matches this
    };
    // An empty user with subject 0 deletes nothing rather than every row. The quoted id leaves all
    // five rows, so its quotes do not change the condition. The 64-bit id removes only carol's
    // row.
    const Case cases[] = {
        { "one user", QStringLiteral("alice"), 0, 3, QStringLiteral("UserID = 'alice'") },
        { "one subject", QString(), 7, 3, QStringLiteral("SubjectID = 7") },
        { "neither", QString(), 0, 5, QString() },
        { "a user id that tries to widen the condition", QStringLiteral("x\" OR \"1\"=\"1"), 0, 5, QString() },
        { "a 64-bit subject id", QString(), 4'294'967'303LL, 4, QStringLiteral("SubjectID = 4294967303") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute(QStringLiteral("DELETE FROM CC_UserSubject"));
        addRights({ { QStringLiteral("alice"), 3 }, { QStringLiteral("alice"), 7 }, { QStringLiteral("bob"), 7 },
            { QStringLiteral("carol"), 4'294'967'303LL }, { QStringLiteral("dave"), 2 } });
        modUtility::DeleteUserSubjects(c.user, c.subject);
        EXPECT_EQ(count(QStringLiteral("1")), c.left);
        if (!c.goneWhere.isEmpty()) {
            EXPECT_EQ(count(c.goneWhere), 0);
        }
    }
}

TEST_F(SettingsTest, DeleteUserSubjectsFailureShowsPlainBoxAndClosesBusyWindow)
{
    // Dropping the table makes the delete fail. A single plain box naming the table must appear,
    // IsBusy must be cleared and the main window enabled again.
    ScriptedDialogs dialogs;
    IsBusy = true;
    fakeMain->setEnabled(false);
    db().execute(QStringLiteral("DROP TABLE CC_UserSubject"));

    modUtility::DeleteUserSubjects(QStringLiteral("alice"), 0);

    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.last().kind, dialogs::Kind::Plain);
    EXPECT_EQ(dialogs.last().style, 64);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("CC_UserSubject")));
    EXPECT_FALSE(IsBusy);
    EXPECT_TRUE(fakeMain->isEnabled());
}

TEST_F(SettingsTest, ReadersRaiseWithoutAConnection)
{
    // With no connection, the readers raise platform::Error instead of returning defaults.
    DBConnection.reset();
    EXPECT_THROW(LoadApproveStatus(), platform::Error);
    EXPECT_THROW(GetChapterIDList(1), platform::Error);
}
