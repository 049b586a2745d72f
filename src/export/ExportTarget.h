#pragma once

// Where the question export writes its document: the chosen folder and the board, class and subject
// names joined by "_", made safe as a file name so that the document stays in that folder.

#include <QString>
#include <optional>

namespace exportdata {

// The target without its extension: folder + "/" + "Board_Class_Subject". Separators, "..",
// control characters and characters no file name may hold become "_". Nothing when a name is
// empty (after trimming), which leaves no file name to write.
std::optional<QString> exportTarget(
    const QString& folder, const QString& board, const QString& className, const QString& subject);

} // namespace exportdata
