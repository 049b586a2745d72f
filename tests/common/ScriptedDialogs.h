#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QString>
#include <Qt>
#include <functional>
#include <utility>

// Answers every message box and file dialog from a script and records what was asked.
// Unscripted questions answer No (7) / cancel; notices answer OK.
class ScriptedDialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Queues the answer of the next message box (6 Yes, 7 No, 0 OK; plain boxes 1 OK, 2 Cancel).
    void answer(int result);
    // Queues the path the next file or folder dialog answers ("" = cancel).
    void choosePath(const QString& path);
    // Queues the answer of the next colour dialog (an invalid colour = cancel).
    void chooseColor(const QColor& color);
    // Queues the answer of the next font dialog.
    void chooseFont(const QFont& font, const QColor& color);
    // Runs while each box or dialog is open, before it is answered (what else happens meanwhile).
    void whileOpen(std::function<void(const dialogs::Request&)> action) { m_whileOpen = std::move(action); }

    const QList<dialogs::Request>& asked() const { return m_asked; }
    int count() const { return int(m_asked.size()); }
    const dialogs::Request& last() const { return m_asked.last(); }
    QStringList texts() const;
    bool saw(const QString& textPart) const;
    // The pointer each box was asked under (the arrow when no override was in force).
    const QList<Qt::CursorShape>& pointers() const { return m_pointers; }
    void clear()
    {
        m_asked.clear();
        m_pointers.clear();
    }

private:
    QList<dialogs::Request> m_asked;
    QList<Qt::CursorShape> m_pointers;
    QList<int> m_answers;
    QList<QString> m_paths;
    QList<QColor> m_colors;
    QList<std::pair<QFont, QColor>> m_fonts;
    std::function<void(const dialogs::Request&)> m_whileOpen;
};
