#include "engine/director/Director.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "support/Scene2DGLTest.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);

class RendererGLTest : public testsupport::Scene2DGLTest {};

// Raw drawing: a solid square around the node's origin, an outline around that.
class RawSquare : public Node {
public:
    void draw() override
    {
        // The model-view matrix holds the node's transform.
        DrawPrimitives::drawSolidRect(Vec2(-10, -10), Vec2(10, 10), Color4F(0, 0, 1, 1));
        DrawPrimitives::setDrawColor4F(1, 1, 1, 1);
        DrawPrimitives::drawRect(Vec2(-20.5f, -20.5f), Vec2(20.5f, 20.5f));
    }
};

} // namespace

TEST_F(RendererGLTest, RawDrawingRunsAtItsGlobalZWithTheNodesTransform)
{
    auto* raw = new RawSquare();
    raw->setPosition(200, 200);
    raw->setGlobalZOrder(1.0f);
    scene->addChild(raw);
    raw->release();
    // Visited after the raw node but drawn before it, and the other way round.
    addBox(Color3B(255, 0, 0), 195, 200, 10);
    addBox(Color3B(0, 255, 0), 205, 200, 10)->setGlobalZOrder(2.0f);
    render();
    expectPixels({{193, 205, Color4B(0, 0, 255, 255)},
                  {207, 200, kGreen},
                  {212, 212, kBlack},
                  {179, 200, Color4B(255, 255, 255, 255)},
                  {200, 220, Color4B(255, 255, 255, 255)}});
}

TEST_F(RendererGLTest, DrawPrimitivesInACustomCommandUseTheCameraOnly)
{
    // The loading bar's way: a custom command whose drawing places the rectangles itself.
    CustomCommand command;
    command.init(0.0f);
    command.func = [] {
        DrawPrimitives::setDrawColor4F(0.75f, 0.75f, 0.75f, 0.75f);
        DrawPrimitives::drawRect(Vec2(368.5f, 318.5f), Vec2(767.5f, 321.5f));
        DrawPrimitives::drawSolidRect(Vec2(368, 318), Vec2(568, 322), Color4F(0.75f, 0.75f, 0.75f, 0.75f));
    };
    class Bar : public Node {
    public:
        CustomCommand* command = nullptr;
        void draw(Renderer* renderer, const Mat4&, uint32_t) override { renderer->addCommand(command); }
    };
    auto* bar = new Bar();
    bar->command = &command;
    bar->setScale(3.0f);
    bar->setRotation(45.0f);
    scene->addChild(bar);
    bar->release();
    render();
    // Straight alpha: 0.75 of 0.75 grey over black.
    expectPixels({{450, 320, Color4B(143, 143, 143, 255)},
                  {700, 319, kBlack},
                  {700, 318, Color4B(143, 143, 143, 255)},
                  {700, 321, Color4B(143, 143, 143, 255)}});
}

TEST_F(RendererGLTest, SpritesSharingATextureAreDrawnTogether)
{
    for (int i = 0; i < 10; ++i) {
        addBox(Color3B(255, 0, 0), 20.0f + 30.0f * i, 600, 20);
    }
    Renderer* renderer = Director::getInstance()->getRenderer();
    render();
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_TRUE(pixelNear(290, 600, kRed));

    // Another texture between them in the drawing order splits the batch.
    const unsigned char pixel[4] = {0, 255, 0, 255};
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(pixel, 4, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    addBox(Color3B(255, 255, 255), 500, 600, 20)->setTexture(texture);
    texture->release();
    addBox(Color3B(255, 0, 0), 530, 600, 20);
    render();
    EXPECT_EQ(renderer->getDrawnBatches(), 3u);
    EXPECT_TRUE(pixelNear(500, 600, kGreen));
}

TEST_F(RendererGLTest, CommandsQueuedWhenTheDirectorEndsAreDroppedNotRunInTheNextWindow)
{
    // Queued outside a frame, like a render texture begun and ended by hand.
    int runs = 0;
    CustomCommand command;
    command.init(0.0f);
    command.func = [&runs] { ++runs; };
    Director* director = Director::getInstance();
    director->getRenderer()->addCommand(&command);
    director->end();
    director->mainLoop();

    // The next window's first frame.
    Scene2DGLTest::SetUp();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
