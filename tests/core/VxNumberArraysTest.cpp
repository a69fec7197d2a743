/*
 * Checks that readFloatArray turns a msgpack array of mixed numbers into floats, and that it
 * writes nothing when it throws.
 */
#include "core/attributes/VxNumberArrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

msgpack::object arrayOf(const std::vector<msgpack::object>& items, msgpack::zone& zone)
{
    return msgpack::object(items, zone);
}

} // namespace

// Short arrays (up to 16 numbers, a transform) and longer ones read alike;
// a wrong element or size throws and leaves the output as it was.
TEST(VxNumberArraysTest, ReadFloatArrayIsAllOrNothingAtEverySize)
{
    // 16 and 17 lie on the two sides of the limit between short and longer arrays.
    for (std::size_t count : {std::size_t{2}, std::size_t{16}, std::size_t{17}, std::size_t{40}}) {
        SCOPED_TRACE(count);
        msgpack::zone zone;
        std::vector<msgpack::object> items;
        for (std::size_t i = 0; i < count; ++i) {
            // Even places hold integers and odd ones doubles, so 0, 1.5, 2, 3.5 must all arrive as
            // floats.
            items.emplace_back(i % 2 == 0 ? msgpack::object(static_cast<int>(i)) : msgpack::object(i + 0.5));
        }
        std::vector<float> out(count, -1.0f);
        readFloatArray(arrayOf(items, zone), out.data(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_FLOAT_EQ(out[i], i % 2 == 0 ? static_cast<float>(i) : static_cast<float>(i) + 0.5f);
        }

        std::vector<float> untouched(count + 1, -1.0f);
        EXPECT_THROW(readFloatArray(arrayOf(items, zone), untouched.data(), count + 1), msgpack::type_error);
        // The wrong element comes last, so a reader that stored numbers while checking them would
        // already have changed the output.
        items.back() = msgpack::object(std::string("x"), zone);
        EXPECT_THROW(readFloatArray(arrayOf(items, zone), untouched.data(), count), msgpack::type_error);
        EXPECT_EQ(untouched, std::vector<float>(count + 1, -1.0f));
    }
}
