/*
 * Reads display texts from INI files in the program folder; messages and tooltips each have their
 * own file and section suffix.
 */
#include "core/Texts.h"

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

namespace modMainModule {

QString GetKeyValueFromINI(const QString& section, const QString& key, const QString& fileName)
{
    // The key is lower-cased and the section is used as given: GetToolTipText("common", "b_Ok")
    // reads key "b_ok" of section "common-tooltips".
    return platform::readIniValue(platform::programPath(fileName), section, key.toLower());
}

QString GetMessageText(const QString& name, const QString& key)
{
    return GetKeyValueFromINI(name + QStringLiteral("-messages"), key, QStringLiteral("inimessages.ini"));
}

QString GetToolTipText(const QString& name, const QString& key)
{
    return GetKeyValueFromINI(name + QStringLiteral("-tooltips"), key, QStringLiteral("initooltips.ini"));
}

} // namespace modMainModule
