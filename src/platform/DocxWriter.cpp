/*
 * Turns a DocxDocument into the bytes of a .docx package. Part renders blocks, paragraphs, runs,
 * pictures, tables and watermarks as WordprocessingML and collects the relationships each part
 * needs. Package gathers the finished members into an in-memory zip. toBytes writes each non-empty
 * header and footer before the body, then the body, content types, core parts and pictures, and
 * write saves the result through QSaveFile. One drawing-id counter is shared by every Part of a
 * call, so drawing and shape ids stay distinct across parts. replaceOnce edits a header or
 * footer's copied XML in place, swapping the first occurrence of a placeholder for a new run.
 */
#include "platform/DocxWriter.h"

#include <QFileDevice>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <pugixml.hpp>
#include <string_view>
#include <zip.h>

namespace platform {

namespace {

// Declared on the root of the document and of every header and footer; extraRootAttributes drops
// copied attributes whose names appear here, so these prefixes keep the meaning given here.
const QByteArray kNamespaces = "xmlns:wpc=\"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas\""
                               " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
                               " xmlns:o=\"urn:schemas-microsoft-com:office:office\""
                               " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                               " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\""
                               " xmlns:v=\"urn:schemas-microsoft-com:vml\""
                               " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
                               " xmlns:w10=\"urn:schemas-microsoft-com:office:word\""
                               " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
                               " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                               " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";

const QByteArray kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const QByteArray kImageRelationship = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

// Text as XML character data; characters XML 1.0 cannot hold at all are dropped.
void appendEscaped(QByteArray& out, const QString& text)
{
    // Pass one filters UTF-16 code units: controls below 0x20 other than tab, line feed and
    // carriage return, and the noncharacters U+FFFE and U+FFFF, are skipped; everything else is
    // kept.
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        clean += c;
    }
    // Pass two escapes the UTF-8 bytes; no byte of a multi-byte sequence equals these ASCII
    // characters, so those sequences pass through unchanged. The apostrophe is left as is, which
    // holds for element text and double-quoted attributes, the only places callers put the result.
    QByteArray utf8 = clean.toUtf8();
    for (const char ch : std::as_const(utf8)) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
}

QByteArray number(qint64 n)
{
    return QByteArray::number(n);
}

// Justify maps to the schema's "both"; Left, and any value not listed, yields "left".
const char* alignValue(DocxParagraph::Align align)
{
    switch (align) {
    case DocxParagraph::Align::Center:
        return "center";
    case DocxParagraph::Align::Right:
        return "right";
    case DocxParagraph::Align::Justify:
        return "both";
    case DocxParagraph::Align::Left:
        break;
    }
    return "left";
}

const char* lineValue(DocxPageBorders::Line line)
{
    switch (line) {
    case DocxPageBorders::Line::Single:
        return "single";
    case DocxPageBorders::Line::Double:
        return "double";
    case DocxPageBorders::Line::None:
        break;
    }
    return "none";
}

// Media type for a picture extension: "jpg" and "jpeg" both give image/jpeg, and any other
// extension is appended as is, so "png" gives image/png. The comparison is case-sensitive.
QString contentType(const QString& extension)
{
    if (extension == QLatin1String("jpeg") || extension == QLatin1String("jpg"))
        return QStringLiteral("image/jpeg");
    return QStringLiteral("image/") + extension;
}

// One XML part and the relationships it holds; pictures get one relationship per part.
class Part
{
public:
    // drawingIds is a counter owned by the caller and shared by every Part of one package; the
    // Part keeps a reference, so the counter must outlive it.
    explicit Part(const DocxDocument& document, int& drawingIds)
        : m_document(document)
        , m_drawingIds(drawingIds)
    {
    }

    // The part's markup, built up by the writing methods; the caller writes the root element's
    // opening and closing tags around it.
    QByteArray xml;

    // Returns the relationship id for a picture, adding one on first use. The id is "rId" plus the
    // count of relationships so far plus one: with styles and settings as rId1 and rId2 and no
    // header or footer, the body's first picture becomes rId3, and a second use of that picture
    // returns rId3 again. The index must be valid; run and copied check it first.
    QByteArray pictureRelationship(int picture)
    {
        auto it = m_pictureIds.constFind(picture);
        if (it != m_pictureIds.constEnd())
            return it.value();
        const QByteArray id = "rId" + number(m_relationships.size() + 1);
        const DocxPicture& p = m_document.pictures.at(picture);
        addRelationship(id, kImageRelationship, "media/image" + number(picture + 1) + "." + p.extension.toUtf8());
        m_pictureIds.insert(picture, id);
        return id;
    }

    // Appends without checking for duplicate ids; ids numbered from the count stay unique only
    // while every relationship goes through this method.
    void addRelationship(const QByteArray& id, const QByteArray& type, const QByteArray& target)
    {
        m_relationships += "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
    }

    // The id the next relationship gets under the count-based numbering; toBytes takes it just
    // before adding each header or footer relationship.
    QByteArray nextRelationshipId() const { return "rId" + number(m_relationships.size() + 1); }

    QByteArray relationshipsXml() const
    {
        QByteArray out = kXmlDeclaration;
        out += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        for (const QByteArray& r : m_relationships)
            out += r;
        out += "</Relationships>";
        return out;
    }
    bool hasRelationships() const { return !m_relationships.isEmpty(); }

    // Writes blocks in order. The body and table cells pass closeWithParagraph true; headers and
    // footers pass false because toBytes adds their closing paragraph after any watermark.
    void blocks(const QList<DocxBlock>& list, bool closeWithParagraph)
    {
        bool afterTable = false;
        for (const DocxBlock& b : list) {
            if (b.table) {
                // Word processors join two tables that touch into one, the second taking the first's
                // columns: a paragraph too small to see keeps them apart.
                if (afterTable)
                    xml += "<w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" "
                           "w:lineRule=\"exact\"/><w:rPr><w:sz w:val=\"2\"/></w:rPr></w:pPr></w:p>";
                table(*b.table);
            } else {
                paragraph(b.paragraph);
            }
            // Set after every block, so only two tables that directly follow each other get the
            // separator.
            afterTable = bool(b.table);
        }
        // A cell, and the body before its section properties, must end in a paragraph.
        if (closeWithParagraph && (list.isEmpty() || list.last().table))
            xml += "<w:p/>";
    }

    // Paragraph properties are written only when something differs from the defaults in
    // styles.xml. Within them, tabs come before jc and jc before textAlignment, the order the
    // schema requires.
    void paragraph(const DocxParagraph& p)
    {
        xml += "<w:p>";
        if (p.align != DocxParagraph::Align::Left || p.centreOnBaseline || !p.tabs.isEmpty()) {
            xml += "<w:pPr>";
            if (!p.tabs.isEmpty()) {
                xml += "<w:tabs>";
                for (const DocxTabStop& t : p.tabs) {
                    // Any tab alignment other than Center or Right is written as left.
                    const char* kind = t.align == DocxTabStop::Align::Center ? "center"
                        : t.align == DocxTabStop::Align::Right               ? "right"
                                                                             : "left";
                    xml += QByteArray("<w:tab w:val=\"") + kind + "\" w:pos=\"" + number(t.positionTwips) + "\"/>";
                }
                xml += "</w:tabs>";
            }
            if (p.align != DocxParagraph::Align::Left)
                xml += QByteArray("<w:jc w:val=\"") + alignValue(p.align) + "\"/>";
            if (p.centreOnBaseline)
                xml += "<w:textAlignment w:val=\"center\"/>";
            xml += "</w:pPr>";
        }
        for (const DocxRun& r : p.runs)
            run(r);
        xml += "</w:p>";
    }

    // Properties go into a buffer first, so a run with nothing set gets no empty w:rPr. The font
    // fills the ascii, hAnsi and complex-script slots, and bold and italic also set their
    // complex-script twins. The elements follow the schema's order for run properties.
    void runProperties(const DocxRun& r)
    {
        QByteArray props;
        if (!r.font.isEmpty()) {
            props += "<w:rFonts w:ascii=\"";
            appendEscaped(props, r.font);
            props += "\" w:hAnsi=\"";
            appendEscaped(props, r.font);
            props += "\" w:cs=\"";
            appendEscaped(props, r.font);
            props += "\"/>";
        }
        if (r.bold)
            props += "<w:b/><w:bCs/>";
        if (r.italic)
            props += "<w:i/><w:iCs/>";
        if (r.strike)
            props += "<w:strike/>";
        if (!r.color.isEmpty())
            props += "<w:color w:val=\"" + r.color.toLatin1() + "\"/>";
        // halfPoints is the size in half points, so 24 writes a 12-point run; zero or less leaves
        // the default from styles.xml.
        if (r.halfPoints > 0)
            props += "<w:sz w:val=\"" + number(r.halfPoints) + "\"/><w:szCs w:val=\"" + number(r.halfPoints) + "\"/>";
        if (r.underline)
            props += "<w:u w:val=\"single\"/>";
        if (r.script == DocxRun::Script::Super)
            props += "<w:vertAlign w:val=\"superscript\"/>";
        else if (r.script == DocxRun::Script::Sub)
            props += "<w:vertAlign w:val=\"subscript\"/>";
        if (!props.isEmpty())
            xml += "<w:rPr>" + props + "</w:rPr>";
    }

    void run(const DocxRun& r)
    {
        // A page number is a simple PAGE field; the 1 inside is only the cached result stored with
        // the field.
        if (r.kind == DocxRun::Kind::PageNumber) {
            xml += "<w:fldSimple w:instr=\" PAGE \\* MERGEFORMAT \"><w:r>";
            runProperties(r);
            xml += "<w:t>1</w:t></w:r></w:fldSimple>";
            return;
        }
        // A picture run whose index is outside the document's pictures is dropped whole, so no
        // empty w:r is written and pictureRelationship never sees a bad index.
        if (r.kind == DocxRun::Kind::Picture && (r.picture < 0 || r.picture >= m_document.pictures.size()))
            return;
        xml += "<w:r>";
        runProperties(r);
        switch (r.kind) {
        case DocxRun::Kind::Text:
            xml += "<w:t xml:space=\"preserve\">";
            appendEscaped(xml, r.text);
            xml += "</w:t>";
            break;
        case DocxRun::Kind::LineBreak:
            xml += "<w:br/>";
            break;
        case DocxRun::Kind::Tab:
            xml += "<w:tab/>";
            break;
        case DocxRun::Kind::PageBreak:
            xml += "<w:br w:type=\"page\"/>";
            break;
        case DocxRun::Kind::Picture:
            picture(r.picture, r.widthEmu, r.heightEmu);
            break;
        // Handled by the early return above; listed so the switch covers every kind.
        case DocxRun::Kind::PageNumber:
            break;
        }
        xml += "</w:r>";
    }

    // A picture at its own size, or at the size the run shows it at.
    void picture(int index, qint64 widthEmu, qint64 heightEmu)
    {
        // The same drawing id goes into wp:docPr and pic:cNvPr, and the extent appears both in
        // wp:extent and a:ext, all in EMU.
        const DocxPicture& p = m_document.pictures.at(index);
        const QByteArray id = pictureRelationship(index);
        const QByteArray drawingId = number(++m_drawingIds);
        // If either dimension is zero or less, both fall back to the picture's own size: a run of
        // 0 by 914400 EMU uses the stored width and height. Each side is kept at least 1.
        const bool ownSize = widthEmu <= 0 || heightEmu <= 0;
        const QByteArray cx = number(std::max<qint64>(ownSize ? p.widthEmu : widthEmu, 1));
        const QByteArray cy = number(std::max<qint64>(ownSize ? p.heightEmu : heightEmu, 1));
        xml += "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"" + cx
            + "\" cy=\"" + cy + "\"/><wp:docPr id=\"" + drawingId + "\" name=\"Picture " + drawingId
            + "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
              "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
              "<pic:pic><pic:nvPicPr><pic:cNvPr id=\""
            + drawingId + "\" name=\"image" + number(index + 1) + "." + p.extension.toUtf8()
            + "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" + id
            + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
              "<a:ext cx=\""
            + cx + "\" cy=\"" + cy
            + "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
              "</a:graphic></wp:inline></w:drawing>";
    }

    void table(const DocxTable& t)
    {
        // The table's width is the sum of its grid columns. An automatic table writes width 0 of
        // type auto instead.
        int total = 0;
        for (int w : t.gridTwips)
            total += w;
        const bool automatic = t.layout == DocxTable::Layout::Automatic;
        // An automatic table states no width of its own: its columns' preferred widths make it.
        xml += automatic ? QByteArray("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/>")
                         : "<w:tbl><w:tblPr><w:tblW w:w=\"" + number(total) + "\" w:type=\"dxa\"/>";
        if (t.align != DocxParagraph::Align::Left)
            xml += QByteArray("<w:jc w:val=\"") + alignValue(t.align) + "\"/>";
        // One border width, in eighths of a point, is used for all four edges and the inside
        // lines; zero or less writes no tblBorders element.
        if (t.borderEighths > 0) {
            const QByteArray line
                = "w:val=\"single\" w:sz=\"" + number(t.borderEighths) + "\" w:space=\"0\" w:color=\"auto\"/>";
            xml += "<w:tblBorders><w:top " + line + "<w:left " + line + "<w:bottom " + line + "<w:right " + line
                + "<w:insideH " + line + "<w:insideV " + line + "</w:tblBorders>";
        }
        xml += automatic ? "<w:tblLayout w:type=\"autofit\"/>" : "<w:tblLayout w:type=\"fixed\"/>";
        // Side cell margins of 30 twips here override the 108 twips set by the TableNormal style
        // in styles.xml.
        xml += "<w:tblCellMar><w:left w:w=\"30\" w:type=\"dxa\"/>"
               "<w:right w:w=\"30\" w:type=\"dxa\"/></w:tblCellMar><w:tblLook w:val=\"0000\"/></w:tblPr>";
        xml += "<w:tblGrid>";
        for (int w : t.gridTwips)
            xml += "<w:gridCol w:w=\"" + number(w) + "\"/>";
        xml += "</w:tblGrid>";
        for (const QList<DocxCell>& row : t.rows) {
            xml += "<w:tr>";
            int column = 0;
            for (const DocxCell& cell : row) {
                // A cell's width is the sum of the grid columns it spans, starting where the
                // previous cell ended. With grid {2000, 3000, 1500}, a cell spanning 2 after a
                // one-column cell covers columns 1 and 2 and gets 4500. Columns past the grid's
                // end add nothing, and a span below 1 counts as 1.
                const int span = std::max(1, cell.gridSpan);
                int width = 0;
                for (int c = column; c < column + span && c < t.gridTwips.size(); ++c)
                    width += t.gridTwips.at(c);
                column += span;
                xml += "<w:tc><w:tcPr><w:tcW w:w=\"" + number(width) + "\" w:type=\"dxa\"/>";
                if (span > 1)
                    xml += "<w:gridSpan w:val=\"" + number(span) + "\"/>";
                // A restart vMerge begins a vertical merge; a bare vMerge continues the one above.
                if (cell.vMerge == DocxCell::VMerge::Restart)
                    xml += "<w:vMerge w:val=\"restart\"/>";
                else if (cell.vMerge == DocxCell::VMerge::Continue)
                    xml += "<w:vMerge/>";
                if (cell.vAlign == DocxCell::VAlign::Center)
                    xml += "<w:vAlign w:val=\"center\"/>";
                else if (cell.vAlign == DocxCell::VAlign::Bottom)
                    xml += "<w:vAlign w:val=\"bottom\"/>";
                xml += "</w:tcPr>";
                // Cells recurse through blocks with closeWithParagraph true, because a cell must
                // end in a paragraph; a nested table comes back through table.
                blocks(cell.blocks, true);
                xml += "</w:tc>";
            }
            xml += "</w:tr>";
        }
        xml += "</w:tbl>";
    }

    // Writes the watermark as a VML text-path shape in its own paragraph, centred on the margin
    // area, rotated, half transparent and placed behind the text by its negative z-index. Its
    // shape id and spid come from the shared drawing counter, so each watermark in a package gets
    // its own.
    void watermark(const QString& text)
    {
        const int shapeId = ++m_drawingIds;
        xml += "<w:p><w:r><w:pict><v:shapetype id=\"_x0000_t136\" coordsize=\"21600,21600\" o:spt=\"136\" "
               "adj=\"10800\" path=\"m@7,l@8,m@5,21600l@6,21600e\"><v:formulas><v:f eqn=\"sum #0 0 10800\"/>"
               "<v:f eqn=\"prod #0 2 1\"/><v:f eqn=\"sum 21600 0 @1\"/><v:f eqn=\"sum 0 0 @2\"/>"
               "<v:f eqn=\"sum 21600 0 @3\"/><v:f eqn=\"if @0 @3 0\"/><v:f eqn=\"if @0 21600 @1\"/>"
               "<v:f eqn=\"if @0 0 @2\"/><v:f eqn=\"if @0 @4 21600\"/><v:f eqn=\"mid @5 @6\"/>"
               "<v:f eqn=\"mid @8 @5\"/><v:f eqn=\"mid @7 @8\"/><v:f eqn=\"mid @6 @7\"/>"
               "<v:f eqn=\"sum @6 0 @5\"/></v:formulas><v:path textpathok=\"t\" o:connecttype=\"custom\" "
               "o:connectlocs=\"@9,0;@10,10800;@11,21600;@12,10800\" o:connectangles=\"270,180,90,0\"/>"
               "<v:textpath on=\"t\" fitshape=\"t\"/><v:handles><v:h position=\"#0,bottomRight\" "
               "xrange=\"6629,14971\"/></v:handles><o:lock v:ext=\"edit\" text=\"t\" shapetype=\"t\"/>"
               "</v:shapetype><v:shape id=\"QuizloomWatermark"
            + number(shapeId) + "\" o:spid=\"_x0000_s" + number(2048 + shapeId)
            + "\" type=\"#_x0000_t136\" style=\"position:absolute;margin-left:0;margin-top:0;width:543.6pt;"
              "height:95.75pt;rotation:315;z-index:-251657216;mso-position-horizontal:center;"
              "mso-position-horizontal-relative:margin;mso-position-vertical:center;"
              "mso-position-vertical-relative:margin\" o:allowincell=\"f\" o:allowoverlap=\"t\" fillcolor=\"#9BA5B3\" "
              "stroked=\"f\"><v:fill opacity=\".5\"/><v:textpath style=\"font-family:&quot;Times New Roman&quot;;"
              "font-size:1pt;font-weight:bold;font-style:italic\" string=\"";
        // The text becomes the textpath's string attribute, so it is escaped for a double-quoted
        // attribute.
        appendEscaped(xml, text);
        xml += "\"/><w10:wrap anchorx=\"margin\" anchory=\"margin\"/></v:shape></w:pict></w:r></w:p>";
    }

    // Content copied from another document refers to its pictures as "qlpic:N".
    void copied(const QByteArray& content)
    {
        // Copies content through, turning each attribute value that starts with qlpic: into this
        // part's relationship id for that picture. For example, r:embed="qlpic:2" becomes
        // r:embed="rId4" when rId4 is next, and later references to picture 2 reuse it. A number
        // that does not parse or is out of range leaves an empty value. The closing quote goes out
        // with the following text, since from stops on it.
        static const QByteArray marker = "\"qlpic:";
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = content.indexOf(marker, from);
            if (at < 0)
                break;
            const qsizetype end = content.indexOf('"', at + marker.size());
            // A marker with no closing quote ends the scan; the rest, marker included, is copied
            // unchanged by the final mid.
            if (end < 0)
                break;
            bool ok = false;
            const int index = content.mid(at + marker.size(), end - at - marker.size()).toInt(&ok);
            xml += content.mid(from, at - from);
            xml += '"';
            if (ok && index >= 0 && index < m_document.pictures.size())
                xml += pictureRelationship(index);
            from = end;
        }
        xml += content.mid(from);
    }

private:
    // Document whose pictures this part refers to; held by reference, so it must outlive the Part.
    const DocxDocument& m_document;
    // Shared counter for drawing and shape ids, incremented before each use, so the first id
    // handed out is 1.
    int& m_drawingIds;
    // Relationship elements in insertion order; their count sets the number of the next id.
    QList<QByteArray> m_relationships;
    // Maps a picture index to its relationship id in this part, so each picture is related once
    // per part.
    QHash<int, QByteArray> m_pictureIds;
};

// The declarations copied content needs beyond ours; a prefix we declare keeps our meaning.
QByteArray extraRootAttributes(const QByteArray& copied)
{
    if (copied.isEmpty())
        return {};
    pugi::xml_document holder;
    // The attributes are parsed by wrapping them in a dummy element x; if they do not parse,
    // nothing is added.
    const QByteArray element = "<x " + copied + "/>";
    if (!holder.load_buffer(element.constData(), size_t(element.size())))
        return {};
    QByteArray out;
    for (pugi::xml_attribute a : holder.first_child().attributes()) {
        const QByteArray name = a.name();
        // A name matches if it is the first declaration in kNamespaces or follows a space there,
        // so xmlns:wpc and xmlns:w are skipped while a copied xmlns:w14 is kept. Values are
        // escaped again because pugixml returns them unescaped.
        if (kNamespaces.startsWith(name + "=") || kNamespaces.contains(" " + name + "="))
            continue;
        out += " " + name + "=\"";
        appendEscaped(out, QString::fromUtf8(a.value()));
        out += "\"";
    }
    return out;
}

// Document-wide defaults: the document's font in every script slot and its size in half points, no
// space before or after paragraphs, single line spacing, and the default table style with its
// 108-twip side margins.
QByteArray stylesXml(const DocxDocument& d)
{
    QByteArray font;
    appendEscaped(font, d.font);
    const QByteArray size = number(d.halfPoints);
    return kXmlDeclaration
        + "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:docDefaults>"
          "<w:rPrDefault><w:rPr><w:rFonts w:ascii=\""
        + font + "\" w:eastAsia=\"" + font + "\" w:hAnsi=\"" + font + "\" w:cs=\"" + font + "\"/><w:sz w:val=\"" + size
        + "\"/><w:szCs w:val=\"" + size
        + "\"/><w:lang w:val=\"en-US\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>"
          "<w:spacing w:before=\"0\" w:beforeLines=\"0\" w:beforeAutospacing=\"0\" w:after=\"0\" w:afterLines=\"0\" "
          "w:afterAutospacing=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
          "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:qFormat/>"
          "</w:style><w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal "
          "Table\"/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/>"
          "<w:left w:w=\"108\" w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" "
          "w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style></w:styles>";
}

// Fixed settings: a default tab stop every 720 twips and a compatibility mode setting.
QByteArray settingsXml()
{
    return kXmlDeclaration
        + "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
          "<w:defaultTabStop w:val=\"720\"/><w:compat><w:compatSetting w:name=\"compatibilityMode\" "
          "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat></w:settings>";
}

// Returns nothing when no side has a line, so the section properties then carry no pgBorders. Each
// side's spacing is clamped to 0 through 31 points, so 40 writes 31 and -5 writes 0, and each line
// is 4 eighths of a point wide.
QByteArray pageBordersXml(const DocxPageBorders& b)
{
    if (!b.any())
        return {};
    auto side = [](const char* name, DocxPageBorders::Line line, int space) {
        const int points = std::clamp(space, 0, 31);
        return QByteArray("<w:") + name + " w:val=\"" + lineValue(line) + "\" w:sz=\"4\" w:space=\"" + number(points)
            + "\" w:color=\"auto\"/>";
    };
    return QByteArray("<w:pgBorders w:offsetFrom=\"") + (b.fromPageEdge ? "page" : "text") + "\">"
        + side("top", b.top, b.spaceTop) + side("left", b.left, b.spaceLeft) + side("bottom", b.bottom, b.spaceBottom)
        + side("right", b.right, b.spaceRight) + "</w:pgBorders>";
}

// Keeps the member bytes alive until the archive is closed.
class Package
{
public:
    // Opens an empty archive over a growable memory buffer. zip_source_keep adds a reference
    // because closing or discarding the archive frees the source it was opened on, while finish
    // still reads the buffer afterwards and the destructor drops the last reference. If either
    // step fails, valid returns false.
    Package()
    {
        zip_error_init(&m_error);
        m_source = zip_source_buffer_create(nullptr, 0, 0, &m_error);
        if (m_source)
            m_archive = zip_open_from_source(m_source, ZIP_TRUNCATE, &m_error);
        if (m_archive)
            zip_source_keep(m_source);
    }
    // An archive still open here was never closed successfully and is discarded without writing.
    ~Package()
    {
        if (m_archive)
            zip_discard(m_archive);
        if (m_source)
            zip_source_free(m_source);
        zip_error_fini(&m_error);
    }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool valid() const { return m_archive; }

    // The bytes are appended to m_members, and the buffer source points into that copy without
    // owning it, since libzip reads member data only when the archive is closed. A name already in
    // the archive is overwritten. compress true deflates at level 1; false stores the bytes as
    // they are.
    bool add(const QString& name, const QByteArray& data, bool compress = true)
    {
        m_members.append(data);
        const QByteArray& kept = m_members.last();
        zip_source_t* source = zip_source_buffer(m_archive, kept.constData(), zip_uint64_t(kept.size()), 0);
        if (!source)
            return false;
        const zip_int64_t index = zip_file_add(m_archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
        // The source is freed here only when adding fails; once added, the archive owns it.
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        // Pictures are compressed already; the XML shrinks well at a quick level.
        zip_set_file_compression(
            m_archive, zip_uint64_t(index), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, compress ? 1 : 0);
        return true;
    }

    // Closes the archive, which writes it into the memory buffer, then copies the buffer out after
    // measuring it with seeks. Call once, after every add. A failed close reports libzip's
    // message; after a successful close, an empty or short read reports a generic one.
    QByteArray finish(QString* error)
    {
        if (zip_close(m_archive) != 0) {
            if (error)
                *error = QString::fromUtf8(zip_strerror(m_archive));
            return {};
        }
        // zip_close has freed the archive, so the pointer is cleared to keep the destructor from
        // discarding it.
        m_archive = nullptr;
        QByteArray out;
        if (zip_source_open(m_source) != 0)
            return {};
        zip_source_seek(m_source, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(m_source);
        zip_source_seek(m_source, 0, SEEK_SET);
        if (size > 0) {
            out.resize(qsizetype(size));
            if (zip_source_read(m_source, out.data(), zip_uint64_t(size)) != size)
                out.clear();
        }
        zip_source_close(m_source);
        if (out.isEmpty() && error)
            *error = QStringLiteral("The document could not be packed.");
        return out;
    }

private:
    // Receives libzip errors from creating the source and opening the archive.
    zip_error_t m_error;
    // Memory buffer the archive is written into; it has two references while the archive is open.
    zip_source_t* m_source = nullptr;
    zip_t* m_archive = nullptr;
    // The bytes of each member, kept alive until zip_close reads them.
    QList<QByteArray> m_members;
};

} // namespace

// Text width of one column in twips. It is the page width minus the side margins, at least half of
// kTwipsPerInch. With several columns, the gaps between them are taken off and the rest is split
// evenly, each at least a quarter of kTwipsPerInch. Example: a 12240-twip page with 1440-twip
// margins gives 9360, and two columns 720 apart give (9360 - 720) / 2 = 4320.
int DocxSection::textWidth() const
{
    const int width = std::max(pageWidth - marginLeft - marginRight, kTwipsPerInch / 2);
    if (columns <= 1)
        return width;
    return std::max((width - columnSpacing * (columns - 1)) / columns, kTwipsPerInch / 4);
}

QByteArray DocxWriter::toBytes(const DocxDocument& document, QString* error)
{
    const DocxSection& s = document.section;
    // Shared by every Part below, so drawing and watermark shape ids never repeat within the
    // package.
    int drawingIds = 0;
    Package package;
    if (!package.valid()) {
        if (error)
            *error = QStringLiteral("The document could not be packed.");
        return {};
    }

    // A header or footer to write, whether it is a header, and its reference type, "default" or
    // "first".
    struct Story
    {
        const DocxHeaderFooter* content;
        bool header;
        const char* type;
    };
    QList<Story> stories;
    // Empty headers and footers get no part; first-page ones are considered only when the section
    // sets differentFirstPage.
    auto story = [&](const DocxHeaderFooter& hf, bool header, const char* type) {
        if (!hf.isEmpty())
            stories.append({ &hf, header, type });
    };
    story(s.header, true, "default");
    if (s.differentFirstPage)
        story(s.firstHeader, true, "first");
    story(s.footer, false, "default");
    if (s.differentFirstPage)
        story(s.firstFooter, false, "first");

    Part body(document, drawingIds);
    // Styles and settings take rId1 and rId2 before any other relationship, so ids numbered from
    // the count follow them.
    body.addRelationship(
        "rId1", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles", "styles.xml");
    body.addRelationship(
        "rId2", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings", "settings.xml");

    QByteArray references;
    QByteArray overrides;
    int headers = 0, footers = 0;
    // Headers and footers go before the body, so their relationship ids come before any the body's
    // pictures add. In story order, each becomes header1, header2, footer1 and so on, with its own
    // Part. Each also adds a section reference and a content-type override.
    for (const Story& st : stories) {
        Part part(document, drawingIds);
        const char* root = st.header ? "w:hdr" : "w:ftr";
        // Copied root attributes are appended after the standard declarations, less any prefix
        // already declared there.
        part.xml = kXmlDeclaration + "<" + root + " " + kNamespaces
            + extraRootAttributes(st.content->copiedRootAttributes) + ">";
        // Copied content comes first, then the story's own blocks, then any watermark.
        part.copied(st.content->copiedXml);
        part.blocks(st.content->blocks, false);
        if (!st.content->watermark.isEmpty())
            part.watermark(st.content->watermark);
        if (st.content->copiedXml.isEmpty() && st.content->blocks.isEmpty() && st.content->watermark.isEmpty())
            part.xml += "<w:p/>";
        // A part must hold a paragraph, and copied content may end in a table.
        if (!part.xml.endsWith("</w:p>") && !part.xml.endsWith("<w:p/>"))
            part.xml += "<w:p/>";
        part.xml += QByteArray("</") + root + ">";
        const QByteArray name = st.header ? "header" + number(++headers) : "footer" + number(++footers);
        const QByteArray id = body.nextRelationshipId();
        body.addRelationship(id,
            QByteArray("http://schemas.openxmlformats.org/officeDocument/2006/relationships/")
                + (st.header ? "header" : "footer"),
            name + ".xml");
        references += QByteArray(st.header ? "<w:headerReference" : "<w:footerReference") + " w:type=\"" + st.type
            + "\" r:id=\"" + id + "\"/>";
        overrides += "<Override PartName=\"/word/" + name
            + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml."
            + (st.header ? "header" : "footer") + "+xml\"/>";
        // The relationships file is written only when the part has relationships, which here means
        // it shows a picture.
        if (!package.add(QStringLiteral("word/") + QString::fromLatin1(name) + QStringLiteral(".xml"), part.xml)
            || (part.hasRelationships()
                && !package.add(QStringLiteral("word/_rels/") + QString::fromLatin1(name) + QStringLiteral(".xml.rels"),
                    part.relationshipsXml()))) {
            if (error)
                *error = QStringLiteral("The document could not be packed.");
            return {};
        }
    }

    body.xml.reserve(64 * 1024);
    // Any picture relationships the body adds take ids after those of the headers and footers
    // written above.
    body.xml = kXmlDeclaration + "<w:document " + kNamespaces + "><w:body>";
    body.blocks(document.body, true);
    // Section properties follow the schema's order: references, page size, margins and header and
    // footer distances in twips, then page borders, columns and the first-page flag.
    body.xml += "<w:sectPr>" + references + "<w:pgSz w:w=\"" + number(s.pageWidth) + "\" w:h=\"" + number(s.pageHeight)
        + "\"/><w:pgMar w:top=\"" + number(s.marginTop) + "\" w:right=\"" + number(s.marginRight) + "\" w:bottom=\""
        + number(s.marginBottom) + "\" w:left=\"" + number(s.marginLeft) + "\" w:header=\"" + number(s.headerDistance)
        + "\" w:footer=\"" + number(s.footerDistance) + "\" w:gutter=\"0\"/>" + pageBordersXml(s.borders);
    // A single column still writes w:cols with a 720-twip space; several columns write their count
    // and spacing, plus a separator line when lineBetweenColumns is set.
    if (s.columns > 1)
        body.xml += "<w:cols w:num=\"" + number(s.columns) + "\" w:space=\"" + number(s.columnSpacing) + "\""
            + (s.lineBetweenColumns ? " w:sep=\"1\"" : "") + "/>";
    else
        body.xml += "<w:cols w:space=\"720\"/>";
    if (s.differentFirstPage)
        body.xml += "<w:titlePg/>";
    body.xml += "</w:sectPr></w:body></w:document>";

    QByteArray types = kXmlDeclaration
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    // Each distinct picture extension gets one Default content type, in order of first appearance.
    QStringList extensions;
    for (const DocxPicture& p : document.pictures)
        if (!extensions.contains(p.extension))
            extensions.append(p.extension);
    for (const QString& e : std::as_const(extensions))
        types += "<Default Extension=\"" + e.toUtf8() + "\" ContentType=\"" + contentType(e).toUtf8() + "\"/>";
    types += "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
             "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
             "<Override PartName=\"/word/settings.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
        + overrides + "</Types>";

    const QByteArray packageRels = kXmlDeclaration
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "officeDocument\" Target=\"word/document.xml\"/></Relationships>";

    // Core parts are added in a fixed order and the chain stops at the first failure. Pictures
    // follow uncompressed, named image1, image2 and so on from their index plus one, the same
    // names their relationships point to.
    bool ok = package.add(QStringLiteral("[Content_Types].xml"), types)
        && package.add(QStringLiteral("_rels/.rels"), packageRels)
        && package.add(QStringLiteral("word/document.xml"), body.xml)
        && package.add(QStringLiteral("word/_rels/document.xml.rels"), body.relationshipsXml())
        && package.add(QStringLiteral("word/styles.xml"), stylesXml(document))
        && package.add(QStringLiteral("word/settings.xml"), settingsXml());
    for (int i = 0; ok && i < document.pictures.size(); ++i) {
        const DocxPicture& p = document.pictures.at(i);
        ok = package.add(QStringLiteral("word/media/image%1.%2").arg(i + 1).arg(p.extension), p.data, false);
    }
    if (!ok) {
        if (error)
            *error = QStringLiteral("The document could not be packed.");
        return {};
    }
    // finish returns the archive's bytes, or an empty array with error set.
    return package.finish(error);
}

// Builds the bytes first, so the file is untouched if packing fails. The QSaveFile replaces the
// file only on a successful commit; a failed open, short write or commit cancels it and reports
// the file's error.
bool DocxWriter::write(const DocxDocument& document, const QString& path, QString* error)
{
    const QByteArray bytes = toBytes(document, error);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

// Replaces the first occurrence of placeholder in the copied XML with a run carrying the
// replacement's text and run properties, and reports whether it did. The placeholder may span
// several runs of one paragraph: it is cut out of each w:t it touches, and the new run goes right
// after the run where it starts. Empty copied XML or placeholder, unparsable XML or no match
// return false and leave copiedXml unchanged.
bool DocxHeaderFooter::replaceOnce(const QString& placeholder, const DocxRun& replacement)
{
    if (copiedXml.isEmpty() || placeholder.isEmpty())
        return false;
    pugi::xml_document doc;
    // Parsed as a fragment because copied XML can hold several top-level elements; whitespace-only
    // text is kept so a w:t holding only spaces survives.
    if (!doc.load_buffer(copiedXml.constData(), size_t(copiedXml.size()),
            pugi::parse_default | pugi::parse_fragment | pugi::parse_ws_pcdata))
        return false;
    // Every paragraph's text nodes in order, so that a placeholder split over runs is found.
    const pugi::xpath_node_set paragraphs = doc.select_nodes("//w:p");
    for (const pugi::xpath_node& pn : paragraphs) {
        const pugi::xml_node p = pn.node();
        // A w:t of this paragraph, its text, and where that text starts in the joined string.
        struct Piece
        {
            pugi::xml_node t;
            QString text;
            qsizetype start;
        };
        QList<Piece> pieces;
        QString joined;
        for (const pugi::xpath_node& tn : p.select_nodes(".//w:t")) {
            // Text of a paragraph nested deeper (a text box) belongs to that paragraph.
            pugi::xml_node owner = tn.node().parent();
            while (owner && std::string_view(owner.name()) != "w:p")
                owner = owner.parent();
            if (owner != p)
                continue;
            const QString text = QString::fromUtf8(tn.node().text().get());
            pieces.append({ tn.node(), text, joined.size() });
            joined += text;
        }
        // Only the first match, in the first paragraph that has one, is replaced.
        const qsizetype at = joined.indexOf(placeholder);
        if (at < 0)
            continue;
        const qsizetype end = at + placeholder.size();
        // Index of the first piece the placeholder touches; the new run is inserted after that
        // piece's run.
        int first = -1;
        for (int i = 0; i < pieces.size(); ++i) {
            Piece& piece = pieces[i];
            const qsizetype pieceEnd = piece.start + piece.text.size();
            if (pieceEnd <= at || piece.start >= end)
                continue;
            if (first < 0)
                first = i;
            // Example: with pieces "{Na" at 0 and "me} end" at 3, and the placeholder "{Name}"
            // spanning 0 to 6, the first piece keeps nothing and the second keeps " end". With a
            // single piece "Dear {Name}, hi", "Dear " stays and ", hi" moves to a copied run.
            const qsizetype cutFrom = std::max(at, piece.start) - piece.start;
            const qsizetype cutTo = std::min(end, pieceEnd) - piece.start;
            QString kept = piece.text.left(cutFrom);
            const QString after = piece.text.mid(cutTo);
            pugi::xml_node run = piece.t.parent();
            if (i == first && !after.isEmpty()) {
                // The text after the placeholder goes into a copy of the run after the new one.
                pugi::xml_node tail = run.parent().insert_copy_after(run, run);
                // The copy keeps only its run properties, so the tail has the original run's
                // formatting.
                for (pugi::xml_node c = tail.first_child(); c;) {
                    pugi::xml_node next = c.next_sibling();
                    if (std::string_view(c.name()) != "w:rPr")
                        tail.remove_child(c);
                    c = next;
                }
                pugi::xml_node t = tail.append_child("w:t");
                t.append_attribute("xml:space") = "preserve";
                t.text().set(after.toUtf8().constData());
            } else {
                // For later pieces, and for a first piece with nothing after the placeholder, the
                // remaining text stays in the piece's own w:t.
                kept += after;
            }
            piece.t.text().set(kept.toUtf8().constData());
            // Kept text may now start or end with a space, and preserve stops that space from
            // being dropped.
            if (!piece.t.attribute("xml:space"))
                piece.t.append_attribute("xml:space") = "preserve";
        }
        if (first < 0)
            continue;
        pugi::xml_node anchor = pieces.at(first).t.parent();
        // insert_child_after places the new run directly after the first piece's run, ahead of any
        // tail copied after that run.
        pugi::xml_node run = anchor.parent().insert_child_after("w:r", anchor);
        // runProperties reads nothing from the document, so an empty document and a throwaway id
        // counter are enough.
        DocxDocument none;
        int ids = 0;
        Part part(none, ids);
        part.runProperties(replacement);
        QByteArray runXml = part.xml;
        QByteArray textXml;
        appendEscaped(textXml, replacement.text);
        // The properties and text are built as markup and parsed back, so the new run gets the
        // same rPr a written document would.
        runXml += "<w:t xml:space=\"preserve\">" + textXml + "</w:t>";
        pugi::xml_document fragment;
        fragment.load_buffer(runXml.constData(), size_t(runXml.size()),
            pugi::parse_default | pugi::parse_fragment | pugi::parse_ws_pcdata);
        for (pugi::xml_node c : fragment.children())
            run.append_copy(c);
        // Gathers pugixml output into a QByteArray. The tree is printed raw, so no indentation or
        // line breaks are added.
        struct Writer : pugi::xml_writer
        {
            QByteArray out;
            void write(const void* data, size_t size) override
            {
                out.append(static_cast<const char*>(data), qsizetype(size));
            }
        } writer;
        // Every top-level node of the edited fragment is printed, and the result replaces
        // copiedXml.
        for (pugi::xml_node c : doc.children())
            c.print(writer, "", pugi::format_raw);
        copiedXml = writer.out;
        return true;
    }
    return false;
}

} // namespace platform
