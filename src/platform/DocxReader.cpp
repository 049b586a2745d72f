#include "platform/DocxReader.h"

#include "platform/ZipPackage.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <pugixml.hpp>
#include <string_view>
#include <zip.h>

namespace platform {

namespace {

// Parts and pictures of a header are small; a larger member is not one we copy.
constexpr qsizetype kMaxPartSize = 16 * 1024 * 1024;

bool parse(const QByteArray& data, pugi::xml_document& doc)
{
    return doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_ws_pcdata);
}

// A relationship's target as a member name, relative to the folder of the part that holds it.
QString memberOf(const QString& partFolder, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = partFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String(".."))
            parts.removeLast();
        else if (piece != QLatin1String("."))
            parts.append(piece);
        if (parts.size() > 32)
            return {};
    }
    return parts.join(QLatin1Char('/'));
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
    QByteArray data;
    pugi::xml_document doc;
    if (!readPackageMember(archive, relsMember, data, kMaxPartSize) || !parse(data, doc))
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

    QByteArray data;
    pugi::xml_document document;
    if (!readPackageMember(archive, QStringLiteral("word/document.xml"), data) || !parse(data, document)) {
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
    const QString partName = memberOf(QStringLiteral("word"), found->target);
    pugi::xml_document part;
    if (partName.isEmpty() || !readPackageMember(archive, partName, data, kMaxPartSize) || !parse(data, part)) {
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
                        const QString member = memberOf(folder, rel->target);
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

} // namespace platform
