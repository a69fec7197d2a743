/*
 * Puts buttons and images before the scripts as the classes Button and Image. The tables near the
 * end tie script names to natives, and initButton and initImage declare them on a global. A native
 * takes one of two paths to its object: through Natives, where a button that is gone is an error,
 * or through nodeOrNothing, where the call then does nothing and gives undefined. The button's
 * getters and its position, scale and rotation setters take the first path; activate, opacity,
 * visibility and onClick setters take the second.
 */
#include "script/api/VxJsButton.h"

#include "engine/math/Vec2.h"
#include "player/interface/VxPObjectButton.h"
#include "player/interface/VxPObjectImage.h"
#include "script/api/VxJsCall.h"
#include "script/api/VxJsClass.h"
#include "script/api/VxJsConversions.h"
#include "script/api/VxJsWrapper.h"

#include <js/Class.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

namespace {

// Physics units per node unit of a button's position.
constexpr float kUnitsPerPoint = 50.0f;

// Objects point to their JSClass for as long as they live, so it has static storage and must not
// move.
const JSClass kButtonClass = {"Button", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};
// Nothing reads this value: initialising it is what makes the standsFor call, which pairs the
// script class with its C++ type.
[[maybe_unused]] const bool kButtonClassKind = VxJsClass::standsFor<VxPObjectButton>(&kButtonClass);
const JSClass kImageClass = {"Image", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kImageClassKind = VxJsClass::standsFor<VxPObjectImage>(&kImageClass);

// The node behind `this` of a Button or Image (of the listed classes), for
// the functions that do nothing once it is gone: false (reported) only for
// a `this` of another class; *node null when the object is gone.
bool nodeOrNothing(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass, engine::Node** node)
{
    // This check has to come first, because toObject() below may only be used on a value that is
    // an object. A reference that is null or is no Node comes out of the cast as null.
    if (!VxJsClass::thisIsOf(args, {jsClass})) {
        VxJsClass::reportIncompatibleThis(cx, args, jsClass);
        return false;
    }
    *node = dynamic_cast<engine::Node*>(VxJsWrapper::refOf(&args.thisv().toObject()));
    return true;
}

// The natives of the button behind `this`: another count reports the
// message and fails, a button gone "null reference".
using Natives = VxJsCall::Of<VxPObjectButton, &kButtonClass>;

bool activate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Natives is not used here because it would report a button that is gone; the lambda looks the
    // node up itself and lets that case pass.
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, "expecting zero or one argumens"), [](VxJsCall& call) {
        engine::Node* node = nullptr;
        if (!nodeOrNothing(call.cx, call.args, &kButtonClass, &node)) {
            return false;
        }
        // Set before activate() runs, so that only the return is left after it. A null node stays
        // null through the cast below and skips the call.
        call.args.rval().setUndefined();
        if (auto* button = dynamic_cast<VxPObjectButton*>(node)) {
            button->activate();
        }
        return true;
    });
}

// The position, rotation, scale and opacity of the node, one getter each.
template <typename Give>
bool getter(JSContext* cx, unsigned argc, JS::Value* vp, Give give)
{
    // The lambda holds `give` by reference, which is valid only until getter returns, so it must
    // not be kept for later.
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                        [&give](VxJsCall& call, VxPObjectButton* button) { return give(call.cx, call.args, *button); });
}

bool position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext* cx, const JS::CallArgs& args, VxPObjectButton& button) {
        // The inverse of setPosition: a node at (100, 150) reads as (2, 3).
        return giveVec2(cx, args, button.getPosition() / kUnitsPerPoint);
    });
}

bool rotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext*, const JS::CallArgs& args, VxPObjectButton& button) {
        // setNumber stores a whole value such as 90.0 as an int32 and 90.5 as a double; scripts
        // see a number either way.
        args.rval().setNumber(static_cast<double>(button.getRotation()));
        return true;
    });
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext* cx, const JS::CallArgs& args, VxPObjectButton& button) {
        return giveVec2(cx, args, engine::Vec2(button.getScaleX(), button.getScaleY()));
    });
}

bool opacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext*, const JS::CallArgs& args, VxPObjectButton& button) {
        // A whole number, not a fraction such as the factor an Image takes.
        args.rval().setInt32(button.getOpacity());
        return true;
    });
}

bool isVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext*, const JS::CallArgs& args, VxPObjectButton& button) {
        args.rval().setBoolean(button.isVisible());
        return true;
    });
}

// setPosition and setScale: a vector argument, (0, 0) for a value that is
// not an object.
bool setVector(JSContext* cx, unsigned argc, JS::Value* vp, const char* message,
               void (*apply)(VxPObjectButton&, const engine::Vec2&))
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(1, message), [apply](VxJsCall& call, VxPObjectButton* button) {
        // The zero vector stays in place for a value that is no object, so setPosition(5) moves
        // the button to (0, 0). An object that fails to convert ends the call before `apply`, and
        // the button keeps its old value.
        engine::Vec2 vector(0.0f, 0.0f);
        if (call.args[0].isObject() && !jsValueToVec2(call.cx, call.args[0], &vector)) {
            return false;
        }
        apply(*button, vector);
        return true;
    });
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Script units are multiplied by 50 on the way in: (2, 3) puts the node at (100, 150). The
    // lambda must capture nothing, since setVector takes a plain function pointer.
    return setVector(cx, argc, vp, "expecting 1 argument - pos",
                     [](VxPObjectButton& button, const engine::Vec2& at) { button.setPosition(at * kUnitsPerPoint); });
}

bool setScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setVector(cx, argc, vp, "expecting 1 argument - scale",
                     [](VxPObjectButton& button, const engine::Vec2& scale) { button.setScale(scale.x, scale.y); });
}

bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The float template argument has the script's value converted before the lambda runs, so the
    // lambda sees only a finished number.
    return Natives::run<float>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - rotation"),
                               [](VxJsCall&, VxPObjectButton* button, float degrees) {
                                   button->setRotation(degrees);
                                   return true;
                               });
}

// The functions of one number that do nothing once the object is gone and
// end the script silently for another count.
bool setOneNumber(JSContext* cx, unsigned argc, JS::Value* vp, const JSClass* jsClass,
                  void (*apply)(engine::Node&, float))
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The count is judged before the object, so a wrong count ends the script even when the object
    // is gone. It also guards the reading of argument 0 below.
    if (args.length() != 1) {
        return VxJsClass::failSilently(cx);
    }
    engine::Node* node = nullptr;
    float value = 0.0f;
    // `this` is checked before the argument is converted. The conversion takes place even for a
    // null node, so a value that cannot become a number fails the call all the same.
    if (!nodeOrNothing(cx, args, jsClass, &node) || !VxJsClass::toFloat(cx, args, 0, &value)) {
        return false;
    }
    if (node != nullptr) {
        apply(*node, value);
    }
    args.rval().setUndefined();
    return true;
}

bool setButtonOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The value wraps instead of being held at the ends: 300.7 becomes 300 and then 44, 256
    // becomes 0, and -1 becomes 255.
    return setOneNumber(cx, argc, vp, &kButtonClass, [](engine::Node& node, float alpha) {
        // The low 8 bits of the whole part.
        node.setOpacity(static_cast<uint8_t>(VxJsClass::truncateToInt(alpha) & 0xFF));
    });
}

bool setImageOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setOneNumber(cx, argc, vp, &kImageClass, [](engine::Node& node, float factor) {
        // setOpacityFactor belongs to the image type, hence the cast. The factor goes on
        // unchanged, so 0.5 stays 0.5, while the same argument to a Button's setOpacity is cut to
        // 0.
        if (auto* image = dynamic_cast<VxPObjectImage*>(&node)) {
            image->setOpacityFactor(factor);
        }
    });
}

bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp, const JSClass* jsClass)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) {
        return VxJsClass::failSilently(cx);
    }
    engine::Node* node = nullptr;
    if (!nodeOrNothing(cx, args, jsClass, &node)) {
        return false;
    }
    if (node != nullptr) {
        // toFlag has no failure to pass on, so unlike the number in setOneNumber the argument is
        // read only when there is a node to use it.
        node->setVisible(VxJsClass::toFlag(args, 0));
    }
    args.rval().setUndefined();
    return true;
}

bool setButtonVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setVisible(cx, argc, vp, &kButtonClass);
}

bool setImageVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setVisible(cx, argc, vp, &kImageClass);
}

// The onClick setter: a function becomes the button's script callback
// (called with the global object as `this`); null or undefined clears it;
// any other value clears it with a warning, so nothing uncallable is kept.
bool setOnClick(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) {
        return VxJsClass::failSilently(cx);
    }
    engine::Node* node = nullptr;
    if (!nodeOrNothing(cx, args, &kButtonClass, &node)) {
        return false;
    }
    // Set ahead of the branches, so that every successful way out below gives undefined.
    args.rval().setUndefined();
    // For a button that is gone this is null, and the assignment is then ignored, without the
    // warning for a value that is no function.
    auto* button = dynamic_cast<VxPObjectButton*>(node);
    if (button == nullptr) {
        return true;
    }
    // isObject() must be tested first, as toObject() needs an object. IsCallable accepts any
    // callable object, not just plain functions.
    if (args[0].isObject() && JS::IsCallable(&args[0].toObject())) {
        // The global of the setter's realm, which the call runs in.
        JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
        button->setScriptCallback(global, args[0]);
        return true;
    }
    // Clearing comes before the warning: after `onClick = 5` the callback set earlier is gone, and
    // the assignment still succeeds.
    button->setScriptCallback(nullptr, JS::UndefinedHandleValue);
    if (!args[0].isNullOrUndefined()) {
        VxJsClass::warning(cx, "onClick: not a function");
    }
    return true;
}

// An accessor, so that a plain assignment to onClick runs setOnClick. JSPROP_PERMANENT keeps
// scripts from deleting or reconfiguring it.
const JSPropertySpec kButtonProperties[] = {JS_PSGS("onClick", VxJsClass::noOp, setOnClick, JSPROP_PERMANENT),
                                            JS_PS_END};

// The number in an entry is only the `length` scripts see on the function; the engine does not
// enforce it, so each native checks its own count. The table must end with JS_FS_END, where the
// engine stops reading.
const JSFunctionSpec kButtonFunctions[] = {
    JS_FN("activate", activate, 1, VxJsClass::kFunctionAttributes),
    JS_FN("position", position, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setPosition", setPosition, 1, VxJsClass::kFunctionAttributes),
    JS_FN("rotation", rotation, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setRotation", setRotation, 1, VxJsClass::kFunctionAttributes),
    JS_FN("scale", scale, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setScale", setScale, 1, VxJsClass::kFunctionAttributes),
    JS_FN("opacity", opacity, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setOpacity", setButtonOpacity, 1, VxJsClass::kFunctionAttributes),
    JS_FN("isVisible", isVisible, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setVisible", setButtonVisible, 1, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

// Both entries go through nodeOrNothing, so an image that is gone never makes a correct call fail.
const JSFunctionSpec kImageFunctions[] = {
    JS_FN("setOpacity", setImageOpacity, 1, VxJsClass::kFunctionAttributes),
    JS_FN("setVisible", setImageVisible, 1, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

// Hands out the address itself, because the engine tells classes apart by address: a copy with
// equal fields would be another class.
const JSClass* VxJsButton::buttonClass()
{
    return &kButtonClass;
}

const JSClass* VxJsButton::imageClass()
{
    return &kImageClass;
}

bool VxJsButton::initButton(JSContext* cx, JS::HandleObject global)
{
    // declare's pointer is reduced to success or failure here; a null result becomes false.
    return VxJsClass::declare(cx, global, &kButtonClass, VxJsClass::noOp, kButtonProperties, kButtonFunctions, nullptr,
                              nullptr) != nullptr;
}

bool VxJsButton::initImage(JSContext* cx, JS::HandleObject global)
{
    // Image has no properties of its own, so only its function table is passed.
    return VxJsClass::declareWith(cx, global, &kImageClass, kImageFunctions);
}
