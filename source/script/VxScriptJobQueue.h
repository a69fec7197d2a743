#pragma once

#include <js/Promise.h>
#include <js/RootingAPI.h>
#include <js/TypeDecls.h>
#include <js/Value.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class VxScriptController;

// The engine's queue of promise jobs, with the promises rejected and not yet
// handled. The host runs the jobs where the outermost call ends, each as work
// of the script whose work made it, and then logs the rejections that no
// script handled, each text made as work of the script whose work rejected
// the promise. Main thread only.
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
    };
    class Saved;

    std::unique_ptr<KeptWork> keep(JSContext* cx, JS::HandleObject object) const;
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
