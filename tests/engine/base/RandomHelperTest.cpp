/*
 * Checks that RandomHelper repeats its sequence for a given seed and respects its ranges. All
 * draws come from one shared engine, so each test seeds it first.
 */
#include "engine/base/RandomHelper.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using engine::RandomHelper;

TEST(RandomHelper, SeedingRepeatsTheSequence)
{
    RandomHelper::seed(1234);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(RandomHelper::random_int(0, 1000));
    }
    RandomHelper::seed(1234);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(RandomHelper::random_int(0, 1000), first[i]);
    }
}

TEST(RandomHelper, RangesIncludeTheirEnds)
{
    RandomHelper::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        int v = RandomHelper::random_int(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 4);
        seen.insert(v);
        float r = RandomHelper::random_real(-1.0f, 1.0f);
        ASSERT_GE(r, -1.0f);
        // The upper end is excluded for real numbers, unlike for integers.
        ASSERT_LT(r, 1.0f);
    }
    // Four distinct values within 1 to 4 mean that both ends were drawn.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(RandomHelper::random_int(5, 5), 5);
    EXPECT_EQ(&RandomHelper::getEngine(), &RandomHelper::getEngine());
}
