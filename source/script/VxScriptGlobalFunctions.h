#pragma once

#include <js/TypeDecls.h>

// The global functions that every script sees: the host's own (setTimeout,
// which does nothing, and log, warning and error, which write their
// arguments to the log after "JS Log: ", "JS Log Warning: " and "JS Log
// Error: "), then the script interface's, in its order.
class VxScriptGlobalFunctions {
public:
    // Defines them all on the global object (none without one); each that
    // cannot be defined logs "Function Define Error".
    static void define(JSContext* cx, JSObject* global);
};
