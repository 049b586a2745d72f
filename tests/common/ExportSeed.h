#pragma once

// The small course the question export tests write their banks into: board 1 "Board1", class 1
// "Class1", subject 1 "Maths" with chapter 1 "Algebra" and chapter 2 "Geometry". The chapter
// numbers are the caller's, for the headings a test reads back (a number may be a fraction).

#include "platform/Database.h"

#include <QString>
#include <QVariant>

inline void addMathsCourse(db::Connection& c, const QVariant& algebraNumber, const QVariant& geometryNumber)
{
    c.execute(QStringLiteral("INSERT INTO CC_Board (BoardID, BoardName) VALUES (1, 'Board1')"));
    c.execute(QStringLiteral("INSERT INTO CC_Class (ClassID, BoardID, ClassName) VALUES (1, 1, 'Class1')"));
    c.execute(QStringLiteral("INSERT INTO CC_Subject (SubjectID, ClassID, SubjectName) VALUES (1, 1, 'Maths')"));
    c.execute(QStringLiteral("INSERT INTO CC_Chapter (ChapterID, SubjectID, ChapterNumber, ChapterName) "
                             "VALUES (1, 1, ?, 'Algebra'), (2, 1, ?, 'Geometry')"),
        { algebraNumber, geometryNumber });
}
