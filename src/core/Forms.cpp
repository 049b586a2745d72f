/*
 * Keeps a process-wide list of loaded windows, held through QPointer so that a destroyed window
 * turns null and is pruned on each add and find. Lookups match objectName without regard to case,
 * and the first registered match wins. Factories are keyed by lowercased name. showChild first
 * asks the shower installed by the main window. It then falls back to raising a window that is
 * already loaded, and finally to making one from a factory, which it registers and shows on its
 * own. Unloading removes a window from the list before deleting it, together with any
 * QMdiSubWindow frame around it.
 */
#include "core/Forms.h"

#include "core/ChildForm.h"

#include <QHash>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace Forms {

namespace {
QList<QPointer<QWidget>>& registry()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

ChildShower& childShower()
{
    static ChildShower shower;
    return shower;
}

QHash<QString, Factory>& factories()
{
    static QHash<QString, Factory> map;
    return map;
}
} // namespace

void add(QWidget* form)
{
    auto& list = registry();
    list.removeAll(nullptr);
    // Adding the same window twice keeps one entry; null is ignored.
    if (form && !list.contains(form))
        list.append(form);
}

QWidget* find(const QString& name)
{
    auto& list = registry();
    list.removeAll(nullptr);
    for (const auto& w : list)
        if (w && w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

bool isLoaded(const QString& name)
{
    return find(name) != nullptr;
}

IChildForm* findChild(const QString& name)
{
    return dynamic_cast<IChildForm*>(find(name));
}

void unload(const QString& name)
{
    QWidget* w = find(name);
    if (!w)
        return;
    registry().removeAll(w);
    // A child of the main window lives in a sub-window frame: remove both.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        // The window is detached from its frame and deleted now, while the frame is deleted once
        // control returns to the event loop.
        sub->setWidget(nullptr);
        delete w;
        sub->deleteLater();
        return;
    }
    delete w;
}

void unloadLater(const QString& name)
{
    QWidget* w = find(name);
    if (!w)
        return;
    registry().removeAll(w);
    // Out of view and out of the list now; the frame goes with the window inside it.
    QWidget* outer = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
    outer->hide();
    outer->deleteLater();
}

void unloadAll(const QStringList& names)
{
    for (const QString& n : names)
        unload(n);
}

void registerFactory(const QString& name, Factory factory)
{
    // Lowercasing here and in create makes the lookup case-insensitive. A second registration
    // under the same name replaces the first.
    factories().insert(name.toLower(), std::move(factory));
}

QWidget* create(const QString& name)
{
    const auto it = factories().constFind(name.toLower());
    if (it == factories().constEnd())
        return nullptr;
    return (*it)();
}

void setChildShower(ChildShower shower)
{
    childShower() = std::move(shower);
}

QWidget* showChild(const QString& name)
{
    // A shower that answers nullptr lets the fallback below handle the name.
    if (childShower())
        if (QWidget* shown = childShower()(name))
            return shown;
    if (QWidget* loaded = find(name)) {
        // An already loaded window is only brought forward, never shown a second time.
        loaded->raise();
        return loaded;
    }
    QWidget* w = create(name);
    if (!w)
        return nullptr;
    // Registered before showing, so find and isLoaded see it from now on.
    add(w);
    w->show();
    return w;
}

} // namespace Forms
