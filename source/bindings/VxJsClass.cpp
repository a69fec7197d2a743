/*
 * Holds the plumbing shared by the natives of the script classes, from declaring a class to
 * turning arguments and results from one side's form into the other's. The address of a JSClass is
 * the key throughout: the host keeps the prototype under it, and the check on `this` compares it
 * before a private slot is read. A typical call checks `this`, fetches the native object, reads
 * its arguments by index and sets its result. Helpers that fail return false or null with the
 * error already pending, except failSilently, so a native only passes the failure on.
 */
#include "bindings/VxJsClass.h"

#include "bindings/VxJsWrapper.h"
#include "script/VxJsObject.h"
#include "script/VxScriptController.h"

#include <js/CharacterEncoding.h>
#include <js/Class.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/String.h>
#include <js/Warnings.h>
#include <js/friend/ErrorMessages.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

JSObject* VxJsClass::declare(JSContext* cx, JS::HandleObject global, const JSClass* jsClass, JSNative constructor,
                             const JSPropertySpec* properties, const JSFunctionSpec* functions,
                             const JSPropertySpec* staticProperties, const JSFunctionSpec* staticFunctions)
{
    // The null parent lets the prototype inherit from Object.prototype, and 0 is the constructor's
    // `length`. The result is rooted because the calls below can trigger a collection.
    JS::RootedObject prototype(cx, JS_InitClass(cx, global, nullptr, jsClass, constructor, 0, properties, functions,
                                                staticProperties, staticFunctions));
    if (!prototype) {
        return nullptr;
    }
    // The class's name on the global object is enumerable and permanent, as
    // every entry of the interface.
    JS::RootedValue constructorValue(cx);
    // JS_InitClass has already put the constructor on the global object under this name, so it is
    // read back and defined again, this time with the wanted attributes.
    if (!JS_GetProperty(cx, global, jsClass->name, &constructorValue) ||
        !JS_DefineProperty(cx, global, jsClass->name, constructorValue, kFunctionAttributes)) {
        return nullptr;
    }
    VxScriptController* host = VxScriptController::fromContext(cx);
    // Without a host the class still works for scripts, but `prototype` then returns null for it.
    if (host != nullptr) {
        host->keepPrototype(jsClass, prototype);
    }
    return prototype;
}

bool VxJsClass::declareWith(JSContext* cx, JS::HandleObject global, const JSClass* jsClass,
                            const JSFunctionSpec* functions)
{
    return declare(cx, global, jsClass, noOp, nullptr, functions, nullptr, nullptr) != nullptr;
}

bool VxJsClass::noOp(JSContext*, unsigned argc, JS::Value* vp)
{
    // The result shares its place with the callee, so leaving it unset would hand the function
    // itself back to the script.
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

bool VxJsClass::declarePlain(JSContext* cx, JS::HandleObject global, const JSClass* jsClass)
{
    return declare(cx, global, jsClass, noOp, nullptr, nullptr, nullptr, nullptr) != nullptr;
}

JSObject* VxJsClass::prototype(JSContext* cx, const JSClass* jsClass)
{
    VxScriptController* host = VxScriptController::fromContext(cx);
    return host != nullptr ? host->prototype(jsClass) : nullptr;
}

void* VxJsClass::privateOf(JSObject* object, const JSClass* jsClass)
{
    // The class must match exactly, by address. Another class may keep something else in that
    // slot, and reading it as a pointer would give garbage.
    if (object == nullptr || JS::GetClass(object) != jsClass) {
        return nullptr;
    }
    // Wrappers are asked through VxJsWrapper for their target; the other classes hold the native
    // pointer directly in the slot.
    if (VxJsWrapper::isWrapperClass(jsClass)) {
        return VxJsWrapper::targetOf(object);
    }
    // A slot that was never filled holds undefined and reads as null, the same answer as for a
    // gone native.
    return JS::GetMaybePtrFromReservedSlot<void>(object, VxJsObject::kPrivateSlot);
}

const JSClass* VxJsClass::classOfObject(JSObject* object)
{
    return object != nullptr ? JS::GetClass(object) : nullptr;
}

// Builds the message from the class, the callee's name and the kind of `this`. ComponentLabel's
// setText called on a plain object reads "ComponentLabel.prototype.setText called on incompatible
// Object".
void VxJsClass::reportIncompatibleThis(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass)
{
    // "<Class>.prototype.<function> called on incompatible <kind of this>"
    std::string function = "function";
    // A native that set its result early has no callee any more (the two
    // share a place).
    JSFunction* callee = args.calleev().isObject() && JS_ObjectIsFunction(&args.callee())
                             ? JS_GetObjectFunction(&args.callee())
                             : nullptr;
    // The word "function" stays in the message when the callee is gone, has no name or its name
    // cannot be converted.
    if (callee != nullptr) {
        JS::RootedString id(cx, JS_GetFunctionId(callee));
        std::string text;
        if (id && stringToText(cx, id, &text)) {
            function = text;
        }
        // Drops an error left by a failed name conversion, so that the TypeError below is the one
        // the script sees.
        JS_ClearPendingException(cx);
    }
    const char* kind = args.thisv().isObject() ? JS::GetClass(&args.thisv().toObject())->name
                                               : JS::InformalValueTypeName(args.thisv());
    JS_ReportErrorNumberUTF8(cx, js::GetErrorMessage, nullptr, JSMSG_INCOMPATIBLE_PROTO,
                             jsClass != nullptr ? jsClass->name : "Object", function.c_str(), kind);
}

bool VxJsClass::isRemoved(JSContext* cx, const JS::CallArgs& args, const JSClass* jsClass)
{
    if (args.length() != 0) {
        return fail(cx, "expecting 0 arguments");
    }
    // thisPrivate is no use here, as it reports a gone native as an error while this function has
    // to answer true for it. The check also makes the toObject below valid.
    if (!thisIsOf(args, {jsClass})) {
        reportIncompatibleThis(cx, args, jsClass);
        return false;
    }
    args.rval().setBoolean(privateOf(&args.thisv().toObject(), jsClass) == nullptr);
    return true;
}

bool VxJsClass::thisIsOf(const JS::CallArgs& args, std::initializer_list<const JSClass*> classes)
{
    if (!args.thisv().isObject()) {
        return false;
    }
    const JSClass* actual = JS::GetClass(&args.thisv().toObject());
    for (const JSClass* jsClass : classes) {
        if (actual == jsClass) {
            return true;
        }
    }
    return false;
}

void* VxJsClass::thisPrivate(JSContext* cx, const JS::CallArgs& args, std::initializer_list<const JSClass*> classes)
{
    if (!thisIsOf(args, classes)) {
        // When several classes are accepted, the message names only the first of the list.
        reportIncompatibleThis(cx, args, classes.size() != 0 ? *classes.begin() : nullptr);
        return nullptr;
    }
    // Looks up by the object's own class, not the first of the list, because privateOf gives null
    // for any class but the exact one.
    void* native = privateOf(&args.thisv().toObject(), JS::GetClass(&args.thisv().toObject()));
    if (native == nullptr) {
        JS_ReportErrorUTF8(cx, "null reference");
    }
    return native;
}

bool VxJsClass::fail(JSContext* cx, const char* message)
{
    // Passing the message through "%s" keeps a percent sign in it from being taken as a format.
    JS_ReportErrorUTF8(cx, "%s", message);
    return false;
}

void VxJsClass::warning(JSContext* cx, const char* message)
{
    if (!JS::WarnUTF8(cx, "%s", message)) {
        // Only a failing warning reporter leaves something pending.
        JS_ClearPendingException(cx);
    }
}

bool VxJsClass::warn(JSContext* cx, const JS::CallArgs& args, const char* message)
{
    args.rval().setUndefined();
    warning(cx, message);
    return true;
}

bool VxJsClass::failSilently(JSContext* cx)
{
    JS_ClearPendingException(cx);
    return false;
}

bool VxJsClass::wrongKind(JSContext* cx, unsigned index, const char* kind)
{
    JS_ReportErrorUTF8(cx, "argument %u is not %s", index + 1, kind);
    return false;
}

int32_t VxJsClass::truncateToInt(double value)
{
    // NaN compares false with both limits and would reach the cast, so it is handled first.
    if (std::isnan(value)) {
        return 0;
    }
    double truncated = std::trunc(value);
    if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(truncated);
}

// A missing argument reads as undefined and becomes NaN without an error. Converting an object can
// run its valueOf, so script code may run in here, and a symbol fails with the engine's error.
bool VxJsClass::toNumber(JSContext* cx, const JS::CallArgs& args, unsigned index, double* out)
{
    return JS::ToNumber(cx, args.get(index), out);
}

bool VxJsClass::toFloat(JSContext* cx, const JS::CallArgs& args, unsigned index, float* out)
{
    double number = 0.0;
    if (!toNumber(cx, args, index, &number)) {
        return false;
    }
    *out = static_cast<float>(number);
    return true;
}

// Stops at the first bad argument; the elements before it have already been written to `out`, so
// the array is usable only after true.
bool VxJsClass::toFloats(JSContext* cx, const JS::CallArgs& args, unsigned first, unsigned count, bool finite,
                         float* out)
{
    for (unsigned i = 0; i < count; ++i) {
        if (!toFloat(cx, args, first + i, &out[i])) {
            return false;
        }
        // Tested after narrowing to float: 1e39 is finite as a double but infinite as a float, and
        // is refused.
        if (finite && !std::isfinite(out[i])) {
            JS_ReportErrorUTF8(cx, "argument %u is not a finite number", first + i + 1);
            return false;
        }
    }
    return true;
}

// Does not wrap as the script's own bit operators do: 4294967296 gives 2147483647, not 0. A
// missing argument gives 0 by way of NaN.
bool VxJsClass::toInt(JSContext* cx, const JS::CallArgs& args, unsigned index, int32_t* out)
{
    double number = 0.0;
    if (!toNumber(cx, args, index, &number)) {
        return false;
    }
    *out = truncateToInt(number);
    return true;
}

bool VxJsClass::toFlag(const JS::CallArgs& args, unsigned index)
{
    // Strings are tested first because ToBoolean alone is false for an empty one. The text "false"
    // counts as on too, and a missing argument as off.
    return args.get(index).isString() || JS::ToBoolean(args.get(index));
}

// True means only that the class matched: `out` may still be null when the native is gone, so
// callers have to test it. On failure `out` is left untouched.
bool VxJsClass::toInstance(JSContext* cx, const JS::CallArgs& args, unsigned index,
                           std::initializer_list<const JSClass*> classes, const char* kind, void** out)
{
    JS::HandleValue value = args.get(index);
    if (value.isObject()) {
        const JSClass* actual = JS::GetClass(&value.toObject());
        for (const JSClass* jsClass : classes) {
            if (actual == jsClass) {
                *out = privateOf(&value.toObject(), jsClass);
                return true;
            }
        }
    }
    return wrongKind(cx, index, kind);
}

bool VxJsClass::toText(JSContext* cx, const JS::CallArgs& args, unsigned index, std::string* out)
{
    if (!args.get(index).isString()) {
        return wrongKind(cx, index, "a string");
    }
    return stringToText(cx, args.get(index).toString(), out);
}

bool VxJsClass::stringToText(JSContext* cx, JSString* string, std::string* out)
{
    // Flattening a string built by concatenation allocates and may collect, hence the root; it can
    // also fail for lack of memory.
    JS::RootedString rooted(cx, string);
    JSLinearString* linear = JS_EnsureLinearString(cx, rooted);
    if (linear == nullptr) {
        return false;
    }
    // The byte length is measured first so the buffer fits exactly. Zero characters inside the
    // string survive, as the size is carried along.
    std::string bytes(JS::GetDeflatedUTF8StringLength(linear), '\0');
    JS::DeflateStringToUTF8Buffer(linear, mozilla::Span<char>(bytes.data(), bytes.size()));
    *out = std::move(bytes);
    return true;
}

namespace {

// The length of the valid UTF-8 sequence at text[at], with its code point;
// 0 when the byte there starts none.
std::size_t utf8Sequence(const std::string& text, std::size_t at, char32_t* codePoint)
{
    // Bytes are read as unsigned; with a signed char, those from 0x80 up would be negative and
    // fail the range tests below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    // The lead byte gives the length, its own payload bits and the least code point that needs
    // this length. C0 and C1 are left out because they could only start overlong forms.
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut off by the end of the text is never read past it.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each following byte adds six bits. For E2 82 AC the value goes from 2 to 130 to 8364,
        // which is U+20AC.
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800), values past the last code point (F4
    // 90 80 80 gives 0x110000) and encoded surrogates (ED A0 80 gives 0xD800).
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    *codePoint = value;
    return length;
}

} // namespace

JSString* VxJsClass::textToString(JSContext* cx, const std::string& text)
{
    std::u16string chars;
    // The byte count is an upper limit for the UTF-16 units: a bad byte gives one unit, and four
    // valid bytes give two.
    chars.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        std::size_t length = utf8Sequence(text, at, &codePoint);
        // Moves on by a single byte, so decoding picks up again at the next valid lead. A text
        // ending in the cut-off pair E2 82 gives two U+FFFD.
        if (length == 0) {
            chars.push_back(u'\uFFFD');
            ++at;
            continue;
        }
        at += length;
        // Code points beyond 16 bits become a surrogate pair. U+1F600 less 0x10000 is 0xF600,
        // whose upper bits give 0xD83D and lower ten bits 0xDE00.
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            chars.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
            chars.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        } else {
            chars.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return JS_NewUCStringCopyN(cx, chars.data(), chars.size());
}

// The `wrapper` flag counts only on the first call for a name; later calls return the class made
// then, whatever they pass. Each class sits in its own allocation, so its address, which serves as
// its identity, stays the same as the map grows.
const JSClass* VxJsClass::pendingClass(const char* name, bool wrapper)
{
    // Kept past the program's static destructors: the engine's last
    // collection at exit still reads the classes of its objects.
    static auto* classes = new std::map<std::string, std::unique_ptr<JSClass>>();
    auto found = classes->find(name);
    if (found == classes->end()) {
        found = classes->emplace(name, std::make_unique<JSClass>()).first;
        JSClass* entry = found->second.get();
        // Points into the map's own key, which does not move when other names are added; the
        // caller's `name` need not outlive the call.
        entry->name = found->first.c_str();
        if (wrapper) {
            entry->flags = VxJsWrapper::kClassFlags;
            entry->cOps = &VxJsWrapper::kClassOps;
        } else {
            entry->flags = JSCLASS_HAS_RESERVED_SLOTS(1);
        }
    }
    return found->second.get();
}
