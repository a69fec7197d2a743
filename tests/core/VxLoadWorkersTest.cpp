#include "core/VxLoadWorkers.h"

#include "core/VxThreadPriority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

TEST(VxLoadWorkers, RunsEveryTaskOnItsThreadsAndStartsAgainAfterStopping)
{
    VxLoadWorkers workers;
    workers.setThreadCount(3);
    ASSERT_EQ(workers.threadCount(), 3u);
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
                done.fetch_add(1);
            });
        }
        workers.waitUntil([&] { return done.load() == 200; });
        EXPECT_EQ(done.load(), 200);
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
    if (main >= 19) {
        GTEST_SKIP() << "the process already runs at the lowest priority";
    }
    for (const int nice : nices) {
        EXPECT_EQ(nice, std::min(main + VxThreadPriority::kBackgroundSteps, 19));
    }
}
