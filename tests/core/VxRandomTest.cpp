/*
 * Checks that the same seed repeats the same draws, and how raw draws map onto -1 to 1.
 */
#include "core/VxRandom.h"

#include <gtest/gtest.h>

#include <vector>

TEST(VxRandom, SeededDrawsRepeatAndStayInRange)
{
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 1000; ++i) {
            values.push_back(VxRandom::next());
        }
        return values;
    };
    VxRandom::seed(1234);
    std::vector<int> first = draw();
    VxRandom::seed(1234);
    EXPECT_EQ(draw(), first);
    for (int value : first) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, VxRandom::kMax);
    }
}

TEST(VxRandom, FixedSourceMapsOntoTheSignedUnit)
{
    int next = 0;
    // 0 gives -1, kMax gives 1, and 16383 lands within 0.0001 of the middle.
    const int values[] = {0, VxRandom::kMax, 16383};
    VxRandom::setSource([&] { return values[next++]; });
    EXPECT_EQ(VxRandom::nextSignedUnit(), -1.0f);
    EXPECT_EQ(VxRandom::nextSignedUnit(), 1.0f);
    EXPECT_NEAR(VxRandom::nextSignedUnit(), 0.0f, 1e-4f);
    // The source refers to this test's locals, so it is taken out before they go.
    VxRandom::setSource(nullptr);
}
