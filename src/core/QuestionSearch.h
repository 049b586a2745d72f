#pragma once

#include <QString>
#include <QVariantList>

namespace modUtility {

// A condition on CC_Question with its bound values, to be appended after " WHERE " or " AND "
// to a query on that table; its values follow the query's own parameters.
struct SearchCondition
{
    QString sql; // begins with a space
    QVariantList params;
    bool wordsLeftOut = false; // the text had more than kQuestionSearchWordLimit words
};

// The most words a question search takes: each word binds nine values, and a statement takes
// at most 999.
inline constexpr int kQuestionSearchWordLimit = 100;

// Finds the questions whose text, hint or explanation holds every typed word. The columns hold
// scrambled texts, so each word is scrambled in three letter cases: as typed, in capitals, and
// with a capital first letter. NUL characters are dropped; of more than kQuestionSearchWordLimit
// words only the first are searched, and the user is told so (message "search_too_many_words" of
// the shared section, titled ActiveFormTitle).
SearchCondition BuildQuestionSearchCondition(const QString& searchText);

} // namespace modUtility
