#pragma once

// The one source of chance in the program: drawing questions for a test, shuffling questions and
// answer options of a paper. Callers take it by reference, so tests hand in a seeded (or scripted)
// source and get the same draw every run; the program seeds one from the clock.

#include <QtGlobal>

#include <cstdint>
#include <utility>
#include <vector>

namespace core {

class RandomSource
{
public:
    RandomSource(); // seeded from the clock
    explicit RandomSource(std::uint64_t seed);
    virtual ~RandomSource() = default;

    // A whole number in [0, n), every value equally likely; 0 when n is 0.
    virtual std::uint64_t below(std::uint64_t n);

    // Fisher-Yates over the whole range: every order equally likely.
    template <typename T> void shuffle(std::vector<T>& items)
    {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[std::size_t(below(i))]);
    }
    template <typename List> void shuffleList(List& items) // QList and friends
    {
        for (qsizetype i = items.size(); i > 1; --i)
            items.swapItemsAt(i - 1, qsizetype(below(std::uint64_t(i))));
    }

private:
    std::uint64_t m_state[4];
};

// The program's own source, seeded once from the clock on first use.
RandomSource& programRandom();

} // namespace core
