#pragma once

// Signs a user in as the sign-in does, without its window.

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
