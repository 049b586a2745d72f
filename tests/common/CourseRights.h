#pragma once

// The rights table every course list is checked against: five users' subject limits over one small
// course tree, and what each of them may be shown.
//
//   North (1): Eight (1): Chemistry (1), Physics (2)
//              Nine (4):  Botany (7)
//   South (2): Ten (5):   Zoology (9)
//
// Names sort as their ids do, so lists in id and in name order read alike. Boards and classes come
// in two kinds: lists cut to those holding a subject the user may see, and lists shown whole.

#include "core/Globals.h"
#include "platform/ComboList.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <ostream>

struct CourseRightsCase
{
    const char* user;
    const char* limit; // AllowedSubjectIds
    bool administrator;
    QStringList boards; // the boards holding an allowed subject
    QStringList classesOfNorth; // the classes of North holding an allowed subject
    QStringList subjectsOfEight;
    QStringList subjectsOfNine;
};

inline void PrintTo(const CourseRightsCase& c, std::ostream* os)
{
    *os << c.user;
}

inline const QStringList kEveryBoard { "North", "South" };
inline const QStringList kEveryClassOfNorth { "Eight", "Nine" };
constexpr qint64 kNorth = 1;
constexpr qint64 kEight = 1;
constexpr qint64 kNine = 4;

inline QList<CourseRightsCase> courseRightsCases()
{
    return {
        { "administrator", "", true, kEveryBoard, kEveryClassOfNorth, { "Chemistry", "Physics" }, { "Botany" } },
        { "one subject", "7", false, { "North" }, { "Nine" }, {}, { "Botany" } },
        // A limit written into a statement as it stands would let this one see everything.
        { "injected limit", "1 OR 1=1", false, {}, {}, {}, {} },
        // A normal user is never signed in without a list; an empty one shows nothing.
        { "empty limit", "", false, {}, {}, {}, {} },
        { "no subject", "0", false, {}, {}, {}, {} },
    };
}

inline void addCourseRightsTree(db::Connection& c)
{
    for (const char* sql : { "INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'North'), (2, 'South')",
             "INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Eight'), (4, 1, 'Nine'),"
             " (5, 2, 'Ten')",
             "INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Chemistry'),"
             " (2, 1, 'Physics'), (7, 4, 'Botany'), (9, 5, 'Zoology')" })
        c.execute(QLatin1String(sql));
}

// Signs the case's user in as far as the lists read it.
inline void takeCourseRights(const CourseRightsCase& c)
{
    modMainModule::AllowedSubjectIds = QLatin1String(c.limit);
    modMainModule::CurrentUserIsAdmin = c.administrator ? 1 : 0;
}

// Back to the administrator the window tests start from.
inline void resetCourseRights()
{
    modMainModule::AllowedSubjectIds.clear();
    modMainModule::CurrentUserIsAdmin = 1;
}

// The texts of a course list's rows, in order.
template <typename List> QStringList rowTexts(const List* list)
{
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i)
        out << list->List(i, 0);
    return out;
}

// Chooses the row of that text; false when the list has none.
inline bool chooseRow(TwoColumnCombo* combo, const QString& text)
{
    const int i = combo->findText(text);
    if (i >= 0)
        combo->setListIndex(i);
    return i >= 0;
}
