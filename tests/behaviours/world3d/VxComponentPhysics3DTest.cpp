// Rigid bodies of physics components in a running scene: groups and masks
// read back from the broadphase, the type and physics switches, mass, the
// enabled flag, moving under the scene, falling to rest and "Collide".

#include "scene3d/physics/VxPhysicsFixture.h"

#include "core/VxLog.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture for tests that read the physics components and their Bullet bodies directly, after a
// chosen number of frames.
class VxComponentPhysics3DTest : public VxPhysicsFixture {
protected:
    // Moves the entity to the position (model units) and its body with it.
    static void moveTo(VxScreenScene3D* scene, const std::shared_ptr<VxModelEntityAsset>& model,
                       const engine::Vec3& position)
    {
        // The entity is placed first, because syncBodyTransform() then carries the entity's place
        // over to the body. Model units are multiplied by 50 to give node units.
        entityOf(scene, model)->setPosition3D(position * VxEntityCc::kNodeUnitsPerModelUnit);
        physicsOf(scene, model)->syncBodyTransform();
    }
};

// An asset registered in the store whose physics model has the type.
std::shared_ptr<VxModelAsset> registeredAsset(const std::string& type)
{
    // The asset has to be in the store, since "Affected Asset" refers to it by its id. The test
    // that asks for it removes it again at the end.
    std::shared_ptr<VxModelAsset> asset = addNewModel<VxModelAsset>("Target " + type);
    auto physics = makeModel<VxModelComponentPhysics3D>("Target physics");
    static_cast<VxAttributeString*>(physics->attribute("Object Type"))->setValue(type, true);
    asset->addChild(physics, true);
    return asset;
}

} // namespace

// Sets up one body or sensor per case, starts the scene once and compares the group and mask of
// each with the expected pair.
TEST_F(VxComponentPhysics3DTest, GroupsAndMasksAsTheBroadphaseHoldsThem)
{
    std::shared_ptr<VxModelAsset> dynamicTarget = registeredAsset("kDynamic");
    std::shared_ptr<VxModelAsset> bareTarget = addNewModel<VxModelAsset>("Bare target");
    const std::string dynamicId = std::to_string(dynamicTarget->id());

    std::shared_ptr<VxModelScene> model = stillScene();
    auto none = body(model, "None", "kNone", engine::Vec3(0, 0, 0));
    auto hero = body(model, "Hero", "kDynamic", engine::Vec3(10, 0, 0));
    // "-4" is read back below as "kCharacter", and it raises the group of a dynamic body from 9 to
    // 137 while the mask stays 7.
    static_cast<VxAttributeString*>(hero->asset()->attribute("Collision Group"))->setValue("-4", false);
    struct Case {
        const char* name;
        const char* type;
        std::string affected;
        std::pair<int, int> expected;
    };
    const std::vector<Case> bodies = {
        {"Static all", "kStatic", "kAll", {10, 5}},       {"Static none", "kStatic", "kNone", {10, 4}},
        {"Static asset", "kStatic", dynamicId, {10, 13}}, {"Static paths", "kStatic", "-5", {10, 14}},
        {"Kinematic all", "kKinematic", "kAll", {10, 5}},
    };
    // Each later object first adds 10 to x, so they stand at 30, 40 and so on up to 120, too far
    // apart to touch one another.
    float x = 20.0f;
    for (const Case& c : bodies) {
        auto entity = body(model, c.name, c.type, engine::Vec3(x += 10.0f, 0, 0));
        // Set on the model before the scene starts, so the running component takes its mask from
        // it.
        setText(physicsModel(entity), "Affected Asset", c.affected);
    }
    // The pair -1, -1 stands for a sensor that is not in the broadphase. That is expected for
    // "kNone" and for an asset without a physics component, and such a sensor must also report
    // itself as disabled.
    const std::vector<Case> sensors = {
        {"Sensor all", "", "kAll", {4, 3}},
        {"Sensor paths", "", "-5", {4, 10}},
        {"Sensor asset", "", dynamicId, {4, 9}},
        {"Sensor none", "", "kNone", {-1, -1}},
        {"Sensor bare asset", "", std::to_string(bareTarget->id()), {-1, -1}},
    };
    for (const Case& c : sensors) {
        sensor(model, c.name, c.affected, engine::Vec3(x += 10.0f, 0, 0));
    }
    VxScreenScene3D* scene = start(model);
    run(scene, 1);

    VxComponentPhysics3D* nonePhysics = physicsOf(scene, none);
    EXPECT_FALSE(nonePhysics->isPhysics());
    EXPECT_EQ(nonePhysics->rigidBody(), nullptr);
    // A component that started as "kNone" has no body at all; giving it a type at run time creates
    // one and puts it into the broadphase.
    nonePhysics->setType("kDynamic");
    EXPECT_TRUE(nonePhysics->isPhysics());
    EXPECT_EQ(groupAndMask(nonePhysics->rigidBody()), std::make_pair(9, 7));
    EXPECT_EQ(groupAndMask(physicsOf(scene, hero)->rigidBody()), std::make_pair(137, 7));
    EXPECT_EQ(physicsOf(scene, hero)->collisionGroup(), "kCharacter");
    // The cases are matched to the scene's children by name, so the names have to differ from one
    // another.
    for (const std::shared_ptr<VxModel>& child : model->children()) {
        for (const Case& c : bodies) {
            if (child->name() == c.name) {
                EXPECT_EQ(groupAndMask(physicsOf(scene, child)->rigidBody()), c.expected) << c.name;
            }
        }
        for (const Case& c : sensors) {
            if (child->name() == c.name) {
                VxComponentCollision* found = sensorOf(scene, child);
                EXPECT_EQ(groupAndMask(found->ghost()), c.expected) << c.name;
                EXPECT_EQ(found->isEnabled(), c.expected.first != -1) << c.name;
            }
        }
    }
    // The store outlives the scene, so the two registered assets are taken out by hand.
    VxModelController::getInstance()->removeModel(dynamicTarget);
    VxModelController::getInstance()->removeModel(bareTarget);
}

// Each switch is checked on one running body, so the steps build on each other: the mass of 2 set
// early is the value that the refused infinity must leave in place.
TEST_F(VxComponentPhysics3DTest, TypePhysicsAndMassSwitches)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    auto crate = body(model, "Crate", "kDynamic", engine::Vec3(0, 0, 0));
    VxScreenScene3D* scene = start(model);
    run(scene, 1);
    VxComponentPhysics3D* physics = physicsOf(scene, crate);
    ASSERT_TRUE(physics->isInWorld());

    physics->setMass(-3.0f);
    // A negative mass is not refused but becomes 0.
    EXPECT_EQ(physics->mass(), 0.0f);
    physics->setMass(2.0f);
    // Bullet keeps the inverse of the mass, here 1 / 2.
    EXPECT_FLOAT_EQ(physics->rigidBody()->getInvMass(), 0.5f);
    // Infinities cannot reach the world: refused with a line each.
    std::vector<std::string> log;
    // Returns the sink that was in use, which must be put back before the local vector goes out of
    // scope.
    std::vector<std::string>* before = captureLogLines(&log);
    physics->setMass(std::numeric_limits<float>::infinity());
    physics->setLinearVelocity(btVector3(std::numeric_limits<float>::infinity(), 0, 0));
    captureLogLines(before);
    EXPECT_EQ(physics->mass(), 2.0f);
    EXPECT_EQ(physics->linearVelocity(), btVector3(0, 0, 0));
    // One line for the mass and one for the velocity; both values stay as they were.
    EXPECT_EQ(log.size(), 2u);
    // Not a number gives 0, as a negative mass does, quietly.
    log.clear();
    before = captureLogLines(&log);
    physics->setMass(std::numeric_limits<float>::quiet_NaN());
    captureLogLines(before);
    EXPECT_EQ(physics->mass(), 0.0f);
    // An inverse of 0 and not of infinity: Bullet treats mass 0 as a body that forces do not move.
    EXPECT_EQ(physics->rigidBody()->getInvMass(), 0.0f);
    EXPECT_TRUE(log.empty());
    physics->setMass(2.0f);

    // Switching physics off also overwrites the type, so the old "kDynamic" is lost.
    physics->setPhysics(false);
    EXPECT_EQ(physics->type(), "kNone");
    EXPECT_FALSE(physics->isInWorld());
    physics->setPhysics(true);
    EXPECT_TRUE(physics->isPhysics());
    // The flag alone does not bring the body back, since the type is still "kNone". It takes
    // setType() to return it to the world, with the same group and mask as a new dynamic body.
    EXPECT_FALSE(physics->isInWorld());
    physics->setType("kDynamic");
    EXPECT_TRUE(physics->isInWorld());
    EXPECT_EQ(groupAndMask(physics->rigidBody()), std::make_pair(9, 7));
}

TEST_F(VxComponentPhysics3DTest, DisablingMakesABodyKinematicAndEnablingGivesItsTypeBack)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    auto platform = body(model, "Platform", "kKinematic", engine::Vec3(0, 0, 0));
    auto crate = body(model, "Crate", "kDynamic", engine::Vec3(10, 0, 0));
    VxScreenScene3D* scene = start(model);
    run(scene, 1);
    VxComponentPhysics3D* kinematic = physicsOf(scene, platform);
    VxComponentPhysics3D* dynamic = physicsOf(scene, crate);
    // 3 is Bullet's static flag 1 together with its kinematic flag 2.
    EXPECT_EQ(kinematic->rigidBody()->getCollisionFlags(), 3);
    // Disabling makes a body kinematic, which this one already is, so the round trip must not cost
    // it either flag.
    kinematic->setEnabled(false);
    kinematic->setEnabled(true);
    EXPECT_EQ(kinematic->rigidBody()->getCollisionFlags(), 3);
    // It still follows its entity.
    entityOf(scene, platform)->setPosition3D(engine::Vec3(0.0f, 100.0f, 0.0f));
    run(scene, 1);
    // 100 node units divided by 50.
    EXPECT_NEAR(kinematic->rigidBody()->getWorldTransform().getOrigin().y(), 2.0f, 1e-4f);

    dynamic->setEnabled(false);
    // Just the kinematic flag, without the static one that the platform carries. The flags of 0
    // after enabling are those of a dynamic body.
    EXPECT_EQ(dynamic->rigidBody()->getCollisionFlags(), btCollisionObject::CF_KINEMATIC_OBJECT);
    dynamic->setEnabled(true);
    EXPECT_EQ(dynamic->rigidBody()->getCollisionFlags(), 0);
}

// The simulation moves a dynamic body in world space, so its entity is taken from under its holder
// and put under the scene. The holder's turn and scale must then be contained in the entity's own
// transform.
TEST_F(VxComponentPhysics3DTest, ADynamicBodyUnderAnotherEntityMovesUnderTheSceneKeepingItsPlace)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    std::shared_ptr<VxModelEntityAsset> holder = assetEntity(model, "Holder");
    holder->setPosition(engine::Vec3(2.0f, 0.0f, 0.0f));
    holder->setScale(engine::Vec3(2.0f, 2.0f, 2.0f));
    holder->setRotation(engine::Vec3(0.0f, 90.0f, 0.0f));
    auto crate = body(holder, "Crate", "kDynamic", engine::Vec3(1.0f, 0.0f, 0.0f));
    VxScreenScene3D* scene = start(model);
    // A step of no time lets the move to the scene happen without letting the simulation shift the
    // body.
    scene->update(0.0f);
    VxEntityCc* entity = entityOf(scene, crate);
    // The place the crate would have under its holder: 1 model unit is 50 node units along the
    // holder's x, which its scale of 2 makes 100 in the scene.
    const engine::Mat4 expected = entityOf(scene, holder)->getNodeToWorldTransform() * [&] {
        engine::Mat4 local;
        local.translate(engine::Vec3(50.0f, 0.0f, 0.0f));
        return local;
    }();
    EXPECT_EQ(entity->getParent(), scene);
    const engine::Mat4 placed = entity->getNodeToWorldTransform();
    for (int index = 0; index < 16; ++index) {
        // All 16 entries are compared, so a lost turn or scale shows as well as a wrong position.
        EXPECT_NEAR(placed.m[index], expected.m[index], 1e-3f) << index;
    }
}

TEST_F(VxComponentPhysics3DTest, ACubeDroppedOnAStaticBoxComesToRestAndItsEntityFollows)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    // The size is given as half extents, so the top of the floor is at 0.5.
    body(model, "Floor", "kStatic", engine::Vec3(0, 0, 0), engine::Vec3(5.0f, 0.5f, 5.0f));
    auto cube = body(model, "Cube", "kDynamic", engine::Vec3(0, 5, 0));
    VxScreenScene3D* scene = start(model);
    run(scene, 240);
    const float y = physicsOf(scene, cube)->rigidBody()->getWorldTransform().getOrigin().y();
    // The floor's top at 0.5 plus the cube's half height of 0.5 puts its centre at 1.0.
    EXPECT_NEAR(y, 1.0f, 0.05f);
    // The entity has to match the simulated height itself, not the ideal 1.0, so a lag between the
    // two would show.
    EXPECT_NEAR(entityOf(scene, cube)->getPosition3D().y, y * 50.0f, 1e-3f);
    EXPECT_LT(physicsOf(scene, cube)->linearVelocity().length(), 0.05f);
}

// The hub touches three neighbours from the start, each one unit away. The test compares what the
// bodies send as they begin to touch, leave and are destroyed.
TEST_F(VxComponentPhysics3DTest, CollideBeginsOncePerEntityAndEndsOncePerUpdate)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    auto hub = body(model, "Hub", "kDynamic", engine::Vec3(0, 0, 0));
    auto left = body(model, "Left", "kStatic", engine::Vec3(-1, 0, 0));
    auto right = body(model, "Right", "kStatic", engine::Vec3(1, 0, 0));
    auto top = body(model, "Top", "kStatic", engine::Vec3(0, 1, 0));
    VxScreenScene3D* scene = start(model);
    run(scene, 3);
    // Three frames of contact give one true per neighbour and not one per frame. Each neighbour
    // touches the hub alone and so sends a single true.
    EXPECT_EQ(heard("Hub"), (std::vector<std::string>{"Hub 1", "Hub 1", "Hub 1"}));
    EXPECT_EQ(heard("Left"), (std::vector<std::string>{"Left 1"}));
    EXPECT_EQ(physicsOf(scene, hub)->touching().size(), 3u);

    // Two leave in one frame: one false, in the next update.
    collided().clear();
    moveTo(scene, left, engine::Vec3(-10, 0, 0));
    moveTo(scene, right, engine::Vec3(10, 0, 0));
    run(scene, 1);
    // The frame in which the contacts go does not report it; the following update does, with one
    // false for both neighbours together.
    EXPECT_TRUE(heard("Hub").empty());
    run(scene, 2);
    EXPECT_EQ(heard("Hub"), (std::vector<std::string>{"Hub 0"}));
    EXPECT_EQ(heard("Left"), (std::vector<std::string>{"Left 0"}));

    // A touching entity destroyed: false at once.
    collided().clear();
    // Destruction cannot wait for the next update, because touching() would then hold a pointer to
    // an entity that is gone.
    scene->removeEntity(entityOf(scene, top), true);
    EXPECT_EQ(heard("Hub"), (std::vector<std::string>{"Hub 0"}));
    EXPECT_TRUE(physicsOf(scene, hub)->touching().empty());
    run(scene, 2);
    // The later updates must not report the same end a second time.
    EXPECT_EQ(heard("Hub"), (std::vector<std::string>{"Hub 0"}));
}

// A body under many others (a floor under a row of crates) keeps each
// touching entity once, in the order they began touching, as some go and
// some leave and come back.
TEST_F(VxComponentPhysics3DTest, ABodyUnderManyKeepsItsTouchingEntitiesInOrderAsTheyComeAndGo)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    // Half extents of 20 cover x from -20 to 20. The crates stand at -19, -17 and so on to 19, so
    // all of them are over the floor and none touches its neighbour.
    auto floor = body(model, "Floor", "kDynamic", engine::Vec3(0, 0, 0), engine::Vec3(20.0f, 0.5f, 1.0f));
    std::vector<std::shared_ptr<VxModelEntityAsset>> crates;
    for (int index = 0; index < 20; ++index) {
        crates.push_back(body(model, "Crate " + std::to_string(index), "kStatic",
                              engine::Vec3(-19.0f + 2.0f * static_cast<float>(index), 1.0f, 0.0f)));
    }
    VxScreenScene3D* scene = start(model);
    run(scene, 3);
    VxComponentPhysics3D* physics = physicsOf(scene, floor);
    // Reads the entities in the order in which the component keeps them, which is the order under
    // test, and checks on the way that an entry has at least one contact point.
    const auto touching = [physics] {
        std::vector<VxEntityCc*> entities;
        for (const auto& [entity, points] : physics->touching()) {
            EXPECT_FALSE(points.empty());
            entities.push_back(entity);
        }
        return entities;
    };
    const auto without = [](std::vector<VxEntityCc*> entities, std::initializer_list<VxEntityCc*> gone) {
        for (VxEntityCc* entity : gone) {
            // Each entity in gone must be in the list, as erasing the end iterator is undefined.
            // The others keep their order.
            entities.erase(std::find(entities.begin(), entities.end(), entity));
        }
        return entities;
    };
    // This first order is the reference for the later lists, which are derived from it by leaving
    // entities out.
    const std::vector<VxEntityCc*> all = touching();
    ASSERT_EQ(all.size(), crates.size());
    EXPECT_EQ(heard("Floor").size(), crates.size());

    collided().clear();
    // After the removal this pointer serves as a value to look up in the list and is not followed.
    VxEntityCc* destroyed = entityOf(scene, crates[7]);
    scene->removeEntity(destroyed, true);
    EXPECT_EQ(heard("Floor"), (std::vector<std::string>{"Floor 0"}));
    // Crate 3 stands at -19 + 2 × 3 = -13 and crate 12 at -19 + 2 × 12 = 5, so both go straight
    // up, out of reach of the floor.
    moveTo(scene, crates[3], engine::Vec3(-13.0f, 10.0f, 0.0f));
    moveTo(scene, crates[12], engine::Vec3(5.0f, 10.0f, 0.0f));
    run(scene, 2);
    // One false came at once for the destroyed crate, and one more stands for the two lifted
    // crates, which left in the same frame.
    EXPECT_EQ(heard("Floor"), (std::vector<std::string>{"Floor 0", "Floor 0"}));
    VxEntityCc* returning = entityOf(scene, crates[3]);
    const std::vector<VxEntityCc*> left = without(all, {destroyed, returning, entityOf(scene, crates[12])});
    EXPECT_EQ(touching(), left);

    // Back on the floor: last in the order.
    moveTo(scene, crates[3], engine::Vec3(-13.0f, 1.0f, 0.0f));
    run(scene, 2);
    std::vector<VxEntityCc*> back = left;
    // Touching again counts as new, so crate 3 goes to the end and not back to its old place.
    back.push_back(returning);
    EXPECT_EQ(touching(), back);
    EXPECT_EQ(heard("Floor").back(), "Floor 1");
}

// Here the components run without an entity to take a place from. They must accept calls without
// creating anything, and their getters must still answer.
TEST_F(VxComponentPhysics3DTest, OutsideAnAssetEntityThereIsNoBodyAndNoSensor)
{
    // The scene's own container holds the components: no entity.
    std::shared_ptr<VxModelScene> model = stillScene();
    auto physicsModel = makeModel<VxModelComponentPhysics3D>("Scene physics");
    setText(physicsModel, "Object Type", "kDynamic");
    setText(physicsModel, "Collision Shape", "kCubeShape");
    setVec3(physicsModel, "Scale", engine::Vec3(1, 1, 1));
    // Added to the scene model itself, where the other tests go through an asset entity.
    model->addChild(physicsModel, true);
    auto sensorModel = makeModel<VxModelComponentCollision>("Scene sensor");
    setText(sensorModel, "Collision Shape", "kCubeShape");
    setVec3(sensorModel, "Scale", engine::Vec3(1, 1, 1));
    setBool(sensorModel, "Enabled", true);
    model->addChild(sensorModel, true);
    VxScreenScene3D* scene = start(model);
    run(scene, 2);
    auto* physics = dynamic_cast<VxComponentPhysics3D*>(scene->componentForModel(physicsModel));
    auto* sensor = dynamic_cast<VxComponentCollision*>(scene->componentForModel(sensorModel));
    ASSERT_TRUE(physics != nullptr && sensor != nullptr);
    EXPECT_EQ(physics->rigidBody(), nullptr);
    // These three calls have no body to act on, so the velocity and friction read afterwards are
    // plain zeros.
    physics->setType("kStatic");
    physics->setLinearVelocity(btVector3(1, 0, 0));
    physics->rebuildShape();
    EXPECT_EQ(physics->linearVelocity(), btVector3(0, 0, 0));
    EXPECT_EQ(physics->friction(), 0.0f);
    // Even an explicit switch-on does not put the sensor into the world, whose object count stays
    // 0.
    sensor->setEnabled(true);
    EXPECT_FALSE(sensor->isInWorld());
    EXPECT_EQ(scene->physicsWorld()->getNumCollisionObjects(), 0);
}

// Lets a cube bounce itself out of the bounds and checks that neither its entity nor its reported
// velocity shows a value beyond them, frame by frame.
TEST_F(VxComponentPhysics3DTest, ABodyThatLeavesTheBoundsIsTakenOutAndNothingBeyondComesBack)
{
    std::shared_ptr<VxModelScene> model = sceneModel();
    auto floor = body(model, "Floor", "kStatic", engine::Vec3(0, 0, 0), engine::Vec3(5.0f, 0.5f, 5.0f));
    auto cube = body(model, "Cube", "kDynamic", engine::Vec3(0, 2, 0));
    VxScreenScene3D* scene = start(model);
    run(scene, 1);
    VxComponentPhysics3D* physics = physicsOf(scene, cube);
    VxEntityCc* entity = entityOf(scene, cube);
    // Within the guard's bounds, yet the bounce multiplies the speed by 1e12.
    physics->setRestitution(1e6f);
    physicsOf(scene, floor)->setRestitution(1e6f);
    std::vector<std::string> log;
    std::vector<std::string>* before = captureLogLines(&log);
    // Ends as soon as the body has been taken out; the 120 frames are a limit in case that does
    // not happen.
    for (int frame = 0; frame < 120 && physics->isPhysics(); ++frame) {
        run(scene, 1);
        // Checked after each frame, including the one in which the body is taken out. The entity's
        // place is divided by 50 first, because the bounds are in model units.
        EXPECT_TRUE(VxPhysicsGuard3D::usable(entity->getPosition3D() / VxEntityCc::kNodeUnitsPerModelUnit,
                                             VxPhysicsGuard3D::kLength))
            << frame;
        EXPECT_TRUE(VxPhysicsGuard3D::usable(physics->linearVelocity(), VxPhysicsGuard3D::kSpeed)) << frame;
    }
    captureLogLines(before);
    EXPECT_FALSE(physics->isPhysics());
    // Being taken out leaves the same state as setPhysics(false), with the velocities at 0 as
    // well.
    EXPECT_EQ(physics->type(), "kNone");
    EXPECT_FALSE(physics->isInWorld());
    EXPECT_EQ(physics->linearVelocity(), btVector3(0, 0, 0));
    EXPECT_EQ(physics->angularVelocity(), btVector3(0, 0, 0));
    // The body rests where its entity stayed, near the floor.
    const btVector3 origin = physics->rigidBody()->getWorldTransform().getOrigin();
    EXPECT_NEAR(origin.y() * VxEntityCc::kNodeUnitsPerModelUnit, entity->getPosition3D().y, 1e-2f);
    EXPECT_LT(origin.y(), 3.0f);
    EXPECT_TRUE(physicsOf(scene, floor)->isInWorld());
    // The full text is compared, with both ids filled in, and the log must hold this one line and
    // no others.
    const std::string expected = "[VxDiscreteDynamicsWorld] body of VxModelComponentPhysics3D " +
                                 std::to_string(physicsModel(cube)->id()) + " \"Cube physics\" (entity " +
                                 "VxModelEntityAsset " + std::to_string(cube->id()) +
                                 " \"Cube\") taken out of the simulation: it left the physics bounds of 1e6 m and "
                                 "1e6 m/s (1 taken out since the last line)\n";
    EXPECT_EQ(log, (std::vector<std::string>{expected}));
}

TEST_F(VxComponentPhysics3DTest, NeitherAShapeNorAKinematicPlaceBeyondTheBoundsReachesTheWorld)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    auto crate = body(model, "Crate", "kDynamic", engine::Vec3(0, 0, 0));
    auto platform = body(model, "Platform", "kKinematic", engine::Vec3(10, 0, 0));
    VxScreenScene3D* scene = start(model);
    run(scene, 1);
    VxComponentPhysics3D* physics = physicsOf(scene, crate);
    // Kept to tell by its address whether rebuildShape() has made a new shape or left the old one.
    const btCollisionShape* shape = physics->collisionShape();

    // A size within the bounds, twice the entity's scale: beyond them. The
    // old shape stays, with one line however often it is asked.
    std::vector<std::string> log;
    std::vector<std::string>* before = captureLogLines(&log);
    // 1e6 times the entity's scale of 2 is 2e6, over the limit of 1e6, while neither number
    // exceeds it by itself.
    physics->shapeSettings().scale = engine::Vec3(1e6f, 1e6f, 1e6f);
    entityOf(scene, crate)->setScale(2.0f);
    physics->rebuildShape();
    physics->rebuildShape();
    captureLogLines(before);
    EXPECT_EQ(physics->collisionShape(), shape);
    EXPECT_TRUE(physics->isInWorld());
    EXPECT_EQ(log, (std::vector<std::string>{"[VxPhysicsGuard3D] VxModelComponentPhysics3D " +
                                             std::to_string(physicsModel(crate)->id()) +
                                             " \"Crate physics\": rebuildShape refused: a number that is not finite "
                                             "or beyond the physics bounds\n"}));
    // At scale 1 the same size of 1e6 is accepted, so an earlier refusal does not block later
    // rebuilds.
    entityOf(scene, crate)->setScale(1.0f);
    physics->rebuildShape();
    EXPECT_NE(physics->collisionShape(), shape);

    // A kinematic body stays where it was while its entity is beyond them.
    VxComponentPhysics3D* kinematic = physicsOf(scene, platform);
    // 1e9 node units are 2e7 model units, beyond the 1e6 limit.
    entityOf(scene, platform)->setPosition3D(engine::Vec3(0.0f, 1e9f, 0.0f));
    run(scene, 1);
    // The entity's x is now 0, yet the body keeps 10: the new place is refused as a whole and not
    // just on the axis that is too large.
    EXPECT_NEAR(kinematic->rigidBody()->getWorldTransform().getOrigin().x(), 10.0f, 1e-4f);
    EXPECT_NEAR(kinematic->rigidBody()->getWorldTransform().getOrigin().y(), 0.0f, 1e-4f);
}
