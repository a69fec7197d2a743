#include "support/TestPaths.h"
// Native code reaches script code only through the script host, whose watch
// (the time limit, the memory count, stopped scripts, stop requests, the
// window's close) every piece of script code runs under. Script code runs
// wherever the engine calls a function, runs a script, a module or a job,
// makes a promise whose executor runs or resolves one with a thenable, reads
// or writes a property of a script object (its getters and setters, a Proxy's
// traps, which also run where a property is defined, the prototype is set,
// the object is frozen or its extensibility asked), turns a script value
// into a key, a number or a text (valueOf, toString, Symbol.toPrimitive),
// iterates it, clones it, parses JSON with a reviver or makes the text of an
// error. So:
// - the host (script/VxScriptController and its parts) names the engine
//   functions that do so;
// - the script interface (bindings/) and the tools (tools/) name them only
//   inside the watch, as the test reads it: in a native (a function of the
//   engine's native signature, run by a script's call, or one given such a
//   call's arguments, JS::CallArgs), after a Watch is opened
//   (VxScriptController::Watch) or the host is asked whether it watches
//   (watching(), the interface's watched()) in a block around the call in
//   the same function, or on an object the function made (a plain object or
//   an array, where no script's getter, setter or trap is);
// - everything else names none and goes through the host: its calls,
//   VxScriptController::Watch, VxScriptCallback, VxScriptValue and the script
//   interface's conversions.
// Names in comments and in string literals are no calls.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// How a file may name those engine functions.
enum class Rule { kFreely, kInsideTheWatch, kNever };

// The rule of a file, by its path relative to the repository's root.
Rule ruleOf(const std::string& file)
{
    // The host's parts: the door every native comes through, its watch, the
    // memory limit, the job queue, the error lines, the global functions and
    // the cheap lookup of a function.
    static const std::set<std::string> host = {
        "source/script/VxScriptController.cpp",    "source/script/VxScriptWatch.cpp",
        "source/script/VxScriptMemoryLimit.cpp",   "source/script/VxScriptJobQueue.cpp",
        "source/script/VxScriptErrorReporter.cpp", "source/script/VxScriptGlobalFunctions.cpp",
        "source/script/VxPlainLookup.cpp",
    };
    if (host.count(file) != 0) {
        return Rule::kFreely;
    }
    if (file.rfind("source/bindings/", 0) == 0 || file.rfind("tools/", 0) == 0) {
        return Rule::kInsideTheWatch;
    }
    return Rule::kNever;
}

// The engine functions that can run script code.
const std::regex& scriptRunningCall()
{
    static const std::regex pattern(
        R"(\b(JS_CallFunction\w*|JS::Call|JS::CallOriginalPromise\w*|JS::Construct|JS_New|JS_ExecuteScript|)"
        R"(JS::CloneAndExecuteScript|JS::Evaluate\w*|JS::ModuleEvaluate|js::RunJobs|JS::NewPromiseObject|)"
        R"(JS::ResolvePromise|JS_(Get|Set|Has|Delete)(UC)?(Property|Element)(ById)?|)"
        R"(JS_ForwardGetPropertyTo|JS_ForwardSetPropertyTo|JS_HasOwnProperty(ById)?|)"
        R"(JS_AlreadyHasOwn(UC)?(Property|Element)(ById)?|JS_GetOwn(UC)?PropertyDescriptor(ById)?|)"
        R"(JS_Get(UC)?PropertyDescriptor(ById)?|JS_Define(UC)?(Property|Element|Object|Properties)(ById)?|)"
        R"(JS_Enumerate|js::GetPropertyKeys|JS_GetPrototype|JS_SetPrototype|JS_FreezeObject|)"
        R"(JS_DeepFreezeObject|JS_PreventExtensions|JS_IsExtensible|JS::GetArrayLength|JS::SetArrayLength|)"
        R"(JS_HasInstance|JS::OrdinaryHasInstance|JS_ValueToId|JS::ToPropertyKey|JS::OrdinaryToPrimitive|)"
        R"(JS::To(Number|String|Int8|Uint8|Int16|Uint16|Int32|Uint32|Int64|Uint64|BigInt|Primitive)|)"
        R"(JS_ValueToSource|JS_Stringify|JS::ToJSON\w*|JS_ParseJSONWithReviver|JS::ForOfIterator|)"
        R"(JS_WriteStructuredClone|JS_StructuredClone|JS::ErrorReportBuilder|JS::PrintError|)"
        R"(JS_ReportPendingException)\b)");
    return pattern;
}

// The text with its comments and the contents of its string and character
// literals blanked, line breaks kept: what is left is code.
std::string codeOnly(const std::string& text)
{
    std::string code = text;
    const std::size_t size = text.size();
    const auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < std::min(to, size); ++k) {
            code[k] = code[k] == '\n' ? '\n' : ' ';
        }
    };
    const auto word = [&](std::size_t k) {
        return std::isalnum(static_cast<unsigned char>(text[k])) != 0 || text[k] == '_';
    };
    std::size_t i = 0;
    while (i < size) {
        const char c = text[i];
        const char next = i + 1 < size ? text[i + 1] : '\0';
        if (c == '/' && next == '/') {
            const std::size_t end = std::min(text.find('\n', i), size);
            blank(i, end);
            i = end;
        } else if (c == '/' && next == '*') {
            const std::size_t close = text.find("*/", i + 2);
            const std::size_t end = close == std::string::npos ? size : close + 2;
            blank(i, end);
            i = end;
        } else if (c == 'R' && next == '"' && (i == 0 || !word(i - 1))) {
            // A raw string: R"delimiter( ... )delimiter".
            const std::size_t open = std::min(text.find('(', i + 2), size);
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const std::size_t found = text.find(close, open);
            const std::size_t end = found == std::string::npos ? size : found + close.size();
            blank(i + 2, end - 1);
            i = end;
        } else if (c == '"' || (c == '\'' && !(i > 0 && word(i - 1) && word(i + 1)))) {
            // A string or a character (not a digit separator, 1'000).
            std::size_t k = i + 1;
            while (k < size && text[k] != c && text[k] != '\n') {
                k += text[k] == '\\' ? 2 : 1;
            }
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return code;
}

// The word that ends at `end` (exclusive), after any blanks before it.
std::string wordBefore(const std::string& code, std::size_t end)
{
    std::size_t stop = end;
    while (stop > 0 && std::isspace(static_cast<unsigned char>(code[stop - 1])) != 0) {
        --stop;
    }
    std::size_t start = stop;
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(code[start - 1])) != 0 || code[start - 1] == '_')) {
        --start;
    }
    return code.substr(start, stop - start);
}

// The last character before `end` that is no blank, or '\0'.
char charBefore(const std::string& code, std::size_t end, std::size_t* at = nullptr)
{
    while (end > 0) {
        --end;
        if (std::isspace(static_cast<unsigned char>(code[end])) == 0) {
            if (at != nullptr) {
                *at = end;
            }
            return code[end];
        }
    }
    return '\0';
}

// Where the parenthesis that closes at `close` opens, or npos.
std::size_t openingParenthesis(const std::string& code, std::size_t close)
{
    int depth = 0;
    for (std::size_t k = close + 1; k-- > 0;) {
        depth += code[k] == ')' ? 1 : code[k] == '(' ? -1 : 0;
        if (depth == 0) {
            return k;
        }
    }
    return std::string::npos;
}

// A brace-delimited block of code: a function's or a lambda's body (its
// header is what comes before: the signature, the lambda's introducer and
// parameters), a plain block inside one, or a scope of no function (a
// namespace, a class, an initializer).
struct Block {
    enum Kind { kScope, kFunction, kPlain } kind;
    std::string header;
    // The code of the block so far, without the blocks it holds that are
    // closed.
    std::string visible;
};

// What a `{` at `at` opens, and the header of a function's.
Block opened(const std::string& code, std::size_t at, bool inFunction, std::size_t statementStart)
{
    std::size_t before = 0;
    const char last = charBefore(code, at, &before);
    const std::string lastWord = wordBefore(code, at);
    static const std::set<std::string> qualifiers = {"const", "override", "final", "noexcept", "mutable"};
    const bool afterParameters = last == ')' || qualifiers.count(lastWord) != 0;
    if (!inFunction) {
        if (afterParameters) {
            return {Block::kFunction, code.substr(statementStart, at - statementStart), ""};
        }
        return {Block::kScope, "", ""};
    }
    // A lambda's body: after its introducer, its parameters or "mutable".
    std::size_t open = std::string::npos;
    if (last == ')') {
        open = openingParenthesis(code, before);
    }
    if (last == ']' || lastWord == "mutable" || (open != std::string::npos && charBefore(code, open) == ']')) {
        return {Block::kFunction, code.substr(statementStart, at - statementStart), ""};
    }
    return {Block::kPlain, "", ""};
}

// Whether code named at a place is inside the watch: in a native (or a
// function given a native's arguments), after a Watch was opened or the host
// asked whether it watches, in a block around it, or on an object the
// function made itself (a plain object, an array: no getter, setter or trap
// of a script's is there).
bool insideTheWatch(const std::vector<Block>& blocks, const std::string& object)
{
    static const std::regex native(
        R"(\(\s*JSContext\s*\*\s*\w*\s*,\s*unsigned(\s+int)?\s+\w*\s*,\s*JS::Value\s*\*\s*\w*\s*\))");
    static const std::regex callArguments(R"(\bJS::CallArgs\b|\bconst\s+CallArgs\s*&)");
    static const std::regex watch(R"(\bWatch\s+\w+\s*[({]|\bwatch(ing|ed)\s*\()");
    const std::regex made(object.empty()
                              ? std::string("$^")
                              : "\\b" + object + R"(\s*(\(\s*\w+\s*,|=)\s*(JS_NewPlainObject|JS::NewArrayObject)\b)");
    for (const Block& block : blocks) {
        if (block.kind != Block::kScope && std::regex_search(block.visible, made)) {
            return true;
        }
        if (block.kind == Block::kFunction &&
            (std::regex_search(block.header, native) || std::regex_search(block.header, callArguments))) {
            return true;
        }
        if (block.kind != Block::kScope && std::regex_search(block.visible, watch)) {
            return true;
        }
    }
    return false;
}

// The name of the function a place is in (the outermost function's), for
// the test's lines.
std::string functionName(const std::vector<Block>& blocks)
{
    for (const Block& block : blocks) {
        if (block.kind == Block::kFunction) {
            static const std::regex name(R"(([\w:~]+)\s*\()");
            std::smatch found;
            if (std::regex_search(block.header, found, name)) {
                return found[1].str();
            }
        }
    }
    return "(no function)";
}

// The places of one file's code that break its rule, as "file: function
// (in function)".
void breaksOfTheRule(const std::string& file, const std::string& text, Rule rule, std::vector<std::string>* found)
{
    const std::string code = codeOnly(text);
    // Where the names are, found in one pass.
    std::map<std::size_t, std::pair<std::size_t, std::string>> names;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), scriptRunningCall()); it != std::sregex_iterator();
         ++it) {
        const std::size_t at = static_cast<std::size_t>(it->position(0));
        if (at == 0 || code[at - 1] != ':') {
            names[at] = {static_cast<std::size_t>(it->length(0)), (*it)[1].str()};
        }
    }
    std::vector<Block> blocks = {{Block::kScope, "", ""}};
    std::size_t statementStart = 0;
    std::size_t i = 0;
    const auto inFunction = [&] { return blocks.back().kind != Block::kScope; };
    while (i < code.size()) {
        const char c = code[i];
        if (c == '{') {
            blocks.push_back(opened(code, i, inFunction(), statementStart));
            statementStart = i + 1;
            ++i;
            continue;
        }
        if (c == '}') {
            if (blocks.size() > 1) {
                blocks.pop_back();
            }
            statementStart = i + 1;
            blocks.back().visible += ';';
            ++i;
            continue;
        }
        if (c == ';') {
            statementStart = i + 1;
        }
        const auto name = names.find(i);
        if (name != names.end()) {
            // The object it works on: its first argument after the context.
            static const std::regex firstObject(R"(^\s*\(\s*\w+\s*,\s*(\w+)\s*[,)])");
            std::smatch object;
            const std::string after = code.substr(i + name->second.first, 80);
            const std::string target = std::regex_search(after, object, firstObject) ? object[1].str() : "";
            if (rule == Rule::kNever || (rule == Rule::kInsideTheWatch && !insideTheWatch(blocks, target))) {
                found->push_back(file + ": " + name->second.second + " (in " + functionName(blocks) + ")");
            }
            blocks.back().visible += code.substr(i, name->second.first);
            i += name->second.first;
            continue;
        }
        blocks.back().visible += c;
        ++i;
    }
}

// Every place under root's source/ and tools/ that breaks its rule.
std::vector<std::string> scriptCodeReached(const fs::path& root)
{
    std::vector<std::string> found;
    for (const char* top : {"source", "tools"}) {
        if (!fs::is_directory(root / top)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
                continue;
            }
            const std::string file = entry.path().lexically_relative(root).generic_string();
            const Rule rule = ruleOf(file);
            if (rule == Rule::kFreely) {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            breaksOfTheRule(file, text.str(), rule, &found);
        }
    }
    return found;
}

} // namespace

TEST(VxScriptReachTest, NativeCodeReachesScriptCodeOnlyThroughTheHost)
{
    const std::vector<std::string> found = scriptCodeReached(fs::path(testsupport::sourceDir()));
    std::string listed;
    for (const std::string& entry : found) {
        listed += "\n  " + entry;
    }
    EXPECT_TRUE(found.empty()) << "engine functions that run script code, named outside the script host's watch:"
                               << listed;
}

TEST(VxScriptReachTest, NamesEachPlaceThatRunsScriptCodeOutsideTheHost)
{
    const fs::path root = fs::temp_directory_path() / ("vx-script-reach-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::map<std::string, std::string> files = {
        {"source/components/VxComponent.cpp",
         "void f() {\n"
         "    if (!JS_HasProperty(cx, object, \"z\", &hasZ)) {\n"
         "    // JS_GetProperty in a comment is no call\n"
         "    /* nor JS_GetProperty(cx, o, \"x\", &v) here,\n"
         "       JS::Call(cx, f) */ log(\"JS_GetProperty or JS::Call in a text\"); log(\"// a text\"); "
         "JS_SetPrototype(cx, o, p);\n"
         "    log(R\"(JS_FreezeObject)\"); JS::ToString(cx, v); }\n"
         "}\n"},
        {"source/player/services/VxPSettings.cpp",
         "ok = JS_CallFunctionValue(cx, self, f, args, &r) && JS::ToString(cx, v);\n"},
        {"source/scene3d/VxScene.h", "JS::Rooted<JSObject*> o(cx); JS::Construct (cx, f, args, &o);\n"},
        {"source/script/VxScriptCallback.cpp", "JS::ErrorReportBuilder builder(cx);\n"},
        {"source/script/VxScriptController.cpp", "JS_GetProperty(cx, o, \"x\", &v);\n"},
        {"source/core/VxModel.cpp",
         "JS_GetPropertyNames(); JS_InstanceOf(cx, o, c, nullptr); JS::CallArgs args; JS_NewObject(cx, c);\n"
         "JS::EvaluateUtf8Path(cx, options, path, &v); JS::NewPromiseObject(cx, executor);\n"},
        // The script interface and the tools: in a native, in a function
        // given a native's arguments, after a Watch is opened or the watch
        // asked in a block around the call; not elsewhere.
        {"source/bindings/VxJsEntity.cpp",
         "bool position(JSContext* cx, unsigned argc, JS::Value* vp)\n"
         "{\n"
         "    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);\n"
         "    auto read = [&](int i) { return JS::ToNumber(cx, args[i], &n); };\n"
         "    return JS_GetProperty(cx, o, \"x\", &v);\n"
         "}\n"
         "bool readAll(JSContext* cx, const JS::CallArgs& args) { return JS::ToNumber(cx, args[0], &n); }\n"
         "bool convert(JSContext* cx, JS::HandleValue v)\n"
         "{\n"
         "    if (!host->watching()) { return false; }\n"
         "    return JS::ToNumber(cx, v, &n);\n"
         "}\n"
         "void VxJsEntity::tell()\n"
         "{\n"
         "    {\n"
         "        VxScriptController::Watch work(*host, twin, \"tell\");\n"
         "        JS_CallFunctionName(cx, twin, \"told\", args, &r);\n"
         "    }\n"
         "    JS_CallFunctionName(cx, twin, \"again\", args, &r);\n"
         "    if (ok) { JS_DefineElement(cx, o, 0, v, 0); }\n"
         "    JS::RootedObject made(cx, JS_NewPlainObject(cx));\n"
         "    JS_DefineProperty(cx, made, \"x\", v, 0);\n"
         "    JS_DefineProperty(cx, global, \"x\", v, 0);\n"
         "}\n"
         "namespace { const JSFunctionSpec kFunctions[] = { JS_FN(\"x\", position, 0, 0), JS_FS_END }; }\n"},
        {"tools/vxtool/main.cpp",
         "int main()\n"
         "{\n"
         "    const auto pass = [&] { VxScriptController::Watch pass(*host, nullptr, \"pass\"); "
         "JS_GetProperty(cx, o, \"f\", &v); };\n"
         "    const auto raw = [&] { JS_GetProperty(cx, o, \"f\", &v); };\n"
         "    JS_DeepFreezeObject(cx, o);\n"
         "}\n"},
    };
    for (const auto& [path, text] : files) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    std::vector<std::string> found = scriptCodeReached(root);
    fs::remove_all(root);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{
                         "source/bindings/VxJsEntity.cpp: JS_CallFunctionName (in VxJsEntity::tell)",
                         "source/bindings/VxJsEntity.cpp: JS_DefineElement (in VxJsEntity::tell)",
                         "source/bindings/VxJsEntity.cpp: JS_DefineProperty (in VxJsEntity::tell)",
                         "source/components/VxComponent.cpp: JS::ToString (in f)",
                         "source/components/VxComponent.cpp: JS_HasProperty (in f)",
                         "source/components/VxComponent.cpp: JS_SetPrototype (in f)",
                         "source/core/VxModel.cpp: JS::EvaluateUtf8Path (in (no function))",
                         "source/core/VxModel.cpp: JS::NewPromiseObject (in (no function))",
                         "source/player/services/VxPSettings.cpp: JS::ToString (in (no function))",
                         "source/player/services/VxPSettings.cpp: JS_CallFunctionValue (in (no function))",
                         "source/scene3d/VxScene.h: JS::Construct (in (no function))",
                         "source/script/VxScriptCallback.cpp: JS::ErrorReportBuilder (in (no function))",
                         "tools/vxtool/main.cpp: JS_DeepFreezeObject (in main)",
                         "tools/vxtool/main.cpp: JS_GetProperty (in main)",
                     }));
}
