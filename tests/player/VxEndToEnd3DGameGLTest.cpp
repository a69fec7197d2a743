// One small 3D game, written by vxpack from tests/player/e2e3d/ with a cube
// mesh pack made here, played by the real player from its start screen to
// its game over: the menu's button presses itself and opens the scene
// "Arena", a red crate falls onto a green ground and rests there, a blue hero
// walks along x with the camera following it, its script scores three
// points and ends the game, and the head-up display's observer opens the
// game over screen. The log, the window's pictures, the saved scores and the
// exit are checked; in an AddressSanitizer build a further run checks that
// the player leaks nothing of its own.

#include "support/MeshPackWriter.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"

// Last: they bring Xlib's macros.
#include "VxPlayerProcess.h"
#include "WindowPicture.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

using nlohmann::json;
using playertest::Store;
using playertest::WindowPicture;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitized = true;
#else
constexpr bool kAddressSanitized = false;
#endif

const char* const kGame = "E2E3D";
const char* const kGameOverScreen = "[VxServices] Screen On Enter: Game Over";
// The scene's background colour.
const int kSky[3] = {40, 60, 200};

// The log line of a script's log('…').
std::string scriptLine(const std::string& text)
{
    return "JS Log: " + text + " ";
}

// The best and total points of one entry ("<vxp_score_global>" for the
// game-wide one) of a "VXP_Scores" value; {-1, -1} when it has no such
// entry or the entry does not read.
std::pair<double, double> pointsOf(const std::string& scores, const std::string& entryName)
{
    std::istringstream entries(scores);
    for (std::string entry; std::getline(entries, entry, ';');) {
        const std::size_t colon = entry.rfind(':');
        if (colon == std::string::npos || entry.substr(0, colon) != entryName) {
            continue;
        }
        // Per group (distance, points, coins): best, total, the snapshot's
        // flag and, when it is 1, the snapshot's three values.
        std::istringstream fields(entry.substr(colon + 1));
        double best = 0, total = 0, snapshot = 0, skipped = 0;
        for (int group = 0; group < 2; ++group) {
            if (!(fields >> best >> total >> snapshot)) {
                return {-1, -1};
            }
            for (int i = 0; snapshot == 1 && i < 3; ++i) {
                fields >> skipped;
            }
        }
        return {best, total};
    }
    return {-1, -1};
}

// A pixel's kind in the pictures of the arena.
bool isRed(std::uint32_t p)
{
    return WindowPicture::red(p) > WindowPicture::green(p) + 60 && WindowPicture::red(p) > WindowPicture::blue(p) + 60;
}

bool isSky(std::uint32_t p, int tolerance)
{
    return std::abs(WindowPicture::red(p) - kSky[0]) <= tolerance &&
           std::abs(WindowPicture::green(p) - kSky[1]) <= tolerance &&
           std::abs(WindowPicture::blue(p) - kSky[2]) <= tolerance;
}

// The hero's blue, lit or shaded, told apart from the sky's.
bool isBlue(std::uint32_t p)
{
    return WindowPicture::blue(p) > WindowPicture::red(p) + 60 &&
           WindowPicture::blue(p) > WindowPicture::green(p) + 60 && !isSky(p, 24);
}

bool isGreen(std::uint32_t p)
{
    return WindowPicture::green(p) > WindowPicture::red(p) + 20 &&
           WindowPicture::green(p) > WindowPicture::blue(p) + 20;
}

// The pixels of one kind below a row: how many, their centroid and their
// bounding box.
struct Blob {
    int count = 0;
    double x = 0, y = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
};

template <typename Kind>
Blob blobOf(const WindowPicture& picture, Kind kind, int fromRow)
{
    Blob blob;
    blob.left = picture.width;
    blob.top = picture.height;
    for (int y = std::max(fromRow, 0); y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (kind(picture.at(x, y))) {
                ++blob.count;
                blob.x += x;
                blob.y += y;
                blob.left = std::min(blob.left, x);
                blob.right = std::max(blob.right, x);
                blob.top = std::min(blob.top, y);
                blob.bottom = std::max(blob.bottom, y);
            }
        }
    }
    if (blob.count > 0) {
        blob.x /= blob.count;
        blob.y /= blob.count;
    }
    return blob;
}

// The file of a shared library this process has mapped whose name holds
// the text; empty when there is none.
std::string mappedLibrary(const std::string& text)
{
    std::istringstream maps(testsupport::readFile("/proc/self/maps"));
    for (std::string line; std::getline(maps, line);) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find(text, path) != std::string::npos) {
            return line.substr(path);
        }
    }
    return {};
}

// The height of the top band that must show the sky: a tenth of the window.
int skyBand(const WindowPicture& picture)
{
    return picture.height / 10;
}

class VxEndToEnd3DGame : public playertest::VxPlayerProcess {
protected:
    // The game of the description, packaged as the game-making tool exports
    // it; its atlas picture and its cube (side 1) made here.
    void writeFixture()
    {
        writeFile("atlas.png", testsupport::encodePng(64, 64, testsupport::solidPixels(64, 64, 240, 190, 40, 255)));
        writeFile("atlas.plist", testsupport::readFile(testsupport::sourceDir() + "/tests/player/e2e/atlas.plist"));
        writeFile("cube.pack_mesh", testsupport::meshPackBytes(testsupport::cubePack(1.0f)));
        const std::string description =
            testsupport::readFile(testsupport::sourceDir() + "/tests/player/e2e3d/game.json");
        ASSERT_FALSE(description.empty());
        writeGame(json::parse(description), {"--package"});
    }

    // Waits for the game over screen, then ends the player as a desktop
    // session does (SIGTERM); the number of log lines before the signal.
    int playToGameOverAndStop()
    {
        const std::chrono::seconds limit(60 * playertest::kSlowdown);
        if (!waitForLogLine(kGameOverScreen, false, limit)) {
            return -1;
        }
        const int before = static_cast<int>(logLines().size());
        kill(pid, SIGTERM);
        EXPECT_EQ(waitForExit(std::chrono::seconds(10 * playertest::kSlowdown)), 0) << logText();
        return before;
    }

    // The game's lines from the menu to the game over, in this order, others
    // between them allowed; the scene compiles its two shaders as it builds
    // its entities, after it opened and before the first point, in either
    // order (and so either side of its head-up display, which it opens once
    // its entities are built), and the crate comes to rest on the ground
    // before the game ends.
    void expectTheGameInOrder()
    {
        const std::vector<std::string> lines = logLines();
        const std::vector<std::string> expected = {
            "[VxServices] Screen On Enter: Menu",
            "[VxNavigationController] open 3D scene: Arena",
            "[VxServices] Screen On Enter: HUD",
            scriptLine("[e2e] score 1"),
            scriptLine("[e2e] score 2"),
            scriptLine("[e2e] score 3"),
            "GAME OVER from World3d",
            "[VxPObjectEventObserver] Got Game OVER in observer",
            kGameOverScreen,
        };
        std::vector<int> at;
        for (const std::string& text : expected) {
            const int found = find(lines, text, at.empty() ? 0 : at.back() + 1);
            ASSERT_GE(found, 0) << "no log line \"" << text << "\" in order\n" << logText();
            at.push_back(found);
        }
        for (const char* shader : {"Compiling Shader for: MaterialDefault", "Compiling Shader for: Ground"}) {
            const int found = find(lines, shader, at[1]);
            EXPECT_GE(found, 0) << shader << "\n" << logText();
            EXPECT_LT(found, at[3]) << shader << "\n" << logText();
        }
        const int rests = find(lines, scriptLine("[e2e] crate rests at 0.5"));
        EXPECT_GE(rests, 0) << logText();
        EXPECT_LT(rests, at[6]) << logText();
        EXPECT_EQ(logText().find("JS Error"), std::string::npos) << logText();
    }

    // The scene's scores and the game-wide ones of a store: best and total
    // points.
    void expectPoints(const Store& store, double best, double total)
    {
        ASSERT_EQ(store.count("VXP_Scores"), 1u);
        const std::string& scores = store.at("VXP_Scores");
        for (const char* entry : {"Arena", "<vxp_score_global>"}) {
            SCOPED_TRACE(entry);
            EXPECT_EQ(pointsOf(scores, entry), std::make_pair(best, total)) << scores;
        }
    }
};

} // namespace

TEST_F(VxEndToEnd3DGame, TheGamePlaysFromItsMenuToItsGameOverAndTheNextRunAddsToItsScores)
{
    writeFixture();

    // Run 1: a fresh store.
    start();
    ASSERT_TRUE(waitForLogLine("[VxServices] Screen On Enter: Menu"));
    const Window window = waitForWindow(kGame);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitForLogLine(scriptLine("[e2e] score 1"), false, std::chrono::seconds(60 * playertest::kSlowdown)));
    const WindowPicture a = playertest::grabWindow(display, window);
    ASSERT_TRUE(waitForLogLine(scriptLine("[e2e] score 3"), false, std::chrono::seconds(60 * playertest::kSlowdown)));
    // The hero has stopped; the camera has caught up with it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const WindowPicture b = playertest::grabWindow(display, window);
    const int beforeSigterm = playToGameOverAndStop();
    ASSERT_GE(beforeSigterm, 0);

    expectTheGameInOrder();
    const std::vector<std::string> lines = logLines();
    EXPECT_GE(find(lines, "Scene 3D dealloc", beforeSigterm), 0) << logText();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Scene 3D dealloc"), 1) << logText();

    // The pictures.
    ASSERT_GT(a.width, 100);
    ASSERT_GT(b.width, 100);
    const int band = skyBand(b);
    int skyPixels = 0;
    for (int y = 0; y < band; ++y) {
        for (int x = 0; x < b.width; ++x) {
            skyPixels += isSky(b.at(x, y), 8) ? 1 : 0;
        }
    }
    EXPECT_EQ(skyPixels, band * b.width) << "the top band is not all background";
    int groundPixels = 0;
    for (int y = b.height - band; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            groundPixels += isGreen(b.at(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GE(groundPixels, band * b.width * 9 / 10) << "the bottom band is not ground";

    const Blob heroA = blobOf(a, isBlue, band);
    const Blob heroB = blobOf(b, isBlue, band);
    const Blob crateA = blobOf(a, isRed, 0);
    const Blob crateB = blobOf(b, isRed, 0);
    for (const Blob* hero : {&heroA, &heroB}) {
        ASSERT_GT(hero->count, 100);
        EXPECT_NEAR(hero->x, b.width / 2.0, 0.03 * b.width);
        EXPECT_NEAR(hero->y, b.height / 2.0, 0.03 * b.width);
    }
    ASSERT_GT(crateA.count, 100);
    ASSERT_GT(crateB.count, 100);
    // The camera followed the hero: the crate, which stays, went left.
    EXPECT_LE(crateB.x, crateA.x - 30) << crateA.x << " " << crateB.x;

    // The crate's shadow: ground pixels near it much darker than the ground's
    // median.
    std::vector<int> greens;
    for (std::uint32_t pixel : b.pixels) {
        if (isGreen(pixel)) {
            greens.push_back(WindowPicture::green(pixel));
        }
    }
    ASSERT_FALSE(greens.empty());
    std::nth_element(greens.begin(), greens.begin() + static_cast<long>(greens.size() / 2), greens.end());
    const int median = greens[greens.size() / 2];
    int shaded = 0;
    for (int y = std::max(crateB.top - 60, 0); y <= std::min(crateB.bottom + 60, b.height - 1); ++y) {
        for (int x = std::max(crateB.left - 60, 0); x <= std::min(crateB.right + 60, b.width - 1); ++x) {
            const std::uint32_t pixel = b.at(x, y);
            if (isGreen(pixel) && WindowPicture::green(pixel) <= median * 0.8) {
                ++shaded;
            }
        }
    }
    EXPECT_GT(shaded, 20) << "no shadow near the crate; ground median " << median;

    const Store first = readStore(kGame);
    expectPoints(first, 3, 3);

    // Run 2: the same store, the same game.
    start();
    ASSERT_GE(playToGameOverAndStop(), 0);
    expectTheGameInOrder();
    expectPoints(readStore(kGame), 3, 6);
}

// Only an AddressSanitizer build runs it: the player plays the game once with
// leak detection on, the leaks of the libraries below it suppressed
// (e2e3d/leaks.supp: the graphics driver, X, LLVM and D-Bus), and reports no
// error. Mesa unloads its driver module when the display closes, before the
// leak check at exit, and what the module kept would then show from an
// unknown module that no suppression can name: the module is loaded with
// the player (after the sanitizer's runtime, which must come first) so that
// it stays.
TEST_F(VxEndToEnd3DGame, UnderAddressSanitizerThePlayerPlaysTheGameWithoutLeaks)
{
    if (!kAddressSanitized) {
        GTEST_SKIP() << "needs a build with AddressSanitizer (-DVX_SANITIZE=ON)";
    }
    writeFixture();
    const std::string runtime = mappedLibrary("/libasan.so");
    ASSERT_FALSE(runtime.empty());
    std::string preload = runtime;
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        if (std::filesystem::exists(driver)) {
            preload += std::string(":") + driver;
            break;
        }
    }
    environment = {{"ASAN_OPTIONS", "detect_leaks=1"},
                   {"LSAN_OPTIONS", "suppressions=" + testsupport::sourceDir() + "/tests/player/e2e3d/leaks.supp"},
                   {"LD_PRELOAD", preload}};
    start();
    ASSERT_GE(playToGameOverAndStop(), 0);
    EXPECT_EQ(logText().find("ERROR: LeakSanitizer"), std::string::npos) << logText();
    EXPECT_EQ(logText().find("ERROR: AddressSanitizer"), std::string::npos) << logText();
}
