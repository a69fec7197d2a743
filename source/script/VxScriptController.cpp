#include "script/VxScriptController.h"

#include "core/VxLineRate.h"
#include "core/VxLog.h"
#include "core/VxModel.h"
#include "core/VxModelController.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/math/Vec3.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "script/VxComponentScriptSource.h"
#include "script/VxScriptCallback.h"
#include "script/VxScriptClassTable.h"

#include <js/CallAndConstruct.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/Promise.h>
#include <js/SourceText.h>
#include <js/Stack.h>
#include <js/String.h>
#include <js/Warnings.h>
#include <js/friend/ErrorMessages.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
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

// How often the watchdog looks at the running call.
constexpr std::chrono::milliseconds kWatchInterval(20);

// How often a call that runs this long has the window's events looked at
// for a close.
constexpr std::chrono::milliseconds kEndLookInterval(100);

// Why the watchdog stopped the running call.
enum InterruptReason : int { kNotInterrupted, kTimedOut, kOutOfMemory, kStopRequested };

// How much the scripts' memory may grow while one call runs.
constexpr std::uint64_t kCallMemoryGrowthBytes = 512ull * 1024 * 1024;

// How much the program grows before the watchdog has the running call's
// memory looked at again.
constexpr std::uint64_t kMemoryLookStepBytes = 16ull * 1024 * 1024;

// What objects in the nursery hold beside them (the contents of young typed
// arrays, the characters of young strings) enters the engine's count only
// once they are tenured; the engine asks for a collection of the nursery
// once that passes this many times the nursery's size.
constexpr std::uint64_t kYoungHeldPerNurseryByte = 8;

// The program's resident memory, or 0 when it cannot be read.
std::uint64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    if (!(statm >> size >> resident)) {
        return 0;
    }
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// The wrapper around every component script. The head holds no line break, so
// line numbers in error reports are those of the component's own script.
constexpr const char* kComponentScriptHead = "function root() { var component = new ComponentScript();";
constexpr const char* kComponentScriptTail =
    "if (typeof init === \"function\") { component.init = init; }"
    "if (typeof start === \"function\") { component.start = start; }"
    "if (typeof onRemove === \"function\") { component.onRemove = onRemove; }"
    "if (typeof update === \"function\") { component.update = update; }"
    "if (typeof signal === \"function\") { component.signal = signal; }"
    "if (typeof requested === \"function\") { component.requested = requested; }"
    "if (typeof screenResize === \"function\") { component.screenResize = screenResize; }"
    "return component; } root();";

const JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

VxScriptController* gInstance = nullptr;
bool gEngineStarted = false;
std::string gStartupFolder;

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

std::string defaultStartupFolder()
{
    return engine::FileUtils::executableFolder() + "/scripts";
}

// The whole file as text; a missing or unreadable file reads as empty.
std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A report's file name read as a model id: an unsigned decimal number, else 0.
uint32_t modelIdFromFileName(const char* fileName)
{
    if (fileName[0] == '\0') {
        return 0;
    }
    uint64_t id = 0;
    for (const char* c = fileName; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return 0;
        }
        id = id * 10 + static_cast<uint64_t>(*c - '0');
        if (id > UINT32_MAX) {
            return 0;
        }
    }
    return static_cast<uint32_t>(id);
}

// --- The global functions -------------------------------------------------

bool jsSetTimeout(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    return true;
}

// Every argument as text followed by one blank. Arguments that do not convert
// are skipped.
std::string joinArguments(JSContext* cx, const JS::CallArgs& args)
{
    std::string text;
    for (unsigned i = 0; i < args.length(); ++i) {
        JS::RootedString string(cx, JS::ToString(cx, args[i]));
        JS::UniqueChars bytes;
        if (string) {
            bytes = JS_EncodeStringToUTF8(cx, string);
        }
        if (!bytes) {
            JS_ClearPendingException(cx);
            continue;
        }
        text += bytes.get();
        text += ' ';
    }
    return text;
}

bool logWithPrefix(JSContext* cx, unsigned argc, JS::Value* vp, const char* prefix)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() > 0) {
        std::string text = joinArguments(cx, args);
        log("%s%s", prefix, text.c_str());
    }
    args.rval().setUndefined();
    return true;
}

bool jsLog(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return logWithPrefix(cx, argc, vp, "JS Log: ");
}

bool jsWarning(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return logWithPrefix(cx, argc, vp, "JS Log Warning: ");
}

bool jsError(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return logWithPrefix(cx, argc, vp, "JS Log Error: ");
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

namespace {

// What ran too long: a function, never called again; or, where no function
// was called (a lookup's getter), an owner's work of a name, never done
// again.
struct TimedOutWork {
    std::unique_ptr<JS::PersistentRootedObject> function;
    std::unique_ptr<JS::PersistentRootedObject> owner;
    std::string name;
};

// A script object that native code keeps for later (a promise job, a
// rejected promise) with the work under way when it was made: its owner,
// function and name.
struct KeptWork {
    explicit KeptWork(JSContext* cx) : object(cx), owner(cx), function(cx) {}
    JS::PersistentRootedObject object;
    JS::PersistentRootedObject owner;
    JS::PersistentRootedValue function;
    std::string name;
};

} // namespace

// The engine's queue of promise jobs: the host runs them where the
// outermost call ends, each as work of the script whose work made it.
class VxScriptController::JobQueue final : public JS::JobQueue {
public:
    explicit JobQueue(VxScriptController& host) : m_host(host) {}

    JSObject* getIncumbentGlobal(JSContext* cx) override { return JS::CurrentGlobalOrNull(cx); }
    bool enqueuePromiseJob(JSContext* cx, JS::HandleObject, JS::HandleObject job, JS::HandleObject,
                           JS::HandleObject) override
    {
        auto kept = std::make_unique<KeptWork>(cx);
        kept->object = job;
        m_host.currentWork(&kept->owner, &kept->function, &kept->name);
        m_jobs.push_back(std::move(kept));
        return true;
    }
    void runJobs(JSContext*) override { m_host.runJobs(); }
    bool empty() const override { return m_jobs.empty(); }

    // The next job, or null.
    std::unique_ptr<KeptWork> take()
    {
        if (m_jobs.empty()) {
            return nullptr;
        }
        std::unique_ptr<KeptWork> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        return job;
    }
    void clear() { m_jobs.clear(); }
    // Jobs run one drain at a time.
    bool draining = false;

private:
    // The debugger's own jobs run apart from the game's (unused here: no
    // debugger is attached).
    class Saved final : public SavedJobQueue {
    public:
        explicit Saved(JobQueue& queue) : m_queue(queue), m_jobs(std::move(queue.m_jobs)) { queue.m_jobs.clear(); }
        ~Saved() override { m_queue.m_jobs = std::move(m_jobs); }

    private:
        JobQueue& m_queue;
        std::deque<std::unique_ptr<KeptWork>> m_jobs;
    };
    js::UniquePtr<SavedJobQueue> saveJobQueue(JSContext* cx) override
    {
        auto saved = js::MakeUnique<Saved>(*this);
        if (!saved) {
            JS_ReportOutOfMemory(cx);
        }
        return saved;
    }

    VxScriptController& m_host;
    std::deque<std::unique_ptr<KeptWork>> m_jobs;
};

struct VxScriptController::FoldedLine {
    VxLineRate rate;
    // The line of the latest error counted.
    std::string text;
};

struct VxScriptController::State {
    JSContext* cx = nullptr;
    std::unique_ptr<JS::PersistentRootedObject> global;
    // The object whose function native code is calling (the innermost
    // call's), with that function and its name; null outside calls.
    std::unique_ptr<JS::PersistentRootedObject> currentObject;
    std::unique_ptr<JS::PersistentRootedValue> currentFunction;
    std::string currentName;
    std::unordered_map<uint32_t, std::unique_ptr<JS::PersistentRootedScript>> compiledScripts;
    std::unordered_map<uint8_t, std::unique_ptr<JS::PersistentRootedObject>> constructors;
    std::unordered_map<const JSClass*, std::unique_ptr<JS::PersistentRootedObject>> prototypes;
    ComponentModelLookup componentModelLookup;

    // The watchdog and what it watches. The running call's start and its
    // interruption change under the mutex only.
    std::thread watchdog;
    std::mutex mutex;
    std::condition_variable wake;
    bool watchdogEnds = false;
    bool callRunning = false;
    std::chrono::steady_clock::time_point callStart;
    // What the scripts held when the running call started (scriptBytes;
    // 0: not known, the call is not judged by its growth).
    std::uint64_t callStartMemory = 0;
    std::chrono::milliseconds timeLimit{static_cast<std::int64_t>(VX_SCRIPT_TIME_LIMIT_SECONDS * 1000)};
    std::atomic<int> interruptReason{kNotInterrupted};
    // Calls at exit: run despite a stop request, under a limit of their own.
    bool exitCalls = false;
    std::chrono::milliseconds exitLimit{0};
    bool exitCallTimedOut = false;
    // What the scripts may hold in all (scriptBytes).
    std::uint64_t heapLimit = static_cast<std::uint64_t>(VX_SCRIPT_HEAP_LIMIT_MEBIBYTES) * 1024 * 1024;
    // Main thread: what the scripts may hold past the heap limit, with
    // kMemoryLookStepBytes to spare (0: nothing), while memory no script's
    // scope lets go of stays there: what a script kept in the global object
    // before it was stopped, or what native code made between calls. The
    // calls after are judged by what they add to it, not by what they found,
    // and it goes down with the count.
    std::uint64_t heldPastLimit = 0;
    // Main thread: the call that took the scripts past what they may hold,
    // kept by keepOverrun until letGoOfOverrun (no object: a script run
    // whole).
    bool overrun = false;
    std::unique_ptr<JS::PersistentRootedObject> overrunObject;
    std::unique_ptr<JS::PersistentRootedValue> overrunFunction;
    std::string overrunName;
    // For work of no component's, the script whose code ran when the
    // overrun was seen at an interruption.
    std::shared_ptr<VxComponentScriptSource> overrunScript;
    // Main thread: a script was stopped for memory since the last call began;
    // the next one collects what it let go of.
    bool collectionDue = false;
    // Main thread: the script components' objects whose scripts took the
    // scripts past their limit; none of their functions is called again.
    // Forgotten once their components are gone.
    std::vector<std::unique_ptr<JS::PersistentRootedObject>> stoppedForMemory;
    // The engine's account of its memory, whose getters give the figures of
    // the moment.
    std::unique_ptr<JS::PersistentRootedObject> memoryInfo;
    // The running call's memory is due to be looked at, by the main thread
    // at the interruption asked for with it (the engine's figures are read
    // there): the watchdog asks whenever the program grew by
    // kMemoryLookStepBytes since it last asked (the resident figure then is
    // `lookedAtResident`), and so does every collection.
    std::atomic<bool> memoryCheckDue{false};
    std::uint64_t lookedAtResident = 0;
    // Main thread: the memory is being looked at.
    bool checkingMemory = false;
    // The window's events are due to be looked at for a close, by the main
    // thread at the interruption asked for with it (the events are the
    // loop's): the watchdog asks every kEndLookInterval while a call runs
    // that long, outside the exit calls. When it last asked.
    std::atomic<bool> endLookDue{false};
    std::chrono::steady_clock::time_point endLookedAt;
    // Main thread: the callbacks that native code keeps (VxScriptCallback).
    std::unordered_set<VxScriptCallback*> callbacks;
    // What the watchdog stopped for running too long: never run again.
    std::vector<TimedOutWork> timedOut;
    // Main thread: the work under way when the running call was cut at its
    // time limit (the innermost: what ran too long), once the cut was taken
    // there; the time-out names it.
    bool cutTaken = false;
    std::unique_ptr<JS::PersistentRootedObject> cutObject;
    std::unique_ptr<JS::PersistentRootedValue> cutFunction;
    std::string cutName;
    // Main thread: for work of no component's (a getter on the global
    // object, a script run whole), the script whose code ran at the cut.
    std::shared_ptr<VxComponentScriptSource> cutScript;
    // The promise jobs waiting, each with the work that made it.
    std::unique_ptr<JobQueue> jobs;
    // Main thread: the component models whose scripts ran out of memory,
    // told once each.
    std::unordered_set<std::uint32_t> outOfMemoryTold;
    // Main thread: the other out-of-memory lines, at most once a second per
    // kind (the engine's own, the host's stop of a call of no component): a
    // script that keeps the heap full runs out again on every call.
    FoldedLine outOfMemoryLines[2];
    // Main thread: the other error lines, at most once a second for each
    // script model and place, whatever the text (a script that throws in its
    // update throws again every frame, its text may change each time), or
    // for each text of no script. Forgotten all at once when it holds
    // kErrorLinesKept folds (texts of no script can differ every time).
    std::map<FoldKey, FoldedLine> errorLines;
    // Main thread: tellDueLines runs every frame (counts wait).
    bool tellingDueLines = false;
    // Main thread: the nesting of calls into the scripts.
    int callDepth = 0;
    // Promises rejected with no handler yet, each with the work that
    // rejected it.
    std::vector<std::unique_ptr<KeptWork>> unhandledRejections;
    // Script error lines logged so far.
    std::atomic<std::uint64_t> errorCount{0};
};

// Around every call from native code into the scripts and every piece of
// native work that can run script code: the outermost one is watched, and
// its end runs the promise jobs and logs what must be logged. A call of a
// function (or work for an owner) makes its owner, function and name the
// current ones until it ends; a script run whole keeps those of the call
// around it.
//
// What the scripts hold is looked at where a call begins and where it ends,
// besides the interruptions of a running call, so that the call blamed for
// taking them past their limit is the one that did: one that begins past it
// finds what the call around it took there (that call is stopped), one
// that ends past it took them there itself, however short it was.
VxScriptController::Watch::Watch(VxScriptController& host, JS::HandleObject owner, const char* name)
    : m_host(host), m_outerObject(host.state_->cx), m_outerFunction(host.state_->cx)
{
    if (!host.stopping() && !(owner && host.workStopped(owner, JS::UndefinedValue(), name))) {
        open(owner, JS::UndefinedHandleValue, name);
    }
}

VxScriptController::Watch::Watch(VxScriptController& host, JS::HandleObject owner, JS::HandleValue function,
                                 const char* name)
    : m_host(host), m_outerObject(host.state_->cx), m_outerFunction(host.state_->cx)
{
    open(owner, function, name);
}

void VxScriptController::Watch::open(JS::HandleObject owner, JS::HandleValue function, const char* name)
{
    m_open = true;
    VxScriptController& host = m_host;
    State& s = *host.state_;
    if (s.callDepth++ == 0) {
        beginOutermost();
    } else if (s.interruptReason == kNotInterrupted && !engine::Application::stopRequested() &&
               host.scriptMemoryExceeded()) {
        host.keepOverrun();
        int running = kNotInterrupted;
        s.interruptReason.compare_exchange_strong(running, kOutOfMemory);
        JS_RequestInterruptCallback(s.cx);
    }
    if (owner) {
        m_switched = true;
        m_outerObject = s.currentObject->get();
        m_outerFunction = s.currentFunction->get();
        m_outerName.swap(s.currentName);
        s.currentObject->set(owner);
        s.currentFunction->set(function);
        s.currentName = name;
    }
}

VxScriptController::Watch::~Watch()
{
    if (!m_open) {
        return;
    }
    State& s = *m_host.state_;
    if (s.callDepth == 1) {
        m_host.finishOutermostCall();
    } else {
        m_host.checkEndedCall();
    }
    if (m_switched) {
        s.currentObject->set(m_outerObject);
        s.currentFunction->set(m_outerFunction);
        s.currentName.swap(m_outerName);
    }
    --s.callDepth;
}

void VxScriptController::Watch::beginOutermost()
{
    VxScriptController& host = m_host;
    State& s = *host.state_;
    // A collection of a full heap takes long: not when the program ends.
    const bool mayCollect = !s.exitCalls && !engine::Application::stopRequested();
    if (s.collectionDue && mayCollect) {
        // What a script stopped for memory let go of goes now that no
        // call holds its functions, and the freed pages go back to the
        // system; what is left past the limit stays allowed.
        s.collectionDue = false;
        JS_GC(s.cx);
        malloc_trim(0);
        const std::uint64_t held = host.scriptBytes();
        s.heldPastLimit = held > s.heapLimit ? held + kMemoryLookStepBytes : 0;
    }
    std::uint64_t memory = host.scriptBytes();
    host.followHeldPastLimit(memory);
    if (memory > host.allowedScriptBytes() && mayCollect) {
        // What the scripts let go of counts no more once collected; what
        // is left is no call's doing (native code made it between calls).
        JS_GC(s.cx);
        memory = host.scriptBytes();
        if (memory > host.allowedScriptBytes()) {
            s.heldPastLimit = memory + kMemoryLookStepBytes;
        }
        host.followHeldPastLimit(memory);
    }
    const std::uint64_t resident = residentBytes();
    s.cutTaken = false;
    std::lock_guard<std::mutex> lock(s.mutex);
    s.callRunning = true;
    s.callStart = std::chrono::steady_clock::now();
    s.callStartMemory = memory;
    s.lookedAtResident = resident;
    s.memoryCheckDue = false;
    s.endLookDue = false;
    s.interruptReason = kNotInterrupted;
    if (engine::Application::stopRequested() && !s.exitCalls) {
        s.interruptReason = kStopRequested;
        JS_RequestInterruptCallback(s.cx);
    }
}

bool VxScriptController::watching() const
{
    return state_->callDepth != 0;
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
    gStartupFolder = folder;
}

std::string VxScriptController::startupScriptFolder()
{
    return gStartupFolder.empty() ? defaultStartupFolder() : gStartupFolder;
}

std::string VxScriptController::missingStartupScripts()
{
    const std::filesystem::path folder =
        std::filesystem::absolute(std::filesystem::path(startupScriptFolder())).lexically_normal();
    std::error_code error;
    const std::string start = "no start-up scripts in " + folder.string() + ": ";
    if (!std::filesystem::is_directory(folder, error)) {
        return start + "the folder is missing";
    }
    for (const char* file : {"init.js", "Event.js"}) {
        const std::string noFile = engine::FileUtils::whyNoFileIn(folder.string(), file);
        if (!noFile.empty()) {
            return start + noFile;
        }
    }
    return std::string();
}

void VxScriptController::destroyInstance()
{
    delete gInstance;
    gInstance = nullptr;
}

VxScriptController::VxScriptController() : state_(std::make_unique<State>())
{
    state_->componentModelLookup = [](uint32_t id) {
        return std::dynamic_pointer_cast<VxComponentScriptSource>(VxModelController::getInstance()->getModel(id));
    };
}

VxScriptController::~VxScriptController()
{
    tellWaitingLines();
    State& s = *state_;
    if (s.watchdog.joinable()) {
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.watchdogEnds = true;
        }
        s.wake.notify_all();
        s.watchdog.join();
    }
    // The callbacks that outlive the host call nothing.
    for (VxScriptCallback* callback : s.callbacks) {
        callback->m_host = nullptr;
    }
    s.callbacks.clear();
    s.unhandledRejections.clear();
    if (s.jobs) {
        s.jobs->clear();
    }
    s.timedOut.clear();
    s.stoppedForMemory.clear();
    // Every root goes before the context.
    s.currentObject.reset();
    s.currentFunction.reset();
    s.overrunObject.reset();
    s.overrunFunction.reset();
    s.cutObject.reset();
    s.cutFunction.reset();
    s.compiledScripts.clear();
    s.constructors.clear();
    s.prototypes.clear();
    s.memoryInfo.reset();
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
        s.jobs = std::make_unique<JobQueue>(*this);
        JS::SetJobQueue(s.cx, s.jobs.get());
        if (!JS::InitSelfHostedCode(s.cx)) {
            log("Error creatign JavaScript context");
            JS_DestroyContext(s.cx);
            s.cx = nullptr;
        }
    }
    if (s.cx != nullptr) {
        JS_SetContextPrivate(s.cx, this);
        JS::SetWarningReporter(s.cx, reportWarning);
        JS_AddInterruptCallback(s.cx, onInterrupt);
        JS_SetGCCallback(s.cx, onGarbageCollection, this);
        JS::SetPromiseRejectionTrackerCallback(s.cx, onPromiseRejection, this);
        s.watchdog = std::thread(&VxScriptController::watch, this);
        JS_SetGlobalJitCompilerOption(s.cx, JSJITCOMPILER_BASELINE_ENABLE, 1);
        JS_SetGlobalJitCompilerOption(s.cx, JSJITCOMPILER_ION_ENABLE, 1);
        s.currentObject = std::make_unique<JS::PersistentRootedObject>(s.cx);
        s.currentFunction = std::make_unique<JS::PersistentRootedValue>(s.cx);
        s.overrunObject = std::make_unique<JS::PersistentRootedObject>(s.cx);
        s.overrunFunction = std::make_unique<JS::PersistentRootedValue>(s.cx);
        s.cutObject = std::make_unique<JS::PersistentRootedObject>(s.cx);
        s.cutFunction = std::make_unique<JS::PersistentRootedValue>(s.cx);

        JS::RealmOptions options;
        JS::RootedObject global(s.cx,
                                JS_NewGlobalObject(s.cx, &kGlobalClass, nullptr, JS::FireOnNewGlobalHook, options));
        if (global) {
            JSAutoRealm realm(s.cx, global);
            if (!JS::InitRealmStandardClasses(s.cx)) {
                reportPendingException();
            }
            s.global = std::make_unique<JS::PersistentRootedObject>(s.cx, global);
            JS::RootedObject memoryInfo(s.cx, js::gc::NewMemoryInfoObject(s.cx));
            if (memoryInfo) {
                s.memoryInfo = std::make_unique<JS::PersistentRootedObject>(s.cx, memoryInfo);
            } else {
                JS_ClearPendingException(s.cx);
            }
        }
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
    struct Entry {
        const char* name;
        JSNative native;
        unsigned argumentCount;
    };
    static const Entry kFunctions[] = {
        {"setTimeout", jsSetTimeout, 2},
        {"log", jsLog, 1},
        {"warning", jsWarning, 1},
        {"error", jsError, 1},
    };
    JSObject* globalObject = global();
    auto define = [&](const char* name, JSNative native, unsigned argumentCount) {
        bool defined = false;
        if (globalObject != nullptr) {
            JSAutoRealm realm(state_->cx, globalObject);
            JS::RootedObject target(state_->cx, globalObject);
            defined = JS_DefineFunction(state_->cx, target, name, native, argumentCount, 0);
            if (!defined) {
                JS_ClearPendingException(state_->cx);
            }
        }
        if (!defined) {
            log("Function Define Error");
        }
    };
    for (const Entry& entry : kFunctions) {
        define(entry.name, entry.native, entry.argumentCount);
    }
    // Then the script interface's own, in its order.
    for (const VxScriptClassTable::GlobalFunction& entry : VxScriptClassTable::globalFunctions()) {
        define(entry.name, entry.native, entry.argumentCount);
    }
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
    std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(startupScriptFolder()) / fileName);
    std::string fullPath = path.lexically_normal().string();
    if (!evaluate(readWholeFile(fullPath))) {
        log("[VxScriptController] file evaluation error: %s", fullPath.c_str());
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
    switch (plainLookup(object, name, &callee)) {
    case Lookup::kFound:
        return callOnBehalf(object, callee, object, name, args, result);
    case Lookup::kMissing:
        return notFound();
    case Lookup::kMayRunScript:
        break;
    }
    // The lookup runs script code: it is part of the call.
    Watch lookup(*this, object, JS::UndefinedHandleValue, name);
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
    JSContext* cx = state_->cx;
    JSString* atom = JS_AtomizeAndPinString(cx, name);
    if (atom == nullptr) {
        JS_ClearPendingException(cx);
        return Lookup::kMayRunScript;
    }
    JS::RootedId id(cx, JS::PropertyKey::fromPinnedString(atom));
    JS::RootedObject holder(cx, object);
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> descriptor(cx);
    while (holder) {
        // Ordinary objects only: a Proxy's traps are script code, and so
        // may be the lookups of any other kind.
        const JSClass* kind = JS::GetClass(holder);
        if (kind->isProxyObject() || !kind->isNativeObject()) {
            return Lookup::kMayRunScript;
        }
        if (!JS_GetOwnPropertyDescriptorById(cx, holder, id, &descriptor)) {
            JS_ClearPendingException(cx);
            return Lookup::kMayRunScript;
        }
        if (descriptor.isSome()) {
            if (!descriptor->isDataDescriptor()) {
                return Lookup::kMayRunScript;
            }
            found.set(descriptor->value());
            return Lookup::kFound;
        }
        if (!JS_GetPrototype(cx, holder, &holder)) {
            JS_ClearPendingException(cx);
            return Lookup::kMayRunScript;
        }
    }
    return Lookup::kMissing;
}

bool VxScriptController::callKept(JS::HandleObject self, JS::HandleValue function, JS::HandleObject owner,
                                  const char* name, const JS::HandleValueArray& args, JS::MutableHandleValue result)
{
    JSContext* cx = state_->cx;
    if (!self || cx == nullptr) {
        return false;
    }
    JS::RootedObject scope(cx, owner ? owner.get() : self.get());
    if (stopping() || stoppedForMemory(scope)) {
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
        if (!ok && JS_IsThrowingOutOfMemory(cx) && state_->interruptReason == kNotInterrupted) {
            // The engine's heap of objects is full of what the scripts hold,
            // once collected: this call took them past what they may hold.
            JS_ClearPendingException(cx);
            keepOverrun();
            letGoOfOverrun();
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
    uint32_t id = model->componentModelId();
    auto compiled = state_->compiledScripts.find(id);
    if (compiled == state_->compiledScripts.end()) {
        std::string fileName = std::to_string(id);
        std::string source = kComponentScriptHead + model->componentScript() + "\n" + kComponentScriptTail;
        JS::CompileOptions options(cx);
        options.setFileAndLine(fileName.c_str(), 1);
        JS::SourceText<mozilla::Utf8Unit> text;
        JS::RootedScript script(cx);
        if (text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) {
            script = JS::Compile(cx, options, text);
        }
        if (!script) {
            reportPendingException();
            log("[JSAPI] ComponentScript compiling error");
            return nullptr;
        }
        compiled = state_->compiledScripts.emplace(id, std::make_unique<JS::PersistentRootedScript>(cx, script)).first;
    }

    JS::RootedScript script(cx, compiled->second->get());
    JS::RootedValue result(cx);
    // Only a component made by this run is new; the others it made have no
    // owner and go.
    return VxScriptClassTable::collectComponent([&]() -> JSObject* {
        {
            Watch call(*this, nullptr, JS::UndefinedHandleValue, "");
            if (!JS_ExecuteScript(cx, script, &result)) {
                reportPendingException();
                log("[JSAPI] ComponentScript execution error");
            }
        }
        return result.isObject() ? &result.toObject() : nullptr;
    });
}

JSObject* VxScriptController::jsConstructor(uint8_t index) const
{
    auto found = state_->constructors.find(index);
    return found != state_->constructors.end() ? found->second->get() : nullptr;
}

JSObject* VxScriptController::construct(JS::HandleObject constructor, const JS::HandleValueArray& args)
{
    JSContext* cx = state_->cx;
    if (cx == nullptr || !constructor || stopping()) {
        return nullptr;
    }
    if (state_->callDepth == 0) {
        // Scripts can reach what a constructor runs (its prototype's
        // setters): native code makes script values as work of the script
        // they are for (Watch), never outside the watch.
        reportHostError("a script value made outside the script host's watch");
        return nullptr;
    }
    JS::RootedValue function(cx, JS::ObjectValue(*constructor));
    JS::RootedObject made(cx);
    if (!JS::Construct(cx, function, args, &made)) {
        reportPendingException();
        return nullptr;
    }
    return made;
}

std::shared_ptr<VxComponentScriptSource> VxScriptController::scriptRunningNow() const
{
    JS::AutoFilename file;
    if (!state_->componentModelLookup || !JS::DescribeScriptedCaller(state_->cx, &file) || file.get() == nullptr) {
        return nullptr;
    }
    return state_->componentModelLookup(modelIdFromFileName(file.get()));
}

JSObject* VxScriptController::currentObject() const
{
    return state_->currentObject ? state_->currentObject->get() : nullptr;
}

void VxScriptController::currentWork(JS::MutableHandleObject owner, JS::MutableHandleValue function,
                                     std::string* name) const
{
    const State& s = *state_;
    owner.set(s.currentObject->get());
    function.set(s.currentFunction->get());
    *name = s.currentName;
}

bool VxScriptController::workStopped(JSObject* owner, const JS::Value& function, const std::string& name) const
{
    if (owner != nullptr && stoppedForMemory(owner)) {
        return true;
    }
    for (const TimedOutWork& stopped : state_->timedOut) {
        if (function.isObject()
                ? stopped.function && stopped.function->get() == &function.toObject()
                : !stopped.function && owner != nullptr && stopped.owner->get() == owner && stopped.name == name) {
            return true;
        }
    }
    return false;
}

void VxScriptController::markTimedOut(JS::HandleObject owner, JS::HandleValue function, const std::string& name)
{
    State& s = *state_;
    TimedOutWork stopped;
    if (function.isObject()) {
        stopped.function = std::make_unique<JS::PersistentRootedObject>(s.cx, &function.toObject());
    } else if (owner) {
        stopped.owner = std::make_unique<JS::PersistentRootedObject>(s.cx, owner);
    } else {
        // A script run whole: nothing of it is called again anyway.
        return;
    }
    if (workStopped(owner, function, name)) {
        return;
    }
    // Called again, it would stop the game for as long once more.
    log("E: \"%s\" is not called again for this component", name.c_str());
    stopped.name = name;
    s.timedOut.push_back(std::move(stopped));
}

void VxScriptController::keepCallback(VxScriptCallback* callback)
{
    state_->callbacks.insert(callback);
}

void VxScriptController::forgetCallback(VxScriptCallback* callback)
{
    state_->callbacks.erase(callback);
}

void VxScriptController::setComponentModelLookup(ComponentModelLookup lookup)
{
    state_->componentModelLookup = std::move(lookup);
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
    FoldKey key;
    std::string text = errorLine(message, report, &key);
    auto& lines = state_->errorLines;
    if (lines.size() >= kErrorLinesKept && lines.find(key) == lines.end()) {
        lines.clear();
    }
    fold(lines[std::move(key)], std::move(text));
}

std::string VxScriptController::errorLine(const char* message, const JSErrorReport* report, FoldKey* fold) const
{
    std::shared_ptr<VxComponentScriptSource> model;
    if (report != nullptr && report->filename != nullptr) {
        if (state_->componentModelLookup) {
            model = state_->componentModelLookup(modelIdFromFileName(report->filename));
        }
    } else {
        model = componentModelOfCurrentObject();
    }
    return errorLine(model, message, report, fold);
}

std::string VxScriptController::errorLine(const std::shared_ptr<VxComponentScriptSource>& model, const char* message,
                                          const JSErrorReport* report, FoldKey* fold) const
{
    unsigned line = report != nullptr ? report->lineno : 0;
    VxComponentScriptSource::OwnerKind owner = model ? model->ownerKind() : VxComponentScriptSource::OwnerKind::kNone;
    std::string text;
    if (owner == VxComponentScriptSource::OwnerKind::kAsset || owner == VxComponentScriptSource::OwnerKind::kScene) {
        text = owner == VxComponentScriptSource::OwnerKind::kAsset ? "JS Error [asset: " : "JS Error [scene: ";
        text += model->ownerName() + ", component: " + model->componentName() + ", line: " + std::to_string(line) +
                "] - " + message;
        if (fold != nullptr) {
            // A warning and the error it leads to, at one place, are two lines.
            const unsigned column = report != nullptr ? report->column : 0;
            const bool warning = report != nullptr && report->isWarning();
            *fold = FoldKey(model->componentModelId(),
                            std::to_string(line) + ":" + std::to_string(column) + (warning ? " warning" : ""));
        }
    } else {
        text = std::string("E: ") + message;
        if (fold != nullptr) {
            *fold = FoldKey(0, text);
        }
    }
    return text;
}

void VxScriptController::tellLine(const std::string& text)
{
    ++state_->errorCount;
    log("%s", text.c_str());
}

void VxScriptController::fold(FoldedLine& line, std::string text)
{
    line.text = std::move(text);
    tellFolded(line, line.rate.count());
}

void VxScriptController::tellFolded(FoldedLine& line, std::size_t times)
{
    if (times == 0) {
        State& s = *state_;
        if (line.rate.waiting() && !s.tellingDueLines) {
            s.tellingDueLines = true;
            engine::Director::getInstance()->getScheduler()->schedulePerFrame([this](float) { tellDueLines(); }, this,
                                                                              0, false);
        }
        return;
    }
    tellLine(times > 1 ? line.text + " (" + std::to_string(times) + " since the last line)" : line.text);
}

void VxScriptController::tellDueLines()
{
    State& s = *state_;
    bool waiting = false;
    const auto tellDue = [&](FoldedLine& line) {
        tellFolded(line, line.rate.due());
        waiting = waiting || line.rate.waiting();
    };
    for (FoldedLine& line : s.outOfMemoryLines) {
        tellDue(line);
    }
    for (auto& entry : s.errorLines) {
        tellDue(entry.second);
    }
    if (!waiting) {
        s.tellingDueLines = false;
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    }
}

void VxScriptController::tellWaitingLines()
{
    State& s = *state_;
    for (FoldedLine& line : s.outOfMemoryLines) {
        tellFolded(line, line.rate.rest());
    }
    for (auto& entry : s.errorLines) {
        tellFolded(entry.second, entry.second.rate.rest());
    }
    if (s.tellingDueLines) {
        s.tellingDueLines = false;
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    }
}

std::uint64_t VxScriptController::errorCount() const
{
    return state_->errorCount;
}

void VxScriptController::reportPendingException()
{
    JSContext* cx = state_->cx;
    JSObject* globalObject = global();
    if (cx == nullptr || globalObject == nullptr || !JS_IsExceptionPending(cx)) {
        return;
    }
    JSAutoRealm realm(cx, globalObject);
    JS::ExceptionStack exception(cx);
    if (!JS::StealPendingExceptionStack(cx, &exception)) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::ErrorReportBuilder builder(cx);
    if (!builder.init(cx, exception, JS::ErrorReportBuilder::WithSideEffects)) {
        JS_ClearPendingException(cx);
        return;
    }
    // An exception's text as a script would print it ("TypeError: ...").
    const char* message =
        builder.toStringResult() ? builder.toStringResult().c_str() : builder.report()->message().c_str();
    std::string text = message != nullptr ? message : "";
    if (text.find("out of memory") != std::string::npos) {
        fold(state_->outOfMemoryLines[0], errorLine(text.c_str(), builder.report(), nullptr));
        return;
    }
    reportError(text.c_str(), builder.report());
}

void VxScriptController::reportHostError(const std::string& message)
{
    reportError(message.c_str(), nullptr);
}

std::shared_ptr<VxComponentScriptSource> VxScriptController::componentModelOfCurrentObject() const
{
    JSObject* current = state_->currentObject ? state_->currentObject->get() : nullptr;
    return current != nullptr ? VxScriptClassTable::componentSourceOf(current) : nullptr;
}

bool VxScriptController::stopping() const
{
    return engine::Application::stopRequested() && !state_->exitCalls;
}

void VxScriptController::setTimeLimit(std::chrono::milliseconds limit)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->timeLimit = limit;
}

VxScriptController::ExitCalls::ExitCalls(VxScriptController& host, std::chrono::milliseconds limit) : m_host(host)
{
    std::lock_guard<std::mutex> lock(host.state_->mutex);
    host.state_->exitCalls = true;
    host.state_->exitLimit = limit;
    host.state_->exitCallTimedOut = false;
}

VxScriptController::ExitCalls::~ExitCalls()
{
    std::lock_guard<std::mutex> lock(m_host.state_->mutex);
    m_host.state_->exitCalls = false;
}

bool VxScriptController::ExitCalls::timedOut() const
{
    std::lock_guard<std::mutex> lock(m_host.state_->mutex);
    return m_host.state_->exitCallTimedOut;
}

std::uint64_t VxScriptController::scriptBytes() const
{
    const State& s = *state_;
    if (s.cx == nullptr || !s.memoryInfo) {
        return 0;
    }
    JSAutoRealm realm(s.cx, *s.memoryInfo);
    std::uint64_t bytes = 0;
    for (const char* figure : {"gcBytes", "mallocBytes"}) {
        JS::RootedValue value(s.cx);
        if (!JS_GetProperty(s.cx, *s.memoryInfo, figure, &value) || !value.isNumber() || !(value.toNumber() >= 0)) {
            JS_ClearPendingException(s.cx);
            return 0;
        }
        bytes += static_cast<std::uint64_t>(value.toNumber());
    }
    return bytes;
}

std::uint64_t VxScriptController::allowedScriptBytes() const
{
    return std::max(state_->heapLimit, state_->heldPastLimit);
}

void VxScriptController::followHeldPastLimit(std::uint64_t bytes)
{
    State& s = *state_;
    // The count holds garbage too: what is left past the limit is no more
    // than it.
    if (bytes != 0 && s.heldPastLimit != 0 && bytes + kMemoryLookStepBytes < s.heldPastLimit) {
        s.heldPastLimit = bytes > s.heapLimit ? bytes + kMemoryLookStepBytes : 0;
    }
}

bool VxScriptController::scriptMemoryExceeded()
{
    State& s = *state_;
    const auto exceeded = [this, &s](std::uint64_t bytes) {
        return bytes > allowedScriptBytes() || (s.callStartMemory != 0 && bytes > s.callStartMemory &&
                                                bytes - s.callStartMemory > kCallMemoryGrowthBytes);
    };
    std::uint64_t bytes = scriptBytes();
    if (bytes == 0) {
        return false;
    }
    const std::uint64_t young =
        kYoungHeldPerNurseryByte * static_cast<std::uint64_t>(JS_GetGCParameter(s.cx, JSGC_NURSERY_BYTES));
    followHeldPastLimit(bytes + young);
    if (!exceeded(bytes)) {
        if (!exceeded(bytes + young)) {
            return false;
        }
        // Near the limit, what young objects hold counts too: the call that
        // made them is judged by it, not the one that happens to run when
        // the nursery is next collected. The engine collects a nursery of
        // its least size only when it asked for it: when it did not, a full
        // collection (below) empties it.
        const std::uint32_t minorCollections = JS_GetGCParameter(s.cx, JSGC_MINOR_GC_NUMBER);
        JS::RunIdleTimeGCTask(JS_GetRuntime(s.cx));
        bytes = scriptBytes();
        if (!exceeded(bytes) && JS_GetGCParameter(s.cx, JSGC_MINOR_GC_NUMBER) != minorCollections) {
            return false;
        }
    }
    // The figures count garbage until it is collected: what the scripts
    // still hold decides.
    const bool checking = s.checkingMemory;
    s.checkingMemory = true;
    JS_GC(s.cx);
    s.checkingMemory = checking;
    bytes = scriptBytes();
    followHeldPastLimit(bytes);
    return exceeded(bytes);
}

bool VxScriptController::checkEndedCall()
{
    State& s = *state_;
    if (s.interruptReason != kNotInterrupted || engine::Application::stopRequested() || !scriptMemoryExceeded()) {
        return false;
    }
    keepOverrun();
    letGoOfOverrun();
    return true;
}

void VxScriptController::keepOverrun()
{
    State& s = *state_;
    s.overrun = true;
    s.overrunScript.reset();
    s.overrunObject->set(s.currentObject->get());
    s.overrunFunction->set(s.currentFunction->get());
    s.overrunName = s.currentName;
}

bool VxScriptController::stoppedForMemory(JSObject* object) const
{
    for (const auto& stopped : state_->stoppedForMemory) {
        if (stopped->get() == object) {
            return true;
        }
    }
    return false;
}

void VxScriptController::letGoOfOverrun()
{
    State& s = *state_;
    JSContext* cx = s.cx;
    s.overrun = false;
    JS::RootedObject object(cx, s.overrunObject->get());
    JS::RootedValue function(cx, s.overrunFunction->get());
    std::string name;
    name.swap(s.overrunName);
    s.overrunObject->set(nullptr);
    s.overrunFunction->setUndefined();

    std::shared_ptr<VxComponentScriptSource> component =
        object ? VxScriptClassTable::componentSourceOf(object) : nullptr;
    if (!component) {
        component = std::move(s.overrunScript);
    }
    s.overrunScript.reset();
    // Once per component model: its other components would tell it again.
    bool told = false;
    if (!component) {
        fold(s.outOfMemoryLines[1], errorLine(nullptr, "out of memory", nullptr, nullptr));
    } else if (s.outOfMemoryTold.insert(component->componentModelId()).second) {
        tellLine(errorLine(component, "out of memory", nullptr, nullptr));
        told = true;
    }
    if (object && VxScriptClassTable::isOf(object, VxNativeKind::kComponentScript)) {
        // A component's script: none of its functions is called again, and
        // its object lets go of them and of whatever the script put on it,
        // so that what the script's own scope holds goes with them. What it
        // put where others reach it (the global object) stays.
        auto& stopped = s.stoppedForMemory;
        stopped.erase(std::remove_if(stopped.begin(), stopped.end(),
                                     [](const std::unique_ptr<JS::PersistentRootedObject>& kept) {
                                         return VxScriptClassTable::nativeOf(kept->get(),
                                                                             VxNativeKind::kComponentScript) == nullptr;
                                     }),
                      stopped.end());
        if (!stoppedForMemory(object)) {
            stopped.push_back(std::make_unique<JS::PersistentRootedObject>(cx, object));
        }
        // Its callbacks, kept by native code, let go of its functions too.
        for (VxScriptCallback* callback : s.callbacks) {
            if (callback->m_owner.get() == object) {
                callback->letGo();
            }
        }
        JSAutoRealm realm(cx, object);
        JS::RootedIdVector keys(cx);
        if (js::GetPropertyKeys(cx, object, JSITER_OWNONLY | JSITER_HIDDEN | JSITER_SYMBOLS, &keys)) {
            for (std::size_t i = 0; i < keys.length(); ++i) {
                JS::ObjectOpResult deleted;
                if (!JS_DeletePropertyById(cx, object, keys[i], deleted)) {
                    JS_ClearPendingException(cx);
                }
            }
        } else {
            JS_ClearPendingException(cx);
        }
        if (told) {
            log("E: no function of this component's script is called again");
        }
    } else if (object && function.isObject()) {
        // Any other object's function, as after the time limit.
        markTimedOut(object, function, name);
    }
    // What the call left behind goes before the next call, not on top of
    // what that call makes.
    s.collectionDue = true;
}

void VxScriptController::onGarbageCollection(JSContext* cx, JSGCStatus status, JS::GCReason, void* data)
{
    // Collections come with growth: the limit is looked at between the
    // watchdog's looks too, before a fast-growing call gets far past it.
    auto* host = static_cast<VxScriptController*>(data);
    State& s = *host->state_;
    if (status != JSGC_BEGIN || s.callDepth == 0 || s.checkingMemory) {
        return;
    }
    s.memoryCheckDue = true;
    JS_RequestInterruptCallback(cx);
}

void VxScriptController::setHeapLimit(std::uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->heapLimit = bytes;
    state_->heldPastLimit = 0;
}

bool VxScriptController::onInterrupt(JSContext* cx)
{
    VxScriptController* host = fromContext(cx);
    if (host == nullptr) {
        return true;
    }
    State& s = *host->state_;
    if (s.interruptReason == kNotInterrupted && s.callDepth != 0 && !s.exitCalls && s.endLookDue.exchange(false) &&
        engine::Application::endRequested()) {
        // The window is to close: as after a stop request.
        int running = kNotInterrupted;
        s.interruptReason.compare_exchange_strong(running, kStopRequested);
    }
    if (s.interruptReason == kTimedOut && !s.cutTaken && s.callDepth != 0) {
        // The work that runs now is what ran too long.
        s.cutTaken = true;
        s.cutObject->set(s.currentObject->get());
        s.cutFunction->set(s.currentFunction->get());
        s.cutName = s.currentName;
        s.cutScript = host->componentModelOfCurrentObject() ? nullptr : host->scriptRunningNow();
    }
    if (s.interruptReason == kNotInterrupted && s.callDepth != 0 && !s.checkingMemory &&
        s.memoryCheckDue.exchange(false)) {
        s.checkingMemory = true;
        const bool exceeded = host->scriptMemoryExceeded();
        s.checkingMemory = false;
        int running = kNotInterrupted;
        // The running call took the scripts there: it began within what
        // they may hold, and so did each call it made.
        if (exceeded && s.interruptReason.compare_exchange_strong(running, kOutOfMemory)) {
            host->keepOverrun();
            s.overrunScript = host->componentModelOfCurrentObject() ? nullptr : host->scriptRunningNow();
        }
    }
    return s.interruptReason == kNotInterrupted;
}

void VxScriptController::onPromiseRejection(JSContext* cx, bool, JS::HandleObject promise,
                                            JS::PromiseRejectionHandlingState state, void* data)
{
    auto* host = static_cast<VxScriptController*>(data);
    auto& rejections = host->state_->unhandledRejections;
    if (state == JS::PromiseRejectionHandlingState::Unhandled) {
        auto kept = std::make_unique<KeptWork>(cx);
        kept->object = promise;
        host->currentWork(&kept->owner, &kept->function, &kept->name);
        rejections.push_back(std::move(kept));
        return;
    }
    for (auto entry = rejections.begin(); entry != rejections.end(); ++entry) {
        if ((*entry)->object.get() == promise) {
            rejections.erase(entry);
            return;
        }
    }
}

void VxScriptController::watch()
{
    State& s = *state_;
    std::unique_lock<std::mutex> lock(s.mutex);
    while (!s.watchdogEnds) {
        s.wake.wait_for(lock, kWatchInterval);
        if (!s.callRunning) {
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (engine::Application::stopRequested() && !s.exitCalls) {
            s.interruptReason = kStopRequested;
        } else if (s.interruptReason != kNotInterrupted) {
            // A cut stays a cut: script code that the stopped call runs
            // after it (the function around what was cut, a native that
            // went on, the next job) is stopped at its next look.
        } else if (now - s.callStart > (s.exitCalls ? s.exitLimit : s.timeLimit)) {
            s.interruptReason = kTimedOut;
        } else {
            bool look = false;
            // A close of the window is seen by the loop's thread only: a
            // long call has it look.
            if (!s.exitCalls && now - s.callStart >= kEndLookInterval && now - s.endLookedAt >= kEndLookInterval) {
                s.endLookedAt = now;
                s.endLookDue = true;
                look = true;
            }
            // The engine's figures are read on the main thread, which an
            // interruption holds up: only once the program grew (a call
            // begins within what the scripts may hold).
            const std::uint64_t resident = residentBytes();
            if (resident < s.lookedAtResident + kMemoryLookStepBytes) {
                s.lookedAtResident = std::min(s.lookedAtResident, resident);
            } else {
                s.lookedAtResident = resident;
                s.memoryCheckDue = true;
                look = true;
            }
            if (!look) {
                continue;
            }
        }
        JS_RequestInterruptCallback(s.cx);
    }
}

void VxScriptController::finishOutermostCall()
{
    State& s = *state_;
    JSContext* cx = s.cx;
    if (s.interruptReason == kNotInterrupted) {
        // The jobs run as part of the call: the watchdog still watches.
        runJobs();
        reportPendingException();
        // Judged with the jobs it left.
        checkEndedCall();
    }
    tellRejections();
    std::chrono::milliseconds limit;
    int reason;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.callRunning = false;
        reason = s.interruptReason.exchange(kNotInterrupted);
        limit = s.exitCalls ? s.exitLimit : s.timeLimit;
        if (s.exitCalls && reason == kTimedOut) {
            s.exitCallTimedOut = true;
        }
    }
    if (reason == kTimedOut) {
        // What ran too long: the work the cut was taken in, else (no script
        // code ran after the time-out) the outermost call's own.
        JS::RootedObject owner(cx, s.cutTaken ? s.cutObject->get() : s.currentObject->get());
        JS::RootedValue function(cx, s.cutTaken ? s.cutFunction->get() : s.currentFunction->get());
        const std::string name = s.cutTaken ? s.cutName : s.currentName;
        ++s.errorCount;
        // A component's function is named with its component.
        std::shared_ptr<VxComponentScriptSource> component =
            owner ? VxScriptClassTable::componentSourceOf(owner) : nullptr;
        if (!component && s.cutTaken) {
            component = s.cutScript;
        }
        std::string where;
        if (component) {
            const VxComponentScriptSource::OwnerKind ownerKind = component->ownerKind();
            where = " [";
            if (ownerKind != VxComponentScriptSource::OwnerKind::kNone) {
                where += (ownerKind == VxComponentScriptSource::OwnerKind::kScene ? "scene: " : "asset: ") +
                         component->ownerName() + ", ";
            }
            where += "component: " + component->componentName() +
                     ", function: " + (name.empty() ? std::string("(script body)") : name) + "]";
        }
        log("E: script timed out after %g s%s", static_cast<double>(limit.count()) / 1000.0, where.c_str());
        markTimedOut(owner, function, name);
    }
    s.cutTaken = false;
    s.cutObject->set(nullptr);
    s.cutFunction->setUndefined();
    s.cutName.clear();
    s.cutScript.reset();
    if (s.overrun) {
        letGoOfOverrun();
    }
}

void VxScriptController::runJobs()
{
    State& s = *state_;
    JSContext* cx = s.cx;
    JobQueue& queue = *s.jobs;
    if (queue.draining || s.callDepth == 0) {
        return;
    }
    queue.draining = true;
    // Once the call is stopped, the jobs left wait for the next call's end;
    // those of work that is stopped meanwhile are dropped then.
    while (s.interruptReason == kNotInterrupted) {
        std::unique_ptr<KeptWork> kept = queue.take();
        if (!kept) {
            break;
        }
        JS::RootedObject job(cx, kept->object);
        JS::RootedObject owner(cx, kept->owner);
        JS::RootedValue function(cx, kept->function);
        const std::string name = std::move(kept->name);
        kept.reset();
        if (workStopped(owner, function, name)) {
            continue;
        }
        Watch work(*this, owner, function, name.c_str());
        JSAutoRealm realm(cx, job);
        JS::RootedValue ignored(cx);
        if (!JS::Call(cx, JS::UndefinedHandleValue, job, JS::HandleValueArray::empty(), &ignored)) {
            // A job stopped by the host leaves nothing pending.
            reportPendingException();
        }
    }
    queue.draining = false;
}

void VxScriptController::tellRejections()
{
    State& s = *state_;
    JSContext* cx = s.cx;
    if (s.unhandledRejections.empty()) {
        return;
    }
    // Rejections that the texts' own script code makes wait for the next
    // call's end.
    std::vector<std::unique_ptr<KeptWork>> rejections;
    rejections.swap(s.unhandledRejections);
    for (const std::unique_ptr<KeptWork>& kept : rejections) {
        JS::RootedObject promise(cx, kept->object);
        JS::RootedObject owner(cx, kept->owner);
        JS::RootedValue function(cx, kept->function);
        if (workStopped(owner, function, kept->name)) {
            continue;
        }
        // The text is made (a reason's toString) as work of the script that
        // rejected the promise, and its line names that script.
        Watch work(*this, owner, function, kept->name.c_str());
        JSAutoRealm realm(cx, promise);
        JS::RootedValue reason(cx, JS::GetPromiseResult(promise));
        std::string text = "Uncaught (in promise)";
        JS::RootedString string(cx, JS::ToString(cx, reason));
        JS::UniqueChars bytes = string ? JS_EncodeStringToUTF8(cx, string) : nullptr;
        if (bytes) {
            text += std::string(" ") + bytes.get();
        }
        JS_ClearPendingException(cx);
        reportHostError(text);
    }
}
