// The real player keeps each game's progress in a folder of its own and
// writes it back when it ends normally after loading.

// Last: it brings Xlib's macros.
#include "VxPlayerProcess.h"

#include <ctime>

using nlohmann::json;

namespace {

using playertest::Store;

json gameNamed(const std::string& applicationName)
{
    return {{"models",
             {{{"class", "VxModelGeneralSettings"}, {"id", 1}, {"attributes", {{"Application Name", applicationName}}}},
              {{"class", "VxModelScreenStart"}, {"id", 2}, {"name", "Start"}}}}};
}

class VxSavedProgress : public playertest::VxPlayerProcess {
protected:
    // Starts the game, waits for the end of loading, closes the window.
    void playAndClose(const std::string& title)
    {
        start();
        ASSERT_TRUE(waitForLogLine("loading screens"));
        Window window = waitForWindow(title);
        ASSERT_NE(window, 0u);
        closeWindow(window);
        EXPECT_EQ(waitForExit(std::chrono::seconds(5)), 0);
    }
};

} // namespace

TEST_F(VxSavedProgress, WhatOneRunSavedTheNextReadsAndWritesBackUnchanged)
{
    writeGame(gameNamed("Saved Game"));
    // A refill period that ends far in the future: the run adds nothing.
    const std::string start = std::to_string(static_cast<long long>(std::time(nullptr)) + 1000000);
    const Store saved = {
        {"VXP_Characters_count", "2"},
        {"VXP_Character_0", "0:1"},
        {"VXP_Character_1", "2:1"},
        {"VXP_selectedCharacter", "2"},
        {"VXP_Inventory_count", "1"},
        {"VXP_Inventory_0", "123:3"},
        {"VXP_RefillPowerup_count", "1"},
        {"VXP_RefillPowerup_0", "123:3:120:" + start},
        {"VXP_removeAds", "true"},
        {"VXP_fullscreen", "false"},
        {"VXP_muteEffectsSound", "true"},
        {"VXP_LockStates", "a:1"},
        {"PVX_Checkpoints", "World1:10.5 20 -300 0 1200 7"},
        {"VXP_Scores", "<vxp_score_global>:12.5 345.25 1 10 0 0 40 900 0 12 75 1 3 0 0"},
        {"ScreenPlayed-Main_Menu", "3"},
    };
    writeStore("Saved Game", saved);

    playAndClose("Saved Game");

    Store written = readStore("Saved Game");
    for (const auto& [key, value] : saved) {
        EXPECT_EQ(written[key], value) << key;
    }
    // Written by the save at the end: keys the earlier run did not have.
    EXPECT_EQ(written["VXP_muteBackgroundSound"], "false");
    EXPECT_EQ(written.count("ZK_Version"), 1u);
    EXPECT_GE(find(logLines(), "[VxPSettingsController] - save complete"), 0) << logText();
    EXPECT_FALSE(std::filesystem::exists(workFolder + "/vxplayer/UserDefault.xml"));
}

TEST_F(VxSavedProgress, AGameNamedLikeAPathSavesInsideTheDataFolder)
{
    writeGame(gameNamed("../x/y"));
    playAndClose("../x/y");
    EXPECT_EQ(readStore("_x_y")["VXP_Characters_count"], "1");
    EXPECT_FALSE(std::filesystem::exists(workFolder + "/x"));
}
