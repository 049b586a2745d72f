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

// Waits the given time while the user interface keeps painting; skipped in test mode.
void pause(int milliseconds);

} // namespace platform
