#pragma once

#include "bindings/VxJsNativeKindOf.h"
#include "script/VxScriptClassTable.h"

#include <js/CallArgs.h>
#include <js/TypeDecls.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct JSClass;
struct JSClassOps;
struct JSFunctionSpec;
struct JSPropertySpec;

// What every script class shares: its declaration on the global object, with
// the prototype kept by the script host; how a native function finds the
// native object behind `this` (the object's private slot, read only after a
// class check); how it reads its arguments; and the three ways a native ends
// a wrong call:
// - fail: the message is raised as a script error (catchable; logged with the
//   script's asset, component and line when nothing catches it) and the
//   native returns false;
// - warn: the message is logged as a warning with the script's line, the
//   result is undefined and the script goes on;
// - fail silently: false with nothing pending, which ends the running script
//   call without any line.
class VxJsClass {
public:
    // Every native sets its result; a function that has none gives undefined.
    // Natives are declared enumerable and permanent.
    static constexpr unsigned kFunctionAttributes = 5; // JSPROP_ENUMERATE | JSPROP_PERMANENT

    // Declares a script class on the global object (constructor, instance
    // properties and functions, static properties and functions; each list
    // may be null) and keeps its prototype with the host. Returns the
    // prototype, or null with the engine's error pending.
    static JSObject* declare(JSContext* cx, JS::HandleObject global, const JSClass* jsClass, JSNative constructor,
                             const JSPropertySpec* properties, const JSFunctionSpec* functions,
                             const JSPropertySpec* staticProperties, const JSFunctionSpec* staticFunctions);

    // The common case: a class scripts cannot make with `new`, with
    // instance functions only. True once declared.
    static bool declareWith(JSContext* cx, JS::HandleObject global, const JSClass* jsClass,
                            const JSFunctionSpec* functions);

    // The constructor of the classes that scripts cannot instantiate: it
    // succeeds and makes nothing (`new` gives undefined). Also the setter of
    // read-only accessors: assigning is accepted and changes nothing.
    static bool noOp(JSContext* cx, unsigned argc, JS::Value* vp);

    // Declares a class that has no functions yet and that scripts cannot
    // make with `new`.
    static bool declarePlain(JSContext* cx, JS::HandleObject global, const JSClass* jsClass);

    // Script classes by the kind of native they stand for, kept in
    // VxScriptClassTable under the native type's kind (VxNativeKindOf). A
    // class names its kind when it is made, with the kinds it also counts as
    // (an "Entity", a "Linker", a "Camera" and a "Sun" all count as any
    // entity); a native that hands over or takes an object of another class
    // picks that class here by the native's kind, so no class needs
    // another's header.
    // Each class file registers its class so while the program starts
    // (the class is known before it is declared); the result is true.
    template <typename Native, typename... Kinds>
    static bool standsFor(const JSClass* jsClass)
    {
        VxScriptClassTable::setClass(kindOf<Native>(), jsClass);
        addMember<Native, Native>(jsClass);
        (addMember<Kinds, Native>(jsClass), ...);
        return true;
    }
    // A further class whose objects count as the kind, their native read by
    // `read` (an object that watches its native instead of keeping it in
    // its private slot); the result is true.
    template <typename Kind, Kind* (*read)(JSObject* object)>
    static bool alsoStandsFor(const JSClass* jsClass)
    {
        VxScriptClassTable::addMember(kindOf<Kind>(), jsClass, [](JSObject* object) -> void* { return read(object); });
        return true;
    }
    // The class standing for exactly that kind; null for a kind no class
    // stands for.
    template <typename Kind>
    static const JSClass* classOf()
    {
        return VxScriptClassTable::jsClass(kindOf<Kind>());
    }
    // The native behind an object of any class standing for the kind, as
    // that kind; null for an object of another class or a gone native.
    template <typename Kind>
    static Kind* nativeAs(JSObject* object)
    {
        return static_cast<Kind*>(VxScriptClassTable::nativeOf(object, kindOf<Kind>()));
    }
    // Whether the object is an instance of a class standing for the kind.
    template <typename Kind>
    static bool isOf(JSObject* object)
    {
        return VxScriptClassTable::isOf(object, kindOf<Kind>());
    }
    // Reads argument `index` as an object of a class standing for the kind:
    // false after reporting "argument N is not <kind>" for another value; a
    // gone native gives null.
    template <typename Kind>
    static bool toNative(JSContext* cx, const JS::CallArgs& args, unsigned index, const char* kind, Kind** out)
    {
        if (index >= args.length() || !args[index].isObject() || !isOf<Kind>(&args[index].toObject())) {
            return wrongKind(cx, index, kind);
        }
        *out = nativeAs<Kind>(&args[index].toObject());
        return true;
    }

    // The prototype kept when the class was declared, or null.
    static JSObject* prototype(JSContext* cx, const JSClass* jsClass);

    // The native object in the private slot of an object of the given class;
    // null for an object of another class or an empty slot.
    static void* privateOf(JSObject* object, const JSClass* jsClass);

    // The native object behind `this` of a native call, `this` being an
    // object of one of the classes. Reports a TypeError for a `this` of
    // another class and "null reference" when the native object is gone;
    // returns null in both cases, and the native then fails.
    template <typename T>
    static T* nativeThis(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass)
    {
        return static_cast<T*>(thisPrivate(cx, args, {jsClass}));
    }
    template <typename T>
    static T* nativeThis(JSContext* cx, const JS::CallArgs& args, std::initializer_list<const JSClass*> classes)
    {
        return static_cast<T*>(thisPrivate(cx, args, classes));
    }
    // The shared "isRemoved" of twin classes: true when the native object
    // behind `this` (an instance of the class) is gone; another count
    // reports "expecting 0 arguments" and fails.
    static bool isRemoved(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass);
    // Whether `this` is an instance of one of the classes (no report).
    static bool thisIsOf(const JS::CallArgs& args, std::initializer_list<const JSClass*> classes);

    // The three failure modes (see the class comment). The messages are
    // UTF-8 text, kept letter for letter.
    static bool fail(JSContext* cx, const char* message);
    static bool warn(JSContext* cx, const JS::CallArgs& args, const char* message);
    static bool failSilently(JSContext* cx);
    // Logs the message as warn does, leaving the result and the outcome to
    // the native (a native that goes on after it, or fails with an error of
    // its own).
    static void warning(JSContext* cx, const char* message);

    // Arguments. Each reader reports and fails with "argument N is not
    // <kind>" (N counted from 1) for a value of the wrong kind, else converts:
    // numbers through the script's number conversion (any value); integers
    // truncate toward zero, NaN gives 0, beyond int32 they saturate; flags on
    // for any string ("" too), else by the script's truthiness; texts only
    // from strings; objects of classes only from instances of one of them
    // (the native object behind it, which may be gone: null).
    static bool toNumber(JSContext* cx, const JS::CallArgs& args, unsigned index, double* out);
    static bool toFloat(JSContext* cx, const JS::CallArgs& args, unsigned index, float* out);
    // `count` numbers from argument `first` on; with `finite` a value that is
    // not finite reports "argument N is not a finite number" (numbers that
    // reach the physics world).
    static bool toFloats(JSContext* cx, const JS::CallArgs& args, unsigned first, unsigned count, bool finite,
                         float* out);
    static bool toInt(JSContext* cx, const JS::CallArgs& args, unsigned index, int32_t* out);
    static bool toFlag(const JS::CallArgs& args, unsigned index);
    static bool toText(JSContext* cx, const JS::CallArgs& args, unsigned index, std::string* out);
    static bool toInstance(JSContext* cx, const JS::CallArgs& args, unsigned index,
                           std::initializer_list<const JSClass*> classes, const char* kind, void** out);
    // A double truncated toward zero into int32: NaN 0, saturating.
    static int32_t truncateToInt(double value);
    // Reports "argument N is not <kind>" ("a string", "an Entity" ...) and fails.
    static bool wrongKind(JSContext* cx, unsigned index, const char* kind);

    // Texts cross as UTF-8 both ways: a script string gives its UTF-8 bytes;
    // native bytes give a script string of their characters, every byte that
    // is no part of a valid UTF-8 sequence becoming U+FFFD. Null (error
    // pending) only when the engine cannot make the string.
    static bool stringToText(JSContext* cx, JSString* string, std::string* out);
    static JSString* textToString(JSContext* cx, const std::string& text);

    // The class declaration of a row whose functions have not been written:
    // a class of that name with the private slot, created once per name and
    // kept for the program. Wrapper rows get the wrappers' finalizer.
    static const JSClass* pendingClass(const char* name, bool wrapper);

    // Reports the TypeError of a native called with a `this` that is not of
    // its class.
    static void reportIncompatibleThis(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass);

private:
    template <typename Kind>
    static constexpr VxNativeKind kindOf()
    {
        return VxNativeKindOf<Kind>::value;
    }
    // Objects of the class count as Kind, their private slot holding a
    // Native.
    template <typename Kind, typename Native>
    static void addMember(const JSClass* jsClass)
    {
        VxScriptClassTable::addMember(kindOf<Kind>(), jsClass, [](JSObject* object) -> void* {
            Kind* native = static_cast<Native*>(privateOf(object, classOfObject(object)));
            return native;
        });
    }
    // The class of the object; null for null.
    static const JSClass* classOfObject(JSObject* object);
    static void* thisPrivate(JSContext* cx, const JS::CallArgs& args, std::initializer_list<const JSClass*> classes);
};
