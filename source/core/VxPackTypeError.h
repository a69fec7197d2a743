#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <msgpack.hpp>

// A stored value of another kind than its reader takes. It is the MessagePack
// library's type error (a std::bad_cast, as the library's own conversions
// throw it), whose text also says where the value was, what was expected
// and what was found: "\"value\" takes a text, not an array of 3 elements".
class VxPackTypeError : public msgpack::type_error {
public:
    // A value of another kind than `expected` ("a text", "a list of 2
    // numbers"), whose place is not known yet.
    VxPackTypeError(const std::string& expected, const msgpack::object& found);
    // The same error, met inside the place ("\"value\"", "attribute
    // \"Name\""), which then comes first.
    VxPackTypeError(const std::string& place, const VxPackTypeError& inner);
    // An error of that text as it stands.
    explicit VxPackTypeError(std::string text);

    const char* what() const noexcept override { return m_text.c_str(); }

    // A value in words: "nil", "true", "a whole number", "a number", "a
    // text", "an array of 3 elements", "a map of 2 entries" ...
    static std::string describe(const msgpack::object& object);

private:
    std::string m_text;
    // The text begins with its place.
    bool m_placed = false;
};

// What a reader of T takes, in words ("a text", "a number", "a whole number
// from 0 to 4294967295" ...).
template <typename T>
std::string packKindOf()
{
    return "a value of another kind";
}
template <>
std::string packKindOf<bool>();
template <>
std::string packKindOf<float>();
template <>
std::string packKindOf<double>();
template <>
std::string packKindOf<std::string>();
template <>
std::string packKindOf<std::int32_t>();
template <>
std::string packKindOf<std::uint32_t>();
template <>
std::string packKindOf<std::int64_t>();
template <>
std::string packKindOf<std::uint64_t>();
template <>
std::string packKindOf<std::vector<std::uint32_t>>();
template <>
std::string packKindOf<std::vector<std::string>>();
