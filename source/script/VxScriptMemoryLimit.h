#pragma once

#include <js/CallArgs.h>
#include <js/GCAPI.h>
#include <js/RootingAPI.h>
#include <js/TypeDecls.h>
#include <js/Value.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxComponentScriptSource;
class VxScriptController;

// What the scripts may hold in all, by the engine's own count (its heap of
// objects and what they hold beside it: the elements of arrays, the
// characters of strings, the contents of array buffers), and the stop of the
// call that takes them past it: told once per script ("out of memory") and
// not called again. Main thread only.
class VxScriptMemoryLimit {
public:
    // How much the program grows before the running call's memory is looked
    // at again.
    static constexpr std::uint64_t kLookStepBytes = 16ull * 1024 * 1024;

    explicit VxScriptMemoryLimit(VxScriptController& host);
    VxScriptMemoryLimit(const VxScriptMemoryLimit&) = delete;
    VxScriptMemoryLimit& operator=(const VxScriptMemoryLimit&) = delete;

    // Starts counting on the host's context, whose global object is given.
    void start(JSContext* cx, JS::HandleObject global);
    // Lets go of every root (before the context goes).
    void stop();

    // See VxScriptController::setHeapLimit.
    void setHeapLimit(std::uint64_t bytes);
    // What the scripts hold by that count (garbage too, until it is
    // collected), with what the queue of their promise jobs holds; 0 when it
    // cannot be read.
    std::uint64_t scriptBytes() const;

    // An outermost call begins: what a script stopped for memory let go of
    // is collected (unless `mayCollect` is false: the program ends), and the
    // call's growth is counted from here.
    void beginCall(bool mayCollect);
    // Whether the scripts hold more than they may, or grew by more than a
    // call may since the outermost call began, once their garbage is
    // collected.
    bool exceeded();
    // The same, looked at from an interruption of the running call; given
    // that the program grew by a look's step since the last look.
    bool lookAtInterruption(bool programGrew);
    // Whether the memory is being looked at (its collection runs).
    bool checking() const { return m_checking; }
    // Whether the innermost call, just ended, took the scripts past what
    // they may hold; it is then told and let go at once. Not once the
    // program is asked to end (the collection of a full heap takes long).
    bool checkEndedCall();
    // Keeps the work under way (its object, function and name) as the one
    // that took the scripts past what they may hold; `script` is the script
    // whose code ran then (seen at an interruption), or null.
    void keepOverrun(std::shared_ptr<VxComponentScriptSource> script);
    // Tells the call kept by keepOverrun, stops its script from being
    // called again and lets go of what the script's object holds; the next
    // call collects it. When the code that ran was another script's (a
    // setter it put on a shared prototype), that script is told and stopped,
    // and the work it ran in is cut for this once.
    void letGoOfOverrun();
    // The same when a call was kept.
    void letGoOfPendingOverrun();
    // Whether a call of the object is never made again (its script took the
    // scripts past their limit).
    bool stopped(JSObject* object) const;
    // What stopped work let go of is collected where the next call begins.
    void collectBeforeNextCall() { m_collectionDue = true; }

private:
    // What the scripts may hold: the heap limit, or what was left past it
    // when no script's scope let it go (see m_heldPastLimit).
    std::uint64_t allowedScriptBytes() const;
    // Lowers what was left past the limit as the count shows it going.
    void followHeldPastLimit(std::uint64_t bytes);
    static void onGarbageCollection(JSContext* cx, JSGCStatus status, JS::GCReason reason, void* data);

    VxScriptController& m_host;
    JSContext* m_cx = nullptr;
    // The engine's account of its memory, whose getters (of "gcBytes" and
    // "mallocBytes") give the figures of the moment.
    std::unique_ptr<JS::PersistentRootedObject> m_memoryInfo;
    std::unique_ptr<JS::PersistentRootedObject> m_figureGetters[2];
    // Their natives, where the engine confirms them (else null: the getter
    // is called through the engine).
    JSNative m_figureNatives[2] = {};
    // What young objects may hold beside them at the most (the nursery at
    // its largest): further than this from the limits, they need not be
    // looked at.
    std::uint64_t m_youngBound = 0;
    // What the scripts may hold in all (scriptBytes).
    std::uint64_t m_heapLimit;
    // What the scripts held when the running call started (scriptBytes;
    // 0: not known, the call is not judged by its growth).
    std::uint64_t m_callStartBytes = 0;
    // What they held at the running call's last look at an interruption.
    std::uint64_t m_lookedAtBytes = 0;
    // What the scripts may hold past the heap limit, with kLookStepBytes to
    // spare (0: nothing), while memory no script's scope lets go of stays
    // there: what a script kept in the global object before it was stopped,
    // or what native code made between calls. The calls after are judged by
    // what they add to it, not by what they found, and it goes down with the
    // count.
    std::uint64_t m_heldPastLimit = 0;
    // The call that took the scripts past what they may hold, kept by
    // keepOverrun until letGoOfOverrun (no object: a script run whole).
    bool m_overrun = false;
    std::unique_ptr<JS::PersistentRootedObject> m_overrunObject;
    std::unique_ptr<JS::PersistentRootedValue> m_overrunFunction;
    std::string m_overrunName;
    std::uint32_t m_overrunWorkScript = 0;
    // The script whose code ran when the overrun was seen at an
    // interruption.
    std::shared_ptr<VxComponentScriptSource> m_overrunScript;
    // A script was stopped for memory since the last call began; the next
    // one collects what it let go of.
    bool m_collectionDue = false;
    // The memory is being looked at.
    bool m_checking = false;
    // The script components' objects whose scripts took the scripts past
    // their limit; none of their functions is called again. Forgotten once
    // their components are gone.
    std::vector<std::unique_ptr<JS::PersistentRootedObject>> m_stopped;
};
