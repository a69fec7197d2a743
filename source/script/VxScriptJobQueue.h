#pragma once

#include <js/Promise.h>
#include <js/RootingAPI.h>
#include <js/TypeDecls.h>
#include <js/Value.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class VxScriptController;

// The engine's queue of promise jobs, with the promises rejected and not yet
// handled. A job belongs to the script whose code queued it: the work under
// way then (its owner, or, for work of no owner, the script it was done for:
// a script run whole), unless the code was another script's (a getter it put
// on a shared prototype), whose work it is then. The host runs the jobs where
// the outermost call ends, each as its script's work, never as the work of
// the call under way, and then logs the rejections that no script handled,
// each text made as work of the script whose work rejected the promise. What
// the queue holds counts as the scripts' memory. Main thread only.
class VxScriptJobQueue final : public JS::JobQueue {
public:
    explicit VxScriptJobQueue(VxScriptController& host);
    ~VxScriptJobQueue() override;
    VxScriptJobQueue(const VxScriptJobQueue&) = delete;
    VxScriptJobQueue& operator=(const VxScriptJobQueue&) = delete;

    // Makes this the context's job queue and its tracker of rejections.
    void install(JSContext* cx);

    JSObject* getIncumbentGlobal(JSContext* cx) override;
    bool enqueuePromiseJob(JSContext* cx, JS::HandleObject promise, JS::HandleObject job,
                           JS::HandleObject allocationSite, JS::HandleObject incumbentGlobal) override;
    void runJobs(JSContext* cx) override;
    bool empty() const override;

    // Runs the jobs, each as work of the script whose work made it, until
    // none is left or the call is stopped.
    void drain();
    // Logs the rejections that no script handled.
    void tellRejections();
    // Drops every job and rejection (the host ends).
    void clear();
    // Drops the jobs of work that is stopped (it ran too long, its script
    // was stopped), at once, not where the next call ends.
    void dropStopped();
    // What the queue holds beside the jobs' objects, in bytes.
    std::uint64_t heldBytes() const;

private:
    // A script object that native code keeps for later (a promise job, a
    // rejected promise) with the work under way when it was made: its
    // owner, function and name.
    struct KeptWork {
        explicit KeptWork(JSContext* cx);
        JS::PersistentRootedObject object;
        JS::PersistentRootedObject owner;
        JS::PersistentRootedValue function;
        std::string name;
        // The model id of the script of work of no owner (0: none).
        std::uint32_t script = 0;
    };
    class Saved;

    std::unique_ptr<KeptWork> keep(JSContext* cx, JS::HandleObject object) const;
    // Whether the work kept with a job or a rejection is stopped.
    bool stopped(const KeptWork& kept) const;

    js::UniquePtr<SavedJobQueue> saveJobQueue(JSContext* cx) override;
    static void onPromiseRejection(JSContext* cx, bool mutedErrors, JS::HandleObject promise,
                                   JS::PromiseRejectionHandlingState state, void* data);

    VxScriptController& m_host;
    std::deque<std::unique_ptr<KeptWork>> m_jobs;
    // Jobs run one drain at a time.
    bool m_draining = false;
    // Promises rejected with no handler yet, each with the work that
    // rejected it.
    std::vector<std::unique_ptr<KeptWork>> m_unhandledRejections;
};
