/*
 * A watcher thread wakes every kHeld and, once a call marked by callStarts has lasted kHeld, runs
 * the pulse holding m_mutex, so callEnded, callStarts and the destructor wait for it.
 */
#include "platform/CallWatcher.h"

#include <utility>

namespace platform {

CallWatcher::CallWatcher(std::function<void()> pulse)
    : m_pulse(std::move(pulse))
    , m_thread([this] { watch(); })
{
}

CallWatcher::~CallWatcher()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CallWatcher::callStarts()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inCall = true;
    m_started = std::chrono::steady_clock::now();
}

bool CallWatcher::callEnded()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_inCall, false);
}

void CallWatcher::watch()
{
    using namespace std::chrono;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Only m_quit ends the loop; since wakes come every kHeld, the first pulse comes between one
    // and about two kHeld after the call starts.
    while (!m_wake.wait_for(lock, kHeld, [this] { return m_quit; })) {
        if (!m_inCall || steady_clock::now() - m_started < kHeld)
            continue;
        // The mutex stays held while the pulse runs: the call's end waits for it.
        try {
            m_pulse();
        } catch (...) {
        }
    }
}

} // namespace platform
