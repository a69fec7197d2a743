// Starts the real player in an empty folder (no game: default settings, a
// portrait window titled "Untitled") and ends it the two ways a user does:
// SIGTERM and the window's close button.

#include "VxPlayerProcess.h"

namespace {

class VxPlayerEmptyFolder : public playertest::VxPlayerProcess {
protected:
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
    start();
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
    start();
    Window window = expectRunningWindow();
    ASSERT_NE(window, 0u);
    closeWindow(window);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(1000)), 0);
}
