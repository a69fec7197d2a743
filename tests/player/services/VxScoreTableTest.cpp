/*
 * Checks the score table's text form, its reading of older saves, its sums and its resets.
 * scoresFor hands out a reference into the shared scoreTable, creating the entry when it is
 * missing; writeScores turns the table into text and readScores fills it again. Reading replaces
 * the saved numbers but keeps the current values of the entries the text names, so several tests
 * set current values before they read.
 */
#include "player/services/VxScoreTable.h"
#include "player/VxSettingsFixture.h"

#include "core/VxSharedContainers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// scoreTable is global to the process, so it is emptied on both sides of a test; otherwise entries
// would leak into the next test's sizes and sums.
class VxScoreTableTest : public testing::Test {
protected:
    void SetUp() override { scoreTable.clear(); }
    void TearDown() override { scoreTable.clear(); }
};

// Distance, points and coins follow each other, each as best, total and a snapshot flag. A flag of
// 1 is followed by three more numbers, the first being the snapshot's current value: distance has
// 10, points ("40 900 0") has no snapshot, coins has 3.
const std::string kExample = "<vxp_score_global>:12.5 345.25 1 10 0 0 40 900 0 12 75 1 3 0 0";

} // namespace

TEST_F(VxScoreTableTest, TheGameWideEntryIsWrittenInItsFormAndReadBackAlike)
{
    VxScoreEntry& global = scoresFor("");
    playertest::setExampleScores(global);
    // The current value is not part of the text: coins are written as "12 75 1 3 0 0", without
    // this 2.
    global.coins.current = 2;
    EXPECT_EQ(writeScores(), kExample);

    readScores(kExample, "1.0");
    ASSERT_EQ(scoreTable.size(), 1u);
    const VxScoreEntry& read = scoresFor("");
    EXPECT_EQ(read.distance.best, 12.5f);
    EXPECT_EQ(read.distance.total, 345.25f);
    ASSERT_TRUE(read.distance.snapshot);
    EXPECT_EQ(read.distance.snapshot->current, 10.0f);
    EXPECT_FALSE(read.points.snapshot);
    ASSERT_TRUE(read.coins.snapshot);
    EXPECT_EQ(read.coins.snapshot->current, 3);
    EXPECT_EQ(read.coins.current, 2); // the play in memory carries over
    EXPECT_EQ(writeScores(), kExample);
}

TEST_F(VxScoreTableTest, TheCurrentFormIsRecognisedWithAndWithoutAVersion)
{
    for (const char* version : {"2", ""}) {
        SCOPED_TRACE(version);
        scoreTable.clear();
        scoresFor("").points.current = 6;
        // The text read below does not name this entry, so reading removes it together with its
        // current value.
        scoresFor("Dropped").points.current = 1;
        // Nine numbers with all flags 0. The older form in the next test also comes with an empty
        // version, so the version alone cannot tell the two apart.
        readScores("<vxp_score_global>:5 50 0 1 10 0 7 70 0", version);
        ASSERT_EQ(scoreTable.size(), 1u);
        const VxScoreEntry& entry = scoresFor("");
        EXPECT_EQ(entry.distance.best, 5.0f);
        EXPECT_EQ(entry.distance.total, 50.0f);
        EXPECT_EQ(entry.points.best, 6); // raised to the current 6
        EXPECT_EQ(entry.points.total, 10);
        EXPECT_EQ(entry.points.current, 6);
        EXPECT_EQ(entry.coins.best, 7);
        EXPECT_EQ(entry.coins.total, 70);
        EXPECT_FALSE(entry.distance.snapshot || entry.points.snapshot || entry.coins.snapshot);
    }
}

TEST_F(VxScoreTableTest, OlderSavesHaveSixNumbersPerEntry)
{
    // Without flags an entry is three pairs of best and total, so "3 40" is the points pair of
    // Level1.
    readScores("Level1:100 2000 3 40 5 60;<vxp_score_global>:1 2 3 4 5 6", "");
    ASSERT_EQ(scoreTable.size(), 2u);
    const VxScoreEntry& level = scoresFor("Level1");
    EXPECT_EQ(level.distance.best, 100.0f);
    EXPECT_EQ(level.distance.total, 2000.0f);
    EXPECT_EQ(level.points.best, 3);
    EXPECT_EQ(level.points.total, 40);
    EXPECT_EQ(level.coins.best, 5);
    EXPECT_EQ(level.coins.total, 60);
    EXPECT_EQ(scoresFor("").coins.total, 6);
}

TEST_F(VxScoreTableTest, ThePlayInMemorySurvivesReading)
{
    scoresFor("Level").distance.current = 150.0f;
    readScores("Level:100 120 0 0 0 0 0 0 0", "1");
    // The current 150 is above both saved numbers, so reading lifts the best from 100 to 150 and
    // the total from 120 to at least 150.
    EXPECT_EQ(scoresFor("Level").distance.current, 150.0f);
    EXPECT_EQ(scoresFor("Level").distance.best, 150.0f);
    EXPECT_GE(scoresFor("Level").distance.total, 150.0f);

    // Text without entries empties the table, and the play in memory goes with it.
    readScores("", "1");
    EXPECT_TRUE(scoreTable.empty());
}

TEST_F(VxScoreTableTest, SumsLeaveTheGameWideEntryOut)
{
    scoresFor("A").coins.current = 3;
    scoresFor("B").coins.current = 4;
    scoresFor("").coins.current = 9;
    scoresFor("A").points.current = 2;
    scoresFor("B").distance.current = 1.5f;
    scoresFor("").distance.current = 100.0f;
    EXPECT_EQ(sceneCoinsSum(), 7);
    EXPECT_EQ(scenePointsSum(), 2);
    EXPECT_EQ(sceneDistanceSum(), 1.5f);
    scoresFor("C").points.current = 2147483647;
    scoresFor("D").points.current = 2147483647;
    // The sum of 2, from entry A, and twice the largest int stops at that largest int instead of
    // overflowing.
    EXPECT_EQ(scenePointsSum(), 2147483647);
}

TEST_F(VxScoreTableTest, SnapshotsAndResets)
{
    VxScoreEntry entry;
    entry.distance.current = 5.0f;
    entry.coins.current = 4;
    // Without a stored snapshot, restoring sets the current values to zero.
    entry.restoreSnapshot();
    EXPECT_EQ(entry.distance.current, 0.0f);
    EXPECT_EQ(entry.coins.current, 0);

    entry.coins.add(4);
    // A negative amount lowers current and total to 3, while the best keeps its peak of 4.
    entry.coins.add(-1);
    EXPECT_EQ(entry.coins.current, 3);
    EXPECT_EQ(entry.coins.best, 4);
    EXPECT_EQ(entry.coins.total, 3);
    entry.storeSnapshot();
    entry.coins.add(10);
    entry.restoreSnapshot();
    EXPECT_EQ(entry.coins.current, 3);
    // With false the best of 13, reached by 3 + 10, stays and the snapshot's current value is
    // zeroed; with true best and total are cleared as well.
    entry.resetScoreTriples(false);
    EXPECT_EQ(entry.coins.best, 13);
    EXPECT_EQ(entry.coins.snapshot->current, 0);
    entry.resetScoreTriples(true);
    EXPECT_EQ(entry.coins.best, 0);
    EXPECT_EQ(entry.coins.total, 0);

    for (const char* name : {"", "Level"}) {
        VxScoreEntry& scores = scoresFor(name);
        scores.coins = {5, 8, 20, std::nullopt};
        scores.points = {6, 9, 30, std::nullopt};
    }
    resetScores(false, false, false, true);
    EXPECT_EQ(scoresFor("").coins.current, 5);
    // The third argument picks the coins: in both entries their current value drops to 0 and a
    // zeroed snapshot appears, while best, total and the points stay.
    resetScores(false, false, true, false);
    for (const char* name : {"", "Level"}) {
        const VxScoreEntry& scores = scoresFor(name);
        EXPECT_EQ(scores.coins.current, 0);
        EXPECT_EQ(scores.coins.best, 8);
        EXPECT_EQ(scores.coins.total, 20);
        ASSERT_TRUE(scores.coins.snapshot);
        EXPECT_EQ(scores.coins.snapshot->current, 0);
        EXPECT_EQ(scores.points.current, 6);
        EXPECT_FALSE(scores.points.snapshot);
    }
    // Compared by address: no scene is set in this test, so currentScores hands out the game-wide
    // entry itself and not a copy.
    EXPECT_EQ(&currentScores(), &scoresFor(""));
}
