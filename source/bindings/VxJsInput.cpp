/*
 * Gives scripts a way to poll the pointer state through functions on the class object itself, so
 * the natives here never use `this`. Each one hands its expected argument count and message to
 * VxJsCall::runStatic, then asks the VxInputHandler singleton and turns the answer into a script
 * value. Nothing is kept between calls: a script sees the handler's state as it is at the moment
 * of the call.
 */
#include "bindings/VxJsInput.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "player/input/VxInputHandler.h"

#include <js/Class.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <set>

namespace {

const JSClass kClass = {"Input", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxJsInput>(&kClass);

const char* const kExpectingZero = "expecting zero arguments";

bool hasTouch(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, kExpectingZero),
                               [](VxJsCall& call) { return call.giveFlag(VxInputHandler::getInstance()->hasTouch()); });
}

// The three positions: a vector of the record, whatever the touch state.
template <const engine::Vec2& (VxInputHandler::*position)() const>
bool givePosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The getter to read is a template argument, so each position function in the table is its own
    // instantiation and the lambda needs no capture.
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, kExpectingZero), [](VxJsCall& call) {
        return giveVec2(call.cx, call.args, (VxInputHandler::getInstance()->*position)());
    });
}

bool isMouseButtonPressed(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - button"), [](VxJsCall& call) {
        int32_t button = 0;
        if (!VxJsClass::toInt(call.cx, call.args, 0, &button)) {
            return false;
        }
        // A copy: the argument's conversion may run script code.
        const std::set<int> pressed = VxInputHandler::getInstance()->pressedMouseButtons();
        // Membership in the set is the whole test: with 0 and 2 held, asking for 2 gives true,
        // while 1 or -1 gives false rather than an error.
        return call.giveFlag(pressed.count(button) != 0);
    });
}

const JSFunctionSpec kStaticFunctions[] = {
    JS_FN("hasTouch", hasTouch, 0, VxJsClass::kFunctionAttributes),
    JS_FN("startTouchPosition", givePosition<&VxInputHandler::startTouchPosition>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("currentTouchPosition", givePosition<&VxInputHandler::currentTouchPosition>, 0,
          VxJsClass::kFunctionAttributes),
    JS_FN("isMouseButtonPressed", isMouseButtonPressed, 1, VxJsClass::kFunctionAttributes),
    JS_FN("mousePosition", givePosition<&VxInputHandler::mousePosition>, 0, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

bool VxJsInput::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declare(cx, global, &kClass, VxJsClass::noOp, nullptr, nullptr, nullptr, kStaticFunctions) !=
           nullptr;
}
