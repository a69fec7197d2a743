/*
 * Checks against a real GL context that dummyTexture() creates its texture on first use, keeps it
 * in the texture cache and uploads opaque white pixels.
 */
#include "scene3d/VxMath3D.h"

#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "support/OffscreenGLTest.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class VxMath3DGLTest : public testsupport::OffscreenGLTest {};

} // namespace

TEST_F(VxMath3DGLTest, TheDummyTextureIsTwoByTwoOpaqueWhiteMadeOnce)
{
    // The cache must start without the key, or the later checks would not show that dummyTexture()
    // filled it.
    ASSERT_EQ(engine::TextureCache::getInstance()->getTextureForKey(kDummyTextureKey), nullptr);
    engine::Texture2D* texture = dummyTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(kDummyTextureKey), texture);
    EXPECT_EQ(dummyTexture(), texture);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 2);

    // 2 x 2 pixels of 4 bytes; starting from zeros shows that the read-back wrote all 16.
    std::vector<unsigned char> pixels(16, 0);
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(pixels, std::vector<unsigned char>(16, 0xFF));
}
