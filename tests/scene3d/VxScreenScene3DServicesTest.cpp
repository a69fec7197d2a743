/*
 * Exercises what a running 3D scene offers the rest of the game: pausing with its sounds, pressing
 * named buttons, values for shaders, and creating, cloning, finding and ray testing entities. The
 * first fixture drops the process-wide navigation controller before and after each test, because
 * the pause and button tests work on the screen that the controller shows beside the scene. The
 * second fixture starts scenes directly and remembers the assets it registers, so that teardown
 * can take them out again. Created entities pass through a pending stage: they are listed after
 * the next update, or at once when forced.
 */
#include "scene3d/VxScreenScene3D.h"

#include "VxScene3DFixture.h"

#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/entities/VxModelCamera.h"
#include "models/objects/VxModelAssetUnitActor.h"
#include "models/resources/VxModelSound.h"
#include "models/screens/VxModelScreen.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "player/sound/VxSound.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "support/TestSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A sound model whose file is a generated tone.
class ToneSound : public VxModelSound {
public:
    explicit ToneSound(const std::string& name) : VxModelSound(name) {}
    // The pause test writes this file before it plays a sound, so both must name the same path.
    std::string filePath() const override { return testsupport::scratchPath("scene3d-services-tone.wav"); }
};

// Scenes opened through the navigation controller, as the game opens them.
class VxScreenScene3DServicesTest : public VxScene3DFixture {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a driver already chosen in the environment; otherwise SDL uses
        // its dummy device and needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        openWindow();
        // The tests expect to begin without a shown screen, so a controller left by an earlier
        // test must not answer getInstance().
        VxNavigationController::installInstance(nullptr);
    }

    void TearDown() override
    {
        // Sounds stop before the two audio engines end, and the controller lets go of its scenes
        // before the base fixture tears down.
        VxSound::stopSounds(0, true);
        engine::experimental::AudioEngine::end();
        engine::SimpleAudioEngine::end();
        VxNavigationController::installInstance(nullptr);
        VxScene3DFixture::TearDown();
    }

    // With a target, the navigation link is connected to the target's "Load" attribute, which is
    // how a press leads to that screen. Without one the button has just its action.
    static std::shared_ptr<VxModelObjectButton> button(const std::shared_ptr<VxModelScreen>& screen,
                                                       const std::string& name, const std::string& action,
                                                       const std::shared_ptr<VxModelScreen>& target = nullptr)
    {
        auto model = makeModel<VxModelObjectButton>(name);
        boundAttribute<VxAttributeStringList>(*model, "Action")->setValue(action, true);
        if (target) {
            model->navigationLink()->connect(target->attribute("Load"), true);
        }
        screen->addChild(model, true);
        return model;
    }

    // A screen that acts at once (no close animation).
    static std::shared_ptr<VxModelScreen> screen(const std::string& name)
    {
        auto model = makeModel<VxModelScreen>(name);
        // With 0 frames the change of screen is complete when pushNavigation returns, so a test
        // can read the shown name straight after it.
        boundAttribute<VxAttributeInt>(*model, "Close Animation Frames")->setValue(0, true);
        return model;
    }

    // Gives an empty string when no screen is shown or the shown one has no model, so a comparison
    // fails instead of dereferencing null.
    static std::string shownName()
    {
        VxPScreenUi* shown = VxNavigationController::getInstance()->uiScreen();
        return shown != nullptr && shown->model() ? shown->model()->name() : std::string();
    }
};

TEST_F(VxScreenScene3DServicesTest, PauseTakesTheWorldSoundsAlongOnlyOnAChangeAndTheHudLiftsIt)
{
    // What is autoreleased during the test is let go at the end of its body, before TearDown runs.
    engine::AutoreleasePool pool;
    // Three seconds is far longer than the test body needs, so the tone should not run out between
    // two state checks.
    ASSERT_TRUE(testsupport::writeToneWav(testsupport::scratchPath("scene3d-services-tone.wav"), 3.0));
    VxNavigationController* controller = VxNavigationController::getInstance();
    controller->open(sceneModel("Paused world"));
    VxScreenScene3D* scene = controller->scene3D();
    ASSERT_NE(scene, nullptr);
    auto hud = std::make_shared<VxModelScreen>("Hud");
    // Shown while the scene runs, which is why opening this same model again later lifts the
    // pause.
    controller->open(hud);

    // The second argument decides who follows the scene: the sound made with 1 pauses along with
    // it, the one made with 0 plays on.
    VxSound world(makeModel<ToneSound>(), 1);
    world.play(true, false);
    VxSound menu(makeModel<ToneSound>(), 0);
    menu.play(true, false);
    // State 1 is playing, 2 is paused.
    ASSERT_EQ(world.state(), 1);

    scene->setPaused(true);
    EXPECT_EQ(world.state(), 2);
    EXPECT_EQ(menu.state(), 1);
    // Pausing a paused scene touches no sound.
    world.resume();
    // The sound was resumed by hand in between. It stays at 1 because the scene acts on sounds
    // when its pause flag changes, not on each call.
    scene->setPaused(true);
    EXPECT_EQ(world.state(), 1);
    // Puts the sound back in step with the paused scene; otherwise the later return to 1 would
    // prove nothing.
    world.pause();

    // A screen never shown while the scene ran leaves the pause.
    controller->open(std::make_shared<VxModelScreen>("Pause"));
    EXPECT_TRUE(scene->isPaused());
    EXPECT_EQ(world.state(), 2);
    // The head-up display again: the scene and its sounds run.
    controller->open(hud);
    EXPECT_FALSE(scene->isPaused());
    EXPECT_EQ(world.state(), 1);
    EXPECT_EQ(menu.state(), 1);
    // The interface camera entity came along with the screen.
    VxPScreenUi* shown = controller->uiScreen();
    EXPECT_EQ(shown->uiCameraEntity()->getParent(), scene->getParent());
    EXPECT_EQ(shown->uiCamera()->getCameraFlag(), engine::CameraFlag::USER2);
    // Cameras draw in order of depth, so a high depth lays the interface over the 3D picture.
    EXPECT_EQ(shown->uiCamera()->getDepth(), 100);
}

TEST_F(VxScreenScene3DServicesTest, PushNavigationPressesTheNamedButtonNoActionFirst)
{
    engine::AutoreleasePool pool;
    VxNavigationController* controller = VxNavigationController::getInstance();
    controller->open(sceneModel("Navigated world"));
    VxScreenScene3D* scene = controller->scene3D();
    ASSERT_NE(scene, nullptr);
    // Without a screen nothing happens.
    scene->pushNavigation("Go");
    EXPECT_EQ(controller->uiScreen(), nullptr);

    auto hud = screen("Hud");
    auto shop = screen("Shop");
    auto options = screen("Options");
    // Two buttons of this screen are called "Go". The back button comes first and must still lose
    // to the kNoAction one that leads to the shop, so taking the first match by name would fail.
    // "Elsewhere" has the right action but the wrong name, and would lead to the options.
    button(hud, "Go", "kBackButton");
    button(hud, "Elsewhere", "kNoAction", options);
    button(hud, "Go", "kNoAction", shop);
    button(shop, "Go", "kBackButton");
    // A kNoAction button under another name: it must not be taken for "Go", which in this screen
    // exists as a back button alone.
    button(shop, "Stay", "kNoAction");
    controller->open(hud);
    // Entered by hand, as the test runs no frame between opening the screen and the press.
    controller->uiScreen()->onEnter();
    scene->pushNavigation("Go");
    EXPECT_EQ(shownName(), "Shop");

    // No such kNoAction button: the back button of that name.
    controller->uiScreen()->onEnter();
    // Matches neither kind of button, so the shop stays. The "Go" after it finds no kNoAction
    // button, falls through to the back button and returns to the hud.
    scene->pushNavigation("Nothing");
    EXPECT_EQ(shownName(), "Shop");
    scene->pushNavigation("Go");
    EXPECT_EQ(shownName(), "Hud");
}

TEST_F(VxScreenScene3DServicesTest, UniformValuesComeFromTheBackgroundTheCameraAndTheSun)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    std::shared_ptr<VxModelCamera> camera = child<VxModelCamera>(model, "Camera");
    camera->setPosition(engine::Vec3(1, 2, 3));
    VxScreenScene3D* scene = start(model);
    scene->update(0.0f);
    // One model unit is 50 world units: (1, 2, 3) becomes (50, 100, 150).
    EXPECT_EQ(scene->eyePosition(), engine::Vec3(50, 100, 150));
    scene->camera()->setWorldPosition(engine::Vec3(10, 0, 0));
    // The position set on the camera is added to the one from the model and does not replace it:
    // 50 + 10 = 60 in x, with y and z unchanged.
    EXPECT_EQ(scene->eyePosition(), engine::Vec3(60, 100, 150));
    // No sun: no shadow.
    EXPECT_EQ(scene->shadowMatrix(), engine::Mat4::IDENTITY);

    scene->setBackgroundColor(engine::Color4F(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(scene->backgroundColor(), engine::Color4F(0.25f, 0.5f, 0.75f, 1.0f));
    // No update runs in between: setting the background reaches the renderer's clear colour at
    // once.
    EXPECT_EQ(engine::Director::getInstance()->getRenderer()->getClearColor(), scene->backgroundColor());
}

} // namespace

namespace {

class VxScreenScene3DEntityServicesTest : public VxScene3DFixture {
protected:
    // The model controller outlives the test, so an asset left in it could be found by name in a
    // later one.
    void TearDown() override
    {
        for (const std::shared_ptr<VxModel>& model : registered_) {
            VxModelController::getInstance()->removeModel(model);
        }
        VxScene3DFixture::TearDown();
    }

    // A registered asset model of class T with a timer component.
    template <typename T>
    std::shared_ptr<T> registeredAsset(const std::string& name)
    {
        std::shared_ptr<T> asset = addNewModel<T>(name);
        asset->addChild(makeModel<VxModelComponentTimer>(name + " timer"), true);
        registered_.push_back(asset);
        return asset;
    }

    // Null for a model that is not an asset entity as well as for one without an asset, so callers
    // can compare without checking first.
    static std::shared_ptr<VxModel> assetOf(const VxEntityCc* entity)
    {
        const auto model = std::dynamic_pointer_cast<VxModelEntityAsset>(entity->model());
        return model ? std::shared_ptr<VxModel>(model->asset()) : nullptr;
    }

    // Each asset added to the model controller, kept until TearDown removes it there.
    std::vector<std::shared_ptr<VxModel>> registered_;
};

TEST_F(VxScreenScene3DEntityServicesTest, CreatedEntitiesPreferUnitActorsAndJoinNextFrameOrWhenForced)
{
    // The plain actor is registered first under the shared name, so a search that stops at the
    // first match would pick it and fail.
    registeredAsset<VxModelAssetActor>("Twin 60");
    std::shared_ptr<VxModelAssetUnitActor> unit = registeredAsset<VxModelAssetUnitActor>("Twin 60");
    VxScreenScene3D* scene = start(sceneModel());
    // An unknown name and a null model both give null, and neither leaves an entity behind for the
    // steps below.
    EXPECT_EQ(scene->createEntity("Nobody 60", nullptr, true), nullptr);
    EXPECT_EQ(scene->createEntityFromModel(nullptr, nullptr, true), nullptr);

    VxEntityCc* forced = scene->createEntity("Twin 60", nullptr, true);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(assetOf(forced), unit);
    EXPECT_EQ(forced->sectorId(), 0);
    // A null parent means the scene itself. Hanging in the tree is not yet joining: the entity
    // stays out of the list until forceInit or the next update.
    EXPECT_EQ(forced->getParent(), scene);
    EXPECT_FALSE(listed(scene, forced));
    // Cleared so that the comparison below sees nothing but the events of the forced join.
    testEntityLog().clear();
    scene->forceInit(forced);
    EXPECT_TRUE(listed(scene, forced));
    EXPECT_EQ(forced->getCameraMask(), VxScreenScene3D::kEntityCameraMask);
    const std::string name = forced->model()->name();
    EXPECT_EQ(testEntityLog(), (std::vector<std::string>{"init:" + name, "start:" + name}));
    EXPECT_TRUE(scene->pendingEntities().empty());
    // Neither a second forceInit nor the next frame may run init again, since the entity's pending
    // record is already gone.
    scene->forceInit(forced);
    scene->update(0.0f);
    EXPECT_EQ(logged("init:"), std::vector<std::string>{"init:" + name});

    auto* holder = new engine::Node();
    scene->addChild(holder);
    // The scene holds the node from here on, so the pointer stays usable as a parent.
    holder->release();
    VxEntityCc* later = scene->createEntity("Twin 60", holder, false);
    ASSERT_NE(later, nullptr);
    // The given parent is taken at once, while the entry in the list waits for the update.
    EXPECT_EQ(later->getParent(), holder);
    EXPECT_FALSE(listed(scene, later));
    scene->update(0.0f);
    EXPECT_TRUE(listed(scene, later));

    // A linker is listed when made and joins in the next frame.
    VxEntityCc* linker = scene->createLinker();
    ASSERT_NE(linker, nullptr);
    // The reverse of a created entity's order: the linker is in the list first, and its init
    // follows with the frame.
    EXPECT_TRUE(listed(scene, linker));
    const std::string linkerInit = "init:" + linker->model()->name();
    EXPECT_EQ(std::count(testEntityLog().begin(), testEntityLog().end(), linkerInit), 0);
    scene->update(0.0f);
    EXPECT_EQ(std::count(testEntityLog().begin(), testEntityLog().end(), linkerInit), 1);
    EXPECT_EQ(linker->getParent(), scene);
}

TEST_F(VxScreenScene3DEntityServicesTest, ACloneKeepsItsWorldPlacementUnderAnotherParent)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    // Turned about all three axes and scaled differently on each, so that a swapped axis or a
    // wrong order of steps shows in the matrix.
    std::shared_ptr<VxModelEntityAsset> sourceModel = assetEntity(model, "Source");
    sourceModel->setPosition(engine::Vec3(1, 2, 3));
    sourceModel->setRotation(engine::Vec3(10, 20, 30));
    sourceModel->setScale(engine::Vec3(1, 2, 3));
    std::shared_ptr<VxModelEntityLabel> label = child<VxModelEntityLabel>(sourceModel, "Carried label");
    child<VxModelEntityLabel>(model, "Plain label");
    VxScreenScene3D* scene = start(model);
    auto* parent = new engine::Node();
    parent->setPosition3D(engine::Vec3(40, -30, 20));
    parent->setRotationQuat(quaternionFromRotation(0, 30, 45));
    parent->setScale(2.0f);
    // Makes the scale 2 on z too. An even scale matters: under an uneven one, a rotated child
    // could need a shear, which position, rotation and scale cannot express.
    parent->setScaleZ(2.0f);
    scene->addChild(parent);
    parent->release();
    scene->update(0.0f);
    VxEntityCc* source = entityOf(scene, sourceModel);
    // Set on the node and not in the model, so the 7 found on the copy must come from the source
    // node.
    source->setLocalZOrder(7);

    // A label entity has no asset to build a copy from, and the result is null.
    EXPECT_EQ(scene->clone(entityOf(scene, label), nullptr), nullptr);
    VxEntityCc* copy = scene->clone(source, parent);
    ASSERT_NE(copy, nullptr);
    // The copy gets a model of its own but shares the asset with the source.
    EXPECT_NE(copy->model(), sourceModel);
    EXPECT_EQ(assetOf(copy), sourceModel->asset());
    EXPECT_EQ(copy->getLocalZOrder(), 7);
    scene->update(0.0f);
    EXPECT_EQ(copy->getParent(), parent);
    const engine::Mat4 expected = source->getNodeToWorldTransform();
    const engine::Mat4 actual = copy->getNodeToWorldTransform();
    for (int i = 0; i < 16; ++i) {
        // The tolerance grows with the value because floats lose absolute precision: 1e-4 up to 1,
        // then 1e-4 of the value, such as 0.015 at 150.
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-4f * std::max(1.0f, std::fabs(expected.m[i]))) << i;
    }

    // Found by the asset's name, the label by its own; the copy's label came along.
    const std::vector<VxEntityCc*> sources = scene->findEntities("Source asset");
    EXPECT_EQ(sources, (std::vector<VxEntityCc*>{source, copy}));
    // The entity model's own name does not count for an asset entity; the name of its asset does.
    EXPECT_TRUE(scene->findEntities("Source").empty());
    EXPECT_EQ(scene->findEntities("Carried label").size(), 2u);
    EXPECT_EQ(scene->findEntities("Plain label").size(), 1u);
    EXPECT_TRUE(scene->findEntities("Nothing").empty());
}

TEST_F(VxScreenScene3DEntityServicesTest, RayTestsReportAssetEntitiesInListOrderUpToTheEndPoint)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    // Cubes of side 1 along +x: the farther one is listed first.
    auto place = [&](const char* name, float x) { assetEntity(model, name)->setPosition(engine::Vec3(x, 0, 0)); };
    place("Far", 6);
    place("Near", 3);
    place("Beyond", 20);
    child<VxModelEntityLabel>(model, "Not an asset")->setPosition(engine::Vec3(4, 0, 0));
    VxScreenScene3D* scene = start(model);
    scene->update(0.0f);

    // A cube is met half a side before its centre: 6 - 0.5 = 5.5 and 3 - 0.5 = 2.5. "Beyond" would
    // be met at 19.5, past the end at 10, and the label at 4 is skipped as it is no asset entity.
    const std::vector<VxScreenScene3D::RayHit> hits = scene->rayTest(engine::Vec3(0, 0, 0), engine::Vec3(10, 0, 0));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].entity->model()->name(), "Far");
    EXPECT_EQ(hits[0].point, engine::Vec3(5.5f, 0, 0));
    EXPECT_EQ(hits[1].entity->model()->name(), "Near");
    EXPECT_EQ(hits[1].point, engine::Vec3(2.5f, 0, 0));
    // The end point counts; from = to gives no direction and nothing.
    EXPECT_EQ(scene->rayTest(engine::Vec3(0, 0, 0), engine::Vec3(2.5f, 0, 0)).size(), 1u);
    EXPECT_TRUE(scene->rayTest(engine::Vec3(3, 0, 0), engine::Vec3(3, 0, 0)).empty());
    // A NaN in the end point gives no usable direction either, and must yield an empty result, not
    // a false hit.
    EXPECT_TRUE(scene->rayTest(engine::Vec3(0, 0, 0), engine::Vec3(NAN, 0, 0)).empty());
}

} // namespace
