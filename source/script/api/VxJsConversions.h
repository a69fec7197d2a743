#pragma once

// Conversions between script values and the engine's value types. Results
// built with the script-side constructors of the start-up scripts (JSVec3 ...)
// are null when the constructor is missing or fails; its error is logged.

#include <js/TypeDecls.h>

namespace engine {
struct Color3B;
struct Vec2;
struct Vec3;
} // namespace engine

// Reads the properties "x" and "y" of a script object, as jsValueToVec3 reads
// them.
bool jsValueToVec2(JSContext* cx, JS::HandleValue value, engine::Vec2* out);

// Reads the properties "x", "y" and "z" of a script object. Missing (undefined)
// and null read as 0, false as 0 and true as 1, anything else by the script's
// number conversion. Fails without a message when the value is not an object;
// fails with the script's error pending when reading or converting throws.
bool jsValueToVec3(JSContext* cx, JS::HandleValue value, engine::Vec3* out);

// A new JSVec3 made with (x, y, z); a component whose empty flag is set is
// passed as null. Integral numbers are passed as integers.
JSObject* vec3ToJs(JSContext* cx, const engine::Vec3& vector, bool emptyX = false, bool emptyY = false,
                   bool emptyZ = false);

// A new plain object with the integer properties "r", "g" and "b" (enumerable,
// permanent).
JSObject* color3BToJs(JSContext* cx, const engine::Color3B& colour);
