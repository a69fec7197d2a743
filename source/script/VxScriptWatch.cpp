#include "script/VxScriptWatch.h"

#include "core/VxLog.h"
#include "engine/platform/Application.h"
#include "script/VxComponentScriptSource.h"
#include "script/VxScriptClassTable.h"
#include "script/VxScriptController.h"
#include "script/VxScriptErrorReporter.h"
#include "script/VxScriptJobQueue.h"
#include "script/VxScriptMemoryLimit.h"

#include <js/Interrupt.h>
#include <jsapi.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// How often the watchdog looks at the running call.
constexpr std::chrono::milliseconds kWatchInterval(20);

// How often a call that runs this long has the window's events looked at
// for a close.
constexpr std::chrono::milliseconds kEndLookInterval(100);

// When a call begins, for its time limit: the kernel's coarse monotonic
// clock (its time at the last tick, read without the processor's counter)
// plus its resolution, so never before the call's true start and at most a
// tick (a few ms) after it; the steady clock reads the same clock finely.
std::chrono::steady_clock::time_point callStartTime()
{
    static const std::chrono::nanoseconds resolution = [] {
        timespec tick{};
        return clock_getres(CLOCK_MONOTONIC_COARSE, &tick) == 0
                   ? std::chrono::seconds(tick.tv_sec) + std::chrono::nanoseconds(tick.tv_nsec)
                   : std::chrono::nanoseconds(-1);
    }();
    timespec now{};
    if (resolution.count() < 0 || clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) {
        return std::chrono::steady_clock::now();
    }
    return std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec) + resolution));
}

// The program's resident memory, read from its statm file (its descriptor,
// kept open), or 0 when it cannot be read.
std::uint64_t residentBytes(int statm)
{
    char text[128];
    const ssize_t length = statm >= 0 ? pread(statm, text, sizeof text - 1, 0) : -1;
    if (length <= 0) {
        return 0;
    }
    text[length] = '\0';
    // The size, then the resident pages.
    char* end = nullptr;
    std::strtoull(text, &end, 10);
    const char* resident = end;
    const unsigned long long pages = std::strtoull(resident, &end, 10);
    if (end == resident) {
        return 0;
    }
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

} // namespace

VxScriptWatch::VxScriptWatch(VxScriptController& host)
    : m_host(host), m_timeLimit(static_cast<std::int64_t>(VX_SCRIPT_TIME_LIMIT_SECONDS * 1000))
{
}

VxScriptWatch::~VxScriptWatch()
{
    stop();
}

void VxScriptWatch::start(JSContext* cx)
{
    m_cx = cx;
    m_currentObject = std::make_unique<JS::PersistentRootedObject>(cx);
    m_currentFunction = std::make_unique<JS::PersistentRootedValue>(cx);
    m_cutObject = std::make_unique<JS::PersistentRootedObject>(cx);
    m_cutFunction = std::make_unique<JS::PersistentRootedValue>(cx);
    JS_AddInterruptCallback(cx, onInterrupt);
    m_statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    m_lastResident = residentBytes(m_statm);
    m_thread = std::thread(&VxScriptWatch::run, this);
}

void VxScriptWatch::stop()
{
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ends = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    if (m_statm >= 0) {
        close(m_statm);
        m_statm = -1;
    }
    m_timedOut.clear();
    m_currentObject.reset();
    m_currentFunction.reset();
    m_cutObject.reset();
    m_cutFunction.reset();
}

// What the scripts hold is looked at where a call begins and where it ends,
// besides the interruptions of a running call, so that the call blamed for
// taking them past their limit is the one that did: one that begins past it
// finds what the call around it took there (that call is stopped), one
// that ends past it took them there itself, however short it was.
void VxScriptWatch::enter()
{
    if (m_depth++ == 0) {
        beginOutermost();
    } else if (!interrupted() && !engine::Application::stopRequested() && m_host.memory().exceeded()) {
        m_host.memory().keepOverrun(nullptr);
        interruptFor(kOutOfMemory);
        requestInterrupt();
    }
}

void VxScriptWatch::leave()
{
    if (m_depth == 1) {
        finishOutermost();
    } else {
        m_host.memory().checkEndedCall();
    }
    --m_depth;
}

void VxScriptWatch::swapWork(JS::MutableHandleObject owner, JS::MutableHandleValue function, std::string& name,
                             std::uint32_t& script)
{
    JSObject* object = m_currentObject->get();
    m_currentObject->set(owner);
    owner.set(object);
    JS::Value value = m_currentFunction->get();
    m_currentFunction->set(function);
    function.set(value);
    m_currentName.swap(name);
    std::swap(m_currentScript, script);
}

JSObject* VxScriptWatch::currentObject() const
{
    return m_currentObject ? m_currentObject->get() : nullptr;
}

void VxScriptWatch::currentWork(JS::MutableHandleObject owner, JS::MutableHandleValue function, std::string* name,
                                std::uint32_t* script) const
{
    owner.set(m_currentObject->get());
    function.set(m_currentFunction->get());
    *name = m_currentName;
    if (script != nullptr) {
        *script = m_currentScript;
    }
}

void VxScriptWatch::beginOutermost()
{
    // A collection of a full heap takes long: not when the program ends.
    m_host.memory().beginCall(!m_exitCalls && !engine::Application::stopRequested());
    m_cutTaken = false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callRunning = true;
    m_callStart = callStartTime();
    // The program's growth is counted from the watchdog's last reading,
    // taken at most one look before: no system call per call.
    m_lookedAtResident = m_lastResident;
    m_memoryCheckDue = false;
    m_programGrew = false;
    m_endLookDue = false;
    m_reason = kNotInterrupted;
    if (engine::Application::stopRequested() && !m_exitCalls) {
        m_reason = kStopRequested;
        requestInterrupt();
    }
}

void VxScriptWatch::finishOutermost()
{
    VxScriptMemoryLimit& memory = m_host.memory();
    if (!interrupted()) {
        // The jobs run as part of the call: the watchdog still watches.
        m_host.jobs().drain();
        m_host.reportPendingException();
        // Judged with the jobs it left.
        memory.checkEndedCall();
    }
    m_host.jobs().tellRejections();
    std::chrono::milliseconds limit;
    int reason;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_callRunning = false;
        reason = m_reason.exchange(kNotInterrupted);
        limit = m_exitCalls ? m_exitLimit : m_timeLimit;
        if (m_exitCalls && reason == kTimedOut) {
            m_exitCallTimedOut = true;
        }
    }
    if (reason == kTimedOut) {
        tellTimeOut(limit);
    } else if (reason == kStopRequested && m_cutTaken && m_cutRanLong) {
        keepFromTheEnd();
    }
    m_cutTaken = false;
    m_cutRanLong = false;
    m_cutObject->set(nullptr);
    m_cutFunction->setUndefined();
    m_cutName.clear();
    m_cutWorkScript = 0;
    m_cutScript.reset();
    memory.letGoOfPendingOverrun();
}

void VxScriptWatch::tellTimeOut(std::chrono::milliseconds limit)
{
    JSContext* cx = m_cx;
    VxScriptErrorReporter& reporter = m_host.reporter();
    // What ran too long: the work the cut was taken in, else (no script
    // code ran after the time-out) the outermost call's own.
    JS::RootedObject owner(cx, m_cutTaken ? m_cutObject->get() : m_currentObject->get());
    JS::RootedValue function(cx, m_cutTaken ? m_cutFunction->get() : m_currentFunction->get());
    const std::string name = m_cutTaken ? m_cutName : m_currentName;
    const std::uint32_t workScript = m_cutTaken ? m_cutWorkScript : m_currentScript;
    // The script whose work it was: the owner's, or, for work of no owner,
    // the one it was done for (a script run whole, its jobs).
    std::shared_ptr<VxComponentScriptSource> worksScript =
        owner ? VxScriptClassTable::componentSourceOf(owner) : reporter.modelOfId(workScript);
    // The code that ran may be another script's (a getter or a setter it put
    // on a shared prototype, a Proxy it put in another's way): that script
    // is named and stopped, and the work it ran in is cut for this once.
    const std::shared_ptr<VxComponentScriptSource> running = m_cutTaken ? m_cutScript : nullptr;
    const bool another = anotherScript(running, worksScript);
    const std::shared_ptr<VxComponentScriptSource> named = worksScript && !another ? worksScript : running;
    std::string where;
    if (named) {
        const VxComponentScriptSource::OwnerKind ownerKind = named->ownerKind();
        where = " [";
        if (ownerKind != VxComponentScriptSource::OwnerKind::kNone) {
            where += (ownerKind == VxComponentScriptSource::OwnerKind::kScene ? "scene: " : "asset: ") +
                     named->ownerName() + ", ";
        }
        where += "component: " + named->componentName() +
                 ", function: " + (name.empty() ? std::string("(script body)") : name) + "]";
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(limit.count()) / 1000.0);
    reporter.tellLine(std::string("E: script timed out after ") + seconds + " s" + where);
    if (another) {
        if (stopScript(running->componentModelId())) {
            log("E: no function of this component's script is called again");
        }
    } else {
        markTimedOut(owner, function, name, owner ? 0 : workScript);
    }
    // The jobs of what is stopped now are dropped, not left to run as the
    // work of whatever call ends next.
    m_host.jobs().dropStopped();
}

bool VxScriptWatch::anotherScript(const std::shared_ptr<VxComponentScriptSource>& running,
                                  const std::shared_ptr<VxComponentScriptSource>& worksScript)
{
    return running && worksScript && running->componentModelId() != worksScript->componentModelId();
}

void VxScriptWatch::keepFromTheEnd()
{
    // The end gives each of its calls little time, and the code that ran
    // this long when the program was asked to end would run as long again
    // (an endless getter or trap that the end's lookups meet): what ran it
    // is not run there, as after a time-out, with no line before the end's.
    JS::RootedObject owner(m_cx, m_cutObject->get());
    const std::shared_ptr<VxComponentScriptSource> worksScript =
        owner ? VxScriptClassTable::componentSourceOf(owner) : nullptr;
    if (anotherScript(m_cutScript, worksScript)) {
        stopScript(m_cutScript->componentModelId());
    } else if (owner) {
        TimedOutWork stopped;
        stopped.owner = std::make_unique<JS::PersistentRootedObject>(m_cx, owner);
        stopped.name = m_cutName;
        m_timedOut.push_back(std::move(stopped));
    }
}

bool VxScriptWatch::timedOut(JSObject* owner, const JS::Value& function, const std::string& name,
                             std::uint32_t script) const
{
    for (const TimedOutWork& stopped : m_timedOut) {
        if (function.isObject() ? stopped.function && stopped.function->get() == &function.toObject()
            : owner != nullptr
                ? !stopped.function && stopped.owner && stopped.owner->get() == owner && stopped.name == name
                : script != 0 && !stopped.function && !stopped.owner && stopped.script == script) {
            return true;
        }
    }
    return false;
}

void VxScriptWatch::markTimedOut(JS::HandleObject owner, JS::HandleValue function, const std::string& name,
                                 std::uint32_t script)
{
    if (m_host.workStopped(owner, function, name, script)) {
        return;
    }
    TimedOutWork stopped;
    if (owner) {
        stopped.owner = std::make_unique<JS::PersistentRootedObject>(m_cx, owner);
    }
    if (function.isObject()) {
        stopped.function = std::make_unique<JS::PersistentRootedObject>(m_cx, &function.toObject());
    } else if (!owner) {
        if (script == 0) {
            // A script run whole of no script: nothing of it is run again
            // anyway.
            return;
        }
        // A script run whole: nothing of it is called again, and the jobs
        // it left are dropped.
        stopped.script = script;
        m_timedOut.push_back(std::move(stopped));
        return;
    }
    // Called again, it would stop the game for as long once more.
    log("E: \"%s\" is not called again for this component", name.c_str());
    stopped.name = name;
    m_timedOut.push_back(std::move(stopped));
}

bool VxScriptWatch::cutForTime(JSObject* owner) const
{
    for (const TimedOutWork& stopped : m_timedOut) {
        if (stopped.owner && stopped.owner->get() == owner) {
            return true;
        }
    }
    return false;
}

bool VxScriptWatch::stopScript(std::uint32_t script)
{
    if (script == 0 || !m_stoppedScripts.insert(script).second) {
        return false;
    }
    m_anyScriptStopped = true;
    return true;
}

bool VxScriptWatch::scriptStopped(std::uint32_t script) const
{
    return script != 0 && !m_stoppedScripts.empty() && m_stoppedScripts.count(script) != 0;
}

bool VxScriptWatch::ownerScriptStopped(JSObject* owner) const
{
    if (m_stoppedScripts.empty() || owner == nullptr) {
        return false;
    }
    const std::shared_ptr<VxComponentScriptSource> script = VxScriptClassTable::componentSourceOf(owner);
    return script && m_stoppedScripts.count(script->componentModelId()) != 0;
}

VxScriptWatch::CloseLook::CloseLook(VxScriptWatch& watch) : m_watch(watch), m_looking(watch.anyScriptStopped())
{
    if (m_looking) {
        ++m_watch.m_closeLooks;
        m_watch.requestInterrupt();
    }
}

VxScriptWatch::CloseLook::~CloseLook()
{
    if (m_looking) {
        --m_watch.m_closeLooks;
    }
}

bool VxScriptWatch::stoppedScriptRunning() const
{
    return !m_stoppedScripts.empty() && scriptStopped(m_host.reporter().scriptIdRunningNow());
}

bool VxScriptWatch::interruptFor(Reason reason)
{
    int running = kNotInterrupted;
    return m_reason.compare_exchange_strong(running, reason);
}

void VxScriptWatch::requestInterrupt()
{
    JS_RequestInterruptCallback(m_cx);
}

void VxScriptWatch::askMemoryLook()
{
    m_memoryCheckDue = true;
    requestInterrupt();
}

bool VxScriptWatch::stopping() const
{
    return engine::Application::stopRequested() && !m_exitCalls;
}

void VxScriptWatch::setTimeLimit(std::chrono::milliseconds limit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timeLimit = limit;
}

void VxScriptWatch::beginExitCalls(std::chrono::milliseconds limit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_exitCalls = true;
    m_exitLimit = limit;
    m_exitCallTimedOut = false;
}

void VxScriptWatch::endExitCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_exitCalls = false;
}

bool VxScriptWatch::exitCallTimedOut() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_exitCallTimedOut;
}

bool VxScriptWatch::onInterrupt(JSContext* cx)
{
    VxScriptController* host = VxScriptController::fromContext(cx);
    return host == nullptr || host->watch().interrupt();
}

bool VxScriptWatch::interrupt()
{
    if (!interrupted() && m_depth != 0 && !m_exitCalls && m_endLookDue.exchange(false) &&
        engine::Application::endRequested()) {
        // The window is to close: as after a stop request.
        interruptFor(kStopRequested);
    }
    if (!interrupted() && m_depth != 0 && m_anyScriptStopped) {
        if (stoppedScriptRunning()) {
            // A stopped script's code runs in the work of another (its
            // setter on a shared prototype): that work is cut for this once.
            interruptFor(kStoppedScriptRan);
        } else if (m_closeLooks != 0) {
            // Host work that may run one next: looked at again at the next
            // look.
            requestInterrupt();
        }
    }
    VxScriptErrorReporter& reporter = m_host.reporter();
    if ((m_reason == kTimedOut || m_reason == kStopRequested) && !m_cutTaken && m_depth != 0) {
        // The work that runs now is what ran too long (or what runs when
        // the program is asked to end), and the code that runs now is the
        // script's that made it so.
        m_cutTaken = true;
        // A call that has run a tenth of its time limit when the program is
        // asked to end (a second of the player's ten) is kept from the
        // calls at the end, as one that ran too long.
        m_cutRanLong = std::chrono::steady_clock::now() - m_callStart >= m_timeLimit / 10;
        m_cutObject->set(m_currentObject->get());
        m_cutFunction->set(m_currentFunction->get());
        m_cutName = m_currentName;
        m_cutWorkScript = m_currentScript;
        m_cutScript = reporter.scriptRunningNow();
    }
    VxScriptMemoryLimit& memory = m_host.memory();
    if (!interrupted() && m_depth != 0 && !memory.checking() && m_memoryCheckDue.exchange(false)) {
        // The running call took the scripts there: it began within what
        // they may hold, and so did each call it made.
        if (memory.lookAtInterruption(m_programGrew.exchange(false)) && interruptFor(kOutOfMemory)) {
            memory.keepOverrun(reporter.scriptRunningNow());
        }
    }
    if (!interrupted()) {
        return true;
    }
    // The code stopped here may be under a native that swallows the stop
    // (bezierPoint gives null) and goes back to the script code around it:
    // that code is stopped at its next look. The watchdog's next ask would
    // come too late for a loop that spends its time in what is swallowed,
    // and would be swallowed again.
    requestInterrupt();
    return false;
}

void VxScriptWatch::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_ends) {
        m_wake.wait_for(lock, kWatchInterval);
        // Read at every look, whether a call runs or not, for the calls
        // that begin before the next; not under the lock, which the calls'
        // beginnings and ends take.
        lock.unlock();
        const std::uint64_t resident = residentBytes(m_statm);
        lock.lock();
        m_lastResident = resident;
        if (!m_callRunning) {
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (engine::Application::stopRequested() && !m_exitCalls) {
            m_reason = kStopRequested;
        } else if (interrupted()) {
            // A cut stays a cut: script code that the stopped call runs
            // after it (the function around what was cut, a native that
            // went on, the next job) is stopped at its next look.
        } else if (now - m_callStart > (m_exitCalls ? m_exitLimit : m_timeLimit)) {
            m_reason = kTimedOut;
        } else {
            // A stopped script's code is looked for wherever it runs.
            bool look = m_anyScriptStopped;
            // A close of the window is seen by the loop's thread only: a
            // long call has it look.
            if (!m_exitCalls && now - m_callStart >= kEndLookInterval && now - m_endLookedAt >= kEndLookInterval) {
                m_endLookedAt = now;
                m_endLookDue = true;
                look = true;
            }
            // The engine's figures are read on the main thread, which an
            // interruption holds up: only once the program grew (a call
            // begins within what the scripts may hold).
            if (resident < m_lookedAtResident + VxScriptMemoryLimit::kLookStepBytes) {
                m_lookedAtResident = std::min(m_lookedAtResident, resident);
            } else {
                m_lookedAtResident = resident;
                m_programGrew = true;
                m_memoryCheckDue = true;
                look = true;
            }
            if (!look) {
                continue;
            }
        }
        requestInterrupt();
    }
}
