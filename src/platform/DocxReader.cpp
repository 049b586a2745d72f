#include "platform/DocxReader.h"

#include "platform/PackageXml.h"
#include "platform/ZipPackage.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <pugixml.hpp>
#include <string_view>
#include <vector>
#include <zip.h>

namespace platform {

namespace {

// Parts and pictures of a header are small; a larger member is not one we copy.
constexpr qsizetype kMaxPartSize = 16 * 1024 * 1024;

// A part's text (UTF-8) as a tree. A part that declares a document type is refused with those that are
// not well-formed: no part may hold one. So is a part whose XML declaration stands anywhere but at its
// very start, where alone it tells the encoding the part was read in.
bool parse(QByteArrayView text, pugi::xml_document& doc)
{
    if (!doc.load_buffer(text.data(), size_t(text.size()),
            pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype | pugi::parse_declaration,
            pugi::encoding_utf8))
        return false;
    // The parser refuses a declaration inside an element; one before or after the root is a node.
    int declarations = 0;
    for (const pugi::xml_node n : doc.children()) {
        if (n.type() == pugi::node_doctype)
            return false;
        if (n.type() == pugi::node_declaration)
            ++declarations;
    }
    return declarations == 0 || (declarations == 1 && startsWithDeclaration(text));
}

// A part read as its text says, whatever encoding it is written in, and parsed; false when it is
// missing, larger than `cap`, written in an encoding that is not read, or not a well-formed part.
bool readPart(zip_t* archive, const QString& member, pugi::xml_document& doc, qsizetype cap = kMaxPartSize)
{
    PackageBudget budget(cap, cap);
    PackageTextDevice part(archive, member, budget);
    QByteArray text;
    if (part.result() == PackageBudget::Result::Ok)
        text = part.readAll();
    return part.result() == PackageBudget::Result::Ok && parse(text, doc);
}

struct Relationship
{
    QString type;
    QString target;
    bool external = false;
};

QHash<QString, Relationship> relationships(zip_t* archive, const QString& relsMember)
{
    QHash<QString, Relationship> out;
    pugi::xml_document doc;
    if (!readPart(archive, relsMember, doc))
        return out;
    for (pugi::xml_node r : doc.child("Relationships").children("Relationship"))
        out.insert(QString::fromUtf8(r.attribute("Id").value()),
            { QString::fromUtf8(r.attribute("Type").value()), QString::fromUtf8(r.attribute("Target").value()),
                QString::fromUtf8(r.attribute("TargetMode").value()) == QLatin1String("External") });
    return out;
}

// The picture formats our documents may carry, by what the bytes are rather than their name.
QString pictureExtension(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (format == "png" || format == "gif" || format == "bmp")
        return QString::fromLatin1(format);
    if (format == "jpeg" || format == "jpg")
        return QStringLiteral("jpeg");
    return {};
}

struct Writer : pugi::xml_writer
{
    QByteArray out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
};

} // namespace

bool DocxReader::readHeaderFooter(const QString& path, Story story, DocxDocument& into, DocxHeaderFooter& content)
{
    m_error.clear();
    content = {};
    const ZipReadArchive package(path);
    zip_t* archive = package.get();
    if (!archive) {
        m_error = QStringLiteral("'%1' cannot be opened as a .docx document.").arg(path);
        return false;
    }

    pugi::xml_document document;
    if (!readPart(archive, QStringLiteral("word/document.xml"), document, kMaxPackageMemberSize)) {
        m_error = QStringLiteral("'%1' is no .docx document.").arg(path);
        return false;
    }
    // The first section's properties stand in its last paragraph, or at the end of the body when
    // the document has one section.
    const pugi::xml_node sectPr = document.select_node("/w:document/w:body//w:sectPr").node();
    if (!sectPr)
        return true;
    const char* referenceName = story == Story::Header ? "w:headerReference" : "w:footerReference";
    QString id;
    for (pugi::xml_node ref : sectPr.children(referenceName))
        if (std::string_view(ref.attribute("w:type").value()) == "default" || !ref.attribute("w:type"))
            id = QString::fromUtf8(ref.attribute("r:id").value());
    if (id.isEmpty())
        return true;
    const auto documentRels = relationships(archive, QStringLiteral("word/_rels/document.xml.rels"));
    const auto found = documentRels.constFind(id);
    if (found == documentRels.constEnd() || found->external)
        return true;
    const QString partName = resolveTarget(QStringLiteral("word"), found->target);
    pugi::xml_document part;
    if (partName.isEmpty() || !readPart(archive, partName, part)) {
        m_error = QStringLiteral("'%1' holds a damaged header or footer.").arg(path);
        return false;
    }
    const pugi::xml_node root = part.document_element();
    const QString folder = partName.section(QLatin1Char('/'), 0, -2);
    const auto partRels = relationships(
        archive, folder + QStringLiteral("/_rels/") + partName.section(QLatin1Char('/'), -1) + QStringLiteral(".rels"));

    // Relationship ids mean nothing in another package: pictures are carried over and named by
    // their place in the receiving document; any other reference is dropped.
    QHash<QString, int> pictures;
    const pugi::xpath_node_set all = root.select_nodes(".//*");
    for (const pugi::xpath_node& xn : all) {
        pugi::xml_node n = xn.node();
        for (pugi::xml_attribute a = n.first_attribute(); a;) {
            pugi::xml_attribute next = a.next_attribute();
            const std::string_view name = a.name();
            if (name.substr(0, 2) == "r:") {
                const QString rid = QString::fromUtf8(a.value());
                const auto rel = partRels.constFind(rid);
                int index = -1;
                if (rel != partRels.constEnd() && !rel->external && rel->type.endsWith(QLatin1String("/image"))) {
                    index = pictures.value(rid, -1);
                    if (index < 0) {
                        QByteArray bytes;
                        const QString member = resolveTarget(folder, rel->target);
                        if (!member.isEmpty() && readPackageMember(archive, member, bytes, kMaxPartSize)) {
                            const QString extension = pictureExtension(bytes);
                            if (!extension.isEmpty()) {
                                index = int(into.pictures.size());
                                into.pictures.append({ bytes, extension, 0, 0 });
                                pictures.insert(rid, index);
                            }
                        }
                    }
                }
                if (index >= 0)
                    a.set_value(QStringLiteral("qlpic:%1").arg(index).toUtf8().constData());
                else
                    n.remove_attribute(a);
            }
            a = next;
        }
    }
    for (pugi::xml_attribute a : root.attributes()) {
        const std::string_view name = a.name();
        if (name.substr(0, 6) != "xmlns:" && name != "mc:Ignorable")
            continue;
        QByteArray value(a.value());
        value.replace('&', "&amp;").replace('<', "&lt;").replace('"', "&quot;");
        content.copiedRootAttributes += QByteArray(" ") + a.name() + "=\"" + value + "\"";
    }
    Writer writer;
    for (pugi::xml_node c : root.children())
        c.print(writer, "", pugi::format_raw);
    content.copiedXml = writer.out;
    return true;
}

namespace {

// Containers whose content counts as if it stood in their place (content controls, custom XML,
// tracked insertions, links); deeper than this, content is no table a person made.
constexpr int kMaxNesting = 48;
// Tables inside cells of tables: deeper than this they are no table a person made either.
constexpr int kMaxTableNesting = 8;

bool isWrapper(std::string_view name)
{
    return name == "w:sdt" || name == "w:sdtContent" || name == "w:customXml" || name == "w:smartTag" || name == "w:ins"
        || name == "w:hyperlink" || name == "w:fldSimple" || name == "w:moveTo" || name == "w:dir" || name == "w:bdo";
}

bool onOff(pugi::xml_node n)
{
    if (!n)
        return false;
    const std::string_view v = n.attribute("w:val").value();
    return !(v == "0" || v == "false" || v == "off" || v == "none");
}

// The number of UTF-16 units of a UTF-8 text, as it will be held.
qint64 utf16Length(std::string_view utf8)
{
    qint64 n = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // A lead of four bytes makes two units; continuation bytes none.
        n += (b & 0xC0) == 0x80 ? 0 : b >= 0xF0 ? 2 : 1;
    }
    return n;
}

// What a teacher can do with a document too large to be read: how many questions of it the program
// takes at a time, and splitting it. Nothing when not even one question fits.
QString splitAdvice(qint64 questions)
{
    if (questions < 1)
        return {};
    return QStringLiteral(" The program takes about %1 %2 like its first ones from one document: split the table "
                          "into several documents of no more questions than that, each table with its row of column "
                          "names at its top, and import them one after another.")
        .arg(countText(questions), questions == 1 ? QStringLiteral("question") : QStringLiteral("questions"));
}

// What a document holds after its question table (its section settings and the like): kept free when
// the questions that fit are counted, so that a document of that many questions is read.
constexpr qsizetype kRoomAfterRows = 64 * 1024;

// Word's first bytes of a compound file (Word 97-2003 ".doc").
bool isCompoundFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1");
}

class BodyTableReader
{
public:
    BodyTableReader(zip_t* archive, DocxDocument& into, PackageBudget& budget)
        : m_archive(archive)
        , m_into(into)
        , m_budget(budget)
    {
    }

    // TooLarge: past the package's budget; RowTooLarge: a row of the table past the cells of one
    // question; CellTooLong: a cell of it past the characters one holds. tooLargeRow() tells which
    // row (from 1), tooLongCell() which cell of it (from 1).
    enum class Status { Ok, TooLarge, RowTooLarge, CellTooLong };
    Status status() const { return m_status; }
    int tooLargeRow() const { return m_row; }
    int tooLongCell() const { return m_cell; }

    void loadRelationships() { m_rels = relationships(m_archive, QStringLiteral("word/_rels/document.xml.rels")); }

    pugi::xml_node firstTable(pugi::xml_node container, int depth) const
    {
        if (depth > kMaxNesting)
            return {};
        for (pugi::xml_node c : container.children()) {
            const std::string_view name = c.name();
            if (name == "w:tbl")
                return c;
            if (isWrapper(name))
                if (pugi::xml_node t = firstTable(c, depth + 1))
                    return t;
        }
        return {};
    }

    void readTable(pugi::xml_node tbl, DocxTable& table)
    {
        for (pugi::xml_node col : tbl.child("w:tblGrid").children("w:gridCol"))
            table.gridTwips.append(col.attribute("w:w").as_int());
        ++m_tableDepth;
        rows(tbl, table, 0);
        --m_tableDepth;
    }

private:
    void rows(pugi::xml_node container, DocxTable& table, int depth)
    {
        if (depth > kMaxNesting)
            return;
        for (pugi::xml_node c : container.children()) {
            if (m_status != Status::Ok)
                return;
            const std::string_view name = c.name();
            if (name == "w:tr") {
                // A row of the question table is one question: its cells are counted afresh.
                if (m_tableDepth == 1) {
                    ++m_row;
                    m_rowCells = 0;
                    m_cell = 0;
                }
                table.rows.append(QList<DocxCell>());
                cells(c, table.rows.last(), 0);
            } else if (isWrapper(name)) {
                rows(c, table, depth + 1);
            }
        }
    }

    void cells(pugi::xml_node container, QList<DocxCell>& row, int depth)
    {
        if (depth > kMaxNesting)
            return;
        for (pugi::xml_node c : container.children()) {
            if (m_status != Status::Ok)
                return;
            const std::string_view name = c.name();
            if (name == "w:tc") {
                if (++m_rowCells > DocxReader::kMaxQuestionCells) {
                    m_status = Status::RowTooLarge;
                    return;
                }
                // A cell of the question table is one field of a question, with what its tables hold.
                if (m_tableDepth == 1) {
                    ++m_cell;
                    m_cellLength = 0;
                } else {
                    holds(1); // the inner cell's end, as its text is read
                }
                DocxCell cell;
                const pugi::xml_node props = c.child("w:tcPr");
                cell.gridSpan = qBound(1, props.child("w:gridSpan").attribute("w:val").as_int(1), 64);
                if (const pugi::xml_node merge = props.child("w:vMerge"))
                    cell.vMerge = std::string_view(merge.attribute("w:val").value()) == "restart"
                        ? DocxCell::VMerge::Restart
                        : DocxCell::VMerge::Continue;
                const std::string_view align = props.child("w:vAlign").attribute("w:val").value();
                if (align == "center")
                    cell.vAlign = DocxCell::VAlign::Center;
                else if (align == "bottom")
                    cell.vAlign = DocxCell::VAlign::Bottom;
                QStringList* outer = m_leftOut;
                m_leftOut = &cell.leftOut;
                blocks(c, cell.blocks, 0);
                m_leftOut = outer;
                row.append(cell);
            } else if (isWrapper(name)) {
                cells(c, row, depth + 1);
            }
        }
    }

    // A cell's paragraphs and the tables nested in it, in their order.
    void blocks(pugi::xml_node container, QList<DocxBlock>& out, int depth)
    {
        if (depth > kMaxNesting)
            return;
        for (pugi::xml_node c : container.children()) {
            if (m_status != Status::Ok)
                return;
            const std::string_view name = c.name();
            if (name == "w:p") {
                if (!out.isEmpty())
                    holds(1); // the paragraph's separator
                DocxBlock block;
                const std::string_view jc = c.child("w:pPr").child("w:jc").attribute("w:val").value();
                if (jc == "center")
                    block.paragraph.align = DocxParagraph::Align::Center;
                else if (jc == "right" || jc == "end")
                    block.paragraph.align = DocxParagraph::Align::Right;
                else if (jc == "both" || jc == "distribute")
                    block.paragraph.align = DocxParagraph::Align::Justify;
                runs(c, block.paragraph.runs, 0);
                out.append(block);
            } else if (name == "w:tbl" && m_tableDepth < kMaxTableNesting) {
                DocxBlock block;
                block.table = std::make_shared<DocxTable>();
                readTable(c, *block.table);
                out.append(block);
            } else if (isWrapper(name)) {
                blocks(c, out, depth + 1);
            }
        }
    }

    void runs(pugi::xml_node container, QList<DocxRun>& out, int depth)
    {
        if (depth > kMaxNesting)
            return;
        for (pugi::xml_node c : container.children()) {
            if (m_status != Status::Ok)
                return;
            const std::string_view name = c.name();
            if (name == "w:r")
                run(c, out);
            else if (name == "m:oMath" || name == "m:oMathPara")
                equation(c, out);
            else if (isWrapper(name))
                runs(c, out, depth + 1);
        }
    }

    void leaveOut(const QString& what)
    {
        if (m_leftOut && !m_leftOut->contains(what))
            m_leftOut->append(what);
    }

    // An equation has no picture in the file: its characters are kept as text, and the equation is
    // named as content not carried as it shows.
    void equation(pugi::xml_node math, QList<DocxRun>& out)
    {
        QString text;
        for (const pugi::xpath_node& t : math.select_nodes(".//m:t"))
            text += QString::fromUtf8(t.node().text().get());
        if (holds(text.size()))
            appendText(out, DocxRun(), text);
        leaveOut(QStringLiteral("an equation (kept as its text)"));
    }

    static DocxRun format(pugi::xml_node rPr)
    {
        DocxRun f;
        f.bold = onOff(rPr.child("w:b"));
        f.italic = onOff(rPr.child("w:i"));
        f.underline = onOff(rPr.child("w:u"));
        f.strike = onOff(rPr.child("w:strike")) || onOff(rPr.child("w:dstrike"));
        const std::string_view script = rPr.child("w:vertAlign").attribute("w:val").value();
        if (script == "superscript")
            f.script = DocxRun::Script::Super;
        else if (script == "subscript")
            f.script = DocxRun::Script::Sub;
        const QString colour = QString::fromUtf8(rPr.child("w:color").attribute("w:val").value());
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
        if (hex.match(colour).hasMatch())
            f.color = colour.toUpper();
        const pugi::xml_node fonts = rPr.child("w:rFonts");
        f.font = QString::fromUtf8(fonts.attribute("w:ascii").value());
        if (f.font.isEmpty())
            f.font = QString::fromUtf8(fonts.attribute("w:hAnsi").value());
        f.halfPoints = qBound(0, rPr.child("w:sz").attribute("w:val").as_int(), 3276);
        return f;
    }

    static void appendText(QList<DocxRun>& out, const DocxRun& f, const QString& text)
    {
        if (text.isEmpty())
            return;
        if (!out.isEmpty()) {
            DocxRun& last = out.last();
            if (last.kind == DocxRun::Kind::Text && last.bold == f.bold && last.italic == f.italic
                && last.underline == f.underline && last.strike == f.strike && last.script == f.script
                && last.color == f.color && last.font == f.font && last.halfPoints == f.halfPoints) {
                last.text += text;
                return;
            }
        }
        DocxRun r = f;
        r.kind = DocxRun::Kind::Text;
        r.text = text;
        out.append(r);
    }

    void run(pugi::xml_node r, QList<DocxRun>& out) { runContent(r, format(r.child("w:rPr")), out, 0); }

    void runContent(pugi::xml_node r, const DocxRun& f, QList<DocxRun>& out, int depth)
    {
        if (depth > kMaxNesting)
            return;
        for (pugi::xml_node c : r.children()) {
            if (m_status != Status::Ok)
                return;
            const std::string_view name = c.name();
            if (name == "mc:AlternateContent") {
                // The first form a reader may take; the fallback where none is offered.
                pugi::xml_node choice = c.child("mc:Choice");
                runContent(choice ? choice : c.child("mc:Fallback"), f, out, depth + 1);
            } else if (name == "w:t") {
                // Measured before it is made: a text far past what a cell holds is never held.
                const std::string_view text = c.text().get();
                if (holds(utf16Length(text)))
                    appendText(out, f, QString::fromUtf8(text.data(), qsizetype(text.size())));
            } else if (name == "w:tab" || name == "w:ptab") {
                if (holds(1))
                    appendText(out, f, QStringLiteral("\t"));
            } else if (name == "w:noBreakHyphen") {
                if (holds(1))
                    appendText(out, f, QStringLiteral("-"));
            } else if (name == "w:br" || name == "w:cr") {
                if (!holds(1))
                    return;
                DocxRun b = f;
                b.kind = std::string_view(c.attribute("w:type").value()) == "page" ? DocxRun::Kind::PageBreak
                                                                                   : DocxRun::Kind::LineBreak;
                out.append(b);
            } else if (name == "w:sym") {
                // A character of a symbol font: its code as the font has it (Word adds F000 to keep
                // it apart from Unicode text).
                bool ok = false;
                const uint code = QString::fromUtf8(c.attribute("w:char").value()).toUInt(&ok, 16);
                if (ok && code > 0 && code <= 0xFFFF && !QChar::isSurrogate(char16_t(code)) && holds(1)) {
                    DocxRun s = f;
                    const QString font = QString::fromUtf8(c.attribute("w:font").value());
                    if (!font.isEmpty())
                        s.font = font;
                    appendText(out, s, QString(QChar(char16_t(code))));
                }
            } else if (name == "w:drawing") {
                const qsizetype before = out.size();
                pictures(c, f, out, 0);
                if (out.size() == before)
                    leaveOut(drawingName(c));
            } else if (name == "w:object" || name == "w:pict") {
                // An embedded object (an equation, a chart of another program) shows the picture the
                // file holds for it.
                const qsizetype before = out.size();
                for (const pugi::xpath_node& data : c.select_nodes(".//v:imagedata")) {
                    const int index = embedded(QString::fromUtf8(data.node().attribute("r:id").value()));
                    if (index >= 0 && holds(1)) {
                        out.append(pictureRun(f, index));
                        break;
                    }
                }
                if (out.size() == before)
                    leaveOut(name == "w:object" ? QStringLiteral("an embedded object") : QStringLiteral("a drawing"));
            }
        }
    }

    static DocxRun pictureRun(const DocxRun& format, int index)
    {
        DocxRun p = format;
        p.kind = DocxRun::Kind::Picture;
        p.picture = index;
        return p;
    }

    // What a drawing without a picture of the package is, as the log names it.
    static QString drawingName(pugi::xml_node drawing)
    {
        if (drawing.select_node(".//a:blip"))
            return QStringLiteral("a picture not held in the file");
        for (const pugi::xpath_node& data : drawing.select_nodes(".//a:graphicData"))
            if (QString::fromUtf8(data.node().attribute("uri").value()).endsWith(QLatin1String("/chart")))
                return QStringLiteral("a chart");
        if (drawing.select_node(".//wps:txbx"))
            return QStringLiteral("a text box");
        return QStringLiteral("a drawing");
    }

    // Every picture a drawing shows (one for a picture, several for a group), in document order.
    void pictures(pugi::xml_node n, const DocxRun& f, QList<DocxRun>& out, int depth)
    {
        if (depth > kMaxNesting || m_status != Status::Ok)
            return;
        for (pugi::xml_node c : n.children()) {
            const std::string_view name = c.name();
            if (name == "a:blip") {
                const int index = embedded(QString::fromUtf8(c.attribute("r:embed").value()));
                if (index < 0 || !holds(1))
                    continue;
                out.append(pictureRun(f, index));
                if (m_into.pictures[index].widthEmu == 0) {
                    pugi::xml_node frame = c;
                    while (frame && std::string_view(frame.name()) != "wp:inline"
                        && std::string_view(frame.name()) != "wp:anchor")
                        frame = frame.parent();
                    const pugi::xml_node extent = frame.child("wp:extent");
                    m_into.pictures[index].widthEmu = qMax<qint64>(0, extent.attribute("cx").as_llong());
                    m_into.pictures[index].heightEmu = qMax<qint64>(0, extent.attribute("cy").as_llong());
                }
            } else {
                pictures(c, f, out, depth + 1);
            }
        }
    }

    // The picture a relationship id names inside the package, read once; -1 for none, for a link to
    // a file outside the package (never opened) and for a part that cannot be read.
    int embedded(const QString& id)
    {
        if (id.isEmpty())
            return -1;
        const auto rel = m_rels.constFind(id);
        if (rel == m_rels.constEnd() || rel->external || !rel->type.endsWith(QLatin1String("/image")))
            return -1;
        const QString member = resolveTarget(QStringLiteral("word"), rel->target);
        if (member.isEmpty())
            return -1;
        const auto known = m_byMember.constFind(member);
        if (known != m_byMember.constEnd())
            return *known;
        QByteArray bytes;
        const PackageBudget::Result read = m_budget.read(m_archive, member, bytes);
        if (PackageBudget::tooLarge(read)) {
            m_status = Status::TooLarge;
            return -1;
        }
        if (read != PackageBudget::Result::Ok)
            return -1;
        const int index = int(m_into.pictures.size());
        m_into.pictures.append({ bytes, member.section(QLatin1Char('.'), -1).toLower(), 0, 0 });
        m_byMember.insert(member, index);
        return index;
    }

    // Counts `characters` more in the cell of the question table being read, as its text holds them (a
    // break, a tab, a picture, the end of a paragraph or of an inner cell one each); false, the cell
    // refused, past what one holds.
    bool holds(qint64 characters)
    {
        m_cellLength += characters;
        if (m_cellLength <= DocxReader::kMaxCellLength)
            return true;
        m_status = Status::CellTooLong;
        return false;
    }

    zip_t* m_archive;
    DocxDocument& m_into;
    PackageBudget& m_budget;
    Status m_status = Status::Ok;
    int m_tableDepth = 0;
    int m_row = 0; // the row of the question table being read, from 1
    int m_cell = 0; // the cell of that row being read, from 1
    qint64 m_cellLength = 0; // its characters so far, those of tables inside it counted
    qint64 m_rowCells = 0; // its cells so far, those of tables inside them counted
    QStringList* m_leftOut = nullptr; // of the cell being read
    QHash<QString, Relationship> m_rels;
    QHash<QString, int> m_byMember;
};

} // namespace

DocxReader::TableCount DocxReader::countTables(QByteArrayView text)
{
    const std::string_view xml(text.data(), size_t(text.size()));
    constexpr auto npos = std::string_view::npos;
    TableCount count;
    qint64 tables = 0;
    int depth = 0; // the tables open around the tag
    for (size_t at = xml.find('<'); at != npos; at = xml.find('<', at)) {
        const std::string_view rest = xml.substr(at);
        const auto passTo = [&](std::string_view start, std::string_view end) {
            const size_t found = xml.find(end, at + start.size());
            at = found == npos ? npos : found + end.size();
        };
        if (rest.starts_with("<!--")) {
            passTo("<!--", "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            passTo("<![CDATA[", "]]>");
        } else if (rest.starts_with("<?")) {
            passTo("<?", "?>");
        } else if (rest.starts_with("<!")) {
            // A document type, or a declaration a parser refuses anyway: the part is refused here.
            count.declaration = true;
            return count;
        } else {
            const bool closing = rest.starts_with("</");
            const size_t nameAt = at + (closing ? 2 : 1);
            const size_t nameEnd = xml.find_first_of(" \t\r\n/>", nameAt);
            if (nameEnd == npos)
                break;
            const std::string_view name = xml.substr(nameAt, nameEnd - nameAt);
            // The tag ends at the first ">" outside its attributes' values.
            size_t end = nameEnd;
            for (char quote = 0; end < xml.size() && (quote || xml[end] != '>'); ++end) {
                if (quote && xml[end] == quote)
                    quote = 0;
                else if (!quote && (xml[end] == '"' || xml[end] == '\''))
                    quote = xml[end];
            }
            if (end >= xml.size())
                break;
            const bool empty = !closing && xml[end - 1] == '/';
            at = end + 1;
            if (closing) {
                if (name == "w:tbl" && depth > 0)
                    --depth;
                else if (name == "w:tr" && depth == 1 && tables == 1)
                    ++count.firstTableRows;
            } else if (name == "w:tbl") {
                if (depth == 0)
                    ++tables;
                if (!empty)
                    ++depth;
            } else if (name == "w:tc") {
                ++count.cells;
                if (depth >= 2)
                    ++count.innerCells;
                if (count.past())
                    return count;
            }
        }
        if (at == npos)
            break;
    }
    return count;
}

std::optional<DocxReader::TableCount> DocxReader::parsedTables(QByteArrayView text)
{
    pugi::xml_document document;
    if (!parse(text, document))
        return std::nullopt;
    // Walked without recursion: the tree may be as deep as the part allows.
    struct Counter : pugi::xml_tree_walker
    {
        TableCount count;
        std::vector<int> tables; // the depths of the tables around the node
        bool for_each(pugi::xml_node& node) override
        {
            while (!tables.empty() && tables.back() >= depth())
                tables.pop_back();
            const std::string_view name = node.name();
            if (name == "w:tc") {
                ++count.cells;
                if (tables.size() >= 2)
                    ++count.innerCells;
            } else if (name == "w:tbl") {
                tables.push_back(depth());
            }
            return true;
        }
    } counter;
    document.traverse(counter);
    return counter.count;
}

bool DocxReader::refuse(Failure failure, const QString& text)
{
    m_failure = failure;
    m_error = text;
    return false;
}

bool DocxReader::readFirstTable(const QString& path, DocxDocument& into, DocxTable& table)
{
    m_error.clear();
    m_failure = Failure::None;
    table = {};
    if (isCompoundFile(path))
        return refuse(Failure::LegacyDocument,
            QStringLiteral("'%1' is a Word 97-2003 document (.doc), which cannot be read. Save it as a Word "
                           "document (.docx) and import that file.")
                .arg(path));
    const ZipReadArchive package(path);
    zip_t* archive = package.get();
    if (!archive)
        return refuse(
            Failure::NotAPackage, QStringLiteral("'%1' cannot be opened as a Word document (.docx).").arg(path));

    // A package states its parts' sizes before they are unpacked: one that states more than a
    // question document ever holds is refused before anything is unpacked. The part is read as its
    // text says, whatever encoding it is written in, and parsed as that text.
    const QString member = QStringLiteral("word/document.xml");
    PackageBudget budget(kMaxBodyPartSize, kMaxBodyTotalSize);
    QByteArray data;
    PackageBudget::Result read = PackageBudget::Result::Ok;
    {
        PackageTextDevice part(archive, member, budget);
        if (part.result() == PackageBudget::Result::Ok)
            data = part.readAll();
        read = part.result();
    }
    if (read == PackageBudget::Result::Missing)
        return refuse(Failure::NoDocument, QStringLiteral("'%1' is no Word document (.docx).").arg(path));
    const auto tooLarge = [&](const QString& why, qint64 questions) {
        return refuse(Failure::TooLarge,
            QStringLiteral("'%1' is too large to be a question document%2").arg(path, why) + splitAdvice(questions));
    };
    if (PackageBudget::tooLarge(read)) {
        // The questions of its table that end within as much of its beginning as a part may hold.
        PackageBudget look(kMaxBodyPartSize - kRoomAfterRows, kMaxBodyPartSize - kRoomAfterRows);
        PackageTextDevice beginning(archive, member, look, PackagePartDevice::Reading::Beginning);
        return tooLarge(QStringLiteral("."), countTables(beginning.readAll()).firstTableRows - 1);
    }
    if (read != PackageBudget::Result::Ok)
        return refuse(Failure::Damaged, QStringLiteral("'%1' is a damaged Word document.").arg(path));
    // Each cell costs a few nodes once parsed: a part that holds too many cells is refused unparsed.
    const TableCount cells = countTables(data);
    if (cells.declaration)
        return refuse(Failure::Damaged, QStringLiteral("'%1' is a damaged Word document.").arg(path));
    if (cells.cells > kMaxCells)
        return tooLarge(QStringLiteral(": its tables hold more than %1 cells.").arg(countText(kMaxCells)),
            cells.firstTableRows - 1);
    if (cells.innerCells > kMaxInnerCells)
        return tooLarge(
            QStringLiteral(": the tables inside its cells hold more than %1 cells.").arg(countText(kMaxInnerCells)),
            cells.firstTableRows - 1);
    pugi::xml_document document;
    if (!parse(data, document))
        return refuse(Failure::Damaged, QStringLiteral("'%1' is a damaged Word document.").arg(path));

    const qsizetype picturesBefore = into.pictures.size();
    BodyTableReader reader(archive, into, budget);
    data.clear();
    const pugi::xml_node tbl = reader.firstTable(document.child("w:document").child("w:body"), 0);
    if (!tbl)
        return true;
    reader.loadRelationships();
    reader.readTable(tbl, table);
    if (reader.status() != BodyTableReader::Status::Ok) {
        table = {};
        into.pictures.resize(picturesBefore);
        switch (reader.status()) {
        case BodyTableReader::Status::RowTooLarge:
            return tooLarge(QStringLiteral(": row %1 of its table holds more than %2 cells, those of tables inside "
                                           "its cells counted, more than one question holds.")
                                .arg(reader.tooLargeRow())
                                .arg(countText(kMaxQuestionCells)),
                0);
        case BodyTableReader::Status::CellTooLong:
            return tooLarge(QStringLiteral(": cell %1 of row %2 of its table holds more than %3 characters, far more "
                                           "than a question holds.")
                                .arg(reader.tooLongCell())
                                .arg(reader.tooLargeRow())
                                .arg(countText(kMaxCellLength)),
                0);
        default:
            // The pictures of its rows came to more than the package may unpack: the questions before the
            // row that passed it fit.
            return tooLarge(QStringLiteral("."), reader.tooLargeRow() - 2);
        }
    }
    return true;
}

} // namespace platform
