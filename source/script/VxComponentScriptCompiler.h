#pragma once

#include <js/RootingAPI.h>
#include <js/TypeDecls.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

class VxComponentScriptSource;

// The compiled scripts of the script components, one per component model id.
// A component's script is compiled inside a wrapper that runs it as the body
// of a function making one `ComponentScript`, gives that object the script's
// functions (init, start, onRemove, update, signal, requested, screenResize)
// and returns it; its file name is the model id, so error lines find the
// model. Main thread only.
class VxComponentScriptCompiler {
public:
    // The model's compiled script, compiled on its first use; null when it
    // does not compile (the engine's exception is left pending; a later use
    // tries again).
    JSScript* scriptOf(JSContext* cx, const VxComponentScriptSource& model);
    // Lets go of every compiled script (before the context goes).
    void clear() { m_scripts.clear(); }

private:
    std::unordered_map<std::uint32_t, std::unique_ptr<JS::PersistentRootedScript>> m_scripts;
};
