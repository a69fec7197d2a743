#pragma once

#include "script/VxPlainLookup.h"

#include <js/RootingAPI.h>
#include <js/TypeDecls.h>
#include <js/Value.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class JSErrorReport;
struct JSClass;
namespace JS {
class HandleValueArray;
}

class VxComponentScript;
class VxComponentScriptSource;
class VxScriptCallback;
class VxScriptErrorReporter;
class VxScriptJobQueue;
class VxScriptMemoryLimit;
class VxScriptValue;
class VxScriptWatch;

// The script host: the one JavaScript engine context of the program, with its
// global object, the start-up scripts, the global functions that every script
// sees, calls of named script functions on behalf of native code, the compiled
// scripts of the script components (one per model id) and the log lines of
// script errors. Main thread only.
//
// It is made on first use and lives until the process ends; the engine is
// initialised once per process and shut down at exit.
class VxScriptController {
public:
    // Finds a script component's model by id, for error lines; null when
    // there is none.
    using ComponentModelLookup = std::function<std::shared_ptr<VxComponentScriptSource>(uint32_t modelId)>;

    // Number of script-side constructors that start-up looks up:
    // 0 JSVec3, 1 JSVec2, 2 JSAABB, 3 JSOBB, 4 JSRay.
    static constexpr uint8_t kConstructorCount = 5;

    // The host, started on first use.
    static VxScriptController* getInstance();
    // True when the host exists; never starts it.
    static bool hasInstance();
    // The host that owns a context (natives reach it this way).
    static VxScriptController* fromContext(JSContext* cx);
    // The folder that holds init.js and Event.js: "scripts" beside the
    // executable unless set before the host starts.
    static void setStartupScriptFolder(const std::string& folder);
    static std::string startupScriptFolder();
    // Empty when that folder holds init.js and Event.js; else why the host
    // could not start, naming the folder looked in: "no start-up scripts in
    // <folder>: the folder is missing", "…: it has no init.js" or "…: cannot
    // read <folder>/init.js: Permission denied".
    static std::string missingStartupScripts();
    // Ends the host and its engine context. Called at exit; a later
    // getInstance() starts a new host.
    static void destroyInstance();

    ~VxScriptController();
    VxScriptController(const VxScriptController&) = delete;
    VxScriptController& operator=(const VxScriptController&) = delete;

    // Null when start-up could not make it.
    JSContext* context() const;
    // The global object, or null.
    JSObject* global() const;

    // Evaluates UTF-8 source text in the global object, without a file name;
    // the value is dropped. Errors are logged.
    bool evaluate(const std::string& source);

    // Calls the named function property of a script object. True when the
    // call succeeded; its value goes to `result`. A missing property logs a
    // warning unless silent (and sets `missing` when given); a failing call
    // logs the script error. Once the program is asked to end, no call is
    // made (false), except under ExitCalls; a call under way then ends at
    // once, as it does when the window is to close (outside ExitCalls).
    // The lookup of the function is part of the call where it can run script
    // code (a getter, a Proxy's trap on the way): one that runs too long
    // keeps the function from being looked up again; a lookup that meets
    // plain properties only runs none and costs no more than the engine's
    // own. Under ExitCalls, a script component whose script was cut for
    // running too long is not called (one line says so).
    bool callFunctionWithResult(JS::HandleObject object, const char* name, const JS::HandleValueArray& args,
                                JS::MutableHandleValue result, bool silent, bool* missing = nullptr);
    bool callFunction(JS::HandleObject object, const char* name, const JS::HandleValueArray& args, bool silent,
                      bool* missing = nullptr);

    // Native work that can run script code — a read of a script object's
    // properties (its getters, a Proxy's traps), a conversion of a script
    // value (valueOf, toString), a script-side constructor — done for the
    // script of `owner` (a script object whose script the work is taken to
    // be; the one a held value or callback names) under `name` (what error
    // lines and the time limit's line call it, as a function's name): inside
    // the host's watch while it lives. Within a call it is part of that call
    // (its time limit, its stops), outside calls a watched call of its own.
    // Error lines, a time-out and a stop for memory name the owner's script;
    // work that ran too long is not done again for that owner and name (nor
    // is the owner's function of that name called again), and none is done
    // for a script stopped for memory or once the program is asked to end
    // (outside ExitCalls): allowed() is false then, and the work is skipped.
    class Watch {
    public:
        Watch(VxScriptController& host, JS::HandleObject owner, const char* name);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        bool allowed() const { return m_open; }

    private:
        friend class VxScriptController;
        friend class VxScriptValue;
        friend class VxScriptJobQueue;
        // Opens whatever was asked: a call of `function` (undefined: work
        // of no function) made current with its owner, or, without an
        // owner, work that keeps the current owner (a constructor within a
        // call, code run in the global object) unless it is work of its
        // own (`own`: a promise job, a rejection's text), done for the
        // script of model id `script` (0: none) where one is known (a
        // script run whole, a job it queued).
        Watch(VxScriptController& host, JS::HandleObject owner, JS::HandleValue function, const char* name,
              std::uint32_t script = 0, bool own = false);
        void open(JS::HandleObject owner, JS::HandleValue function, const char* name, std::uint32_t script, bool own);

        VxScriptController& m_host;
        bool m_open = false;
        // The current owner, function and name of the work around this one.
        bool m_switched = false;
        JS::RootedObject m_outerObject;
        JS::RootedValue m_outerFunction;
        std::string m_outerName;
        std::uint32_t m_outerScript = 0;
    };
    // Whether script code may run now: a call or a Watch is under way.
    bool watching() const;

    // Runs a script component's script (compiled once per model id) and
    // returns the native component its `new ComponentScript()` made, or null
    // (always once the program is asked to end).
    // The caller owns the returned component and gives it its model.
    VxComponentScript* createComponentScript(const std::shared_ptr<VxComponentScriptSource>& model);
    // Called once a component script has run (its top-level code, whether
    // it ran through or not), before createComponentScript hands back the
    // component and so before any of the component's functions is called:
    // there the layers above hand the scripts what waited for a function of
    // theirs (the calls it makes are watched as every call is). One for the
    // process, which the setter returns when it replaces it; an empty one
    // calls nothing.
    using ComponentScriptRunHook = std::function<void(VxScriptController& host)>;
    static ComponentScriptRunHook setComponentScriptRunHook(ComponentScriptRunHook hook);

    // The script-side constructor stored under an index by start-up, or null.
    JSObject* jsConstructor(uint8_t index) const;
    // Runs a script-side constructor with the arguments as part of the work
    // under way (a call, a Watch): the object it made, or null when it
    // failed (its error is reported). Outside the host's watch it runs no
    // script code: null, with a line.
    JSObject* construct(JS::HandleObject constructor, const JS::HandleValueArray& args);

    // Where error lines find the model of a script component by id. By
    // default: the model store's registered model of that id, when it is a
    // script component's model.
    void setComponentModelLookup(ComponentModelLookup lookup);

    // Keeps the prototype that declaring a script class returned, for the
    // twins and the natives; prototype() gives it back (null when unknown).
    void keepPrototype(const JSClass* jsClass, JS::HandleObject prototype);
    JSObject* prototype(const JSClass* jsClass) const;

    // Logs one script error or warning as one line: "JS Error [asset: ...",
    // "JS Error [scene: ..." or "E: " followed by the message. Errors (or
    // warnings) of the same place of the same script, whatever their texts
    // (of the same text where no script is named), come at most once a
    // second, with the text of the latest and " (N since the last line)"
    // when it came N times since it was last logged; a count not told yet is
    // told once its second has passed (from the frames of the director's
    // scheduler), or when the host ends.
    void reportError(const char* message, const JSErrorReport* report);
    // Takes the exception that a failed engine call left pending and reports
    // it. A call that failed without an exception reports nothing.
    void reportPendingException();
    // How many script error lines (errors, warnings, time-outs) the host has
    // logged since it started.
    std::uint64_t errorCount() const;
    // How many callbacks native code keeps now (each VxScriptCallback while
    // it lives).
    std::size_t keptCallbacks() const;

    // Where a lookup of a named property of the object goes: to a plain
    // data property (its value in `found`) or to nothing, on a way that
    // runs no script code, which the host's calls by name take; or where
    // script code may run (a getter, a Proxy, an object of no ordinary kind
    // on the way), where they make the lookup part of the call.
    using Lookup = VxPlainLookup::Way;
    Lookup plainLookup(JS::HandleObject object, const char* name, JS::MutableHandleValue found) const;

    // How long one call into the scripts (with the promise jobs it leaves)
    // may run before the watchdog stops it with "E: script timed out after
    // N s", naming the script whose code ran (the innermost scripted
    // frame's) when it is not the work's own: that script is stopped, the
    // work is cut this once; the build setting VX_SCRIPT_TIME_LIMIT_SECONDS
    // unless changed.
    void setTimeLimit(std::chrono::milliseconds limit);
    // What the scripts may hold in all, by the engine's own count (its heap
    // of objects and what they hold beside it: the elements of arrays, the
    // characters of strings, the contents of array buffers); the build
    // setting VX_SCRIPT_HEAP_LIMIT_MEBIBYTES unless changed. What native
    // code allocates for a call (the models a script recolours, say) is not
    // the scripts' memory. The call that takes them past it is stopped
    // ("out of memory", told once per script) and not called again: a
    // script component's object, none of its functions, which it no longer
    // holds, so that what its script kept goes; any other object, that
    // function, as after the time limit.
    void setHeapLimit(std::uint64_t bytes);
    // What the scripts hold by that count (garbage too, until it is
    // collected), 0 when it cannot be read. Main thread.
    std::uint64_t scriptBytes() const;

    // While one lives, calls run although the program is asked to end, each
    // stopped after the given limit instead of the usual one: the program's
    // last words with the scripts (the settings saved at exit).
    class ExitCalls {
    public:
        ExitCalls(VxScriptController& host, std::chrono::milliseconds limit);
        ~ExitCalls();
        ExitCalls(const ExitCalls&) = delete;
        ExitCalls& operator=(const ExitCalls&) = delete;
        // Whether a call made under it was stopped at its limit.
        bool timedOut() const;

    private:
        VxScriptController& m_host;
    };

private:
    friend class VxScriptCallback;
    friend class VxScriptValue;
    friend class VxScriptWatch;
    friend class VxScriptMemoryLimit;
    friend class VxScriptJobQueue;
    friend class VxScriptErrorReporter;
    struct State;

    // The parts of the host: the watch over the work under way with its
    // watchdog, the scripts' memory limit, the queue of promise jobs with
    // the rejections, and the error lines.
    VxScriptWatch& watch() const;
    VxScriptMemoryLimit& memory() const;
    VxScriptJobQueue& jobs() const;
    VxScriptErrorReporter& reporter() const;

    // The object whose function native code is calling (the innermost
    // call's), or null outside calls.
    JSObject* currentObject() const;
    // The owner of the work under way, with its function (undefined: work
    // of no function) and name, and for work of no owner the model id of the
    // script it is done for: what a value or a job made now is kept for.
    void currentWork(JS::MutableHandleObject owner, JS::MutableHandleValue function, std::string* name,
                     std::uint32_t* script = nullptr) const;
    // Whether work for the owner is not done: its script was stopped (for
    // memory, or for what its code did in the work of others), the function
    // ran too long, or (work of no function) the owner's work of that name
    // did, or (work of no owner) the script's.
    bool workStopped(JSObject* owner, const JS::Value& function, const std::string& name,
                     std::uint32_t script = 0) const;
    // The callbacks whose owners a stop for memory reaches (VxScriptCallback
    // keeps itself known while it lives).
    void keepCallback(VxScriptCallback* callback);
    void forgetCallback(VxScriptCallback* callback);
    // The callbacks of the owner let go of its functions (its script was
    // stopped for memory).
    void letGoOfCallbacksOf(JSObject* owner);
    // Calls a kept callback's function on `self` for its owner (null: self),
    // as callFunctionWithResult calls a named function of an object.
    bool callKept(JS::HandleObject self, JS::HandleValue function, JS::HandleObject owner, const char* name,
                  const JS::HandleValueArray& args, JS::MutableHandleValue result);
    // The call of a function found, on `self`, for the owner whose script
    // error lines and stops name: the time limit and the memory count hold
    // it, and a time-out keeps the function from being called again.
    bool callOnBehalf(JS::HandleObject self, JS::HandleValue function, JS::HandleObject owner, const char* name,
                      const JS::HandleValueArray& args, JS::MutableHandleValue result);

    VxScriptController();

    void start();
    void defineGlobalFunctions();
    void initClasses();
    void runStartupScript(const char* fileName);
    void buildConstructors();
    // The program is asked to end and no exit calls are under way: calls
    // into the scripts are not made.
    bool stopping() const;
    // Reports an error that the host itself raises, outside any script.
    void reportHostError(const std::string& message);

    std::unique_ptr<State> state_;
};
