/*
 * Reads and writes single values of INI text files by scanning lines. Both functions load the text
 * through readIniText, which drops a UTF-8 byte-order mark and falls back to Latin-1 when the
 * bytes are not valid UTF-8, and both use sectionName to tell headings from other lines.
 * readIniValue returns at the first matching key inside a matching section. writeIniValue rebuilds
 * the line list, edits or inserts one line, and saves the result through QSaveFile, so the old
 * file stays in place until commit. No state is kept between calls.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace platform {

namespace {

// The file's text: UTF-8, or, for a file written in a single-byte code page, Latin-1.
QString readIniText(const QString& filePath)
{
    QFile file(filePath);
    // A missing or unreadable file reads as empty text, so the reader answers "" and the writer
    // starts a new file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray raw = file.readAll();
    if (raw.startsWith("\xEF\xBB\xBF"))
        raw.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString content = utf8.decode(raw);
    // One invalid UTF-8 sequence sends the whole file through Latin-1, which maps each byte to one
    // character and cannot fail.
    if (utf8.hasError())
        content = QString::fromLatin1(raw);
    return content;
}

// The name of a section line ("[name]"), or nothing for any other line.
std::optional<QStringView> sectionName(QStringView line)
{
    if (!line.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    // A heading without ']' keeps everything after '['. For "[ Main ] x", close is 7, and mid(1,
    // 6) gives " Main ", which is trimmed to "Main".
    return line.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

} // namespace

QString readIniValue(const QString& filePath, const QString& section, const QString& key)
{
    const QString content = readIniText(filePath);

    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    bool inSection = false;
    // Splitting on '\n' leaves a '\r' at the end of CRLF lines; the trimmed() below removes it.
    const auto lines = QStringView(content).split(QLatin1Char('\n'));
    for (QStringView line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (const auto name = sectionName(line)) {
            // Each heading decides inSection again, so a repeated heading of the wanted section is
            // searched too, and the first match in file order wins.
            inSection = name->compare(wantedSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Only the first '=' splits key from value, so a value may itself contain '='.
        if (line.left(eq).trimmed().compare(wantedKey, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed().toString();
        // A value wholly in quotes loses them, as the profile reader does.
        if (value.size() >= 2
            && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
            value = value.mid(1, value.size() - 2);
        return value.left(kIniValueMaxLength);
    }
    return {};
}

bool writeIniValue(const QString& filePath, const QString& section, const QString& key, const QString& value)
{
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    auto breaksLines
        = [](const QString& text) { return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')); };
    // These refusals keep the written line readable: a ']' in the section would end its heading
    // early, an '=' in the key would move the split, and a line break would start a new line.
    if (wantedSection.isEmpty() || wantedKey.isEmpty() || wantedSection.contains(QLatin1Char(']'))
        || wantedKey.contains(QLatin1Char('=')) || breaksLines(wantedSection) || breaksLines(wantedKey)
        || breaksLines(value))
        return false;

    const QString content = readIniText(filePath);
    const QString eol
        = content.contains(QLatin1String("\r\n")) || content.isEmpty() ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = content.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A trailing newline leaves an empty last element after split. Dropping it avoids a growing
    // blank line, since one eol is appended again on save.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    const QString newLine = wantedKey + QLatin1Char('=') + value;
    bool inSection = false;
    qsizetype sectionEnd = -1; // the line after the section's last key or its heading
    bool written = false;
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        const QStringView line = QStringView(lines.at(i)).trimmed();
        if (const auto name = sectionName(line)) {
            // Only the first matching section is edited; the next heading after it ends the scan.
            if (inSection)
                break;
            inSection = name->compare(wantedSection, Qt::CaseInsensitive) == 0;
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        // Blank and comment lines do not move sectionEnd. For lines "[A]", "k=1", "", "[B]",
        // sectionEnd is 2, so a new key goes before the blank line that separates [B].
        if (!line.isEmpty() && !line.startsWith(QLatin1Char(';')))
            sectionEnd = i + 1;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).trimmed().compare(wantedKey, Qt::CaseInsensitive) == 0) {
            lines[i] = line.left(eq).trimmed().toString() + QLatin1Char('=') + value; // the key as spelt there
            written = true;
        }
    }
    if (!written) {
        if (sectionEnd >= 0) {
            lines.insert(sectionEnd, newLine);
        } else {
            // A blank line separates the added section from earlier non-blank text.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QString();
            lines << QLatin1Char('[') + wantedSection + QLatin1Char(']') << newLine;
        }
    }

    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(eol) + eol).toUtf8());
    // The temporary file replaces the old one only here; a false result leaves the old file as it
    // was.
    return file.commit();
}

} // namespace platform
