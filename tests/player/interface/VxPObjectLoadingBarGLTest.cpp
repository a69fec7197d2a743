#include "core/VxModelController.h"
#include "core/VxModelLoadState.h"
#include "engine/scene/Scene.h"
#include "models/objects/VxModelObjectLoadingBar.h"
#include "player/interface/VxPObjectLoadingBar.h"
#include "support/Scene2DGLTest.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Color4B;

namespace {

const Color4B kBlack(0, 0, 0, 255);

class VxPObjectLoadingBarGLTest : public testsupport::Scene2DGLTest {
protected:
    void TearDown() override
    {
        setProgress(0);
        testsupport::Scene2DGLTest::TearDown();
    }
    // The loader thread's progress value, written here as that thread would.
    static void setProgress(int progress)
    {
        const_cast<VxModelLoadState&>(VxModelController::getInstance()->loadState()).progress = progress;
    }
    bool lit(int x, int y) const { return !pixelNear(x, y, kBlack, 20); }
};

} // namespace

// The bar at (568, 320) spans x 368 to 768 and y 318 to 322, whatever the
// node's scale; at 50 it is filled up to its centre.
TEST_F(VxPObjectLoadingBarGLTest, HalfwayFillsTheLeftHalfWhateverTheScale)
{
    auto model = std::make_shared<VxModelObjectLoadingBar>("Bar");
    model->setSelfReference(model);
    model->setPosition(engine::Vec2(568, 320));
    VxPObjectLoadingBar* bar = VxPObjectLoadingBar::create(model);
    bar->setScale(3.0f);
    scene->addChild(bar);
    setProgress(50);
    render();
    EXPECT_TRUE(lit(450, 320));
    EXPECT_TRUE(lit(560, 320));
    EXPECT_FALSE(lit(580, 320)) << "not filled past the centre";
    EXPECT_FALSE(lit(700, 320));
    EXPECT_TRUE(lit(767, 320)) << "the outline's right edge";
    EXPECT_FALSE(lit(450, 326)) << "4 units high, not scaled";
    EXPECT_FALSE(lit(300, 320)) << "400 units wide, not scaled";
}
