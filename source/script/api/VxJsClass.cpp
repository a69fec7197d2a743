/*
 * Registers script classes and ties native objects to their script twins. declare() creates a
 * class and leaves its prototype with the script host, where makeTwin() looks it up, so a class
 * must be declared before its twins are made. The way back, from script object to native one, goes
 * through the reserved slot VxJsObject::kPrivateSlot: privateOf() answers a mismatch with a plain
 * null, while thisPrivate() also reports an error.
 */
#include "script/api/VxJsClass.h"

#include "script/VxJsObject.h"
#include "script/VxScriptController.h"

#include <js/Conversions.h>
#include <js/Object.h>
#include <jsapi.h>

JSObject* VxJsClass::declare(JSContext* cx, JS::HandleObject global, const JSClass* jsClass, JSNative constructor,
                             const JSPropertySpec* properties, const JSFunctionSpec* functions,
                             const JSPropertySpec* staticProperties, const JSFunctionSpec* staticFunctions)
{
    JS::RootedObject prototype(cx, JS_InitClass(cx, global, nullptr, jsClass, constructor, 0, properties, functions,
                                                staticProperties, staticFunctions));
    VxScriptController* host = VxScriptController::fromContext(cx);
    if (prototype && host != nullptr) {
        host->keepPrototype(jsClass, prototype);
    }
    return prototype;
}

bool VxJsClass::noOp(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

bool VxJsClass::declarePlain(JSContext* cx, JS::HandleObject global, const JSClass* jsClass)
{
    return declare(cx, global, jsClass, noOp, nullptr, nullptr, nullptr, nullptr) != nullptr;
}

void VxJsClass::makeTwin(VxJsObject& object, const JSClass* jsClass, void* native)
{
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    if (cx == nullptr || host->global() == nullptr) {
        return;
    }
    // New objects belong to the context's current realm, and native code may call this while no
    // script is running, so the host's realm is entered first.
    JSAutoRealm realm(cx, host->global());
    JS::RootedObject prototype(cx, VxJsClass::prototype(cx, jsClass));
    object.createJsObject(prototype, jsClass, native);
}

JSObject* VxJsClass::prototype(JSContext* cx, const JSClass* jsClass)
{
    VxScriptController* host = VxScriptController::fromContext(cx);
    return host != nullptr ? host->prototype(jsClass) : nullptr;
}

void* VxJsClass::privateOf(JSObject* object, const JSClass* jsClass)
{
    if (object == nullptr || JS::GetClass(object) != jsClass) {
        return nullptr;
    }
    return JS::GetMaybePtrFromReservedSlot<void>(object, VxJsObject::kPrivateSlot);
}

void* VxJsClass::thisPrivate(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass)
{
    JS::RootedObject self(cx, JS::ToObject(cx, args.thisv()));
    if (!self) {
        return nullptr;
    }
    // JS_InstanceOf() reports the TypeError only when it is given the call's arguments, and it
    // wants a pointer to non-const ones, hence the copy.
    JS::CallArgs callArgs = args;
    if (!JS_InstanceOf(cx, self, jsClass, &callArgs)) {
        return nullptr;
    }
    void* native = JS::GetMaybePtrFromReservedSlot<void>(self, VxJsObject::kPrivateSlot);
    if (native == nullptr) {
        JS_ReportErrorUTF8(cx, "null reference");
    }
    return native;
}
