#pragma once

#include <QString>

namespace modMainModule {

// The text of a key in a section of an INI file in the program folder; "" when missing.
QString GetKeyValueFromINI(const QString& section, const QString& key, const QString& fileName);
// Message texts: section name + "-messages" of "inimessages.ini".
QString GetMessageText(const QString& name, const QString& key);
// Tooltip texts: section name + "-tooltips" of "initooltips.ini".
QString GetToolTipText(const QString& name, const QString& key);

} // namespace modMainModule
