/*
 * Turns native component events into calls of functions on the script's twin object. Life-cycle
 * calls, signals, requests and touches each pack their arguments into rooted script values and
 * pass through call, which hands them to the script host. Without a twin no script function runs.
 * Arguments that need script objects or strings are made inside the twin's realm, and a failed
 * string or wrap has its exception cleared before the code goes on.
 */
#include "bindings/VxComponentScript.h"

#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "core/attributes/VxBaseAttribute.h"
#include "engine/director/Director.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/GLView.h"
#include "models/components/VxModelComponent.h"
#include "scene3d/entities/VxEntityCc.h"
#include "script/VxComponentScriptSource.h"
#include "script/VxScriptController.h"

#include <js/RootingAPI.h>
#include <js/ValueArray.h>
#include <jsapi.h>

#include <optional>

namespace {

// The window's frame size; 0 x 0 without a window.
engine::Size frameSize()
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    return view != nullptr ? view->getFrameSize() : engine::Size();
}

} // namespace

// The order matters: touches are cut off first, so that none reaches a component being taken down,
// and "onRemove" is called while the twin is still held, since call does nothing once it is gone.
VxComponentScript::~VxComponentScript()
{
    unregisterTouch();
    tellRemoval([] { return true; });
    releaseJsObject();
}

bool VxComponentScript::tellRemoval(const std::function<bool()>& goOn)
{
    if (removalTold_) {
        return false;
    }
    // Set before goOn is asked and before the script runs, so a nested or later call returns false
    // at once. A refusal by goOn uses up the one chance too.
    removalTold_ = true;
    // Only while the host runs: at the end of the program there is nobody to
    // tell.
    if (!goOn() || !VxScriptController::hasInstance() || VxScriptController::getInstance()->context() == nullptr) {
        // True means that this call settled the matter, not that the script's function ran.
        return true;
    }
    JS::RootedValue ignored(VxScriptController::getInstance()->context());
    call("onRemove", JS::HandleValueArray::empty(), true, &ignored);
    return true;
}

std::shared_ptr<VxComponentScriptSource> VxComponentScript::scriptSource() const
{
    return std::dynamic_pointer_cast<VxComponentScriptSource>(model());
}

bool VxComponentScript::call(const char* name, const JS::HandleValueArray& args, bool silent,
                             JS::MutableHandleValue result)
{
    // Cleared first, so that a return without a twin or host leaves undefined and no older value.
    result.setUndefined();
    if (!VxScriptController::hasInstance() || jsObject() == nullptr) {
        return false;
    }
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    // Rooted for the length of the call, so the garbage collector can neither free the twin nor
    // move it unnoticed while the script runs.
    JS::RootedObject twin(cx, jsObject());
    return host->callFunctionWithResult(twin, name, args, result, silent);
}

void VxComponentScript::callWithoutArguments(const char* name)
{
    if (jsObject() == nullptr) {
        return;
    }
    JSContext* cx = VxScriptController::getInstance()->context();
    JS::RootedValue ignored(cx);
    call(name, JS::HandleValueArray::empty(), true, &ignored);
}

void VxComponentScript::init()
{
    callWithoutArguments("init");
}

void VxComponentScript::start()
{
    // Taken before the script starts, so that the first update reports only a change since then.
    // With 800 x 600 here and in the first update nothing is sent; at 1024 x 600 the script gets
    // "screenResize" with 1024 and 600.
    lastFrameSize_ = frameSize();
    callWithoutArguments("start");
}

// Needs a twin, whose realm it enters without a test; update makes that test before calling it.
void VxComponentScript::checkResize()
{
    engine::Size size = frameSize();
    if (size == lastFrameSize_) {
        return;
    }
    // Stored before the call, so a size is announced once even if the script's function fails.
    lastFrameSize_ = size;
    JSContext* cx = VxScriptController::getInstance()->context();
    JSAutoRealm realm(cx, jsObject());
    JS::RootedValueArray<2> args(cx);
    args[0].setNumber(static_cast<double>(size.width));
    args[1].setNumber(static_cast<double>(size.height));
    JS::RootedValue ignored(cx);
    call("screenResize", args, true, &ignored);
}

void VxComponentScript::update(float dt)
{
    if (jsObject() == nullptr) {
        return;
    }
    // Comes before "update", so the script has heard of a new size when it handles the frame.
    checkResize();
    JSContext* cx = VxScriptController::getInstance()->context();
    JS::RootedValueArray<1> args(cx);
    args[0].setNumber(static_cast<double>(dt));
    JS::RootedValue ignored(cx);
    call("update", args, true, &ignored);
}

// The common path of the typed receivers below. Each passes a `make` that writes its value
// straight into the rooted second argument; a signal without a port or a twin is dropped.
template <typename Make>
void VxComponentScript::signal(VxComponent* sender, VxBaseAttribute* port, Make make, bool makesScriptValue)
{
    if (jsObject() == nullptr || port == nullptr) {
        return;
    }
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    JS::RootedObject twin(cx, jsObject());
    JSAutoRealm realm(cx, twin);
    // A vector is made by a script-side constructor: as part of the call.
    std::optional<VxScriptController::Watch> work;
    // The watch is held outside this block so that it spans both the making of the value and the
    // call below. When it does not allow the work, the signal is dropped; plain values skip it
    // here.
    if (makesScriptValue) {
        work.emplace(*host, twin, "signal");
        if (!work->allowed()) {
            return;
        }
    }
    JS::RootedValueArray<3> args(cx);
    JSString* name = VxJsClass::textToString(cx, port->name());
    if (name == nullptr) {
        // A pending exception would otherwise leak into later script work. Without the port's name
        // the signal is not sent at all.
        JS_ClearPendingException(cx);
        return;
    }
    args[0].setString(name);
    make(cx, args[1]);
    args[2].set(twinValue(sender));
    JS::RootedValue ignored(cx);
    call("signal", args, false, &ignored);
}

void VxComponentScript::onSignal(VxComponent* sender, VxBaseAttribute* port, JS::HandleValue value)
{
    // Script values arrive unchanged.
    signal(sender, port, [&](JSContext* cx, JS::MutableHandleValue out) {
        out.set(value);
        // The value may come from another compartment, so it is wrapped for the twin's; if that
        // fails the script still gets the signal, with null as its value.
        if (!JS_WrapValue(cx, out)) {
            JS_ClearPendingException(cx);
            out.setNull();
        }
    });
}

void VxComponentScript::receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value)
{
    signal(sender, port, [&](JSContext*, JS::MutableHandleValue out) { out.setBoolean(value); });
}

void VxComponentScript::receiveFloat(VxComponent* sender, VxBaseAttribute* port, float value)
{
    signal(sender, port, [&](JSContext*, JS::MutableHandleValue out) { out.setNumber(static_cast<double>(value)); });
}

void VxComponentScript::receiveVec2(VxComponent* sender, VxBaseAttribute* port, engine::Vec2 value)
{
    // The closing true puts the vector's construction under the watch; a vector that could not be
    // made arrives as null.
    signal(
        sender, port, [&](JSContext* cx, JS::MutableHandleValue out) { out.setObjectOrNull(vec2ToJs(cx, value)); },
        true);
}

void VxComponentScript::receiveVec3(VxComponent* sender, VxBaseAttribute* port, engine::Vec3 value)
{
    signal(
        sender, port, [&](JSContext* cx, JS::MutableHandleValue out) { out.setObjectOrNull(vec3ToJs(cx, value)); },
        true);
}

void VxComponentScript::receiveString(VxComponent* sender, VxBaseAttribute* port, const std::string& value)
{
    signal(sender, port, [&](JSContext* cx, JS::MutableHandleValue out) {
        JSString* text = VxJsClass::textToString(cx, value);
        if (text == nullptr) {
            JS_ClearPendingException(cx);
            // Unlike a port name that cannot be converted, a failed text does not stop the signal:
            // its value becomes null.
            out.setNull();
        } else {
            out.setString(text);
        }
    });
}

void VxComponentScript::receiveEntity(VxComponent* sender, VxBaseAttribute* port, VxEntityCc* value)
{
    signal(sender, port, [&](JSContext*, JS::MutableHandleValue out) { out.set(twinValue(value)); });
}

void VxComponentScript::requested(const std::string& portName, JS::HandleValue value, VxComponent* requester,
                                  JS::MutableHandleValue result)
{
    // The early returns below leave the requester with undefined.
    result.setUndefined();
    if (jsObject() == nullptr) {
        return;
    }
    JSContext* cx = VxScriptController::getInstance()->context();
    JSAutoRealm realm(cx, jsObject());
    JS::RootedValueArray<3> args(cx);
    JSString* name = VxJsClass::textToString(cx, portName);
    if (name == nullptr) {
        JS_ClearPendingException(cx);
        return;
    }
    args[0].setString(name);
    args[1].set(value);
    args[2].set(twinValue(requester));
    // Wrapped in place for the twin's realm; on failure the request still goes out, with undefined
    // as its value.
    if (!JS_WrapValue(cx, args[1])) {
        JS_ClearPendingException(cx);
        args[1].setUndefined();
    }
    call("requested", args, true, result);
}

void VxComponentScript::enableTouch(bool swallow, int priority)
{
    // Must come first, as the next line reaches through touchListener to set the swallowing.
    registerTouch(priority);
    touchListener->setSwallowTouches(swallow);
}

bool VxComponentScript::touchCall(const char* name, engine::Touch* touch, JS::MutableHandleValue result)
{
    result.setUndefined();
    if (jsObject() == nullptr || touch == nullptr) {
        return false;
    }
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    JS::RootedObject twin(cx, jsObject());
    JSAutoRealm realm(cx, twin);
    // The position is made by a script-side constructor: as part of the
    // call.
    VxScriptController::Watch work(*host, twin, name);
    if (!work.allowed()) {
        return false;
    }
    // Scripts see the origin at the top left of the window.
    engine::Vec2 location = touch->getLocation();
    // Flips y against the window's height: in a window 600 high, a touch at 450 from the bottom
    // reaches the script as 150.
    location.y = engine::Director::getInstance()->getWinSize().height - location.y;
    JS::RootedValueArray<2> args(cx);
    args[0].setObjectOrNull(vec2ToJs(cx, location));
    args[1].setInt32(touch->getID());
    return call(name, args, false, result);
}

bool VxComponentScript::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // A hidden entity's script takes no touch.
    VxEntityCc* owner = entityNode();
    if (owner != nullptr && !owner->isVisible()) {
        return false;
    }
    JS::RootedValue result(VxScriptController::getInstance()->context());
    // The returned bool is left aside: where touchCall gives up early, result stays undefined,
    // which counts as a claim below.
    touchCall("touchBegan", touch, &result);
    // Anything but false claims it: a number, a missing function, an error.
    return result.isBoolean() ? result.toBoolean() : true;
}

void VxComponentScript::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    JS::RootedValue ignored(VxScriptController::getInstance()->context());
    // What the script returns is dropped, since the touch was claimed or refused in onTouchBegan.
    touchCall("touchMove", touch, &ignored);
}

void VxComponentScript::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    JS::RootedValue ignored(VxScriptController::getInstance()->context());
    touchCall("touchEnded", touch, &ignored);
}
