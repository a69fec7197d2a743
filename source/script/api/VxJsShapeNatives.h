/*
 * Templates of SpiderMonkey natives that read and write a component's shape settings, its mesh,
 * its affected asset and its owner. Each native wraps argc and vp in CallArgs and goes through
 * shapeEnter, which checks the argument count and finds the component behind `this`. A setter then
 * converts its argument before it changes the component, so a failed conversion leaves the old
 * value in place. A getter converts the stored value and puts it in rval. Returning false tells
 * the engine that the call failed, so a null from shapeEnter must end in false.
 */
#pragma once

// The natives that the component and the collision components' script classes
// share: shape settings (applied at the next rebuildShape), collision mesh,
// affected assets and the owning entity. T is the component class, jsClass
// its script class.

#include "models/objects/VxModelAsset.h"
#include "models/resources/VxModelMesh.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntityCc.h"
#include "script/api/VxJsClass.h"
#include "script/api/VxJsConversions.h"
#include "script/api/VxJsWrapper.h"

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
    // The count is tested before `this`, so a call that is wrong in both ways reports the count.
    if (!countOk) {
        VxJsClass::fail(cx, message);
        return nullptr;
    }
    // Setters leave undefined as their result and getters overwrite it. rval shares its slot with
    // the callee, not with `this`, so nativeThis can still read `this` afterwards.
    args.rval().setUndefined();
    return VxJsClass::nativeThis<T>(cx, args, jsClass());
}

inline bool setVec3(JSContext* cx, const JS::CallArgs& args, const engine::Vec3& vector)
{
    args.rval().setObjectOrNull(vec3ToJs(cx, vector));
    return true;
}

// Puts the text in rval; false when no script string could be made, which the native passes on as
// its own result.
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
    // Any count but 1 is read as three numbers, so the caller must have let through only 1 or 3.
    if (args.length() == 1) {
        if (!jsValueToVec3(cx, args[0], out)) {
            // A false from jsValueToVec3 has two meanings: with an exception pending the call must
            // fail, without one the value was just no vector. So a lone 5 sets (0, 0, 0), for the
            // scale too.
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

template <class T, const JSClass* (*jsClass)()>
bool setShapeType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* component = shapeEnter<T, jsClass>(cx, args, args.length() == 1, "expecting 1 argument - type");
    std::string kind;
    // The null test must stay first: after a failed shapeEnter the argument may not be there to
    // read. The text itself is stored as given, without a check against known kinds.
    if (component == nullptr || !VxJsClass::toText(cx, args, 0, &kind)) {
        return false;
    }
    component->shapeSettings().kind = kind;
    return true;
}

template <class T, const JSClass* (*jsClass)()>
bool shapeType(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* component = shapeEnter<T, jsClass>(cx, args, args.length() == 0, "expecting 0 arguments");
    return component != nullptr && setText(cx, args, component->shapeSettings().kind);
}

template <class T, const JSClass* (*jsClass)()>
bool setMesh(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* component =
        shapeEnter<T, jsClass>(cx, args, args.length() == 1, "expecting 1 arguments - name or object of the mesh");
    if (component == nullptr) {
        return false;
    }
    const JSClass* meshClass = VxJsClass::classOf<VxModelMesh>();
    // An object counts as a mesh only if its JSClass is the very one registered for VxModelMesh.
    // Its model is then shared with the settings directly, and an empty result of the cast is
    // stored as it is, so that mesh() returns null.
    if (args[0].isObject() && JS::GetClass(&args[0].toObject()) == meshClass) {
        component->shapeSettings().mesh =
            std::dynamic_pointer_cast<VxModelMesh>(VxJsWrapper::modelOf(&args[0].toObject(), meshClass));
        return true;
    }
    // Everything else, other objects included, is turned into text and looked on as a mesh name,
    // which the component handles itself.
    std::string name;
    if (!VxJsClass::toText(cx, args, 0, &name)) {
        return false;
    }
    component->setMesh(name);
    return true;
}

template <class T, const JSClass* (*jsClass)()>
bool mesh(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* component = shapeEnter<T, jsClass>(cx, args, args.length() == 0, "expecting 0 arguments");
    if (component == nullptr) {
        return false;
    }
    // Null stays the result for a component without a mesh; a wrapper that can't be made is a
    // failure instead.
    args.rval().setNull();
    if (component->shapeSettings().mesh) {
        JSObject* wrapper =
            VxJsWrapper::wrapModel(cx, VxJsClass::classOf<VxModelMesh>(), component->shapeSettings().mesh);
        if (wrapper == nullptr) {
            return false;
        }
        args.rval().setObject(*wrapper);
    }
    return true;
}

template <class T, const JSClass* (*jsClass)()>
bool parentEntity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* component = shapeEnter<T, jsClass>(cx, args, args.length() == 0, "expecting 0 arguments");
    if (component == nullptr) {
        return false;
    }
    args.rval().set(twinValue(component->ownerEntity()));
    return true;
}

// Chooses the field at compile time. A native has a fixed signature with no room for such a
// choice, so each part becomes an instantiation of its own.
enum class ShapePart { kPosition, kRotation, kScale };

template <class T, const JSClass* (*jsClass)(), ShapePart part>
bool setShapePart(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* component = shapeEnter<T, jsClass>(cx, args, args.length() == 1 || args.length() == 3,
                                          "expecting 1 or 3 arguments - Vec3 or x,y,z");
    engine::Vec3 value;
    if (component == nullptr || !readShapeVec3(cx, args, &value)) {
        return false;
    }
    VxShapeSettings& settings = component->shapeSettings();
    if (part == ShapePart::kPosition) {
        settings.position = value;
    } else if (part == ShapePart::kRotation) {
        // Scripts give Euler angles but the settings hold a quaternion; position and scale are
        // stored as they come.
        settings.rotation = eulerToQuaternion(value);
    } else {
        settings.scale = value;
    }
    return true;
}

template <class T, const JSClass* (*jsClass)(), ShapePart part>
bool shapePart(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* component = shapeEnter<T, jsClass>(cx, args, args.length() == 0, "expecting 0 arguments");
    if (component == nullptr) {
        return false;
    }
    const VxShapeSettings& settings = component->shapeSettings();
    // The rotation is converted back from the quaternion, so a script may read other angles than
    // it set, though they describe the same rotation.
    return setVec3(cx, args,
                   part == ShapePart::kPosition   ? settings.position
                   : part == ShapePart::kRotation ? quaternionToEuler(settings.rotation)
                                                  : settings.scale);
}

template <class T, const JSClass* (*jsClass)()>
bool setAffectedAsset(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* component = shapeEnter<T, jsClass>(cx, args, args.length() == 1, "expecting 1 argument - group or asset");
    if (component == nullptr) {
        return false;
    }
    // Only a real string is taken as a name. A number such as 7 ends in wrongKind below, whereas
    // setMesh would turn it into text.
    if (args[0].isString()) {
        std::string name;
        if (!VxJsClass::toText(cx, args, 0, &name)) {
            return false;
        }
        component->setAffectedAsset(name);
        return true;
    }
    // Tested before the class check so that null and undefined get a message of their own.
    if (args[0].isNullOrUndefined()) {
        return VxJsClass::fail(cx, "asset cannot be null");
    }
    const JSClass* assetClass = VxJsClass::classOf<VxModelAsset>();
    if (!args[0].isObject() || JS::GetClass(&args[0].toObject()) != assetClass) {
        return VxJsClass::wrongKind(cx, 0, "an Asset Model");
    }
    auto asset = std::dynamic_pointer_cast<VxModelAsset>(VxJsWrapper::modelOf(&args[0].toObject(), assetClass));
    // The object has the right class but yields no asset model, so the call fails and the
    // component keeps its old asset.
    if (!asset) {
        return VxJsClass::failSilently(cx);
    }
    component->setAffectedAsset(asset);
    return true;
}

template <class T, const JSClass* (*jsClass)()>
bool affectedAsset(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* component = shapeEnter<T, jsClass>(cx, args, args.length() == 0, "expecting 0 arguments");
    if (component == nullptr) {
        return false;
    }
    // The sign picks the form of the answer: 0 or less returns the stored text, while 1 or more
    // returns the asset's wrapper, or null when affectedAssetModel() finds none.
    if (component->affectedValue() <= 0) {
        return setText(cx, args, component->affectedAsset());
    }
    args.rval().setNull();
    if (std::shared_ptr<VxModelAsset> asset = component->affectedAssetModel()) {
        JSObject* wrapper = VxJsWrapper::wrapModel(cx, VxJsClass::classOf<VxModelAsset>(), asset);
        if (wrapper == nullptr) {
            return false;
        }
        args.rval().setObject(*wrapper);
    }
    return true;
}

} // namespace vxjsshape
