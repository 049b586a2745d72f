// The INI reader: any file and any section and key names read without a crash, and a value found
// is never longer than the profile reader's limit.
//
// Input: section NUL key NUL file content (missing parts are empty).

#include "FuzzSupport.h"

#include "platform/IniFile.h"

#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\0');
    const QString section = QString::fromUtf8(parts.value(0));
    const QString key = QString::fromUtf8(parts.value(1));
    const qsizetype contentStart = qMin(input.size(), parts.value(0).size() + parts.value(1).size() + 2);
    const QByteArray content = input.mid(contentStart);

    const QString path = fuzz::writeScratchFile(
        QStringLiteral("fuzz.ini"), reinterpret_cast<const uint8_t*>(content.constData()), size_t(content.size()));
    const QString names[][2]
        = { { section, key }, { QStringLiteral("Database"), QStringLiteral("Password") }, { QString(), QString() } };
    for (const auto& name : names) {
        const QString value = platform::readIniValue(path, name[0], name[1]);
        if (value.size() > platform::kIniValueMaxLength)
            fuzz::fail("a value longer than the limit", QString::number(platform::kIniValueMaxLength),
                QString::number(value.size()));
    }
    return 0;
}
