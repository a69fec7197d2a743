#include "scene3d/VxScreenScene3D.h"

#include "engine/director/Director.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "models/entities/VxModelCamera.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxMath3D.h"
#include "support/OffscreenGLTest.h"
#include "support/VxModelSupport.h"
#include "support/VxTestEntityKinds.h"

#include <gtest/gtest.h>

namespace {

class VxScreenScene3DGLTest : public testsupport::OffscreenGLTest {
protected:
    VxTestEntityKinds kinds_;
};

} // namespace

TEST_F(VxScreenScene3DGLTest, TheMainCameraCarriesAnInvisibleDummySpriteAndFramesDraw)
{
    std::shared_ptr<VxModelScene> model = makeModel<VxModelScene>("Drawn");
    model->addChild(makeModel<VxModelCamera>("Camera"), true);
    engine::Scene* top = engine::Scene::create();
    auto* scene = new VxScreenScene3D(model);
    top->addChild(scene);
    scene->release();
    scene->init();
    engine::Director::getInstance()->runWithScene(top);

    engine::Camera* camera = scene->mainCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->getChildrenCount(), 1u);
    auto* sprite = dynamic_cast<engine::Sprite*>(camera->getChildren().front());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), dummyTexture());
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_EQ(sprite->getPosition3D(), engine::Vec3(0.0f, 0.0f, -2.0f));
    EXPECT_EQ(sprite->getCameraMask(), VxScreenScene3D::kEntityCameraMask);

    // Frames run through the scheduler and draw.
    drawFrame();
    drawFrame();
    EXPECT_FALSE(top->getDefaultCamera()->isVisible());
    EXPECT_EQ(scene->entities().size(), 1u);
}
