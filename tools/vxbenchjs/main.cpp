// vxbenchjs: measures how fast the player calls its scripts' updates.
//
//   vxbenchjs [--seconds S] [--repeat R] [N]
//
// Makes N script components (default 1,000) with the player's script host,
// every second one of whose scripts defines "update" (which adds its dt to a
// number of its own) while the others define none, and calls the updates of
// all N, round after round, for S seconds (default 2) each way, taking turns
// R times (default 3):
//   (a) as the player calls them: VxComponentScript::update, the host's
//       lookup of "update" and its watched call;
//   (b) a raw pass: the engine's own lookup (JS_HasProperty, JS_GetProperty)
//       and call (JS_CallFunctionValue) of the same functions of the same
//       objects, outside the host and its watch.
// It prints, per turn, the component updates per second of (a) and (b) and
// the ratio (b)/(a), and the best of each; then checks that the scripts with
// an update counted every call of both passes.
//
// --help lists the options. Exit status: 0 when every update was counted, 1
// otherwise (or when the host could not start), 2 for a usage error (one line
// naming the wrong argument, then the usage line).

#include "bindings/VxComponentScript.h"
#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"
#include "script/VxComponentScriptSource.h"
#include "script/VxScriptController.h"

#include <js/CallAndConstruct.h>
#include <js/PropertyAndElement.h>
#include <js/RootingAPI.h>
#include <js/ValueArray.h>
#include <jsapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A script component's model as the host reads it.
class BenchScriptModel : public VxModelComponent, public VxComponentScriptSource {
public:
    BenchScriptModel(const std::string& name, std::uint32_t id, std::string script)
        : VxModelComponent(name), m_id(id), m_script(std::move(script))
    {
    }
    std::uint32_t componentModelId() const override { return m_id; }
    std::string componentScript() const override { return m_script; }
    std::string componentName() const override { return name(); }
    OwnerKind ownerKind() const override { return OwnerKind::kAsset; }
    std::string ownerName() const override { return "Bench"; }

private:
    std::uint32_t m_id;
    std::string m_script;
};

struct Options {
    double seconds = 2.0;
    int repeat = 3;
    long count = 1000;
};

const char kUsage[] = "usage: vxbenchjs [--seconds S] [--repeat R] [N]\n";
const char kHelp[] = "Makes N script components (default 1000), every second one with an update, and calls the\n"
                     "updates of all N round after round as the player does and by a raw pass of the engine's own\n"
                     "calls, taking turns; prints the updates per second of each and their ratio.\n"
                     "  --seconds S      seconds each pass runs in a turn (default 2, at most 3600)\n"
                     "  --repeat R       turns of the two passes (default 3)\n"
                     "  --help           this text\n"
                     "Exit status: 0 when every update was counted, 1 otherwise or when the script host could not\n"
                     "start, 2 for a usage error.\n";

// What was wrong with the arguments, empty when nothing was.
std::string parseOptions(int argc, char** argv, Options& options)
{
    bool haveCount = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--seconds" || argument == "--repeat") && i + 1 >= argc) {
            return argument + " needs a value";
        }
        char* end = nullptr;
        if (argument == "--seconds") {
            const char* text = argv[++i];
            options.seconds = std::strtod(text, &end);
            if (end == text || *end != '\0' || !(options.seconds > 0.0) || options.seconds > 3600.0) {
                return "--seconds takes seconds above 0, at most 3600, not \"" + std::string(text) + "\"";
            }
        } else if (argument == "--repeat") {
            const char* text = argv[++i];
            const long repeat = std::strtol(text, &end, 10);
            if (end == text || *end != '\0' || repeat < 1 || repeat > 1000000) {
                return "--repeat takes a whole number of 1 or more, not \"" + std::string(text) + "\"";
            }
            options.repeat = static_cast<int>(repeat);
        } else if (!argument.empty() && argument[0] == '-') {
            return "no option " + argument;
        } else if (haveCount) {
            return "one N only, not also " + argument;
        } else {
            options.count = std::strtol(argument.c_str(), &end, 10);
            if (end == argument.c_str() || *end != '\0' || options.count < 2 || options.count > 1000000) {
                return "N is a whole number of script components from 2 to 1000000, not \"" + argument + "\"";
            }
            haveCount = true;
        }
    }
    return std::string();
}

// Rounds of `round` (one update of every component) for the given time:
// the component updates per second.
template <typename Round>
double measure(double seconds, long count, Round round)
{
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    long rounds = 0;
    Clock::time_point now = start;
    while (now < end) {
        round();
        ++rounds;
        now = Clock::now();
    }
    return static_cast<double>(rounds * count) / std::chrono::duration<double>(now - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    Options options;
    const std::string error = parseOptions(argc, argv, options);
    if (!error.empty()) {
        // The error line naming what was wrong, then the usage line.
        std::fprintf(stderr, "vxbenchjs: %s\n", error.c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    if (cx == nullptr || host->global() == nullptr) {
        std::fprintf(stderr, "vxbenchjs: the script host could not start\n");
        return 1;
    }
    std::vector<std::shared_ptr<BenchScriptModel>> models;
    std::vector<std::unique_ptr<VxComponentScript>> components;
    for (long index = 0; index < options.count; ++index) {
        const bool updates = index % 2 == 0;
        auto model = std::make_shared<BenchScriptModel>(
            "Script " + std::to_string(index), static_cast<std::uint32_t>(index + 1),
            updates ? "var total = 0; var calls = 0;\n"
                      "function update(dt) { total += dt; calls++; }\n"
                      "component.calls = function () { return calls; };"
                    : "var total = 0;\ncomponent.calls = function () { return 0; };");
        model->setSelfReference(model);
        std::unique_ptr<VxComponentScript> component(host->createComponentScript(model));
        if (!component) {
            std::fprintf(stderr, "vxbenchjs: script %ld made no component\n", index);
            return 1;
        }
        component->setModel(model);
        models.push_back(std::move(model));
        components.push_back(std::move(component));
    }

    long playerRounds = 0;
    long rawRounds = 0;
    const auto playerRound = [&] {
        for (const std::unique_ptr<VxComponentScript>& component : components) {
            component->update(1.0f / 60.0f);
        }
        ++playerRounds;
    };
    const auto rawRound = [&] {
        JSAutoRealm realm(cx, host->global());
        JS::RootedObject twin(cx);
        JS::RootedValue function(cx);
        JS::RootedValue result(cx);
        JS::RootedValueArray<1> args(cx);
        args[0].setNumber(1.0 / 60.0);
        for (const std::unique_ptr<VxComponentScript>& component : components) {
            twin = component->jsObject();
            bool found = false;
            if (!JS_HasProperty(cx, twin, "update", &found)) {
                JS_ClearPendingException(cx);
                continue;
            }
            if (!found) {
                continue;
            }
            if (!JS_GetProperty(cx, twin, "update", &function) ||
                !JS_CallFunctionValue(cx, twin, function, args, &result)) {
                JS_ClearPendingException(cx);
            }
        }
        ++rawRounds;
    };

    std::printf("%ld script components, %ld of them with an update; %g s a pass, %d turns\n", options.count,
                (options.count + 1) / 2, options.seconds, options.repeat);
    std::printf("turn  player updates/s  raw updates/s  raw/player\n");
    double bestPlayer = 0.0;
    double bestRaw = 0.0;
    for (int turn = 1; turn <= options.repeat; ++turn) {
        const double player = measure(options.seconds, options.count, playerRound);
        const double raw = measure(options.seconds, options.count, rawRound);
        bestPlayer = std::max(bestPlayer, player);
        bestRaw = std::max(bestRaw, raw);
        std::printf("%4d  %16.0f  %13.0f  %10.2f\n", turn, player, raw, raw / player);
    }
    std::printf("best  %16.0f  %13.0f  %10.2f\n", bestPlayer, bestRaw, bestRaw / bestPlayer);

    // Every script with an update counted every round of both passes.
    bool counted = true;
    {
        JSAutoRealm realm(cx, host->global());
        for (std::size_t index = 0; index < components.size(); index += 2) {
            JS::RootedObject twin(cx, components[index]->jsObject());
            JS::RootedValue calls(cx);
            if (!JS_CallFunctionName(cx, twin, "calls", JS::HandleValueArray::empty(), &calls) || !calls.isNumber() ||
                calls.toNumber() != static_cast<double>(playerRounds + rawRounds)) {
                counted = false;
            }
        }
    }
    if (!counted) {
        std::fprintf(stderr, "vxbenchjs: some updates were not counted\n");
    }
    components.clear();
    VxScriptController::destroyInstance();
    return counted ? 0 : 1;
}
