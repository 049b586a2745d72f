#pragma once

// What the shell's windows ask of the desktop: ending the program, opening a document and
// starting a program (running a window modally is core's, core/Modal.h). Tests replace each of
// them, so nothing waits for a person and nothing outside the test starts.

#include <QString>
#include <functional>

namespace shell {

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
