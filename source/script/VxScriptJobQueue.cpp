/*
 * Holds the promise jobs that the engine hands over and the rejections nobody has handled yet,
 * each with the work that was under way when it arose. That record lets a job run later under the
 * watch of the script that caused it, and lets errors name that script. Jobs run in the order they
 * came, when the engine or the host asks for a drain; rejections are told by a separate call.
 */
#include "script/VxScriptJobQueue.h"

#include "script/VxScriptController.h"
#include "script/VxScriptWatch.h"

#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/String.h>
#include <jsapi.h>

#include <utility>

VxScriptJobQueue::KeptWork::KeptWork(JSContext* cx) : object(cx), owner(cx), function(cx) {}

// The debugger's own jobs run apart from the game's (unused here: no debugger
// is attached).
class VxScriptJobQueue::Saved final : public JS::JobQueue::SavedJobQueue {
public:
    // The moved-from deque is cleared to make it surely empty. On destruction the old jobs replace
    // whatever the queue holds by then; the list of rejections is not set aside.
    explicit Saved(VxScriptJobQueue& queue) : m_queue(queue), m_jobs(std::move(queue.m_jobs)) { queue.m_jobs.clear(); }
    ~Saved() override { m_queue.m_jobs = std::move(m_jobs); }

private:
    VxScriptJobQueue& m_queue;
    std::deque<std::unique_ptr<KeptWork>> m_jobs;
};

VxScriptJobQueue::VxScriptJobQueue(VxScriptController& host) : m_host(host) {}

VxScriptJobQueue::~VxScriptJobQueue() = default;

// The engine keeps this bare pointer for both the queue and the callback, so the object must stay
// alive as long as the engine can use either.
void VxScriptJobQueue::install(JSContext* cx)
{
    JS::SetJobQueue(cx, this);
    JS::SetPromiseRejectionTrackerCallback(cx, onPromiseRejection, this);
}

JSObject* VxScriptJobQueue::getIncumbentGlobal(JSContext* cx)
{
    return JS::CurrentGlobalOrNull(cx);
}

// The owner, function and name are read now, because by the time the job runs other work is
// current.
std::unique_ptr<VxScriptJobQueue::KeptWork> VxScriptJobQueue::keep(JSContext* cx, JS::HandleObject object) const
{
    auto kept = std::make_unique<KeptWork>(cx);
    kept->object = object;
    m_host.currentWork(&kept->owner, &kept->function, &kept->name);
    return kept;
}

bool VxScriptJobQueue::enqueuePromiseJob(JSContext* cx, JS::HandleObject, JS::HandleObject job, JS::HandleObject,
                                         JS::HandleObject)
{
    m_jobs.push_back(keep(cx, job));
    return true;
}

void VxScriptJobQueue::runJobs(JSContext*)
{
    // Uses the same guards as a direct drain, so it may return with jobs still queued.
    drain();
}

bool VxScriptJobQueue::empty() const
{
    return m_jobs.empty();
}

js::UniquePtr<JS::JobQueue::SavedJobQueue> VxScriptJobQueue::saveJobQueue(JSContext* cx)
{
    auto saved = js::MakeUnique<Saved>(*this);
    // A null result has to come with a reported error. The constructor has not run in that case,
    // so the jobs are still in the queue.
    if (!saved) {
        JS_ReportOutOfMemory(cx);
    }
    return saved;
}

void VxScriptJobQueue::clear()
{
    m_jobs.clear();
    m_unhandledRejections.clear();
}

void VxScriptJobQueue::drain()
{
    JSContext* cx = m_host.context();
    const VxScriptWatch& watch = m_host.watch();
    // A job that leads back here returns at once, and the outer loop picks up what it queued: if A
    // queues C while B waits, the order is A, B, C.
    if (m_draining || !watch.watching()) {
        return;
    }
    m_draining = true;
    // Once the call is stopped, the jobs left wait for the next call's end;
    // those of work that is stopped meanwhile are dropped then.
    while (!watch.interrupted() && !m_jobs.empty()) {
        // The job leaves the queue and its parts move to local roots before it runs, since running
        // it can change the queue. The name is declared before the watch, which is given a pointer
        // into it.
        std::unique_ptr<KeptWork> kept = std::move(m_jobs.front());
        m_jobs.pop_front();
        JS::RootedObject job(cx, kept->object);
        JS::RootedObject owner(cx, kept->owner);
        JS::RootedValue function(cx, kept->function);
        const std::string name = std::move(kept->name);
        kept.reset();
        if (m_host.workStopped(owner, function, name)) {
            continue;
        }
        VxScriptController::Watch work(m_host, owner, function, name.c_str());
        JSAutoRealm realm(cx, job);
        JS::RootedValue ignored(cx);
        // A job that throws is reported while its watch is still open, then the loop goes on with
        // the next one.
        if (!JS::Call(cx, JS::UndefinedHandleValue, job, JS::HandleValueArray::empty(), &ignored)) {
            // A job stopped by the host leaves nothing pending.
            m_host.reportPendingException();
        }
    }
    m_draining = false;
}

void VxScriptJobQueue::onPromiseRejection(JSContext* cx, bool, JS::HandleObject promise,
                                          JS::PromiseRejectionHandlingState state, void* data)
{
    auto* queue = static_cast<VxScriptJobQueue*>(data);
    auto& rejections = queue->m_unhandledRejections;
    if (state == JS::PromiseRejectionHandlingState::Unhandled) {
        rejections.push_back(queue->keep(cx, promise));
        return;
    }
    // The promise got a handler after all, as when catch is added after the rejection. Its entry
    // goes, so it is not told; a promise no longer listed changes nothing.
    for (auto entry = rejections.begin(); entry != rejections.end(); ++entry) {
        if ((*entry)->object.get() == promise) {
            rejections.erase(entry);
            return;
        }
    }
}

void VxScriptJobQueue::tellRejections()
{
    JSContext* cx = m_host.context();
    if (m_unhandledRejections.empty()) {
        return;
    }
    // Rejections that the texts' own script code makes wait for the next
    // call's end.
    std::vector<std::unique_ptr<KeptWork>> rejections;
    rejections.swap(m_unhandledRejections);
    for (const std::unique_ptr<KeptWork>& kept : rejections) {
        JS::RootedObject promise(cx, kept->object);
        JS::RootedObject owner(cx, kept->owner);
        JS::RootedValue function(cx, kept->function);
        if (m_host.workStopped(owner, function, kept->name)) {
            continue;
        }
        // The text is made (a reason's toString) as work of the script that
        // rejected the promise, and its line names that script.
        VxScriptController::Watch work(m_host, owner, function, kept->name.c_str());
        JSAutoRealm realm(cx, promise);
        JS::RootedValue reason(cx, JS::GetPromiseResult(promise));
        std::string text = "Uncaught (in promise)";
        JS::RootedString string(cx, JS::ToString(cx, reason));
        // A reason "x" gives "Uncaught (in promise) x". One that cannot be turned into text, such
        // as a symbol, leaves the bare phrase, and the exception from that attempt is cleared
        // before the report.
        JS::UniqueChars bytes = string ? JS_EncodeStringToUTF8(cx, string) : nullptr;
        if (bytes) {
            text += std::string(" ") + bytes.get();
        }
        JS_ClearPendingException(cx);
        m_host.reportHostError(text);
    }
}
