/*
 * Gives scripts a 4x4 matrix value, where each script object holds an engine::Mat4 reached through
 * Owned. Natives called on an object fetch its matrix, read their numbers and change it in place;
 * the static ones read their arguments into locals and hand the result to giveMatrix, which wraps
 * it in a new script object. Argument counts are checked before an argument is read, and a native
 * returns false once a read fails. The tables at the end bind these natives to script names, and
 * init passes them on to the engine.
 */
#include "bindings/VxJsMat4.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsOwnedValue.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

#include <js/Array.h>
#include <js/PropertySpec.h>

#include <string>

namespace {

using Owned = VxJsOwnedValue<engine::Mat4>;

// The seventh entry is the finalizer, which the garbage collector calls when a script matrix dies;
// the order of the entries is fixed by JSClassOps.
const JSClassOps kOps = {nullptr, nullptr,         nullptr, nullptr, nullptr,
                         nullptr, Owned::finalize, nullptr, nullptr, nullptr};
const JSClass kClass = {"Mat4", Owned::kClassFlags, &kOps, nullptr, nullptr, nullptr};
// The flag itself is not read. It exists so that its initializer runs standsFor during static
// initialization, before a script can use the class.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<engine::Mat4>(&kClass);

bool construct(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Owned::construct(cx, JS::CallArgsFromVp(argc, vp), &kClass);
}

// Reads count numbers from the arguments.
bool readNumbers(JSContext* cx, const JS::CallArgs& args, unsigned count, float* out)
{
    // Callers pass the same count that they demanded from the argument check, and out must have
    // room for that many floats. On a failed conversion the earlier entries are already written,
    // so callers drop the whole buffer.
    for (unsigned i = 0; i < count; ++i) {
        if (!VxJsClass::toFloat(cx, args, i, &out[i])) {
            return false;
        }
    }
    return true;
}

// Getter behind the property arr. It builds a new array on each read, so a script that edits the
// array leaves the matrix as it was. The order is the storage order, column by column: for a
// translation by (2, 3, 4), entries 12, 13 and 14 are 2, 3 and 4.
bool arr(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Mat4* matrix = nullptr;
    if (!Owned::thisValue(cx, args, &kClass, &matrix) || matrix == nullptr) {
        // Returning false without a pending exception would end the script with an error that it
        // cannot catch, so failure is reported only when an exception is there.
        return !JS_IsExceptionPending(cx);
    }
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 16));
    if (!array) {
        return false;
    }
    for (uint32_t i = 0; i < 16; ++i) {
        if (!JS_SetElement(cx, array, i, static_cast<double>(matrix->m[i]))) {
            return false;
        }
    }
    args.rval().setObject(*array);
    return true;
}

// translate, rotate and scale: exactly count numbers, then the change of
// this matrix in place.
bool changeInPlace(JSContext* cx, unsigned argc, JS::Value* vp, unsigned count, const char* message,
                   void (*change)(engine::Mat4&, const float*))
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Mat4* matrix = nullptr;
    bool result = true;
    // When enter stops the call, result holds what the native has to return, so it is passed on as
    // it is.
    if (!Owned::enter(cx, args, count, message, &kClass, &matrix, &result)) {
        return result;
    }
    // Four is the largest count that a caller passes, for rotate; a native with more numbers needs
    // a larger buffer.
    float v[4];
    if (!readNumbers(cx, args, count, v)) {
        return false;
    }
    // Runs only after all the numbers were read, so a call with a bad argument leaves the matrix
    // unchanged instead of half changed.
    change(*matrix, v);
    return true;
}

bool translate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // that changeInPlace takes.
    return changeInPlace(cx, argc, vp, 3, "expecting 3 arguments, xyz position",
                         [](engine::Mat4& m, const float* v) { m.translate(v[0], v[1], v[2]); });
}

bool rotate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The axis comes first and the angle last, in radians: (0, 0, 1, 1.5708) is a quarter turn
    // about z.
    return changeInPlace(cx, argc, vp, 4, "expecting 4 arguments, xyz axis and angle",
                         [](engine::Mat4& m, const float* v) { m.rotate(engine::Vec3(v[0], v[1], v[2]), v[3]); });
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return changeInPlace(cx, argc, vp, 3, "expecting 3 arguments, xyz scale",
                         [](engine::Mat4& m, const float* v) { m.scale(v[0], v[1], v[2]); });
}

// Sets a new Mat4 of the matrix as the result.
bool giveMatrix(JSContext* cx, const JS::CallArgs& args, const engine::Mat4& matrix)
{
    return Owned::give(cx, args, &kClass, matrix);
}

bool createOrthographic(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(
        cx, argc, vp, VxJsCall::fails(6, "expecting 6 argument - left, right, bottom, top, near, far"),
        [](VxJsCall& call) {
            float v[6];
            if (!readNumbers(call.cx, call.args, 6, v)) {
                return false;
            }
            engine::Mat4 matrix;
            // The six numbers go on in the order that the message names. With (0, 800, 0, 600, -1,
            // 1), x = 0 maps to -1, x = 800 to 1, and the point (400, 300) lands in the middle.
            engine::Mat4::createOrthographicOffCenter(v[0], v[1], v[2], v[3], v[4], v[5], &matrix);
            return giveMatrix(call.cx, call.args, matrix);
        });
}

bool createTranslation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(
        cx, argc, vp, VxJsCall::fails(3, "expecting 3 arguments - x,y,z for position"), [](VxJsCall& call) {
            float v[3];
            if (!readNumbers(call.cx, call.args, 3, v)) {
                return false;
            }
            return giveMatrix(call.cx, call.args, engine::Mat4::createTranslation(v[0], v[1], v[2]));
        });
}

bool createRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - Quaternion"),
                               [](VxJsCall& call) {
                                   // An unreadable quaternion is the identity: the call goes on.
                                   engine::Quaternion rotation;
                                   return jsValueToQuaternionOrIdentity(call.cx, call.args[0], &rotation) &&
                                          giveMatrix(call.cx, call.args, engine::Mat4::createRotation(rotation));
                               });
}

bool createIdentity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                               [](VxJsCall& call) { return giveMatrix(call.cx, call.args, engine::Mat4::IDENTITY); });
}

// Reads a Mat4 argument; otherwise warns "input is not Mat4" and fails with
// "Error processing arguments".
bool matrixArgument(JSContext* cx, const JS::CallArgs& args, unsigned index, engine::Mat4* out)
{
    if (jsValueToMat4(cx, args[index], out)) {
        return true;
    }
    VxJsClass::warning(cx, "input is not Mat4");
    return VxJsClass::fail(cx, "Error processing arguments");
}

bool multiply(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2) {
        // The count is checked by hand here because the message quotes it: three arguments give
        // "wrong number of arguments: 3, was expecting 2".
        std::string message = "wrong number of arguments: " + std::to_string(args.length()) + ", was expecting 2";
        return VxJsClass::fail(cx, message.c_str());
    }
    engine::Mat4 a;
    engine::Mat4 b;
    if (!matrixArgument(cx, args, 0, &a) || !matrixArgument(cx, args, 1, &b)) {
        return false;
    }
    // The order matters, since the right matrix acts on a point first. With a moving by (1, 0, 0)
    // and b scaling by 2, the point (1, 0, 0) becomes (2, 0, 0) and then (3, 0, 0); swapped, it
    // would become (4, 0, 0).
    return giveMatrix(cx, args, a * b);
}

// transformPoint and transformVector: m applied to (v, w), the first three
// components.
bool transform(JSContext* cx, unsigned argc, JS::Value* vp, float w)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2) {
        return VxJsClass::fail(cx, "expecting 2 argument - Mat4 and Vec3");
    }
    engine::Mat4 matrix;
    if (!matrixArgument(cx, args, 0, &matrix)) {
        return false;
    }
    engine::Vec3 v;
    if (!jsValueToVec3(cx, args[1], &v)) {
        // The conversion may have raised its own exception; that one is kept, and the general
        // message is used only when none is pending.
        return JS_IsExceptionPending(cx) ? false : VxJsClass::fail(cx, "Error processing arguments");
    }
    engine::Vec4 result;
    // The w passed in decides whether the translation counts. The w of the result is dropped
    // without a division, so a projection matrix gives coordinates before the perspective divide.
    matrix.transformVector(engine::Vec4(v.x, v.y, v.z, w), &result);
    JSObject* object = vec3ToJs(cx, engine::Vec3(result.x, result.y, result.z));
    args.rval().setObjectOrNull(object);
    return true;
}

// With w = 1 the translation applies: a matrix moving by (5, 0, 0) takes (1, 2, 3) to (6, 2, 3).
bool transformPoint(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return transform(cx, argc, vp, 1.0f);
}

// With w = 0 the translation drops out, as directions need: the same matrix leaves (1, 2, 3) as it
// is, while rotation and scale still act.
bool transformVector(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return transform(cx, argc, vp, 0.0f);
}

// Works on a local matrix read from the argument and gives the inverse as a new object.
bool inverse(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - Mat4"), [](VxJsCall& call) {
        engine::Mat4 matrix;
        if (!matrixArgument(call.cx, call.args, 0, &matrix)) {
            return false;
        }
        // A singular matrix stays as it is.
        return giveMatrix(call.cx, call.args, matrix.getInversed());
    });
}

// The setter that does nothing lets an assignment to arr pass quietly; with a getter alone, strict
// mode code would get a TypeError. The permanent attribute keeps scripts from deleting or
// redefining the property.
const JSPropertySpec kProperties[] = {JS_PSGS("arr", arr, VxJsClass::noOp, JSPROP_PERMANENT), JS_PS_END};

// The number in each entry only sets the length that scripts see on the function. The natives
// check the argument count themselves.
const JSFunctionSpec kFunctions[] = {
    JS_FN("translate", translate, 3, VxJsClass::kFunctionAttributes),
    JS_FN("rotate", rotate, 3, VxJsClass::kFunctionAttributes),
    JS_FN("scale", scale, 3, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

// These sit on the constructor, as in Mat4.multiply(a, b), and use no this object.
const JSFunctionSpec kStaticFunctions[] = {
    JS_FN("createOrthographic", createOrthographic, 6, VxJsClass::kFunctionAttributes),
    JS_FN("createTranslation", createTranslation, 3, VxJsClass::kFunctionAttributes),
    JS_FN("createRotation", createRotation, 1, VxJsClass::kFunctionAttributes),
    JS_FN("createIdentity", createIdentity, 0, VxJsClass::kFunctionAttributes),
    JS_FN("multiply", multiply, 2, VxJsClass::kFunctionAttributes),
    JS_FN("transformPoint", transformPoint, 2, VxJsClass::kFunctionAttributes),
    JS_FN("transformVector", transformVector, 2, VxJsClass::kFunctionAttributes),
    JS_FN("inverse", inverse, 1, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

bool VxJsMat4::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declare(cx, global, &kClass, construct, kProperties, kFunctions, nullptr, kStaticFunctions) !=
           nullptr;
}
