#pragma once

// Signs a user in as the sign-in does, without its window, and puts back the rights the window
// tests start from.

#include "core/Globals.h"
#include "core/UserRights.h"

#include <QString>

inline void signInAs(const QString& id, bool administrator, const QString& subjectIds = QString())
{
    UserRights::Row row;
    row.userId = id;
    row.userName = id;
    row.role = administrator ? 1 : 0;
    row.canDelete = 1;
    row.canEdit = 1;
    row.approvedStatus = 1;
    UserRights::signIn(row, subjectIds);
}

// The rights the window tests start from: an administrator, every subject, no edit or delete right
// of a normal user.
inline void resetRights()
{
    modMainModule::CurrentUserIsAdmin = 1;
    modMainModule::UserCanEdit = 0;
    modMainModule::UserCanDelete = 0;
    modMainModule::AllowedSubjectIds.clear();
}
