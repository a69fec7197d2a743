#pragma once

#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "script/VxJsObject.h"

#include <js/CallArgs.h>
#include <js/Class.h>
#include <js/Object.h>
#include <jsapi.h>

// What the classes of owned values (a 4x4 matrix, a quaternion) share: each
// script object holds its own heap copy of the value in its private slot,
// freed by the class's finalizer on the main thread.
template <class T>
class VxJsOwnedValue {
public:
    static constexpr uint32_t kClassFlags = JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE;

    static void finalize(JS::GCContext*, JSObject* object)
    {
        delete JS::GetMaybePtrFromReservedSlot<T>(object, VxJsObject::kPrivateSlot);
    }

    // A new object of the class (its kept prototype) owning a copy of the
    // value; null with the engine's error pending when it cannot be made.
    static JSObject* create(JSContext* cx, const JSClass* jsClass, const T& value)
    {
        JS::RootedObject prototype(cx, VxJsClass::prototype(cx, jsClass));
        JSObject* object = JS_NewObjectWithGivenProto(cx, jsClass, prototype);
        if (object != nullptr) {
            JS::SetReservedSlot(object, VxJsObject::kPrivateSlot, JS::PrivateValue(new T(value)));
        }
        return object;
    }

    // The value of an instance of the class; null for anything else.
    static T* valueOf(JSObject* object, const JSClass* jsClass)
    {
        return static_cast<T*>(VxJsClass::privateOf(object, jsClass));
    }

    // The constructor: `new X()` and `X()` alike make an object holding the
    // default value; arguments are ignored.
    static bool construct(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass)
    {
        JS::RootedObject object(cx);
        if (args.isConstructing()) {
            object = JS_NewObjectForConstructor(cx, jsClass, args);
            if (object) {
                JS::SetReservedSlot(object, VxJsObject::kPrivateSlot, JS::PrivateValue(new T()));
            }
        } else {
            object = create(cx, jsClass, T());
        }
        if (!object) {
            return false;
        }
        args.rval().setObject(*object);
        return true;
    }

    // Sets a new object of the class holding a copy of the value as the
    // result; false (error pending) when it cannot be made.
    static bool give(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass, const T& value)
    {
        return giveObject(args, create(cx, jsClass, value));
    }

    // The common entry of instance functions: exactly count arguments, else
    // the message fails the call; then the value behind `this`. False when
    // the call is over, with `result` its outcome (a bare prototype gives
    // undefined); true with the value to go on.
    static bool enter(JSContext* cx, const JS::CallArgs& args, unsigned count, const char* message,
                      const JSClass* jsClass, T** value, bool* result)
    {
        if (args.length() != count) {
            *result = VxJsClass::fail(cx, message);
            return false;
        }
        *result = thisValue(cx, args, jsClass, value);
        return *result && *value != nullptr;
    }

    // The value behind `this` of an instance function or accessor. False
    // (TypeError pending) for a `this` of another class; true with null for
    // an object without a value (the class's bare prototype), which the
    // function answers with undefined and nothing else.
    static bool thisValue(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass, T** out)
    {
        *out = nullptr;
        const bool ofClass = VxJsClass::thisIsOf(args, {jsClass});
        const bool bare = args.thisv().isObject() && &args.thisv().toObject() == VxJsClass::prototype(cx, jsClass);
        if (!ofClass && !bare) {
            VxJsClass::reportIncompatibleThis(cx, args, jsClass);
            return false;
        }
        // The result is set after the callee was read: they share a place.
        args.rval().setUndefined();
        if (ofClass) {
            *out = valueOf(&args.thisv().toObject(), jsClass);
        }
        return true;
    }
};
