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
#include <csignal>
#include <fstream>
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

// A lookup that meets plain properties only (or nothing) runs no script
// code and finds what the engine finds: the script's own function, or one
// on the way up its prototypes.
TEST_F(ScriptWatch, PlainLookupsFindWhatTheEngineFinds)
{
    std::unique_ptr<VxComponentScript> own = makeComponent("Hero", "Own", "function update(dt) { log('[own]', dt); }");
    std::unique_ptr<VxComponentScript> inherits =
        makeComponent("Hero", "Inherits",
                      "Object.setPrototypeOf(component, Object.create(Object.getPrototypeOf(component), {\n"
                      "    update: { value: function (dt) { log('[inherited]', dt); } } }));");
    std::unique_ptr<VxComponentScript> none = makeComponent("Hero", "None", "var x = 1;");
    ASSERT_TRUE(own && inherits && none);
    EXPECT_EQ(captureLog([&] {
                  own->update(0.5f);
                  inherits->update(0.5f);
                  none->update(0.5f);
              }),
              "JS Log: [own] 0.5 \nJS Log: [inherited] 0.5 \n");
}

// --- The code after a cut -------------------------------------------------

// A native that the cut reaches mid-way (bezierPoint making its JSVec3, whose
// prototype a script gave an endless setter) gives null, and the script
// code after it is cut too: it runs under no watch of its own.
TEST_F(ScriptWatch, ScriptCodeAfterACutInANativeIsCutToo)
{
    std::unique_ptr<VxComponentScript> looper =
        makeComponent("Hero", "Looper",
                      "function update(dt) {\n"
                      "    Object.defineProperty(JSVec3.prototype, 'x', { set: function (v) { for (;;) {} } });\n"
                      "    var p = { x: 1, y: 2, z: 3 };\n"
                      "    log('[bezier]', bezierPoint(0.5, p, p, p, p));\n"
                      "    for (;;) {}\n"
                      "}\n");
    std::unique_ptr<VxComponentScript> bystander = makeComponent("Hero", "Bystander", kBystander);
    ASSERT_TRUE(looper && bystander);
    Clock::duration elapsed{};
    const std::string logged = timed(
        [&] {
            looper->update(0.016f);
            bystander->update(0.016f);
        },
        &elapsed);
    EXPECT_EQ(countLines(logged, timedOutLine("Looper", "update")), 1) << logged;
    EXPECT_EQ(countLines(logged, "[bystander]"), 1) << logged;
    EXPECT_LT(elapsed, kLimit + std::chrono::seconds(1));
}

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
