#include "platform/PptxReader.h"

#include "platform/ZipPackage.h"

#include <QHash>
#include <pugixml.hpp>

namespace platform {

namespace {

QString str(const pugi::char_t* text)
{
    return QString::fromUtf8(text);
}

QString localName(const pugi::xml_node& node)
{
    const QString name = str(node.name());
    const int colon = int(name.indexOf(QLatin1Char(':')));
    return colon < 0 ? name : name.mid(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& node, const char* name)
{
    for (pugi::xml_node c : node.children())
        if (localName(c) == QLatin1String(name))
            return c;
    return {};
}

// The relationship id of an element: its attribute "<prefix>:id".
QString relationshipId(const pugi::xml_node& node)
{
    for (pugi::xml_attribute a : node.attributes())
        if (str(a.name()).endsWith(QLatin1String(":id")))
            return str(a.value());
    return {};
}

// A relationship target of ppt/presentation.xml as a member name ("slides/slide1.xml" or an
// absolute "/ppt/slides/slide1.xml").
QString memberOf(const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return QStringLiteral("ppt/") + target;
}

// The text of one a:p: its runs, fields and line breaks, in document order. Walked without
// recursion, so that deep nesting cannot overflow the stack.
QString paragraphText(const pugi::xml_node& p)
{
    QString out;
    for (pugi::xml_node r : p.children()) {
        const QString n = localName(r);
        if (n == QLatin1String("r") || n == QLatin1String("fld")) {
            for (pugi::xml_node t : r.children())
                if (localName(t) == QLatin1String("t"))
                    out += str(t.text().get());
        } else if (n == QLatin1String("br")) {
            out += QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace

bool PptxReader::open(const QString& path)
{
    m_slides.clear();
    m_error.clear();
    const ZipReadArchive package(path);
    zip_t* archive = package.get();
    if (!archive) {
        m_error = QStringLiteral("'%1' cannot be opened as a presentation.").arg(path);
        return false;
    }
    const auto load = [&](const QString& member, pugi::xml_document& doc) {
        QByteArray data;
        return readPackageMember(archive, member, data)
            && doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_ws_pcdata);
    };
    pugi::xml_document presentation, rels;
    if (!load(QStringLiteral("ppt/presentation.xml"), presentation)
        || !load(QStringLiteral("ppt/_rels/presentation.xml.rels"), rels)) {
        m_error = QStringLiteral("'%1' is no presentation, or it is damaged.").arg(path);
        return false;
    }
    QHash<QString, QString> targets;
    for (pugi::xml_node r : child(rels, "Relationships").children())
        targets.insert(str(r.attribute("Id").value()), str(r.attribute("Target").value()));

    QList<QStringList> slides;
    for (pugi::xml_node id : child(child(presentation, "presentation"), "sldIdLst").children()) {
        if (localName(id) != QLatin1String("sldId"))
            continue;
        const QString target = targets.value(relationshipId(id));
        pugi::xml_document slide;
        if (target.isEmpty() || !load(memberOf(target), slide)) {
            m_error = QStringLiteral("Slide %1 of '%2' is missing or damaged.").arg(slides.size() + 1).arg(path);
            return false;
        }
        // Every paragraph of the slide's shapes, in document order (an explicit stack: no recursion).
        QStringList paragraphs;
        QList<pugi::xml_node> stack { slide.document_element() };
        while (!stack.isEmpty()) {
            const pugi::xml_node node = stack.takeLast();
            if (localName(node) == QLatin1String("p") && str(node.name()).startsWith(QLatin1String("a:"))) {
                const QString text = paragraphText(node);
                if (!text.trimmed().isEmpty())
                    paragraphs << text;
                continue;
            }
            QList<pugi::xml_node> children;
            for (pugi::xml_node c : node.children())
                if (c.type() == pugi::node_element)
                    children << c;
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                stack << *it;
        }
        slides << paragraphs;
    }
    m_slides = slides;
    return true;
}

QString PptxReader::html(int slide) const
{
    QString out;
    for (const QString& p : m_slides.value(slide)) {
        QString escaped = p.toHtmlEscaped();
        escaped.replace(QLatin1Char('\n'), QStringLiteral("<BR>"));
        out += QStringLiteral("<P>") + escaped + QStringLiteral("</P>");
    }
    return out;
}

} // namespace platform
