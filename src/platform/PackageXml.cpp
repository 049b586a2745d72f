#include "platform/PackageXml.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <zip.h>

namespace platform {

namespace {

// How a part is written, as an XML parser tells it by its first bytes: readable or not, and the
// encoding to decode it from (none for UTF-8, handed on as it is). Parts are written in UTF-8 or UTF-16
// (UTF-32, and Latin-1 where the part declares it, are decoded as well; US-ASCII is UTF-8 of single
// bytes); a part that declares any other encoding is not read, for no reader here would decode it as
// it says.
struct PartEncoding
{
    bool readable = true;
    std::optional<QStringConverter::Encoding> decodeFrom;
    bool ascii = false; // declared US-ASCII: no byte may be 0x80 or above
};

// As much of a part's beginning as its declaration is looked for in: far more than one takes.
constexpr qsizetype kDeclarationWindow = 1024;

// An encoding's name as names of encodings are compared: its letters in lower case, without the
// hyphens, underscores and spaces that are written between its parts ("ISO_8859-1" is "iso88591").
QString encodingKey(const QString& name)
{
    QString key;
    for (const QChar c : name)
        if (c != u'-' && c != u'_' && c != u' ')
            key += c.toLower();
    return key;
}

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
    // A part of single bytes: UTF-8 unless the declaration it starts with names another encoding. A
    // declaration anywhere else is no declaration of its encoding: the parsers refuse it.
    if (!startsWithDeclaration(first))
        return {};
    const QByteArrayView rest = first.sliced(utf8Mark ? 3 : 0);
    const qsizetype end = rest.indexOf("?>");
    if (end < 0)
        return { false, {} };
    const QString declaration = QString::fromLatin1(rest.first(end));
    if (!declaration.contains(QLatin1String("encoding")))
        return {};
    // The name as a declaration may write it: a letter, then letters, digits, ".", "_" and "-".
    static const QRegularExpression declared(
        QStringLiteral("\\sencoding\\s*=\\s*(?:\"([A-Za-z][A-Za-z0-9._-]*)\"|'([A-Za-z][A-Za-z0-9._-]*)')"));
    const QRegularExpressionMatch m = declared.match(declaration);
    if (!m.hasMatch())
        return { false, {} };
    const QString key = encodingKey(m.captured(1).isNull() ? m.captured(2) : m.captured(1));
    const auto among = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (key == QLatin1String(n))
                return true;
        return false;
    };
    if (key == QLatin1String("utf8"))
        return {};
    // The usual names of Latin-1 and of US-ASCII. A part that starts with UTF-8's mark is in neither.
    if (!utf8Mark && among({ "iso88591", "latin1", "l1", "ibm819", "cp819", "csisolatin1", "isoir100" }))
        return { true, E::Latin1 };
    if (!utf8Mark && among({ "usascii", "ascii", "ansix3.41968", "us", "iso646us" }))
        return { true, {}, true };
    return { false, {} };
}

} // namespace

bool startsWithDeclaration(QByteArrayView text)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    return text.size() > 5 && text.startsWith("<?xml") && isSpace(text.at(5));
}

PackageXmlStream::PackageXmlStream(
    zip_t* archive, const QString& member, PackageBudget& budget, PackagePartDevice::Reading reading)
    : m_part(archive, member, budget, reading, PackageTextDevice::Output::AsWritten)
{
    // Parts name elements by prefix; their namespaces are not looked at, so a prefix nobody declares
    // is no fault.
    m_xml.setNamespaceProcessing(false);
    // The parser decodes the part by the name its declaration gives, and knows each name the device
    // lets through; what it would decode otherwise never reaches it.
    if (m_part.isOpen())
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
    zip_t* archive, const QString& member, PackageBudget& budget, PackagePartDevice::Reading reading, Output output)
    : m_part(archive, member, budget, reading)
    , m_reading(reading)
    , m_output(output)
{
    if (m_part.isOpen())
        QIODevice::open(QIODevice::ReadOnly);
}

bool PackageTextDevice::inEncoding()
{
    if (m_check == Check::Ascii)
        return std::all_of(m_text.cbegin(), m_text.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // A character the piece ends within: its first byte among the last three, with fewer bytes after it
    // than it announces.
    qsizetype cut = m_text.size();
    for (qsizetype back = 1; back <= qMin<qsizetype>(3, m_text.size()); ++back) {
        const auto b = static_cast<unsigned char>(m_text.at(m_text.size() - back));
        if ((b & 0xC0) == 0x80)
            continue;
        const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (length > back)
            cut = m_text.size() - back;
        break;
    }
    m_carried = m_text.sliced(cut);
    m_text.truncate(cut);
    return QByteArrayView(m_text).isValidUtf8();
}

qint64 PackageTextDevice::readData(char* data, qint64 maxSize)
{
    // A piece of the part at a time: its first piece holds what tells its encoding (a declaration
    // comes first, and is short).
    constexpr qsizetype kPiece = 64 * 1024;
    if (m_refused)
        return -1;
    while (m_handed >= m_text.size()) {
        const qsizetype carried = m_carried.size();
        m_text.resize(carried + kPiece);
        memcpy(m_text.data(), m_carried.constData(), size_t(carried));
        m_carried.clear();
        m_handed = 0;
        const qint64 got = m_part.read(m_text.data() + carried, kPiece);
        if (got <= 0) {
            m_text.clear();
            // A part that ends within a character is not in its encoding; a beginning taken may cut one.
            if (got == 0 && carried > 0 && m_reading == PackagePartDevice::Reading::Whole) {
                m_refused = true;
                return -1;
            }
            return got < 0 || m_part.result() != PackageBudget::Result::Ok ? -1 : 0;
        }
        m_text.resize(carried + got);
        if (!m_started) {
            m_started = true;
            const PartEncoding encoding = partEncoding(m_text);
            if (!encoding.readable) {
                m_refused = true;
                m_text.clear();
                return -1;
            }
            if (encoding.decodeFrom) {
                if (m_output == Output::Utf8)
                    m_decoder.emplace(*encoding.decodeFrom);
            } else {
                m_check = encoding.ascii ? Check::Ascii : Check::Utf8;
            }
        }
        if (m_decoder) {
            m_text = QString((*m_decoder)(m_text)).toUtf8();
        } else if (m_check != Check::None && !inEncoding()) {
            m_refused = true;
            m_text.clear();
            return -1;
        }
    }
    const qint64 n = qMin<qint64>(maxSize, m_text.size() - m_handed);
    memcpy(data, m_text.constData() + m_handed, size_t(n));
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
