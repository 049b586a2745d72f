// The .docx header and footer reader: any file is taken or refused without a crash and in bounded
// time, and what it takes can be written into a new document.
//
// Input: a first byte that chooses how the rest is taken. Odd: the rest is the file itself (the
// package layer). Even: the rest is the package's members separated by NUL bytes, in the order of
// kMembers, packed here into a valid package so that the XML reading is what gets exercised.

#include "FuzzSupport.h"

#include "platform/DocxReader.h"
#include "platform/DocxWriter.h"

#include <QList>

namespace {

const QList<const char*> kMembers = { "word/document.xml", "word/_rels/document.xml.rels", "word/header1.xml",
    "word/_rels/header1.xml.rels", "word/footer1.xml", "word/media/image1.png" };

} // namespace

// The pictures of a header are told apart by Qt's image readers.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::packageInput(data, size, kMembers, QStringLiteral("docx"));
    if (path.isEmpty())
        return 0;

    platform::DocxDocument document;
    platform::DocxReader reader;
    bool any = false;
    any |= reader.readHeaderFooter(path, platform::DocxReader::Story::Header, document, document.section.header);
    any |= reader.readHeaderFooter(path, platform::DocxReader::Story::Footer, document, document.section.footer);
    if (!any)
        return 0;
    platform::DocxRun replacement;
    replacement.text = QStringLiteral("x");
    replacement.bold = true;
    for (const char* placeholder : { "[Left]", "[Center]", "[Right]" })
        document.section.header.replaceOnce(QString::fromLatin1(placeholder), replacement);
    (void)platform::DocxWriter::toBytes(document);
    return 0;
}
