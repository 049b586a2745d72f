#pragma once

// Routines the database windows (export, import, upload) each answer by name: one copy here.
// Errors that the routines report themselves go to a plain message box titled ActiveFormTitle,
// showing the error's number, a blank and its description.

#include <QString>
#include <QtGlobal>

namespace DatabaseFileRoutines {

// --- numbers ---------------------------------------------------------------------------------

// (a × previous + b) mod m in 16-bit signed arithmetic, the remainder taking the sign of the
// dividend. A product or sum outside -32768..32767 raises platform::Error 6 "Overflow"; m = 0
// raises 11 "Division by zero".
qint16 MixedRandom(qint16 a, qint16 b, qint16 m, qint16 previous);

// --- files -----------------------------------------------------------------------------------

// True when the path names an existing file or folder (a link is judged by its target). A missing
// path answers false; any other failure to read it is shown and answers false.
bool FileExists(const QString& path);

// Copies a file: written under a temporary name beside the destination, then renamed into place,
// so the destination is never left half written. An existing destination is replaced; a folder as
// destination receives the file under its own name. A failure is shown and answers false.
bool CopyFileWindowsWay(const QString& sourceFile, const QString& destinationFile);

} // namespace DatabaseFileRoutines
