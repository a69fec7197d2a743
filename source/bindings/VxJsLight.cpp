/*
 * Implements the script functions that the sun, point light and spot light have in common. Every
 * native except isRemoved starts in enter, which checks the argument count and `this` and fills a
 * Target with the entity, the node to turn and the light; the getter, setNumber and setVector
 * templates wrap that step, and small lambdas do the actual read or write. The list of classes
 * passed along decides which lights a native accepts. Arguments are converted only after enter has
 * succeeded, and the light is changed only after the conversion has.
 */
#include "bindings/VxJsLight.h"

#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "scene3d/VxEntityLightCc.h"
#include "scene3d/entities/VxEntityLightSunCc.h"
#include "scene3d/entities/VxEntityPointLightCc.h"
#include "scene3d/entities/VxEntitySpotLightCc.h"

#include <js/Class.h>
#include <js/Object.h>
#include <jsapi.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

// Positions cross to scripts in script units: node units divided by this.
constexpr float kUnit = VxEntityCc::kNodeUnitsPerModelUnit;

const char* const kExpectingZero = "expecting 0 arguments";

// What a light native works on.
struct Target {
    // The owner of the light: position, visibility and removal go through it.
    VxEntityCc* entity = nullptr;
    // The node whose rotation aims the light.
    engine::Node* turned = nullptr;
    // The light node itself, which holds colour, intensity, range and cut-off angle.
    VxEntityLightCc* light = nullptr;
};

// The light entity behind `this`, an object of one of the classes, for a
// call of exactly `count` arguments; false (reported) for another count, a
// `this` of another class or an entity gone.
bool enter(JSContext* cx, const JS::CallArgs& args, std::initializer_list<const JSClass*> classes, unsigned count,
           const char* message, Target* target)
{
    // The count must match exactly, so surplus arguments fail as well. It is tested before `this`,
    // so a call wrong in both ways reports the count message.
    if (args.length() != count) {
        return VxJsClass::fail(cx, message);
    }
    // The class check reports with the callee, which the result slot holds until set.
    void* native = VxJsClass::nativeThis<void>(cx, args, classes);
    if (native == nullptr) {
        return false;
    }
    // Gives the setters and remove their undefined result; getters overwrite it. It has to stay
    // below the class check, which still needs the callee from this slot.
    args.rval().setUndefined();
    // The private slot holds the entity as its own class made its twin.
    const JSClass* actual = JS::GetClass(&args.thisv().toObject());
    // A void pointer may only be cast back to the type it was stored from, so the class of the
    // object picks the cast. Casting a spot light straight to the point light type would skip the
    // base class adjustment the compiler makes; here it is cast to its own type first and then
    // converted.
    if (actual == VxJsClass::classOf<VxEntityLightSunCc>()) {
        // The sun's light fills both the turned and the light field, whereas a placed light turns
        // its entity node.
        auto* sun = static_cast<VxEntityLightSunCc*>(native);
        *target = {sun, sun->light(), sun->light()};
    } else {
        VxEntityPointLightCc* point = actual == VxJsClass::classOf<VxEntitySpotLightCc>()
                                          ? static_cast<VxEntitySpotLightCc*>(native)
                                          : static_cast<VxEntityPointLightCc*>(native);
        *target = {point, point, point->light()};
    }
    return target->light != nullptr;
}

std::initializer_list<const JSClass*> allLights()
{
    // The list must be static: an initializer_list only refers to its array, and that array lives
    // as long as the list object it initialised. Returning a braced list directly would leave the
    // caller with a dead array. The class lookups run once, on the first call.
    static const std::initializer_list<const JSClass*> classes = {VxJsClass::classOf<VxEntityLightSunCc>(),
                                                                  VxJsClass::classOf<VxEntityPointLightCc>(),
                                                                  VxJsClass::classOf<VxEntitySpotLightCc>()};
    return classes;
}

std::initializer_list<const JSClass*> placedLights()
{
    // Static for the same reason as in allLights. The sun is left out, so calling one of these
    // natives on it fails the class check.
    static const std::initializer_list<const JSClass*> classes = {VxJsClass::classOf<VxEntityPointLightCc>(),
                                                                  VxJsClass::classOf<VxEntitySpotLightCc>()};
    return classes;
}

// A getter of no arguments: `give` sets the result.
template <typename Give>
bool getter(JSContext* cx, unsigned argc, JS::Value* vp, std::initializer_list<const JSClass*> classes, Give give)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Target target;
    // The short circuit matters: `give` reads pointers from target that are filled only when enter
    // succeeds.
    return enter(cx, args, classes, 0, kExpectingZero, &target) && give(cx, args, target);
}

// A setter of one number, handed over as a float.
template <typename Apply>
bool setNumber(JSContext* cx, unsigned argc, JS::Value* vp, std::initializer_list<const JSClass*> classes,
               const char* message, Apply apply)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Target target;
    float value = 0.0f;
    // The order keeps a rejected call from converting its argument, which could run script code. A
    // failed conversion returns before apply, leaving the light as it was.
    if (!enter(cx, args, classes, 1, message, &target) || !VxJsClass::toFloat(cx, args, 0, &value)) {
        return false;
    }
    apply(target, value);
    return true;
}

// A setter of one vector object (any other value reads as (0, 0, 0)).
template <typename Apply>
bool setVector(JSContext* cx, unsigned argc, JS::Value* vp, std::initializer_list<const JSClass*> classes,
               const char* message, Apply apply)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Target target;
    engine::Vec3 vector;
    // args[0] is read only after enter has confirmed that there is exactly one argument.
    if (!enter(cx, args, classes, 1, message, &target) || !jsValueToVec3OrZero(cx, args[0], &vector)) {
        return false;
    }
    apply(target, vector);
    return true;
}

bool giveNumber(const JS::CallArgs& args, float value)
{
    // Script numbers are doubles, so a float such as 0.1f arrives as about 0.10000000149 and does
    // not equal the script's 0.1.
    args.rval().setNumber(static_cast<double>(value));
    return true;
}

} // namespace

engine::Vec3 VxJsLight::foldRotation(const engine::Vec3& degrees)
{
    // The leading :: selects the free function. Without it the name would resolve to this member,
    // which would then call itself endlessly.
    return ::foldRotation(degrees);
}

bool VxJsLight::rotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, allLights(), [](JSContext* cx, const JS::CallArgs& args, const Target& target) {
        // Reads the turned node and not the entity, so for the sun this is the rotation of its
        // light.
        return giveVec3(cx, args, target.turned->getRotation3D());
    });
}

bool VxJsLight::rotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, allLights(), [](JSContext* cx, const JS::CallArgs& args, const Target& target) {
        return giveObject(args, quaternionToJs(cx, target.turned->getRotationQuat()));
    });
}

bool VxJsLight::color(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, allLights(), [](JSContext* cx, const JS::CallArgs& args, const Target& target) {
        return giveVec3(cx, args, target.light->color());
    });
}

bool VxJsLight::intensity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, allLights(), [](JSContext*, const JS::CallArgs& args, const Target& target) {
        return giveNumber(args, target.light->intensity());
    });
}

bool VxJsLight::position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, placedLights(), [](JSContext* cx, const JS::CallArgs& args, const Target& target) {
        // Inverse of the scaling in setPosition. With the 50 node units per script unit given in
        // the header, a node at x = 100 reads as 2.
        return giveVec3(cx, args, target.entity->getPosition3D() / kUnit);
    });
}

bool VxJsLight::setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Scales from script to node units: a script x of 2 puts the node at 100. The position set is
    // the entity's own, relative to its parent node.
    return setVector(
        cx, argc, vp, placedLights(), "expecting 1 arguments - position",
        [](const Target& target, const engine::Vec3& position) { target.entity->setPosition3D(position * kUnit); });
}

bool VxJsLight::setRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setRotationOf(cx, argc, vp, placedLights(), "expecting 1 arguments - rotation");
}

bool VxJsLight::setRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setRotationQuatOf(cx, argc, vp, placedLights(), "expecting 1 arguments - rotation");
}

bool VxJsLight::isVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, placedLights(), [](JSContext*, const JS::CallArgs& args, const Target& target) {
        args.rval().setBoolean(target.entity->isVisible());
        return true;
    });
}

bool VxJsLight::setVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Target target;
    if (!enter(cx, args, placedLights(), 1, "expecting 1 arguments - visibility", &target)) {
        return false;
    }
    // toFlag takes no context and returns the flag directly, so there is no conversion failure to
    // handle here, unlike in the number and vector setters.
    target.entity->setVisible(VxJsClass::toFlag(args, 0));
    return true;
}

bool VxJsLight::range(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, placedLights(), [](JSContext*, const JS::CallArgs& args, const Target& target) {
        return giveNumber(args, target.light->range());
    });
}

bool VxJsLight::setRange(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setNumber(cx, argc, vp, placedLights(), "expecting 1 arguments - range",
                     [](const Target& target, float range) { target.light->setRange(range); });
}

bool VxJsLight::remove(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Uses the getter form only for its checks: the lambda sets no result, so the undefined from
    // enter stands.
    return getter(cx, argc, vp, placedLights(), [](JSContext*, const JS::CallArgs&, const Target& target) {
        target.entity->remove();
        return true;
    });
}

bool VxJsLight::isRemoved(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // enter cannot be used here, because it fails for an entity that is gone, which is the very
    // case this must answer. The shared check takes a single class, so the spot light's is chosen
    // when `this` is one, and the point light's in every other case; a `this` of some third class
    // is therefore checked against the point light.
    const JSClass* jsClass = VxJsClass::thisIsOf(args, {VxJsClass::classOf<VxEntitySpotLightCc>()})
                                 ? VxJsClass::classOf<VxEntitySpotLightCc>()
                                 : VxJsClass::classOf<VxEntityPointLightCc>();
    return VxJsClass::isRemoved(cx, args, jsClass);
}

bool VxJsLight::cutOffAngle(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The braced list lives until the end of this full expression, which covers the whole call, so
    // it needs no static storage.
    return getter(cx, argc, vp, {VxJsClass::classOf<VxEntitySpotLightCc>()},
                  [](JSContext*, const JS::CallArgs& args, const Target& target) {
                      return giveNumber(args, target.light->cutOffAngle());
                  });
}

bool VxJsLight::setCutOffAngle(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setNumber(cx, argc, vp, {VxJsClass::classOf<VxEntitySpotLightCc>()}, "expecting 1 arguments - angle",
                     [](const Target& target, float degrees) { target.light->setCutOffAngle(degrees); });
}

bool VxJsLight::setRotationOf(JSContext* cx, unsigned argc, JS::Value* vp,
                              std::initializer_list<const JSClass*> classes, const char* message)
{
    // Inside this member the unqualified name finds VxJsLight::foldRotation, so the angles are
    // folded before they reach the node and rotation() may read back other numbers than were set.
    return setVector(cx, argc, vp, classes, message, [](const Target& target, const engine::Vec3& degrees) {
        target.turned->setRotation3D(foldRotation(degrees));
    });
}

bool VxJsLight::setRotationQuatOf(JSContext* cx, unsigned argc, JS::Value* vp,
                                  std::initializer_list<const JSClass*> classes, const char* message)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Target target;
    // Written out instead of using setVector because the argument is a quaternion, but in the same
    // order: check the call, convert, then write.
    if (!enter(cx, args, classes, 1, message, &target)) {
        return false;
    }
    engine::Quaternion quaternion;
    if (!jsValueToQuaternionOrIdentity(cx, args[0], &quaternion)) {
        return false;
    }
    // Reached only after a successful conversion, so a failed one leaves the rotation alone. The
    // quaternion goes to the node as read; nothing here normalises it.
    target.turned->setRotationQuat(quaternion);
    return true;
}

bool VxJsLight::setColorOf(JSContext* cx, unsigned argc, JS::Value* vp, std::initializer_list<const JSClass*> classes,
                           const char* message)
{
    return setVector(cx, argc, vp, classes, message,
                     [](const Target& target, const engine::Vec3& colour) { target.light->setColor(colour); });
}

bool VxJsLight::setIntensityOf(JSContext* cx, unsigned argc, JS::Value* vp,
                               std::initializer_list<const JSClass*> classes, const char* message)
{
    return setNumber(cx, argc, vp, classes, message,
                     [](const Target& target, float intensity) { target.light->setIntensity(intensity); });
}

bool VxJsLight::declarePlaced(JSContext* cx, JS::HandleObject global, const JSClass* jsClass, JSNative setColor,
                              JSNative setIntensity)
{
    // Kept for the program, one list per class.
    static std::map<const JSClass*, std::vector<JSFunctionSpec>> lists;
    // References to map elements stay valid when other keys are inserted, so declaring the second
    // class does not disturb the list of the first.
    std::vector<JSFunctionSpec>& functions = lists[jsClass];
    // The list is built on the first declaration only. Declaring the class again, say on another
    // global object, reuses it, and the setColor and setIntensity passed then are ignored in
    // favour of the first ones.
    if (functions.empty()) {
        constexpr unsigned attributes = VxJsClass::kFunctionAttributes;
        // The world names share the natives of the plain ones, so both read and write the same
        // node position.
        functions = {
            JS_FN("position", position, 0, attributes),
            JS_FN("worldPosition", position, 0, attributes),
            JS_FN("setPosition", setPosition, 1, attributes),
            JS_FN("setWorldPosition", setPosition, 1, attributes),
            JS_FN("rotation", rotation, 0, attributes),
            JS_FN("rotationQuat", rotationQuat, 0, attributes),
            JS_FN("setRotation", setRotation, 1, attributes),
            JS_FN("setRotationQuat", setRotationQuat, 1, attributes),
            JS_FN("isVisible", isVisible, 0, attributes),
            JS_FN("setVisible", setVisible, 1, attributes),
            JS_FN("color", color, 0, attributes),
            JS_FN("setColor", setColor, 1, attributes),
            JS_FN("intensity", intensity, 0, attributes),
            JS_FN("setIntensity", setIntensity, 1, attributes),
            JS_FN("range", range, 0, attributes),
            JS_FN("setRange", setRange, 1, attributes),
        };
        // Added here, between range and remove, to keep the intended order of the functions.
        if (jsClass == VxJsClass::classOf<VxEntitySpotLightCc>()) {
            functions.push_back(JS_FN("cutOffAngle", cutOffAngle, 0, attributes));
            functions.push_back(JS_FN("setCutOffAngle", setCutOffAngle, 1, attributes));
        }
        functions.push_back(JS_FN("remove", remove, 0, attributes));
        functions.push_back(JS_FN("isRemoved", isRemoved, 0, attributes));
        // The terminator must be the last entry: only data() is passed on, without a length, so
        // the reader of the table finds its end by this mark.
        functions.push_back(JS_FS_END);
    }
    return VxJsClass::declare(cx, global, jsClass, VxJsClass::noOp, nullptr, functions.data(), nullptr, nullptr) !=
           nullptr;
}
