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

// Qt's warnings about odd input ("Broken filename passed to function") are expected here and only
// slow the run down.
inline void quietQtWarnings()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg || type == QtCriticalMsg)
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
}

inline void startGuiApplication()
{
    quietQtWarnings();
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
    // Control characters shown as \xNN, so that a NUL does not end the text printed.
    auto visible = [](const QString& text) {
        QString out;
        for (const QChar c : text)
            out += c.unicode() < 0x20 && c != QLatin1Char('\n')
                ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                : QString(c);
        return out.toUtf8();
    };
    std::fprintf(stderr, "%s\n--- expected ---\n%s\n--- actual ---\n%s\n", what, visible(expected).constData(),
        visible(actual).constData());
    std::abort();
}

} // namespace fuzz
