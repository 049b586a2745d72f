// Writes the header and footer documents the program ships: one borderless row of three cells
// holding "[Left]", "[Center]" and "[Right]", which the export replaces by the texts of the print
// options.
//
//   mkheaderdocs <program folder>

#include "platform/DocxWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

platform::DocxHeaderFooter placeholderRow(const platform::DocxSection& section)
{
    using platform::DocxParagraph;
    auto table = std::make_shared<platform::DocxTable>();
    const int third = section.textWidth() / 3;
    table->gridTwips = { third, third, section.textWidth() - 2 * third };
    const std::pair<const char*, DocxParagraph::Align> cells[] = { { "[Left]", DocxParagraph::Align::Left },
        { "[Center]", DocxParagraph::Align::Center }, { "[Right]", DocxParagraph::Align::Right } };
    QList<platform::DocxCell> row;
    for (const auto& [text, align] : cells) {
        platform::DocxBlock b;
        b.paragraph.align = align;
        platform::DocxRun run;
        run.text = QString::fromLatin1(text);
        b.paragraph.runs = { run };
        platform::DocxCell cell;
        cell.blocks = { b };
        row.append(cell);
    }
    table->rows = { row };
    platform::DocxHeaderFooter story;
    story.blocks = { platform::DocxBlock { {}, table } };
    return story;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkheaderdocs <program folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    platform::DocxDocument header;
    header.section.header = placeholderRow(header.section);
    platform::DocxDocument footer;
    footer.section.footer = placeholderRow(footer.section);
    QString error;
    for (const auto& [name, document] :
        { std::pair { "Header.docx", &header }, std::pair { "Footer.docx", &footer } }) {
        if (!platform::DocxWriter::write(*document, folder.filePath(QString::fromLatin1(name)), &error)) {
            std::fprintf(stderr, "mkheaderdocs: %s: %s\n", name, qPrintable(error));
            return 1;
        }
    }
    return 0;
}
