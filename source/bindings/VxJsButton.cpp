/*
 * Lets scripts drive the buttons and images of the interface through two wrapper classes. Most
 * Button functions go through Natives, which needs a live button and reports errors; the setters
 * shared in form with Image go through NodeNatives, which also runs for a node that is gone and
 * then does nothing. Positions are divided by kUnitsPerPoint on the way out and multiplied on the
 * way in, so a value read can be set again unchanged in meaning. Assigning onClick hands a script
 * function to the button along with the global object it is called on.
 */
#include "bindings/VxJsButton.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsWrapper.h"
#include "engine/math/Vec2.h"
#include "player/interface/VxPObjectButton.h"
#include "player/interface/VxPObjectImage.h"

#include <js/Class.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

namespace {

// Physics units per node unit of a button's position.
constexpr float kUnitsPerPoint = 50.0f;

// Both classes take their flags and hooks from VxJsWrapper, so their objects must be made and read
// through it. The address of each JSClass is also its identity in the templates below, which keeps
// Button functions and Image functions apart.
const JSClass kButtonClass = {"Button", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};
// Kept for the initializer, which links the script class to its C++ type; the value is not used.
[[maybe_unused]] const bool kButtonClassKind = VxJsClass::standsFor<VxPObjectButton>(&kButtonClass);
const JSClass kImageClass = {"Image", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kImageClassKind = VxJsClass::standsFor<VxPObjectImage>(&kImageClass);

// The functions of a Button or an Image (of the one class) that do nothing
// once the object is gone: the body runs with the node, null then.
template <const JSClass* jsClass>
using NodeNatives = VxJsCall::Of<engine::Node, jsClass>;
// Another count ends the script silently.
constexpr VxJsCall::Entry kOneOrSilent = {1, 1, "", VxJsCall::Count::kEndSilently, false, VxJsCall::Gone::kAllowed};

// The natives of the button behind `this`: another count reports the
// message and fails, a button gone "null reference".
using Natives = VxJsCall::Of<VxPObjectButton, &kButtonClass>;

bool activate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Overrides the usual handling of a button that is gone: a late activate() does nothing
    // instead of failing, while a wrong count is still reported.
    return NodeNatives<&kButtonClass>::run(
        cx, argc, vp, VxJsCall::fails(0, "expecting zero or one argumens").gone(VxJsCall::Gone::kAllowed),
        [](VxJsCall&, engine::Node* node) {
            // Casting a null node gives null, so this one test covers both a node that is gone and
            // a node of another type.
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
    // The lambda holds give by reference, so it is valid only until getter returns and must not be
    // stored.
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                        [&give](VxJsCall& call, VxPObjectButton* button) { return give(call.cx, call.args, *button); });
}

bool position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return getter(cx, argc, vp, [](JSContext* cx, const JS::CallArgs& args, VxPObjectButton& button) {
        // Inverse of setPosition: a node at (100, 25) reads as (2, 0.5).
        return giveVec2(cx, args, button.getPosition() / kUnitsPerPoint);
    });
}

bool rotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::get<&VxPObjectButton::getRotation>(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"));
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
        // Opacity comes back as an integer on the button's own scale, not as a factor between 0
        // and 1.
        args.rval().setInt32(button.getOpacity());
        return true;
    });
}

bool isVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::get<&VxPObjectButton::isVisible>(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"));
}

// setPosition and setScale: a vector argument, (0, 0) for a value that is
// not an object.
bool setVector(JSContext* cx, unsigned argc, JS::Value* vp, const char* message,
               void (*apply)(VxPObjectButton&, const engine::Vec2&))
{
    // The apply step is a plain function pointer, so the lambdas passed in can't capture anything;
    // what they need comes through their parameters.
    return Natives::run(cx, argc, vp, VxJsCall::fails(1, message), [apply](VxJsCall& call, VxPObjectButton* button) {
        engine::Vec2 vector(0.0f, 0.0f);
        // Testing isObject first leaves one meaning for a false conversion: it failed, and so does
        // the call. The button is not touched in that case.
        if (call.args[0].isObject() && !jsValueToVec2(call.cx, call.args[0], &vector)) {
            return false;
        }
        apply(*button, vector);
        return true;
    });
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The argument is one vector, so two separate numbers fail the count check. A position of (2,
    // 0.5) puts the node at (100, 25).
    return setVector(cx, argc, vp, "expecting 1 argument - pos",
                     [](VxPObjectButton& button, const engine::Vec2& at) { button.setPosition(at * kUnitsPerPoint); });
}

bool setScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // A bare number is no vector: setScale(2) gives a scale of (0, 0), not (2, 2).
    return setVector(cx, argc, vp, "expecting 1 argument - scale",
                     [](VxPObjectButton& button, const engine::Vec2& scale) { button.setScale(scale.x, scale.y); });
}

bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::set<&VxPObjectButton::setRotation>(cx, argc, vp,
                                                       VxJsCall::fails(1, "expecting 1 argument - rotation"));
}

// The functions of one number.
template <const JSClass* jsClass, void (*apply)(engine::Node&, float)>
bool setOneNumber(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The word template is required because the type depends on jsClass; without it the compiler
    // would read the next angle bracket as a comparison.
    return NodeNatives<jsClass>::template run<float>(cx, argc, vp, kOneOrSilent,
                                                     [](VxJsCall&, engine::Node* node, float value) {
                                                         // kOneOrSilent lets the body run after the node is
                                                         // gone, so the null test is what turns a late call
                                                         // into a no-op. The apply functions take a reference
                                                         // and rely on it.
                                                         if (node != nullptr) {
                                                             apply(*node, value);
                                                         }
                                                         return true;
                                                     });
}

// The low 8 bits of the whole part.
void setButtonOpacity(engine::Node& node, float alpha)
{
    // Values outside 0 to 255 wrap around instead of being clamped: 300.7 becomes 300 and then 44,
    // 256 becomes 0, and -1 becomes 255.
    node.setOpacity(static_cast<uint8_t>(VxJsClass::truncateToInt(alpha) & 0xFF));
}

// Unlike the button's setter, this passes the number on as a factor, with no truncation or
// masking, so fractions keep their meaning. A node that is not an image is left alone.
void setImageOpacity(engine::Node& node, float factor)
{
    if (auto* image = dynamic_cast<VxPObjectImage*>(&node)) {
        image->setOpacityFactor(factor);
    }
}

// One body for both classes; the class argument decides which script objects are accepted as
// `this`.
template <const JSClass* jsClass>
bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return NodeNatives<jsClass>::template run<bool>(cx, argc, vp, kOneOrSilent,
                                                    [](VxJsCall&, engine::Node* node, bool visible) {
                                                        if (node != nullptr) {
                                                            node->setVisible(visible);
                                                        }
                                                        return true;
                                                    });
}

// The onClick setter: a function becomes the button's script callback
// (called with the global object as `this`); null or undefined clears it;
// any other value clears it with a warning, so nothing uncallable is kept.
bool setOnClick(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return NodeNatives<&kButtonClass>::run(cx, argc, vp, kOneOrSilent, [](VxJsCall& call, engine::Node* node) {
        auto* button = dynamic_cast<VxPObjectButton*>(node);
        if (button == nullptr) {
            // Assigning to a button that is gone succeeds and does nothing, so a script that
            // outlives its button goes on running.
            return true;
        }
        // A handle into the call's own arguments, which the engine keeps rooted during the call,
        // so the function stays valid even if a collection runs before it is stored.
        const JS::HandleValue callback = call.args[0];
        if (callback.isObject() && JS::IsCallable(&callback.toObject())) {
            // The global of the setter's realm, which the call runs in.
            JS::RootedObject global(call.cx, JS::CurrentGlobalOrNull(call.cx));
            button->setScriptCallback(global, callback);
            return true;
        }
        // Clearing comes before the type of the value is looked at, so a wrong value also removes
        // the earlier callback. The warning does not fail the assignment: the native still returns
        // true.
        button->setScriptCallback(nullptr, JS::UndefinedHandleValue);
        if (!callback.isNullOrUndefined()) {
            VxJsClass::warning(call.cx, "onClick: not a function");
        }
        return true;
    });
}

// The getter is noOp, so the property does not hand back the function that was assigned.
// JSPROP_PERMANENT keeps scripts from deleting or redefining the accessor, which would cut off the
// setter.
const JSPropertySpec kButtonProperties[] = {JS_PSGS("onClick", VxJsClass::noOp, setOnClick, JSPROP_PERMANENT),
                                            JS_PS_END};

// Rows differ in what happens once the button is gone: opacity() fails with "null reference",
// while setOpacity(10), setVisible(true) and activate() do nothing. The numbers set only the
// length scripts see, and JS_FS_END must remain the last row.
const JSFunctionSpec kButtonFunctions[] = {
    JS_FN("activate", activate, 1, VxJsClass::kFunctionAttributes),
    JS_FN("position", position, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setPosition", setPosition, 1, VxJsClass::kFunctionAttributes),
    JS_FN("rotation", rotation, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setRotation", setRotation, 1, VxJsClass::kFunctionAttributes),
    JS_FN("scale", scale, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setScale", setScale, 1, VxJsClass::kFunctionAttributes),
    JS_FN("opacity", opacity, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setOpacity", (setOneNumber<&kButtonClass, setButtonOpacity>), 1, VxJsClass::kFunctionAttributes),
    JS_FN("isVisible", isVisible, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setVisible", setVisible<&kButtonClass>, 1, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

// Images get setters only. The templates are instantiated again with kImageClass, so a Button
// passed as `this` does not count as an Image.
const JSFunctionSpec kImageFunctions[] = {
    JS_FN("setOpacity", (setOneNumber<&kImageClass, setImageOpacity>), 1, VxJsClass::kFunctionAttributes),
    JS_FN("setVisible", setVisible<&kImageClass>, 1, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

bool VxJsButton::initButton(JSContext* cx, JS::HandleObject global)
{
    // The noOp constructor is given so that the class has one, but it attaches no button. A null
    // result from declare means the class could not be declared and becomes false here.
    return VxJsClass::declare(cx, global, &kButtonClass, VxJsClass::noOp, kButtonProperties, kButtonFunctions, nullptr,
                              nullptr) != nullptr;
}

bool VxJsButton::initImage(JSContext* cx, JS::HandleObject global)
{
    // Declared separately from Button, so each of the two init functions has to be called for its
    // class to exist on the global object.
    return VxJsClass::declareWith(cx, global, &kImageClass, kImageFunctions);
}
