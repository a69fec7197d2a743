// Starts the real player in a folder whose data/ holds no game (default
// settings, a portrait window titled "Untitled") and ends it the two ways a
// user does: SIGTERM and the window's close button. In a folder without a
// data/ folder, or with an empty one, or without a display, it opens no
// window: one line, exit 1.

#include "VxPlayerProcess.h"

namespace {

class VxPlayerEmptyFolder : public playertest::VxPlayerProcess {
protected:
    // A data/ folder with something in it that is no game.
    void startWithoutAGame()
    {
        writeFile("data/notes.txt", "no game here");
        start();
    }

    // The window shows, portrait and centred on the 1920 × 1080 screen, and
    // the player keeps running (and drawing) until told to stop.
    Window expectRunningWindow()
    {
        Window window = waitForWindow("Untitled");
        if (window == 0) {
            return 0;
        }
        EXPECT_EQ(geometryOf(window), (playertest::WindowGeometry{690, 60, 540, 960}));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(hasExited()) << logText();
        return window;
    }
};

} // namespace

TEST_F(VxPlayerEmptyFolder, OpensItsWindowAndEndsWithZeroOnSigterm)
{
    startWithoutAGame();
    ASSERT_NE(expectRunningWindow(), 0u);
    // Without a game there is nothing to show: the loading screen stays.
    EXPECT_TRUE(waitForLogLine("Failed to load keys"));
    EXPECT_TRUE(waitForLogLine("Error Loading. No start screen"));

    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(1000)), 0);
    EXPECT_EQ(standardOutput(), "Steam Started: %b0");
}

TEST_F(VxPlayerEmptyFolder, EndsWithZeroWhenItsWindowIsClosed)
{
    startWithoutAGame();
    Window window = expectRunningWindow();
    ASSERT_NE(window, 0u);
    closeWindow(window);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(1000)), 0);
}

TEST_F(VxPlayerEmptyFolder, WithoutADataFolderOrWithAnEmptyOneSaysThereIsNoGameAndEndsWithOne)
{
    const struct {
        const char* what;
        bool emptyDataFolder;
        const char* reason;
    } cases[] = {
        {"no data folder", false, "it has no data folder"},
        {"an empty data folder", true, "its data folder is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.emptyDataFolder) {
            std::filesystem::create_directories(workFolder + "/data");
        }
        start();
        EXPECT_EQ(waitForExit(std::chrono::milliseconds(5000 * playertest::kSlowdown)), 1) << logText();
        EXPECT_EQ(logText(), "[main] no game in " + workFolder + ": " + c.reason + "\n");
        EXPECT_EQ(standardOutput(), "");
    }
}

TEST_F(VxPlayerEmptyFolder, WithoutADisplaySaysSoAndEndsWithOne)
{
    // No display to reach and no video driver asked for: SDL would take one
    // that shows nothing, and the player would play unseen without end.
    removedEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    startWithoutAGame();
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(5000 * playertest::kSlowdown)), 1) << logText();
    EXPECT_EQ(logText(), "[main] no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY reaches one): "
                         "run the player on a desktop or under xvfb-run, or set SDL_VIDEODRIVER=offscreen to play "
                         "without a window\n");
    EXPECT_EQ(standardOutput(), "");

    // A driver asked for by name is taken: the player plays without a window.
    environment = {{"SDL_VIDEODRIVER", "offscreen"}};
    removedEnvironment = {"DISPLAY", "WAYLAND_DISPLAY"};
    startWithoutAGame();
    EXPECT_TRUE(waitForLogLine("Error Loading. No start screen"));
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(1000 * playertest::kSlowdown)), 0);
}
