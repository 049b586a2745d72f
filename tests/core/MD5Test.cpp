#include "core/MD5.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

namespace {

struct DigestCase
{
    const char* name;
    QString text;
    const char* digest; // from md5sum over the text's Windows-1252 bytes
};

void PrintTo(const DigestCase& c, std::ostream* os)
{
    *os << c.name;
}

class MD5DigestTest : public ::testing::TestWithParam<DigestCase>
{
};

TEST_P(MD5DigestTest, GivesTheStandardDigestInUpperCase)
{
    MD5 md5;
    EXPECT_EQ(md5.DigestString(GetParam().text), QLatin1String(GetParam().digest));
}

const QString kDigits = QStringLiteral("0123456789").repeated(7);

INSTANTIATE_TEST_SUITE_P(Texts, MD5DigestTest,
    ::testing::Values(
        // The test suite of RFC 1321.
        DigestCase { "empty", QString(), "D41D8CD98F00B204E9800998ECF8427E" },
        DigestCase { "a", QStringLiteral("a"), "0CC175B9C0F1B6A831C399E269772661" },
        DigestCase { "abc", QStringLiteral("abc"), "900150983CD24FB0D6963F7D28E17F72" },
        DigestCase { "message_digest", QStringLiteral("message digest"), "F96B697D7CB7938D525A2F31AAF161D0" },
        DigestCase { "alphabet", QStringLiteral("abcdefghijklmnopqrstuvwxyz"), "C3FCD3D76192E4007DFB496CCA67E13B" },
        DigestCase { "alnum62", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
            "D174AB98D277D9F5A5611C2C9F419D9F" },
        DigestCase { "digits80", QStringLiteral("1234567890").repeated(8), "57EDF4A22BE3C955AC49DA2E2107B67A" },
        // Lengths around the end of a block: the completion spans one or two blocks.
        DigestCase { "len55", kDigits.left(55), "6E7A4FC92EB1C3F6E652425BCC8D44B5" },
        DigestCase { "len56", kDigits.left(56), "8AF270B2847610E742B0791B53648C09" },
        DigestCase { "len57", kDigits.left(57), "C620BACE4CDE41BC45A14CFA62EE3487" },
        DigestCase { "len64", kDigits.left(64), "7F7BFD348709DEEAACE19E3F535F8C54" },
        DigestCase { "len65", kDigits.left(65), "BEB9F48BC802CA5CA043BCC15E219A5A" },
        // Letter case counts, so passwords do.
        DigestCase { "ABC", QStringLiteral("ABC"), "902FBDD2B1DF0C4F70B4A5D23525E932" },
        DigestCase { "password8", QStringLiteral("Pass@123"), "F91E15DBEC69FC40F81F0876E7009648" },
        // Windows-1252: the euro sign is byte 0x80; Latin-1 letters keep their codes; Ÿ is 0x9F.
        DigestCase { "euro", QStringLiteral("\u20AC"), "8D39DD7EEF115EA6975446EF4082951F" },
        DigestCase { "western", QStringLiteral("caf\u00E9 \u20AC\u0178\u00FF"), "BDBF8146FF1D1267F5ABE25E8732E7C0" }),
    [](const ::testing::TestParamInfo<DigestCase>& info) { return std::string(info.param.name); });

TEST(MD5Test, OneObjectReusedGivesTheSameDigestAndRegisters)
{
    MD5 md5;
    const QString first = md5.DigestString(QStringLiteral("abc"));
    md5.DigestString(kDigits); // leaves a different state and byte count behind
    EXPECT_EQ(md5.DigestString(QStringLiteral("abc")), first);
    // The state words of "abc", least significant byte first, as signed numbers.
    EXPECT_EQ(md5.RegisterA(), QLatin1String("-1739587184"));
    EXPECT_EQ(md5.RegisterB(), QLatin1String("-1336946116"));
    EXPECT_EQ(md5.RegisterC(), QLatin1String("2101319382"));
    EXPECT_EQ(md5.RegisterD(), QLatin1String("1920983336"));
}

TEST(MD5Test, CharacterOutsideTheCodePageRaisesOverflowAndGivesNoDigest)
{
    const QString outside[] = {
        QStringLiteral("\u4E2D"), // a CJK character
        QStringLiteral("pass\u4E2Dword"), // in the middle of a text
        QStringLiteral("\u0081"), // a place Windows-1252 leaves empty
        QStringLiteral("\U0001F600"), // beyond the 16-bit plane
    };
    MD5 md5;
    md5.DigestString(QStringLiteral("abc"));
    for (const QString& text : outside) {
        SCOPED_TRACE(text.toStdString());
        try {
            const QString digest = md5.DigestString(text);
            ADD_FAILURE() << "answered " << digest.toStdString();
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), 6);
            EXPECT_EQ(e.description(), QLatin1String("Overflow"));
        }
        // The failed call leaves nothing behind.
        EXPECT_EQ(md5.RegisterA(), QLatin1String("-1739587184"));
        EXPECT_EQ(md5.DigestString(QString()), QLatin1String("D41D8CD98F00B204E9800998ECF8427E"));
        EXPECT_EQ(md5.RegisterA(), QLatin1String("-645128748"));
        md5.DigestString(QStringLiteral("abc"));
    }
}

TEST(MD5Test, LongLeftRotateReducesTheCountModulo32)
{
    struct Case
    {
        qint32 value, count, rotated, reduced;
    };
    const Case cases[] = {
        { 1, 1, 2, 1 },
        { qint32(0x80000000u), 1, 1, 1 },
        { 0x12345678, 0, 0x12345678, 0 },
        { 0x12345678, 32, 0x12345678, 0 },
        { 0x12345678, 36, 0x23456781, 4 },
        { 1, -1, qint32(0x80000000u), 31 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " by " << c.count);
        qint32 value = c.value, count = c.count;
        EXPECT_EQ(MD5::LongLeftRotate(value, count), c.rotated);
        EXPECT_EQ(value, c.rotated);
        EXPECT_EQ(count, c.reduced);
    }
}

} // namespace
