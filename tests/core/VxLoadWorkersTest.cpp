/*
 * Checks a pool of helper threads: that posted tasks run on the helpers, that stopping drains the
 * queue, and how many helpers run and at what priority. The tasks report through counters and sets
 * on the test's own stack, so the test waits for them or stops the pool before that data goes out
 * of scope. Checks that depend on the machine are skipped where it cannot show the difference.
 */
#include "core/VxLoadWorkers.h"

#include "core/VxThreadPriority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

TEST(VxLoadWorkers, RunsEveryTaskOnItsThreadsAndStartsAgainAfterStopping)
{
    VxLoadWorkers workers;
    workers.setThreadCount(3);
    ASSERT_EQ(workers.threadCount(), 3u);
    // The second round posts after stop(), which has to bring the threads back without another
    // setThreadCount.
    for (int round = 0; round < 2; ++round) {
        std::atomic<int> done{0};
        std::mutex mutex;
        std::set<std::thread::id> threads;
        for (int i = 0; i < 200; ++i) {
            workers.post([&] {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    threads.insert(std::this_thread::get_id());
                }
                // Counted last, after the lock is released: once the count is 200 no task touches
                // the set or the mutex again, so both can be read without locking and destroyed.
                done.fetch_add(1);
            });
        }
        workers.waitUntil([&] { return done.load() == 200; });
        EXPECT_EQ(done.load(), 200);
        // The waiting thread only waits; it runs no task itself.
        EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
        EXPECT_LE(threads.size(), 3u);
        workers.stop();
    }
}

TEST(VxLoadWorkers, StoppingRunsWhatIsQueuedAndTheCountIsCapped)
{
    VxLoadWorkers workers;
    workers.setThreadCount(1);
    std::atomic<int> done{0};
    for (int i = 0; i < 50; ++i) {
        workers.post([&] { done.fetch_add(1); });
    }
    // Nothing waits for the tasks here, so stop() alone has to bring the count to 50.
    workers.stop();
    EXPECT_EQ(done.load(), 50);

    workers.setThreadCount(100);
    EXPECT_EQ(workers.threadCount(), VxLoadWorkers::kMaxThreads);
    workers.setThreadCount(0);
    EXPECT_EQ(workers.threadCount(), 0u);
}

TEST(VxLoadWorkers, HelpersLeaveACoreToTheMainThreadAndRunBelowItsPriority)
{
    VxLoadWorkers workers;
    const std::size_t hardware = std::thread::hardware_concurrency();
    // With 8 cores at most 6 helpers are allowed, with 2 or fewer none. Adding on the left avoids
    // an unsigned subtraction below zero, as hardware_concurrency may return 0.
    EXPECT_LE(workers.threadCount() + 2, std::max<std::size_t>(hardware, 2));

    workers.setThreadCount(3);
    std::mutex mutex;
    std::set<int> nices;
    std::atomic<int> done{0};
    for (int i = 0; i < 30; ++i) {
        workers.post([&] {
            {
                std::lock_guard<std::mutex> lock(mutex);
                nices.insert(VxThreadPriority::callingThreadNice());
            }
            done.fetch_add(1);
        });
    }
    workers.waitUntil([&] { return done.load() == 30; });
    workers.stop();
    const int main = VxThreadPriority::mainThreadNice();
    // The calling thread keeps its own.
    EXPECT_EQ(VxThreadPriority::callingThreadNice(), main);
    ASSERT_FALSE(nices.empty());
    // 19 is the highest nice value, so a helper could not be told apart from the main thread.
    if (main >= 19) {
        GTEST_SKIP() << "the process already runs at the lowest priority";
    }
    for (const int nice : nices) {
        EXPECT_EQ(nice, std::min(main + VxThreadPriority::kBackgroundSteps, 19));
    }
}

TEST(VxLoadWorkers, OtherRunningThreadsLeaveFewerHelpersUnlessTheCountIsSet)
{
    const std::size_t hardware = std::thread::hardware_concurrency();
    VxLoadWorkers workers;
    if (workers.threadCount() < 3 || hardware < 5) {
        GTEST_SKIP() << "too few cores for three helpers besides the running threads";
    }
    // The most tasks that ran at once, each waiting a while for a third.
    auto mostAtOnce = [&workers] {
        std::atomic<int> inside{0};
        std::atomic<int> most{0};
        std::atomic<int> done{0};
        for (int i = 0; i < 3; ++i) {
            workers.post([&] {
                const int now = inside.fetch_add(1) + 1;
                int seen = most.load();
                // Raises the maximum unless another task has stored a larger one; a failed
                // exchange reloads seen, so the loop ends by itself.
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                // With only two helpers the third task cannot start until one leaves, so without
                // this limit both would wait forever.
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
                while (inside.load() < 3 && std::chrono::steady_clock::now() < until) {
                    std::this_thread::yield();
                }
                inside.fetch_sub(1);
                done.fetch_add(1);
            });
        }
        workers.waitUntil([&] { return done.load() == 3; });
        workers.stop();
        return most.load();
    };
    // Threads that run all the time leave two cores besides this one.
    std::atomic<bool> quit{false};
    std::vector<std::thread> spinners;
    // With 8 cores this starts 5 spinners, which with this thread keep 6 busy. Adding 3 to i
    // avoids an unsigned wrap.
    for (std::size_t i = 0; i + 3 < hardware; ++i) {
        spinners.emplace_back([&quit] {
            while (!quit.load(std::memory_order_relaxed)) {
            }
        });
    }
    const int fitted = mostAtOnce();
    workers.setThreadCount(3);
    const int set = mostAtOnce();
    quit.store(true);
    for (std::thread& spinner : spinners) {
        // Joined before the checks, since destroying a joinable std::thread ends the process.
        spinner.join();
    }
    EXPECT_LE(fitted, 2);
    EXPECT_EQ(set, 3);
}
