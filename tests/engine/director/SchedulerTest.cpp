/*
 * Checks when and in which order the Scheduler runs callbacks. An update call first runs the
 * per-frame callbacks by priority, then the timers. Entries are found by their target's address,
 * and timers by a key as well. Most tests append names to a shared list and compare it after one
 * or more updates, including cases where callbacks add or remove entries while the scheduler is
 * going through them.
 */
#include "engine/director/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using engine::Scheduler;

namespace {

// scheduleUpdate takes a plain object with a matching update method; no base class is needed.
struct Updatable {
    std::vector<std::string>* calls;
    std::string name;
    void update(float) { calls->push_back(name); }
};

class SchedulerTest : public testing::Test {
protected:
    Scheduler scheduler;
    std::vector<std::string> calls;
    // Only the addresses matter, as distinct targets; the values are never read.
    int targets[4] = {};

    engine::ccSchedulerFunc record(const std::string& name)
    {
        // The name is copied into the callback because the argument is often a temporary that is
        // gone before the callback runs.
        return [this, name](float) { calls.push_back(name); };
    }
};

} // namespace

TEST_F(SchedulerTest, PerFrameCallbacksRunByPriorityThenSchedulingOrderBeforeTimers)
{
    Updatable a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"}, d{&calls, "d"};
    // The timer is scheduled first and still runs last. Among the others, -3 comes before 0 and 0
    // before 5, and b precedes d because it was scheduled earlier with the same priority.
    scheduler.schedule(record("timer"), &targets[0], 0.0f, false, "t");
    scheduler.scheduleUpdate(&a, 5, false);
    scheduler.scheduleUpdate(&b, 0, false);
    scheduler.scheduleUpdate(&c, -3, false);
    scheduler.scheduleUpdate(&d, 0, false);
    scheduler.update(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "b", "d", "a", "timer"}));
}

TEST_F(SchedulerTest, TimersFollowIntervalRepeatAndDelay)
{
    struct Case {
        float interval;
        // Counts the calls after the first one, so 2 gives three calls in all.
        unsigned int repeat;
        float delay;
        std::vector<int> expectedFrames; // frames (of 0.1 s, counted from 1) on which the timer fires
    };
    // In the fifth case the delay of 0.35 s is passed in frame 4. The next calls are due at 0.55 s
    // and 0.75 s, hence frames 6 and 8: they are counted from the due time, not from the frame
    // that fired. In the sixth, each frame of 0.1 s covers two intervals of 0.05 s.
    const Case cases[] = {
        {0.0f, 0, 0.0f, {1}},           // one-shot, next frame
        {0.0f, 2, 0.0f, {1, 2, 3}},     // every frame, three times
        {0.3f, 1, 0.0f, {3, 6}},        // after the interval, twice
        {0.0f, 0, 0.5f, {5}},           // one-shot after a delay
        {0.2f, 2, 0.35f, {4, 6, 8}},    // first at the delay, then every interval
        {0.05f, 3, 0.0f, {1, 1, 2, 2}}, // catches up two calls per frame
        {0.3f, Scheduler::REPEAT_FOREVER, 0.0f, {3, 6, 9}},
    };
    for (const Case& c : cases) {
        Scheduler s;
        std::vector<int> fired;
        // Declared outside the loop because the callback reads it by reference to note the frame
        // it fires in.
        int frame = 0;
        s.schedule([&](float) { fired.push_back(frame); }, &targets[0], c.interval, c.repeat, c.delay, false, "k");
        for (frame = 1; frame <= 10; ++frame) {
            // The tiny surplus keeps rounding from leaving a sum such as 3 * 0.1 just short of
            // 0.3, which would delay the call by a frame.
            s.update(0.1f + 1e-6f);
        }
        EXPECT_EQ(fired, c.expectedFrames)
            << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay;
        // A timer that has used up its repeats removes itself; only the endless one is left after
        // ten frames.
        EXPECT_EQ(s.isScheduled("k", &targets[0]), c.repeat == Scheduler::REPEAT_FOREVER);
    }
}

TEST_F(SchedulerTest, UnschedulingDuringACallbackStopsThatEntryAtOnce)
{
    scheduler.schedule(
        [this](float) {
            calls.push_back("first");
            scheduler.unschedule("first", &targets[0]);
            // This timer comes later in the same pass, so it must be skipped although the pass has
            // already begun.
            scheduler.unschedule("second", &targets[1]);
            // Per-frame callbacks run before timers, so this one has already run once in the
            // current frame and only its later calls are cancelled.
            scheduler.unscheduleUpdate(&targets[2]);
        },
        &targets[0], 0.0f, false, "first");
    scheduler.schedule(record("second"), &targets[1], 0.0f, false, "second");
    scheduler.schedulePerFrame(record("update"), &targets[2], 0, false);
    scheduler.schedulePerFrame(
        [this](float) {
            calls.push_back("early");
            scheduler.unscheduleAllForTarget(&targets[3]);
        },
        &targets[3], -1, false);
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    // Each name appears once although there were two updates: everything was removed during the
    // first.
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "update", "first"}));
    EXPECT_FALSE(scheduler.isScheduled("second", &targets[1]));
    EXPECT_FALSE(scheduler.isUpdateScheduled(&targets[2]));
}

TEST_F(SchedulerTest, EntriesScheduledDuringACallbackRunFromTheNextFrame)
{
    scheduler.schedulePerFrame(
        [this](float) {
            calls.push_back("outer");
            scheduler.schedule(record("timer"), &targets[1], 0.0f, false, "t");
            // Priority -10 would place this ahead of the running callback, but it still waits for
            // the next frame.
            scheduler.schedulePerFrame(record("update"), &targets[2], -10, false);
            // Rescheduling itself from inside its own callback is harmless.
            scheduler.schedulePerFrame(record("replaced"), &targets[0], 1, false);
        },
        &targets[0], 0, false);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    calls.clear();
    scheduler.update(0.1f);
    // \"outer\" is missing because the new callback took its place for the same target, now with
    // priority 1 and so after \"update\".
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "replaced", "timer"}));
}

TEST_F(SchedulerTest, ReschedulingAKeyOnlyChangesItsInterval)
{
    int first = 0, second = 0;
    scheduler.schedule([&](float) { ++first; }, &targets[0], 1.0f, false, "k");
    // Same target and key as above: the existing entry takes the interval 0, and this callback is
    // dropped.
    scheduler.schedule([&](float) { ++second; }, &targets[0], 0.0f, false, "k");
    // The same key under another target is a separate entry.
    scheduler.schedule([&](float) { ++second; }, &targets[1], 0.0f, false, "k");
    scheduler.update(0.1f);
    // With its old interval of 1 s the first callback could not have fired after 0.1 s. The single
    // count in second comes from the other target.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirCallbacksUntilResumed)
{
    scheduler.schedulePerFrame(record("update"), &targets[0], 0, false);
    scheduler.pauseTarget(&targets[0]);
    // The pause belongs to the target, so it holds for this new timer even though the call passes
    // false.
    scheduler.schedule(record("timer"), &targets[0], 0.0f, false, "t"); // starts paused
    scheduler.update(0.1f);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(scheduler.isTargetPaused(&targets[0]));

    scheduler.resumeTarget(&targets[0]);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "timer"}));

    // Unscheduling everything forgets the pause: a later target at the same address starts fresh.
    scheduler.pauseTarget(&targets[0]);
    scheduler.unscheduleAllForTarget(&targets[0]);
    EXPECT_FALSE(scheduler.isTargetPaused(&targets[0]));
    calls.clear();
    scheduler.schedulePerFrame(record("again"), &targets[0], 0, false);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"again"}));
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunOnTheUpdatingThread)
{
    std::thread::id ranOn;
    std::thread worker([&] { scheduler.performFunctionInCocosThread([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    // A default thread id stands for no thread, so the function was only queued. The join makes
    // sure that the queueing is finished before this check.
    EXPECT_EQ(ranOn, std::thread::id());
    scheduler.update(0.1f);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}
