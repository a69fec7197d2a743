/*
 * Drives the navigation controller through the changes a running game makes: loading screen, menus
 * with a way back, a 3D scene with interface screens over it, and a 2D world. The tests open
 * models, then look at which screen, scene or world the controller and the navigator report. A
 * replaced screen is let go only in the next scheduler update, so nextFrame marks the point up to
 * which old pointers may still be used. The work runs in blocks with an autorelease pool of their
 * own, which frees temporary objects at the end of each block.
 */
#include "player/screens/VxNavigationController.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/attributes/VxAttributeSize.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Camera.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreen.h"
#include "models/screens/VxModelScreenScene.h"
#include "models/screens/VxNodeScene.h"
#include "player/input/VxPInputController.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/world2d/VxPScreenScene.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Director;

namespace {

// The controller is one per process and a 3D scene, once opened, stays: the
// whole path runs as one story on a 1280 × 720 window of a 1136 × 640 design,
// with a controller of its own that goes with the test.
class VxNavigationControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Drops a controller left by an earlier test, so that getInstance starts with an empty
        // stack.
        VxNavigationController::installInstance(nullptr);
        m_view = new engine::GLView();
        m_view->setFrameSize(1280, 720);
        // Window and resolution are equal, so one unit is one pixel and the margins around the
        // design area come from the interface camera alone.
        m_view->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setOpenGLView(m_view);
        // The settings are shared by the whole process and value() is written in place, so the old
        // size is kept here and put back in TearDown.
        auto* size = static_cast<VxAttributeSize*>(VxModelGeneralSettings::shared()->attribute("Design Size"));
        m_savedDesign = size->value();
        size->value() = engine::Size(1136, 640);
    }
    void TearDown() override
    {
        {
            // The pool ends with this block, so what the controller leaves to it is freed while
            // the view is still set.
            engine::AutoreleasePool pool;
            VxNavigationController::installInstance(nullptr);
        }
        static_cast<VxAttributeSize*>(VxModelGeneralSettings::shared()->attribute("Design Size"))->value() =
            m_savedDesign;
        // The director lets go of the view before the test gives up the reference it got from new.
        Director::getInstance()->setOpenGLView(nullptr);
        m_view->release();
    }

    static std::shared_ptr<VxModelScreen> screen(const std::string& name)
    {
        return std::make_shared<VxModelScreen>(name);
    }
    // Gives an empty name when no interface screen is shown, so a comparison fails instead of
    // following a null pointer.
    static std::string shownName(VxNavigationController* controller)
    {
        return controller->uiScreen() ? controller->uiScreen()->model()->name() : std::string();
    }
    // One frame of the scheduler: the retired screens and scenes are released.
    static void nextFrame() { Director::getInstance()->getScheduler()->update(0.016f); }

    engine::GLView* m_view = nullptr;
    engine::Size m_savedDesign;
};

} // namespace

TEST_F(VxNavigationControllerTest, ShowsScreensGoesBackAndHandsOverToA3DScene)
{
    VxNavigationController* controller = VxNavigationController::getInstance();
    {
        engine::AutoreleasePool pool;
        controller->firstRun();
        VxPScreenUi* loading = controller->uiScreen();
        ASSERT_NE(loading, nullptr);
        EXPECT_TRUE(loading->isLoadingScreen());
        // A second first run keeps the loading screen that is already there.
        controller->firstRun();
        EXPECT_EQ(controller->uiScreen(), loading);

        // The interface camera centres the design area in the window.
        engine::Camera* camera = loading->uiCamera();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->getCameraFlag(), engine::CameraFlag::USER2);
        EXPECT_EQ(camera->getDepth(), 100);
        EXPECT_EQ(loading->getCameraMask(), 4);
        const engine::Mat4& projection = camera->getProjectionMatrix();
        // Solves m[0] · x + m[12] = ±1, the clip limits of an orthographic projection, for the
        // edges of the visible area; y works the same with m[5] and m[13]. The window is 144 wider
        // and 80 higher than the design, so 72 units show at each side and 40 above and below.
        const float left = -(projection.m[12] + 1.0f) / projection.m[0];
        const float right = (1.0f - projection.m[12]) / projection.m[0];
        const float bottom = -(projection.m[13] + 1.0f) / projection.m[5];
        const float top = (1.0f - projection.m[13]) / projection.m[5];
        EXPECT_NEAR(left, -72.0f, 1e-3f);
        EXPECT_NEAR(right, 1208.0f, 1e-3f);
        EXPECT_NEAR(bottom, -40.0f, 1e-3f);
        EXPECT_NEAR(top, 680.0f, 1e-3f);
    }

    {
        engine::AutoreleasePool pool;
        controller->open(screen("Menu"));
        // A screen replaced from inside its own handler lives until the next frame.
        VxPScreenUi* menu = controller->uiScreen();
        // Keeps the menu readable after the controller has dropped it, so that its count can be
        // compared.
        menu->retain();
        controller->open(screen("Options"));
        EXPECT_EQ(shownName(controller), "Options");
        // Taken after the replacement and before the frame. The pool is still open at both
        // readings, so the one lost reference is the one given up in the scheduler update.
        const unsigned int held = menu->getReferenceCount();
        nextFrame();
        EXPECT_EQ(menu->getReferenceCount(), held - 1);
        menu->release();
    }

    {
        engine::AutoreleasePool pool;
        // The stack is now Menu, Options, Sound. The loading screen is not on it, which is why
        // going back ends at Menu.
        controller->open(screen("Sound"));
        controller->back();
        EXPECT_EQ(shownName(controller), "Options");
        controller->back();
        EXPECT_EQ(shownName(controller), "Menu");
        // The first entry is never left.
        controller->back();
        EXPECT_EQ(shownName(controller), "Menu");
        nextFrame();
    }

    {
        engine::AutoreleasePool pool;
        auto world = std::make_shared<VxModelScene>("World");
        EXPECT_EQ(controller->open(world), world);
        VxScreenScene3D* scene3D = controller->scene3D();
        ASSERT_NE(scene3D, nullptr);
        EXPECT_EQ(scene3D->model(), world);
        // Opening the 3D scene also removes the menu that was shown.
        EXPECT_EQ(controller->uiScreen(), nullptr);
        ASSERT_NE(scene3D->getParent(), nullptr);

        // Screens opened now join the 3D scene's top-level scene as its interface layer.
        controller->open(screen("Hud"));
        VxPScreenUi* hud = controller->uiScreen();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->getParent(), scene3D->getParent());
        EXPECT_EQ(scene3D->getParent()->getChildByTag(VxScreenScene3D::kUiScreenTag), hud);
        // The screen's camera sits beside it under the same top-level scene, and has to come and
        // go with it.
        EXPECT_EQ(hud->uiCameraEntity()->getParent(), scene3D->getParent());
        EXPECT_FLOAT_EQ(hud->getGlobalZOrder(), 1.0f);
        // The stack was emptied by the 3D scene: one entry, back does nothing.
        controller->back();
        EXPECT_EQ(controller->uiScreen(), hud);

        controller->open(screen("Pause"));
        VxPScreenUi* pause = controller->uiScreen();
        EXPECT_EQ(scene3D->getParent()->getChildByTag(VxScreenScene3D::kUiScreenTag), pause);
        // No frame has run since Pause replaced the Hud, so this pointer is still valid although
        // the screen has left the scene.
        EXPECT_EQ(hud->getParent(), nullptr);
        EXPECT_EQ(hud->uiCameraEntity()->getParent(), nullptr);
        controller->back();
        EXPECT_EQ(shownName(controller), "Hud");
        // Going back changes the interface layer only; the 3D scene stays the same object.
        EXPECT_EQ(controller->scene3D(), scene3D);
        // A loading screen is not built over a running 3D scene.
        controller->firstRun();
        EXPECT_EQ(shownName(controller), "Hud");
        nextFrame();
    }
}

// A world can be opened by its own model or by the node that holds it, and both ways must return
// and play the same world model.
TEST_F(VxNavigationControllerTest, OpensA2DWorldFromItsModelOrItsNodeAndReleasesTheMenuAFrameLater)
{
    // Models and navigator are shared by the process, so the test clears them before its work and
    // again at the end.
    VxModelController::getInstance()->clearAllModels();
    VxScreenNavigator::getInstance()->reset();
    auto world = addNewModel<VxModelScreenScene>("Field");
    boundAttribute<VxAttributeString>(*world, "Key")->setValue("Field", true);
    auto node = addNewModel<VxNodeScene>("Field");
    node->addChild(world, true);
    VxNavigationController* controller = VxNavigationController::getInstance();

    const std::shared_ptr<VxModel> targets[] = {world, node};
    for (const std::shared_ptr<VxModel>& target : targets) {
        engine::AutoreleasePool pool;
        // Forgets the world of the previous pass, so that the second target has to open it anew.
        VxScreenNavigator::getInstance()->reset();
        controller->open(screen("Menu"));
        VxPScreenUi* menu = controller->uiScreen();
        ASSERT_NE(menu, nullptr);
        menu->retain();
        // The world makes the current input controller of its own.
        VxPInputController::destroyInstance();
        // The log line goes to stderr and is caught only around this one call; on a mismatch the
        // failure prints the whole capture.
        testing::internal::CaptureStderr();
        EXPECT_EQ(controller->open(target), world);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("[VxNavigationController] open 2D world: Field\n"), std::string::npos) << log;
        EXPECT_EQ(VxScreenNavigator::getInstance()->worldName(), "Field");
        VxPScreenScene* played = VxScreenNavigator::getInstance()->screenScene();
        ASSERT_NE(played, nullptr);
        EXPECT_EQ(played->model(), world);
        EXPECT_EQ(controller->uiScreen(), nullptr);

        const unsigned int held = menu->getReferenceCount();
        nextFrame();
        EXPECT_EQ(menu->getReferenceCount(), held - 1);
        menu->release();
    }
    VxScreenNavigator::getInstance()->reset();
    VxModelController::getInstance()->clearAllModels();
}
