#pragma once

// What the shell's windows ask of the desktop: running a window modally, ending the program,
// opening a document and starting a program. Tests replace each of them, so nothing waits for
// a person and nothing outside the test starts.

#include <QString>
#include <functional>

class QDialog;

namespace shell {

// Plays the user's part in a modal window under the test setting: it gets the window (known by
// its objectName) and closes it (accept, reject or the window's own buttons).
using ModalDriver = std::function<void(QDialog&)>;
void setModalDriver(ModalDriver driver);
void clearModalDriver();

// Runs the window modally and answers its result. Under the test setting the driver runs in
// place of the event loop; without a driver the window is rejected at once.
int runModal(QDialog& dialog);

// Ends the program: leaves the event loop. Under the test setting it is only recorded.
void EndProgram();
bool programEndRequested();
void resetProgramEndRequest();

// Opens a document with the desktop's program for its type; false when none could.
using DocumentOpener = std::function<bool(const QString& path)>;
void setDocumentOpener(DocumentOpener opener); // null restores the desktop's
bool openDocument(const QString& path);

// Starts a program without waiting for it; false when it could not start.
using ProgramStarter = std::function<bool(const QString& command)>;
void setProgramStarter(ProgramStarter starter); // null restores the real one
bool startProgram(const QString& command);

} // namespace shell
