#pragma once

// The large databases the benchmarks read are built once into the temporary folder and kept for
// later runs; a file that holds another number of questions (an older or broken build) is built again.

#include "platform/Database.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <functional>
#include <memory>

inline QByteArray benchDatabaseKey()
{
    return platform::readIniValue(
        QStringLiteral(QL_SOURCE_DIR "/resources/quizloom.ini"), QStringLiteral("Database"), QStringLiteral("Password"))
        .toUtf8();
}

// The open database at path with the given number of questions. kept runs on a file built earlier;
// fill writes the rows of a new one, whose schema is in place.
inline std::unique_ptr<db::Connection> openBenchDatabase(const QString& path, qint64 questions,
    const std::function<void(db::Connection&)>& fill, const std::function<void(db::Connection&)>& kept = {})
{
    auto conn = std::make_unique<db::Connection>();
    if (QFile::exists(path)) {
        try {
            conn->open(path, benchDatabaseKey());
            if (conn->scalar(QStringLiteral("SELECT COUNT(*) FROM CC_Question")).toLongLong() == questions) {
                if (kept)
                    kept(*conn);
                return conn;
            }
        } catch (const std::exception&) {
        }
        conn->close();
        QFile::remove(path);
    }
    std::fprintf(stderr, "Building %s (%lld questions)...\n", qPrintable(path), static_cast<long long>(questions));
    conn->open(path, benchDatabaseKey(), true);
    QFile schema(QStringLiteral(QL_SOURCE_DIR "/resources/schema.sql"));
    schema.open(QIODevice::ReadOnly);
    conn->executeScript(QStringLiteral("BEGIN;\n") + QString::fromUtf8(schema.readAll()) + QStringLiteral("\nCOMMIT;"));
    fill(*conn);
    return conn;
}
