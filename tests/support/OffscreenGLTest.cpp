/*
 * Opens a hidden OpenGL window for each test and lets the test draw a frame and read back what was
 * drawn. The director holds the view between SetUp and TearDown, and the drawing and reading
 * helpers rely on that view's current context.
 */
#include "support/OffscreenGLTest.h"

#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Texture2D.h"

#include <GL/glew.h>

#include <cstdlib>

namespace testsupport {

int textureParameter(const engine::Texture2D* texture, unsigned int name)
{
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    // Leaves no texture bound on the active unit, rather than restoring an earlier binding.
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

void OffscreenGLTest::SetUp()
{
    // SDL reads this variable when its video system starts, so it must be set before the view is
    // created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::GLView* view = engine::GLView::createWithRect("test", engine::Rect(0, 0, 1136, 640), 1.0f, false);
    ASSERT_NE(view, nullptr) << "no OpenGL 3.3 window on the offscreen driver";
    engine::Director::getInstance()->setOpenGLView(view);
}

void OffscreenGLTest::TearDown()
{
    engine::Director* director = engine::Director::getInstance();
    director->end();
    director->mainLoop();
}

void OffscreenGLTest::drawFrame()
{
    engine::Director::getInstance()->drawScene();
    glFinish();
}

engine::Color4B OffscreenGLTest::readPixel(int x, int y) const
{
    unsigned char rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return engine::Color4B(rgba[0], rgba[1], rgba[2], rgba[3]);
}

} // namespace testsupport
