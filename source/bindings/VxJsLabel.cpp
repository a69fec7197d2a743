/*
 * Lets scripts change an interface text and read its position. Each native goes through the
 * Natives alias, which pairs VxPObjectText with kClass, so the code here receives the text already
 * resolved from `this`. Wrappers come from wrap, which uses the same kClass that the natives check
 * against; values are passed to the text as they are, with no scaling or clamping.
 */
#include "bindings/VxJsLabel.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsWrapper.h"
#include "player/interface/VxPObjectText.h"

#include <js/Class.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <string>

namespace {

const JSClass kClass = {"Label", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxPObjectText>(&kClass);

using Natives = VxJsCall::Of<VxPObjectText, &kClass>;

bool setText(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::set<&VxPObjectText::setText>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - text"));
}

// The text's opacity factor.
bool setOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::set<&VxPObjectText::setOpacity>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - alpha"));
}

// A Vec2 object; a value that is not an object counts as (0, 0).
bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - position"),
                        [](VxJsCall& call, VxPObjectText* text) {
                            engine::Vec2 position;
                            if (!jsValueToVec2(call.cx, call.args[0], &position)) {
                                // A false conversion has two meanings. With an exception pending,
                                // for example from script code run by a property getter, the
                                // native must return false so that the engine passes the error on.
                                // With none pending the value was merely not a vector, and the
                                // call goes on.
                                if (JS_IsExceptionPending(call.cx)) {
                                    return false;
                                }
                                // Drops whatever the failed conversion may have left behind, so
                                // the text moves to exactly (0, 0).
                                position = engine::Vec2();
                            }
                            text->setPosition(position);
                            return true;
                        });
}

bool position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, VxJsCall::fails(0, "expecting 0 argument"),
        [](VxJsCall& call, VxPObjectText* text) { return giveVec2(call.cx, call.args, text->getPosition()); });
}

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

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
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}

JSObject* VxJsLabel::wrap(JSContext* cx, VxPObjectText* text)
{
    return VxJsWrapper::wrapRef(cx, &kClass, text);
}
