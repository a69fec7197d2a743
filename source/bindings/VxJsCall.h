#pragma once

#include "bindings/VxJsClass.h"
#include "engine/base/Ref.h"

#include <js/CallArgs.h>
#include <js/TypeDecls.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

class VxModel;

namespace engine {
struct Vec2;
struct Vec3;
} // namespace engine

// A number argument that reaches the physics world: a value that is not
// finite reports "argument N is not a finite number".
struct VxJsFinite {
    float value = 0.0f;
};

// One call of a native, from its start to its result. A native states how
// it starts (its Entry: the counts it takes, the message and outcome of any
// other count) and the types of its arguments; the call checks the count,
// finds the native object behind `this`, reads the arguments and reports
// what is wrong in one place, and the native is only the body that uses
// them.
class VxJsCall {
public:
    // How a call of another count ends: the message raised as an error, the
    // message logged as a warning (undefined, the script goes on), quietly
    // with undefined, or silently ending the running script call.
    enum class Count { kFail, kWarn, kQuiet, kEndSilently };

    // What a call does once the native object behind `this` is gone:
    // reports "null reference" and fails; runs the body with null; or ends
    // with undefined before reading any argument.
    enum class Gone { kReported, kAllowed, kQuiet };

    struct Entry {
        unsigned min = 0;
        unsigned max = 0;
        const char* message = "";
        Count onCount = Count::kFail;
        // The result is cleared before `this` is checked: the TypeError of a
        // `this` of another class then names no function (the result shares
        // its place with the callee).
        bool clearFirst = false;
        Gone onGone = Gone::kReported;
        // A count between min and max refused as well (one of two counts
        // apart).
        unsigned refused = ~0u;

        // The same entry with another outcome for a gone native object.
        constexpr Entry gone(Gone outcome) const
        {
            Entry entry = *this;
            entry.onGone = outcome;
            return entry;
        }
    };
    static constexpr Entry fails(unsigned count, const char* message, bool clearFirst = false)
    {
        return {count, count, message, Count::kFail, clearFirst};
    }
    static constexpr Entry warns(unsigned count, const char* message)
    {
        return {count, count, message, Count::kWarn, false};
    }
    // Either count, the one between refused.
    static constexpr Entry failsUnlessEither(unsigned first, unsigned second, const char* message)
    {
        return {first, second, message, Count::kFail, false, Gone::kReported, first + 1};
    }
    // Any count: only `this` is checked.
    static constexpr Entry anyCount() { return {0, ~0u, "", Count::kFail, false}; }
    // Another count returns undefined without a message.
    static constexpr Entry quiet(unsigned count) { return {count, count, "", Count::kQuiet, true}; }

    VxJsCall(JSContext* cx, unsigned argc, JS::Value* vp);

    JSContext* const cx;
    const JS::CallArgs args;

    // Checks the count, then `this` (an object of one of the classes, whose
    // native object is still there unless the entry allows it gone), and
    // clears the result to undefined. True to go on with the native object
    // in *native; false with the native's outcome in *outcome (false after a
    // report, true after a quiet or warned count).
    bool enter(std::initializer_list<const JSClass*> classes, const Entry& entry, void** native, bool* outcome);
    // The count alone, for the natives without a `this`.
    bool countOk(const Entry& entry, bool* outcome);

    // Reads argument `index` by the type of `out` (as VxJsClass reads them:
    // numbers by the script's conversion, integers truncated, flags by
    // truthiness with any string on, texts from strings only); false after
    // a report.
    bool read(unsigned index, float* out);
    bool read(unsigned index, double* out);
    bool read(unsigned index, int32_t* out);
    bool read(unsigned index, bool* out);
    bool read(unsigned index, std::string* out);
    bool read(unsigned index, VxJsFinite* out);
    // Reads argument `index` as a wrapper of the class standing for the
    // model kind ("argument N is not <kind>" for any other value); a model
    // gone, or of another kind, gives an empty pointer.
    template <typename Model>
    bool readModel(unsigned index, const char* kind, std::shared_ptr<Model>* out)
    {
        std::shared_ptr<VxModel> model;
        if (!readWrapped(index, VxJsClass::classOf<Model>(), kind, &model)) {
            return false;
        }
        *out = std::dynamic_pointer_cast<Model>(model);
        return true;
    }
    // As readModel, a model gone reporting "null reference".
    template <typename Model>
    bool readLiveModel(unsigned index, const char* kind, std::shared_ptr<Model>* out)
    {
        return readModel(index, kind, out) && (*out || VxJsClass::fail(cx, "null reference"));
    }
    // Reads the arguments from `first` on into the values, in order; false
    // at the first one reported.
    template <typename... Args>
    bool readAll(unsigned first, std::tuple<Args...>* values)
    {
        return readFrom(first, values, std::index_sequence_for<Args...>());
    }

    // Results; each returns true, or false with the engine's error pending
    // when the value cannot be made.
    bool giveNumber(double number);
    bool giveFlag(bool flag);
    bool giveText(const std::string& text);
    bool giveVec2(const engine::Vec2& vector);
    bool giveVec3(const engine::Vec3& vector);
    // A new JSVec3, null when it cannot be made.
    bool giveVec3OrNull(const engine::Vec3& vector);
    // The object made for the result, null when it could not be made.
    bool giveObjectOrNull(JSObject* object);
    bool giveValue(const JS::Value& value);
    // The object made for the result; false (the engine's error pending)
    // when it could not be made.
    bool giveObject(JSObject* object);
    // A value of a getter by its type: flags as booleans, other numbers as
    // numbers, texts as strings, vectors as new JSVec2 / JSVec3.
    template <typename V>
    bool give(const V& value)
    {
        if constexpr (std::is_same_v<V, bool>) {
            return giveFlag(value);
        } else if constexpr (std::is_arithmetic_v<V>) {
            return giveNumber(static_cast<double>(value));
        } else if constexpr (std::is_same_v<V, std::string>) {
            return giveText(value);
        } else if constexpr (std::is_same_v<V, engine::Vec2>) {
            return giveVec2(value);
        } else {
            static_assert(std::is_same_v<V, engine::Vec3>, "a value a getter cannot give");
            return giveVec3(value);
        }
    }
    // A new wrapper of the class standing for the model kind; null for no
    // model.
    template <typename Model>
    bool giveModel(const std::shared_ptr<Model>& model)
    {
        return giveWrapped(VxJsClass::classOf<Model>(), model);
    }

    // A whole native of a class: the entry, the native object behind `this`
    // as a T, the arguments read as Args from the first on, then the body
    // run with (call, native, arguments...) gives the outcome.
    // `this` may be of any of the classes.
    template <typename T, typename... Args, typename Body>
    static bool run(JSContext* cx, unsigned argc, JS::Value* vp, std::initializer_list<const JSClass*> classes,
                    const Entry& entry, Body body)
    {
        VxJsCall call(cx, argc, vp);
        bool outcome = false;
        void* native = nullptr;
        if (!call.enter(classes, entry, &native, &outcome)) {
            return outcome;
        }
        T* self = native != nullptr ? as<T>(call.thisIsWrapper(), native) : nullptr;
        if (self == nullptr && entry.onGone != Gone::kAllowed) {
            return entry.onGone == Gone::kQuiet;
        }
        std::tuple<Args...> values;
        if (!call.readAll(0, &values)) {
            return false;
        }
        return std::apply([&](Args&... read) { return body(call, self, read...); }, values);
    }
    template <typename T, typename... Args, typename Body>
    static bool run(JSContext* cx, unsigned argc, JS::Value* vp, const JSClass* jsClass, const Entry& entry, Body body)
    {
        return run<T, Args...>(cx, argc, vp, {jsClass}, entry, body);
    }

    // A native without a `this`: the count, then the arguments, then the
    // body run with (call, arguments...).
    template <typename... Args, typename Body>
    static bool runStatic(JSContext* cx, unsigned argc, JS::Value* vp, const Entry& entry, Body body)
    {
        VxJsCall call(cx, argc, vp);
        bool outcome = false;
        if (!call.countOk(entry, &outcome)) {
            return outcome;
        }
        std::tuple<Args...> values;
        if (!call.readAll(0, &values)) {
            return false;
        }
        return std::apply([&](Args&... read) { return body(call, read...); }, values);
    }

    // The natives of one class (or of classes sharing them): run with the
    // classes and their native type given once; `set` and `get` are the
    // natives that hand one value to a member function of the native object
    // or give back what one returns.
    template <typename T, const JSClass*... classes>
    struct Of {
        template <typename... Args, typename Body>
        static bool run(JSContext* cx, unsigned argc, JS::Value* vp, const Entry& entry, Body body)
        {
            return VxJsCall::run<T, Args...>(cx, argc, vp, {classes...}, entry, body);
        }
        template <auto method>
        static bool set(JSContext* cx, unsigned argc, JS::Value* vp, const Entry& entry)
        {
            using Value = typename Member<decltype(method)>::Argument;
            return run<Value>(cx, argc, vp, entry, [](VxJsCall&, T* self, const Value& value) {
                (self->*method)(value);
                return true;
            });
        }
        template <auto method>
        static bool get(JSContext* cx, unsigned argc, JS::Value* vp, const Entry& entry)
        {
            return run(cx, argc, vp, entry, [](VxJsCall& call, T* self) { return call.give((self->*method)()); });
        }
    };

private:
    // The type a setter takes, as read from the script.
    template <typename Method>
    struct Member;
    template <typename C, typename R, typename A>
    struct Member<R (C::*)(A)> {
        using Argument = std::decay_t<A>;
    };

    bool readWrapped(unsigned index, const JSClass* jsClass, const char* kind, std::shared_ptr<VxModel>* out);
    bool giveWrapped(const JSClass* jsClass, const std::shared_ptr<VxModel>& model);

    template <typename... Args, std::size_t... I>
    bool readFrom(unsigned first, std::tuple<Args...>* values, std::index_sequence<I...>)
    {
        static_cast<void>(values); // no arguments to read
        return (read(first + static_cast<unsigned>(I), &std::get<I>(*values)) && ...);
    }

    // The native object of a class as T: a twin holds it as its class sees
    // it, a wrapper as the engine object it watches.
    template <typename T>
    static T* as(bool wrapper, void* native)
    {
        if constexpr (std::is_base_of_v<engine::Ref, T>) {
            if (wrapper) {
                return dynamic_cast<T*>(static_cast<engine::Ref*>(native));
            }
        }
        static_cast<void>(wrapper);
        return static_cast<T*>(native);
    }
    // Whether `this` (checked by enter) is a wrapper.
    bool thisIsWrapper() const;
};
