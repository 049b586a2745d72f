#pragma once

// The clauses of a plain SELECT, found without a full SQL parser, so that a record set can count a
// list over its FROM and WHERE alone and page it by its sort key. Anything it does not recognise
// is reported as not simple; the record set then runs the statement as it stands.

#include <QList>
#include <QString>
#include <QVariantList>

namespace db {

struct SortTerm
{
    QString expression; // as written, without ASC or DESC
    bool descending = false;
    bool bareName = false; // a column name alone (possibly qualified)
};

struct SelectShape
{
    bool simple = false; // SELECT [ALL] columns FROM … [WHERE …] ORDER BY terms, nothing else
    bool leftJoin = false;
    QString columns;
    QString from;
    QString where; // empty when there is none
    QList<SortTerm> order;
    QVariantList columnParams;
    QVariantList fromParams;
    QVariantList whereParams;
};

// Splits sql (with its positional parameters) into its clauses.
SelectShape splitSelect(const QString& sql, const QVariantList& params);

// The statement without a closing ORDER BY, for counting its rows; the statement as it stands when
// its ORDER BY is followed by anything or holds parameters.
QString withoutClosingOrderBy(const QString& sql);

} // namespace db
