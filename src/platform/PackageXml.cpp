#include "platform/PackageXml.h"

#include <QLocale>
#include <QRegularExpression>
#include <cstring>
#include <string_view>
#include <zip.h>

namespace platform {

namespace {

// How a part is written, as an XML parser tells it by its first bytes: readable or not, and the
// encoding to decode it from (none for UTF-8, handed on as it is). Parts are written in UTF-8 or UTF-16
// (UTF-32, and Latin-1 where the part declares it, are decoded as well); a part that declares any other
// encoding is not read, for no reader here would decode it as it says.
struct PartEncoding
{
    bool readable = true;
    std::optional<QStringConverter::Encoding> decodeFrom;
};

// As much of a part's beginning as its declaration is looked for in: far more than one takes.
constexpr qsizetype kDeclarationWindow = 1024;

PartEncoding partEncoding(QByteArrayView first)
{
    using E = QStringConverter::Encoding;
    first = first.first(qMin(first.size(), kDeclarationWindow));
    const auto starts = [&](std::initializer_list<unsigned char> bytes) {
        if (first.size() < qsizetype(bytes.size()))
            return false;
        qsizetype i = 0;
        for (const unsigned char b : bytes)
            if (static_cast<unsigned char>(first.at(i++)) != b)
                return false;
        return true;
    };
    const bool utf8Mark = starts({ 0xEF, 0xBB, 0xBF });
    if (!utf8Mark) {
        if (starts({ 0x00, 0x00, 0xFE, 0xFF }) || starts({ 0x00, 0x00, 0x00, '<' }))
            return { true, E::Utf32BE };
        if (starts({ 0xFF, 0xFE, 0x00, 0x00 }) || starts({ '<', 0x00, 0x00, 0x00 }))
            return { true, E::Utf32LE };
        if (starts({ 0xFE, 0xFF }) || starts({ 0x00, '<' }))
            return { true, E::Utf16BE };
        if (starts({ 0xFF, 0xFE }) || starts({ '<', 0x00 }))
            return { true, E::Utf16LE };
    }
    // A part of single bytes: UTF-8 unless its declaration names another encoding. Some parsers pass
    // over white space before it, so it is looked for after any.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    qsizetype at = utf8Mark ? 3 : 0;
    while (at < first.size() && isSpace(first.at(at)))
        ++at;
    const QByteArrayView rest = first.sliced(at);
    if (rest.size() < 6 || !rest.startsWith("<?xml") || !isSpace(rest.at(5)))
        return {};
    const qsizetype end = rest.indexOf("?>");
    if (end < 0)
        return { false, {} };
    const QString declaration = QString::fromLatin1(rest.first(end));
    if (!declaration.contains(QLatin1String("encoding")))
        return {};
    static const QRegularExpression declared(QStringLiteral("\\sencoding\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
    const QRegularExpressionMatch m = declared.match(declaration);
    if (!m.hasMatch())
        return { false, {} };
    const QString name = m.captured(1).isNull() ? m.captured(2) : m.captured(1);
    const auto is = [&](const char* known) { return name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0; };
    if (is("utf-8") || is("utf8"))
        return {};
    if (!utf8Mark && (is("iso-8859-1") || is("latin1")))
        return { true, E::Latin1 };
    return { false, {} };
}

} // namespace

PackageXmlStream::PackageXmlStream(
    zip_t* archive, const QString& member, PackageBudget& budget, PackagePartDevice::Reading reading)
    : m_part(archive, member, budget, reading)
{
    // Parts name elements by prefix; their namespaces are not looked at, so a prefix nobody declares
    // is no fault.
    m_xml.setNamespaceProcessing(false);
    if (!m_part.isOpen())
        return;
    // The parser decodes what it reads itself, but would also decode encodings no reader here takes.
    m_refused = !partEncoding(m_part.peek(kDeclarationWindow)).readable;
    if (!m_refused)
        m_xml.setDevice(&m_part);
}

bool PackageXmlStream::readNext()
{
    if (!m_part.isOpen() || m_refused)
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
        case QXmlStreamReader::DTD:
            // No part may declare a document type: what its entities would expand to is never read.
            m_refused = true;
            return false;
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
    if (m_refused || m_xml.hasError())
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
    if (m_refused)
        return -1;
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
            const PartEncoding encoding = partEncoding(m_decoded);
            if (!encoding.readable) {
                m_refused = true;
                m_decoded.clear();
                return -1;
            }
            if (encoding.decodeFrom)
                m_decoder.emplace(*encoding.decodeFrom);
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

QString resolveTarget(const QString& folder, const QString& target)
{
    QStringList parts;
    if (!target.startsWith(QLatin1Char('/')))
        parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Above the package's root is its root, as for any address.
        if (piece == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (piece != QLatin1String(".")) {
            parts.append(piece);
        }
        if (parts.size() > 32)
            return {};
    }
    return parts.join(QLatin1Char('/'));
}

QString findMember(zip_t* archive, const QString& partName)
{
    if (!archive || partName.isEmpty())
        return {};
    const QByteArray wanted = partName.toUtf8();
    if (zip_name_locate(archive, wanted.constData(), 0) >= 0)
        return partName;
    // Only ASCII letters match in either case; every other byte stands for itself.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    const auto same = [&](std::string_view name) {
        if (name.size() != size_t(wanted.size()))
            return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (lower(name[i]) != lower(wanted.at(qsizetype(i))))
                return false;
        return true;
    };
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive, zip_uint64_t(i), 0);
        if (name && same(name))
            return QString::fromUtf8(name);
    }
    return {};
}

PackageBudget::Result readRelationships(
    zip_t* archive, const QString& member, PackageBudget& budget, PackageRelationships& relationships)
{
    relationships = {};
    PackageXmlStream xml(archive, member, budget);
    bool inRelationships = false;
    while (xml.readNext()) {
        if (!xml.isStart())
            continue;
        if (xml.depth() == 1) {
            inRelationships = xml.name() == u"Relationships";
        } else if (xml.depth() == 2 && inRelationships) {
            const QString target = xml.attribute(u"Target").toString();
            relationships.targets.insert(xml.attribute(u"Id").toString(), target);
            // Types are addresses whose last segment tells the kind, in either edition of the format.
            const QStringView type = xml.attribute(u"Type");
            const QString kind = type.mid(type.lastIndexOf(QLatin1Char('/')) + 1).toString();
            if (!kind.isEmpty() && xml.attribute(u"TargetMode") != u"External"
                && !relationships.firstOfKind.contains(kind))
                relationships.firstOfKind.insert(kind, target);
        }
    }
    const PackageBudget::Result r = xml.result();
    if (r != PackageBudget::Result::Ok)
        relationships = {};
    return r;
}

} // namespace platform
