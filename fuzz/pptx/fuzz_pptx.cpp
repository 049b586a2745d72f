// The .pptx reader: any file opens or is refused without a crash and in bounded time.
//
// Input: a first byte that chooses how the rest is taken. Odd: the rest is the file itself (the
// package layer). Even: the rest is the package's XML members separated by NUL bytes, in the order
// of kMembers, packed here into a valid package so that the XML reading is what gets exercised.

#include "FuzzSupport.h"

#include "platform/PptxReader.h"

#include <QList>

namespace {

const QList<const char*> kMembers
    = { "ppt/presentation.xml", "ppt/_rels/presentation.xml.rels", "ppt/slides/slide1.xml", "ppt/slides/slide2.xml" };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::packageInput(data, size, kMembers, QStringLiteral("pptx"));
    if (path.isEmpty())
        return 0;

    platform::PptxReader deck;
    if (!deck.open(path))
        return 0;
    for (int s = 0; s < deck.slideCount(); ++s) {
        (void)deck.paragraphs(s);
        (void)deck.html(s);
    }
    return 0;
}
