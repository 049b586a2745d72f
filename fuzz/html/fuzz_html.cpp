// The HTML reader and writer: any text loads without a crash, and what the writer gives back is
// stable: write(read(write(read(x)))) == write(read(x)).

#include "FuzzSupport.h"

#include "richcontent/HtmlReader.h"
#include "richcontent/HtmlWriter.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const richcontent::HtmlReader reader(QStringLiteral("/nonexistent/db/images"));

    QTextDocument first;
    reader.load(&first, input);
    const QString written = richcontent::HtmlWriter::write(&first);
    (void)richcontent::HtmlWriter::plainText(&first);

    QTextDocument second;
    reader.load(&second, written);
    const QString rewritten = richcontent::HtmlWriter::write(&second);
    if (rewritten != written)
        fuzz::fail("write(read(x)) read and written again differs", written, rewritten);
    return 0;
}
