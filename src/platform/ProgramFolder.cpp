/*
 * Keeps process-wide settings in three globals: a folder override, a cached test-mode flag and the
 * installed pause clock. programFolder() prefers the override, then the home environment variable,
 * then the executable's folder, always cleaned. isTestMode() reads its environment variable once,
 * unless setTestMode() has already fixed the flag. pause() goes to the installed clock, is skipped
 * in test mode, and otherwise waits while handling events.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <utility>

namespace platform {

namespace {
QString g_override;
// -1 means the environment has not been read yet.
int g_testMode = -1;
PauseClock* g_pauseClock = nullptr;
} // namespace

QString programFolder()
{
    if (!g_override.isEmpty())
        return g_override;
    const QString env = qEnvironmentVariable("QUIZLOOM_HOME");
    QString folder = !env.isEmpty() ? env : QCoreApplication::applicationDirPath();
    folder = QDir::cleanPath(folder);
    return folder;
}

void setProgramFolder(const QString& folder)
{
    g_override = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString programPath(const QString& relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become '/' and leading separators are dropped, so "\\data\\x.txt" joins as
    // folder + "/data/x.txt".
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return programFolder() + QLatin1Char('/') + rel;
}

bool isTestMode()
{
    if (g_testMode < 0)
        g_testMode = qEnvironmentVariable("QUIZLOOM_TEST") == QLatin1String("1") ? 1 : 0;
    return g_testMode == 1;
}

void setTestMode(bool on)
{
    g_testMode = on ? 1 : 0;
}

PauseClock* setPauseClock(PauseClock* clock)
{
    // Returns the previous clock so a test can put it back.
    return std::exchange(g_pauseClock, clock);
}

void pause(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    if (g_pauseClock) {
        g_pauseClock->pause(milliseconds);
        return;
    }
    if (isTestMode())
        return;
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        // Events are handled only once an application object exists; each turn handles events for
        // up to 20 ms and then sleeps 10 ms until the deadline.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

} // namespace platform
