// The .docx question table reader: any file is taken or refused without a crash and in bounded
// time, and every cell it reads can be converted as the import converts it.
//
// Input: a first byte that chooses how the rest is taken. Odd: the rest is the file itself (the
// package layer). Even: the rest is the package's members separated by NUL bytes, in the order of
// kMembers, packed here into a valid package so that the XML reading is what gets exercised.

#include "FuzzSupport.h"

#include "import/ImportCells.h"
#include "import/WordQuestionTable.h"

#include <QList>
#include <QTextDocument>

namespace {

const QList<const char*> kMembers
    = { "word/document.xml", "word/_rels/document.xml.rels", "word/media/image1.png", "word/media/image2.bin" };

} // namespace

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

    WordQuestionTable table;
    if (!table.open(path))
        return 0;
    const int pictures = int(table.document().pictures.size());
    for (int row = 1; row <= qMin(table.rowCount(), 20); ++row) {
        for (int column = 1; column <= qMin(table.columnCount(), 20); ++column) {
            const platform::DocxCell* cell = table.cell(row, column);
            if (!cell)
                continue;
            (void)table.text(row, column);
            // The cell as the converter builds it, pictures standing as references only.
            QTextDocument doc;
            ImportCells::toTextDocument(*cell, table.document(), doc, [pictures](int index) {
                if (index < 0 || index >= pictures)
                    std::abort();
                return QStringLiteral("/nonexistent/p%1.bmp").arg(index);
            });
            (void)ImportCells::splitAtHash(*cell);
        }
    }
    return 0;
}
