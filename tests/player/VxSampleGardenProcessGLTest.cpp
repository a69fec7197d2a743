// The bundled sample game's 3D scene, played by the real player as play.sh
// writes it: the menu's second button, reached with the keys the README
// gives, opens the garden, which draws its sky, its lit ground, its cubes
// and its gems' sparks, stands still under the menu its pause button
// shows, and ends in order on SIGTERM.

// Last: they bring Xlib's macros.
#include "VxPlayerProcess.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

class VxSampleGardenProcess : public playertest::VxPlayerProcess {
protected:
    // Pixels of the rows from `top` to `bottom` (window pixels) that pass
    // the test, as a share of those rows' pixels.
    static double share(const Picture& picture, int top, int bottom, const std::function<bool(std::uint32_t)>& test)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                count += test(picture.at(x, y)) ? 1 : 0;
            }
        }
        return static_cast<double>(count) / std::max(1, (bottom - top) * picture.width);
    }

    static int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xff); }

    // The pixels in which two pictures of one window differ.
    static int differing(const Picture& a, const Picture& b)
    {
        int count = 0;
        for (std::size_t index = 0; index < std::min(a.pixels.size(), b.pixels.size()); ++index) {
            count += a.pixels[index] != b.pixels[index] ? 1 : 0;
        }
        return count;
    }

    // Holds Left and Space down for a while, then lets them go.
    void holdLeftAndSpace(Window window)
    {
        sendKey(window, XK_Left, KeyPress);
        sendKey(window, XK_space, KeyPress);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 * playertest::kSlowdown));
        sendKey(window, XK_Left, KeyRelease);
        sendKey(window, XK_space, KeyRelease);
        std::this_thread::sleep_for(std::chrono::milliseconds(300 * playertest::kSlowdown));
    }

    // Clicks the pause button, which stands at (1090, 594) of the 1136 x 640
    // design, shown in the 960 x 540 window; true once the menu shows for
    // the second time.
    bool pauseWithTheButton(Window window)
    {
        click(window, 1090 * 960 / 1136, 540 - 594 * 960 / 1136);
        const auto menus = [&] {
            const std::vector<std::string> lines = logLines();
            return std::count(lines.begin(), lines.end(), "[VxServices] Screen On Enter: Menu");
        };
        const auto deadline = playertest::Clock::now() + std::chrono::seconds(10 * playertest::kSlowdown);
        while (menus() < 2 && playertest::Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return menus() == 2;
    }

    // Starts the sample and opens the garden as the README says: Right
    // picks the Garden button, Space presses it. The window, 0 when the
    // garden did not open.
    Window openGarden()
    {
        const Window window = startSampleAtItsMenu(sampleGame());
        if (window == 0) {
            return 0;
        }
        typeKey(window, XK_Right);
        typeKey(window, XK_space);
        return waitForLogLine("[VxNavigationController] open 3D scene: Garden") &&
                       waitForLogLine("[VxServices] Screen On Enter: Garden HUD")
                   ? window
                   : 0;
    }
};

} // namespace

TEST_F(VxSampleGardenProcess, RightAndSpaceOpenTheGardenWithItsSkyGroundAndCubes)
{
    const Window window = openGarden();
    ASSERT_NE(window, 0u);
    // The scene draws a few frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500 * playertest::kSlowdown));
    const Picture picture = grab(window);
    ASSERT_EQ(picture.width, 960);
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(5000 * playertest::kSlowdown)), 0) << logText();

    std::set<std::uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
    EXPECT_GT(colours.size(), 2u);
    // The sky (150, 205, 245) fills most of the top rows, the green ground
    // most of the bottom ones.
    const auto sky = [](std::uint32_t pixel) {
        return std::abs(channel(pixel, 16) - 150) <= 8 && std::abs(channel(pixel, 8) - 205) <= 8 &&
               std::abs(channel(pixel, 0) - 245) <= 8;
    };
    const auto green = [](std::uint32_t pixel) {
        return channel(pixel, 8) > channel(pixel, 16) + 40 && channel(pixel, 8) > channel(pixel, 0) + 40;
    };
    EXPECT_GT(share(picture, 0, 40, sky), 0.5);
    EXPECT_GT(share(picture, picture.height - 60, picture.height, green), 0.9);
    // The purple hero is in sight, where the camera follows it.
    const auto hero = [](std::uint32_t pixel) {
        return channel(pixel, 0) > channel(pixel, 8) + 60 && channel(pixel, 16) > channel(pixel, 8) + 20;
    };
    EXPECT_GT(share(picture, 0, picture.height, hero), 0.003);

    const std::vector<std::string> lines = logLines();
    const int opened = find(lines, "[VxNavigationController] open 3D scene: Garden");
    EXPECT_GE(find(lines, "Compiling Shader for: Ground", opened), 0) << logText();
    EXPECT_GE(find(lines, "Scene 3D dealloc", opened), 0) << logText();
    EXPECT_EQ(find(lines, "JS Error", 0, true), -1) << logText();
    EXPECT_EQ(find(lines, "[VxSprite3D] mesh pack refused", 0, true), -1) << logText();
    // The gems' sparks: their effect and material scripts found and read whole.
    EXPECT_EQ(find(lines, "[PUParticleSystem3D]", 0, true), -1) << logText();
}

TEST_F(VxSampleGardenProcess, ThePauseButtonShowsTheMenuWhoseButtonsWorkFromThere)
{
    const Window window = openGarden();
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500 * playertest::kSlowdown));
    ASSERT_TRUE(pauseWithTheButton(window)) << logText();
    std::this_thread::sleep_for(std::chrono::milliseconds(500 * playertest::kSlowdown));
    // The keys reach no screen shown over a 3D scene; a click on Play does.
    click(window, 468 * 960 / 1136, 540 - 200 * 960 / 1136);
    ASSERT_TRUE(waitForLogLine("[VxNavigationController] open 2D world: World")) << logText();
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(5000 * playertest::kSlowdown)), 0) << logText();
    EXPECT_GE(find(logLines(), "Scene 3D dealloc"), 0) << logText();
}

// The 2D world clears with its own colour, whichever screen came before it:
// opened from the garden's pause menu it shows the background it shows when
// opened from the main menu, not the garden's sky.
TEST_F(VxSampleGardenProcess, TheWorldOpenedFromTheGardensPauseMenuHasTheBackgroundOfOneOpenedFromTheMenu)
{
    // A patch of the world's sky, at (700, 490) of the 1136 x 640 design
    // in the 960 x 540 window: under the head-up display, over the coins
    // and the hero.
    const auto background = [this](Window window) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 * playertest::kSlowdown));
        const Picture picture = grab(window);
        kill(pid, SIGTERM);
        EXPECT_EQ(waitForExit(std::chrono::milliseconds(5000 * playertest::kSlowdown)), 0) << logText();
        std::set<std::uint32_t> colours;
        EXPECT_EQ(picture.width, 960);
        for (int y = 540 - 500 * 960 / 1136; picture.width == 960 && y < 540 - 480 * 960 / 1136; ++y) {
            for (int x = 690 * 960 / 1136; x < 710 * 960 / 1136; ++x) {
                colours.insert(picture.at(x, y));
            }
        }
        return colours;
    };

    // From the main menu: Left picks Play, Space presses it.
    Window window = startSampleAtItsMenu(sampleGame());
    ASSERT_NE(window, 0u);
    typeKey(window, XK_Left);
    typeKey(window, XK_space);
    ASSERT_TRUE(waitForLogLine("[VxServices] Screen On Enter: HUD")) << logText();
    const std::set<std::uint32_t> fromTheMenu = background(window);

    // From the garden's pause menu, with a click on Play.
    window = openGarden();
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500 * playertest::kSlowdown));
    ASSERT_TRUE(pauseWithTheButton(window)) << logText();
    click(window, 468 * 960 / 1136, 540 - 200 * 960 / 1136);
    ASSERT_TRUE(waitForLogLine("[VxServices] Screen On Enter: HUD")) << logText();
    const std::set<std::uint32_t> fromTheGarden = background(window);

    // Each patch is the background alone, of one colour.
    ASSERT_EQ(fromTheMenu.size(), 1u);
    ASSERT_EQ(fromTheGarden.size(), 1u);
    EXPECT_EQ(*fromTheGarden.begin(), *fromTheMenu.begin())
        << std::hex << "0x" << *fromTheGarden.begin() << " against 0x" << *fromTheMenu.begin();
}

// Paused, the garden is still: the keys that walk and lift the hero while it
// runs move nothing, and neither the gems' sparks nor the camera move.
TEST_F(VxSampleGardenProcess, UnderThePauseMenuTheGardenStandsStillWhateverKeysAreHeld)
{
    const Window window = openGarden();
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 * playertest::kSlowdown));
    // Running, the keys move the hero and the camera follows it.
    const Picture beforeWalk = grab(window);
    holdLeftAndSpace(window);
    const Picture afterWalk = grab(window);
    ASSERT_EQ(beforeWalk.width, 960);
    EXPECT_GT(differing(beforeWalk, afterWalk), 960 * 540 / 50);

    ASSERT_TRUE(pauseWithTheButton(window)) << logText();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 * playertest::kSlowdown));
    const Picture paused = grab(window);
    holdLeftAndSpace(window);
    const Picture held = grab(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(500 * playertest::kSlowdown));
    const Picture later = grab(window);
    ASSERT_EQ(paused.width, 960);
    EXPECT_EQ(differing(paused, held), 0);
    EXPECT_EQ(differing(paused, later), 0);

    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(5000 * playertest::kSlowdown)), 0) << logText();
    EXPECT_EQ(find(logLines(), "JS Error", 0, true), -1) << logText();
}
