#include "core/VxLoadWorkers.h"

#include "core/VxThreadPriority.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// How long a thread that waits looks again and again before it sleeps:
// waking a sleeping thread takes longer than most waits of the loading.
constexpr std::chrono::microseconds kSpinTime{200};

// Calls ready() until it is true or the spin time is over; its last answer.
template <typename Ready>
bool spinUntil(Ready ready)
{
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (unsigned round = 1;; ++round) {
        if (ready()) {
            return true;
        }
        if (round % 64 == 0 && std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::yield();
    }
}

// The threads to start of the count: fewer when the machine's other running
// threads leave fewer cores besides the calling (loading) thread, but at
// least two. A helper that shares its core with another process's thread
// waits for it in the middle of its records, and the loading thread, which
// takes the records in order, waits behind it.
std::size_t fittedToLoad(std::size_t count)
{
    // /proc/loadavg: "1.00 0.50 0.25 running/total last-pid"; running counts
    // the calling thread.
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    if (!file) {
        return count;
    }
    unsigned long running = 0;
    const int read = std::fscanf(file, "%*f %*f %*f %lu/", &running);
    std::fclose(file);
    const std::size_t hardware = std::thread::hardware_concurrency();
    if (read != 1 || running == 0 || hardware == 0 || count < 2) {
        return count;
    }
    const std::size_t others = static_cast<std::size_t>(running - 1);
    const std::size_t free = hardware > others + 1 ? hardware - others - 1 : 0;
    return std::min(count, std::max<std::size_t>(free, 2));
}

} // namespace

VxLoadWorkers::VxLoadWorkers()
{
    const std::size_t hardware = std::thread::hardware_concurrency();
    // The loading thread and the main thread (which draws the loading
    // screen) keep a core each. One helper alone reads no faster than the
    // loading thread does.
    const std::size_t spare = hardware > 2 ? hardware - 2 : 0;
    m_threadCount = spare >= 2 ? std::min(spare, kMaxThreads) : 0;
}

VxLoadWorkers::~VxLoadWorkers()
{
    stop();
}

void VxLoadWorkers::setThreadCount(std::size_t count)
{
    stop();
    m_threadCount = std::min(count, kMaxThreads);
    m_fitsLoad = false;
}

void VxLoadWorkers::post(std::function<void()> task)
{
    bool wake;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
        m_queued.fetch_add(1, std::memory_order_release);
        // Busy threads take the task when they are done: no need to wake one.
        wake = m_idleThreads > 0;
        if (m_threads.empty()) {
            const std::size_t count = m_fitsLoad ? fittedToLoad(m_threadCount) : m_threadCount;
            for (std::size_t i = 0; i < count; ++i) {
                m_threads.emplace_back([this] { run(); });
            }
        }
    }
    if (wake) {
        m_taskPosted.notify_one();
    }
}

void VxLoadWorkers::waitUntil(const std::function<bool()>& done)
{
    if (spinUntil(done)) {
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_taskEnded.wait(lock, done);
}

bool VxLoadWorkers::runQueuedTask()
{
    std::function<void()> task;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_tasks.empty()) {
            return false;
        }
        task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_queued.fetch_sub(1, std::memory_order_relaxed);
    }
    task();
    notifyWaiters();
    return true;
}

void VxLoadWorkers::notifyWaiters()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_taskEnded.notify_all();
}

void VxLoadWorkers::stop()
{
    if (m_threads.empty()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_taskPosted.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
    m_threads.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = false;
}

void VxLoadWorkers::run()
{
    VxThreadPriority::lowerCallingThread();
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        ++m_idleThreads;
        m_taskPosted.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        --m_idleThreads;
        if (m_tasks.empty()) {
            return;
        }
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_queued.fetch_sub(1, std::memory_order_relaxed);
        lock.unlock();
        task();
        lock.lock();
        m_taskEnded.notify_all();
    }
}
