#pragma once

// Running a window modally: every library that opens a modal window goes through here, so that
// tests can play the user's part and nothing waits for a person.

#include <functional>

class QDialog;

namespace core {

// Plays the user's part in a modal window under the test setting: it gets the window (known by
// its objectName) and closes it (accept, reject or the window's own buttons).
using ModalDriver = std::function<void(QDialog&)>;
void setModalDriver(ModalDriver driver);
void clearModalDriver();

// Runs the window modally and answers its result. Under the test setting the driver runs in
// place of the event loop; without a driver the window is rejected at once.
int runModal(QDialog& dialog);

} // namespace core
