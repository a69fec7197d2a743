/*
 * Gives scripts the functions of a 2D animation component. Setters written out here take the
 * component from enter or Natives first, then read their arguments, and write to the component
 * last, so an argument that can't be read leaves it unchanged. The kFunctions table ties script
 * names to these natives or to shared vxjscomponent templates, which reach the component through
 * small free functions such as playerOf and store3DMode. Values pass through without unit scaling,
 * and init hands the finished table to the engine for one global object.
 */
#include "bindings/VxJsAnimationComponent.h"

#include "behaviours/world3d/VxComponentAnimation.h"
#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsComponentNatives.h"
#include "bindings/VxJsConversions.h"
#include "models/resources/VxModelAnimation.h"

#include <js/Class.h>
#include <js/Object.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

namespace {

// No class hooks are set, so this object has no finalizer of its own: collecting the script object
// runs no code that would release the component.
const JSClass kClass = {"AnimationComponent", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// Exists for its initializer, which ties kClass to the component type and its base; the bool
// itself is not read, hence maybe_unused.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxComponentAnimation, VxComponent>(&kClass);

using Animation = VxComponentAnimation;

// Fixes the component type and kClass for natives that accept several argument counts and so work
// out countOk themselves. A null result means the call is over: the caller returns false at once
// and touches neither arguments nor component.
Animation* enter(JSContext* cx, const JS::CallArgs& args, bool countOk, const char* message)
{
    return vxjscomponent::enter<Animation>(cx, args, &kClass, countOk, message);
}

using Natives = VxJsCall::Of<Animation, &kClass>;

// setPosition and setRotation: a Vec3 object (a value that is not an object
// gives (0, 0, 0)) or x, y, z.
template <void (Animation::*apply)(const engine::Vec3&)>
bool setVector(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // This has to come before args[0] is read: the count check guarantees that the argument is
    // there.
    Animation* animation =
        enter(cx, args, args.length() == 1 || args.length() == 3, "expecting 1 or 3 arguments - Vec3 or x,y,z");
    if (animation == nullptr) {
        return false;
    }
    engine::Vec3 vector;
    if (args.length() == 1) {
        // A value that is not an object has already become zero here, so false means the
        // conversion failed and the call must end.
        if (!jsValueToVec3OrZero(cx, args[0], &vector)) {
            return false;
        }
    } else {
        float xyz[3] = {};
        if (!VxJsClass::toFloats(cx, args, 0, 3, false, xyz)) {
            return false;
        }
        vector = engine::Vec3(xyz[0], xyz[1], xyz[2]);
    }
    (animation->*apply)(vector);
    return true;
}

// The counterpart of setVector: the member function is a template argument, so position and
// rotation share one body and differ only in what they read.
template <const engine::Vec3& (Animation::*read)() const>
bool vector(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
        [](VxJsCall& call, Animation* animation) { return giveVec3(call.cx, call.args, (animation->*read)()); });
}

// A Vec2 or Vec3 object (its x and y; a value that is not an object gives
// (0, 0)), or x, y and an ignored z.
bool setScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Animation* animation = enter(cx, args, args.length() >= 1 && args.length() <= 3,
                                 "expecting 1, 2, or 3 arguments - Vec2/Vec3, x,y, or x,y,z");
    if (animation == nullptr) {
        return false;
    }
    engine::Vec2 scale;
    if (args.length() == 1) {
        // False has two meanings here, and the pending exception tells them apart. With one, for
        // example from a throwing x getter, the call fails and passes it on; without one the value
        // was just no vector, and the scale becomes (0, 0). Returning false with nothing pending
        // would end the script without an error it could catch.
        if (!jsValueToVec2(cx, args[0], &scale)) {
            if (JS_IsExceptionPending(cx)) {
                return false;
            }
            scale = engine::Vec2();
        }
    } else {
        float xy[2] = {};
        // Only two numbers are read even when three are passed, so the z argument is not converted
        // and can't make the call fail.
        if (!VxJsClass::toFloats(cx, args, 0, 2, false, xy)) {
            return false;
        }
        scale = engine::Vec2(xy[0], xy[1]);
    }
    animation->setScale(scale);
    return true;
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"), [](VxJsCall& call, Animation* animation) {
            // The component keeps a 2D scale, so z is filled in as 1, the neutral factor. After
            // setScale(2, 3, 9) this gives (2, 3, 1).
            return giveVec3(call.cx, call.args, engine::Vec3(animation->scale().x, animation->scale().y, 1.0f));
        });
}

bool setAnimation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(1, "expecting 1 arguments - animmation"),
                        [](VxJsCall& call, Animation* animation) {
                            std::shared_ptr<VxModelAnimation> model;
                            // The model is handed to the component only after this succeeds; on
                            // failure the animation it had stays in place.
                            if (!call.readLiveModel(0, "an AnimationModel", &model)) {
                                return false;
                            }
                            animation->setAnimation(model);
                            return true;
                        });
}

bool animationModel(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
        [](VxJsCall& call, Animation* animation) { return call.giveModel(animation->animationModel()); });
}

bool setDepth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::set<&Animation::setDepthOrder>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 - depth"));
}

bool depth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                        [](VxJsCall& call, Animation* animation) {
                            // Depth goes out as a 32-bit integer, so scripts get no fraction back.
                            call.args.rval().setInt32(animation->depthOrder());
                            return true;
                        });
}

// Tells the shared setVisible and isVisible which node to act on: visibility belongs to the player
// node, not to the component's stored values.
engine::Node* playerOf(const Animation& animation)
{
    return animation.animationNode();
}

// A free function because flagSetter takes the store step as a template argument of this form; the
// same holds for the other mode functions below.
void store3DMode(Animation& animation, bool mode3D)
{
    animation.set3DMode(mode3D);
}

bool is3DMode(const Animation& animation)
{
    return animation.is3DMode();
}

void storeBillboard(Animation& animation, bool billboard)
{
    animation.setBillboard(billboard);
}

// A billboard only in 3D mode.
bool isBillboardMode(const Animation& animation)
{
    // Reads two flags, so it need not echo the last setBillboardMode: after setBillboardMode(true)
    // with 3D mode off, this still gives false.
    return animation.is3DMode() && animation.isBillboard();
}

// The shared templates take the script class through this pointer, where the natives above use
// kClass directly.
constexpr auto animationClass = &VxJsAnimationComponent::jsClass;

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// The number in each row is only the length property scripts see on the function, not a limit:
// setScale shows 1 yet accepts up to three arguments. Counts are checked inside the natives.
// JS_FS_END must stay last, since it marks where the table stops.
const JSFunctionSpec kFunctions[] = {
    JS_FN("setPosition", setVector<&Animation::setPosition>, 1, kAttrs),
    JS_FN("position", vector<&Animation::position>, 0, kAttrs),
    JS_FN("setRotation", setVector<&Animation::setRotation>, 1, kAttrs),
    JS_FN("rotation", vector<&Animation::rotation>, 0, kAttrs),
    JS_FN("setScale", setScale, 1, kAttrs),
    JS_FN("scale", scale, 0, kAttrs),
    JS_FN("setAnimation", setAnimation, 1, kAttrs),
    JS_FN("animation", animationModel, 0, kAttrs),
    JS_FN("localAABB", (vxjscomponent::aabb<Animation, animationClass, &Animation::localAABB>), 0, kAttrs),
    JS_FN("transformedAABB", (vxjscomponent::aabb<Animation, animationClass, &Animation::transformedAABB>), 0, kAttrs),
    JS_FN("worldAABB", (vxjscomponent::aabb<Animation, animationClass, &Animation::worldAABB>), 0, kAttrs),
    JS_FN("transformedOBB", (vxjscomponent::obb<Animation, animationClass, &Animation::transformedOBB>), 0, kAttrs),
    JS_FN("worldOBB", (vxjscomponent::obb<Animation, animationClass, &Animation::worldOBB>), 0, kAttrs),
    JS_FN("setVisible", (vxjscomponent::setVisible<Animation, animationClass, playerOf>), 1, kAttrs),
    JS_FN("isVisible", (vxjscomponent::isVisible<Animation, animationClass, playerOf>), 0, kAttrs),
    JS_FN("set3DMode", (vxjscomponent::flagSetter<Animation, animationClass, store3DMode>), 1, kAttrs),
    JS_FN("is3DMode", (vxjscomponent::flagGetter<Animation, animationClass, is3DMode>), 0, kAttrs),
    JS_FN("setBillboardMode", (vxjscomponent::flagSetter<Animation, animationClass, storeBillboard>), 1, kAttrs),
    JS_FN("isBillboardMode", (vxjscomponent::flagGetter<Animation, animationClass, isBillboardMode>), 0, kAttrs),
    JS_FN("isRemoved", (vxjscomponent::isRemoved<Animation, animationClass>), 0, kAttrs),
    JS_FN("globalDepth", (vxjscomponent::globalDepth<Animation, animationClass>), 0, kAttrs),
    JS_FN("setGlobalDepth", (vxjscomponent::setGlobalDepth<Animation, animationClass>), 1, kAttrs),
    JS_FN("setColor", (vxjscomponent::setColor<Animation, animationClass>), 3, kAttrs),
    JS_FN("color", (vxjscomponent::color<Animation, animationClass>), 0, kAttrs),
    JS_FN("setDepth", setDepth, 3, kAttrs),
    JS_FN("depth", depth, 0, kAttrs),
    JS_FS_END,
};

} // namespace

bool VxJsAnimationComponent::init(JSContext* cx, JS::HandleObject global)
{
    // No constructor is passed along, in keeping with a class that scripts can't create with new.
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}
