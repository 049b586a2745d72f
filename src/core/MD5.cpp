/*
 * Computes MD5 digests of text. DigestString turns each character into one Windows-1252 byte
 * through toWindows1252; reset then loads the starting registers, update feeds the bytes through a
 * 64-byte buffer that transform consumes one full block at a time, and finish appends the padding
 * and the bit length. The four words left in m_state are both the hex digest and what the Register
 * accessors print, so they hold until the next DigestString. CanDigest checks the same encoding
 * without hashing.
 */
#include "core/MD5.h"

#include "platform/Error.h"

#include <cstring>

namespace {

// The registers every digest starts from; reset copies them in.
constexpr quint32 kInitialState[4] = { 0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u };

// floor(abs(sin(i + 1)) * 2^32), as RFC 1321 lists them.
constexpr quint32 kSteps[64] = {
    0xd76aa478,
    0xe8c7b756,
    0x242070db,
    0xc1bdceee,
    0xf57c0faf,
    0x4787c62a,
    0xa8304613,
    0xfd469501,
    0x698098d8,
    0x8b44f7af,
    0xffff5bb1,
    0x895cd7be,
    0x6b901122,
    0xfd987193,
    0xa679438e,
    0x49b40821,
    0xf61e2562,
    0xc040b340,
    0x265e5a51,
    0xe9b6c7aa,
    0xd62f105d,
    0x02441453,
    0xd8a1e681,
    0xe7d3fbc8,
    0x21e1cde6,
    0xc33707d6,
    0xf4d50d87,
    0x455a14ed,
    0xa9e3e905,
    0xfcefa3f8,
    0x676f02d9,
    0x8d2a4c8a,
    0xfffa3942,
    0x8771f681,
    0x6d9d6122,
    0xfde5380c,
    0xa4beea44,
    0x4bdecfa9,
    0xf6bb4b60,
    0xbebfbc70,
    0x289b7ec6,
    0xeaa127fa,
    0xd4ef3085,
    0x04881d05,
    0xd9d4d039,
    0xe6db99e5,
    0x1fa27cf8,
    0xc4ac5665,
    0xf4292244,
    0x432aff97,
    0xab9423a7,
    0xfc93a039,
    0x655b59c3,
    0x8f0ccc92,
    0xffeff47d,
    0x85845dd1,
    0x6fa87e4f,
    0xfe2ce6e0,
    0xa3014314,
    0x4e0811a1,
    0xf7537e82,
    0xbd3af235,
    0x2ad7d2bb,
    0xeb86d391,
};

// Rotation amounts, picked in transform as kShifts[round][step % 4].
constexpr int kShifts[4][4] = { { 7, 12, 17, 22 }, { 5, 9, 14, 20 }, { 4, 11, 16, 23 }, { 6, 10, 15, 21 } };

// Windows-1252 at 0x80..0x9F; 0 marks the five places the code page leaves empty.
constexpr char16_t kWindows1252High[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

inline quint32 rotl(quint32 x, int n)
{
    // A shift by 32 is undefined for a 32-bit word, so a count of 0 answers x as it is.
    n &= 31;
    return n == 0 ? x : (x << n) | (x >> (32 - n));
}

// The byte of a character in Windows-1252; false when the code page has none for it.
bool toWindows1252(QChar c, char& byte)
{
    const char16_t u = c.unicode();
    // These ranges have the same byte as their code point, e.g. U+00E9 becomes 0xE9.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        byte = static_cast<char>(u);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        // A character found at index i becomes byte 0x80 + i; anything else, e.g. U+4E00, has no
        // byte.
        if (kWindows1252High[i] != 0 && kWindows1252High[i] == u) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

} // namespace

MD5::MD5()
{
    // Before the first digest the registers read 0.
    std::memset(m_state, 0, sizeof m_state);
    std::memset(m_buffer, 0, sizeof m_buffer);
}

// Empty text answers true.
bool MD5::CanDigest(const QString& text)
{
    char b = 0;
    for (const QChar c : text)
        if (!toWindows1252(c, b))
            return false;
    return true;
}

QString MD5::DigestString(const QString& text)
{
    // All bytes first: a character the code page lacks must leave no partial digest behind.
    QByteArray bytes;
    // One byte per character.
    bytes.reserve(text.size());
    for (const QChar c : text) {
        char b = 0;
        if (!toWindows1252(c, b))
            throw platform::Error(6, QStringLiteral("Overflow"), QStringLiteral("MD5"));
        bytes.append(b);
    }

    // The order matters: reset clears the count and buffer left by the previous digest, and finish
    // must come last.
    reset();
    update(bytes);
    finish();

    QString out;
    out.reserve(32);
    // Each word is written low byte first, so 0x01234567 gives "67452301".
    for (quint32 word : m_state) {
        for (int i = 0; i < 4; ++i)
            out += QStringLiteral("%1").arg((word >> (8 * i)) & 0xffu, 2, 16, QLatin1Char('0'));
    }
    return out.toUpper();
}

QString MD5::RegisterA() const
{
    // Signed, so a word above 0x7FFFFFFF reads negative: 0xFFFFFFFF gives "-1".
    return QString::number(static_cast<qint32>(m_state[0]));
}

QString MD5::RegisterB() const
{
    return QString::number(static_cast<qint32>(m_state[1]));
}

QString MD5::RegisterC() const
{
    return QString::number(static_cast<qint32>(m_state[2]));
}

QString MD5::RegisterD() const
{
    return QString::number(static_cast<qint32>(m_state[3]));
}

qint32 MD5::LongLeftRotate(qint32& value, qint32& count)
{
    // The double modulo makes negative counts positive: -1 becomes 31, a rotation right by one.
    count = ((count % 32) + 32) % 32;
    // Rotated as unsigned, so no sign bit is shifted in.
    value = static_cast<qint32>(rotl(static_cast<quint32>(value), count));
    return value;
}

void MD5::reset()
{
    std::memcpy(m_state, kInitialState, sizeof m_state);
    std::memset(m_buffer, 0, sizeof m_buffer);
    m_byteCount = 0;
}

void MD5::update(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    qsizetype left = bytes.size();
    while (left > 0) {
        // used is how many bytes of the current block the buffer already holds; 70 bytes from
        // empty fill one block (transformed) and leave 6.
        const int used = static_cast<int>(m_byteCount % 64);
        const int take = static_cast<int>(std::min<qsizetype>(64 - used, left));
        std::memcpy(m_buffer + used, p, take);
        m_byteCount += take;
        p += take;
        left -= take;
        if (used + take == 64)
            transform(m_buffer);
    }
}

void MD5::finish()
{
    // The length is taken before the padding, because update(tail) also counts the padding bytes.
    const quint64 bits = m_byteCount * 8;
    const int used = static_cast<int>(m_byteCount % 64);
    // 0x80, then zeros up to 56 modulo 64, then the length in bits, least significant byte first.
    const int pad = used < 56 ? 56 - used : 120 - used;
    QByteArray tail(pad + 8, '\0');
    tail[0] = static_cast<char>(0x80);
    for (int i = 0; i < 8; ++i)
        tail[pad + i] = static_cast<char>((bits >> (8 * i)) & 0xffu);
    update(tail);
}

void MD5::transform(const unsigned char* block)
{
    quint32 x[16];
    for (int i = 0; i < 16; ++i) {
        // Words are read little-endian.
        x[i] = quint32(block[i * 4]) | (quint32(block[i * 4 + 1]) << 8) | (quint32(block[i * 4 + 2]) << 16)
            | (quint32(block[i * 4 + 3]) << 24);
    }

    quint32 a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        quint32 f = 0;
        int k = 0;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            k = step;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            // Step 16 reads word (81 % 16) = 1.
            k = (5 * step + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            k = (3 * step + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            k = (7 * step) % 16;
            break;
        }
        const quint32 next = b + rotl(a + f + kSteps[step] + x[k], kShifts[round][step % 4]);
        // Each step shifts the registers one place, so the new value lands in b.
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The block's result is added to the state, which carries the chain into the next block.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}
