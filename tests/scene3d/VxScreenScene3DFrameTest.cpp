// The 3D scene's fixed-step frame: joining, updating, retiring, removing and
// stepping the world, with the test kinds.

#include "VxScene3DFixture.h"

#include "core/attributes/VxAttributeStringList.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Camera.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityLinker.h"
#include "player/screens/VxNavigationController.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Besides the scene of the fixture, the frame tests need a body whose fall shows whether and how
// far the physics world was stepped.
class VxScreenScene3DFrameTest : public VxScene3DFixture {
protected:
    // A dynamic unit sphere of mass 1 in the scene's world, 10 units up.
    struct RawBody {
        // The world must outlive the body, which unregisters itself on destruction. A local
        // RawBody meets this, because it goes at the end of the test and the scene only at
        // tear-down.
        explicit RawBody(VxScreenScene3D* scene) : world(scene->physicsWorld())
        {
            btTransform start;
            start.setIdentity();
            start.setOrigin(btVector3(0.0f, 10.0f, 0.0f));
            btVector3 inertia;
            // For a solid sphere this is 2/5 of mass times radius squared: 0.4 about each axis.
            shape.calculateLocalInertia(1.0f, inertia);
            // Without a motion state the body's own world transform is the only record of its
            // position, so the start is set on it directly and height() reads it back.
            body = std::make_unique<btRigidBody>(1.0f, nullptr, &shape, inertia);
            body->setWorldTransform(start);
            world->addRigidBody(body.get());
        }
        ~RawBody() { world->removeRigidBody(body.get()); }
        btScalar height() const { return body->getWorldTransform().getOrigin().y(); }

        VxDiscreteDynamicsWorld* world;
        // Declared before the body, and so destroyed after it: the body keeps a plain pointer to
        // its shape.
        btSphereShape shape{1.0f};
        std::unique_ptr<btRigidBody> body;
    };
};

// Counts the engine's per-frame calls it gets once in a running tree.
class CountingNode : public engine::Node {
public:
    static CountingNode* create()
    {
        auto* node = new CountingNode();
        node->autorelease();
        return node;
    }
    void onEnter() override
    {
        // The base call comes first so that the node is running when it asks the scheduler for its
        // updates.
        Node::onEnter();
        scheduleUpdate();
    }
    void update(float) override { ++updates; }

    int updates = 0;
};

// Records what the scene asks to open instead of opening it.
class RecordingNavigation : public VxNavigationController {
public:
    // Hands the model back as if it had been opened, so that the caller goes on as usual.
    std::shared_ptr<VxModel> open(const std::shared_ptr<VxModel>& model) override
    {
        opened.push_back(model);
        return model;
    }
    std::vector<std::shared_ptr<VxModel>> opened;
};

} // namespace

TEST_F(VxScreenScene3DFrameTest, TheFirstFrameJoinsTheEntitiesOfInitLinkersLast)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    // First in the model on purpose: by model order alone it would also be initialised first.
    child<VxModelEntityLinker>(model, "Linker");
    std::shared_ptr<VxModelEntityAsset> asset = assetEntity(model, "Asset");
    std::shared_ptr<VxModelEntityLabel> label = child<VxModelEntityLabel>(model, "Label");
    VxScreenScene3D* scene = start(model);
    engine::Camera* defaultCamera = top_->getDefaultCamera();
    ASSERT_TRUE(defaultCamera->isVisible());
    ASSERT_EQ(scene->pendingEntities().size(), 3u);
    ASSERT_EQ(scene->entities().size(), 1u); // the linker, listed when built
    VxEntityCc* assetEntity = entityOf(scene, asset);
    // A pending asset has no parent until the frame gives it one.
    EXPECT_EQ(assetEntity->getParent(), nullptr);

    scene->update(0.5f);
    EXPECT_FALSE(defaultCamera->isVisible());
    EXPECT_TRUE(scene->pendingEntities().empty());
    EXPECT_EQ(logged("init:"), (std::vector<std::string>{"init:Asset", "init:Label", "init:Linker"}));
    // The third pass goes record by record: the linker's record comes first.
    const std::vector<std::string> joined = {testEntityLog().begin(), testEntityLog().begin() + 4};
    // The asset starts only after the last init, so whatever a start looks up among its fellow
    // entities has been initialised, the linker included.
    EXPECT_EQ(joined, (std::vector<std::string>{"init:Asset", "init:Label", "init:Linker", "start:Asset"}));
    std::vector<std::string> names;
    for (VxEntityCc* entity : scene->entities()) {
        EXPECT_EQ(entity->getParent(), scene);
        EXPECT_EQ(entity->getCameraMask(), VxScreenScene3D::kEntityCameraMask);
        // The one reference is the parent's; the scene's list holds plain pointers and the pending
        // record has left nothing behind.
        EXPECT_EQ(entity->getReferenceCount(), 1u);
        names.push_back(entity->model()->name());
    }
    // The linker leads because it was listed when built, although its init came last. List order
    // and init order are separate.
    EXPECT_EQ(names, (std::vector<std::string>{"Linker", "Asset", "Label"}));
    // Entities are updated in the very frame that joins them, so three updates now and three more
    // in the next frame make six.
    EXPECT_EQ(logged("update:").size(), 3u);

    // Later frames join nothing again.
    scene->update(0.001f);
    EXPECT_EQ(logged("init:").size(), 3u);
    EXPECT_EQ(logged("update:").size(), 6u);
}

TEST_F(VxScreenScene3DFrameTest, AnEntityHandedOnWhilePendingStaysWhereItWasPut)
{
    VxScreenScene3D* scene = start(sceneModel());
    auto* holder = new engine::Node();
    scene->addChild(holder);
    holder->release();
    VxEntityCc* entity = scene->buildEntity(makeModel<VxModelEntityLabel>("Handed on"), nullptr, 0, true);
    // Gives the entity a parent before the frame has dealt with its record. The frame may then
    // list it but must not move it under the scene.
    holder->addChild(entity);
    scene->update(0.0f);
    EXPECT_EQ(entity->getParent(), holder);
    EXPECT_TRUE(listed(scene, entity));
    EXPECT_EQ(entity->getReferenceCount(), 1u);
}

TEST_F(VxScreenScene3DFrameTest, EveryFrameIsOneSixtiethWhateverTheEngineTime)
{
    // The same body in a world of the same kind, stepped by 1/60 each time.
    btDbvtBroadphase broadphase;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btSequentialImpulseConstraintSolver solver;
    VxDiscreteDynamicsWorld reference(&dispatcher, &broadphase, &solver, &configuration);
    // Has to equal the gravity of the scene's world, or the two bodies part from the first step.
    reference.setGravity(btVector3(0.0f, -9.8f, 0.0f));

    VxScreenScene3D* scene = start(sceneModel());
    RawBody body(scene);
    btSphereShape shape(1.0f);
    btVector3 inertia;
    shape.calculateLocalInertia(1.0f, inertia);
    btRigidBody referenceBody(1.0f, nullptr, &shape, inertia);
    referenceBody.setWorldTransform(body.body->getWorldTransform());
    reference.addRigidBody(&referenceBody);
    for (int frame = 0; frame < 20; ++frame) {
        // Half a second and a millisecond in turn: a scene that passed either on to its world
        // would differ from the reference at once.
        scene->update(frame % 2 == 0 ? 0.5f : 0.001f);
        reference.step(1.0f / 60.0f);
        // Exact equality is fair here, as both bodies start alike and go through the same
        // arithmetic.
        EXPECT_EQ(body.height(), referenceBody.getWorldTransform().getOrigin().y()) << frame;
    }
    // Two bodies that both stood still would also agree, so the fall itself is checked.
    EXPECT_LT(body.height(), 10.0f);
    // The body is destroyed before the world, being declared later, and must not be registered any
    // more by then.
    reference.removeRigidBody(&referenceBody);
}

TEST_F(VxScreenScene3DFrameTest, APausedSceneStandsStillButStillRestarts)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    child<VxModelEntityLabel>(model, "Label");
    VxScreenScene3D* scene = start(model);
    RawBody body(scene);
    // Paused before its first frame, so the label has not joined yet: it must stay pending, with
    // neither an init nor an update logged.
    scene->setPaused(true);
    scene->update(0.0f);
    EXPECT_TRUE(testEntityLog().empty());
    EXPECT_EQ(scene->pendingEntities().size(), 1u);
    EXPECT_EQ(body.height(), 10.0f);

    auto* navigation = new RecordingNavigation();
    VxNavigationController::installInstance(navigation);
    scene->restart();
    // The scene is still paused here; a restart must get through even though entities and physics
    // stand still.
    scene->update(0.0f);
    // Opened exactly once, with the scene's own model. The list is read before the recorder is
    // uninstalled.
    EXPECT_EQ(navigation->opened, std::vector<std::shared_ptr<VxModel>>{model});
    VxNavigationController::installInstance(nullptr);
}

// The engine's own work under a paused scene (particles, streaks, actions)
// stops too, and the end of the pause gives back only what it stopped.
TEST_F(VxScreenScene3DFrameTest, APausedSceneStopsTheEngineWorkOfItsNodesAndGivesBackWhatItStopped)
{
    VxScreenScene3D* scene = start(sceneModel());
    CountingNode* outer = CountingNode::create();
    scene->addChild(outer);
    CountingNode* inner = CountingNode::create();
    outer->addChild(inner);
    CountingNode* stopped = CountingNode::create();
    scene->addChild(stopped);
    // Paused by its own call before the scene is, so the end of the scene's pause must not wake
    // it.
    stopped->pause();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    const auto counts = [&] { return std::vector<int>{outer->updates, inner->updates, stopped->updates}; };
    // Drives the engine's scheduler instead of calling the scene's update(), since the nodes get
    // their calls from there.
    scheduler->update(VxScreenScene3D::kFixedStep);
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 0}));

    scene->setPaused(true);
    scheduler->update(VxScreenScene3D::kFixedStep);
    scheduler->update(VxScreenScene3D::kFixedStep);
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 0}));
    scene->setPaused(false);
    scheduler->update(VxScreenScene3D::kFixedStep);
    // One more each, not three: the two frames missed during the pause are not made up for, and
    // the third node stays stopped.
    EXPECT_EQ(counts(), (std::vector<int>{2, 2, 0}));
}

TEST_F(VxScreenScene3DFrameTest, RetiringSectorsLiveWhileOneOfTheirEntitiesIsInView)
{
    // Needed for the view test, as the camera fits its projection to the director's window.
    openWindow();
    std::shared_ptr<VxModelScene> model = sceneModel();
    boundAttribute<VxAttributeStringList>(*child<VxModelCamera>(model, "Camera"), "Projection")
        ->setValue("kPerspective", true);
    VxScreenScene3D* scene = start(model);
    ASSERT_NE(scene->mainCamera(), nullptr);
    // The camera looks down -z from the origin.
    auto build = [&](const char* name, float z, engine::Node* parent, std::int32_t sector) {
        std::shared_ptr<VxModelEntityLabel> label = makeModel<VxModelEntityLabel>(name);
        label->setPosition(engine::Vec3(0.0f, 0.0f, z));
        return scene->buildEntity(label, parent, sector, true);
    };
    // z = -2 lies in front of the camera and z = 2 behind it. Both are in sector 5, so only the
    // view decides which one goes first.
    VxEntityCc* inView = build("In view", -2.0f, nullptr, 5);
    VxEntityCc* behind = build("Behind", 2.0f, nullptr, 5);
    auto* holder = new engine::Node();
    // The tag marks the node as a holder, and the entity below it is kept although it is behind
    // the camera in a retiring sector.
    holder->setTag(VxScreenScene3D::kHolderNodeTag);
    scene->addChild(holder);
    holder->release();
    VxEntityCc* held = build("Held", 2.0f, holder, 5);
    // The container is in sector 0, which does not retire, while the entity it carries is in
    // sector 5.
    VxEntityCc* container = scene->buildEntity(assetEntity(makeModel<VxModelScene>(), "Container"), nullptr, 0, true);
    VxEntityCc* carried = build("Carried", 2.0f, container, 5);
    scene->update(0.0f);

    scene->retireSector(5);
    scene->update(0.0f);
    // One entity in view keeps the sector retiring, but does not save the others: the one behind
    // goes in this frame.
    EXPECT_TRUE(scene->isSectorRetiring(5));
    EXPECT_TRUE(listed(scene, inView));
    EXPECT_FALSE(listed(scene, behind));
    EXPECT_EQ(logged("destroy:"), std::vector<std::string>{"destroy:Behind"});
    EXPECT_TRUE(listed(scene, held));
    EXPECT_TRUE(listed(scene, carried));

    // Out of view: it and its sector go in the same frame.
    inView->model()->setPosition(engine::Vec3(0.0f, 0.0f, 2.0f));
    scene->update(0.0f);
    // The sector is done although the held and the carried entity still belong to it, so those two
    // do not hold it up.
    EXPECT_FALSE(scene->isSectorRetiring(5));
    EXPECT_FALSE(listed(scene, inView));
    EXPECT_TRUE(listed(scene, held));
    EXPECT_TRUE(listed(scene, carried));
}

TEST_F(VxScreenScene3DFrameTest, WithoutACameraRetiringEntitiesGoAtOnce)
{
    VxScreenScene3D* scene = start(sceneModel());
    std::shared_ptr<VxModelEntityLabel> label = makeModel<VxModelEntityLabel>("Anywhere");
    VxEntityCc* entity = scene->buildEntity(label, nullptr, 3, true);
    // Lets the entity join first, so that the next frame removes a listed entity and not a pending
    // one.
    scene->update(0.0f);
    ASSERT_TRUE(listed(scene, entity));
    scene->retireSector(3);
    scene->update(0.0f);
    // With no camera there is no view to wait for, so the entity and its sector are gone after a
    // single frame.
    EXPECT_TRUE(scene->entities().empty());
    EXPECT_FALSE(scene->isSectorRetiring(3));
}

TEST_F(VxScreenScene3DFrameTest, RemovingAParentAndItsChildNamesOnlyTheParent)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    std::shared_ptr<VxModelEntityAsset> parentModel = assetEntity(model, "Parent", true);
    std::shared_ptr<VxModelEntityAsset> childModel = assetEntity(parentModel, "Child", true);
    VxScreenScene3D* scene = start(model);
    scene->update(0.0f);
    VxEntityCc* parent = entityOf(scene, parentModel);
    VxEntityCc* child = entityOf(scene, childModel);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->getParent(), parent);
    ASSERT_EQ(scene->characters().size(), 2u);

    // Held here, so that what the frame did to the tree stays visible.
    parent->retain();
    child->retain();
    // Both are asked to go before the frame runs, parent first, so the frame meets a child whose
    // parent is leaving as well.
    parent->remove();
    child->remove();
    scene->update(0.0f);
    EXPECT_EQ(parent->getParent(), nullptr);
    // Only the parent is taken out of the tree, and the child leaves with it, still attached. Both
    // are nevertheless dropped from the scene's lists, which would otherwise keep pointers to
    // entities outside the tree.
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_TRUE(scene->entities().empty());
    EXPECT_TRUE(scene->characters().empty());
    child->release();
    parent->release();
}
