#include "bindings/VxComponentScript.h"
#include "models/buttons/VxModelObjectButton.h"
#include "player/interface/VxPObjectButton.h"
#include "player/services/VxPSettingsController.h"
#include "support/ScriptHostFixture.h"
#include "support/VxModelSupport.h"

#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

// The button whose onClick the scripts set with `setOnClick(f)`, as the
// Button class's onClick setter sets it: the global object as `this`, from
// inside the call of the script that sets it.
VxPObjectButton* gButton = nullptr;

bool setOnClick(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    gButton->setScriptCallback(global, args.get(0));
    args.rval().setUndefined();
    return true;
}

constexpr std::uint64_t kMiB = 1024 * 1024;

class ScriptCallbacks : public ScriptHostTest {
protected:
    void SetUp() override
    {
        ScriptHostTest::SetUp();
        button_ = VxPObjectButton::createFromModel(makeModel<VxModelObjectButton>("Play"), nullptr);
        ASSERT_NE(button_, nullptr);
        button_->retain();
        gButton = button_;
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "setOnClick", setOnClick, 1, 0));
    }

    void TearDown() override
    {
        gButton = nullptr;
        button_->release();
        ScriptHostTest::TearDown();
        VxPSettingsController::destroyInstance();
    }

    // The clicking script: its first update sets the button's onClick to a
    // function that says "[click]" and then runs `onClick`; each update runs
    // `update` and says "[clicker]". Its keep() keeps sixty-four 1 MiB
    // arrays more.
    std::unique_ptr<VxComponentScript> makeClicker(const std::string& onClick, const std::string& update = "")
    {
        return makeComponent("Clicker", "Clicker Script",
                             "var kept = [];\n"
                             "function keep() { for (var j = 0; j < 64; j++) { kept.push(new Float64Array(131072)); } "
                             "}\n"
                             "var set = false;\n"
                             "function update(dt) {\n"
                             "    if (!set) { set = true; setOnClick(function () { log('[click]'); " +
                                 onClick + " }); }\n    " + update +
                                 "\n    log('[clicker]');\n"
                                 "}\n");
    }

    // A script that keeps a little and makes some garbage at every update.
    std::unique_ptr<VxComponentScript> makeProbe()
    {
        return makeComponent("Slab", "Probe",
                             "var seen = [];\n"
                             "function update(dt) {\n"
                             "    seen.push(dt); var made = []; for (var j = 0; j < 200; j++) { made.push({j: j}); }\n"
                             "    log('[probe]');\n"
                             "}\n");
    }

    VxPObjectButton* button_ = nullptr;
};

} // namespace

// A click on an endless onClick is cut at the scripts' time limit, with the
// line that names the script that set it, and the game goes on; the
// function is not called again.
TEST_F(ScriptCallbacks, AnEndlessOnClickIsCutAtTheTimeLimitAndNotCalledAgain)
{
    host()->setTimeLimit(std::chrono::milliseconds(300));
    std::unique_ptr<VxComponentScript> clicker = makeClicker("for (;;) {}");
    std::unique_ptr<VxComponentScript> probe = makeProbe();
    ASSERT_TRUE(clicker && probe);
    const std::string logged = captureLog([&] {
        clicker->update(0.016f);
        for (int frame = 0; frame < 3; ++frame) {
            button_->activate();
            probe->update(0.016f);
        }
    });
    EXPECT_EQ(countLines(logged, "[click]"), 1) << logged;
    EXPECT_EQ(countLines(logged, "E: script timed out after 0.3 s [asset: Clicker, component: Clicker Script, "
                                 "function: onClick]"),
              1)
        << logged;
    EXPECT_EQ(countLines(logged, "E: \"onClick\" is not called again for this component"), 1) << logged;
    EXPECT_EQ(countLines(logged, "[probe]"), 3) << logged;
}

// A stop request ends an endless onClick at once, as it ends any call.
TEST_F(ScriptCallbacks, AStopRequestEndsAnEndlessOnClickAtOnce)
{
    std::unique_ptr<VxComponentScript> clicker = makeClicker("for (;;) {}");
    ASSERT_TRUE(clicker);
    captureLog([&] { clicker->update(0.016f); });
    std::string logged;
    const auto start = std::chrono::steady_clock::now();
    {
        IdleApplication application;
        std::thread stopper([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            raise(SIGTERM);
        });
        logged = captureLog([&] { button_->activate(); });
        stopper.join();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(logged, "JS Log: [click] \n");
    // A new application starts without the request.
    IdleApplication next;
}

namespace {

// A script stopped for what it keeps, by its onClick or by its own update:
// what the onClick runs after it says "[click]", what the script's update
// runs.
struct StoppedCase {
    const char* name;
    const char* onClick;
    const char* update;
};

void PrintTo(const StoppedCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoppedScriptsCallbacks : public ScriptCallbacks, public testing::WithParamInterface<StoppedCase> {};

} // namespace

// The memory count holds around an onClick: the script whose onClick takes
// the scripts past their limit is the one named and stopped, whichever
// script runs when the host next looks; and a script stopped for memory,
// whatever call took it there, has its onClick never called again, which
// lets go of what the script kept.
TEST_P(StoppedScriptsCallbacks, NameTheScriptThatCrossedTheLimitAndNeverCallItsOnClickAgain)
{
    const StoppedCase& c = GetParam();
    constexpr std::uint64_t kLimit = 256 * kMiB;
    constexpr int kFrames = 40;
    host()->setTimeLimit(std::chrono::seconds(60));
    host()->setHeapLimit(kLimit);
    std::unique_ptr<VxComponentScript> clicker = makeClicker(c.onClick, c.update);
    std::unique_ptr<VxComponentScript> probe = makeProbe();
    ASSERT_TRUE(clicker && probe);
    std::uint64_t held = 0;
    const std::string logged = captureLog([&] {
        for (int frame = 0; frame < kFrames; ++frame) {
            clicker->update(0.016f);
            probe->update(0.016f);
            button_->activate();
            probe->update(0.016f);
        }
        JS_GC(cx());
        held = host()->scriptBytes();
    });
    EXPECT_EQ(countLines(logged, "out of memory"), 1) << logged;
    EXPECT_NE(logged.find("JS Error [asset: Clicker, component: Clicker Script, line: 0] - out of memory\n"
                          "E: no function of this component's script is called again\n"),
              std::string::npos)
        << logged;
    // The clicks end with the one that took the scripts past 256 MiB, or
    // with the stop of the script's update.
    EXPECT_LE(countLines(logged, "[click]"), kLimit / (64 * kMiB) + 1) << logged;
    const std::size_t stop = logged.find("out of memory");
    EXPECT_EQ(countLines(logged.substr(std::min(stop, logged.size())), "[click]"), 0) << logged;
    EXPECT_EQ(countLines(logged, "[probe]"), static_cast<std::size_t>(2 * kFrames)) << logged;
    // What the script kept is no longer held by its onClick.
    EXPECT_LT(held, kLimit / 2) << held / kMiB << " MiB";
}

INSTANTIATE_TEST_SUITE_P(Rows, StoppedScriptsCallbacks,
                         testing::Values(StoppedCase{"KeptByItsOnClick", "keep();", ""},
                                         StoppedCase{"KeptByItsUpdate", "", "keep();"}),
                         [](const testing::TestParamInfo<StoppedCase>& info) { return std::string(info.param.name); });

// An onClick that sets its own button's onClick, which lets the callback
// under way go, and then runs past the limit is told as itself, from what
// lives on to the end of its call; the onClick it set is called next.
TEST_F(ScriptCallbacks, AnOnClickThatReplacesItselfAndRunsTooLongIsToldAsItself)
{
    host()->setTimeLimit(std::chrono::milliseconds(300));
    std::unique_ptr<VxComponentScript> clicker =
        makeClicker("setOnClick(function () { log('[replaced]'); }); for (;;) {}");
    ASSERT_TRUE(clicker);
    const std::string logged = captureLog([&] {
        clicker->update(0.016f);
        button_->activate();
        button_->activate();
    });
    EXPECT_EQ(countLines(logged, "E: script timed out after 0.3 s [asset: Clicker, component: Clicker Script, "
                                 "function: onClick]"),
              1)
        << logged;
    EXPECT_EQ(countLines(logged, "E: \"onClick\" is not called again for this component"), 1) << logged;
    EXPECT_EQ(countLines(logged, "[replaced]"), 1) << logged;
}

namespace {

// A second button, whose onClick `setSecondOnClick(f)` sets and
// `clickSecond()` runs, as one button's onClick activating another.
VxPObjectButton* gSecond = nullptr;

bool setSecondOnClick(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    gSecond->setScriptCallback(global, args.get(0));
    args.rval().setUndefined();
    return true;
}

bool clickSecond(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    gSecond->activate();
    args.rval().setUndefined();
    return true;
}

} // namespace

// Button A's onClick activates button B, whose onClick never ends: B's is
// the one cut, named and not called again; A's, cut with it, is called at
// the next click.
TEST_F(ScriptCallbacks, AnOnClickCutInsideAnotherIsTheOneNamedAndStopped)
{
    host()->setTimeLimit(std::chrono::milliseconds(300));
    VxPObjectButton* second = VxPObjectButton::createFromModel(makeModel<VxModelObjectButton>("Garden"), nullptr);
    ASSERT_NE(second, nullptr);
    second->retain();
    gSecond = second;
    {
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "setSecondOnClick", setSecondOnClick, 1, 0));
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "clickSecond", clickSecond, 0, 0));
    }
    std::unique_ptr<VxComponentScript> first = makeComponent(
        "A", "A Script", "function update(dt) { setOnClick(function () { log('[a]'); clickSecond(); }); }");
    std::unique_ptr<VxComponentScript> inner = makeComponent(
        "B", "B Script", "function update(dt) { setSecondOnClick(function () { log('[b]'); for (;;) {} }); }");
    ASSERT_TRUE(first && inner);
    const std::string logged = captureLog([&] {
        first->update(0.016f);
        inner->update(0.016f);
        button_->activate();
        button_->activate();
    });
    EXPECT_EQ(countLines(logged, "E: script timed out after 0.3 s [asset: B, component: B Script, function: onClick]"),
              1)
        << logged;
    EXPECT_EQ(countLines(logged, "timed out"), 1) << logged;
    EXPECT_EQ(countLines(logged, "E: \"onClick\" is not called again for this component"), 1) << logged;
    EXPECT_EQ(countLines(logged, "[a]"), 2) << logged;
    EXPECT_EQ(countLines(logged, "[b]"), 1) << logged;
    gSecond = nullptr;
    second->release();
}
