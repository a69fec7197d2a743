#include "script/VxScriptController.h"

#include "core/VxLog.h"
#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "engine/platform/Application.h"
#include "script/VxComponentScriptCompiler.h"
#include "script/VxComponentScriptSource.h"
#include "script/VxPlainLookup.h"
#include "script/VxScriptCallback.h"
#include "script/VxScriptClassTable.h"
#include "script/VxScriptErrorReporter.h"
#include "script/VxScriptGlobalFunctions.h"
#include "script/VxScriptJobQueue.h"
#include "script/VxScriptMemoryLimit.h"
#include "script/VxScriptWatch.h"
#include "script/VxStartupScripts.h"

#include <js/CallAndConstruct.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/ErrorReport.h>
#include <js/Initialization.h>

#include <js/SourceText.h>
#include <js/String.h>
#include <js/Warnings.h>
#include <js/friend/ErrorMessages.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Engine limits: a GC heap of 16 MiB with a nursery of 16 MiB, and a bound on
// the native stack that scripts may use, so that runaway recursion ends in a
// script error instead of a crash.
constexpr uint32_t kHeapBytes = 16 * 1024 * 1024;
constexpr uint32_t kNurseryBytes = 16 * 1024 * 1024;
constexpr size_t kNativeStackQuota = 1024 * 1024;

const JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

VxScriptController* gInstance = nullptr;
bool gEngineStarted = false;

void shutDownAtExit()
{
    VxScriptController::destroyInstance();
    if (gEngineStarted) {
        JS_ShutDown();
        gEngineStarted = false;
    }
}

// JS_Init once per process; the engine is shut down at exit.
bool startEngine()
{
    static bool tried = false;
    if (!tried) {
        tried = true;
        gEngineStarted = JS_Init();
        if (gEngineStarted) {
            std::atexit(shutDownAtExit);
        }
    }
    return gEngineStarted;
}

VxScriptController::ComponentScriptRunHook& componentScriptRunHook()
{
    static VxScriptController::ComponentScriptRunHook hook;
    return hook;
}

void reportWarning(JSContext* cx, JSErrorReport* report)
{
    VxScriptController* host = VxScriptController::fromContext(cx);
    // A call the watchdog stopped is reported by the host itself, once.
    if (host != nullptr && report != nullptr && report->errorNumber != JSMSG_TERMINATED) {
        host->reportError(report->message().c_str(), report);
    }
}

} // namespace

struct VxScriptController::State {
    explicit State(VxScriptController& host) : watch(host), memory(host), jobs(host), reporter(host) {}

    JSContext* cx = nullptr;
    std::unique_ptr<JS::PersistentRootedObject> global;
    VxComponentScriptCompiler compiledScripts;
    // By index (kConstructorCount of them); empty where start-up found none.
    std::unique_ptr<JS::PersistentRootedObject> constructors[kConstructorCount];
    std::unordered_map<const JSClass*, std::unique_ptr<JS::PersistentRootedObject>> prototypes;
    // Main thread: the callbacks that native code keeps (VxScriptCallback).
    std::unordered_set<VxScriptCallback*> callbacks;
    VxPlainLookup lookup;
    VxScriptWatch watch;
    VxScriptMemoryLimit memory;
    VxScriptJobQueue jobs;
    VxScriptErrorReporter reporter;
};

// Around every call from native code into the scripts and every piece of
// native work that can run script code: the outermost one is watched, and
// its end runs the promise jobs and logs what must be logged. A call of a
// function (or work for an owner) makes its owner, function and name the
// current ones until it ends; a script run whole keeps those of the call
// around it.
VxScriptController::Watch::Watch(VxScriptController& host, JS::HandleObject owner, const char* name)
    : m_host(host), m_outerObject(host.state_->cx), m_outerFunction(host.state_->cx)
{
    if (!host.stopping() && !(owner && host.workStopped(owner, JS::UndefinedValue(), name))) {
        open(owner, JS::UndefinedHandleValue, name, 0, false);
    }
}

VxScriptController::Watch::Watch(VxScriptController& host, JS::HandleObject owner, JS::HandleValue function,
                                 const char* name, std::uint32_t script, bool own)
    : m_host(host), m_outerObject(host.state_->cx), m_outerFunction(host.state_->cx)
{
    open(owner, function, name, script, own);
}

void VxScriptController::Watch::open(JS::HandleObject owner, JS::HandleValue function, const char* name,
                                     std::uint32_t script, bool own)
{
    m_open = true;
    VxScriptWatch& watch = m_host.watch();
    watch.enter();
    if (owner || own) {
        m_switched = true;
        m_outerObject = owner;
        m_outerFunction = function;
        m_outerName = name;
        m_outerScript = owner ? 0 : script;
        watch.swapWork(&m_outerObject, &m_outerFunction, m_outerName, m_outerScript);
    }
}

VxScriptController::Watch::~Watch()
{
    if (!m_open) {
        return;
    }
    VxScriptWatch& watch = m_host.watch();
    watch.leave();
    if (m_switched) {
        watch.swapWork(&m_outerObject, &m_outerFunction, m_outerName, m_outerScript);
    }
}

bool VxScriptController::watching() const
{
    return watch().watching();
}

VxScriptWatch& VxScriptController::watch() const
{
    return state_->watch;
}

VxScriptMemoryLimit& VxScriptController::memory() const
{
    return state_->memory;
}

VxScriptJobQueue& VxScriptController::jobs() const
{
    return state_->jobs;
}

VxScriptErrorReporter& VxScriptController::reporter() const
{
    return state_->reporter;
}

VxScriptController* VxScriptController::getInstance()
{
    if (gInstance == nullptr) {
        // Errors reported while the host starts already find it here.
        gInstance = new VxScriptController();
        gInstance->start();
    }
    return gInstance;
}

bool VxScriptController::hasInstance()
{
    return gInstance != nullptr;
}

VxScriptController* VxScriptController::fromContext(JSContext* cx)
{
    return cx != nullptr ? static_cast<VxScriptController*>(JS_GetContextPrivate(cx)) : nullptr;
}

void VxScriptController::setStartupScriptFolder(const std::string& folder)
{
    VxStartupScripts::setFolder(folder);
}

std::string VxScriptController::startupScriptFolder()
{
    return VxStartupScripts::folder();
}

std::string VxScriptController::missingStartupScripts()
{
    return VxStartupScripts::missing();
}

void VxScriptController::destroyInstance()
{
    delete gInstance;
    gInstance = nullptr;
}

VxScriptController::VxScriptController() : state_(std::make_unique<State>(*this))
{
    state_->reporter.setComponentModelLookup([](uint32_t id) {
        return std::dynamic_pointer_cast<VxComponentScriptSource>(VxModelController::getInstance()->getModel(id));
    });
}

VxScriptController::~VxScriptController()
{
    State& s = *state_;
    s.reporter.tellWaitingLines();
    s.watch.stop();
    // The callbacks that outlive the host call nothing.
    for (VxScriptCallback* callback : s.callbacks) {
        callback->m_host = nullptr;
    }
    s.callbacks.clear();
    s.jobs.clear();
    // Every root goes before the context.
    s.memory.stop();
    s.compiledScripts.clear();
    for (std::unique_ptr<JS::PersistentRootedObject>& constructor : s.constructors) {
        constructor.reset();
    }
    s.prototypes.clear();
    s.global.reset();
    if (s.cx != nullptr) {
        JS_DestroyContext(s.cx);
        s.cx = nullptr;
    }
}

void VxScriptController::start()
{
    State& s = *state_;
    if (!startEngine() || (s.cx = JS_NewContext(kHeapBytes)) == nullptr) {
        log("Error: creating JavaScript runtime");
    } else {
        JS_SetNativeStackQuota(s.cx, kNativeStackQuota);
        JS_SetGCParameter(s.cx, JSGC_MAX_NURSERY_BYTES, kNurseryBytes);
        // A full heap is collected once more each time it runs out, so that
        // the calls after one that exhausted it find what it let go of.
        JS_SetGCParameter(s.cx, JSGC_MIN_LAST_DITCH_GC_PERIOD, 0);
        // JS::RunIdleTimeGCTask collects the nursery whenever asked: the host
        // asks where the count must hold what young objects hold.
        JS_SetGCParameter(s.cx, JSGC_NURSERY_TIMEOUT_FOR_IDLE_COLLECTION_MS, 0);
        // Promise jobs wait in the host's queue until the outermost call
        // ends.
        s.jobs.install(s.cx);
        if (!JS::InitSelfHostedCode(s.cx)) {
            log("Error creatign JavaScript context");
            JS_DestroyContext(s.cx);
            s.cx = nullptr;
        }
    }
    if (s.cx != nullptr) {
        JS_SetContextPrivate(s.cx, this);
        JS::SetWarningReporter(s.cx, reportWarning);
        s.watch.start(s.cx);
        JS_SetGlobalJitCompilerOption(s.cx, JSJITCOMPILER_BASELINE_ENABLE, 1);
        JS_SetGlobalJitCompilerOption(s.cx, JSJITCOMPILER_ION_ENABLE, 1);

        JS::RealmOptions options;
        JS::RootedObject global(s.cx,
                                JS_NewGlobalObject(s.cx, &kGlobalClass, nullptr, JS::FireOnNewGlobalHook, options));
        if (global) {
            JSAutoRealm realm(s.cx, global);
            if (!JS::InitRealmStandardClasses(s.cx)) {
                reportPendingException();
            }
            s.global = std::make_unique<JS::PersistentRootedObject>(s.cx, global);
        }
        s.memory.start(s.cx, global);
    }
    if (!s.global) {
        log("Error creating Global Object");
    }

    defineGlobalFunctions();
    initClasses();
    runStartupScript("init.js");
    runStartupScript("Event.js");
    buildConstructors();
}

void VxScriptController::defineGlobalFunctions()
{
    VxScriptGlobalFunctions::define(state_->cx, global());
}

void VxScriptController::initClasses()
{
    JSObject* globalObject = global();
    if (globalObject == nullptr) {
        return;
    }
    JSContext* cx = state_->cx;
    JSAutoRealm realm(cx, globalObject);
    JS::RootedObject target(cx, globalObject);
    // The script classes in their order, as the script interface listed them.
    VxScriptClassTable::declareAll(cx, target, [this] { reportPendingException(); });
}

void VxScriptController::runStartupScript(const char* fileName)
{
    const std::string path = VxStartupScripts::pathOf(fileName);
    if (!evaluate(VxStartupScripts::read(path))) {
        log("[VxScriptController] file evaluation error: %s", path.c_str());
    }
}

void VxScriptController::buildConstructors()
{
    static const char* const kGlobalNames[kConstructorCount] = {"JSVec3", "JSVec2", "JSAABB", "JSOBB", "JSRay"};
    static const char* const kShortNames[kConstructorCount] = {"Vec3", "Vec2", "AABB", "OBB", "Ray"};

    log("[VxScriptController::buildConstructors]");
    JSObject* globalObject = global();
    if (globalObject == nullptr) {
        reportHostError(std::string(kShortNames[0]) + " constructor not found");
        return;
    }
    JSContext* cx = state_->cx;
    JSAutoRealm realm(cx, globalObject);
    JS::RootedObject target(cx, globalObject);
    for (uint8_t index = 0; index < kConstructorCount; ++index) {
        JS::RootedValue value(cx);
        if (!JS_GetProperty(cx, target, kGlobalNames[index], &value)) {
            JS_ClearPendingException(cx);
            reportHostError(std::string(kShortNames[index]) + " constructor not found");
            return;
        }
        if (!value.isObject()) {
            reportHostError(std::string(kShortNames[index]) + " is not a constructor");
            return;
        }
        state_->constructors[index] = std::make_unique<JS::PersistentRootedObject>(cx, &value.toObject());
    }
}

JSContext* VxScriptController::context() const
{
    return state_->cx;
}

JSObject* VxScriptController::global() const
{
    return state_->global ? state_->global->get() : nullptr;
}

bool VxScriptController::evaluate(const std::string& source)
{
    JSObject* globalObject = global();
    if (globalObject == nullptr) {
        return false;
    }
    JSContext* cx = state_->cx;
    JSAutoRealm realm(cx, globalObject);
    Watch call(*this, nullptr, JS::UndefinedHandleValue, "");
    JS::CompileOptions options(cx);
    JS::SourceText<mozilla::Utf8Unit> text;
    JS::RootedValue value(cx);
    if (!text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed) ||
        !JS::Evaluate(cx, options, text, &value)) {
        reportPendingException();
        return false;
    }
    return true;
}

bool VxScriptController::callFunctionWithResult(JS::HandleObject object, const char* name,
                                                const JS::HandleValueArray& args, JS::MutableHandleValue result,
                                                bool silent, bool* missing)
{
    JSContext* cx = state_->cx;
    if (missing != nullptr) {
        *missing = false;
    }
    if (!object || cx == nullptr || stopping() || workStopped(object, JS::UndefinedValue(), name)) {
        return false;
    }
    JSAutoRealm realm(cx, object);
    const auto notFound = [&] {
        if (!silent) {
            log("W: [JSAPI]: method \"%s\" not found", name);
        }
        if (missing != nullptr) {
            *missing = true;
        }
        return false;
    };
    JS::RootedValue callee(cx);
    const Lookup lookedUp = plainLookup(object, name, &callee);
    if (lookedUp == Lookup::kMissing) {
        return notFound();
    }
    if (watch().exitCallsUnderWay() && watch().cutForTime(object) &&
        VxScriptClassTable::isOf(object, VxNativeKind::kComponentScript)) {
        // At the end, where each call has little time, a component's script
        // that ran too long is not run again (its lookup may run the same
        // Proxy's trap or getter).
        log("E: \"%s\" is not called at the end for this component, whose script ran too long", name);
        return false;
    }
    if (lookedUp == Lookup::kFound) {
        return callOnBehalf(object, callee, object, name, args, result);
    }
    // The lookup runs script code: it is part of the call. The code it runs
    // may be a stopped script's (a getter it put on a shared prototype).
    Watch lookup(*this, object, JS::UndefinedHandleValue, name);
    VxScriptWatch::CloseLook closeLook(watch());
    bool found = false;
    if (!JS_HasProperty(cx, object, name, &found)) {
        reportPendingException();
        return false;
    }
    if (!found) {
        return notFound();
    }
    if (!JS_GetProperty(cx, object, name, &callee)) {
        reportPendingException();
        return false;
    }
    return callOnBehalf(object, callee, object, name, args, result);
}

VxScriptController::Lookup VxScriptController::plainLookup(JS::HandleObject object, const char* name,
                                                           JS::MutableHandleValue found) const
{
    return state_->lookup.find(state_->cx, object, name, found);
}

bool VxScriptController::callKept(JS::HandleObject self, JS::HandleValue function, JS::HandleObject owner,
                                  const char* name, const JS::HandleValueArray& args, JS::MutableHandleValue result)
{
    JSContext* cx = state_->cx;
    if (!self || cx == nullptr) {
        return false;
    }
    JS::RootedObject scope(cx, owner ? owner.get() : self.get());
    if (stopping() || memory().stopped(scope) || watch().ownerScriptStopped(scope)) {
        return false;
    }
    JSAutoRealm realm(cx, self);
    return callOnBehalf(self, function, scope, name, args, result);
}

bool VxScriptController::callOnBehalf(JS::HandleObject self, JS::HandleValue callee, JS::HandleObject owner,
                                      const char* name, const JS::HandleValueArray& args, JS::MutableHandleValue result)
{
    JSContext* cx = state_->cx;
    // A function the watchdog stopped is never called again; one the script
    // put in its place is.
    if (workStopped(nullptr, callee, name)) {
        return false;
    }
    JS::RootedValue value(cx);
    bool ok = false;
    {
        // A call made from inside another one gives the outer object back
        // after.
        Watch call(*this, owner, callee, name);
        ok = JS_CallFunctionValue(cx, self, callee, args, &value);
        if (!ok && JS_IsThrowingOutOfMemory(cx) && !watch().interrupted()) {
            // The engine's heap of objects is full of what the scripts hold,
            // once collected: this call took them past what they may hold.
            JS_ClearPendingException(cx);
            memory().keepOverrun(nullptr);
            memory().letGoOfOverrun();
        } else if (!ok) {
            reportPendingException();
        }
    }
    result.set(value);
    return ok;
}

bool VxScriptController::callFunction(JS::HandleObject object, const char* name, const JS::HandleValueArray& args,
                                      bool silent, bool* missing)
{
    if (state_->cx == nullptr) {
        return false;
    }
    JS::RootedValue result(state_->cx);
    return callFunctionWithResult(object, name, args, &result, silent, missing);
}

VxComponentScript* VxScriptController::createComponentScript(const std::shared_ptr<VxComponentScriptSource>& model)
{
    JSObject* globalObject = global();
    if (!model || globalObject == nullptr || stopping()) {
        return nullptr;
    }
    JSContext* cx = state_->cx;
    JSAutoRealm realm(cx, globalObject);
    const uint32_t id = model->componentModelId();
    JS::RootedScript script(cx, state_->compiledScripts.scriptOf(cx, *model));
    if (!script) {
        reportPendingException();
        log("[JSAPI] ComponentScript compiling error");
        return nullptr;
    }
    JS::RootedValue result(cx);
    // Only a component made by this run is new; the others it made have no
    // owner and go.
    VxComponentScript* component = VxScriptClassTable::collectComponent([&]() -> JSObject* {
        {
            // The run is the script's own work, whoever's call it is made in
            // (a scene's create): its errors and its jobs are the script's.
            Watch call(*this, nullptr, JS::UndefinedHandleValue, "", id, true);
            if (!JS_ExecuteScript(cx, script, &result)) {
                if (JS_IsThrowingOutOfMemory(cx) && !watch().interrupted()) {
                    // The engine's heap of objects is full of what the
                    // scripts hold: this run took them past what they may
                    // hold, and is told as every call that did.
                    JS_ClearPendingException(cx);
                    memory().keepOverrun(nullptr);
                    memory().letGoOfOverrun();
                } else {
                    reportPendingException();
                }
                log("[JSAPI] ComponentScript execution error");
            }
        }
        return result.isObject() ? &result.toObject() : nullptr;
    });
    if (const ComponentScriptRunHook& hook = componentScriptRunHook()) {
        hook(*this);
    }
    return component;
}

VxScriptController::ComponentScriptRunHook VxScriptController::setComponentScriptRunHook(ComponentScriptRunHook hook)
{
    std::swap(componentScriptRunHook(), hook);
    return hook;
}

JSObject* VxScriptController::jsConstructor(uint8_t index) const
{
    return index < kConstructorCount && state_->constructors[index] ? state_->constructors[index]->get() : nullptr;
}

JSObject* VxScriptController::construct(JS::HandleObject constructor, const JS::HandleValueArray& args)
{
    JSContext* cx = state_->cx;
    if (cx == nullptr || !constructor || stopping()) {
        return nullptr;
    }
    if (!watching()) {
        // Scripts can reach what a constructor runs (its prototype's
        // setters): native code makes script values as work of the script
        // they are for (Watch), never outside the watch.
        reportHostError("a script value made outside the script host's watch");
        return nullptr;
    }
    JS::RootedValue function(cx, JS::ObjectValue(*constructor));
    JS::RootedObject made(cx);
    // Its prototype's setters may be a stopped script's.
    VxScriptWatch::CloseLook closeLook(watch());
    if (!JS::Construct(cx, function, args, &made)) {
        reportPendingException();
        return nullptr;
    }
    return made;
}

JSObject* VxScriptController::currentObject() const
{
    return watch().currentObject();
}

void VxScriptController::currentWork(JS::MutableHandleObject owner, JS::MutableHandleValue function, std::string* name,
                                     std::uint32_t* script) const
{
    watch().currentWork(owner, function, name, script);
}

bool VxScriptController::workStopped(JSObject* owner, const JS::Value& function, const std::string& name,
                                     std::uint32_t script) const
{
    const VxScriptWatch& watching = watch();
    return (owner != nullptr && (memory().stopped(owner) || watching.ownerScriptStopped(owner))) ||
           (owner == nullptr && watching.scriptStopped(script)) || watching.timedOut(owner, function, name, script);
}

void VxScriptController::keepCallback(VxScriptCallback* callback)
{
    state_->callbacks.insert(callback);
}

void VxScriptController::forgetCallback(VxScriptCallback* callback)
{
    state_->callbacks.erase(callback);
}

void VxScriptController::letGoOfCallbacksOf(JSObject* owner)
{
    for (VxScriptCallback* callback : state_->callbacks) {
        if (callback->m_owner.get() == owner) {
            callback->letGo();
        }
    }
}

void VxScriptController::setComponentModelLookup(ComponentModelLookup lookup)
{
    reporter().setComponentModelLookup(std::move(lookup));
}

void VxScriptController::keepPrototype(const JSClass* jsClass, JS::HandleObject prototype)
{
    if (state_->cx != nullptr) {
        state_->prototypes[jsClass] = std::make_unique<JS::PersistentRootedObject>(state_->cx, prototype);
    }
}

JSObject* VxScriptController::prototype(const JSClass* jsClass) const
{
    auto found = state_->prototypes.find(jsClass);
    return found != state_->prototypes.end() ? found->second->get() : nullptr;
}

void VxScriptController::reportError(const char* message, const JSErrorReport* report)
{
    reporter().reportError(message, report);
}

void VxScriptController::reportPendingException()
{
    reporter().reportPendingException();
}

void VxScriptController::reportHostError(const std::string& message)
{
    reporter().reportHostError(message);
}

std::uint64_t VxScriptController::errorCount() const
{
    return reporter().errorCount();
}

std::size_t VxScriptController::keptCallbacks() const
{
    return state_->callbacks.size();
}

bool VxScriptController::stopping() const
{
    return watch().stopping();
}

void VxScriptController::setTimeLimit(std::chrono::milliseconds limit)
{
    watch().setTimeLimit(limit);
}

void VxScriptController::setHeapLimit(std::uint64_t bytes)
{
    memory().setHeapLimit(bytes);
}

std::uint64_t VxScriptController::scriptBytes() const
{
    return memory().scriptBytes();
}

VxScriptController::ExitCalls::ExitCalls(VxScriptController& host, std::chrono::milliseconds limit) : m_host(host)
{
    host.watch().beginExitCalls(limit);
}

VxScriptController::ExitCalls::~ExitCalls()
{
    m_host.watch().endExitCalls();
}

bool VxScriptController::ExitCalls::timedOut() const
{
    return m_host.watch().exitCallTimedOut();
}
