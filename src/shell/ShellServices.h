#pragma once

// What the shell's windows ask of the desktop: ending the program and opening a document
// (running a window modally and starting a program are core's, core/Modal.h and core/Programs.h).
// Tests replace each of them, so nothing waits for a person and nothing outside the test starts.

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

} // namespace shell
