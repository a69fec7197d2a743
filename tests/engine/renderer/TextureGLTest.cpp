/*
 * Checks how textures are made from raw bytes and how the cache shares them, against a real OpenGL
 * context. The first test drives a Texture2D directly and reads its sampling parameters back from
 * OpenGL. The second writes a PNG to a temporary folder and follows it through the cache: loading,
 * repeated lookup, search paths, explicit keys and removal.
 */
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "support/OffscreenGLTest.h"
#include "support/TempFolder.h"
#include "support/TestImages.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class TextureGLTest : public testsupport::OffscreenGLTest {
protected:
    // googletest builds a new fixture for each test, so files written by one test are not shared
    // with another.
    testsupport::TempFolder folder;
};

} // namespace

TEST_F(TextureGLTest, RawDataMakesATextureOfTheGivenSizes)
{
    const unsigned char colour[4] = {10, 20, 30, 40};
    auto* texture = new Texture2D();
    // One RGBA8888 pixel takes 4 bytes, so 3 are too few; the next call has a width of 0. Both
    // must fail and leave the object usable for the valid call after them.
    EXPECT_FALSE(texture->initWithData(colour, 3, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    EXPECT_FALSE(texture->initWithData(colour, 4, Texture2D::PixelFormat::RGBA8888, 0, 1, Size(1, 1)));
    // The content size is independent of the pixel size: one pixel may stand for an area of 100 ×
    // 50.
    ASSERT_TRUE(texture->initWithData(colour, 4, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(100, 50)));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 1);
    EXPECT_EQ(texture->getPixelsHigh(), 1);
    EXPECT_EQ(texture->getContentSize(), Size(100, 50));
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);

    texture->generateMipmap();
    EXPECT_TRUE(texture->hasMipmaps());
    // All four parameters differ from or restate the defaults checked above, in the order min
    // filter, mag filter, wrap S, wrap T.
    texture->setTexParameters({GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
    EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_WRAP_T), GL_REPEAT);
    texture->setAliasTexParameters();
    EXPECT_EQ(testsupport::textureParameter(texture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    texture->release();
}

TEST_F(TextureGLTest, TheCacheKeepsOneTexturePerFile)
{
    // With an empty folder path the picture would be written to the working directory.
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.path() + "picture.png";
    ASSERT_TRUE(testsupport::writeFile(path, testsupport::encodePng(4, 2, testsupport::solidPixels(4, 2, 1, 2, 3, 4))));
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = cache->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getContentSize(), Size(4, 2));
    // The same pointer means that the second call reused the entry. A file that fails to load must
    // leave no entry behind.
    EXPECT_EQ(cache->addImage(path), texture);
    EXPECT_EQ(cache->getTextureForKey(path), texture);
    EXPECT_EQ(cache->addImage(folder.path() + "missing.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey(folder.path() + "missing.png"), nullptr);

    // Relative names are found through the search paths, under the full path.
    FileUtils::getInstance()->addSearchPath(folder.path(), true);
    EXPECT_EQ(cache->getTextureForKey("picture.png"), texture);
    EXPECT_EQ(cache->addImage("picture.png"), texture);
    // The file utilities are a shared instance, so the added search path is taken out again before
    // it can affect other lookups.
    FileUtils::getInstance()->setSearchPaths({});

    // A picture under a key of its own; the key wins over a second picture.
    auto* image = new Image();
    const std::string png = testsupport::encodePng(1, 1, testsupport::solidPixels(1, 1, 9, 9, 9, 255));
    ASSERT_TRUE(image->initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
    Texture2D* keyed = cache->addImage(image, "my key");
    ASSERT_NE(keyed, nullptr);
    // The key is already taken, so its texture comes back even though there is no image to load
    // from.
    EXPECT_EQ(cache->addImage(nullptr, "my key"), keyed);
    EXPECT_EQ(cache->getTextureForKey("my key"), keyed);
    image->release();

    cache->removeTextureForKey("my key");
    EXPECT_EQ(cache->getTextureForKey("my key"), nullptr);
    // Removal by pointer must also clear the path's entry. The cache may have held the last
    // reference, so the texture is not used afterwards.
    cache->removeTexture(texture);
    EXPECT_EQ(cache->getTextureForKey(path), nullptr);
}
