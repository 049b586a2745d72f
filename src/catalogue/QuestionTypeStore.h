#pragma once

// The rows of CC_QuestionType that the question-type dialog reads and writes. Ids up to 100 are the
// built-in types, shipped with the database; user types start at 101 and name a built-in type as
// their category (QuestionTypeID1). Errors are raised as platform::Error.

#include <QList>
#include <QString>
#include <QtGlobal>

struct QuestionTypeRow
{
    qint64 id = 0;
    QString name;
    qint64 categoryId = 0; // QuestionTypeID1
};

class QuestionTypeStore
{
public:
    static constexpr qint64 kLastBuiltInId = 100;

    // Every type, in table order.
    static QList<QuestionTypeRow> allTypes();
    // The built-in types, in table order.
    static QList<QuestionTypeRow> builtInTypes();
    // The user types by name.
    static QList<QuestionTypeRow> userTypes();
    // The trimmed name of a type; "" when there is no such row.
    static QString typeName(qint64 id);

    // True when another type (built-in or user) has the name, compared without regard to letter case.
    static bool nameTaken(const QString& name, qint64 exceptId = 0);
    // The number of questions of the type.
    static qint64 questionCount(qint64 id);

    // The name as stored: trimmed and in capitals.
    static QString storedName(const QString& name);
    // Adds a user type; answers its id (101 for the first).
    static qint64 insert(const QString& name, qint64 categoryId);
    // Renames a user type and gives it another category; it keeps its id. Answers the rows changed.
    static qint64 update(qint64 id, const QString& name, qint64 categoryId);
    // Deletes a user type; answers the rows deleted.
    static qint64 remove(qint64 id);
};
