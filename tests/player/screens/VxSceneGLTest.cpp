/*
 * Runs a VxScene through window size changes on an offscreen GL context and compares camera
 * projections with ones built by hand. Each test adds cameras to a scene, calls onEnter so that
 * they join it, changes the view's sizes, updates the scene and checks which projections followed.
 * Each test also holds a control camera outside the refitted group, whose projection must stay as
 * it was.
 */
#include "player/screens/VxScene.h"

#include "core/VxModelGeneralSettings.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Camera.h"
#include "models/entities/VxModelCamera.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "support/OffscreenGLTest.h"

#include <gtest/gtest.h>

namespace {

using VxSceneGLTest = testsupport::OffscreenGLTest;

// Compares all 16 elements within 1e-6, since the two matrices may come from differently rounded
// arithmetic.
void expectSameMatrix(const engine::Mat4& actual, const engine::Mat4& expected)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-6f) << "element " << i;
    }
}

TEST_F(VxSceneGLTest, ResizedWindowRefitsOnlyTheInterfaceCameras)
{
    boundAttribute<VxAttributeSize>(*VxModelGeneralSettings::shared(), "Design Size")->value() =
        engine::Size(1136.0f, 640.0f);
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    // The view gets the same size as the "Design Size" attribute, so the first update has no extra
    // room to share out.
    view->setDesignResolutionSize(1136.0f, 640.0f, view->getResolutionPolicy());

    VxScene* scene = VxScene::create();
    ASSERT_NE(scene, nullptr);
    engine::Camera* ui = engine::Camera::createOrthographic(0.0f, 1136.0f, 0.0f, 640.0f, -1000.0f, 1000.0f);
    ui->setCameraFlag(engine::CameraFlag::USER2);
    scene->addChild(ui);
    engine::Camera* other = engine::Camera::createOrthographic(0.0f, 1136.0f, 0.0f, 640.0f, -1000.0f, 1000.0f);
    other->setCameraFlag(engine::CameraFlag::USER3);
    scene->addChild(other);
    // Copied by value, so later changes to the camera can't reach it.
    const engine::Mat4 untouched = other->getProjectionMatrix();
    // Cameras join their scene when it runs.
    scene->onEnter();

    scene->update(0.016f);
    engine::Camera* same = engine::Camera::createOrthographic(0.0f, 1136.0f, 0.0f, 640.0f, -1000.0f, 1000.0f);
    {
        // Names this comparison in a failure, as the helper would otherwise report the same line
        // for every call.
        SCOPED_TRACE("before");
        expectSameMatrix(ui->getProjectionMatrix(), same->getProjectionMatrix());
    }

    view->setDesignResolutionSize(1280.0f, 720.0f, view->getResolutionPolicy());
    scene->update(0.016f);
    // The extra room is split evenly: 1280 - 1136 = 144 gives 72 on the left and right, and 720 -
    // 640 = 80 gives 40 below and above.
    engine::Camera* expected = engine::Camera::createOrthographic(-72.0f, 1208.0f, -40.0f, 680.0f, -1000.0f, 1000.0f);
    expectSameMatrix(ui->getProjectionMatrix(), expected->getProjectionMatrix());
    expectSameMatrix(other->getProjectionMatrix(), untouched);
    EXPECT_EQ(scene->windowSize().width, 1280.0f);
    scene->onExit();
}

} // namespace

namespace {

TEST_F(VxSceneGLTest, ResizedWindowRefitsTheCamerasOfCameraEntities)
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    const engine::Size frame = view->getFrameSize();
    const engine::Size design = view->getDesignResolutionSize();
    VxScene* scene = VxScene::create();
    ASSERT_NE(scene, nullptr);
    auto model = std::make_shared<VxModelCamera>("Lens");
    boundAttribute<VxAttributeStringList>(*model, "Projection")->setValue("kPerspective", true);
    auto* entity = new VxEntityCameraCc(model, nullptr);
    scene->addChild(entity);
    // The scene holds its own reference after addChild, so the one from new is given up here and
    // the pointer stays usable while the scene lives.
    entity->release();
    // A 3D camera of no camera entity is left alone.
    engine::Camera* loose = engine::Camera::createPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    loose->setCameraFlag(engine::CameraFlag::USER1);
    scene->addChild(loose);
    const engine::Mat4 untouched = loose->getProjectionMatrix();
    scene->onEnter();

    view->setFrameSize(1000.0f, 500.0f);
    view->setDesignResolutionSize(1000.0f, 500.0f, view->getResolutionPolicy());
    scene->update(0.016f);
    engine::Mat4 expected;
    // The aspect is 1000 / 500 = 2, taken from the new window size.
    engine::Mat4::createPerspective(60.0f, 2.0f, 1.0f, 4000.0f, &expected);
    expectSameMatrix(entity->camera()->getProjectionMatrix(), expected);
    expectSameMatrix(loose->getProjectionMatrix(), untouched);
    scene->onExit();
    // Puts back the sizes saved at the start, because the view is reached through the shared
    // Director.
    view->setFrameSize(frame.width, frame.height);
    view->setDesignResolutionSize(design.width, design.height, view->getResolutionPolicy());
}

} // namespace
