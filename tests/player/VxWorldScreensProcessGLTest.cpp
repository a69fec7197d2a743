// The real player on small games written here: a menu that switches the
// window between full screen and a window, and 2D worlds whose coins, power-up
// button and script settings are looked at through the window's pixels and
// the saved settings.

#include "support/TestImages.h"

// Last: it brings Xlib's macros.
#include "VxPlayerProcess.h"

#include <X11/Xutil.h>

#include <cmath>
#include <cstdlib>
#include <utility>

using nlohmann::json;
using playertest::WindowGeometry;

namespace {

// The two pictures of the atlas: a red square (the hero, the windowed
// button) and a gold one (the coins, the full-screen and power-up buttons).
struct Colour {
    // Plain ints rather than bytes, so that -1 can mark a pixel that was not read and differences
    // can go below zero.
    int r, g, b;
};
// Red and gold share nearly the same red and blue values; the green channel, 40 against 190, is
// what tells them apart.
const Colour kRed{220, 40, 40};
const Colour kGold{240, 190, 40};
// The gold of a disabled button, drawn at 60/255 of its colour.
const Colour kDisabledGold{56, 45, 9};

// The frame keys carry the ids of the sprite models (11 and 21) and the texture name carries the
// atlas id (10). A changed id in the models has to be changed here and in the resource targets
// too.
const char* const kAtlasPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>VxModelSprite_ID11</key>
    <dict>
      <key>frame</key><string>{{0,0},{64,64}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{64,64}</string>
    </dict>
    <key>VxModelSprite_ID21</key>
    <dict>
      <key>frame</key><string>{{64,0},{64,64}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{64,64}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>atlas_ID10.png</string>
  </dict>
</dict>
</plist>
)";

// Runs the player on a game written as JSON. A test writes its game first, then starts the player,
// waits for a log line that shows how far it has come, and only then finds the window and reads
// its pixels or geometry. The helpers that wait poll up to a deadline, since the player draws in
// its own process.
class VxWorldScreensProcess : public playertest::VxPlayerProcess {
protected:
    // Writes the atlas and the game: the common models, then the game's own.
    void writeFixture(const std::string& name, const json& own)
    {
        // Four bytes per pixel, row by row from the top. Columns 0 to 63 are red and 64 to 127
        // gold, which are the two frame rectangles of the plist.
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 128; ++x) {
                const Colour& c = x < 64 ? kRed : kGold;
                pixels.insert(pixels.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                             static_cast<std::uint8_t>(c.b), 255});
            }
        }
        writeFile("atlas.png", testsupport::encodePng(128, 64, pixels));
        writeFile("atlas.plist", kAtlasPlist);
        // A picture is reached through a chain of ids: animation 14 holds object image 13, which
        // refers to container 12, which holds sprite 11 in atlas 10. The coin goes the same way
        // through 16, 15, 22 and 21. The design size here is the 1136 × 640 that windowPoint
        // divides by.
        json models = json::parse(R"([
    {"class": "VxModelGeneralSettings", "id": 1,
     "attributes": {"Orientation": 1, "Design Size": [1136, 640]}},
    {"class": "VxModelAtlas", "id": 10, "name": "Atlas", "children": [11, 21]},
    {"class": "VxModelSprite", "id": 11, "name": "Red", "attributes": {"Size": [64, 64]}},
    {"class": "VxModelSprite", "id": 21, "name": "Gold", "attributes": {"Size": [64, 64]}},
    {"class": "VxModelSpriteContainer", "id": 12, "name": "Red Image", "children": [11]},
    {"class": "VxModelSpriteContainer", "id": 22, "name": "Gold Image", "children": [21]},
    {"class": "VxModelObjectImage", "id": 13, "name": "Hero Frame", "references": {"Image": 12}},
    {"class": "VxModelAnimation", "id": 14, "name": "Hero Idle", "attributes": {"Duration": 1, "Loop": true},
     "children": [13]},
    {"class": "VxModelObjectImage", "id": 15, "name": "Coin Frame", "references": {"Image": 22}},
    {"class": "VxModelAnimation", "id": 16, "name": "Coin Idle", "attributes": {"Duration": 1, "Loop": true},
     "children": [15]},
    {"class": "VxModelPolygon", "id": 17, "name": "Hero Box",
     "fields": {"points": [[-40, -40], [40, -40], [40, 40], [-40, 40]]}},
    {"class": "VxModelPolygon", "id": 18, "name": "Coin Box",
     "fields": {"points": [[-30, -30], [30, -30], [30, 30], [-30, 30]]}},
    {"class": "VxModelAssetCharacter", "id": 19, "name": "Hero",
     "attributes": {"Purchase Method": "kFree", "Game Over Delay": 0.5, "Camera Flash": 0.2},
     "references": {"Collision Shape": 17, "Default Animation": 14}}
  ])");
        // The general settings have to stay the first entry for this index to hit them. The tests
        // look up the window, and the script tests the store, by this same name.
        models[0]["attributes"]["Application Name"] = name;
        for (const json& model : own) {
            models.push_back(model);
        }
        writeGame({{"models", models},
                   {"resources",
                    {{{"source", "atlas.png"}, {"target", "data/atlases/atlas_ID10.png"}},
                     {{"source", "atlas.plist"}, {"target", "data/atlases/atlas_ID10.plist"}}}}});
    }

    // A world game: the start screen loads a menu whose button presses
    // itself into the world "World1", whose interface screen is the "HUD"
    // (with the given objects). The world's section holds the given objects;
    // with `falling` the world pulls them down and scrolls, else nothing
    // moves. Models of the game's own use ids from 40 on.
    static json worldGame(const json& sectionObjects, const json& hudObjects, bool falling)
    {
        // Minimum and maximum speed are equal and the increase is 0, so the scrolling speed is
        // constant: 3 when falling, 0 otherwise.
        json world = {{"Key", "World1"},
                      {"Gravity", {0, falling ? -50 : 0}},
                      {"Game Speed Min", falling ? 3 : 0},
                      {"Game Speed Max", falling ? 3 : 0},
                      {"Speed Increase", 0},
                      {"Camera Smooth", 1},
                      {"Object Frame Rect", {0.1, 0.2, 0.8, 0.6}},
                      {"Object Frame State 1", 0},
                      {"Object Frame State 2", 0},
                      {"Object Frame State 3", 2},
                      {"Object Frame State 4", 0}};
        json section = {{"class", "VxModelLevelSection"},
                        {"id", 31},
                        {"name", "Section"},
                        {"attributes", {{"Width", 3000}, {"Start Distance", 0}, {"End Distance", -1}}},
                        {"children", json::array()}};
        // Control runs along the connections: start screen 2 loads menu 3, its button 5 loads
        // scene node 6, and that node's "UI" loads node 7 with the HUD screen 8. The button's
        // "Touch Emulation" animation takes the place of a click, so the world tests send none.
        json models = json::parse(R"([
    {"class": "VxModelScreenStart", "id": 2, "name": "Start",
     "connections": {"Load": [{"model": 3, "attribute": "Load"}]}},
    {"class": "VxModelScreen", "id": 3, "name": "Main Menu",
     "attributes": {"Key": "VxPScreenMainMenu", "Open Animation Frames": 0, "Close Animation Frames": 0},
     "children": [5]},
    {"class": "VxModelObjectButton", "id": 5, "name": "Play",
     "attributes": {"Position": [568, 200],
                    "Touch Emulation": {"value": 0, "animations": [{"state": 1, "animation": {
                      "points": [[0, 0], [0, 0], [1.0, 1], [1, 1], [1.2, 0], [0, 0]]}}]}},
     "references": {"Image": 12},
     "connections": {"Play": [{"model": 6, "attribute": "Load"}]}},
    {"class": "VxNodeScene", "id": 6, "name": "World1", "children": [30],
     "connections": {"UI": [{"model": 7, "attribute": "Load"}]}},
    {"class": "VxNodeUI", "id": 7, "name": "HUD", "children": [8]},
    {"class": "VxModelAssetPowerup", "id": 20, "name": "Coin",
     "attributes": {"Powerup Type": "kPowerupCoin", "Reward Coins": 5, "Reward Points": 1, "Appearance Chance": 100,
                    "Duration": 0},
     "references": {"Collision Shape": 18, "Idle Animation": 16}},
    {"class": "VxModelObjectAssetCharacter", "id": 32, "name": "Hero", "attributes": {"Position": [300, 400]},
     "references": {"Asset": 19}}
  ])");
        // The explicit empty array keeps "children" a list when the test gives no HUD objects; a
        // default json value would be null.
        json hud = {{"class", "VxModelScreen"},
                    {"id", 8},
                    {"name", "HUD"},
                    {"attributes", {{"Key", "HUD"}, {"Open Animation Frames", 0}}},
                    {"children", json::array()}};
        // An object takes effect through two entries: its id in the parent's children and its
        // model in the list. The hero's model is already in the text above, so only the id is
        // added.
        section["children"].push_back(32);
        for (const json& object : sectionObjects) {
            // The objects are const here, and reading a missing key of a const json object is
            // undefined, so every object passed in needs an "id".
            section["children"].push_back(object["id"]);
            models.push_back(object);
        }
        for (const json& object : hudObjects) {
            hud["children"].push_back(object["id"]);
            models.push_back(object);
        }
        // push_back copies, so the HUD and the section go in only after their children lists are
        // complete.
        models.push_back(hud);
        models.push_back(section);
        models.push_back({{"class", "VxModelScreenScene"},
                          {"id", 30},
                          {"name", "World1"},
                          {"attributes", world},
                          {"children", {31}}});
        return models;
    }

    // The colour of one pixel of the window; (-1, -1, -1) when it cannot be read.
    Colour pixelAt(Window window, int x, int y)
    {
        // A 1 × 1 image is enough for one pixel. The coordinates count from the window's top left
        // corner, not the display's.
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            // No expected colour has a channel within the tolerance of -1, so an unread pixel
            // matches nothing and pixelBecomes goes on trying.
            return {-1, -1, -1};
        }
        // The value is taken before XDestroyImage frees the image. It is read as 0xRRGGBB: the
        // gold is 0xF0BE28, and shifting by 16, 8 and 0 gives 240, 190 and 40.
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                static_cast<int>(pixel & 0xff)};
    }
    static bool near(const Colour& a, const Colour& b, int tolerance = 8)
    {
        // Each channel has to be close by itself. With the tolerance of 8, a red value from 232 to
        // 248 still passes for the gold's 240, while the disabled gold's 56 is far outside.
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    // Waits up to two seconds for the pixel to take the colour.
    testing::AssertionResult pixelBecomes(Window window, int x, int y, const Colour& expected)
    {
        // The do loop reads the pixel at least once, and the colour seen last goes into the
        // failure message.
        Colour seen{};
        const auto deadline = playertest::Clock::now() + std::chrono::seconds(2);
        do {
            seen = pixelAt(window, x, y);
            if (near(seen, expected)) {
                return testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (playertest::Clock::now() < deadline);
        return testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << seen.r << " " << seen.g << " " << seen.b << ", not "
               << expected.r << " " << expected.g << " " << expected.b;
    }
    // The window's point of a design point (design origin at the bottom left).
    std::pair<int, int> windowPoint(Window window, float x, float y)
    {
        // The geometry is read at the call, so the window must have its final size by then. X
        // counts rows from the top, hence the subtraction: in a 960 × 540 window the design point
        // (900, 500) gives x = 760.6, rounded to 761, and y = 540 - 421.9, rounded to 118.
        const WindowGeometry g = geometryOf(window);
        return {static_cast<int>(std::lround(x * g.width / 1136.0f)),
                static_cast<int>(std::lround(g.height - y * g.height / 640.0f))};
    }
    // Waits up to five seconds for the window to take the geometry.
    WindowGeometry settles(Window window, const WindowGeometry& expected)
    {
        // Returns the last geometry even when time runs out, so that the caller's comparison fails
        // and prints what the window really had.
        WindowGeometry seen;
        const auto deadline = playertest::Clock::now() + std::chrono::seconds(5);
        do {
            seen = geometryOf(window);
            if (seen == expected) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (playertest::Clock::now() < deadline);
        return seen;
    }
};

} // namespace

TEST_F(VxWorldScreensProcess, FullScreenCoversTheDisplayWithoutAWindowManagerAndClicksLandOnTheButtons)
{
    // Both buttons sit at the design centre (568, 320), so the colour of the centre pixel tells
    // which of them shows, and a click there reaches that one.
    writeFixture("Window Modes", json::parse(R"([
    {"class": "VxModelScreenStart", "id": 2, "name": "Start",
     "connections": {"Load": [{"model": 3, "attribute": "Load"}]}},
    {"class": "VxModelScreen", "id": 3, "name": "Menu",
     "attributes": {"Key": "Menu", "Open Animation Frames": 0, "Close Animation Frames": 0}, "children": [40, 41]},
    {"class": "VxModelObjectButton", "id": 40, "name": "Full",
     "attributes": {"Action": "kFullscreen", "Position": [568, 320]}, "references": {"Image": 22}},
    {"class": "VxModelObjectButton", "id": 41, "name": "Windowed",
     "attributes": {"Action": "kWindowed", "Position": [568, 320]}, "references": {"Image": 12}}
  ])"));
    start();
    ASSERT_TRUE(waitForLogLine("[VxServices] Screen On Enter: Menu"));
    const Window window = waitForWindow("Window Modes");
    ASSERT_NE(window, 0u);
    const WindowGeometry windowed{480, 270, 960, 540};
    // An assertion that ends the test, because the click positions below hold only for this size:
    // (480, 270) is the centre of a 960 × 540 window.
    ASSERT_EQ(settles(window, windowed), windowed);
    EXPECT_TRUE(pixelBecomes(window, 480, 270, kGold)) << "the full-screen button shows";

    click(window, 480, 270);
    const WindowGeometry display{0, 0, 1920, 1080};
    // Waiting for the new size comes before the pixel check; (960, 540) lies on the right and
    // bottom edge of the small window and is the centre only at 1920 × 1080.
    EXPECT_EQ(settles(window, display), display) << logText();
    // The view is the window: the windowed button shows at its centre.
    EXPECT_TRUE(pixelBecomes(window, 960, 540, kRed));

    click(window, 960, 540);
    EXPECT_EQ(settles(window, windowed), windowed) << logText();
    EXPECT_TRUE(pixelBecomes(window, 480, 270, kGold));
    // SIGTERM has to lead to an orderly end: the player is expected to exit with code 0 within ten
    // seconds.
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::seconds(10)), 0);
}

TEST_F(VxWorldScreensProcess, AnInstanceOfAPlacedCoinIsDrawnBesideItAndTheWorldRuns)
{
    // The instance refers to the placed object 40, not to the asset 20. Both coins have the height
    // 300 and nothing moves in this world, so one pixel row can cut through both; the hero is red
    // and adds no gold.
    writeFixture("Instances", worldGame(json::parse(R"([
    {"class": "VxModelObjectAssetPowerup", "id": 40, "name": "Coin", "attributes": {"Position": [500, 300]},
     "references": {"Asset": 20}},
    {"class": "VxModelObjectInstance", "id": 41, "name": "Coin Again", "attributes": {"Position": [700, 300]},
     "references": {"Reference": 40}}
  ])"),
                                        json::array(), false));
    start();
    ASSERT_TRUE(waitForLogLine("[VxServices] Screen On Enter: HUD"));
    const Window window = waitForWindow("Instances");
    ASSERT_NE(window, 0u);
    // Gives the world time to run, so that a player that fails while drawing the instance has
    // exited before the next check.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    ASSERT_FALSE(hasExited()) << "status " << status << "\n" << logText();

    // One row through both coins holds two gold runs 200 design units apart.
    const WindowGeometry g = geometryOf(window);
    // One image of the whole window shows both coins at the same moment, which separate pixel
    // reads would not guarantee.
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(g.width), static_cast<unsigned>(g.height),
                              AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    std::vector<std::pair<int, int>> runs;
    // The loop stops after the first row with exactly two runs and leaves them in `runs`. Without
    // such a row, `runs` ends with those of the last row and the size check below fails.
    for (int y = 0; y < g.height && runs.size() != 2; ++y) {
        runs.clear();
        int from = -1;
        // Goes one column past the edge. That column counts as not gold and is not read from the
        // image, so a run that reaches the right edge is closed as well.
        for (int x = 0; x <= g.width; ++x) {
            bool gold = false;
            if (x < g.width) {
                const unsigned long pixel = XGetPixel(image, x, y);
                gold = near({static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                             static_cast<int>(pixel & 0xff)},
                            kGold);
            }
            if (gold && from < 0) {
                from = x;
            } else if (!gold && from >= 0) {
                // A run is half open: `from` is its first gold column and x the first one after
                // it.
                runs.emplace_back(from, x);
                from = -1;
            }
        }
    }
    // Freed before the assertion, which returns from the test when it fails.
    XDestroyImage(image);
    ASSERT_EQ(runs.size(), 2u) << "no row shows both coins";
    // The distance between the middles of the runs. Runs of 395 to 450 and 564 to 619 give (564 +
    // 619 - 395 - 450) / 2 = 169, and 200 design units in a 960 pixel window are 169.0. Comparing
    // the distance leaves the camera's position out of it.
    const double apart = (runs[1].first + runs[1].second - runs[0].first - runs[0].second) * 0.5;
    EXPECT_NEAR(apart, 200.0 * g.width / 1136.0, 3.0);
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::seconds(10)), 0);
}

TEST_F(VxWorldScreensProcess, AtGameOverTheHudsPowerupButtonStaysDisabled)
{
    // The coin lies right under the hero: measured from their positions, the hero's box ends at
    // 400 - 40 = 360 and the coin's begins at 330 + 30 = 360. The button's "Powerup Selection"
    // names the coin's asset, 20, as text.
    writeFixture("Powerup Hud", worldGame(json::parse(R"([
    {"class": "VxModelObjectAssetPowerup", "id": 40, "name": "Coin", "attributes": {"Position": [320, 330]},
     "references": {"Asset": 20}}
  ])"),
                                          json::parse(R"([
    {"class": "VxModelObjectButtonPowerup", "id": 41, "name": "Use Coin",
     "attributes": {"Position": [900, 500], "Powerup Selection": "20", "Unlimited Use": true},
     "references": {"Image": 22}}
  ])"),
                                          true));
    start();
    // The game over comes from the falling world itself without any input, so the wait is given a
    // full minute.
    ASSERT_TRUE(waitForLogLine("[VxPScreenScene] game over", false, std::chrono::seconds(60)));
    const Window window = waitForWindow("Powerup Hud");
    ASSERT_NE(window, 0u);
    // Frames after the game over: the button keeps its disabled picture.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const auto [x, y] = windowPoint(window, 900.0f, 500.0f);
    // An enabled button would show the full gold, whose red value is 184 above the one expected
    // here.
    EXPECT_TRUE(pixelBecomes(window, x, y, kDisabledGold));
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::seconds(10)), 0);
}

// The coin's asset holds a script whose settings count the calls that ask
// for them, from the count stored; with `hang`, every call after the first
// never ends.
class VxScriptSettingsAtExit : public VxWorldScreensProcess {
protected:
    // Leaves its results in the fields below for the test to check. A failed ASSERT in here
    // returns only from this method; exitCode is then still -1, so the test's own check of it
    // fails as well.
    void playAndTerminate(bool hang)
    {
        // The log call stands last, so its line proves that both functions are defined. With
        // `hang`, the first call turns the stored 0 into 1 and answers; the second raises the
        // count to 2 and loops before it can return any text.
        const std::string script = std::string("var calls = 0;\n"
                                               "globalThis.JSONToSettings = function (text) {\n"
                                               "    calls = JSON.parse(text).calls;\n"
                                               "};\n"
                                               "globalThis.SettingsToJSON = function () {\n"
                                               "    calls += 1;\n") +
                                   (hang ? "    if (calls > 1) { for (;;) {} }\n" : "") +
                                   "    return '{\"calls\":' + calls + '}';\n"
                                   "};\n"
                                   "log('settings ready');\n";
        json game = worldGame(json::parse(R"([
    {"class": "VxModelObjectAssetPowerup", "id": 40, "name": "Coin", "attributes": {"Position": [700, 300]},
     "references": {"Asset": 20}}
  ])"),
                              json::array(), false);
        game.push_back(
            {{"class", "VxModelComponentScript"}, {"id", 42}, {"name", "Keeper"}, {"fields", {{"script", script}}}});
        for (json& model : game) {
            if (model["id"] == 20) {
                // The braces make a list with the one id 42, not a plain number. This ties the
                // script to the coin's asset, which the placed coin 40 brings into the world.
                model["children"] = {42};
            }
        }
        writeFixture("Scripted", game);
        // The stored count has to be there before the player starts, since the script takes its
        // first value from it.
        writeStore("Scripted", {{"SettingsJS", "{\"calls\":0}"}});
        start();
        ASSERT_TRUE(waitForLogLine("JS Log: settings ready", true));
        // Later searches start at this line, so a save completed before the script existed is not
        // taken for one that asked it.
        ready = find(logLines(), "JS Log: settings ready", 0, true);
        // The world's start has saved once the script was there.
        const auto deadline = playertest::Clock::now() + std::chrono::seconds(30);
        while (find(logLines(), "[VxPSettingsController] - save complete", ready) < 0 &&
               playertest::Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Lets the saving come to rest. A save between this read and the signal would raise the
        // count once more and upset the comparison of `before` with `after`.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        before = readStore("Scripted")["SettingsJS"];
        kill(pid, SIGTERM);
        // The limit covers the time a hanging script is given, and three more seconds are left for
        // the rest of the exit: 5000 ms together.
        exitCode = waitForExit(std::chrono::milliseconds(kExitLimitMs + 3000));
        // Read only once the wait for the exit is over, so that a save made on the way out is
        // included.
        after = readStore("Scripted")["SettingsJS"];
    }

    // The same two seconds that the time-out line in the player's log names.
    static constexpr int kExitLimitMs = 2000;
    // Both hold the stored text itself, not parsed JSON, so the tests compare it character by
    // character.
    std::string before;
    std::string after;
    int exitCode = -1;
    // The log line of the script's start.
    int ready = -1;
};

TEST_F(VxScriptSettingsAtExit, SigtermSavesTheScriptsNewSettings)
{
    playAndTerminate(false);
    EXPECT_EQ(exitCode, 0);
    // The prefix is nine characters long, so the number starts at offset 9. The assertion makes
    // sure of that before atoi reads from there.
    ASSERT_EQ(before.rfind("{\"calls\":", 0), 0u) << before;
    const int calls = std::atoi(before.c_str() + 9);
    EXPECT_GE(calls, 1);
    // The count before the signal may be above 1 if the world saved more than once, so only the
    // step is fixed: {"calls":1} must become {"calls":2}.
    EXPECT_EQ(after, "{\"calls\":" + std::to_string(calls + 1) + "}") << logText();
    EXPECT_LT(find(logLines(), "save JS error", ready), 0) << logText();
    EXPECT_LT(find(logLines(), "[VxScriptController] file evaluation error: ", 0, true), 0) << logText();
}

TEST_F(VxScriptSettingsAtExit, AScriptThatNeverAnswersAtExitIsStoppedAndTheStoredTextStays)
{
    playAndTerminate(true);
    EXPECT_EQ(exitCode, 0);
    // The call at exit returns no text, so nothing may replace what the earlier call had stored.
    EXPECT_EQ(after, before);
    const int timedOut = find(logLines(), "E: script timed out after 2 s", 0, true);
    // Has to end the test on failure, because the line number is used as an index next and is
    // negative when nothing was found.
    ASSERT_GE(timedOut, 0) << logText();
    // The function is named after the script that defined it.
    EXPECT_NE(logLines()[static_cast<std::size_t>(timedOut)].find("component: Keeper, function: SettingsToJSON]"),
              std::string::npos)
        << logText();
}
