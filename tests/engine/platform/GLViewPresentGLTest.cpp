// When a frame reaches the window: the first at once, each later one when the
// next frame's drawing begins (or presentPending), every one at once while
// presenting later is off. What the window shows is read back from the X
// server (xvfb-run).

#include "engine/director/Director.h"
#include "engine/platform/GLView.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>

// Last: X's headers define names (None, Bool, Status) that others use.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using engine::GLView;

namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& colour)
{
    return out << "(" << colour.r << ", " << colour.g << ", " << colour.b << ")";
}

const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};

class GLViewPresentGLTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
        view = GLView::createWithRect("present test", engine::Rect(0, 0, 160, 120), 1.0f, false);
        ASSERT_NE(view, nullptr);
        engine::Director::getInstance()->setOpenGLView(view);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(view->getWindow(), &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        display = info.info.x11.display;
        window = info.info.x11.window;
    }

    void TearDown() override
    {
        engine::Director* director = engine::Director::getInstance();
        director->end();
        director->mainLoop();
    }

    // Fills the frame being drawn with one colour.
    static void drawColour(const Rgb& colour)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The colour the X server shows in the middle of the window.
    Rgb shown() const
    {
        glFinish();
        XSync(display, False);
        XImage* image = XGetImage(display, window, 80, 60, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return Rgb{-1, -1, -1};
        }
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return Rgb{static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                   static_cast<int>(pixel & 0xff)};
    }

    // Waits until the window is mapped and viewable (or a while has passed).
    void waitViewable() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        XWindowAttributes attributes = {};
        while (std::chrono::steady_clock::now() < deadline) {
            view->pollEvents();
            XSync(display, False);
            if (XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    GLView* view = nullptr;
    Display* display = nullptr;
    Window window = 0;
};

} // namespace

TEST_F(GLViewPresentGLTest, LaterFramesWaitForTheNextFrameOrPresentPending)
{
    ASSERT_TRUE(view->presentsLater());
    // The first frame is presented at once: it shows the window.
    drawColour(kBlue);
    view->swapBuffers();
    EXPECT_FALSE(view->hasPendingPresent());
    waitViewable();

    drawColour(kRed);
    view->swapBuffers();
    EXPECT_TRUE(view->hasPendingPresent());
    view->presentPending();
    EXPECT_FALSE(view->hasPendingPresent());
    EXPECT_EQ(shown(), kRed);

    // Pending: the window still shows the frame before, until the director
    // begins drawing the next frame (after that frame's update).
    drawColour(kGreen);
    view->swapBuffers();
    EXPECT_TRUE(view->hasPendingPresent());
    EXPECT_EQ(shown(), kRed);
    engine::Director::getInstance()->drawScene();
    EXPECT_FALSE(view->hasPendingPresent());
    EXPECT_EQ(shown(), kGreen);

    // Turning it off presents what is pending; then every frame goes at once.
    drawColour(kRed);
    view->swapBuffers();
    view->setPresentLater(false);
    EXPECT_FALSE(view->hasPendingPresent());
    EXPECT_EQ(shown(), kRed);
    drawColour(kBlue);
    view->swapBuffers();
    EXPECT_FALSE(view->hasPendingPresent());
    EXPECT_EQ(shown(), kBlue);
}
