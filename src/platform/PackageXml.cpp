#include "platform/PackageXml.h"

#include <QLocale>
#include <QRegularExpression>
#include <cstring>

namespace platform {

namespace {

// The encoding an XML parser gives a part by its first bytes; none for UTF-8 (and the 8-bit encodings
// other than Latin-1, which parsers read as UTF-8).
std::optional<QStringConverter::Encoding> xmlEncoding(QByteArrayView first)
{
    using E = QStringConverter::Encoding;
    const auto starts = [&](std::initializer_list<unsigned char> bytes) {
        if (first.size() < qsizetype(bytes.size()))
            return false;
        qsizetype i = 0;
        for (const unsigned char b : bytes)
            if (static_cast<unsigned char>(first.at(i++)) != b)
                return false;
        return true;
    };
    if (starts({ 0xEF, 0xBB, 0xBF }))
        return std::nullopt;
    if (starts({ 0x00, 0x00, 0xFE, 0xFF }) || starts({ 0x00, 0x00, 0x00, '<' }))
        return E::Utf32BE;
    if (starts({ 0xFF, 0xFE, 0x00, 0x00 }) || starts({ '<', 0x00, 0x00, 0x00 }))
        return E::Utf32LE;
    if (starts({ 0xFE, 0xFF }) || starts({ 0x00, '<' }))
        return E::Utf16BE;
    if (starts({ 0xFF, 0xFE }) || starts({ '<', 0x00 }))
        return E::Utf16LE;
    if (first.startsWith("<?xml")) {
        static const QRegularExpression declared(
            QStringLiteral("^<\\?xml\\s[^?>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]*)[\"']"));
        const qsizetype end = first.indexOf("?>");
        const QString declaration = QString::fromLatin1(first.first(end < 0 ? first.size() : end));
        const QString name = declared.match(declaration).captured(1);
        if (name.compare(QLatin1String("iso-8859-1"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("latin1"), Qt::CaseInsensitive) == 0)
            return E::Latin1;
    }
    return std::nullopt;
}

} // namespace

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

PackageTextDevice::PackageTextDevice(
    zip_t* archive, const QString& member, PackageBudget& budget, PackagePartDevice::Reading reading)
    : m_part(archive, member, budget, reading)
{
    if (m_part.isOpen())
        QIODevice::open(QIODevice::ReadOnly);
}

qint64 PackageTextDevice::readData(char* data, qint64 maxSize)
{
    // A piece of the part at a time: its first piece holds what tells its encoding (a declaration
    // comes first, and is short).
    constexpr qsizetype kPiece = 64 * 1024;
    while (m_handed >= m_decoded.size()) {
        m_decoded.resize(kPiece);
        m_handed = 0;
        const qint64 got = m_part.read(m_decoded.data(), kPiece);
        if (got <= 0) {
            m_decoded.clear();
            return got < 0 || m_part.result() != PackageBudget::Result::Ok ? -1 : 0;
        }
        m_decoded.resize(got);
        if (!m_started) {
            m_started = true;
            if (const auto encoding = xmlEncoding(m_decoded))
                m_decoder.emplace(*encoding);
        }
        if (m_decoder)
            m_decoded = QString((*m_decoder)(m_decoded)).toUtf8();
    }
    const qint64 n = qMin<qint64>(maxSize, m_decoded.size() - m_handed);
    memcpy(data, m_decoded.constData() + m_handed, size_t(n));
    m_handed += n;
    return n;
}

QString countText(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

QString megabytesText(qsizetype bytes)
{
    return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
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
