/*
 * Builds the message of a type mismatch from the inside out: first what was expected and what was
 * found, then the places around it, each put in front by a further wrapping. packKindOf words the
 * expected side for a C++ type, and describe the found side for an object. VxPackContext::convert
 * asks for the former when a conversion throws.
 */
#include "core/VxPackTypeError.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

VxPackTypeError::VxPackTypeError(const std::string& expected, const msgpack::object& found)
    : m_text("takes " + expected + ", not " + describe(found))
{
}

// The first place completes the sentence and later ones become prefixes: wrapping "takes a text,
// not nil" in "name" gives "name takes a text, not nil", and wrapping that in "item" gives "item:
// name takes a text, not nil".
VxPackTypeError::VxPackTypeError(const std::string& place, const VxPackTypeError& inner)
    : m_text(place + (inner.m_placed ? ": " : " ") + inner.m_text), m_placed(true)
{
}

// A ready text counts as placed, so a place added later is joined with a colon.
VxPackTypeError::VxPackTypeError(std::string text) : m_text(std::move(text)), m_placed(true) {}

std::string VxPackTypeError::describe(const msgpack::object& object)
{
    switch (object.type) {
    case msgpack::type::NIL:
        return "nil";
    case msgpack::type::BOOLEAN:
        return object.via.boolean ? "true" : "false";
    case msgpack::type::POSITIVE_INTEGER:
    case msgpack::type::NEGATIVE_INTEGER:
        return "a whole number";
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        return "a number";
    case msgpack::type::STR:
        return "a text";
    case msgpack::type::BIN:
        return "binary data";
    case msgpack::type::ARRAY:
        return "an array of " + std::to_string(object.via.array.size) + " elements";
    case msgpack::type::MAP:
        return "a map of " + std::to_string(object.via.map.size) + " entries";
    default:
        return "an extension value";
    }
}

namespace {

// For std::int32_t this gives "a whole number from -2147483648 to 2147483647".
template <typename T>
std::string wholeNumbers()
{
    return "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max());
}

} // namespace

template <>
std::string packKindOf<bool>()
{
    return "true or false";
}
template <>
std::string packKindOf<float>()
{
    return "a number";
}
template <>
std::string packKindOf<double>()
{
    return "a number";
}
template <>
std::string packKindOf<std::string>()
{
    return "a text";
}
template <>
std::string packKindOf<std::int32_t>()
{
    return wholeNumbers<std::int32_t>();
}
template <>
std::string packKindOf<std::uint32_t>()
{
    return wholeNumbers<std::uint32_t>();
}
template <>
std::string packKindOf<std::int64_t>()
{
    return wholeNumbers<std::int64_t>();
}
template <>
std::string packKindOf<std::uint64_t>()
{
    return wholeNumbers<std::uint64_t>();
}
template <>
std::string packKindOf<std::vector<std::uint32_t>>()
{
    return "a list of whole numbers from 0 to " + std::to_string(std::numeric_limits<std::uint32_t>::max());
}
template <>
std::string packKindOf<std::vector<std::string>>()
{
    return "a list of texts";
}
