// One small game, written by vxpack from tests/player/e2e/, played by the
// real player from its start screen to the end of its world: the start
// screen leads to a menu whose button presses itself, the button opens a 2D
// world, the character falls through a coin and out of the camera's frame,
// the game ends and the progress is saved; the next run finds it.

#include "support/TempFolder.h"
#include "support/TestImages.h"

#include <gmock/gmock.h>

// Last: it brings Xlib's macros.
#include "VxPlayerProcess.h"
#include "support/TestPaths.h"

#include <cmath>
#include <cstdlib>
#include <random>

using nlohmann::json;
using playertest::Store;

namespace {

const char* const kGame = "E2E";
const char* const kGameOver = "[VxPScreenScene] game over";
const char* const kScoresPrefix = "<vxp_score_global>:";

// The score fields after the two distances (best and total) of a game
// played once from a fresh store: the coin and its point counted twice.
const std::vector<std::string> kOneGameScores = {"0", "2", "2", "0", "10", "10", "1", "0", "0", "0"};

// The fields of the game-wide entry of a "VXP_Scores" value, split at
// blanks; none when it has no such entry.
std::vector<std::string> scoreFields(const std::string& value)
{
    std::vector<std::string> fields;
    std::istringstream entries(value);
    for (std::string entry; std::getline(entries, entry, ';');) {
        if (entry.rfind(kScoresPrefix, 0) == 0) {
            std::istringstream text(entry.substr(std::string(kScoresPrefix).size()));
            for (std::string field; text >> field;) {
                fields.push_back(field);
            }
            break;
        }
    }
    return fields;
}

// A number field as a double; NaN when it is none.
double number(const std::string& field)
{
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    return end != field.c_str() && *end == '\0' ? value : std::nan("");
}

class VxEndToEndGame : public playertest::VxPlayerProcess {
protected:
    // The game of the description, its atlas picture made here.
    void writeFixture()
    {
        writeFile("atlas.png", testsupport::encodePng(64, 64, testsupport::solidPixels(64, 64, 240, 190, 40, 255)));
        writeFile("atlas.plist", testsupport::readFile(testsupport::sourceDir() + "/tests/player/e2e/atlas.plist"));
        const std::string description = testsupport::readFile(testsupport::sourceDir() + "/tests/player/e2e/game.json");
        ASSERT_FALSE(description.empty());
        writeGame(json::parse(description));
    }

    // Starts the player and lets it play until the world ends the game,
    // then ends it as a desktop session does (SIGTERM).
    void playToGameOver()
    {
        start();
        ASSERT_TRUE(waitForLogLine(kGameOver, false, std::chrono::seconds(60)));
        kill(pid, SIGTERM);
        EXPECT_EQ(waitForExit(std::chrono::seconds(10)), 0);
    }

    // Expects the lines in this order, others between them allowed.
    void expectInOrder(const std::vector<std::string>& expected)
    {
        const std::vector<std::string> lines = logLines();
        int from = 0;
        for (const std::string& text : expected) {
            const int found = find(lines, text, from);
            if (found < 0) {
                ADD_FAILURE() << "no log line \"" << text << "\" after line " << from << "\n" << logText();
                return;
            }
            from = found + 1;
        }
    }

    // The world's distance counter of a store whose game-wide scores are
    // those of `games` plays of the same game; fails when they differ.
    double expectScoresOfGames(const Store& store, int games)
    {
        const auto found = store.find("VXP_Scores");
        if (found == store.end()) {
            ADD_FAILURE() << "no VXP_Scores";
            return -1;
        }
        const std::vector<std::string> fields = scoreFields(found->second);
        if (fields.size() != 2 + kOneGameScores.size()) {
            ADD_FAILURE() << "VXP_Scores " << found->second;
            return -1;
        }
        const double distance = number(fields[0]);
        EXPECT_GE(distance, 0.0) << found->second;
        EXPECT_NEAR(number(fields[1]), games * distance, 1e-4 * (1 + distance)) << found->second;
        std::vector<std::string> rest(fields.begin() + 2, fields.end());
        std::vector<std::string> expected = kOneGameScores;
        // The totals of coins and points add up; the bests stay.
        for (std::size_t i : {2u, 5u}) {
            expected[i] = std::to_string(games * std::stoi(kOneGameScores[i]));
        }
        EXPECT_EQ(rest, expected) << found->second;
        return distance;
    }

    // Every record list of the store has as many well-formed records as
    // its count says, so a fresh load drops none.
    void expectWholeRecordLists(const Store& store)
    {
        const struct {
            const char* count;
            const char* record;
            std::size_t fields;
        } lists[] = {
            {"VXP_Inventory_count", "VXP_Inventory_", 2},
            {"VXP_RefillPowerup_count", "VXP_RefillPowerup_", 4},
            {"VXP_Characters_count", "VXP_Character_", 2},
        };
        for (const auto& list : lists) {
            SCOPED_TRACE(list.count);
            const auto count = store.find(list.count);
            ASSERT_NE(count, store.end());
            const double records = number(count->second);
            ASSERT_GE(records, 0.0) << count->second;
            for (int i = 0; i < static_cast<int>(records); ++i) {
                const auto record = store.find(list.record + std::to_string(i));
                ASSERT_NE(record, store.end()) << i;
                EXPECT_EQ(static_cast<std::size_t>(std::count(record->second.begin(), record->second.end(), ':')),
                          list.fields - 1)
                    << record->second;
            }
        }
    }
};

} // namespace

TEST_F(VxEndToEndGame, TheGameOfAFreshStorePlaysToItsEndAndTheNextRunAddsToWhatItSaved)
{
    writeFixture();

    // Run 1: a fresh store.
    start();
    ASSERT_TRUE(waitForLogLine("[VxServices] Screen On Enter: Main Menu"));
    const auto menuShown = playertest::Clock::now();
    ASSERT_TRUE(waitForLogLine("[VxNavigationController] open 2D world: World1"));
    // The button's touch curve presses it after about a second.
    EXPECT_GE(playertest::Clock::now() - menuShown, std::chrono::milliseconds(500));
    ASSERT_TRUE(waitForLogLine(kGameOver, false, std::chrono::seconds(60)));
    kill(pid, SIGTERM);
    ASSERT_EQ(waitForExit(std::chrono::seconds(10)), 0);

    expectInOrder({"settings controller create",
                   "[VxPSettingsController] - load",
                   "[VxPSettingsController] - load complete",
                   "End loading data",
                   "loading screens",
                   "[VxPScreenMainMenu] banner:  interstitial: ",
                   "[VxServices] Screen On Enter: Main Menu",
                   "[VxNavigationController] open 2D world: World1",
                   "[VxServices] Screen On Enter: HUD",
                   "[VxPScreenScene] - flash: 0.000000",
                   "[VxPScreenScene] - shake: 0.000000",
                   "add level section: 31",
                   "[start] updaing object creation queue",
                   "character created",
                   "[VxPSettingsController] - save",
                   "save JS error",
                   "[VxPSettingsController] - save complete",
                   "deathAnimationDidEnd --- ",
                   "[VxPScreenScene] - flash: 0.200000",
                   "[VxPScreenScene] - shake: 0.300000",
                   kGameOver,
                   "[VxPSettingsController] - save",
                   "[VxPSettingsController] - save complete"});

    Store first = readStore(kGame);
    const double distance = expectScoresOfGames(first, 1);
    const Store expected = {
        {"ZK_Version", "e2e-1"},           {"VXP_Character_0", "0:1"},
        {"VXP_selectedCharacter", "0"},    {"VXP_Inventory_count", "0"},
        {"VXP_RefillPowerup_count", "0"},  {"VXP_LockStates", ""},
        {"VXP_removeAds", "false"},        {"VXP_fullscreen", "false"},
        {"VXP_muteEffectsSound", "false"}, {"VXP_muteBackgroundSound", "false"},
    };
    for (const auto& [key, value] : expected) {
        ASSERT_EQ(first.count(key), 1u) << key;
        EXPECT_EQ(first[key], value) << key;
    }
    EXPECT_THAT(first["PVX_Checkpoints"], testing::AnyOf("", "World1:0 0 0 0 0 -1"));
    EXPECT_EQ(first.count("SettingsJS"), 0u);

    // Run 2: the same store.
    playToGameOver();
    EXPECT_GE(find(logLines(), "load character: VXP_Character_0 = 0:1"), 0) << logText();
    const Store second = readStore(kGame);
    EXPECT_NEAR(expectScoresOfGames(second, 2), distance, 1e-4 * (1 + distance));
}

// The run over random bytes starts from nothing, so the run over bad values,
// which drops them all, plays the same game after it: the bad checkpoint
// dropped, the character built from its placed model's own asset.
TEST_F(VxEndToEndGame, StoresOfRandomBytesOrBadValuesStillPlayAndAreWrittenBackWhole)
{
    writeFixture();

    // Run 3b: random bytes.
    std::mt19937 generator(41);
    std::string bytes(4096, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xff);
    }
    std::filesystem::create_directories(std::filesystem::path(storePath(kGame)).parent_path());
    ASSERT_TRUE(testsupport::writeFile(storePath(kGame), bytes));

    playToGameOver();
    EXPECT_GE(find(logLines(), "[UserDefault] settings file " + storePath(kGame) + " is unreadable", 0, true), 0)
        << logText();
    const std::string keptLine = "; kept as " + storePath(kGame) + ".corrupt, starting from defaults";
    EXPECT_NE(logText().find(keptLine), std::string::npos) << logText();
    EXPECT_EQ(testsupport::readFile(storePath(kGame) + ".corrupt"), bytes);

    const Store fresh = readStore(kGame);
    const double distance = expectScoresOfGames(fresh, 1);
    EXPECT_EQ(fresh.at("ZK_Version"), "e2e-1");
    EXPECT_EQ(fresh.at("VXP_Character_0"), "0:1");

    // Run 3: bad values.
    writeStore(kGame, {
                          {"VXP_Inventory_count", "2000000000"},
                          {"VXP_Inventory_0", "7"},
                          {"VXP_selectedCharacter", "57"},
                          {"PVX_Checkpoints", "World1:nan inf 1 2 3 x"},
                          {"VXP_LockStates", ";;:1;a:;b:zz"},
                          {"VXP_Scores", "garbage;;:::"},
                      });
    playToGameOver();
    expectInOrder({"[VxPSettingsController] - load complete", "[VxNavigationController] open 2D world: World1",
                   "add level section: 31", "character created", kGameOver});

    const Store written = readStore(kGame);
    EXPECT_NEAR(expectScoresOfGames(written, 1), distance, 1e-4 * (1 + distance));
    // A piece without a ":" is a scene of that name with nothing counted.
    EXPECT_NE(written.at("VXP_Scores").find("garbage:0 0 0 0 0 0 0 0 0"), std::string::npos);
    expectWholeRecordLists(written);
    EXPECT_THAT(written.at("PVX_Checkpoints"), testing::AnyOf("", "World1:0 0 0 0 0 -1"));
    EXPECT_EQ(written.at("VXP_selectedCharacter"), "57");
}
