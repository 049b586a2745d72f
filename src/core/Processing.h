#pragma once

#include <QString>

class frmProcessing;

namespace modUtility {

// Shows the busy window with a message, disables the main window and sets IsBusy, so that
// nothing else can start until CloseProcessingWindow. Called again while the window is up it
// only replaces the message. The window is painted before this returns; the operation itself
// lets window events run where it wants the animation to move. Never fails.
void ShowProcessingWindow(const QString& message);

// Clears IsBusy, enables the main window and unloads the busy window. Without a busy window it
// only enables the main window.
void CloseProcessingWindow();

// The busy window while it is up, else null.
frmProcessing* ProcessingWindow();

} // namespace modUtility
