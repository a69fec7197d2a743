#pragma once

#include "support/OffscreenGLTest.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class Scene;
class Sprite;
struct Color3B;
} // namespace engine

namespace testsupport {

// An offscreen window running an empty scene over a black clear colour (its
// first frame drawn), and a folder for the pictures, atlases and fonts the
// test makes. Window pixels are design units.
class Scene2DGLTest : public OffscreenGLTest {
protected:
    void SetUp() override;

    // Writes a file into the test's folder; returns its full path.
    std::string writeFile(const std::string& name, const std::string& bytes);
    std::string writePng(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba);
    // A bitmap font description with a 4 x 6 glyph for every printable
    // character, and its white 8 x 8 page picture "page.png" beside it.
    std::string writeBitmapFont(const std::string& name);
    // A size × size untextured sprite of the colour centred on (x, y), added to the scene.
    engine::Sprite* addBox(const engine::Color3B& colour, float x, float y, float size);
    // Draws the running scene again without advancing time.
    void render();
    // Whether every colour channel of the window's pixel is within `tolerance` of the expected one.
    testing::AssertionResult pixelNear(int x, int y, const engine::Color4B& expected, int tolerance = 2) const;

    struct Pixel {
        int x;
        int y;
        engine::Color4B colour;
    };
    // Expects each pixel near its colour.
    void expectPixels(std::initializer_list<Pixel> pixels) const;

    engine::Scene* scene = nullptr;
    TempFolder folder;
};

} // namespace testsupport
