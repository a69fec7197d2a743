/*
 * Lets scripts change and read a text object through the class "Label". Each native unpacks its
 * call and goes through enter, which checks the argument count and finds the text behind `this`; a
 * null from it ends the native with false. init declares the class with its function table, and
 * wrap makes the script object for a text.
 */
#include "script/api/VxJsLabel.h"

#include "player/interface/VxPObjectText.h"
#include "script/api/VxJsClass.h"
#include "script/api/VxJsConversions.h"
#include "script/api/VxJsWrapper.h"

#include <js/Class.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <string>

namespace {

// The flags and class ops are those of VxJsWrapper because wrap hands this class to wrapRef.
const JSClass kClass = {"Label", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};

// The text of a function of exactly `count` arguments; null (reported) for
// another count, a `this` of another class or a text gone.
VxPObjectText* enter(JSContext* cx, const JS::CallArgs& args, unsigned count, const char* message)
{
    if (args.length() != count) {
        VxJsClass::fail(cx, message);
        return nullptr;
    }
    auto* text =
        dynamic_cast<VxPObjectText*>(static_cast<engine::Ref*>(VxJsClass::nativeThis<void>(cx, args, &kClass)));
    // On entry the result slot holds the called function, so a setter that left it alone would
    // return that function to the script.
    args.rval().setUndefined();
    return text;
}

bool setText(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxPObjectText* text = enter(cx, args, 1, "expecting 1 argument - text");
    std::string shown;
    if (text == nullptr || !VxJsClass::toText(cx, args, 0, &shown)) {
        return false;
    }
    text->setText(shown);
    return true;
}

// The text's opacity factor.
bool setOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxPObjectText* text = enter(cx, args, 1, "expecting 1 argument - alpha");
    float factor = 0.0f;
    if (text == nullptr || !VxJsClass::toFloat(cx, args, 0, &factor)) {
        return false;
    }
    text->setOpacity(factor);
    return true;
}

// A Vec2 object; a value that is not an object counts as (0, 0).
bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxPObjectText* text = enter(cx, args, 1, "expecting 1 argument - position");
    if (text == nullptr) {
        return false;
    }
    engine::Vec2 position;
    if (!jsValueToVec2(cx, args[0], &position)) {
        // A failed conversion has two meanings: a pending exception must be passed on, while none
        // means the value was not an object, so setPosition(5) moves the text to the origin.
        if (JS_IsExceptionPending(cx)) {
            return false;
        }
        position = engine::Vec2();
    }
    text->setPosition(position);
    return true;
}

bool position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxPObjectText* text = enter(cx, args, 0, "expecting 0 argument");
    return text != nullptr && giveVec2(cx, args, text->getPosition());
}

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// The number in each row is only the function's `length` in script; enter enforces the real count.
const JSFunctionSpec kFunctions[] = {
    JS_FN("setText", setText, 1, kAttrs),
    JS_FN("setOpacity", setOpacity, 1, kAttrs),
    JS_FN("setPosition", setPosition, 1, kAttrs),
    JS_FN("position", position, 0, kAttrs),
    JS_FS_END,
};

} // namespace

bool VxJsLabel::init(JSContext* cx, JS::HandleObject global)
{
    VxJsClass::standsFor<VxPObjectText>(&kClass);
    return VxJsClass::declare(cx, global, &kClass, VxJsClass::noOp, nullptr, kFunctions, nullptr, nullptr) != nullptr;
}

JSObject* VxJsLabel::wrap(JSContext* cx, VxPObjectText* text)
{
    return VxJsWrapper::wrapRef(cx, &kClass, text);
}
