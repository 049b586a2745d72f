#pragma once

#include <QString>

namespace modMainModule {

// The start object: refuses a second instance, fixes the program's paths, tooltips and title
// and shows the splash window. Answers false when the program should end at once.
bool Main();

void SetCommonImages();
void SetCommonToolTips();
bool InIDE();

// The single-instance guard: true when this process holds it (or took it now).
bool AcquireSingleInstance();
// The lock file that marks the running instance of the program folder.
QString SingleInstanceLockPath();
void ReleaseSingleInstance();

inline const QString kSecondInstanceMessage
    = QStringLiteral("An instance of this application is already running.\r\nPlease switch to it.");

} // namespace modMainModule
