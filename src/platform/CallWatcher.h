#pragma once

// Watches the calls a thread makes into a library that may hold it (a server's driver, a transfer
// library waiting for a reply): once a call has been held 50 ms, the pulse runs on the watcher's
// own thread, and again about every 50 ms until the call ends. The calling thread goes on past the
// call's end only once a running pulse has ended, so the pulse never runs beside what the caller
// does next. A call that ends at once never sees the pulse.
//
//   platform::CallWatcher watcher(pulse);
//   { platform::CallWatcher::Watched watched(watcher); blockingCall(); }
//
// Code the held call runs on the calling thread (a library's callback) and that touches what the
// pulse touches steps out of the watch for its duration (Released).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class CallWatcher
{
public:
    // The pulse must not raise; whatever it raises is dropped.
    explicit CallWatcher(std::function<void()> pulse);
    ~CallWatcher();
    CallWatcher(const CallWatcher&) = delete;
    CallWatcher& operator=(const CallWatcher&) = delete;

    // Watches the calling thread from construction to destruction.
    class Watched
    {
    public:
        explicit Watched(CallWatcher& watcher)
            : m_watcher(watcher)
        {
            m_watcher.callStarts();
        }
        ~Watched() { m_watcher.callEnded(); }
        Watched(const Watched&) = delete;
        Watched& operator=(const Watched&) = delete;

    private:
        CallWatcher& m_watcher;
    };

    // Inside a watched call: no pulse from construction to destruction (it waits for a running one),
    // and the watch starts anew after it.
    class Released
    {
    public:
        explicit Released(CallWatcher& watcher)
            : m_watcher(watcher)
            , m_wasWatched(watcher.callEnded())
        {
        }
        ~Released()
        {
            if (m_wasWatched)
                m_watcher.callStarts();
        }
        Released(const Released&) = delete;
        Released& operator=(const Released&) = delete;

    private:
        CallWatcher& m_watcher;
        bool m_wasWatched;
    };

    static constexpr std::chrono::milliseconds kHeld { 50 };

private:
    void callStarts();
    // Waits for a pulse that runs; answers whether a call was watched.
    bool callEnded();
    void watch();

    std::function<void()> m_pulse;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_inCall = false;
    bool m_quit = false;
    std::chrono::steady_clock::time_point m_started;
    std::thread m_thread; // last: it starts once the rest is there
};

} // namespace platform
