/*
 * Reads shared settings and id lists from the open DBConnection and deletes subject-rights rows.
 * Every query goes through connection(), which raises a platform::Error before any query runs when
 * DBConnection is missing or closed. The readers copy what they find into module globals
 * (BackupReminderOn, BackupReminderDays, QuestionApprovalOn, SubjectChapterIDList) as well as
 * answering it. Both backup readers share one row walk and differ only in the date column they
 * format. Only DeleteUserSubjects catches its own errors; every other reader lets them reach the
 * caller.
 */
#include "core/Settings.h"

#include "core/Processing.h"

#include "core/Forms.h"
#include "core/Globals.h"
#include "core/SystemInfo.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"

#include <QDate>
#include <QLocale>
#include <QWidget>

namespace modMainModule {

namespace {

constexpr long kErrInvalidUseOfNull = 94;

db::Connection& connection()
{
    // A missing pointer and a closed connection raise the same error, so no caller ever
    // dereferences a null connection.
    if (!DBConnection || !DBConnection->isOpen())
        throw platform::Error(db::ErrNoConnection, QStringLiteral("The database connection is not open."));
    return *DBConnection;
}

QString formatDayFirst(const QDate& date)
{
    // The order is always day first; only the separator follows the locale, so 5 March 2024 with a
    // "-" separator gives "05-03-2024".
    const QString sep = DateSeparator();
    return QStringLiteral("%1%2%3%2%4")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

// A stored date ("YYYY-MM-DD", with or without the time) as DD/MM/YYYY; an empty one is the
// default date; a text that is no date is answered as it is.
QString formatBackupDate(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    // An empty stored date answers the fixed default 1 January 2011 in the local separator.
    if (text.isEmpty())
        return formatDayFirst(QDate(2011, 1, 1));
    // left(10) drops any time part, so "2024-03-05 10:00:00" reads as 2024-03-05 and gives
    // "05/03/2024" with "/".
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? formatDayFirst(date) : text;
}

// Walks every row of T_Backup; the last one gives the answer and the reminder settings.
QString readBackupDate(const QString& column)
{
    db::Recordset rs;
    rs.open(connection(), QStringLiteral("select * from T_Backup"));
    QString answer;
    // Each row overwrites the answer and both reminder globals, so the last row wins; with no row
    // the globals keep their earlier values and the answer is "".
    while (!rs.eof()) {
        answer = formatBackupDate(rs.field(column));
        BackupReminderOn = rs.field(QStringLiteral("DaysReminder")).toLongLong() != 0;
        BackupReminderDays = rs.field(QStringLiteral("BackupDays")).toInt();
        rs.moveNext();
    }
    return answer;
}

} // namespace

QString DateSeparator()
{
    const QString layout = QLocale().dateFormat(QLocale::ShortFormat);
    // Text in single quotes is a literal in the layout and is skipped; the first other character
    // that is neither a letter nor a space is the separator. "dd.MM.yy" gives ".", "yyyy-MM-dd"
    // gives "-", and "d MMM yyyy" has none, so it falls through to "/".
    bool quoted = false;
    for (const QChar c : layout) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && !c.isLetter() && !c.isSpace())
            return QString(c);
    }
    return QStringLiteral("/");
}

void LoadApproveStatus()
{
    db::Recordset rs;
    rs.open(connection(), QStringLiteral("select * from T_Configuration where Id = 1"));
    bool on = false;
    // The last row's flag wins; with no row QuestionApprovalOn is set to false.
    while (!rs.eof()) {
        on = rs.field(QStringLiteral("ApproveStatus")).toLongLong() != 0;
        rs.moveNext();
    }
    QuestionApprovalOn = on;
}

QString GetBackupReminderDate()
{
    return readBackupDate(QStringLiteral("ReminderDate"));
}

QString GetLastBackupDate()
{
    return readBackupDate(QStringLiteral("BackupDate"));
}

qint64 GetQuestionTypeID1(qint64 questionTypeId)
{
    db::Recordset rs;
    rs.open(connection(), QStringLiteral("select * from CC_QuestionType where QuestionTypeID = ?"), { questionTypeId });
    // An unknown question type answers 0 without reading any field.
    if (rs.eof())
        return 0;
    const QVariant base = rs.field(QStringLiteral("QuestionTypeID1"));
    // A row whose QuestionTypeID1 is null raises error 94 instead of answering 0.
    if (base.isNull())
        throw platform::Error(kErrInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    return base.toLongLong();
}

QString GetChapterIDList(qint64 subjectId)
{
    db::Recordset rs;
    rs.open(connection(), QStringLiteral("select ChapterID from CC_Chapter where SubjectID = ?"), { subjectId });
    QStringList ids;
    while (!rs.eof()) {
        // Column 0 is ChapterID, the only column selected.
        ids.append(rs.text(0));
        rs.moveNext();
    }
    // The global is overwritten on every call, and becomes "" when the subject has no chapters.
    SubjectChapterIDList = ids.join(QLatin1Char(','));
    return SubjectChapterIDList;
}

} // namespace modMainModule

namespace modUtility {

namespace {

// The rights deletion closes the busy window whether or not it was open.
void closeBusyWindow()
{
    CloseProcessingWindow();
}

} // namespace

QString GetUserSubjects(const QString& userId)
{
    db::Recordset rs;
    rs.open(modMainModule::connection(), QStringLiteral("select * from CC_UserSubject WHERE UserID = ?"), { userId });
    QStringList ids;
    while (!rs.eof()) {
        ids.append(rs.text(QStringLiteral("SubjectID")));
        rs.moveNext();
    }
    return ids.join(QLatin1Char(','));
}

void DeleteUserSubjects(const QString& userId, qint64 subjectId)
{
    try {
        // subjectId is tested first, so when both are given only the subject's rows are deleted,
        // whatever userId holds.
        if (subjectId > 0)
            modMainModule::connection().execute(
                QStringLiteral("Delete from CC_UserSubject WHERE SubjectID = ?"), { subjectId });
        else if (!userId.isEmpty())
            modMainModule::connection().execute(
                QStringLiteral("Delete from CC_UserSubject WHERE UserID = ?"), { userId });
    } catch (const std::exception& e) {
        // Platform errors show their own description and other exceptions show their what() text;
        // the error is not raised any further.
        const auto* error = dynamic_cast<const platform::Error*>(&e);
        dialogs::plainMessage(
            error ? error->description() : QString::fromUtf8(e.what()), 64, modMainModule::ApplicationTitle());
        closeBusyWindow();
    }
}

} // namespace modUtility
