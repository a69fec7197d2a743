/*
 * Renders 3D scenes into an offscreen GL target and checks what reaches the screen: by node
 * properties in the first test, by pixels read back in the second. The first test builds its own
 * root, adds the scene and hands the root to the Director. The second lets the navigation
 * controller build the root and put interface screens beside the scene. Controller and general
 * settings are shared by the whole process, so that test puts both back at its end.
 */
#include "scene3d/VxScreenScene3D.h"

#include "core/VxModelGeneralSettings.h"
#include "core/attributes/VxAttributeSize.h"
#include "engine/base/Color3B.h"
#include "engine/director/Director.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "models/entities/VxModelCamera.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreen.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "support/OffscreenGLTest.h"
#include "support/VxModelSupport.h"
#include "support/VxTestEntityKinds.h"

#include <gtest/gtest.h>

namespace {

class VxScreenScene3DGLTest : public testsupport::OffscreenGLTest {
protected:
    // Built before the test body and destroyed after it, so whatever it sets up covers the scenes
    // the body makes.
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
    // The root holds its own reference now; giving up the one from new leaves the root as owner.
    scene->release();
    scene->init();
    engine::Director::getInstance()->runWithScene(top);

    engine::Camera* camera = scene->mainCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->getChildrenCount(), 1u);
    auto* sprite = dynamic_cast<engine::Sprite*>(camera->getChildren().front());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), dummyTexture());
    // Opacity 0 hides the sprite, yet z = -2 keeps it in front of the camera, which looks down its
    // negative z axis.
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_EQ(sprite->getPosition3D(), engine::Vec3(0.0f, 0.0f, -2.0f));
    EXPECT_EQ(sprite->getCameraMask(), VxScreenScene3D::kEntityCameraMask);

    // Frames run through the scheduler and draw.
    drawFrame();
    drawFrame();
    EXPECT_FALSE(top->getDefaultCamera()->isVisible());
    // The camera's entity alone is listed: the dummy sprite is a plain child node.
    EXPECT_EQ(scene->entities().size(), 1u);
}

TEST_F(VxScreenScene3DGLTest, AHudDrawnByItsCameraEntityShowsOverTheSceneOnItsBackgroundColour)
{
    VxAttributeSize* design = boundAttribute<VxAttributeSize>(*VxModelGeneralSettings::shared(), "Design Size");
    // A copy, since value() is overwritten next and later tests read the same settings object.
    const engine::Size savedDesign = design->value();
    design->value() = engine::Size(1136, 640);
    VxNavigationController* controller = VxNavigationController::getInstance();
    std::shared_ptr<VxModelScene> model = makeModel<VxModelScene>("Under the hud");
    model->addChild(makeModel<VxModelCamera>("Camera"), true);
    controller->open(model);
    VxScreenScene3D* scene = controller->scene3D();
    ASSERT_NE(scene, nullptr);
    scene->setBackgroundColor(engine::Color4F(0.0f, 0.0f, 1.0f, 1.0f));
    controller->open(makeModel<VxModelScreen>("Hud"));
    VxPScreenUi* hud = controller->uiScreen();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->uiCameraEntity(), nullptr);
    EXPECT_EQ(hud->uiCameraEntity()->getParent(), scene->getParent());
    // A red box in the middle of the design area, drawn by the screen's camera only.
    engine::Sprite* box = engine::Sprite::create();
    box->setTextureRect(engine::Rect(0, 0, 100, 100));
    box->setColor(engine::Color3B(255, 0, 0));
    // Centred here, the box covers x 518 to 618 and y 270 to 370, so the pixel at (10, 10) shows
    // the background.
    box->setPosition(568, 320);
    box->setCameraMask(static_cast<unsigned short>(engine::CameraFlag::USER2));
    hud->addChild(box);
    drawFrame();
    drawFrame();
    EXPECT_EQ(readPixel(568, 320), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(readPixel(10, 10), engine::Color4B(0, 0, 255, 255));

    // Replaced twice: the box went with the first screen, its camera entity too.
    controller->open(makeModel<VxModelScreen>("Pause"));
    // No frame is drawn between the two changes, so the screen in the middle goes without ever
    // having been drawn.
    controller->open(makeModel<VxModelScreen>("Hud again"));
    drawFrame();
    drawFrame();
    EXPECT_EQ(readPixel(568, 320), engine::Color4B(0, 0, 255, 255));
    // A camera left behind by a replaced screen would raise this count above 1.
    int interfaceCameras = 0;
    for (const engine::Camera* camera : dynamic_cast<engine::Scene*>(scene->getParent())->getCameras()) {
        interfaceCameras += camera->getCameraFlag() == engine::CameraFlag::USER2 ? 1 : 0;
    }
    EXPECT_EQ(interfaceCameras, 1);
    VxNavigationController::installInstance(nullptr);
    design->value() = savedDesign;
}
