/*
 * Reads a .docx whole, from a path or from bytes, into a map of zip member names to bytes. Every
 * .xml and .rels member is also parsed with pugixml into a second map, and a member that fails to
 * parse stays only in the first. structuralFaults compares the two maps and then walks the parsed
 * parts for the rules it checks. text and storyPart read parts through xml(), which returns an
 * empty document for absent names. Their chained child lookups therefore yield null nodes and
 * empty loops rather than failing.
 */
#include "DocxPackage.h"

#include <QFile>
#include <zip.h>

namespace {

bool isXmlPart(const QString& name)
{
    return name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"));
}

QString folderOf(const QString& name)
{
    // Gives the folder part of a member name: "word/document.xml" gives "word", and a top-level
    // name gives "".
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : name.left(slash);
}

// Gives the relationships part of a member: "word/document.xml" gives
// "word/_rels/document.xml.rels", and "a.xml" gives "_rels/a.xml.rels".
QString relsOf(const QString& name)
{
    const QString folder = folderOf(name);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/")
        + name.mid(folder.isEmpty() ? 0 : folder.size() + 1) + QStringLiteral(".rels");
}

// Turns a relationship target into a member name. A leading "/" means the target is relative to
// the package root. Otherwise ".." and "." segments are applied to the owner's folder, so folder
// "word" with target "../customXml/item1.xml" gives "customXml/item1.xml".
QString resolve(const QString& folder, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& p : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            parts.removeLast();
        else if (p != QLatin1String("."))
            parts.append(p);
    }
    return parts.join(QLatin1Char('/'));
}

// Appends the text of each w:t in document order, at any depth. A newline follows each w:p's
// contents, so paragraphs nested inside table cells each end their own line.
void paragraphTexts(const pugi::xml_node& node, QString& out)
{
    for (pugi::xml_node c : node.children()) {
        const std::string_view name = c.name();
        if (name == "w:t") {
            out += QString::fromUtf8(c.text().get());
        } else if (name == "w:p") {
            paragraphTexts(c, out);
            out += QLatin1Char('\n');
        } else {
            paragraphTexts(c, out);
        }
    }
}

} // namespace

DocxPackage::DocxPackage(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        load(file.readAll());
}

DocxPackage DocxPackage::fromBytes(const QByteArray& bytes)
{
    DocxPackage p;
    p.load(bytes);
    return p;
}

// The buffer is created with freep 0, so libzip never frees the QByteArray's memory. The archive
// is discarded before this method returns. The source is freed here only when opening fails,
// because a successful open takes it over. m_open stays false unless the archive opened.
void DocxPackage::load(const QByteArray& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (source)
            zip_source_free(source);
        return;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // A member that cannot be stat'ed or opened is skipped, so it appears in neither map.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0)
            continue;
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!f)
            continue;
        QByteArray data(qsizetype(st.size), '\0');
        const zip_int64_t n = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // The buffer is sized from the stat, then cut to the bytes actually read. A failed read (a
        // negative n) leaves the buffer empty.
        data.resize(qsizetype(std::max<zip_int64_t>(n, 0)));
        const QString name = QString::fromUtf8(st.name);
        m_members.insert(name, data);
        if (isXmlPart(name)) {
            auto doc = std::make_shared<pugi::xml_document>();
            // parse_ws_pcdata keeps whitespace-only text nodes, so a w:t holding a single space
            // still contributes to text().
            if (doc->load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_ws_pcdata))
                m_xml[name] = doc;
        }
    }
    zip_discard(archive);
    m_open = true;
}

const pugi::xml_document& DocxPackage::xml(const QString& name) const
{
    // A function-local static, so the returned reference stays valid for any caller.
    static const pugi::xml_document empty;
    auto it = m_xml.find(name);
    return it == m_xml.end() ? empty : *it->second;
}

QStringList DocxPackage::structuralFaults() const
{
    QStringList faults;
    if (!m_open)
        return { QStringLiteral("not a zip package") };
    // An XML member missing from m_xml is one that load could not parse.
    for (const QString& name : m_members.keys())
        if (isXmlPart(name) && !m_xml.count(name))
            faults << name + QStringLiteral(" is not well-formed");
    for (const char* required : { "[Content_Types].xml", "_rels/.rels", "word/document.xml" })
        if (!has(QString::fromLatin1(required)))
            faults << QStringLiteral("missing ") + QString::fromLatin1(required);

    // Every part has a content type, by override or by extension.
    const pugi::xml_node types = xml(QStringLiteral("[Content_Types].xml")).child("Types");
    for (const QString& name : m_members.keys()) {
        if (name == QLatin1String("[Content_Types].xml"))
            continue;
        // The text after the last dot, compared to Default extensions without regard to case.
        // Overrides must match "/" plus the exact member name.
        const QString extension = name.section(QLatin1Char('.'), -1);
        bool typed = false;
        for (pugi::xml_node d : types.children("Default"))
            typed |= QString::fromUtf8(d.attribute("Extension").value()).compare(extension, Qt::CaseInsensitive) == 0;
        for (pugi::xml_node o : types.children("Override"))
            typed |= QString::fromUtf8(o.attribute("PartName").value()) == QLatin1Char('/') + name;
        if (!typed)
            faults << name + QStringLiteral(" has no content type");
    }
    // Every internal relationship points at a member, and every r: reference names a relationship.
    for (const QString& name : m_members.keys()) {
        if (!name.endsWith(QLatin1String(".rels")))
            continue;
        // Names the part these relationships belong to. "word/_rels/document.xml.rels" gives
        // "word/document.xml", and "_rels/.rels" gives "". An empty owner makes its targets
        // resolve from the package root.
        const QString owner
            = name.section(QStringLiteral("_rels/"), 0, 0) + name.section(QLatin1Char('/'), -1).chopped(5);
        for (pugi::xml_node r : xml(name).child("Relationships").children("Relationship")) {
            if (QString::fromUtf8(r.attribute("TargetMode").value()) == QLatin1String("External"))
                continue;
            const QString target = resolve(folderOf(owner), QString::fromUtf8(r.attribute("Target").value()));
            if (!has(target))
                faults << name + QStringLiteral(": ") + target + QStringLiteral(" is missing");
        }
    }
    for (const QString& name : m_members.keys()) {
        if (!name.startsWith(QLatin1String("word/")) || !name.endsWith(QLatin1String(".xml")))
            continue;
        QStringList ids;
        // A part with no relationships part reads an empty document, so every r: attribute in it
        // is reported.
        for (pugi::xml_node r : xml(relsOf(name)).child("Relationships").children("Relationship"))
            ids << QString::fromUtf8(r.attribute("Id").value());
        for (const pugi::xpath_node& n : xml(name).select_nodes("//*"))
            for (pugi::xml_attribute a : n.node().attributes())
                if (std::string_view(a.name()).substr(0, 2) == "r:" && !ids.contains(QString::fromUtf8(a.value())))
                    faults << name + QStringLiteral(": unresolved ") + QString::fromUtf8(a.value());
        for (const pugi::xpath_node& t : xml(name).select_nodes("//w:tbl"))
            if (!t.node().child("w:tblGrid"))
                faults << name + QStringLiteral(": a table without w:tblGrid");
        for (const pugi::xpath_node& c : xml(name).select_nodes("//w:tc"))
            if (std::string_view(c.node().last_child().name()) != "w:p")
                faults << name + QStringLiteral(": a cell not ending in w:p");
    }
    const pugi::xml_node body = xml(QStringLiteral("word/document.xml")).child("w:document").child("w:body");
    // A missing body gives a null node whose name is "", so that case is reported too.
    if (std::string_view(body.last_child().name()) != "w:sectPr")
        faults << QStringLiteral("w:sectPr is not the last element of the body");
    return faults;
}

QString DocxPackage::text(const QString& name) const
{
    QString out;
    paragraphTexts(xml(name).document_element(), out);
    return out;
}

QString DocxPackage::storyPart(const QString& kind, const QString& type) const
{
    const pugi::xml_node sect
        = xml(QStringLiteral("word/document.xml")).child("w:document").child("w:body").child("w:sectPr");
    const QByteArray element = (QStringLiteral("w:") + kind + QStringLiteral("Reference")).toUtf8();
    QString id;
    // When several references share the type, the last one wins.
    for (pugi::xml_node r : sect.children(element.constData()))
        if (QString::fromUtf8(r.attribute("w:type").value()) == type)
            id = QString::fromUtf8(r.attribute("r:id").value());
    if (id.isEmpty())
        return {};
    for (pugi::xml_node r :
        xml(QStringLiteral("word/_rels/document.xml.rels")).child("Relationships").children("Relationship"))
        if (QString::fromUtf8(r.attribute("Id").value()) == id)
            return resolve(QStringLiteral("word"), QString::fromUtf8(r.attribute("Target").value()));
    return {};
}
