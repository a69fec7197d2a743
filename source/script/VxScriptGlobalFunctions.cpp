/*
 * Puts the host's native functions on the scripts' global object, followed by those the class
 * table lists. The three logging functions differ only in their prefix and share one path that
 * joins the arguments and writes a single line. They report success to the engine even when an
 * argument cannot be converted, so logging does not throw into the calling script.
 */
#include "script/VxScriptGlobalFunctions.h"

#include "core/VxLog.h"
#include "script/VxScriptClassTable.h"

#include <js/CallArgs.h>
#include <js/Conversions.h>
#include <js/String.h>
#include <jsapi.h>

#include <string>

namespace {

// Leaves its arguments unread and returns undefined, so a script gets no timer id and its callback
// is not called.
bool jsSetTimeout(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    return true;
}

// Every argument as text followed by one blank. Arguments that do not convert
// are skipped.
std::string joinArguments(JSContext* cx, const JS::CallArgs& args)
{
    // The call log("a", 1) gives "a 1 ", with the blank at the end.
    std::string text;
    for (unsigned i = 0; i < args.length(); ++i) {
        // Conversion can run the argument's own toString, and it fails for a symbol. The string is
        // rooted because encoding it may collect garbage.
        JS::RootedString string(cx, JS::ToString(cx, args[i]));
        JS::UniqueChars bytes;
        if (string) {
            bytes = JS_EncodeStringToUTF8(cx, string);
        }
        if (!bytes) {
            // The exception must go, since the native later returns true, which tells the engine
            // that nothing is pending.
            JS_ClearPendingException(cx);
            continue;
        }
        text += bytes.get();
        text += ' ';
    }
    return text;
}

bool logWithPrefix(JSContext* cx, unsigned argc, JS::Value* vp, const char* prefix)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // A call without arguments writes no line, but one whose arguments all fail to convert still
    // writes the bare prefix.
    if (args.length() > 0) {
        std::string text = joinArguments(cx, args);
        log("%s%s", prefix, text.c_str());
    }
    args.rval().setUndefined();
    return true;
}

bool jsLog(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return logWithPrefix(cx, argc, vp, "JS Log: ");
}

bool jsWarning(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return logWithPrefix(cx, argc, vp, "JS Log Warning: ");
}

bool jsError(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return logWithPrefix(cx, argc, vp, "JS Log Error: ");
}

} // namespace

void VxScriptGlobalFunctions::define(JSContext* cx, JSObject* globalObject)
{
    struct Entry {
        const char* name;
        JSNative native;
        unsigned argumentCount;
    };
    static const Entry kFunctions[] = {
        {"setTimeout", jsSetTimeout, 2},
        {"log", jsLog, 1},
        {"warning", jsWarning, 1},
        {"error", jsError, 1},
    };
    // Without a global object, defined stays false and each entry logs its failure. The argument
    // count only sets the function's length property; it does not limit a call. A failed
    // definition is cleared so that the next one starts with nothing pending.
    auto defineOne = [&](const char* name, JSNative native, unsigned argumentCount) {
        bool defined = false;
        if (globalObject != nullptr) {
            JSAutoRealm realm(cx, globalObject);
            JS::RootedObject target(cx, globalObject);
            defined = JS_DefineFunction(cx, target, name, native, argumentCount, 0);
            if (!defined) {
                JS_ClearPendingException(cx);
            }
        }
        if (!defined) {
            log("Function Define Error");
        }
    };
    for (const Entry& entry : kFunctions) {
        defineOne(entry.name, entry.native, entry.argumentCount);
    }
    // Then the script interface's own, in its order.
    for (const VxScriptClassTable::GlobalFunction& entry : VxScriptClassTable::globalFunctions()) {
        defineOne(entry.name, entry.native, entry.argumentCount);
    }
}
