/*
 * Turns script objects into the engine's vectors and engine values into new script objects. On the
 * way in, readNumber fetches one property at a time; on the way out, construct calls a constructor
 * held by the script host, while colours become plain objects. Errors on the way in stay pending
 * for the caller, but errors on the way out are reported here and leave a null result.
 */
#include "script/api/VxJsConversions.h"

#include "engine/base/Color3B.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "script/VxScriptController.h"

#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/ValueArray.h>
#include <jsapi.h>

namespace {

bool readNumber(JSContext* cx, JS::HandleObject object, const char* name, float* out)
{
    JS::RootedValue value(cx);
    if (!JS_GetProperty(cx, object, name, &value)) {
        return false;
    }
    // Null and undefined skip ToNumber and keep this 0; ToNumber would turn undefined into NaN.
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
    // Rooted because JS::Construct runs script, which can set off a garbage collection.
    JS::RootedValue function(cx, JS::ObjectValue(*constructor));
    JS::RootedObject result(cx);
    if (!JS::Construct(cx, function, args, &result)) {
        host->reportPendingException();
        return nullptr;
    }
    return result;
}

JS::Value numberOrNull(float number, bool empty)
{
    return empty ? JS::NullValue() : JS::NumberValue(static_cast<double>(number));
}

} // namespace

bool jsValueToVec2(JSContext* cx, JS::HandleValue value, engine::Vec2* out)
{
    if (!value.isObject()) {
        return false;
    }
    // Rooted because a getter behind "x" or "y" can run script and collect garbage between the two
    // reads.
    JS::RootedObject object(cx, &value.toObject());
    // Filled apart from *out, so a failure at "y" does not leave the caller with half a vector.
    engine::Vec2 vector;
    if (!readNumber(cx, object, "x", &vector.x) || !readNumber(cx, object, "y", &vector.y)) {
        return false;
    }
    *out = vector;
    return true;
}

bool jsValueToVec3(JSContext* cx, JS::HandleValue value, engine::Vec3* out)
{
    if (!value.isObject()) {
        return false;
    }
    JS::RootedObject object(cx, &value.toObject());
    engine::Vec3 vector;
    if (!readNumber(cx, object, "x", &vector.x) || !readNumber(cx, object, "y", &vector.y) ||
        !readNumber(cx, object, "z", &vector.z)) {
        return false;
    }
    *out = vector;
    return true;
}

JSObject* vec3ToJs(JSContext* cx, const engine::Vec3& vector, bool emptyX, bool emptyY, bool emptyZ)
{
    // Index 0, passed below, selects the host's JSVec3 constructor.
    JS::RootedValueArray<3> args(cx);
    args[0].set(numberOrNull(vector.x, emptyX));
    args[1].set(numberOrNull(vector.y, emptyY));
    args[2].set(numberOrNull(vector.z, emptyZ));
    return construct(cx, 0, args);
}

JSObject* color3BToJs(JSContext* cx, const engine::Color3B& colour)
{
    const unsigned attributes = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    // The chain stops at the first step that fails, so at most one exception is pending when it is
    // reported below.
    if (!object || !JS_DefineProperty(cx, object, "r", int32_t(colour.r), attributes) ||
        !JS_DefineProperty(cx, object, "g", int32_t(colour.g), attributes) ||
        !JS_DefineProperty(cx, object, "b", int32_t(colour.b), attributes)) {
        VxScriptController* host = VxScriptController::fromContext(cx);
        if (host != nullptr) {
            host->reportPendingException();
        }
        return nullptr;
    }
    return object;
}
