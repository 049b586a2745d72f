#pragma once

// What the fuzz targets share: a Qt application for the readers that need one, a scratch folder
// for the readers that take a file, and a failure that libFuzzer records as a finding.

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <zip.h>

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

// The parts of the input separated by NUL bytes, packed as the named members of a zip file in the
// scratch folder, so that a package reader gets past the zip layer to the XML.
inline QString packMembers(const QByteArray& input, const QList<const char*>& members, const QString& fileName)
{
    const QString path = scratchFolder() + QLatin1Char('/') + fileName;
    QFile::remove(path);
    int err = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!archive)
        std::abort();
    const QList<QByteArray> parts = input.split('\0');
    for (int i = 0; i < members.size() && i < parts.size(); ++i) {
        // The source copies nothing: the data must outlive zip_close.
        zip_source_t* source = zip_source_buffer(archive, parts.at(i).constData(), zip_uint64_t(parts.at(i).size()), 0);
        if (!source || zip_file_add(archive, members.at(i), source, ZIP_FL_OVERWRITE) < 0)
            std::abort();
        zip_set_file_compression(archive, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0)
        std::abort();
    return path;
}

// The file a package reader gets from an input whose first byte chooses how the rest is taken:
// odd, the rest is the file itself ("raw.<extension>"); even, the rest is `members` separated by NUL
// bytes, packed by packMembers ("members.<extension>"). Empty for an empty input.
inline QString packageInput(
    const uint8_t* data, size_t size, const QList<const char*>& members, const QString& extension)
{
    if (size == 0)
        return {};
    if (data[0] & 1)
        return writeScratchFile(QStringLiteral("raw.") + extension, data + 1, size - 1);
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    return packMembers(rest, members, QStringLiteral("members.") + extension);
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
