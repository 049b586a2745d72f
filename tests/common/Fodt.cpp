/*
 * Builds flat OpenDocument text (.fodt) as XML strings for tests. Callers join fragments by
 * concatenation and wrap the result in document(). The span helpers name automatic styles that
 * only document() defines, so their fragments render styled only inside it. Pictures are embedded
 * as base64 PNG data, and questionTable pads rows to the column headers TabularQuestionLayout
 * gives. Apart from esc and questionTable's header, no text is escaped, so callers pass
 * markup-ready text.
 */
#include "Fodt.h"

#include "import/TabularQuestionLayout.h"

#include <QBuffer>

namespace fodt {

QString esc(const QString& text)
{
    // Escapes &, <, > and the double quote, so plain text can sit inside element content or an
    // attribute.
    return text.toHtmlEscaped();
}

namespace {

QString styled(const char* style, const QString& inner)
{
    // The style name must match a style:style in document(). For example, bold("x") gives a span
    // naming "B", which document() defines as bold.
    return QStringLiteral("<text:span text:style-name=\"%1\">%2</text:span>").arg(QLatin1String(style), inner);
}

} // namespace

QString bold(const QString& inner)
{
    return styled("B", inner);
}
QString italic(const QString& inner)
{
    return styled("I", inner);
}
QString underline(const QString& inner)
{
    return styled("U", inner);
}
QString strike(const QString& inner)
{
    return styled("S", inner);
}
QString sup(const QString& inner)
{
    return styled("SUP", inner);
}
QString sub(const QString& inner)
{
    return styled("SUB", inner);
}
QString red(const QString& inner)
{
    return styled("RED", inner);
}
QString symbolFont(const QString& inner)
{
    return styled("SYM", inner);
}

namespace {

QString pngData(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

} // namespace

QString picture(const QImage& image, bool asCharacter)
{
    // Sizes in centimetres at 96 pixels to the inch, as the word processor shows a pasted picture.
    const auto cm = [](int px) { return QString::number(px * 2.54 / 96.0, 'f', 3) + QStringLiteral("cm"); };
    return QStringLiteral("<draw:frame text:anchor-type=\"%1\" svg:width=\"%2\" svg:height=\"%3\">"
                          "<draw:image><office:binary-data>%4</office:binary-data></draw:image></draw:frame>")
        .arg(asCharacter ? QStringLiteral("as-char") : QStringLiteral("paragraph"))
        .arg(cm(image.width()), cm(image.height()), pngData(image));
}

QString embeddedObject(const QImage& shown)
{
    // The frame is always 0.4cm by 0.3cm, whatever the picture's size. The object data is a fixed
    // sentence in base64, so only the shown picture carries image content.
    return QStringLiteral("<draw:frame draw:name=\"Object\" text:anchor-type=\"as-char\" svg:width=\"0.4cm\" "
                          "svg:height=\"0.3cm\"><draw:object-ole><office:binary-data>%1</office:binary-data>"
                          "</draw:object-ole><draw:image><office:binary-data>%2</office:binary-data></draw:image>"
                          "</draw:frame>")
        .arg(QString::fromLatin1(QByteArray("an object of another program").toBase64()), pngData(shown));
}

QString chart()
{
    // Float cells also get office:value, so cell("float", "3") yields office:value-type="float"
    // office:value="3" with "3" as its text. String cells carry only the text.
    const auto cell = [](const QString& type, const QString& value) {
        return QStringLiteral("<table:table-cell office:value-type=\"%1\"%2><text:p>%3</text:p></table:table-cell>")
            .arg(type, type == QLatin1String("float") ? QStringLiteral(" office:value=\"%1\"").arg(value) : QString(),
                value);
    };
    // A bar chart over its own local table: a header cell "S", then rows a=3 and b=5. The series
    // range $B$2:$B$3 points at the two float cells.
    return QStringLiteral(
               "<draw:frame draw:name=\"Chart\" text:anchor-type=\"as-char\" svg:width=\"3cm\" svg:height=\"2cm\">"
               "<draw:object><office:document office:mimetype=\"application/vnd.oasis.opendocument.chart\" "
               "office:version=\"1.2\" xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\"><office:body>"
               "<office:chart><chart:chart chart:class=\"chart:bar\" svg:width=\"3cm\" svg:height=\"2cm\">"
               "<chart:plot-area><chart:series chart:values-cell-range-address=\"local-table.$B$2:$B$3\"/>"
               "</chart:plot-area><table:table table:name=\"local-table\"><table:table-header-columns>"
               "<table:table-column/></table:table-header-columns><table:table-columns><table:table-column/>"
               "</table:table-columns><table:table-header-rows><table:table-row><table:table-cell/>")
        + cell(QStringLiteral("string"), QStringLiteral("S"))
        + QStringLiteral("</table:table-row></table:table-header-rows><table:table-rows><table:table-row>")
        + cell(QStringLiteral("string"), QStringLiteral("a")) + cell(QStringLiteral("float"), QStringLiteral("3"))
        + QStringLiteral("</table:table-row><table:table-row>") + cell(QStringLiteral("string"), QStringLiteral("b"))
        + cell(QStringLiteral("float"), QStringLiteral("5"))
        + QStringLiteral("</table:table-row></table:table-rows></table:table></chart:chart></office:chart>"
                         "</office:body></office:document></draw:object></draw:frame>");
}

QString paragraph(const QString& inner)
{
    return QStringLiteral("<text:p>") + inner + QStringLiteral("</text:p>");
}

QString table(const QList<QStringList>& rows)
{
    // The column count is the longest row's length. Shorter rows get empty cells, because value(c)
    // returns "" past a row's end.
    qsizetype columns = 0;
    for (const QStringList& row : rows)
        columns = qMax(columns, row.size());
    QString xml
        = QStringLiteral("<table:table><table:table-column table:number-columns-repeated=\"%1\"/>").arg(columns);
    for (const QStringList& row : rows) {
        xml += QStringLiteral("<table:table-row>");
        for (qsizetype c = 0; c < columns; ++c) {
            const QString content = row.value(c);
            // Content that already begins a paragraph or a table goes in as it is. Anything else
            // is wrapped in one text:p, so each cell holds block content.
            const bool block
                = content.startsWith(QLatin1String("<text:p")) || content.startsWith(QLatin1String("<table:table"));
            xml += QStringLiteral("<table:table-cell office:value-type=\"string\">")
                + (block ? content : paragraph(content)) + QStringLiteral("</table:table-cell>");
        }
        xml += QStringLiteral("</table:table-row>");
    }
    return xml + QStringLiteral("</table:table>");
}

QString document(const QString& body)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
               "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
               "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
               "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\" "
               "office:mimetype=\"application/vnd.oasis.opendocument.text\">"
               "<office:font-face-decls><style:font-face style:name=\"Symbol\" svg:font-family=\"Symbol\" "
               "style:font-charset=\"x-symbol\"/></office:font-face-decls>"
               "<office:automatic-styles>"
               "<style:style style:name=\"B\" style:family=\"text\"><style:text-properties "
               "fo:font-weight=\"bold\"/></style:style>"
               "<style:style style:name=\"I\" style:family=\"text\"><style:text-properties "
               "fo:font-style=\"italic\"/></style:style>"
               "<style:style style:name=\"U\" style:family=\"text\"><style:text-properties "
               "style:text-underline-style=\"solid\" style:text-underline-width=\"auto\" "
               "style:text-underline-color=\"font-color\"/></style:style>"
               "<style:style style:name=\"S\" style:family=\"text\"><style:text-properties "
               "style:text-line-through-style=\"solid\"/></style:style>"
               "<style:style style:name=\"SUP\" style:family=\"text\"><style:text-properties "
               "style:text-position=\"super 58%\"/></style:style>"
               "<style:style style:name=\"SUB\" style:family=\"text\"><style:text-properties "
               "style:text-position=\"sub 58%\"/></style:style>"
               "<style:style style:name=\"RED\" style:family=\"text\"><style:text-properties "
               "fo:color=\"#ff0000\"/></style:style>"
               "<style:style style:name=\"SYM\" style:family=\"text\"><style:text-properties "
               "style:font-name=\"Symbol\"/></style:style>"
               "</office:automatic-styles><office:body><office:text>")
        + body + QStringLiteral("</office:text></office:body></office:document>\n");
}

// Takes the header of each layout column, for all question types or one, and keeps the first
// `columns` of them. A count above the number of layout columns returns them all.
QStringList headerTexts(int columns, bool allTypes)
{
    using namespace TabularQuestionLayout;
    QStringList texts;
    for (const ColumnSpec& c : TabularQuestionLayout::columns(allTypes ? Variant::AllTypes : Variant::OneType, true))
        texts << c.header;
    return texts.mid(0, columns);
}

QString questionTable(int columns, const QList<QStringList>& rows, const QStringList& header)
{
    QList<QStringList> all;
    // Without a caller header, the layout's headers are used.
    QStringList head = header.isEmpty() ? headerTexts(columns) : header;
    while (head.size() < columns)
        head << QString();
    all << head.mid(0, columns);
    // The header and every row are padded with empty cells or cut to exactly `columns`. With 3
    // columns, {"x"} becomes {"x", "", ""}, and a row of 5 keeps its first 3.
    for (QStringList row : rows) {
        while (row.size() < columns)
            row << QString();
        all << row.mid(0, columns);
    }
    // Only header cells are escaped. Row cells pass through unchanged, so they may hold fragments
    // made by the span, picture or table helpers.
    QStringList escapedHeader;
    for (const QString& h : all.first())
        escapedHeader << esc(h);
    all.first() = escapedHeader;
    return table(all);
}

} // namespace fodt
