// Places a real window on the X display (xvfb-run's 1920 × 1080 screen) and
// reads its geometry back from the X server.

#include "engine/platform/GLView.h"
#include "player/VxWindowMode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/XWindowSearch.h"

namespace {

using testsupport::findWindow;


struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
};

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
    Geometry settledGeometry(const Geometry& expected)
    {
        m_view->swapBuffers();
        Geometry geometry;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            m_view->pollEvents();
            Window window = findWindow(m_display, DefaultRootWindow(m_display), m_title.c_str());
            XWindowAttributes attributes = {};
            Window child = 0;
            if (window != 0 && XGetWindowAttributes(m_display, window, &attributes) != 0 &&
                attributes.map_state == IsViewable &&
                XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &geometry.x,
                                      &geometry.y, &child) != 0) {
                geometry.width = attributes.width;
                geometry.height = attributes.height;
                if (geometry.x == expected.x && geometry.y == expected.y && geometry.width == expected.width &&
                    geometry.height == expected.height) {
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return geometry;
    }

    void expectGeometry(const Geometry& expected)
    {
        Geometry geometry = settledGeometry(expected);
        EXPECT_EQ(geometry.x, expected.x);
        EXPECT_EQ(geometry.y, expected.y);
        EXPECT_EQ(geometry.width, expected.width);
        EXPECT_EQ(geometry.height, expected.height);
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

// Where the window lands in full screen is the window manager's business
// (xvfb-run has none): only the view's side is checked.
TEST_F(VxWindowModeGLTest, FullScreenFrameIsTheDisplay)
{
    applyWindowMode(m_view, true, true);
    EXPECT_TRUE(m_view->isFullScreen());
    EXPECT_EQ(m_view->getFrameSize().width, 1920.0f);
    EXPECT_EQ(m_view->getFrameSize().height, 1080.0f);
    EXPECT_EQ(m_view->getFrameZoomFactor(), 1.0f);
}
