#include "player/VxFrameTimes.h"

#include <gtest/gtest.h>

TEST(VxFrameTimes, CountsTheTimesBetweenTicksAndKeepsTheLongest)
{
    using namespace std::chrono_literals;
    VxFrameTimes frames;
    const VxFrameTimes::Clock::time_point start{};
    frames.tick(start);
    EXPECT_EQ(frames.count(), 0u);
    EXPECT_EQ(frames.longestMilliseconds(), 0.0);
    frames.tick(start + 16ms);
    frames.tick(start + 66ms);
    frames.tick(start + 83ms);
    EXPECT_EQ(frames.count(), 3u);
    EXPECT_DOUBLE_EQ(frames.longestMilliseconds(), 50.0);

    // After a reset the first tick only starts again: the pause before it
    // is no frame.
    frames.reset();
    frames.tick(start + 1000ms);
    frames.tick(start + 1010ms);
    EXPECT_EQ(frames.count(), 1u);
    EXPECT_DOUBLE_EQ(frames.longestMilliseconds(), 10.0);
}

TEST(VxFrameTimes, TheFirstFramesLeftOutAreLeftOutAgainAfterAReset)
{
    using namespace std::chrono_literals;
    VxFrameTimes frames(2);
    const VxFrameTimes::Clock::time_point start{};
    for (int round = 0; round < 2; ++round) {
        const auto at = start + round * 10s;
        // Two slow first frames, then the frames that count.
        for (const auto tick : {0ms, 200ms, 400ms, 417ms, 450ms, 467ms}) {
            frames.tick(at + tick);
        }
        EXPECT_EQ(frames.count(), 3u);
        EXPECT_DOUBLE_EQ(frames.longestMilliseconds(), 33.0);
        frames.reset();
    }
}
