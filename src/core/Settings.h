#pragma once

// Readers of the settings rows and id lists that several windows share, and the deletion of
// subject-rights rows. All run on DBConnection; database errors are raised to the caller.

#include <QString>

namespace modMainModule {

inline bool BackupReminderOn = false;
inline int BackupReminderDays = 0;
inline QString SubjectChapterIDList; // the last list GetChapterIDList built

// QuestionApprovalOn := ApproveStatus of T_Configuration row 1 (false without the row).
void LoadApproveStatus();
// ReminderDate / BackupDate of T_Backup as "DD/MM/YYYY" in the system's date separator,
// "01/01/2011" for an empty date, "" without a row; both also set BackupReminderOn and
// BackupReminderDays from that row.
QString GetBackupReminderDate();
QString GetLastBackupDate();
// The base answer type of a question type; 0 when the type has no row.
qint64 GetQuestionTypeID1(qint64 questionTypeId);
// The subject's chapter ids joined by ","; also left in SubjectChapterIDList.
QString GetChapterIDList(qint64 subjectId);

// The separator of the system's short date layout ("/" when it has none).
QString DateSeparator();

} // namespace modMainModule

namespace modUtility {

// The user's subject ids joined by ","; "" when none.
QString GetUserSubjects(const QString& userId);
// Deletes the rights rows of one subject (subjectId above 0) or else of one user; with neither
// it deletes nothing. A failure is shown in a plain message box and closes the busy window.
void DeleteUserSubjects(const QString& userId, qint64 subjectId);

} // namespace modUtility
