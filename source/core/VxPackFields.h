#pragma once

#include <msgpack.hpp>

#include <stdexcept>
#include <string>

// Reading the fields of the player's own MessagePack files (mesh packs,
// keyframe animation packs): maps keyed by texts, where a text may be a str
// or a bin value and a number an integer or a float. Every reader throws a
// VxPackRefused saying what is wrong.
struct VxPackRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace vxpack {

bool isText(const msgpack::object& o);
// The text of a str or bin value.
std::string textOf(const msgpack::object& o, const char* what);
// The value of the key in a map whose keys are texts (str or bin), or null.
const msgpack::object* find(const msgpack::object& map, const char* key);
// The same, refused when missing.
const msgpack::object& require(const msgpack::object& map, const char* key);
void requireMap(const msgpack::object& o, const char* what);
// An integer or a float.
double numberOf(const msgpack::object& o, const char* what);

} // namespace vxpack
