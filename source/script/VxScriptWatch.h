#pragma once

#include <js/RootingAPI.h>
#include <js/TypeDecls.h>
#include <js/Value.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

class VxComponentScriptSource;
class VxScriptController;

// The script host's watch over the work under way in the scripts, and its
// watchdog thread. The outermost call (or piece of native work that can run
// script code) is timed; the watchdog stops it at its time limit, once the
// program is asked to end, and, while it runs long, when the window is to
// close; it has the memory the call takes looked at as the program grows.
// A call's end runs the promise jobs it left and logs what must be logged. It
// keeps the work under way (its owner, function and name) and what ran too
// long, never run again.
class VxScriptWatch {
public:
    // Why the running call was stopped: it ran too long, took the scripts
    // past their memory, the program is to end, or it ran the code of a
    // script that was stopped (cut for this once, told by no line).
    enum Reason : int { kNotInterrupted, kTimedOut, kOutOfMemory, kStopRequested, kStoppedScriptRan };

    explicit VxScriptWatch(VxScriptController& host);
    ~VxScriptWatch();
    VxScriptWatch(const VxScriptWatch&) = delete;
    VxScriptWatch& operator=(const VxScriptWatch&) = delete;

    // Starts the watchdog on the host's context.
    void start(JSContext* cx);
    // Ends the watchdog and lets go of every root (before the context goes).
    void stop();

    // Work begins: the outermost is timed from here, and work within a call
    // is judged by the memory the call took so far.
    void enter();
    // Work ends: the outermost call's end runs its jobs and logs what must
    // be logged (a time-out, rejections, a stop for memory); work within a
    // call is judged by the memory it took.
    void leave();
    // Exchanges the work under way (owner, function, name and the script of
    // owner-less work) with the given one.
    void swapWork(JS::MutableHandleObject owner, JS::MutableHandleValue function, std::string& name,
                  std::uint32_t& script);
    // Whether script code may run now: a call or a Watch is under way.
    bool watching() const { return m_depth != 0; }
    // The object of the work under way (the innermost call's), or null.
    JSObject* currentObject() const;
    // The owner of the work under way, with its function (undefined: work
    // of no function) and name, and, for work of no owner, the model id of
    // the script whose work it is (0: none).
    void currentWork(JS::MutableHandleObject owner, JS::MutableHandleValue function, std::string* name,
                     std::uint32_t* script = nullptr) const;
    // The model id of the script of the work under way when it has no owner
    // (a script run whole, a job it queued), else 0.
    std::uint32_t currentScript() const { return m_currentScript; }

    // Whether the function ran too long, or (work of no function) the
    // owner's work of that name did, or (work of no owner) the script's.
    bool timedOut(JSObject* owner, const JS::Value& function, const std::string& name, std::uint32_t script = 0) const;
    // What ran too long is never run again: the function, or, for work of
    // no function, the owner's work of that name, or, for work of no owner,
    // the script's (the jobs its script run whole left).
    void markTimedOut(JS::HandleObject owner, JS::HandleValue function, const std::string& name,
                      std::uint32_t script = 0);
    // Whether work of the owner was cut for running too long.
    bool cutForTime(JSObject* owner) const;

    // A script whose code ran too long or took the scripts past their memory
    // in the work of another (a getter it put on a shared prototype): none of
    // its functions is called again, its code is not run where the host sees
    // it coming (a lookup's getter), and wherever else it runs it is cut at
    // the watchdog's next look, the work around it for this once. True when
    // it was not stopped before.
    bool stopScript(std::uint32_t script);
    // Whether the script of that model id was stopped so.
    bool scriptStopped(std::uint32_t script) const;
    // Whether the owner is a component whose script was stopped so.
    bool ownerScriptStopped(JSObject* owner) const;
    // Whether any script was stopped so.
    bool anyScriptStopped() const { return !m_stoppedScripts.empty(); }
    // Whether the code that ran is of another script than the work's (both
    // known).
    static bool anotherScript(const std::shared_ptr<VxComponentScriptSource>& running,
                              const std::shared_ptr<VxComponentScriptSource>& worksScript);
    // While one lives, host work whose first script code may be a stopped
    // script's (a lookup's getter, a value type's setter) has the code that
    // runs looked at at every interruption the engine takes, so that a
    // stopped script's code is stopped at its first look, before it loops or
    // keeps memory. Costs nothing while no script is stopped.
    class CloseLook {
    public:
        explicit CloseLook(VxScriptWatch& watch);
        ~CloseLook();
        CloseLook(const CloseLook&) = delete;
        CloseLook& operator=(const CloseLook&) = delete;

    private:
        VxScriptWatch& m_watch;
        bool m_looking;
    };
    // Whether calls at the end are under way (ExitCalls).
    bool exitCallsUnderWay() const { return m_exitCalls; }

    // Whether the running call was stopped (it ends, uncatchably).
    bool interrupted() const { return m_reason != kNotInterrupted; }
    // Stops the running call for the reason unless it is stopped already;
    // true when this stopped it. The interruption itself is asked for apart.
    bool interruptFor(Reason reason);
    void requestInterrupt();
    // Has the running call's memory looked at, at an interruption.
    void askMemoryLook();

    // The program is asked to end and no exit calls are under way: calls
    // into the scripts are not made.
    bool stopping() const;
    void setTimeLimit(std::chrono::milliseconds limit);
    // Calls at exit: run despite a stop request, under a limit of their own.
    void beginExitCalls(std::chrono::milliseconds limit);
    void endExitCalls();
    bool exitCallTimedOut() const;

private:
    // What ran too long: a function, never called again; or, where no
    // function was called (a lookup's getter), an owner's work of a name,
    // never done again; or, where there was no owner, a script's work (a
    // script run whole and its jobs). The owner is kept with a function too.
    struct TimedOutWork {
        std::unique_ptr<JS::PersistentRootedObject> function;
        std::unique_ptr<JS::PersistentRootedObject> owner;
        std::string name;
        std::uint32_t script = 0;
    };

    // The engine's interrupt callback: false (the script ends, uncatchably)
    // once the watchdog stopped the running call, when the memory looked at
    // there is past the limits, or when the window is to close (looked at
    // there while a call runs long, outside the exit calls).
    static bool onInterrupt(JSContext* cx);
    bool interrupt();
    void beginOutermost();
    // Where the outermost call ends: the promise jobs run, rejections that
    // no script handled and a time-out are logged.
    void finishOutermost();
    // The time-out's line and stop: of the script whose code ran at the cut
    // when it is not the owner's (that script is stopped, the owner's work
    // is cut for this once), else of the work that was cut.
    void tellTimeOut(std::chrono::milliseconds limit);
    // Whether the code running now is of a stopped script.
    bool stoppedScriptRunning() const;
    // A call that had run long when the program was asked to end: the
    // script whose code ran then is not run at the end.
    void keepFromTheEnd();
    // The watchdog thread: stops a call that runs too long or while the
    // program is asked to end.
    void run();

    VxScriptController& m_host;
    JSContext* m_cx = nullptr;
    // The work under way: the object whose function native code is calling
    // (the innermost call's), with that function and its name; null outside
    // calls.
    std::unique_ptr<JS::PersistentRootedObject> m_currentObject;
    std::unique_ptr<JS::PersistentRootedValue> m_currentFunction;
    std::string m_currentName;
    std::uint32_t m_currentScript = 0;
    // Main thread: the nesting of calls into the scripts.
    int m_depth = 0;

    // The watchdog and what it watches. The running call's start and its
    // interruption change under the mutex only.
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_ends = false;
    bool m_callRunning = false;
    std::chrono::steady_clock::time_point m_callStart;
    std::chrono::milliseconds m_timeLimit;
    std::atomic<int> m_reason{kNotInterrupted};
    bool m_exitCalls = false;
    std::chrono::milliseconds m_exitLimit{0};
    bool m_exitCallTimedOut = false;
    // The running call's memory is due to be looked at, by the main thread
    // at the interruption asked for with it (the engine's figures are read
    // there): the watchdog asks whenever the program grew by the memory
    // limit's look step since it last asked (the resident figure then is
    // `m_lookedAtResident`; when the call began, the watchdog's last
    // reading), and so does every collection.
    std::atomic<bool> m_memoryCheckDue{false};
    // The watchdog asked for it because the program grew.
    std::atomic<bool> m_programGrew{false};
    std::uint64_t m_lookedAtResident = 0;
    // The watchdog's reading of the program's resident memory at its last
    // look (whether a call ran or not), from the statm file it keeps open.
    std::uint64_t m_lastResident = 0;
    int m_statm = -1;
    // The window's events are due to be looked at for a close, by the main
    // thread at the interruption asked for with it (the events are the
    // loop's): the watchdog asks every so often while a call runs that long,
    // outside the exit calls. When it last asked.
    std::atomic<bool> m_endLookDue{false};
    std::chrono::steady_clock::time_point m_endLookedAt;

    // What the watchdog stopped for running too long: never run again.
    std::vector<TimedOutWork> m_timedOut;
    // Main thread: the work under way when the running call was cut at its
    // time limit (the innermost: what ran too long), once the cut was taken
    // there; the time-out names it.
    bool m_cutTaken = false;
    // The cut was taken after the call had run long (a stop's cut).
    bool m_cutRanLong = false;
    std::unique_ptr<JS::PersistentRootedObject> m_cutObject;
    std::unique_ptr<JS::PersistentRootedValue> m_cutFunction;
    std::string m_cutName;
    std::uint32_t m_cutWorkScript = 0;
    // Main thread: the script whose code ran at the cut (the innermost
    // scripted frame's), or null.
    std::shared_ptr<VxComponentScriptSource> m_cutScript;
    // Main thread: the scripts stopped for what their code did in the work
    // of others (stopScript), by model id; the watchdog has a running call
    // looked at every time while there are any.
    std::unordered_set<std::uint32_t> m_stoppedScripts;
    std::atomic<bool> m_anyScriptStopped{false};
    // Main thread: how many CloseLooks live.
    int m_closeLooks = 0;
};
