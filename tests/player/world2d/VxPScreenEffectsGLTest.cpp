/*
 * Draws the flash sprite in a real GL scene and reads pixels near two corners and in the middle:
 * black at rest, white in the first frame of a flash, black again after a zero flash.
 */
#include "player/world2d/VxPScreenEffects.h"

#include "engine/base/Color4B.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "support/Scene2DGLTest.h"

#include <gtest/gtest.h>

using engine::Color4B;

namespace {

class VxPScreenEffectsGLTest : public testsupport::Scene2DGLTest {};

} // namespace

TEST_F(VxPScreenEffectsGLTest, TheFlashSpriteCoversTheWindowInWhiteWhileItFlashes)
{
    engine::Node* screen = engine::Node::create();
    scene->addChild(screen);
    VxPScreenEffects effects;
    engine::Sprite* sprite = effects.attach(screen);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), screen);
    EXPECT_EQ(effects.flashSprite(), sprite);
    EXPECT_EQ(sprite->getOpacity(), 0);
    // 1.2 times 1136 by 640 is 1363.2 by 768, so the sprite is larger than the area it has to
    // cover.
    EXPECT_NEAR(sprite->getContentSize().width, 1136 * 1.2f, 1e-3);
    EXPECT_NEAR(sprite->getContentSize().height, 640 * 1.2f, 1e-3);
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(568, 320));
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelFormat(), engine::Texture2D::PixelFormat::RGBA8888);

    const Color4B white(255, 255, 255, 255);
    const Color4B black(0, 0, 0, 255);
    render();
    expectPixels({{2, 2, black}, {568, 320, black}, {1133, 637, black}});

    effects.flash(1.0f);
    effects.update(1.0f / 60.0f);
    render();
    expectPixels({{2, 2, white}, {568, 320, white}, {1133, 637, white}});

    // No update follows before the next render, so the call itself has to hide the sprite.
    effects.flash(0.0f);
    render();
    expectPixels({{2, 2, black}, {568, 320, black}, {1133, 637, black}});
}
