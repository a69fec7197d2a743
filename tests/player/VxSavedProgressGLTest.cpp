// The real player keeps each game's progress in a folder of its own and
// writes it back when it ends normally after loading; what a game's scripts
// saved reaches them at the next start.

// Last: it brings Xlib's macros.
#include "VxPlayerProcess.h"

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// The script text with every "@" in it replaced by `where`.
std::string keptIn(std::string text, const std::string& where)
{
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + where.size())) {
        text.replace(at, 1, where);
    }
    return text;
}

// The three functions of the saved progress on globalThis, keeping the count
// in `where`.
std::string settingsFunctions(const std::string& where)
{
    return keptIn("globalThis.SettingsToJSON = function () { return JSON.stringify({count: @}); };\n"
                  "globalThis.JSONToSettings = function (text) { @ = JSON.parse(text).count; };\n"
                  "globalThis.ResetSettings = function () { @ = 0; };\n",
                  where);
}

// Adds one to the count at the first update, logs it and saves.
std::string raising(const std::string& where)
{
    return keptIn("var raised = false;\n"
                  "function update(dt) {\n"
                  "    if (raised) { return; }\n"
                  "    raised = true;\n"
                  "    @ += 1;\n"
                  "    log('[counter] now', @);\n"
                  "    System.save();\n"
                  "}\n",
                  where);
}

const std::string kCounter = "var count = 0;\n" + settingsFunctions("count") + raising("count");

json scriptModel(int id, const std::string& name, const std::string& script)
{
    return {{"class", "VxModelComponentScript"}, {"id", id}, {"name", name}, {"fields", {{"script", script}}}};
}

// A menu the start screen opens, holding entity proxies of the assets.
json menuWith(const std::vector<std::pair<int, std::string>>& assets)
{
    json models = json::parse(R"([
        {"class": "VxModelScreenStart", "id": 2, "name": "Start", "connections": {"Load": [{"model": 3, "attribute": "Load"}]}},
        {"class": "VxModelScreen", "id": 3, "name": "Menu", "attributes": {"Key": "Menu"}, "children": []}
    ])");
    for (const auto& [asset, script] : assets) {
        const int proxy = asset + 1;
        const int entity = asset + 2;
        models[1]["children"].push_back(proxy);
        models.push_back(
            {{"class", "VxModelObjectEntityProxy"}, {"id", proxy}, {"name", "Proxy"}, {"children", {entity}}});
        models.push_back(
            {{"class", "VxModelEntityAsset"}, {"id", entity}, {"name", "Counter"}, {"references", {{"Asset", asset}}}});
        models.push_back({{"class", "VxModelAsset"}, {"id", asset}, {"name", "Counter"}, {"children", {asset + 3}}});
        models.push_back(scriptModel(asset + 3, "Script " + std::to_string(asset), script));
    }
    return models;
}

// A 3D scene the start screen opens, with an entity of an asset holding the
// counter.
json sceneWithCounter()
{
    json models = json::parse(R"([
        {"class": "VxModelScreenStart", "id": 2, "name": "Start", "connections": {"Load": [{"model": 20, "attribute": "Load"}]}},
        {"class": "VxModelScene", "id": 20, "name": "Field", "children": [21, 23, 24]},
        {"class": "VxModelCamera", "id": 21, "name": "Camera", "attributes": {"Projection": "kPerspective", "Position": [0, 4, 8]}},
        {"class": "VxModelAsset", "id": 22, "name": "Counter", "children": [25]},
        {"class": "VxModelLightSun", "id": 23, "name": "Sun", "attributes": {"Rotation": [-60, 30, 0]}},
        {"class": "VxModelEntityAsset", "id": 24, "name": "Counter", "references": {"Asset": 22}}
    ])");
    models.push_back(scriptModel(25, "Counter Script", kCounter));
    return models;
}

struct CountingGame {
    const char* name;
    std::function<json()> models;
};

void PrintTo(const CountingGame& game, std::ostream* os)
{
    *os << game.name;
}

const CountingGame kCountingGames[] = {
    {"OnAnEntityProxyOfTheMenu",
     [] {
         return menuWith({{10, kCounter}});
     }},
    {"OnAnEntityOfA3DScene", sceneWithCounter},
    // The script that raises the count is run before the one that keeps it.
    {"SharedByTwoScripts",
     [] {
         return menuWith({{10, raising("progress.count")},
                          {30, "globalThis.progress = {count: 0};\n" + settingsFunctions("progress.count")}});
     }},
};

class VxScriptProgress : public VxSavedProgress, public testing::WithParamInterface<CountingGame> {};

} // namespace

// Each start adds one to what the start before saved, ended by SIGTERM after
// the first update; a start with saved progress warns of nothing.
TEST_P(VxScriptProgress, CountsOnOverThreeStarts)
{
    // The game's own start screen in place of the plain one.
    json game = {{"models", json::array({gameNamed("Counter")["models"][0]})}};
    for (const json& model : GetParam().models()) {
        game["models"].push_back(model);
    }
    writeGame(game);
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("start " + std::to_string(run));
        start();
        ASSERT_TRUE(waitForLogLine("JS Log: [counter] now", true));
        stopAndExpectExitWithinASecond();
        const std::vector<std::string> lines = logLines();
        EXPECT_GE(find(lines, "JS Log: [counter] now " + std::to_string(run) + " "), 0) << logText();
        if (run > 1) {
            EXPECT_EQ(warningsAndErrors(), std::vector<std::string>()) << logText();
        }
        EXPECT_EQ(readStore("Counter")["SettingsJS"], "{\"count\":" + std::to_string(run) + "}");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, VxScriptProgress, testing::ValuesIn(kCountingGames),
                         [](const testing::TestParamInfo<CountingGame>& info) { return info.param.name; });
