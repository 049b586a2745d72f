// A package part as its text: read only in the encoding it is written in, whichever piece of the part
// its bytes stand in.

#include "platform/PackageXml.h"

#include "GeneratedPackage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::PackageBudget;
using platform::PackagePartDevice;
using platform::PackageTextDevice;
using Output = PackageTextDevice::Output;

constexpr qsizetype kPiece = 64 * 1024; // what the device unpacks at a time

struct Read
{
    bool ok = false;
    QByteArray text;
};

// The member "part.xml" of a package holding `bytes`, read through the device.
Read readPart(const QByteArray& bytes, Output output = Output::Utf8,
    PackagePartDevice::Reading reading = PackagePartDevice::Reading::Whole, qsizetype budget = 1024 * 1024)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("package.zip"));
    EXPECT_TRUE(testpkg::write(path, { testpkg::fixed(QStringLiteral("part.xml"), bytes) }));
    const platform::ZipReadArchive package(path);
    PackageBudget look(budget, budget);
    PackageTextDevice part(package.get(), QStringLiteral("part.xml"), look, reading, output);
    Read r;
    r.text = part.readAll();
    r.ok = part.result() == PackageBudget::Result::Ok;
    return r;
}

QByteArray declaring(const QByteArray& encoding, const QByteArray& rest)
{
    return R"(<?xml version="1.0" encoding=")" + encoding + R"("?>)" + rest;
}

// UTF-8 is checked however its characters fall among the pieces the part is unpacked in; a part that
// ends within a character, or holds bytes that are no UTF-8, is damaged.
TEST(PackageTextDevice, ReadsUtf8WhereverItsCharactersFallAndRefusesWhatIsNone)
{
    const QByteArray clef = "\xF0\x9D\x84\x9E"; // four bytes
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool read;
    } cases[] = {
        { "a character across the seam, one byte before it", QByteArray(kPiece - 1, 'a') + clef + "<a/>", true },
        { "two bytes before it", QByteArray(kPiece - 2, 'a') + clef + "<a/>", true },
        { "three bytes before it", QByteArray(kPiece - 3, 'a') + clef + "<a/>", true },
        { "ending at the seam within a character", QByteArray(kPiece - 2, 'a') + clef.first(2), false },
        { "ending within a character", "<a>caf</a>\xC3", false },
        { "a Latin-1 byte", "<a>caf\xE9</a>", false },
        { "a Latin-1 byte in the second piece", QByteArray(kPiece + 10, 'a') + "caf\xE9", false },
        { "a surrogate", "<a>\xED\xA0\x80</a>", false },
        { "a character written long", "<a>\xC0\xAF</a>", false },
        { "after UTF-8's mark", "\xEF\xBB\xBF<a>caf\xC3\xA9</a>", true },
        { "windows-1252 declared after white space", "  " + declaring("windows-1252", "<a>caf\xE9</a>"), false },
        { "declared US-ASCII, holding only ASCII", declaring("US-ASCII", "<a>cafe</a>"), true },
        { "declared US-ASCII, holding a byte above it", declaring("US-ASCII", "<a>caf\xE9</a>"), false },
        { "declared US-ASCII after UTF-8's mark", "\xEF\xBB\xBF" + declaring("US-ASCII", "<a>cafe</a>"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Output output : { Output::Utf8, Output::AsWritten }) {
            const Read r = readPart(c.bytes, output);
            EXPECT_EQ(r.ok, c.read);
            if (c.read) {
                EXPECT_EQ(r.text, c.bytes);
            }
        }
    }
    // A beginning taken may cut a character: what comes before it is read.
    const Read cut
        = readPart(QByteArray(100, 'a') + clef + "<a/>", Output::Utf8, PackagePartDevice::Reading::Beginning, 102);
    EXPECT_TRUE(cut.ok);
    EXPECT_EQ(cut.text, QByteArray(100, 'a'));
}

// Latin-1 and US-ASCII are read under each of their usual names, compared whatever the case, hyphens
// and underscores; Latin-1 is handed on in UTF-8, or as written. No other encoding of single bytes is.
TEST(PackageTextDevice, ReadsLatin1AndUsAsciiUnderTheirUsualNames)
{
    for (const char* name : { "ISO-8859-1", "latin-1", "ISO8859-1", "iso_8859-1", "LATIN1", "l1", "IBM819", "CP819",
             "csISOLatin1", "iso-ir-100" }) {
        SCOPED_TRACE(name);
        const QByteArray part = declaring(name, "<a>caf\xE9</a>");
        EXPECT_EQ(readPart(part).text, declaring(name, "<a>caf\xC3\xA9</a>"));
        const Read asWritten = readPart(part, Output::AsWritten);
        EXPECT_TRUE(asWritten.ok);
        EXPECT_EQ(asWritten.text, part);
    }
    for (const char* name : { "US-ASCII", "ascii", "ANSI_X3.4-1968", "us", "ISO646-US" }) {
        SCOPED_TRACE(name);
        const QByteArray part = declaring(name, "<a>cafe</a>");
        EXPECT_EQ(readPart(part).text, part);
        EXPECT_FALSE(readPart(declaring(name, "<a>caf\xE9</a>")).ok);
    }
    for (const char* name : { "windows-1252", "ISO-8859-15", "latin 1", "UTF-16" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(readPart(declaring(name, "<a>cafe</a>")).ok);
    }
}

} // namespace
