#include "core/VxTextNumber.h"
#include "core/VxWholeNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

TEST(VxTextNumber, ReadsTheLeadingDecimalNumberLikeAStream)
{
    struct Case {
        std::string text;
        std::int32_t asSigned;
        std::uint32_t asUnsigned;
    };
    const Case cases[] = {
        {"25", 25, 25},
        {"  \t25", 25, 25},
        {"+7", 7, 7},
        {" -7x", -7, 0},
        {"12ab", 12, 12},
        {"0x10", 0, 0},
        {"3.9", 3, 3},
        {"", 0, 0},
        {"abc", 0, 0},
        {"-", 0, 0},
        {"- 5", 0, 0},
        {"4294967295", 2147483647, 4294967295u},
        {"4294967296", 2147483647, 4294967295u},
        {"-2147483649", -2147483647 - 1, 0},
        {"99999999999999999999999", 2147483647, 4294967295u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(signedNumberFromText(c.text), c.asSigned);
        EXPECT_EQ(unsignedNumberFromText(c.text), c.asUnsigned);
    }
}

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
