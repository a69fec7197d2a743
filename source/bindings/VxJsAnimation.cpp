#include "bindings/VxJsAnimation.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsWrapper.h"
#include "components/VxComponent.h"
#include "core/VxModelCast.h"
#include "engine/3d/BillBoard.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "models/resources/VxModelAnimation.h"
#include "player/world2d/VxPAnimationObject.h"
#include "scene3d/entities/VxEntityAssetCc.h"

#include <js/Class.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <memory>

namespace {

// Node units per script unit.
constexpr float kUnitsPerPoint = 50.0f;
// The camera mask of the entity that shows a script-made animation.
constexpr unsigned short kAnimationCameraMask = 2;

const JSClass kClass = {"Animation", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxPAnimationObject>(&kClass);

// A new animation node of the model in a billboard on the entity: restarted,
// shown, and updated by the engine's scheduler from now on (it has no other
// owner that would advance it). The scene graph holds it.
VxPAnimationObject* showOn(const std::shared_ptr<VxModelAnimation>& model, VxEntityAssetCc* entity)
{
    auto* node = new VxPAnimationObject(model, nullptr, true);
    engine::BillBoard* billboard = engine::BillBoard::create(engine::BillBoard::Mode::VIEW_POINT_ORIENTED);
    billboard->addChild(node);
    entity->addChild(billboard);
    entity->setCameraMask(kAnimationCameraMask, true);
    node->restart();
    node->setVisible(true);
    node->scheduleUpdate();
    node->autorelease();
    return node;
}

// new Animation(animationModel, component). Only an AnimationModel first
// and a component twin second make a node; any other pair, or another
// count, gives an object without one. Null as the first of two ends the
// script silently.
bool construct(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxPAnimationObject* node = nullptr;
    if (args.length() == 2) {
        if (args[0].isNull()) {
            return VxJsClass::failSilently(cx);
        }
        std::shared_ptr<VxModelAnimation> model =
            args[0].isObject() ? modelCast<VxModelAnimation>(
                                     VxJsWrapper::modelOf(&args[0].toObject(), VxJsClass::classOf<VxModelAnimation>()))
                               : nullptr;
        VxComponent* component = args[1].isObject() ? VxJsClass::nativeAs<VxComponent>(&args[1].toObject()) : nullptr;
        VxEntityAssetCc* entity = component != nullptr ? component->entity() : nullptr;
        if (model && entity != nullptr) {
            node = showOn(model, entity);
        }
    }
    return giveObject(args, VxJsWrapper::wrapRef(cx, &kClass, node));
}

// Every function: a wrong count (outside [least, most]) ends the script
// silently; a `this` of another class is reported; without a node the
// function does nothing and gives undefined; else `act` runs on the node.
using Natives = VxJsCall::Of<engine::Node, &kClass>;

constexpr VxJsCall::Entry counts(unsigned least, unsigned most)
{
    return {least, most, "", VxJsCall::Count::kEndSilently, false, VxJsCall::Gone::kQuiet};
}

template <typename Act>
bool onNode(JSContext* cx, unsigned argc, JS::Value* vp, unsigned least, unsigned most, Act act)
{
    return Natives::run(cx, argc, vp, counts(least, most),
                        [&act](VxJsCall& call, engine::Node* node) { return act(call.cx, call.args, *node); });
}

// The functions of one value for the animation object behind the node.
template <typename Value, void (*apply)(VxPAnimationObject&, Value)>
bool onAnimation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<Value>(cx, argc, vp, counts(1, 1), [](VxJsCall&, engine::Node* node, Value value) {
        if (auto* animation = dynamic_cast<VxPAnimationObject*>(node)) {
            apply(*animation, value);
        }
        return true;
    });
}

constexpr unsigned kAny = 0xFFFFFFFFu;

// The numbers of all arguments (at most three).
bool numbers(JSContext* cx, const JS::CallArgs& args, float* out)
{
    for (unsigned i = 0; i < args.length(); ++i) {
        if (!VxJsClass::toFloat(cx, args, i, &out[i])) {
            return false;
        }
    }
    return true;
}

// onNode with the arguments read as numbers over the value left out
// (`fallback` for each of three).
template <typename Act>
bool onNumbers(JSContext* cx, unsigned argc, JS::Value* vp, unsigned least, unsigned most, float fallback, Act act)
{
    return onNode(cx, argc, vp, least, most,
                  [act, fallback](JSContext* cx, const JS::CallArgs& args, engine::Node& node) {
                      float v[3] = {fallback, fallback, fallback};
                      return numbers(cx, args, v) && act(args, node, v);
                  });
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return onNumbers(cx, argc, vp, 2, 3, 0.0f, [](const JS::CallArgs& args, engine::Node& node, const float* v) {
        if (args.length() == 2) {
            node.setPosition(engine::Vec2(v[0], v[1]) * kUnitsPerPoint);
        } else {
            node.setPosition3D(engine::Vec3(v[0], v[1], v[2]) * kUnitsPerPoint);
        }
        return true;
    });
}

bool position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return onNode(cx, argc, vp, 0, kAny, [](JSContext* cx, const JS::CallArgs& args, engine::Node& node) {
        return giveVec2(cx, args, node.getPosition() / kUnitsPerPoint);
    });
}

bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() == 2) {
        return VxJsClass::failSilently(cx);
    }
    return onNumbers(cx, argc, vp, 1, 3, 0.0f, [](const JS::CallArgs& args, engine::Node& node, const float* v) {
        if (args.length() == 1) {
            node.setRotation(v[0]);
        } else {
            node.setRotation3D(engine::Vec3(v[0], v[1], v[2]));
        }
        return true;
    });
}

bool rotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return onNode(cx, argc, vp, 0, kAny, [](JSContext*, const JS::CallArgs& args, engine::Node& node) {
        args.rval().setNumber(static_cast<double>(node.getRotation()));
        return true;
    });
}

bool setScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return onNumbers(cx, argc, vp, 2, 3, 1.0f, [](const JS::CallArgs& args, engine::Node& node, const float* v) {
        node.setScaleX(v[0]);
        node.setScaleY(v[1]);
        if (args.length() == 3) {
            node.setScaleZ(v[2]);
        }
        return true;
    });
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return onNode(cx, argc, vp, 0, kAny, [](JSContext* cx, const JS::CallArgs& args, engine::Node& node) {
        return giveVec2(cx, args, engine::Vec2(node.getScaleX(), node.getScaleY()));
    });
}

void setOpacity(VxPAnimationObject& animation, float opacity)
{
    animation.setOpacity(opacity);
}

bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return onNode(cx, argc, vp, 1, 1, [](JSContext*, const JS::CallArgs& args, engine::Node& node) {
        node.setVisible(VxJsClass::toFlag(args, 0));
        return true;
    });
}

bool play(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return onNode(cx, argc, vp, 0, 0, [](JSContext*, const JS::CallArgs&, engine::Node& node) {
        if (auto* animation = dynamic_cast<VxPAnimationObject*>(&node)) {
            animation->restart();
            animation->spawnAssetInWorld();
        }
        return true;
    });
}

void setFrame(VxPAnimationObject& animation, float frame)
{
    animation.setFrameOfChildren(static_cast<unsigned int>(VxJsClass::truncateToInt(frame)));
}

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

const JSFunctionSpec kFunctions[] = {
    JS_FN("setPosition", setPosition, 3, kAttrs),
    JS_FN("position", position, 0, kAttrs),
    JS_FN("setRotation", setRotation, 3, kAttrs),
    JS_FN("rotation", rotation, 0, kAttrs),
    JS_FN("setScale", setScale, 3, kAttrs),
    JS_FN("scale", scale, 0, kAttrs),
    JS_FN("setOpacity", (onAnimation<float, setOpacity>), 1, kAttrs),
    JS_FN("setVisible", setVisible, 1, kAttrs),
    JS_FN("play", play, 1, kAttrs),
    JS_FN("setFrame", (onAnimation<float, setFrame>), 1, kAttrs),
    JS_FS_END,
};

} // namespace

bool VxJsAnimation::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declare(cx, global, &kClass, construct, nullptr, kFunctions, nullptr, nullptr) != nullptr;
}
