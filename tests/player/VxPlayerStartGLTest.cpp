// Starts the real player in folders of games written by vxpack and follows
// its start: the log, the window, the end of loading and the first screen.

#include "core/VxGameWriter.h"

// Last: they bring Xlib's macros.
#include "VxPlayerProcess.h"

#include <X11/Xutil.h>

#include <random>

using nlohmann::json;

namespace {

constexpr int kLandscape = 1;
constexpr int kPortrait = 0;

json generalSettings(const std::string& applicationName, int orientation)
{
    return {{"class", "VxModelGeneralSettings"},
            {"id", 1},
            {"attributes", {{"Application Name", applicationName}, {"Orientation", orientation}}}};
}

json model(const char* className, std::uint32_t id, const std::string& name)
{
    return {{"class", className}, {"id", id}, {"name", name}};
}

// A game with a start screen, a menu screen and two atlases.
json smallGame(const std::string& applicationName = "Start Test", int orientation = kLandscape)
{
    return {{"models",
             {generalSettings(applicationName, orientation), model("VxModelScreenStart", 2, "Start"),
              model("VxModelAtlas", 5, "Atlas A"), model("VxModelAtlas", 6, "Atlas B"),
              model("VxModelScreen", 7, "Menu")}}};
}

// The model files of the small game, attributes and connections.
const std::vector<std::string> kSmallGameFiles = {"VxModelGeneralSettings.0", "VxModelScreenStart.0", "VxModelAtlas.0",
                                                  "VxModelScreen.0"};

class VxPlayerStart : public playertest::VxPlayerProcess {
protected:
    // Every text appears in the log in this order.
    void expectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& texts)
    {
        int at = 0;
        for (const std::string& text : texts) {
            const bool prefix = !text.empty() && text.back() == '*';
            const int found = find(lines, prefix ? text.substr(0, text.size() - 1) : text, at, prefix);
            ASSERT_GE(found, 0) << "\"" << text << "\" missing after line " << at << "\n" << logText();
            at = found + 1;
        }
    }

    void startAndWaitForTheFirstScreen()
    {
        start();
        ASSERT_TRUE(waitForLogLine("loading screens"));
        ASSERT_TRUE(waitForLogLine("Error Loading.", true));
    }

    void stopWithSigterm()
    {
        kill(pid, SIGTERM);
        EXPECT_EQ(waitForExit(std::chrono::milliseconds(1000)), 0);
    }

    // Turns the loose files of data/ into data/data.pkg, AES-256 encrypted
    // with the password given.
    void packLooseGame(const std::string& password)
    {
        std::vector<VxGameWriter::File> files;
        for (const auto& entry : std::filesystem::directory_iterator(workFolder + "/data")) {
            files.push_back({entry.path().filename().string(), testsupport::readFile(entry.path().string())});
        }
        std::filesystem::remove_all(workFolder + "/data");
        std::filesystem::create_directories(workFolder + "/data");
        VxGameWriter::writePackage(files, workFolder + "/data/data.pkg", {"Keys.pack"},
                                   VxArchiveWriter::Encryption::Aes256, VxArchiveWriter::Compression::Deflated,
                                   password);
    }

    // Starts the bundled sample game, written as play.sh writes it, and
    // lets it draw its menu for half a second; its window, 0 when it shows
    // none.
    Window startSampleAtItsMenu()
    {
        for (const char* file : {"atlas.png", "atlas.plist"}) {
            writeFile(file, testsupport::readFile(std::string(VX_SOURCE_DIR) + "/games/sample/" + file));
        }
        writeGame(json::parse(testsupport::readFile(VX_SOURCE_DIR "/games/sample/game.json")), {"--package"});
        start();
        if (!waitForLogLine("[VxServices] Screen On Enter: Menu")) {
            return 0;
        }
        const Window window = waitForWindow("VX Sample");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return window;
    }

    // The rows and columns of the window's picture holding anything but the
    // black the player clears to.
    struct DrawnPixels {
        std::vector<bool> rows, columns;
    };

    DrawnPixels drawnPixels(Window window)
    {
        const playertest::WindowGeometry geometry = geometryOf(window);
        DrawnPixels drawn{std::vector<bool>(std::max(geometry.height, 0)),
                          std::vector<bool>(std::max(geometry.width, 0))};
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(geometry.width),
                                  static_cast<unsigned>(geometry.height), AllPlanes, ZPixmap);
        if (image == nullptr) {
            ADD_FAILURE() << "cannot read the window's pixels";
            return drawn;
        }
        for (int y = 0; y < geometry.height; ++y) {
            for (int x = 0; x < geometry.width; ++x) {
                if ((XGetPixel(image, x, y) & 0xffffff) != 0) {
                    drawn.rows[static_cast<std::size_t>(y)] = true;
                    drawn.columns[static_cast<std::size_t>(x)] = true;
                }
            }
        }
        XDestroyImage(image);
        return drawn;
    }

    // The player gives up with the failure line and exit code 1.
    void expectLoadingFailure()
    {
        start();
        EXPECT_EQ(waitForExit(std::chrono::seconds(30)), 1);
        EXPECT_GE(find(logLines(), "[VxPAppDelegate] loading failed: ", 0, true), 0) << logText();
    }
};

} // namespace

TEST_F(VxPlayerStart, LoadsALooseGameInOrderAndEndsOnSigterm)
{
    writeGame(smallGame());
    startAndWaitForTheFirstScreen();
    Window window = waitForWindow("Start Test");
    ASSERT_NE(window, 0u);
    // Half the 1920 × 1080 screen, centred.
    EXPECT_EQ(geometryOf(window), (playertest::WindowGeometry{480, 270, 960, 540}));
    stopWithSigterm();

    const std::vector<std::string> lines = logLines();
    const std::string loaded = "[VxModelController] load data(0) for class from file: data/";
    const std::string linked = "[VxModelController] load data(1) for class from file: data/";
    expectInOrder(lines, {
                             loaded + "VxModelGeneralSettings.0.attributes.pack",
                             loaded + "VxModelScreenStart.0.attributes.pack",
                             linked + "VxModelScreenStart.0.connections.pack",
                             "[VxPAppDelegate] game loading: start",
                             "[VxPAppDelegate] device orientation: 1",
                             "[VxPAppDelegate] screen adjustment: 0",
                             "[VxPAppDelegate] screen size: 1136.000000 640.000000",
                             "[VxPAppDelegate] loading time: *",
                             "End loading data",
                             "Start Atlas loading",
                             "loading atlas",
                             "data/atlases/atlas_ID5.plist",
                             "loading atlas",
                             "data/atlases/atlas_ID6.plist",
                             "loading screens",
                             "Error Loading. Start screen is not connected",
                         });
    // The loader reads every file of both passes between the start of
    // loading and its end.
    const int begin = find(lines, "[VxPAppDelegate] game loading: start");
    const int end = find(lines, "End loading data");
    for (const std::string& file : kSmallGameFiles) {
        for (const std::string& line : {loaded + file + ".attributes.pack", linked + file + ".connections.pack"}) {
            const int at = find(lines, line, begin);
            EXPECT_TRUE(at > begin && at < end) << line << "\n" << logText();
        }
    }
    EXPECT_EQ(standardOutput(), "Steam Started: %b0");
}

TEST_F(VxPlayerStart, LoadsAPackagedGameFromItsEntries)
{
    writeGame(smallGame("Packaged Game"), {"--package"});
    ASSERT_FALSE(std::filesystem::exists(workFolder + "/data/Keys.pack"));
    startAndWaitForTheFirstScreen();
    ASSERT_NE(waitForWindow("Packaged Game"), 0u);
    stopWithSigterm();

    const std::vector<std::string> lines = logLines();
    const std::string prefix = "[VxModelController] load data(1) for class from archive file: ";
    for (const std::string& file : kSmallGameFiles) {
        EXPECT_GE(find(lines, prefix + file + ".connections.pack"), 0) << file << "\n" << logText();
    }
    EXPECT_GE(find(lines, "Error Loading. Start screen is not connected"), 0);
}

TEST_F(VxPlayerStart, AnEmptyPackageMeansLooseFiles)
{
    writeGame(smallGame("Loose Beside Empty"));
    writeFile("data/data.pkg", "");
    startAndWaitForTheFirstScreen();
    ASSERT_NE(waitForWindow("Loose Beside Empty"), 0u);
    stopWithSigterm();
    EXPECT_GE(
        find(logLines(), "[VxModelController] load data(1) for class from file: data/VxModelScreen.0.connections.pack"),
        0)
        << logText();
}

TEST_F(VxPlayerStart, WithoutKeysNothingIsPreloaded)
{
    writeGame(smallGame("No Keys"));
    std::filesystem::remove(workFolder + "/data/Keys.pack");
    start();
    ASSERT_TRUE(waitForLogLine("Failed to load keys"));
    ASSERT_TRUE(waitForLogLine("loading screens"));
    stopWithSigterm();
    const std::vector<std::string> lines = logLines();
    // Nothing was read before the launch.
    EXPECT_LT(
        find(lines, "[VxPAppDelegate] game loading: start"),
        find(lines, "[VxModelController] load data(0) for class from file: data/VxModelScreenStart.0.attributes.pack"));
}

TEST_F(VxPlayerStart, AGameWithoutAStartScreenSaysSo)
{
    writeGame({{"models", {generalSettings("No Start", kLandscape), model("VxModelScreen", 7, "Menu")}}});
    start();
    ASSERT_TRUE(waitForLogLine("Error Loading. No start screen"));
    // The loading screen stays and the player keeps running.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(hasExited());
    stopWithSigterm();
}

TEST_F(VxPlayerStart, APortraitGameHasAnUprightWindowCentred)
{
    writeGame(smallGame("Portrait Game", kPortrait));
    startAndWaitForTheFirstScreen();
    Window window = waitForWindow("Portrait Game");
    ASSERT_NE(window, 0u);
    EXPECT_EQ(geometryOf(window), (playertest::WindowGeometry{690, 60, 540, 960}));
    const std::vector<std::string> lines = logLines();
    EXPECT_GE(find(lines, "[VxPAppDelegate] device orientation: 0"), 0);
    EXPECT_GE(find(lines, "[VxPAppDelegate] screen size: 640.000000 1136.000000"), 0) << logText();
    stopWithSigterm();
}

TEST_F(VxPlayerStart, ClosingTheWindowWhileLoadingEndsWithZero)
{
    // A package of many small entries takes a while to load.
    json game = smallGame("Large Game");
    for (std::uint32_t i = 0; i < 1500; ++i) {
        json sprite = model("VxModelSprite", 1000 + i, "Sprite " + std::to_string(i));
        sprite["file"] = i;
        game["models"].push_back(sprite);
    }
    writeGame(game, {"--package"});
    start();
    Window window = waitForWindow("Large Game");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitForLogLine("[VxModelController] load data(0) for class from archive file: VxModelSprite.10", true));
    closeWindow(window);
    EXPECT_EQ(waitForExit(std::chrono::seconds(5)), 0);
    EXPECT_LT(find(logLines(), "End loading data"), 0) << "loading had ended before the window closed";
}

TEST_F(VxPlayerStart, APackageOfRandomBytesEndsTheProgramWithOne)
{
    std::mt19937 random(7);
    std::string bytes(4096, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    writeFile("data/data.pkg", bytes);
    expectLoadingFailure();
}

TEST_F(VxPlayerStart, APackageWithAnotherPasswordEndsTheProgramWithOne)
{
    writeGame(smallGame("Wrong Password"));
    packLooseGame("not-the-password");
    expectLoadingFailure();
}

TEST_F(VxPlayerStart, TheSampleGameOpensItsMenuOnceAndItsPlayButtonOpensItsWorld)
{
    const Window window = startSampleAtItsMenu();
    ASSERT_NE(window, 0u);
    // Frames go on; nothing opens the menu again.
    const std::vector<std::string> menuLines = logLines();
    EXPECT_EQ(std::count(menuLines.begin(), menuLines.end(), "[VxServices] Screen On Enter: Menu"), 1) << logText();

    // The keyboard picks the Play button (an arrow) and presses it (Space):
    // the world opens with its character and its interface screen.
    typeKey(window, XK_Right);
    typeKey(window, XK_space);
    ASSERT_TRUE(waitForLogLine("[VxNavigationController] open 2D world: World"));
    ASSERT_TRUE(waitForLogLine("character created"));
    // Left alone the character lands on the ground and lives on.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(find(logLines(), "deathAnimationDidEnd", 0, true), -1) << logText();
    stopWithSigterm();

    const std::vector<std::string> lines = logLines();
    expectInOrder(lines, {"[VxServices] Screen On Enter: Start", "loading atlas", "data/atlases/atlas_ID10.plist",
                          "loading screens", "[VxServices] Screen On Exit: Start", "[VxServices] Screen On Enter: Menu",
                          "[VxNavigationController] open 2D world: World", "[VxServices] Screen On Enter: HUD",
                          "add level section: 54", "character created"});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[VxServices] Screen On Enter: Start"), 1) << logText();
    EXPECT_EQ(find(lines, "Error Loading.", 0, true), -1) << logText();
    EXPECT_EQ(find(lines, "[SpriteFrameCache]", 0, true), -1) << logText();
}

TEST_F(VxPlayerStart, TheSampleMenuShowsItsLogoAboveItsPlayButtonInTheMiddleOfTheWindow)
{
    // Both stand at the middle of the 1136 × 640 design width, the logo at
    // height 420 and the button at 200, each 128 units tall.
    const Window window = startSampleAtItsMenu();
    ASSERT_NE(window, 0u);
    ASSERT_EQ(geometryOf(window), (playertest::WindowGeometry{480, 270, 960, 540}));
    const DrawnPixels drawn = drawnPixels(window);
    stopWithSigterm();

    const auto first = [](const std::vector<bool>& lines) {
        return static_cast<int>(std::find(lines.begin(), lines.end(), true) - lines.begin());
    };
    const auto last = [](const std::vector<bool>& lines) {
        return static_cast<int>(lines.rend() - std::find(lines.rbegin(), lines.rend(), true)) - 1;
    };
    ASSERT_LT(first(drawn.columns), 960) << "nothing drawn";
    // Centred across the window, one column of pictures.
    EXPECT_NEAR((first(drawn.columns) + last(drawn.columns)) * 0.5, 480.0, 4.0);
    EXPECT_LT(last(drawn.columns) - first(drawn.columns), 120);
    // Two pictures one above the other with a gap between them: the logo's
    // middle 220 design units above the button's, 186 pixels at this scale.
    std::vector<int> starts;
    for (int y = 0; y < 540; ++y) {
        if (drawn.rows[static_cast<std::size_t>(y)] && (y == 0 || !drawn.rows[static_cast<std::size_t>(y - 1)])) {
            starts.push_back(y);
        }
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[1] - starts[0], 186, 4);
    EXPECT_NEAR((first(drawn.rows) + last(drawn.rows)) * 0.5, 540 - (420 + 200) * 0.5 * 960 / 1136, 4.0);
}
