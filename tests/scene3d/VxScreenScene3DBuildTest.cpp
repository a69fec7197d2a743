// Building a 3D scene's entities from its model, with the test kinds.

#include "VxScene3DFixture.h"

#include "core/attributes/VxAttributeBool.h"
#include "engine/scene/Camera.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityGround.h"
#include "models/entities/VxModelEntityLabel.h"
#include "models/entities/VxModelLightSun.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "scene3d/entities/VxEntityFactory.h"
#include "scene3d/entities/VxEntityLightSunCc.h"

#include <string>

namespace {

class VxScreenScene3DBuildTest : public VxScene3DFixture {};

} // namespace

// Whichever camera model is built, the scene answers with one camera entity and only its parent
// changes. The first model built stays the entity's model.
TEST_F(VxScreenScene3DBuildTest, OneCameraEndsUnderTheLastParentThatNamesIt)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    std::shared_ptr<VxModelCamera> first = child<VxModelCamera>(model, "Camera A");
    std::shared_ptr<VxModelEntityLabel> holder = child<VxModelEntityLabel>(model, "Holder");
    std::shared_ptr<VxModelCamera> second = child<VxModelCamera>(holder, "Camera B");
    std::shared_ptr<VxModelEntityLabel> seen = child<VxModelEntityLabel>(first, "Seen by the camera");
    VxScreenScene3D* scene = start(model);

    VxEntityCc* camera = scene->camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->model(), first);
    // The second camera model has no entity of its own; it only moved the existing one.
    EXPECT_EQ(entityOf(scene, second), nullptr);
    // The camera model's children go under the engine camera.
    VxEntityCc* child = entityOf(scene, seen);
    ASSERT_NE(child, nullptr);
    // The child is still pending after start(), so its place in the tree is checked after the
    // frame that joins it.
    scene->update(0.0f);
    EXPECT_EQ(child->getParent(), scene->mainCamera());
    // Built under the scene first, then moved under the holder's entity.
    EXPECT_EQ(camera->getParent(), entityOf(scene, holder));

    // Another camera model gives the same camera under its parent; a camera
    // may not go under its own subtree.
    EXPECT_EQ(scene->buildEntity(makeModel<VxModelCamera>("Camera C"), scene, 0, true), camera);
    EXPECT_EQ(camera->getParent(), scene);
    // The refused move still returns the camera, so the single line on stderr and the unchanged
    // parent are what tell it from a successful one.
    testing::internal::CaptureStderr();
    EXPECT_EQ(scene->buildEntity(second, scene->mainCamera(), 0, true), camera);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(camera->getParent(), scene);
    // Building the camera four times over must not list it again, or a frame would go through it
    // more than once.
    EXPECT_EQ(std::count(scene->entities().begin(), scene->entities().end(), camera), 1);
}

TEST_F(VxScreenScene3DBuildTest, SunAndGroundAreBuiltOnceTheSunFirstWhereverItIs)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    std::shared_ptr<VxModelEntityLabel> outer = child<VxModelEntityLabel>(model, "Outer");
    std::shared_ptr<VxModelEntityLabel> inner = child<VxModelEntityLabel>(outer, "Inner");
    // Two levels down and behind other entities, so that finding the sun first takes more than a
    // look at the scene's direct children.
    std::shared_ptr<VxModelLightSun> sun = child<VxModelLightSun>(inner, "Sun");
    std::shared_ptr<VxModelEntityGround> ground = child<VxModelEntityGround>(model, "Ground");
    child<VxModelEntityGround>(model, "Second ground");
    VxScreenScene3D* scene = start(model);
    EXPECT_TRUE(scene->isVisible());

    // The sun is live at once, under the scene; everything else waits.
    ASSERT_NE(scene->sun(), nullptr);
    EXPECT_EQ(scene->sun()->model(), sun);
    EXPECT_EQ(scene->sun()->getParent(), scene);
    // No frame has run yet: the sun is the only entity listed, and the others are reached through
    // the pending records.
    ASSERT_EQ(scene->entities().size(), 1u);
    // A second request for the sun returns the existing entity, whereas a further ground gives
    // null.
    EXPECT_EQ(scene->buildEntity(sun, scene, 0, true), scene->sun());
    // The ground row builds a test kind here, which ground() (a ground entity) does not answer.
    EXPECT_NE(entityOf(scene, ground), nullptr);
    EXPECT_EQ(scene->buildEntity(makeModel<VxModelEntityGround>("Third"), scene, 0, true), nullptr);

    scene->update(0.0f);
    std::vector<std::string> names;
    for (VxEntityCc* entity : scene->entities()) {
        names.push_back(entity->model()->name());
    }
    // The model's order is Outer with Inner and Sun below it, then Ground. Sun and Ground
    // nevertheless come first, parents come before their children, and the second ground is
    // missing.
    EXPECT_EQ(names, (std::vector<std::string>{"Sun", "Ground", "Outer", "Inner"}));
}

TEST_F(VxScreenScene3DBuildTest, ActorsAreCharactersInSectorZeroWithTheirChildren)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    VxScreenScene3D* scene = start(model);
    // These models are added after start(), so the scene has not built them and the calls below
    // are the first to do so.
    std::shared_ptr<VxModelEntityAsset> actor = assetEntity(model, "Actor", true);
    std::shared_ptr<VxModelEntityLabel> carried = child<VxModelEntityLabel>(actor, "Carried");
    std::shared_ptr<VxModelEntityAsset> prop = assetEntity(model, "Prop");
    std::shared_ptr<VxModelEntityLabel> onProp = child<VxModelEntityLabel>(prop, "On the prop");

    VxEntityCc* actorEntity = scene->buildEntity(actor, nullptr, 7, true);
    VxEntityCc* propEntity = scene->buildEntity(prop, nullptr, 7, true);
    ASSERT_NE(actorEntity, nullptr);
    ASSERT_NE(propEntity, nullptr);
    // An actor counts as a character as soon as it is built, without waiting for a frame.
    EXPECT_EQ(scene->characters(), std::vector<VxEntityCc*>{actorEntity});
    EXPECT_EQ(actorEntity->sectorId(), 0);
    // The child follows the sector its parent ended up with, 0, and not the 7 that was passed in.
    // Below the prop, which keeps its sector, the child gets 7.
    EXPECT_EQ(entityOf(scene, carried)->sectorId(), 0);
    EXPECT_EQ(propEntity->sectorId(), 7);
    EXPECT_EQ(entityOf(scene, onProp)->sectorId(), 7);
}

TEST_F(VxScreenScene3DBuildTest, AClassWithoutAKindBuildsNothingBelowIt)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    VxScreenScene3D* scene = start(model);
    std::shared_ptr<VxModelEntityLabel> label = makeModel<VxModelEntityLabel>("Label");
    std::shared_ptr<VxModelEntityLabel> below = child<VxModelEntityLabel>(label, "Below");
    // A null creator leaves the class without a kind. The label then gives null, and its child
    // must not be built either, as it would have no parent entity.
    setEntityCreator(VxModelEntityLabel::staticTypeHash(), nullptr);
    EXPECT_EQ(scene->buildEntity(label, scene, 0, true), nullptr);
    EXPECT_TRUE(scene->pendingEntities().empty());
    // Models outside the table never have a row.
    EXPECT_FALSE(setEntityCreator(VxModelScene::staticTypeHash(), nullptr));
}

TEST_F(VxScreenScene3DBuildTest, AMutedSceneRunsInvisible)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    // Set before start(), since the scene is expected to be invisible as soon as that returns,
    // with no frame run.
    static_cast<VxAttributeBool*>(model->attribute("Muted"))->setValue(true, true);
    VxScreenScene3D* scene = start(model);
    EXPECT_FALSE(scene->isVisible());
}

// A pending record points at an entity that can be destroyed before the next frame. Its
// destruction has to take the record away, or the frame would follow a dangling pointer.
TEST_F(VxScreenScene3DBuildTest, AnEntityGoneBeforeItsFrameIsNeverTouched)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    VxScreenScene3D* scene = start(model);
    std::shared_ptr<VxModelEntityLabel> label = makeModel<VxModelEntityLabel>("Short-lived");
    {
        // An inner pool, so that references left to autorelease are dropped at the closing brace,
        // before the log is read.
        engine::AutoreleasePool pool;
        VxEntityCc* entity = scene->buildEntity(label, nullptr, 0, false);
        ASSERT_NE(entity, nullptr);
        // Built with no parent given and false as the last argument, the entity is already under
        // the scene while its record still waits for the frame.
        EXPECT_EQ(entity->getParent(), scene);
        ASSERT_EQ(scene->pendingEntities().size(), 1u);
        EXPECT_TRUE(scene->pendingEntities().front().listenerRegistered);
        entity->removeFromParent();
    }
    EXPECT_EQ(logged("destroy:"), std::vector<std::string>{"destroy:Short-lived"});
    // The record went with the entity, before any frame had a chance to clear it.
    EXPECT_TRUE(scene->pendingEntities().empty());
    scene->update(0.0f);
    EXPECT_TRUE(logged("init:").empty());
    EXPECT_TRUE(scene->entities().empty());
}
