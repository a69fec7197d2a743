/*
 * Converts between number lists and MessagePack arrays, checking the length and each element.
 * Point lists are read through the same fixed-count reader as single values, so a bad point fails
 * like a bad array.
 */
#include "core/attributes/VxNumberArrays.h"

#include "core/VxPackTypeError.h"
#include "engine/math/Vec2.h"

#include <string>

std::vector<msgpack::object> floatArray(std::initializer_list<float> values)
{
    std::vector<msgpack::object> objects;
    objects.reserve(values.size());
    for (float value : values) {
        objects.emplace_back(value);
    }
    return objects;
}

void readFloatArray(const msgpack::object& object, float* out, std::size_t count)
{
    const auto refuse = [&] { throw VxPackTypeError("a list of " + std::to_string(count) + " numbers", object); };
    // The length is compared before any element is touched, which keeps the indexing below inside
    // the array.
    if (object.type != msgpack::type::ARRAY || object.via.array.size != count) {
        refuse();
    }
    // Every number is read before out changes; the usual short arrays stay
    // off the heap.
    constexpr std::size_t kShort = 16;
    float shortValues[kShort];
    std::vector<float> longValues;
    float* values = shortValues;
    // Up to 16 numbers use the stack buffer; 17 would go to the vector.
    if (count > kShort) {
        longValues.resize(count);
        values = longValues.data();
    }
    try {
        for (std::size_t i = 0; i < count; ++i) {
            values[i] = object.via.array.ptr[i].as<float>();
        }
    } catch (const msgpack::type_error&) {
        // The element's plain type error is replaced by one that names the expected count and
        // carries the whole array.
        refuse();
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = values[i];
    }
}

std::vector<engine::Vec2> readPointList(const msgpack::object& object)
{
    if (object.type != msgpack::type::ARRAY) {
        throw VxPackTypeError("a list of points", object);
    }
    std::vector<engine::Vec2> points;
    points.reserve(object.via.array.size);
    for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
        float xy[2];
        // One malformed point throws out of the loop, so callers get no partial list.
        readFloatArray(object.via.array.ptr[i], xy, 2);
        points.emplace_back(xy[0], xy[1]);
    }
    return points;
}
