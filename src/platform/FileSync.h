#pragma once

// Putting files that were written without waiting for the disk onto it later, many at once.

#include <QStringList>

namespace platform {

// Waits until every file of `paths` and the folder entries naming them are on the disk. A file or
// folder that is gone again is passed over. Throws platform::Error (75) naming what could not be
// written.
void syncToDisk(const QStringList& paths);

} // namespace platform
