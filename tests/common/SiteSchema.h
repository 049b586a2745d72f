#pragma once

// The web site's tables of tests/upload/site_schema.sql, created afresh on a connection to the test
// database (every earlier row is gone).

#include "platform/Odbc.h"

#include <QFile>
#include <QString>

inline void createSiteTables(odbc::Connection& site)
{
    QFile f(QStringLiteral(QL_SOURCE_DIR "/tests/upload/site_schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(-1, QStringLiteral("tests/upload/site_schema.sql cannot be read"));
    QString statement;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            site.execute(statement.trimmed().chopped(1));
            statement.clear();
        }
    }
}
