/*
 * Looks up and converts values in decoded MessagePack maps, refusing those of the wrong kind. The
 * order matters: requireMap has to accept an object before find or require scans it, because the
 * scan reads the map's size and pairs without looking at the type. The value found then goes to
 * textOf or numberOf, or to requireMap again for a nested map.
 */
#include "core/VxPackFields.h"

#include <cstdint>
#include <cstring>

namespace vxpack {

bool isText(const msgpack::object& o)
{
    return o.type == msgpack::type::STR || o.type == msgpack::type::BIN;
}

std::string textOf(const msgpack::object& o, const char* what)
{
    if (o.type == msgpack::type::STR) {
        return std::string(o.via.str.ptr, o.via.str.size);
    }
    if (o.type == msgpack::type::BIN) {
        return std::string(o.via.bin.ptr, o.via.bin.size);
    }
    throw VxPackRefused(std::string(what) + " is not a text");
}

const msgpack::object* find(const msgpack::object& map, const char* key)
{
    // Sizes are compared before bytes, as a MessagePack text carries a length and no terminating
    // zero: "ab" does not match "abc", since 2 is not 3. The first of repeated keys wins.
    const std::size_t length = std::strlen(key);
    for (std::uint32_t i = 0; i < map.via.map.size; ++i) {
        const msgpack::object& k = map.via.map.ptr[i].key;
        if (!isText(k)) {
            continue;
        }
        const std::size_t size = k.type == msgpack::type::STR ? k.via.str.size : k.via.bin.size;
        const char* bytes = k.type == msgpack::type::STR ? k.via.str.ptr : k.via.bin.ptr;
        if (size == length && std::memcmp(bytes, key, length) == 0) {
            return &map.via.map.ptr[i].val;
        }
    }
    return nullptr;
}

const msgpack::object& require(const msgpack::object& map, const char* key)
{
    const msgpack::object* value = find(map, key);
    if (value == nullptr) {
        throw VxPackRefused(std::string("no \"") + key + "\"");
    }
    return *value;
}

void requireMap(const msgpack::object& o, const char* what)
{
    if (o.type != msgpack::type::MAP) {
        throw VxPackRefused(std::string(what) + " is not a map");
    }
}

double numberOf(const msgpack::object& o, const char* what)
{
    switch (o.type) {
    case msgpack::type::POSITIVE_INTEGER:
        // Integers beyond 2^53 may be rounded here.
        return static_cast<double>(o.via.u64);
    case msgpack::type::NEGATIVE_INTEGER:
        return static_cast<double>(o.via.i64);
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        // The library keeps both float widths in f64.
        return o.via.f64;
    default:
        throw VxPackRefused(std::string(what) + " is not a number");
    }
}

} // namespace vxpack
