#pragma once

// A part of a package read as XML token by token while it is unpacked: neither the part nor a tree
// of it is ever held, so what reading a part costs is what the reader keeps of it.

#include "platform/ZipPackage.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringView>
#include <QXmlStreamReader>
#include <optional>

namespace platform {

// A part of a package as its text, in whatever encoding it is written. The encoding is decided as an
// XML parser decides it: a byte-order mark, a first "<" written in two or four bytes, or the encoding
// named by the declaration at the part's very start (names compared whatever their case, hyphens,
// underscores and spaces). A part of single bytes is UTF-8 unless it declares Latin-1 or US-ASCII; a
// part that declares any other encoding is not read, nor one whose bytes are not in the encoding it
// is read in (UTF-8 that is not, a byte of 0x80 or above in US-ASCII). Either way it is Damaged.
// The text is handed on in UTF-8, so that what is counted in its bytes is what the part says and a
// parser told they are UTF-8 reads what it would have read from the part; or, for a parser that
// decodes the part itself, as the part holds it.
class PackageTextDevice : public QIODevice
{
public:
    // What is handed on: the text in UTF-8, or the bytes as the part holds them (checked as above).
    enum class Output { Utf8, AsWritten };

    PackageTextDevice(zip_t* archive, const QString& member, PackageBudget& budget,
        PackagePartDevice::Reading reading = PackagePartDevice::Reading::Whole, Output output = Output::Utf8);

    // As the part's own device: the budget and the sizes hold for the bytes as the package holds them;
    // Damaged as well when it is not in an encoding that is read, or its bytes are not in it.
    PackageBudget::Result result() const
    {
        return m_part.result() != PackageBudget::Result::Ok ? m_part.result()
            : m_refused                                     ? PackageBudget::Result::Damaged
                                                            : PackageBudget::Result::Ok;
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Whether the piece just read (in m_text) is in the part's encoding; a character it ends within is
    // carried into the next.
    bool inEncoding();

    enum class Check { None, Utf8, Ascii };

    PackagePartDevice m_part;
    PackagePartDevice::Reading m_reading;
    Output m_output;
    bool m_started = false;
    bool m_refused = false; // not in an encoding that is read, or not in its own
    std::optional<QStringDecoder> m_decoder; // none: the part is handed on as it is
    Check m_check = Check::None; // what its bytes are checked against where they are not decoded
    QByteArray m_text; // to be handed on, from m_handed
    qsizetype m_handed = 0;
    QByteArray m_carried; // the start of a character the last piece ended within
};

// A part read token by token. The parser decodes the part itself: its bytes reach it as written,
// through a text device that holds them to the encoding they are read in.
class PackageXmlStream
{
public:
    PackageXmlStream(zip_t* archive, const QString& member, PackageBudget& budget,
        PackagePartDevice::Reading reading = PackagePartDevice::Reading::Whole);

    // Moves to the next start tag, end tag or text; false at the end of the part or where it cannot
    // be read on (result() then tells which).
    bool readNext();
    // Passes over the rest of the element whose start tag was just read, to its end tag.
    void skipElement();
    // Unpacks the rest of the part unparsed: a reader that has what it wants still learns whether the
    // part holds what the package states (its size and checksum are known only at its end).
    void readToEnd();

    bool isStart() const { return m_xml.tokenType() == QXmlStreamReader::StartElement; }
    bool isEnd() const { return m_xml.tokenType() == QXmlStreamReader::EndElement; }
    bool isText() const { return m_xml.tokenType() == QXmlStreamReader::Characters; }
    // The element's name without its namespace prefix, and with it.
    QStringView name() const;
    QStringView qualifiedName() const { return m_xml.qualifiedName(); }
    QStringView text() const { return m_xml.text(); }
    // An attribute by its name as written ("r:id"); empty when absent.
    QStringView attribute(QStringView qualifiedName) const;
    const QXmlStreamAttributes& attributes() const;
    // The start tag's relationship id: its attribute "<prefix>:id"; empty when it has none.
    QString relationshipId() const;
    // Elements open around the current token: 1 at the root element's start tag and text, 0 after
    // its end tag.
    int depth() const { return m_depth; }

    // Ok when the part is present, within the budget and (once read through) well-formed; Damaged as
    // well when it is not in an encoding that is read (as its text device tells) or declares a
    // document type, which no part may.
    PackageBudget::Result result() const;

private:
    PackageTextDevice m_part;
    QXmlStreamReader m_xml;
    // The start tag's attributes, taken from the reader when first asked for.
    mutable QXmlStreamAttributes m_attributes;
    mutable bool m_attributesTaken = false;
    int m_depth = 0;
    bool m_closing = false;
    bool m_refused = false; // a document type declaration: read no further
};

// Whether a part's text (in UTF-8 or single bytes) starts with an XML declaration, after UTF-8's mark
// when it has one: the only place where one may stand.
bool startsWithDeclaration(QByteArrayView text);

// Figures as the readers' messages write them: a count with its thousands grouped ("250,000"), a size
// in whole megabytes ("64 MB").
QString countText(qint64 n);
QString megabytesText(qsizetype bytes);

// The relationships of a part ("<folder>/_rels/<name>.rels"): target by id, and the target of the
// first relationship of each kind (the last segment of its type: "sharedStrings", "styles") that lies
// inside the package.
struct PackageRelationships
{
    QHash<QString, QString> targets;
    QHash<QString, QString> firstOfKind;
};

// Ok, or why the relationships could not be read (then they are empty).
PackageBudget::Result readRelationships(
    zip_t* archive, const QString& member, PackageBudget& budget, PackageRelationships& relationships);

// A relationship's target as a part name: relative to the folder of the part that holds the
// relationship ("xl"), or from the package's root when it starts with "/". Empty when it is none.
QString resolveTarget(const QString& folder, const QString& target);

// The member a part name names: part names are the same whatever case their ASCII letters are
// written in. Empty when the package holds none.
QString findMember(zip_t* archive, const QString& partName);

} // namespace platform
