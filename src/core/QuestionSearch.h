#pragma once

#include <QString>
#include <QVariantList>

namespace modUtility {

// A condition on CC_Question with its bound values, to be appended after " WHERE " or " AND "
// to a query on that table; its values follow the query's own parameters.
struct SearchCondition {
    QString sql; // begins with a space
    QVariantList params;
};

// Finds the questions whose text, hint or explanation holds every typed word. The columns hold
// scrambled texts, so each word is scrambled in three letter cases: as typed, in capitals, and
// with a capital first letter.
SearchCondition BuildQuestionSearchCondition(const QString& searchText);

} // namespace modUtility
