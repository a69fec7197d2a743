/*
 * Checks the byte container Data and the Base64 decoder, which yields plain byte vectors. Both
 * must carry zero bytes like any others and have a definite empty result for missing or malformed
 * input.
 */
#include "engine/base/Data.h"
#include "engine/base/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Data;

namespace {
std::string text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}
} // namespace

TEST(Data, CopyTakeAndClear)
{
    const unsigned char bytes[] = {1, 2, 3, 0, 5};
    Data d(bytes, sizeof(bytes));
    EXPECT_EQ(d.getSize(), 5u);
    EXPECT_EQ(d.getBytes()[3], 0);
    EXPECT_FALSE(d.isNull());
    Data same(std::vector<unsigned char>{1, 2, 3, 0, 5});
    EXPECT_EQ(d, same);
    // Taking the buffer moves the bytes out and leaves the object null.
    std::vector<unsigned char> taken = d.takeBuffer();
    EXPECT_EQ(taken.size(), 5u);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(d.getBytes(), nullptr);
    same.clear();
    EXPECT_EQ(same, Data::Null);
    // A null pointer wins over the stated length of 10.
    Data fromNull(nullptr, 10);
    EXPECT_TRUE(fromNull.isNull());
}

TEST(Base64, Decodes)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // The fourth and fifth entries show that the closing padding may be left out.
    const Case cases[] = {
        {"", ""},
        {"TQ==", "M"},
        {"TWE=", "Ma"},
        {"TWFu", "Man"},
        {"TQ", "M"},
        {"TWE", "Ma"},
        {"aGVsbG8gd29ybGQ=", "hello world"},
        {"aGVs\nbG8g d29y\r\nbGQ=", "hello world"}, // white space is skipped
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> out;
        EXPECT_TRUE(engine::base64Decode(c.in, out)) << c.in;
        EXPECT_EQ(text(out), c.out) << c.in;
    }
    std::vector<unsigned char> all = engine::base64Decode("AP8Qf4A=");
    EXPECT_EQ(all, (std::vector<unsigned char>{0x00, 0xFF, 0x10, 0x7F, 0x80}));
}

TEST(Base64, RejectsMalformedText)
{
    // A single character left over after full groups holds only 6 bits, too few for a byte. The
    // others have wrong or misplaced padding or a foreign character.
    const char* cases[] = {"T", "TWFuT", "TQ=", "TQ===", "TW=u", "TWF*", "TWFu====", "=TWF"};
    for (const char* in : cases) {
        // The 42 shows that a failure empties the output instead of leaving old content.
        std::vector<unsigned char> out{42};
        EXPECT_FALSE(engine::base64Decode(in, out)) << in;
        EXPECT_TRUE(out.empty()) << in;
        EXPECT_TRUE(engine::base64Decode(in).empty()) << in;
    }
}
