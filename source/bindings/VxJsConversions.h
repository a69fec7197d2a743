#pragma once

// Conversions between script values and the engine's value types. Results
// built with the script-side constructors of the start-up scripts (JSVec3 ...)
// are null when the constructor is missing or fails; its error is logged.
// Numbers reach those constructors as integers when they are integral (and
// not -0), else as doubles.
//
// Reading a script object (its getters, the conversions of what they give)
// and running a constructor run script code: the natives do it within the
// call that runs them, native code within the work it does for a script
// (VxScriptController::Watch). Outside the host's watch the reads fail and
// the constructors give null, running none.

#include <js/CallArgs.h>
#include <js/TypeDecls.h>
#include <js/Value.h>

class VxJsObject;

namespace engine {
class AABB;
class Mat4;
class OBB;
class Ray;
struct Color3B;
struct Color4B;
struct Quaternion;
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
// Reads a script object as a vector, as jsValueToVec3 reads it: "x", "y" and,
// when it has a "z" (`three` tells; asked first), "z".
bool jsValueToVector(JSContext* cx, JS::HandleValue value, engine::Vec3* out, bool* three);
// As jsValueToVec3, but a value that is not an object reads as (0, 0, 0);
// fails only with the script's error pending.
bool jsValueToVec3OrZero(JSContext* cx, JS::HandleValue value, engine::Vec3* out);

// Reads "x", "y", "z" and "w" of any object (a Quaternion's accessors or
// plain properties) as jsValueToVec3 reads them. Fails (nothing reported
// here: the caller raises "[Quaternion] Error parsing arguments" as its
// outcome needs) for a value that is not an object or a NaN component; a
// throwing read leaves its error pending.
bool jsValueToQuaternion(JSContext* cx, JS::HandleValue value, engine::Quaternion* out);

// As jsValueToQuaternion, but a value it cannot read logs "[Quaternion]
// Error parsing arguments" as a warning and reads as the identity; fails
// only with the script's error pending.
bool jsValueToQuaternionOrIdentity(JSContext* cx, JS::HandleValue value, engine::Quaternion* out);

// A quaternion argument of a native that sets a rotation: a value that
// jsValueToQuaternion cannot read logs "[Quaternion] Error parsing
// arguments" and raises "parsing arguments error"; false then, or with the
// script's error pending when reading threw.
bool readRotationArgument(JSContext* cx, JS::HandleValue value, engine::Quaternion* out);

// Copies the matrix of a Mat4 instance. Fails (nothing reported here: the
// caller raises "input is not Mat4") for anything else.
bool jsValueToMat4(JSContext* cx, JS::HandleValue value, engine::Mat4* out);

// A new JSVec3 made with (x, y, z); a component whose empty flag is set is
// passed as null.
JSObject* vec3ToJs(JSContext* cx, const engine::Vec3& vector, bool emptyX = false, bool emptyY = false,
                   bool emptyZ = false);
// A new JSVec2 made with (x, y), likewise.
JSObject* vec2ToJs(JSContext* cx, const engine::Vec2& vector, bool emptyX = false, bool emptyY = false);
// A new JSAABB of the two corners; a corner that could not be built is null.
JSObject* aabbToJs(JSContext* cx, const engine::AABB& box);
// A new JSOBB of the center, the three axes and the extents (the fifth
// argument, as the start-up scripts' JSOBB reads it).
JSObject* obbToJs(JSContext* cx, const engine::OBB& box);
// A new JSRay of the origin and the direction.
JSObject* rayToJs(JSContext* cx, const engine::Ray& ray);

// A new plain object with the integer properties "r", "g" and "b" (enumerable,
// permanent); color4BToJs adds "a".
JSObject* color3BToJs(JSContext* cx, const engine::Color3B& colour);
JSObject* color4BToJs(JSContext* cx, const engine::Color4B& colour);

// The twin of a native object as a script value; null for no object or no
// twin.
JS::Value twinValue(const VxJsObject* object);

// A rotation that scripts set: each angle above 360 becomes fmod(a, 360) -
// 360, each below -360 fmod(a, 360) + 360; angles from -360 to 360 stay.
engine::Vec3 foldRotation(const engine::Vec3& degrees);

// Sets the object as the call's result; false (the engine's error pending)
// for null, an object that could not be made.
bool giveObject(const JS::CallArgs& args, JSObject* object);

// Sets a new JSVec2 or JSVec3 of the vector as the call's result; false with
// the engine's error pending when it cannot be made.
bool giveVec2(JSContext* cx, const JS::CallArgs& args, const engine::Vec2& vector);
bool giveVec3(JSContext* cx, const JS::CallArgs& args, const engine::Vec3& vector);

// A new Mat4 or Quaternion object owning a copy of the value.
JSObject* mat4ToJs(JSContext* cx, const engine::Mat4& matrix);
JSObject* quaternionToJs(JSContext* cx, const engine::Quaternion& quaternion);
