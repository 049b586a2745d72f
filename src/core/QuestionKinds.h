#pragma once

// The kinds of question by name. A question type's id up to 100 is the kind itself; a type of the
// user's own (id above 100) names in its row (QuestionTypeID1) the built-in kind it behaves as, its
// base type. The kinds 15 to 17 come from older files and have no row of their own.

#include <QString>
#include <QtGlobal>
#include <initializer_list>

namespace db {
class Connection;
}

namespace questionkinds {

enum Kind : int {
    SingleCorrect = 1,
    MultipleCorrect = 2,
    Multistep = 3,
    TrueFalse = 4,
    CompleteAnswer = 5,
    FillInTheBlanks = 6,
    VeryShortAnswer = 7,
    ShortAnswer = 8,
    MediumAnswer = 9,
    LongDescriptive = 10,
    Comprehension = 11,
    IntegerType = 12,
    MatchThePairs = 13,
    AssertionReason = 14,
    OlderDescriptive = 15,
    OlderDescriptiveLong = 16,
    OlderComprehension = 17,
};

// The types up to this one are built in; the user's own types come after it.
constexpr qint64 kLastBuiltInType = 100;

// A passage shared by a group of questions: the comprehension kinds.
constexpr bool isComprehension(qint64 baseType)
{
    return baseType == Comprehension || baseType == OlderComprehension;
}

// The written answers, from a very short answer to a long descriptive one.
constexpr bool isDescriptive(qint64 baseType)
{
    return baseType >= VeryShortAnswer && baseType <= LongDescriptive;
}

// The kinds of older files (15 to 17): stored as questions only, with no answers of their own.
constexpr bool isOlderKind(qint64 typeId)
{
    return typeId >= OlderDescriptive && typeId <= OlderComprehension;
}

// The kinds as the list of an SQL "IN (...)": "1,2,4".
QString sqlList(std::initializer_list<Kind> kinds);

// The base type stored for a question type, QuestionTypeID1 of its row; 0 when the table holds no
// row for the type or the row names none. Database errors go to the caller.
qint64 baseTypeOf(db::Connection& connection, qint64 typeId);

// The kind a question type behaves as, on the program's database: a built-in type is its own kind,
// a user's own type the base type its row names (0 when the table holds no row for it; a row that
// names none is an error, as GetQuestionTypeID1 reports it).
qint64 kindOf(qint64 typeId);

} // namespace questionkinds
