/*
 * Joins a fixed head, a model's script text and a fixed tail into one source, compiles it, and
 * keeps the result in a map under the model id. Running the compiled script yields the component
 * object, since the source ends in a call of root().
 */
#include "script/VxComponentScriptCompiler.h"

#include "script/VxComponentScriptSource.h"

#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <jsapi.h>

#include <string>

namespace {

// The wrapper around every component script. The head holds no line break, so
// line numbers in error reports are those of the component's own script.
constexpr const char* kComponentScriptHead = "function root() { var component = new ComponentScript();";
// typeof gives "undefined" for a name the script never declared, where reading the name directly
// would throw.
constexpr const char* kComponentScriptTail =
    "if (typeof init === \"function\") { component.init = init; }"
    "if (typeof start === \"function\") { component.start = start; }"
    "if (typeof onRemove === \"function\") { component.onRemove = onRemove; }"
    "if (typeof update === \"function\") { component.update = update; }"
    "if (typeof signal === \"function\") { component.signal = signal; }"
    "if (typeof requested === \"function\") { component.requested = requested; }"
    "if (typeof screenResize === \"function\") { component.screenResize = screenResize; }"
    "return component; } root();";

} // namespace

JSScript* VxComponentScriptCompiler::scriptOf(JSContext* cx, const VxComponentScriptSource& model)
{
    const std::uint32_t id = model.componentModelId();
    // Only the id is compared, so changed text under a known id is not compiled until clear() has
    // emptied the map.
    const auto compiled = m_scripts.find(id);
    if (compiled != m_scripts.end()) {
        return compiled->second->get();
    }
    const std::string fileName = std::to_string(id);
    // The line break ends a // comment on the script's last line, which would otherwise swallow
    // the tail.
    const std::string source = kComponentScriptHead + model.componentScript() + "\n" + kComponentScriptTail;
    JS::CompileOptions options(cx);
    options.setFileAndLine(fileName.c_str(), 1);
    JS::SourceText<mozilla::Utf8Unit> text;
    JS::RootedScript script(cx);
    // Borrowed text is not copied, so source has to outlive the compile.
    if (text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) {
        script = JS::Compile(cx, options, text);
    }
    if (!script) {
        return nullptr;
    }
    m_scripts.emplace(id, std::make_unique<JS::PersistentRootedScript>(cx, script));
    return script;
}
