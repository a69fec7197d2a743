// Starts the real player in an empty folder on the X display (xvfb-run) and
// ends it the two ways a user does: SIGTERM and the window's close button.

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/XWindowSearch.h"

namespace {

using testsupport::findWindow;

using Clock = std::chrono::steady_clock;

class VxPlayerProcess : public testing::Test
{
  protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
        }
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "cannot open the X display";
        char folder[] = "/tmp/vxplayer-run-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        workFolder = folder;

        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The player must not outlive a test that ends early.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (chdir(workFolder.c_str()) != 0) {
                _exit(126);
            }
            unsetenv("SDL_VIDEODRIVER");
            execl(VX_BINARY_DIR "/vxplayer", "vxplayer", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    void TearDown() override
    {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (display != nullptr) {
            XCloseDisplay(display);
        }
        if (!workFolder.empty()) {
            std::filesystem::remove_all(workFolder);
        }
    }

    // Waits for the player's window to show, which it does once its loop has
    // presented the first frame; fails when the player ends first or takes too long.
    Window waitForWindow()
    {
        auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            Window window = findWindow(display, DefaultRootWindow(display), "VIDizaza");
            XWindowAttributes attributes = {};
            if (window != 0 && XGetWindowAttributes(display, window, &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                return window;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                ADD_FAILURE() << "the player ended before opening its window, status " << status;
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "no window titled VIDizaza";
        return 0;
    }

    // Waits at most `limit` for the player to end; returns its wait status.
    int waitForExit(std::chrono::milliseconds limit)
    {
        auto deadline = Clock::now() + limit;
        int status = 0;
        while (Clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the player was still running after " << limit.count() << " ms";
        return -1;
    }

    void expectRunningWindow(Window window)
    {
        XWindowAttributes attributes = {};
        ASSERT_NE(XGetWindowAttributes(display, window, &attributes), 0);
        EXPECT_EQ(attributes.width, 1136);
        EXPECT_EQ(attributes.height, 640);
        // It keeps running (and drawing) until told to stop.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);
    }

    Display* display = nullptr;
    std::string workFolder;
    pid_t pid = -1;
    bool exited = false;
};

} // namespace

TEST_F(VxPlayerProcess, OpensItsWindowAndEndsWithZeroOnSigterm)
{
    Window window = waitForWindow();
    ASSERT_NE(window, 0u);
    expectRunningWindow(window);

    kill(pid, SIGTERM);
    int status = waitForExit(std::chrono::milliseconds(1000));
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(VxPlayerProcess, EndsWithZeroWhenItsWindowIsClosed)
{
    Window window = waitForWindow();
    ASSERT_NE(window, 0u);
    expectRunningWindow(window);

    // What a window manager sends when the close button is pressed.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);

    int status = waitForExit(std::chrono::milliseconds(1000));
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
