#include "core/VxThreadOwned.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<int> g_destroyed{0};

struct Counter {
    int value = 0;
    ~Counter() { ++g_destroyed; }
};

// Asks for the thread's counter while the thread ends, after the counter is
// gone (thread objects go in the reverse order of their making).
struct LateCaller {
    Counter** seen;
    ~LateCaller() { *seen = VxThreadOwned<Counter>::get(); }
};

TEST(VxThreadOwned, EachThreadHasItsOwnObjectUntilItEndsAndNullAfter)
{
    Counter* mine = VxThreadOwned<Counter>::get();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(VxThreadOwned<Counter>::get(), mine);
    mine->value = 7;

    const int destroyedBefore = g_destroyed.load();
    Counter* theirs = nullptr;
    Counter* seenAtTheEnd = mine;
    std::thread thread([&] {
        thread_local LateCaller late{&seenAtTheEnd};
        (void)late;
        theirs = VxThreadOwned<Counter>::get();
        theirs->value = 1;
    });
    thread.join();

    EXPECT_NE(theirs, mine);
    EXPECT_EQ(g_destroyed.load(), destroyedBefore + 1);
    EXPECT_EQ(seenAtTheEnd, nullptr);
    EXPECT_EQ(mine->value, 7);
}

} // namespace
