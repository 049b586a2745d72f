#pragma once

#include <QString>

namespace platform {

// Reads one value of an INI file the way the Windows profile reader does: sections and keys
// without regard to case, "key=text" lines, no escapes, the text cut to 749 characters,
// "" for a missing file, section or key. The file is read anew on every call.
QString readIniValue(const QString& filePath, const QString& section, const QString& key);

inline constexpr int kIniValueMaxLength = 749;

// Writes one value: the key's line in its section is replaced (keeping the key as spelt there), or
// added at the end of the section, or the section is added at the end of the file; every other line
// stays as it was. The file is written as UTF-8 and made when missing. False when it cannot be
// written, or when the section, key or value would break the file's lines.
bool writeIniValue(const QString& filePath, const QString& section, const QString& key, const QString& value);

} // namespace platform
