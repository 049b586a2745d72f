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

// Shows a window by name as a child of the main window, not modal (brought forward when loaded), so
// that a window can open another folder's window as the menu would. The main window says how; until
// it does (or while it has no main window: the shower answers nullptr), the window is made and shown on its own.
// Answers the window, nullptr when none is made.
using ChildShower = std::function<QWidget*(const QString& name)>;
void setChildShower(ChildShower shower);
QWidget* showChild(const QString& name);

} // namespace Forms
