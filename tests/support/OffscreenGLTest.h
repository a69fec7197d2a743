#pragma once

#include "engine/base/Color4B.h"

#include <gtest/gtest.h>

namespace engine {
class Texture2D;
}

namespace testsupport {

// The texture's parameter (GL_TEXTURE_WRAP_S …) as OpenGL reports it.
int textureParameter(const engine::Texture2D* texture, unsigned int name);

// A fixture with a 1136 × 640 window on SDL's offscreen video driver (EGL,
// no X server), given to the director. Each test ends by ending the director,
// which releases the scene and the window.
class OffscreenGLTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Updates and draws one frame of the running scene, without presenting it.
    void drawFrame();
    // The pixel at (x, y) of the window's back buffer, origin at the bottom left.
    engine::Color4B readPixel(int x, int y) const;
};

} // namespace testsupport
