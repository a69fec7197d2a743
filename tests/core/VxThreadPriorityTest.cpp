/*
 * Lowers a helper thread's priority twice and checks that the second call leaves its nice value
 * where the first put it.
 */
#include "core/VxThreadPriority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

TEST(VxThreadPriority, LoweringIsBoundedAndNeverRaises)
{
    // On a thread of its own: a lowered priority cannot be raised again.
    const int main = VxThreadPriority::mainThreadNice();
    int first = 0;
    int second = 0;
    bool lowered = false;
    std::thread([&] {
        lowered = VxThreadPriority::lowerCallingThread();
        first = VxThreadPriority::callingThreadNice();
        VxThreadPriority::lowerCallingThread();
        second = VxThreadPriority::callingThreadNice();
    }).join();
    // At a nice value of 19 nothing is left to lower, so the checks below would not apply.
    if (main >= 19) {
        GTEST_SKIP() << "the process already runs at the lowest priority";
    }
    EXPECT_TRUE(lowered);
    EXPECT_EQ(first, std::min(main + VxThreadPriority::kBackgroundSteps, 19));
    EXPECT_EQ(second, first);
}
