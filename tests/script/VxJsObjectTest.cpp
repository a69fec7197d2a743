/*
 * Checks the tie between a native object and its script twin: the twin holds the native pointer in
 * a reserved slot, and the native object keeps the twin alive. Either side may go first, so
 * releasing, replacing or deleting has to empty the slot, after which calls from scripts end in a
 * null reference error. The Twins fixture declares two classes of the same layout, makes probes
 * and publishes twins as globals. The last test turns the order round and ends the host before the
 * native object.
 */
#include "support/ScriptHostFixture.h"

#include "bindings/VxComponentScript.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsComponentScript.h"
#include "script/VxJsObject.h"

#include <js/Class.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <js/ValueArray.h>
#include <jsapi.h>

namespace {

// A native object with a twin of the script class "Probe", whose one function
// reads the native object's value.
struct Probe : VxJsObject {
    int value = 0;
    // Empties the twin's slot before the memory goes, so a script that still holds the twin finds
    // null instead of a dangling pointer.
    ~Probe() { releaseJsObject(); }
};

// One reserved slot for the native pointer. kOtherClass has the same layout, so only the class
// itself tells their objects apart.
const JSClass kProbeClass = {"Probe", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
const JSClass kOtherClass = {"Other", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

bool probeValue(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Probe* probe = VxJsClass::nativeThis<Probe>(cx, args, &kProbeClass);
    // Returning false tells the engine that an exception is pending; the lookup has raised it by
    // then, either a TypeError or the null reference error.
    if (probe == nullptr) {
        return false;
    }
    args.rval().setInt32(probe->value);
    return true;
}

bool noOp(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

// The table carries no length, so the end marker is required.
const JSFunctionSpec kProbeFunctions[] = {JS_FN("value", probeValue, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT),
                                          JS_FS_END};

} // namespace

class Twins : public ScriptHostTest {
protected:
    void SetUp() override
    {
        ScriptHostTest::SetUp();
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        ASSERT_NE(VxJsClass::declare(cx(), global, &kProbeClass, noOp, nullptr, kProbeFunctions, nullptr, nullptr),
                  nullptr);
        ASSERT_NE(VxJsClass::declare(cx(), global, &kOtherClass, noOp, nullptr, nullptr, nullptr, nullptr), nullptr);
    }

    // Handed out by unique_ptr so that a test can delete the native object at a chosen moment with
    // reset().
    std::unique_ptr<Probe> makeProbe(int value)
    {
        auto probe = std::make_unique<Probe>();
        probe->value = value;
        JS::RootedObject prototype(cx(), VxJsClass::prototype(cx(), &kProbeClass));
        // The last argument is the pointer that goes into the twin's slot.
        probe->createJsObject(prototype, &kProbeClass, probe.get());
        return probe;
    }

    // Makes the object a global property so that scripts hold it.
    void hold(const char* name, JSObject* object)
    {
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        JS::RootedObject held(cx(), object);
        ASSERT_TRUE(JS_DefineProperty(cx(), global, name, held, JSPROP_ENUMERATE));
    }
};

TEST_F(Twins, ANewTwinPointsAtItsNativeObject)
{
    auto probe = makeProbe(7);
    JSObject* twin = probe->jsObject();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(JS::GetClass(twin), &kProbeClass);
    EXPECT_EQ(VxJsClass::privateOf(twin, &kProbeClass), probe.get());
    // Asked with the wrong class, the lookup gives null although the slot is filled.
    EXPECT_EQ(VxJsClass::privateOf(twin, &kOtherClass), nullptr);
    hold("probe", twin);
    EXPECT_EQ(run("log(probe.value(), probe instanceof Probe)"), "JS Log: 7 true \n");
}

TEST_F(Twins, WithoutATwinThereIsNothingToRelease)
{
    Probe probe;
    EXPECT_EQ(probe.jsObject(), nullptr);
    // Must do nothing without a twin; the destructor takes the same path when the test ends.
    probe.releaseJsObject();
    EXPECT_EQ(probe.jsObject(), nullptr);
}

TEST_F(Twins, ReleasingEmptiesThePrivateSlotOnce)
{
    auto probe = makeProbe(1);
    // Rooted here because the probe is about to let go of its twin, and the slot is read after
    // that.
    JS::RootedObject twin(cx(), probe->jsObject());
    probe->releaseJsObject();
    EXPECT_EQ(probe->jsObject(), nullptr);
    EXPECT_EQ(VxJsClass::privateOf(twin, &kProbeClass), nullptr);
    probe->releaseJsObject();
    EXPECT_EQ(probe->jsObject(), nullptr);
}

TEST_F(Twins, ANewTwinReplacesTheOldOne)
{
    auto probe = makeProbe(2);
    JS::RootedObject first(cx(), probe->jsObject());
    JS::RootedObject prototype(cx(), VxJsClass::prototype(cx(), &kProbeClass));
    probe->createJsObject(prototype, &kProbeClass, probe.get());
    ASSERT_NE(probe->jsObject(), nullptr);
    EXPECT_NE(probe->jsObject(), first.get());
    // The old twin is cut off, so a script that kept it can no longer reach the probe.
    EXPECT_EQ(VxJsClass::privateOf(first, &kProbeClass), nullptr);
    EXPECT_EQ(VxJsClass::privateOf(probe->jsObject(), &kProbeClass), probe.get());
}

TEST_F(Twins, AnAdoptedTwinKeepsItsPrivateSlot)
{
    auto probe = makeProbe(3);
    JS::RootedObject first(cx(), probe->jsObject());
    Probe other;
    JSAutoRealm realm(cx(), host()->global());
    JS::RootedObject prototype(cx(), VxJsClass::prototype(cx(), &kProbeClass));
    JS::RootedObject adopted(cx(), JS_NewObjectWithGivenProto(cx(), &kProbeClass, prototype));
    // Points at a different native object on purpose: setJsObject must leave the slot as it finds
    // it, whereas createJsObject fills it.
    JS::SetReservedSlot(adopted, VxJsObject::kPrivateSlot, JS::PrivateValue(&other));
    probe->setJsObject(adopted);
    EXPECT_EQ(probe->jsObject(), adopted.get());
    EXPECT_EQ(VxJsClass::privateOf(adopted, &kProbeClass), &other);
    // Adopting a twin still releases the one before it.
    EXPECT_EQ(VxJsClass::privateOf(first, &kProbeClass), nullptr);
    // Adopting a plain object touches no slot it does not have.
    JS::RootedObject plain(cx(), JS_NewPlainObject(cx()));
    probe->setJsObject(plain);
    // Now the adopted twin is the one replaced, and its slot is emptied in turn.
    EXPECT_EQ(VxJsClass::privateOf(adopted, &kProbeClass), nullptr);
    probe->releaseJsObject();
}

TEST_F(Twins, ARootedTwinOutlivesGarbageCollection)
{
    auto probe = makeProbe(11);
    // Each round makes 20000 objects unreachable and forces a collection, with no script variable
    // holding the twin.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(run("var garbage = []; for (var i = 0; i < 20000; ++i) { garbage.push({i: i}); } garbage = null;"),
                  "");
        JS_GC(cx());
    }
    JS::RootedObject twin(cx(), probe->jsObject());
    JS::RootedValue result(cx());
    // An answer of 11 shows that both the twin and the pointer in its slot are intact.
    EXPECT_TRUE(host()->callFunctionWithResult(twin, "value", JS::HandleValueArray::empty(), &result, false));
    EXPECT_EQ(result.toInt32(), 11);
    probe->releaseJsObject();
    JS_GC(cx());
}

TEST_F(Twins, AScriptHoldingTheTwinOfADeletedObjectGetsNullReference)
{
    auto probe = makeProbe(5);
    hold("probe", probe->jsObject());
    EXPECT_EQ(run("log(probe.value())"), "JS Log: 5 \n");
    // Deletes the native object while the global probe still refers to the twin.
    probe.reset();
    bool ok = true;
    EXPECT_EQ(run("log(probe.value())", &ok), "E: Error: null reference\n");
    EXPECT_FALSE(ok);
    // The script can still catch it and go on.
    EXPECT_EQ(run("try { probe.value(); } catch (e) { log('caught', e.message); }"),
              "JS Log: caught null reference \n");
    // The twin itself survives, held by the global, and keeps its class; only its native side is
    // gone.
    JS_GC(cx());
    EXPECT_EQ(run("log(typeof probe, probe instanceof Probe)"), "JS Log: object true \n");
}

TEST_F(Twins, AComponentScriptReachingADeletedObjectLogsItsLine)
{
    auto probe = makeProbe(6);
    hold("probe", probe->jsObject());
    // The call stands on the second line of the component's script, which is the line number
    // expected in the log below.
    auto model = addModel(20, "function update() {\n  return probe.value();\n}");
    std::unique_ptr<VxComponentScript> component(host()->createComponentScript(model));
    ASSERT_NE(component, nullptr);
    JS::RootedObject twin(cx(), component->jsObject());
    JS::RootedValue result(cx());
    EXPECT_TRUE(host()->callFunctionWithResult(twin, "update", JS::HandleValueArray::empty(), &result, true));
    EXPECT_EQ(result.toInt32(), 6);
    probe.reset();
    // Called through a component, the error names asset, component and line instead of the plain
    // "E:" prefix.
    EXPECT_EQ(captureLog([&] { host()->callFunction(twin, "update", JS::HandleValueArray::empty(), true); }),
              "JS Error [asset: Hero, component: Mover, line: 2] - Error: null reference\n");
}

TEST_F(Twins, NativesCheckTheClassOfThis)
{
    auto probe = makeProbe(4);
    hold("probe", probe->jsObject());
    bool ok = true;
    std::string logged = run("var other = new Other(); probe.value.call({});", &ok);
    EXPECT_FALSE(ok);
    // Compares just the 13 characters of "E: TypeError:", as the rest is worded by the script
    // engine.
    EXPECT_EQ(logged.substr(0, 13), "E: TypeError:") << logged;
    // An object of another class with a native in its slot is never read.
    Probe stranger;
    JSAutoRealm realm(cx(), host()->global());
    JS::RootedObject prototype(cx(), VxJsClass::prototype(cx(), &kOtherClass));
    // The slot holds a valid pointer, but under the other class, so the class check has to refuse
    // it before the slot is used.
    stranger.createJsObject(prototype, &kOtherClass, &stranger);
    hold("stranger", stranger.jsObject());
    logged = run("probe.value.call(stranger)", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(logged.substr(0, 13), "E: TypeError:") << logged;
    EXPECT_EQ(run("probe.value.call(undefined)", &ok).substr(0, 13), "E: TypeError:");
    // The class's own prototype has no native behind it.
    EXPECT_EQ(run("Probe.prototype.value()"), "E: Error: null reference\n");
}

TEST_F(Twins, AComponentTwinOutlivesItsComponentSafely)
{
    // The script stores its own twin in a global, so the twin stays reachable after the component
    // is deleted.
    auto model = addModel(21, "globalThis.kept = component;\nfunction requested() { return 'still here'; }");
    auto* component = host()->createComponentScript(model);
    ASSERT_NE(component, nullptr);
    JS::RootedObject twin(cx(), component->jsObject());
    delete component;
    // The twin no longer leads to a native object, yet its script functions can still be called,
    // as the next lines show.
    EXPECT_EQ(VxJsComponentScript::nativeOf(twin), nullptr);
    JS::RootedValue result(cx());
    EXPECT_TRUE(host()->callFunctionWithResult(twin, "requested", JS::HandleValueArray::empty(), &result, true));
    JS_GC(cx());
    EXPECT_EQ(run("log(kept.requested())"), "JS Log: still here \n");
}

TEST_F(Twins, ATwinThatOutlivesTheHostIsLeftAlone)
{
    auto probe = makeProbe(8);
    // The script context goes first. Releasing afterwards may only forget the pointer and must not
    // touch the twin; the probe's destructor then releases once more.
    VxScriptController::destroyInstance();
    probe->releaseJsObject();
    EXPECT_EQ(probe->jsObject(), nullptr);
}
