/*
 * Calls per-frame callbacks in priority order, then interval timers, then functions queued through
 * performFunctionInCocosThread, all from update. While update walks _perFrame and _timers, neither
 * list gains or loses an element: new entries wait in _pending and removed ones are only marked
 * dead. After the walk update erases the dead and moves the pending entries into their lists. Only
 * the function queue is guarded by a mutex, so every other call belongs on the thread that runs
 * update.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>

namespace engine {

// One scheduled callback; key, interval, delay and the counters serve timers only. executed counts
// the calls made and repeat those after the first, so a repeat of 2 ends the timer after three
// calls. A dead entry is skipped by lookups and waits for purge.
struct Scheduler::Entry {
    ccSchedulerFunc callback;
    void* target = nullptr;
    std::string key;
    bool perFrame = false;
    int priority = 0;
    float interval = 0.0f;
    float delay = 0.0f;
    unsigned int repeat = 0;
    unsigned int executed = 0;
    float elapsed = 0.0f;
    bool waitingForDelay = false;
    bool paused = false;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Entry* Scheduler::findTimer(const std::string& key, const void* target) const
{
    // _pending is searched too, so a timer scheduled by a callback can be changed or removed
    // before it first runs.
    for (const auto* list : {&_timers, &_pending}) {
        for (const auto& entry : *list) {
            if (!entry->dead && !entry->perFrame && entry->target == target && entry->key == key) {
                return entry.get();
            }
        }
    }
    return nullptr;
}

Scheduler::Entry* Scheduler::findPerFrame(const void* target) const
{
    for (const auto* list : {&_perFrame, &_pending}) {
        for (const auto& entry : *list) {
            if (!entry->dead && entry->perFrame && entry->target == target) {
                return entry.get();
            }
        }
    }
    return nullptr;
}

void Scheduler::add(std::unique_ptr<Entry> entry)
{
    // A target paused earlier also holds back what is scheduled for it later, even when the caller
    // passed paused as false.
    if (_pausedTargets.count(entry->target) != 0) {
        entry->paused = true;
    }
    if (_updating) {
        _pending.push_back(std::move(entry));
    } else if (entry->perFrame) {
        insertPerFrame(std::move(entry));
    } else {
        _timers.push_back(std::move(entry));
    }
}

void Scheduler::insertPerFrame(std::unique_ptr<Entry> entry)
{
    // Lands behind entries of equal priority, which therefore run in the order they were added: a
    // new 5 among 0, 5, 10 goes just before the 10.
    auto at = std::upper_bound(_perFrame.begin(), _perFrame.end(), entry->priority,
                               [](int priority, const std::unique_ptr<Entry>& e) { return priority < e->priority; });
    _perFrame.insert(at, std::move(entry));
}

void Scheduler::remove(Entry* entry)
{
    entry->dead = true;
    // During update the entry may be the one whose callback is running, so erasing it here would
    // destroy that callback in mid-call.
    if (!_updating) {
        purge();
    }
}

void Scheduler::purge()
{
    auto isDead = [](const std::unique_ptr<Entry>& e) { return e->dead; };
    for (auto* list : {&_perFrame, &_timers, &_pending}) {
        list->erase(std::remove_if(list->begin(), list->end(), isDead), list->end());
    }
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key)
{
    if (!callback || key.empty()) {
        return;
    }
    // Scheduling a live key again changes only its interval; the new callback, repeat, delay and
    // paused values are ignored, and the elapsed time carries on.
    if (Entry* existing = findTimer(key, target)) {
        existing->interval = std::max(interval, 0.0f);
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->callback = callback;
    entry->target = target;
    entry->key = key;
    entry->interval = std::max(interval, 0.0f);
    entry->delay = std::max(delay, 0.0f);
    entry->waitingForDelay = delay > 0.0f;
    entry->repeat = repeat;
    entry->paused = paused;
    add(std::move(entry));
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key)
{
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    if (Entry* entry = findTimer(key, target)) {
        remove(entry);
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    return findTimer(key, target) != nullptr;
}

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused)
{
    if (!callback) {
        return;
    }
    if (Entry* existing = findPerFrame(target)) {
        // With the same priority the existing entry and its callback stay. Another priority needs
        // a new entry, since the place in _perFrame depends on it.
        if (existing->priority == priority) {
            return;
        }
        remove(existing);
    }
    auto entry = std::make_unique<Entry>();
    entry->callback = callback;
    entry->target = target;
    entry->perFrame = true;
    entry->priority = priority;
    entry->paused = paused;
    add(std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target)
{
    if (Entry* entry = findPerFrame(target)) {
        remove(entry);
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const
{
    return findPerFrame(target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    // The pause is forgotten as well, so a later object at the same address does not start out
    // paused.
    _pausedTargets.erase(target);
    for (auto* list : {&_perFrame, &_timers, &_pending}) {
        for (auto& entry : *list) {
            if (entry->target == target) {
                entry->dead = true;
            }
        }
    }
    if (!_updating) {
        purge();
    }
}

void Scheduler::unscheduleAll()
{
    _pausedTargets.clear();
    for (auto* list : {&_perFrame, &_timers, &_pending}) {
        for (auto& entry : *list) {
            entry->dead = true;
        }
    }
    if (!_updating) {
        purge();
    }
}

// Reaches the entries that exist now, while _pausedTargets covers those added later. Resuming
// therefore also starts entries that were scheduled with paused set to true.
void Scheduler::setTargetPaused(void* target, bool paused)
{
    for (auto* list : {&_perFrame, &_timers, &_pending}) {
        for (auto& entry : *list) {
            if (entry->target == target) {
                entry->paused = paused;
            }
        }
    }
}

void Scheduler::pauseTarget(void* target)
{
    _pausedTargets.insert(target);
    setTargetPaused(target, true);
}

void Scheduler::resumeTarget(void* target)
{
    _pausedTargets.erase(target);
    setTargetPaused(target, false);
}

bool Scheduler::isTargetPaused(void* target) const
{
    return _pausedTargets.count(target) != 0;
}

void Scheduler::performFunctionInCocosThread(std::function<void()> function)
{
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queued.push_back(std::move(function));
}

void Scheduler::removeAllFunctionsToBePerformedInCocosThread()
{
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queued.clear();
}

void Scheduler::runTimer(Entry& entry, float dt)
{
    auto finished = [&entry] { return entry.repeat != REPEAT_FOREVER && entry.executed > entry.repeat; };
    entry.elapsed += dt;
    if (entry.waitingForDelay) {
        if (entry.elapsed < entry.delay) {
            return;
        }
        entry.waitingForDelay = false;
        // The surplus counts towards the first interval: with a delay of 1 and 1.25 elapsed, the
        // callback gets 1 and 0.25 is carried over.
        entry.elapsed -= entry.delay;
        ++entry.executed;
        entry.callback(entry.delay);
        if (!entry.dead && finished()) {
            entry.dead = true;
        }
        if (entry.interval <= 0.0f) {
            return; // the next call is due next frame
        }
    }
    if (entry.interval <= 0.0f) {
        // Every frame, once.
        if (!entry.dead) {
            // Includes any time left over from the delay, so the callback receives all the time
            // since its last call.
            float since = entry.elapsed;
            entry.elapsed = 0.0f;
            ++entry.executed;
            entry.callback(since);
        }
    } else {
        // Catches up when a frame took longer than the interval.
        while (!entry.dead && !entry.paused && entry.elapsed >= entry.interval) {
            // With an interval of 0.25 and 0.875 elapsed there are three calls and 0.125 remains.
            // The loop tests dead and paused before each call, as the callback may have
            // unscheduled or paused its own timer.
            entry.elapsed -= entry.interval;
            ++entry.executed;
            entry.callback(entry.interval);
            if (!entry.dead && finished()) {
                entry.dead = true;
            }
        }
    }
    // Needed for the every-frame branch, which has not yet compared its calls with the repeat
    // count.
    if (!entry.dead && finished()) {
        entry.dead = true;
    }
}

void Scheduler::update(float dt)
{
    _updating = true;
    // Entries scheduled by the callbacks go to _pending, so the lists keep their size.
    for (size_t i = 0; i < _perFrame.size(); ++i) {
        // The entry lives on the heap and is not erased before purge, so this reference holds even
        // if the callback unschedules itself.
        Entry& entry = *_perFrame[i];
        if (!entry.dead && !entry.paused) {
            entry.callback(dt);
        }
    }
    for (size_t i = 0; i < _timers.size(); ++i) {
        Entry& entry = *_timers[i];
        if (!entry.dead && !entry.paused) {
            runTimer(entry, dt);
        }
    }
    _updating = false;

    // Also drops entries that were both scheduled and removed during this update. Those that
    // remain pending first run in the next one.
    purge();
    std::vector<std::unique_ptr<Entry>> pending;
    pending.swap(_pending);
    for (auto& entry : pending) {
        if (entry->perFrame) {
            insertPerFrame(std::move(entry));
        } else {
            _timers.push_back(std::move(entry));
        }
    }

    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Taken under the lock but run without it: a function that queues another would otherwise
        // deadlock on the mutex. The one it adds runs in the next update, and clearing the queue
        // no longer stops functions already taken.
        queued.swap(_queued);
    }
    for (auto& function : queued) {
        function();
    }
}

} // namespace engine
