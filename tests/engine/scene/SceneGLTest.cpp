/*
 * Renders real frames off-screen and reads pixels back to check colour layers, camera masks and
 * drawing order. The fixture starts a new scene under the Director on a blue clear colour, so a
 * blue pixel means that nothing was drawn there. Tests change the scene, call drawFrame and only
 * then read pixels.
 */
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/OffscreenGLTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

class SceneGLTest : public testsupport::OffscreenGLTest {
protected:
    void SetUp() override
    {
        OffscreenGLTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // scene would be started on a setup that failed.
        if (HasFatalFailure()) {
            return;
        }
        director->getRenderer()->setClearColor(Color4F(0, 0, 1, 1));
        scene = Scene::create();
        director->runWithScene(scene);
    }

    // Compares red, green and blue but not alpha. The byte channels are promoted to int before the
    // subtraction, so the difference may be negative.
    void expectPixel(int x, int y, const Color4B& expected, int tolerance = 0)
    {
        Color4B actual = readPixel(x, y);
        EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << "red at " << x << "," << y;
        EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << "green at " << x << "," << y;
        EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << "blue at " << x << "," << y;
    }

    Director* director = Director::getInstance();
    Scene* scene = nullptr;
    const Color4B blue{0, 0, 255, 255};
    const Color4B red{255, 0, 0, 255};
    const Color4B green{0, 255, 0, 255};
};

} // namespace

TEST_F(SceneGLTest, LayerColorFillsItsAreaOverTheClearColour)
{
    scene->addChild(LayerColor::create(Color4B(200, 100, 50, 255)));
    LayerColor* corner = LayerColor::create(Color4B(0, 255, 0, 255), 100, 50);
    corner->setPosition(1000, 500);
    scene->addChild(corner);
    drawFrame();
    expectPixel(0, 0, Color4B(200, 100, 50, 255));
    expectPixel(568, 320, Color4B(200, 100, 50, 255));
    expectPixel(1135, 639, Color4B(200, 100, 50, 255));
    // The corner layer covers x 1000 to 1099 and y 500 to 549, so x 999 is the last column before
    // it.
    expectPixel(1050, 525, green);
    expectPixel(999, 525, Color4B(200, 100, 50, 255));

    // Opacity blends with what is below.
    scene->removeAllChildren();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 128), 568, 640));
    drawFrame();
    // Red weighs 128/255 and the blue below it 127/255, which gives about (128, 0, 127). The
    // tolerance of 2 allows for rounding in the blend.
    expectPixel(100, 100, Color4B(128, 0, 127, 255), 2);
    expectPixel(800, 100, blue);
}

TEST_F(SceneGLTest, NodesOutsideTheCameraMaskAreNotDrawn)
{
    LayerColor* layer = LayerColor::create(red);
    // This mask shares no bit with the scene's default camera, so that camera skips the layer.
    layer->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
    scene->addChild(layer);
    drawFrame();
    expectPixel(568, 320, blue);

    // A second camera with the matching flag draws it.
    Camera* camera = Camera::create();
    camera->setCameraFlag(CameraFlag::USER1);
    scene->addChild(camera);
    drawFrame();
    expectPixel(568, 320, red);
}

TEST_F(SceneGLTest, GlobalZOrderDecidesDrawingOrderAndTiesKeepVisitOrder)
{
    LayerColor* first = LayerColor::create(red, 600, 640);
    LayerColor* second = LayerColor::create(green, 600, 640);
    second->setPosition(500, 0); // overlap: x 500 to 600
    scene->addChild(first);
    scene->addChild(second);
    drawFrame();
    expectPixel(550, 320, green);

    first->setGlobalZOrder(1);
    drawFrame();
    expectPixel(550, 320, red);

    // Local Z orders the visit, which orders ties of global Z.
    first->setGlobalZOrder(0);
    // The global values are equal again, so first wins only because its higher local Z makes it
    // visited after second.
    first->setLocalZOrder(5);
    drawFrame();
    expectPixel(550, 320, red);
}
