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
//       objects, each round inside one watch of the host (script code runs
//       inside it, wherever it runs) and each call outside the host.
// It prints, per turn, the component updates per second of (a) and (b) and
// the ratio (b)/(a), and the best of each; then checks that the scripts with
// an update counted every call of both passes.
//
// Exit status: 0 when every update was counted, 1 otherwise (or when the
// host could not start), 2 for a usage error.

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

int usage()
{
    std::fprintf(stderr, "usage: vxbenchjs [--seconds S] [--repeat R] [N]\n");
    return 2;
}

bool parse(int argc, char** argv, Options* options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        char* end = nullptr;
        if ((argument == "--seconds" || argument == "--repeat") && i + 1 < argc) {
            const double value = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(value > 0.0) || value > 3600.0) {
                return false;
            }
            if (argument == "--seconds") {
                options->seconds = value;
            } else if (value != static_cast<int>(value)) {
                return false;
            } else {
                options->repeat = static_cast<int>(value);
            }
        } else if (argument[0] != '-' && i == argc - 1) {
            options->count = std::strtol(argument.c_str(), &end, 10);
            if (*end != '\0' || options->count < 2 || options->count > 1000000) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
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
    Options options;
    if (!parse(argc, argv, &options)) {
        return usage();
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
        // One watch for the whole round: each update itself is the engine's
        // own lookup and call.
        VxScriptController::Watch round(*host, nullptr, "raw round");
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
        VxScriptController::Watch count(*host, nullptr, "calls");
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
