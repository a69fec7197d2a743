/*
 * Script functions that move a sub scene's node, play its keyframe animations and pose its joints.
 * A native reaches the component through Natives::run, mostly by way of a helper for its family:
 * nodeGetter and nodeSetter, withAnimation, jointGetter and jointSetter. The helpers read the
 * common arguments and stop on failure, while the lambdas passed to them hold what differs. The
 * node may be missing, in which case the getters give default values and the setters change
 * nothing. A joint is handled as a whole: its setters read all the parts, replace one and write
 * them all back.
 */
#include "bindings/VxJsSubScene.h"

#include "behaviours/world3d/VxComponentSubScene.h"
#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsWrapper.h"
#include "core/VxModelCast.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"
#include "models/resources/VxModelKeyframeAnimation.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/VxSprite3D.h"

#include <js/Array.h>
#include <js/Class.h>
#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// No class hooks are given, so this class runs no finalizer when a script object is collected.
const JSClass kClass = {"Sub Scene", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// Nobody reads the flag. It exists so that standsFor runs during static initialisation and ties
// kClass to the component type.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxComponentSubScene, VxComponent>(&kClass);

// Positions cross to scripts in script units: node units divided by this.
constexpr float kUnit = VxEntityCc::kNodeUnitsPerModelUnit;

const char* const kExpectingZero = "expecting 0 arguments";
const char* const kExpectingVector = "expecting 1 or 3 arguments - Vec3 or x,y,z";
const char* const kExpectingAnimation = "expecting 1 argument - animation";
const char* const kExpectingJoint = "expecting 1 argument - joint";
const char* const kExpectingJointVector = "expecting 2 arguments - joint, Vec3 or x,y,z";
const char* const kParseError = "[Quaternion] Error parsing arguments";

using AnimationModel = std::shared_ptr<VxModelKeyframeAnimation>;

using Natives = VxJsCall::Of<VxComponentSubScene, &kClass>;

// A vector given as one object (any other value gives (0, 0, 0)) or as three
// numbers from argument `first` on.
bool readVector(JSContext* cx, const JS::CallArgs& args, unsigned first, engine::Vec3* out)
{
    // The count decides the form, so callers must let through first + 1 or first + 3 arguments
    // only. With `first` 1, two arguments mean an object at index 1, and four mean numbers at
    // indexes 1, 2 and 3.
    if (args.length() == first + 1) {
        return jsValueToVec3OrZero(cx, args[first], out);
    }
    float values[3] = {0.0f, 0.0f, 0.0f};
    if (!VxJsClass::toFloats(cx, args, first, 3, false, values)) {
        return false;
    }
    *out = engine::Vec3(values[0], values[1], values[2]);
    return true;
}

// The node getters: the value of the component's node, `empty` without one.
template <typename Give>
bool nodeGetter(JSContext* cx, unsigned argc, JS::Value* vp, Give give)
{
    // The node is looked up anew at each call and handed on even when it is null, so each `give`
    // has to test it before use.
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(0, kExpectingZero),
        [give](VxJsCall& call, VxComponentSubScene* component) { return give(call, component->sprite()); });
}

// The node setters of a vector: one object or x, y, z; nothing without a
// node.
template <typename Apply>
bool nodeSetter(JSContext* cx, unsigned argc, JS::Value* vp, Apply apply)
{
    return Natives::run(cx, argc, vp, VxJsCall::failsUnlessEither(1, 3, kExpectingVector),
                        [apply](VxJsCall& call, VxComponentSubScene* component) {
                            engine::Vec3 vector;
                            if (!readVector(call.cx, call.args, 0, &vector)) {
                                return false;
                            }
                            // The arguments are read before this test, so a bad argument fails the
                            // call even when there is no node to move.
                            if (component->sprite() != nullptr) {
                                apply(*component->sprite(), vector);
                            }
                            return true;
                        });
}

// The inverse of setPosition. If kUnit is 50, a node at x = 100 reads as 2, and setPosition(2, 0,
// 0) puts it at 100 again.
bool position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeGetter(cx, argc, vp, [](VxJsCall& call, VxSprite3D* node) {
        return call.giveVec3(node != nullptr ? node->getPosition3D() / kUnit : engine::Vec3());
    });
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeSetter(cx, argc, vp,
                      [](VxSprite3D& node, const engine::Vec3& position) { node.setPosition3D(position * kUnit); });
}

// Angles carry no length, so neither this getter nor setRotation applies kUnit.
bool rotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeGetter(cx, argc, vp, [](VxJsCall& call, VxSprite3D* node) {
        return call.giveVec3(node != nullptr ? node->getRotation3D() : engine::Vec3());
    });
}

bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeSetter(cx, argc, vp, [](VxSprite3D& node, const engine::Vec3& degrees) { node.setRotation3D(degrees); });
}

bool rotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeGetter(cx, argc, vp, [](VxJsCall& call, VxSprite3D* node) {
        // Without a node the result is the identity, a rotation that turns nothing, where a
        // quaternion of four zeros would be no rotation at all.
        return call.giveObject(
            quaternionToJs(call.cx, node != nullptr ? node->getRotationQuat() : engine::Quaternion::identity()));
    });
}

bool setRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Goes to Natives::run directly, because nodeSetter would read its argument as a vector.
    return Natives::run(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - Quat"),
                        [](VxJsCall& call, VxComponentSubScene* component) {
                            engine::Quaternion quaternion;
                            // A value that is no quaternion becomes the identity and so resets the
                            // node's rotation. setJointRotationQuat differs: it keeps the joint's
                            // old rotation in that case.
                            if (!jsValueToQuaternionOrIdentity(call.cx, call.args[0], &quaternion)) {
                                return false;
                            }
                            if (component->sprite() != nullptr) {
                                component->sprite()->setRotationQuat(quaternion);
                            }
                            return true;
                        });
}

// Without a node this gives (0, 0, 0), not the (1, 1, 1) of an unscaled node.
bool scale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeGetter(cx, argc, vp, [](VxJsCall& call, VxSprite3D* node) {
        return call.giveVec3(node != nullptr ? engine::Vec3(node->getScaleX(), node->getScaleY(), node->getScaleZ())
                                             : engine::Vec3());
    });
}

// One number is not a uniform scale: a single argument is read as an object, so setScale(2) gives
// (0, 0, 0). The script has to pass three numbers or a vector.
bool setScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return nodeSetter(cx, argc, vp, [](VxSprite3D& node, const engine::Vec3& scale) {
        node.setScaleX(scale.x);
        node.setScaleY(scale.y);
        node.setScaleZ(scale.z);
    });
}

// The animation model of an argument that must be a "Keyframe Animation
// Model" ("argument N is not a Keyframe Animation Model" otherwise); empty
// for an empty wrapper.
bool toAnimation(JSContext* cx, const JS::CallArgs& args, unsigned index, AnimationModel* out)
{
    // toInstance needs a place for the native pointer, but the pointer is not used here. The model
    // is taken from the wrapper as a shared pointer instead, which keeps it alive for the length
    // of the call.
    void* native = nullptr;
    if (!VxJsClass::toInstance(cx, args, index, {VxJsClass::classOf<VxModelKeyframeAnimation>()},
                               "a Keyframe Animation Model", &native)) {
        return false;
    }
    *out = modelCast<VxModelKeyframeAnimation>(VxJsWrapper::modelOf(&args[index].toObject()));
    return true;
}

// The animation functions, the animation first: `act` gets the call, the
// component and the model.
template <typename Act>
bool withAnimation(JSContext* cx, unsigned argc, JS::Value* vp, const VxJsCall::Entry& entry, Act act)
{
    return Natives::run(cx, argc, vp, entry, [act](VxJsCall& call, VxComponentSubScene* component) {
        AnimationModel model;
        // The order of the two operands matters: `act` does not run when the argument was refused,
        // and otherwise its answer becomes the native's. The model it gets may still be an empty
        // pointer.
        return toAnimation(call.cx, call.args, 0, &model) && act(call, *component, model);
    });
}

bool playAnimation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The entry holds the least count, the greatest count and the message for a count outside
    // them.
    const VxJsCall::Entry entry = {1, 2, "expecting 1 or 2 arguments - animation, looped[optional]"};
    return withAnimation(cx, argc, vp, entry,
                         [](VxJsCall& call, VxComponentSubScene& component, const AnimationModel& model) {
                             // The length is tested first so that argument 1 is read only when it
                             // was passed; without it the animation is played with false for
                             // looped.
                             component.playAnimation(model, call.args.length() == 2 && VxJsClass::toFlag(call.args, 1));
                             return true;
                         });
}

bool stopAnimation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return withAnimation(cx, argc, vp, VxJsCall::fails(1, kExpectingAnimation),
                         [](VxJsCall&, VxComponentSubScene& component, const AnimationModel& model) {
                             component.stopAnimation(model);
                             return true;
                         });
}

bool animations(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(0, kExpectingZero), [](VxJsCall& call, VxComponentSubScene* component) {
            // A local copy of the list. Its shared pointers keep the models alive while the loop
            // below allocates script objects.
            const std::vector<AnimationModel> models = component->animationList();
            // Rooted, because each allocation in the loop may start a garbage collection that
            // would otherwise free or move the array.
            JS::RootedObject array(call.cx, JS::NewArrayObject(call.cx, models.size()));
            if (!array) {
                return false;
            }
            // One root serves all the elements. A new wrapper is a bare pointer until it is stored
            // here, which has to happen before JS_SetElement can allocate.
            JS::RootedValue wrapper(call.cx);
            for (size_t i = 0; i < models.size(); ++i) {
                JSObject* object =
                    VxJsWrapper::wrapModel(call.cx, VxJsClass::classOf<VxModelKeyframeAnimation>(), models[i]);
                // A failure midway drops the half-filled array; the script gets the error and no
                // partial list.
                if (object == nullptr) {
                    return false;
                }
                wrapper.setObject(*object);
                // Elements keep the order of the component's list, and an empty list gives an
                // empty array.
                if (!JS_SetElement(call.cx, array, static_cast<uint32_t>(i), wrapper)) {
                    return false;
                }
            }
            call.args.rval().setObject(*array);
            return true;
        });
}

// The animation queries: the component's answer for the model.
template <auto query>
bool animationQuery(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The query is a template argument and not a captured value, since the function table takes
    // plain function pointers. Each query thus becomes a native of its own, and call.give gets the
    // result in the type the component returns.
    return withAnimation(cx, argc, vp, VxJsCall::fails(1, kExpectingAnimation),
                         [](VxJsCall& call, VxComponentSubScene& component, const AnimationModel& model) {
                             return call.give((component.*query)(model));
                         });
}

// The animation setters of one number, handed over as a float.
bool animationSetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* message,
                     void (VxComponentSubScene::*apply)(const AnimationModel&, float))
{
    // The number is read after the animation, so a wrong first argument is reported before a wrong
    // second one. The member function comes in as a parameter, which is why the two natives below
    // are thin functions that fill it in.
    return withAnimation(cx, argc, vp, VxJsCall::fails(2, message),
                         [apply](VxJsCall& call, VxComponentSubScene& component, const AnimationModel& model) {
                             float value = 0.0f;
                             if (!call.read(1, &value)) {
                                 return false;
                             }
                             (component.*apply)(model, value);
                             return true;
                         });
}

bool setAnimationSpeed(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return animationSetter(cx, argc, vp, "expecting 2 arguments - animation, speed",
                           &VxComponentSubScene::setAnimationSpeed);
}

bool setAnimationTransitionTime(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // A negative time changes nothing.
    return animationSetter(cx, argc, vp, "expecting 2 arguments - animation, time",
                           &VxComponentSubScene::setTransitionTime);
}

// The animated transform of a joint; the starting values (zero vectors, the
// identity, weight 0) stay for a bone that does not exist.
struct Joint {
    // Finds the bone for both read() and write(), so it must be set before either is called.
    std::string name;
    engine::Vec3 translation;
    // Starts as the identity by hand, so that a joint that is not found still reads as unrotated.
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Vec3 scale;
    float weight = 0.0f;

    // Fills all four parts in one call, which lets a setter change one of them without losing the
    // others.
    void read(const VxComponentSubScene& component)
    {
        component.jointTransform(name, &translation, &rotation, &scale, &weight);
    }
    // Sends all four parts, the unchanged ones too. They must come from a read() just before, or
    // the starting values would replace the joint's real ones.
    void write(VxComponentSubScene& component) const
    {
        component.setJointTransform(name, translation, rotation, scale, weight);
    }
};

// The joint getters: `give` sets the result from the joint read.
template <typename Give>
bool jointGetter(JSContext* cx, unsigned argc, JS::Value* vp, Give give)
{
    return Natives::run<std::string>(cx, argc, vp, VxJsCall::fails(1, kExpectingJoint),
                                     [give](VxJsCall& call, VxComponentSubScene* component, const std::string& name) {
                                         // A fresh Joint for each call, so no values from an
                                         // earlier bone can show through when this name is not
                                         // found.
                                         Joint joint;
                                         joint.name = name;
                                         joint.read(*component);
                                         return give(call, joint);
                                     });
}

// The joint setters: read the joint, let `change` replace one part from the
// arguments after the name, write all four parts back (nothing for a bone
// that does not exist).
template <typename Change>
bool jointSetter(JSContext* cx, unsigned argc, JS::Value* vp, const VxJsCall::Entry& entry, Change change)
{
    return Natives::run(cx, argc, vp, entry, [change](VxJsCall& call, VxComponentSubScene* component) {
        Joint joint;
        if (!VxJsClass::toText(call.cx, call.args, 0, &joint.name)) {
            return false;
        }
        // Has to stand between the name and `change`: it needs the name, and it would overwrite
        // the new part if it came later. For setJointWeight("arm", 0.5) the translation, rotation
        // and scale read here are written back beside the weight 0.5.
        joint.read(*component);
        // Kept apart from the answer of `change`, which may succeed without changing anything, as
        // setJointRotationQuat does for a value that is no quaternion. Without the flag, the
        // values just read would then be set on the joint.
        bool changed = false;
        if (!change(call.cx, call.args, joint, &changed)) {
            return false;
        }
        if (changed) {
            joint.write(*component);
        }
        return true;
    });
}

// The entry of the joint setters that take a vector: 2 or 4 arguments.
const VxJsCall::Entry kJointVector = VxJsCall::failsUnlessEither(2, 4, kExpectingJointVector);

bool jointTranslation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return jointGetter(cx, argc, vp,
                       [](VxJsCall& call, const Joint& joint) { return call.giveVec3(joint.translation / kUnit); });
}

// The setters of the translation and the scale, written as given (the
// translation is not multiplied by 50).
template <engine::Vec3 Joint::*part>
bool setJointVector(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // `part` names the one field of the joint to overwrite, and reading starts at argument 1,
    // after the name. The answer of readVector serves both as success and as the changed flag,
    // since a successful read always replaces the field, with zeros if need be.
    return jointSetter(cx, argc, vp, kJointVector,
                       [](JSContext* cx, const JS::CallArgs& args, Joint& joint, bool* changed) {
                           *changed = readVector(cx, args, 1, &(joint.*part));
                           return *changed;
                       });
}

bool jointRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return jointGetter(cx, argc, vp, [](VxJsCall& call, const Joint& joint) {
        // The joint holds a quaternion, so the angles are worked out at each read and may differ
        // from those last set while meaning the same rotation.
        return call.giveVec3(quaternionToEuler(joint.rotation));
    });
}

bool setJointRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return jointSetter(cx, argc, vp, kJointVector,
                       [](JSContext* cx, const JS::CallArgs& args, Joint& joint, bool* changed) {
                           // The angles are read into a vector of their own, because they must be
                           // converted before they fit the joint's quaternion.
                           engine::Vec3 degrees;
                           if (!readVector(cx, args, 1, &degrees)) {
                               return false;
                           }
                           joint.rotation = eulerToQuaternion(degrees);
                           *changed = true;
                           return true;
                       });
}

// Gives the rotation as held, without the detour through angles that jointRotation takes.
bool jointRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return jointGetter(cx, argc, vp, [](VxJsCall& call, const Joint& joint) {
        return call.giveObject(quaternionToJs(call.cx, joint.rotation));
    });
}

bool setJointRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return jointSetter(cx, argc, vp, VxJsCall::fails(2, "expecting 2 arguments - joint, Quat"),
                       [](JSContext* cx, const JS::CallArgs& args, Joint& joint, bool* changed) {
                           // The conversion writes straight into the joint. If it fails, whatever
                           // it left there goes no further, because `changed` stays false and
                           // jointSetter then skips the write.
                           if (jsValueToQuaternion(cx, args[1], &joint.rotation)) {
                               *changed = true;
                               return true;
                           }
                           // Tells an engine error, which must end the native, from a value that
                           // simply was no quaternion, which earns a warning.
                           if (JS_IsExceptionPending(cx)) {
                               return false;
                           }
                           // The joint keeps its rotation; the script goes on.
                           VxJsClass::warning(cx, kParseError);
                           return true;
                       });
}

// Scale is a plain factor, so kUnit plays no part here.
bool jointScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return jointGetter(cx, argc, vp, [](VxJsCall& call, const Joint& joint) { return call.giveVec3(joint.scale); });
}

bool jointWeight(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return jointGetter(cx, argc, vp, [](VxJsCall& call, const Joint& joint) {
        // The float is widened to the script's double, so a weight of 0.1 reads as about
        // 0.10000000149 and scripts should not compare it for equality.
        return call.giveNumber(static_cast<double>(joint.weight));
    });
}

bool setJointWeight(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Reads the weight straight into the joint; a failed conversion returns false, and jointSetter
    // leaves before anything is written.
    return jointSetter(cx, argc, vp, VxJsCall::fails(2, "expecting 2 arguments - joint, weight"),
                       [](JSContext* cx, const JS::CallArgs& args, Joint& joint, bool* changed) {
                           *changed = VxJsClass::toFloat(cx, args, 1, &joint.weight);
                           return *changed;
                       });
}

bool attachEntity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(2, "expecting 2 arguments - joint, entity"),
                        [](VxJsCall& call, VxComponentSubScene* component) {
                            // Only null is caught here, with its own message; undefined goes on to
                            // the class check below.
                            if (call.args[1].isNull()) {
                                return VxJsClass::fail(call.cx, "entity cannot be null");
                            }
                            std::string bone;
                            void* native = nullptr;
                            // The name is converted first, so when both arguments are bad the
                            // error is about the name.
                            if (!VxJsClass::toText(call.cx, call.args, 0, &bone) ||
                                !VxJsClass::toInstance(call.cx, call.args, 1, {VxJsClass::classOf<VxEntityAssetCc>()},
                                                       "an Entity", &native)) {
                                return false;
                            }
                            // The class check can pass and still leave the pointer null, so it is
                            // tested before the component gets it.
                            if (native == nullptr) {
                                return VxJsClass::fail(call.cx, "null reference");
                            }
                            // A cast from void* adjusts nothing: it is right only while the
                            // pointer stored behind the wrapper is a VxEntityAssetCc pointer, not
                            // one to another base of the same object.
                            component->attachEntity(bone, static_cast<VxEntityAssetCc*>(native));
                            return true;
                        });
}

// The number in each row is the `length` that scripts see on the function, and it restricts
// nothing. The real count check is the entry in the native: setPosition says 1 here and takes 1 or
// 3 arguments. JS_FS_END must stay last, since the engine finds the end of the table by it.
const JSFunctionSpec kFunctions[] = {
    JS_FN("position", position, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setPosition", setPosition, 1, VxJsClass::kFunctionAttributes),
    JS_FN("rotation", rotation, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setRotation", setRotation, 1, VxJsClass::kFunctionAttributes),
    JS_FN("rotationQuat", rotationQuat, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setRotationQuat", setRotationQuat, 1, VxJsClass::kFunctionAttributes),
    JS_FN("scale", scale, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setScale", setScale, 1, VxJsClass::kFunctionAttributes),
    JS_FN("playAnimation", playAnimation, 1, VxJsClass::kFunctionAttributes),
    JS_FN("stopAnimation", stopAnimation, 1, VxJsClass::kFunctionAttributes),
    JS_FN("animations", animations, 0, VxJsClass::kFunctionAttributes),
    JS_FN("isAnimationPlaying", animationQuery<&VxComponentSubScene::isAnimationPlaying>, 1,
          VxJsClass::kFunctionAttributes),
    JS_FN("animationTimeElapsed", animationQuery<&VxComponentSubScene::animationTimeElapsed>, 1,
          VxJsClass::kFunctionAttributes),
    JS_FN("animationSpeed", animationQuery<&VxComponentSubScene::animationSpeed>, 1, VxJsClass::kFunctionAttributes),
    JS_FN("setAnimationSpeed", setAnimationSpeed, 2, VxJsClass::kFunctionAttributes),
    JS_FN("animationTransitionTime", animationQuery<&VxComponentSubScene::animationTransitionTime>, 1,
          VxJsClass::kFunctionAttributes),
    JS_FN("setAnimationTransitionTime", setAnimationTransitionTime, 2, VxJsClass::kFunctionAttributes),
    JS_FN("jointTranslation", jointTranslation, 1, VxJsClass::kFunctionAttributes),
    JS_FN("setJointTranslation", setJointVector<&Joint::translation>, 2, VxJsClass::kFunctionAttributes),
    JS_FN("jointRotation", jointRotation, 1, VxJsClass::kFunctionAttributes),
    JS_FN("setJointRotation", setJointRotation, 2, VxJsClass::kFunctionAttributes),
    JS_FN("jointRotationQuat", jointRotationQuat, 1, VxJsClass::kFunctionAttributes),
    JS_FN("setJointRotationQuat", setJointRotationQuat, 2, VxJsClass::kFunctionAttributes),
    JS_FN("jointScale", jointScale, 1, VxJsClass::kFunctionAttributes),
    JS_FN("setJointScale", setJointVector<&Joint::scale>, 2, VxJsClass::kFunctionAttributes),
    JS_FN("jointWeight", jointWeight, 1, VxJsClass::kFunctionAttributes),
    JS_FN("setJointWeight", setJointWeight, 2, VxJsClass::kFunctionAttributes),
    JS_FN("attachEntity", attachEntity, 2, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

// A native is out of reach for scripts until it has a row in kFunctions, as this call is what puts
// the table on the class. The answer of declareWith is passed on, so the caller has to stop on
// false.
bool VxJsSubScene::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}
