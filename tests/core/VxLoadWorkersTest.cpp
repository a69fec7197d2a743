#include "core/VxLoadWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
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
