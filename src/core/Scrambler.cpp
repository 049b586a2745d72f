/*
 * Builds the fixed scramble as a permutation of code units. Surrogates rotate inside their own
 * half, and other units shift both bytes, skipping NUL and the byte-order mark. Full lookup tables
 * for the forward and backward program shift are built once on first use; any other shift is
 * mapped unit by unit. The public functions catch failures, report them and answer an empty text.
 */
#include "core/Scrambler.h"

#include "core/Alert.h"
#include "platform/WaitCursor.h"

#include <array>
#include <memory>

namespace modMainModule {

namespace {

// This is 256 high bytes minus the eight surrogate high bytes 0xD8 to 0xDF.
constexpr int kHighBytes = 248; // high bytes that are no surrogate: 0x00-0xD7 and 0xE0-0xFF

// highIndex and highByte convert between a high byte and its place on the 248-byte ring, so 0xE0
// sits at index 0xD8.
int highIndex(int high)
{
    return high < 0xD8 ? high : high - 8;
}

int highByte(int index)
{
    return index < 0xD8 ? index : index + 8;
}

// Unlike %, the result is never negative, so a negative shift wraps: mod(-3, 256) is 253.
int mod(int value, int m)
{
    const int r = value % m;
    return r < 0 ? r + m : r;
}

bool staysAsIs(char16_t unit)
{
    return unit == 0x0000 || unit == 0xFEFF;
}

// One step of the byte shift on a unit that is no surrogate; `shift` may be negative (the way back).
char16_t shiftBytes(char16_t unit, int shift)
{
    // With shift 7, 'A' (0x0041) becomes 0x0748; a high byte 0xFF has index 247, and adding 7
    // wraps it to 6.
    const int high = highByte(mod(highIndex(unit >> 8) + shift, kHighBytes));
    const int low = mod((unit & 0xFF) + shift, 256);
    return static_cast<char16_t>((high << 8) | low);
}

char16_t mapUnit(char16_t unit, int shift)
{
    if (unit >= 0xD800 && unit <= 0xDBFF)
        return static_cast<char16_t>(0xD800 + mod(unit - 0xD800 + shift, 0x400));
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return static_cast<char16_t>(0xDC00 + mod(unit - 0xDC00 + shift, 0x400));
    if (staysAsIs(unit))
        return unit;
    // The byte shift is a permutation of the non-surrogate units; walking on past the two fixed
    // units keeps it a permutation of the others. Two steps more at most.
    char16_t out = shiftBytes(unit, shift);
    while (staysAsIs(out))
        out = shiftBytes(out, shift);
    return out;
}

using Table = std::array<char16_t, 0x10000>;

// Each table has 65,536 two-byte entries, so it takes 128 KiB.
std::unique_ptr<Table> makeTable(int shift)
{
    auto table = std::make_unique<Table>();
    for (int u = 0; u < 0x10000; ++u)
        (*table)[u] = mapUnit(static_cast<char16_t>(u), shift);
    return table;
}

const Table& forwardTable()
{
    static const std::unique_ptr<Table> table = makeTable(kScrambleShift);
    return *table;
}

const Table& backwardTable()
{
    static const std::unique_ptr<Table> table = makeTable(-kScrambleShift);
    return *table;
}

QString mapText(const QString& text, int shift)
{
    QString out(text.size(), Qt::Uninitialized);
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    const qsizetype n = text.size();
    // Only plus or minus kScrambleShift has a table; decrypting negates the shift, so it reads the
    // backward table.
    if (shift == kScrambleShift || shift == -kScrambleShift) {
        const Table& table = shift > 0 ? forwardTable() : backwardTable();
        for (qsizetype i = 0; i < n; ++i)
            to[i] = table[in[i]];
    } else {
        for (qsizetype i = 0; i < n; ++i)
            to[i] = mapUnit(in[i], shift);
    }
    return out;
}

} // namespace

QString encryptUnicodeText(const QString& text, int shift)
{
    try {
        platform::WaitCursor wait;
        return mapText(text, shift);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - encryptUnicodeText"), e);
        return QString();
    }
}

QString decryptUnicodeText(const QString& text, int shift)
{
    try {
        return mapText(text, -shift);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("modMainModule - decryptUnicodeText"), e);
        return QString();
    }
}

QString EncryptText(const QString& text, int mode)
{
    // Any mode other than 1 answers an empty text, not the input.
    return mode == 1 ? encryptUnicodeText(text, kScrambleShift) : QString();
}

QString DecryptText(const QString& text, int mode)
{
    return mode == 1 ? decryptUnicodeText(text, kScrambleShift) : QString();
}

} // namespace modMainModule
