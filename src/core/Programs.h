#pragma once

// Starting the outside programs the user may name in "quizloom.ini" (section [Programs]): the
// system information, the equation editor, the character map. Tests replace the starter, so
// nothing outside the test starts.

#include <QString>
#include <functional>

namespace core {

// Starts a program without waiting for it; false when it could not start.
using ProgramStarter = std::function<bool(const QString& command)>;
void setProgramStarter(ProgramStarter starter); // null restores the real one
bool startProgram(const QString& command);

// The command of key `key` in section [Programs] of "quizloom.ini", trimmed; "" when not set.
QString programCommand(const QString& key);
// The executable file a command starts, as the process list shows it (links resolved); "" when
// the command is empty or names no executable file here.
QString programExecutable(const QString& command);

} // namespace core
