#pragma once

// Loopback servers on threads of their own, for tests of clients that must live with a server
// going away or going quiet:
//  - TcpRelay passes connections through to a real server, the first `allowed` of them, and then
//    stops listening: the server seems gone after that many sessions (connections are refused).
//  - StallingRelay passes connections through until a client sends a given text, and then holds
//    everything: the server seems to hang in the middle of that request. Given a reply too, it
//    holds from the server's first such reply after that text on: the server seems to hang just
//    before it answers.
//  - SilentServer takes every connection and never says a word.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testnet {

inline sockaddr_in loopbackAddress(int port)
{
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    return addr;
}

// A socket listening on a free port of 127.0.0.1; -1 on failure.
inline int listenLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr = loopbackAddress(0);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

inline int connectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    const sockaddr_in addr = loopbackAddress(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Takes connections on a listening socket until stopped, handing each to `take`.
class Acceptor
{
public:
    virtual ~Acceptor() { stop(); }
    int port() const { return m_port; }
    bool listening() const { return m_port > 0; }
    int accepted() const { return m_accepted; }
    // Cuts every connection taken so far, both ways, as a server that stops would.
    void cutAll()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const int fd : m_open)
            ::shutdown(fd, SHUT_RDWR);
    }

protected:
    void start()
    {
        m_listen = listenLoopback(m_port);
        if (m_listen < 0) {
            m_port = 0;
            return;
        }
        m_thread = std::thread([this] { run(); });
    }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (std::thread& t : m_workers)
            if (t.joinable())
                t.join();
        m_workers.clear();
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const int fd : m_open)
            ::close(fd);
        m_open.clear();
    }
    // Whether to take another connection; when not, the socket stops listening.
    virtual bool wantMore() const { return true; }
    virtual void take(int fd) = 0;
    void keep(int fd)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open.push_back(fd);
    }
    bool stopping() const { return m_stop; }
    std::vector<std::thread> m_workers;

private:
    void run()
    {
        while (!m_stop && wantMore()) {
            pollfd p { m_listen, POLLIN, 0 };
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++m_accepted;
            keep(fd);
            take(fd);
        }
        ::close(m_listen);
        m_listen = -1;
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<int> m_accepted { 0 };
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<int> m_open;
};

// Passes each connection taken through to a real server, moving the bytes both ways on a thread of
// its own until either side closes. A relay that derives from it may hold what a client sends
// (hold), and hold everything (holding) until it lets go.
class PassThrough : public Acceptor
{
public:
    explicit PassThrough(int targetPort)
        : m_target(targetPort)
    {
    }

protected:
    void take(int client) override
    {
        const int server = connectLoopback(m_target);
        if (server >= 0) {
            keep(server);
            m_workers.emplace_back([this, client, server] { pump(client, server); });
        }
    }
    // Whether nothing moves now, on any connection.
    virtual bool holding() const { return false; }
    // Whether these bytes from a client are held back (they go on once nothing is held); seen is
    // that connection's own, for the relay to keep what it needs of the bytes before.
    virtual bool hold(std::string& /*seen*/, const char* /*data*/, size_t /*size*/) { return false; }
    // Of these bytes from the server, how many go on to the client now: the rest are held back
    // until nothing is held. seen as above.
    virtual size_t passReply(std::string& /*seen*/, const char* /*data*/, size_t size) { return size; }

private:
    static bool writeAll(int fd, const char* data, size_t size)
    {
        for (size_t done = 0; done < size;) {
            const ssize_t w = ::write(fd, data + done, size - done);
            if (w <= 0)
                return false;
            done += size_t(w);
        }
        return true;
    }

    void pump(int client, int server)
    {
        char buffer[16384];
        std::string seen;
        std::string seenReplies;
        std::string held;
        int heldFor = server;
        pollfd p[2] = { { client, POLLIN, 0 }, { server, POLLIN, 0 } };
        while (!stopping()) {
            if (holding()) {
                ::usleep(20000);
                continue;
            }
            if (!held.empty()) {
                if (!writeAll(heldFor, held.data(), held.size()))
                    return;
                held.clear();
            }
            if (::poll(p, 2, 50) <= 0)
                continue;
            for (int i = 0; i < 2; ++i) {
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::read(p[i].fd, buffer, sizeof buffer);
                if (n <= 0) {
                    ::shutdown(client, SHUT_RDWR);
                    ::shutdown(server, SHUT_RDWR);
                    return;
                }
                if (i == 0 && hold(seen, buffer, size_t(n))) {
                    held.assign(buffer, size_t(n));
                    heldFor = server;
                    break;
                }
                const size_t passed = i == 1 ? passReply(seenReplies, buffer, size_t(n)) : size_t(n);
                if (passed > 0 && !writeAll(p[1 - i].fd, buffer, passed))
                    return;
                if (passed < size_t(n)) {
                    held.assign(buffer + passed, size_t(n) - passed);
                    heldFor = client;
                    break;
                }
            }
        }
    }

    int m_target;
};

class TcpRelay : public PassThrough
{
public:
    TcpRelay(int targetPort, int allowed)
        : PassThrough(targetPort)
        , m_allowed(allowed)
    {
        start();
    }
    ~TcpRelay() override { stop(); }

protected:
    bool wantMore() const override { return accepted() < m_allowed; }

private:
    int m_allowed;
};

// Passes every connection through to a real server until a client sends `pattern`; from then on it
// holds everything, both ways and on every connection (the bytes that carried the pattern
// included), as a server or a link that has hung would, until release(). Only the first time the
// pattern is seen stalls it.
class StallingRelay : public PassThrough
{
public:
    // With a reply ("226"), the relay holds from the first line of the server's that begins with it
    // after a client sent the pattern: the lines before it go on, that one and all else wait.
    StallingRelay(int targetPort, std::string pattern, std::string reply = {})
        : PassThrough(targetPort)
        , m_pattern(std::move(pattern))
        , m_reply(std::move(reply))
    {
        start();
    }
    ~StallingRelay() override { stop(); }

    bool stalled() const { return m_stalled; }
    void release() { m_stalled = false; }

protected:
    bool holding() const override { return m_stalled; }
    bool hold(std::string& seen, const char* data, size_t size) override
    {
        if (m_tripped)
            return false;
        seen.append(data, size);
        if (!m_armed && seen.find(m_pattern) != std::string::npos) {
            m_armed = true;
            if (m_reply.empty()) {
                m_tripped = true;
                m_stalled = true;
                return true;
            }
        }
        if (seen.size() > m_pattern.size())
            seen.erase(0, seen.size() - m_pattern.size());
        return false;
    }
    size_t passReply(std::string& seen, const char* data, size_t size) override
    {
        if (m_reply.empty() || !m_armed || m_tripped)
            return size;
        if (seen.empty())
            seen = "\n"; // a reply at the very start begins a line too
        const size_t before = seen.size();
        seen.append(data, size);
        const size_t at = seen.find("\n" + m_reply);
        if (at == std::string::npos) {
            if (seen.size() > m_reply.size())
                seen.erase(0, seen.size() - m_reply.size());
            return size;
        }
        m_tripped = true;
        m_stalled = true;
        const size_t line = at + 1;
        return line > before ? line - before : 0;
    }

private:
    std::string m_pattern;
    std::string m_reply;
    std::atomic<bool> m_armed { false };
    std::atomic<bool> m_tripped { false };
    std::atomic<bool> m_stalled { false };
};

class SilentServer : public Acceptor
{
public:
    SilentServer() { start(); }
    ~SilentServer() override { stop(); }

protected:
    void take(int) override { }
};

} // namespace testnet
