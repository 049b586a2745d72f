#pragma once

#include <QString>
#include <functional>

class QWidget;
class IChildForm;

// The windows that are loaded, found by name (their objectName), as the program
// unloads and checks windows by name.
namespace Forms {

// Windows register themselves when they load; they drop out when destroyed.
void add(QWidget* form);
bool isLoaded(const QString& name);
QWidget* find(const QString& name);
IChildForm* findChild(const QString& name);

// Unloads a window by name without asking anything (its own closing code still runs).
void unload(const QString& name);
// The same for a window that unloads itself while its own code runs: it is no longer loaded and
// no longer shown at once, and is deleted when control is back in the event loop.
void unloadLater(const QString& name);
// Unloads every loaded window whose name is in the list.
void unloadAll(const QStringList& names);

// Window factories, so that one folder can open another folder's window by name.
using Factory = std::function<QWidget*()>;
void registerFactory(const QString& name, Factory factory);
QWidget* create(const QString& name); // nullptr when no factory is registered

} // namespace Forms
