/*
 * Implements the program's random source. A seed is spread into four state words, and each draw
 * steps the generator and rejects values that would bias the modulo. One clock-seeded instance
 * serves the whole program.
 */
#include "RandomSource.h"

#include <chrono>

namespace core {

namespace {

std::uint64_t splitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

RandomSource::RandomSource()
    : RandomSource(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())
        ^ std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()))
{
}

RandomSource::RandomSource(std::uint64_t seed)
{
    for (auto& word : m_state)
        word = splitMix(seed);
}

std::uint64_t RandomSource::below(std::uint64_t n)
{
    if (n == 0)
        return 0;
    // xoshiro256** with rejection, so no value is favoured by the modulo.
    const std::uint64_t limit = std::uint64_t(0) - (std::uint64_t(0) - n) % n; // largest multiple of n, 0 = 2^64
    // For example, n = 3 gives limit 2^64 - 1, so only the top value is drawn again; n = 4 divides
    // 2^64 and gives 0, which accepts every value.
    for (;;) {
        const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        if (limit == 0 || result < limit)
            return result % n;
    }
}

RandomSource& programRandom()
{
    // This function-local static is seeded on the first call, then one state advances across all
    // callers.
    static RandomSource source;
    return source;
}

} // namespace core
