/*
 * Extends the offscreen window with a scene, a temporary folder and helpers that create test
 * content and check pixels. Files are written below the folder, boxes are added straight to the
 * scene, and a frame has to be drawn before its pixels are compared. The pixel checks report
 * mismatches without ending the test.
 */
#include "support/Scene2DGLTest.h"

#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "support/TestImages.h"

#include <GL/glew.h>

#include <cstdlib>

namespace testsupport {

void Scene2DGLTest::SetUp()
{
    OffscreenGLTest::SetUp();
    // A fatal assertion in the base SetUp leaves just that function, so without this check the
    // code below would run with no window.
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_FALSE(folder.path().empty());
    engine::Director* director = engine::Director::getInstance();
    director->getRenderer()->setClearColor(engine::Color4F(0, 0, 0, 1));
    scene = engine::Scene::create();
    director->runWithScene(scene);
    drawFrame();
}

std::string Scene2DGLTest::writeFile(const std::string& name, const std::string& bytes)
{
    const std::string path = folder.path() + name;
    // A failed write is recorded as a test failure, yet the path is still returned and the test
    // goes on.
    EXPECT_TRUE(testsupport::writeFile(path, bytes)) << path;
    return path;
}

std::string Scene2DGLTest::writePng(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba)
{
    return writeFile(name, encodePng(width, height, rgba));
}

std::string Scene2DGLTest::writeBitmapFont(const std::string& name)
{
    std::string description = "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1\n"
                              "page id=0 file=\"page.png\"\n";
    // Codes 32 to 126 give 95 characters. They share the same 4 x 6 area of the white page, and
    // the advance of 5 leaves a gap of one between glyphs.
    for (int code = 32; code < 127; ++code) {
        description += "char id=" + std::to_string(code) + " x=0 y=0 width=4 height=6 xoffset=0 yoffset=0 xadvance=5\n";
    }
    // The page picture must lie beside the description, which names it without a folder.
    // "fonts/a.fnt" gives "fonts/"; with no slash, npos + 1 wraps to 0 and the prefix is empty.
    const std::string folderOfFont = name.substr(0, name.find_last_of('/') + 1);
    writePng(folderOfFont + "page.png", 8, 8, solidPixels(8, 8, 255, 255, 255, 255));
    return writeFile(name, description);
}

engine::Sprite* Scene2DGLTest::addBox(const engine::Color3B& colour, float x, float y, float size)
{
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setTextureRect(engine::Rect(0, 0, size, size));
    sprite->setColor(colour);
    sprite->setPosition(x, y);
    scene->addChild(sprite);
    return sprite;
}

void Scene2DGLTest::render()
{
    // Goes straight to the renderer and the scene instead of the director's drawScene, which would
    // also update the scene.
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    renderer->clear();
    scene->render(renderer);
    glFinish();
}

testing::AssertionResult Scene2DGLTest::pixelNear(int x, int y, const engine::Color4B& expected, int tolerance) const
{
    const engine::Color4B actual = readPixel(x, y);
    // Alpha is not compared. With the default tolerance of 2, an expected 255 accepts 253 but not
    // 252.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(actual.r) << ", "
                                       << int(actual.g) << ", " << int(actual.b) << "), expected (" << int(expected.r)
                                       << ", " << int(expected.g) << ", " << int(expected.b) << ")";
}

void Scene2DGLTest::expectPixels(std::initializer_list<Pixel> pixels) const
{
    for (const Pixel& pixel : pixels) {
        EXPECT_TRUE(pixelNear(pixel.x, pixel.y, pixel.colour));
    }
}

} // namespace testsupport
