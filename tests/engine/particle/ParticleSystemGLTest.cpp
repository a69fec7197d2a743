/*
 * Checks drawn particles by their pixels. Each test puts one-particle systems at known places in
 * the scene, renders a frame and reads chosen pixels back against the expected colours, so
 * blending, texture direction, spin and tint are judged by what reaches the framebuffer. The last
 * test reads the renderer's batch count instead.
 */
#include "engine/director/Director.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/Scene2DGLTest.h"
#include "support/TestImages.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kHalfRed(128, 0, 0, 255);

class ParticleSystemGLTest : public testsupport::Scene2DGLTest {
protected:
    // A system in the scene holding one particle that stays at (x, y) with the colour and size.
    ParticleSystemQuad* still(const Color4F& colour, float size, float x, float y, bool additive)
    {
        // At 1000 per second the 0.01 s update makes ten particles due, and the total of 1 holds
        // that to one. With a life of 100 s it has hardly aged when it is drawn.
        ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(1);
        system->setEmissionRate(1000.0f);
        system->setLife(100.0f);
        system->setStartColor(colour);
        system->setEndColor(colour);
        system->setStartSize(size);
        system->setEndSize(size);
        system->setBlendAdditive(additive);
        system->setPosition(x, y);
        // Emits the particle, so it comes after the setters: a value set later, such as a spin,
        // needs a reset and another update to reach a new particle.
        system->update(0.01f);
        scene->addChild(system);
        return system;
    }

    // A picture whose top half is red and bottom half green.
    Texture2D* redOverGreen()
    {
        std::vector<uint8_t> pixels = testsupport::solidPixels(20, 20, 0, 255, 0, 255);
        // The first 200 of the 400 pixels are the upper ten rows; blue and alpha keep the values
        // from the fill.
        for (int i = 0; i < 20 * 10; ++i) {
            pixels[i * 4] = 255, pixels[i * 4 + 1] = 0;
        }
        return TextureCache::getInstance()->addImage(writePng("redOverGreen.png", 20, 20, pixels));
    }
};

} // namespace

TEST_F(ParticleSystemGLTest, AdditiveParticlesAddTheirLightOverBlack)
{
    // Two overlapping additive particles of half red, and two blended by alpha.
    still(Color4F(0.5f, 0, 0, 1), 20, 300, 300, true);
    // Squares of 20 centred at 300 and 310 cover 290 to 310 and 300 to 320, so only x 300 to 310
    // lies in both.
    still(Color4F(0.5f, 0, 0, 1), 20, 310, 300, true);
    still(Color4F(0.5f, 0, 0, 1), 20, 600, 300, false);
    still(Color4F(0.5f, 0, 0, 1), 20, 610, 300, false);
    // Additive light is weighed by its alpha.
    still(Color4F(1, 1, 1, 0.5f), 20, 900, 300, true);
    render();
    // In the overlap 128 + 128 passes 255 and is clamped to full red.
    expectPixels({{295, 300, kHalfRed}, {305, 300, kRed}, {315, 300, kHalfRed}, {325, 300, kBlack}});
    // With alpha 1 the later particle replaces the earlier one, so the overlap stays half red.
    expectPixels({{595, 300, kHalfRed}, {605, 300, kHalfRed}, {625, 300, kBlack}});
    expectPixels({{900, 300, Color4B(128, 128, 128, 255)}});
}

TEST_F(ParticleSystemGLTest, ParticlesShowTheirPictureUprightTurnedByTheirSpin)
{
    Texture2D* texture = redOverGreen();
    ASSERT_NE(texture, nullptr);
    ParticleSystemQuad* upright = still(Color4F(1, 1, 1, 1), 40, 300, 300, false);
    upright->setTexture(texture);
    ParticleSystemQuad* turned = still(Color4F(1, 1, 1, 1), 40, 500, 300, false);
    turned->setTexture(texture);
    // Drops the particle that still() emitted without spin, so that the next update emits one with
    // the spin of 90.
    turned->resetSystem();
    turned->setStartSpin(90.0f);
    turned->setEndSpin(90.0f);
    turned->update(0.01f);
    // Tinted by the particle colour.
    ParticleSystemQuad* tinted = still(Color4F(0.5f, 0.5f, 0.5f, 1), 40, 700, 300, false);
    tinted->setTexture(texture);
    // Additive with a premultiplied picture: the light is weighed by the particle's alpha once.
    ParticleSystemQuad* light = still(Color4F(1, 1, 1, 0.5f), 40, 900, 300, true);
    light->setTexture(texture);
    // The source factor is GL_ONE since the colour already carries its alpha; a factor of source
    // alpha would weigh it twice and give about 64 instead of 128.
    EXPECT_EQ(light->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE}));
    EXPECT_EQ(tinted->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    render();
    expectPixels({{300, 310, kRed}, {300, 290, kGreen}, {300, 325, kBlack}});
    // A quarter turn clockwise brings the red top half to the right.
    expectPixels({{510, 300, kRed}, {490, 300, kGreen}});
    expectPixels({{700, 310, kHalfRed}, {700, 290, Color4B(0, 128, 0, 255)}});
    expectPixels({{900, 310, kHalfRed}, {900, 290, Color4B(0, 128, 0, 255)}});
}

TEST_F(ParticleSystemGLTest, SystemsOfOneTextureAndBlendingAreDrawnInOneBatch)
{
    Texture2D* texture = redOverGreen();
    Renderer* renderer = Director::getInstance()->getRenderer();
    ParticleSystemQuad* first = still(Color4F(1, 1, 1, 1), 10, 100, 100, true);
    first->setTexture(texture);
    ParticleSystemQuad* second = still(Color4F(1, 1, 1, 1), 10, 200, 100, true);
    second->setTexture(texture);
    render();
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    // Only the blending differs now, which is enough to split the batch.
    second->setBlendAdditive(false);
    render();
    EXPECT_EQ(renderer->getDrawnBatches(), 2u);
}
