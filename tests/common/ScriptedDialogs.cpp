/*
 * Installs a responder in the dialogs layer when constructed and clears it when destroyed, so one
 * instance answers every box and dialog in between. Each request is recorded together with the
 * current pointer shape, then the optional whileOpen action runs, then the answer is taken from
 * the front of that kind's queue. Queues are first-in first-out and separate for each kind.
 */
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QCursor>

ScriptedDialogs::ScriptedDialogs()
{
    dialogs::setResponder([this](const dialogs::Request& r) {
        m_asked.append(r);
        const QCursor* pointer = QApplication::overrideCursor();
        // Records the arrow when no override cursor is set.
        m_pointers.append(pointer ? pointer->shape() : Qt::ArrowCursor);
        if (m_whileOpen)
            m_whileOpen(r);
        dialogs::Answer a;
        // Alerts and plain boxes share one answer queue, so queued results are used in asking
        // order whichever of the two kinds asks.
        switch (r.kind) {
        case dialogs::Kind::Alert:
        case dialogs::Kind::Plain:
            // Unscripted: a plain box gives 7 when its low three style bits equal 4, else 1; an
            // alert gives 0 when its button type is "OK", else 7.
            if (!m_answers.isEmpty())
                a.result = m_answers.takeFirst();
            else if (r.kind == dialogs::Kind::Plain)
                a.result = (r.style & 0x7) == 4 ? 7 : 1;
            else
                a.result = r.buttonType == QLatin1String("OK") ? 0 : 7;
            break;
        case dialogs::Kind::Color:
            // With nothing queued, the answer's colour or font stays default-constructed.
            if (!m_colors.isEmpty())
                a.color = m_colors.takeFirst();
            break;
        case dialogs::Kind::Font:
            if (!m_fonts.isEmpty()) {
                const auto choice = m_fonts.takeFirst();
                a.font = choice.first;
                a.color = choice.second;
            }
            break;
        // Every other kind takes its answer from the path queue.
        default:
            if (!m_paths.isEmpty())
                a.path = m_paths.takeFirst();
            break;
        }
        return a;
    });
}

ScriptedDialogs::~ScriptedDialogs()
{
    dialogs::clearResponder();
}

void ScriptedDialogs::answer(int result)
{
    m_answers.append(result);
}

void ScriptedDialogs::choosePath(const QString& path)
{
    m_paths.append(path);
}

void ScriptedDialogs::chooseColor(const QColor& color)
{
    m_colors.append(color);
}

void ScriptedDialogs::chooseFont(const QFont& font, const QColor& color)
{
    m_fonts.append({ font, color });
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const auto& r : m_asked)
        out.append(r.text);
    return out;
}

// A case-sensitive substring match against every request asked since the last clear().
bool ScriptedDialogs::saw(const QString& textPart) const
{
    for (const auto& r : m_asked)
        if (r.text.contains(textPart))
            return true;
    return false;
}
