#pragma once

// Writes a DocxDocument as an Office Open XML word-processing package (.docx).

#include "platform/DocxDocument.h"

#include <QByteArray>
#include <QString>

namespace platform {

class DocxWriter
{
public:
    // The whole package; empty with `error` set when it cannot be made.
    static QByteArray toBytes(const DocxDocument& document, QString* error = nullptr);
    // Writes the package through a temporary file beside `path` that takes its name only when
    // complete: on failure no new file is left and an older one stays as it was.
    static bool write(const DocxDocument& document, const QString& path, QString* error = nullptr);
};

} // namespace platform
