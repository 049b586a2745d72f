#pragma once

// What the windows need to know while the main window closes them all, before the program ends or
// the user signs out.

namespace modMainModule {

// Set while the main window asks its windows to close before the program ends or the user signs
// out: a window's save question then offers Cancel as well, which keeps the window and its changes
// and stops the exit.
inline bool EndingSession = false;

// The save question of a window closing while EndingSession is set: Yes, No and Cancel.
inline constexpr int kSaveOrCancelStyle = 51;

} // namespace modMainModule
