/*
 * Feeds each text to the signed and the unsigned reader, from leading blanks to numbers beyond 32
 * bits.
 */
#include "core/VxTextNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(VxTextNumber, ReadsTheLeadingNumberLikeATextStream)
{
    // A text without digits reads as 0, and a number out of range stops at the limit. Unsigned, -3
    // wraps to 4294967296 - 3 = 4294967293, but -99999999999 is too large to wrap and gives the
    // maximum.
    const struct {
        const char* text;
        std::int32_t signedNumber;
        std::uint32_t unsignedNumber;
    } cases[] = {
        {"12", 12, 12u},
        {" \t12", 12, 12u},
        {"12ab", 12, 12u},
        {"+7", 7, 7u},
        {"", 0, 0u},
        {"ab", 0, 0u},
        {"-", 0, 0u},
        {"-3", -3, 4294967293u},
        {"2147483647", 2147483647, 2147483647u},
        {"4294967295", 2147483647, 4294967295u},
        {"99999999999", 2147483647, 4294967295u},
        {"-99999999999", -2147483647 - 1, 4294967295u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(signedNumberFromText(c.text), c.signedNumber);
        EXPECT_EQ(unsignedNumberFromText(c.text), c.unsignedNumber);
    }
}
