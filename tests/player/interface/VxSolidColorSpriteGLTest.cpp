/*
 * Checks that a solid colour sprite draws its full size in one colour although its texture holds a
 * single pixel. The test first compares the sizes reported by texture and sprite, then places the
 * sprite in the fixture's scene, renders it and reads pixels back.
 */
#include "player/interface/VxSolidColorSprite.h"

#include "engine/base/Color4B.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "support/Scene2DGLTest.h"

#include <gtest/gtest.h>

using engine::Color4B;
using engine::Texture2D;

namespace {

class VxSolidColorSpriteGLTest : public testsupport::Scene2DGLTest {};

} // namespace

TEST_F(VxSolidColorSpriteGLTest, ShowsItsWholeSizeInItsColourFromAOnePixelTexture)
{
    engine::Sprite* sprite = createSolidColorSprite(engine::Size(100, 50), 200, 40, 90, 255);
    ASSERT_NE(sprite, nullptr);
    Texture2D* texture = sprite->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 1);
    EXPECT_EQ(texture->getPixelsHigh(), 1);
    EXPECT_EQ(texture->getPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    // The content size is the requested 100 × 50, independent of the one stored pixel.
    EXPECT_EQ(texture->getContentSize().width, 100.0f);
    EXPECT_EQ(texture->getContentSize().height, 50.0f);
    EXPECT_EQ(sprite->getContentSize().width, 100.0f);
    EXPECT_EQ(sprite->getContentSize().height, 50.0f);

    // Centred on (300, 200): x 250 to 350, y 175 to 225.
    sprite->setPosition(300, 200);
    scene->addChild(sprite);
    render();
    const Color4B colour(200, 40, 90, 255);
    const Color4B black(0, 0, 0, 255);
    // The coloured corner points lie 2 or 3 units inside the edges, the black ones 5 units outside
    // each edge.
    expectPixels({{300, 200, colour},
                  {252, 177, colour},
                  {347, 222, colour},
                  {245, 200, black},
                  {355, 200, black},
                  {300, 170, black},
                  {300, 230, black}});
}
