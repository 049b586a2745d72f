#pragma once

// What the fuzz targets share: a Qt application for the readers that need one, a scratch folder
// for the readers that take a file, and a failure that libFuzzer records as a finding.

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void startGuiApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
}

inline const QString& scratchFolder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

inline QString writeScratchFile(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = scratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

// A broken property: print what differs and let libFuzzer keep the input.
[[noreturn]] inline void fail(const char* what, const QString& expected, const QString& actual)
{
    std::fprintf(stderr, "%s\n--- expected ---\n%s\n--- actual ---\n%s\n", what, expected.toUtf8().constData(),
        actual.toUtf8().constData());
    std::abort();
}

} // namespace fuzz
