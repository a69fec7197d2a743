#pragma once

// The stored form of points, sizes, vectors, rectangles and colours: MessagePack
// arrays of a fixed count of numbers.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include <msgpack.hpp>

namespace engine {
struct Vec2;
}

// Float32 objects of the values, for VxPackContext::put.
std::vector<msgpack::object> floatArray(std::initializer_list<float> values);

// Reads an array of exactly count numbers (any MessagePack integer or float)
// into out; anything else throws a VxPackTypeError (a msgpack::type_error)
// and leaves out as it was.
void readFloatArray(const msgpack::object& object, float* out, std::size_t count);

// Reads an array of points, each an array of exactly 2 numbers; anything
// else throws a VxPackTypeError.
std::vector<engine::Vec2> readPointList(const msgpack::object& object);
