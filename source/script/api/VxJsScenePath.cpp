/*
 * Exposes a VxScenePath to scripts as natives that read it, move it and query points along it.
 * `wrap` makes the script object for a path, and `init` declares the class with the natives in
 * `kFunctions`. Every native first goes through `enter`, which checks the call and finds the path
 * with `nativeOf`, then converts its arguments, asks the path and converts the answer. Points
 * cross the border in physics units and are scaled by `kScale`, while distances along the path,
 * its size and its tangent pass unscaled. When the path is gone, the natives still succeed, with
 * zeros, the identity or undefined.
 */
#include "script/api/VxJsScenePath.h"

#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/path/VxScenePath.h"
#include "script/api/VxJsClass.h"
#include "script/api/VxJsConversions.h"
#include "script/api/VxJsWrapper.h"

#include <js/Class.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

namespace {

// The address of this object is the identity of the class: `enter` and `nativeOf` compare against
// `&kClass`, so an object made with a copy of it would be refused.
const JSClass kClass = {"ScenePath", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};

// Multiply by it on the way in to the path, by its inverse on the way out. If it were 10, a
// script's point (1, 2, 3) would reach the path as (10, 20, 30).
constexpr float kScale = VxEntityCc::kNodeUnitsPerModelUnit;

// The start of a native: a wrong count reports the message and fails; a
// `this` of another class is a TypeError. False ends the native with `*ok`
// as its outcome; true goes on with the path, null once it is gone (never
// reported).
bool enter(JSContext* cx, const JS::CallArgs& args, unsigned count, const char* message, VxScenePath** path, bool* ok)
{
    *path = nullptr;
    // The match is exact, so surplus arguments fail just like missing ones. Natives that ask for 1
    // rely on this when they read `args[0]` unchecked.
    if (args.length() != count) {
        *ok = VxJsClass::fail(cx, message);
        return false;
    }
    // Has to come before `toObject()` below, which needs `this` to be an object; a script can call
    // the function with any `this`.
    if (!VxJsClass::thisIsOf(args, {&kClass})) {
        VxJsClass::reportIncompatibleThis(cx, args, &kClass);
        *ok = false;
        return false;
    }
    *path = VxJsScenePath::nativeOf(&args.thisv().toObject());
    // Setters, and natives that stop at a gone path, return without touching the result again, so
    // the script gets undefined from them.
    args.rval().setUndefined();
    *ok = true;
    return true;
}

bool pathPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScenePath* path = nullptr;
    bool ok = true;
    if (!enter(cx, args, 0, "expecting 0 arguments", &path, &ok)) {
        return ok;
    }
    // A gone path reads as 0, which a script cannot tell from a path standing at distance 0.
    args.rval().setNumber(path != nullptr ? static_cast<double>(path->pathPosition()) : 0.0);
    return true;
}

bool setPathPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScenePath* path = nullptr;
    bool ok = true;
    // With a gone path `ok` is still true, so the call succeeds and does nothing; the argument is
    // not even converted.
    if (!enter(cx, args, 1, "expecting 1 argument", &path, &ok) || path == nullptr) {
        return ok;
    }
    float distance = 0.0f;
    if (!VxJsClass::toFloat(cx, args, 0, &distance)) {
        return false;
    }
    path->setPathPosition(distance);
    return true;
}

bool pathSize(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScenePath* path = nullptr;
    bool ok = true;
    if (!enter(cx, args, 0, "expecting 0 arguments", &path, &ok)) {
        return ok;
    }
    return giveVec2(cx, args, path != nullptr ? path->pathSize() : engine::Vec2(0.0f, 0.0f));
}

// An entity (any of the entity classes), or any other object read as a
// point in physics units. A gone entity and null or undefined end the
// script silently; a value that is no object is refused.
bool positionOnPath(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScenePath* path = nullptr;
    bool ok = true;
    if (!enter(cx, args, 1, "expecting 1 arguments - Entity or Vec3", &path, &ok)) {
        return ok;
    }
    // Tested before the argument, so on a gone path even null or a number gives 0 and no failure.
    if (path == nullptr) {
        args.rval().setNumber(0.0);
        return true;
    }
    // Must precede the `isObject` test, which is false for null and undefined too and would turn
    // the silent end into a refusal.
    if (args[0].isNullOrUndefined()) {
        return VxJsClass::failSilently(cx);
    }
    if (!args[0].isObject()) {
        return VxJsClass::wrongKind(cx, 0, "an Entity or a vector");
    }
    JSObject* object = &args[0].toObject();
    float distance = 0.0f;
    if (VxJsClass::isOf<VxEntityCc>(object)) {
        const VxEntityCc* entity = VxJsClass::nativeAs<VxEntityCc>(object);
        // The class matched, so null here means the entity is gone. It must not fall through to
        // the vector branch.
        if (entity == nullptr) {
            return VxJsClass::failSilently(cx);
        }
        distance = path->positionOnPath(entity, false);
    } else {
        engine::Vec3 point;
        if (!jsValueToVec3(cx, args[0], &point)) {
            return false;
        }
        distance = path->positionOfPoint(point * kScale);
    }
    args.rval().setNumber(static_cast<double>(distance));
    return true;
}

bool anchorPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScenePath* path = nullptr;
    bool ok = true;
    if (!enter(cx, args, 0, "expecting 0 arguments", &path, &ok)) {
        return ok;
    }
    // The reverse of the scaling in `positionOnPath`, so a point read here can be passed back
    // there.
    return giveVec3(cx, args,
                    path != nullptr ? path->anchorPosition() * (1.0f / kScale) : engine::Vec3(0.0f, 0.0f, 0.0f));
}

bool anchorRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScenePath* path = nullptr;
    bool ok = true;
    if (!enter(cx, args, 0, "expecting 0 arguments", &path, &ok)) {
        return ok;
    }
    JSObject* rotation = quaternionToJs(cx, path != nullptr ? path->anchorRotation() : engine::Quaternion::IDENTITY);
    if (rotation == nullptr) {
        return false;
    }
    args.rval().setObject(*rotation);
    return true;
}

// {position: the point at the distance in physics units, rotation: the
// path's rotation there}; outside every laid section the origin and the
// identity.
bool anchorAtPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScenePath* path = nullptr;
    bool ok = true;
    // On a gone path the result is undefined and no object is built, so a script must check it
    // before reading `position`.
    if (!enter(cx, args, 1, "expecting 1 arguments, float position", &path, &ok) || path == nullptr) {
        return ok;
    }
    float distance = 0.0f;
    if (!VxJsClass::toFloat(cx, args, 0, &distance)) {
        return false;
    }
    // These starting values are what the script receives if `transformAtDistance` leaves its
    // outputs untouched.
    engine::Vec3 position(0.0f, 0.0f, 0.0f);
    engine::Quaternion rotation = engine::Quaternion::IDENTITY;
    path->transformAtDistance(distance, &position, &rotation, false);
    JS::RootedObject anchor(cx, JS_NewPlainObject(cx));
    if (anchor == nullptr) {
        return false;
    }
    // Rooted at once, because creating the rotation object next can trigger a garbage collection.
    JS::RootedValue positionValue(cx, JS::ObjectOrNullValue(vec3ToJs(cx, position * (1.0f / kScale))));
    JSObject* rotationObject = quaternionToJs(cx, rotation);
    if (rotationObject == nullptr) {
        return false;
    }
    // Moves the raw pointer into a root before the property definitions, which can allocate as
    // well.
    JS::RootedValue rotationValue(cx, JS::ObjectValue(*rotationObject));
    constexpr unsigned kAttributes = VxJsClass::kFunctionAttributes;
    if (!JS_DefineProperty(cx, anchor, "position", positionValue, kAttributes) ||
        !JS_DefineProperty(cx, anchor, "rotation", rotationValue, kAttributes)) {
        return false;
    }
    args.rval().setObject(*anchor);
    return true;
}

bool setAutoPositionUpdate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScenePath* path = nullptr;
    bool ok = true;
    if (!enter(cx, args, 1, "expecting 1 arguments", &path, &ok) || path == nullptr) {
        return ok;
    }
    // Unlike `toFloat`, `toFlag` has no failure to hand on, so nothing is checked here.
    path->setAutoPositionUpdate(VxJsClass::toFlag(args, 0));
    return true;
}

bool pathTangent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxScenePath* path = nullptr;
    bool ok = true;
    if (!enter(cx, args, 0, "expecting 0 arguments", &path, &ok)) {
        return ok;
    }
    // A direction rather than a point, hence no division by `kScale`; a gone path gives the zero
    // vector.
    return giveVec3(cx, args, path != nullptr ? path->pathTangent() : engine::Vec3(0.0f, 0.0f, 0.0f));
}

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// `JS_FS_END` must stay last, since the engine reads the table up to it and is given no length.
const JSFunctionSpec kFunctions[] = {
    JS_FN("pathPosition", pathPosition, 0, kAttrs),
    JS_FN("setPathPosition", setPathPosition, 0, kAttrs),
    JS_FN("pathSize", pathSize, 0, kAttrs),
    JS_FN("positionOnPath", positionOnPath, 1, kAttrs),
    JS_FN("anchorPosition", anchorPosition, 0, kAttrs),
    JS_FN("anchorRotationQuat", anchorRotationQuat, 0, kAttrs),
    JS_FN("anchorAtPosition", anchorAtPosition, 3, kAttrs),
    JS_FN("setAutoPositionUpdate", setAutoPositionUpdate, 1, kAttrs),
    JS_FN("pathTangent", pathTangent, 0, kAttrs),
    JS_FS_END,
};

} // namespace

bool VxJsScenePath::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith<VxScenePath>(cx, global, &kClass, kFunctions);
}

JSObject* VxJsScenePath::wrap(JSContext* cx, VxScenePath* path)
{
    return VxJsWrapper::wrapRef(cx, &kClass, path);
}

// Null stands for a wrong object as well as for a gone path. `enter` has already checked the
// class, so there it can only mean gone. The class test guards the cast below, which checks
// nothing itself.
VxScenePath* VxJsScenePath::nativeOf(JSObject* object)
{
    if (object == nullptr || JS::GetClass(object) != &kClass) {
        return nullptr;
    }
    // The wrapper watches the path as an engine object.
    return static_cast<VxScenePath*>(VxJsWrapper::refOf(object));
}
