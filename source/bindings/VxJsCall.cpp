/*
 * Carries one script call through a native: the count is settled first, then the native object
 * behind `this` is found, the arguments are converted and the result is set. The order matters
 * because the result shares its slot with the called function, so an error about `this` can name
 * that function only until the slot is cleared. A false from countOk or enter just ends the
 * native; the outcome written beside it tells whether the script sees a failure.
 */
#include "bindings/VxJsCall.h"

#include "bindings/VxJsConversions.h"
#include "bindings/VxJsWrapper.h"
#include "core/VxModel.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <js/Class.h>
#include <js/Object.h>

#include <cmath>

VxJsCall::VxJsCall(JSContext* context, unsigned argc, JS::Value* vp) : cx(context), args(JS::CallArgsFromVp(argc, vp))
{
}

bool VxJsCall::countOk(const Entry& entry, bool* outcome)
{
    if (entry.clearFirst) {
        args.rval().setUndefined();
    }
    // Both limits are inclusive, and `refused` cuts one count out of the range: with
    // failsUnlessEither(1, 3) the counts 1 and 3 pass and 2 does not.
    if (args.length() >= entry.min && args.length() <= entry.max && args.length() != entry.refused) {
        return true;
    }
    switch (entry.onCount) {
    case Count::kFail:
        *outcome = VxJsClass::fail(cx, entry.message);
        break;
    case Count::kWarn:
        *outcome = VxJsClass::warn(cx, args, entry.message);
        break;
    case Count::kQuiet:
        args.rval().setUndefined();
        *outcome = true;
        break;
    case Count::kEndSilently:
        *outcome = VxJsClass::failSilently(cx);
        break;
    }
    return false;
}

bool VxJsCall::enter(std::initializer_list<const JSClass*> classes, const Entry& entry, void** native, bool* outcome)
{
    if (!countOk(entry, outcome)) {
        return false;
    }
    *outcome = false;
    // With kAllowed or kQuiet a gone native object is no error here: null goes back with true, and
    // run then chooses between calling the body and ending with undefined.
    if (entry.onGone != Gone::kReported) {
        if (!VxJsClass::thisIsOf(args, classes)) {
            VxJsClass::reportIncompatibleThis(cx, args, *classes.begin());
            return false;
        }
        *native = VxJsClass::privateOf(&args.thisv().toObject(), JS::GetClass(&args.thisv().toObject()));
    } else {
        *native = VxJsClass::nativeThis<void>(cx, args, classes);
    }
    // Cleared only after the class check, unless the entry asked for it earlier. A body that sets
    // no result therefore returns undefined.
    args.rval().setUndefined();
    return *native != nullptr || entry.onGone != Gone::kReported;
}

bool VxJsCall::read(unsigned index, float* out)
{
    return VxJsClass::toFloat(cx, args, index, out);
}

bool VxJsCall::read(unsigned index, double* out)
{
    return VxJsClass::toNumber(cx, args, index, out);
}

bool VxJsCall::read(unsigned index, int32_t* out)
{
    return VxJsClass::toInt(cx, args, index, out);
}

bool VxJsCall::read(unsigned index, bool* out)
{
    *out = VxJsClass::toFlag(args, index);
    return true;
}

bool VxJsCall::read(unsigned index, std::string* out)
{
    return VxJsClass::toText(cx, args, index, out);
}

bool VxJsCall::read(unsigned index, VxJsFinite* out)
{
    return VxJsClass::toFloats(cx, args, index, 1, true, &out->value);
}

bool VxJsCall::giveNumber(double number)
{
    args.rval().setNumber(number);
    return true;
}

bool VxJsCall::giveFlag(bool flag)
{
    args.rval().setBoolean(flag);
    return true;
}

bool VxJsCall::giveText(const std::string& text)
{
    JSString* string = VxJsClass::textToString(cx, text);
    if (string == nullptr) {
        return false;
    }
    args.rval().setString(string);
    return true;
}

bool VxJsCall::giveVec2(const engine::Vec2& vector)
{
    // The leading `::` reaches the free function; without it the name would find this member.
    return ::giveVec2(cx, args, vector);
}

bool VxJsCall::giveVec3(const engine::Vec3& vector)
{
    return ::giveVec3(cx, args, vector);
}

bool VxJsCall::giveVec3OrNull(const engine::Vec3& vector)
{
    args.rval().setObjectOrNull(vec3ToJs(cx, vector));
    return true;
}

bool VxJsCall::readWrapped(unsigned index, const JSClass* jsClass, const char* kind, std::shared_ptr<VxModel>* out)
{
    const JS::HandleValue value = args.get(index);
    // The class must match exactly, and isObject comes first because toObject is valid only on an
    // object.
    if (!value.isObject() || JS::GetClass(&value.toObject()) != jsClass) {
        return VxJsClass::wrongKind(cx, index, kind);
    }
    *out = VxJsWrapper::modelOf(&value.toObject(), jsClass);
    return true;
}

bool VxJsCall::giveWrapped(const JSClass* jsClass, const std::shared_ptr<VxModel>& model)
{
    // Set first so that an empty model is a successful call returning null; a wrapper that cannot
    // be made still fails through giveObject.
    args.rval().setNull();
    if (!model) {
        return true;
    }
    return giveObject(VxJsWrapper::wrapModel(cx, jsClass, model));
}

bool VxJsCall::giveObject(JSObject* object)
{
    return ::giveObject(args, object);
}

bool VxJsCall::giveObjectOrNull(JSObject* object)
{
    args.rval().setObjectOrNull(object);
    return true;
}

bool VxJsCall::giveValue(const JS::Value& value)
{
    args.rval().set(value);
    return true;
}

bool VxJsCall::thisIsWrapper() const
{
    // Valid only once enter has accepted `this` as an object. For engine types, run picks its cast
    // by the answer: dynamic for a wrapper, static for a twin.
    return VxJsWrapper::isWrapperClass(JS::GetClass(&args.thisv().toObject()));
}
