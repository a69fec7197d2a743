/*
 * Runs wholeUInt32 over a table of doubles and expects the fraction to be cut off, NaN and
 * anything below zero to give 0, and anything past the 32-bit range to give 4294967295.
 */
#include "core/VxWholeNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

TEST(VxWholeNumber, UnsignedCountsAreCutAndHeldAtTheirEnds)
{
    struct Case {
        double value;
        std::uint32_t whole;
    };
    const Case cases[] = {
        {150.9, 150},
        {0.5, 0},
        {-0.5, 0},
        {-1, 0},
        {std::nan(""), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {4294967295.7, 4294967295u},
        {1e20, 4294967295u},
        {std::numeric_limits<double>::infinity(), 4294967295u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(wholeUInt32(c.value), c.whole);
    }
}
