// Starts the real player in folders of games written by vxpack and follows
// its start: the log, the window, the end of loading and the first screen.

#include "core/VxGameWriter.h"

// Last: they bring Xlib's macros.
#include "VxPlayerProcess.h"

#include <cmath>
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
    Window startSampleAtItsMenu() { return VxPlayerProcess::startSampleAtItsMenu(sampleGame()); }

    // The rows and columns of the window's picture holding anything but the
    // black the player clears to.
    struct DrawnPixels {
        std::vector<bool> rows, columns;
    };

    // Only the rows between two heights of the design (1136 × 640, shown
    // at 960 × 540) count.
    static DrawnPixels drawnPixels(const Picture& picture, double bottom, double top)
    {
        const double scale = 960.0 / 1136.0;
        DrawnPixels drawn{std::vector<bool>(static_cast<std::size_t>(picture.height)),
                          std::vector<bool>(static_cast<std::size_t>(picture.width))};
        for (int y = std::max(0, static_cast<int>(540 - top * scale));
             y < std::min(picture.height, static_cast<int>(540 - bottom * scale)); ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.at(x, y) != 0) {
                    drawn.rows[static_cast<std::size_t>(y)] = true;
                    drawn.columns[static_cast<std::size_t>(x)] = true;
                }
            }
        }
        return drawn;
    }

    // The pixels of one colour (each channel within 12) inside a rectangle of
    // the design size (1136 × 640, origin at the bottom left) shown in the
    // 960 × 540 window: how many, and their centre in design units.
    struct Spot {
        int count = 0;
        double x = 0, y = 0;
        std::vector<int> where; // the pixels' indices, in order
    };

    static Spot spot(const Picture& picture, std::uint32_t colour, double left, double bottom, double right, double top)
    {
        const double scale = 960.0 / 1136.0;
        Spot found;
        const int x0 = std::max(0, static_cast<int>(left * scale));
        const int x1 = std::min(picture.width, static_cast<int>(right * scale));
        const int y0 = std::max(0, static_cast<int>(540 - top * scale));
        const int y1 = std::min(picture.height, static_cast<int>(540 - bottom * scale));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t pixel = picture.at(x, y);
                bool near = true;
                for (int shift : {0, 8, 16}) {
                    near = near && std::abs(static_cast<int>((pixel >> shift) & 0xff) -
                                            static_cast<int>((colour >> shift) & 0xff)) <= 12;
                }
                if (near) {
                    ++found.count;
                    found.x += x / scale;
                    found.y += (540 - y) / scale;
                    found.where.push_back(y * picture.width + x);
                }
            }
        }
        if (found.count > 0) {
            found.x /= found.count;
            found.y /= found.count;
        }
        return found;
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

TEST_F(VxPlayerStart, WithoutKeysNothingIsPreloadedAndWithNothingShownItEndsWithOne)
{
    writeGame(smallGame("No Keys"));
    std::filesystem::remove(workFolder + "/data/Keys.pack");
    start();
    EXPECT_EQ(waitForExit(std::chrono::seconds(30)), 1);
    const std::vector<std::string> lines = logLines();
    const std::string unreadable = "cannot read " + workFolder + "/data/Keys.pack: No such file or directory";
    EXPECT_GE(find(lines, "[VxModelController] " + unreadable), find(lines, "Failed to load keys") + 1) << logText();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "[main] no game in " + workFolder + ": " + unreadable);
    // Nothing was read before the launch.
    EXPECT_LT(
        find(lines, "[VxPAppDelegate] game loading: start"),
        find(lines, "[VxModelController] load data(0) for class from file: data/VxModelScreenStart.0.attributes.pack"));
}

TEST_F(VxPlayerStart, AModelFileItCannotReadIsNamedAndWithNothingShownItEndsWithOne)
{
    // A folder stands for a file it may not read: it stops root as well.
    const struct {
        const char* file;
        bool shown;
    } cases[] = {
        {"VxModelMesh.0.attributes.pack", true},    // only the 3D scene's: the menu shows
        {"VxModelScreen.0.attributes.pack", false}, // the menu's own
    };
    const json game = sampleGame();
    for (const json& resource : game["resources"]) {
        const std::string source = resource["source"];
        writeFile(source, testsupport::readFile(testsupport::sourceDir() + "/games/sample/" + source));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove_all(workFolder + "/data");
        writeGame(game);
        const std::string file = workFolder + "/data/" + c.file;
        std::filesystem::remove(file);
        std::filesystem::create_directories(file);
        start();
        const std::string unreadable = "cannot read " + file + ": Is a directory";
        if (c.shown) {
            ASSERT_TRUE(waitForLogLine("[VxServices] Screen On Enter: Menu"));
            stopWithSigterm();
        } else {
            EXPECT_EQ(waitForExit(std::chrono::seconds(30)), 1);
        }
        const std::vector<std::string> lines = logLines();
        EXPECT_GE(find(lines, "[VxModelController] " + unreadable),
                  find(lines, "[VxModelController] load data - fail") + 1)
            << logText();
        if (!c.shown) {
            EXPECT_LT(find(lines, "[VxServices] Screen On Enter: Menu"), 0);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), "[main] no game in " + workFolder + ": " + unreadable);
        }
    }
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
    // The line names the package and why it cannot be read.
    EXPECT_NE(logText().find("[VxPAppDelegate] loading failed: " + workFolder +
                             "/data/data.pkg: the package password does not open it (Unable to open a file: "
                             "Error P17)\n"),
              std::string::npos)
        << logText();
}

TEST_F(VxPlayerStart, TheSampleGameOpensItsMenuOnceAndItsPlayButtonOpensItsWorld)
{
    const Window window = startSampleAtItsMenu();
    ASSERT_NE(window, 0u);
    // Frames go on; nothing opens the menu again.
    const std::vector<std::string> menuLines = logLines();
    EXPECT_EQ(std::count(menuLines.begin(), menuLines.end(), "[VxServices] Screen On Enter: Menu"), 1) << logText();

    // The keyboard picks the Play button (Left) and presses it (Space):
    // the world opens with its character and its interface screen.
    typeKey(window, XK_Left);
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

TEST_F(VxPlayerStart, TheSampleMenuShowsItsTitleItsLogoAboveItsTwoButtonsAndItsKeys)
{
    // The logo stands at the middle of the 1136 × 640 design width at height
    // 420; the Play and Garden buttons at height 200, 100 units left and
    // right of the middle; each picture 128 units tall.
    const Window window = startSampleAtItsMenu();
    ASSERT_NE(window, 0u);
    ASSERT_EQ(geometryOf(window), (playertest::WindowGeometry{480, 270, 960, 540}));
    const Picture picture = grab(window);
    stopWithSigterm();

    // Above them the game's title, below them a line on the keys: white
    // letters centred across the window.
    for (const auto& [bottom, top] : {std::pair{520.0, 640.0}, std::pair{0.0, 130.0}}) {
        const Spot letters = spot(picture, 0xffffff, 0, bottom, 1136, top);
        EXPECT_GT(letters.count, 150) << "no letters between heights " << bottom << " and " << top;
        int left = picture.width;
        int right = 0;
        for (int at : letters.where) {
            left = std::min(left, at % picture.width);
            right = std::max(right, at % picture.width);
        }
        // The line's ends, not its ink's weight, lie evenly about the middle.
        EXPECT_NEAR((left + right) * 0.5, 480.0, 8.0);
    }
    const DrawnPixels drawn = drawnPixels(picture, 130, 520);

    // The runs of drawn lines: where each begins and ends.
    const auto runs = [](const std::vector<bool>& lines) {
        std::vector<std::pair<int, int>> found;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            if (lines[static_cast<std::size_t>(i)] && (i == 0 || !lines[static_cast<std::size_t>(i - 1)])) {
                found.emplace_back(i, i);
            }
            if (lines[static_cast<std::size_t>(i)]) {
                found.back().second = i;
            }
        }
        return found;
    };
    const auto middle = [](const std::pair<int, int>& run) { return (run.first + run.second) * 0.5; };
    // Two rows of pictures with a gap between them: the logo's middle 220
    // design units above the buttons', 186 pixels at this scale.
    const std::vector<std::pair<int, int>> rows = runs(drawn.rows);
    ASSERT_EQ(rows.size(), 2u) << "not two rows of pictures";
    EXPECT_NEAR(rows[1].first - rows[0].first, 186, 4);
    EXPECT_NEAR((rows[0].first + rows[1].second) * 0.5, 540 - (420 + 200) * 0.5 * 960 / 1136, 4.0);
    // The logo alone at the middle, about 108 pixels wide.
    const std::vector<std::pair<int, int>> logo = runs(drawnPixels(picture, 330, 520).columns);
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_NEAR(middle(logo[0]), 480.0, 4.0);
    EXPECT_LT(logo[0].second - logo[0].first, 120);
    // The two buttons side by side, their middles 200 design units apart.
    const std::vector<std::pair<int, int>> buttons = runs(drawnPixels(picture, 130, 300).columns);
    ASSERT_EQ(buttons.size(), 2u) << "not two buttons side by side";
    EXPECT_NEAR(middle(buttons[0]), 468 * 960 / 1136.0, 4.0);
    EXPECT_NEAR(middle(buttons[1]), 668 * 960 / 1136.0, 4.0);
    for (const auto& button : buttons) {
        EXPECT_LT(button.second - button.first, 120);
    }
}

TEST_F(VxPlayerStart, TheSampleGamePlaysFromItsMenuToGameOver)
{
    constexpr std::uint32_t kHero = 0x8246c8;  // the hero's body
    constexpr std::uint32_t kHeart = 0xdc283c; // a heart of the lives
    constexpr std::uint32_t kWhite = 0xffffff; // the letters
    const Window window = startSampleAtItsMenu();
    ASSERT_NE(window, 0u);
    EXPECT_GT(spot(grab(window), kWhite, 0, 520, 1136, 640).count, 150) << "the menu shows no title";
    typeKey(window, XK_Left);
    typeKey(window, XK_space);
    ASSERT_TRUE(waitForLogLine("character created"));

    const auto hero = [&] { return spot(grab(window), kHero, 0, 0, 1136, 640); };
    const auto hearts = [&] { return spot(grab(window), kHeart, 880, 530, 1136, 640).count; };
    const auto coinsLabel = [&] { return spot(grab(window), kWhite, 250, 545, 410, 600).where; };
    const auto hold = [&](std::chrono::milliseconds time) {
        sendKey(window, XK_Right, KeyPress);
        std::this_thread::sleep_for(time);
        sendKey(window, XK_Right, KeyRelease);
    };

    // Landed, the hero rests without a key held.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const Spot resting = hero();
    ASSERT_GT(resting.count, 500) << "no hero in sight";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const Spot rested = hero();
    EXPECT_LT(std::hypot(rested.x - resting.x, rested.y - resting.y), 2.0);
    const int threeHearts = hearts();
    EXPECT_GT(threeHearts, 300);
    const std::vector<int> noCoins = coinsLabel();

    // It walks while the right arrow is held and stops within half a
    // second of its release, on its way taking the first coin.
    hold(std::chrono::milliseconds(1500));
    const Spot released = hero();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Spot halfASecondOn = hero();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Spot aSecondOn = hero();
    EXPECT_GT(released.x - rested.x, 100.0);
    EXPECT_LT(std::fabs(aSecondOn.x - halfASecondOn.x), 2.0);
    EXPECT_NE(coinsLabel(), noCoins) << "the coin label did not change";

    // Each fall through the gap costs a heart; after the third the Game
    // Over screen tells so.
    for (int fall = 1; fall <= 3; ++fall) {
        sendKey(window, XK_Right, KeyPress);
        const auto deadline = playertest::Clock::now() + std::chrono::seconds(20);
        const auto deaths = [&] {
            const std::vector<std::string> lines = logLines();
            return std::count_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.rfind("deathAnimationDidEnd", 0) == 0; });
        };
        while (deaths() < fall && playertest::Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        sendKey(window, XK_Right, KeyRelease);
        ASSERT_EQ(deaths(), fall) << logText();
        if (fall < 3) {
            const auto enteredHud = [&] {
                const std::vector<std::string> lines = logLines();
                return std::count(lines.begin(), lines.end(), "[VxServices] Screen On Enter: HUD");
            };
            while (enteredHud() < fall + 1 && playertest::Clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            EXPECT_NEAR(hearts(), threeHearts * (3 - fall) / 3.0, threeHearts * 0.1) << "after fall " << fall;
        }
    }
    ASSERT_TRUE(waitForLogLine("[VxServices] Screen On Enter: Game Over"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GT(spot(grab(window), kWhite, 200, 370, 936, 470).count, 300) << "no Game Over title";
    stopWithSigterm();
}
