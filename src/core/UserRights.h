#pragma once

// The signed-in user's rights, asked by the menu and by every window before it acts.
// The state itself lives in the globals of core/Globals.h; only the sign-in writes it, through
// UserRights::signIn, and the log-off clears the id through UserRights::signOut.

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace modMainModule {

// The signed-in user's id as stored, next to CurrentUserId (the own-password window writes it too).
inline QString CurrentUserIdValue;

} // namespace modMainModule

// The subjects a user may see: every subject, or only those listed (none when the list is empty).
struct SubjectLimit
{
    bool every = false;
    QList<qint64> ids; // the subjects allowed when not every; empty for none

    static SubjectLimit everySubject() { return { true, {} }; }
    static SubjectLimit none() { return {}; }
    // A limit as the program keeps it in a text: a comma list of subject ids ("0" for none, blanks
    // around the items allowed). An empty text is every subject for an administrator and none for
    // anyone else; a text that is no id list ("1 OR 1=1", "1,,2") is none.
    static SubjectLimit read(const QString& text, bool administrator);

    bool allows(qint64 subjectId) const { return every || (subjectId != 0 && ids.contains(subjectId)); }
    // The checked ids for an IN (...) list: "" for every subject, "0" for none (it matches no row).
    QString idList() const;
    bool operator==(const SubjectLimit&) const = default;
};

class UserRights
{
public:
    // What the sign-in read of the user's row.
    struct Row
    {
        QString userId; // UserID as stored
        QString userName; // UserName
        QVariant role; // Role: 1 administrator
        QVariant canDelete; // Reserve_Col3: 1 may delete
        QVariant canEdit; // Reserve_Col4: 1 may edit
        QVariant approvedStatus; // ApprovedStatus: non-zero may approve
    };

    // Fills the signed-in user state from the row. subjectIds is the comma list of the user's
    // subjects (read only for a normal user); blank gives "0", so that user sees no subject.
    static void signIn(const Row& row, const QString& subjectIds);
    // Nobody is signed in any more (the other values stay until the next sign-in).
    static void signOut();

    static bool isSignedIn();
    // Counts the sign-ins: what a window keeps for the signed-in user holds while this stays the same.
    static quint64 session();
    static bool isAdmin();
    // An administrator may do everything; a normal user what the row allows.
    static bool canEdit();
    static bool canDelete();
    static bool canApprove();
    // "" for an administrator (every subject); else the user's subject ids, "0" for none.
    static QString allowedSubjectIds();
    static bool canSeeSubject(qint64 subjectId);
    // The signed-in user's subject limit: the one reading of AllowedSubjectIds that lists, counts
    // and checks follow.
    static SubjectLimit subjectLimit();

    // The integer value of a stored number as the program reads it ("1", 1, 1.0 -> 1; "" -> 0).
    static int toInteger(const QVariant& value);
};
