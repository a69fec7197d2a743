/*
 * Gives scripts a quaternion class whose objects each own a native value, kept and freed by
 * VxJsOwnedValue. Accessors and instance functions find that value through `this`; the static
 * functions read quaternions from their arguments and answer with a new object or a number.
 * Results that are quaternions go through giveQuaternion, so they never share storage with an
 * argument.
 */
#include "bindings/VxJsQuaternion.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsOwnedValue.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "scene3d/VxMath3D.h"

#include <js/PropertySpec.h>

namespace {

using Owned = VxJsOwnedValue<engine::Quaternion>;

// The entries go by position, and the seventh is the finalizer. In another place it would not run
// on collection and the heap copy would leak.
const JSClassOps kOps = {nullptr, nullptr,         nullptr, nullptr, nullptr,
                         nullptr, Owned::finalize, nullptr, nullptr, nullptr};
const JSClass kClass = {"Quaternion", Owned::kClassFlags, &kOps, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<engine::Quaternion>(&kClass);

constexpr const char* kParseError = "[Quaternion] Error parsing arguments";
constexpr const char* kTwoQuaternions = "expecting 2 arguments, two Quternions";
constexpr const char* kInterpolation = "expecting 3 arguments, two Quternions and interpolation coefficient (number)";

// Arguments are ignored, so new Quaternion(1, 2, 3, 4) still holds the default value; fromEuler
// and the other static functions make the rest.
bool construct(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Owned::construct(cx, JS::CallArgsFromVp(argc, vp), &kClass);
}

// The accessors x, y, z and w.
template <float engine::Quaternion::*Component>
bool component(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Quaternion* q = nullptr;
    if (!Owned::thisValue(cx, args, &kClass, &q)) {
        return false;
    }
    // Null means the class's bare prototype; the result then stays the undefined that thisValue
    // has set.
    if (q != nullptr) {
        args.rval().setNumber(static_cast<double>(q->*Component));
    }
    return true;
}

// Reads the quaternion arguments from the first one on; the first that
// cannot be read fails the call with the parsing error, and the ones after it
// are not read.
bool quaternionArguments(JSContext* cx, const JS::CallArgs& args, unsigned count, engine::Quaternion* out)
{
    for (unsigned i = 0; i < count; ++i) {
        // Callers check the argument count first and give an array with room for `count` values.
        if (!jsValueToQuaternion(cx, args[i], &out[i])) {
            // An error that is already pending is kept, as it is closer to the cause; the general
            // message is used only when there is none.
            return JS_IsExceptionPending(cx) ? false : VxJsClass::fail(cx, kParseError);
        }
    }
    return true;
}

bool giveQuaternion(JSContext* cx, const JS::CallArgs& args, const engine::Quaternion& q)
{
    return Owned::give(cx, args, &kClass, q);
}

// A function of no arguments on the quaternion behind `this`: `give` sets
// the result.
template <typename Give>
bool ofThis(JSContext* cx, unsigned argc, JS::Value* vp, Give give)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Quaternion* q = nullptr;
    bool result = true;
    // A false from enter does not always mean failure: for the bare prototype `result` is true and
    // the call ends with undefined. Returning plain false there would end the script with no error
    // set.
    if (!Owned::enter(cx, args, 0, "expecting 0 arguments", &kClass, &q, &result)) {
        return result;
    }
    give(cx, args, *q);
    return true;
}

// Works on the object's own value and answers with the boolean of the native call, not with a new
// quaternion.
bool inverse(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return ofThis(cx, argc, vp, [](JSContext*, const JS::CallArgs& args, engine::Quaternion& q) {
        args.rval().setBoolean(q.inverse());
    });
}

bool toEuler(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return ofThis(cx, argc, vp, [](JSContext* cx, const JS::CallArgs& args, engine::Quaternion& q) {
        args.rval().setObjectOrNull(vec3ToJs(cx, quaternionToEuler(q)));
    });
}

bool lookAt(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Vec3 from;
    engine::Vec3 to;
    // With fewer than two arguments nothing is read and both points keep their equal default,
    // which ends in the identity as noted below. The up direction is fixed to the y axis.
    if (args.length() >= 2 && (!jsValueToVec3(cx, args[0], &from) || !jsValueToVec3(cx, args[1], &to))) {
        return JS_IsExceptionPending(cx) ? false : VxJsClass::fail(cx, "parsing arguments error");
    }
    // Equal points give the identity.
    return giveQuaternion(cx, args, quaternionLookAt(from, to, engine::Vec3(0.0f, 1.0f, 0.0f)));
}

// The angles are read in the order x, y, z, and the first that is no number stops the call.
bool fromEuler(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(3, "expecting 3 arguments - x,y,z for euler angles "),
                               [](VxJsCall& call) {
                                   float v[3];
                                   for (unsigned i = 0; i < 3; ++i) {
                                       if (!VxJsClass::toFloat(call.cx, call.args, i, &v[i])) {
                                           return false;
                                       }
                                   }
                                   return giveQuaternion(call.cx, call.args, eulerToQuaternion(v[0], v[1], v[2]));
                               });
}

bool multiply(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(2, kTwoQuaternions), [](VxJsCall& call) {
        engine::Quaternion q[2];
        if (!quaternionArguments(call.cx, call.args, 2, q)) {
            return false;
        }
        // The factors keep the script's order, which matters: quaternion products do not commute,
        // so multiply(a, b) and multiply(b, a) differ in general.
        engine::Quaternion product;
        engine::Quaternion::multiply(q[0], q[1], &product);
        return giveQuaternion(call.cx, call.args, product);
    });
}

// Serves both slerp and lerp. The native function is a template argument, so each instantiation is
// a plain function that fits the table below.
template <engine::Quaternion (*Interpolate)(const engine::Quaternion&, const engine::Quaternion&, float)>
bool interpolate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(3, kInterpolation), [](VxJsCall& call) {
        engine::Quaternion q[2];
        float t = 0.0f;
        // The coefficient is read only after both quaternions were, so a call wrong in several
        // places reports the quaternion first.
        if (!quaternionArguments(call.cx, call.args, 2, q) || !VxJsClass::toFloat(call.cx, call.args, 2, &t)) {
            return false;
        }
        return giveQuaternion(call.cx, call.args, Interpolate(q[0], q[1], t));
    });
}

bool angle(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(2, kTwoQuaternions), [](VxJsCall& call) {
        engine::Quaternion q[2];
        if (!quaternionArguments(call.cx, call.args, 2, q)) {
            return false;
        }
        return call.giveNumber(static_cast<double>(quaternionAngle(q[0], q[1])));
    });
}

// An assignment such as q.x = 1 calls noOp and not a setter of the field. With no setter at all,
// the same line would throw in strict mode. JSPROP_PERMANENT keeps scripts from deleting or
// redefining the accessors.
const JSPropertySpec kProperties[] = {
    JS_PSGS("x", component<&engine::Quaternion::x>, VxJsClass::noOp, JSPROP_PERMANENT),
    JS_PSGS("y", component<&engine::Quaternion::y>, VxJsClass::noOp, JSPROP_PERMANENT),
    JS_PSGS("z", component<&engine::Quaternion::z>, VxJsClass::noOp, JSPROP_PERMANENT),
    JS_PSGS("w", component<&engine::Quaternion::w>, VxJsClass::noOp, JSPROP_PERMANENT),
    JS_PS_END,
};

// Called on an object, as in q.toEuler().
const JSFunctionSpec kFunctions[] = {
    JS_FN("inverse", inverse, 0, VxJsClass::kFunctionAttributes),
    JS_FN("toEuler", toEuler, 0, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

// Called on the class itself, as in Quaternion.multiply(a, b), and without a look at `this`.
const JSFunctionSpec kStaticFunctions[] = {
    JS_FN("lookAt", lookAt, 3, VxJsClass::kFunctionAttributes),
    JS_FN("fromEuler", fromEuler, 3, VxJsClass::kFunctionAttributes),
    JS_FN("multiply", multiply, 2, VxJsClass::kFunctionAttributes),
    JS_FN("slerp", interpolate<engine::Quaternion::slerp>, 3, VxJsClass::kFunctionAttributes),
    JS_FN("lerp", interpolate<engine::Quaternion::lerp>, 3, VxJsClass::kFunctionAttributes),
    JS_FN("angle", angle, 2, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

// declare gives a pointer, and only whether it is null is passed on.
bool VxJsQuaternion::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declare(cx, global, &kClass, construct, kProperties, kFunctions, nullptr, kStaticFunctions) !=
           nullptr;
}
