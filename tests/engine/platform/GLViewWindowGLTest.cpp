// The window services on a real X display (xvfb-run): title, icon, display
// bounds, position and full screen.

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/GLView.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using engine::GLView;

namespace {

class GLViewWindowGLTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
        view = GLView::createWithRect("window test", engine::Rect(0, 0, 320, 200), 1.0f, false);
        ASSERT_NE(view, nullptr);
        view->retain();
    }

    void TearDown() override
    {
        if (view != nullptr) {
            view->release();
        }
        engine::AutoreleasePool::getCurrent()->clear();
    }

    GLView* view = nullptr;
};

// An icon file with one 16 × 16 PNG picture.
std::vector<unsigned char> pngIcon()
{
    std::vector<unsigned char> png;
    std::vector<unsigned char> rgba(16 * 16 * 4, 200);
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(context);
            out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        },
        &png, 16, 16, 4, rgba.data(), 16 * 4);
    std::vector<unsigned char> file = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0};
    auto put32 = [&file](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            file.push_back((v >> (8 * i)) & 0xff);
        }
    };
    put32(static_cast<uint32_t>(png.size()));
    put32(22);
    file.insert(file.end(), png.begin(), png.end());
    return file;
}

} // namespace

TEST_F(GLViewWindowGLTest, TitleIconBoundsPositionAndFullScreen)
{
    const char* title = "Ünïcödé – 日本語";
    view->setWindowTitle(title);
    EXPECT_STREQ(SDL_GetWindowTitle(view->getWindow()), title);

    auto folder = std::filesystem::temp_directory_path() / ("vx-icon-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    auto icon = pngIcon();
    std::ofstream((folder / "icon.ico").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
    std::ofstream((folder / "bad.ico").string(), std::ios::binary) << "not an icon";
    EXPECT_TRUE(view->setWindowIcon((folder / "icon.ico").string()));
    EXPECT_FALSE(view->setWindowIcon((folder / "bad.ico").string()));
    EXPECT_FALSE(view->setWindowIcon((folder / "missing.ico").string()));
    std::filesystem::remove_all(folder);

    // The Xvfb screen of the test script.
    engine::Rect bounds = view->getDisplayBounds();
    EXPECT_GT(bounds.size.width, 0);
    EXPECT_GT(bounds.size.height, 0);

    view->setWindowPosition(40, 30);
    EXPECT_EQ(view->getWindowPosition(), engine::Vec2(40, 30));

    view->setFullScreen(true);
    EXPECT_TRUE(view->isFullScreen());
    EXPECT_NE(SDL_GetWindowFlags(view->getWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    view->setFullScreen(false);
    EXPECT_FALSE(view->isFullScreen());
    EXPECT_EQ(SDL_GetWindowFlags(view->getWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(view->getFrameSize(), engine::Size(320, 200));
}
