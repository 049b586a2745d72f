// The .docx question table reader: any file is taken or refused without a crash and in bounded
// time, every cell it reads can be converted as the import converts it, and the parser never sees a
// cell that the count guarding it did not count.
//
// Input: a first byte that chooses how the rest is taken. Odd: the rest is the file itself (the
// package layer). Even: the rest is the package's members separated by NUL bytes, in the order of
// kMembers, packed here into a valid package so that the XML reading is what gets exercised.

#include "FuzzSupport.h"

#include "import/ImportCells.h"
#include "import/WordQuestionTable.h"
#include "platform/DocxReader.h"
#include "platform/PackageXml.h"

#include <QList>
#include <QTextDocument>

namespace {

const QList<const char*> kMembers
    = { "word/document.xml", "word/_rels/document.xml.rels", "word/media/image1.png", "word/media/image2.bin" };

// The document part's text as the reader takes it: a part the count lets through is parsed, and the
// parser must not find more cells, or more cells of tables inside cells, than were counted.
void checkCountAgainstParser(const QString& path)
{
    using platform::DocxReader;
    const platform::ZipReadArchive package(path);
    if (!package.get())
        return;
    platform::PackageBudget budget(DocxReader::kMaxBodyPartSize, DocxReader::kMaxBodyTotalSize);
    platform::PackageTextDevice part(package.get(), QStringLiteral("word/document.xml"), budget);
    if (part.result() != platform::PackageBudget::Result::Ok)
        return;
    const QByteArray text = part.readAll();
    if (part.result() != platform::PackageBudget::Result::Ok)
        return;
    const DocxReader::TableCount counted = DocxReader::countTables(text);
    if (counted.declaration || counted.past())
        return;
    const std::optional<DocxReader::TableCount> parsed = DocxReader::parsedTables(text);
    if (!parsed)
        return;
    if (parsed->cells > counted.cells || parsed->innerCells > counted.innerCells)
        fuzz::fail("the parser sees cells the count did not count",
            QStringLiteral("at most %1 cells, %2 inside cells").arg(counted.cells).arg(counted.innerCells),
            QStringLiteral("%1 cells, %2 inside cells").arg(parsed->cells).arg(parsed->innerCells));
}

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
    checkCountAgainstParser(path);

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
