#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "support/Scene2DGLTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);

class CameraGLTest : public testsupport::Scene2DGLTest {
protected:
    // A 20 × 20 box of the colour, centred on (x, y), drawn by the cameras of the mask.
    void box(const Color3B& colour, float x, float y, unsigned short mask)
    {
        addBox(colour, x, y, 20)->setCameraMask(mask);
    }

    // An orthographic camera over the window, moved so that world x = −shift is at the left edge.
    Camera* camera(CameraFlag flag, int8_t depth, float shift, Node* parent)
    {
        Camera* c = Camera::createOrthographic(-shift, 1136.0f - shift, 0.0f, 640.0f, -1000.0f, 1000.0f);
        c->setCameraFlag(flag);
        c->setDepth(depth);
        parent->addChild(c);
        return c;
    }
};

} // namespace

TEST_F(CameraGLTest, ANodeIsSeenOnlyByTheCamerasItsMaskNames)
{
    // The second camera hangs below another node and sees the world 100 to the right.
    Node* holder = Node::create();
    scene->addChild(holder);
    Camera* user = camera(CameraFlag::USER2, 1, 100.0f, holder);
    const std::vector<Camera*>& cameras = scene->getCameras();
    EXPECT_NE(std::find(cameras.begin(), cameras.end(), user), cameras.end());
    EXPECT_EQ(user->getType(), Camera::Type::ORTHOGRAPHIC);

    box(Color3B(255, 0, 0), 50, 50, 1);
    box(Color3B(0, 255, 0), 50, 150, 4);
    box(Color3B(255, 0, 0), 50, 250, 1 | 4);
    box(Color3B(0, 255, 0), 50, 350, 2);
    render();
    expectPixels({{50, 50, kRed},
                  {150, 50, kBlack},
                  {50, 150, kBlack},
                  {150, 150, kGreen},
                  {50, 250, kRed},
                  {150, 250, kRed},
                  {50, 350, kBlack},
                  {150, 350, kBlack}});

    // An invisible camera draws nothing.
    user->setVisible(false);
    render();
    expectPixels({{150, 150, kBlack}, {50, 50, kRed}});
}

TEST_F(CameraGLTest, CamerasDrawInRisingDepth)
{
    Camera* first = camera(CameraFlag::USER1, 1, 0.0f, scene);
    Camera* second = camera(CameraFlag::USER2, 2, 0.0f, scene);
    box(Color3B(255, 0, 0), 300, 300, 2);
    box(Color3B(0, 255, 0), 300, 300, 4);
    render();
    EXPECT_TRUE(pixelNear(300, 300, kGreen));
    second->setDepth(0);
    render();
    EXPECT_TRUE(pixelNear(300, 300, kRed));
    EXPECT_EQ(scene->getCameras().back(), first);
}

TEST_F(CameraGLTest, TheVisitingCameraIsKnownWhileItsPassIsDrawn)
{
    // A node that records which camera is visiting when its raw drawing runs.
    class Recorder : public Node {
    public:
        void draw() override { seen.push_back(Camera::getVisitingCamera()); }
        std::vector<Camera*> seen;
    };
    auto* recorder = new Recorder();
    recorder->setCameraMask(1 | 8);
    scene->addChild(recorder);
    recorder->release();
    Camera* user = camera(CameraFlag::USER3, 5, 0.0f, scene);
    render();
    EXPECT_EQ(recorder->seen, (std::vector<Camera*>{scene->getDefaultCamera(), user}));
    EXPECT_EQ(Camera::getVisitingCamera(), nullptr);
    EXPECT_GT(Camera::getDefaultViewport().width, 0);
}
