/*
 * Pins down the bookkeeping of a load: where it starts, which file name each phase asks for, and
 * how the phases lead to the done state. Each test drives a state object of its own, without any
 * files. Phases run 0, 1, 2; nextPhase() goes back to the first class on the way into phase 1. The
 * progress number is shared by both halves, 0 to 50 and 50 to 100.
 */
#include "core/VxModelLoadState.h"

#include <gtest/gtest.h>

TEST(VxModelLoadState, StartsAtTheGeneralSettingsFirstFile)
{
    VxModelLoadState state;
    EXPECT_EQ(state.className, "VxModelGeneralSettings");
    EXPECT_EQ(state.fileIndex, 0);
    EXPECT_TRUE(state.finishedNames.empty());
    EXPECT_EQ(state.phase, 0);
    EXPECT_TRUE(state.firstEntry);
    EXPECT_EQ(state.progress.load(), 0);
    EXPECT_EQ(state.currentFileName(), "VxModelGeneralSettings.0.attributes.pack");
}

TEST(VxModelLoadState, FileNamesFollowThePhase)
{
    VxModelLoadState state;
    state.className = "VxModelSprite";
    state.fileIndex = 12;
    EXPECT_EQ(state.currentFileName(), "VxModelSprite.12.attributes.pack");
    state.phase = 1;
    EXPECT_EQ(state.currentFileName(), "VxModelSprite.12.connections.pack");
    state.phase = 2;
    EXPECT_EQ(state.currentFileName(), "");
}

TEST(VxModelLoadState, PhasesAdvanceToDoneAndStoreFullProgressOnce)
{
    VxModelLoadState state;
    state.className = "VxModelSound";
    state.fileIndex = 3;
    state.finishedNames = {"a", "b"};
    state.firstEntry = false;
    state.progress = 40;

    // Going from phase 0 to 1 rewinds class, index, names and entry flag but leaves the progress
    // at 40, since the number runs on across both phases.
    EXPECT_EQ(state.nextPhase(), 1);
    EXPECT_EQ(state.className, "VxModelGeneralSettings");
    EXPECT_EQ(state.fileIndex, 0);
    EXPECT_TRUE(state.finishedNames.empty());
    EXPECT_TRUE(state.firstEntry);
    EXPECT_EQ(state.progress.load(), 40);

    state.firstEntry = false;
    EXPECT_EQ(state.nextPhase(), 2);
    EXPECT_EQ(state.progress.load(), 100);
    EXPECT_TRUE(state.firstEntry);

    // The state is done already, so a further call must change nothing, not even rewind the class
    // name.
    state.className = "kept";
    EXPECT_EQ(state.nextPhase(), 2);
    EXPECT_EQ(state.className, "kept");

    state.reset();
    EXPECT_EQ(state.phase, 0);
    EXPECT_EQ(state.progress.load(), 0);
    EXPECT_EQ(state.className, "VxModelGeneralSettings");
}

TEST(VxModelLoadState, ProgressStaysInItsPassHalfAndNeverFalls)
{
    struct Case {
        std::int32_t phase;
        std::size_t finished;
        std::int32_t expected;
    };
    // 135 classes; a package may hold more files of one kind than that.
    const Case cases[] = {
        {0, 0, 0},    {0, 1, 0},  {0, 3, 1},   {0, 67, 24},   {0, 134, 49},  {0, 135, 50},
        {0, 270, 50}, {1, 0, 50}, {1, 27, 60}, {1, 135, 100}, {1, 270, 100},
    };
    VxModelLoadState state;
    std::int32_t previous = 0;
    // The expected values are finished * 50 / 135 rounded down, with finished capped at 135 and 50
    // added in phase 1: 67 gives 3350 / 135 = 24, and 27 in phase 1 gives 50 + 10 = 60. The rows
    // share one state, so their order matters.
    for (const Case& c : cases) {
        state.phase = c.phase;
        state.finishedNames.clear();
        for (std::size_t i = 0; i < c.finished; ++i) {
            state.finishedNames.insert(std::to_string(i));
        }
        EXPECT_EQ(state.updateProgress(135), c.expected) << c.phase << " " << c.finished;
        EXPECT_EQ(state.progress.load(), c.expected);
        EXPECT_GE(c.expected, previous);
        previous = c.expected;
    }
    // A smaller count in the same load never lowers the value.
    state.finishedNames.clear();
    // Phase 1 with no finished name comes to 50 by itself, as in the table; the stored 100 wins.
    EXPECT_EQ(state.updateProgress(135), 100);
}
