#pragma once

// Pointer files (.cur): the picture through Qt's icon reader, the hot spot from the file's own
// directory entry, which the reader does not hand on.

#include <QCursor>
#include <QString>
#include <optional>

namespace paint {

std::optional<QCursor> loadCursorFile(const QString& path);

} // namespace paint
