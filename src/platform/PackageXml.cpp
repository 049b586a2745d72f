#include "platform/PackageXml.h"

namespace platform {

PackageXmlStream::PackageXmlStream(
    zip_t* archive, const QString& member, PackageBudget& budget, PackagePartDevice::Reading reading)
    : m_part(archive, member, budget, reading)
{
    // Parts name elements by prefix; their namespaces are not looked at, so a prefix nobody declares
    // is no fault.
    m_xml.setNamespaceProcessing(false);
    if (m_part.isOpen())
        m_xml.setDevice(&m_part);
}

bool PackageXmlStream::readNext()
{
    if (!m_part.isOpen())
        return false;
    if (m_closing) {
        m_closing = false;
        --m_depth;
    }
    for (;;) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++m_depth;
            m_attributesTaken = false;
            return true;
        case QXmlStreamReader::EndElement:
            // The end tag is read at the depth of its element, which closes after it.
            m_closing = true;
            return true;
        case QXmlStreamReader::Characters:
            return true;
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
}

void PackageXmlStream::skipElement()
{
    if (!isStart())
        return;
    const int depth = m_depth;
    while (readNext())
        if (isEnd() && m_depth == depth)
            return;
}

void PackageXmlStream::readToEnd()
{
    char buffer[64 * 1024];
    while (m_part.isOpen() && m_part.read(buffer, sizeof buffer) > 0) { }
}

QStringView PackageXmlStream::name() const
{
    const QStringView name = m_xml.qualifiedName();
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

const QXmlStreamAttributes& PackageXmlStream::attributes() const
{
    if (!m_attributesTaken) {
        m_attributes = isStart() ? m_xml.attributes() : QXmlStreamAttributes();
        m_attributesTaken = true;
    }
    return m_attributes;
}

QStringView PackageXmlStream::attribute(QStringView qualifiedName) const
{
    for (const QXmlStreamAttribute& a : attributes())
        if (a.qualifiedName() == qualifiedName)
            return a.value();
    return {};
}

QString PackageXmlStream::relationshipId() const
{
    QString id;
    for (const QXmlStreamAttribute& a : attributes())
        if (a.qualifiedName().endsWith(QLatin1String(":id")))
            id = a.value().toString();
    return id;
}

PackageBudget::Result PackageXmlStream::result() const
{
    if (m_part.result() != PackageBudget::Result::Ok)
        return m_part.result();
    if (m_xml.hasError())
        return PackageBudget::Result::Damaged;
    return PackageBudget::Result::Ok;
}

PackageBudget::Result readRelationships(
    zip_t* archive, const QString& member, PackageBudget& budget, QHash<QString, QString>& targets)
{
    targets.clear();
    PackageXmlStream xml(archive, member, budget);
    bool inRelationships = false;
    while (xml.readNext()) {
        if (!xml.isStart())
            continue;
        if (xml.depth() == 1)
            inRelationships = xml.name() == u"Relationships";
        else if (xml.depth() == 2 && inRelationships)
            targets.insert(xml.attribute(u"Id").toString(), xml.attribute(u"Target").toString());
    }
    const PackageBudget::Result r = xml.result();
    if (r != PackageBudget::Result::Ok)
        targets.clear();
    return r;
}

} // namespace platform
