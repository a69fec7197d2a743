#pragma once

// The natives that the twins of drawing components share: the start of a
// native, isRemoved, the global depth pair, boxes, colours and the shown
// node's visibility. T is the component class, jsClass its script class; a
// native bound in a class takes `this` of that class only.

#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsWrapper.h"
#include "components/VxComponent.h"
#include "core/VxModel.h"
#include "engine/base/Color4B.h"
#include "engine/base/Color4F.h"
#include "engine/math/AABB.h"
#include "engine/math/OBB.h"
#include "engine/scene/Node.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityCc.h"

#include <js/CallArgs.h>
#include <js/Class.h>

#include <cstdint>
#include <memory>

namespace vxjscomponent {

// The start of a native: a wrong count reports the message and fails, a gone
// component "null reference".
template <class T>
T* enter(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass, bool countOk, const char* message)
{
    if (!countOk) {
        VxJsClass::fail(cx, message);
        return nullptr;
    }
    // The result shares its place with the callee, which the report of a
    // `this` of another class names: it is set after the check.
    T* component = VxJsClass::nativeThis<T>(cx, args, jsClass);
    args.rval().setUndefined();
    return component;
}

// A native of the component behind `this` (VxJsCall::run).
template <class T, const JSClass* (*jsClass)(), typename... Args, typename Body>
bool componentRun(JSContext* cx, unsigned argc, JS::Value* vp, const VxJsCall::Entry& entry, Body body)
{
    return VxJsCall::run<T, Args...>(cx, argc, vp, jsClass(), entry, body);
}

// A colour channel as scripts see it: truncated toward zero, then its low 8
// bits (300 gives 44, -1 gives 255, NaN 0).
inline std::uint8_t channelByte(double value)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(VxJsClass::truncateToInt(value)));
}

inline engine::Color4B colourBytes(const engine::Color4F& colour)
{
    return engine::Color4B(channelByte(colour.r), channelByte(colour.g), channelByte(colour.b), channelByte(colour.a));
}

// r, g, b and an optional a (255 when left out), as numbers.
inline bool readColour(JSContext* cx, const JS::CallArgs& args, engine::Color4F* out)
{
    float rgba[4] = {0.0f, 0.0f, 0.0f, 255.0f};
    if (!VxJsClass::toFloats(cx, args, 0, args.length(), false, rgba)) {
        return false;
    }
    *out = engine::Color4F(rgba[0], rgba[1], rgba[2], rgba[3]);
    return true;
}

template <class T, const JSClass* (*jsClass)()>
bool isRemoved(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsClass::isRemoved(cx, JS::CallArgsFromVp(argc, vp), jsClass());
}

// Minus the depth the component stores.
template <class T, const JSClass* (*jsClass)()>
bool globalDepth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentRun<T, jsClass>(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"), [](VxJsCall& call, T* component) {
            return call.giveNumber(
                0.0 - static_cast<double>(static_cast<const VxComponent*>(component)->storedGlobalDepth()));
        });
}

// The component takes minus the depth only in the scene of an entity whose
// model draws in 2D in essential mode; elsewhere the call does nothing.
template <class T, const JSClass* (*jsClass)()>
bool setGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentRun<T, jsClass, float>(
        cx, argc, vp, VxJsCall::fails(1, "expecting 1 arguments - z"), [](VxJsCall&, T* component, float depth) {
            VxComponent* base = component;
            VxEntityCc* entity = base->entityNode();
            VxScreenScene3D* scene = entity != nullptr ? entity->scene() : nullptr;
            std::shared_ptr<VxModelScene> model = scene != nullptr ? scene->model() : nullptr;
            if (model && model->essentialMode() && model->mode2D()) {
                base->setGlobalDepth(-depth);
            }
            return true;
        });
}

template <class T, const JSClass* (*jsClass)(), engine::AABB (T::*get)() const>
bool aabb(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentRun<T, jsClass>(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
        [](VxJsCall& call, T* component) { return call.giveObjectOrNull(aabbToJs(call.cx, (component->*get)())); });
}

template <class T, const JSClass* (*jsClass)(), engine::OBB (T::*get)() const>
bool obb(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentRun<T, jsClass>(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
        [](VxJsCall& call, T* component) { return call.giveObjectOrNull(obbToJs(call.cx, (component->*get)())); });
}

// setColor with r, g, b[, a] on the 0 to 255 scale, handed on unchanged.
template <class T, const JSClass* (*jsClass)()>
bool setColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    T* component =
        enter<T>(cx, args, jsClass(), args.length() == 3 || args.length() == 4, "expecting 3 or 4 arguments, RGB[A]");
    engine::Color4F colour;
    if (component == nullptr || !readColour(cx, args, &colour)) {
        return false;
    }
    component->setColor(colour);
    return true;
}

template <class T, const JSClass* (*jsClass)()>
bool color(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentRun<T, jsClass>(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                                    [](VxJsCall& call, T* component) {
                                        return call.giveObject(color4BToJs(call.cx, colourBytes(component->color())));
                                    });
}

// Shows or hides the node the component draws with (node() of the
// component); nothing without one.
template <class T, const JSClass* (*jsClass)(), engine::Node* (*node)(const T&)>
bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentRun<T, jsClass>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 arguments - bool"),
                                    [](VxJsCall& call, T* component) {
                                        if (engine::Node* shown = node(*component)) {
                                            shown->setVisible(VxJsClass::toFlag(call.args, 0));
                                        }
                                        return true;
                                    });
}

// Whether that node is visible; false without one.
template <class T, const JSClass* (*jsClass)(), engine::Node* (*node)(const T&)>
bool isVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentRun<T, jsClass>(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                                    [](VxJsCall& call, T* component) {
                                        engine::Node* shown = node(*component);
                                        return call.giveFlag(shown != nullptr && shown->isVisible());
                                    });
}

// A flag from a function of one argument, handed to the component.
template <class T, const JSClass* (*jsClass)(), void (*apply)(T&, bool)>
bool flagSetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentRun<T, jsClass>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 arguments - bool"),
                                    [](VxJsCall& call, T* component) {
                                        apply(*component, VxJsClass::toFlag(call.args, 0));
                                        return true;
                                    });
}

// A flag the component gives.
template <class T, const JSClass* (*jsClass)(), bool (*read)(const T&)>
bool flagGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return componentRun<T, jsClass>(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                                    [](VxJsCall& call, T* component) { return call.giveFlag(read(*component)); });
}

} // namespace vxjscomponent
