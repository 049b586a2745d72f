#pragma once

#include <QString>

namespace platform {

// The program folder: $QUIZLOOM_HOME when set, else the folder of the executable.
// Always ends without a separator.
QString programFolder();
// Overrides the program folder (tests); an empty text restores the default.
void setProgramFolder(const QString& folder);
// Joins the program folder and a relative path with '/'.
QString programPath(const QString& relative);

// True under the test setting (QUIZLOOM_TEST=1): the pauses the windows ask for are skipped
// and nothing modal is shown without a scripted answer.
bool isTestMode();
void setTestMode(bool on);

// The clock the program's pauses run on. Without one put in place a pause waits the time while the
// user interface keeps painting, and is skipped in test mode; a test puts a clock in place to see
// the pauses the program takes without waiting for them.
class PauseClock
{
public:
    virtual ~PauseClock() = default;
    virtual void pause(int milliseconds) = 0;
};

// Puts a clock in place of the real one (nullptr: the real one again); answers the clock it replaces.
PauseClock* setPauseClock(PauseClock* clock);

// Waits the given time on the clock in place.
void pause(int milliseconds);

} // namespace platform
