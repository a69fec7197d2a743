/*
 * Function templates that become script natives once a component class and its script class are
 * filled in. They go through shapeRun, which hands an argument count rule and a body to
 * VxJsCall::run, except for setShapePart: it takes one or three arguments and does the same steps
 * by hand with shapeEnter and readShapeVec3. Shape setters write to the component's
 * shapeSettings() and the getters read the same settings, so a getter shows the last value set
 * whether or not a shape has been rebuilt from it. A body returns false when the native has failed
 * and true once its result is set.
 */
#pragma once

// The natives that the component and the collision components' script classes
// share: shape settings (applied at the next rebuildShape; values beyond the
// physics bounds are refused with a line of VxPhysicsGuard3D), collision mesh,
// affected assets and the owning entity. T is the component class, jsClass
// its script class.

#include "behaviours/world3d/VxShapeSettings.h"
#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsWrapper.h"
#include "models/components/VxModelComponent.h"
#include "models/objects/VxModelAsset.h"
#include "models/resources/VxModelMesh.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"

#include <js/Class.h>
#include <js/Object.h>
#include <jsapi.h>

#include <memory>
#include <string>

namespace vxjsshape {

// The start of a native: a wrong count reports the message and fails, a gone
// component "null reference".
template <class T, const JSClass* (*jsClass)()>
T* shapeEnter(JSContext* cx, const JS::CallArgs& args, bool countOk, const char* message)
{
    // The count is checked before `this`, so a wrong call on a gone component gets the count
    // message. A null return means the failure is already reported and the caller has to return
    // false at once.
    if (!countOk) {
        VxJsClass::fail(cx, message);
        return nullptr;
    }
    // A setter that succeeds gives undefined without setting a result itself. The result shares
    // its slot with the callee and not with `this`, so `this` can still be read afterwards.
    args.rval().setUndefined();
    return VxJsClass::nativeThis<T>(cx, args, jsClass());
}

// A native of the component behind `this` (VxJsCall::run).
template <class T, const JSClass* (*jsClass)(), typename... Args, typename Body>
bool shapeRun(JSContext* cx, unsigned argc, JS::Value* vp, const VxJsCall::Entry& entry, Body body)
{
    // The types in Args are read from the arguments and handed to the body after the component, as
    // setShapeType does with std::string. With no Args the body reads the arguments from the call
    // itself.
    return VxJsCall::run<T, Args...>(cx, argc, vp, jsClass(), entry, body);
}

inline bool setVec3(JSContext* cx, const JS::CallArgs& args, const engine::Vec3& vector)
{
    args.rval().setObjectOrNull(vec3ToJs(cx, vector));
    return true;
}

// The result is set once the string exists, because setString needs a real string; a failed
// conversion leaves through false.
inline bool setText(JSContext* cx, const JS::CallArgs& args, const std::string& text)
{
    JSString* string = VxJsClass::textToString(cx, text);
    if (string == nullptr) {
        return false;
    }
    args.rval().setString(string);
    return true;
}

// A vector given as one object (through jsValueToVec3; a non-object gives
// (0, 0, 0)) or as x, y, z.
inline bool readShapeVec3(JSContext* cx, const JS::CallArgs& args, engine::Vec3* out)
{
    // The count alone picks the form: one argument is an object, any other count is read as three
    // numbers. Callers must therefore have let through 1 or 3 arguments before.
    if (args.length() == 1) {
        if (!jsValueToVec3(cx, args[0], out)) {
            // A failed conversion means one of two things. With an exception pending the native
            // fails; without one the value was no vector, and the script goes on with zeros, so
            // setShapePosition(5) hands on (0, 0, 0).
            if (JS_IsExceptionPending(cx)) {
                return false;
            }
            *out = engine::Vec3();
        }
        return true;
    }
    float xyz[3] = {};
    if (!VxJsClass::toFloats(cx, args, 0, 3, false, xyz)) {
        return false;
    }
    *out = engine::Vec3(xyz[0], xyz[1], xyz[2]);
    return true;
}

// The text is stored as it comes, with no check here that it names a known kind of shape.
template <class T, const JSClass* (*jsClass)()>
bool setShapeType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return shapeRun<T, jsClass, std::string>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - type", true),
                                             [](VxJsCall&, T* component, const std::string& kind) {
                                                 component->shapeSettings().kind = kind;
                                                 return true;
                                             });
}

template <class T, const JSClass* (*jsClass)()>
bool shapeType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return shapeRun<T, jsClass>(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true),
        [](VxJsCall& call, T* component) { return setText(call.cx, call.args, component->shapeSettings().kind); });
}

template <class T, const JSClass* (*jsClass)()>
bool setMesh(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return shapeRun<T, jsClass>(
        cx, argc, vp, VxJsCall::fails(1, "expecting 1 arguments - name or object of the mesh", true),
        [](VxJsCall& call, T* component) {
            const JSClass* meshClass = VxJsClass::classOf<VxModelMesh>();
            // isObject() has to come first, since toObject() is valid on objects only. An object
            // of another class is not refused here: it falls through and is turned into text, as a
            // name would be.
            if (call.args[0].isObject() && JS::GetClass(&call.args[0].toObject()) == meshClass) {
                // The model goes straight into the settings. The cast gives an empty pointer when
                // the wrapper has no model, and that empties the mesh setting.
                component->shapeSettings().mesh =
                    std::dynamic_pointer_cast<VxModelMesh>(VxJsWrapper::modelOf(&call.args[0].toObject(), meshClass));
                return true;
            }
            std::string name;
            if (!VxJsClass::toText(call.cx, call.args, 0, &name)) {
                return false;
            }
            component->setMesh(name);
            return true;
        });
}

template <class T, const JSClass* (*jsClass)()>
bool mesh(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return shapeRun<T, jsClass>(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true),
        [](VxJsCall& call, T* component) { return call.giveModel(component->shapeSettings().mesh); });
}

template <class T, const JSClass* (*jsClass)()>
bool parentEntity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The owner is given as its script twin, which is already a value, so it goes out through
    // giveValue and not giveModel.
    return shapeRun<T, jsClass>(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true),
        [](VxJsCall& call, T* component) { return call.giveValue(twinValue(component->ownerEntity())); });
}

// The order matters: setShapePart uses these values as indexes into kCalls, so kRotation (1) must
// match "setShapeRotation".
enum class ShapePart { kPosition, kRotation, kScale };

template <class T, const JSClass* (*jsClass)(), ShapePart part>
bool setShapePart(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* component = shapeEnter<T, jsClass>(cx, args, args.length() == 1 || args.length() == 3,
                                          "expecting 1 or 3 arguments - Vec3 or x,y,z");
    engine::Vec3 value;
    // When shapeEnter gave null the arguments are not read, so no second error is raised over the
    // one already reported.
    if (component == nullptr || !readShapeVec3(cx, args, &value)) {
        return false;
    }
    // The bounds of the same settings read from game data: a value beyond
    // them never reaches a shape (the old one stays).
    static constexpr const char* kCalls[] = {"setShapePosition", "setShapeRotation", "setShapeScale"};
    // Rotation is checked as the angles the script gave, before they become a quaternion; position
    // and scale share the length bound.
    const float bound = part == ShapePart::kRotation ? VxPhysicsGuard3D::kAngle : VxPhysicsGuard3D::kLength;
    if (!VxPhysicsGuard3D::usable(value, bound)) {
        // The log line needs the model, so a component without one refuses the value silently.
        if (const std::shared_ptr<VxModelComponent> model = component->model()) {
            VxPhysicsGuard3D::logRefused(*model, kCalls[static_cast<int>(part)]);
        }
        // A refused value is no script error: the call gives undefined and the script goes on.
        return true;
    }
    // This must stay a reference; a copy would take the new value and lose it on return.
    VxShapeSettings& settings = component->shapeSettings();
    if (part == ShapePart::kPosition) {
        settings.position = value;
    } else if (part == ShapePart::kRotation) {
        // The rotation is kept as a quaternion and turned back into angles by shapePart, so a
        // script may read other angles for the same rotation, such as 10 after setting 370.
        settings.rotation = eulerToQuaternion(value);
    } else {
        settings.scale = value;
    }
    return true;
}

template <class T, const JSClass* (*jsClass)(), ShapePart part>
bool shapePart(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return shapeRun<T, jsClass>(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true),
                                [](VxJsCall& call, T* component) {
                                    const VxShapeSettings& settings = component->shapeSettings();
                                    return setVec3(call.cx, call.args,
                                                   part == ShapePart::kPosition   ? settings.position
                                                   : part == ShapePart::kRotation ? quaternionToEuler(settings.rotation)
                                                                                  : settings.scale);
                                });
}

template <class T, const JSClass* (*jsClass)()>
bool setAffectedAsset(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return shapeRun<T, jsClass>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - group or asset", true),
                                [](VxJsCall& call, T* component) {
                                    // Only a primitive string counts as a name. A number is not
                                    // converted to text here and goes on to be read as an asset.
                                    if (call.args[0].isString()) {
                                        std::string name;
                                        if (!VxJsClass::toText(call.cx, call.args, 0, &name)) {
                                            return false;
                                        }
                                        component->setAffectedAsset(name);
                                        return true;
                                    }
                                    // Tested ahead of readModel so that null and undefined get a
                                    // message of their own.
                                    if (call.args[0].isNullOrUndefined()) {
                                        return VxJsClass::fail(call.cx, "asset cannot be null");
                                    }
                                    std::shared_ptr<VxModelAsset> asset;
                                    if (!call.readModel(0, "an Asset Model", &asset)) {
                                        return false;
                                    }
                                    // readModel can succeed and still leave the pointer empty; the
                                    // native then ends here, so the component is not given an
                                    // empty asset.
                                    if (!asset) {
                                        return VxJsClass::failSilently(call.cx);
                                    }
                                    component->setAffectedAsset(asset);
                                    return true;
                                });
}

template <class T, const JSClass* (*jsClass)()>
bool affectedAsset(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return shapeRun<T, jsClass>(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments", true),
                                [](VxJsCall& call, T* component) {
                                    // A script can get two kinds of result: text when
                                    // affectedValue() is 0 or below, the asset's model when it is
                                    // above. A value of 0 gives the text, 7 the model.
                                    if (component->affectedValue() <= 0) {
                                        return setText(call.cx, call.args, component->affectedAsset());
                                    }
                                    return call.giveModel(component->affectedAssetModel());
                                });
}

} // namespace vxjsshape
