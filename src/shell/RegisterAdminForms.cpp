/*
 * Registers five administration windows with Forms by name. Each factory builds a fresh window
 * with new on every call, and the window's class name is the key that Forms is later asked with.
 */
#include "shell/RegisterAdminForms.h"

#include "core/Forms.h"
#include "shell/frmBackup.h"
#include "shell/frmBackupReminder.h"
#include "shell/frmConfig.h"
#include "shell/frmSubjectUser.h"
#include "shell/frmUser.h"

void RegisterAdminForms()
{
    Forms::registerFactory(QStringLiteral("frmSubjectUser"), [] { return new frmSubjectUser(); });
    Forms::registerFactory(QStringLiteral("frmUser"), [] { return new frmUser(); });
    Forms::registerFactory(QStringLiteral("frmConfig"), [] { return new frmConfig(); });
    Forms::registerFactory(QStringLiteral("frmBackup"), [] { return new frmBackup(); });
    Forms::registerFactory(QStringLiteral("frmBackupReminder"), [] { return new frmBackupReminder(); });
}
