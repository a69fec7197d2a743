/*
 * Checks by reading back drawn pixels that animations and fades show the right colours at the
 * right times. Each test puts a sprite into the scene of the base fixture and starts an action on
 * it. It then advances the Director's action manager by chosen time steps, drawing after each one
 * and comparing one pixel.
 */
#include "engine/action/ActionManager.h"
#include "engine/action/Animate.h"
#include "engine/action/FadeTo.h"
#include "engine/director/Director.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "support/Scene2DGLTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ActionGLTest : public testsupport::Scene2DGLTest {
protected:
    // Advances every action of the running scene by `dt` seconds and draws a frame.
    void frame(float dt)
    {
        // The actions move before the drawing, so the pixels read next show the state after `dt`,
        // not the one before it.
        Director::getInstance()->getActionManager()->update(dt);
        render();
    }
};

} // namespace

TEST_F(ActionGLTest, AnAnimateShowsEachFrameAtTheTimeTheDelaysGive)
{
    // Three 4 × 4 frames side by side: red, green, blue.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 12; ++x) {
            pixels.insert(pixels.end(), {uint8_t(x < 4 ? 255 : 0), uint8_t(x >= 4 && x < 8 ? 255 : 0),
                                         uint8_t(x >= 8 ? 255 : 0), 255});
        }
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(writePng("frames.png", 12, 4, pixels));
    ASSERT_NE(texture, nullptr);
    Animation* animation = Animation::create();
    for (int i = 0; i < 3; ++i) {
        // Frame i covers the columns from 4 * i, so frame 2 starts at x = 8, where the blue pixels
        // begin.
        animation->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(4.0f * i, 0, 4, 4)));
    }
    // Frame 0 for 0.1 s, frame 1 for 0.1 s, then frame 2.
    animation->setDelayPerUnit(0.1f);
    Sprite* sprite = Sprite::createWithSpriteFrame(animation->getFrames()[0].spriteFrame);
    sprite->setPosition(100, 100);
    sprite->setScale(5.0f);
    scene->addChild(sprite);
    sprite->runAction(Animate::create(animation));

    const struct {
        float dt;
        Color4B colour;
    } steps[] = {
        {0.0f, Color4B(255, 0, 0, 255)},  {0.09f, Color4B(255, 0, 0, 255)}, {0.02f, Color4B(0, 255, 0, 255)},
        {0.08f, Color4B(0, 255, 0, 255)}, {0.02f, Color4B(0, 0, 255, 255)}, {1.0f, Color4B(0, 0, 255, 255)},
    };
    // The running totals are 0, 0.09, 0.11, 0.19, 0.21 and 1.21 s. They stay 0.01 s clear of the
    // changes at 0.1 and 0.2 s, so rounding cannot decide which frame is expected.
    float time = 0.0f;
    for (const auto& step : steps) {
        time += step.dt;
        frame(step.dt);
        EXPECT_TRUE(pixelNear(100, 100, step.colour)) << "at " << time << " s";
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionGLTest, AFadeToIsHalfwayAtHalfItsDuration)
{
    Sprite* box = Sprite::create();
    box->setTextureRect(Rect(0, 0, 40, 40));
    box->setPosition(300, 300);
    scene->addChild(box);
    box->runAction(FadeTo::create(2.0f, 0));
    frame(0.0f);
    EXPECT_TRUE(pixelNear(300, 300, Color4B(255, 255, 255, 255)));
    frame(1.0f);
    // Half of 255 is 127.5, so a tolerance of 1 accepts rounding either way.
    EXPECT_TRUE(pixelNear(300, 300, Color4B(127, 127, 127, 255), 1));
    frame(1.0f);
    EXPECT_TRUE(pixelNear(300, 300, Color4B(0, 0, 0, 255)));
}
