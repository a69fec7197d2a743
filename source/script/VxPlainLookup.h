#pragma once

#include <js/RootingAPI.h>
#include <js/TypeDecls.h>

#include <cstddef>
#include <string>
#include <vector>

// The script host's cheap lookup of a named function on a script object: the
// engine's own property descriptors along the prototype chain, which run no
// script code while they meet only ordinary objects and data properties. The
// names looked up ("update", "init", …) are atomized and pinned once, not at
// every call. Main thread only.
class VxPlainLookup {
public:
    // Where a lookup of a named property of the object goes: to a plain data
    // property (its value in `found`) or to nothing, on a way that runs no
    // script code; or where script code may run (a getter, a Proxy, an
    // object of no ordinary kind on the way).
    enum class Way { kFound, kMissing, kMayRunScript };

    Way find(JSContext* cx, JS::HandleObject object, const char* name, JS::MutableHandleValue found);

private:
    // The name's atom, pinned (made once per name), or null when it cannot
    // be made.
    JSString* pinned(JSContext* cx, const char* name);

    // The names looked up, each with its atom: a pinned atom is neither
    // collected nor moved.
    struct PinnedName {
        std::string text;
        JSString* atom;
    };
    std::vector<PinnedName> m_names;
    std::size_t m_last = 0;
};
