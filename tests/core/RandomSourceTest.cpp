/*
 * Checks core::RandomSource. Equal seeds must give equal values, below(n) must stay under n, and
 * another seed must give another run. shuffle must keep all items and reach each of the 24 orders
 * of four items.
 */
#include "core/RandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

TEST(RandomSource, OneSeedOneSequenceAndValuesStayInRange)
{
    core::RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (std::uint64_t n : { 1ULL, 2ULL, 3ULL, 7ULL, 1000ULL, 0xFFFFFFFFFFFFFFFFULL }) {
        for (int i = 0; i < 200; ++i) {
            const auto x = a.below(n);
            EXPECT_EQ(x, b.below(n));
            EXPECT_LT(x, n);
            // Over all 1200 draws, at least one value from seed 43 must differ from seed 42. With
            // n = 1 every draw is 0, so only the larger n can set the flag.
            differs = differs || x != c.below(n);
        }
    }
    EXPECT_TRUE(differs);
    // below(0) returns 0; the loop cannot cover this case because no value is below 0.
    EXPECT_EQ(a.below(0), 0u);
}

TEST(RandomSource, ShuffleKeepsEveryItemAndReachesEveryOrder)
{
    core::RandomSource source(7);
    std::vector<int> seen(24, 0);
    for (int round = 0; round < 2400; ++round) {
        std::vector<int> items { 0, 1, 2, 3 };
        source.shuffle(items);
        std::vector<int> sorted = items;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int> { 0, 1, 2, 3 }));
        // Lehmer code of the permutation: 0..23
        int code = 0;
        for (int i = 0; i < 4; ++i) {
            int smaller = 0;
            for (int j = i + 1; j < 4; ++j)
                smaller += items[j] < items[i];
            // For example, items {1,0,3,2} count 1,0,1,0 smaller items to the right. The code is
            // then ((1·4+0)·3... traced as 1, then 1·3+0=3, then 3·2+1=7, then 7·1+0=7.
            code = code * (4 - i) + smaller;
        }
        ++seen[code];
    }
    for (int count : seen)
        EXPECT_GT(count, 50); // 100 expected each
}

} // namespace
