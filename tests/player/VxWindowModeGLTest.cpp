// Places a real window on the X display (xvfb-run's 1920 × 1080 screen) and
// reads its geometry back from the X server.

#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "player/VxWindowMode.h"
#include "player/services/VxServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

// Last: it brings Xlib's macros.
#include "WindowGeometry.h"

namespace {

using playertest::WindowGeometry;
using testsupport::findWindow;

class VxWindowModeGLTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
        }
        unsetenv("SDL_VIDEODRIVER");
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        const Screen* screen = DefaultScreenOfDisplay(m_display);
        if (screen->width != 1920 || screen->height != 1080) {
            GTEST_SKIP() << "needs a 1920 x 1080 screen";
        }
        m_title = std::string("window-mode-") + testing::UnitTest::GetInstance()->current_test_info()->name();
        m_view = engine::GLView::createWithRect(m_title, engine::Rect(0, 0, 1136, 640), 1.0f, false);
        ASSERT_NE(m_view, nullptr);
        m_view->retain();
    }

    void TearDown() override
    {
        if (m_view != nullptr) {
            m_view->release();
        }
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }

    // Shows the window and waits until the X server reports the expected
    // geometry (or a while has passed); returns what it reports last.
    WindowGeometry settledGeometry(const WindowGeometry& expected)
    {
        m_view->swapBuffers();
        WindowGeometry geometry;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            m_view->pollEvents();
            Window window = findWindow(m_display, DefaultRootWindow(m_display), m_title.c_str());
            XWindowAttributes attributes = {};
            if (window != 0 && XGetWindowAttributes(m_display, window, &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                geometry = playertest::geometryOf(m_display, window);
                if (geometry == expected) {
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return geometry;
    }

    void expectGeometry(const WindowGeometry& expected)
    {
        EXPECT_EQ(settledGeometry(expected), expected);
        EXPECT_EQ(m_view->getFrameSize().width, static_cast<float>(expected.width));
        EXPECT_EQ(m_view->getFrameSize().height, static_cast<float>(expected.height));
    }

    Display* m_display = nullptr;
    engine::GLView* m_view = nullptr;
    std::string m_title;
};

} // namespace

TEST_F(VxWindowModeGLTest, LandscapeWindowIsHalfTheDisplayCentred)
{
    applyWindowMode(m_view, false, true);
    expectGeometry({480, 270, 960, 540});
}

TEST_F(VxWindowModeGLTest, PortraitWindowIsUprightAndCentred)
{
    applyWindowMode(m_view, false, false);
    expectGeometry({690, 60, 540, 960});
}

// Full screen needs no window manager (xvfb-run has none): the window
// itself covers the display, as large as the view's frame.
TEST_F(VxWindowModeGLTest, FullScreenFrameIsTheDisplay)
{
    applyWindowMode(m_view, true, true);
    EXPECT_TRUE(m_view->isFullScreen());
    expectGeometry({0, 0, 1920, 1080});
    EXPECT_EQ(m_view->getFrameZoomFactor(), 1.0f);
}

// The platform services switch the game window at once, by the game's
// orientation.
TEST_F(VxWindowModeGLTest, ThePlatformServicesSwitchTheWindowAtOnce)
{
    engine::Director::getInstance()->setOpenGLView(m_view);
    VxServices::getInstance()->setFullscreen(true);
    EXPECT_TRUE(m_view->isFullScreen());
    expectGeometry({0, 0, 1920, 1080});
    VxServices::getInstance()->setFullscreen(false);
    EXPECT_FALSE(m_view->isFullScreen());
    // The general settings' default orientation is portrait.
    expectGeometry({690, 60, 540, 960});
    engine::Director::getInstance()->setOpenGLView(nullptr);
}
