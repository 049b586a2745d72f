#pragma once

#include <QString>

namespace platform {

// Reads one value of an INI file the way the Windows profile reader does: sections and keys
// without regard to case, "key=text" lines, no escapes, the text cut to 749 characters,
// "" for a missing file, section or key. The file is read anew on every call.
QString readIniValue(const QString& filePath, const QString& section, const QString& key);

inline constexpr int kIniValueMaxLength = 749;

} // namespace platform
