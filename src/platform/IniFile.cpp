#include "platform/IniFile.h"

#include <QFile>
#include <QStringDecoder>

namespace platform {

QString readIniValue(const QString& filePath, const QString& section, const QString& key)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray raw = file.readAll();
    if (raw.startsWith("\xEF\xBB\xBF"))
        raw.remove(0, 3);
    // The texts are UTF-8; a file written in a single-byte code page still reads, as Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString content = utf8.decode(raw);
    if (utf8.hasError())
        content = QString::fromLatin1(raw);

    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    bool inSection = false;
    const auto lines = QStringView(content).split(QLatin1Char('\n'));
    for (QStringView line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QStringView name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(wantedSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(wantedKey, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed().toString();
        // A value wholly in quotes loses them, as the profile reader does.
        if (value.size() >= 2 && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                                  || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
            value = value.mid(1, value.size() - 2);
        return value.left(kIniValueMaxLength);
    }
    return {};
}

} // namespace platform
