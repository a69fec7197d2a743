/*
 * Gives scripts the class "ScenePath", which reads and moves a position along the path behind
 * `this`. Every native runs through an entry made by `expecting`, so its body is also called when
 * the path is gone and must test for null before using it. Points given by scripts are multiplied
 * by kScale on the way in, and positions are divided by it on the way out; distances, the path
 * size and the tangent pass unscaled. wrap makes the script object for a path, and nativeOf leads
 * back from such an object to the path.
 */
#include "bindings/VxJsScenePath.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsWrapper.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/path/VxScenePath.h"

#include <js/Class.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

namespace {

// Flags and operations come from VxJsWrapper because wrap, through wrapRef, and refOf work on
// these objects. The address of this class is what nativeOf compares with.
const JSClass kClass = {"ScenePath", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};
// Registers the class under its native type during static initialisation. The Scene bindings reach
// it that way, through classOf, since kClass is local here.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxScenePath>(&kClass);

// Node units for one physics unit: multiply to go from script to engine, and multiply by 1 /
// kScale to go back.
constexpr float kScale = VxEntityCc::kNodeUnitsPerModelUnit;

// A native of the path behind `this`: a wrong count reports the message and
// fails; a `this` of another class is a TypeError; the body runs with the
// path, null once it is gone (never reported).
using Natives = VxJsCall::Of<VxScenePath, &kClass>;

constexpr VxJsCall::Entry expecting(unsigned count, const char* message)
{
    // Allowing a gone path means the body gets a null pointer instead of the script getting a
    // report, so a native that uses this entry needs its own null test.
    return VxJsCall::fails(count, message).gone(VxJsCall::Gone::kAllowed);
}

bool pathPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"), [](VxJsCall& call, VxScenePath* path) {
        return call.giveNumber(path != nullptr ? static_cast<double>(path->pathPosition()) : 0.0);
    });
}

bool setPathPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(1, "expecting 1 argument"), [](VxJsCall& call, VxScenePath* path) {
        // Tested before the conversion, so on a gone path even an argument that is no number is
        // ignored without an error.
        if (path == nullptr) {
            return true;
        }
        float distance = 0.0f;
        // A failed conversion ends the call before the path has moved.
        if (!VxJsClass::toFloat(call.cx, call.args, 0, &distance)) {
            return false;
        }
        path->setPathPosition(distance);
        return true;
    });
}

bool pathSize(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"), [](VxJsCall& call, VxScenePath* path) {
        return giveVec2(call.cx, call.args, path != nullptr ? path->pathSize() : engine::Vec2(0.0f, 0.0f));
    });
}

// An entity (any of the entity classes), or any other object read as a
// point in physics units. A gone entity and null or undefined end the
// script silently; a value that is no object is refused.
bool positionOnPath(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(1, "expecting 1 arguments - Entity or Vec3"),
                        [](VxJsCall& call, VxScenePath* path) {
                            // A gone path answers 0 before the argument is looked at, so even null
                            // doesn't end the script then.
                            if (path == nullptr) {
                                return call.giveNumber(0.0);
                            }
                            // Must come before the object test, which would otherwise refuse null
                            // and undefined with a message.
                            if (call.args[0].isNullOrUndefined()) {
                                return VxJsClass::failSilently(call.cx);
                            }
                            if (!call.args[0].isObject()) {
                                return VxJsClass::wrongKind(call.cx, 0, "an Entity or a vector");
                            }
                            JSObject* object = &call.args[0].toObject();
                            float distance = 0.0f;
                            // Asked before the value is read as a vector, because an entity's twin
                            // is an object too and would otherwise be taken for a point. isOf
                            // accepts the classes of derived entities as well.
                            if (VxJsClass::isOf<VxEntityCc>(object)) {
                                const VxEntityCc* entity = VxJsClass::nativeAs<VxEntityCc>(object);
                                if (entity == nullptr) {
                                    return VxJsClass::failSilently(call.cx);
                                }
                                // The entity is passed as it is, with no scaling, unlike the point
                                // in the other branch.
                                distance = path->positionOnPath(entity, false);
                            } else {
                                engine::Vec3 point;
                                // Here a failed conversion ends the call; it isn't replaced by the
                                // origin as in the scene's ray test.
                                if (!jsValueToVec3(call.cx, call.args[0], &point)) {
                                    return false;
                                }
                                distance = path->positionOfPoint(point * kScale);
                            }
                            return call.giveNumber(static_cast<double>(distance));
                        });
}

bool anchorPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"), [](VxJsCall& call, VxScenePath* path) {
        return giveVec3(call.cx, call.args,
                        path != nullptr ? path->anchorPosition() * (1.0f / kScale) : engine::Vec3(0.0f, 0.0f, 0.0f));
    });
}

bool anchorRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"), [](VxJsCall& call, VxScenePath* path) {
        JSObject* rotation =
            quaternionToJs(call.cx, path != nullptr ? path->anchorRotation() : engine::Quaternion::IDENTITY);
        // Tested by hand because setObject takes a reference and can't express null.
        if (rotation == nullptr) {
            return false;
        }
        call.args.rval().setObject(*rotation);
        return true;
    });
}

// {position: the point at the distance in physics units, rotation: the
// path's rotation there}; outside every laid section the origin and the
// identity.
bool anchorAtPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(1, "expecting 1 arguments, float position"),
                        [](VxJsCall& call, VxScenePath* path) {
                            // No anchor is built for a gone path: the call succeeds without giving
                            // an object, so scripts must test the result before reading
                            // `position`.
                            if (path == nullptr) {
                                return true;
                            }
                            float distance = 0.0f;
                            if (!VxJsClass::toFloat(call.cx, call.args, 0, &distance)) {
                                return false;
                            }
                            // Both start values matter: the result of transformAtDistance isn't
                            // looked at, so they are the answer wherever it writes nothing.
                            engine::Vec3 position(0.0f, 0.0f, 0.0f);
                            engine::Quaternion rotation = engine::Quaternion::IDENTITY;
                            path->transformAtDistance(distance, &position, &rotation, false);
                            // Rooted because making the position and the rotation allocates and
                            // may move this object.
                            JS::RootedObject anchor(call.cx, JS_NewPlainObject(call.cx));
                            if (anchor == nullptr) {
                                return false;
                            }
                            // Rooted before the rotation is made, for the same reason. If no
                            // vector object could be made, the value is null.
                            JS::RootedValue positionValue(
                                call.cx, JS::ObjectOrNullValue(vec3ToJs(call.cx, position * (1.0f / kScale))));
                            JSObject* rotationObject = quaternionToJs(call.cx, rotation);
                            if (rotationObject == nullptr) {
                                return false;
                            }
                            // The plain pointer is rooted at once, before defining properties can
                            // start a collection.
                            JS::RootedValue rotationValue(call.cx, JS::ObjectValue(*rotationObject));
                            constexpr unsigned kAttributes = VxJsClass::kFunctionAttributes;
                            if (!JS_DefineProperty(call.cx, anchor, "position", positionValue, kAttributes) ||
                                !JS_DefineProperty(call.cx, anchor, "rotation", rotationValue, kAttributes)) {
                                return false;
                            }
                            call.args.rval().setObject(*anchor);
                            return true;
                        });
}

bool setAutoPositionUpdate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(1, "expecting 1 arguments"), [](VxJsCall& call, VxScenePath* path) {
        if (path == nullptr) {
            return true;
        }
        path->setAutoPositionUpdate(VxJsClass::toFlag(call.args, 0));
        return true;
    });
}

bool pathTangent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"), [](VxJsCall& call, VxScenePath* path) {
        // A direction and not a place, so it isn't divided by kScale as the anchor position is.
        return giveVec3(call.cx, call.args, path != nullptr ? path->pathTangent() : engine::Vec3(0.0f, 0.0f, 0.0f));
    });
}

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// The numbers only set each function's `length` property and don't limit calls; the accepted
// counts are those given to `expecting`. JS_FS_END must stay last.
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
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}

JSObject* VxJsScenePath::wrap(JSContext* cx, VxScenePath* path)
{
    // Objects made here carry kClass, so they pass the class test in nativeOf.
    return VxJsWrapper::wrapRef(cx, &kClass, path);
}

VxScenePath* VxJsScenePath::nativeOf(JSObject* object)
{
    // Null is tested first because GetClass reads the object. The exact class match is what makes
    // the cast below valid, since objects of this class are made for paths; any other object gives
    // null.
    if (object == nullptr || JS::GetClass(object) != &kClass) {
        return nullptr;
    }
    // The wrapper watches the path as an engine object.
    return static_cast<VxScenePath*>(VxJsWrapper::refOf(object));
}
