// Script code that native code runs other than by calling a function (the
// lookup of a function, the values it holds and reads later, promise jobs,
// the texts of rejections, the value types it makes) runs inside the script
// host's watch, for the script whose work it is: the time limit cuts it with
// a line naming that script, a cut stays a cut, and the memory limit stops
// that script and no other.

#include "support/ScriptContainerFixture.h"

#include "bindings/VxComponentScript.h"
#include "bindings/VxJsConversions.h"
#include "components/logic/VxComponentDelay.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponentDelay.h"
#include "support/VxModelSupport.h"

#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kLimit(300);
constexpr std::uint64_t kMiB = 1024 * 1024;

// A script that says "[bystander]" at every update.
const char* const kBystander = "function update(dt) { log('[bystander]'); }";

// What a script keeps: sixty-four 1 MiB arrays more at each keep().
const char* const kKeeper = "var kept = [];\n"
                            "function keep() { for (var j = 0; j < 64; j++) { kept.push(new Float64Array(131072)); } "
                            "}\n";

std::string timedOutLine(const std::string& component, const std::string& function)
{
    return "E: script timed out after 0.3 s [asset: Hero, component: " + component + ", function: " + function + "]";
}

// A row of a table: its name, the script code it puts in, the lines it
// expects once each.
struct LinesCase {
    const char* name;
    const char* code;
    std::vector<std::string> lines;
};

void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

// A row's name in the test's name.
struct RowName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

// Each line is in the log once.
void expectOnceEach(const std::string& logged, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        EXPECT_EQ(countLines(logged, line), 1) << line << "\n" << logged;
    }
}

class ScriptWatch : public ScriptContainerTest {
protected:
    void SetUp() override
    {
        ScriptContainerTest::SetUp();
        host()->setTimeLimit(kLimit);
    }

    // Runs `body` and gives what it logged; `elapsed` gets how long it took.
    std::string timed(const std::function<void()>& body, Clock::duration* elapsed)
    {
        const Clock::time_point start = Clock::now();
        std::string logged = captureLog(body);
        *elapsed = Clock::now() - start;
        return logged;
    }
};

// --- The host's own lookup of a function --------------------------------

struct LookupCase {
    const char* name;
    // The script: it makes the lookup of `function` run script code that
    // never ends.
    const char* script;
    const char* function;
};

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.name;
}

class WatchedLookups : public ScriptWatch, public testing::WithParamInterface<LookupCase> {};

} // namespace

// A lookup that runs script code (a getter, a Proxy's trap) is part of the
// call: cut at the time limit with the line naming the script, never made
// again, and the game goes on.
TEST_P(WatchedLookups, AreCutAtTheTimeLimitNamingTheScriptAndNotMadeAgain)
{
    const LookupCase& c = GetParam();
    std::unique_ptr<VxComponentScript> getter = makeComponent("Hero", "Getter", c.script);
    std::unique_ptr<VxComponentScript> bystander = makeComponent("Hero", "Bystander", kBystander);
    ASSERT_TRUE(getter && bystander);
    Clock::duration elapsed{};
    const std::string logged = timed(
        [&] {
            for (int frame = 0; frame < 2; ++frame) {
                if (std::string(c.function) == "onRemove") {
                    getter->tellRemoval([] { return true; });
                } else {
                    getter->update(0.016f);
                }
                bystander->update(0.016f);
            }
        },
        &elapsed);
    EXPECT_EQ(countLines(logged, timedOutLine("Getter", c.function)), 1) << logged;
    EXPECT_EQ(countLines(logged, std::string("E: \"") + c.function + "\" is not called again for this component"), 1)
        << logged;
    EXPECT_EQ(countLines(logged, "[bystander]"), 2) << logged;
    EXPECT_LT(elapsed, kLimit + std::chrono::seconds(1));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WatchedLookups,
    testing::Values(
        LookupCase{"GetterForUpdate",
                   "Object.defineProperty(component, 'update', { get: function () { for (;;) {} } });", "update"},
        LookupCase{"ProxyHasTrapOfAScriptWithoutUpdate",
                   "Object.setPrototypeOf(component, new Proxy(Object.getPrototypeOf(component), {\n"
                   "    has: function (target, key) { if (key === 'update') { for (;;) {} } return key in target; }\n"
                   "}));",
                   "update"},
        LookupCase{"GetterForOnRemove",
                   "Object.defineProperty(component, 'onRemove', { get: function () { for (;;) {} } });", "onRemove"}),
    RowName());

// The save at the end reads "SettingsToJSON" of the global object: a getter
// there, which a component's script defined, is cut at the limit of the
// calls at the end and named after that script.
TEST_F(ScriptWatch, AGetterForSettingsToJSONIsCutAtTheLimitOfTheCallsAtTheEnd)
{
    std::unique_ptr<VxComponentScript> menu = makeComponent(
        "Hero", "Menu", "Object.defineProperty(globalThis, 'SettingsToJSON', { get: function () { for (;;) {} } });");
    ASSERT_TRUE(menu);
    JSAutoRealm realm(cx(), host()->global());
    JS::RootedObject global(cx(), host()->global());
    JS::RootedValue result(cx());
    bool timedOut = false;
    Clock::duration elapsed{};
    const std::string logged = timed(
        [&] {
            VxScriptController::ExitCalls exitCalls(*host(), kLimit);
            host()->callFunctionWithResult(global, "SettingsToJSON", JS::HandleValueArray::empty(), &result, false);
            timedOut = exitCalls.timedOut();
        },
        &elapsed);
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(countLines(logged, timedOutLine("Menu", "SettingsToJSON")), 1) << logged;
    EXPECT_LT(elapsed, kLimit + std::chrono::seconds(1));
}

namespace {

struct PlainCase {
    const char* name;
    // The script of a component whose "update" the host looks up.
    const char* script;
    // Where its lookup goes: plain (found or missing) or watched.
    VxScriptController::Lookup way;
    // What its update logs when called.
    const char* logged;
};

void PrintTo(const PlainCase& c, std::ostream* os)
{
    *os << c.name;
}

class Lookups : public ScriptWatch, public testing::WithParamInterface<PlainCase> {};

} // namespace

// A lookup that meets plain properties only (or nothing) on ordinary objects
// goes the way that runs no script code and finds what the engine finds:
// the script's own function, or one on the way up its prototypes, the first
// one up the chain whatever is further up; one that meets a getter, a Proxy
// or an object of no ordinary kind is watched. Either way what is called is
// what the engine finds.
TEST_P(Lookups, GoThePlainWayWhereTheyRunNoScriptCode)
{
    const PlainCase& c = GetParam();
    std::unique_ptr<VxComponentScript> component = makeComponent("Hero", "Looked", c.script);
    ASSERT_TRUE(component);
    {
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject twin(cx(), component->jsObject());
        JS::RootedValue found(cx());
        EXPECT_EQ(host()->plainLookup(twin, "update", &found), c.way);
        if (c.way == VxScriptController::Lookup::kFound) {
            JS::RootedValue engines(cx());
            ASSERT_TRUE(JS_GetProperty(cx(), twin, "update", &engines));
            EXPECT_EQ(found.get(), engines.get());
        }
    }
    EXPECT_EQ(captureLog([&] { component->update(0.5f); }), c.logged);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Lookups,
    testing::Values(
        PlainCase{"OwnFunction", "function update(dt) { log('[own]', dt); }", VxScriptController::Lookup::kFound,
                  "JS Log: [own] 0.5 \n"},
        PlainCase{"FunctionOfAPrototype",
                  "Object.setPrototypeOf(component, Object.create(Object.getPrototypeOf(component), {\n"
                  "    update: { value: function (dt) { log('[inherited]', dt); } } }));",
                  VxScriptController::Lookup::kFound, "JS Log: [inherited] 0.5 \n"},
        PlainCase{"NoUpdate", "var x = 1;", VxScriptController::Lookup::kMissing, ""},
        PlainCase{"OwnFunctionBeforeAProxyAndAGetterFurtherUp",
                  "var up = new Proxy(Object.getPrototypeOf(component), { get: function () { log('[trap]'); } });\n"
                  "Object.setPrototypeOf(component, Object.create(up, {\n"
                  "    update: { get: function () { log('[getter]'); } } }));\n"
                  "Object.defineProperty(component, 'update', { value: function (dt) { log('[own]', dt); } });",
                  VxScriptController::Lookup::kFound, "JS Log: [own] 0.5 \n"},
        PlainCase{"NotAFunction", "component.update = 5;", VxScriptController::Lookup::kFound,
                  "JS Error [asset: Hero, component: Looked, line: 0] - TypeError: 5 is not a function\n"},
        PlainCase{"Getter",
                  "Object.defineProperty(component, 'update', { get: function () {\n"
                  "    log('[getter]'); return function (dt) { log('[got]', dt); }; } });",
                  VxScriptController::Lookup::kMayRunScript, "JS Log: [getter] \nJS Log: [got] 0.5 \n"},
        PlainCase{"ProxyOnTheWay",
                  "Object.setPrototypeOf(component, new Proxy(Object.getPrototypeOf(component), {\n"
                  "    has: function (target, key) { log('[has] ' + String(key)); return key in target; } }));",
                  VxScriptController::Lookup::kMayRunScript, "JS Log: [has] update \n"}),
    RowName());

// --- The end ----------------------------------------------------------------

namespace {

class ScriptsCutBeforeTheEnd : public ScriptWatch, public testing::WithParamInterface<LookupCase> {};

} // namespace

// At the end, where the calls have little time, a script whose code was cut
// for running too long is not run again: its "onRemove" is not looked up
// (the lookup would run the same endless trap), with one line, and the end
// takes no time; the other scripts are told as ever.
TEST_P(ScriptsCutBeforeTheEnd, AreNotRunAtTheEnd)
{
    const LookupCase& c = GetParam();
    std::unique_ptr<VxComponentScript> cut = makeComponent("Hero", "Cut", c.script);
    std::unique_ptr<VxComponentScript> bystander =
        makeComponent("Hero", "Bystander", "function onRemove() { log('[bystander] removed'); }");
    ASSERT_TRUE(cut && bystander);
    EXPECT_EQ(countLines(captureLog([&] { cut->update(0.016f); }), timedOutLine("Cut", c.function)), 1);
    Clock::duration elapsed{};
    const std::string logged = timed(
        [&] {
            VxScriptController::ExitCalls exitCalls(*host(), kLimit);
            cut->tellRemoval([&] { return !exitCalls.timedOut(); });
            bystander->tellRemoval([&] { return !exitCalls.timedOut(); });
        },
        &elapsed);
    EXPECT_EQ(logged, "E: \"onRemove\" is not called at the end for this component, whose script ran too long\n"
                      "JS Log: [bystander] removed \n");
    EXPECT_LT(elapsed, kLimit / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScriptsCutBeforeTheEnd,
    testing::Values(LookupCase{"ProxyTrapsInTheWayOfEveryLookup",
                               "Object.setPrototypeOf(component, new Proxy(Object.getPrototypeOf(component), {\n"
                               "    has: function (target, key) { for (;;) {} }\n"
                               "}));",
                               "update"},
                    LookupCase{"AnEndlessUpdate",
                               "function update(dt) { for (;;) {} }\nfunction onRemove() { log('[cut] removed'); }",
                               "update"}),
    RowName());

namespace {

struct LongAtTheStopCase {
    const char* name;
    // The Long script: what it puts in its own way (its update's lookup
    // then runs without end) or, at its update, in everyone's (the Idle's
    // lookup of its update then does).
    const char* script;
};

void PrintTo(const LongAtTheStopCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptsRunningLongAtTheStop : public ScriptWatch, public testing::WithParamInterface<LongAtTheStopCase> {};

} // namespace

// The program is asked to end while a call has run long (a tenth of the
// time limit) in a script's endless lookup: that script's code is not run
// at the end either, so that the end takes no time; the other scripts are
// told as ever, and no line names them.
TEST_P(ScriptsRunningLongAtTheStop, AreNotRunAtTheEnd)
{
    std::unique_ptr<VxComponentScript> longer = makeComponent("Hero", "Long", GetParam().script);
    std::unique_ptr<VxComponentScript> idle = makeComponent("Hero", "Idle", "var x = 1;");
    std::unique_ptr<VxComponentScript> bystander =
        makeComponent("Hero", "Bystander", "function onRemove() { log('[bystander] removed'); }");
    ASSERT_TRUE(longer && idle && bystander);
    Clock::duration elapsed{};
    std::string logged;
    {
        IdleApplication application;
        std::thread stopper([] {
            std::this_thread::sleep_for(kLimit / 2);
            raise(SIGTERM);
        });
        captureLog([&] {
            longer->update(0.016f);
            idle->update(0.016f);
        });
        stopper.join();
        logged = timed(
            [&] {
                VxScriptController::ExitCalls exitCalls(*host(), kLimit);
                for (VxComponentScript* told : {longer.get(), idle.get(), bystander.get()}) {
                    told->tellRemoval([&] { return !exitCalls.timedOut(); });
                }
            },
            &elapsed);
    }
    IdleApplication next;
    EXPECT_EQ(countLines(logged, "JS Log: [bystander] removed"), 1) << logged;
    EXPECT_EQ(countLines(logged, "timed out"), 0) << logged;
    EXPECT_EQ(countLines(logged, "Idle"), 0) << logged;
    EXPECT_EQ(countLines(logged, "Bystander"), 0) << logged;
    EXPECT_LT(elapsed, kLimit / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScriptsRunningLongAtTheStop,
    testing::Values(LongAtTheStopCase{"ProxyTrapsInItsOwnWay",
                                      "Object.setPrototypeOf(component, new Proxy(Object.getPrototypeOf(component), "
                                      "{\n    has: function (target, key) { for (;;) {} } }));\n"},
                    LongAtTheStopCase{"GettersOnObjectsPrototype",
                                      "var poisoned = false;\n"
                                      "function update(dt) {\n"
                                      "    if (poisoned) { return; }\n"
                                      "    poisoned = true;\n"
                                      "    ['update', 'onRemove'].forEach(function (k) {\n"
                                      "        Object.defineProperty(Object.prototype, k, { configurable: true,\n"
                                      "            get: function () { for (;;) {} } }); });\n"
                                      "}\n"}),
    RowName());

// --- The code after a cut -------------------------------------------------

namespace {

struct AfterCutCase {
    const char* name;
    // The update's code after it gave JSVec3's prototype an endless setter
    // and made `p`, a point.
    const char* after;
};

void PrintTo(const AfterCutCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptCodeAfterACut : public ScriptWatch, public testing::WithParamInterface<AfterCutCase> {};

// Ends a call that is still running after a while with a stop request, as
// SIGTERM would, so that a test of a call that never ends fails instead of
// hanging.
class RescueAfter {
public:
    explicit RescueAfter(std::chrono::seconds wait)
        : m_thread([this, wait] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, wait, [this] { return m_over; })) {
                  raise(SIGTERM);
              }
          })
    {
    }
    ~RescueAfter()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_over = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    IdleApplication m_application;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_over = false;
    std::thread m_thread;
};

} // namespace

// A native that the cut reaches mid-way (bezierPoint making its JSVec3, whose
// prototype a script gave an endless setter) gives null, and the script
// code after it is cut too, though it calls the native again and again (the
// cut lands in the setter each time): the call ends at its own limit with
// its line, and the next script is called.
TEST_P(ScriptCodeAfterACut, IsCutToo)
{
    std::unique_ptr<VxComponentScript> looper =
        makeComponent("Hero", "Looper",
                      std::string("function update(dt) {\n"
                                  "    Object.defineProperty(JSVec3.prototype, 'x', { set: function (v) { for (;;) {} "
                                  "} });\n"
                                  "    var p = { x: 1, y: 2, z: 3 };\n    ") +
                          GetParam().after + "\n}\n");
    std::unique_ptr<VxComponentScript> bystander = makeComponent("Hero", "Bystander", kBystander);
    ASSERT_TRUE(looper && bystander);
    Clock::duration elapsed{};
    std::string logged;
    {
        RescueAfter rescue(std::chrono::seconds(5));
        logged = timed(
            [&] {
                looper->update(0.016f);
                bystander->update(0.016f);
            },
            &elapsed);
    }
    IdleApplication next;
    EXPECT_EQ(countLines(logged, timedOutLine("Looper", "update")), 1) << logged;
    EXPECT_EQ(countLines(logged, "[bystander]"), 1) << logged;
    EXPECT_LT(elapsed, kLimit + std::chrono::seconds(1));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScriptCodeAfterACut,
    testing::Values(AfterCutCase{"LoopingForeverAfterTheNative", "log('[bezier]', bezierPoint(0.5, p, p, p, p));\n"
                                                                 "    for (;;) {}"},
                    AfterCutCase{"CallingTheNativeInAnEndlessLoop", "while (true) { bezierPoint(0.5, p, p, p, p); }"}),
    RowName());

// --- Promise jobs ---------------------------------------------------------

// The first of three endless jobs is cut at the limit, named as the work of
// the script that made it; the others never run, at that call's end nor at
// the end of the next script's call.
TEST_F(ScriptWatch, PromiseJobsAfterOneThatWasCutNeverRunUnwatched)
{
    std::unique_ptr<VxComponentScript> looper =
        makeComponent("Hero", "Looper",
                      "var made = false;\n"
                      "function update(dt) {\n"
                      "    if (made) { return; }\n"
                      "    made = true;\n"
                      "    [1, 2, 3].forEach(function (n) {\n"
                      "        Promise.resolve().then(function () { log('[loop] job' + n); for (;;) {} });\n"
                      "    });\n"
                      "}\n");
    std::unique_ptr<VxComponentScript> bystander = makeComponent("Hero", "Bystander", kBystander);
    ASSERT_TRUE(looper && bystander);
    Clock::duration elapsed{};
    const std::string logged = timed(
        [&] {
            for (int frame = 0; frame < 2; ++frame) {
                looper->update(0.016f);
                bystander->update(0.016f);
            }
        },
        &elapsed);
    EXPECT_EQ(countLines(logged, "[loop] job1"), 1) << logged;
    EXPECT_EQ(countLines(logged, "[loop] job"), 1) << logged;
    EXPECT_EQ(countLines(logged, timedOutLine("Looper", "update")), 1) << logged;
    EXPECT_EQ(countLines(logged, "timed out"), 1) << logged;
    EXPECT_EQ(countLines(logged, "[bystander]"), 2) << logged;
    EXPECT_LT(elapsed, kLimit + std::chrono::seconds(1));
}

// A job left by a call that was stopped for memory (the call stopped before
// its end, where the jobs run) is its script's work: dropped with that
// script, never run for (nor blamed on) the next script whose call ends.
TEST_F(ScriptWatch, AJobOfAScriptStoppedForMemoryIsDropped)
{
    host()->setTimeLimit(std::chrono::seconds(60));
    host()->setHeapLimit(256 * kMiB);
    std::unique_ptr<VxComponentScript> keeper =
        makeComponent("Hero", "Keeper",
                      std::string(kKeeper) + "function update(dt) {\n"
                                             "    Promise.resolve().then(function () { log('[job]'); keep(); });\n"
                                             "    for (;;) { keep(); }\n"
                                             "}\n");
    std::unique_ptr<VxComponentScript> bystander = makeComponent("Hero", "Bystander", kBystander);
    ASSERT_TRUE(keeper && bystander);
    const std::string logged = captureLog([&] {
        for (int frame = 0; frame < 10; ++frame) {
            keeper->update(0.016f);
            bystander->update(0.016f);
        }
    });
    EXPECT_EQ(countLines(logged, "out of memory"), 1) << logged;
    EXPECT_EQ(countLines(logged, "JS Error [asset: Hero, component: Keeper, line: 0] - out of memory"), 1) << logged;
    EXPECT_EQ(countLines(logged, "[job]"), 0) << logged;
    EXPECT_EQ(countLines(logged, "[bystander]"), 10) << logged;
}

namespace {

struct JobsCase {
    const char* name;
    // The Jobber's script, which makes promise jobs without end, or one
    // that says "[job]" and is left when the script is stopped.
    const char* script;
    // A line the Jobber's cut gives (none: any that names it).
    const char* line;
};

void PrintTo(const JobsCase& c, std::ostream* os)
{
    *os << c.name;
}

class JobsWithoutEnd : public ScriptWatch, public testing::WithParamInterface<JobsCase> {};

} // namespace

// A job is the work of the script whose code queued it, whether its update
// or its script run whole did: the Jobber is named, its jobs are dropped
// at its cut or its stop for memory and what they hold counts for it, and
// none is ever run as the work of the Bystander, whose update is called
// every frame and never named.
TEST_P(JobsWithoutEnd, AreTheWorkOfTheScriptThatQueuedThem)
{
    const JobsCase& c = GetParam();
    host()->setHeapLimit(64 * kMiB);
    std::unique_ptr<VxComponentScript> jobber;
    Clock::duration elapsed{};
    // It makes a little at every update, as a game's script does.
    std::unique_ptr<VxComponentScript> bystander =
        makeComponent("Hero", "Bystander",
                      "function update(dt) { var made = []; for (var i = 0; i < 200; i++) { made.push({ i: i }); } "
                      "log('[bystander]'); }");
    const std::string logged = timed(
        [&] {
            jobber = makeComponent("Hero", "Jobber", c.script);
            for (int frame = 0; frame < 3; ++frame) {
                if (jobber) {
                    jobber->update(0.016f);
                }
                bystander->update(0.016f);
            }
        },
        &elapsed);
    ASSERT_TRUE(bystander);
    if (c.line != nullptr) {
        EXPECT_EQ(countLines(logged, c.line), 1) << logged;
    }
    EXPECT_GE(countLines(logged, "component: Jobber"), 1) << logged;
    EXPECT_EQ(countLines(logged, "component: Bystander"), 0) << logged;
    EXPECT_EQ(countLines(logged, "[bystander]"), 3) << logged;
    EXPECT_EQ(countLines(logged, "[job]"), 0) << logged;
    EXPECT_LT(elapsed, 2 * kLimit + std::chrono::seconds(1));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, JobsWithoutEnd,
    testing::Values(
        JobsCase{"ChainOfShortJobsFromTheScriptRunWhole", "function f() { Promise.resolve().then(f); }\nf();\n",
                 "E: script timed out after 0.3 s [asset: Hero, component: Jobber, function: (script body)]"},
        JobsCase{"JobLeftByAScriptRunWholeStoppedForMemory",
                 "Promise.resolve().then(function () { log('[job]'); });\n"
                 "var kept = [];\nfor (;;) { kept.push('x'.repeat(1 << 20) + kept.length); }\n",
                 "JS Error [asset: Hero, component: Jobber, line: 0] - out of memory"},
        JobsCase{"JobsThatQueueTwoMoreFromAnUpdate",
                 "var started = false;\n"
                 "function f() { Promise.resolve().then(f); Promise.resolve().then(f); }\n"
                 "function update(dt) { if (!started) { started = true; Promise.resolve().then(f); } }\n",
                 nullptr}),
    RowName());

namespace {

class ScriptsRunWholeOutOfMemory : public ScriptWatch, public testing::WithParamInterface<LinesCase> {};

} // namespace

// A script run whole (its top-level code, before any of its functions) that
// fills the engine's heap of objects is named as every other script is, and
// the next script runs.
TEST_P(ScriptsRunWholeOutOfMemory, AreNamed)
{
    host()->setTimeLimit(std::chrono::seconds(10));
    host()->setHeapLimit(64 * kMiB);
    std::unique_ptr<VxComponentScript> whole;
    std::unique_ptr<VxComponentScript> bystander = makeComponent("Hero", "Bystander", kBystander);
    ASSERT_TRUE(bystander);
    const std::string logged = captureLog([&] {
        whole = makeComponent("Hero", "Whole", GetParam().code);
        bystander->update(0.016f);
    });
    expectOnceEach(logged, GetParam().lines);
    EXPECT_EQ(countLines(logged, "out of memory"), 1) << logged;
    EXPECT_EQ(countLines(logged, "[bystander]"), 1) << logged;
}

INSTANTIATE_TEST_SUITE_P(Rows, ScriptsRunWholeOutOfMemory,
                         testing::Values(LinesCase{"ComponentScriptsWithoutEnd",
                                                   "for (var i = 0; i < 5000000; i++) { new ComponentScript(); }",
                                                   {"JS Error [asset: Hero, component: Whole, line: 0] - out of memory",
                                                    "[JSAPI] ComponentScript execution error"}},
                                         // Past the scripts' own limit, seen while it runs.
                                         LinesCase{
                                             "TextsKeptWithoutEnd",
                                             "var kept = [];\nfor (;;) { kept.push('x'.repeat(65536) + kept.length); }",
                                             {"JS Error [asset: Hero, component: Whole, line: 0] - out of memory",
                                              "[JSAPI] ComponentScript execution error"}}),
                         RowName());

// The elements of a young array that a call fills (none of them in the
// engine's heap of objects, all malloc'd beside the one object in the
// nursery) count as the scripts' memory while it fills them: the call is
// stopped near the limit, not once 2 GiB of them left no room.
TEST_F(ScriptWatch, AYoungArrayFilledWithoutEndIsStoppedNearTheLimit)
{
    host()->setTimeLimit(std::chrono::seconds(60));
    host()->setHeapLimit(64 * kMiB);
    std::unique_ptr<VxComponentScript> big =
        makeComponent("Hero", "Big",
                      "function update(dt) {\n"
                      "    var keep = new Array(Math.pow(2, 31));\n"
                      "    for (var i = 0; i < keep.length; i++) {\n"
                      "        keep[i] = 0;\n"
                      "        if ((i & 0xfffff) === 0) { globalThis.filled = i; }\n"
                      "    }\n"
                      "}\n");
    ASSERT_TRUE(big);
    const std::string logged = captureLog([&] { big->update(0.016f); });
    EXPECT_EQ(countLines(logged, "JS Error [asset: Hero, component: Big, line: 0] - out of memory"), 1) << logged;
    JSAutoRealm realm(cx(), host()->global());
    JS::RootedObject global(cx(), host()->global());
    JS::RootedValue filled(cx());
    ASSERT_TRUE(JS_GetProperty(cx(), global, "filled", &filled));
    ASSERT_TRUE(filled.isNumber());
    // Eight bytes an element.
    EXPECT_LT(filled.toNumber() * 8, 128.0 * kMiB);
}

// --- The texts of rejections ----------------------------------------------

struct RejectionCase {
    const char* name;
    // What the update runs after it rejected a promise with a reason whose
    // toString never ends.
    const char* after;
};

void PrintTo(const RejectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class WatchedRejections : public ScriptWatch, public testing::WithParamInterface<RejectionCase> {};

// The text of a rejection that no script handled is made as work of the
// script that rejected the promise: cut at the limit, or at once when the
// call was cut before; its line names that script.
TEST_P(WatchedRejections, HaveTheirTextsMadeUnderTheWatchOfTheScriptThatRejected)
{
    std::unique_ptr<VxComponentScript> rejecter =
        makeComponent("Hero", "Rejecter",
                      std::string("var done = false;\n"
                                  "function update(dt) {\n"
                                  "    if (done) { return; }\n"
                                  "    done = true;\n"
                                  "    Promise.reject({ toString: function () { for (;;) {} } });\n    ") +
                          GetParam().after + "\n}\n");
    std::unique_ptr<VxComponentScript> bystander = makeComponent("Hero", "Bystander", kBystander);
    ASSERT_TRUE(rejecter && bystander);
    Clock::duration elapsed{};
    const std::string logged = timed(
        [&] {
            rejecter->update(0.016f);
            bystander->update(0.016f);
        },
        &elapsed);
    EXPECT_EQ(countLines(logged, timedOutLine("Rejecter", "update")), 1) << logged;
    EXPECT_EQ(countLines(logged, "JS Error [asset: Hero, component: Rejecter, line: 0] - Uncaught (in promise)"), 1)
        << logged;
    EXPECT_EQ(countLines(logged, "[bystander]"), 1) << logged;
    EXPECT_LT(elapsed, kLimit + std::chrono::seconds(1));
}

INSTANTIATE_TEST_SUITE_P(Rows, WatchedRejections,
                         testing::Values(RejectionCase{"ReturningAtOnce", ""},
                                         RejectionCase{"LoopingForeverAfter", "for (;;) {}"}),
                         RowName());

// --- The values native code holds and reads later --------------------------

class WatchedHeldValues : public ScriptWatch, public testing::WithParamInterface<LinesCase> {};

// A Delay passes on what the Sender emitted from its own update, where the
// value is read as a vector by the next node: that read runs the Sender's
// getter as the Sender's work, whose lines name the Sender; the Sender's
// values are not read again once it is cut or stopped.
TEST_P(WatchedHeldValues, AreReadAsWorkOfTheScriptThatGaveThem)
{
    const LinesCase& c = GetParam();
    host()->setTimeLimit(kLimit);
    host()->setHeapLimit(256 * kMiB);
    auto sender =
        scripted(level, "Sender",
                 std::string(kKeeper) + "function update(dt) { component.emitSignal('Go', " + c.code + "); }\n");
    auto* go = sender->add<VxAttributeBool>("Go", kConnectionOutput);
    auto hold = makeModel<VxModelComponentDelay>("Hold");
    level->addChild(hold, true);
    auto reset = makeModel<VxModelComponentDelay>("Again");
    level->addChild(reset, true);
    dynamic_cast<VxAttributeFloat*>(hold->attribute("Delay"))->setValue(0.05f, true);
    go->connect(hold->attribute("In"), true);
    hold->attribute("Out")->connect(reset->attribute("Reset"), true);
    scripted(level, "Bystander", kBystander);
    build();
    Clock::duration elapsed{};
    const std::string logged = timed(
        [&] {
            for (int frame = 0; frame < 12; ++frame) {
                scene->update(1.0f / 60.0f);
            }
        },
        &elapsed);
    expectOnceEach(logged, c.lines);
    EXPECT_EQ(countLines(logged, "Bystander, line"), 0) << logged;
    EXPECT_EQ(countLines(logged, "[bystander]"), 12) << logged;
    EXPECT_LT(elapsed, kLimit + std::chrono::seconds(2));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WatchedHeldValues,
    testing::Values(LinesCase{"EndlessGetter",
                              "{ get x() { for (;;) {} }, y: 1 }",
                              {timedOutLine("Sender", "update"),
                               "E: \"update\" is not called again for this component"}},
                    LinesCase{"ThrowingGetter",
                              "{ get x() { throw new Error('no x'); }, y: 1 }",
                              {"JS Error [asset: Hero, component: Sender, line: 3] - Error: no x"}},
                    LinesCase{"KeepingGetter",
                              "{ get x() { keep(); return 1; }, y: 1 }",
                              {"JS Error [asset: Hero, component: Sender, line: 0] - out of memory",
                               "E: no function of this component's script is called again"}}),
    RowName());

// --- The value types native code makes ----------------------------------

class WatchedTouches : public ScriptWatch, public testing::WithParamInterface<LinesCase> {};

// A touch's position is made by JSVec2, whose prototype the Toucher gave a
// setter: made as the Toucher's work, named after it, and its touches are
// not made again once it is cut or stopped.
TEST_P(WatchedTouches, HaveTheirPositionsMadeAsWorkOfTheScriptTheyAreFor)
{
    const LinesCase& c = GetParam();
    host()->setHeapLimit(256 * kMiB);
    scripted(asset, "Toucher",
             std::string(kKeeper) + "component.touchBegan = function (p) { log('[touch]'); return true; };\n" +
                 "function init() { component.enableTouch(); }\n" +
                 "Object.defineProperty(JSVec2.prototype, 'x', { set: function (v) { " + c.code +
                 " }, configurable: true });\n");
    scripted(asset, "Bystander", kBystander);
    build();
    entity->initComponents();
    engine::Touch finger;
    finger.setTouchInfo(1, engine::Vec2(5, 5), 0.0f);
    Clock::duration elapsed{};
    const std::string logged = timed(
        [&] {
            for (int click = 0; click < 8; ++click) {
                engine::EventTouch began(engine::EventTouch::EventCode::BEGAN, {&finger});
                engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&began);
                engine::EventTouch ended(engine::EventTouch::EventCode::ENDED, {&finger});
                engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&ended);
                entity->update(1.0f / 60.0f);
            }
        },
        &elapsed);
    expectOnceEach(logged, c.lines);
    EXPECT_EQ(countLines(logged, "E: out of memory"), 0) << logged;
    EXPECT_EQ(countLines(logged, "[bystander]"), 8) << logged;
    EXPECT_LT(elapsed, kLimit + std::chrono::seconds(2));
}

INSTANTIATE_TEST_SUITE_P(Rows, WatchedTouches,
                         testing::Values(LinesCase{"EndlessSetter",
                                                   "for (;;) {}",
                                                   {timedOutLine("Toucher", "touchBegan"),
                                                    "E: \"touchBegan\" is not called again for this component"}},
                                         LinesCase{
                                             "KeepingSetter",
                                             "keep();",
                                             {"JS Error [asset: Hero, component: Toucher, line: 0] - out of memory",
                                              "E: no function of this component's script is called again"}}),
                         RowName());

// Outside the host's watch no script code runs: a value type made there is
// null, with a line, and its constructor is not run.
TEST_F(ScriptWatch, AValueTypeMadeOutsideTheWatchRunsNoScriptCode)
{
    EXPECT_EQ(run("Object.defineProperty(JSVec3.prototype, 'x', { set: function (v) { log('[setter]'); } });"), "");
    JSObject* made = nullptr;
    const std::string logged = captureLog([&] {
        JSAutoRealm realm(cx(), host()->global());
        made = vec3ToJs(cx(), engine::Vec3(1.0f, 2.0f, 3.0f));
    });
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(logged, "E: a script value made outside the script host's watch\n");
    // Nor is a script object read there.
    EXPECT_EQ(run("var read = { get x() { log('[getter]'); return 1; } };"), "");
    {
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedValue value(cx(), JS::ObjectValue(*globalObject("read")));
        engine::Vec3 out;
        EXPECT_EQ(captureLog([&] { EXPECT_FALSE(jsValueToVec3(cx(), value, &out)); }), "");
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
    }
    // Made as work of a script, it runs under that script's watch.
    std::unique_ptr<VxComponentScript> owner = makeComponent("Hero", "Owner", "var x = 1;");
    ASSERT_TRUE(owner);
    JS::RootedObject twin(cx(), owner->jsObject());
    const std::string watched = captureLog([&] {
        JSAutoRealm realm(cx(), host()->global());
        VxScriptController::Watch work(*host(), twin, "made");
        ASSERT_TRUE(work.allowed());
        made = vec3ToJs(cx(), engine::Vec3(1.0f, 2.0f, 3.0f));
    });
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(watched, "JS Log: [setter] \n");
}

// --- Code of one script in the work of another ---------------------------

namespace {

struct SharedCodeCase {
    const char* name;
    // What the Poisoner puts where others reach it, at its first update.
    const char* poison;
    // The script of the Victim, whose work runs the poison.
    const char* victim;
    // The lines the Poisoner's stop gives, once each.
    std::vector<std::string> lines;
};

void PrintTo(const SharedCodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class CodeOfAnotherScript : public ScriptWatch, public testing::WithParamInterface<SharedCodeCase> {};

// The Victim's update logs and then makes a JSVec3 through a native.
const char* const kMakesVectors = "function update(dt) {\n"
                                  "    log('[victim]');\n"
                                  "    var p = { x: 0, y: 1, z: 0 };\n"
                                  "    bezierPoint(0.5, p, p, p, p);\n"
                                  "}\n";

} // namespace

// A getter or a setter that one script put on a shared prototype runs in the
// work of another (the host's lookup of the Victim's "update", the JSVec3 a
// native makes for it): a time-out or a stop for memory names the Poisoner,
// whose code ran, and stops it; the Victim's work is cut for this once and
// goes on being called, the poison cut at once where it runs again; the
// Victim is never named, and the end runs none of the poison.
TEST_P(CodeOfAnotherScript, IsBlamedOnItsOwnScript)
{
    const SharedCodeCase& c = GetParam();
    host()->setHeapLimit(256 * kMiB);
    std::unique_ptr<VxComponentScript> poisoner = makeComponent("Hero", "Poisoner",
                                                                std::string(kKeeper) +
                                                                    "var n = 0;\n"
                                                                    "function update(dt) {\n"
                                                                    "    log('[poisoner] ' + ++n);\n"
                                                                    "    if (n === 1) { " +
                                                                    c.poison + " }\n}\n");
    std::unique_ptr<VxComponentScript> victim = makeComponent("Hero", "Victim", c.victim);
    std::unique_ptr<VxComponentScript> bystander = makeComponent("Hero", "Bystander", kBystander);
    ASSERT_TRUE(poisoner && victim && bystander);
    Clock::duration elapsed{};
    const std::string logged = timed(
        [&] {
            for (int frame = 0; frame < 6; ++frame) {
                poisoner->update(0.016f);
                victim->update(0.016f);
                bystander->update(0.016f);
            }
            VxScriptController::ExitCalls exitCalls(*host(), kLimit);
            for (VxComponentScript* told : {poisoner.get(), victim.get(), bystander.get()}) {
                told->tellRemoval([] { return true; });
            }
        },
        &elapsed);
    expectOnceEach(logged, c.lines);
    EXPECT_EQ(countLines(logged, "[poisoner] "), 1) << logged;
    EXPECT_EQ(countLines(logged, "component: Victim"), 0) << logged;
    EXPECT_EQ(countLines(logged, "timed out"), countLines(logged, "Poisoner, function: update")) << logged;
    EXPECT_EQ(countLines(logged, "[bystander]"), 6) << logged;
    if (std::string(c.victim).find("[victim]") != std::string::npos) {
        EXPECT_EQ(countLines(logged, "[victim]"), 6) << logged;
    }
    EXPECT_LT(elapsed, kLimit + std::chrono::seconds(1));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CodeOfAnotherScript,
    testing::Values(
        SharedCodeCase{
            "EndlessGettersOnObjectsPrototypeForTheLookups",
            "['update', 'onRemove'].forEach(function (k) { Object.defineProperty(Object.prototype, k, "
            "{ configurable: true, get: function () { for (;;) {} } }); });",
            "var x = 1;",
            {timedOutLine("Poisoner", "update"), "E: no function of this component's script is called again"}},
        SharedCodeCase{
            "EndlessSetterOnJSVec3sPrototype",
            "Object.defineProperty(JSVec3.prototype, 'x', { configurable: true, set: function (v) { for "
            "(;;) {} } });",
            kMakesVectors,
            {timedOutLine("Poisoner", "update"), "E: no function of this component's script is called again"}},
        // It keeps more than the scripts may hold at one run, and fills it,
        // so that the program grows past the limit while it runs.
        SharedCodeCase{"KeepingSetterOnJSVec3sPrototype",
                       "Object.defineProperty(JSVec3.prototype, 'x', { configurable: true, set: function (v) { "
                       "for (var j = 0; j < 320; j++) { kept.push(new Float64Array(131072).fill(1)); } } });",
                       kMakesVectors,
                       {"JS Error [asset: Hero, component: Poisoner, line: 0] - out of memory",
                        "E: no function of this component's script is called again"}}),
    RowName());

// --- What the watch asks of the system ------------------------------------

// The read system calls the program has made so far, by the kernel's count
// (/proc/self/io); false when it keeps none.
bool readCalls(std::uint64_t* count)
{
    std::ifstream io("/proc/self/io");
    for (std::string key; io >> key;) {
        if (key == "syscr:") {
            return static_cast<bool>(io >> *count);
        }
    }
    return false;
}

// A watched call reads nothing from the system: what the watch needs of the
// program's memory, the watchdog reads at its looks (every 20 ms), not each
// call.
TEST_F(ScriptWatch, CallsMakeNoReadOfTheirOwn)
{
    std::unique_ptr<VxComponentScript> counter = makeComponent(
        "Hero", "Counter",
        "var calls = 0;\nfunction update(dt) { calls++; }\ncomponent.calls = function () { return calls; };");
    ASSERT_TRUE(counter);
    std::uint64_t before = 0;
    if (!readCalls(&before)) {
        GTEST_SKIP() << "no /proc/self/io";
    }
    constexpr int kCalls = 5000;
    const Clock::time_point start = Clock::now();
    for (int call = 0; call < kCalls; ++call) {
        counter->update(1.0f / 60.0f);
    }
    const Clock::duration elapsed = Clock::now() - start;
    std::uint64_t after = 0;
    ASSERT_TRUE(readCalls(&after));
    // The watchdog's looks in that time, one more on either side, and the
    // reads of the count itself.
    const std::uint64_t looks = static_cast<std::uint64_t>(elapsed / std::chrono::milliseconds(20)) + 2;
    EXPECT_LE(after - before, looks + 4) << kCalls << " calls in "
                                         << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()
                                         << " ms";
    JS::RootedObject twin(cx(), counter->jsObject());
    JS::RootedValue calls(cx());
    ASSERT_TRUE(host()->callFunctionWithResult(twin, "calls", JS::HandleValueArray::empty(), &calls, false));
    EXPECT_EQ(calls.toNumber(), kCalls);
}
