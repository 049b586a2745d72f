/*
 * Pins down the text scrambler behind stored texts. In mode 1, EncryptText and DecryptText replace
 * each UTF-16 code unit by another and undo each other. They keep surrogate pairs as pairs, and no
 * other unit may be turned into NUL or the byte-order mark. The tests check fixed sample mappings
 * and all 65,536 code units for a one-to-one mapping. They check that printable ASCII leaves the
 * ASCII range, and that scrambling goes unit by unit, so a scrambled word is found inside a
 * scrambled sentence. Scrambled texts must also pass through the database and a LIKE search
 * unchanged.
 */
#include "core/Scrambler.h"
#include "core/Globals.h"
#include "platform/Database.h"

#include "TestProgramFolder.h"

#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

using modMainModule::DecryptText;
using modMainModule::EncryptText;

namespace {

// Builds a one-unit string from any code unit, including NUL or a lone surrogate.
QString unit(char16_t u)
{
    return QString(QChar(u));
}

// A code point above 0xFFFF comes out as two units, a surrogate pair.
QString codePoint(char32_t cp)
{
    return QString::fromUcs4(&cp, 1);
}

// Every non-surrogate BMP code unit but NUL, then every supplementary code point as a pair.
QString everyCharacter()
{
    QString text;
    // This is an upper bound: the text holds 63,487 units from the BMP plus two units for each of
    // the 0x100000 supplementary code points.
    text.reserve(0xFFFF + 2 * 0x100000);
    for (char32_t u = 1; u <= 0xFFFF; ++u)
        if (u < 0xD800 || u > 0xDFFF)
            text.append(QChar(char16_t(u)));
    for (char32_t cp = 0x10000; cp <= 0x10FFFF; ++cp) {
        const QChar pair[2] = { QChar::highSurrogate(cp), QChar::lowSurrogate(cp) };
        text.append(pair, 2);
    }
    return text;
}

// Each test gets a fresh ScrambleProbe table on top of the database that ProgramTest sets up.
class ScramblerDbTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        db().execute(QStringLiteral("CREATE TABLE ScrambleProbe (Id INTEGER PRIMARY KEY, Body TEXT)"));
    }
    db::Connection& db() { return *modMainModule::DBConnection; }
};

} // namespace

// The mapping is fixed for ever: stored texts depend on these values.
TEST(Scrambler, MappingIsPinned)
{
    struct Case
    {
        QString plain;
        QString scrambled;
    };
    // NUL and the byte-order mark are kept as they are, so no other unit may map onto them. The
    // next test checks this for every unit.
    const Case cases[] = {
        { QStringLiteral("A"), unit(0x0748) }, { QStringLiteral("a"), unit(0x0768) },
        { QStringLiteral("<P>"), unit(0x0743) + unit(0x0757) + unit(0x0745) }, { unit(0x00E9), unit(0x07F0) }, // é
        { unit(0xF9F9), unit(0x0707) }, // would land on NUL
        { unit(0xF7F8), unit(0x0506) }, // would land on the byte-order mark
        { unit(0x0000), unit(0x0000) }, { unit(0xFEFF), unit(0xFEFF) },
        { codePoint(0x1F600), codePoint(0x21207) }, // a pair stays a pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncryptText(c.plain, 1), c.scrambled) << c.plain.toStdString();
        EXPECT_EQ(DecryptText(c.scrambled, 1), c.plain) << c.plain.toStdString();
    }
}

TEST(Scrambler, EveryCodeUnitMapsToAValidDistinctUnitAndBack)
{
    QSet<char16_t> seen;
    // The counter is char32_t because a char16_t counter would wrap to 0 after 0xFFFF and the loop
    // would never end.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const char16_t plain = char16_t(u);
        const QString out = EncryptText(unit(plain), 1);
        ASSERT_EQ(out.size(), 1);
        const char16_t s = out.at(0).unicode();
        const bool plainSurrogate = u >= 0xD800 && u <= 0xDFFF;
        // A lone surrogate keeps its half, high to high and low to low, so pairs survive. Any
        // other unit must not become a surrogate, or the output would be invalid UTF-16.
        if (plainSurrogate) {
            EXPECT_EQ(QChar::isHighSurrogate(s), QChar::isHighSurrogate(plain)) << std::hex << quint32(u);
            EXPECT_EQ(QChar::isLowSurrogate(s), QChar::isLowSurrogate(plain)) << std::hex << quint32(u);
        } else {
            EXPECT_FALSE(QChar::isSurrogate(s)) << std::hex << quint32(u);
        }
        if (u != 0x0000 && u != 0xFEFF) {
            EXPECT_NE(s, 0x0000) << std::hex << quint32(u);
            EXPECT_NE(s, 0xFEFF) << std::hex << quint32(u); // a UTF-8 reader could swallow it at a text's start
        }
        EXPECT_EQ(DecryptText(out, 1), unit(plain)) << std::hex << quint32(u);
        seen.insert(s);
    }
    // 65,536 distinct outputs from 65,536 inputs makes the mapping a permutation of code units.
    EXPECT_EQ(seen.size(), 0x10000);
}

// Every printable unit from 0x20 to 0x7E maps above 0x7F. A LIKE that folds only ASCII letters
// therefore never folds a scrambled letter, and a search stays case-sensitive.
TEST(Scrambler, AsciiLettersLeaveAsciiSoLikeCannotFoldThem)
{
    for (char16_t c = 0x20; c < 0x7F; ++c)
        EXPECT_GT(EncryptText(unit(c), 1).at(0).unicode(), 0x7F) << char(c);
}

// Empty text stays empty in both directions. A mode other than 1 gives an empty result even for
// non-empty text.
TEST(Scrambler, EmptyAndOtherModes)
{
    EXPECT_EQ(EncryptText(QString(), 1), QString());
    EXPECT_EQ(DecryptText(QString(), 1), QString());
    EXPECT_TRUE(EncryptText(QString(), 1).isEmpty());
    EXPECT_TRUE(EncryptText(QStringLiteral("abc"), 2).isEmpty());
    EXPECT_TRUE(DecryptText(QStringLiteral("abc"), 0).isEmpty());
}

TEST(Scrambler, WorksCharacterByCharacter)
{
    struct Case
    {
        QString word;
        QString sentence;
    };
    const Case cases[] = {
        { QStringLiteral("photosynthesis"), QStringLiteral("<P>Explain photosynthesis in plants.</P>") },
        { QStringLiteral("Ñandú"), QStringLiteral("El Ñandú corre.") },
        { QStringLiteral("\u0939\u093F\u0928\u094D\u0926\u0940"),
            QStringLiteral("\u092F\u0939 \u0939\u093F\u0928\u094D\u0926\u0940 \u0939\u0948") },
        { codePoint(0x1F600) + QStringLiteral("x"),
            QStringLiteral("smile ") + codePoint(0x1F600) + QStringLiteral("x!") },
        { QStringLiteral("50%_\\"), QStringLiteral("a 50%_\\ b") },
    };
    // One unit maps to one unit, independent of its neighbours. So lengths match, and scrambling a
    // joined text equals joining the scrambled parts. This is what lets a scrambled search word be
    // found in a scrambled text.
    for (const Case& c : cases) {
        const QString word = EncryptText(c.word, 1);
        const QString sentence = EncryptText(c.sentence, 1);
        EXPECT_EQ(word.size(), c.word.size());
        EXPECT_EQ(sentence.size(), c.sentence.size());
        EXPECT_TRUE(sentence.contains(word)) << c.word.toStdString();
        EXPECT_EQ(EncryptText(c.word + c.sentence, 1), word + sentence);
        EXPECT_EQ(EncryptText(c.word, 1), word); // the same every time
        EXPECT_EQ(DecryptText(sentence, 1), c.sentence);
    }
}

// The whole every-character text goes into one row. It must be valid UTF-16 with no NUL, and it
// must read back equal and decrypt to the original.
TEST_F(ScramblerDbTest, EveryCharacterSurvivesTheDatabase)
{
    const QString plain = everyCharacter();
    const QString scrambled = EncryptText(plain, 1);
    ASSERT_EQ(scrambled.size(), plain.size());
    EXPECT_TRUE(scrambled.isValidUtf16());
    EXPECT_FALSE(scrambled.contains(QChar(0)));

    db().execute(QStringLiteral("INSERT INTO ScrambleProbe (Id, Body) VALUES (1, ?)"), { scrambled });
    const QString stored = db().scalar(QStringLiteral("SELECT Body FROM ScrambleProbe WHERE Id = 1")).toString();
    EXPECT_TRUE(stored == scrambled); // not EXPECT_EQ: a mismatch would print megabytes
    EXPECT_TRUE(DecryptText(stored, 1) == plain);
}

// Each character also as a whole text of its own, so nothing is lost at a text's start.
TEST_F(ScramblerDbTest, EachCharacterAloneSurvivesTheDatabase)
{
    // One transaction covers all 63,490 inserts. The prepared statement is reset before each new
    // pair of values is bound.
    db::Transaction tx(db());
    {
        db::Statement insert(db(), QStringLiteral("INSERT INTO ScrambleProbe (Id, Body) VALUES (?, ?)"));
        for (char32_t u = 1; u <= 0xFFFF; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            insert.reset();
            insert.bindAll({ qint64(u), EncryptText(unit(char16_t(u)), 1) });
            insert.step();
        }
        // Three supplementary code points stand in for the rest: the first, a common emoji and the
        // last.
        for (char32_t cp : { 0x10000U, 0x1F600U, 0x10FFFFU }) {
            insert.reset();
            insert.bindAll({ qint64(cp), EncryptText(codePoint(cp), 1) });
            insert.step();
        }
    }
    tx.commit();

    db::Statement read(db(), QStringLiteral("SELECT Id, Body FROM ScrambleProbe ORDER BY Id"));
    int rows = 0, wrong = 0;
    while (read.step()) {
        const char32_t id = char32_t(read.value(0).toLongLong());
        const QString expected = id > 0xFFFF ? codePoint(id) : unit(char16_t(id));
        // wrong counts every mismatch, but only the first four are reported one by one, which
        // keeps the output short.
        if (DecryptText(read.value(1).toString(), 1) != expected && ++wrong < 5)
            ADD_FAILURE() << "U+" << std::hex << quint32(id);
        ++rows;
    }
    // There are 65,535 units from 1 up, less 2,048 surrogates, making 63,487. Adding the 3
    // supplementary rows gives 63,490.
    EXPECT_EQ(rows, 0xFFFF - 0x800 + 3);
    EXPECT_EQ(wrong, 0);
}

// Searches scramble their words and compare with LIKE: the word is found only in its own case.
TEST_F(ScramblerDbTest, LikeFindsScrambledWordsInTheirCase)
{
    // The sentence is stored scrambled. Each word is scrambled, wrapped by likeContains and
    // searched with the kLikeEscape clause, so the % in "50%" is matched as itself.
    db().execute(QStringLiteral("INSERT INTO ScrambleProbe (Id, Body) VALUES (1, ?)"),
        { EncryptText(QStringLiteral("<P>The capital is Paris, 50% of it.</P>"), 1) });
    struct Case
    {
        QString word;
        int found;
    };
    const Case cases[] = {
        { QStringLiteral("Paris"), 1 },
        { QStringLiteral("paris"), 0 },
        { QStringLiteral("PARIS"), 0 },
        { QStringLiteral("50%"), 1 },
        { QStringLiteral("capital is"), 1 },
        { QStringLiteral("London"), 0 },
    };
    for (const Case& c : cases) {
        const QVariant n = db().scalar(
            QStringLiteral("SELECT COUNT(*) FROM ScrambleProbe WHERE Body LIKE ?") + QLatin1String(db::kLikeEscape),
            { db::likeContains(EncryptText(c.word, 1)) });
        EXPECT_EQ(n.toInt(), c.found) << c.word.toStdString();
    }
}
