// Plays hostile 2D worlds in the real player, one world a row: numbers that
// are not finite or far too large where the physics takes them, a section too
// narrow to lay, teleports that reach everything, ten thousand objects in one
// section. Each world runs for ten seconds: the player must not abort, must
// log what it refused, stay within its memory and end with 0 on SIGTERM
// within a second. Last, a world whose objects' scripts keep the progress at
// their "onRemove" ends each way the player ends.

// Last: it brings Xlib's macros.
#include "VxNumberStandIns.h"
#include "VxPlayerProcess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using nlohmann::json;

namespace {

constexpr std::uint64_t kMebibyte = 1024 * 1024;

using playertest::Clock;
using playertest::kInfinity;
using playertest::kMinusInfinity;
using playertest::kNotANumber;
using playertest::kSanitized;
using playertest::kSlowdown;
using playertest::replaceStandIns;

constexpr std::uint64_t kMemoryLimit = 1024 * kMebibyte;
constexpr auto kPlayTime = std::chrono::seconds(10);

// A small world: a character above a ground unit, with its movement
// settings, on one section.
json world()
{
    return {{"models",
             {{{"class", "VxModelGeneralSettings"},
               {"id", 1},
               {"attributes", {{"Application Name", "Hostile"}, {"Orientation", 1}, {"Design Size", {1136, 640}}}}},
              {{"class", "VxModelScreenStart"},
               {"id", 2},
               {"name", "Start"},
               {"connections", {{"Load", {{{"model", 4}, {"attribute", "Load"}}}}}}},
              {{"class", "VxModelScreenScene"},
               {"id", 3},
               {"name", "Field"},
               {"attributes", {{"Key", "Field"}, {"Gravity", {0, -50}}, {"Game Speed Min", 3}, {"Game Speed Max", 3}}},
               {"children", {5}}},
              {{"class", "VxNodeScene"}, {"id", 4}, {"name", "Field"}, {"children", {3}}},
              {{"class", "VxModelLevelSection"},
               {"id", 5},
               {"name", "First"},
               {"attributes", {{"Width", 3000}, {"Start Distance", 0}, {"End Distance", -1}}},
               {"children", {32, 34}}},
              {{"class", "VxModelPolygon"},
               {"id", 17},
               {"name", "Box"},
               {"fields", {{"points", {{-40, -40}, {40, -40}, {40, 40}, {-40, 40}}}}}},
              {{"class", "VxModelAssetCharacter"},
               {"id", 19},
               {"name", "Hero"},
               {"attributes", {{"Purchase Method", "kFree"}}},
               {"references", {{"Collision Shape", 17}}},
               {"children", {21}}},
              {{"class", "VxModelComponentCharacterGameplaySettings"},
               {"id", 21},
               {"name", "Moves"},
               {"attributes", {{"Max Speed", {8, 8}}, {"Jump Force", {0, 8}}}}},
              {{"class", "VxModelAssetObstacle"},
               {"id", 22},
               {"name", "Ground"},
               {"references", {{"Collision Shape", 17}}}},
              {{"class", "VxModelObjectAssetCharacter"},
               {"id", 32},
               {"name", "Hero"},
               {"attributes", {{"Position", {300, 400}}}},
               {"references", {{"Asset", 19}}}},
              {{"class", "VxModelObjectAssetUnit"},
               {"id", 34},
               {"name", "Ground"},
               {"attributes", {{"Position", {300, 200}}, {"Object Type", "kPlatformObjectType"}}},
               {"references", {{"Asset", 22}}}}}}};
}

json& model(json& game, std::uint32_t id)
{
    for (json& entry : game["models"]) {
        if (entry["id"] == id) {
            return entry;
        }
    }
    throw std::runtime_error("no model " + std::to_string(id));
}

// One hostile world: how it differs from the small one, and a text its log
// must hold.
struct HostileWorld {
    const char* name;
    std::function<void(json&)> change;
    // Empty for a world that the player plays as given: then no line may
    // name the model in `quiet`.
    const char* expected;
    // The line is logged once only (the data is mended where it is kept).
    bool once = false;
    const char* quiet = nullptr;
};

void PrintTo(const HostileWorld& c, std::ostream* os)
{
    *os << c.name;
}

std::function<void(json&)> setAttribute(std::uint32_t id, const char* attribute, json value)
{
    return [=](json& game) { model(game, id)["attributes"][attribute] = value; };
}

const char* const kGravityLine =
    "[VxPhysicsGuard] VxModelScreenScene 3 \"Field\": \"Gravity\" is not a usable number; its default is used instead";
const char* const kHeroLine = "[VxPhysicsGuard] VxModelObjectAssetCharacter 32 \"Hero\": \"Position\" is not a usable "
                              "number; its default is used instead";
const char* const kGroundLine = "[VxPhysicsGuard] VxModelObjectAssetUnit 34 \"Ground\": \"Position\" is not a usable "
                                "number; its default is used instead";

std::string mended(const char* className, std::uint32_t id, const char* name, const char* attribute)
{
    return std::string("[VxPhysicsGuard] ") + className + " " + std::to_string(id) + " \"" + name + "\": \"" +
           attribute + "\" is not a usable number; its default is used instead";
}

// A coin (a powerup asset and one of it in the section) whose asset's
// attribute is hostile.
std::function<void(json&)> hostileCoin(const char* attribute, json value)
{
    return [=](json& game) {
        model(game, 5)["children"].push_back(41);
        // Set after the defaults: a list of pairs keeps the first of a name.
        json attributes = {{"Reward Coins", 1}, {"Appearance Chance", 100}};
        attributes[attribute] = value;
        game["models"].push_back({{"class", "VxModelAssetPowerup"},
                                  {"id", 40},
                                  {"name", "Coin"},
                                  {"attributes", attributes},
                                  {"references", {{"Collision Shape", 17}}}});
        game["models"].push_back({{"class", "VxModelObjectAssetPowerup"},
                                  {"id", 41},
                                  {"name", "Coin"},
                                  {"attributes", {{"Position", {600, 300}}}},
                                  {"references", {{"Asset", 40}}}});
    };
}

// The hero's asset gets a health component whose attribute is hostile.
std::function<void(json&)> hostileHealth(const char* attribute, json value)
{
    return [=](json& game) {
        model(game, 19)["children"].push_back(23);
        game["models"].push_back(
            {{"class", "VxModelComponentHealth"}, {"id", 23}, {"name", "Life"}, {"attributes", {{attribute, value}}}});
    };
}

// The hero's asset shows an animation (model 50, "Walk", one image) whose
// speed and duration are hostile.
std::function<void(json&)> hostileAnimation(json speed, json duration)
{
    return [=](json& game) {
        model(game, 19)["references"]["Default Animation"] = 50;
        game["models"].push_back({{"class", "VxModelObjectImage"}, {"id", 51}, {"name", "Pose"}});
        game["models"].push_back({{"class", "VxModelAnimation"},
                                  {"id", 50},
                                  {"name", "Walk"},
                                  {"attributes", {{"Speed", speed}, {"Duration", duration}}},
                                  {"children", {51}}});
    };
}

const std::string kCoinsLine = mended("VxModelAssetPowerup", 40, "Coin", "Reward Coins");
const std::string kChanceLine = mended("VxModelAssetPowerup", 40, "Coin", "Appearance Chance");
const std::string kPointsLine = mended("VxModelAssetPowerup", 40, "Coin", "Reward Points");
const std::string kLivesLine = mended("VxModelComponentHealth", 23, "Life", "Lives");
const std::string kHealthLine = mended("VxModelComponentHealth", 23, "Life", "Health");
const std::string kStartLine = mended("VxModelLevelSection", 5, "First", "Start Distance");
const std::string kEndLine = mended("VxModelLevelSection", 5, "First", "End Distance");
const std::string kCooldownLine = mended("VxModelLevelSection", 5, "First", "Play Cooldown");
const std::string kScaleLine = mended("VxModelObjectAssetUnit", 34, "Ground", "Scale");
const std::string kRotationLine = mended("VxModelObjectAssetUnit", 34, "Ground", "Rotation");
const std::string kSmoothLine = mended("VxModelScreenScene", 3, "Field", "Camera Smooth");

const HostileWorld kWorlds[] = {
    {"GravityNotANumber", setAttribute(3, "Gravity", {0, kNotANumber}), kGravityLine},
    {"GravityInfinite", setAttribute(3, "Gravity", {kInfinity, -50}), kGravityLine},
    {"GravityMinusInfinite", setAttribute(3, "Gravity", {0, kMinusInfinity}), kGravityLine},
    {"CharacterNotANumber", setAttribute(32, "Position", {kNotANumber, 400}), kHeroLine},
    {"CharacterInfinite", setAttribute(32, "Position", {300, kInfinity}), kHeroLine},
    {"CharacterMinusInfinite", setAttribute(32, "Position", {kMinusInfinity, 400}), kHeroLine},
    {"CharacterHuge", setAttribute(32, "Position", {3e38, 400}), kHeroLine},
    {"UnitNotANumber", setAttribute(34, "Position", {300, kNotANumber}), kGroundLine},
    {"UnitInfinite", setAttribute(34, "Position", {kInfinity, 200}), kGroundLine},
    {"UnitMinusInfinite", setAttribute(34, "Position", {300, kMinusInfinity}), kGroundLine},
    {"UnitHuge", setAttribute(34, "Position", {300, -3e38}), kGroundLine},
    {"GameSpeedInfinite", setAttribute(3, "Game Speed Max", kInfinity),
     "[VxPhysicsGuard] VxModelScreenScene 3 \"Field\": \"Game Speed Max\" is not a usable number"},
    {"MaxSpeedNotANumber", setAttribute(21, "Max Speed", {kNotANumber, 8}),
     "[VxPhysicsGuard] VxModelComponentCharacterGameplaySettings 21 \"Moves\": \"Max Speed\" is not a usable number"},
    {"JumpForceNotANumber", setAttribute(21, "Jump Force", {0, kNotANumber}),
     "[VxPhysicsGuard] VxModelComponentCharacterGameplaySettings 21 \"Moves\": \"Jump Force\" is not a usable number"},
    {"SectionOneHundredthWide",
     [](json& game) {
         game["models"].push_back({{"class", "VxModelLevelSection"},
                                   {"id", 6},
                                   {"name", "Thin"},
                                   {"attributes", {{"Width", 0.01}, {"Start Distance", 0}, {"End Distance", -1}}},
                                   {"children", {33}}});
         game["models"].push_back({{"class", "VxModelObjectAssetCharacter"},
                                   {"id", 33},
                                   {"name", "Thin Hero"},
                                   {"attributes", {{"Position", {300, 400}}}},
                                   {"references", {{"Asset", 19}}}});
         model(game, 3)["children"] = {6};
     },
     "[VxPScreenScene] level section 6 \"Thin\" refused: width 0.01, a section is at least 1 px wide"},
    {"ThreeHundredTeleportsReachingEverything",
     [](json& game) {
         // New models are appended after the loop: appending moves the
         // model list, which the section's reference points into.
         json added = json::array();
         json& section = model(game, 5);
         for (std::uint32_t i = 0; i < 300; ++i) {
             added.push_back(
                 {{"class", "VxModelObjectTeleport"},
                  {"id", 1000 + i},
                  {"name", "Portal"},
                  {"attributes",
                   {{"Position", {300, 300 + (i % 3) * 40}}, {"Group ID", 1}, {"Search Radius", kNotANumber}}}});
             section["children"].push_back(1000 + i);
         }
         for (json& entry : added) {
             game["models"].push_back(std::move(entry));
         }
     },
     "\"Search Radius\" nan is no finite number above 0; it reaches no teleport"},
    {"TenThousandObjectsInOneSection",
     [](json& game) {
         json added = json::array();
         json& section = model(game, 5);
         for (std::uint32_t i = 0; i < 10000; ++i) {
             added.push_back({{"class", "VxModelObjectAssetUnit"},
                              {"id", 10000 + i},
                              {"name", "Block"},
                              {"attributes", {{"Position", {100 + (i % 100) * 90, 100 + (i / 100) * 90}}}},
                              {"references", {{"Asset", 22}}}});
             section["children"].push_back(10000 + i);
         }
         for (json& entry : added) {
             game["models"].push_back(std::move(entry));
         }
     },
     "[start] updaing object creation queue"},
    // Numbers the world reads beyond the physics: mended where they are kept.
    {"CoinRewardNotANumber", hostileCoin("Reward Coins", kNotANumber), kCoinsLine.c_str(), true},
    {"CoinChanceNotANumber", hostileCoin("Appearance Chance", kNotANumber), kChanceLine.c_str(), true},
    {"CoinPointsInfinite", hostileCoin("Reward Points", kInfinity), kPointsLine.c_str(), true},
    {"LivesNotANumber", hostileHealth("Lives", kNotANumber), kLivesLine.c_str(), true},
    {"LivesHuge", hostileHealth("Lives", 3e38), kLivesLine.c_str(), true},
    {"HealthMinusInfinite", hostileHealth("Health", kMinusInfinity), kHealthLine.c_str(), true},
    {"SectionStartNotANumber", setAttribute(5, "Start Distance", kNotANumber), kStartLine.c_str(), true},
    {"SectionEndInfinite", setAttribute(5, "End Distance", kInfinity), kEndLine.c_str(), true},
    {"SectionCooldownNotANumber", setAttribute(5, "Play Cooldown", kNotANumber), kCooldownLine.c_str(), true},
    {"UnitScaleNotANumber", setAttribute(34, "Scale", {kNotANumber, 1}), kScaleLine.c_str(), true},
    {"UnitRotationInfinite", setAttribute(34, "Rotation", kInfinity), kRotationLine.c_str(), true},
    {"CameraSmoothNotANumber", setAttribute(3, "Camera Smooth", kNotANumber), kSmoothLine.c_str(), true},
    {"AnimationSpeedInfiniteDurationNotANumber", hostileAnimation(kInfinity, kNotANumber),
     "[VxPAnimationObject] VxModelAnimation 50 \"Walk\": \"Speed\" is not a usable number; its default is used "
     "instead",
     true},
    // Values played as given: no line.
    {"AnimationSpeedAndDurationZero", hostileAnimation(0, 0), "", false, "VxModelAnimation 50"},
    {"LivesMinusFive", hostileHealth("Lives", -5), "", false, "VxModelComponentHealth 23"},
    // A character whose asset gives no body at its scale is not made.
    {"CharacterScaleZero", setAttribute(32, "Scale", {0, 0}), "", false, "VxModelObjectAssetCharacter 32"},
    {"CharacterScaleNegative", setAttribute(32, "Scale", {-1, -2}), "", false, "VxModelObjectAssetCharacter 32"},
    {"HitBoxOfNoSize",
     [](json& game) {
         game["models"].push_back({{"class", "VxModelPolygon"},
                                   {"id", 18},
                                   {"name", "Dot"},
                                   {"fields", {{"points", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}}}}});
         model(game, 19)["references"]["Collision Shape"] = 18;
     },
     "", false, "VxModelPolygon 18"},
};

class VxHostileWorld : public playertest::VxPlayerProcess, public testing::WithParamInterface<HostileWorld> {};

} // namespace

TEST_P(VxHostileWorld, PlaysTenSecondsLogsWhatItRefusedAndEndsOnSigterm)
{
    json game = world();
    GetParam().change(game);
    writeGame(game);
    for (const auto& entry : std::filesystem::directory_iterator(workFolder + "/data")) {
        std::string bytes = testsupport::readFile(entry.path().string());
        replaceStandIns(bytes);
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << bytes;
    }
    start();
    ASSERT_TRUE(
        waitForLogLine("[VxNavigationController] open 2D world: Field", false, std::chrono::seconds(30 * kSlowdown)));
    const auto end = Clock::now() + kPlayTime;
    while (Clock::now() < end && !hasExited()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(hasExited()) << "status " << status << "\n" << logText().substr(0, 20000);
    EXPECT_NE(logText().find(GetParam().expected), std::string::npos) << logText().substr(0, 20000);
    if (GetParam().quiet != nullptr) {
        EXPECT_EQ(logText().find(GetParam().quiet), std::string::npos) << logText().substr(0, 20000);
    }
    if (GetParam().once) {
        const std::string expected = GetParam().expected;
        const std::vector<std::string> lines = logLines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(expected) != std::string::npos; }),
                  1);
    }
    if (!kSanitized) {
        EXPECT_LT(peakMemory(), kMemoryLimit);
    }
    kill(pid, SIGTERM);
    // A second on an idle machine; the suite runs beside other work.
    EXPECT_EQ(waitForExit(std::chrono::seconds(3 * kSlowdown)), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, VxHostileWorld, testing::ValuesIn(kWorlds),
                         [](const testing::TestParamInfo<HostileWorld>& info) { return info.param.name; });

namespace {

// How a row ends the player.
enum class End { kClose, kSigterm, kExitAction };

struct WorldEnd {
    const char* name;
    End end;
};

void PrintTo(const WorldEnd& row, std::ostream* os)
{
    *os << row.name;
}

// The small world standing still, its hero ("Hero") and four units ("K0" to
// "K3", in the section's order after the ground) each of an asset of its
// own whose script names it, says "[end] removed <name>" at its "onRemove"
// and counts itself into the progress the scripts give at the end
// ("SettingsToJSON"); "K0" says "[end] ready" at its thirtieth frame. Given
// `exits`, the world's interface screen has an exit button ("Quit") that
// presses itself a second in.
json keepersWorld(bool exits)
{
    json game = world();
    model(game, 3)["attributes"]["Game Speed Min"] = 0;
    model(game, 3)["attributes"]["Game Speed Max"] = 0;
    const char* const keeper = "var frames = 0;\n"
                               "globalThis.removed = 0;\n"
                               "globalThis.SettingsToJSON = function () {\n"
                               "    return JSON.stringify({removed: globalThis.removed});\n"
                               "};\n"
                               "function update(dt) { if (++frames === 30 && me === 'K0') { log('[end] ready'); } }\n"
                               "function onRemove() {\n"
                               "    globalThis.removed += 1;\n"
                               "    log('[end] removed ' + me);\n"
                               "}\n";
    auto scripted = [&](std::uint32_t id, const std::string& me) {
        game["models"].push_back({{"class", "VxModelComponentScript"},
                                  {"id", id},
                                  {"name", me + " Script"},
                                  {"fields", {{"script", "var me = '" + me + "';\n" + keeper}}}});
    };
    scripted(24, "Hero");
    model(game, 19)["children"].push_back(24);
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::string me = "K" + std::to_string(i);
        game["models"].push_back({{"class", "VxModelAssetObstacle"},
                                  {"id", 60 + 2 * i},
                                  {"name", me},
                                  {"references", {{"Collision Shape", 17}}},
                                  {"children", {61 + 2 * i}}});
        scripted(61 + 2 * i, me);
        game["models"].push_back({{"class", "VxModelObjectAssetUnit"},
                                  {"id", 70 + i},
                                  {"name", me},
                                  {"attributes", {{"Position", {500 + 100 * i, 200}}}},
                                  {"references", {{"Asset", 60 + 2 * i}}}});
        model(game, 5)["children"].push_back(70 + i);
    }
    if (exits) {
        model(game, 4)["connections"]["UI"] = {{{"model", 7}, {"attribute", "Load"}}};
        game["models"].push_back({{"class", "VxNodeUI"}, {"id", 7}, {"name", "Pad"}, {"children", {8}}});
        game["models"].push_back({{"class", "VxModelScreen"},
                                  {"id", 8},
                                  {"name", "Pad"},
                                  {"attributes", {{"Key", "Pad"}, {"Open Animation Frames", 0}}},
                                  {"children", {9}}});
        game["models"].push_back(json::parse(R"({"class": "VxModelObjectButton", "id": 9, "name": "Quit",
            "attributes": {"Action": "kExitButton", "Position": [100, 100],
                           "Touch Emulation": {"value": 0, "animations": [{"state": 1, "animation": {
                             "points": [[0, 0], [0, 0], [1.0, 1], [1, 1], [1.2, 0], [0, 0]]}}]}}})"));
    }
    return game;
}

class VxWorldEnd : public playertest::VxPlayerProcess, public testing::WithParamInterface<WorldEnd> {};

const WorldEnd kWorldEnds[] = {
    {"Closed", End::kClose},
    {"Stopped", End::kSigterm},
    {"Exited", End::kExitAction},
};

} // namespace

// Whatever ends the player (the window's close, SIGTERM, the game's exit
// action), the scripts of the 2D world's objects say their "onRemove" once,
// in the order in which the world's teardown deletes the objects (the units
// in the section's order, the character the input controller holds last),
// all before the progress is saved with what they kept there.
TEST_P(VxWorldEnd, CallsEveryObjectScriptsOnRemoveInTheTeardownsOrderBeforeTheSave)
{
    const WorldEnd& row = GetParam();
    writeGame(keepersWorld(row.end == End::kExitAction));
    start();
    ASSERT_TRUE(waitForLogLine("JS Log: [end] ready", true, std::chrono::seconds(30 * kSlowdown)));
    if (row.end == End::kExitAction) {
        EXPECT_EQ(waitForExit(std::chrono::seconds(5 * kSlowdown)), 0);
    } else {
        stopAndExpectExitWithinASecond(row.end == End::kClose ? waitForWindow("Hostile") : 0);
    }
    const std::vector<std::string> lines = logLines();
    std::vector<std::string> told;
    int last = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i].rfind("JS Log: [end] removed", 0) == 0) {
            // A script's log line ends with a space.
            told.push_back(lines[i].substr(0, lines[i].find_last_not_of(' ') + 1));
            last = i;
        }
    }
    const std::vector<std::string> expected = {"JS Log: [end] removed K0", "JS Log: [end] removed K1",
                                               "JS Log: [end] removed K2", "JS Log: [end] removed K3",
                                               "JS Log: [end] removed Hero"};
    EXPECT_EQ(told, expected) << logText().substr(0, 20000);
    const int saved = find(lines, "save: {\"removed\":5}");
    EXPECT_GE(saved, 0) << logText().substr(0, 20000);
    EXPECT_GT(saved, last);
}

INSTANTIATE_TEST_SUITE_P(Rows, VxWorldEnd, testing::ValuesIn(kWorldEnds),
                         [](const testing::TestParamInfo<WorldEnd>& info) { return info.param.name; });
