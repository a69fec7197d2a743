/*
 * Moves vectors, quaternions, matrices, boxes, rays and colours between script values and engine
 * structs. Reads go property by property through one number reader into local storage, and the
 * caller's output is written only once the whole value has been read. Most results are built by
 * calling constructors that the script host keeps by index; colours become plain objects, while
 * matrices and quaternions become native-backed instances. The host is looked up from the context
 * on each use, so a context without one makes reads fail and these constructors give null. The
 * last helpers put a finished object into a call's result.
 */
#include "bindings/VxJsConversions.h"

#include "bindings/VxJsClass.h"
#include "bindings/VxJsValueClassOf.h"
#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/math/AABB.h"
#include "engine/math/Mat4.h"
#include "engine/math/OBB.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "script/VxJsObject.h"
#include "script/VxScriptController.h"

#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/ValueArray.h>
#include <jsapi.h>

#include <array>
#include <cmath>

namespace {

// Whether script code may run: within the host's watch.
bool watched(JSContext* cx)
{
    VxScriptController* host = VxScriptController::fromContext(cx);
    return host != nullptr && host->watching();
}

bool readNumber(JSContext* cx, JS::HandleObject object, const char* name, float* out)
{
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, object, name, &value)) {
        return false;
    }
    // The number starts at 0 and null or undefined skip the conversion, since the script rule
    // would turn undefined into NaN. A string such as "2.5" goes through ToNumber and gives 2.5.
    double number = 0.0;
    if (value.isBoolean()) {
        number = value.toBoolean() ? 1.0 : 0.0;
    } else if (!value.isNullOrUndefined() && !JS::ToNumber(cx, value, &number)) {
        return false;
    }
    *out = static_cast<float>(number);
    return true;
}

// Runs a script-side constructor of the host with the arguments; null when it
// is missing or fails (its error is logged).
JSObject* construct(JSContext* cx, uint8_t index, const JS::HandleValueArray& args)
{
    VxScriptController* host = VxScriptController::fromContext(cx);
    JSObject* constructor = host != nullptr ? host->jsConstructor(index) : nullptr;
    if (constructor == nullptr) {
        return nullptr;
    }
    // Rooted before the call, because running script may collect and move the function object.
    JS::RootedObject function(cx, constructor);
    return host->construct(function, args);
}

JS::Value numberOrNull(float number, bool empty)
{
    return empty ? JS::NullValue() : JS::NumberValue(static_cast<double>(number));
}

// Reads "x", "y" and then "z" and "w" (as many as there are fields) of a
// script object into the fields, in that order; false for a value that is
// not an object or a read that throws. The fields keep their values then.
template <std::size_t count>
bool readFields(JSContext* cx, JS::HandleValue value, float* const (&fields)[count])
{
    static const char* const kNames[] = {"x", "y", "z", "w"};
    static_assert(count <= 4, "four fields at the most");
    // The watch is tested before the first property read, since a getter on the object would
    // already run script code.
    if (!value.isObject() || !watched(cx)) {
        return false;
    }
    JS::RootedObject object(cx, &value.toObject());
    // Values gather here first and are copied out in the second loop. If "y" throws after "x" was
    // read, the caller's fields are still untouched.
    float read[count] = {};
    for (std::size_t i = 0; i < count; ++i) {
        if (!readNumber(cx, object, kNames[i], &read[i])) {
            return false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        *fields[i] = read[i];
    }
    return true;
}

} // namespace

bool jsValueToVec2(JSContext* cx, JS::HandleValue value, engine::Vec2* out)
{
    return readFields(cx, value, {&out->x, &out->y});
}

bool jsValueToVec3(JSContext* cx, JS::HandleValue value, engine::Vec3* out)
{
    return readFields(cx, value, {&out->x, &out->y, &out->z});
}

bool jsValueToVector(JSContext* cx, JS::HandleValue value, engine::Vec3* out, bool* three)
{
    *three = false;
    if (!value.isObject() || !watched(cx)) {
        return false;
    }
    JS::RootedObject object(cx, &value.toObject());
    // The test follows the prototype chain, so a "z" accessor on a prototype counts too. Asking
    // can run script code on a proxy, which is why the watch was checked above.
    if (!JS_HasProperty(cx, object, "z", three)) {
        return false;
    }
    if (*three) {
        return jsValueToVec3(cx, value, out);
    }
    // Read into a local so that a failure leaves the output alone. An object {x: 1, y: 2} ends as
    // (1, 2, 0) with `three` false.
    engine::Vec2 flat;
    if (!jsValueToVec2(cx, value, &flat)) {
        return false;
    }
    *out = engine::Vec3(flat.x, flat.y, 0.0f);
    return true;
}

bool jsValueToVec3OrZero(JSContext* cx, JS::HandleValue value, engine::Vec3* out)
{
    if (!value.isObject()) {
        *out = engine::Vec3(0.0f, 0.0f, 0.0f);
        return true;
    }
    return jsValueToVec3(cx, value, out);
}

JSObject* vec3ToJs(JSContext* cx, const engine::Vec3& vector, bool emptyX, bool emptyY, bool emptyZ)
{
    // The host's constructors are picked by index: 0 is JSVec3, 1 JSVec2, 2 JSAABB, 3 JSOBB and 4
    // JSRay. These numbers must stay in step with the host's table.
    JS::RootedValueArray<3> args(cx);
    args[0].set(numberOrNull(vector.x, emptyX));
    args[1].set(numberOrNull(vector.y, emptyY));
    args[2].set(numberOrNull(vector.z, emptyZ));
    return construct(cx, 0, args);
}

namespace {

// A plain object of the first count channels "r", "g", "b", "a".
JSObject* colourObject(JSContext* cx, std::array<uint8_t, 4> channels, std::size_t count)
{
    static const char* const kNames[] = {"r", "g", "b", "a"};
    // Without a read-only flag the channels stay writable for scripts, but they cannot be deleted.
    const unsigned attributes = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    bool ok = object != nullptr;
    for (std::size_t i = 0; ok && i < count; ++i) {
        ok = JS_DefineProperty(cx, object, kNames[i], int32_t(channels[i]), attributes);
    }
    // A failure at any step stops the loop, hands the error to the host and gives null instead of
    // a half-filled object.
    if (!ok) {
        VxScriptController* host = VxScriptController::fromContext(cx);
        if (host != nullptr) {
            host->reportPendingException();
        }
        return nullptr;
    }
    return object;
}

} // namespace

JSObject* color3BToJs(JSContext* cx, const engine::Color3B& colour)
{
    // The fourth channel only fills the array; with a count of 3 it is not defined on the object.
    return colourObject(cx, {colour.r, colour.g, colour.b, 0}, 3);
}

bool jsValueToQuaternion(JSContext* cx, JS::HandleValue value, engine::Quaternion* out)
{
    // The NaN tests run only after all four reads succeeded. A missing component reads as 0, so an
    // empty object gives (0, 0, 0, 0) and passes, while a component "abc" becomes NaN and fails.
    engine::Quaternion q;
    if (!readFields(cx, value, {&q.x, &q.y, &q.z, &q.w}) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) ||
        std::isnan(q.w)) {
        return false;
    }
    *out = q;
    return true;
}

namespace {

enum class QuaternionRead { kRead, kPending, kUnreadable };

// jsValueToQuaternion; a value it cannot read (nothing pending) logs
// "[Quaternion] Error parsing arguments" as a warning.
QuaternionRead readQuaternionOrWarn(JSContext* cx, JS::HandleValue value, engine::Quaternion* out)
{
    if (jsValueToQuaternion(cx, value, out)) {
        return QuaternionRead::kRead;
    }
    // Both kinds of failure return false above, so the pending exception is what tells a throwing
    // getter from a value that is no quaternion.
    if (JS_IsExceptionPending(cx)) {
        return QuaternionRead::kPending;
    }
    VxJsClass::warning(cx, "[Quaternion] Error parsing arguments");
    return QuaternionRead::kUnreadable;
}

} // namespace

bool jsValueToQuaternionOrIdentity(JSContext* cx, JS::HandleValue value, engine::Quaternion* out)
{
    const QuaternionRead read = readQuaternionOrWarn(cx, value, out);
    if (read == QuaternionRead::kUnreadable) {
        *out = engine::Quaternion::identity();
    }
    return read != QuaternionRead::kPending;
}

bool readRotationArgument(JSContext* cx, JS::HandleValue value, engine::Quaternion* out)
{
    const QuaternionRead read = readQuaternionOrWarn(cx, value, out);
    if (read == QuaternionRead::kUnreadable) {
        return VxJsClass::fail(cx, "parsing arguments error");
    }
    // A pending script error gives false here without a new message, so the script sees its own
    // exception.
    return read == QuaternionRead::kRead;
}

bool jsValueToMat4(JSContext*, JS::HandleValue value, engine::Mat4* out)
{
    // The matrix comes straight from the instance, not through properties, so no script code runs
    // and the context is not needed.
    const engine::Mat4* matrix =
        value.isObject() ? VxJsValueClassOf<engine::Mat4>::valueOf(&value.toObject()) : nullptr;
    if (matrix == nullptr) {
        return false;
    }
    *out = *matrix;
    return true;
}

JSObject* vec2ToJs(JSContext* cx, const engine::Vec2& vector, bool emptyX, bool emptyY)
{
    JS::RootedValueArray<2> args(cx);
    args[0].set(numberOrNull(vector.x, emptyX));
    args[1].set(numberOrNull(vector.y, emptyY));
    return construct(cx, 1, args);
}

namespace {

JS::Value objectOrNull(JSObject* object)
{
    return object != nullptr ? JS::ObjectValue(*object) : JS::NullValue();
}

} // namespace

namespace {

// A script-side constructor run with two JSVec3s.
JSObject* vectorPairToJs(JSContext* cx, uint8_t index, const engine::Vec3& a, const engine::Vec3& b)
{
    JS::RootedValueArray<2> args(cx);
    // The first vector is stored in the rooted array before the second is made, as making the
    // second may collect.
    args[0].set(objectOrNull(vec3ToJs(cx, a)));
    args[1].set(objectOrNull(vec3ToJs(cx, b)));
    return construct(cx, index, args);
}

} // namespace

JSObject* aabbToJs(JSContext* cx, const engine::AABB& box)
{
    return vectorPairToJs(cx, 2, box._min, box._max);
}

JSObject* obbToJs(JSContext* cx, const engine::OBB& box)
{
    // The order of this list is the order of the constructor's arguments, so the entries cannot be
    // rearranged.
    const engine::Vec3* parts[] = {&box._center, &box._xAxis, &box._yAxis, &box._zAxis, &box._extents};
    JS::RootedValueArray<5> args(cx);
    for (std::size_t i = 0; i < 5; ++i) {
        args[i].set(objectOrNull(vec3ToJs(cx, *parts[i])));
    }
    return construct(cx, 3, args);
}

JSObject* rayToJs(JSContext* cx, const engine::Ray& ray)
{
    return vectorPairToJs(cx, 4, ray._origin, ray._direction);
}

JSObject* color4BToJs(JSContext* cx, const engine::Color4B& colour)
{
    return colourObject(cx, {colour.r, colour.g, colour.b, colour.a}, 4);
}

JSObject* mat4ToJs(JSContext* cx, const engine::Mat4& matrix)
{
    return VxJsValueClassOf<engine::Mat4>::create(cx, matrix);
}

JSObject* quaternionToJs(JSContext* cx, const engine::Quaternion& quaternion)
{
    return VxJsValueClassOf<engine::Quaternion>::create(cx, quaternion);
}

JS::Value twinValue(const VxJsObject* object)
{
    JSObject* twin = object != nullptr ? object->jsObject() : nullptr;
    return twin != nullptr ? JS::ObjectValue(*twin) : JS::NullValue();
}

namespace {

float foldAngle(float degrees)
{
    // fmod keeps the sign of the angle, so the result stays within -360 to 360: 450 becomes 90 -
    // 360 = -270, -450 becomes -90 + 360 = 270, and 720 becomes -360. The direction is the same
    // each time. Exactly 360 is not folded.
    if (degrees > 360.0f) {
        return std::fmod(degrees, 360.0f) - 360.0f;
    }
    if (degrees < -360.0f) {
        return std::fmod(degrees, 360.0f) + 360.0f;
    }
    return degrees;
}

} // namespace

engine::Vec3 foldRotation(const engine::Vec3& degrees)
{
    return engine::Vec3(foldAngle(degrees.x), foldAngle(degrees.y), foldAngle(degrees.z));
}

bool giveObject(const JS::CallArgs& args, JSObject* object)
{
    if (object == nullptr) {
        return false;
    }
    args.rval().setObject(*object);
    return true;
}

bool giveVec2(JSContext* cx, const JS::CallArgs& args, const engine::Vec2& vector)
{
    return giveObject(args, vec2ToJs(cx, vector));
}

bool giveVec3(JSContext* cx, const JS::CallArgs& args, const engine::Vec3& vector)
{
    return giveObject(args, vec3ToJs(cx, vector));
}
