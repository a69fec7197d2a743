#include "support/TestPaths.h"
// Native code reaches script code only through the script host, whose watch
// (the time limit, the memory count, stopped scripts, stop requests, the
// window's close) every piece of script code runs under. Script code runs
// wherever the engine calls a function, runs a script or a job, reads or
// writes a property of a script object (its getters and setters, a Proxy's
// traps), converts a script value (valueOf, toString, Symbol.toPrimitive) or
// makes the text of an error. So only the host (script/VxScriptController
// and its parts) and the script interface (bindings/, whose natives run
// inside the calls that run them and whose other functions do their work for
// a script inside its Watch) name the engine functions that do so;
// everything else goes through the host: its calls, VxScriptController::Watch,
// VxScriptCallback, VxScriptValue and the script interface's conversions.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The files (relative to source/) that may name those engine functions.
bool mayRunScriptCode(const std::string& file)
{
    // The host's parts: the door every native comes through, its watch, the
    // memory limit, the job queue, the error lines and the global functions.
    static const std::set<std::string> host = {
        "script/VxScriptController.cpp", "script/VxScriptWatch.cpp",         "script/VxScriptMemoryLimit.cpp",
        "script/VxScriptJobQueue.cpp",   "script/VxScriptErrorReporter.cpp", "script/VxScriptGlobalFunctions.cpp",
    };
    return host.count(file) != 0 || file.rfind("bindings/", 0) == 0;
}

// The engine functions that can run script code.
const std::regex& scriptRunningCall()
{
    static const std::regex pattern(
        R"(\b(JS_CallFunction\w*|JS::Call|JS::Construct|JS_ExecuteScript|JS::Evaluate|js::RunJobs|)"
        R"(JS_(Get|Set|Has|Delete)(UC)?(Property|Element)(ById)?|JS_HasOwnProperty(ById)?|)"
        R"(JS_GetOwnPropertyDescriptor(ById)?|JS_GetPropertyDescriptor(ById)?|JS_Enumerate|js::GetPropertyKeys|)"
        R"(JS_GetPrototype|JS::GetArrayLength|JS_DefineProperty(ById)?|JS_HasInstance|)"
        R"(JS::To(Number|String|Int8|Uint8|Int16|Uint16|Int32|Uint32|Int64|Uint64|BigInt|Primitive)|)"
        R"(JS_ValueToSource|JS_Stringify|JS::ToJSON\w*|JS::ErrorReportBuilder|JS::PrintError|)"
        R"(JS_ReportPendingException)\b)");
    return pattern;
}

// Every line under root outside those files that names one, as "file:
// function".
std::vector<std::string> scriptCodeReached(const fs::path& root)
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
            continue;
        }
        const std::string file = entry.path().lexically_relative(root).generic_string();
        if (mayRunScriptCode(file)) {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            const std::size_t comment = line.find("//");
            const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
            for (auto it = std::sregex_iterator(code.begin(), code.end(), scriptRunningCall());
                 it != std::sregex_iterator(); ++it) {
                found.push_back(file + ": " + (*it)[1].str());
            }
        }
    }
    return found;
}

} // namespace

TEST(VxScriptReachTest, NativeCodeReachesScriptCodeOnlyThroughTheHost)
{
    const std::vector<std::string> found = scriptCodeReached(fs::path(testsupport::sourceDir()) / "source");
    std::string listed;
    for (const std::string& entry : found) {
        listed += "\n  " + entry;
    }
    EXPECT_TRUE(found.empty()) << "engine functions that run script code, named outside the script host:" << listed;
}

TEST(VxScriptReachTest, NamesEachPlaceThatRunsScriptCodeOutsideTheHost)
{
    const fs::path root = fs::temp_directory_path() / ("vx-script-reach-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::map<std::string, std::string> files = {
        {"components/VxComponent.cpp", "    if (!JS_HasProperty(cx, object, \"z\", &hasZ)) {\n"
                                       "    // JS_GetProperty in a comment is no call\n"},
        {"player/services/VxPSettings.cpp",
         "ok = JS_CallFunctionValue(cx, self, f, args, &r) && JS::ToString(cx, v);\n"},
        {"scene3d/VxScene.h", "JS::Rooted<JSObject*> o(cx); JS::Construct (cx, f, args, &o);\n"},
        {"script/VxScriptCallback.cpp", "JS::ErrorReportBuilder builder(cx);\n"},
        {"script/VxScriptController.cpp", "JS_GetProperty(cx, o, \"x\", &v);\n"},
        {"bindings/VxJsEntity.cpp", "JS::ToNumber(cx, args[0], &n);\n"},
        {"core/VxModel.cpp", "JS_GetPropertyNames(); JS_InstanceOf(cx, o, c, nullptr); JS::CallArgs args;\n"},
    };
    for (const auto& [path, text] : files) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    std::vector<std::string> found = scriptCodeReached(root);
    fs::remove_all(root);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{
                         "components/VxComponent.cpp: JS_HasProperty",
                         "player/services/VxPSettings.cpp: JS::ToString",
                         "player/services/VxPSettings.cpp: JS_CallFunctionValue",
                         "scene3d/VxScene.h: JS::Construct",
                         "script/VxScriptCallback.cpp: JS::ErrorReportBuilder",
                     }));
}
