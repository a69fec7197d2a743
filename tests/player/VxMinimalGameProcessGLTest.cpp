// The smallest game to copy, games/minimal/game.json, packed by vxpack and
// played by the real player as the README tells: its start screen opens the
// menu, an arrow picks the one button, Space presses it and the 3D scene
// draws its sky and its ground.

// Last: they bring Xlib's macros.
#include "VxPlayerProcess.h"
#include "support/TestImages.h"
#include "support/TestPaths.h"

#include <cstdio>

namespace {

class VxMinimalGameProcess : public playertest::VxPlayerProcess {
protected:
    // Packs the minimal game into the work folder as the README does; the
    // tool's output, with its exit status last.
    std::string packMinimalGame()
    {
        const std::string command = std::string("'") + testsupport::binaryDir() + "/vxpack' --package '" +
                                    testsupport::sourceDir() + "/games/minimal/game.json' '" + workFolder +
                                    "' 2>&1; echo $?";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
                output += buffer;
            }
            pclose(pipe);
        }
        return output;
    }

    // Plays the game in the work folder until its menu has shown for a
    // while, then ends it with SIGTERM (exit status 0): the menu's picture.
    Picture menuOfTheGame(const std::string& title)
    {
        start();
        EXPECT_TRUE(waitForLogLine("[VxServices] Screen On Enter: Menu")) << logText();
        const Window window = waitForWindow(title);
        EXPECT_NE(window, 0u);
        std::this_thread::sleep_for(std::chrono::milliseconds(700 * playertest::kSlowdown));
        Picture picture = window != 0 ? grab(window) : Picture();
        kill(pid, SIGTERM);
        EXPECT_EQ(waitForExit(std::chrono::milliseconds(5000 * playertest::kSlowdown)), 0) << logText();
        return picture;
    }

    // The share of a band of rows whose pixels pass the test.
    static double share(const Picture& picture, int top, int bottom, bool (*test)(std::uint32_t))
    {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                count += test(picture.at(x, y)) ? 1 : 0;
            }
        }
        return static_cast<double>(count) / std::max(1, (bottom - top) * picture.width);
    }
};

} // namespace

TEST_F(VxMinimalGameProcess, ItsOneButtonOpensItsSceneOfSkyAndGround)
{
    ASSERT_EQ(packMinimalGame(), "0\n");
    start();
    ASSERT_TRUE(waitForLogLine("[VxServices] Screen On Enter: Menu")) << logText();
    const Window window = waitForWindow("VX Minimal");
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500 * playertest::kSlowdown));
    typeKey(window, XK_Right);
    typeKey(window, XK_space);
    ASSERT_TRUE(waitForLogLine("[VxNavigationController] open 3D scene: Field")) << logText();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500 * playertest::kSlowdown));
    const Picture picture = grab(window);
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(5000 * playertest::kSlowdown)), 0) << logText();

    // The sky (150, 205, 245) above, the green ground (90, 170, 70) below.
    EXPECT_GT(share(picture, 0, 40,
                    [](std::uint32_t pixel) {
                        return std::abs(Picture::red(pixel) - 150) <= 8 && std::abs(Picture::green(pixel) - 205) <= 8 &&
                               std::abs(Picture::blue(pixel) - 245) <= 8;
                    }),
              0.9);
    EXPECT_GT(share(picture, picture.height - 60, picture.height,
                    [](std::uint32_t pixel) {
                        return Picture::green(pixel) > Picture::red(pixel) + 40 &&
                               Picture::green(pixel) > Picture::blue(pixel) + 40;
                    }),
              0.9);
    for (const std::string& line : logLines()) {
        EXPECT_NE(line.rfind("E:", 0), 0u) << line;
    }
}

TEST_F(VxMinimalGameProcess, ACopyOfItsFolderPacksIntoLooseFilesOrAPackageAndPlays)
{
    // The folder copied as a whole, as the README tells: it has its own
    // picture and font.
    const std::string base = workFolder;
    std::filesystem::copy(testsupport::sourceDir() + "/games/minimal", base + "/my-game-source",
                          std::filesystem::copy_options::recursive);
    const struct {
        const char* folder;
        const char* options;
    } cases[] = {{"my-game", ""}, {"my-game-packed", "--package "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string output = base + "/" + c.folder;
        const std::string command = std::string("'") + testsupport::binaryDir() + "/vxpack' " + c.options + "'" + base +
                                    "/my-game-source/game.json' '" + output + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        workFolder = output;
        const Picture picture = menuOfTheGame("VX Minimal");
        workFolder = base;
        // The title's white letters in the upper half, the Play button's
        // green disc (40, 170, 70) at (568, 250) of the design.
        EXPECT_GT(share(picture, 0, picture.height / 2, [](std::uint32_t pixel) { return pixel == 0xffffff; }), 0.001);
        EXPECT_GT(share(picture, picture.height / 2, picture.height,
                        [](std::uint32_t pixel) {
                            return std::abs(Picture::red(pixel) - 40) <= 8 &&
                                   std::abs(Picture::green(pixel) - 170) <= 8 &&
                                   std::abs(Picture::blue(pixel) - 70) <= 8;
                        }),
                  0.015);
    }

    // Its description alone, away from its files, is refused naming the
    // resource it misses, and nothing is written.
    std::filesystem::create_directories(base + "/elsewhere");
    std::filesystem::copy_file(testsupport::sourceDir() + "/games/minimal/game.json", base + "/elsewhere/game.json");
    const std::string command = std::string("'") + testsupport::binaryDir() + "/vxpack' '" + base +
                                "/elsewhere/game.json' '" + base + "/lost' 2>'" + base + "/errors.txt'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_EQ(testsupport::readFile(base + "/errors.txt"),
              "vxpack: " + base + "/elsewhere/game.json: /resources/0 (\"source\": \"atlas.png\"): cannot read " +
                  base + "/elsewhere/atlas.png: No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(base + "/lost"));
}

TEST_F(VxMinimalGameProcess, ASpriteOutsideAnAtlasIsDrawnFromItsOwnImageFile)
{
    // The description that docs/tools.md shows, its picture a magenta
    // square: as it stands, and with its image "Excluded From Atlas".
    for (const bool excluded : {false, true}) {
        SCOPED_TRACE(excluded);
        nlohmann::json game = nlohmann::json::parse(R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1,
     "attributes": {"Application Name": "My Game", "Orientation": 1, "Design Size": [1136, 640]}},
    {"class": "VxModelScreenStart", "id": 2, "name": "Start",
     "connections": {"Load": [{"model": 3, "attribute": "Load"}]}},
    {"class": "VxModelScreen", "id": 3, "name": "Menu", "file": 0, "children": [4]},
    {"class": "VxModelObjectImage", "id": 4, "name": "Hero",
     "attributes": {"Position": [568, 320], "Opacity": {"value": 0.8, "variableValue": 0.1}},
     "references": {"Image": 5}},
    {"class": "VxModelSpriteContainer", "id": 5, "name": "Hero Image", "children": [6]},
    {"class": "VxModelSprite", "id": 6, "name": "Hero Frame", "attributes": {"Size": [64, 64]}}
  ],
  "resources": [{"source": "images/hero.png", "target": "data/images/VxModelSprite_ID6.png"}]
})");
        if (excluded) {
            game["models"][4]["attributes"]["Excluded From Atlas"] = true;
        }
        writeFile("images/hero.png",
                  testsupport::encodePng(64, 64, testsupport::solidPixels(64, 64, 255, 0, 255, 255)));
        writeGame(game);
        const Picture picture = menuOfTheGame("My Game");

        // 64 × 64 of the design, about 54 × 54 in the 960 × 540 window.
        EXPECT_GT(share(picture, 0, picture.height,
                        [](std::uint32_t pixel) {
                            return Picture::red(pixel) > 120 && Picture::green(pixel) < 40 &&
                                   std::abs(Picture::red(pixel) - Picture::blue(pixel)) <= 8;
                        }),
                  2500.0 / (960 * 540));
        for (const std::string& line : logLines()) {
            EXPECT_EQ(line.find("no sprite frame"), std::string::npos) << line;
        }
    }
}
