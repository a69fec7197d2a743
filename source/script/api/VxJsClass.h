#pragma once

#include <js/CallArgs.h>
#include <js/TypeDecls.h>

class VxJsObject;
struct JSClass;
struct JSFunctionSpec;
struct JSPropertySpec;

// What every script class shares: its declaration on the global object, with
// the prototype kept by the script host, and how a native function finds the
// native object behind `this` (the object's private slot, read only after a
// class check).
class VxJsClass {
public:
    // Declares a script class on the global object (constructor, instance
    // properties and functions, static properties and functions; each list
    // may be null) and keeps its prototype with the host. Returns the
    // prototype, or null with the engine's error pending.
    static JSObject* declare(JSContext* cx, JS::HandleObject global, const JSClass* jsClass, JSNative constructor,
                             const JSPropertySpec* properties, const JSFunctionSpec* functions,
                             const JSPropertySpec* staticProperties, const JSFunctionSpec* staticFunctions);

    // The constructor of the classes that scripts cannot instantiate: it
    // succeeds and makes nothing.
    static bool noOp(JSContext* cx, unsigned argc, JS::Value* vp);

    // Declares a class that has no functions yet and that scripts cannot
    // make with `new`.
    static bool declarePlain(JSContext* cx, JS::HandleObject global, const JSClass* jsClass);

    // Gives the object a twin of the class (native = the object as its class
    // sees it) in the running script host; nothing without one.
    static void makeTwin(VxJsObject& object, const JSClass* jsClass, void* native);

    // The prototype kept when the class was declared, or null.
    static JSObject* prototype(JSContext* cx, const JSClass* jsClass);

    // The native object in the private slot of an object of the given class;
    // null for an object of another class or an empty slot.
    static void* privateOf(JSObject* object, const JSClass* jsClass);

    // The native object behind `this` of a native call. Reports the engine's
    // error for a `this` of another class and "null reference" when the native
    // object is gone; returns null in both cases, and the native then fails.
    template <typename T>
    static T* nativeThis(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass)
    {
        return static_cast<T*>(thisPrivate(cx, args, jsClass));
    }

private:
    static void* thisPrivate(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass);
};
