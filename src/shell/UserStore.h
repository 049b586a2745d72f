#pragma once

// The users of the program (ADMIN_USER) and the subjects a normal user may work on (CC_UserSubject).
// Every value is bound; a user's row and its subject rows are written in one transaction, so an
// error never leaves a user with part of its rights. Errors are raised as platform::Error.

#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
class Recordset;
} // namespace db

class UserStore
{
public:
    // One user's row without the password digest.
    struct User
    {
        QString userId;
        QString userName;
        int role = 0; // 1 administrator, 0 normal user
        int canDelete = 0; // Reserve_Col3
        int canEdit = 0; // Reserve_Col4
        int canApprove = 0; // ApprovedStatus
    };

    // A subject a normal user can be given: "board/class/subject" and its id.
    struct SubjectEntry
    {
        QString text;
        qint64 subjectId = 0;
    };

    explicit UserStore(db::Connection& connection);

    // The built-in administrator "admin" (in any case), which can be neither deleted nor demoted.
    static bool isBuiltInAdmin(const QString& userId);

    // A user with this id exists, the id compared without regard to case.
    bool exists(const QString& userId) const;

    // Inserts the user with the digest of its password and its subject rows; answers the user rows
    // written (1). Nothing is written when any statement fails.
    qint64 insertUser(const User& user, const QString& passwordDigest, const QList<qint64>& subjectIds);
    // Updates name, role and rights of user.userId (never the password) and replaces its subject
    // rows; answers the user rows changed. When the user is gone nothing is written and 0 is answered.
    // Taking the role of the built-in administrator is refused (platform::Error).
    qint64 updateUser(const User& user, const QList<qint64>& subjectIds);
    // Sets the password digest of a user; answers the rows changed.
    qint64 setPasswordDigest(const QString& userId, const QString& digest);
    // Sets the digest only where the user (id compared without regard to case) has no password yet,
    // never changing a stored one; answers the rows changed.
    qint64 setMissingPasswordDigest(const QString& userId, const QString& digest);
    // Deletes a user's subject rows and its row in one transaction; answers the user rows deleted.
    // The built-in administrator is refused (platform::Error).
    qint64 deleteUser(const QString& userId);

    // The user's row (rights read as numbers, null as 0); nothing when there is no such user.
    std::optional<User> user(const QString& userId) const;
    // The subject ids of the user's rights rows, in the order the database gives them.
    QList<qint64> subjectIds(const QString& userId) const;
    // Every subject with its board and class, in the order the database gives them.
    QList<SubjectEntry> availableSubjects() const;

    // The user list: users whose name contains nameFilter or whose id contains idFilter (either case;
    // blank filters are left out), sorted by the given column of ADMIN_USER when one is given.
    void openUserList(db::Recordset& rs, const QString& columns, const QString& idFilter, const QString& nameFilter,
        const QString& sortColumn) const;

private:
    void replaceSubjects(const QString& userId, const QList<qint64>& subjectIds);

    db::Connection& m_conn;
};
