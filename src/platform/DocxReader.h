#pragma once

// Reads what a .docx lends to other documents: the default header or footer of its first section,
// with the pictures it shows.

#include "platform/DocxDocument.h"

#include <QString>

namespace platform {

class DocxReader
{
public:
    enum class Story { Header, Footer };

    // The first section's default header or footer as content for `into`: its XML goes into
    // `content.copiedXml`, its pictures are appended to `into.pictures`. A document without one
    // answers true with empty content; false with errorString() set when the file is no .docx.
    bool readHeaderFooter(const QString& path, Story story, DocxDocument& into, DocxHeaderFooter& content);
    QString errorString() const { return m_error; }

private:
    QString m_error;
};

} // namespace platform
