#pragma once

// A clock for the program's pauses that takes no time: while it lives, every pause the program
// asks for is kept, in order, and returns at once.

#include "platform/ProgramFolder.h"

#include <QList>
#include <numeric>

class PauseRecorder : public platform::PauseClock
{
public:
    PauseRecorder()
        : m_previous(platform::setPauseClock(this))
    {
    }
    ~PauseRecorder() override { platform::setPauseClock(m_previous); }
    PauseRecorder(const PauseRecorder&) = delete;
    PauseRecorder& operator=(const PauseRecorder&) = delete;

    void pause(int milliseconds) override { m_pauses << milliseconds; }

    const QList<int>& pauses() const { return m_pauses; }
    int total() const { return std::accumulate(m_pauses.cbegin(), m_pauses.cend(), 0); }
    void clear() { m_pauses.clear(); }

private:
    platform::PauseClock* m_previous;
    QList<int> m_pauses;
};
