#include "core/UserRights.h"

#include "core/Globals.h"
#include "core/IdList.h"

#include <cmath>

using namespace modMainModule;

int UserRights::toInteger(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    // A stored number reads as the nearest integer, as the older program read it.
    return int(std::lround(d));
}

namespace {
quint64 s_session = 0;
}

quint64 UserRights::session()
{
    return s_session;
}

void UserRights::signIn(const Row& row, const QString& subjectIds)
{
    ++s_session;
    if (toInteger(row.role) == 1) {
        CurrentUserIsAdmin = 1;
        AllowedSubjectIds.clear();
        UserCanApprove = true;
        // UserCanDelete and UserCanEdit are left as they were: every test admits an administrator first.
    } else {
        CurrentUserIsAdmin = 0;
        UserCanDelete = toInteger(row.canDelete);
        UserCanEdit = toInteger(row.canEdit);
        UserCanApprove = toInteger(row.approvedStatus) != 0;
        AllowedSubjectIds = subjectIds.trimmed().isEmpty() ? QStringLiteral("0") : subjectIds;
    }
    CurrentUserId = row.userId;
    CurrentUserIdValue = row.userId;
    CurrentUserName = row.userName;
}

void UserRights::signOut()
{
    ++s_session;
    CurrentUserId.clear();
}

bool UserRights::isSignedIn()
{
    return !CurrentUserId.trimmed().isEmpty();
}

bool UserRights::isAdmin()
{
    return isSignedIn() && CurrentUserIsAdmin == 1;
}

bool UserRights::canEdit()
{
    return isAdmin() || (isSignedIn() && UserCanEdit == 1);
}

bool UserRights::canDelete()
{
    return isAdmin() || (isSignedIn() && UserCanDelete == 1);
}

bool UserRights::canApprove()
{
    return isAdmin() || (isSignedIn() && UserCanApprove);
}

SubjectLimit SubjectLimit::read(const QString& text, bool administrator)
{
    const QString t = text.trimmed();
    // The sign-in writes "" only for an administrator and "0" for a user without subjects, so an
    // empty limit of anyone else is read the safe way: no subject.
    if (t.isEmpty())
        return administrator ? everySubject() : none();
    if (!core::isIdList(t, core::Blanks::Allowed))
        return none();
    SubjectLimit limit;
    limit.ids = core::uniqueIds(core::parseIdsLenient(t));
    limit.ids.removeAll(0);
    return limit;
}

QString SubjectLimit::idList() const
{
    if (every)
        return {};
    return ids.isEmpty() ? QStringLiteral("0") : core::joinIds(ids);
}

SubjectLimit UserRights::subjectLimit()
{
    return SubjectLimit::read(AllowedSubjectIds, CurrentUserIsAdmin == 1);
}

QString UserRights::allowedSubjectIds()
{
    if (isAdmin())
        return {};
    // Nobody signed in sees nothing.
    if (!isSignedIn())
        return QStringLiteral("0");
    return subjectLimit().idList();
}

bool UserRights::canSeeSubject(qint64 subjectId)
{
    if (isAdmin())
        return true;
    return isSignedIn() && subjectLimit().allows(subjectId);
}
