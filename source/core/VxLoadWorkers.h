#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The helper threads of the loading: they run posted tasks in the order they
// came, several at once. The threads start with the first task and end with
// stop() (or the destruction); a task posted after that starts them again.
class VxLoadWorkers {
public:
    // As many threads as the machine runs at once besides the loading
    // thread and the main thread, at most kMaxThreads; none where that would
    // be fewer than two. The threads run below the main thread's priority.
    // Unless set, the count is lowered, each time the threads start, to the
    // cores the other running threads of the machine leave (at least two).
    VxLoadWorkers();
    ~VxLoadWorkers();
    VxLoadWorkers(const VxLoadWorkers&) = delete;
    VxLoadWorkers& operator=(const VxLoadWorkers&) = delete;

    static constexpr std::size_t kMaxThreads = 7;

    // How many threads may run the tasks; 0 when nothing may run apart.
    std::size_t threadCount() const { return m_threadCount; }
    void setThreadCount(std::size_t count);
    // Queues the task; a task must not throw.
    void post(std::function<void()> task);
    // Waits until done() is true, looking again each time a task ends (and,
    // for a short while first, all the time: done() must be safe to call
    // without the lock).
    void waitUntil(const std::function<bool()>& done);
    // Runs the first queued task on the calling thread; false when none is
    // queued.
    bool runQueuedTask();
    bool hasQueuedTasks() const { return m_queued.load(std::memory_order_acquire) > 0; }
    // Makes the threads in waitUntil look again.
    void notifyWaiters();
    // Ends the threads once the queued tasks have run.
    void stop();

private:
    void run();

    std::size_t m_threadCount;
    // The count is the machine's, not one set.
    bool m_fitsLoad = true;
    std::vector<std::thread> m_threads;
    std::deque<std::function<void()>> m_tasks;
    // The number of queued tasks, for a look without the lock.
    std::atomic<std::size_t> m_queued{0};
    std::mutex m_mutex;
    std::condition_variable m_taskPosted;
    std::condition_variable m_taskEnded;
    // Threads waiting for a task.
    std::size_t m_idleThreads = 0;
    bool m_stopping = false;
};
