#include "core/VxTextNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(VxTextNumber, ReadsTheLeadingWholeNumber)
{
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"12", 12},
        {" 12", 12},
        {"\t\n12", 12},
        {"12ab", 12},
        {"12 13", 12},
        {"007", 7},
        {"+5", 5},
        {"", 0},
        {" ", 0},
        {"ab", 0},
        {"a12", 0},
        {"-", 0},
        {"4294967295", 4294967295u},
        // Digits that do not fit give the largest value; a minus negates
        // modulo 2^32.
        {"4294967296", 4294967295u},
        {"99999999999999999999", 4294967295u},
        {"-1", 4294967295u},
        {"-5", 4294967291u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unsignedFromText(c.text), c.value) << '"' << c.text << '"';
    }
}
