#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

// A scheduled callback; its argument is the time in seconds since its previous call.
using ccSchedulerFunc = std::function<void(float)>;

// Calls callbacks on the main thread, once per frame from `update`:
// - per-frame callbacks (one per target), ordered by priority, lowest first, and
//   by scheduling order within a priority;
// - then timers (keyed by target and name) in scheduling order, each called
//   after its delay and then every interval, repeat + 1 times in all (or forever);
// - then the functions queued from other threads.
// Callbacks may schedule and unschedule anything, themselves included: an entry
// unscheduled during a frame is not called again; one scheduled during a frame
// runs from the next frame on.
class Scheduler {
public:
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = INT_MIN + 1;
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Advances every callback by `dt` seconds.
    void update(float dt);

    // Timer `key` of `target`: first called after `delay` seconds (or after
    // `interval` when the delay is 0), then every `interval` seconds (every frame
    // when 0); called repeat + 1 times, or until unscheduled with REPEAT_FOREVER.
    // Scheduling a key that is already scheduled for the target only changes
    // its interval.
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    // The same, repeated forever without a delay.
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // The per-frame callback of `target`, called every frame with the frame time.
    // A target has at most one; scheduling again with another priority replaces it.
    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);
    // Per-frame call of `target->update(dt)`.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused)
    {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // Removes every callback of `target` and forgets that it was paused.
    void unscheduleAllForTarget(void* target);
    // Removes every callback of every target.
    void unscheduleAll();

    // A paused target's callbacks are kept but not called; callbacks scheduled for
    // it while it is paused start paused.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Queues `function` to run on the main thread during the next `update`.
    // Callable from any thread.
    void performFunctionInCocosThread(std::function<void()> function);
    void removeAllFunctionsToBePerformedInCocosThread();

private:
    struct Entry;

    Entry* findTimer(const std::string& key, const void* target) const;
    Entry* findPerFrame(const void* target) const;
    void add(std::unique_ptr<Entry> entry);
    void insertPerFrame(std::unique_ptr<Entry> entry);
    void remove(Entry* entry);
    void purge();
    void setTargetPaused(void* target, bool paused);
    void runTimer(Entry& entry, float dt);

    std::vector<std::unique_ptr<Entry>> _perFrame; // by priority, then scheduling order
    std::vector<std::unique_ptr<Entry>> _timers;   // scheduling order
    std::vector<std::unique_ptr<Entry>> _pending;  // scheduled during an update
    std::unordered_set<const void*> _pausedTargets;
    bool _updating = false;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queued;
};

} // namespace engine
