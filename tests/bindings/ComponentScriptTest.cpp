/*
 * Creates script components from small script texts through the script host, calls functions on
 * their script objects (the twins) and compares results and captured log text. The fixture's
 * create() hands the native component to the test, and call() runs a function in the host's realm.
 * A first group of tests covers compiling, per-component state and which functions are exposed; a
 * second covers how errors are worded and how repeated ones are folded into one line a second; a
 * third covers who keeps or frees a native component. The last test sets up its own host and model
 * store instead of the fixture's.
 */
#include "support/ScriptHostFixture.h"
#include "support/TestPaths.h"
#include "support/VxTestModel.h"

#include "bindings/VxComponentScript.h"
#include "bindings/VxJsComponentScript.h"
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "models/components/VxModelComponent.h"
#include "models/components/VxModelComponentScript.h"
#include "models/objects/VxModelAsset.h"
#include "models/screens/VxModelScene.h"
#include "support/KeyTableSupport.h"

#include <js/Conversions.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/ValueArray.h>
#include <jsapi.h>

#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Component = std::unique_ptr<VxComponentScript>;

// The lines of one fold of errors: each line's text without its count, and
// the errors they count in all (a line without " (N since the last line)"
// counts one).
struct FoldedLines {
    std::vector<std::string> texts;
    std::size_t counted = 0;
};

FoldedLines foldedLines(const std::string& logged)
{
    // The whole line must match. "boom (4 since the last line)" gives the text "boom" and the
    // count 4; the pattern is compiled once and kept.
    static const std::regex kCounted("(.*) \\(([0-9]+) since the last line\\)");
    FoldedLines folded;
    std::istringstream lines(logged);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, kCounted)) {
            folded.texts.push_back(match[1]);
            // The number includes the error that its own line tells. Five errors told as a plain
            // line and one with "(4 since the last line)" add up to 1 + 4 = 5.
            folded.counted += std::stoul(match[2]);
        } else {
            // Lines of any other kind land here too, so a stray log line shows up in the texts the
            // tests compare.
            folded.texts.push_back(line);
            ++folded.counted;
        }
    }
    return folded;
}

// Updates the component `frames` times; the log, and in `seconds` the whole
// seconds the updates took.
std::string updateFrames(VxComponentScript& component, std::size_t frames, std::chrono::seconds* seconds)
{
    // A steady clock is used because the bound on the number of lines depends on this duration,
    // and a change of the wall clock must not alter it.
    const auto start = std::chrono::steady_clock::now();
    std::string logged = captureLog([&] {
        for (std::size_t frame = 0; frame < frames; ++frame) {
            component.update(0.016f);
        }
    });
    *seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    // The cast above rounds down: updates that took 1.9 seconds report 1, which allows the one
    // further line that can fall inside them.
    return logged;
}

// Errors of updates that took `seconds` and of one more update a second
// later, told at most once a second: a line at the first update, one more
// for each second the updates took and one for the last update, with every
// error counted once.
void expectToldOnceASecond(const FoldedLines& folded, std::chrono::seconds seconds, std::size_t errors,
                           const std::string& logged)
{
    // For updates done in under a second both bounds are 2: the first error's line and the one
    // told after the pause. If they took 2.5 seconds, up to 2 + 2 = 4 lines are accepted.
    EXPECT_GE(folded.texts.size(), 2U) << logged;
    EXPECT_LE(folded.texts.size(), 2U + static_cast<std::size_t>(seconds.count())) << logged;
    // The line count may vary with the machine's speed, but the sum may not: an error lost or
    // counted twice fails here.
    EXPECT_EQ(folded.counted, errors) << logged;
}

} // namespace

class ComponentScripts : public ScriptHostTest {
protected:
    // The host returns a raw pointer that the caller owns, so it is wrapped at once. A test that
    // passes no `logged` also asserts that the creation logged nothing.
    Component create(const std::shared_ptr<VxComponentScriptSource>& model, std::string* logged = nullptr)
    {
        VxComponentScript* component = nullptr;
        std::string out = captureLog([&] { component = host()->createComponentScript(model); });
        if (logged != nullptr) {
            *logged = out;
        } else {
            EXPECT_EQ(out, "");
        }
        return Component(component);
    }

    // Calls a function of the component's script object; returns its result
    // as text and the log in `logged`.
    std::string call(VxComponentScript* component, const char* name, std::string* logged = nullptr, bool silent = true)
    {
        // The realm is entered before the script object is used, and the object, argument and
        // result are rooted because the garbage collector can run during the call.
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject twin(cx(), component->jsObject());
        JS::RootedValueArray<1> args(cx());
        // Each function gets the same single argument. 0.25 is exact in binary, so it prints as
        // "0.25".
        args[0].setDouble(0.25);
        JS::RootedValue result(cx());
        // The result starts out undefined, so a function that is missing or throws reads as
        // "undefined". `silent` concerns the warning about a missing method; script errors are
        // logged even when it is true.
        std::string out = captureLog([&] { host()->callFunctionWithResult(twin, name, args, &result, silent); });
        if (logged != nullptr) {
            *logged = out;
        }
        JS::RootedString text(cx(), JS::ToString(cx(), result));
        return JS_EncodeStringToUTF8(cx(), text).get();
    }
};

TEST_F(ComponentScripts, TheScriptMakesItsComponentWithTheTwin)
{
    Component component = create(addModel(3, "function requested(port, value) { return 'answer'; }"));
    ASSERT_NE(component, nullptr);
    JSObject* twin = component->jsObject();
    ASSERT_NE(twin, nullptr);
    // The link runs both ways: the component knows its twin, and the twin leads back to the same
    // native object.
    EXPECT_EQ(VxJsComponentScript::nativeOf(twin), component.get());
    EXPECT_EQ(component->model(), nullptr); // the caller gives it its model
    EXPECT_EQ(call(component.get(), "requested"), "answer");
}

// The compiled script is kept under the model's id. Changing the text afterwards has no effect on
// a second component of id 10, while id 11 with the changed text compiles it.
TEST_F(ComponentScripts, CompilesOncePerModelId)
{
    auto model = addModel(10, "function requested() { return 'first text'; }");
    Component a = create(model);
    model->script = "function requested() { return 'second text'; }";
    Component b = create(model);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a->jsObject(), b->jsObject());
    EXPECT_EQ(call(a.get(), "requested"), "first text");
    EXPECT_EQ(call(b.get(), "requested"), "first text");
    // Another id compiles its own text.
    auto other = addModel(11, model->script);
    Component c = create(other);
    EXPECT_EQ(call(c.get(), "requested"), "second text");
}

// The compiled script is shared but each creation runs it again with its own variables: counting
// twice on one component leaves the other at its first 1.
TEST_F(ComponentScripts, ComponentsOfOneModelKeepSeparateState)
{
    auto model = addModel(4, "var count = 0;\nfunction requested() { count = count + 1; return count; }");
    Component a = create(model);
    Component b = create(model);
    EXPECT_EQ(call(a.get(), "requested"), "1");
    EXPECT_EQ(call(a.get(), "requested"), "2");
    EXPECT_EQ(call(b.get(), "requested"), "1");
    EXPECT_EQ(call(a.get(), "requested"), "3");
}

// Only the known life-cycle names are picked up from the script. "touchBegan" is a function and
// "helper" a variable holding one, yet neither becomes a property of the twin.
TEST_F(ComponentScripts, TheSevenLifeCycleFunctionsBecomeProperties)
{
    Component component = create(addModel(5, "function init() { return 'init'; }\n"
                                             "function start() { return 'start'; }\n"
                                             "function onRemove() { return 'onRemove'; }\n"
                                             "function update(dt) { return 'update ' + dt; }\n"
                                             "function signal(port, value, sender) { return 'signal'; }\n"
                                             "function requested() { return 'requested'; }\n"
                                             "function screenResize(w, h) { return 'screenResize'; }\n"
                                             "function touchBegan() { return 'touch'; }\n"
                                             "var helper = function() {};\n"));
    ASSERT_NE(component, nullptr);
    for (const char* name : {"init", "start", "onRemove", "signal", "requested", "screenResize"}) {
        EXPECT_EQ(call(component.get(), name), name);
    }
    EXPECT_EQ(call(component.get(), "update"), "update 0.25");
    std::string logged;
    // Passing false for `silent` lets the missing-method warning through, which proves that the
    // function was not found and did not merely return undefined.
    EXPECT_EQ(call(component.get(), "touchBegan", &logged, false), "undefined");
    EXPECT_EQ(logged, "W: [JSAPI]: method \"touchBegan\" not found\n");
    EXPECT_EQ(call(component.get(), "helper", &logged, false), "undefined");
    EXPECT_EQ(logged, "W: [JSAPI]: method \"helper\" not found\n");
}

TEST_F(ComponentScripts, ACompileErrorIsReportedAndNotKept)
{
    auto model = addModel(6, "function update() {\n  var x = ;\n}");
    std::string logged;
    // The error is in the script's second line, and the log has two lines: the located syntax
    // error and then the host's own message.
    EXPECT_EQ(create(model, &logged), nullptr);
    EXPECT_EQ(logged, "JS Error [asset: Hero, component: Mover, line: 2] - SyntaxError: expected expression, got "
                      "';'\n[JSAPI] ComponentScript compiling error\n");
    // Nothing was kept: the next request compiles again.
    model->script = "function requested() { return 'fixed'; }";
    // Same model, same id 6: had the failed compile been kept under the id, the repaired text
    // would not be seen.
    Component component = create(model);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(call(component.get(), "requested"), "fixed");
}

TEST_F(ComponentScripts, AnExecutionErrorIsReportedAndGivesNoComponent)
{
    // This text compiles; it fails when its top level runs, so the host's second line says
    // "execution" where the test above has "compiling".
    auto model = addModel(7, "var x = 1;\nmissingAtTopLevel();\n");
    std::string logged;
    EXPECT_EQ(create(model, &logged), nullptr);
    EXPECT_EQ(logged, "JS Error [asset: Hero, component: Mover, line: 2] - ReferenceError: missingAtTopLevel is not "
                      "defined\n[JSAPI] ComponentScript execution error\n");
}

// One row of the error-line table. `registered` says whether the host can still find the model by
// its id when the error is reported.
struct ErrorLineCase {
    const char* name;
    bool registered;
    VxComponentScriptSource::OwnerKind owner;
    const char* ownerName;
    const char* expected;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in failures
// instead of the struct's bytes.
void PrintTo(const ErrorLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class ErrorLines : public ComponentScripts, public testing::WithParamInterface<ErrorLineCase> {};

TEST_P(ErrorLines, NameTheAssetOrSceneAndTheLine)
{
    const ErrorLineCase& c = GetParam();
    auto model = addModel(42, "var calls = 0;\nfunction update(dt) {\n  oops();\n}\n");
    model->owner = c.owner;
    model->owningName = c.ownerName;
    // The test's own pointer keeps the model alive, so the component can still be created. Just
    // the lookup by id comes up empty, and the error falls back to the plain "E: " line.
    if (!c.registered) {
        models_.clear();
    }
    Component component = create(model);
    ASSERT_NE(component, nullptr);
    std::string logged;
    call(component.get(), "update", &logged);
    EXPECT_EQ(logged, c.expected);
}

// The last argument makes the row's name part of the test's name, so the names hold letters alone;
// GoogleTest does not accept spaces there.
INSTANTIATE_TEST_SUITE_P(
    Rows, ErrorLines,
    testing::Values(
        ErrorLineCase{"Asset", true, VxComponentScriptSource::OwnerKind::kAsset, "Hero",
                      "JS Error [asset: Hero, component: Mover, line: 3] - ReferenceError: oops is not defined\n"},
        ErrorLineCase{"Scene", true, VxComponentScriptSource::OwnerKind::kScene, "Level 1",
                      "JS Error [scene: Level 1, component: Mover, line: 3] - ReferenceError: oops is not defined\n"},
        ErrorLineCase{"NeitherAssetNorScene", true, VxComponentScriptSource::OwnerKind::kNone, "",
                      "E: ReferenceError: oops is not defined\n"},
        ErrorLineCase{"UnknownModel", false, VxComponentScriptSource::OwnerKind::kAsset, "Hero",
                      "E: ReferenceError: oops is not defined\n"}),
    [](const testing::TestParamInfo<ErrorLineCase>& info) { return std::string(info.param.name); });

TEST_F(ComponentScripts, ErrorLinesNameTheOwnerOfARealScriptModel)
{
    VxModelController* store = VxModelController::getInstance();
    store->clearAllModels();
    // As in the player: script models are found in the model store.
    host()->setComponentModelLookup(
        [store](uint32_t id) { return std::dynamic_pointer_cast<VxComponentScriptSource>(store->getModel(id)); });
    // The keys are installed before the loop because the record below is packed with key ids, not
    // with key names.
    installStandardKeys({"script"});
    // The rows differ in the parent the model gets: an asset, a scene, or none. The last must give
    // the plain line although the model is in the store.
    const struct {
        std::shared_ptr<VxModel> owner;
        const char* ownerName;
        const char* expected;
    } cases[] = {
        {createVxModelAsset(), "Hero",
         "JS Error [asset: Hero, component: Mover, line: 3] - ReferenceError: oops is not defined\n"},
        {createVxModelScene(), "Level 1",
         "JS Error [scene: Level 1, component: Mover, line: 3] - ReferenceError: oops is not defined\n"},
        {nullptr, "", "E: ReferenceError: oops is not defined\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        auto model =
            std::static_pointer_cast<VxModelComponentScript>(store->classFactory.at("VxModelComponentScript")());
        model->setName("Mover");
        // The map header announces two pairs, which must match the key and value pairs packed
        // after it. The model's own id is packed so that unpacking does not change it.
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(2);
            p.pack(keyIdForUnpacking("id"));
            p.pack(model->id());
            p.pack(keyIdForUnpacking("script"));
            p.pack(std::string("var calls = 0;\nfunction update(dt) {\n  oops();\n}\n"));
        });
        // The handle owns the memory its object points into, so `record` has to stay alive until
        // the attributes are unpacked.
        model->unpackAttributes(VxPackContext::fromObject(record.get()));
        store->addModel(model, -1);
        // Being a child of the owner is what makes the error line name it; nothing else here tells
        // the model about "Hero" or "Level 1".
        if (c.owner) {
            c.owner->setName(c.ownerName);
            c.owner->addChild(model, true);
        }
        Component component = create(model);
        ASSERT_NE(component, nullptr);
        std::string logged;
        call(component.get(), "update", &logged);
        EXPECT_EQ(logged, c.expected);
    }
    store->clearAllModels();
}

TEST_F(ComponentScripts, NativeErrorsCarryTheScriptsLine)
{
    Component component = create(addModel(8, "function update() {\n\n  HSVtoRGB(1);\n}"));
    std::string logged;
    call(component.get(), "update", &logged);
    EXPECT_EQ(logged, "JS Error [asset: Hero, component: Mover, line: 3] - Error: expecting 3 arguments - H, S, V\n");
}

// A script whose update throws every frame: the same error of the same
// script is told at most once a second, with the count since the line
// before (every error is counted, none told twice); another error, and the
// same error of another script, are told at once.
TEST_F(ComponentScripts, AnErrorThrownEveryFrameIsToldOnceASecondWithTheCountSinceTheLast)
{
    const std::string script = "function update(dt) {\n  if (globalThis.other) { missing(); }\n  oops();\n}\n";
    const std::string oops = "JS Error [asset: Hero, component: Mover, line: 3] - ReferenceError: oops is not defined";
    // The same text under two ids makes two scripts, so the second one's identical error is told
    // at once and not folded into the first one's.
    Component thrower = create(addModel(30, script));
    Component second = create(addModel(31, script));
    ASSERT_NE(thrower, nullptr);
    ASSERT_NE(second, nullptr);
    constexpr std::size_t kFrames = 1000;
    std::chrono::seconds seconds;
    std::string logged = updateFrames(*thrower, kFrames, &seconds);
    // Each within the second of its own first line.
    EXPECT_EQ(captureLog([&] { second->update(0.016f); }), oops + "\n");
    // This error is a different one, so it is told right away in the middle of the other's second.
    // It is checked on its own and not added to `logged`, which keeps the later sum to the oops
    // errors.
    run("globalThis.other = true;");
    EXPECT_EQ(captureLog([&] { thrower->update(0.016f); }),
              "JS Error [asset: Hero, component: Mover, line: 2] - ReferenceError: missing is not defined\n");
    run("globalThis.other = false;");
    // A second after the last line, the next one is told with what it left.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // If the 1000 updates took less than a second, the first line counts 1 and this one reads
    // "(1000 since the last line)": 1001 errors, the kFrames + 1 expected below.
    logged += captureLog([&] { thrower->update(0.016f); });
    const FoldedLines folded = foldedLines(logged);
    for (const std::string& text : folded.texts) {
        EXPECT_EQ(text, oops) << logged;
    }
    expectToldOnceASecond(folded, seconds, kFrames + 1, logged);
}

// An update that throws a new text every frame ("boom number 1", "boom
// number 2", ...) is folded all the same, by its script and place: at most
// a line a second, each with the latest text and the count since the line
// before.
TEST_F(ComponentScripts, AnErrorWhoseTextChangesEveryFrameIsFoldedByItsPlace)
{
    // Only the part before the number is fixed. The script counts its own updates, so each error
    // has a new text while script and line stay the same.
    const std::string head = "JS Error [asset: Hero, component: Mover, line: 3] - Error: boom number ";
    Component thrower = create(
        addModel(32, "var frames = 0;\nfunction update(dt) {\n  throw new Error('boom number ' + ++frames);\n}\n"));
    ASSERT_NE(thrower, nullptr);
    constexpr std::size_t kFrames = 1000;
    std::chrono::seconds seconds;
    std::string logged = updateFrames(*thrower, kFrames, &seconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    logged += captureLog([&] { thrower->update(0.016f); });
    const FoldedLines folded = foldedLines(logged);
    for (const std::string& text : folded.texts) {
        EXPECT_EQ(text.compare(0, head.size(), head), 0) << logged;
    }
    expectToldOnceASecond(folded, seconds, kFrames + 1, logged);
    // The last line must carry the newest text, number 1001, and not the text of the first error
    // that was held back.
    EXPECT_EQ(folded.texts.back(), head + std::to_string(kFrames + 1)) << logged;
}

// A burst of errors that stops within its second: the count since the line
// told first is told with the latest text though no error follows, by the
// first frame after that second, or at the host's end when that comes first.
TEST_F(ComponentScripts, ABurstOfErrorsThatStopsIsCountedThoughNoErrorFollows)
{
    const std::string head = "JS Error [asset: Hero, component: Mover, line: 3] - Error: boom number ";
    // Runs one frame of the scheduler without touching the component, so that time passes for the
    // host but no new error is thrown.
    const auto frame = [] { engine::Director::getInstance()->getScheduler()->update(0.016f); };
    struct Case {
        const char* what;
        // What happens after the burst; it returns what was logged by then.
        std::function<std::string()> rest;
    };
    const Case cases[] = {
        {"the first frame after its second",
         [&] {
             // A frame within the second tells nothing yet.
             EXPECT_EQ(captureLog(frame), "");
             std::this_thread::sleep_for(std::chrono::milliseconds(1100));
             // The first frame after the second tells the count and the next one must add nothing,
             // since the caller expects a single line for both.
             return captureLog(frame) + captureLog(frame);
         }},
        {"the host's end", [] { return captureLog([] { VxScriptController::destroyInstance(); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with a new host: the second case destroys its own, and both use script
        // id 33.
        restartHost(testsupport::sourceDir() + "/scripts");
        std::string logged;
        {
            // The component is freed at the end of this block, before `rest` runs. The held count
            // must therefore survive its component, and in the second case no component outlives
            // the host.
            Component thrower = create(addModel(
                33, "var frames = 0;\nfunction update(dt) {\n  throw new Error('boom number ' + ++frames);\n}\n"));
            ASSERT_NE(thrower, nullptr);
            logged = captureLog([&] {
                // Five updates in quick succession: the first error is told at once as number 1
                // and the other four are held back, which gives "5 (4 since the last line)" later.
                for (int burst = 0; burst < 5; ++burst) {
                    thrower->update(0.016f);
                }
            });
        }
        EXPECT_EQ(logged, head + "1\n");
        EXPECT_EQ(c.rest(), head + "5 (4 since the last line)\n");
    }
}

TEST_F(ComponentScripts, AnErrorWithoutAFileNameFindsTheCurrentComponent)
{
    // The call itself fails, outside any script line.
    auto model = addModel(9, "component.update = 5;");
    Component component = create(model);
    ASSERT_NE(component, nullptr);
    std::string logged;
    call(component.get(), "update", &logged);
    // Calling the number 5 as a function is a TypeError. Only the start of the line is compared,
    // because the rest is the script engine's wording.
    EXPECT_EQ(logged.substr(0, 5), "E: Ty") << logged;

    // The component's own model is a component model that is also the
    // script's source.
    auto owned = std::make_shared<ScriptComponentModel>("Mover");
    owned->setSelfReference(owned);
    // Copies just the script-source part of the model, with its id, owner and names; the
    // component-model part of `owned` stays as it was built.
    static_cast<FakeScriptModel&>(*owned) = *model;
    component->setModel(owned);
    call(component.get(), "update", &logged);
    // The same failure now names asset and component through the component's own model. No script
    // line is known, so it shows 0; the 63 characters are the expected text up to the blank after
    // "TypeError:".
    EXPECT_EQ(logged.substr(0, 63), "JS Error [asset: Hero, component: Mover, line: 0] - TypeError: ") << logged;
}

TEST_F(ComponentScripts, ComponentsTheScriptMadeButDidNotReturnAreFreed)
{
    // Made once with new and once by a plain call. Both objects are stored on the global object so
    // that they can be inspected after the run.
    Component component = create(addModel(12, "var spare = new ComponentScript(); globalThis.spare = spare;"
                                              "globalThis.plain = ComponentScript();"));
    ASSERT_NE(component, nullptr);
    for (const char* name : {"spare", "plain"}) {
        JSObject* twin = globalObject(name);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(JS::GetClass(twin), VxJsComponentScript::jsClass());
        // The script object lives on and keeps its class, but no longer leads to a native
        // component. A leftover link here would point at freed memory.
        EXPECT_EQ(VxJsComponentScript::nativeOf(twin), nullptr) << name;
    }
}

TEST_F(ComponentScripts, OutsideACreationRunNoComponentIsMade)
{
    // Outside a creation run the constructor still gives an object of the class and raises no
    // error; it just has no native behind it.
    EXPECT_EQ(run("globalThis.loose = new ComponentScript(); globalThis.called = ComponentScript();"), "");
    for (const char* name : {"loose", "called"}) {
        JSObject* object = globalObject(name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(JS::GetClass(object), VxJsComponentScript::jsClass());
        EXPECT_EQ(VxJsComponentScript::nativeOf(object), nullptr) << name;
    }
}

TEST_F(ComponentScripts, AFailedRunFreesTheComponentItMade)
{
    std::string logged;
    // The script puts its own twin on the global object before it throws, so the test can still
    // reach it after the failed creation.
    EXPECT_EQ(create(addModel(13, "globalThis.made = component;\nthrow new Error('late');"), &logged), nullptr);
    EXPECT_EQ(logged, "JS Error [asset: Hero, component: Mover, line: 2] - Error: late\n"
                      "[JSAPI] ComponentScript execution error\n");
    JSObject* made = globalObject("made");
    ASSERT_NE(made, nullptr);
    // The run's native component was freed with the failure, and the surviving twin must not lead
    // to it.
    EXPECT_EQ(VxJsComponentScript::nativeOf(made), nullptr);
}

TEST_F(ComponentScripts, OnlyAComponentMadeByTheRunIsReturned)
{
    Component first = create(addModel(14, "globalThis.first = component;"));
    ASSERT_NE(first, nullptr);
    // Handing back a twin from an earlier run, or a plain object as below, gives no component.
    // create() also checks that this happens without a log line.
    EXPECT_EQ(create(addModel(15, "component = globalThis.first;")), nullptr);
    EXPECT_EQ(create(addModel(16, "component = {};")), nullptr);
    // The earlier component still belongs to this test: turning it down in the second run must
    // neither free it nor cut its link.
    EXPECT_EQ(VxJsComponentScript::nativeOf(first->jsObject()), first.get());
}

TEST_F(ComponentScripts, NoModelGivesNoComponent)
{
    EXPECT_EQ(host()->createComponentScript(nullptr), nullptr);
}

namespace {

// A registered model of the store that is a script component's model.
class StoreScriptModel : public VxTestModel, public FakeScriptModel {
public:
    using VxTestModel::VxTestModel;
};

} // namespace

TEST(ComponentScriptModels, ErrorLinesFindTheModelInTheStoreByDefault)
{
    VxModelController* store = VxModelController::getInstance();
    store->clearAllModels();
    auto model = std::make_shared<StoreScriptModel>("Mover");
    model->setSelfReference(model);
    // Both base classes have an id of their own. They must agree, since the script source's id is
    // what the error line looks up in the store.
    model->FakeScriptModel::id = model->VxTestModel::id();
    model->script = "function update() {\n  oops();\n}";
    model->owningName = "Store Hero";
    store->addModel(model, -1);
    auto unregistered = std::make_shared<FakeScriptModel>();
    // The store was emptied and holds one model, so the next id is certain to be missing from it.
    unregistered->id = model->VxTestModel::id() + 1;
    unregistered->script = model->script;

    // The old host goes first, so that the one made below has the default lookup and not one set
    // by another test. The script folder is set before getInstance() makes it.
    VxScriptController::destroyInstance();
    VxScriptController::setStartupScriptFolder(testsupport::sourceDir() + "/scripts");
    // Host and components are made inside the capture, so the log starts with the line of the
    // host's construction. The components are freed when the lambda ends, before the host is
    // destroyed.
    std::string logged = captureLog([&] {
        VxScriptController* host = VxScriptController::getInstance();
        std::unique_ptr<VxComponentScript> registered(host->createComponentScript(model));
        std::unique_ptr<VxComponentScript> other(host->createComponentScript(unregistered));
        ASSERT_TRUE(registered && other);
        JSAutoRealm realm(host->context(), host->global());
        JS::RootedObject twin(host->context(), registered->jsObject());
        host->callFunction(twin, "update", JS::HandleValueArray::empty(), true);
        // The root is reused for the unregistered model's twin. The same script text fails there
        // too, but without a model in the store its line has no asset, component or line number.
        twin = other->jsObject();
        host->callFunction(twin, "update", JS::HandleValueArray::empty(), true);
    });
    VxScriptController::destroyInstance();
    // Puts the folder back to empty and clears the store, as both are shared with the other tests
    // of the program.
    VxScriptController::setStartupScriptFolder("");
    store->clearAllModels();
    EXPECT_EQ(logged, "[VxScriptController::buildConstructors]\n"
                      "JS Error [asset: Store Hero, component: Mover, line: 2] - ReferenceError: oops is not defined\n"
                      "E: ReferenceError: oops is not defined\n");
}
