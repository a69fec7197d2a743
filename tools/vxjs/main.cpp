// vxjs: runs the player's script host on one script file and leaves the log
// on standard error. For tests and for anyone writing game scripts.
//
//   vxjs [--startup FOLDER] FILE.js
//       Starts the host (start-up scripts from FOLDER, default: the folder
//       "scripts" beside this program) and evaluates FILE in the global
//       object, as the player evaluates its start-up scripts.
//   vxjs [--startup FOLDER] --component [--updates N] FILE.js
//       Runs FILE as the script of a script component (model id 1, named
//       after the file, in a scene named "vxjs", so error lines carry the
//       line number), then calls its init, start, update (N times, default
//       1, with 1/60 s) and onRemove functions, silently as the player does.
//   --time-limit SECONDS
//       Stops a call into the script that runs longer (default: the
//       player's own limit).
//   --heap-limit MEBIBYTES
//       What the script may keep in all before a call is stopped as out of
//       memory (default: the player's own limit).
//
// Exit status: 0 on success, 1 when the script failed or any script error
// was logged during the run (or, with one line, when FILE or the start-up
// scripts cannot be read: "vxjs: cannot read FILE: <the system's reason>"),
// 2 for a usage error. --help lists the
// options.

#include "bindings/VxComponentScript.h"
#include "engine/platform/FileUtils.h"
#include "models/components/VxModelComponent.h"
#include "script/VxComponentScriptSource.h"
#include "script/VxScriptController.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A script component's model that reads its script from the file.
struct FileComponentModel : VxModelComponent, VxComponentScriptSource {
    FileComponentModel() : VxModelComponent("Script") {}

    std::string fileName;
    std::string script;

    uint32_t componentModelId() const override { return 1; }
    std::string componentScript() const override { return script; }
    std::string componentName() const override { return fileName; }
    OwnerKind ownerKind() const override { return OwnerKind::kScene; }
    std::string ownerName() const override { return "vxjs"; }
};

const char kHelp[] =
    "usage: vxjs [--startup FOLDER] [--time-limit SECONDS] [--heap-limit MEBIBYTES] [--component [--updates N]]\n"
    "            FILE.js\n"
    "Runs FILE.js in the player's script host; the log goes to standard error.\n"
    "  --startup FOLDER        the folder of init.js and Event.js (default: scripts beside vxjs)\n"
    "  --time-limit SECONDS    how long one call into the script may run (default: the player's limit)\n"
    "  --heap-limit MEBIBYTES  how much memory the scripts may keep (default: the player's limit)\n"
    "  --component             run FILE.js as a script component's script: init, start, update, onRemove\n"
    "  --updates N             with --component: how many times update runs (default 1, 1/60 s each)\n"
    "  --help                  this text\n"
    "Exit status: 0 on success, 1 when FILE.js cannot be read, the script failed or a script error was logged,\n"
    "2 for a usage error.\n";

// The error line naming what was wrong, then the usage line.
int usage(const std::string& error)
{
    std::fprintf(stderr, "vxjs: %s\n", error.c_str());
    std::fprintf(stderr, "usage: vxjs [--startup FOLDER] [--time-limit SECONDS] [--heap-limit MEBIBYTES] [--component "
                         "[--updates N]] FILE.js\n");
    return 2;
}

bool runComponent(VxScriptController* host, const std::shared_ptr<FileComponentModel>& model, long updates)
{
    host->setComponentModelLookup([model](uint32_t id) { return id == model->componentModelId() ? model : nullptr; });
    std::unique_ptr<VxComponentScript> component(host->createComponentScript(model));
    if (!component) {
        return false;
    }
    // Driven as a container drives it: init, start, the updates, and
    // "onRemove" when it is deleted.
    component->setModel(model);
    component->init();
    component->start();
    for (long i = 0; i < updates; ++i) {
        component->update(1.0f / 60.0f);
    }
    component.reset();
    return true;
}

struct Options {
    std::string file;
    bool component = false;
    long updates = 1;
    double timeLimit = 0;
    double heapLimit = 0;
};

// A number above 0 (a whole one when `whole`), else false.
bool positiveNumber(const char* text, bool whole, double& value)
{
    char* end = nullptr;
    value = whole ? static_cast<double>(std::strtol(text, &end, 10)) : std::strtod(text, &end);
    return end != text && *end == '\0' && (whole ? value >= 0 : value > 0);
}

// What was wrong with the arguments, empty when nothing was.
std::string parseOptions(int argc, char** argv, Options& options)
{
    bool updatesGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool valued = argument == "--startup" || argument == "--updates" || argument == "--heap-limit" ||
                            argument == "--time-limit";
        if (valued && i + 1 >= argc) {
            return argument + " needs a value";
        }
        double number = 0;
        if (argument == "--startup") {
            VxScriptController::setStartupScriptFolder(argv[++i]);
        } else if (argument == "--component") {
            options.component = true;
        } else if (argument == "--updates") {
            if (!positiveNumber(argv[++i], true, number)) {
                return "--updates takes a whole number of 0 or more, not \"" + std::string(argv[i]) + "\"";
            }
            options.updates = static_cast<long>(number);
            updatesGiven = true;
        } else if (argument == "--heap-limit" || argument == "--time-limit") {
            if (!positiveNumber(argv[++i], false, number)) {
                return argument + " takes a number above 0, not \"" + std::string(argv[i]) + "\"";
            }
            (argument == "--heap-limit" ? options.heapLimit : options.timeLimit) = number;
        } else if (argument[0] == '-') {
            return "no option " + argument;
        } else if (options.file.empty()) {
            options.file = argument;
        } else {
            return "one FILE.js only, not also " + argument;
        }
    }
    if (options.file.empty()) {
        return "FILE.js is needed";
    }
    // Updates are a script component's: a plain script would ignore them.
    return updatesGiven && !options.component ? "--updates needs --component" : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    Options options;
    const std::string error = parseOptions(argc, argv, options);
    if (!error.empty()) {
        return usage(error);
    }
    const std::string missingScripts = VxScriptController::missingStartupScripts();
    if (!missingScripts.empty()) {
        std::fprintf(stderr, "vxjs: %s\n", missingScripts.c_str());
        return 1;
    }
    const std::string& file = options.file;
    const bool component = options.component;
    const long updates = options.updates;
    const double timeLimit = options.timeLimit;
    const double heapLimit = options.heapLimit;
    std::string text;
    const std::string unreadable = engine::FileUtils::whyUnreadable(file, &text);
    if (!unreadable.empty()) {
        std::fprintf(stderr, "vxjs: %s\n", unreadable.c_str());
        return 1;
    }

    VxScriptController* host = VxScriptController::getInstance();
    if (timeLimit > 0) {
        host->setTimeLimit(std::chrono::milliseconds(static_cast<long long>(timeLimit * 1000)));
    }
    if (heapLimit > 0) {
        host->setHeapLimit(static_cast<std::uint64_t>(heapLimit * 1024 * 1024));
    }
    bool ok = false;
    if (component) {
        auto model = std::make_shared<FileComponentModel>();
        model->fileName = std::filesystem::path(file).filename().string();
        model->script = text;
        ok = runComponent(host, model, updates);
    } else {
        ok = host->evaluate(text);
    }
    // A script error logged on the way fails the run too, as a test wants.
    return ok && host->errorCount() == 0 ? 0 : 1;
}
