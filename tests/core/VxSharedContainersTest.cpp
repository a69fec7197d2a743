/*
 * Checks the state the shared containers start in and how a flag comes into being when it is first
 * asked for. The containers are global, so both tests clear what they add. An entry left behind
 * would break the emptiness checks of a test that runs later in the same process.
 */
#include "core/VxSharedContainers.h"

#include <gtest/gtest.h>

TEST(VxSharedContainers, StartEmptyWithTheirFixedTexts)
{
    EXPECT_EQ(startScreenName, "VxPScreenStart");
    EXPECT_EQ(navAttributePrefix, "vx-nav");
    EXPECT_EQ(navAttributeKeyPrefix, "vx-nav_");
    EXPECT_TRUE(checkpointTable.empty());
    EXPECT_TRUE(lockStateListeners.empty());
    EXPECT_TRUE(unlockFlags.empty());
    EXPECT_TRUE(soundList.empty());
    EXPECT_TRUE(switchStates.empty());
    EXPECT_TRUE(inputReceivers.empty());
    EXPECT_TRUE(lightList.empty());

    ASSERT_TRUE(scoreTable.empty());
    // Indexing a missing name inserts an entry, hence the size of 1, and the reference is dead
    // after the `clear()` below.
    const VxScoreEntry& game = scoreTable[""];
    EXPECT_EQ(scoreTable.size(), 1u);
    EXPECT_EQ(game.distance.current, 0.0f);
    EXPECT_EQ(game.points.best, 0);
    EXPECT_EQ(game.coins.total, 0);
    EXPECT_FALSE(game.coins.snapshot.has_value());
    scoreTable.clear();

    const VxCameraState& checkpoint = checkpointTable["World"];
    EXPECT_EQ(checkpoint.characterPosition.x, 0.0f);
    EXPECT_EQ(checkpoint.cameraPosition.y, 0.0f);
    EXPECT_EQ(checkpoint.distance, 0.0f);
    EXPECT_EQ(checkpoint.sectionId, -1);
    checkpointTable.clear();
}

TEST(VxSharedContainers, ANewNameIsLockedAndKeepsWhatItsFlagIsGiven)
{
    unlockFlags.clear();
    std::uint8_t& door = unlockedFlagFor("Door");
    EXPECT_EQ(door, 1);
    EXPECT_EQ(unlockFlags.count("Door"), 1u);
    door = 0;
    EXPECT_EQ(unlockedFlagFor("Door"), 0);
    // The same address shows that the 0 written through `door` went into the table itself, not
    // into a copy.
    EXPECT_EQ(&unlockedFlagFor("Door"), &door);
    // Names are compared whole.
    EXPECT_EQ(unlockedFlagFor("door"), 1);
    EXPECT_EQ(unlockFlags.size(), 2u);
    unlockFlags.clear();
}
