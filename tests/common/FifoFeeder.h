#pragma once

// A named pipe that hands its bytes to whoever opens it for reading within a short while. A text
// naming the pipe must never make the program read it: a reader that does gets the bytes (and
// would have hung for good had nobody written), which the test then sees in what was shown.

#include <QByteArray>
#include <QString>
#include <QThread>
#include <atomic>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoFeeder
{
public:
    FifoFeeder(const QString& path, const QByteArray& bytes)
        : m_path(path)
    {
        m_made = ::mkfifo(path.toLocal8Bit().constData(), 0600) == 0;
        if (!m_made)
            return;
        m_thread = std::thread([this, bytes] {
            for (int attempt = 0; attempt < 150; ++attempt) {
                const int fd = ::open(m_path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::fcntl(fd, F_SETFL, 0);
                    qsizetype done = 0;
                    while (done < bytes.size()) {
                        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
                        if (n <= 0)
                            break;
                        done += n;
                    }
                    ::close(fd);
                    m_read = true;
                    return;
                }
                QThread::msleep(10);
            }
        });
    }
    ~FifoFeeder()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::unlink(m_path.toLocal8Bit().constData());
    }
    bool made() const { return m_made; }
    // Waits for the feeder to give up or finish; true when somebody opened the pipe for reading.
    bool wasRead()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_read;
    }

private:
    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_read { false };
    std::thread m_thread;
};
