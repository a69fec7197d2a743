// The window services on a real X display (xvfb-run): title, icon, display
// bounds, position and full screen.

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/GLView.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using engine::GLView;

namespace {

// Gives the test a real 320 x 200 window and holds its own reference to the view from SetUp to
// TearDown.
class GLViewWindowGLTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp here, but TearDown still runs, with view still null.
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
        }
        // Must come before the view is created, since SDL reads the variable when it starts its
        // video system; the 1 replaces a value already set.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        view = GLView::createWithRect("window test", engine::Rect(0, 0, 320, 200), 1.0f, false);
        ASSERT_NE(view, nullptr);
        // Paired with the release in TearDown, so the view stays valid for the whole test whatever
        // the autorelease pool does.
        view->retain();
    }

    void TearDown() override
    {
        if (view != nullptr) {
            view->release();
        }
        // Comes after the test's own release, so references still waiting in the pool are dropped
        // before another test starts.
        engine::AutoreleasePool::getCurrent()->clear();
    }

    GLView* view = nullptr;
};

// An icon file with one 16 × 16 PNG picture.
std::string pngIcon()
{
    const std::string png = testsupport::encodePng(16, 16, std::vector<uint8_t>(16 * 16 * 4, 200));
    // The 6-byte directory header (reserved, type 1 for icon, one picture), then the first 8 bytes
    // of its entry: 16 x 16, no palette, one plane, 32 bits per pixel. The two put32 calls
    // complete the 16-byte entry.
    const unsigned char header[] = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0};
    std::string file(reinterpret_cast<const char*>(header), sizeof(header));
    // Icon files store numbers with the lowest byte first.
    auto put32 = [&file](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            file.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    put32(static_cast<uint32_t>(png.size()));
    // The picture starts right after the directory: 6 + 16 = 22.
    put32(22);
    return file + png;
}

} // namespace

TEST_F(GLViewWindowGLTest, TitleIconBoundsPositionAndFullScreen)
{
    // Characters outside ASCII show that the title reaches SDL as intact UTF-8.
    const char* title = "Ünïcödé – 日本語";
    view->setWindowTitle(title);
    EXPECT_STREQ(SDL_GetWindowTitle(view->getWindow()), title);

    {
        testsupport::TempFolder folder;
        testsupport::writeFile(folder.path() + "icon.ico", pngIcon());
        testsupport::writeFile(folder.path() + "bad.ico", "not an icon");
        EXPECT_TRUE(view->setWindowIcon(folder.path() + "icon.ico"));
        EXPECT_FALSE(view->setWindowIcon(folder.path() + "bad.ico"));
        EXPECT_FALSE(view->setWindowIcon(folder.path() + "missing.ico"));
    }

    // The Xvfb screen of the test script.
    engine::Rect bounds = view->getDisplayBounds();
    // The screen's size depends on the X server, so the test asks only for a non-empty area.
    EXPECT_GT(bounds.size.width, 0);
    EXPECT_GT(bounds.size.height, 0);

    view->setWindowPosition(40, 30);
    EXPECT_EQ(view->getWindowPosition(), engine::Vec2(40, 30));

    // Full screen is a borderless window over the whole display.
    view->setFullScreen(true);
    EXPECT_TRUE(view->isFullScreen());
    EXPECT_NE(SDL_GetWindowFlags(view->getWindow()) & SDL_WINDOW_BORDERLESS, 0u);
    int width = 0, height = 0;
    SDL_GetWindowSize(view->getWindow(), &width, &height);
    const engine::Rect display = view->getDisplayBounds();
    EXPECT_EQ(width, static_cast<int>(display.size.width));
    EXPECT_EQ(height, static_cast<int>(display.size.height));
    view->setFullScreen(false);
    EXPECT_FALSE(view->isFullScreen());
    EXPECT_EQ(SDL_GetWindowFlags(view->getWindow()) & SDL_WINDOW_BORDERLESS, 0u);
    // Leaving full screen must bring back the size from before it, both in the view's frame and in
    // the SDL window measured below.
    EXPECT_EQ(view->getFrameSize(), engine::Size(320, 200));
    SDL_GetWindowSize(view->getWindow(), &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
}
