// Builds an encrypted database file from the schema script, keyed with the setting of quizloom.ini.
#include "platform/Database.h"
#include "platform/IniFile.h"

#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkblankdb <schema.sql> <output.mdb> <quizloom.ini>\n");
        return 2;
    }
    const QString schemaPath = QString::fromLocal8Bit(argv[1]);
    const QString outPath = QString::fromLocal8Bit(argv[2]);
    const QString key = platform::readIniValue(QString::fromLocal8Bit(argv[3]), QStringLiteral("Database"),
                                               QStringLiteral("Password"));
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mkblankdb: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString script = QString::fromUtf8(schema.readAll());
    const QString tmpPath = outPath + QStringLiteral(".tmp");
    QFile::remove(tmpPath);
    try {
        db::Connection conn;
        conn.open(tmpPath, key.toUtf8(), true);
        conn.executeScript(QStringLiteral("BEGIN;\n") + script + QStringLiteral("\nCOMMIT;"));
        conn.close();
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "mkblankdb: %s\n", e.what());
        QFile::remove(tmpPath);
        return 1;
    }
    QFile::remove(outPath);
    if (!QFile::rename(tmpPath, outPath)) {
        std::fprintf(stderr, "mkblankdb: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
